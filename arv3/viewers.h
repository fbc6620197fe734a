// The document viewers of a run: starting docview for a card, closing a
// viewer by its title (CLOSEIT) and the viewers kept open for shut-down.
#pragma once

#include <string>
#include <vector>

namespace arv3 {

// The viewer program of the program folder.
inline constexpr const char* kViewerProgram = "docview.exe";

// Asks the viewer whose window title is CLOSEDOC without its first and last
// character (CLOSEDOC is a viewer title argument with its double quotes) to
// close, without waiting for it. True when such a window was found and asked;
// false otherwise, and when that title is empty.
bool CLOSEIT(const std::string& CLOSEDOC);

// Starts the viewer of programFolder with the argument (code page 1251, with
// its double quotes, which the viewer does not receive) without activating
// it: the main window keeps the focus. A failed start is not reported; the
// result tells it.
bool startViewer(const std::string& programFolder, const std::string& argument);

// The viewer reads its card page and picture before its window appears.
// Waits, at most a few seconds, until the viewer started last has its window,
// so that the next card written does not replace the files it is still to
// read and a close request reaches it. Returns at once when that viewer is up
// already, its start failed or its process has ended.
void awaitStartedViewer();

// Full arguments of the viewers started in this run while earlier viewers are
// kept, each once: doc.set keeps only 17 characters, too few for the EDIT
// mode's arguments, and shut-down closes these as well.
void rememberKeptViewer(const std::string& argument);
const std::vector<std::string>& keptViewers();

}  // namespace arv3
