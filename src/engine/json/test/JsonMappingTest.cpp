/*
 * Checks the mapping between reflected C++ types and JSON: the exact text written, what the reader
 * accepts, and the errors it gives. The type Card carries most of the cases, starting from its
 * defaults or from SampleCard, and other small types add maps, chains and hierarchies. The text
 * writer is compared with the DOM writer, and the parser with nlohmann's, so each of those pairs
 * has to change together. Failures come back as results that convert to false and carry an
 * Error(), and the tests match fragments of that message.
 */
#include "engine/json/Json.h"
#include "engine/json/JsonConverter.h"
#include "engine/json/detail/JsonText.h"
#include "engine/json/test/JsonTestTypes.h"
#include "engine/json/test/JsonWrite.h"
#include "engine/reflect/TypeBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace Engine::JsonTest {
namespace {

// Sets four members and leaves the others at their defaults. The expected layout in the next test
// spells out both, so a new default or member in Card changes that text as well.
Card SampleCard() {
    Card card;
    card.Id = "c1";
    card.Levels = {1, 2};
    card.Prices = {{"gold", 5}};
    card.Offset = Vector3(1, 2.5F, -3);
    return card;
}

TEST(JsonWriter, WritesTheIndentedLayoutByteForByte) {
    // The default layout indents with tabs and puts one member on a line, but an empty list stays
    // "[]". Floating-point members keep a ".0", an absent optional or pointer is null, and an enum
    // value is its number: Kind is Rare, written as 5.
    const std::string expected = "{\n"
                                 "\t\"Id\": \"c1\",\n"
                                 "\t\"Count\": 0,\n"
                                 "\t\"Speed\": 1.0,\n"
                                 "\t\"Weight\": 0.1,\n"
                                 "\t\"Enabled\": true,\n"
                                 "\t\"Kind\": 5,\n"
                                 "\t\"Title\": \"\",\n"
                                 "\t\"Levels\": [\n"
                                 "\t\t1,\n"
                                 "\t\t2\n"
                                 "\t],\n"
                                 "\t\"Ranges\": [],\n"
                                 "\t\"Prices\": {\n"
                                 "\t\t\"gold\": 5\n"
                                 "\t},\n"
                                 "\t\"CommitId\": null,\n"
                                 "\t\"Bonus\": null,\n"
                                 "\t\"Offset\": {\n"
                                 "\t\t\"x\": 1.0,\n"
                                 "\t\t\"y\": 2.5,\n"
                                 "\t\t\"z\": -3.0\n"
                                 "\t},\n"
                                 "\t\"Tint\": {\n"
                                 "\t\t\"a\": 0.0,\n"
                                 "\t\t\"r\": 0.0,\n"
                                 "\t\t\"g\": 0.0,\n"
                                 "\t\t\"b\": 0.0\n"
                                 "\t},\n"
                                 "\t\"Turn\": {\n"
                                 "\t\t\"x\": 0.0,\n"
                                 "\t\t\"y\": 0.0,\n"
                                 "\t\t\"z\": 0.0,\n"
                                 "\t\t\"w\": 0.0\n"
                                 "\t},\n"
                                 "\t\"Fixed\": 7,\n"
                                 "\t\"Small\": 0,\n"
                                 "\t\"secret\": \"s\",\n"
                                 "\t\"Doubled\": 0,\n"
                                 "\t\"Level\": 0,\n"
                                 "\t\"Locked\": 0\n"
                                 "}";
    EXPECT_EQ(Write(SampleCard()), expected);
}

// Two members written under one name, and a map whose keys are numbers.
struct Renamed {
    VT_REFLECTABLE(Renamed);
    int First = 1;
    int Second = 2;
    std::map<float, std::string> ByWeight{{-0.5F, "low"}, {2.0F, "high"}};
};
// Both fields claim one JSON name. The object ends up with a single "Same" member that holds the
// later value, 2, just as assigning twice to a DOM member would.
VT_DESCRIBE_INLINE(Renamed) {
    VT_FIELD(First).JsonName("Same");
    VT_FIELD(Second).JsonName("Same");
    VT_FIELD(ByWeight);
}

// The text is written straight away, never through the DOM: it must be exactly the dump of the DOM the
// same settings give, for every shape of value.
TEST(JsonWriter, WritesTheTextOfItsOwnDom) {
    Card card = SampleCard();
    card.Ranges = {{1, 2}, {3, 4}};
    card.Prices = {};
    card.CommitId = 5;
    card.Bonus = std::make_shared<Reward>();
    // Covers the escaping paths in one string: a tab, quotes, a control character, the line
    // separator U+2028 and a byte that is not valid UTF-8.
    card.Title = "tab\t \"quoted\" \x01 \xE2\x80\xA8 \xFF";
    // JSON has no literal for NaN or infinity, so these two have to take the special path for such
    // numbers in both writers.
    card.Speed = std::numeric_limits<float>::quiet_NaN();
    card.Weight = -std::numeric_limits<double>::infinity();
    Drawing drawing;
    // The null in the middle checks that an absent element is still written and the list does not
    // close up.
    drawing.Shapes = {std::make_shared<Circle>(), nullptr, std::make_shared<Square>()};
    Centile centile;
    centile.weights = {{1, 0.5F}, {2, 1e-7F}};
    Link chain;
    // Two links only: the second has no Next, so the recursion ends.
    chain.Next = std::make_shared<Link>();
    Renamed renamed;

    // The asset form is tried with a binder in its settings.
    JsonSettings asset;
    asset.AssetForm = true;
    asset.Binder = std::make_shared<DottedTypeBinder>("Test.Module");
    // Leaving members out affects where commas go, which a writer that streams text has to get
    // right without a DOM.
    JsonSettings sparse;
    sparse.IgnoreDefaultValues = true;
    sparse.IgnoreNullValues = true;

    // ObjectRef pairs an object with its TypeInfo, so values of five unrelated types fit in one
    // array and go through one loop.
    const ObjectRef values[] = {ObjectRef::Of(card), ObjectRef::Of(drawing), ObjectRef::Of(centile),
                                ObjectRef::Of(chain), ObjectRef::Of(renamed)};
    // Four settings times five values gives twenty comparisons, and the trace names the type in a
    // failure.
    for (const JsonSettings& settings : {JsonSettings(), Compact(), asset, sparse}) {
        for (const ObjectRef& value : values) {
            SCOPED_TRACE(value.Type->FullName());
            auto dom = Json::ToValue(value, settings);
            auto text = Json::Serialize(value, settings);
            ASSERT_TRUE(dom && text) << dom.Error() << text.Error();
            // The indented layout comes from DumpJson and the compact one from the value's own
            // Dump, so the reference text must follow the setting.
            EXPECT_EQ(*text, settings.Indented ? Detail::DumpJson(dom->Node(), true) : dom->Dump());
        }
    }
    // Number keys become strings in their shortest form, without the ".0" that a float value would
    // get: 2.0F is "2".
    EXPECT_EQ(Write(Renamed(), Compact()), R"({"Same":2,"ByWeight":{"-0.5":"low","2":"high"}})");
}

TEST(JsonWriter, LeavesOutIgnoredStaticAndDeclinedMembers) {
    Card card = SampleCard();
    // A value other than the default shows that the member is left out because of its mark and not
    // because of its value.
    card.Hidden = 9;
    std::string text = Write(card, Compact());
    // The quotes around each name make the search exact: "_secret" does not match the "secret"
    // that is written. Bonus is null in this card, so a "Note" could come only from the card
    // itself.
    for (const char* absent : {"Hidden", "Instances", "Changed", "Note", "_authored", "_secret"}) {
        EXPECT_EQ(text.find(std::string("\"") + absent + "\""), std::string::npos) << absent;
    }
    // Note is written or left out depending on the object's state at the time of writing, so the
    // same card now shows it.
    card.Note = "shown";
    EXPECT_NE(Write(card, Compact()).find("\"Note\":\"shown\""), std::string::npos);
}

TEST(JsonWriter, WritesNumbersAndStringsInTheirShortestSafeForm) {
    // Through the mapping, so floats take the float path and doubles the double path.
    EXPECT_EQ(Write(1.0F), "1.0");
    // Widened to double first, this float would print as 0.10000000149011612. It has to be
    // formatted as a float to give 0.1.
    EXPECT_EQ(Write(0.1F), "0.1");
    EXPECT_EQ(Write(0.5019608F), "0.5019608");
    EXPECT_EQ(Write(1e-5F), "1e-05");
    // This is 2 to the power 24. It is still written out in full, with ".0" to mark it as a
    // floating-point number.
    EXPECT_EQ(Write(16777216.0F), "16777216.0");
    EXPECT_EQ(Write(0.1), "0.1");
    // Large values switch to an exponent, and then no ".0" is added.
    EXPECT_EQ(Write(1e20), "1e+20");
    // The sign of negative zero is kept.
    EXPECT_EQ(Write(-0.0F), "-0.0");
    // Numbers without a JSON literal are written as strings, and the reader takes "NaN" back into
    // a float.
    EXPECT_EQ(Write(std::numeric_limits<float>::quiet_NaN()), "\"NaN\"");
    EXPECT_EQ(Write(-std::numeric_limits<double>::infinity()), "\"-Infinity\"");
    // The largest unsigned 64-bit value passes through neither a signed integer nor a double,
    // either of which would change it.
    EXPECT_EQ(Write(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(Write(std::string("q\"b\\s\n\x01\xC2\x85\xE2\x80\xA8 \xD0\x96\xFF.")),
              "\"q\\\"b\\\\s\\n\\u0001\\u0085\\u2028 \xD0\x96\xEF\xBF\xBD.\"");
}

TEST(JsonWriter, WritesDefaultsAndNullsUnlessAskedNotTo) {
    Reward reward;
    EXPECT_EQ(Write(reward, Compact()), "{\"Kind\":\"\",\"Amount\":0,\"Note\":null}") << "an absent text is null";
    JsonSettings skipDefaults = Compact();
    skipDefaults.IgnoreDefaultValues = true;
    // All three members still have their defaults, so nothing but the braces is left.
    EXPECT_EQ(Write(reward, skipDefaults), "{}");
    JsonSettings skipNulls = Compact();
    skipNulls.IgnoreNullValues = true;
    // Skipping nulls drops only what would be written as null; a zero Amount stays.
    EXPECT_EQ(Write(reward, skipNulls), "{\"Kind\":\"\",\"Amount\":0}");
    reward.Note = "n";
    EXPECT_EQ(Write(reward, skipNulls), "{\"Kind\":\"\",\"Amount\":0,\"Note\":\"n\"}");
    // Null is accepted for a text member, so what the writer puts out for an absent Note can be
    // read again.
    auto back = Json::Deserialize<Reward>("{\"Kind\":null,\"Note\":null}", Compact());
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back->Note, "");
    Card card;
    std::string text = Write(card, skipNulls);
    // An empty optional and an empty pointer both count as null and go, while a Count of 0 is a
    // value and stays.
    EXPECT_EQ(text.find("CommitId"), std::string::npos);
    EXPECT_EQ(text.find("Bonus"), std::string::npos);
    EXPECT_NE(text.find("\"Count\":0"), std::string::npos);
}

TEST(JsonRoundTrip, ReadsBackWhatWasWritten) {
    Card card = SampleCard();
    card.Count = -12;
    // 0.3 has no exact binary form, so this comes back equal only if the text carries enough
    // digits for a float.
    card.Speed = 0.3F;
    // Far below the smallest float: it would turn into 0 if a double went through the float path
    // on either side.
    card.Weight = 1e-300;
    card.Enabled = false;
    card.Kind = Rarity::Epic;
    card.Title = "Ф\"ire\"";
    card.Ranges = {{1, 2}, {3, 4}};
    card.CommitId = 17;
    card.Bonus = std::make_shared<Reward>(Reward{"gold", 50});
    card.Tint = Color(0.25F, 0.5F, 0.75F, 1);
    card.Turn = Quaternion(0.1F, 0.2F, 0.3F, 0.9F);
    // The top of the range for Small; 256 is refused.
    card.Small = 255;
    // Level is reached through its setter and getter, so this also covers a property and not just
    // fields.
    card.SetLevel(4);

    auto back = Json::Deserialize<Card>(Write(card));
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back->Id, "c1");
    EXPECT_EQ(back->Count, -12);
    EXPECT_EQ(back->Speed, 0.3F);
    EXPECT_EQ(back->Weight, 1e-300);
    EXPECT_FALSE(back->Enabled);
    EXPECT_EQ(back->Kind, Rarity::Epic);
    EXPECT_EQ(back->Title, card.Title);
    EXPECT_EQ(back->Levels, card.Levels);
    ASSERT_EQ(back->Ranges.size(), 2U);
    EXPECT_EQ(back->Ranges[1].Max, 4);
    EXPECT_EQ(back->Prices, card.Prices);
    EXPECT_EQ(back->CommitId, 17);
    ASSERT_TRUE(back->Bonus);
    EXPECT_EQ(back->Bonus->Amount, 50);
    EXPECT_TRUE(back->Offset.Equals(card.Offset));
    EXPECT_TRUE(back->Tint.Equals(card.Tint));
    EXPECT_TRUE(back->Turn.Equals(card.Turn));
    EXPECT_EQ(back->Small, 255);
    EXPECT_EQ(back->GetLevel(), 4);
    // Comparing the two texts also covers the members that have no check of their own above.
    EXPECT_EQ(Write(*back), Write(card));
}

TEST(JsonRoundTrip, CarriesContainersOfEveryKind) {
    // A vector of bool packs its bits and hands out proxies instead of references, so its elements
    // cannot be read or filled through a plain bool pointer.
    std::map<int, std::vector<bool>> flags{{-3, {true, false}}, {40, {}}};
    auto text = Write(flags, Compact());
    // A map is written in key order, so -3 comes before 40, and a key with an empty list is kept.
    EXPECT_EQ(text, "{\"-3\":[true,false],\"40\":[]}");
    auto back = Json::Deserialize<decltype(flags)>(text);
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(*back, flags);

    std::map<Rarity, std::optional<float>> byRarity{{Rarity::Rare, 2.5F}, {Rarity::Epic, std::nullopt}};
    text = Write(byRarity, Compact());
    // An enum used as a key is written by name, unlike an enum value, which is written as its
    // number.
    EXPECT_EQ(text, "{\"Rare\":2.5,\"Epic\":null}");
    // Keys are read more freely than they are written: a name in another case works, and so does
    // the number, with 6 standing for Epic. The null keeps its key and gives an empty optional.
    auto rarities = Json::Deserialize<decltype(byRarity)>("{\"rare\":2.5,\"6\":null}");
    ASSERT_TRUE(rarities) << rarities.Error();
    EXPECT_EQ(*rarities, byRarity);
}

TEST(JsonReader, MatchesNamesExactlyFirstThenIgnoringCase) {
    // "Secret" reaches the member written as "secret", and "LEVEL" goes through the property's
    // setter. The object under "Unknown" is skipped with all it contains.
    auto card = Json::Deserialize<Card>(
        R"({"id":"x","COUNT":5,"tItLe":"t","Secret":"hidden","LEVEL":3,"Unknown":{"deep":[1]}})");
    ASSERT_TRUE(card) << card.Error();
    EXPECT_EQ(card->Id, "x");
    EXPECT_EQ(card->Count, 5);
    EXPECT_EQ(card->Title, "t");
    EXPECT_EQ(card->Secret(), "hidden");
    EXPECT_EQ(card->GetLevel(), 3);

    // "Amount" is the read-only property's exact name: it is skipped instead of reaching "amount".
    auto centile = Json::Deserialize<Centile>(R"({"amount":7,"weights":{"3":0.5},"Amount":99})");
    ASSERT_TRUE(centile) << centile.Error();
    EXPECT_EQ(centile->amount, 7);
    EXPECT_EQ(centile->weights.at(3), 0.5F);

    // Card also answers to "amount" for Count, so text that uses that name still fills the member.
    auto former = Json::Deserialize<Card>(R"({"amount":8})");
    ASSERT_TRUE(former);
    EXPECT_EQ(former->Count, 8);
}

TEST(JsonReader, HonoursTheMarks) {
    // Members that may not be read are skipped without an error, so the call succeeds and each
    // check below looks for the value the member had before. Hidden, for one, stays 3 although the
    // text says 1.
    auto card = Json::Deserialize<Card>(
        R"({"Hidden":1,"_authored":2,"Doubled":40,"Locked":5,"Fixed":1,"Instances":4,"Note":"n"})");
    ASSERT_TRUE(card) << card.Error();
    EXPECT_EQ(card->Hidden, 3);      // ignored
    EXPECT_EQ(card->Authored(), 0);  // asset form only
    EXPECT_EQ(card->Count, 0);       // a computed member is written only
    EXPECT_EQ(card->GetLocked(), 0); // private setter
    EXPECT_EQ(card->Fixed, 7);       // const
    // This is shared by all cards, so a write here would outlast the test and reach others.
    EXPECT_EQ(Card::Instances, 0);   // static
    EXPECT_EQ(card->Note, "n");      // the predicate concerns writing only
}

TEST(JsonReader, KeepsWhatTheTextLacksAndReplacesCollections) {
    // The object is built with its defaults first, and the text then overwrites only what it
    // names. A list is replaced as a whole, so Levels holds just the 9. Bonus starts as null, so a
    // new Reward is made with its own defaults for whatever the text leaves out.
    auto card = Json::Deserialize<Card>(R"({"Levels":[9],"Bonus":{"Amount":2}})");
    ASSERT_TRUE(card) << card.Error();
    EXPECT_EQ(card->Speed, 1.0F);
    EXPECT_EQ(card->Kind, Rarity::Rare);
    EXPECT_EQ(card->Levels, std::vector<int>{9});
    ASSERT_TRUE(card->Bonus);
    EXPECT_EQ(card->Bonus->Kind, "");
    EXPECT_EQ(card->Bonus->Amount, 2);
}

TEST(JsonReader, AcceptsTheLenientForms) {
    // Strings may hold numbers or booleans, a number may fill a text, and 2.0 passes as an integer
    // because it has no fraction. Names of enum values ignore case. Null empties a list or an
    // optional and sets a colour to zeros.
    auto card = Json::Deserialize<Card>(
        R"({"Count":"12","Speed":"NaN","Weight":3,"Enabled":"True","Kind":"epic","Title":42,"Small":2.0,
            "Offset":{"z":"1.5","y":2,"x":-1,"w":7},"Ranges":null,"CommitId":null,"Tint":null})");
    ASSERT_TRUE(card) << card.Error();
    EXPECT_EQ(card->Count, 12);
    EXPECT_TRUE(std::isnan(card->Speed));
    EXPECT_EQ(card->Weight, 3.0);
    EXPECT_TRUE(card->Enabled);
    EXPECT_EQ(card->Kind, Rarity::Epic);
    EXPECT_EQ(card->Title, "42");
    EXPECT_EQ(card->Small, 2);
    EXPECT_TRUE(card->Offset.Equals(Vector3(-1, 2, 1.5F)));
    EXPECT_TRUE(card->Ranges.empty());
    EXPECT_TRUE(card->Tint.Equals(Color(0, 0, 0, 0)));
    // An enum read from a number keeps that number. It is still held to a range: 300 is refused in
    // the next test.
    auto undefined = Json::Deserialize<Rarity>("3");
    ASSERT_TRUE(undefined);
    EXPECT_EQ(static_cast<int>(*undefined), 3);
}

