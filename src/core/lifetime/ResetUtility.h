#pragma once

#include "engine/core/CallbackList.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Scene;
}

namespace VT {

// The soft-reset registry of statics: each registration names a static member of a type and a factory of
// its default, and a reset sets every registered member to a fresh default through the type registry, then
// runs the static set-up method of each registering type that names one. A soft reset (ResetApplication)
// also destroys the objects kept across scene loads (DontDestroyOnLoadRegistry) and loads the first scene
// again, so the process starts over as if just launched.
//
// Registering: describe the static to the type registry (VT_FIELD or VT_PROPERTY with a setter, in the
// type's VT_DESCRIBE) and initialise it with Register in the type's static set-up, so that it gets its
// default both at start and after every reset:
//
//   // Rune.cpp (Rune is VT_REFLECTABLE; Count is a private static int)
//   int Rune::Count = VT::ResetUtility::Register<Rune, int>("Count");
//   VT_DESCRIBE(Rune) { VT_FIELD(Count).Private(); }
//
// Only members the registered type declares itself are set (not those of its bases). The registrations are
// the process's (they describe code); the values are those of the current world where the static is a
// PerWorld, and a reset, with its progress, acts on the current world only.
class ResetUtility {
public:
    // One registration: the type that declares the static member, the member's name and the factory.
    class InitializerBase {
    public:
        virtual ~InitializerBase() = default;
        const Engine::TypeInfo& Type() const { return *_type; }
        const std::string& Member() const { return _member; }
        // A fresh value of the factory, boxed.
        virtual Engine::Any Invoke() const = 0;

    protected:
        InitializerBase(const Engine::TypeInfo& type, std::string member) : _type(&type), _member(std::move(member)) {}

    private:
        const Engine::TypeInfo* _type;
        std::string _member;
    };

    template <class T> class Initializer final : public InitializerBase {
    public:
        Initializer(const Engine::TypeInfo& type, std::string member, std::function<T()> value)
            : InitializerBase(type, std::move(member)), Value(std::move(value)) {}
        Engine::Any Invoke() const override { return Engine::Any(Value()); }

        std::function<T()> Value;
    };

    // Records (type, member, value) and gives value's first result, the member's initial value. Registering
    // the same (type, member) again replaces the earlier registration in its place, so registrations made
    // on every creation of an object do not pile up. An empty factory is refused (logged) and gives T{}.
    template <class T>
    static T Register(const Engine::TypeInfo& type, std::string_view member, std::function<T()> value) {
        if (!value) {
            RefuseEmptyFactory(type, member);
            return T{};
        }
        T first = value();
        Add(std::make_shared<Initializer<T>>(type, std::string(member), std::move(value)));
        return first;
    }
    // The short forms: the member of Owner, with the factory given or T's default value.
    template <class Owner, class T> static T Register(std::string_view member, std::function<T()> value) {
        return Register<T>(Engine::TypeOf<Owner>(), member, std::move(value));
    }
    template <class Owner, class T> static T Register(std::string_view member) {
        return Register<T>(Engine::TypeOf<Owner>(), member, [] { return T{}; });
    }
    // The untyped form, for registries that keep their own boxed factories.
    static void Register(const Engine::TypeInfo& type, std::string_view member, std::function<Engine::Any()> value);

    // Names the static method (registered with VT_METHOD, taking no arguments) that a reset runs once for
    // the type after the registered members are set; only types with registrations are considered. A later
    // call for the same type replaces the method.
    static void SetDefaultStaticInitializator(const Engine::TypeInfo& type, std::string_view method);

    // True from the start of a soft reset until the first scene has been asked for again.
    static bool IsResetInProgress() { return _isResetInProgress; }

    // Starts a soft reset: shows a black screen, loads the empty scene in place of all scenes and, once
    // it is active, destroys the persistent objects, runs Reset and loads the build's first scene. Ignored
    // while a reset runs. `namespaces` is not used (the system passes "VT.*"). When the empty scene
    // cannot be loaded the reset is called off (logged) and nothing stays changed.
    static void ResetApplication(std::string_view emptySceneName, std::string_view namespaces = "VT.*");

    // Sets every registered member back to a fresh default, in registration order, then runs the set-up
    // methods. A member that cannot be set, or a set-up method that fails, is logged and skipped. The
    // registrations stay in place for the next reset.
    static void Reset();

    // The registrations in order (diagnostics and tests).
    static std::vector<const InitializerBase*> Registrations();

private:
    static void Add(std::shared_ptr<const InitializerBase> registration);
    static void RefuseEmptyFactory(const Engine::TypeInfo& type, std::string_view member);
    static void OnActiveSceneChanged(const Engine::Scene& oldScene, const Engine::Scene& newScene);
    static void CallOff();

    static inline Engine::PerWorld<bool> _isResetInProgress;
    static inline Engine::PerWorld<std::string> _expectedSceneName;
    static inline Engine::PerWorld<Engine::CallbackList<Engine::Scene, Engine::Scene>::Id> _sceneChangedHandler;
};

} // namespace VT
