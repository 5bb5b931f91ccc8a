/*
 * Runs the whole client against a test backend and checks the card window: how it opens, which
 * cards it lists, how an upgrade is paid for and saved, and how it shares the screen with other
 * windows. SetUp writes the card, balance and optional league assets, Start then stores a profile
 * and builds the first scene, and ReachCollection waits for the main menu and opens the
 * collection. Most tests go through these steps in that order before they open a card from a tile,
 * from the league information or directly. Results are read twice over: from the live windows, and
 * from the stored profile document, which shows what was really spent.
 */
#include "app/CanvasController.h"
#include "app/DialogWindowSystem.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CardButtons.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/info/CardInfoTabs.h"
#include "menu/cards/info/CardInfoUnit.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/info/CardUpgradeWindow.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/league/trophyroad/LeagueInfo.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WarningWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/SoftReset.h"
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

// Start writes the same id as a literal into the profile document, so a change here has to be made
// there too.
constexpr const char* InfoPlayer = "player-1";
// Fifty frames of this length make one second of frame time, the wait the tests use to let a
// repeated or unwanted save show itself.
constexpr double InfoFrameTime = 0.02;

// The client as its executable starts it, against the test backend: eight cards the player owns, c1 with the copies
// and the gold its first upgrade asks for, c8 outside the deck.
struct CardInfoStartupTest : Testing::ClientStartupFixture {
    CardInfoStartupTest() : ClientStartupFixture(InfoPlayer, InfoFrameTime) {}

