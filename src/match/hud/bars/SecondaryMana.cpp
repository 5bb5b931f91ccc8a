/*
 * Ties a small mana bar to one avatar and shows pooled marks over collected mana sources. SetUp
 * caches the avatar's mana and damage components, which Update reads for fill and visibility.
 * Separately, a pickup event reaches the controller, which passes the offset position to a free
 * mark; the mark fades on its own and then frees itself for reuse.
 */
#include "match/hud/bars/SecondaryMana.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManaRegenPoint.h"
#include "match/arena/ManasphereModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Hud {

using Gameplay::Model::DamageAgent;

void SecondaryManaBar::Start() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

void SecondaryManaBar::SetUp(VT::Player* player) {
    const VT::Player* me = VT::Player::My();
    const bool spectator = PlayerController::Spectator();
    // Returning here keeps the earlier references and active state. A spectator needs no local
    // avatar.
    if ((!me && !spectator) || !player) {
        return;
    }
    _manaBehaviour = dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get());
    _damageAgent = dynamic_cast<DamageAgent*>(player->DamageAgent.Get());
    gameObject().SetActive(spectator || (me && DamageAgent::IsFriendly(player->netId(), me->netId())));
}

void SecondaryManaBar::Update() {
    if (!_damageAgent) {
        return;
    }
    if (!_canvasGroup) {
        _canvasGroup = GetComponent<Engine::CanvasGroup>();
    }
    // A dead or spirit avatar hides the bar by alpha alone, so the object stays active and this
    // method can show it again later. The fill keeps its last value meanwhile.
    const bool shown = _damageAgent->IsAlive() && !_damageAgent->IsSpirit;
    // The maximum must be above 0 for the division: 4.5 mana of 12 fills 0.375.
    if (shown && _manaBehaviour && _fillingImage && _manaBehaviour->MaxMana > 0) {
        _fillingImage->setFillAmount(_manaBehaviour->CurrentManaFloat() / static_cast<float>(_manaBehaviour->MaxMana));
    }
    if (_canvasGroup) {
        _canvasGroup->setAlpha(shown ? 1.0F : 0.0F);
    }
}

void UIManasphereBar::SpawnAt(const Engine::Vector3& position) {
    transform().setPosition(position);
    if (_canvasGroup) {
        _canvasGroup->setAlpha(1);
    }
    // Marked busy at once, so a second pickup in the same frame takes another mark.
    _isFree = false;
    StartCoroutine(Fade());
}

Engine::Task<> UIManasphereBar::Fade() {
    for (float elapsed = 0; elapsed <= _fadeOutDuration;) {
        co_await Engine::NextFrame();
        const float step = Engine::Time::deltaTime();
        elapsed += step;
        if (_canvasGroup) {
            // The last step can overshoot: with a duration of 1 and steps of 0.3, elapsed ends at
            // 1.2 and the clamp turns -0.2 into 0.
            _canvasGroup->setAlpha(std::max(0.0F, 1 - elapsed / _fadeOutDuration));
        }
        Engine::Vector3 at = transform().position();
        at.y += _positionOffset * _fadeOutDuration * step;
        transform().setPosition(at);
    }
    _isFree = true;
}

UIManasphereBar* UIManasphereBarsController::GetFreeManasphereBar() const {
    for (const Engine::Ref<UIManasphereBar>& bar : _bars) {
        if (bar && bar->IsFree()) {
            return bar.Get();
        }
    }
    return nullptr;
}

void UIManasphereBarsController::Start() {
    ManasphereModel::OnPickup().Subscribe({this, &UIManasphereBarsController::SpherePicked});
    ManaRegenPoint::OnPickup().Subscribe({this, &UIManasphereBarsController::PointPicked});
    _subscribed = true;
}

void UIManasphereBarsController::OnDestroy() {
    // Destroyed before Start, the controller has nothing to remove.
    if (_subscribed) {
        ManasphereModel::OnPickup().Unsubscribe({this, &UIManasphereBarsController::SpherePicked});
        ManaRegenPoint::OnPickup().Unsubscribe({this, &UIManasphereBarsController::PointPicked});
        _subscribed = false;
    }
}

void UIManasphereBarsController::SpherePicked(std::uint32_t /*pickerId*/, ManasphereModel* sphere) {
    if (sphere) {
        SpawnOver(sphere->transform().position());
    }
}

void UIManasphereBarsController::PointPicked(ManaRegenPoint* point) {
    if (point) {
        SpawnOver(point->transform().position());
    }
}

void UIManasphereBarsController::SpawnOver(const Engine::Vector3& position) {
    // With every mark busy the pickup goes unmarked; a running mark is not cut short.
    if (UIManasphereBar* bar = GetFreeManasphereBar()) {
        bar->SpawnAt(position + _barsOffset);
    }
}

} // namespace VT::Hud
