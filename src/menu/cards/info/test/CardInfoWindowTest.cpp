/*
 * Drives a live CardInfoWindow frame by frame on a manual clock and checks what its cells, panels,
 * stat rows and upgrade controller show. The fixture writes a small set of card, balance and
 * player records, fills one shared ProfileModel and builds the window under a canvas. Tests that
 * need another player state take a fresh Data(), change it and push it with UpdateFrom, then open
 * the window and read the cell that became active. Loops that reopen the window close it with
 * HideWindow(true) between cases, so that one case does not start from the strip of the one
 * before. Rows, panels and the card face are also driven directly where a single rule is under
 * test.
 */
#include "menu/cards/info/CardInfoWindow.h"

#include "data/localization/Localization.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/info/CardInfoTabs.h"
#include "menu/cards/info/CardInfoUnit.h"
#include "menu/cards/info/CardUpgradeAnimation.h"
#include "menu/cards/info/CardUpgradeWindow.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/CardOperations.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

// The menu's window as the client builds it, without the collection: the player's deck is c1, c2 and c3, of
// which c3 is not owned; c4 is owned outside the deck.
struct CardInfoWindowTest : MetaTest::MetaFixture {
    // Declared before runtime because members are initialised in declaration order and runtime is
    // built from this clock.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    // A member, so it exists before the constructor body builds the window; log lines from the
    // whole test can be searched.
    Engine::LogCapture log;
    // One model shared by the Profile component and the openings. UpdateFrom changes it in place,
    // so a window that is already open can follow the change.
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    // Not owned: it points at the component inside the scene object, so it dangles once that
    // object is destroyed.
    CardInfoWindow* window = nullptr;

    // Builds the world in dependency order: records, then the player's profile, then the window
    // that reads both. Tests that write more records afterwards call Reload() before they rely on
    // them.
    CardInfoWindowTest() {
        // Rarity 0 is common, so the Common lists of the upgrade balance below apply to c1 to c4.
        for (int i = 1; i <= 4; ++i) {
            const std::string id = "c" + std::to_string(i);
            Asset("DataContainers/Server/Cards/" + id, "VT.DataContainers.WeaponCardServerData",
                  R"("Id": ")" + id + R"(", "Rarity": 0)");
        }
        // c1 lists a stat that grows by 5 at the next level and one that does not grow.
        Asset("DataContainers/Server/Cards/Meta/c1", "VT.DataContainers.CardMetaData",
              R"("Id": "c1", "ShowStats": [{"Stat": 23, "NameId": "GROWS", "Upgrading": true,)"
              R"( "CustomList": ["10", "15"]}, {"Stat": 23, "NameId": "STAYS", "Upgrading": true,)"
              R"( "CustomList": ["7", "7"]}])");
        // c5, legendary, a sustain card aimed at the caster, lists its radius; nobody owns it.
        Asset("DataContainers/Server/Cards/c5", "VT.DataContainers.WeaponCardServerData",
              R"("Id": "c5", "Rarity": 3, "Category": 2, "AimingType": 3, "Radius": 2.5)");
        // The entry names a stat but carries no value list, so its row takes the value from the
        // card record: Radius 2.5 is shown as "2.5".
        Asset("DataContainers/Server/Cards/Meta/c5", "VT.DataContainers.CardMetaData",
              R"("Id": "c5", "ShowStats": [{"Stat": 2, "NameId": "UI_CARDS_INFO_TXT_RADIUS"}])");
        // The first upgrade, from level 1, reads index 1 of these lists: 2 copies and 100 gold.
        // CommonLimit makes level 2 the last level a common card reaches.
        Asset("DataContainers/Server/UpgradeCardBalance", "VT.DataContainers.CardUpgradeServerData",
              R"("CommonCount": [0, 2, 4], "CommonGold": [0, 100, 200], "CommonExp": [0, 10, 20],)"
              R"( "CommonLimit": 2)");
        // Indexed by the level to be reached: a player on level 1 needs the entry at index 2,
        // which is 200, and so 70 experience reads "70/200".
        Asset("DataContainers/Server/PlayerServerBalance", "VT.DataContainers.PlayerServerData",
              R"("LevelupExperience": [0, 100, 200, 300])");
        // The model is filled and made current before the window is created, so startup code that
        // looks for the player finds a complete profile.
        profile->UpdateFrom(Data());
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        // The window's parent. Tests that need the collection reach this object again through the
        // window's transform and put the collection beside it.
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
        canvas.AddComponent<Engine::Canvas>();
        window = &AddCardInfoUnit(canvas);
        // Gives the new components their first frame, so tests begin with a window that has
        // already started.
        runtime.RunFrames(1, 0.02);
    }
    // The destructor body runs before the members are destroyed, so the quit is announced while
    // the runtime, the log and the profile still exist.
    ~CardInfoWindowTest() override { Engine::Application::NotifyQuit(); }

    // Returns a new value on each call. Tests change a field or two and pass the whole to
    // UpdateFrom, which also puts the fields changed by an earlier case back to these defaults.
    static DataContainers::ProfileData Data() {
        DataContainers::ProfileData data;
        data.UserId = "u1";
        // Past stages 0 and 1, so the hard tutorial is off unless a test sets an earlier stage.
        data.Tutorial_Big_State = 10;
        data.Level = 1;
        data.Experience = 50;
        data.Monet = 120;
        // The list is optional and has to be created before it is filled; the same goes for
        // CardsIds below.
        data.ActiveCardsIds.emplace();
        for (const char* id : {"c1", "c2", "c3"}) {
            data.ActiveCardsIds->push_back(id);
        }
        data.CardsIds.emplace();
        // The order matters, because tests address these entries by position: 0 is c1, 1 is c2 and
        // 2 is c4. Leaving out c3 is what makes it a deck card the player does not own.
        for (const char* id : {"c1", "c2", "c4"}) {
            auto& card = data.CardsIds->emplace_back();
            card.Id = id;
            // One copy is short of the 2 the first upgrade asks, so by default no card is ready to
            // upgrade.
            card.Count = 1;
        }
        return data;
    }

    // Opens the window on a registered card and returns the active cell, which may be null, so
    // callers assert it before use. A null shown stands for the fixture's own profile; a test that
    // wants to open with no profile has to call OpenWindow itself.
    CardInfoScrollViewCell* Open(const std::string& id, bool buttons = true, bool swipe = true,
                                 std::shared_ptr<ProfileModel> shown = nullptr) {
        window->OpenWindow(shown ? shown : profile, RegistryData::GetDataById<DataContainers::CardServerData>(id),
                           buttons, swipe);
        // The active cell is read after these frames, once the strip has had time to lay out its
        // cells and settle on one.
        runtime.RunFrames(3, 0.02);
        return window->ActiveCell();
    }
    // The ids of the strip's entries in strip order, copied afresh on each call, so a result stays
    // valid after the window is hidden.
    std::vector<std::string> Strip() const {
        std::vector<std::string> ids;
        for (const auto& card : window->Cards()) {
            ids.push_back(card->Id);
        }
        return ids;
    }
};

