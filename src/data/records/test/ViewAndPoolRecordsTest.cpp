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

#include <memory>
#include <string>
#include <vector>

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
    // The first background matches by Id and comes earlier, yet the second wins because its
    // friendly name matches. Names are therefore searched through the whole list before any Id is
    // tried.
    EXPECT_EQ(view.GetGameOverBG("desert")->Id, "ice") << "the name is tried first";
    // No friendly name matches, so the search by Id finds it.
    EXPECT_EQ(view.GetGameOverBG("Ice")->Id, "ice");
    EXPECT_EQ(view.GetGameOverBG("lava"), nullptr);
    // Scene backgrounds go by Id alone. With the name search used above, this would have returned
    // "ice".
    EXPECT_EQ(view.GetSceneLoadingBG("DESERT")->Id, "Desert");
}

TEST(ViewRecords, AvatarsBannersAndShakes) {
    AvatarList avatars;
    {
        Engine::LogCapture log;
        // An empty list has no index to clamp to, so the answer is null with an error. The capture
        // has its own scope so that it covers this call only.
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
    // Identifiers are strict about the index: anything outside the list gives an empty string.
    EXPECT_EQ(avatars.GetSpecId(-1), "");
    EXPECT_EQ(avatars.GetSpecId(2), "");
    EXPECT_EQ(avatars.GetSpecId(1), "b");
    // Pictures are lenient instead: an index past the end takes the last avatar and a negative one
    // the first.
    EXPECT_EQ(avatars.GetAvatar(7)->name(), "b");
    EXPECT_EQ(avatars.GetAvatar(-3)->name(), "a");
    ASSERT_EQ(avatars.GetDefaultAvatars().size(), 1U);
    EXPECT_EQ(avatars.GetAllyBorder(0), nullptr);
    // The built-in assets carry no image files: missing pictures get named ones, set pictures stay.
    auto bare = std::make_shared<AvatarServerData>();
    bare->Id = "c";
    avatars.Avatars.push_back(bare);
    // Remembered before the call, so that the check below compares the sprite itself and not just
    // its name.
    const auto first = avatars.GetAvatar(0);
    avatars.NameMissingPictures();
    EXPECT_EQ(avatars.GetAvatar(0), first);
    ASSERT_NE(avatars.GetAvatar(2), nullptr);
    // The made-up name joins a fixed folder with the avatar's Id, "c".
    EXPECT_EQ(avatars.GetAvatar(2)->name(), "Avatars/Icons/c");
    ASSERT_NE(avatars.EnemyBorder, nullptr);
    // The two borders must be separate sprites, so that allies and enemies can be told apart.
    EXPECT_NE(avatars.Border, avatars.EnemyBorder);

    GuildBannerList banners;
    banners.NoGuildSprite = Engine::Sprite::Create("none", {1, 1});
    banners.BannerList.push_back(Engine::Sprite::Create("banner_3", {1, 1}));
    EXPECT_EQ(banners.GetBanner("banner_3"), banners.BannerList[0]);
    // An unknown banner falls back to the picture for players without a guild.
    EXPECT_EQ(banners.GetBanner("banner_4"), banners.NoGuildSprite);
    // The built-in records name the pictures once: those already there stay, blank and repeated ids add none,
    // and a list edited afterwards is left as it is.
    const auto record = [](const char* id) {
        auto banner = std::make_shared<GuildBannerData>();
        banner->Id = id;
        return banner;
    };
    const auto none = banners.NoGuildSprite;
    const auto kept = banners.BannerList[0];
    // Starting from banner_3, the call adds banner_1, skips the blank and the known banner_3, adds
    // banner_2 and skips the repeated banner_1. New banners thus follow the existing ones in the
    // order of the records.
    banners.NameBanners({record("banner_1"), record(""), record("banner_3"), record("banner_2"), record("banner_1")});
    EXPECT_EQ(banners.NoGuildSprite, none);
    std::vector<std::string> named;
    for (const auto& sprite : banners.BannerList) {
        named.push_back(sprite->name());
    }
    EXPECT_EQ(named, (std::vector<std::string>{"banner_3", "banner_1", "banner_2"}));
    EXPECT_EQ(banners.BannerList[0], kept);
    banners.BannerList.clear();
    // The list is empty again, but naming has already been done once. The record of that is kept
    // apart from the list, so clearing it doesn't bring the banners back.
    banners.NameBanners({record("banner_5")});
    EXPECT_TRUE(banners.BannerList.empty());
    GuildBannerList unnamed;
    // Even without any records the call still fills in the fallback sprite, which GetBanner relies
    // on.
    unnamed.NameBanners({});
    ASSERT_NE(unnamed.NoGuildSprite, nullptr) << "the no-clan banner has a picture too";

    auto shaker = Read<CameraShakerData>(R"({
        "AbilityShakeData": [{"AbilityId": "stomp", "Power": 3, "NeedVisibility": true},
                             {"AbilityId": "stomp", "Power": 1, "NeedVisibility": false}],
        "DamagedShakeData": [{"From": 0, "To": 100, "Power": 2}, {"From": 100, "To": 500, "Power": 5}]})");
    // Both entries have the same ability, so the visibility flag has to match as well: false picks
    // power 1 and true picks power 3.
    EXPECT_FLOAT_EQ(shaker.GetAbilityShake("stomp", false), 1);
    EXPECT_FLOAT_EQ(shaker.GetAbilityShake("stomp", true), 3);
    // An ability without an entry causes no shake.
    EXPECT_FLOAT_EQ(shaker.GetAbilityShake("blink", true), 0);
    // Ranges include From and leave out To, so 100 belongs only to the second range and
    // neighbouring ranges don't overlap. By the same rule 500 is in neither, and the answer is 0.
    EXPECT_FLOAT_EQ(shaker.GetDamageShake(100), 5) << "To is excluded";
    EXPECT_FLOAT_EQ(shaker.GetDamageShake(500), 0);
}

