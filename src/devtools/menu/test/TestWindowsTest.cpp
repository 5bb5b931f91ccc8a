// The developer test windows' own rules: the tips stepping, the hint manager's one instance, the cards a
// collection test adds, the fixed gift, the chest stress test's time budget and the fake profiles' log lines;
// and the developer menu placing them.

#include "devtools/menu/TestWindows.h"

#include "devtools/menu/DeveloperMenu.h"

#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/squads/clans/ClanHelpRequestMenu.h"
#include "testing/ManualRuntime.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::DevTools {
namespace {

using MainMenuClasses::View::HintTestClasses::HintTestManagerView;
using MainMenuClasses::View::HintTestClasses::HintTestWindow;

// Creates the developer test windows on bare objects, calls their actions directly or through the
// developer menu's buttons, and reads the results from their fields, texts and log lines. Tests
// that depend on cards or localization write that data first and load it before the windows use
// it. Destruction, coroutines and timers move on only inside Until, so a test calls it before
// checking anything that is not immediate. Two tests index the menu's buttons by object name and
// press them, which ties each button to the action it is named after.
struct TestWindowsTest : MetaTest::MetaFixture, Testing::ManualRuntime {};

// The text is a localization key, not the words shown: TIP_A comes out as "Dodge" in the first
// test.
DataContainers::Tip TipOf(const std::string& text) {
    DataContainers::Tip tip;
    tip.Text = text;
    return tip;
}

// Shows that the two lists have separate positions. The standard one starts at 0 with TIP_A and,
// although a priority tip comes between, goes on to 1, wraps to 0 and reaches 1 again: TIP_B,
// TIP_A, TIP_B.
TEST_F(TestWindowsTest, HintsStepThroughEachListOnItsOwnAndWrapPastTheEnd) {
    Localize("\"LDSCR_TXT_TIP\": \"Tip\", \"TIP_A\": \"Dodge\", \"TIP_B\": \"Heal\", \"TIP_P\": \"Run\"");
    Engine::GameObject& root = Engine::GameObject::Create("Hint");
    auto* window = root.AddComponent<HintTestWindow>();
    Engine::GameObject& content = Engine::GameObject::Create("Window");
    // Starts inactive so that ShowWindow has something to change. It is an object apart from the
    // component's own, so it can still be inspected after the component is destroyed.
    content.SetActive(false);
    window->_window = &content;
    auto* key = Engine::GameObject::Create("Key").AddComponent<Engine::Text>();
    auto* hint = Engine::GameObject::Create("Text").AddComponent<Engine::Text>();
    window->_hintKeyText = key;
    window->_hintText = hint;
    window->_tipsData = std::make_shared<DataContainers::TipsData>();
    window->_tipsData->StandartTips = {TipOf("TIP_A"), TipOf("TIP_B")};
    window->_tipsData->PriorityTips = {TipOf("TIP_P")};

    window->ShowWindow();
    EXPECT_TRUE(content.activeSelf());
    EXPECT_EQ(key->text(), "TIP_A") << "the first call shows the first tip";
    // Built from the localized LDSCR_TXT_TIP, a colon and the localized tip, while the key field
    // shows the raw key.
    EXPECT_EQ(hint->text(), "Tip: Dodge");
    window->SetNextPriorityTip();
    EXPECT_EQ(key->text(), "TIP_P");
    EXPECT_EQ(hint->text(), "Tip: Run");
    for (const char* expected : {"TIP_B", "TIP_A", "TIP_B"}) {
        window->SetNextStandartTip();
        EXPECT_EQ(key->text(), expected) << "the standard index is untouched by the priority list";
    }
    // With one entry the position goes from 0 back to 0.
    window->SetNextPriorityTip();
    EXPECT_EQ(window->_priorityTipIndex, 0) << "a list of one wraps onto itself";

    // Freed, not only cleared: a read past the end would not find the old tip.
    std::vector<DataContainers::Tip>().swap(window->_tipsData->PriorityTips);
    window->SetNextPriorityTip();
    EXPECT_EQ(key->text(), "TIP_P") << "an empty list changes nothing";
    EXPECT_EQ(window->_priorityTipIndex, 0);

    window->HideWindow();
    // Gives the destruction time to take effect before GetComponent looks for the component.
    Until(now + 0.1);
    EXPECT_FALSE(content.activeSelf());
    EXPECT_EQ(root.GetComponent<HintTestWindow>(), nullptr) << "hiding destroys the component";
}

TEST_F(TestWindowsTest, ASecondHintManagerLogsAndStaysIdleAndTheFirstClearsTheInstanceWhenDestroyed) {
    Engine::LogCapture log;
    auto* first = Engine::GameObject::Create("Hints").AddComponent<HintTestManagerView>();
    auto* second = Engine::GameObject::Create("Hints2").AddComponent<HintTestManagerView>();
    EXPECT_EQ(HintTestManagerView::Instance(), first);
    // Checked without running the runtime in between, so the duplicate has to be noticed while the
    // component is being added.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, HintTestManagerView::DuplicateError));
    // The idle component goes first: if its teardown cleared the instance without comparing it
    // with itself, the first manager would be lost here.
    Engine::Object::Destroy(second);
    Until(now + 0.1);
    EXPECT_EQ(HintTestManagerView::Instance(), first) << "the idle one's end leaves the instance";
    Engine::Object::Destroy(first);
    Until(now + 0.1);
    EXPECT_EQ(HintTestManagerView::Instance(), nullptr);
}

TEST_F(TestWindowsTest, TheDeveloperMenuMakesTheTestsWithAButtonForEachActionAndAShownHintWindow) {
    Engine::GameObject& canvas = Engine::GameObject::Create("MenuCanvas");
    Engine::GameObject& controls = DeveloperMenu::AddToMenuCanvas(canvas);
    // Passing true includes inactive objects, so the search does not depend on which controls are
    // visible.
    auto* manager = controls.GetComponentInChildren<HintTestManagerView>(true);
    ASSERT_NE(manager, nullptr);
    HintTestWindow* window = manager->ShowWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->_window.Get(), nullptr);
    EXPECT_TRUE(window->_window->activeSelf());

