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
#include "engine/core/Transform.h"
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
#include "match/results/ResultsMenuHooks.h"
#include "menu/cards/collection/CardButtons.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/DeckCopying.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/views/CompactCardViews.h"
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

constexpr const char* CollectingPlayer = "player-1";
constexpr double CollectionFrameTime = 0.02;

void WriteRecord(Engine::Testing::TempDir& root, const std::string& path, const std::string& type,
                 const std::string& members) {
    root.Write(path + ".json", R"({"$type": "VT.DataContainers.)" + type + R"(, VT.DataContainer", )" + members + "}");
}

// The client as its executable starts it, against the test backend, over eight spell cards the player owns
// and five decks of six.
struct CollectionStartupTest : ::testing::Test {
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

    CollectionStartupTest() {
        Engine::Application::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ResetUtility::Reset();
    }
    ~CollectionStartupTest() override {
        Engine::Application::NotifyQuit();
        ResetUtility::Reset();
        Engine::Paths::SetPersistentDataPath({});
    }

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        profiles = std::make_unique<ProfileRoutes>(backend, CollectingPlayer);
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
        for (int i = 1; i <= 8; ++i) {
            const std::string id = "c" + std::to_string(i);
            WriteRecord(resources, "DataContainers/Server/Cards/" + id, "WeaponCardServerData",
                        R"("Id": ")" + id + R"(", "Rarity": 0, "ManaCost": )" + std::to_string(i));
        }
        WriteRecord(resources, "DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
                    R"("CommonCount": [0, 2, 4, 10], "CommonLimit": 4, "CommonCardPrice": 20)");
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

