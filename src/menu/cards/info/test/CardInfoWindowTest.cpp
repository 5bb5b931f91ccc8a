#include "menu/cards/info/CardInfoWindow.h"

#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/info/CardInfoUnit.h"
#include "menu/cards/info/CardUpgradeWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

// The menu's window as the client builds it, without the collection: the player's deck is c1, c2 and c3, of
// which c3 is not owned; c4 is owned outside the deck.
struct CardInfoWindowTest : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    CardInfoWindow* window = nullptr;

    CardInfoWindowTest() {
        for (int i = 1; i <= 4; ++i) {
            const std::string id = "c" + std::to_string(i);
            Asset("DataContainers/Server/Cards/" + id, "VT.DataContainers.WeaponCardServerData",
                  R"("Id": ")" + id + R"(", "Rarity": 0)");
        }
        Asset("DataContainers/Server/UpgradeCardBalance", "VT.DataContainers.CardUpgradeServerData",
              R"("CommonCount": [0, 2, 4], "CommonGold": [0, 100, 200], "CommonExp": [0, 10, 20],)"
              R"( "CommonLimit": 2)");
        Asset("DataContainers/Server/PlayerServerBalance", "VT.DataContainers.PlayerServerData",
              R"("LevelupExperience": [0, 100, 200, 300])");
        profile->UpdateFrom(Data());
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
        canvas.AddComponent<Engine::Canvas>();
        window = &AddCardInfoUnit(canvas);
        runtime.RunFrames(1, 0.02);
    }
    ~CardInfoWindowTest() override { Engine::Application::NotifyQuit(); }

    static DataContainers::ProfileData Data() {
        DataContainers::ProfileData data;
        data.UserId = "u1";
        data.Tutorial_Big_State = 10;
        data.Level = 1;
        data.Experience = 50;
        data.ActiveCardsIds.emplace();
        for (const char* id : {"c1", "c2", "c3"}) {
            data.ActiveCardsIds->push_back(id);
        }
        data.CardsIds.emplace();
        for (const char* id : {"c1", "c2", "c4"}) {
            auto& card = data.CardsIds->emplace_back();
            card.Id = id;
            card.Count = 1;
        }
        return data;
    }

    CardInfoScrollViewCell* Open(const std::string& id, bool buttons = true, bool swipe = true,
                                 std::shared_ptr<ProfileModel> shown = nullptr) {
        window->OpenWindow(shown ? shown : profile, RegistryData::GetDataById<DataContainers::CardServerData>(id),
                           buttons, swipe);
        runtime.RunFrames(3, 0.02);
        return window->ActiveCell();
    }
    std::vector<std::string> Strip() const {
        std::vector<std::string> ids;
        for (const auto& card : window->Cards()) {
            ids.push_back(card->Id);
        }
        return ids;
    }
};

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
        EXPECT_EQ(Strip(), test.swipe ? (std::vector<std::string>{"c1", "c2", "c3"}) : std::vector<std::string>{"c2"});
        EXPECT_EQ(window->SelectedIndex, test.selected);
        EXPECT_EQ(window->CanSwipeToLeft, test.left);
        EXPECT_EQ(window->CanSwipeToRight, test.right);
        EXPECT_EQ(cell->_moveLeft->activeSelf(), test.left);
        EXPECT_EQ(cell->_moveRight->activeSelf(), test.right);
        EXPECT_EQ(cell->_arrowsHolder->activeSelf(), test.swipe);
        window->HideWindow(true);
    }
}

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
    for (const Case& test : {Case{1, false}, Case{2, true}, Case{3, true}}) {
        DataContainers::ProfileData data = Data();
        (*data.CardsIds)[0].Count = test.copies;
        profile->UpdateFrom(data);
        CardInfoScrollViewCell* cell = Open("c1");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->_expView->_upgradeGivesExpText->gameObject().activeSelf(), test.shown) << test.copies;
        window->HideWindow(true);
    }
}

TEST_F(CardInfoWindowTest, TheStatRowPoolHoldsEightRowsAhead) {
    auto& object = Engine::GameObject::Create("Stats");
    auto* rows = object.AddComponent<CardStatViewController>();
    rows->_statsContainer = &object.transform();
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(rows->PooledCount(), 8U);
}

TEST_F(CardInfoWindowTest, ThePlayerPanelRedrawsWhenTheCeremonyCloses) {
    ASSERT_NE(Open("c1"), nullptr);
    Engine::Text* experience = window->_cardInfoProfileView->_experienceText.Get();
    ASSERT_NE(experience, nullptr);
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
    EXPECT_EQ(experience->text(), "70/200");
}

TEST_F(CardInfoWindowTest, SelectingTheSelectedEntryAgainChangesNothing) {
    ASSERT_NE(Open("c2"), nullptr);
    std::vector<int> selections;
    window->OnItemSelectedEvent += [&selections](int index) { selections.push_back(index); };
    window->OnItemSelected(1);
    window->OnItemSelected(2);
    window->OnItemSelected(2);
    // Past either end of the three entries: nothing.
    window->OnItemSelected(3);
    window->OnItemSelected(-1);
    EXPECT_EQ(selections, (std::vector<int>{2}));
    EXPECT_EQ(window->SelectedIndex, 2);
}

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

TEST_F(CardInfoWindowTest, OnlyAForcedHideClosesAWindowThatMayNotHide) {
    struct Case {
        bool canHide, forced, closed;
    };
    for (const Case& test : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
        ASSERT_NE(Open("c2"), nullptr);
        window->CanHideWindow = test.canHide;
        window->HideWindow(test.forced);
        EXPECT_EQ(window->Opened, !test.closed) << test.canHide << test.forced;
        EXPECT_EQ(window->Cards().empty(), test.closed) << test.canHide << test.forced;
        window->CanHideWindow = true;
        window->HideWindow(true);
    }
}

TEST_F(CardInfoWindowTest, AnotherPlayersCardShowsNoButtonsNoCopiesAndNoPlayerPanel) {
    auto other = std::make_shared<ProfileModel>();
    DataContainers::ProfileData data;
    data.UserId = "u2";
    data.ActiveCardsIds.emplace().push_back("c2");
    data.CardsIds.emplace().emplace_back().Id = "c2";
    other->UpdateFrom(data);
    CardInfoScrollViewCell* cell = Open("c2", false, false, other);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(window->IsOtherPlayerCard());
    EXPECT_FALSE(cell->_cardUpgradeButton->activeSelf());
    EXPECT_FALSE(cell->_cardUseButton->activeSelf());
    EXPECT_FALSE(cell->_cardCountObject->activeSelf());
    EXPECT_EQ(window->_cardInfoProfileView->_profilePanel->alpha(), 0);
}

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
        profile->UpdateFrom(data);
        runtime.RunFrames(1, 0.02);
        EXPECT_EQ(cell->_cardUpgradeButton->activeSelf(), test.shown) << "after the copies changed";
        window->HideWindow(true);
    }
}

TEST_F(CardInfoWindowTest, ACardWithoutARecordOpensAnEmptyCellAndIsLogged) {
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

TEST_F(CardInfoWindowTest, AHiddenStripKeepsNoEntriesAndALaterLayoutShowsNoCell) {
    ASSERT_NE(Open("c2"), nullptr);
    window->HideWindow(true);
    CardInfoScrollView* scroll = window->_cardInfoScrollView.Get();
    EXPECT_TRUE(scroll->cellData().empty());
    scroll->UpdateContents();
    for (const auto* cell : scroll->cells()) {
        EXPECT_FALSE(cell->gameObject().activeSelf());
    }
}

} // namespace
} // namespace VT::MainMenu
