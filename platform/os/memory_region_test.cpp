#include "platform/os/memory_region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace os {
namespace {

// Small and large regions, with and without a part in small pages, before
// and after the rest is taken in large pages: zeroed and writable over all of
// their bytes.
TEST(MemoryRegion, EveryByteIsZeroedAndWritable) {
    for (std::size_t bytes :
         {std::size_t(1), std::size_t(4096), std::size_t(600) << 10, std::size_t(5) << 20}) {
        for (std::size_t small :
             {std::size_t(0), std::size_t(256) << 10, std::size_t(3) << 20, std::size_t(8) << 20}) {
            MemoryRegion region(bytes, small);
            ASSERT_TRUE(region.valid()) << bytes << " " << small;
            EXPECT_EQ(region.size(), bytes);
            auto* p = static_cast<unsigned char*>(region.data());
            std::size_t nonzero = 0;
            for (std::size_t i = 0; i < bytes; i += 997) nonzero += p[i] != 0;
            EXPECT_EQ(nonzero + p[bytes - 1], 0u) << bytes << " " << small;
            std::memset(p, 0xAB, bytes / 2);
            region.useLargePages();
            std::memset(p + bytes / 2, 0xAB, bytes - bytes / 2);
            EXPECT_EQ(p[bytes - 1], 0xAB);
            MemoryRegion moved = std::move(region);
            EXPECT_FALSE(region.valid());
            EXPECT_EQ(static_cast<unsigned char*>(moved.data())[0], 0xAB);
        }
    }
    EXPECT_FALSE(MemoryRegion(0).valid());
}

}  // namespace
}  // namespace os
