#include "app/ApplicationStageController.h"
#include "app/CanvasController.h"
#include "app/ClientStartup.h"
#include "app/InitializationToReady.h"
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RequestManager.h"
#include "backend/client/RootCertificatesLoader.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/tls/CertificateStore.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/league/trophyroad/SeasonResult.h"
#include "menu/league/trophyroad/TrophyRoadCells.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "platform/client/ClientPlatform.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/signin/SignIn.h"
#include "testbackend/AccountRoutes.h"
#include "testbackend/EnvironmentRoutes.h"
#include "testbackend/InboxRoutes.h"
#include "testbackend/OfferRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/StartupRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

using MainMenu::RewardItemView;
using MainMenu::TrophyItem;
using MainMenu::TrophyRoadItemPresenter;
using MainMenu::TrophyRoadRewardState;
using MainMenu::TrophyRoadWindowView;

constexpr const char* ClaimingPlayer = "player-1";
constexpr double FrameTime = 0.02;

void Asset(Engine::Testing::TempDir& root, const std::string& path, const std::string& type,
           const std::string& members) {
    root.Write(path + ".json", R"({"$type": "VT.DataContainers.)" + type + R"(, VT.DataContainer", )" + members + "}");
}

// The client as its executable starts it, against the test backend, with a small road: gold at 150 in the
// first standard league and gems at 300 in the second; the player stands at 320 with nothing claimed.
struct TrophyRoadClaimTest : ::testing::Test {
    Engine::Testing::TempDir data;
    Engine::Testing::TempDir resources;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    TestBackend backend;
    std::unique_ptr<ProfileRoutes> profiles;
    std::unique_ptr<AccountRoutes> accounts;
    std::unique_ptr<EnvironmentRoutes> environment;
    std::unique_ptr<StartupRoutes> startup;
    std::unique_ptr<OfferRoutes> events;
    std::unique_ptr<PlayerSockets> sockets;
    std::unique_ptr<InboxRoutes> inbox;

    TrophyRoadClaimTest() {
        Engine::Application::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ResetUtility::Reset();
    }
    ~TrophyRoadClaimTest() override {
        Engine::Application::NotifyQuit();
        ResetUtility::Reset();
        Engine::Paths::SetPersistentDataPath({});
    }

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        profiles = std::make_unique<ProfileRoutes>(backend, ClaimingPlayer);
        accounts = std::make_unique<AccountRoutes>(backend, *profiles);
        environment = std::make_unique<EnvironmentRoutes>(backend);
        startup = std::make_unique<StartupRoutes>(backend);
        events = std::make_unique<OfferRoutes>(backend);
        sockets = std::make_unique<PlayerSockets>(backend);
        inbox = std::make_unique<InboxRoutes>(backend, *sockets);

