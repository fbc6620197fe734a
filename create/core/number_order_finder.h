// The builder's older duplicate finder S_DUBL, which no window offers: it
// walks base.db1 in the order of F11 (held in memory; no ordering index file
// is ever opened) and writes the first pair it finds to "<start record>.txt".
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "platform/table/table.h"

namespace create {

// The run marker: a random number 0..65535, the date as yyyymmdd and the
// whole seconds since midnight, run together.
std::string runMarker(unsigned random, const std::tm& now);

struct FoundPair {
    std::string file;  // "<s>.txt"
    std::string text;  // its contents
};

// For start record s = 1, 2, ...: every record with s's untrimmed F11 that the
// marker filter lets through (SSEEK not beginning with `marker`, and not
// deleted while deleted records are hidden) is noted, in record order, and
// gets the marker in SSEEK. Two or more noted: returns the first two as the
// file " number CR LF record CR LF number CR LF record " and stops. Nothing
// when the end of the table is reached.
table::Result<std::optional<FoundPair>> findFirstPair(table::Table& documents,
                                                      const std::string& marker);

}  // namespace create
