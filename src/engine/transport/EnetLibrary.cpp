#include "engine/transport/EnetLibrary.h"

#include "engine/log/Log.h"
#include "engine/memory/RecycledBlocks.h"

#include <enet/enet.h>

#include <new>

namespace Engine {

namespace {

// ENet allocates each packet it sends and receives; from kept blocks, a steady stream of packets allocates
// nothing. A C callback must not throw: a failure is ENet's own out-of-memory path.
void* EnetAllocate(std::size_t size) {
    try {
        return RecycledBlocks::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void EnetRelease(void* block) {
    RecycledBlocks::Release(block);
}

} // namespace

bool EnsureEnetInitialized() {
    static const bool initialized = [] {
        ENetCallbacks callbacks{};
        callbacks.malloc = &EnetAllocate;
        callbacks.free = &EnetRelease;
        if (enet_initialize_with_callbacks(ENET_VERSION, &callbacks) != 0) {
            Log::Error("ENet could not be initialised");
            return false;
        }
        return true;
    }();
    return initialized;
}

} // namespace Engine
