/*
 * Checks who receives the modifier of a modifier spell, how long the cast lasts and who may break
 * it off. Each test puts two users in a match, casts on the server and compares the active
 * modifiers there and on clients. A normal card is finished as soon as its modifier is on, while a
 * channelled one keeps its coroutine running until the modifier goes away, whether it runs out or
 * is taken off by a stun, a death or the owner's client. The flag "ended" follows that coroutine,
 * which is not the same as IsCasting.
 */
#include "SpellTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/ModifierAbilityModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::SpellTest {
namespace {

using Ab::ModifierAbilityModel;
using CombatTest::ModifierRecord;
using CombatTest::Probe;
using CombatTest::DC::StackMode;

// The built-in heal (channelled, its modifier "300016") and haste (a normal cast, "300013"), both with team
// behaviour Unit; the modifiers are probes here, with a stun beside them.
struct ModifierAbilityTest : SpellFixture {
    // The ids must match those the two cards refer to, otherwise the casts would find no modifier.
    // Swapping in probes lets a test read back the message that a modifier was started with.
    ModifierAbilityTest() {
        records = {ModifierRecord("300016", StackMode::RESTART, {3}, {Probe("heal")}),
                   ModifierRecord("300013", StackMode::RESTART, {2}, {Probe("haste")}),
                   ModifierRecord("stun", StackMode::RESTART, {1}, {CombatTest::Stun("stun")})};
        otherRecords = {BuiltInCard("200017_Heal"), BuiltInCard("200011_Haste")};
    }
    // u1 and u2 in the match (allies in a team match), u1's auto-aim holding u2; u1's spell of the card.
    ModifierAbilityModel* SetUpCast(const std::string& cardId) {
        // The mode must be chosen before this runs, because u2 joins u1's team only for mode 1.
        // The target is set in either mode, so a test outside team matches can show that it is
        // ignored. Both the server's copy and the owner's client copy are ready on return, as some
        // tests interrupt from the client.
        a = &Client("u1");
        b = &Client("u2");
        if (modeType == 1) {
            JoinTeamOf("u2", "u1");
        }
        Player* ally = ServerPlayer("u2");
        OnServer([&] { ServerPlayer("u1")->GetComponent<Gameplay::Model::AbilitySelector>()->Target = AgentOf(ally); });
        spellId = SpawnSpell("u1", cardId, ModifierSpellTemplate)->netId();
        ReadyOn<ModifierAbilityModel>(*a, spellId);
        return ReadyOn<ModifierAbilityModel>(*server, spellId);
    }
    // Sets "ended" once Cast has run to its end, not when it is started. The flag is a member of
    // the fixture and so outlives the coroutine that writes to it.
    void StartCast(ModifierAbilityModel* spell) {
        OnServer([&] { spell->StartCoroutine(CastToEnd(spell, {0, 0, 1}, {0, 0, 3}, &ended)); });
    }
    // The net id is looked up first, because the peer finds its own copy of the avatar by that id.
    // Asking different peers shows whether a change on the server has reached them.
    std::vector<std::string> Active(Peer& peer, const std::string& userId) {
        const std::uint32_t id = IdOf(userId);
        return peer.Run([&] { return ModifiersOn(peer, id)->ActiveModifierIds(); });
    }
    Peer* a = nullptr;
    Peer* b = nullptr;
    std::uint32_t spellId = 0;
    bool ended = false;
};

TEST_F(ModifierAbilityTest, OutsideTeamMatchesTheModifierGoesToTheCasterWhateverItsAutoAimHolds) {
    StartCombat();
    ModifierAbilityModel* spell = SetUpCast("200011");
    StartCast(spell);
    harness->Step(1);
    EXPECT_TRUE(ended) << "a normal card ends once its modifier is on";
    EXPECT_EQ(Active(*server, "u1"), std::vector<std::string>{"300013"});
    EXPECT_TRUE(Active(*server, "u2").empty());
    EXPECT_EQ(Active(*b, "u1"), std::vector<std::string>{"300013"}) << "the other client sees it";
    // The coroutine is over but the spell still counts as casting, so there is something left for
    // Interrupt to end. The modifier stays on, unlike with a channel.
    EXPECT_TRUE(OnServer([&] { return spell->IsCasting(); }));

    // Interrupting a normal card only ends the cast.
    OnServer([&] { spell->Interrupt(); });
    EXPECT_FALSE(OnServer([&] { return spell->IsCasting(); }));
    EXPECT_EQ(spell->Target(), nullptr);
    EXPECT_EQ(Active(*server, "u1"), std::vector<std::string>{"300013"});
}

TEST_F(ModifierAbilityTest, InATeamMatchTheSelectedAllyGetsItWithTheCasterAsSourceAndTheSpellsLevel) {
    // Has to come before StartCombat, which sets up the match, and before SetUpCast, which reads
    // it to form the team.
    modeType = 1;
    StartCombat();
    ModifierAbilityModel* spell = SetUpCast("200011");
    OnServer([&] { spell->OverrideCardLevel = 4; });
    StartCast(spell);
    harness->Step(1);
    EXPECT_EQ(Active(*server, "u2"), std::vector<std::string>{"300013"});
    EXPECT_TRUE(Active(*server, "u1").empty());
    // The message is filed under the probe's name, not the modifier's id. It ties the modifier to
    // its origin: the sender is the caster although u2 carries it, and level 4 is the override set
    // above.
    const auto message = OnServer([] { return CombatTest::LastMessage()["haste"]; });
    EXPECT_EQ(message.SenderId, IdOf("u1"));
    EXPECT_EQ(message.Level, 4);
    EXPECT_EQ(message.SourceId, "200011");
    EXPECT_EQ(spell->Target(), ServerPlayer("u2"));
}

TEST_F(ModifierAbilityTest, AChannelLastsWhileItsModifierIsActiveAndTheSpellRidesOnTheCaster) {
    StartCombat();
    ModifierAbilityModel* spell = SetUpCast("200017");
    Player* caster = ServerPlayer("u1");
    OnServer([&] { caster->transform().setPosition({4, 0, 1}); });
    StartCast(spell);
    harness->Step(5);
    EXPECT_FALSE(ended);
    EXPECT_EQ(Active(*server, "u1"), std::vector<std::string>{"300016"});
    // Each peer has its own copies of spell and caster, so the parent is compared with the player
    // found in that peer's world and not with the server's pointer.
    for (Peer* peer : {server, a, b}) {
        auto* copy = SpellOn<ModifierAbilityModel>(*peer, spellId);
        const std::uint32_t casterId = IdOf("u1");
        EXPECT_TRUE(peer->Run([&] {
            return copy->transform().parent() == &Player::GetPlayerByNetID(casterId)->transform();
        })) << peer->Name();
    }
    // Moves the caster in mid-channel. The spell must end up at (6, 0, 2) and not at (4, 0, 1),
    // where the cast began, which shows that it followed until it was released.
    OnServer([&] { caster->transform().setPosition({6, 0, 2}); });
    harness->Step(30);
    EXPECT_TRUE(ended) << "the modifier ran out";
    EXPECT_TRUE(Active(*server, "u1").empty());
    OnServer([&] {
        EXPECT_EQ(spell->transform().parent(), nullptr);
        EXPECT_EQ(spell->transform().position(), (Engine::Vector3{6, 0, 2})) << "left where the caster was";
    });
}

// On a dedicated server and on a host (where the loss of cast control is also an event).
TEST_F(ModifierAbilityTest, AStunDuringAChannelInterruptsItAndTakesTheModifierOff) {
    for (bool host : {false, true}) {
        // The fixture is shared by both rounds, so the flag left true by the first has to be reset
        // or the check for a running channel would fail in the second.
        ended = false;
        StartCombat(host);
        ModifierAbilityModel* spell = SetUpCast("200017");
        std::vector<std::string> removed;
        // Records each removal, so that taking the modifier off twice for a single stun would show
        // up as a second entry.
        OnServer([&] {
            ModifiersOn(*server, IdOf("u1"))->OnRemovingModifier.Subscribe([&](std::string id) {
                removed.push_back(id);
            });
        });
        StartCast(spell);
        harness->Step(3);
        ASSERT_FALSE(ended);
        OnServer([&] { ModifiersOn(*server, IdOf("u1"))->AddModifierOnServer("stun", 0, IdOf("u2"), "stun card"); });
        harness->Step(2);
        EXPECT_TRUE(ended) << host;
        EXPECT_FALSE(OnServer([&] { return spell->IsCasting(); })) << host;
        EXPECT_EQ(Active(*server, "u1"), std::vector<std::string>{"stun"}) << host;
        EXPECT_EQ(removed, std::vector<std::string>{"300016"}) << "once: " << host;
        EXPECT_EQ(Active(*b, "u1"), std::vector<std::string>{"stun"}) << host;
        // Ends this round's match before the next one starts. It also happens while the list that
        // the subscription writes to still exists.
        harness.reset();
    }
}

TEST_F(ModifierAbilityTest, TheCastersDeathEndsTheChannelAndOtherClientsBreaksAskNothing) {
    StartCombat();
    ModifierAbilityModel* spell = SetUpCast("200017");
    StartCast(spell);
    harness->Step(3);
    // Starts capturing after the cast is under way, so just the warnings caused by the other
    // client's interrupt are counted.
    Engine::LogCapture log;
    b->Run([&] { SpellOn<ModifierAbilityModel>(*b, spellId)->Interrupt(); });
    harness->Step(2);
    EXPECT_FALSE(ended);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0U) << "another client's copy sends no command";
    Player* caster = ServerPlayer("u1");
    // Raises the death event directly, without any damage, so the channel's end can be put down to
    // that event.
    OnServer([&] { AgentOf(caster)->OnDied.Invoke(Gameplay::Model::DeathData{}); });
    harness->Step(1);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(Active(*server, "u1").empty());
}

TEST_F(ModifierAbilityTest, TheOwnersClientMayEndItsRunningChannelAndNothingElse) {
    StartCombat();
    ModifierAbilityModel* spell = SetUpCast("200017");
    auto* onA = SpellOn<ModifierAbilityModel>(*a, spellId);
    // Not channelling: the server refuses to take the modifier off.
    OnServer([&] { ModifiersOn(*server, IdOf("u1"))->AddModifierOnServer("300016", 0, 0, "other"); });
    // The modifier is on the caster but no channel is running, so the client's request must not
    // remove it. Otherwise a client could shed a modifier that came from elsewhere.
    a->Run([&] { onA->Interrupt(); });
    harness->Step(2);
    EXPECT_EQ(Active(*server, "u1"), std::vector<std::string>{"300016"});
    // Cleared away so that the modifier seen in the second half comes from the cast itself.
    OnServer([&] { ModifiersOn(*server, IdOf("u1"))->RemoveModifierOnServer("300016"); });

    StartCast(spell);
    harness->Step(3);
    a->Run([&] { onA->Interrupt(); });
    harness->Step(3);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(Active(*server, "u1").empty());
}

} // namespace
} // namespace VT::SpellTest
