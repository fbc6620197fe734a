/*
 * Holds a decoded CMS signature to one strict form beyond what CMS_verify checks. formFault
 * compares the DER with OpenSSL's re-encoding and walks the raw SignedData with a small DER reader
 * for fields OpenSSL does not expose. signerFault ties the signer's issuer and algorithms to its
 * certificate, and chainFault rebuilds the chain to check its digests and the carried
 * certificates. formFault expects the bytes `cms` was decoded from; the other two expect the
 * signer certificate the verification found.
 */
#include "platform/codesign/signature_form.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace codesign {
namespace {

// The elements of a DER encoding, read in order.
class DerReader {
  public:
    struct Element;
    DerReader() = default;
    explicit DerReader(std::string_view bytes) : rest_(bytes) {}
    bool empty() const { return rest_.empty(); }
    // The next element; nothing when none can be read.
    std::optional<Element> next();

  private:
    // The bytes not read yet; each next() removes one whole element from the front.
    std::string_view rest_;
};

struct DerReader::Element {
    int tag = 0, cls = 0;
    DerReader contents;
    std::string_view whole;  // header and contents

    bool is(int t, int c = V_ASN1_UNIVERSAL) const { return tag == t && cls == c; }
    // A version number: a one-byte INTEGER; -1 for anything else.
    int version() const {
        // A size of 3 means a tag byte, a length byte of 1 and one content byte: 02 01 03 gives 3.
        return is(V_ASN1_INTEGER) && whole.size() == 3 ? static_cast<unsigned char>(whole[2]) : -1;
    }
};

std::optional<DerReader::Element> DerReader::next() {
    const auto* start = reinterpret_cast<const unsigned char*>(rest_.data());
    const unsigned char* p = start;
    long length = 0;
    int tag = 0, cls = 0;
    // The length limit makes a stated length that runs past the remaining bytes set the 0x80 error
    // bit.
    const int flags = ASN1_get_object(&p, &length, &tag, &cls, static_cast<long>(rest_.size()));
    // Bit 0x01 marks the indefinite-length form, which has no length to cut the element by.
    if ((flags & 0x80) || (flags & 0x01)) return std::nullopt;  // broken, or of no length
    const auto header = static_cast<std::size_t>(p - start);
    const auto size = static_cast<std::size_t>(length);
    // Example: bytes 02 01 03 give tag 2, a 2-byte header, contents 03 and whole 02 01 03.
    Element e{tag, cls, DerReader(rest_.substr(header, size)), rest_.substr(0, header + size)};
    rest_.remove_prefix(header + size);
    return e;
}

// What the SignedData holds beside what OpenSSL gives access to.
struct SignedDataLayout {
    int version = -1;
    std::vector<std::string_view> digestAlgorithms;
    bool plainCertificates = true;
    bool crls = false;
    int signerVersion = -1;
};

// Walks ContentInfo, then its [0] wrapper, then the SignedData sequence; any bytes after the
// ContentInfo refuse the signature.
std::optional<SignedDataLayout> layoutOf(std::string_view der) {
    DerReader top(der);
    auto info = top.next();
    if (!info || !info->is(V_ASN1_SEQUENCE) || !top.empty()) return std::nullopt;
    (void)info->contents.next();  // the content type, checked by its decoder
    auto wrapped = info->contents.next();
    if (!wrapped || !wrapped->is(0, V_ASN1_CONTEXT_SPECIFIC)) return std::nullopt;
    auto signedData = wrapped->contents.next();
    if (!signedData || !signedData->is(V_ASN1_SEQUENCE)) return std::nullopt;
    DerReader& fields = signedData->contents;

    SignedDataLayout layout;
    auto version = fields.next();
    auto algorithms = fields.next();
    auto content = fields.next();  // checked through its decoder
    if (!version || !algorithms || !algorithms->is(V_ASN1_SET) || !content) return std::nullopt;
    layout.version = version->version();
    // Each digest algorithm is kept as its whole encoding, so formFault can compare it byte for
    // byte with the signer's.
    while (auto algorithm = algorithms->contents.next())
        layout.digestAlgorithms.push_back(algorithm->whole);
    // The fields after the encapsulated content: [0] certificates, [1] CRLs and the SET of
    // signers, in whatever order they appear.
    while (auto field = fields.next()) {
        if (field->is(0, V_ASN1_CONTEXT_SPECIFIC)) {
            // Any certificate choice other than a plain SEQUENCE clears plainCertificates.
            while (auto certificate = field->contents.next())
                layout.plainCertificates =
                    layout.plainCertificates && certificate->is(V_ASN1_SEQUENCE);
        } else if (field->is(1, V_ASN1_CONTEXT_SPECIFIC)) {
            layout.crls = true;
        } else if (field->is(V_ASN1_SET)) {
            // Only the first signer's version is read; formFault has already required exactly one
            // signer through OpenSSL.
            auto signer = field->contents.next();
            if (!signer) return std::nullopt;
            if (auto signerVersion = signer->contents.next())
                layout.signerVersion = signerVersion->version();
        }
    }
    return layout;
}

template <class T>
std::string encoded(int (*i2d)(const T*, unsigned char**), const T* value) {
    // With a null output pointer i2d allocates the buffer, which is freed here; a failed encoding
    // gives an empty string.
    unsigned char* bytes = nullptr;
    const int length = i2d(value, &bytes);
    std::string out = length > 0 ? std::string(reinterpret_cast<const char*>(bytes),
                                               static_cast<std::size_t>(length))
                                 : std::string();
    OPENSSL_free(bytes);
    return out;
}

CMS_SignerInfo* onlySigner(CMS_ContentInfo* cms) {
    STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms);
    return sk_CMS_SignerInfo_num(infos) == 1 ? sk_CMS_SignerInfo_value(infos, 0) : nullptr;
}

