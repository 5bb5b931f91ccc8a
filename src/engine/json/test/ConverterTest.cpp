/*
 * Checks how converters turn vectors, colours, curves and polymorphic shapes into JSON text and
 * back. Most write tests go through WriteCompact and compare the whole text, so member order and
 * number format are part of what is fixed here. The read tests feed hand-written JSON to
 * Json::Deserialize and look at the object or at a fragment of the error. Converters travel inside
 * a JsonSettings, so the same settings object has to be passed to a call for its converters to
 * take part.
 */
#include "engine/json/Json.h"
#include "engine/json/JsonConverter.h"
#include "engine/json/MathConverters.h"
#include "engine/json/test/JsonTestTypes.h"
#include "engine/json/test/JsonWrite.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/VectorInt.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Engine::JsonTest {
namespace {

// Compact settings keep the result on one line, which lets the tests compare it with a raw string
// literal.
std::string WriteCompact(const auto& value) { return Write(value, Compact()); }

TEST(MathConverters, WriteOneMemberPerComponent) {
    EXPECT_EQ(WriteCompact(Vector2(0.5F, -1)), R"({"x":0.5,"y":-1.0})");
    EXPECT_EQ(WriteCompact(Vector3(1, 2.5F, -3)), R"({"x":1.0,"y":2.5,"z":-3.0})");
    EXPECT_EQ(WriteCompact(Vector4(1, 2, 3, 4)), R"({"x":1.0,"y":2.0,"z":3.0,"w":4.0})");
    EXPECT_EQ(WriteCompact(Quaternion(0, 0, 0, 1)), R"({"x":0.0,"y":0.0,"z":0.0,"w":1.0})");
    // Colours put "a" first, ahead of r, g and b.
    EXPECT_EQ(WriteCompact(Color(0.25F, 0.5F, 0.75F, 1)), R"({"a":1.0,"r":0.25,"g":0.5,"b":0.75})");
    // Bytes are written as fractions of 255: 128 / 255 gives 0.5019608, the shortest text that
    // still names that float.
    EXPECT_EQ(WriteCompact(Color32(255, 0, 128, 255)), R"({"a":1.0,"r":1.0,"g":0.0,"b":0.5019608})");
    EXPECT_EQ(WriteCompact(Vector2Int(3, -4)), R"({"x":3,"y":-4})");
    EXPECT_EQ(WriteCompact(std::optional<Vector3>()), "null");
}

TEST(MathConverters, ReadTheirFormsAndNullAsZero) {
    // Components are found by name, so their order is free. A number inside a string is accepted
    // and an unknown member is skipped.
    auto v = Json::Deserialize<Vector3>(R"({"z":-3,"x":1,"y":"2.5","extra":true})");
    ASSERT_TRUE(v) << v.Error();
    EXPECT_TRUE(v->Equals(Vector3(1, 2.5F, -3)));

    // Null gives four zeros and not the identity rotation, whose w would be 1.
    auto q = Json::Deserialize<Quaternion>("null");
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->Equals(Quaternion(0, 0, 0, 0)));
    // Reading keeps the components as given: a length of 2 is not scaled down to 1.
    auto unnormalised = Json::Deserialize<Quaternion>(R"({"x":2,"y":0,"z":0,"w":0})");
    ASSERT_TRUE(unnormalised);
    EXPECT_EQ(unnormalised->x, 2.0F);

    // Reading takes each number as a byte value, while writing produces fractions, so the writer's
    // text does not round trip: 128 is written as 0.5019608 and comes back as 1.
    auto fromFloats = Json::Deserialize<Color32>(R"({"a":1.0,"r":1.0,"g":0.0,"b":0.5019608})");
    ASSERT_TRUE(fromFloats) << fromFloats.Error();
    EXPECT_EQ(fromFloats->r, 1);
    EXPECT_EQ(fromFloats->g, 0);
    EXPECT_EQ(fromFloats->b, 1);
    EXPECT_EQ(fromFloats->a, 1);
    auto fromBytes = Json::Deserialize<Color32>(R"({"r":255,"g":0,"b":128,"a":254.5})");
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->b, 128);
    EXPECT_EQ(fromBytes->a, 254); // ties to even
    auto zero = Json::Deserialize<Color32>("null");
    ASSERT_TRUE(zero);
    // No component can be negative, so a sum of zero means that each of the four is zero.
    EXPECT_EQ(zero->r + zero->g + zero->b + zero->a, 0);

    auto color = Json::Deserialize<Color>(R"({"r":0.25,"g":0.5,"b":0.75,"a":1})");
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->Equals(Color(0.25F, 0.5F, 0.75F, 1)));
}

