#pragma once

// Reads named values out of a JSON tree for the records that fill themselves from one (chat items, inbox
// messages), matching names without regard to letter case. A required name that is missing, or a value of the wrong
// kind, records the first failure and gives a default; the caller checks Status() once at the end. Only .cpp files
// include this (it needs the JSON library's full header).

#include "engine/json/Json.h"
#include "engine/text/Ascii.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace VT::DataContainers::Detail {

// The member of that name in a JSON object: the exact name first, else the first whose name differs only in
// letter case (the backend's member names carry no meaning in their case); null when none or not an object.
inline const Engine::JsonNode* FindMember(const Engine::JsonNode& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    if (const auto exact = object.find(std::string(name)); exact != object.end()) {
        return &*exact;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (Engine::EqualsIgnoreCase(it.key(), name)) {
            return &*it;
        }
    }
    return nullptr;
}

// The same over a map of members read by name.
template <class Map> auto FindMember(const Map& members, std::string_view name) {
    if (auto exact = members.find(std::string(name)); exact != members.end()) {
        return exact;
    }
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (Engine::EqualsIgnoreCase(it->first, name)) {
            return it;
        }
    }
    return members.end();
}

class TokenReader {
public:
    // `node` may be null: a record that has no tree, whose every required read fails.
    TokenReader(const Engine::JsonNode* node, std::string what) : _node(node), _what(std::move(what)) {}

    const Engine::JsonNode* Node() const { return _node; }
    bool Has(std::string_view name) const { return Lookup(name) != nullptr; }
    // The member, without recording a failure when it is missing.
    const Engine::JsonNode* Find(std::string_view name) const { return Lookup(name); }

    // Text, or a number or flag as its text; null gives the empty text.
    std::string String(std::string_view name) {
        const Engine::JsonNode* value = Require(name);
        return value ? TextOf(*value, name) : std::string();
    }
    // As String, or nothing when the name is absent.
    std::optional<std::string> OptionalString(std::string_view name) {
        const Engine::JsonNode* value = Lookup(name);
        if (!value) {
            return std::nullopt;
        }
        return TextOf(*value, name);
    }
    std::int64_t Int64(std::string_view name) {
        const Engine::JsonNode* value = Require(name);
        return value ? WholeNumber(*value, name, std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max())
                     : 0;
    }
    std::int32_t Int32(std::string_view name) {
        const Engine::JsonNode* value = Require(name);
        return value ? static_cast<std::int32_t>(WholeNumber(*value, name, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()))
                     : 0;
    }
    bool Bool(std::string_view name) {
        const Engine::JsonNode* value = Require(name);
        if (value && !value->is_boolean()) {
            Fail("\"" + std::string(name) + "\" is not a boolean");
            return false;
        }
        return value && value->get<bool>();
    }
    // A nested object; null (and a failure) when it is missing or not an object.
    const Engine::JsonNode* Object(std::string_view name) {
        const Engine::JsonNode* value = Require(name);
        if (value && !value->is_object()) {
            Fail("\"" + std::string(name) + "\" is not an object");
            return nullptr;
        }
        return value;
    }

    void Fail(std::string message) {
        if (_error.empty()) {
            _error = _what + ": " + std::move(message);
        }
    }
    bool Ok() const { return _error.empty(); }
    Engine::JsonStatus Status() const {
        if (_error.empty()) {
            return {};
        }
        return Engine::JsonError{_error};
    }

private:
    const Engine::JsonNode* Lookup(std::string_view name) const { return _node ? FindMember(*_node, name) : nullptr; }

    const Engine::JsonNode* Require(std::string_view name) {
        const Engine::JsonNode* value = Lookup(name);
        if (!value) {
            Fail(_node ? "\"" + std::string(name) + "\" is missing"
                       : "there is no tree to read \"" + std::string(name) + "\" from");
        }
        return value;
    }

    std::string TextOf(const Engine::JsonNode& value, std::string_view name) {
        switch (value.type()) {
        case Engine::JsonNode::value_t::null:
            return {};
        case Engine::JsonNode::value_t::string:
            return value.get<std::string>();
        case Engine::JsonNode::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case Engine::JsonNode::value_t::number_integer:
        case Engine::JsonNode::value_t::number_unsigned:
        case Engine::JsonNode::value_t::number_float:
            return value.dump();
        default:
            Fail("\"" + std::string(name) + "\" is not a text");
            return {};
        }
    }

    std::int64_t WholeNumber(const Engine::JsonNode& value, std::string_view name, std::int64_t low,
                             std::int64_t high) {
        if (value.is_number_integer() && !value.is_number_unsigned()) {
            const auto number = value.get<std::int64_t>();
            if (number >= low && number <= high) {
                return number;
            }
        } else if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(high)) {
                return static_cast<std::int64_t>(number);
            }
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            // low is -(high + 1), so -low is the first value past the range, exactly representable.
            if (std::trunc(number) == number && number >= static_cast<double>(low) &&
                number < -static_cast<double>(low)) {
                return static_cast<std::int64_t>(number);
            }
        }
        Fail("\"" + std::string(name) + "\" is not a whole number in range");
        return 0;
    }

    const Engine::JsonNode* _node;
    std::string _what;
    std::string _error;
};

} // namespace VT::DataContainers::Detail
