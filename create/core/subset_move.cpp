/*
 * Moves the three subset tables to the collection's names by giving each file a second name and
 * then erasing its first one. A first pass looks at every pair and tells a fresh move from one
 * left half done. It refuses on the first culprit before anything changes; only then do
 * beforeMove, the links and the erasures run.
 */
#include "create/core/subset_move.h"

#include <array>
#include <string_view>

#include "collection/files.h"
#include "platform/os/file_links.h"
#include "platform/os/files.h"

namespace create {
namespace {

namespace files = collection::files;

struct Move {
    std::string_view from, to;
    bool source = false, target = false, linked = false;
};

SubsetMove culprit(SubsetMove::Outcome outcome, std::string_view file, std::string reason = {}) {
    return {outcome, std::string(file), std::move(reason)};
}

}  // namespace

SubsetMove moveSubsetToCollection(const std::function<os::Status()>& beforeMove) {
    using Outcome = SubsetMove::Outcome;
    // In the order of the culprits named; linked and erased in other orders.
    std::array<Move, 3> moves = {{{files::kSubsetDocumentTable, files::kDocumentTable},
                                  {files::kSubsetUpperCaseTable, files::kUpperCaseTable},
                                  {files::kSubsetDocumentMemo, files::kDocumentMemo}}};
    bool anyLinked = false, anySourceOnly = false, anyTargetOnly = false;
    for (Move& m : moves) {
        m.source = os::entryExists(std::string(m.from));
        m.target = os::entryExists(std::string(m.to));
        m.linked = m.source && m.target && os::sameEntry(std::string(m.from), std::string(m.to));
        // Two distinct files under both names: the target is in the way, whatever the other pairs
        // look like.
        if (m.source && m.target && !m.linked) return culprit(Outcome::TargetExists, m.to);
        anyLinked = anyLinked || m.linked;
        anySourceOnly = anySourceOnly || (m.source && !m.target);
        anyTargetOnly = anyTargetOnly || (!m.source && m.target);
    }
    // Half done by us: sources still to link, or names still to erase; never both.
    const bool resuming = anyLinked && !(anySourceOnly && anyTargetOnly);
    for (const Move& m : moves) {
        // When resuming, a pair whose source is already erased passes; a pair with neither name is
        // still a missing source.
        if (!m.source && (!resuming || !m.target)) return culprit(Outcome::SourceMissing, m.from);
        if (m.target && !resuming) return culprit(Outcome::TargetExists, m.to);
    }
    for (const Move& m : moves)
        if (m.source && os::fileInUse(std::string(m.from))) return culprit(Outcome::InUse, m.from);
    if (const os::Status s = beforeMove(); !s)
        return culprit(Outcome::Failed, moves[0].from, s.message());
    // Memo first and document table last, skipping pairs already linked.
    for (int i : {2, 1, 0}) {
        const Move& m = moves[std::size_t(i)];
        if (!m.source || m.target) continue;
        const os::Status s = os::linkEntry(std::string(m.from), std::string(m.to));
        if (!s) return culprit(Outcome::Failed, m.from, s.message());
    }
    // Erasing a linked pair's source leaves the file reachable under its target name.
    for (int i : {0, 1, 2}) {
        const Move& m = moves[std::size_t(i)];
        if (!m.source) continue;
        const os::Status s = os::unlinkEntry(std::string(m.from));
        if (!s) return culprit(Outcome::Failed, m.from, s.message());
    }
    return {};
}

}  // namespace create
