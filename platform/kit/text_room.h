// Texts cut off where they are shown: the text of a label, button or check box
// that needs more width than its control leaves it inside the window.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/window_registry.h"

namespace kit::detail {

struct CutText {
    std::string control;
    int need = 0;  // the widest line of the text in the control's font, in pixels
    int room = 0;  // the width the text can be seen in
};

// Every visible label, button and check box of the window whose text does not
// fit, in the order of definition. The room is the control's text area, ended
// by the window's edge and, for text that starts at the left, by another
// control that covers the text's line further right.
std::vector<CutText> cutTexts(const WindowRec& w);

}  // namespace kit::detail
