/*
 * Checks the deck tabs, card slots, mana gauge and deck name field of the collection window
 * against the profile behind them. A test first shapes the decks, level and settings, then calls
 * Open, acts through the controllers and lets frames pass. Requests go through a queue that can
 * hold them back, which is how the tests look at the time between a press and its answer. Changes
 * made to the data by hand are passed on with Apply before their effect is read.
 */
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/DeckCopying.h"
#include "menu/cards/collection/test/CollectionTesting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/CardViewAnimations.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/WarningWindow.h"
#include "profile/operations/CardOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

// Opening is left to the tests, because the window must be built after the data it is to show has
// been set.
struct DecksTest : CollectionTesting::CollectionFixture {
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
    CollectionsWindow* window = nullptr;
    CardsSetsController* tabs = nullptr;

    DecksTest() {
        // Card cN costs N mana, and the averages expected further down rest on that.
        for (int i = 1; i <= 8; ++i) {
            Weapon("c" + std::to_string(i), 0, i);
        }
        // c7 and c8 stay known but not owned, so they have no place among the unlocked cards.
        Own({{"c1", 1, 0}, {"c2", 1, 0}, {"c3", 1, 0}, {"c4", 1, 0}, {"c5", 1, 0}, {"c6", 1, 0}});
        Decks({{"c1", "c2"}, {"c3"}, {"c4", "c5"}, {"c6"}, {"c1"}});
    }
    // Can be called again once the former window is destroyed; both pointers then move to the new
    // one.
    void Open() {
        window = &AddCollectionsWindow(canvas);
        tabs = canvas.GetComponentInChildren<CardsSetsController>(true);
        Frames(2);
    }
    // Picks the deck switches out of everything the queue ran, in running order, so other requests
    // sent by the window do not disturb the comparison.
    std::vector<int> SentSwitches() const {
        std::vector<int> sent;
        for (const auto& operation : queue.ran) {
            if (auto* change = dynamic_cast<Requests::CollectionChangeActiveCardSetRequest*>(operation.get())) {
                sent.push_back(change->Index);
            }
        }
        return sent;
    }
};

TEST_F(DecksTest, QuickTabsSendOneSwitchAtATimeAndOnlyTheLatestAfterIt) {
    Open();
    int sounds = 0;
    tabs->_onPlaySound += [&sounds] { ++sounds; };
    // Held requests stay unanswered, so the first switch is still in flight when the next two tabs
    // are pressed.
    queue.hold = true;
    tabs->SetCardSet(1);
    tabs->SetCardSet(2);
    tabs->SetCardSet(3);
    Frames(1);
    EXPECT_EQ(queue.held.size(), 1U) << "one switch in flight";
    // Holding ends before the release, so the switch that follows the answer runs at once and is
    // not held in turn. Deck 2 is overtaken by deck 3 and is not sent at all.
    queue.hold = false;
    queue.Release();
    Frames(2);
    EXPECT_EQ(SentSwitches(), (std::vector<int>{1, 3}));
    EXPECT_EQ(data.ActiveSetIndex, 3);
    EXPECT_EQ(window->Slots()->GetCardIds(), (std::vector<std::string>{"c6"})) << "the slots follow the profile";
    tabs->SetCardSet(3);
    Frames(1);
    EXPECT_EQ(SentSwitches(), (std::vector<int>{1, 3})) << "the deck already asked for sends nothing";
    // Three quick presses and the repeated one make four sounds, against two requests.
    EXPECT_EQ(sounds, 4) << "but plays the tab sound";
}

TEST_F(DecksTest, TheFirstDeckSwitchPutsTheCardsBackInTheirSortedPlaces) {
    Decks({{"c1", "c2"}, {"c3"}, {"c4", "c5"}, {"c6"}, {"c1"}});
    Open();
    tabs->SetCardSet(2);
    Frames(2);
    // The check on the table below makes sense only once c4 and c5 have left it for the slots.
    ASSERT_EQ(window->Slots()->GetCardIds(), (std::vector<std::string>{"c4", "c5"}));
    std::vector<std::string> unlocked;
    for (CardUIModel* card : window->CardsListTable()->UnlockedCardsPage()->CardList()) {
        unlocked.push_back(card->Id());
    }
    // Six cards are owned and c4 and c5 are in the slots. c1 and c2, coming back from the first
    // deck, must stand at the front and not behind c3 and c6.
    EXPECT_EQ(unlocked, (std::vector<std::string>{"c1", "c2", "c3", "c6"}));
}

