#include "app/Telemetry.h"

#include "engine/core/GameObject.h"

namespace VT {

void EnvironmentSingleton::Awake() {
    _telemetry = gameObject().GetComponent<VT::Telemetry>();
    Singleton::Awake();
}

} // namespace VT
