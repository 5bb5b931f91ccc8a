#pragma once

#include "engine/tls/DefaultCertificateVerifyer.h"

#include <functional>
#include <memory>
#include <string>

struct ssl_ctx_st; // OpenSSL's SSL_CTX
struct ssl_st;     // OpenSSL's SSL

namespace Engine {

// Makes every handshake of the context check the server with the verifier in place of OpenSSL's own
// chain check, so one root store configures every TLS client (the HTTP client through curl's SSL context
// hook, the WebSocket client through its ssl::context). A null verifier refuses every server. The host
// the certificate must be issued for is the connection's (SetVerificationHost) or else the context's;
// a connection with neither is refused. Returns false when the context could not be configured.
bool InstallCertificateVerifier(ssl_ctx_st* context, std::shared_ptr<const DefaultCertificateVerifyer> verifier,
                                std::string host = {});

// Calls onStored, on the thread reading the connection, each time a connection of the context receives a session
// that a later connection may resume; the new-session handler installed before (curl's cache) still runs first.
// Returns false when the context could not be configured.
bool ObserveNewSessions(ssl_ctx_st* context, std::function<void()> onStored);

// The host a single connection's certificate must be issued for (for contexts shared by connections).
bool SetVerificationHost(ssl_st* connection, std::string host);

} // namespace Engine
