/*
 * Splits a wss address into the parts needed to connect, and prepares addresses for the log.
 * ParseWebSocketUrl works from the outside in (forbidden characters, scheme, fragment, then host,
 * port and target) and returns at the first check that fails. Its pieces are views into the
 * caller's text until they are copied into the result, so the result does not depend on the
 * input's lifetime. RedactUrlQuery shares no code with the parser and cannot refuse its input, so
 * a malformed address can be logged too.
 */
#include "engine/websocket/WebSocketUrl.h"

#include "engine/text/Ascii.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Engine {
namespace {

bool IsIpv4(const std::string& host) {
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

bool IsIpv6(const std::string& host) {
    in6_addr address{};
    return inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

bool IsHostNameChar(char c) {
    // The cast matters where char is signed: a byte such as 0xd0 would reach isalnum as a negative
    // number, which is undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_';
}

std::optional<WebSocketUrl> Fail(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return std::nullopt;
}

} // namespace

std::string WebSocketUrl::HostHeader() const {
    // A colon can only come from an IPv6 literal, because the parser refuses one in a host name.
    // "::1" with port 8443 gives "[::1]:8443".
    std::string header = Host.find(':') != std::string::npos ? "[" + Host + "]" : Host;
    if (Port != 443) {
        header += ":" + std::to_string(Port);
    }
    return header;
}

std::optional<WebSocketUrl> ParseWebSocketUrl(std::string_view url, std::string* error) {
    // Running this first keeps line breaks out of Host and Target. Bytes from 0x80 up pass, so
    // UTF-8 in the path or query survives.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        })) {
        return Fail(error, "the address contains spaces or control characters");
    }
    constexpr std::string_view Separator = "://";
    std::size_t schemeEnd = url.find(Separator);
    if (schemeEnd == std::string_view::npos) {
        return Fail(error, "the address has no scheme");
    }
    if (!EqualsIgnoreCase(url.substr(0, schemeEnd), "wss")) {
        return Fail(error, "unsupported scheme (only wss is supported)");
    }
    if (url.find('#') != std::string_view::npos) {
        return Fail(error, "a WebSocket address cannot have a fragment");
    }
    std::string_view rest = url.substr(schemeEnd + Separator.size());
    // A query may follow the host directly: "h:1?x=y" splits into authority "h:1" and target
    // "?x=y".
    std::size_t authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        return Fail(error, "user information in a WebSocket address is not supported");
    }

    WebSocketUrl parsed;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return Fail(error, "unterminated IPv6 address");
        }
        parsed.Host = std::string(authority.substr(1, close - 1));
        if (!IsIpv6(parsed.Host)) {
            return Fail(error, "invalid IPv6 address");
        }
        parsed.HostIsIpAddress = true;
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return Fail(error, "unexpected text after the IPv6 address");
            }
            port = after.substr(1);
            if (port.empty()) {
                return Fail(error, "empty port");
            }
        }
    } else {
        std::size_t colon = authority.find(':');
        // Without a colon the count is npos and the whole authority is the host. With two, as in
        // "a:1:2", the port text is "1:2" and the number check below refuses it.
        parsed.Host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) {
                return Fail(error, "empty port");
            }
        }
        if (parsed.Host.empty() || !std::all_of(parsed.Host.begin(), parsed.Host.end(), IsHostNameChar)) {
            return Fail(error, "invalid host");
        }
        parsed.HostIsIpAddress = IsIpv4(parsed.Host);
    }
    if (!port.empty()) {
        // Parsing into a wider type lets 65536 be seen as too large instead of wrapping to 0. The
        // end check refuses trailing text such as "80a", and from_chars itself refuses signs and
        // overflow.
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (ec != std::errc{} || end != port.data() + port.size() || value == 0 || value > 65535) {
            return Fail(error, "invalid port");
        }
        parsed.Port = static_cast<std::uint16_t>(value);
    }
    if (target.empty()) {
        parsed.Target = "/";
    } else if (target.front() == '?') {
        parsed.Target = "/" + std::string(target);
    } else {
        parsed.Target = std::string(target);
    }
    return parsed;
}

std::string RedactUrlQuery(std::string_view url) {
    std::size_t fragment = url.find('#');
    // Cutting the fragment first keeps a '?' inside it from being taken for the start of a query.
    std::string_view beforeFragment = url.substr(0, fragment);
    std::size_t question = beforeFragment.find('?');
    std::string out(beforeFragment.substr(0, question));
    if (question != std::string_view::npos) {
        out += '?';
        std::string_view query = beforeFragment.substr(question + 1);
        bool first = true;
        // Goes item by item and keeps the separators: "a=1&&b" becomes "a=***&&***". The cut is at
        // an item's first '=', so "k=a=b" becomes "k=***".
        while (true) {
            std::size_t amp = query.find('&');
            std::string_view item = query.substr(0, amp);
            if (!first) {
                out += '&';
            }
            first = false;
            std::size_t eq = item.find('=');
            if (eq != std::string_view::npos) {
                out += item.substr(0, eq + 1);
                out += "***";
            } else if (!item.empty()) {
                out += "***";
            }
            if (amp == std::string_view::npos) {
                break;
            }
            query.remove_prefix(amp + 1);
        }
    }
    if (fragment != std::string_view::npos) {
        out += "#***";
    }
    return out;
}

} // namespace Engine
