/*
 * Splits the export list's CR LF lines into document and file parts and renames each listed file
 * directly. It then renames the listed draw files still in the folder, marking clashes with
 * "!double". A second function cuts patent-office PNG names at a kind letter. Every rename goes
 * through the shared FolderIndex, and its result is ignored.
 */
#include "create/core/picture_renaming.h"

#include <unordered_map>
#include <vector>

#include "create/core/picture_names.h"
#include "create/core/scan_support.h"
#include "platform/os/files.h"

namespace create {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

struct ListEntry {
    std::string document;
    std::string file;
};

}  // namespace

std::string readExportList() {
    auto text = os::readFileNotBeingWritten(kExportList);
    return text ? std::move(text.value) : std::string();
}

ExportListRenaming renameFromExportList(std::string_view list, os::FolderIndex& folder,
                                        const std::function<void()>& afterLine) {
    ExportListRenaming out;
    std::vector<ListEntry> entries;
    for (;;) {
        const std::size_t end = list.find(kLineEnd);
        // With no CR LF left the line is empty and the rest is dropped, so an unterminated last
        // line is never taken, though afterLine still runs once before the loop ends.
        const std::string_view line =
            end == std::string_view::npos ? std::string_view() : list.substr(0, end);
        list =
            end == std::string_view::npos ? std::string_view() : list.substr(end + kLineEnd.size());
        if (!line.empty()) {
            const std::size_t slash = line.find('\\');
            ListEntry entry;
            if (slash != std::string_view::npos)
                entry.document = std::string(line.substr(0, slash));
            entry.file = std::string(
                trimBlanks(slash == std::string_view::npos ? line : line.substr(slash + 1)));
            // A line of blanks trims to an empty file part and fails this test.
            if (isPlainName(entry.file) && isPlainName(entry.document + ".gif")) {
                (void)folder.rename(entry.file, entry.document + ".gif");
                // Entries are kept even when the rename failed, for example because its target was
                // taken, so the second pass can try them again.
                entries.push_back(std::move(entry));
            } else {
                ++out.skipped;
            }
        }
        if (afterLine) afterLine();
        if (line.empty()) break;
    }

    // The keys view strings held in entries, which must stay unchanged while the map is used.
    // emplace keeps the first line for a repeated file name.
    std::unordered_map<std::string_view, std::size_t> firstLine;
    for (std::size_t i = 0; i < entries.size(); ++i) firstLine.emplace(entries[i].file, i);
    for (const os::FolderEntry& file :
         folder.select({.mask = "draw*.*", .kind = os::EntryKind::Files})) {
        const auto it = firstLine.find(file.name);
        if (it == firstLine.end()) continue;
        const std::string& document = entries[it->second].document;
        std::string target = document + ".gif";
        // For example, if draw2 already became A.gif from its own line, then draw12 from a later A
        // line goes to !doubleA.gif.
        if (folder.find(target)) {
            target = "!double" + document + ".gif";
            out.duplicates = true;
        }
        (void)folder.rename(file.name, target);
    }
    return out;
}

long renamePatentOfficePngs(os::FolderIndex& folder, const std::function<void(long)>& afterFile) {
    const auto files = folder.select({.mask = "*.png", .kind = os::EntryKind::Files});
    long number = 0;
    for (const os::FolderEntry& file : files) {
        ++number;
        const std::size_t dash = file.name.find('-');
        const std::string_view stem = dash == std::string::npos
                                          ? std::string_view()
                                          : std::string_view(file.name).substr(0, dash);
        std::string_view cut;
        for (char letter : {'A', 'B', 'C', 'U'}) {
            const std::size_t at = stem.rfind(letter);
            // at + 1 >= 4 means index 3 or more. A later letter overwrites the cut, so for the
            // stem "EP1234567A1B2" the B cut wins and gives "EP1234567A1".
            if (at != std::string_view::npos && at + 1 >= 4) cut = stem.substr(0, at);
        }
        // FUNCEXTFILE keeps the dot, so "EP1234567A1-x.png" becomes "EP1234567.png".
        if (!cut.empty()) (void)folder.rename(file.name, std::string(cut) + FUNCEXTFILE(file.name));
        if (afterFile) afterFile(number);
    }
    return number;
}

}  // namespace create
