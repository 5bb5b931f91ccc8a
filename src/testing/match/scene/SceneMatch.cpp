/*
 * Runs a server and its clients as separate worlds in one process, stepped together by a fixed
 * frame length. Server, Client and LocalHost set up the peers, and Factory chooses how their
 * connections travel: in-memory loopback, real UDP or a simulated network. Step runs the worlds
 * one after another in the order they were made, and the waiting helpers are built on it. Code
 * that touches a world's objects goes through that peer's World->Run, since lookups such as
 * Player::My() and GameSession::Instance() answer for the current world.
 */
#include "testing/match/scene/SceneMatch.h"

#include "testing/match/scene/DeckBackend.h"

#include "app/Application.h"
#include "app/ClientAudio.h"
#include "app/DedicatedServer.h"
#include "app/NetworkManager.h"
#include "app/ServerCommandLine.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "data/profile/ProfileData.h"
#include "data/records/EngineNetworkingServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/transport/CountingTransport.h"
#include "engine/transport/UdpTransport.h"
#include "match/arena/ManaBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/scene/MatchScene.h"
#include "match/session/AttackStateModel.h"
#include "match/session/Player.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/transport/TransportComponents.h"
#include "match/spells/AbilityModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace VT::SceneMatchTest {

// Searches the current world, so the same user id gives a different object on the server and on
// each client. Null while that user has no avatar there.
Player* AvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

// Null both for a missing player and for a hand of another type, so callers need a single check.
Gameplay::Model::AbilitiesBehaviour* HandOf(const Player* player) {
    return player ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(player->AbilitiesBehaviour.Get()) : nullptr;
}

// Goes through the avatar's behaviours and picks those with the switch interface, so it needs no
// list of concrete regeneration types.
void StopRegeneration(Player& player) {
    for (auto* part : player.gameObject().GetComponents<Engine::MonoBehaviour>()) {
        if (auto* regeneration = dynamic_cast<Gameplay::Model::ARegenerationSwitch*>(part)) {
            regeneration->SetRegenerationActive(false);
        }
    }
}

SceneMatch::SceneMatch(double frameSeconds, RefusedReport report) : _frameSeconds(frameSeconds), _report(report) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    // The listener captures this object, so the destructor has to remove it before the counts go
    // away.
    _logListener = Engine::Log::AddListener([this](const Engine::LogEntry& entry) {
        if (entry.Level < Engine::LogLevel::Error) {
            return;
        }
        for (std::string_view refused : RefusedLines) {
            // Lines are matched by prefix but counted by their full text: two messages with the
            // same start and different ends are two entries, while one message logged 20 times is
            // a single entry with count 20.
            if (entry.Message.starts_with(refused)) {
                const std::lock_guard lock(_refusedMutex);
                ++_refused[entry.Message];
                return;
            }
        }
    });
}

SceneMatch::~SceneMatch() {
    // Connections are stopped in all worlds while each peer still exists, because the transports
    // and factories refer back to their peers. Only then are the worlds destroyed.
    for (auto& peer : _peers) {
        peer->World->Run([] {
            for (auto* manager : Engine::Object::FindObjectsOfType<Engine::NetworkManager>(true)) {
                manager->StopClient();
                manager->StopServer();
            }
        });
    }
    _peers.clear();
    Engine::Resources::SetRoot({});
    // The listener stays until the worlds are gone, so refused lines logged during teardown are
    // counted too; the report follows once the counts can no longer change.
    Engine::Log::RemoveListener(_logListener);
    for (const auto& [line, count] : _refused) {
        if (_report) {
            _report(line, count);
        }
    }
}

Engine::NetworkManager::TransportFactory SceneMatch::Loopback(ScenePeer& peer) {
    // The factory keeps a reference to the peer, which holds because peers live behind unique
    // pointers and do not move when _peers grows. The peer's Transport is a borrowed pointer; the
    // returned object belongs to the caller.
    return [this, &peer](const Engine::ConnectionConfig& config) -> std::unique_ptr<Engine::ITransport> {
        auto counted = std::make_unique<Engine::CountingTransport>(Wrap(peer, _network.CreateTransport(config)));
        peer.Transport = counted.get();
        peer.Socket = nullptr;
        return counted;
    };
}

Engine::NetworkManager::TransportFactory SceneMatch::Udp(ScenePeer& peer) {
    return [&peer](const Engine::ConnectionConfig& config) -> std::unique_ptr<Engine::ITransport> {
        auto socket = std::make_unique<Engine::UdpTransport>(config);
        // The raw socket pointer is taken before ownership moves into the counting transport, and
        // it is valid as long as that transport lives. Unlike the other two kinds, this one does
        // not pass through Wrap.
        peer.Socket = socket.get();
        auto counted = std::make_unique<Engine::CountingTransport>(std::move(socket));
        peer.Transport = counted.get();
        return counted;
    };
}

