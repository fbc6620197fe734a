#include "platform/os/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

namespace os {

namespace {

char lowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string joinPath(const std::string& folder, const std::string& component) {
    if (folder.empty()) return component;
    if (folder.back() == '/') return folder + component;
    return folder + '/' + component;
}

bool entryExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The first entry of the folder, in byte order, that equals `component` without
// regard to ASCII case; empty when there is none.
std::string findIgnoringCase(const std::string& folder, const std::string& component) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view candidate(entry->d_name);
        if (!sameNameIgnoringCase(candidate, component)) continue;
        if (best.empty() || candidate < best) best = candidate;
    }
    ::closedir(dir);
    return best;
}

std::vector<std::string> splitComponents(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '/') {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// Length in bytes of the UTF-8 character that starts at text[i] (1 for a stray
// continuation byte, so matching always moves on).
std::size_t charLength(std::string_view text, std::size_t i) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// '*' and '?' glob over the whole name, ASCII letters without case.
bool globMatch(std::string_view mask, std::string_view name) {
    std::size_t m = 0, n = 0;
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && mask[m] == '?') {
            ++m;
            n += charLength(name, n);
        } else if (m < mask.size() && lowerChar(mask[m]) == lowerChar(name[n])) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            starName += charLength(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

}  // namespace

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerChar(c);
    return out;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerChar(a[i]) != lowerChar(b[i])) return false;
    }
    return true;
}

std::string resolveName(const std::string& folder, const std::string& name) {
    if (name.empty()) return folder;
    const bool absolute = name.front() == '/';
    std::string whole = absolute ? name : joinPath(folder, name);
    if (entryExists(whole)) return whole;

    std::string current = absolute ? "/" : folder;
    for (const std::string& component : splitComponents(name)) {
        std::string exact = joinPath(current, component);
        if (component == "." || component == ".." || entryExists(exact)) {
            current = std::move(exact);
            continue;
        }
        std::string found = findIgnoringCase(current, component);
        current = joinPath(current, found.empty() ? lowerAscii(component) : found);
    }
    return current;
}

std::string resolvePath(const std::string& path) {
    return resolveName({}, path);
}

bool matchesMask(std::string_view mask, std::string_view name) {
    if (mask.size() > 1 && mask.back() == '.') {
        return name.find('.') == std::string_view::npos &&
               globMatch(mask.substr(0, mask.size() - 1), name);
    }
    if (mask.size() > 2 && mask.substr(mask.size() - 2) == ".*" &&
        globMatch(mask.substr(0, mask.size() - 2), name)) {
        return true;
    }
    return globMatch(mask, name);
}

std::string programFileName(std::string_view calledName) {
    constexpr std::string_view kCalledSuffix = ".exe";
    constexpr std::string_view kPlatformSuffix = "";
    std::string_view stem = calledName;
    if (stem.size() > kCalledSuffix.size() &&
        sameNameIgnoringCase(stem.substr(stem.size() - kCalledSuffix.size()), kCalledSuffix)) {
        stem.remove_suffix(kCalledSuffix.size());
    }
    return std::string(stem) + std::string(kPlatformSuffix);
}

}  // namespace os
