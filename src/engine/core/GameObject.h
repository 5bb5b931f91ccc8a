#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/detail/ChildList.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Scene;

// An object in a scene: a name, a tag, a layer, an active flag, a Transform (always its first component)
// that places it in the hierarchy, and the components it owns. Its children are owned by it, root objects
// by their scene.
class GameObject final : public Object {
public:
    // Makes an active root object in the scene being loaded, or else the active scene.
    static GameObject& Create(std::string name = "New Game Object");
    ~GameObject() override;

    // Searches of every loaded scene in hierarchy order (as FindObjectOfType); only objects active in the
    // hierarchy are found. A name with slashes is a path that must match the object's parents ("Hand/Finger":
    // a Finger under a Hand); a leading slash anchors the path at a root object ("/Arena/Hand/Finger").
    static GameObject* Find(std::string_view name);
    // The first object, or every object, carrying the tag.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    const std::string& name() const override { return _name; }
    void setName(std::string name) override { _name = std::move(name); }

    Transform& transform() const { return *_transform; }
    Scene scene() const;

    bool activeSelf() const { return _activeSelf; }
    // Active itself and every parent active; false while the object is being destroyed.
    bool activeInHierarchy() const;
    // Activating runs Awake (first time) and OnEnable on the components of every object that becomes
    // active in the hierarchy, parents first; deactivating runs OnDisable and stops their tasks.
    void SetActive(bool value);

    int layer() const { return _layer; }
    // Layers are 0 to 31; others are refused (logged).
    void setLayer(int layer);
    const std::string& tag() const { return _tag; }
    void setTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // Attaches a new T (constructed from args) and, when this object is active in the hierarchy, runs
    // its Awake and OnEnable. Null when the object is being destroyed (logged) or when the component
    // destroyed itself at once. Adding a Transform-derived component replaces the object's Transform,
    // keeping its place in the hierarchy and its local placement.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        [[maybe_unused]] auto entered = Detail::EnterWorldOf(*this);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        return Attach(std::move(component)) ? raw : nullptr;
    }

    // Calls the method by name, through the reflection registry, on every component of this object whose
    // type registers it (disabled ones too); BroadcastMessage also on the components of the active
    // descendants. With a value, a receiver's overload taking the value's type (exactly) is called, else
    // its overload without parameter. An inactive object receives nothing. Unless told not to require a
    // receiver, a message that no component takes is logged as an error. Include
    // "engine/reflect/TypeInfo.h" to pass a value.
    void SendMessage(std::string_view methodName, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(std::string_view methodName, const Any& value,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view methodName,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view methodName, const Any& value,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    template <class T> T* GetComponent() const {
        return Detail::As<T>(Detail::FindComponent(*this, &Detail::IsComponentOf<T>));
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<Component*> found;
        Detail::FindComponents(*this, &Detail::IsComponentOf<T>, found);
        return Detail::AllAs<T>(found);
    }
    // This object first, then its descendants depth first; inactive objects only when includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return Detail::As<T>(Detail::FindComponentInChildren(*this, &Detail::IsComponentOf<T>, includeInactive));
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Component*> found;
        Detail::FindComponentsInChildren(*this, &Detail::IsComponentOf<T>, includeInactive, found);
        return Detail::AllAs<T>(found);
    }
    // This object first, then its parents up to the root; inactive objects only when includeInactive.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        return Detail::As<T>(Detail::FindComponentInParent(*this, &Detail::IsComponentOf<T>, includeInactive));
    }

private:
    friend class Detail::World;
    friend class Detail::ChildList;
    friend class Transform;

    explicit GameObject(std::string name);
    // False when the component could not be attached or did not survive its Awake/OnEnable.
    bool Attach(std::unique_ptr<Component> component);

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components; // the Transform first
    GameObject* _parent = nullptr;
    Detail::ChildList _children;
    std::size_t _siblingSlot = 0; // its place in its parent's children or its scene's roots
    int _sceneHandle = 0;         // for root objects: the scene that owns them
    bool _activeSelf = true;
    bool _pendingActivation = false;
    std::uint64_t _componentsStamp = 0; // Detail::ComponentsStamp, kept here: its readers hold the object already
    int _layer = 0;
    std::string _tag = "Untagged";
    std::string _templatePath; // set on the root of a template instance
    std::string _name;
};

} // namespace Engine