    // Base fixture first, then the assets, then Install. Values that shape the assets, such as
    // withRoad, are read here, so a test body is too late to change them.
    void SetUp() override {
        ClientStartupFixture::SetUp();
        // c9 unlocks in a league far ahead, c10 in the first league: neither is owned.
        for (int i = 1; i <= 10; ++i) {
            // The mana cost equals the card's number, so c1 to c10 have distinct, rising costs.
            // The body is the inside of a JSON object without its braces; for c9 it ends in
            // "ManaCost": 9, "UnlockedInLeague": 99, and for c1 to c8 no league member is written.
            const std::string id = "c" + std::to_string(i);
            WriteAsset("DataContainers/Server/Cards/" + id, "WeaponCardServerData",
                       R"("Id": ")" + id + R"(", "Rarity": 0, "ManaCost": )" + std::to_string(i) +
                           (i == 9    ? R"(, "UnlockedInLeague": 99)"
                            : i == 10 ? R"(, "UnlockedInLeague": 0)"
                                      : ""));
        }
        // Entry n of each list belongs to the upgrade that reaches level n. From level 0 to 1 a
        // card takes 2 copies and 100 gold and gives 10 experience, and the amounts expected in
        // the tests follow from that.
        WriteAsset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
                   R"("CommonCount": [0, 2, 4, 10], "CommonGold": [0, 100, 200, 400], "CommonExp": [0, 10, 20, 40],)"
                   R"( "CommonLimit": 4, "CommonCardPrice": 20)");
        // A player at level 1 is measured against entry 2, which is why the panel reads 50/200 for
        // the profile that Start writes.
        WriteAsset("DataContainers/Server/PlayerServerBalance", "PlayerServerData",
                   R"("LevelupExperience": [0, 100, 200, 300])");
        if (withRoad) {
            // The league information lists the cards of a league only while a road exists.
            WriteAsset("DataContainers/Server/TrophyRoad/Leagues/first", "TrophyRoad.NewLeagueServerData",
                       R"("GUID": "FirstLeague", "Number": 0, "Stages": [{"X1": 0, "X2": 99}])");
            WriteAsset("DataContainers/Server/TrophyRoad/TrophyRoadServerData", "TrophyRoad.TrophyRoadServerData",
                       R"("StandartLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/first"}])");
        }
        Install();
    }

    // Stores the profile and starts the client on it. The gold is a parameter because the tests
    // turn on it; gems and decks are read from the fixture's fields, so a test has to set those
    // before this call.
    void Start(int gold) {
        std::string owned;
        for (int i = 1; i <= 8; ++i) {
            // The first entry comes out as {"Id": "c1", "Level": 0, "Count": 3}. The others hold
            // one copy and are preceded by a comma, so one upgrade is within reach of c1 alone.
            owned += std::string(i > 1 ? ", " : "") + R"({"Id": "c)" + std::to_string(i) +
                     R"(", "Level": 0, "Count": )" + (i == 1 ? "3" : "1") + "}";
        }
        std::string sets;
        for (std::size_t i = 0; i < decks.size(); ++i) {
            // GUIDs count from zero and names from one: the first set is deck0, named "Deck 1".
            sets += std::string(i ? ", " : "") + R"({"GUID": "deck)" + std::to_string(i) + R"(", "Name": "Deck )" +
                    std::to_string(i + 1) + R"(", "Locked": false, "Cards": )" + nlohmann::json(decks[i]).dump() + "}";
        }
        // ActiveSetIndex 0 and ActiveCardsIds describe the same deck, decks[0]. If one changes,
        // the other has to follow, or the profile contradicts itself.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Level": 1,)"
                              R"( "Experience": 50, "Gems": )" +
                                  std::to_string(gems) + R"(, "Monet": )" + std::to_string(gold) +
                                  ","
                                  R"( "CollectionSortModeId": 0, "ActiveSetIndex": 0, "ActiveCardsIds": )" +
                                  nlohmann::json(decks[0]).dump() + R"(, "CardsIds": [)" + owned +
                                  R"(], "ActiveCardsSet": [)" + sets + "]}",
                              3);
        // The document and the consent are in place before the first scene is created, since that
        // scene begins the start-up that ReachCollection waits for.
        Consent();
        CreateClientFirstScene();
    }

    // Each deck holds six of the eight owned cards. The first is the active one: its order is the
    // start of the strip the tests expect, and c7 and c8 have to stay out of it to appear behind
    // it.
    std::vector<std::vector<std::string>> decks{{"c1", "c2", "c3", "c4", "c5", "c6"},
                                                {"c2", "c3", "c4", "c5", "c6", "c7"},
                                                {"c3", "c4", "c5", "c6", "c7", "c8"},
                                                {"c1", "c3", "c5", "c7", "c2", "c4"},
                                                {"c1", "c2", "c3", "c4", "c5", "c6"}};

    // Reads the stored document and not the client's Profile, so a value seen here has been saved.
    // The member is kept as JSON text, and get<int> throws if it is not a number.
    int SavedInt(const std::string& member) const { return nlohmann::json::parse(profiles->Member(member)).get<int>(); }

    // Returns void because the fatal assertions leave the function with a plain return. It sets
    // collection, which OpenFromTile and several tests then use.
    void ReachCollection() {
        // The controller may not exist in the first frames, hence the null check. The stage alone
        // is not enough either, because it can read MainMenu while the transition into it is still
        // running.
        ASSERT_TRUE(Until([] {
            auto* stages = ApplicationStageController::Current();
            return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
        })) << "the start-up did not reach the main menu";
        collection = MainMenu::CollectionsWindow::Instance();
        ASSERT_NE(collection, nullptr);
        // The window object exists before its contents are ready, so the button is pressed only
        // once it reports itself initialized.
        ASSERT_TRUE(Until([this] { return collection->Initialized(); }));
        Engine::GameObject* button = Engine::GameObject::Find("CollectionButton");
        ASSERT_NE(button, nullptr);
        button->GetComponent<Engine::Button>()->Press();
        runtime->RunFrames(5, InfoFrameTime);
    }

    // Selects the card's tile and presses the information button beside it; the window's active cell.
    MainMenu::CardInfoScrollViewCell* OpenFromTile(const std::string& id) {
        // An id without a tile in the collection gives null, which the callers assert on.
        auto pair = collection->Creator()->GetCardModelView(id);
        if (!pair) {
            return nullptr;
        }
        // ShowCardInfo takes no id and works on the selected card, so the tap comes first and gets
        // a frame to take effect.
        pair->Model->Tap();
        runtime->RunFrames(1, InfoFrameTime);
        collection->gameObject().GetComponent<MainMenu::CardButtonsController>()->ShowCardInfo();
        runtime->RunFrames(5, InfoFrameTime);
        MainMenu::CardInfoWindow* window = MainMenu::CardInfoWindow::Instance();
        return window ? window->ActiveCell() : nullptr;
    }

    // The shown cell that holds the strip's entry at that index.
    static MainMenu::CardInfoScrollViewCell* CellAt(MainMenu::CardInfoWindow& window, int index) {
        // Inactive cells are passed over even if their DataIndex matches, so the result is a cell
        // in use, or null when that entry has none.
        for (auto* each : window._cardInfoScrollView->cells()) {
            auto* cell = dynamic_cast<MainMenu::CardInfoScrollViewCell*>(each);
            if (cell && cell->gameObject().activeSelf() && cell->DataIndex == index) {
                return cell;
            }
        }
        return nullptr;
    }

    // Looks the card up in the stored CardsIds list and accepts the key as "Id" or "id"; the tests
    // read level and count in the same two spellings. An unknown id gives a null JSON value, on
    // which value() throws, so ask only for cards the profile holds.
    nlohmann::json SavedCard(const std::string& id) const {
        for (const auto& card : nlohmann::json::parse(profiles->Member("CardsIds"))) {
            if (card.value("Id", card.value("id", "")) == id) {
                return card;
            }
        }
        return {};
    }

    // Null until ReachCollection has run.
    MainMenu::CollectionsWindow* collection = nullptr;
    // Read by Start. Each test gets a fresh fixture, so a value set in one test does not reach the
    // next.
    int gems = 0;
    bool withRoad = false;
};

