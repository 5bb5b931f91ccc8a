#pragma once

// What drives the death camera around it: the keyboard panel of a client that only watches (digit keys pick
// whom to follow, two keys toggle panels, Escape leaves), its panel of the followed player, and in team
// battles the button that moves the view from one alive team-mate to the next.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "match/session/GameSession.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <vector>

namespace Engine {
class CanvasGroup;
}

namespace VT {

class Player;
class PlayersPanelManager;
class Spectator;
class AAbilitiesBehaviour;

class SpectratorPlayerInfo : public Engine::MonoBehaviour {
    VT_REFLECTABLE(SpectratorPlayerInfo);

public:
    // One health row per player index.
    Engine::Ref<Engine::GameObject> _blueTeamHealths;
    Engine::Ref<PlayersPanelManager> _playersPanel;

    int PlayerIndex() const { return _internalPlayerIndex; }
    // Every change fills the panel again.
    void PlayerIndex(int value);
    void FillAbilities();
    void SetPlayer();
    // The network ids of the shown player's cards, hand first; empty without a player.
    const std::vector<std::uint32_t>& ShownAbilities() const { return _shownAbilities; }
    Player* Shown() const { return _shown.Get(); }

protected:
    void Start() override;
    void OnEnable() override;

private:
    Engine::Task<> WaitForPlayer();

    Engine::Ref<Player> _shown;
    Engine::Ref<AAbilitiesBehaviour> _abilities;
    std::vector<std::uint32_t> _shownAbilities;
    int _internalPlayerIndex = 0;
    Engine::TaskHandle _waiting;
};

class SpectratorUI : public Engine::MonoBehaviour {
public:
    static constexpr const char* OfflineScene = "VT/Common/Scenes/MainMenu";

    Engine::Ref<Engine::GameObject> _leftPanel;
    Engine::Ref<Engine::GameObject> _bottomPanel;
    Engine::Ref<SpectratorPlayerInfo> _playerInfo;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _canvases;
    Engine::Ref<Spectator> _spectrator;
    Engine::Event<void()> _showResultEvent;
    bool Follow = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Task<> EnableWhenRunning();
    void EnableModels();
    // The first key of the frame acts; true when one did.
    bool ReadKeys();

    GameSessionState _prevState = GameSessionState::Created;
};

class NextPlayerSpectatorButton : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

    void OnNextPlayerClicked();
    void TurnOff();
    void OnDied(const Gameplay::Model::DeathData& data);
    bool Shown() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void Show(bool value);

    Engine::Ref<Player> _watched;
};

} // namespace VT
