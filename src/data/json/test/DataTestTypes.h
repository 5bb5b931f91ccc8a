/*
 * Declares small reflectable types for the JSON tests: an object nested in another, a body with an
 * optional name, and two asset records, one derived from the other.
 */
#pragma once

// Records of the data/json tests.

#include "engine/json/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <optional>
#include <string>

namespace VT::JsonTest {

class Nested {
    VT_REFLECTABLE(Nested);

public:
    struct Inner {
        VT_REFLECTABLE(Inner);
        int Value = 0;
    };
    Inner Child;
};

class Body {
    VT_REFLECTABLE(Body);

public:
    int Count = 0;
    // Empty until set; the tests expect an empty name to be written as null.
    std::optional<std::string> Name;
};

// Built-in records for the asset form.
class TestRecord : public Engine::DataAsset {
    VT_REFLECTABLE(TestRecord);

public:
    std::string Id;
    int Level = 0;
    std::shared_ptr<TestRecord> Next;
    const Engine::Color& Tint() const { return _tint; }

private:
    Engine::Color _tint;
};

class TestCard : public TestRecord {
    VT_REFLECTABLE(TestCard);

public:
    int Mana = 0;
};

} // namespace VT::JsonTest
