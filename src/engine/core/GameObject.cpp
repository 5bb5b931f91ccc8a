/*
 * Builds game objects around their Transform, finds them by path or tag, and passes most other
 * work to the world an object belongs to or to message delivery. The searches filter the list that
 * FindObjectsOfType returns, so their results keep its hierarchy order and leave inactive objects
 * out. Create works on the current world, whereas calls on an existing object go to that object's
 * own world.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ObjectWorld.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {
    // The Transform is wired by hand, as it does not go through Attach, and is its own _transform.
    // The raw pointer is taken before the move, which leaves the local unique_ptr null.
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    transform->_transform = transform.get();
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    return Detail::World::Get().CreateGameObject(std::move(name));
}

namespace {

// Whether the object and its parents carry the names of the path, its last name first.
bool MatchesPath(const GameObject& gameObject, std::string_view path) {
    const bool anchored = path.starts_with('/');
    if (anchored) {
        path.remove_prefix(1);
    }
    // For "Hand/Finger" the first turn compares Finger with the object and cuts the path to
    // "Hand"; the second compares Hand with its parent, finds no slash and ends. A path longer
    // than the chain of parents meets a null node and fails.
    const GameObject* node = &gameObject;
    while (true) {
        const std::size_t slash = path.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!node || node->name() != name) {
            return false;
        }
        const Transform* up = node->transform().parent();
        // Stepped up before the end test, so at the first name of the path node is already the
        // matched object's parent, and an anchored path matches only when that is null.
        node = up ? &up->gameObject() : nullptr;
        if (slash == std::string_view::npos) {
            return !anchored || node == nullptr;
        }
        path = path.substr(0, slash);
    }
}

} // namespace

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* candidate : FindObjectsOfType<GameObject>()) {
        if (MatchesPath(*candidate, name)) {
            return candidate;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    const std::vector<GameObject*> found = FindGameObjectsWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found = FindObjectsOfType<GameObject>();
    std::erase_if(found, [&](const GameObject* candidate) { return !candidate->CompareTag(tag); });
    return found;
}

Scene GameObject::scene() const {
    return Detail::World::Of(*this).SceneOf(*this);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* node = this; node; node = node->_parent) {
        if (!node->_activeSelf || node->_destroying) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool value) {
    Detail::World::Of(*this).SetActive(*this, value);
}

void GameObject::SendMessage(std::string_view methodName, SendMessageOptions options) {
    Detail::SendMessage(*this, methodName, {}, false, options);
}

void GameObject::SendMessage(std::string_view methodName, const Any& value, SendMessageOptions options) {
    // The span views the caller's value without copying it; this holds because delivery finishes
    // before the call returns.
    Detail::SendMessage(*this, methodName, {&value, 1}, false, options);
}

void GameObject::BroadcastMessage(std::string_view methodName, SendMessageOptions options) {
    Detail::SendMessage(*this, methodName, {}, true, options);
}

void GameObject::BroadcastMessage(std::string_view methodName, const Any& value, SendMessageOptions options) {
    Detail::SendMessage(*this, methodName, {&value, 1}, true, options);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject.layer: " + std::to_string(layer) + " is not a layer (0 to 31) for '" + name() + "'");
        return;
    }
    // Setting the same layer again takes no new stamp from the world.
    if (layer != _layer) {
        _layer = layer;
        Detail::World::Of(*this).NextLayerStamp();
    }
}

bool GameObject::Attach(std::unique_ptr<Component> component) {
    return Detail::World::Of(*this).Attach(*this, std::move(component));
}

} // namespace Engine
