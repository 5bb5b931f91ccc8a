/*
 * Feeds simulated touches to a pinch-zoom handler and pointer events to an on-screen joystick. The
 * pinch takes its fingers from the global Input, so the tests run a frame after moving them, while
 * the joystick answers within the pointer call and is checked without running frames. Joystick
 * results come out as virtual axes in shared global state, which the fixture clears after a test
 * so that no axis is left registered for the next.
 */
#include "menu/shell/widgets/TouchGestures.h"

#include "data/records/ViewRecords.h"
#include "engine/core/Object.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <gmock/gmock.h>

#include <vector>

namespace VT {
namespace {

using Engine::Input;
using Engine::Vector2;
using ::testing::ElementsAre;
using ::testing::FloatNear;

struct TouchGesturesTest : Testing::WidgetsFixture {
    ~TouchGesturesTest() override { Engine::VirtualAxes::Clear(); }
};

TEST_F(TouchGesturesTest, APinchEmitsAZoomStepEachTimeTheChangePassesTheThreshold) {
    auto* zoom = Element("Podium", {400, 400}).AddComponent<ZoomGestureHandler>();
    zoom->GestureData = std::make_shared<DataContainers::PodiumGestureData>();
    zoom->GestureData->Threshold = 10;
    zoom->GestureData->ZoomSpeed = 0.01F;
    std::vector<float> deltas;
    zoom->OnDeltaChanged.Subscribe([&](float delta) { deltas.push_back(delta); });
    Engine::PointerEventData drag;
    zoom->OnBeginDrag(drag);

    // One finger only: nothing.
    Input::BeginTouch(0, {900, 540});
    driver.Frames();
    // 50 pixels is five times the threshold, so the silence is due to the missing second finger.
    Input::MoveTouch(0, {950, 540});
    driver.Frames(2);
    EXPECT_TRUE(deltas.empty());

    Input::BeginTouch(1, {1000, 540});
    // This frame lets the handler take 50 pixels as the starting distance.
    driver.Frames();
    for (int frame = 1; frame <= 4; ++frame) {
        // Apart by 4 pixels a frame.
        Input::MoveTouch(0, {950.0F - 2.0F * static_cast<float>(frame), 540});
        Input::MoveTouch(1, {1000.0F + 2.0F * static_cast<float>(frame), 540});
        driver.Frames();
        // The distance has grown by 4, 8, then 12: the third frame passes 10 and emits 12 * 0.01 =
        // 0.12, and the fourth has just 4 again.
        EXPECT_EQ(deltas.size(), frame >= 3 ? 1U : 0U) << frame;
    }
    EXPECT_THAT(deltas, ElementsAre(FloatNear(0.12F, 1e-5F)));
    zoom->OnEndDrag(drag);
    Input::EndTouch(0);
    Input::EndTouch(1);
    driver.Frames();
}

TEST_F(TouchGesturesTest, AChangeOfExactlyTheThresholdEmitsAStepAndTheAccumulatorStartsAgain) {
    struct Case {
        float spreadPerFrame;
        std::vector<float> deltas; // over four frames, threshold 10 and speed 0.01
    };
    // A spread of 5 reaches exactly 10 on the second and fourth frames, giving 10 * 0.01 = 0.1
    // twice. Closing fingers give negative steps, and 10 a frame emits on each frame.
    for (const Case& c : {Case{5.0F, {0.1F, 0.1F}}, Case{4.0F, {0.12F}}, Case{-5.0F, {-0.1F, -0.1F}},
                          Case{10.0F, {0.1F, 0.1F, 0.1F, 0.1F}}}) {
        auto* zoom = Element("Podium", {400, 400}).AddComponent<ZoomGestureHandler>();
        zoom->GestureData = std::make_shared<DataContainers::PodiumGestureData>();
        zoom->GestureData->Threshold = 10;
        zoom->GestureData->ZoomSpeed = 0.01F;
        std::vector<float> deltas;
        zoom->OnDeltaChanged.Subscribe([&](float delta) { deltas.push_back(delta); });
        Engine::PointerEventData drag;
        zoom->OnBeginDrag(drag);
        Input::BeginTouch(0, {900, 540});
        Input::BeginTouch(1, {1000, 540});
        driver.Frames();
        for (int frame = 1; frame <= 4; ++frame) {
            // Each finger takes half, so the distance changes by the whole spread.
            const float half = c.spreadPerFrame / 2.0F * static_cast<float>(frame);
            Input::MoveTouch(0, {900.0F - half, 540});
            Input::MoveTouch(1, {1000.0F + half, 540});
            driver.Frames();
        }
        ASSERT_EQ(deltas.size(), c.deltas.size()) << c.spreadPerFrame;
        for (std::size_t i = 0; i < deltas.size(); ++i) {
            EXPECT_NEAR(deltas[i], c.deltas[i], 1e-5F) << c.spreadPerFrame;
        }
        zoom->OnEndDrag(drag);
        Input::EndTouch(0);
        Input::EndTouch(1);
        driver.Frames();
        // Destroyed at once, since the next case creates another handler that uses the same
        // touches, and this one's subscriber refers to the deltas of this pass.
        Engine::Object::DestroyImmediate(&zoom->gameObject());
    }
}

struct JoystickTest : TouchGesturesTest {
    // The base fixture is constructed first, so the canvas exists when this initialiser runs.
    Engine::GameObject& area = Element("Stick", {200, 200});
    MovementJoystick* stick = nullptr;

