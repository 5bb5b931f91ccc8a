/*
 * Holds one table that pairs each chaining, homing or tether template path with the function that
 * fills its root object. Spell entries attach an ability component, and projectile entries build
 * the model's parts first and then the view on top of them. RegisterHomingSpellTemplates and
 * HomingSpellTemplatePaths both read this table, so an entry added there is registered and listed
 * without further edits.
 */
#include "match/spells/catalogue/HomingSpellTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "match/spells/catalogue/ArcaneMissiles.h"
#include "match/spells/catalogue/ArcaneViews.h"
#include "match/spells/catalogue/ChainLightning.h"
#include "match/spells/catalogue/ChainLightningView.h"
#include "match/spells/catalogue/Curse.h"
#include "match/spells/catalogue/CurseViews.h"
#include "match/spells/catalogue/GrappleProjectileModel.h"
#include "match/spells/catalogue/Lightning.h"
#include "match/spells/catalogue/LinkModel.h"
#include "match/spells/catalogue/TetherViews.h"

#include <functional>
#include <utility>

namespace VT::Gameplay::Abilities {

namespace {
using Builder = std::function<void(Engine::GameObject&)>;

// Builder for a spell whose object needs nothing but its ability component; naming it with a type,
// as in Spell<CurseAbility>, gives a function that fits the table.
template <class T> void Spell(Engine::GameObject& root) {
    root.AddComponent<T>();
}

// Built on the first call and kept for the rest of the run, so callers may hold the reference.
const std::vector<std::pair<std::string, Builder>>& Templates() {
    static const std::vector<std::pair<std::string, Builder>> templates = {
        {"Spells/Arcanemissiles",
         [](Engine::GameObject& root) {
             root.AddComponent<ArcaneMissiles>();
             auto* view = root.AddComponent<ArcaneMissilesAbilityView>();
             Engine::GameObject& radius = Engine::GameObject::Create("Radius");
             // Passing false keeps the child's local placement, so the radius sits at the spell's
             // own origin.
             radius.transform().SetParent(&root.transform(), false);
             view->_radiusSprite = &radius;
         }},
        {"Spells/Projectiles/ArcaneMissile",
         [](Engine::GameObject& root) {
             Arcane::BuildTemplate(root);
             ArcaneView::BuildOn(root);
         }},
        {"Spells/Chainedlightning", Spell<ChainLightning>},
        {"Spells/Projectiles/ChainLightning",
         [](Engine::GameObject& root) {
             // The model's parts go on before the view, here as in the other projectile entries.
             ChainLightningProjectileModel::BuildTemplate(root);
             ChainLightningView::BuildOn(root);
         }},
        // The jumping bolt effect, started by whatever calls its Use.
        {"Spells/Lightning", Lightning::BuildTemplate},
        {"Spells/Curse", Spell<CurseAbility>},
        {"Spells/Projectiles/CurseSpirit",
         [](Engine::GameObject& root) {
             CurseProjectile::BuildTemplate(root);
             CurseProjectileView::BuildOn(root);
         }},
        {"Spells/Link", Spell<LinkAbility>},
        {"Spells/Projectiles/Link",
         [](Engine::GameObject& root) {
             LinkModel::BuildTemplate(root);
             LinkView::BuildUnder(root);
         }},
        {"Templates/Abilities/Grapple", Spell<GrappleAbility>},
        {"Templates/Projectiles/GrappleHook",
         [](Engine::GameObject& root) {
             GrappleProjectileModel::BuildTemplate(root);
             GrappleView::BuildUnder(root);
         }},
    };
    return templates;
}
} // namespace

void RegisterHomingSpellTemplates() {
    for (const auto& [path, builder] : Templates()) {
        Engine::RegisterNetworkTemplate(path, builder);
    }
}

const std::vector<std::string>& HomingSpellTemplatePaths() {
    // The paths are copied out once, in table order, and the returned reference stays valid.
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> list;
        for (const auto& entry : Templates()) {
            list.push_back(entry.first);
        }
        return list;
    }();
    return paths;
}

} // namespace VT::Gameplay::Abilities
