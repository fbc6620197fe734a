// TO_EXIT, the release handler of Win_1: the end of every run that built the
// main search window. Bound through actions.h.
#pragma once

namespace arv3 {

// In this order: erases the run's temporary files from the card folder;
// on a writable installation, when config.set is open and its layout is not
// fixed, stores the main window's place and copies the viewer's back from
// browser.set under its lock (29 tries); asks the viewers this run left open
// to close (the last one, or every one listed in doc.set, which is then
// emptied); starts the updater when an update was accepted and it passes its
// check once more (a failed one is erased, with the check's box).
void TO_EXIT();

}  // namespace arv3
