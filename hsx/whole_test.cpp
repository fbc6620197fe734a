#include "hsx/whole.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "hsx/hsx.h"

namespace hsx {
namespace {

namespace fs = std::filesystem;

struct FitCase {
    const char* what;
    std::function<void(const std::string& path)> make;  // from an index of 3 records
    std::uint32_t records;
    IndexFit fit;
};

void cutTo(const std::string& path, std::uintmax_t size) {
    fs::resize_file(path, size);
}

const FitCase kCases[] = {
    {"whole", [](auto&) {}, 3, IndexFit::Whole},
    {"built over fewer records", [](auto&) {}, 4, IndexFit::OtherCount},
    {"missing", [](auto& p) { fs::remove(p); }, 3, IndexFit::Missing},
    {"cut in a signature", [](auto& p) { cutTo(p, 512 + 64 * 2 + 10); }, 3, IndexFit::Cut},
    {"cut to its header", [](auto& p) { cutTo(p, 512); }, 3, IndexFit::Cut},
    {"longer than its count", [](auto& p) { cutTo(p, 512 + 64 * 4); }, 3, IndexFit::Cut},
    {"shorter than a header", [](auto& p) { cutTo(p, 100); }, 3, IndexFit::Unreadable},
    {"no valid signature size",
     [](auto& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4);
         f.put(char(20));
     },
     3, IndexFit::Unreadable},
    {"a FIFO",
     [](auto& p) {
         fs::remove(p);
         ::mkfifo(p.c_str(), 0644);
     },
     0, IndexFit::Unreadable},
    {"a folder",
     [](auto& p) {
         fs::remove(p);
         fs::create_directory(p);
     },
     0, IndexFit::Unreadable},
};

// Also after a search, which keeps the file open for the next one.
TEST(CheckIndex, TellsAWholeIndexFromEveryOther) {
    const fs::path dir = fs::temp_directory_path() / ("hsx-whole-" + std::to_string(::getpid()));
    for (bool searched : {false, true}) {
        for (const FitCase& c : kCases) {
            fs::remove_all(dir);
            fs::create_directories(dir);
            const std::string path = (dir / "i54.hsx").string();
            const int h = HS_CREATE(path, 10, 3, true, 2);
            ASSERT_GE(h, 0);
            for (const char* text : {"ONE", "TWO", "THREE"}) ASSERT_GT(HS_ADD(h, text), 0);
            ASSERT_EQ(HS_CLOSE(h), 1);
            if (searched) {
                const int s = HS_OPEN(path, 10, 3);
                ASSERT_EQ(HS_SET(s, "TWO"), 1);
                ASSERT_EQ(HS_NEXT(s), 2);
                ASSERT_EQ(HS_CLOSE(s), 1);
            }
            c.make(path);
            const IndexCheck check = checkIndex(path, c.records);
            EXPECT_EQ(check.fit, c.fit) << c.what << " " << searched;
            const bool headerRead =
                c.fit == IndexFit::Whole || c.fit == IndexFit::OtherCount || c.fit == IndexFit::Cut;
            if (headerRead) {
                EXPECT_EQ(check.count, 3u) << c.what << " " << searched;
            }
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hsx
