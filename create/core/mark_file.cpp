/*
 * Writes and reads a step mark. encodeMark joins the stage, the two counts and the optional source
 * and passed lines, then adds a CRC-32 line over all the bytes before it. decodeMark splits the
 * text at newlines and accepts a bare three-line mark as the unchecked earlier form. Otherwise it
 * verifies the CRC first, then parses the optional lines in their fixed order. crc32 uses a byte
 * table that is built on the first call.
 */
#include "create/core/mark_file.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace create {
namespace {

constexpr std::string_view kSource = "source ", kPassed = "passed", kCrc = "crc ";

// Takes plain decimal digits only, because from_chars refuses a leading "+" or blank. The length
// check refuses "99999999999" before parsing, and from_chars reports out-of-range above
// 4294967295.
std::optional<std::uint32_t> number(std::string_view digits) {
    std::uint32_t n = 0;
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

// Each item must follow exactly one blank. In "passed 1 " the trailing blank leaves an empty item,
// and in "passed  1" the second blank does too; number("") then refuses both.
std::optional<std::vector<PassedRun>> runs(std::string_view items) {
    std::vector<PassedRun> out;
    while (!items.empty()) {
        if (items.front() != ' ') return std::nullopt;
        items.remove_prefix(1);
        const std::string_view item = items.substr(0, items.find(' '));
        items.remove_prefix(item.size());
        const auto dash = item.find('-');
        const auto first = number(item.substr(0, dash));
        // A lone number is a run of one record: " 4" gives {4, 4}, while " 4-6" gives {4, 6}, and
        // "1-" fails because its last number is empty.
        const auto last = dash == std::string_view::npos ? first : number(item.substr(dash + 1));
        if (!first || !last) return std::nullopt;
        out.push_back({*first, *last});
    }
    return out;
}

std::string hex8(std::uint32_t v) {
    char buf[9];
    // "%08x" gives eight zero-padded lower-case digits, which fit buf with its terminating zero.
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // The register starts at all ones and is inverted at the end; this gives 0 for empty input and
    // CBF43926 for "123456789".
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes) c = table[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string encodeMark(const MarkFile& m) {
    std::string s =
        m.stage + "\n" + std::to_string(m.documents) + "\n" + std::to_string(m.upper) + "\n";
    if (m.source) s += std::string(kSource) + std::to_string(*m.source) + "\n";
    if (m.passed) {
        s += kPassed;
        for (const PassedRun& r : *m.passed) {
            s += " " + std::to_string(r.first);
            // A run of one record is written as a single number, the form runs() reads back as
            // first == last.
            if (r.last != r.first) s += "-" + std::to_string(r.last);
        }
        s += "\n";
    }
    // The check covers every byte of s, which is exactly the bytes decodeMark checks in front of
    // the crc line.
    return s + std::string(kCrc) + hex8(crc32(s)) + "\n";
}

std::optional<MarkFile> decodeMark(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::string_view rest = bytes;
    for (auto nl = rest.find('\n'); nl != std::string_view::npos; nl = rest.find('\n')) {
        lines.push_back(rest.substr(0, nl));
        rest.remove_prefix(nl + 1);
    }
    // A non-empty rest means the last line had no "\n"; fewer than three lines cannot hold the
    // stage and both counts.
    if (!rest.empty() || lines.size() < 3) return std::nullopt;
    MarkFile m;
    m.stage = std::string(lines[0]);
    const auto documents = number(lines[1]), upper = number(lines[2]);
    if (m.stage.empty() || !documents || !upper) return std::nullopt;
    m.documents = *documents;
    m.upper = *upper;
    // Exactly three lines is the earlier form, which has no crc line to verify.
    if (lines.size() == 3) {
        m.checked = false;
        return m;
    }
    const std::string_view crc = lines.back();
    // The checked bytes are all the bytes before the last line and its "\n": a well-formed crc
    // line is 12 characters, so that is size - 13.
    const std::size_t checkedBytes = bytes.size() - crc.size() - 1;
    if (!startsWith(crc, kCrc) ||
        crc.substr(kCrc.size()) != hex8(crc32(bytes.substr(0, checkedBytes))))
        return std::nullopt;
    std::size_t at = 3;
    // The at + 1 bound keeps the last line reserved for the crc, so "source" can never be taken as
    // that line.
    if (at + 1 < lines.size() && startsWith(lines[at], kSource)) {
        m.source = number(lines[at].substr(kSource.size()));
        if (!m.source) return std::nullopt;
        ++at;
    }
    if (at + 1 < lines.size() && startsWith(lines[at], kPassed)) {
        m.passed = runs(lines[at].substr(kPassed.size()));
        if (!m.passed) return std::nullopt;
        ++at;
    }
    // Exactly one line, the crc, must remain; an unknown line, or passed before source, is refused
    // here.
    if (at + 1 != lines.size()) return std::nullopt;
    return m;
}

}  // namespace create
