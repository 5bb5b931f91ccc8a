#include "core/merge/MergeUtility.h"
#include "data/records/CountedPool.h"
#include "data/records/EngineNetworkingServerData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkManager.h"
#include "engine/render/Sprite.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

namespace VT::DataContainers {
namespace {

using Testing::Read;
using Testing::SetMember;

TEST(ViewRecords, BackgroundsByNameBeforeIdentifierIgnoringCase) {
    LoadingViewData view;
    std::vector<ScenesLoadingBG> backgrounds(2);
    backgrounds[0].Id = "Desert";
    backgrounds[1].Id = "ice";
    backgrounds[1].FriendlyLocationName = "DESERT";
    SetMember(view, "GameOverBGs", backgrounds);
    SetMember(view, "ScenesLoadingBGs", backgrounds);
    EXPECT_EQ(view.GetGameOverBG("desert")->Id, "ice") << "the name is tried first";
    EXPECT_EQ(view.GetGameOverBG("Ice")->Id, "ice");
    EXPECT_EQ(view.GetGameOverBG("lava"), nullptr);
    EXPECT_EQ(view.GetSceneLoadingBG("DESERT")->Id, "Desert");
}

TEST(ViewRecords, AvatarsBannersAndShakes) {
    AvatarList avatars;
    {
        Engine::LogCapture log;
        EXPECT_EQ(avatars.GetAvatar(0), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "avatar list is empty"));
    }
    for (const char* id : {"a", "b"}) {
        auto avatar = std::make_shared<AvatarServerData>();
        avatar->Id = id;
        avatar->Meta.Icon = Engine::Sprite::Create(id, {1, 1});
        avatar->IsDefault = std::string(id) == "b";
        avatars.Avatars.push_back(avatar);
    }
    EXPECT_EQ(avatars.GetSpecId(-1), "");
    EXPECT_EQ(avatars.GetSpecId(2), "");
    EXPECT_EQ(avatars.GetSpecId(1), "b");
    EXPECT_EQ(avatars.GetAvatar(7)->name(), "b");
    EXPECT_EQ(avatars.GetAvatar(-3)->name(), "a");
    ASSERT_EQ(avatars.GetDefaultAvatars().size(), 1U);
    EXPECT_EQ(avatars.GetAllyBorder(0), nullptr);

    GuildBannerList banners;
    banners.NoGuildSprite = Engine::Sprite::Create("none", {1, 1});
    banners.BannerList.push_back(Engine::Sprite::Create("banner_3", {1, 1}));
    EXPECT_EQ(banners.GetBanner("banner_3"), banners.BannerList[0]);
    EXPECT_EQ(banners.GetBanner("banner_4"), banners.NoGuildSprite);

    auto shaker = Read<CameraShakerData>(R"({
        "AbilityShakeData": [{"AbilityId": "stomp", "Power": 3, "NeedVisibility": true},
                             {"AbilityId": "stomp", "Power": 1, "NeedVisibility": false}],
        "DamagedShakeData": [{"From": 0, "To": 100, "Power": 2}, {"From": 100, "To": 500, "Power": 5}]})");
    EXPECT_FLOAT_EQ(shaker.GetAbilityShake("stomp", false), 1);
    EXPECT_FLOAT_EQ(shaker.GetAbilityShake("stomp", true), 3);
    EXPECT_FLOAT_EQ(shaker.GetAbilityShake("blink", true), 0);
    EXPECT_FLOAT_EQ(shaker.GetDamageShake(100), 5) << "To is excluded";
    EXPECT_FLOAT_EQ(shaker.GetDamageShake(500), 0);
}

