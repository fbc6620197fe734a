#include "bench/import/reference_import.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/sql/column_type.h"
#include "platform/sql/wide_text.h"
#include "platform/text/codepage.h"

namespace bench {
namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

// UTF-16 to code page 1251 one character at a time, as before.
std::string charByChar(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDFFF) {
            const bool pair = u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                              text[i + 1] <= 0xDFFF;
            if (pair) ++i;
            out += '?';
            continue;
        }
        const int b = text::unicodeToCp1251(u);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

struct Column {
    std::string key;  // upper case
    int sqlType;
    sql::ColumnType type;
};

class Row : public create::SourceRow {
  public:
    Row(const std::vector<Column>& columns, const std::vector<std::string>& cells)
        : columns_(columns), cells_(cells) {}
    std::optional<sql::ColumnType> columnType(std::string_view name) const override {
        const int i = find(name);
        if (i < 0) return std::nullopt;
        return columns_[std::size_t(i)].type;
    }
    std::string value(std::string_view name) const override {
        const int i = find(name);
        return i < 0 ? std::string() : cells_[std::size_t(i)];
    }

  private:
    int find(std::string_view name) const {
        const std::string key = text::upper1251(name);
        for (std::size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i].key == key) return int(i);
        return -1;
    }
    const std::vector<Column>& columns_;
    const std::vector<std::string>& cells_;
};

bool readCell(SQLHSTMT st, std::size_t index, const Column& column, std::vector<char>& piece,
              std::string& cell) {
    const bool binary = sql::isBinarySqlType(column.sqlType);
    const std::size_t capacity = binary ? kPieceBytes : kPieceBytes - sizeof(SQLWCHAR);
    piece.resize(kPieceBytes);
    std::string bytes;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(st, SQLUSMALLINT(index + 1), binary ? SQL_C_BINARY : SQL_C_WCHAR,
                       piece.data(), SQLLEN(piece.size()), &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return false;
        if (indicator == SQL_NULL_DATA) break;
        const bool truncated = indicator == SQL_NO_TOTAL || std::size_t(indicator) > capacity;
        bytes.append(piece.data(), truncated ? capacity : std::size_t(indicator));
        if (rc == SQL_SUCCESS || !truncated) break;
    }
    if (binary) {
        cell = std::move(bytes);
    } else {
        std::u16string text(bytes.size() / 2, u'\0');
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
        cell = charByChar(text);
    }
    return true;
}

long fail(const char* what) {
    std::fprintf(stderr, "reference import: %s\n", what);
    return -1;
}

}  // namespace

long referenceImport(const std::string& connectionString, const std::string& table,
                     create::ImportProfile profile, table::Table& staging) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT st = SQL_NULL_HSTMT;
    struct Handles {
        SQLHENV& env;
        SQLHDBC& dbc;
        SQLHSTMT& st;
        ~Handles() {
            if (st) SQLFreeHandle(SQL_HANDLE_STMT, st);
            if (dbc) {
                SQLDisconnect(dbc);
                SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            }
            if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
        }
    } handles{env, dbc, st};
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)) ||
        !SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION,
                                     reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
        !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
        return fail("no ODBC environment");
    std::u16string cs = sql::cp1251ToUtf16(connectionString);
    SQLSMALLINT outLength = 0;
    if (!SQL_SUCCEEDED(SQLDriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR*>(cs.data()),
                                         SQLSMALLINT(cs.size()), nullptr, 0, &outLength,
                                         SQL_DRIVER_NOPROMPT)))
        return fail("cannot connect");
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) return fail("no statement");
    std::u16string query = sql::cp1251ToUtf16("SELECT * FROM " + table);
    if (!SQL_SUCCEEDED(SQLExecDirectW(st, reinterpret_cast<SQLWCHAR*>(query.data()),
                                      SQLINTEGER(query.size()))))
        return fail("the query cannot be run");
    SQLSMALLINT count = 0;
    SQLNumResultCols(st, &count);
    std::vector<Column> columns;
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(st, SQLUSMALLINT(i), name, 256, &nameLength, &type, &size, &digits,
                        &nullable);
        std::u16string n(reinterpret_cast<const char16_t*>(name), std::size_t(nameLength));
        columns.push_back({text::upper1251(sql::utf16ToCp1251(n)), type,
                           sql::columnTypeOf(type, static_cast<unsigned long>(size))});
    }
    std::vector<char> piece;
    std::vector<std::string> cells;
    long rows = 0;
    for (;;) {
        const SQLRETURN rc = SQLFetch(st);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return fail("cannot read a row");
        cells.assign(columns.size(), std::string());
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (!readCell(st, i, columns[i], piece, cells[i])) return fail("cannot read a value");
        if (!staging.append()) return fail("cannot append");
        for (const auto& [field, value] : create::mapRow(profile, Row(columns, cells)))
            if (!staging.setString(field, value)) return fail("cannot write a field");
        ++rows;
    }
    return rows;
}

}  // namespace bench
