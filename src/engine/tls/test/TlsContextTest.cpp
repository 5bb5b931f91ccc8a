/*
 * Checks the installed certificate verifier through real OpenSSL handshakes, held in memory
 * without sockets or threads. A client context carrying the verifier and a host meets a server
 * that presents the test leaf and intermediate, and Handshake drives both ends in turn over a BIO
 * pair. The tests vary the verifier, the context's host and the connection's host, and look only
 * at whether the handshake completes.
 */
#include "engine/tls/TlsContext.h"
#include "TlsTestCertificates.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <optional>

namespace Engine {
namespace {

using TlsTest::GetPki;

struct SslCtxDeleter {
    void operator()(SSL_CTX* p) const { SSL_CTX_free(p); }
};
// SSL_free also releases the BIOs handed over with SSL_set_bio, so Handshake frees none itself.
struct SslDeleter {
    void operator()(SSL* p) const { SSL_free(p); }
};
using SslCtxPtr = std::unique_ptr<SSL_CTX, SslCtxDeleter>;
using SslPtr = std::unique_ptr<SSL, SslDeleter>;

// The caller owns the result, which is null when the PEM cannot be read. The memory BIO reads the
// string in place, so the string must outlive the BIO; here the BIO is freed before returning.
X509* ReadCertificate(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return certificate;
}

SslCtxPtr ServerContext() {
    const auto& pki = GetPki();
    SslCtxPtr context(SSL_CTX_new(TLS_server_method()));
    X509* leaf = ReadCertificate(pki.Leaf.CertificatePem);
    X509* intermediate = ReadCertificate(pki.Intermediate.CertificatePem);
    BIO* keyBio = BIO_new_mem_buf(pki.Leaf.PrivateKeyPem.data(), static_cast<int>(pki.Leaf.PrivateKeyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    // The leaf goes first: the chain certificate is attached to the context's current certificate,
    // and the private key is checked against the one already loaded. All three calls take their
    // own references, which is why the local ones are freed below.
    EXPECT_EQ(SSL_CTX_use_certificate(context.get(), leaf), 1);
    EXPECT_EQ(SSL_CTX_add1_chain_cert(context.get(), intermediate), 1);
    EXPECT_EQ(SSL_CTX_use_PrivateKey(context.get(), key), 1);
    X509_free(leaf);
    X509_free(intermediate);
    EVP_PKEY_free(key);
    BIO_free(keyBio);
    return context;
}

// Runs a client/server handshake in memory; true when the client completed it.
bool Handshake(SSL_CTX* clientContext, const std::optional<std::string>& connectionHost) {
    SslCtxPtr serverContext = ServerContext();
    SslPtr client(SSL_new(clientContext));
    SslPtr server(SSL_new(serverContext.get()));
    // Set before the handshake starts, since the server's certificate is checked during it.
    // Without a value the context's host stays in force.
    if (connectionHost) {
        EXPECT_TRUE(SetVerificationHost(client.get(), *connectionHost));
    }
    BIO* clientBio = nullptr;
    BIO* serverBio = nullptr;
    BIO_new_bio_pair(&clientBio, 0, &serverBio, 0);
    // One BIO serves for both reading and writing, and the SSL object takes over the single
    // reference to it.
    SSL_set_bio(client.get(), clientBio, clientBio);
    SSL_set_bio(server.get(), serverBio, serverBio);
    SSL_set_connect_state(client.get());
    SSL_set_accept_state(server.get());
    // Each round lets both ends go as far as the bytes in the pair allow. Success needs both to
    // report 1 in the same round; an end that has finished keeps returning 1 while the other
    // catches up. The limit of 20 ends a handshake that makes no progress.
    for (int round = 0; round < 20; ++round) {
        int c = SSL_do_handshake(client.get());
        int s = SSL_do_handshake(server.get());
        if (c == 1 && s == 1) {
            return true;
        }
        // Waiting for the peer's bytes is normal; any other client error, such as a refused
        // certificate, is final. The error queue belongs to the thread, so it is cleared to keep
        // old entries from confusing a later SSL_get_error.
        if (c <= 0 && SSL_get_error(client.get(), c) != SSL_ERROR_WANT_READ) {
            ERR_clear_error();
            return false;
        }
    }
    return false;
}

SslCtxPtr ClientContext(std::shared_ptr<const DefaultCertificateVerifyer> verifier, std::string host) {
    SslCtxPtr context(SSL_CTX_new(TLS_client_method()));
    EXPECT_TRUE(InstallCertificateVerifier(context.get(), std::move(verifier), std::move(host)));
    return context;
}

TEST(TlsContextTest, HandshakeFollowsTheVerifierAndTheHost) {
    const auto& pki = GetPki();
    CertificateStore store(TlsTest::StoreFile({&pki.Root}));
    auto verifier = DefaultCertificateVerifyer::Create(&store);
    struct Case {
        const char* Name;
        std::string ContextHost;
        std::optional<std::string> ConnectionHost;
        bool Accepted;
    };
    // The leaf is issued for localhost and 127.0.0.1. The third case therefore passes only if the
    // connection's host replaces the context's, and the fourth fails only for the same reason. An
    // empty host refuses the server; it does not switch the name check off.
    const Case cases[] = {
        {"context host matches", "localhost", std::nullopt, true},
        {"context host differs", "example.com", std::nullopt, false},
        {"connection host overrides the context's", "example.com", "127.0.0.1", true},
        {"connection host differs", "localhost", "example.com", false},
        {"no host at all", "", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto context = ClientContext(verifier, c.ContextHost);
        EXPECT_EQ(Handshake(context.get(), c.ConnectionHost), c.Accepted);
    }
}

// Installing a null verifier still succeeds, as ClientContext expects, but the handshake is then
// refused even though the host matches the leaf.
TEST(TlsContextTest, NoVerifierRefusesEveryServer) {
    auto context = ClientContext(nullptr, "localhost");
    EXPECT_FALSE(Handshake(context.get(), std::nullopt));
}

TEST(TlsContextTest, ReinstallingReplacesTheVerifier) {
    const auto& pki = GetPki();
    CertificateStore trusted(TlsTest::StoreFile({&pki.Root}));
    CertificateStore other(TlsTest::StoreFile({&pki.OtherRoot}));
    auto context = ClientContext(DefaultCertificateVerifyer::Create(&trusted), "localhost");
    // Proves that the context accepts this server first, so the refusal below can only come from
    // the verifier installed in its place.
    ASSERT_TRUE(Handshake(context.get(), std::nullopt));
    ASSERT_TRUE(InstallCertificateVerifier(context.get(), DefaultCertificateVerifyer::Create(&other), "localhost"));
    EXPECT_FALSE(Handshake(context.get(), std::nullopt));
}

} // namespace
} // namespace Engine
