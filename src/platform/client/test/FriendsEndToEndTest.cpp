// The friend unit in the client as its executable starts it, against the test backend, with other players on
// the same backend acting through their own sign-ins: a friend's quick gift sent while the player was away shows
// in the feed and is claimed with the gold saved; the friend's new activity and another player's friend request
// reach the open feed by push; the backend's global gift is granted once through its window; and the start-up
// order passes the gift check to its end. The backend lets a player act only as itself.
#include "app/ApplicationStageController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/http/HttpClient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "menu/chests/GiftWindow.h"
#include "menu/friends/ActivityFeed.h"
#include "menu/friends/ActivityFeedList.h"
#include "menu/friends/FriendOnlineService.h"
#include "menu/friends/FriendsList.h"
#include "menu/friends/FriendsWindow.h"
#include "menu/friends/QuickGifts.h"
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/home/HomeScreenHub.h"
#include "testbackend/FeedRoutes.h"
#include "testbackend/FriendRoutes.h"
#include "testbackend/NewPlayerRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::Friend::ActivityFeedPresenter;
using MainMenu::Friend::ActivityItemType;
using MainMenu::Friend::ActivityScrollView;
using MainMenu::Friend::QuickGiftView;

using Testing::Me;

struct FriendsEndToEndTest : Testing::ClientStartupFixture {
    FriendsEndToEndTest() : ClientStartupFixture(Me) {}

    std::unique_ptr<NewPlayerRoutes> players;
    std::unique_ptr<FriendRoutes> friendRoutes;
    std::unique_ptr<FeedRoutes> feed;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        WriteAsset("DataContainers/Server/Currencies/gold", "CurrencyServerData", R"("Id": "gold", "PriceType": 1)");
        WriteAsset("DataContainers/Server/Currencies/GiftForFriend", "FriendGiftBalanceData",
                   R"("Gifts": [{"ItemId": "gold", "Count": 10}])");
        players = std::make_unique<NewPlayerRoutes>(backend, *accounts);
        players->AddReturningDevice("device-2")
            .SetDocument(
                R"({"UserId": "player-2", "Nickname": "Two", "Tutorial_Big_State": 3, "AllowsFriendsSeeActivity": true})",
                1);
        players->AddReturningDevice("device-3")
            .SetDocument(R"({"UserId": "player-3", "Nickname": "Three", "Tutorial_Big_State": 3})", 1);
        friendRoutes = std::make_unique<FriendRoutes>(backend, sockets.get());
        feed = std::make_unique<FeedRoutes>(backend);
        friendRoutes->Befriend(Me, "player-2");
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3, "Monet": 100})", 3);
        feed->SetGlobalGifts(R"([{"id": "g-1", "name": "Welcome", "enabled": true,)"
                             R"( "content": [{"id": "gold", "count": 50}]}])");
    }
    // A run of the client.
    void Run() {
        Install();
        Consent();
    }

    int QuickGift(const OtherPlayer& from, const std::string& to) {
        return Send(from, "POST", "/chat/v1/inbox/message/",
                    R"({".ClientMessage$InboxMessage": {"recipients": [")" + to +
                        R"("], "text": "", "attachment": {"type": "quickGift"}}})")
            .StatusCode;
    }
    int Monet() const {
        const nlohmann::json monet = Stored("Monet");
        return monet.is_number() ? monet.get<int>() : -1;
    }
    static Shell::ServicesOrderController* Order() {
        return Engine::Object::FindObjectOfType<Shell::ServicesOrderController>();
    }
    static std::vector<std::string> FeedItems() {
        std::vector<std::string> shown;
        if (auto* presenter = Engine::Object::FindObjectOfType<ActivityFeedPresenter>(true)) {
            for (const auto& item : presenter->Items()) {
                shown.push_back(std::to_string(static_cast<int>(item->Type())) + " " +
                                (item->Profile() ? item->Profile()->UserId : std::string("-")));
            }
        }
        return shown;
    }
    static bool Shows(const std::string& item) {
        const std::vector<std::string> shown = FeedItems();
        return std::find(shown.begin(), shown.end(), item) != shown.end();
    }
};

