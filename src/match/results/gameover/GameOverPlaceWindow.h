#pragma once

// The first window of the game-over chain outside duels: the local player's final place, the ribbon with
// the killer or the victory, and the leave button with which a player who is out early stops watching.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/results/gameover/IGameOverWindow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Engine {
class Button;
class CanvasGroup;
class Text;
} // namespace Engine

namespace VT {

class GameOverPlaceRibbon;
class Player;

class GameOverPlaceWindow : public Engine::MonoBehaviour, public IGameOverWindow {
public:
    static constexpr std::string_view QuickLeaveKey = "MATCH_FINISH_QUICK_LEAVE";

    Engine::Event<void()> OnShowed;
    Engine::Event<void()> OnHided;
    Engine::Event<void()> OnRibbonHided;

    Engine::Ref<Engine::CanvasGroup> _backgroundButton;
    Engine::Ref<Engine::Text> _placeText;
    Engine::Ref<Engine::CanvasGroup> _buttonBackground;
    Engine::Ref<Engine::CanvasGroup> _leaveButton;
    std::string _placeFormat = "<size=150%>{0}</size>";
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<GameOverPlaceRibbon> _placeRibbon;
    std::int32_t _place = 1;
    Engine::Ref<Player> _killer;
    std::string _abilityName;
    std::int32_t _killerKillCount = 0;
    bool HideOnTap = false;

    void AddOnShowed(Handler handler) override { OnShowed.Subscribe(std::move(handler)); }
    void RemoveOnShowed(const Handler& handler) override { OnShowed.Unsubscribe(handler); }
    void AddOnHided(Handler handler) override { OnHided.Subscribe(std::move(handler)); }
    void RemoveOnHided(const Handler& handler) override { OnHided.Unsubscribe(handler); }
    void Show() override;
    void Hide() override;

    void ShowTeam();
    void ShowSpectator();
    // At a scene load: hides at once, but only a window that is fully visible.
    void HideInstantly();
    // (Re)starts the hide timer.
    void SetTimeToHide(float seconds);
    void Tap();
    void Skip();
    void Reshow() { OnWindowShowed(); }
    // Plays the ribbon for the current fields.
    void OnWindowShowed();
    void DisableBackgroundButton();
    void Init(std::int32_t place, Player* killer, std::string abilityName, std::int32_t killerKillCount);
    // The jingle of a free-for-all place (1-based) in the game mode, and its delay in seconds.
    static std::pair<std::int32_t, float> JingleOfPlace(std::int32_t gameMode, std::int32_t place);

    // The localized place line: "HUD_ENDGAME_TXT_YOUPLACED" with the formatted place and, when the language
    // has one, the place's ordinal ending.
    static std::string PlaceLine(std::int32_t place, const std::string& placeFormat);

    bool RibbonVisible() const { return _ribbonVisible; }
    bool RibbonAnimationCompleted() const { return _ribbonAnimationCompleted; }
    bool Hiding() const { return _hiding; }
    bool HideTimerRunning() const { return _hideAfterTime.has_value(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Sets the battle-end jingle after the delay.
    void PlayJingle(std::int32_t state, float delay);
    Engine::Task<> RunJingle(std::int32_t state, float delay);

private:
    void ShowLeaveButton();
    bool HideLeaveInLocalTutorial();
    void HideLeaveButton();
    void OnWindowHided();
    void RibbonAnimationComplete();
    void RibbonHided();
    void PlaceRibbonAnimationComplete(GameOverPlaceRibbon* ribbon);
    void PlaceRibbonHided(GameOverPlaceRibbon* ribbon);
    Engine::Task<> HideAfterTime(float seconds);
    void FadeIn(bool thenShowed);

    bool _ribbonVisible = false;
    bool _hiding = false;
    bool _ribbonAnimationCompleted = false;
    bool _teamBattle = false;
    std::optional<Engine::TaskHandle> _hideAfterTime;
    std::optional<Engine::CallbackList<Engine::Scene, Engine::LoadSceneMode>::Id> _sceneLoaded;
};

} // namespace VT
