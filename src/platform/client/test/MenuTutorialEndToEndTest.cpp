/*
 * Plays the menu tutorial through the running client, from the welcome to the goodbye, against a
 * test backend that keeps the player's profile. Each test stores a profile that names a tutorial
 * step, launches the client, then taps and presses as a player would and compares two views of the
 * progress: the step the presenter is running and the step the stored profile names. The two often
 * differ, because a save may already name a later step to resume at. Extra assets have to be
 * written before the launch. Helpers that assert end just themselves on a failure, so their
 * callers check HasFatalFailure before going on.
 */
#include "ChestOpeningFixture.h"

#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TutorialStepServerData.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CardButtons.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/chests/ChestInfoWindow.h"
#include "menu/chests/ChestSlots.h"
#include "menu/league/leagues/BattleWindowRating.h"
#include "menu/league/leagues/LeagueWindow.h"
#include "menu/league/trophyroad/TrophyRoadHelper.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/profile/ChangeNameWindow.h"
#include "menu/shell/AnimatedPointer.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shop/StoreUnit.h"
#include "menu/shop/store/StoreWindow.h"
#include "platform/client/TutorialPlayer.h"
#include "testbackend/CollectorRoutes.h"
#include "testing/client/ClientStartupFixture.h"
#include "tutorial/battle/NextTutorial.h"
#include "tutorial/menu/TutorialActions.h"
#include "tutorial/menu/TutorialPresentation.h"
#include "tutorial/menu/TutorialSystem.h"
#include "tutorial/menu/TutorialUnit.h"
#include "tutorial/menu/WindowTutorials.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace VT::MenuTutorialTesting {
namespace {

using MainMenu::Tutorial::TutorialSystemPresenter;
// Shared by the fixture and by the pointer driver in TapOn, so that taps advance the client with
// the same frame length as the rest of the test.
constexpr double FrameTime = 0.02;
// One id for the card's asset, the second chest's expected content and the restart profile, which
// have to agree.
constexpr const char* EpicCard = "200006";

// A new player's menu tutorial on the built-in steps, played through the running client's menu against the
// test backend.
struct MenuTutorialEndToEndTest : Testing::ChestOpeningFixture {
    MenuTutorialEndToEndTest() : ChestOpeningFixture("player-1", FrameTime) {}