TEST_F(FriendsEndToEndTest, FriendsGiftsActivitiesAndRequestsReachThePlayerAndAGlobalGiftIsGrantedOnce) {
    Run();
    const OtherPlayer two = SignIn("player-2", "device-2");
    const OtherPlayer three = SignIn("player-3", "device-3");

    // Nobody acts as another player: not by naming them with a session of one's own, nor without a session.
    EXPECT_EQ(
        Send(three, "POST", "/activity/v1", R"({"activityType": 5, "playerId": "player-2", "data": {}})").StatusCode,
        403);
    EXPECT_EQ(Send(OtherPlayer{"player-2", three.Session}, "POST", "/friends/v1/invites/player-2/player-1").StatusCode,
              403);
    EXPECT_EQ(QuickGift(OtherPlayer{"player-2", ""}, Me), 401)
        << "player-2 signed in: a request as it needs its session";
    EXPECT_EQ(QuickGift(OtherPlayer{"player-2", three.Session}, Me), 403) << "another player's session";
    EXPECT_TRUE(inbox->Messages().empty());
    EXPECT_EQ(Send(three, "PUT", "/statuses/v1/?id=player-2&status=Online").StatusCode, 403);
    EXPECT_EQ(Send(two, "PUT", "/statuses/v1/?id=player-2&status=Online").StatusCode, 200) << "its own status";

    // The friend's gift, sent while the player is away.
    ASSERT_EQ(QuickGift(two, Me), 200);
    ASSERT_EQ(inbox->Messages().size(), 1U);
    EXPECT_EQ(inbox->Messages().front().SenderId, "player-2");

    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    ASSERT_TRUE(Until([] { return Order() && Order()->Step() == 12; })) << "the start-up order stopped";
    ASSERT_TRUE(BindSocket()) << "no push socket";

    // The global gift's window comes through the pop-up queue; its confirm grants the gold and deletes the gift.
    MainMenu::Lootbox::GiftWindow* window = nullptr;
    ASSERT_TRUE(Until([&] {
        auto* view = MainMenu::Lootbox::GiftsManagerView::Instance();
        window = view && !view->Windows().empty() ? view->Windows().front().Get() : nullptr;
        return window && window->IsShown();
    })) << "the global gift is not shown";
    EXPECT_EQ(window->Id(), "g-1");
    window->Confirm();
    ASSERT_TRUE(Until([this] { return Monet() == 150 && feed->GlobalGifts() == "[]"; }, 30))
        << Monet() << " " << feed->GlobalGifts();

    // The friends window's start fetches the feed: the friend's gift is there to claim.
    auto* presenter = Engine::Object::FindObjectOfType<ActivityFeedPresenter>(true);
    ASSERT_NE(presenter, nullptr) << "the running menu has the feed";
    presenter->Fetch();
    ASSERT_TRUE(Until([] { return Shows("2 player-2"); }, 30)) << "the friend's gift is not in the feed";
    auto* list = Engine::Object::FindObjectOfType<ActivityScrollView>(true);
    Engine::Button* claim = nullptr;
    for (int index = 0; index < list->rowCount() && !claim; ++index) {
        auto* row = list->RowObject(index);
        auto* view = row ? row->GetComponentInChildren<QuickGiftView>(true) : nullptr;
        if (view && view->_claimButton.Get() &&
            presenter->Items()[static_cast<std::size_t>(index)]->Type() == ActivityItemType::Gift) {
            claim = view->_claimButton.Get();
        }
    }
    ASSERT_NE(claim, nullptr);
    claim->onClick().Invoke();
    ASSERT_TRUE(Until([this] { return Monet() == 160 && inbox->Messages().empty(); }, 30))
        << "the claim did not save the gift's gold: " << Monet();
    ASSERT_TRUE(Until([] { return !Shows("2 player-2"); }, 30));

    // The friend's new activity and a stranger's friend request arrive while the feed is open.
    ASSERT_EQ(
        Send(two, "POST", "/activity/v1", R"({"activityType": 5, "playerId": "player-2", "data": {}})").StatusCode,
        200);
    ASSERT_TRUE(Until([] { return Shows("1 player-2"); }, 30)) << "the pushed activity is not in the feed";
    ASSERT_EQ(Send(three, "POST", "/friends/v1/invites/player-3/player-1").Body, R"("OK")");
    ASSERT_TRUE(Until([] { return Shows("3 player-3"); }, 30)) << "the pushed request is not in the feed";
    EXPECT_EQ(FeedItems().front(), "3 player-3") << "requests first";

    // Back another time: the global gift is gone, the gold granted once.
    End();
    Run();
    CreateClientFirstScene();
    ASSERT_TRUE(Until([] { return InTheMainMenu() && Order() && Order()->Step() == 12; }));
    Play(2);
    auto* view = MainMenu::Lootbox::GiftsManagerView::Instance();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Windows().empty());
    EXPECT_EQ(Monet(), 160);
}

