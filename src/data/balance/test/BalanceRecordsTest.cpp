/*
 * Checks the balance records by what they return: defaults, look-ups by key, slot and rating, ids
 * stripped of their marks, and service values replaced by environment settings. The records are
 * read from short JSON literals or filled in by the tests. Where a message matters, the log
 * capture is opened before the call that writes it. The environment belongs to the whole process,
 * so the settings test unsets its variables at the end.
 */
#include "data/balance/BalanceRecords.h"
#include "data/balance/BotSkinData.h"
#include "data/balance/ComponentMetaHolder.h"
#include "data/balance/ServicesData.h"
#include "data/json/JsonSerializationExtension.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace VT::DataContainers {
namespace {

using Testing::Read;

TEST(BalanceRecords, DefaultsAndLookUps) {
    StartMatchData one;
    StartMatchData two;
    // 36 is the length of a UUID in text form, 32 hex digits and four hyphens; two default-built
    // records must not share one.
    EXPECT_EQ(one.GUID.size(), 36U);
    EXPECT_NE(one.GUID, two.GUID);
    EXPECT_FLOAT_EQ(one.WaitTimeBeforeStartSearchDuelPvE.y, 10);
    EXPECT_EQ(one.ProhibitedLatency, 500);

    // The JSON leaves out the memory size, so 1740 shows that an absent member keeps its default.
    // The device look-up is case-sensitive.
    auto devices = Read<WeakDevicesServerData>(R"({"AndroidHighEndDevices": ["Pixel 7"]})");
    EXPECT_EQ(devices.AndroidWeakDeviceSystemMemorySize, 1740);
    EXPECT_TRUE(devices.IsHighEndDevice("Pixel 7"));
    EXPECT_FALSE(devices.IsHighEndDevice("pixel 7"));

    // With a duplicate key the first entry wins: 2.5, not 9.
    auto params = Read<AnalyticParamsData>(R"({"_floatList": [{"Key": "k", "Value": 2.5}, {"Key": "k", "Value": 9}]})");
    EXPECT_FLOAT_EQ(params.GetFloat("k"), 2.5F);
    Engine::LogCapture log;
    EXPECT_FLOAT_EQ(params.GetFloat("missing"), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no float parameter missing"));

    EXPECT_EQ(GameBuildsServerData{}.ActualPptosTextVersion, 1);
    EXPECT_TRUE(GameBuildVersionInfo{}.SandboxAnalytics);
}

TEST(BotSkinData, ChancesBySlotAndRatingBand) {
    auto skins = Read<AI::BotSkinData>("{}");
    EXPECT_TRUE(skins.GetChanceArrayByRating(5, Customization::SlotType::Body).empty());

    AI::BotSkinData::IdentifableProbabilityList weapon;
    // Ratings 1 to 5 have two chances and 6 to 10 have none set, so 7 finds a band without chances
    // while 11 finds no band.
    weapon.Id = Customization::SlotType::Weapon;
    AI::BotSkinData::RatingProbability low;
    low.RatingRange = {1, 5};
    low.Chances = std::vector<float>{0.5F, 0.5F};
    AI::BotSkinData::RatingProbability high;
    high.RatingRange = {6, 10};
    weapon.Value = std::vector<AI::BotSkinData::RatingProbability>{low, high};
    const Engine::MemberInfo* member = Engine::TypeOf<AI::BotSkinData>().FindMember("SkinProbability");
    ASSERT_NE(member, nullptr);
    ASSERT_TRUE(member->Set(Engine::ObjectRef::Of(skins),
                            Engine::Any(NullableList<AI::BotSkinData::IdentifableProbabilityList>(
                                std::vector<AI::BotSkinData::IdentifableProbabilityList>{weapon}))));

    // 5 is the last rating of the low band, so the upper bound is inclusive.
    EXPECT_EQ(skins.GetChanceArrayByRating(5, Customization::SlotType::Weapon), (std::vector<float>{0.5F, 0.5F}));
    EXPECT_TRUE(skins.GetChanceArrayByRating(7, Customization::SlotType::Weapon).empty()) << "no chances";
    EXPECT_TRUE(skins.GetChanceArrayByRating(11, Customization::SlotType::Weapon).empty()) << "no band";
    EXPECT_TRUE(skins.GetChanceArrayByRating(5, Customization::SlotType::Emote).empty()) << "no slot";
}

TEST(ComponentMetaHolder, FindsMetasWithoutTheirMarks) {
    Engine::Runtime runtime(std::make_shared<Engine::ManualClock>());
    auto* holder = Engine::GameObject::Create("Metas").AddComponent<ComponentMetaHolder>();
    auto robe = std::make_shared<Customization::ComponentMeta>();
    robe->Id = "robe_cm";
    auto staff = std::make_shared<Customization::ComponentMeta>();
    // The mark "_cm" is cut out wherever it stands: "st_cmaff" is found as "staff", and the marked
    // id itself finds nothing.
    staff->Id = "st_cmaff";
    holder->SetMetas({robe, staff});
    EXPECT_EQ(holder->Get("robe"), robe);
    EXPECT_EQ(holder->Get("staff"), staff);
    EXPECT_EQ(holder->Get("robe_cm"), nullptr);
    EXPECT_EQ(ComponentMetaHolder::Instance(), holder);
}

TEST(ServicesData, SecretsComeFromSettingsWhenSet) {
    ServicesData services;
    services.AdjustTokenAndroid = "data-token";
    services.ApiKey = "data-key";
    services.appSecretAndroid = std::vector<std::int64_t>{1, 2};
    ::setenv(ServicesData::AdjustTokenSetting, "env-token", 1);
    ::setenv(ServicesData::AppSecretSetting, "7, 8,9", 1);
    // The setting replaces the whole list, {1, 2} becoming {7, 8, 9}, and the space after a comma
    // is accepted.
    services.ApplySettings();
    EXPECT_EQ(services.AdjustTokenAndroid, "env-token");
    EXPECT_EQ(services.ApiKey, "data-key") << "its setting is not set";
    EXPECT_EQ(services.appSecretAndroid, (std::vector<std::int64_t>{7, 8, 9}));

    ServicesData malformed;
    malformed.appSecretAndroid = std::vector<std::int64_t>{1};
    ::setenv(ServicesData::AppSecretSetting, "7,x", 1);
    Engine::LogCapture log;
    // One bad entry rejects the whole list: the 7 is not taken over and the earlier {1} stays. The
    // log names the setting but not its value, which is a secret.
    malformed.ApplySettings();
    EXPECT_EQ(malformed.appSecretAndroid, std::vector<std::int64_t>{1});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, ServicesData::AppSecretSetting));
    EXPECT_FALSE(log.Contains("7,x")) << "never the value";
    ::unsetenv(ServicesData::AdjustTokenSetting);
    ::unsetenv(ServicesData::AppSecretSetting);
}

} // namespace
} // namespace VT::DataContainers
