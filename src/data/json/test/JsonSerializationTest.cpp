/*
 * Pins the exact text and the reading rules of JsonSerializationExtension: tab indentation, nulls,
 * buff records of several classes, error logging, object extraction and dates. Values are written
 * and compared as text, or read from text and compared field by field, and some tests do both to
 * prove a round trip. The tests on errors open a LogCapture before the calls, so that what those
 * calls log can be checked. The expected strings fix member order and whitespace, so a change to
 * either shows up here.
 */
#include "core/util/DateTime.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/json/test/DataTestTypes.h"
#include "data/records/ModifierServerData.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace VT::JsonTest {
namespace {

// The game's own buff records: the converter is tested on the classes it is for.
using DataContainers::BuffData;
using DataContainers::FearBuffData;
using DataContainers::ModifierServerData;
using DataContainers::StunBuffData;

TEST(JsonSerializationExtension, WritesDefaultsAndNullsWithTabs) {
    Body body;
    auto text = JsonSerializationExtension::Serialize(body);
    ASSERT_TRUE(text) << text.Error();
    EXPECT_EQ(*text, "{\n\t\"Count\": 0,\n\t\"Name\": null\n}");

    Nested nested;
    nested.Child.Value = 2;
    text = JsonSerializationExtension::Serialize(nested);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "{\n\t\"Child\": {\n\t\t\"Value\": 2\n\t}\n}");

    // With both flags set, the zero Count and the null Name are left out, which leaves an empty
    // object.
    text = JsonSerializationExtension::Serialize(body, true, true);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "{}");
}

TEST(JsonSerializationExtension, ReadsBuffRecordsOfSeveralClasses) {
    // The four entries cover a "$type" that comes first, one that comes last, after the fields it
    // governs, none at all, and a null. The second one fails if the reader picks the class before
    // it has seen the whole object.
    const char* document = R"({"Id":"m","Buffs":[
        {"$type":"VT.DataContainers.StunBuffData, VT.DataContainer","Id":"s","GUID":"g"},
        {"Radius":0.5,"Id":"f","$type":"VT.DataContainers.FearBuffData, VT.DataContainer"},
        {"Id":"plain"},
        null]})";
    auto modifier = JsonSerializationExtension::Deserialize<ModifierServerData>(document);
    ASSERT_TRUE(modifier) << modifier.Error();
    ASSERT_EQ(modifier->Buffs.size(), 4U);
    auto* stun = dynamic_cast<StunBuffData*>(modifier->Buffs[0].get());
    ASSERT_NE(stun, nullptr);
    EXPECT_EQ(stun->Id, "s");
    EXPECT_EQ(stun->GUID, "g");
    auto* fear = dynamic_cast<FearBuffData*>(modifier->Buffs[1].get());
    ASSERT_NE(fear, nullptr);
    EXPECT_EQ(fear->Radius, 0.5F);
    EXPECT_EQ(fear->Id, "f");
    ASSERT_TRUE(modifier->Buffs[2]);
    // Compares the exact class: a dynamic_cast to BuffData would also accept a derived buff, and
    // so would not show that a missing "$type" gives the base class.
    EXPECT_EQ(typeid(*modifier->Buffs[2]), typeid(BuffData));
    EXPECT_EQ(modifier->Buffs[2]->Id, "plain");
    EXPECT_FALSE(modifier->Buffs[3]);

    // Written with each buff's class first, so that the written modifier reads back as the same classes.
    auto text = JsonSerializationExtension::Serialize(*modifier);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("{\n\t\t\t\"$type\": \"VT.DataContainers.StunBuffData, VT.DataContainer\",\n\t\t\t\"Id\": "
                         "\"s\",\n\t\t\t\"GUID\": \"g\"\n\t\t}"),
              std::string::npos)
        << *text;
    auto back = JsonSerializationExtension::Deserialize<ModifierServerData>(*text);
    ASSERT_TRUE(back) << back.Error();
    ASSERT_EQ(back->Buffs.size(), 4U);
    EXPECT_TRUE(dynamic_cast<StunBuffData*>(back->Buffs[0].get()));
    EXPECT_TRUE(dynamic_cast<FearBuffData*>(back->Buffs[1].get()));
    EXPECT_EQ(typeid(*back->Buffs[2]), typeid(BuffData));
    EXPECT_FALSE(back->Buffs[3]);
    // Writing the copy gives the same text again, so the round trip loses nothing that the text
    // holds.
    EXPECT_EQ(JsonSerializationExtension::Serialize(*back).Value(), *text);
}

TEST(JsonSerializationExtension, LogsAndReturnsReadErrors) {
    Engine::LogCapture log;
    auto modifier = JsonSerializationExtension::Deserialize<ModifierServerData>(
        R"({"Buffs":[{"$type":"VT.DataContainers.PoisonBuffData, VT.DataContainer"}]})");
    ASSERT_FALSE(modifier);
    EXPECT_NE(modifier.Error().find("names no known class"), std::string::npos);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Json] Cannot read VT::DataContainers::ModifierServerData"));
    EXPECT_FALSE(JsonSerializationExtension::Deserialize<ModifierServerData>("{\"Id\":"));
}

