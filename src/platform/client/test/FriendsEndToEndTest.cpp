// The friend unit in the client as its executable starts it, against the test backend, with other players on
// the same backend acting through their own sign-ins: a friend's quick gift sent while the player was away shows
// in the feed and is claimed with the gold saved; the friend's new activity and another player's friend request
// reach the open feed by push; the backend's global gift is granted once through its window; and the start-up
// order passes the gift check to its end. The backend lets a player act only as itself.
#include "app/ApplicationStageController.h"
#include "app/Squad.h"
#include "backend/client/ServiceManager.h"
#include "core/scene/ExtendedButton.h"
#include "data/localization/Localization.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/http/HttpClient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/chests/GiftWindow.h"
#include "menu/friends/ActivitiesTab.h"
#include "menu/friends/ActivityFeed.h"
#include "menu/friends/ActivityFeedList.h"
#include "menu/friends/FriendOnlineService.h"
#include "menu/friends/FriendSearch.h"
#include "menu/friends/FriendsList.h"
#include "menu/friends/FriendsWindow.h"
#include "menu/friends/PlayerCollectGiftButton.h"
#include "menu/friends/ProfileItems.h"
#include "menu/friends/QuickGifts.h"
#include "menu/friends/SquadInvite.h"
#include "menu/friends/TrayNotification.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/profile/window/ProfileItemLeagueView.h"
#include "menu/services/SquadService.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/home/HomeScreenHub.h"
#include "platform/notifications/LocalNotifications.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/operations/ServerClock.h"
#include "testbackend/ChatRoutes.h"
#include "testbackend/FeedRoutes.h"
#include "testbackend/FriendRoutes.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/NewPlayerRoutes.h"
#include "testbackend/SquadRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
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
    // The server clock of a test that sets it; the menu's objects follow it until the scene is gone.
    Testing::ManualServerClock serverClock;

    void TearDown() override {
        Requests::ServerClock::SetInformer(nullptr);
        ClientStartupFixture::TearDown();
    }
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
    // Presses the button of the object named `name` under the component's object.
    static bool Press(const Engine::Component& under, const std::string& name) {
        Engine::Transform* found = under.transform().Find(name);
        auto* button = found ? found->GetComponent<Engine::Button>() : nullptr;
        if (button) {
            button->onClick().Invoke();
        }
        return button != nullptr;
    }
    static bool Open(const Engine::Component& window) {
        const auto* group = window.GetComponent<Engine::CanvasGroup>();
        return group && group->blocksRaycasts();
    }
    static bool OnTheWindowStack(Shell::IRegisteringWindow* window) {
        auto* registry = Shell::RegisteringPanelController::Instance();
        return registry && registry->CurrentWindow() == window;
    }
    // The main menu, reached with the player's push socket bound.
    void ToTheMenu() {
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
        ASSERT_TRUE(Until([] { return Order() && Order()->Step() == 12; })) << "the start-up order stopped";
        ASSERT_TRUE(BindSocket()) << "no push socket";
    }
    void PressBack() {
        Engine::Input::PressKey(Engine::KeyCode::Escape);
        Play(0.1);
    }
};

