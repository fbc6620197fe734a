// File and folder operations of the programs. Every path is resolved without
// regard to case first (resolvePath, file_names.h), so "BASE.DB1" names an
// existing base.db1 and a new file gets the lower-case name. A relative path is
// taken from the current folder. They behave as on Windows where the programs
// rely on it: a rename never replaces a file, a read-only file is not erased, and
// a file that an open holds locked (flock, as the table engine does) is neither
// erased nor renamed.
#pragma once

#include <cstddef>
#include <string>

#include "platform/os/status.h"

namespace os {

// True when the path names an existing entry that is not a folder.
bool fileExists(const std::string& path);

// True when the path names an existing folder.
bool folderExists(const std::string& path);

// Erases a file. Fails, leaving it in place, when it does not exist, is a
// folder, is read-only, or is held open under a lock by any process.
Status eraseFile(const std::string& path);

// Renames a file or folder (a read-only file too). Fails, changing nothing,
// when the source does not exist, when an entry of the target name exists (it
// is never replaced) or when the source file is held open under a lock.
// Renaming to a name that differs only in case from the source's is a success
// that changes nothing.
Status renameEntry(const std::string& from, const std::string& to);

// renameEntry with both paths taken as they are spelt, without the look-up
// regardless of case, for a caller that has found the names already
// (folder_index.h). A target of another spelling is not seen here.
Status renameExact(const std::string& from, const std::string& to);

// Puts the file `from` in the place of `to` in one step, replacing a file of
// that name, so that `to` is never seen half written. Fails, changing nothing,
// when `from` is missing, or `to` is a folder, read-only, or held open under a
// lock by any process (as Windows keeps an open file from being replaced).
Status replaceFile(const std::string& from, const std::string& to);

// True when the file exists and an open of any process holds it under a lock.
bool fileInUse(const std::string& path);

// Copies a file's bytes and permissions. With `replace` false an existing target
// makes it fail; a read-only target always does. The target appears whole or
// not at all.
Status copyFile(const std::string& from, const std::string& to, bool replace = true);

// Makes one folder (its parent must exist). Fails when an entry of that name
// exists already.
Status makeFolder(const std::string& path);

// Reads the whole file. Fails on a missing or unreadable file and on anything
// that is not a regular file (a folder, a FIFO, a device, also behind a link);
// opening never waits for a writer.
Result<std::string> readFile(const std::string& path);

// readFile of a plain file only: a symbolic link (even to a file) is not
// followed and fails, as does anything but a regular file, so that a name
// cannot pull in a file from elsewhere nor wait on a pipe.
Result<std::string> readFileNotLink(const std::string& path);

// readFile under a shared flock taken without waiting, of a regular file only:
// fails while another process holds the file under an exclusive flock, as a
// writer does (locked_file.h), so that a file is never read half written.
Result<std::string> readFileNotBeingWritten(const std::string& path);

// readFile for the outside files a program reads whole (the card template, a
// settings file): fails, reading no more than it allows, also when the file
// holds more than `maxBytes` bytes.
Result<std::string> readSmallFile(const std::string& path, std::size_t maxBytes);

// Creates or replaces the whole file with `bytes`. The new contents are written
// beside the target and renamed into place, so a process that dies midway
// leaves the old file intact. An existing file keeps its permissions; a new one
// gets 0666 less the umask. Fails on a read-only target.
Status writeFile(const std::string& path, const std::string& bytes);

// writeFile that is on disk when it returns: the new file is synced before
// it is renamed into place and the folder after, so that a mark written first
// reaches the disk before the writes it guards.
Status writeFileSynced(const std::string& path, const std::string& bytes);

// eraseFile, then the folder synced.
Status eraseFileSynced(const std::string& path);

// Lets the owner, group and others that may read the file also run it, for the
// program files that the builder writes out.
Status makeExecutable(const std::string& path);

}  // namespace os
