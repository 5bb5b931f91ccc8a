// The player's social reach in the client as its executable starts it, against the test backend, the other
// players reading through their own sign-ins: an upgrade to a card's maximum level reported by the menu's card
// window and a promotion reach a friend's activity feed, and a match results bar's add-friend button sends a
// stranger a friend request.
#include "core/scene/ExtendedButton.h"
#include "data/records/GameModeType.h"
#include "engine/core/Object.h"
#include "engine/http/HttpClient.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiChild.h"
#include "match/results/GameOverWindows.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/session/MatchResultDataModel.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/friends/PlayerActivitySender.h"
#include "menu/friends/PlayerAddFriendHandler.h"
#include "profile/operations/ProgressionOperations.h"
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

using Testing::Me;

// Runs the real client start-up as one player against an in-process backend that also holds
// player-2, a friend, and player-3, a stranger. SetUp only lays down card data, accounts, the
// friendship and the player's league; Start then installs the client, signs the other two in and
// waits for the main menu, so a test has to call Start before it touches a menu object. The tests
// act on the client's own objects, by raising an event, executing a request or pressing a button.
// They then judge the outcome mostly from the backend, polling what player-2 or player-3 can read
// with their own sign-in.
struct PlayerActivityEndToEndTest : Testing::ClientStartupFixture {
    PlayerActivityEndToEndTest() : ClientStartupFixture(Me) {}

    std::unique_ptr<NewPlayerRoutes> players;
    std::unique_ptr<FriendRoutes> friendRoutes;
    // Filled in by Start. Requests sent as either player, FriendsFeed included, mean nothing
    // before that.
    OtherPlayer two;
    OtherPlayer three;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        // Common cards end at level 2.
        WriteAsset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
                   R"("CommonCount": [0, 2, 4], "CommonGold": [0, 100, 200], "CommonExp": [0, 10, 20])");
        // Rarity 0 puts the sword on the Common columns above. Their three entries stand for
        // levels 0, 1 and 2, so reaching 2 is the maximum and reaching 1 is not.
        WriteAsset("DataContainers/Server/Cards/sword", "WeaponCardServerData", R"("Id": "sword", "Rarity": 0)");
        players = std::make_unique<NewPlayerRoutes>(backend, *accounts);
        players->AddReturningDevice("device-2")
            .SetDocument(R"({"UserId": "player-2", "Nickname": "Two", "Tutorial_Big_State": 3})", 1);
        players->AddReturningDevice("device-3")
            .SetDocument(
                R"({"UserId": "player-3", "Nickname": "Three", "Tutorial_Big_State": 3, "AllowsAddThroughProfile": true})",
                1);
        friendRoutes = std::make_unique<FriendRoutes>(backend, sockets.get());
        // Only player-2 becomes a friend. Player-3 has to stay a stranger, or the results bar
        // would have no reason to offer its button.
        friendRoutes->Befriend(Me, "player-2");
        // League 3 is both the current and the highest league reached, so the league 4 applied by
        // the first test is a promotion.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3,)"
                              R"( "LeagueData": {"Number": 3, "MaxLeagueNumber": 3}, "MaxAchievedLeagueId": 3})",
                              3);
    }

    // A failed ASSERT leaves only this method, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop there as well.
    void Start() {
        Install();
        Consent();
        two = SignIn("player-2", "device-2");
        three = SignIn("player-3", "device-3");
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    }
    // The player's activities in the friend's feed, as "type data" lines.
    std::vector<std::string> FriendsFeed() {
        const Engine::HttpResponse answer = Send(two, "GET", "/activity/v1/player-2");
        std::vector<std::string> lines;
        // With exceptions turned off, a body that is no JSON gives a discarded value, which is not
        // an array either, so one check covers both cases.
        const nlohmann::json feed = nlohmann::json::parse(answer.Body, nullptr, false);
        if (!feed.is_array()) {
            // ADD_FAILURE does not return and is allowed in a method with a result. One unreadable
            // answer fails the test even if a later poll succeeds.
            ADD_FAILURE() << "the feed does not read: " << answer.StatusCode << " " << answer.Body;
            return lines;
        }
        for (const nlohmann::json& activity : feed) {
            if (activity.value("playerId", "") == Me) {
                // An activity of type 2 for the sword becomes 2 {"cardId":"sword"}. The dump
                // writes object keys in sorted order, so the text does not depend on the order the
                // backend sent them in. A missing type shows as -1.
                lines.push_back(std::to_string(activity.value("activityType", -1)) + " " +
                                activity.value("data", nlohmann::json::object()).dump());
            }
        }
        return lines;
    }
};