    // The base fixture is set up first, since the writes below go into its resources. Nothing is
    // launched here: a test can still add or replace records before it starts the client.
    void SetUp() override {
        ChestOpeningFixture::SetUp();
        BuiltIn("DataContainers/Server/TutorialSteps/Steps");
        BuiltIn("DataContainers/Server/Chests/400015_TutorialFree2.json");
        BuiltIn("DataContainers/Server/ChestControllerData.json");
        // Six of these are the starting deck that Owned lists. The seventh, 200013, is not owned
        // at the start: the first chest brings it and the deck step puts it into the first slot.
        for (const char* card : {"200002", "200003", "200005", "200010", "200011", "200013", "200017"}) {
            WriteAsset(std::string("DataContainers/Server/Cards/") + card, "WeaponCardServerData",
                       std::string(R"("Id": ")") + card + R"(", "Rarity": 0, "IsTutorialCard": true)");
        }
        // The one epic card of the first league, which the second tutorial chest draws.
        WriteAsset(std::string("DataContainers/Server/Cards/") + EpicCard, "WeaponCardServerData",
                   std::string(R"("Id": ")") + EpicCard + R"(", "Rarity": 2, "UnlockedInLeague": 0)");
        WriteAsset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
                   R"("CommonCount": [0, 2, 4, 10], "CommonGold": [0, 100, 200, 400], "CommonExp": [0, 10, 20, 40],)"
                   R"( "CommonLimit": 4, "CommonCardPrice": 20)");
        WriteAsset("DataContainers/Server/PlayerServerBalance", "PlayerServerData",
                   R"("LevelupExperience": [0, 100, 200, 300])");
        BuiltIn("DataContainers/Server/TutorialSteps/TutorialUIServerData.json");
    }
    // The built-in record or folder of records, as the game carries it.
    void BuiltIn(const std::string& path) {
        // Reads from the source tree's resources folder and writes under the same relative path
        // into the test's resources, so the tests follow the real steps and chests. A change to
        // those records can therefore change what these tests see.
        const std::filesystem::path source = std::filesystem::path(VT_SOURCE_DIR) / "resources" / path;
        // A file that can't be read is written as empty text and not reported here; the missing
        // content shows later, in the test that needs the record.
        const auto copy = [this, &source, &path](const std::filesystem::path& file) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            // A single file keeps the given path, because its path relative to itself would be
            // just a dot. In a folder the remainder is appended: for the path "Server/Store", a
            // file "Server/Store/a/b.json" is written as "Server/Store/a/b.json" again.
            const std::string relative =
                file == source ? path : path + "/" + std::filesystem::relative(file, source).string();
            resources.Write(relative, text.str());
        };
        if (std::filesystem::is_directory(source)) {
            // The walk is recursive and skips the folder entries themselves, so nested records
            // keep their subfolders.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
                if (entry.is_regular_file()) {
                    copy(entry.path());
                }
            }
        } else {
            copy(source);
        }
    }
    // A trophy road with the tutorial's league before the bronze and silver ones.
    void WriteTrophyRoad() {
        // The stages join without a gap: 0 is the tutorial's, 1 to 99 and 100 to 199 are bronze,
        // 200 to 399 silver. A rating of 150 thus falls into the second bronze stage. The $ref
        // paths in the last record have to match the names the leagues are written under here.
        const std::string leagues = "DataContainers/Server/TrophyRoad/Leagues/";
        const std::string league = "TrophyRoad.NewLeagueServerData";
        WriteAsset(leagues + "tutorial", league,
                   R"("GUID": "TutorialLeague", "Number": -1, "Stages": [{"X1": 0, "X2": 0}])");
        WriteAsset(leagues + "bronze", league,
                   R"("GUID": "BronzeLeague", "Number": 0, "Stages": [{"X1": 1, "X2": 99}, {"X1": 100, "X2": 199}])");
        WriteAsset(leagues + "silver", league,
                   R"("GUID": "SilverLeague", "Number": 1, "Stages": [{"X1": 200, "X2": 399}])");
        WriteAsset("DataContainers/Server/TrophyRoad/TrophyRoadServerData", "TrophyRoad.TrophyRoadServerData",
                   R"("BackgroundMapQueue": [0, 1],
                     "TutorialLeague": {"$ref": "DataContainers/Server/TrophyRoad/Leagues/tutorial"},
                     "StandartLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/bronze"},
                                         {"$ref": "DataContainers/Server/TrophyRoad/Leagues/silver"}],
                     "MasterLeagues": [], "LeagueRewards": [])");
    }
    // Gives an empty string while there is no presenter, so it can be polled during the start-up
    // and printed in a failure message without a check.
    static std::string Current() {
        TutorialSystemPresenter* presenter = TutorialSystemPresenter::Instance();
        return presenter ? presenter->CurrentStepId() : std::string();
    }
    // Asks what the presenter is running now, not what is stored. Use Saved for the profile's
    // step: a step such as 1_5_CardsWindow_UpgradeCard runs while the profile still names
    // 1_4_MainMenu_CardsTab.
    bool AtStep(const std::string& step) {
        return Until([&step] { return Current() == step; }, 30);
    }
    // A restart at the nickname step, with three generated names: the nickname window, once it shows by itself.
    MainMenuClasses::Controller::ChangeNameWindowClasses::ChangeNameWindow* AtTheNicknameStep() {
        // The names have to be written before the launch, as the window offers one of them when it
        // opens.
        WriteAsset("DataContainers/Server/ChangeNameBalance", "ChangeNameBalance", R"("ChangeNamePrice": 100)");
        resources.Write("Obscene/English.txt", "grumbleword\n");
        resources.Write("Nicknames.json", R"({"Nicknames": ["Ashwalker", "Emberfang", "Frostmoth"]})");
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Newcomer", "Tutorial_Big_State": 1,)"
                              R"( "UI_Tutorial_Step": "1_7_MainMenu_Nickname", "AvatarId": 0, "Monet": 250,)"
                              R"( "Gems": 50})",
                              3);
        Launch();
        // A fatal assertion inside Launch returns from Launch alone, so it is checked first. This
        // method returns a pointer and can't use the ASSERT macros itself; it records the failure
        // and returns null, which callers must test before using the window.
        if (HasFatalFailure() || !AtStep("1_7_MainMenu_Nickname")) {
            ADD_FAILURE() << "not at the nickname step: " << Current();
            return nullptr;
        }
        auto* names = MainMenuClasses::Controller::ChangeNameWindowClasses::ChangeNameWindow::Instance();
        // Being at the step does not mean that the window is up yet. The cast turns the window
        // into the interface pointer the panel controller holds, so that the comparison is between
        // pointers of the same type.
        const bool shown = names && Until([names] {
            return Shell::RegisteringPanelController::Instance()->CurrentWindow() ==
                   static_cast<Shell::IRegisteringWindow*>(names);
        });
        return shown ? names : nullptr;
    }
    // Polls the stored profile, so it also proves that the save reached the backend. Tests use it
    // before they read other fields that travel with the same save.
    bool Saved(const std::string& step) {
        return Until([this, &step] { return Stored("UI_Tutorial_Step") == step; }, 30);
    }
    // Sends the tap through the pointer driver, so whatever lies over the object can catch it,
    // unlike a direct call on a button. The half second afterwards gives the menu time to react
    // before the next check.
    void TapOn(Engine::GameObject& object) {
        KeepSocketAlive();
        Engine::PointerDriver(*runtime, FrameTime).TapOn(object);
        Play(0.5);
    }
    // Can be null while no chest has a slot view, so the tests poll it before they use the result.
    static MainMenu::Lootbox::LootboxView* ChestSlot() { return Platform::TutorialPlayer::ChestSlot(); }
    // The first deck's cards, one of each.
    static std::string Owned() {
        // Returns the entries joined by commas but without the surrounding brackets, so that a
        // test can place them inside its own CardsIds array. The separator is left out before the
        // first entry.
        std::string owned;
        for (const char* card : {"200002", "200005", "200003", "200017", "200010", "200011"}) {
            owned += std::string(owned.empty() ? "" : ", ") + R"({"Id": ")" + card + R"(", "Level": 0, "Count": 1})";
        }
        return owned;
    }
    // A card the profile lacks gives a null json, and calling value on that throws. Ask for a card
    // after the save that brings it, as the epic card's check does, or for one owned from the
    // start.
    nlohmann::json StoredCard(const std::string& id) const {
        for (const nlohmann::json& card : Stored("CardsIds")) {
            if (card.value("Id", std::string()) == id) {
                return card;
            }
        }
        return nullptr;
    }
    // Dereferences the instance directly, so it may be used only once the menu has been built.
    static MainMenu::Lootbox::ChestInfoWindow& Info() { return *MainMenu::Lootbox::ChestInfoWindow::Instance(); }
    // A stored chest's cards, "id xcount" in the chest's order.
    static std::vector<std::string> ChestCards(const nlohmann::json& chest) {
        // Turns an entry with Id 200005 and Count 1 into "200005 x1", so a whole chest compares as
        // a list of strings and a mismatch prints readably. A chest without Cards gives an empty
        // list.
        std::vector<std::string> cards;
        for (const nlohmann::json& card : chest.value("Cards", nlohmann::json::array())) {
            cards.push_back(card.value("Id", std::string()) + " x" + std::to_string(card.value("Count", 0)));
        }
        return cards;
    }
    // The chest's slot opens its window, whose unlock the pointer shows and the player presses.
    void UnlockAt(MainMenu::Lootbox::LootboxView& slot, const std::string& step) {
        // The step passed in is the one expected after the slot is tapped. With the second chest
        // the tap itself moves the tutorial on to that step; after a restart the tutorial is
        // already there and the tap merely opens the window.
        TapOn(slot.gameObject());
        ASSERT_TRUE(AtStep(step)) << Current();
        ASSERT_TRUE(Until([] { return Info().IsOpen(); }));
        // Taken after the window is open. The names mislead: the button that starts the unlock is
        // _acquireButton, while _unlockButton, pressed in OpenUnlocked, opens the chest at once.
        Engine::Button& start = *Info()._buttons.Get()->_acquireButton.Get();
        ASSERT_TRUE(Until([&start] { return start.gameObject().activeInHierarchy(); }));
        EXPECT_TRUE(PointsAt(start.gameObject()));
        Press(start);
    }
    // Once the window has let the unlocked chest go, its slot opens it again and its open-now button opens it.
    void OpenUnlocked(MainMenu::Lootbox::LootboxView& slot) {
        // The window must be seen closed before the slot is tapped again. Without that wait the
        // later IsOpen check could be satisfied by the window still showing from the unlock.
        Play(1.0);
        ASSERT_TRUE(Until([] { return !Info().IsOpen(); }));
        TapOn(slot.gameObject());
        ASSERT_TRUE(Until([] { return Info().IsOpen(); }));
        Engine::Button& openNow = *Info()._buttons.Get()->_unlockButton.Get();
        ASSERT_TRUE(Until([&openNow] { return openNow.gameObject().activeInHierarchy(); }));
        Press(openNow);
        ASSERT_TRUE(OpeningShown());
    }
    // A button that isn't found counts as shut. A found one must carry a Button component, because
    // it is dereferenced without a test.
    static bool HubOpen(const char* button) {
        Engine::GameObject* object = Engine::GameObject::Find(button);
        return object && object->GetComponent<Engine::Button>()->interactable();
    }
    // A player of the hard part, back at the nickname step.
    void LaunchAtTheNicknameStep() {
        // Unlike AtTheNicknameStep, this writes no list of names and does not wait for the window,
        // so a test can supply its own Nicknames.json first and subscribe to the reports straight
        // after the launch.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Newcomer", "Tutorial_Big_State": 1,)"
                              R"( "UI_Tutorial_Step": "1_7_MainMenu_Nickname", "AvatarId": 0, "Monet": 250, "Gems": 50})",
                              3);
        Launch();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(AtStep("1_7_MainMenu_Nickname")) << Current();
    }
    // What the nickname step reports, as it runs from now on.
    static std::shared_ptr<std::vector<DataContainers::TutorialStepAnalyticsData>> NicknameReports() {
        // The list is shared with the handler because the subscription is not removed and may
        // outlive the test's own variables. Call this after the launch, since the presenter is
        // dereferenced, and before the press to be observed: earlier reports are not replayed.
        auto reported = std::make_shared<std::vector<DataContainers::TutorialStepAnalyticsData>>();
        TutorialSystemPresenter::Instance()->OnSendAnalyticsEvent() +=
            [reported](const DataContainers::TutorialStepAnalyticsData& data) {
                // Other steps report through the same event; without this filter a test could read
                // a different step's tries and branch from the last entry.
                if (data.TutorialType == "nickname" && data.StepKey == "1") {
                    reported->push_back(data);
                }
            };
        return reported;
    }
    // Null until the adapter exists and has its presenter. PointsAt polls it afresh in each round
    // for that reason.
    static MainMenu::AnimatedPointer::AnimatedPointerPresenter* Pointer() {
        auto* adapter = MainMenu::AnimatedPointer::AnimatedPointerAdapter::Instance();
        return adapter ? adapter->_animatedPointerPresenter.Get() : nullptr;
    }
    // The tutorial's pointer is up over the control.
    bool PointsAt(const Engine::GameObject& control) {
        // The pointer's target is an object placed directly under the control, so the target's
        // parent is compared and not the target itself. The target is tested for null before its
        // parent is read.
        return Until([&control] {
            auto* pointer = Pointer();
            return pointer && pointer->IsShown() && pointer->Target() &&
                   pointer->Target()->transform().parent() == &control.transform();
        });
    }
};

