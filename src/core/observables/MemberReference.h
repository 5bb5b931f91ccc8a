#pragma once

#include "core/observables/PolledResetRegistration.h"
#include "core/observables/TargetRegistry.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
// Only for telling engine objects apart: a target type that is one brings the complete Object with it.
class Object;
} // namespace Engine

namespace DesignPatterns::NextObservables {

// A value read or written as a type it is not.
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {

// The field, else the property, named exactly `name`: members the type declares (instance or static), then
// the instance members of its bases. Logs the lookup errors and gives null.
const Engine::MemberInfo* FindObservedMember(const Engine::TypeInfo& type, std::string_view name, bool hasTarget);
[[noreturn]] void ThrowInvalidCast(const Engine::MemberInfo& member, const Engine::TypeInfo& wanted);

// How a reference holds its target: engine objects by handle (seen as gone once destroyed), other objects
// by weak ownership (gone once their last owner lets go). Neither keeps the target alive.
template <class T, bool = std::is_base_of_v<Engine::Object, T>> class TargetHandle {
public:
    using Pin = T*;
    TargetHandle() = default;
    explicit TargetHandle(T* target) : _target(target) {}
    Pin Lock() const { return _target.Get(); }
    static T* Raw(const Pin& pin) { return pin; }

private:
    Engine::Ref<T> _target;
};

template <class T> class TargetHandle<T, false> {
public:
    using Pin = std::shared_ptr<T>;
    TargetHandle() = default;
    explicit TargetHandle(const std::shared_ptr<T>& target) : _target(target) {}
    Pin Lock() const { return _target.lock(); }
    static T* Raw(const Pin& pin) { return pin.get(); }

private:
    std::weak_ptr<T> _target;
};

// The identity of an object: the address of its most derived object.
template <class T> std::uintptr_t IdentityOf(T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
        return reinterpret_cast<std::uintptr_t>(dynamic_cast<const void*>(object));
    } else {
        return reinterpret_cast<std::uintptr_t>(static_cast<const void*>(object));
    }
}

} // namespace Detail

