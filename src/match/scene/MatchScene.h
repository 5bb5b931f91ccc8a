#pragma once

// The battle scene on every role (dedicated server, client, local host): the match's templates, the level
// of the map's arena, the spawner and its points, the session with one game mode per type and its
// controllers, and what the match's libraries register once per process (buffs, spells). The scene's values
// are data: resources "Match/BattleScene" and the arena's "Arenas/<name>".

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class AAbilitiesBehaviour;
class ADamageAgent;
class AManaBehaviour;
class AModifiersBehaviour;
class AvatarsController;
class ARendererManager;
class ASyncTransform;
class GameMode;
class GameSession;
} // namespace VT

namespace VT::MatchScene {

inline constexpr const char* ControllerTemplate = "Prefabs/Match/PlayerController";
inline constexpr const char* PlayerTemplate = "Prefabs/Match/Player";
inline constexpr const char* TeamTemplate = "Prefabs/Match/Team";
inline constexpr std::string_view SceneData = "Match/BattleScene";
// The client's loading view of the match, with the registrator that hands its scene id to the lobby. Not the
// menu's instance ("BattleLoadingView(Clone)") whose closing the duel lobby waits for.
inline constexpr const char* BattleLoadingViewName = "BattleLoadingView";
// Scene ids of the scene's networked objects, the same on every peer.
inline constexpr unsigned SessionSceneId = 1;
inline constexpr unsigned SpawnerSceneId = 2;
inline constexpr unsigned TauntsSceneId = 3;
inline constexpr unsigned FirstSpawnSceneId = 10;

// The avatar's parts that a test may leave out, by name: a component's class name, or one of these groups.
namespace AvatarPart {
// The body, its collider, the movement state, position synchronisation, teleports, movement, forces, the
// arena commands and the lava behaviour.
inline constexpr std::string_view Movement = "Movement";
// The navigation agent.
inline constexpr std::string_view Navigation = "Navigation";
// The auto-aim selector, the melee and the bots' prediction target, on every peer.
inline constexpr std::string_view Aiming = "Aiming";
// The bot's mind, on the server.
inline constexpr std::string_view BotMind = "BotMind";
} // namespace AvatarPart

// What a test changes of the scene's avatar: doubles in place of its seams (each made when set) and parts
// left out by name. Default, it is the avatar of the running program. The parts that work on the real damage
// agent (statistics, hit counter, absorption, spirit, regeneration) come with it only.
struct AvatarVariant {
    std::function<ADamageAgent*(Engine::GameObject&)> DamageAgent;
    std::function<AModifiersBehaviour*(Engine::GameObject&)> Modifiers;
    std::function<AAbilitiesBehaviour*(Engine::GameObject&)> Hand;
    std::function<AManaBehaviour*(Engine::GameObject&)> Mana;
    std::function<ASyncTransform*(Engine::GameObject&)> SyncTransform;
    std::function<ARendererManager*(Engine::GameObject&)> Renderer;
    std::set<std::string, std::less<>> Without;
    // Runs last: what a test adds on top.
    std::function<void(Engine::GameObject&)> OnTop;

    bool Keeps(std::string_view part) const { return !Without.contains(part); }
};

// One game mode of the scene data: its type, its stage durations (seconds) and its room; a mode's own
// defaults where the data names none.
struct ModeEntry {
    std::int32_t Type = 0;
    float Created = 30;
    float PreStart = 3;
    float Game = 0;
    float PreFinish = 0;
    float Finish = 0;
    std::int32_t MaximumPlayers = 6;
};

// The session's parts that a test may leave out, by class name ("AvatarsController", "ScoresManager",
// "ActivityObserver", "MatchZone"), and a double in place of each type's real mode when set.
struct SessionVariant {
    std::function<GameMode*(Engine::GameObject&, std::int32_t type)> Mode;
    // The avatar creation in place of the base controller (a scripted battle's own); unset: the base.
    std::function<AvatarsController*(Engine::GameObject&)> Avatars;
    std::set<std::string, std::less<>> Without;

    bool Keeps(std::string_view part) const { return !Without.contains(part); }
};

// The modes of the scene data ("Match/BattleScene"), in its order; of that data's text (empty when it is
// no JSON object, logged).
std::vector<ModeEntry> SceneModes();
std::vector<ModeEntry> SceneModes(std::string_view text);
// The session's parts on its object: one game mode per entry, the avatar creation, the scores, the activity
// observer and the closing zone's spawn.
GameSession& AddSessionParts(Engine::GameObject& root, const std::vector<ModeEntry>& modes,
                             const SessionVariant& variant = {});

// The templates a client of the match registers with its connection (the transport's template list).
std::vector<std::string> NetworkTemplatePaths();
// The catalogue's buffs and the built-in spell templates (once per process), the match's templates and
// the bots' tuning in this world.
void RegisterContent();
// What the layers above the match add to the battle scene where a player is at the device (the client's
// battle music), after the scene's own parts for that player; set in the client's world by its start-up. Empty
// (the default, and always on a dedicated server): nothing more.
void SetClientSceneParts(std::function<void()> addParts);
// The avatar creation of the session the scene now being built makes, set by the device's scene parts (which
// come before the session); taken by that session, so the next scene starts with the base again.
void SetNextSessionAvatars(std::function<AvatarsController*(Engine::GameObject&)> make);

// Whether someone plays at this device: a host and a client do, a dedicated server does not. What only a
// player sees (the HUD, views, sounds) is built where this holds.
bool HasPlayerAtDevice();
// The developer's switch of a scene opened on its own (AutoJoin), from a scene data's text: its "AutoJoin"
// values ("AutoHostAndJoinFfaMatch", "Bots", "IdleBots", "AutoStart", "EnableVoidtide", "DontSwapAbilities",
// "SpeedUpManaRegeneration"), off unless set and off when they are not valid. The battle scene adds it from its
// data wherever a player is at the device.
void AddAutoJoin(std::string_view sceneData);
// Builds the battle scene in the current world. The arena is the built-in one unless the scene data of the
// map names another.
void BuildBattleScene(std::string_view scenePath);
// The application object's match parts: the transport's components and the gameplay registrator.
void AddApplicationComponents(Engine::GameObject& root);
// The real avatar's parts, on every peer (the bots' AI object on the server), changed as the variant says.
void BuildAvatar(Engine::GameObject& root, const AvatarVariant& variant = {});
// A team's parts.
void BuildTeam(Engine::GameObject& root);
// Registers the controller, avatar and team templates in this world, in place of any registered before;
// the avatar as the variant says.
void RegisterTemplates(const AvatarVariant& avatar = {});

} // namespace VT::MatchScene
