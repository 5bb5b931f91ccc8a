/*
 * Covers how bushes hide the players inside them, from numbering and guest lists to the modifier
 * that decides who sees whom. A player's trigger entering a bush makes it a guest and gives it a
 * modifier carrying that bush's id; visibility is then asked of the target's modifiers on the
 * server. Bushes are created in the same order in every world, so an index or id means the same
 * bush on each peer.
 */
#include "match/arena/Bushes.h"
#include "testing/match/ArenaMatch.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/IdHelper.h"
#include "data/records/ModifierServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/time/Clock.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityBuffs.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/CombatFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::ArenaTest {
namespace {

namespace DC = DataContainers;
using Engine::Vector3;
using Engine::Testing::Peer;
using Gameplay::Model::ModifiersBehaviour;

// The same id registers the record in SetUp and finds the active modifier in the tests.
const std::string BushModifier(IdHelper::Modifier::BUSHES);

// The collider is added before Bushes, which turns it into the trigger. Size 4 reaches 2 m each
// way, so a bush at (0, 0, 10) covers x from -2 to 2 and z from 8 to 12.
Bushes& MakeBush(const Vector3& at) {
    Engine::GameObject& object = Engine::GameObject::Create("Bush");
    object.transform().setPosition(at);
    object.AddComponent<Engine::BoxCollider>()->setSize({4, 4, 4});
    return *object.AddComponent<Bushes>();
}

TEST(BushesIds, BushesAreNumberedInCreationOrderAndTheNumberingRestartsAfterASoftReset) {
    Engine::World world(std::make_shared<Engine::ManualClock>(), "client");
    world.Run([] {
        Bushes& first = MakeBush({});
        Bushes& second = MakeBush({});
        EXPECT_EQ(first.Id(), "Bushes1");
        EXPECT_EQ(second.Id(), "Bushes2");
        EXPECT_EQ(Bushes::AllBushes().size(), 2U);
        auto* collider = first.GetComponent<Engine::Collider>();
        EXPECT_TRUE(collider->isTrigger()) << "the bush's own collider becomes its trigger";
        // Destroyed immediately, so the list can be checked in the next line without stepping the
        // world.
        Engine::Object::DestroyImmediate(&second.gameObject());
        EXPECT_EQ(Bushes::AllBushes().size(), 1U);

        // The list empties although the first bush's object has not been destroyed here, and the
        // next bush is number 1 again.
        ResetUtility::Reset();
        EXPECT_TRUE(Bushes::AllBushes().empty());
        EXPECT_EQ(MakeBush({}).Id(), "Bushes1");
    });
}

// Three players on a dedicated server, two bushes in every world.
struct BushesTest : ArenaMatch {
    // Counted from zero: clients[0] is u1 and clients[2] is u3.
    Peer* clients[3] = {};

