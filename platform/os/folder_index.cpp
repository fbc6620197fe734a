/*
 * Builds a FolderIndex from a single listFolder call and keeps it in step with the renames made
 * through it. read groups the entries under their lower-case names, with each group sorted in byte
 * order. find picks the exact spelling from a group, or else its first entry. pathOf joins names
 * to the folder for the calls of files.h. rename calls renameExact first and only then moves the
 * entry between groups.
 */
#include "platform/os/folder_index.h"

#include <algorithm>

#include "platform/os/attributes.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"

namespace os {

Result<FolderIndex> FolderIndex::read(const std::string& folder) {
    auto listing = listFolder(folder, {.includeHidden = true});
    if (!listing) return {listing.status, {}};
    FolderIndex index;
    // An empty folder stays empty, so pathOf gives bare names, taken from the current folder.
    index.folder_ = folder.empty() ? std::string() : resolvePath(folder);
    for (FolderEntry& e : listing.value) index.groups_[lowerAscii(e.name)].push_back(std::move(e));
    for (auto& [key, group] : index.groups_)
        std::sort(group.begin(), group.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return {Status::success(), std::move(index)};
}

const FolderEntry* FolderIndex::find(std::string_view name) const {
    const auto it = groups_.find(lowerAscii(name));
    // A group can be left empty after rename moved its last entry out.
    if (it == groups_.end() || it->second.empty()) return nullptr;
    for (const FolderEntry& e : it->second)
        if (e.name == name) return &e;
    return &it->second.front();
}

std::string FolderIndex::pathOf(std::string_view name) const {
    if (folder_.empty()) return std::string(name);
    // "/data" and "x" give "/data/x"; a folder of "/" gives "/x".
    return folder_ + (folder_.back() == '/' ? "" : "/") + std::string(name);
}

std::vector<FolderEntry> FolderIndex::select(const ListOptions& options) const {
    std::vector<FolderEntry> out;
    for (const auto& [key, group] : groups_) {
        for (const FolderEntry& e : group) {
            if (!options.includeHidden && e.hidden) continue;
            if (options.kind == EntryKind::Files && e.isFolder) continue;
            if (options.kind == EntryKind::Folders && !e.isFolder) continue;
            if (matchesMask(options.mask, e.name)) out.push_back(e);
        }
    }
    // The map is ordered by lower-case name, which differs from listing order: there "a_b" comes
    // before "ab" ('_' < 'b'), but listing puts "ab" first.
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return listedBefore(a.name, b.name);
    });
    return out;
}

Status FolderIndex::rename(std::string_view from, std::string_view to) {
    const FolderEntry* source = find(from);
    if (!source) return Status::failure("cannot rename '" + pathOf(from) + "': it does not exist");
    const FolderEntry* existing = find(to);
    // Finding the same entry both times means `to` differs from it only in case, or not at all, so
    // nothing is renamed.
    if (existing == source) return Status::success();
    if (existing)
        return Status::failure("cannot rename '" + pathOf(source->name) + "': '" +
                               pathOf(existing->name) + "' exists");
    const std::string newName = lowerAscii(to);
    // The file system is changed first; when it refuses, the index is left as it was.
    if (Status s = renameExact(pathOf(source->name), pathOf(newName)); !s) return s;

    // Copied before the erase, since source points into the group that the erase changes.
    FolderEntry moved = *source;
    auto& oldGroup = groups_[lowerAscii(moved.name)];
    oldGroup.erase(std::find_if(oldGroup.begin(), oldGroup.end(),
                                [&](const FolderEntry& e) { return e.name == moved.name; }));
    moved.name = newName;
    moved.hidden = isHiddenName(newName);
    // find(to) found no entry, so this group was empty or absent and stays in byte order.
    groups_[newName].push_back(std::move(moved));
    return Status::success();
}

}  // namespace os
