/*
 * Turns a C++ type into its one TypeInfo. MakeSpec sorts the type at compile time and puts its
 * facts, its function table and, for containers and handles, a shared access object into a
 * constant TypeSpec; StorageOf hands that constant to TypeInfoAccess::Create when the type is
 * first asked for. TypeOf also completes the description, while code that needs just a type's
 * identity stays with StorageOf. A null equality or text entry sends the work to shared code
 * driven by the description, so the predicates that choose null must agree with the branches of
 * DefaultEquals and ToText.
 */
#pragma once

// Internal part of TypeInfo.h: how a C++ type becomes a TypeInfo. Include TypeInfo.h, not this file.

#include "engine/reflect/TypeInfo.h"

namespace Engine {
namespace detail {

// The functions of a type that need its C++ type. Null where the type has none of them, or where the
// registry works the answer out from the description (equality and text of numbers, enumerations, text,
// lists, maps, optionals and objects without operator== or ToString), which spares each type their code.
struct ValueOps {
    // Value-initialises; registered types leave it to TypeInfo, which zeroes and default-initialises.
    void (*construct)(void* at);
    // Constructs into raw storage, so `at` must not hold a live object. Null when DeepCopyable
    // refuses the type.
    void (*copy)(void* at, const void* from);
    // Only for values that a box holds inline (FitsInline); boxes hand heap values over by their address.
    void (*move)(void* at, void* from);
    // Ends the value's life and leaves its memory alone, since that may be a box's inline storage.
    void (*destroy)(void* value);
    bool (*equals)(const void* a, const void* b);
    std::string (*text)(const void* value);
    std::shared_ptr<void> (*create)();
    std::vector<HandlerInfo> (*handlers)(const void* value);
    // The dynamic type of a polymorphic object, for the text of objects (their type's name).
    const std::type_info& (*dynamicType)(const void* value);
};

// An EnumList stripped of its type: a reader steps through `values` by the enumeration's size and
// reads each value through enumRead.
struct EnumEntries {
    std::string_view names;
    const void* values; // an array of `count` enumerators
    std::size_t count;
};

// Everything known about a type at compile time, handed to the non-template constructor. Each type's is a
// constant (SpecOf), so that making a type's description is one call of shared code.
struct TypeSpec {
    std::string_view signature; // a function signature that spells the type
    std::string_view fixedName; // overrides the spelled name when not empty
    const std::type_info* stdType = nullptr;
    std::size_t size = 0;
    std::size_t align = 0;
    TypeCategory category = TypeCategory::Other;
    PrimitiveKind primitive = PrimitiveKind::None;
    bool registered = false;
    // The same FitsInline test that decides whether ValueOps::move exists; the two have to agree,
    // or an inline value could not be moved between boxes.
    bool inlineInAny = false;
    bool polymorphic = false;
    bool abstract = false;
    bool defaultConstructible = false;
    bool copyable = false;
    const ValueOps* ops = nullptr;
    const ListAccess* list = nullptr;
    const MapAccess* map = nullptr;
    const PointerAccess* pointer = nullptr;
    const OptionalAccess* optional = nullptr;
    // Set for registered classes alone. It is kept as a function, not run when the TypeInfo is
    // made, so that types may refer to each other in their registrations.
    void (*describe)(TypeInfo&) = nullptr;
    // Unlike ValueOps::construct this does not zero anything, so members without an initialiser
    // keep whatever bytes were at the address.
    void (*defaultInit)(void*) = nullptr;
    bool isEnum = false;
    // The enumerators VT_ENUM lists; their values are read with enumRead.
    EnumEntries (*enumEntries)() = nullptr;
    std::size_t enumSize = 0;
    bool enumSigned = false;
    std::int64_t (*enumRead)(const void*) = nullptr;
    void (*enumWrite)(void*, std::int64_t) = nullptr;
};

// Moves the boxed value into the object at `to`; false when the box holds another type.
template <class V> bool AssignFrom(void* to, Any& from) {
    // The match is exact: a box holding an int32 gives null for V = int64, and the target stays
    // untouched.
    V* value = from.As<V>();
    if (value) {
        *static_cast<V*>(to) = std::move(*value);
    }
    // After a success the box still holds its value, now moved from; the result tells only whether
    // the types matched.
    return value != nullptr;
}

// The one friend through which templates reach the private parts of TypeInfo, MemberInfo,
// MethodInfo and EnumInfo. The steps take plain function pointers and type descriptions, so no
// code has to be generated per type here.
struct TypeInfoAccess {
    // Makes and registers the one TypeInfo of a type; it is never destroyed.
    static TypeInfo* Create(const TypeSpec& spec);
    // Costs one atomic load once the type is described.
    static void Ensure(const TypeInfo& type) { type.Ensure(); }
    static void FillEnum(EnumInfo& info, const TypeSpec& spec);
    // The steps of a registration, shared by every TypeBuilder.
    static MemberInfo& AddMember(TypeInfo& type, std::string_view name, MemberKind kind, const TypeInfo& memberType,
                                 bool isStatic);
    static MemberInfo& AddField(TypeInfo& type, std::string_view name, const TypeInfo& fieldType, bool isStatic,
                                bool isConst, void* (*address)(void*), bool (*assign)(void*, Any&));
    static MethodInfo& AddMethod(TypeInfo& type, std::string_view name, bool isStatic);
    static void AddBase(TypeInfo& type, const BaseInfo& base);
    static void AddInternal(TypeInfo& type, void* (*address)(void*), std::size_t size);
};

std::string FloatText(float value);
std::string DoubleText(double value);
std::string SignedText(std::int64_t value);
std::string UnsignedText(std::uint64_t value);
// Takes the enumerator widened to 64 bits, as enumRead delivers it.
std::string EnumText(const TypeInfo& type, std::int64_t value);
std::string ObjectText(ObjectRef object);
// Registered structs member by member; everything else by identity.
bool StructuralEquals(const TypeInfo& type, const void* a, const void* b);

template <class T> constexpr std::string_view Signature() {
    // The compiler spells T inside this function's own signature. The text around the type
    // therefore depends on this function's name, namespace and return type, and whoever cuts the
    // name out relies on that. The characters have static storage, so the view stays valid.
    return __PRETTY_FUNCTION__;
}

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class T> struct IsDelegate : std::false_type {};
template <class S> struct IsDelegate<Delegate<S>> : std::true_type {};

// Declared without a body on purpose for the concept below: naming Key for any other type fails
// quietly, which makes HasMapTraits false instead of stopping the build.
template <class M> struct MapTraits;
template <class K, class V, class C, class A> struct MapTraits<std::map<K, V, C, A>> {
    using Key = K;
    using Value = V;
};
template <class K, class V, class H, class E, class A> struct MapTraits<std::unordered_map<K, V, H, E, A>> {
    using Key = K;
    using Value = V;
};

template <class T>
concept HasListTraits = requires {
    typename ListTraits<T>::Element;
};
template <class T>
concept HasPointerTraits = requires {
    typename PointerTraits<T>::Pointee;
};
template <class T>
concept HasMapTraits = requires {
    typename MapTraits<T>::Key;
};
// The call is unqualified, so the function is found through the namespaces of T, which TypeTag<T>
// brings in. It must be declared before this is first asked for T: the answer has to be the same
// everywhere in the program, since it selects the type's category and functions.
template <class T>
concept IsDescribed = requires(TypeInfo& info) {
    VtDescribeType(info, TypeTag<T>{});
};
// Found by argument-dependent lookup like VtDescribeType, with the same need to be declared first.
template <class T>
concept HasEnumNames = requires {
    VtDescribeEnum(TypeTag<T>{});
};
template <class T>
concept HasHandlerListTag = requires {
    typename T::VtHandlerList;
};
template <class T>
concept HasVtHandlers = requires(const T& value) {
    { value.VtHandlers() } -> std::same_as<std::vector<HandlerInfo>>;
};
// ToString must be callable on a const object and convert implicitly. One that returns const char*
// counts; one that returns std::string_view does not, because that conversion is explicit.
template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};
// True for classes that derive publicly from std::enable_shared_from_this; they need a special way
// of creation (see OpsOf).
template <class T>
concept SharesItself = requires(T& value) {
    value.weak_from_this();
};
// False for raw pointers, whose traits have no Assign; their handles then refuse every assignment.
template <class P>
concept CanAssignPointer = requires(P& pointer, std::shared_ptr<typename PointerTraits<P>::Pointee> object) {
    PointerTraits<P>::Assign(pointer, object);
};

// std::is_copy_constructible says yes for containers of move-only elements; look inside them.
template <class T> constexpr bool DeepCopyable() {
    if constexpr (!std::is_copy_constructible_v<T>) {
        return false;
    } else if constexpr (IsOptional<T>::value) {
        return DeepCopyable<typename T::value_type>();
    } else if constexpr (HasMapTraits<T>) {
        return DeepCopyable<typename MapTraits<T>::Key>() && DeepCopyable<typename MapTraits<T>::Value>();
    } else if constexpr (HasListTraits<T>) {
        // Recursion reaches any depth: std::vector<std::vector<std::unique_ptr<int>>> passes the
        // standard test at both vector levels and is refused at the unique_ptr.
        return DeepCopyable<typename ListTraits<T>::Element>();
    } else {
        // Other classes are taken at their word and their members are not looked into. A class
        // holding a vector of move-only elements must delete its copy constructor itself to count
        // as not copyable.
        return true;
    }
}

// Integers are named by width and sign, so two distinct 8-byte signed types are both "int64", yet
// each has a TypeInfo of its own.
template <class T> constexpr std::string_view BuiltinName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, char>) {
        // Tested before the integers: char is integral too, and would otherwise come out as int8
        // or uint8 depending on the platform.
        return "char";
    } else if constexpr (std::is_integral_v<T>) {
        constexpr bool s = std::is_signed_v<T>;
        switch (sizeof(T)) {
        case 1:
            return s ? "int8" : "uint8";
        case 2:
            return s ? "int16" : "uint16";
        case 4:
            return s ? "int32" : "uint32";
        default:
            return s ? "int64" : "uint64";
        }
    } else if constexpr (std::is_same_v<T, float>) {
        return "float";
    } else if constexpr (std::is_same_v<T, double>) {
        return "double";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "std::string";
    } else {
        // Empty means that there is no fixed name and the spelling in the signature is used.
        return {};
    }
}

