#pragma once

// Converters: how single types look in JSON, plugged into the mapping through JsonSettings::Converters.
// Declared over the forward-declared DOM; implementations include <nlohmann/json.hpp>.

#include "engine/json/Json.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

namespace Detail {
class JsonMapper;
}

// What a converter's Write sees: the mapping, for the parts it does not handle itself.
class JsonWriteContext {
public:
    // The value at `value` (of `type`) by the mapping, converters included.
    JsonNode Write(const void* value, const TypeInfo& type);
    // The registered object at `object` member by member, as a JSON object.
    JsonNode WriteMembers(const void* object, const TypeInfo& type);
    const JsonSettings& Settings() const;

private:
    friend class Detail::JsonMapper;
    explicit JsonWriteContext(Detail::JsonMapper& mapper) : _mapper(mapper) {}
    Detail::JsonMapper& _mapper;
};

// What a converter's Read sees. Fail ends the whole read with the message (and the position in the text).
class JsonReadContext {
public:
    // Reads `node` into the value at `value` (of `type`) by the mapping, converters included.
    void Read(const JsonNode& node, void* value, const TypeInfo& type);
    // Fills the registered object at `object` member by member from a JSON object.
    void ReadMembers(const JsonNode& node, void* object, const TypeInfo& type);
    [[noreturn]] void Fail(std::string_view message) const;
    const JsonSettings& Settings() const;

private:
    friend class Detail::JsonMapper;
    explicit JsonReadContext(Detail::JsonMapper& mapper) : _mapper(mapper) {}
    Detail::JsonMapper& _mapper;
};

class JsonConverter {
public:
    virtual ~JsonConverter() = default;

    virtual bool CanConvert(const TypeInfo& type) const = 0;
    // A converter that declines writing (or reading) is skipped for it; the next one, or the member rules,
    // take over.
    virtual bool CanWrite() const { return true; }
    virtual bool CanRead() const { return true; }
    // Makes the objects of positions held by owning pointers (shared_ptr) whose pointee type it converts:
    // Create instead of Read.
    virtual bool CanCreate() const { return false; }

    virtual JsonNode Write(const void* value, const TypeInfo& type, JsonWriteContext& context) const;
    virtual void Read(const JsonNode& node, void* value, const TypeInfo& type, JsonReadContext& context) const;
    // The object for a non-null node at a position declared as `declared`: of that type or one derived
    // from it, or empty for "absent".
    virtual JsonCreated Create(const JsonNode& node, const TypeInfo& declared, JsonReadContext& context) const;

protected:
    JsonConverter() = default;
    JsonConverter(const JsonConverter&) = default;
    JsonConverter& operator=(const JsonConverter&) = default;
};

// The names of classes in "$type".
class JsonTypeBinder {
public:
    virtual ~JsonTypeBinder() = default;
    // The registered type the name stands for; null when it names none.
    virtual const TypeInfo* Resolve(std::string_view name) const = 0;
    virtual std::string NameOf(const TypeInfo& type) const = 0;

protected:
    JsonTypeBinder() = default;
    JsonTypeBinder(const JsonTypeBinder&) = default;
    JsonTypeBinder& operator=(const JsonTypeBinder&) = default;
};

// "Namespace.Sub.Class, Module": the registered full name with "." for "::", then ", " and the module
// name. Reading also takes the name without the module part; a different module names nothing.
class DottedTypeBinder final : public JsonTypeBinder {
public:
    explicit DottedTypeBinder(std::string module) : _module(std::move(module)) {}
    const TypeInfo* Resolve(std::string_view name) const override;
    std::string NameOf(const TypeInfo& type) const override;

private:
    std::string _module;
};

// Reads objects of a class hierarchy whose class is named in the object's "$type" member, which may
// stand anywhere among the members. It applies to the base (found by its registered full name when first
// needed) and every type derived from it, at positions held by owning pointers. Writing is declined (the
// member rules write such objects without "$type") unless it is made to write the class names: then
// every object of the hierarchy is written with "$type" first, so that it reads back as its own class.
// - No "$type": the declared type is made (an abstract one is a reader error).
// - A name the binder does not know, or a class not derived from the declared one, is a reader error,
//   except that a known class outside the hierarchy reads as absent.
class PolymorphicConverter : public JsonConverter {
public:
    PolymorphicConverter(std::string baseFullName, std::shared_ptr<const JsonTypeBinder> binder,
                         bool writesTypeNames = false);

    bool CanConvert(const TypeInfo& type) const override;
    // It only chooses the class: the members are read by the mapping, also for a top-level object (an
    // asset whose own class is one of the hierarchy).
    bool CanRead() const override { return false; }
    bool CanWrite() const override { return _writesTypeNames; }
    bool CanCreate() const override { return true; }
    JsonNode Write(const void* value, const TypeInfo& type, JsonWriteContext& context) const override;
    JsonCreated Create(const JsonNode& node, const TypeInfo& declared, JsonReadContext& context) const override;

private:
    // The base, once registered (looked up by name until then).
    const TypeInfo* Base() const;

    std::string _baseFullName;
    std::shared_ptr<const JsonTypeBinder> _binder;
    bool _writesTypeNames;
    mutable std::atomic<const TypeInfo*> _base{nullptr};
};

} // namespace Engine
