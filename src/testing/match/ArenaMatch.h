#pragma once

// A match on the manual clock with real avatars that move: the spine's fixture, with physics, a circular
// level in every world and the movement parts on every avatar.

#include "engine/physics/Rigidbody.h"
#include "engine/testing/WorldHarness.h"
#include "engine/ui/Input.h"
#include "match/arena/Movement.h"
#include "match/arena/SyncTransform.h"
#include "testing/match/MatchTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::ArenaTest {

// A free body that SyncRigidbody keeps in step, registered in every world.
inline constexpr const char* BodyTemplate = "Test/Arena/Body";
// The modifier records of the match (the avatars carry the real modifiers): a stun (no casting, no moving),
// a fear, a loss of control and an astral form.
inline constexpr const char* StunModifier = "stun";
inline constexpr const char* FearModifier = "fear";
inline constexpr const char* ControlLossModifier = "control";
inline constexpr const char* AstralModifier = "astral";

struct ArenaMatch : ::testing::Test {
    std::unique_ptr<Engine::Testing::WorldHarness> harness;
    Engine::Testing::Peer* server = nullptr;
    GameSession* session = nullptr;

    ~ArenaMatch() override;
    // A dedicated server (or a host) with a session and the level; the clients arrive with Join. The match's
    // mode type, and the real modes in place of the test double when told.
    void StartMatch(bool host = false, int maximumPlayers = 2, std::int32_t type = 0, bool realModes = false);
    Engine::Testing::Peer& Join(const std::string& userId);
    // Steps until the match is in progress on every peer.
    void UntilInProgress();

    Player* AvatarOn(Engine::Testing::Peer& peer, const std::string& userId);
    template <class T> T* PartOn(Engine::Testing::Peer& peer, const std::string& userId) {
        Player* player = AvatarOn(peer, userId);
        return player ? player->template GetComponent<T>() : nullptr;
    }
    Engine::Vector3 PositionOn(Engine::Testing::Peer& peer, const std::string& userId);
    // Applies (or removes) the modifier on the user's avatar in the peer's world only, as that peer's status
    // would show it whatever the others' say.
    void ApplyLocally(Engine::Testing::Peer& peer, const std::string& userId, const std::string& modifierId,
                      bool on = true);
    // Writes a joystick axis in the peer's world.
    static void SetAxis(Engine::Testing::Peer& peer, const std::string& name, float value);
};

} // namespace VT::ArenaTest
