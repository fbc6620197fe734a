/*
 * Builds the export log's lines in code page 1251. Fixed texts are converted from UTF-8 and joined
 * either with the count exactly as given, or with the time and date in the system's formats.
 */
#include "picture/core/log_lines.h"

#include "platform/os/locale_formats.h"
#include "platform/text/codepage.h"

namespace picture {

namespace {

// The system's long time and short date, three blanks apart.
std::string timeAndDate(const os::LocalDateTime& t) {
    // The time, the blanks and the date are converted together, because the system texts are
    // treated as UTF-8.
    return text::utf8ToCp1251(os::longTimeText(t) + "   " + os::shortDateText(t));
}

}  // namespace

std::string countLine(std::string_view count) {
    // The count is appended as it stands between the two converted texts, without any conversion
    // of its own.
    return text::utf8ToCp1251("Найдено ") + std::string(count) + text::utf8ToCp1251(" записей");
}

std::string startLine(const os::LocalDateTime& when) {
    return text::utf8ToCp1251("Выгрузка началась в ") + timeAndDate(when);
}

std::string endLine(const os::LocalDateTime& when) {
    return text::utf8ToCp1251("Выгрузка закончилась в ") + timeAndDate(when);
}

std::string durationLine(std::chrono::seconds duration) {
    // A negative duration counts as 0 seconds. For example, 3723 s gives 3723/3600 = 1 hour,
    // 3723/60 % 60 = 2 minutes and 3723 % 60 = 3 seconds.
    const long long total = duration.count() < 0 ? 0 : duration.count();
    return text::utf8ToCp1251("Выгрузка продолжалась: " + std::to_string(total / 3600) + "ч." +
                              std::to_string(total / 60 % 60) + "мин." +
                              std::to_string(total % 60) + "сек.");
}

}  // namespace picture
