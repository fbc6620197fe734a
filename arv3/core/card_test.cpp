// Card pages of fixture documents in a real document table, compared byte for
// byte with pages written out by hand, and the picture files beside them.
#include "arv3/core/card.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "arv3/core/card_files.h"
#include "arv3/core/card_highlight.h"
#include "collection/structures.h"
#include "collection/table_structure.h"
#include "platform/table/create.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using Values = std::vector<std::pair<std::string, std::string>>;

// Turns a UTF-8 literal into code page 1251, the bytes stored in the fields that are not kept in
// UTF-8.
std::string cp(const std::string& utf8) {
    return text::utf8ToCp1251(utf8);
}

std::string inRed(const std::string& text) {
    return highlighted(text);
}

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// A value as stored in a field of `width` bytes: padded with blanks.
std::string pad(const std::string& value, std::size_t width) {
    return value + blanks(width - value.size());
}

// The card's lines of a title and an abstract, by their label ("54en", "57de").
std::string titleLine(const std::string& label, const std::string& value) {
    return "<div ><b >(" + label + ")</b>&nbsp; <font face=\"MS Sans Serif\" ><b >" + value +
           "</b></font></div>";
}
std::string abstractLine(const std::string& label, const std::string& value) {
    return "<div><font face=\"MS Sans Serif\" ><b>(" + label + ")</b>&nbsp; " + value +
           "</font></div>";
}

// A card page: the template's first five lines, `body`, and its last five.
std::string page(const std::vector<std::string>& body) {
    // The lines are joined with CR LF and no break after the last, so the page ends with "</html>"
    // like the template. "<% Item_AnalogText %>" stays in the tail because no fill replaces it.
    std::vector<std::string> lines = {
        "<html>", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">",
        "",       "<div>",
        "",
    };
    lines.insert(lines.end(), body.begin(), body.end());
    for (const char* line :
         {"", "", "<div ><font size=\"3\" >&nbsp; <% Item_AnalogText %></font></div>", "",
          "</html>"})
        lines.push_back(line);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    return out;
}

// Reads in binary so CR LF and NUL bytes stay as written.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // Creates or truncates the file, so any earlier content is gone.
    std::ofstream(path, std::ios::binary) << bytes;
}

class CardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and a per-process counter give each test its own folder; remove_all
        // clears a folder left by an earlier run.
        static std::atomic<int> counter{0};
        folder_ = fs::temp_directory_path() /
                  ("arv3_card_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The template is copied in under a lowercase name.
        fs::copy_file(CARD_TEMPLATE, folder_ / "doctemplate.htm");
        templatePath_ = (folder_ / "DocTemplate.HTM").string();  // found without regard to case
    }
    void TearDown() override {
        // The work areas are closed and the fixture's table released before the folder goes, so no
        // open table stands in it.
        table::WorkAreas::instance().closeAll();
        documents_.reset();
        fs::remove_all(folder_);
    }

    // base.db1 with one record per entry; the table stands on record 1.
    table::Table& documents(const std::vector<Values>& records) {
        // The table gets the structure of collection::kDocumentRecord, so every field the card
        // reads exists.
        const std::string path = (folder_ / "base.db1").string();
        EXPECT_TRUE(
            table::createTable(path, collection::toTableStructure(collection::kDocumentRecord))
                .isOk());
        auto opened = table::Table::open(path);
        EXPECT_TRUE(opened.isOk()) << opened.status().message();
        documents_ = std::move(*opened);
        for (const auto& values : records) {
            EXPECT_TRUE(documents_->append().isOk());
            for (const auto& [name, value] : values) {
                // DRAW is a memo field and needs setMemo; every other value is set as a string.
                const auto status = name == "DRAW" ? documents_->setMemo(name, value)
                                                   : documents_->setString(name, value);
                EXPECT_TRUE(status.isOk()) << name << ": " << status.message();
            }
        }
        // The card reads the current record, so the table is left on the first one.
        documents_->goTo(1);
        return *documents_;
    }

    // The card page is read from index.html in the folder.
    std::string cardPage() const { return readBytes(folder_ / "index.html"); }
    std::string folder() const { return folder_.string(); }

    fs::path folder_;
    std::string templatePath_;
    std::unique_ptr<table::Table> documents_;
};