// Walks the hard part in one run: the welcome, two chests, the card upgrade and the deck change,
// up to the nickname step. Later stages depend on what the earlier ones gave, so the order can't
// be changed: the first chest supplies both the spare copy for the upgrade and the new card for
// the deck.
TEST_F(MenuTutorialEndToEndTest, ANewPlayerIsGivenTheFirstChestOpensItAndUpgradesACardStepByStep) {
    // The stored step is the one that waits for the menu, so the tutorial has to reach the welcome
    // by itself. No chests and no keys at the start means that whatever is counted later came from
    // the tutorial.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Newcomer", "Tutorial_Big_State": 1,)"
                          R"( "UI_Tutorial_Step": "1_-1_BattleWindow_WaitMainMenuLoaded", "CurrentChestKeys": 0,)"
                          R"( "Monet": 250, "Gems": 50, "Chests": [], "ActiveSetIndex": 0,)"
                          R"( "ActiveCardsIds": ["200002", "200005", "200003", "200017", "200010", "200011"],)"
                          R"( "ActiveCardsSet": [{"GUID": "deck0", "Name": "Deck 1", "Locked": false, "Cards":)"
                          R"( ["200002", "200005", "200003", "200017", "200010", "200011"]}],)"
                          R"( "CardsIds": [)" + Owned() + "]}",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtStep("1_0_MainMenu_Welcome")) << Current();
    ASSERT_TRUE(Saved("1_0_MainMenu_Welcome")) << profiles->Document();
    EXPECT_FALSE(HubOpen("StoreButton") || HubOpen("CollectionButton")) << "the hub is shut while the guide leads";

    // The guide's speech panel is the tap the welcome waits for.
    Engine::Transform* speech =
        Engine::GameObject::Find("TutorialHelper")->transform().Find("RightPerson/Speech");
    ASSERT_NE(speech, nullptr);
    Play(1.0);
    TapOn(speech->gameObject());
    ASSERT_TRUE(Saved("1_1_MainMenu_FirstTome")) << Current();
    // The chest count is awaited before the first element is read, since indexing an empty list
    // would be invalid.
    ASSERT_TRUE(Until([this] { return StoredChests("Chests") == 1; }, 30)) << profiles->Document();
    const nlohmann::json chest = Stored("Chests")[0];
    EXPECT_EQ(chest.value("Id", std::string()), "400015");
    EXPECT_EQ(chest.value("SoftCurrencyAmount", 0), 15);
    // The contents are fixed, not drawn at random. 200005 is a second copy of an owned card,
    // making 2 for the upgrade step, and 200013 is the new card for the deck step.
    EXPECT_EQ(ChestCards(chest), (std::vector<std::string>{"200005 x1", "200013 x1", "200003 x1"}));

    // The chest's slot, then its window's unlock.
    MainMenu::Lootbox::LootboxView* slot = nullptr;
    // The lambda assigns the slot as it polls, so the pointer is set as soon as the wait succeeds.
    ASSERT_TRUE(Until([&slot] { return (slot = ChestSlot()) != nullptr; }));
    EXPECT_TRUE(PointsAt(slot->gameObject())) << "the pointer waits for the chest's slot";
    UnlockAt(*slot, "1_2_ChestWindow_UnlockTome");
    ASSERT_FALSE(HasFatalFailure());
    // The press on the unlock moves the save on to the opening step, and the chest's changed state
    // is awaited separately below.
    ASSERT_TRUE(Saved("1_3_ChestWindow_OpenTome")) << Current();
    ASSERT_TRUE(Until([this] { return Stored("Chests")[0].value("State", 0) == 1; }, 30))
        << "the unlock went with the step's save: " << profiles->Document();
    // The chest ends with six keys, of which three are the ones this step hands over.
    EXPECT_EQ(Stored("Chests")[0].value("KeysCount", 0), 6) << "and its three keys, handed on to the chest";

    // Opened at once and taken: the second chest comes next.
    OpenUnlocked(*slot);
    ASSERT_FALSE(HasFatalFailure());
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());

    // The second chest comes with the harvest's step save: two copies of a main card and an epic card. The save
    // names its unlock, so that a restart takes the chest given and gives no second one.
    ASSERT_TRUE(Saved("1_3_2_ChestWindow_UnlockSecondTome")) << Current();
    EXPECT_EQ(Current(), "1_3_1_MainMenu_SecondTome");
    ASSERT_TRUE(Until([this] { return StoredChests("Chests") == 1; }, 30)) << profiles->Document();
    const nlohmann::json second = Stored("Chests")[0];
    EXPECT_EQ(second.value("Id", std::string()), "400015");
    EXPECT_EQ(second.value("SoftCurrencyAmount", 0), 15);
    const std::vector<std::string> secondCards = ChestCards(second);
    ASSERT_EQ(secondCards.size(), 2U) << profiles->Member("Chests");
    // The first entry is drawn from three main cards, so any of them is accepted as long as there
    // are two copies. The second entry is fixed, because the test's assets contain a single card
    // of that rarity.
    EXPECT_TRUE(secondCards[0] == "200002 x2" || secondCards[0] == "200003 x2" || secondCards[0] == "200010 x2")
        << secondCards[0];
    EXPECT_EQ(secondCards[1], std::string(EpicCard) + " x1");
    Play(1.0);
    // The slot is looked up again instead of reusing the earlier pointer, which belonged to the
    // chest already opened.
    ASSERT_TRUE(Until([&slot] { return (slot = ChestSlot()) != nullptr; }));
    EXPECT_TRUE(PointsAt(slot->gameObject()));
    UnlockAt(*slot, "1_3_2_ChestWindow_UnlockSecondTome");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Saved("1_3_3_ChestWindow_OpenSecondTome")) << Current();
    ASSERT_TRUE(Until([this] { return Stored("Chests")[0].value("State", 0) == 1; }, 30)) << profiles->Document();
    auto* epicListener = Window()->gameObject().GetComponent<MainMenu::Tutorial::ChestHarvestWindowTutorial>();
    ASSERT_NE(epicListener, nullptr);
    auto heldForTheEpicCard = std::make_shared<int>(0);
    // Adds a counter beside the listener's own actions, so the test sees how often a page asks to
    // be held. It goes in before the chest is opened, or the hold could be missed. The counter is
    // shared because the callback stays in the listener after the test's variables are gone.
    epicListener->_blockEpicCardActions.emplace_back([heldForTheEpicCard] { ++*heldForTheEpicCard; });
    OpenUnlocked(*slot);
    ASSERT_FALSE(HasFatalFailure());
    // The epic card's page holds its taps until the guide has spoken about it, which it does 2 s after the page.
    auto* guide = Engine::GameObject::Find("TutorialHelper")
                      ->transform()
                      .Find("RightPerson")
                      ->gameObject()
                      .GetComponent<MainMenu::Tutorial::TutorialPersonPresenter>();
    Engine::Transform* guideText =
        Engine::GameObject::Find("TutorialHelper")->transform().Find("RightPerson/Speech/Text");
    ASSERT_TRUE(guide && guideText);
    // Checks the words as well as the visibility, because the same panel speaks the guide's other
    // lines.
    const auto spokeOfTheEpicCard = [guide, guideText] {
        return guide->TextShowed() && guideText->gameObject().GetComponent<Engine::Text>()->text() ==
                                          Localization::GetText("TUTORIAL_HELPER_EPIC_CARD");
    };
    bool spoke = false;
    // Taps through the pages until the guide speaks of the epic card, at most 20 times, and stops
    // when no page is queued. Checking after each tap keeps the loop from tapping the speech away.
    // If the last page came up without the speech yet, the wait after the loop covers its delay.
    for (int tap = 0; tap < 20 && !spoke && Window()->QueuedPages() > 0; ++tap) {
        Tap();
        spoke = spokeOfTheEpicCard();
    }
    EXPECT_TRUE(spoke || Until(spokeOfTheEpicCard)) << "the guide speaks of the epic card";
    // A count of 0 would mean that the page never waited, and 2 or more that an ordinary card's
    // page had asked for the hold too.
    EXPECT_EQ(*heldForTheEpicCard, 1) << "the epic card's page, and only it, waits for the guide";
    // Takes whatever pages the loop has left, which lets the harvest's save go out.
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Saved("1_4_MainMenu_CardsTab")) << Current();
    // The opened chest must leave the list, otherwise a restart would offer it again.
    ASSERT_TRUE(Until([this] { return StoredChests("Chests") == 0; }, 30)) << profiles->Document();
    EXPECT_EQ(Stored("Tutorial_Big_State"), 1);
    EXPECT_EQ(StoredCard(EpicCard).value("Count", 0), 1) << "the epic card is the player's";

    // The collection: the chest's second copy upgrades a card, and a new card goes into the deck.
    Play(1.0);
    EXPECT_TRUE(PointsAt(*Engine::GameObject::Find("CollectionButton")));
    EXPECT_TRUE(HubOpen("CollectionButton") && !HubOpen("StoreButton")) << "only the cards tab opens";
    TapOn(*Engine::GameObject::Find("CollectionButton"));
    ASSERT_TRUE(AtStep("1_5_CardsWindow_UpgradeCard")) << Current();
    MainMenu::CollectionsWindow* collection = MainMenu::CollectionsWindow::Instance();
    // The window can be open before its cards are built, and the card views looked up below need
    // both.
    ASSERT_TRUE(Until([collection] { return collection->Opened() && collection->Initialized(); }));
    Play(1.0);
    auto upgraded = collection->Creator()->GetCardModelView("200005");
    ASSERT_TRUE(upgraded);
    auto deckCard = collection->Creator()->GetCardModelView("200013");
    ASSERT_TRUE(deckCard && deckCard->View);
    // Remembered before the deck step lifts the card out of the list, so that the test can later
    // check that it is put back in the same place.
    const int deckCardPlace = deckCard->View->transform().GetSiblingIndex();
    // The tap selects the card; its information is then opened through the buttons' controller.
    // The short pause in between lets the selection take effect.
    upgraded->Model->Tap();
    Play(0.1);
    collection->gameObject().GetComponent<MainMenu::CardButtonsController>()->ShowCardInfo();
    Play(0.5);
    MainMenu::CardInfoScrollViewCell* cell = MainMenu::CardInfoWindow::Instance()->ActiveCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->_cardUpgradeButton.Get(), nullptr);
    cell->_cardUpgradeButton->GetComponent<Engine::Button>()->Press();
    ASSERT_TRUE(Saved("1_6_CardsWindow_AddCardToDeck")) << Current();
    // Level goes from 0 to 1. The step's name being saved does not prove this, so the card's own
    // record is checked as well.
    ASSERT_TRUE(Until([this] { return StoredCard("200005").value("Level", 0) == 1; }, 30))
        << "the upgrade went with the step's save: " << profiles->Member("CardsIds");

    // The deck: only the chest's new card and the first slot take taps, and the card goes into that slot.
    MainMenu::CardInfoWindow::Instance()->HideWindow(true);
    Play(1.0);
    // The guide speaks over the open collection, which went last among the menu's windows as it opened.
    Engine::Transform* deckSpeech = Engine::GameObject::Find("TutorialHelper")->transform().Find("RightPerson/Speech");
    ASSERT_NE(deckSpeech, nullptr);
    // Filled by the check with the name of what lies on top, so that a failure says what covers
    // the speech.
    std::string onTop;
    EXPECT_TRUE(Until([deckSpeech, &onTop] {
        return Platform::TutorialPlayer::FirstUnderFinger(deckSpeech->gameObject(), onTop);
    })) << "under the finger: " << onTop;
    auto* buttons = collection->gameObject().GetComponent<MainMenu::CardButtonsController>();
    // Read while the buttons are lifted, so this is the temporary parent. Later the test expects a
    // different one, which shows that the buttons were moved back.
    Engine::Transform* buttonsParent = buttons->_buttonsHolder->transform().parent();
    EXPECT_EQ(buttonsParent->gameObject().name(), "TutorialLift") << "the card's buttons draw over the guides";
    auto lifted = collection->Creator()->GetCardModelView("200013");
    ASSERT_TRUE(lifted && lifted->View);
    Engine::Transform* cardList = collection->Creator()->CardListViewTransform();
    EXPECT_EQ(lifted->View->transform().parent()->gameObject().name(), "TutorialCard") << "the card is lifted too";
    Engine::GameObject* shade = Engine::GameObject::Find(std::string(MainMenu::Tutorial::ShadeName));
    ASSERT_NE(shade, nullptr);
    EXPECT_TRUE(shade->activeInHierarchy()) << "the shade dims the rest of the collection";
    // The shade sits two levels below the canvas. Its size is compared with the canvas because a
    // smaller shade would leave part of the collection undimmed.
    Engine::GameObject& menuCanvas = shade->transform().parent()->parent()->gameObject();
    EXPECT_FLOAT_EQ(Engine::RectOf(*shade).rect().width, Engine::RectOf(menuCanvas).rect().width) << "all of it";
    EXPECT_FLOAT_EQ(Engine::RectOf(*shade).rect().height, Engine::RectOf(menuCanvas).rect().height);
    // Put back on its own, the card returns to its place among the list's views; the buttons keep the shade.
    TutorialSystemPresenter::Instance()->RunAction("ResetTutorialCard");
    EXPECT_EQ(lifted->View->transform().parent(), cardList);
    EXPECT_EQ(lifted->View->transform().GetSiblingIndex(), deckCardPlace);
    EXPECT_TRUE(shade->activeSelf()) << "the buttons are still lifted";
    // Lifts the card again so that the rest of the step runs in the state a player would meet.
    TutorialSystemPresenter::Instance()->RunAction("LiftTutorialCard");
    EXPECT_EQ(lifted->View->transform().parent()->gameObject().name(), "TutorialCard");
    EXPECT_FALSE(collection->IsCanDefaultState) << "a press on the window keeps the guided selection";
    // The expected scroll position is computed by the tutorial's own helper, so the check follows
    // the list's layout instead of a fixed number.
    const float cardInView = MainMenu::Tutorial::ScrollToCardY(*collection, "200013");
    EXPECT_FLOAT_EQ(collection->ScrollRect()->content()->anchoredPosition().y, cardInView)
        << "the tutorial card was brought into view";
    // 200003 is in the deck already. A locked card must ignore the tap, which shows by its buttons
    // staying hidden.
    auto other = collection->Creator()->GetCardModelView("200003");
    ASSERT_TRUE(other);
    other->Model->Tap();
    Play(0.5);
    EXPECT_FALSE(buttons->_buttonsHolder->activeInHierarchy()) << "a deck card is locked while the guide points";
    auto added = collection->Creator()->GetCardModelView("200013");
    ASSERT_TRUE(added);
    added->Model->Tap();
    Play(0.5);
    ASSERT_TRUE(Until([buttons] { return buttons->_useButton->activeInHierarchy(); })) << "the card's use button";
    Press(*buttons->_useButton->GetComponent<Engine::Button>());
    Play(1.0);
    const std::vector<MainMenu::CardSlot*>& slots = collection->SelectedCardSlots();
    // Two slots are needed below: one that must refuse the card and one that must take it.
    ASSERT_GE(slots.size(), 2U);
    // The wrong slot is tried first. The right one ends the step, and after that the refusal could
    // no longer be tested.
    TapOn(slots[1]->gameObject());
    EXPECT_EQ(Current(), "1_6_CardsWindow_AddCardToDeck") << "another slot is locked";
    TapOn(slots[0]->gameObject());
    ASSERT_TRUE(Saved("1_7_MainMenu_Nickname")) << Current();
    EXPECT_TRUE(other->Model->Interactable() && slots[1]->Interactable) << "the next step frees the collection";
    EXPECT_NE(buttons->_buttonsHolder->transform().parent(), buttonsParent) << "and puts the card's buttons back";
    EXPECT_EQ(lifted->View->transform().parent(), cardList) << "and the card";
    EXPECT_FALSE(shade->activeSelf()) << "with nothing lifted the shade goes";
    EXPECT_TRUE(Until([collection] { return !collection->Opened(); }))
        << "the name is asked over the home screen, whose play button comes next";
    // The first entry was 200002, so this proves that the card in the tapped slot was replaced.
    ASSERT_TRUE(Until([this] { return Stored("ActiveCardsIds")[0] == "200013"; }, 30))
        << "the deck change went with the step's save: " << profiles->Member("ActiveCardsIds");
}

