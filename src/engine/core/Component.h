#pragma once

#include "engine/core/Messages.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class Component;

namespace Detail {
using ComponentMatcher = bool (*)(const Component*);
template <class T> bool IsComponentOf(const Component* component) {
    if constexpr (std::is_final_v<T>) {
        // Nothing derives from it: the exact type answers, without the cast's walk of the component's bases.
        return IsExactly<T>(component);
    } else {
        return dynamic_cast<const T*>(component) != nullptr;
    }
}

// The searches behind the GetComponent family (in hierarchy order: the object's components in order,
// then children depth first).
Component* FindComponent(const GameObject& gameObject, ComponentMatcher matcher);
void FindComponents(const GameObject& gameObject, ComponentMatcher matcher, std::vector<Component*>& out);
Component* FindComponentInChildren(const GameObject& gameObject, ComponentMatcher matcher, bool includeInactive);
void FindComponentsInChildren(const GameObject& gameObject, ComponentMatcher matcher, bool includeInactive,
                              std::vector<Component*>& out);
Component* FindComponentInParent(const GameObject& gameObject, ComponentMatcher matcher, bool includeInactive);

// The component a search matched with IsComponentOf<T>: of a final T it is exactly one, so no cast walks its bases.
template <class T> T* As(Component* component) {
    if constexpr (std::is_final_v<T>) {
        return static_cast<T*>(component);
    } else {
        return component ? dynamic_cast<T*>(component) : nullptr;
    }
}
template <class T> std::vector<T*> AllAs(const std::vector<Component*>& components) {
    std::vector<T*> result;
    result.reserve(components.size());
    for (Component* component : components) {
        result.push_back(dynamic_cast<T*>(component));
    }
    return result;
}
} // namespace Detail

// A part of a game object, owned by it. Made only through GameObject::AddComponent, which attaches it
// before any lifecycle call: a component's constructor must not reach for its game object; Awake can.
//
// Lifecycle (called by the engine, never by game code): Awake once, when the object is first active in
// the hierarchy; OnEnable each time it becomes active and enabled; OnDisable when it stops being either;
// OnDestroy once, when it is destroyed after having woken. An exception escaping any of them is logged
// and contained.
class Component : public Object {
public:
    GameObject& gameObject() const { return *_gameObject; }
    // The game object's Transform, kept in the component: read all over every frame.
    Transform& transform() const { return *_transform; }
    // A component's name is its game object's.
    const std::string& name() const override;
    void setName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // GameObject::SendMessage and BroadcastMessage on the component's object.
    void SendMessage(std::string_view methodName,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void SendMessage(std::string_view methodName, const Any& value,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(std::string_view methodName,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(std::string_view methodName, const Any& value,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // T may be any polymorphic type, interfaces included. Null (or empty) when nothing matches.
    template <class T> T* GetComponent() const {
        return Detail::As<T>(Detail::FindComponent(*_gameObject, &Detail::IsComponentOf<T>));
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<Component*> found;
        Detail::FindComponents(*_gameObject, &Detail::IsComponentOf<T>, found);
        return Detail::AllAs<T>(found);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return Detail::As<T>(Detail::FindComponentInChildren(*_gameObject, &Detail::IsComponentOf<T>, includeInactive));
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Component*> found;
        Detail::FindComponentsInChildren(*_gameObject, &Detail::IsComponentOf<T>, includeInactive, found);
        return Detail::AllAs<T>(found);
    }
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        return Detail::As<T>(Detail::FindComponentInParent(*_gameObject, &Detail::IsComponentOf<T>, includeInactive));
    }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Detail::World;
    friend class GameObject;
    friend class Behaviour;

    // Whether the component wants to be enabled; plain components always do.
    virtual bool WantsEnabled() const { return true; }

    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr; // the game object's, kept by the world as a specialised one replaces it
    bool _awoken = false;
    bool _enabledCalled = false;
    bool _destroyCalled = false;
    bool _behaviour = false; // a MonoBehaviour, which the frame passes may call
};

// A component that can be switched on and off.
class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    // Enabling runs OnEnable when the object is active in the hierarchy; disabling runs OnDisable.
    void setEnabled(bool value);
    // Enabled, on an active object, and OnEnable has run. Inline: passes ask it of every behaviour every frame.
    bool isActiveAndEnabled() const { return _enabled && _enabledCalled; }

protected:
    Behaviour() = default;

private:
    friend class Detail::World;

    bool WantsEnabled() const override { return _enabled; }

    bool _enabled = true;
};

} // namespace Engine
