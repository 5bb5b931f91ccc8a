#include "core/commands/DelayedEvent.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT {

VT_DESCRIBE(DelayedEvent) {
    VT_METHOD(Release);
}

void DelayedEvent::Invoke() {
    MonoBehaviour::Invoke("Release", Delay);
    _fired = true;
}

void DelayedEvent::Cancel() {
    if (!_fired) {
        return;
    }
    CancelInvoke("Release");
    _fired = false;
}

void DelayedEvent::Release() {
    Event.Invoke();
    _fired = false;
}

} // namespace VT