// The deck gives a strip of three: c1 at index 0 has a neighbour on the right, c2 at 1 on both
// sides, c3 at 2 on the left. With swiping off, the strip is c2 alone, so its index is 0 and
// neither side is open.
TEST_F(CardInfoWindowTest, TheArrowsAndSwipesReachOnlyToNeighboursThatExist) {
    struct Case {
        const char* id;
        bool swipe;
        int selected;
        bool left, right;
    };
    for (const Case& test : {Case{"c1", true, 0, false, true}, Case{"c2", true, 1, true, true},
                             Case{"c3", true, 2, true, false}, Case{"c2", false, 0, false, false}}) {
        SCOPED_TRACE(std::string(test.id) + (test.swipe ? " swiping" : " alone"));
        CardInfoScrollViewCell* cell = Open(test.id, true, test.swipe);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Card()->Id, test.id);
        // The parentheses keep the commas of the braced list from being read as separate macro
        // arguments.
        EXPECT_EQ(Strip(), test.swipe ? (std::vector<std::string>{"c1", "c2", "c3"}) : std::vector<std::string>{"c2"});
        EXPECT_EQ(window->SelectedIndex, test.selected);
        EXPECT_EQ(window->CanSwipeToLeft, test.left);
        EXPECT_EQ(window->CanSwipeToRight, test.right);
        // activeSelf reads the arrow's own flag whatever its parents do, so the arrows are checked
        // apart from their holder.
        EXPECT_EQ(cell->_moveLeft->activeSelf(), test.left);
        EXPECT_EQ(cell->_moveRight->activeSelf(), test.right);
        // The holder follows the swipe flag and not the neighbours: on c1 it is shown although the
        // left arrow inside it is hidden.
        EXPECT_EQ(cell->_arrowsHolder->activeSelf(), test.swipe);
        window->HideWindow(true);
    }
}

// Four combinations separate the conditions: c2 is owned and in the deck, c3 is in the deck but
// not owned, and c4 is owned outside the deck, shown once with buttons and once without.
TEST_F(CardInfoWindowTest, OnlyAnOwnedCardShownWithButtonsOffersTheUpgradeAndOutsideTheDeckTheUse) {
    struct Case {
        const char* id;
        bool buttons;
        bool upgrade, use;
    };
    for (const Case& test : {Case{"c2", true, true, false}, Case{"c3", true, false, false},
                             Case{"c4", true, true, true}, Case{"c4", false, false, false}}) {
        SCOPED_TRACE(std::string(test.id) + (test.buttons ? " with buttons" : " without"));
        CardInfoScrollViewCell* cell = Open(test.id, test.buttons);
        ASSERT_NE(cell, nullptr);
        // Ownership decides this and not the number of copies: c2 and c4 have one copy of the 2
        // asked and the button still shows. Being short of copies blocks the button instead of
        // hiding it.
        EXPECT_EQ(cell->_cardUpgradeButton->activeSelf(), test.upgrade);
        EXPECT_EQ(cell->_cardUseButton->activeSelf(), test.use);
        window->HideWindow(true);
    }
}

TEST_F(CardInfoWindowTest, TheUpgradesExperienceShowsFromExactlyTheCopiesItAsks) {
    // The first upgrade asks 2 copies.
    struct Case {
        int copies;
        bool shown;
    };
    // One below the edge, the edge itself and one above it, so a comparison that is off by one
    // fails in one of the cases.
    for (const Case& test : {Case{1, false}, Case{2, true}, Case{3, true}}) {
        DataContainers::ProfileData data = Data();
        (*data.CardsIds)[0].Count = test.copies;
        // The window is closed at this point, so the new count reaches the cell through the
        // opening that follows.
        profile->UpdateFrom(data);
        CardInfoScrollViewCell* cell = Open("c1");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->_expView->_upgradeGivesExpText->gameObject().activeSelf(), test.shown) << test.copies;
        window->HideWindow(true);
    }
}

// Uses a controller on a bare object, outside the window, so no table has taken rows from its pool
// before the count is read.
TEST_F(CardInfoWindowTest, TheStatRowPoolHoldsEightRowsAhead) {
    auto& object = Engine::GameObject::Create("Stats");
    auto* rows = object.AddComponent<CardStatViewController>();
    // The container is set before the frame runs, because the pool is filled by the time that
    // frame is over.
    rows->_statsContainer = &object.transform();
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(rows->PooledCount(), 8U);
}

// Ten entries against a pool of eight: the pool is emptied and two more rows are created. On the
// way back eight are kept and two are destroyed, so the pool does not grow with the largest table
// shown.
TEST_F(CardInfoWindowTest, RowsBeyondThePoolAreDestroyedWhenReturnedAndAValuelessStatIsLogged) {
    auto& object = Engine::GameObject::Create("Stats");
    auto* rows = object.AddComponent<CardStatViewController>();
    rows->_statsContainer = &object.transform();
    runtime.RunFrames(1, 0.02);
    std::vector<DataContainers::CardStatData> data(10);
    for (auto& entry : data) {
        entry.Stat = DataContainers::CardStats::Radius;
        entry.Name = "RADIUS";
        entry.Value = "3";
    }
    // An empty string counts as no value. The row still takes its place in the table, but its
    // value text is not written and the log names the stat.
    data[1].Value = "";
    rows->Init(data, false);
    ASSERT_EQ(rows->Stats.size(), 10U);
    EXPECT_EQ(rows->PooledCount(), 0U);
    EXPECT_EQ(rows->Stats[0]->_valueText->text(), "3");
    EXPECT_EQ(rows->Stats[1]->_valueText->text(), "") << "left as it was";
    EXPECT_TRUE(log.Contains("RADIUS, Radius, value is null!"));
    rows->Clear();
    EXPECT_TRUE(rows->Stats.empty());
    EXPECT_EQ(rows->PooledCount(), 8U) << "the two beyond the pool are destroyed";
}

// Stripes depend on a row's place among all the container's children, and that place can change as
// rows leave and rejoin the pool. Counts that go down and up (3, 2, 5, 4) make the table reuse
// rows from different places.
TEST_F(CardInfoWindowTest, TheStatTableStripesItsRowsWhicheverPooledRowsItTakes) {
    CardInfoScrollViewCell* cell = Open("c1");
    ASSERT_NE(cell, nullptr);
    // The table inside an open cell is used, so the frames below run its periodic stripe check as
    // in the menu.
    CardStatViewController& rows = *cell->_upgradingStatsViewController;
    const auto stat = [] {
        DataContainers::CardStatData entry;
        entry.Stat = DataContainers::CardStats::Radius;
        entry.Name = "RADIUS";
        entry.Value = "3";
        return entry;
    };
    // Each table is shown after the one before was cleared, so the pool hands out rows from other places.
    for (const std::size_t count : {3U, 2U, 5U, 4U}) {
        SCOPED_TRACE(count);
        rows.Clear();
        rows.Init(std::vector<DataContainers::CardStatData>(count, stat()), false);
        // The stripes are brought up to date by a timed check, so enough 0.02 s frames must pass
        // for one to fall due. The cast drops any fraction of a frame, and the two extra frames
        // make up for it.
        runtime.RunFrames(static_cast<int>(StatStripeCheckSeconds / 0.02F) + 2, 0.02);
        ASSERT_EQ(rows.Stats.size(), count);
        // Each row by its place among the table's children (the pooled rows hidden among them count too).
        std::vector<std::string> stripes;
        for (CardInfoStat* row : rows.Stats) {
            const auto& sprite = row->_backgroundImage->sprite();
            stripes.push_back(sprite ? sprite->name() : "none");
            // An even place takes the even sprite and an odd place the odd one.
            EXPECT_EQ(stripes.back(), row->transform().GetSiblingIndex() % 2 == 0 ? "card_info_stat_row_even"
                                                                                  : "card_info_stat_row_odd");
        }
        // Parity alone would not notice a hidden row between two shown ones: places 2 and 4 would
        // both be even and look alike. Comparing neighbours catches that.
        for (std::size_t i = 1; i < count; ++i) {
            EXPECT_NE(stripes[i], stripes[i - 1]) << "rows " << i - 1 << " and " << i;
        }
    }
}

