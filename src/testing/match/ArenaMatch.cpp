/*
 * Builds a networked match out of process-wide test settings and per-peer set-up callbacks, then
 * lets tests drive it frame by frame. StartMatch fills the shared modes, records and avatar hooks
 * first, because the worlds made afterwards are built from them; the destructor takes down the
 * worlds before it empties the records. The helpers that look up an avatar go through AvatarOn,
 * which searches the world of the peer it is given, so the pointers they return belong to that
 * peer. Work on a world's objects runs inside that peer's Run.
 */
#include "testing/match/ArenaMatch.h"

#include "core/net/NetworkPeers.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/SyncRigidbody.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/CombatFixture.h"

namespace VT::ArenaTest {

// The set names the parts to leave out, so erasing the entry is what puts movement on the avatars.
void UseMovementParts() {
    MatchTest::AvatarWithout().erase(std::string(MatchScene::AvatarPart::Movement));
}

void TuneMovement(Engine::GameObject& root) {
    if (auto* sync = root.GetComponent<SyncTransform>()) {
        sync->_positionModel.ExtrapolateNumberOfStoredPositions = 3;
    }
}

ArenaMatch::~ArenaMatch() {
    // The harness is the first member declared and would otherwise be destroyed last, after the
    // zone, ring data and callbacks that the set-up reaches through this. Resetting it here ends
    // the worlds while those members and the shared records still exist.
    harness.reset();
    MatchTest::ResetAvatarParts();
    RegistryData::Holder().Objects = std::vector<std::shared_ptr<Identified>>{};
}

void ArenaMatch::ApplyLocally(Engine::Testing::Peer& peer, const std::string& userId, const std::string& modifierId,
                              bool on) {
    // The user must already have an avatar on this peer, since the component is used without a
    // null check.
    auto* modifiers = PartOn<Gameplay::Model::ModifiersBehaviour>(peer, userId);
    peer.Run([&] {
        if (on) {
            modifiers->AddModifier(modifierId, 0, modifiers->netId(), modifierId, 0);
        } else {
            modifiers->RemoveModifier(modifierId);
        }
    });
}

void ArenaMatch::StartMatch(bool host, int maximumPlayers, std::int32_t type, bool realModes) {
    MatchTest::Modes() = {
        .Created = 100, .PreStart = 0.2F, .Game = 1000, .MaximumPlayers = maximumPlayers, .RealModes = realModes};
    namespace Exp = Gameplay::Model::Modifiers::Experimental;
    CombatTest::RegisterProbes();
    // A copy, so the test's own records member stays as it was when the fixture's four are
    // appended and the list is moved away.
    std::vector<std::shared_ptr<Identified>> fixtureRecords = records;
    // One string serves as both record id and probe name: "stun" gives a record "stun" with GUID
    // "guid_stun", whose probe logs lines such as "+stun t1" when the tick count is 1.
    for (auto [id, buff] :
         {std::pair{StunModifier, CombatTest::Stun(StunModifier)},
          std::pair{FearModifier, CombatTest::ProbeOf<Exp::IFearBuff>(FearModifier)},
          std::pair{ControlLossModifier, CombatTest::ProbeOf<Exp::IControlDisable>(ControlLossModifier)},
          std::pair{AstralModifier, CombatTest::ProbeOf<Exp::IAstral>(AstralModifier)}}) {
        fixtureRecords.push_back(CombatTest::ModifierRecord(id, DataContainers::StackMode::RESTART, {1000}, {buff}));
    }
    RegistryData::Holder().Objects = std::move(fixtureRecords);
    MatchTest::AvatarModifiers() = [](Engine::GameObject& root) -> AModifiersBehaviour* {
        return root.AddComponent<Gameplay::Model::ModifiersBehaviour>();
    };
    UseMovementParts();
    // avatarParts is copied here, so assigning it after StartMatch changes nothing. The test's
    // parts come after TuneMovement and can therefore override its setting.
    MatchTest::ExtraAvatarParts() = [extra = avatarParts](Engine::GameObject& root) {
        TuneMovement(root);
        if (extra) {
            extra(root);
        }
    };
    Engine::Testing::WorldHarness::Options options = MatchTest::MatchOptions();
    options.Physics = true;
    options.Seed = seed;
    options.Navigation = options.Navigation || !arena.empty();
    // This callback holds this rather than copies, so arena, realDamage, zone and ringData are
    // read when a peer is set up. Leave them alone after StartMatch, or a client that joins later
    // would be set up differently from the server.
    MatchTest::AppendPeerSetUp(options.SetUp, [this](Engine::Testing::Peer& peer) {
        NetworkPeers::Use(peer.Server(), peer.Client());
        if (arena.empty()) {
            zone.RegisterTemplate();
        }
        if (realDamage) {
            // The name is freed and then taken again, so whatever spawns PlayerTemplate gets the
            // avatar with the real damage agent without knowing of the swap.
            Engine::ObjectTemplates::Unregister(MatchTest::PlayerTemplate);
            Engine::RegisterNetworkTemplate(MatchTest::PlayerTemplate, CombatTest::BuildAvatar);
        }
        Engine::RegisterNetworkTemplate(BodyTemplate, [](Engine::GameObject& root) {
            root.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
            root.AddComponent<SyncRigidbody>();
        });
        // A dedicated server has no client, so the pointer can be null here.
        if (Engine::NetworkClient* client = peer.Client()) {
            client->RegisterTemplate(BodyTemplate);
            client->RegisterTemplate(ArenaZone::Template);
        }
        LevelConfigurator* level = nullptr;
        if (arena.empty()) {
            level = Engine::GameObject::Create("Level").AddComponent<LevelConfigurator>();
            level->Radius = 26.0F;
        } else {
            level = ArenaLoader::Load(arena);
            // EXPECT records the failure and carries on, which is why the level is tested for null
            // before it is given the ring data.
            EXPECT_NE(level, nullptr) << arena;
        }
        if (level) {
            level->SetSceneRingData(ringData);
        }
    });
    // Appended last, so the test's callback finds the templates and the level already in place.
    MatchTest::AppendPeerSetUp(options.SetUp, peerSetUp);
    harness = std::make_unique<Engine::Testing::WorldHarness>(options);
    server = host ? &harness->StartHost() : &harness->StartServer();
    session = MatchTest::StartSession(*server, type, true);
    if (host) {
        // The host's own player takes part too.
        server->Run([&] { server->Client()->AddPlayer(); });
    }
    harness->Step(1);
}

Engine::Testing::Peer& ArenaMatch::Join(const std::string& userId) {
    Engine::Testing::Peer& peer = MatchTest::Join(*harness, userId);
    harness->Step(10);
    return peer;
}

std::vector<Engine::Testing::Peer*> ArenaMatch::StartWithMovingUsers(const std::vector<std::string>& users) {
    // The defaults apply: a dedicated server and a maximum of 2 players, with no host player among
    // them.
    StartMatch();
    std::vector<Engine::Testing::Peer*> clients;
    for (const std::string& user : users) {
        clients.push_back(&Join(user));
    }
    UntilInProgress();
    const bool owned = harness->StepUntil([&] {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            Engine::Testing::Peer& client = *clients[i];
            // PartOn enters the same peer again through AvatarOn, so these Run calls nest. A
            // missing avatar gives a null movement, which counts as not yet owned.
            if (!client.Run([&] {
                    Movement* movement = PartOn<Movement>(client, users[i]);
                    return movement && OwnsObject(*movement);
                })) {
                return false;
            }
        }
        return true;
    });
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function has one to return. The clients are handed back even when the check fails.
    EXPECT_TRUE(owned) << "a client never took the authority over its own avatar";
    return clients;
}

