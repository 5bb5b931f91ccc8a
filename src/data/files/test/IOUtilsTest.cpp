/*
 * Runs the record store against a real temporary directory and compares its results with the files
 * on disk and the captured log. The fixture redirects the process-wide data path for each test and
 * empties it afterwards. The tests follow a record from saving through reading, taking, listing
 * and clearing, then turn to refused paths and data that cannot be serialised.
 */
#include "data/files/IOUtils.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Paths.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::FilesTest {

struct MatchStats {
    VT_REFLECTABLE(MatchStats);
    std::string MatchId;
    int Reconnects = 0;
    // A default that is not empty, so the expected JSON shows that untouched members are written
    // as well.
    std::string ExitType = "abandon";
};

// The expected JSON in the first test has its members in the order of these lines.
VT_DESCRIBE(MatchStats) {
    VT_FIELD(MatchId);
    VT_FIELD(Reconnects);
    VT_FIELD(ExitType);
}

namespace {

namespace fs = std::filesystem;
using Provider = IOUtils::Provider;

struct IOUtilsTest : ::testing::Test {
    Engine::Testing::TempDir data;
    // The data directory is a subfolder, so a file written one level above it would still land in
    // the temporary directory, where a test can find it.
    IOUtilsTest() { Engine::Paths::SetPersistentDataPath((data / "app").string()); }
    ~IOUtilsTest() override { Engine::Paths::SetPersistentDataPath({}); }

    MatchStats Stats(const char* id) {
        MatchStats stats;
        stats.MatchId = id;
        return stats;
    }
};

TEST_F(IOUtilsTest, SavesARecordAsCompactJsonInItsFolder) {
    auto path = Provider::MatchDataPath("m-1_A");
    ASSERT_TRUE(path);
    ASSERT_TRUE(Provider::Save(*path, Stats("m-1_A")));
    const fs::path file = data / "app/MatchData/m-1_A.json";
    EXPECT_EQ(Provider::GetFullPath(*path), file.string());
    EXPECT_EQ(Engine::Testing::ReadFile(file), R"({"MatchId":"m-1_A","Reconnects":0,"ExitType":"abandon"})");

    // The second save goes to the same path and must replace the first; 2 differs from the default
    // 0, so it can only come from the file.
    MatchStats again = Stats("m-1_A");
    again.Reconnects = 2;
    ASSERT_TRUE(Provider::Save(*path, again));
    auto back = Provider::Get<MatchStats>(*path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Reconnects, 2);
}

TEST_F(IOUtilsTest, AMissingFileIsNoRecordAndABrokenOneIsLogged) {
    Engine::LogCapture log;
    EXPECT_FALSE(Provider::Get<MatchStats>("MatchData/none"));
    EXPECT_EQ(log.Entries().size(), 0U);

    // JSON cut off after the colon: the file exists but does not parse, which gives exactly one
    // error, unlike the absent file above.
    data.Write("app/MatchData/broken.json", "{\"MatchId\":");
    EXPECT_FALSE(Provider::Get<MatchStats>("MatchData/broken"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1U);
    EXPECT_TRUE(log.Contains("[IOUtils] Cannot read"));

    data.Write("app/bom.json", "\xEF\xBB\xBF{\"Reconnects\":4}");
    auto bom = Provider::Get<MatchStats>("bom");
    ASSERT_TRUE(bom);
    EXPECT_EQ(bom->Reconnects, 4);
}

// A record read once goes with its reading; what cannot be read is named in the log and kept aside, and a
// copy kept earlier stays as it was.
TEST_F(IOUtilsTest, TakingARecordDeletesItAndKeepsADamagedFileAside) {
    // `make` puts something in the record's place; `damaged` says whether Take must log it and
    // keep it aside.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool damaged;
    };
    // The pipe has no writer, so a Take that opened it for reading would hang instead of failing.
    const std::vector<Case> cases = {
        {"a record", [&](const fs::path&) { ASSERT_TRUE(Provider::Save("MatchData/m", Stats("m"))); }, false},
        {"nothing", [](const fs::path&) {}, false},
        {"a cut-off record", [](const fs::path& file) { std::ofstream(file) << "{\"MatchId\":"; }, true},
        {"a directory",
         [](const fs::path& file) {
             fs::create_directory(file);
             // With a file inside, the directory cannot be removed by a plain fs::remove; it has
             // to be moved.
             std::ofstream(file / "inside") << "x";
         },
         true},
        {"a pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, true},
    };
    const fs::path file = data / "app/MatchData/m.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh folder, as a damaged one before it leaves a
        // "m.json.corrupt.1" behind.
        fs::remove_all(data / "app/MatchData");
        fs::create_directories(file.parent_path());
        // Occupies the first name for a kept file, so the next one must go to ".corrupt.1" and
        // leave this text alone.
        data.Write("app/MatchData/m.json.corrupt", "kept before");
        c.make(file);
        Engine::LogCapture log;
        const std::optional<MatchStats> record = Provider::Take<MatchStats>("MatchData/m");
        EXPECT_EQ(record.has_value(), std::string(c.name) == "a record");
        // The place is free after each case: the record was deleted, nothing was there, or the
        // damaged entry was moved. symlink_status looks at the entry itself without following a
        // link.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        EXPECT_EQ(Engine::Testing::ReadFile(data / "app/MatchData/m.json.corrupt"), "kept before");
        EXPECT_EQ(fs::exists(fs::symlink_status(data / "app/MatchData/m.json.corrupt.1")), c.damaged);
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "[IOUtils] Cannot read \"" + file.string() + "\""), c.damaged);
    }
}