// Lingering in the collection at the upgrade step brings the guide's hint, unless a card's information is open
// as the wait ends; the hint makes way for the information it asks for and comes back at once when that is
// closed unused.
// A restart after the second chest was given resumes at its unlock, with the chest given and no second one.
TEST_F(MenuTutorialEndToEndTest, ARestartAfterTheSecondChestWasGivenUnlocksThatChest) {
    // The stored chest is as the tutorial gave it: State 0, so not yet unlocked, with its three
    // keys. The saved step already names the unlock and not the giving of the chest.
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Newcomer", "Tutorial_Big_State": 1,)"
        R"( "UI_Tutorial_Step": "1_3_2_ChestWindow_UnlockSecondTome", "CurrentChestKeys": 0,)"
        R"( "Monet": 250, "Gems": 50, "CardsIds": [)" +
            Owned() +
            R"(],)"
            R"( "Chests": [{"GUID": "second-tome", "Id": "400015", "Level": 0, "SoftCurrencyAmount": 15,)"
            R"( "ChestIndex": 0, "Cards": [{"Id": "200010", "Count": 2}, {"Id": ")" +
            EpicCard + R"(", "Count": 1}], "Source": 1, "KeysCount": 3, "State": 0}]})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtStep("1_3_2_ChestWindow_UnlockSecondTome")) << Current();
    MainMenu::Lootbox::LootboxView* slot = nullptr;
    ASSERT_TRUE(Until([&slot] { return (slot = ChestSlot()) != nullptr; }));
    Play(1.0);
    // The tutorial is at this step before the slot is tapped, so the call checks that the tap does
    // not move it away.
    UnlockAt(*slot, "1_3_2_ChestWindow_UnlockSecondTome");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Saved("1_3_3_ChestWindow_OpenSecondTome")) << Current();
    ASSERT_TRUE(Until([this] { return Stored("Chests")[0].value("State", 0) == 1; }, 30)) << profiles->Document();
    // Counted after the unlock was saved, so a chest given again by the resumed step would make it
    // 2.
    EXPECT_EQ(StoredChests("Chests"), 1U) << "no second chest: " << profiles->Member("Chests");
}

