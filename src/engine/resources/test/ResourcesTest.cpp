/*
 * Exercises the static Resources interface with GoogleTest, on checked-in fixtures and on
 * temporary folders that tests fill themselves. A load goes from a slash-separated path without
 * extension to a TextAsset, then through the loader registered for the requested type, and the
 * result is cached per path and type. The fixture sets the root and registers loaders for three
 * small record types before each test, then changes the root afterwards so that cached objects
 * don't carry over. Tests compare pointers to prove sharing, captured log errors to prove
 * refusals, and a counter in the Card loader to prove that parsing isn't repeated.
 */
#include "engine/resources/Resources.h"

#include "engine/log/Log.h"
#include "testing/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::TempDir;

// Test records: "key: value" lines with a "kind" naming the concrete type.
struct Record {
    virtual ~Record() = default;
    std::string Id;
};
// Cost is what tests change to see whether two loads share an object, and what they derive from a
// file's number to see whose bytes a card came from.
struct Card : Record {
    int Cost = 0;
};
// Adds no fields; it exists so that one folder can hold two record kinds which only their loaders
// tell apart.
struct Offer : Record {};

// Cuts the text into lines and each line at its first ": ", so a value may itself contain ": ".
// Lines without that separator are skipped, and a repeated key keeps its last value. For example
// "kind: card\nid: c\ncost: 3\n" gives kind=card, id=c, cost=3.
std::map<std::string, std::string> Fields(const TextAsset& asset) {
    std::map<std::string, std::string> fields;
    std::string_view text = asset.text();
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline has end == npos, and npos + 1 wraps to 0. That would
        // remove nothing and loop forever, so the whole remainder is dropped instead.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (auto colon = line.find(": "); colon != std::string_view::npos) {
            fields[std::string(line.substr(0, colon))] = std::string(line.substr(colon + 2));
        }
    }
    return fields;
}

// Only the Card loader counts here, and the number runs on from test to test, so a test that
// checks it must set it to 0 first.
int loaderCalls = 0;

void RegisterTestLoaders() {
    Resources::RegisterLoader<Card>([](const TextAsset& asset) -> std::shared_ptr<Card> {
        // Counted before the kind check, so assets the loader turns down are included.
        ++loaderCalls;
        auto fields = Fields(asset);
        // A missing "kind" reads as an empty string through operator[], so plain text assets are
        // turned down here too. Returning null is how a loader says the asset isn't its kind, and
        // LoadAll leaves such assets out.
        if (fields["kind"] != "card") {
            return nullptr;
        }
        auto card = std::make_shared<Card>();
        card->Id = fields["id"];
        // std::stoi throws on a missing or non-numeric cost. The kind check above comes first so
        // that only card files, which must carry a cost, get this far.
        card->Cost = std::stoi(fields["cost"]);
        return card;
    });
    Resources::RegisterLoader<Offer>([](const TextAsset& asset) -> std::shared_ptr<Offer> {
        auto fields = Fields(asset);
        if (fields["kind"] != "offer") {
            return nullptr;
        }
        auto offer = std::make_shared<Offer>();
        offer->Id = fields["id"];
        return offer;
    });
    // The base kind reaches the record through its own kind, so both name one object.
    Resources::RegisterLoader<Record>([](const TextAsset& asset) -> std::shared_ptr<Record> {
        // The map is a temporary that dies with this statement; plain auto copies the string out,
        // where a reference would dangle.
        auto kind = Fields(asset)["kind"];
        if (kind == "card") {
            // Asks for a different type than the one being loaded, so this nested load isn't a
            // re-entry into the Record load in progress. The shared_ptr<Card> converts to
            // shared_ptr<Record> and still shares ownership with the cached card.
            return Resources::Load<Card>(asset.path());
        }
        if (kind == "offer") {
            return Resources::Load<Offer>(asset.path());
        }
        return nullptr;
    });
}

// Keeps the order of the input, which the callers compare exactly. Elements are dereferenced
// unchecked, so a null in the list would crash the test.
std::vector<std::string> Paths(const std::vector<std::shared_ptr<TextAsset>>& assets) {
    std::vector<std::string> paths;
    for (const auto& asset : assets) {
        paths.push_back(asset->path());
    }
    return paths;
}

