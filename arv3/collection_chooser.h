// The collection chooser Win_sel and the restart on another collection
// through starter.
#pragma once

namespace arv3 {

inline constexpr const char* kChooserWindow = "Win_sel";

// Opens the chooser: nothing while LBLOCK is set. Sets LBLOCK, closes every
// table and lists the collections (collection_list.h). None found: the alert
// "Данных не обнаружено!", then every window is released, which ends the
// program. Otherwise Win_sel shows the rows with the open collection's row
// selected.
void PRESELECTBASE();

// The user's choice of row `row` (from 1; 0: none). The open collection's row
// (NVBD) releases the chooser, which reopens it. Another row: the alert, its
// key into config.set IS_BASE, starter started with the row's display name,
// and the main window released, which ends the run. When starter cannot be
// started, a stop box says so, IS_BASE gets the open collection's key back and
// only the chooser is released, which reopens the collection as it was. On a
// read-only medium the choice cannot be stored: another row is taken as the
// open one.
void BASEFW(int row);

// Release handler of Win_sel: reopens the settings and the collection named
// by IS_BASE (OPENBASE with false), then clears LBLOCK.
void TO_2EXIT();

// Size handler of Win_sel: the list fills the window but for the margins.
void RESIZE2();

}  // namespace arv3
