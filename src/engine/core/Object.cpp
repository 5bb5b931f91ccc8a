/*
 * Ties each object to a world and a handle slot for its lifetime, and forwards destruction,
 * searches and instantiation to the right world. Destruction goes to the object's own world,
 * searches to the current one, and an instance is built in its parent's world when there is a
 * parent, else in the current one.
 */
#include "engine/core/Object.h"

#include "engine/core/detail/ObjectWorld.h"

namespace Engine {

// The world is the one current at construction, which is why AddComponent enters the game object's
// world before it makes the component.
Object::Object() : _world(&Detail::World::Get()) {
    Detail::SlotTable::Get().Acquire(*this);
}

Object::~Object() {
    Detail::SlotTable::Get().Release(*this);
}

void Object::Destroy(Object* object) {
    if (object) {
        Detail::World::Of(*object).Destroy(object);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (object) {
        Detail::World::Of(*object).DestroyImmediate(object);
    }
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object) {
        Detail::World::Of(*object).DontDestroyOnLoad(object);
    }
}

Object* Object::FindFirstObject(Detail::ObjectMatcher matcher, bool includeInactive) {
    // True asks the search for the first match only, though the result still comes as a list.
    std::vector<Object*> found = Detail::World::Get().FindObjects(matcher, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Object*> Object::FindAllObjects(Detail::ObjectMatcher matcher, bool includeInactive) {
    return Detail::World::Get().FindObjects(matcher, includeInactive, false);
}

GameObject* Object::Instantiate(std::string_view templatePath, Transform* parent, bool instantiateInWorldSpace) {
    // Into the parent's world, else the current one.
    Detail::World& world = parent ? Detail::World::Of(*parent) : Detail::World::Get();
    return world.Instantiate(templatePath, parent, instantiateInWorldSpace);
}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
    // The world follows the parent, not the original: without a parent, the clone goes to the
    // current world even when the original belongs to another.
    Detail::World& world = parent ? Detail::World::Of(*parent) : Detail::World::Get();
    return world.Instantiate(original, parent, instantiateInWorldSpace);
}

GameObject* Object::Instantiate(std::string_view templatePath, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    Detail::World& world = parent ? Detail::World::Of(*parent) : Detail::World::Get();
    const Detail::Pose pose{position, rotation};
    return world.Instantiate(templatePath, parent, true, &pose);
}

GameObject* Object::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    Detail::World& world = parent ? Detail::World::Of(*parent) : Detail::World::Get();
    // The pose is in world space, so the flag passed with it is true whether or not there is a
    // parent.
    const Detail::Pose pose{position, rotation};
    return world.Instantiate(original, parent, true, &pose);
}

} // namespace Engine
