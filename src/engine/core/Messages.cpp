#include "engine/core/Messages.h"

#include "engine/core/ComponentVisit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/detail/ObjectWorld.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeInfo.h"

#include <cstddef>
#include <deque>
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

namespace Engine::Detail {

bool CallByName(Component& component, std::string_view method, std::span<const Any> arguments, Any& result) {
    const TypeInfo* type = TypeRegistry::Find(typeid(component));
    if (!type) {
        return false;
    }
    const MethodInfo* found = nullptr;
    const Any* argument = nullptr;
    for (const Any& candidate : arguments) {
        if (candidate.HasValue() && (found = type->FindMethod(method, candidate.Type()))) {
            argument = &candidate;
            break;
        }
    }
    if (!found && !(found = type->FindMethod(method))) {
        return false;
    }
    void* target = found->IsStatic() ? nullptr : type->Upcast(dynamic_cast<void*>(&component), found->DeclaringType());
    if (!found->IsStatic() && !target) {
        return false;
    }
    result = argument ? found->Invoke(target, *argument) : found->Invoke(target);
    return true;
}

namespace {

// A receiver's failure is its own: logged, and the message goes on to the others.
bool Call(Component& component, std::string_view method, std::span<const Any> arguments) {
    Any result;
    try {
        return CallByName(component, method, arguments, result);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, TypeName(component) + "." + std::string(method) + " of '" +
                                            component.gameObject().name() + "' failed: " + e.what());
    } catch (...) {
        Log::Write(LogLevel::Exception, TypeName(component) + "." + std::string(method) + " of '" +
                                            component.gameObject().name() + "' failed with an unknown exception");
    }
    return true;
}

// The receivers' lists, kept for the next delivery so that a message sent every frame (an animation event)
// allocates nothing; a delivery made from a receiver's call takes the next list.
thread_local std::deque<std::vector<Ref<Component>>> t_receiverLists;
thread_local std::size_t t_deliveries = 0;

} // namespace

int DeliverMessage(GameObject& target, std::string_view method, std::span<const Any> arguments, bool broadcast) {
    if (!target.activeInHierarchy()) {
        return 0;
    }
    if (t_deliveries == t_receiverLists.size()) {
        t_receiverLists.emplace_back();
    }
    std::vector<Ref<Component>>& receivers = t_receiverLists[t_deliveries++];
    struct Done {
        std::vector<Ref<Component>>& List;
        ~Done() {
            List.clear();
            --t_deliveries;
        }
    } done{receivers};
    // Receivers may add, remove or destroy components and objects: the list is taken first, and each is
    // checked to be alive (and its object still active) when its turn comes.
    if (broadcast) {
        for (Component* component : target.GetComponentsInChildren<Component>()) {
            receivers.emplace_back(component);
        }
    } else {
        ForEachComponent<Component>(target, [&](Component& component) {
            receivers.emplace_back(&component);
            return true;
        });
    }
    int called = 0;
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        if (component && component->gameObject().activeInHierarchy() && Call(*component, method, arguments)) {
            ++called;
        }
    }
    return called;
}

void SendMessage(GameObject& target, std::string_view method, std::span<const Any> arguments, bool broadcast,
                 SendMessageOptions options) {
    if (DeliverMessage(target, method, arguments, broadcast) == 0 && options == SendMessageOptions::RequireReceiver) {
        Log::Error(std::string(broadcast ? "BroadcastMessage " : "SendMessage ") + std::string(method) +
                   " has no receiver on '" + target.name() + "'");
    }
}

} // namespace Engine::Detail