// F54, F57, F71 and F72 in UTF-8 (the literals), every other text in code page 1251.
const Values kFullDocument = {
    {"F19", "RU"},
    {"F11", "2123456"},
    {"F13", "C1"},
    {"F40", "20240115"},
    {"F21", "2022101234"},
    {"F22", "20221001"},
    {"F99", cp("Примечание")},
    {"F30", "RU 2021100001"},
    {"F51_1", "F04B 1/00"},
    {"F51", "F04B 1/00; F04B 53/10"},
    {"F52", "417/410.1"},
    {"F71", "ООО Насос, ооо Вал, ооо Кран"},
    {"F72", "Иванов И.И."},
    {"F54", "Насос НАСОС-дозатор"},
    {"F57", "Поршень - шток - клапан"},
    {"EN54", "Pump pump"},
    {"EN57", "A pump."},
    {"DE54", "Pumpe"},
    {"DE57", "Eine Pumpe."},
    {"FR54", "Pompe"},
    {"FR57", "Une pompe."},
    {"LANG4", "IT"},
    {"L4_54", "Pompa"},
    {"L4_57", "Una pompa."},
    {"TYPE_DRAW", "gif"},
    {"DRAW", "GIF89a\\\\#00//x\\\\#26//y\\\\#00//"},
};

// CZAYAV and CF54 are given in code page 1251 because F71 and F54 are matched after conversion to
// it. CF57EN and CF72 are unset, so EN57 and F72 appear unmarked.
SearchCriteria fullDocumentSearch() {
    SearchCriteria c;
    c.CCOUNTRY = "RU";
    c.CNUMDOC = "2123";
    c.CS_MPK = "F04B";
    c.CZAYAV = cp("ооо");
    c.CF54 = cp("насос");
    c.CF57 = "-";
    c.CF54EN = "PUMP";
    return c;
}

TEST_F(CardTest, FullDocumentWithHighlightsAndPicture) {
    const CardOutcome outcome =
        writeCard(templatePath_, documents({kFullDocument}), fullDocumentSearch(), folder());
    EXPECT_TRUE(outcome.ok()) << outcome.picture.message() << outcome.page.message();
    // The extension comes from TYPE_DRAW "gif".
    EXPECT_EQ(outcome.CEXTPIC, "gif");
    // The expected bytes hold NULs, so the std::string literal keeps its full length, where a C
    // string would end at the first one.
    EXPECT_EQ(readBytes(folder_ / "draw_1.gif"), "GIF89a\0x\x1Ay\0"s);

    const std::string f71 = "ООО Насос, ооо Вал, ооо Кран";
    const std::string f54 = "Насос НАСОС-дозатор";
    const std::string f57 = "Поршень - шток - клапан";
    // Padding follows storage. F99 in code page 1251 takes 10 bytes of a 1024-byte field and
    // leaves 1014 blanks, while its UTF-8 form is 20 bytes, hence a pad to 1024 + 10. F71, F54 and
    // F57 are stored as UTF-8, so their blanks are the width less the UTF-8 size. F51 marks only
    // its first F04B, and the number is marked whole with its blanks because CNUMDOC is set.
    const std::string expected = page({
        "<font size=\"3\" ><b> (19)&nbsp;(11) </b> &nbsp;<b>" + inRed("RU") + " </b></font>",
        "<font size=\"3\" ><b >" + inRed(pad("2123456", 12)) + "</b>   </font>",
        "<font size=\"3\" ><b >(13)</b></font>&nbsp;",
        "<font size=\"3\" ><b >(40)</b>&nbsp; " + pad("C1", 12) + " 20240115</font>",
        "</div>",
        "<div ><font size=\"3\" ><b >(21)&nbsp;(22)</b>&nbsp; " + pad("2022101234", 32) +
            "  &nbsp;&nbsp; 20221001</font>",
        "</div>",
        // Written in UTF-8 like the rest of the page, blanks kept.
        "<div ><font size=\"3\" ><b >(99)</b>&nbsp; " + pad("Примечание", 1024 + 10) +
            "</font></div>",
        "<div ><font size=\"3\" ><b >(30)</b>&nbsp; " + pad("RU 2021100001", 2000) +
            "</font></div>",
        "<div ><font size=\"3\" ><b >(51)</b>&nbsp; " + inRed("F04B") +
            pad(" 1/00; F04B 53/10", 2000 - 4) + "</font></div>",
        "<div ><font size=\"3\" ><b >(52)</b>&nbsp; " + pad("417/410.1", 1024) + "</font></div>",
        "<div ><font size=\"3\" ><b >(71)</b>&nbsp; " + inRed("ООО") + " Насос, " + inRed("ооо") +
            " Вал, " + inRed("ооо") + " Кран" + blanks(2000 - f71.size()) + "</font></div>",
        "<div ><font size=\"3\" ><b >(72)</b>&nbsp; " + pad("Иванов И.И.", 2000) + "</font></div>",
        "",
        titleLine("54",
                  inRed("Насос") + " " + inRed("НАСОС") + "-дозатор" + blanks(2100 - f54.size())),
        abstractLine("57", "Поршень " + inRed("-") + " шток " + inRed("-") + " клапан" +
                               blanks(8200 - f57.size())),
        "",
        titleLine("54en", inRed("Pump") + " " + inRed("pump") + blanks(1024 - 9)),
        abstractLine("57en", pad("A pump.", 4096)),
        "",
        titleLine("54de", pad("Pumpe", 2000)),
        abstractLine("57de", pad("Eine Pumpe.", 8000)),
        "",
        titleLine("54fr", pad("Pompe", 2000)),
        abstractLine("57fr", pad("Une pompe.", 8000)),
        "",
        titleLine("54IT", pad("Pompa", 2000)),
        abstractLine("57IT", pad("Una pompa.", 8000)),
        "",
        "<div><hr><img src=\"draw_1.gif\" width=70% align=middle alt=\"\" /></div>",
    });
    EXPECT_EQ(cardPage(), expected);
}

