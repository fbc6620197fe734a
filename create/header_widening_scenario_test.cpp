// "tmp_incut() - 1.56" through the real builder: the collection header with
// 100-character name fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "create/collection_fixture.h"
#include "create/scenario_fixture.h"
#include "platform/table/create.h"
#include "platform/table/test_support.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using create::testing::CreateScenario;
using kit::testing::ScenarioResult;
using table::FieldType;

// Builds a header layout with both name fields of the given width. Passing withName2 false drops
// NAME2, which makes the five fields the rebuild needs incomplete.
table::Structure header(int nameWidth, bool withName2 = true) {
    table::Structure s = {{"NAME", FieldType::Character, nameWidth},
                          {"B_COUNT", FieldType::Numeric, 10},
                          {"L_ISLB", FieldType::Logical, 1},
                          {"NV", FieldType::Numeric, 5, 2}};
    if (withName2) s.push_back({"NAME2", FieldType::Character, nameWidth});
    return s;
}

// Creates the table and, when withRecord is set, adds one record with a value in every field.
// NAME2 is filled only when the layout has it, as in the header(50, false) case.
void writeHeader(const fs::path& file, const table::Structure& fields, bool withRecord) {
    ASSERT_TRUE(table::createTable(file.string(), fields));
    if (!withRecord) return;
    auto t = table::Table::open(file.string());
    ASSERT_TRUE(t);
    ASSERT_TRUE((*t)->append());
    ASSERT_TRUE((*t)->setString("NAME", text::utf8ToCp1251("Патенты Германии")));
    ASSERT_TRUE((*t)->setNumber("B_COUNT", 7));
    ASSERT_TRUE((*t)->setLogical("L_ISLB", true));
    ASSERT_TRUE((*t)->setNumber("NV", 1.56));
    if ((*t)->fieldIndex("NAME2") >= 0) {
        ASSERT_TRUE((*t)->setString("NAME2", text::utf8ToCp1251("ООО Ромашка")));
    }
}

// A header with 50-wide names goes through Button_b19. The test expects no box of any kind and no
// base2.set left after the rename. It also expects the name fields at 100 wide, NV still with 2
// decimals, and every value of the one record intact after the widening.
TEST_F(CreateScenario, HeaderRebuildWidensTheNamesAndKeepsTheRecord) {
    const fs::path file = work() / "base.set";
    writeHeader(file, header(50), true);
    const ScenarioResult res = runScenario(run("press Win_A Button_b19\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(res.output().find("box "), std::string::npos) << res.output();
    EXPECT_FALSE(fs::exists(work() / "base2.set"));
    auto t = table::Table::open(file.string());
    ASSERT_TRUE(t);
    const table::Structure& s = (*t)->structure();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].width, 100);
    EXPECT_EQ(s[4].width, 100);
    EXPECT_EQ(s[3].decimals, 2);
    ASSERT_EQ((*t)->recordCount(), 1u);
    EXPECT_EQ(text::cp1251ToUtf8((*t)->getTrimmed("NAME").value()), "Патенты Германии");
    EXPECT_EQ((*t)->getNumber("B_COUNT").value(), 7);
    EXPECT_TRUE((*t)->getLogical("L_ISLB").value());
    EXPECT_EQ((*t)->getNumber("NV").value(), 1.56);
    EXPECT_EQ(text::cp1251ToUtf8((*t)->getTrimmed("NAME2").value()), "ООО Ромашка");
}

// There is one case per refusal: a header lacking NAME2 that still has a record, and a full header
// with no record. Each case must show its own stop box, leave base.set unchanged and leave no
// scratch table behind.
TEST_F(CreateScenario, HeaderWithoutItsFieldsOrRecordIsLeftAsItIs) {
    struct Case {
        table::Structure fields;
        bool record;
        const char* box;
    } const cases[] = {
        {header(50, false), true,
         "В таблице base.set нет полей NAME, B_COUNT, L_ISLB, NV, NAME2. Заголовок оставлен как "
         "есть."},
        {header(50), false, "В таблице base.set нет записи. Заголовок оставлен как есть."},
    };
    const fs::path file = work() / "base.set";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        writeHeader(file, c.fields, c.record);
        // The raw bytes are taken before the run and compared after it, so any rewrite of the file
        // fails the test, even one that keeps the same fields and values.
        const std::string before = table::test::readFile(file.string());
        const ScenarioResult res = runScenario(run("press Win_A Button_b19\nclose Win_A\n"));
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(res.hasLine(std::string("box stop|Ошибка|") + c.box)) << res.stdoutText;
        EXPECT_EQ(table::test::readFile(file.string()), before);
        EXPECT_FALSE(fs::exists(work() / "base2.set"));
    }
}

}  // namespace
