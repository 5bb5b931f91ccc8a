#pragma once

// The reflection-driven JSON mapping: objects of registered types to JSON text and back, over the
// nlohmann DOM. This header stays light (no nlohmann beyond its forward declarations); converters are
// declared in JsonConverter.h and implemented where the DOM is needed.
//
// Member mapping (the same for every caller; converters change how single types look):
// - Written: instance fields and readable properties that are public, plus members marked with a JSON
//   name or JsonProperty (even when not public), in declaration order, base-most members first. Members
//   marked JsonIgnore, statics, delegates, events and non-owning pointers are never written. A member
//   whose should-serialize predicate says no is left out.
// - Layout: one tab per nesting level, members on their own lines, "name": value; or compact. Floats are
//   the shortest text that reads back to the same value, always with a decimal point or an exponent
//   ("1.0"); NaN and infinities are written as the strings "NaN", "Infinity" and "-Infinity".
//   Enumerations as numbers, absent pointers and optionals as null.
// - Read: a JSON name is matched to a writable member exactly first (JSON name, then former names) and
//   then ignoring letter case. Names the type lacks are skipped; members the text lacks keep their values.
//   Numbers also read from numeric text. Lists and maps are replaced, nested objects are filled in place,
//   owning pointers get new objects. JSON null into a by-value object leaves it as it is.
// - Failures are results: malformed text, a value of the wrong kind, an unmapped type or nesting deeper
//   than JsonSettings::MaxDepth. A failed read gives no value, so the caller's target stays unchanged.
//
// The asset form (JsonSettings::AssetForm) adds what built-in data needs and backend JSON never sees:
// members marked with VT_ASSET_SERIALIZED are mapped too (even when JsonIgnore'd or private), an owning
// pointer may hold {"$ref": "<resource path>"} (JsonSettings::ResolveReference), and objects held by owning
// pointers may name their class in "$type" (JsonSettings::Binder).

#include "engine/reflect/TypeInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// The DOM node type of the mapping: objects keep their members in insertion order.
using JsonNode = nlohmann::ordered_json;

class JsonConverter;
class JsonTypeBinder;

struct JsonError {
    std::string Message;
};

