// Pack and zap: the table (and memo) are written anew beside the old files and
// renamed into place, memo first; an open finishes or undoes a rewrite that a
// dead process left behind (format.md, "Crash safety").
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/table/format.h"
#include "platform/table/rewrite_hook.h"
#include "platform/table/table_impl.h"

namespace table {

namespace testing {
namespace {
RewriteHook gHook = nullptr;
}
void setRewriteHook(RewriteHook hook) {
    gHook = hook;
}
}  // namespace testing

namespace detail {

namespace f = format;

void reach(testing::RewriteStage stage) {
    if (testing::gHook) testing::gHook(stage);
}

std::string newPathFor(const std::string& path) {
    return path + ".new";
}

// A new file beside `path` with the same permissions, exclusively locked.
static Result<Fd> createBeside(const std::string& file, mode_t mode) {
    Fd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
    if (!fd.valid()) return osError(StatusCode::IoError, file, "cannot create");
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        return osError(StatusCode::SharingViolation, file, "cannot lock");
    }
    return fd;
}

static void removeLeftovers(const std::string& tableNew, const std::string& memoNew) {
    // The table's leftover goes first: a memo leftover alone means "undo".
    ::unlink(tableNew.c_str());
    if (!memoNew.empty()) ::unlink(memoNew.c_str());
}

// Copies the records to keep (and their memos) into the new files.
static Result<std::uint32_t> copyRecords(Table::Impl& impl, int outFd, const std::string& outPath,
                                         MemoFile* newMemo) {
    const std::uint32_t length = impl.layout.recordLength;
    const std::uint32_t perChunk = std::max<std::uint32_t>(1, (1u << 20) / length);
    std::vector<char> in(std::size_t(perChunk) * length);
    std::vector<char> out;
    out.reserve(in.size());
    std::uint64_t writeAt_ = impl.layout.headerLength;
    std::uint32_t kept = 0;
    std::string memoValue;
    for (std::uint32_t first = 1; first <= impl.count; first += perChunk) {
        std::uint32_t n = std::min(perChunk, impl.count - first + 1);
        Status st = readAt(impl.dbf.get(), in.data(), std::size_t(n) * length,
                           impl.recordOffset(first), impl.path);
        if (!st) return impl.note(st);
        out.clear();
        for (std::uint32_t i = 0; i < n; ++i) {
            char* record = in.data() + std::size_t(i) * length;
            if (record[0] == f::kDeleted) continue;
            for (std::size_t k = 0; newMemo && k < impl.layout.fields.size(); ++k) {
                if (impl.layout.fields[k].type != FieldType::Memo) continue;
                char* pointer = record + impl.layout.offsets[k];
                auto block =
                    memoBlockOf(std::string_view(pointer, f::kMemoPointerWidth), impl.path);
                if (!block) return impl.note(block.status());
                if (*block == 0) continue;
                st = impl.memo.read(*block, memoValue);
                if (!st) return impl.note(st);
                auto moved = newMemo->append(memoValue);
                if (!moved) return moved.status();
                encodeMemoPointer(*moved, pointer);
            }
            out.insert(out.end(), record, record + length);
            ++kept;
        }
        st = writeAt(outFd, out.data(), out.size(), writeAt_, outPath);
        if (!st) return st;
        writeAt_ += out.size();
    }
    char end = static_cast<char>(f::kFileEnd);
    Status st = writeAt(outFd, &end, 1, writeAt_, outPath);
    if (!st) return st;
    return kept;
}

Result<PendingRewrite> prepareRewrite(Table::Impl& impl, bool keepLive) {
    if (impl.options.share != Share::Exclusive) {
        return Status::error(StatusCode::SharingViolation, impl.path + ": needs an exclusive open");
    }
    Status st = impl.writable(false);
    if (!st) return st;
    struct stat info {};
    mode_t mode = ::fstat(impl.dbf.get(), &info) == 0 ? (info.st_mode & 07777) : 0644;

    PendingRewrite p;
    const bool hasMemo = impl.memo.attached();
    p.tableNew = newPathFor(impl.path);
    p.memoNew = hasMemo ? newPathFor(impl.memo.path()) : std::string();
    if (hasMemo) {
        // The memo's leftover is made first so that it is there whenever the
        // table's is, until the memo is renamed.
        auto fd = createBeside(p.memoNew, mode);
        if (!fd) return fd.status();
        st = MemoFile::writeEmptyHeader(fd->get(), p.memoNew);
        if (st) st = p.newMemo.attach(std::move(fd.value()), p.memoNew);
        if (!st) {
            discardRewrite(p);
            return st;
        }
    }
    auto out = createBeside(p.tableNew, mode);
    if (!out) {
        discardRewrite(p);
        return out.status();
    }
    p.out = std::move(out.value());
    p.image = impl.image;
    setRecordCount(p.image, 0);
    stampToday(p.image);
    st = writeAt(p.out.get(), p.image.data(), p.image.size(), 0, p.tableNew);
    if (st && keepLive) {
        auto copied = copyRecords(impl, p.out.get(), p.tableNew, hasMemo ? &p.newMemo : nullptr);
        if (copied)
            p.kept = *copied;
        else
            st = copied.status();
    } else if (st) {
        char end = static_cast<char>(f::kFileEnd);
        st = writeAt(p.out.get(), &end, 1, p.image.size(), p.tableNew);
    }
    if (st) {
        setRecordCount(p.image, p.kept);
        st = writeAt(p.out.get(), p.image.data(), p.image.size(), 0, p.tableNew);
    }
    if (st) st = syncFile(p.out.get(), p.tableNew);
    if (st && hasMemo) st = syncFile(p.newMemo.fd(), p.memoNew);
    if (!st) {
        discardRewrite(p);
        return st;
    }
    return p;
}

void discardRewrite(const PendingRewrite& pending) {
    removeLeftovers(pending.tableNew, pending.memoNew);
}

Status installRewrite(Table::Impl& impl, PendingRewrite& p, bool undoOnFailure) {
    const bool hasMemo = !p.memoNew.empty();
    if (hasMemo) {
        if (::rename(p.memoNew.c_str(), impl.memo.path().c_str()) != 0) {
            Status failed = osError(StatusCode::IoError, p.memoNew, "cannot rename");
            if (undoOnFailure) discardRewrite(p);
            return failed;
        }
        reach(testing::RewriteStage::MemoRenamed);
    }
    if (::rename(p.tableNew.c_str(), impl.path.c_str()) != 0) {
        // The memo is already new: the next open finishes the rename.
        impl.damaged = true;
        return osError(StatusCode::IoError, p.tableNew, "cannot rename");
    }
    syncFolderOf(impl.path);
    std::string memoPath = impl.memo.path();
    impl.dbf = std::move(p.out);
    if (hasMemo) {
        impl.memo = std::move(p.newMemo);
        // The new memo now lives under the old name.
        impl.memo.setPath(memoPath);
    }
    impl.image = std::move(p.image);
    impl.count = p.kept;
    impl.countPending = false;  // the new file's header holds it
    impl.touched = false;
    impl.recno = 1;
    impl.bof = false;
    impl.found = false;
    return Status::ok();
}

Status rewrite(Table::Impl& impl, bool keepLive) {
    auto pending = prepareRewrite(impl, keepLive);
    if (!pending) return pending.status();
    reach(testing::RewriteStage::Written);
    return installRewrite(impl, *pending, true);
}

// True when `file` holds a complete table (its header and all its records).
static bool completeTable(const std::string& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return false;
    auto size = fileSize(fd.get(), file);
    char first[f::kHeaderFixed];
    if (!size || *size < sizeof first || !readAt(fd.get(), first, sizeof first, 0, file)) {
        return false;
    }
    std::uint32_t length = claimedHeaderLength(first);
    if (length < sizeof first || length > *size) return false;
    std::string image(length, '\0');
    if (!readAt(fd.get(), image.data(), length, 0, file)) return false;
    return decodeHeader(image, *size, file).isOk();
}

Result<bool> recoverRewrite(const std::string& path, const std::string& memoPath, bool hasMemo,
                            bool canWrite, std::string* readInstead) {
    const std::string tableNew = newPathFor(path);
    // A table without memo field leaves the memo name alone: it may be the
    // memo of another table of the same stem (base.db2 beside base.db1).
    const std::string memoNew = hasMemo ? newPathFor(memoPath) : std::string();
    bool tableLeft = fileExists(tableNew);
    bool memoLeft = hasMemo && fileExists(memoNew);
    if (!tableLeft && !memoLeft) return false;
    // Our lock on the table in place proves that the writer is gone: a
    // rewrite holds the table exclusively until its last rename.
    bool forward = tableLeft && !memoLeft && hasMemo && completeTable(tableNew);
    if (!canWrite) {
        if (forward) *readInstead = tableNew;
        return false;
    }
    if (forward) {
        if (::rename(tableNew.c_str(), path.c_str()) != 0 && errno != ENOENT) {
            return osError(StatusCode::IoError, tableNew, "cannot finish an interrupted pack");
        }
        syncFolderOf(path);
        return true;
    }
    removeLeftovers(tableNew, memoNew);
    return false;
}

}  // namespace detail
}  // namespace table
