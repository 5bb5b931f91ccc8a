#include "engine/core/detail/ObjectWorld.h"
#include "engine/reflect/TypeInfo.h"

#include <typeinfo>

namespace Engine::Detail {

// Kept apart so that only this file pulls in the registry.
bool InvokeByName(MonoBehaviour& behaviour, std::string_view method) {
    return InvokeMethodByName(dynamic_cast<void*>(&behaviour), typeid(behaviour), method);
}

} // namespace Engine::Detail
