#pragma once

// The health bar floating over one avatar: name, level, fills, health number, disconnected mark and floating
// numbers. It fades in a second after it appears, follows the avatar's model, hides off-screen, and its score
// orders the bars so the local player's is drawn on top and more damaged ones over healthier ones.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "match/hud/bars/PlayerStatusTracker.h"
#include "match/session/MatchEventRecords.h"

#include <memory>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Camera;
class GameObject;
class Material;
class Text;
} // namespace Engine

namespace VT {
class Player;
namespace Gameplay::Model {
class DamageAgent;
}
} // namespace VT

namespace VT::Hud {

class DamageView;
class HUDBars;
class PlayerStatusBasedImage;
class MeleeTargetMark;

class HPBar : public Engine::MonoBehaviour {
public:
    static constexpr std::int32_t LocalScore = 1000;
    static constexpr float FadeInDelay = 1.0F;
    static constexpr float FadeInDuration = 0.5F;
    static constexpr float TextHideDelay = 1.5F;
    static constexpr float GameOverFade = 1.0F;
    static constexpr float ViewportMin = -0.1F;
    static constexpr float ViewportMax = 1.1F;

    // Set by the bar's builder.
    Engine::Vector3 Offset;
    Engine::Ref<Engine::CanvasGroup> TextGroup;
    Engine::Ref<Engine::CanvasGroup> _mainGroup;
    Engine::Ref<Engine::CanvasGroup> BigGroup;
    std::vector<Engine::Ref<Engine::GameObject>> ObjectsToDisableOnDeath;
    Engine::Ref<Engine::Text> _healthText;
    Engine::Ref<Engine::Text> _nameText;
    std::array<Engine::Ref<Engine::Text>, 2> _levelTexts;
    Engine::Ref<Engine::GameObject> _stateImage;
    Engine::Ref<Engine::GameObject> _hideStatusImage;
    // The object of the status banner's time left, shown and hidden by a developer switch.
    Engine::Ref<Engine::GameObject> DurationText;
    Engine::Ref<MeleeTargetMark> _targetMark;
    Engine::Ref<DamageView> _damageView;
    // The ghost health image, off in team battles.
    Engine::Ref<Engine::GameObject> _ghostHP;
    // The status looks: level badge and health frame pictures, the split bar of the wide layout, the masks
    // over the badge while not alive and over the frame while resurrected, and the name's materials.
    Engine::Ref<PlayerStatusBasedImage> _levelImage;
    Engine::Ref<PlayerStatusBasedImage> _healthFrameImage;
    Engine::Ref<Engine::GameObject> _healthFrameSplitBarImage;
    Engine::Ref<Engine::GameObject> _levelNotAliveMask;
    Engine::Ref<Engine::GameObject> _healthResurrectedMask;
    std::shared_ptr<Engine::Material> _selfTextMaterial;
    std::shared_ptr<Engine::Material> _enemyTextMaterial;
    std::shared_ptr<Engine::Material> _enemyDuelMaterial;
    std::shared_ptr<Engine::Material> _player1TextMaterial;
    std::shared_ptr<Engine::Material> _player2TextMaterial;
    std::shared_ptr<Engine::Material> _player3TextMaterial;

    VT::Player* Player() const { return _player.Get(); }
    void Player(VT::Player* player);
    void UnsubscribeListeners();

    std::int32_t Score() const { return _healthScore + _localScore; }
    bool Show() const;
    bool IsShowed() const { return _isShowed; }
    bool IsGameOver() const { return _isGameOver; }
    HUDBars* Bars() const { return _hudBars.Get(); }

    void ForceChangeName(const std::string& name);
    void ShowOnlyNickname(bool show);

    void PlayerHealthChangedHandler(Gameplay::Model::DamageAgent* agent, std::int32_t health);
    void PlayerAbsorbAmountChanged(std::int32_t amount);
    void PlayerAttackedHandler(const Gameplay::Model::AttackData& data);
    void PlayerHealedHandler(Gameplay::Model::HealData data);
    void PlayerIsAliveChangedHandler(const Gameplay::Model::DeathData& data);
    void OnPlayerInitialized(std::uint32_t netId);
    void PlayerNicknameChangedHandler(std::string nickname);
    void PlayerLevelChangedHandler(std::int32_t level);
    void PlayerHasAuthorityChanged(VT::Player* sender);
    virtual void PlayerIsConnectedChangedHandler(VT::Player* sender);
    virtual void PlayerIsInitializeChangedHandler(VT::Player* sender);
    void OnImmunityStart();
    void OnImmunityEnd();
    void OnShieldStart();
    void OnShieldEnd();
    void OnBecameSpirit(Gameplay::Model::SpiritData data);
    void PlayerAddedToTeam(std::uint32_t playerNetId);
    void OnDiedFirstTime(const Gameplay::Model::DeathData& data);
    void OnDuelResurrect(std::uint32_t netId);
    void StartInvisibilityHandler();
    void EndInvisibilityHandler();
    void StartHalfInvisibilityHandler();
    void EndHalfInvisibilityHandler();
    void OnPlayerStatusChanged(RelationshipStatus relationship, LifeStatus life);
    void SwitchNameTextMaterialBasedOnStatus(RelationshipStatus relationship, LifeStatus life);
    bool IsCompact() const { return _compact; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> FirstFrame();
    Engine::Task<> Fade(Engine::Ref<Engine::CanvasGroup> group, float target, float duration);
    Engine::Task<> FadeText(Engine::Ref<Engine::Text> text, float duration);
    Engine::Task<> HideTextLater(float delay);
    Engine::Task<> ShowTextNextFrame();
    void OnPlayerChange();
    void SetScoreBasedOnAuthority();
    void SetColorByMyTeam();
    void OnGameOver();
    void SubscribeStatuses(bool on);
    void TrackStatuses();
    void ResizeUI(bool compact);
    const std::string& ImmunityStatusText();
    const std::string& ShieldStatusText();
    Gameplay::Model::DamageAgent* Agent() const { return _playerDamageAgent.Get(); }

    Engine::Ref<VT::Player> _player;
    Engine::Ref<Gameplay::Model::DamageAgent> _playerDamageAgent;
    Engine::Ref<HUDBars> _hudBars;
    Engine::Ref<Engine::Camera> _camera;
    std::int32_t _healthScore = 0;
    std::int32_t _localScore = 0;
    bool _cull = false;
    bool _lastVisible = false;
    bool _isShowed = false;
    bool _isGameOver = false;
    bool _subscribed = false;
    bool _compact = false;
    std::string _immunityStatusText;
    std::string _shieldStatusText;
};

} // namespace VT::Hud
