/*
 * Drives two widgets for the local player's spirit phase, each bound by a coroutine that waits
 * until the player exists. The button follows its haste model: HasteEnabled swaps it with the
 * controls in _hideElements, Update draws cooldown and press feedback, and a release after a
 * counted press asks the model to activate haste. The bar is switched on and off by the damage
 * agent's events, while its Update advances a clock of its own between them.
 */
#include "match/hud/overlays/SpiritControls.h"

#include "data/localization/Localization.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "match/combat/hand/SpiritHasteBehaviourModel.h"
#include "match/flow/InfoPanel.h"
#include "match/hud/overlays/OverlayParts.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/RecoverSpiritBehaviour.h"

namespace VT::Hud {

using Gameplay::Model::DamageAgent;
using Gameplay::Model::RecoverSpiritBehaviour;
using Gameplay::Model::SpiritHasteBehaviourModel;

float SpiritResurrectTime() {
    auto data = RecordsRegistryData::PlayerServerData();
    // Without a registry record the time is the default member value of a freshly built record, so
    // callers get a number either way.
    return data ? data->SpiritResurrectTime : DataContainers::PlayerServerData{}.SpiritResurrectTime;
}

// --- Spirit haste

bool SpiritHasteButton::InProgress() {
    const GameSession* session = GameSession::Instance();
    return session && session->State.Get() == GameSessionState::InProgress;
}

void SpiritHasteButton::Start() {
    StartCoroutine(Bind());
}

Engine::Task<> SpiritHasteButton::Bind() {
    _mainCanvasGroup = GetComponent<Engine::CanvasGroup>();
    _nonDrawingGraphic = GetComponent<Engine::Graphic>();
    // Comes after both lookups, because SetEnabled skips empty refs and could leave the button
    // showing while the loop waits for the player.
    SetEnabled(false);
    while (!Player::My()) {
        co_await Engine::NextFrame();
    }
    _hasteBehaviourModel = Player::My()->GetComponent<SpiritHasteBehaviourModel>();
    if (_hasteBehaviourModel) {
        _hasteBehaviourModel->HasteEnabled.Subscribe({this, &SpiritHasteButton::SetEnabled});
    }
}

void SpiritHasteButton::OnDestroy() {
    if (_hasteBehaviourModel) {
        _hasteBehaviourModel->HasteEnabled.Unsubscribe({this, &SpiritHasteButton::SetEnabled});
    }
}

void SpiritHasteButton::SetEnabled(bool enabled) {
    if (_mainCanvasGroup) {
        _mainCanvasGroup->setAlpha(enabled ? 1.0F : 0.0F);
        _mainCanvasGroup->setInteractable(enabled);
    }
    if (_nonDrawingGraphic) {
        _nonDrawingGraphic->setEnabled(enabled);
    }
    if (_elementsHidden == enabled) {
        return;
    }
    _elementsHidden = enabled;
    for (const auto& element : _hideElements) {
        Engine::CanvasGroup* group = element.Get();
        if (!group) {
            continue;
        }
        // Raycasts are cut at once in both directions; when the element returns they come back
        // only after the 0.5 s scale tween ends, so a control that is still fading in takes no
        // taps.
        group->setBlocksRaycasts(false);
        if (enabled) {
            Engine::Tweens::FadeTo(*group, 0, SwapTime);
            Engine::Tweens::ScaleTo(group->transform(), HiddenScale, SwapTime);
        } else {
            group->transform().setLocalScale({HiddenScale, HiddenScale, HiddenScale});
            Engine::Tweens::FadeTo(*group, 1, SwapTime);
            // The callback runs later, so it keeps a Ref and tests it instead of relying on the
            // raw group pointer.
            Engine::Ref<Engine::CanvasGroup> held = group;
            Engine::Tweens::ScaleTo(group->transform(), 1, SwapTime)->OnComplete([held] {
                if (held) {
                    held->setBlocksRaycasts(true);
                }
            });
        }
    }
}

void SpiritHasteButton::Update() {
    if (!_hasteBehaviourModel) {
        return;
    }
    if (_hasteBehaviourModel->IsCoolingDown()) {
        if (_fillImage) {
            // The fill drains as the cooldown advances: a completion rate of 0.25 leaves 0.75
            // filled. Once the cooldown is over, the other branch fills it completely.
            _fillImage->setFillAmount(1 - _hasteBehaviourModel->CoolDownCompletionRate());
        }
        SetAlpha(_unavailableCanvasGroup.Get(), 1);
    } else {
        if (_fillImage) {
            _fillImage->setFillAmount(1);
        }
        SetAlpha(_unavailableCanvasGroup.Get(), 0);
    }
    if (_isIconScaling) {
        // While held, the icon shrinks from 1 towards 0.8 at 1.5 per second, about 0.13 s in all;
        // release snaps it back to 1 below.
        _iconScale = Engine::Mathf::MoveTowards(_iconScale, PressedScale, ScaleSpeed * Engine::Time::deltaTime());
        if (_comingTransform) {
            _comingTransform->setLocalScale({_iconScale, _iconScale, 1});
        }
    } else if (!Engine::Mathf::Approximately(_iconScale, 1.0F)) {
        _iconScale = 1;
        if (_comingTransform) {
            _comingTransform->setLocalScale({1, 1, 1});
        }
    }
}

void SpiritHasteButton::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
    if (InProgress()) {
        _isIconScaling = true;
        _isPressed = true;
    } else {
        _isIconScaling = false;
    }
}

