#pragma once

// Converters of the engine's value types: vectors, quaternions and colours as small objects with one member
// per component, integer vectors, and curves for the asset form. The mapping falls back on them for these
// types when no converter of the settings takes them, so these types always have a JSON form.
//
// Reading, for every one of them: JSON null gives the all-zero value (the quaternion (0, 0, 0, 0), not the
// identity); otherwise the object's component members are looked up by name, in any order, others ignored.
// A missing component, or one that is neither a number nor numeric text, fails the read.

#include "engine/json/JsonConverter.h"

namespace Engine {

// Vector2 {"x","y"}, Vector3 {"x","y","z"}, Vector4 {"x","y","z","w"}, each kind when enabled.
class OurVectorConverter final : public JsonConverter {
public:
    OurVectorConverter() = default;
    OurVectorConverter(bool enableVector2, bool enableVector3, bool enableVector4)
        : EnableVector2(enableVector2), EnableVector3(enableVector3), EnableVector4(enableVector4) {}

    bool EnableVector2 = true;
    bool EnableVector3 = true;
    bool EnableVector4 = true;

    bool CanConvert(const TypeInfo& type) const override;
    JsonNode Write(const void* value, const TypeInfo& type, JsonWriteContext& context) const override;
    void Read(const JsonNode& node, void* value, const TypeInfo& type, JsonReadContext& context) const override;
};

// Quaternion {"x","y","z","w"}, read without normalising.
class OurQuaternionConverter final : public JsonConverter {
public:
    bool CanConvert(const TypeInfo& type) const override;
    JsonNode Write(const void* value, const TypeInfo& type, JsonWriteContext& context) const override;
    void Read(const JsonNode& node, void* value, const TypeInfo& type, JsonReadContext& context) const override;
};

// Color and Color32, both written as float components in the order "a", "r", "g", "b" (a Color32 divided
// by 255). A Color32 reads each component as an integer 0..255 (fractions rounded half to even; outside
// the range fails).
class OurColorConverter final : public JsonConverter {
public:
    bool CanConvert(const TypeInfo& type) const override;
    JsonNode Write(const void* value, const TypeInfo& type, JsonWriteContext& context) const override;
    void Read(const JsonNode& node, void* value, const TypeInfo& type, JsonReadContext& context) const override;
};

// Vector2Int and Vector3Int {"x","y"(,"z")} with integer components.
class VectorIntConverter final : public JsonConverter {
public:
    bool CanConvert(const TypeInfo& type) const override;
    JsonNode Write(const void* value, const TypeInfo& type, JsonWriteContext& context) const override;
    void Read(const JsonNode& node, void* value, const TypeInfo& type, JsonReadContext& context) const override;
};

// AnimationCurve {"keys": [{"time","value","inTangent","outTangent"}...], "preWrapMode", "postWrapMode"}
// (wrap modes as numbers; absent members keep the curve's defaults). Authored data only.
class AnimationCurveConverter final : public JsonConverter {
public:
    bool CanConvert(const TypeInfo& type) const override;
    JsonNode Write(const void* value, const TypeInfo& type, JsonWriteContext& context) const override;
    void Read(const JsonNode& node, void* value, const TypeInfo& type, JsonReadContext& context) const override;
};

} // namespace Engine