// Keep the branches in step with BuiltinName, so that a type's name and kind say the same.
template <class T> constexpr PrimitiveKind PrimitiveOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return PrimitiveKind::Bool;
    } else if constexpr (std::is_same_v<T, char>) {
        return PrimitiveKind::Char;
    } else if constexpr (std::is_integral_v<T>) {
        constexpr bool s = std::is_signed_v<T>;
        switch (sizeof(T)) {
        case 1:
            return s ? PrimitiveKind::Int8 : PrimitiveKind::UInt8;
        case 2:
            return s ? PrimitiveKind::Int16 : PrimitiveKind::UInt16;
        case 4:
            return s ? PrimitiveKind::Int32 : PrimitiveKind::UInt32;
        default:
            return s ? PrimitiveKind::Int64 : PrimitiveKind::UInt64;
        }
    } else if constexpr (std::is_same_v<T, float>) {
        return PrimitiveKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return PrimitiveKind::Double;
    } else {
        // long double also ends here. It is arithmetic without a kind, so EqualsAtRunTime and
        // TextAtRunTime refuse it and its own functions are compiled in.
        return PrimitiveKind::None;
    }
}

template <class T> struct IsStdSequence : std::false_type {};
template <class T, class A> struct IsStdSequence<std::vector<T, A>> : std::true_type {};
template <class T, std::size_t N> struct IsStdSequence<std::array<T, N>> : std::true_type {};

