/*
 * Checks a countdown display that leaves its parent while it runs and returns to it when closed.
 * MakeTimer builds the object tree by hand, StartTimer detaches and shows the timer, passing
 * frames advance its turn and fill, and CloseTimer restores parent, place, rotation and fill. The
 * first test drives it alone with a manual clock; the second runs it inside a match, because the
 * circle's colour depends on the local avatar's team.
 */
#include "match/spells/catalogue/MirrorProjectileTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "testing/match/CombatFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT::Gameplay::Abilities::View {
namespace {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;

// A timer under a parent at (1, 0, 2), itself at (1, 2, 2), its background tilted 30° about x.
MirrorProjectileTimer* MakeTimer() {
    Engine::GameObject& parent = Engine::GameObject::Create("Mirror");
    parent.transform().setPosition({1, 0, 2});
    Engine::GameObject& object = Engine::GameObject::Create("Timer");
    // The object stays inactive until images and colours are assigned, so that the component finds
    // them when it first becomes active.
    object.SetActive(false);
    object.transform().SetParent(&parent.transform(), false);
    object.transform().setPosition({1, 2, 2});
    Engine::GameObject& background = Engine::GameObject::Create("Background");
    background.transform().SetParent(&object.transform(), false);
    // With a tilt to begin with, the test can tell a spin added to the starting rotation from one
    // that replaces it.
    background.transform().setLocalRotation(Quaternion::Euler(30, 0, 0));
    Engine::GameObject& circle = Engine::GameObject::Create("Circle");
    circle.transform().SetParent(&object.transform(), false);
    auto* timer = object.AddComponent<MirrorProjectileTimer>();
    timer->_background = background.AddComponent<Engine::Image>();
    timer->_circle = circle.AddComponent<Engine::Image>();
    timer->_allyColor = Color::green;
    timer->_enemyColor = Color::red;
    object.SetActive(true);
    return timer;
}

TEST(MirrorProjectileTimerTest, HalfWayTheBackgroundIsTurnedHalfRoundAndTheCircleHalfFullAndClosingPutsItAllBack) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    MirrorProjectileTimer* timer = MakeTimer();
    // Taken before the start, because a running timer has no parent to ask.
    Engine::Transform* parent = timer->transform().parent();
    const Quaternion start = Quaternion::Euler(30, 0, 0);
    EXPECT_FALSE(timer->_background->enabled()) << "it starts closed";
    EXPECT_FALSE(timer->_circle->enabled());

    // Blue is neither of the two team colours, so an unwanted change would show.
    timer->_circle->setColor(Color::blue);
    timer->StartTimer(2, 7);
    EXPECT_EQ(timer->transform().parent(), nullptr) << "it leaves its parent while it runs";
    EXPECT_TRUE(timer->_background->enabled());
    EXPECT_TRUE(timer->_circle->color().Equals(Color::blue)) << "without a local avatar the colour stays";
    parent->setPosition({5, 0, 5});
    // Four frames of 0.25 s make 1 s, half of the 2 s given to StartTimer: hence a fill of 0.5 and
    // a turn of 180°.
    runtime.RunFrames(4, 0.25);
    EXPECT_EQ(timer->transform().position(), Vector3(1, 2, 2)) << "it stays where it was shown";
    EXPECT_NEAR(timer->_circle->fillAmount(), 0.5F, 1e-5);
    EXPECT_TRUE(timer->_background->transform().localRotation() ==
                start * Quaternion::AngleAxis(180, Vector3::forward));

    timer->CloseTimer();
    EXPECT_EQ(timer->transform().parent(), parent);
    // The parent now stands at (5, 0, 5). Restoring the local offset (0, 2, 0) would give (5, 2,
    // 5), so it is the world position that is put back.
    EXPECT_EQ(timer->transform().position(), Vector3(1, 2, 2)) << "back at its place of creation";
    EXPECT_TRUE(timer->_background->transform().localRotation() == start);
    EXPECT_FLOAT_EQ(timer->_circle->fillAmount(), 1);
    EXPECT_FALSE(timer->_background->enabled());
    EXPECT_FALSE(timer->IsActive());
}

struct MirrorTimerMatch : CombatTest::CombatFixture {};

TEST_F(MirrorTimerMatch, TheCircleTakesTheAllyColourForTheLocalAvatarsTeamAndTheEnemyColourOtherwise) {
    StartCombat();
    Engine::Testing::Peer& a = Client("u1");
    Client("u2");
    // The ids are read on the server, then used on u1's client, where u1 is the local avatar and
    // u2 is not on its team.
    const std::uint32_t mine = ServerPlayer("u1")->AsNetId();
    const std::uint32_t theirs = ServerPlayer("u2")->AsNetId();
    a.Run([&] {
        MirrorProjectileTimer* timer = MakeTimer();
        timer->StartTimer(1, mine);
        EXPECT_TRUE(timer->_circle->color().Equals(Color::green));
        timer->CloseTimer();
        timer->StartTimer(1, theirs);
        EXPECT_TRUE(timer->_circle->color().Equals(Color::red));
    });
}

} // namespace
} // namespace VT::Gameplay::Abilities::View
