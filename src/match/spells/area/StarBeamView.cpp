/*
 * Switches the ally or enemy effects along with the common tether look when the beam's events
 * arrive. StartBeam picks the side once, and it holds until the next start.
 */
#include "match/spells/area/StarBeamView.h"

#include "engine/core/GameObject.h"
#include "match/session/Team.h"
#include "match/spells/area/StarBeam.h"

namespace VT::Gameplay::Abilities {

Model::TetherAbility* StarBeamView::Tether() const {
    return _model.Get();
}

void StarBeamView::Subscribe() {
    _model->OnStart.Subscribe({this, &StarBeamView::StartBeam});
    _model->OnEnd.Subscribe({this, &StarBeamView::End});
}

void StarBeamView::Unsubscribe() {
    _model->OnStart.Unsubscribe({this, &StarBeamView::StartBeam});
    _model->OnEnd.Unsubscribe({this, &StarBeamView::End});
}

void StarBeamView::StartBeam(std::uint32_t casterId, std::uint32_t targetId) {
    // Must come before SetParticle, which reads it to choose the look.
    _positive = Team::Same(casterId, targetId);
    StartSound();
    SetParticle(true);
}

void StarBeamView::End() {
    StopSound();
    SetParticle(false);
}

void StarBeamView::SetParticle(bool value) {
    // When value is false both objects go off, whichever side was shown.
    if (Engine::GameObject* ally = _allyEffects.Get()) {
        ally->SetActive(value && _positive);
    }
    if (Engine::GameObject* enemy = _enemyEffects.Get()) {
        enemy->SetActive(value && !_positive);
    }
    TetherView::SetParticle(value);
}

} // namespace VT::Gameplay::Abilities
