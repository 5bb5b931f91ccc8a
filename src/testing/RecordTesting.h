/*
 * Walks objects through their registered type descriptions instead of named fields, so two
 * recursive functions serve every record type. Filling and comparing both switch on the type's
 * category and both ask IsMapped which members count, so a member that is filled is also one that
 * is compared. Together they suit a round trip: fill an object, write it as JSON, read it back,
 * then expect an empty string from Difference. WrittenNames looks at the JSON text itself and
 * lists its top-level keys only.
 */
#pragma once

// Test tools for backend records, driven by the type registry: fill every member the JSON mapping carries
// with a value other than its default, compare two objects member by member, and list the member names a
// record is written with. Header-only so that the tests of the records built on these can use it too.

#include "core/util/DateTime.h"
#include "data/json/JsonSerializationExtension.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace VT::RecordTesting {

// The members the JSON mapping writes and reads back: public (or JSON-named) fields, not ignored.
inline bool IsMapped(const Engine::MemberInfo& member) {
    // Fill writes through a member's raw address, so a read-only field must not get past this
    // test.
    if (member.IsStatic() || member.IsJsonIgnored() || !member.IsField() || member.IsReadOnly()) {
        return false;
    }
    if (!member.IsPublic() && !member.HasJsonProperty()) {
        return false;
    }
    const Engine::TypeCategory category = member.Type().Category();
    if (category == Engine::TypeCategory::Delegate || category == Engine::TypeCategory::HandlerList) {
        return false;
    }
    // A pointer that doesn't own its target is left out, so neither walk follows it into an object
    // held elsewhere. Pointer() is asked only of pointer types, as the first half decides for the
    // others.
    return category != Engine::TypeCategory::Pointer || member.Type().Pointer()->IsOwning();
}

