/*
 * Fades screen overlays in and out in step with modifiers on the local player. Start hides the
 * group and launches a coroutine that waits for the player, then subscribes to the modifiers named
 * by ModifiersId and to the death event. From then on the events set or clear the shared _shown
 * pointer and call the subclass hooks, while Update feeds OnUpdate as long as the shown modifier
 * is active. The subclasses decide which layers to light, tint or move. OnDestroy undoes the
 * subscriptions.
 */
#include "match/hud/overlays/ModifierVignettes.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/hud/overlays/OverlayParts.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <utility>

namespace VT::Hud {

using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;

// A duration of zero or less counts as run out and gives 0 instead of a division by zero. With 3
// of 4 seconds left on the timer the result is 0.75, which the overlays feed to their curves.
float RemainingShare(const VignetteModifier& modifier) {
    const float duration = modifier.Duration();
    return duration > 0 ? modifier.DurationTimer() / duration : 0.0F;
}

void ModifierVignette::Start() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    SetAlpha(_canvasGroup.Get(), 0);
    StartCoroutine(WaitPlayer());
}

void ModifierVignette::Fade(float alpha, std::function<void()> completed) {
    // Without a group there is no tween, so the completion is dropped and a subclass that cleans
    // up there keeps its layers as they are.
    if (!_canvasGroup) {
        return;
    }
    auto tween = Engine::Tweens::FadeTo(*_canvasGroup, alpha, _fadeSpeed);
    if (completed) {
        tween->OnComplete(std::move(completed));
    }
}

// Polls once a frame, because the overlay can start before the local player exists. If the
// modifiers cast fails, _modifiers stays empty and the death subscription is still tried.
Engine::Task<> ModifierVignette::WaitPlayer() {
    while (!Player::My()) {
        co_await Engine::NextFrame();
    }
    Player* player = Player::My();
    _owner = dynamic_cast<ModifiersBehaviour*>(player->ModifiersBehaviour.Get());
    if (_owner) {
        for (const std::string& id : ModifiersId()) {
            // An id the avatar has no modifier for cannot be watched.
            VignetteModifier* modifier = _owner->GetById(id);
            if (!modifier) {
                continue;
            }
            modifier->OnModifierActivate.Subscribe({this, &ModifierVignette::Activated});
            modifier->OnModifierDeactivate.Subscribe({this, &ModifierVignette::Deactivated});
            _modifiers.push_back(modifier);
        }
    }
    _agent = dynamic_cast<DamageAgent*>(player->DamageAgent.Get());
    if (_agent) {
        _agent->OnDied.Subscribe({this, &ModifierVignette::OnDied});
    }
}

void ModifierVignette::Activated(VignetteModifier* modifier, bool isAlly) {
    _shown = modifier;
    OnActivate(modifier, isAlly);
}

void ModifierVignette::Deactivated(VignetteModifier* modifier) {
    _shown = nullptr;
    OnDeactivate(modifier);
}

// Calls the hook once for each bound modifier, active or not, so OnDeactivate has to bear repeated
// calls and calls with no activation before them. RootVignette, for one, can get three in a row.
void ModifierVignette::OnDied(const Gameplay::Model::DeathData& /*data*/) {
    _shown = nullptr;
    for (VignetteModifier* modifier : _modifiers) {
        OnDeactivate(modifier);
    }
}

void ModifierVignette::Update() {
    // _shown is a raw pointer, so _owner is tested before it is followed; Unbind takes the same
    // care with _modifiers.
    if (_shown && _owner && _shown->IsActive) {
        OnUpdate(_shown);
    }
}

void ModifierVignette::Unbind() {
    if (_owner) {
        for (VignetteModifier* modifier : _modifiers) {
            // The handler must be named by the same object and method as in WaitPlayer, or the
            // event would keep calling a destroyed overlay.
            modifier->OnModifierActivate.Unsubscribe({this, &ModifierVignette::Activated});
            modifier->OnModifierDeactivate.Unsubscribe({this, &ModifierVignette::Deactivated});
        }
    }
    _modifiers.clear();
    _shown = nullptr;
    if (_agent) {
        _agent->OnDied.Unsubscribe({this, &ModifierVignette::OnDied});
    }
}

void ModifierVignette::OnDestroy() {
    Unbind();
}

// --- Curse

void CurseVignette::Start() {
    SetActive(_hands.Get(), false);
    ModifierVignette::Start();
}

void CurseVignette::OnActivate(VignetteModifier* /*modifier*/, bool /*isAlly*/) {
    SetActive(_hands.Get(), true);
    // The group's running fade is killed first, so that it does not go on driving the alpha
    // against the new one.
    Engine::Tweens::Kill(_canvasGroup.Get(), true);
    Fade(1);
    OnActivation.Invoke();
}