    void Make(bool staticBase, float range) {
        Engine::GameObject& base = Element("Base", {40, 40}, &area.transform());
        Engine::GameObject& knob = Element("Knob", {20, 20}, &area.transform());
        // The stick is added to an inactive object so that its fields are set before it wakes.
        area.SetActive(false);
        stick = area.AddComponent<MovementJoystick>();
        stick->_movementHandle = static_cast<Engine::RectTransform*>(&base.transform());
        stick->_movementJoystick = static_cast<Engine::RectTransform*>(&knob.transform());
        stick->IsHandleStatic = staticBase;
        stick->_movementRangeFactor = range;
        area.SetActive(true);
    }
    // A pointer at a normalised point of the stick's area (centred on the canvas, 200 pixels square).
    static Engine::PointerEventData At(float x, float y) { return Pointer({200 * x - 100, 200 * y - 100}, {}); }
    static Vector2 Axes() { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }
};

TEST_F(JoystickTest, AStaticBaseClampsTheKnobToItsRange) {
    Make(true, 0.25F);
    struct Case {
        float x;
        float knobX;
        float horizontal;
    };
    // Positions are fractions of the area. 0.9 is 0.4 from the middle, beyond the range of 0.25,
    // so the knob stops at 0.5 + 0.25 and the axis reads 1. 0.6 is within it: 0.1 / 0.25 = 0.4.
    for (const Case& c : {Case{0.9F, 0.75F, 1.0F}, Case{0.6F, 0.6F, 0.4F}}) {
        auto press = At(c.x, 0.5F);
        stick->OnPointerDown(press);
        EXPECT_NEAR(stick->MovementJoystickAnchor().x, c.knobX, 1e-5F) << c.x;
        EXPECT_NEAR(Axes().x, c.horizontal, 1e-5F) << c.x;
        EXPECT_NEAR(Axes().y, 0.0F, 1e-5F);
        EXPECT_EQ(stick->_movementJoystick->anchorMin(), stick->MovementJoystickAnchor());
        auto release = At(c.x, 0.5F);
        stick->OnPointerUp(release);
        EXPECT_EQ(Axes(), Vector2(0, 0)) << "a release centres the stick";
    }
}

TEST_F(JoystickTest, OnlyTheHeldAxesAreRegisteredAndFollowThePointer) {
    Make(true, 1.0F);
    using A = MovementJoystick::Axes;
    struct Case {
        A axes;
        Vector2 pressKnob; // an axis not held leaves the knob at the middle on a press
        Vector2 dragKnob;  // and at 0 on a drag
        bool horizontal;
        bool vertical;
    };
    // With a range of 1 the axis equals the offset from the middle: 0.9 gives 0.4 and 0.8 gives
    // 0.3. One stick goes through the cases in order, and the last one brings an axis back after
    // None removed both.
    for (const Case& c : {Case{A::Both, {0.9F, 0.8F}, {0.9F, 0.8F}, true, true},
                          Case{A::Horizontal, {0.9F, 0.5F}, {0.9F, 0.0F}, true, false},
                          Case{A::Vertical, {0.5F, 0.8F}, {0.0F, 0.8F}, false, true},
                          Case{A::None, {0.5F, 0.5F}, {0.0F, 0.0F}, false, false},
                          Case{A::Horizontal, {0.9F, 0.5F}, {0.9F, 0.0F}, true, false}}) {
        const int id = static_cast<int>(c.axes);
        stick->SetMovementAxes(c.axes);
        EXPECT_EQ(Engine::VirtualAxes::AxisExists("Horizontal"), c.horizontal) << id;
        EXPECT_EQ(Engine::VirtualAxes::AxisExists("Vertical"), c.vertical) << id;
        auto press = At(0.9F, 0.8F);
        stick->OnPointerDown(press);
        EXPECT_NEAR(stick->MovementJoystickAnchor().x, c.pressKnob.x, 1e-5F) << id;
        EXPECT_NEAR(stick->MovementJoystickAnchor().y, c.pressKnob.y, 1e-5F) << id;
        if (c.horizontal) {
            EXPECT_NEAR(Axes().x, 0.4F, 1e-5F) << id;
        }
        if (c.vertical) {
            EXPECT_NEAR(Axes().y, 0.3F, 1e-5F) << id;
        }
        // This is the same point as the press, so a different knob position comes from the kind of
        // event alone.
        auto drag = At(0.9F, 0.8F);
        stick->OnDrag(drag);
        EXPECT_NEAR(stick->MovementJoystickAnchor().x, c.dragKnob.x, 1e-5F) << id;
        EXPECT_NEAR(stick->MovementJoystickAnchor().y, c.dragKnob.y, 1e-5F) << id;
        auto release = At(0.9F, 0.8F);
        stick->OnPointerUp(release);
    }
}

TEST_F(JoystickTest, AMovingBaseCentresUnderThePressAndFollowsTheDrag) {
    Make(false, 0.25F);
    auto press = At(0.3F, 0.7F);
    stick->OnPointerDown(press);
    // The base has moved to the pressed point, which becomes the new zero.
    EXPECT_EQ(Axes(), Vector2(0, 0));
    EXPECT_NEAR(stick->MovementHandleAnchor().x, 0.3F, 1e-5F);
    auto drag = At(0.4F, 0.7F);
    stick->OnDrag(drag);
    // The pointer is 0.1 from the base at 0.3, within the range, so nothing is clamped.
    EXPECT_NEAR(Axes().x, 0.1F / 0.25F, 1e-4F);
    EXPECT_NEAR(Axes().y, 0.0F, 1e-4F);

    // An axis dropped and wanted back is written again.
    stick->SetMovementAxes(MovementJoystick::Axes::Vertical);
    EXPECT_FALSE(Engine::VirtualAxes::AxisExists("Horizontal"));
    stick->SetMovementAxes(MovementJoystick::Axes::Both);
    auto further = At(0.45F, 0.7F);
    stick->OnDrag(further);
    // Still measured from 0.3, so changing the axes has not moved the base: 0.15 / 0.25 = 0.6.
    EXPECT_NEAR(Axes().x, 0.15F / 0.25F, 1e-4F);
}

} // namespace
} // namespace VT
