#pragma once

// Doubles and set-up of the match spine's tests: a networked test avatar per known player, a free-for-all
// style game mode, a fake backend and hosting service, a stage watch the test moves, and a recorder of
// what each peer sees; plus the harness options that register the match templates in every world.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/testing/WorldHarness.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerParts.h"
#include "match/session/SessionAvatar.h"
#include "match/session/SessionServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT::MatchTest {

inline constexpr const char* SessionTemplate = "Test/Match/GameSession";
// The scene's controller, avatar and team, built by its builders.
inline constexpr const char* ControllerTemplate = MatchScene::ControllerTemplate;
inline constexpr const char* AvatarTemplate = "Test/Match/Avatar";
inline constexpr const char* OwnedTemplate = "Test/Match/Owned";
inline constexpr const char* TeamTemplate = MatchScene::TeamTemplate;
inline constexpr const char* PlayerTemplate = MatchScene::PlayerTemplate;
inline constexpr const char* SpawnTemplate = "Test/Match/Spawn";
inline constexpr const char* SpawnerTemplate = "Test/Match/Spawner";

// What this world's peer saw, in order ("state PreStart", "appear u1", "win u2", ...).
std::vector<std::string>& Seen();
// When (game time) each avatar of this world appeared, in order.
std::vector<double>& AppearedAt();

// The avatar double: its flags are synchronised, its win and appearance are recorded.
class TestAvatar : public SessionAvatar {
    VT_NETWORK_CLASS(TestAvatar);

public:
    Engine::SyncVar<std::string> _userId;
    Engine::SyncVar<bool> _isBot;
    Engine::SyncVar<std::int32_t> _level{1};
    Engine::SyncVar<bool> _isConnected;
    Engine::SyncVar<bool> _isInitialized;
    Engine::SyncVar<bool> _isReady;
    Engine::SyncVar<bool> _isAlive{true};
    int Wins = 0;
    // Server: how often the ready flag was set.
    int ReadyMarks = 0;

    const std::string& UserId() const override { return _userId; }
    bool IsBot() const override { return _isBot; }
    std::int32_t Level() const override { return _level; }
    bool IsConnected() const override { return _isConnected; }
    void SetIsConnected(bool value) override { _isConnected = value; }
    bool IsInitialized() const override { return _isInitialized; }
    bool IsReady() const override { return _isReady; }
    void SetIsReady(bool value) override {
        ++ReadyMarks;
        _isReady = value;
    }
    bool IsAlive() const override { return _isAlive; }
    void Win() override;
    void Appear() override;
    void RpcWin();

protected:
    void Start() override { RaisePlayerCreated(); }
    void Update() override;
};

// A damage agent reduced to its life and lives.
class TestDamageAgent : public ADamageAgent {
    VT_NETWORK_CLASS(TestDamageAgent);

public:
    Engine::SyncVar<bool> Alive{true};
    Engine::SyncVar<std::int32_t> Lifes{1};
    Engine::SyncVar<bool> DuelResurrecting;
    bool IsAlive() const override { return Alive; }
    std::int32_t LifesLeft() const override { return Lifes; }
    bool IsDuelResurrecting() const override { return DuelResurrecting; }
    int Initialized = 0;
    void Initialize() override { ++Initialized; }
    void InvokeDeathLocally() override;
};

// The avatar's modifiers, hand and mana, reduced to what the avatar asks of them (server side).
class TestModifiers : public AModifiersBehaviour {
    VT_NETWORK_CLASS(TestModifiers);

public:
    std::vector<std::string> Active;
    // "add <id> <level> <owner> <source>", "remove <id>", "break cast", in order.
    std::vector<std::string> Calls;
    std::vector<std::string> ActiveModifierIds() const override { return Active; }
    void RemoveModifierOnServer(const std::string& modifierId) override;
    void AddModifierOnServer(const std::string& modifierId, std::int32_t level, std::uint32_t ownerId,
                             const std::string& sourceId) override;
    void CastControlLostOnce() override { Calls.push_back("break cast"); }
};

class TestHand : public AAbilitiesBehaviour {
    VT_NETWORK_CLASS(TestHand);

public:
    bool CanAttack = true;
    void SetCanAttack(bool value) override { CanAttack = value; }
};

