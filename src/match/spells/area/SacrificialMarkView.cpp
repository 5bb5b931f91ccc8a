/*
 * Shows the marks and hit effects of one sacrificial mark ability on a client. Start tops up a
 * pool of idle mark effects and subscribes to the ability; MarkTarget then takes an effect from
 * the pool, hangs it on the unit and records the pair, and UnmarkTarget stops the effect and gives
 * it back. The pool is shared by the views of a world, while the list of marked units belongs to
 * each view, so an effect made by one view may later serve another.
 */
#include "match/spells/area/SacrificialMarkView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/ParticleSystem.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/SacrificialMarkAbility.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

using Gameplay::Model::DamageAgent;

namespace {
Engine::PerWorld<std::vector<Engine::Ref<Engine::ParticleSystem>>> s_sacrificialMarks;

// Each view has a single damage effect and a single heal effect, so a new hit on another unit
// takes the effect away from the one that showed it before.
void PlayOn(Engine::ParticleSystem* effect, DamageAgent* unit) {
    if (!effect || !unit) {
        return;
    }
    effect->transform().SetParent(&unit->transform(), false);
    effect->transform().setLocalPosition(Engine::Vector3::zero);
    effect->Play();
}
} // namespace

std::vector<Engine::Ref<Engine::ParticleSystem>>& SacrificialMarkView::SharedMarks() {
    return *s_sacrificialMarks;
}

void SacrificialMarkView::Start() {
    SacrificialMarkAbility* spell = _sacrificialMarkAbility.Get();
    if (!spell || !spell->isClient()) {
        return;
    }
    // Effects under a unit or a spell object that is gone have gone with it.
    auto& pool = SharedMarks();
    std::erase_if(pool, [](const Engine::Ref<Engine::ParticleSystem>& mark) { return !mark; });
    // Only idle marks are counted: if earlier views left 4 in the pool, this one adds 2.
    while (pool.size() < MAX_MARKS) {
        Engine::ParticleSystem* mark = NewMark(&transform());
        // Without this exit a template that yields no effect would keep the loop running forever,
        // as the pool would never grow.
        if (!mark) {
            break;
        }
        pool.emplace_back(mark);
    }
    spell->OnMarkTarget.Subscribe({this, &SacrificialMarkView::MarkTarget});
    spell->OnUnmarkTarget.Subscribe({this, &SacrificialMarkView::UnmarkTarget});
    spell->OnTargetDamageReceived.Subscribe({this, &SacrificialMarkView::TargetDamageReceived});
    // Lets OnDestroy skip the unsubscribing when Start returned early or never ran.
    _subscribed = true;
}

void SacrificialMarkView::OnDestroy() {
    if (SacrificialMarkAbility* spell = _sacrificialMarkAbility.Get(); spell && _subscribed) {
        spell->OnMarkTarget.Unsubscribe({this, &SacrificialMarkView::MarkTarget});
        spell->OnUnmarkTarget.Unsubscribe({this, &SacrificialMarkView::UnmarkTarget});
        spell->OnTargetDamageReceived.Unsubscribe({this, &SacrificialMarkView::TargetDamageReceived});
    }
}

// An object without a particle system is destroyed again, so the caller gets a usable mark or null
// and no stray object remains.
Engine::ParticleSystem* SacrificialMarkView::NewMark(Engine::Transform* parent) const {
    Engine::GameObject* object = Engine::Object::Instantiate(_sacrificialMarkTemplate, parent);
    Engine::ParticleSystem* mark = object ? object->GetComponent<Engine::ParticleSystem>() : nullptr;
    if (object && !mark) {
        Engine::Object::Destroy(object);
    }
    return mark;
}

// The result points into the vector and is valid only until an entry is added or erased;
// UnmarkTarget therefore finishes with it before erasing.
const SacrificialMarkView::Marked* SacrificialMarkView::Find(const DamageAgent& unit) const {
    auto found = std::find_if(_markedTargets.begin(), _markedTargets.end(),
                              [&](const Marked& marked) { return marked.Unit.Get() == &unit; });
    return found == _markedTargets.end() ? nullptr : &*found;
}

Engine::ParticleSystem* SacrificialMarkView::MarkOn(const DamageAgent& unit) const {
    const Marked* marked = Find(unit);
    return marked ? marked->Mark.Get() : nullptr;
}

void SacrificialMarkView::MarkTarget(DamageAgent* target) {
    if (!target) {
        return;
    }
    std::erase_if(_markedTargets, [](const Marked& marked) { return !marked.Unit; });
    // One view shows at most one mark on a unit; a repeated call keeps the first effect and takes
    // nothing from the pool.
    if (Find(*target)) {
        return;
    }
    Engine::ParticleSystem* mark = nullptr;
    auto& pool = SharedMarks();
    // A pooled effect may have been destroyed along with the unit it last hung on, so dead
    // references are dropped until a live one turns up or the pool is empty.
    while (!mark && !pool.empty()) {
        mark = pool.back().Get();
        pool.pop_back();
    }
    if (!mark) {
        mark = NewMark(nullptr);
    }
    if (!mark) {
        return;
    }
    mark->transform().SetParent(&target->transform(), false);
    mark->transform().setLocalPosition(_spawnPosition);
    mark->Play();
    _markedTargets.push_back({target, mark});
}

void SacrificialMarkView::UnmarkTarget(DamageAgent* target) {
    const Marked* marked = target ? Find(*target) : nullptr;
    if (!marked) {
        return;
    }
    if (Engine::ParticleSystem* mark = marked->Mark.Get()) {
        mark->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        SharedMarks().emplace_back(mark);
    }
    std::erase_if(_markedTargets, [&](const Marked& entry) { return entry.Unit.Get() == target; });
}

void SacrificialMarkView::TargetDamageReceived(DamageAgent* target, DamageAgent* attacker) {
    PlayOn(_damageParticles.Get(), target);
    PlayOn(_healParticles.Get(), attacker);
}

} // namespace VT::Gameplay::Abilities
