#pragma once

// The server clock as the menu's components read it: its local and UTC times and its synchronisations.

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"

namespace VT {

class IServerTimeInformer;

class IServerTimeController {
public:
    virtual ~IServerTimeController() = default;
    virtual Engine::Event<void()>& OnTimeUpdated() = 0;
    virtual void Unbind(const Engine::Delegate<void()>& action) = 0;
    virtual DateTime GetNowTime() = 0;
    virtual DateTime GetUtcNowTime() = 0;
};

// The profile's server clock (the scene's informer unless a host or a test set another).
class ServerTimeController : public Engine::MonoBehaviour, public IServerTimeController {
public:
    Engine::Event<void()>& OnTimeUpdated() override { return _onTimeUpdated; }
    void Unbind(const Engine::Delegate<void()>& action) override;
    DateTime GetNowTime() override;
    DateTime GetUtcNowTime() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Detach();
    void ServerTimeUpdated() { _onTimeUpdated.Invoke(); }

    IServerTimeInformer* _informer = nullptr;
    Engine::Event<void()> _onTimeUpdated;
};

} // namespace VT
