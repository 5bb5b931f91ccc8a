/*
 * Runs the shortcut tweens on real interface objects and a material, then reads the animated
 * property back through the object's own getters. Each test builds its objects, sets the start
 * values, makes the tweens and steps quarter-second frames; the start values have to be in place
 * before the first of those frames, because a tween takes its start from the object when it
 * begins.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Engine::Testing {
namespace {

struct UiTweenTest : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    void Frames(int count = 1) { runtime.RunFrames(count, 0.25); }
};

TEST_F(UiTweenTest, ShortcutsAnimateInterfaceState) {
    GameObject& window = CreateUIObject("Window");
    auto* group = window.AddComponent<CanvasGroup>();
    group->setAlpha(0.0F);
    auto* image = window.AddComponent<Image>();
    auto& rect = static_cast<RectTransform&>(window.transform());

    // Zero duration does not mean an immediate write: alpha is still 0 until a frame has run.
    Tweens::FadeTo(*group, 1.0F, 0.0F);
    Tweens::AnchorPosTo(rect, {100, -50}, 0.5F)->SetEase(Ease::Linear);
    Tweens::FillTo(*image, 0.25F, 0.5F);
    Tweens::ColorTo(*image, Color::red, 0.5F);
    Tweens::AnchorMinTo(rect, {0, 0}, 0.5F);
    Tweens::AnchorMaxTo(rect, {1, 1}, 0.5F);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0F);
    Frames();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0F) << "a zero-length fade lands at the next tween update";
    EXPECT_EQ(rect.anchoredPosition(), Vector2(50, -25));
    Frames();
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25F);
    EXPECT_EQ(image->color(), Color::red);
    EXPECT_EQ(rect.anchorMax(), Vector2(1, 1));
    // The three tweens on rect all last half a second, so after two frames none is left for this
    // target.
    EXPECT_FALSE(Tweens::IsTweening(&rect));

    // Just the alpha part of the colour is tweened; red must keep the 1 it got from the colour
    // tween before.
    Tweens::FadeTo(static_cast<Graphic&>(*image), 0.0F, 0.25F);
    Frames();
    EXPECT_FLOAT_EQ(image->color().a, 0.0F);
    EXPECT_FLOAT_EQ(image->color().r, 1.0F);
}

TEST_F(UiTweenTest, KillingTheTargetsTweensStopsAShowAnimation) {
    GameObject& popup = CreateUIObject("Popup");
    Transform& t = popup.transform();
    bool reported = false;
    Tweens::ScaleTo(t, 1.0F, 0.5F)->OnComplete([&reported] { reported = true; });
    Frames();
    EXPECT_EQ(Tweens::Kill(&t), 1);
    // Four more frames run well past the half second, so a tween that had survived the kill would
    // have reported by now.
    Frames(4);
    EXPECT_FALSE(reported) << "a stopped show never reports its end";
}

TEST_F(UiTweenTest, ScrollPositionAndMaterialProperties) {
    GameObject& view = CreateUIObject("View");
    auto& viewRect = static_cast<RectTransform&>(view.transform());
    viewRect.setSizeDelta({100, 100});
    auto* scroll = view.AddComponent<ScrollRect>();
    scroll->setHorizontal(false);
    GameObject& content = CreateUIObject("Content", &view.transform());
    // The content is 400 units taller than the view, which gives the vertical position a distance
    // to scroll over; it starts at 1 and is half way after one frame.
    static_cast<RectTransform&>(content.transform()).setSizeDelta({100, 500});
    scroll->setContent(static_cast<RectTransform*>(&content.transform()));
    scroll->setVerticalNormalizedPosition(1.0F);
    Tweens::VerticalNormalizedPosTo(*scroll, 0.0F, 0.5F)->SetEase(Ease::Linear);
    Frames();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5F, 1e-4F);
    Frames();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0F, 1e-4F);

    auto beam = std::make_shared<Material>("FX/Beam");
    beam->SetFloat("_Transparency", 0.65F);
    auto loop = Tweens::MaterialFloatTo(beam, "_Transparency", 2.5F, 0.5F);
    loop->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Frames(2);
    EXPECT_FLOAT_EQ(beam->GetFloat("_Transparency"), 2.5F);
    // The third frame is on the way back, half way between 2.5 and 0.65: (2.5 + 0.65) / 2 = 1.575.
    Frames(1);
    EXPECT_NEAR(beam->GetFloat("_Transparency"), 1.575F, 1e-5F);
    // An endless loop has to be stopped by hand, and its target is the raw address of the
    // material, not the shared pointer.
    EXPECT_EQ(Tweens::Kill(beam.get()), 1);
}

TEST_F(UiTweenTest, ShakeOfTheAnchoredPositionEndsWhereItBegan) {
    GameObject& label = CreateUIObject("Label");
    auto& rect = static_cast<RectTransform&>(label.transform());
    rect.setAnchoredPosition({10, 20});
    Tweens::ShakeAnchorPos(rect, 1.0F, 30.0F, 10, 90.0F, true);
    float farthest = 0;
    // Samples at 0.25, 0.5 and 0.75 seconds and keeps the largest distance, since a single sample
    // could happen to lie close to the start. The fourth frame then ends the shake exactly at the
    // start position.
    for (int i = 0; i < 3; ++i) {
        Frames();
        farthest = std::max(farthest, Vector2::Distance(rect.anchoredPosition(), {10, 20}));
    }
    EXPECT_GT(farthest, 0.0F);
    EXPECT_LE(farthest, 30.0F);
    Frames();
    EXPECT_EQ(rect.anchoredPosition(), Vector2(10, 20));
}

} // namespace
} // namespace Engine::Testing
