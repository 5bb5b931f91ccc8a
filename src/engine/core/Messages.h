#pragma once

#include <span>
#include <string_view>

namespace Engine {

class Any;
class Component;
class GameObject;

// Whether a message that no component takes is an error (logged) or nothing.
enum class SendMessageOptions : int { RequireReceiver = 0, DontRequireReceiver = 1 };

namespace Detail {

// Calls the method by name on the component as messages do (the overload taking the first argument that
// fits, else the one without parameter), with the result in `result`. False when the component's type does
// not register such a method. Exceptions of the method reach the caller.
bool CallByName(Component& component, std::string_view method, std::span<const Any> arguments, Any& result);

// Calls the method by name on every component of the object (and, with broadcast, of its descendants) whose
// type the reflection registry knows it for, in hierarchy order. Objects not active in the hierarchy get
// nothing; disabled behaviours do. A component's method is the overload whose parameter takes the first of
// the arguments that fits, else the one without parameter. An exception escaping a receiver is logged and
// the others still run. Returns how many receivers were called.
int DeliverMessage(GameObject& target, std::string_view method, std::span<const Any> arguments, bool broadcast);

// DeliverMessage for SendMessage and BroadcastMessage: logs a message no one took unless told not to.
void SendMessage(GameObject& target, std::string_view method, std::span<const Any> arguments, bool broadcast,
                 SendMessageOptions options);

} // namespace Detail
} // namespace Engine
