/*
 * Checks the preference keys and the storage wrapper against the engine's PlayerPrefs, with the
 * persistent data path pointed at a temporary folder. Values go in through one of the two and come
 * out through the other, which shows that both use one store. Several keys are written as
 * constants and read back as literal text, which pins the stored names.
 */
#include "core/preferences/PreferencesKeys.h"
#include "core/preferences/PreferencesStorage.h"

#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace VT {
namespace {

using Orvanta::Voidtide::Utils::PreferencesStorage;

// A fresh persistent data path for the application's preferences.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Paths::SetPersistentDataPath(_dir.Path().string()); }
    void TearDown() override { Engine::Paths::SetPersistentDataPath(""); }

private:
    Engine::Testing::TempDir _dir;
};

TEST_F(PreferencesTest, ShowAnnoyingLogsOnlyForOne) {
    EXPECT_FALSE(PreferencesKeys::ShowAnnoyingLogs());
    // Two is non-zero and must still read as false: the flag is on for exactly 1.
    Engine::PlayerPrefs::SetInt(PreferencesKeys::SHOW_ANNOYING_LOGS, 2);
    EXPECT_FALSE(PreferencesKeys::ShowAnnoyingLogs());
    Engine::PlayerPrefs::SetInt("Debug_ShowAnnoyingLogs", 1);
    EXPECT_TRUE(PreferencesKeys::ShowAnnoyingLogs());
}

TEST_F(PreferencesTest, StorageForwardsToTheStore) {
    PreferencesStorage storage;
    EXPECT_EQ(storage.GetInt(PreferencesKeys::IGNORE_BUILD_OUTDATE, 3), 3);
    EXPECT_FALSE(storage.HasKey(PreferencesKeys::IGNORE_BUILD_OUTDATE)); // a getter does not create the key

    storage.SetInt("IgnoreBuildOutdate", 1);
    storage.SetFloat(PreferencesKeys::MUSIC_VOLUME_KEY, 0.5F);
    storage.SetString(PreferencesKeys::PREVIOUS_WORKING_ROUTE, "route");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("IgnoreBuildOutdate"), 1);
    EXPECT_EQ(storage.GetFloat("MusicVolume"), 0.5F);
    EXPECT_EQ(storage.GetString("PrevWkRoute", ""), "route");
    EXPECT_TRUE(storage.Save());

    storage.Delete("PrevWkRoute");
    EXPECT_FALSE(storage.HasKey("PrevWkRoute"));
    // Written past the wrapper, so Clear has to empty the whole store and not just the keys set
    // through it.
    Engine::PlayerPrefs::SetInt("PLAYER_FOUND_MATCH_ID", 4); // a key no constant names
    storage.Clear();
    EXPECT_FALSE(storage.HasKey("PLAYER_FOUND_MATCH_ID"));
    EXPECT_FALSE(storage.HasKey("MusicVolume"));
}

} // namespace
} // namespace VT
