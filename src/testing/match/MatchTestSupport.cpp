/*
 * Sets up complete matches in the test process, with doubles for the parts a test does not
 * exercise. MatchOptions prepares each peer's world: templates, recorder, services and network
 * handlers. StartSession then spawns the session on the server, where AvatarMaker turns known
 * players into avatars frame by frame unless the scene's own creation is switched on. What a peer
 * sees goes into per-world logs, while the mode settings and avatar hooks are shared by all worlds
 * of the process, so they must be set before the worlds are made. MatchFixture runs these steps in
 * the right order.
 */
#include "testing/match/MatchTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Time.h"
#include "match/scene/MatchScene.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Spawner.h"
#include "match/session/Team.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

namespace VT::MatchTest {

namespace {
// One log per world, so that server and clients running in the same process do not mix their
// entries.
Engine::PerWorld<std::vector<std::string>> s_seen;
Engine::PerWorld<std::vector<double>> s_appearedAt;
// Shared by all worlds, unlike the logs above. ResetAvatarParts leaves it alone; StartMatch
// overwrites it for each match.
ModeSettings s_modes;

// These names end up in the "state ..." entries that tests compare, so renaming one changes what
// they must expect.
const char* StateName(GameSessionState state) {
    switch (state) {
    case GameSessionState::Created:
        return "Created";
    case GameSessionState::PreStart:
        return "PreStart";
    case GameSessionState::InProgress:
        return "InProgress";
    case GameSessionState::PreFinished:
        return "PreFinished";
    case GameSessionState::Finished:
        return "Finished";
    case GameSessionState::Ended:
        return "Ended";
    }
    return "?";
}

class RecordingLevel final : public ILevelConfigurator {
public:
    void SetupLevel(std::int32_t) override {}
    void EnableStartEnablingObjects() override { Seen().push_back("start-enabling"); }
};
} // namespace

std::vector<std::string>& Seen() {
    // Needs the right world to be current: read a peer's log inside its Run.
    return *s_seen;
}

std::vector<double>& AppearedAt() {
    return *s_appearedAt;
}

std::function<void(Engine::GameObject& root)>& ExtraAvatarParts() {
    static std::function<void(Engine::GameObject & root)> parts;
    return parts;
}

std::function<AModifiersBehaviour*(Engine::GameObject& root)>& AvatarModifiers() {
    static std::function<AModifiersBehaviour*(Engine::GameObject & root)> make;
    return make;
}

std::function<AAbilitiesBehaviour*(Engine::GameObject& root)>& AvatarHand() {
    static std::function<AAbilitiesBehaviour*(Engine::GameObject & root)> make;
    return make;
}

std::function<AManaBehaviour*(Engine::GameObject& root)>& AvatarMana() {
    static std::function<AManaBehaviour*(Engine::GameObject & root)> make;
    return make;
}

ModeSettings& Modes() {
    return s_modes;
}

namespace {
// Must stay above s_avatarWithout, which is initialised as a copy of it; objects in one source
// file are initialised in order of definition.
const std::set<std::string, std::less<>> SpineLeavesOut = {
    std::string(MatchScene::AvatarPart::Movement), std::string(MatchScene::AvatarPart::Navigation),
    std::string(MatchScene::AvatarPart::Aiming), std::string(MatchScene::AvatarPart::BotMind)};
std::set<std::string, std::less<>> s_avatarWithout = SpineLeavesOut;

// The scene data's modes, read once from the source tree (the tests' resources root varies).
const std::vector<MatchScene::ModeEntry>& SceneModes() {
    static const std::vector<MatchScene::ModeEntry> modes = [] {
        std::ifstream file(std::string(VT_SOURCE_DIR) + "/resources/" + std::string(MatchScene::SceneData) + ".json");
        std::stringstream text;
        text << file.rdbuf();
        return MatchScene::SceneModes(text.str());
    }();
    return modes;
}
} // namespace

std::set<std::string, std::less<>>& AvatarWithout() {
    return s_avatarWithout;
}

void ResetAvatarParts() {
    // A fixture that changed the hooks has to call this at its end, as they outlive it and would
    // shape the avatars of the next test.
    s_avatarWithout = SpineLeavesOut;
    ExtraAvatarParts() = nullptr;
    AvatarModifiers() = nullptr;
    AvatarHand() = nullptr;
    AvatarMana() = nullptr;
}

VT_NETWORK_DESCRIBE(TestAvatar, SessionAvatar) {
    t.SyncVar("_userId", &TestAvatar::_userId);
    t.SyncVar("_isBot", &TestAvatar::_isBot);
    t.SyncVar("_level", &TestAvatar::_level);
    t.SyncVar("_isConnected", &TestAvatar::_isConnected);
    t.SyncVar("_isInitialized", &TestAvatar::_isInitialized);
    t.SyncVar("_isReady", &TestAvatar::_isReady);
    t.SyncVar("_isAlive", &TestAvatar::_isAlive);
    t.ClientRpc("RpcWin", &TestAvatar::RpcWin);
}

void TestAvatar::Win() {
    // Wins is not synchronised, so it counts on the copy where Win was called. The "win" entry is
    // written where the RPC arrives.
    ++Wins;
    SendRpc(&TestAvatar::RpcWin);
}

void TestAvatar::RpcWin() {
    Seen().push_back("win " + _userId.Get());
}

void TestAvatar::Appear() {
    Seen().push_back("appear " + _userId.Get());
    // Pushed together with the "appear" entry, so the n-th time here belongs to the n-th "appear"
    // in Seen, not to the n-th entry.
    AppearedAt().push_back(Engine::Time::timeAsDouble());
}

void TestAvatar::Update() {
    const auto& local = MatchServices::Current().LocalUserId;
    // Checked each frame because the synchronised user id can be empty at first. The last
    // condition keeps SetMy from running again once this avatar is the local one.
    if (isClient() && local && !_userId->empty() && _userId.Get() == local() && My() != this) {
        SetMy(this);
    }
}

VT_NETWORK_DESCRIBE(TestGameMode, GameMode) {}
VT_NETWORK_DESCRIBE(TestModifiers, AModifiersBehaviour) {}
VT_NETWORK_DESCRIBE(TestHand, AAbilitiesBehaviour) {}
VT_NETWORK_DESCRIBE(TestMana, AManaBehaviour) {}
VT_NETWORK_DESCRIBE(TestSyncTransform, ASyncTransform) {}

void TestModifiers::RemoveModifierOnServer(const std::string& modifierId) {
    // Removes every copy of the id, while adding does not check for duplicates: after two adds of
    // "stun", one remove clears both. The call is recorded even if nothing was active.
    std::erase(Active, modifierId);
    Calls.push_back("remove " + modifierId);
}

void TestModifiers::AddModifierOnServer(const std::string& modifierId, std::int32_t level, std::uint32_t ownerId,
                                        const std::string& sourceId) {
    Active.push_back(modifierId);
    Calls.push_back("add " + modifierId + " " + std::to_string(level) + " " + std::to_string(ownerId) + " " + sourceId);
}

void TestDamageAgent::InvokeDeathLocally() {
    Seen().push_back("death shown " + std::to_string(netId()));
    // Carries just the agent's own id and the DamageZone reason; the other fields stay zero or
    // empty.
    OnDied.Invoke(Gameplay::Model::DeathData{netId(), 0, DamageReason::DamageZone, {}, {}, {}, 0, {}, {}});
}

VT_NETWORK_DESCRIBE(TestDamageAgent, ADamageAgent) {
    t.SyncVar("Alive", &TestDamageAgent::Alive);
    t.SyncVar("Lifes", &TestDamageAgent::Lifes);
    t.SyncVar("DuelResurrecting", &TestDamageAgent::DuelResurrecting);
}

bool TestGameMode::CheckWin() {
    GameSession* session = GameSession::Instance();
    if (!session) {
        return false;
    }
    const auto alive = session->SessionPlayers().AlivePlayers();
    if (Type() == 1 && s_modes.TwoTeams) {
        // The emptiness test is needed because all_of is true for an empty range, which would make
        // a match with nobody alive a win. Two alive on team1 win; one more on team2 prevents it.
        return !alive.empty() && std::all_of(alive.begin(), alive.end(),
                                             [&](const SessionAvatar* avatar) { return Team::Same(avatar, alive[0]); });
    }
    // Nobody alive is not a win either: the count must be exactly one.
    return alive.size() == 1;
}

void TestGameMode::AcceptAllPlayer(KnownPlayers& knownPlayers, PlayerController& controller) {
    // An unknown spectator is answered here and never takes a place. A known user goes on to the
    // check below even as a spectator.
    if (!IsKnown(knownPlayers, controller.UserId()) && controller.IsSpectator()) {
        controller.ConfirmRoleOnServer(false);
        return;
    }
    AcceptWhileRoom(knownPlayers, controller, [&](KnownPlayer& player) {
        if (Type() == 1 && s_modes.TwoTeams) {
            // Alternates by the number of known players: size 1 gives team1, 2 gives team2, 3
            // gives team1 again.
            player.TeamId = knownPlayers.size() % 2 == 1 ? "team1" : "team2";
        }
    });
}

void TestGameMode::AssignTeams(KnownPlayers& knownPlayers) {
    AssignedCount = knownPlayers.size();
    // With two teams the base assignment is skipped, so the teams given on acceptance stand.
    if (Type() != 1 || !s_modes.TwoTeams) {
        GameMode::AssignTeams(knownPlayers);
    }
}

namespace {
Engine::PerWorld<std::vector<Engine::Ref<Team>>> s_madeTeams;

// The team of that id, made and spawned on first use.
Team& TeamOf(Engine::NetworkServer& server, const std::string& teamId) {
    for (const auto& team : *s_madeTeams) {
        // Entries whose reference has become empty are passed over, so a team that is gone is made
        // anew.
        if (team && team->TeamId.Get() == teamId) {
            return *team;
        }
    }
    Engine::GameObject* object = Engine::Object::Instantiate(TeamTemplate);
    Team* team = object->GetComponent<Team>();
    // Set before the spawn, so that the team goes out with its id.
    team->TeamId = teamId;
    server.Spawn(*object);
    s_madeTeams->push_back(team);
    return *team;
}
} // namespace

void AvatarMaker::Update() {
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    const KnownPlayers& known = session->GetKnownPlayers();
    Engine::NetworkServer* server = session->netIdentity()->server();
    // Takes entries by index and so relies on new ones being appended: with _made at 2 and four
    // known players, entries 2 and 3 get avatars in this frame. Without a server the loop does
    // nothing.
    for (; server && _made < known.size(); ++_made) {
        const KnownPlayer& player = *known[_made];
        Engine::GameObject* object = Engine::Object::Instantiate(RealAvatars ? PlayerTemplate : AvatarTemplate);
        if (RealAvatars) {
            auto* avatar = object->GetComponent<Player>();
            // The id is set before BeforeSpawn runs, so the hook can tell the players apart.
            avatar->UserId(player.UserId);
            avatar->AiController->IsBot = player.IsBot;
            if (!player.IsBot) {
                object->GetComponent<AuthorityOverUserId>()->UserId = player.UserId;
            }
            if (BeforeSpawn) {
                BeforeSpawn(*avatar);
            }
            server->Spawn(*object);
            if (player.IsBot) {
                avatar->Nickname("Bot " + player.UserId);
            }
            TeamOf(*server, player.TeamId).AddPlayer(avatar->AsNetId());
            // Marked only after the spawn and the team, so code that waits for this flag finds the
            // avatar on its team.
            avatar->IsInitialized(true);
            if (player.IsBot) {
                avatar->SetIsConnected(true);
                avatar->SetIsReady(true);
            }
            continue;
        }
        auto* avatar = object->GetComponent<TestAvatar>();
        // The double gets its state before the spawn. Writing _isReady directly bypasses
        // SetIsReady, so a bot's ReadyMarks stays 0.
        avatar->_userId = player.UserId;
        avatar->_isBot = player.IsBot;
        avatar->_isInitialized = true;
        if (player.IsBot) {
            avatar->_isConnected = true;
            avatar->_isReady = true;
        }
        server->Spawn(*object);
    }
}

void SessionRecorder::Awake() {
    SessionAvatar::OnPlayerCreated().Subscribe([](SessionAvatar* avatar) {
        // Only real players are handled, as TestAvatar logs its own win in RpcWin. The id is
        // copied into the handler, which therefore does not depend on the player object.
        if (auto* player = dynamic_cast<Player*>(avatar); player && player->isClient()) {
            const std::string userId = player->UserId();
            player->OnPlayerWin.Subscribe([userId] { Seen().push_back("win " + userId); });
        }
    });
}

void SessionRecorder::Update() {
    GameSession* session = GameSession::Instance();
    // Subscribes once per session object; a new session in the same world is picked up on the next
    // frame.
    if (session && session != _session.Get()) {
        _session = session;
        session->OnGameFinishedOnClient.Subscribe([] { Seen().push_back("finished"); });
        session->OnDuelResurrectSuddenDeath.Subscribe([] { Seen().push_back("sudden death"); });
        session->OnOvertime.Subscribe([] { Seen().push_back("overtime"); });
    }
    // Polled once per frame: a state that comes and goes between two frames is not logged. As
    // _last starts at Created, the first session's Created is not logged either.
    if (session && session->State.Get() != _last) {
        _last = session->State.Get();
        Seen().push_back(std::string("state ") + StateName(_last));
    }
}

void AppendPeerSetUp(std::function<void(Engine::Testing::Peer&)>& setUp,
                     std::function<void(Engine::Testing::Peer&)> then) {
    if (!then) {
        return;
    }
    if (!setUp) {
        setUp = std::move(then);
        return;
    }
    // The earlier function is moved into the new one before setUp is overwritten. Capturing setUp
    // by reference would make it call itself without end.
    setUp = [before = std::move(setUp), then = std::move(then)](Engine::Testing::Peer& peer) {
        before(peer);
        then(peer);
    };
}

Engine::Testing::WorldHarness::Options MatchOptions() {
    Engine::Testing::WorldHarness::Options options;
    options.Physics = false;
    options.SetUp = [](Engine::Testing::Peer& peer) {
        Engine::RegisterNetworkTemplate(SessionTemplate, [](Engine::GameObject& root) {
            // Works on a copy, since SceneModes is cached for the whole process. Each entry keeps
            // the scene's type and takes its durations and room from s_modes.
            std::vector<MatchScene::ModeEntry> modes = SceneModes();
            for (MatchScene::ModeEntry& mode : modes) {
                mode = {.Type = mode.Type,
                        .Created = s_modes.Created,
                        .PreStart = s_modes.PreStart,
                        .Game = s_modes.Game,
                        .PreFinish = s_modes.PreFinish,
                        .Finish = s_modes.Finish,
                        .MaximumPlayers = s_modes.MaximumPlayers};
            }
            // The spine's session: no scores, no activity watch and no closing zone (a test adds them).
            MatchScene::SessionVariant variant{.Without = {"ScoresManager", "ActivityObserver", "MatchZone"}};
            if (!s_modes.RealModes) {
                variant.Mode = [](Engine::GameObject& object, std::int32_t) -> GameMode* {
                    return object.AddComponent<TestGameMode>();
                };
            }
            // StartSession adds AvatarMaker under this same condition. The two must agree, or a
            // player would get two avatars or none.
            if (!s_modes.RealAvatarCreation) {
                variant.Without.insert("AvatarsController");
            }
            MatchScene::AddSessionParts(root, modes, variant);
        });
        // Copies the set of left-out parts at this point, so a change to AvatarWithout does not
        // reach worlds already set up.
        MatchScene::RegisterTemplates(
            RealAvatarVariant([](Engine::GameObject& object) { return object.AddComponent<TestDamageAgent>(); }, {}));
        Engine::RegisterNetworkTemplate(AvatarTemplate,
                                        [](Engine::GameObject& root) { root.AddComponent<TestAvatar>(); });
        Engine::GameObject::Create("HUD").AddComponent<TestHud>();
        Engine::RegisterNetworkTemplate(SpawnTemplate, [](Engine::GameObject& root) { root.AddComponent<Spawn>(); });
        Engine::RegisterNetworkTemplate(SpawnerTemplate,
                                        [](Engine::GameObject& root) { root.AddComponent<Spawner>(); });
        Engine::RegisterNetworkTemplate(OwnedTemplate,
                                        [](Engine::GameObject& root) { root.AddComponent<AuthorityOverUserId>(); });
        Engine::GameObject::Create("Recorder").AddComponent<SessionRecorder>();
        MatchServices& services = MatchServices::Current();
        services.LevelConfigurator = std::make_shared<RecordingLevel>();
        // A host has both a server and a client and so runs this block and the next one; a remote
        // client runs only the next.
        if (Engine::NetworkServer* server = peer.Server()) {
            server->SetAddPlayerHandler([server](const auto& connection, std::int16_t id) {
                Engine::GameObject* object = Engine::Object::Instantiate(ControllerTemplate);
                server->AddPlayerForConnection(connection, *object, id);
            });
            server->SetDisconnectedHandler(
                [server](const auto& connection) { server->DestroyPlayersForConnection(connection); });
        }
        if (Engine::NetworkClient* client = peer.Client()) {
            // A template that the server spawns must be listed here as well as registered above,
            // so that clients can build their copy.
            for (const char* path : {SessionTemplate, ControllerTemplate, AvatarTemplate, OwnedTemplate, TeamTemplate,
                                     PlayerTemplate, SpawnTemplate, SpawnerTemplate}) {
                client->RegisterTemplate(path);
            }
            // The peer's name is the default user id; Join replaces it, because a peer may be
            // named differently from its user.
            services.LocalUserId = [name = peer.Name()] { return name; };
            services.StopNetworking = [] { Seen().push_back("stop networking"); };
            if (peer.GetRole() == Engine::Testing::Peer::Role::Client) {
                client->SetDisconnectedHandler([](const auto&) { Seen().push_back("disconnected"); });
            }
        }
    };
    return options;
}

MatchScene::AvatarVariant RealAvatarVariant(const std::function<ADamageAgent*(Engine::GameObject&)>& damageAgent,
                                            const std::function<AModifiersBehaviour*(Engine::GameObject&)>& modifiers) {
    MatchScene::AvatarVariant variant;
    variant.DamageAgent = damageAgent;
    // The maker passed in wins, then the hook, then the double. The hook is looked up when the
    // avatar is built, not when this variant is made.
    variant.Modifiers = modifiers ? modifiers : [](Engine::GameObject& object) -> AModifiersBehaviour* {
        return AvatarModifiers() ? AvatarModifiers()(object) : object.AddComponent<TestModifiers>();
    };
    variant.Hand = [](Engine::GameObject& object) -> AAbilitiesBehaviour* {
        return AvatarHand() ? AvatarHand()(object) : object.AddComponent<TestHand>();
    };
    variant.Mana = [](Engine::GameObject& object) -> AManaBehaviour* {
        return AvatarMana() ? AvatarMana()(object) : object.AddComponent<TestMana>();
    };
    variant.SyncTransform = [](Engine::GameObject& object) -> ASyncTransform* {
        return object.AddComponent<TestSyncTransform>();
    };
    variant.Renderer = [](Engine::GameObject& object) -> ARendererManager* {
        return object.AddComponent<TestRenderer>();
    };
    variant.Without = s_avatarWithout;
    variant.OnTop = [](Engine::GameObject& object) {
        if (ExtraAvatarParts()) {
            ExtraAvatarParts()(object);
        }
    };
    return variant;
}

Player& BuildRealAvatar(Engine::GameObject& root, const std::function<ADamageAgent*(Engine::GameObject&)>& damageAgent,
                        const std::function<AModifiersBehaviour*(Engine::GameObject&)>& modifiers) {
    MatchScene::BuildAvatar(root, RealAvatarVariant(damageAgent, modifiers));
    return *root.GetComponent<Player>();
}

GameSession* StartSession(Engine::Testing::Peer& server, std::int32_t type, bool realAvatars) {
    return server.Run([&] {
        // The mode type is static, so it has to be set before the session is instantiated.
        GameSession::GameModeTypeStatic(type);
        if (!s_modes.RealAvatarCreation) {
            // May be created ahead of the session, as its Update returns until a session exists.
            // With RealAvatarCreation on, realAvatars has no effect.
            Engine::GameObject::Create("AvatarMaker").AddComponent<AvatarMaker>()->RealAvatars = realAvatars;
        }
        Engine::GameObject* object = Engine::Object::Instantiate(SessionTemplate);
        server.Server()->Spawn(*object);
        return object->GetComponent<GameSession>();
    });
}

Engine::Testing::Peer& Join(Engine::Testing::WorldHarness& harness, const std::string& userId,
                            const std::string& peerName) {
    Engine::Testing::Peer& peer = harness.AddClient(peerName.empty() ? userId : peerName);
    peer.Run([&] {
        // Replaces the default id before the controller is requested. Join steps no frames, so the
        // caller must do so before expecting the controller or avatar.
        MatchServices::Current().LocalUserId = [userId] { return userId; };
        peer.Client()->AddPlayer();
    });
    return peer;
}

} // namespace VT::MatchTest

namespace VT::MatchTest {

void MatchFixture::StartMatch(const Setting& setting) {
    // Comes first because the worlds and the session below are built from these settings.
    Modes() = setting.Modes;
    Engine::Testing::WorldHarness::Options options = MatchOptions();
    options.FrameTime = setting.FrameTime;
    // Appended after the match's own set-up, so that it can replace a template registered there.
    AppendPeerSetUp(options.SetUp, setting.PeerSetUp);
    harness = std::make_unique<Engine::Testing::WorldHarness>(options);
    server = setting.Host ? &harness->StartHost() : &harness->StartServer();
    if (setting.ServerSetUp) {
        server->Run(setting.ServerSetUp);
    }
    session = StartSession(*server, setting.Type, setting.RealAvatars);
    harness->Step(1);
}

Engine::Testing::Peer& MatchFixture::Arrive(const std::string& userId, const std::string& peerName) {
    Engine::Testing::Peer& client = Join(*harness, userId, peerName);
    // Frames, not seconds: about 0.17 s at the default 1/60, but a full second at a FrameTime of
    // 0.1, which can use up part of a short stage.
    harness->Step(10);
    return client;
}

} // namespace VT::MatchTest
