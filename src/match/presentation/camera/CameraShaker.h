#pragma once

// Rolls the match camera briefly: when the local avatar hits with a card, when it takes damage, and when a
// spell explodes where the camera sees it. How hard comes from the shake data record; the player's
// camera-shake setting switches it off. A weaker shake never cuts a stronger one short.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "match/session/MatchEventRecords.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
}

namespace VT {

class Player;

namespace DataContainers {
class CameraShakerData;
class WeaponCardServerData;
} // namespace DataContainers

class CameraShaker : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view ShakeTweenId = "Shake";
    static constexpr float ShakeDuration = 0.2F;

    static CameraShaker* Instance() { return _instance->Get(); }
    static const std::shared_ptr<DataContainers::CameraShakerData>& CameraShakerData() { return *_data; }

    Engine::AnimationCurve ShakeCurve;

    // An explosion at a world position: shakes only when it lies in the camera's view.
    void Shake(const Engine::Vector3& position, const std::string& id);
    // A card the local avatar cast.
    void Shake(const std::string& id);
    // Damage taken, as a fraction of full health.
    void Shake(float damage);
    static bool shakeIsEnabled();

    bool IsShaking() const { return shake; }
    float CurrentShakePower() const { return currentShakePower; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindPlayer();
    void ShakeWith(float power);
    void OnDamageDealt(const Gameplay::Model::AttackData& data);
    void OnDamageReceived(const Gameplay::Model::AttackData& data);

    static inline Engine::PerWorld<Engine::Ref<CameraShaker>> _instance;
    static inline Engine::PerWorld<std::shared_ptr<DataContainers::CameraShakerData>> _data;

    Engine::Ref<Player> _player;
    bool shake = false;
    float currentShakePower = 0;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Vector3 startEuler;
    std::vector<std::shared_ptr<DataContainers::WeaponCardServerData>> weaponCardServerData;
    bool _live = false;
};

} // namespace VT