// Writes through untyped addresses, so each value must really be an object of the type passed with
// it. One counter runs through the whole walk, which makes the values depend on the order of
// members and repeat from run to run.
class Filler {
public:
    void Fill(void* value, const Engine::TypeInfo& type, int depth = 0) {
        using Engine::TypeCategory;
        // Counts containers as well as plain values. With a fresh Filler, a struct holding an int
        // and then a string takes 1 itself, the int becomes 2 and the string "s3".
        ++_seed;
        // Matched by exact type before the switch, so a date gets a valid calendar value whatever
        // its category. The remainder keeps the seconds in range: seed 61 gives second 1.
        if (type.StdType() == typeid(DateTime)) {
            *static_cast<DateTime*>(value) = DateTime(2024, 3, 5, 7, 8, _seed % 60, 125, DateTimeKind::Utc);
            return;
        }
        if (type.StdType() == typeid(Engine::JsonValue)) {
            *static_cast<Engine::JsonValue*>(value) =
                *Engine::JsonValue::Parse("{\"n\":" + std::to_string(_seed) + ",\"a\":[1,\"x\"]}");
            return;
        }
        switch (type.Category()) {
        case TypeCategory::Primitive:
            FillPrimitive(value, type.Primitive());
            return;
        case TypeCategory::String:
            *static_cast<std::string*>(value) = "s" + std::to_string(_seed);
            return;
        case TypeCategory::Enum: {
            // Takes the last listed entry, since a default is more often the first. The enum needs
            // at least one entry, because size() - 1 wraps around on an empty list.
            const auto entries = type.Enum()->Entries();
            type.Enum()->FromInteger(value, entries[entries.size() - 1].Value);
            return;
        }
        case TypeCategory::Class:
        case TypeCategory::Struct:
            for (const Engine::MemberInfo* member : type.AllMembers()) {
                if (IsMapped(*member)) {
                    // An inherited member's address is worked out from the base that declares it,
                    // so the object pointer is converted to that type first.
                    void* declaring = type.Upcast(value, member->DeclaringType());
                    Fill(member->Address(declaring), member->Type(), depth + 1);
                }
            }
            return;
        case TypeCategory::List: {
            const Engine::ListAccess& list = *type.List();
            // Elements that a constructor put in are dropped, leaving just those added below.
            list.Clear(value);
            for (int i = 0; i < 2; ++i) {
                // Emplace gives the new element's address to fill in place. When it gives null,
                // the item is built and filled outside the list and then moved in.
                if (void* at = list.Emplace(value)) {
                    Fill(at, list.ElementType(), depth + 1);
                } else {
                    Engine::Any item = Engine::Any::DefaultOf(list.ElementType());
                    Fill(item.Data(), list.ElementType(), depth + 1);
                    list.Add(value, std::move(item));
                }
            }
            return;
        }
        case TypeCategory::Map: {
            const Engine::MapAccess& map = *type.Map();
            map.Clear(value);
            for (int i = 0; i < 2; ++i) {
                Engine::Any key = Engine::Any::DefaultOf(map.KeyType());
                Engine::Any entry = Engine::Any::DefaultOf(map.ValueType());
                // The key must be filled before Insert, as it decides the entry's place. In a map
                // of int to string filled at seed 1, the pairs are 2 with "s3" and 4 with "s5".
                Fill(key.Data(), map.KeyType(), depth + 1);
                Fill(entry.Data(), map.ValueType(), depth + 1);
                map.Insert(value, std::move(key), std::move(entry));
            }
            return;
        }
        case TypeCategory::Optional: {
            const Engine::OptionalAccess& optional = *type.Optional();
            Fill(optional.Emplace(value), optional.ValueType(), depth + 1);
            return;
        }
        case TypeCategory::Pointer: {
            const Engine::PointerAccess& pointer = *type.Pointer();
            // Stops records that own their own type from nesting without end. If a record's
            // pointer member holds the same record, the pointers at depths 1, 3, 5 and 7 are
            // filled and the one at depth 9 keeps its value.
            if (depth < 8) {
                auto object = pointer.PointeeType().Create();
                Fill(object.get(), pointer.PointeeType(), depth + 1);
                pointer.Assign(value, object, pointer.PointeeType());
            }
            return;
        }
        // Values of other categories stay as they were.
        default:
            return;
        }
    }

private:
    void FillPrimitive(void* value, Engine::PrimitiveKind kind) {
        using Engine::PrimitiveKind;
        switch (kind) {
        case PrimitiveKind::Bool:
            *static_cast<bool*>(value) = true;
            return;
        // Stays within 1 to 200, so it fits the byte and is never zero: seed 199 gives 200 and
        // seed 200 gives 1.
        case PrimitiveKind::UInt8:
            *static_cast<std::uint8_t*>(value) = static_cast<std::uint8_t>(_seed % 200 + 1);
            return;
        case PrimitiveKind::Int32:
            *static_cast<std::int32_t*>(value) = _seed;
            return;
        // Larger than 32 bits can hold, so a value cut short on the way through JSON shows up as a
        // difference.
        case PrimitiveKind::Int64:
            *static_cast<std::int64_t*>(value) = 5'000'000'000LL + _seed;
            return;
        // The fractions here and for double have exact binary forms: seed 3 gives exactly 3.25 and
        // 3.125.
        case PrimitiveKind::Float:
            *static_cast<float*>(value) = static_cast<float>(_seed) + 0.25F;
            return;
        case PrimitiveKind::Double:
            *static_cast<double*>(value) = _seed + 0.125;
            return;
        default:
            return;
        }
    }

    // Fill raises this before using it, so the first value written sees at least 1.
    int _seed = 0;
};

// Fills every mapped member of the object (nested records, two elements per list and map, optionals
// engaged) with values that differ from the defaults and from each other.
template <class T> void FillAll(T& object) {
    // Each call starts a new counter, so two objects of one type filled separately get matching
    // values. T is walked as declared, without members that a derived object adds.
    Filler().Fill(&object, Engine::TypeOf<T>());
}