    // Keyed by the object's name; two buttons of one name would leave only the later one in the
    // map.
    std::map<std::string, Engine::Button*> buttons;
    for (Engine::Button* button : controls.GetComponentsInChildren<Engine::Button>(true)) {
        buttons[button->gameObject().name()] = button;
    }
    for (const char* action : {"ShowTextDialogWindow",
                               "ShowKickDialogWindow",
                               "ShowHintWindow",
                               "CreateProfiles",
                               "OpenProfileWindow",
                               "AddTestDeathMatchHistory",
                               "AddTestDuelHistory",
                               "GenerateGiftsClientData",
                               "ShowGiftsWindow",
                               "SendRequest",
                               "SendTargetRequest",
                               "ShowSeasonResult",
                               "Push",
                               "ClaimAllRewards",
                               "SetData",
                               "SkipTutorial",
                               "SkipAllTutorial",
                               "CheckServiceManager",
                               "CheckProfileModel",
                               "UnlockAll",
                               "ResizeRenderTexture",
                               "ToggleQuestLogger",
                               "SimulateRescale"}) {
        // Comes before the lookup because operator[] would insert a null button for a missing
        // name, and the next line would dereference it.
        ASSERT_TRUE(buttons.contains(action)) << action;
        // Exactly one listener: none would be a dead button, two would run the action twice.
        EXPECT_EQ(buttons[action]->onClick().GetListenerCount(), 1) << action;
    }
    auto* fakes = controls.GetComponentInChildren<MainMenuClasses::Test::FakeProfilesTest>(true);
    ASSERT_NE(fakes, nullptr);
    buttons["CreateProfiles"]->onClick().Invoke();
    // No count was configured, so five is the component's default.
    EXPECT_EQ(fakes->_profiles.size(), 5U) << "the button runs its action";
}

