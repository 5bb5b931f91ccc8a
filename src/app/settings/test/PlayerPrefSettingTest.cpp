/*
 * Pins down the rules of a single setting, mostly with one float entry whose transform clamps to 0
 * to 1. The fixture records what the handler received and what the store held at that moment,
 * which shows the order of writing and reporting. The other kinds appear where their storage or
 * their defaults matter.
 */
#include "app/settings/PlayerPrefSetting.h"
#include "app/settings/test/SettingsFixture.h"
#include "engine/resources/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Prefs = Engine::PlayerPrefs;

struct PlayerPrefSettingTest : Testing::SettingsFixture {
    std::vector<std::pair<float, float>> calls;
    // What the store held when each handler ran.
    std::vector<float> storedAtCall;

    // Settings cannot be copied; the returned one is built directly in the caller's variable. Its
    // handler points at the fixture, which outlives the test's locals.
    FloatSetting Volume(float defaultValue = 1.0F) {
        return FloatSetting(
            "Volume", defaultValue, [](float v) { return std::clamp(v, 0.0F, 1.0F); },
            [this](float oldValue, float newValue) {
                calls.emplace_back(oldValue, newValue);
                // The fallback -1 lies outside the clamped range, so a missing entry would be
                // noticed.
                storedAtCall.push_back(Prefs::GetFloat("Volume", -1));
            });
    }
};

TEST_F(PlayerPrefSettingTest, AMissingEntryGetsItsDefaultWithoutAFlush) {
    FloatSetting volume = Volume(0.7F);
    EXPECT_FLOAT_EQ(volume.Value(), 0.7F);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume", -1), 0.7F);
    EXPECT_EQ(Saved().find("Volume"), std::string::npos) << "written, not flushed";
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlayerPrefSettingTest, AChangeIsTransformedWrittenFlushedAndThenReported) {
    FloatSetting volume = Volume();
    volume.Value(0.25F);
    EXPECT_NE(Saved().find("Volume"), std::string::npos);
    // Clamped to 1.0 before the comparison with 0.25, so both the report and the entry show 1.0.
    volume.Value(1.7F);
    EXPECT_FLOAT_EQ(volume.Value(), 1.0F);
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[1], std::make_pair(0.25F, 1.0F));
    EXPECT_EQ(storedAtCall, (std::vector<float>{0.25F, 1.0F})) << "the handler reads the new stored value";
}

TEST_F(PlayerPrefSettingTest, AnEqualValueChangesNothing) {
    FloatSetting volume = Volume(0.5F);
    Prefs::SetFloat("Volume", 0.9F); // written behind the setting's back: not seen, not rewritten
    // Each is 0.0009 from 0.5. The last passes only because the dropped 0.5009 was not kept: from
    // there it would be 0.0018 away.
    for (float same : {0.5F, 0.5009F, 0.4991F}) {
        volume.Value(same);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.9F);
    volume.Value(0.502F);
    EXPECT_EQ(calls.size(), 1U) << "0.002 apart counts as a change";
}

TEST_F(PlayerPrefSettingTest, ValuesCloserThanAThousandthAreEqual) {
    // From 0, so that the differences are the values themselves, exactly.
    for (const auto& [value, changes] :
         {std::pair{0.0009F, false}, std::pair{0.001F, true}, std::pair{0.0011F, true}}) {
        // Without this the next setting would load the last round's value instead of 0: after
        // 0.001 is stored, 0.0011 would count as equal.
        Prefs::DeleteKey("Volume");
        calls.clear();
        FloatSetting volume = Volume(0.0F);
        volume.Value(value);
        EXPECT_EQ(calls.size(), changes ? 1U : 0U) << value;
    }
}

TEST_F(PlayerPrefSettingTest, LoadedValuesAreTakenAsStored) {
    Prefs::SetFloat("Volume", 3.0F);
    FloatSetting volume = Volume();
    EXPECT_FLOAT_EQ(volume.Value(), 3.0F) << "no transform on load";
    // The transform does act on a set value: 2 becomes 1, which differs from the loaded 3 and is
    // kept.
    volume.Value(2.0F);
    EXPECT_FLOAT_EQ(volume.Value(), 1.0F);

    struct Case {
        int stored;
        bool reads;
    };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        Prefs::SetInt("StickAlpha", c.stored);
        // The default is the opposite of the expected result, so a value taken from it instead of
        // the entry would fail.
        EXPECT_EQ(BoolSetting("StickAlpha", !c.reads).Value(), c.reads) << c.stored;
    }
    BoolSetting flag("Flag", false);
    flag.Value(true);
    EXPECT_EQ(Prefs::GetInt("Flag", -1), 1);
    flag.Value(false);
    EXPECT_EQ(Prefs::GetInt("Flag", -1), 0);
}

TEST_F(PlayerPrefSettingTest, DefaultRestoresTheConstructionDefault) {
    std::vector<std::pair<int, int>> changes;
    // The empty braces mean no transform.
    IntSetting view("View", 4, {}, [&](int oldValue, int newValue) { changes.emplace_back(oldValue, newValue); });
    view.Default();
    EXPECT_TRUE(changes.empty()) << "already the default";
    view.Default(1);
    EXPECT_EQ(view.Value(), 1);
    // Returns to 4, not to the 1 given just before.
    view.Default();
    EXPECT_EQ(view.Value(), 4);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{4, 1}, {1, 4}}));

    StringSetting text("Text", "a");
    text.Value("b");
    EXPECT_EQ(Prefs::GetString("Text"), "b");
}

} // namespace
} // namespace VT
