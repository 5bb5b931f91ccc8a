#include "backend/push/BeaconSocketProcessor.h"

#include "backend/push/WebSocketClient.h"

namespace VT {

void BeaconSocketProcessor::Awake() {
    _instance = this;
    _client = GetComponent<WebSocketClient>();
}

void BeaconSocketProcessor::OnDestroy() {
    if (_instance == this) {
        _instance = nullptr;
    }
}

} // namespace VT