    void Start() {
        std::string owned;
        for (int i = 1; i <= 8; ++i) {
            owned +=
                std::string(i > 1 ? ", " : "") + R"({"Id": "c)" + std::to_string(i) + R"(", "Level": 0, "Count": 1})";
        }
        std::string sets;
        for (std::size_t i = 0; i < decks.size(); ++i) {
            sets += std::string(i ? ", " : "") + R"({"GUID": "deck)" + std::to_string(i) + R"(", "Name": "Deck )" +
                    std::to_string(i + 1) + R"(", "Locked": false, "Cards": )" + nlohmann::json(decks[i]).dump() + "}";
        }
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Level": 10,)"
                              R"( "CollectionSortModeId": 0, "ActiveSetIndex": 0, "ActiveCardsIds": )" +
                                  nlohmann::json(decks[0]).dump() + R"(, "CardsIds": [)" + owned +
                                  R"(], "ActiveCardsSet": [)" + sets + "]}",
                              3);
        accounts->AddKnownToken("Device", Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
        Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 1);
        CreateClientFirstScene();
    }

    std::vector<std::vector<std::string>> decks{{"c1", "c2", "c3", "c4", "c5", "c6"},
                                                {"c2", "c3", "c4", "c5", "c6", "c7"},
                                                {"c3", "c4", "c5", "c6", "c7", "c8"},
                                                {"c1", "c3", "c5", "c7", "c2", "c4"},
                                                {"c1", "c2", "c3", "c4", "c5", "c6"}};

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
            runtime.RunFrames(1, CollectionFrameTime);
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

    // The saved decks: (cards, name) of each.
    std::vector<std::pair<std::vector<std::string>, std::string>> SavedDecks() const {
        std::vector<std::pair<std::vector<std::string>, std::string>> saved;
        for (const auto& set : nlohmann::json::parse(profiles->Member("ActiveCardsSet"))) {
            const auto& cards = set.contains("cards") ? set["cards"] : set["Cards"];
            saved.emplace_back(cards.get<std::vector<std::string>>(), set.value("name", set.value("Name", "")));
        }
        return saved;
    }
    int SavedInt(const std::string& member) const { return nlohmann::json::parse(profiles->Member(member)).get<int>(); }
};
TEST_F(CollectionStartupTest, TheHubsCollectionEditsDecksSortsAndCopiesAndTheProfileSavesExactlyThat) {
    Start();
    ASSERT_TRUE(Until([] {
        auto* stages = ApplicationStageController::Current();
        return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
    })) << "the start-up did not reach the main menu";
    MainMenu::CollectionsWindow* window = MainMenu::CollectionsWindow::Instance();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Until([window] { return window->Initialized(); }));
    EXPECT_EQ(window->Slots()->GetCardIds(), decks[0]);

    // Every control is pressed the way a finger does it.
    Engine::PointerDriver finger{runtime, CollectionFrameTime};
    // The object at a path under root, tapped.
    const auto tap = [&finger](const Engine::GameObject& root, const std::string& path) {
        Engine::Transform* target = root.transform().Find(path);
        ASSERT_NE(target, nullptr) << path;
        finger.TapOn(target->gameObject());
    };

    // The hub's collection button opens the real window.
    Engine::GameObject* button = Engine::GameObject::Find("CollectionButton");
    ASSERT_NE(button, nullptr);
    finger.TapOn(*button);
    finger.Frames(30);
    EXPECT_TRUE(window->Opened());

    // c7 goes in for c1: select, use, press the first slot.
    auto pair = window->Creator()->GetCardModelView("c7");
    ASSERT_TRUE(pair);
    finger.TapOn(pair->Model->gameObject());
    auto* buttons = window->gameObject().GetComponent<MainMenu::CardButtonsController>();
    ASSERT_TRUE(buttons->_useButton->activeInHierarchy()) << "an owned card outside the deck offers its use";
    finger.TapOn(*buttons->_useButton);
    finger.Frames(2);
    ASSERT_EQ(window->UsedCard, pair->Model);
    finger.TapOn(window->Slots()->GetSlotByIndex(0)->gameObject());
    EXPECT_EQ(window->Slots()->GetCardIds(), (std::vector<std::string>{"c7", "c2", "c3", "c4", "c5", "c6"}));
    finger.Frames(30);

    // Three deck tabs in a row, then two steps of the sort button: League, then Mana.
    for (const char* tab : {"Deck/DeckTabs/Tab1", "Deck/DeckTabs/Tab2", "Deck/DeckTabs/Tab3"}) {
        tap(window->gameObject(), tab);
    }
    tap(window->gameObject(), "SortButton");
    tap(window->gameObject(), "SortButton");
    // Another player's deck from a result bar, into the third slot.
    const std::vector<std::string> copied{"c8", "c7", "c6", "c5", "c4", "c3"};
    ASSERT_TRUE(ResultsMenuHooks::Current().CopyDeck);
    ASSERT_TRUE(ResultsMenuHooks::Current().CopyDeck(copied, "Rook", "player-9", "GameOverPlayerBar"));
    finger.Frames(30);
    auto* copyWindow = MainMenu::CopyDeckWindow::Instance();
    EXPECT_EQ(copyWindow->_cards[0]->_manaText->text(), "8") << "the copy-deck window draws the deck";
    tap(copyWindow->gameObject(), "Slot2");
    EXPECT_FALSE(copyWindow->IsOpen());

    ASSERT_TRUE(Until([this] { return SavedInt("ActiveSetIndex") == 3 && SavedInt("CollectionSortModeId") == 2; }, 30))
        << profiles->Member("ActiveSetIndex") << " " << profiles->Member("CollectionSortModeId");
    ASSERT_TRUE(Until(
        [this] {
            return SavedDecks().size() == 5 &&
                   SavedDecks()[2].first == std::vector<std::string>{"c8", "c7", "c6", "c5", "c4", "c3"};
        },
        30))
        << profiles->Member("ActiveCardsSet");
    runtime.RunFrames(50, CollectionFrameTime);
    const auto saved = SavedDecks();
    EXPECT_EQ(saved[0].first, (std::vector<std::string>{"c7", "c2", "c3", "c4", "c5", "c6"}));
    EXPECT_EQ(saved[1].first, decks[1]);
    EXPECT_EQ(saved[2].first, copied);
    EXPECT_EQ(saved[2].second, "Rook's deck");
    EXPECT_EQ(saved[3].first, decks[3]);
    EXPECT_EQ(saved[4].first, decks[4]);
    EXPECT_EQ(SavedInt("ActiveSetIndex"), 3);
    EXPECT_EQ(SavedInt("CollectionSortModeId"), 2);
    EXPECT_EQ(window->Slots()->GetCardIds(), decks[3]) << "the slots show the saved active deck";

    // A card's information button opens its window, whose opening drops the selection.
    auto* selector = window->gameObject().GetComponent<MainMenu::CardSelectorController>();
    finger.TapOn(window->Creator()->GetCardModelView("c8")->Model->gameObject());
    ASSERT_NE(selector->SelectedCardView(), nullptr);
    ASSERT_TRUE(buttons->_infoButton->activeInHierarchy());
    finger.TapOn(*buttons->_infoButton);
    EXPECT_TRUE(MainMenu::CardInfoWindow::Instance()->Opened);
    EXPECT_EQ(selector->SelectedCardView(), nullptr);
}

} // namespace
} // namespace VT
