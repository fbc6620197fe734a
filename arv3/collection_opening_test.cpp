// The collection opening over fixture folders, in process.
#include "arv3/collection_opening.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "arv3/shell_fixture.h"
#include "platform/os/files.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

namespace fs = std::filesystem;
using testing::FixtureCollection;
using testing::FixtureSettings;
using text::utf8ToCp1251;

// Each test works in its own folder under the system temporary folder, named by the process id and
// the test's name, so two tests never share fixture files. The program state is reset for each
// test.
class CollectionOpening : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("arv3-open-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Any folder left by an earlier run that stopped before TearDown is cleared first, so the
        // fixture files are always freshly written.
        fs::remove_all(root);
        fs::create_directories(root);
        s = ProgramState{};
        // TEKDIR ends in a slash, so the opening can join file names to it directly.
        // FolderAndAreas builds the expected BASEDIR the same way, as root + "/col/".
        s.TEKDIR = root.string() + "/";
        // A nonzero ISDISK counts as a writable disk, as in the writable case of
        // ViewerGeometryCopiedOnAWritableDiskOnly, where 1 means writable and 0 read-only.
        s.ISDISK = 1 << 20;
    }
    void TearDown() override {
        // The work areas are one instance for the whole process. They are closed before the folder
        // is removed, so that no table of this test stays open into the next one.
        table::WorkAreas::instance().closeAll();
        fs::remove_all(root);
    }
    // With an empty sub the collection is written into the program folder itself, which is where
    // the "/-/" and empty keys point.
    void write(const FixtureSettings& settings, const FixtureCollection& collection,
               const std::string& sub = "") {
        testing::writeProgramFolder(root, settings);
        testing::writeCollection(sub.empty() ? root : root / sub, collection);
    }
    // The sample holds four documents, which is why NRLASTREC, AGRID and AS_MPKA count 4 in the
    // tests below.
    FixtureCollection sample() const {
        FixtureCollection c;
        c.documents = testing::sampleDocuments();
        c.NAME = "Патенты России";
        return c;
    }
    fs::path root;
    ProgramState s;
};

TEST_F(CollectionOpening, OutcomesOfTheChecks) {
    struct Case {
        const char* name;
        double settingsVersion;
        double collectionVersion;
        std::string key;
        OpenOutcome expected;
    } const cases[] = {
        {"program folder", 1.56, 1.56, "/-/", OpenOutcome::Opened},
        {"empty key names the program folder", 1.56, 1.56, "", OpenOutcome::Opened},
        {"sub-folder", 1.56, 1.56, "col", OpenOutcome::Opened},
        {"removed sub-folder", 1.56, 1.56, "gone", OpenOutcome::FolderMissing},
        {"settings not stamped", 0, 1.56, "/-/", OpenOutcome::SettingsVersion},
        {"collection of another version", 1.56, 1.55, "/-/", OpenOutcome::CollectionVersion},
    };
    // Each case removes and rewrites the folder, so the files of one case never feed the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        FixtureSettings settings;
        settings.NV = c.settingsVersion;
        settings.IS_BASE = c.key;
        FixtureCollection collection = sample();
        collection.NV = c.collectionVersion;
        // The collection goes into "col" for any key other than the program folder. For the key
        // "gone" the folder therefore does not exist, and the expected outcome is FolderMissing.
        write(settings, collection, c.key == "/-/" || c.key.empty() ? "" : "col");
        EXPECT_EQ(openCollection(s, true).outcome, c.expected);
    }
}

TEST_F(CollectionOpening, FolderAndAreas) {
    FixtureSettings settings;
    settings.IS_BASE = "col";
    write(settings, sample(), "col");
    // Default settings and a collection without L_ISLB build no start-up list. So NLASTREC stays 0
    // and AGRID stays empty, while NRLASTREC is the sample's four records.
    ASSERT_EQ(openCollection(s, true).outcome, OpenOutcome::Opened);
    EXPECT_EQ(s.KATADOL, "col");
    EXPECT_EQ(s.BASEDIR, root.string() + "/col/");
    auto& areas = table::WorkAreas::instance();
    EXPECT_EQ(areas.selected(), 1);
    const std::pair<int, const char*> aliases[] = {{1, "MAINBASE"},  {2, "RUSBASE"},
                                                   {3, "MYCONFIG"},  {4, "BASECONFIG"},
                                                   {5, "DOCSPISOK"}, {10, "temp_base"}};
    for (const auto& [area, alias] : aliases) EXPECT_EQ(areas.aliasOf(area), alias) << area;
    EXPECT_EQ(s.NRLASTREC, 4);
    EXPECT_EQ(s.NLASTREC, 0);
    EXPECT_TRUE(s.AGRID.empty());
}

