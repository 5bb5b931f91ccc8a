/*
 * Reparses frames into compact JSON so whitespace cannot affect comparisons; invalid input returns
 * marked.
 */
#include "PushFixture.h"

#include "engine/json/Json.h"

namespace VT::Testing {

std::string Compact(const std::string& frame) {
    auto value = Engine::JsonValue::Parse(frame);
    return value ? value.Value().Dump() : "<not JSON: " + frame + ">";
}

} // namespace VT::Testing
