#pragma once

#include <cstdint>

namespace Engine {
class GameObject;
}

namespace VT {

class GameMode;

// Adds to the session's object the mode component of a GameModeType number: Team, LocalTutorial and Training
// have their own, every other number plays free-for-all. The caller sets the mode's type and timings.
GameMode* AddGameMode(Engine::GameObject& root, std::int32_t type);

} // namespace VT
