// One open table: a dBASE III table file with its FoxPro memo file.
//
// Position follows the xBase rules: records are numbered from 1; past the last
// record the table is at end of file (recNo() == recordCount() + 1), where
// fields read as blanks and writes fail with NoRecord. Moving to the top or
// skipping passes over records marked deleted while deleted-record hiding is on
// (hiding.h); goTo() reaches any record by its number.
//
// Every read and write goes straight to the file: reading a field reads only
// that field's bytes, writing a field writes only them. In a shared open the
// record count is the one read at open, lock() or append(). A Table is used
// from one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/table/field.h"
#include "platform/table/status.h"

namespace table {

enum class Share { Exclusive, Shared };
// When an append writes the header's record count: at once, or at writeCount().
enum class CountWrite { Now, Later };
enum class Access { ReadWrite, ReadOnly };

struct OpenOptions {
    Share share = Share::Exclusive;
    Access access = Access::ReadWrite;
};

// A date field's value; all zero for a blank date.
struct Date {
    int year = 0, month = 0, day = 0;
    bool blank() const { return year == 0 && month == 0 && day == 0; }
    bool operator==(const Date&) const = default;
};

class Table {
  public:
    // Opens `path` (and its memo file when the structure has a memo field).
    // Exclusive and shared opens exclude each other across processes (flock,
    // non-blocking): a conflict fails at once with SharingViolation. A
    // read-only open works on read-only files and media. Fails with NotFound,
    // Corrupt (header or memo header inconsistent with the file) or IoError.
    // A pack or zap that a dead process left half done is finished or undone
    // here first. The new table stands at its top (goTop(): while hiding is
    // on, a deleted first record is passed over).
    static Result<std::unique_ptr<Table>> open(const std::string& path, OpenOptions options = {});
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& path() const;
    const OpenOptions& options() const;
    // A number that no other open of a table in this process has had: what a
    // reader keeping values of this open compares.
    std::uint64_t openId() const;
    bool readOnly() const { return options().access == Access::ReadOnly; }

    // --- structure
    const Structure& structure() const;
    // Index of the field named `name` (any case), or -1.
    int fieldIndex(std::string_view name) const;
    // Where a field's bytes begin in a record (the mark byte is byte 0), and
    // a new record's bytes as append() writes them, for appendRecord().
    std::size_t fieldOffset(int field) const;
    const std::string& blankRecord() const;

    // --- position
    std::uint32_t recordCount() const;
    std::uint32_t recNo() const;
    bool eof() const;
    bool bof() const;
    // Moves to record n; n outside 1..recordCount() moves to end of file.
    void goTo(std::uint32_t n);
    // First / last record (live records only while hiding is on); end of file
    // when there is none. Fails only on a read error.
    Status goTop();
    Status goBottom();
    // Moves n records forward (backward when negative). Past the last record:
    // end of file; before the first: stays on the first with bof() true.
    Status skip(long n = 1);

    // --- deletion mark of the current record (false at end of file)
    Result<bool> deleted() const;
    Status setDeleted(bool on);

    // --- fields, by index (fast) or by name (any case). At end of file every
    // read gives the blank value. Reads of a wrong field type fail with
    // InvalidArgument.

    // Raw bytes of the field as stored (character fields padded with blanks;
    // any type). `out` is reused: no allocation once it is large enough.
    Status readRaw(int field, std::string& out) const;
    // Raw bytes of the consecutive fields first..last as they lie in the
    // record, in one read; as readRaw otherwise.
    Status readFields(int first, int last, std::string& out) const;
    // The raw bytes of the consecutive fields first..last of each of
    // `records`, one record's after the other in `out`, read in as few system
    // calls as the system allows (platform/os/range_reads.h); the position
    // stays. A number outside 1..recordCount() reads as blanks. Fails as
    // readFields for the first record that cannot be read; `read` tells how
    // many records before it were read (all of them on success).
    Status readFieldsOf(std::span<const std::uint32_t> records, int first, int last,
                        std::string& out, std::size_t& read) const;
    // The same for several runs of consecutive fields at once: a record's
    // bytes are those of each run in turn.
    struct FieldRun {
        int first;
        int last;
    };
    Status readFieldsOf(std::span<const std::uint32_t> records, std::span<const FieldRun> runs,
                        std::string& out, std::size_t& read) const;
    // Tells the system that the reads of this open jump about the file, so
    // that it reads what is asked and not the bytes after it as well: with
    // records many pages long, reading ahead wastes more than it saves, and
    // reads that wait for the disk wait for each other's read-ahead. Holds
    // for every read of this open from then on.
    void adviseScatteredReads() const;
    // The current record's bytes as stored, mark byte first, in one read (a
    // record of blanks at end of file). `out` is reused as in readRaw.
    Status readRecord(std::string& out) const;
    Result<std::string> getString(std::string_view name) const;   // raw, padded
    Result<std::string> getTrimmed(std::string_view name) const;  // trailing blanks cut
    Result<double> getNumber(std::string_view name) const;        // numeric; blanks read 0
    Result<bool> getLogical(std::string_view name) const;         // "T", "t", "Y", "y" read true
    Result<Date> getDate(std::string_view name) const;
    Result<std::int32_t> getInteger(std::string_view name) const;
    // The memo's bytes; empty for an empty memo. Corrupt when the block number
    // or length points past the memo file's end.
    Result<std::string> getMemo(std::string_view name) const;
    Status readMemo(int field, std::string& out) const;

