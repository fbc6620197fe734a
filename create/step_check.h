// Errors of the table engine that a step does not test end the program
// through the kit's error handler, which reports them.
#pragma once

#include "platform/kit/error_handler.h"
#include "platform/kit/text.h"
#include "platform/table/status.h"

namespace create {

inline void check(const table::Status& s) {
    if (!s) kit::runtimeError(kit::cp(s.message()));  // its paths are UTF-8
}

}  // namespace create
