/*
 * Checks how a canvas is scaled and placed, which graphics a point hits and in what order, how
 * groups combine, and that a warm frame allocates nothing. The tests build panels under the
 * fixture's canvas with positions measured from its centre, and turn those into screen points with
 * Screen(). Most hit checks go through Hits, which reduces a raycast to names in the order the
 * event system reports them. Frames are run where a result depends on the canvas update.
 */
#include "UiFixture.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/testing/allocations/AllocationProbe.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace Engine::Testing {
namespace {

using CanvasTest = UiFixture;

// Keeps the order of the raycast, front to back, so a test can check both what was hit and what
// lies on top.
std::vector<std::string> Hits(EventSystem& events, const Vector2& point) {
    PointerEventData data;
    data.position = point;
    std::vector<RaycastResult> results;
    events.RaycastAll(data, results);
    std::vector<std::string> names;
    for (const RaycastResult& r : results) {
        names.push_back(r.gameObject->name());
    }
    return names;
}

TEST_F(CanvasTest, ScalerMatchesWidthOrHeightOnALogScale) {
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->setUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1920, 1080});
    struct Case {
        Vector2 screen;
        float match;
        float factor;
    };
    // The factor blends the width ratio and the height ratio in log space. For 2048x1536 these are
    // 2048/1920 = 1.067 and 1536/1080 = 1.422, and a match of 0 or 1 picks one of them. At 0.5 the
    // result is their geometric mean: 960x2160 gives sqrt(0.5 * 2) = 1, where a plain average
    // would give 1.25.
    const Case cases[] = {
        {{1920, 1080}, 0.5F, 1.0F},    {{3840, 2160}, 0.0F, 2.0F},           {{2048, 1536}, 0.0F, 2048.0F / 1920.0F},
        {{2048, 1536}, 1.0F, 1.4222F}, {{960, 2160}, 0.5F, std::sqrt(1.0F)}, {{1920, 540}, 0.5F, std::sqrt(0.5F)},
    };
    for (const Case& c : cases) {
        scaler->setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen), c.factor, 1e-3F) << c.screen.x << "x" << c.screen.y;
    }
    scaler->setMatchWidthOrHeight(0.0F);
    Screen::SetResolution(2048, 1536);
    driver.Frames();
    EXPECT_NEAR(canvas->scaleFactor(), 2048.0F / 1920.0F, 1e-4F);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 1920.0F, 1e-2F) << "the canvas keeps the reference width";
    // The height is the screen's divided by the factor: 1536 / (2048 / 1920) = 1440.
    EXPECT_NEAR(canvas->rectTransform()->rect().height, 1440.0F, 1e-2F);
}

TEST_F(CanvasTest, TopmostGraphicFirstAndGroupsThatLetTouchesThrough) {
    GameObject& back = Panel("Back", Root(), {0, 0}, {400, 400});
    GameObject& front = Panel("Front", Root(), {0, 0}, {100, 100});
    // Child spans 125 to 175 on both axes, inside Back (-200 to 200) but clear of Front (-50 to
    // 50), so the two probe points tell sibling order from parent and child order.
    Panel("Child", back.transform(), {150, 150}, {50, 50});
    EXPECT_THAT(Hits(*events, Screen({0, 0})), ::testing::ElementsAre("Front", "Back"));
    EXPECT_THAT(Hits(*events, Screen({150, 150})), ::testing::ElementsAre("Child", "Back"));
    EXPECT_THAT(Hits(*events, Screen({500, 0})), ::testing::IsEmpty());

    front.GetComponent<Image>()->setRaycastTarget(false);
    EXPECT_THAT(Hits(*events, Screen({0, 0})), ::testing::ElementsAre("Back"));
    // The group sits on Back, so turning its raycasts off removes Back and Child together, and
    // nothing is left at the point.
    auto* group = back.AddComponent<CanvasGroup>();
    group->setBlocksRaycasts(false);
    EXPECT_THAT(Hits(*events, Screen({150, 150})), ::testing::IsEmpty()) << "the group covers its children";
    group->setBlocksRaycasts(true);
    // Back moves behind Front in the sibling list and so is drawn over it. Both must take raycasts
    // again first, or the order could not be seen.
    back.transform().SetAsLastSibling();
    front.GetComponent<Image>()->setRaycastTarget(true);
    EXPECT_THAT(Hits(*events, Screen({0, 0})), ::testing::ElementsAre("Back", "Front")) << "drawn last, on top";
}

// A graphic without area (a collapsed layout cell, a placeholder) covers no point, not even its own centre; a
// sized one takes touches on its edges.
TEST_F(CanvasTest, AGraphicWithoutAreaTakesNoTouchAndEdgesBelongToTheRect) {
    Panel("Button", Root(), {0, 0}, {100, 100});
    Panel("Empty", Root(), {0, 0}, {0, 0});
    Panel("Line", Root(), {0, 0}, {100, 0});
    EXPECT_THAT(Hits(*events, Screen({0, 0})), ::testing::ElementsAre("Button"));
    EXPECT_THAT(Hits(*events, Screen({50, 50})), ::testing::ElementsAre("Button"));
    EXPECT_THAT(Hits(*events, Screen({-50, -50})), ::testing::ElementsAre("Button"));
    // The half width is 50, so 50 still hits and 51 is the first whole pixel outside.
    EXPECT_THAT(Hits(*events, Screen({51, 0})), ::testing::IsEmpty());
}

