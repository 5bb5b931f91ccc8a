/*
 * Keeps one table of template paths with the functions that assemble their objects, and serves it
 * in two ways: registration hands path and builder to the engine, and the path list names the same
 * entries. Since both read the one table, a new spell added there is registered and listed
 * together.
 */
#include "match/spells/catalogue/PlacedSpellTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/spells/CollisionDetector.h"
#include "match/spells/catalogue/Gravity.h"
#include "match/spells/catalogue/Meteor.h"
#include "match/spells/catalogue/MoonBeam.h"
#include "match/spells/catalogue/StunArc.h"
#include "match/spells/catalogue/SunRay.h"

#include <functional>
#include <utility>

namespace VT::Gameplay::Abilities {

namespace {

// A template's path and the function that fills an empty root object with its components.
struct Entry {
    std::string Path;
    Engine::ObjectTemplates::Builder Builder;
};

// The sun ray's column: a unit wide and four high, standing on the ground under the ray.
constexpr Engine::Vector3 SunRayColumn{1.0F, 4.0F, 1.0F};

// Spell templates carry nothing but their ability component; the projectile templates below need
// builders of their own.
template <class Spell> Engine::ObjectTemplates::Builder SpellOnly() {
    return [](Engine::GameObject& root) { root.AddComponent<Spell>(); };
}

// Built on first use and kept for the life of the process, so registering again for another world
// reuses the same builders.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"Templates/Abilities/StunArcProjectile", SpellOnly<StunArcProjectileAbility>()},
        {"Templates/Projectiles/StunArcShell",
         [](Engine::GameObject& root) {
             // The authority goes on before the projectile, whose Awake looks it up on this
             // object.
             root.AddComponent<AuthorityOverUserId>();
             root.AddComponent<Gameplay::Model::StunArcProjectile>();
             Engine::GameObject& shell = Engine::GameObject::Create("Shell");
             shell.transform().SetParent(&root.transform(), false);
             // The shell starts hidden; the view switches it on when a shot begins and off when
             // the flight ends.
             shell.SetActive(false);
             // The view can't find the child by itself: without this link it would still show the
             // marker but fly no shell.
             root.AddComponent<Gameplay::Model::StunArcProjectileView>()->_projectile = &shell.transform();
         }},
        {"Spells/Gravity", SpellOnly<GravityAbility>()},
        {"Spells/Gravity/GravityWell",
         [](Engine::GameObject& root) {
             root.AddComponent<AuthorityOverUserId>();
             root.AddComponent<Gameplay::Model::GravityProjectileModel>();
         }},
        {"Spells/Sunray", SpellOnly<SunRayAbility>()},
        {"Spells/Projectiles/SunRay",
         [](Engine::GameObject& root) {
             root.AddComponent<Gameplay::Model::SunRayProjectile>();
             // Switched on while the ray runs; the loose props lie on the default layer.
             auto* column = root.AddComponent<Engine::BoxCollider>();
             column->setIsTrigger(true);
             column->setSize(SunRayColumn);
             // The box is centred on its middle, so half the height lifts its base to the ground:
             // 4 / 2 = 2 makes it span 0 to 4.
             column->setCenter({0, SunRayColumn.y / 2, 0});
             // Off until the view's start handler enables it, so an idle pooled ray touches no
             // props.
             column->setEnabled(false);
             root.AddComponent<Model::CollisionDetector>()->_collisionMask = Engine::LayerMask::GetMask({"Default"});
             // Added last because its Awake looks up the collider, the projectile and the detector
             // on this object.
             root.AddComponent<Gameplay::Model::SunRayProjectileView>();
         }},
        {"Spells/Moonblast", SpellOnly<MoonBeamAbility>()},
        {"Spells/Projectiles/MoonBeam",
         [](Engine::GameObject& root) {
             root.AddComponent<AuthorityOverUserId>();
             root.AddComponent<Gameplay::Model::MoonBeamProjectile>();
             root.AddComponent<Gameplay::Model::MoonBeamProjectileView>();
         }},
        {"Spells/Meteor", SpellOnly<MeteorAbility>()},
        {"Spells/Projectiles/Meteor",
         [](Engine::GameObject& root) {
             root.AddComponent<AuthorityOverUserId>();
             root.AddComponent<Gameplay::Model::MeteorProjectile>();
             root.AddComponent<Gameplay::Model::MeteorProjectileView>();
         }},
    };
    return entries;
}

} // namespace

void RegisterPlacedSpellTemplates() {
    for (const Entry& entry : Entries()) {
        // The entry stays in the table; the path and builder are passed on from it.
        Engine::RegisterNetworkTemplate(entry.Path, entry.Builder);
    }
}

const std::vector<std::string>& PlacedSpellTemplatePaths() {
    // Computed once from the table, in table order; callers share the same list by reference.
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> all;
        for (const Entry& entry : Entries()) {
            all.push_back(entry.Path);
        }
        return all;
    }();
    return paths;
}

} // namespace VT::Gameplay::Abilities
