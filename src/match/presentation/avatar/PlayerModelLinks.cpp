#include "match/presentation/avatar/PlayerModelLinks.h"

#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/PresentationStandIns.h"

#include <algorithm>

namespace VT {

void PlayerModelLinks::Start() {
    Player* player = _player.Get();
    if (!player) {
        return;
    }
    _damageAgent = dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get());
    if (auto* agent = _damageAgent.Get()) {
        agent->OnDied.Subscribe({this, &PlayerModelLinks::OnDied});
        agent->OnKnockDown.Subscribe({this, &PlayerModelLinks::OnDied});
        agent->OnDamageReceived.Subscribe({this, &PlayerModelLinks::OnDamaged});
        _bound = true;
        if (!agent->IsAlive()) {
            Gameplay::Model::DeathData neutral;
            neutral.Reason = DamageReason::Weapon;
            neutral.AbilityName = "null";
            OnDied(neutral);
        }
    }
    player->OnAppear.Subscribe({this, &PlayerModelLinks::Appear});
    _colorIndex = player->ColorIndex.Get();
    const LevelConfigurator* level = LevelConfigurator::Instance();
    _levelHasBlizzard = level && level->BlueZone == BlueZoneType::BLIZZARD;
    if (isActiveAndEnabled()) {
        StartCoroutine(WaitForLocalAvatar());
    }
    GameSession* session = GameSession::Instance();
    if (session && session->State.Get() <= GameSessionState::InProgress &&
        session->RemainPreStartDuration.Get() >= 3.0F) {
        EnableRenderers(false);
    }
    if (!player->IsFirstConnection() && isActiveAndEnabled()) {
        StartCoroutine(EnableAfter(1.0F));
    }
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->OnCharacterChange.Subscribe({this, &PlayerModelLinks::OnCharacterChange});
        _characterSubscribed = true;
        renderer->SetSlot(std::string(VT::RendererManager::BodySlot), player->SkinId.Get());
        renderer->SetSlot(std::string(VT::RendererManager::StuffSlot), player->WeaponId.Get());
    }
}

void PlayerModelLinks::OnCharacterChange(std::shared_ptr<DataContainers::Customization::SkinServerData> skin) {
    Player* player = _player.Get();
    const auto data = MetaRegistryData::CustomizationServerData();
    if (!player || !skin || !data || !data->VoiceAssets) {
        return;
    }
    for (const auto& entry : *data->VoiceAssets) {
        if (entry.Id == skin->CharacterId) {
            if (auto* audio = player->GetComponent<APlayerAudio>(); audio && entry.Value) {
                audio->SetVoice(entry.Value);
            }
            break;
        }
    }
    player->FlushNickname();
}

void PlayerModelLinks::OnDestroy() {
    if (VT::RendererManager* renderer = RendererManager.Get(); renderer && _characterSubscribed) {
        renderer->OnCharacterChange.Unsubscribe({this, &PlayerModelLinks::OnCharacterChange});
    }
    if (Player* player = _player.Get()) {
        player->OnAppear.Unsubscribe({this, &PlayerModelLinks::Appear});
    }
    if (!_bound) {
        return;
    }
    if (auto* agent = _damageAgent.Get()) {
        agent->OnDied.Unsubscribe({this, &PlayerModelLinks::OnDied});
        agent->OnKnockDown.Unsubscribe({this, &PlayerModelLinks::OnDied});
        agent->OnDamageReceived.Unsubscribe({this, &PlayerModelLinks::OnDamaged});
    }
}

bool PlayerModelLinks::Alive() const {
    const auto* agent = _damageAgent.Get();
    return !agent || agent->IsAlive();
}

Engine::Task<> PlayerModelLinks::WaitForLocalAvatar() {
    Engine::WaitUntil known([] { return Player::My() != nullptr; });
    co_await known;
    const bool mine = Player::My() == _player.Get();
    _tintColor = mine ? Engine::Color{1, 0, 0, 0} : Engine::Color{1, 1, 1, 0};
}

void PlayerModelLinks::Appear() {
    _onAppear.Invoke();
    StartCoroutine(EnableAfter(AppearDelay));
}

Engine::Task<> PlayerModelLinks::EnableAfter(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    EnableRenderers(true);
}

