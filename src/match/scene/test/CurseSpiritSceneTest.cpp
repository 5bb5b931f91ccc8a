// The curse's spirit on the curse projectile that the match registers: it follows the projectile's flight.
#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/testing/WorldHarness.h"
#include "match/spells/builtin/BuiltInSpellTemplates.h"
#include "match/spells/catalogue/Curse.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

// Takes one curse projectile on a single host through three states, idle, switched on and switched
// off, and reads the active flag of its "Spirit" child in each. Every touch of an engine object
// goes through host.Run, and time passes only in harness.Step, so step counts stand for seconds.
TEST(CurseSpiritSceneTest, TheSpiritShowsWhileTheCurseFliesAndLeavesTwoSecondsAfterItEnds) {
    Engine::Testing::WorldHarness::Options options;
    options.FrameTime = 0.1;
    Engine::Testing::WorldHarness harness(options);
    Engine::Testing::Peer& host = harness.StartHost();
    Engine::Ref<Gameplay::Abilities::CurseProjectile> curse;
    Engine::Ref<Engine::GameObject> spirit;
    host.Run([&] {
        NetworkPeers::Use(host.Server(), host.Client());
        Gameplay::Abilities::RegisterBuiltInSpellTemplates();
        Engine::GameObject* projectile = Engine::Object::Instantiate("Spells/Projectiles/CurseSpirit");
        ASSERT_NE(projectile, nullptr);
        curse = projectile->GetComponent<Gameplay::Abilities::CurseProjectile>();
        Engine::Transform* found = projectile->transform().Find("Spirit");
        ASSERT_NE(found, nullptr);
        spirit = &found->gameObject();
    });
    // An ASSERT inside the lambda above leaves only that lambda, so the test itself must stop here
    // before shown dereferences an empty spirit.
    ASSERT_TRUE(curse && spirit);
    const auto shown = [&] { return host.Run([&] { return spirit->activeSelf(); }); };
    harness.Step(2);
    EXPECT_FALSE(shown()) << "a pooled curse shows no spirit";

    // Its flight held: a curse with no target ends at the next physics step.
    host.Run([&] {
        curse->setEnabled(false);
        curse->SetActive(true);
    });
    harness.Step(1);
    EXPECT_TRUE(shown()) << "a flying curse shows it";

    host.Run([&] { curse->SetActive(false); });
    // At 0.1 s a frame, 19 steps make 1.9 s and two more make 2.1 s; neither check lands on 2.0 s,
    // where rounding in the summed frame times could decide the result.
    harness.Step(19);
    EXPECT_TRUE(shown()) << "1.9 s after the curse ended";
    harness.Step(2);
    EXPECT_FALSE(shown()) << "2.1 s after the curse ended";
}

} // namespace
} // namespace VT