// Covers the idle wait of the upgrade step from several sides: held off by open information,
// restarted on closing, given once, hidden and shown again, and ended by the upgrade. One run is
// used because each phase starts from the state the one before left.
TEST_F(MenuTutorialEndToEndTest, LingeringAtTheUpgradeStepBringsTheGuidesHintUnlessACardsInformationIsOpen) {
    std::string owned;
    // The first element is written as a std::pair to give the list its element type; the others
    // then need only braces. 200005 has two copies so that it can be upgraded without a chest, and
    // 200013 is already owned for the deck step.
    for (const auto& [card, count] : {std::pair{"200002", 1},
                                      {"200005", 2},
                                      {"200003", 1},
                                      {"200017", 1},
                                      {"200010", 1},
                                      {"200011", 1},
                                      {"200013", 1}}) {
        owned += std::string(owned.empty() ? "" : ", ") + R"({"Id": ")" + card + R"(", "Level": 0, "Count": )" +
                 std::to_string(count) + "}";
    }
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Newcomer", "Tutorial_Big_State": 1,)"
                          R"( "UI_Tutorial_Step": "1_4_MainMenu_CardsTab", "Monet": 250, "Gems": 50,)"
                          R"( "Chests": [], "ActiveSetIndex": 0,)"
                          R"( "ActiveCardsIds": ["200002", "200005", "200003", "200017", "200010", "200011"],)"
                          R"( "ActiveCardsSet": [{"GUID": "deck0", "Name": "Deck 1", "Locked": false, "Cards":)"
                          R"( ["200002", "200005", "200003", "200017", "200010", "200011"]}],)"
                          R"( "CardsIds": [)" +
                              owned + "]}",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtStep("1_4_MainMenu_CardsTab")) << Current();
    Play(1.0);
    TapOn(*Engine::GameObject::Find("CollectionButton"));
    ASSERT_TRUE(AtStep("1_5_CardsWindow_UpgradeCard")) << Current();
    MainMenu::CollectionsWindow* collection = MainMenu::CollectionsWindow::Instance();
    ASSERT_TRUE(Until([collection] { return collection->Opened() && collection->Initialized(); }));
    auto* guide = Engine::GameObject::Find("TutorialHelper")
                      ->transform()
                      .Find("RightPerson")
                      ->gameObject()
                      .GetComponent<MainMenu::Tutorial::TutorialPersonPresenter>();
    ASSERT_NE(guide, nullptr);
    const std::string hintStep = "1_5_1_CardsWindow_UpgradeHint";
    // Selects 200005 and opens its information. A failed assertion leaves just this lambda, so
    // each call is followed by a HasFatalFailure check.
    const auto openInfo = [this, collection] {
        auto card = collection->Creator()->GetCardModelView("200005");
        ASSERT_TRUE(card && card->Model);
        card->Model->Tap();
        Play(0.1);
        collection->gameObject().GetComponent<MainMenu::CardButtonsController>()->ShowCardInfo();
        Play(0.5);
        ASSERT_TRUE(MainMenu::CardInfoWindow::Instance()->Opened);
    };
    openInfo();
    ASSERT_FALSE(HasFatalFailure());
    // Together with the half second inside openInfo this is longer than the hint's 4 s, so an
    // unheld wait would have ended by now.
    Play(4.0);
    EXPECT_EQ(Current(), "1_5_CardsWindow_UpgradeCard") << "reading a card is staying for a reason";

    // Closed unused, the card's information starts the wait again.
    MainMenu::CardInfoWindow::Instance()->HideWindow(true);
    // Stays half a second short of the 4 s. If the time spent reading the card counted towards the
    // wait, the hint would already be up here.
    Play(3.5);
    EXPECT_EQ(Current(), "1_5_CardsWindow_UpgradeCard") << "the hint waits its 4 s";
    EXPECT_FALSE(guide->TextShowed());
    ASSERT_TRUE(AtStep(hintStep)) << Current();
    EXPECT_TRUE(guide->TextShowed());
    Engine::Transform* text = Engine::GameObject::Find("TutorialHelper")->transform().Find("RightPerson/Speech/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject().GetComponent<Engine::Text>()->text(),
              Localization::GetText("TUTORIAL_HELPER_UPGRADE_CARD"));
    // The profile still names the cards tab, so a restart at this point would lead the player back
    // through the collection button.
    EXPECT_EQ(Stored("UI_Tutorial_Step"), "1_4_MainMenu_CardsTab") << "the hint saves nothing";

    // The hint makes way for the information, and once given comes back at once when it is closed unused.
    openInfo();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(guide->TextShowed()) << "the guide steps aside for the card's information";
    MainMenu::CardInfoWindow::Instance()->HideWindow(true);
    // A tenth of a second is far below the 4 s, so the hint showing now can't come from a new
    // wait.
    Play(0.1);
    EXPECT_TRUE(guide->TextShowed()) << "the hint comes back at once";
    EXPECT_EQ(Current(), hintStep);

    // The upgrade goes on from the hint as from the step itself, and the wait ends with it.
    openInfo();
    ASSERT_FALSE(HasFatalFailure());
    // The active cell is asked for after the information was opened again, and its upgrade button
    // is checked before it is used.
    MainMenu::CardInfoScrollViewCell* cell = MainMenu::CardInfoWindow::Instance()->ActiveCell();
    ASSERT_TRUE(cell && cell->_cardUpgradeButton.Get());
    EXPECT_TRUE(PointsAt(*cell->_cardUpgradeButton.Get())) << "the hint points at the upgrade again";
    cell->_cardUpgradeButton->GetComponent<Engine::Button>()->Press();
    ASSERT_TRUE(Saved("1_6_CardsWindow_AddCardToDeck")) << Current();
    auto* collectionTutorial = collection->gameObject().GetComponent<MainMenu::Tutorial::CollectionWindowTutorial>();
    ASSERT_NE(collectionTutorial, nullptr);
    auto hintsAfter = std::make_shared<int>(0);
    // Counts further firings of the idle action from here on. It is added after the upgrade was
    // saved, so the hint shown earlier is not in the count.
    collectionTutorial->_onStayedInCollectionWindow.emplace_back([hintsAfter] { ++*hintsAfter; });
    MainMenu::CardInfoWindow::Instance()->HideWindow(true);
    // Five seconds is past the 4 s wait, so a wait that was still running or had started on
    // closing would have fired.
    Play(5.0);
    EXPECT_EQ(*hintsAfter, 0) << "no hint once the deck step runs, the card's information closed or not";
    EXPECT_EQ(Current(), "1_6_CardsWindow_AddCardToDeck");
    EXPECT_EQ(text->gameObject().GetComponent<Engine::Text>()->text(),
              Localization::GetText("TUTORIAL_HELPER_DECK_SLOT"));
}

