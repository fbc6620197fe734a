// The delivered card template: its bytes, lines and placeholders.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace arv3 {
namespace {

// Reads the delivered template, whose path comes from CARD_TEMPLATE, in binary mode so CR LF pairs
// reach the tests unchanged.
std::string deliveredTemplate() {
    std::ifstream in(CARD_TEMPLATE, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Splits on CR LF only; the piece after the last break is always added, even when empty, so n
// breaks give n + 1 lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

// The search resumes one byte after each hit, so overlapping occurrences count too.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(CardTemplate, BytesAndLines) {
    const std::string text = deliveredTemplate();
    EXPECT_EQ(text.size(), 1941u);
    EXPECT_EQ(count(text, "\r\n"), 39u);
    EXPECT_EQ(count(text, "\n"), 39u);  // no bare line feed
    EXPECT_EQ(count(text, "\r"), 39u);  // no bare carriage return
    EXPECT_EQ(linesOf(text).size(), 40u);
    EXPECT_TRUE(text.ends_with("</html>"));
    EXPECT_TRUE(
        text.starts_with("<html>\r\n<META HTTP-EQUIV=\"Content-Type\" "
                         "CONTENT=\"text/html; charset=utf-8\">\r\n"));
    // Every byte below 0x80 keeps the template text the same in code page 1251 and in UTF-8.
    for (unsigned char c : text) EXPECT_LT(c, 0x80);
}

TEST(CardTemplate, PlaceholdersOccurOnceExceptLang4) {
    const std::string text = deliveredTemplate();
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"Item_F19", 1},   {"Item_F11", 1},   {"Item_F13", 1},   {"Item_F40", 1},
        {"Item_F21", 1},   {"Item_F22", 1},   {"Item_F99", 1},   {"Item_F30", 1},
        {"Item_F51", 1},   {"Item_F52", 1},   {"Item_F71", 1},   {"Item_F72", 1},
        {"Item_F54", 1},   {"Item_F57", 1},   {"Item_F54en", 1}, {"Item_F57en", 1},
        {"Item_F54de", 1}, {"Item_F57de", 1}, {"Item_F54fr", 1}, {"Item_F57fr", 1},
        {"Lang_4", 2},     {"Item_F54l4", 1}, {"Item_F57l4", 1}, {"Item_ImageBS", 1},
        {"Item_F01", 0},   {"Item_F98", 0},   {"Item_F51_1", 0}, {"Item_AnalogText", 1},
    };
    std::size_t total = 0;
    for (const auto& [name, n] : cases) {
        // The spaces inside the placeholder keep "<% Item_F51 %>" from matching "<% Item_F51_1
        // %>", and F54 from matching F54en.
        EXPECT_EQ(count(text, "<% " + name + " %>"), n) << name;
        total += n;
    }
    // Equal totals of "<%" and "%>" mean the template holds no placeholder outside this list.
    EXPECT_EQ(count(text, "<%"), total);
    EXPECT_EQ(count(text, "%>"), total);
}

TEST(CardTemplate, RemovableFieldsStandOnLinesOfTheirOwn) {
    const std::vector<std::string> lines = linesOf(deliveredTemplate());
    const std::vector<std::pair<int, std::string>> cases = {
        {13, "Item_F99"},     {16, "Item_F52"},   {20, "Item_F54"},   {21, "Item_F57"},
        {23, "Item_F54en"},   {24, "Item_F57en"}, {26, "Item_F54de"}, {27, "Item_F57de"},
        {29, "Item_F54fr"},   {30, "Item_F57fr"}, {32, "Item_F54l4"}, {33, "Item_F57l4"},
        {35, "Item_ImageBS"},
    };
    for (const auto& [line, name] : cases) {
        // The cases count template lines from 1.
        const std::string& text = lines[line - 1];
        EXPECT_EQ(count(text, "<% " + name + " %>"), 1u) << line;
        // One "<% Item_" per line means removeLineOf never keeps these lines for holding another
        // placeholder.
        EXPECT_EQ(count(text, "<% Item_"), 1u) << line;
    }
}

}  // namespace
}  // namespace arv3