TEST(JsonReader, RefusesBadInputWithAClearError) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each fragment is searched for inside the error, so the path is listed only where it matters.
    // Paths join names with dots and count elements from zero: in "Ranges[1].Min" the first
    // element, {}, was read without trouble. 3000000000 is over the int limit of 2147483647, and
    // Small holds 0 to 255. A name the enum lacks, such as "Mythic", is tried as an integer next,
    // which is why its error speaks of an integer.
    const Case cases[] = {
        {"", "malformed JSON"},
        {"{\"Count\":", "malformed JSON"},
        {"{\"Count\":1}}", "malformed JSON"},
        {"{'Count':1}", "malformed JSON"},
        {"{\"Title\":\"\xFF\"}", "malformed JSON"},
        {"null", "the JSON text is null"},
        {"[1]", "expected an object"},
        {"{\"Count\":\"ten\"}", "expected an integer, got a string that is not one (at \"Count\")"},
        {"{\"Count\":1.5}", "expected an integer, got 1.5 (at \"Count\")"},
        {"{\"Count\":3000000000}", "out of range (at \"Count\")"},
        {"{\"Small\":256}", "out of range (at \"Small\")"},
        {"{\"Small\":-1}", "out of range (at \"Small\")"},
        {"{\"Kind\":\"Mythic\"}", "expected an integer, got a string that is not one (at \"Kind\")"},
        {"{\"Kind\":300}", "out of range"},
        {"{\"Levels\":{}}", "expected an array"},
        {"{\"Ranges\":[{},{\"Min\":true}]}", "expected an integer, got a boolean (at \"Ranges[1].Min\")"},
        {"{\"Prices\":{\"gold\":\"x\"}}", "(at \"Prices.gold\")"},
        {"{\"Enabled\":\"yes\"}", "expected a boolean"},
        {"{\"Title\":[]}", "expected a string"},
        {"{\"Speed\":{}}", "expected a number"},
        {"{\"Offset\":{\"x\":1,\"y\":2}}", "missing component \"z\" (at \"Offset\")"},
        {"{\"Offset\":[1,2,3]}", "expected an object"},
        {"{\"Tint\":{\"r\":1,\"g\":1,\"b\":\"red\",\"a\":1}}", "component \"b\" is not a number"},
    };
    for (const Case& c : cases) {
        auto card = Json::Deserialize<Card>(c.text);
        ASSERT_FALSE(card) << c.text;
        EXPECT_NE(card.Error().find(c.error), std::string::npos) << c.text << " -> " << card.Error();
    }
}

