/*
 * Small stateless steps on an optional particle reference, each resolving it once and acting on
 * the system it finds, so views can chain them without null checks of their own.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"

namespace VT::Gameplay::View {

// A view's particle references may be left unset in its template: each step below does nothing then.

inline void PlayIfPresent(const Engine::Ref<Engine::ParticleSystem>& particles) {
    if (Engine::ParticleSystem* system = particles.Get()) {
        system->Play();
    }
}

inline void ClearIfPresent(const Engine::Ref<Engine::ParticleSystem>& particles) {
    if (Engine::ParticleSystem* system = particles.Get()) {
        system->Clear();
    }
}

// Sets the local scale outright: repeated calls do not add up, and a parent's scale still applies
// on top.
inline void ScaleIfPresent(const Engine::Ref<Engine::ParticleSystem>& particles, const Engine::Vector3& scale) {
    if (Engine::ParticleSystem* system = particles.Get()) {
        system->transform().setLocalScale(scale);
    }
}

// Switches the whole game object, so other components on it go on or off with the particles.
inline void SetActiveIfPresent(const Engine::Ref<Engine::ParticleSystem>& particles, bool active) {
    if (Engine::ParticleSystem* system = particles.Get()) {
        system->gameObject().SetActive(active);
    }
}

} // namespace VT::Gameplay::View
