#include "create/import_sql.h"

#include <cstdlib>

#include "platform/kit/error_handler.h"
#include "platform/sql/connection_string.h"

namespace create {
namespace {

// Attributes that tests and benchmarks add to the connection string through
// CREATE_TEST_ODBC_ATTRIBUTES ("KEY=VALUE;..."): StepAPI=1 makes the SQLite
// ODBC driver that stands in for SQL Server stream its rows, as SQL Server's
// drivers do, instead of loading the whole result first. Never set by the
// product; a text that does not read as attributes adds nothing.
std::string testAttributes() {
    const char* text = std::getenv("CREATE_TEST_ODBC_ATTRIBUTES");
    if (text == nullptr) return {};
    const auto attributes = sql::parseConnectionString(text);
    if (!attributes) return {};
    return sql::buildConnectionString(*attributes).value_or(std::string());
}

}  // namespace

sql::Driver& importDriver() {
    static sql::Driver driver;
    return driver;
}

int SQL_CONNECTDATABASE(const std::string& server, const std::string& database,
                        const std::string& login, const std::string& password) {
    if (!password.empty()) kit::registerSecret(password);
    const auto text = sql::sqlServerConnectionString(server, database, login, password);
    if (!text) return 0;
    return importDriver().connect(*text + testAttributes());
}

bool SQL_DISCONNECT(int handle) {
    return importDriver().disconnect(handle).ok();
}

}  // namespace create