// The panel holds back a profile change while the upgrade ceremony is open and catches up when it
// closes.
TEST_F(CardInfoWindowTest, ThePlayerPanelRedrawsWhenTheCeremonyCloses) {
    ASSERT_NE(Open("c1"), nullptr);
    Engine::Text* experience = window->_cardInfoProfileView->_experienceText.Get();
    ASSERT_NE(experience, nullptr);
    // Taken before the profile changes, so the check during the ceremony compares with the text
    // drawn for 50 experience.
    const std::string before = experience->text();
    DataContainers::ProfileData data = Data();
    data.Experience = 70;
    profile->UpdateFrom(data);
    CardUpgradeWindow* ceremony = CardUpgradeWindow::Instance();
    ASSERT_NE(ceremony, nullptr);
    ceremony->ShowWindow();
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(experience->text(), before) << "unchanged while the ceremony plays";
    ceremony->HideWindow();
    // Read right after HideWindow with no frame in between, so the redraw has to happen inside the
    // closing call itself.
    EXPECT_EQ(experience->text(), "70/200");
}

// The first window holds the instance slot. A second one logs an error and does not take the slot,
// and destroying it must not empty the slot either.
TEST_F(CardInfoWindowTest, ASecondWindowLogsAndOnlyTheRegisteredOneClearsTheInstance) {
    Engine::GameObject& second = Engine::CreateUIObject("Second");
    second.AddComponent<CardInfoWindow>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CardInfoWindow singleton duplication in"));
    EXPECT_EQ(CardInfoWindow::Instance(), window);
    // Destroys at once rather than at the end of a frame, so the instance can be checked on the
    // next line.
    Engine::Object::DestroyImmediate(&second);
    EXPECT_EQ(CardInfoWindow::Instance(), window) << "the duplicate leaves the slot alone";
    // From here on the window member dangles, so nothing after this may read through it.
    Engine::Object::DestroyImmediate(&window->gameObject());
    EXPECT_EQ(CardInfoWindow::Instance(), nullptr);
}

// A missing profile, a missing card and both missing are each tried through OpenWindow itself,
// because Open would replace a null profile with the fixture's.
TEST_F(CardInfoWindowTest, OpeningWithoutAProfileOrWithoutACardOpensNothing) {
    const auto card = RegistryData::GetDataById<DataContainers::CardServerData>("c1");
    const struct {
        std::shared_ptr<ProfileModel> shown;
        std::shared_ptr<DataContainers::CardServerData> card;
    } cases[] = {{nullptr, card}, {profile, nullptr}, {nullptr, nullptr}};
    for (const auto& c : cases) {
        window->OpenWindow(c.shown, c.card, true, true);
        runtime.RunFrames(1, 0.02);
        // Opened is checked together with the strip, so an opening that is refused halfway and
        // leaves entries behind is noticed too.
        EXPECT_FALSE(window->Opened) << (c.shown ? "no card" : "no profile");
        EXPECT_TRUE(window->Cards().empty());
    }
}

// The strip has indices 0 to 2. The values -1 and 3 come first and must leave 0 selected; 2 comes
// last to show that the upper bound itself is accepted.
TEST_F(CardInfoWindowTest, OnlyAnIndexWithinTheStripIsSelected) {
    ASSERT_NE(Open("c1"), nullptr);
    ASSERT_EQ(Strip().size(), 3U);
    // Past either end nothing changes; the last entry is taken.
    for (const auto& [index, selected] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{2, 2}}) {
        window->OnItemSelected(index);
        EXPECT_EQ(window->SelectedIndex, selected) << index;
    }
}

// The selection event fires on a change of index and not on each call: of five calls one changes
// it, from 1 to 2, so one event is recorded.
TEST_F(CardInfoWindowTest, SelectingTheSelectedEntryAgainChangesNothing) {
    ASSERT_NE(Open("c2"), nullptr);
    std::vector<int> selections;
    // Subscribed after the opening, so the selection of c2 made by the opening is not in the list.
    window->OnItemSelectedEvent += [&selections](int index) { selections.push_back(index); };
    // c2 already sits at index 1, so this call repeats the current selection.
    window->OnItemSelected(1);
    window->OnItemSelected(2);
    window->OnItemSelected(2);
    // Past either end of the three entries: nothing.
    window->OnItemSelected(3);
    window->OnItemSelected(-1);
    EXPECT_EQ(selections, (std::vector<int>{2}));
    EXPECT_EQ(window->SelectedIndex, 2);
}

// Walks the strip from end to end and back: the index goes 0, 0, 1, 2, 2, 1. A press toward a
// missing neighbour leaves it where it is and does not wrap around.
TEST_F(CardInfoWindowTest, TheArrowButtonsMoveOneEntryOnlyTowardANeighbour) {
    ASSERT_NE(Open("c1"), nullptr);
    window->OnMoveLeftButtonPressed();
    runtime.RunFrames(3, 0.05);
    EXPECT_EQ(window->SelectedIndex, 0) << "no entry to the left";
    window->OnMoveRightButtonPressed();
    runtime.RunFrames(3, 0.05);
    EXPECT_EQ(window->SelectedIndex, 1);
    window->OnMoveRightButtonPressed();
    runtime.RunFrames(3, 0.05);
    EXPECT_EQ(window->SelectedIndex, 2);
    window->OnMoveRightButtonPressed();
    runtime.RunFrames(3, 0.05);
    EXPECT_EQ(window->SelectedIndex, 2) << "no entry to the right";
    window->OnMoveLeftButtonPressed();
    runtime.RunFrames(3, 0.05);
    EXPECT_EQ(window->SelectedIndex, 1);
}

// CanHideWindow stops a plain hide, and the forced flag overrides it. The fourth combination,
// allowed and forced, is what the other loops use to clean up.
TEST_F(CardInfoWindowTest, OnlyAForcedHideClosesAWindowThatMayNotHide) {
    struct Case {
        bool canHide, forced, closed;
    };
    for (const Case& test : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
        ASSERT_NE(Open("c2"), nullptr);
        window->CanHideWindow = test.canHide;
        window->HideWindow(test.forced);
        EXPECT_EQ(window->Opened, !test.closed) << test.canHide << test.forced;
        // A refused hide must keep the strip as well as the open flag, and a real one must empty
        // it.
        EXPECT_EQ(window->Cards().empty(), test.closed) << test.canHide << test.forced;
        // In the refused case the window is still open here. Restoring the flag and forcing the
        // hide gives the next case a closed window with the default setting.
        window->CanHideWindow = true;
        window->HideWindow(true);
    }
}

