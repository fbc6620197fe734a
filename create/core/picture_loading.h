// The builder's loading of picture files into the document table: each
// record's picture memo DRAW takes the escaped bytes of the first file that
// bears the document's name, TYPE_DRAW its type.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/os/folder_index.h"
#include "platform/table/table.h"

namespace create {

// The four names a record's picture can have, in the order they are tried:
// F19, a blank, the trimmed F11 zero-padded to 12 characters and ".tif",
// ".gif" or ".jpg"; then F19, the trimmed F11 and ".png".
std::vector<std::string> pictureCandidates(const std::string& f19, const std::string& f11);

struct PictureLoading {
    long added = 0;    // records that took a picture
    long skipped = 0;  // records passed over for a refused picture
};

// PROC_TO_ADD's work from the table's current record to its end (records
// hidden as deleted are passed over by the moves). For each record the first
// candidate that `folder` holds as a file is read, escaped (MASKBINDATA) into
// DRAW, and its type ("tif", "gif", "jpg", "png") written to TYPE_DRAW; with
// none the record stays as it is. A record is passed over, unchanged, and
// counted when its names are not plain (F19 or F11 holding "/", "\" or NUL),
// or its first candidate is a symbolic link (it could pull in any file),
// cannot be read, or holds an escape text (it would not come back as it
// was). afterRecord runs after the move to each next record. Fails on the
// first error of the table engine.
table::Result<PictureLoading> loadPictures(table::Table& documents, const os::FolderIndex& folder,
                                           const std::function<void()>& afterRecord);

}  // namespace create
