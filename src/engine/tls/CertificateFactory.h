#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// A certificate made at run time with its private key, for local peers (the test backend) and tests.
struct IssuedCertificate {
    std::vector<std::uint8_t> Der;
    std::string CertificatePem;
    std::string PrivateKeyPem;
};

struct CertificateRequest {
    std::string CommonName;
    std::vector<std::string> DnsNames;    // subjectAltName DNS entries
    std::vector<std::string> IpAddresses; // subjectAltName IP entries ("127.0.0.1", "::1")
    bool CertificateAuthority = false;
    // The key usage and extended key usage extensions as OpenSSL writes their values ("critical,
    // digitalSignature", "serverAuth"); unset, those that suit CertificateAuthority; empty, none.
    std::optional<std::string> KeyUsage;
    std::optional<std::string> ExtendedKeyUsage;
    std::int64_t NotBeforeSeconds = -3600;    // relative to now
    std::int64_t NotAfterSeconds = 7 * 86400; // relative to now
};

// Issues a certificate on a new P-256 key, signed by the issuer, or self-signed when there is none.
// Returns nothing (logged) when OpenSSL fails or the issuer's key does not parse.
std::optional<IssuedCertificate> IssueCertificate(const CertificateRequest& request,
                                                  const IssuedCertificate* issuer = nullptr);

} // namespace Engine