// Adds a trophy road with one league, so that the league information has cards to tap and the card
// window can be opened on top of another window.
struct CardInfoOverLeagueInfoTest : CardInfoStartupTest {
    // Set in the constructor because the test framework calls SetUp, which reads the flag, right
    // after construction.
    CardInfoOverLeagueInfoTest() { withRoad = true; }

    // Opens the first league's information and, with a finger on one of its cards, the card window over it.
    MainMenu::CardInfoWindow* OpenFromLeagueInfo() {
        // Gives null as soon as one step fails, so the caller needs a single assertion. leagueInfo
        // keeps the view it found, for the test to check or close later.
        auto* presenter = MainMenu::LeagueInfoWindowPresenter::Instance();
        if (!presenter) {
            return nullptr;
        }
        presenter->ShowWindow(0, false);
        runtime->RunFrames(5, InfoFrameTime);
        leagueInfo = Engine::Object::FindObjectOfType<MainMenu::LeagueInfoWindowView>(true);
        auto* spells = Engine::Object::FindObjectOfType<MainMenu::LeagueInfoSpellItemPresenter>();
        if (!leagueInfo || !leagueInfo->IsShown() || !spells) {
            return nullptr;
        }
        // The finger goes through the client's own hit testing, so this works only if nothing lies
        // over the league's card.
        Engine::PointerDriver finger{*runtime, InfoFrameTime};
        finger.TapOn(spells->gameObject());
        runtime->RunFrames(5, InfoFrameTime);
        MainMenu::CardInfoWindow* window = MainMenu::CardInfoWindow::Instance();
        // The window's instance is there before it is first opened, so Opened and not the pointer
        // tells whether the tap worked.
        return window && window->Opened ? window : nullptr;
    }

    MainMenu::LeagueInfoWindowView* leagueInfo = nullptr;
};

// Follows one upgrade from tile to saved profile. c1 goes from 3 copies to 1, gold from 100 to 0
// and experience from 50 to 60; a doubled request or a doubled charge would break one of these.
TEST_F(CardInfoStartupTest, ATilesInformationButtonOpensTheCardAndItsUpgradeIsSavedOnce) {
    Start(100);
    ReachCollection();
    MainMenu::CardInfoScrollViewCell* cell = OpenFromTile("c1");
    MainMenu::CardInfoWindow* window = MainMenu::CardInfoWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Opened);
    ASSERT_NE(cell, nullptr) << "the opened card's cell announces itself active";
    ASSERT_TRUE(cell->Card());
    EXPECT_EQ(cell->Card()->Id, "c1");
    // The deck first, then the owned cards outside it, then the locked card of a league reached; never one of a
    // league ahead.
    std::vector<std::string> strip;
    for (const auto& card : window->Cards()) {
        strip.push_back(card->Id);
    }
    EXPECT_EQ(strip, (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c10"}));
    // Opening again while open replaces the strip.
    window->OpenWindow(Profile::Current(), cell->Card(), true, true);
    runtime->RunFrames(2, InfoFrameTime);
    // Still nine cards: adding to the old strip would give eighteen.
    EXPECT_EQ(window->Cards().size(), 9U);
    ASSERT_EQ(window->ActiveCell(), cell);

    // Exactly the copies and the gold asked: the press goes through, and the ceremony is queued with level 0.
    Engine::GameObject* upgrade = cell->_cardUpgradeButton.Get();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_TRUE(upgrade->activeInHierarchy());
    upgrade->GetComponent<Engine::Button>()->Press();
    MainMenu::CardUpgradeWindow* ceremony = MainMenu::CardUpgradeWindow::Instance();
    ASSERT_NE(ceremony, nullptr);
    ASSERT_TRUE(Until([ceremony] { return ceremony->Opened(); }, 30)) << "the queue shows the ceremony";
    ASSERT_TRUE(ceremony->Card());
    EXPECT_EQ(ceremony->Card()->Id, "c1");
    EXPECT_EQ(ceremony->Level(), 0);
    EXPECT_EQ(ceremony->Experience(), 10);
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played("event:/SOUND/base/card_upgrade_press"), 1);
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played("event:/SOUND/base/card_upgrade_start"), 1);
    // A second press while the ceremony runs sends nothing more.
    upgrade->GetComponent<Engine::Button>()->Press();
    ASSERT_NE(Shell::RegisteringPanelController::Instance(), nullptr);
    EXPECT_EQ(Shell::RegisteringPanelController::Instance()->CurrentWindow(),
              static_cast<Shell::IRegisteringWindow*>(ceremony))
        << "the back key reaches the ceremony first";
    // The player panel shows the gained experience once the ceremony closes.
    Engine::Text* panelExperience = window->_cardInfoProfileView->_experienceText.Get();
    ASSERT_NE(panelExperience, nullptr);
    // The ceremony is still open, so the panel has to hold the old value although the press has
    // already gone through.
    EXPECT_EQ(panelExperience->text(), "50/200");
    ceremony->HideWindow();
    ASSERT_TRUE(Until([ceremony] { return !ceremony->Opened(); }, 10));
    EXPECT_EQ(panelExperience->text(), "60/200");

    // Waits for the stored level to become 1. The nested lookup tries both spellings of the key
    // and falls back to -1, which cannot be taken for a real level.
    ASSERT_TRUE(Until([this] { return SavedCard("c1").value("Level", SavedCard("c1").value("level", -1)) == 1; }, 30))
        << profiles->Member("CardsIds");
    // A second save would arrive after the first, so the amounts are compared only after another
    // second of frames.
    runtime->RunFrames(50, InfoFrameTime);
    const nlohmann::json saved = SavedCard("c1");
    EXPECT_EQ(saved.value("Level", saved.value("level", -1)), 1);
    EXPECT_EQ(saved.value("Count", saved.value("count", -1)), 1) << "two copies spent, once";
    EXPECT_EQ(SavedInt("Monet"), 0) << "the price spent once";
    EXPECT_EQ(SavedInt("Experience"), 60);
}

