#include "match/spells/projectiles/ProjectileSpellTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/arena/SyncRigidbody.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/spells/CollisionDetector.h"
#include "match/spells/projectiles/ArcaneBoltAbility.h"
#include "match/spells/projectiles/BurstAbilities.h"
#include "match/spells/projectiles/DivineWaveProjectileModel.h"
#include "match/spells/projectiles/ExplodeProjectileModel.h"
#include "match/spells/projectiles/GlobalProjectile.h"
#include "match/spells/projectiles/IcePathProjectileModel.h"
#include "match/spells/projectiles/NeedlesAbility.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"
#include "match/spells/projectiles/ProjectileComponentsEnabler.h"
#include "match/spells/projectiles/ProjectileModel.h"
#include "match/spells/projectiles/ShrapnelAbilityModel.h"
#include "match/spells/projectiles/SmallProjectiles.h"
#include "match/spells/projectiles/SwapProjectileModel.h"
#include "match/spells/projectiles/TutorialFireballAbility.h"

#include <functional>
#include <utility>

namespace VT::Gameplay::Abilities {

namespace {
using Builder = std::function<void(Engine::GameObject&)>;

// The trigger box of a flying projectile: as wide as a bolt, as tall as an avatar's middle.
constexpr Engine::Vector3 BoltBox{0.6F, 1.0F, 0.6F};

template <class T> void FlyingProjectile(Engine::GameObject& root) {
    root.setTag(ProjectileModel::ProjectileTag);
    auto* body = root.AddComponent<Engine::Rigidbody>();
    body->setUseGravity(false);
    body->setSleepThreshold(0.0F);
    auto* box = root.AddComponent<Engine::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(BoltBox);
    // The server streams the body to the clients during a flight; the model switches body, collider and
    // stream on at each launch and off at its end. A fresh projectile waits in its pool switched off: a
    // dedicated server has no client start-up to switch it off, and would stream every idle one.
    auto* sync = root.AddComponent<SyncRigidbody>();
    sync->UpdateType = UpdateType::Server;
    sync->setEnabled(false);
    root.AddComponent<ProjectileComponentsEnabler>();
    root.AddComponent<AuthorityOverUserId>();
    root.AddComponent<T>();
}

template <class T> void Spell(Engine::GameObject& root) {
    root.AddComponent<T>();
}

// A spell its owner's client sends commands to.
template <class T> void CommandedSpell(Engine::GameObject& root) {
    root.AddComponent<AuthorityOverUserId>();
    root.AddComponent<T>();
}

struct Part {
    const char* ClassName;
    Builder Build;
};

template <class T> Part SpellPart(const char* name) {
    return {name, Spell<T>};
}
template <class T> Part CommandedSpellPart(const char* name) {
    return {name, CommandedSpell<T>};
}
template <class T> Part ProjectilePart(const char* name) {
    return {name, FlyingProjectile<T>};
}

Engine::PerWorld<std::function<void(Engine::GameObject&)>> s_icePathWaveViewParts;

// The ice path's wave, with the path it lays: a trigger box from the launch point forwards (one unit long,
// stretched by the path's scale) whose relay reports contacts, the wave's visible part and the path's effect.
void IcePathWave(Engine::GameObject& root) {
    FlyingProjectile<IcePathProjectileModel>(root);
    auto* wave = root.GetComponent<IcePathProjectileModel>();
    Engine::GameObject& path = Engine::GameObject::Create("IcePath");
    path.transform().SetParent(&root.transform(), false);
    Engine::GameObject& trigger = Engine::GameObject::Create("IcePathTrigger");
    trigger.transform().SetParent(&path.transform(), false);
    Engine::GameObject& relay = Engine::GameObject::Create("IcePathRelay");
    relay.transform().SetParent(&trigger.transform(), false);
    // Its own wave, and other projectiles, pass the path by.
    relay.setTag(ProjectileModel::ProjectileTag);
    auto* body = relay.AddComponent<Engine::Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
    auto* box = relay.AddComponent<Engine::BoxCollider>();
    box->setIsTrigger(true);
    box->setCenter({0, 1, 0.5F});
    box->setSize({1.2F, 1, 1});
    relay.AddComponent<Gameplay::Model::OnTriggerEnterEvent>();
    Engine::GameObject& visual = Engine::GameObject::Create("Wave");
    visual.transform().SetParent(&root.transform(), false);
    Engine::GameObject& particles = Engine::GameObject::Create("PathParticles");
    particles.transform().SetParent(&path.transform(), false);
    wave->_icePathParent = &path.transform();
    wave->_icePathTrigger = &trigger.transform();
    wave->_projectile = &visual;
    wave->_particleTransform = &particles.transform();
    if (const std::function<void(Engine::GameObject&)>& addParts = *s_icePathWaveViewParts) {
        addParts(root);
    }
}

// The divine wave strikes every enemy on its way out.
void PiercingWave(Engine::GameObject& root) {
    FlyingProjectile<DivineWaveProjectileModel>(root);
    root.GetComponent<DivineWaveProjectileModel>()->_isPiercing = true;
}

struct Row {
    const char* CardId;
    const char* SpellTemplate;
    Part SpellKind;
    // Each projectile template of the card with its class; the first is the card's projectile module's.
    std::vector<std::pair<const char*, Part>> Projectiles;
};

// The classes follow the card's modules: damage, projectile and physics modules (with optional modifier and
// rag-doll ones) make a plain single shot; a rag-doll module with a force range (MinForce..MaxForce) and a
// radius makes an exploding one; the needles, shrapnel and healing (divine wave) modules and the burst
// cards' projectile series select their own spells and projectiles. The wind blast's gust flies through what
// it strikes, and the steered bolt's caster steers its exploding shot.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = [] {
        const Part basic = SpellPart<BasicProjectileAbility>("BasicProjectileAbility");
        const Part flying = ProjectilePart<ProjectileModel>("ProjectileModel");
        return std::vector<Row>{
            {"200002", "Spells/Fireball", basic, {{"Spells/Projectiles/Fireball", flying}}},
            {"tutorial_fireball",
             "Spells/FireballTutorial",
             SpellPart<TutorialFireballAbility>("TutorialFireballAbility"),
             {{"Spells/Projectiles/FireballTutorial", flying}}},
            {"200003", "Spells/Net", basic, {{"Spells/Projectiles/Net", flying}}},
            {"200005", "Spells/Icebolt", basic, {{"Spells/Projectiles/Icebolt", flying}}},
            {"200014", "Spells/Incinerate", basic, {{"Spells/Projectiles/Incinerate", flying}}},
            {"200037", "Spells/Stun", basic, {{"Spells/Projectiles/StunBolt", flying}}},
            {"200007",
             "Spells/Pyroblaze",
             basic,
             {{"Spells/Projectiles/Pyroblaze", ProjectilePart<PyroblazeProjectileModel>("PyroblazeProjectileModel")}}},
            {"200032",
             "Spells/Boulder",
             basic,
             {{"Spells/Projectiles/Boulder", ProjectilePart<ExplodeProjectileModel>("ExplodeProjectileModel")}}},
            {"200026",
             "Spells/Fireburst",
             CommandedSpellPart<FireBurstAbility>("FireBurstAbility"),
             {{"Spells/Projectiles/FireburstBolt", flying}}},
            {"200046",
             "Templates/Abilities/Megaburst",
             CommandedSpellPart<MegaBurstAbility>("MegaBurstAbility"),
             {{"Templates/Projectiles/MegaburstBolt",
               ProjectilePart<MegaBurstProjectileModel>("MegaBurstProjectileModel")}}},
            {"200064",
             "Templates/Abilities/WindBlast",
             basic,
             {{"Templates/Projectiles/WindBlast", ProjectilePart<WindProjectileModel>("WindProjectileModel")}}},
            {"200070",
             "Templates/Abilities/SteeredBolt",
             SpellPart<GlobalProjectileAbility>("GlobalProjectileAbility"),
             {{"Templates/Projectiles/SteeredBolt",
               ProjectilePart<Gameplay::Model::GlobalProjectileModel>("GlobalProjectileModel")}}},
            {"200031",
             "Spells/Needles",
             SpellPart<NeedlesAbility>("NeedlesAbility"),
             {{"Spells/Projectiles/Needle", ProjectilePart<NeedleProjectileModel>("NeedleProjectileModel")}}},
            {"200060",
             "Templates/Abilities/ArcaneBolt",
             SpellPart<ArcaneBoltAbility>("ArcaneBoltAbility"),
             {{"Templates/Projectiles/ArcaneBolt", flying}}},
            {"200060_2",
             "Templates/Abilities/ArcaneBoltBoosted",
             SpellPart<ArcaneBoltAbility>("ArcaneBoltAbility"),
             {{"Templates/Projectiles/ArcaneBoltBoosted", flying}}},
            {"200039",
             "Spells/Swap",
             basic,
             {{"Spells/Projectiles/SwapBolt",
               ProjectilePart<Gameplay::Model::SwapProjectileModel>("SwapProjectileModel")}}},
            {"200042",
             "Spells/Divinewave",
             basic,
             {{"Spells/Projectiles/DivineWave", Part{"DivineWaveProjectileModel", PiercingWave}}}},
            {"200062",
             "Templates/Abilities/IcePath",
             basic,
             {{"Templates/Projectiles/IcePathWave", Part{"IcePathProjectileModel", IcePathWave}}}},
            {"200061",
             "Templates/Abilities/Shrapnel",
             SpellPart<ShrapnelAbilityModel>("ShrapnelAbilityModel"),
             {{"Templates/Projectiles/ShrapnelShell", ProjectilePart<ShrapnelProjectile>("ShrapnelProjectile")},
              {"Templates/Projectiles/ShrapnelFragment",
               ProjectilePart<ShrapnelSmallProjectile>("ShrapnelSmallProjectile")}}},
        };
    }();
    return rows;
}
} // namespace

