// The record count that the export shows before it starts: a count query made
// from the user's query, and the count read back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace picture {

// "Select count(*) as cnt", a line break, and the part of the query that begins
// with its first " from " (found without regard to case), at most 1000
// characters of it, as it stands. Nullopt when the query holds no " from "
// (for instance when FROM begins a line): then no count is made.
std::optional<std::string> countQueryFor(std::string_view query);

// The count's text as an integer: an optional sign and digits, in the range of
// the progress bar's maximum. Nullopt for anything else.
std::optional<int> countValue(std::string_view text);

}  // namespace picture