// The 100 gold would cover the price, which leaves the copies as the one thing missing and keeps
// the gold dialog out of this case.
TEST_F(CardInfoStartupTest, APressWithTooFewCopiesShowsItsToastAtTheCellAndSpendsNothing) {
    Start(100);
    ReachCollection();
    // One copy of c2, where level 1 takes two.
    MainMenu::CardInfoScrollViewCell* cell = OpenFromTile("c2");
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->_cardUpgradeButton.Get(), nullptr);
    cell->_cardUpgradeButton->GetComponent<Engine::Button>()->Press();
    runtime->RunFrames(2, InfoFrameTime);
    Shell::WarningWindow* warnings = Shell::WarningWindow::Instance();
    ASSERT_NE(warnings, nullptr);
    Shell::WarningNotification* toast = warnings->Notification();
    ASSERT_NE(toast, nullptr) << "the shortage is told";
    EXPECT_EQ(toast->NotificationText(), Localization::GetText("UI_CARDS_INFO_TXT_NEED_DUPLICATE"));
    // Passes both when the ceremony window does not exist and when it exists but is closed.
    EXPECT_FALSE(MainMenu::CardUpgradeWindow::Instance() && MainMenu::CardUpgradeWindow::Instance()->Opened());
    runtime->RunFrames(50, InfoFrameTime);
    const nlohmann::json saved = SavedCard("c2");
    EXPECT_EQ(saved.value("Level", saved.value("level", -1)), 0);
    EXPECT_EQ(SavedInt("Monet"), 100) << "nothing spent";
}

