#include "app/ApplicationStageController.h"
#include "app/ClientStartup.h"
#include "app/InitializationToReady.h"
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RequestManager.h"
#include "backend/client/RootCertificatesLoader.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/TimeUtils.h"
#include "data/registry/Identified.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/tls/CertificateStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/LoginRewards.h"
#include "menu/chests/RewardItems.h"
#include "menu/shell/widgets/TimeViews.h"
#include "platform/client/ClientPlatform.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/signin/SignIn.h"
#include "testbackend/AccountRoutes.h"
#include "testbackend/EnvironmentRoutes.h"
#include "testbackend/OfferRoutes.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/StartupRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::ChestOpeningTesting {
namespace {

using MainMenu::Lootbox::ChestHarvestWindow;

constexpr const char* Player = "player-1";
constexpr double FrameTime = 0.02;

void Asset(Engine::Testing::TempDir& root, const std::string& path, const std::string& type,
           const std::string& members) {
    root.Write(path + ".json", R"({"$type": "VT.DataContainers.)" + type + R"(, VT.DataContainer", )" + members + "}");
}

// The client as its executable starts it, against the test backend's profile routes; a run can be ended as
// by a kill (its world goes, nothing more is sent) and started again on the same device and backend.
struct ChestOpeningStartupTest : ::testing::Test {
    Engine::Testing::TempDir data;
    Engine::Testing::TempDir resources;
    TestBackend backend;
    std::unique_ptr<ProfileRoutes> profiles;
    std::unique_ptr<AccountRoutes> accounts;
    std::unique_ptr<EnvironmentRoutes> environment;
    std::unique_ptr<StartupRoutes> startup;
    std::unique_ptr<OfferRoutes> events;
    std::shared_ptr<Engine::ManualClock> clock;
    std::unique_ptr<Engine::Runtime> runtime;

    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ASSERT_TRUE(backend.Start());
        profiles = std::make_unique<ProfileRoutes>(backend, Player);
        accounts = std::make_unique<AccountRoutes>(backend, *profiles);
        environment = std::make_unique<EnvironmentRoutes>(backend);
        startup = std::make_unique<StartupRoutes>(backend);
        events = std::make_unique<OfferRoutes>(backend);
        resources.Write("Localization/English.json", "{\"Culture\": \"en-US\"}");
        resources.Write("DataContainers/Client/DefaultPlayerClientData.json",
                        R"({"$type": "VT.DataContainers.DefaultPlayerProfile, VT.DataContainer",)"
                        R"( "_profile": {"Nickname": "Newcomer", "Monet": 250}})");
        Asset(resources, "DataContainers/Server/Currencies/gold", "CurrencyServerData",
              R"("Id": "gold", "PriceType": 1)");
        Asset(resources, "DataContainers/Server/Cards/201", "CardServerData", R"("Id": "201", "Rarity": 0)");
        Asset(resources, "DataContainers/Server/Cards/202", "CardServerData", R"("Id": "202", "Rarity": 1)");
        // A chest kind that gives 40 gold and no cards when it is made.
        Asset(resources, "DataContainers/Server/Chests/400001", "ChestServerData",
              R"("Id": "400001", "GUID": "tome_adept", "UnlockingDuration": 3600, "SoftCurrencyAmountPerLevel": [40])");
        DefaultRootStore()->LoadFromFile(backend.CaStore());
        setenv("VT_CONTENT_HOST", backend.Host().c_str(), 1);
        setenv("VT_GEO_LOCATION_URL", backend.Url(StartupRoutes::GeoPath).c_str(), 1);
        setenv("VT_CONNECTIVITY_CHECK_URL", backend.Url("/generate_204").c_str(), 1);
        accounts->AddKnownToken("Device", Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
    }
    void TearDown() override {
        End();
        unsetenv("VT_CONTENT_HOST");
        unsetenv("VT_GEO_LOCATION_URL");
        unsetenv("VT_CONNECTIVITY_CHECK_URL");
        Engine::Paths::SetPersistentDataPath({});
    }

