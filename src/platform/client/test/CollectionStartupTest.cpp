/*
 * Starts the whole client against the test backend and checks the card collection from the hub
 * button to the saved profile: deck edits, sorting, deck copying, upgrade hints and a dialog above
 * the window. SetUp writes the card assets and installs the client, while the profile is built
 * later, in Start, so a test changes counts or decks first and starts the client afterwards.
 * StartToTheMenu is the common way in and hands back the collection window, or null after a
 * recorded failure. Results are read on two sides, from the live window and from the profile
 * members that were saved.
 */
#include "app/CanvasController.h"
#include "app/DialogWindowSystem.h"
#include "core/scene/ExtendedButton.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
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
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/client/ClientStartupFixture.h"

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

// Start writes the same id as a literal UserId into the profile document, so the two have to
// change together.
constexpr const char* CollectingPlayer = "player-1";
// Fifty of these frames make one second, so the 120 frames of the tip test are 2.4 seconds and the
// 30 after a tap are 0.6.
constexpr double CollectionFrameTime = 0.02;

// The client as its executable starts it, against the test backend, over eight spell cards the player owns
// and five decks of six.
struct CollectionStartupTest : Testing::ClientStartupFixture {
    CollectionStartupTest() : ClientStartupFixture(CollectingPlayer, CollectionFrameTime) {}

