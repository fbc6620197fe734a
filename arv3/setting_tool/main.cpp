// arv3-setting KEY: prints the arv3.ini line of a setting whose plain value
// it reads on standard input (UTF-8, one line), so that a password never
// stands on a command line where other users could see it. ftphost, ftpuser
// and ftppassword get their stored form; the other keys their value as given.
//
//   printf '%s' 'PASSWORD' | arv3-setting ftppassword >> arv3.ini
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "arv3/core/stored_setting.h"
#include "platform/text/codepage.h"

namespace {

constexpr std::string_view kStoredKeys[] = {"ftphost", "ftpuser", "ftppassword"};
constexpr std::string_view kPlainKeys[] = {"ftpport", "upgradesigner", "upgraderoot",
                                           "devmail", "siteurl",       "upgradeurl"};

bool among(std::string_view key, const auto& keys) {
    for (std::string_view k : keys)
        if (k == key) return true;
    return false;
}

int fail(const std::string& why) {
    std::cerr << "arv3-setting: " << why << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return fail("usage: printf '%s' VALUE | arv3-setting KEY");
    const std::string_view key = argv[1];
    const bool stored = among(key, kStoredKeys);
    if (!stored && !among(key, kPlainKeys)) return fail("unknown key " + std::string(key));

    std::string value{std::istreambuf_iterator<char>(std::cin), {}};
    if (!value.empty() && value.back() == '\n') value.pop_back();
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (value.find_first_of("\r\n") != std::string::npos) return fail("the value must be one line");
    if (!stored) {
        std::cout << key << "=" << value << "\n";
        return 0;
    }
    const std::string cp1251 = text::utf8ToCp1251(value);
    if (text::cp1251ToUtf8(cp1251) != value)
        return fail("the value must be UTF-8 text of code page 1251 characters");
    const auto line = arv3::encodeStoredSetting(cp1251);
    if (!line) return fail("the value is longer than 60 characters");
    std::cout << key << "=" << *line << "\n";
    return 0;
}
