/*
 * Runs a match whose buffs record their own activations, updates and ends, so a test can compare
 * what each peer saw. Records name probe data, the buff factory turns that data into a probe, and
 * the probe writes to the log of the world it runs in. StartCombat installs records, modes and the
 * avatar template before any peer starts, and Client then adds players one by one. Logs are kept
 * per world, while the spawn freeze and avatar extras are shared by all peers and cleared by the
 * destructor.
 */
#include "testing/match/CombatFixture.h"

#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/Modifier.h"
#include "match/session/AttackStateModel.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <mutex>

namespace VT::CombatTest {

namespace {
// One value per world: the accessors below return the current world's, so call them inside the Run
// of the peer you mean.
Engine::PerWorld<std::vector<std::string>> s_log;
Engine::PerWorld<bool> s_logUpdates;
Engine::PerWorld<std::map<std::string, Exp::ModifierMessage>> s_lastMessage;
// Plain globals, unlike the logs above: one setting reaches the avatars of all peers and would
// leak into the next test if not reset.
float s_freezeAtSpawn = 0;
std::function<void(Engine::GameObject& root, Player& player)> s_avatarExtras;
} // namespace

std::function<void(Engine::GameObject& root, Player& player)>& AvatarExtras() {
    return s_avatarExtras;
}

void BuildAvatar(Engine::GameObject& root) {
    Gameplay::Model::DamageAgent* agent = nullptr;
    Player& player = MatchTest::BuildRealAvatar(
        root,
        [&](Engine::GameObject& object) {
            agent = object.AddComponent<Gameplay::Model::DamageAgent>();
            return agent;
        },
        [](Engine::GameObject& object) { return object.AddComponent<ModifiersBehaviour>(); });
    // The agent is made by the callback while the avatar is being built, before the player
    // reference is available here, so the two are linked afterwards.
    agent->OwnPlayer = &player;
    player.PlayerPhysicsBehaviour->RemainFreezeDuration = s_freezeAtSpawn;
    // Extras run last and see a finished avatar, so they may change the freeze or the agent set
    // above.
    if (s_avatarExtras) {
        s_avatarExtras(root, player);
    }
}

void RegisterProbes() {
    static std::once_flag once;
    // The fixtures call this at each start, but the factory rows last for the whole process, so
    // they are added once.
    std::call_once(once, [] {
        Exp::BuffFabric::Register<ProbeBuffData, ProbeBuff>();
        Exp::BuffFabric::Register<ProbeStunData, ProbeStunBuff>();
    });
}

std::vector<std::string>& BuffLog() {
    return *s_log;
}

bool& LogUpdates() {
    return *s_logUpdates;
}

std::map<std::string, Exp::ModifierMessage>& LastMessage() {
    return *s_lastMessage;
}

float& FreezeAtSpawn() {
    return s_freezeAtSpawn;
}

ProbeBuff::ProbeBuff(const Exp::ModifierArgs& args, std::vector<Exp::Kind> kinds) : BuffBase(args, std::move(kinds)) {
    // Neither cast matches a ProbeKindData; ProbeKindBuff sets the name in its own constructor
    // after this one returns.
    if (const auto* probe = dynamic_cast<const ProbeBuffData*>(args.Data.get())) {
        _name = probe->Name;
    } else if (const auto* stun = dynamic_cast<const ProbeStunData*>(args.Data.get())) {
        _name = stun->Name;
    }
}

void ProbeBuff::OnActivate(const Exp::ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // With name "fear" and a tick count of 2 this logs "+fear t2". The log keeps each activation,
    // while LastMessage keeps the latest per name, so probes sharing a name overwrite each other's
    // entry.
    BuffLog().push_back("+" + _name + " t" + std::to_string(message.TickCounts));
    LastMessage()[_name] = message;
}

void ProbeBuff::OnUpdate(float) {
    // The switch belongs to the world as well: turning it on for the server leaves the clients'
    // logs without update lines.
    if (LogUpdates()) {
        BuffLog().push_back("~" + _name);
    }
}

void ProbeBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    BuffLog().push_back("-" + _name);
}

std::shared_ptr<DC::BuffData> Probe(const std::string& name) {
    auto data = std::make_shared<ProbeBuffData>();
    data->Name = name;
    return data;
}

std::shared_ptr<DC::BuffData> Stun(const std::string& name) {
    // The data's type decides the buff: RegisterProbes pairs this one with ProbeStunBuff, which
    // counts as disabling casting and movement.
    auto data = std::make_shared<ProbeStunData>();
    data->Name = name;
    return data;
}

