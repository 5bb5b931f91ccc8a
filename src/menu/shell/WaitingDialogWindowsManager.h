#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <vector>

namespace VT::Shell {

// A dialog that waits its turn in the dialog queue.
class IWaitingDialogWindow {
public:
    virtual ~IWaitingDialogWindow() = default;
    virtual bool Opened() const = 0;
    virtual void Opened(bool value) = 0;
    virtual void TryShow() = 0;
    virtual void ShowWindow() = 0;
};

// Shows queued dialogs one at a time in arrival order, once the main menu has loaded and the end-of-match
// windows are gone. Lives across scene loads; every change of the active scene drops what it holds.
class WaitingDialogWindowsManager : public Engine::MonoBehaviour {
public:
    static WaitingDialogWindowsManager* Instance() { return _instance->Get(); }

    // `window` is a component (the dialog) implementing the queue's interface.
    void AddWindow(IWaitingDialogWindow& window);
    std::size_t Count() const { return _windows.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry {
        Engine::Ref<Engine::Component> Component;
        IWaitingDialogWindow* Window = nullptr;
        IWaitingDialogWindow* Live() const { return Component.Get() ? Window : nullptr; }
    };

    Engine::Task<> Run();
    void OnSceneChanged();

    std::vector<Entry> _windows;
    Entry _window;
    bool _running = false;
    Engine::TaskHandle _routine;
    Engine::CallbackList<Engine::Scene, Engine::Scene>::Id _sceneChanged = 0;
    static inline Engine::PerWorld<Engine::Ref<WaitingDialogWindowsManager>> _instance;
};

} // namespace VT::Shell
