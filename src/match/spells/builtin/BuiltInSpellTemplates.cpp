#include "match/spells/builtin/BuiltInSpellTemplates.h"

#include "match/spells/ModifierSpellTemplates.h"
#include "match/spells/area/BeamSpellTemplates.h"
#include "match/spells/area/SelfAndAreaSpellTemplates.h"
#include "match/spells/area/TrapAndTurretSpellTemplates.h"
#include "match/spells/builtin/BotSpellParts.h"
#include "match/spells/builtin/SpellCastViews.h"
#include "match/spells/catalogue/HomingSpellTemplates.h"
#include "match/spells/catalogue/PlacedSpellTemplates.h"
#include "match/spells/projectiles/ProjectileSpellTemplates.h"

namespace VT::Gameplay::Abilities {

void RegisterBuiltInSpellTemplates() {
    // Each spell family registers its cards' templates here, one call per family.
    RegisterModifierSpellTemplates();
    RegisterProjectileSpellTemplates();
    RegisterPlacedSpellTemplates();
    RegisterHomingSpellTemplates();
    RegisterBeamSpellTemplates();
    RegisterSelfAndAreaSpellTemplates();
    RegisterTrapAndTurretSpellTemplates();
    // Each castable spell shows its cast on the clients.
    RegisterSpellCastViews();
    // Last: it completes the templates registered above.
    RegisterBotSpellParts();
}

} // namespace VT::Gameplay::Abilities