std::vector<std::string> Ids(const std::vector<std::shared_ptr<Record>>& records) {
    std::vector<std::string> ids;
    for (const auto& record : records) {
        ids.push_back(record->Id);
    }
    return ids;
}

struct ResourcesTest : ::testing::Test {
    // The root set here is the fixture folder; tests that need their own files call SetRoot again
    // with a TempDir.
    void SetUp() override {
        Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/src/engine/resources/test/fixtures");
        RegisterTestLoaders();
    }
    // Runs after the test body's locals are gone, including a TempDir that served as root.
    // Changing the root also drops cached objects, such as a card whose Cost a test altered,
    // before the next test starts.
    void TearDown() override { Resources::SetRoot(""); }
    // GoogleTest builds a new fixture object for each test and constructs members before SetUp, so
    // error counts cover one test only.
    LogCapture log;
};

TEST_F(ResourcesTest, RefusesPathsThatCouldLeaveTheRoot) {
    // "Localization/../Localization/English" would end up inside the root and is refused all the
    // same: any ".." segment is enough. The explicit length 26 is 20 characters, the NUL and
    // ".json"; without it the string would stop at the NUL and become a valid path.
    const std::vector<std::string> refused = {
        "../fixtures/Localization/English",
        "Localization/../Localization/English",
        "..",
        "/etc/passwd",
        std::string(VT_SOURCE_DIR) + "/src/engine/resources/test/fixtures/Localization/English",
        "Localization\\English",
        std::string("Localization/English\0.json", 26),
        "",
    };
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        log.Clear();
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[Resources] Refused asset path"));
        // For folder calls an empty path means the root itself, as later tests use it, so only
        // Load refuses it.
        if (!path.empty()) {
            log.Clear();
            EXPECT_THAT(Resources::LoadAll<TextAsset>(path), IsEmpty());
            EXPECT_THAT(Resources::TextAssetNames(path), IsEmpty());
            // One error from LoadAll and one from TextAssetNames, counted from the Clear just
            // above.
            EXPECT_EQ(log.Count(LogLevel::Error), 2u);
        }
    }
}

TEST_F(ResourcesTest, EquivalentSpellingsOfAPathNameOneAsset) {
    auto asset = Resources::Load<TextAsset>("Localization/English");
    ASSERT_NE(asset, nullptr);
    for (const char* path : {"Localization//English", "./Localization/English", "Localization/./English/"}) {
        // Comparing shared_ptrs compares addresses, so this requires the same cached object and
        // not merely equal text.
        EXPECT_EQ(Resources::Load<TextAsset>(path), asset) << path;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ResourcesTest, SymlinksLeavingTheRootAreRefused) {
    TempDir outside;
    outside.Write("Secret.txt", "secret");
    TempDir root;
    root.Write("Data/Inside.txt", "inside");
    // The first argument is the target and the second the link. Leak and OutsideDir point out of
    // the root, while Alias points to a file inside it.
    fs::create_symlink(outside / "Secret.txt", root / "Data/Leak.txt");
    fs::create_directory_symlink(outside.Path(), root / "Data/OutsideDir");
    fs::create_symlink(root / "Data/Inside.txt", root / "Data/Alias.txt");
    Resources::SetRoot(root.Path().string());

    EXPECT_EQ(Resources::Load<TextAsset>("Data/Leak"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "lies outside the resource root"));
    EXPECT_EQ(Resources::Load<TextAsset>("Data/OutsideDir/Secret"), nullptr);
    EXPECT_THAT(Resources::LoadAll<TextAsset>("Data/OutsideDir"), IsEmpty());
    EXPECT_THAT(Resources::TextAssetNames("Data/OutsideDir"), IsEmpty());

    // A link whose target stays within the root is an ordinary asset under its own name, separate
    // from the file it points to.
    auto alias = Resources::Load<TextAsset>("Data/Alias");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->text(), "inside");
    EXPECT_THAT(Paths(Resources::LoadAll<TextAsset>("Data")), ElementsAre("Data/Alias", "Data/Inside"));
    EXPECT_THAT(Resources::TextAssetNames("Data"), ElementsAre("Alias", "Inside"));
    // The listing names the escaping file too: loading it is what refuses it.
    EXPECT_THAT(Resources::AssetPaths("Data"), ElementsAre("Data/Alias", "Data/Inside", "Data/Leak"));
}