TEST_F(CanvasTest, HigherSortingOrderCanvasesComeFirst) {
    GameObject& popupRoot = CreateUIObject("Popup");
    auto* popup = popupRoot.AddComponent<Canvas>();
    popupRoot.AddComponent<GraphicRaycaster>();
    popup->setSortingOrder(10);
    Panel("Base", Root(), {0, 0}, {100, 100});
    Panel("Dialog", popupRoot.transform(), {0, 0}, {100, 100});
    driver.Frames();
    EXPECT_THAT(Hits(*events, Screen({0, 0})), ::testing::ElementsAre("Dialog", "Base"));
    // No frame runs between this change and the next raycast, so the new order has to count at
    // once. With -1 the popup falls below the fixture's canvas.
    popup->setSortingOrder(-1);
    EXPECT_THAT(Hits(*events, Screen({0, 0})), ::testing::ElementsAre("Base", "Dialog"));
}

TEST_F(CanvasTest, CameraCanvasSitsInFrontOfItsCameraAndTakesTouches) {
    GameObject& cameraObject = GameObject::Create("UICamera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto* camera = cameraObject.AddComponent<Camera>();
    canvas->setRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(camera);
    canvas->setPlaneDistance(5);
    driver.Frames();
    // The camera stands at z = -10 and looks along +z, so a plane distance of 5 puts the canvas at
    // -10 + 5 = -5.
    EXPECT_NEAR(canvas->transform().position().z, -5.0F, 1e-4F);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(1920, 1080));

    GameObject& button = Panel("Button", Root(), {300, -200}, {100, 100});
    const Vector2 onScreen = PointerDriver::ScreenPointOf(button);
    // The canvas is as large as the screen, so one canvas unit is one pixel, and the button's
    // offset is added to the screen centre (960, 540). The tolerance allows for rounding in the
    // projection.
    EXPECT_NEAR(onScreen.x, 960 + 300, 0.05F);
    EXPECT_NEAR(onScreen.y, 540 - 200, 0.05F);
    EXPECT_THAT(Hits(*events, onScreen), ::testing::ElementsAre("Button"));
    Vector2 local;
    // The way back from screen to local space: a point 10 right and 20 up from the button's centre
    // must come out as that same offset.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(Rect(button), onScreen + Vector2{10, 20},
                                                                         camera, local));
    EXPECT_NEAR(local.x, 10, 0.05F);
    EXPECT_NEAR(local.y, 20, 0.05F);
}

TEST_F(CanvasTest, GroupsCombineAlphaAndInteraction) {
    GameObject& outer = CreateUIObject("Outer", &Root());
    GameObject& inner = Panel("Inner", outer.transform(), {0, 0}, {10, 10});
    auto* outerGroup = outer.AddComponent<CanvasGroup>();
    auto* innerGroup = inner.AddComponent<CanvasGroup>();
    outerGroup->setAlpha(0.5F);
    innerGroup->setAlpha(0.5F);
    outerGroup->setInteractable(false);
    // Alphas multiply down the hierarchy: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(inner.GetComponent<Image>()->displayedColor().a, 0.25F);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner));
    // Ignoring the parents cuts the chain for both properties: the outer group's interactable flag
    // no longer reaches Inner, and the combined alpha is Inner's own 0.5.
    innerGroup->setIgnoreParentGroups(true);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner));
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(inner), 0.5F);
    // Alpha is clamped to at most 1 when set.
    outerGroup->setAlpha(2.0F);
    EXPECT_FLOAT_EQ(outerGroup->alpha(), 1.0F);
}

TEST_F(CanvasTest, AWarmFrameAndARaycastAllocateNothingWhileTheRegistriesHoldObjects) {
    // Each of the interface's per-frame walks has something to visit: a button, a layout group, a fading graphic,
    // the raycaster.
    GameObject& button = Panel("Button", Root(), {0, 0}, {200, 80});
    button.AddComponent<Button>();
    GameObject& row = CreateUIObject("Row", &Root());
    Rect(row).setAnchoredPosition({-500, 0});
    row.AddComponent<HorizontalLayoutGroup>();
    Panel("Cell", row.transform(), {0, 0}, {50, 50});
    GameObject& fading = Panel("Fading", Root(), {300, 0}, {50, 50});
    driver.Frames(2);
    // The ten second fade is still running during the measured frames, so the fade list is not
    // empty while allocations are counted.
    fading.GetComponent<Image>()->CrossFadeColor(Color(1, 0, 0, 1), 10.0F, true, true);
    PointerEventData data;
    data.position = Screen({0, 0});
    std::vector<RaycastResult> results;
    // Space for the results is set aside, and one raycast and two frames run with the fade active,
    // so first-time growth happens before the probe starts.
    results.reserve(8);
    events->RaycastAll(data, results);
    driver.Frames(2);

    AllocationProbe probe;
    driver.Frames(3);
    events->RaycastAll(data, results);
    EXPECT_EQ(probe.Count(), 0U);
    // A raycast that found nothing could also pass the allocation check, so the hit itself is
    // checked too.
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.front().gameObject->name(), "Button");
}

} // namespace
} // namespace Engine::Testing