void PlayerModelLinks::EnableRenderers(bool value) {
    const auto* agent = _damageAgent.Get();
    if (agent && agent->IsSpirit.Get()) {
        return;
    }
    for (Engine::Renderer* renderer : gameObject().GetComponentsInChildren<Engine::Renderer>()) {
        renderer->setEnabled(value);
    }
}

bool PlayerModelLinks::IsVisible() const {
    const VT::RendererManager* renderer = RendererManager.Get();
    return renderer && renderer->IsVisible();
}

Engine::Animator* PlayerModelLinks::Animator() const {
    const VT::RendererManager* renderer = RendererManager.Get();
    return renderer ? renderer->Animator() : nullptr;
}

Customization::Rig* PlayerModelLinks::Rig() const {
    const VT::RendererManager* renderer = RendererManager.Get();
    return renderer ? renderer->CurrentRig() : nullptr;
}

void PlayerModelLinks::OnDamaged(Gameplay::Model::AttackData) {
    _tintAmount = _maxTintAmount;
}

void PlayerModelLinks::OnDied(Gameplay::Model::DeathData) {
    OnPlayerDeath.Invoke(false);
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->OnReturnToNormal();
    }
    _onDeath.Invoke();
    const auto* agent = _damageAgent.Get();
    if (agent && !agent->IsAlive() && agent->RemainHealth.Get() <= 0) {
        StartCoroutine(CorpseFade());
    }
    StartCoroutine(DisableAfterDeath());
}

Engine::Task<> PlayerModelLinks::DisableAfterDeath() {
    co_await Engine::WaitForSeconds(RenderersOffAfterDeath);
    EnableRenderers(false);
}

Engine::Task<> PlayerModelLinks::CorpseFade() {
    co_await Engine::WaitForSeconds(_fadeOutPause);
    VT::RendererManager* renderer = RendererManager.Get();
    if (!renderer) {
        co_return;
    }
    renderer->OnDie();
    _initialColor = renderer->GetColor();
    _initialColor.a = 1.0F;
    _fadeOutTimer = 0.0F;
    _fadeOut = true;
}

void PlayerModelLinks::PlayDisappearAnimation() {
    if (VT::RendererManager* renderer = RendererManager.Get(); renderer && renderer->isActiveAndEnabled()) {
        renderer->PlayDisapearEffect();
    }
}

void PlayerModelLinks::Update() {
    const bool run = _skip;
    _skip = !_skip;
    if (!run) {
        return;
    }
    const float d = 2.0F * Engine::Time::deltaTime();
    VT::RendererManager* renderer = RendererManager.Get();
    if (_tintAmount > 0.0F) {
        _tintAmount = std::clamp(_tintAmount - d * _speedTintDown, 0.0F, _maxTintAmount);
        _tintColor.a = _tintAmount;
    }
    if (renderer) {
        renderer->SetTintColor(_tintColor);
    }
    if (Player* player = _player.Get(); player && player->ColorIndex.Get() != _colorIndex) {
        _colorIndex = player->ColorIndex.Get();
        if (renderer) {
            renderer->OnColorIndexChange(_colorIndex);
        }
    }
    if (_levelHasBlizzard) {
        UpdateFrostMask(2.0F * d);
    }
    if (_fadeOut && renderer) {
        if (_fadeOutTimer < FadeOutTime) {
            _fadeOutTimer += d;
            const float a = _initialColor.a;
            renderer->SetColor(
                {_initialColor.r, _initialColor.g, _initialColor.b, a - (_fadeOutTimer / FadeOutTime) * a});
        } else {
            _fadeOut = false;
        }
    }
}

// Towards full frost inside the zone and back outside, by at most the step. Without a zone yet there is no
// storm to freeze in.
void PlayerModelLinks::UpdateFrostMask(float step) {
    const bool inZone = LavaChecker::Instance() && LavaChecker::InLava(transform().position());
    const float target = inZone ? 1.0F : 0.0F;
    if (_blizzardDamageMaskIntensity == target) {
        return;
    }
    _blizzardDamageMaskIntensity = inZone ? std::min(1.0F, _blizzardDamageMaskIntensity + step)
                                          : std::max(0.0F, _blizzardDamageMaskIntensity - step);
    if (VT::RendererManager* renderer = RendererManager.Get()) {
        renderer->SetDamageMaskIntensity(_blizzardDamageMaskIntensity);
    }
}

} // namespace VT
