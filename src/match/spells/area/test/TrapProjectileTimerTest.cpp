// The trap template's countdown: its hand turns with the elapsed share of the duration, on past a full turn,
// its circle empties and stays empty, and closing puts the hand back and refills the circle.
#include "match/spells/catalogue/TrapProjectileTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "match/spells/area/TrapAndTurretSpellTemplates.h"
#include "match/spells/area/TrapAndTurretTemplatePaths.h"
#include "match/spells/area/TrapView.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT::Gameplay::Abilities::View {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// The clock is declared before the runtime because members are built in that order and the runtime
// is given the clock. Time passes only through RunFrames, which makes the elapsed seconds exact.
struct TrapTimer : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    TrapProjectileTimer* timer = nullptr;
    Quaternion start;

    void SetUp() override {
        // The template has to be registered before Instantiate can find it by its path.
        RegisterTrapAndTurretSpellTemplates();
        Engine::GameObject* trap = Engine::Object::Instantiate(TrapAndTurretTemplatePaths::TrapObject);
        ASSERT_NE(trap, nullptr);
        auto* view = trap->GetComponent<TrapView>();
        ASSERT_NE(view, nullptr);
        timer = dynamic_cast<TrapProjectileTimer*>(view->_projectileTimer.Get());
        ASSERT_NE(timer, nullptr) << "the trap's countdown has its hand";
        // Saved before the timer first runs, as the rest position that later turns are measured
        // from.
        start = timer->_arrow->transform().localRotation();
    }
    // The rest rotation followed by a turn about the negative z axis, so the expected angles count
    // from wherever the template puts the hand.
    Quaternion Turned(float degrees) const { return start * Quaternion::AngleAxis(degrees, Vector3{0, 0, -1}); }
};

TEST_F(TrapTimer, TheHandTurnsWithTheElapsedShareOnPastAFullTurnAndClosingPutsItBack) {
    EXPECT_FALSE(timer->_arrow->enabled()) << "it starts closed";
    timer->StartTimer(2, 7);
    EXPECT_TRUE(timer->_arrow->enabled());
    EXPECT_TRUE(timer->_circle->enabled());
    // Four frames of 0.25 s make 1 s of 2: half the circle is left and the hand has turned 180
    // degrees.
    runtime.RunFrames(4, 0.25);
    EXPECT_NEAR(timer->_circle->fillAmount(), 0.5F, 1e-5);
    EXPECT_TRUE(timer->_arrow->transform().localRotation() == Turned(180));
    // Now 2.5 s of 2 have passed, a share of 1.25, and 1.25 x 360 = 450 degrees. A hand that
    // stopped at the full turn would be 90 degrees short, while the circle is held at zero.
    runtime.RunFrames(6, 0.25);
    EXPECT_NEAR(timer->_circle->fillAmount(), 0.0F, 1e-5) << "past its duration the circle stays empty";
    EXPECT_TRUE(timer->_arrow->transform().localRotation() == Turned(450)) << "the hand keeps turning";
    timer->CloseTimer();
    EXPECT_TRUE(timer->_arrow->transform().localRotation() == start);
    EXPECT_FLOAT_EQ(timer->_circle->fillAmount(), 1.0F);
    EXPECT_FALSE(timer->_arrow->enabled());
}

TEST_F(TrapTimer, AStartWithTheRemainingTimeBeginsPartWayAndARestartKeepsTheElapsedTime) {
    // The third argument is the time remaining. After the one short frame 0.001 s of 4 is gone,
    // which is why the fill may differ from 1 by up to 1e-3.
    timer->StartTimer(4, 7, 4);
    runtime.RunFrames(1, 0.001);
    EXPECT_NEAR(timer->_circle->fillAmount(), 1.0F, 1e-3) << "all of it remaining: from full";
    timer->CloseTimer();
    runtime.RunFrames(1, 0.001);
    timer->StartTimer(4, 7, 0);
    runtime.RunFrames(1, 0.001);
    EXPECT_NEAR(timer->_circle->fillAmount(), 0.0F, 1e-5) << "none remaining: empty at once";
    // Closing also clears the elapsed time: the start below begins from zero although the last one
    // was at its end.
    timer->CloseTimer();
    runtime.RunFrames(1, 0.001);
    timer->StartTimer(4, 7);
    runtime.RunFrames(4, 0.25);
    // Started again without closing, so the 1 s already counted is kept and only the duration
    // changes. Half a second more gives 1.5 s, and 1 - 1.5 / 2 = 0.25 of the circle.
    timer->StartTimer(2, 7);
    runtime.RunFrames(2, 0.25);
    EXPECT_NEAR(timer->Elapsed(), 1.5F, 1e-4) << "the second start kept the elapsed second";
    EXPECT_NEAR(timer->_circle->fillAmount(), 0.25F, 1e-4) << "1.5 s of the new 2 s";
}

} // namespace
} // namespace VT::Gameplay::Abilities::View
