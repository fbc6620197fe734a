/*
 * Checks the run marker's layout, and checks that findFirstPair writes out the first pair of
 * records sharing an F11 value. Each case gets a fresh base.db1 in a temporary folder named by
 * process id, and the folder is removed at the end.
 */
#include "create/core/number_order_finder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "create/document_rows_fixture.h"

namespace {

namespace fs = std::filesystem;
using create::testing::Row;

TEST(NumberOrderFinder, RunMarkerIsRandomDateAndSeconds) {
    std::tm now{};
    now.tm_year = 124, now.tm_mon = 2, now.tm_mday = 5;
    now.tm_hour = 1, now.tm_min = 2, now.tm_sec = 3;
    // The marker is 65535, then 20240305 (tm_year 124 is 2024, tm_mon 2 is March), then 1*3600 +
    // 2*60 + 3 = 3723 seconds.
    EXPECT_EQ(create::runMarker(65535, now), "65535202403053723");
    // 70000 comes out as 4464, which is 70000 - 65536, so the random part wraps into 0..65535.
    EXPECT_EQ(create::runMarker(70000, now), "4464202403053723");
}

TEST(NumberOrderFinder, FirstPairOfOneNumberIsWrittenOut) {
    const fs::path dir = fs::temp_directory_path() / ("create-sdubl-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        std::vector<const char*> numbers;
        const char* file;  // nullptr: no pair
        const char* text;
    } const cases[] = {
        {{"1", "2", "3", "2", "7"}, "2.txt", " 2           \r\n 2\r\n 2           \r\n 4 "},
        {{"1", "2", "3"}, nullptr, ""},
    };
    // In the first case, start record 1 has no second "1", and start record 2 notes records 2 and
    // 4, hence 2.txt. In the second case no number repeats.
    for (const Case& c : cases) {
        std::vector<Row> rows;
        for (const char* n : c.numbers) rows.push_back(Row{{{"F11", n}}});
        create::testing::writeTable(dir / "base.db1", collection::kDocumentRecord, rows);
        auto t = table::Table::open((dir / "base.db1").string());
        ASSERT_TRUE(t);
        auto found = create::findFirstPair(**t, "12345");
        ASSERT_TRUE(found) << found.status().message();
        if (!c.file) {
            EXPECT_FALSE(*found);
            continue;
        }
        ASSERT_TRUE(*found);
        EXPECT_EQ((*found)->file, c.file);
        EXPECT_EQ((*found)->text, c.text);
    }
    fs::remove_all(dir);
}

}  // namespace
