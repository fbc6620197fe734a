#include "platform/codesign/appended_signature.h"

#include <cstdint>

namespace codesign {

std::optional<SignedParts> splitSignedFile(std::string_view file) {
    const std::size_t tail = kSignatureBlockSize + kSignatureMarker.size();
    if (file.size() < tail ||
        file.substr(file.size() - kSignatureMarker.size()) != kSignatureMarker)
        return std::nullopt;
    const auto* block = reinterpret_cast<const unsigned char*>(file.data() + file.size() - tail);
    for (std::size_t i = 0; i < 8; ++i) {
        const unsigned char expected = i == 2 ? kIdTypeCms : 0;
        if (block[i] != expected) return std::nullopt;
    }
    const std::uint32_t length = std::uint32_t{block[8]} << 24 | std::uint32_t{block[9]} << 16 |
                                 std::uint32_t{block[10]} << 8 | std::uint32_t{block[11]};
    const std::size_t before = file.size() - tail;
    if (length == 0 || length > before) return std::nullopt;
    return SignedParts{file.substr(0, before - length), file.substr(before - length, length)};
}

std::string signatureTrailer(std::string_view signatureDer) {
    const auto length = static_cast<std::uint32_t>(signatureDer.size());
    std::string out(signatureDer);
    const unsigned char block[kSignatureBlockSize] = {0,
                                                      0,
                                                      kIdTypeCms,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      static_cast<unsigned char>(length >> 24),
                                                      static_cast<unsigned char>(length >> 16),
                                                      static_cast<unsigned char>(length >> 8),
                                                      static_cast<unsigned char>(length)};
    out.append(reinterpret_cast<const char*>(block), sizeof block);
    out.append(kSignatureMarker);
    return out;
}

}  // namespace codesign
