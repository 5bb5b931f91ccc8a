/*
 * Declares a window that gets its content through SetData and its turn on screen through the
 * waiting-windows queue. TryShow gives the queue the window itself, which answers through the
 * overridden interface methods. The _opened and _closing flags carry the state from ShowWindow to
 * the end of the close fade.
 */
#pragma once

// The upgrade ceremony: a queued pop-up with the upgraded card, its level block, the stat gains and the player's
// experience filling level by level.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tween/Tween.h"
#include "menu/cards/info/CardUpgradeAnimation.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingWindowsManager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace Engine

class ProfileCardView;

namespace VT::MainMenu {

class CardUpgradeWindow : public Engine::MonoBehaviour, public Shell::IWaitingWindow, public Shell::IRegisteringWindow {
public:
    // Length of the background's fade in HideWindow; Opened() stays true while it runs.
    static constexpr float CloseFadeSeconds = 0.5F;

    // Null before a window has awoken and after the registered one is destroyed, so callers have
    // to check.
    static CardUpgradeWindow* Instance();

    // Each of these references may be unset: the window tests it before use and skips that part.
    Engine::Ref<::ProfileCardView> _cardView;
    Engine::Ref<CardUpgradeLevelView> _levelView;
    Engine::Ref<CardUpgradeProfileView> _profileView;
    Engine::Ref<CardUpgradeStatsView> _statsView;
    Engine::Ref<CardUpgradeCategoryView> _categoryView;
    Engine::Ref<Engine::CanvasGroup> _backgroundCanvasGroup;
    Engine::Ref<Engine::GameObject> _windowObject;
    Engine::Ref<Engine::GameObject> _closeButton;
    // In a close, _onWindowStartClosed comes before the fade and _onWindowClosed after it.
    Engine::Event<void()> _onWindowStartClosed, _onWindowClosed, _onWindowOpened;
    // OnWindowShowed is raised just before _onWindowOpened; OnWindowHided is raised as the close
    // begins, not when it ends.
    Engine::Event<void()> OnWindowShowed, OnWindowHided;

    void SetData(std::shared_ptr<DataContainers::CardServerData> cardServerData, std::int32_t level,
                 std::int32_t experience, std::vector<DataContainers::CardStatData> stats);

    Shell::Priority Priority() const override { return Shell::Priority::CardUpgradeWindow; }
    bool Opened() const override { return _opened; }
    // Changes the flag alone; no event, view or fade follows.
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override;

    const std::shared_ptr<DataContainers::CardServerData>& Card() const { return _card; }
    std::int32_t Level() const { return _level; }
    std::int32_t Experience() const { return _experience; }
    const std::vector<DataContainers::CardStatData>& Stats() const { return _stats; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Closed();

    bool _opened = false;
    bool _closing = false;
    // Set by HideWindow and released by Closed.
    std::shared_ptr<Engine::Tween> _closeFade;
    std::shared_ptr<DataContainers::CardServerData> _card;
    std::int32_t _level = 0;
    std::int32_t _experience = 0;
    std::vector<DataContainers::CardStatData> _stats;
};

} // namespace VT::MainMenu