TEST_F(FriendsEndToEndTest, FriendsGiftsActivitiesAndRequestsReachThePlayerAndAGlobalGiftIsGrantedOnce) {
    Run();
    const OtherPlayer two = SignIn("player-2", "device-2");
    const OtherPlayer three = SignIn("player-3", "device-3");

    // Nobody acts as another player: not by naming them with a session of one's own, nor without a session. A match
    // activity is about any player of the match, so it may name another one.
    EXPECT_EQ(
        Send(three, "POST", "/activity/v1", R"({"activityType": 4, "playerId": "player-2", "data": {}})").StatusCode,
        403);
    EXPECT_EQ(Send(OtherPlayer{"player-3", ""}, "POST", "/activity/v1",
                   R"({"activityType": 5, "playerId": "player-4", "data": {}})")
                  .StatusCode,
              403);
    for (int type : {5, 6, 7}) {
        EXPECT_EQ(Send(three, "POST", "/activity/v1",
                       R"({"activityType": )" + std::to_string(type) + R"(, "playerId": "player-4", "data": {}})")
                      .StatusCode,
                  200)
            << type;
    }
    EXPECT_EQ(
        Send(three, "POST", "/activity/v1", R"({"activityType": 8, "playerId": "player-4", "data": {}})").StatusCode,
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
    // The request's card answers it: accepted, the requester is a friend and the request leaves the feed.
    Engine::GameObject* requestRow = list->RowObject(0);
    ASSERT_NE(requestRow, nullptr);
    Engine::Transform* accept = requestRow->transform().Find("Items/InviteBlock/Content/Accept");
    ASSERT_NE(accept, nullptr);
    accept->GetComponent<Engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(Until(
        [this] {
            const std::vector<std::string> mine = friendRoutes->FriendsOf(Me);
            return std::find(mine.begin(), mine.end(), "player-3") != mine.end();
        },
        30))
        << "the card's accept did not answer the request";
    ASSERT_TRUE(Until([] { return !Shows("3 player-3"); }, 30));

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

// The unit's fixed captions show their texts in the selected language, never their keys.
TEST_F(FriendsEndToEndTest, TheUnitsCaptionsShowTheirTextsNotTheirKeys) {
    resources.Write("Localization/English.json", R"({"Culture": "en-US", "UI_SOCIAL_FRIENDS_TABFRIENDS": "Friends", )"
                                                 R"("UI_SOCIAL_FRIENDS_REQUEST_TXT_TITLE": "Friend request"})");
    Run();
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    std::map<std::string, std::size_t> shown;
    for (const Engine::Text* text : Engine::Object::FindObjectsOfType<Engine::Text>(true)) {
        ++shown[text->text()];
    }
    EXPECT_EQ(shown["UI_SOCIAL_FRIENDS_TABFRIENDS"], 0u);
    EXPECT_EQ(shown["UI_SOCIAL_FRIENDS_REQUEST_TXT_TITLE"], 0u);
    EXPECT_GT(shown["Friends"], 0u) << "the captions are there, in their text";
}

// A friend's pushed return after a real absence, and a friend's pushed activity, each open the tray pop-up.
TEST_F(FriendsEndToEndTest, AFriendsPushedReturnAndActivityOpenTheTray) {
    Run();
    const OtherPlayer two = SignIn("player-2", "device-2");
    ToTheMenu();
    auto* tray = Engine::Object::FindObjectOfType<MainMenu::Friend::TrayNotification>(true);
    ASSERT_NE(tray, nullptr);
    ASSERT_TRUE(tray->_window.Get());
    const auto shown = [tray] { return tray->_window->gameObject().activeSelf(); };
    auto* list = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendOnlineListPresenter>(true);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Until([list] { return !list->AllFriends().empty(); }, 30)) << "the friend list never came";

    ASSERT_EQ(Send(two, "PUT", "/statuses/v1/?id=player-2&status=OFFLINE").StatusCode, 200);
    Play(31.0);
    EXPECT_FALSE(shown());
    ASSERT_EQ(Send(two, "PUT", "/statuses/v1/?id=player-2&status=ONLINE").StatusCode, 200);
    EXPECT_TRUE(Until(shown, 30)) << "the friend's return did not open the tray";
    tray->Close();
    Play(700.0);
    ASSERT_FALSE(shown());

    ASSERT_EQ(
        Send(two, "POST", "/activity/v1", R"({"activityType": 3, "playerId": "player-2", "data": {}})").StatusCode,
        200);
    EXPECT_TRUE(Until(shown, 30)) << "the friend's activity did not open the tray";
}

// The menu's activity tab opens as the full feed: the friend's quick gift on top of the friend's activity, and
// the gift row's collect button grants the gift's gold, saves it and takes the row away.
TEST_F(FriendsEndToEndTest, TheActivityTabListsAFriendsGiftOverTheirActivityAndCollectsTheGift) {
    friendRoutes->AddActivity("player-2", 3, "{}");
    Run();
    const OtherPlayer two = SignIn("player-2", "device-2");
    ASSERT_EQ(QuickGift(two, Me), 200);
    ToTheMenu();
    auto* tab = Engine::Object::FindObjectOfType<MainMenu::Friend::ActivitiesTabView>(true);
    ASSERT_NE(tab, nullptr);
    const auto rows = [tab] {
        std::vector<std::string> shown;
        for (const auto& row : tab->InfinityScrollData) {
            shown.push_back((row.Profile ? row.Profile->UserId : std::string("-")) + " " +
                            std::to_string(row.ActivityView ? static_cast<int>(row.ActivityView->GetType()) : -2));
        }
        return shown;
    };
    const std::vector<std::string> both{"player-2 1", "player-2 3"};
    EXPECT_TRUE(Until([&] { return rows() == both; }, 30)) << "the tab shows " << ::testing::PrintToString(rows());

    Engine::GameObject* row = tab->_infinityShortProfileScrollView->RowObject(0);
    auto* collect = row ? row->GetComponent<MainMenu::Friend::PlayerCollectGiftButton>() : nullptr;
    ASSERT_TRUE(collect && collect->_collectGiftButton.Get());
    collect->_collectGiftButton->onClick().Invoke();
    ASSERT_TRUE(Until([this] { return Monet() == 110 && inbox->Messages().empty(); }, 30))
        << "the collected gift's gold is not saved: " << Monet();
    EXPECT_TRUE(Until([&] { return rows() == std::vector<std::string>{"player-2 3"}; }, 30))
        << ::testing::PrintToString(rows());
}

// A friend's gift received while the player was away, listed by the activity tab, makes the next pause schedule
// the gold reminder four hours before the tab's gold date, in the device's time.
TEST_F(FriendsEndToEndTest, AReceivedGiftSchedulesTheGoldReminderAtThePause) {
    Run();
    const OtherPlayer two = SignIn("player-2", "device-2");
    ASSERT_EQ(QuickGift(two, Me), 200);
    // The server's afternoon, so that the reminder falls in the device's day, not the night it skips.
    const DateTime afternoon = DateTime::UtcNow().Date().AddHours(16);
    serverClock.now = afternoon - (afternoon.ToLocalTime() - afternoon);
    Requests::ServerClock::SetInformer(&serverClock);
    ASSERT_NO_FATAL_FAILURE(ToTheMenu());
    using MainMenu::Friend::FriendsActivityHandler;
    ASSERT_TRUE(Until([] { return FriendsActivityHandler::OlderGoldDate() != DateTime::MaxValue(); }, 30))
        << "the listed gift set no gold date";
    EXPECT_EQ(FriendsActivityHandler::OlderGoldDate(), serverClock.now.AddDays(3));

    auto* notifications = Engine::Object::FindObjectOfType<LocalNotifications>();
    const ProfileModel* profile = Profile::Instance() ? Profile::Instance()->CurrentProfile().get() : nullptr;
    ASSERT_TRUE(notifications && profile);
    const DateTime deviceNow = serverClock.now.AddMilliseconds(profile->DeltaLocalTime);
    notifications->LocalNow = [deviceNow] { return deviceNow; };
    Engine::Application::NotifyPause(true);
    const DateTime due = deviceNow.AddDays(3).AddHours(-4);
    std::vector<std::string> gold;
    for (int variant = 1; variant <= 4; ++variant) {
        gold.push_back(Localization::GetText("PUSH_LOCAL_TXT_GOLD_WARNING_" + std::to_string(variant)));
    }
    std::vector<DateTime> scheduled;
    for (const LocalNotifications::Notification& pending : notifications->Pending()) {
        if (std::find(gold.begin(), gold.end(), pending.Body) != gold.end()) {
            scheduled.push_back(pending.FireDate);
        }
    }
    EXPECT_EQ(scheduled, std::vector<DateTime>{due}) << notifications->ScheduleLog();
    Engine::Application::NotifyPause(false);
    EXPECT_TRUE(notifications->Pending().empty()) << "a resume clears the schedule";
}

// The friends window closes with the back key, as the menu's other windows do, and the search window opened
// over it closes first.
TEST_F(FriendsEndToEndTest, TheBackKeyClosesTheSearchWindowThenTheFriendsWindow) {
    Run();
    ASSERT_NO_FATAL_FAILURE(ToTheMenu());
    auto* friendsWindow = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendsWindowView>(true);
    auto* searchWindow = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendSearchWindowView>(true);
    auto* hub = Engine::Object::FindObjectOfType<Shell::HomeScreenView>(true);
    ASSERT_TRUE(friendsWindow && searchWindow && hub);
    hub->FriendsButtonPress();
    ASSERT_TRUE(Open(*friendsWindow));
    EXPECT_TRUE(OnTheWindowStack(friendsWindow));
    ASSERT_TRUE(Press(*friendsWindow, "Search"));
    ASSERT_TRUE(Open(*searchWindow)) << "the friends window's search button opens the search";
    EXPECT_TRUE(OnTheWindowStack(searchWindow));

    PressBack();
    EXPECT_FALSE(Open(*searchWindow));
    EXPECT_TRUE(Open(*friendsWindow)) << "one window a press";
    EXPECT_TRUE(OnTheWindowStack(friendsWindow));
    PressBack();
    EXPECT_FALSE(Open(*friendsWindow));
    EXPECT_FALSE(OnTheWindowStack(friendsWindow));

    // A quests' tip to the search opens it.
    auto* menu = Engine::Object::FindObjectOfType<Shell::MainMenuInstaller>();
    ASSERT_NE(menu, nullptr);
    auto* tips = menu->GetComponent<Engine::SceneContext>()->Container()->Resolve<Shell::IFriendTipPresenter>();
    ASSERT_NE(tips, nullptr);
    tips->ShowSearch();
    EXPECT_TRUE(Open(*searchWindow));
    PressBack();
    EXPECT_FALSE(Open(*searchWindow));
}

// The search window as the running client builds it: a name holding "&", "=" and "#" reaches the backend as one
// value, the results come a page at a time, and a row's add-friend button sends the request and shows the
// answer's warning.
TEST_F(FriendsEndToEndTest, TheSearchFindsANameWithQuerySignsPageByPageAndARowSendsAFriendRequest) {
    WriteAsset("DataContainers/Application/Friends/FriendsSearchSettings", "FriendsSearchSettings",
               R"("MinRating": 0, "MaxRating": 6000, "DeltaRating": 100, "SearchingCount": 2)");
    // Sorted by rating on the backend; the name cut at its first sign would find "Tom Sawyer" too.
    accounts->AddPlayer({.Id = "p-3", .Nickname = "Tom & Jerry = #3", .RealRating = 300});
    accounts->AddPlayer({.Id = "p-1", .Nickname = "Tom & Jerry = #1", .RealRating = 100});
    accounts->AddPlayer({.Id = "p-2", .Nickname = "tom & jerry = #2", .RealRating = 200});
    accounts->AddPlayer({.Id = "p-4", .Nickname = "Tom Sawyer", .RealRating = 150});
    accounts->AddPlayer({.Id = "p-5", .Nickname = "Tom & Jerry = #5", .RealRating = 500, .TutorialBigState = 1});
    Run();
    ASSERT_NO_FATAL_FAILURE(ToTheMenu());
    auto* friendsWindow = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendsWindowView>(true);
    auto* view = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendSearchWindowView>(true);
    auto* search = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendSearchWindowPresenter>(true);
    auto* list = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendSearchScrollView>(true);
    auto* hub = Engine::Object::FindObjectOfType<Shell::HomeScreenView>(true);
    ASSERT_TRUE(friendsWindow && view && search && list && hub);
    hub->FriendsButtonPress();
    ASSERT_TRUE(Press(*friendsWindow, "Search"));
    ASSERT_TRUE(Open(*view));

    // The rating arrows wrap around the settings' range.
    const auto rating = [view] { return view->_ratingText->text(); };
    EXPECT_EQ(rating(), "<sprite=0> 0");
    ASSERT_TRUE(Press(*view, "RatingLeft"));
    EXPECT_EQ(rating(), "<sprite=0> 6000");
    ASSERT_TRUE(Press(*view, "RatingRight"));
    EXPECT_EQ(rating(), "<sprite=0> 0");

    auto* field = view->transform().Find("SearchField")->GetComponent<Engine::InputField>();
    ASSERT_NE(field, nullptr);
    field->setText("Tom & Jerry = #");
    ASSERT_TRUE(Press(*view, "Search"));
    const auto found = [search] {
        std::string ids;
        if (search->CurrentSession()) {
            for (const auto& row : *search->CurrentSession()->Result) {
                ids += (ids.empty() ? "" : " ") +
                       (row->IsLoadingItem() ? std::string("(loading)") : row->Profile()->UserId);
            }
        }
        return ids;
    };
    const auto searches = [this] {
        std::vector<std::string> sent;
        for (const BackendRequest& request : backend.Requests()) {
            if (request.Method == "GET" && request.Path == "/profile/v2") {
                sent.push_back(request.Query);
            }
        }
        return sent;
    };
    ASSERT_TRUE(Until([&] { return !search->IsLoading() && !found().empty(); }, 30))
        << found() << " " << ::testing::PrintToString(searches()) << " " << search->IsLoading() << " "
        << search->CurrentSession().has_value();
    EXPECT_EQ(found(), "p-1 p-2") << "the first page, by rating";
    EXPECT_EQ(list->rowCount(), 2);
    const std::string counted = Localization::GetText("UI_SOCIAL_FRIENDS_SEARCH_RESULT");
    EXPECT_EQ(view->_resultCountText->text(), counted + " (2)");

    // Pulled past the end of the list: the next page, with a loading row until it comes.
    // A short screen's list, which the two rows overfill.
    Engine::RectTransform* viewport = list->scrollRect()->viewport();
    viewport->setAnchorMin({0.0F, 1.0F});
    viewport->setAnchorMax({0.0F, 1.0F});
    viewport->setSizeDelta({900.0F, 200.0F});
    Engine::PointerEventData drag;
    list->scrollRect()->setVerticalNormalizedPosition(-0.5F);
    list->scrollRect()->OnEndDrag(drag);
    EXPECT_EQ(found(), "p-1 p-2 (loading)");
    ASSERT_TRUE(Until([&] { return !search->IsLoading(); }, 30));
    EXPECT_EQ(found(), "p-1 p-2 p-3") << "the tutorial player is left out";
    EXPECT_EQ(view->_resultCountText->text(), counted + " (3)");

    // The first row's add-friend button sends the request; the answer's warning shows.
    Engine::GameObject* row = list->RowObject(0);
    ASSERT_NE(row, nullptr);
    auto* card = row->GetComponent<Shell::IItemPresenter<ShortProfileModel>>();
    ASSERT_EQ(card->GetData().UserId, "p-1");
    // The row's league view is the profile screens' emblem, the one league view the row's parts find.
    const auto leagues = row->GetComponents<MainMenu::Friend::IProfileItemLeagueView>();
    ASSERT_EQ(leagues.size(), 1U);
    auto* league = dynamic_cast<MainMenuClasses::View::ProfileWindowClasses::ProfileItemLeagueView*>(leagues[0]);
    ASSERT_TRUE(league && league->_leagueIcon);
    EXPECT_FALSE(league->_leagueIcon->_rankDisplay->gameObject().activeSelf()) << "no place below the top league";
    auto* add = row->GetComponent<MainMenu::Friend::ProfileItemFriendInviteView>();
    ASSERT_EQ(add->State(), MainMenu::Friend::FriendInviteViewState::CanInvite);
    ASSERT_TRUE(Press(*add, "AddFriend"));
    const auto warned = [] {
        Shell::WarningWindow* warnings = Shell::WarningWindow::Instance();
        Shell::WarningNotification* toast = warnings ? warnings->Notification() : nullptr;
        return toast ? toast->NotificationText() : std::string();
    };
    ASSERT_TRUE(Until([&] { return !warned().empty(); }, 30));
    EXPECT_EQ(warned(), Localization::GetText("UI_SOCIAL_FRIENDSEARCH_TXT_REQUESTSEND"));
    EXPECT_EQ(add->State(), MainMenu::Friend::FriendInviteViewState::InviteSent);
    EXPECT_TRUE((*search->CurrentSession()->Result)[0]->IsInvited()) << "kept for a recycled row";

    // A request the backend already holds, though the row was listed without it: its answer's warning, and the
    // row counts as sent.
    friendRoutes->Invite(Me, "p-2");
    Play(3);
    Engine::GameObject* second = list->RowObject(1);
    ASSERT_EQ(second->GetComponent<Shell::IItemPresenter<ShortProfileModel>>()->GetData().UserId, "p-2");
    auto* again = second->GetComponent<MainMenu::Friend::ProfileItemFriendInviteView>();
    ASSERT_TRUE(Press(*again, "AddFriend"));
    ASSERT_TRUE(
        Until([&] { return warned() == Localization::GetText("UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_ALREADYSENT"); }, 30))
        << warned();
    EXPECT_EQ(again->State(), MainMenu::Friend::FriendInviteViewState::InviteSent);
}

// The squad invite button beside the play button, in team mode, opens the window of online friends; a row's
// invite button invites the friend, who receives the backend's push.
TEST_F(FriendsEndToEndTest, TheSquadInviteButtonOpensTheOnlineFriendsAndARowInvitesTheFriend) {
    MatchmakerRoutes matchmaker(backend);
    SquadRoutes squads(backend, matchmaker);
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3, "Monet": 100, "TeamBattleUnlocked": true})",
        3);
    Run();
    const OtherPlayer two = SignIn("player-2", "device-2");
    ASSERT_EQ(Send(two, "PUT", "/statuses/v1/?id=player-2&status=ONLINE").StatusCode, 200);
    ASSERT_NO_FATAL_FAILURE(ToTheMenu());
    auto* button = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendInviteButtonPresenter>(true);
    auto* window = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendInviteWindowView>(true);
    auto* model = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendInviteWindowModel>(true);
    ASSERT_TRUE(button && window && model);
    EXPECT_FALSE(button->IsShown()) << "not in team mode";

    // The player's squad, in team mode.
    auto* service = dynamic_cast<Transport::SquadService*>(ServiceManager::GetService<SquadService>().Get());
    ASSERT_NE(service, nullptr);
    auto created = service->CreateSquad(1, nullptr);
    ASSERT_TRUE(Until([&] { return created->IsComplete() && Squad::Instance()->CurrentSquad(); }));
    ASSERT_TRUE(Until([&] { return button->IsShown(); })) << "the squad brings the team mode and the button";
    ASSERT_TRUE(Until([&] { return model->HasFriendsOnline(); }, 30));

    ASSERT_TRUE(Press(*button, "Button"));
    ASSERT_TRUE(Open(*window)) << "the button opens the squad invite window";
    auto* list = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendInviteScrollView>(true);
    ASSERT_EQ(list->rowCount(), 5) << "the online friend and the placeholders";
    Engine::GameObject* row = list->RowObject(0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetComponent<Shell::IItemPresenter<ShortProfileModel>>()->GetData().UserId, "player-2");
    Engine::Transform* invite = row->transform().Find("Content/SquadInvite");
    ASSERT_NE(invite, nullptr);
    invite->GetComponent<Engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(Until(
        [&] {
            const std::vector<std::string> pushed = matchmaker.PushTypes("player-2");
            return std::find(pushed.begin(), pushed.end(), "squadInvite") != pushed.end();
        },
        30))
        << "the friend is not invited";

    PressBack();
    EXPECT_FALSE(Open(*window)) << "the back key closes the window";
}