class TestMana : public AManaBehaviour {
    VT_NETWORK_CLASS(TestMana);

public:
    std::int32_t Mana = 0;
    std::int32_t ManaCostModifier = 0;
    void SetCurrentMana(std::int32_t value) override { Mana = value; }
    std::int32_t CurrentManaCostModifier() const override { return ManaCostModifier; }
};

class TestSyncTransform : public ASyncTransform {
    VT_NETWORK_CLASS(TestSyncTransform);

public:
    int Flushes = 0;
    void RequestFlush() override { ++Flushes; }
};

class TestRenderer : public ARendererManager {
public:
    std::vector<std::string> Slots;
    void SetSlot(const std::string& slot, const std::string& skinId) override { Slots.push_back(slot + "=" + skinId); }
};

// The session HUD of every peer, reduced to the respawns it heard.
class TestHud : public GameSessionUI {
public:
    std::vector<std::uint32_t> Respawns;
    void Respawn(std::uint32_t netId) override { Respawns.push_back(netId); }
};

// Free-for-all rules: the last one alive wins; a known user takes part, a newcomer while there is room.
class TestGameMode : public GameMode {
    VT_NETWORK_CLASS(TestGameMode);

public:
    bool CheckWin() override;
    void AcceptAllPlayer(KnownPlayers& knownPlayers, PlayerController& controller) override;
    void AssignTeams(KnownPlayers& knownPlayers) override;
    void InitialPlayer(Player& avatar) override { Placed.push_back(avatar.UserId()); }
    // The avatars InitialPlayer was given, in order.
    std::vector<std::string> Placed;
    // How many known players AssignTeams saw, last time.
    std::size_t AssignedCount = 0;
};

// The avatar creation of the match, reduced: the server makes one test avatar per known player (a bot's
// ready at once) as entries appear.
class AvatarMaker : public Engine::MonoBehaviour {
public:
    // Real avatars (Player) in place of the double.
    bool RealAvatars = false;
    // Runs on each real avatar before it is spawned.
    std::function<void(Player&)> BeforeSpawn;

protected:
    void Update() override;

private:
    std::size_t _made = 0;
};

// Records the session's states and client events in Seen().
class SessionRecorder : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<GameSession> _session;
    GameSessionState _last = GameSessionState::Created;
};

class FakeBackend final : public IMatchBackend {
public:
    struct Request {
        std::vector<std::string> Ids;
        ProfilesCallback Callback;
    };
    std::vector<Request> BattleProfileRequests;
    // The ids of each plain profile request.
    std::vector<std::vector<std::string>> ProfileRequests;
    std::vector<std::vector<std::string>> StatusQueries;
    StatusesCallback PendingStatuses;
    std::vector<std::pair<std::string, PlayerStatus>> StatusesSet;

    void GetBattleProfiles(std::vector<std::string> userIds, ProfilesCallback callback) override {
        BattleProfileRequests.push_back({std::move(userIds), std::move(callback)});
    }
    void GetProfiles(std::vector<std::string> userIds, ProfilesCallback) override {
        ProfileRequests.push_back(std::move(userIds));
    }
    void GetPlayerStatuses(std::vector<std::string> userIds, StatusesCallback callback) override {
        StatusQueries.push_back(std::move(userIds));
        PendingStatuses = std::move(callback);
    }
    void SetPlayerStatus(const std::string& userId, PlayerStatus status) override {
        StatusesSet.emplace_back(userId, status);
    }
};

class FakePlayerSessions final : public IPlayerSessionGate {
public:
    // player session id -> the user it was issued to
    std::vector<std::pair<std::string, std::string>> Issued;
    bool AcceptPlayerSession(const std::string& playerSessionId, const std::string& userId) override {
        for (const auto& [session, user] : Issued) {
            if (session == playerSessionId && user == userId) {
                return true;
            }
        }
        return false;
    }
};

class ManualStageWatch final : public IStageWatch {
public:
    bool InProgress = false;
    bool IsTransitionInProgress() const override { return InProgress; }
};

