#include "hsx/whole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "hsx/file.h"
#include "hsx/format.h"
#include "hsx/signature_cache.h"

namespace hsx {

IndexCheck checkIndex(const std::string& path, std::uint32_t records) {
    // A file that stands as a search of this process last found it.
    {
        FileKey now;
        std::uint32_t count = 0;
        unsigned size = 0;
        if (File::identify(path, now) && signature_cache::known(path, now, count, size)) {
            if (std::uint64_t(now.size) != kHeaderSize + std::uint64_t(count) * size)
                return {IndexFit::Cut, count};
            return {count == records ? IndexFit::Whole : IndexFit::OtherCount, count};
        }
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
    const std::uint32_t count = getLe32(header + kCountOffset);
    const unsigned size = getLe16(header + kSizeOffset);
    if (!validSignatureSize(size)) return {IndexFit::Unreadable, count};
    if (std::uint64_t(st.st_size) != kHeaderSize + std::uint64_t(count) * size)
        return {IndexFit::Cut, count};
    return {count == records ? IndexFit::Whole : IndexFit::OtherCount, count};
}

}  // namespace hsx
