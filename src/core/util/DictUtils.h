#pragma once

#include "engine/reflect/TypeInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace VT {

// Typed reads from loosely typed dictionaries (string keys, Engine::Any values; std::map or
// std::unordered_map with heterogeneous or std::string lookup).
class DictUtils {
public:
    // The stored value's standard text (an empty box gives empty text), or the default when the key is absent.
    template <class Map>
    static std::string ExtractData(const Map& dictionary, std::string_view key, std::string_view defaultValue) {
        auto found = dictionary.find(std::string(key));
        return found == dictionary.end() ? std::string(defaultValue) : Engine::ToText(found->second);
    }
    static std::string ExtractData(const auto& dictionary, std::string_view key, const char* defaultValue) {
        return ExtractData(dictionary, key, std::string_view(defaultValue));
    }

    // The stored value as a 32-bit integer: integers as they are, fractions rounded to the nearest integer
    // (ties to even), booleans as 1 or 0, numeric text parsed, an empty box 0; the default when the key is
    // absent. Text that is not a number throws std::invalid_argument and a value outside the 32-bit range
    // std::out_of_range, as the conversion does; nothing is caught.
    template <class Map> static int ExtractData(const Map& dictionary, std::string_view key, int defaultValue) {
        auto found = dictionary.find(std::string(key));
        return found == dictionary.end() ? defaultValue : ToInt32(found->second);
    }

    // converter(stored value), or the default when the key is absent.
    template <class Map, class T, class Converter>
    static T ExtractData(const Map& dictionary, std::string_view key, T defaultValue, Converter converter) {
        auto found = dictionary.find(std::string(key));
        return found == dictionary.end() ? std::move(defaultValue) : static_cast<T>(converter(found->second));
    }

    // The standard conversion behind the integer form.
    static int ToInt32(const Engine::Any& value);
};

} // namespace VT
