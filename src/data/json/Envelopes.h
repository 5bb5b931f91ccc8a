#pragma once

// The envelopes of what travels outside the ordinary request bodies: the push socket's frame (both ways),
// the answer of a configuration fetch and the payload of a configuration push.

#include "data/json/JsonSerializationExtension.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeBuilder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VT {

// A push frame. Frames the client sends are written with defaults and nulls, so `payload` is there (null)
// when the kind has no body; received frames keep the payload as generic JSON.
template <class T = Engine::JsonValue> class Packet {
public:
    std::string type;
    T payload{};
};

enum class ConfigIntegrityType : std::int32_t { Full = 0, Partial = 1 };
VT_ENUM(ConfigIntegrityType, Full, Partial);

// The answer of a configuration fetch.
template <class T> class Config {
public:
    std::string key;
    T value{};
    std::int32_t version = 0;
    std::string id;

    // The answer read with the safe reading. An answer that cannot be read (or is "null") is a failure,
    // never a success with an empty document: the configuration service reports it as one.
    static Engine::JsonResult<Config> Read(std::string_view answer) {
        auto result =
            Engine::Json::Deserialize<std::optional<Config>>(answer, JsonSerializationExtension::SafeReaderSettings());
        if (!result) {
            return Engine::JsonError{"the configuration answer cannot be read: " + result.Error()};
        }
        if (!*result) {
            return Engine::JsonError{"the configuration answer is null"};
        }
        return std::move(**result);
    }
};

// The payload of a configuration push.
template <class T> class ConfigResponsePayload {
public:
    // "<build>_<kind>[_<integrity>]": kind "game", "bundles", "gamebuilds", "localization" or "analytics";
    // no third part or "full" is a complete document, any other third part a partial one.
    std::string key;
    std::int32_t version = 0;
    T value{};
};

// A configuration push's key taken apart.
struct ConfigKey {
    std::int32_t Build = 0;
    std::string Kind;
    ConfigIntegrityType Integrity = ConfigIntegrityType::Full;

    // Fewer than two parts: logged "[ConfigService] - Can't parse <key>", nothing. A first part that is not
    // an integer is logged ("[ConfigService] - Can't parse <part> into int") and read as build 0, which
    // the receivers of documents drop.
    static std::optional<ConfigKey> Parse(std::string_view key);
};

// Registrations of the templates (members in this order on the wire).
template <class T> void VtDescribeType(Engine::TypeInfo& info, Engine::TypeTag<Packet<T>>) {
    Engine::TypeBuilder<Packet<T>> t(info);
    t.template Field<&Packet<T>::type>("type");
    t.template Field<&Packet<T>::payload>("payload");
}

template <class T> void VtDescribeType(Engine::TypeInfo& info, Engine::TypeTag<Config<T>>) {
    Engine::TypeBuilder<Config<T>> t(info);
    t.template Field<&Config<T>::key>("key");
    t.template Field<&Config<T>::value>("value");
    t.template Field<&Config<T>::version>("version");
    t.template Field<&Config<T>::id>("id");
}

template <class T> void VtDescribeType(Engine::TypeInfo& info, Engine::TypeTag<ConfigResponsePayload<T>>) {
    Engine::TypeBuilder<ConfigResponsePayload<T>> t(info);
    t.template Field<&ConfigResponsePayload<T>::key>("key");
    t.template Field<&ConfigResponsePayload<T>::version>("version");
    t.template Field<&ConfigResponsePayload<T>::value>("value");
}

} // namespace VT
