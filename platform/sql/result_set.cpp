#include "platform/sql/result_set.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>

#include "platform/sql/diagnostics.h"
#include "platform/sql/wide_text.h"
#include "platform/text/codepage.h"

namespace sql {
namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters must be UTF-16");

// Size of one SQLGetData piece; longer values take several.
constexpr std::size_t kPieceBytes = 64 * 1024;

Status statementFailure(SQLHSTMT statement, std::string_view what) {
    return Status::failure(diagnosticText(SQL_HANDLE_STMT, statement, what));
}

}  // namespace

ResultSet::~ResultSet() {
    SQLFreeHandle(SQL_HANDLE_STMT, statement_);
}

std::unique_ptr<ResultSet> ResultSet::run(void* connection, std::string_view query,
                                          Status& status) {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement))) {
        status = Status::failure(
            diagnosticText(SQL_HANDLE_DBC, connection, "cannot allocate a statement"));
        return nullptr;
    }
    std::unique_ptr<ResultSet> set(new ResultSet(statement));
    // Rows read once, in order: what SQL Server drivers stream without
    // holding the result. A driver that offers nothing else keeps its own.
    SQLSetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_CURSOR_FORWARD_ONLY)), 0);
    SQLSetStmtAttr(statement, SQL_ATTR_CONCURRENCY,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_CONCUR_READ_ONLY)), 0);
    std::u16string text = cp1251ToUtf16(query);
    const SQLRETURN rc = SQLExecDirectW(statement, reinterpret_cast<SQLWCHAR*>(text.data()),
                                        static_cast<SQLINTEGER>(text.size()));
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        status = statementFailure(statement, "the query cannot be run");
        return nullptr;
    }
    status = set->describe();
    if (status.ok()) status = set->fetch();
    if (!status.ok()) return nullptr;
    return set;
}

Status ResultSet::describe() {
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement_, &count)))
        return statementFailure(statement_, "cannot read the columns");
    if (count <= 0) return Status::failure("the statement returns no rows");
    columns_.resize(static_cast<std::size_t>(count));
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        std::u16string name(256, u'\0');
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLRETURN rc = SQL_ERROR;
        for (int attempt = 0; attempt < 2; ++attempt) {
            rc = SQLDescribeColW(statement_, static_cast<SQLUSMALLINT>(i),
                                 reinterpret_cast<SQLWCHAR*>(name.data()),
                                 static_cast<SQLSMALLINT>(name.size()), &nameLength, &type, &size,
                                 &digits, &nullable);
            if (!SQL_SUCCEEDED(rc) || nameLength < static_cast<SQLSMALLINT>(name.size())) break;
            name.assign(static_cast<std::size_t>(nameLength) + 1, u'\0');
        }
        if (!SQL_SUCCEEDED(rc)) return statementFailure(statement_, "cannot read the columns");
        name.resize(std::min<std::size_t>(static_cast<std::size_t>(nameLength), name.size()));
        Column& column = columns_[static_cast<std::size_t>(i - 1)];
        column.name = utf16ToCp1251(name);
        column.key = text::upper1251(column.name);
        column.sqlType = type;
        column.type = columnTypeOf(type, static_cast<unsigned long>(size));
    }
    return Status::success();
}

Status ResultSet::next() {
    if (eof_) return Status::success();
    return fetch();
}

Status ResultSet::fetch() {
    const SQLRETURN rc = SQLFetch(statement_);
    if (rc == SQL_NO_DATA) {
        eof_ = true;
        row_.clear();
        return Status::success();
    }
    if (!SQL_SUCCEEDED(rc)) {
        eof_ = true;
        row_.clear();
        return statementFailure(statement_, "cannot read the next row");
    }
    eof_ = false;
    // The cells keep their room from row to row.
    row_.resize(columns_.size());
    // Read in column order: drivers need not allow SQLGetData in any other.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Status status = readCell(i, row_[i]);
        if (!status.ok()) {
            eof_ = true;
            row_.clear();
            return status;
        }
    }
    return Status::success();
}

Status ResultSet::readCell(std::size_t index, Cell& cell) {
    const bool binary = isBinarySqlType(columns_[index].sqlType);
    const SQLSMALLINT target = binary ? SQL_C_BINARY : SQL_C_WCHAR;
    // Wide text ends each piece with a terminating unit; bytes need none.
    const std::size_t capacity = binary ? kPieceBytes : kPieceBytes - sizeof(SQLWCHAR);
    piece_.resize(kPieceBytes / sizeof(char16_t));
    cell.null = true;
    cell.data.clear();
    Utf16ToCp1251 convert;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(statement_, static_cast<SQLUSMALLINT>(index + 1), target, piece_.data(),
                       static_cast<SQLLEN>(kPieceBytes), &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return statementFailure(statement_, "cannot read a value");
        if (indicator == SQL_NULL_DATA) return Status::success();
        cell.null = false;
        const bool truncated =
            indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > capacity;
        const std::size_t length = truncated ? capacity : static_cast<std::size_t>(indicator);
        // Text goes from the driver's buffer through the table straight into the cell.
        if (binary)
            cell.data.append(reinterpret_cast<const char*>(piece_.data()), length);
        else
            convert.append(cell.data, piece_.data(), length / sizeof(char16_t));
        if (rc == SQL_SUCCESS || !truncated) break;
    }
    if (!binary) convert.finish(cell.data);
    return Status::success();
}

int ResultSet::find(std::string_view name) const {
    const std::string key = text::upper1251(name);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].key == key) return static_cast<int>(i);
    return -1;
}

int ResultSet::columnIndex(std::string_view name) const {
    return find(name);
}

ColumnType ResultSet::typeAt(int index) const {
    return columns_[static_cast<std::size_t>(index)].type;
}

std::string_view ResultSet::valueAt(int index) const {
    if (eof_ || index < 0 || static_cast<std::size_t>(index) >= row_.size()) return {};
    return row_[static_cast<std::size_t>(index)].data;
}

std::optional<ColumnType> ResultSet::columnType(std::string_view name) const {
    const int i = find(name);
    if (i < 0) return std::nullopt;
    return columns_[static_cast<std::size_t>(i)].type;
}

std::optional<std::string> ResultSet::value(std::string_view name) const {
    const int i = find(name);
    if (i < 0 || eof_) return std::nullopt;
    return row_[static_cast<std::size_t>(i)].data;
}

bool ResultSet::isNull(std::string_view name) const {
    const int i = find(name);
    return i >= 0 && !eof_ && row_[static_cast<std::size_t>(i)].null;
}

std::vector<std::string> ResultSet::columnNames() const {
    std::vector<std::string> names;
    for (const auto& column : columns_) names.push_back(column.name);
    return names;
}

}  // namespace sql