// Lists whose every element has an address and that grow by a default element read elements through
// their addresses (ListAccess::Get) and write and add them in place, which spares each list type the
// code of copying elements in and out of boxes.
template <class L> class ListAccessImpl final : public ListAccess {
    using Traits = ListTraits<L>;
    using E = typename Traits::Element;
    // std::vector<bool> is out because its elements are packed bits. A default constructor is
    // needed because Add first appends a default element and then moves the value into it.
    static constexpr bool ByAddress =
        IsStdSequence<L>::value && !std::is_same_v<E, bool> && std::is_default_constructible_v<E>;
    // The cast is unchecked: the caller vouches that the address is that of an L, usually by
    // having taken this object from the TypeInfo of L.
    static L& Of(void* list) { return *static_cast<L*>(list); }
    static const L& Of(const void* list) { return *static_cast<const L*>(list); }

public:
    // Looked up on each call instead of being stored, which keeps the object stateless and lets a
    // type contain a list of itself.
    const TypeInfo& ElementType() const override { return TypeOf<E>(); }
    bool IsFixedSize() const override { return Traits::FixedSize; }
    std::size_t Size(const void* list) const override { return Traits::Size(Of(list)); }
    Any Get(const void* list, std::size_t index) const override {
        if constexpr (ByAddress) {
            return ListAccess::Get(list, index);
        } else if constexpr (DeepCopyable<E>()) {
            if (index < Size(list)) {
                // The explicit E turns whatever Get returns, be it a reference or a proxy, into a
                // plain element, so the box records the type E.
                return Any(E(Traits::Get(Of(list), index)));
            }
        }
        // Reached for an index out of range and for elements that cannot be copied; the caller
        // sees an empty box in both cases.
        return {};
    }
    bool Set(void* list, std::size_t index, Any value) const override {
        if constexpr (ByAddress) {
            // The range test has to come first, as indexing past the end is undefined. A value of
            // another type leaves the element as it was.
            return index < Size(list) && AssignFrom<E>(&Of(list)[index], value);
        } else {
            E* element = value.As<E>();
            // Both checks precede the move, so a refused call changes nothing in the list.
            if (!element || index >= Size(list)) {
                return false;
            }
            Traits::Set(Of(list), index, std::move(*element));
            return true;
        }
    }
    void* Address(void* list, std::size_t index) const override {
        // The traits index without a check of their own; this test is what gives null for a bad
        // index.
        return index < Size(list) ? Traits::Address(Of(list), index) : nullptr;
    }
    bool Add(void* list, Any value) const override {
        if constexpr (ByAddress) {
            // The order matters. Testing the type first keeps a refused value from leaving a
            // default element behind: adding a string to three int32 values returns false with the
            // size still 3. Emplace gives null for std::array, which stops the chain before
            // anything is written to the last element.
            return value.Is<E>() && Traits::Emplace(Of(list)) && AssignFrom<E>(&Of(list).back(), value);
        } else {
            E* element = value.As<E>();
            return element && Traits::Add(Of(list), std::move(*element));
        }
    }
    // Growing a vector may relocate its elements, so addresses taken earlier must be fetched
    // again.
    void* Emplace(void* list) const override { return Traits::Emplace(Of(list)); }
    bool RemoveAt(void* list, std::size_t index) const override {
        // Erasing at or past the end of a vector is undefined, hence the test before the traits
        // are called.
        return index < Size(list) && Traits::RemoveAt(Of(list), index);
    }
    bool Clear(void* list) const override { return Traits::Clear(Of(list)); }
};