// Every mode of the scene data (its types), with these durations and room.
struct ModeSettings {
    std::int32_t Type = 0;
    float Created = 30;
    float PreStart = 3;
    float Game = 60;
    float PreFinish = 2;
    float Finish = 3;
    std::int32_t MaximumPlayers = 2;
    // The team mode (type 1) puts newcomers on "team1" and "team2" in turn and is won by the last team with
    // someone alive; otherwise everyone is a team of their own.
    bool TwoTeams = false;
    // The scene's real modes in place of the double.
    bool RealModes = false;
    // The real avatar creation (AvatarsController, real avatars from the player template) in place of the
    // avatar maker.
    bool RealAvatarCreation = false;
};

// The session template's modes; set before the harness makes its worlds.
ModeSettings& Modes();

// Parts added on top of every real avatar the template builds, in every world; empty by default.
std::function<void(Engine::GameObject& root)>& ExtraAvatarParts();
// The parts of the scene's avatar that the real avatars leave out, by name, in the worlds made from now on:
// by default movement, navigation, aiming and the bot mind (the spine has no physics); a fixture that plays
// with one takes it out of the set, and puts it back when it ends (ResetAvatarParts).
std::set<std::string, std::less<>>& AvatarWithout();
void ResetAvatarParts();
// Makes the modifiers of every real avatar the template builds, in every world; the TestModifiers double
// when empty (the default).
std::function<AModifiersBehaviour*(Engine::GameObject& root)>& AvatarModifiers();
// Makes the hand of every real avatar the template builds, in every world; the TestHand double when empty.
std::function<AAbilitiesBehaviour*(Engine::GameObject& root)>& AvatarHand();
// Makes the mana of every real avatar the template builds, in every world; the TestMana double when empty
// (the default).
std::function<AManaBehaviour*(Engine::GameObject& root)>& AvatarMana();

// Registers the templates in the peer's world; the server makes a controller for each connection that
// asks, and a client's user id is its peer's name.
Engine::Testing::WorldHarness::Options MatchOptions();
// Makes a per-peer set-up run `then` after what it ran before; an empty `then` leaves it as it was.
void AppendPeerSetUp(std::function<void(Engine::Testing::Peer&)>& setUp,
                     std::function<void(Engine::Testing::Peer&)> then);

// The scene's avatar (MatchScene::BuildAvatar) with the damage agent that the maker adds (the real one when
// it is empty) and the modifiers that the other adds (AvatarModifiers' when it is empty), the hooks' doubles,
// AvatarWithout's parts left out and ExtraAvatarParts on top.
MatchScene::AvatarVariant RealAvatarVariant(const std::function<ADamageAgent*(Engine::GameObject&)>& damageAgent,
                                            const std::function<AModifiersBehaviour*(Engine::GameObject&)>& modifiers);
Player& BuildRealAvatar(Engine::GameObject& root, const std::function<ADamageAgent*(Engine::GameObject&)>& damageAgent,
                        const std::function<AModifiersBehaviour*(Engine::GameObject&)>& modifiers);

// Spawns the session (with the mode of type `type`) and the avatar maker on the server peer.
GameSession* StartSession(Engine::Testing::Peer& server, std::int32_t type = 0, bool realAvatars = false);
// A remote client (named after the user unless told) that announces the user id and asks for its
// controller.
Engine::Testing::Peer& Join(Engine::Testing::WorldHarness& harness, const std::string& userId,
                            const std::string& peerName = {});

// A match of one server (or host) world with a session, to which clients arrive.
struct MatchFixture : ::testing::Test {
    struct Setting {
        ModeSettings Modes{.Created = 1000, .MaximumPlayers = 6};
        std::int32_t Type = 0;
        bool Host = false;
        bool RealAvatars = false;
        double FrameTime = 1.0 / 60.0;
        // Runs in the server's world before the session is made.
        std::function<void()> ServerSetUp;
        // Runs in every peer's world after the match templates are registered (to replace one).
        std::function<void(Engine::Testing::Peer&)> PeerSetUp;
    };

    std::unique_ptr<Engine::Testing::WorldHarness> harness;
    Engine::Testing::Peer* server = nullptr;
    GameSession* session = nullptr;

    void StartMatch(const Setting& setting);
    template <class F> decltype(auto) OnServer(F&& call) { return server->Run(std::forward<F>(call)); }
    // Join, then ten frames.
    Engine::Testing::Peer& Arrive(const std::string& userId, const std::string& peerName = {});
};

} // namespace VT::MatchTest