    // The assets are written before Install so that the client finds them when it loads. The
    // client is not started here, because the tests may still change counts and decks.
    void SetUp() override {
        ClientStartupFixture::SetUp();
        // Card ci costs i mana, so a cost identifies a card: the copy-deck check recognises c8 by
        // the text 8.
        for (int i = 1; i <= 8; ++i) {
            const std::string id = "c" + std::to_string(i);
            WriteAsset("DataContainers/Server/Cards/" + id, "WeaponCardServerData",
                       R"("Id": ")" + id + R"(", "Rarity": 0, "ManaCost": )" + std::to_string(i));
        }
        // The 2 in CommonCount is what the upgrade tests rely on: a level 0 card with two copies
        // can go to level 1, while the single copy each card has by default is too few.
        WriteAsset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
                   R"("CommonCount": [0, 2, 4, 10], "CommonLimit": 4, "CommonCardPrice": 20)");
        Install();
    }

    // Builds the profile from counts and decks as they stand at the call; a change made to them
    // later does not reach the running client.
    void Start() {
        std::string owned;
        for (int i = 1; i <= 8; ++i) {
            // Ids count from 1 and the vector from 0, so c3 takes its copies from counts[2]. The
            // comma goes before each entry except the first, which keeps the joined text valid
            // JSON.
            owned += std::string(i > 1 ? ", " : "") + R"({"Id": "c)" + std::to_string(i) +
                     R"(", "Level": 0, "Count": )" + std::to_string(counts[static_cast<std::size_t>(i - 1)]) + "}";
        }
        std::string sets;
        for (std::size_t i = 0; i < decks.size(); ++i) {
            // GUIDs count from 0 and names from 1: decks[2] becomes deck2 with the name Deck 3.
            sets += std::string(i ? ", " : "") + R"({"GUID": "deck)" + std::to_string(i) + R"(", "Name": "Deck )" +
                    std::to_string(i + 1) + R"(", "Locked": false, "Cards": )" + nlohmann::json(decks[i]).dump() + "}";
        }
        // ActiveCardsIds repeats decks[0] because ActiveSetIndex is 0; the two describe the same
        // active deck and must agree. The sort mode also starts at 0, from which the sort test
        // counts its steps.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Level": 10,)"
                              R"( "CollectionSortModeId": 0, "ActiveSetIndex": 0, "ActiveCardsIds": )" +
                                  nlohmann::json(decks[0]).dump() + R"(, "CardsIds": [)" + owned +
                                  R"(], "ActiveCardsSet": [)" + sets + "]}",
                              3);
        Consent();
        CreateClientFirstScene();
    }

    // Copies of c1 to c8.
    std::vector<int> counts = std::vector<int>(8, 1);
    // The first and the last deck start out equal, so an edit that leaked from one to the other
    // would show: after the swap the first begins with c7 and the last must still begin with c1.
    std::vector<std::vector<std::string>> decks{{"c1", "c2", "c3", "c4", "c5", "c6"},
                                                {"c2", "c3", "c4", "c5", "c6", "c7"},
                                                {"c3", "c4", "c5", "c6", "c7", "c8"},
                                                {"c1", "c3", "c5", "c7", "c2", "c4"},
                                                {"c1", "c2", "c3", "c4", "c5", "c6"}};

    // The saved decks: (cards, name) of each.
    std::vector<std::pair<std::vector<std::string>, std::string>> SavedDecks() const {
        std::vector<std::pair<std::vector<std::string>, std::string>> saved;
        for (const auto& set : nlohmann::json::parse(profiles->Member("ActiveCardsSet"))) {
            // Start writes the capitalized key, and a saved profile may carry the lower-case one.
            // A const JSON object must not be indexed by a key it lacks, hence the contains test
            // before the read.
            const auto& cards = set.contains("cards") ? set["cards"] : set["Cards"];
            // The inner lookup is the fallback of the outer one, so a deck with neither spelling
            // gets an empty name instead of an exception.
            saved.emplace_back(cards.get<std::vector<std::string>>(), set.value("name", set.value("Name", "")));
        }
        return saved;
    }
    // The member comes back as JSON text, so 3 is parsed from its digits. Text that is not a
    // number throws, which fails the test.
    int SavedInt(const std::string& member) const { return nlohmann::json::parse(profiles->Member(member)).get<int>(); }

    // Starts the client and waits for the main menu: its collection window, or none when the menu did not come.
    MainMenu::CollectionsWindow* StartToTheMenu() {
        Start();
        // The controller may not exist yet in the first frames, which counts as not there. The
        // stage can already read MainMenu while the transition still runs, so both conditions are
        // awaited.
        const bool reached = Until([] {
            auto* stages = ApplicationStageController::Current();
            return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
        });
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the callers assert the returned pointer.
        EXPECT_TRUE(reached) << "the start-up did not reach the main menu";
        return reached ? MainMenu::CollectionsWindow::Instance() : nullptr;
    }

    // The quest tip's "improve a card" asks the collection tip for the one upgradable card, id: the window opens and
    // that card bounces once the window's show has ended.
    void ExpectTheTipBouncesOnce(const std::string& id) {
        // An ASSERT in this helper leaves the helper and not the test. The tests call it as their
        // last step; one that adds steps after it has to check for a fatal failure itself.
        MainMenu::CollectionsWindow* window = StartToTheMenu();
        ASSERT_NE(window, nullptr);
        // The window can exist before its initialisation has ended, so its card views are asked
        // for after this wait.
        ASSERT_TRUE(Until([window] { return window->Initialized(); }));
        auto* context =
            Engine::Object::FindObjectOfType<CanvasController>(true)->gameObject().GetComponent<Engine::SceneContext>();
        ASSERT_TRUE(context && context->Container());
        const auto tips = context->Container()->ResolveAll<Shell::ICollectionsTipPresenter>();
        // Calling front on an empty vector is undefined, so the test stops here when the container
        // has no presenter to give.
        ASSERT_FALSE(tips.empty());

        // The listener is not removed and can outlive this function while the client runs on, so
        // it shares ownership of the counter instead of referring to a local.
        auto bounces = std::make_shared<int>(0);
        window->Creator()
            ->GetCardModelView(id)
            ->View->GetComponent<Shell::StoreItemBouncingAnimation>()
            ->_onStartAnimation.AddListener([bounces] { ++*bounces; });
        tips.front()->HighlightUpgradableCard();
        // No frame has run since the request, so a bounce started directly by the call would show
        // here as 1.
        EXPECT_EQ(*bounces, 0) << "not before the show has ended";
        // The 2.4 seconds cover both the show and the bounce. The exact count of 1 afterwards also
        // rules out a second start within that time.
        runtime->RunFrames(120, CollectionFrameTime);
        EXPECT_TRUE(window->Opened());
        EXPECT_EQ(*bounces, 1);
    }
};
// One long session, because the final comparison needs the edits side by side: the swap in deck 0,
// the copy in deck 2, and decks 1, 3 and 4 untouched between and after them.
TEST_F(CollectionStartupTest, TheHubsCollectionEditsDecksSortsAndCopiesAndTheProfileSavesExactlyThat) {
    MainMenu::CollectionsWindow* window = StartToTheMenu();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Until([window] { return window->Initialized(); }));
    EXPECT_EQ(window->Slots()->GetCardIds(), decks[0]);

    // Every control is pressed the way a finger does it.
    Engine::PointerDriver finger{*runtime, CollectionFrameTime};
    // The object at a path under root, tapped.
    const auto tap = [&finger](const Engine::GameObject& root, const std::string& path) {
        // A missing path ends this lambda and not the test, so the message carries the path that
        // later failures follow from.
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
    // Checked before the slot is pressed, so that a failure points to the use button and not to
    // the swap.
    ASSERT_EQ(window->UsedCard, pair->Model);
    finger.TapOn(window->Slots()->GetSlotByIndex(0)->gameObject());
    EXPECT_EQ(window->Slots()->GetCardIds(), (std::vector<std::string>{"c7", "c2", "c3", "c4", "c5", "c6"}));
    finger.Frames(30);
    const Engine::AudioRecorder& sounds = Engine::AudioSystem::Recorder();
    // The select sound may play more than once along the way, so a lower bound is enough; the swap
    // happened once and its sound is pinned to exactly one.
    EXPECT_GE(sounds.Played("event:/SOUND/base/collection_card_select"), 1) << "the tile chosen";
    EXPECT_EQ(sounds.Played("event:/SOUND/base/collection_card_swap"), 1) << "the card swapped in";

    // Three deck tabs in a row, then two steps of the sort button: League, then Mana.
    for (const char* tab : {"Deck/DeckTabs/Tab1", "Deck/DeckTabs/Tab2", "Deck/DeckTabs/Tab3"}) {
        tap(window->gameObject(), tab);
    }
    // The tabs count from 0, so Tab3 has left decks[3] active. The sort mode goes from 0 through 1
    // to 2, the value awaited in the profile.
    tap(window->gameObject(), "SortButton");
    tap(window->gameObject(), "SortButton");
    EXPECT_EQ(sounds.Played("event:/SOUND/base/collection_deck_tab"), 3) << "each tab pressed";
    EXPECT_EQ(sounds.Played("event:/SOUND/base/collection_sort"), 2) << "each sort";
    // Another player's deck from a result bar, into the third slot.
    const std::vector<std::string> copied{"c8", "c7", "c6", "c5", "c4", "c3"};
    ASSERT_TRUE(ResultsMenuHooks::Current().CopyDeck);
    ASSERT_TRUE(ResultsMenuHooks::Current().CopyDeck(copied, "Rook", "player-9", "GameOverPlayerBar"));
    finger.Frames(30);
    auto* copyWindow = MainMenu::CopyDeckWindow::Instance();
    EXPECT_EQ(copyWindow->_cards[0]->_manaText->text(), "8") << "the copy-deck window draws the deck";
    // Slot2 stands for decks[2], so the copy replaces the deck that was named Deck 3.
    tap(copyWindow->gameObject(), "Slot2");
    EXPECT_FALSE(copyWindow->IsOpen());

    // Saving lags behind the taps, so the profile is polled for the final pair of values. An
    // earlier save may still hold index 1 or 2, or sort mode 1.
    ASSERT_TRUE(Until([this] { return SavedInt("ActiveSetIndex") == 3 && SavedInt("CollectionSortModeId") == 2; }, 30))
        << profiles->Member("ActiveSetIndex") << " " << profiles->Member("CollectionSortModeId");
    ASSERT_TRUE(Until(
        [this] {
            // The size is tested first, because indexing a shorter vector is undefined. Each call
            // parses the saved member anew, so the poll sees the newest save.
            return SavedDecks().size() == 5 &&
                   SavedDecks()[2].first == std::vector<std::string>{"c8", "c7", "c6", "c5", "c4", "c3"};
        },
        30))
        << profiles->Member("ActiveCardsSet");
    // One more second lets a late save land before the whole profile is compared, so a write that
    // spoiled another deck would still be caught.
    runtime->RunFrames(50, CollectionFrameTime);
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

// The copies are set before the helper starts the client, since Start reads them then. The seven
// other cards keep one copy, below the two needed, which leaves a single upgradable card.
TEST_F(CollectionStartupTest, TheCollectionTipOpensTheWindowAndBouncesTheUpgradableCardOnceItHasShown) {
    // Two copies take a common card from level 0 to 1; c7 is outside the active deck, in the scrolled grid.
    counts[6] = 2;
    ExpectTheTipBouncesOnce("c7");
}

TEST_F(CollectionStartupTest, TheCollectionTipBouncesAnUpgradableCardOfTheActiveDeckAboveTheGrid) {
    // c2 sits in the second deck slot, whose view is above the scrolled area.
    counts[1] = 2;
    ExpectTheTipBouncesOnce("c2");
}

TEST_F(CollectionStartupTest, TheHubsCollectionButtonCountsTheCardsThatCanBeUpgraded) {
    // Common: 2 copies take level 0 to 1; c3 and c7 have them.
    counts[2] = 3;
    counts[6] = 2;
    MainMenu::CollectionsWindow* window = StartToTheMenu();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Until([window] { return window->Initialized(); }));
    runtime->RunFrames(5, CollectionFrameTime);
    Engine::GameObject* badge = Engine::GameObject::Find("CollectionButton/Notification");
    ASSERT_NE(badge, nullptr) << "the collection button carries a badge";
    const auto* listener = badge->GetComponent<Shell::MenuNotificationListener>();
    ASSERT_NE(listener, nullptr);
    // Cards are counted and not spare copies: c3 with three copies and c7 with two give 2.
    EXPECT_EQ(listener->Count(), 2U);
    ASSERT_NE(listener->_countText.Get(), nullptr);
    EXPECT_EQ(listener->_countText.Get()->text(), "2");
    EXPECT_TRUE(listener->_notifyImage.Get()->enabled()) << "the badge shows";
}