TEST_F(ResourcesTest, FindsAFileByItsNameWithoutExtension) {
    const std::map<std::string, std::string> found = {
        {"Lookup/Same", "from json\n"}, // the ordinally first file name of several
        {"Lookup/Plain", "no extension\n"},
        {"Lookup/archive.tar", "two dots\n"},
        {"Lookup/Folder.json/Inner", "inside a folder named like a file\n"},
        {"Localization/Thai", "{\"Culture\": \"th-TH\"}\n"},
    };
    for (const auto& [path, text] : found) {
        auto asset = Resources::Load<TextAsset>(path);
        ASSERT_NE(asset, nullptr) << path;
        EXPECT_EQ(asset->text(), text) << path;
    }
    // These misses fix the matching rules: case matters, the extension must not be given, a folder
    // called Folder.json isn't an asset called Folder, and dot files are hidden. The final check
    // shows that a plain miss logs no error.
    for (const char* missing : {"Lookup/same", "Lookup/Same.json", "Lookup/Folder", "Lookup/Nothing",
                                "Localization/.Hidden", "Nowhere/Thing"}) {
        EXPECT_EQ(Resources::Load<TextAsset>(missing), nullptr) << missing;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ResourcesTest, TextAssetGivesNameTextWithoutByteOrderMarkAndRawBytes) {
    auto english = Resources::Load<TextAsset>("Localization/English");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->name(), "English");
    EXPECT_EQ(english->path(), "Localization/English");
    EXPECT_EQ(english->text(), "{\"Culture\": \"en-US\"}\n");
    // The UTF-8 byte order mark is three bytes long: bytes() keeps it and text() starts after it.
    EXPECT_EQ(english->bytes().size(), english->text().size() + 3);

    auto blob = Resources::Load<TextAsset>("Binary/Blob");
    ASSERT_NE(blob, nullptr);
    EXPECT_THAT(blob->bytes(), ElementsAre(std::byte{0x00}, std::byte{0x01}, std::byte{0xfe}, std::byte{0xff}));
}

TEST_F(ResourcesTest, OneAssetIsOneObjectWhicheverAccessorReachesIt) {
    auto card = Resources::Load<Card>("DataContainers/Server/Cards/Meta/CardA");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Cost, 1);
    EXPECT_EQ(Resources::Load<Card>("DataContainers/Server/Cards/Meta/CardA"), card);

    // The Record loader goes through Load<Card>, so it must arrive at the same address. If it
    // parsed the asset itself, there would be two cards and changes to one wouldn't show in the
    // other.
    auto asRecord = Resources::Load<Record>("DataContainers/Server/Cards/Meta/CardA");
    EXPECT_EQ(asRecord.get(), static_cast<Record*>(card.get()));

    auto all = Resources::LoadAll<Record>("DataContainers");
    auto inFolder = Resources::LoadAll<Card>("DataContainers/Server/Cards");
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().get(), static_cast<Record*>(card.get()));
    ASSERT_FALSE(inFolder.empty());
    EXPECT_EQ(inFolder.front(), card);

    card->Cost = 42; // an overlay changes the record in place; every reader sees it
    EXPECT_EQ(Resources::LoadAll<Card>("DataContainers/Server/Cards/Meta").front()->Cost, 42);
}

