#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"

namespace VT {

class WebSocketClient;

// Makes the push client of its object reachable as the static Instance while it lives.
class BeaconSocketProcessor : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BeaconSocketProcessor);

public:
    static BeaconSocketProcessor* Instance();
    WebSocketClient* Client() const { return _client; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The reset registry's view of Instance (a soft reset sets it back to none).
    static BeaconSocketProcessor* GetInstance();
    static void SetInstance(BeaconSocketProcessor* instance);

    WebSocketClient* _client = nullptr;
};

} // namespace VT
