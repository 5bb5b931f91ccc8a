#pragma once

// Registration of a type's bases, members, marks and methods: include this where VT_DESCRIBE is written,
// normally the type's .cpp file. See Reflect.h for the class side.
//
//   VT_DESCRIBE(Card) {                                      // in Card's namespace
//       VT_BASE(Identified);
//       VT_FIELD(Level);                                     // public field (static when &Card::Level is)
//       VT_FIELD(_region).Private().JsonName("region");      // marks chain on the member
//       VT_FIELD(Speed).FormerName("MoveSpeed").MergeIgnore();
//       VT_PROPERTY(AccessType, GetAccessType, SetAccessType).PrivateSetter();
//       VT_PROPERTY(Amount, GetAmount).JsonIgnore();         // getter only: read-only
//       VT_METHOD(Refresh);                                  // method of no argument or one, callable by name
//       VT_INTERNAL(_cache);                                 // run-time state, deliberately not described
//       VT_BACKING(_accessType);                             // the field behind a described property
//   }
//
// Every instance field is described, VT_INTERNAL or VT_BACKING: TypeInfo::UndescribedStorage finds the
// others.
//
// VT_DESCRIBE defines the registration out of line and registers the type when the program starts (so that
// lookups by name find it); VT_DESCRIBE_INLINE does the same from a header. The macros inside the body use
// the builder `t`; t.Field<&Card::Level>("Level") and so on are the long forms.

