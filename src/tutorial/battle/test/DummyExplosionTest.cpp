#include "tutorial/battle/FirstBigStep.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "match/arena/Maneken.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace VT::Tutorial {
namespace {

// Armed, the dummies count down the explosion's points: the break that uses the last one explodes where that
// dummy stood; the breaks before it and after it do nothing.
TEST(DummyExplosionTest, TheBreakThatUsesUpThePointsExplodesWhereItWas) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    runtime.Run([] {
        ResetUtility::Reset();
        auto* script = Engine::GameObject::Create("Script").AddComponent<FirstBigStep>();
        Engine::GameObject& effect = Engine::GameObject::Create("Explosion");
        effect.SetActive(false);
        script->_explosion = &effect;
        std::vector<Maneken*> dummies;
        for (int i = 0; i < 4; ++i) {
            dummies.push_back(Engine::GameObject::Create("Maneken").AddComponent<Maneken>());
        }
        const auto breakAt = [&](int dummy, float x) { dummies[dummy]->OnBreakAction.Invoke({x, 0, 0}); };

        breakAt(0, 1);
        EXPECT_FALSE(effect.activeSelf()) << "not armed yet";
        script->ActivateExplosionActivatingManekens();
        script->ActivateExplosionActivatingManekens();
        ASSERT_EQ(script->_explosionActivatingManekens.size(), dummies.size()) << "all the scene's dummies count";
        for (const auto& [dummy, x, left] : {std::tuple{0, 1.0F, 2}, std::tuple{1, 2.0F, 1}}) {
            breakAt(dummy, x);
            EXPECT_EQ(script->_explosionPoints, left) << "arming twice still counts each break once";
            EXPECT_FALSE(effect.activeSelf());
        }
        breakAt(2, 3);
        EXPECT_TRUE(effect.activeSelf());
        EXPECT_EQ(effect.transform().position(), Engine::Vector3(3, 0, 0));
        breakAt(3, 4);
        EXPECT_EQ(script->_explosionPoints, 0);
        EXPECT_EQ(effect.transform().position(), Engine::Vector3(3, 0, 0)) << "a later break explodes nothing";
    });
}

} // namespace
} // namespace VT::Tutorial
