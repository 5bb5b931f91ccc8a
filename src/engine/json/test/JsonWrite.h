#pragma once

// Writing a value in the JSON tests: the text, or an empty one after a failed expectation.

#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine::JsonTest {

inline JsonSettings Compact() {
    JsonSettings settings;
    settings.Indented = false;
    return settings;
}

inline std::string Write(const auto& value, JsonSettings settings = {}) {
    auto text = Json::Serialize(value, settings);
    EXPECT_TRUE(text) << text.Error();
    return text ? *text : std::string();
}

} // namespace Engine::JsonTest
