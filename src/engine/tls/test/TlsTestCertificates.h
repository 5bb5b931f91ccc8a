/*
 * Supplies the certificates the TLS tests share. GetPki issues them on first use and hands every
 * later caller the same objects, and StoreFile turns a selection of them into the bytes a
 * CertificateStore is built from.
 */
#pragma once

#include "engine/tls/CertificateFactory.h"
#include "engine/tls/CertificateStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine::TlsTest {

// One run-time PKI per test program: root -> intermediate -> leaf for localhost/127.0.0.1, plus an
// unrelated root and a self-signed leaf.
struct Pki {
    IssuedCertificate Root;
    IssuedCertificate Intermediate;
    IssuedCertificate Leaf;
    IssuedCertificate OtherRoot;
    IssuedCertificate SelfSignedLeaf;
};

inline const Pki& GetPki() {
    static const Pki pki = [] {
        auto issue = [](const CertificateRequest& request, const IssuedCertificate* issuer) {
            auto issued = IssueCertificate(request, issuer);
            // A failure is reported to the running test, and an empty certificate stands in so
            // that the remaining ones are still attempted.
            if (!issued) {
                ADD_FAILURE() << "certificate generation failed for " << request.CommonName;
                return IssuedCertificate{};
            }
            return *issued;
        };
        // Order matters: an issuer is passed by pointer to a member of p, so it must be filled
        // before anything it signs. A null issuer makes the certificate self-signed.
        Pki p;
        p.Root = issue({.CommonName = "Voidtide Test Root", .CertificateAuthority = true}, nullptr);
        p.Intermediate = issue({.CommonName = "Voidtide Test Intermediate", .CertificateAuthority = true}, &p.Root);
        p.Leaf = issue({.CommonName = "localhost", .DnsNames = {"localhost"}, .IpAddresses = {"127.0.0.1"}},
                       &p.Intermediate);
        p.OtherRoot = issue({.CommonName = "Other Root", .CertificateAuthority = true}, nullptr);
        p.SelfSignedLeaf = issue({.CommonName = "localhost", .DnsNames = {"localhost"}}, nullptr);
        return p;
    }();
    return pki;
}

// The pointers must not be null. Only the DER bytes are copied, never the private keys; an empty
// list serializes a store without certificates.
inline std::vector<std::uint8_t> StoreFile(const std::vector<const IssuedCertificate*>& roots) {
    std::vector<std::vector<std::uint8_t>> der;
    for (const auto* root : roots) {
        der.push_back(root->Der);
    }
    return CertificateStore::Serialize(der);
}

} // namespace Engine::TlsTest
