/*
 * Fixes the converters with which JSON is written and read, and passes the work itself to
 * Engine::Json. Three settings objects are built on first use and shared by later calls: one for
 * writing, one for ordinary reading and one for the safe reading. Ordinary reading logs a failure
 * and returns it, while the safe reading answers with false alone. ExtractObject stands apart: it
 * cuts an object out of the text by counting braces, without parsing it.
 */
#include "data/json/JsonSerializationExtension.h"

#include "core/util/KLogger.h"
#include "data/json/BuffDataConverter.h"
#include "data/json/DateTimeConverter.h"
#include "engine/json/JsonScan.h"
#include "engine/json/MathConverters.h"

#include <memory>

namespace VT {

namespace {

// The converters match those of MakeReaderSettings but stand in a different order. A converter
// added for a new type belongs in both lists if its form is to be written and read back.
Engine::JsonSettings MakeWriterSettings() {
    Engine::JsonSettings settings;
    settings.Converters = {
        std::make_shared<Engine::OurVectorConverter>(), std::make_shared<Engine::OurColorConverter>(),
        std::make_shared<BuffDataConverter>(),          std::make_shared<Engine::OurQuaternionConverter>(),
        std::make_shared<Engine::VectorIntConverter>(), std::make_shared<DateTimeConverter>(),
    };
    return settings;
}

Engine::JsonSettings MakeReaderSettings() {
    Engine::JsonSettings settings;
    settings.Converters = {
        std::make_shared<BuffDataConverter>(),          std::make_shared<Engine::OurColorConverter>(),
        std::make_shared<Engine::OurVectorConverter>(), std::make_shared<Engine::OurQuaternionConverter>(),
        std::make_shared<Engine::VectorIntConverter>(), std::make_shared<DateTimeConverter>(),
    };
    return settings;
}

Engine::JsonSettings MakeSafeReaderSettings() {
    Engine::JsonSettings settings;
    settings.Converters = {std::make_shared<DateTimeConverter>()};
    return settings;
}

} // namespace

void Detail::LogJsonReadError(std::string_view typeName, const std::string& error) {
    KLogger::LogError("[Json] Cannot read " + std::string(typeName) + ": " + error);
}

Engine::JsonResult<std::string> JsonSerializationExtension::Serialize(Engine::ObjectRef target, bool ignoreDefaultValue,
                                                                      bool ignoreNullValue) {
    if (!ignoreDefaultValue && !ignoreNullValue) {
        return Engine::Json::Serialize(target, WriterSettings());
    }
    // The flags go on a copy, because WriterSettings returns the one object that other calls
    // share.
    Engine::JsonSettings settings = WriterSettings();
    settings.IgnoreDefaultValues = ignoreDefaultValue;
    settings.IgnoreNullValues = ignoreNullValue;
    return Engine::Json::Serialize(target, settings);
}

Engine::JsonResult<Engine::JsonCreated> JsonSerializationExtension::Deserialize(std::string_view target,
                                                                                const Engine::TypeInfo& objectType) {
    auto result = Engine::Json::Deserialize(target, objectType, ReaderSettings());
    if (!result) {
        Detail::LogJsonReadError(objectType.FullName(), result.Error());
    }
    return result;
}

bool JsonSerializationExtension::TryDeserialize(std::string_view target, const Engine::TypeInfo& objectType,
                                                Engine::JsonCreated& value, bool /*silence*/) {
    auto result = Engine::Json::Deserialize(target, objectType, SafeReaderSettings());
    // A read can succeed and still create no object; that counts as a failure here, so a true
    // result comes with an object in value.
    if (!result || !result->Object) {
        return false;
    }
    value = std::move(result).Value();
    return true;
}

// Level is the nesting of the innermost open object, -1 outside all of them. With {"a":{"b":1}}
// and depth 1, the second opening brace raises level to 1 and sets start, and the first closing
// brace cuts out {"b":1}.
std::string JsonSerializationExtension::ExtractObject(std::string_view json, int depth) {
    int level = -1;
    std::size_t start = 0;
    std::string found = "{}";
    Engine::ForEachBracket(json, [&](char c, std::size_t i) {
        if (c == '{') {
            if (++level == depth) {
                start = i;
            }
        } else if (c == '}') {
            if (level == depth) {
                found = std::string(json.substr(start, i - start + 1));
                // Stops the scan at the first match, so later siblings at the same depth cannot
                // replace it.
                return false;
            }
            --level;
        }
        return true;
    });
    return found;
}

const Engine::JsonSettings& JsonSerializationExtension::WriterSettings() {
    // The object is made once and deliberately not deleted, so the returned reference stays valid
    // even for code that runs during static destruction. The two readers below do the same.
    static const auto* settings = new Engine::JsonSettings(MakeWriterSettings());
    return *settings;
}

const Engine::JsonSettings& JsonSerializationExtension::ReaderSettings() {
    static const auto* settings = new Engine::JsonSettings(MakeReaderSettings());
    return *settings;
}

const Engine::JsonSettings& JsonSerializationExtension::SafeReaderSettings() {
    static const auto* settings = new Engine::JsonSettings(MakeSafeReaderSettings());
    return *settings;
}

} // namespace VT
