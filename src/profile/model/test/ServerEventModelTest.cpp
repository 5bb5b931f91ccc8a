/*
 * Feeds server event records, parsed from JSON text, to ServerEventModel and checks what an update
 * replaces, what it keeps and what it logs. Event builds the text, Record parses it, and
 * UpdateFrom copies the parsed record into the model. Tests about kept values update one model
 * several times, so the order of those updates matters; the table tests take a fresh model for
 * each row. The last test looks at the base, ACachedModel, by itself through a small counting
 * subclass.
 */
#include "profile/model/ServerEventModel.h"

#include "data/json/JsonSerializationExtension.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace VT {
namespace {

using DataContainers::ServerEventData;

// The record as the backend sends it.
ServerEventData Record(const std::string& json) {
    // A failed parse is recorded as a test failure, but EXPECT does not stop the test, so a
    // default record is returned instead of reading a value that is not there.
    auto record = JsonSerializationExtension::Deserialize<ServerEventData>(json);
    EXPECT_TRUE(record) << record.Error();
    return record ? std::move(record).Value() : ServerEventData();
}

// The arguments are spliced in unescaped. Start and end land between quotes and reach the parser
// as JSON strings, while content goes in bare and must be valid JSON itself.
std::string Event(const std::string& start, const std::string& end, const std::string& content) {
    return R"({"id": "season-7", "enabled": true, "start": ")" + start + R"(", "end": ")" + end + R"(", "content": )" +
           content + "}";
}

TEST(ServerEventModel, CopiesTheRecordAndAnnouncesTheUpdateOnce) {
    ServerEventModel model;
    int changes = 0;
    model.OnChanged += [&] {
        ++changes;
        EXPECT_EQ(model.Id, "season-7") << "announced after every member is copied";
    };

    model.UpdateFrom(Record(Event("1700000000", "1700086400",
                                  R"({"type": "GameEvent", "payload": {"seasonId": "s7", "nextSeasonId": "s8",
                                      "round": 3, "final": false, "extra": {"a": [1, 2]}, "none": null}})")));

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model.Id, "season-7");
    EXPECT_TRUE(model.Enabled);
    // 1700000000 seconds are 19675 whole days, which lead to 2023-11-14, and 80000 seconds, which
    // are 22:13:20. The end lies 86400 seconds later, at the same time of the next day.
    EXPECT_EQ(model.StartTime, DateTime(2023, 11, 14, 22, 13, 20, 0, DateTimeKind::Utc));
    EXPECT_EQ(model.EndTime, DateTime(2023, 11, 15, 22, 13, 20, 0, DateTimeKind::Utc));
    EXPECT_EQ(model.StartTime.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(model.Type, ServerEventType::SeasonEnd);
    // Counts the top-level keys, type and payload; what lies inside the payload adds nothing.
    EXPECT_EQ(model.Content.size(), 2u);
    ASSERT_TRUE(model.Payload.has_value());
    // The payload becomes a flat map of text: a string stays as it is, a number is printed, false
    // turns into "False" with a capital, a nested object into compact JSON, and null into an empty
    // string that still has its key.
    const std::map<std::string, std::string> expected{{"seasonId", "s7"}, {"nextSeasonId", "s8"},      {"round", "3"},
                                                      {"final", "False"}, {"extra", R"({"a":[1,2]})"}, {"none", ""}};
    EXPECT_EQ(*model.Payload, expected);
}

TEST(ServerEventModel, TypeIsSeasonEndOnlyForGameEvent) {
    struct Case {
        const char* content;
        ServerEventType type;
    };
    // The match is exact and case-sensitive. A type that is missing, null, empty or no string at
    // all gives Unknown.
    const Case cases[] = {
        {R"({"type": "GameEvent"})", ServerEventType::SeasonEnd},
        {R"({"type": "gameevent"})", ServerEventType::Unknown},
        {R"({"type": "Tournament"})", ServerEventType::Unknown},
        {R"({"type": ""})", ServerEventType::Unknown},
        {R"({"type": null})", ServerEventType::Unknown},
        {R"({"type": 1})", ServerEventType::Unknown},
        {R"({})", ServerEventType::Unknown},
    };
    for (const Case& c : cases) {
        ServerEventModel model;
        // Starts from SeasonEnd so that the Unknown rows prove the update resets the type; on an
        // untouched model they might pass by default.
        model.Type = ServerEventType::SeasonEnd;
        model.UpdateFrom(Record(Event("0", "0", c.content)));
        EXPECT_EQ(model.Type, c.type) << c.content;
    }
}

TEST(ServerEventModel, TimesAreUnixSecondsInUtc) {
    struct Case {
        const char* text;
        DateTime time;
    };
    // An empty text counts as zero. 86401 is one day and one second after the epoch, and -86400
    // one day before it. The last three lie outside the range of DateTime, the final two even
    // outside 64-bit integers, and are clamped to the nearer end.
    const Case cases[] = {
        {"0", DateTime::UnixEpoch()},
        {"", DateTime::UnixEpoch()},
        {"86401", DateTime(1970, 1, 2, 0, 0, 1, 0, DateTimeKind::Utc)},
        {"-86400", DateTime(1969, 12, 31, 0, 0, 0, 0, DateTimeKind::Utc)},
        {"999999999999999", DateTime(DateTime::MaxTicks, DateTimeKind::Utc)},
        {"99999999999999999999999", DateTime(DateTime::MaxTicks, DateTimeKind::Utc)},
        {"-99999999999999999999999", DateTime(DateTime::MinTicks, DateTimeKind::Utc)},
    };
    for (const Case& c : cases) {
        ServerEventModel model;
        model.UpdateFrom(Record(Event(c.text, c.text, "{}")));
        EXPECT_EQ(model.StartTime, c.time) << '"' << c.text << '"';
        EXPECT_EQ(model.EndTime, c.time) << '"' << c.text << '"';
        EXPECT_EQ(model.StartTime.Kind(), DateTimeKind::Utc);
    }
}

TEST(ServerEventModel, ATimeThatIsNotWholeSecondsIsLoggedAndKeepsTheOldValue) {
    ServerEventModel model;
    // Stores a start of 100 seconds first, so that the loop can tell a kept value from one reset
    // to the epoch.
    model.UpdateFrom(Record(Event("100", "200", "{}")));

    for (const char* text : {"12.5", "1e9", " 5", "5s", "soon"}) {
        // A new capture for each text, so that a line logged for an earlier text cannot satisfy
        // the check of a later one.
        Engine::LogCapture log;
        model.UpdateFrom(Record(Event(text, "300", "{}")));
        EXPECT_EQ(model.StartTime, DateTime::UnixEpoch().AddSeconds(100)) << text;
        // The end moves from 200 to 300 although the start was refused: one bad time does not stop
        // the rest of the update.
        EXPECT_EQ(model.EndTime, DateTime::UnixEpoch().AddSeconds(300)) << text;
        EXPECT_TRUE(
            log.Contains(Engine::LogLevel::Error, std::string("[ServerEventModel] event \"season-7\": start time \"") +
                                                      text + "\" is not a count of seconds"))
            << text;
    }
}

TEST(ServerEventModel, PayloadIsKeptWhenTheRecordBringsNone) {
    ServerEventModel model;
    model.UpdateFrom(Record(Event("0", "0", R"({"type": "GameEvent"})")));
    EXPECT_FALSE(model.Payload.has_value());

    model.UpdateFrom(Record(Event("0", "0", R"({"payload": {"seasonId": "s1"}})")));
    const std::map<std::string, std::string> first{{"seasonId", "s1"}};
    ASSERT_TRUE(model.Payload.has_value());
    EXPECT_EQ(*model.Payload, first);

    // A missing payload and a null payload are treated alike: neither clears the stored map. Only
    // a payload object does, even an empty one, as the last step shows.
    for (const char* content : {R"({})", R"({"payload": null})"}) {
        model.UpdateFrom(Record(Event("0", "0", content)));
        ASSERT_TRUE(model.Payload.has_value()) << content;
        EXPECT_EQ(*model.Payload, first) << content;
        EXPECT_EQ(model.Content.count("type"), 0u) << "the content itself is replaced";
    }

    model.UpdateFrom(Record(Event("0", "0", R"({"payload": {}})")));
    ASSERT_TRUE(model.Payload.has_value());
    EXPECT_TRUE(model.Payload->empty()) << "an empty payload replaces the old one";
}

TEST(ServerEventModel, APayloadThatIsNotAnObjectIsLoggedAndKeepsTheOldOne) {
    ServerEventModel model;
    model.UpdateFrom(Record(Event("0", "0", R"({"payload": {"seasonId": "s1"}})")));

    // A string, an array and a number stand for the kinds of JSON value that cannot be read as key
    // and value pairs.
    for (const char* content : {R"({"payload": "s2"})", R"({"payload": ["s2"]})", R"({"payload": 2})"}) {
        Engine::LogCapture log;
        model.UpdateFrom(Record(Event("0", "0", content)));
        ASSERT_TRUE(model.Payload.has_value()) << content;
        EXPECT_EQ(model.Payload->at("seasonId"), "s1") << content;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[ServerEventModel] event \"season-7\": the payload is"))
            << content;
    }
}