TEST(JsonSerializationExtension, TryDeserializeNeverFailsLoudly) {
    Engine::LogCapture log;
    int number = 5;
    EXPECT_FALSE(JsonSerializationExtension::TryDeserialize("not json", number));
    // A failed read leaves the target as it was: 5 stays 5.
    EXPECT_EQ(number, 5);
    // Zero is also what a default int holds, so the returned flag, not the value, has to tell
    // success from failure.
    EXPECT_TRUE(JsonSerializationExtension::TryDeserialize("0", number));
    EXPECT_EQ(number, 0);

    auto record = std::make_shared<Body>();
    // A null counts as a failure here and does not reset the pointer, so the record made above is
    // still there for the next read.
    EXPECT_FALSE(JsonSerializationExtension::TryDeserialize("null", record));
    EXPECT_TRUE(record);
    // The lower-case "count" fills Count: member names match without regard to case.
    EXPECT_TRUE(JsonSerializationExtension::TryDeserialize(R"({"count":3})", record));
    EXPECT_EQ(record->Count, 3);

    // The same rules hold when the type is given at run time; the result then carries the TypeInfo
    // of what was made.
    Engine::JsonCreated made;
    EXPECT_FALSE(JsonSerializationExtension::TryDeserialize("null", Engine::TypeOf<Body>(), made));
    EXPECT_TRUE(JsonSerializationExtension::TryDeserialize("{}", Engine::TypeOf<Body>(), made));
    EXPECT_EQ(made.Type, &Engine::TypeOf<Body>());
    // Checked last, so that it covers all the failed reads above.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U);
}

TEST(JsonSerializationExtension, ExtractsTheObjectAtADepth) {
    const std::string text = R"({"a":{"x":1},"b":{"y":{"z":2}}})";
    EXPECT_EQ(JsonSerializationExtension::ExtractObject(text, 0), text);
    EXPECT_EQ(JsonSerializationExtension::ExtractObject(text, 1), R"({"x":1})");
    // The first object that opens at the depth wins, wherever it is. At depth 2 the object under
    // "a" has no object inside it, so the search goes on into "b" and finds the one under "y".
    EXPECT_EQ(JsonSerializationExtension::ExtractObject(text, 2), R"({"z":2})");
    // Nothing opens at depth 2 here, so the answer is the fallback "{}", as it is for a text
    // without braces.
    EXPECT_EQ(JsonSerializationExtension::ExtractObject(R"({"a":{"x":1},"b":{}})", 2), "{}");
    // Braces and escaped quotes inside strings are text.
    EXPECT_EQ(JsonSerializationExtension::ExtractObject(R"({"t":"}{\"}","in":{"s":"{"}})", 1), R"({"s":"{"})");
    EXPECT_EQ(JsonSerializationExtension::ExtractObject("no object", 0), "{}");
}

TEST(DateTimeConverter, WritesAndReadsTheRoundTripForm) {
    // A tick is 100 nanoseconds, so 1234567 ticks are 0.1234567 seconds: the seven fraction digits
    // in the text below.
    const DateTime utc = DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc).Add(TimeSpan(1234567));
    auto text = JsonSerializationExtension::Serialize(utc);
    ASSERT_TRUE(text) << text.Error();
    EXPECT_EQ(*text, "\"2024-03-05T07:08:09.1234567Z\"");
    auto back = JsonSerializationExtension::Deserialize<DateTime>(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), utc.Ticks());
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);

    auto unspecified = JsonSerializationExtension::Deserialize<DateTime>("\"2024-03-05T07:08:09\"");
    ASSERT_TRUE(unspecified);
    EXPECT_EQ(unspecified->Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(unspecified->Hour(), 7);

    // An offset makes the date Local. 10:08:09.5 at +03:00 is 07:08:09.5 in UTC, and comparing in
    // UTC keeps the result the same whatever time zone the test machine is in.
    auto offset = JsonSerializationExtension::Deserialize<DateTime>("\"2024-03-05T10:08:09.5+03:00\"");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->Kind(), DateTimeKind::Local);
    EXPECT_EQ(offset->ToUniversalTime().Ticks(), DateTime(2024, 3, 5, 7, 8, 9, 500, DateTimeKind::Utc).Ticks());

    // In turn: a month out of range, a date without a time, eight fraction digits where seven are
    // the most, and a number instead of a string.
    for (const char* bad : {"\"2024-13-05T07:08:09Z\"", "\"2024-03-05\"", "\"2024-03-05T07:08:09.12345678Z\"", "5"}) {
        EXPECT_FALSE(JsonSerializationExtension::Deserialize<DateTime>(bad)) << bad;
    }
}

} // namespace
} // namespace VT::JsonTest