int parameterType(const X509_ALGOR* algorithm) {
    int type = V_ASN1_UNDEF;
    // V_ASN1_UNDEF stays when the parameters are absent, which differs from an explicit NULL.
    X509_ALGOR_get0(nullptr, &type, nullptr, algorithm);
    return type;
}

int algorithmNid(const X509_ALGOR* algorithm) {
    const ASN1_OBJECT* oid = nullptr;
    X509_ALGOR_get0(&oid, nullptr, nullptr, algorithm);
    return OBJ_obj2nid(oid);
}

// SHA-256 or stronger; SHA-1, MD5 and SHA-224 are not.
bool strongDigest(int nid) {
    return nid == NID_sha256 || nid == NID_sha384 || nid == NID_sha512;
}

void freeCertificates(STACK_OF(X509) * s) {
    sk_X509_pop_free(s, X509_free);
}

}  // namespace

std::string formFault(CMS_ContentInfo* cms, std::string_view der) {
    // Checked first so that the raw walk in layoutOf and the values OpenSSL decoded describe the
    // same bytes; any encoding OpenSSL would write differently fails here.
    if (encoded(i2d_CMS_ContentInfo, cms) != der) return "signature is not in canonical DER";
    if (OBJ_obj2nid(CMS_get0_type(cms)) != NID_pkcs7_signed || CMS_is_detached(cms) != 1)
        return "signature is not a detached SignedData";
    if (OBJ_obj2nid(CMS_get0_eContentType(cms)) != NID_pkcs7_data)
        return "signature is not over plain data";
    CMS_SignerInfo* signer = onlySigner(cms);
    if (!signer) return "signature has not exactly one signer";
    // Nothing outside the signed attributes rides along with the signature.
    if (CMS_unsigned_get_attr_count(signer) > 0) return "signature carries unsigned attributes";
    const auto layout = layoutOf(der);
    if (!layout) return "signature is damaged";
    if (layout->crls || !layout->plainCertificates)
        return "signature carries more than certificates";

    X509_ALGOR* digest = nullptr;
    CMS_SignerInfo_get0_algs(signer, nullptr, nullptr, &digest, nullptr);
    // A missing digest algorithm counts as having parameters, so it is refused.
    const int digestParameters = digest ? parameterType(digest) : V_ASN1_EOC;
    if (digestParameters != V_ASN1_UNDEF && digestParameters != V_ASN1_NULL)
        return "signature's digest algorithm has parameters";
    if (!strongDigest(algorithmNid(digest))) return "signature's digest is too weak";
    // Compared as whole encodings, so the set's one entry must match the signer's OID and its
    // absent or NULL parameters alike.
    if (layout->digestAlgorithms.size() != 1 ||
        layout->digestAlgorithms.front() != encoded(i2d_X509_ALGOR, digest))
        return "signature names another digest algorithm than its signer's";

    // The versions that an issuer-and-serial or a key-id signer calls for.
    ASN1_OCTET_STRING* keyId = nullptr;
    if (CMS_SignerInfo_get0_signer_id(signer, &keyId, nullptr, nullptr) != 1)
        return "signature names no signer";
    // Example: a signer named by key id needs 3 in both the SignedData and SignerInfo versions;
    // one named by issuer and serial needs 1.
    const int expected = keyId ? 3 : 1;
    if (layout->signerVersion != expected || layout->version != expected)
        return "signature has another version";
    return {};
}

