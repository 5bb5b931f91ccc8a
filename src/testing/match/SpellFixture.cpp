/*
 * Builds a multi-client spell match for tests and gives them handles to drive and inspect it. The
 * constructor installs the avatar hooks and keeps the hand fixture's own world set-up. StartSpells
 * wraps that set-up with spell templates, unit templates and the arena, starts the hand match,
 * then spawns and places the units. Casting and placing helpers change state and step frames where
 * clients have to catch up, while the reading helpers look a unit up by net id inside one peer's
 * world. Apart from AddCardVariant, which has to come before StartSpells, the helpers need a
 * started match.
 */
#include "testing/match/SpellFixture.h"

#include "core/lifetime/SyncListExtensions.h"
#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "match/arena/Airdrop.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Maneken.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/combat/buffs/BuffCatalogue.h"
#include "match/session/PlayerController.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageCardLookup.h"
#include "match/session/damage/DamageParts.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/builtin/BuiltInSpellTemplates.h"
#include "testing/match/ArenaMatch.h"

#include <cmath>
#include <optional>

namespace VT::SpellMatch {

namespace {
using Gameplay::Model::DamageAgent;

// The lookup answers for whichever world is running, so call it only inside Peer::Run or OnServer;
// the same net id gives a different object in each world. It can give null, which the reading
// helpers check for.
DamageAgent* AgentIn(std::uint32_t netId) {
    return DamageAgent::Find(netId);
}

// The arena's scene objects of one world.
void BuildArena() {
    auto* level = Engine::GameObject::Create("Level").AddComponent<LevelConfigurator>();
    level->Radius = 26.0F;
    Engine::GameObject& wall = Engine::GameObject::Create("Wall");
    wall.setLayer(LevelConfigurator::WALL_LAYER);
    // With the centre at x = -5 and a thickness of 0.2, the wall fills x from -5.1 to -4.9 and z
    // from -2 to 2.
    wall.transform().setPosition(WallCentre);
    wall.AddComponent<Engine::BoxCollider>()->setSize(WallSize);
}

// The damage pipeline's card lookup, from the match's card records, as a match scene sets it.
void UseRegistryCards() {
    Gameplay::Model::DamageServices::Current().FindCard = &Gameplay::Model::DamageCardFromRegistry;
}

// Registers the builders for the two units in the current world. A peer that has a client also
// registers both paths on it; a peer without one skips that step.
void RegisterUnitTemplates(Peer& peer) {
    Engine::RegisterNetworkTemplate(DummyTemplate, [](Engine::GameObject& root) {
        root.AddComponent<Engine::SphereCollider>()->setRadius(0.5F);
        auto* agent = root.AddComponent<DamageAgent>();
        agent->FullHealth = 1000;
        agent->RemainHealth = 1000;
        root.AddComponent<Maneken>()->hp = 1000;
    });
    Engine::RegisterNetworkTemplate(AirdropTemplate, [](Engine::GameObject& root) {
        // The arena built here has no floor, so gravity is off to keep the box at the height it is
        // placed at.
        root.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
        root.AddComponent<Engine::BoxCollider>()->setSize({1, 1, 1});
        auto* agent = root.AddComponent<DamageAgent>();
        agent->FullHealth = 1000;
        agent->RemainHealth = 1000;
        auto* box = root.AddComponent<Airdrop>();
        box->SpawnDuration = 0.0F;
        // The builder runs for each airdrop, so each gets an inactive child of its own for
        // _tempestTransition to point at.
        Engine::GameObject& tempest = Engine::GameObject::Create("Tempest");
        tempest.transform().SetParent(&root.transform());
        tempest.SetActive(false);
        box->_tempestTransition = &tempest;
    });
    if (Engine::NetworkClient* client = peer.Client()) {
        client->RegisterTemplate(DummyTemplate);
        client->RegisterTemplate(AirdropTemplate);
    }
}
} // namespace

SpellFixture::SpellFixture() {
    // The layer names the spells' wall masks read (the arena loader's and the shields').
    Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
    Engine::LayerMask::SetLayerName(FriendlyShieldLayer, "FriendlyShield");
    extraUsers = {Mate};
    // StartSpells overwrites peerSetUp with a wrapper. Wrapping this kept copy instead of the
    // current value stops a second StartSpells from nesting one wrapper inside another.
    _handSetUp = peerSetUp;
    ArenaTest::UseMovementParts();
    // The hook holds this fixture and reads avatarHitBoxes when an avatar is built, not now, so a
    // test can still set the flag after construction.
    MatchTest::ExtraAvatarParts() = [this](Engine::GameObject& root) {
        ArenaTest::TuneMovement(root);
        if (avatarHitBoxes) {
            auto* box = root.AddComponent<Engine::BoxCollider>();
            box->setIsTrigger(true);
            box->setSize({0.6F, 2, 0.6F});
        }
    };
    MatchTest::AvatarModifiers() = [](Engine::GameObject& root) -> AModifiersBehaviour* {
        return root.AddComponent<Gameplay::Model::ModifiersBehaviour>();
    };
}

// The worlds go first, while the fixture's members and the modifiers hook still exist; only then
// is the hook cleared.
SpellFixture::~SpellFixture() {
    harness.reset();
    MatchTest::AvatarModifiers() = nullptr;
}

void SpellFixture::StartSpells(const std::vector<std::string>& deck, bool host) {
    Gameplay::Model::Modifiers::Experimental::RegisterCatalogueBuffs();
    // The records and set-up as the test left them, for a second match of the same test.
    const auto keptRecords = records;
    const auto keptOtherRecords = otherRecords;
    std::vector<std::string> paths;
    for (const std::string& file : cardFiles) {
        auto card =
            Engine::Resources::Load<DataContainers::WeaponCardServerData>("DataContainers/Server/Cards/" + file);
        EXPECT_TRUE(card) << file;
        if (card) {
            paths.push_back(card->AbilityBehaviourPrefabPath());
            otherRecords.push_back(card);
        }
    }
    // Picks up cards the test added itself, such as those of AddCardVariant, whose prefab path may
    // differ from the original's. The cards loaded above are in this list too, so their paths
    // appear twice and are simply registered again.
    for (const auto& identified : otherRecords) {
        if (auto card = std::dynamic_pointer_cast<DataContainers::WeaponCardServerData>(identified)) {
            paths.push_back(card->AbilityBehaviourPrefabPath());
        }
    }
    for (const std::string& file : modifierFiles) {
        auto modifier =
            Engine::Resources::Load<DataContainers::ModifierServerData>("DataContainers/Server/Modifiers/" + file);
        EXPECT_TRUE(modifier) << file;
        if (modifier) {
            records.push_back(modifier);
        }
    }
    if (teamBattle) {
        modeType = 1;
        modes.TwoTeams = true;
    }
    // Everything is captured by value, so changing spellTemplates, networkTemplates or worldSetUp
    // after this point does not affect the match being started.
    peerSetUp = [hand = _handSetUp, paths, overrides = spellTemplates, extra = networkTemplates,
                 world = worldSetUp](Peer& peer) {
        // The hand's recording spell stands in for every card without a template of its own.
        hand(peer);
        for (const std::string& path : paths) {
            Engine::RegisterNetworkTemplate(path,
                                            [](Engine::GameObject& root) { root.AddComponent<HandTest::TestSpell>(); });
        }
        // The order of the three registrations matters: recording spell first, built-in templates
        // next, the test's overrides last, so that the more specific builder is the one left under
        // a shared path.
        Ab::RegisterBuiltInSpellTemplates();
        for (const auto& [path, builder] : overrides) {
            Engine::RegisterNetworkTemplate(path, builder);
        }
        for (const std::string& path : paths) {
            if (Engine::NetworkClient* client = peer.Client()) {
                client->RegisterTemplate(path);
            }
        }
        for (const auto& [path, builder] : overrides) {
            if (Engine::NetworkClient* client = peer.Client()) {
                client->RegisterTemplate(path);
            }
        }
        for (const std::string& path : extra) {
            if (Engine::NetworkClient* client = peer.Client()) {
                client->RegisterTemplate(path);
            }
        }
        RegisterUnitTemplates(peer);
        BuildArena();
        UseRegistryCards();
        // The test's own set-up runs last, so it finds the templates, the arena and the card
        // lookup already in place.
        if (world) {
            world(peer);
        }
    };
    // Team battle: u1 and u3 on the first team (newcomers alternate), u2 on the second.
    StartHand(deck, true, host);
    records = keptRecords;
    otherRecords = keptOtherRecords;
    // A fatal assertion inside StartHand leaves only that function. Without this check the code
    // below would go on to use peers and players that may not exist.
    if (HasFatalFailure()) {
        return;
    }
    c3 = &ClientOf(Mate);
    u3 = ServerPlayer(Mate);
    if (withSpectator) {
        spectator = &harness->AddClient("spectator");
        // As a spectating client knows itself before it joins.
        spectator->Run([] { PlayerController::Spectator(true); });
        harness->Step(10);
    }
    PlaceUser(Owner, {0, 0, 0});
    PlaceUser(Enemy, {0, 0, 5});
    PlaceUser(Mate, {2, 0, 0});
    // The object is created and spawned in the server's world, and its net id is kept because that
    // is how the helpers find the same unit in every world.
    dummyId = OnServer([&] {
        Engine::GameObject* object =
            Engine::Object::Instantiate(DummyTemplate, DummyStart, Engine::Quaternion::identity);
        server->Server()->Spawn(*object);
        return object->GetComponent<DamageAgent>()->AsNetId();
    });
    airdropId = OnServer([&] {
        Engine::GameObject* object =
            Engine::Object::Instantiate(AirdropTemplate, AirdropStart, Engine::Quaternion::identity);
        server->Server()->Spawn(*object);
        return object->GetComponent<DamageAgent>()->AsNetId();
    });
    harness->Step(2);
    OnServer([&] {
        AgentIn(dummyId)->GetComponent<Maneken>()->Show();
        AgentIn(airdropId)->GetComponent<Airdrop>()->Spawn(1000, 0);
    });
    harness->Step(3);
    // Placed again although they were created there: PlaceUnit also writes the position into each
    // client's world, which these units need as they have no Movement.
    PlaceUnit(dummyId, DummyStart);
    PlaceUnit(airdropId, AirdropStart);
}

// The JSON is read into a copy, so members it does not mention keep the built-in card's values. A
// file that fails to load gives null and adds nothing; a JSON error is reported as a test failure,
// but the card is still added and returned.
std::shared_ptr<DataContainers::WeaponCardServerData> SpellFixture::AddCardVariant(const std::string& file,
                                                                                   const std::string& json) {
    auto original =
        Engine::Resources::Load<DataContainers::WeaponCardServerData>("DataContainers/Server/Cards/" + file);
    EXPECT_TRUE(original) << file;
    if (!original) {
        return nullptr;
    }
    auto card = std::make_shared<DataContainers::WeaponCardServerData>(*original);
    const Engine::JsonStatus status =
        Engine::Json::ReadInto(json, card.get(), Engine::TypeOf<DataContainers::WeaponCardServerData>());
    EXPECT_TRUE(status.Ok()) << status.Error();
    otherRecords.push_back(card);
    return card;
}

Peer& SpellFixture::ClientOf(const std::string& userId) {
    if (userId == Owner) {
        return *c1;
    }
    if (userId == Enemy) {
        return *c2;
    }
    for (const auto& peer : harness->Peers()) {
        if (peer->Name() == userId) {
            return *peer;
        }
    }
    // The failure is recorded without stopping the test, and the server peer is returned only
    // because a reference has to refer to something.
    ADD_FAILURE() << "no client of " << userId;
    return *server;
}

// Looks only at the first HandSize slots, so a card still waiting in the queue gives -1. With
// duplicates in the hand the lowest slot wins.
int SpellFixture::SlotOf(const std::string& userId, const std::string& cardId) {
    HandTest::ScriptedHand* hand = HandIn(*server, userId);
    return OnServer([&] {
        for (int slot = 0; slot < Gameplay::Model::AbilitiesBehaviour::HandSize; ++slot) {
            if (Ab::AbilityModel* spell = hand->AbilityAt(slot); spell && spell->DataId.Get() == cardId) {
                return slot;
            }
        }
        return -1;
    });
}

// Matches on the avatar's net id as well as the card id, since several players may hold the same
// card.
Ab::AbilityModel* SpellFixture::FindSpell(Peer& peer, const std::string& userId, const std::string& cardId) {
    Player* avatar = AvatarIn(peer, userId);
    if (!avatar) {
        return nullptr;
    }
    return peer.Run([&]() -> Ab::AbilityModel* {
        const std::uint32_t owner = avatar->AsNetId();
        for (Ab::AbilityModel* spell : Engine::Object::FindObjectsOfType<Ab::AbilityModel>()) {
            if (spell->OwnerId.Get() == owner && spell->DataId.Get() == cardId) {
                return spell;
            }
        }
        return nullptr;
    });
}

// An id that has no agent in the owner's client world also ends up clearing the target.
void SpellFixture::Select(std::uint32_t netId) {
    Player* avatar = AvatarIn(*c1, Owner);
    c1->Run(
        [&] { avatar->GetComponent<Gameplay::Model::AbilitySelector>()->Target = netId ? AgentIn(netId) : nullptr; });
}

bool SpellFixture::Cast(const std::string& cardId, Vector3 target, bool autoAimed) {
    if (SlotOf(Owner, cardId) < 0) {
        HandTest::ScriptedHand* hand = HandIn(*server, Owner);
        OnServer([&] {
            // This list covers the queued spells as well as the hand. A card queued at index 4,
            // for example, trades places with slot 0, and the card from slot 0 moves to index 4.
            const auto& ids = hand->Abilities.Items();
            for (std::size_t index = 0; index < ids.size(); ++index) {
                Ab::AbilityModel* spell = SyncListExtensions::FromNetId<Ab::AbilityModel>(ids[index]);
                if (spell && spell->DataId.Get() == cardId) {
                    hand->SwapTwoAbilities(0, static_cast<int>(index));
                    // Leave at once: ids refers to the list that the swap has just been asked to
                    // change.
                    return;
                }
            }
        });
        harness->Step(2);
    }
    // The slot is read on the server but used on the client, which is why frames are stepped after
    // a swap: both hands have to agree on the order.
    const int slot = SlotOf(Owner, cardId);
    EXPECT_GE(slot, 0) << cardId << " is not in the owner's deck";
    if (slot < 0) {
        return false;
    }
    HandTest::ScriptedHand* mine = HandIn(*c1, Owner);
    return c1->Run([&] { return mine->Attack(target, slot, autoAimed); });
}

void SpellFixture::Wait(float seconds) {
    // One step counts as 0.1 seconds, rounded to the nearest whole step: 1.5 seconds gives 15
    // steps, and 0.04 seconds gives none.
    harness->Step(static_cast<int>(std::lround(seconds / 0.1F)));
}

// Gives -1 when the unit does not exist on that peer, which keeps it apart from a unit at zero
// health.
std::int32_t SpellFixture::HealthOn(Peer& peer, std::uint32_t netId) {
    return peer.Run([&] {
        DamageAgent* agent = AgentIn(netId);
        return agent ? agent->RemainHealth.Get() : -1;
    });
}

// An empty list can mean no active modifiers, no modifiers component or no such unit on the peer.
std::vector<std::string> SpellFixture::ModifiersOf(Peer& peer, std::uint32_t netId) {
    return peer.Run([&] {
        DamageAgent* agent = AgentIn(netId);
        AModifiersBehaviour* modifiers = agent ? agent->Modifiers() : nullptr;
        return modifiers ? modifiers->ActiveModifierIds() : std::vector<std::string>{};
    });
}

// A missing unit gives a default vector rather than an error, so check that it exists when that
// matters.
Vector3 SpellFixture::PositionOn(Peer& peer, std::uint32_t netId) {
    return peer.Run([&] {
        DamageAgent* agent = AgentIn(netId);
        return agent ? agent->transform().position() : Vector3{};
    });
}

// False both for a dead unit and for one the peer does not have; HealthOn tells the two apart.
bool SpellFixture::AliveOn(Peer& peer, std::uint32_t netId) {
    return peer.Run([&] {
        DamageAgent* agent = AgentIn(netId);
        return agent && agent->IsAlive();
    });
}

MovementStateModel* SpellFixture::MovementStateOn(Peer& peer, const std::string& userId) {
    Player* avatar = AvatarIn(peer, userId);
    return avatar ? peer.Run([&] { return avatar->GetComponent<MovementStateModel>(); }) : nullptr;
}

void SpellFixture::PlaceUnit(std::uint32_t netId, Vector3 position) {
    OnServer([&] {
        DamageAgent* agent = AgentIn(netId);
        if (!agent) {
            return;
        }
        if (auto* movement = agent->GetComponent<Movement>()) {
            movement->TeleportOnServer(position, Engine::Quaternion::identity, 0);
            return;
        }
        agent->transform().setPosition(position);
        // The body keeps a position of its own, so it is set along with the transform to keep the
        // two in agreement.
        if (auto* body = agent->GetComponent<Engine::Rigidbody>()) {
            body->setPosition(position);
        }
    });
    // Every client shows the unit there too (units without movement are not synchronised).
    for (const auto& peer : harness->Peers()) {
        if (peer.get() == server) {
            continue;
        }
        peer->Run([&] {
            DamageAgent* agent = AgentIn(netId);
            // Units with Movement are left alone here, because the server's teleport is what moves
            // them on the clients.
            if (agent && !agent->GetComponent<Movement>()) {
                agent->transform().setPosition(position);
            }
        });
    }
    harness->Step(3);
}

// Writes the remaining health directly, with no damage dealt, no change to FullHealth and no range
// check here. An unknown id is ignored, and the two steps give clients time to receive the value.
void SpellFixture::SetHealth(std::uint32_t netId, std::int32_t health) {
    OnServer([&] {
        if (DamageAgent* agent = AgentIn(netId)) {
            agent->RemainHealth = health;
        }
    });
    harness->Step(2);
}

} // namespace VT::SpellMatch
