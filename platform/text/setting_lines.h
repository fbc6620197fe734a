// The lines of a "key=value" settings file (create.ini, arv3.ini,
// picture.ini): blank lines and "#" comments left out, every part trimmed of
// blanks, tabs and the CR of a CR LF line end.
#pragma once

#include <string_view>
#include <vector>

namespace text {

struct SettingLine {
    int number = 0;         // from 1, blank and comment lines counted
    std::string_view text;  // the whole line
    bool assigned = false;  // holds "="; key and value are empty otherwise
    std::string_view key, value;
};

// Views into `file`, which must outlive them.
std::vector<SettingLine> settingLines(std::string_view file);

}  // namespace text
