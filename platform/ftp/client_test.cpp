// The client against a real FTP server on loopback.
#include "platform/ftp/client.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ftp/test_server.h"
#include "platform/os/scratch_folder.h"

namespace ftp {
namespace {

namespace fs = std::filesystem;
using testing::ServerOptions;
using testing::TestServer;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

void PrintTo(Download d, std::ostream* os) {
    *os << (d == Download::done ? "done" : d == Download::tooLarge ? "tooLarge" : "failed");
}

namespace {

// Bytes that an ASCII-mode transfer would change.
std::string binaryBytes(std::size_t size) {
    std::string b;
    for (std::size_t i = 0; i < size; ++i)
        b += static_cast<char>("\r\n\x00\x1a\xff"[i % 5] + i % 7);
    return b + "\r\n\n";
}

class FtpClient : public ::testing::Test {
  protected:
    void SetUp() override {
        served.addFolder("srv");
        local.addFolder("here");
    }
    std::string servedPath(const std::string& name) const { return served.at("srv/" + name); }
    std::string localPath(const std::string& name) const { return local.at("here/" + name); }

    std::unique_ptr<TestServer> start(ServerOptions o = {}) {
        o.folder = served.at("srv");
        auto s = std::make_unique<TestServer>(o);
        EXPECT_NE(s->port(), 0) << "pyftpdlib did not start";
        return s;
    }
    std::unique_ptr<Client> client(const TestServer& s, std::string password = "") {
        const Address a{s.options().user, password.empty() ? s.options().password : password,
                        "127.0.0.1"};
        return Client::create(a, s.port());
    }

    std::size_t localFiles() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(local.at("here")), fs::directory_iterator()));
    }

    os::testing::ScratchFolder served, local;
};

constexpr std::uint64_t kAnySize = 1 << 20;

TEST_F(FtpClient, DownloadsAndUploadsByteForByte) {
    const auto server = start();
    const std::string bytes = binaryBytes(300000);
    writeAll(servedPath("upgrade2.arv"), bytes);
    writeAll(localPath("letter.l_1"), "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\r\nend");
    auto c = client(*server);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->open());
    ASSERT_EQ(c->download("upgrade2.arv", localPath("got.arv"), bytes.size()), Download::done);
    EXPECT_EQ(readAll(localPath("got.arv")), bytes);
    ASSERT_TRUE(c->upload(localPath("letter.l_1")));
    c->close();
    EXPECT_EQ(readAll(servedPath("letter.l_1")), "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\r\nend");
    // Only the two files: no partial download was left beside the target.
    EXPECT_EQ(localFiles(), 2u);
}

TEST_F(FtpClient, FailedDownloadLeavesTheLocalFile) {
    const auto server = start();
    writeAll(localPath("upgrade2.arv"), "1.50");
    auto c = client(*server);
    ASSERT_TRUE(c && c->open());
    EXPECT_EQ(c->download("upgrade2.arv", localPath("upgrade2.arv"), kAnySize), Download::failed);
    EXPECT_EQ(c->download("x.arv", local.at("missing-folder/x.arv"), kAnySize), Download::failed);
    EXPECT_EQ(readAll(localPath("upgrade2.arv")), "1.50");
    EXPECT_EQ(localFiles(), 1u);
}

TEST_F(FtpClient, LoginFailures) {
    const auto server = start();
    auto wrong = client(*server, "wrong");
    ASSERT_TRUE(wrong);
    EXPECT_FALSE(wrong->open());
    EXPECT_EQ(wrong->download("a", localPath("a"), kAnySize), Download::failed);
    wrong->close();
    wrong->close();

    for (const Address& empty : {Address{"", "p", "127.0.0.1"}, Address{"u", "", "127.0.0.1"}}) {
        auto c = Client::create(empty, server->port());
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->open());
    }
    auto closed = Client::create({"u", "p", "127.0.0.1"}, testing::freePort());
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->open());
}

TEST_F(FtpClient, UploadFailures) {
    const auto server = start({.writable = false});
    writeAll(localPath("letter.l_1"), "text");
    auto c = client(*server);
    ASSERT_TRUE(c && c->open());
    EXPECT_FALSE(c->upload(localPath("letter.l_1")));  // the server refuses writes
    EXPECT_FALSE(c->upload(localPath("absent.l_1")));
    EXPECT_FALSE(fs::exists(servedPath("letter.l_1")));
}

// A file past the size limit stops its transfer once the limit is passed,
// whether the server announces its size or it shows only as the bytes
// arrive; one of exactly the limit arrives whole.
TEST_F(FtpClient, SizeLimit) {
    writeAll(servedPath("small.arv"), "1.57");
    // Far more than a download may take; sparse, so it costs no disk.
    writeAll(servedPath("huge.exe"), "");
    fs::resize_file(servedPath("huge.exe"), std::uintmax_t{3} << 30);
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "size announced" : "size unknown");
        const auto server = start({.answersSize = announced});
        writeAll(localPath("huge.exe"), "earlier");
        auto c = client(*server);
        ASSERT_TRUE(c && c->open());
        EXPECT_EQ(c->download("small.arv", localPath("small.arv"), 4), Download::done);
        EXPECT_EQ(c->download("small.arv", localPath("refused.arv"), 3), Download::tooLarge);
        EXPECT_EQ(c->download("huge.exe", localPath("huge.exe"), 64 * 1024), Download::tooLarge);
        EXPECT_EQ(readAll(localPath("small.arv")), "1.57");
        EXPECT_EQ(readAll(localPath("huge.exe")), "earlier");
        EXPECT_EQ(localFiles(), 2u);  // no part file stays
        // A missing file is no file too large.
        EXPECT_EQ(c->download("absent.exe", localPath("absent.exe"), 3), Download::failed);
    }
}

// A peer that drips its data far below the floor is cut after one time-out,
// for a download and an upload alike.
TEST_F(FtpClient, DrippingPeerIsCut) {
    const auto server = start({.bytesPerSecond = 100});
    writeAll(servedPath("upgrade2.arv"), std::string(20000, '9'));
    // Both far below their whole limits: only the floor can cut them in time.
    writeAll(localPath("letter.l_1"), std::string(1 << 20, 'x'));
    auto c = client(*server);
    ASSERT_TRUE(c);
    c->setTimeout(2000);
    ASSERT_TRUE(c->open());
    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        const auto started = std::chrono::steady_clock::now();
        if (upload) {
            EXPECT_FALSE(c->upload(localPath("letter.l_1")));
        } else {
            EXPECT_EQ(c->download("upgrade2.arv", localPath("upgrade2.arv"), 256 << 20),
                      Download::failed);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    }
    c->close();
    EXPECT_FALSE(fs::exists(localPath("upgrade2.arv")));
    EXPECT_EQ(localFiles(), 1u);
}

// The data connection goes to the control connection's host whatever address
// the PASV reply names, and no proxy of the environment is used.
TEST_F(FtpClient, PassiveToTheControlHostWithoutProxy) {
    const auto server = start({.passiveAddress = "192.0.2.1"});
    writeAll(servedPath("f.bin"), "data");
    ::setenv("ftp_proxy", "http://127.0.0.1:1", 1);
    ::setenv("ALL_PROXY", "http://127.0.0.1:1", 1);
    auto c = client(*server);
    ASSERT_TRUE(c && c->open());
    EXPECT_EQ(c->download("f.bin", localPath("f.bin"), kAnySize), Download::done);
    ::unsetenv("ftp_proxy");
    ::unsetenv("ALL_PROXY");
    EXPECT_EQ(readAll(localPath("f.bin")), "data");
}

}  // namespace
}  // namespace ftp
