#pragma once

// The battle scene on every role (dedicated server, client, local host): the match's templates, the level
// of the map's arena, the spawner and its points, the session with one game mode per type and its
// controllers, and what the match's libraries register once per process (buffs, spells). The scene's values
// are data: resources "Match/BattleScene" and the arena's "Arenas/<name>".

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT::MatchScene {

inline constexpr const char* ControllerTemplate = "Prefabs/Match/PlayerController";
inline constexpr const char* PlayerTemplate = "Prefabs/Match/Player";
inline constexpr const char* TeamTemplate = "Prefabs/Match/Team";
inline constexpr std::string_view SceneData = "Match/BattleScene";
// Scene ids of the scene's networked objects, the same on every peer.
inline constexpr unsigned SessionSceneId = 1;
inline constexpr unsigned SpawnerSceneId = 2;
inline constexpr unsigned FirstSpawnSceneId = 10;

// The templates a client of the match registers with its connection (the transport's template list).
std::vector<std::string> NetworkTemplatePaths();
// The catalogue's buffs and the built-in spell templates (once per process), the match's templates and
// the bots' tuning in this world.
void RegisterContent();
// Builds the battle scene in the current world. The arena is the built-in one unless the scene data of the
// map names another.
void BuildBattleScene(std::string_view scenePath);
// The application object's match parts: the transport's components and the gameplay registrator.
void AddApplicationComponents(Engine::GameObject& root);
// The real avatar's parts, on every peer (the bots' AI object on the server).
void BuildAvatar(Engine::GameObject& root);

} // namespace VT::MatchScene
