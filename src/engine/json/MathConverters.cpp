/*
 * Turns the engine's math value types into JSON nodes and back. Each converter recognises its
 * types by the address of their TypeInfo, and its Write and Read then cast the untyped value
 * pointer accordingly, so the TypeInfo passed in must describe what the pointer refers to. Reading
 * first sorts null from object and then pulls components by name through the typed helpers, which
 * all end in one lookup. Errors go to the context's Fail, which is expected not to return. The
 * converters change no state of their own while converting, and a target is assigned only after
 * its whole value has been read.
 */
#include "engine/json/MathConverters.h"

#include "engine/json/detail/JsonText.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/VectorInt.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace Engine {

namespace {

// A component: a number or numeric text under its name.
double Component(const JsonNode& node, const char* name, JsonReadContext& context) {
    // Needs an object node: callers have passed IsNullOrFail or checked is_object before they get
    // here.
    auto found = node.find(name);
    if (found == node.end()) {
        context.Fail(std::string("missing component \"") + name + "\"");
    }
    if (found->is_number()) {
        return found->get<double>();
    }
    if (found->is_string()) {
        // Accepts the strings "NaN", "Infinity" and "-Infinity" too, which is how FloatNode writes
        // non-finite floats, so such components can be read back.
        if (auto number = Detail::ParseNumberText(found->get_ref<const std::string&>())) {
            return *number;
        }
    }
    // No return follows, so this function is correct only as long as Fail never comes back to its
    // caller.
    context.Fail(std::string("component \"") + name + "\" is not a number");
}

float FloatComponent(const JsonNode& node, const char* name, JsonReadContext& context) {
    return static_cast<float>(Component(node, name, context));
}

// Goes through double, which holds every 32-bit integer exactly, so no digits are lost. 3.0 and
// the text "7" pass; 3.5 and 2147483648 fail.
int IntComponent(const JsonNode& node, const char* name, JsonReadContext& context) {
    const double number = Component(node, name, context);
    // NaN fails the first test because it is unequal to itself, and the infinities fail the range
    // tests. All of this has to come before the cast, since converting an out-of-range double to
    // int is undefined.
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        context.Fail(std::string("component \"") + name + "\" is not a 32-bit integer");
    }
    return static_cast<int>(number);
}

std::uint8_t ByteComponent(const JsonNode& node, const char* name, JsonReadContext& context) {
    // Rounding comes before the range check, so 255.4 becomes 255 and passes, while 255.5 goes to
    // the even 256 and fails. Likewise 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(Component(node, name, context)); // ties to even
    // Written as a negated in-range test so that NaN, for which both comparisons are false, fails
    // as well.
    if (!(rounded >= 0 && rounded <= 255)) {
        context.Fail(std::string("component \"") + name + "\" is outside 0..255");
    }
    return static_cast<std::uint8_t>(rounded);
}

// Null reads as the zero value; anything else must be an object.
bool IsNullOrFail(const JsonNode& node, const TypeInfo& type, JsonReadContext& context) {
    // True tells the caller to store its default value and look up no components; false guarantees
    // an object.
    if (node.is_null()) {
        return true;
    }
    if (!node.is_object()) {
        context.Fail("expected an object for " + type.FullName());
    }
    return false;
}

// Members are inserted in the order of the list, so callers choose the order by how they list
// them.
JsonNode Components(std::initializer_list<std::pair<const char*, float>> components) {
    JsonNode out = JsonNode::object();
    for (const auto& [name, value] : components) {
        out[name] = Detail::FloatNode(value);
    }
    return out;
}

WrapMode WrapComponent(const JsonNode& node, const char* name, JsonReadContext& context) {
    const int mode = IntComponent(node, name, context);
    // Checked before the cast, so that the enum only ever receives one of these five values; 3,
    // for instance, fails. A missing member fails already in IntComponent, which is why optional
    // modes are tested for presence by the caller.
    if (mode != 0 && mode != 1 && mode != 2 && mode != 4 && mode != 8) {
        context.Fail(std::string("\"") + name + "\" is not a wrap mode");
    }
    return static_cast<WrapMode>(mode);
}

} // namespace

// ---- vectors ----

bool OurVectorConverter::CanConvert(const TypeInfo& type) const {
    // The three switches act only here. Write and Read do not look at them, so a disabled kind is
    // still converted if they are called directly.
    return (EnableVector2 && &type == &TypeOf<Vector2>()) || (EnableVector3 && &type == &TypeOf<Vector3>()) ||
           (EnableVector4 && &type == &TypeOf<Vector4>());
}

