/*
 * Turns compile-time type specs into runtime descriptions and uses them to find, read, write,
 * compare, print and construct values whose C++ type is unknown to the caller. A spec becomes one
 * heap-allocated TypeInfo, entered in a mutex-guarded registry; its members, methods and bases are
 * filled in later, on demand, by the describe callback and then Finish. Member and method lookups
 * walk from the derived type into its bases, and Upcast turns an object pointer into the subobject
 * the found entry belongs to, which must happen before that entry is used. Any owns a single value
 * and works through its type's ops table. Equality and text use an ops function where the type has
 * one and otherwise recurse through the description.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <mutex>
#include <system_error>

namespace Engine {

namespace {

// Registration may start from any thread (static initialisers, I/O threads reading JSON); describing
// is recursive (a type's description touches its bases), hence a recursive lock. Never destroyed, so
// nothing depends on the order of static destruction.
std::recursive_mutex& DescribeMutex() {
    static auto* mutex = new std::recursive_mutex();
    return *mutex;
}

// One mutex guards all three maps. The string_view keys borrow the names stored inside the
// TypeInfo they map to, so a registered TypeInfo must keep its address and its names for as long
// as the registry is in use.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, const TypeInfo*> byIndex;
    std::unordered_map<std::string_view, const TypeInfo*> byFullName;
    // Null marks a simple name that several types share.
    std::unordered_map<std::string_view, const TypeInfo*> bySimpleName;
};

Registry& GetRegistry() {
    static auto* registry = new Registry();
    return *registry;
}

// "... [with T = VT::Card; std::string_view = ...]" (GCC) or "... [T = VT::Card]" (Clang).
std::string_view TypeNameFromSignature(std::string_view signature) {
    // The first marker starts the name, and a GCC signature ends it at the first ';'. Without a
    // ';' the last ']' is taken rather than the first, so an array type keeps its own bracket: "[T
    // = int[3]]" yields "int[3]". A signature without the marker is returned whole. The result is
    // a view into the argument.
    const std::string_view marker = "T = ";
    std::size_t start = signature.find(marker);
    if (start == std::string_view::npos) {
        return signature;
    }
    start += marker.size();
    std::size_t end = signature.find(';', start);
    if (end == std::string_view::npos) {
        end = signature.rfind(']');
    }
    if (end == std::string_view::npos || end < start) {
        end = signature.size();
    }
    return signature.substr(start, end - start);
}

// The last component of a qualified name, ignoring "::" inside template arguments.
std::string_view SimpleName(std::string_view fullName) {
    // Depth counts open '<' and '(' so that only top-level separators move the start. "VT::Card"
    // finds "::" at index 2, sets start to 4 and gives "Card"; "VT::Box<VT::Card>" gives
    // "Box<VT::Card>", since the second "::" sits at depth 1.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < fullName.size(); ++i) {
        char c = fullName[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && fullName[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return fullName.substr(start);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// Kept as a template so a float is formatted as a float: 0.1f prints "0.1", whereas widening it to
// double first would print the digits of the nearest double, 0.10000000149011612.
template <class F> std::string ShortestText(F value) {
    // Non-finite values are spelled out here because to_chars would write "nan" and "inf".
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // to_chars without a precision writes the shortest text that reads back to the same value. For
    // float and double that stays far below 64 characters, so the error code needs no check.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

const MemberInfo* FindIn(const std::vector<MemberInfo>& members, std::string_view name) {
    for (const MemberInfo& member : members) {
        if (member.Name() == name) {
            return &member;
        }
    }
    return nullptr;
}

// Depth-first, bases before the type's own members, so the output runs from the least to the most
// derived. A base with A, B under a type declaring A, C gives B, A, C.
void CollectMembers(const TypeInfo& type, std::vector<const MemberInfo*>& out) {
    for (const BaseInfo& base : type.Bases()) {
        CollectMembers(*base.Type, out);
    }
    for (const MemberInfo& member : type.Members()) {
        // A redeclaration replaces the base member at the more derived place.
        std::erase_if(out, [&](const MemberInfo* earlier) { return earlier->Name() == member.Name(); });
        out.push_back(&member);
    }
}

} // namespace

// ---- TypeInfo ----

TypeInfo::TypeInfo(const detail::TypeSpec& spec)
    : _stdType(spec.stdType), _size(spec.size), _align(spec.align), _category(spec.category),
      _primitive(spec.primitive), _registered(spec.registered), _inline(spec.inlineInAny),
      _polymorphic(spec.polymorphic), _abstract(spec.abstract), _defaultConstructible(spec.defaultConstructible),
      _copyable(spec.copyable), _ops(spec.ops), _list(spec.list), _map(spec.map), _pointer(spec.pointer),
      _optional(spec.optional), _describe(spec.describe), _defaultInit(spec.defaultInit) {
    // A fixed name in the spec wins over the one cut out of the compiler signature. Both are
    // copied into owned strings, which the registry's keys then point at; the simple name is
    // derived from the full one, so the order of these two assignments matters.
    _fullName =
        spec.fixedName.empty() ? std::string(TypeNameFromSignature(spec.signature)) : std::string(spec.fixedName);
    _name = std::string(SimpleName(_fullName));
    if (spec.isEnum) {
        _enum = std::make_unique<EnumInfo>();
        detail::TypeInfoAccess::FillEnum(*_enum, spec);
    }
    // A type with nothing to describe is complete at once. This also keeps EnsureSlow from
    // reaching a null _describe, because that path runs only from the Pending state.
    if (!_describe) {
        _state.store(Described, std::memory_order_release);
    }
}

void detail::TypeInfoAccess::FillEnum(EnumInfo& info, const TypeSpec& spec) {
    info._size = spec.enumSize;
    info._signed = spec.enumSigned;
    info._read = spec.enumRead;
    info._write = spec.enumWrite;
    if (!spec.enumEntries) {
        return;
    }
    // Names arrive as one comma-separated text that runs parallel to the values array. With "Red,
    // Green" the first pass cuts at index 3 and stores "Red", leaving " Green", which the next
    // pass trims. After the last comma the remaining text becomes empty.
    const detail::EnumEntries entries = spec.enumEntries();
    std::string_view names = entries.names;
    for (std::size_t i = 0; i < entries.count; ++i) {
        // Values lie spec.size bytes apart, and enumRead widens each to 64 bits whatever the
        // underlying type is.
        const std::int64_t value = spec.enumRead(static_cast<const unsigned char*>(entries.values) + i * spec.size);
        std::size_t comma = names.find(',');
        info._entries.push_back({std::string(Trim(names.substr(0, comma))), value});
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
}

TypeInfo* detail::TypeInfoAccess::Create(const TypeSpec& spec) {
    // Never deleted: the registry, member records and the deleters made by TypeInfo::Create keep
    // plain pointers to it. It is built before the lock is taken, so the lock covers only the map
    // updates.
    auto* type = new TypeInfo(spec);
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // emplace leaves an existing entry alone, so the first registration under a given index or
    // full name is the one later lookups return.
    registry.byIndex.emplace(type->Index(), type);
    registry.byFullName.emplace(type->FullName(), type);
    // A::Card and B::Card both claim "Card": the second finds the entry taken and sets it to null.
    // The entry stays in the map, so a third Card cannot claim the name either, and the simple
    // name remains ambiguous for good.
    auto [entry, added] = registry.bySimpleName.emplace(type->Name(), type);
    if (!added && entry->second != type) {
        entry->second = nullptr;
    }
    return type;
}

MemberInfo& detail::TypeInfoAccess::AddMember(TypeInfo& type, std::string_view name, MemberKind kind,
                                              const TypeInfo& memberType, bool isStatic) {
    // The reference points into a vector that grows with each added member, so finish setting up
    // one member before adding the next to the same type.
    MemberInfo& member = type._members.emplace_back();
    member._name = name;
    member._declaring = &type;
    member._kind = kind;
    member._type = &memberType;
    member._static = isStatic;
    return member;
}

MemberInfo& detail::TypeInfoAccess::AddField(TypeInfo& type, std::string_view name, const TypeInfo& fieldType,
                                             bool isStatic, bool isConst, void* (*address)(void*),
                                             bool (*assign)(void*, Any&)) {
    // The address callback takes a pointer to the declaring type's subobject and returns the
    // field's storage inside it. For a static field it is called with null and must not use its
    // argument.
    MemberInfo& member = AddMember(type, name, MemberKind::Field, fieldType, isStatic);
    member._const = isConst;
    member._address = address;
    member._assign = assign;
    return member;
}

MethodInfo& detail::TypeInfoAccess::AddMethod(TypeInfo& type, std::string_view name, bool isStatic) {
    MethodInfo& method = type._methods.emplace_back();
    method._name = name;
    method._declaring = &type;
    method._static = isStatic;
    return method;
}

void detail::TypeInfoAccess::AddBase(TypeInfo& type, const BaseInfo& base) {
    // The order of these calls matters: lookups, upcasts and the inheritance of attributes in
    // Finish try bases in the order they were added and stop at the first match.
    type._bases.push_back(base);
}

void detail::TypeInfoAccess::AddInternal(TypeInfo& type, void* (*address)(void*), std::size_t size) {
    // Records storage that belongs to the type but is not offered as a member. It is consulted
    // when UndescribedStorage works out which bytes are accounted for.
    type._internal.emplace_back(address, size);
}

// Moves a type from Pending through Describing to Described, once, under the shared lock. Taking
// the lock is what makes a second thread wait until the first has finished the description.
void TypeInfo::EnsureSlow() const {
    std::lock_guard lock(DescribeMutex());
    if (_state.load(std::memory_order_relaxed) != Pending) {
        return; // described by another thread, or being described further up this thread's stack
    }
    // Set before the callback runs, so a type whose description leads back to itself returns at
    // the check above instead of recursing forever. Relaxed order is enough here because the mutex
    // orders these accesses.
    _state.store(Describing, std::memory_order_relaxed);
    auto& self = const_cast<TypeInfo&>(*this);
    _describe(self);
    // Must run before the state becomes Described, since it still changes the members.
    self.Finish();
    // The release store publishes the filled tables: a thread that reads Described with acquire
    // order sees everything written before it, without taking the lock.
    _state.store(Described, std::memory_order_release);
}

// Completes the members after all of them and all bases are known. A member that redeclares a base
// member takes over its attributes, so they need not be repeated on the derived type.
void TypeInfo::Finish() {
    for (MemberInfo& member : _members) {
        member._absentWhenEmpty = member._absentWhenEmpty || _textsAbsentWhenEmpty;
        const MemberInfo* inherited = nullptr;
        for (const BaseInfo& base : _bases) {
            // FindMember describes the base first if needed, so its attributes already include
            // what it inherited itself, and settings travel down through several levels. The first
            // base that knows the name wins.
            if ((inherited = base.Type->FindMember(member._name))) {
                break;
            }
        }
        if (inherited) {
            // Flags are combined with "or": a redeclaration can add one but cannot switch off one
            // set on the base. The names below work differently, with the derived value kept and
            // the inherited one used only when it is empty.
            member._jsonProperty = member._jsonProperty || inherited->_jsonProperty;
            member._jsonIgnore = member._jsonIgnore || inherited->_jsonIgnore;
            member._absentWhenEmpty = member._absentWhenEmpty || inherited->_absentWhenEmpty;
            member._mergeIgnore = member._mergeIgnore || inherited->_mergeIgnore;
            member._convertibleIgnore = member._convertibleIgnore || inherited->_convertibleIgnore;
            member._readOnly = member._readOnly || inherited->_readOnly;
            if (member._jsonName.empty()) {
                member._jsonName = inherited->_jsonName;
            }
            if (member._convertibleName.empty()) {
                member._convertibleName = inherited->_convertibleName;
            }
            if (member._formerNames.empty()) {
                member._formerNames = inherited->_formerNames;
            }
            // The three predicate fields move together, because ShouldSerialize picks among them.
            // Copying just some would mix the derived member's condition with the base's.
            if (!member.HasShouldSerialize()) {
                member._predicate = inherited->_predicate;
                member._predicateFunction = inherited->_predicateFunction;
                member._predicateMethod = inherited->_predicateMethod;
            }
        }
        // Checked here rather than when the member is added, as the method may be registered after
        // the member or belong to a base. An unknown method is only logged; ShouldSerialize then
        // answers true.
        if (!member._predicateMethod.empty() && !FindMethod(member._predicateMethod)) {
            Log::Error("[Reflection] " + _fullName + "." + member._name + ": should-serialize method \"" +
                       member._predicateMethod + "\" is not registered");
        }
    }
}

bool TypeInfo::CanConstruct() const noexcept {
    return _ops->construct || _defaultInit;
}

// Builds a value in raw storage of at least _size bytes with the type's alignment. The caller must
// have checked CanConstruct, because without a construct function the other path calls
// _defaultInit unconditionally.
void TypeInfo::Construct(void* at) const {
    if (_ops->construct) {
        _ops->construct(at);
    } else {
        // What T() does for a class whose default constructor is not user-provided; for one whose is, the
        // zeroes only stand where the constructor leaves members uninitialised.
        std::memset(at, 0, _size);
        _defaultInit(at);
    }
}

// Reflexive, so a type derives from itself, and transitive through the bases. TypeInfos are
// compared by address.
bool TypeInfo::DerivesFrom(const TypeInfo& base) const {
    if (this == &base) {
        return true;
    }
    for (const BaseInfo& direct : Bases()) {
        if (direct.Type->DerivesFrom(base)) {
            return true;
        }
    }
    return false;
}

// Searches the bases depth-first and adjusts the pointer at each step, since a second base usually
// starts at a non-zero offset. The object must really be of this type. Null comes back for a null
// object and for a type that is not among the bases; if several paths lead to it, the first one
// wins.
void* TypeInfo::Upcast(void* object, const TypeInfo& to) const {
    if (!object) {
        return nullptr;
    }
    if (this == &to) {
        return object;
    }
    for (const BaseInfo& base : Bases()) {
        if (void* found = base.Type->Upcast(base.Upcast(object), to)) {
            return found;
        }
    }
    return nullptr;
}

const MemberInfo* TypeInfo::FindOwnMember(std::string_view name) const {
    Ensure();
    return FindIn(_members, name);
}

// The type's own members hide inherited ones of the same name. Reading _bases directly is fine
// after FindOwnMember, which has already called Ensure.
const MemberInfo* TypeInfo::FindMember(std::string_view name) const {
    if (const MemberInfo* own = FindOwnMember(name)) {
        return own;
    }
    for (const BaseInfo& base : _bases) {
        if (const MemberInfo* inherited = base.Type->FindMember(name)) {
            return inherited;
        }
    }
    return nullptr;
}

// Looks at this type alone. An instance member with the name gives null, and bases are not
// searched.
const MemberInfo* TypeInfo::FindStaticMember(std::string_view name) const {
    const MemberInfo* member = FindOwnMember(name);
    return member && member->IsStatic() ? member : nullptr;
}

std::vector<const MemberInfo*> TypeInfo::AllMembers() const {
    std::vector<const MemberInfo*> members;
    CollectMembers(*this, members);
    return members;
}

// The parameter type must be the identical TypeInfo; no conversion or base match is tried, and
// null selects a method whose ParameterType is null. A base is asked only when no own method fits
// both name and parameter, so an overload with another parameter does not hide the inherited one.
const MethodInfo* TypeInfo::FindMethod(std::string_view name, const TypeInfo* parameterType) const {
    for (const MethodInfo& method : Methods()) {
        if (method.Name() == name && method.ParameterType() == parameterType) {
            return &method;
        }
    }
    for (const BaseInfo& base : _bases) {
        if (const MethodInfo* inherited = base.Type->FindMethod(name, parameterType)) {
            return inherited;
        }
    }
    return nullptr;
}

namespace {

// Turns an address within the object into a byte offset and marks the range, clipped to the
// object's size. A 4-byte field at offset 8 marks bytes 8 to 11.
void Cover(std::vector<bool>& covered, const unsigned char* object, const void* at, std::size_t size) {
    const auto offset = static_cast<std::size_t>(static_cast<const unsigned char*>(at) - object);
    for (std::size_t i = offset; i < offset + size && i < covered.size(); ++i) {
        covered[i] = true;
    }
}

// Marks the bytes of the described parts of the `type` subobject at `sub` of the object at `object`.
void CoverDescribed(const TypeInfo& type, void* sub, const unsigned char* object, std::vector<bool>& covered,
                    const std::vector<std::pair<void* (*)(void*), std::size_t>>& internal) {
    if (type.IsPolymorphic()) {
        Cover(covered, object, sub, sizeof(void*)); // the vtable pointer heads every dynamic subobject
    }
    for (const MemberInfo& member : type.Members()) {
        // Only instance fields occupy bytes of the object. Static fields live elsewhere, and other
        // member kinds have no storage to mark.
        if (member.IsField() && !member.IsStatic()) {
            Cover(covered, object, member.Address(sub), member.Type().Size());
        }
    }
    for (const auto& [address, size] : internal) {
        Cover(covered, object, address(sub), size);
    }
}

// Bases the registration does not name (view interfaces) have vtable pointers of their own. In the
// Itanium C++ ABI the secondary vtables follow the primary one in one group, and each starts (before its
// address point) with the subobject's offset from the top and the complete type's RTTI: a word that
// points a little past the primary vtable pointer and finds both there is one of them.
void CoverSecondaryVtablePointers(const unsigned char* object, std::size_t size, const std::type_info& type,
                                  std::vector<bool>& covered) {
    constexpr std::uintptr_t GroupReach = 16 * 1024;
    std::uintptr_t primary = 0;
    std::memcpy(&primary, object, sizeof(primary));
    for (std::size_t offset = sizeof(void*); offset + sizeof(void*) <= size; offset += sizeof(void*)) {
        std::uintptr_t word = 0;
        std::memcpy(&word, object + offset, sizeof(word));
        // The range test comes before the dereference below: a word is followed as a pointer only
        // if it lies above the primary vtable pointer by no more than GroupReach. Words already
        // accounted for are passed over.
        if (covered[offset] || word <= primary || word - primary > GroupReach) {
            continue;
        }
        const auto* addressPoint = reinterpret_cast<const std::uintptr_t*>(word);
        const auto offsetToTop = static_cast<std::ptrdiff_t>(addressPoint[-2]);
        const auto* rtti = reinterpret_cast<const std::type_info*>(addressPoint[-1]);
        // Both conditions must hold. A candidate at byte 16 has to carry an offset to top of -16
        // and the RTTI of the complete type.
        if (offsetToTop == -static_cast<std::ptrdiff_t>(offset) && rtti == &type) {
            Cover(covered, object, object + offset, sizeof(void*));
        }
    }
}

} // namespace

// Returns the byte ranges that default construction writes but the description does not account
// for. It finds them by constructing the type over known fill patterns and watching which bytes
// change. Padding and members left uninitialised keep the fill and so are not reported.
std::vector<StorageRange> TypeInfo::UndescribedStorage() const {
    Ensure();
    std::vector<StorageRange> ranges;
    // The probe needs a constructor to run and a way to destroy the result; a type lacking either
    // gives an empty list.
    if (!_defaultInit || !_ops->destroy || _size == 0) {
        return ranges;
    }
    std::vector<bool> written(_size, false);
    std::vector<bool> covered(_size, false);
    auto* object = static_cast<unsigned char*>(::operator new(_size, std::align_val_t(_align)));
    // A byte the constructor leaves alone keeps each fill; one it writes differs from at least one of them.
    for (const unsigned char fill : {0x00, 0xFF, 0xA5}) {
        std::memset(object, fill, _size);
        // Calls _defaultInit and not Construct, whose memset would overwrite the fill and make
        // every byte look the same as a zeroed one.
        _defaultInit(object);
        for (std::size_t i = 0; i < _size; ++i) {
            // Results accumulate over the passes. A constructor that stores zero goes unnoticed
            // with fill 0x00 but shows with 0xFF. The comparison has to precede the destroy call,
            // while the object still holds what the constructor wrote.
            written[i] = written[i] || object[i] != fill;
        }
        // The layout does not depend on the fill, so coverage is worked out in one pass only.
        if (fill == 0x00) {
            // Every described part, down the bases (the upcasts need the live object).
            std::vector<std::pair<const TypeInfo*, void*>> pending{{this, object}};
            while (!pending.empty()) {
                auto [type, sub] = pending.back();
                pending.pop_back();
                CoverDescribed(*type, sub, object, covered, type->_internal);
                for (const BaseInfo& base : type->Bases()) {
                    pending.emplace_back(base.Type, base.Upcast(sub));
                }
            }
            if (_polymorphic) {
                CoverSecondaryVtablePointers(object, _size, *_stdType, covered);
            }
        }
        _ops->destroy(object);
    }
    ::operator delete(object, std::align_val_t(_align));
    for (std::size_t i = 0; i < _size; ++i) {
        if (!written[i] || covered[i]) {
            continue;
        }
        // Adjacent bytes join into one range. Bytes 8 to 11 start as {8, 1}, grow while 8 + size
        // equals the next index and end as {8, 4}; a lone byte 16 then opens {16, 1}.
        if (!ranges.empty() && ranges.back().Offset + ranges.back().Size == i) {
            ++ranges.back().Size;
        } else {
            ranges.push_back({i, 1});
        }
    }
    return ranges;
}

std::shared_ptr<void> TypeInfo::Create() const {
    // The type's own create function takes precedence. Otherwise the object is built in aligned
    // raw memory, or null is returned when the type cannot be default-constructed or destroyed.
    if (_ops->create) {
        return _ops->create();
    }
    if (!_defaultConstructible || !CanConstruct() || !_ops->destroy) {
        return nullptr;
    }
    void* object = ::operator new(_size, std::align_val_t(_align));
    // If construction throws there is no object to destroy, so just the memory is released before
    // the exception goes on.
    try {
        Construct(object);
    } catch (...) {
        ::operator delete(object, std::align_val_t(_align));
        throw;
    }
    // The deleter mirrors the allocation: destroy first, then free with the same alignment. It
    // captures this TypeInfo, which therefore has to outlive every object made here.
    return std::shared_ptr<void>(object, [this](void* made) {
        _ops->destroy(made);
        ::operator delete(made, std::align_val_t(_align));
    });
}

namespace {

// Copies the bytes out, so the source needs neither suitable alignment nor a matching declared
// type.
template <class V> V Read(const void* value) {
    V read;
    std::memcpy(&read, value, sizeof(V));
    return read;
}

template <class F> bool FloatsEqual(const void* a, const void* b) {
    const F x = Read<F>(a);
    const F y = Read<F>(b);
    // NaN counts as equal to NaN, so an unchanged value never looks modified, and 0.0 equals -0.0.
    // A byte comparison would get the second case the other way round.
    return x == y || (x != x && y != y);
}

// DefaultEquals of the types whose ValueOps leave equality to the description.
bool EqualsByDescription(const TypeInfo& type, const void* a, const void* b) {
    switch (type.Category()) {
    case TypeCategory::Primitive:
        switch (type.Primitive()) {
        case PrimitiveKind::Float:
            return FloatsEqual<float>(a, b);
        case PrimitiveKind::Double:
            return FloatsEqual<double>(a, b);
        default:
            return std::memcmp(a, b, type.Size()) == 0;
        }
    case TypeCategory::Enum:
        return type.Enum()->ToInteger(a) == type.Enum()->ToInteger(b);
    case TypeCategory::String:
        return *static_cast<const std::string*>(a) == *static_cast<const std::string*>(b);
    case TypeCategory::List:
    case TypeCategory::Array: {
        const ListAccess& list = *type.List();
        const std::size_t size = list.Size(a);
        if (size != list.Size(b)) {
            return false;
        }
        const TypeInfo& element = list.ElementType();
        for (std::size_t i = 0; i < size; ++i) {
            // const_cast is needed because Address takes a mutable list; the elements are only
            // read.
            if (!element.Equals(list.Address(const_cast<void*>(a), i), list.Address(const_cast<void*>(b), i))) {
                return false;
            }
        }
        return true;
    }
    case TypeCategory::Map: {
        const MapAccess& map = *type.Map();
        if (map.Size(a) != map.Size(b)) {
            return false;
        }
        const TypeInfo& valueType = map.ValueType();
        bool equal = true;
        // With equal sizes and unique keys, finding each key of a in b is enough, and b need not
        // be walked as well. ForEach offers no early exit here, so after the first mismatch the
        // flag turns the remaining calls into no-ops.
        map.ForEach(a, [&](const void* key, const void* value) {
            if (equal) {
                const void* other = map.FindKey(b, key);
                equal = other && valueType.Equals(value, other);
            }
        });
        return equal;
    }
    case TypeCategory::Optional: {
        const OptionalAccess& optional = *type.Optional();
        const void* x = optional.Value(const_cast<void*>(a));
        const void* y = optional.Value(const_cast<void*>(b));
        // Two empty optionals are equal and an empty one never equals a full one. Held values are
        // compared only when both exist.
        return (x == nullptr) == (y == nullptr) && (!x || optional.ValueType().Equals(x, y));
    }
    default:
        return detail::StructuralEquals(type, a, b);
    }
}

std::string PrimitiveText(PrimitiveKind kind, const void* value) {
    switch (kind) {
    case PrimitiveKind::Bool:
        return Read<bool>(value) ? "True" : "False";
    case PrimitiveKind::Char:
        return std::string(1, Read<char>(value));
    case PrimitiveKind::Int8:
        return detail::SignedText(Read<std::int8_t>(value));
    case PrimitiveKind::UInt8:
        return detail::UnsignedText(Read<std::uint8_t>(value));
    case PrimitiveKind::Int16:
        return detail::SignedText(Read<std::int16_t>(value));
    case PrimitiveKind::UInt16:
        return detail::UnsignedText(Read<std::uint16_t>(value));
    case PrimitiveKind::Int32:
        return detail::SignedText(Read<std::int32_t>(value));
    case PrimitiveKind::UInt32:
        return detail::UnsignedText(Read<std::uint32_t>(value));
    case PrimitiveKind::Int64:
        return detail::SignedText(Read<std::int64_t>(value));
    case PrimitiveKind::UInt64:
        return detail::UnsignedText(Read<std::uint64_t>(value));
    case PrimitiveKind::Float:
        return detail::FloatText(Read<float>(value));
    case PrimitiveKind::Double:
        return detail::DoubleText(Read<double>(value));
    case PrimitiveKind::None:
        break;
    }
    return {};
}

// ToText of the types whose ValueOps leave text to the description; `dynamicType` names the dynamic type
// of a polymorphic object.
std::string TextByDescription(const TypeInfo& type, const void* value,
                              const std::type_info& (*dynamicType)(const void*)) {
    switch (type.Category()) {
    case TypeCategory::Primitive:
        return PrimitiveText(type.Primitive(), value);
    case TypeCategory::Enum:
        return detail::EnumText(type, type.Enum()->ToInteger(value));
    case TypeCategory::String:
        return *static_cast<const std::string*>(value);
    case TypeCategory::List:
    case TypeCategory::Array: {
        const ListAccess& list = *type.List();
        const TypeInfo& element = list.ElementType();
        std::string text = "[";
        for (std::size_t i = 0, size = list.Size(value); i < size; ++i) {
            if (i > 0) {
                text += ", ";
            }
            text += element.ToText(list.Address(const_cast<void*>(value), i));
        }
        return text + "]";
    }
    case TypeCategory::Map: {
        const MapAccess& map = *type.Map();
        const TypeInfo& keyType = map.KeyType();
        const TypeInfo& valueType = map.ValueType();
        std::string text = "{";
        map.ForEach(value, [&](const void* key, const void* entry) {
            // The text starts as "{", so a length above 1 means an entry has already been written
            // and a separator is due.
            if (text.size() > 1) {
                text += ", ";
            }
            text += keyType.ToText(key);
            text += ": ";
            text += valueType.ToText(entry);
        });
        return text + "}";
    }
    case TypeCategory::Optional: {
        const OptionalAccess& optional = *type.Optional();
        const void* held = optional.Value(const_cast<void*>(value));
        // An empty optional gives empty text, not a word such as "null".
        return held ? optional.ValueType().ToText(held) : std::string();
    }
    case TypeCategory::Pointer:
        return detail::ObjectText(type.Pointer()->Target(value));
    default: {
        // Prints a type name instead of contents. For a polymorphic object the name of its dynamic
        // type is used if that type is registered, and otherwise the static type's.
        const TypeInfo* dynamic = dynamicType ? TypeRegistry::Find(dynamicType(value)) : nullptr;
        return (dynamic ? dynamic : &type)->FullName();
    }
    }
}

} // namespace

bool TypeInfo::Equals(const void* a, const void* b) const {
    return _ops->equals ? _ops->equals(a, b) : EqualsByDescription(*this, a, b);
}

std::string TypeInfo::ToText(const void* value) const {
    return _ops->text ? _ops->text(value) : TextByDescription(*this, value, _ops->dynamicType);
}

std::vector<HandlerInfo> TypeInfo::Handlers(const void* value) const {
    return _ops->handlers ? _ops->handlers(value) : std::vector<HandlerInfo>{};
}

// ---- members ----

bool MemberInfo::ShouldSerialize(const void* object) const {
    // A predicate function has priority over a named method, and a member with neither is always
    // serialized. The object pointer must refer to the declaring type's subobject.
    if (_predicate) {
        return _predicate(object, _predicateFunction);
    }
    if (_predicateMethod.empty()) {
        return true;
    }
    const MethodInfo* method = _declaring->FindMethod(_predicateMethod);
    if (!method) {
        return true;
    }
    // The method may come from a base of the declaring type, so the pointer is moved to the
    // subobject that the method expects.
    void* target = _declaring->Upcast(const_cast<void*>(object), method->DeclaringType());
    Any result = method->Invoke(target);
    const bool* answer = result.As<bool>();
    // A result that is not a bool does not suppress the member; only an explicit false does.
    return !answer || *answer;
}

// A getter comes before direct storage. The result is a copy, so changing it leaves the object
// untouched, and it is empty when the member has neither source or its type cannot be copied.
Any MemberInfo::Get(const void* object) const {
    Any out;
    if (_get) {
        _get(object, out);
    } else if (_address) {
        out = Any::CopyOf(*_type, _address(const_cast<void*>(object)));
    }
    return out;
}

// Returns false when the value was not stored. A setter decides alone; without one, both the
// assign function and the address are required.
bool MemberInfo::Set(void* object, Any value) const {
    if (_set) {
        return _set(object, value);
    }
    return _assign && _address && _assign(_address(object), value);
}

// Null for a static member does not signal failure, as there is no object to point at. The
// ObjectRef overloads below therefore test _static before calling this.
void* MemberInfo::Upcast(ObjectRef object) const {
    if (_static) {
        return nullptr;
    }
    return object ? object.Type->Upcast(object.Object, *_declaring) : nullptr;
}

Any MemberInfo::Get(ObjectRef object) const {
    // Static members ignore the reference, so an empty one works as well.
    if (_static) {
        return Get(static_cast<const void*>(nullptr));
    }
    void* target = Upcast(object);
    return target ? Get(static_cast<const void*>(target)) : Any();
}

bool MemberInfo::Set(ObjectRef object, Any value) const {
    if (_static) {
        return Set(static_cast<void*>(nullptr), std::move(value));
    }
    void* target = Upcast(object);
    return target && Set(target, std::move(value));
}

void* MemberInfo::Address(ObjectRef object) const {
    if (_static) {
        return Address(static_cast<void*>(nullptr));
    }
    void* target = Upcast(object);
    return target ? Address(target) : nullptr;
}

// ---- lists and maps ----

void* MapAccess::Find(void* map, const Any& key) const {
    // The key must hold exactly the map's key type. An Any holding an int finds nothing in a map
    // keyed by std::int64_t, even if the numbers match.
    return key.HasValue() && key.Type() == &KeyType() ? FindKey(map, key.Data()) : nullptr;
}

Any ListAccess::Get(const void* list, std::size_t index) const {
    // An index past the end yields an empty Any instead of an access outside the list.
    const void* at = index < Size(list) ? Address(const_cast<void*>(list), index) : nullptr;
    return at ? Any::CopyOf(ElementType(), at) : Any();
}

void* ObjectRef::As(const TypeInfo& type) const {
    return *this ? Type->Upcast(Object, type) : nullptr;
}

// ---- enumerations ----

std::string_view EnumInfo::NameOf(std::int64_t value) const {
    // When several enumerators share a value, the one declared first in the entries names it. An
    // unnamed value gives an empty view.
    for (const Entry& entry : _entries) {
        if (entry.Value == value) {
            return entry.Name;
        }
    }
    return {};
}

std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view name) const {
    for (const Entry& entry : _entries) {
        if (entry.Name == name) {
            return entry.Value;
        }
    }
    return std::nullopt;
}

// ---- Any ----

void* Any::Allocate(const TypeInfo& type) {
    if (type._inline) {
        _heap = false;
        return _storage;
    }
    void* at = ::operator new(type._size, std::align_val_t(type._align));
    // For heap values the inline buffer holds the pointer itself, copied bytewise.
    std::memcpy(_storage, &at, sizeof(at));
    _heap = true;
    return at;
}

void Any::Reset() noexcept {
    if (!_type) {
        return;
    }
    // The type is needed both to locate and destroy the value and to free it with the right
    // alignment, so _type is cleared last.
    void* value = Data();
    _type->_ops->destroy(value);
    if (_heap) {
        ::operator delete(value, std::align_val_t(_type->_align));
    }
    _type = nullptr;
    _heap = false;
}

Any::Any(const Any& other) {
    if (other._type) {
        *this = CopyOf(*other._type, other.Data());
    }
}

Any::Any(Any&& other) noexcept {
    *this = std::move(other);
}

Any& Any::operator=(const Any& other) {
    if (this != &other) {
        // The copy is finished before the old value is given up. If copying throws, this Any keeps
        // what it had.
        Any copy = other._type ? CopyOf(*other._type, other.Data()) : Any();
        *this = std::move(copy);
    }
    return *this;
}

Any& Any::operator=(Any&& other) noexcept {
    // Without this check the Reset below would destroy the very value about to be moved.
    if (this == &other) {
        return *this;
    }
    Reset();
    if (!other._type) {
        return *this;
    }
    // A heap value changes owner by handing over its pointer: no move constructor runs and the
    // value keeps its address. An inline value has to be moved across and its source destroyed.
    if (other._heap) {
        std::memcpy(_storage, other._storage, sizeof(void*));
        _heap = true;
    } else {
        // Inline values are nothrow-movable by construction.
        other._type->_ops->move(_storage, other._storage);
        other._type->_ops->destroy(other._storage);
        _heap = false;
    }
    _type = other._type;
    // The source becomes empty, so its own Reset will not destroy or free the value a second time.
    other._type = nullptr;
    other._heap = false;
    return *this;
}

// Stores an owned std::string, not the pointer, so the text may go away afterwards. Null becomes
// the empty string.
Any::Any(const char* text) : Any(std::string(text ? text : "")) {}

// Returns an empty Any when the type cannot be copied or the value is null, so callers should test
// HasValue instead of expecting an exception.
Any Any::CopyOf(const TypeInfo& type, const void* value) {
    Any result;
    if (!type._copyable || !type._ops->copy || !value) {
        return result;
    }
    void* at = result.Allocate(type);
    try {
        type._ops->copy(at, value);
    } catch (...) {
        // _type is still unset at this point, so Reset would not free the block; it has to be
        // released here.
        if (result._heap) {
            ::operator delete(at, std::align_val_t(type._align));
            result._heap = false;
        }
        throw;
    }
    result._type = &type;
    return result;
}

Any Any::DefaultOf(const TypeInfo& type) {
    Any result;
    // Copyability is required as well as a default constructor, in line with CopyOf, so that a
    // filled Any can itself be copied.
    if (!type._copyable || !type.CanConstruct()) {
        return result;
    }
    void* at = result.Allocate(type);
    try {
        type.Construct(at);
    } catch (...) {
        if (result._heap) {
            ::operator delete(at, std::align_val_t(type._align));
            result._heap = false;
        }
        throw;
    }
    result._type = &type;
    return result;
}

// Types must match exactly: an int 1 and a std::int64_t 1 are unequal. Two empty values are equal.
bool ValuesEqual(const Any& a, const Any& b) {
    if (a.Type() != b.Type()) {
        return false;
    }
    return !a.HasValue() || a.Type()->Equals(a.Data(), b.Data());
}

std::string ToText(const Any& value) {
    return value.HasValue() ? value.Type()->ToText(value.Data()) : std::string();
}

// ---- registry ----

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.byIndex.find(type);
    return found == registry.byIndex.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::FindByFullName(std::string_view fullName) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.byFullName.find(fullName);
    return found == registry.byFullName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::FindByName(std::string_view name) {
    // A full name takes priority over a simple one. This call locks and unlocks the registry
    // itself and so must come before the lock below, as std::mutex cannot be taken twice by one
    // thread.
    if (const TypeInfo* type = FindByFullName(name)) {
        return type;
    }
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.bySimpleName.find(name);
    // Null covers two cases, a name nobody registered and one that several types share.
    return found == registry.bySimpleName.end() ? nullptr : found->second;
}

// Returns a snapshot taken under the lock, so callers can iterate while other threads register
// types. The order is that of a hash map and must not be relied on.
std::vector<const TypeInfo*> TypeRegistry::All() {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<const TypeInfo*> types;
    types.reserve(registry.byIndex.size());
    for (const auto& [index, type] : registry.byIndex) {
        types.push_back(type);
    }
    return types;
}

std::string TypeRegistry::NameOf(const std::type_info& type) {
    if (const TypeInfo* registered = Find(type)) {
        return registered->FullName();
    }
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

// Returns whether a method was found and called, not what it returned; its result is dropped. The
// pointer must address the complete object of dynamicType, because the upcast to the declaring
// type starts from there.
bool InvokeMethodByName(void* mostDerivedObject, const std::type_info& dynamicType, std::string_view name) {
    const TypeInfo* type = TypeRegistry::Find(dynamicType);
    if (!type || !mostDerivedObject) {
        return false;
    }
    const MethodInfo* method = type->FindMethod(name);
    if (!method) {
        return false;
    }
    void* target = method->IsStatic() ? nullptr : type->Upcast(mostDerivedObject, method->DeclaringType());
    if (!method->IsStatic() && !target) {
        return false;
    }
    method->Invoke(target);
    return true;
}

// ---- text and equality helpers ----

namespace detail {

// Explicit instantiation places the compiled bodies of both templates, for each type in the list,
// in this translation unit.
#define VT_REFLECT_INSTANTIATE_TYPE(T)                                                                                 \
    template TypeInfo& StorageOf<T>();                                                                                 \
    template bool AssignFrom<T>(void*, Any&);
VT_REFLECT_COMMON_TYPES(VT_REFLECT_INSTANTIATE_TYPE)
#undef VT_REFLECT_INSTANTIATE_TYPE

std::string FloatText(float value) {
    return ShortestText(value);
}

std::string DoubleText(double value) {
    return ShortestText(value);
}

std::string SignedText(std::int64_t value) {
    return std::to_string(value);
}

std::string UnsignedText(std::uint64_t value) {
    return std::to_string(value);
}

std::string EnumText(const TypeInfo& type, std::int64_t value) {
    std::string_view name = type.Enum() ? type.Enum()->NameOf(value) : std::string_view();
    if (!name.empty()) {
        return std::string(name);
    }
    // An unnamed value prints as a number, and combined flags are not split up: 3 without an entry
    // of its own is "3". Values travel as signed 64-bit integers, so an unsigned enum is cast back
    // first; otherwise its largest 64-bit value would print as -1 instead of 18446744073709551615.
    return type.Enum() && !type.Enum()->IsSigned() ? std::to_string(static_cast<std::uint64_t>(value))
                                                   : std::to_string(value);
}

std::string ObjectText(ObjectRef object) {
    return object ? object.Type->ToText(object.Object) : std::string();
}

bool StructuralEquals(const TypeInfo& type, const void* a, const void* b) {
    // An object equals itself without a look at its fields. Past this point, categories other than
    // Struct have no fields to compare and are unequal.
    if (a == b) {
        return true;
    }
    if (type.Category() != TypeCategory::Struct) {
        return false;
    }
    for (const MemberInfo* member : type.AllMembers()) {
        if (!member->IsField() || member->IsStatic()) {
            continue;
        }
        // Each field's address is computed from its declaring type's subobject, which for an
        // inherited field may lie at an offset within the object. Both pointers therefore need
        // their own upcast for every member.
        const void* declaringA = type.Upcast(a, member->DeclaringType());
        const void* declaringB = type.Upcast(b, member->DeclaringType());
        if (!member->Type().Equals(member->Address(declaringA), member->Address(declaringB))) {
            return false;
        }
    }
    return true;
}

} // namespace detail

} // namespace Engine
