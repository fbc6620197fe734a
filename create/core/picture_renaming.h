// The builder's renaming of picture files in one folder: the export tool's
// numbered files to their documents' names from exchange.idx, and
// patent-office PNG files to their document numbers. Every name is looked up
// in one listing of the folder (os::FolderIndex) and no rename replaces a
// file; a rename that fails leaves the file as it is.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/os/folder_index.h"

namespace create {

inline constexpr const char* kExportList = "exchange.idx";

// The text of exchange.idx in the current folder; a missing or unreadable
// file, and one that the export tool still holds while it writes, read as
// empty.
std::string readExportList();

struct ExportListRenaming {
    bool duplicates = false;  // the second pass gave a file the duplicate mark
    long skipped = 0;         // lines passed over for a name that is not plain
};

// PROC_TO_RENAME's work on the list's text.
// First pass, a line at a time: the line is the text up to the next CR LF (a
// last line without one is never taken) and the pass ends after the first
// empty line. The file part, after the line's first backslash and trimmed
// (the whole line without one), is renamed to the document part before it
// followed by ".gif". A line whose file part, or document part and ".gif", is
// not a plain name (picture_names.h) is passed over and counted: it renames
// nothing and takes no part in the second pass. afterLine runs after every
// line taken, the empty one included.
// Second pass: every file matching "draw*.*" in listing order whose whole name
// is the file part of a line (the first such line; case-sensitive) is renamed
// to that line's document part and ".gif", or, when a file of that name
// exists, to "!double", the document part and ".gif", which notes a duplicate.
ExportListRenaming renameFromExportList(std::string_view list, os::FolderIndex& folder,
                                        const std::function<void()>& afterLine);

// TO_RENAME2's work: every file matching "*.png" in listing order, numbered
// from 1. Its stem is the name before the first "-" (empty without one); of the
// capitals "A", "B", "C" and "U", tested in that order, each whose last
// occurrence in the stem lies at position 4 or later (from 1) makes the cut
// the stem before it. A file with a cut is renamed to the cut and its
// extension. afterFile runs after each file with its number. Returns the
// number of files listed.
long renamePatentOfficePngs(os::FolderIndex& folder, const std::function<void(long)>& afterFile);

}  // namespace create
