#pragma once

// The type registry as its readers see it: type descriptions, members with their marks, the value box,
// type-erased access to lists, maps, handles and optionals, default equality and text. Registrations are
// written with TypeBuilder.h; a type's own header needs only Reflect.h.

#include "engine/reflect/Delegate.h"
#include "engine/reflect/Reflect.h"

#include <array>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

enum class TypeCategory : std::uint8_t {
    Other,     // not described: no members, no element access
    Primitive, // bool, characters, integers, floating point
    String,    // std::string
    Enum,
    Class,  // a registered type with reference semantics: equal only to itself unless it defines ==
    Struct, // a registered value type: compared member by member unless it defines ==
    List,   // growable sequence (std::vector, or a ListTraits specialisation)
    Array,  // fixed-size sequence (std::array)
    Map,    // std::map, std::unordered_map
    Optional,
    Pointer, // raw pointers, std::shared_ptr, or a PointerTraits specialisation (engine handles)
    Delegate,
    HandlerList, // Event, LiveHandlerList, CopyOnWriteHandlerList
};

enum class PrimitiveKind : std::uint8_t {
    None,
    Bool,
    Char,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
};

enum class Visibility : std::uint8_t { Public, Private };
enum class MemberKind : std::uint8_t { Field, Property };

class Any;
class MemberInfo;
class MethodInfo;
template <class T> class MemberBuilder;

namespace detail {
struct TypeInfoAccess;
struct TypeSpec;
struct ValueOps;
template <class T> TypeInfo& StorageOf();
template <class T>
inline constexpr bool FitsInline = sizeof(T) <= 32 &&
                                   alignof(T) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<T>;
} // namespace detail

// A value of any described type, held inline when small (strings, handles, vectors) and on the heap
// otherwise. Typed access is exact: As<T>() answers only for the very type stored.
class Any {
public:
    static constexpr std::size_t InlineSize = 32;

    Any() noexcept = default;
    Any(const Any& other);
    Any(Any&& other) noexcept;
    Any& operator=(const Any& other);
    Any& operator=(Any&& other) noexcept;
    ~Any() { Reset(); }

    template <class T, class D = std::decay_t<T>>
    requires(!std::is_same_v<D, Any>) Any(T&& value) { Emplace<D>(std::forward<T>(value)); }
    Any(const char* text);

    template <class T, class... A> T& Emplace(A&&... args);

    // A copy of the value at `value`, of type `type`; empty when the type cannot be copied.
    static Any CopyOf(const TypeInfo& type, const void* value);
    // A default-constructed value of `type`; empty when it has no default constructor.
    static Any DefaultOf(const TypeInfo& type);

    bool HasValue() const noexcept { return _type != nullptr; }
    explicit operator bool() const noexcept { return HasValue(); }
    const TypeInfo* Type() const noexcept { return _type; }
    void* Data() noexcept { return _heap ? HeapPointer() : _storage; }
    const void* Data() const noexcept { return _heap ? HeapPointer() : _storage; }

    template <class T> bool Is() const { return _type && _type == &detail::StorageOf<std::remove_cv_t<T>>(); }
    template <class T> T* As() { return Is<T>() ? static_cast<T*>(Data()) : nullptr; }
    template <class T> const T* As() const { return Is<T>() ? static_cast<const T*>(Data()) : nullptr; }

    void Reset() noexcept;

private:
    // Storage for a value of the type (inline or allocated); the type is recorded by the caller.
    void* Allocate(const TypeInfo& type);
    void* HeapPointer() const noexcept {
        void* pointer;
        std::memcpy(&pointer, _storage, sizeof(pointer));
        return pointer;
    }

    const TypeInfo* _type = nullptr;
    bool _heap = false;
    alignas(std::max_align_t) unsigned char _storage[InlineSize];
};

// An object seen through the registry: its address and the description of its type at that address.
struct ObjectRef {
    void* Object = nullptr;
    const TypeInfo* Type = nullptr;

    // The object as its dynamic type when that type is registered (polymorphic types), else as T.
    template <class T> static ObjectRef Of(T& object);

    explicit operator bool() const noexcept { return Object && Type; }
    // The address of the object's subobject of `type` (an upcast); null when it is not one.
    void* As(const TypeInfo& type) const;
    template <class T> T* As() const { return static_cast<T*>(As(TypeOf<T>())); }
};

