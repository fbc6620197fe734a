// File names of a collection, of the builder's working tables and of the
// end-user programs' settings tables. Names are lower case; the file layer
// resolves them without regard to case.
#pragma once

#include <array>
#include <string_view>

namespace collection::files {

// The collection.
inline constexpr std::string_view kDocumentTable = "base.db1";
inline constexpr std::string_view kDocumentMemo = "base.fpt";
inline constexpr std::string_view kUpperCaseTable = "base.db2";
inline constexpr std::string_view kCollectionHeader = "base.set";

// Marks that a builder step changing the collection leaves beside base.db1
// while it runs (their format: create/core/collection_marks.h): the merge
// journal, the copy's mark, and the subset cut's mark of base2.db1/base2.db2.
inline constexpr std::string_view kMergeJournal = "base.merge";
inline constexpr std::string_view kCopyMark = "base.copy";
inline constexpr std::string_view kSubsetMark = "base2.cut";

// Value catalogues.
inline constexpr std::string_view kCatalogueF19 = "ctf19.set";
inline constexpr std::string_view kCatalogueF13 = "ctf13.set";
inline constexpr std::string_view kCatalogueF511 = "ctf511.set";
inline constexpr std::string_view kCatalogueF51 = "ctf51.set";

// The full-text index set, one file per searched field.
inline constexpr std::string_view kIndexF11 = "i11.hsx";
inline constexpr std::string_view kIndexF13 = "i13.hsx";
inline constexpr std::string_view kIndexF19 = "i19.hsx";
inline constexpr std::string_view kIndexF51 = "i51.hsx";
inline constexpr std::string_view kIndexF511 = "i511.hsx";
inline constexpr std::string_view kIndexF54 = "i54.hsx";
inline constexpr std::string_view kIndexF57 = "i57.hsx";
inline constexpr std::string_view kIndexEN54 = "i54en.hsx";
inline constexpr std::string_view kIndexEN57 = "i57en.hsx";
inline constexpr std::string_view kIndexF71 = "i71.hsx";
inline constexpr std::string_view kIndexF72 = "i72.hsx";
inline constexpr std::array<std::string_view, 11> kIndexSet = {
    kIndexF11, kIndexF13,  kIndexF19,  kIndexF51, kIndexF511, kIndexF54,
    kIndexF57, kIndexEN54, kIndexEN57, kIndexF71, kIndexF72,
};

// The builder's staging table (DocumentRecord, code page 1251) and the
// subset and merge tables.
inline constexpr std::string_view kStagingTable = "sp1.dbf";
inline constexpr std::string_view kStagingMemo = "sp1.fpt";
inline constexpr std::string_view kSubsetDocumentTable = "base2.db1";
inline constexpr std::string_view kSubsetDocumentMemo = "base2.fpt";
inline constexpr std::string_view kSubsetUpperCaseTable = "base2.db2";

// Sub-folder of the program folder holding the issue tables.
inline constexpr std::string_view kIssueFolder = "temp";

// Settings tables of the end-user programs, in the program folder.
inline constexpr std::string_view kProgramSettings = "config.set";
inline constexpr std::string_view kViewerGeometry = "browser.set";
inline constexpr std::string_view kOpenCardTitles = "doc.set";

}  // namespace collection::files