TEST(ServerEventModel, ContentOutlivesTheRecord) {
    ServerEventModel model;
    {
        // The record dies at the end of this block, before the content is read, so a model that
        // only pointed into it would be caught here.
        ServerEventData record = Record(Event("0", "0", R"({"type": "GameEvent", "rules": {"maxRating": 5000}})"));
        model.UpdateFrom(record);
    }
    ASSERT_EQ(model.Content.count("rules"), 1u);
    EXPECT_EQ(model.Content.at("rules").Dump(), R"({"maxRating":5000})");
}

// A model that counts how its base runs the update steps.
class CountingModel : public ACachedModel<DataContainers::IServerEventData> {
public:
    // Both steps write to one string, so the test sees their order as well as their number.
    std::string Steps;

protected:
    void UpdateFromData(const DataContainers::IServerEventData& data) override {
        Steps += "data(" + data.GetId() + ")";
    }
    void OnUpdate() override {
        Steps += " update";
        ACachedModel::OnUpdate();
    }
};

TEST(ACachedModel, UpdatesFromTheDataThenRaisesOnChangedForEachSubscriber) {
    CountingModel model;
    model.UpdateFrom(Record(Event("0", "0", "{}")));
    EXPECT_EQ(model.Steps, "data(season-7) update") << "no subscribers: nothing raised, nothing fails";

    int first = 0;
    int second = 0;
    model.OnChanged += [&] { ++first; };
    model.OnChanged += [&] { ++second; };
    // Both updates carry the same values, yet each subscriber hears both: the base does not
    // compare old with new. The update made before they subscribed is not replayed, so the counts
    // are 2 and not 3.
    model.UpdateFrom(Record(Event("0", "0", "{}")));
    model.UpdateFrom(Record(Event("0", "0", "{}")));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
}

} // namespace
} // namespace VT
