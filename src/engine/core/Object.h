#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class GameObject;
class Object;
class Transform;
struct Quaternion;
struct Vector3;

// Unique for the life of the process; never reused, never 0.
using InstanceId = std::int32_t;

namespace Detail {
class SlotTable;
class World;

// Non-template search over the scene graph keeps the templates in this header small.
using ObjectMatcher = bool (*)(const Object*);
// Whether the object is exactly a T, read when the object's type is complete.
template <class T, class O> bool IsExactly(const O* object) {
    return object && typeid(*object) == typeid(T);
}

template <class T> bool IsObjectOf(const Object* object) {
    if constexpr (std::is_final_v<T>) {
        // Nothing derives from it: the exact type answers, without the cast's walk of the object's bases.
        return IsExactly<T>(object);
    } else {
        return dynamic_cast<const T*>(object) != nullptr;
    }
}

// Enters the world of an object while something is made for it (a component whose constructor reads the
// current world); null when that world is current already.
struct EnteredWorld;
struct LeaveWorld {
    void operator()(EnteredWorld* entered) const;
};
std::unique_ptr<EnteredWorld, LeaveWorld> EnterWorldOf(const Object& object);
} // namespace Detail

// The object as a T, or null: what dynamic_cast answers for a class nothing derives from, read from the exact
// type instead of the cast's walk of the object's bases.
template <class T, class O> T* ExactCast(O* object) {
    static_assert(std::is_final_v<std::remove_cv_t<T>>, "only a final class is answered by its exact type");
    return Detail::IsExactly<std::remove_cv_t<T>>(object) ? static_cast<T*>(object) : nullptr;
}

// The base of everything that lives in scenes: game objects and their components. Objects are made and
// owned by the engine (GameObject::Create, AddComponent, Instantiate); others hold Ref<T> handles, which
// test as null once the object is destroyed. Each object belongs to the world it was made in (World) and is
// used on that world's thread only, like everything in this layer.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    InstanceId GetInstanceID() const { return _instanceId; }
    // A game object's own; a component's is its game object's.
    virtual const std::string& name() const = 0;
    virtual void setName(std::string name) = 0;

    // Destroys the object after the current frame's updates (in the EndOfFrame phase); it stays usable
    // until then. Destroying a game object destroys its components and children. Null is ignored.
    static void Destroy(Object* object);
    // Destroys at once: OnDisable and OnDestroy run and handles test null before this returns. The memory
    // is released at the end of the frame, so code still running in a destroyed behaviour does not crash.
    static void DestroyImmediate(Object* object);
    // Keeps a root game object (or the root object of a component) across Single scene loads.
    static void DontDestroyOnLoad(Object* object);

    // Searches every loaded scene in hierarchy order. Objects on inactive game objects (and objects being
    // destroyed) are skipped unless includeInactive.
    template <class T> static T* FindObjectOfType(bool includeInactive = false) {
        Object* found = FindFirstObject(&Detail::IsObjectOf<T>, includeInactive);
        return found ? dynamic_cast<T*>(found) : nullptr;
    }
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> result;
        for (Object* found : FindAllObjects(&Detail::IsObjectOf<T>, includeInactive)) {
            result.push_back(dynamic_cast<T*>(found));
        }
        return result;
    }

    // Builds a new instance of the object template registered under the path (ObjectTemplates); null
    // (logged) when none is. With a parent, the instance becomes its child before it wakes, keeping its
    // local placement, or its world placement with instantiateInWorldSpace.
    static GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr,
                                   bool instantiateInWorldSpace = false);
    // Builds a fresh instance of the template the original was made from, named after the original plus
    // "(Clone)". The original's run-time state is not copied (components cannot be copied generically);
    // an original not made from a template cannot be cloned (logged, null).
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                                   bool instantiateInWorldSpace = false);
    // The same, placed at the world position and rotation (under the parent, when given) before anything
    // of the instance wakes: Awake and OnEnable see the pose.
    static GameObject* Instantiate(std::string_view templatePath, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);

protected:
    Object();

private:
    friend class Detail::SlotTable;
    friend class Detail::World;
    friend class GameObject;
    template <class> friend class Ref;

    static Object* FindFirstObject(Detail::ObjectMatcher matcher, bool includeInactive);
    static std::vector<Object*> FindAllObjects(Detail::ObjectMatcher matcher, bool includeInactive);

    // What the frame passes and handle checks read sits right behind the vtable pointer, in the object's first
    // cache line.
    Detail::World* _world; // the world it was made in
    InstanceId _instanceId = 0;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
    bool _destroyQueued = false;
    bool _destroying = false;
};

} // namespace Engine
