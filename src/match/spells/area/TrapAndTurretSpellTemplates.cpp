/*
 * Assembles the trap and mirror image objects in code, component by component, and registers each
 * builder under its path. Models and views go on the root object; the parts a view shows are child
 * objects whose pointers are written into its fields. Paths tie the pieces together: the trap's
 * view and the mirror image's spell hold the path of another template, which has to be registered
 * here as well.
 */
#include "match/spells/area/TrapAndTurretSpellTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/spells/ChildObject.h"
#include "match/spells/area/MirrorImageAbilityModel.h"
#include "match/spells/area/MirrorImageArrowController.h"
#include "match/spells/area/MirrorImageTurretModel.h"
#include "match/spells/area/MirrorImageTurretView.h"
#include "match/spells/area/TrapAbility.h"
#include "match/spells/area/TrapAndTurretTemplatePaths.h"
#include "match/spells/area/TrapModel.h"
#include "match/spells/area/TrapView.h"
#include "match/spells/catalogue/BaseProjectileTimer.h"
#include "match/spells/catalogue/MirrorProjectileTimer.h"
#include "match/spells/catalogue/TrapProjectileTimer.h"

namespace VT::Gameplay::Abilities {

namespace {
// The trap's trigger: what a unit must step into to set it off.
constexpr float TrapTriggerRadius = 1.0F;

void BuildTrapObject(Engine::GameObject& root) {
    // TrapModel looks for this collider on its own object in Awake and switches it on only once
    // armed. Without it a trap could be placed but not stepped on.
    auto* collider = root.AddComponent<Engine::SphereCollider>();
    // Measures only the step that sets the trap off; the burst has a reach of its own, taken from
    // the card's radius.
    collider->setRadius(TrapTriggerRadius);
    collider->setIsTrigger(true);
    // Kinematic, so gravity and collisions do not move the placed trap.
    root.AddComponent<Engine::Rigidbody>()->setIsKinematic(true);
    root.AddComponent<TrapModel>();
    auto* view = root.AddComponent<TrapView>();
    view->_activationDrop = &CreateChild(root, "ActivationDrop");
    view->_inkTapSprites.emplace_back(CreateChild(root, "Ink").AddComponent<Engine::SpriteRenderer>());
    // The countdown to the trap's end, with its clock hand.
    Engine::GameObject& timerObject = CreateChild(root, "Timer");
    auto* timer = timerObject.AddComponent<View::TrapProjectileTimer>();
    timer->_background = CreateChild(timerObject, "Background").AddComponent<Engine::Image>();
    timer->_circle = CreateChild(timerObject, "Circle").AddComponent<Engine::Image>();
    timer->_arrow = CreateChild(timerObject, "Arrow").AddComponent<Engine::Image>();
    view->_projectileTimer = timer;
    view->_darkTrapTemplate = TrapAndTurretTemplatePaths::DarkTrap;
}

void BuildTurret(Engine::GameObject& root) {
    auto* turret = root.AddComponent<MirrorImageTurretModel>();
    turret->_arrowController = root.AddComponent<MirrorImageArrowController>();
    auto* view = root.AddComponent<MirrorImageTurretView>();
    view->_turretEnterParticles = &CreateChild(root, "EnterParticles");
    view->_turretParticles = &CreateChild(root, "TurretParticles");
    view->_turretExitParticles = &CreateChild(root, "ExitParticles");
    view->_cloneModel = &CreateChild(root, "Clone");
    // The turret's countdown stays where it was shown, coloured by friend or foe.
    Engine::GameObject& timerObject = CreateChild(root, "Timer");
    // No arrow is set on this timer, unlike the trap's; it takes two colours instead, blue for an
    // ally and red for an enemy.
    auto* timer = timerObject.AddComponent<View::MirrorProjectileTimer>();
    timer->_background = CreateChild(timerObject, "Background").AddComponent<Engine::Image>();
    timer->_circle = CreateChild(timerObject, "Circle").AddComponent<Engine::Image>();
    timer->_allyColor = Engine::Color(0.2F, 0.6F, 1.0F, 1.0F);
    timer->_enemyColor = Engine::Color(1.0F, 0.25F, 0.2F, 1.0F);
    view->_projectileTimer = timer;
}
} // namespace

void RegisterTrapAndTurretSpellTemplates() {
    Engine::RegisterNetworkTemplate(TrapAndTurretTemplatePaths::TrapSpell, [](Engine::GameObject& root) {
        auto* spell = root.AddComponent<TrapAbility>();
        // The masks are joined, so a layer in either one counts as a wall. The field has to be set
        // before TrapAbility::Initialize, which builds its wall detector from it.
        spell->_mask = Engine::LayerMask::GetMask({"Wall"}) | LevelConfigurator::WALL_MASK;
        root.AddComponent<AuthorityOverUserId>();
    });
    // The trap spell is given no path here: it reads one from its card's projectile module, which
    // therefore has to name this same path.
    Engine::RegisterNetworkTemplate(TrapAndTurretTemplatePaths::TrapObject, &BuildTrapObject);
    // A plain template, not a network one: the server does not spawn it, and it is absent from the
    // Networked list of paths.
    Engine::ObjectTemplates::Register(TrapAndTurretTemplatePaths::DarkTrap,
                                      [](Engine::GameObject& root) { root.AddComponent<DarkTrap>(); });
    Engine::RegisterNetworkTemplate(TrapAndTurretTemplatePaths::MirrorImageSpell, [](Engine::GameObject& root) {
        root.AddComponent<MirrorImageAbilityModel>()->_turretTemplate = TrapAndTurretTemplatePaths::Turret;
        root.AddComponent<AuthorityOverUserId>();
    });
    Engine::RegisterNetworkTemplate(TrapAndTurretTemplatePaths::Turret, &BuildTurret);
}

} // namespace VT::Gameplay::Abilities
