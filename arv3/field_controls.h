// The search side of Win_1: the ten search fields with their caption labels
// and "x" buttons, the IPC mode button and the six strict-match boxes, with
// their handlers. They keep the search criteria of the state in step with the
// controls.
#pragma once

#include <string_view>

#include "arv3/core/search_criteria.h"
#include "arv3/state.h"

namespace arv3 {

// Adds the controls to Win_1 in the order of the window's table, loading each
// strict flag from config.set (when open) just before its box.
void defineFieldControls();

// The value list a search combo box shows ("cmb_1" ... "cmb_9", "cmb_a").
ValueList& comboList(ProgramState& s, std::string_view combo);

// Clear buttons: the field's text and its search string become empty.
void CLEAR002();   // country
void CLEAR002A();  // kind code
void CLEAR003();   // number
void CLEAR004();   // IPC
void CLEAR005();   // applicant
void CLEAR006();   // inventor
void CLEAR007();   // title
void CLEAR008();   // abstract
void CLEAR009();   // English title
void CLEAR010();   // English abstract
// All ten in the order above; boxes, IPC mode and grid stay as they are.
void CLEARALL();

// Strict-match boxes, run after the user clicked the box: a box turned off
// turns every other box on (running its handler); then the field's flag is
// negated, on a writable disk in config.set at once too.
void SAVECHECKBOX71();
void SAVECHECKBOX72();
void SAVECHECKBOX54();
void SAVECHECKBOX57();
void SAVECHECKBOX54EN();
void SAVECHECKBOX57EN();

// IPC mode switch of Button_041: the other list into cmb_3, SHOW0MPK negated,
// and SHOWREFR writes the new label and caption.
void SWMPK();
void SHOWREFR();

bool NEGATIV(bool flag);

}  // namespace arv3
