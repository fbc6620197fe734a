#include "arv3/core/stored_setting.h"

#include <QByteArray>
#include <QString>
#include <array>

#include "arv3/core/trim.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

using Permutation = std::array<int, kStoredSettingLength>;

// Positions from 1.
constexpr Permutation kOlut = {6,  35, 15, 51, 18, 24, 17, 40, 44, 57, 60, 41, 7,  11, 42,
                               14, 45, 31, 59, 8,  13, 55, 26, 3,  23, 53, 48, 9,  29, 5,
                               20, 47, 28, 46, 12, 30, 33, 38, 36, 10, 43, 4,  27, 25, 1,
                               39, 52, 19, 58, 22, 2,  49, 34, 54, 50, 21, 37, 16, 56, 32};

constexpr Permutation inverse(const Permutation& p) {
    Permutation q{};
    for (std::size_t i = 0; i < p.size(); ++i) q[static_cast<std::size_t>(p[i] - 1)] = int(i + 1);
    return q;
}
constexpr Permutation kKarhu = inverse(kOlut);

std::string permute(std::string_view text, const Permutation& p) {
    std::string out;
    for (int position : p)
        if (static_cast<std::size_t>(position) <= text.size()) out += text[position - 1];
    return out;
}

constexpr std::string_view kPrefix = "b64:";

}  // namespace

std::string OLUT(std::string_view text) {
    return permute(text, kOlut);
}

std::string KARHU(std::string_view text) {
    return permute(text, kKarhu);
}

std::optional<std::string> encodeStoredSetting(std::string_view plain) {
    if (plain.size() > kStoredSettingLength) return std::nullopt;
    std::string padded(plain);
    padded.resize(kStoredSettingLength, ' ');
    const std::string utf8 = text::cp1251ToUtf8(KARHU(padded));
    return std::string(kPrefix) +
           QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size())).toBase64().toStdString();
}

std::optional<std::string> decodeStoredSetting(std::string_view stored) {
    if (stored.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    const std::string_view coded = stored.substr(kPrefix.size());
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray(coded.data(), static_cast<qsizetype>(coded.size())),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    // Strict UTF-8: text written in another encoding is refused, not misread.
    if (QString::fromUtf8(decoded.decoded).toUtf8() != decoded.decoded) return std::nullopt;
    return trimBoth(OLUT(text::utf8ToCp1251(decoded.decoded.toStdString())));
}

}  // namespace arv3