TEST_F(CardTest, EmptyOptionalFieldsAndFourthLanguageAbstractOnly) {
    const Values sparse = {
        {"F19", "EP"},        {"F11", "1000001"},        {"F13", "A1"},
        {"F51", "B65D 1/02"}, {"F71", "Acme"},           {"F72", "Smith J."},
        {"F54", "Bottle"},    {"LANG4", "NL"},           {"L4_57", "Een fles."},
        {"DE54", blanks(10)}, {"DRAW", "not a picture"},
    };
    // With no search criteria nothing is highlighted. TYPE_DRAW is unset, so the DRAW memo gives
    // no picture file and CEXTPIC stays empty.
    const CardOutcome outcome = writeCard(templatePath_, documents({sparse}), {}, folder());
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.CEXTPIC, "");
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_FALSE(entry.path().filename().string().starts_with("draw_1")) << entry.path();

    // F99 and F52 are missing and DE54 holds only blanks, so their lines go, and so does the
    // picture line. Missing fixed-width fields such as F40 and F22 show as their blanks. The L4_54
    // line goes, but the L4_57 line stays with Lang_4 filled as "NL".
    const std::string expected = page({
        "<font size=\"3\" ><b> (19)&nbsp;(11) </b> &nbsp;<b>EP </b></font>",
        "<font size=\"3\" ><b >" + pad("1000001", 12) + "</b>   </font>",
        "<font size=\"3\" ><b >(13)</b></font>&nbsp;",
        "<font size=\"3\" ><b >(40)</b>&nbsp; " + pad("A1", 12) + " " + blanks(8) + "</font>",
        "</div>",
        "<div ><font size=\"3\" ><b >(21)&nbsp;(22)</b>&nbsp; " + blanks(32) + "  &nbsp;&nbsp; " +
            blanks(8) + "</font>",
        "</div>",
        "<div ><font size=\"3\" ><b >(30)</b>&nbsp; " + blanks(2000) + "</font></div>",
        "<div ><font size=\"3\" ><b >(51)</b>&nbsp; " + pad("B65D 1/02", 2000) + "</font></div>",
        "<div ><font size=\"3\" ><b >(71)</b>&nbsp; " + pad("Acme", 2000) + "</font></div>",
        "<div ><font size=\"3\" ><b >(72)</b>&nbsp; " + pad("Smith J.", 2000) + "</font></div>",
        "",
        titleLine("54", pad("Bottle", 2100)),
        "",
        "",
        "",
        "",
        abstractLine("57NL", pad("Een fles.", 8000)),
        "",
    });
    EXPECT_EQ(cardPage(), expected);
}

