/*
 * Builds the feedback letter's file name from one local time and a random number, and joins the
 * letter's fields into its text.
 */
#include "arv3/core/letter_file.h"

#include <cstdio>
#include <random>

namespace arv3 {

std::string letterFileName(const std::tm& t, unsigned random) {
    char name[64];
    // For 01:02:03 the seconds are 3600 + 120 + 3 = 3723.
    const long seconds = t.tm_hour * 3600L + t.tm_min * 60L + t.tm_sec;
    // random % 65536 keeps the last number between 0 and 65535 even for a larger argument.
    std::snprintf(name, sizeof name, "%04d%02d%02d_%ld_%u%s", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, seconds, random % 65536, kLetterExtension);
    return name;
}

std::string newLetterFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::random_device source;
    return letterFileName(local, std::uniform_int_distribution<unsigned>(0, 65535)(source));
}

std::string letterText(std::string_view name, std::string_view address, std::string_view message) {
    std::string text;
    text.append(name).append("\r\n\r\n").append(address).append("\r\n\r\n").append(message);
    return text;
}

}  // namespace arv3
