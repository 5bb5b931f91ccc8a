/*
 * Checks a controller that turns drags and programmed scrolls into a position measured in items.
 * The tests feed it pointer events or ScrollTo calls and run frames, during which the position
 * moves, snaps to an item and completes. The fixture logs the completion and selection callbacks
 * in the order they arrive, and the tests read the position, velocity and scroll state from the
 * controller. Logs are cleared between phases, because waiting for a landing means searching the
 * log.
 */
#include "menu/shell/widgets/CustomScrollPositionController.h"
#include "engine/time/Time.h"
#include "engine/ui/ScrollRect.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Vector2;
using Controller = CustomScrollPositionController;

// Keeps one controller and the log of its callbacks; the tests choose the movement type and the
// number of items.
struct CustomScrollPositionControllerTest : Testing::WidgetsFixture {
    Controller* controller = nullptr;
    std::vector<std::string> log;

    // A vertical controller over a 200 x 1000 viewport: 1000 px of drag is one item.
    void Make(Engine::ScrollRect::MovementType type, int count, Engine::Transform* parent = nullptr) {
        Engine::GameObject& go = Element("Controller", {200.0F, 1000.0F}, parent);
        controller = go.AddComponent<Controller>();
        controller->setMovementType(type);
        controller->SetItemCount(count);
        controller->OnAutoScrollEnd += [this](int k) { log.push_back("end " + std::to_string(k)); };
        // Lower-case "selected" comes from the single callback and upper-case "Selected" from the
        // event, so the log shows that the callback runs first.
        controller->SetOnItemSelected([this](int k) { log.push_back("selected " + std::to_string(k)); });
        controller->OnItemSelected += [this](int k) { log.push_back("Selected " + std::to_string(k)); };
        controller->OnScrollTo +=
            [this](int from, int to) { log.push_back("scrollTo " + std::to_string(from) + "->" + std::to_string(to)); };
        driver.Frames();
    }
    // The scroll follows the distance between the two positions, not the delta: from 0 to 300
    // gives +0.3 items although the delta is -1. The delta only makes the drag count as vertical.
    // The drag stays open until EndDrag is called.
    void Drag(float fromY, float toY) {
        auto begin = Pointer({0.0F, fromY}, {0.0F, -1.0F});
        controller->OnBeginDrag(begin);
        auto drag = Pointer({0.0F, toY}, {0.0F, -1.0F});
        controller->OnDrag(drag);
    }
    void EndDrag() {
        auto end = Pointer({}, {});
        controller->OnEndDrag(end);
    }
    // Returns the number of the frame in which the current item was reported as selected, or -1 if
    // the limit passes first. Clear the log before a second scroll, since an old entry for the
    // same item would count as a landing at once.
    int FramesUntilLanded(int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            driver.Frames();
            if (std::find(log.begin(), log.end(), "selected " + std::to_string(controller->currentIndex())) !=
                log.end()) {
                return frame;
            }
        }
        return -1;
    }
};

TEST(CustomScrollPositionControllerMath, MatchesTheTablesOfTheRubberBandLoopAndEase) {
    struct Case {
        float stretch;
        float shown;
    };
    // The values fit 0.55x / (1 + 0.55x): for 0.5 that is 0.275 / 1.275 = 0.2157. The result grows
    // ever more slowly, stays below the size of 1 and keeps the sign of the stretch.
    for (const Case c : {Case{0.5F, 0.2157F}, Case{1.0F, 0.3548F}, Case{10.0F, 0.8462F}}) {
        EXPECT_NEAR(Controller::RubberDelta(c.stretch, 1.0F), c.shown, 1e-4F) << c.stretch;
        EXPECT_NEAR(Controller::RubberDelta(-c.stretch, 1.0F), -c.shown, 1e-4F) << c.stretch;
    }
    // Positions wrap into the range from 0 up to the count: -0.3 + 10 = 9.7 and 12.5 - 10 = 2.5.
    EXPECT_NEAR(Controller::GetLoopPosition(-0.3F, 10), 9.7F, 1e-5F);
    EXPECT_NEAR(Controller::GetLoopPosition(12.5F, 10), 2.5F, 1e-5F);
    EXPECT_FLOAT_EQ(Controller::GetLoopPosition(4.0F, 10), 4.0F);
    EXPECT_FLOAT_EQ(Controller::EaseInOutCubic(0.0F, 1.0F, 0.5F), 0.5F);
    // The first half of the curve is 4t³, so a quarter of the way gives 4 * 0.015625 = 0.0625.
    EXPECT_FLOAT_EQ(Controller::EaseInOutCubic(0.0F, 1.0F, 0.25F), 0.0625F);
}

