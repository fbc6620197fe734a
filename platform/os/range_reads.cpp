#include "platform/os/range_reads.h"

#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

namespace os {
namespace {

// Reads in flight at once: a call that waits for the disk waits about as long
// for many reads as for a few, and the ring takes a few pages.
constexpr unsigned kRingEntries = 256;

bool readWhole(int fd, const RangeRead& r) {
    auto* p = static_cast<char*>(r.data);
    std::size_t left = r.size;
    auto at = static_cast<off_t>(r.offset);
    while (left > 0) {
        const ssize_t n = ::pread(fd, p, left, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= std::size_t(n);
        at += n;
    }
    return true;
}

std::size_t readEach(int fd, std::span<const RangeRead> ranges) {
    std::size_t done = 0;
    while (done < ranges.size() && readWhole(fd, ranges[done])) ++done;
    return done;
}

int enter(int ring, unsigned submit, unsigned wait) {
    return int(
        ::syscall(__NR_io_uring_enter, ring, submit, wait, IORING_ENTER_GETEVENTS, nullptr, 0));
}

unsigned load(const unsigned* p) {
    return std::atomic_ref<unsigned>(*const_cast<unsigned*>(p)).load(std::memory_order_acquire);
}

void store(unsigned* p, unsigned v) {
    std::atomic_ref<unsigned>(*p).store(v, std::memory_order_release);
}

// One thread's submission ring, set up at its first use.
class Ring {
  public:
    Ring() { setUp(); }
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;
    ~Ring() { tearDown(); }

    bool usable() const { return fd_ >= 0; }

    // Reads the ranges (1 to kRingEntries); false for each range in `whole`
    // that was not read whole. False when the ring failed and is given up:
    // then nothing is in flight any more, and nothing is known of the ranges.
    bool read(int fd, std::span<const RangeRead> ranges, bool* whole);

  private:
    void setUp();
    void tearDown();

    int fd_ = -1;
    void* sqRing_ = MAP_FAILED;
    std::size_t sqLength_ = 0;
    void* cqRing_ = MAP_FAILED;
    std::size_t cqLength_ = 0;
    io_uring_sqe* sqes_ = nullptr;
    std::size_t sqesLength_ = 0;
    unsigned *sqHead_ = nullptr, *sqTail_ = nullptr, *sqArray_ = nullptr;
    unsigned *cqHead_ = nullptr, *cqTail_ = nullptr;
    unsigned sqMask_ = 0, cqMask_ = 0, entries_ = 0;
    io_uring_cqe* cqes_ = nullptr;
};

void Ring::setUp() {
    io_uring_params p;
    std::memset(&p, 0, sizeof p);
    fd_ = int(::syscall(__NR_io_uring_setup, kRingEntries, &p));
    if (fd_ < 0) return;
    sqLength_ = p.sq_off.array + p.sq_entries * sizeof(unsigned);
    cqLength_ = p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe);
    const bool single = (p.features & IORING_FEAT_SINGLE_MMAP) != 0;
    if (single) sqLength_ = cqLength_ = std::max(sqLength_, cqLength_);
    sqRing_ = ::mmap(nullptr, sqLength_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_,
                     IORING_OFF_SQ_RING);
    if (sqRing_ == MAP_FAILED) return tearDown();
    if (single) {
        cqRing_ = sqRing_;
    } else {
        cqRing_ = ::mmap(nullptr, cqLength_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_,
                         IORING_OFF_CQ_RING);
        if (cqRing_ == MAP_FAILED) return tearDown();
    }
    sqesLength_ = p.sq_entries * sizeof(io_uring_sqe);
    void* sqes = ::mmap(nullptr, sqesLength_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                        fd_, IORING_OFF_SQES);
    if (sqes == MAP_FAILED) return tearDown();
    sqes_ = static_cast<io_uring_sqe*>(sqes);
    auto* sq = static_cast<char*>(sqRing_);
    auto* cq = static_cast<char*>(cqRing_);
    sqHead_ = reinterpret_cast<unsigned*>(sq + p.sq_off.head);
    sqTail_ = reinterpret_cast<unsigned*>(sq + p.sq_off.tail);
    sqMask_ = *reinterpret_cast<unsigned*>(sq + p.sq_off.ring_mask);
    sqArray_ = reinterpret_cast<unsigned*>(sq + p.sq_off.array);
    cqHead_ = reinterpret_cast<unsigned*>(cq + p.cq_off.head);
    cqTail_ = reinterpret_cast<unsigned*>(cq + p.cq_off.tail);
    cqMask_ = *reinterpret_cast<unsigned*>(cq + p.cq_off.ring_mask);
    cqes_ = reinterpret_cast<io_uring_cqe*>(cq + p.cq_off.cqes);
    entries_ = p.sq_entries;
}

void Ring::tearDown() {
    if (sqes_ != nullptr) ::munmap(sqes_, sqesLength_);
    if (cqRing_ != MAP_FAILED && cqRing_ != sqRing_) ::munmap(cqRing_, cqLength_);
    if (sqRing_ != MAP_FAILED) ::munmap(sqRing_, sqLength_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    sqRing_ = cqRing_ = MAP_FAILED;
    sqes_ = nullptr;
}

bool Ring::read(int fd, std::span<const RangeRead> ranges, bool* whole) {
    const auto k = unsigned(ranges.size());
    const unsigned head = load(sqHead_), tail = *sqTail_;
    if (k == 0 || k > entries_ || tail != head) {
        tearDown();
        return false;
    }
    for (unsigned i = 0; i < k; ++i) {
        const unsigned slot = (tail + i) & sqMask_;
        io_uring_sqe& e = sqes_[slot];
        std::memset(&e, 0, sizeof e);
        e.opcode = IORING_OP_READ;
        e.fd = fd;
        e.off = ranges[i].offset;
        e.addr = reinterpret_cast<std::uint64_t>(ranges[i].data);
        e.len = ranges[i].size;
        e.user_data = i;
        sqArray_[slot] = slot;
        whole[i] = false;
    }
    store(sqTail_, tail + k);
    unsigned completed = 0;
    bool unknownOperation = false;
    while (completed < k) {
        const unsigned submitted = load(sqHead_) - head;
        // The call waits only when every read is submitted by then.
        if (enter(fd_, k - submitted, k - completed) < 0 && errno != EINTR && errno != EAGAIN &&
            errno != EBUSY) {
            if (load(sqHead_) - head == completed) {
                // Nothing in flight: the ring is of no use here.
                store(sqTail_, load(sqHead_));
                tearDown();
                return false;
            }
        }
        unsigned at = *cqHead_;
        for (const unsigned end = load(cqTail_); at != end; ++at, ++completed) {
            const io_uring_cqe& c = cqes_[at & cqMask_];
            if (c.user_data < k) whole[c.user_data] = c.res == int(ranges[c.user_data].size);
            unknownOperation = unknownOperation || c.res == -EINVAL;
        }
        store(cqHead_, at);
    }
    // A system whose ring does not know plain reads reads range by range.
    if (unknownOperation) tearDown();
    return true;
}

// Ranges a thread reads one by one, while they are in the page cache, before
// it sets up its ring: the ring takes about a millisecond to set up, and saves
// about a microsecond a range.
constexpr std::size_t kAloneBefore = 1024;

enum class Read { Whole, Waits, Fails };

// Reads the range when the page cache holds it; Waits when it would wait for
// the disk (then nothing may have been read), as a plain read where the system
// cannot tell.
Read readHeld(int fd, const RangeRead& r) {
    auto* p = static_cast<char*>(r.data);
    std::size_t left = r.size;
    auto at = static_cast<off_t>(r.offset);
    while (left > 0) {
        iovec v{p, left};
        const ssize_t n = ::preadv2(fd, &v, 1, at, RWF_NOWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return Read::Waits;
        if (n < 0 && (errno == EOPNOTSUPP || errno == EINVAL))
            return readWhole(fd, {std::uint64_t(at), p, std::uint32_t(left)}) ? Read::Whole
                                                                              : Read::Fails;
        if (n <= 0) return Read::Fails;
        p += n;
        left -= std::size_t(n);
        at += n;
    }
    return Read::Whole;
}

testing::RingUse use = testing::RingUse::AsNeeded;

struct ThreadReads {
    std::optional<Ring> ring;
    std::size_t alone = 0;
};

}  // namespace

std::size_t readRanges(int fd, std::span<const RangeRead> ranges) {
    thread_local ThreadReads reads;
    std::size_t done = 0;
    if (use == testing::RingUse::Never) return readEach(fd, ranges);
    if (!reads.ring) {
        if (use == testing::RingUse::AsNeeded) {
            for (; done < ranges.size() && reads.alone < kAloneBefore; ++done, ++reads.alone) {
                const Read r = readHeld(fd, ranges[done]);
                if (r == Read::Fails) return done;
                if (r == Read::Waits) break;
            }
            if (done == ranges.size()) return done;
        }
        reads.ring.emplace();
    }
    while (done < ranges.size()) {
        if (!reads.ring->usable()) return done + readEach(fd, ranges.subspan(done));
        const std::span<const RangeRead> batch =
            ranges.subspan(done, std::min<std::size_t>(kRingEntries, ranges.size() - done));
        bool whole[kRingEntries];
        if (!reads.ring->read(fd, batch, whole)) continue;  // range by range from here
        for (std::size_t i = 0; i < batch.size(); ++i, ++done)
            if (!whole[i]) return done;
    }
    return done;
}

namespace testing {
void setRingUse(RingUse how) {
    use = how;
}
}  // namespace testing

}  // namespace os
