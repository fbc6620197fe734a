#include "platform/ftp/address.h"

#include <charconv>

namespace ftp {
namespace {

constexpr std::string_view kScheme = "ftp://";

bool control(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

bool validLoginPart(std::string_view s) {
    for (char c : s)
        if (control(c) || std::string_view(":@/?").find(c) != std::string_view::npos) return false;
    return true;
}

bool validHost(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (control(c) || std::string_view(":@/?#%[]\\ ").find(c) != std::string_view::npos)
            return false;
    return true;
}

bool validParts(const Address& a) {
    return validLoginPart(a.user) && validLoginPart(a.password) && validHost(a.host);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> joinAddress(const Address& parts) {
    if (!validParts(parts)) return std::nullopt;
    return std::string(kScheme) + parts.user + ":" + parts.password + "@" + parts.host;
}

std::optional<Address> parseAddress(std::string_view address) {
    if (address.size() < kScheme.size() ||
        !sameIgnoringCase(address.substr(0, kScheme.size()), kScheme))
        return std::nullopt;
    const std::string_view rest = address.substr(kScheme.size());
    const auto at = rest.find('@');
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view login = rest.substr(0, at);
    const auto colon = login.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    Address a{std::string(login.substr(0, colon)), std::string(login.substr(colon + 1)),
              std::string(rest.substr(at + 1))};
    if (!validParts(a)) return std::nullopt;
    return a;
}

std::optional<int> parsePort(std::string_view setting) {
    if (setting.empty()) return kDefaultPort;
    int port = 0;
    const auto [end, err] = std::from_chars(setting.data(), setting.data() + setting.size(), port);
    if (err != std::errc() || end != setting.data() + setting.size() || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

}  // namespace ftp
