/*
 * Turns JSON text into a DOM and a DOM back into text. Parsing first runs a fast recursive reader
 * and, if that refuses the text, starts over with the library's parser; both send the same events
 * to a builder that assembles the tree, and error messages come from the second pass. Writing
 * walks the tree recursively and appends to one string, replacing malformed UTF-8 and spelling
 * non-finite numbers as strings. The small converters at the end carry floating-point values to
 * and from nodes and text by way of their shortest decimal form.
 */
#include "engine/json/detail/JsonText.h"

#include "engine/text/Ascii.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace Engine::Detail {

namespace {

// Builds the DOM as nlohmann's own parser does (a repeated member name keeps the earlier one's place and
// takes the later value), refusing nesting deeper than the limit as soon as it reaches it, so that a hostile
// text cannot nest deeper than the mapping will ever walk. Faster than the library's own builder: an
// object's members wait in one shared list until the object closes and then move into it at their final
// size (growing an object in place copies every name, which is const), and strings are moved out of the
// lexer rather than copied.
class DomBuilder {
public:
    explicit DomBuilder(int maxDepth) : _maxDepth(maxDepth) {}

    bool null() { return Add(JsonNode(nullptr)); }
    bool boolean(bool value) { return Add(JsonNode(value)); }
    bool number_integer(JsonNode::number_integer_t value) { return Add(JsonNode(value)); }
    bool number_unsigned(JsonNode::number_unsigned_t value) { return Add(JsonNode(value)); }
    // The number's source text is not kept, so the fast reader may pass an empty one.
    bool number_float(JsonNode::number_float_t value, const JsonNode::string_t&) { return Add(JsonNode(value)); }
    // The string is moved from, so the caller must reset it before using it again.
    bool string(JsonNode::string_t& value) { return Add(JsonNode(std::move(value))); }
    bool binary(JsonNode::binary_t& value) { return Add(JsonNode::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(JsonNode::object()); }
    // The member waits with a null value until Add fills it. Members of a nested object pile up
    // behind it and are gone again when that object closes, so it is the last one when its own
    // value arrives.
    bool key(JsonNode::string_t& name) {
        _members.emplace_back(std::move(name), JsonNode());
        return true;
    }
    bool end_object() {
        Frame& frame = _open.back();
        // The object was created empty by start_object and receives its members only here.
        auto& members = *frame.Node.get_ptr<JsonNode::object_t*>();
        const auto first = _members.begin() + static_cast<std::ptrdiff_t>(frame.FirstMember);
        members.reserve(static_cast<std::size_t>(_members.end() - first));
        const bool repeats = RepeatsAName(first, _members.end());
        for (auto member = first; member != _members.end(); ++member) {
            // Looking each name up costs time, so it is done only when a name repeats:
            // {"a":1,"b":2,"a":3} becomes a = 3, b = 2. Otherwise the members are appended
            // unchecked.
            if (repeats) {
                members[member->first] = std::move(member->second);
            } else {
                members.emplace_back(std::move(member->first), std::move(member->second));
            }
        }
        // Must come before Close, which hands the finished object to Add: by then the last entry
        // of _members has to be the enclosing object's waiting member.
        _members.erase(first, _members.end());
        return Close();
    }
    bool start_array(std::size_t) { return Open(JsonNode::array()); }
    bool end_array() { return Close(); }
    // Keeps the library's message for ParseJson; returning false stops the parser.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        _error = error.what();
        return false;
    }

    bool TooDeep() const { return _tooDeep; }
    const std::string& Error() const { return _error; }
    // Moves the tree out, so it can be taken once, after a parse that succeeded.
    JsonNode Take() { return std::move(_root); }

private:
    // A container still being filled. FirstMember is an index and not an iterator because _members
    // may reallocate as it grows; arrays make no use of it.
    struct Frame {
        JsonNode Node;
        std::size_t FirstMember; // in _members
    };
    using Members = std::vector<std::pair<std::string, JsonNode>>;

