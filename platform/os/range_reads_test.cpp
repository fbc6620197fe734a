#include "platform/os/range_reads.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/os/scratch_folder.h"

namespace os {
namespace {

using testing::ScratchFolder;

class RangeReads : public ::testing::TestWithParam<testing::RingUse> {
  protected:
    void SetUp() override {
        testing::setRingUse(GetParam());
        for (int i = 0; i < 300000; ++i) bytes_ += char('A' + i * 7 % 23);
        dir_.addFile("data", bytes_);
        fd_ = ::open(dir_.at("data").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        ::close(fd_);
        testing::setRingUse(testing::RingUse::AsNeeded);
    }

    ScratchFolder dir_;
    std::string bytes_;
    int fd_ = -1;
};

// More ranges than go in flight at once, out of order, of every size up to a
// few pages, the last one ending with the file.
TEST_P(RangeReads, EveryRangeGetsItsBytes) {
    std::vector<RangeRead> ranges;
    std::vector<std::string> buffers(200);
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        const std::uint32_t size = std::uint32_t(1 + i * 61 % 9000);
        const std::uint64_t at =
            i + 1 == buffers.size() ? bytes_.size() - size : (i * 104729) % (bytes_.size() - size);
        buffers[i].assign(size, '\0');
        ranges.push_back({at, buffers[i].data(), size});
    }
    ASSERT_EQ(readRanges(fd_, ranges), ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i)
        EXPECT_EQ(buffers[i], bytes_.substr(ranges[i].offset, ranges[i].size)) << i;
}

// A range the file ends inside, or that lies past its end, stops the count
// there; the ranges before it are whole.
TEST_P(RangeReads, TheCountStopsAtARangeTheFileCannotFill) {
    for (std::uint64_t bad :
         {std::uint64_t(bytes_.size() - 10), std::uint64_t(bytes_.size() + 5)}) {
        std::vector<std::string> buffers(100, std::string(20, '\0'));
        std::vector<RangeRead> ranges;
        for (std::size_t i = 0; i < buffers.size(); ++i)
            ranges.push_back({i == 70 ? bad : i * 1000, buffers[i].data(), 20});
        ASSERT_EQ(readRanges(fd_, ranges), 70u) << bad;
        for (std::size_t i = 0; i < 70; ++i) EXPECT_EQ(buffers[i], bytes_.substr(i * 1000, 20));
    }
    char c;
    const RangeRead closed{0, &c, 1};
    EXPECT_EQ(readRanges(-1, {&closed, 1}), 0u);
    EXPECT_EQ(readRanges(fd_, {}), 0u);
}

INSTANTIATE_TEST_SUITE_P(RingOrNot, RangeReads,
                         ::testing::Values(testing::RingUse::AsNeeded, testing::RingUse::Always,
                                           testing::RingUse::Never));

}  // namespace
}  // namespace os