// The first and last texts are malformed and the middle two have the wrong type. Both kinds
// matter, as the library's syntax message quotes the last token it read and a type error could
// easily quote the value.
TEST(JsonReader, ErrorsDoNotEchoTheText) {
    // Errors are logged; a malformed or mistyped value may be a token.
    for (const char* text :
         {R"({"Title":"tok-123" x})", R"({"Count":"tok-123"})", R"({"Speed":"tok-123"})", R"({"Title":tok-123})"}) {
        auto card = Json::Deserialize<Card>(text);
        ASSERT_FALSE(card) << text;
        EXPECT_EQ(card.Error().find("tok-123"), std::string::npos) << card.Error();
    }
}

TEST(JsonReader, RefusesNestingBeyondTheLimit) {
    // Without a limit, 5000 open brackets would mean as many nested levels for any code that walks
    // the value recursively. The default stops at 128.
    std::string deep(5000, '[');
    deep += std::string(5000, ']');
    auto value = JsonValue::Parse(deep);
    ASSERT_FALSE(value);
    EXPECT_NE(value.Error().find("nests deeper than 128"), std::string::npos);

    // Brackets inside strings do not count.
    EXPECT_TRUE(JsonValue::Parse("[\"" + std::string(500, '[') + "\"]"));

    // A chain of objects nests as deep as its text.
    std::string chain;
    // One hundred levels fit within the default of 128 but not within the limit of 50 set below,
    // so the same text is accepted first and then refused.
    for (int i = 0; i < 100; ++i) {
        chain += "{\"Next\":";
    }
    chain += "null" + std::string(100, '}');
    EXPECT_TRUE(Json::Deserialize<Link>(chain));
    JsonSettings shallow;
    shallow.MaxDepth = 50;
    auto refused = Json::Deserialize<Link>(chain, shallow);
    ASSERT_FALSE(refused);
}

