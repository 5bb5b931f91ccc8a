/*
 * Tests loading and writing data assets through Engine::Resources and DataAssets. Most tests use
 * the fixture files on disk, while the one about "$type" writes its own files into a temporary
 * directory. The resource root is shared by the whole process, so it is set before a test loads
 * anything and cleared afterwards. Identity is checked by comparing pointers, and error handling
 * by capturing the log.
 */
#include "data/json/DataAssets.h"
#include "data/json/test/DataTestTypes.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::JsonTest {
namespace {

struct DataAssetsTest : ::testing::Test {
    DataAssetsTest() { Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/src/data/json/test/fixtures"); }
    // Clears the root so that a later test does not load from these fixtures by accident.
    ~DataAssetsTest() override { Engine::Resources::SetRoot({}); }
};

TEST_F(DataAssetsTest, LoadsAssetsWithTheirAuthoredMembers) {
    auto fire = Engine::Resources::Load<TestCard>("DataContainers/Cards/Fire");
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->Id, "fire");
    EXPECT_EQ(fire->Level, 2);
    EXPECT_EQ(fire->Mana, 3);
    EXPECT_TRUE(fire->Tint().Equals(Engine::Color(1, 0.5F, 0, 1)));
    EXPECT_EQ(fire->name(), "Fire");
    EXPECT_EQ(fire->AssetPath(), "DataContainers/Cards/Fire");
}

TEST_F(DataAssetsTest, OneAssetIsOneObjectWhicheverKindLoadsIt) {
    auto asCard = Engine::Resources::Load<TestCard>("DataContainers/Cards/Ice");
    auto asRecord = Engine::Resources::Load<TestRecord>("DataContainers/Cards/Ice");
    ASSERT_TRUE(asCard);
    // Comparing addresses, not members, is the point: two equal copies would break references
    // between records.
    EXPECT_EQ(asRecord.get(), asCard.get());
    auto fire = Engine::Resources::Load<TestRecord>("DataContainers/Cards/Fire");
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->Next.get(), asCard.get()); // "$ref" reaches the same object

    // A record that is not of the kind is not loaded as it.
    EXPECT_FALSE(Engine::Resources::Load<TestCard>("DataContainers/Plain"));
    // The refusal as a card must not spoil the path for the kind that does fit.
    auto plain = Engine::Resources::Load<TestRecord>("DataContainers/Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Level, 4);

    // The capture starts here so that the error count covers LoadAll alone.
    Engine::LogCapture log;
    auto cards = Engine::Resources::LoadAll<TestCard>("DataContainers/Cards");
    ASSERT_EQ(cards.size(), 2U);
    EXPECT_EQ(cards[0]->Id, "fire");
    // The folder load returns the object that the single load got earlier, not a second one.
    EXPECT_EQ(cards[1].get(), asCard.get());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U);
}

TEST_F(DataAssetsTest, BrokenAssetsAreLoggedAndNotLoaded) {
    struct Case {
        const char* path;
        const char* log;
    };
    const Case cases[] = {
        {"DataContainers/Broken/NoType", "no \"$type\" names its class"},
        {"DataContainers/Broken/Unknown", "names no known class: \"VT.JsonTest.Missing, VT.DataContainer\""},
        {"DataContainers/Broken/BadValue", "expected an integer, got a string that is not one (at \"Mana\")"},
        // A reference is a resource path: it cannot leave the resource root.
        {"DataContainers/Broken/Escape", "Refused asset path \"../outside/Secret\""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps a message logged by an earlier path from satisfying
        // this one.
        Engine::LogCapture log;
        EXPECT_FALSE(Engine::Resources::Load<TestRecord>(c.path)) << c.path;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.log)) << c.path;
    }
}

