#include "engine/websocket/WebSocketUrl.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct ParseCase {
    std::string Url;
    std::string Host;
    std::uint16_t Port;
    std::string Target;
    bool Ip;
    std::string HostHeader;
};

TEST(WebSocketUrlTest, SplitsAddressesAndKeepsTheQueryVerbatim) {
    const ParseCase cases[] = {
        {"wss://backend.example.com/client?jwt=a.b-c_d+e/f==", "backend.example.com", 443,
         "/client?jwt=a.b-c_d+e/f==", false, "backend.example.com"},
        {"WSS://127.0.0.1:4433/client?jwt=%41&x", "127.0.0.1", 4433, "/client?jwt=%41&x", true, "127.0.0.1:4433"},
        {"wss://[::1]:8443/a/b", "::1", 8443, "/a/b", true, "[::1]:8443"},
        {"wss://localhost", "localhost", 443, "/", false, "localhost"},
        {"wss://localhost?jwt=t", "localhost", 443, "/?jwt=t", false, "localhost"},
        {"wss://host:443/x", "host", 443, "/x", false, "host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Url);
        std::string error;
        auto url = ParseWebSocketUrl(c.Url, &error);
        ASSERT_TRUE(url.has_value()) << error;
        EXPECT_EQ(url->Host, c.Host);
        EXPECT_EQ(url->Port, c.Port);
        EXPECT_EQ(url->Target, c.Target);
        EXPECT_EQ(url->HostIsIpAddress, c.Ip);
        EXPECT_EQ(url->HostHeader(), c.HostHeader);
    }
}

TEST(WebSocketUrlTest, RefusesAddressesItCannotConnectToWithoutRepeatingThem) {
    const std::string refused[] = {
        "",
        "backend.example.com/client",
        "ws://backend.example.com/client",
        "https://backend.example.com/client",
        "wss:///client",
        "wss://:443/client",
        "wss://host:/client",
        "wss://host:0/client",
        "wss://host:65536/client",
        "wss://host:44a/client",
        "wss://user:secret@host/client",
        "wss://host/client?jwt=a b",
        "wss://host/client?jwt=a\r\nX: y",
        "wss://host/client#frag",
        "wss://[::1/client",
        "wss://[zz::1]/client",
        "wss://[::1]x/client",
        "wss://ho$t/client",
    };
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        std::string error;
        EXPECT_FALSE(ParseWebSocketUrl(url, &error).has_value());
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find("secret"), std::string::npos);
    }
}

TEST(WebSocketUrlTest, RedactionHidesEveryQueryValueAndTheFragment) {
    const std::pair<std::string, std::string> cases[] = {
        {"wss://h/client?jwt=eyJhbGciOi.x.y", "wss://h/client?jwt=***"},
        {"wss://h/client?jwt=t&device=42", "wss://h/client?jwt=***&device=***"},
        {"wss://h/client?secret", "wss://h/client?***"},
        {"wss://h/client?jwt=", "wss://h/client?jwt=***"},
        {"wss://h/client?a=1&&b=2", "wss://h/client?a=***&&b=***"},
        {"wss://h/client?jwt=t#more", "wss://h/client?jwt=***#***"},
        {"wss://h:1/client", "wss://h:1/client"},
    };
    for (const auto& [url, redacted] : cases) {
        EXPECT_EQ(RedactUrlQuery(url), redacted) << url;
    }
}

} // namespace
} // namespace Engine
