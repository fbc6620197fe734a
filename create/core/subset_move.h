// Making the subset or merge tables the collection: base2.db1, base2.fpt and
// base2.db2 become base.db1, base.fpt and base.db2, all three or none.
#pragma once

#include <functional>
#include <string>

#include "platform/os/status.h"

namespace create {

struct SubsetMove {
    enum class Outcome {
        Moved,
        SourceMissing,  // `file` is a source that is not there
        TargetExists,   // `file` is a target that is there already
        InUse,          // `file` is held open by a program
        Failed,         // the file system refused; `reason` says why
    };
    Outcome outcome = Outcome::Moved;
    std::string file;
    std::string reason;
};

// In the current folder. Only when all three sources exist and none of the
// targets: each source first gets its target name as a second name (memo,
// upper-case table, then the document table, so that base.db1 appears last),
// then the source names are erased. A move that a killed process left half
// done (some targets already naming their sources) is finished. `beforeMove`
// runs once the move is sure to go ahead, before the first new name: what
// belonged to the collection these tables replace goes then, so that a process
// killed after the move never leaves it beside them; when it fails nothing is
// moved (Failed, with its message). Otherwise nothing changes and the outcome
// names the first culprit, in the order base2.db1, base2.db2, base2.fpt.
SubsetMove moveSubsetToCollection(const std::function<os::Status()>& beforeMove);

}  // namespace create