// Guards the link between the step records and the menu, which is made by text ids alone: a
// renamed action would still compile but reach no listener.
TEST_F(MenuTutorialEndToEndTest, EveryActionTheBuiltInStepsRunHasItsListenerInTheBuiltMenu) {
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Newcomer", "Tutorial_Big_State": 1,)"
                          R"( "UI_Tutorial_Step": "1_-1_BattleWindow_WaitMainMenuLoaded"})",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtStep("1_0_MainMenu_Welcome")) << Current();
    // Collected after the welcome is reached, when the menu and its listeners have been built.
    std::set<std::string> heard;
    for (const auto* listener : Engine::Object::FindObjectsOfType<MainMenu::Tutorial::TutorialActionListener>(true)) {
        heard.insert(listener->Id());
    }
    for (const auto& step : MetaRegistryData::TutorialStepServerData()) {
        // A step without actions is treated as an empty list. The check does not stop at the first
        // miss, so a single run names every unheard action together with its step.
        for (const std::string& action : step->GetActionIds().value_or(std::vector<std::string>{})) {
            EXPECT_TRUE(heard.contains(action))
                << step->Id << " runs " << action << ", which nothing in the menu hears";
        }
    }
}

// Follows one refused and one accepted name through the window, the counter, the report and the
// save, then goes on to the play button, where the second battle starts.
TEST_F(MenuTutorialEndToEndTest, ARestartAtTheNicknameStepResumesThereAndTheNameAndAvatarEndTheHardPart) {
    // The nickname window opens by itself and stays until a name is taken; then the avatar comes with it.
    auto* names = AtTheNicknameStep();
    ASSERT_NE(names, nullptr);
    Engine::GameObject* youLabel = Engine::GameObject::Find("TutorialNickname");
    ASSERT_NE(youLabel, nullptr);
    EXPECT_TRUE(youLabel->activeSelf()) << "the guide's name for the player shows through the hard part";
    // The tutorial counts the confirm presses since the window opened and whether the generated name was taken.
    auto* tutorial = MainMenu::Tutorial::TutorialSystemPresenter::Instance();
    ASSERT_NE(tutorial, nullptr);
    // Subscribed before the first press, so the step's report can't be missed.
    const auto reported = NicknameReports();
    EXPECT_EQ(tutorial->ChangeNameAttempsCount(), 0) << "the opening starts the count";
    Engine::InputField& input = *names->_inputField.Get();
    // Clears the prefilled name first; otherwise the typed letters would be added to it or refused
    // along with it.
    input.setText({});
    input.ActivateInputField();
    input.ProcessTyping("ab");
    names->_button->onClick().Invoke();
    EXPECT_EQ(tutorial->ChangeNameAttempsCount(), 1) << "a refused name counts as a try";
    // Sets the flag by hand so that the later check means something: the confirm has to clear it
    // for a typed name, and a flag that was false all along would prove nothing.
    tutorial->UsedGeneratedName(true);
    input.setText({});
    input.ActivateInputField();
    input.ProcessTyping("Firstling");
    ASSERT_EQ(input.text(), "Firstling");
    names->_button->onClick().Invoke();
    ASSERT_TRUE(Until([this] { return Stored("Nickname") == "Firstling"; }, 30))
        << "typed " << input.text() << " confirm " << names->_button.Get()->interactable();
    // One refused press and one accepted press make 2. The same number is expected in the report.
    EXPECT_EQ(tutorial->ChangeNameAttempsCount(), 2);
    EXPECT_FALSE(tutorial->UsedGeneratedName()) << "a typed name is no generated one";
    // The nickname step reports the window's presses and that the name was the player's own.
    ASSERT_TRUE(Until([reported] { return !reported->empty(); }));
    EXPECT_EQ(reported->back().NumTry, 2) << "the refused name's press counts too";
    EXPECT_TRUE(reported->back().CustomNumTry);
    EXPECT_EQ(reported->back().Branch, "custom");
    // Compares with this window and not with null, since another window may be registered next.
    ASSERT_TRUE(Until([names] { return Shell::RegisteringPanelController::Instance()->CurrentWindow() !=
                                       static_cast<Shell::IRegisteringWindow*>(names); }))
        << "the window closes on the name taken";
    // The save is already ahead at the second part while the presenter still runs the play
    // button's step. A restart here would resume after the hard part.
    ASSERT_TRUE(Saved("2_0_MainMenu_WaitMainMenuLoaded")) << Current();
    EXPECT_EQ(Current(), "1_9_MainMenu_PlayButton");
    EXPECT_EQ(Stored("Nickname"), "Firstling");
    EXPECT_EQ(Stored("Tutorial_Big_State"), 2) << "the hard part ends with the play button's step";
    EXPECT_FALSE(youLabel->activeSelf()) << "and goes with it";
    EXPECT_NE(Stored("AvatarId"), 0) << "the first avatar went with the nickname's save";

    // The menu's start-up checks may still hold a pop-up or a waiting cover over the hub as the hard part ends:
    // the player taps the play button once it is the first thing under the finger.
    Engine::GameObject& play = *Engine::GameObject::Find("PlayButton");
    std::string top;
    // Fills in the name of the topmost object on each try, so the failure message shows the last
    // thing that covered the button.
    const auto playOnTop = [&] { return Platform::TutorialPlayer::FirstUnderFinger(play, top); };
    ASSERT_TRUE(Until(playOnTop, 30)) << "under the finger: " << top;
    TapOn(*Engine::GameObject::Find("PlayButton"));
    EXPECT_TRUE(AtStep("1_10_MainMenu_SearchStarted")) << Current();
    EXPECT_EQ(Tutorial::NextTutorial::index(), 0) << "the press starts the tutorial's second battle";
}

// In the hard tutorial the input starts with a generated name; confirming it tells the tutorial a generated
// name was taken.
TEST_F(MenuTutorialEndToEndTest, ConfirmingThePrefilledGeneratedNameIsNotedByTheTutorial) {
    auto* names = AtTheNicknameStep();
    ASSERT_NE(names, nullptr);
    auto* tutorial = MainMenu::Tutorial::TutorialSystemPresenter::Instance();
    ASSERT_NE(tutorial, nullptr);
    // Read before the confirm, while the field still holds the offer. Which of the three names
    // comes up is not fixed, so membership is checked and the stored nickname is compared with
    // this copy.
    const std::string generated = names->_inputField.Get()->text();
    const std::vector<std::string> offered = {"Ashwalker", "Emberfang", "Frostmoth"};
    ASSERT_NE(std::ranges::find(offered, generated), offered.end()) << generated;
    // Still false with the generated name in the field: the confirm and not the offer sets the
    // flag.
    EXPECT_FALSE(tutorial->UsedGeneratedName());
    names->_button->onClick().Invoke();
    ASSERT_TRUE(Until([this, &generated] { return Stored("Nickname") == generated; }, 30));
    EXPECT_TRUE(tutorial->UsedGeneratedName());
    EXPECT_EQ(tutorial->ChangeNameAttempsCount(), 1);
}

