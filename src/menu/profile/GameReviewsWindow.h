#pragma once

// The pop-up that asks a player who has won enough matches to rate the game in the store, and rewards one
// who went there and came back.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/WaitingWindowsManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class CanvasGroup;
class GameObject;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class ProfileModel;
}

namespace VT::DataContainers {
class GameReviewsWindowData;
}

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenuClasses::View::GameReviewsWindowClasses {

// A panel fades in (touch-receiving once the fade ends) or out (no touches at once) over this time.
inline constexpr float PANEL_FADE_DURATION = 0.6F;

class RatePanel : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _panelCanvasGroup;

    Engine::Event<void()> OnClosePressed;
    Engine::Event<void()> OnLaterPressed;
    Engine::Event<void()> OnRateUsPressed;

    void ShowAnimation();
    void HideAnimation();
    // Each raises its event, then hides the panel.
    void ClosePressed();
    void LaterPressed();
    void RateUsPressed();
};

class RewardPanel : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _panelCanvasGroup;
    Engine::Ref<Engine::Text> _rewardCountText;
    // Argument 0 is the amount.
    std::string _rewardCountTextFormat = "{0}";
    Engine::Ref<Engine::Transform> _currencySpawnTransform;

    Engine::Event<void()> OnTakeRewardPressed;

    void ShowAnimation();
    void HideAnimation();
    void RewardCount(std::int32_t count);
    Engine::Vector2 CurrencySpawnPosition() const;
    // Stops taking touches, then raises the event.
    void TakePressed();
};

class GameReviewsWindow : public Engine::MonoBehaviour,
                          public Shell::IWaitingWindow,
                          public Shell::IRegisteringWindow,
                          public Shell::IGameReviewsWindow {
public:
    static constexpr const char* KEY_RATE = "rate";
    static constexpr const char* KEY_TEXT = "text";
    static constexpr const char* KEY_LATER = "later";
    static constexpr const char* KEY_CANCEL = "cancel";
    static constexpr const char* KEY_FALSE = "false";

    static GameReviewsWindow* Instance() { return _instance->Get(); }

    Engine::Ref<RatePanel> _ratePanel;
    Engine::Ref<RewardPanel> _rewardPanel;
    // The platform's opener of the store page; without one the page is logged and not opened.
    std::function<void(const std::string& url)> OpenUrl;
    // The window's content, shown only while the prompt is open.
    Engine::Ref<Engine::GameObject> _window;

    // Queues the window when the game is unrated, the hard tutorial is over and the wins reached the count.
    void Check() override;

    Shell::Priority Priority() const override { return Shell::Priority::GameReviewsWindow; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void OnShowed();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Task<> QueueAfterWelcomeScreen();
    Engine::Task<> WaitForReturnFromStore();
    void LaterHandler();
    void CloseHandler();
    void RateHandler();
    void TakeRewardHandler();
    void SaveAnswer(bool gameRated);

    static inline Engine::PerWorld<Engine::Ref<GameReviewsWindow>> _instance;

    std::shared_ptr<DataContainers::GameReviewsWindowData> _windowData;
    std::shared_ptr<ProfileModel> _profile;
    Shell::IWindowAnimator* _animator = nullptr;
    Engine::Ref<Engine::Component> _animatorComponent;
    bool _opened = false;
    bool _startRate = false;
    std::string _rateType;
    std::string _rateValue;
    std::string _rateText;
};

// The window under the menu's canvas, hidden until the queue gives it the turn; `openUrl` opens the store.
Engine::GameObject& AddGameReviewsWindow(Engine::GameObject& menuCanvas, std::function<void(const std::string&)> openUrl);

} // namespace VT::MainMenuClasses::View::GameReviewsWindowClasses