    // Writes fail with ReadOnly on a read-only open, NoRecord at end of file.
    // Character: padded with blanks, cut at the width.
    Status setString(std::string_view name, std::string_view value);
    Status writeString(int field, std::string_view value);
    // Numeric: right-aligned with the field's decimals; InvalidArgument (field
    // unchanged) when the number does not fit the width.
    Status setNumber(std::string_view name, double value);
    Status setLogical(std::string_view name, bool value);
    Status setDate(std::string_view name, Date value);
    Status setInteger(std::string_view name, std::int32_t value);
    // Memo: stores the bytes in the memo file (empty clears the memo).
    Status setMemo(std::string_view name, std::string_view value);
    Status writeMemo(int field, std::string_view value);

    // --- records
    // Appends a record of blanks (numbers 0, logicals false, empty memos, the
    // next number in auto-increment fields) and makes it current. The record
    // reaches the file before the header's count, so a crash leaves a table
    // that opens.
    Status append();
    // Appends the record given whole: `record` is the record's bytes, mark byte
    // first, exactly the record length (InvalidArgument otherwise); memo fields
    // hold their stored block references and auto-increment fields get the
    // next number as append() gives it. One write of the record, then the
    // count. With CountWrite::Later (exclusive opens only) the header's count
    // waits for writeCount(), commit(), a pack or zap, or the close, so that
    // two tables can take a record each before either count shows it; a
    // process that dies first leaves a table that opens without the record.
    // The record is current afterwards and counts in recordCount() at once.
    Status appendRecord(std::string_view record, CountWrite when = CountWrite::Now);
    // Writes a count that appends left pending; Ok when none is.
    Status writeCount();
    bool countPending() const;
    // Drops every record after the first `count`: the header's count first,
    // then the end-of-file mark, then the file is cut after it. Their memos
    // stay until a pack. Exclusive read-write opens only; InvalidArgument when
    // `count` exceeds recordCount(). Leaves the table at the top.
    Status truncate(std::uint32_t count);
    // Removes every record marked deleted (and their memos). The new table and
    // memo are written beside the old ones and renamed into place. Exclusive
    // read-write opens only. Leaves the table at the top.
    Status pack();
    // Removes every record, as safely as pack(). Exclusive read-write only.
    Status zap();
    // Packs tables that belong together record by record (base.db1 with
    // base.db2) so that all end packed or none, also when the process dies
    // midway: every new file is written and synced before the first rename,
    // under a journal "<stem>.pack" beside them; an open of any of them that
    // finds the journal complete finishes the renames (a read-only open reads
    // the new files instead), one that finds it incomplete undoes the pack.
    // The tables: exclusive read-write opens of distinct files in one folder
    // with one name stem (InvalidArgument otherwise, nothing changed). Each is
    // left at its top.
    static Status packTogether(std::span<Table* const> tables);
    // Flushes the table and memo to disk (fsync).
    Status commit();

    // --- locate: first record from the top for which `condition` holds, and
    // the next one after the current record. Honours hiding. Found: the table
    // stands on it and found() is true; not found: end of file, found() false.
    using Condition = std::function<bool(const Table&)>;
    Status locate(Condition condition);
    Status continueLocate();
    bool found() const;

    // --- whole-file lock of a shared open (fcntl, non-blocking; a read-only
    // open takes a read lock, which keeps writers out). Exclusive
    // opens hold the file already: lock() succeeds at once. LockFailed when
    // another process holds the lock. Taking the lock re-reads the record count.
    Status lock();
    Status unlock();
    bool locked() const;

    struct Impl;

  private:
    explicit Table(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace table
