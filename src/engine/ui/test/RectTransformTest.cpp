/*
 * Checks how a rectangle is worked out from anchors, pivot, size delta and anchored position, and
 * how it follows a parent that is resized. The tests build small trees under the fixture's canvas,
 * where (0, 0) is the bottom left of the screen, so expected corners can be worked out by hand.
 * Many of the numbers start from the canvas centre, (960, 540), where a new element sits by
 * default. Results of setters are read back at once, while a new screen resolution gets a frame
 * before it is checked.
 */
#include "UiFixture.h"

#include "engine/ui/RectTransform.h"

#include <functional>

namespace Engine::Testing {
namespace {

using RectTransformTest = UiFixture;

// Allows 0.001 per component, since world positions are sums of floats; the tests use EXPECT_EQ
// where they expect the exact value.
void ExpectVec(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3F);
    EXPECT_NEAR(actual.y, expected.y, 1e-3F);
    EXPECT_NEAR(actual.z, expected.z, 1e-3F);
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInPixels) {
    RectTransform& root = *canvas->rectTransform();
    EXPECT_EQ(root.rect().size(), Vector2(1920, 1080));
    // Corner 0 is the bottom left, 1 the top left and 2 the top right, so 0 and 2 together fix the
    // rectangle.
    const auto corners = root.GetWorldCorners();
    ExpectVec(corners[0], {0, 0, 0});
    ExpectVec(corners[2], {1920, 1080, 0});
    // The fixture's destructor puts 1920 x 1080 back, so this size does not reach later tests.
    Screen::SetResolution(1080, 1920);
    driver.Frames();
    EXPECT_EQ(root.rect().size(), Vector2(1080, 1920));
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaMakeTheRect) {
    GameObject& parent = CreateUIObject("Parent", &Root());
    RectTransform& p = Rect(parent);
    p.setSizeDelta({400, 200});
    GameObject& child = CreateUIObject("Child", &parent.transform());
    RectTransform& c = Rect(child);

    struct Case {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vector3 worldMin, worldMax;
    };
    // Parent spans x 760..1160, y 440..640 on screen.
    const Case cases[] = {
        {{0.5F, 0.5F}, {0.5F, 0.5F}, {0.5F, 0.5F}, {100, 50}, {0, 0}, {910, 515, 0}, {1010, 565, 0}},
        {{0, 0}, {1, 1}, {0.5F, 0.5F}, {0, 0}, {0, 0}, {760, 440, 0}, {1160, 640, 0}},
        {{0, 0}, {1, 1}, {0.5F, 0.5F}, {-20, -40}, {0, 0}, {770, 460, 0}, {1150, 620, 0}},
        {{0, 1}, {0, 1}, {0, 1}, {100, 30}, {10, -5}, {770, 605, 0}, {870, 635, 0}},
        {{1, 0}, {1, 0}, {1, 0}, {50, 50}, {0, 0}, {1110, 440, 0}, {1160, 490, 0}},
        {{0, 0.5F}, {1, 0.5F}, {0.5F, 0}, {-100, 20}, {0, 10}, {810, 550, 0}, {1110, 570, 0}},
    };
    // One child goes through all cases, and each case sets all five inputs, so nothing carries
    // over. The size is the anchor span plus sizeDelta, and the pivot lies at the anchor point
    // plus anchoredPosition. In the last case the width is 400 - 100 = 300 and the pivot is at
    // (960, 540 + 10), which gives x 810..1110 and y 550..570.
    for (const Case& k : cases) {
        c.setAnchorMin(k.anchorMin);
        c.setAnchorMax(k.anchorMax);
        c.setPivot(k.pivot);
        c.setSizeDelta(k.sizeDelta);
        c.setAnchoredPosition(k.anchoredPosition);
        const auto corners = c.GetWorldCorners();
        ExpectVec(corners[0], k.worldMin);
        ExpectVec(corners[2], k.worldMax);
        EXPECT_EQ(c.anchoredPosition(), k.anchoredPosition);
    }
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionsAndStretches) {
    GameObject& parent = CreateUIObject("Parent", &Root());
    Rect(parent).setSizeDelta({400, 200});
    GameObject& corner = CreateUIObject("Corner", &parent.transform());
    RectTransform& c = Rect(corner);
    c.setAnchorMin({1, 1});
    c.setAnchorMax({1, 1});
    c.setAnchoredPosition({-10, -10});
    GameObject& fill = CreateUIObject("Fill", &parent.transform());
    RectTransform& f = Rect(fill);
    f.setAnchorMin({0, 0});
    f.setAnchorMax({1, 1});
    f.setSizeDelta({-20, -20});

    Rect(parent).setSizeDelta({600, 300});
    EXPECT_EQ(c.anchoredPosition(), Vector2(-10, -10));
    ExpectVec(c.position(), {960 + 300 - 10, 540 + 150 - 10, 0});
    // The stretched anchors span 600 x 300, and the size delta takes 20 off each axis.
    EXPECT_EQ(f.rect().size(), Vector2(580, 280));

    GameObject& grandchild = CreateUIObject("Grandchild", &fill.transform());
    Rect(grandchild).setAnchorMin({0, 0});
    Rect(grandchild).setAnchorMax({0, 0});
    // The parent's bottom left corner moves to (860, 490). The fill is inset by 10 on each side,
    // so the grandchild on its corner lands at (870, 500).
    Rect(parent).setSizeDelta({200, 100});
    ExpectVec(Rect(grandchild).position(), {960 - 100 + 10, 540 - 50 + 10, 0}); // nested anchors follow
}

TEST_F(RectTransformTest, ChangesSetTheChangedFlagWhichOnlyItsReaderClears) {
    GameObject& parent = CreateUIObject("Parent", &Root());
    GameObject& fill = CreateUIObject("Fill", &parent.transform());
    RectTransform& p = Rect(parent);
    RectTransform& f = Rect(fill);
    EXPECT_TRUE(f.hasChanged()) << "set when made";
    f.setAnchorMin({0, 0});
    f.setAnchorMax({1, 1});
    const std::function<void()> parentChanges[] = {[&] { p.setSizeDelta({600, 300}); }, [&] { p.setPivot({0, 0}); }};
    for (const auto& change : parentChanges) {
        // Both flags are cleared before each change, so a value left by the previous change cannot
        // make the checks pass.
        p.setHasChanged(false);
        f.setHasChanged(false);
        change();
        EXPECT_TRUE(p.hasChanged());
        EXPECT_TRUE(f.hasChanged()) << "placed anew under its parent's new rect";
    }
    p.setHasChanged(false);
    p.setAnchoredPosition({5, 5});
    EXPECT_TRUE(p.hasChanged());
    // Cleared after the parent's move, so that the frame alone is tested: running it must not
    // raise the flag.
    f.setHasChanged(false);
    driver.Frames();
    EXPECT_FALSE(f.hasChanged()) << "left as its reader set it";
    f.setLocalPosition({1, 2, 0});
    EXPECT_TRUE(f.hasChanged()) << "a local position set directly";
}

TEST_F(RectTransformTest, DirectLocalPositionChangesMoveTheAnchoredPosition) {
    GameObject& go = CreateUIObject("Moved", &Root());
    RectTransform& r = Rect(go);
    // The anchors and the canvas pivot are both at the centre, so local and anchored positions are
    // the same numbers here.
    r.setLocalPosition({30, 40, 5});
    EXPECT_EQ(r.anchoredPosition(), Vector2(30, 40));
    EXPECT_EQ(r.anchoredPosition3D(), Vector3(30, 40, 5));
    r.setPivot({0, 0});
    EXPECT_EQ(r.anchoredPosition(), Vector2(30, 40)) << "a new pivot keeps the anchored position";
    r.setAnchoredPosition3D({1, 2, 3});
    EXPECT_EQ(r.localPosition(), Vector3(1, 2, 3));
}

TEST_F(RectTransformTest, OffsetsSizesAndEdges) {
    GameObject& parent = CreateUIObject("Parent", &Root());
    Rect(parent).setSizeDelta({400, 200});
    RectTransform& r = Rect(CreateUIObject("Child", &parent.transform()));
    r.setAnchorMin({0, 0});
    r.setAnchorMax({1, 1});
    r.setOffsetMin({10, 20});
    r.setOffsetMax({-30, -40});
    EXPECT_EQ(r.rect().size(), Vector2(360, 140));
    EXPECT_EQ(r.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(r.offsetMax(), Vector2(-30, -40));

    // The anchors still stretch over 400, so a width of 100 means a size delta of -300.
    r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(r.rect().width, 100);
    // Pinning to the top moves the vertical anchors to that edge. The parent's top is at y 640, so
    // the rect's top comes to 625.
    r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    EXPECT_EQ(r.anchorMin().y, 1.0F);
    EXPECT_FLOAT_EQ(r.rect().height, 50);
    const auto corners = r.GetWorldCorners();
    EXPECT_NEAR(corners[1].y, 540 + 100 - 15, 1e-3F);
    r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 60);
    EXPECT_NEAR(r.GetWorldCorners()[0].x, 960 - 200 + 5, 1e-3F);
}

TEST_F(RectTransformTest, ReplacesThePlainTransformKeepingItsPlace) {
    GameObject& go = GameObject::Create("Plain");
    go.transform().setLocalPosition({7, 8, 9});
    auto* rect = go.AddComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(&go.transform(), rect);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(7, 8)) << "under no rect parent the anchored position is the local one";
}

} // namespace
} // namespace Engine::Testing