// Both handlers write into one list, which makes their order visible: the window has to be closed
// by the time the collection's CardUser starts. The second case forbids hiding, so the button has
// to force the close.
TEST_F(CardInfoWindowTest, TheUseButtonAlwaysClosesTheWindowBeforeTheCollectionStartsUsingTheCard) {
    // The fixture builds no collection, so it is added beside the window under the same canvas and
    // given two frames to start.
    CollectionsWindow& collection = AddCollectionsWindow(window->transform().parent()->gameObject());
    runtime.RunFrames(2, 0.02);
    auto* user = collection.gameObject().GetComponent<CardUser>();
    ASSERT_NE(user, nullptr);
    std::vector<std::string> steps;
    window->OnWindowClosed += [&steps] { steps.emplace_back("closed"); };
    // Records whether the window was still open at that moment, so a start that comes too early
    // differs from the expected list in its text as well as its place.
    user->OnStartUse += [this, &steps] { steps.push_back(window->Opened ? "use while open" : "use"); };
    for (const bool canHide : {true, false}) {
        SCOPED_TRACE(canHide ? "may hide" : "may not hide");
        steps.clear();
        // c4 is the card owned outside the deck, the kind that offers the use button.
        CardInfoScrollViewCell* cell = Open("c4");
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->_cardUseButton->activeSelf());
        window->CanHideWindow = canHide;
        cell->_cardUseButton->GetComponent<Engine::Button>()->onClick().Invoke();
        // The whole list is compared, so a second close or a second start would fail as well.
        EXPECT_EQ(steps, (std::vector<std::string>{"closed", "use"}));
        EXPECT_FALSE(window->Opened);
        // Put back before the next opening, so the setting does not outlive its case.
        window->CanHideWindow = true;
    }
}

// The request goes out when the opened card is owned by the player and still marked new. With c3
// opened, c2 keeps its mark, which shows that another card's mark causes no request.
TEST_F(CardInfoWindowTest, OnlyThePlayersOwnNewCardAsksToLoseItsNewMark) {
    struct Recorder : Requests::IProfileOperationQueue {
        std::vector<std::string> cleared;
        // Keeps the card id of new-mark requests and drops other operations. Neither callback is
        // called, so nothing reports the operation as finished.
        void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                                Requests::ProfileUpdatedCallback, Requests::PersistedCallback) override {
            if (auto* status = dynamic_cast<Requests::CollectionChangeCardStatusRequest*>(operation.get())) {
                // A request that would set the mark gets a prefix, so it cannot be mistaken for
                // one that clears it.
                cleared.push_back(status->IsNew ? "marked " + status->CardId : status->CardId);
            }
        }
    };
    struct Case {
        const char* id;
        bool markedNew;
        bool asked;
    };
    // c3 is in the deck but not owned.
    for (const Case& test : {Case{"c2", true, true}, Case{"c2", false, false}, Case{"c3", true, false}}) {
        SCOPED_TRACE(std::string(test.id) + (test.markedNew ? " new" : " seen"));
        DataContainers::ProfileData data = Data();
        (*data.CardsIds)[1].IsNew = test.markedNew;
        // Position 1 of the owned cards is c2, so the mark just set belongs to c2 in all three
        // cases, including the one that opens c3.
        profile->UpdateFrom(data);
        Recorder recorder;
        // Installing hands over what earlier openings left waiting; only this opening counts.
        Requests::ProfileOperationQueue::Install(recorder);
        // Has to come after Install and before Open; cleared earlier, the list would still hold
        // the operations handed over on installing.
        recorder.cleared.clear();
        ASSERT_NE(Open(test.id, true, false), nullptr);
        // The queue refers to a local object, so it is uninstalled before the recorder goes out of
        // scope at the end of this pass.
        Requests::ProfileOperationQueue::Uninstall(recorder);
        EXPECT_EQ(recorder.cleared, test.asked ? std::vector<std::string>{test.id} : std::vector<std::string>{});
        window->HideWindow(true);
    }
}

// Opening a card from another profile is for viewing: the card is owned and new there, yet the
// window changes no mark and leaves its upgrade controller as it was.
TEST_F(CardInfoWindowTest, AnotherPlayersCardShowsNoButtonsNoCopiesAndNoPlayerPanel) {
    auto other = std::make_shared<ProfileModel>();
    DataContainers::ProfileData data;
    data.UserId = "u2";
    data.ActiveCardsIds.emplace().push_back("c2");
    auto& card = data.CardsIds.emplace().emplace_back();
    card.Id = "c2";
    card.IsNew = true;
    other->UpdateFrom(data);
    // The player's own c1 is opened first so that the upgrade controller holds a known card.
    // Otherwise the check that it keeps its card would have nothing to compare with.
    ASSERT_NE(Open("c1"), nullptr);
    window->HideWindow(true);
    CardInfoScrollViewCell* cell = Open("c2", false, false, other);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(window->IsOtherPlayerCard());
    EXPECT_TRUE(other->GetCard("c2")->IsNew().Value()) << "another player's new mark stays";
    ASSERT_TRUE(window->_cardUpgradeModelController->CardServerData());
    EXPECT_EQ(window->_cardUpgradeModelController->CardServerData()->Id, "c1") << "the controller keeps its card";
    EXPECT_FALSE(cell->_cardUpgradeButton->activeSelf());
    EXPECT_FALSE(cell->_cardUseButton->activeSelf());
    EXPECT_FALSE(cell->_cardCountObject->activeSelf());
    // The panel is hidden through its alpha and not by switching its object off, so this is the
    // value to read.
    EXPECT_EQ(window->_cardInfoProfileView->_profilePanel->alpha(), 0);
}

// A change of copies redraws the open cell, and that redraw must apply the same conditions as the
// opening did. Tournament mode and an opening without buttons each hide the button for their own
// reason.
TEST_F(CardInfoWindowTest, AChangeOfCopiesBringsBackNoUpgradeButtonWhereItIsHidden) {
    struct Case {
        const char* what;
        bool tournament, buttons, shown;
    };
    for (const Case& test : {Case{"tournament mode", true, true, false}, Case{"a league screen", false, false, false},
                             Case{"the collection", false, true, true}}) {
        SCOPED_TRACE(test.what);
        DataContainers::ProfileData data = Data();
        data.TournamentModeIsActive = test.tournament;
        profile->UpdateFrom(data);
        CardInfoScrollViewCell* cell = Open("c1", test.buttons);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->_cardUpgradeButton->activeSelf(), test.shown);
        (*data.CardsIds)[0].Count = 2;
        // The same data is sent again with c1 raised from 1 copy to the 2 the upgrade asks, the
        // change most likely to bring the button up. The tournament flag is still in it, so the
        // copies are all that differs.
        profile->UpdateFrom(data);
        runtime.RunFrames(1, 0.02);
        EXPECT_EQ(cell->_cardUpgradeButton->activeSelf(), test.shown) << "after the copies changed";
        window->HideWindow(true);
    }
}

