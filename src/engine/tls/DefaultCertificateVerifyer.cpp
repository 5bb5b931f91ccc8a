/*
 * Decides whether a server's chain is acceptable for a host. The constructor puts the roots into
 * an OpenSSL store once, and IsValid only reads that store, building a fresh context for each
 * check. DER input is parsed first and then takes the same route as parsed certificates. The end
 * certificate is examined on its own, next a path to a root is built, and last the host is
 * compared; the first failure is logged and ends the check.
 */
#include "engine/tls/DefaultCertificateVerifyer.h"

#include "engine/tls/OpenSsl.h"
#include "engine/tls/TlsLog.h"

#include <openssl/x509v3.h>

#include <string>

namespace Engine {
namespace {

// Tests the signature against the certificate's own key instead of comparing the issuer and
// subject names, which may be equal without the certificate having signed itself.
bool IsSelfSigned(X509* certificate) {
    EVP_PKEY* key = X509_get0_pubkey(certificate);
    bool selfSigned = key != nullptr && X509_verify(certificate, key) == 1;
    ERR_clear_error(); // a failed self-check is an answer, not an error
    return selfSigned;
}

// Turns "[::1]" into "::1", the form the IP parser takes. "[]" becomes empty, which MatchesHost
// refuses; a lone "[" is left as it is.
std::string_view StripBrackets(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        return host.substr(1, host.size() - 2);
    }
    return host;
}

bool IsIpLiteral(const std::string& host) {
    ASN1_OCTET_STRING* ip = a2i_IPADDRESS(host.c_str());
    if (ip == nullptr) {
        ERR_clear_error();
        return false;
    }
    ASN1_OCTET_STRING_free(ip);
    return true;
}

bool MatchesHost(X509* certificate, const std::string& host) {
    if (host.empty()) {
        return false;
    }
    int result = IsIpLiteral(host) ? X509_check_ip_asc(certificate, host.c_str(), 0)
                                   : X509_check_host(certificate, host.data(), host.size(),
                                                     X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS, nullptr);
    ERR_clear_error();
    return result == 1;
}

std::string DescribePath(STACK_OF(X509) * path) {
    std::string text;
    for (int i = 0; i < sk_X509_num(path); ++i) {
        X509* certificate = sk_X509_value(path, i);
        // The temporary handle below releases one reference when it is destroyed; without this
        // extra one it would take the path's own.
        X509_up_ref(certificate);
        if (i > 0) {
            text += '\n';
        }
        text += std::to_string(i);
        text += ": ";
        text += SubjectName(Certificate(certificate, X509_free));
    }
    return text;
}

} // namespace

// When the store cannot be allocated the object still exists with a null _store, and IsValid then
// refuses every chain.
DefaultCertificateVerifyer::DefaultCertificateVerifyer(std::vector<Certificate> roots) : _roots(std::move(roots)) {
    _store = std::shared_ptr<X509_STORE>(X509_STORE_new(), X509_STORE_free);
    if (!_store) {
        return;
    }
    for (const Certificate& root : _roots) {
        X509_STORE_add_cert(_store.get(), root.get()); // takes its own reference
    }
    ERR_clear_error(); // duplicates are refused harmlessly
    // Stored roots are the anchors, whether or not they are self-signed themselves.
    X509_STORE_set_flags(_store.get(), X509_V_FLAG_PARTIAL_CHAIN);
}

// Takes a snapshot of the roots, so later loads of the store do not affect this verifier; a new
// one must be created to use them.
std::shared_ptr<const DefaultCertificateVerifyer> DefaultCertificateVerifyer::Create(const CertificateStore* store) {
    std::vector<Certificate> roots;
    if (store != nullptr) {
        roots = store->Certificates();
    }
    if (roots.empty()) {
        LogCertificateVerifier(LogLevel::Error, "No root certifictes passed into verifyer. Verification is pointless.");
        return nullptr;
    }
    return std::make_shared<DefaultCertificateVerifyer>(std::move(roots));
}

// One entry that does not parse refuses the whole chain, even if the path would not need it. An
// empty list goes on to the other overload, which refuses it.
bool DefaultCertificateVerifyer::IsValid(std::string_view target,
                                         const std::vector<std::vector<std::uint8_t>>& derChain) const {
    std::vector<Certificate> chain;
    for (std::size_t i = 0; i < derChain.size(); ++i) {
        std::string error;
        Certificate certificate = ParseDerCertificate(derChain[i], error);
        if (!certificate) {
            LogCertificateVerifier(LogLevel::Error, "Certificate validation exception:\ncertificate [" +
                                                        std::to_string(i) + "] of the chain: " + error);
            return false;
        }
        chain.push_back(std::move(certificate));
    }
    return IsValid(target, chain);
}