    // A run of the client up to the main menu.
    void Launch() {
        clock = std::make_shared<Engine::ManualClock>();
        runtime = std::make_unique<Engine::Runtime>(clock);
        Engine::Application::Reset();
        ResetUtility::Reset();
        Engine::Resources::SetRoot(resources.Path().string());
        DefaultEndpoint::SetEndpoint(backend.Host());
        InitializationToReady::IsFirstTime = true;
        Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 1);
        InstallClientStartup(nullptr, {}, Platform::AssembleClientLayers());
        CreateClientFirstScene();
        ASSERT_TRUE(Until([] {
            auto* stages = ApplicationStageController::Current();
            return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
        })) << "the start-up did not reach the main menu";
    }
    // The run ends as by a kill: its objects go, nothing is sent any more.
    void End() {
        if (!runtime) {
            return;
        }
        Engine::Application::NotifyQuit();
        runtime.reset();
        ResetUtility::Reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
        for (std::size_t slot = 0; slot < ServiceSlotCount; ++slot) {
            ServiceManager::SetServiceFactory(static_cast<ServiceSlot>(slot), nullptr);
        }
    }

    // Frames until done() holds, bounded in real time; the clock stands still while a request is on the wire.
    bool Until(const std::function<bool()>& done, double seconds = 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            while (IoPending() && !done()) {
                if (std::chrono::steady_clock::now() > deadline) {
                    return false;
                }
                runtime->RunFrames(1, 0.0);
                Testing::AwaitPosted(*runtime);
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            runtime->RunFrames(1, FrameTime);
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
    // Runs the frames of `seconds` of game time, waiting out the wire as it goes. Only timed frames count:
    // the zero-time frames that wait for the wire would otherwise eat the game time on a slow machine.
    void Play(double seconds) {
        const auto frames = static_cast<int>(seconds / FrameTime + 0.5);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int frame = 0; frame < frames; ++frame) {
            while (IoPending() && std::chrono::steady_clock::now() < deadline) {
                runtime->RunFrames(1, 0.0);
                Testing::AwaitPosted(*runtime);
            }
            runtime->RunFrames(1, FrameTime);
        }
    }

    static ChestHarvestWindow* Window() { return ChestHarvestWindow::Instance(); }
    // The opening window has come up with a chest and takes taps.
    bool OpeningShown() {
        return Until([] {
            ChestHarvestWindow* window = Window();
            return window && window->IsOpen() && window->IsShowingFinished() && !window->Blocked;
        });
    }
    // The pages of the opening on screen, in order.
    static std::vector<std::string> Pages() {
        std::vector<std::string> kinds;
        Engine::Transform* holder = Window()->_rewardHolder.Get();
        for (int i = 0; i < holder->childCount(); ++i) {
            Engine::GameObject& page = holder->GetChild(i)->gameObject();
            if (auto* currency = page.GetComponent<MainMenu::Lootbox::CurrencyRewardItem>()) {
                kinds.push_back(std::to_string(currency->AddedCount()));
            } else if (auto* card = page.GetComponent<MainMenu::Lootbox::CardsRewardItem>()) {
                kinds.push_back(card->Card() ? card->Card()->Id : "?");
            } else if (page.GetComponent<MainMenu::Lootbox::ResultRewardItem>()) {
                kinds.push_back("result");
            }
        }
        return kinds;
    }
    // The backend pings on wall-clock time while the game clock here runs far ahead of it: without a ping
    // answered now and then the socket times out, and each reconnect starts the opening over.
    void KeepSocketAlive() {
        auto pongs = [this] {
            std::size_t count = 0;
            for (const SocketFrame& frame : backend.SocketFrames()) {
                count += frame.Type == "pong" ? 1 : 0;
            }
            return count;
        };
        const std::size_t before = pongs();
        if (!backend.SendSocketPing()) {
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (pongs() == before && std::chrono::steady_clock::now() < deadline) {
            runtime->RunFrames(1, 0.0);
            Testing::AwaitPosted(*runtime);
        }
    }
    // A tap on the window's tap area, and the page's time to play.
    void Tap() {
        KeepSocketAlive();
        Engine::Transform* area = Window()->_content.Get()->transform().Find("TapArea");
        ASSERT_NE(area, nullptr);
        area->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
        Play(4.0);
    }

    // Taps until the result page is on screen; a tap on a page still playing only skips it.
    void TapToResult() {
        for (int tap = 0; tap < 20 && Window()->QueuedPages() > 0; ++tap) {
            Tap();
        }
        ASSERT_EQ(Window()->QueuedPages(), 0U) << "the result is on screen";
    }
    // The tap that takes the rewards: the window lets its chest go.
    void TakeRewards() {
        TapToResult();
        const auto chest = Window()->ChestObservation().Value();
        for (int tap = 0; tap < 3 && Window()->ChestObservation().Value() == chest; ++tap) {
            Tap();
        }
        ASSERT_NE(Window()->ChestObservation().Value(), chest);
    }
    // A finger on the button, as the player presses it: a button made non-interactive takes nothing.
    void Press(const Engine::Button& button) { Engine::PointerDriver(*runtime, FrameTime).TapOn(button.gameObject()); }

    nlohmann::json Stored(const std::string& member) const { return nlohmann::json::parse(profiles->Member(member)); }
    static std::string Guid(const nlohmann::json& record) {
        return record.value("ChestGUID", record.value("chestGUID", std::string()));
    }
    std::size_t StoredChests(const std::string& member) const {
        const nlohmann::json list = Stored(member);
        return list.is_array() ? list.size() : 0;
    }
};

TEST_F(ChestOpeningStartupTest, AnOpeningCutOffBeforeItsLastTapReplaysTheSamePagesAfterARestartAndIsHarvestedOnce) {
    // The copies each level asks, for the cards' bars.
    Asset(resources, "DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
          R"("CommonCount": [0, 2, 4, 10], "CommonLimit": 4, "RareCount": [0, 2, 4], "RareLimit": 3,)"
          R"( "EpicCount": [0, 2, 4], "EpicLimit": 3, "LegendaryCount": [0, 2], "LegendaryLimit": 2)");
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000, "Gems": 10,)"
        R"( "Chests": [{"GUID": "slot-1", "Id": "400001", "State": 2, "ChestIndex": 0, "SoftCurrencyAmount": 100,)"
        R"( "HardCurrencyAmount": 3, "Cards": [{"Id": "202", "Count": 5}, {"Id": "201", "Count": 2}]}],)"
        R"( "OpeningChest": {"ChestGUID": "slot-1", "ChestType": 0}})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpeningShown()) << "the recorded chest is offered at start-up";
    const std::vector<std::string> pages = Pages();
    EXPECT_EQ(pages, (std::vector<std::string>{"3", "100", "202", "201", "result"}));
    // Each card page pictures its card with the bar from no copies; each result card pictures its card, and a
    // new one glows.
    Engine::Transform* holder = Window()->_rewardHolder.Get();
    for (int i = 0; i < holder->childCount(); ++i) {
        Engine::GameObject& page = holder->GetChild(i)->gameObject();
        if (auto* card = page.GetComponent<MainMenu::Lootbox::CardsRewardItem>()) {
            SCOPED_TRACE(card->Card()->Id);
            ASSERT_NE(card->_cardDataView.Get(), nullptr);
            EXPECT_EQ(card->_cardDataView.Get()->ItemData(), std::static_pointer_cast<Identified>(card->Card()));
            ASSERT_NE(card->_cardFillingAnimation.Get(), nullptr);
            EXPECT_EQ(card->_cardFillingAnimation.Get()->From(), 0);
            EXPECT_GT(card->_cardFillingAnimation.Get()->To(), 0);
            EXPECT_TRUE(card->_cardFillingAnimation.Get()->IsNew());
        }
        if (auto* result = page.GetComponent<MainMenu::Lootbox::ResultRewardItem>()) {
            for (const auto& entry : result->Entries()) {
                if (auto* card = entry.Get()->GetComponent<MainMenu::Lootbox::ResultCardItem>()) {
                    SCOPED_TRACE(card->Card()->Id);
                    EXPECT_EQ(card->_itemView.Get()->ItemData(), std::static_pointer_cast<Identified>(card->Card()));
                    auto* glow = entry.Get()->GetComponentInChildren<MainMenu::Lootbox::CardEffectsView>(true);
                    ASSERT_NE(glow, nullptr);
                    EXPECT_TRUE(glow->_cardBackGlow.Get()->gameObject().activeSelf());
                }
            }
        }
    }
    TapToResult();
    ASSERT_FALSE(HasFatalFailure());
    Play(2.0);
    EXPECT_EQ(StoredChests("Chests"), 1U) << "nothing is harvested before the last tap";
    EXPECT_EQ(Stored("Monet"), 1000);
    End();

    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpeningShown()) << "the cut-off opening comes back";
    EXPECT_EQ(Pages(), pages) << "from its first page, with the same rewards";
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this] { return StoredChests("Chests") == 0 && Stored("Monet") == 1100; }, 20))
        << profiles->Document();
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_EQ(Stored("Gems"), 13);
    EXPECT_TRUE(Guid(Stored("OpeningChest")).empty()) << "the harvest clears the record";
    Play(3.0);
    EXPECT_EQ(Stored("Monet"), 1100) << "harvested once";
    EXPECT_FALSE(Window()->IsOpen()) << "and not offered again";
}

