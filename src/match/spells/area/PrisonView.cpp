/*
 * Runs one showing of a pooled prison, from its enabling to its disabling. Enabling starts the
 * loop sound, tints the particles and starts a timer that raises the three events in turn and then
 * switches the object off; disabling stops the timer and plays the breaking effect. The object is
 * used again for later showings, so disabling has to stop what enabling started, and SetData has
 * to be called before enabling for its delay to count.
 */
#include "match/spells/area/PrisonView.h"

#include "data/records/ArenaRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/ColorUtility.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/Player.h"
#include "match/spells/area/PrisonAbility.h"
#include "match/spells/area/detail/LoopSound.h"
#include "match/spells/catalogue/PlacedSpellSides.h"

namespace VT::Gameplay::Abilities {

void PrisonView::Awake() {
    _emitter = GetComponent<Engine::AudioEmitter>();
    // The breaking effect plays on where the prison was after the prison is hidden.
    if (Engine::ParticleSystem* effect = _effectOnDisable.Get()) {
        // Detached, because a child would be switched off together with the prison and its effect
        // would not be seen.
        effect->transform().SetParent(nullptr, true);
        effect->transform().setLocalScale({1.6F, 1, 1.6F});
    }
}

void PrisonView::OnEnable() {
    Detail::StartLoop(_emitter.Get());
    ColorForLocalPlayer();
    _activity = StartCoroutine(ActivityTimer());
}

void PrisonView::OnDisable() {
    // A prison hidden early still has its timer waiting; left running, it could raise OnInitial or
    // OnEnd and hide the object during the next showing.
    if (_activity.IsRunning()) {
        StopCoroutine(_activity);
    }
    if (Engine::ParticleSystem* effect = _effectOnDisable.Get()) {
        effect->Clear();
        effect->transform().setPosition(transform().position());
        effect->transform().setRotation(transform().rotation());
        effect->Play();
    }
    Detail::StopLoop(_emitter.Get());
    if (Engine::Animator* shards = _endAnimator.Get()) {
        shards->Play(ShardsDisappear);
    }
}

void PrisonView::OnDestroy() {
    // Having no parent, the effect would outlive the prison, so it is destroyed by hand.
    if (Engine::ParticleSystem* effect = _effectOnDisable.Get()) {
        Engine::Object::Destroy(&effect->gameObject());
    }
}

// With a delay of 1.4 and a Duration of 4, OnStart comes at 0 s, OnInitial at 1.4 s and OnEnd at
// 5.4 s, right before the object hides itself.
Engine::Task<> PrisonView::ActivityTimer() {
    OnStart.Invoke();
    co_await Engine::WaitForSeconds(_delayedAppearance);
    OnInitial.Invoke();
    co_await Engine::WaitForSeconds(Duration);
    OnEnd.Invoke();
    gameObject().SetActive(false);
}

void PrisonView::ColorForLocalPlayer() {
    if (!View::PlacedSpellSides::IsTeamMatch() || !VT::Player::My()) {
        return;
    }
    // The side is the caster's, found through the parents, so the prison must already sit under
    // its spell when it is enabled.
    const PrisonAbility* spell = GetComponentInParent<PrisonAbility>();
    const auto data = RecordsRegistryData::ProtectivePrisonData();
    if (spell && data) {
        SetParticlesColor(View::PlacedSpellSides::OnMyTeam(spell->OwnerId.Get()), *data);
    }
}

void PrisonView::SetParticlesColor(bool sameTeam, const DataContainers::PrisonData& data) {
    SetPackColor(sameTeam ? data.Blue_PrisonPack1 : data.Red_PrisonPack1, _prison_pack_1);
    SetPackColor(sameTeam ? data.Blue_PrisonPack2 : data.Red_PrisonPack2, _prison_pack_2);
    SetPackColor(sameTeam ? data.Blue_PrisonPack3 : data.Red_PrisonPack3, _prison_pack_3);
    SetPackColor(sameTeam ? data.Blue_PrisonStartPack1 : data.Red_PrisonStartPack1, _prison_start_pack_1);
    SetPackColor(sameTeam ? data.Blue_PrisonStartPack2 : data.Red_PrisonStartPack2, _prison_start_pack_2);
    SetPackColor(sameTeam ? data.Blue_PrisonStartPack3 : data.Red_PrisonStartPack3, _prison_start_pack_3);
    SetPackColor(sameTeam ? data.Blue_PrisonStartPack4 : data.Red_PrisonStartPack4, _prison_start_pack_4);
}

void PrisonView::SetPackColor(const std::string& color, const Pack& pack) {
    Engine::Color parsed;
    // The colour is stored without the hash: 3A7FFF is parsed as #3A7FFF.
    if (!Engine::ColorUtility::TryParseHtmlString("#" + color, parsed)) {
        return;
    }
    for (const auto& ref : pack) {
        if (Engine::ParticleSystem* particles = ref.Get()) {
            particles->main().startColor = parsed;
        }
    }
}

} // namespace VT::Gameplay::Abilities
