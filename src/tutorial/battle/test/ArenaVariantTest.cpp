/*
 * Checks how a battle's number picks an arena variant, how Initialize shows one layout with its
 * colliders, and that the index stored through SetArena returns to 0 on a reset. The component
 * checks run inside a Runtime, after a reset that clears state left by earlier tests.
 */
#include "tutorial/battle/ArenaInitializer.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace VT::Tutorial {
namespace {

TEST(ArenaVariantTest, EachBattleHasItsVariantAndAnIndexOutsideTheListsShowsTheNearestEnd) {
    for (const auto& [bigState, variant] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 1}}) {
        EXPECT_EQ(ArenaInitializer::VariantOf(bigState), variant) << "big state " << bigState;
    }
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    runtime.Run([] {
        ResetUtility::Reset();
        // Each pair is the index given and the variant expected: with two variants, -1 is raised
        // to 0 and 2 is lowered to 1.
        for (const auto& [index, shown] : {std::pair{-1, 0}, std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 1}}) {
            auto* arena = Engine::GameObject::Create("Arena").AddComponent<ArenaInitializer>();
            for (int i = 0; i < 2; ++i) {
                for (auto* holders : {&arena->Layouts, &arena->Colliders}) {
                    Engine::GameObject& holder = Engine::GameObject::Create("Holder");
                    // Holders start hidden, so one found active was switched on by Initialize.
                    holder.SetActive(false);
                    holders->emplace_back(&holder);
                }
            }
            arena->Initialize(index);
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(arena->Layouts[i]->activeSelf(), i == shown) << "index " << index << ", layout " << i;
                EXPECT_EQ(arena->Colliders[i]->activeSelf(), i == shown) << "index " << index << ", colliders " << i;
            }
        }
        // No variants at all: nothing to show, and nothing breaks.
        Engine::GameObject::Create("Bare").AddComponent<ArenaInitializer>()->Initialize(1);

        Engine::GameObject::Create("SetArena").AddComponent<SetArena>()->Arena(1);
        // Index is read without an instance, so the value outlives the component call and needs
        // the reset below.
        EXPECT_EQ(ArenaInitializer::Index(), 1);
        ResetUtility::Reset();
        EXPECT_EQ(ArenaInitializer::Index(), 0) << "a soft reset";
    });
}

} // namespace
} // namespace VT::Tutorial