// A field or a property of a registered type. Access takes the address of the declaring type's object
// (for a static member it is ignored and may be null); the ObjectRef overloads upcast for inherited
// members. Marks are those of the registration; a member that redeclares a base member of the same name
// also carries the base member's marks.
class MemberInfo {
public:
    const std::string& Name() const noexcept { return _name; }
    const TypeInfo& Type() const noexcept { return *_type; }
    const TypeInfo& DeclaringType() const noexcept { return *_declaring; }
    MemberKind Kind() const noexcept { return _kind; }
    bool IsField() const noexcept { return _kind == MemberKind::Field; }
    bool IsProperty() const noexcept { return _kind == MemberKind::Property; }
    Visibility GetVisibility() const noexcept { return _visibility; }
    bool IsPublic() const noexcept { return _visibility == Visibility::Public; }
    // For properties, the setter's own visibility (a public property may have a private setter).
    Visibility SetterVisibility() const noexcept { return _setterVisibility; }
    bool IsStatic() const noexcept { return _static; }
    // A const-qualified field (a constant, or an instance member that can only be initialised).
    bool IsConst() const noexcept { return _const; }
    // Cannot be written: const, a property without setter, or marked read-only.
    bool IsReadOnly() const noexcept { return _readOnly || !CanWrite(); }
    bool CanRead() const noexcept { return _get != nullptr || _address != nullptr; }
    bool CanWrite() const noexcept { return _set != nullptr || _assign != nullptr; }

    // Marks.
    bool HasJsonProperty() const noexcept { return _jsonProperty; }
    const std::string& JsonName() const noexcept { return _jsonName; } // empty when none was given
    const std::string& SerializedName() const noexcept { return _jsonName.empty() ? _name : _jsonName; }
    bool IsJsonIgnored() const noexcept { return _jsonIgnore; }
    bool IsAbsentWhenEmpty() const noexcept { return _absentWhenEmpty; }
    bool IsMergeIgnored() const noexcept { return _mergeIgnore; }
    const std::string& ConvertibleName() const noexcept { return _convertibleName; } // empty when none
    bool IsConvertibleIgnored() const noexcept { return _convertibleIgnore; }
    const std::vector<std::string>& FormerNames() const noexcept { return _formerNames; }
    bool HasShouldSerialize() const noexcept { return _predicate != nullptr || !_predicateMethod.empty(); }
    // The should-serialize predicate on an object of the declaring type; true when there is none.
    bool ShouldSerialize(const void* object) const;

    // Reads the value; empty when the member cannot be read or its type cannot be copied.
    Any Get(const void* object) const;
    // Writes the value; false when the member cannot be written or the value is of another type.
    bool Set(void* object, Any value) const;
    // The field's address; null for properties.
    void* Address(void* object) const { return _address ? _address(object) : nullptr; }
    const void* Address(const void* object) const { return Address(const_cast<void*>(object)); }
    void* Address(std::nullptr_t) const { return Address(static_cast<void*>(nullptr)); }
    template <class V> V* AddressAs(void* object) const {
        return _type == &detail::StorageOf<std::remove_cv_t<V>>() ? static_cast<V*>(Address(object)) : nullptr;
    }

    Any Get(ObjectRef object) const;
    bool Set(ObjectRef object, Any value) const;
    void* Address(ObjectRef object) const;

private:
    friend class TypeInfo;
    friend struct detail::TypeInfoAccess;
    template <class> friend class TypeBuilder;
    template <class> friend class MemberBuilder;
    void* Upcast(ObjectRef object) const;

    std::string _name;
    const TypeInfo* _declaring = nullptr;
    const TypeInfo* _type = nullptr;
    MemberKind _kind = MemberKind::Field;
    Visibility _visibility = Visibility::Public;
    Visibility _setterVisibility = Visibility::Public;
    bool _static = false;
    bool _const = false;
    bool _readOnly = false;
    bool _jsonProperty = false;
    bool _jsonIgnore = false;
    bool _absentWhenEmpty = false;
    bool _mergeIgnore = false;
    bool _convertibleIgnore = false;
    std::string _jsonName;
    std::string _convertibleName;
    std::vector<std::string> _formerNames;
    std::string _predicateMethod;
    bool (*_predicate)(const void* object, void (*function)()) = nullptr;
    void (*_predicateFunction)() = nullptr;
    void* (*_address)(void* object) = nullptr;
    // Properties read and write through their accessors; fields through their address and their type.
    void (*_get)(const void* object, Any& out) = nullptr;
    bool (*_set)(void* object, Any& in) = nullptr;
    bool (*_assign)(void* field, Any& in) = nullptr;
};

