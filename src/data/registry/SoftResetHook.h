#pragma once

// The seam to the soft-reset registry (ResetUtility, which restores statics after a soft reset). Statics
// that must return to their defaults register here on first use: the type that declares them (its
// reflection entry names the static member) and a factory of the default. A type may also name one of its
// static methods (registered with VT_METHOD) that the reset runs after the members were set.
//
// Until the registry installs itself (Install), registrations are kept; Install hands it every one made so
// far and then each new one as it comes. Main thread only.

#include "engine/reflect/TypeInfo.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT {

class SoftResetHook {
public:
    struct Registration {
        const Engine::TypeInfo* Type = nullptr;
        std::string Member;
        // A fresh default on every call.
        std::function<Engine::Any()> Factory;
    };
    struct Initializer {
        const Engine::TypeInfo* Type = nullptr;
        std::string Method;
    };
    struct Registrar {
        std::function<void(const Registration&)> OnRegister;
        std::function<void(const Initializer&)> OnInitializer;
    };

    // Records the static member with its factory and gives its first value (the factory's first call).
    template <class T>
    static T Register(const Engine::TypeInfo& type, std::string_view member, std::function<T()> factory) {
        T first = factory();
        Add(Registration{&type, std::string(member),
                         [factory = std::move(factory)] { return Engine::Any(factory()); }});
        return first;
    }
    static void SetInitializer(const Engine::TypeInfo& type, std::string_view method);

    static void Install(Registrar registrar);

    // Everything registered so far, in order.
    static std::vector<Registration> Registrations();
    static std::vector<Initializer> Initializers();

private:
    static void Add(Registration registration);
};

} // namespace VT
