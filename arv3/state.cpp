#include "arv3/state.h"

namespace arv3 {

ProgramState& state() {
    static ProgramState s;
    return s;
}

SearchCache& searchCache() {
    static SearchCache cache;
    return cache;
}

}  // namespace arv3
