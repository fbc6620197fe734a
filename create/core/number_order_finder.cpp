/*
 * Makes a run marker and finds the first pair of documents that share an F11 value. findFirstPair
 * groups record numbers by F11. For each record, it walks that record's group and stamps the SSEEK
 * of every record not yet marked. It stops at the first group where at least two records were
 * newly stamped, and returns a file name and a text built from the number and those two record
 * numbers.
 */
#include "create/core/number_order_finder.h"

#include <cstdio>
#include <map>
#include <vector>

#include "platform/table/hiding.h"

namespace create {

std::string runMarker(unsigned random, const std::tm& now) {
    char text[32];
    // Random is reduced mod 65536 (70000 gives "4464"). Then come the four-digit year, two-digit
    // month and day, and unpadded seconds since midnight (1:00:05 gives "3605").
    std::snprintf(text, sizeof text, "%u%04d%02d%02d%d", random % 65536, now.tm_year + 1900,
                  now.tm_mon + 1, now.tm_mday, now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec);
    return text;
}

table::Result<std::optional<FoundPair>> findFirstPair(table::Table& documents,
                                                      const std::string& marker) {
    const int f11 = documents.fieldIndex("F11");
    const int sseek = documents.fieldIndex("SSEEK");
    if (f11 < 0 || sseek < 0)
        return table::Status::error(table::StatusCode::InvalidArgument,
                                    documents.path() + ": no field F11 or SSEEK");
    // The order over F11: equal keys in record order.
    std::map<std::string, std::vector<std::uint32_t>> order;
    // Each record's key is kept so the second pass can reach its group in record order.
    std::vector<std::string> keys(documents.recordCount());
    for (std::uint32_t n = 1; n <= documents.recordCount(); ++n) {
        documents.goTo(n);
        if (const table::Status s = documents.readRaw(f11, keys[n - 1]); !s) return s;
        order[keys[n - 1]].push_back(n);
    }
    std::string value;
    // A group is met again at each of its members, but after the first visit all its records carry
    // the marker and nothing new is noted. So s is the lowest record number holding that F11.
    for (std::uint32_t s = 1; s <= documents.recordCount(); ++s) {
        std::vector<std::uint32_t> noted;
        for (const std::uint32_t n : order[keys[s - 1]]) {
            documents.goTo(n);
            if (const table::Status st = documents.readRaw(sseek, value); !st) return st;
            // Records already stamped with this marker, here or in an earlier call, are skipped,
            // so repeated calls move on to the next pair.
            if (value.starts_with(marker)) continue;
            // Deleted records are left out only while hiding is on.
            if (table::deletedHidden()) {
                const auto deleted = documents.deleted();
                if (!deleted) return deleted.status();
                if (*deleted) continue;
            }
            noted.push_back(n);
            if (const table::Status st = documents.writeString(sseek, marker); !st) return st;
        }
        // A group with fewer than two new records gives no pair, but its stamps stay.
        if (noted.size() < 2) continue;
        const std::string& number = keys[s - 1];
        // For F11 "123" and records 4 and 9 the text is " 123\r\n 4\r\n 123\r\n 9 ", and the file
        // name is s followed by ".txt".
        return std::optional<FoundPair>(
            FoundPair{std::to_string(s) + ".txt", " " + number + "\r\n " +
                                                      std::to_string(noted[0]) + "\r\n " + number +
                                                      "\r\n " + std::to_string(noted[1]) + " "});
    }
    // An empty result means no group had two unstamped records left.
    return std::optional<FoundPair>();
}

}  // namespace create