// A method registered for calls by name (Invoke, messages, should-serialize predicates), taking no
// argument or one. A name may be registered once per parameter type (an overload without parameter, one
// taking an int, ...).
class MethodInfo {
public:
    const std::string& Name() const noexcept { return _name; }
    const TypeInfo& DeclaringType() const noexcept { return *_declaring; }
    // Null for void.
    const TypeInfo* ReturnType() const noexcept { return _returnType; }
    // The parameter's type without reference and const (int for `const int&`); null without parameter.
    const TypeInfo* ParameterType() const noexcept { return _parameterType; }
    bool IsStatic() const noexcept { return _static; }
    // Calls the method on an object of the declaring type; the result boxed (empty for void; a move-only
    // result V, such as a task, as a std::shared_ptr<V> holding it). Exceptions of the method reach the caller. Calling
    // a method with a parameter without an argument, or with one of another type, throws std::invalid_argument: callers
    // match ParameterType first. A parameter taken by const reference reads the argument itself; one that needs its own
    // value (by value or by non-const reference) gets a copy of a const argument, and a moved argument's value.
    Any Invoke(void* object) const { return _invoke(object, nullptr, false); }
    Any Invoke(void* object, const Any& argument) const {
        // Read only: the call copies before it changes anything (see Method).
        return _invoke(object, const_cast<Any*>(&argument), false);
    }
    Any Invoke(void* object, Any&& argument) const { return _invoke(object, &argument, true); }

private:
    friend struct detail::TypeInfoAccess;
    template <class> friend class TypeBuilder;

    std::string _name;
    const TypeInfo* _declaring = nullptr;
    const TypeInfo* _returnType = nullptr;
    const TypeInfo* _parameterType = nullptr;
    bool _static = false;
    // movable: the argument is the caller's to give away; else it is only read.
    Any (*_invoke)(void* object, Any* argument, bool movable) = nullptr;
};

class EnumInfo {
public:
    struct Entry {
        std::string Name;
        std::int64_t Value;
    };
    std::span<const Entry> Entries() const noexcept { return _entries; }
    std::size_t UnderlyingSize() const noexcept { return _size; }
    bool IsSigned() const noexcept { return _signed; }
    // The first enumerator with the value; empty when none has it.
    std::string_view NameOf(std::int64_t value) const;
    std::optional<std::int64_t> ValueOf(std::string_view name) const;
    bool IsDefined(std::int64_t value) const { return !NameOf(value).empty(); }
    std::int64_t ToInteger(const void* value) const { return _read(value); }
    // Stores the integer in the enumeration's underlying type (truncated to its width).
    void FromInteger(void* value, std::int64_t integer) const { _write(value, integer); }

private:
    friend struct detail::TypeInfoAccess;
    std::vector<Entry> _entries;
    std::size_t _size = 0;
    bool _signed = false;
    std::int64_t (*_read)(const void*) = nullptr;
    void (*_write)(void*, std::int64_t) = nullptr;
};

// Element access of a list or fixed-size array. Indices out of range give empty results or false.
class ListAccess {
public:
    virtual const TypeInfo& ElementType() const = 0;
    virtual bool IsFixedSize() const = 0;
    virtual std::size_t Size(const void* list) const = 0;
    // By default a copy made through the element's address; lists whose elements may have no address
    // read them their own way.
    virtual Any Get(const void* list, std::size_t index) const;
    virtual bool Set(void* list, std::size_t index, Any value) const = 0;
    // The element's address; null when out of range or elements have no address (std::vector<bool>).
    virtual void* Address(void* list, std::size_t index) const = 0;
    virtual bool Add(void* list, Any value) const = 0;
    // Appends a default element and gives its address; null (nothing added) when that is not possible.
    virtual void* Emplace(void* list) const = 0;
    virtual bool RemoveAt(void* list, std::size_t index) const = 0;
    virtual bool Clear(void* list) const = 0;

public:
    virtual ~ListAccess() = default;
};