        resources.Write("Localization/English.json", "{\"Culture\": \"en-US\"}");
        resources.Write("DataContainers/Client/DefaultPlayerClientData.json",
                        R"({"$type": "VT.DataContainers.DefaultPlayerProfile, VT.DataContainer",)"
                        R"( "_profile": {"Nickname": "Newcomer", "Monet": 250}})");
        Asset(resources, "DataContainers/Server/Currencies/gold", "CurrencyServerData",
              R"("Id": "gold", "PriceType": 1, "ShardCount": 50)");
        // A common card holds 20 copies at level 0 (4 above the 16 its levels take); a copy sells for 20 gold.
        Asset(resources, "DataContainers/Server/Cards/200002", "CardServerData", R"("Id": "200002", "Rarity": 0)");
        Asset(resources, "DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
              R"("CommonCount": [0, 2, 4, 10], "CommonLimit": 4, "CommonCardPrice": 20)");
        const std::string leagues = "DataContainers/Server/TrophyRoad/Leagues/";
        const std::string league = "TrophyRoad.NewLeagueServerData";
        Asset(resources, leagues + "tutorial", league,
              R"("GUID": "TutorialLeague", "Number": 0, "Stages": [{"X1": 10, "X2": 99}])");
        Asset(resources, leagues + "adept", league,
              R"("GUID": "AdeptLeague", "Number": 1, "Stages": [{"X1": 100, "X2": 149}, {"X1": 150, "X2": 199}])");
        Asset(resources, leagues + "silver", league,
              R"("GUID": "SilverLeague", "Number": 2, "Stages": [{"X1": 300, "X2": 399}])");
        Asset(resources, leagues + "legend", league,
              R"("GUID": "LegendLeague", "Number": 10, "Stages": [{"X1": 3000, "X2": 3999}])");
        Asset(resources, "DataContainers/Server/TrophyRoad/TrophyRoadServerData", "TrophyRoad.TrophyRoadServerData",
              R"("BackgroundMapQueue": [0, 1, 2],
                 "TutorialLeague": {"$ref": "DataContainers/Server/TrophyRoad/Leagues/tutorial"},
                 "StandartLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/adept"},
                                     {"$ref": "DataContainers/Server/TrophyRoad/Leagues/silver"}],
                 "MasterLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/legend"}],
                 "LeagueRewards": [
                     {"LeagueGUID": "AdeptLeague", "Rewards": [{"X": 150, "Id": "gold", "Type": 0, "Amount": 100}]},
                     {"LeagueGUID": "SilverLeague", "Rewards": [{"X": 300, "Id": "gems", "Type": 1, "Amount": 7}]}])");
        Engine::Resources::SetRoot(resources.Path().string());
        DefaultRootStore()->LoadFromFile(backend.CaStore());
        setenv("VT_CONTENT_HOST", backend.Host().c_str(), 1);
        setenv("VT_GEO_LOCATION_URL", backend.Url(StartupRoutes::GeoPath).c_str(), 1);
        setenv("VT_CONNECTIVITY_CHECK_URL", backend.Url("/generate_204").c_str(), 1);
        DefaultEndpoint::SetEndpoint(backend.Host());
        InitializationToReady::IsFirstTime = true;
        InstallClientStartup(nullptr, {}, Platform::AssembleClientLayers());
    }
    void TearDown() override {
        for (std::size_t slot = 0; slot < ServiceSlotCount; ++slot) {
            ServiceManager::SetServiceFactory(static_cast<ServiceSlot>(slot), nullptr);
        }
        unsetenv("VT_CONTENT_HOST");
        unsetenv("VT_GEO_LOCATION_URL");
        unsetenv("VT_CONNECTIVITY_CHECK_URL");
        Engine::Resources::SetRoot({});
        Engine::Resources::UnloadAll();
    }

    // `members` adds members to the stored profile.
    void Start(int rating = 320, const std::string& members = "") {
        const std::string ratings = std::to_string(rating);
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)" +
                                  members + R"( "RealRating": )" + ratings + R"(, "TrophyRoadRating": )" + ratings +
                                  R"(, "CurrentSeasonId": "s1",)"
                                  R"( "SeasonsHistory": [{"Id": "s1", "LastAcquiredRewardRating": 0}]})",
                              3);
        accounts->AddKnownToken("Device", Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
        Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 1);
        CreateClientFirstScene();
    }

    // Frames until done() holds, bounded in real time; the clock stands still while a request is on the wire.
    bool Until(const std::function<bool()>& done, double seconds = 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            while (IoPending()) {
                if (std::chrono::steady_clock::now() > deadline) {
                    return false;
                }
                runtime.RunFrames(1, 0.0);
                Testing::AwaitPosted(runtime);
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            runtime.RunFrames(1, FrameTime);
        }
        return true;
    }
    static bool IoPending() {
        RequestManager* requests = ServiceManager::GetRequestManager();
        if (requests && requests->Settings().Client && requests->Settings().Client->InFlight() > 0) {
            return true;
        }
        WebSocketHandler* handler = WebSocketHandler::Instance();
        return handler && handler->Client() && handler->Client()->State().Value() == WebSocketClientState::Connecting;
    }

    static bool WindowShown() {
        auto* view = Engine::Object::FindObjectOfType<TrophyRoadWindowView>(true);
        return view && view->IsShown();
    }
    // The shown cell of the reward at the rating, or null.
    static TrophyRoadItemPresenter* CellAt(std::int32_t rating) {
        for (auto* cell : Engine::Object::FindObjectsOfType<TrophyRoadItemPresenter>(true)) {
            TrophyItem item = cell->GetData();
            if (item && item->GetRewardData() && item->GetRewardData()->GetX() == rating &&
                cell->gameObject().activeInHierarchy()) {
                return cell;
            }
        }
        return nullptr;
    }
    static TrophyRoadRewardState StateAt(std::int32_t rating) {
        TrophyRoadItemPresenter* cell = CellAt(rating);
        return cell ? cell->GetData()->GetRewardState() : TrophyRoadRewardState::Locked;
    }
    // The saved document's claimed reward rating of the season "s1" (its records are stored camel-cased).
    std::int32_t SavedClaimedRating() const {
        const nlohmann::json seasons = nlohmann::json::parse(profiles->Member("SeasonsHistory"));
        for (const auto& season : seasons) {
            if (season.value("id", std::string()) == "s1") {
                return season.value("lastAcquiredRewardRating", -1);
            }
        }
        return -1;
    }
};

