// The connection address of an FTP endpoint: "ftp://USER:PASSWORD@HOST", the
// one form the programs join their endpoint settings into. Its parts travel
// apart from here on: the client never puts the login into a URL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ftp {

inline constexpr int kDefaultPort = 21;

struct Address {
    std::string user;
    std::string password;
    std::string host;
};

// The address text of the parts, or nothing when a part holds what the form
// cannot carry unambiguously: a user name or password with a colon, at sign,
// slash, question mark or control character, or a host that is empty or holds
// one of those, a blank, '#', '%', '[', ']' or '\'. Joining such parts would
// move part of the password into the host, or a command into the login.
std::optional<std::string> joinAddress(const Address& parts);

// The parts of an address text "ftp://USER:PASSWORD@HOST" (scheme without
// regard to case). Fails on any other form, and on parts that joinAddress
// refuses. User and password may be empty here; an empty one fails the login.
std::optional<Address> parseAddress(std::string_view address);

// A port setting: empty gives kDefaultPort, digits 1 to 65535 that port;
// anything else fails.
std::optional<int> parsePort(std::string_view setting);

}  // namespace ftp
