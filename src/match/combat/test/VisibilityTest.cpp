/*
 * Checks who can see a hidden unit, from two sides: VisibleFor answers on the server for a given
 * pair, while each client's VisibilityController holds a state for its own viewer. The helpers
 * change modifiers on the server and then step the simulation, so that the peers have caught up
 * before a state is read. Other tests cover the damage hint, death, and the game object's layer,
 * which is read on the server.
 */
#include "testing/match/CombatFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "match/combat/VisibilityBuffs.h"
#include "match/combat/VisibilityController.h"
#include "match/session/PlayerController.h"
#include "match/session/Team.h"

#include <gtest/gtest.h>

namespace VT::CombatTest {
namespace {

using Engine::Testing::Peer;
using Gameplay::Model::VisibilityController;

std::shared_ptr<DC::BuffData> Invisible() {
    return std::make_shared<DC::InvisibleBuffData>();
}
std::shared_ptr<DC::BuffData> Bush() {
    return std::make_shared<DC::BushesBuffData>();
}
std::shared_ptr<DC::BuffData> Layer(std::int32_t mask) {
    auto data = std::make_shared<DC::LayerChangerBuffData>();
    // The value ends up as the layer number itself rather than as a set of bits: 5 puts the object
    // on layer 5.
    data->Mask = mask;
    return data;
}

// u1 hides; u2 is its team mate, u3 its enemy; each sees from its own client.
struct VisibilityTest : CombatFixture {
    Peer* ally = nullptr;
    Peer* enemy = nullptr;

