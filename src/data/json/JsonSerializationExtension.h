#pragma once

// Every JSON read and write of the game: request bodies, push frames, backend answers, the balance,
// localization and networking documents, JSON kept in the preferences. The member rules are those of
// engine/json (Json.h); this fixes the converters and the layout.

#include "engine/json/Json.h"
#include "engine/reflect/TypeInfo.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace VT {

namespace Detail {
void LogJsonReadError(std::string_view typeName, const std::string& error);
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
} // namespace Detail

class JsonSerializationExtension {
public:
    // Tab-indented, members on their own lines, in declaration order. Every caller passes false for
    // both flags, so defaults and nulls are written.
    static Engine::JsonResult<std::string> Serialize(Engine::ObjectRef target, bool ignoreDefaultValue = false,
                                                     bool ignoreNullValue = false);
    template <class T>
    static Engine::JsonResult<std::string> Serialize(const T& target, bool ignoreDefaultValue = false,
                                                     bool ignoreNullValue = false) {
        return Serialize(Engine::ObjectRef::Of(const_cast<T&>(target)), ignoreDefaultValue, ignoreNullValue);
    }

    // A new T read with the reader converters. A failure is logged and returned.
    template <class T> static Engine::JsonResult<T> Deserialize(std::string_view target) {
        auto result = Engine::Json::Deserialize<T>(target, ReaderSettings());
        if (!result) {
            Detail::LogJsonReadError(Engine::TypeOf<T>().FullName(), result.Error());
        }
        return result;
    }
    static Engine::JsonResult<Engine::JsonCreated> Deserialize(std::string_view target,
                                                               const Engine::TypeInfo& objectType);

    // The safe reading: the caller's settings, else the built-in forms only. True with the value stored;
    // false (nothing logged, `value` unchanged) when the text cannot be read, and for an owning pointer
    // also when the text is "null". `silence` has no effect.
    template <class T>
    static bool TryDeserialize(std::string_view target, T& value, const Engine::JsonSettings* settings = nullptr,
                               [[maybe_unused]] bool silence = false) {
        auto result = Engine::Json::Deserialize<T>(target, settings ? *settings : SafeReaderSettings());
        if (!result) {
            return false;
        }
        if constexpr (Detail::IsSharedPtr<T>::value) {
            if (!*result) {
                return false;
            }
        }
        value = std::move(result).Value();
        return true;
    }
    static bool TryDeserialize(std::string_view target, const Engine::TypeInfo& objectType, Engine::JsonCreated& value,
                               bool silence = false);

    // The first object nested at `depth` (0: the outermost), cut out of the text; "{}" when none closes.
    // Braces inside strings do not count.
    static std::string ExtractObject(std::string_view json, int depth);

    // The writer converters: vectors, colours, buff records (declining), quaternions, integer vectors,
    // dates.
    static const Engine::JsonSettings& WriterSettings();
    // The reader converters: buff records, colours, vectors, quaternions, integer vectors, dates.
    static const Engine::JsonSettings& ReaderSettings();
    // The safe reading's converters: dates only (the engine's value types always have their forms).
    static const Engine::JsonSettings& SafeReaderSettings();
};

} // namespace VT
