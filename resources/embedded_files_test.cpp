#include "resources/embedded_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string bytesOf(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(EmbeddedFiles, AreTheFilesOfThisBuild) {
    const struct {
        int resource;
        const char* file;
    } cases[] = {
        {resources::kPictureTool, PICTURE_PROGRAM},  {resources::kCardTemplate, CARD_TEMPLATE},
        {resources::kStarter, STARTER_PROGRAM},      {resources::kViewer, VIEWER_PROGRAM},
        {resources::kSearchProgram, SEARCH_PROGRAM},
    };
    for (const auto& c : cases) {
        const std::string expected = bytesOf(c.file);
        ASSERT_FALSE(expected.empty()) << c.file;
        EXPECT_TRUE(resources::embeddedFile(c.resource) == expected) << c.file;
    }
    EXPECT_EQ(resources::embeddedFile(resources::kCardTemplate).size(), 1941u);
    EXPECT_TRUE(resources::embeddedFile(1000).empty());
}

}  // namespace
