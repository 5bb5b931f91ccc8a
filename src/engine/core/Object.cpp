#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace Engine {

Object::Object(std::string name) : _name(std::move(name)) {
    Detail::World::Get().Acquire(*this);
}

Object::~Object() {
    Detail::World::Get().Release(*this);
}

void Object::Destroy(Object* object) {
    Detail::World::Get().Destroy(object);
}

void Object::DestroyImmediate(Object* object) {
    Detail::World::Get().DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    Detail::World::Get().DontDestroyOnLoad(object);
}

Object* Object::FindFirstObject(Detail::ObjectMatcher matcher, bool includeInactive) {
    std::vector<Object*> found = Detail::World::Get().FindObjects(matcher, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Object*> Object::FindAllObjects(Detail::ObjectMatcher matcher, bool includeInactive) {
    return Detail::World::Get().FindObjects(matcher, includeInactive, false);
}

GameObject* Object::Instantiate(std::string_view templatePath, Transform* parent, bool instantiateInWorldSpace) {
    return Detail::World::Get().Instantiate(templatePath, parent, instantiateInWorldSpace);
}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
    return Detail::World::Get().Instantiate(original, parent, instantiateInWorldSpace);
}

} // namespace Engine
