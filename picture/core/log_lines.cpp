#include "picture/core/log_lines.h"

#include <cstdio>

#include "platform/text/codepage.h"

namespace picture {

namespace {

std::string timeAndDate(const os::LocalDateTime& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d   %02d.%02d.%04d", t.hour, t.minute,
                  t.second, t.day, t.month, t.year);
    return buffer;
}

}  // namespace

std::string countLine(std::string_view count) {
    return text::utf8ToCp1251("Найдено ") + std::string(count) + text::utf8ToCp1251(" записей");
}

std::string startLine(const os::LocalDateTime& when) {
    return text::utf8ToCp1251("Выгрузка началась в ") + timeAndDate(when);
}

std::string endLine(const os::LocalDateTime& when) {
    return text::utf8ToCp1251("Выгрузка закончилась в ") + timeAndDate(when);
}

std::string durationLine(std::chrono::seconds duration) {
    const long long total = duration.count() < 0 ? 0 : duration.count();
    return text::utf8ToCp1251("Выгрузка продолжалась: " + std::to_string(total / 3600) + "ч." +
                              std::to_string(total / 60 % 60) + "мин." +
                              std::to_string(total % 60) + "сек.");
}

}  // namespace picture
