/*
 * Builds a throwaway certificate authority for tests by running the openssl command. The
 * constructor makes a self-signed root, issue makes signer or intermediate certificates under it,
 * and writeSignedFile signs content with one of them and appends the signature in the layout
 * signedLayout reads. All files share a per-CA path prefix inside the given folder.
 */
#include "platform/codesign/test_ca.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/codesign/appended_signature.h"
#include "platform/os/child_process.h"

namespace codesign::testing {
namespace {

bool openssl(const std::string& folder, std::vector<std::string> args) {
    args.insert(args.begin(), "openssl");
    // Every run's output goes to one log in the folder; success means only a zero exit status.
    return os::testing::runChild(args, {.output = folder + "/openssl.log"}) == 0;
}

std::vector<std::string> newKey(const std::string& key) {
    // An unencrypted P-256 EC key, written to the given path.
    return {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key};
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TestCa::TestCa(std::string folder, const std::string& rootName) : folder_(std::move(folder)) {
    static int made = 0;
    // The counter gives each CA made in the process its own prefix, so several can share one
    // folder.
    base_ = folder_ + "/ca" + std::to_string(++made);
    rootCertificate_ = base_ + "-root.pem";
    rootKey_ = base_ + "-root.key";
    std::vector<std::string> args = {"req", "-x509", "-new", "-utf8", "-days", "30"};
    for (const std::string& a : newKey(rootKey_)) args.push_back(a);
    for (const std::string& a :
         {std::string("-subj"), "/CN=" + rootName, std::string("-addext"),
          std::string("basicConstraints=critical,CA:TRUE"), std::string("-addext"),
          std::string("keyUsage=critical,keyCertSign,cRLSign"), std::string("-out"),
          rootCertificate_})
        args.push_back(a);
    ok_ = openssl(folder_, args);
}

Signer TestCa::issue(const std::string& commonName, SignerOptions options) {
    // Each certificate gets its own numbered prefix and 100 plus that number as its serial, so
    // serials differ within one CA.
    const std::string base = base_ + "-" + std::to_string(++issued_);
    const Signer s{base + ".pem", base + ".key"};
    const std::string request = base + ".csr", extensions = base + ".cnf";
    const char* usage = options.authority          ? "keyCertSign,cRLSign"
                        : options.digitalSignature ? "digitalSignature"
                                                   : "nonRepudiation";
    std::ofstream(extensions) << "[v3]\nbasicConstraints=critical,CA:"
                              << (options.authority ? "TRUE" : "FALSE") << "\nkeyUsage=critical,"
                              << usage << "\nextendedKeyUsage="
                              << (options.codeSigning ? "codeSigning" : "emailProtection") << "\n";
    std::vector<std::string> args = {"req", "-new", "-utf8"};
    for (const std::string& a : newKey(s.key)) args.push_back(a);
    for (const std::string& a :
         {std::string("-subj"), "/CN=" + commonName, std::string("-out"), request})
        args.push_back(a);
    // First a signing request with a new key, then the issuer signs it with the chosen digest, for
    // example -sha256.
    if (!openssl(folder_, args) ||
        !openssl(folder_,
                 {"x509", "-req", "-in", request, "-CA",
                  options.issuer ? options.issuer->certificate : rootCertificate_, "-CAkey",
                  options.issuer ? options.issuer->key : rootKey_, "-" + options.digest,
                  "-set_serial", std::to_string(100 + issued_), "-days", "30", "-extfile",
                  extensions, "-extensions", "v3", "-out", s.certificate}))
        return {};
    return s;
}

bool TestCa::writeSignedFile(const std::string& path, const std::string& content,
                             const Signer& signer, const SignOptions& options) const {
    const std::string unsigned_ = base_ + "-content", signature = base_ + "-signature.der";
    std::ofstream(unsigned_, std::ios::binary) << content;
    // -binary keeps the content's bytes unchanged, which matches the CMS_BINARY the verification
    // passes.
    std::vector<std::string> args = {
        "cms",     "-sign",   "-binary",          "-md",    options.digest, "-in",
        unsigned_, "-signer", signer.certificate, "-inkey", signer.key,     "-outform",
        "DER",     "-out",    signature};
    if (!options.certificates.empty()) {
        args.push_back("-certfile");
        args.push_back(options.certificates);
    }
    if (options.keyId) args.push_back("-keyid");
    const bool ok = openssl(folder_, args);
    const std::string der = readAll(signature);
    // The temporary files are removed before the result is checked, so a failed run leaves none
    // behind.
    std::remove(unsigned_.c_str());
    std::remove(signature.c_str());
    if (!ok || der.empty()) return false;
    // Content then trailer, so signedLayout gives exactly content.size() as the content size.
    std::ofstream(path, std::ios::binary) << content << signatureTrailer(der);
    return true;
}

}  // namespace codesign::testing
