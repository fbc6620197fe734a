/*
 * Splits a signed file's trailer into where its content and signature lie, and builds that trailer
 * for a given DER signature. Both functions read and write the same twelve-byte block and marker,
 * so the block's fixed bytes and byte order must change in both together.
 */
#include "platform/codesign/appended_signature.h"

namespace codesign {

std::optional<SignedLayout> signedLayout(std::uint64_t fileSize, std::string_view trailer) {
    // The marker must be exactly the trailer's last bytes, so any byte appended after it makes the
    // file unsigned.
    if (fileSize < kSignatureTrailerSize || trailer.size() != kSignatureTrailerSize ||
        trailer.substr(kSignatureBlockSize) != kSignatureMarker)
        return std::nullopt;
    const auto* block = reinterpret_cast<const unsigned char*>(trailer.data());
    for (std::size_t i = 0; i < 8; ++i) {
        const unsigned char expected = i == 2 ? kIdTypeCms : 0;
        if (block[i] != expected) return std::nullopt;
    }
    // Bytes 8 to 11 hold the length big-endian: 00 00 01 02 gives 258.
    const std::uint32_t length = std::uint32_t{block[8]} << 24 | std::uint32_t{block[9]} << 16 |
                                 std::uint32_t{block[10]} << 8 | std::uint32_t{block[11]};
    const std::uint64_t before = fileSize - kSignatureTrailerSize;
    // Example: a 70-byte file with a 13-byte signature leaves 30 bytes before the trailer, so the
    // content is the first 17 bytes.
    if (length == 0 || length > kSignatureSizeLimit || length > before) return std::nullopt;
    return SignedLayout{before - length, length};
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
