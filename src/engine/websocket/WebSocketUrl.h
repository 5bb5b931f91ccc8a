#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A "wss://host[:port][/path][?query]" address split for connecting. The query is kept exactly as given
// (the push channel's parameters are sent without escaping).
struct WebSocketUrl {
    std::string Host; // as given; an IPv6 literal without its brackets
    std::uint16_t Port = 443;
    std::string Target; // path and query, "/" when the address has no path
    bool HostIsIpAddress = false;

    // The Host header's value: the host (IPv6 in brackets), with ":port" unless it is 443.
    std::string HostHeader() const;
};

// Parses a secure WebSocket address. The scheme must be "wss" (any letter case); user information,
// fragments, spaces, control characters and ports outside 1-65535 are refused. On failure returns nothing
// and sets error (when given) to the reason, which never repeats the address.
std::optional<WebSocketUrl> ParseWebSocketUrl(std::string_view url, std::string* error = nullptr);

// The address for log lines: every query value becomes "***" (keys stay), a query item without '=' and any
// fragment become "***". The session token travels in the query, so socket addresses are logged only so.
std::string RedactUrlQuery(std::string_view url);

} // namespace Engine