// The tab captions follow every change of language; one laid out wider than its tab is held inside it and shrinks.
TEST_F(CardInfoStartupTest, TheTabCaptionsFollowTheLanguageAndALongOneShrinksInsideItsTab) {
    // The language name is also the name of the localization file written for it and the argument
    // given to SetLanguage.
    struct Case {
        const char* language;
        const char* culture;
        const char* stats;
        const char* description;
    };
    const Case languages[] = {{"Russian", "ru-RU", "Характеристики", "Описание"},
                              {"Thai", "th-TH", "ค่าสถานะ", "คำอธิบาย"},
                              {"English", "en-US", "Stats", "Description"}};
    for (const Case& language : languages) {
        // Only the culture and the two captions under test are written for each language. The
        // files have to exist before the reset below, which makes the client read the list of
        // languages again.
        resources.Write(std::string("Localization/") + language.language + ".json",
                        nlohmann::json{{"Culture", language.culture},
                                       {"UI_CARDS_INFO_TAB_STATS", language.stats},
                                       {"UI_CARDS_INFO_TAB_DESCRIPTION", language.description}}
                            .dump());
    }
    // The languages on offer are read again from the files just written, before anything listens to a change.
    VT::Testing::SimulateSoftReset(&Engine::TypeOf<Localization>());
    Start(100);
    ReachCollection();
    ASSERT_NE(OpenFromTile("c1"), nullptr);
    Engine::Transform* tabs = MainMenu::CardInfoWindow::Instance()->transform().Find("TabButtons");
    ASSERT_NE(tabs, nullptr);
    // The tab constants are the first part of the button's object name, followed by "TabButton";
    // the text sits in its child "Caption".
    auto caption = [tabs](const char* tab) {
        return tabs->Find(std::string(tab) + "TabButton/Caption")->gameObject().GetComponent<Engine::Text>();
    };
    Engine::Text* stats = caption(MainMenu::CardInfoTabStats);
    Engine::Text* description = caption(MainMenu::CardInfoTabDescription);
    ASSERT_NE(stats, nullptr);
    ASSERT_NE(description, nullptr);
    // English comes last in the list, so the width checks after the loop run with the short
    // English captions in place.
    for (const Case& test : languages) {
        Localization::SetLanguage(test.language);
        runtime->RunFrames(2, InfoFrameTime);
        EXPECT_EQ(stats->text(), test.stats) << test.language;
        EXPECT_EQ(description->text(), test.description) << test.language;
    }
    // A caption wider than its tab at full size: held at the tab's width, drawn smaller.
    stats->setText("Characteristics of the card at its level");
    // Guards the checks that follow: if the text fitted the tab at full size, they would say
    // nothing about shrinking.
    ASSERT_GT(stats->preferredWidth(), MainMenu::TabCaptionWidth);
    // The new text is measured and limited during the frames, not inside setText.
    runtime->RunFrames(2, InfoFrameTime);
    EXPECT_FLOAT_EQ(stats->rectTransform()->rect().width, MainMenu::TabCaptionWidth);
    EXPECT_TRUE(stats->enableAutoSizing());
    EXPECT_LT(stats->drawnFontSize(), stats->fontSize());
    // The other stays at its own width, at full size.
    EXPECT_LE(description->rectTransform()->rect().width, MainMenu::TabCaptionWidth);
    EXPECT_FALSE(description->enableAutoSizing());
}

// With 99 gold against a price of 100, the press has to lead to an offer for the one missing coin,
// and the purchase has to resume the upgrade by itself.
TEST_F(CardInfoStartupTest, TheGoldDialogBuysWhatIsMissingAndTheUpgradeGoesThroughWithoutASecondPress) {
    // The gold list names the bundle by its id, and the bundle names the currency by the id
    // 100001. All three files are written before Start, so the client finds the whole chain when
    // it is built.
    resources.Write("DataContainers/Server/Store/StoreServerData.json",
                    R"({"$type": "VT.DataContainers.New.StoreServerData, VT.DataContainer", "_chestList": [],)"
                    R"( "_gemList": [], "_goldList": ["bundle_gold_1"]})");
    resources.Write("DataContainers/Server/Store/Bundles/bundle_gold_1.json",
                    R"({"$type": "VT.DataContainers.StoreBundleData, VT.DataContainer", "Id": "bundle_gold_1",)"
                    R"( "Name": "UI_SHOP_BUNDLE_NAME_GOLD_1", "PriceType": 0, "Price": 60, "IsIap": false, "Type": 0,)"
                    R"( "_itemList": [{"ItemId": "100001", "Count": 1000}]})");
    resources.Write("DataContainers/Server/Currencies/100001_Gold.json",
                    R"({"$type": "VT.DataContainers.CurrencyServerData, VT.DataContainer", "Id": "100001",)"
                    R"( "NameId": "UI_SHOP_INAPP_TXT_GOLD", "PriceType": 1})");
    // Start copies this into the profile, so it has to be set before that call.
    gems = 100;
    // One short of the price.
    Start(99);
    ReachCollection();
    MainMenu::CardInfoScrollViewCell* cell = OpenFromTile("c1");
    ASSERT_NE(cell, nullptr);
    cell->_cardUpgradeButton->GetComponent<Engine::Button>()->Press();
    runtime->RunFrames(2, InfoFrameTime);
    VT::DialogWindow* dialog = nullptr;
    // Several dialogs can exist at once, so the right one is picked by its type.
    for (VT::DialogWindow* each : Engine::Object::FindObjectsOfType<VT::DialogWindow>(true)) {
        if (each->Type == "NotEnoughCoins") {
            dialog = each;
        }
    }
    ASSERT_NE(dialog, nullptr) << "the missing gold is offered";
    ASSERT_EQ(dialog->Buttons.size(), 1U);
    // The pack sells 1000 gold for 60 gems, so one gold comes to 0.06 gems, and the price is
    // raised to a whole gem.
    EXPECT_EQ(dialog->Buttons[0].Caption, "1 <sprite=0>") << "the one missing gold, priced over the store's pack";
    // The first attempt is over before the dialog is answered, so the ceremony that follows comes
    // from the purchase and not from a press still waiting.
    EXPECT_FALSE(cell->Upgrading()) << "a lack of gold ends the attempt";
    dialog->Press(0);

    MainMenu::CardUpgradeWindow* ceremony = MainMenu::CardUpgradeWindow::Instance();
    ASSERT_TRUE(Until([ceremony] { return ceremony->Opened(); }, 30)) << "the bought gold upgrades the card unpressed";
    ceremony->HideWindow();
    ASSERT_TRUE(Until([this] { return SavedCard("c1").value("Level", SavedCard("c1").value("level", -1)) == 1; }, 30))
        << profiles->Member("CardsIds");
    runtime->RunFrames(50, InfoFrameTime);
    // 99 and the 1 bought make 100, all of it spent. Handing out the whole pack would leave 999.
    EXPECT_EQ(SavedInt("Monet"), 0) << "exactly the missing gold was bought and the price spent";
    EXPECT_EQ(SavedInt("Gems"), 99);
}