template <class M> class MapAccessImpl final : public MapAccess {
    using K = typename MapTraits<M>::Key;
    using V = typename MapTraits<M>::Value;
    static M& Of(void* map) { return *static_cast<M*>(map); }
    static const M& Of(const void* map) { return *static_cast<const M*>(map); }

public:
    const TypeInfo& KeyType() const override { return TypeOf<K>(); }
    const TypeInfo& ValueType() const override { return TypeOf<V>(); }
    std::size_t Size(const void* map) const override { return Of(map).size(); }
    std::vector<Any> Keys(const void* map) const override {
        std::vector<Any> keys;
        // Keys that cannot be copied give an empty vector although Size is not zero; ForEach
        // reaches them by address. When keys and values are both copyable, Keys and Values walk
        // the unchanged map in the same order, so equal positions belong together.
        if constexpr (DeepCopyable<K>()) {
            keys.reserve(Of(map).size());
            for (const auto& entry : Of(map)) {
                keys.emplace_back(entry.first);
            }
        }
        return keys;
    }
    std::vector<Any> Values(const void* map) const override {
        std::vector<Any> values;
        if constexpr (DeepCopyable<V>()) {
            values.reserve(Of(map).size());
            for (const auto& entry : Of(map)) {
                values.emplace_back(entry.second);
            }
        }
        return values;
    }
    // Does not check the key's type: `key` must point to a K. A lookup never inserts, and the
    // address returned stays good until that entry is removed, even if others are added.
    void* FindKey(void* map, const void* key) const override {
        auto found = Of(map).find(*static_cast<const K*>(key));
        return found == Of(map).end() ? nullptr : &found->second;
    }
    bool Insert(void* map, Any key, Any value) const override {
        K* k = key.As<K>();
        V* v = value.As<V>();
        // Both types are checked before either box is moved from, so a false result leaves the map
        // as it was.
        if (!k || !v) {
            return false;
        }
        // With {a: 1}, inserting a with 2 keeps one entry and the stored key and assigns the value
        // 2. Unlike operator[], this does not require V to have a default constructor.
        Of(map).insert_or_assign(std::move(*k), std::move(*v));
        return true;
    }
    void Clear(void* map) const override { Of(map).clear(); }

protected:
    void ForEachEntry(const void* map, void (*visit)(void*, const void*, const void*), void* context) const override {
        for (const auto& entry : Of(map)) {
            // Passes the addresses inside the map, not copies. The callback must not insert or
            // erase, as that can break the iteration in progress.
            visit(context, &entry.first, &entry.second);
        }
    }
};

template <class P> class PointerAccessImpl final : public PointerAccess {
    using Traits = PointerTraits<P>;
    using T = typename Traits::Pointee;

public:
    // T may be const, as for a `const X*`; TypeOf drops the const, so both kinds of pointer report
    // X.
    const TypeInfo& PointeeType() const override { return TypeOf<T>(); }
    bool IsOwning() const override { return Traits::Owning; }
    bool IsNull(const void* pointer) const override { return Traits::Get(*static_cast<const P*>(pointer)) == nullptr; }
    ObjectRef Target(const void* pointer) const override {
        T* target = Traits::Get(*static_cast<const P*>(pointer));
        // For a base pointer to a registered derived object the result carries the derived type
        // and the derived object's address, which can differ from the pointer's own value.
        return target ? ObjectRef::Of(*target) : ObjectRef{};
    }
    void Reset(void* pointer) const override { Traits::Reset(*static_cast<P*>(pointer)); }
    bool Assign(void* pointer, const std::shared_ptr<void>& object, const TypeInfo& type) const override {
        if constexpr (CanAssignPointer<P>) {
            // `type` must describe the object exactly as it lies at object.get(), because the
            // upcast starts from that address and adjusts it to the pointee's subobject.
            void* base = object ? type.Upcast(object.get(), PointeeType()) : nullptr;
            if (!base) {
                // An empty `object` is refused as well, and the handle keeps its old target;
                // clearing it is the job of Reset.
                return false;
            }
            using Mutable = std::remove_cv_t<T>;
            // Shares ownership with `object` while pointing at the base subobject. The original
            // control block still destroys the whole object, so the pointee type needs no virtual
            // destructor.
            return Traits::Assign(*static_cast<P*>(pointer), std::shared_ptr<T>(object, static_cast<Mutable*>(base)));
        } else {
            return false;
        }
    }
};

template <class O> class OptionalAccessImpl final : public OptionalAccess {
    using V = typename O::value_type;

public:
    const TypeInfo& ValueType() const override { return TypeOf<V>(); }
    bool HasValue(const void* optional) const override { return static_cast<const O*>(optional)->has_value(); }
    void* Value(void* optional) const override {
        O& o = *static_cast<O*>(optional);
        // The test asks whether a value is present, not what it is: an std::optional<bool> holding
        // false still gives an address.
        return o ? &*o : nullptr;
    }
    void Reset(void* optional) const override { static_cast<O*>(optional)->reset(); }
    void* Emplace(void* optional) const override {
        if constexpr (std::is_default_constructible_v<V>) {
            // Replaces a value already present: the old one is destroyed, and pointers to it end
            // with it.
            return &static_cast<O*>(optional)->emplace();
        } else {
            return nullptr;
        }
    }
};

template <class L> struct IsBoolVector : std::false_type {};
template <class A> struct IsBoolVector<std::vector<bool, A>> : std::true_type {};

