#pragma once

// A prison's show on every peer: its start, its activation after the delay and its end after its duration,
// then it hides itself with its breaking effect and shards. Its sound plays while it is shown, and in team
// matches its particle packs take the blue colours for the local player's side and the red ones otherwise.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <string>
#include <vector>

namespace Engine {
class Animator;
class AudioEmitter;
class ParticleSystem;
} // namespace Engine

namespace VT::DataContainers {
class PrisonData;
}

namespace VT::Gameplay::Abilities {

class PrisonView : public Engine::MonoBehaviour {
public:
    using Pack = std::vector<Engine::Ref<Engine::ParticleSystem>>;

    static constexpr const char* ShardsDisappear = "Shards Disappear";

    // Set by the template.
    Engine::Ref<Engine::ParticleSystem> _effectOnDisable;
    Engine::Ref<Engine::Animator> _endAnimator;
    Engine::Event<void()> OnStart;
    Engine::Event<void()> OnInitial;
    Engine::Event<void()> OnEnd;
    Pack _prison_pack_1;
    Pack _prison_pack_2;
    Pack _prison_pack_3;
    Pack _prison_start_pack_1;
    Pack _prison_start_pack_2;
    Pack _prison_start_pack_3;
    Pack _prison_start_pack_4;
    float Duration = 0;

    void SetData(float delayedAppearance) { _delayedAppearance = delayedAppearance; }
    Engine::Task<> ActivityTimer();
    void SetParticlesColor(bool sameTeam, const DataContainers::PrisonData& data);
    // An invalid HTML colour leaves the pack as it is.
    static void SetPackColor(const std::string& color, const Pack& pack);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ColorForLocalPlayer();

    Engine::Ref<Engine::AudioEmitter> _emitter;
    Engine::TaskHandle _activity;
    float _delayedAppearance = 0;
};

} // namespace VT::Gameplay::Abilities
