// The search benchmark's query mix: queries drawn with a fixed seed from the
// generated collection's own texts, in groups, each one a search the program
// runs (SearchCriteria) and the same question put to SQLite FTS5.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arv3/core/search_criteria.h"

namespace bench {

// The fields a query fills. Title and applicant searches are strict, so that
// both engines answer the same substring question.
enum class Shape {
    Title,           // strict title
    TitleApplicant,  // strict title, applicant filter
    TitleCountry,    // strict title, country filter
    Applicant,       // strict applicant
    Number,          // number (always a substring test)
};

struct MixQuery {
    int group = 0;  // index into mixGroups()
    Shape shape = Shape::Title;
    std::string first;   // title, applicant or number (code page 1251, upper case)
    std::string second;  // applicant or country of the two-field shapes
};

// Group names in drawing order.
const std::vector<std::string>& mixGroups();

// Queries per group.
inline constexpr int kQueriesPerGroup = 12;

// The mix for a collection of `documents` documents (bench::documentText),
// the same for the same size and seed; groups one after the other in the order
// of mixGroups(), then shuffled with the same seed. The queries of the group
// that matches nothing are checked against every title.
std::vector<MixQuery> drawMix(std::uint32_t documents, std::uint64_t seed);

// What the search program is asked.
arv3::SearchCriteria criteriaOf(const MixQuery& q);

// One line of text and back (for the processes of their own).
std::string encode(const MixQuery& q);
bool decode(const std::string& line, MixQuery& q);

// A printable form of the query's texts (UTF-8).
std::string describe(const MixQuery& q);

}  // namespace bench
