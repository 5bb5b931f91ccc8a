// The player's own achievements in the client as its executable starts it, against the test backend: an upgrade
// to a card's maximum level reported by the menu's card window and a promotion reach a friend's activity feed,
// read by the friend through its own sign-in.
#include "engine/core/Object.h"
#include "engine/http/HttpClient.h"
#include "engine/tls/CertificateStore.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/friends/PlayerActivitySender.h"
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

constexpr const char* Me = "player-1";

struct PlayerActivityEndToEndTest : Testing::ClientStartupFixture {
    PlayerActivityEndToEndTest() : ClientStartupFixture(Me) {}

    std::unique_ptr<NewPlayerRoutes> players;
    std::unique_ptr<FriendRoutes> friendRoutes;
    std::shared_ptr<Engine::HttpClient> http;
    std::string friendSession;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        // Common cards end at level 2.
        WriteAsset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
                   R"("CommonCount": [0, 2, 4], "CommonGold": [0, 100, 200], "CommonExp": [0, 10, 20])");
        WriteAsset("DataContainers/Server/Cards/sword", "WeaponCardServerData", R"("Id": "sword", "Rarity": 0)");
        players = std::make_unique<NewPlayerRoutes>(backend, *accounts);
        players->AddReturningDevice("device-2")
            .SetDocument(R"({"UserId": "player-2", "Nickname": "Two", "Tutorial_Big_State": 3})", 1);
        friendRoutes = std::make_unique<FriendRoutes>(backend, sockets.get());
        friendRoutes->Befriend(Me, "player-2");
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3,)"
                              R"( "LeagueData": {"Number": 3, "MaxLeagueNumber": 3}, "MaxAchievedLeagueId": 3})",
                              3);
    }
    void TearDown() override {
        http.reset();
        ClientStartupFixture::TearDown();
    }

    Engine::HttpResponse Send(const std::string& method, const std::string& path, const std::string& body = {}) {
        Engine::HttpRequest request;
        request.Method = method;
        request.Url = backend.Url(path);
        request.Body = body;
        request.Headers.push_back({"Content-Type", "application/json"});
        request.Headers.push_back({"X-Profile-Id", "player-2"});
        if (!friendSession.empty()) {
            request.Cookies.push_back({.Name = std::string(TestBackend::SessionCookie), .Value = friendSession});
        }
        std::optional<Engine::HttpResponse> answer;
        http->Send(request, [&](const Engine::HttpResponse& response) { answer = response; });
        WaitOutWire([&] { return !answer; }, std::chrono::steady_clock::now() + std::chrono::seconds(30));
        return answer.value_or(Engine::HttpResponse{});
    }
    // The friend signs in with its device, as its client does.
    void FriendSignsIn() {
        const Engine::HttpResponse answer =
            Send("POST", "/profile/v3/tokens", R"([{"type": "Device", "vendorId": "device-2"}])");
        for (const Engine::HttpCookie& cookie : answer.Cookies) {
            if (cookie.Name == TestBackend::SessionCookie) {
                friendSession = cookie.Value;
            }
        }
        ASSERT_FALSE(friendSession.empty());
    }
    // The player's activities in the friend's feed, as "type data" lines.
    std::vector<std::string> FriendsFeed() {
        const Engine::HttpResponse answer = Send("GET", "/activity/v1/player-2");
        std::vector<std::string> lines;
        const nlohmann::json feed = nlohmann::json::parse(answer.Body, nullptr, false);
        if (!feed.is_array()) {
            ADD_FAILURE() << "the feed does not read: " << answer.StatusCode << " " << answer.Body;
            return lines;
        }
        for (const nlohmann::json& activity : feed) {
            if (activity.value("playerId", "") == Me) {
                lines.push_back(std::to_string(activity.value("activityType", -1)) + " " +
                                activity.value("data", nlohmann::json::object()).dump());
            }
        }
        return lines;
    }
};

TEST_F(PlayerActivityEndToEndTest, AnUpgradeToTheMaximumAndAPromotionReachAFriendsFeed) {
    Install();
    Consent();
    http = std::make_shared<Engine::HttpClient>(runtime->MainThread(),
                                                std::make_shared<Engine::CertificateStore>(backend.CaStore()));
    FriendSignsIn();
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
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
    controller->OnUpgraded.Invoke("sword", 2);

    auto promotion = std::make_shared<Requests::PlayerApplyLeagueRequest>();
    promotion->NewLeague.Id = 4;
    promotion->Execute();

    std::vector<std::string> feed;
    ASSERT_TRUE(Until([&] {
        feed = FriendsFeed();
        return feed.size() >= 2;
    })) << "the friend's feed holds " << feed.size();
    // The feed lists the newest first.
    EXPECT_EQ(feed, (std::vector<std::string>{R"(8 {"leagueId":4,"leagueStageId":0})", R"(2 {"cardId":"sword"})"}));
}

} // namespace
} // namespace VT