// The window opens and the strip holds one entry, but there is no active cell, so code that uses
// ActiveCell() has to allow for null while the window is open.
TEST_F(CardInfoWindowTest, ACardWithoutARecordOpensAnEmptyCellAndIsLogged) {
    // Built by hand, because Open looks its card up in the registry and this id has no entry
    // there.
    auto ghost = std::make_shared<DataContainers::CardServerData>();
    ghost->Id = "ghost";
    window->OpenWindow(profile, ghost, true, false);
    runtime.RunFrames(3, 0.02);
    EXPECT_TRUE(window->Opened);
    ASSERT_EQ(window->Cards().size(), 1U);
    EXPECT_EQ(window->ActiveCell(), nullptr) << "no card to announce";
    EXPECT_TRUE(log.Contains("no card record for ghost"));
    // The next card opens as usual.
    window->HideWindow(true);
    CardInfoScrollViewCell* cell = Open("c2");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Card()->Id, "c2");
}

// Hiding empties the scroll view's data and switches its cells off. The cell objects themselves
// stay in the list for the next opening.
TEST_F(CardInfoWindowTest, AHiddenStripKeepsNoEntriesAndShowsNoCell) {
    ASSERT_NE(Open("c2"), nullptr);
    window->HideWindow(true);
    CardInfoScrollView* scroll = window->_cardInfoScrollView.Get();
    EXPECT_TRUE(scroll->cellData().empty());
    for (const auto* cell : scroll->cells()) {
        EXPECT_FALSE(cell->gameObject().activeSelf());
    }
    // A layout pass over empty data could switch a kept cell on again, so the cells are checked
    // once more after it.
    scroll->UpdateContents();
    for (const auto* cell : scroll->cells()) {
        EXPECT_FALSE(cell->gameObject().activeSelf()) << "nothing to lay out";
    }
}

// The gain is the next level's value minus the current one: 15 - 10 gives "+5" for the first stat
// and 7 - 7 gives no text for the second. It appears from 2 copies on, together with the row's
// upgraded colour.
TEST_F(CardInfoWindowTest, OnlyCopiesEnoughForTheUpgradeShowTheGainOfAGrowingStat) {
    // The first upgrade asks 2 copies.
    struct Case {
        int copies;
        const char* gain;
    };
    for (const Case& test : {Case{1, ""}, Case{2, "+5"}, Case{3, "+5"}}) {
        SCOPED_TRACE(test.copies);
        DataContainers::ProfileData data = Data();
        (*data.CardsIds)[0].Count = test.copies;
        profile->UpdateFrom(data);
        CardInfoScrollViewCell* cell = Open("c1");
        ASSERT_NE(cell, nullptr);
        const auto& rows = cell->_upgradingStatsViewController->Stats;
        ASSERT_EQ(rows.size(), 2U);
        EXPECT_EQ(rows[0]->_valueText->text(), "10");
        EXPECT_EQ(rows[0]->_deltaText->text(), test.gain);
        // The first character of an empty string is the terminator, so *test.gain is false exactly
        // when no gain is expected.
        EXPECT_EQ(rows[0]->_backgroundImage->color(), *test.gain ? rows[0]->_upgradedColor : rows[0]->_normalColor);
        EXPECT_EQ(rows[1]->_deltaText->text(), "") << "a stat that does not grow shows no gain";
        EXPECT_EQ(rows[1]->_backgroundImage->color(), rows[1]->_normalColor);
        // The level's ready marks and the button's blocker follow the same edge.
        const bool ready = *test.gain != '\0';
        EXPECT_EQ(cell->_cardLevelView->_levelUpObjects[0]->activeSelf(), ready);
        // The blocker is the reverse of the ready marks: shown with 1 copy, gone with 2 or 3.
        EXPECT_EQ(cell->_upgradeButtonView->_upgradeButtonBlocker->activeSelf(), !ready);
        window->HideWindow(true);
    }
}

