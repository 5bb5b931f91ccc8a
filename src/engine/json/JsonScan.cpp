/*
 * Decides whether a text is one whole JSON value without building a tree from it. A cursor moves
 * over the text and checks one string, number or literal at a time, while a loop with three states
 * checks how these tokens follow each other. Open brackets are kept in the caller's string instead
 * of on the call stack, so deep nesting costs one byte a level and no recursion. The first refusal
 * ends the check, and the cursor's position is meaningless after it.
 */
#include "engine/json/JsonScan.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace Engine {

namespace {

// The cursor over the text. The reading methods move _at past what they accept; String and Number
// may stop midway when they return false, so a caller must then give up, whereas Take stays where
// it was.
class Checker {
public:
    explicit Checker(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _at >= _text.size(); }
    // Callers check AtEnd first, since nothing here checks the index. The cast makes bytes from
    // 0x80 up compare as 128 to 255 where char is signed.
    unsigned char Peek() const { return static_cast<unsigned char>(_text[_at]); }
    std::size_t At() const { return _at; }
    void Skip(std::size_t count = 1) { _at += count; }

    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
            ++_at;
        }
    }

    // Near the end substr gives a shorter piece, which differs from the word and so is refused
    // without reading past the text.
    bool Take(std::string_view word) {
        if (_text.substr(_at, word.size()) != word) {
            return false;
        }
        _at += word.size();
        return true;
    }

    // A string from its opening quote.
    bool String() {
        ++_at;
        while (!AtEnd()) {
            const unsigned char c = Peek();
            ++_at;
            if (c == '"') {
                return true;
            }
            // JSON allows control characters in a string only as escapes, so a raw tab or line
            // break refuses the text.
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (!Escape()) {
                    return false;
                }
            } else if (c >= 0x80 && !Utf8Tail(c)) {
                return false;
            }
        }
        return false;
    }

    // A number from its first character; a finite double.
    bool Number() {
        const std::size_t start = _at;
        if (Peek() == '-') {
            ++_at;
        }
        if (AtEnd()) {
            return false;
        }
        // The decimal exponent of the leading significant digit tells an overflow from an underflow, which the
        // double's parser both call out of range.
        std::int64_t magnitude = 0;
        // Set once a nonzero digit is met. Until then zeros after the point lower magnitude: "123"
        // gives 3, "0.5" gives 0 and "0.001" gives -2, so the value is below ten to the power of
        // magnitude.
        bool significant = false;
        // A leading zero stands alone: in "012" the cursor stops at the 1, which the caller's loop
        // refuses because it is neither a comma nor a closing bracket.
        if (Peek() == '0') {
            ++_at;
        } else if (Digit()) {
            significant = true;
            while (Digit()) {
                ++magnitude;
                ++_at;
            }
        } else {
            return false;
        }
        if (!AtEnd() && Peek() == '.') {
            ++_at;
            if (!Digit()) {
                return false;
            }
            while (Digit()) {
                if (!significant) {
                    if (Peek() == '0') {
                        --magnitude;
                    } else {
                        significant = true;
                    }
                }
                ++_at;
            }
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++_at;
            bool negative = false;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) {
                negative = Peek() == '-';
                ++_at;
            }
            if (!Digit()) {
                return false;
            }
            std::int64_t exponent = 0;
            while (Digit()) {
                // The cap keeps a long run of exponent digits from overflowing the integer, and is
                // still far beyond a double's range.
                exponent = std::min<std::int64_t>(exponent * 10 + (Peek() - '0'), 1'000'000'000);
                ++_at;
            }
            magnitude += negative ? -exponent : exponent;
        }
        double value = 0;
        const char* first = _text.data() + start;
        const char* last = _text.data() + _at;
        const std::from_chars_result read = std::from_chars(first, last, value);
        // "1e400" has magnitude 1 + 400 = 401 and is refused as an overflow; "1e-400" has 1 - 400
        // = -399 and passes as an underflow.
        return read.ec != std::errc::result_out_of_range || magnitude <= 0;
    }

