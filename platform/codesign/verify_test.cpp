// The signature check against signatures made by the openssl command with a
// test CA made for the run.
#include "platform/codesign/verify.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/codesign/test_ca.h"
#include "platform/os/scratch_folder.h"

namespace codesign {
namespace {

using testing::Signer;
using testing::TestCa;

const std::string kPublisher = "ООО «Издатель»";
const std::string kProgram = std::string("#!/bin/sh\nexit 0\n\x00\x1a\xff binary tail", 32);

struct Fixture {
    os::testing::ScratchFolder folder;
    TestCa ca{folder.path(), "Test Root"};
    TestCa other{folder.path(), "Test Root"};  // the same name, another key
    Signer good = ca.issue(kPublisher);
    Signer otherName = ca.issue("Someone Else");
    Signer noCodeSigning = ca.issue(kPublisher, {.codeSigning = false});
    Signer noDigitalSignature = ca.issue(kPublisher, {.digitalSignature = false});
    Signer otherRoot = other.issue(kPublisher);
};

class SignatureCheck : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { fixture = std::make_unique<Fixture>(); }
    static void TearDownTestSuite() { fixture.reset(); }

    std::string path(const std::string& name) const { return fixture->folder.at(name); }
    std::string signedBy(const std::string& name, const Signer& s) const {
        EXPECT_TRUE(fixture->ca.writeSignedFile(path(name), kProgram, s)) << name;
        return path(name);
    }
    Publisher expected() const { return {fixture->ca.rootCertificate(), kPublisher}; }

    static std::unique_ptr<Fixture> fixture;
};
std::unique_ptr<Fixture> SignatureCheck::fixture;

std::string readAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeAll(const std::string& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST_F(SignatureCheck, RightlySignedPasses) {
    ASSERT_TRUE(fixture->ca.ok() && fixture->other.ok());
    const os::Status st = verifySignedProgram(signedBy("good", fixture->good), expected());
    EXPECT_TRUE(st) << st.message();
}

TEST_F(SignatureCheck, AnythingElseFails) {
    const std::string good = signedBy("good", fixture->good);
    const std::string bytes = readAll(good);
    writeAll(path("unsigned"), kProgram);
    std::string changed = bytes;
    changed[3] ^= 1;
    writeAll(path("content-changed"), changed);
    changed = bytes;
    changed[kProgram.size() + 40] ^= 1;
    writeAll(path("signature-changed"), changed);
    writeAll(path("bytes-inserted"), "x" + bytes);
    writeAll(path("two-roots.pem"),
             readAll(fixture->ca.rootCertificate()) + readAll(fixture->other.rootCertificate()));
    const std::string root = fixture->ca.rootCertificate();

    struct Case {
        const char* why;
        std::string file;
        Publisher publisher;
    } const cases[] = {
        {"unsigned", path("unsigned"), expected()},
        {"a byte of the program changed", path("content-changed"), expected()},
        {"a byte of the signature changed", path("signature-changed"), expected()},
        {"a byte inserted", path("bytes-inserted"), expected()},
        {"another publisher", signedBy("name", fixture->otherName), expected()},
        {"no codeSigning", signedBy("eku", fixture->noCodeSigning), expected()},
        {"no digitalSignature", signedBy("ku", fixture->noDigitalSignature), expected()},
        {"another root", signedBy("root", fixture->otherRoot), expected()},
        {"trusted by the other root only", good, {fixture->other.rootCertificate(), kPublisher}},
        {"no publisher expected", good, {root, ""}},
        {"publisher's name in another case", good, {root, "ооо «издатель»"}},
        {"root file of two certificates", good, {path("two-roots.pem"), kPublisher}},
        {"root file missing", good, {path("absent.pem"), kPublisher}},
        {"program missing", path("absent"), expected()},
    };
    for (const Case& c : cases) EXPECT_FALSE(verifySignedProgram(c.file, c.publisher)) << c.why;
}

}  // namespace
}  // namespace codesign
