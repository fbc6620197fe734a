#include "platform/sql/driver.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "platform/sql/diagnostics.h"
#include "platform/sql/wide_text.h"
#include "platform/text/codepage.h"

namespace sql {
namespace {

// SQLDriverConnect takes the length as a 16-bit number.
constexpr std::size_t kMaxConnectionString = 32767;

}  // namespace

Driver::Driver() {
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return;
    if (!SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION,
                                     reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return;
    }
    environment_ = env;
}

Driver::~Driver() {
    closeAll();
    for (const auto& [handle, dbc] : connections_) {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    if (environment_) SQLFreeHandle(SQL_HANDLE_ENV, environment_);
}

int Driver::connect(std::string_view connectionString, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = redact(std::move(text), secretsOf(connectionString));
        return 0;
    };
    if (!environment_) return fail("the ODBC driver manager is not available");
    if (connectionString.size() > kMaxConnectionString)
        return fail("the connection string is too long");
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment_, &dbc)))
        return fail(diagnosticText(SQL_HANDLE_ENV, environment_, "cannot allocate a connection"));
    std::u16string text = cp1251ToUtf16(connectionString);
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()),
                                           static_cast<SQLSMALLINT>(text.size()), nullptr, 0,
                                           &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        std::string why = diagnosticText(SQL_HANDLE_DBC, dbc, "the connection was refused");
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return fail(std::move(why));
    }
    connections_[++lastHandle_] = dbc;
    return lastHandle_;
}

Status Driver::open(int handle, std::string_view query, int area, std::string_view alias) {
    const auto connection = connections_.find(handle);
    if (connection == connections_.end()) return Status::failure("no such connection");
    if (area <= 0) return Status::failure("no such work area");
    const std::string key = text::upper1251(alias);
    if (key.empty()) return Status::failure("an alias is needed");
    for (const auto& [number, other] : areas_)
        if (number != area && other.alias == key)
            return Status::failure("the alias is in use in another work area");
    close(area);
    Status status = Status::success();
    auto set = ResultSet::run(connection->second, query, status);
    if (!set) return status;
    areas_[area] = Area{handle, key, std::move(set)};
    return Status::success();
}

ResultSet* Driver::resultSet(int area) const {
    const auto it = areas_.find(area);
    return it == areas_.end() ? nullptr : it->second.set.get();
}

ResultSet* Driver::resultSet(std::string_view alias) const {
    const std::string key = text::upper1251(alias);
    for (const auto& [number, entry] : areas_)
        if (entry.alias == key) return entry.set.get();
    return nullptr;
}

void Driver::close(int area) {
    areas_.erase(area);
}

void Driver::closeAll() {
    areas_.clear();
}

Status Driver::disconnect(int handle) {
    const auto connection = connections_.find(handle);
    if (connection == connections_.end()) return Status::failure("no such connection");
    for (const auto& [number, entry] : areas_)
        if (entry.handle == handle)
            return Status::failure("a result set of this connection is still open");
    if (!SQL_SUCCEEDED(SQLDisconnect(connection->second)))
        return Status::failure(
            diagnosticText(SQL_HANDLE_DBC, connection->second, "the driver did not disconnect"));
    SQLFreeHandle(SQL_HANDLE_DBC, connection->second);
    connections_.erase(connection);
    return Status::success();
}

}  // namespace sql
