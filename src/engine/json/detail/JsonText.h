#pragma once

// Internal to engine/json: the text form of the DOM (parse and dump) and number helpers.

#include "engine/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Detail {

// Parses strict JSON (a leading byte-order mark is skipped); nesting deeper than maxDepth is refused.
JsonResult<JsonNode> ParseJson(std::string_view text, int maxDepth);
// One tab per level and "name": value when indented; no whitespace at all otherwise. Strings are escaped
// as JSON requires (and U+0085, U+2028, U+2029 too); bytes that are not UTF-8 become U+FFFD.
std::string DumpJson(const JsonNode& node, bool indented);
// The same, appended to `out` for a node `level` containers deep (its own indentation is the caller's).
void AppendJson(std::string& out, const JsonNode& node, bool indented, int level);
// A string as DumpJson writes it, quoted and escaped.
void AppendJsonString(std::string& out, std::string_view text);
// A number as DumpJson writes a float node: always with a decimal point or exponent; non-finite values as
// the strings "NaN", "Infinity" and "-Infinity".
void AppendJsonDouble(std::string& out, double value);
// The double FloatNode holds for a finite float.
double WidenFloat(float value);

// A float as the double of its shortest text, so that the dump shows that text; non-finite values as the
// strings "NaN", "Infinity" and "-Infinity".
JsonNode FloatNode(float value);
JsonNode DoubleNode(double value);
// Shortest round-trip text of a double, without a forced decimal point.
std::string ShortestText(double value);
// Decimal numbers, "NaN", "Infinity", "-Infinity"; nothing for other text.
std::optional<double> ParseNumberText(std::string_view text);

} // namespace Engine::Detail