// A list whose every element has an address, which the registry walks through its ListAccess.
template <class L> constexpr bool ElementsHaveAddresses() {
    // Asks less than ListAccessImpl::ByAddress: walking the elements needs no default constructor,
    // only adding them does.
    return IsStdSequence<L>::value && !IsBoolVector<L>::value;
}

// A registered class that is also a container or a handle to the templates (DefaultEquals, ToText)
// but not to its category; such a type keeps its own functions.
template <class T> constexpr bool DescribedContainer() {
    // For a registered class with a ListTraits specialisation, MakeSpec picks Class and sets no
    // list access, while ToText<T> still takes the list branch. The description alone would
    // therefore give another answer than the templates.
    return IsDescribed<T> && (HasListTraits<T> || HasMapTraits<T> || IsOptional<T>::value || HasPointerTraits<T>);
}

// Whether TypeInfo::Equals gives DefaultEquals<T>'s answer from the description alone. Handles compare
// their raw pointee address, which only the type knows.
template <class T> constexpr bool EqualsAtRunTime() {
    if constexpr (std::is_arithmetic_v<T>) {
        return PrimitiveOf<T>() != PrimitiveKind::None;
    } else if constexpr (DescribedContainer<T>()) {
        return false;
    } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, std::string> || IsOptional<T>::value ||
                         HasMapTraits<T>) {
        // Elements and values need no check here, because each is compared through its own
        // TypeInfo, with that type's own function where it has one.
        return true;
    } else if constexpr (HasListTraits<T>) {
        return ElementsHaveAddresses<T>();
    } else if constexpr (HasPointerTraits<T>) {
        return false;
    } else {
        // A type with operator== must keep a compiled function, since the description cannot call
        // the operator; the rest go to StructuralEquals.
        return !std::equality_comparable<T>;
    }
}

// Whether TypeInfo::ToText gives ToText<T>'s answer from the description alone.
template <class T> constexpr bool TextAtRunTime() {
    if constexpr (std::is_arithmetic_v<T>) {
        return PrimitiveOf<T>() != PrimitiveKind::None;
    } else if constexpr (DescribedContainer<T>()) {
        return false;
    } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, std::string> || IsOptional<T>::value ||
                         HasMapTraits<T> || HasPointerTraits<T>) {
        // Handles qualify here though not for equality: their text is that of the target, which
        // PointerAccess::Target supplies together with its dynamic type.
        return true;
    } else if constexpr (HasListTraits<T>) {
        return ElementsHaveAddresses<T>();
    } else {
        return !HasToString<T>;
    }
}

// std::is_default_constructible also requires a usable destructor, so whatever is constructed
// through this can be destroyed.
template <class T> constexpr bool Constructible = std::is_default_constructible_v<T> && !std::is_abstract_v<T>;
template <class T> constexpr bool Concrete = !std::is_abstract_v<T> && std::is_destructible_v<T>;

template <class T>
inline constexpr ValueOps OpsOf{
    // The initialisers are positional and must keep the order of ValueOps' members. construct and
    // destroy have the same signature, so swapping them would still compile. Each outer lambda
    // runs at compile time and leaves a plain function pointer or null.
    [] {
        if constexpr (Constructible<T> && !IsDescribed<T>) {
            return +[](void* at) { ::new (at) T(); };
        } else {
            return static_cast<void (*)(void*)>(nullptr);
        }
    }(),
    [] {
        // DeepCopyable has to guard the copy expression itself: for a vector of move-only
        // elements, merely instantiating it would fail to compile.
        if constexpr (Concrete<T> && DeepCopyable<T>()) {
            return +[](void* at, const void* from) { ::new (at) T(*static_cast<const T*>(from)); };
        } else {
            return static_cast<void (*)(void*, const void*)>(nullptr);
        }
    }(),
    [] {
        if constexpr (Concrete<T> && FitsInline<T>) {
            // The source stays alive in a moved-from state and still has to be destroyed by its
            // owner.
            return +[](void* at, void* from) { ::new (at) T(std::move(*static_cast<T*>(from))); };
        } else {
            return static_cast<void (*)(void*, void*)>(nullptr);
        }
    }(),
    [] {
        if constexpr (Concrete<T>) {
            return +[](void* value) { static_cast<T*>(value)->~T(); };
        } else {
            return static_cast<void (*)(void*)>(nullptr);
        }
    }(),
    [] {
        if constexpr (EqualsAtRunTime<T>()) {
            return static_cast<bool (*)(const void*, const void*)>(nullptr);
        } else {
            return +[](const void* a, const void* b) {
                return DefaultEquals<T>(*static_cast<const T*>(a), *static_cast<const T*>(b));
            };
        }
    }(),
    [] {
        if constexpr (TextAtRunTime<T>()) {
            return static_cast<std::string (*)(const void*)>(nullptr);
        } else {
            return +[](const void* value) { return ToText<T>(*static_cast<const T*>(value)); };
        }
    }(),
    // Only types that share ownership of themselves need make_shared; TypeInfo::Create makes the others
    // through construct and destroy, which spares every type a control block class of its own.
    [] {
        // make_shared knows the type T and so links the object to its own control block; a
        // shared_ptr<void> built around the memory would leave weak_from_this empty. The widened
        // result still destroys a T.
        if constexpr (Constructible<T> && SharesItself<T>) {
            return +[]() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        } else {
            return static_cast<std::shared_ptr<void> (*)()>(nullptr);
        }
    }(),
    [] {
        if constexpr (IsDelegate<T>::value) {
            return +[](const void* value) {
                const T& d = *static_cast<const T*>(value);
                // An unbound delegate gives an empty list, a bound one exactly one entry.
                return d ? std::vector<HandlerInfo>{d.Info()} : std::vector<HandlerInfo>{};
            };
        } else if constexpr (HasVtHandlers<T>) {
            return +[](const void* value) { return static_cast<const T*>(value)->VtHandlers(); };
        } else {
            return static_cast<std::vector<HandlerInfo> (*)(const void*)>(nullptr);
        }
    }(),
    [] {
        // Made only where the text entry is null, because it serves the shared text code, which
        // has an address but no C++ type to apply typeid to.
        if constexpr (std::is_polymorphic_v<T> && TextAtRunTime<T>()) {
            return +[](const void* value) -> const std::type_info& { return typeid(*static_cast<const T*>(value)); };
        } else {
            return static_cast<const std::type_info& (*)(const void*)>(nullptr);
        }
    }(),
};