// Uses the button on the tile itself, without selecting the tile first. c8 shows that the window
// opens on the card pressed and not on the first of the strip.
TEST_F(CardInfoStartupTest, ATilesUpgradeButtonOpensItsOwnCardInTheFullStripWithItsFace) {
    Start(100);
    ReachCollection();
    auto pair = collection->Creator()->GetCardModelView("c8");
    ASSERT_TRUE(pair);
    Engine::Transform* button = pair->View->transform().Find("UpgradeInfoButton");
    ASSERT_NE(button, nullptr) << "every tile gets the upgrade button";
    button->GetComponent<Engine::Button>()->Press();
    runtime->RunFrames(5, InfoFrameTime);
    MainMenu::CardInfoWindow* window = MainMenu::CardInfoWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Opened);
    EXPECT_TRUE(window->ShowButtons);
    EXPECT_TRUE(window->CanSwipe());
    // Six cards of the deck, then c7 and c8, then c10, which is locked but in a league already
    // reached.
    EXPECT_EQ(window->Cards().size(), 9U);
    MainMenu::CardInfoScrollViewCell* cell = window->ActiveCell();
    ASSERT_NE(cell, nullptr) << "selected " << window->SelectedIndex;
    ASSERT_TRUE(cell->Card());
    EXPECT_EQ(cell->Card()->Id, "c8");
    ASSERT_NE(cell->_cardView.Get(), nullptr) << "the cell shows the card face";
    // The face holds its item through a general type; the cast gives null if it shows something
    // other than a card.
    auto face = std::dynamic_pointer_cast<DataContainers::CardServerData>(cell->_cardView->ItemData());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->Id, "c8");
    EXPECT_TRUE(cell->_cardUseButton->activeSelf()) << "owned and outside the deck";
}