TEST_F(ResourcesTest, LoadAllRecursesInStableOrderAndKeepsOnlyTheKind) {
    // Paths are ordered folder by folder, not as whole strings: "-" sorts before "/", so a plain
    // string sort would put Cards-Extra ahead of Cards/Meta/CardA. Within a folder names compare
    // by character code, which is why "archive.tar" comes after "Same" below.
    EXPECT_THAT(Paths(Resources::LoadAll<TextAsset>("DataContainers/Server")),
                ElementsAre("DataContainers/Server/Cards/Meta/CardA", "DataContainers/Server/Cards/Meta/CardB",
                            "DataContainers/Server/Cards-Extra", "DataContainers/Server/SpecialOffers/OfferCard",
                            "DataContainers/Server/SpecialOffers/OfferOne",
                            "DataContainers/Server/Store/StoreServerData"));
    // One folder holding several kinds: each load keeps its own.
    std::vector<std::shared_ptr<Record>> cards;
    // A vector of shared_ptr<Card> doesn't convert to a vector of shared_ptr<Record>, so the
    // elements are copied over one by one for Ids.
    for (auto& card : Resources::LoadAll<Card>("DataContainers")) {
        cards.push_back(card);
    }
    // offer_card comes from the SpecialOffers folder: the kind in the file decides, not the folder
    // it lies in.
    EXPECT_THAT(Ids(cards), ElementsAre("card_a", "card_b", "card_extra", "offer_card"));
    EXPECT_THAT(Ids(Resources::LoadAll<Record>("DataContainers/Server/SpecialOffers/")),
                ElementsAre("offer_card", "offer_1"));

    auto everything = Paths(Resources::LoadAll<TextAsset>(""));
    EXPECT_EQ(everything.size(), 16u); // the fixture files less the hidden one, "Lookup/Same" counted once
    EXPECT_EQ(Resources::AssetPaths(""), everything);
    EXPECT_EQ(Resources::AssetPaths("DataContainers/Server/"),
              Paths(Resources::LoadAll<TextAsset>("DataContainers/Server")));
    EXPECT_THAT(Paths(Resources::LoadAll<TextAsset>("Lookup/")),
                ElementsAre("Lookup/Folder.json/Inner", "Lookup/Plain", "Lookup/Same", "Lookup/archive.tar"));
    EXPECT_THAT(Resources::LoadAll<TextAsset>("Nowhere"), IsEmpty());
    EXPECT_THAT(Resources::LoadAll<Card>("Lookup/Plain"), IsEmpty()); // a file is no folder
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ResourcesTest, AssetsOfAnotherKindAreParsedOncePerLoad) {
    loaderCalls = 0;
    Resources::LoadAll<Card>("DataContainers");
    int first = loaderCalls;
    Resources::LoadAll<Card>("DataContainers");
    // The second load must not call the loader at all, so a null answer for a non-card asset has
    // to be remembered as well as a card.
    EXPECT_EQ(loaderCalls, first);
    // This count needs an empty cache at the start: a card left over from an earlier test would be
    // served without a loader call and lower it.
    EXPECT_EQ(first, 7); // every asset under the folder, cards or not
}

TEST_F(ResourcesTest, TextAssetNamesListsTheFolderItself) {
    EXPECT_THAT(Resources::TextAssetNames("Localization/"), ElementsAre("English", "Russian", "Thai"));
    // Lookup/Folder.json/Inner is absent because subfolders aren't entered, unlike with LoadAll.
    // Names lose only their last extension, and files that share a name are listed once.
    EXPECT_THAT(Resources::TextAssetNames("Lookup"), ElementsAre("Plain", "Same", "archive.tar"));
    EXPECT_THAT(Resources::TextAssetNames(""), IsEmpty());
    EXPECT_THAT(Resources::TextAssetNames("Nowhere"), IsEmpty());
    for (const auto& name : Resources::TextAssetNames("Localization")) {
        EXPECT_NE(Resources::Load<TextAsset>("Localization/" + name), nullptr) << name;
    }
}

TEST_F(ResourcesTest, UnloadAllReadsPristineCopiesAgain) {
    TempDir root;
    root.Write("DataContainers/Card.json", "kind: card\nid: c\ncost: 3\n");
    Resources::SetRoot(root.Path().string());

    auto card = Resources::Load<Card>("DataContainers/Card");
    ASSERT_NE(card, nullptr);
    card->Cost = 99;
    root.Write("DataContainers/Card.json", "kind: card\nid: c\ncost: 4\n");
    EXPECT_EQ(Resources::Load<Card>("DataContainers/Card"), card); // cached until unloaded

    Resources::UnloadAll();
    auto fresh = Resources::Load<Card>("DataContainers/Card");
    ASSERT_NE(fresh, nullptr);
    // The old card is still held here, so its address can't be reused and different pointers do
    // mean different objects.
    EXPECT_NE(fresh, card);
    EXPECT_EQ(fresh->Cost, 4);
    EXPECT_EQ(card->Cost, 99); // holders of the old object keep it
    // The root holds a single file, so front() is that card, reached through the Record loader
    // after the cache was emptied.
    EXPECT_EQ(Resources::LoadAll<Record>("").front().get(), static_cast<Record*>(fresh.get()));
}

