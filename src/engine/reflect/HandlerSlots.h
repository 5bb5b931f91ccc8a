#pragma once

#include "engine/reflect/Delegate.h"

#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace Engine {

class TypeInfo;

// Handler listings a class holds outside its described members (the fields a declaration macro makes on
// first use), so that diagnostics that list subscribers through the type registry find them too.
struct HandlerSlot {
    // The class that holds the slot; a function, as the class may still be incomplete where the slot is
    // declared.
    const std::type_info& (*Owner)();
    // The name of the storage, as a field of that name would be listed.
    std::string Name;
    // The name of the kind of object the slot holds ("ObservableField").
    std::string Kind;
    // The handlers of the slot of the owner object; nothing when the slot is still empty.
    std::optional<std::vector<HandlerInfo>> (*Handlers)(const void* owner);
};

// Registers a slot; returns true so that it can initialise a static member.
bool RegisterHandlerSlot(HandlerSlot slot);

// The slots of an object of the registered type, its bases' first, each with the owner's address in the
// object.
struct BoundHandlerSlot {
    const HandlerSlot* Slot;
    const void* Owner;
};
std::vector<BoundHandlerSlot> HandlerSlotsOf(const TypeInfo& type, const void* object);

template <class T> const std::type_info& HandlerSlotOwner() {
    return typeid(T);
}

} // namespace Engine