// Level 3 lies above the limit of 2 and has to behave like the limit itself, so the rule is "at or
// above" and not "equal to".
TEST_F(CardInfoWindowTest, FromTheMaximumLevelTheButtonIsBlockedWithTheMaximumLevelText) {
    // The common limit is level 2.
    struct Case {
        int level;
        bool atMax;
    };
    for (const Case& test : {Case{1, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(test.level);
        DataContainers::ProfileData data = Data();
        (*data.CardsIds)[0].Level = test.level;
        (*data.CardsIds)[0].Count = 10;
        // Ten copies are far more than the 2 asked at level 1, so a blocked button here is due to
        // the level and not to a shortage.
        profile->UpdateFrom(data);
        CardInfoScrollViewCell* cell = Open("c1");
        ASSERT_NE(cell, nullptr);
        UpgradeButtonView& button = *cell->_upgradeButtonView;
        EXPECT_EQ(button._upgradeButtonBlocker->activeSelf(), test.atMax);
        // Compares two truths, so the one line checks that the maximum text is present at the
        // limit and absent below it.
        EXPECT_EQ(button._buttonText->text() == Localization::GetText("UI_CARDS_COLLECTION_TXT_MAXLEVEL"), test.atMax);
        auto& level = *cell->_cardLevelView;
        EXPECT_EQ(level._maxLevelObject->activeSelf(), test.atMax);
        EXPECT_EQ(level._levelObject->activeSelf(), !test.atMax);
        EXPECT_EQ(cell->_expView->_upgradeGivesExpText->gameObject().activeSelf(), !test.atMax)
            << "no experience to promise at the maximum level";
        window->HideWindow(true);
    }
}

// The controller hands the upgrade to the tutorial system at stages 0 and 1 and keeps it away from
// there at stage 2, the first stage past the hard tutorial. The window is not opened, since
// UpgradeCard works on the record it is given.
TEST_F(CardInfoWindowTest, DuringTheHardTutorialTheUpgradeGoesToTheTutorialQueue) {
    struct Tutorial : ITutorialSystemAccess {
        std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> held;
        // Takes shared ownership and only stores the request, so the test can count what arrived
        // without anything being carried out.
        void AddRequest(std::shared_ptr<Requests::AUpdateProfileOperation> request) override {
            held.push_back(std::move(request));
        }
    };
    // Big tutorial stages 0 and 1 are the hard tutorial.
    for (const int stage : {0, 1, 2}) {
        SCOPED_TRACE(stage);
        DataContainers::ProfileData data = Data();
        data.Tutorial_Big_State = stage;
        (*data.CardsIds)[0].Count = 2;
        // With 2 copies and the default 120 gold against a price of 2 and 100, the upgrade is
        // affordable and is not turned away before it reaches a queue.
        profile->UpdateFrom(data);
        Tutorial tutorial;
        window->_cardUpgradeModelController->_tutorialSystem = &tutorial;
        window->UpgradeCard(RegistryData::GetDataById<DataContainers::CardServerData>("c1"));
        EXPECT_EQ(tutorial.held.size(), stage <= 1 ? 1U : 0U);
        // The controller holds a plain pointer to a local object, so it is reset before that
        // object dies at the end of the pass.
        window->_cardUpgradeModelController->_tutorialSystem = nullptr;
    }
}

// A tab press applies to all cells of the strip, neighbours included, so a swipe does not land on
// a cell that still shows the other tab.
TEST_F(CardInfoWindowTest, TheTabButtonsShowTheChosenTabInEveryCellWithTheDescriptionInItsScroll) {
    CardInfoScrollViewCell* cell = Open("c2");
    ASSERT_NE(cell, nullptr);
    Engine::Transform* button = window->transform().Find("TabButtons/DescriptionTabButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(window->CurrentTab, std::optional<std::string>("Description"));
    // Together 0.6 s, so the tabs' alpha is read after it has settled and not on its way.
    runtime.RunFrames(3, 0.2);
    int shown = 0;
    for (auto* each : window->_cardInfoScrollView->cells()) {
        auto* other = dynamic_cast<CardInfoScrollViewCell*>(each);
        // Cells that are switched off show nothing to the player and are left out of the check.
        if (!other || !other->gameObject().activeSelf()) {
            continue;
        }
        ++shown;
        const auto alpha = [other](const char* tab) {
            return other->transform().Find(tab)->GetComponent<Engine::CanvasGroup>()->alpha();
        };
        EXPECT_FLOAT_EQ(alpha("DescriptionTab"), 1);
        EXPECT_FLOAT_EQ(alpha("StatsTab"), 0);
    }
    // c2 has neighbours on both sides, so at least two cells must have been checked. Without this
    // the loop could pass having looked at one cell or none.
    EXPECT_GE(shown, 2);
    // The description is the content its scroll area moves.
    auto* area = cell->transform().Find("DescriptionTab")->GetComponent<CardInfoScrollRect>();
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->content(), nullptr);
    // If the text hung anywhere else, dragging the scroll area would move its content and leave
    // the description standing.
    EXPECT_EQ(cell->_descriptionText->transform().parent(), area->content());
    window->transform().Find("TabButtons/StatsTabButton")->GetComponent<Engine::Button>()->Press();
    runtime.RunFrames(3, 0.2);
    EXPECT_FLOAT_EQ(cell->transform().Find("StatsTab")->GetComponent<Engine::CanvasGroup>()->alpha(), 1);
}

// c5 is used because its record sets a rarity, category and aiming that differ from the common
// cards, so a picture left at its default would be noticed.
TEST_F(CardInfoWindowTest, ALegendaryCellShowsItsRarityColourIconsScreenshotAndStatIconInTheLegendaryFrame) {
    auto meta = RecordsRegistryData::GetCardMetaDataById("c5");
    ASSERT_TRUE(meta);
    // The written record has no screenshot, so one is put on the registry's shared record before
    // the opening that reads it.
    meta->ScreenShotSprite = Engine::Sprite::Create("c5_shot", {16, 9});
    CardInfoScrollViewCell* cell = Open("c5", true, false);
    ASSERT_NE(cell, nullptr);
    const DataContainers::CardViewResources& looks = *cell->_cardViewResources;
    EXPECT_EQ(cell->_cardRarityText->color(), looks.GetColorForRarity(DataContainers::CardRarity::Legendary));
    // Guards the colour check above: if the legendary colour were plain white, a text that had not
    // been coloured could pass.
    EXPECT_NE(looks.GetColorForRarity(DataContainers::CardRarity::Legendary), Engine::Color::white);
    const auto sprite = [](const Engine::Ref<Engine::Image>& image) {
        // Gives "none" for an image without a sprite, so a missing picture fails by comparison
        // instead of through a null pointer.
        return image->sprite() ? image->sprite()->name() : std::string("none");
    };
    EXPECT_EQ(sprite(cell->_cardRarityImage), "card_gem_legendary");
    EXPECT_EQ(sprite(cell->_cardCategoryImage), "card_category_sustain");
    EXPECT_EQ(sprite(cell->_cardAimingImage), "card_aiming_self");
    EXPECT_EQ(sprite(cell->_screenShotImage), "c5_shot");
    ASSERT_EQ(cell->_upgradingStatsViewController->Stats.size(), 1U);
    EXPECT_EQ(sprite(cell->_upgradingStatsViewController->Stats[0]->_iconImage), "card_stat_radius");
    EXPECT_EQ(cell->_upgradingStatsViewController->Stats[0]->_valueText->text(), "2.5");
    CardInfoSkinView* skin = window->_cardInfoSkinView.Get();
    EXPECT_EQ(sprite(skin->_topFrame), "card_info_top_frame_legendary");
    ASSERT_FALSE(skin->_tabs.empty());
    EXPECT_EQ(sprite(skin->_tabs[0]), "card_info_tab_legendary");
    // The ceremony's category icon comes from the same looks.
    CardUpgradeWindow* ceremony = CardUpgradeWindow::Instance();
    // The ceremony's view is given the card directly, without the ceremony being shown or an
    // upgrade being made.
    ceremony->_categoryView->SetData(*cell->Card());
    EXPECT_EQ(sprite(ceremony->_categoryView->_categoryIconImage), "card_category_sustain");
}

// Gives the cell's card face two cards in turn. The common one comes after the legendary one, so a
// field the face forgets to write would still show the legendary content.
TEST_F(CardInfoWindowTest, TheCellsTextsAndKindsAreDrawnByTheCardFaceItShows) {
    CardInfoScrollViewCell* cell = Open("c5", true, false);
    ASSERT_NE(cell, nullptr);
    const auto legendary = RegistryData::GetDataById<DataContainers::WeaponCardServerData>("c5");
    // The record of c2 names no category or aiming, so the damage and direction texts expected for
    // it come from the default values.
    const auto common = RegistryData::GetDataById<DataContainers::WeaponCardServerData>("c2");
    ASSERT_TRUE(legendary && common);
    const struct {
        std::shared_ptr<DataContainers::WeaponCardServerData> card;
        const char* rarity;
        const char* category;
        const char* aiming;
    } cases[] = {
        {legendary, "UI_CARDS_INFO_TXT_LEGENDARY", "UI_CARDS_TYPE_INFO_SUSTAIN", "UI_CARDS_INFO_TXT_SELF"},
        {common, "UI_CARDS_INFO_TXT_COMMON", "UI_CARDS_TYPE_INFO_DAMAGE", "UI_CARDS_INFO_TXT_DIRECTION"},
    };
    const DataContainers::CardViewResources& looks = *cell->_cardViewResources;
    for (const auto& c : cases) {
        // The face alone is given the card: what it draws is all the cell shows.
        cell->_cardView->SetData(c.card);
        EXPECT_EQ(cell->_cardNameText->text(), Localization::GetText(c.card->NameId())) << c.rarity;
        EXPECT_EQ(cell->_cardMottoText->text(), Localization::GetText(c.card->MottoId())) << c.rarity;
        EXPECT_EQ(cell->_descriptionText->text(), Localization::GetText(c.card->Description())) << c.rarity;
        EXPECT_EQ(cell->_cardRarityText->text(), Localization::GetText(c.rarity));
        EXPECT_EQ(cell->_cardRarityText->color(), looks.GetColorForRarity(c.card->Rarity())) << c.rarity;
        EXPECT_EQ(cell->_cardCategoryText->text(), Localization::GetText(c.category));
        EXPECT_EQ(cell->_cardAimingText->text(), Localization::GetText(c.aiming));
        EXPECT_EQ(cell->_cardRarityImage->sprite(), looks.GetGemForRarity(c.card->Rarity())) << c.rarity;
        EXPECT_EQ(cell->_cardCategoryImage->sprite(), looks.GetCategorySprite(c.card->Category())) << c.rarity;
        EXPECT_EQ(cell->_cardAimingImage->sprite(), looks.GetAimingSprite(c.card->AimingType())) << c.rarity;
    }
}

// The amount is drawn on opening and again when the profile changes while the window is open: 120
// becomes 80 one frame after the update, without reopening.
TEST_F(CardInfoWindowTest, TheGoldPanelShowsTheBalanceAndFollowsIt) {
    ASSERT_NE(Open("c2"), nullptr);
    Engine::Transform* gold = window->transform().Find("Money/GoldButton/Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->GetComponent<Engine::Text>()->text(), "120");
    DataContainers::ProfileData data = Data();
    data.Monet = 80;
    profile->UpdateFrom(data);
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(gold->GetComponent<Engine::Text>()->text(), "80");
}

TEST_F(CardInfoWindowTest, TheGoldPanelShowsOnlyWithTheButtonsAndFollowsEachOpening) {
    Engine::Transform* money = window->transform().Find("Money");
    ASSERT_NE(money, nullptr);
    // The last case repeats the first after the panel has been shown, so a panel that is switched
    // on but not off again would be caught.
    for (const bool buttons : {false, true, false}) {
        SCOPED_TRACE(buttons ? "with buttons" : "without");
        ASSERT_NE(Open("c2", buttons), nullptr);
        EXPECT_EQ(money->gameObject().activeSelf(), buttons);
        window->HideWindow(true);
    }
}

// The strip's look as its cells' clip drives it: the cell in the middle whole, each neighbour smaller and faded out.
TEST_F(CardInfoWindowTest, TheMiddleCellIsWholeAndItsNeighboursSmallerAndFadedOut) {
    CardInfoScrollViewCell* middle = Open("c2");
    ASSERT_NE(middle, nullptr);
    // Two frames more than Open runs, so that scale and alpha are read after the clip has been
    // applied to the settled positions.
    runtime.RunFrames(2, 0.02);
    int neighbours = 0;
    // The flag brings in inactive objects too, so cells out of use are skipped by the check that
    // follows.
    for (CardInfoScrollViewCell* cell : Engine::Object::FindObjectsOfType<CardInfoScrollViewCell>(true)) {
        if (!cell->gameObject().activeInHierarchy()) {
            continue;
        }
        SCOPED_TRACE(cell->Card()->Id);
        const bool whole = cell == middle;
        neighbours += whole ? 0 : 1;
        EXPECT_NEAR(cell->transform().localScale().x, whole ? 1.0F : 0.8F, 1e-3F);
        EXPECT_NEAR(cell->transform().localScale().y, whole ? 1.0F : 0.8F, 1e-3F);
        EXPECT_NEAR(cell->GetComponent<Engine::CanvasGroup>()->alpha(), whole ? 1.0F : 0.0F, 1e-3F);
    }
    // With c2 in the middle these are c1 and c3. The count proves that the loop compared real
    // neighbours and not the middle cell alone.
    EXPECT_EQ(neighbours, 2);
}

// Shortage events of the controller reach the active cell. Making another cell active has to move
// the subscription, or one shortage would be announced by two cells or by the wrong one.
TEST_F(CardInfoWindowTest, OnlyTheActiveCellHearsTheUpgradesShortagesAndAnotherTakesThemOnceActive) {
    CardInfoScrollViewCell* first = Open("c1");
    ASSERT_NE(first, nullptr);
    CardInfoScrollViewCell* second = nullptr;
    for (CardInfoScrollViewCell* cell : Engine::Object::FindObjectsOfType<CardInfoScrollViewCell>(true)) {
        // Keeps the last cell found that is not the first one; which of them it is does not matter
        // here.
        second = cell != first ? cell : second;
    }
    ASSERT_NE(second, nullptr) << "the strip holds more than one cell";
    CardUpgradeModelController* controller = window->_cardUpgradeModelController.Get();
    ASSERT_NE(controller, nullptr);
    int firstFailed = 0;
    int secondFailed = 0;
    first->OnUpgradeFailed += [&firstFailed] { ++firstFailed; };
    second->OnUpgradeFailed += [&secondFailed] { ++secondFailed; };
    // The event is raised by hand, so no real upgrade attempt or shortage of copies is needed.
    controller->OnNeedDuplicate.Invoke("UI_CARDS_INFO_TXT_NEED_DUPLICATE");
    EXPECT_EQ(firstFailed, 1);
    EXPECT_EQ(secondFailed, 0) << "a cell aside hears nothing";
    // Changes the active cell through the setter and without a swipe, so what follows depends on
    // the hand-over alone.
    window->ActiveCell(second);
    controller->OnNeedDuplicate.Invoke("UI_CARDS_INFO_TXT_NEED_DUPLICATE");
    EXPECT_EQ(firstFailed, 1) << "the cell that was active no longer hears";
    EXPECT_EQ(secondFailed, 1);
}

// "12" has a translation on purpose: showing "12" proves that a whole number skips localization.
// "5_SEC" starts with a digit but is no whole number and is translated; "2.5" has no entry and
// comes back unchanged.
TEST_F(CardInfoWindowTest, AStatRowShowsAWholeNumberAsItIsAndAnyOtherValueThroughLocalization) {
    Localize(R"("12": "twelve", "5_SEC": "5 seconds", "ICE": "Ice")");
    CardInfoScrollViewCell* cell = Open("c5", true, false);
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->_upgradingStatsViewController->Stats.empty());
    CardInfoStat& row = *cell->_upgradingStatsViewController->Stats[0];
    const struct {
        const char* value;
        const char* shown;
    } cases[] = {{"12", "12"}, {"5_SEC", "5 seconds"}, {"ICE", "Ice"}, {"2.5", "2.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        row.SetData(DataContainers::CardStats::Radius, false, "TITLE", std::string(c.value), std::nullopt);
        EXPECT_EQ(row._valueText->text(), c.shown);
    }
}

// The title gives up room only to a value beside it. With no value text there is nothing to make
// room for, so its anchor must stay.
TEST_F(CardInfoWindowTest, AStatRowWithoutAValueTextLeavesItsTitlesPlaceAlone) {
    CardInfoScrollViewCell* cell = Open("c5", true, false);
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->_upgradingStatsViewController->Stats.empty());
    CardInfoStat& row = *cell->_upgradingStatsViewController->Stats[0];
    const auto& titleRect = dynamic_cast<Engine::RectTransform&>(row._titleText->transform());
    const Engine::Vector2 before = titleRect.anchorMax();
    row._valueText = nullptr;
    // A width of 1 cannot hold the title, so the row would have to split if the value text were
    // there. A wide row would leave the anchor alone in any case and prove nothing.
    row._contentWidth = 1;
    row.SetData(DataContainers::CardStats::Radius, false, "A long radius title", std::string("12"), std::nullopt);
    EXPECT_EQ(titleRect.anchorMax(), before);
}

// The fill is experience divided by need and stays within 0 to 1: 50 of 100 gives 0.5, and 50 of 1
// is held at 1. A need of 0 or below gives an empty bar, which also avoids dividing by zero.
TEST_F(CardInfoWindowTest, ThePlayersPanelFillsItsExperienceOverWhatTheNextLevelNeedsAndNothingWhenItNeedsNone) {
    CardInfoProfileView* panel = window->_cardInfoProfileView.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->_experienceFillImage.Get(), nullptr);
    // The player is on level 1 with 50 experience: level 2 needs the list's entry at index 2.
    const struct {
        const char* needed;
        float fill;
    } cases[] = {{"-1", 0.0F}, {"0", 0.0F}, {"1", 1.0F}, {"100", 0.5F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needed);
        Asset("DataContainers/Server/PlayerServerBalance", "VT.DataContainers.PlayerServerData",
              std::string(R"("LevelupExperience": [0, 100, )") + c.needed + "]");
        // The record has been rewritten under the same path, and the panel must read the new list
        // when SetData runs next.
        Reload();
        panel->SetData(profile);
        EXPECT_FLOAT_EQ(panel->_experienceFillImage->fillAmount(), c.fill);
    }
}

// Title, value and padding together set the edge. One unit less makes the row split; an exact fit
// counts as fitting. The split comes first, so the later steps also show that the anchors are put
// back to full width.
TEST_F(CardInfoWindowTest, AStatRowSplitsItselfOnlyWhenTitleAndValueDoNotFitBesideThePadding) {
    CardInfoScrollViewCell* cell = Open("c5", true, false);
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->_upgradingStatsViewController->Stats.empty());
    CardInfoStat& row = *cell->_upgradingStatsViewController->Stats[0];
    row._titleText->setText("A long radius title");
    row._valueText->setText("12.5");
    // Measured after the texts are set, because the preferred width depends on the text.
    const float title = row._titleText->preferredWidth();
    const float value = row._valueText->preferredWidth();
    ASSERT_GT(title, 0);
    ASSERT_GT(value, 0);
    const auto& titleRect = dynamic_cast<Engine::RectTransform&>(row._titleText->transform());
    const auto& valueRect = dynamic_cast<Engine::RectTransform&>(row._valueText->transform());
    for (const float step : {-1.0F, 0.0F, 1.0F}) {
        SCOPED_TRACE(step);
        row._contentWidth = title + value + row._minimalPadding + step;
        row.UpdateTextLayout();
        if (step < 0) {
            // Scales both widths so that they and the padding fill the row, as fractions of its
            // width. With title 60, value 40, padding 10 and step -1 the row is 109 wide: the
            // title ends at 59.4/109, about 0.545, and the value starts at 1 - 39.6/109, about
            // 0.637. The gap left between them is 10/109, the full padding.
            const float k = (row._contentWidth - row._minimalPadding) / (title + value) / row._contentWidth;
            EXPECT_FLOAT_EQ(titleRect.anchorMax().x, title * k);
            EXPECT_FLOAT_EQ(titleRect.anchorMax().y, 1);
            EXPECT_FLOAT_EQ(valueRect.anchorMin().x, 1 - value * k);
            EXPECT_FLOAT_EQ(valueRect.anchorMin().y, 0);
        } else {
            // When both fit, title and value each span the whole row, and no share of the width is
            // set aside for either.
            EXPECT_EQ(titleRect.anchorMax(), Engine::Vector2(1, 1));
            EXPECT_EQ(valueRect.anchorMin(), Engine::Vector2(0, 0));
        }
    }
}