class MapAccess {
public:
    virtual const TypeInfo& KeyType() const = 0;
    virtual const TypeInfo& ValueType() const = 0;
    virtual std::size_t Size(const void* map) const = 0;
    virtual std::vector<Any> Keys(const void* map) const = 0;
    virtual std::vector<Any> Values(const void* map) const = 0;
    // The address of the value under the key; null when absent or the key is of another type.
    void* Find(void* map, const Any& key) const;
    const void* Find(const void* map, const Any& key) const { return Find(const_cast<void*>(map), key); }
    // The address of the value under the key at `key` (an object of the key type); null when absent.
    virtual void* FindKey(void* map, const void* key) const = 0;
    const void* FindKey(const void* map, const void* key) const { return FindKey(const_cast<void*>(map), key); }
    // Inserts or replaces; false when the key or value is of another type.
    virtual bool Insert(void* map, Any key, Any value) const = 0;
    virtual void Clear(void* map) const = 0;
    // visit(const void* key, const void* value) for every entry in the map's order.
    template <class F> void ForEach(const void* map, F&& visit) const {
        ForEachEntry(
            map,
            [](void* context, const void* key, const void* value) {
                (*static_cast<std::remove_reference_t<F>*>(context))(key, value);
            },
            &visit);
    }

public:
    virtual ~MapAccess() = default;

protected:
    virtual void ForEachEntry(const void* map, void (*visit)(void*, const void*, const void*), void* context) const = 0;
};

class PointerAccess {
public:
    virtual const TypeInfo& PointeeType() const = 0;
    // The handle keeps its target alive (std::shared_ptr).
    virtual bool IsOwning() const = 0;
    virtual bool IsNull(const void* pointer) const = 0;
    // The target as its dynamic type when registered; empty when null.
    virtual ObjectRef Target(const void* pointer) const = 0;
    virtual void Reset(void* pointer) const = 0;
    // Points an owning handle at `object` (as made by TypeInfo::Create) of type `type`, which must be the
    // pointee type or derive from it. False for non-owning handles and unrelated types.
    virtual bool Assign(void* pointer, const std::shared_ptr<void>& object, const TypeInfo& type) const = 0;

public:
    virtual ~PointerAccess() = default;
};

class OptionalAccess {
public:
    virtual const TypeInfo& ValueType() const = 0;
    virtual bool HasValue(const void* optional) const = 0;
    // The contained value's address; null when empty.
    virtual void* Value(void* optional) const = 0;
    virtual void Reset(void* optional) const = 0;
    // Makes it hold a default value and gives its address; null when that is not possible.
    virtual void* Emplace(void* optional) const = 0;

public:
    virtual ~OptionalAccess() = default;
};

struct BaseInfo {
    const TypeInfo* Type;
    void* (*Upcast)(void* derived);
};

// Bytes of an object: from the object's address, Size bytes at Offset.
struct StorageRange {
    std::size_t Offset = 0;
    std::size_t Size = 0;

    friend bool operator==(const StorageRange&, const StorageRange&) = default;
};

// The registry's description of one type. One object per type for the life of the process; registered
// classes describe their members on first use.
class TypeInfo {
public:
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& Name() const noexcept { return _name; }
    // With namespaces, as C++ spells it ("VT::DataContainers::CardServerData").
    const std::string& FullName() const noexcept { return _fullName; }
    TypeCategory Category() const {
        Ensure();
        return _category;
    }
    PrimitiveKind Primitive() const noexcept { return _primitive; }
    const std::type_info& StdType() const noexcept { return *_stdType; }
    std::type_index Index() const noexcept { return std::type_index(*_stdType); }
    std::size_t Size() const noexcept { return _size; }
    std::size_t Align() const noexcept { return _align; }
    bool IsRegistered() const noexcept { return _registered; }
    bool IsPolymorphic() const noexcept { return _polymorphic; }
    bool IsAbstract() const noexcept { return _abstract; }
    bool IsDefaultConstructible() const noexcept { return _defaultConstructible; }
    bool IsCopyable() const noexcept { return _copyable; }

