#pragma once

#include "core/lifetime/ResetUtility.h"
#include "core/observables/ObservableField.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeBuilder.h"

#include <memory>

namespace VT {

// The static "Instance" of an application-wide object: a handle (null once the object is destroyed) read
// and written through an observable field, so that others can follow it. Each world has its own handle and
// field: a match server, its clients and a local host in one process each find their own object. It is
// entered in the soft-reset registry as Owner's static "Instance" with the initial value null: a reset writes
// null through the field, and its subscribers are told. Owner names it in its type description with
// Describe(t).
template <class Owner, class T = Owner> class ObservableInstance {
public:
    using Field = Nimbra::ObservableField<Owner, T*>;

    static T* Get() {
        EnsureRegistered();
        return _instance->Get();
    }
    // Writes through the field: subscribers are told (null owner, old, new) of a change.
    static void Set(T* value) { Observation().Value(value); }
    static Field& Observation() {
        EnsureRegistered();
        std::unique_ptr<Field>& field = *_field;
        if (!field) {
            field = Field::Create(nullptr, &ObservableInstance::Store, &ObservableInstance::Peek);
        }
        return *field;
    }

    template <class Builder> static void Describe(Builder& t) {
        t.template Property<&ObservableInstance::Peek, &ObservableInstance::Set>("Instance").Private();
    }

private:
    static void EnsureRegistered() {
        [[maybe_unused]] static const bool registered = [] {
            ResetUtility::Register<T*>(Engine::TypeOf<Owner>(), "Instance", [] { return static_cast<T*>(nullptr); });
            return true;
        }();
    }
    static T* Peek() { return _instance->Get(); }
    static void Store(T* value) { *_instance = value; }

    static inline Engine::PerWorld<Engine::Ref<T>> _instance;
    static inline Engine::PerWorld<std::unique_ptr<Field>> _field;
};

} // namespace VT
