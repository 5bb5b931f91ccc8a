/*
 * Walks a Matchmaking component through a sequence of states and results and checks which match id
 * the keeper holds after each. The keeper starts at "0", takes the id when a search completes with
 * success, and drops back to "0" on Preparing, Searching or a completion that failed or was
 * canceled. The other states in the table, and a completion with Closed, leave the id alone.
 */
#include "match/session/LastMatchIdKeeper.h"

#include "app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT {
namespace {

TEST(LastMatchIdKeeper, FollowsTheMatchmakingStateByItsTable) {
    Engine::World world(std::make_shared<Engine::ManualClock>(), "client");
    world.Run([&] {
        Engine::GameObject& application = Engine::GameObject::Create("Application");
        Matchmaking* matchmaking = application.AddComponent<Matchmaking>();
        application.AddComponent<ApplicationSingleton>();
        LastMatchIdKeeper* keeper = Engine::GameObject::Create("Keeper").AddComponent<LastMatchIdKeeper>();
        // One frame runs before the first check, so the components have started when the first
        // state change is raised.
        world.RunFrames(1, 0.02);
        ASSERT_EQ(keeper->LastMatchId, "0");

        struct Step {
            MatchmakingState state;
            MatchmakingResult result;
            std::string expected;
        };
        // The rows build on one another, so their order matters: Placing is expected to give "m-3"
        // after a success but "0" after a failure, because it keeps whatever was there.
        const Step steps[] = {
            {MatchmakingState::Preparing, MatchmakingResult::None, "0"},
            {MatchmakingState::Searching, MatchmakingResult::None, "0"},
            {MatchmakingState::Placing, MatchmakingResult::None, "0"},
            {MatchmakingState::Complete, MatchmakingResult::Succeed, "m-1"},
            {MatchmakingState::None, MatchmakingResult::None, "m-1"},
            {MatchmakingState::Complete, MatchmakingResult::Closed, "m-1"},
            {MatchmakingState::SearchRequested, MatchmakingResult::None, "m-1"},
            {MatchmakingState::Preparing, MatchmakingResult::None, "0"},
            {MatchmakingState::Complete, MatchmakingResult::Succeed, "m-2"},
            {MatchmakingState::Searching, MatchmakingResult::None, "0"},
            {MatchmakingState::Complete, MatchmakingResult::Succeed, "m-3"},
            {MatchmakingState::Placing, MatchmakingResult::None, "m-3"},
            {MatchmakingState::Complete, MatchmakingResult::Failed, "0"},
            {MatchmakingState::Placing, MatchmakingResult::None, "0"},
            {MatchmakingState::Complete, MatchmakingResult::Succeed, "m-4"},
            {MatchmakingState::Placing, MatchmakingResult::None, "m-4"},
            {MatchmakingState::Complete, MatchmakingResult::Canceled, "0"},
        };
        int matches = 0;
        for (const Step& step : steps) {
            // The result and the id are set before the state, since the keeper reacts within the
            // State call: no frame runs before the expectation.
            matchmaking->Result = step.result;
            if (step.result == MatchmakingResult::Succeed) {
                // The id changes on success alone, so a failed row still carries the previous one.
                // After "m-3" the Failed row must give "0" although MatchId still reads "m-3".
                matchmaking->MatchId = "m-" + std::to_string(++matches);
            }
            matchmaking->State(step.state);
            EXPECT_EQ(keeper->LastMatchId, step.expected) << static_cast<int>(step.state);
        }
        // From here the keeper is destroyed and must not be used. The state changes that follow
        // have no expectation of their own; they exercise matchmaking after its listener has gone,
        // where a subscription left behind would call into a destroyed object.
        Engine::Object::DestroyImmediate(&keeper->gameObject());
        matchmaking->Result = MatchmakingResult::Succeed;
        matchmaking->MatchId = "after";
        matchmaking->State(MatchmakingState::Preparing);
        matchmaking->State(MatchmakingState::Complete);
    });
}

} // namespace
} // namespace VT
