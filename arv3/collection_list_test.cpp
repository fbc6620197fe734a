#include "arv3/collection_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "arv3/shell_fixture.h"
#include "platform/table/table.h"
#include "platform/text/codepage.h"

namespace arv3::testing {
namespace {

namespace fs = std::filesystem;

class CollectionList : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("arv3-list-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    void add(const std::string& sub, const std::string& name, double nv = 1.56) {
        FixtureCollection c;
        c.NAME = name;
        c.NV = nv;
        writeCollection(sub.empty() ? root : root / sub, c);
    }
    std::vector<CollectionRow> rows() const { return listCollections(root.string() + "/", 1.56); }
    static std::string stored(const std::string& name) {
        std::string s = text::utf8ToCp1251(name);
        return s + std::string(100 - s.size(), ' ');
    }
    fs::path root;
};

std::vector<std::string> keysOf(const std::vector<CollectionRow>& rows) {
    std::vector<std::string> keys;
    for (const CollectionRow& r : rows) keys.push_back(r.key);
    return keys;
}

TEST_F(CollectionList, ProgramFolderFirstThenSubFoldersDescending) {
    add("", "Главная");
    add("2019", "Сборник 2019");
    add("2021", "Сборник 2021");
    add("base1", "Один");
    add("base10", "Десять");
    const auto found = rows();
    EXPECT_EQ(keysOf(found), (std::vector<std::string>{"/-/", "base10", "base1", "2021", "2019"}));
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0].name, stored("Главная"));
    EXPECT_EQ(found[3].name, stored("Сборник 2021"));
    EXPECT_EQ(rowOfKey(found, "base1"), 3);
    EXPECT_EQ(rowOfKey(found, "/-/"), 1);
    EXPECT_EQ(rowOfKey(found, "base"), 0);
}

TEST_F(CollectionList, CollectionsThatCannotBeOfferedAreLeftOut) {
    add("", "Старая", 1.50);
    add("other", "Другая версия", 1.55);
    add(".hidden", "Скрытая");
    add("held", "Занятая");
    add("good", "Годная");
    fs::create_directories(root / "empty");
    fs::create_directories(root / "broken");
    std::ofstream(root / "broken" / "base.set") << "not a table";
    std::ofstream(root / "plain-file") << "x";
    auto held = table::Table::open((root / "held" / "base.set").string());
    ASSERT_TRUE(held.isOk());
    EXPECT_EQ(keysOf(rows()), (std::vector<std::string>{"good"}));
}

TEST_F(CollectionList, NoneFound) {
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(rowOfKey({}, "/-/"), 0);
}

}  // namespace
}  // namespace arv3::testing
