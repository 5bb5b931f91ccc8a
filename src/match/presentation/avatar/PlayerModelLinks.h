#pragma once

// The view root of one avatar, on its model object: builds the avatar's skins on the first frame, keeps the
// model hidden until the avatar appears, flashes the model's tint when the avatar is hit (red on the local
// player's own avatar, white on the others), frosts the model in a blizzard arena's zone, fades the corpse and
// tells other views of the death.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <memory>

namespace Engine {
class Animator;
class Transform;
} // namespace Engine

namespace VT {

class Player;
class RendererManager;

namespace Customization {
class Rig;
}
namespace DataContainers::Customization {
class SkinServerData;
}
namespace Gameplay::Model {
class DamageAgent;
}

class PlayerModelLinks : public Engine::MonoBehaviour {
public:
    static constexpr float AppearDelay = 0.4F;
    static constexpr float RenderersOffAfterDeath = 15.0F;

    float FadeOutTime = 0.5F;
    float _maxTintAmount = 0.75F;
    float _speedTintDown = 2.0F;
    float _fadeOutPause = 2.0F;
    Engine::Ref<VT::RendererManager> RendererManager;
    Engine::Ref<Player> _player;

    // (isSpirit)
    Engine::Event<void(bool isSpirit)> OnPlayerDeath;
    Engine::Event<void()> _onAppear;
    Engine::Event<void()> _onDeath;

    void Appear();
    void EnableRenderers(bool value);
    bool IsVisible() const;
    Engine::Animator* Animator() const;
    Customization::Rig* Rig() const;
    void PlayDisappearAnimation();

    float TintAmount() const { return _tintAmount; }
    float DamageMaskIntensity() const { return _blizzardDamageMaskIntensity; }
    const Engine::Color& TintColor() const { return _tintColor; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCharacterChange(std::shared_ptr<DataContainers::Customization::SkinServerData> skin);
    void OnDied(Gameplay::Model::DeathData data);
    void OnDamaged(Gameplay::Model::AttackData data);
    Engine::Task<> EnableAfter(float seconds);
    Engine::Task<> DisableAfterDeath();
    Engine::Task<> WaitForLocalAvatar();
    Engine::Task<> CorpseFade();
    bool Alive() const;
    void UpdateFrostMask(float step);

    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
    float _tintAmount = 0.0F;
    bool _levelHasBlizzard = false;
    float _blizzardDamageMaskIntensity = 0.0F;
    int _colorIndex = -1;
    Engine::Color _tintColor{1, 1, 1, 0};
    Engine::Color _initialColor{1, 1, 1, 1};
    bool _fadeOut = false;
    float _fadeOutTimer = 0.0F;
    bool _skip = true;
    bool _bound = false;
    bool _characterSubscribed = false;
};

} // namespace VT
