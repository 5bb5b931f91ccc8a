#pragma once

// A match on the manual clock with real avatars that move: the spine's fixture, with physics, a circular
// level in every world and the movement parts on every avatar.

#include "data/registry/Identified.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/WorldHarness.h"
#include "engine/ui/Input.h"
#include "match/arena/ArenaZone.h"
#include "match/arena/Movement.h"
#include "match/arena/SyncTransform.h"
#include "testing/match/MatchTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class Identified;
class RingHexSystemModel;
namespace Gameplay::Model {
class DamageAgent;
}
namespace DataContainers {
class RingHexSystemData;
}
} // namespace VT

namespace VT::ArenaTest {

// A free body that SyncRigidbody keeps in step, registered in every world.
inline constexpr const char* BodyTemplate = "Test/Arena/Body";
// The modifier records of the match (the avatars carry the real modifiers): a stun (no casting, no moving),
// a fear, a loss of control and an astral form.
inline constexpr const char* StunModifier = "stun";
inline constexpr const char* FearModifier = "fear";
inline constexpr const char* ControlLossModifier = "control";
inline constexpr const char* AstralModifier = "astral";

// The avatars of the worlds made from now on keep the scene's movement parts (MatchScene::AvatarPart::Movement);
// MatchTest::ResetAvatarParts leaves them out again.
void UseMovementParts();
// On top of the scene's movement parts: a client's view of another avatar extrapolates over three stored
// positions, as the fixtures' movement tests expect.
void TuneMovement(Engine::GameObject& root);

struct ArenaMatch : ::testing::Test {
    std::unique_ptr<Engine::Testing::WorldHarness> harness;
    Engine::Testing::Peer* server = nullptr;
    GameSession* session = nullptr;
    // The avatars carry the real damage agent (in place of the spine's life-and-lives double); set before
    // StartMatch.
    bool realDamage = false;
    // Runs in every world after the fixture's set-up (templates of the test's own objects); set before
    // StartMatch.
    std::function<void(Engine::Testing::Peer&)> peerSetUp;
    // Added on top of every avatar, in every world; set before StartMatch.
    std::function<void(Engine::GameObject& root)> avatarParts;
    // The level's ring data in every world (none by default); set before StartMatch.
    std::shared_ptr<DataContainers::RingHexSystemData> ringData;
    // Modifier records of the match besides the fixture's own; set before StartMatch.
    std::vector<std::shared_ptr<Identified>> records;
    // The closing zone every world knows: centred on the level, a safe radius of 25 m at height 0 falling
    // straight to 5 m at height 3 (and 1 m more at height 0 or below).
    ArenaZone zone{.Center = {}, .HeightToRadius = Engine::AnimationCurve::Linear(0, 25, 3, 5)};
    // An arena resource (ArenaLoader: level, floor, walls, navigation mesh and its own zone) in place of the
    // plain circular level and the zone above; the test sets the resources root. Set before StartMatch.
    std::string arena;
    // Every world's random generator starts from it; set before StartMatch.
    int seed = 1;

    ~ArenaMatch() override;
    // A dedicated server (or a host) with a session and the level; the clients arrive with Join. The match's
    // mode type, and the real modes in place of the test double when told.
    void StartMatch(bool host = false, int maximumPlayers = 2, std::int32_t type = 0, bool realModes = false);
    Engine::Testing::Peer& Join(const std::string& userId);
    // Steps until the match is in progress on every peer.
    void UntilInProgress();
    // StartMatch; the users join on clients of their own, and the match steps until it is in progress and each
    // client drives its own avatar's movement. The clients, in the users' order.
    std::vector<Engine::Testing::Peer*> StartWithMovingUsers(const std::vector<std::string>& users);
    // Spawns the closing zone on the server: its ring clock, height and safe circle.
    RingHexSystemModel* SpawnZone();

    Player* AvatarOn(Engine::Testing::Peer& peer, const std::string& userId);
    // The real damage agent of the user's avatar on the peer (with realDamage).
    Gameplay::Model::DamageAgent* AgentOn(Engine::Testing::Peer& peer, const std::string& userId);
    template <class T> T* PartOn(Engine::Testing::Peer& peer, const std::string& userId) {
        Player* player = AvatarOn(peer, userId);
        return player ? player->template GetComponent<T>() : nullptr;
    }
    Engine::Vector3 PositionOn(Engine::Testing::Peer& peer, const std::string& userId);
    // Server: teleports the user's avatar there, then steps the frames.
    void Place(const std::string& userId, const Engine::Vector3& at, int frames = 3);
    // Applies (or removes) the modifier on the user's avatar in the peer's world only, as that peer's status
    // would show it whatever the others' say.
    void ApplyLocally(Engine::Testing::Peer& peer, const std::string& userId, const std::string& modifierId,
                      bool on = true);
    // Writes a joystick axis in the peer's world.
    static void SetAxis(Engine::Testing::Peer& peer, const std::string& name, float value);
};

} // namespace VT::ArenaTest
