// The start-up values of the search program that need no window: its title,
// the command-line mode, the program folder and the leftover update files.
#pragma once

#include <string>
#include <vector>

#include "arv3/state.h"
#include "platform/os/status.h"

namespace arv3 {

// Two blanks, "АРВ-3", 30 blanks, the maker's name, 10 blanks, "Версия " and
// the version without leading blanks (code page 1251).
std::string programTitle(double version);

// "Версия " and the version without leading blanks (code page 1251).
std::string versionText(double version);

struct RunMode {
    bool LEDITOR = false;
    bool LDELETER = false;
    bool operator==(const RunMode&) const = default;
};

// Exactly one argument selects a mode: upper-cased, "EDIT" or "DELETE".
// Anything else, no argument or several give the normal mode.
RunMode commandLineMode(const std::vector<std::string>& arguments);

// TEKDIR and CFOLDERM from the current folder. Fails when the current folder
// cannot be read.
os::Status takeProgramFolder(ProgramState& s);

// On a writable disk the program writes into its folder: the card files and
// the settings tables. The first of the folder (without its separator),
// config.set, browser.set and doc.set that is read-only by its permissions;
// empty when none is.
std::string unwritableProgramEntry(const std::string& TEKDIR);

// The stop box's text (code page 1251) naming that entry, a UTF-8 path.
std::string unwritableProgramText(const std::string& entry);

// The files an earlier update may have left in the program folder, in the
// order they are erased.
const std::vector<std::string>& leftoverUpdateFiles();

// Erases each leftover update file of `programFolder` (with its trailing
// separator) that exists, the ".exe" ones by their program file names
// (os::programFileName), and the part files that the version file's and the
// updater's downloads of a killed run left beside them; a file that cannot be
// erased stays.
void eraseLeftoverUpdateFiles(const std::string& programFolder);

}  // namespace arv3
