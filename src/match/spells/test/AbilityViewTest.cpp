/*
 * Checks what a cast shows and plays on each peer, and how the pool hands out effect instances. A
 * test spawns a spell with a view, waits until the views are initialized, starts the cast on the
 * server and steps the harness so that the cast reaches the clients. The test doubles write what
 * they are asked to show into a list kept per peer, which the tests read through ShownOn. Reading
 * empties that list, so setup noise has to be drained before the cast and each later check sees
 * just the new entries.
 */
#include "SpellTestSupport.h"

#include "data/records/WeaponCardTestFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "match/spells/AbilityView.h"
#include "match/spells/ModifierAbilityModel.h"
#include "match/spells/ModifierAbilityView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::SpellTest {
namespace {

using DataContainers::WeaponCardServerData;
using DataContainers::WeaponCardTestFactory;

// The built-in fireball (animation "Cast_Projectile", 0.25 s of preparation) and a card without an animation.
struct AbilityViewTest : SpellFixture {
    // The card "still" gets no animation, a preparation of 0.5 s and an offset of (0, 1, 0.5),
    // which the tests below look for as the effect's local position. The modifier "300013" has to
    // exist because the haste card puts it on its target.
    AbilityViewTest() {
        auto still = WeaponCardTestFactory::CreateTestCardData(
            {{"_preparationDuration", 0.5F}, {"_particleOffset", Engine::Vector3{0, 1, 0.5F}}});
        still->Id = "still";
        records = {CombatTest::ModifierRecord("300013", CombatTest::DC::StackMode::RESTART, {2},
                                              {CombatTest::Probe("haste")})};
        otherRecords = {BuiltInCard("200002_Fireball"), BuiltInCard("200011_Haste"), still};
    }
    // Takes a copy and then clears the peer's own list, so a second call returns just what was
    // shown since the first. Both happen inside Run, because the list belongs to the world that is
    // current there.
    std::vector<std::string> ShownOn(Peer& peer) {
        return peer.Run([] {
            std::vector<std::string> shown = Shown();
            Shown().clear();
            return shown;
        });
    }
    Ab::AbilityView* ViewOn(Peer& peer, std::uint32_t netId) {
        return peer.Run([&] { return SpellOn(peer, netId)->GetComponent<Ab::AbilityView>(); });
    }
    // A client has no copy of the spell until the spawn has reached it, so a missing spell counts
    // as not ready yet. Stepping goes on until the view is initialized on every listed peer, since
    // one that is behind would miss the start of the cast.
    void Ready(const std::vector<Peer*>& peers, std::uint32_t netId) {
        harness->StepUntil([&] {
            for (Peer* peer : peers) {
                Ab::AbilityView* view = SpellOn(*peer, netId) ? ViewOn(*peer, netId) : nullptr;
                if (!view || !view->IsInitialized()) {
                    return false;
                }
            }
            return true;
        });
    }
    // Starts the cast on the server's copy and returns at once. The coroutine moves on only as the
    // caller steps the harness, so the number of steps afterwards decides how far the cast has
    // got.
    void Cast(std::uint32_t netId) {
        RecordingSpell* spell = SpellOn(*server, netId);
        OnServer([&] { spell->StartCoroutine(spell->Cast({0, 0, 1}, {0, 0, 5}, false)); });
    }
};

TEST_F(AbilityViewTest, ClientsPlayTheCastsSoundAnimationEffectAndVoiceWhileTheDedicatedServerShowsNothing) {
    StartCombat();
    Peer& a = Client("u1");
    Peer& b = Client("u2");
    const std::uint32_t id = SpawnSpell("u1", "200002", ViewedSpellTemplate)->netId();
    Ready({server, &a, &b}, id);
    // Throws away what spawning and initializing may have shown, so the lists compared below hold
    // the cast alone.
    for (Peer* peer : {server, &a, &b}) {
        ShownOn(*peer);
    }
    Cast(id);
    harness->Step(6);
    EXPECT_TRUE(ShownOn(*server).empty());
    const std::vector<std::string> played = {"sound cast sound", "trigger Cast_Projectile", "say OnCast local"};
    EXPECT_EQ(ShownOn(a), played);
    EXPECT_EQ(ShownOn(b), played) << "every client shows the caster's cast";
    b.Run([&] { EXPECT_TRUE(ViewOn(b, id)->CastParticle->isPlaying()); });
}

TEST_F(AbilityViewTest, ACardWithoutAnAnimationPlaysItsEffectFromTheHandAndLeavesItWhereItWas) {
    StartCombat();
    Peer& a = Client("u1");
    const std::uint32_t id = SpawnSpell("u1", "still", ViewedSpellTemplate)->netId();
    Ready({server, &a}, id);
    ShownOn(a);
    const std::uint32_t caster = IdOf("u1");
    Player* onA = a.Run([&] { return Player::GetPlayerByNetID(caster); });
    // Moves the caster on this client alone. The effect hangs on the client's copy of the player,
    // so its position can be checked without waiting for the server.
    a.Run([&] { onA->transform().setPosition({2, 0, 0}); });
    Cast(id);
    harness->Step(2);
    EXPECT_EQ(ShownOn(a), std::vector<std::string>{"sound cast sound"});
    Engine::ParticleSystem* effect = a.Run([&] { return ViewOn(a, id)->CastParticle.Get(); });
    a.Run([&] {
        EXPECT_EQ(effect->transform().parent(), &onA->transform()) << "it follows the caster while preparing";
        EXPECT_EQ(effect->transform().localPosition(), (Engine::Vector3{0, 1, 0.5F}));
        // Moved while the effect is still attached, so the effect goes along: caster (3, 0, 0)
        // plus offset (0, 1, 0.5) gives (3, 1, 0.5), the place where it must stay once released.
        onA->transform().setPosition({3, 0, 0});
    });
    harness->Step(6);
    a.Run([&] {
        EXPECT_EQ(effect->transform().parent(), nullptr);
        // The caster leaves after the release. An effect that was still a child would now be at x
        // 9 instead of x 3.
        onA->transform().setPosition({9, 0, 0});
        EXPECT_EQ(effect->transform().position(), (Engine::Vector3{3, 1, 0.5F})) << "it stays in place";
    });
}

TEST_F(AbilityViewTest, WithoutCastFromHandTheEffectKeepsFollowingTheCaster) {
    StartCombat();
    Peer& a = Client("u1");
    const std::uint32_t id = SpawnSpell("u1", "still", ViewedSpellTemplate)->netId();
    Ready({server, &a}, id);
    // Changes the flag on this client's view only, and before the cast, because the parent checked
    // at the end is the one on this client.
    a.Run([&] { ViewOn(a, id)->CastFromHand = false; });
    Cast(id);
    harness->Step(10);
    const std::uint32_t caster = IdOf("u1");
    a.Run([&] {
        EXPECT_EQ(ViewOn(a, id)->CastParticle->transform().parent(), &Player::GetPlayerByNetID(caster)->transform());
    });
}

TEST_F(AbilityViewTest, TheModifierSpellsViewStartsTheCasterAnimationAndForwardsTheModifiersStartAndEnd) {
    StartCombat();
    Peer& a = Client("u1");
    const std::uint32_t id = SpawnSpell("u1", "200011", ViewedModifierSpellTemplate)->netId();
    auto viewOn = [&](Peer& peer) {
        return peer.Run(
            [&] { return SpellOn<Ab::ModifierAbilityModel>(peer, id)->GetComponent<Ab::ModifierAbilityView>(); });
    };
    // The spell is looked up before its view, as the client may not have a copy yet and viewOn
    // would go through a null pointer. The server needs no such check, because the spell was
    // spawned there.
    harness->StepUntil([&] {
        return SpellOn<Ab::ModifierAbilityModel>(a, id) && viewOn(a)->IsInitialized() &&
               viewOn(*server)->IsInitialized();
    });
    std::vector<std::string> forwarded;
    // Subscribed before the cast starts, so the modifier's start cannot slip by. The list outside
    // collects both events in the order they arrive.
    a.Run([&] {
        viewOn(a)->OnStart.Subscribe([&] { forwarded.push_back("start"); });
        viewOn(a)->OnEnd.Subscribe([&] { forwarded.push_back("end"); });
    });
    ShownOn(a);
    ShownOn(*server);
    auto* spell = SpellOn<Ab::ModifierAbilityModel>(*server, id);
    OnServer([&] { spell->StartCoroutine(spell->Cast({0, 0, 1}, {0, 0, 5}, false)); });
    harness->Step(2);
    EXPECT_EQ(ShownOn(a), std::vector<std::string>{"network trigger Cast_Self"});
    EXPECT_TRUE(ShownOn(*server).empty());
    // Leaves the modifier enough steps to run out, so that its end follows its start.
    harness->Step(25);
    EXPECT_EQ(forwarded, (std::vector<std::string>{"start", "end"}));
}

TEST(ObjectPool, GivesBackADisposedInstanceAndMakesNewOnesWhenNoneIsIdle) {
    Engine::ObjectTemplates::Register("Test/Spells/Effect",
                                      [](Engine::GameObject& root) { root.AddComponent<Engine::ParticleSystem>(); });
    Engine::GameObject* prefab = Engine::Object::Instantiate("Test/Spells/Effect");
    Engine::GameObject& parent = Engine::GameObject::Create("Effects");
    Ab::ObjectPool<Engine::ParticleSystem> pool(*prefab->GetComponent<Engine::ParticleSystem>(), &parent.transform());
    Engine::ParticleSystem* first = pool.GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), &parent.transform());
    Engine::ParticleSystem* second = pool.GetInstance();
    EXPECT_NE(second, first);
    // Only the first instance goes back, the second stays in use. The next request therefore gets
    // the first again, and the one after that finds nothing idle and must receive another object.
    pool.Dispose(*first);
    EXPECT_EQ(pool.GetInstance(), first);
    EXPECT_NE(pool.GetInstance(), first);
    Engine::ObjectTemplates::Unregister("Test/Spells/Effect");
}

} // namespace
} // namespace VT::SpellTest