// Finds, reads and writes a field or property of TargetType by its name, through the type registry (the
// owner registers its members with VT_DESCRIBE; inherited members are found through registered bases).
// References are cached, one per target and name, until a soft reset or the target's end: asking twice for
// the same member of the same object yields the same reference, and asking again for an instance member
// costs two hash lookups. A reference does not keep its target alive.
//
// Targets are engine objects (Get with a pointer) or objects owned by std::shared_ptr. MemberType is the
// member's registered type exactly; reading or writing it as another type throws InvalidCastException.
template <class TargetType, class MemberType> class MemberReference {
public:
    using Handle = Detail::TargetHandle<TargetType>;
    using Pin = typename Handle::Pin;

    struct MemberReferenceContainer {
        std::shared_ptr<MemberReference> Reference;
    };
    struct MembersListContainer {
        Handle Target; // for instance members: the object the names belong to
        std::unordered_map<std::string, MemberReferenceContainer> Members;
    };
    struct TargetIsGone {
        bool operator()(const MembersListContainer& container) const {
            return Handle::Raw(container.Target.Lock()) == nullptr;
        }
    };
    using DynamicMembersRegistry = Detail::TargetRegistry<std::uintptr_t, MembersListContainer, TargetIsGone>;

    // References to static members, by name; none until first used.
    static inline Engine::PerWorld<std::shared_ptr<MembersListContainer>> StaticMembers;
    // References to instance members, by target identity, then by name; none until first used.
    static inline Engine::PerWorld<std::shared_ptr<DynamicMembersRegistry>> DynamicMembers;

    static std::shared_ptr<MemberReference>
    Get(TargetType* target, std::string_view memberName) requires std::is_base_of_v<Engine::Object, TargetType> {
        return Resolve(Handle(target), target, memberName);
    }
    static std::shared_ptr<MemberReference>
    Get(const std::shared_ptr<TargetType>& target,
        std::string_view memberName) requires(!std::is_base_of_v<Engine::Object, TargetType>) {
        return Resolve(Handle(target), target.get(), memberName);
    }
    static std::shared_ptr<MemberReference> GetStatic(std::string_view memberName) {
        return Resolve(Handle(), nullptr, memberName);
    }
    static bool IsMemberStatic(const Engine::MemberInfo& member) { return member.IsStatic(); }

    MemberReference(Handle target, std::string memberName, const Engine::MemberInfo& memberInfo)
        : _target(std::move(target)), _memberName(std::move(memberName)), _memberInfo(&memberInfo) {}
    MemberReference(const MemberReference&) = delete;
    MemberReference& operator=(const MemberReference&) = delete;

    // The target while it lives; null when gone or when a static member was asked for without one.
    TargetType* Target() const { return Handle::Raw(_target.Lock()); }
    // Keeps a target held by shared ownership alive while the pin lives.
    Pin LockTarget() const { return _target.Lock(); }
    const std::string& MemberName() const { return _memberName; }
    const Engine::MemberInfo& MemberInfo() const { return *_memberInfo; }
    bool IsStatic() const { return IsMemberStatic(*_memberInfo); }
    // A static member always; an instance member while its target lives.
    bool IsValid() const { return IsStatic() || _target.Lock() != nullptr; }

    // The member's value: a property that cannot be read, and a target that is gone, give the default.
    MemberType Value() const {
        Pin pin = _target.Lock();
        if (!IsStatic() && !pin) {
            return MemberType{};
        }
        const Engine::ObjectRef object = ObjectOf(pin);
        if (_memberInfo->IsField()) {
            RequireType();
            const void* value = _memberInfo->Address(object);
            return value ? *static_cast<const MemberType*>(value) : MemberType{};
        }
        if (!_memberInfo->CanRead()) {
            return MemberType{};
        }
        RequireType();
        Engine::Any value = _memberInfo->Get(object);
        const MemberType* typed = value.template As<MemberType>();
        return typed ? *typed : MemberType{};
    }
    // Stores through a field or a writable property; anything else is left alone.
    void Value(MemberType value) {
        Pin pin = _target.Lock();
        if ((!IsStatic() && !pin) || !_memberInfo->CanWrite()) {
            return;
        }
        RequireType();
        _memberInfo->Set(ObjectOf(pin), Engine::Any(std::move(value)));
    }

private:
    friend void VtDescribeType(Engine::TypeInfo& info, Engine::TypeTag<MemberReference>) {
        Engine::TypeBuilder<MemberReference> t(info);
        t.template Field<&MemberReference::StaticMembers>("StaticMembers");
        t.template Field<&MemberReference::DynamicMembers>("DynamicMembers");
    }

    static void EnsureRegistered() {
        static const bool registered = [] {
            StaticMembers = Detail::RegisterForReset<MemberReference, typename decltype(StaticMembers)::PerWorldValue>(
                "StaticMembers");
            DynamicMembers =
                Detail::RegisterForReset<MemberReference, typename decltype(DynamicMembers)::PerWorldValue>(
                    "DynamicMembers");
            return true;
        }();
        (void)registered;
    }

    // The entry of the target's instance members; null when there is none, or only one left by a destroyed
    // object at the same address.
    static MembersListContainer* FindMembersOf(TargetType* target) {
        const auto& members = DynamicMembers.Get();
        MembersListContainer* entry = members ? members->Find(Detail::IdentityOf(target)) : nullptr;
        return entry && Handle::Raw(entry->Target.Lock()) == target ? entry : nullptr;
    }

    static std::shared_ptr<MemberReference> Resolve(Handle handle, TargetType* target, std::string_view memberName) {
        const std::string name(memberName);
        if (MembersListContainer* known = target ? FindMembersOf(target) : nullptr) {
            auto found = known->Members.find(name);
            if (found != known->Members.end()) {
                return found->second.Reference;
            }
        }
        const Engine::TypeInfo& type = target ? Engine::DynamicTypeOf(*target) : Engine::TypeOf<TargetType>();
        const Engine::MemberInfo* member = Detail::FindObservedMember(type, memberName, target != nullptr);
        if (!member) {
            return nullptr;
        }
        EnsureRegistered();
        MembersListContainer* container = nullptr;
        if (IsMemberStatic(*member)) {
            std::shared_ptr<MembersListContainer>& members = StaticMembers.Get();
            if (!members) {
                members = std::make_shared<MembersListContainer>();
            }
            container = members.get();
        } else {
            auto& members = DynamicMembers.Get();
            if (!members) {
                members = std::make_shared<DynamicMembersRegistry>();
            }
            container = FindMembersOf(target);
            if (!container) {
                container = &members->Put(Detail::IdentityOf(target), MembersListContainer{handle, {}});
            }
        }
        auto found = container->Members.find(name);
        if (found != container->Members.end()) {
            return found->second.Reference;
        }
        // A static member's reference keeps the target it was first asked for with (possibly none).
        auto reference = std::make_shared<MemberReference>(handle, name, *member);
        container->Members.emplace(name, MemberReferenceContainer{reference});
        return reference;
    }

    static Engine::ObjectRef ObjectOf(const Pin& pin) {
        TargetType* target = Handle::Raw(pin);
        return target ? Engine::ObjectRef::Of(*target) : Engine::ObjectRef{};
    }
    void RequireType() const {
        if (&_memberInfo->Type() != &Engine::TypeOf<MemberType>()) {
            Detail::ThrowInvalidCast(*_memberInfo, Engine::TypeOf<MemberType>());
        }
    }

    Handle _target;
    std::string _memberName;
    const Engine::MemberInfo* _memberInfo;
};

namespace Detail {

template <class Pair, auto Key> struct ObservesGoneTarget {
    bool operator()(const Pair& pair) const { return !(pair.*Key)->IsValid(); }
};

// The observers of one closed type, as (reference, observer) pairs by the address of their reference.
template <class Pair, auto Key>
using ObserverRegistry = TargetRegistry<const void*, Pair, ObservesGoneTarget<Pair, Key>>;

// The observer registered for the reference, or a new one from make(), registered. The registry is created
// on first use.
template <auto Key, auto Value, class Pair, class IsGone, class Reference, class Make>
auto FindOrRegister(std::shared_ptr<TargetRegistry<const void*, Pair, IsGone>>& registry,
                    const std::shared_ptr<Reference>& reference, Make&& make) {
    if (registry) {
        if (Pair* found = registry->Find(reference.get())) {
            return found->*Value;
        }
    }
    auto observer = make();
    if (!registry) {
        registry = std::make_shared<TargetRegistry<const void*, Pair, IsGone>>();
    }
    Pair pair{};
    pair.*Key = reference;
    pair.*Value = observer;
    registry->Put(reference.get(), std::move(pair));
    return observer;
}

} // namespace Detail

} // namespace DesignPatterns::NextObservables
