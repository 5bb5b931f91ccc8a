#include "engine/log/Log.h"
#include "engine/resources/AtomicFile.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::ReadFile;
using Testing::TempDir;

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct LeftoverCase {
    const char* Name;
    std::function<void(const TempDir& dir, const fs::path& temp)> Make;
    bool Removed; // else it stays as it is and the bytes go through another name
};

TEST(AtomicFileTest, ALeftoverAtTheTemporaryNameNeverStopsAWrite) {
    const std::vector<LeftoverCase> cases = {
        {"a cut-off write", [](const TempDir& dir, const fs::path&) { dir.Write("prefs.txt.tmp", "half"); }, true},
        {"an empty directory", [](const TempDir&, const fs::path& temp) { fs::create_directory(temp); }, true},
        {"a link to another file",
         [](const TempDir& dir, const fs::path& temp) {
             dir.Write("other.txt", "other");
             fs::create_symlink(dir / "other.txt", temp);
         },
         true},
        {"a pipe", [](const TempDir&, const fs::path& temp) { ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0); }, true},
        {"a directory with something in it",
         [](const TempDir& dir, const fs::path&) { dir.Write("prefs.txt.tmp/inside", "kept"); }, false},
    };
    for (const LeftoverCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        LogCapture log;
        const fs::path target = dir / "prefs.txt";
        const fs::path temp = dir / "prefs.txt.tmp";
        dir.Write("prefs.txt", "old");
        c.Make(dir, temp);
        const std::set<std::string> before = NamesIn(dir.Path());

        for (const char* text : {"new", "newer"}) { // the second write meets what the first left
            EXPECT_EQ(WriteAtomically(target.string(), text), std::nullopt);
            EXPECT_EQ(ReadFile(target), text);
        }
        std::set<std::string> after = before;
        if (c.Removed) {
            after.erase("prefs.txt.tmp");
        }
        EXPECT_EQ(NamesIn(dir.Path()), after) << "nothing else left behind";
        if (fs::exists(dir / "other.txt")) {
            EXPECT_EQ(ReadFile(dir / "other.txt"), "other") << "never written through";
        }
        if (!c.Removed) {
            EXPECT_EQ(ReadFile(dir / "prefs.txt.tmp/inside"), "kept");
        }
        EXPECT_EQ(log.Contains(LogLevel::Warning, "Removed the leftover \"" + temp.string() + "\""), c.Removed);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "through \"" + temp.string() + "."), !c.Removed);
    }
}

TEST(AtomicFileTest, AWriteThatCannotReplaceTheTargetLeavesNothingBehind) {
    for (bool tempTaken : {false, true}) {
        SCOPED_TRACE(tempTaken ? "through another name" : "through the temporary name");
        TempDir dir;
        dir.Write("prefs.txt/inside", "kept"); // a directory with something in it cannot be replaced
        if (tempTaken) {
            dir.Write("prefs.txt.tmp/inside", "kept");
        }
        const std::set<std::string> before = NamesIn(dir.Path());
        const auto failure = WriteAtomically((dir / "prefs.txt").string(), "new");
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->find("cannot replace"), std::string::npos) << *failure;
        EXPECT_EQ(NamesIn(dir.Path()), before);
        EXPECT_EQ(ReadFile(dir / "prefs.txt/inside"), "kept");
    }
}

} // namespace
} // namespace Engine
