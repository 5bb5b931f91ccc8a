/*
 * Checks the preferences store through the file it keeps: values must come back in a second store,
 * damaged lines are left out while the rest is read, and a file that cannot be read or kept aside
 * stays untouched. A store writes its unsaved changes when it is destroyed, so many tests put one
 * in an inner block and open another on the same path to stand for a restart. The tests of the
 * application-wide store steer it through the persistent data path, which is static state, and set
 * that path back to empty before they end.
 */
#include "engine/resources/PlayerPrefs.h"

#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::ReadFile;
using Testing::ScopedEnv;
using Testing::TempDir;

// The order of the members matters: file is built from dir, so dir has to be declared first. The
// log capture lasts for the whole test, so tests that loop over cases clear it for each one.
struct PlayerPrefsTest : ::testing::Test {
    TempDir dir;
    std::string file = (dir / "prefs.txt").string();
    LogCapture log;
};

// A getter of another type returns the caller's default instead of converting: after SetInt("key",
// 5), GetFloat("key", -1.0f) gives -1.0f and not 5.0f. Each set replaces the earlier value
// together with its type.
TEST_F(PlayerPrefsTest, AKeyHasTheTypeOfItsLastSet) {
    PlayerPrefsStore prefs(file);
    EXPECT_EQ(prefs.GetInt("absent", 7), 7);
    EXPECT_FALSE(prefs.HasKey("absent")); // reading does not create the key

    prefs.SetInt("key", 5);
    EXPECT_EQ(prefs.GetInt("key", -1), 5);
    EXPECT_EQ(prefs.GetFloat("key", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("key", "d"), "d");

    prefs.SetString("key", "text");
    EXPECT_EQ(prefs.GetInt("key", -1), -1);
    EXPECT_EQ(prefs.GetString("key"), "text");

    prefs.SetFloat("key", 0.5f);
    EXPECT_EQ(prefs.GetFloat("key"), 0.5f);
    EXPECT_EQ(prefs.GetString("key", "d"), "d");

    EXPECT_TRUE(prefs.HasKey("key"));
    prefs.DeleteKey("key");
    EXPECT_FALSE(prefs.HasKey("key"));
    EXPECT_EQ(prefs.GetFloat("key"), 0.0f);
}

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    constexpr char raw[] = "tab\tline\nreturn\rslash\\nul\0end \xE0\xB8\x97";
    // The length is passed because the text holds a NUL, at which a string built from the pointer
    // alone would end. The 1 taken off is the literal's own terminator.
    const std::string awkward(raw, sizeof raw - 1);
    {
        PlayerPrefsStore prefs(file);
        prefs.SetInt("min", std::numeric_limits<int>::min());
        prefs.SetInt("max", std::numeric_limits<int>::max());
        // One third has no finite decimal form and the next value is the smallest float above
        // zero, so the stored text needs enough digits to give back the very same float.
        prefs.SetFloat("third", 1.0f / 3.0f);
        prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs.SetFloat("-inf", -std::numeric_limits<float>::infinity());
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // Used as key and as value, because tabs and line ends separate the fields and lines of
        // the file and so have to be escaped in both places.
        prefs.SetString(awkward, awkward);
        prefs.SetString("", "");
        prefs.SetString("gone", "x");
        prefs.DeleteKey("gone");
        ASSERT_TRUE(prefs.Save());
    }
    PlayerPrefsStore again(file);
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(again.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(again.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(again.GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so comparing it with EXPECT_EQ would fail even after a correct
    // round trip.
    EXPECT_TRUE(std::isnan(again.GetFloat("nan")));
    EXPECT_EQ(again.GetString(awkward), awkward);
    EXPECT_TRUE(again.HasKey(""));
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// There is no call to Save here; the destructor at the end of the block does the writing.
TEST_F(PlayerPrefsTest, UnsavedChangesAreWrittenWhenTheStoreGoes) {
    {
        PlayerPrefsStore prefs(file);
        prefs.SetInt("level", 3);
    }
    EXPECT_EQ(PlayerPrefsStore(file).GetInt("level"), 3);
}

TEST_F(PlayerPrefsTest, TheFileIsReadOnFirstAccess) {
    PlayerPrefsStore writer(file);
    writer.SetString("name", "first");
    // A store that read its file on construction would find none here and miss the name that is
    // saved afterwards.
    PlayerPrefsStore reader(file); // made before the file exists
    ASSERT_TRUE(writer.Save());
    EXPECT_EQ(reader.GetString("name"), "first");
}

TEST_F(PlayerPrefsTest, DeleteAllRemovesEveryKeyForGood) {
    {
        PlayerPrefsStore prefs(file);
        prefs.SetInt("a", 1);
        prefs.SetString("b", "2");
        ASSERT_TRUE(prefs.Save());
    }
    {
        PlayerPrefsStore prefs(file);
        // This is the store's first call, so the two keys are so far only on disk. Deleting has to
        // cover them as well, or they would come back with the first read.
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("b"));
        ASSERT_TRUE(prefs.Save());
    }
    PlayerPrefsStore again(file);
    EXPECT_FALSE(again.HasKey("a"));
    EXPECT_FALSE(again.HasKey("b"));
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsItsChangesForTheNext) {
    PlayerPrefsStore prefs(file);
    prefs.SetInt("version", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    fs::remove(file);
    // A directory with something in it cannot be replaced by a file, which makes the next save
    // fail for every user.
    fs::create_directories(fs::path(file) / "inside"); // the file cannot be replaced
    prefs.SetInt("version", 2);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[PlayerPrefs] Cannot save the preferences"));
    EXPECT_TRUE(fs::is_directory(fs::path(file) / "inside"));
    // The one entry is the directory standing at the file's own path.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1) << "no temporary left";

    fs::remove_all(file);
    // Nothing was set since the failed save, so this one writes version 2 only if the failure left
    // the change marked as unsaved.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(PlayerPrefsStore(file).GetInt("version"), 2);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

// A stored file of three entries, one a secret, and how damage to it reads.
constexpr std::string_view PrefsHeader = "VoidtidePrefs 1\n";
// A line is kind, key and value, separated by tabs; the kinds used here are i for an integer, s
// for a string and f for a float.
constexpr std::string_view ConsentLine = "i\tPPToSAccepted\t1\n";
constexpr std::string_view TokenLine = "s\ttoken\tsecret-7f3a\n";
constexpr std::string_view DeviceLine = "s\tvt_device\td-42\n";
// Has to equal the value in TokenLine, since the tests both read it back and search the log for
// it.
constexpr std::string_view Secret = "secret-7f3a";

// Nothing is put between the parts: each brings its own line end, so a case can leave one out or
// place one in the middle of an entry.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
    }
    return text;
}

// The size of Kept is also the number of entries the error line must report. Named may be just the
// beginning of the list of lines, as it is matched as part of the message.
struct DamageCase {
    const char* Name;
    std::string Content;
    std::vector<std::string> Kept; // of "consent", "token", "device"
    std::string Named;             // the left-out lines as the error line names them
};

TEST_F(PlayerPrefsTest, ADamagedFileKeepsEveryLineThatParsesAndIsKeptAside) {
    const std::vector<DamageCase> cases = {
        {"a flipped byte in the header",
         Lines({"VoidtidePrefz 1\n", ConsentLine, TokenLine, DeviceLine}),
         {"consent", "token", "device"},
         "line 1 (not the header)"},
        {"another format's header",
         Lines({"VoidtidePrefs 2\n", ConsentLine, TokenLine, DeviceLine}),
         {"consent", "token", "device"},
         "line 1 (not the header)"},
        {"a flipped byte in a value",
         Lines({PrefsHeader, "i\tPPToSAccepted\tq\n", TokenLine, DeviceLine}),
         {"token", "device"},
         "line 2 (bad value)"},
        {"a flipped byte in the kind",
         Lines({PrefsHeader, ConsentLine, "S\ttoken\tsecret-7f3a\n", DeviceLine}),
         {"consent", "device"},
         "line 3 (unknown kind)"},
        {"a flipped separator",
         Lines({PrefsHeader, ConsentLine, TokenLine, "s\tvt_device)d-42\n"}),
         {"consent", "token"},
         "line 4 (not <kind>\\t<key>\\t<value>)"},
        {"an extra field",
         Lines({PrefsHeader, ConsentLine, TokenLine, "s\tvt_device\td-42\tx\n"}),
         {"consent", "token"},
         "line 4 (not <kind>\\t<key>\\t<value>)"},
        {"an unknown escape in the last line",
         Lines({PrefsHeader, ConsentLine, TokenLine, "s\tvt_device\td-\\q2\n"}),
         {"consent", "token"},
         "line 4 (bad value)"},
        {"an escape cut by the separator",
         Lines({PrefsHeader, ConsentLine, "s\ttoken\\\tsecret-7f3a\n", DeviceLine}),
         {"consent", "device"},
         "line 3 (bad key)"},
        {"an escape cut by the line end",
         Lines({PrefsHeader, ConsentLine, TokenLine, "s\tvt_device\td-42\\\n"}),
         {"consent", "token"},
         "line 4 (bad value)"},
        {"a raw CR",
         Lines({PrefsHeader, ConsentLine, "s\ttoken\tsecret\r7f3a\n", DeviceLine}),
         {"consent", "device"},
         "line 3 (bad value)"},
        {"a raw NUL",
         Lines({PrefsHeader, ConsentLine, std::string_view("s\tto\0en\tsecret-7f3a\n", 20), DeviceLine}),
         {"consent", "device"},
         "line 3 (bad key)"},
        {"an integer out of range",
         Lines({PrefsHeader, "i\tPPToSAccepted\t9999999999\n", TokenLine, DeviceLine}),
         {"token", "device"},
         "line 2 (bad value)"},
        {"a float that does not read",
         Lines({PrefsHeader, ConsentLine, TokenLine, "f\tvt_device\tone\n"}),
         {"consent", "token"},
         "line 4 (bad value)"},
        {"a flipped byte that ends a line",
         Lines({PrefsHeader, "i\tPPToSAccepted\n1\n", TokenLine, DeviceLine}),
         {"token", "device"},
         "lines 2-3 (not <kind>\\t<key>\\t<value>)"},
        {"a key written twice",
         Lines({PrefsHeader, ConsentLine, "i\tPPToSAccepted\t0\n", TokenLine, DeviceLine}),
         {"consent", "token", "device"},
         "line 3 (a key read already)"},
        {"lines apart for one reason",
         Lines({PrefsHeader, "i\tPPToSAccepted\tq\n", TokenLine, "s\tvt_device\t\\q\n"}),
         {"token"},
         "line 2 (bad value), line 4 (bad value)"},
        {"neighbours for two reasons",
         Lines({PrefsHeader, "i\tPPToSAccepted\tq\n", "x\ttoken\tsecret-7f3a\n", DeviceLine}),
         {"device"},
         "line 2 (bad value), line 3 (unknown kind)"},
        {"three neighbours for one reason",
         Lines({PrefsHeader, "i\tPPToSAccepted\tq\n", "i\ttoken\tsecret-7f3a\n", "i\tvt_device\td-42\n"}),
         {},
         "lines 2-4 (bad value)"},
        {"an empty file", "", {}, "line 1 (the file is empty)"},
        {"not a preferences file", "\x89PNG\r\n\x1a\n", {}, "line 1 (not the header), line 2 (not <kind>"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        log.Clear();
        // The copy from the case before would otherwise still be there, and its content could be
        // mistaken for this case's.
        fs::remove(file + ".corrupt");
        dir.Write("prefs.txt", c.Content);
        auto kept = [&c](const char* name) { return std::find(c.Kept.begin(), c.Kept.end(), name) != c.Kept.end(); };
        {
            PlayerPrefsStore prefs(file);
            EXPECT_EQ(prefs.GetInt("PPToSAccepted", -1), kept("consent") ? 1 : -1);
            EXPECT_EQ(prefs.GetString("token"), kept("token") ? Secret : "");
            EXPECT_EQ(prefs.GetString("vt_device"), kept("device") ? "d-42" : "");
            // One message covers the whole file, however many lines are bad and however many
            // values were asked for.
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
            EXPECT_TRUE(log.Contains(LogLevel::Error,
                                     "[PlayerPrefs] Damaged preferences file \"" + file + "\": left out " + c.Named));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "entries read: " + std::to_string(c.Kept.size()) + ";"));
            EXPECT_FALSE(log.Contains(Secret)) << "a value is never logged";
            EXPECT_EQ(ReadFile(file + ".corrupt"), c.Content) << "kept byte for byte";

            // What was read is the file now, before any save.
            PlayerPrefsStore stored(file);
            // The first store is still alive and has not been saved, so what this second one finds
            // was written while the damaged file was being read.
            EXPECT_EQ(stored.GetInt("PPToSAccepted", -1), kept("consent") ? 1 : -1);
            EXPECT_EQ(stored.GetString("vt_device"), kept("device") ? "d-42" : "");
            // The end of the block writes this, which shows that a store that met damage can still
            // save once the old file is kept aside.
            prefs.SetInt("key", 3);
        }
        EXPECT_EQ(PlayerPrefsStore(file).GetInt("key"), 3);
        // Two more stores have read the file since, without a further error, so the file written
        // in place of the damaged one parses completely.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "read once";
    }
}

// A missing final line end is not treated as damage: the last entry counts, a warning replaces the
// error, no copy is made and the file is not rewritten.
TEST_F(PlayerPrefsTest, ALastLineWithoutItsLineEndIsReadWhole) {
    for (const std::string& content :
         {Lines({PrefsHeader, ConsentLine, TokenLine, "s\tvt_device\td-42"}), std::string("VoidtidePrefs 1")}) {
        SCOPED_TRACE(content);
        log.Clear();
        dir.Write("prefs.txt", content);
        // The second content is the header without its line end, 15 bytes against the 16 of
        // PrefsHeader, so there are no entries to expect.
        const bool entries = content.size() > PrefsHeader.size();
        PlayerPrefsStore prefs(file);
        EXPECT_EQ(prefs.GetString("vt_device"), entries ? "d-42" : "");
        EXPECT_EQ(prefs.GetInt("PPToSAccepted", -1), entries ? 1 : -1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no line end"));
        EXPECT_FALSE(fs::exists(file + ".corrupt"));
        EXPECT_EQ(ReadFile(file), content) << "nothing to write";
    }
}

// Without a copy, saving would destroy the one record of the lines that did not parse. The store
// therefore serves what it could read but refuses to save for as long as it lives.
TEST_F(PlayerPrefsTest, ADamagedFileThatCannotBeKeptAsideIsNeverWrittenOver) {
    // The copy's name is longer than a name may be; the file's own is not.
    const std::string name(250, 'p');
    // 250 characters plus the 8 of ".corrupt" come to 258, past the usual limit of 255.
    const std::string longFile = (dir / name).string();
    const std::string content = Lines({PrefsHeader, "i\tPPToSAccepted\tq\n", DeviceLine});
    dir.Write(name, content);
    {
        PlayerPrefsStore prefs(longFile);
        EXPECT_EQ(prefs.GetString("vt_device"), "d-42") << "what was read is there for this run";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "left out line 2 (bad value)"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "it cannot be kept aside"));
        prefs.SetInt("key", 3);
        EXPECT_FALSE(prefs.Save());
    }
    // Compared after the block, so that the store's destructor, with a change still unsaved, is
    // covered too.
    EXPECT_EQ(ReadFile(longFile), content);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// Leaves a socket file at the path; false when the path is too long or the socket cannot be made
// or bound.
bool BindSocketAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path of exactly the array's size is refused too, which keeps one byte for the terminator.
    // That byte is already zero because the address was zero-initialised, and copy adds none
    // itself.
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    path.copy(address.sun_path, path.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding is what creates the file; nothing has to listen on it.
    bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0) {
        ::close(fd); // the socket file stays on disk
    }
    return bound;
}

// Only a file that was read and failed to parse is set aside; one that cannot be read may hold every value,
// so it is never moved or written over.
TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // make puts something unreadable at the file's path, and unchanged tells afterwards whether it
    // is still there as it was.
    struct Case {
        std::string name;
        std::function<void()> make;
        std::function<bool()> unchanged;
    };
    const std::vector<Case> cases = {
        {"a loop of links", [&] { fs::create_symlink(file, file); }, [&] { return fs::is_symlink(file); }},
        {"a directory", [&] { fs::create_directory(file); }, [&] { return fs::is_directory(file); }},
        // Opening a socket fails for every user, root included, after the path itself was found.
        {"a socket", [&] { ASSERT_TRUE(BindSocketAt(file)); }, [&] { return fs::is_socket(file); }},
        {"a file without permission to read",
         [&] {
             dir.Write("prefs.txt", "VoidtidePrefs 1\ni\tkey\t1\n");
             fs::permissions(file, fs::perms::none);
         },
         [&] {
             // The permissions have to come back first, or the test could not read the content it
             // compares.
             fs::permissions(file, fs::perms::owner_all);
             return ReadFile(file) == "VoidtidePrefs 1\ni\tkey\t1\n";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // make has already run by now, so the file must be removed before skipping, or the path
        // would not be free for a case added after this one.
        if (c.name == "a file without permission to read" && ::geteuid() == 0) {
            fs::remove(file); // root reads it all the same
            continue;
        }
        // The messages of the case before would otherwise satisfy the checks below.
        log.Clear();
        {
            PlayerPrefsStore prefs(file);
            EXPECT_FALSE(prefs.HasKey("key"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read"));
            prefs.SetInt("key", 3);
            EXPECT_EQ(prefs.GetInt("key"), 3) << "kept in memory";
            EXPECT_FALSE(prefs.Save());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "[PlayerPrefs] Cannot save the preferences"));
        }
        // Checked once the store is gone, since its destructor is one more occasion on which it
        // might write.
        EXPECT_TRUE(c.unchanged());
        EXPECT_FALSE(fs::exists(file + ".corrupt"));
        EXPECT_FALSE(fs::exists(file + ".tmp"));
        // Removes the link itself and not what it points to, and manages the directory because it
        // is empty. The next case needs the path free.
        fs::remove(file);
    }
}

// A header without entries is a complete file, so it is neither reported nor removed.
TEST_F(PlayerPrefsTest, AFileWithOnlyTheHeaderIsAnEmptyStore) {
    dir.Write("prefs.txt", "VoidtidePrefs 1\n");
    PlayerPrefsStore prefs(file);
    EXPECT_FALSE(prefs.HasKey(""));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(PlayerPrefsTest, TheApplicationStoreLivesInThePersistentDataPath) {
    TempDir other;
    Paths::SetPersistentDataPath(dir.Path().string());
    PlayerPrefs::SetInt("launches", 1);
    PlayerPrefs::SetString("name", "a");
    EXPECT_TRUE(PlayerPrefs::HasKey("launches"));
    PlayerPrefs::DeleteKey("name");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(dir / PlayerPrefs::FileName));

    PlayerPrefs::SetInt("unsaved", 2);
    // Changing the path first saves pending changes to the old folder, which is why "unsaved" is
    // found there below although Save was not called for it. The new folder has no file, so the
    // store starts empty.
    Paths::SetPersistentDataPath(other.Path().string());
    EXPECT_FALSE(PlayerPrefs::HasKey("launches"));

    Paths::SetPersistentDataPath(dir.Path().string()); // read again, as after a restart
    EXPECT_EQ(PlayerPrefs::GetInt("launches"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("unsaved"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("launches"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // The path is static and outlives the test, while its folder does not; left as it is, later
    // tests would work on a removed folder.
    Paths::SetPersistentDataPath("");
}

TEST_F(PlayerPrefsTest, ChangesAreSavedWhenThePathChangesNotIntoAFolderRemovedSince) {
    // Held by pointer so that the folder can be deleted in the middle of the test.
    auto gone = std::make_unique<TempDir>();
    const fs::path goneFolder = gone->Path();
    Paths::SetPersistentDataPath(goneFolder.string());
    PlayerPrefs::SetInt("unsaved", 3);
    Paths::SetPersistentDataPath(dir.Path().string());
    // A missing file becomes empty text, in which "unsaved" is not found, so the check fails
    // instead of reading an empty optional.
    EXPECT_NE(ReadFile(goneFolder / PlayerPrefs::FileName).value_or("").find("unsaved"), std::string::npos);

    gone.reset(); // as a test's folder goes once its test ends
    PlayerPrefs::SetInt("here", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Paths::SetPersistentDataPath("");
    // Neither the save nor the last change of path may create the old folder again.
    EXPECT_FALSE(fs::exists(goneFolder));
}

// Goes from the weakest source to the strongest, each new one overriding those already set: HOME,
// then XDG_DATA_HOME, then VT_DATA_DIR, then an explicit path. HOME points to a temporary folder
// so that the user's own data is not touched.
TEST(PathsTest, PersistentDataPathFollowsSettingThenEnvironmentThenHome) {
    TempDir home;
    ScopedEnv homeEnv("HOME", home.Path().string());
    ScopedEnv dataEnv("VT_DATA_DIR", std::nullopt);
    ScopedEnv xdgEnv("XDG_DATA_HOME", std::nullopt);
    // The empty path drops the explicit setting, so that the environment is looked at again as it
    // is at the time of the call.
    auto resolve = [] {
        Paths::SetPersistentDataPath("");
        return Paths::PersistentDataPath();
    };

    EXPECT_EQ(resolve(), (home / ".local/share/voidtide").string());
    EXPECT_TRUE(fs::is_directory(home / ".local/share/voidtide"));
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/data"); // ignored, as the base directory rules say
        EXPECT_EQ(resolve(), (home / ".local/share/voidtide").string());
    }
    ScopedEnv xdg("XDG_DATA_HOME", (home / "xdg").string());
    // The application's folder name is added below XDG_DATA_HOME, whereas VT_DATA_DIR is used
    // exactly as given.
    EXPECT_EQ(resolve(), (home / "xdg/voidtide").string());
    ScopedEnv data("VT_DATA_DIR", (home / "env").string());
    EXPECT_EQ(resolve(), (home / "env").string());
    Paths::SetPersistentDataPath((home / "set/deep").string());
    EXPECT_EQ(Paths::PersistentDataPath(), (home / "set/deep").string());
    EXPECT_TRUE(fs::is_directory(home / "set/deep"));

    LogCapture log;
    // A regular file where a parent folder is needed makes creating the directory fail.
    home.Write("file", "");
    Paths::SetPersistentDataPath((home / "file/sub").string());
    EXPECT_EQ(Paths::PersistentDataPath(), (home / "file/sub").string());
    // Asked a second time to show that the failure is logged once and not on each call; the path
    // is returned regardless.
    Paths::PersistentDataPath();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot create the persistent data directory"));
    Paths::SetPersistentDataPath("");
}

} // namespace
} // namespace Engine
