#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

// Composes the path and query of a backend request: a base path, then query fields in call order,
// "?" before the first added field and "&" before later ones (also when the base already has a query).
// Keys and values are percent-encoded (everything but letters, digits and "-._~"), so any text is safe
// in a field; the values of AddFields are encoded one by one and joined by a literal ",".
class ParameterizedUrlBuilder {
public:
    explicit ParameterizedUrlBuilder(std::string_view baseUrl);

    ParameterizedUrlBuilder& AddField(std::string_view key, std::string_view value);
    ParameterizedUrlBuilder& AddFields(std::string_view key, std::span<const std::string> values);
    ParameterizedUrlBuilder& AddFields(std::string_view key, std::initializer_list<std::string_view> values);

    const std::string& ToString() const { return _sb; }

    // RFC 3986 percent-encoding of one query value or path segment.
    static std::string EscapeDataString(std::string_view text);
    // Fills "{0}", "{1}", ... of a path pattern ("/friends/v1/{0}") with percent-encoded segments. A
    // placeholder without a segment, a segment that is empty, "." or "..", or a malformed pattern, is logged
    // and gives empty text, which the request manager refuses to send.
    static std::string FormatPath(std::string_view pattern, std::initializer_list<std::string_view> segments);

private:
    void Separator();

    std::string _sb;
    std::size_t _initLength;
};

} // namespace VT