TEST(ViewRecords, QuotesNewsAndVoices) {
    QuotesData quotes;
    EXPECT_EQ(quotes.QuoteMap.size(), 15U);
    EXPECT_EQ(quotes.QuoteMap.at("emote_003"), QuoteId::EverythingWasCalculated);
    EXPECT_EQ(quotes.QuoteMap.at("emote_015"), QuoteId::WellPlayed);
    QuotesData::QuoteProperties quote;
    // The quote counts as animated once it has an animation identifier.
    EXPECT_FALSE(quote.CheckingForAnimations());
    quote.AnimationId = "wave";
    EXPECT_TRUE(quote.CheckingForAnimations());

    auto news = Read<NewsViewResources>(R"({"themes": [{"Key": 3, "TextId": "news"}]})");
    EXPECT_EQ(news.GetData(NewsTheme::News).TextId, "news");
    // A theme without an entry gives a default one, whose Key is Strategy and not the Poll that
    // was asked for. Callers who need to know whether the theme exists must compare the Key.
    EXPECT_EQ(news.GetData(NewsTheme::Poll).Key, NewsTheme::Strategy);

    CharacterVoiceData voices;
    SetMember(voices, "_voiceList", std::vector<VoiceData>{{"hit", "event:/hit"}, {"hit", "event:/other"}});
    // Two voices share the key "hit"; the first one is kept and the second is ignored.
    EXPECT_EQ(voices.Voices().at("hit"), "event:/hit");
}

