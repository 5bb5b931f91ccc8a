/*
 * Runs an UpgradeProcessPanel against small made-up card data and checks its bar fill, count text
 * and ready flag. The fixture registers a card and an upgrade balance, publishes a profile holding
 * that card, then gives the panel its widgets and data. Tests change the owned count and level
 * through Hold and read the widgets back at once, except for the animated fill, where frames are
 * run by hand.
 */
#include "menu/cards/info/UpgradeProcessPanel.h"

#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/CompactCardViews.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

// A common card whose upgrades ask 3 and then 5 copies, and which tops out at level 2.
struct UpgradeProcessPanelTest : MetaTest::MetaFixture {
    // Declared before runtime, which takes it: members are initialised in declaration order.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    DataContainers::ProfileData data;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    UpgradeProcessPanel* panel = nullptr;
    std::vector<bool> ready;

    UpgradeProcessPanelTest() {
        Asset("DataContainers/Server/Cards/c1", "VT.DataContainers.CardServerData", R"("Id": "c1", "Rarity": 0)");
        // The arrays are indexed by the level being reached: entry 1 asks 3 copies to leave level
        // 0, entry 2 asks 5 to leave level 1.
        Asset("DataContainers/Server/UpgradeCardBalance", "VT.DataContainers.CardUpgradeServerData",
              R"("CommonCount": [0, 3, 5], "CommonGold": [0, 100, 200], "CommonLimit": 2)");
        data.UserId = "u1";
        data.CardsIds.emplace().emplace_back().Id = "c1";
        profile->UpdateFrom(data);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        auto& object = Engine::GameObject::Create("Progress");
        panel = object.AddComponent<UpgradeProcessPanel>();
        panel->_fillingImage = Engine::GameObject::Create("Fill").AddComponent<Engine::Image>();
        panel->_countText = Engine::GameObject::Create("Count").AddComponent<Engine::Text>();
        // Subscribed before any data is set, so an event raised during setup would also land in
        // the list and fail the exact comparison in the first test.
        panel->OnReadyForUpgrade += [this](bool value) { ready.push_back(value); };
        panel->SetServerData(RegistryData::GetDataById<DataContainers::CardServerData>("c1"));
        panel->SetClientData(profile->GetCard("c1"));
    }
    // Changes only the profile data. The panel is not called, so it has to follow the card model
    // it got from the profile.
    void Hold(int count, int level = 0) {
        (*data.CardsIds)[0].Count = count;
        (*data.CardsIds)[0].Level = level;
        profile->UpdateFrom(data);
    }
};

TEST_F(UpgradeProcessPanelTest, TheBarCountsTheCopiesTowardTheNextLevelAndSaysWhenTheyReachIt) {
    struct Case {
        int count;
        const char* text;
        float fill;
        bool ready;
    };
    // The expected fills are rounded to two decimals, 1/3 to 0.33 and 2/3 to 0.67, while 4/3 is
    // capped at a full bar. The last case goes down again to see readiness withdrawn.
    for (const Case& test : {Case{1, "1/3", 0.33F, false}, Case{2, "2/3", 0.67F, false}, Case{3, "3/3", 1, true},
                             Case{4, "4/3", 1, true}, Case{2, "2/3", 0.67F, false}}) {
        Hold(test.count);
        EXPECT_EQ(panel->_countText->text(), test.text);
        EXPECT_FLOAT_EQ(panel->_fillingImage->fillAmount(), test.fill) << test.count;
        EXPECT_EQ(panel->ReadyForUpgrade(), test.ready) << test.count;
    }
    // Raised only on a change: ready at 3, not at 4, and unready again at 2.
    EXPECT_EQ(ready, (std::vector<bool>{true, false}));
    // A repeated check with nothing changed must raise no further event.
    panel->CheckUpdateImage(false);
    EXPECT_EQ(ready.size(), 2U);
}

TEST_F(UpgradeProcessPanelTest, AtTheLastLevelTheBarIsFullAndNeverReady) {
    // Readiness is proven first, so the false after the next Hold is a real change and not just
    // the starting value.
    Hold(5, 1);
    ASSERT_TRUE(panel->ReadyForUpgrade()) << "one below the last level, with the 5 copies it asks";
    // Level 2 equals CommonLimit, so even 9 copies lead nowhere.
    Hold(9, 2);
    EXPECT_EQ(panel->_countText->text(), "UI_CARDS_COLLECTION_TXT_MAXLEVEL");
    EXPECT_EQ(panel->_fillingImage->fillAmount(), 1);
    EXPECT_FALSE(panel->ReadyForUpgrade());
}

TEST_F(UpgradeProcessPanelTest, WithoutItsAnimationTheBarWaitsAndThenFillsTowardTheCountOnly) {
    // Must be off before Hold, or the count change would fill the bar directly.
    panel->CanPlayAnimation = false;
    Hold(2);
    EXPECT_EQ(panel->_fillingImage->fillAmount(), 0) << "left for the animated fill";
    panel->UpdateAnimImage(2);
    // The bound is checked after every step, so an overshoot that later settles back would still
    // fail.
    for (int frame = 0; frame < 200; ++frame) {
        runtime.RunFrames(1, 0.05);
        ASSERT_LE(panel->_fillingImage->fillAmount(), 2.0F / 3.0F);
    }
    EXPECT_NEAR(panel->_fillingImage->fillAmount(), 2.0F / 3.0F, 1e-3);
    // A lower count drops the bar at once.
    panel->UpdateAnimImage(1);
    runtime.RunFrames(1, 0.05);
    // The animated path lands on the exact third, not on the rounded 0.33 of the direct path.
    EXPECT_FLOAT_EQ(panel->_fillingImage->fillAmount(), 1.0F / 3.0F);
}

TEST_F(UpgradeProcessPanelTest, OnlyALegendaryCardPlaysTheLegendaryShine) {
    auto* effects = Engine::GameObject::Create("Effects").AddComponent<View::UI::Card::CardUIViewAnimationHelper>();
    Engine::GameObject& shine = Engine::GameObject::Create("LegendaryShine");
    effects->_legendaryShineMask = &shine;
    panel->_animationHelper = effects;
    const std::vector<std::string> rarities = {"common", "rare", "epic", "legendary"};
    // The index doubles as the rarity number, so the order of the names matters: "legendary" gets
    // 3.
    for (std::size_t rarity = 0; rarity < rarities.size(); ++rarity) {
        Asset("DataContainers/Server/Cards/" + rarities[rarity], "VT.DataContainers.CardServerData",
              R"("Id": ")" + rarities[rarity] + R"(", "Rarity": )" + std::to_string(rarity));
    }
    Reload();
    for (const std::string& id : rarities) {
        // Switched off before each card so that a shine left on by an earlier one cannot count.
        shine.SetActive(false);
        panel->SetServerData(RegistryData::GetDataById<DataContainers::CardServerData>(id));
        panel->TrySetLegendaryBorderBorder();
        EXPECT_EQ(shine.activeSelf(), id == "legendary") << id;
    }
}

} // namespace
} // namespace VT::MainMenu