// The friends window as the running client builds it: opened from the hub, listing the backend's friends with
// their statuses, following the pushed friendship and status changes, and reached again by a quests' tip.
TEST_F(FriendsEndToEndTest, TheHubsFriendsButtonOpensTheWindowListingFriendsWithTheirStatusesAndPushedChanges) {
    Run();
    const OtherPlayer two = SignIn("player-2", "device-2");
    const OtherPlayer three = SignIn("player-3", "device-3");
    ASSERT_EQ(Send(two, "PUT", "/statuses/v1/?id=player-2&status=ONLINE").StatusCode, 200);
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    ASSERT_TRUE(Until([] { return Order() && Order()->Step() == 12; })) << "the start-up order stopped";
    ASSERT_TRUE(BindSocket()) << "no push socket";

    auto* window = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendsWindowView>(true);
    auto* list = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendOnlineListPresenter>(true);
    auto* hub = Engine::Object::FindObjectOfType<Shell::HomeScreenView>(true);
    ASSERT_TRUE(window && list && hub);
    auto* group = window->GetComponent<Engine::CanvasGroup>();
    EXPECT_FALSE(group->blocksRaycasts());
    hub->FriendsButtonPress();
    EXPECT_TRUE(group->blocksRaycasts()) << "the hub's friends button opens the friends window";
    const auto listed = [list] {
        std::string text;
        for (const auto& record : list->AllFriends()) {
            text += (text.empty() ? "" : ", ") + record->Profile()->UserId + " " +
                    std::string(DataContainers::PlayerStatusHelper::ToString(record->Status().Value()));
        }
        return text + " | " + std::to_string(list->OnlineFriends().size()) + " online";
    };
    ASSERT_TRUE(Until([&] { return listed() == "player-2 ONLINE | 1 online"; }, 30)) << listed();

    // Another player befriends the player through an invite link: the pushed change lists them.
    ASSERT_EQ(Send(three, "POST", "/friends/v1/force/player-3/player-1").Body, R"("OK")");
    ASSERT_TRUE(Until([&] { return listed().find("player-3") != std::string::npos; }, 30)) << listed();
    // The friend's status changes: pushed, it moves the friend out of the online section.
    ASSERT_EQ(Send(two, "PUT", "/statuses/v1/?id=player-2&status=OFFLINE").StatusCode, 200);
    ASSERT_TRUE(Until([&] { return list->OnlineFriends().empty(); }, 30)) << listed();
    // The friendship ends: pushed, the friend leaves the list.
    ASSERT_EQ(Send(two, "DELETE", "/friends/v1/player-2/player-1").StatusCode, 200);
    ASSERT_TRUE(Until([&] { return listed().find("player-2") == std::string::npos; }, 30)) << listed();

    // The window system's hide closes it; a quests' tip finds the friend tips in the menu and opens it again.
    window->HideWindow();
    EXPECT_FALSE(group->blocksRaycasts());
    auto* menu = Engine::Object::FindObjectOfType<Shell::MainMenuInstaller>();
    ASSERT_NE(menu, nullptr);
    auto* tips = menu->GetComponent<Engine::SceneContext>()->Container()->Resolve<Shell::IFriendTipPresenter>();
    ASSERT_NE(tips, nullptr);
    tips->ShowFriends();
    EXPECT_TRUE(group->blocksRaycasts()) << "with a friend, the friends tip leads to the window";
}

} // namespace
} // namespace VT
