#pragma once

#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"

#include <cstdint>

namespace VT::Shell {

enum class WelcomeScreenState : std::int32_t { None = 0, Checking = 1, Opened = 2, Closed = 3 };

// What the start-up checks ask of the menu units that show something after the menu comes up. Each unit's
// component fills its slot while it exists (MenuServiceInstances); an empty slot holds the checks there.
class IWelcomeScreenPresenter {
public:
    virtual ~IWelcomeScreenPresenter() = default;
    // Starts fetching the critical news and marks the state Checking (not on a first run nor in the tutorial).
    virtual void Check() = 0;
    virtual WelcomeScreenState State() const = 0;
};

class IGameReviewsWindow {
public:
    virtual ~IGameReviewsWindow() = default;
    virtual void Check() = 0;
};

class ILoginRewardManagerPresenter {
public:
    virtual ~ILoginRewardManagerPresenter() = default;
    virtual void Check() = 0;
};

class IMatchReportProcessor {
public:
    virtual ~IMatchReportProcessor() = default;
    // Fetches the unprocessed match reports and handles them.
    virtual Engine::Task<> Check() = 0;
};

class IGiftsManagerController {
public:
    virtual ~IGiftsManagerController() = default;
    virtual void Check() = 0;
};

class IDailyQuestManager {
public:
    virtual ~IDailyQuestManager() = default;
    virtual void CheckProgress() = 0;
};

// One unit's slot: the interface and the component behind it, so that a destroyed unit empties it.
template <class T> class MenuServiceSlot {
public:
    T* Get() const { return _component->Get() ? *_value : nullptr; }
    // `unit` must be a component; setting none empties the slot.
    void Set(T* unit) {
        *_value = unit;
        *_component = dynamic_cast<Engine::Component*>(unit);
    }
    // Empties the slot only when it still holds `unit`.
    void Clear(T* unit) {
        if (*_value == unit) {
            Set(nullptr);
        }
    }

private:
    Engine::PerWorld<T*> _value;
    Engine::PerWorld<Engine::Ref<Engine::Component>> _component;
};

struct MenuServiceInstances {
    static inline MenuServiceSlot<IWelcomeScreenPresenter> WelcomeScreenPresenter;
    static inline MenuServiceSlot<IGameReviewsWindow> GameReviewsWindow;
    static inline MenuServiceSlot<ILoginRewardManagerPresenter> LoginRewardManagerPresenter;
    static inline MenuServiceSlot<IMatchReportProcessor> MatchReportProcessor;
    static inline MenuServiceSlot<IGiftsManagerController> GiftsManagerController;
    static inline MenuServiceSlot<IDailyQuestManager> DailyQuestManager;
};

// Asks the rate-the-game window to run its own check.
class GameReviewWindowController : public Engine::MonoBehaviour {
public:
    static GameReviewWindowController* Instance() { return _instance->Get(); }
    void Check();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::PerWorld<Engine::Ref<GameReviewWindowController>> _instance;
};

// Runs the menu units' start-up checks once per menu scene, in a fixed order, after the profile and the
// menu are ready and outside the forced tutorial; each step waits for the one before.
class ServicesOrderController : public Engine::MonoBehaviour {
public:
    // The step the routine waits at (1 to 11), 12 once it has ended.
    int Step() const { return _step; }

protected:
    void Start() override;

private:
    Engine::Task<> CheckServices();

    int _step = 0;
};

} // namespace VT::Shell