void ArenaMatch::UntilInProgress() {
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            for (const auto& peer : harness->Peers()) {
                // The instance is looked up inside each peer's world, so one lagging client holds
                // the whole wait back. A peer with no session yet counts as not running.
                const bool running = peer->Run([] {
                    const GameSession* local = GameSession::Instance();
                    return local && local->State.Get() == GameSessionState::InProgress;
                });
                if (!running) {
                    return false;
                }
            }
            return true;
        },
        900));
}

RingHexSystemModel* ArenaMatch::SpawnZone() {
    return server->Run([&] {
        // Instantiating makes the object in the server's world alone; the Spawn that follows is
        // what hands it to the network.
        Engine::GameObject* object = Engine::Object::Instantiate(ArenaZone::Template);
        server->Server()->Spawn(*object);
        return object->GetComponent<RingHexSystemModel>();
    });
}

Player* ArenaMatch::AvatarOn(Engine::Testing::Peer& peer, const std::string& userId) {
    return peer.Run([&]() -> Player* {
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player->UserId() == userId) {
                return player;
            }
        }
        // Null means that this world has no such avatar, even if another peer already has one.
        return nullptr;
    });
}

Gameplay::Model::DamageAgent* ArenaMatch::AgentOn(Engine::Testing::Peer& peer, const std::string& userId) {
    Player* player = AvatarOn(peer, userId);
    // The checked cast also gives null when the avatar carries the spine's double, as it does
    // without realDamage.
    return player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
}

void ArenaMatch::Place(const std::string& userId, const Engine::Vector3& at, int frames) {
    Movement* movement = PartOn<Movement>(*server, userId);
    // The move is made on the server's copy; the frames stepped afterwards give it time to reach
    // the clients.
    server->Run([&] { movement->TeleportOnServer(at, Engine::Quaternion::identity, 0); });
    harness->Step(frames);
}

Engine::Vector3 ArenaMatch::PositionOn(Engine::Testing::Peer& peer, const std::string& userId) {
    Player* player = AvatarOn(peer, userId);
    // A missing avatar reads as the origin, the same as one standing there; use AvatarOn to tell
    // them apart.
    return peer.Run([&] { return player ? player->transform().position() : Engine::Vector3::zero; });
}

void ArenaMatch::SetAxis(Engine::Testing::Peer& peer, const std::string& name, float value) {
    peer.Run([&] {
        auto axis = Engine::VirtualAxes::Get(name);
        // The axis is created on its first write and reused later: writing 1 and then 0 registers
        // one axis and updates it twice.
        if (!axis) {
            axis = std::make_shared<Engine::VirtualAxis>(name);
            Engine::VirtualAxes::Register(axis);
        }
        axis->Update(value);
    });
}

} // namespace VT::ArenaTest
