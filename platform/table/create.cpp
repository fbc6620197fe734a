#include "platform/table/create.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/file_names.h"
#include "platform/table/file_io.h"
#include "platform/table/format.h"
#include "platform/table/header_codec.h"
#include "platform/table/memo_file.h"
#include "platform/table/rewrite_hook.h"
#include "platform/table/table_impl.h"

namespace table {

using detail::Fd;

std::string pathWithExtension(const std::string& tablePath, std::string_view extension) {
    std::size_t slash = tablePath.find_last_of('/');
    std::size_t dot = tablePath.find_last_of('.');
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? tablePath.substr(0, dot) : tablePath) + std::string(extension);
}

std::string memoPathFor(const std::string& tablePath) {
    return pathWithExtension(tablePath, ".fpt");
}

// Holds an existing table exclusively while it is replaced, so that no other
// open sees it half made. Ok with no descriptor when there is no such file.
static Result<Fd> holdExisting(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT) return Fd();
        return detail::osError(StatusCode::IoError, path, "cannot open");
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return Status::error(StatusCode::SharingViolation, path + ": in use by another open");
        }
    }
    return fd;
}

static Result<Fd> createLocked(const std::string& file) {
    Fd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.valid()) return detail::osError(StatusCode::IoError, file, "cannot create");
    ::flock(fd.get(), LOCK_EX | LOCK_NB);
    return fd;
}

Status createTable(const std::string& requested, std::span<const FieldDef> fields) {
    auto layout = detail::layoutOf(fields);
    if (!layout) return layout.status();
    // Names are not case-sensitive: "BASE.DB1" replaces an existing base.db1.
    const std::string path = os::resolvePath(requested);
    auto held = holdExisting(path);
    if (!held) return held.status();

    const std::string memoPath = os::resolvePath(memoPathFor(path));
    const std::string tableNew = detail::newPathFor(path);
    const std::string memoNew = detail::newPathFor(memoPath);
    auto fail = [&](Status st) {
        ::unlink(tableNew.c_str());
        if (layout->hasMemo) ::unlink(memoNew.c_str());
        return st;
    };
    Fd memo;
    if (layout->hasMemo) {
        auto fd = createLocked(memoNew);
        if (!fd) return fail(fd.status());
        memo = std::move(fd.value());
        Status st = detail::MemoFile::writeEmptyHeader(memo.get(), memoNew);
        if (st) st = detail::syncFile(memo.get(), memoNew);
        if (!st) return fail(st);
    }
    auto table = createLocked(tableNew);
    if (!table) return fail(table.status());
    std::string bytes = detail::encodeHeader(*layout);
    bytes.push_back(static_cast<char>(format::kFileEnd));
    Status st = detail::writeAt(table->get(), bytes.data(), bytes.size(), 0, tableNew);
    if (st) st = detail::syncFile(table->get(), tableNew);
    if (!st) return fail(st);
    if (layout->hasMemo && ::rename(memoNew.c_str(), memoPath.c_str()) != 0) {
        return fail(detail::osError(StatusCode::IoError, memoNew, "cannot rename"));
    }
    if (::rename(tableNew.c_str(), path.c_str()) != 0) {
        return fail(detail::osError(StatusCode::IoError, tableNew, "cannot rename"));
    }
    detail::syncFolderOf(path);
    return Status::ok();
}

}  // namespace table
