#include "match/spells/builtin/BotSpellParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplateSteps.h"
#include "match/bots/behaviours/ArcaneMissilesAgressionBooster.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/decisions/BotAvoidance.h"
#include "match/spells/area/TrapAndTurretTemplatePaths.h"
#include "match/spells/projectiles/ProjectileSpellTemplates.h"

#include <cstddef>
#include <string>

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

// Struck in front of the caster when the cast ends: the danger is the cast itself, around the aimed point.
constexpr const char* StrikeAtCastEnd[] = {"Spells/Forcewave"};
// Placed at the aimed point, dangerous after the cast: a meteor or a moon beam falling, a lobbed stun shell, a
// gravity well, roots, a prison, a trap, a leap's landing.
constexpr const char* PlacedAtAimedPoint[] = {
    "Spells/Meteor", "Spells/Moonblast", "Templates/Abilities/StunArcProjectile", "Spells/Gravity",
    "Spells/Roots",  "Spells/Prison",    TrapAndTurretTemplatePaths::TrapSpell,   "Templates/Abilities/AggressiveLeap"};
// Around the caster after the cast: the rings of force and of silence, the power stomp's throw.
constexpr const char* AroundTheCaster[] = {"Spells/Whirlwind", "Spells/Nightmare", "Spells/Freeze", "Spells/Silence",
                                           "Templates/Abilities/PowerStomp"};

template <class T, std::size_t N> void PartOn(const char* const (&paths)[N]) {
    for (const char* path : paths) {
        Engine::ExtendObjectTemplate(path, [](Engine::GameObject& root) { Part<T>(root); });
    }
}

} // namespace

void RegisterBotSpellParts() {
    // Every projectile card's projectiles fly straight ahead.
    for (const ProjectileSpellChoice& choice : ProjectileSpellChoices()) {
        for (const std::string& path : choice.ProjectileTemplates) {
            Engine::ExtendObjectTemplate(path, [](Engine::GameObject& root) { Part<LinearProjectileAvoidance>(root); });
        }
    }
    PartOn<AOEAvoidance>(StrikeAtCastEnd);
    PartOn<TimedAvoidance>(PlacedAtAimedPoint);
    PartOn<PlayerAvoidance>(AroundTheCaster);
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