TEST_F(ResourcesTest, UnloadUnusedAssetsFreesOnlyWhatNothingHolds) {
    TempDir root;
    root.Write("DataContainers/Held.json", "kind: card\nid: held\ncost: 1\n");
    root.Write("DataContainers/Loose.json", "kind: card\nid: loose\ncost: 2\n");
    Resources::SetRoot(root.Path().string());

    auto held = Resources::Load<Card>("DataContainers/Held");
    // Weak pointers let the test watch the loose card without keeping it alive; a shared_ptr here
    // would make it count as held.
    std::weak_ptr<Card> loose = Resources::Load<Card>("DataContainers/Loose");
    // Adds a second cached entry that co-owns the same card, so an unload can't go by a sole-owner
    // test on each entry alone.
    std::weak_ptr<Record> looseAsRecord = Resources::Load<Record>("DataContainers/Loose");
    ASSERT_NE(held, nullptr);
    ASSERT_FALSE(loose.expired());
    held->Cost = 10;

    // The held card stays; the texts go, and so does the loose card under both of its kinds.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 4u);
    EXPECT_TRUE(loose.expired());
    EXPECT_TRUE(looseAsRecord.expired());
    EXPECT_EQ(Resources::Load<Card>("DataContainers/Held"), held);
    EXPECT_EQ(Resources::Load<Card>("DataContainers/Held")->Cost, 10);
    EXPECT_EQ(Resources::Load<Card>("DataContainers/Loose")->Cost, 2);
    // Held was answered from the cache without reading its text again, so only Loose adds entries.
    // The pointers returned by the loads above were temporaries and hold nothing by now.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u); // the reloaded loose card and its text
}