TEST(MathConverters, FailOnMissingOrBadComponents) {
    EXPECT_FALSE(Json::Deserialize<Vector2>(R"({"x":1})"));
    // Null stands for zero only as the whole value; as a single component it is an error.
    EXPECT_FALSE(Json::Deserialize<Vector3>(R"({"x":1,"y":2,"z":null})"));
    EXPECT_FALSE(Json::Deserialize<Vector3>("[1,2,3]"));
    // Byte components must lie in 0 to 255, so 256 and -1 fail instead of wrapping or being
    // clamped.
    EXPECT_FALSE(Json::Deserialize<Color32>(R"({"r":256,"g":0,"b":0,"a":0})"));
    EXPECT_FALSE(Json::Deserialize<Color32>(R"({"r":-1,"g":0,"b":0,"a":0})"));
    EXPECT_FALSE(Json::Deserialize<Vector2Int>(R"({"x":1.5,"y":0})"));
}

TEST(MathConverters, VectorKindsCanBeSwitchedOff) {
    // One flag per vector size, 2, 3 and 4 in that order. Quaternion is not covered by this
    // converter whatever the flags are.
    OurVectorConverter converter(true, false, true);
    EXPECT_TRUE(converter.CanConvert(TypeOf<Vector2>()));
    EXPECT_FALSE(converter.CanConvert(TypeOf<Vector3>()));
    EXPECT_TRUE(converter.CanConvert(TypeOf<Vector4>()));
    EXPECT_FALSE(converter.CanConvert(TypeOf<Quaternion>()));
}

TEST(MathConverters, CurvesRoundTrip) {
    // The second key gives only time and value, so both of its tangents are 0 in the text below.
    AnimationCurve curve({Keyframe(0, 1, 0, 2), Keyframe(1, 3)});
    curve.setPostWrapMode(WrapMode::Loop);
    auto text = WriteCompact(curve);
    // Wrap modes are written as numbers. Only the post mode was set, to Loop, which is 2; the 8 is
    // the mode the curve starts with.
    EXPECT_EQ(text, R"({"keys":[{"time":0.0,"value":1.0,"inTangent":0.0,"outTangent":2.0},)"
                    R"({"time":1.0,"value":3.0,"inTangent":0.0,"outTangent":0.0}],"preWrapMode":8,"postWrapMode":2})");
    auto back = Json::Deserialize<AnimationCurve>(text);
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back->length(), 2);
    // Halfway between the keys the result depends on the tangents too, so this catches a tangent
    // lost on the way.
    EXPECT_EQ(back->Evaluate(0.5F), curve.Evaluate(0.5F));
    EXPECT_EQ(back->postWrapMode(), WrapMode::Loop);
    EXPECT_FALSE(Json::Deserialize<AnimationCurve>(R"({"keys":[],"preWrapMode":3})"));
}

// A converter of the settings comes before the built-in one.
class UpperVectorConverter final : public JsonConverter {
public:
    // Types are compared by the address of their TypeInfo, so this accepts Vector2 and nothing
    // else.
    bool CanConvert(const TypeInfo& type) const override { return &type == &TypeOf<Vector2>(); }
    // The untyped pointer may be cast because CanConvert lets only Vector2 through. The casts cut
    // toward zero, so 1.7 becomes 1, and the context then writes the integer vector by that type's
    // own rules.
    JsonNode Write(const void* value, const TypeInfo&, JsonWriteContext& context) const override {
        const auto& v = *static_cast<const Vector2*>(value);
        const Vector2Int rounded(static_cast<int>(v.x), static_cast<int>(v.y));
        return context.Write(&rounded, TypeOf<Vector2Int>());
    }
    bool CanRead() const override { return false; }
};

TEST(MathConverters, SettingsConvertersComeFirst) {
    JsonSettings settings = Compact();
    settings.Converters.push_back(std::make_shared<UpperVectorConverter>());
    auto text = Json::Serialize(Vector2(1.7F, 2.2F), settings);
    ASSERT_TRUE(text);
    // Whole numbers show which converter ran, as the built-in one would have written 1.7 and 2.2.
    EXPECT_EQ(*text, R"({"x":1,"y":2})");
    // It declines reading: the built-in converter reads.
    auto back = Json::Deserialize<Vector2>(*text, settings);
    ASSERT_TRUE(back) << back.Error();
    EXPECT_TRUE(back->Equals(Vector2(1, 2)));
}

// Settings for reading the Shape hierarchy: the converter is given the base class by its full C++
// name, and the binder turns dotted names in "$type" into types.
JsonSettings Polymorphic() {
    JsonSettings settings = Compact();
    settings.Converters.push_back(std::make_shared<PolymorphicConverter>(
        "Engine::JsonTest::Shape", std::make_shared<DottedTypeBinder>("Test.Module")));
    return settings;
}

