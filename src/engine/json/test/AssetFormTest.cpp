/*
 * Checks the asset form of the JSON mapping against the default one, along with member marks and
 * the lifetime of data assets. The fixture sets up settings whose callbacks turn references into
 * objects of a small table and back, and its tests read or write sheets through them. Two separate
 * tests at the end need no fixture.
 */
#include "engine/json/DataAsset.h"
#include "engine/json/Json.h"
#include "engine/json/JsonConverter.h"
#include "engine/json/test/JsonTestTypes.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::JsonTest {
namespace {

// The asset form with references into a small table of named sheets.
struct AssetForm : ::testing::Test {
    // Keyed by asset path. The table shares ownership of its sheets, so tests can compare pointers
    // to see whether a reference led to the very same object.
    std::map<std::string, std::shared_ptr<Sheet>> assets;
    JsonSettings settings;

    AssetForm() {
        auto base = std::make_shared<Sheet>();
        base->Id = "base";
        base->SetAssetPath("Sheets/Base");
        assets["Sheets/Base"] = base;

        // Compact output lets a test compare the whole text literally.
        settings.Indented = false;
        settings.AssetForm = true;
        settings.Binder = std::make_shared<DottedTypeBinder>("Test.Module");
        // Captures the fixture and looks in the table at the time of the call, so sheets added
        // later by a test would be found too.
        settings.ResolveReference = [this](std::string_view path, const TypeInfo& kind) -> JsonCreated {
            auto found = assets.find(std::string(path));
            // The table holds only sheets, so a reference is resolved only where a Sheet fits the
            // kind asked for. An empty result makes the read fail, as RefusesBrokenReferences
            // shows for an unknown path.
            if (found == assets.end() || !TypeOf<Sheet>().DerivesFrom(kind)) {
                return {};
            }
            return {found->second, &TypeOf<Sheet>()};
        };
        // The reverse of ResolveReference: a sheet from the table gives "Sheets/Base", the key it
        // is stored under.
        settings.ReferenceOf = [](ObjectRef object) -> std::string {
            auto* asset = object.As<DataAsset>();
            return asset ? asset->AssetPath() : std::string();
        };
    }
};

TEST_F(AssetForm, MapsAuthoredMembersThatBackendJsonNeverSees) {
    const char* text = R"({"$type":"Engine.JsonTest.Sheet, Test.Module","Id":"s1","_private":"p",)"
                       R"("Curve":{"keys":[{"time":0,"value":2}]},"Parent":{"$ref":"Sheets/Base"},)"
                       R"("Figure":{"$type":"Engine.JsonTest.Square, Test.Module","Side":2}})";
    auto sheet = Json::Deserialize<Sheet>(text, settings);
    ASSERT_TRUE(sheet) << sheet.Error();
    EXPECT_EQ(sheet->Private(), "p");
    // With a single key of value 2 at time 0, the curve yields 2 at time 5 as well.
    EXPECT_EQ(sheet->Curve.Evaluate(5), 2.0F);
    EXPECT_EQ(sheet->Parent, assets["Sheets/Base"]); // the shared object itself
    ASSERT_TRUE(dynamic_cast<Square*>(sheet->Figure.get()));

    // The backend mapping knows none of it (and cannot make an abstract Shape without "$type").
    EXPECT_FALSE(Json::Deserialize<Sheet>(text));
    // The same members without "Figure", whose abstract type made the read above fail, so that the
    // remaining differences can be seen.
    auto plain = Json::Deserialize<Sheet>(R"({"Id":"s1","_private":"p","Curve":{"keys":[{"time":0,"value":2}]},)"
                                          R"("Parent":{"$ref":"Sheets/Base"}})");
    ASSERT_TRUE(plain) << plain.Error();
    EXPECT_EQ(plain->Private(), "");
    EXPECT_EQ(plain->Curve.length(), 0);
    ASSERT_TRUE(plain->Parent);
    // Without the asset form "$ref" is no reference, so Parent is a newly made sheet.
    EXPECT_NE(plain->Parent, assets["Sheets/Base"]);
}

TEST_F(AssetForm, TellsOfEveryNameItSkips) {
    std::vector<std::string> skipped;
    // Collects into a local by reference, so the callback may only run while this test body is
    // active.
    settings.OnSkippedMember = [&](const TypeInfo& type, std::string_view name, std::string_view path) {
        skipped.push_back(type.Name() + " " + std::string(name) + " at '" + std::string(path) + "'");
    };
    // "id" differs from the member only in case, whereas "Idd" and "Sid" match nothing. The
    // reported path is that of the containing object: empty at the root, 'Figure' for the nested
    // square.
    const char* text = R"({"$type":"Engine.JsonTest.Sheet, Test.Module","id":"s1","Idd":"x",)"
                       R"("Figure":{"$type":"Engine.JsonTest.Square, Test.Module","Side":2,"Sid":3}})";
    auto sheet = Json::Deserialize<Sheet>(text, settings);
    ASSERT_TRUE(sheet) << sheet.Error();
    // Names matched ignoring case and "$type" are read, not skipped.
    EXPECT_EQ(skipped, (std::vector<std::string>{"Sheet Idd at ''", "Square Sid at 'Figure'"}));
}

TEST_F(AssetForm, WritesTheClassReferencesAndAuthoredMembers) {
    Sheet sheet;
    sheet.Id = "s1";
    sheet.Parent = assets["Sheets/Base"];
    sheet.Figure = std::make_shared<Circle>();
    auto text = Json::Serialize(sheet, settings);
    ASSERT_TRUE(text) << text.Error();
    // Pins member order and number forms too: the integer Layer prints as 0, the float Radius as
    // 0.0. The untouched curve shows its default wrap modes, 8 and 8.
    EXPECT_EQ(*text,
              R"({"$type":"Engine.JsonTest.Sheet, Test.Module","Id":"s1","Parent":{"$ref":"Sheets/Base"},)"
              R"("Curve":{"keys":[],"preWrapMode":8,"postWrapMode":8},)"
              R"("Figure":{"$type":"Engine.JsonTest.Circle, Test.Module","Layer":0,"Radius":0.0},"_private":""})");
    auto back = Json::Deserialize<Sheet>(*text, settings);
    ASSERT_TRUE(back) << back.Error();
    // Pointer equality holds because the path is resolved through the table again, not copied into
    // a new sheet.
    EXPECT_EQ(back->Parent, sheet.Parent);
    EXPECT_TRUE(dynamic_cast<Circle*>(back->Figure.get()));
}

TEST_F(AssetForm, RefusesBrokenReferences) {
    // One path that the table lacks, and one "$ref" that is a number, not a string. Both errors
    // have to name the member where the read stopped.
    for (const char* text : {R"({"Parent":{"$ref":"Sheets/Missing"}})", R"({"Parent":{"$ref":3}})"}) {
        auto sheet = Json::Deserialize<Sheet>(text, settings);
        ASSERT_FALSE(sheet) << text;
        EXPECT_NE(sheet.Error().find("(at \"Parent\")"), std::string::npos) << sheet.Error();
    }
    // A "$ref" among other members is an ordinary object.
    auto inline_ = Json::Deserialize<Sheet>(R"({"Parent":{"$ref":"Sheets/Base","Id":"own"}})", settings);
    ASSERT_TRUE(inline_) << inline_.Error();
    // The Id "own" comes from the inline object; resolving the reference would have given "base".
    EXPECT_EQ(inline_->Parent->Id, "own");
}

TEST(AssetMarks, UnknownMemberNamesAreLogged) {
    // Has to exist before the call below in order to catch its message.
    LogCapture log;
    EXPECT_FALSE(Json::MarkAssetSerialized(TypeOf<Reward>(), "Kind, Colour"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Engine::JsonTest::Reward has no registered member \"Colour\""));
    // The call returns false because of "Colour", yet the valid "Kind" listed before it is still
    // marked. "Amount" was not listed and stays unmarked.
    EXPECT_TRUE(Json::IsAssetSerialized(*TypeOf<Reward>().FindMember("Kind")));
    EXPECT_FALSE(Json::IsAssetSerialized(*TypeOf<Reward>().FindMember("Amount")));
}

TEST(DataAssets, TestAsGoneOnceDestroyed) {
    auto asset = std::make_shared<Sheet>();
    EXPECT_TRUE(IsAlive(asset));
    // The shared pointer still holds the object afterwards; being alive depends on Destroy, not on
    // ownership. A null pointer counts as not alive too.
    asset->Destroy();
    EXPECT_FALSE(IsAlive(asset));
    EXPECT_FALSE(IsAlive(std::shared_ptr<Sheet>()));
    asset->SetAssetPath("A/B/Name");
    // The name is the last segment of the asset path.
    EXPECT_EQ(asset->name(), "Name");
}

} // namespace
} // namespace Engine::JsonTest
