/*
 * Chooses the mode component by a plain switch on the number, so a value without its own case,
 * negative ones included, falls to the default and the match runs as GameModeFFA.
 */
#include "match/session/AddGameMode.h"

#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "match/session/GameModeFFA.h"
#include "match/session/GameModeTeam.h"
#include "match/session/GameModeTutorial.h"

namespace VT {

GameMode* AddGameMode(Engine::GameObject& root, std::int32_t type) {
    switch (type) {
    case GameModeType::Team:
        return root.AddComponent<GameModeTeam>();
    case GameModeType::LocalTutorial:
        return root.AddComponent<GameModeTutorial>();
    case GameModeType::Training:
        return root.AddComponent<GameModeTraining>();
    default:
        return root.AddComponent<GameModeFFA>();
    }
}

} // namespace VT