// The class comes from the top-level "$type" (the last one, wherever it stands) before anything is parsed:
// a file of another kind is passed over unparsed, and each file is parsed by its own kind alone.
TEST(DataAssetsKinds, AreTakenFromTheTypeBeforeTheTextIsParsed) {
    const std::string card = R"("VT.JsonTest.TestCard, VT.DataContainer")";
    const std::string record = R"("VT.JsonTest.TestRecord, VT.DataContainer")";
    Engine::Testing::TempDir root;
    // The hard case for finding the class: a string holds braces and an escaped "$type", a nested
    // object names another class, and the file's own "$type" comes after them. Mana follows it, to
    // show that members after the type are still read.
    root.Write("DataContainers/Late.json", R"({"Id": "late", "Note": "}{\"$type\": 1", "Next": {"$type": )" + record +
                                               R"(, "Id": "n"}, "Tags": [1, {"a": "]"}],)" + "\n\"$type\": " + card +
                                               ", \"Mana\": 5}");
    // With the key given twice the later one counts, so this file is a card although it first
    // names the record.
    root.Write("DataContainers/Twice.json", "{\"$type\": " + record + ", \"Id\": \"twice\", \"$type\": " + card + "}");
    root.Write("DataContainers/Escaped.json", R"({"$type": "VT.JsonTest.Test\u0043ard, VT.DataContainer", "Id": "e"})");
    // The value tru is not valid JSON, so parsing this file would log an error; the zero count
    // below shows that it was passed over.
    root.Write("DataContainers/Other.json", "{\"$type\": " + record + ", \"Id\": \"other\", \"Level\": tru}");
    Engine::Resources::SetRoot(root.Path().string());

    Engine::LogCapture log;
    const auto cards = Engine::Resources::LoadAll<TestCard>("DataContainers");
    ASSERT_EQ(cards.size(), 3U);
    // The results follow the file names, Escaped, Late, Twice, and not the order in which the
    // files were written.
    EXPECT_EQ(cards[0]->Id, "e");
    EXPECT_EQ(cards[1]->Id, "late");
    EXPECT_EQ(cards[1]->Mana, 5);
    EXPECT_EQ(cards[2]->Id, "twice");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U) << "the broken record of another kind was not parsed";

    EXPECT_EQ(Engine::Resources::Load<TestRecord>("DataContainers/Late").get(), cards[1].get());
    // Asked for as its own kind, the same file is now parsed, and its error appears. This has to
    // come after the zero count, since the same capture is used.
    EXPECT_FALSE(Engine::Resources::Load<TestRecord>("DataContainers/Other"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Asset \"DataContainers/Other\": malformed JSON"));
    // This test has no fixture class to clear the root for it.
    Engine::Resources::SetRoot({});
}

TEST_F(DataAssetsTest, WritesTheAssetForm) {
    auto fire = Engine::Resources::Load<TestCard>("DataContainers/Cards/Fire");
    ASSERT_TRUE(fire);
    auto text = DataAssets::Write(*fire);
    ASSERT_TRUE(text) << text.Error();
    // The whole text is compared, so member order, tabs and number forms such as 1.0 are all fixed
    // here. Next is written as a reference because Ice is itself a loaded asset; its members are
    // not repeated inside Fire.
    EXPECT_EQ(*text, "{\n"
                     "\t\"$type\": \"VT.JsonTest.TestCard, VT.DataContainer\",\n"
                     "\t\"Id\": \"fire\",\n"
                     "\t\"Level\": 2,\n"
                     "\t\"Next\": {\n"
                     "\t\t\"$ref\": \"DataContainers/Cards/Ice\"\n"
                     "\t},\n"
                     "\t\"_tint\": {\n"
                     "\t\t\"a\": 1.0,\n"
                     "\t\t\"r\": 1.0,\n"
                     "\t\t\"g\": 0.5,\n"
                     "\t\t\"b\": 0.0\n"
                     "\t},\n"
                     "\t\"Mana\": 3\n"
                     "}");
    EXPECT_EQ(DataAssets::TypeName(Engine::TypeOf<TestCard>()), "VT.JsonTest.TestCard, VT.DataContainer");
}

} // namespace
} // namespace VT::JsonTest
