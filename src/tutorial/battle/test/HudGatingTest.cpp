/*
 * Checks that bit masks switch the tutorial battle's controls on and off piece by piece, on the
 * scene and helper that the shared fixture provides. Some tests call the helper's switches
 * directly; others write HUDMask on the scene's HUDControl and then call BlockAll or UnblockAll,
 * which act on the mask as it stands at that moment. Frames are stepped by hand where an effect
 * takes time, so waits are counted in frames of 0.02 s. The sounds and the camera are created
 * after the scene, so their switches must reach objects that were absent when it was built.
 */
#include "tutorial/battle/FirstBigStep.h"
#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/HUDControl.h"
#include "tutorial/battle/TutorialBattleScene.h"
#include "tutorial/battle/test/TutorialHudFixture.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/hud/controls/MeleeButton.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/presentation/camera/CameraOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::Tutorial {
namespace {

// The switchboard as the tutorial scene builds it over the match's real controls.
using HudGatingTest = TutorialHudFixture;

// The switchboard gates the hand's three card buttons, not the offered extra one.
TEST_F(HudGatingTest, TheMasksActOnTheHandsThreeButtonsBitByBit) {
    ASSERT_EQ(helper->AbilityButtons.size(), 3U);
    ASSERT_TRUE(helper->MeleeButton);
    runtime.Run([&] {
        // One bit per button, lowest bit first: 5 is binary 101, so buttons 0 and 2 show and
        // button 1 is hidden.
        helper->SetActiveAbilityButtons(5);
        EXPECT_TRUE(Button(0).gameObject().activeSelf());
        EXPECT_FALSE(Button(1).gameObject().activeSelf());
        EXPECT_TRUE(Button(2).gameObject().activeSelf());

        // In this mask a set bit blocks: 2 is binary 010, so of the three buttons button 1 alone
        // ends up blocked.
        helper->SetActiveAbilityButtonAvailable(2);
        EXPECT_FALSE(Button(0).Block());
        EXPECT_TRUE(Button(1).Block());
        EXPECT_FALSE(Button(2).Block());

        // This mask is not spread over the buttons: bit 0 is tap, bit 1 is drag, and the value
        // applies to all three alike. Mask 2, for example, gives drag without tap.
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

        // All three switches end in the one Unavailable flag. The expected value alternates, so
        // the second and third checks pass only if their own call flipped it.
        helper->SetActiveMeleeButton(false);
        EXPECT_TRUE(helper->MeleeButton->Unavailable);
        helper->SetAvaibleMeleeButton(true);
        EXPECT_FALSE(helper->MeleeButton->Unavailable);
        helper->SetUnavaibleMeleeButton(true);
        EXPECT_TRUE(helper->MeleeButton->Unavailable);
    });
}

// The first battle's own mode switch sets the same bits and hands button 0's mode on to the melee button.
TEST_F(HudGatingTest, TheFirstBattlesModeSwitchGivesTheMeleeButtonTheFirstButtonsMode) {
    using Mode = Hud::AbilityJoystick::Mode;
    runtime.Run([&] {
        auto* first = Engine::Object::FindObjectOfType<FirstBigStep>(true);
        ASSERT_TRUE(first && first->_meleeButton);
        const struct {
            int Mask;
            Mode Expected;
        } modes[] = {{0, static_cast<Mode>(0)}, {1, Mode::Tap}, {2, Mode::Drag}, {3, Mode::Both}};
        for (const auto& mode : modes) {
            first->SetActiveAbilityButtonMode(mode.Mask);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(Button(i).CurrentMode, mode.Expected) << mode.Mask << " button " << i;
            }
            EXPECT_EQ(first->_meleeButton->CurrentMode, mode.Expected) << mode.Mask;
        }
    });
}

// Blocking hides exactly the masked pieces; the next-card display comes back half a second after the buttons.
TEST_F(HudGatingTest, AHudMaskBlocksAndUnblocksOnlyItsPieces) {
    HUDControl* control = runtime.Run([] { return Engine::Object::FindObjectOfType<HUDControl>(true); });
    ASSERT_TRUE(control);
    ASSERT_TRUE(helper->AbilityNext && helper->JoystickModel);
    Engine::CanvasGroup* next = helper->AbilityNext->GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(next);
    Engine::GameObject& stick = helper->JoystickModel->gameObject();

    // Only the players' panel is masked here. The 40 frames make 0.8 s, enough for a change
    // delayed by half a second to show on a piece that should stay untouched.
    control->HUDMask = HUDControl::PlayersPanel;
    runtime.Run([&] { control->BlockAll(); });
    runtime.RunFrames(40, 0.02);
    EXPECT_TRUE(Button(1).gameObject().activeSelf());
    EXPECT_TRUE(stick.activeSelf());
    EXPECT_FLOAT_EQ(next->alpha(), 1);
    EXPECT_FALSE(helper->MeleeButton->Unavailable);

    control->HUDMask = HUDControl::Abilities;
    runtime.Run([&] { control->BlockAll(); });
    runtime.RunFrames(30, 0.02);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Button(i).gameObject().activeSelf()) << i;
    }
    // The next card is hidden through its CanvasGroup, so alpha and interactable are what to look
    // at, not activeSelf.
    EXPECT_FLOAT_EQ(next->alpha(), 0);
    EXPECT_FALSE(next->interactable());
    EXPECT_TRUE(stick.activeSelf());
    EXPECT_FALSE(helper->MeleeButton->Unavailable);

    // The mask is still Abilities, so this undoes the block above. The buttons are back at once,
    // while the next card is still at alpha 0 after 20 frames (0.4 s) and full after 60 (1.2 s).
    runtime.Run([&] { control->UnblockAll(); });
    EXPECT_TRUE(Button(0).gameObject().activeSelf());
    runtime.RunFrames(20, 0.02);
    EXPECT_FLOAT_EQ(next->alpha(), 0) << "the next card waits half a second";
    runtime.RunFrames(40, 0.02);
    EXPECT_FLOAT_EQ(next->alpha(), 1);
    EXPECT_TRUE(next->interactable());

    control->HUDMask = HUDControl::Movement | HUDControl::Melee;
    runtime.Run([&] {
        // The stick is being dragged when it is blocked, so the block has to end the drag as well
        // as hide the object.
        helper->JoystickModel->IsDragging(true);
        control->BlockAll();
    });
    EXPECT_FALSE(stick.activeSelf());
    EXPECT_FALSE(helper->JoystickModel->IsDragging());
    EXPECT_TRUE(helper->MeleeButton->Unavailable);
    EXPECT_TRUE(Button(0).gameObject().activeSelf());
    runtime.Run([&] { control->UnblockAll(); });
    EXPECT_TRUE(stick.activeSelf());
    EXPECT_FALSE(helper->MeleeButton->Unavailable);
}

