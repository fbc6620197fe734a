// Test seam: a hook called between the steps of a pack, zap or re-create (and
// of packTogether), so
// that a test can stop the process there. The product never sets it.
#pragma once

namespace table::testing {

enum class RewriteStage {
    Written,       // the new files written and synced, nothing renamed yet
    MemoRenamed,   // the new memo file is in place, the table not yet
    Journaled,     // packTogether: the journal is complete, nothing renamed yet
    TableRenamed,  // packTogether: a table is in place, the next one not yet
};

using RewriteHook = void (*)(RewriteStage);
void setRewriteHook(RewriteHook hook);

}  // namespace table::testing
