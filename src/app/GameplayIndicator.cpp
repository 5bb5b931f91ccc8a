/*
 * Publishes the indicator when it starts and withdraws it on destruction, but only if no other
 * indicator has replaced it meanwhile.
 */
#include "app/GameplayIndicator.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT {

VT_DESCRIBE(GameplayIndicator) {
    GameplayIndicator::InstanceSlot::Describe(t);
}

void GameplayIndicator::OnValidate() {
    InstanceObservation().Flush();
}

void GameplayIndicator::Start() {
    InstanceSlot::Set(this);
}

void GameplayIndicator::OnDestroy() {
    if (Instance() == this) {
        InstanceSlot::Set(nullptr);
    }
}

} // namespace VT