TEST_F(ChestOpeningStartupTest, ALoginRewardChestIsGrantedThroughTheGiftAndOpenedFromItsRecord) {
    resources.Write(
        "DataContainers/Server/LoginRewardServerData.json",
        R"({"$type": "VT.DataContainers.LoginReward.LoginRewardServerData, VT.DataContainer",)"
        R"( "ActionLengthDays": 7, "Rewards": [{"Id": "400001", "Amount": 1}, {"Id": "gold", "Amount": 50}]})");
    resources.Write("Localization/English.json",
                    R"({"Culture": "en-US", "UI_LOGIN_REWARD_TXT_ENDS_IN": "Ends in", "TIME_HOUR": "h",)"
                    R"( "UI_PROFILE_PROFILE_TXT_TIME_DAY": "d"})");
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)"
                          R"( "UnlockedLoginRewardDay": 0, "TutorialFinishingDate": ")" +
                              TimeUtils::UnixSecondsToInnerTime(now.count() - 3600) + R"("})",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    MainMenu::LoginRewards::LoginRewardWindowView* view = nullptr;
    ASSERT_TRUE(Until([&view] {
        view = Engine::Object::FindObjectOfType<MainMenu::LoginRewards::LoginRewardWindowView>(true);
        return view && view->IsShown();
    })) << "the first day is offered";
    // The chest's small tile and the gold's big one, each pictured by its kind, and the campaign's time left.
    auto* window = view->gameObject().GetComponent<MainMenu::LoginRewards::LoginRewardWindowPresenter>();
    ASSERT_EQ(window->Items().size(), 2U);
    for (const auto& [day, tile] : window->Items()) {
        MainMenu::LoginRewards::LoginRewardItemView& drawn = tile.Get()->View();
        ASSERT_NE(drawn._itemView.Get()->ItemData(), nullptr);
        EXPECT_EQ(drawn._itemView.Get()->ItemData()->Id, day->Day() == 1 ? "400001" : "gold");
        EXPECT_EQ(drawn.transform().parent(),
                  day->Day() == 1 ? view->_smallItemHolders[0].Get() : view->_bigItemHolder.Get());
        if (day->Day() == 2) {
            ASSERT_NE(drawn._currencyCountView.Get(), nullptr);
            EXPECT_EQ(drawn._currencyCountView.Get()->ComposedText(), "<sprite=1>50");
        } else {
            ASSERT_NE(drawn._titleAndCountView.Get(), nullptr);
            EXPECT_EQ(drawn._titleAndCountView.Get()->_count, 1);
        }
    }
    auto* remain = view->gameObject().GetComponentInChildren<RemainTimeView>(true);
    ASSERT_NE(remain, nullptr);
    EXPECT_EQ(remain->_remainText.Get()->text().rfind("Ends in 6d ", 0), 0U) << remain->_remainText.Get()->text();
    Engine::Button* claim = view->_claimButton.Get();
    Press(*claim);
    EXPECT_FALSE(claim->interactable()) << "a second press sends no second claim";
    ASSERT_TRUE(
        Until([this] { return StoredChests("BoughtChests") == 1 && Stored("AcquiredLoginRewardDay") == 0; }, 20))
        << profiles->Document();
    const nlohmann::json granted = Stored("BoughtChests")[0];
    EXPECT_EQ(Guid(Stored("OpeningChest")), granted.value("GUID", std::string())) << "recorded in the grant's commit";
    Play(2.0);
    EXPECT_FALSE(Window()->IsOpen()) << "the reward window holds the pop-up queue";
    ASSERT_TRUE(view->_closeButton.Get()->activeSelf());
    Press(*view->_closeButton.Get()->GetComponent<Engine::Button>());
    ASSERT_TRUE(OpeningShown()) << "the granted chest opens once the reward window is closed";
    const int gold = granted.value("SoftCurrencyAmount", 0);
    ASSERT_GT(gold, 0);
    EXPECT_EQ(Pages(), (std::vector<std::string>{std::to_string(gold), "result"})) << "the granted chest's rewards";
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this, gold] { return StoredChests("BoughtChests") == 0 && Stored("Monet") == 1000 + gold; }, 20))
        << profiles->Document();
    EXPECT_TRUE(Guid(Stored("OpeningChest")).empty());
    EXPECT_EQ(Stored("AcquiredLoginRewardDay"), 0);
    EXPECT_EQ(StoredChests("OpeningChestList"), 0U);
}