// The parser builds the DOM on its own: exactly as nlohmann's parser would, member order and repeated names
// included.
TEST(JsonReader, ParsesIntoTheDomTheLibraryWouldBuild) {
    // The names repeat after 37, so m0, m1 and m2 occur twice: m0 gets 0 and later 37. That tests
    // repeated names in an object with many members, where a lookup may work differently than in a
    // small one.
    std::string wide = "{";
    for (int i = 0; i < 40; ++i) {
        wide += "\"m" + std::to_string(i % 37) + "\":" + std::to_string(i) + (i < 39 ? "," : "}");
    }
    // The kind of a number depends on its range: 18446744073709551615 still fits an unsigned
    // 64-bit integer, while one more has to become a double. The byte order mark and the blanks
    // around a value must be skipped.
    for (const std::string& text :
         {std::string(R"({"b":1,"a":[true,null,{"x":"y"},[]],"b":{"c":2.5},"d":{}})"),
          std::string(R"([1,-2,18446744073709551615,"\u00e9\n",{"k":{"k":{"k":0}}}])"),
          std::string("\xEF\xBB\xBF {\"bom\": \"\"} "), wide,
          // numbers at the edges of their kinds: -0, the ends of int64 and uint64 and one past, exponents,
          // underflow
          std::string(R"([0,-0,-0.0,9223372036854775807,-9223372036854775808,-9223372036854775809,)"
                      R"(18446744073709551616,1e2,1E+2,1.5e-3,-2.25E-2,0.1,1e-400,4.9e-324,1.7976931348623157e308])"),
          // escapes, a surrogate pair, a NUL, UTF-8 of two to four bytes
          std::string(R"(["\"\\\/\b\f\n\r\t","\u0041\u00DF\u20ac\ud83d\ude00","a\u0000b",)"
                      "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]"),
          std::string(" \t\r\n{ \"a\" : [ 1 , { } , [ ] ] , \"b\" :\"\" } \n"), std::string("\"top\""),
          std::string("-12"), std::string("true"), std::string(std::size_t(600), '[') + std::string(600, ']')}) {
        SCOPED_TRACE(text);
        // The limit is raised to 1000 because the last text nests 600 deep, which the default
        // would refuse.
        auto parsed = JsonValue::Parse(text, 1000);
        ASSERT_TRUE(parsed) << parsed.Error();
        const JsonNode library = JsonNode::parse(text);
        EXPECT_EQ(parsed->Node(), library);
        EXPECT_EQ(parsed->Node().dump(), library.dump()); // its dump tells the kinds of number apart
    }
}

