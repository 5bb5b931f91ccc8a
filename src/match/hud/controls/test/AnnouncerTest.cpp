// The announcer's queue, on the manual clock.
#include "match/hud/controls/Announcer.h"
#include "match/hud/controls/JoystickGroupView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

struct AnnouncerTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Announcer* announcer = Engine::GameObject::Create("Announcer").AddComponent<Announcer>();
    // Each notice holds the strip for 2 s.
    AnnouncerTest() {
        announcer->_appearTime = 0.25F;
        announcer->_duration = 1.5F;
        runtime.RunFrames(1, 0.05);
    }
    // What the strip shows over the seconds, each change once.
    std::vector<std::string> Shown(double seconds) {
        std::vector<std::string> shown;
        for (int i = 0; i < static_cast<int>(seconds / 0.05); ++i) {
            runtime.RunFrames(1, 0.05);
            if (!announcer->ShownText().empty() && (shown.empty() || shown.back() != announcer->ShownText())) {
                shown.push_back(announcer->ShownText());
            }
        }
        return shown;
    }
};

TEST_F(AnnouncerTest, NoticesShowInOrderAndADuplicateWhileQueuedIsDropped) {
    announcer->Enqueue("A", true);
    for (int i = 0; i < 3; ++i) {
        announcer->Enqueue("B", true);
    }
    announcer->Enqueue("C", false);
    EXPECT_EQ(announcer->Queue().size(), 3U);
    EXPECT_EQ(Shown(7), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(announcer->ShownText().empty());
    // Once it has left the strip the same text shows again.
    announcer->Enqueue("A", true);
    EXPECT_EQ(Shown(3), std::vector<std::string>{"A"});
}

TEST_F(AnnouncerTest, ANoticeRaisedDuringASuperMessageIsLost) {
    announcer->ShowSuperMessage("Super", false);
    announcer->Enqueue("A", true);
    EXPECT_TRUE(announcer->Queue().empty());
    announcer->HideSuperMessage();
    Shown(1);
    announcer->Enqueue("B", true);
    EXPECT_EQ(Shown(3), std::vector<std::string>{"B"});
}

TEST(JoystickGroupViewTest, EachCardDrawnQueuesOneMoreReloadTime) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    auto* view = Engine::GameObject::Create("Cards").AddComponent<JoystickGroupView>();
    runtime.RunFrames(1, 0.1);
    // After the view's start, which takes the balance's reload time when the records are loaded.
    view->CooldownTime = 3;
    EXPECT_FLOAT_EQ(view->GetWaitTime(), 0);
    EXPECT_FLOAT_EQ(view->CooldownTimer(), 3);
    runtime.RunFrames(10, 0.1);
    EXPECT_NEAR(view->GetWaitTime(), 2, 1e-4F);
    EXPECT_NEAR(view->CooldownTimer(), 5, 1e-4F);
    runtime.RunFrames(5, 0.1);
    EXPECT_TRUE(view->CountdownShown());
    EXPECT_EQ(view->CountdownSeconds(), 2);
    // With no reload time cards come at once and nothing counts down.
    view->CooldownTime = 0;
    runtime.RunFrames(50, 0.1);
    EXPECT_FLOAT_EQ(view->GetWaitTime(), 0);
    EXPECT_FALSE(view->CountdownShown());
}

} // namespace
} // namespace VT::Hud