TEST_F(CardInfoStartupTest, TheStripPlacesItsNeighboursAsideSoATapReachesTheSelectedCard) {
    Start(100);
    ReachCollection();
    MainMenu::CardInfoScrollViewCell* cell = OpenFromTile("c1");
    ASSERT_NE(cell, nullptr);
    MainMenu::CardInfoWindow* window = MainMenu::CardInfoWindow::Instance();
    runtime->RunFrames(2, InfoFrameTime);
    // The placement component keeps a cell's distance from the selected position: 0 for the
    // selected card, 1 for its neighbour.
    const auto placed = [](MainMenu::CardInfoScrollViewCell& shown) {
        return shown.GetComponent<MainMenu::CardInfoCellPlacement>();
    };
    ASSERT_NE(placed(*cell), nullptr);
    EXPECT_FLOAT_EQ(placed(*cell)->GetOffset(), 0);
    EXPECT_FLOAT_EQ(cell->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(cell->GetComponent<Engine::CanvasGroup>()->alpha(), 1);
    // c1 opens at index 0, so index 1 is the cell of c2.
    MainMenu::CardInfoScrollViewCell* next = CellAt(*window, 1);
    ASSERT_NE(next, nullptr);
    const float width = dynamic_cast<Engine::RectTransform&>(cell->transform()).rect().width;
    ASSERT_GT(width, 0);
    EXPECT_FLOAT_EQ(dynamic_cast<Engine::RectTransform&>(next->transform()).anchoredPosition().x, width)
        << "one width aside";
    EXPECT_LT(next->transform().localScale().x, 1);
    // At rest a neighbour is fully transparent but still active, so it could catch taps if it were
    // not also moved aside.
    EXPECT_FLOAT_EQ(next->GetComponent<Engine::CanvasGroup>()->alpha(), 0);

    // A finger on the selected card's upgrade button upgrades that card, not a neighbour laid over it.
    Engine::PointerDriver finger{*runtime, InfoFrameTime};
    // Aims at the label inside the button, so the press has to travel from the text up to the
    // button that holds it.
    finger.TapOn(cell->_upgradeButtonView->_buttonText->gameObject());
    MainMenu::CardUpgradeWindow* ceremony = MainMenu::CardUpgradeWindow::Instance();
    ASSERT_TRUE(Until([ceremony] { return ceremony->Opened(); }, 30)) << "the tap reached the selected card";
    ASSERT_TRUE(ceremony->Card());
    EXPECT_EQ(ceremony->Card()->Id, "c1");

    // Half a swipe toward the next card: both are partly shown, the next one growing.
    ceremony->HideWindow();
    ASSERT_TRUE(Until([ceremony] { return !ceremony->Opened(); }, 10));
    // 0.5 lies halfway between entry 0 and entry 1. The checks give ranges and not exact values,
    // which leaves the shape of the scaling curve free to change.
    window->_cardInfoScrollView->UpdatePosition(0.5F);
    runtime->RunFrames(1, InfoFrameTime);
    const float nextScale = next->transform().localScale().x;
    EXPECT_GT(nextScale, 0.8F);
    EXPECT_LT(nextScale, 1);
    EXPECT_GT(next->GetComponent<Engine::CanvasGroup>()->alpha(), 0);
    EXPECT_LT(cell->GetComponent<Engine::CanvasGroup>()->alpha(), 1);
}

// Presses the same key twice and changes only CanHideWindow in between, so the flag alone explains
// the different outcome.
TEST_F(CardInfoStartupTest, TheBackKeyClosesTheWindowOnlyWhileItMayHide) {
    Start(100);
    ReachCollection();
    ASSERT_NE(OpenFromTile("c2"), nullptr);
    MainMenu::CardInfoWindow* window = MainMenu::CardInfoWindow::Instance();
    ASSERT_TRUE(window->Opened);
    window->CanHideWindow = false;
    Engine::Input::PressKey(Engine::KeyCode::Escape);
    // The key is handled while frames run, so the state is read only after a few of them.
    runtime->RunFrames(3, InfoFrameTime);
    EXPECT_TRUE(window->Opened) << "held open";
    window->CanHideWindow = true;
    Engine::Input::PressKey(Engine::KeyCode::Escape);
    runtime->RunFrames(3, InfoFrameTime);
    EXPECT_FALSE(window->Opened);
    // Closing also empties the strip and puts the selection back to -1, so that the next opening
    // starts from nothing.
    EXPECT_TRUE(window->Cards().empty());
    EXPECT_EQ(window->SelectedIndex, -1);
}

TEST_F(CardInfoStartupTest, ALeagueScreensCardOpensTheWindowAloneWithoutButtons) {
    Start(100);
    ReachCollection();
    auto* leagueInfo = Engine::Object::FindObjectOfType<MainMenu::LeagueInfoWindowView>(true);
    ASSERT_NE(leagueInfo, nullptr) << "the client builds the league information window";
    // This fixture has no road and so no league cards to tap, which is why the view's method is
    // called directly.
    leagueInfo->ShowCardInfoWindow(RegistryData::GetDataById<DataContainers::CardServerData>("c8"));
    runtime->RunFrames(5, InfoFrameTime);
    MainMenu::CardInfoWindow* window = MainMenu::CardInfoWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Opened);
    EXPECT_FALSE(window->ShowButtons);
    EXPECT_FALSE(window->CanSwipe());
    EXPECT_EQ(window->DataCount(), 1);
    MainMenu::CardInfoScrollViewCell* cell = window->ActiveCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->Card());
    EXPECT_EQ(cell->Card()->Id, "c8");
    // c8 is owned and outside the deck, so from its tile the use button is shown. Here it is
    // hidden because of how the window was opened, not because of the card.
    EXPECT_FALSE(cell->_cardUpgradeButton->activeSelf());
    EXPECT_FALSE(cell->_cardUseButton->activeSelf());
    EXPECT_FALSE(cell->_arrowsHolder->activeSelf());
}

TEST_F(CardInfoStartupTest, ACardTheStripDoesNotReachOpensAlone) {
    Start(100);
    ReachCollection();
    MainMenu::CardInfoWindow* window = MainMenu::CardInfoWindow::Instance();
    ASSERT_NE(window, nullptr);
    // The flags are the same as for a full strip, but c9 is neither owned nor in a league reached.
    // The window then shows it as a strip of one instead of refusing or selecting another card.
    window->OpenWindow(Profile::Current(), RegistryData::GetDataById<DataContainers::CardServerData>("c9"), true, true);
    runtime->RunFrames(5, InfoFrameTime);
    ASSERT_EQ(window->Cards().size(), 1U);
    EXPECT_EQ(window->Cards()[0]->Id, "c9");
    EXPECT_EQ(window->SelectedIndex, 0);
    ASSERT_NE(window->ActiveCell(), nullptr);
    EXPECT_EQ(window->ActiveCell()->Card()->Id, "c9");
    EXPECT_FALSE(window->ActiveCell()->_cardUpgradeButton->activeSelf()) << "not owned";
}