TEST_F(CollectionStartupTest, ADialogDrawsAndTakesTapsOverAnOpenWindow) {
    MainMenu::CollectionsWindow* window = StartToTheMenu();
    ASSERT_NE(window, nullptr);
    Engine::PointerDriver finger{*runtime, CollectionFrameTime};
    Engine::GameObject* button = Engine::GameObject::Find("CollectionButton");
    ASSERT_NE(button, nullptr);
    finger.TapOn(*button);
    finger.Frames(30);
    ASSERT_TRUE(window->Opened());

    VT::DialogWindowSystem* system = VT::DialogWindowSystem::Instance();
    ASSERT_NE(system, nullptr);
    auto pressed = std::make_shared<int>(0);
    // The builder hands back the general dialog type. The cast reaches the shell's dialog with its
    // buttons root and yields null when another kind was shown.
    auto* dialog = dynamic_cast<Shell::DialogWindow*>(
        system->Builder()
            .SetType("OverTheCollection")
            .SetButton("OK", DialogWindowButtonType::Green, [pressed](VT::DialogWindow&) { ++*pressed; })
            .Show());
    ASSERT_NE(dialog, nullptr);
    finger.Frames(30);
    const Engine::Canvas* dialogCanvas = Engine::Canvas::Of(dialog->gameObject());
    const Engine::Canvas* windowCanvas = Engine::Canvas::Of(window->gameObject());
    ASSERT_TRUE(dialogCanvas && windowCanvas);
    EXPECT_EQ(dialogCanvas->sortingOrder(), Shell::DialogLayerSortingOrder);
    EXPECT_GT(dialogCanvas->sortingOrder(), windowCanvas->sortingOrder()) << "drawn over the window";
    EXPECT_LT(dialogCanvas->sortingOrder(), Shell::WarningWindow::SortingOrder) << "under the toasts";
    auto* ok = dialog->_buttonsRoot->gameObject().GetComponentInChildren<ExtendedButton>();
    ASSERT_NE(ok, nullptr);
    // The tap takes the pointer's way through the canvases instead of calling the handler, so the
    // drawing order decides who receives it. With the window in front the counter would stay 0.
    finger.TapOn(ok->gameObject());
    finger.Frames(2);
    EXPECT_EQ(*pressed, 1) << "the finger's tap reaches the dialog's button, not the window under it";
}

} // namespace
} // namespace VT
