#include "engine/core/detail/ObjectWorld.h"
#include "engine/reflect/TypeInfo.h"

#include <typeinfo>

namespace Engine::Detail {

// Kept apart so that only this file pulls in the registry. The method is the one InvokeMethodByName
// would call; found once, later calls skip the registry's lock and the search by name.
bool InvokeByName(MonoBehaviour& behaviour, std::string_view method, InvokeTarget& target) {
    if (!target.Method) {
        const TypeInfo* type = TypeRegistry::Find(typeid(behaviour));
        const MethodInfo* found = type ? type->FindMethod(method) : nullptr;
        if (!found) {
            return false;
        }
        target = {type, found};
    }
    void* object = nullptr;
    if (!target.Method->IsStatic()) {
        object = target.Type->Upcast(dynamic_cast<void*>(&behaviour), target.Method->DeclaringType());
        if (!object) {
            return false;
        }
    }
    target.Method->Invoke(object);
    return true;
}

} // namespace Engine::Detail
