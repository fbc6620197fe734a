// Test support: a certificate authority made at test time by the openssl
// command (no key is ever committed), its signer certificates, and signed
// program files in the appended layout.
#pragma once

#include <string>

namespace codesign::testing {

struct Signer {
    std::string certificate;  // PEM paths
    std::string key;
};

struct SignerOptions {
    bool codeSigning = true;         // extended key usage codeSigning, else emailProtection
    bool digitalSignature = true;    // key usage digitalSignature, else nonRepudiation
    std::string digest = "sha256";   // openssl's name of the digest its issuer signs with
    const Signer* issuer = nullptr;  // an authority issued by the root; else the root
    bool authority = false;          // a CA certificate (keyCertSign) that can issue signers
};

struct SignOptions {
    std::string certificates{};     // a PEM file of further certificates to carry
    bool keyId = false;             // the signer named by its key id, not issuer and serial
    std::string digest = "sha256";  // openssl's name of the signer's digest
};

class TestCa {
  public:
    // A self-signed root named `rootName` whose files lie in `folder`
    // (which must exist); ok() tells whether openssl made it.
    TestCa(std::string folder, const std::string& rootName);

    bool ok() const { return ok_; }
    const std::string& rootCertificate() const { return rootCertificate_; }

    // A signer certificate issued to `commonName` (UTF-8), by the root unless
    // `options.issuer` names another; empty paths when openssl failed.
    Signer issue(const std::string& commonName, SignerOptions options = {});

    // Writes `content` followed by the signer's detached CMS signature over it
    // (openssl cms -sign) in the appended layout. False when openssl failed.
    bool writeSignedFile(const std::string& path, const std::string& content, const Signer& signer,
                         const SignOptions& options = {}) const;

  private:
    std::string folder_, base_;
    std::string rootCertificate_, rootKey_;
    int issued_ = 0;
    bool ok_ = false;
};

}  // namespace codesign::testing
