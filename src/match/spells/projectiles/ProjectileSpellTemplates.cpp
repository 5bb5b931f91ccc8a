#include "match/spells/projectiles/ProjectileSpellTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"
#include "match/spells/projectiles/ProjectileModel.h"

#include <functional>
#include <map>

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
    root.AddComponent<AuthorityOverUserId>();
    root.AddComponent<T>();
}

template <class T> void Spell(Engine::GameObject& root) {
    root.AddComponent<T>();
}

struct Family {
    const char* SpellClass;
    Builder SpellBuilder;
    const char* ProjectileClass;
    Builder ProjectileBuilder;
};

const std::map<std::string, Family>& Families() {
    static const std::map<std::string, Family> families = {
        {"Basic",
         {"BasicProjectileAbility", Spell<BasicProjectileAbility>, "ProjectileModel",
          FlyingProjectile<ProjectileModel>}},
    };
    return families;
}

struct Row {
    ProjectileSpellChoice Choice;
    const char* FamilyName;
};

// A card with damage, projectile and physics modules (and optionally modifier and rag-doll ones) that flies
// straight and strikes the first enemy it meets is a plain single shot.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {{"200002", "Spells/Fireball", "", {"Spells/Projectiles/Fireball"}, ""}, "Basic"},
        {{"200003", "Spells/Net", "", {"Spells/Projectiles/Net"}, ""}, "Basic"},
        {{"200005", "Spells/Icebolt", "", {"Spells/Projectiles/Icebolt"}, ""}, "Basic"},
        {{"200014", "Spells/Incinerate", "", {"Spells/Projectiles/Incinerate"}, ""}, "Basic"},
        {{"200037", "Spells/Stun", "", {"Spells/Projectiles/StunBolt"}, ""}, "Basic"},
    };
    return rows;
}
} // namespace

const std::vector<ProjectileSpellChoice>& ProjectileSpellChoices() {
    static const std::vector<ProjectileSpellChoice> choices = [] {
        std::vector<ProjectileSpellChoice> made;
        for (const Row& row : Rows()) {
            ProjectileSpellChoice choice = row.Choice;
            const Family& family = Families().at(row.FamilyName);
            choice.SpellClass = family.SpellClass;
            choice.ProjectileClass = family.ProjectileClass;
            made.push_back(std::move(choice));
        }
        return made;
    }();
    return choices;
}

void RegisterProjectileSpellTemplates() {
    for (const Row& row : Rows()) {
        const Family& family = Families().at(row.FamilyName);
        Engine::RegisterNetworkTemplate(row.Choice.SpellTemplate, family.SpellBuilder);
        for (const std::string& path : row.Choice.ProjectileTemplates) {
            Engine::RegisterNetworkTemplate(path, family.ProjectileBuilder);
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