TEST_F(IOUtilsTest, CountsListsAndClearsOnlyJsonFiles) {
    EXPECT_EQ(Provider::GetFileCount("MatchData/"), 0);
    EXPECT_TRUE(Provider::GetFiles<MatchStats>("MatchData/").empty());
    // Saved out of order, so that the order of the records below proves the sorting.
    for (const char* id : {"b", "a", "c", "e", "d"}) {
        ASSERT_TRUE(Provider::Save(std::string("MatchData/") + id, Stats(id)));
    }
    data.Write("app/MatchData/notes.txt", "keep");
    data.Write("app/MatchData/inner/x.json", "{}");
    data.Write("app/MatchData/zz.json", "not json");
    // Five saved records and "zz.json", which counts although it does not parse; the text file and
    // the one in the subfolder do not.
    EXPECT_EQ(Provider::GetFileCount("MatchData/"), 6);

    auto records = Provider::GetFiles<MatchStats>("MatchData/");
    ASSERT_EQ(records.size(), 6U);
    EXPECT_EQ(records[0]->MatchId, "a");
    EXPECT_EQ(records[4]->MatchId, "e");
    // A file that fails keeps its position as an empty entry, so indexes still match the sorted
    // files.
    EXPECT_FALSE(records[5]);

    Provider::Delete("MatchData/a");
    EXPECT_EQ(Provider::GetFileCount("MatchData/"), 5);
    Provider::ClearFolder("MatchData/");
    EXPECT_EQ(Provider::GetFileCount("MatchData/"), 0);
    EXPECT_TRUE(fs::exists(data / "app/MatchData/notes.txt"));
    EXPECT_TRUE(fs::exists(data / "app/MatchData/inner/x.json"));
}

TEST_F(IOUtilsTest, RefusesMatchIdentifiersAndPathsThatLeaveTheirFolder) {
    // The list holds separators, a space, a dot, a non-ASCII letter and the empty identifier,
    // which has no bad character to find.
    for (const char* id : {"../evil", "a/b", "", "a b", "x.json", "\xC3\xBC", "..", "a\\b"}) {
        Engine::LogCapture log;
        EXPECT_FALSE(Provider::MatchDataPath(id)) << id;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[IOUtils] Refused match identifier")) << id;
    }
    for (const char* path : {"../evil", "/tmp/evil", "MatchData/../../evil", "a\\b"}) {
        // A new capture for each path, so a message about an earlier one cannot satisfy the check.
        Engine::LogCapture log;
        EXPECT_FALSE(Provider::Save(path, Stats("x"))) << path;
        EXPECT_FALSE(Provider::Get<MatchStats>(path)) << path;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[IOUtils] Refused path")) << path;
    }
    // The walk starts above the data directory: "MatchData/../../evil" would have ended up beside
    // "app" and be found here.
    for (const auto& entry : fs::recursive_directory_iterator(data.Path())) {
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
    }
}

TEST_F(IOUtilsTest, ASerialisationFailureLeavesTheDiskUntouched) {
    struct Opaque {
        int x = 0;
    };
    // Opaque has no VT_DESCRIBE, so serialising fails and Save returns before it reaches
    // WriteText.
    EXPECT_FALSE(Provider::Save("MatchData/opaque", Opaque{}));
    EXPECT_FALSE(fs::exists(data / "app/MatchData/opaque.json"));
}

} // namespace
} // namespace VT::FilesTest
