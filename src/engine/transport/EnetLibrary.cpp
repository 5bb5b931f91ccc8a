#include "engine/transport/EnetLibrary.h"

#include "engine/log/Log.h"

#include <enet/enet.h>

namespace Engine {

bool EnsureEnetInitialized() {
    static const bool initialized = [] {
        if (enet_initialize() != 0) {
            Log::Error("ENet could not be initialised");
            return false;
        }
        return true;
    }();
    return initialized;
}

} // namespace Engine
