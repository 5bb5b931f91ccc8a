/*
 * Runs the shell's small tween components on bare objects and checks their state at chosen
 * moments. Each test builds its objects, fills the component's fields directly, starts it and
 * moves the game time on with Frames or Seconds. The checks cover the values on the way, the end
 * state, and what a restart or a stop leaves behind. A frame lasts 0.02 s here, so tolerances are
 * wide where a check falls in the middle of a movement.
 */
#include "menu/shell/BaseTweenAnimations.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/test/ShellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace VT::Shell {
namespace {

using BaseTweenAnimationsTest = Testing::ShellFixture;

TEST_F(BaseTweenAnimationsTest, TheAlphaTweenShowsAboveOneHalfAndSetsInteractableAtOnce) {
    Engine::GameObject& panel = Engine::GameObject::Create("Panel");
    auto* group = panel.AddComponent<Engine::CanvasGroup>();
    auto* fade = panel.AddComponent<CanvasGroupAlphaTween>();
    struct Case {
        float alpha;
        float reached;
        bool interactable;
    };
    // The given alpha is only a switch: 0.51 fades to full and 0.5 fades to nothing. Interactable
    // is read before time moves on, because it must not wait for the fade.
    for (const Case& c : {Case{0.5F, 0.0F, false}, Case{0.51F, 1.0F, true}, Case{0.0F, 0.0F, false}}) {
        fade->SetAlpha(c.alpha);
        EXPECT_EQ(group->interactable(), c.interactable) << c.alpha << ": before the fade ends";
        Seconds(0.3);
        EXPECT_FLOAT_EQ(group->alpha(), c.reached) << c.alpha;
    }
    fade->SetAlpha(1.0F);
    // The fade in is still running at this point. If it were not stopped, both fades would write
    // the alpha and the end value would depend on their order.
    Seconds(0.1);
    fade->SetAlpha(0.0F); // the first fade stops, only the second runs
    Seconds(0.3);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0F);
}

TEST_F(BaseTweenAnimationsTest, TheLoadingMarkerRestartsItsTurnAndHidesWhenStopped) {
    auto* marker = Engine::GameObject::Create("Marker").AddComponent<Engine::RectTransform>();
    auto* loading = Engine::GameObject::Create("Loading").AddComponent<LoadingAnimation>();
    loading->_loadingImage = marker;
    // Seconds for a full turn. 25 frames make 0.5 s, a quarter of it, so the marker has turned by
    // -90 degrees.
    loading->_time = 2.0F;
    loading->StartAnimation();
    Frames(25);
    const float quarter = marker->localEulerAngles().z;
    // Adding 360 before the remainder brings -90 and 270 to the same value, so the check holds
    // whichever form the angle is given in.
    EXPECT_NEAR(std::fmod(quarter + 360.0F, 360.0F), 270.0F, 0.5F) << "a quarter turn clockwise in 0.5 s";
    loading->StartAnimation();
    EXPECT_NEAR(marker->localEulerAngles().z, 0.0F, 1e-3) << "from 0 again";
    loading->Play(false);
    EXPECT_FALSE(marker->gameObject().activeSelf());
}

TEST_F(BaseTweenAnimationsTest, TheDotsStayWhereTheyWereWhenStopped) {
    auto* label = Engine::GameObject::Create("Label").AddComponent<Engine::Text>();
    auto* dots = Engine::GameObject::Create("Dots").AddComponent<TextAnimation>();
    dots->text = label;
    dots->_textValue = "WAIT";
    dots->_intervalValue = 0.5F;
    dots->_loopCount = -1;
    dots->StartAnimation();
    // The first dot comes with the first frame, not after the first interval; the second one
    // follows 0.5 s later.
    Frames(1);
    EXPECT_EQ(label->text(), "WAIT.");
    Seconds(0.5);
    EXPECT_EQ(label->text(), "WAIT..");
    dots->StopAnimation();
    // Two intervals pass without a change, so the stop ends the loop and neither clears nor
    // completes the dots.
    Seconds(1);
    EXPECT_EQ(label->text(), "WAIT..");
}

TEST_F(BaseTweenAnimationsTest, TheNewInterfaceOverwritesTheSeparateFieldsOnEveryStart) {
    auto* target = Engine::GameObject::Create("Target").AddComponent<Engine::RectTransform>();
    auto* moving = Engine::GameObject::Create("Moving").AddComponent<MovingAnimation>();
    moving->_target = target;
    moving->NewInterface = true;
    // A value that differs from the settings below. After the start it must read 0.1, which shows
    // that the settings were copied over it.
    moving->_startAnchorMin = {0.9F, 0.9F};
    moving->_settings = {{0.1F, 0.0F}, {0.2F, 1.0F}, {0.5F, 0.0F}, {0.6F, 1.0F}, 1.0F, 1};
    moving->StartAnimation();
    EXPECT_FLOAT_EQ(target->anchorMin().x, 0.1F);
    EXPECT_FLOAT_EQ(moving->_startAnchorMin.x, 0.1F);
    // A little longer than the movement's 1 s, so the anchors have reached their end values of 0.5
    // and 0.6.
    Seconds(1.1);
    EXPECT_FLOAT_EQ(target->anchorMin().x, 0.5F);
    EXPECT_FLOAT_EQ(target->anchorMax().x, 0.6F);
}

