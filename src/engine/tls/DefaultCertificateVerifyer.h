#pragma once

#include "engine/tls/CertificateStore.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct x509_store_st; // OpenSSL's X509_STORE

namespace Engine {

// Checks a server's certificate chain against a fixed set of trusted roots (copied from a store when the
// verifier is made): the end certificate must not be self-signed, must not be a certificate authority
// (basic constraints CA:FALSE or none, no certificate signing) and must serve server authentication (its
// key usage and extended key usage allow it), a path suited to a TLS server must lead from it through the
// chain's other non-self-signed certificates to a stored root (RFC 5280, no revocation checks), and the
// end certificate must be issued for the target host (RFC 6125; IP literals against IP addresses).
// Immutable once made, so one verifier may serve several connections on several threads.
class DefaultCertificateVerifyer {
public:
    // The verifier for the store's current roots; null (with a logged error) when the store is missing
    // or empty: then no server can be trusted.
    static std::shared_ptr<const DefaultCertificateVerifyer> Create(const CertificateStore* store);

    // chain[0] is the end certificate. The target is a host name or an IP literal ("[::1]" accepted).
    bool IsValid(std::string_view target, const std::vector<Certificate>& chain) const;
    bool IsValid(std::string_view target, const std::vector<std::vector<std::uint8_t>>& derChain) const;

    std::size_t RootCount() const { return _roots.size(); }

    explicit DefaultCertificateVerifyer(std::vector<Certificate> roots);

private:
    std::vector<Certificate> _roots;
    std::shared_ptr<x509_store_st> _store;
};

} // namespace Engine
