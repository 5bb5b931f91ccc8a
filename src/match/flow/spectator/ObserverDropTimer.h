#pragma once

// The air-drop indicator of the observer's top panel: a whole-second countdown to the next box (white), then
// the box's fall (orange), then the landed box's health until it is destroyed.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"

#include <cstdint>

namespace Engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace VT {

class Airdrop;
class AirdropSpawner;
namespace Gameplay::Model {
class DamageAgent;
}

class SpectatorDropTimer : public Engine::MonoBehaviour {
public:
    // A wait this short or shorter is not shown to a watcher who joins during it.
    static constexpr float MinimumShownDelay = 0.2F;

    Engine::Ref<Engine::Text> _dropTimerValue;
    Engine::Ref<Engine::GameObject> _healthBarObj;
    Engine::Ref<Engine::Image> _airdropImage;
    Engine::Ref<Engine::Image> _healthBar;
    Engine::Color _beforeDropTimerColor{255.0F / 255.0F, 131.0F / 255.0F, 0, 1};

    void Init();
    void StartDelayTimer(float seconds);
    void OnAirdropSpawned(Airdrop* box);
    void OnDropHealthChanged(Gameplay::Model::DamageAgent* agent, std::int32_t value);
    void OnDestroyAirdrop();
    Airdrop* Shown() const { return _airdrop.Get(); }

protected:
    void OnDestroy() override;

private:
    Engine::Task<> Countdown(float seconds);
    void ShowTime(float seconds);
    void ReleaseBox();

    Engine::Ref<AirdropSpawner> _airdropSpawner;
    Engine::Ref<Airdrop> _airdrop;
    Engine::TaskHandle _countdown;
};

SpectatorDropTimer& BuildSpectatorDropTimer(Engine::Transform& parent);

} // namespace VT