TEST_F(DecksTest, TheNextDeckFollowsTheActiveOneAroundTheEndAndAProfileWithoutDecksHasNone) {
    // Deck 4 is the last of five, so the next one is deck 0.
    Decks({{"c1", "c2"}, {"c3"}, {"c4", "c5"}, {"c6"}, {"c1"}}, 4);
    Open();
    tabs->NextSet();
    EXPECT_EQ(window->Slots()->GetCardIds(), (std::vector<std::string>{"c1", "c2"}));
    // With no decks there is no next index to work out; the call must leave the slots as they
    // were.
    data.ActiveCardsSet->clear();
    Apply();
    tabs->NextSet();
    EXPECT_EQ(window->Slots()->GetCardIds(), (std::vector<std::string>{"c1", "c2"})) << "nothing to go to";
}

// Two decks are the same when they hold as many ids and every id of the first is in the second, in any order;
// an index outside the saved decks matches nothing.
TEST_F(DecksTest, TwoDecksCompareByTheirCardsInAnyOrderAndADeckOutsideTheSavedOnesMatchesNone) {
    // Deck 1 is deck 0 reversed, deck 2 differs in one card, deck 3 is a part of deck 0 and deck 4
    // is empty. The pair 3 and 0 shows why the counts matter: every id of deck 3 is in deck 0, yet
    // they are not the same.
    Decks({{"c1", "c2"}, {"c2", "c1"}, {"c1", "c3"}, {"c1"}, {}});
    Open();
    const struct {
        int first;
        int second;
        bool same;
    } cases[] = {
        {0, 1, true},   {1, 0, true},  {0, 0, true},   {4, 4, true},  {0, 2, false},
        {0, 3, false},  {3, 0, false}, {0, 4, false},  {4, 3, false}, {-1, 0, false},
        {0, -1, false}, {5, 0, false}, {0, 5, false},  {4, 5, false}, {-1, -1, false},
    };
    // Two empty decks match, as 4 and 4 do, but a missing deck does not match even itself, as -1
    // and -1 show.
    for (const auto& c : cases) {
        EXPECT_EQ(tabs->CompareSets(c.first, c.second), c.same) << c.first << " against " << c.second;
    }
}

TEST_F(DecksTest, DecksThreeAndFourLockBelowTheUnlockLevelAndUnlockFromIt) {
    Asset("DataContainers/Server/PlayerCardsSettings", "VT.DataContainers.PlayerCardsSettings",
          R"("CardSetsUnlockedLevel": 5)");
    const struct {
        int level;
        bool locked;
    } cases[] = {{4, true}, {5, false}, {6, false}};
    for (const auto& c : cases) {
        // The saved flags are the opposite of what the level asks for, so the test passes only if
        // they get corrected. At level 4 decks 3 and 4 are saved open and must end up locked.
        Decks({{"c1"}, {"c2"}, {"c3"}, {"c4"}, {"c5"}}, 0, {false, false, false, !c.locked, !c.locked});
        data.Level = c.level;
        Apply();
        Open();
        // Guards the indexing below: a shorter list stops the test here.
        ASSERT_EQ(profile->ActiveCardsSet().size(), 5U);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(profile->ActiveCardsSet()[i]->Locked, i >= 3 && c.locked) << "level " << c.level << " deck " << i;
        }
        // Removes the window at once, so the search in the next Open cannot find the tabs of this
        // one.
        Engine::Object::DestroyImmediate(&window->gameObject());
    }
}

