/*
 * Once the spell has its owner and card, copies the template effect onto two elbow bones of the
 * owner's rig, then plays or clears the copies as the spell's modifier starts and ends. Each rig
 * the renderer reports later goes through the same copying, which replaces the two references the
 * play and stop handlers use. The owner's death clears the effect too.
 */
#include "match/spells/OverpowerAbilityView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "match/session/Player.h"
#include "match/spells/ModifierAbilityModel.h"
#include "match/spells/SpellWaits.h"

#include <string_view>

namespace VT::Gameplay::Abilities {

namespace {
// Depth-first search by exact name; the root itself is not tested. A child is compared before its
// own descendants, and its whole subtree before the next sibling: if the first child holds an
// ElbowL and the second child is itself named ElbowL, the one inside the first child is returned.
Engine::Transform* FindBone(Engine::Transform& root, std::string_view name) {
    for (int i = 0; i < root.childCount(); ++i) {
        Engine::Transform* child = root.GetChild(i);
        if (child->gameObject().name() == name) {
            return child;
        }
        if (Engine::Transform* found = FindBone(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

void Play(Engine::ParticleSystem* particles) {
    if (particles) {
        particles->Play(true);
    }
}

void StopAndClear(Engine::ParticleSystem* particles) {
    if (particles) {
        particles->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}
} // namespace

void OverpowerAbilityView::Start() {
    _ability = GetComponent<ModifierAbilityModel>();
    StartCoroutine(Initialize());
}

Engine::Task<> OverpowerAbilityView::Initialize() {
    co_await UntilOwnerAndCard(_ability);
    ModifierAbilityModel* ability = _ability.Get();
    VT::Player* player = ability ? ability->Owner() : nullptr;
    // Leaving here keeps _subscribed false, so OnDestroy has nothing to undo.
    if (!player) {
        co_return;
    }
    _rendererManager = player->RendererManager;
    _ownerAgent = player->DamageAgent;
    if (ARendererManager* renderer = _rendererManager.Get()) {
        // Serves a rig that is already set up; the subscription below covers the later ones.
        if (Engine::Transform* rig = renderer->Rig()) {
            InstantiateOverpowerParticles(*rig);
        }
        renderer->OnSetupRig.Subscribe({this, &OverpowerAbilityView::OnRigChanged});
    }
    ability->OnStart.Subscribe({this, &OverpowerAbilityView::OnStart});
    ability->OnEnd.Subscribe({this, &OverpowerAbilityView::OnEnd});
    if (ADamageAgent* agent = _ownerAgent.Get()) {
        agent->OnDied.Subscribe({this, &OverpowerAbilityView::OnDied});
    }
    _subscribed = true;
}

void OverpowerAbilityView::OnDestroy() {
    if (!_subscribed) {
        return;
    }
    if (ARendererManager* renderer = _rendererManager.Get()) {
        renderer->OnSetupRig.Unsubscribe({this, &OverpowerAbilityView::OnRigChanged});
    }
    if (ModifierAbilityModel* ability = _ability.Get()) {
        ability->OnStart.Unsubscribe({this, &OverpowerAbilityView::OnStart});
        ability->OnEnd.Unsubscribe({this, &OverpowerAbilityView::OnEnd});
    }
    if (ADamageAgent* agent = _ownerAgent.Get()) {
        agent->OnDied.Unsubscribe({this, &OverpowerAbilityView::OnDied});
    }
}

void OverpowerAbilityView::OnRigChanged(Engine::Transform* rig) {
    if (rig) {
        InstantiateOverpowerParticles(*rig);
    }
}

void OverpowerAbilityView::InstantiateOverpowerParticles(Engine::Transform& rig) {
    Engine::ParticleSystem* prefab = _overpowerParticleTemplate.Get();
    if (!prefab) {
        return;
    }
    // The copy is parented to the bone and so moves with it. A missing bone gives null, and that
    // side simply shows nothing.
    auto copyAt = [&](const char* bone) -> Engine::ParticleSystem* {
        Engine::Transform* elbow = FindBone(rig, bone);
        Engine::GameObject* copy = elbow ? Engine::Object::Instantiate(prefab->gameObject(), elbow) : nullptr;
        return copy ? copy->GetComponent<Engine::ParticleSystem>() : nullptr;
    };
    Engine::ParticleSystem* left = copyAt(LeftElbow);
    if (left) {
        // Multiplying on the right turns the left copy half a turn about its own Y axis: a local
        // yaw of 30 degrees becomes 210.
        left->transform().setLocalRotation(left->transform().localRotation() * Engine::Quaternion::Euler(0, 180, 0));
    }
    _overpowerParticlesLeft = left;
    _overpowerParticlesRight = copyAt(RightElbow);
}

void OverpowerAbilityView::OnStart() {
    Play(_overpowerParticlesLeft.Get());
    Play(_overpowerParticlesRight.Get());
}

// Clearing as well as stopping removes the particles already emitted instead of letting them live
// out their time.
void OverpowerAbilityView::OnEnd() {
    StopAndClear(_overpowerParticlesLeft.Get());
    StopAndClear(_overpowerParticlesRight.Get());
}

void OverpowerAbilityView::OnDied(const Gameplay::Model::DeathData&) {
    OnEnd();
}

} // namespace VT::Gameplay::Abilities