TEST_F(CustomScrollPositionControllerTest, SettingTheCountResetsSilentlyExceptForOneItem) {
    Make(Engine::ScrollRect::MovementType::Elastic, 5);
    std::vector<float> positions;
    controller->OnPositionChanged += [&](float p) { positions.push_back(p); };
    controller->UpdatePosition(2.0F);
    // Forgets the notification from moving to 2, so that the list shows only what SetItemCount
    // raises.
    positions.clear();
    controller->SetItemCount(5);
    EXPECT_FLOAT_EQ(controller->currentScrollPosition(), 0.0F);
    EXPECT_TRUE(positions.empty());
    controller->SetItemCount(1);
    EXPECT_EQ(positions, std::vector<float>{0.0F});
}

// The drag is shown shortened by the rubber band, -0.5 becoming -0.2157. After the release the
// position must return to exactly 0, not just near it, and the end of the scroll is reported
// before the selection.
TEST_F(CustomScrollPositionControllerTest, ElasticReleasePastTheStartSpringsBackAndSelectsTheFirstItem) {
    Make(Engine::ScrollRect::MovementType::Elastic, 5);
    Drag(0.0F, -500.0F); // raw position -0.5
    EXPECT_NEAR(controller->currentScrollPosition(), -0.2157F, 1e-4F);
    EndDrag();
    const int frames = FramesUntilLanded();
    ASSERT_GT(frames, 0);
    EXPECT_LE(frames, 40);
    EXPECT_EQ(controller->currentScrollPosition(), 0.0F);
    EXPECT_EQ(log, (std::vector<std::string>{"end 0", "selected 0", "Selected 0"}));
}

TEST_F(CustomScrollPositionControllerTest, ClampedDragHoldsAtTheEnds) {
    Make(Engine::ScrollRect::MovementType::Clamped, 5);
    Drag(0.0F, -500.0F);
    EXPECT_FLOAT_EQ(controller->currentScrollPosition(), 0.0F);
    Drag(0.0F, 300.0F);
    EXPECT_NEAR(controller->currentScrollPosition(), 0.3F, 1e-5F);
    // Continues the second drag, which began at 0: 9000 pixels would be position 9, and the clamp
    // holds it at 4, the last of five items.
    auto far = Pointer({0.0F, 9000.0F}, {0.0F, 1.0F});
    controller->OnDrag(far);
    EXPECT_FLOAT_EQ(controller->currentScrollPosition(), 4.0F);
}

TEST_F(CustomScrollPositionControllerTest, UnrestrictedScrollGoesTheShortWayRoundTheLoop) {
    Make(Engine::ScrollRect::MovementType::Unrestricted, 10);
    // Makes 9 the current item without raising OnScrollTo; the next line moves the position there.
    controller->ScrollTo(9, 0.0F, true, false);
    controller->UpdatePosition(9.0F);
    EXPECT_FLOAT_EQ(controller->CalculateClosestPosition(0), 10.0F);
    std::vector<int> begins;
    controller->OnAutoScrollBegin += [&](int index) { begins.push_back(index); };
    controller->ScrollTo(0, 0.1F);
    // From 9, item 0 is one step ahead at 10 or nine steps back at 0. The target may therefore lie
    // past the last index, while the callbacks still report item 0.
    EXPECT_FLOAT_EQ(controller->autoScrollState().EndScrollPosition, 10.0F);
    EXPECT_EQ(log, std::vector<std::string>{"scrollTo 9->0"});
    log.clear();
    ASSERT_GT(FramesUntilLanded(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"end 0", "selected 0", "Selected 0"}));
    // Unchanged or silent: the scroll begins, no OnScrollTo.
    log.clear();
    controller->ScrollTo(0, 0.1F);
    controller->ScrollTo(3, 0.1F, true, false);
    EXPECT_EQ(begins, (std::vector<int>{0, 0, 3}));
    EXPECT_TRUE(log.empty());
}

TEST_F(CustomScrollPositionControllerTest, ATouchStopsAnAutomaticScrollWithoutCompletion) {
    Make(Engine::ScrollRect::MovementType::Elastic, 10);
    controller->ScrollTo(6, 0.3F);
    // Removes the "scrollTo" entry, so that the empty log at the end proves that neither the end
    // nor a selection was reported.
    log.clear();
    driver.Frames(3);
    const float reached = controller->currentScrollPosition();
    EXPECT_GT(reached, 0.0F);
    auto begin = Pointer({}, {0.0F, 1.0F});
    controller->OnBeginDrag(begin);
    driver.Frames(10);
    EXPECT_FALSE(controller->autoScrollState().Enable);
    EXPECT_FLOAT_EQ(controller->currentScrollPosition(), reached);
    EXPECT_TRUE(log.empty());
}

