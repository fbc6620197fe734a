#include "platform/os/range_reads.h"

#include <liburing.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// One thread's submission ring, set up at its first use.
class Ring {
  public:
    Ring() { usable_ = io_uring_queue_init(kRingEntries, &ring_, 0) == 0; }
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;
    ~Ring() { giveUp(); }

    bool usable() const { return usable_; }

    // Reads the ranges (1 to kRingEntries); false for each range in `whole`
    // that was not read whole. False when the ring failed and is given up:
    // then nothing is in flight any more, and nothing is known of the ranges.
    bool read(int fd, std::span<const RangeRead> ranges, bool* whole);

  private:
    void giveUp() {
        if (usable_) io_uring_queue_exit(&ring_);
        usable_ = false;
    }

    io_uring ring_{};
    bool usable_ = false;
};

bool Ring::read(int fd, std::span<const RangeRead> ranges, bool* whole) {
    const auto k = unsigned(ranges.size());
    if (k == 0 || k > kRingEntries || io_uring_sq_ready(&ring_) != 0) {
        giveUp();
        return false;
    }
    for (unsigned i = 0; i < k; ++i) {
        io_uring_sqe* e = io_uring_get_sqe(&ring_);
        if (e == nullptr) {
            giveUp();
            return false;
        }
        io_uring_prep_read(e, fd, ranges[i].data, ranges[i].size, ranges[i].offset);
        io_uring_sqe_set_data64(e, i);
        whole[i] = false;
    }
    unsigned completed = 0;
    bool unknownOperation = false;
    while (completed < k) {
        // The call waits only when every read is submitted by then.
        const int r = io_uring_submit_and_wait(&ring_, k - completed);
        if (r < 0 && r != -EINTR && r != -EAGAIN && r != -EBUSY &&
            k - io_uring_sq_ready(&ring_) == completed) {
            // Nothing in flight: the ring is of no use here.
            giveUp();
            return false;
        }
        unsigned head, seen = 0;
        io_uring_cqe* c;
        io_uring_for_each_cqe(&ring_, head, c) {
            ++seen;
            const std::uint64_t i = io_uring_cqe_get_data64(c);
            if (i >= k) continue;
            const RangeRead& at = ranges[i];
            // A read may stop short of its end: plain reads fetch the rest.
            if (c->res > 0 && std::uint32_t(c->res) < at.size) {
                const auto n = std::uint32_t(c->res);
                whole[i] =
                    readWhole(fd, {at.offset + n, static_cast<char*>(at.data) + n, at.size - n});
            } else {
                whole[i] = c->res >= 0 && std::uint32_t(c->res) == at.size;
            }
            unknownOperation = unknownOperation || c->res == -EINVAL;
        }
        io_uring_cq_advance(&ring_, seen);
        completed += seen;
    }
    // A system whose ring does not know plain reads reads range by range.
    if (unknownOperation) {
        giveUp();
        return false;
    }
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