Engine::NetworkManager::TransportFactory SceneMatch::Simulated(ScenePeer& peer, const std::string& address) {
    // Made on first use and then shared, since peers can reach each other only within one network.
    // Simulation settings and seed therefore have to be set before the first simulated peer is
    // made.
    if (!_simulated) {
        _simulated = std::make_unique<Engine::SimulatedNetwork>(_simulationClock, _simulation, _simulationSeed);
    }
    return [this, &peer, address](const Engine::ConnectionConfig& config) -> std::unique_ptr<Engine::ITransport> {
        auto counted =
            std::make_unique<Engine::CountingTransport>(Wrap(peer, _simulated->CreateTransport(address, config)));
        peer.Transport = counted.get();
        peer.Socket = nullptr;
        return counted;
    };
}

Engine::NetworkManager::TransportFactory SceneMatch::Factory(ScenePeer& peer, Network network) {
    switch (network) {
    case Network::Udp:
        return Udp(peer);
    case Network::Simulated:
        // The server sits at this machine's address and each client at an address equal to its
        // name, so the simulation can tell the clients apart.
        return Simulated(peer, peer.Name == ServerName ? std::string(Engine::ThisMachineAddress) : peer.Name);
    case Network::Loopback:
        break;
    }
    return Loopback(peer);
}

// Binds to port 0 so that the system picks an unused port, reads the choice back and lets it go.
// The port is not reserved after the return, so use it soon; 0 means no port was found.
int SceneMatch::FreeUdpPort() {
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0) {
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(socket);
    // The port comes back in network byte order: bytes 0x23 0x28 read as 9000 after ntohs.
    return bound ? ntohs(address.sin_port) : 0;
}

ScenePeer& SceneMatch::MakeWorld(const std::string& name) {
    auto peer = std::make_unique<ScenePeer>();
    peer->Name = name;
    // Every world gets a manual clock of its own, so time passes in it as Step runs its frames.
    peer->World = std::make_unique<Engine::World>(std::make_shared<Engine::ManualClock>(), name, _seed);
    // The server's own content wins over the common content, and the built-in battle scene is used
    // when neither is set. It is registered here, before a caller can load a scene in the world.
    DedicatedServer::BattleContent content = _content ? _content : MatchScene::BuildBattleScene;
    if (name == ServerName && _serverContent) {
        content = _serverContent;
    }
    peer->World->Run([&] { DedicatedServer::RegisterContent(MatchScene::AddApplicationComponents, content); });
    _peers.push_back(std::move(peer));
    return *_peers.back();
}

ScenePeer& SceneMatch::Make(const std::string& name) {
    ScenePeer& peer = MakeWorld(name);
    // The client's start-up enters its mixing groups before the first scene, on a client and a local host alike;
    // a dedicated server has none.
    if (name != ServerName) {
        peer.World->Run([] { RegisterClientAudioGroups(); });
    }
    return peer;
}

ScenePeer& SceneMatch::Server(const std::vector<std::string>& args, Network network) {
    ScenePeer& server = MakeWorld(ServerName);
    // The arguments must form a valid command line, as the parsed value is used directly. Whether
    // the server came up is left in Started for the caller to check.
    server.Started = server.World->Run(
        [&] { return DedicatedServer::Start(*ParseServerCommandLine(args).CommandLine, Factory(server, network)); });
    return server;
}

namespace {

// In the current world: the device's player profile, kept across scene loads.
void HoldProfile(const std::string& userId) {
    DataContainers::ProfileData data;
    data.UserId = userId;
    data.Nickname = userId;
    auto profile = std::make_shared<ProfileModel>();
    profile->UpdateFrom(data);
    Engine::GameObject& holder = Engine::GameObject::Create("Profile");
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(holder);
    holder.AddComponent<Profile>()->CurrentProfile(profile);
}

} // namespace

