/*
 * Decides whether a program file carries a valid signature from an expected publisher. check reads
 * the trailer and signature, decodes the CMS and holds it to the strict form, then verifies it
 * against the publisher's single root while streaming the content from the file. After that it
 * checks the signer's entries, chain, key usages and common name, and the first failure becomes
 * the reason in the returned status. verifySignedProgram clears OpenSSL's error queue afterwards.
 */
#include "platform/codesign/verify.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

#include "platform/codesign/appended_signature.h"
#include "platform/codesign/program_file.h"
#include "platform/codesign/signature_form.h"
#include "platform/os/files.h"

namespace codesign {
namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Cms = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Store = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;

void freeCertStack(STACK_OF(X509) * s) {
    sk_X509_free(s);  // the certificates belong to the signature
}
using Signers = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeCertStack>>;

Bio memory(std::string_view bytes) {
    // A read-only BIO over the bytes, which must outlive it.
    return Bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

// The one certificate of a PEM file; a second one makes the file unfit.
Cert onlyCertificate(const std::string& path) {
    auto file = os::readFile(path);
    if (!file) return nullptr;
    Bio in = memory(file.value);
    if (!in) return nullptr;
    Cert first(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
    // A second read that finds nothing gives null; finding another certificate makes the file
    // unfit.
    Cert second(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
    return second ? nullptr : std::move(first);
}

// The subject's common name when there is exactly one, as UTF-8.
bool onlyCommonName(X509* cert, std::string& out) {
    X509_NAME* subject = X509_get_subject_name(cert);
    const int at = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    // Searching again from the first match finds a second common name, which is refused.
    if (at < 0 || X509_NAME_get_index_by_NID(subject, NID_commonName, at) >= 0) return false;
    unsigned char* utf8 = nullptr;
    const int length =
        ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, at)));
    if (length < 0) return false;
    out.assign(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(length));
    OPENSSL_free(utf8);
    return true;
}

bool fitForCodeSigning(X509* cert) {
    const uint32_t flags = X509_get_extension_flags(cert);
    // The extension flags are checked because key usage and extended key usage read as all bits
    // set when the extension is absent.
    return (flags & EXFLAG_KUSAGE) && (X509_get_key_usage(cert) & KU_DIGITAL_SIGNATURE) &&
           (flags & EXFLAG_XKUSAGE) && (X509_get_extended_key_usage(cert) & XKU_CODE_SIGN);
}

os::Status check(const std::string& path, const Publisher& publisher) {
    const auto refused = [&](const std::string& why) {
        return os::Status::failure("'" + path + "': " + why);
    };
    if (publisher.name.empty()) return refused("no publisher is expected");
    const ProgramFile file(path);
    if (!file.ok()) return refused("cannot be read");
    const std::uint64_t trailerAt =
        file.size() < kSignatureTrailerSize ? 0 : file.size() - kSignatureTrailerSize;
    const auto trailer = file.bytesAt(trailerAt, kSignatureTrailerSize);
    const auto layout = trailer ? signedLayout(file.size(), *trailer) : std::nullopt;
    if (!layout) return refused("carries no signature");
    const auto signature = file.bytesAt(layout->contentSize, layout->signatureSize);
    if (!signature) return refused("cannot be read");

    const auto* der = reinterpret_cast<const unsigned char*>(signature->data());
    const unsigned char* end = der;
    Cms cms(d2i_CMS_ContentInfo(nullptr, &end, static_cast<long>(signature->size())));
    // Decoding must consume every byte, so anything after the ContentInfo is refused.
    if (!cms || end != der + signature->size()) return refused("signature is damaged");
    // The form is checked against the very bytes decoded, before any trust decision.
    if (const std::string fault = formFault(cms.get(), *signature); !fault.empty())
        return refused(fault);

    Cert root = onlyCertificate(publisher.rootCertificate);
    if (!root) return refused("trusted root '" + publisher.rootCertificate + "' is unusable");
    Store store(X509_STORE_new());
    if (!store || X509_STORE_add_cert(store.get(), root.get()) != 1) return refused("no store");
    // The CMS default purpose (S/MIME signing) refuses code-signing
    // certificates; their own fitness is checked below.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);

    // The section covers only the content, so the verified bytes are exactly those before the
    // signature.
    FileSection section{&file, 0, layout->contentSize};
    Bio content = sectionBio(section);
    if (!content) return refused("no memory");
    // With no extra certificates passed, the signature's carried ones serve as intermediates;
    // CMS_BINARY hashes the content unchanged.
    if (CMS_verify(cms.get(), nullptr, store.get(), content.get(), nullptr, CMS_BINARY) != 1)
        return refused("signature does not verify");
    Signers signers(CMS_get0_signers(cms.get()));
    if (!signers || sk_X509_num(signers.get()) != 1) return refused("signer not found");
    X509* signer = sk_X509_value(signers.get(), 0);
    // Both faults are computed before the loop; signerFault's is reported first.
    for (const std::string& fault :
         {signerFault(cms.get(), signer), chainFault(cms.get(), store.get(), signer)})
        if (!fault.empty()) return refused(fault);
    if (!fitForCodeSigning(signer)) return refused("signer's certificate is not for code signing");
    std::string name;
    // Compared byte for byte as UTF-8 with the expected name.
    if (!onlyCommonName(signer, name) || name != publisher.name)
        return refused("signed by another publisher");
    return os::Status::success();
}

}  // namespace

os::Status verifySignedProgram(const std::string& path, const Publisher& publisher) {
    os::Status result = check(path, publisher);
    ERR_clear_error();  // nothing of this check lingers in the thread's error queue
    return result;
}

}  // namespace codesign
