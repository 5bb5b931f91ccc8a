/*
 * Checks how touches, keys, typed text and virtual axes look to game code from frame to frame.
 * Input is queued by static calls or the driver and becomes visible when a frame samples it, so
 * the tests alternate between feeding input and running frames.
 */
#include "UiFixture.h"

#include "engine/log/Log.h"
#include "engine/ui/Input.h"

#include <memory>

namespace Engine::Testing {
namespace {

using InputTest = UiFixture;

TEST_F(InputTest, TouchesChangePhaseOncePerFrame) {
    Input::BeginTouch(3, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0) << "seen from the next frame";
    driver.Frames();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Move and end arrive within one frame but are reported in two, so a reader sees the last
    // movement before the touch ends.
    Input::MoveTouch(3, {110, 190});
    Input::EndTouch(3);
    driver.Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    driver.Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    driver.Frames();
    EXPECT_EQ(Input::touchCount(), 0);

    LogCapture log;
    // No touch is left, so index 0 is out of range: an error is logged and a touch with finger id
    // 0 is returned.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GetTouch"));
}

TEST_F(InputTest, TwoFingersAndAStationaryTouch) {
    Input::BeginTouch(0, {10, 10});
    Input::BeginTouch(1, {500, 10});
    // The first frame reports both touches as Began; the second finds them unmoved.
    driver.Frames(2);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(500, 10));
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
    driver.PressBack();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // The key counts as released one frame after the press, and that up state also lasts a single
    // frame.
    driver.Frames();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    driver.Frames();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    driver.Type("hi");
    EXPECT_EQ(Input::inputString(), "hi");
    driver.Frames();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, VirtualAxesAreWrittenAndReadByName) {
    auto horizontal = std::make_shared<VirtualAxis>("Horizontal");
    ASSERT_TRUE(VirtualAxes::Register(horizontal));
    EXPECT_TRUE(VirtualAxes::AxisExists("Horizontal"));
    horizontal->Update(0.75F);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.75F);
    EXPECT_EQ(VirtualAxes::Get("Horizontal"), horizontal);

    LogCapture log;
    // A second axis of the same name is refused, which logs the first of the two errors counted
    // below.
    EXPECT_FALSE(VirtualAxes::Register(std::make_shared<VirtualAxis>("Horizontal")));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0F);
    // Reads the unknown axis again; it yields 0 once more but adds no error.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0F);
    EXPECT_EQ(log.Count(LogLevel::Error), 2U) << "an unknown axis is reported once";
    VirtualAxes::Unregister("Horizontal");
    EXPECT_FALSE(VirtualAxes::AxisExists("Horizontal"));
}

} // namespace
} // namespace Engine::Testing
