#pragma once

// The view root of one avatar, on its model object: builds the avatar's skins on the first frame, keeps the
// model hidden until the avatar appears, flashes the model's tint when the avatar is hit (red on the local
// player's own avatar, white on the others), follows the visibility states (hiding the model for full
// invisibility), shows the modifiers' looks and the spirit form, frosts the model in a blizzard arena's zone,
// throws the rig as a ragdoll and fades the corpse at death, and tells other views of the death.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT {

class Player;
class RendererManager;

namespace Customization {
class Rig;
}
namespace DataContainers {
class ModifierViewPropertiesCollection;
}
namespace DataContainers::Customization {
class SkinServerData;
}
namespace Gameplay::Model {
class DamageAgent;
class ModifiersBehaviour;
class PlayerRespawn;
} // namespace Gameplay::Model
namespace Gameplay::Model::Modifiers::Experimental {
class Modifier;
}

class PlayerModelLinks : public Engine::MonoBehaviour {
public:
    static constexpr float AppearDelay = 0.4F;
    static constexpr float RenderersOffAfterDeath = 15.0F;

    float FadeOutTime = 0.5F;
    float _maxTintAmount = 0.75F;
    float _speedTintDown = 2.0F;
    float _fadeOutPause = 2.0F;
    float _ragdollDuration = 5.0F;
    float _ragdollCollidersDelay = 0.05F;
    Engine::Ref<VT::RendererManager> RendererManager;
    Engine::Ref<Player> _player;
    std::shared_ptr<const DataContainers::ModifierViewPropertiesCollection> _modifierViewPropertiesCollection;
    Engine::Ref<Engine::GameObject> _spiritGO;
    Engine::Ref<Engine::ParticleSystem> _spiritDeath;
    Engine::Ref<Engine::ParticleSystem> _deathParticle;
    Engine::Ref<Engine::ParticleSystem> _deathSparksEffect;
    Engine::Ref<Engine::ParticleSystem> _deathSmokeEffect;
    Engine::Vector3 _testPushForce{0, 1, 0};
    Engine::Vector3 _testPushTorque{0, 1, 0};

    // (isSpirit)
    Engine::Event<void(bool isSpirit)> OnPlayerDeath;
    Engine::Event<void()> _onAppear;
    Engine::Event<void()> _onDeath;
    Engine::Event<void()> _onResurrect;

    void Appear();
    void EnableRenderers(bool value);
    bool IsVisible() const;
    Engine::Animator* Animator() const;
    Customization::Rig* Rig() const;
    void PlayDisappearAnimation();
    // Throws the rig's ragdoll bodies; ignored while a push is in effect.
    void Push(const Engine::Vector3& force, const Engine::Vector3& torque);
    void RevertRagdoll(std::uint32_t netId = 0);
    void TestPush();

    bool RagdollEnabled() const { return _enabledRagdoll; }

    float TintAmount() const { return _tintAmount; }
    float DamageMaskIntensity() const { return _blizzardDamageMaskIntensity; }
    const Engine::Color& TintColor() const { return _tintColor; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCharacterChange(std::shared_ptr<DataContainers::Customization::SkinServerData> skin);
    void OnDied(const Gameplay::Model::DeathData& data);
    void OnDamaged(const Gameplay::Model::AttackData& data);
    Engine::Task<> EnableAfter(float seconds);
    // Once the avatar's appearance is known: one already past its first appearance shows after 1 s.
    Engine::Task<> EnableWhenReconnected();
    void OnDiedRenderersOff(const Gameplay::Model::DeathData& data);
    Engine::Task<> DisableAfterDeath();
    Engine::Task<> WaitForLocalAvatar();
    Engine::Task<> CorpseFade();
    bool Alive() const;
    void UpdateFrostMask(float step);
    Gameplay::Model::ModifiersBehaviour* Modifiers() const;
    void BindVisibility(bool bind);
    void BindModifiers(bool bind);
    void OnVisibleEnter();
    void OnVisibleExit();
    void OnHalfVisibleEnter();
    void OnAstralEnter();
    void OnInvisibleEnter();
    void OnInvisibleExit();
    void RecordRenderers();
    void ShowRecordedRenderers();
    Engine::Task<> HideForInvisibility();
    void OnModifierActivate(Gameplay::Model::Modifiers::Experimental::Modifier* modifier, bool fromAlly);
    void OnModifierDeactivate(Gameplay::Model::Modifiers::Experimental::Modifier* modifier);
    // The modifier's look; false when it has none.
    bool ApplyLook(const Gameplay::Model::Modifiers::Experimental::Modifier& modifier);
    bool IgnoredOnRestore(const std::string& id) const;
    void OnResurrect(std::vector<std::uint32_t> helpers);
    void OnInitialized(std::uint32_t netId);
    void OnBecameSpirit(Gameplay::Model::SpiritData data);
    void OnWin();
    void OnRespawn();
    void EnableColliders(bool value);
    void ResetRagdoll();
    Engine::Task<> CollidersOnAfterPush();
    Engine::Task<> CollidersOffAfterDeath();
    Engine::Task<> PlayDeathParticleLater();

    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiers;
    Engine::Ref<Gameplay::Model::PlayerRespawn> _respawn;
    // The renderers drawn when the avatar stopped being fully visible, each with its shadow casting.
    std::vector<std::pair<Engine::Ref<Engine::Renderer>, Engine::ShadowCastingMode>> _enabledRenderers;
    bool _invisMark = false;
    bool _isTeamMode = false;
    bool _spiritDeathPlayed = false;
    bool _enabledRagdoll = false;
    Engine::TaskHandle _collidersOn;
    std::vector<Engine::Vector3> _savedPositions;
    std::vector<Engine::Quaternion> _savedRotations;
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