TEST_F(TrophyRoadClaimTest, PastARewardTheRoadOpensByItselfAndATapClaimsAndSavesIt) {
    Start();
    ASSERT_TRUE(Until([] {
        auto* stages = ApplicationStageController::Current();
        return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
    })) << "the start-up did not reach the main menu";
    ASSERT_TRUE(Until(WindowShown, 30)) << "the road did not open by itself";
    ASSERT_TRUE(CanvasController::Instance()->IsMainMenuLoaded());
    ASSERT_EQ(StateAt(150), TrophyRoadRewardState::ReadyToAcquire);
    EXPECT_EQ(StateAt(300), TrophyRoadRewardState::Unlocked) << "only the first unclaimed reward is claimable";

    // The road scrolls to the reward before the finger comes down on it.
    runtime.RunFrames(150, FrameTime);
    auto* reward = CellAt(150)->gameObject().GetComponentInChildren<RewardItemView>(true);
    ASSERT_NE(reward, nullptr);
    Engine::Selectable* claim = reward->_claimButton.Get();
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->interactable());
    Engine::PointerDriver(runtime, FrameTime).TapOn(claim->gameObject());
    EXPECT_FALSE(claim->interactable()) << "the cell is blocked while its claim runs";
    // The gold flies into the temporary counter, shown at the old balance.
    MainMenu::FakeCoinsPanelView* counter = MainMenu::FakeCoinsPanelView::Instance();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->IsShowing());
    EXPECT_EQ(counter->Text()->text(), "1000");
    std::vector<int> landings;
    MainMenu::BuyCurrencyAnimation::Instance()->CoinFlyEnded +=
        [&landings](int count, int) { landings.push_back(count); };
    runtime.RunFrames(100, FrameTime);
    EXPECT_EQ(landings, (std::vector<int>{1020, 1040, 1060, 1080, 1100}));
    EXPECT_EQ(counter->Text()->text(), "1100");

    ASSERT_TRUE(Until([this] { return SavedClaimedRating() == 150; }, 20)) << profiles->Member("SeasonsHistory");
    EXPECT_EQ(nlohmann::json::parse(profiles->Member("Monet")).get<int>(), 1100) << "the gold is granted";
    ASSERT_TRUE(Until([] { return StateAt(150) == TrophyRoadRewardState::Acquired; }));
    EXPECT_EQ(StateAt(300), TrophyRoadRewardState::ReadyToAcquire);
}

// Three copies above what the card holds: they go, and their 60 gold flies as 40 coins into the counter.
struct ExcessCardsTest : TrophyRoadClaimTest {
    std::vector<int> landings;
    bool following = false;

