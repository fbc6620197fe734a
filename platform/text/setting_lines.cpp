#include "platform/text/setting_lines.h"

namespace text {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::vector<SettingLine> settingLines(std::string_view file) {
    std::vector<SettingLine> lines;
    int number = 0;
    while (!file.empty()) {
        const auto end = file.find('\n');
        SettingLine line;
        line.number = ++number;
        line.text = trimmed(file.substr(0, end));
        file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
        if (line.text.empty() || line.text.front() == '#') continue;
        if (const auto eq = line.text.find('='); eq != std::string_view::npos) {
            line.assigned = true;
            line.key = trimmed(line.text.substr(0, eq));
            line.value = trimmed(line.text.substr(eq + 1));
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace text
