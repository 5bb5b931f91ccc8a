#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Image;
class Tween;
} // namespace Engine

namespace VT {

class HealthPack;

// Follows the health-pack countdown on a client: once a countdown is under way, a local timer that keeps to
// the manager's synchronised count; `progress` each frame (timer ÷ spawn time), `announce` once when the
// count reaches 3.2 s before the spawn. Ends when the timer reaches the spawn time.
Engine::Task<> FollowPackCountdown(std::function<void(float progress)> progress, std::function<void()> announce);

// A pack's refill progress, bottle and reactions on a client.
class HealthPackView : public Engine::MonoBehaviour {
public:
    static constexpr float BounceHeight = 0.2F;
    static constexpr float BounceTime = 2.0F;

    // Bound in the editor.
    Engine::Event<void()> _onSpawnInitiate;
    Engine::Event<void()> _onSpawn;
    Engine::Event<void()> _onDisable;
    Engine::Ref<HealthPack> _point;
    Engine::Ref<Engine::Image> _fillImage;
    Engine::Ref<Engine::Image> _edgefillImage;
    Engine::Ref<Engine::GameObject> _bottle;

    bool IsBouncing() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Spawned(std::int32_t id);
    void Disabled(std::int32_t id);
    void RestartRefill();
    void SetFill(float value);
    void StopBounce();

    std::shared_ptr<Engine::Tween> _bounceAnimation;
    Engine::Vector3 _localPos;
};

// A pack's sounds, heard only while the local player stands in the sound's own trigger zone.
class HealthPackSound : public Engine::MonoBehaviour, public Engine::ITriggerCallbacks {
public:
    struct AudioEventEntry {
        std::string Id;
        std::string EventPath;
    };

    Engine::Ref<HealthPack> _point;
    Engine::Ref<Engine::GameObject> _bottle;
    // The ids used are "Idle", "Appear" and "Pickup".
    std::vector<AudioEventEntry> _audioEventsList;

    bool IsMuted() const { return _muted; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    const AudioEventEntry* Entry(const std::string& id) const;
    Engine::EventInstance& Idle();
    void PlayOnce(const std::string& id);
    void Disabled(std::int32_t id);
    void Appear();
    void RestartCountdown();
    bool IsLocalPlayer(Engine::Collider& other) const;

    Engine::EventInstance _idleEvent;
    bool _muted = true;
    bool _active = false;
};

} // namespace VT