TEST_F(MenuTutorialEndToEndTest, TheNicknameStepReportsTheGeneratedNameTakenInAnyCase) {
    // With a single name in the list the offer is known beforehand, so the test can type the same
    // name in another case.
    resources.Write("Nicknames.json", R"({"Nicknames": ["Ashwalker"]})");
    LaunchAtTheNicknameStep();
    ASSERT_FALSE(HasFatalFailure());
    const auto reported = NicknameReports();
    using MainMenuClasses::Controller::ChangeNameWindowClasses::ChangeNameWindow;
    ChangeNameWindow* names = ChangeNameWindow::Instance();
    ASSERT_NE(names, nullptr);
    ASSERT_TRUE(Until([names] { return names->_inputField->text() == "Ashwalker"; })) << "offered as it opens";
    Engine::InputField& input = *names->_inputField.Get();
    input.setText("ASHWALKER");
    // The new text has to be accepted before the press, so the button's release is awaited.
    ASSERT_TRUE(Until([names] { return names->_button->interactable(); }));
    names->_button->onClick().Invoke();
    // The name is stored in the case typed. Together with the branch "generated" below, this shows
    // that case is ignored for the comparison and kept for the nickname.
    ASSERT_TRUE(Until([this] { return Stored("Nickname") == "ASHWALKER"; }, 30));
    ASSERT_TRUE(Until([reported] { return !reported->empty(); }));
    EXPECT_EQ(reported->back().NumTry, 1);
    EXPECT_EQ(reported->back().Branch, "generated");
}

// The second battle's win saves the last big state, which the presenter does not resume; the menu it comes back
// to walks on from the battle stage to the soft steps.
TEST_F(MenuTutorialEndToEndTest, BackFromTheSecondBattleTheMenuWalksOnToTheSoftSteps) {
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Firstling", "Tutorial_Big_State": 3,)"
                          R"( "UI_Tutorial_Step": "2_0_MainMenu_WaitMainMenuLoaded", "Monet": 250, "Gems": 50})",
                          3);
    // The start is spelled out here instead of using Launch, because the battle index has to be
    // set before the first scene is created.
    Install();
    Consent();
    Tutorial::NextTutorial::index() = 0; // the battle stage was started in this run
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu));
    ASSERT_TRUE(AtStep("2_1_MainMenu_TrophyRoad")) << Current();
    // The index goes from 0 to 1 exactly. A stage taken twice would leave a higher number, and one
    // not taken would leave 0.
    EXPECT_EQ(Tutorial::NextTutorial::index(), 1) << "the stage after the battle is taken once";
    EXPECT_EQ(Stored("Tutorial_Big_State"), 3);
}

// After the second battle: the trophy road shows itself and fills the tutorial league's bar, the store brings the
// free gift into view with the gem offers blocked, and taking the gift leads to the goodbye that ends the tutorial.
TEST_F(MenuTutorialEndToEndTest, TheSoftStepsShowTheTrophyRoadAndTheStoresGiftAndEndTheTutorial) {
    // The road, offers, chest and store records are needed by this test's steps and have to be in
    // place before the launch.
    WriteTrophyRoad();
    BuiltIn("DataContainers/Server/DailyOffer");
    BuiltIn("DataContainers/Server/Chests/400004_Silver.json");
    BuiltIn("DataContainers/Server/Store");
    // Both ratings are 0, which lies in the tutorial league's single stage, so its bar is the one
    // to be filled.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Firstling", "Tutorial_Big_State": 2,)"
                          R"( "UI_Tutorial_Step": "2_0_MainMenu_WaitMainMenuLoaded", "Monet": 250, "Gems": 50,)"
                          R"( "RealRating": 0, "TrophyRoadRating": 0, "CardsIds": [)" + Owned() + "]}",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());

    // The road opens by itself, from its far end back to the tutorial league, and fills its bars.
    ASSERT_TRUE(AtStep("2_1_MainMenu_TrophyRoad")) << Current();
    auto* road = Engine::Object::FindObjectOfType<MainMenu::TrophyRoadWindowView>(true);
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(Until([road] { return road->IsShown(); })) << "the road opens by itself";
    ASSERT_TRUE(Saved("2_3_TrophyRoadWindow_Close")) << Current();
    auto* helper = Engine::Object::FindObjectOfType<MainMenu::TrophyRoadHelper>(true);
    ASSERT_NE(helper, nullptr);
    bool marked = false;
    // Asks for at least one item that is both the tutorial's and full; a full item of another
    // league does not count.
    for (const auto& item : helper->Data()) {
        marked = marked || (item->GetIsTutorialItem() && item->GetTutorialItemIsFull());
    }
    EXPECT_TRUE(marked) << "the tutorial league's item is full once its bar is";
    // The guides' arrow marks the training league, whose bar filled, until the road is left.
    auto* roadArrow = Engine::Object::FindObjectOfType<MainMenu::Tutorial::TutorialArrowView>(true);
    ASSERT_NE(roadArrow, nullptr);
    ASSERT_TRUE(Until([roadArrow] { return roadArrow->_arrowIcon->enabled(); })) << "shown over the road";
    // This is the hand pointer, a different object from the road's arrow found above. It is kept
    // to check at the end of the store's steps that it has gone.
    auto* arrow = Pointer();
    ASSERT_NE(arrow, nullptr);
    Engine::Transform* close = road->_window->transform().Find("Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(PointsAt(close->gameObject())) << "the pointer shows the way out";
    TapOn(close->gameObject());

    // The store opens on its daily offers with the tutorial's gift first; the gem offers only give a hint.
    ASSERT_TRUE(AtStep("2_5_StoreWindow_FreeGift")) << Current();
    EXPECT_FALSE(roadArrow->_arrowIcon->enabled()) << "the road's arrow went with the road";
    auto* store = Engine::Object::FindObjectOfType<Shop::StoreUnit>(true);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->_windowView->IsOpened());
    EXPECT_EQ(store->_windowView->ShownSection(), 1) << "scrolled to the daily offers";
    auto* shop = Engine::Object::FindObjectOfType<MainMenu::Tutorial::TutorialShopAction>(true);
    ASSERT_NE(shop, nullptr);
    Shop::StoreBundlePresenter* gift = shop->FreeGift();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->GetData()->GetId(), "daily_gift_silver_tome");
    // Without this the loop below would pass on an empty list and prove nothing about the block.
    ASSERT_FALSE(store->_gems->GetItemPresenters().empty());
    for (Shop::StoreBundlePresenter* gems : store->_gems->GetItemPresenters()) {
        EXPECT_TRUE(gems->View().Locked) << "the gem offers are blocked while the gift is taken";
    }
    EXPECT_TRUE(PointsAt(gift->gameObject())) << "the pointer moves to the gift";

    // Taking the gift through its buy window ends the store's steps and frees the gem offers.
    ASSERT_TRUE(Testing::Tap(gift->gameObject().name()));
    const auto windowOpen = [] {
        Engine::GameObject* window = Engine::GameObject::Find("ChestBuyWindow");
        return window && window->activeInHierarchy();
    };
    ASSERT_TRUE(Until(windowOpen)) << "the gift is a chest";
    ASSERT_TRUE(Testing::Tap("ChestBuyWindow/BuyButton"));
    // The gift is the first entry of the stored offers. The purchase is awaited before the window
    // is closed, to separate the buying from the step's end.
    ASSERT_TRUE(Until([this] { return Stored("DailyOfferCurrentList")[0].value("Purchased", false); }, 30))
        << profiles->Member("DailyOfferCurrentList");
    // Buying alone must not advance the tutorial; closing the window does.
    EXPECT_EQ(Current(), "2_5_StoreWindow_FreeGift") << "taken once its window is left";
    ASSERT_TRUE(Testing::Tap("ChestBuyWindow/CloseButton"));
    ASSERT_TRUE(Saved("2_6_StoreWindow_GiftTaken")) << Current();
    for (Shop::StoreBundlePresenter* gems : store->_gems->GetItemPresenters()) {
        EXPECT_FALSE(gems->View().Locked);
    }
    EXPECT_FALSE(arrow->IsShown());

    // The gift's chest opens; the goodbye is read out a countdown, then a tap anywhere ends the tutorial.
    ASSERT_TRUE(OpeningShown());
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    // Shared with the handler because the finished event is static: the subscription is not tied
    // to this test's presenter or variables.
    auto finished = std::make_shared<bool>(false);
    TutorialSystemPresenter::OnFinished() += [finished] { *finished = true; };
    Engine::Transform* speech =
        Engine::GameObject::Find("TutorialHelper")->transform().Find("RightPerson/Speech");
    ASSERT_NE(speech, nullptr);
    auto* gate = Engine::GameObject::Find("TapChecker")->GetComponent<MainMenu::Tutorial::TapCheckerView>();
    ASSERT_NE(gate, nullptr);
    // The catcher lies two levels below the canvas, and its size has to equal the canvas for taps
    // near the edges to count.
    Engine::GameObject& menuCanvas = gate->transform().parent()->parent()->gameObject();
    EXPECT_FLOAT_EQ(Engine::RectOf(gate->gameObject()).rect().width, Engine::RectOf(menuCanvas).rect().width)
        << "the catcher takes a tap anywhere";
    EXPECT_FLOAT_EQ(Engine::RectOf(gate->gameObject()).rect().height, Engine::RectOf(menuCanvas).rect().height);
    // A tap during the countdown would not end the tutorial, so the test waits until the catcher
    // accepts one.
    ASSERT_TRUE(Until([gate] { return gate->WaitingTap(); }));
    // The speech panel is simply a place on the screen; the catcher covers it and takes the tap.
    TapOn(speech->gameObject());
    ASSERT_TRUE(Saved("2_7_MainMenu_TutorialEnd")) << Current();
    EXPECT_FALSE(gate->gameObject().activeSelf()) << "the catcher lets the menu's taps through again";
    ASSERT_TRUE(Until([this] { return Stored("Tutorial_Big_State") == 3; }, 30)) << profiles->Document();
    EXPECT_TRUE(*finished);
}