    // Direct bases in registration order; the first is the primary base.
    std::span<const BaseInfo> Bases() const {
        Ensure();
        return _bases;
    }
    const TypeInfo* BaseType() const {
        Ensure();
        return _bases.empty() ? nullptr : _bases.front().Type;
    }
    // True for the type itself and every registered base, direct or not.
    bool DerivesFrom(const TypeInfo& base) const;
    // The address of the `to` subobject of the object at `object` (of this type); null when `to` is not
    // this type or one of its bases. Correct across multiple and virtual inheritance.
    void* Upcast(void* object, const TypeInfo& to) const;
    const void* Upcast(const void* object, const TypeInfo& to) const { return Upcast(const_cast<void*>(object), to); }

    // The type's own members in registration order (fields and properties, instance and static).
    std::span<const MemberInfo> Members() const {
        Ensure();
        return _members;
    }
    const MemberInfo* FindOwnMember(std::string_view name) const;
    // Own members first, then each base's (primary base first, depth first).
    const MemberInfo* FindMember(std::string_view name) const;
    // Own static members only (inherited statics are not included).
    const MemberInfo* FindStaticMember(std::string_view name) const;
    // Every member of the type and its bases, base-most first; a member redeclared by a more derived
    // type appears once, as the derived declaration, at the derived type's place.
    std::vector<const MemberInfo*> AllMembers() const;

    std::span<const MethodInfo> Methods() const {
        Ensure();
        return _methods;
    }
    // The method of that name without parameter: own methods first, then the bases' as for FindMember.
    const MethodInfo* FindMethod(std::string_view name) const { return FindMethod(name, nullptr); }
    // The method of that name whose parameter is of the type (null: without parameter), found the same way.
    const MethodInfo* FindMethod(std::string_view name, const TypeInfo* parameterType) const;

    // The storage of members that were never described: byte ranges of a default-made object that its
    // constructor writes but that no described field, base, vtable pointer or VT_INTERNAL member accounts
    // for. Every reader of the registry (the JSON mapping, the merge, the soft reset) silently skips such
    // a member. A member whose constructor writes nothing (a scalar without initialiser) goes unseen.
    // Empty for types that cannot be made by default.
    std::vector<StorageRange> UndescribedStorage() const;

    const EnumInfo* Enum() const noexcept { return _enum.get(); }
    const ListAccess* List() const noexcept { return _list; }
    const MapAccess* Map() const noexcept { return _map; }
    const PointerAccess* Pointer() const noexcept { return _pointer; }
    const OptionalAccess* Optional() const noexcept { return _optional; }

    // A new default-constructed object owned by the result; null when abstract or not default
    // constructible.
    std::shared_ptr<void> Create() const;
    // Default equality: numbers by value (NaN equals NaN, 0 equals -0), text by characters, lists, maps
    // and optionals element by element, handles by identity, types with operator== by it, registered
    // structs member by member, other objects by identity.
    bool Equals(const void* a, const void* b) const;
    // The standard text: numbers in decimal (shortest round trip), "True"/"False", enumerators by name,
    // text itself, empty for absent handles and optionals, a handle's target by its own text, a type's
    // ToString() where it has one, else the type's full name; lists as "[a, b]", maps as "{k: v}".
    std::string ToText(const void* value) const;
    // The handlers of a delegate or handler list (empty for other types).
    std::vector<HandlerInfo> Handlers(const void* value) const;

private:
    friend struct detail::TypeInfoAccess;
    friend class Any;
    template <class> friend class TypeBuilder;
    explicit TypeInfo(const detail::TypeSpec& spec);
    void Ensure() const {
        if (_state.load(std::memory_order_acquire) != Described) {
            EnsureSlow();
        }
    }
    void EnsureSlow() const;
    bool CanConstruct() const noexcept;
    // Value-initialises an object of the type at `at` (CanConstruct).
    void Construct(void* at) const;
    void Finish();

    enum State : std::uint8_t { Pending, Describing, Described };

