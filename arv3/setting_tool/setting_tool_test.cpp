// The setting tool run as the administrator runs it, the value on its input.
#include <gtest/gtest.h>

#include <fstream>

#include "arv3/core/stored_setting.h"
#include "platform/os/child_process.h"
#include "platform/os/scratch_folder.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

struct ToolRun {
    int code;
    std::string output;
};

ToolRun run(const os::testing::ScratchFolder& folder, const std::vector<std::string>& args,
        const std::string& input) {
    std::ofstream(folder.at("in"), std::ios::binary) << input;
    std::vector<std::string> argv = {ARV3_SETTING};
    argv.insert(argv.end(), args.begin(), args.end());
    const int code =
        os::testing::runChild(argv, {.input = folder.at("in"), .output = folder.at("out")});
    std::ifstream out(folder.at("out"), std::ios::binary);
    return {code, std::string(std::istreambuf_iterator<char>(out), {})};
}

TEST(SettingTool, PrintsTheLine) {
    os::testing::ScratchFolder folder;
    const ToolRun password = run(folder, {"ftppassword"}, "Пароль 1\n");
    ASSERT_EQ(password.code, 0) << password.output;
    const std::string prefix = "ftppassword=";
    ASSERT_EQ(password.output.substr(0, prefix.size()), prefix);
    const std::string stored =
        password.output.substr(prefix.size(), password.output.size() - prefix.size() - 1);
    EXPECT_EQ(decodeStoredSetting(stored), text::utf8ToCp1251("Пароль 1"));

    EXPECT_EQ(run(folder, {"devmail"}, "dev@example.org").output, "devmail=dev@example.org\n");
}

TEST(SettingTool, RefusesWhatItCannotStore) {
    os::testing::ScratchFolder folder;
    EXPECT_EQ(run(folder, {"ftppassword"}, std::string(61, 'x')).code, 2);
    EXPECT_EQ(run(folder, {"ftppassword"}, "two\nlines").code, 2);
    EXPECT_EQ(run(folder, {"ftppassword"}, "日本").code, 2);
    EXPECT_EQ(run(folder, {"colour"}, "red").code, 2);
    EXPECT_EQ(run(folder, {}, "x").code, 2);
}

}  // namespace
}  // namespace arv3