ScenePeer& SceneMatch::Client(const std::string& userId, int port, Network network) {
    // The world's name doubles as the user id: CastFrom finds the server's avatar by it, and
    // Simulated uses it as the address.
    ScenePeer& client = Make(userId);
    client.Started = client.World->Run([&] {
        // The profile is in place before the connection starts, so the client already has its user
        // when it connects.
        HoldProfile(userId);
        // A bare client, without the application object and its start-up: its world holds the connection
        // manager the application would carry.
        Engine::GameObject& root = Engine::GameObject::Create("Connections");
        DontDestroyOnLoadRegistry::DontDestroyOnLoad(root);
        Transport::AddTransportComponents(root);
        Engine::NetworkManager* manager = root.GetComponent<Engine::NetworkManager>();
        manager->playerPrefab = MatchScene::ControllerTemplate;
        manager->networkAddress = "127.0.0.1";
        // The server names the battle scene: the client waits for it before it asks for its player.
        manager->onlineScene = "VT/Common/Scenes/AssembledLevels/Hex_Castle_ready";
        manager->networkPort = static_cast<std::uint16_t>(port);
        manager->transportFactory = Factory(client, network);
        // What the client's start-up applies before its first match connection.
        if (auto networking = Engine::Resources::Load<DataContainers::EngineNetworkingServerData>(
                DataContainers::EngineNetworkingServerData::BuiltInPath)) {
            networking->Apply(*manager);
        }
        MatchServices& services = MatchServices::Current();
        // The id is captured by value, because the service outlives this call and its arguments.
        services.LocalUserId = [userId] { return userId; };
        services.StopNetworking = [manager] { manager->StopClient(); };
        // The scene, port, transport factory and networking settings are all set above, before the
        // start that uses them. Having started does not mean having an avatar; StartDeckMatch
        // waits for that separately.
        return manager->StartClient();
    });
    return client;
}

// Returns null when the scene cannot be loaded. The application is made from its template and
// brings its own connection manager, so the loopback factory is put on that one instead of on a
// manager built as in Client.
Application* SceneMatch::LocalHost(ScenePeer& host, const std::string& userId, const std::string& scene) {
    // No test macro here: this library is shared, and a macro would link a second copy of the test framework's
    // globals into it.
    if (!host.World->Run([&] { return Engine::SceneManager::LoadScene(scene); })) {
        return nullptr;
    }
    Step(1);
    return host.World->Run([&] {
        HoldProfile(userId);
        auto* application = Engine::Object::Instantiate(Application::TemplatePath)->GetComponent<Application>();
        application->NetworkManager->transportFactory = Loopback(host);
        return application;
    });
}

void SceneMatch::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame, ++_frames) {
        // The simulated network's clock moves once per frame, before any peer runs, so all peers
        // see the same network time within a frame.
        _simulationClock->Advance(_frameSeconds);
        for (auto& peer : _peers) {
            // A frozen peer misses its frames while the network's clock and the other peers go on.
            // At 0.02 s a frame, 50 frozen frames leave its world one second behind.
            if (peer->Frozen) {
                continue;
            }
            // Allocations are counted as a difference around the frame and stay 0 when no counter
            // was given.
            const std::uint64_t allocations = _allocations ? _allocations() : 0;
            const std::chrono::nanoseconds start = Engine::ThreadCpuTime();
            if (peer->Name == ServerName) {
                RunServerFrame(*peer);
            } else {
                peer->World->RunFrames(1, _frameSeconds);
            }
            // Time is the thread's CPU time, so waiting for the processor does not add to it. Both
            // measures are taken before Observe, which keeps the observer's own cost out of them.
            peer->FrameTime += Engine::ThreadCpuTime() - start;
            peer->FrameAllocations += _allocations ? _allocations() - allocations : 0;
            if (peer->Name != ServerName) {
                Observe(*peer);
            }
        }
    }
}

void SceneMatch::RunServerFrame(ScenePeer& server) {
    server.World->RunFrames(1, _frameSeconds);
}

// The condition is tested before each step and once more after the last, so 40 frames allow 41
// tests. If it already holds, nothing is stepped.
bool SceneMatch::StepUntil(const std::function<bool()>& done, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        if (done()) {
            return true;
        }
        Step(1);
    }
    return done();
}

// The session must exist on the server by now. With 0 bots this just forces the start, which is
// how StartDeckMatch uses it.
bool SceneMatch::StartWithBots(ScenePeer& server, int bots, int frames) {
    server.World->Run([bots] {
        GameSession* session = GameSession::Instance();
        for (int i = 0; i < bots; ++i) {
            session->SpawnBot(false, {}, Engine::Quaternion::identity, false);
        }
        session->IsForceStartGame = true;
    });
    return StepUntil([&] { return StateOn(server) == GameSessionState::InProgress; }, frames);
}