// The access objects of containers and handles: constant-initialised, so that they serve from the start.
template <class L> inline constinit const ListAccessImpl<L> ListAccessOf{};
template <class M> inline constinit const MapAccessImpl<M> MapAccessOf{};
template <class O> inline constinit const OptionalAccessImpl<O> OptionalAccessOf{};
template <class P> inline constinit const PointerAccessImpl<P> PointerAccessOf{};

template <class T> constexpr TypeSpec MakeSpec() {
    // An array cannot be returned, passed by value or assigned, which the box and the element
    // functions depend on.
    static_assert(!std::is_array_v<T>, "use std::array for fixed-size members");
    TypeSpec spec;
    spec.signature = Signature<T>();
    spec.fixedName = BuiltinName<T>();
    spec.stdType = &typeid(T);
    spec.size = sizeof(T);
    spec.align = alignof(T);
    spec.inlineInAny = FitsInline<T>;
    spec.polymorphic = std::is_polymorphic_v<T>;
    spec.abstract = std::is_abstract_v<T>;
    spec.defaultConstructible = std::is_default_constructible_v<T> && !std::is_abstract_v<T>;
    spec.copyable = !std::is_abstract_v<T> && DeepCopyable<T>();
    spec.ops = &OpsOf<T>;
    // The first matching branch wins, so a registered class stays a class even if it also has list
    // or pointer traits. Delegates and handler lists are likewise tested ahead of the containers.
    if constexpr (IsDescribed<T>) {
        // Every registered class starts out as Class; nothing here picks Struct.
        // TypeInfo::Category completes the description before it answers.
        spec.category = TypeCategory::Class;
        spec.registered = true;
        spec.describe = [](TypeInfo& info) { VtDescribeType(info, TypeTag<T>{}); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            // Without parentheses, `new T` leaves scalars lacking an initialiser unwritten. For a
            // struct with `int a; int b = 5;` only b's bytes are written, which is how a reader of
            // the raw memory can tell what the constructor touches.
            spec.defaultInit = [](void* at) { ::new (at) T; };
        }
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        spec.category = TypeCategory::Enum;
        spec.isEnum = true;
        spec.enumSize = sizeof(U);
        spec.enumSigned = std::is_signed_v<U>;
        // Going through U keeps the sign right: the same byte reads as 200 for an enumeration over
        // uint8 and as -56 over int8. Over uint64, values above the int64 maximum come out
        // negative.
        spec.enumRead = [](const void* value) {
            return static_cast<std::int64_t>(static_cast<U>(*static_cast<const T*>(value)));
        };
        // The cast to U keeps the low bits only: 300 written to an enumeration over uint8 stores
        // 44.
        spec.enumWrite = [](void* value, std::int64_t integer) {
            *static_cast<T*>(value) = static_cast<T>(static_cast<U>(integer));
        };
        // An enumeration without listed names keeps its category and integer access, but is not
        // registered and has no entries.
        if constexpr (HasEnumNames<T>) {
            spec.registered = true;
            spec.enumEntries = [] {
                // The list is a local, so the names and values it refers to must have static
                // storage to outlive this call.
                EnumList<T> list = VtDescribeEnum(TypeTag<T>{});
                return EnumEntries{list.Names, list.Values, list.Count};
            };
        }
    } else if constexpr (std::is_arithmetic_v<T>) {
        spec.category = TypeCategory::Primitive;
        spec.primitive = PrimitiveOf<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        spec.category = TypeCategory::String;
    } else if constexpr (IsDelegate<T>::value) {
        spec.category = TypeCategory::Delegate;
    } else if constexpr (HasHandlerListTag<T>) {
        spec.category = TypeCategory::HandlerList;
    } else if constexpr (HasListTraits<T>) {
        spec.category = ListTraits<T>::FixedSize ? TypeCategory::Array : TypeCategory::List;
        spec.list = &ListAccessOf<T>;
    } else if constexpr (HasMapTraits<T>) {
        spec.category = TypeCategory::Map;
        spec.map = &MapAccessOf<T>;
    } else if constexpr (IsOptional<T>::value) {
        spec.category = TypeCategory::Optional;
        spec.optional = &OptionalAccessOf<T>;
    } else if constexpr (HasPointerTraits<T>) {
        spec.category = TypeCategory::Pointer;
        spec.pointer = &PointerAccessOf<T>;
    }
    // A type that matched no branch leaves as Other with null access pointers. Its function table
    // is set all the same, so it can still be boxed if it is copyable.
    return spec;
}