    // Puts a finished value where it belongs: it becomes the root when nothing is open, is
    // appended to an open array, or fills the last waiting member of an open object.
    bool Add(JsonNode value) {
        if (_open.empty()) {
            _root = std::move(value);
        } else if (JsonNode& container = _open.back().Node; container.is_array()) {
            container.get_ptr<JsonNode::array_t*>()->push_back(std::move(value));
        } else {
            _members.back().second = std::move(value);
        }
        return true;
    }
    bool Open(JsonNode container) {
        // The limit counts open containers: with a limit of 1, [1] is taken and [[1]] is refused,
        // and with 0 only scalars pass.
        if (static_cast<int>(_open.size()) >= _maxDepth) {
            _tooDeep = true;
            return false;
        }
        _open.push_back({std::move(container), _members.size()});
        return true;
    }
    bool Close() {
        // The node is moved out before its frame is popped, and popped before Add runs, so that
        // Add sees the enclosing container on top.
        JsonNode done = std::move(_open.back().Node);
        _open.pop_back();
        return Add(std::move(done));
    }
    // Repeated names are rare: names compared pairwise in small objects, sorted in large ones.
    static bool RepeatsAName(Members::const_iterator first, Members::const_iterator last) {
        // At 32 members the pairwise loop makes at most 32 * 31 / 2 = 496 comparisons and needs no
        // allocation.
        if (last - first <= 32) {
            for (auto later = first; later != last; ++later) {
                for (auto earlier = first; earlier != later; ++earlier) {
                    if (later->first == earlier->first) {
                        return true;
                    }
                }
            }
            return false;
        }
        std::vector<std::string_view> names;
        names.reserve(static_cast<std::size_t>(last - first));
        for (auto member = first; member != last; ++member) {
            // The views point into the waiting members' names, which must not move or change until
            // the check is done.
            names.emplace_back(member->first);
        }
        std::sort(names.begin(), names.end());
        return std::adjacent_find(names.begin(), names.end()) != names.end();
    }