// A value or the error that prevented it.
template <class T> class [[nodiscard]] JsonResult {
public:
    JsonResult(T value) : _state(std::in_place_index<0>, std::move(value)) {}
    JsonResult(JsonError error) : _state(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const noexcept { return _state.index() == 0; }
    explicit operator bool() const noexcept { return Ok(); }
    T& Value() & { return std::get<0>(_state); }
    const T& Value() const& { return std::get<0>(_state); }
    T&& Value() && { return std::get<0>(std::move(_state)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    // Empty when the result is a value.
    const std::string& Error() const noexcept {
        static const std::string none;
        return Ok() ? none : std::get<1>(_state).Message;
    }

private:
    std::variant<T, JsonError> _state;
};

template <> class [[nodiscard]] JsonResult<void> {
public:
    JsonResult() = default;
    JsonResult(JsonError error) : _error(std::move(error.Message)), _failed(true) {}

    bool Ok() const noexcept { return !_failed; }
    explicit operator bool() const noexcept { return Ok(); }
    const std::string& Error() const noexcept { return _error; }

private:
    std::string _error;
    bool _failed = false;
};

using JsonStatus = JsonResult<void>;

// An object made while reading: the object and its (most derived known) type.
struct JsonCreated {
    std::shared_ptr<void> Object;
    const TypeInfo* Type = nullptr;
};

struct JsonSettings {
    // Tried first, in order (first match wins); then the built-in converters of the engine's value types
    // (vectors, quaternions, colours, integer vectors, curves, JsonValue).
    std::vector<std::shared_ptr<const JsonConverter>> Converters;
    bool Indented = true;
    // Leave out members whose value is the type's default (zero, empty, absent).
    bool IgnoreDefaultValues = false;
    // Leave out absent pointers and optionals.
    bool IgnoreNullValues = false;
    // Deeper nesting is refused when reading and writing (it also stops reference cycles).
    int MaxDepth = 128;

    // The asset form (see above).
    bool AssetForm = false;
    // Names classes in "$type": read in the asset form, written there when an object's class differs from
    // the declared one.
    std::shared_ptr<const JsonTypeBinder> Binder;
    // Gives the object {"$ref": path} stands for, of `kind` or a type derived from it; an empty result is
    // a reader error.
    std::function<JsonCreated(std::string_view path, const TypeInfo& kind)> ResolveReference;
    // The reference under which an object is written as {"$ref": ...}; empty to write it in full.
    std::function<std::string(ObjectRef object)> ReferenceOf;
    // Told of each name a read skips (the object's type has no member of that name, or cannot write it),
    // with the object's place in the text ("Buffs[0]"; empty at the top). Data checks use it to find typos
    // the reader ignores. "$type" is not reported in the asset form.
    std::function<void(const TypeInfo& type, std::string_view name, std::string_view path)> OnSkippedMember;
};

// Any JSON value, kept as parsed; copies share the node. Records use it for members whose content varies
// (a push frame's payload). Written as it is; read from anything.
class JsonValue {
public:
    JsonValue();
    explicit JsonValue(JsonNode node);

    static JsonResult<JsonValue> Parse(std::string_view text, int maxDepth = 128);

    bool IsNull() const;
    bool IsObject() const;
    // The compact JSON text.
    std::string Dump() const;
    const JsonNode& Node() const { return *_node; }

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    std::shared_ptr<const JsonNode> _node;
};

namespace Json {

// The JSON text of the object (as its dynamic type when that is registered).
JsonResult<std::string> Serialize(ObjectRef object, const JsonSettings& settings = {});
template <class T> JsonResult<std::string> Serialize(const T& value, const JsonSettings& settings = {}) {
    return Serialize(ObjectRef::Of(const_cast<T&>(value)), settings);
}
// The DOM of the object.
JsonResult<JsonValue> ToValue(ObjectRef object, const JsonSettings& settings = {});

// Reads the text into the object at `target` (of `type`), as members are read: members the text lacks
// keep their values. On failure the object may be partly filled: read into a fresh object (Deserialize)
// unless that does not matter.
JsonStatus ReadInto(std::string_view text, void* target, const TypeInfo& type, const JsonSettings& settings = {});
JsonStatus ReadInto(const JsonValue& value, void* target, const TypeInfo& type, const JsonSettings& settings = {});

// A new T read from the text. JSON null is refused unless T can be absent (pointers, optionals, JsonValue).
template <class T> JsonResult<T> Deserialize(std::string_view text, const JsonSettings& settings = {}) {
    static_assert(std::is_default_constructible_v<T>, "Deserialize makes a default T and fills it");
    T value{};
    JsonStatus status = ReadInto(text, &value, TypeOf<T>(), settings);
    if (!status) {
        return JsonError{status.Error()};
    }
    return JsonResult<T>(std::move(value));
}
template <class T> JsonResult<T> Deserialize(const JsonValue& node, const JsonSettings& settings = {}) {
    static_assert(std::is_default_constructible_v<T>, "Deserialize makes a default T and fills it");
    T value{};
    JsonStatus status = ReadInto(node, &value, TypeOf<T>(), settings);
    if (!status) {
        return JsonError{status.Error()};
    }
    return JsonResult<T>(std::move(value));
}
// A new object of the run-time type (TypeInfo::Create) read from the text; null for the text "null".
JsonResult<JsonCreated> Deserialize(std::string_view text, const TypeInfo& type, const JsonSettings& settings = {});

// Asset form: the members (by registered name) that it maps in addition to the backend mapping. Unknown
// names are logged. Use VT_ASSET_SERIALIZED in the type's .cpp.
bool MarkAssetSerialized(const TypeInfo& type, std::string_view commaSeparatedMembers);
bool IsAssetSerialized(const MemberInfo& member);

} // namespace Json
} // namespace Engine

#define VT_JSON_CONCAT_INNER(a, b) a##b
#define VT_JSON_CONCAT(a, b) VT_JSON_CONCAT_INNER(a, b)

// In a type's .cpp, after its VT_DESCRIBE: VT_ASSET_SERIALIZED(Card, _icon, _curve);
#define VT_ASSET_SERIALIZED(Class, ...)                                                                                \
    [[maybe_unused]] static const bool VT_JSON_CONCAT(vtAssetSerialized, __COUNTER__) =                                   \
        ::Engine::Json::MarkAssetSerialized(::Engine::TypeOf<Class>(), #__VA_ARGS__)