std::shared_ptr<DC::ModifierServerData> ModifierRecord(const std::string& id, DC::StackMode mode,
                                                       std::vector<float> durations,
                                                       std::vector<std::shared_ptr<DC::BuffData>> buffs) {
    auto record = std::make_shared<DC::ModifierServerData>();
    record->Id = id;
    record->GUID = "guid_" + id;
    record->Mode = mode;
    record->DurationList = std::move(durations);
    record->Buffs = std::move(buffs);
    return record;
}

CombatFixture::~CombatFixture() {
    // Worlds go first, while the avatar hooks and records they were built from are still in place.
    harness.reset();
    FreezeAtSpawn() = 0;
    AvatarExtras() = nullptr;
    MatchTest::ResetAvatarParts();
    RegistryData::Holder().Objects = std::vector<std::shared_ptr<Identified>>{};
}

void CombatFixture::StartCombat(bool host, double frameTime) {
    RegisterProbes();
    // Both lists are joined into one of the base type, because the registry is replaced as a
    // whole; a second assignment would drop the first list.
    std::vector<std::shared_ptr<Identified>> objects(records.begin(), records.end());
    objects.insert(objects.end(), otherRecords.begin(), otherRecords.end());
    RegistryData::Holder().Objects = std::move(objects);
    MatchTest::Modes() = modes;
    Engine::Testing::WorldHarness::Options options = MatchTest::MatchOptions();
    options.FrameTime = frameTime;
    options.Physics = physics;
    MatchTest::AppendPeerSetUp(options.SetUp, [](Engine::Testing::Peer&) {
        // Done per peer and under the same name, so server and clients all build the avatar with
        // BuildAvatar. The test's own set-up is appended after this and can replace it again.
        Engine::ObjectTemplates::Unregister(MatchTest::PlayerTemplate);
        Engine::RegisterNetworkTemplate(MatchTest::PlayerTemplate, BuildAvatar);
    });
    MatchTest::AppendPeerSetUp(options.SetUp, peerSetUp);
    harness = std::make_unique<Engine::Testing::WorldHarness>(options);
    server = host ? &harness->StartHost() : &harness->StartServer();
    session = MatchTest::StartSession(*server, modeType, true);
    harness->Step(1);
}

Engine::Testing::Peer& CombatFixture::Client(const std::string& userId, const std::string& peerName) {
    Engine::Testing::Peer& client = MatchTest::Join(*harness, userId, peerName);
    // Connected on its client, and among the server's session players (which, on short frames, comes later).
    harness->StepUntil([&] {
        // My is null until the client has its avatar. The server is asked only once the client's
        // half holds.
        return client.Run([] { return Player::My() && Player::My()->IsConnected(); }) &&
               ServerPlayer(userId) != nullptr;
    });
    harness->Step(5);
    return client;
}

Player* CombatFixture::ServerPlayer(const std::string& userId) {
    // Null until the session lists the user as a Player, which is what Client waits for.
    return OnServer([&] { return dynamic_cast<Player*>(session->SessionPlayers().GetPlayer(userId)); });
}

Gameplay::Model::DamageAgent* CombatFixture::AgentOf(Player* player) {
    // The cast is unchecked and relies on BuildAvatar having given the avatar this agent type; the
    // player must not be null.
    return static_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get());
}

ModifiersBehaviour* CombatFixture::ModifiersOn(Engine::Testing::Peer& peer, std::uint32_t netId) {
    return peer.Run([&] { return ModifiersBehaviour::ByNetId(netId); });
}

void CombatFixture::JoinTeamOf(const std::string& userId, const std::string& otherUserId) {
    // Both users must already be in the session, as neither result is checked for null.
    const std::uint32_t id = ServerPlayer(userId)->AsNetId();
    const std::uint32_t other = ServerPlayer(otherUserId)->AsNetId();
    OnServer([&] {
        // Leaving comes before joining, so the user ends up in one team: with teams {1, 2} and
        // {3}, moving 1 to 3 gives {2} and {3, 1}. If both already share a team, the user is taken
        // out and put back. If the other user has no team, the user ends with none.
        for (const auto& team : Team::Teams()) {
            if (team && team->Contains(id)) {
                team->RemovePlayer(id);
            }
        }
        for (const auto& team : Team::Teams()) {
            if (team && team->Contains(other)) {
                team->AddPlayer(id);
            }
        }
    });
}

std::vector<std::string> CombatFixture::LogOn(Engine::Testing::Peer& peer) {
    // The lambda returns by value, so the caller gets a snapshot that later frames do not change.
    return peer.Run([] { return BuffLog(); });
}

} // namespace VT::CombatTest
