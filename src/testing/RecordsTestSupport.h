#pragma once

// Helpers of the record tests: private members set by name through the registry, JSON read and written the
// game's way, and the member names of a written object.

#include "data/json/JsonSerializationExtension.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeInfo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::DataContainers::Testing {

// Sets a registered member (own or inherited, private included) of the object.
template <class T, class V> void SetMember(T& object, std::string_view name, V value) {
    const Engine::MemberInfo* member = Engine::DynamicTypeOf(object).FindMember(name);
    ASSERT_NE(member, nullptr) << name;
    ASSERT_TRUE(member->Set(Engine::ObjectRef::Of(object), Engine::Any(std::move(value)))) << name;
}

template <class T> T Read(std::string_view json) {
    auto result = JsonSerializationExtension::Deserialize<T>(json);
    EXPECT_TRUE(result.Ok()) << result.Error();
    return result.Ok() ? std::move(result).Value() : T{};
}

// The object's JSON text, written the game's way (empty, and a failed expectation, when it cannot be).
std::string Write(const auto& object) {
    auto text = JsonSerializationExtension::Serialize(object);
    EXPECT_TRUE(text.Ok()) << text.Error();
    return text.Ok() ? *text : std::string();
}

// The words of a space-separated list of names, as a test writes the names it expects.
inline std::vector<std::string> Split(std::string_view names) {
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start < names.size()) {
        const std::size_t end = std::min(names.find(' ', start), names.size());
        if (end > start) {
            list.emplace_back(names.substr(start, end - start));
        }
        start = end + 1;
    }
    return list;
}

inline Engine::JsonNode Written(Engine::ObjectRef object) {
    auto text = JsonSerializationExtension::Serialize(object);
    EXPECT_TRUE(text.Ok()) << text.Error();
    return Engine::JsonNode::parse(text.Ok() ? *text : std::string("{}"));
}
template <class T> Engine::JsonNode Written(const T& object) {
    return Written(Engine::ObjectRef::Of(const_cast<T&>(object)));
}

inline std::vector<std::string> Keys(const Engine::JsonNode& node) {
    std::vector<std::string> keys;
    for (const auto& item : node.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

} // namespace VT::DataContainers::Testing