TEST_F(DecksTest, ALiveLevelChangeUnlocksDecksThreeAndFourAtTheUnlockLevelAndLocksThemBelowIt) {
    Asset("DataContainers/Server/PlayerCardsSettings", "VT.DataContainers.PlayerCardsSettings",
          R"("CardSetsUnlockedLevel": 5)");
    data.Level = 4;
    // Here the flags already agree with level 4, so whatever the queue runs after a step comes
    // from the level change.
    Decks({{"c1"}, {"c2"}, {"c3"}, {"c4"}, {"c5"}}, 0, {false, false, false, true, true});
    Open();
    // Reads the lock picture of the tab, which has to follow the saved flag checked beside it.
    const auto lockShown = [this](int tab) { return tabs->_cardSetObjectsArray[tab].LockedImage->activeSelf(); };
    ASSERT_TRUE(lockShown(3));
    const struct {
        int level;
        // The steps build on one another: 5 opens both decks, 6 finds them open already, and 4
        // locks them again.
        bool locked;
    } steps[] = {{5, false}, {6, false}, {4, true}};
    for (const auto& step : steps) {
        queue.ran.clear();
        data.Level = step.level;
        Apply();
        Frames(1);
        for (int i : {3, 4}) {
            EXPECT_EQ((*data.ActiveCardsSet)[i].Locked, step.locked) << "level " << step.level << " deck " << i;
            EXPECT_EQ(lockShown(i), step.locked) << "level " << step.level << " tab " << i;
        }
        EXPECT_FALSE(lockShown(2)) << step.level;
        // A changed lock costs one request per deck, so two for decks 3 and 4. Going from 5 to 6
        // changes no lock and must send nothing.
        EXPECT_EQ(queue.ran.size(), step.level == 6 ? 0U : 2U) << "level " << step.level;
    }
}

TEST_F(DecksTest, ALockAnsweredAfterTheWindowWentAwayStillSavesTheDeck) {
    Asset("DataContainers/Server/PlayerCardsSettings", "VT.DataContainers.PlayerCardsSettings",
          R"("CardSetsUnlockedLevel": 5)");
    data.Level = 4;
    Decks({{"c1"}, {"c2"}, {"c3"}, {"c4"}, {"c5"}}, 0, {false, false, false, true, true});
    Open();
    // Keeps the unlock requests open until the window is gone.
    queue.hold = true;
    data.Level = 5;
    Apply();
    Frames(1);
    // Without a waiting request the release below would have nothing to answer and the test would
    // prove nothing.
    ASSERT_FALSE(queue.held.empty());
    Engine::Object::DestroyImmediate(&window->gameObject());
    ASSERT_EQ(canvas.GetComponentInChildren<CardsSetsController>(true), nullptr);
    // The answer arrives with no window or tab controller left, so saving the deck must not depend
    // on them.
    queue.Release();
    EXPECT_FALSE((*data.ActiveCardsSet)[3].Locked);
    EXPECT_FALSE((*data.ActiveCardsSet)[4].Locked);
}

TEST_F(DecksTest, ALockedTabShowsTheUnlockLevelPlusOneAndSendsNothing) {
    Asset("DataContainers/Server/PlayerCardsSettings", "VT.DataContainers.PlayerCardsSettings",
          R"("CardSetsUnlockedLevel": 7)");
    Localize(R"("UI_PROFILE_DECK_TXT_LOCKED": "From level {0}")");
    Shell::RegisterWarningTemplates();
    auto* warnings = Engine::CreateUIChild(canvas, "Warnings").AddComponent<Shell::WarningWindow>();
    data.Level = 1;
    Apply();
    Decks({{"c1"}, {"c2"}, {"c3"}, {"c4"}, {"c5"}}, 0, {false, false, false, true, true});
    Open();
    // The requests sent while opening are dropped, so the check sees the press alone.
    queue.ran.clear();
    tabs->SetCardSet(3);
    Frames(1);
    EXPECT_TRUE(SentSwitches().empty());
    // The setting is 7 and the text shows 8. The window refusing the text means it has been shown
    // already.
    EXPECT_FALSE(warnings->CanShowWarning("From level 8"));
}

