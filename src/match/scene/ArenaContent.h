#pragma once

// The arena's content in the battle scene, on every role: the match-wide mana schedule, the mana spheres and
// their zones, the regeneration points dropped at deaths, the health packs and their views, the bushes, the
// props and the destructible props, the bots' influence map, the creatures, the prison placement, the runes, the
// magic boxes, the airdrops, the parked training dummies, the capture points, the floor's hexagon rings, the
// glows hung on the rings' falls, the birds and the scene's links; and the arena parts every avatar
// carries. Where things stand is the arena's data (ArenaLayout::Content); which of them play in a match is the
// game mode's data, which each part reads itself.

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class ArenaLayout;
}

namespace VT::MatchScene {

struct AvatarVariant;

inline constexpr const char* ManaSphereTemplate = "Prefabs/Match/Arena/ManaSphere";
inline constexpr const char* ManaRegenPointTemplate = "Prefabs/Match/Arena/ManaRegenPoint";
inline constexpr const char* RuneTemplate = "Prefabs/Match/Arena/Rune";
inline constexpr const char* MagicBoxTemplate = "Prefabs/Match/Arena/MagicBox";
inline constexpr const char* AirdropTemplate = "Prefabs/Match/Arena/Airdrop";
inline constexpr const char* PickableTemplate = "Prefabs/Match/Arena/Pickable";
// Scene ids of the arena's networked objects, in the order the content is built, the same on every peer.
inline constexpr unsigned FirstArenaSceneId = 1000;
// The alpha of a bush's foliage while the local player stands in it, so that the player sees the hidden avatar.
inline constexpr float BushSeeThroughAlpha = 0.5F;
inline constexpr const char* BushColorProperty = "_Color";

// The networked templates of the arena's content, which every client registers.
std::vector<std::string> ArenaTemplatePaths();
// Registers the arena's templates in this world from the loaded arena's layout (once per world).
void RegisterArenaTemplates(const ArenaLayout* layout);
// Builds the arena's content in the current world; the networked objects wait for their spawn.
void BuildArenaContent(const ArenaLayout* layout);
// The avatar's arena parts: what pick-ups, bushes and objectives recognise it by, its super ability offer,
// the items it carries, the team's dead-boost visuals and its requests about the whole match; a part the variant
// leaves out by class name is not added.
void AddAvatarArenaParts(Engine::GameObject& root, const AvatarVariant& variant);

} // namespace VT::MatchScene
