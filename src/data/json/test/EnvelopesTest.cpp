/*
 * Checks the JSON envelopes around a payload: packets, configuration answers and the keys that
 * name them. Texts go through JsonSerializationExtension or Config::Read, and the results are
 * compared with exact strings or field values. ASSERT_ lines stand before a result is
 * dereferenced, since they end the test at once, while EXPECT_ lines let it go on.
 */
#include "data/json/Envelopes.h"
#include "data/json/test/DataTestTypes.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace VT::JsonTest {
namespace {

// A payload held by pointer is written as null while the pointer is empty; one held by value is
// written as a full object, with its unset Name as null.
TEST(Packet, SentFramesCarryANullPayload) {
    Packet<std::shared_ptr<Body>> pong;
    pong.type = "pong";
    auto text = JsonSerializationExtension::Serialize(pong);
    ASSERT_TRUE(text) << text.Error();
    EXPECT_EQ(*text, "{\n\t\"type\": \"pong\",\n\t\"payload\": null\n}");

    Packet<Body> confirm;
    confirm.type = "confirm";
    confirm.payload.Count = 2;
    text = JsonSerializationExtension::Serialize(confirm);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "{\n\t\"type\": \"confirm\",\n\t\"payload\": {\n\t\t\"Count\": 2,\n\t\t\"Name\": null\n\t}\n}");
}

TEST(Packet, ReceivedFramesKeepTheirPayloadAsJson) {
    // The payload stands before the type here, so reading must not depend on member order. Without
    // a template argument the payload stays JSON, and the extra member "x" is kept until Body is
    // read from it, which passes over "x".
    auto frame = JsonSerializationExtension::Deserialize<Packet<>>(R"({"payload":{"Count":4,"x":[1]},"type":"match"})");
    ASSERT_TRUE(frame) << frame.Error();
    EXPECT_EQ(frame->type, "match");
    EXPECT_EQ(frame->payload.Dump(), R"({"Count":4,"x":[1]})");
    auto body = Engine::Json::Deserialize<Body>(frame->payload);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->Count, 4);
}

TEST(Config, AnUnreadableAnswerIsAFailure) {
    auto config =
        Config<std::shared_ptr<Body>>::Read(R"({"key":"2676_game_partial","value":{"Count":1},"version":7,"id":"a"})");
    ASSERT_TRUE(config) << config.Error();
    EXPECT_EQ(config->version, 7);
    ASSERT_TRUE(config->value);
    EXPECT_EQ(config->value->Count, 1);

    // In turn: text that is not JSON, a JSON null, no text at all, and a version of the wrong
    // type.
    for (const char* bad : {"<html>busy</html>", "null", "", R"({"version":"seven"})"}) {
        auto failed = Config<std::shared_ptr<Body>>::Read(bad);
        EXPECT_FALSE(failed) << bad;
    }
    // A readable answer without a document is a success with an absent value.
    auto empty = Config<std::shared_ptr<Body>>::Read(R"({"key":"k","version":0})");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->value);
}

TEST(ConfigKey, TakesThePushKeyApart) {
    struct Case {
        const char* key;
        bool parsed;
        int build;
        const char* kind;
        ConfigIntegrityType integrity;
        const char* log;
    };
    // No suffix or "full" gives Full, and the other suffixes here give Partial. A build that is
    // not a number becomes 0 with a logged error, yet the key still parses; a key without an
    // underscore fails as a whole.
    const Case cases[] = {
        {"2676_game", true, 2676, "game", ConfigIntegrityType::Full, nullptr},
        {"2676_game_full", true, 2676, "game", ConfigIntegrityType::Full, nullptr},
        {"2676_localization_partial", true, 2676, "localization", ConfigIntegrityType::Partial, nullptr},
        {"2676_game_other", true, 2676, "game", ConfigIntegrityType::Partial, nullptr},
        {"x_game", true, 0, "game", ConfigIntegrityType::Full, "[ConfigService] - Can't parse x into int"},
        {"2676", false, 0, "", ConfigIntegrityType::Full, "[ConfigService] - Can't parse 2676"},
    };
    for (const Case& c : cases) {
        // A new capture for each key, so that errors logged for one row cannot count against the
        // next.
        Engine::LogCapture log;
        auto key = ConfigKey::Parse(c.key);
        ASSERT_EQ(key.has_value(), c.parsed) << c.key;
        if (c.parsed) {
            EXPECT_EQ(key->Build, c.build) << c.key;
            EXPECT_EQ(key->Kind, c.kind) << c.key;
            EXPECT_EQ(key->Integrity, c.integrity) << c.key;
        }
        if (c.log) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.log)) << c.key;
        } else {
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U) << c.key;
        }
    }
}

TEST(ConfigResponsePayload, ReadsItsThreeMembers) {
    auto payload = JsonSerializationExtension::Deserialize<ConfigResponsePayload<Engine::JsonValue>>(
        R"({"key":"2676_game","version":3,"value":{"a":1}})");
    ASSERT_TRUE(payload) << payload.Error();
    EXPECT_EQ(payload->key, "2676_game");
    EXPECT_EQ(payload->version, 3);
    EXPECT_TRUE(payload->value.IsObject());
}

} // namespace
} // namespace VT::JsonTest
