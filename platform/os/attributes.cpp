/*
 * Maps file attributes from Windows onto this system's names and permission bits. A hidden entry
 * is one whose name begins with a dot. Read-only is judged from exactly one class of permission
 * bits: the owner's if the effective user owns the entry, otherwise the group's if the effective
 * group or a supplementary group matches, otherwise the others' bits.
 */
#include "platform/os/attributes.h"

#include <unistd.h>

#include <vector>

#include "platform/os/file_names.h"

namespace os {

namespace {

bool inGroup(gid_t gid) {
    if (gid == ::getegid()) return true;
    // getgroups with 0 only returns the count; the second call may return fewer, so the loop runs
    // to got, and a failure (-1) skips it.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == gid) return true;
    }
    return false;
}

}  // namespace

bool isHiddenName(std::string_view name) {
    return !name.empty() && name.front() == '.';
}

bool isReadOnly(const struct stat& st) {
    // Only the owner's bits count for the owner: a file with mode 0464 owned by this user is
    // read-only even though its group may write.
    if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) == 0;
    if (inGroup(st.st_gid)) return (st.st_mode & S_IWGRP) == 0;
    return (st.st_mode & S_IWOTH) == 0;
}

bool readableByOthers(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

bool isReadOnlyEntry(const std::string& path) {
    struct stat st;
    // A failed stat, for a missing entry or any other reason, gives false.
    return ::stat(resolvePath(path).c_str(), &st) == 0 && isReadOnly(st);
}

}  // namespace os
