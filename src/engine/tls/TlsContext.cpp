/*
 * Hooks certificate checking and session notices into OpenSSL contexts. Each installer stores a
 * heap object in an ex-data slot of the context or connection, and OpenSSL's free callbacks delete
 * it with its owner. During a handshake VerifyServer picks the host, gathers the peer's
 * certificates and asks the verifier; OnNewSession passes new sessions to the earlier handler and
 * then to the observer.
 */
#include "engine/tls/TlsContext.h"

#include "engine/tls/OpenSsl.h"
#include "engine/tls/TlsLog.h"

#include <openssl/ssl.h>

#include <vector>

namespace Engine {
namespace {

// The state VerifyServer receives as its argument. A null Verifier refuses every server; Host
// serves connections that have no host of their own.
struct ContextVerification {
    std::shared_ptr<const DefaultCertificateVerifyer> Verifier;
    std::string Host;
};

// OpenSSL passes the slot's value when the context is freed. It is null for a context that was
// never configured, and deleting null does nothing.
void FreeContextVerification(void*, void* ptr, CRYPTO_EX_DATA*, int, long, void*) {
    delete static_cast<ContextVerification*>(ptr);
}

void FreeHost(void*, void* ptr, CRYPTO_EX_DATA*, int, long, void*) {
    delete static_cast<std::string*>(ptr);
}

// The slot is reserved once per process, on first use, and initialisation of a local static is
// thread-safe. A negative index means that OpenSSL could not reserve it, which the installer
// checks.
int ContextIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, FreeContextVerification);
    return index;
}

struct SessionObserver {
    std::function<void()> OnStored;
    int (*Previous)(SSL*, SSL_SESSION*) = nullptr;
};

void FreeSessionObserver(void*, void* ptr, CRYPTO_EX_DATA*, int, long, void*) {
    delete static_cast<SessionObserver*>(ptr);
}

int ObserverIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, FreeSessionObserver);
    return index;
}

// The return value tells OpenSSL who owns the session reference. The observer keeps none, so the
// earlier handler's answer is passed on unchanged; a wrong answer would leak the session or free
// it too early.
int OnNewSession(SSL* connection, SSL_SESSION* session) {
    auto* observer = static_cast<SessionObserver*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(connection), ObserverIndex()));
    if (observer == nullptr) {
        return 0;
    }
    // 1 when the earlier handler kept a reference to the session.
    const int kept = observer->Previous != nullptr ? observer->Previous(connection, session) : 0;
    if (observer->OnStored) {
        observer->OnStored();
    }
    return kept;
}

int ConnectionIndex() {
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, FreeHost);
    return index;
}

// Replaces OpenSSL's chain check for the context's handshakes.
int VerifyServer(X509_STORE_CTX* store, void* arg) {
    auto* verification = static_cast<ContextVerification*>(arg);
    auto* connection = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    std::string host = verification->Host;
    if (connection != nullptr) {
        // A host set on the connection wins even when it is empty, and the handshake is then
        // refused.
        if (auto* own = static_cast<std::string*>(SSL_get_ex_data(connection, ConnectionIndex())); own != nullptr) {
            host = *own;
        }
    }

    bool valid = false;
    if (verification->Verifier == nullptr) {
        // Create has logged why: an empty store trusts nobody.
    } else if (host.empty()) {
        LogCertificateVerifier(LogLevel::Error, "Certificate validation exception:\nno target host for the connection");
    } else {
        // The peer's chain as sent; OpenSSL passes the end certificate separately.
        std::vector<Certificate> chain;
        X509* end = X509_STORE_CTX_get0_cert(store);
        if (end != nullptr) {
            X509_up_ref(end);
            chain.emplace_back(end, X509_free);
        }
        STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(store);
        for (int i = 0; i < sk_X509_num(sent); ++i) {
            X509* certificate = sk_X509_value(sent, i);
            // The stack of sent certificates can include the end certificate, which is already at
            // the front of the chain and must not be listed twice.
            if (certificate == end) {
                continue;
            }
            X509_up_ref(certificate);
            chain.emplace_back(certificate, X509_free);
        }
        valid = verification->Verifier->IsValid(host, chain);
    }
    // The error code is what the connection later reports as its verify result, so it must agree
    // with the return value.
    X509_STORE_CTX_set_error(store, valid ? X509_V_OK : X509_V_ERR_APPLICATION_VERIFICATION);
    return valid ? 1 : 0;
}

} // namespace

bool InstallCertificateVerifier(ssl_ctx_st* context, std::shared_ptr<const DefaultCertificateVerifyer> verifier,
                                std::string host) {
    if (context == nullptr || ContextIndex() < 0) {
        return false;
    }
    // The context owns the verification data: OpenSSL frees it with the context (FreeContextVerification).
    auto* previous = static_cast<ContextVerification*>(SSL_CTX_get_ex_data(context, ContextIndex()));
    auto* verification = new ContextVerification{std::move(verifier), std::move(host)};
    // Setting a slot does not free its old value. On failure the earlier data is still in place
    // and in use, so only the new object is deleted; on success the earlier one is deleted below.
    if (SSL_CTX_set_ex_data(context, ContextIndex(), verification) != 1) {
        delete verification;
        ERR_clear_error();
        return false;
    }
    delete previous;
    // Peer verification makes a refusal end the client's handshake. No per-certificate callback is
    // needed, since VerifyServer replaces the whole chain check.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(context, VerifyServer, verification);
    return true;
}

bool ObserveNewSessions(ssl_ctx_st* context, std::function<void()> onStored) {
    if (context == nullptr || ObserverIndex() < 0) {
        return false;
    }
    auto* previous = static_cast<SessionObserver*>(SSL_CTX_get_ex_data(context, ObserverIndex()));
    auto* observer = new SessionObserver{std::move(onStored), SSL_CTX_sess_get_new_cb(context)};
    // On a second call the context's handler is already OnNewSession. Keeping that as Previous
    // would make it call itself without end, so the handler saved the first time is carried over.
    if (previous != nullptr) {
        observer->Previous = previous->Previous; // observing again replaces the observer, not the handler
    }
    if (SSL_CTX_set_ex_data(context, ObserverIndex(), observer) != 1) {
        delete observer;
        ERR_clear_error();
        return false;
    }
    delete previous;
    SSL_CTX_sess_set_new_cb(context, OnNewSession);
    return true;
}

// VerifyServer reads this during the handshake, so it must be set before the handshake starts.
// Setting it again replaces and frees the earlier host.
bool SetVerificationHost(ssl_st* connection, std::string host) {
    if (connection == nullptr || ConnectionIndex() < 0) {
        return false;
    }
    auto* previous = static_cast<std::string*>(SSL_get_ex_data(connection, ConnectionIndex()));
    auto* own = new std::string(std::move(host));
    if (SSL_set_ex_data(connection, ConnectionIndex(), own) != 1) {
        delete own;
        ERR_clear_error();
        return false;
    }
    delete previous;
    return true;
}

} // namespace Engine