int SceneMatch::SlotOf(ScenePeer& client, const std::string& card) {
    return client.World->Run([&] {
        using Hand = Gameplay::Model::AbilitiesBehaviour;
        const Hand* hand = HandOf(Player::My());
        // Only the first HandSize abilities are slots, so a card further back in the deck gives
        // -1, as does a missing hand. Of two equal cards the lower slot is returned.
        for (int slot = 0; hand && slot < Hand::HandSize; ++slot) {
            const Gameplay::Abilities::AbilityModel* ability = hand->AbilityAt(slot);
            if (ability && ability->DataId.Get() == card) {
                return slot;
            }
        }
        return -1;
    });
}

bool SceneMatch::CastFrom(ScenePeer& server, ScenePeer& client, const std::string& card, Engine::Vector3 target) {
    using Hand = Gameplay::Model::AbilitiesBehaviour;
    // A client's world is named after its user.
    const std::string& userId = client.Name;
    server.World->Run([&] {
        Hand* hand = HandOf(AvatarOf(userId));
        // Brings the card into the hand if it waits behind it. With a HandSize of 4, a card at
        // index 6 trades places with slot 0, while one at index 2 stays put.
        for (int index = 0; hand && index < static_cast<int>(hand->Abilities.Count()); ++index) {
            if (index >= Hand::HandSize && hand->AbilityAt(index)->DataId.Get() == card) {
                hand->SwapTwoAbilities(index, 0);
            }
        }
    });
    // The swap was made on the server, so the client has up to 40 frames to see it.
    if (!StepUntil([&] { return SlotOf(client, card) >= 0; }, 40)) {
        return false;
    }
    // Server and client each hold their own mana value, and both are filled so that neither side
    // is short for the cast.
    for (ScenePeer* peer : {&server, &client}) {
        peer->World->Run([&] {
            Player* player = peer == &server ? AvatarOf(userId) : Player::My();
            if (auto* mana = player ? dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get()) : nullptr) {
                mana->CurrentMana(mana->MaxMana);
            }
        });
    }
    Step(2);
    // The slot is looked up again, as the hand may have changed during the two frames just
    // stepped.
    const int slot = SlotOf(client, card);
    return slot >= 0 && client.World->Run([&] {
        Hand* hand = HandOf(Player::My());
        // The result is the client's own answer to the attack; what the server makes of it shows
        // in later frames.
        return hand && hand->Attack(target, slot, false);
    });
}

bool SceneMatch::UntilMayAttack(ScenePeer& client, int frames) {
    return StepUntil(
        [&] {
            return client.World->Run([] {
                const GameSession* session = GameSession::Instance();
                const Player* my = Player::My();
                const auto* attack = my ? my->GetComponent<Gameplay::Model::AttackStateModel>() : nullptr;
                // Both conditions are read from the client's copies, so this waits until the
                // client itself knows of the fight. A missing session or avatar counts as not yet.
                return session && session->State.Get() == GameSessionState::InProgress && attack &&
                       attack->IsAttackingControlled();
            });
        },
        frames);
}

bool SceneMatch::StartDeckMatch(int port, const std::vector<std::string>& deck, ScenePeer*& server, ScenePeer*& first,
                                ScenePeer*& second) {
    server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(port)});
    // The deck backend replaces the server's before any client is made, so the profiles of both
    // players come from it.
    server->World->Run([&] { MatchServices::Current().Backend = std::make_shared<DeckBackend>(deck); });
    first = &Client("u1", port);
    second = &Client("u2", port);
    // The three out pointers are set by now, so a caller can look at the peers even when this
    // returns false.
    if (!server->Started || !first->Started || !second->Started) {
        return false;
    }
    for (ScenePeer* client : {first, second}) {
        if (!StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200)) {
            return false;
        }
    }
    // The hands are dealt once the fight runs.
    if (!StartWithBots(*server, 0) ||
        !StepUntil(
            [&] {
                // Waits for the whole deck, not just a hand's worth, because CastFrom searches the
                // cards behind the hand too. Only the first player's cards are checked.
                return server->World->Run([&] { return HandOf(AvatarOf("u1"))->Abilities.Count() >= deck.size(); });
            },
            400)) {
        return false;
    }
    // The wait covers the first client alone; a test that attacks from the second should call
    // UntilMayAttack for it.
    return UntilMayAttack(*first, 400);
}

GameSessionState SceneMatch::StateOn(ScenePeer& peer) {
    return peer.World->Run([] {
        GameSession* session = GameSession::Instance();
        // A world without a session reads as Created, so callers can poll from the first frame on
        // without a null check.
        return session ? session->State.Get() : GameSessionState::Created;
    });
}

} // namespace VT::SceneMatchTest