TEST_F(TestWindowsTest, TheClanRequestMenuTestShowsTheMenuAndFillsItFromItsDocument) {
    // The second argument separates the listed cards from the others: 0 and 1 are shown, 2 is not.
    // They are written out of order, so the expected card_a, card_b also shows that the list does
    // not follow the writing order.
    Card("card_b", 1);
    Card("card_a", 0);
    Card("card_e", 2);
    Reload();
    Engine::GameObject& canvas = Engine::GameObject::Create("MenuCanvas");
    // The request menu goes onto the canvas before the developer menu is added, and the test
    // component is then looked up on the request menu's own object.
    MainMenu::Clans::ClanHelpRequestMenuWindow& menu = MainMenu::Clans::AddClanHelpRequestMenuWindow(canvas);
    Engine::GameObject& controls = DeveloperMenu::AddToMenuCanvas(canvas);
    auto* test = menu.gameObject()
                     .GetComponent<MainMenuClasses::Test::ClanHelpRequestMenuWindowClasses::ClanHelpRequestMenuWindowTest>();
    ASSERT_NE(test, nullptr) << "the test sits on the request menu's object";
    std::map<std::string, Engine::Button*> buttons;
    for (Engine::Button* button : controls.GetComponentsInChildren<Engine::Button>(true)) {
        buttons[button->gameObject().name()] = button;
    }
    ASSERT_TRUE(buttons.contains("OpenClanHelpRequestMenu"));
    ASSERT_TRUE(buttons.contains("InitClanHelpRequestMenu"));
    // Reads the views afresh on each call, so the same lambda serves before and after each fill.
    const auto listed = [&menu] {
        std::vector<std::string> ids;
        for (const auto& view : menu.CardViews()) {
            ids.push_back(view.Get()->ItemData()->Id);
        }
        return ids;
    };

    // Showing toggles this child and not the menu object itself, which carries the component.
    Engine::GameObject& content = menu.transform().Find("Content")->gameObject();
    EXPECT_FALSE(content.activeSelf());
    buttons["OpenClanHelpRequestMenu"]->onClick().Invoke();
    EXPECT_TRUE(content.activeSelf());
    EXPECT_TRUE(listed().empty()) << "opening alone lists nothing";
    // Without a document of its own, every card the data shows; only the Common and the Rare ones are listed.
    buttons["InitClanHelpRequestMenu"]->onClick().Invoke();
    EXPECT_EQ(listed(), (std::vector<std::string>{"card_a", "card_b"}));
    // Closed between the two fills, so the second one starts from a hidden menu.
    menu.HideWindow();

    DataContainers::CardData held;
    held.Id = "card_b";
    // Set after the button was wired, so the action has to read the document when it is pressed.
    // Only card_b may appear, which proves that the old list is replaced and not extended.
    test->_playerClientData.CardsIds = std::vector<DataContainers::CardData>{held};
    buttons["InitClanHelpRequestMenu"]->onClick().Invoke();
    EXPECT_EQ(listed(), (std::vector<std::string>{"card_b"})) << "a configured document is shown as it is";
}

// Of the five cards, the hidden, the coming-soon and the update card are skipped and card_b is
// already held, so only card_a is added, behind the held one.
TEST_F(TestWindowsTest, UnlockedCardsAddEachShownCardOnceInDataOrderAndKeepTheHeldOnes) {
    Card("card_a", 0);
    Card("card_b", 1);
    Card("card_update_1", 0);
    Card("card_hidden", 0, 0, "\"Hide\": true");
    Card("card_soon", 0, 0, "\"IsComingSoon\": true");
    Reload();
    DataContainers::ProfileData profile;
    DataContainers::CardData held;
    held.GUID = "g-b";
    held.Id = "card_b";
    // Values unlike those of a new card, so a held card that was replaced or reset would be
    // noticed.
    held.Count = 7;
    held.Level = 3;
    // CardsIds is optional, and emplace creates the list before the card is added.
    profile.CardsIds.emplace().push_back(held);

    MainMenuClasses::Test::CollectionsWindowClasses::CollectionsWindowTest::AddMissingCards(profile);
    ASSERT_TRUE(profile.CardsIds);
    std::vector<std::string> ids;
    for (const auto& card : *profile.CardsIds) {
        ids.push_back(card.Id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"card_b", "card_a"}));
    EXPECT_EQ((*profile.CardsIds)[0].Count, 7);
    EXPECT_EQ((*profile.CardsIds)[0].Level, 3);
    // An added card starts with a count of 1, level 0 and an identifier of its own.
    EXPECT_EQ((*profile.CardsIds)[1].Count, 1);
    EXPECT_EQ((*profile.CardsIds)[1].Level, 0);
    EXPECT_FALSE((*profile.CardsIds)[1].GUID.empty());

    MainMenuClasses::Test::CollectionsWindowClasses::CollectionsWindowTest::AddMissingCards(profile);
    EXPECT_EQ(profile.CardsIds->size(), 2U) << "a second pass adds nothing";
}

TEST_F(TestWindowsTest, TheGiftIsFiveFixedGiftsAndNothingShowsBeforeItIsMade) {
    auto* test =
        Engine::GameObject::Create("Gifts").AddComponent<MainMenuClasses::Test::GiftsClasses::GiftsManagerViewTest>();
    // Called before any data exists: it must return quietly and must not generate the gifts
    // itself.
    test->ShowGiftsWindow();
    EXPECT_FALSE(test->_giftsClientData);
    test->GenerateGiftsClientData();
    ASSERT_TRUE(test->_giftsClientData);
    std::vector<std::pair<std::string, int>> gifts;
    for (const auto& gift : test->_giftsClientData->GiftList) {
        gifts.emplace_back(gift.GetId(), gift.GetCount());
    }
    // Ids, counts and order are all compared, so a change to the fixed gift has to be made here as
    // well.
    EXPECT_EQ(gifts, (std::vector<std::pair<std::string, int>>{
                         {"400009", 1}, {"200002", 100}, {"500001", 50}, {"500007", 50}, {"skin_01_01_06", 1}}));
}