// Without the kind catalogue, AS_F13 keeps only its single empty entry. The history lists show
// that ANUMDOC is reset, while AS_F54EN keeps the value set before the opening.
TEST_F(CollectionOpening, ValueListsFromTheCatalogues) {
    FixtureCollection collection = sample();
    collection.withKindCatalogue = false;
    write({}, collection);
    s.history.AS_F54EN = {"", "KEPT"};
    ASSERT_EQ(openCollection(s, true).outcome, OpenOutcome::Opened);
    EXPECT_EQ(s.ACOUNTRY, (ValueList{"", "RU", "SU"}));
    EXPECT_EQ(s.AS_F13, ValueList{""});
    // Each classification code is padded with blanks to 18 characters. For example, "A61K 31/00"
    // has 10 characters, so 8 blanks follow it.
    const std::string pad(18 - 10, ' ');
    EXPECT_EQ(s.AS_MPK1,
              (ValueList{"", "A61K 31/00" + pad, "A61K 35/00" + pad, "B01D 53/00" + pad}));
    EXPECT_EQ(s.AS_MPK, s.AS_MPK1);
    EXPECT_EQ(s.AS_MPKA.size(), 4u);
    EXPECT_EQ(s.history.ANUMDOC, ValueList{""});
    EXPECT_EQ(s.history.AS_F54EN, (ValueList{"", "KEPT"}));
}

TEST_F(CollectionOpening, StartUpListAndRunValues) {
    FixtureSettings settings;
    settings.STR_MAS = 300;
    settings.FONT_SIZE = 14;
    settings.WINCLOSE = true;
    FixtureCollection collection = sample();
    collection.L_ISLB = true;
    write(settings, collection);
    s.criteria.CF54 = "OLD";
    // The opening empties the search strings, so CF54, set to "OLD" here, must come back empty.
    ASSERT_EQ(openCollection(s, true).outcome, OpenOutcome::Opened);
    EXPECT_EQ(s.NSTRMAS, 300);
    EXPECT_EQ(s.VFONTSIZE, 14);
    EXPECT_EQ(s.VMWIDTH, 1230);
    EXPECT_TRUE(s.L_WINCLOSE);
    EXPECT_TRUE(s.criteria.CF54.empty());
    ASSERT_EQ(s.AGRID.size(), 4u);
    EXPECT_EQ(s.shown.NLENMAS, 4);
    // Index 2 is the third document of the sample, so its row number is 3.
    EXPECT_EQ(s.AGRID[2], (ResultRow{"A61K 35/00", "SU 100200      ", "A1", 3}));
    EXPECT_EQ(s.shown.ATEXT[2], (ExportRow{"A61K 35/00", "SU 100200      ", "A1"}));
}

TEST_F(CollectionOpening, ViewerLeftOpenStopsOnlyTheFirstCall) {
    write({}, sample());
    // Holding browser.set open in shared mode makes the exclusive probe fail. The probe runs only
    // when first is true, so the second call opens the collection.
    auto viewer = table::Table::open(root.string() + "/browser.set", {table::Share::Shared});
    ASSERT_TRUE(viewer.isOk());
    EXPECT_EQ(openCollection(s, true).outcome, OpenOutcome::ViewerLeftOpen);
    EXPECT_EQ(openCollection(s, false).outcome, OpenOutcome::Opened);
}