JsonNode OurVectorConverter::Write(const void* value, const TypeInfo& type, JsonWriteContext&) const {
    if (&type == &TypeOf<Vector2>()) {
        const auto& v = *static_cast<const Vector2*>(value);
        return Components({{"x", v.x}, {"y", v.y}});
    }
    if (&type == &TypeOf<Vector3>()) {
        const auto& v = *static_cast<const Vector3*>(value);
        return Components({{"x", v.x}, {"y", v.y}, {"z", v.z}});
    }
    if (&type == &TypeOf<Vector4>()) {
        const auto& v = *static_cast<const Vector4*>(value);
        return Components({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
    }
    // A type that is none of the three becomes JSON null. Read has no such branch and treats
    // whatever is not Vector2 or Vector3 as a Vector4, so it must only be called for types this
    // converter handles.
    return nullptr;
}

// The value is built completely before it is assigned, so a failing component leaves the target as
// it was. C++ does not fix the order in which constructor arguments are evaluated, so with two bad
// components either may be the one reported.
void OurVectorConverter::Read(const JsonNode& node, void* value, const TypeInfo& type, JsonReadContext& context) const {
    const bool null = IsNullOrFail(node, type, context);
    if (&type == &TypeOf<Vector2>()) {
        *static_cast<Vector2*>(value) =
            null ? Vector2() : Vector2(FloatComponent(node, "x", context), FloatComponent(node, "y", context));
    } else if (&type == &TypeOf<Vector3>()) {
        *static_cast<Vector3*>(value) =
            null ? Vector3()
                 : Vector3(FloatComponent(node, "x", context), FloatComponent(node, "y", context),
                           FloatComponent(node, "z", context));
    } else {
        *static_cast<Vector4*>(value) =
            null ? Vector4()
                 : Vector4(FloatComponent(node, "x", context), FloatComponent(node, "y", context),
                           FloatComponent(node, "z", context), FloatComponent(node, "w", context));
    }
}

// ---- quaternions ----

bool OurQuaternionConverter::CanConvert(const TypeInfo& type) const {
    // Comparing addresses matches exactly this type; a type derived from it would not be taken.
    return &type == &TypeOf<Quaternion>();
}

JsonNode OurQuaternionConverter::Write(const void* value, const TypeInfo&, JsonWriteContext&) const {
    const auto& q = *static_cast<const Quaternion*>(value);
    return Components({{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}});
}

void OurQuaternionConverter::Read(const JsonNode& node, void* value, const TypeInfo& type,
                                  JsonReadContext& context) const {
    if (IsNullOrFail(node, type, context)) {
        *static_cast<Quaternion*>(value) = Quaternion();
        // Returning here keeps the component lookups below away from a null node, which has no
        // members to find.
        return;
    }
    *static_cast<Quaternion*>(value) =
        Quaternion(FloatComponent(node, "x", context), FloatComponent(node, "y", context),
                   FloatComponent(node, "z", context), FloatComponent(node, "w", context));
}

// ---- colours ----

bool OurColorConverter::CanConvert(const TypeInfo& type) const {
    return &type == &TypeOf<Color>() || &type == &TypeOf<Color32>();
}

JsonNode OurColorConverter::Write(const void* value, const TypeInfo& type, JsonWriteContext&) const {
    Color c;
    if (&type == &TypeOf<Color32>()) {
        const auto& b = *static_cast<const Color32*>(value);
        // The float divisor keeps this from being integer division: 51 becomes 0.2 and 255 becomes
        // 1, where whole numbers would give 0 for everything below 255.
        c = Color(b.r / 255.0F, b.g / 255.0F, b.b / 255.0F, b.a / 255.0F);
    } else {
        c = *static_cast<const Color*>(value);
    }
    return Components({{"a", c.a}, {"r", c.r}, {"g", c.g}, {"b", c.b}});
}

void OurColorConverter::Read(const JsonNode& node, void* value, const TypeInfo& type, JsonReadContext& context) const {
    const bool null = IsNullOrFail(node, type, context);
    if (&type == &TypeOf<Color32>()) {
        // Filled as a local and copied out at the end, so a failure on a later component does not
        // leave the target half changed. For null it is stored just as constructed.
        Color32 c;
        if (!null) {
            c.r = ByteComponent(node, "r", context);
            c.g = ByteComponent(node, "g", context);
            c.b = ByteComponent(node, "b", context);
            c.a = ByteComponent(node, "a", context);
        }
        *static_cast<Color32*>(value) = c;
        return;
    }
    *static_cast<Color*>(value) = null ? Color()
                                       : Color(FloatComponent(node, "r", context), FloatComponent(node, "g", context),
                                               FloatComponent(node, "b", context), FloatComponent(node, "a", context));
}

// ---- integer vectors ----

bool VectorIntConverter::CanConvert(const TypeInfo& type) const {
    return &type == &TypeOf<Vector2Int>() || &type == &TypeOf<Vector3Int>();
}

JsonNode VectorIntConverter::Write(const void* value, const TypeInfo& type, JsonWriteContext&) const {
    // Components is not used here because it takes floats, which cannot hold every int exactly
    // (16777217 would become 16777216). The ints are stored as JSON integers.
    JsonNode out = JsonNode::object();
    if (&type == &TypeOf<Vector2Int>()) {
        const auto& v = *static_cast<const Vector2Int*>(value);
        out["x"] = v.x;
        out["y"] = v.y;
    } else {
        const auto& v = *static_cast<const Vector3Int*>(value);
        out["x"] = v.x;
        out["y"] = v.y;
        out["z"] = v.z;
    }
    return out;
}

void VectorIntConverter::Read(const JsonNode& node, void* value, const TypeInfo& type, JsonReadContext& context) const {
    // Fractions and values beyond 32 bits are refused by IntComponent, not rounded or clamped.
    const bool null = IsNullOrFail(node, type, context);
    if (&type == &TypeOf<Vector2Int>()) {
        *static_cast<Vector2Int*>(value) =
            null ? Vector2Int() : Vector2Int(IntComponent(node, "x", context), IntComponent(node, "y", context));
    } else {
        *static_cast<Vector3Int*>(value) =
            null ? Vector3Int()
                 : Vector3Int(IntComponent(node, "x", context), IntComponent(node, "y", context),
                              IntComponent(node, "z", context));
    }
}

// ---- curves ----

bool AnimationCurveConverter::CanConvert(const TypeInfo& type) const {
    return &type == &TypeOf<AnimationCurve>();
}

JsonNode AnimationCurveConverter::Write(const void* value, const TypeInfo&, JsonWriteContext&) const {
    const auto& curve = *static_cast<const AnimationCurve*>(value);
    JsonNode keys = JsonNode::array();
    for (const Keyframe& key : curve.keys()) {
        JsonNode k = JsonNode::object();
        k["time"] = Detail::FloatNode(key.time);
        k["value"] = Detail::FloatNode(key.value);
        k["inTangent"] = Detail::FloatNode(key.inTangent);
        k["outTangent"] = Detail::FloatNode(key.outTangent);
        keys.push_back(std::move(k));
    }
    JsonNode out = JsonNode::object();
    out["keys"] = std::move(keys);
    // Stored as the enum's number, the form WrapComponent checks on the way back.
    out["preWrapMode"] = static_cast<int>(curve.preWrapMode());
    out["postWrapMode"] = static_cast<int>(curve.postWrapMode());
    return out;
}

void AnimationCurveConverter::Read(const JsonNode& node, void* value, const TypeInfo& type,
                                   JsonReadContext& context) const {
    // Starts from a default curve, which is also the result for null; members that are absent from
    // the object leave its settings in place.
    AnimationCurve curve;
    if (!IsNullOrFail(node, type, context)) {
        std::vector<Keyframe> keys;
        // An absent or null "keys" is accepted and gives a curve without keys; any other non-array
        // fails.
        if (auto found = node.find("keys"); found != node.end() && !found->is_null()) {
            if (!found->is_array()) {
                context.Fail("\"keys\" of a curve must be an array");
            }
            for (const JsonNode& k : *found) {
                if (!k.is_object()) {
                    context.Fail("a curve key must be an object");
                }
                // Time and value are required in every key. Keys are passed on in document order,
                // without sorting or checking for equal times here.
                Keyframe key(FloatComponent(k, "time", context), FloatComponent(k, "value", context));
                // Tangents are optional, and a missing one keeps what the Keyframe constructor
                // set. One that is present must be numeric, so an explicit null fails.
                if (k.contains("inTangent")) {
                    key.inTangent = FloatComponent(k, "inTangent", context);
                }
                if (k.contains("outTangent")) {
                    key.outTangent = FloatComponent(k, "outTangent", context);
                }
                keys.push_back(key);
            }
        }
        curve.setKeys(std::move(keys));
        // Tests presence only: an explicit null counts as present and fails in WrapComponent.
        if (node.contains("preWrapMode")) {
            curve.setPreWrapMode(WrapComponent(node, "preWrapMode", context));
        }
        if (node.contains("postWrapMode")) {
            curve.setPostWrapMode(WrapComponent(node, "postWrapMode", context));
        }
    }
    *static_cast<AnimationCurve*>(value) = std::move(curve);
}

} // namespace Engine
