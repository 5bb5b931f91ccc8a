/*
 * Passes a component's name, tag and message calls to its game object, and enabling and component
 * searches to the object world. The functions in Detail let the header templates search without
 * seeing the world's definition: a template supplies a matcher as a plain function pointer, and
 * casts whatever comes back to its own type.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentVisit.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/ComponentsStamp.h"
#include "engine/core/detail/ObjectWorld.h"

namespace Engine {

// `_gameObject` is null until the component is attached, so this and the forwards below must not
// be called from a constructor.
const std::string& Component::name() const {
    return _gameObject->name();
}

// Renames the object itself, so its other components report the new name too.
void Component::setName(std::string name) {
    _gameObject->setName(std::move(name));
}

const std::string& Component::tag() const {
    return _gameObject->tag();
}

bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}

void Component::SendMessage(std::string_view methodName, SendMessageOptions options) const {
    _gameObject->SendMessage(methodName, options);
}

void Component::SendMessage(std::string_view methodName, const Any& value, SendMessageOptions options) const {
    _gameObject->SendMessage(methodName, value, options);
}

void Component::BroadcastMessage(std::string_view methodName, SendMessageOptions options) const {
    _gameObject->BroadcastMessage(methodName, options);
}

void Component::BroadcastMessage(std::string_view methodName, const Any& value, SendMessageOptions options) const {
    _gameObject->BroadcastMessage(methodName, value, options);
}

// The flag is not written here; the world takes the change, since it may have to run OnEnable or
// OnDisable.
void Behaviour::setEnabled(bool value) {
    Detail::World::Of(*this).SetEnabled(*this, value);
}

namespace Detail {

Component* FindComponent(const GameObject& gameObject, ComponentMatcher matcher) {
    return World::FindComponent(gameObject, matcher);
}

void FindComponents(const GameObject& gameObject, ComponentMatcher matcher, std::vector<Component*>& out) {
    World::FindComponents(gameObject, matcher, out);
}

// `context` is opaque here: ForEachComponent passes the address of its callable, which only has to
// live until this call returns.
bool VisitComponents(const GameObject& gameObject, ComponentMatcher matcher, ComponentVisitor visit, void* context) {
    return World::VisitComponents(gameObject, matcher, visit, context);
}

std::uint64_t ComponentsStamp(const GameObject& gameObject) {
    return World::ComponentsStamp(gameObject);
}

std::uint64_t LayersStamp(const Object& object) {
    return World::Of(object).LayerStamp();
}

Component* FindComponentInChildren(const GameObject& gameObject, ComponentMatcher matcher, bool includeInactive) {
    return World::FindComponentInChildren(gameObject, matcher, includeInactive);
}

void FindComponentsInChildren(const GameObject& gameObject, ComponentMatcher matcher, bool includeInactive,
                              std::vector<Component*>& out) {
    World::FindComponentsInChildren(gameObject, matcher, includeInactive, out);
}

Component* FindComponentInParent(const GameObject& gameObject, ComponentMatcher matcher, bool includeInactive) {
    return World::FindComponentInParent(gameObject, matcher, includeInactive);
}

} // namespace Detail
} // namespace Engine
