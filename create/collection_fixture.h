// Fixtures of the builder's scenario tests that work on whole collections:
// folders with a collection, settings tables and loose files, and reading a
// header back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "collection/collection_tables.h"
#include "collection/settings_tables.h"
#include "create/core/index_build.h"
#include "hsx/hsx.h"
#include "platform/os/files.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace create::testing {

// Makes `folder` the current folder while it lives (the creators write there).
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~InFolder() {
        table::WorkAreas::instance().closeAll();
        std::filesystem::current_path(previous_);
    }

  private:
    std::filesystem::path previous_;
};

inline void touch(const std::filesystem::path& file, const std::string& bytes = "x") {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A file's bytes; empty when it cannot be read.
inline std::string contents(const std::filesystem::path& file) {
    return os::readFile(file.string()).value;
}

// The regular files of a folder with their bytes; hidden ones (the
// scenario's own) left out.
inline std::map<std::string, std::string> filesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.front() != '.') out[name] = contents(e.path());
    }
    return out;
}

// Sets a header-like field of the first record of a table.
inline void setField(const std::filesystem::path& tablePath, const std::string& field,
                     const std::string& text) {
    auto t = table::Table::open(tablePath.string());
    ASSERT_TRUE(t) << t.status().message();
    ASSERT_TRUE((*t)->setString(field, text));
}

inline void setNumber(const std::filesystem::path& tablePath, const std::string& field,
                      double value) {
    auto t = table::Table::open(tablePath.string());
    ASSERT_TRUE(t) << t.status().message();
    ASSERT_TRUE((*t)->setNumber(field, value));
}

// A field of the first record as stored (padded), or "<error>".
inline std::string storedField(const std::filesystem::path& tablePath, const std::string& field) {
    auto t = table::Table::open(tablePath.string());
    if (!t) return "<error>";
    auto v = (*t)->getString(field);
    return v ? *v : "<error>";
}

inline double storedNumber(const std::filesystem::path& tablePath, const std::string& field) {
    auto t = table::Table::open(tablePath.string());
    if (!t) return -1;
    auto v = (*t)->getNumber(field);
    return v ? *v : -1;
}

inline std::uint32_t recordCount(const std::filesystem::path& tablePath) {
    auto t = table::Table::open(tablePath.string());
    return t ? (*t)->recordCount() : 0xFFFFFFFFu;
}

// An empty collection (with its staging table) and the header record, named.
inline void makeCollection(const std::filesystem::path& folder, const std::string& name = "") {
    InFolder in(folder);
    ASSERT_TRUE(collection::CRBASE1(collection::kCollectionKind));
    ASSERT_TRUE(collection::CRBASE2(collection::kCollectionKind));
    ASSERT_TRUE(collection::BASESET());
    if (!name.empty()) setField(folder / "base.set", "NAME", name);
}

// The eleven index files of an empty collection, as the index step writes
// them over no records.
inline void makeEmptyIndexes(const std::filesystem::path& folder) {
    for (const create::IndexDef& def : create::kIndexDefs) {
        const int h = hsx::HS_CREATE((folder / def.file).string(), 10, def.keySize, true, 2);
        ASSERT_GE(h, 0) << def.file;
        hsx::HS_CLOSE(h);
    }
}

// Appends a document record and its upper-case twin to the collection.
inline void appendDocument(const std::filesystem::path& folder, const std::string& country,
                           const std::string& number, const std::string& title) {
    auto db1 = table::Table::open((folder / "base.db1").string());
    ASSERT_TRUE(db1) << db1.status().message();
    ASSERT_TRUE((*db1)->append());
    ASSERT_TRUE((*db1)->setString("F19", country));
    ASSERT_TRUE((*db1)->setString("F11", number));
    ASSERT_TRUE((*db1)->setString("F54", text::cp1251ToUtf8(title)));
    auto db2 = table::Table::open((folder / "base.db2").string());
    ASSERT_TRUE(db2) << db2.status().message();
    ASSERT_TRUE((*db2)->append());
    ASSERT_TRUE((*db2)->setString("F54R", text::upper1251(title)));
}

inline void makeSettings(const std::filesystem::path& folder) {
    InFolder in(folder);
    ASSERT_TRUE(collection::CREATESET());
    ASSERT_TRUE(collection::CREATEBS());
    ASSERT_TRUE(collection::DOCSET());
}

// Names of the entries of a folder, hidden ones included, sorted.
inline std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace create::testing