void CurseVignette::OnDeactivate(VignetteModifier* /*modifier*/) {
    SetActive(_hands.Get(), false);
    Engine::Tweens::Kill(_canvasGroup.Get(), true);
    Fade(0);
    OnDeactivation.Invoke();
}

// --- Fear

void FearVignette::OnActivate(VignetteModifier* /*modifier*/, bool /*isAlly*/) {
    SetEnabled(_baseImage.Get(), true);
    for (const auto& image : _rawImages) {
        SetEnabled(image.Get(), true);
        SetColor(image.Get(), White(_effectCurve.Evaluate(0)));
    }
    SetEnabled(_netImage.Get(), true);
    Fade(1);
}

void FearVignette::OnDeactivate(VignetteModifier* /*modifier*/) {
    Engine::Ref<FearVignette> self = this;
    // The layers stay enabled while the group fades and are switched off in the completion; doing
    // it at once would cut the fade short. The lambda holds a Ref and returns if the overlay has
    // gone by then.
    Fade(0, [self] {
        if (!self) {
            return;
        }
        SetEnabled(self->_baseImage.Get(), false);
        for (const auto& image : self->_rawImages) {
            SetColor(image.Get(), Transparent);
            SetEnabled(image.Get(), false);
        }
        SetEnabled(self->_netImage.Get(), false);
    });
}

void FearVignette::OnUpdate(VignetteModifier* modifier) {
    const float share = RemainingShare(*modifier);
    for (const auto& image : _rawImages) {
        SetColor(image.Get(), White(_effectCurve.Evaluate(share)));
    }
    SetColor(_netImage.Get(), White(_netEffectCurve.Evaluate(share)));
}

// --- Root

void RootVignette::OnActivate(VignetteModifier* /*modifier*/, bool /*isAlly*/) {
    if (_baseVignette) {
        _baseVignette->setEnabled(true);
        _baseVignette->setColor(White(0.5F));
    }
    if (_rootVignette) {
        _rootVignette->setEnabled(true);
        _rootVignette->setColor(White(1));
    }
    Fade(1);
}

void RootVignette::OnDeactivate(VignetteModifier* /*modifier*/) {
    Engine::Ref<RootVignette> self = this;
    Fade(0, [self] {
        if (!self) {
            return;
        }
        for (Engine::Graphic* layer : {self->_baseVignette.Get(), self->_rootVignette.Get()}) {
            SetEnabled(layer, false);
            SetColor(layer, Transparent);
        }
    });
}

void RootVignette::OnUpdate(VignetteModifier* modifier) {
    const float effect = _effectCurve.Evaluate(RemainingShare(*modifier));
    // The base layer has half the strength of the other: with the default linear curve and half
    // the duration left, effect is 0.5, the base alpha 0.25 and the root alpha 0.5.
    SetColor(_baseVignette.Get(), White(0.5F * effect));
    SetColor(_rootVignette.Get(), White(effect));
}

// --- Silence

void SilenceVignette::Place(float share) {
    const float offset = _movementCurve.Evaluate(share);
    if (_leftTransform) {
        _leftTransform->setAnchoredPosition({-offset, 0});
    }
    if (_rightTransform) {
        _rightTransform->setAnchoredPosition({offset, 0});
    }
}

void SilenceVignette::OnActivate(VignetteModifier* /*modifier*/, bool /*isAlly*/) {
    SetEnabled(_base.Get(), true);
    for (const auto* side : {&_left, &_right}) {
        for (const auto& image : *side) {
            SetEnabled(image.Get(), true);
            SetColor(image.Get(), White(_effectCurve.Evaluate(0)));
        }
    }
    Place(0);
    Fade(1);
}

void SilenceVignette::OnUpdate(VignetteModifier* modifier) {
    const float share = RemainingShare(*modifier);
    for (const auto* side : {&_left, &_right}) {
        for (const auto& image : *side) {
            SetColor(image.Get(), White(_effectCurve.Evaluate(share)));
        }
    }
    Place(share);
}

void SilenceVignette::OnDeactivate(VignetteModifier* /*modifier*/) {
    Engine::Ref<SilenceVignette> self = this;
    Fade(0, [self] {
        if (!self) {
            return;
        }
        SetEnabled(self->_base.Get(), false);
        for (const auto* side : {&self->_left, &self->_right}) {
            for (const auto& image : *side) {
                SetEnabled(image.Get(), false);
            }
        }
        self->Place(1);
    });
}

} // namespace VT::Hud
