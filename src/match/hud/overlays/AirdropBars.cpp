/*
 * Puts health bars over airdrop crates and reveals them on landing. The controller hears of a new
 * crate through a static event and makes a bar from its template, and Init ties that bar to the
 * crate's damage agent and landing event. The bar starts transparent, follows the crate in
 * LateUpdate and fades in once the crate is down. Both classes unsubscribe in OnDestroy, so the
 * events do not call an object that is gone.
 */
#include "match/hud/overlays/AirdropBars.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/Airdrop.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <cmath>

namespace VT::Hud {

void AirdropHPBar::Init(Airdrop& airdrop) {
    // A bar given a new crate first lets go of the old one, so the old crate's landing cannot
    // reveal it.
    if (_airdrop) {
        _airdrop->OnDestinationReached.Unsubscribe({this, &AirdropHPBar::OnLanded});
    }
    _airdrop = &airdrop;
    if (Gameplay::Model::DamageAgent* agent = airdrop.DamageAgent()) {
        GenericHPBar::Init(airdrop.gameObject(), *agent);
    }
    airdrop.OnDestinationReached.Subscribe({this, &AirdropHPBar::OnLanded});
}

void AirdropHPBar::OnLanded() {
    // A bar already shown keeps its look.
    if (!_canvasGroup || std::abs(_canvasGroup->alpha()) > 1e-5F) {
        return;
    }
    gameObject().SetActive(true);
    StartCoroutine(FadeIn());
}

Engine::Task<> AirdropHPBar::FadeIn() {
    // The group is tested on both sides of the wait because it can be destroyed while the task is
    // suspended. Frames of 0.4 s give alphas of 0.4, 0.8 and then 1, where the minimum cuts off
    // 1.2.
    for (float elapsed = 0; elapsed < FadeInDuration && _canvasGroup;) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        if (_canvasGroup) {
            _canvasGroup->setAlpha(std::min(1.0F, elapsed / FadeInDuration));
        }
    }
}

void AirdropHPBar::LateUpdate() {
    // Follows the falling crate: one unit up and one forward.
    if (const Engine::GameObject* attached = _attached.Get()) {
        transform().setPosition(attached->transform().position() + Engine::Vector3{0, 1, 1});
    }
}

void AirdropHPBar::OnDestroy() {
    // The crate may be destroyed before its bar, in which case there is nothing to unsubscribe
    // from.
    if (_airdrop) {
        _airdrop->OnDestinationReached.Unsubscribe({this, &AirdropHPBar::OnLanded});
    }
    GenericHPBar::OnDestroy();
}

void AirdropBarController::Awake() {
    Airdrop::OnCreated().Subscribe({this, &AirdropBarController::OnAirdropCreated});
}

void AirdropBarController::OnDestroy() {
    Airdrop::OnCreated().Unsubscribe({this, &AirdropBarController::OnAirdropCreated});
}

void AirdropBarController::OnAirdropCreated(Airdrop* airdrop) {
    // A crate announced before the template and parent are set gets no bar.
    if (!airdrop || !_barTemplate || !_airdropHPBarParent) {
        return;
    }
    _barTemplate(*_airdropHPBarParent).Init(*airdrop);
}

Engine::GameObject& BuildAirdropBars() {
    Engine::GameObject& root = Engine::CreateUIObject(AirdropBarsName);
    root.AddComponent<Engine::Canvas>();
    auto* controller = root.AddComponent<AirdropBarController>();
    controller->_airdropHPBarParent = &root.transform();
    controller->_barTemplate = [](Engine::Transform& parent) -> AirdropHPBar& {
        // Fully transparent until its crate lands.
        Engine::GameObject& object = Engine::CreateUIObject("AirdropHPBar", &parent);
        // The cast relies on CreateUIObject giving its objects a RectTransform.
        static_cast<Engine::RectTransform&>(object.transform()).setSizeDelta({90, 12});
        auto* bar = object.AddComponent<AirdropHPBar>();
        auto* group = object.AddComponent<Engine::CanvasGroup>();
        group->setAlpha(0);
        bar->_canvasGroup = group;
        Engine::GameObject& fill = Engine::CreateUIObject("Fill", &object.transform());
        bar->_fillImage = fill.AddComponent<Engine::Image>();
        bar->_fillImage->setFillAmount(1);
        bar->_healthText = Engine::CreateUIObject("Health", &object.transform()).AddComponent<Engine::Text>();
        return *bar;
    };
    return root;
}

} // namespace VT::Hud
