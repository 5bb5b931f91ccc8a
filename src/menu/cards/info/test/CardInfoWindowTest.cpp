#include "menu/cards/info/CardInfoWindow.h"

#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/info/CardInfoUnit.h"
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
              R"("CommonCount": [0, 2, 4], "CommonGold": [0, 100, 200], "CommonLimit": 2)");
        DataContainers::ProfileData data;
        data.UserId = "u1";
        data.Tutorial_Big_State = 10;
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
        profile->UpdateFrom(data);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
        canvas.AddComponent<Engine::Canvas>();
        window = &AddCardInfoUnit(canvas);
        runtime.RunFrames(1, 0.02);
    }
    ~CardInfoWindowTest() override { Engine::Application::NotifyQuit(); }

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

TEST_F(CardInfoWindowTest, SelectingTheSelectedEntryAgainChangesNothing) {
    ASSERT_NE(Open("c2"), nullptr);
    std::vector<int> selections;
    window->OnItemSelectedEvent += [&selections](int index) { selections.push_back(index); };
    window->OnItemSelected(1);
    window->OnItemSelected(2);
    window->OnItemSelected(2);
    EXPECT_EQ(selections, (std::vector<int>{2}));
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

} // namespace
} // namespace VT::MainMenu
