/*
 * Keeps the visible parts of a tether on its two ends. A coroutine begun in Start waits for the
 * card, sizes the range sprite and lets the derived view subscribe; SetParticle shows or hides the
 * parts, and LateUpdate moves them while the tether holds. The tether, its owner and its target
 * are read anew on each use, because each of them may be missing.
 */
#include "match/spells/area/TetherView.h"

#include "match/spells/PresentationStandIns.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/spells/area/TetherAbility.h"
#include "match/spells/area/detail/LoopSound.h"

namespace VT::Gameplay::Abilities {

void TetherView::Start() {
    StartCoroutine(Initialise());
}

Engine::Task<> TetherView::Initialise() {
    // A vanished tether ends the wait too, or the routine would go on waiting for a card that
    // cannot come; hence the second look at Tether() below.
    Engine::WaitUntil data([this] {
        Model::TetherAbility* tether = Tether();
        return !tether || tether->Data() != nullptr;
    });
    co_await data;
    Model::TetherAbility* tether = Tether();
    if (!tether) {
        co_return;
    }
    if (Engine::SpriteRenderer* drawer = _radiusDrawer.Get()) {
        const float across = 2.0F * tether->Data()->MaxDistance();
        drawer->transform().setLocalScale({across, across, across});
    }
    Subscribe();
    // Set only after Subscribe, so a view destroyed while still waiting for the card does not
    // unsubscribe what it never subscribed.
    _subscribed = true;
    // The tether may have begun before the subscription, so the first state is read from it rather
    // than awaited as an event.
    SetParticle(tether->Tethered());
}

void TetherView::OnDestroy() {
    if (Engine::AudioEmitter* emitter = _soundEmitter.Get()) {
        emitter->Stop();
    }
    if (Tether() && _subscribed) {
        Unsubscribe();
    }
}

void TetherView::LateUpdate() {
    Model::TetherAbility* tether = Tether();
    VT::Player* owner = tether ? tether->Owner() : nullptr;
    Engine::Transform* end = tether ? tether->TargetTransform() : nullptr;
    // Without both ends the parts stay where they were last drawn; hiding them is left to
    // SetParticle.
    if (!tether || !tether->Tethered() || !owner || !end) {
        return;
    }
    const Engine::Vector3 from = owner->transform().position();
    const Engine::Vector3 to = end->position();
    if (Engine::AudioEmitter* emitter = _soundEmitter.Get()) {
        emitter->transform().setPosition(from);
    }
    for (const auto& ref : _linksRenderers) {
        if (Engine::LineRenderer* link = ref.Get()) {
            // A living line draws its own points between the ends.
            if (auto* living = link->GetComponent<ALinkRenderer>()) {
                living->UpdateCornersPosition(from, to);
            } else {
                link->SetPositions({from, to});
            }
        }
    }
    if (Engine::ParticleSystem* caster = _casterParticle.Get()) {
        caster->transform().setPosition(from);
    }
    if (Engine::SpriteRenderer* drawer = _radiusDrawer.Get()) {
        // One unit below the caster's position: with the caster at height 1 the sprite lies at 0.
        drawer->transform().setPosition(from - Engine::Vector3{0, 1, 0});
        drawer->transform().setRotation(_rotation);
    }
    Draw(from, to);
}

void TetherView::StartSound() {
    Detail::StartLoop(_soundEmitter.Get());
}

void TetherView::StopSound() {
    Detail::StopLoop(_soundEmitter.Get());
}

void TetherView::SetParticle(bool value) {
    if (Engine::ParticleSystem* caster = _casterParticle.Get()) {
        caster->gameObject().SetActive(value);
    }
    for (const auto& ref : _linksRenderers) {
        if (Engine::LineRenderer* link = ref.Get()) {
            if (auto* living = link->GetComponent<ALinkRenderer>()) {
                living->Active(value);
            } else {
                link->setEnabled(value);
            }
        }
    }
    if (Engine::SpriteRenderer* drawer = _radiusDrawer.Get()) {
        Model::TetherAbility* tether = Tether();
        VT::Player* me = VT::Player::My();
        // With no local player or no tether the side counts as foreign, which gives red.
        const bool ownSide = me && tether && Team::Same(me->AsNetId(), tether->OwnerId.Get());
        drawer->setColor(ownSide ? Engine::Color::green : Engine::Color::red);
        drawer->setEnabled(value);
    }
}

} // namespace VT::Gameplay::Abilities
