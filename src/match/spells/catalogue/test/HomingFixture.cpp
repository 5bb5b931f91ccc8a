/*
 * Sets up and drives the matches that the homing and tether spell tests run in. The constructor
 * only prepares data and hooks: modifier records, player limit, wall layer, avatar parts and a
 * level for each peer. StartWith then builds the match from them, so changes to the records have
 * to be made before it. The remaining helpers act on the running match, reading each value inside
 * the world of the peer it belongs to, and CastFromU1 goes through the client's hand like a
 * player's cast.
 */
#include "HomingFixture.h"

#include "data/records/ModifierServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/catalogue/HomingSpellTemplates.h"
#include "testing/match/ArenaMatch.h"

namespace VT::HomingTest {

namespace Exp = Gameplay::Model::Modifiers::Experimental;
namespace DC = DataContainers;

HomingFixture::HomingFixture()
    : CatalogueSpellFixture(
          {"200015_Chainedlightning", "200036_Link", "200057_Grapple", "200013_Arcanemissiles", "200025_Curse"},
          &Gameplay::Abilities::RegisterHomingSpellTemplates, &Gameplay::Abilities::HomingSpellTemplatePaths) {
    for (const char* id : {"300020", "300090", "300057", "300001", "300037", "300006", "300070"}) {
        records.push_back(CombatTest::ModifierRecord(id, DC::StackMode::RESTART, {100}, {CombatTest::Probe(id)}));
    }
    // Unlike the plain probes above, this one carries the IAstral element, so code that asks for
    // that interface finds it while the modifier is active. The control loss below does the same
    // with IControlDisable.
    records.push_back(CombatTest::ModifierRecord(AstralModifier, DC::StackMode::RESTART, {100},
                                                 {CombatTest::ProbeOf<Exp::IAstral>(AstralModifier)}));
    records.push_back(CombatTest::ModifierRecord(ControlLossModifier, DC::StackMode::RESTART, {100},
                                                 {CombatTest::ProbeOf<Exp::IControlDisable>(ControlLossModifier)}));
    modes.MaximumPlayers = 4;
    Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
    ArenaTest::UseMovementParts();
    MatchTest::ExtraAvatarParts() = [](Engine::GameObject& root) { ArenaTest::TuneMovement(root); };
    MatchTest::AppendPeerSetUp(peerSetUp, [](Peer&) {
        Engine::GameObject::Create("Level").AddComponent<LevelConfigurator>()->Radius = 40.0F;
    });
}

// Ends the match while others and the base fixture's members still exist, since they are destroyed
// only after this body.
HomingFixture::~HomingFixture() {
    harness.reset();
}

void HomingFixture::StartWith(const std::string& card, bool host, int players) {
    std::vector<std::string> deck = HandTest::EightCards();
    if (!card.empty()) {
        deck[0] = card;
    }
    // With more than two players the second argument is false, and the wait for the running match
    // follows below, once the others have joined.
    StartHand(deck, players <= 2, host);
    // Starts at 3, so others[0] is u3's client and others[1] is u4's.
    for (int index = 3; index <= players; ++index) {
        const std::string userId = "u" + std::to_string(index);
        others.push_back(&Client(userId));
        OnServer([&] {
            AgentOf(ServerPlayer(userId))->FullHealth = 1000;
            AgentOf(ServerPlayer(userId))->RemainHealth = 1000;
        });
    }
    if (players > 2) {
        // A fatal failure leaves only this function: the calling test goes on, without the mana
        // set below.
        ASSERT_TRUE(harness->StepUntil(
            [&] { return OnServer([&] { return session->State.Get(); }) == GameSessionState::InProgress; }, 200));
        harness->Step(3);
    }
    SetMana(u1, 10);
}

Vector3 HomingFixture::PositionOn(Peer& peer, const std::string& userId) {
    Player* player = AvatarIn(peer, userId);
    return peer.Run([&] { return player->transform().position(); });
}

std::int32_t HomingFixture::HealthOf(const std::string& userId) {
    return OnServer([&] { return AgentOf(ServerPlayer(userId))->RemainHealth.Get(); });
}

void HomingFixture::Teleport(const std::string& userId, Vector3 at) {
    Player* player = ServerPlayer(userId);
    OnServer([&] { player->GetComponent<Movement>()->TeleportOnServer(at, Engine::Quaternion::identity, 0); });
    // These frames pass for the whole match, so a projectile already in flight moves on during a
    // teleport.
    harness->Step(3);
}

// The hand holds net ids and not card ids, so each slot is resolved through the spawned spell with
// that net id, whose DataId is then compared. Gives the first matching slot, or -1 when the card
// isn't in the hand.
int HomingFixture::SlotOf(const std::string& card) {
    const std::vector<std::uint32_t> hand = HandOn(*server, "u1");
    for (int slot = 0; slot < Gameplay::Model::AbilitiesBehaviour::HandSize; ++slot) {
        const bool match = OnServer([&] {
            for (auto* spell : Engine::Object::FindObjectsOfType<Gameplay::Abilities::AbilityModel>()) {
                if (spell->netId() == hand[static_cast<std::size_t>(slot)]) {
                    return spell->DataId.Get() == card;
                }
            }
            return false;
        });
        if (match) {
            return slot;
        }
    }
    return -1;
}

// Ids, slot and position are read on the server, but the command leaves from c1's copy of the
// hand. For example, from the origin to {0, 0, 6} the direction is {0, 0, 1}. No frame is stepped
// here, so the caller has to step before the server can act on the cast.
void HomingFixture::CastFromU1(const std::string& card, Vector3 target, const std::string& lockedOn) {
    const int slot = SlotOf(card);
    ASSERT_GE(slot, 0) << card << " is not in u1's hand";
    const std::uint32_t spell = HandOn(*server, "u1")[static_cast<std::size_t>(slot)];
    const std::uint32_t targetId = lockedOn.empty() ? 0 : ServerPlayer(lockedOn)->AsNetId();
    HandTest::ScriptedHand* hand = HandIn(*c1, "u1");
    const Vector3 from = PositionOn(*server, "u1");
    const Vector3 direction = (target - from).normalized();
    c1->Run([&] {
        hand->SendCast(spell, Engine::Quaternion::LookRotation(direction), target, static_cast<std::uint32_t>(slot),
                       !lockedOn.empty(), targetId);
    });
}

Engine::GameObject* HomingFixture::Wall(Vector3 centre, Vector3 size, const char* tag) {
    // The wall is built in the server's world only; on a dedicated server the clients have no such
    // object, so it affects only what the server simulates.
    return OnServer([&] {
        Engine::GameObject& wall = Engine::GameObject::Create("Wall");
        wall.setLayer(LevelConfigurator::WALL_LAYER);
        wall.setTag(tag);
        wall.transform().setPosition(centre);
        wall.AddComponent<Engine::BoxCollider>()->setSize(size);
        return &wall;
    });
}

bool HomingFixture::HasModifier(Peer& peer, const std::string& userId, const std::string& modifier) {
    Player* player = AvatarIn(peer, userId);
    return peer.Run([&] {
        auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get());
        // Also false when the avatar's modifiers are absent or of another type, so a false result
        // alone doesn't prove that the modifier was removed.
        return modifiers && modifiers->IsModifierActive(modifier);
    });
}

} // namespace VT::HomingTest