// Loads find their files in the folder as last listed; a file added since is found all the same.
TEST_F(ResourcesTest, AFileAddedAfterItsFolderWasListedIsFound) {
    TempDir root;
    root.Write("Data/A.json", "a");
    Resources::SetRoot(root.Path().string());
    ASSERT_NE(Resources::Load<TextAsset>("Data/A"), nullptr);
    // This miss must not be remembered as final, or the load after B.json is written would still
    // give null.
    EXPECT_EQ(Resources::Load<TextAsset>("Data/B"), nullptr);

    root.Write("Data/B.json", "b");
    auto added = Resources::Load<TextAsset>("Data/B");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->text(), "b");
    EXPECT_THAT(Resources::TextAssetNames("Data"), ElementsAre("A", "B"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A folder load of many files reads them ahead of the loaders: each asset still gets its own file's bytes,
// in order, a record loaded before its turn stays the one object, and symlinks are checked as ever.
TEST_F(ResourcesTest, AFolderOfManyFilesLoadsEachFileAsItsOwnAsset) {
    TempDir outside;
    outside.Write("Secret.txt", "kind: card\nid: secret\ncost: 0\n");
    TempDir root;
    std::vector<std::string> top;
    std::vector<std::string> nested;
    for (int i = 0; i < 48; ++i) {
        // The zero padding makes name order equal number order, so Card02 comes before Card10 and
        // the id lists filled in loop order can serve as the expected result.
        const std::string name = (i < 10 ? "Card0" : "Card") + std::to_string(i);
        const std::string id = "c" + std::to_string(i);
        // Every third file goes to the subfolder: 16 nested and 32 at the top. Card 9 becomes
        // Data/Sub/Card09.txt and card 10 Data/Card10.txt.
        root.Write((i % 3 == 0 ? "Data/Sub/" : "Data/") + name + ".txt",
                   "kind: card\nid: " + id + "\ncost: " + std::to_string(i) + "\n");
        (i % 3 == 0 ? nested : top).push_back(id);
    }
    fs::create_symlink(root / "Data/Card01.txt", root / "Data/Alias.txt");
    fs::create_symlink(outside / "Secret.txt", root / "Data/Leak.txt");
    Resources::SetRoot(root.Path().string());

    auto early = Resources::Load<Card>("Data/Card47");
    ASSERT_NE(early, nullptr);
    // Reset after the early load, which has already called the loader once.
    loaderCalls = 0;
    std::vector<std::shared_ptr<Record>> cards;
    for (auto& card : Resources::LoadAll<Card>("Data")) {
        cards.push_back(card);
    }

    std::vector<std::string> expected{"c1"}; // the alias sorts first
    expected.insert(expected.end(), top.begin(), top.end());
    // The subfolder comes last because "Sub" sorts after every "Card" name. The list holds 1 + 32
    // + 16 = 49 ids, with c1 twice since the alias is an asset of its own.
    expected.insert(expected.end(), nested.begin(), nested.end());
    EXPECT_THAT(Ids(cards), ::testing::ElementsAreArray(expected));
    // 48 files plus the alias make 49 loadable assets, less Card47, which is already cached. Leak
    // is refused before any loader sees it.
    EXPECT_EQ(loaderCalls, 48); // every file but the one loaded before, and not the refused one
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "lies outside the resource root"));
    EXPECT_EQ(Resources::Load<Card>("Data/Card47"), early);
    EXPECT_NE(std::find(cards.begin(), cards.end(), std::static_pointer_cast<Record>(early)), cards.end());
    // Steps of 7 visit both folders: 0, 21 and 42 lie in Sub, while 7, 14, 28 and 35 lie in Data.
    // The path must repeat the naming used when writing, so 7 gives Data/Card07 and 21 gives
    // Data/Sub/Card21.
    for (int i = 0; i < 48; i += 7) {
        const std::string path =
            (i % 3 == 0 ? "Data/Sub/Card" : "Data/Card") + std::string(i < 10 ? "0" : "") + std::to_string(i);
        auto text = Resources::Load<TextAsset>(path);
        ASSERT_NE(text, nullptr) << path;
        EXPECT_EQ(Fields(*text)["cost"], std::to_string(i)) << path;
    }
}

// Files read ahead for loads one by one, in the caller's order: each asset gets its own file's bytes, a file
// loaded out of turn too, symlinks are checked at their load as ever, and no bytes outlive a change of root.
TEST_F(ResourcesTest, ReadingAheadGivesEachLoadItsOwnFile) {
    TempDir outside;
    outside.Write("Secret.txt", "kind: card\nid: secret\ncost: 0\n");
    TempDir root;
    TempDir other;
    for (int i = 0; i < 48; ++i) {
        const std::string name = (i % 3 == 0 ? "Data/Sub/Card" : "Data/Card") + std::to_string(i) + ".txt";
        root.Write(name, "kind: card\nid: c" + std::to_string(i) + "\ncost: " + std::to_string(i) + "\n");
    }
    // Same path as a file in the first root but with cost 99 instead of 47, so the cost tells
    // which root the bytes came from.
    other.Write("Data/Card47.txt", "kind: card\nid: other\ncost: 99\n");
    fs::create_symlink(outside / "Secret.txt", root / "Data/Leak.txt");
    Resources::SetRoot(root.Path().string());

    std::vector<std::string> paths = Resources::AssetPaths("Data");
    std::sort(paths.begin(), paths.end()); // not LoadAll's order
    // The 48 cards plus Leak, which is listed although loading it will be refused.
    ASSERT_EQ(paths.size(), 49u);
    {
        // Must be a named variable: a temporary would be destroyed at the semicolon, before any of
        // the loads below.
        const Resources::ReadingAhead ahead(paths);
        // Sorted as strings, Card9 follows Card45, so this is the last of all the paths and is
        // loaded first.
        auto last = Resources::Load<Card>("Data/Sub/Card9"); // out of turn, before the rest
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->Cost, 9);
        for (const std::string& path : paths) {
            if (path == "Data/Card47") {
                continue; // read ahead, and left for the other root below
            }
            auto card = Resources::Load<Card>(path);
            if (path == "Data/Leak") {
                EXPECT_EQ(card, nullptr);
                continue;
            }
            ASSERT_NE(card, nullptr) << path;
            // Rebuilds the path from the card's own cost, so bytes handed to the wrong asset show
            // up as a mismatch. Cost 9 gives Data/Sub/Card9 and cost 10 gives Data/Card10.
            const std::string folder = card->Cost % 3 == 0 ? "Data/Sub/Card" : "Data/Card";
            EXPECT_EQ(folder + std::to_string(card->Cost), path);
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "lies outside the resource root"));

        // The root changes while the read-ahead object is still alive and Card47 is still
        // unclaimed. Bytes kept from the first root would give cost 47 here.
        Resources::SetRoot(other.Path().string());
        auto moved = Resources::Load<Card>("Data/Card47");
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->Cost, 99);
    }
}

