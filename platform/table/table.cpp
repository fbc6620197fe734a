#include "platform/table/table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/os/file_names.h"
#include "platform/os/range_reads.h"
#include "platform/table/create.h"
#include "platform/table/format.h"
#include "platform/table/hiding.h"
#include "platform/table/names.h"
#include "platform/table/table_impl.h"
#include "platform/table/value_codec.h"

namespace table {

namespace f = format;
using detail::Fd;

namespace {
Status writeHeaderCount(Table::Impl& t);
}  // namespace

// ---------------------------------------------------------------- Impl helpers

void Table::Impl::makeBlank() {
    blank.assign(layout.recordLength, ' ');
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        if (layout.fields[i].type == FieldType::Integer) {
            std::memset(&blank[layout.offsets[i]], 0, 4);
        }
    }
}

Status Table::Impl::writable(bool needRecord) const {
    if (options.access == Access::ReadOnly) {
        return Status::error(StatusCode::ReadOnly, path + ": opened read-only");
    }
    if (damaged) return Status::error(StatusCode::Corrupt, path + ": damaged, not written");
    if (needRecord && atEof()) return Status::error(StatusCode::NoRecord, path + ": no record");
    return Status::ok();
}

Result<bool> Table::Impl::deletedAt(std::uint32_t n) const {
    char mark;
    Status st = note(detail::readAt(dbf.get(), &mark, 1, recordOffset(n), path));
    if (!st) return st;
    return mark == f::kDeleted;
}

Result<int> Table::Impl::field(std::string_view name) const {
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        if (detail::sameName(layout.fields[i].name, name)) return static_cast<int>(i);
    }
    return Status::error(StatusCode::InvalidArgument, path + ": no field " + std::string(name));
}

Result<int> Table::Impl::field(std::string_view name, FieldType type) const {
    auto index = field(name);
    if (!index) return index;
    if (layout.fields[*index].type != type) {
        return Status::error(StatusCode::InvalidArgument,
                             path + ": field " + std::string(name) + " is of type " +
                                 static_cast<char>(layout.fields[*index].type));
    }
    return index;
}

Status Table::Impl::writeField(int index, const char* bytes) {
    Status st = detail::writeAt(dbf.get(), bytes, layout.fields[index].width,
                                recordOffset(recno) + layout.offsets[index], path);
    if (st) touched = true;
    return st;
}

// ---------------------------------------------------------------- opening

static std::string findMemo(const std::string& path) {
    return os::resolvePath(memoPathFor(path));
}

