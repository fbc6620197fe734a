// The check that a downloaded program file is signed by the expected
// publisher: in place of the code signatures of Windows, a CMS signature
// appended to the file (appended_signature.h), checked with OpenSSL.
#pragma once

#include <string>

#include "platform/os/status.h"

namespace codesign {

struct Publisher {
    std::string rootCertificate;  // path of a PEM file holding the one trusted root
    std::string name;             // the signer's common name (UTF-8)
};

// Passes only when every one of these holds: the file exists and ends in a
// signature of exactly the appended form, with nothing after the marker; the
// signature is a detached CMS SignedData in canonical DER (it encodes again to
// the very same bytes) of at most kSignatureSizeLimit bytes, with exactly one
// signer, no unsigned attributes, a digest of SHA-256 or stronger (SHA-384,
// SHA-512), that verifies over every byte before it;
// the signer's certificate chains, through certificates carried in the
// signature, to the certificate of `publisher.rootCertificate` (the system's
// trust store is never consulted), every certificate on the way but the root
// signed with SHA-256 or stronger (RSA-PSS by its hash); it carries the key
// usage digitalSignature and the extended key usage codeSigning; its subject
// has exactly one common name, equal to `publisher.name` (never empty). Any
// other file fails, with a UTF-8 reason naming the file. The file is read in
// pieces as it is hashed, never whole.
os::Status verifySignedProgram(const std::string& path, const Publisher& publisher);

}  // namespace codesign
