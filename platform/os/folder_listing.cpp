/*
 * Reads a folder with readdir and drops the entries that the options exclude. It stats the rest
 * for their attributes and sorts them with listedBefore, which compares names as capitals and
 * breaks ties in byte order.
 */
#include "platform/os/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/os/attributes.h"
#include "platform/os/file_names.h"

namespace os {

namespace {

// Windows lists a folder in the order of its names in capitals,
// so "ab" comes before "a_b" ('B' < '_').
std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return out;
}

bool kindWanted(EntryKind kind, bool isFolder) {
    if (kind == EntryKind::Both) return true;
    // Files wants entries that are not folders; Folders wants folders.
    return isFolder == (kind == EntryKind::Folders);
}

}  // namespace

bool listedBefore(std::string_view a, std::string_view b) {
    const std::string ua = upperAscii(a), ub = upperAscii(b);
    // "Draw1" and "DRAW1" are equal as capitals, so byte order puts "DRAW1" first.
    return ua != ub ? ua < ub : a < b;
}

Result<std::vector<FolderEntry>> listFolder(const std::string& folder, const ListOptions& options) {
    // "" lists "."; any other path is first resolved regardless of case.
    const std::string path = folder.empty() ? std::string(".") : resolvePath(folder);
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return {errnoFailure("cannot list the folder", path, errno), {}};

    std::vector<FolderEntry> entries;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        if (!options.includeHidden && isHiddenName(name)) continue;
        // Names are filtered before the stat, so excluded entries cost no system call.
        if (!matchesMask(options.mask, name)) continue;
        struct stat st;
        // The first stat follows links. If it fails, as for a dangling link, the link itself is
        // taken, so it is listed as a file. Only when both fail, as when the entry has vanished,
        // is it skipped.
        if (::fstatat(::dirfd(dir), name.c_str(), &st, 0) != 0 &&
            ::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        FolderEntry entry;
        entry.name = name;
        entry.isFolder = S_ISDIR(st.st_mode);
        if (!kindWanted(options.kind, entry.isFolder)) continue;
        entry.hidden = isHiddenName(name);
        entry.readOnly = isReadOnly(st);
        entry.size = entry.isFolder ? 0 : static_cast<std::uint64_t>(st.st_size);
        // Only whole seconds are kept.
        entry.modified = st.st_mtim.tv_sec;
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);

    // readdir gives no set order, so the entries are sorted here.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return listedBefore(a.name, b.name);
    });
    return {Status::success(), std::move(entries)};
}

}  // namespace os
