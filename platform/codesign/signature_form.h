// The strict form of an updater's signature. The CMS verification covers the
// content's digest, the signed attributes and the signer's certificate; the
// checks here cover the rest of the signature's bytes, so that only the
// encoding its signer made passes and no byte of it can change unseen.
#pragma once

#include <openssl/cms.h>
#include <openssl/x509.h>

#include <string>
#include <string_view>

namespace codesign {

// Why the signature `cms`, decoded from `der`, is not of the one form taken;
// empty when it is. Taken: canonical DER (it encodes again to the very bytes
// of `der`); a detached SignedData of id-data content with exactly one signer,
// no unsigned attributes, no CRLs and only plain certificates; one digest
// algorithm, the signer's, SHA-256 or stronger (SHA-384, SHA-512), without
// parameters or with NULL ones; the version numbers that these contents call
// for.
std::string formFault(CMS_ContentInfo* cms, std::string_view der);

// Why the signer's entries beside the signed ones are not what its verified
// certificate gives; empty when they are: its issuer name byte for byte as in
// the certificate (a key id is compared exactly by the verification), and its
// signature algorithm exactly the one its key and digest call for (ECDSA with
// the digest, no parameters; RSA as rsaEncryption with NULL ones).
std::string signerFault(CMS_ContentInfo* cms, X509* signer);

// Why the certificates the signature carries are not all of the signer's
// chain to the root in `store`, or a certificate on that chain but the root
// is signed with a digest weaker than SHA-256; empty when neither.
std::string chainFault(CMS_ContentInfo* cms, X509_STORE* store, X509* signer);

}  // namespace codesign
