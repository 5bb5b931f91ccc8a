/*
 * Turns damage and ability events into a short roll of the camera. The local player's damage
 * events, or direct calls with an id, look up a power in the shaker data, and ShakeWith plays it
 * as a tween around the rotation stored in Start. One shake runs at a time, and a stronger one
 * replaces it.
 */
#include "match/presentation/camera/CameraShaker.h"

#include "app/settings/GlobalSettings.h"
#include "data/records/CardServerData.h"
#include "data/records/DamageReason.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tween/Tweens.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

namespace VT {
namespace {

using ::VT::Gameplay::Model::AgentOf;

} // namespace

bool CameraShaker::shakeIsEnabled() {
    // Shaking is on by default, as the setting is.
    GlobalSettings* settings = GlobalSettings::Instance();
    return !settings || settings->GameSettings().CameraShufl();
}

void CameraShaker::Awake() {
    // A second shaker removes itself before setting _live, the flag that lets Start and OnDestroy
    // do their work.
    if (Instance() && Instance() != this) {
        Destroy(this);
        return;
    }
    _live = true;
    *_instance = this;
    *_data = RecordsRegistryData::CameraShakerData();
    if (*_data) {
        ShakeCurve = (*_data)->ShakeCurve;
    }
    _camera = GetComponent<Engine::Camera>();
    weaponCardServerData = RegistryData::GetDataList<DataContainers::WeaponCardServerData>();
}

void CameraShaker::Start() {
    if (!_live) {
        return;
    }
    startEuler = transform().eulerAngles();
    StartCoroutine(BindPlayer());
}

Engine::Task<> CameraShaker::BindPlayer() {
    Engine::WaitUntil player([] { return Player::My() != nullptr; });
    co_await player;
    _player = Player::My();
    if (Gameplay::Model::DamageAgent* agent = AgentOf(_player.Get())) {
        agent->OnDamageDealt.Subscribe({this, &CameraShaker::OnDamageDealt});
        agent->OnDamageReceived.Subscribe({this, &CameraShaker::OnDamageReceived});
    }
}

void CameraShaker::OnDestroy() {
    if (!_live) {
        return;
    }
    if (Instance() == this) {
        *_instance = nullptr;
    }
    if (Gameplay::Model::DamageAgent* agent = AgentOf(_player.Get())) {
        agent->OnDamageDealt.Unsubscribe({this, &CameraShaker::OnDamageDealt});
        agent->OnDamageReceived.Unsubscribe({this, &CameraShaker::OnDamageReceived});
    }
}

void CameraShaker::OnDamageDealt(const Gameplay::Model::AttackData& data) {
    // Damage with the Modifier reason does not shake the camera; other damage does if its ability
    // id belongs to a weapon card.
    if (HasAnyReason(data.Reason, DamageReason::Modifier)) {
        return;
    }
    for (const auto& card : weaponCardServerData) {
        if (card && card->Id == data.AbilityId) {
            Shake(card->Id);
            return;
        }
    }
}

void CameraShaker::OnDamageReceived(const Gameplay::Model::AttackData& data) {
    const Gameplay::Model::DamageAgent* agent = AgentOf(_player.Get());
    const std::int32_t full = agent ? agent->FullHealth.Get() : 0;
    // Unknown or zero full health would make the division below meaningless, so no shake is
    // played.
    if (full == 0) {
        return;
    }
    // The power is looked up by the share of full health lost: 250 damage out of 1000 gives 0.25.
    // The casts keep the integer division from rounding that to 0.
    Shake(static_cast<float>(data.DamageDealt) / static_cast<float>(full));
}

void CameraShaker::Shake(const Engine::Vector3& position, const std::string& id) {
    if (!_camera || !*_data) {
        return;
    }
    const Engine::Vector3 at = _camera->WorldToViewportPoint(position);
    // Viewport coordinates run from 0 to 1 across the screen, so events beyond its edges are
    // ignored.
    if (at.x >= 0.0F && at.x <= 1.0F && at.y >= 0.0F && at.y <= 1.0F) {
        ShakeWith((*_data)->GetAbilityShake(id, true));
    }
}

void CameraShaker::Shake(const std::string& id) {
    if (*_data) {
        ShakeWith((*_data)->GetAbilityShake(id, false));
    }
}

void CameraShaker::Shake(float damage) {
    if (*_data) {
        ShakeWith((*_data)->GetDamageShake(damage));
    }
}

void CameraShaker::ShakeWith(float power) {
    if (power <= 0.0F || !enabled() || !shakeIsEnabled()) {
        return;
    }
    if (shake) {
        // While a shake of power 0.5 runs, one of 0.5 or 0.3 is dropped and one of 0.8 takes over.
        if (currentShakePower >= power) {
            return;
        }
        // The old tween is ended before the flag is raised again, because its completion handler
        // clears the same flag.
        Engine::Tweens::KillById(ShakeTweenId, true);
        shake = false;
    }
    shake = true;
    currentShakePower = power;
    Engine::Transform& camera = transform();
    const Engine::Vector3 start = startEuler;
    const Engine::AnimationCurve curve = ShakeCurve;
    // The tween outlives this call, so its getter and setter share ownership of the progress
    // value.
    auto value = std::make_shared<float>(0.0F);
    Engine::Tweens::To([value] { return *value; },
                       [value, &camera, start, curve, power](float next) {
                           *value = next;
                           // The roll is added to the stored resting angle, not the current one,
                           // so successive steps do not add up.
                           camera.setEulerAngles({start.x, start.y, start.z + curve.Evaluate(next) * power});
                       },
                       1.0F, ShakeDuration)
        ->SetEase(Engine::Ease::Linear)
        .SetId(std::string(ShakeTweenId))
        .SetLink(*this)
        .OnComplete([this] { shake = false; });
}

} // namespace VT
