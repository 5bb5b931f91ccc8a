#include "engine/reflect/HandlerSlots.h"

#include "engine/reflect/TypeInfo.h"

#include <deque>
#include <mutex>
#include <utility>

namespace Engine {
namespace {

struct Slots {
    std::mutex mutex;
    std::deque<HandlerSlot> all; // addresses stay put as slots are added
};

Slots& AllSlots() {
    static Slots slots;
    return slots;
}

void Collect(const TypeInfo& type, void* object, std::vector<BoundHandlerSlot>& out) {
    for (const BaseInfo& base : type.Bases()) {
        Collect(*base.Type, base.Upcast(object), out);
    }
    Slots& slots = AllSlots();
    std::lock_guard lock(slots.mutex);
    for (const HandlerSlot& slot : slots.all) {
        if (slot.Owner() == type.StdType()) {
            out.push_back({&slot, object});
        }
    }
}

} // namespace

bool RegisterHandlerSlot(HandlerSlot slot) {
    Slots& slots = AllSlots();
    std::lock_guard lock(slots.mutex);
    slots.all.push_back(std::move(slot));
    return true;
}

std::vector<BoundHandlerSlot> HandlerSlotsOf(const TypeInfo& type, const void* object) {
    std::vector<BoundHandlerSlot> out;
    if (object) {
        Collect(type, const_cast<void*>(object), out);
    }
    return out;
}

} // namespace Engine