#include "engine/reflect/TypeInfo.h"

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Engine {

namespace detail {

template <class T> bool Register() {
    (void)TypeOf<T>();
    return true;
}

template <class> inline constexpr bool AlwaysFalse = false;

// A static of which every world keeps its own copy (Engine::PerWorld): described as a static of the value,
// read and written in the current world.
template <class S>
concept PerWorldStatic = requires(const S& s) {
    typename S::PerWorldValue;
    { s.Get() } -> std::same_as<typename S::PerWorldValue&>;
};

template <class T, auto G> decltype(auto) CallGetter(const void* object) {
    if constexpr (std::is_member_function_pointer_v<decltype(G)>) {
        return std::invoke(G, *const_cast<T*>(static_cast<const T*>(object)));
    } else {
        return G();
    }
}

template <class T, auto S, class V> void CallSetter(void* object, V&& value) {
    if constexpr (std::is_member_function_pointer_v<decltype(S)>) {
        std::invoke(S, *static_cast<T*>(object), std::forward<V>(value));
    } else {
        S(std::forward<V>(value));
    }
}

template <class T, auto F, class... A> decltype(auto) CallMethod(void* object, A&&... arguments) {
    if constexpr (std::is_member_function_pointer_v<decltype(F)>) {
        return std::invoke(F, *static_cast<T*>(object), std::forward<A>(arguments)...);
    } else {
        return F(std::forward<A>(arguments)...);
    }
}

// The parameters of a registered method: a member function (any qualifiers) or a free function.
template <class F> struct MethodParameters;
template <class R, class C, class... A> struct MethodParameters<R (C::*)(A...)> { using Types = std::tuple<A...>; };
template <class R, class C, class... A> struct MethodParameters<R (C::*)(A...) const> {
    using Types = std::tuple<A...>;
};
template <class R, class C, class... A> struct MethodParameters<R (C::*)(A...) noexcept> {
    using Types = std::tuple<A...>;
};
template <class R, class C, class... A> struct MethodParameters<R (C::*)(A...) const noexcept> {
    using Types = std::tuple<A...>;
};
template <class R, class... A> struct MethodParameters<R (*)(A...)> { using Types = std::tuple<A...>; };
template <class R, class... A> struct MethodParameters<R (*)(A...) noexcept> { using Types = std::tuple<A...>; };

// Boxes what a method returned: a copy of a copyable value; a move-only value (a task) moved into a
// std::shared_ptr<V>, since boxes hold copyable values only.
template <class R> Any BoxResult(R&& result) {
    using V = std::remove_cvref_t<R>;
    if constexpr (DeepCopyable<V>()) {
        return Any(V(std::forward<R>(result)));
    } else if constexpr (!std::is_reference_v<R> && std::is_move_constructible_v<V>) {
        return Any(std::make_shared<V>(std::move(result)));
    } else {
        return {};
    }
}

} // namespace detail

template <class T> class MemberBuilder {
public:
    explicit MemberBuilder(MemberInfo& member) : _member(member) {}

    // Not public (private or protected in C++ terms); for properties both accessors.
    MemberBuilder& Private() {
        _member._visibility = Visibility::Private;
        _member._setterVisibility = Visibility::Private;
        return *this;
    }
    // A property whose setter is not public.
    MemberBuilder& PrivateSetter() {
        _member._setterVisibility = Visibility::Private;
        return *this;
    }
    // Treated as read-only by readers that honour it (the merge, converters) though C++ can assign it.
    MemberBuilder& ReadOnly() {
        _member._readOnly = true;
        return *this;
    }
    // Written to JSON even when not public, under its own name.
    MemberBuilder& JsonProperty() {
        _member._jsonProperty = true;
        return *this;
    }
    // Written to JSON (even when not public) under this name.
    MemberBuilder& JsonName(std::string_view name) {
        _member._jsonProperty = true;
        _member._jsonName = name;
        return *this;
    }
    MemberBuilder& JsonIgnore() {
        _member._jsonIgnore = true;
        return *this;
    }
    // A text whose empty value stands for the record's absent text: JSON writes it as null (null reads as
    // empty text, as for every text).
    MemberBuilder& AbsentWhenEmpty() {
        _member._absentWhenEmpty = true;
        return *this;
    }
    MemberBuilder& MergeIgnore() {
        _member._mergeIgnore = true;
        return *this;
    }
    // Paired with the source member of this name by the profile converter.
    MemberBuilder& Convertible(std::string_view name) {
        _member._convertibleName = name;
        return *this;
    }
    MemberBuilder& ConvertibleIgnore() {
        _member._convertibleIgnore = true;
        return *this;
    }
    // Data stored under this earlier name is read into the member; may be given several times.
    MemberBuilder& FormerName(std::string_view name) {
        _member._formerNames.emplace_back(name);
        return *this;
    }
    // The registered bool method of that name (on the type or a base) decides whether the member is written.
    MemberBuilder& ShouldSerialize(std::string_view methodName) {
        _member._predicateMethod = methodName;
        _member._predicate = nullptr;
        return *this;
    }
    // A function or capture-less lambda taking const T& decides whether the member is written.
    template <class F>
    requires std::is_convertible_v<F, bool (*)(const T&)> MemberBuilder& ShouldSerialize(F predicate) {
        bool (*function)(const T&) = predicate;
        _member._predicateMethod.clear();
        _member._predicateFunction = reinterpret_cast<void (*)()>(function);
        _member._predicate = [](const void* object, void (*raw)()) {
            return reinterpret_cast<bool (*)(const T&)>(raw)(*static_cast<const T*>(object));
        };
        return *this;
    }

private:
    MemberInfo& _member;
};

template <class T> class TypeBuilder {
public:
    using Type = T;

    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // A direct base; list the primary base first.
    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "not a base of the registered type");
        detail::TypeInfoAccess::AddBase(_info, {&detail::StorageOf<B>(), [](void* derived) -> void* {
                                                    return static_cast<B*>(static_cast<T*>(derived));
                                                }});
        return *this;
    }

    // Value semantics: copied wholesale by the merge, compared member by member.
    TypeBuilder& Struct() {
        _info._category = TypeCategory::Struct;
        return *this;
    }

    // Every text member of the type is written as null while empty (AbsentWhenEmpty on each), for records
    // whose texts are absent until set.
    TypeBuilder& TextsAbsentWhenEmpty() {
        _info._textsAbsentWhenEmpty = true;
        return *this;
    }

    // M is &T::member (an instance field, possibly declared by a base) or a pointer to a static member.
    // Only the field's address is generated per field; reading and writing it go through its type.
    template <auto M> MemberBuilder<T> Field(std::string_view name) {
        using P = decltype(M);
        if constexpr (std::is_member_object_pointer_v<P>) {
            using Declared = std::remove_reference_t<decltype(std::declval<T&>().*M)>;
            return AddField<Declared>(name, false, [](void* object) -> void* {
                return const_cast<std::remove_cv_t<Declared>*>(std::addressof(static_cast<T*>(object)->*M));
            });
        } else if constexpr (std::is_pointer_v<P> &&
                             detail::PerWorldStatic<std::remove_cv_t<std::remove_pointer_t<P>>>) {
            // A world's own copy of the static, read and written through the world that is current.
            using V = typename std::remove_cv_t<std::remove_pointer_t<P>>::PerWorldValue;
            return AddField<V>(name, true, [](void*) -> void* { return std::addressof(M->Get()); });
        } else if constexpr (std::is_pointer_v<P> && std::is_object_v<std::remove_pointer_t<P>>) {
            using Declared = std::remove_pointer_t<P>;
            return AddField<Declared>(name, true,
                                      [](void*) -> void* { return const_cast<std::remove_cv_t<Declared>*>(M); });
        } else {
            static_assert(detail::AlwaysFalse<P>, "Field needs &Type::member");
        }
    }

    // G is a getter (member function of T or a base, or a static function), S an optional setter taking
    // the value; without S the property is read-only.
    template <auto G, auto S = nullptr> MemberBuilder<T> Property(std::string_view name) {
        constexpr bool isStatic = !std::is_member_function_pointer_v<decltype(G)>;
        using V = std::remove_cvref_t<decltype(detail::CallGetter<T, G>(nullptr))>;
        static_assert(!std::is_void_v<V>, "a getter returns the value");
        MemberInfo& member =
            detail::TypeInfoAccess::AddMember(_info, name, MemberKind::Property, detail::StorageOf<V>(), isStatic);
        if constexpr (detail::DeepCopyable<V>()) {
            member._get = [](const void* object, Any& out) { out.Emplace<V>(detail::CallGetter<T, G>(object)); };
        }
        if constexpr (!std::is_same_v<decltype(S), std::nullptr_t>) {
            static_assert(std::is_member_function_pointer_v<decltype(S)> != isStatic,
                          "getter and setter are both static or both not");
            member._set = [](void* object, Any& in) {
                V* value = in.As<V>();
                if (value) {
                    detail::CallSetter<T, S>(object, std::move(*value));
                }
                return value != nullptr;
            };
        }
        return MemberBuilder<T>(member);
    }

    // M is &T::member: kept out of the member list on purpose (run-time state, or the storage of a
    // described property). Only the check for undescribed members (TypeInfo::UndescribedStorage) sees it.
    template <auto M> TypeBuilder& Internal() {
        static_assert(std::is_member_object_pointer_v<decltype(M)>, "Internal needs &Type::member");
        using V = std::remove_cvref_t<decltype(std::declval<T&>().*M)>;
        detail::TypeInfoAccess::AddInternal(
            _info, [](void* object) -> void* { return const_cast<V*>(std::addressof(static_cast<T*>(object)->*M)); },
            sizeof(V));
        return *this;
    }

    // F is a member function of T (or a base) or a static function, without arguments or with one.
    template <auto F> TypeBuilder& Method(std::string_view name) {
        using Parameters = typename detail::MethodParameters<decltype(F)>::Types;
        static_assert(std::tuple_size_v<Parameters> <= 1, "methods called by name take no argument or one");
        MethodInfo& method =
            detail::TypeInfoAccess::AddMethod(_info, name, !std::is_member_function_pointer_v<decltype(F)>);
        if constexpr (std::tuple_size_v<Parameters> == 0) {
            using R = decltype(detail::CallMethod<T, F>(nullptr));
            if constexpr (!std::is_void_v<R>) {
                method._returnType = &detail::StorageOf<std::remove_cvref_t<R>>();
            }
            method._invoke = [](void* object, Any* argument, bool) -> Any {
                if (argument) {
                    throw std::invalid_argument("the method takes no argument");
                }
                if constexpr (std::is_void_v<R>) {
                    detail::CallMethod<T, F>(object);
                    return {};
                } else {
                    return detail::BoxResult<R>(detail::CallMethod<T, F>(object));
                }
            };
        } else {
            using P = std::tuple_element_t<0, Parameters>;
            using V = std::remove_cvref_t<P>;
            using R = decltype(detail::CallMethod<T, F>(nullptr, std::declval<P>()));
            if constexpr (!std::is_void_v<R>) {
                method._returnType = &detail::StorageOf<std::remove_cvref_t<R>>();
            }
            method._parameterType = &detail::StorageOf<V>();
            method._invoke = [](void* object, Any* argument, bool movable) -> Any {
                V* value = argument ? argument->As<V>() : nullptr;
                if (!value) {
                    throw std::invalid_argument("the method needs an argument of its parameter type");
                }
                const auto call = [object](V& given) -> Any {
                    if constexpr (std::is_void_v<R>) {
                        detail::CallMethod<T, F>(object, std::forward<P>(given));
                        return {};
                    } else {
                        return detail::BoxResult<R>(detail::CallMethod<T, F>(object, std::forward<P>(given)));
                    }
                };
                // A const reference reads the caller's value; any other parameter may change or keep it, so it
                // takes a copy unless the caller gave the value away.
                constexpr bool readOnly = std::is_lvalue_reference_v<P> && std::is_const_v<std::remove_reference_t<P>>;
                if (readOnly || movable) {
                    return call(*value);
                }
                if constexpr (std::is_copy_constructible_v<V>) {
                    V copy(*value);
                    return call(copy);
                } else {
                    throw std::invalid_argument("the method takes its argument's value, which cannot be copied");
                }
            };
        }
        return *this;
    }

