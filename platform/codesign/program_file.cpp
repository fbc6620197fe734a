/*
 * Reads a program file by offset through a descriptor opened once, and exposes a byte range of it
 * as an OpenSSL source BIO whose reads go through readAt. The BIO points at a FileSection, which
 * points at the ProgramFile, so both must outlive the BIO.
 */
#include "platform/codesign/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace codesign {

ProgramFile::ProgramFile(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
        size_ = static_cast<std::uint64_t>(st.st_size);
    } else if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

ProgramFile::~ProgramFile() {
    if (fd_ >= 0) ::close(fd_);
}

ssize_t ProgramFile::readAt(std::uint64_t at, char* out, std::size_t size) const {
    for (;;) {
        const ssize_t n = ::pread(fd_, out, size, static_cast<off_t>(at));
        // A read cut off by a signal is retried; other errors return -1.
        if (n >= 0 || errno != EINTR) return n;
    }
}

std::optional<std::string> ProgramFile::bytesAt(std::uint64_t at, std::size_t size) const {
    std::string out(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = readAt(at + done, out.data() + done, size - done);
        // Zero means the file ended before `size` bytes were read.
        if (n <= 0) return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return out;
}

namespace {

int readSection(BIO* bio, char* out, int size) {
    auto& s = *static_cast<FileSection*>(BIO_get_data(bio));
    // Returning 0 at the section's end reports end of data; a file that ends inside the section
    // gives -1 below instead.
    if (size <= 0 || s.at >= s.end) return 0;
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(size, s.end - s.at));
    const ssize_t n = s.file->readAt(s.at, out, want);
    if (n <= 0) return -1;
    s.at += static_cast<std::uint64_t>(n);
    return static_cast<int>(n);
}

long controlSection(BIO*, int command, long, void*) {
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

const BIO_METHOD* sectionMethod() {
    // Made once per process; null when OpenSSL could not make or fill it, which sectionBio passes
    // on as a null Bio.
    static BIO_METHOD* const method = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "file section");
        if (m &&
            (BIO_meth_set_read(m, readSection) != 1 || BIO_meth_set_ctrl(m, controlSection) != 1)) {
            BIO_meth_free(m);
            m = nullptr;
        }
        return m;
    }();
    return method;
}

}  // namespace

Bio sectionBio(FileSection& section) {
    const BIO_METHOD* method = sectionMethod();
    Bio bio(method ? BIO_new(method) : nullptr);
    if (bio) {
        // The BIO only points at the section and never frees it.
        BIO_set_data(bio.get(), &section);
        BIO_set_init(bio.get(), 1);
    }
    return bio;
}

}  // namespace codesign