TEST_F(DecksTest, EveryLockedTabRefusesFromTheFirstAndATabPastTheSavedDecksIsNotLocked) {
    Asset("DataContainers/Server/PlayerCardsSettings", "VT.DataContainers.PlayerCardsSettings",
          R"("CardSetsUnlockedLevel": 7)");
    Localize(R"("UI_PROFILE_DECK_TXT_LOCKED": "From level {0}")");
    Shell::RegisterWarningTemplates();
    auto* warnings = Engine::CreateUIChild(canvas, "Warnings").AddComponent<Shell::WarningWindow>();
    data.Level = 1;
    // Deck 1 is active so that tab 0 is a real switch; pressing the tab of the active deck would
    // send nothing even without a lock. Level 1 is below 7, yet the lock rule leaves the flag of
    // deck 0 alone.
    Decks({{"c1"}, {"c2"}, {"c3"}, {"c4"}, {"c5"}}, 1, {true, false, false, true, true});
    // A profile saved with four decks: the fifth tab has none behind it.
    data.ActiveCardsSet->resize(4);
    Apply();
    Open();
    queue.ran.clear();
    tabs->SetCardSet(0);
    Frames(1);
    EXPECT_TRUE(SentSwitches().empty()) << "the first deck locked is refused as any other";
    EXPECT_FALSE(warnings->CanShowWarning("From level 8"));
    Frames(200);
    tabs->SetCardSet(4);
    Frames(1);
    // The list ends at index 3, so there is no flag to read for tab 4 and the request goes out
    // although the level is too low.
    EXPECT_EQ(SentSwitches(), std::vector<int>{4}) << "no saved deck, no lock";
}

TEST_F(DecksTest, ALevelChangeLocksOnlyTheDecksTheProfileHolds) {
    Asset("DataContainers/Server/PlayerCardsSettings", "VT.DataContainers.PlayerCardsSettings",
          R"("CardSetsUnlockedLevel": 5)");
    data.Level = 4;
    Decks({{"c1"}, {"c2"}, {"c3"}, {"c4"}, {"c5"}}, 0, {false, false, false, true, true});
    // Cuts the list to indexes 0 to 3, so the level rule, which covers decks 3 and 4, meets a deck
    // that is not there.
    data.ActiveCardsSet->resize(4);
    Apply();
    Open();
    queue.ran.clear();
    data.Level = 5;
    Apply();
    Frames(1);
    EXPECT_FALSE((*data.ActiveCardsSet)[3].Locked);
    // One request for one changed lock; a second would mean the missing deck was handled too.
    EXPECT_EQ(queue.ran.size(), 1U) << "deck 3 only: there is no deck 4";
}

TEST_F(DecksTest, TheManaAverageRoundsToOneDecimalHalfToEvenAndCountsEveryId) {
    // The first row adds up to 1+2+3+3+4+5 = 18 over 6 ids, which is 3. The fill is a tenth of the
    // rounded average: 1.25 becomes 1.2 and fills 0.12, not 0.125. An average below one loses its
    // leading zero, as 1/3 does in ".3", and an average of zero is shown as no text. An unknown id
    // adds no mana, and an empty list must not lead to a division by zero.
    const struct {
        std::vector<std::string> ids;
        std::string text;
        float fill;
    } cases[] = {
        {{"c1", "c2", "c3", "c3", "c4", "c5"}, "3", 0.3F},
        {{"c1", "c2", "c2", "c3", "c3", "c4"}, "2.5", 0.25F},
        // An empty id counts in the divisor: 6 / 4.
        {{"c1", "c2", "c3", ""}, "1.5", 0.15F},
        // 1.25 and 1.75: the midpoints go to the even tenth.
        {{"c1", "c1", "c1", "c2"}, "1.2", 0.12F},
        {{"c1", "c2", "c2", "c2"}, "1.8", 0.18F},
        {{"c1", "", ""}, ".3", 0.03F},
        {{}, "", 0.0F},
        {{"", "unknown"}, "", 0.0F},
    };
    Open();
    auto* view = canvas.GetComponentInChildren<ManaAverageView>(true);
    for (const auto& c : cases) {
        view->RecalculateMana(c.ids);
        EXPECT_EQ(view->_averageText->text(), c.text) << c.ids.size();
        EXPECT_NEAR(view->_fill->fillAmount(), c.fill, 1e-6);
    }
}

TEST_F(DecksTest, TheGaugeFollowsTheDeckShownAndASwapInIt) {
    Decks({{"c1", "c2"}, {"c5", "c6"}});
    Open();
    auto* view = canvas.GetComponentInChildren<ManaAverageView>(true);
    // c1 and c2 cost 1 and 2, so the average is 3/2.
    EXPECT_EQ(view->_averageText->text(), "1.5");
    tabs->SetCardSet(1);
    Frames(2);
    // c5 and c6 give 11/2. The gauge has to change with the deck without being told by the test.
    EXPECT_EQ(view->_averageText->text(), "5.5");
}

