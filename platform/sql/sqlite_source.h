// Test fixture: a SQLite database file reached through the SQLite ODBC driver
// registered as "SQL Server" in a private odbcinst.ini.
#pragma once

#include <string>

namespace sql::test {

// Path of the SQLite ODBC driver library, empty when it is not installed.
std::string sqliteOdbcLibrary();

// Makes a private folder with an odbcinst.ini that registers the SQLite driver
// as "SQL Server" and points ODBCSYSINI at it. Call before the first ODBC call
// of the process; later calls do nothing. Returns the folder.
const std::string& registerSqlServerDriver();

// The bytes as an SQL blob literal, X'...'.
std::string blobLiteral(const std::string& bytes);

// A fresh SQLite database file in its own temporary folder, removed with it.
class SqliteSource {
  public:
    SqliteSource();
    ~SqliteSource();
    SqliteSource(const SqliteSource&) = delete;
    SqliteSource& operator=(const SqliteSource&) = delete;

    const std::string& path() const { return path_; }

    // Runs SQL text (UTF-8) on the file; false with a message on failure.
    bool exec(const std::string& sqlText, std::string* error = nullptr);

    // Whether a table of that name exists in the file.
    bool hasTable(const std::string& name);

  private:
    std::string folder_;
    std::string path_;
};

}  // namespace sql::test
