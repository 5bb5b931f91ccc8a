#pragma once

#include "core/observables/ObservableField.h"
#include "engine/reflect/HandlerSlots.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Observable member declarations. Inside a class, name the owner once and then declare each member with
// its type, name and optional default (the type's zero value when left out):
//
//   class Matchmaking {
//       VT_OBSERVABLE_OWNER(Matchmaking);
//       VT_OBSERVABLE(MatchmakingState, State, MatchmakingState::None);
//       VT_OBSERVABLE_PRIVATE_SET(MatchmakingResult, Result);
//   public:
//       ...
//   };
//
// For a member N of type X each declaration generates
//   _internalN                 private   the value, starting at the default
//   _internalObservableN       private   holds the Nimbra::ObservableField<Owner, X>, absent until needed;
//                                        registered as a handler slot, so the subscription checker lists it
//   NObservation()             public    creates the field on first use over (this, SetN, GetN), keeps it
//   SetN(X) / GetN()           private   store and read the value; the field's setter and getter
//   N()                        public    reads through the field (creating it)
//   N(X)                       public (private with _PRIVATE_SET)   writes through the field: stores and
//                                        notifies the field's subscribers when the value changed
// VT_STATIC_OBSERVABLE makes every member static; its field has no owner (handlers get a null sender).
//
// The declarations leave the access private, like the start of a class: write them before the class's own
// access specifiers. A class holding instance members can be neither copied nor moved (its fields are
// bound to it). When a member has the name of its type (a member ScrollRectEx of type ScrollRectEx),
// spell the type and default qualified (VT::ScrollRectEx), as C++ requires inside the class.

namespace Nimbra::Detail {

// The lazily made field of one member; pinned to its owner.
template <class O, class V> struct FieldSlot {
    FieldSlot() = default;
    FieldSlot(const FieldSlot&) = delete;
    FieldSlot& operator=(const FieldSlot&) = delete;
    std::unique_ptr<ObservableField<O, V>> Field;
};

} // namespace Nimbra::Detail

#define VT_OBSERVABLE_OWNER(Class)                                                                                     \
private:                                                                                                               \
    using VtObservableOwner = Class

#define VT_OBSERVABLE_INSTANCE_MEMBERS_(Type, Name, ...)                                                               \
private:                                                                                                               \
    using VtObservableType_##Name = Type;                                                                              \
    VtObservableType_##Name _internal##Name{__VA_ARGS__};                                                              \
    mutable ::Nimbra::Detail::FieldSlot<VtObservableOwner, VtObservableType_##Name> _internalObservable##Name;         \
    void Set##Name(VtObservableType_##Name newValue) {                                                                 \
        _internal##Name = std::move(newValue);                                                                         \
    }                                                                                                                  \
    VtObservableType_##Name Get##Name() const {                                                                        \
        return _internal##Name;                                                                                        \
    }                                                                                                                  \
    /* The field's subscribers for the subscription checker, which finds members through the registry. */              \
    static std::optional<std::vector<::Engine::HandlerInfo>> VtObservableHandlers##Name(const void* owner) {           \
        const auto& slot = static_cast<const VtObservableOwner*>(owner)->_internalObservable##Name;                    \
        return slot.Field ? std::optional(slot.Field->VtHandlers()) : std::nullopt;                                    \
    }                                                                                                                  \
    inline static const bool vtObservableSlot##Name =                                                                  \
        ::Engine::RegisterHandlerSlot({&::Engine::HandlerSlotOwner<VtObservableOwner>, "_internalObservable" #Name,    \
                                       "ObservableField", &VtObservableHandlers##Name});                               \
                                                                                                                       \
public:                                                                                                                \
    ::Nimbra::ObservableField<VtObservableOwner, VtObservableType_##Name>& Name##Observation() {                       \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, VtObservableOwner>,                         \
                      "VT_OBSERVABLE_OWNER names another class: declare this class as the owner");                     \
        if (!_internalObservable##Name.Field) {                                                                        \
            _internalObservable##Name.Field =                                                                          \
                ::Nimbra::ObservableField<VtObservableOwner, VtObservableType_##Name>::Create(                         \
                    this, {this, &VtObservableOwner::Set##Name}, {this, &VtObservableOwner::Get##Name});               \
        }                                                                                                              \
        return *_internalObservable##Name.Field;                                                                       \
    }                                                                                                                  \
    VtObservableType_##Name Name() const {                                                                             \
        return const_cast<VtObservableOwner*>(this)->Name##Observation().Value();                                      \
    }

#define VT_OBSERVABLE(Type, Name, ...)                                                                                 \
    VT_OBSERVABLE_INSTANCE_MEMBERS_(Type, Name, __VA_ARGS__)                                                           \
    void Name(VtObservableType_##Name value) {                                                                         \
        Name##Observation().Value(std::move(value));                                                                   \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    static_assert(true)

#define VT_OBSERVABLE_PRIVATE_SET(Type, Name, ...)                                                                     \
    VT_OBSERVABLE_INSTANCE_MEMBERS_(Type, Name, __VA_ARGS__)                                                           \
private:                                                                                                               \
    void Name(VtObservableType_##Name value) {                                                                         \
        Name##Observation().Value(std::move(value));                                                                   \
    }                                                                                                                  \
    static_assert(true)

#define VT_STATIC_OBSERVABLE(Type, Name, ...)                                                                          \
private:                                                                                                               \
    using VtObservableType_##Name = Type;                                                                              \
    inline static VtObservableType_##Name _internal##Name{__VA_ARGS__};                                                \
    inline static ::Nimbra::Detail::FieldSlot<VtObservableOwner, VtObservableType_##Name> _internalObservable##Name;   \
    static void Set##Name(VtObservableType_##Name newValue) {                                                          \
        _internal##Name = std::move(newValue);                                                                         \
    }                                                                                                                  \
    static VtObservableType_##Name Get##Name() {                                                                       \
        return _internal##Name;                                                                                        \
    }                                                                                                                  \
                                                                                                                       \
public:                                                                                                                \
    static ::Nimbra::ObservableField<VtObservableOwner, VtObservableType_##Name>& Name##Observation() {                \
        if (!_internalObservable##Name.Field) {                                                                        \
            _internalObservable##Name.Field =                                                                          \
                ::Nimbra::ObservableField<VtObservableOwner, VtObservableType_##Name>::Create(                         \
                    nullptr, &VtObservableOwner::Set##Name, &VtObservableOwner::Get##Name);                            \
        }                                                                                                              \
        return *_internalObservable##Name.Field;                                                                       \
    }                                                                                                                  \
    static VtObservableType_##Name Name() {                                                                            \
        return Name##Observation().Value();                                                                            \
    }                                                                                                                  \
    static void Name(VtObservableType_##Name value) {                                                                  \
        Name##Observation().Value(std::move(value));                                                                   \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    static_assert(true)
