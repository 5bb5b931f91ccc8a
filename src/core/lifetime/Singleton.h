#pragma once

#include "core/lifetime/ApplicationQuit.h"
#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/SingletonNames.h"
#include "core/observables/ObservableField.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeBuilder.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace VT {

// The model-layer singleton of a world: the component of T (which derives from Singleton<T>) that woke last in
// the world is its instance (each world has its own, and its own template path), held in an observable field so that
// others can follow it. When there is none, the first reader makes one from the object template registered with
// RegisterTemplate. Instance is registered with the soft-reset registry, so a reset sets it to null through the field
// (its subscribers are told).
//
// Nothing is made from the template once the application quits (ApplicationQuit) or while a soft reset
// runs, when the objects being destroyed would otherwise make new ones from their destruction handlers.
// A subclass that overrides Awake or OnDestroy calls the base's.
template <class T> class Singleton : public Engine::MonoBehaviour {
public:
    using InstanceField = Nimbra::ObservableField<Singleton, T*>;

    // Null after the application has begun to quit. Otherwise the instance once one was set (null when it
    // has been destroyed meanwhile); else a new copy of the registered template; else null.
    static T* Instance() {
        EnsureRegistered();
        if (ApplicationQuit::IsQuitting()) {
            return nullptr;
        }
        if (_held) {
            return _instance->Get();
        }
        if (_templatePath->empty() || ResetUtility::IsResetInProgress()) {
            return nullptr;
        }
        return CreateFromTemplate();
    }
    // Writes through InstanceObservation: subscribers are told (null owner, old, new) of a change.
    static void Instance(T* value) { InstanceObservation().Value(value); }

    static InstanceField& InstanceObservation() {
        EnsureRegistered();
        std::unique_ptr<InstanceField>& observation = _instanceObservation.Get();
        if (!observation) {
            observation = InstanceField::Create(nullptr, &Singleton::SetInstanceValue, &Singleton::PeekInstance);
        }
        return *observation;
    }

    // The template the instance is made from when it is first read without one; an empty path makes none.
    static void RegisterTemplate(std::string path) {
        EnsureRegistered();
        _templatePath = std::move(path);
    }

protected:
    Singleton() = default;

    void Awake() override {
        static_assert(std::is_base_of_v<Singleton, T>, "T derives from Singleton<T>");
        Instance(static_cast<T*>(this));
    }

    void OnDestroy() override {
        if (Instance() == static_cast<T*>(this)) {
            Instance(nullptr);
        }
    }

private:
    static void EnsureRegistered() {
        [[maybe_unused]] static const bool registered = [] {
            _held = false;
            _instance = ResetUtility::Register<T*>(Engine::TypeOf<Singleton>(), "Instance",
                                                   [] { return static_cast<T*>(nullptr); });
            return true;
        }();
    }

    static T* CreateFromTemplate() {
        const std::string path = _templatePath.Get();
        Engine::GameObject* copy = Engine::Object::Instantiate(path);
        T* component = copy ? copy->GetComponent<T>() : nullptr;
        if (copy && !component) {
            KLogger::LogErrorFormat("[Singleton] the template \"{0}\" has no {1}", path,
                                    Detail::SimpleTypeName(typeid(T)));
            Engine::Object::Destroy(copy);
        }
        // A copy that woke has set itself already: then this write changes nothing.
        Instance(component);
        return component;
    }

    // The stored value as the field reads and writes it; never makes an instance.
    static T* PeekInstance() { return _instance->Get(); }
    static void SetInstanceValue(T* value) {
        _instance = value;
        _held = value != nullptr;
    }

    friend void VtDescribeType(Engine::TypeInfo& info, Engine::TypeTag<Singleton>) {
        Engine::TypeBuilder<Singleton> t(info);
        t.template Property<&Singleton::PeekInstance, &Singleton::SetInstanceFromRegistry>("Instance");
    }
    static void SetInstanceFromRegistry(T* value) { Instance(value); }

    static inline Engine::PerWorld<std::string> _templatePath;
    static inline Engine::PerWorld<Engine::Ref<T>> _instance;
    // Set while a non-null instance is stored, even once it is destroyed: a plain presence test.
    static inline Engine::PerWorld<bool> _held;
    static inline Engine::PerWorld<std::unique_ptr<InstanceField>> _instanceObservation;
};

} // namespace VT
