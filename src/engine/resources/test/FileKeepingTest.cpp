/*
 * Runs two ways of guarding a file's content against real temporary folders: setting a damaged
 * file aside under a numbered copy name, and replacing a file through a temporary name. The tables
 * describe starting states, and each of their cases gets a folder and a log capture of its own, so
 * no case meets another's files or warnings. Where leftovers matter, a test compares the whole set
 * of names in the folder, so a stray file fails it just as a wrong result does.
 */
#include "engine/log/Log.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/KeepAside.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::ReadFile;
using Testing::TempDir;

// Lists hidden entries too, and a subfolder as one name without its content. The set makes
// comparisons independent of the order in which the directory is iterated, which is unspecified.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Slot 0 carries no number: CopyOf(0) is "data.json.corrupt", CopyOf(3) is "data.json.corrupt.3".
std::string CopyOf(int copy) {
    return copy == 0 ? "data.json.corrupt" : "data.json.corrupt." + std::to_string(copy);
}

// Copies is compared with everything in the folder, which works because the damaged file itself
// has been moved away by then.
struct KeptCopiesCase {
    const char* Name;
    int Earlier;                               // copies kept before, in slots 0 to Earlier - 1
    std::string Kept;                          // the new copy's name
    std::map<std::string, std::string> Copies; // every copy afterwards, by name: its content
};

// With nine copies in slots 0 to 8 the new one takes slot 9. With slots 0 to 9 all taken, slot 0
// stays, the copy from slot 9 moves to slot 1, slots 1 to 8 lose their old content and the new
// copy lands in slot 2.
TEST(KeepAsideTest, ANewCopyGoesAfterTheEarlierOnesAndAFullSetKeepsItsOldestAndNewest) {
    // The content records the slot a copy started in, so a copy that was renamed can still be
    // recognised afterwards.
    auto earlier = [](int count) {
        std::map<std::string, std::string> copies;
        for (int copy = 0; copy < count; ++copy) {
            copies[CopyOf(copy)] = "copy " + std::to_string(copy);
        }
        return copies;
    };
    auto with = [](std::map<std::string, std::string> copies, const std::string& name) {
        copies[name] = "damaged";
        return copies;
    };
    const std::vector<KeptCopiesCase> cases = {
        {"none", 0, CopyOf(0), with({}, CopyOf(0))},
        {"one", 1, CopyOf(1), with(earlier(1), CopyOf(1))},
        {"one name left", KeptAside::MaxCopies - 1, CopyOf(9), with(earlier(9), CopyOf(9))},
        {"every name taken",
         KeptAside::MaxCopies,
         CopyOf(2),
         {{CopyOf(0), "copy 0"}, {CopyOf(1), "copy 9"}, {CopyOf(2), "damaged"}}},
    };
    for (const KeptCopiesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        LogCapture log;
        for (const auto& [name, content] : earlier(c.Earlier)) {
            // Slot 4 lies between the oldest and the newest, so the full set has to delete a
            // directory that is not empty, while with nine earlier copies the same directory must
            // survive.
            if (name == CopyOf(4)) { // a kept directory goes as a whole
                fs::create_directory(dir / name);
                dir.Write(name + "/inside", content);
            } else {
                dir.Write(name, content);
            }
        }
        const std::string file = dir.Write("data.json", "damaged").string();

        const KeptAside aside = KeepAside(file);
        EXPECT_TRUE(aside.Kept) << aside.Failure;
        EXPECT_EQ(aside.Path, (dir / c.Kept).string());
        EXPECT_FALSE(fs::exists(file));
        std::map<std::string, std::string> copies;
        for (const std::string& name : NamesIn(dir.Path())) {
            const fs::path path = dir / name;
            // A kept directory is compared through the file inside it. The "?" equals no expected
            // content, so a copy that cannot be read fails the comparison.
            copies[name] = ReadFile(fs::is_directory(path) ? path / "inside" : path).value_or("?");
        }
        EXPECT_EQ(copies, c.Copies);
        // Comparing with the condition checks both directions: the warning appears when the set
        // was full and is absent otherwise.
        EXPECT_EQ(log.Contains(LogLevel::Warning, "let the ones between the oldest, \"" + (dir / CopyOf(0)).string() +
                                                      "\", and the newest go, the newest is now \"" +
                                                      (dir / CopyOf(1)).string() + "\""),
                  c.Earlier == KeptAside::MaxCopies);
    }
}

