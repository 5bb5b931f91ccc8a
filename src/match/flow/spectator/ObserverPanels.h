#pragma once

// The observer's player panels: a view base that follows one player by index, the health row of a player,
// one player's panel, the assignment of players to the free-for-all or team slots, and the two side gauges
// of a team match.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class Text;
} // namespace Engine

namespace VT {

class Player;
namespace Gameplay::Model {
class DamageAgent;
}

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

// The health row of one player.
class SpectatorPlayerStatus : public SpectatorInfoChanger {
public:
    Gameplay::Model::DamageAgent* GetDamageAgent() const { return _damageAgent.Get(); }

protected:
    void ActivateNewPlayer(int playerIndex) override;
    void DeactivatePlayer() override;

private:
    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
};

// One player's panel.
class SpectatorContentInfo : public Engine::MonoBehaviour {
public:
    Engine::Ref<SpectatorPlayerStatus> _playerStatus;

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

    void Init();
    bool Initialized() const { return _initialized; }

private:
    bool _initialized = false;
};

} // namespace VT
