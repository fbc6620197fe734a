// Times and dates in the user's formats, as the system's locale gives them.
#pragma once

#include <string>

#include "platform/os/file_time.h"

namespace os {

// The time of day in the locale's long time format, with its seconds and
// without a time zone (UTF-8): "09:04:07" in a Russian locale.
std::string longTimeText(const LocalDateTime& when);

// The date in the locale's short date format (UTF-8), "05.03.2024" in a
// Russian locale.
std::string shortDateText(const LocalDateTime& when);

}  // namespace os