bool DefaultCertificateVerifyer::IsValid(std::string_view target, const std::vector<Certificate>& chain) const {
    auto fail = [](const std::string& error) {
        LogCertificateVerifier(LogLevel::Error, "Certificate validation exception:\n" + error);
        return false;
    };
    if (chain.empty() || !chain.front()) {
        return fail("the server sent no certificate");
    }
    if (!_store) {
        return fail("the trust store could not be created");
    }
    X509* end = chain.front().get();
    // Checked before path building because every stored certificate is an anchor: a self-signed
    // server certificate that is itself stored would otherwise form a complete path of one.
    if (IsSelfSigned(end)) {
        LogCertificateVerifier(LogLevel::Error,
                               "End certificate \"" + SubjectName(chain.front()) + "\" cannot be self-signed");
        return false;
    }
    // A certificate authority signs certificates; it is never a server's own certificate.
    const bool authority = X509_check_ca(end) != 0;
    const bool serverPurpose = X509_check_purpose(end, X509_PURPOSE_SSL_SERVER, 0) == 1;
    ERR_clear_error();
    // Any nonzero answer counts, not just 1: OpenSSL uses other values for cases such as a key
    // usage that permits certificate signing without basic constraints.
    if (authority) {
        LogCertificateVerifier(LogLevel::Error,
                               "End certificate \"" + SubjectName(chain.front()) + "\" is a certificate authority");
        return false;
    }
    if (!serverPurpose) {
        LogCertificateVerifier(LogLevel::Error, "End certificate \"" + SubjectName(chain.front()) +
                                                    "\" is not for server authentication");
        return false;
    }

    // A self-signed certificate sent by the server is never an anchor nor a link of the path.
    OpenSsl::X509StackPtr intermediates(sk_X509_new_null());
    if (!intermediates) {
        return fail("out of memory");
    }
    // Starts at 1 because the end certificate is passed to the context separately. Null entries
    // are skipped.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (chain[i] && !IsSelfSigned(chain[i].get())) {
            // The stack's deleter frees every element, so each needs a reference of its own. If
            // the push fails, the stack has not taken that reference and it is released here.
            X509_up_ref(chain[i].get());
            if (sk_X509_push(intermediates.get(), chain[i].get()) <= 0) {
                X509_free(chain[i].get());
                return fail("out of memory");
            }
        }
    }

    // The context borrows the end certificate, the intermediates and the store. It is declared
    // after the intermediates so that it is destroyed before them.
    OpenSsl::X509StoreCtxPtr context(X509_STORE_CTX_new());
    if (!context || X509_STORE_CTX_init(context.get(), _store.get(), end, intermediates.get()) != 1) {
        return fail(OpenSsl::TakeError("cannot start path building"));
    }
    // The path must suit a TLS server (extended key usage along the chain). Revocation stays off: no CRL
    // flags are set.
    X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
    int built = X509_verify_cert(context.get());
    // A negative result means the check could not be carried out, with details in the error queue;
    // 0 means that it ran and found no acceptable path, with the reason kept in the context.
    if (built < 0) {
        return fail(OpenSsl::TakeError("path building failed"));
    }
    if (built != 1) {
        int error = X509_STORE_CTX_get_error(context.get());
        ERR_clear_error();
        LogCertificateVerifier(LogLevel::Info, "==== Chain Building Result ====\nFailed");
        LogCertificateVerifier(LogLevel::Warning, "No certificate path from \"" + SubjectName(chain.front()) +
                                                      "\" to a stored root: " + X509_verify_cert_error_string(error));
        return false;
    }
    LogCertificateVerifier(LogLevel::Info, "==== Chain Building Result ====\n" +
                                               DescribePath(X509_STORE_CTX_get0_chain(context.get())));

    // A trusted path does not tell whom the certificate was issued to, so the name is still
    // compared, without brackets because the IP parser does not accept them.
    std::string host(StripBrackets(target));
    if (!MatchesHost(end, host)) {
        LogCertificateVerifier(LogLevel::Warning, "End certificate \"" + SubjectName(chain.front()) +
                                                      "\" is not issued for \"" + host + "\"");
        return false;
    }
    return true;
}

} // namespace Engine
