// The signature check against signatures made by the openssl command with a
// test CA made for the run.
#include "platform/codesign/verify.h"

#include <gtest/gtest.h>
#include <openssl/cms.h>
#include <openssl/objects.h>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/codesign/appended_signature.h"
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
    std::string signedBy(const std::string& name, const Signer& s,
                         const testing::SignOptions& options = {}) const {
        EXPECT_TRUE(fixture->ca.writeSignedFile(path(name), kProgram, s, options)) << name;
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
    const std::string root = fixture->ca.rootCertificate();
    for (const std::string& file :
         {signedBy("good", fixture->good), signedBy("by-key-id", fixture->good, {.keyId = true}),
          signedBy("with-root", fixture->good, {.certificates = root})}) {
        const os::Status st = verifySignedProgram(file, expected());
        EXPECT_TRUE(st) << st.message();
    }
}

// The signer's digest must be SHA-256 or stronger.
TEST_F(SignatureCheck, OnlyStrongDigestsPass) {
    struct Case {
        const char* digest;
        bool passes;
    } const cases[] = {
        {"sha1", false}, {"sha224", false}, {"sha256", true}, {"sha384", true}, {"sha512", true},
    };
    for (const Case& c : cases) {
        const std::string file = signedBy(c.digest, fixture->good, {.digest = c.digest});
        const os::Status st = verifySignedProgram(file, expected());
        EXPECT_EQ(static_cast<bool>(st), c.passes) << c.digest << ": " << st.message();
    }
}

// So must be every certificate's signature on the way from the signer to the root.
TEST_F(SignatureCheck, OnlyStrongCertificateDigestsPass) {
    struct Case {
        const char* signer;        // the digest of the signer's certificate
        const char* intermediate;  // of an authority between it and the root; none when null
        bool passes;
    } const cases[] = {
        {"sha1", nullptr, false},   {"sha224", nullptr, false}, {"sha256", nullptr, true},
        {"sha384", nullptr, true},  {"sha512", nullptr, true},  {"sha256", "sha1", false},
        {"sha256", "sha256", true},
    };
    TestCa& ca = fixture->ca;
    for (const Case& c : cases) {
        const std::string name =
            std::string("cert-") + c.signer + "-" + (c.intermediate ? c.intermediate : "root");
        Signer intermediate;
        testing::SignOptions carry;
        if (c.intermediate) {
            intermediate = ca.issue("Test CA", {.digest = c.intermediate, .authority = true});
            carry.certificates = intermediate.certificate;
        }
        const Signer signer = ca.issue(
            kPublisher, {.digest = c.signer, .issuer = c.intermediate ? &intermediate : nullptr});
        const os::Status st = verifySignedProgram(signedBy(name, signer, carry), expected());
        EXPECT_EQ(static_cast<bool>(st), c.passes) << name << ": " << st.message();
        if (!c.passes) {
            EXPECT_NE(st.message().find("certificate's signature digest is too weak"),
                      std::string::npos)
                << st.message();
        }
    }
}

// The signature with an unsigned attribute of `bytes` added to its signer.
std::string withUnsignedAttribute(const std::string& file, std::size_t contentSize,
                                  const std::string& bytes) {
    const std::string der =
        file.substr(contentSize, file.size() - contentSize - kSignatureTrailerSize);
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der.size()));
    std::string out;
    unsigned char* again = nullptr;
    if (cms && CMS_unsigned_add1_attr_by_NID(sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms), 0),
                                             NID_pkcs9_unstructuredName, V_ASN1_OCTET_STRING,
                                             bytes.data(), static_cast<int>(bytes.size())) == 1) {
        const int length = i2d_CMS_ContentInfo(cms, &again);
        if (length > 0)
            out = file.substr(0, contentSize) +
                  signatureTrailer(std::string(reinterpret_cast<char*>(again),
                                               static_cast<std::size_t>(length)));
    }
    OPENSSL_free(again);
    CMS_ContentInfo_free(cms);
    return out;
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
    const std::string unsignedAttribute = withUnsignedAttribute(bytes, kProgram.size(), "x");
    ASSERT_FALSE(unsignedAttribute.empty());
    writeAll(path("unsigned-attribute"), unsignedAttribute);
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
        {"an unsigned attribute added", path("unsigned-attribute"), expected()},
        {"a certificate outside the chain carried",
         signedBy("extra", fixture->good, {.certificates = fixture->other.rootCertificate()}),
         expected()},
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

// Every byte of a signed file counts: changed anywhere (content, signature,
// block or marker) in its low bit, its case bit (a letter of a name, the form
// of a tag) or its high bit (the form of a length), the file fails.
TEST_F(SignatureCheck, EveryChangedByteFails) {
    const std::string bytes = readAll(signedBy("flip-source", fixture->good));
    ASSERT_TRUE(verifySignedProgram(path("flip-source"), expected()));
    const std::string flipped = path("flipped");
    std::vector<std::string> passed;
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (const unsigned char change : {0x01, 0x20, 0x80}) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ change);
            writeAll(flipped, changed);
            if (verifySignedProgram(flipped, expected()))
                passed.push_back(std::to_string(at) + " ^ " + std::to_string(change));
        }
    EXPECT_TRUE(passed.empty()) << bytes.size()
                                << " bytes; passed: " << ::testing::PrintToString(passed);
}

}  // namespace
}  // namespace codesign
