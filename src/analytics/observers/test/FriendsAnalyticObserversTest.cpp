/*
 * Covers two observers: one turns friend actions into "friends" events, the other turns activities
 * into "activity_feed" events. The fixture puts the friends controller, gift sender, gift receiver
 * and tray on one object and the observers on another, beside a service registry. Tests raise the
 * events of these parts directly and read the resulting lines from a recording hub. The observers
 * get frames before the parts become active and more frames afterwards, so they are bound by the
 * time a test starts.
 */
#include "analytics/observers/FriendsAnalyticObservers.h"
#include "analytics/observers/test/RecordingHub.h"

#include "backend/client/ServiceManager.h"
#include "core/lifetime/ResetUtility.h"
#include "data/messages/ActivityData.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/TrayNotification.h"
#include "menu/services/MenuServices.h"
#include "profile/model/ShortProfileModel.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using SocialTexts = std::vector<std::string>;
using Models::FriendActivityType;

// The user id is the part of a profile that ends up in the sent value, so nothing else is filled
// in.
std::shared_ptr<ShortProfileModel> Player(const std::string& userId) {
    auto player = std::make_shared<ShortProfileModel>();
    player->UserId = userId;
    return player;
}

// Both observers over the friends controller, the gift sender and receiver, the tray and the activity service.
struct FriendsAnalyticObserversTest : ::testing::Test {
    Engine::Testing::TempDir data;
    std::unique_ptr<VT::Testing::ManualRuntime> world;
    std::unique_ptr<Testing::RecordingHub> hub;
    Friends* friends = nullptr;
    MainMenu::Friend::FriendGiftSender* sender = nullptr;
    MainMenu::Friend::FriendGiftReciever* receiver = nullptr;
    MainMenu::Friend::TrayNotification* tray = nullptr;
    FriendsAnalyticObserver* friendsObserver = nullptr;

    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        world = std::make_unique<VT::Testing::ManualRuntime>();
        hub = std::make_unique<Testing::RecordingHub>();
        // Installed before the ServiceManager is added, so the factories are in place when the
        // registry comes up.
        InstallMenuServices();
        Engine::GameObject::Create("Services").AddComponent<ServiceManager>(BackendSettings{});
        // The parts are heard, not run: their objects stay inactive.
        Engine::GameObject& parts = Engine::GameObject::Create("Friends");
        parts.SetActive(false);
        friends = parts.AddComponent<Friends>();
        sender = parts.AddComponent<MainMenu::Friend::FriendGiftSender>();
        receiver = parts.AddComponent<MainMenu::Friend::FriendGiftReciever>();
        tray = parts.AddComponent<MainMenu::Friend::TrayNotification>();
        Engine::GameObject& observers = Engine::GameObject::Create("AnalyticObservers");
        friendsObserver = observers.AddComponent<FriendsAnalyticObserver>();
        observers.AddComponent<FriendsActivitiesAnalyticObserver>();
        Frames(2);
        // The parts do become active here, once the observers have run for two frames. Four more
        // frames let the observers find and bind to them before the test body raises anything.
        parts.SetActive(true);
        Frames(4);
    }
    void TearDown() override {
        hub.reset();
        ResetUtility::Reset();
        world.reset();
        // Factories are static and would otherwise carry over into tests that expect these slots
        // to be empty.
        for (ServiceSlot slot :
             {ServiceSlot::Matchmaking, ServiceSlot::Squad, ServiceSlot::Friend, ServiceSlot::Activity,
              ServiceSlot::IAP, ServiceSlot::Inbox, ServiceSlot::Clan, ServiceSlot::Chat, ServiceSlot::GlobalGift}) {
            ServiceManager::SetServiceFactory(slot, {});
        }
        Engine::Paths::SetPersistentDataPath({});
    }
    void Frames(int count) { world->runtime.RunFrames(count, 0.05); }
};

