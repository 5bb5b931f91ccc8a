#pragma once

// The sparkle in the avatar's left hand during its long idle fidget: one live particle object per rig, played
// after a delay that suits the rig, for as long as the rig's fidget lasts, and stopped when the avatar stirs.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT {

class ARendererManager;
class Player;
class PlayerAnimator;

class SuperIdleParticle : public Engine::MonoBehaviour {
public:
    using Template = std::function<void(Engine::GameObject&)>;
    struct Timing {
        float Delay = 0;
        float Duration = 0;
    };
    static constexpr std::string_view HandBone = "HandLeft";

    Engine::Ref<VT::Player> _player;
    // Builds the live particle object; a plain particle system unless set.
    Template _particleSystem;
    Engine::Ref<Engine::GameObject> _magicBall;
    std::string _rigName;
    std::map<std::string, Timing, std::less<>> _timeParam{{"Male", {1.0F, 4.0F}}, {"Female", {0.5F, 2.0F}}};

    void SetPlayer(VT::Player& player);
    void SetupOnRig(Engine::Transform* rig);
    void Play();
    void Stop();
    // The live particle object's particles; none before a rig.
    Engine::ParticleSystem* MagicBall() const;

protected:
    void OnDestroy() override;

private:
    Engine::Task<> PlayFor(Timing timing);

    Engine::TaskHandle _playTask;
    Engine::Ref<PlayerAnimator> _animator;
    Engine::Ref<ARendererManager> _renderer;
};

} // namespace VT
