// Selections over the registry of damage agents.
#include "match/session/damage/DamageAgentQuery.h"
#include "testing/match/MatchTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using namespace Gameplay::Model;

// Builds agents in a server world without physics; each object's name is its x position, so an
// expected list reads as places.
struct DamageAgentQueryTest : ::testing::Test {
    Engine::Testing::WorldHarness harness{Engine::Testing::WorldHarness::Options{.Physics = false}};
    Engine::Testing::Peer& world = harness.StartServer();

    // A prop named after its place on the x axis.
    DamageAgent* Prop(float x, bool withModifiers = false) {
        return world.Run([&] {
            // Truncated to a whole number, so props must stand at different whole x to be told
            // apart.
            Engine::GameObject& object = Engine::GameObject::Create(std::to_string(static_cast<int>(x)));
            object.transform().setPosition({x, 0, 0});
            auto* agent = object.AddComponent<DamageAgent>();
            if (withModifiers) {
                auto* modifiers = object.AddComponent<TestModifiers>();
                modifiers->Active = {"300001"};
                // Only props made this way are given modifiers to ask about, which the modifier
                // filters depend on.
                agent->OwnModifiers = modifiers;
            }
            return agent;
        });
    }
    std::vector<std::string> Names(const DamageAgentQuery& query) {
        std::vector<std::string> names;
        world.Run([&] { query.Execute([&](DamageAgent& agent) { names.push_back(agent.gameObject().name()); }); });
        return names;
    }
};

// One set of four props serves all rows: 0 is dead, 3 is godlike, 5 carries modifier 300001 and 7
// is plain.
TEST_F(DamageAgentQueryTest, FiltersSelectInRegistryOrder) {
    DamageAgent* dead = Prop(0);
    DamageAgent* godlike = Prop(3);
    Prop(5, true);
    Prop(7);
    harness.Step(1);
    world.Run([&] {
        dead->Alive = false;
        godlike->IsGodlike = true;
    });
    struct Case {
        const char* Name;
        std::function<void(DamageAgentQuery&)> Build;
        std::vector<std::string> Expected;
    };
    // Filters narrow each other: not godlike and alive leaves 5 and 7. The range is strict, so the
    // prop exactly 5 away is out. Asking for units without 300002 gives 5 alone, because the
    // others have no modifiers to look at.
    const std::vector<Case> cases = {
        {"none", [](DamageAgentQuery&) {}, {"0", "3", "5", "7"}},
        {"dead", [](DamageAgentQuery& q) { q.AreAlive(false); }, {"0"}},
        {"can be hurt", [](DamageAgentQuery& q) { q.IsGodlike(false).AreAlive(true); }, {"5", "7"}},
        {"strictly within", [](DamageAgentQuery& q) { q.IsWithinRange(Engine::Vector3{}, 5); }, {"0", "3"}},
        {"affected", [](DamageAgentQuery& q) { q.IsAffectedByModifier(true, "300001"); }, {"5"}},
        {"not affected skips those without status",
         [](DamageAgentQuery& q) { q.IsAffectedByModifier(false, "300002"); },
         {"5"}},
        {"no team is one team",
         [&](DamageAgentQuery& q) { q.FriendlyWith(true, 0).IsSame(false, dead); },
         {"3", "5", "7"}},
    };
    for (const Case& c : cases) {
        // A new query for each row, so no filter stays set from the row before.
        DamageAgentQuery query;
        c.Build(query);
        EXPECT_EQ(Names(query), c.Expected) << c.Name;
    }
}

// The first visit destroys unit 1, next in line, and creates another. The walk must pass over the
// destroyed one and must not reach the newcomer, which a query after the next step lists last.
TEST_F(DamageAgentQueryTest, AnActionMayDestroyAndSpawnUnitsDuringTheWalk) {
    Prop(0);
    DamageAgent* next = Prop(1);
    Prop(2);
    harness.Step(1);
    std::vector<std::string> visited;
    world.Run([&] {
        DamageAgentQuery().Execute([&](DamageAgent& agent) {
            visited.push_back(agent.gameObject().name());
            if (visited.size() == 1) {
                Engine::Object::DestroyImmediate(&next->gameObject());
                Engine::GameObject::Create("new").AddComponent<DamageAgent>();
            }
        });
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"0", "2"}));
    harness.Step(1);
    EXPECT_EQ(Names(DamageAgentQuery()), (std::vector<std::string>{"0", "2", "new"}));
}

TEST(DescendedComparerTest, SortsLargestFirst) {
    std::vector<int> values = {3, 9, 1};
    std::sort(values.begin(), values.end(), DescendedComparer{});
    EXPECT_EQ(values, (std::vector<int>{9, 3, 1}));
    // The result is 1 when the left value is smaller and so belongs later; equal values give 0,
    // neither before the other, as std::sort requires of its ordering.
    EXPECT_EQ(DescendedComparer::Compare(1, 2), 1);
    EXPECT_EQ(DescendedComparer::Compare(2, 2), 0);
}

} // namespace
} // namespace VT::MatchTest
