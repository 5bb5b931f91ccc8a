/*
 * Drives the drop label and the health bar from events of the airdrop spawner and of the box now
 * shown. The spawner's delay event and a box's spawn both lead to StartDelayTimer, which keeps one
 * Countdown coroutine running at a time. The label's colour is shared state: white stands for a
 * wait, another colour for a fall, and Countdown reads it at its end to decide whether the health
 * bar appears. Init needs the scene parts assigned beforehand, and OnDestroy undoes its
 * subscriptions.
 */
#include "match/flow/spectator/ObserverDropTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/Airdrop.h"
#include "match/session/damage/DamageAgent.h"

#include <string>

namespace VT {

void SpectatorDropTimer::Init() {
    // The picture is built switched off and comes on here even when there is no spawner to follow.
    if (_airdropImage) {
        _airdropImage->setEnabled(true);
    }
    AirdropSpawner* spawner = AirdropSpawner::Instance();
    _airdropSpawner = spawner;
    if (!spawner) {
        return;
    }
    spawner->OnDelayTimerActivate.Subscribe({this, &SpectatorDropTimer::StartDelayTimer});
    spawner->OnAirdropSpawned.Subscribe({this, &SpectatorDropTimer::OnAirdropSpawned});
    // A watcher who joins during a wait sees the rest of it.
    if (spawner->DelayTimer.Get() > MinimumShownDelay) {
        StartDelayTimer(spawner->DelayTimer.Get());
    }
}

void SpectatorDropTimer::ShowTime(float seconds) {
    if (_dropTimerValue) {
        _dropTimerValue->setText(std::to_string(static_cast<int>(seconds)));
    }
}

void SpectatorDropTimer::StartDelayTimer(float seconds) {
    if (_healthBarObj) {
        _healthBarObj->SetActive(false);
    }
    if (_dropTimerValue) {
        _dropTimerValue->setEnabled(true);
    }
    ShowTime(seconds);
    // Two countdowns would write to the same label, and the older one would switch it off while
    // the newer still runs.
    if (_countdown.IsRunning()) {
        StopCoroutine(_countdown);
    }
    _countdown = StartCoroutine(Countdown(seconds));
}

Engine::Task<> SpectatorDropTimer::Countdown(float seconds) {
    float timer = seconds;
    while (timer >= 0) {
        timer -= Engine::Time::deltaTime();
        // Truncated towards zero: the last second reads "0".
        ShowTime(timer);
        co_await Engine::WaitForNextFrame();
    }
    if (Engine::Text* label = _dropTimerValue.Get()) {
        // Only the fall is counted in another colour: its end means the box has landed.
        if (label->color() != Engine::Color::white && _healthBarObj) {
            _healthBarObj->SetActive(true);
        }
        // Must follow the colour test above, which would otherwise never see a fall; white also
        // readies the label for the next wait.
        label->setColor(Engine::Color::white);
        label->setEnabled(false);
    }
}

void SpectatorDropTimer::OnAirdropSpawned(Airdrop* box) {
    if (!box) {
        return;
    }
    // A box still shown is let go first, so that its later end cannot hide the new one's bar.
    ReleaseBox();
    _airdrop = box;
    // Filled while the bar is still hidden; damage during the fall lowers it before it is first
    // seen.
    if (_healthBar) {
        _healthBar->setFillAmount(1);
    }
    if (Gameplay::Model::DamageAgent* agent = box->DamageAgent()) {
        agent->HealthChangedOnClient.Subscribe({this, &SpectatorDropTimer::OnDropHealthChanged});
    }
    box->OnDestroyAirdrop.Subscribe({this, &SpectatorDropTimer::OnDestroyAirdrop});
    // The colour must differ from white, or the end of the countdown would not bring up the health
    // bar.
    if (_dropTimerValue) {
        _dropTimerValue->setColor(_beforeDropTimerColor);
    }
    StartDelayTimer(box->SpawnDuration.Get());
}

void SpectatorDropTimer::OnDropHealthChanged(Gameplay::Model::DamageAgent* agent, std::int32_t /*value*/) {
    if (!agent || !_healthBar) {
        return;
    }
    // Both numbers come from the agent, not from the event's value: 150 of 600 gives a fill of
    // 0.25. A full health of 0 gives an empty bar instead of a division by zero.
    const std::int32_t full = agent->FullHealth.Get();
    _healthBar->setFillAmount(full > 0 ? static_cast<float>(agent->RemainHealth.Get()) / static_cast<float>(full)
                                       : 0.0F);
}

// Mirrors the two subscriptions made in OnAirdropSpawned; each pair of object and method must
// match the one subscribed there.
void SpectatorDropTimer::ReleaseBox() {
    if (Airdrop* box = _airdrop.Get()) {
        if (Gameplay::Model::DamageAgent* agent = box->DamageAgent()) {
            agent->HealthChangedOnClient.Unsubscribe({this, &SpectatorDropTimer::OnDropHealthChanged});
        }
        box->OnDestroyAirdrop.Unsubscribe({this, &SpectatorDropTimer::OnDestroyAirdrop});
    }
}

void SpectatorDropTimer::OnDestroyAirdrop() {
    ReleaseBox();
    if (_healthBarObj) {
        _healthBarObj->SetActive(false);
    }
}

void SpectatorDropTimer::OnDestroy() {
    if (AirdropSpawner* spawner = _airdropSpawner.Get()) {
        spawner->OnDelayTimerActivate.Unsubscribe({this, &SpectatorDropTimer::StartDelayTimer});
        spawner->OnAirdropSpawned.Unsubscribe({this, &SpectatorDropTimer::OnAirdropSpawned});
    }
    ReleaseBox();
}

SpectatorDropTimer& BuildSpectatorDropTimer(Engine::Transform& parent) {
    Engine::GameObject& root = Engine::CreateUIObject("DropTimer", &parent);
    auto* timer = root.AddComponent<SpectatorDropTimer>();
    timer->_airdropImage = Engine::CreateUIObject("Airdrop", &root.transform()).AddComponent<Engine::Image>();
    timer->_airdropImage->setEnabled(false);
    timer->_dropTimerValue = Engine::CreateUIObject("Time", &root.transform()).AddComponent<Engine::Text>();
    timer->_dropTimerValue->setColor(Engine::Color::white);
    Engine::GameObject& health = Engine::CreateUIObject("Health", &root.transform());
    timer->_healthBarObj = &health;
    timer->_healthBar = Engine::CreateUIObject("Fill", &health.transform()).AddComponent<Engine::Image>();
    // Stays hidden until the first fall has been counted down. Init is not called here, so the
    // returned timer does not yet listen to the spawner.
    health.SetActive(false);
    return *timer;
}

} // namespace VT
