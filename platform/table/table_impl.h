// Inner state of an open table, shared by the files that implement Table.
#pragma once

#include <cstdint>
#include <string>

#include "platform/table/file_io.h"
#include "platform/table/header_codec.h"
#include "platform/table/memo_file.h"
#include "platform/table/rewrite_hook.h"
#include "platform/table/table.h"

namespace table {

struct Table::Impl {
    std::string path;
    OpenOptions options;
    detail::Fd dbf;
    detail::MemoFile memo;
    std::string image;  // the header's bytes as on disk
    detail::Layout layout;
    std::string blank;  // a new record's bytes
    std::uint64_t openId = 0;
    std::uint32_t count = 0;
    std::uint32_t recno = 1;
    bool bof = false;
    bool found = false;
    bool locked = false;
    bool touched = false;            // written since open: the update date is due
    bool countPending = false;       // the header's count lags the appended records
    mutable bool damaged = false;    // a read found the file inconsistent: no more writes
    mutable bool scattered = false;  // the system was told that reads jump about
    Condition condition;
    std::string scratch;

    std::uint64_t recordOffset(std::uint32_t n) const {
        return layout.headerLength + std::uint64_t(n - 1) * layout.recordLength;
    }
    bool atEof() const { return recno < 1 || recno > count; }
    void makeBlank();
    // Ok when a write of the current record (or an append) may go ahead.
    Status writable(bool needRecord) const;
    Result<bool> deletedAt(std::uint32_t n) const;
    // Index of the named field; InvalidArgument when missing or of another type.
    Result<int> field(std::string_view name) const;
    Result<int> field(std::string_view name, FieldType type) const;
    Status writeField(int field, const char* bytes);
    Status note(Status st) const {
        if (st.code() == StatusCode::Corrupt) damaged = true;
        return st;
    }
};

namespace detail {
std::string newPathFor(const std::string& path);
// Rewrites the table keeping its live records (keepLive) or none; see format.md.
Status rewrite(Table::Impl& impl, bool keepLive);

// The two halves of a rewrite: the new files written and synced beside the
// old ones, then renamed into place (memo first) and taken over by the open.
struct PendingRewrite {
    std::string tableNew, memoNew;  // memoNew empty for a table without memo
    Fd out;
    MemoFile newMemo;
    std::string image;
    std::uint32_t kept = 0;
};
Result<PendingRewrite> prepareRewrite(Table::Impl& impl, bool keepLive);
void discardRewrite(const PendingRewrite& pending);
// A failed memo rename removes the new files only when `undoOnFailure`.
Status installRewrite(Table::Impl& impl, PendingRewrite& pending, bool undoOnFailure);
void reach(testing::RewriteStage stage);

// Finishes a pack of several tables (Table::packTogether) that a dead process
// left under its journal. `journal` is true when one names this table: then
// `replaced` says the files were renamed (the caller reopens), and a
// read-only open is given the new files to read instead.
struct TogetherRecovery {
    bool journal = false;
    bool replaced = false;
};
Result<TogetherRecovery> recoverTogether(const std::string& path, const std::string& memoPath,
                                         bool hasMemo, bool canWrite, std::string* readInstead,
                                         std::string* memoInstead);
// Finishes or undoes a rewrite that a dead process left. `hasMemo` is whether
// the table now in place has a memo field. Returns true when the table file
// was replaced (the caller must reopen it).
Result<bool> recoverRewrite(const std::string& path, const std::string& memoPath, bool hasMemo,
                            bool canWrite, std::string* readInstead);
}  // namespace detail

}  // namespace table