TEST_F(CardTest, UpperCasePictureTypeWithEmptyMemoGivesEmptyFile) {
    const CardOutcome outcome =
        writeCard(templatePath_, documents({{{"TYPE_DRAW", "JPG"}}}), {}, folder());
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.CEXTPIC, "jpg");  // the page names the file as it is written
    // An empty memo still writes the picture file, with no bytes in it.
    ASSERT_TRUE(fs::exists(folder_ / "draw_1.jpg"));
    EXPECT_EQ(fs::file_size(folder_ / "draw_1.jpg"), 0u);
    EXPECT_NE(cardPage().find("<img src=\"draw_1.jpg\""), std::string::npos);
}

TEST_F(CardTest, CardOfTheCurrentRecord) {
    table::Table& t = documents({{{"F19", "RU"}, {"F11", "1"}}, {{"F19", "US"}, {"F11", "2"}}});
    // The card follows the current record: once the table is moved to record 2, only "US" appears.
    t.goTo(2);
    // GBK_REPORT gives back a single status, here with an empty CEXTPIC.
    EXPECT_TRUE(GBK_REPORT(templatePath_, t, {}, "", folder()).isOk());
    EXPECT_NE(cardPage().find("<b>US </b>"), std::string::npos);
    EXPECT_EQ(cardPage().find("RU"), std::string::npos);
}

TEST_F(CardTest, EarlierPageIsReplaced) {
    // A longer earlier page, which the card must replace whole so that no trailing 'x' bytes are
    // left.
    writeBytes(folder_ / "index.html", std::string(5000, 'x'));
    EXPECT_TRUE(GBK_REPORT(templatePath_, documents({{}}), {}, "", folder()).isOk());
    EXPECT_TRUE(cardPage().starts_with("<html>\r\n"));
    EXPECT_TRUE(cardPage().ends_with("\r\n</html>"));
}

TEST_F(CardTest, MissingTemplateWritesAnEmptyPage) {
    writeBytes(folder_ / "index.html", "earlier card");
    // A missing template gives NotFound, yet it still leaves an empty index.html in place of the
    // earlier card.
    const table::Status status = GBK_REPORT((folder_ / "none.htm").string(),
                                            documents({kFullDocument}), {}, "gif", folder());
    EXPECT_EQ(status.code(), table::StatusCode::NotFound);
    ASSERT_TRUE(fs::exists(folder_ / "index.html"));
    EXPECT_EQ(cardPage(), "");
}

TEST_F(CardTest, TemplateThatIsNoSmallRegularFileReadsAsMissing) {
    const fs::path fifo = folder_ / "fifo.htm", zero = folder_ / "zero.htm",
                   large = folder_ / "large.htm";
    // A FIFO blocks an open for reading until a writer comes, /dev/zero never ends, and the third
    // file is one byte over kCardTemplateLimit.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", zero);
    writeBytes(large, std::string(kCardTemplateLimit + 1, 'x'));
    const table::Table& record = documents({kFullDocument});
    for (const fs::path& t : {fifo, zero, large}) {
        SCOPED_TRACE(t.filename());
        // Each round restores an earlier page so that the emptied page is checked afresh.
        writeBytes(folder_ / "index.html", "earlier card");
        // Neither waits for a writer nor reads without end.
        const table::Status status = GBK_REPORT(t.string(), record, {}, "gif", folder());
        EXPECT_EQ(status.code(), table::StatusCode::IoError);
        EXPECT_EQ(cardPage(), "");
    }
}

TEST_F(CardTest, UnreadableRecordLeavesNoEarlierPage) {
    const std::string path = (folder_ / "other.dbf").string();
    // A table with only F19 cannot give a document record, so the card fails with InvalidArgument
    // and the earlier index.html is deleted, not kept.
    const table::Structure fields = {{"F19", table::FieldType::Character, 2}};
    ASSERT_TRUE(table::createTable(path, fields).isOk());
    auto other = table::Table::open(path);
    ASSERT_TRUE(other.isOk());
    ASSERT_TRUE((*other)->append().isOk());
    writeBytes(folder_ / "index.html", "earlier card");
    EXPECT_EQ(GBK_REPORT(templatePath_, **other, {}, "", folder()).code(),
              table::StatusCode::InvalidArgument);
    EXPECT_FALSE(fs::exists(folder_ / "index.html"));
}

