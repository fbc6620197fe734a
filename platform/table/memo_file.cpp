#include "platform/table/memo_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/table/format.h"
#include "platform/table/header_codec.h"

namespace table::detail {

namespace f = format;

Status MemoFile::writeEmptyHeader(int fd, const std::string& path) {
    char header[f::kMemoHeader] = {};
    putBe32(header + f::kMemoOffNextFree, f::kMemoHeader / f::kMemoBlock);
    putBe32(header + 4, f::kMemoBlock);
    return writeAt(fd, header, sizeof header, 0, path);
}

Status MemoFile::attach(Fd fd, const std::string& path) {
    fd_ = std::move(fd);
    path_ = path;
    return refresh();
}

Status MemoFile::refresh() {
    auto size = fileSize(fd_.get(), path_);
    if (!size) return size.status();
    size_ = *size;
    if (size_ < std::uint64_t(f::kMemoHeader)) {
        return Status::error(StatusCode::Corrupt, path_ + ": memo header too short");
    }
    char header[8];
    Status st = readAt(fd_.get(), header, sizeof header, 0, path_);
    if (!st) return st;
    nextFree_ = getBe32(header + f::kMemoOffNextFree);
    blockSize_ = (static_cast<unsigned char>(header[f::kMemoOffBlockSize]) << 8) |
                 static_cast<unsigned char>(header[f::kMemoOffBlockSize + 1]);
    if (blockSize_ == 0) return Status::error(StatusCode::Corrupt, path_ + ": memo block size 0");
    // The next free block must lie within what the file holds (its last block
    // may be short), never inside the header: a stored value the file does not
    // bear out is never followed.
    const std::uint64_t blocksInFile = (size_ + blockSize_ - 1) / blockSize_;
    const std::uint64_t firstData = (f::kMemoHeader + blockSize_ - 1) / blockSize_;
    if (nextFree_ > blocksInFile) {
        return Status::error(StatusCode::Corrupt, path_ + ": memo's next free block " +
                                                      std::to_string(nextFree_) +
                                                      " lies past the end of the file");
    }
    if (nextFree_ < firstData) {
        return Status::error(StatusCode::Corrupt, path_ + ": memo's next free block " +
                                                      std::to_string(nextFree_) +
                                                      " lies inside the header");
    }
    return Status::ok();
}

Status MemoFile::read(std::uint32_t block, std::string& out) {
    out.clear();
    if (block == 0) return Status::ok();
    std::uint64_t offset = std::uint64_t(block) * blockSize_;
    auto pastEnd = [&](std::uint64_t end) {
        if (end <= size_) return false;
        // Another process may have appended since we looked.
        return !refresh().isOk() || end > size_;
    };
    if (offset < std::uint64_t(f::kMemoHeader) || pastEnd(offset + f::kMemoBlockHeader)) {
        return Status::error(StatusCode::Corrupt,
                             path_ + ": memo block " + std::to_string(block) + " past the end");
    }
    char head[f::kMemoBlockHeader];
    Status st = readAt(fd_.get(), head, sizeof head, offset, path_);
    if (!st) return st;
    std::uint32_t length = getBe32(head + 4);
    if (pastEnd(offset + f::kMemoBlockHeader + length)) {
        return Status::error(
            StatusCode::Corrupt,
            path_ + ": memo at block " + std::to_string(block) + " longer than the file");
    }
    out.resize(length);
    return readAt(fd_.get(), out.data(), length, offset + f::kMemoBlockHeader, path_);
}

Result<std::uint32_t> MemoFile::append(std::string_view value) {
    std::uint64_t start = nextFree_;
    std::uint64_t firstData = f::kMemoHeader / blockSize_ + (f::kMemoHeader % blockSize_ ? 1 : 0);
    std::uint64_t blocksInFile = (size_ + blockSize_ - 1) / blockSize_;
    // Never below what the file already holds: a low counter must not make
    // the new value overwrite an existing one.
    if (start < blocksInFile) start = blocksInFile;
    if (start < firstData) start = firstData;
    std::uint64_t bytes = f::kMemoBlockHeader + value.size();
    std::uint64_t blocks = (bytes + blockSize_ - 1) / blockSize_;
    if (start + blocks > 0xFFFFFFFFull || value.size() > 0xFFFFFFFFull) {
        return Status::error(StatusCode::IoError, path_ + ": memo file full");
    }
    std::vector<char> buffer(blocks * blockSize_, '\0');
    putBe32(buffer.data(), f::kMemoTypeText);
    putBe32(buffer.data() + 4, static_cast<std::uint32_t>(value.size()));
    if (!value.empty())
        std::memcpy(buffer.data() + f::kMemoBlockHeader, value.data(), value.size());
    std::uint64_t offset = start * blockSize_;
    Status st = writeAt(fd_.get(), buffer.data(), buffer.size(), offset, path_);
    if (!st) return st;
    char next[4];
    putBe32(next, static_cast<std::uint32_t>(start + blocks));
    st = writeAt(fd_.get(), next, sizeof next, f::kMemoOffNextFree, path_);
    if (!st) return st;
    nextFree_ = static_cast<std::uint32_t>(start + blocks);
    if (offset + buffer.size() > size_) size_ = offset + buffer.size();
    return static_cast<std::uint32_t>(start);
}

Result<std::uint32_t> memoBlockOf(std::string_view pointer, const std::string& path) {
    std::size_t b = 0, e = pointer.size();
    while (b < e && pointer[b] == ' ') ++b;
    while (e > b && (pointer[e - 1] == ' ' || pointer[e - 1] == '\0')) --e;
    std::uint64_t block = 0;
    for (std::size_t i = b; i < e; ++i) {
        char c = pointer[i];
        if (c < '0' || c > '9') {
            return Status::error(StatusCode::Corrupt, path + ": memo pointer is not a number");
        }
        block = block * 10 + static_cast<std::uint64_t>(c - '0');
        if (block > 0xFFFFFFFFull) {
            return Status::error(StatusCode::Corrupt, path + ": memo pointer out of range");
        }
    }
    return static_cast<std::uint32_t>(block);
}

void encodeMemoPointer(std::uint32_t block, char* out10) {
    std::memset(out10, ' ', f::kMemoPointerWidth);
    if (block == 0) return;
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%u", block);
    std::memcpy(out10 + f::kMemoPointerWidth - n, digits, static_cast<std::size_t>(n));
}

}  // namespace table::detail