// The first difference between two values of `type`, member by member ("Chests[1].Level"); empty when
// they are equal.
inline std::string Difference(const void* a, const void* b, const Engine::TypeInfo& type,
                              const std::string& path = "") {
    using Engine::TypeCategory;
    // The address functions are called with mutable pointers; nothing is written through them
    // here.
    auto* left = const_cast<void*>(a);
    auto* right = const_cast<void*>(b);
    switch (type.Category()) {
    case TypeCategory::Class:
    case TypeCategory::Struct:
        for (const Engine::MemberInfo* member : type.AllMembers()) {
            if (!IsMapped(*member)) {
                continue;
            }
            const std::string at = path.empty() ? member->Name() : path + "." + member->Name();
            std::string difference =
                Difference(member->Address(type.Upcast(left, member->DeclaringType())),
                           member->Address(type.Upcast(right, member->DeclaringType())), member->Type(), at);
            if (!difference.empty()) {
                return difference;
            }
        }
        return {};
    case TypeCategory::List: {
        const Engine::ListAccess& list = *type.List();
        // Sizes are settled first, so every index below is valid in both lists.
        if (list.Size(a) != list.Size(b)) {
            return path + ": " + std::to_string(list.Size(a)) + " elements != " + std::to_string(list.Size(b));
        }
        for (std::size_t i = 0; i < list.Size(a); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            void* x = list.Address(left, i);
            void* y = list.Address(right, i);
            // Without element addresses the two are compared as whole values, and the result is
            // the bare path.
            if (!x || !y) {
                if (!Engine::ValuesEqual(list.Get(a, i), list.Get(b, i))) {
                    return at;
                }
                continue;
            }
            std::string difference = Difference(x, y, list.ElementType(), at);
            if (!difference.empty()) {
                return difference;
            }
        }
        return {};
    }
    case TypeCategory::Map: {
        const Engine::MapAccess& map = *type.Map();
        if (map.Size(a) != map.Size(b)) {
            return path + ": " + std::to_string(map.Size(a)) + " entries != " + std::to_string(map.Size(b));
        }
        // One direction is enough: with equal sizes and every key of a found in b, b has no room
        // for a key of its own.
        for (const Engine::Any& key : map.Keys(a)) {
            const void* x = map.Find(a, key);
            const void* y = map.Find(b, key);
            const std::string at = path + "[" + Engine::ToText(key) + "]";
            if (!y) {
                return at + ": missing";
            }
            std::string difference = Difference(x, y, map.ValueType(), at);
            if (!difference.empty()) {
                return difference;
            }
        }
        return {};
    }
    case TypeCategory::Optional: {
        const Engine::OptionalAccess& optional = *type.Optional();
        if (optional.HasValue(a) != optional.HasValue(b)) {
            return path + ": present != absent";
        }
        // Both sides agree here, so two empty optionals are equal.
        return optional.HasValue(a)
                   ? Difference(optional.Value(left), optional.Value(right), optional.ValueType(), path)
                   : std::string();
    }
    case TypeCategory::Pointer: {
        const Engine::PointerAccess& pointer = *type.Pointer();
        if (pointer.IsNull(a) || pointer.IsNull(b)) {
            return pointer.IsNull(a) == pointer.IsNull(b) ? std::string() : path + ": null != not null";
        }
        const Engine::ObjectRef x = pointer.Target(a);
        const Engine::ObjectRef y = pointer.Target(b);
        // The object types must match before going on, because the walk below reads both objects
        // through x's type.
        if (x.Type != y.Type) {
            return path + ": " + x.Type->FullName() + " != " + y.Type->FullName();
        }
        return Difference(x.Object, y.Object, *x.Type, path);
    }
    default:
        return type.Equals(a, b) ? std::string() : path + ": " + type.ToText(a) + " != " + type.ToText(b);
    }
}

template <class T> std::string Difference(const T& a, const T& b) {
    return Difference(&a, &b, Engine::TypeOf<T>());
}

// The member names of the object's JSON text, in the order written.
template <class T> std::vector<std::string> WrittenNames(const T& object) {
    auto text = JsonSerializationExtension::Serialize(object);
    std::vector<std::string> names;
    // A failed write becomes a single name in angle brackets, so a comparison of names shows the
    // error text.
    if (!text) {
        names.push_back("<" + text.Error() + ">");
        return names;
    }
    // The ordered variant keeps the keys as they stand in the text; the plain json type would sort
    // them.
    const auto json = nlohmann::ordered_json::parse(*text);
    for (const auto& [name, value] : json.items()) {
        names.push_back(name);
    }
    return names;
}

} // namespace VT::RecordTesting
