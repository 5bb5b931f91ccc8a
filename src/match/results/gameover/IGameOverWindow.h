#pragma once

#include "engine/reflect/Delegate.h"

namespace VT {

// The show-and-hide contract of every end-of-match window: a driver shows a window and moves on when it
// hides. Windows are told apart by identity.
class IGameOverWindow {
public:
    using Handler = Engine::Delegate<void()>;

    virtual ~IGameOverWindow() = default;
    virtual void AddOnShowed(Handler handler) = 0;
    virtual void RemoveOnShowed(const Handler& handler) = 0;
    virtual void AddOnHided(Handler handler) = 0;
    virtual void RemoveOnHided(const Handler& handler) = 0;
    // Makes the window visible and starts its presentation; OnShowed follows when its entrance is complete.
    virtual void Show() = 0;
    // Closes the window; it raises OnHided.
    virtual void Hide() = 0;
};

} // namespace VT