TEST_F(DecksTest, ADeckShownAnewSpawnsItsCardsSlotBySlot) {
    Asset("DataContainers/Application/Cards/CardViewSettings", "VT.DataContainers.CardViewSettings",
          R"("SelectedAlpha": 1.0, "UnselectedAlpha": 0.45, "SetAlphaDuration": 0.15, "CardSpawnDuration": 0.25,
             "CardSpawnValue": {"x": 0.0, "y": -40.0}, "CardSpawnDelay": 0.05)");
    Open();
    // Deck 2 fills two slots, which is enough to see the delay of the second against the first.
    tabs->SetCardSet(2);
    Frames(1, 0.01);
    ASSERT_EQ(window->Slots()->GetCardIds(), (std::vector<std::string>{"c4", "c5"}));
    CardSlot* second = window->Slots()->GetSlotByIndex(1);
    // The fading sits on the view of the card and not on the slot, so it is looked up by card id.
    const auto alpha = [this](const std::string& id) {
        auto* view = window->Creator()->GetCardModelView(id)->View;
        return view->GetComponent<MainMenuClasses::View::BaseItemClasses::CardFadingView>()->_canvasGroup->alpha();
    };
    // During its delay the holder already stands at the spawn offset, 40 below its place. Adding
    // 40 gives the position it must come back to.
    const float rest = second->_cardHolder->localPosition().y + 40.0F;
    EXPECT_TRUE(second->IsSpawning());
    EXPECT_NEAR(alpha("c5"), 0.0F, 0.01F) << "the second slot waits its delay";
    EXPECT_FALSE(window->Slots()->GetSlotByIndex(2)->IsSpawning()) << "an empty slot spawns nothing";
    // 0.05 s of delay and 0.25 s of spawn: under way at 0.175 s.
    Frames(16, 0.01);
    EXPECT_GT(alpha("c5"), 0.2F);
    EXPECT_LT(alpha("c5"), 0.95F);
    // That makes 37 frames of 0.01 s, 0.37 s in all, which is past the 0.30 s the second slot
    // needs for delay and spawn.
    Frames(20, 0.01);
    EXPECT_FALSE(second->IsSpawning());
    EXPECT_FLOAT_EQ(alpha("c5"), 1.0F);
    // A holder left at its offset would shift by another 40 with the next spawn, so it must end
    // exactly at rest.
    EXPECT_FLOAT_EQ(second->_cardHolder->localPosition().y, rest);
    EXPECT_FLOAT_EQ(second->_shadowImage->color().a, 1.0F);
}

TEST_F(DecksTest, TheSlotsPulseWhileACardIsTakenForUseAndStopWhenTheUseIsCancelled) {
    Open();
    auto* loop = window->Slots()->GetSlotByIndex(0)->_illumination->GetComponent<CardIllumination>();
    ASSERT_NE(loop, nullptr);
    window->Slots()->CardUsed();
    EXPECT_TRUE(loop->IsLooping());
    const auto pulse = [loop] { return loop->_animatedGroup->alpha(); };
    // 0.25 s is half of one pulse, where the alpha is near 0.5.
    Frames(25, 0.01);
    EXPECT_NEAR(pulse(), 0.5F, 0.05F);
    EXPECT_NEAR(loop->_animatedIllumination->transform().localScale().x, 1.075F, 0.01F);
    // Another 0.5 s is one whole pulse, so at 0.75 s the loop is back at the same point and the
    // same alpha is expected.
    Frames(50, 0.01);
    EXPECT_NEAR(pulse(), 0.5F, 0.05F) << "it starts over every 0.5 s";
    window->Slots()->UseCancelled();
    EXPECT_FALSE(loop->IsLooping());
    // The picture must be switched off as well, or it would stay frozen in the middle of a pulse.
    EXPECT_FALSE(loop->_animatedIllumination->activeSelf());
}

