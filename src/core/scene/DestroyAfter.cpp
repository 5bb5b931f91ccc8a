/*
 * Start schedules RaiseBeforeDestroy by name, so the registered and invoked names must match.
 */
#include "core/scene/DestroyAfter.h"

#include "engine/reflect/TypeBuilder.h"

VT_DESCRIBE(DestroyAfter) {
    VT_METHOD(RaiseBeforeDestroy);
}

void DestroyAfter::Start() {
    Invoke("RaiseBeforeDestroy", _lifetime);
}