// After linking, both names lead to the same content. The atomic write puts a new file at the name
// instead of writing into the shared one, so the copy still reads "damaged"; writing in place
// would have changed both.
TEST(KeepAsideTest, ALinkedCopyLeavesTheFileInPlaceUntilItIsWrittenOver) {
    TempDir dir;
    const std::string file = dir.Write("data.json", "damaged").string();
    const KeptAside linked = KeepAside(file, KeepBy::Linking);
    ASSERT_TRUE(linked.Kept) << linked.Failure;
    EXPECT_TRUE(linked.StillInPlace);
    EXPECT_EQ(ReadFile(file), "damaged");
    ASSERT_EQ(WriteAtomically(file, "mended"), std::nullopt);
    EXPECT_EQ(ReadFile(linked.Path), "damaged");

    // What cannot have a second name is moved.
    fs::create_directory(dir / "folder");
    const KeptAside moved = KeepAside((dir / "folder").string(), KeepBy::Linking);
    ASSERT_TRUE(moved.Kept) << moved.Failure;
    EXPECT_FALSE(moved.StillInPlace);
    EXPECT_FALSE(fs::exists(dir / "folder"));
    EXPECT_TRUE(fs::is_directory(moved.Path));
}

TEST(KeepAsideTest, AFileThatNoCopyCanBeMadeOfStaysAsItIs) {
    TempDir dir;
    // 250 characters plus the 8 of ".corrupt" make 258, over the usual limit of 255 for one name.
    const std::string name(250, 'd'); // the copy's name would be longer than a name may be
    const std::string file = dir.Write(name, "damaged").string();
    // Both ways can use the same file in turn because a failed attempt has to leave the folder
    // exactly as it found it.
    for (KeepBy how : {KeepBy::Moving, KeepBy::Linking}) {
        const KeptAside aside = KeepAside(file, how);
        EXPECT_FALSE(aside.Kept);
        EXPECT_NE(aside.Failure.find("cannot keep it as"), std::string::npos) << aside.Failure;
        EXPECT_EQ(ReadFile(file), "damaged");
        EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{name});
    }
}

struct LeftoverCase {
    const char* Name;
    std::function<void(const TempDir& dir, const fs::path& temp)> Make;
    bool Removed; // else it stays as it is and the bytes go through another name
};

// The pipe is a case of its own because opening one for writing normally waits for a reader, so a
// write that used it as found would hang.
TEST(AtomicFileTest, ALeftoverAtTheTemporaryNameNeverStopsAWrite) {
    const std::vector<LeftoverCase> cases = {
        {"nothing", [](const TempDir&, const fs::path&) {}, true},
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
        // Taken after Make, so it includes the leftover and the file a link points to.
        const std::set<std::string> before = NamesIn(dir.Path());

        for (const char* text : {"new", "newer"}) { // the second write meets what the first left
            errno = EEXIST;                         // what an earlier call left says nothing of this one
            EXPECT_EQ(WriteAtomically(target.string(), text), std::nullopt);
            EXPECT_EQ(ReadFile(target), text);
        }
        std::set<std::string> after = before;
        // In the "nothing" case there is no such name and the erase changes nothing.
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
        // The count is 0 when there was no leftover, so that case must not claim a removal.
        EXPECT_EQ(log.Contains(LogLevel::Warning, "Removed the leftover \"" + temp.string() + "\""),
                  before.count("prefs.txt.tmp") == 1 && c.Removed);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "through \"" + temp.string() + "."), !c.Removed);
    }
}

// The new bytes are already on disk when replacing the target fails, so the temporary file has to
// be deleted again, whichever name it was given.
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
