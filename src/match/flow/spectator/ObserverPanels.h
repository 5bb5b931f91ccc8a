#pragma once

// The observer's player panels: a view base that follows one player by index, the health row of a player,
// one player's panel, the assignment of players to the free-for-all or team slots, and the two side gauges
// of a team match.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include "engine/math/Color.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class Text;
class Tweener;
} // namespace Engine

namespace VT {

class Player;
class SpectatorDropTimer;
class SpectatorEffectController;
class SpectatorExtraAbilityController;
class SpectatorMiniManaBar;
namespace Gameplay::Model {
class DamageAgent;
class DamageAbsorptionBehaviour;
struct SpiritData;
} // namespace Gameplay::Model

// The player at an index of the session's list (join order); none outside it.
Player* ObservedPlayerAt(int index);

// Every observer view that follows one player by index; switching runs the view's own deactivation first.
class SpectatorInfoChanger : public Engine::MonoBehaviour {
public:
    void PlayerChange(int playerIndex) { ActivateNewPlayer(playerIndex); }
    Player* Shown() const { return _player.Get(); }

protected:
    virtual void ActivateNewPlayer(int playerIndex) = 0;
    virtual void DeactivatePlayer() = 0;

    Engine::Ref<Player> _player;
};

// The health row of one player: the health number (health plus shield), the health fill that moves at most
// 0.1 per update, a damage fill that trails a loss by 0.2 s and then shrinks in 0.8 s, the shield fill, the
// immunity copy, the ghost bar of a team match and the death mask.
class SpectatorPlayerStatus : public SpectatorInfoChanger {
public:
    static constexpr float DAMAGE_ANIMATION_START_DELAY = 0.2F;
    static constexpr float DAMAGE_ANIMATION_DURATION = 0.8F;

    Engine::Ref<Engine::Text> _healthText;
    Engine::Ref<Engine::Image> _barFillImage;
    Engine::Ref<Engine::Image> _ghostBar;
    Engine::Ref<Engine::Image> _damageBarFillImage;
    Engine::Ref<Engine::Image> _shieldFillImage;
    Engine::Ref<Engine::Image> _immunityFillImage;
    Engine::Ref<Engine::CanvasGroup> _deathCanvasGroup;
    Engine::Ref<SpectatorEffectController> _effectController;
    Engine::Ref<SpectatorExtraAbilityController> _extraAbilityController;

    Gameplay::Model::DamageAgent* GetDamageAgent() const { return _damageAgent.Get(); }
    SpectatorEffectController* EffectHolder() const { return _effectController.Get(); }
    void UpdateBars();

protected:
    void Start() override;
    void OnDestroy() override;
    void ActivateNewPlayer(int playerIndex) override;
    void DeactivatePlayer() override;

private:
    // The player's shield amounts.
    Gameplay::Model::DamageAbsorptionBehaviour* Statistics() const;
    void PlayerChangeHealth(Gameplay::Model::DamageAgent* agent, std::int32_t value);
    void OnFullHealthChanged(std::int32_t value);
    void OnBecameSpirit(Gameplay::Model::SpiritData data);
    void OnResurrect(std::vector<std::uint32_t> helpers);
    void AnimateDamageBar(float target);
    Engine::Task<> WaitAndResetDamageBar(float fill);

    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
    Engine::TaskHandle _damageBarTask;
    std::shared_ptr<Engine::Tweener> _damageAnimation;
    std::int32_t _previousHealth = 0;
    float _previousShield = 0;
    bool _shieldGotDamage = false;
    bool _castShield = false;
    bool _gotDamage = false;
    Engine::Color _standardColor = Engine::Color::white;
};

// The identity row of one player: nickname, level and the disconnection icon.
class SpectatorAvatarStatus : public SpectatorInfoChanger {
public:
    Engine::Ref<Engine::Image> _avatar;
    Engine::Ref<Engine::Image> _disconnectIcon;
    Engine::Ref<Engine::Text> _nickNameText;
    Engine::Ref<Engine::Text> _levelText;

    void SetConnectedIcon(bool connected);

protected:
    void OnDestroy() override;
    void ActivateNewPlayer(int playerIndex) override;
    void DeactivatePlayer() override;

private:
    void PlayerConnectedChangedHandler(Player* player);
};

// One player's panel.
class SpectatorContentInfo : public Engine::MonoBehaviour {
public:
    Engine::Ref<SpectatorMiniManaBar> _miniManaBar;
    Engine::Ref<SpectatorPlayerStatus> _playerStatus;
    Engine::Ref<SpectatorAvatarStatus> _avatarsStatus;

    void SetObservePlayer(int index);
    void HideCanvas();
    void ShowCanvas();
    SpectatorPlayerStatus* GetPlayerStatus() const { return _playerStatus.Get(); }
    bool InitCompleate() const { return _initialized; }
    Engine::CanvasGroup* Canvas() const { return _canvas.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::CanvasGroup> _canvas;
    bool _initialized = false;
};

using SpectatorSlots = std::vector<Engine::Ref<SpectatorContentInfo>>;

// Puts the match's players into the slots of the free-for-all layout, or of the two team lists (blue is the
// side of player 0); slots left without a player are hidden and dropped.
class SpectatorAllPlayersInfo : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _leftFFaPanel;
    std::vector<Engine::Ref<Engine::GameObject>> _teamPanel;
    SpectatorSlots _ffaPlayersContent;
    SpectatorSlots _redTeamContent;
    SpectatorSlots _blueTeamContent;

    void Init(bool isDeathmatch);
    const SpectatorSlots& GetRedTeamContent() const { return _redTeamContent; }
    const SpectatorSlots& GetBlueTeamContent() const { return _blueTeamContent; }
};

// One side's health gauge over the side's full health taken when it started.
class SpectatorTeamHP : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _currentTeamHPImage;
    Engine::Ref<Engine::Image> _aliveTeamHPImage;
    Engine::Ref<Engine::Text> _healthPercentText;

    void Init(const SpectatorSlots& slots);
    // Draws the side from its agents' health now.
    void Redraw();
    std::int32_t MaxTeamHP() const { return _maxTeamHP; }
    std::int32_t CurrentTeamHP() const { return _currentTeamHP; }

protected:
    void OnDestroy() override;

private:
    void OnHealthChanged(Gameplay::Model::DamageAgent* agent, std::int32_t value);

    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _teamDamageAgents;
    std::int32_t _maxTeamHP = 0;
    std::int32_t _currentTeamHP = 0;
    std::int32_t _aliveMaxHP = 0;
};

// The top panel of a team match: both sides' gauges.
class SpectatorTopPanel : public Engine::MonoBehaviour {
public:
    Engine::Ref<SpectatorAllPlayersInfo> _allPlayersInfo;
    Engine::Ref<SpectatorTeamHP> _blueTeamHP;
    Engine::Ref<SpectatorTeamHP> _redTeamHP;
    Engine::Ref<SpectatorDropTimer> _dropTimerInit;

    void Init();
    bool Initialized() const { return _initialized; }

private:
    bool _initialized = false;
};

} // namespace VT