TEST_F(BaseTweenAnimationsTest, ABounceWithoutAListBouncesItsOwnRectangle) {
    Engine::GameObject& item = Engine::GameObject::Create("Item");
    auto* rect = item.AddComponent<Engine::RectTransform>();
    auto* bounce = item.AddComponent<StoreItemBouncingAnimation>();
    // The steps of 0.1 s each go from 1.0 down to 0.8, back to 1.0, down to 0.9 and up again. No
    // list of rectangles is given, so the component has to use the one on its own object.
    bounce->_initialScale = 1.0F;
    bounce->_downscalingValue = 0.8F;
    bounce->_downscalingDuration = 0.1F;
    bounce->_startScaleValue = 1.0F;
    bounce->_startScaleDuration = 0.1F;
    bounce->_downscaling2Value = 0.9F;
    bounce->_downscaling2Duration = 0.1F;
    int started = 0;
    bounce->_onStartAnimation.AddListener([&started] { ++started; });
    bounce->PlayAnimation();
    Seconds(0.1);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(rect->localScale().x, 0.8F, 0.03F);
    // 0.45 s in total, past the last rise, so the scale must be exactly 1 again and not merely
    // near it.
    Seconds(0.35);
    EXPECT_FLOAT_EQ(rect->localScale().x, 1.0F);
}

TEST_F(BaseTweenAnimationsTest, ABouncesHighlightFlashesWithTheFirstDipAndTheSecondRiseAndEndsOut) {
    Engine::GameObject& item = Engine::GameObject::Create("Item");
    item.AddComponent<Engine::RectTransform>();
    auto* bounce = item.AddComponent<StoreItemBouncingAnimation>();
    auto* highlight = Engine::CreateUIChild(item, "Highlight").AddComponent<Engine::Image>();
    // Starts transparent, so the flash is the only thing that can raise the alpha.
    highlight->setColor({1.0F, 1.0F, 1.0F, 0.0F});
    bounce->_highlight = highlight;
    // Equal to the scale steps, so each 0.1 s check falls on the end of a step.
    bounce->_highlightTiming = 0.1F;
    bounce->_initialScale = 1.0F;
    bounce->_downscalingValue = 0.8F;
    bounce->_downscalingDuration = 0.1F;
    bounce->_startScaleValue = 1.0F;
    bounce->_startScaleDuration = 0.1F;
    bounce->_downscaling2Value = 0.9F;
    bounce->_downscaling2Duration = 0.1F;
    bounce->PlayAnimation();
    // The highlight's alpha at the end of each step: down, up, down again (no flash), up, the fade out.
    for (const float alpha : {0.7F, 0.0F, 0.0F, 0.7F, 0.0F}) {
        Seconds(0.1);
        EXPECT_NEAR(highlight->color().a, alpha, 0.05F);
    }
    // A further wait shows that nothing starts a new flash after the fade out.
    Seconds(0.2);
    EXPECT_EQ(highlight->color().a, 0.0F);
}

TEST_F(BaseTweenAnimationsTest, TheShineSweepsItsMovesAndStopReturnsItToTheStart) {
    Engine::GameObject& object = Engine::GameObject::Create("Shine");
    auto* rect = object.AddComponent<Engine::RectTransform>();
    auto* image = object.AddComponent<Engine::Image>();
    // Set before the shine is added and equal to the position in `_completeMovePosition`, so the
    // start state is the same from whichever of the two it is taken.
    rect->setLocalPosition({-100.0F, 0.0F, 0.0F});
    auto* shine = object.AddComponent<ShiningAnimationView>();
    shine->_shiningImage = image;
    shine->_completeMovePosition = {{-100.0F, 0.0F}, {10.0F, 10.0F}, 1.0F, 0.1F};
    shine->_movePositionList = {{{100.0F, 0.0F}, {10.0F, 10.0F}, 0.0F, 0.5F}};
    shine->_intervalTime = 1.0F;
    shine->_ease = Engine::Ease::Linear;
    // Gives the component its first frame before it is stopped without having been played.
    Frames(1);
    shine->Stop();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(rect->localPosition().x, -100.0F) << "paused before any play";

    shine->Play();
    // Caught between the two ends of the sweep, so the following Stop has a real distance to undo.
    Seconds(0.35);
    EXPECT_GT(rect->localPosition().x, -100.0F);
    EXPECT_LT(rect->localPosition().x, 100.0F);
    shine->Stop();
    // Read without a frame in between: Stop itself moves the image back and does not leave that to
    // a later update.
    EXPECT_FLOAT_EQ(rect->localPosition().x, -100.0F) << "back in the start state";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(rect->localPosition().x, -100.0F) << "and paused";
}

} // namespace
} // namespace VT::Shell
