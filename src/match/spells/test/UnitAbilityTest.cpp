/*
 * Casts a unit-targeted spell on the server and compares what it recorded with the target the
 * caster's selector held. CastAt sets the selector, runs the cast to its end and empties the
 * record, so casts can follow one another on the same spell. A second test compares the active
 * status events on the server and on a client.
 */
#include "SpellTestSupport.h"

#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::SpellTest {
namespace {

using Threshold = Ab::NetworkedEvent::Threshold;

// The built-in stun (a unit-targeted card aimed at enemies) cast by u1.
struct UnitAbilityTest : SpellFixture {
    // The card has to be among the records before StartCombat, since SpawnSpell later refers to it
    // by its id, 200037.
    UnitAbilityTest() { otherRecords = {BuiltInCard("200037_Stun")}; }
    Gameplay::Model::AbilitySelector* SelectorOf(const std::string& userId) {
        return OnServer([&] { return ServerPlayer(userId)->GetComponent<Gameplay::Model::AbilitySelector>(); });
    }
    // The cast's record, the selector cleared after it.
    std::vector<std::string> CastAt(RecordingUnitSpell* spell, Player* target) {
        // A null target leaves the selector empty, which stands for a cast with nobody in the aim.
        Gameplay::Model::AbilitySelector* selector = SelectorOf("u1");
        OnServer([&] { selector->Target = target ? AgentOf(target) : nullptr; });
        bool ended = false;
        OnServer([&] { spell->StartCoroutine(CastToEnd(spell, {0, 0, 1}, {0, 0, 3}, &ended)); });
        // The coroutine writes to the local flag through a pointer, so this method must not return
        // before the cast has ended.
        harness->StepUntil([&] { return ended; });
        EXPECT_EQ(selector->Target.Get(), nullptr);
        std::vector<std::string> seen = spell->Seen;
        // Emptied so that the next cast returns its own events and not these again.
        spell->Seen.clear();
        return seen;
    }
};

TEST_F(UnitAbilityTest, TheCastHandsOnTheSelectedUnitOnlyWhenItIsSuitableAndAlwaysClearsTheSelector) {
    StartCombat();
    Client("u1");
    Client("u2");
    auto* spell = ReadyOn<RecordingUnitSpell>(*server, SpawnSpell("u1", "200037", UnitSpellTemplate)->netId());
    Player* enemy = ServerPlayer("u2");
    EXPECT_EQ(CastAt(spell, enemy), std::vector<std::string>{"hit " + std::to_string(IdOf("u2"))});
    EXPECT_EQ(SelectorOf("u1")->ScanFilter, DataContainers::WeaponCardServerData::TargetType::Enemy);
    EXPECT_EQ(CastAt(spell, nullptr), std::vector<std::string>{"none"});
    // The same enemy was hit a moment ago, so the empty result can come from the invulnerability
    // alone.
    OnServer([&] { AgentOf(enemy)->IsGodlike = true; });
    EXPECT_EQ(CastAt(spell, enemy), std::vector<std::string>{"none"}) << "invulnerable";
}

TEST_F(UnitAbilityTest, TheActiveStatusReachesEachPeerOnce) {
    for (bool host : {false, true}) {
        StartCombat(host);
        Peer& a = Client("u1");
        const std::uint32_t id = SpawnSpell("u1", "200037", UnitSpellTemplate)->netId();
        auto* spell = ReadyOn<RecordingUnitSpell>(*server, id);
        auto* onA = ReadyOn<RecordingUnitSpell>(a, id);
        OnServer([&] {
            // Both changes leave in one server call. Comparing the whole list catches a lost,
            // doubled or swapped event on either peer.
            spell->InvokeOnActiveStatusChange(true, Threshold::NETWORKED);
            spell->InvokeOnActiveStatusChange(false, Threshold::NETWORKED);
        });
        harness->Step(2);
        const std::vector<std::string> both = {"active", "inactive"};
        EXPECT_EQ(spell->Seen, both) << host;
        EXPECT_EQ(onA->Seen, both) << host;
        // Drops the worlds, and with them the spells, so the run with the other host setting
        // starts afresh.
        harness.reset();
    }
}

} // namespace
} // namespace VT::SpellTest
