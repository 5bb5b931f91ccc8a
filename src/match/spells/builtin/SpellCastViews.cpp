/*
 * Gives each castable spell template a view that can play a cast sound. RegisterSpellCastViews
 * goes through the list of template paths, derives a sound event from each path and adds a step to
 * the template that finds or creates its AbilityView. The step fills in the event only where
 * neither that view nor one of the spell's area views has a sound already.
 */
#include "match/spells/builtin/SpellCastViews.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplateSteps.h"
#include "match/spells/AbilityView.h"
#include "match/spells/area/AroundAbilityView.h"
#include "match/spells/area/ConicAbilityView.h"
#include "match/spells/area/PowerStompAbilityView.h"
#include "match/spells/area/TrapAndTurretTemplatePaths.h"

#include <cctype>

namespace VT::Gameplay::Abilities {

// The list is built on the first call and shared by reference afterwards. A path added here gets a
// cast view and also a sound event named after its last part, so the spelling of that part matters
// for both.
const std::vector<std::string>& CastableSpellTemplates() {
    static const std::vector<std::string> paths = {
        "Spells/Fireball",
        "Spells/FireballTutorial",
        "Spells/Net",
        "Spells/Whirlwind",
        "Spells/Icebolt",
        "Spells/Lifedrain",
        "Spells/Pyroblaze",
        "Spells/Silence",
        "Spells/Forcewave",
        "Spells/Dash",
        "Spells/Haste",
        "Spells/Barrier",
        "Spells/Arcanemissiles",
        "Spells/Incinerate",
        "Spells/Chainedlightning",
        "Spells/Meteor",
        "Spells/Heal",
        "Spells/Purify",
        "Spells/Sunray",
        "Spells/Astral",
        "Spells/Reflect",
        "Spells/Counter",
        "Spells/Moonblast",
        "Spells/Curse",
        "Spells/Fireburst",
        "Spells/Ram",
        "Spells/Invisibility",
        "Spells/Nightmare",
        "Spells/Prison",
        "Spells/Needles",
        "Spells/Boulder",
        "Spells/Roots",
        "Spells/Freeze",
        "Spells/Link",
        "Spells/Stun",
        TrapAndTurretTemplatePaths::TrapSpell,
        "Spells/Swap",
        "Spells/Gravity",
        "Spells/Blink",
        "Spells/Divinewave",
        "Spells/Starbeam",
        "Templates/Abilities/Megaburst",
        "Templates/Abilities/GlobalBarrier",
        "Templates/Abilities/IcePrison",
        "Templates/Abilities/LaserShot",
        TrapAndTurretTemplatePaths::MirrorImageSpell,
        "Templates/Abilities/Surge",
        "Templates/Abilities/SacrificialMark",
        "Templates/Abilities/PowerStomp",
        "Templates/Abilities/Grapple",
        "Templates/Abilities/Shield",
        "Templates/Abilities/ArcaneBolt",
        "Templates/Abilities/ArcaneBoltBoosted",
        "Templates/Abilities/Shrapnel",
        "Templates/Abilities/IcePath",
        "Templates/Abilities/Overpower",
        "Templates/Abilities/WindBlast",
        "Templates/Abilities/ManaTotem",
        "Templates/Abilities/AggressiveLeap",
        "Templates/Abilities/MovementTaunt",
        "Templates/Abilities/PurifyingWave",
        "Templates/Abilities/StunArcProjectile",
        "Templates/Abilities/SteeredBolt",
    };
    return paths;
}

std::string CastSoundEventOf(std::string_view spellTemplate) {
    const std::size_t slash = spellTemplate.rfind('/');
    // Keeps what follows the last slash, or the whole text when there is none: "Spells/Fireball"
    // becomes "event:/PLAYER/ability/fireball/cast".
    std::string name(slash == std::string_view::npos ? spellTemplate : spellTemplate.substr(slash + 1));
    for (char& c : name) {
        // tolower is undefined for negative values, which a plain char can hold, hence the step
        // through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return "event:/PLAYER/ability/" + name + "/cast";
}

namespace {

// Spells whose own view plays their cast sound: a second one from the cast view would play it twice.
bool PlaysItsOwnCastSound(Engine::GameObject& root) {
    const auto* around = root.GetComponent<AroundAbilityView>();
    const auto* conic = root.GetComponent<ConicAbilityView>();
    const auto* stomp = root.GetComponent<PowerStompAbilityView>();
    // Having one of these views is not enough; its sound must also be filled in. A spell whose
    // area view has an empty sound still gets the one from the cast view.
    return (around && !around->_castSound.empty()) || (conic && !conic->_castSound.empty()) ||
           (stomp && !stomp->_castSoundId.empty());
}

} // namespace

void RegisterSpellCastViews() {
    for (const std::string& path : CastableSpellTemplates()) {
        // The step keeps its own copy of the sound, so it does not depend on this loop when the
        // template is built later.
        Engine::ExtendObjectTemplate(path, [sound = CastSoundEventOf(path)](Engine::GameObject& root) {
            // A spell's own view (a derived one among them) is kept: one view per spell.
            AbilityView* view = root.GetComponent<AbilityView>();
            if (!view) {
                view = root.AddComponent<AbilityView>();
            }
            // An event set beforehand is kept. Running the step twice on one object is harmless
            // too, because the second run finds the view and leaves its event as it is.
            if (view->_castSoundEvent.empty() && !PlaysItsOwnCastSound(root)) {
                view->_castSoundEvent = sound;
            }
        });
    }
}

} // namespace VT::Gameplay::Abilities
