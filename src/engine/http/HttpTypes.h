#pragma once

#include "engine/tls/CertificateStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct HttpHeader {
    std::string Name;
    std::string Value;
};

// Headers in wire order; a name may repeat. Look-ups ignore the letter case of names.
using HttpHeaders = std::vector<HttpHeader>;

std::vector<std::string> HeaderValues(const HttpHeaders& headers, std::string_view name);
std::optional<std::string> FirstHeaderValue(const HttpHeaders& headers, std::string_view name);

struct HttpCookie {
    std::string Name;
    std::string Value;
    std::string Domain; // empty in a Set-Cookie without Domain: the request's host
    std::string Path;
    bool Secure = false;
    bool HttpOnly = false;
    std::int64_t Expires = 0; // Unix seconds; 0 = a session cookie

    friend bool operator==(const HttpCookie&, const HttpCookie&) = default;
};

// Parses one Set-Cookie header value (RFC 6265 section 5.2); nothing for a value without "name=".
// Max-Age wins over Expires; a Max-Age of zero or less yields an expiry in the past.
std::optional<HttpCookie> ParseSetCookie(std::string_view value, std::int64_t nowUnixSeconds);

struct HttpRequest {
    std::string Method = "GET";
    std::string Url; // http or https
    HttpHeaders Headers;
    std::string Body; // sent as it is when not empty, or always for POST, PUT and PATCH
    // Seconds; unset means the client's defaults, 0 no limit (connecting still stops after 300 s).
    std::optional<double> ConnectTimeout;
    std::optional<double> Timeout;
    // Sent as the request's Cookie header, in order, in addition to any from the jar.
    std::vector<HttpCookie> Cookies;
    // Off unless asked: the client's jar sends its matching cookies and keeps the ones the answer sets.
    bool UseCookieJar = false;
    bool FollowRedirects = false;
    int MaxRedirects = 10;
    // The roots for this request's connection; null means the client's store.
    std::shared_ptr<CertificateStore> RootStore;
};

enum class HttpErrorKind : std::uint8_t {
    None = 0,           // an answer arrived (whatever its status)
    ConnectFailure = 1, // host not resolved, connection refused or unreachable
    Timeout = 2,        // connect or overall time-out
    TlsRefused = 3,     // the server's certificate was not trusted
    Other = 4,          // anything else: dropped connection, bad request, TLS protocol failure
};

std::string_view ToString(HttpErrorKind kind);

// How far an answer's body has come: the bytes received so far and the length the answer announced (0
// while none is known: before the headers, or a body without a length).
struct HttpProgress {
    std::int64_t Downloaded = 0;
    std::int64_t Total = 0;

    // Downloaded over Total, within 0 to 1; 0 while the length is unknown.
    float Fraction() const;
};

struct HttpResponse {
    HttpErrorKind Error = HttpErrorKind::None;
    std::string ErrorText;
    int StatusCode = 0;
    std::string StatusMessage;
    HttpHeaders Headers; // of the final answer
    std::string Body;
    std::vector<HttpCookie> Cookies; // set by the final answer
    std::string EffectiveUrl;

    bool HasResponse() const { return Error == HttpErrorKind::None && StatusCode != 0; }
};

} // namespace Engine
