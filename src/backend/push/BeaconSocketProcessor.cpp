/*
 * Publishes the most recently awakened processor as the static Instance and holds the
 * WebSocketClient found on the same object. Client() therefore has nothing to return until Awake
 * has run.
 */
#include "backend/push/BeaconSocketProcessor.h"

#include "backend/push/WebSocketClient.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT {

namespace {
// Registered with a null factory, so a reset puts back no instance.
Engine::PerWorld<Engine::Ref<BeaconSocketProcessor>> s_instance{
    ResetUtility::Register<BeaconSocketProcessor, BeaconSocketProcessor*>(
        "Instance", [] { return static_cast<BeaconSocketProcessor*>(nullptr); })};
} // namespace

VT_DESCRIBE(BeaconSocketProcessor) {
    VT_PROPERTY(Instance, GetInstance, SetInstance).Private();
}

BeaconSocketProcessor* BeaconSocketProcessor::Instance() {
    return s_instance->Get();
}

BeaconSocketProcessor* BeaconSocketProcessor::GetInstance() {
    return s_instance->Get();
}

void BeaconSocketProcessor::SetInstance(BeaconSocketProcessor* instance) {
    s_instance = instance;
}

void BeaconSocketProcessor::Awake() {
    s_instance = this;
    _client = GetComponent<WebSocketClient>();
}

void BeaconSocketProcessor::OnDestroy() {
    // A newer processor may have taken the slot in its own Awake; it must not be cleared by the
    // older one's end.
    if (s_instance->Get() == this) {
        s_instance = nullptr;
    }
}

} // namespace VT