TEST_F(CustomScrollPositionControllerTest, LerpRunsOnTheUnscaledClockAndSmoothingOnTheScaledOne) {
    Make(Engine::ScrollRect::MovementType::Elastic, 10);
    // With the scaled clock stopped, a smoothed scroll cannot move, while a lerp still advances.
    // The time scale is global and is set back before the test ends.
    Engine::Time::setTimeScale(0.0F);
    controller->ScrollTo(4, 0.3F);
    log.clear();
    driver.Frames(30);
    EXPECT_FLOAT_EQ(controller->currentScrollPosition(), 0.0F);
    controller->ScrollTo(4, 0.0F, false, true); // lerp with no duration lands on the first frame
    driver.Frames();
    Engine::Time::setTimeScale(1.0F);
    EXPECT_EQ(controller->currentScrollPosition(), 4.0F);
    EXPECT_EQ(log, (std::vector<std::string>{"end 4", "selected 4", "Selected 4"}));
}

// The drag covers only 0.4 items, so the nearest item at the release is still 0. Landing on 1 or
// later shows that the speed, about 0.04 items a frame, was carried on.
TEST_F(CustomScrollPositionControllerTest, InertiaCarriesAReleaseOnToANeighbourAndSnaps) {
    Make(Engine::ScrollRect::MovementType::Elastic, 10);
    auto begin = Pointer({}, {0.0F, 1.0F});
    controller->OnBeginDrag(begin);
    for (int step = 1; step <= 10; ++step) {
        auto drag = Pointer({0.0F, 40.0F * static_cast<float>(step)}, {0.0F, 40.0F});
        controller->OnDrag(drag);
        driver.Frames();
    }
    EXPECT_GT(controller->velocity(), 0.5F);
    EndDrag();
    ASSERT_GT(FramesUntilLanded(), 0);
    EXPECT_GE(controller->currentIndex(), 1);
    EXPECT_EQ(controller->currentScrollPosition(), static_cast<float>(controller->currentIndex()));
}

TEST_F(CustomScrollPositionControllerTest, AFrameWithoutUnscaledTimeKeepsTheVelocity) {
    Make(Engine::ScrollRect::MovementType::Elastic, 10);
    auto begin = Pointer({}, {0.0F, 1.0F});
    controller->OnBeginDrag(begin);
    for (int step = 1; step <= 5; ++step) {
        auto drag = Pointer({0.0F, 40.0F * static_cast<float>(step)}, {0.0F, 40.0F});
        controller->OnDrag(drag);
        driver.Frames();
    }
    const float velocity = controller->velocity();
    // This driver runs frames of zero length. The position jumps by 0.1 items in no time, from
    // which no finite speed can be worked out, so the earlier velocity has to stand.
    Engine::PointerDriver still{runtime, 0.0};
    auto drag = Pointer({0.0F, 300.0F}, {0.0F, 100.0F});
    controller->OnDrag(drag);
    still.Frames();
    EXPECT_FLOAT_EQ(controller->velocity(), velocity);
}

TEST_F(CustomScrollPositionControllerTest, RefusedDragsAndHorizontalDragsGoingToTheParent) {
    Engine::GameObject& outer = Element("Outer", {1000.0F, 1000.0F});
    auto* parent = outer.AddComponent<Engine::ScrollRect>();
    parent->setContent(
        &static_cast<Engine::RectTransform&>(Element("Content", {3000.0F, 1000.0F}, &outer.transform()).transform()));
    Make(Engine::ScrollRect::MovementType::Elastic, 5, &outer.transform());

    auto secondary = Pointer({}, {0.0F, 1.0F}, Engine::PointerButton::Right);
    controller->OnBeginDrag(secondary);
    EXPECT_FALSE(controller->dragging());
    controller->enabled() ? controller->setEnabled(false) : void();
    auto primary = Pointer({}, {0.0F, 1.0F});
    controller->OnBeginDrag(primary);
    EXPECT_FALSE(controller->dragging());
    controller->setEnabled(true);

    // The sideways part of 5 outweighs the vertical 1, so the drag goes to the parent scroll view.
    // The 400 pixels that follow would be 0.4 items here and must have no effect.
    auto sideways = Pointer({}, {5.0F, 1.0F});
    controller->OnBeginDrag(sideways);
    EXPECT_FALSE(controller->dragging());
    EXPECT_TRUE(parent->isDragging());
    auto drag = Pointer({0.0F, 400.0F}, {5.0F, 1.0F});
    controller->OnDrag(drag);
    EXPECT_FLOAT_EQ(controller->currentScrollPosition(), 0.0F);
}

} // namespace
} // namespace VT