TEST_F(ChestOpeningStartupTest, TwoQueuedChestsOpenOneAfterTheOtherAndTheSecondSurvivesARestart) {
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)"
        R"( "BoughtChests": [{"GUID": "b1", "Id": "400001", "State": 2, "SoftCurrencyAmount": 10, "Cards": []},)"
        R"( {"GUID": "b2", "Id": "400001", "State": 2, "SoftCurrencyAmount": 20, "Cards": []}],)"
        R"( "OpeningChestList": [{"ChestGUID": "b1", "ChestType": 1}, {"ChestGUID": "b2", "ChestType": 1}]})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpeningShown()) << "the queue's first chest is moved up and offered";
    EXPECT_EQ(Pages(), (std::vector<std::string>{"10", "result"}));
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this] { return Stored("Monet") == 1010; }, 20)) << profiles->Document();
    ASSERT_TRUE(OpeningShown()) << "the harvest moves up the next one";
    EXPECT_EQ(Pages(), (std::vector<std::string>{"20", "result"}));
    TapToResult();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this] { return Guid(Stored("OpeningChest")) == "b2"; }, 20)) << profiles->Document();
    EXPECT_EQ(StoredChests("OpeningChestList"), 0U);
    End();

    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpeningShown());
    EXPECT_EQ(Pages(), (std::vector<std::string>{"20", "result"}));
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([this] { return StoredChests("BoughtChests") == 0 && Stored("Monet") == 1030; }, 20))
        << profiles->Document();
    Play(3.0);
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_TRUE(Guid(Stored("OpeningChest")).empty());
    EXPECT_EQ(Stored("Monet"), 1030);
}

} // namespace
} // namespace VT::ChestOpeningTesting