TEST_F(PlayerActivityEndToEndTest, AnUpgradeToTheMaximumAndAPromotionReachAFriendsFeed) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Each event below is raised just once, so the sender has to be listening first.
    ASSERT_TRUE(Until([] {
        const auto* sender = MainMenu::Friend::PlayerActivitySender::Instance();
        return sender && sender->Started();
    })) << "the activity sender did not start";

    MainMenu::CardInfoWindow* window = MainMenu::CardInfoWindow::Instance();
    ASSERT_NE(window, nullptr);
    MainMenu::CardUpgradeModelController* controller = window->_cardUpgradeModelController.Get();
    ASSERT_NE(controller, nullptr);
    // The upgrade controller reports the upgrades its requests finish.
    controller->OnUpgraded.Invoke("sword", 1);
    // Only this second call reaches the maximum. Had the call with level 1 produced an activity
    // too, the exact comparison at the end would fail.
    controller->OnUpgraded.Invoke("sword", 2);

    auto promotion = std::make_shared<Requests::PlayerApplyLeagueRequest>();
    promotion->NewLeague.Id = 4;
    promotion->Execute();

    std::vector<std::string> feed;
    ASSERT_TRUE(Until([&] {
        feed = FriendsFeed();
        // Waiting for two or more, not exactly two, lets a surplus line reach the comparison,
        // which prints the whole feed, instead of running into a timeout.
        return feed.size() >= 2;
    })) << "the friend's feed holds "
        << feed.size();
    // The feed lists the newest first.
    EXPECT_EQ(feed, (std::vector<std::string>{R"(8 {"leagueId":4,"leagueStageId":0})", R"(2 {"cardId":"sword"})"}));
}

TEST_F(PlayerActivityEndToEndTest, AResultsBarsAddFriendButtonSendsAStrangerARequest) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The results windows as the match's end builds them, filled with the match: the bar of the other player gets
    // that player's profile from the backend.
    Engine::GameObject& holder = Engine::CreateUIObject("ResultsHolder");
    const GameOverWindows::Windows windows = GameOverWindows::Build(holder);
    ASSERT_NE(windows.Results, nullptr);
    auto match = std::make_shared<MatchResultDataModel>();
    match->Mode = GameModeType::Deathmatch;
    match->MatchId = "match-1";
    for (const char* id : {Me, "player-3"}) {
        PlayerResultDataModel& line = match->PlayerResults.emplace_back();
        line.UserId = id;
        line.Nickname = id;
        line.MatchId = "match-1";
        // Making a std::string compares the text; two plain character pointers would compare
        // addresses.
        line.Me = id == std::string(Me);
        // The player takes order 0 and player-3 order 1, which is why the bar at index 1 is the
        // stranger's.
        line.Order = line.Me ? 0 : 1;
    }
    windows.Results->Init(match, windows.Rewards);
    ASSERT_GE(windows.Results->PlayerBars().size(), 2U);
    GameOverPlayerBar& bar = *windows.Results->PlayerBars()[1];
    ASSERT_TRUE(Until([&] { return bar.ShortProfile() != nullptr; })) << "the other player's profile did not come";

    ResultAddFriendButton* button = bar._playerAddFriendHandler.Get();
    ASSERT_NE(button, nullptr);
    auto* handler = button->gameObject().GetComponent<MainMenu::Friend::PlayerAddFriendHandler>();
    ASSERT_NE(handler, nullptr) << "the bar's button has no menu handler";
    ExtendedButton* tap = handler->_addFriendRequestButton.Get();
    // The window is not shown yet, so only the button's own active flag can be asked here. Whether
    // it is visible through its parents is waited for after Show.
    ASSERT_TRUE(tap && tap->gameObject().activeSelf()) << "a stranger is offered the button";
    // The window shows, as the match's end opens it.
    windows.Results->Show();
    ASSERT_TRUE(Until([&] { return tap->gameObject().activeInHierarchy(); })) << "the results window did not show";
    tap->Press();

    ASSERT_TRUE(Until([&] {
        const Engine::HttpResponse invites = Send(three, "GET", "/friends/v1/invites/player-3");
        return invites.Body.find("player-1") != std::string::npos;
    })) << "player-3 has no request from the player";
    // The backend holds the request before the client has handled the answer, so the button's new
    // look needs a wait of its own.
    EXPECT_TRUE(Until([&] {
        return tap->interactable() && handler->_addFriendImage->sprite() == handler->_addFriendSentSprite;
    })) << "the answer did not show the request as sent";
}

} // namespace
} // namespace VT