    VisibilityTest() {
        // Two invisibility records are needed because a second application of the same one would
        // restart it instead of standing beside it.
        records = {ModifierRecord("invis", DC::StackMode::RESTART, {100}, {Invisible()}),
                   ModifierRecord("invis2", DC::StackMode::RESTART, {100}, {Invisible()}),
                   ModifierRecord("bush", DC::StackMode::RESTART, {100}, {Bush()}),
                   ModifierRecord("layerA", DC::StackMode::RESTART, {100}, {Layer(3)}),
                   ModifierRecord("layerB", DC::StackMode::RESTART, {100}, {Layer(5)})};
    }
    void Begin() {
        StartCombat();
        Client("u1");
        ally = &Client("u2");
        enemy = &Client("u3");
        // u2 leaves its own team for u1's.
        OnServer([&] {
            const std::uint32_t u2 = Id("u2");
            // Leaving and joining take separate passes: joining in the first could put u2 into a
            // team that the loop has yet to reach and would remove it from again.
            for (const auto& team : Team::Teams()) {
                if (team->Contains(u2)) {
                    team->RemovePlayer(u2);
                }
            }
            for (const auto& team : Team::Teams()) {
                if (team->Contains(Id("u1"))) {
                    team->AddPlayer(u2);
                }
            }
        });
        harness->Step(3);
    }
    std::uint32_t Id(const std::string& user) { return ServerPlayer(user)->AsNetId(); }
    void Apply(const std::string& user, const std::string& modifier, const std::string& source = "card") {
        OnServer([&] { ModifiersOn(*server, Id(user))->AddModifierOnServer(modifier, 0, 0, source); });
        // Lets the server's change reach the clients, whose states the tests read next.
        harness->Step(2);
    }
    void Remove(const std::string& user, const std::string& modifier) {
        OnServer([&] { ModifiersOn(*server, Id(user))->RemoveModifierOnServer(modifier); });
        harness->Step(2);
    }
    int StateOn(Peer& peer, const std::string& user) {
        // The id is taken from the server's player and names the same unit on every peer, but the
        // controller asked is that peer's own.
        return peer.Run([&] { return ModifiersOn(peer, Id(user))->VisibilityController->CurrentState(); });
    }
    bool VisibleForOnServer(const std::string& user, const std::string& viewer) {
        return OnServer([&] { return ModifiersOn(*server, Id(user))->VisibleFor(Id(viewer)); });
    }
};

TEST_F(VisibilityTest, EachViewerSeesAnInvisibleUnitByItsSideAndARevealShowsItToAll) {
    Begin();
    Apply("u1", "invis");
    EXPECT_EQ(StateOn(*ally, "u1"), VisibilityController::HalfVisible);
    EXPECT_EQ(StateOn(*enemy, "u1"), VisibilityController::Invisible);
    EXPECT_EQ(StateOn(*server, "u1"), VisibilityController::HalfVisible) << "no viewer on the server";
    EXPECT_TRUE(VisibleForOnServer("u1", "u2"));
    EXPECT_FALSE(VisibleForOnServer("u1", "u3"));

    enemy->Run([] { PlayerController::Spectator(true); });
    harness->Step(1);
    EXPECT_EQ(StateOn(*enemy, "u1"), VisibilityController::HalfVisible) << "a spectator";
    // Switched off again so that the next check rests on the dead viewer alone.
    enemy->Run([] { PlayerController::Spectator(false); });
    OnServer([&] { AgentOf(ServerPlayer("u3"))->Alive = false; });
    harness->Step(2);
    EXPECT_EQ(StateOn(*enemy, "u1"), VisibilityController::HalfVisible) << "a dead viewer";

    // The container is handed a pointer to this local, so it has to be taken out again before the
    // test ends. It is never activated; its presence in the container is what counts.
    Gameplay::Model::Modifiers::Experimental::BlockInvisibleBuff reveal;
    OnServer([&] { ModifiersOn(*server, Id("u1"))->BuffContainer.Add<Exp::IBlockInvisibility>(&reveal); });
    EXPECT_TRUE(VisibleForOnServer("u1", "u3"));
    OnServer([&] { ModifiersOn(*server, Id("u1"))->BuffContainer.Remove<Exp::IBlockInvisibility>(&reveal); });

    Apply("u1", "invis2");
    // Two invisibilities are active, so the unit must stay hidden after the first removal and show
    // only after the second.
    Remove("u1", "invis");
    EXPECT_EQ(StateOn(*ally, "u1"), VisibilityController::HalfVisible) << "still one invisibility";
    Remove("u1", "invis2");
    EXPECT_EQ(StateOn(*ally, "u1"), VisibilityController::Visible);
}

TEST_F(VisibilityTest, UnitsInTheSameBushSeeEachOtherButASpellInvisibilityStillHides) {
    Begin();
    // The source tells the bushes apart: the same modifier from "b1" and "b2" stands for two
    // different ones.
    Apply("u1", "bush", "b1");
    Apply("u3", "bush", "b2");
    EXPECT_FALSE(VisibleForOnServer("u1", "u3"));
    EXPECT_EQ(StateOn(*enemy, "u1"), VisibilityController::Invisible);
    // The record restarts, so "b1" takes the place of "b2" for u3 and both units now share a bush.
    Apply("u3", "bush", "b1");
    EXPECT_TRUE(VisibleForOnServer("u1", "u3"));
    EXPECT_EQ(StateOn(*enemy, "u1"), VisibilityController::HalfVisible);
    Apply("u1", "invis");
    EXPECT_FALSE(VisibleForOnServer("u1", "u3"));
    EXPECT_EQ(StateOn(*enemy, "u1"), VisibilityController::Invisible);
}

TEST_F(VisibilityTest, TheDamageHintKeepsAnInvisibleUnitVisibleForHalfASecondAndItsTimerRunsOnlyWhileInvisible) {
    Begin();
    const auto hit = [&] {
        // Raised on the enemy's client only, as the hint belongs to the viewer's own copy of the
        // unit.
        enemy->Run([&] {
            ModifiersOn(*enemy, Id("u1"))->GetComponent<Gameplay::Model::DamageAgent>()->OnDamageReceived.Invoke({});
        });
    };
    hit();
    harness->Step(100); // 10 s, still visible: the timer waits
    // Takes two frames, so 0.2 s of the half second are used up and the unit still shows. The
    // seven frames after it bring the time to 0.9 s.
    Apply("u1", "invis");
    EXPECT_EQ(StateOn(*enemy, "u1"), VisibilityController::Visible);
    harness->Step(7);
    EXPECT_EQ(StateOn(*enemy, "u1"), VisibilityController::Invisible) << "the half second ran out";
    // This time the unit is already hidden, so the hit has to bring it back into view.
    hit();
    harness->Step(1);
    EXPECT_EQ(StateOn(*enemy, "u1"), VisibilityController::Visible);
}

TEST_F(VisibilityTest, DeathFreezesTheControllerVisibleWithoutTellingAnyone) {
    Begin();
    Apply("u1", "invis");
    int changes = 0;
    enemy->Run([&] {
        auto& controller = *ModifiersOn(*enemy, Id("u1"))->VisibilityController;
        for (int state = 0; state < 4; ++state) {
            // Subscribed on all four states before the death, so that the switch to Visible itself
            // would be counted too.
            controller[state].OnEnter.Subscribe([&] { ++changes; });
            controller[state].OnExit.Subscribe([&] { ++changes; });
        }
        ModifiersOn(*enemy, Id("u1"))->DamageAgent->OnDied.Invoke({});
    });
    EXPECT_EQ(StateOn(*enemy, "u1"), VisibilityController::Visible);
    // After the death neither losing nor regaining the invisibility may move the state or raise an
    // event.
    Remove("u1", "invis");
    Apply("u1", "invis");
    harness->Step(5);
    EXPECT_EQ(StateOn(*enemy, "u1"), VisibilityController::Visible);
    EXPECT_EQ(changes, 0);
}

TEST_F(VisibilityTest, LayerChangersFallBackToTheEarliestStillActiveThenToThePlayerLayer) {
    Begin();
    // Gives the fallback a number of its own, so that 9 can't be mistaken for the 3 or 5 of the
    // two changers.
    OnServer([] { Engine::LayerMask::SetLayerName(9, "Player"); });
    const auto layer = [&] { return OnServer([&] { return ModifiersOn(*server, Id("u1"))->gameObject().layer(); }); };
    Apply("u1", "layerA");
    Apply("u1", "layerB");
    EXPECT_EQ(layer(), 5);
    Remove("u1", "layerB");
    EXPECT_EQ(layer(), 3);
    // Puts B on top of A once more. Removing A, the older one, must then leave B's 5 in force, and
    // only the last removal leads to the player layer.
    Apply("u1", "layerB");
    Remove("u1", "layerA");
    EXPECT_EQ(layer(), 5);
    Remove("u1", "layerB");
    EXPECT_EQ(layer(), 9);
}

} // namespace
} // namespace VT::CombatTest