TEST(PolymorphicReading, MakesTheClassNamedInType) {
    // "$type" comes after "Radius" in the first shape, so it must be found wherever it stands. The
    // class name of "Main" has no module part, which is also accepted.
    auto drawing =
        Json::Deserialize<Drawing>(R"({"Shapes":[{"Radius":2,"$type":"Engine.JsonTest.Circle, Test.Module","Layer":1},)"
                                   R"({"$type":"Engine.JsonTest.Square, Test.Module","Side":3}],)"
                                   R"("Main":{"$type":"Engine.JsonTest.Circle","Radius":5}})",
                                   Polymorphic());
    ASSERT_TRUE(drawing) << drawing.Error();
    ASSERT_EQ(drawing->Shapes.size(), 2U);
    auto* circle = dynamic_cast<Circle*>(drawing->Shapes[0].get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->Radius, 2.0F);
    EXPECT_EQ(circle->Layer, 1);
    auto* square = dynamic_cast<Square*>(drawing->Shapes[1].get());
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Side, 3.0F);
    ASSERT_TRUE(drawing->Main);
    EXPECT_EQ(drawing->Main->Radius, 5.0F);

    // Written by the member rules, without "$type".
    auto text = Json::Serialize(*drawing, Polymorphic());
    ASSERT_TRUE(text);
    // Since "$type" is not written, this text cannot be read back into Shapes: an element such as
    // {"Layer":1} is refused.
    EXPECT_EQ(*text, R"({"Shapes":[{"Layer":1,"Radius":2.0},{"Layer":0,"Side":3.0}],"Main":{"Layer":0,"Radius":5.0}})");
}

TEST(PolymorphicReading, AnObjectOfTheHierarchyReadsAtTopLevel) {
    // An asset whose own class belongs to the hierarchy: the converter chooses nothing, the mapping reads it.
    auto circle = Json::Deserialize<Circle>(R"({"$type":"Engine.JsonTest.Circle, Test.Module","Radius":4,"Layer":2})",
                                            Polymorphic());
    ASSERT_TRUE(circle) << circle.Error();
    EXPECT_EQ(circle->Radius, 4.0F);
    EXPECT_EQ(circle->Layer, 2);
}

TEST(PolymorphicReading, RefusesWhatItCannotMake) {
    struct Case {
        const char* text;
        const char* error; // empty: reads, with the shape absent
    };
    // A known class with the wrong module counts as unknown. Square is a Shape, yet it is refused
    // for "Main", which holds a Circle.
    const Case cases[] = {
        {R"({"Shapes":[{"Layer":1}]})", "cannot make an object of Engine::JsonTest::Shape"},
        {R"({"Shapes":[{"$type":"Engine.JsonTest.Triangle, Test.Module"}]})", "names no known class"},
        {R"({"Shapes":[{"$type":"Engine.JsonTest.Circle, Other.Module"}]})", "names no known class"},
        {R"({"Shapes":[{"$type":7}]})", "must be a class name"},
        {R"({"Main":{"$type":"Engine.JsonTest.Square, Test.Module"}})", "is not a Engine::JsonTest::Circle"},
        {R"({"Shapes":[{"$type":"Engine.JsonTest.Unrelated, Test.Module","X":1}]})", ""},
    };
    for (const Case& c : cases) {
        auto drawing = Json::Deserialize<Drawing>(c.text, Polymorphic());
        if (*c.error == '\0') {
            ASSERT_TRUE(drawing) << c.text << " -> " << drawing.Error();
            ASSERT_EQ(drawing->Shapes.size(), 1U);
            // The element keeps its place in the list as a null pointer, so the size is still 1.
            EXPECT_FALSE(drawing->Shapes[0]);
        } else {
            ASSERT_FALSE(drawing) << c.text;
            EXPECT_NE(drawing.Error().find(c.error), std::string::npos) << drawing.Error();
        }
    }
}

TEST(DottedTypeBinder, NamesAndResolvesRegisteredTypes) {
    DottedTypeBinder binder("Test.Module");
    // The binder swaps "::" for "." and appends the module. When resolving, the space after the
    // comma and the module itself are optional, but a module that is given must match in full:
    // "Test" does not pass for "Test.Module".
    EXPECT_EQ(binder.NameOf(TypeOf<Circle>()), "Engine.JsonTest.Circle, Test.Module");
    EXPECT_EQ(binder.Resolve("Engine.JsonTest.Circle, Test.Module"), &TypeOf<Circle>());
    EXPECT_EQ(binder.Resolve("Engine.JsonTest.Circle,Test.Module"), &TypeOf<Circle>());
    EXPECT_EQ(binder.Resolve("Engine.JsonTest.Circle"), &TypeOf<Circle>());
    EXPECT_EQ(binder.Resolve("Engine.JsonTest.Circle, Test"), nullptr);
    EXPECT_EQ(binder.Resolve(""), nullptr);
}

} // namespace
} // namespace Engine::JsonTest
