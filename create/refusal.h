// The stop box of a builder step that refuses to run and changes nothing,
// titled as the builder's other error boxes.
#pragma once

#include "platform/kit/kit.h"

namespace create {

inline void refuse(const kit::Text& text) {
    kit::msgStop(text, kit::cp("Ошибка"));
}

}  // namespace create
