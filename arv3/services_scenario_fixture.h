// Scenario runs of the real search program against a real FTP server on
// loopback (pyftpdlib): the update endpoint of arv3.ini, with a test CA for
// the updater's signature.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>

#include "arv3/core/stored_setting.h"
#include "arv3/shell_scenario_fixture.h"
#include "platform/codesign/test_ca.h"
#include "platform/ftp/test_server.h"
#include "platform/text/codepage.h"

namespace arv3::testing {

inline const std::string kFtpUser = "arv3user";
inline const std::string kFtpPassword = "Zq7-pw!s3cret";
inline const std::string kSigner = "ООО «Издатель»";

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Endpoint {
    std::string host = "127.0.0.1";
    std::string user = kFtpUser;
    std::string password = kFtpPassword;
    std::string port;  // empty: the test server's
    std::string signer = kSigner;
    std::string root;  // empty: the test CA's
    std::string devmail = "dev@example.org";
};

class ServicesScenario : public Arv3Scenario {
  protected:
    void SetUp() override {
        Arv3Scenario::SetUp();
        fs::create_directories(served());
        write({}, sample());
    }

    fs::path served() const { return root / "srv"; }
    fs::path serverLog() const { return root / "ftp.log"; }

    void startServer(bool writable = true) {
        server = std::make_unique<ftp::testing::TestServer>(
            ftp::testing::ServerOptions{.folder = served().string(),
                                        .user = kFtpUser,
                                        .password = kFtpPassword,
                                        .writable = writable,
                                        .log = serverLog().string()});
        ASSERT_NE(server->port(), 0) << "pyftpdlib did not start";
    }

    // arv3.ini of the program folder, the login in its stored form.
    void writeSettings(const Endpoint& e = {}) {
        const auto stored = [](const std::string& utf8) {
            return *encodeStoredSetting(text::utf8ToCp1251(utf8));
        };
        const std::string port = e.port.empty() && server ? std::to_string(server->port()) : e.port;
        writeBytes(program() / "arv3.ini",
                   "ftphost=" + stored(e.host) + "\nftpuser=" + stored(e.user) + "\nftppassword=" +
                       stored(e.password) + "\nftpport=" + port + "\nupgradesigner=" + e.signer +
                       "\nupgraderoot=" + (e.root.empty() && ca ? ca->rootCertificate() : e.root) +
                       "\ndevmail=" + e.devmail + "\n");
    }

    codesign::testing::TestCa& testCa() {
        if (!ca) {
            fs::create_directories(root / "ca");
            ca = std::make_unique<codesign::testing::TestCa>((root / "ca").string(), "Test Root");
            EXPECT_TRUE(ca->ok());
        }
        return *ca;
    }

    // Neither the program's output nor any file it or the server wrote holds
    // the password.
    void expectNoPassword(const ScenarioResult& r) const {
        const auto holds = [](const std::string& text) {
            return text.find(kFtpPassword) != std::string::npos;
        };
        for (const std::string& line : r.lines) EXPECT_FALSE(holds(line)) << line;
        EXPECT_FALSE(holds(r.stdoutText));
        EXPECT_FALSE(holds(r.stderrText));
        std::vector<fs::path> files = {fs::path(ARV3_BINARY).parent_path() / "ErrorLog.htm"};
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path() != serverLog()) files.push_back(entry);
        for (const fs::path& f : files)
            if (fs::exists(f)) {
                EXPECT_FALSE(holds(readBytes(f))) << f;
            }
    }

    std::unique_ptr<ftp::testing::TestServer> server;
    std::unique_ptr<codesign::testing::TestCa> ca;
};

}  // namespace arv3::testing