    int _maxDepth;
    bool _tooDeep = false;
    std::string _error;
    JsonNode _root;
    // The open containers, outermost first.
    std::vector<Frame> _open;
    // The waiting members of all open objects in one list. Those of the innermost object run from
    // its FirstMember to the end.
    Members _members;
};

// Starts a new line with one tab per level; level must not be negative, as it is cast to an
// unsigned count.
void AppendIndent(std::string& out, int level) {
    out += '\n';
    out.append(static_cast<std::size_t>(level), '\t');
}

// Writes two bytes, high one first, so code must fit in 16 bits.
void AppendUnicodeEscape(std::string& out, unsigned code) {
    out += "\\u";
    AppendHex(out, static_cast<std::uint8_t>(code >> 8), HexCase::Lower);
    AppendHex(out, static_cast<std::uint8_t>(code & 0xFF), HexCase::Lower);
}

// The length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t i, unsigned& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned first = byte(i);
    std::size_t length = 0;
    // The smallest code point that needs this many bytes. Anything lower is an overlong form: C0
    // 80 decodes to 0, which is under 0x80.
    unsigned min = 0;
    if (first < 0x80) {
        code = first;
        return 1;
    } else if ((first & 0xE0) == 0xC0) {
        length = 2, code = first & 0x1F, min = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, code = first & 0x0F, min = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, code = first & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so that a sequence cut off by the end of the text is not read past
    // it.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 80 A8 goes 0x2, 0x80, 0x2028. When the result
        // is 0, code may hold such a partial value and must not be used.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Reads well-formed JSON straight into the builder, far faster than the library's lexer (no token buffer,
// no strtod). It refuses rather than judges whatever is unusual: a byte-order mark, a control character or
// malformed UTF-8 in a string, a number from_chars does not take whole, a nesting too deep, any syntax
// error. Such a text is parsed again by the library, whose messages are the ones reported.
class FastReader {
public:
    // Keeps a view and a reference, so both the text and the builder must outlive the reader.
    FastReader(std::string_view text, DomBuilder& builder) : _text(text), _builder(builder) {}

    // After a false result the builder may hold part of a tree and must be thrown away.
    bool Run() {
        SkipSpace();
        if (!Value(0)) {
            return false;
        }
        SkipSpace();
        return _at == _text.size();
    }

private:
    // Beyond this the library's own parser, which does not recurse, takes over.
    static constexpr int DeepestOwn = 512;

    // Reads one value at the cursor; depth is the number of containers around it. The event for a
    // scalar is sent only once its token has been read whole.
    bool Value(int depth) {
        if (_at == _text.size()) {
            return false;
        }
        switch (_text[_at]) {
        case '{':
            return Container(depth, true);
        case '[':
            return Container(depth, false);
        case '"':
            return String() && _builder.string(_string);
        case 't':
            return Literal("true") && _builder.boolean(true);
        case 'f':
            return Literal("false") && _builder.boolean(false);
        case 'n':
            return Literal("null") && _builder.null();
        default:
            // Any other character ends up here, and Number refuses it unless it is a minus sign or
            // a digit.
            return Number();
        }
    }

    // An object or an array at its opening bracket.
    bool Container(int depth, bool object) {
        ++_at;
        const char close = object ? '}' : ']';
        // The reader's own limit is tested first and bounds the recursion whatever limit the
        // builder has: 512 nested containers are read, the 513th is refused. The size passed on,
        // -1, is the library's way of saying that the count is unknown.
        if (depth >= DeepestOwn ||
            !(object ? _builder.start_object(std::size_t(-1)) : _builder.start_array(std::size_t(-1)))) {
            return false;
        }
        SkipSpace();
        // The closing bracket is looked for here and after an element, but not after a comma, so
        // "[1,]" fails when Value meets "]".
        if (!Next(close)) {
            for (;;) {
                if ((object && !Key()) || !Value(depth + 1)) {
                    return false;
                }
                SkipSpace();
                if (!Next(',')) {
                    break;
                }
                SkipSpace();
            }
            if (!Next(close)) {
                return false;
            }
        }
        return object ? _builder.end_object() : _builder.end_array();
    }

    // A member's name and its colon, up to its value.
    bool Key() {
        // The builder moves the name out of _string, which the next String call clears before
        // filling.
        if (_at == _text.size() || _text[_at] != '"' || !String() || !_builder.key(_string)) {
            return false;
        }
        SkipSpace();
        if (!Next(':')) {
            return false;
        }
        SkipSpace();
        return true;
    }

    // The string at the quote into _string.
    bool String() {
        _string.clear();
        ++_at;
        for (;;) {
            const std::size_t run = _at;
            // Ordinary ASCII is gathered into runs and appended in one piece instead of character
            // by character.
            while (_at < _text.size() && Plain(_text[_at])) {
                ++_at;
            }
            _string.append(_text.substr(run, _at - run));
            if (_at == _text.size()) {
                return false;
            }
            const auto c = static_cast<unsigned char>(_text[_at]);
            if (c == '"') {
                ++_at;
                return true;
            }
            if (c == '\\') {
                if (!Escape()) {
                    return false;
                }
                continue;
            }
            unsigned code = 0;
            // Below 0x80 only control characters are left at this point, since quotes, backslashes
            // and plain characters have been dealt with; a length of 0 refuses them.
            const std::size_t length = c < 0x80 ? 0 : Utf8Length(_text, _at, code);
            if (length == 0) {
                return false; // a control character or malformed UTF-8
            }
            _string.append(_text.substr(_at, length));
            _at += length;
        }
    }

    static bool Plain(char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    }

    bool Escape() {
        // Steps over the backslash, and refuses a text that ends right after it.
        if (++_at == _text.size()) {
            return false;
        }
        const char c = _text[_at++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            _string += c;
            return true;
        case 'b':
            _string += '\b';
            return true;
        case 'f':
            _string += '\f';
            return true;
        case 'n':
            _string += '\n';
            return true;
        case 'r':
            _string += '\r';
            return true;
        case 't':
            _string += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        unsigned code = 0;
        // A low surrogate cannot come first.
        if (!Hex4(code) || (code >= 0xDC00 && code <= 0xDFFF)) {
            return false;
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (!Next('\\') || !Next('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            // Joins the halves of a surrogate pair, ten bits each: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(code);
        return true;
    }

    bool Hex4(unsigned& code) {
        // _at never exceeds the text's size, so the subtraction does not wrap.
        if (_text.size() - _at < 4) {
            return false;
        }
        const auto result = std::from_chars(_text.data() + _at, _text.data() + _at + 4, code, 16);
        // from_chars stops at the first character that is not a hex digit, so "12G4" ends after
        // two characters and is refused.
        if (result.ptr != _text.data() + _at + 4 || _text[_at] == '+' || _text[_at] == '-') {
            return false;
        }
        _at += 4;
        return true;
    }

    // Encodes a code point in one to four bytes: 0xE9 becomes C3 A9. Escape lets no lone surrogate
    // through to here.
    void AppendUtf8(unsigned code) {
        if (code < 0x80) {
            _string += static_cast<char>(code);
        } else if (code < 0x800) {
            _string += static_cast<char>(0xC0 | (code >> 6));
            _string += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            _string += static_cast<char>(0xE0 | (code >> 12));
            _string += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            _string += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            _string += static_cast<char>(0xF0 | (code >> 18));
            _string += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            _string += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            _string += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // As the library reads numbers: an integer is signed when negative, unsigned otherwise, and a float
    // when out of range; anything with a fraction or an exponent is a float.
    bool Number() {
        const std::size_t start = _at;
        Next('-');
        // Either a single zero or a run of digits. After the zero of "012" the 1 is left unread,
        // and the caller refuses it.
        if (!Next('0') && !Digits()) {
            return false;
        }
        bool integer = true;
        if (Next('.')) {
            integer = false;
            if (!Digits()) {
                return false;
            }
        }
        if (Next('e') || Next('E')) {
            integer = false;
            if (!Next('+')) {
                Next('-');
            }
            if (!Digits()) {
                return false;
            }
        }
        const char* first = _text.data() + start;
        const char* last = _text.data() + _at;
        // An integer that does not fit falls through to the double below: 18446744073709551615
        // stays unsigned, one more becomes a float. "-0" becomes the signed integer 0, while
        // "-0.0" is read as a float.
        if (integer) {
            if (*first == '-') {
                std::int64_t value = 0;
                if (const auto read = std::from_chars(first, last, value); read.ec == std::errc() && read.ptr == last) {
                    return _builder.number_integer(value);
                }
            } else {
                std::uint64_t value = 0;
                if (const auto read = std::from_chars(first, last, value); read.ec == std::errc() && read.ptr == last) {
                    return _builder.number_unsigned(value);
                }
            }
        }
        double value = 0;
        const auto read = std::from_chars(first, last, value);
        // Out of range covers numbers too small as well as too large; both are left to the
        // library's parser.
        if (read.ec != std::errc() || read.ptr != last || !std::isfinite(value)) {
            return false;
        }
        return _builder.number_float(value, _noText);
    }

    // At least one digit is required, which refuses "1." and "1e".
    bool Digits() {
        const std::size_t start = _at;
        while (_at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9') {
            ++_at;
        }
        return _at > start;
    }

    // Moves only on a whole match. In "nullx" the x is left over and makes the caller fail.
    bool Literal(std::string_view word) {
        if (_text.substr(_at, word.size()) != word) {
            return false;
        }
        _at += word.size();
        return true;
    }

    // Takes the character if it is next; otherwise, and at the end of the text, the cursor stays
    // put.
    bool Next(char c) {
        if (_at < _text.size() && _text[_at] == c) {
            ++_at;
            return true;
        }
        return false;
    }

    void SkipSpace() {
        while (_at < _text.size() &&
               (_text[_at] == ' ' || _text[_at] == '\n' || _text[_at] == '\r' || _text[_at] == '\t')) {
            ++_at;
        }
    }

    std::string_view _text;
    std::size_t _at = 0;
    DomBuilder& _builder;
    // Holds the string or name read last, reused from one to the next.
    std::string _string;
    // Stands in for the source text that the builder's number_float takes by reference.
    const std::string _noText;
};

// Writes text as a quoted JSON string. The output is valid UTF-8 even if the input is not.
void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        switch (c) {
        case '"':
            out += "\\\"";
            ++i;
            continue;
        case '\\':
            out += "\\\\";
            ++i;
            continue;
        case '\b':
            out += "\\b";
            ++i;
            continue;
        case '\f':
            out += "\\f";
            ++i;
            continue;
        case '\n':
            out += "\\n";
            ++i;
            continue;
        case '\r':
            out += "\\r";
            ++i;
            continue;
        case '\t':
            out += "\\t";
            ++i;
            continue;
        default:
            break;
        }
        unsigned code = 0;
        const std::size_t length = Utf8Length(text, i, code);
        if (length == 0) {
            // U+FFFD in UTF-8 replaces the one bad byte, and decoding resumes at the next: C3
            // followed by "a" gives the replacement character and then "a".
            out += "\xEF\xBF\xBD";
            ++i;
        } else if (code < 0x20 || code == 0x85 || code == 0x2028 || code == 0x2029) {
            // Besides control characters, the Unicode line breaks U+0085, U+2028 and U+2029 are
            // escaped, so that no reader takes one for the end of a line.
            AppendUnicodeEscape(out, code);
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    out += '"';
}

// JSON has no number for NaN or the infinities, so they are written as strings, in the spellings
// ParseNumberText reads.
void AppendDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "\"NaN\"" : (value > 0 ? "\"Infinity\"" : "\"-Infinity\"");
        return;
    }
    // The longest shortest form of a double has 24 characters, such as -2.2250738585072014e-308,
    // so to_chars cannot run out of room.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    out += text;
    // Keeps a whole value a float when it is read back: 5 is written as "5.0", while "1e+30"
    // already shows that it is one.
    if (text.find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

// A 64-bit integer takes at most 20 characters, sign included.
template <class I> void AppendInteger(std::string& out, I value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

// Appends a node and all below it, one call deep per level of nesting. level is the depth of the
// node itself: its children are indented by level + 1, its closing bracket by level. Nothing is
// put before the first character, so the caller places the node.
void Dump(const JsonNode& node, bool indented, int level, std::string& out) {
    switch (node.type()) {
    case JsonNode::value_t::null:
    case JsonNode::value_t::discarded:
    // Binary and discarded nodes have no JSON form and become null, so they do not survive a round
    // trip.
    case JsonNode::value_t::binary:
        out += "null";
        return;
    case JsonNode::value_t::boolean:
        out += node.get<bool>() ? "true" : "false";
        return;
    case JsonNode::value_t::number_integer:
        AppendInteger(out, node.get<std::int64_t>());
        return;
    case JsonNode::value_t::number_unsigned:
        AppendInteger(out, node.get<std::uint64_t>());
        return;
    case JsonNode::value_t::number_float:
        AppendDouble(out, node.get<double>());
        return;
    case JsonNode::value_t::string:
        AppendString(out, node.get_ref<const std::string&>());
        return;
    case JsonNode::value_t::array: {
        // An empty container stays on one line even in indented output; the same goes for objects
        // below.
        if (node.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const JsonNode& element : node) {
            if (!first) {
                out += ',';
            }
            first = false;
            if (indented) {
                AppendIndent(out, level + 1);
            }
            Dump(element, indented, level + 1, out);
        }
        if (indented) {
            AppendIndent(out, level);
        }
        out += ']';
        return;
    }
    case JsonNode::value_t::object: {
        if (node.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto& [key, value] : node.items()) {
            if (!first) {
                out += ',';
            }
            first = false;
            if (indented) {
                AppendIndent(out, level + 1);
            }
            AppendString(out, key);
            out += indented ? ": " : ":";
            Dump(value, indented, level + 1, out);
        }
        if (indented) {
            AppendIndent(out, level);
        }
        out += '}';
        return;
    }
    }
}

} // namespace

JsonResult<JsonNode> ParseJson(std::string_view text, int maxDepth) {
    // The first attempt has a builder of its own, because a refusal can leave it half filled; the
    // second starts with a clean one.
    if (DomBuilder fast(maxDepth); FastReader(text, fast).Run()) {
        return JsonResult<JsonNode>(fast.Take());
    }
    DomBuilder builder(maxDepth);
    if (JsonNode::sax_parse(text.begin(), text.end(), &builder)) {
        return JsonResult<JsonNode>(builder.Take());
    }
    // Asked before Error: a refusal by the builder stops the library's parser without a
    // parse_error call, which leaves the message empty.
    if (builder.TooDeep()) {
        return JsonError{"the JSON text nests deeper than " + std::to_string(maxDepth) + " levels"};
    }
    std::string message = builder.Error();
    // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
    if (std::size_t close = message.find("] "); message.starts_with("[json.exception.") && close != message.npos) {
        message.erase(0, close + 2);
    }
    // The echo of the text read last could be part of a secret: errors are logged.
    if (std::size_t echo = message.find("; last read: "); echo != message.npos) {
        // Whatever the library says after the echo is cut off with it.
        message.erase(echo);
    }
    return JsonError{"malformed JSON: " + message};
}

// The text starts at level 0 and ends without a line break.
std::string DumpJson(const JsonNode& node, bool indented) {
    std::string out;
    Dump(node, indented, 0, out);
    return out;
}

// Appends to a text already begun; level is the depth at which the node stands there, so that its
// inner lines and closing bracket line up with what surrounds them.
void AppendJson(std::string& out, const JsonNode& node, bool indented, int level) {
    Dump(node, indented, level, out);
}

void AppendJsonString(std::string& out, std::string_view text) {
    AppendString(out, text);
}

void AppendJsonDouble(std::string& out, double value) {
    AppendDouble(out, value);
}

// A plain cast would turn 0.1f into 0.10000000149011612; going through the text "0.1" gives the
// double 0.1. FloatNode passes only finite values.
double WidenFloat(float value) {
    // The double nearest to the float's shortest text prints as that same text (checked for every finite
    // float), so the dump shows the float as short as it can be.
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double wide = 0;
    std::from_chars(buffer, written.ptr, wide);
    return wide;
}

JsonNode FloatNode(float value) {
    if (!std::isfinite(value)) {
        // NaN is tested first, because it compares false with 0 and would otherwise come out as
        // "-Infinity". The result is a string node, not a number.
        return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    }
    return WidenFloat(value);
}

// The counterpart of FloatNode for a double, which needs no widening and is stored unchanged.
JsonNode DoubleNode(double value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    }
    return value;
}

// Unlike AppendDouble it adds no ".0", so 5 gives "5", and non-finite values come out as to_chars
// spells them.
std::string ShortestText(double value) {
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, written.ptr);
}

// Reads a number from a text that must hold nothing else, not even white space. It is looser than
// the JSON grammar: "007" and ".5" are taken. An empty result means that the text is no number or
// is out of a double's range, such as "1e999".
std::optional<double> ParseNumberText(std::string_view text) {
    if (text == "NaN") {
        return std::nan("");
    }
    if (text == "Infinity") {
        return HUGE_VAL;
    }
    if (text == "-Infinity") {
        return -HUGE_VAL;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    // from_chars takes no leading '+', and accepts "inf"/"nan", which JSON text never means.
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Stopping early means leftover characters, as in "1.5x". The letters searched for occur in no
    // decimal number, so finding one means that a name such as "inf" was read.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        text.find_first_of("iInN") != std::string_view::npos) {
        return std::nullopt;
    }
    return value;
}

} // namespace Engine::Detail
