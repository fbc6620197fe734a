// The layout of a signed program file: the program's bytes, then a detached
// CMS SignedData in DER over exactly those bytes, then a 12-byte block and a
// marker, as Linux kernel modules carry their signatures:
//
//   content | signature (DER) | block (12 bytes) | "~Module signature appended~\n"
//
// block: algorithm, hash, id type, signer length, key id length (one byte
// each: 0, 0, 2 = CMS, 0, 0), three zero bytes, the signature's length as a
// 32-bit big-endian number.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace codesign {

inline constexpr std::string_view kSignatureMarker = "~Module signature appended~\n";
inline constexpr std::size_t kSignatureBlockSize = 12;
inline constexpr unsigned char kIdTypeCms = 2;

struct SignedParts {
    std::string_view content;    // the bytes the signature covers
    std::string_view signature;  // the DER of the SignedData
};

// The parts of a signed file's bytes (views into `file`). Nothing when the
// marker is missing, the block is not exactly the CMS form, or the length it
// gives is zero or runs past the start of the file.
std::optional<SignedParts> splitSignedFile(std::string_view file);

// What follows the content in a signed file: the signature, the block and the
// marker. For the makers of signed files.
std::string signatureTrailer(std::string_view signatureDer);

}  // namespace codesign
