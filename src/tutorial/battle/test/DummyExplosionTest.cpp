/*
 * Covers the dummies' explosion twice: first with a bare script and a plain effect object, to
 * check the point count and the position, then in the built battle scene, to check the sound and
 * the screen flash over time. Both drive it by invoking a dummy's OnBreakAction by hand. The clock
 * is manual, so time moves only with the frames a test runs.
 */
#include "tutorial/battle/FirstBigStep.h"
#include "tutorial/battle/HeroChoice.h"
#include "tutorial/battle/TutorialBattleScene.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "match/arena/Maneken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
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
        // One dummy more than the three points the script starts with, so a break is left over to
        // try after the explosion.
        for (int i = 0; i < 4; ++i) {
            dummies.push_back(Engine::GameObject::Create("Maneken").AddComponent<Maneken>());
        }
        // Stands in for a real break; the x given is what later tells which break placed the
        // effect.
        const auto breakAt = [&](int dummy, float x) { dummies[dummy]->OnBreakAction.Invoke({x, 0, 0}); };

        // This break must use no point: the first one after arming still leaves 2 of the 3.
        breakAt(0, 1);
        EXPECT_FALSE(effect.activeSelf()) << "not armed yet";
        script->ActivateExplosionActivatingManekens();
        // If the second call subscribed again, one break would take two points and the counts
        // below would fail.
        script->ActivateExplosionActivatingManekens();
        ASSERT_EQ(script->_explosionActivatingManekens.size(), dummies.size()) << "all the scene's dummies count";
        for (const auto& [dummy, x, left] : {std::tuple{0, 1.0F, 2}, std::tuple{1, 2.0F, 1}}) {
            breakAt(dummy, x);
            EXPECT_EQ(script->_explosionPoints, left) << "arming twice still counts each break once";
            EXPECT_FALSE(effect.activeSelf());
        }
        // Takes the last point, 1 to 0. No frame runs in between, so the effect must be shown and
        // moved within the call itself.
        breakAt(2, 3);
        EXPECT_TRUE(effect.activeSelf());
        EXPECT_EQ(effect.transform().position(), Engine::Vector3(3, 0, 0));
        // The count must stop at 0 rather than go to -1, and the effect must stay at x = 3.
        breakAt(3, 4);
        EXPECT_EQ(script->_explosionPoints, 0);
        EXPECT_EQ(effect.transform().position(), Engine::Vector3(3, 0, 0)) << "a later break explodes nothing";
    });
}

// In the battle scene the explosion sounds through its emitter, released at its cue, and flashes the screen: in
// over 0.1 s, held 2 s, out over 2 s.
TEST(DummyExplosionTest, TheScenesExplosionSoundsAndFlashesTheScreen) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    // Set before the scene is built; the root is shared by the whole process, so the end of the
    // test puts it back.
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    FirstBigStep* script = runtime.Run([] {
        ResetUtility::Reset();
        BuildTutorialBattle("{}");
        // The script wakes once the first start's hero choice is left.
        Engine::Object::FindObjectOfType<TutorialUICharacterSelector>()->Skip();
        return Engine::Object::FindObjectOfType<FirstBigStep>();
    });
    // Stops here if the scene lacks a part, since the lines below dereference them all.
    ASSERT_TRUE(script && script->_explosion && script->_boomVignette);
    Engine::CanvasGroup& flash = *script->_boomVignette;
    auto* sound = script->_explosion->GetComponent<Engine::AudioEmitter>();
    ASSERT_NE(sound, nullptr);
    const std::string path = sound->eventPath();
    // Drops what building the scene recorded, so the counts below belong to the explosion alone.
    Engine::AudioSystem::Recorder().Clear();
    runtime.Run([&] {
        EXPECT_FALSE(script->_explosion->activeSelf());
        EXPECT_EQ(flash.alpha(), 0);
        EXPECT_FALSE(flash.blocksRaycasts()) << "the flash never takes the player's touches";
        Maneken* dummy = Engine::GameObject::Create("Maneken").AddComponent<Maneken>();
        script->_explosionActivatingManekens = {dummy};
        // With a single point left, the one break below is enough to explode.
        script->_explosionPoints = 1;
        script->ActivateExplosionActivatingManekens();
        dummy->OnBreakAction.Invoke({2, 0, 0});
    });
    using Kind = Engine::AudioRecord::Kind;
    // Counts only records of this emitter's own event, leaving out other sounds of the scene.
    const auto count = [&path](Kind kind) { return Engine::AudioSystem::Recorder().Count(kind, path); };
    EXPECT_EQ(count(Kind::Started), 1);
    EXPECT_EQ(count(Kind::CueTriggered), 1);
    const auto& records = Engine::AudioSystem::Recorder().records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&path](const Engine::AudioRecord& record) {
        return record.kind == Kind::ParameterSet && record.path == path &&
               record.parameter == FirstBigStep::ExplosionParameter && record.value == 0;
    }));
    // The alpha's bounds at each time: fading in, in, held, fading out, out.
    const struct {
        float After;
        float Low;
        float High;
    } flashes[] = {{0.05F, 0.1F, 0.95F}, {0.1F, 1, 1}, {2.05F, 1, 1}, {3.1F, 0.05F, 0.95F}, {4.15F, 0, 0}};
    float elapsed = 0;
    for (const auto& f : flashes) {
        // Elapsed time carries over from sample to sample, so going from 0.1 to 2.05 runs 39
        // frames. The 0.001 absorbs the rounding of the summed steps, which could otherwise add a
        // frame.
        for (; elapsed + 0.001F < f.After; elapsed += 0.05F) {
            runtime.RunFrames(1, 0.05);
        }
        EXPECT_GE(flash.alpha(), f.Low) << "after " << f.After << " s";
        EXPECT_LE(flash.alpha(), f.High) << "after " << f.After << " s";
    }
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace VT::Tutorial