TEST_F(CardTest, DamagedPictureTypeWritesNoPictureButThePage) {
    // A slash, "htm", "bmp" and the short "gi" are each refused as picture types, while the page
    // is still written without a picture.
    for (const char* type : {"a/b", "htm", "bmp", "gi"}) {
        SCOPED_TRACE(type);
        // The fixture's table is released before documents() opens base.db1 anew for the next
        // type.
        documents_.reset();
        const CardOutcome outcome = writeCard(
            templatePath_, documents({{{"TYPE_DRAW", type}, {"DRAW", "x"}}}), {}, folder());
        EXPECT_EQ(outcome.picture.code(), table::StatusCode::InvalidArgument);
        EXPECT_TRUE(outcome.page.isOk());
        EXPECT_EQ(outcome.CEXTPIC, "");
        // A picture the shut-down would not erase is never written.
        for (const auto& entry : fs::directory_iterator(folder_))
            EXPECT_FALSE(entry.path().filename().string().starts_with("draw_1"));
        EXPECT_TRUE(fs::exists(folder_ / "index.html"));
    }
}

TEST_F(CardTest, PageThatCannotBeWrittenIsAnError) {
    // A folder that does not exist makes both the picture and the page fail with IoError.
    const std::string missing = (folder_ / "no_such_folder").string();
    const table::Table& record = documents({kFullDocument});
    const CardOutcome outcome = writeCard(templatePath_, record, {}, missing);
    EXPECT_EQ(outcome.picture.code(), table::StatusCode::IoError);
    EXPECT_EQ(outcome.page.code(), table::StatusCode::IoError);
    EXPECT_FALSE(outcome.pageWritten);
    // A missing template is an error too, but its empty page is written.
    const CardOutcome empty = writeCard((folder_ / "none.htm").string(), record, {}, folder());
    EXPECT_EQ(empty.page.code(), table::StatusCode::NotFound);
    EXPECT_TRUE(empty.pageWritten);
}

TEST_F(CardTest, EarlierPicturesAreErased) {
    // The names mix case and types. eraseCardPictures removes draw_1 with gif, tif, jpg or png in
    // any case, and it keeps draw_1.bmp and draw_2.gif.
    for (const char* name :
         {"draw_1.gif", "DRAW_1.TIF", "draw_1.jpg", "draw_1.png", "draw_1.bmp", "draw_2.gif"})
        writeBytes(folder_ / name, "p");
    EXPECT_TRUE(eraseCardPictures(folder()).isOk());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_))
        if (entry.path().filename().string().starts_with("draw"))
            left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"draw_1.bmp", "draw_2.gif"}));
    EXPECT_TRUE(eraseCardPictures(folder()).isOk());  // nothing left to erase
}

TEST_F(CardTest, CardFilesAreErasedAtTheEnd) {
    // eraseCardFiles removes draw_1.png and the page whatever their case, but it leaves the
    // template and draw_1.bmp.
    for (const char* name : {"draw_1.png", "INDEX.HTML", "doctemplate.htm", "draw_1.bmp"})
        writeBytes(folder_ / name, "p");
    EXPECT_TRUE(eraseCardFiles(folder()).isOk());
    EXPECT_FALSE(fs::exists(folder_ / "draw_1.png"));
    EXPECT_FALSE(fs::exists(folder_ / "INDEX.HTML"));
    EXPECT_TRUE(fs::exists(folder_ / "doctemplate.htm"));
    EXPECT_TRUE(fs::exists(folder_ / "draw_1.bmp"));
}

TEST(CardFolder, ProgramFolderOrTemporaryFolder) {
    // The flag picks the temporary folder over the program folder.
    EXPECT_EQ(cardFolder("/prog", "/tmp/x", false), "/prog");
    EXPECT_EQ(cardFolder("/prog", "/tmp/x", true), "/tmp/x");
}

TEST_F(CardTest, DocumentTableOfWorkAreaOne) {
    // documents() creates base.db1, and the fixture's handle is then dropped so that only the work
    // area will hold the table.
    documents({{}});
    documents_.reset();
    // While work area 1 is not yet used, cardDocuments has no table.
    EXPECT_EQ(cardDocuments(), nullptr);
    ASSERT_TRUE(
        table::WorkAreas::instance().use(1, (folder_ / "base.db1").string(), "MAINBASE").isOk());
    EXPECT_EQ(cardDocuments(), table::WorkAreas::instance().byAlias("MAINBASE"));
}

}  // namespace
}  // namespace arv3