// The match's sounds come with the session, after the scene was built. The scene's own lock keeps them for the
// first lessons' dialog and path; a mask with the flag switches them.
TEST_F(HudGatingTest, TheSoundsFlagSwitchesTheMatchSoundsThatCameAfterTheScene) {
    HUDControl* control = runtime.Run([] { return Engine::Object::FindObjectOfType<HUDControl>(true); });
    ASSERT_TRUE(control);
    // 511 has the nine lowest bits set and is the mask of a newly added HUDControl; the scene's
    // own control differs from it only by the cleared Sounds bit.
    EXPECT_EQ(runtime.Run([] { return Engine::GameObject::Create("Plain").AddComponent<HUDControl>()->HUDMask; }), 511);
    EXPECT_EQ(control->HUDMask, 511 & ~HUDControl::Sounds);
    // The helper holds no sounds yet, so the switching below cannot rest on a reference taken
    // while the scene was built.
    ASSERT_FALSE(helper->GameplaySounds);
    Engine::GameObject& sounds =
        runtime.Run([]() -> Engine::GameObject& { return Engine::GameObject::Create("MatchSounds"); });
    runtime.Run([&] { sounds.AddComponent<GameplaySounds>(); });
    runtime.Run([&] { control->BlockAll(); });
    EXPECT_TRUE(sounds.activeSelf()) << "the scene's lock";
    EXPECT_FALSE(Button(0).gameObject().activeSelf());

    // Button 0 is still hidden by the block above. With the mask replaced, UnblockAll brings back
    // the sounds alone: earlier blocks are not remembered, so a piece returns only while its flag
    // is in the mask.
    control->HUDMask = HUDControl::Sounds;
    runtime.Run([&] { control->BlockAll(); });
    EXPECT_FALSE(sounds.activeSelf());
    runtime.Run([&] { control->UnblockAll(); });
    EXPECT_TRUE(sounds.activeSelf());
    EXPECT_FALSE(Button(0).gameObject().activeSelf()) << "only the sounds";
}

// The switch turns the component's enabled state off and leaves the object alone; SetAllActive
// covers the camera too and turns it on again.
TEST_F(HudGatingTest, TheCameraSwitchReachesTheMatchCameraThatCameAfterTheScene) {
    ASSERT_FALSE(helper->CameraOperator);
    CameraOperator* camera =
        runtime.Run([] { return Engine::GameObject::Create("MatchCamera").AddComponent<CameraOperator>(); });
    runtime.Run([&] { helper->SetActiveCameraOperator(false); });
    EXPECT_FALSE(camera->enabled());
    runtime.Run([&] { helper->SetAllActive(true); });
    EXPECT_TRUE(camera->enabled());
}

// One shared bit is enough: Chat | Timer matches through Chat although Timer is not in the mask.
// Zero shares no bit and gives false, where a test for "all asked bits present" would give true.
TEST_F(HudGatingTest, HasMaskIsTrueWhenAnyBitIsShared) {
    HUDControl* control = runtime.Run([] { return Engine::Object::FindObjectOfType<HUDControl>(true); });
    ASSERT_TRUE(control);
    control->HUDMask = HUDControl::Abilities | HUDControl::Chat;
    EXPECT_TRUE(control->HasMask(HUDControl::Chat | HUDControl::Timer));
    EXPECT_TRUE(control->HasMask(HUDControl::Abilities));
    EXPECT_FALSE(control->HasMask(HUDControl::Movement | HUDControl::PlayersPanel));
    EXPECT_FALSE(control->HasMask(0));
}

TEST_F(HudGatingTest, InitCameraWithoutALocalAvatarOnlyLogs) {
    // The capture has to exist before the call to catch what it logs.
    Engine::LogCapture log;
    runtime.Run([&] { helper->InitCamera(); });
    EXPECT_TRUE(log.Contains("InitCamera"));
}

} // namespace
} // namespace VT::Tutorial
