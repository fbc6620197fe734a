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
    bool codeSigning = true;       // extended key usage codeSigning, else emailProtection
    bool digitalSignature = true;  // key usage digitalSignature, else nonRepudiation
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

    // A signer certificate issued by the root to `commonName` (UTF-8); empty
    // paths when openssl failed.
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
