/*
 * Tests area buffs in a running match: auras that give a modifier to units in range and collisions
 * that strike enemies who come close. The constructor prepares the records, and each test places
 * u2 at a distance from u1, applies a modifier to u1 and steps the harness until the area has been
 * looked at again. Auras are checked by the given modifier, on one side or through
 * ActiveEverywhere, collisions by the probe's log on the server.
 */
#include "BuffMatch.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace VT::BuffTest {
namespace {

using All = std::vector<bool>;

// The given modifier carries a probe of the same name, so the tests can ask for it by that name.
std::shared_ptr<DC::BuffData> Aura(const std::string& gives, DC::AuraTarget target, float radius = 2,
                                   bool ignoreSource = false) {
    auto aura = Buff<DC::AuraBuffData>();
    aura->Radius = radius;
    aura->Target = target;
    aura->Source = DC::AuraSource::UNIT;
    aura->IgnoreSource = ignoreSource;
    aura->Data = Record(gives, {CombatTest::Probe(gives)});
    return aura;
}

// The radius matches the auras' default. EventOnHit makes each strike show up as an "OnHit" event,
// which the tests count beside the probe's log.
std::shared_ptr<DC::BuffData> Collision(bool once) {
    auto collision = Buff<DC::InvokeOnCollisionData>();
    collision->Radius = 2;
    collision->InvokeOnce = once;
    collision->EventOnHit = true;
    collision->BuffData = CombatTest::Probe("spike");
    return collision;
}

struct AuraBuffs : BuffMatch {
    AuraBuffs() {
        auto all = Aura("blessing", DC::AuraTarget::ALL);
        auto second = Buff<DC::AuraBuffData>();
        *second = static_cast<const DC::AuraBuffData&>(*all);
        auto ally = Aura("kinship", DC::AuraTarget::ALLY);
        auto lonely = Aura("solitude", DC::AuraTarget::ALLY, 2, true);
        auto enemy = Aura("dread", DC::AuraTarget::ENEMY, 4);
        // The last four entries are the modifiers the auras give, taken from the auras themselves
        // so that both refer to one record.
        for (const auto& record : std::vector{
                 Record("aura", {all}), Record("aura2", {second}), Record("allyaura", {ally}),
                 Record("ignoring", {lonely}), Record("enemyaura", {enemy}), Record("spikes", {Collision(false)}),
                 Record("spikesonce", {Collision(true)}),
                 Record("astralform", {CombatTest::ProbeOf<Exp::IAstral>("astralform")}),
                 static_cast<const DC::AuraBuffData&>(*all).Data, static_cast<const DC::AuraBuffData&>(*ally).Data,
                 static_cast<const DC::AuraBuffData&>(*lonely).Data,
                 static_cast<const DC::AuraBuffData&>(*enemy).Data}) {
            records.push_back(record);
        }
    }
    void SetUp() override { StartHand(); }
    // The log keeps growing through a test, so a caller with several rounds must compare with the
    // count it took before.
    std::size_t Spikes() {
        const std::vector<std::string> log = CombatFixture::LogOn(*server);
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), "+spike t0"));
    }
};

// With a radius of 2 the edge lies at 2.5: an avatar at 2.4 gets the blessing and one at 2.6 does
// not. Removing the aura must take the blessing back at once, as no step comes between. The
// carrier is blessed at either distance.
TEST_F(AuraBuffs, AnAvatarHalfAUnitPastTheRadiusIsStillInside) {
    for (const auto& [distance, inside] : {std::pair{2.4F, true}, std::pair{2.6F, false}}) {
        Place("u2", {0, 0, distance});
        ApplyFrom(u1, "aura", u1);
        harness->Step(4); // a sight rebuild
        EXPECT_EQ(ActiveEverywhere(u2, "blessing"), (All{inside, inside, inside})) << distance;
        EXPECT_EQ(ActiveEverywhere(u1, "blessing"), (All{true, true, true})) << "the carrier is in its own aura";
        Remove(u1, "aura");
        EXPECT_EQ(ActiveEverywhere(u2, "blessing"), (All{false, false, false})) << "the aura ended, " << distance;
        EXPECT_EQ(ActiveEverywhere(u1, "blessing"), (All{false, false, false}));
    }
}

// Seen from the origin, the wall covers x from -1.5 to 1.5 at a depth of 1.5 and hides u2 at depth
// 3, though that is within the radius of 4. At (3.5, 0, 1) the distance is about 3.64, still in
// range, and the line of sight never gets as deep as the wall.
TEST_F(AuraBuffs, AWallHidesAnEnemyUntilItStepsOutWithinTheSightRebuild) {
    Place("u2", {0, 0, 3});
    OnServer([&] {
        Engine::GameObject& made = Engine::GameObject::Create("Wall");
        made.setLayer(LevelConfigurator::WALL_LAYER);
        made.transform().setPosition({0, 0, 1.5F});
        made.AddComponent<Engine::BoxCollider>()->setSize({3, 3, 0.2F});
    });
    ApplyFrom(u1, "enemyaura", u1);
    harness->Step(6);
    EXPECT_FALSE(Active(*server, u2, "dread")) << "behind the wall";
    EXPECT_FALSE(Active(*server, u1, "dread")) << "not an enemy of itself";
    Place("u2", {3.5F, 0, 1}); // out of cover, still in range
    harness->Step(5);          // the next sight rebuild: more than 0.3 s after the last, at frames of 0.1 s
    EXPECT_TRUE(Active(*server, u2, "dread"));
    // The server has the modifier already; two more steps let it reach the clients.
    harness->Step(2);
    EXPECT_EQ(ActiveEverywhere(u2, "dread"), (All{true, true, true}));
}

