#pragma once

#include "engine/reflect/HandlerList.h"

namespace VT {

// Base of the client models that are refreshed from one backend record (read through the record's
// interface T) and announce each refresh. Models are identities that listeners hold on to, so they are not
// copied (hold them by pointer).
template <class T> class ACachedModel {
public:
    virtual ~ACachedModel() = default;
    ACachedModel(const ACachedModel&) = delete;
    ACachedModel& operator=(const ACachedModel&) = delete;

    // Copies the record into the model, then announces the change.
    virtual void UpdateFrom(const T& data) {
        UpdateFromData(data);
        OnUpdate();
    }

    // Raised after every update, without arguments.
    Engine::Event<void()> OnChanged;

protected:
    ACachedModel() = default;

    virtual void UpdateFromData(const T& data) = 0;
    virtual void OnUpdate() {
        if (!OnChanged.Empty()) {
            OnChanged.Invoke();
        }
    }
};

} // namespace VT