void SpiritHasteButton::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
    _isIconScaling = false;
    if (!_isPressed) {
        return;
    }
    // Cleared before the checks below, so one press leads to at most one activation or error
    // message.
    _isPressed = false;
    if (!InProgress() || !_hasteBehaviourModel) {
        return;
    }
    if (_hasteBehaviourModel->IsCoolingDown()) {
        InfoPanel::ShowError(Localization::GetText(NotReadyKey));
        return;
    }
    _hasteBehaviourModel->ActivateSpiritHaste();
}

// A press cut short by disabling is forgotten; a release that arrives afterwards finds _isPressed
// false and does nothing.
void SpiritHasteButton::OnDisable() {
    _isPressed = false;
    _isIconScaling = false;
}

// --- Resurrection bar

void ResurrectProgressBar::Start() {
    StartCoroutine(Bind());
}

Engine::Task<> ResurrectProgressBar::Bind() {
    SetAlpha(_canvas.Get(), 0);
    while (!Player::My() || !Player::My()->IsReady()) {
        co_await Engine::WaitForSeconds(BindRetry);
    }
    Player* player = Player::My();
    // Any other kind of agent casts to null, and the bar then stays hidden unless ActivateBar is
    // called from outside.
    _agent = dynamic_cast<DamageAgent*>(player->DamageAgent.Get());
    if (_agent) {
        _agent->OnBecameSpirit.Subscribe({this, &ResurrectProgressBar::ActivateBar});
        _agent->OnResurrect.Subscribe({this, &ResurrectProgressBar::OnResurrect});
        _agent->OnDieEvent.Subscribe({this, &ResurrectProgressBar::OnDeath});
    }
    _recoverSpiritBehaviour = player->GetComponent<RecoverSpiritBehaviour>();
    _resurrectTime = SpiritResurrectTime();
}

void ResurrectProgressBar::ActivateBar(Gameplay::Model::SpiritData /*data*/) {
    _enabled = true;
    if (_progressImage) {
        _progressImage->setFillAmount(0);
    }
    SetAlpha(_canvas.Get(), 1);
    _time = 0;
}

void ResurrectProgressBar::DeactivateBar(std::uint32_t /*id*/) {
    _enabled = false;
    SetAlpha(_canvas.Get(), 0);
}

void ResurrectProgressBar::Unsubscribe() {
    if (_agent) {
        _agent->OnBecameSpirit.Unsubscribe({this, &ResurrectProgressBar::ActivateBar});
        _agent->OnResurrect.Unsubscribe({this, &ResurrectProgressBar::OnResurrect});
        _agent->OnDieEvent.Unsubscribe({this, &ResurrectProgressBar::OnDeath});
    }
}

// Death ends the bar's link to the agent, so later events no longer reach it. Resurrection, by
// contrast, only hides the bar and keeps the subscriptions, and the next OnBecameSpirit restarts
// it from zero.
void ResurrectProgressBar::OnDeath() {
    Unsubscribe();
    DeactivateBar(0);
}

void ResurrectProgressBar::OnDestroy() {
    Unsubscribe();
}

void ResurrectProgressBar::Update() {
    if (!_enabled) {
        return;
    }
    const float multiplier = _recoverSpiritBehaviour ? _recoverSpiritBehaviour->ResurrectMultiplier() : 1.0F;
    // The clock runs at the multiplier's pace: at 2, with a full time of 10 s, 2.5 real seconds
    // give _time 5 and a half-full bar.
    _time += Engine::Time::deltaTime() * multiplier;
    if (_progressImage && _resurrectTime > 0) {
        _progressImage->setFillAmount(_time / _resurrectTime);
    }
}

} // namespace VT::Hud