private:
    template <class Declared> MemberBuilder<T> AddField(std::string_view name, bool isStatic, void* (*address)(void*)) {
        using V = std::remove_cv_t<Declared>;
        bool (*assign)(void*, Any&) = nullptr;
        if constexpr (!std::is_const_v<Declared> && std::is_move_assignable_v<V>) {
            assign = &detail::AssignFrom<V>;
        }
        return MemberBuilder<T>(detail::TypeInfoAccess::AddField(_info, name, detail::StorageOf<V>(), isStatic,
                                                                 std::is_const_v<Declared>, address, assign));
    }

    TypeInfo& _info;
};

} // namespace Engine

#define VT_REFLECT_CONCAT_INNER(a, b) a##b
#define VT_REFLECT_CONCAT(a, b) VT_REFLECT_CONCAT_INNER(a, b)

// Opens the registration body of Class (a class carrying VT_REFLECTABLE); write it in Class's namespace.
#define VT_DESCRIBE(Class)                                                                                             \
    void VtDescribeType(::Engine::TypeInfo& info, ::Engine::TypeTag<Class>) {                                          \
        ::Engine::TypeBuilder<Class> builder(info);                                                                    \
        VtDescribe(builder);                                                                                           \
    }                                                                                                                  \
    [[maybe_unused]] static const bool VT_REFLECT_CONCAT(vtRegistered, __COUNTER__) =                                     \
        ::Engine::detail::Register<Class>();                                                                           \
    void VtDescribe([[maybe_unused]] ::Engine::TypeBuilder<Class>& t)

