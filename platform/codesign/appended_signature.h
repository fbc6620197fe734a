// The layout of a signed program file: the program's bytes, then a detached
// CMS SignedData in DER over exactly those bytes, then a 12-byte block and a
// marker, as Linux kernel modules carry their signatures:
//
//   content | signature (DER) | block (12 bytes) | "~Module signature appended~\n"
//
// block: algorithm, hash, id type, signer length, key id length (one byte
// each: 0, 0, 2 = CMS, 0, 0), three zero bytes, the signature's length as a
// 32-bit big-endian number. Nothing follows the marker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codesign {

inline constexpr std::string_view kSignatureMarker = "~Module signature appended~\n";
inline constexpr std::size_t kSignatureBlockSize = 12;
inline constexpr std::size_t kSignatureTrailerSize = kSignatureBlockSize + kSignatureMarker.size();
inline constexpr unsigned char kIdTypeCms = 2;
// The largest signature taken: a signer's certificates are some kilobytes.
inline constexpr std::uint32_t kSignatureSizeLimit = 64 * 1024;

struct SignedLayout {
    std::uint64_t contentSize = 0;    // the bytes the signature covers, from the start
    std::uint32_t signatureSize = 0;  // the DER's, right after them
};

// Where the parts lie in a signed file of `fileSize` bytes whose last
// kSignatureTrailerSize bytes are `trailer`. Nothing when the trailer is not
// exactly the block and the marker of the CMS form, or the length it gives is
// zero, above kSignatureSizeLimit or runs past the start of the file.
std::optional<SignedLayout> signedLayout(std::uint64_t fileSize, std::string_view trailer);

// What follows the content in a signed file: the signature, the block and the
// marker. For the makers of signed files.
std::string signatureTrailer(std::string_view signatureDer);

}  // namespace codesign
