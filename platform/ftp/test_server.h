// Test support: a real FTP server on loopback, pyftpdlib run by Debian's own
// Python, serving one folder to one user on a free port, at full speed or
// dripping.
#pragma once

#include <sys/types.h>

#include <string>

namespace ftp::testing {

struct ServerOptions {
    std::string folder{};  // served folder; must exist
    std::string user = "tester";
    std::string password = "s3cret-Pw";
    bool writable = true;  // the user may store files
    std::string log{};     // the server's own log file; empty: none
    // The address the server names in its PASV replies; empty: its own.
    std::string passiveAddress{};
    // At most this many bytes a second on each data connection, both ways,
    // in small pieces; 0: no limit.
    int bytesPerSecond = 0;
    // Answers SIZE; else a client learns a file's size only as it arrives.
    bool answersSize = true;
};

class TestServer {
  public:
    // Starts the server and waits until it greets; port() is 0 when it never did.
    explicit TestServer(ServerOptions options);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    const ServerOptions& options() const { return options_; }

  private:
    ServerOptions options_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A loopback port that nothing listened on a moment ago.
int freePort();

}  // namespace ftp::testing