// The same in a header, for types without a .cpp file; Class is a plain identifier.
#define VT_DESCRIBE_INLINE(Class)                                                                                      \
    inline void VtDescribe(::Engine::TypeBuilder<Class>& t);                                                           \
    inline void VtDescribeType(::Engine::TypeInfo& info, ::Engine::TypeTag<Class>) {                                   \
        ::Engine::TypeBuilder<Class> builder(info);                                                                    \
        VtDescribe(builder);                                                                                           \
    }                                                                                                                  \
    [[maybe_unused]] inline const bool vtRegistered##Class = ::Engine::detail::Register<Class>();                      \
    inline void VtDescribe([[maybe_unused]] ::Engine::TypeBuilder<Class>& t)

#define VT_SELF std::remove_reference_t<decltype(t)>::Type
#define VT_BASE(B) t.Base<B>()
#define VT_STRUCT() t.Struct()
#define VT_FIELD(Name) t.Field<&VT_SELF::Name>(#Name)
#define VT_METHOD(Name) t.Method<&VT_SELF::Name>(#Name)
// A member that is run-time state, not data.
#define VT_INTERNAL(Name) t.Internal<&VT_SELF::Name>()
// The field behind a described property (read and written through the property only).
#define VT_BACKING(Name) t.Internal<&VT_SELF::Name>()
#define VT_PROPERTY_RO(Name, Getter) t.Property<&VT_SELF::Getter>(#Name)
#define VT_PROPERTY_RW(Name, Getter, Setter) t.Property<&VT_SELF::Getter, &VT_SELF::Setter>(#Name)
#define VT_PROPERTY_PICK(_1, _2, _3, Chosen, ...) Chosen
// VT_PROPERTY(Name, Getter) or VT_PROPERTY(Name, Getter, Setter).
#define VT_PROPERTY(...) VT_PROPERTY_PICK(__VA_ARGS__, VT_PROPERTY_RW, VT_PROPERTY_RO, )(__VA_ARGS__)