// Ending one aura takes the blessing away and the other gives it back at once. The end state alone
// would not show this, so the test records both events on the second client, in order.
TEST_F(AuraBuffs, TwoAurasGivingOneModifierKeepItUntilTheLastEnds) {
    Place("u2", {0, 0, 1});
    std::vector<std::string> seen;
    ModifiersBehaviour* onC2 = Modifiers(*c2, u2);
    c2->Run([&] {
        onC2->OnRemovingModifier.Subscribe([&](std::string id) { seen.push_back("-" + id); });
        onC2->OnAddingModifier.Subscribe([&](std::string id) { seen.push_back("+" + id); });
    });
    ApplyFrom(u1, "aura", u1);
    ApplyFrom(u1, "aura2", u1);
    harness->Step(4);
    ASSERT_TRUE(Active(*server, u2, "blessing"));
    // Drops the events of the first application, so that only the handover is compared.
    seen.clear();
    Remove(u1, "aura");
    EXPECT_EQ(ActiveEverywhere(u2, "blessing"), (All{true, true, true}));
    EXPECT_EQ(seen, (std::vector<std::string>{"-blessing", "+blessing"})) << "removed and given again by the other";
    Remove(u1, "aura2");
    EXPECT_EQ(ActiveEverywhere(u2, "blessing"), (All{false, false, false}));
}

// The two auras differ in IgnoreSource and the modifier they give: the carrier counts as its own
// ally in the first and is left out of the second. u2 is in range but an enemy, so kinship must
// pass it by.
TEST_F(AuraBuffs, IgnoreSourceKeepsTheCarrierOutOfItsOwnAllyAura) {
    Place("u2", {0, 0, 1});
    ApplyFrom(u1, "allyaura", u1);
    ApplyFrom(u1, "ignoring", u1);
    harness->Step(4);
    EXPECT_EQ(ActiveEverywhere(u1, "kinship"), (All{true, true, true}));
    EXPECT_EQ(ActiveEverywhere(u1, "solitude"), (All{false, false, false}));
    EXPECT_FALSE(Active(*server, u2, "kinship")) << "an enemy";
}

TEST_F(AuraBuffs, ACollisionHitsAnEnemyOncePerEntryOrOncePerActivation) {
    std::vector<std::string> events;
    ModifiersBehaviour* seen = Modifiers(*c2, u1);
    c2->Run([&] {
        seen->OnModifierSpecialEvent.Subscribe([&](std::uint32_t, std::uint32_t, std::string, std::string event) {
            if (event == "OnHit") {
                events.push_back(event);
            }
        });
    });
    // Each row enters, stays, leaves and enters again. "spikes" strikes on both entries and gives
    // 2; "spikesonce" has spent its only strike on the first and stays at 1.
    const struct {
        const char* Modifier;
        std::size_t AfterReturn;
    } cases[] = {{"spikes", 2}, {"spikesonce", 1}};
    for (const auto& row : cases) {
        const std::size_t before = Spikes();
        events.clear();
        ApplyFrom(u1, row.Modifier, u1);
        Place("u2", {0, 0, 1.5F});
        harness->Step(3);
        EXPECT_EQ(Spikes() - before, 1U) << row.Modifier;
        harness->Step(5);
        EXPECT_EQ(Spikes() - before, 1U) << "not again while it stays, " << row.Modifier;
        Place("u2", {0, 0, 5});
        harness->Step(2);
        Place("u2", {0, 0, 1.5F});
        harness->Step(2);
        EXPECT_EQ(Spikes() - before, row.AfterReturn) << row.Modifier;
        EXPECT_EQ(events.size(), row.AfterReturn) << row.Modifier;
        // The probe's last message must name u2, the unit struck, as its receiver and not the
        // carrier.
        EXPECT_EQ(server->Run([] { return CombatTest::LastMessage()["spike"].RecieverId; }), NetId(u2));
        Remove(u1, row.Modifier);
        // Takes u2 out of range again, so that the next row also begins with an entry.
        Place("u2", {0, 0, 5});
        harness->Step(2);
    }
}

// u2 stands at 1.5, well within the radius, so only its state can keep the spikes off.
TEST_F(AuraBuffs, ACollisionNeverHitsAstralOrDeadUnits) {
    ApplyFrom(u2, "astralform", u2);
    ApplyFrom(u1, "spikes", u1);
    Place("u2", {0, 0, 1.5F});
    harness->Step(3);
    EXPECT_EQ(Spikes(), 0U) << "astral";
    // The agent is marked dead before the astral form goes; the other way round, u2 could be
    // struck while alive and no longer astral.
    OnServer([&] { AgentOf(u2)->Alive = false; });
    Remove(u2, "astralform");
    harness->Step(3);
    EXPECT_EQ(Spikes(), 0U) << "dead";
}

} // namespace
} // namespace VT::BuffTest