// Stages 0 and 1 take just the tutorial card c6, although its league 9 is far above the player's
// 3. At stage 2 the league decides: c7 of league 2 and c8 of league 3 are in, c9 of league 4 and
// c6 are out, so the player's own league counts as reached.
TEST_F(CardInfoWindowTest, DuringTheHardTutorialTheStripTakesOnlyTheTutorialCardsOfTheLockedSection) {
    // Not owned, beside c3 and c5 of league 1: a tutorial card of league 9, and cards of the leagues below, at and
    // above the player's league 3.
    for (const auto& [id, members] : {std::pair{"c6", R"("UnlockedInLeague": 9, "IsTutorialCard": true)"},
                                      {"c7", R"("UnlockedInLeague": 2)"},
                                      {"c8", R"("UnlockedInLeague": 3)"},
                                      {"c9", R"("UnlockedInLeague": 4)"}}) {
        Asset(std::string("DataContainers/Server/Cards/") + id, "VT.DataContainers.WeaponCardServerData",
              std::string(R"("Id": ")") + id + R"(", )" + members);
    }
    // Run before the collection is created, so that its sections are built with the four added
    // cards.
    Reload();
    CollectionsWindow& collection = AddCollectionsWindow(window->transform().parent()->gameObject());
    runtime.RunFrames(2, 0.02);
    // First the deck, then the owned cards of the unlocked section in its order.
    std::vector<std::string> front = {"c1", "c2", "c3"};
    // Read from the collection itself, so the expected front follows whatever order that section
    // uses.
    for (const auto* card : collection.CardsListTable()->UnlockedCardsPage()->CardList()) {
        front.push_back(card->Id());
    }
    // Big tutorial stages 0 and 1 are the hard tutorial.
    const struct {
        int stage;
        std::vector<std::string> locked;
    } cases[] = {{0, {"c6"}}, {1, {"c6"}}, {2, {"c3", "c5", "c7", "c8"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        DataContainers::ProfileData data = Data();
        data.Tutorial_Big_State = c.stage;
        data.LeagueData.emplace().Number = 3;
        // A separate model for the opening leaves the fixture's profile as it was, so the front
        // part read once above serves all three cases.
        auto shown = std::make_shared<ProfileModel>();
        shown->UpdateFrom(data);
        ASSERT_NE(Open("c1", true, true, shown), nullptr);
        const std::vector<std::string> strip = Strip();
        // Has to hold before the strip is cut at front.size(); on a shorter strip the iterators
        // below would run past its end.
        ASSERT_GE(strip.size(), front.size());
        EXPECT_EQ(std::vector<std::string>(strip.begin(), strip.begin() + static_cast<std::ptrdiff_t>(front.size())),
                  front);
        // Then the locked cards that qualify, whatever the section's order.
        std::vector<std::string> locked(strip.begin() + static_cast<std::ptrdiff_t>(front.size()), strip.end());
        // Sorted to match the expected lists, which are written in id order.
        std::ranges::sort(locked);
        EXPECT_EQ(locked, c.locked);
        window->HideWindow(true);
    }
}

} // namespace
} // namespace VT::MainMenu
