// The connection-string editor FormConn: the string in EditConn, a password
// in the masked EditPwd, "OK" and "Отмена".
#pragma once

#include <string>

namespace picture {

struct ConnectionEdit {
    bool confirmed = false;  // "OK"; "Отмена", Escape or the close box give false
    std::string connection;  // EditConn, code page 1251
    std::string password;    // EditPwd, code page 1251; never shown again
};

// Opens FormConn (modal) on the connection string, the password box empty,
// and returns when it has been closed.
ConnectionEdit editConnection(const std::string& connection);

}  // namespace picture
