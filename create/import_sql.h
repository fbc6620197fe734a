// The import's use of the SQL table driver: the builder's one driver, the
// connection to SQL Server and its release.
#pragma once

#include <string>

#include "platform/sql/driver.h"

namespace create {

// The driver of the builder's run; its result sets and connections live until
// they are closed or the program ends.
sql::Driver& importDriver();

// Connects with "Driver={SQL Server};Server=...;Database=...;Uid=...;Pwd=...;"
// (texts in code page 1251, each value quoted the ODBC way, so that no value
// can add or change an attribute). Returns the connection handle, or 0 when no
// connection could be made or a value cannot be written into a connection
// string. The password is registered as a secret of the error reports. Tests
// add driver attributes through CREATE_TEST_ODBC_ATTRIBUTES.
int SQL_CONNECTDATABASE(const std::string& server, const std::string& database,
                        const std::string& login, const std::string& password);

// Closes the connection; false, keeping it, when the driver refuses (a result
// set of the connection is open, the handle is unknown, the driver failed).
bool SQL_DISCONNECT(int handle);

}  // namespace create