// These types keep the failure cases away from Card, Offer and Record, whose loaders other tests
// rely on. Unregistered must never get a loader, or the first check below loses its meaning.
struct Unregistered {};
struct Throwing {};
struct Reentrant {};

TEST_F(ResourcesTest, LoaderFailuresAreLoggedAndYieldNull) {
    EXPECT_EQ(Resources::Load<Unregistered>("Localization/English"), nullptr);
    // The message spells out the full type name, so moving the struct to another namespace changes
    // the expected text.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No loader registered for Engine::(anonymous namespace)::Unregistered"));
    EXPECT_THAT(Resources::LoadAll<Unregistered>("Localization"), IsEmpty());

    // The exception must not escape from Load: it becomes null plus a log entry that carries its
    // what() text. The message is checked in two pieces, leaving the type name between them open.
    Resources::RegisterLoader<Throwing>(
        [](const TextAsset&) -> std::shared_ptr<Throwing> { throw std::runtime_error("bad record"); });
    EXPECT_EQ(Resources::Load<Throwing>("Localization/English"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Loading \"Localization/English\" as "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "failed: bad record"));

    Resources::RegisterLoader<Reentrant>([](const TextAsset& asset) -> std::shared_ptr<Reentrant> {
        // Asks for the very asset and type being loaded. The inner call logs an error and returns
        // null instead of recursing without end, so the loader goes on to create the object, and
        // that outer result is cached as usual.
        auto self = Resources::Load<Reentrant>(asset.path());
        return self ? self : std::make_shared<Reentrant>();
    });
    auto reentrant = Resources::Load<Reentrant>("Localization/English");
    EXPECT_NE(reentrant, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "as its own kind again"));
    EXPECT_EQ(Resources::Load<Reentrant>("Localization/English"), reentrant);
}

TEST_F(ResourcesTest, RootComesFromSetRootThenEnvironmentThenBesideTheExecutable) {
    TempDir envRoot;
    envRoot.Write("Marker.txt", "env");
    {
        Testing::ScopedEnv env("VT_RESOURCES", envRoot.Path().string());
        Resources::SetRoot("");
        EXPECT_EQ(Resources::Root(), envRoot.Path().string());
        ASSERT_NE(Resources::Load<TextAsset>("Marker"), nullptr);

        Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/src/engine/resources/test/fixtures");
        EXPECT_EQ(Resources::Load<TextAsset>("Marker"), nullptr); // the old root's objects went with it
    }
    // Takes the variable out of play, so a value set in the surroundings of the test run can't
    // decide the root.
    Testing::ScopedEnv env("VT_RESOURCES", std::nullopt);
    Resources::SetRoot("");
    // On Linux /proc/self/exe links to the running binary, so the expected folder follows the test
    // executable and not the working directory.
    EXPECT_EQ(Resources::Root(), (fs::read_symlink("/proc/self/exe").parent_path() / "resources").string());

    TempDir empty;
    Resources::SetRoot((empty / "missing").string());
    EXPECT_EQ(Resources::Load<TextAsset>("Anything"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Anything"), nullptr);
    // Two loads but one error: an unusable root is reported once, not per load. The count covers
    // the whole test, so it also shows that the earlier miss on Marker logged nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a directory"));
}

} // namespace
} // namespace Engine
