#pragma once

// The server clock as it is when asked: the scene's informer comes and goes with the session, and a
// resynchronisation of whichever informer is current is passed on.

#include "backend/push/ServerTimeInformer.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <functional>

namespace VT::MainMenu::Lootbox {

class CurrentServerTime final : public Engine::MonoBehaviour, public IServerTimeInformer {
public:
    DateTime Now() const override;
    DateTime Tomorrow() const override;
    DateTime UtcNow() const override;
    bool IsInitialized() const override;
    Engine::Event<void()>& OnServerTimeUpdated() override { return _updated; }
    void WaitInitialize(std::function<void()> callback) override;

protected:
    void Update() override;
    void OnDestroy() override { Follow(nullptr); }

private:
    static Engine::Task<> Wait(std::function<void()> callback);
    void Follow(IServerTimeInformer* informer);
    void Relay() { _updated.Invoke(); }

    IServerTimeInformer* _followed = nullptr;
    Engine::Event<void()> _updated;
};

} // namespace VT::MainMenu::Lootbox
