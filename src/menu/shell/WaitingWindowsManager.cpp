/*
 * Holds pop-ups in a queue and lets one coroutine open them, choosing by priority as well as
 * arrival. AddWindow stores the entry and its name, reports the new count and starts OpenWindows
 * if it is not running. OpenWindows passes a series of start-up waits, then on each round picks an
 * entry with PickIndex, shows it, waits for it to close and drops it through RemoveWindow, which
 * reports the count again. The registered manager is kept per world, and a later Awake replaces
 * it.
 */
#include "menu/shell/WaitingWindowsManager.h"

#include "app/CanvasController.h"
#include "core/util/KLogger.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/shell/BadConnectionWindow.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/home/HomeScreenAnimation.h"

#include <array>

namespace VT::Shell {

namespace {

// The interface pointer alone cannot tell whether its object still exists, so the same object is
// also held as a component Ref. Instance() hands out the pointer only while that Ref resolves.
Engine::PerWorld<Engine::Ref<Engine::Component>> InstanceComponent;
Engine::PerWorld<IWaitingWindowsManager*> InstanceManager;

} // namespace

std::string_view PriorityName(Priority priority) {
    static constexpr std::array<std::string_view, 17> Names{"LevelUpWindow",
                                                            "CardUpgradeWindow",
                                                            "CommonDialogWindow",
                                                            "QuestProgressWindow",
                                                            "QuestReceivingWindow",
                                                            "CheckContinueChestHarvest",
                                                            "HelpRequestNotificationWindow",
                                                            "PromotionWindow",
                                                            "DemotionWindow",
                                                            "LeaguesIntroWindow",
                                                            "RemoveProfileWindow",
                                                            "MatchReportWindow",
                                                            "GameReviewsWindow",
                                                            "GiftWindow",
                                                            "SeasonEnd",
                                                            "LoginReward",
                                                            "WelcomeScreen"};
    // The cast to an unsigned type turns a negative value into a huge index, so one comparison
    // rejects values on both sides of the table.
    const auto index = static_cast<std::size_t>(priority);
    return index < Names.size() ? Names[index] : std::string_view("Unknown");
}

IWaitingWindowsManager* WaitingWindowsManager::Instance() {
    return InstanceComponent->Get() ? *InstanceManager : nullptr;
}

// Writes both slots together. Null clears them both, and a manager that is no component would read
// back as null.
void WaitingWindowsManager::Instance(IWaitingWindowsManager* value) {
    *InstanceManager = value;
    *InstanceComponent = dynamic_cast<Engine::Component*>(value);
}

void WaitingWindowsManager::Awake() {
    // The newest menu's queue takes over.
    Instance(this);
    _windows.clear();
}

void WaitingWindowsManager::OnDestroy() {
    // A queue that another took over from leaves that one registered.
    if (InstanceComponent->Get() == this) {
        Instance(nullptr);
    }
}

// Compares with the head alone and stops at the first higher value, so it does not look for the
// maximum. For priorities {2, 1, 5, 9} the head is 2, 1 does not beat it and 5 does, so the result
// is 2 even though 9 is higher. Equal values do not overtake the head.
int WaitingWindowsManager::PickIndex(const std::vector<Priority>& queue) {
    if (queue.empty()) {
        return -1;
    }
    const auto head = static_cast<std::int32_t>(queue.front());
    for (std::size_t i = 1; i < queue.size(); ++i) {
        if (static_cast<std::int32_t>(queue[i]) > head) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void WaitingWindowsManager::AddWindow(IWaitingWindow& window) {
    auto* component = dynamic_cast<Engine::Component*>(&window);
    if (!component) {
        KLogger::LogError("GAME_LOG: a waiting window that is no component cannot be queued");
        return;
    }
    // The priority is stored with the entry, so picking and removal can read it even after the
    // pop-up is destroyed.
    _windows.push_back({Engine::Ref<Engine::Component>(component), &window, window.Priority()});
    _windowsIds.emplace_back(PriorityName(window.Priority()));
    OnWindowCountChange.Invoke(static_cast<int>(_windowsIds.size()));
    if (!_running) {
        StartCoroutine(OpenWindows());
    }
}

// The index must be valid. The name is taken before the erase, while the entry still exists.
// Entries of one kind share a name, so removing the first match keeps the right number of each
// kind in _windowsIds, and listeners get the count after removal.
void WaitingWindowsManager::RemoveWindow(std::size_t index) {
    const std::string name(PriorityName(_windows[index].Priority));
    _windows.erase(_windows.begin() + static_cast<std::ptrdiff_t>(index));
    if (auto found = std::find(_windowsIds.begin(), _windowsIds.end(), name); found != _windowsIds.end()) {
        _windowsIds.erase(found);
    }
    OnWindowCountChange.Invoke(static_cast<int>(_windowsIds.size()));
}

Engine::Task<> WaitingWindowsManager::OpenWindows() {
    _running = true;
    if (CanvasController* canvas = CanvasController::Instance(); canvas && !canvas->IsMainMenuLoaded()) {
        Engine::WaitUntil loaded([] {
            // The instance is looked up again on each check, since the canvas may go away during
            // the wait; a missing canvas ends the wait too.
            const CanvasController* current = CanvasController::Instance();
            return !current || current->IsMainMenuLoaded();
        });
        co_await loaded;
    }
    if (GameplayWindowsManager::Instance()) {
        co_await GameplayWindowsManager::WaitGameplayWindows();
    }
    if (BlurImageGenerator::Instance()) {
        Engine::WaitUntil blurReady([] {
            const BlurImageGenerator* blur = BlurImageGenerator::Instance();
            return !blur || blur->Initialized;
        });
        co_await blurReady;
    }
    // With no presenter injected through Construct, the animation counts as finished and the wait
    // ends.
    Engine::WaitUntil animated(
        [this] { return !_homeScreenAnimationPresenter || _homeScreenAnimationPresenter->IsAnimationComplete(); });
    co_await animated;
    if (BadConnectionWindow* warning = BadConnectionWindow::Instance(); warning && warning->Opened()) {
        Engine::WaitUntil closed([] {
            const BadConnectionWindow* current = BadConnectionWindow::Instance();
            return !current || !current->Opened();
        });
        co_await closed;
    }
    while (!_windows.empty()) {
        // Rebuilt every round, so pop-ups queued while another was open take part in the next
        // choice. With {15, 13, 16} queued, 16 goes first because it beats the head, then 15, then
        // 13.
        std::vector<Priority> priorities;
        for (const Entry& entry : _windows) {
            priorities.push_back(entry.Priority);
        }
        // The loop condition rules out an empty queue, so PickIndex cannot return -1 here and the
        // cast holds.
        const auto index = static_cast<std::size_t>(PickIndex(priorities));
        // Copied because AddWindow may reallocate the vector while this pop-up is open. The copy
        // lives in the coroutine's frame, which keeps the reference in the lambda below valid
        // across the wait.
        const Entry shown = _windows[index];
        if (IWaitingWindow* window = shown.Live()) {
            window->Opened(true);
            window->ShowWindow();
            Engine::WaitUntil hidden([&shown] {
                const IWaitingWindow* live = shown.Live();
                return !live || !live->Opened();
            });
            co_await hidden;
        }
        // Entries only join at the end while one is shown, so the shown one is found where it was or later.
        for (std::size_t i = 0; i < _windows.size(); ++i) {
            // A pop-up destroyed before or during its turn is removed here as well, which lets the
            // loop move on. Stopping after one match means a pop-up queued twice gets two turns.
            if (_windows[i].Window == shown.Window && _windows[i].Component == shown.Component) {
                RemoveWindow(i);
                break;
            }
        }
    }
    _running = false;
}

} // namespace VT::Shell