// A member who does not lead the squad recommends an online friend from the friends list: the add-friend message,
// naming the friend with its rating and the player, goes to the squad's chat.
TEST_F(FriendsEndToEndTest, AMembersRecommendationFromAFriendsRowPostsTheAddFriendMessageToTheSquadChat) {
    MatchmakerRoutes matchmaker(backend);
    ChatRoutes chats(backend, *sockets);
    chats.SetSenders([this](const std::string& userId) {
        const ProfileRoutes* profile = userId == Me ? profiles.get() : players->Profiles(userId);
        return profile ? ChatRoutes::FromProfile(*profile) : ChatRoutes::Sender{};
    });
    SquadRoutes squads(backend, matchmaker, &chats);
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3, "Monet": 100, "TeamBattleUnlocked": true})",
        3);
    players->Profiles("player-2")
        ->SetDocument(
            R"({"UserId": "player-2", "Nickname": "Two", "Tutorial_Big_State": 3, "TeamBattleUnlocked": true,)"
            R"( "RealRating": 300})",
            2);
    Run();
    const OtherPlayer two = SignIn("player-2", "device-2");
    const OtherPlayer three = SignIn("player-3", "device-3");
    ASSERT_EQ(Send(two, "PUT", "/statuses/v1/?id=player-2&status=ONLINE").StatusCode, 200);
    ASSERT_NO_FATAL_FAILURE(ToTheMenu());

    // player-3 makes a squad, which the player joins: the player is a member, not the leader.
    ASSERT_EQ(
        Send(three, "PUT", "/squad/v1/readiness", R"({"ready": false, "balanceVersion": 1, "pings": {}})").StatusCode,
        200);
    const std::string squadId = nlohmann::json::parse(squads.SquadOf("player-3")).value("_id", "");
    ASSERT_FALSE(squadId.empty());
    auto* service = dynamic_cast<Transport::SquadService*>(ServiceManager::GetService<SquadService>().Get());
    ASSERT_NE(service, nullptr);
    service->JoinSquad(squadId, nullptr);
    ASSERT_TRUE(Until(
        [] {
            const SquadModel* joined = Squad::Instance() ? Squad::Instance()->CurrentSquad() : nullptr;
            return joined && joined->Players.size() == 2;
        },
        30))
        << "the player is not in player-3's squad";

    auto* hub = Engine::Object::FindObjectOfType<Shell::HomeScreenView>(true);
    auto* rows = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendOnlineScrollView>(true);
    ASSERT_TRUE(hub && rows);
    hub->FriendsButtonPress();
    // The list keeps its rows bound while its sections keep their sizes: the friend's next status, pushed, turns
    // the row's buttons to those of a member.
    ASSERT_EQ(Send(two, "PUT", "/statuses/v1/?id=player-2&status=SEARCHING").StatusCode, 200);
    Engine::Button* recommend = nullptr;
    ASSERT_TRUE(Until(
        [&] {
            Engine::GameObject* row = rows->RowObject(0);
            Engine::Transform* found = row ? row->transform().Find("SquadRecommend") : nullptr;
            recommend = found ? found->GetComponent<Engine::Button>() : nullptr;
            return recommend && recommend->gameObject().activeSelf() && recommend->interactable();
        },
        30))
        << "no recommend button on the friend's row";
    recommend->onClick().Invoke();
    EXPECT_FALSE(recommend->interactable()) << "blocked at once";
    std::string posted;
    ASSERT_TRUE(Until(
        [&] {
            for (const std::string& item : chats.Items("squad", squadId)) {
                if (item.find("addFriend") != std::string::npos) {
                    posted = item;
                }
            }
            return !posted.empty();
        },
        30))
        << testing::PrintToString(chats.Items("squad", squadId));
    const nlohmann::json message =
        nlohmann::json::parse(posted, nullptr, false).value(".ServerMessage$GroupMessage", nlohmann::json::object());
    EXPECT_EQ(message.value("senderId", ""), Me);
    EXPECT_EQ(message.value("attachment", nlohmann::json::object()), (nlohmann::json{{"type", "addFriend"},
                                                                                     {"addedUsername", "Two"},
                                                                                     {"addedUserId", "player-2"},
                                                                                     {"addedUserRating", 300},
                                                                                     {"username", "One"},
                                                                                     {"userId", Me}}))
        << posted;
}

} // namespace
} // namespace VT
