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

static void reach(testing::RewriteStage stage) {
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

Status rewrite(Table::Impl& impl, bool keepLive) {
    if (impl.options.share != Share::Exclusive) {
        return Status::error(StatusCode::SharingViolation, impl.path + ": needs an exclusive open");
    }
    Status st = impl.writable(false);
    if (!st) return st;
    struct stat info {};
    mode_t mode = ::fstat(impl.dbf.get(), &info) == 0 ? (info.st_mode & 07777) : 0644;

    const bool hasMemo = impl.memo.attached();
    const std::string tableNew = newPathFor(impl.path);
    const std::string memoNew = hasMemo ? newPathFor(impl.memo.path()) : std::string();
    MemoFile newMemo;
    if (hasMemo) {
        // The memo's leftover is made first so that it is there whenever the
        // table's is, until the memo is renamed.
        auto fd = createBeside(memoNew, mode);
        if (!fd) return fd.status();
        st = MemoFile::writeEmptyHeader(fd->get(), memoNew);
        if (st) st = newMemo.attach(std::move(fd.value()), memoNew);
        if (!st) {
            removeLeftovers(tableNew, memoNew);
            return st;
        }
    }
    auto out = createBeside(tableNew, mode);
    if (!out) {
        removeLeftovers(tableNew, memoNew);
        return out.status();
    }
    std::string image = impl.image;
    setRecordCount(image, 0);
    stampToday(image);
    st = writeAt(out->get(), image.data(), image.size(), 0, tableNew);
    std::uint32_t kept = 0;
    if (st && keepLive) {
        auto copied = copyRecords(impl, out->get(), tableNew, hasMemo ? &newMemo : nullptr);
        if (copied)
            kept = *copied;
        else
            st = copied.status();
    } else if (st) {
        char end = static_cast<char>(f::kFileEnd);
        st = writeAt(out->get(), &end, 1, image.size(), tableNew);
    }
    if (st) {
        setRecordCount(image, kept);
        st = writeAt(out->get(), image.data(), image.size(), 0, tableNew);
    }
    if (st) st = syncFile(out->get(), tableNew);
    if (st && hasMemo) st = syncFile(newMemo.fd(), memoNew);
    if (!st) {
        removeLeftovers(tableNew, memoNew);
        return st;
    }
    reach(testing::RewriteStage::Written);
    if (hasMemo) {
        if (::rename(memoNew.c_str(), impl.memo.path().c_str()) != 0) {
            Status failed = osError(StatusCode::IoError, memoNew, "cannot rename");
            removeLeftovers(tableNew, memoNew);
            return failed;
        }
        reach(testing::RewriteStage::MemoRenamed);
    }
    if (::rename(tableNew.c_str(), impl.path.c_str()) != 0) {
        // The memo is already new: the next open finishes the rename.
        impl.damaged = true;
        return osError(StatusCode::IoError, tableNew, "cannot rename");
    }
    syncFolderOf(impl.path);
    std::string memoPath = impl.memo.path();
    impl.dbf = std::move(out.value());
    if (hasMemo) {
        impl.memo = std::move(newMemo);
        // The new memo now lives under the old name.
        impl.memo.setPath(memoPath);
    }
    impl.image = std::move(image);
    impl.count = kept;
    impl.countPending = false;  // the new file's header holds it
    impl.touched = false;
    impl.recno = 1;
    impl.bof = false;
    impl.found = false;
    return Status::ok();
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