TEST(CountedPool, CountsPerRecord) {
    auto record = [](const char* id) {
        auto r = std::make_shared<Identified>();
        r->Id = id;
        return r;
    };
    CountedPool<Identified> pool;
    // A pool that was never initialised answers 0 instead of dividing by a count of zero.
    EXPECT_EQ(pool.GetAverageCount(), 0);
    pool.Init({record("a"), record("b"), record("b")});
    // Records with the same identifier each keep their own entry.
    ASSERT_EQ(pool.Items->size(), 3U);
    // Every entry goes from 0 to 2, then "a" is set back to 0. Resetting an unknown identifier
    // changes nothing.
    pool.IncreaseCount(2);
    pool.ResetCount("a");
    pool.ResetCount("missing");
    (*pool.Items)[0].Count = 1;
    EXPECT_EQ(pool.GetCount("b"), 2);
    // The sum 5 over 3 entries is 1.67, cut to 1.
    EXPECT_EQ(pool.GetAverageCount(), 1) << "1, 2, 2";

    pool.Update({record("c"), record("a")});
    // Only "c" is new. The existing "a" isn't added twice, and both "b" entries stay although the
    // update doesn't mention them, which makes 3 + 1 = 4.
    ASSERT_EQ(pool.Items->size(), 4U);
    EXPECT_EQ(pool.GetCount("c"), 0);

    CountedPool<Identified> negative;
    negative.Init({record("x"), record("y")});
    (*negative.Items)[0].Count = -3;
    // Division rounds toward zero: -3 over 2 entries is -1.5 and gives -1, where rounding down
    // would give -2.
    EXPECT_EQ(negative.GetAverageCount(), -1);

    Engine::LogCapture log;
    // An unknown key counts as 0 but logs an error, so the caller can go on.
    EXPECT_EQ(negative.GetCount("z"), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no entry for the key z"));
}

TEST(EngineNetworkingServerData, AppliesWhatTheLayerHas) {
    {
        Engine::LogCapture log;
        // No manager exists yet, so Apply only logs and returns. This has to run before the game
        // object below is created.
        EngineNetworkingServerData{}.Apply();
        EXPECT_TRUE(log.Contains("NetworkManager.singleton is null"));
    }
    // A fetched document with only MaxConnections still carries every default.
    auto fetched = Read<EngineNetworkingServerData>(R"({"MaxConnections": 20, "MinNetSimulatorTimeout": 5})");
    EXPECT_EQ(fetched.PingTimeout, 500U);
    EXPECT_EQ(fetched.LogLevel, EngineNetworkingServerData::FilterLevel::Error);
    EXPECT_EQ(fetched.AcksType, EngineNetworkingServerData::ConnectionAcksType::Acks32);

    Engine::Runtime runtime(std::make_shared<Engine::ManualClock>());
    // Adding the component makes it the manager that Apply without an argument finds.
    auto* manager = Engine::GameObject::Create("Network").AddComponent<Engine::NetworkManager>();
    fetched.DisconnectTimeout = 3000;
    fetched.Apply();
    EXPECT_EQ(manager->connectionConfig.MaxConnections, 20U);
    EXPECT_EQ(manager->connectionConfig.DisconnectTimeout, 3000U);
    // The record's PingTimeout ends up in the layer's PingInterval.
    EXPECT_EQ(manager->connectionConfig.PingInterval, 500U);

    // Merged over a tuned built-in record, the fetched defaults win too: every scalar is overwritten.
    auto builtIn = Read<EngineNetworkingServerData>(R"({"DisconnectTimeout": 5000, "PingTimeout": 250})");
    const auto onlyMaxConnections = Read<EngineNetworkingServerData>(R"({"MaxConnections": 20})");
    // After reading, a default can't be told from a value that was in the JSON, so the merge
    // copies both. The tuned DisconnectTimeout 5000 becomes the default 2000, and PingTimeout 250
    // becomes 500.
    MergeUtility::Merge(&builtIn, &onlyMaxConnections);
    builtIn.Apply();
    EXPECT_EQ(manager->connectionConfig.MaxConnections, 20U);
    // The manager still held 3000 from the first Apply, so 2000 also shows that the second call
    // wrote the setting again.
    EXPECT_EQ(manager->connectionConfig.DisconnectTimeout, 2000U);
    EXPECT_EQ(manager->connectionConfig.PingInterval, 500U);
}

// Every setting lands in the layer's manager, global or connection settings under its own name; the
// simulator time-outs stay the fixed ones.
TEST(EngineNetworkingServerData, AppliesEverySetting) {
    // Several values sit just beside the defaults, such as PingTimeout 501 against 500 and
    // DisconnectTimeout 2002 against 2000, so a setting that was never copied shows up as a
    // mismatch.
    auto record = Read<EngineNetworkingServerData>(R"({
        "LogLevel": 1, "MaxConnections": 7, "CheckCRC": true, "ThreadAwakeTimeout": 3, "ReactorModel": 1,
        "ReactorMaximumReceivedMessages": 11, "ReactorMaximumSentMessages": 12, "MaxPacketSize": 1300,
        "MaxHosts": 4, "ThreadPoolSize": 2, "MinTimerTimeout": 5, "MaxTimerTimeout": 6000,
        "MinNetSimulatorTimeout": 40, "MaxNetSimulatorTimeout": 41, "MaxCombinedReliableMessageSize": 90,
        "MaxCombinedReliableMessageCount": 9, "MaxSentMessageQueueSize": 256, "AcksType": 3,
        "UsePlatformSpecificProtocols": true, "InitialBandwidth": 64000, "BandwidthPeakFactor": 1.5,
        "WebSocketReceiveBufferMaxSize": 8, "UdpSocketReceiveBufferMaxSize": 65536, "SSLCertFilePath": "c.pem",
        "SSLPrivateKeyFilePath": "k.pem", "SSLCAFilePath": "ca.pem", "SendDelay": 13, "AckDelay": 34,
        "MaxConnectionAttempt": 6, "OverflowDropThreshold": 7, "NetworkDropThreshold": 8, "AllCostTimeout": 21,
        "ReducedPingTimeout": 101, "PingTimeout": 501, "MinUpdateTimeout": 11, "ConnectTimeout": 2001,
        "DisconnectTimeout": 2002, "ResendTimeout": 1201, "FragmentSize": 501, "PacketSize": 1441})");
    Engine::Runtime runtime(std::make_shared<Engine::ManualClock>());
    auto* manager = Engine::GameObject::Create("Network").AddComponent<Engine::NetworkManager>();
    // This overload takes the manager directly, so the test doesn't depend on the singleton
    // lookup.
    record.Apply(*manager);

    // Enum settings arrive as numbers and have to land on the matching engine value: log level 1
    // is Debug here, reactor model 1 is FixRateReactor and acks type 3 is Acks96.
    EXPECT_EQ(manager->logLevel, Engine::NetworkLogFilter::Debug);
    EXPECT_TRUE(manager->scriptCRCCheck);
    const Engine::GlobalConfig& global = manager->globalConfig;
    EXPECT_EQ(global.ThreadAwakeTimeout, 3U);
    EXPECT_EQ(global.ReactorModel, Engine::ReactorModel::FixRateReactor);
    EXPECT_EQ(global.ReactorMaximumReceivedMessages, 11);
    EXPECT_EQ(global.ReactorMaximumSentMessages, 12);
    EXPECT_EQ(global.MaxPacketSize, 1300);
    EXPECT_EQ(global.MaxHosts, 4);
    EXPECT_EQ(global.ThreadPoolSize, 2);
    EXPECT_EQ(global.MinTimerTimeout, 5U);
    EXPECT_EQ(global.MaxTimerTimeout, 6000U);
    // The record asked for 40 and 41, but Apply writes 1 and 12000 whatever it says.
    EXPECT_EQ(global.MinNetSimulatorTimeout, 1U);
    EXPECT_EQ(global.MaxNetSimulatorTimeout, 12000U);
    const Engine::ConnectionConfig& config = manager->connectionConfig;
    EXPECT_EQ(config.MaxConnections, 7U);
    EXPECT_EQ(config.MaxCombinedReliableMessageSize, 90);
    EXPECT_EQ(config.MaxCombinedReliableMessageCount, 9);
    EXPECT_EQ(config.MaxSentMessageQueueSize, 256);
    EXPECT_EQ(config.AcksType, Engine::ConnectionAcksType::Acks96);
    EXPECT_TRUE(config.UsePlatformSpecificProtocols);
    EXPECT_EQ(config.InitialBandwidth, 64000U);
    EXPECT_FLOAT_EQ(config.BandwidthPeakFactor, 1.5F);
    EXPECT_EQ(config.WebSocketReceiveBufferMaxSize, 8);
    EXPECT_EQ(config.UdpSocketReceiveBufferMaxSize, 65536U);
    EXPECT_EQ(config.SSLCertFilePath, "c.pem");
    EXPECT_EQ(config.SSLPrivateKeyFilePath, "k.pem");
    EXPECT_EQ(config.SSLCAFilePath, "ca.pem");
    EXPECT_EQ(config.SendDelay, 13U);
    EXPECT_EQ(config.AckDelay, 34U);
    EXPECT_EQ(config.MaxConnectionAttempt, 6);
    EXPECT_EQ(config.OverflowDropThreshold, 7);
    EXPECT_EQ(config.NetworkDropThreshold, 8);
    EXPECT_EQ(config.AllCostTimeout, 21U);
    EXPECT_EQ(config.ReducedPingTimeout, 101U);
    // The one setting here whose name changes on the way: PingTimeout in the record, PingInterval
    // in the layer.
    EXPECT_EQ(config.PingInterval, 501U);
    EXPECT_EQ(config.MinUpdateTimeout, 11U);
    EXPECT_EQ(config.ConnectTimeout, 2001U);
    EXPECT_EQ(config.DisconnectTimeout, 2002U);
    EXPECT_EQ(config.ResendTimeout, 1201U);
    EXPECT_EQ(config.FragmentSize, 501);
    EXPECT_EQ(config.PacketSize, 1441);
}

} // namespace
} // namespace VT::DataContainers