// A constant with static storage, so pointers and views taken from it stay valid for the life of
// the program.
template <class T> inline constexpr TypeSpec SpecOf = MakeSpec<T>();

template <class T> TypeInfo& StorageOf() {
    // A local static is initialised once even when threads race for it. Create must not ask for
    // the same T, as re-entering the initialisation is undefined. T has to come without const or
    // reference, since `const X` would otherwise get a second TypeInfo and fail the address
    // comparisons in Any::Is.
    static TypeInfo* const info = TypeInfoAccess::Create(SpecOf<T>);
    return *info;
}

using TextIntMap = std::map<std::string, std::int32_t>;
using TextMap = std::map<std::string, std::string>;
using TextFloatMap = std::map<std::string, float>;

// The types that registrations meet most: described once, in TypeInfo.cpp, instead of in every file that
// names them.
#define VT_REFLECT_COMMON_TYPES(X)                                                                                     \
    X(bool)                                                                                                            \
    X(char)                                                                                                            \
    X(std::int8_t)                                                                                                     \
    X(std::uint8_t)                                                                                                    \
    X(std::int16_t)                                                                                                    \
    X(std::uint16_t)                                                                                                   \
    X(std::int32_t)                                                                                                    \
    X(std::uint32_t)                                                                                                   \
    X(std::int64_t)                                                                                                    \
    X(std::uint64_t)                                                                                                   \
    X(float)                                                                                                           \
    X(double)                                                                                                          \
    X(std::string)                                                                                                     \
    X(std::vector<bool>)                                                                                               \
    X(std::vector<std::uint8_t>)                                                                                       \
    X(std::vector<std::int32_t>)                                                                                       \
    X(std::vector<std::uint32_t>)                                                                                      \
    X(std::vector<std::int64_t>)                                                                                       \
    X(std::vector<float>)                                                                                              \
    X(std::vector<std::string>)                                                                                        \
    X(std::optional<bool>)                                                                                             \
    X(std::optional<std::int32_t>)                                                                                     \
    X(std::optional<std::int64_t>)                                                                                     \
    X(std::optional<float>)                                                                                            \
    X(std::optional<std::string>)                                                                                      \
    X(std::optional<std::vector<std::int32_t>>)                                                                        \
    X(std::optional<std::vector<float>>)                                                                               \
    X(std::optional<std::vector<std::string>>)                                                                         \
    X(TextIntMap)                                                                                                      \
    X(TextMap)                                                                                                         \
    X(TextFloatMap)

// Keeps other files from instantiating these two functions for T. A type added to the list
// therefore needs a matching explicit instantiation in one source file, or linking fails.
#define VT_REFLECT_EXTERN_TYPE(T)                                                                                      \
    extern template TypeInfo& StorageOf<T>();                                                                          \
    extern template bool AssignFrom<T>(void*, Any&);
// A type spelled with a comma outside parentheses would split into two macro arguments, so maps go
// into the list through aliases such as TextIntMap.
VT_REFLECT_COMMON_TYPES(VT_REFLECT_EXTERN_TYPE)
#undef VT_REFLECT_EXTERN_TYPE

} // namespace detail

template <class T> const TypeInfo& TypeOf() {
    // `const std::string&` and `std::string` share one description because const and reference are
    // stripped first.
    const TypeInfo& info = detail::StorageOf<std::remove_cvref_t<T>>();
    detail::TypeInfoAccess::Ensure(info);
    return info;
}

template <class T, class... A> T& Any::Emplace(A&&... args) {
    static_assert(std::is_same_v<T, std::decay_t<T>>, "Any holds plain value types");
    static_assert(detail::DeepCopyable<T>(), "Any holds copyable values");
    // The old value goes first, so the arguments must not refer into this box. If the new
    // constructor throws, the box ends up empty and the old value is not restored.
    Reset();
    // Size and alignment are known without describing the type, so boxing a value does not start
    // its registration.
    const TypeInfo& type = detail::StorageOf<T>();
    void* at = Allocate(type);
    try {
        ::new (at) T(std::forward<A>(args)...);
    } catch (...) {
        // The type is not recorded yet, so Reset could not tell how to free this block; it is
        // released here with the alignment it belongs to.
        if (_heap) {
            ::operator delete(at, std::align_val_t(alignof(T)));
            // Otherwise Data() would go on handing out the freed address.
            _heap = false;
        }
        throw;
    }
    // Set last: until the constructor has succeeded the box counts as empty, and nothing tries to
    // destroy a value that was never made.
    _type = &type;
    return *static_cast<T*>(at);
}

