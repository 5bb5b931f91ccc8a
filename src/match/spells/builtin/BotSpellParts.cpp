#include "match/spells/builtin/BotSpellParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplateSteps.h"
#include "match/bots/decisions/BotAvoidance.h"

#include <string>

namespace VT::Gameplay::Abilities {

namespace {

// Once, however often the templates are completed.
template <class T> T* Part(Engine::GameObject& root) {
    T* part = root.GetComponent<T>();
    return part ? part : root.AddComponent<T>();
}

} // namespace

void RegisterBotSpellParts() {
    Engine::ExtendObjectTemplate("Templates/Abilities/LaserShot",
                                 [](Engine::GameObject& root) { Part<LaserShotAvoidance>(root); });
    Engine::ExtendObjectTemplate("Spells/Lifedrain", [](Engine::GameObject& root) { Part<LifeDrainAvoidance>(root); });
    Engine::ExtendObjectTemplate("Spells/Starbeam", [](Engine::GameObject& root) { Part<StarBeamAvoidance>(root); });
    Engine::ExtendObjectTemplate("Spells/Projectiles/ChainLightning",
                                 [](Engine::GameObject& root) { Part<ChainLightingAvoidance>(root); });
    Engine::ExtendObjectTemplate("Spells/Projectiles/SunRay",
                                 [](Engine::GameObject& root) { Part<SunRayAvoidance>(root); });
}

} // namespace VT::Gameplay::Abilities