std::string signerFault(CMS_ContentInfo* cms, X509* signer) {
    CMS_SignerInfo* info = onlySigner(cms);
    if (!info) return "signature has not exactly one signer";
    X509_NAME* issuer = nullptr;
    ASN1_OCTET_STRING* keyId = nullptr;
    // Only the id the signer uses is set, so `issuer` stays null for a key-id signer and the name
    // check below is skipped.
    if (CMS_SignerInfo_get0_signer_id(info, &keyId, &issuer, nullptr) != 1)
        return "signature names no signer";
    // Names match regardless of case and string type: the bytes must not differ.
    if (issuer && encoded(i2d_X509_NAME, static_cast<const X509_NAME*>(issuer)) !=
                      encoded(i2d_X509_NAME, X509_get_issuer_name(signer)))
        return "signature names its signer otherwise than the certificate";

    X509_ALGOR *digest = nullptr, *algorithm = nullptr;
    CMS_SignerInfo_get0_algs(info, nullptr, nullptr, &digest, &algorithm);
    EVP_PKEY* key = X509_get0_pubkey(signer);
    if (!digest || !algorithm || !key) return "signature's algorithm is unknown";
    int expectedNid = NID_undef, expectedParameters = V_ASN1_UNDEF;
    // RSA signatures name the key algorithm rsaEncryption with NULL parameters whatever the
    // digest; other keys name a combined signature algorithm without parameters.
    if (EVP_PKEY_is_a(key, "RSA")) {
        expectedNid = NID_rsaEncryption;
        expectedParameters = V_ASN1_NULL;
    } else if (OBJ_find_sigid_by_algs(&expectedNid, algorithmNid(digest), EVP_PKEY_get_id(key)) !=
               1) {
        return "signature's algorithm is unknown";
    }
    if (algorithmNid(algorithm) != expectedNid || parameterType(algorithm) != expectedParameters)
        return "signature names another algorithm than its key's";
    return {};
}

std::string chainFault(CMS_ContentInfo* cms, X509_STORE* store, X509* signer) {
    // get1 returns the carried certificates with their own references, so the stack and its
    // entries are freed; null when none are carried.
    const std::unique_ptr<STACK_OF(X509), decltype(&freeCertificates)> carried(CMS_get1_certs(cms),
                                                                               freeCertificates);
    const std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(
        X509_STORE_CTX_new(), X509_STORE_CTX_free);
    // The carried certificates serve only as untrusted intermediates; the store's root is the one
    // trusted certificate.
    if (!context || X509_STORE_CTX_init(context.get(), store, signer, carried.get()) != 1 ||
        X509_verify_cert(context.get()) != 1)
        return "signer's certificate does not chain to the root";
    STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(context.get());
    // The root, last, is left out: it is trusted for being installed, and its
    // self-signature is never checked. For RSA-PSS the digest is the hash
    // its parameters name; EdDSA, without a digest of its own, fails too.
    for (int i = 0; i + 1 < sk_X509_num(chain); ++i) {
        int digest = NID_undef;
        X509* certificate = sk_X509_value(chain, i);
        if (X509_get_signature_info(certificate, &digest, nullptr, nullptr, nullptr) != 1 ||
            !strongDigest(digest))
            return "certificate's signature digest is too weak";
    }
    // With no carried certificates the stack is null, sk_X509_num gives -1 and this loop does not
    // run.
    for (int i = 0; i < sk_X509_num(carried.get()); ++i) {
        X509* certificate = sk_X509_value(carried.get(), i);
        bool inChain = false;
        for (int j = 0; j < sk_X509_num(chain) && !inChain; ++j)
            inChain = X509_cmp(certificate, sk_X509_value(chain, j)) == 0;
        if (!inChain) return "signature carries a certificate outside its signer's chain";
    }
    return {};
}

}  // namespace codesign