template <class T> ObjectRef ObjectRef::Of(T& object) {
    using U = std::remove_cv_t<T>;
    // std::addressof ignores an overloaded operator&.
    const void* address = std::addressof(object);
    if constexpr (std::is_polymorphic_v<U>) {
        // typeid on a polymorphic reference looks at the object itself, not at T. Null means that
        // the registry does not know the dynamic type, and T's description is used instead.
        if (const TypeInfo* dynamic = TypeRegistry::Find(typeid(object))) {
            // Casting to void pointer gives the start of the most derived object. If the base part
            // lies 16 bytes into it, the result is 16 bytes below `address`; pairing the
            // unadjusted address with the dynamic type would make every member access miss.
            return {const_cast<void*>(dynamic_cast<const void*>(std::addressof(object))), dynamic};
        }
    }
    // Address and type both belong to T here. The const is dropped, so a caller that passed a
    // const object must not write through the result.
    return {const_cast<void*>(address), &TypeOf<U>()};
}

template <class T> bool DefaultEquals(const T& a, const T& b) {
    using namespace detail;
    if constexpr (std::is_floating_point_v<T>) {
        // a != a holds for NaN only, so two NaNs count as equal while NaN and 1 do not; 0 and -0
        // already match by ==.
        return a == b || (a != a && b != b);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
        return a == b;
    } else if constexpr (IsOptional<T>::value) {
        // The values are reached only when both sides hold one; two empty optionals are equal.
        return a.has_value() == b.has_value() && (!a.has_value() || DefaultEquals(*a, *b));
    } else if constexpr (HasMapTraits<T>) {
        // Keys are unique, so equal sizes plus every key of `a` found in `b` prove the same key
        // set. {x: 1} against {x: 1, y: 2} stops here.
        if (a.size() != b.size()) {
            return false;
        }
        for (const auto& [key, value] : a) {
            // Looking up by key makes the iteration order irrelevant, which an unordered_map
            // needs. Keys match by the map's own comparison, values by DefaultEquals.
            auto found = b.find(key);
            if (found == b.end() || !DefaultEquals(value, found->second)) {
                return false;
            }
        }
        return true;
    } else if constexpr (HasListTraits<T>) {
        using Traits = ListTraits<T>;
        using E = typename Traits::Element;
        // Comes ahead of the operator== branch on purpose: a std::vector<float> holding NaN equals
        // its copy here, while the vector's own operator would say no.
        const std::size_t size = Traits::Size(a);
        if (size != Traits::Size(b)) {
            return false;
        }
        for (std::size_t i = 0; i < size; ++i) {
            // Naming E converts a proxy returned by Get to the element type instead of deducing
            // the proxy as T.
            if (!DefaultEquals<E>(Traits::Get(a, i), Traits::Get(b, i))) {
                return false;
            }
        }
        return true;
    } else if constexpr (HasPointerTraits<T>) {
        // Identity only: two handles to separate but equal objects differ, and two null handles
        // are equal.
        return PointerTraits<T>::Get(a) == PointerTraits<T>::Get(b);
    } else if constexpr (std::equality_comparable<T>) {
        return a == b;
    } else {
        // Objects other than registered structs are equal here only at the same address, even when
        // all their bytes agree.
        return StructuralEquals(StorageOf<T>(), std::addressof(a), std::addressof(b));
    }
}

template <class T> std::string ToText(const T& value) {
    using namespace detail;
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        // A char prints as its character and std::int8_t as a number: 65 gives "A" for the one and
        // "65" for the other.
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return SignedText(value);
    } else if constexpr (std::is_integral_v<T>) {
        return UnsignedText(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatText(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // long double is narrowed to double first, so digits beyond that precision do not appear.
        return DoubleText(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        // Widened through the underlying type exactly as enumRead does, so the lookup by value
        // sees the same number.
        return EnumText(StorageOf<T>(), static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (IsOptional<T>::value) {
        // An empty optional and one holding an empty string give the same text.
        return value ? ToText(*value) : std::string();
    } else if constexpr (HasMapTraits<T>) {
        std::string text = "{";
        for (const auto& [key, entry] : value) {
            // The opening brace makes the size 1, so only the first entry goes without a
            // separator. Each entry adds at least its ": ", so this holds for empty keys and
            // values too. {a: 1} and {b: 2} build up to "{a: 1, b: 2}", and an empty map gives
            // "{}".
            if (text.size() > 1) {
                text += ", ";
            }
            text += ToText(key);
            text += ": ";
            text += ToText(entry);
        }
        return text + "}";
    } else if constexpr (HasListTraits<T>) {
        using Traits = ListTraits<T>;
        using E = typename Traits::Element;
        std::string text = "[";
        for (std::size_t i = 0, size = Traits::Size(value); i < size; ++i) {
            // Uses the index, not the text's length, because an element may have empty text: an
            // empty string followed by x gives "[, x]".
            if (i > 0) {
                text += ", ";
            }
            text += ToText<E>(Traits::Get(value, i));
        }
        return text + "]";
    } else if constexpr (HasPointerTraits<T>) {
        auto* target = PointerTraits<T>::Get(value);
        // ObjectRef::Of resolves the dynamic type first, so a base handle prints what the derived
        // object says of itself.
        return target ? ObjectText(ObjectRef::Of(*target)) : std::string();
    } else if constexpr (HasToString<T>) {
        return std::string(value.ToString());
    } else {
        // Names the registered dynamic type, so a derived object seen through a base reference
        // gives the derived name.
        return DynamicTypeOf(value).FullName();
    }
}

} // namespace Engine
