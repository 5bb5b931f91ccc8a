#include "match/spells/builtin/BotSpellParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplateSteps.h"
#include "match/bots/behaviours/ArcaneMissilesAgressionBooster.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/decisions/BotAvoidance.h"

namespace VT::Gameplay::Abilities {

namespace {

// Once, however often the templates are completed.
template <class T> T* Part(Engine::GameObject& root) {
    T* part = root.GetComponent<T>();
    return part ? part : root.AddComponent<T>();
}

// The booster's id is the entry of the bots' aggression data that holds its value.
template <class T> void Booster(Engine::GameObject& root, const char* id) {
    Part<T>(root)->Id = id;
}

} // namespace

void RegisterBotSpellParts() {
    Engine::ExtendObjectTemplate("Templates/Abilities/LaserShot",
                                 [](Engine::GameObject& root) { Part<LaserShotAvoidance>(root); });
    Engine::ExtendObjectTemplate("Spells/Lifedrain", [](Engine::GameObject& root) {
        Part<LifeDrainAvoidance>(root);
        Booster<ActiveStatusAggressionBooster>(root, "life_drain");
    });
    Engine::ExtendObjectTemplate("Spells/Starbeam", [](Engine::GameObject& root) {
        Part<StarBeamAvoidance>(root);
        Booster<ActiveStatusAggressionBooster>(root, "star_beam");
    });
    Engine::ExtendObjectTemplate("Spells/Chainedlightning", [](Engine::GameObject& root) {
        Booster<ChainLightningAggressionBooster>(root, "chain_lightning");
    });
    Engine::ExtendObjectTemplate("Spells/Projectiles/ChainLightning",
                                 [](Engine::GameObject& root) { Part<ChainLightingAvoidance>(root); });
    Engine::ExtendObjectTemplate("Spells/Projectiles/SunRay",
                                 [](Engine::GameObject& root) { Part<SunRayAvoidance>(root); });
    Engine::ExtendObjectTemplate("Spells/Arcanemissiles", [](Engine::GameObject& root) {
        Booster<ArcaneMissilesAgressionBooster>(root, "arcane_missiles");
    });
}

} // namespace VT::Gameplay::Abilities
