// The lines that the export writes into its log Memo2 (code page 1251).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/os/file_time.h"

namespace picture {

// "Найдено N записей" with the count as the server gave it.
std::string countLine(std::string_view count);

// "Выгрузка началась в " and the time and date in the system's long time and
// short date formats, three blanks apart.
std::string startLine(const os::LocalDateTime& when);

// "Выгрузка закончилась в " and the time and date as in startLine.
std::string endLine(const os::LocalDateTime& when);

// "Выгрузка продолжалась: Hч.Mмин.Sсек." in whole seconds; the hours are not
// cut to a day.
std::string durationLine(std::chrono::seconds duration);

}  // namespace picture
