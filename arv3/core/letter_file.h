// The feedback letter file: its name, made from one reading of the clock and
// a random number, and its content.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace arv3 {

inline constexpr const char* kLetterExtension = ".l_1";

// yyyymmdd, "_", the seconds since midnight, "_", the random number (0 to
// 65535), ".l_1"; numbers in decimal without leading zeros. Date and seconds
// come from the one local time given, so a letter written at midnight never
// gets the date of one day and the seconds of the other.
std::string letterFileName(const std::tm& localTime, unsigned random);

// letterFileName of the clock's current local time and a number from the
// system's random source: letters of many users meet in one server folder,
// and numbers seeded from the clock would repeat among those sent at once.
std::string newLetterFileName();

// The name, reply address and message as the fields hold them, untrimmed,
// joined by CR LF CR LF (code page 1251).
std::string letterText(std::string_view name, std::string_view address, std::string_view message);

}  // namespace arv3