TEST_F(CollectionOpening, ViewerGeometryCopiedOnAWritableDiskOnly) {
    FixtureSettings settings;
    settings.FONT_SIZE = 16;
    settings.WINCLOSE = true;
    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable);
        write(settings, sample());
        s.ISDISK = writable ? 1 : 0;
        s.L_WINCLOSE = false;
        ASSERT_EQ(openCollection(s, true).outcome, OpenOutcome::Opened);
        // The tables are closed before browser.set is reopened here to read what the opening wrote
        // into it.
        table::WorkAreas::instance().closeAll();
        auto viewer = table::Table::open(root.string() + "/browser.set");
        ASSERT_TRUE(viewer.isOk());
        // On a read-only disk the fixture's FONT_SIZE of 12 stays in browser.set, and L_WINCLOSE
        // stays false. On a writable disk the settings' 16 is copied in.
        EXPECT_EQ(*(*viewer)->getNumber("FONT_SIZE"), writable ? 16 : 12);
        EXPECT_EQ(s.L_WINCLOSE, writable);
    }
}

TEST_F(CollectionOpening, TablesThatDoNotPairUpAreNotOpened) {
    write({}, sample());
    {
        // base.db2 is cut from four records to three. It is closed at the end of the block, before
        // the opening runs.
        auto upper = table::Table::open(root.string() + "/base.db2");
        ASSERT_TRUE(upper.isOk());
        ASSERT_TRUE((*upper)->truncate(3).isOk());
    }
    const OpenResult result = openCollection(s, true);
    EXPECT_EQ(result.outcome, OpenOutcome::PairMismatch);
    EXPECT_EQ(result.documents, 4u);
    EXPECT_EQ(result.upperCase, 3u);
    EXPECT_EQ(table::WorkAreas::instance().at(1), nullptr);
    EXPECT_EQ(table::WorkAreas::instance().at(2), nullptr);
    EXPECT_EQ(pairMismatchText(4, 3),
              utf8ToCp1251("База данных повреждена: в base.db1 4 записей, в base.db2 3. Выберите "
                           "другую базу или обратитесь к разработчику."));
}

TEST_F(CollectionOpening, TablesOnlyReadAreOpenedReadOnly) {
    const struct {
        bool deleteMode;
        bool headerReadOnly;  // by its permissions
        bool documentsWritable, headerWritable;
    } cases[] = {
        {false, false, false, true}, {true, false, true, true}, {false, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleteMode);
        table::WorkAreas::instance().closeAll();
        fs::remove_all(root);
        write({}, sample());
        fs::permissions(root / "base.set", c.headerReadOnly ? fs::perms(0444) : fs::perms(0644));
        s.LDELETER = c.deleteMode;
        ASSERT_EQ(openCollection(s, true).outcome, OpenOutcome::Opened);
        auto& areas = table::WorkAreas::instance();
        EXPECT_EQ(!areas.at(1)->readOnly(), c.documentsWritable);
        EXPECT_EQ(!areas.at(2)->readOnly(), c.documentsWritable);
        EXPECT_EQ(!areas.at(4)->readOnly(), c.headerWritable);
        EXPECT_TRUE(areas.at(10)->readOnly());  // the last catalogue
        EXPECT_FALSE(areas.at(3)->readOnly());  // config.set
    }
}

// A run value no int can hold is a damaged settings table, never a wrapped
// or undefined number.
TEST_F(CollectionOpening, RunValueOutOfRangeIsATableError) {
    write({}, sample());
    const fs::path config = root / "config.set";
    auto opened = table::Table::open(config.string());
    ASSERT_TRUE(opened.isOk());
    // The offset starts at 1, past the deletion flag byte, and adds the widths of the fields that
    // come before STR_MAS.
    std::size_t offset = 1;  // the deletion flag
    for (const auto& f : (*opened)->structure()) {
        if (f.name == "STR_MAS") break;
        offset += f.width;
    }
    // The table is closed so its file can be rewritten byte by byte.
    opened->reset();
    std::string bytes = os::readFile(config.string()).value;
    // The header size is stored little-endian in bytes 8 and 9. The first record starts right
    // after it.
    const std::size_t header =
        static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
    // Six bytes of the field are overwritten with "  9e99", a value no int can hold.
    bytes.replace(header + offset, 6, "  9e99");
    ASSERT_TRUE(os::writeFile(config.string(), bytes));
    EXPECT_EQ(openCollection(s, true).outcome, OpenOutcome::TableError);
}

TEST_F(CollectionOpening, MissingHeaderIsATableError) {
    write({}, sample());
    // The collection header base.set is removed, so the opening cannot open it.
    fs::remove(root / "base.set");
    EXPECT_EQ(openCollection(s, true).outcome, OpenOutcome::TableError);
}

}  // namespace
}  // namespace arv3
