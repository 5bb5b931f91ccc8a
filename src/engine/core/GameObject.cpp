#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace Engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    return Detail::World::Get().CreateGameObject(std::move(name));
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

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject.layer: " + std::to_string(layer) + " is not a layer (0 to 31) for '" + name() + "'");
        return;
    }
    _layer = layer;
}

bool GameObject::Attach(std::unique_ptr<Component> component) {
    return Detail::World::Of(*this).Attach(*this, std::move(component));
}

} // namespace Engine