const std::vector<ProjectileSpellChoice>& ProjectileSpellChoices() {
    static const std::vector<ProjectileSpellChoice> choices = [] {
        std::vector<ProjectileSpellChoice> made;
        for (const Row& row : Rows()) {
            ProjectileSpellChoice choice{row.CardId, row.SpellTemplate, row.SpellKind.ClassName, {}, {}, {}};
            for (const auto& [path, part] : row.Projectiles) {
                choice.ProjectileTemplates.emplace_back(path);
                choice.ProjectileClasses.emplace_back(part.ClassName);
            }
            choice.ProjectileClass = choice.ProjectileClasses.empty() ? std::string() : choice.ProjectileClasses[0];
            made.push_back(std::move(choice));
        }
        return made;
    }();
    return choices;
}

void SetIcePathWaveViewParts(std::function<void(Engine::GameObject& wave)> addParts) {
    *s_icePathWaveViewParts = std::move(addParts);
}

void RegisterProjectileSpellTemplates() {
    for (const Row& row : Rows()) {
        Engine::RegisterNetworkTemplate(row.SpellTemplate, row.SpellKind.Build);
        for (const auto& [path, part] : row.Projectiles) {
            Engine::RegisterNetworkTemplate(path, part.Build);
        }
    }
}

std::vector<std::string> ProjectileSpellTemplatePaths() {
    std::vector<std::string> paths;
    for (const ProjectileSpellChoice& choice : ProjectileSpellChoices()) {
        paths.push_back(choice.SpellTemplate);
        paths.insert(paths.end(), choice.ProjectileTemplates.begin(), choice.ProjectileTemplates.end());
    }
    return paths;
}

} // namespace VT::Gameplay::Abilities
