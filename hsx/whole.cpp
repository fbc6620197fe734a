#include "hsx/whole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "hsx/file.h"
#include "hsx/format.h"
#include "hsx/signature_cache.h"

namespace hsx {

namespace {

// The fit of a file of `length` bytes whose header begins with `header`.
IndexCheck fitOf(const std::uint8_t* header, std::uint64_t length, std::uint32_t records) {
    const std::uint32_t count = getLe32(header + kCountOffset);
    const unsigned size = getLe16(header + kSizeOffset);
    if (!validSignatureSize(size)) return {IndexFit::Unreadable, count};
    if (length != kHeaderSize + std::uint64_t(count) * size) return {IndexFit::Cut, count};
    return {count == records ? IndexFit::Whole : IndexFit::OtherCount, count};
}

}  // namespace

IndexCheck checkIndex(const std::string& path, std::uint32_t records) {
    // A file a search of this process keeps open: its header is read there.
    {
        FileKey now;
        std::uint8_t header[kSizeOffset + 4];
        if (File::identify(path, now) && now.size >= std::int64_t(kHeaderSize) &&
            signature_cache::readKept(path, now, header, sizeof header))
            return fitOf(header, std::uint64_t(now.size), records);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {errno == ENOENT || errno == ENOTDIR ? IndexFit::Missing : IndexFit::Unreadable};
    struct stat st;
    std::uint8_t header[kSizeOffset + 4];
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
    ::close(fd);
    if (!read || std::uint64_t(st.st_size) < kHeaderSize) return {IndexFit::Unreadable};
    return fitOf(header, std::uint64_t(st.st_size), records);
}

}  // namespace hsx
