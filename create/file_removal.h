// Removal of the collection's files and of the builder's working files, in the
// current folder. A file that exists but cannot be erased (held open, read-only)
// stays in place without a message and the removal goes on with the next one.
#pragma once

#include <string>

namespace create {

// The settings tables of the end-user programs: config.set, browser.set,
// doc.set.
void DEL_OUTBASE();

// The value catalogues: ctf13.set, ctf19.set, ctf51.set, ctf511.set.
void DEL_SET();

// The eleven full-text index files.
void DEL_HSX();

// The whole collection: base.set, the document and upper-case tables, the
// subset tables with the subset cut's mark, then the marks of dropPairMarks
// (collection_marks.h) and the files of DEL_OUTBASE, DEL_SET and DEL_HSX, then
// the staging tables and the picture export tool. Leaves the card template,
// the end-user programs, the issue tables, the picture tool's index and
// numbered files and the picture files.
void DEL_BASE();

// Handler of Button_a09: exchange.idx, the staging tables and the picture tool,
// then DALLFILES of "DRAW*.", "*.GIF" and "*.PNG".
void DEL_TEMP();

// Erases every plain or read-only file of the current folder that matches
// `mask` (file_names.h matching; hidden files and folders are not listed), in
// listing order.
void DALLFILES(const std::string& mask);

// Handler of Button_b01: asks, and only "Да" runs DEL_BASE.
void DELBASE();

}  // namespace create
