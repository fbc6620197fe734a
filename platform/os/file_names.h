// File names as the programs use them: not case-sensitive, new files in lower
// case, DOS-style masks, program files without the ".exe" of Windows.
// Names and paths are native UTF-8 strings with '/' as separator.
#pragma once

#include <string>
#include <string_view>

namespace os {

// The text with ASCII A-Z turned into a-z; every other byte unchanged.
std::string lowerAscii(std::string_view text);

// True when the two names are equal with ASCII letters compared without case.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// The path under which `name` is found in `folder`, without regard to case.
// `name` may hold several components ("temp/VYP.DBF"); each is looked up in
// turn. A component that exists with exactly that spelling is taken as it is;
// otherwise the first entry of its folder (in byte order of the names) that
// differs only in ASCII case; otherwise, as the programs create new files in
// lower case, its lower-case form. "." and ".." stay as they are. An absolute
// `name` ignores `folder`; an empty `folder` means the current folder, and the
// result is then relative as well. Never fails: a folder that cannot be read
// has no entries. Example: with "Base.DB1" in "/c", resolveName("/c", "BASE.DB1")
// is "/c/Base.DB1" and resolveName("/c", "NEW.DBF") is "/c/new.dbf".
std::string resolveName(const std::string& folder, const std::string& name);

// resolveName for a path (absolute, or relative to the current folder).
std::string resolvePath(const std::string& path);

// True when the file name matches the mask, ASCII letters without regard to
// case. '*' stands for any run of characters, '?' for one character. As on
// Windows, a mask ending in "." matches only names without an
// extension ("DRAW*." matches "draw12" but not "draw12.gif"), and a mask ending
// in ".*" matches names without an extension too ("*.*" matches every name).
bool matchesMask(std::string_view mask, std::string_view name);

// The file name of a program that the programs call by its ".exe" name: the
// stem without a trailing ".exe" (any case), plus this platform's suffix for
// program files, which is none ("arv3.exe" -> "arv3").
std::string programFileName(std::string_view calledName);

}  // namespace os