    std::string _name;
    std::string _fullName;
    const std::type_info* _stdType;
    std::size_t _size;
    std::size_t _align;
    TypeCategory _category;
    PrimitiveKind _primitive;
    bool _registered;
    bool _inline;
    bool _polymorphic;
    bool _abstract;
    bool _defaultConstructible;
    bool _copyable;
    bool _textsAbsentWhenEmpty = false;
    const detail::ValueOps* _ops;
    const ListAccess* _list;
    const MapAccess* _map;
    const PointerAccess* _pointer;
    const OptionalAccess* _optional;
    std::unique_ptr<EnumInfo> _enum;
    void (*_describe)(TypeInfo&);
    // Default-initialises (no zeroing) an object at the address; registered default-constructible types.
    void (*_defaultInit)(void*);
    std::vector<BaseInfo> _bases;
    std::vector<MemberInfo> _members;
    std::vector<MethodInfo> _methods;
    // VT_INTERNAL members: the address of each in an object of the type, and its size.
    std::vector<std::pair<void* (*)(void*), std::size_t>> _internal;
    mutable std::atomic<State> _state{Pending};
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Find(const std::type_info& type) { return Find(std::type_index(type)); }
    static const TypeInfo* FindByFullName(std::string_view fullName);
    // A full name, or a simple name that exactly one registered type has.
    static const TypeInfo* FindByName(std::string_view name);
    // Every type known so far (each registered type from start-up), in no particular order.
    static std::vector<const TypeInfo*> All();
    // The registered full name of a type, else its demangled C++ name (for handler listings).
    static std::string NameOf(const std::type_info& type);
};

// Calls the registered no-argument method `name` of the object's dynamic type or one of its bases.
// False when the type is not registered or has no such method. Exceptions of the method reach the caller.
bool InvokeMethodByName(void* mostDerivedObject, const std::type_info& dynamicType, std::string_view name);

// Default equality of two boxed values (TypeInfo::Equals); two empty boxes are equal, boxes of different
// types are not.
bool ValuesEqual(const Any& a, const Any& b);
// The standard text of a boxed value (TypeInfo::ToText); empty for an empty box.
std::string ToText(const Any& value);

template <class T> bool DefaultEquals(const T& a, const T& b);
template <class T> std::string ToText(const T& value);

// The registered dynamic type of a polymorphic object, else T's description.
template <class T> const TypeInfo& DynamicTypeOf(const T& object) {
    return *ObjectRef::Of(const_cast<T&>(object)).Type;
}

// ---- built-in container and handle traits ----

template <class T, class A> struct ListTraits<std::vector<T, A>> {
    using L = std::vector<T, A>;
    using Element = T;
    static constexpr bool FixedSize = false;
    static std::size_t Size(const L& list) { return list.size(); }
    static decltype(auto) Get(const L& list, std::size_t index) { return list[index]; }
    static void Set(L& list, std::size_t index, T value) { list[index] = std::move(value); }
    static T* Address(L& list, std::size_t index) {
        if constexpr (std::is_same_v<T, bool>) {
            return nullptr;
        } else {
            return &list[index];
        }
    }
    static bool Add(L& list, T value) {
        list.push_back(std::move(value));
        return true;
    }
    static T* Emplace(L& list) {
        if constexpr (std::is_same_v<T, bool> || !std::is_default_constructible_v<T>) {
            return nullptr;
        } else {
            return &list.emplace_back();
        }
    }
    static bool RemoveAt(L& list, std::size_t index) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    static bool Clear(L& list) {
        list.clear();
        return true;
    }
};

template <class T, std::size_t N> struct ListTraits<std::array<T, N>> {
    using L = std::array<T, N>;
    using Element = T;
    static constexpr bool FixedSize = true;
    static std::size_t Size(const L&) { return N; }
    static const T& Get(const L& list, std::size_t index) { return list[index]; }
    static void Set(L& list, std::size_t index, T value) { list[index] = std::move(value); }
    static T* Address(L& list, std::size_t index) { return &list[index]; }
    static bool Add(L&, T) { return false; }
    static T* Emplace(L&) { return nullptr; }
    static bool RemoveAt(L&, std::size_t) { return false; }
    static bool Clear(L&) { return false; }
};

template <class T>
requires std::is_object_v<T>
struct PointerTraits<T*> {
    using Pointee = T;
    static constexpr bool Owning = false;
    static T* Get(T* const& pointer) { return pointer; }
    static void Reset(T*& pointer) { pointer = nullptr; }
};

template <class T> struct PointerTraits<std::shared_ptr<T>> {
    using Pointee = T;
    static constexpr bool Owning = true;
    static T* Get(const std::shared_ptr<T>& pointer) { return pointer.get(); }
    static void Reset(std::shared_ptr<T>& pointer) { pointer.reset(); }
    static bool Assign(std::shared_ptr<T>& pointer, std::shared_ptr<T> object) {
        pointer = std::move(object);
        return true;
    }
};

} // namespace Engine

#include "engine/reflect/detail/TypeOfImpl.h"