TEST_F(DecksTest, TheSlotsTakeASwapOnlyWhileInteractableAndShowTheDecorationOfTheirState) {
    Open();
    SlotsHolder* slots = window->Slots();
    Engine::GameObject& plain = Engine::CreateUIChild(canvas, "Plain");
    Engine::GameObject& ready = Engine::CreateUIChild(canvas, "Ready");
    // Two plain objects join the lists the holder switches, so the state can be read from which
    // one is active.
    slots->_battleDeckDefaultObjects.emplace_back(&plain);
    slots->_battleDeckReadyForUpgradeObjects.emplace_back(&ready);
    std::vector<CardSlot*> selected;
    slots->OnSlotSelect += [&selected](CardSlot* slot) { selected.push_back(slot); };
    CardSlot* first = slots->GetSlotByIndex(0);

    // Taking a card for use puts the deck into its ready state: the default objects go off and the
    // others come on.
    slots->CardUsed();
    EXPECT_FALSE(plain.activeSelf());
    EXPECT_TRUE(ready.activeSelf());
    // A press on a slot that is not interactable is dropped before the event, so the listener
    // hears nothing.
    first->Interactable = false;
    first->Press();
    EXPECT_TRUE(selected.empty());
    first->Interactable = true;
    first->Press();
    EXPECT_EQ(selected, (std::vector<CardSlot*>{first}));
    // Setting the state directly must undo both halves of the switch.
    slots->SetBattleDeckState(SlotsHolder::BattleDeckState::Default);
    EXPECT_TRUE(plain.activeSelf());
    EXPECT_FALSE(ready.activeSelf());
}

TEST_F(DecksTest, ASpawnCutShortAfterItsCardHolderWentAwayEndsWithoutIt) {
    Asset("DataContainers/Application/Cards/CardViewSettings", "VT.DataContainers.CardViewSettings",
          R"("CardSpawnDuration": 0.25, "CardSpawnValue": {"x": 0.0, "y": -40.0}, "CardSpawnDelay": 0.05)");
    Open();
    tabs->SetCardSet(2);
    Frames(1, 0.01);
    CardSlot* second = window->Slots()->GetSlotByIndex(1);
    // The spawn has to be running when the holder disappears, or stopping it would touch nothing.
    ASSERT_TRUE(second->IsSpawning());
    Engine::Object::DestroyImmediate(&second->_cardHolder->gameObject());
    // Stopping ends the spawn early, with the object it was moving already destroyed. The slot
    // must still leave its spawning state.
    window->Slots()->StopSlotsSpawn();
    EXPECT_FALSE(second->IsSpawning());
}

TEST_F(DecksTest, ACopyWhileTheActiveDeckIsPastTheSavedOnesKeepsTheNameShown) {
    AddCopyDeckWindow(canvas);
    Decks({{"c1"}, {"c2"}, {"c3"}, {"c4"}, {"c5"}}, 4);
    // The active index stays 4 while the list now ends at 3, so the active deck has no saved name.
    data.ActiveCardsSet->resize(4);
    Apply();
    Open();
    auto* names = canvas.GetComponentInChildren<CardSetNameController>(true);
    Frames(1);
    // Taken before the copy, because the test asks only that the text stays the same, whatever it
    // is.
    const std::string shown = names->_field->text();
    CopyDeckWindow::Instance()->SetDeckView(std::vector<std::string>{"c2"}, "Rook", "user7", "friend");
    // The copy renames deck 0, which is not the active one, so its new name must not appear in the
    // field.
    CopyDeckWindow::Instance()->CopyButtonPressed(0);
    EXPECT_EQ(names->_field->text(), shown);
}

TEST_F(DecksTest, AnEmptySlotSpawnsNothingAndKeepsItsHolderAtRest) {
    // One card in the active deck leaves slot 3 empty.
    Decks({{"c1"}, {"c3"}, {"c4", "c5"}, {"c6"}, {"c1"}});
    Open();
    CardSlot* empty = window->Slots()->GetSlotByIndex(3);
    ASSERT_EQ(empty->SelectedCard(), nullptr);
    const Engine::Vector3 rest = empty->_cardHolder->localPosition();
    // The delay is zero, so a spawn that did start would have moved the holder by the next frame.
    empty->StartSpawn({0, -40}, 0.25F, 0);
    Frames(1, 0.01);
    EXPECT_FALSE(empty->IsSpawning());
    EXPECT_EQ(empty->_cardHolder->localPosition(), rest);
}

