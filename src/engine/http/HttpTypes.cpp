/*
 * Looks up headers by name, turns a Set-Cookie value into a cookie, and gives progress as a
 * fraction and error kinds as text. The functions share no state; what they need comes in as
 * arguments, including the current time for cookie expiry. ParseSetCookie does the most: it splits
 * off the name and value first, then walks the attributes, and settles the expiry only after the
 * last one.
 */
#include "engine/http/HttpTypes.h"

#include "engine/text/Ascii.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace Engine {
namespace {

// Narrows the view without copying, so the result points into the caller's text and lives no
// longer than it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

float HttpProgress::Fraction() const {
    if (Total <= 0) {
        return 0.0F;
    }
    // The division is done in double, since integers would give 0 until the end. The clamp holds
    // the result at 1 if more arrives than was announced: 150 of 100 gives 1.
    return static_cast<float>(std::clamp(static_cast<double>(Downloaded) / static_cast<double>(Total), 0.0, 1.0));
}

std::vector<std::string> HeaderValues(const HttpHeaders& headers, std::string_view name) {
    std::vector<std::string> values;
    for (const auto& header : headers) {
        if (EqualsIgnoreCase(header.Name, name)) {
            values.push_back(header.Value);
        }
    }
    return values;
}

std::optional<std::string> FirstHeaderValue(const HttpHeaders& headers, std::string_view name) {
    for (const auto& header : headers) {
        if (EqualsIgnoreCase(header.Name, name)) {
            return header.Value;
        }
    }
    return std::nullopt;
}

std::optional<HttpCookie> ParseSetCookie(std::string_view value, std::int64_t nowUnixSeconds) {
    std::size_t semicolon = value.find(';');
    // Without a semicolon the count is npos, and substr then takes the whole value.
    std::string_view pair = value.substr(0, semicolon);
    std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    HttpCookie cookie;
    cookie.Name = std::string(Trim(pair.substr(0, equals)));
    cookie.Value = std::string(Trim(pair.substr(equals + 1)));
    if (cookie.Name.empty()) {
        return std::nullopt;
    }

    std::optional<std::int64_t> maxAge;
    std::string_view rest = semicolon == std::string_view::npos ? std::string_view{} : value.substr(semicolon + 1);
    while (!rest.empty()) {
        std::size_t next = rest.find(';');
        std::string_view attribute = rest.substr(0, next);
        // Moves on before the attribute is read, so each pass shortens the rest and the loop ends.
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        std::size_t eq = attribute.find('=');
        std::string_view key = Trim(attribute.substr(0, eq));
        std::string_view argument = eq == std::string_view::npos ? std::string_view{} : Trim(attribute.substr(eq + 1));
        if (EqualsIgnoreCase(key, "Domain") && !argument.empty()) {
            if (argument.front() == '.') {
                argument.remove_prefix(1);
            }
            cookie.Domain = ToLowerAscii(argument);
        } else if (EqualsIgnoreCase(key, "Path")) {
            // A path not starting with '/' clears one set by an earlier Path attribute; for
            // repeated attributes the later one counts.
            cookie.Path = !argument.empty() && argument.front() == '/' ? std::string(argument) : std::string();
        } else if (EqualsIgnoreCase(key, "Secure")) {
            cookie.Secure = true;
        } else if (EqualsIgnoreCase(key, "HttpOnly")) {
            cookie.HttpOnly = true;
        } else if (EqualsIgnoreCase(key, "Expires")) {
            // curl_getdate needs a null-terminated string, which a view into the header doesn't
            // give. It returns -1 for a date it can't read, and Expires then stays as it was.
            std::string date(argument);
            time_t parsed = curl_getdate(date.c_str(), nullptr);
            if (parsed > 0) {
                cookie.Expires = static_cast<std::int64_t>(parsed);
            }
        } else if (EqualsIgnoreCase(key, "Max-Age")) {
            std::int64_t seconds = 0;
            auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), seconds);
            // The whole argument must be a number: "60s" stops before the end and is ignored.
            if (error == std::errc() && end == argument.data() + argument.size() && !argument.empty()) {
                maxAge = seconds;
            }
        }
    }
    // Applied after the loop so that Max-Age wins whichever order the attributes came in.
    if (maxAge) {
        constexpr std::int64_t Far = std::numeric_limits<std::int64_t>::max() / 2;
        // With the time at 1000, a Max-Age of 60 gives 1060. Zero or less gives 1, not 0, because
        // 0 marks a session cookie. The cap at Far keeps a huge Max-Age from overflowing the sum.
        cookie.Expires = *maxAge <= 0 ? 1 : nowUnixSeconds + std::min(*maxAge, Far);
    }
    return cookie;
}

std::string_view ToString(HttpErrorKind kind) {
    switch (kind) {
    case HttpErrorKind::None:
        return "None";
    case HttpErrorKind::ConnectFailure:
        return "ConnectFailure";
    case HttpErrorKind::Timeout:
        return "Timeout";
    case HttpErrorKind::TlsRefused:
        return "TlsRefused";
    case HttpErrorKind::Other:
        return "Other";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

} // namespace Engine