TEST_F(TestWindowsTest, TheStressTestEndsAfterItsBudgetAndStartsAgainWithAFreshOne) {
    auto* test = Engine::GameObject::Create("Harvest")
                     .AddComponent<MainMenuClasses::View::ChestHarvestWindowClasses::ChestHarvestWindowTest>();
    // Short values keep the run small. They are set before the start, which copies the maximum
    // into the remaining time.
    test->_maxTestTime = 3.0F;
    test->_skipDelay = 0.5F;
    test->StartStressTest();
    EXPECT_FLOAT_EQ(test->_testRemainTime, 3.0F);
    Until(now + 2.5);
    EXPECT_GT(test->_testRemainTime, 0.0F) << "still running inside its budget";
    // 4.5 seconds in all, past the budget of 3, with room for the step that is running when it is
    // used up.
    Until(now + 2.0);
    EXPECT_LE(test->_testRemainTime, 0.0F);
    // The flag is read as the sign of another round, so false after the end means that none was
    // begun.
    EXPECT_FALSE(test->_chestIsNull) << "it ended rather than starting over";
    Until(now + 2.0);
    EXPECT_LE(test->_testRemainTime, 0.0F) << "nothing restarts it";

    test->StartStressTest();
    EXPECT_FLOAT_EQ(test->_testRemainTime, 3.0F) << "a fresh budget";
    Until(now + 1.0);
    // Sets the remaining time to exactly zero during a run. The end condition therefore has to
    // include zero, and nothing may be subtracted afterwards, as the value is compared exactly.
    test->_testRemainTime = 0.0F;
    Until(now + 1.0);
    EXPECT_EQ(test->_testRemainTime, 0.0F) << "a budget spent to exactly nothing ends the run too";
    test->StartStressTest();
    Until(now + 1.0);
    // Stopped after about one of its three seconds: the unused budget stays where it was and is
    // not set to zero, so time left over does not mean that the test is running.
    test->StopStressTest();
    const float left = test->_testRemainTime;
    EXPECT_GT(left, 0.0F);
    Until(now + 1.0);
    EXPECT_FALSE(test->_chestIsNull) << "stopped: no restart";
}

TEST_F(TestWindowsTest, FakeProfilesLogOneLinePerProfileWithItsNameRatingAndLeague) {
    Engine::LogCapture log;
    auto* test = Engine::GameObject::Create("Fakes").AddComponent<MainMenuClasses::Test::FakeProfilesTest>();
    test->_profilesCount = 3;
    test->_leagueNumber = 2;
    test->_maxRating = 1000;
    test->CreateProfiles();
    ASSERT_EQ(test->_profiles.size(), 3U);
    // The creator's own complaints about the bare data aside.
    std::vector<std::string> lines;
    for (const std::string& line : log.Messages(Engine::LogLevel::Error)) {
        // The capture holds all errors, so lines with the creator's prefix are dropped before
        // counting.
        if (!line.starts_with("[ProfileDataCreator]")) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), 3U);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& profile = test->_profiles[i];
        // League number and stage joined by a dash, so number 2 with stage 1 reads "2-1"; a
        // profile without league data must log "0-0". The expectation is built from the created
        // profile, since its values are not fixed by the test.
        const std::string league = profile.LeagueData ? std::to_string(profile.LeagueData->Number) + "-" +
                                                            std::to_string(profile.LeagueData->StageId)
                                                      : "0-0";
        EXPECT_EQ(lines[i], profile.Nickname + ", " + std::to_string(profile.RealRating) + ", " + league);
    }
    // Three profiles make 0 to 2 the valid indexes; -1 and 3 lie just outside and must give null.
    for (auto [index, opened] : {std::pair{-1, false}, std::pair{0, true}, std::pair{2, true}, std::pair{3, false}}) {
        test->_openIndex = index;
        // Compares addresses, so the result has to point into _profiles and not at a copy. The
        // cast runs only for valid indexes, so -1 is not turned into a huge one.
        EXPECT_EQ(test->ProfileToOpen(), opened ? &test->_profiles[static_cast<std::size_t>(index)] : nullptr) << index;
    }
    test->_openIndex = 3;
    test->OpenProfileWindow(); // past the end: nothing, and no crash
}

} // namespace
} // namespace VT::DevTools
