#pragma once

#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/math/Vector2.h"
#include "menu/league/play/PlayInterfaces.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Engine {
class RectTransform;
}

namespace VT {
class IPlayerClientDataAdapter;
class ProfileModel;
} // namespace VT

namespace VT::MainMenu {

// The hash that splits players between the two starting modes when the game data's main mode is both.
std::int32_t UserIdHash(std::u16string_view userId);
std::int32_t UserIdHash(std::string_view userId);
// Whether the game data's main mode starts this player in the team battle.
bool StartsInTeamBattle(std::string_view userId);
// The lower rating bound of the first stage of the league that opens team battles; 0 without the game data.
std::int32_t TeamBattleRequiredRating(IRegistryDataAdapter& registry);
std::int32_t TeamBattleRequiredRating();

// The game mode the play button starts, in memory for as long as the menu lives.
class GameModePopupModel : public Engine::MonoBehaviour, public IGameModePopupModel, public Engine::IInjectable {
    VT_INJECTABLE(GameModePopupModel);

public:
    void Construct(IPlayerClientDataAdapter& adapter);

    Engine::Event<void(bool)>& OnTeamBattleUnlockedChanged() override { return _onTeamBattleUnlockedChanged; }
    Engine::Event<void(std::int32_t, std::int32_t)>& OnGameModeChanged() override { return _onGameModeChanged; }
    Engine::Event<void(ChangeFailReason)>& OnGameModeChangeFailed() override { return _onGameModeChangeFailed; }
    void ChangeGameMode(std::string_view name) override;
    std::int32_t GetCurrentGameMode() override { return _currentGameMode; }
    bool TeamBattleUnlocked() override;
    bool TeamBattleButtonAnimated() override;
    void SetTeamBattleAnimated() override;
    // The starting rule by the game data's main mode; once, whichever of the model and the presenter starts
    // first asks for it.
    void ApplyStartingMode();

protected:
    void Start() override { ApplyStartingMode(); }
    void OnDestroy() override;

private:
    void OnUnlockedChanged(bool oldValue, bool newValue);

    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    std::shared_ptr<ProfileModel> _profile;
    std::int32_t _currentGameMode = GameModes::Duel;
    bool _startingModeApplied = false;
    Engine::Event<void(bool)> _onTeamBattleUnlockedChanged;
    Engine::Event<void(std::int32_t, std::int32_t)> _onGameModeChanged;
    Engine::Event<void(ChangeFailReason)> _onGameModeChangeFailed;
};

// The face of the pop-up for the play button, the squad screens and the home screen.
class GameModePopupPresenter : public Engine::MonoBehaviour,
                               public IGameModePopupPresenter,
                               public Engine::IInjectable {
    VT_INJECTABLE(GameModePopupPresenter);

public:
    void Construct(IGameModePopupModel& model, IGameModePopupView& view, IRegistryDataAdapter& registryDataAdapter);

    // The duel until the container has filled the presenter.
    std::int32_t CurrentGameMode() override { return _model ? _model->GetCurrentGameMode() : GameModes::Duel; }
    Engine::Event<void(std::int32_t)>& OnGameModeChanged() override { return _onGameModeChanged; }
    Engine::Event<void()>& OnForceExitFromSquad() override { return _onForceExitFromSquad; }
    void ChangeGameModeToTeam() override;
    void OpenWindow() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnModelModeChanged(std::int32_t newMode, std::int32_t previousMode);
    void OnModeChangeFailed(ChangeFailReason reason);
    void OnUnlockedChanged(bool unlocked);
    void OnModeButtonClicked(const std::string& name);
    void OnModeButtonAnimated();
    void OnCloseButtonClicked();
    void OnClosed();

    IGameModePopupModel* _model = nullptr;
    IGameModePopupView* _view = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    bool _needChangeAnimation = false;
    std::int32_t _newGameMode = -1;
    std::int32_t _previousGameMode = -1;
    Engine::Event<void(std::int32_t)> _onGameModeChanged;
    Engine::Event<void()> _onForceExitFromSquad;
};

// Places its own rectangle where `target` is when the player starts in the team battle.
class GameModePopupWindowModeMover : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(GameModePopupWindowModeMover);

public:
    Engine::Ref<Engine::RectTransform> target;
    void Construct(IPlayerClientDataAdapter& adapter) { _playerClientDataAdapter = &adapter; }

protected:
    void Awake() override;
    void Start() override;

private:
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    Engine::Vector2 _min{0.5F, 0.5F};
    Engine::Vector2 _max{0.5F, 0.5F};
};

} // namespace VT::MainMenu
