#include "arv3/site_address.h"

#include <string_view>

#include "platform/os/file_names.h"

namespace arv3 {
namespace {

bool refused(unsigned char c) {
    return c <= ' ' || c == 0x7F ||
           std::string_view("\"%^&|<>").find(static_cast<char>(c)) != std::string_view::npos;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           os::sameNameIgnoringCase(s.substr(0, prefix.size()), prefix);
}

// The host of "[user@]host[:port]"; an IPv6 host keeps its brackets.
std::string_view hostOf(std::string_view authority) {
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string_view()
                                               : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

}  // namespace

bool isSiteAddress(const std::string& address) {
    for (const char c : address)
        if (refused(static_cast<unsigned char>(c))) return false;
    std::string_view rest(address);
    if (startsWithNoCase(rest, "https://")) {
        rest.remove_prefix(8);
    } else if (startsWithNoCase(rest, "http://")) {
        rest.remove_prefix(7);
    } else {
        return false;
    }
    return !hostOf(rest.substr(0, rest.find_first_of("/?#"))).empty();
}

}  // namespace arv3