    void SetUp() override {
        // This flag and the two hooks below are set before StartMatch and the joins, so they apply
        // to every peer and avatar of the match.
        realDamage = true;
        // The avatar's own trigger, the one bushes react to.
        avatarParts = [](Engine::GameObject& root) {
            auto* trigger = root.AddComponent<Engine::SphereCollider>();
            trigger->setRadius(0.5F);
            trigger->setIsTrigger(true);
        };
        // The order fixes the ids: Bushes1 stands at (0, 0, 10) and Bushes2 at (10, 0, 0).
        peerSetUp = [](Peer&) {
            MakeBush({0, 0, 10});
            MakeBush({10, 0, 0});
        };
        StartMatch(false, 3);
        auto record = CombatTest::ModifierRecord(BushModifier, DC::StackMode::RESTART, {1000},
                                                 {std::make_shared<DC::BushesBuffData>()});
        // Registered before anyone joins, so the modifier is known by the time a first guest
        // enters.
        RegistryData::Holder().Objects->push_back(record);
        for (int i = 0; i < 3; ++i) {
            clients[i] = &Join("u" + std::to_string(i + 1));
        }
        UntilInProgress();
        for (const char* user : {"u1", "u2", "u3"}) {
            // Outside both bushes, whose nearest side along x is at -2, so every test begins
            // without guests.
            Place(user, {-10, 0, 0});
        }
    }
    void Place(const std::string& user, const Vector3& at) { ArenaMatch::Place(user, at, 10); }
    ModifiersBehaviour* Mods(Peer& peer, const std::string& user) { return PartOn<ModifiersBehaviour>(peer, user); }
    std::uint32_t NetId(const std::string& user) { return AvatarOn(*server, user)->AsNetId(); }
    // Asks the target whether the viewer's id may see it, so the two directions are separate
    // questions. The modifiers and the id are fetched first, leaving only the query for the
    // server's world.
    bool Sees(const std::string& viewer, const std::string& target) {
        ModifiersBehaviour* mods = Mods(*server, target);
        const std::uint32_t id = NetId(viewer);
        return server->Run([&] { return mods->VisibleFor(id); });
    }
    Bushes* BushOn(Peer& peer, int index) {
        return peer.Run([&] { return Bushes::AllBushes()[static_cast<std::size_t>(index)].Get(); });
    }
    // Lists the bush id of each invisibility buff on the avatar; an empty result means no bush is
    // hiding it.
    std::vector<std::string> Sources(Peer& peer, const std::string& user) {
        ModifiersBehaviour* mods = Mods(peer, user);
        return peer.Run([&] {
            std::vector<std::string> sources;
            mods->BuffContainer.ForEach<Gameplay::Model::Modifiers::Experimental::BushesInvisibilityBuff>(
                [&](const auto* buff) { sources.push_back(buff->BushesId()); });
            return sources;
        });
    }
};

TEST_F(BushesTest, GuestsOfOneBushSeeEachOtherWhileOutsidersAndGuestsOfAnotherBushDoNot) {
    Place("u1", {0, 0, 10});
    // One metre along x is still within the bush's 2 m reach.
    Place("u2", {1, 0, 10});
    EXPECT_EQ(Sources(*server, "u1"), std::vector<std::string>{"Bushes1"});
    // Read on u3's client, which is neither the guest nor the server.
    EXPECT_EQ(Sources(*clients[2], "u1"), std::vector<std::string>{"Bushes1"}) << "every client hears of it";
    EXPECT_TRUE(Sees("u1", "u2"));
    EXPECT_TRUE(Sees("u2", "u1"));
    EXPECT_FALSE(Sees("u3", "u1"));
    EXPECT_FALSE(Sees("u3", "u2"));
    EXPECT_EQ(BushOn(*server, 0)->BushesGuests().size(), 2U);
    EXPECT_EQ(BushOn(*clients[0], 0)->BushesGuests().size(), 2U) << "a client keeps the guest list too";

    // Goes straight from one bush to the other, so the old source has to be gone as well as the
    // new one present.
    Place("u2", {10, 0, 0});
    EXPECT_EQ(Sources(*server, "u2"), std::vector<std::string>{"Bushes2"});
    EXPECT_FALSE(Sees("u1", "u2")) << "another bush's source";
    EXPECT_FALSE(Sees("u2", "u1"));

    Place("u2", {-10, 0, 0});
    EXPECT_TRUE(Sources(*server, "u2").empty()) << "leaving removes the modifier";
    EXPECT_TRUE(Sees("u3", "u2"));
    EXPECT_TRUE(BushOn(*server, 1)->BushesGuests().empty());
}

TEST_F(BushesTest, AGuestWhoseModifierWasTakenGetsItBackInTheNextStepAndALeaverNoLongerReportsDamage) {
    Bushes* bush = BushOn(*server, 0);
    // Shared and captured by value, so the counters outlive the test body for as long as the bush
    // keeps its handlers.
    auto entered = std::make_shared<int>(0);
    auto attacked = std::make_shared<int>(0);
    server->Run([&] {
        bush->OnPlayerEnter.Subscribe([entered] { ++*entered; });
        bush->OnPlayerAttacked.Subscribe([attacked] { ++*attacked; });
    });
    Place("u1", {0, 0, 10});
    EXPECT_EQ(*entered, 1) << "staying inside takes nobody in again";

    ModifiersBehaviour* mods = Mods(*server, "u1");
    // Takes the modifier without moving the player, who therefore remains a guest. The bush has to
    // restore it in a later step, and the enter count stays at 1 because nobody came in again.
    server->Run([&] { mods->RemoveModifierOnServer(BushModifier); });
    EXPECT_FALSE(server->Run([&] { return mods->IsModifierActive(BushModifier); }));
    harness->Step(2);
    EXPECT_TRUE(server->Run([&] { return mods->IsModifierActive(BushModifier); }));
    EXPECT_EQ(*entered, 1);

    auto* agent = CombatTest::CombatFixture::AgentOf(AvatarOn(*server, "u1"));
    // Damage from u3, who is in no bush, followed by one step. The agent is hit directly, so the
    // distance between the players does not matter.
    const auto hit = [&] {
        server->Run(
            [&] { agent->ReceiveDamage(NetId("u3"), 10, DamageReason::Weapon, "Melee", "", {}, {}, {}, false); });
        harness->Step(1);
    };
    hit();
    EXPECT_EQ(*attacked, 1);
    Place("u1", {-10, 0, 0});
    // The same hit as before, now outside, so only the lost guest status can explain the unchanged
    // count.
    hit();
    EXPECT_EQ(*attacked, 1) << "a leaver is no guest";
}

// Each object lacks one condition: Solid has modifiers but no trigger, Plain has a trigger but no
// modifiers. Both sit in the middle of the first bush, and without gravity they stay there for all
// the steps.
TEST_F(BushesTest, CollidersThatAreNoTriggersAndObjectsWithoutModifiersAreIgnored) {
    server->Run([] {
        Engine::GameObject& solid = Engine::GameObject::Create("Solid");
        solid.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
        solid.AddComponent<ModifiersBehaviour>();
        solid.AddComponent<Engine::SphereCollider>()->setRadius(0.5F);
        solid.transform().setPosition({0, 0, 10});
        Engine::GameObject& plain = Engine::GameObject::Create("Plain");
        plain.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
        auto* trigger = plain.AddComponent<Engine::SphereCollider>();
        trigger->setIsTrigger(true);
        plain.transform().setPosition({0, 0, 10});
    });
    harness->Step(5);
    EXPECT_TRUE(BushOn(*server, 0)->BushesGuests().empty());
}

} // namespace
} // namespace VT::ArenaTest