// Opens `file` with the table lock of `share`, and reads and checks its header.
static Status openLocked(const std::string& file, OpenOptions options, Fd& fd, std::string& image,
                         detail::Layout& layout) {
    bool rw = options.access == Access::ReadWrite;
    fd = Fd(::open(file.c_str(), (rw ? O_RDWR : O_RDONLY) | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return Status::error(StatusCode::NotFound, file + ": no such table");
        }
        return detail::osError(StatusCode::IoError, file, "cannot open");
    }
    int how = (options.share == Share::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (::flock(fd.get(), how) != 0) {
        if (errno == EWOULDBLOCK) {
            return Status::error(StatusCode::SharingViolation, file + ": in use by another open");
        }
        // Some read-only media take no locks; nobody can write there anyway.
        if (rw) return detail::osError(StatusCode::IoError, file, "cannot lock");
    }
    auto size = detail::fileSize(fd.get(), file);
    if (!size) return size.status();
    char first[f::kHeaderFixed];
    if (*size < sizeof first)
        return Status::error(StatusCode::Corrupt, file + ": header too short");
    Status st = detail::readAt(fd.get(), first, sizeof first, 0, file);
    if (!st) return st;
    std::uint32_t length = detail::claimedHeaderLength(first);
    if (length < sizeof first || length > *size) {
        return Status::error(StatusCode::Corrupt, file + ": header shorter than it says");
    }
    image.assign(length, '\0');
    st = detail::readAt(fd.get(), image.data(), length, 0, file);
    if (!st) return st;
    auto decoded = detail::decodeHeader(image, *size, file);
    if (!decoded) return decoded.status();
    layout = std::move(decoded.value());
    return Status::ok();
}

Result<std::unique_ptr<Table>> Table::open(const std::string& requested, OpenOptions options) {
    // Names are not case-sensitive: "BASE.DB1" opens an existing base.db1.
    const std::string path = os::resolvePath(requested);
    bool rw = options.access == Access::ReadWrite;
    std::string source = path;
    std::string memoSource;
    bool recovered = false;
    for (;;) {
        auto impl = std::make_unique<Impl>();
        Status st = openLocked(source, options, impl->dbf, impl->image, impl->layout);
        if (!st) return st;
        std::string memoPath = findMemo(path);
        if (!recovered) {
            recovered = true;
            std::string readInstead;
            auto together = detail::recoverTogether(path, memoPath, impl->layout.hasMemo, rw,
                                                    &readInstead, &memoSource);
            if (!together) return together.status();
            bool replaced = together->replaced;
            if (!together->journal) {
                auto single =
                    detail::recoverRewrite(path, memoPath, impl->layout.hasMemo, rw, &readInstead);
                if (!single) return single.status();
                replaced = *single;
            }
            if (replaced || !readInstead.empty()) {
                if (!readInstead.empty()) source = readInstead;
                continue;
            }
        }
        if (impl->layout.hasMemo) {
            const std::string& memoFile = memoSource.empty() ? memoPath : memoSource;
            Fd memoFd(::open(memoFile.c_str(), (rw ? O_RDWR : O_RDONLY) | O_CLOEXEC));
            if (!memoFd.valid()) {
                if (errno == ENOENT) {
                    return Status::error(StatusCode::NotFound, memoPath + ": memo file missing");
                }
                return detail::osError(StatusCode::IoError, memoPath, "cannot open");
            }
            st = impl->memo.attach(std::move(memoFd), memoPath);
            if (!st) return st;
        }
        static std::atomic<std::uint64_t> opens{0};
        impl->path = path;
        impl->options = options;
        impl->openId = ++opens;
        impl->count = detail::recordCountOf(impl->image);
        impl->makeBlank();
        std::unique_ptr<Table> table(new Table(std::move(impl)));
        st = table->goTop();
        if (!st) return st;
        return table;
    }
}

Table::Table(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Table::~Table() {
    if (impl_->countPending && !impl_->damaged) writeHeaderCount(*impl_);
    if (impl_->touched && !impl_->damaged && impl_->options.access == Access::ReadWrite) {
        detail::stampToday(impl_->image);
        detail::writeAt(impl_->dbf.get(), impl_->image.data(), 4, 0, impl_->path);
    }
}

std::size_t Table::fieldOffset(int field) const {
    return impl_->layout.offsets[std::size_t(field)];
}

const std::string& Table::blankRecord() const {
    return impl_->blank;
}

std::uint64_t Table::openId() const {
    return impl_->openId;
}

const std::string& Table::path() const {
    return impl_->path;
}
const OpenOptions& Table::options() const {
    return impl_->options;
}
const Structure& Table::structure() const {
    return impl_->layout.fields;
}
int Table::fieldIndex(std::string_view name) const {
    auto index = impl_->field(name);
    return index ? *index : -1;
}

// ---------------------------------------------------------------- position

std::uint32_t Table::recordCount() const {
    return impl_->count;
}
std::uint32_t Table::recNo() const {
    return impl_->atEof() ? impl_->count + 1 : impl_->recno;
}
bool Table::eof() const {
    return impl_->atEof();
}
bool Table::bof() const {
    return impl_->bof;
}

void Table::goTo(std::uint32_t n) {
    impl_->bof = false;
    impl_->recno = (n >= 1 && n <= impl_->count) ? n : impl_->count + 1;
}

// The first record at or after n (before or at n when backward) that a move
// may stand on; 0 when there is none.
static Result<std::uint32_t> visible(const Table::Impl& impl, std::uint32_t n, bool forward) {
    bool hide = deletedHidden();
    while (n >= 1 && n <= impl.count) {
        if (!hide) return n;
        auto deleted = impl.deletedAt(n);
        if (!deleted) return deleted.status();
        if (!*deleted) return n;
        n = forward ? n + 1 : n - 1;
    }
    return 0u;
}

Status Table::goTop() {
    auto n = visible(*impl_, 1, true);
    if (!n) return n.status();
    impl_->recno = *n ? *n : impl_->count + 1;
    impl_->bof = *n == 0;
    return Status::ok();
}

Status Table::goBottom() {
    auto n = visible(*impl_, impl_->count, false);
    if (!n) return n.status();
    impl_->recno = *n ? *n : impl_->count + 1;
    impl_->bof = *n == 0;
    return Status::ok();
}

Status Table::skip(long n) {
    Impl& t = *impl_;
    if (n == 0) return Status::ok();
    t.bof = false;
    for (; n > 0; --n) {
        if (t.atEof()) return Status::ok();
        auto next = visible(t, t.recno + 1, true);
        if (!next) return next.status();
        t.recno = *next ? *next : t.count + 1;
    }
    for (; n < 0; ++n) {
        std::uint32_t from = t.atEof() ? t.count + 1 : t.recno;
        auto prev = visible(t, from - 1, false);
        if (!prev) return prev.status();
        if (*prev == 0) {
            Status st = goTop();
            t.bof = true;
            return st;
        }
        t.recno = *prev;
    }
    return Status::ok();
}

// ---------------------------------------------------------------- deletion mark

Result<bool> Table::deleted() const {
    if (impl_->atEof()) return false;
    return impl_->deletedAt(impl_->recno);
}

Status Table::setDeleted(bool on) {
    Status st = impl_->writable(true);
    if (!st) return st;
    char mark = on ? f::kDeleted : f::kLive;
    st =
        detail::writeAt(impl_->dbf.get(), &mark, 1, impl_->recordOffset(impl_->recno), impl_->path);
    if (st) impl_->touched = true;
    return st;
}

// ---------------------------------------------------------------- reading fields

Status Table::readRaw(int index, std::string& out) const {
    return readFields(index, index, out);
}

// Where the consecutive fields first..last lie in a record: the offset of the
// first and the width of them all; InvalidArgument when they name no fields.
static Status fieldRun(const Table::Impl& t, int first, int last, std::size_t& from,
                       std::size_t& width) {
    if (first < 0 || last < first || std::size_t(last) >= t.layout.fields.size()) {
        return Status::error(StatusCode::InvalidArgument,
                             t.path + ": no field number " +
                                 std::to_string(first < 0 || last < first ? first : last));
    }
    from = t.layout.offsets[first];
    width = t.layout.offsets[last] + t.layout.fields[last].width - from;
    return Status::ok();
}

Status Table::readFields(int first, int last, std::string& out) const {
    const Impl& t = *impl_;
    std::size_t from = 0, width = 0;
    if (Status st = fieldRun(t, first, last, from, width); !st) return st;
    if (t.atEof()) {
        out.assign(t.blank, from, width);
        return Status::ok();
    }
    out.resize(width);
    return t.note(
        detail::readAt(t.dbf.get(), out.data(), width, t.recordOffset(t.recno) + from, t.path));
}

Status Table::readFieldsOf(std::span<const std::uint32_t> records, int first, int last,
                           std::string& out, std::size_t& read) const {
    const FieldRun run{first, last};
    return readFieldsOf(records, {&run, 1}, out, read);
}

Status Table::readFieldsOf(std::span<const std::uint32_t> records, std::span<const FieldRun> runs,
                           std::string& out, std::size_t& read) const {
    const Impl& t = *impl_;
    read = 0;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset and width of each run
    std::size_t width = 0;
    for (const FieldRun& r : runs) {
        std::size_t from = 0, w = 0;
        if (Status st = fieldRun(t, r.first, r.last, from, w); !st) return st;
        spans.push_back({from, w});
        width += w;
    }
    out.resize(records.size() * width);
    // The ranges of each record that lies in the file, and the place of their record.
    std::vector<os::RangeRead> ranges;
    std::vector<std::size_t> places;
    ranges.reserve(records.size() * spans.size());
    places.reserve(records.size() * spans.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::uint32_t n = records[k];
        char* to = out.data() + k * width;
        for (const auto& [from, w] : spans) {
            if (n >= 1 && n <= t.count) {
                ranges.push_back({t.recordOffset(n) + from, to, std::uint32_t(w)});
                places.push_back(k);
            } else {
                std::memcpy(to, t.blank.data() + from, w);
            }
            to += w;
        }
    }
    for (std::size_t done = 0; done < ranges.size(); ++done) {
        done += os::readRanges(t.dbf.get(), std::span(ranges).subspan(done));
        if (done == ranges.size()) break;
        // The range that failed, once more on its own, for what went wrong.
        const os::RangeRead& failed = ranges[done];
        if (Status st = t.note(
                detail::readAt(t.dbf.get(), failed.data, failed.size, failed.offset, t.path));
            !st) {
            read = places[done];
            return st;
        }
    }
    read = records.size();
    return Status::ok();
}

void Table::adviseScatteredReads() const {
    if (impl_->scattered) return;
    impl_->scattered = true;
    ::posix_fadvise(impl_->dbf.get(), 0, 0, POSIX_FADV_RANDOM);
}

Status Table::readRecord(std::string& out) const {
    const Impl& t = *impl_;
    if (t.atEof()) {
        out.assign(t.blank);
        return Status::ok();
    }
    out.resize(t.layout.recordLength);
    return t.note(
        detail::readAt(t.dbf.get(), out.data(), out.size(), t.recordOffset(t.recno), t.path));
}

Result<std::string> Table::getString(std::string_view name) const {
    auto index = impl_->field(name);
    if (!index) return index.status();
    std::string out;
    Status st = readRaw(*index, out);
    if (!st) return st;
    return out;
}

Result<std::string> Table::getTrimmed(std::string_view name) const {
    auto value = getString(name);
    if (value) {
        std::string& s = value.value();
        std::size_t end = s.find_last_not_of(' ');
        s.erase(end == std::string::npos ? 0 : end + 1);
    }
    return value;
}

// Reads a field of the given type into the table's scratch buffer.
static Result<int> readTyped(const Table& table, const Table::Impl& impl, std::string_view name,
                             FieldType type, std::string& out) {
    auto index = impl.field(name, type);
    if (!index) return index;
    Status st = table.readRaw(*index, out);
    if (!st) return st;
    return index;
}

Result<double> Table::getNumber(std::string_view name) const {
    std::string bytes;
    auto index = readTyped(*this, *impl_, name, FieldType::Numeric, bytes);
    if (!index) return index.status();
    return detail::decodeNumber(bytes);
}

Result<bool> Table::getLogical(std::string_view name) const {
    std::string bytes;
    auto index = readTyped(*this, *impl_, name, FieldType::Logical, bytes);
    if (!index) return index.status();
    return detail::decodeLogical(bytes[0]);
}

Result<Date> Table::getDate(std::string_view name) const {
    std::string bytes;
    auto index = readTyped(*this, *impl_, name, FieldType::Date, bytes);
    if (!index) return index.status();
    return detail::decodeDate(bytes);
}

Result<std::int32_t> Table::getInteger(std::string_view name) const {
    std::string bytes;
    auto index = readTyped(*this, *impl_, name, FieldType::Integer, bytes);
    if (!index) return index.status();
    return static_cast<std::int32_t>(detail::getLe32(bytes.data()));
}

Status Table::readMemo(int index, std::string& out) const {
    const Impl& t = *impl_;
    out.clear();
    if (index < 0 || std::size_t(index) >= t.layout.fields.size() ||
        t.layout.fields[index].type != FieldType::Memo) {
        return Status::error(StatusCode::InvalidArgument, t.path + ": not a memo field");
    }
    char pointer[f::kMemoPointerWidth];
    if (t.atEof()) return Status::ok();
    Status st = t.note(detail::readAt(t.dbf.get(), pointer, sizeof pointer,
                                      t.recordOffset(t.recno) + t.layout.offsets[index], t.path));
    if (!st) return st;
    auto block = detail::memoBlockOf(std::string_view(pointer, sizeof pointer), t.path);
    if (!block) return t.note(block.status());
    return t.note(const_cast<detail::MemoFile&>(t.memo).read(*block, out));
}

Result<std::string> Table::getMemo(std::string_view name) const {
    auto index = impl_->field(name, FieldType::Memo);
    if (!index) return index.status();
    std::string out;
    Status st = readMemo(*index, out);
    if (!st) return st;
    return out;
}

// ---------------------------------------------------------------- writing fields

Status Table::writeString(int index, std::string_view value) {
    Impl& t = *impl_;
    Status st = t.writable(true);
    if (!st) return st;
    if (index < 0 || std::size_t(index) >= t.layout.fields.size() ||
        t.layout.fields[index].type != FieldType::Character) {
        return Status::error(StatusCode::InvalidArgument, t.path + ": not a character field");
    }
    int width = t.layout.fields[index].width;
    t.scratch.resize(std::size_t(width));
    detail::encodeText(value, width, t.scratch.data());
    return t.writeField(index, t.scratch.data());
}

Status Table::setString(std::string_view name, std::string_view value) {
    auto index = impl_->field(name, FieldType::Character);
    if (!index) return index.status();
    return writeString(*index, value);
}

// Looks up a field of `type` for a write of the current record.
static Result<int> writableField(Table::Impl& t, std::string_view name, FieldType type) {
    Status st = t.writable(true);
    if (!st) return st;
    auto index = t.field(name, type);
    if (index) t.scratch.resize(std::size_t(t.layout.fields[*index].width));
    return index;
}

Status Table::setNumber(std::string_view name, double value) {
    auto index = writableField(*impl_, name, FieldType::Numeric);
    if (!index) return index.status();
    const FieldDef& field = impl_->layout.fields[*index];
    if (!detail::encodeNumber(value, field.width, field.decimals, impl_->scratch.data())) {
        return Status::error(
            StatusCode::InvalidArgument,
            impl_->path + ": " + std::to_string(value) + " does not fit field " + field.name);
    }
    return impl_->writeField(*index, impl_->scratch.data());
}

Status Table::setLogical(std::string_view name, bool value) {
    auto index = writableField(*impl_, name, FieldType::Logical);
    if (!index) return index.status();
    char byte = value ? 'T' : 'F';
    return impl_->writeField(*index, &byte);
}

Status Table::setDate(std::string_view name, Date value) {
    auto index = writableField(*impl_, name, FieldType::Date);
    if (!index) return index.status();
    if (!detail::encodeDate(value, impl_->scratch.data())) {
        return Status::error(StatusCode::InvalidArgument, impl_->path + ": no such date");
    }
    return impl_->writeField(*index, impl_->scratch.data());
}

Status Table::setInteger(std::string_view name, std::int32_t value) {
    auto index = writableField(*impl_, name, FieldType::Integer);
    if (!index) return index.status();
    detail::putLe32(impl_->scratch.data(), static_cast<std::uint32_t>(value));
    return impl_->writeField(*index, impl_->scratch.data());
}

Status Table::writeMemo(int index, std::string_view value) {
    Impl& t = *impl_;
    Status st = t.writable(true);
    if (!st) return st;
    if (index < 0 || std::size_t(index) >= t.layout.fields.size() ||
        t.layout.fields[index].type != FieldType::Memo) {
        return Status::error(StatusCode::InvalidArgument, t.path + ": not a memo field");
    }
    std::uint32_t block = 0;
    if (!value.empty()) {
        auto appended = t.memo.append(value);
        if (!appended) return appended.status();
        block = *appended;
    }
    char pointer[f::kMemoPointerWidth];
    detail::encodeMemoPointer(block, pointer);
    return t.writeField(index, pointer);
}

Status Table::setMemo(std::string_view name, std::string_view value) {
    auto index = impl_->field(name, FieldType::Memo);
    if (!index) return index.status();
    return writeMemo(*index, value);
}

// ---------------------------------------------------------------- records

namespace {

// Writes the header's count (and the auto-increment counters when the table has
// any) as the image holds them.
Status writeHeaderCount(Table::Impl& t) {
    bool hasAuto = false;
    for (const FieldDef& field : t.layout.fields) hasAuto = hasAuto || field.autoIncrement;
    Status st = detail::writeAt(t.dbf.get(), t.image.data(),
                                hasAuto ? t.image.size() : std::size_t(f::kHeaderFixed), 0, t.path);
    if (st) t.countPending = false;
    return st;
}

// The record's bytes (a blank record when `record` is null) written in one
// write after the last record, then the count unless it is deferred.
Status appendBytes(Table::Impl& t, const std::string_view* record, CountWrite when) {
    Status st = t.writable(false);
    if (!st) return st;
    if (record && record->size() != t.layout.recordLength) {
        return Status::error(StatusCode::InvalidArgument,
                             t.path + ": a record of " + std::to_string(record->size()) +
                                 " bytes, not " + std::to_string(t.layout.recordLength));
    }
    if (t.options.share == Share::Shared) {
        // A count of our own not yet written would be lost by reading theirs.
        if (when == CountWrite::Later || t.countPending) {
            return Status::error(StatusCode::InvalidArgument,
                                 t.path + ": a deferred count needs an exclusive open");
        }
        // Another process may have appended: take its count and counters.
        st = detail::readAt(t.dbf.get(), t.image.data(), t.image.size(), 0, t.path);
        if (!st) return t.note(st);
        t.count = detail::recordCountOf(t.image);
    }
    if (record) {
        t.scratch.assign(*record);
    } else {
        t.scratch.assign(t.blank);
    }
    for (std::size_t i = 0; i < t.layout.fields.size(); ++i) {
        if (!t.layout.fields[i].autoIncrement) continue;
        std::uint32_t next = detail::autoNextOf(t.image, int(i));
        std::uint8_t step = detail::autoStepOf(t.image, int(i));
        detail::putLe32(&t.scratch[t.layout.offsets[i]], next);
        detail::setAutoNext(t.image, int(i), next + (step ? step : 1));
    }
    t.scratch.push_back(static_cast<char>(f::kFileEnd));
    // The record first, then the count that takes it in.
    st = detail::writeAt(t.dbf.get(), t.scratch.data(), t.scratch.size(),
                         t.recordOffset(t.count + 1), t.path);
    if (!st) return st;
    detail::setRecordCount(t.image, t.count + 1);
    detail::stampToday(t.image);
    ++t.count;
    t.recno = t.count;
    t.bof = false;
    t.touched = true;
    t.countPending = true;
    if (when == CountWrite::Now) return writeHeaderCount(t);
    return Status::ok();
}

}  // namespace

Status Table::append() {
    return appendBytes(*impl_, nullptr, CountWrite::Now);
}

Status Table::appendRecord(std::string_view record, CountWrite when) {
    return appendBytes(*impl_, &record, when);
}

Status Table::writeCount() {
    Impl& t = *impl_;
    if (!t.countPending) return Status::ok();
    return writeHeaderCount(t);
}

bool Table::countPending() const {
    return impl_->countPending;
}

Status Table::truncate(std::uint32_t count) {
    Impl& t = *impl_;
    Status st = t.writable(false);
    if (!st) return st;
    if (t.options.share != Share::Exclusive || count > t.count) {
        return Status::error(StatusCode::InvalidArgument,
                             t.path + ": cannot drop records after " + std::to_string(count));
    }
    detail::setRecordCount(t.image, count);
    detail::stampToday(t.image);
    t.count = count;
    t.touched = true;
    // A count that no longer takes the dropped records in comes first.
    st = writeHeaderCount(t);
    if (!st) return st;
    const char end = static_cast<char>(f::kFileEnd);
    const std::uint64_t endAt = t.recordOffset(count + 1);
    st = detail::writeAt(t.dbf.get(), &end, 1, endAt, t.path);
    if (!st) return st;
    if (::ftruncate(t.dbf.get(), static_cast<off_t>(endAt + 1)) != 0)
        return detail::osError(StatusCode::IoError, t.path, "cannot cut");
    return goTop();
}

Status Table::pack() {
    return detail::rewrite(*impl_, true);
}

Status Table::zap() {
    return detail::rewrite(*impl_, false);
}

Status Table::commit() {
    Impl& t = *impl_;
    if (t.options.access == Access::ReadOnly) return Status::ok();
    if (t.countPending && !t.damaged) {
        if (Status st = writeHeaderCount(t); !st) return st;
    }
    if (t.touched && !t.damaged) {
        detail::stampToday(t.image);
        Status st = detail::writeAt(t.dbf.get(), t.image.data(), 4, 0, t.path);
        if (!st) return st;
    }
    Status st = detail::syncFile(t.dbf.get(), t.path);
    if (st && t.memo.attached()) st = detail::syncFile(t.memo.fd(), t.memo.path());
    return st;
}

// ---------------------------------------------------------------- locate

// Tests the condition from the current record on (after `first`, the move
// that leads there), stopping on the first record that meets it.
static Status scan(Table& table, Table::Impl& impl, Status first) {
    Status st = std::move(first);
    while (st && !table.eof()) {
        if (impl.condition(table)) {
            impl.found = true;
            return Status::ok();
        }
        st = table.skip(1);
    }
    return st;
}

Status Table::locate(Condition condition) {
    impl_->condition = std::move(condition);
    impl_->found = false;
    if (!impl_->condition) return Status::error(StatusCode::InvalidArgument, "no condition");
    return scan(*this, *impl_, goTop());
}

Status Table::continueLocate() {
    impl_->found = false;
    if (!impl_->condition) {
        return Status::error(StatusCode::InvalidArgument, "continue without locate");
    }
    return scan(*this, *impl_, skip(1));
}

bool Table::found() const {
    return impl_->found;
}

// ---------------------------------------------------------------- whole-file lock

Status Table::lock() {
    Impl& t = *impl_;
    if (t.options.share == Share::Shared) {
        struct flock fl {};
        fl.l_type = t.options.access == Access::ReadWrite ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(t.dbf.get(), F_OFD_SETLK, &fl) != 0) {
            if (errno == EAGAIN || errno == EACCES) {
                return Status::error(StatusCode::LockFailed,
                                     t.path + ": locked by another process");
            }
            return detail::osError(StatusCode::IoError, t.path, "cannot lock");
        }
        t.locked = true;
        // Others may have written while we did not hold the file.
        char count[4];
        Status st = detail::readAt(t.dbf.get(), count, 4, f::kOffCount, t.path);
        auto size = detail::fileSize(t.dbf.get(), t.path);
        if (!st || !size) return t.note(st ? size.status() : st);
        std::uint32_t n = detail::getLe32(count);
        if (t.layout.headerLength + std::uint64_t(n) * t.layout.recordLength > *size) {
            return t.note(Status::error(StatusCode::Corrupt,
                                        t.path + ": record count runs past the end of the file"));
        }
        t.count = n;
        detail::setRecordCount(t.image, n);
        if (t.memo.attached()) return t.note(t.memo.refresh());
        return Status::ok();
    }
    t.locked = true;
    return Status::ok();
}

Status Table::unlock() {
    Impl& t = *impl_;
    if (t.options.share == Share::Shared && t.locked) {
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(t.dbf.get(), F_OFD_SETLK, &fl) != 0) {
            return detail::osError(StatusCode::IoError, t.path, "cannot unlock");
        }
    }
    t.locked = false;
    return Status::ok();
}

bool Table::locked() const {
    return impl_->locked;
}

}  // namespace table