// A text that is not well-formed JSON gets the library's own message, whatever part of it is wrong.
TEST(JsonReader, MalformedTextsGetTheLibrarysMessage) {
    // Beside broken syntax, the list holds strings that are bad only in their encoding: C0 AF is
    // an overlong form, ED A0 80 a surrogate, F4 90 80 80 lies above U+10FFFF, and E2 82 is cut
    // short. A surrogate escape without its partner fails too.
    for (const std::string& text : {std::string(""),
                                    std::string(" "),
                                    std::string("{"),
                                    std::string(R"({"a":1,})"),
                                    std::string("[1,]"),
                                    std::string("01"),
                                    std::string("1."),
                                    std::string("-"),
                                    std::string("1e"),
                                    std::string("+1"),
                                    std::string("1e400"),
                                    std::string("tru"),
                                    std::string("nul"),
                                    std::string("truex"),
                                    std::string("[1 2]"),
                                    std::string(R"({"a" 1})"),
                                    std::string(R"({1:2})"),
                                    std::string(R"("a\x")"),
                                    std::string(R"("\u12")"),
                                    std::string(R"("\ud800")"),
                                    std::string(R"("\udc00")"),
                                    std::string(R"("\ud800\u0041")"),
                                    std::string("\"a\tb\""),
                                    std::string("\"\xC0\xAF\""),
                                    std::string("\"\xED\xA0\x80\""),
                                    std::string("\"\xF4\x90\x80\x80\""),
                                    std::string("\"\xE2\x82\""),
                                    std::string("\"open"),
                                    std::string("[1] 2"),
                                    std::string("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(text);
        auto parsed = JsonValue::Parse(text);
        ASSERT_FALSE(parsed);
        std::string message;
        // The catch names the library's base exception, since a syntax error and the overflow of
        // 1e400 throw different classes.
        try {
            const JsonNode library = JsonNode::parse(text);
            ADD_FAILURE() << "the library parses it: " << library.dump();
        } catch (const nlohmann::json::exception& error) {
            message = error.what();
        }
        ASSERT_FALSE(message.empty());
        // Drops the "[json.exception...] " prefix with the exception's name and number, which the
        // parser under test does not repeat.
        message.erase(0, message.find("] ") + 2);
        // Cuts off the part that quotes the input, as errors must not echo it. Not each message
        // has that part: find then gives npos, and min turns it into the size, so nothing is
        // erased. With npos itself, erase would throw.
        message.erase(std::min(message.find("; last read: "), message.size()));
        EXPECT_EQ(parsed.Error(), "malformed JSON: " + message);
    }
}

TEST(JsonWriter, StopsAtAReferenceCycle) {
    // The first link points to the second and the second back to the first. Writing has to end
    // with an error here instead of recursing for ever.
    auto a = std::make_shared<Link>();
    a->Next = std::make_shared<Link>();
    a->Next->Next = a;
    auto text = Json::Serialize(*a);
    ASSERT_FALSE(text);
    EXPECT_NE(text.Error().find("a reference cycle?"), std::string::npos);
    // The two links own each other through shared pointers, so neither would be freed unless one
    // of the pointers is cleared.
    a->Next->Next.reset();
}

TEST(JsonWriter, RefusesTypesWithoutAMapping) {
    struct Opaque {
        int x = 0;
    };
    // This compiles for any type; the lack of a description shows up only at run time, as an error
    // in the result.
    auto text = Json::Serialize(Opaque{});
    ASSERT_FALSE(text);
    EXPECT_NE(text.Error().find("no JSON mapping"), std::string::npos);
}

TEST(JsonValueTest, KeepsAnyJsonAsItIs) {
    auto parsed = JsonValue::Parse(R"({"b":[1,2.5,"x"],"a":{"z":null}})");
    ASSERT_TRUE(parsed);
    // Members keep the order of the text, with "b" before "a", and are not sorted.
    EXPECT_EQ(parsed->Dump(), R"({"b":[1,2.5,"x"],"a":{"z":null}})");
    auto copy = Json::Deserialize<JsonValue>(parsed->Dump());
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, *parsed);
    // For a JsonValue, null is a value like any other, whereas reading a Card from it is an error.
    EXPECT_TRUE(Json::Deserialize<JsonValue>("null")->IsNull());
    // Reads from a value that is already parsed, without going back through text. The temporary
    // lives until the end of the statement, which is long enough for the call.
    auto reward = Json::Deserialize<Reward>(*JsonValue::Parse(R"({"Amount":3})"));
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->Amount, 3);
}

TEST(JsonRuntimeType, DeserializesByTypeInfo) {
    // Here the type is chosen at run time, so the result is an untyped object together with its
    // TypeInfo.
    auto made = Json::Deserialize(R"({"Amount":4})", TypeOf<Reward>());
    ASSERT_TRUE(made) << made.Error();
    EXPECT_EQ(made->Type, &TypeOf<Reward>());
    // The cast relies on the type checked just above, since the pointer itself does not tell what
    // it points to.
    EXPECT_EQ(static_cast<Reward*>(made->Object.get())->Amount, 4);
    // Null succeeds and gives no object, so a caller has to test Object as well as the result.
    auto absent = Json::Deserialize("null", TypeOf<Reward>());
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->Object);
    EXPECT_FALSE(Json::Deserialize("{", TypeOf<Reward>()));
    // The text is valid, but no object of Shape itself can be made, so the call fails.
    EXPECT_FALSE(Json::Deserialize("{}", TypeOf<Shape>()));
}

} // namespace
} // namespace Engine::JsonTest
