#pragma once

#include "engine/core/MonoBehaviour.h"

namespace VT {

class WebSocketClient;

// Makes the push client of its object reachable as the static Instance while it lives.
class BeaconSocketProcessor : public Engine::MonoBehaviour {
public:
    static BeaconSocketProcessor* Instance() { return _instance; }
    WebSocketClient* Client() const { return _client; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline BeaconSocketProcessor* _instance = nullptr;
    WebSocketClient* _client = nullptr;
};

} // namespace VT
