// The rows of one query, read one row at a time. The current row is read whole
// when the set moves onto it, so columns may be read in any order and more
// than once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/column_type.h"
#include "platform/sql/status.h"

namespace sql {

class ResultSet {
  public:
    ~ResultSet();
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    // Runs the query (code page 1251) on an open ODBC connection handle
    // (SQLHDBC) and moves to the first row. Null, with `status` holding the
    // driver's text, when the query cannot be run or returns no result set.
    static std::unique_ptr<ResultSet> run(void* connection, std::string_view query, Status& status);

    // True once the set has moved past its last row (at once for no rows).
    bool eof() const { return eof_; }

    // Moves to the next row; at the end eof() becomes true. A failure of the
    // driver leaves eof() true, so that a loop over the rows ends.
    Status next();

    // Columns are found by name without regard to case (code page 1251 upper
    // case); with two columns of one name the first counts.
    bool hasColumn(std::string_view name) const { return find(name) >= 0; }

    // The column's type; nullopt when the set has no such column.
    std::optional<ColumnType> columnType(std::string_view name) const;

    // The column's value in the current row: text in code page 1251 (a
    // character with no code page 1251 form as "?"), numbers and dates in the
    // driver's text form, binary columns as their bytes; NULL as the empty
    // text. Nullopt when there is no such column or the set is at its end.
    std::optional<std::string> value(std::string_view name) const;

    // Whether the column's value in the current row is NULL; false when there
    // is no such column or the set is at its end.
    bool isNull(std::string_view name) const;

    // Column names in the order of the set, as the driver gives them.
    std::vector<std::string> columnNames() const;

    // The same by the column's place in the set (0-based), for readers that
    // look their columns up once: the place of a name (-1 when there is no
    // such column), the type of a column in place, and its value in the
    // current row (empty at the end, for NULL, and for a place out of range).
    int columnIndex(std::string_view name) const;
    ColumnType typeAt(int index) const;
    std::string_view valueAt(int index) const;

  private:
    struct Column {
        std::string name;
        std::string key;  // name in upper case, for look-ups
        int sqlType = 0;
        ColumnType type = ColumnType::Other;
    };
    struct Cell {
        bool null = true;
        std::string data;
    };

    explicit ResultSet(void* statement) : statement_(statement) {}
    Status describe();
    Status fetch();
    Status readCell(std::size_t index, Cell& cell);
    int find(std::string_view name) const;

    void* statement_;  // SQLHSTMT
    std::vector<Column> columns_;
    std::vector<Cell> row_;
    std::vector<char16_t> piece_;  // SQLGetData buffer, kept between reads
    bool eof_ = true;
};

}  // namespace sql