// While the tutorial runs, the play screen shows the tutorial's league in place of the player's standing and the
// league window opens hard on that league, its scroll taking no touch until the window lets go; the tutorial's
// end brings the standing and the plain opening back.
TEST_F(MenuTutorialEndToEndTest, WhileTheTutorialRunsThePlayScreenAndTheLeagueWindowShowTheTutorialsLeague) {
    WriteTrophyRoad();
    // The rating of 150 belongs to bronze, so the tutorial's league can't be showing because of
    // the player's rating. It has to come from the running tutorial.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Firstling", "Tutorial_Big_State": 2,)"
                          R"( "UI_Tutorial_Step": "2_3_TrophyRoadWindow_Close", "Monet": 250, "Gems": 50,)"
                          R"( "RealRating": 150, "TrophyRoadRating": 150})",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtStep("2_3_TrophyRoadWindow_Close")) << Current();
    auto* standing = Engine::Object::FindObjectOfType<MainMenu::CurrentProfileRating>(true);
    ASSERT_NE(standing, nullptr);
    Engine::Transform* tutorialLeague =
        standing->transform().parent()->Find(std::string(MainMenu::Tutorial::TutorialLeagueName));
    ASSERT_NE(tutorialLeague, nullptr);
    EXPECT_TRUE(tutorialLeague->gameObject().activeSelf());
    EXPECT_FALSE(standing->gameObject().activeSelf());
    // The blank inside the localization key is part of it and has to stay as written for the
    // lookup to match.
    EXPECT_EQ(tutorialLeague->gameObject().GetComponent<Engine::Text>()->text(),
              Localization::GetText("TUTORIAL_TXT_ STAGE_ADVANCE"))
        << "the tutorial's stage by its big state";

    MainMenu::LeagueWindow* window = MainMenu::LeagueWindow::Instance();
    ASSERT_NE(window, nullptr);
    window->Open();
    // Checked before any frame is played after the opening, while the scroll is still under way.
    // One second later both the flag and the touch block have to be released.
    EXPECT_TRUE(window->HardOpen);
    EXPECT_FALSE(window->_scrollGroup->blocksRaycasts()) << "held while it scrolls";
    Play(1.0);
    // The tutorial's league comes first in the window, ahead of bronze.
    EXPECT_EQ(window->SelectedIndex, 0) << "on the tutorial's league";
    EXPECT_FALSE(window->HardOpen) << "released once there";
    EXPECT_TRUE(window->_scrollGroup->blocksRaycasts());
    window->ForcedHideWindow();
    // Closed before its scroll has ended, the window lets go too.
    window->Open();
    // Called with no time played since the opening, so the release can't come from the scroll
    // reaching its end. Without a release on closing, the next opening would find the scroll still
    // blocked.
    window->ForcedHideWindow();
    EXPECT_FALSE(window->HardOpen);
    EXPECT_TRUE(window->_scrollGroup->blocksRaycasts()) << "released with the window";

    // Runs the closing step directly instead of walking through the store, since the views after
    // the tutorial are what matters here.
    TutorialSystemPresenter::Instance()->RunUIStep("2_7_MainMenu_TutorialEnd");
    ASSERT_TRUE(Until([this] { return Stored("Tutorial_Big_State") == 3; }, 30)) << profiles->Document();
    ASSERT_TRUE(Until([standing] { return standing->gameObject().activeSelf(); }));
    EXPECT_FALSE(tutorialLeague->gameObject().activeSelf());
    window->Open();
    EXPECT_FALSE(window->HardOpen) << "a plain opening once the tutorial is over";
    Play(1.0);
    // Compared with the window's own index for the player's league, after the same one second as
    // the guided opening was given.
    EXPECT_EQ(window->SelectedIndex, window->CurrentLeagueIndex());
    window->ForcedHideWindow();
}

// The steps the running menu reports reach the collector in their order, without a branch where the step has
// none, each with the touches since the step before as its tries.
TEST_F(MenuTutorialEndToEndTest, TheHardStepsReachTheCollectorInOrderWithTheTouchesBetweenThem) {
    // Set up on the backend before the launch, so that the events sent during the start-up are
    // collected too.
    const CollectorRoutes collector(backend);
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Newcomer", "Tutorial_Big_State": 1,)"
                          R"( "UI_Tutorial_Step": "1_-1_BattleWindow_WaitMainMenuLoaded", "CurrentChestKeys": 0,)"
                          R"( "Monet": 250, "Gems": 50, "Chests": [], "CardsIds": [)" + Owned() + "]}",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtStep("1_0_MainMenu_Welcome")) << Current();
    Engine::Transform* speech = Engine::GameObject::Find("TutorialHelper")->transform().Find("RightPerson/Speech");
    ASSERT_NE(speech, nullptr);
    Play(1.0);
    // The one touch of this test. It falls between the second and the third report and should be
    // counted in the third alone.
    TapOn(speech->gameObject());
    ASSERT_TRUE(Saved("1_1_MainMenu_FirstTome")) << Current();

    // Builds one line for each hard step, such as "2 tries 1", and adds the branch when the event
    // has one, so an unwanted branch breaks the comparison. A missing key or count shows as a
    // question mark.
    const auto hardSteps = [&collector] {
        std::vector<std::string> steps;
        for (const CollectorRoutes::Event& event : collector.EventsOfType("tutorial")) {
            if (event.Value("tutorial_type") == "hard") {
                const std::optional<std::string> branch = event.Value("branch");
                steps.push_back(event.Value("step_key").value_or("?") + " tries " +
                                event.Value("num_try").value_or("?") + (branch ? " branch " + *branch : ""));
            }
        }
        return steps;
    };
    // Waits for at least three events and then compares the whole list, so an extra or repeated
    // step that has arrived by then fails the test as well.
    ASSERT_TRUE(Until([&hardSteps] { return hardSteps().size() >= 3; }, 30));
    EXPECT_EQ(hardSteps(), (std::vector<std::string>{"0 tries 0", "1 tries 0", "2 tries 1"}));
}

} // namespace
} // namespace VT::MenuTutorialTesting
