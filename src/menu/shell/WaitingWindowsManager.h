#pragma once

#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/shell/home/HomeScreenAnimation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Shell {

// The kind of a queued pop-up; a higher value that comes after the head is shown before it.
enum class Priority : std::int32_t {
    LevelUpWindow = 0,
    CardUpgradeWindow = 1,
    CommonDialogWindow = 2,
    QuestProgressWindow = 3,
    QuestReceivingWindow = 4,
    CheckContinueChestHarvest = 5,
    HelpRequestNotificationWindow = 6,
    PromotionWindow = 7,
    DemotionWindow = 8,
    LeaguesIntroWindow = 9,
    RemoveProfileWindow = 10,
    MatchReportWindow = 11,
    GameReviewsWindow = 12,
    GiftWindow = 13,
    SeasonEnd = 14,
    LoginReward = 15,
    WelcomeScreen = 16
};

std::string_view PriorityName(Priority priority);

// A pop-up that queues itself instead of opening.
class IWaitingWindow {
public:
    virtual ~IWaitingWindow() = default;
    virtual Shell::Priority Priority() const = 0;
    virtual bool Opened() const = 0;
    // The queue sets it just before ShowWindow; the pop-up clears it when it closes.
    virtual void Opened(bool value) = 0;
    // Decides whether there is something to show and, if so, adds itself to the queue.
    virtual void TryShow() = 0;
    virtual void ShowWindow() = 0;
};

class IWaitingWindowsManager {
public:
    virtual ~IWaitingWindowsManager() = default;
    virtual void AddWindow(IWaitingWindow& waitingWindow) = 0;
    // A pop-up is queued or shown.
    virtual bool IsHaveWindows() const = 0;
};

// Opens the menu's start-up pop-ups one at a time once the menu is loaded, the end-of-match windows are
// gone, the blur is ready, the home screen's animation has ended and no bad-connection warning is open.
class WaitingWindowsManager : public Engine::MonoBehaviour, public IWaitingWindowsManager, public Engine::IInjectable {
    VT_INJECTABLE(WaitingWindowsManager);

public:
    static IWaitingWindowsManager* Instance();
    static void Instance(IWaitingWindowsManager* value);

    void Construct(IHomeScreenAnimationPresenter& homeScreenAnimationPresenter) {
        _homeScreenAnimationPresenter = &homeScreenAnimationPresenter;
    }

    // `window` must be a component; one destroyed while queued or shown is passed over.
    void AddWindow(IWaitingWindow& window) override;
    bool IsHaveWindows() const override { return !_windows.empty(); }
    Engine::Event<void(int count)> OnWindowCountChange;
    const std::vector<std::string>& WindowsIds() const { return _windowsIds; }

    // The first entry whose priority beats the head's, else the head; -1 for an empty queue.
    static int PickIndex(const std::vector<Priority>& queue);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry {
        Engine::Ref<Engine::Component> Component;
        IWaitingWindow* Window = nullptr;
        Shell::Priority Priority = Shell::Priority::LevelUpWindow;
        IWaitingWindow* Live() const { return Component.Get() ? Window : nullptr; }
    };

    Engine::Task<> OpenWindows();
    void RemoveWindow(std::size_t index);

    std::vector<Entry> _windows;
    std::vector<std::string> _windowsIds;
    bool _running = false;
    IHomeScreenAnimationPresenter* _homeScreenAnimationPresenter = nullptr;
};

} // namespace VT::Shell
