/*
 * Puts one placed spell into a running match and gives its tests short calls to cast, place, spawn
 * and read results. The constructor prepares modifier records, avatar parts and peer set-up, so
 * StartWith has to come before the calls that touch a peer. StartWith deals the hand, hooks the
 * server's action report and starts recording impulses. Cast then goes through u1's client, while
 * health and impulses are read on the server. The action log and the impulse map live in the
 * fixture, and the server's callbacks write to them through a captured this.
 */
#include "PlacedSpellTestSupport.h"

#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "match/arena/PlayerForceController.h"
#include "match/combat/BuffElements.h"
#include "match/scene/MatchScene.h"
#include "match/session/damage/DamageParts.h"
#include "match/spells/catalogue/PlacedSpellTemplates.h"

#include <cmath>
#include <sstream>

namespace VT::PlacedTest {

namespace {
namespace DC = DataContainers;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

// Rounds to hundredths. Adding 0.0F turns a negative zero into a plain one: -0.004 rounds to -0,
// which would otherwise print as "-0" and fail to match an expected "0".
std::string Rounded(float value) {
    std::ostringstream text;
    text << std::round(value * 100.0F) / 100.0F + 0.0F;
    return text.str();
}
} // namespace

PlacedSpellFixture::PlacedSpellFixture()
    : CatalogueSpellFixture({"200069_StunArcProjectile", "200040_Gravity", "200019_Sunray", "200024_Moonblast"},
                            &Gameplay::Abilities::RegisterPlacedSpellTemplates,
                            &Gameplay::Abilities::PlacedSpellTemplatePaths) {
    records.push_back(CombatTest::ModifierRecord(ArcStun, DC::StackMode::RESTART, {2}, {CombatTest::Stun("arc stun")}));
    records.push_back(CombatTest::ModifierRecord(MoonSlow, DC::StackMode::RESTART, {2}, {CombatTest::Probe("slow")}));
    records.push_back(CombatTest::ModifierRecord(AstralShift, DC::StackMode::RESTART, {1000},
                                                 {CombatTest::ProbeOf<Exp::IAstral>("astral")}));
    // The scene's movement parts: the body the pushes move, its forces and its movement state.
    MatchTest::AvatarWithout().erase(std::string(MatchScene::AvatarPart::Movement));
    MatchTest::AppendPeerSetUp(peerSetUp, [](Peer& peer) {
        Engine::RegisterNetworkTemplate(UnitTemplate, [](Engine::GameObject& root) {
            root.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
            root.AddComponent<Gameplay::Model::DamageAgent>();
        });
        // A client needs the template too, to build a unit the server spawns; a peer without a
        // client skips this.
        if (Engine::NetworkClient* client = peer.Client()) {
            client->RegisterTemplate(UnitTemplate);
        }
    });
}

void PlacedSpellFixture::StartWith(const std::string& card, bool host, double frameTime) {
    StartHand({card, "200002", "200003"}, true, host, frameTime);
    OnServer([&] {
        HandIn(*server, "u1")->DontSwapAbilities = true;
        // Each report becomes one string, so a test can compare it whole: a hit of 562 by id 5 on
        // id 7 reads "damage 7 5 562 562 200019".
        Gameplay::Model::DamageServices::Current().ReportAction =
            [this](const std::string& action, std::uint32_t target, std::uint32_t caster, std::int32_t full,
                   std::int32_t applied, const std::string& reason) {
                actions.push_back(action + " " + std::to_string(target) + " " + std::to_string(caster) + " " +
                                  std::to_string(full) + " " + std::to_string(applied) + " " + reason);
            };
    });
    SetMana(u1, 10);
    RecordImpulses(u1);
    RecordImpulses(u2);
    // The pools are made once the session has left its lobby.
    harness->Step(5);
}

void PlacedSpellFixture::Cast(const std::string& card, Vector3 target, int frames) {
    // Refilled before each cast, so a test can cast several times without waiting for mana.
    SetMana(u1, 10);
    const std::vector<std::uint32_t> hand = HandOn(*c1, "u1");
    // Stays -1 when no spell in the client's hand carries the card. The assertions below return
    // from this helper alone: the calling test goes on, but the frames are not run.
    int slot = -1;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        auto* spell = c1->FindNetObject<Gameplay::Abilities::AbilityModel>(hand[i]);
        if (spell && c1->Run([&] { return spell->DataId.Get(); }) == card) {
            slot = static_cast<int>(i);
        }
    }
    ASSERT_GE(slot, 0) << card << " is not in u1's hand";
    HandTest::ScriptedHand* mine = HandIn(*c1, "u1");
    ASSERT_TRUE(c1->Run([&] { return mine->Attack(target, slot, false); })) << "the cast was refused";
    harness->Step(frames);
}

std::int32_t PlacedSpellFixture::HealthOf(Player* player) {
    return OnServer([&] { return AgentOf(player)->RemainHealth.Get(); });
}

Player* PlacedSpellFixture::AddThird() {
    Client("u3");
    Player* third = ServerPlayer("u3");
    OnServer([&] {
        AgentOf(third)->FullHealth = 1000;
        AgentOf(third)->RemainHealth = 1000;
    });
    RecordImpulses(third);
    return third;
}

void PlacedSpellFixture::SetCardValue(const std::string& card, const std::string& member, float value) {
    OnServer([&] {
        auto record = RegistryData::GetDataById<DC::WeaponCardServerData>(card);
        ASSERT_NE(record, nullptr);
        // The member has to be a float, since SetMember writes through a float address whatever
        // the field's type.
        SetMember(*record, member, value);
    });
}

Gameplay::Model::DamageAgent* PlacedSpellFixture::SpawnUnit(Vector3 position, Player* shieldOwner) {
    auto* unit = OnServer([&] {
        Engine::GameObject* object = Engine::Object::Instantiate(UnitTemplate);
        object->transform().setPosition(position);
        auto* agent = object->GetComponent<Gameplay::Model::DamageAgent>();
        // Health and shield owner are set before Spawn, so the unit enters the network with them
        // already in place.
        agent->FullHealth = 1000;
        agent->RemainHealth = 1000;
        if (shieldOwner) {
            agent->IsShield = true;
            agent->ShieldOwner = shieldOwner;
        }
        server->Server()->Spawn(*object);
        return agent;
    });
    harness->Step(2);
    return unit;
}

void PlacedSpellFixture::PlaceStill(const std::string& userId, Vector3 position) {
    Place(userId, position);
    // A velocity left from an earlier push would carry the body away from its new place.
    OnServer([&] { ServerPlayer(userId)->GetComponent<Engine::Rigidbody>()->setVelocity(Vector3::zero); });
}

void PlacedSpellFixture::RecordImpulses(Player* player) {
    OnServer([&] {
        // The id is taken once and captured by value; it is the key under which Impulses looks the
        // avatar up.
        const std::uint32_t id = player->AsNetId();
        player->GetComponent<PlayerForceController>()->OnImpulse.Subscribe(
            [this, id](Engine::Vector3 force, std::string reason) {
                _impulses[id].push_back(Rounded(force.x) + "," + Rounded(force.z) + " " + reason);
            });
    });
}

std::vector<std::string> PlacedSpellFixture::Impulses(Player* player) {
    // An avatar that took no impulse gets an empty list.
    return _impulses[IdOf(player)];
}

} // namespace VT::PlacedTest