// Checks both halves of the raising: the card window takes the touch while it lies over the league
// information, and it goes back to its usual place once closed.
TEST_F(CardInfoOverLeagueInfoTest, ACardOpenedFromTheLeagueInformationTakesTheFingerOverItUntilItCloses) {
    Start(100);
    ReachCollection();
    MainMenu::CardInfoWindow* window = OpenFromLeagueInfo();
    ASSERT_NE(window, nullptr) << "a finger on a league card opens the card window";
    ASSERT_TRUE(window->ActiveCell() && window->ActiveCell()->Card());

    // The close button lies over the league window's backdrop: the finger reaches the window opened last.
    Engine::Transform* close = window->transform().Find("CloseButton");
    ASSERT_NE(close, nullptr);
    Engine::PointerDriver finger{*runtime, InfoFrameTime};
    finger.TapOn(close->gameObject());
    ASSERT_TRUE(Until([window] { return !window->Opened; }, 5)) << "the tap went to the window beneath";
    // The tap must close the upper window alone; had it reached the backdrop as well, the league
    // information would be gone too.
    EXPECT_TRUE(leagueInfo->IsShown());

    // Closed, the card window is back among the menu's windows: opened again from the collection over no raised
    // window, it shares the menu's canvas.
    leagueInfo->HideWindow();
    runtime->RunFrames(5, InfoFrameTime);
    ASSERT_NE(OpenFromTile("c2"), nullptr);
    EXPECT_EQ(Engine::Canvas::Of(window->gameObject()), Engine::Canvas::Of(collection->gameObject()));
}

TEST_F(CardInfoOverLeagueInfoTest, AToastDrawsOverEveryOpenWindowAndTakesNoTap) {
    Start(100);
    ReachCollection();
    MainMenu::CardInfoWindow* window = OpenFromLeagueInfo();
    ASSERT_NE(window, nullptr);
    Shell::WarningWindow* warnings = Shell::WarningWindow::Instance();
    ASSERT_NE(warnings, nullptr);
    // The toast is raised directly, since this test is about its layer and not about what causes
    // it.
    warnings->ShowWarning(Engine::Vector3{}, "Too few copies", Shell::WarningWindow::WarningType::MESSAGE, "Test",
                          Shell::WarningWindow::WarningIcon::NONE);
    runtime->RunFrames(1, InfoFrameTime);
    Shell::WarningNotification* toast = warnings->Notification();
    ASSERT_NE(toast, nullptr);
    const Engine::Canvas* toastCanvas = Engine::Canvas::Of(toast->gameObject());
    ASSERT_NE(toastCanvas, nullptr);
    auto* registry = Shell::RegisteringPanelController::Instance();
    ASSERT_NE(registry, nullptr);
    // Makes sure the loop below compares the toast with both windows; with an empty list it would
    // pass without checking a thing.
    ASSERT_GE(registry->OpenedWindowsList().size(), 2U) << "the league information and the card window";
    for (Shell::IRegisteringWindow* open : registry->OpenedWindowsList()) {
        const Engine::GameObject* object = Shell::WindowObject(open);
        ASSERT_NE(object, nullptr);
        // Strictly greater, because with equal orders the sorting order would not decide which
        // canvas is drawn on top.
        EXPECT_GT(toastCanvas->sortingOrder(), Engine::Canvas::Of(*object)->sortingOrder()) << object->name();
    }

    // A finger on the toast still reaches the window under it.
    std::vector<Engine::RaycastResult> hits;
    Engine::PointerEventData at;
    // The point tested is the toast's own position, turned into screen coordinates without a
    // camera.
    at.position = Engine::RectTransformUtility::WorldToScreenPoint(nullptr, toast->transform().position());
    Engine::EventSystem::current()->RaycastAll(at, hits);
    // There has to be a hit at all, so that the next check speaks of a window under the toast and
    // not of empty screen.
    ASSERT_FALSE(hits.empty());
    // The first hit is the one that gets the touch. It belongs to another canvas although the
    // toast is drawn on top, so the toast lets the finger through.
    EXPECT_NE(Engine::Canvas::Of(*hits.front().gameObject.Get()), toastCanvas);
}

} // namespace
} // namespace VT
