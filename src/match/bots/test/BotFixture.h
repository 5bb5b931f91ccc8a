#pragma once

// The bots' match: the arena fixture (real damage agents, movement, physics) whose avatars carry on the server
// the mind the executables assemble, without decision graphs (a test drives the behaviours), with a probe of
// its frames; the bots are known players of the session, the humans arrive as clients.

#include "engine/core/MonoBehaviour.h"
#include "testing/match/ArenaMatch.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class BotContext;
}

namespace VT::BotTest {

// Counts the frames in which its object was active: a behaviour of an inactive AI object gets none.
class ThinkProbe : public Engine::MonoBehaviour {
public:
    int Updates = 0;

protected:
    void Update() override { ++Updates; }
};

struct BotArena : ArenaTest::ArenaMatch {
    // The bots the session expects, by user id, and the team of each (empty: a team of their own).
    std::vector<std::string> bots{"b1"};
    std::vector<std::string> botTeams;
    // The humans the session expects (they arrive with Join).
    std::vector<std::string> humans{"u1"};
    // Further parts for the avatar, before its AI object, in every world.
    std::function<void(Engine::GameObject& root)> bodyParts;
    // Further parts for the AI object, on the server, after the mind's own.
    std::function<void(Engine::GameObject& mind)> mindParts;

    // A dedicated server with the bots and room for the humans that will join.
    void Begin(std::int32_t type = 0, bool realModes = false);
    Engine::GameObject* MindOn(Engine::Testing::Peer& peer, const std::string& userId);
    template <class T> T* MindPartOn(Engine::Testing::Peer& peer, const std::string& userId) {
        Engine::GameObject* mind = MindOn(peer, userId);
        return mind ? mind->template GetComponent<T>() : nullptr;
    }
    // Server: deals the user's avatar more damage than its health.
    void Kill(const std::string& userId);
};

} // namespace VT::BotTest
