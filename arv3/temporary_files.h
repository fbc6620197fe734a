// The temporary files of a run: the card page, the card picture and the
// feedback letters, erased at shut-down from the card folder. GUI-free.
#pragma once

#include <string>

namespace arv3 {

// Erases every plain file of `folder` (not folders, not hidden files) whose
// name matches the DOS-style mask, letters compared without case. A file
// that cannot be erased, or a folder that cannot be read, is passed over.
// Returns true. The current folder stays as it is: every caller names the
// folder.
bool DALLFILES(const std::string& mask, const std::string& folder);

// "draw_1" with ".gif", ".tif", ".jpg" or ".png", "index.html", then every
// "*.L_1" of the card folder; what cannot be erased stays, without message.
void eraseRunFiles(const std::string& cardFolder);

}  // namespace arv3
