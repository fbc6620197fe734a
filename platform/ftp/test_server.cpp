#include "platform/ftp/test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/os/child_process.h"

namespace ftp::testing {
namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool greetsOnce(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a = loopback(port);
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    char reply[4] = {};
    pollfd p{s, POLLIN, 0};
    ok = ok && ::poll(&p, 1, 2000) == 1 && ::recv(s, reply, 3, MSG_WAITALL) == 3;
    ::close(s);
    return ok && std::string(reply, 3) == "220";
}

// pyftpdlib set up as its own command line does it (one user, the folder, the
// write permission, the passive address), with the data connections
// throttled when a rate is given and without SIZE when so asked.
constexpr const char* kServer = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
host, port, user, password, folder, perm, rate, nat, size = sys.argv[1:]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, folder, perm=perm)
FTPHandler.authorizer = authorizer
FTPHandler.masquerade_address = nat or None
if int(rate):
    ThrottledDTPHandler.read_limit = ThrottledDTPHandler.write_limit = int(rate)
    FTPHandler.dtp_handler = ThrottledDTPHandler
if not int(size):
    FTPHandler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k != 'SIZE'}
FTPServer((host, int(port)), FTPHandler).serve_forever()
)";

bool exited(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in a = loopback(0);
    socklen_t size = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

TestServer::TestServer(ServerOptions options) : options_(std::move(options)) {
    // Another process may take the free port first: then try another.
    for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) {
        const int port = freePort();
        const std::vector<std::string> argv = {"/usr/bin/python3",
                                               "-c",
                                               kServer,
                                               "127.0.0.1",
                                               std::to_string(port),
                                               options_.user,
                                               options_.password,
                                               options_.folder,
                                               options_.writable ? "elradfmwMT" : "elr",
                                               std::to_string(options_.bytesPerSecond),
                                               options_.passiveAddress,
                                               options_.answersSize ? "1" : "0"};
        pid_ = os::testing::startChild(argv, {.output = options_.log});
        if (pid_ < 0) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < until) {
            if (greetsOnce(port)) {
                port_ = port;
                break;
            }
            if (exited(pid_)) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (port_ == 0 && pid_ > 0) {
            os::testing::stopChild(pid_);
            pid_ = -1;
        }
    }
}

TestServer::~TestServer() {
    os::testing::stopChild(pid_);
}

}  // namespace ftp::testing