    // The menu is up, with the coins' landings followed from the moment the flight exists.
    void StartWithSurplus() {
        Start(320, R"( "CardsIds": [{"Id": "200002", "Level": 0, "Count": 23}],)");
        ASSERT_TRUE(Until([this] {
            if (auto* flight = MainMenu::BuyCurrencyAnimation::Instance(); flight && !following) {
                flight->CoinFlyEnded += [this](int count, int) { landings.push_back(count); };
                following = true;
            }
            auto* stages = ApplicationStageController::Current();
            return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
        })) << "the start-up did not reach the main menu";
    }
    std::int32_t SavedCopies() const {
        const nlohmann::json cards = nlohmann::json::parse(profiles->Member("CardsIds"));
        for (const auto& card : cards) {
            if (card.value("id", card.value("Id", std::string())) == "200002") {
                return card.value("count", card.value("Count", -1));
            }
        }
        return -1;
    }
    std::int32_t SavedGold() const { return nlohmann::json::parse(profiles->Member("Monet")).get<int>(); }
    void ExpectPaidOnce() {
        ASSERT_TRUE(Until([this] { return SavedCopies() == 20; }, 20)) << profiles->Member("CardsIds");
        ASSERT_TRUE(Until([this] { return landings.size() >= 40U; }, 20)) << landings.size();
        runtime.RunFrames(150, FrameTime);
        EXPECT_EQ(SavedGold(), 1060);
        EXPECT_EQ(Profile::Instance()->CurrentProfile()->Monet().Value(), 1060);
        EXPECT_EQ(landings.size(), 40U) << "at most 40 coins fly";
        EXPECT_EQ(landings.front(), 1001);
        EXPECT_EQ(landings.back(), 1060);
        EXPECT_EQ(MainMenu::FakeCoinsPanelView::Instance()->Text()->text(), "1060")
            << "the counter ends on the balance";
    }
};

TEST_F(ExcessCardsTest, SurplusCopiesAreSoldOnceAndTheirGoldFliesIntoTheCounter) {
    StartWithSurplus();
    ExpectPaidOnce();
}

TEST_F(ExcessCardsTest, ASaveThatMeetsAnotherDevicesIsResentWithoutPayingTwice) {
    profiles->AnswerChoice(1);
    StartWithSurplus();
    ExpectPaidOnce();
    const std::vector<ProfileRoutes::Save> saves = profiles->Saves();
    EXPECT_TRUE(std::any_of(saves.begin(), saves.end(), [](const auto& save) { return !save.Accepted; }))
        << "a save was refused";
}

TEST_F(TrophyRoadClaimTest, ARescaleMessageBringsTheSeasonResultsThroughThePopUpQueue) {
    Start(3500);
    ASSERT_TRUE(Until([] {
        auto* stages = ApplicationStageController::Current();
        return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
    })) << "the start-up did not reach the main menu";
    std::optional<std::string> session;
    ASSERT_TRUE(Until(
        [&] {
            for (const SocketConnection& connection : backend.SocketConnections()) {
                if (connection.Open && connection.Token == accounts->Session()) {
                    session = connection.Token;
                }
            }
            return session.has_value();
        },
        30))
        << "no push socket";
    sockets->Bind(Player, *session);
    auto* view = Engine::Object::FindObjectOfType<MainMenu::SeasonResultWindowView>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsShown());

    // The season closed with the player in the master league: the backend leaves the rescale notice.
    inbox->Deliver(Player, "game",
                   R"({"type":"rescale","eventId":"4","realRating":"3500","rescaledRating":"3000","rank":"7"})");
    ASSERT_TRUE(Until([view] { return view->IsShown(); }, 30)) << "the season results did not come";
    EXPECT_EQ(view->Data().PreviousRating, 3500);
    EXPECT_EQ(view->Data().RatingDelta, 500);
    EXPECT_EQ(view->Data().PreviousTopRank, 7);
    EXPECT_TRUE(view->Opened()) << "opened by the pop-up queue";
    EXPECT_TRUE(Until([this] { return inbox->Messages().empty(); }, 20)) << "the notice is deleted once applied";
}

} // namespace
} // namespace VT
