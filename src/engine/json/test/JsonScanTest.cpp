/*
 * Runs one table of JSON texts through both nlohmann::json::accept and IsJsonText and expects the
 * same listed verdict from each. The library call checks the table itself, so a wrong entry can be
 * told apart from a scanner that disagrees with the library. The table goes from whole values and
 * broken structure to number limits, string escapes, UTF-8 sequences and embedded NUL bytes.
 */
#include "engine/json/JsonScan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Engine {
namespace {

// Each text is judged as nlohmann's accept() judges it: the collector's lines were checked with it before.
TEST(JsonScanTest, AWholeValueIsJudgedAsTheLibraryJudgesIt) {
    using namespace std::string_view_literals;
    // Many entries sit on either side of a limit. 1e308 fits a double and 1e309 does not, while
    // 0.1e309 is 1e308 again and passes, so the exponent alone does not settle it. The 309-digit
    // integer is the largest finite double, and the entry after it adds a zero, which makes it ten
    // times as large. A number too small for a double, such as 1e-400, still passes, and so does
    // 18446744073709551616, one past the 64-bit unsigned range.
    const struct {
        // A view carries its own length, but the entries with a NUL byte need the sv suffix for
        // that: built from a plain literal, the view would end at the first NUL and the bytes
        // after it would go untested.
        std::string_view Text;
        bool Whole;
    } cases[] = {
        {R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})", true},
        {" \t\r\n{ \"a\" : [ 1 , 2 ] } \n", true},
        {"{}", true},
        {"[]", true},
        {"[[[[{}]]]]", true},
        {"\"text\"", true},
        {"-0.5e+10", true},
        {"0", true},
        {"true", true},
        {"\xEF\xBB\xBF{}", true},
        {"", false},
        {" ", false},
        {"{", false},
        {R"({"a":1)", false},
        {R"({"a":1,})", false},
        {"[1,]", false},
        {"[1 2]", false},
        {R"({"a" 1})", false},
        {R"({"a"x1})", false},
        {R"({"a")", false},
        {"{1:2}", false},
        {"{}{}", false},
        {"{} x", false},
        {"[}", false},
        {"{]", false},
        {"tru", false},
        {"nul", false},
        {"True", false},
        {"// a\n{}", false},
        {"\xEF\xBB{}", false},
        // numbers
        {"01", false},
        {"-", false},
        {"-a", false},
        {"1.", false},
        {".5", false},
        {"1e", false},
        {"1e+", false},
        {"+1", false},
        {"1.5E-3", true},
        {"18446744073709551616", true},
        {"-9223372036854775809", true},
        {"1e308", true},
        {"1e309", false},
        {"-1e309", false},
        {"0.1e309", true},
        {"0.1e310", false},
        {"1e-400", true},
        {"0.000000000000000000001e-400", true},
        {"0e99999999999999999999", true},
        {"1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781715404589"
         "5351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845513394230458"
         "3236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368",
         true},
        {"1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781715404589"
         "5351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845513394230458"
         "32369032229481658085593321233482747978262041447231687381771809192998812504040261841248583680",
         false},
        // strings
        {"\"", false},
        {"\"a", false},
        {"\"a\tb\"", false},
        {"\"a\x01\"", false},
        {"\"\x7F\"", true},
        {R"("\"\\\/\b\f\n\r\t")", true},
        {R"("\a")", false},
        {R"("\u00e9\u00C9")", true},
        {R"("\u00ff\uFFFF\u09aF")", true},
        {R"("\u00g0")", false},
        {R"("\u00G0")", false},
        {R"("\u12")", false},
        {R"("\ud83d\ude00")", true},
        {R"("\ud83d")", false},
        {R"("\ud83dx")", false},
        {R"("\ud83d\u0041")", false},
        {R"("\ude00")", false},
        {"\"\xC3\xA9\"", true},
        {"\"\xC2\x80\"", true},
        {"\"\xC1\xBF\"", false},
        {"\"\xC3\"", false},
        {"\"\xC3\x28\"", false},
        {"\"\xE0\xA0\x80\"", true},
        {"\"\xE0\x9F\xBF\"", false},
        {"\"\xED\x9F\xBF\"", true},
        {"\"\xED\xA0\x80\"", false},
        {"\"\xEF\xBF\xBF\"", true},
        {"\"\xF0\x90\x80\x80\"", true},
        {"\"\xF0\x8F\xBF\xBF\"", false},
        {"\"\xF4\x8F\xBF\xBF\"", true},
        {"\"\xF4\x90\x80\x80\"", false},
        {"\"\xF5\x80\x80\x80\"", false},
        {"\"\x80\"", false},
        {"\xC3\xA9", false},
        // The library reads a NUL byte as the text's end.
        {"{\"a\":\"b\"}\0"sv, true},
        {"{}\0 x"sv, true},
        {"[1\0]"sv, false},
        {"\0{}"sv, false},
        {"\"a\0b\""sv, false},
    };
    std::string nesting;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text));
        EXPECT_EQ(nlohmann::json::accept(c.Text.begin(), c.Text.end()), c.Whole) << "the table is wrong";
        // The string goes in as the previous call left it, so the run also checks that a rejected
        // text does not change the verdict on the next one.
        EXPECT_EQ(IsJsonText(c.Text, nesting), c.Whole);
    }
}

} // namespace
} // namespace Engine