TEST(ViewRecords, QuotesNewsAndVoices) {
    QuotesData quotes;
    EXPECT_EQ(quotes.QuoteMap.size(), 15U);
    EXPECT_EQ(quotes.QuoteMap.at("emote_003"), QuoteId::EverythingWasCalculated);
    EXPECT_EQ(quotes.QuoteMap.at("emote_015"), QuoteId::WellPlayed);
    QuotesData::QuoteProperties quote;
    EXPECT_FALSE(quote.CheckingForAnimations());
    quote.AnimationId = "wave";
    EXPECT_TRUE(quote.CheckingForAnimations());

    auto news = Read<NewsViewResources>(R"({"themes": [{"Key": 3, "TextId": "news"}]})");
    EXPECT_EQ(news.GetData(NewsTheme::News).TextId, "news");
    EXPECT_EQ(news.GetData(NewsTheme::Poll).Key, NewsTheme::Strategy);

    CharacterVoiceData voices;
    SetMember(voices, "_voiceList", std::vector<VoiceData>{{"hit", "event:/hit"}, {"hit", "event:/other"}});
    EXPECT_EQ(voices.Voices().at("hit"), "event:/hit");
}

TEST(CountedPool, CountsPerRecord) {
    auto record = [](const char* id) {
        auto r = std::make_shared<Identified>();
        r->Id = id;
        return r;
    };
    CountedPool<Identified> pool;
    EXPECT_EQ(pool.GetAverageCount(), 0);
    pool.Init({record("a"), record("b"), record("b")});
    ASSERT_EQ(pool.Items->size(), 3U);
    pool.IncreaseCount(2);
    pool.ResetCount("a");
    pool.ResetCount("missing");
    (*pool.Items)[0].Count = 1;
    EXPECT_EQ(pool.GetCount("b"), 2);
    EXPECT_EQ(pool.GetAverageCount(), 1) << "1, 2, 2";

    pool.Update({record("c"), record("a")});
    ASSERT_EQ(pool.Items->size(), 4U);
    EXPECT_EQ(pool.GetCount("c"), 0);

    CountedPool<Identified> negative;
    negative.Init({record("x"), record("y")});
    (*negative.Items)[0].Count = -3;
    EXPECT_EQ(negative.GetAverageCount(), -1);

    Engine::LogCapture log;
    EXPECT_EQ(negative.GetCount("z"), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no entry for the key z"));
}

TEST(EngineNetworkingServerData, AppliesWhatTheLayerHas) {
    {
        Engine::LogCapture log;
        EngineNetworkingServerData{}.Apply();
        EXPECT_TRUE(log.Contains("NetworkManager.singleton is null"));
    }
    // A fetched document with only MaxConnections still carries every default.
    auto fetched = Read<EngineNetworkingServerData>(R"({"MaxConnections": 20, "MinNetSimulatorTimeout": 5})");
    EXPECT_EQ(fetched.PingTimeout, 500U);
    EXPECT_EQ(fetched.LogLevel, EngineNetworkingServerData::FilterLevel::Error);
    EXPECT_EQ(fetched.AcksType, EngineNetworkingServerData::ConnectionAcksType::Acks32);

    Engine::Runtime runtime(std::make_shared<Engine::ManualClock>());
    auto* manager = Engine::GameObject::Create("Network").AddComponent<Engine::NetworkManager>();
    fetched.DisconnectTimeout = 3000;
    fetched.Apply();
    EXPECT_EQ(manager->connectionConfig.MaxConnections, 20U);
    EXPECT_EQ(manager->connectionConfig.DisconnectTimeout, 3000U);
    EXPECT_EQ(manager->connectionConfig.PingInterval, 500U);

    // Merged over a tuned built-in record, the fetched defaults win too: every scalar is overwritten.
    auto builtIn = Read<EngineNetworkingServerData>(R"({"DisconnectTimeout": 5000, "PingTimeout": 250})");
    const auto onlyMaxConnections = Read<EngineNetworkingServerData>(R"({"MaxConnections": 20})");
    MergeUtility::Merge(&builtIn, &onlyMaxConnections);
    builtIn.Apply();
    EXPECT_EQ(manager->connectionConfig.MaxConnections, 20U);
    EXPECT_EQ(manager->connectionConfig.DisconnectTimeout, 2000U);
    EXPECT_EQ(manager->connectionConfig.PingInterval, 500U);
}

} // namespace
} // namespace VT::DataContainers