private:
    bool Digit() const { return !AtEnd() && Peek() >= '0' && Peek() <= '9'; }

    bool Escape() {
        if (AtEnd()) {
            return false;
        }
        const unsigned char c = Peek();
        ++_at;
        switch (c) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        int unit = 0;
        if (!Hex4(unit)) {
            return false;
        }
        // A low surrogate is valid only as the second half of a pair, which is read below.
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            int low = 0;
            return Take("\\u") && Hex4(low) && low >= 0xDC00 && low <= 0xDFFF;
        }
        return true;
    }

    // Adds four hex digits onto unit, which must be 0 on entry: "00E9" goes 0, 0, 14, 14 * 16 + 9
    // = 233.
    bool Hex4(int& unit) {
        for (int i = 0; i < 4; ++i) {
            if (AtEnd()) {
                return false;
            }
            const unsigned char c = Peek();
            int digit = 0;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                return false;
            }
            unit = unit * 16 + digit;
            ++_at;
        }
        return true;
    }

    // The continuation bytes of a UTF-8 sequence whose lead byte was just read (RFC 3629: no overlong form, no
    // surrogate, nothing past U+10FFFF).
    bool Utf8Tail(unsigned char lead) {
        // The bounds of the next continuation byte. Some lead bytes narrow them for the first one:
        // after E0 a byte under A0 would be an overlong form, and after ED one over 9F would be a
        // surrogate.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        int tail = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            tail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            tail = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            tail = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        for (int i = 0; i < tail; ++i) {
            if (AtEnd() || Peek() < low || Peek() > high) {
                return false;
            }
            ++_at;
            // The narrowed bounds hold for the first continuation byte alone.
            low = 0x80;
            high = 0xBF;
        }
        return true;
    }

    std::string_view _text;
    std::size_t _at = 0;
};

} // namespace

bool IsJsonText(std::string_view text, std::string& nesting) {
    nesting.clear();
    // The library's reader takes a NUL byte for the end of the text; inside a string it leaves the string open.
    text = text.substr(0, text.find('\0'));
    Checker check(text);
    // A UTF-8 byte order mark may lead the text.
    if (!check.AtEnd() && check.Peek() == 0xEF && !check.Take("\xEF\xBB\xBF")) {
        return false;
    }
    // What the grammar expects at the cursor. For {"a":[1]} the loop goes Value, Key, Value,
    // Value, then AfterValue for "]", "}" and the end, with nesting growing to "{[" and shrinking
    // back to empty.
    enum class Next { Value, Key, AfterValue };
    Next next = Next::Value;
    while (true) {
        check.SkipSpace();
        if (next == Next::AfterValue) {
            // The outermost value is complete, so only the white space just skipped may follow it.
            if (nesting.empty()) {
                return check.AtEnd();
            }
            if (check.AtEnd()) {
                return false;
            }
            const unsigned char c = check.Peek();
            check.Skip();
            if (c == ',') {
                // A comma demands another member or element, which is why "[1,]" fails: "]" starts
                // no value.
                next = nesting.back() == '{' ? Next::Key : Next::Value;
            } else if ((c == '}' && nesting.back() == '{') || (c == ']' && nesting.back() == '[')) {
                // The state stays AfterValue, since the closed container is itself a finished
                // value of the one around it.
                nesting.pop_back();
            } else {
                return false;
            }
            continue;
        }
        if (check.AtEnd()) {
            return false;
        }
        const unsigned char c = check.Peek();
        if (next == Next::Key) {
            if (c != '"' || !check.String()) {
                return false;
            }
            check.SkipSpace();
            if (check.AtEnd() || check.Peek() != ':') {
                return false;
            }
            check.Skip();
            next = Next::Value;
            continue;
        }
        // Holds for scalars and empty containers; a container with content overrides it below.
        next = Next::AfterValue;
        if (c == '{' || c == '[') {
            check.Skip();
            check.SkipSpace();
            // An empty container is closed here and never enters nesting, because the Key and
            // Value states accept no closing bracket.
            if (!check.AtEnd() && check.Peek() == (c == '{' ? '}' : ']')) {
                check.Skip();
            } else {
                nesting.push_back(static_cast<char>(c));
                next = c == '{' ? Next::Key : Next::Value;
            }
        } else if (c == '"') {
            if (!check.String()) {
                return false;
            }
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            if (!check.Number()) {
                return false;
            }
        } else if (!check.Take("true") && !check.Take("false") && !check.Take("null")) {
            return false;
        }
    }
}

} // namespace Engine
