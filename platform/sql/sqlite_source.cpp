#include "platform/sql/sqlite_source.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sql::test {
namespace {

std::string makeTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/sqltest.XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

std::string sqliteOdbcLibrary() {
    for (const char* candidate :
         {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
          "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/odbc/libsqlite3odbc.so",
          "/usr/local/lib/libsqlite3odbc.so"})
        if (std::filesystem::exists(candidate)) return candidate;
    return {};
}

namespace {

// The private configuration folder, removed when the process ends.
struct PrivateConfig {
    PrivateConfig() : folder(makeTempFolder()) {
        std::ofstream ini(folder + "/odbcinst.ini");
        ini << "[SQL Server]\nDescription=SQLite standing in for SQL Server\nDriver="
            << sqliteOdbcLibrary() << "\n";
        ini.close();
        setenv("ODBCSYSINI", folder.c_str(), 1);
        unsetenv("ODBCINSTINI");
    }
    ~PrivateConfig() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

}  // namespace

const std::string& registerSqlServerDriver() {
    static const PrivateConfig config;
    return config.folder;
}

std::string blobLiteral(const std::string& bytes) {
    static const char* const digits = "0123456789ABCDEF";
    std::string out = "X'";
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out + "'";
}

SqliteSource::SqliteSource() : folder_(makeTempFolder()), path_(folder_ + "/source.db") {}

SqliteSource::~SqliteSource() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

bool SqliteSource::exec(const std::string& sqlText, std::string* error) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path_.c_str(), &db) == SQLITE_OK;
    char* message = nullptr;
    if (ok) ok = sqlite3_exec(db, sqlText.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok && error) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

bool SqliteSource::hasTable(const std::string& name) {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open(path_.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", -1,
                               &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return found;
}

}  // namespace sql::test