TEST_F(DecksTest, TheNameFieldShowsTheDeckAskedForAndTheActiveDecksNameAfterACopy) {
    AddCopyDeckWindow(canvas);
    Open();
    auto* names = canvas.GetComponentInChildren<CardSetNameController>(true);
    Frames(1);
    EXPECT_EQ(names->_field->text(), "Deck 1");
    // The rows run in order and lean on each other. 4 shows "Deck 5", then 5 and -1 lie outside
    // the five decks and must leave that name standing, and 0 moves on to "Deck 1".
    const struct {
        int index;
        const char* name;
    } cases[] = {{4, "Deck 5"}, {5, "Deck 5"}, {-1, "Deck 5"}, {0, "Deck 1"}};
    for (const auto& c : cases) {
        names->SetCardSet(c.index);
        EXPECT_EQ(names->CurrentName(), c.name) << c.index;
        EXPECT_EQ(names->_field->text(), c.name) << c.index;
    }
    CopyDeckWindow::Instance()->SetDeckView(std::vector<std::string>{"c2"}, "Rook", "user7", "friend");
    // Slot 0 is the active deck, so its new name has to replace the text without another
    // SetCardSet.
    CopyDeckWindow::Instance()->CopyButtonPressed(0);
    EXPECT_EQ(names->_field->text(), "Rook's deck") << "the active deck was copied into";
}

TEST_F(DecksTest, OnlyTheTabOfTheDeckShownIsLit) {
    Open();
    tabs->SetCardSet(2);
    Frames(2);
    // Each tab has a lit and an unlit pair of picture and text. Both pairs are checked, since a
    // tab showing both or neither would be wrong too.
    for (int i = 0; i < 5; ++i) {
        const auto& tab = tabs->_cardSetObjectsArray[i];
        EXPECT_EQ(tab.OnImage->activeSelf(), i == 2) << i;
        EXPECT_EQ(tab.OnText->activeSelf(), i == 2) << i;
        EXPECT_EQ(tab.OffImage->activeSelf(), i != 2) << i;
        EXPECT_EQ(tab.OffText->activeSelf(), i != 2) << i;
        EXPECT_FALSE(tab.LockedImage->activeSelf()) << i;
    }
}

TEST_F(DecksTest, TheDeckNameIsTypedIntoItsFieldAndSavedOnlyWhenTheFilterTakesIt) {
    // Taps here travel the whole way from the pointer to the field, which takes a screen size, an
    // event system, a canvas and a raycaster.
    Engine::Screen::SetResolution(1920, 1080);
    Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Engine::GraphicRaycaster>();
    Engine::PointerDriver finger{runtime};
    data.Nickname = "Nick";
    Apply();
    AddCopyDeckWindow(canvas);
    Open();
    window->Opened(true);
    auto* names = canvas.GetComponentInChildren<CardSetNameController>(true);
    // Checked first because the typing below expects the filter to take part.
    ASSERT_NE(names->_nameFilter, nullptr) << "deck names follow the nickname rules";
    Frames(1);
    // "Mi!ne" loses the sign the filter does not take and is saved as "Mine". "ab" is refused and
    // leaves the button dimmed at 0.6, so the name saved by the row before, "Nick", has to stay.
    // The rows therefore cannot be reordered freely.
    const struct {
        const char* typed;
        const char* saved;
        float confirmAlpha;
    } cases[] = {{"Mi!ne", "Mine", 1.0F}, {"Nick", "Nick", 1.0F}, {"ab", "Nick", 0.6F}};
    for (const auto& c : cases) {
        EXPECT_FALSE(names->_confirmButton->activeSelf());
        finger.TapOn(names->gameObject());
        EXPECT_TRUE(names->_confirmButton->activeSelf()) << c.typed;
        // Empties the field so the typed text does not join the name already in it.
        names->_field->setText("");
        finger.Type(c.typed);
        finger.Frames();
        EXPECT_FLOAT_EQ(names->_confirmImage->color().a, c.confirmAlpha) << c.typed;
        finger.TapOn(*names->_confirmButton);
        EXPECT_EQ((*data.ActiveCardsSet)[0].Name, c.saved) << c.typed;
        EXPECT_EQ(names->_field->text(), c.saved) << "a refused name gives way to the saved one";
        // Hides the confirm button again, as the next round starts by checking that it is hidden.
        names->DeactivateBtn();
    }
}

} // namespace
} // namespace VT::MainMenu
