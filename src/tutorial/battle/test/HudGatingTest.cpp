#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/TutorialBattleScene.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/MeleeButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::Tutorial {
namespace {

// The switchboard as the tutorial scene builds it over the match's real controls.
struct HudGatingTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    GameplayTutorialHelperNew* helper = nullptr;

    void SetUp() override {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        helper = runtime.Run([] {
            ResetUtility::Reset();
            Hud::BuildControlsHud();
            BuildTutorialBattle("{}");
            return GameplayTutorialHelperNew::Instance();
        });
        runtime.RunFrames(1, 0.02);
    }
    void TearDown() override { Engine::Resources::SetRoot({}); }

    Hud::AbilityJoystick& Button(int index) { return *helper->AbilityButtons.at(static_cast<std::size_t>(index)); }
};

// The switchboard gates the hand's three card buttons, not the offered extra one.
TEST_F(HudGatingTest, TheMasksActOnTheHandsThreeButtonsBitByBit) {
    ASSERT_EQ(helper->AbilityButtons.size(), 3U);
    ASSERT_TRUE(helper->MeleeButton);
    runtime.Run([&] {
        helper->SetActiveAbilityButtons(5);
        EXPECT_TRUE(Button(0).gameObject().activeSelf());
        EXPECT_FALSE(Button(1).gameObject().activeSelf());
        EXPECT_TRUE(Button(2).gameObject().activeSelf());

        helper->SetActiveAbilityButtonAvailable(2);
        EXPECT_FALSE(Button(0).Block());
        EXPECT_TRUE(Button(1).Block());
        EXPECT_FALSE(Button(2).Block());

        const struct {
            int Mask;
            bool Tap;
            bool Drag;
        } modes[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
        for (const auto& mode : modes) {
            helper->SetActiveAbilityButtonMode(mode.Mask);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(Button(i).TapEnabled(), mode.Tap) << mode.Mask << " button " << i;
                EXPECT_EQ(Button(i).DragEnabled(), mode.Drag) << mode.Mask << " button " << i;
            }
        }

        helper->SetActiveMeleeButton(false);
        EXPECT_TRUE(helper->MeleeButton->Unavailable);
        helper->SetAvaibleMeleeButton(true);
        EXPECT_FALSE(helper->MeleeButton->Unavailable);
        helper->SetUnavaibleMeleeButton(true);
        EXPECT_TRUE(helper->MeleeButton->Unavailable);
    });
}

} // namespace
} // namespace VT::Tutorial
