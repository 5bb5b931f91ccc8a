#pragma once

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"
#include "engine/perworld/PerWorld.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/shell/RegisteringPanelController.h"

#include <functional>

namespace Engine {
class GameObject;
class Toggle;
} // namespace Engine

namespace VT::MainMenu {
class BadConnectionWindowPresenter;
}

namespace VT::Shell {

class IWindowAnimator;

// The warning before a search on a poor connection: go on or cancel, and a show-again choice that keeps it
// away for a day once applied.
class BadConnectionWindow : public Engine::MonoBehaviour, public IRegisteringWindow {
public:
    static BadConnectionWindow* Instance() { return _instance->Get(); }

    Engine::Ref<Engine::Toggle> _showAgainToggle;
    // The visible part, active while open (it registers the window); the component itself stays awake.
    Engine::Ref<Engine::GameObject> _window;
    // Local now; the tests set their own clock.
    std::function<DateTime()> Now = [] { return DateTime::Now(); };

    bool Opened() const { return _opened; }
    void Opened(bool value) { _opened = value; }

    // Opens the warning when a day has passed since the last apply with the toggle on; otherwise answers at
    // once: onForceStart(false).
    void TryOpen(std::function<void(bool)> onForceStart, std::function<void()> onCancel);
    // Whether a day has passed since the stored time (a future time keeps it shut until a day after it).
    bool MayOpen() const;
    void Apply();
    void Cancel();
    void CancelFromBlocker() { Cancel(); }
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void TestOPen() { TryOpen(nullptr, nullptr); }
    // Forgets the stored time: the next start writes the default again.
    static void Clear();
    // The menu's warning, through TryOpen; with no warning in the menu the search goes on, as when it is
    // suppressed: onApplied(false).
    static void Warn(std::function<void(bool)> onApplied, std::function<void()> onCancelled);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _opened = false;
    IWindowAnimator* _animator = nullptr;
    std::function<void(bool)> _onClickApply;
    std::function<void()> _onCancel;
    static inline Engine::PerWorld<Engine::Ref<BadConnectionWindow>> _instance;
};

// How the matchmaking's latency check reaches the warning.
class BadConnectionWindowView : public Engine::MonoBehaviour, public MainMenu::IBadConnectionWindowView {
public:
    void Show(std::function<void(bool)> onApplied, std::function<void()> onCancelled) override;
};

// The view is the asker's sibling; the presenter is the instance given.
class BadConnectionWindowInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<MainMenu::BadConnectionWindowPresenter> _badConnectionWindow;
    void InstallBindings() override;
};

} // namespace VT::Shell