TEST_F(FriendsAnalyticObserversTest, EachFriendActionIsSentWithItsResultAndValue) {
    // `sent` holds the "result value" lines expected from `act`; an empty list means that nothing
    // may be sent.
    struct Case {
        const char* name;
        std::function<void(FriendsAnalyticObserversTest&)> act;
        SocialTexts sent;
    };
    // The invitation source is matched with regard to case: "Match" and "LeaderBoards" share
    // "match_send", while "clan" in small letters falls to "search_send" just as an empty source
    // does. For the accept handler the last flag wins: (false, true) is "accept_sharelink"
    // although the accepted flag is off, and without it the first flag picks "accept" or
    // "decline". A removal by neither side, made by casting 2, sends nothing.
    const std::vector<Case> cases = {
        {"invited from a match", [](auto& t) { t.friends->OnInvitationSent.Invoke("u1", "Match"); }, {"match_send u1"}},
        {"invited from the boards",
         [](auto& t) { t.friends->OnInvitationSent.Invoke("u2", "LeaderBoards"); },
         {"match_send u2"}},
        {"invited from a profile",
         [](auto& t) { t.friends->OnInvitationSent.Invoke("u3", "Profile"); },
         {"profile_send u3"}},
        {"invited from the clan", [](auto& t) { t.friends->OnInvitationSent.Invoke("u4", "Clan"); }, {"clan_send u4"}},
        {"invited with no source", [](auto& t) { t.friends->OnInvitationSent.Invoke("u5", ""); }, {"search_send u5"}},
        {"a source in other letters",
         [](auto& t) { t.friends->OnInvitationSent.Invoke("u6", "clan"); },
         {"search_send u6"}},
        {"accepted through a link, declined flag or not",
         [](auto& t) { t.friends->FriendInviteAcceptHandler.Invoke("u7", false, true); },
         {"accept_sharelink u7"}},
        {"accepted", [](auto& t) { t.friends->FriendInviteAcceptHandler.Invoke("u8", true, false); }, {"accept u8"}},
        {"declined", [](auto& t) { t.friends->FriendInviteAcceptHandler.Invoke("u9", false, false); }, {"decline u9"}},
        {"removed by them",
         [](auto& t) { t.friends->OnFriendRemoved.Invoke(Player("a"), WhoBrokeFriendship::ByThem); },
         {"Deleted a"}},
        {"removed by the player",
         [](auto& t) { t.friends->OnFriendRemoved.Invoke(Player("b"), WhoBrokeFriendship::ByMe); },
         {"remove b"}},
        {"removed by neither",
         [](auto& t) { t.friends->OnFriendRemoved.Invoke(Player("c"), static_cast<WhoBrokeFriendship>(2)); },
         {}},
        {"the game shared", [](auto& t) { t.friends->OnApplicationShared.Invoke(); }, {"out_invite tap"}},
        {"a gift on its way", [](auto& t) { t.sender->OnGiftSendingStarted().Invoke("g1", 3); }, {"send_gift g1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves the whole table, so the events of the case before must go first.
        hub->Recorded.Clear();
        c.act(*this);
        EXPECT_EQ(hub->ValueLines("friends"), c.sent);
    }
}

TEST_F(FriendsAnalyticObserversTest, TheLogLineIsWrittenOnlyWhenAsked) {
    // Capturing starts before the first share, so the absence of the line is really observed with
    // the flag at its default.
    Engine::LogCapture log;
    friends->OnApplicationShared.Invoke();
    EXPECT_FALSE(log.Contains("[ANALYTIC]"));
    friendsObserver->_writeLogs = true;
    friends->OnApplicationShared.Invoke();
    // The line is written at error level; looking for it at another level would not find it.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[ANALYTIC] result out_invite value tap"));
}

TEST_F(FriendsAnalyticObserversTest, EachActivityIsSentWithItsTypeFriendAndTheValueItsTypeCarries) {
    // The values in `data` are JSON source, so "\"12\"" is a string and "3" a number. Both are
    // expected to be sent as bare text, without quotes.
    struct Case {
        int type;
        std::map<std::string, std::string> data; // JSON texts
        std::string sent;
    };
    // The value is -1 unless the type has a key of its own and that key is present: cardId for 2
    // and 4, matchId for 5 to 7, leagueId for 8, place for 9 to 12. Type 4 without a cardId
    // therefore gives -1, and so does type 13, although it carries a matchId. Types 9 to 12 share
    // the text "top" and differ by place; -1 and 15, on either side of the known types, give
    // "unknown".
    const std::vector<Case> cases = {
        {-1, {}, "unknown f -1"},
        {0, {}, "facebook f -1"},
        {1, {}, "help f -1"},
        {2, {{"cardId", "\"12\""}}, "max_card_level f 12"},
        {3, {}, "max_level f -1"},
        {4, {{"cardId", "\"7\""}}, "legendary_card f 7"},
        {4, {}, "legendary_card f -1"},
        {5, {{"matchId", "\"m5\""}}, "pentakill f m5"},
        {6, {{"matchId", "\"m6\""}}, "triplekill f m6"},
        {7, {{"matchId", "\"m7\""}}, "damage_dealt f m7"},
        {8, {{"leagueId", "3"}}, "league_up f 3"},
        {8, {}, "league_up f -1"},
        {9, {{"place", "\"99\""}}, "top f 99"},
        {10, {{"place", "\"40\""}}, "top f 40"},
        {11, {{"place", "\"8\""}}, "top f 8"},
        {12, {{"place", "\"1\""}}, "top f 1"},
        {13, {{"matchId", "\"m\""}}, "event f -1"},
        {14, {}, "online f -1"},
        {15, {}, "unknown f -1"},
    };
    auto* service = ServiceManager::GetService<Transport::ActivityService>().Get();
    ASSERT_NE(service, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        DataContainers::ActivityData record;
        record.Type = c.type;
        record.PlayerID = "f";
        for (const auto& [key, json] : c.data) {
            // The table's texts are valid JSON, so the parsed result is used directly.
            record.Data[key] = *Engine::JsonValue::Parse(json);
        }
        // A new model for each case keeps data of an earlier activity from reaching the next.
        Models::FriendActivityModel activity;
        activity.UpdateFrom(record);
        hub->Recorded.Clear();
        // Raised on the service as if the activity had just arrived; no connection is involved.
        service->OnDynamicActivityReceived.Invoke(activity);
        EXPECT_EQ(hub->ValueLines("activity_feed"), SocialTexts{c.sent});
    }
}

TEST_F(FriendsAnalyticObserversTest, AFriendOnlineAndAnAcceptedGiftAreLocalActivities) {
    tray->FriendBecameOnline.Invoke("on1");
    // These two come from the tray and the gift receiver, not from the activity service, yet give
    // the same lines as activity types 14 and 1 would. The gift's balance data does not show in
    // the line, whose value stays -1.
    receiver->OnFriendGiftAccepted.Invoke(DataContainers::FriendGiftBalanceData{}, Player("giver"));
    EXPECT_EQ(hub->ValueLines("activity_feed"), (SocialTexts{"online on1 -1", "help giver -1"}));
}

} // namespace
} // namespace VT::AnalyticsClasses
