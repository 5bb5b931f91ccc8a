/*
 * Checks the global settings and the graphics SettingsManager from the outside, through the stored
 * entries, the engine state they drive and the change handlers they call. Tests put the store and
 * the device's memory size in place before they create the component, since its starting values
 * depend on both. Where a test needs a fresh start, it destroys the first component and creates
 * another on the same store.
 */
#include "app/settings/GlobalSettings.h"
#include "app/settings/SettingsManager.h"
#include "app/settings/test/SettingsFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/QualitySettings.h"
#include "engine/resources/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Prefs = Engine::PlayerPrefs;
using CameraType = GlobalCameraSetting::GlobalCameraType;

struct GlobalSettingsTest : Testing::SettingsFixture {
    GlobalSettings& Create() {
        Engine::GameObject& object = Engine::GameObject::Create("GlobalSettings");
        return *object.AddComponent<GlobalSettings>();
    }
    // Immediate, so the instance is gone on return and the next Create in the same test is not
    // turned away as a second one.
    static void Destroy(GlobalSettings& settings) { Engine::Object::DestroyImmediate(&settings.gameObject()); }
};

// The entries an empty store ends with, on either kind of device.
struct Entry {
    const char* key;
    // Float serves both tables; the integer entries are small whole numbers, so the cast back in
    // the test is exact.
    float weak;
    float other;
};
// Columns are key, weak device, other device. VERTICAL_SYNC, for example, starts at 1 on a weak
// device, which goes with a target of 30 frames, and at 0 elsewhere, which goes with 60.
const Entry Entries[] = {{"PushNotificationsVibro", 1, 1},
                         {"CameraShufl", 1, 1},
                         {"PN_AmuletTome", 1, 1},
                         {"PN_FreeGift", 1, 1},
                         {"PN_ReadyTome", 1, 1},
                         {"PN_NewOfferTome", 1, 1},
                         {"PN_NewMessageTome", 1, 1},
                         {"VERTICAL_SYNC", 1, 0},
                         {"PresetQuality", 0, 1},
                         {"ShadowQuality", 0, 0},
                         {"TextureQuality", 2, 2},
                         {"PostProcessEnabled", 0, 0},
                         {"DynamicProps", 0, 0},
                         {"AnimalsAndCritter", 0, 0},
                         {"InterfaceAnimations", 0, 1},
                         {"Ragdoll", 0, 1},
                         {"EnhancedEffects", 0, 1},
                         {"MiscEffects", 0, 1},
                         {"ImprovedAiming", 0, 1},
                         {"CurrentPreset", 0, 2},
                         {"ChatMute", 0, 0},
                         {"ChatFilter", 1, 1},
                         {"ShowMatchHistory", 1, 1},
                         {"ShowKillsPanel", 1, 1},
                         {"ShowPlayersDamage", 1, 1},
                         {"ShowPlayersName", 1, 1},
                         {"ShowPlayersHealth", 1, 1},
                         {"StaticStickPos", 0, 0},
                         {"StickAlpha", 0, 0},
                         {"AimAssist", 1, 1},
                         {"HealthNumbers", 0, 0},
                         {"BattleSound", 1, 1},
                         {"SpellsSound", 1, 1},
                         {"InterfaceSound", 1, 1},
                         {"NotificationsSound", 1, 1},
                         {"AimIDColor", 0, 0},
                         {"FullScreen", 4, 4}};
// Kept apart because these are read with GetFloat, not GetInt.
const Entry FloatEntries[] = {{"ScalingCoeff", 50, 75},
                              {"Sensetivity", 0.5F, 0.5F},
                              {"MusicVolume", 1, 1},
                              {"SoundVolume", 1, 1},
                              {"AimAlpha", 1, 1}};

TEST_F(GlobalSettingsTest, AnEmptyStoreGetsEveryEntryByDevice) {
    for (bool weak : {true, false}) {
        SCOPED_TRACE(weak ? "weak" : "other");
        // The second round must not find the entries the first one wrote, or it would read the
        // weak device's values.
        Prefs::DeleteAll();
        Device(weak);
        GlobalSettings& settings = Create();
        for (const Entry& e : Entries) {
            ASSERT_TRUE(Prefs::HasKey(e.key)) << e.key;
            // No expected value is -1, so the fallback cannot pass for a stored one.
            EXPECT_EQ(Prefs::GetInt(e.key, -1), static_cast<int>(weak ? e.weak : e.other)) << e.key;
        }
        for (const Entry& e : FloatEntries) {
            EXPECT_FLOAT_EQ(Prefs::GetFloat(e.key, -1), weak ? e.weak : e.other) << e.key;
        }
        const double dayAgo = static_cast<double>((DateTime::Now().AddDays(-1)).Ticks());
        // The settings took their own "now" a little before this one, so the two differ slightly.
        // At ten million ticks to the second, the tolerance is one minute.
        EXPECT_NEAR(static_cast<double>(settings.GameSettings().BadConnectionWindowLastSeenTime().Ticks()), dayAgo,
                    60.0 * 1e7);
        EXPECT_EQ(Engine::Application::targetFrameRate, weak ? 30 : 60);
        EXPECT_EQ(Engine::QualitySettings::shadows(), Engine::ShadowQuality::Disable);
        EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 2);
        Destroy(settings);
    }
}

// Only the preset is stored at first, so the other graphics values have to come from preset 2: a
// scaling of 100, where an empty store gives this device 75. The second half keeps the same store
// and changes only the device.
TEST_F(GlobalSettingsTest, AStoredPresetGivesTheMissingDefaultsAndAWeakDeviceNoShadows) {
    Prefs::SetInt("PresetQuality", 2);
    Device(false);
    GlobalSettings& high = Create();
    GlobalGraphicsSettings& graphics = high.GraphicsSettings();
    EXPECT_TRUE(graphics.ShadowQualityValue());
    EXPECT_TRUE(graphics.DynamicProps());
    EXPECT_FLOAT_EQ(graphics.ScalingCoeff(), 100);
    EXPECT_EQ(Engine::QualitySettings::shadows(), Engine::ShadowQuality::All);
    Destroy(high);

    Device(true); // a lower threshold after the first start
    GlobalSettings& weak = Create();
    EXPECT_EQ(weak.GraphicsSettings().PresetQualityValue(), 2) << "the first start's preset stays";
    // The stored preset is still the high one, so the device has the last word on shadows when the
    // settings are applied.
    EXPECT_EQ(Engine::QualitySettings::shadows(), Engine::ShadowQuality::Disable);
}

TEST_F(GlobalSettingsTest, GraphicsChangesApplyOnlyRealChanges) {
    Device(false);
    GlobalGraphicsSettings& graphics = Create().GraphicsSettings();
    // Holds old and new value of each reported change, so a repeated call that reports again shows
    // up as an extra pair.
    std::vector<std::pair<int, int>> fps;
    graphics.FPSRateChanged += [&](int o, int n) { fps.emplace_back(o, n); };

    graphics.VerticalSynchronization(1);
    // Same value again: it must add no pair to the list.
    graphics.VerticalSynchronization(1);
    EXPECT_EQ(Engine::Application::targetFrameRate, 30);
    graphics.ResetToDefault();
    // The first reset goes from 1 back to 0; this one finds nothing to change.
    graphics.ResetToDefault();
    EXPECT_EQ(fps, (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
    EXPECT_EQ(Engine::Application::targetFrameRate, 60);
    EXPECT_EQ(graphics.PresetQualityValue(), 1);

    // Taken here so that the checks below count only the applications that follow, whatever
    // starting up and the resets cost.
    const int applied = Engine::QualitySettings::ExpensiveApplications();
    graphics.TextureQualityValue(5);
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(Engine::QualitySettings::ExpensiveApplications(), applied + 1) << "5 differs from 2: applied as 2";
    // Goes straight to the engine step, past the stored value, to show that this step also skips a
    // level already in force.
    GlobalGraphicsSettings::SetQualityLevel(2);
    EXPECT_EQ(Engine::QualitySettings::ExpensiveApplications(), applied + 1) << "already current";

    // A real change, as this kind of device starts with the effects on.
    graphics.EnhancedEffects(false);
    EXPECT_EQ(Engine::QualitySettings::maximumLODLevel(), 1);

    using Data = GlobalGraphicsSettings::PresetQualityData;
    struct Case {
        std::string_view key;
        PresetQualityType type;
        int on;
    };
    // The two keys switch on at different presets: HUD from Middle upwards, SHADOWS at High alone.
    for (Case c : {Case{Data::HUD, PresetQualityType::Low, 0}, Case{Data::HUD, PresetQualityType::Middle, 1},
                   Case{Data::HUD, PresetQualityType::High, 1}, Case{Data::SHADOWS, PresetQualityType::Middle, 0},
                   Case{Data::SHADOWS, PresetQualityType::High, 1}}) {
        EXPECT_EQ(Data::GetPresetQualityValue(c.key, c.type), c.on) << c.key << static_cast<int>(c.type);
    }
    EXPECT_EQ(graphics.GetPresetQualityValue("animals"), 0);
}

TEST_F(GlobalSettingsTest, VolumesClampAndDriveTheMixingGroups) {
    GlobalAudioSettings& audio = Create().AudioSettings();
    std::vector<float> heard;
    audio.OnMusicVolumeChange += [&](float, float n) { heard.push_back(n); };

    audio.MusicVolume(1.7F);
    EXPECT_TRUE(heard.empty()) << "1.7 is 1.0, already the volume";
    // Moves the mixing group only. The setting still holds 1.0, so the reset that follows sees no
    // change and leaves the group at 0.2.
    audio.SetMusicVolume(0.2F);
    audio.ResetToDefault();
    EXPECT_FLOAT_EQ(VcaVolume("vca:/music"), 0.2F) << "previewed, not stored";
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 1.0F);

    // One setting drives two groups, sound and ambient.
    audio.SoundVolume(0.4F);
    EXPECT_FLOAT_EQ(VcaVolume("vca:/sound"), 0.4F);
    EXPECT_FLOAT_EQ(VcaVolume("vca:/ambient"), 0.4F);
    audio.MusicVolume(-3);
    EXPECT_FLOAT_EQ(VcaVolume("vca:/music"), 0.0F);
    // A single call in the whole test: the clamped 1.7, the preview and the reset reported
    // nothing, and -3 arrives as 0.
    EXPECT_EQ(heard, std::vector<float>{0.0F});
}

TEST_F(GlobalSettingsTest, CameraAimAndBadConnectionRules) {
    GlobalSettings& settings = Create();
    GlobalCameraSetting& camera = settings.CameraSetting();
    std::vector<std::pair<CameraType, CameraType>> views;
    camera.CameraViewTypeChanged += [&](CameraType o, CameraType n) { views.emplace_back(o, n); };
    // The store was empty, so the view starts from the entry's 4, which the handler receives as
    // Unknown.
    camera.ResetToDefault(GlobalCameraSetting::DeviceType::Ipad);
    EXPECT_EQ(views, (std::vector<std::pair<CameraType, CameraType>>{{CameraType::Unknown, CameraType::Wide}}));
    // Neither end marker may leave the entry at anything but 2.
    for (CameraType beyond : {CameraType::MAX, CameraType::Unknown}) {
        camera.CameraViewType(beyond);
        EXPECT_EQ(Prefs::GetInt("FullScreen"), 2);
    }

    GlobalAimSettings& aim = settings.AimSettings();
    // The colours come from the game data, and index 1 is used below.
    ASSERT_GE(GlobalAimSettings::ColorCount(), 2);
    std::vector<Engine::Color> colours;
    aim.AimColorChanged += [&](Engine::Color o, Engine::Color n) { colours = {o, n}; };
    aim.AimColorIndex(1);
    // Stops here if the handler never ran, before the elements are read.
    ASSERT_EQ(colours.size(), 2U);
    EXPECT_TRUE(colours[0].Equals(GlobalAimSettings::GetAimColor(0)));
    EXPECT_TRUE(colours[1].Equals(GlobalAimSettings::GetAimColor(1)));
    // An index past the end lands on the last colour.
    aim.AimColorIndex(1000);
    EXPECT_EQ(aim.AimColorIndex(), GlobalAimSettings::ColorCount() - 1);
    aim.AimAlpha(0.5F);
    EXPECT_FLOAT_EQ(aim.GetCurrentColorWithAlpha().a, 0.5F);

    GlobalGameSettings& game = settings.GameSettings();
    const DateTime seen(2026, 3, 4, 5, 6, 7);
    game.BadConnectionWindowLastSeenTime(seen);
    // A tick count is far too large for a 32-bit integer entry, so it is kept as decimal text.
    EXPECT_EQ(Prefs::GetString("BadConnectionWindowLastSeenTime"), std::to_string(seen.Ticks()));
    // Moved off its default first, so that the reset has something to restore while the time seen
    // must stay.
    game.CameraShufl(false);
    game.ResetToDefault();
    EXPECT_TRUE(game.CameraShufl());
    EXPECT_EQ(game.BadConnectionWindowLastSeenTime(), seen) << "not reset";
    Destroy(settings);

    // Written only after the old component is gone, for the next one to load. Text that is no
    // number gives the minimum time instead of failing.
    Prefs::SetString("BadConnectionWindowLastSeenTime", "yesterday");
    EXPECT_EQ(Create().GameSettings().BadConnectionWindowLastSeenTime(), DateTime::MinValue());
}

// Values survive through the store, while handlers belong to the component they were added to and
// go with it.
TEST_F(GlobalSettingsTest, SettingsOutliveTheContainerButHandlersDoNot) {
    GlobalSettings& first = Create();
    int called = 0;
    first.ControlSettings().StickAlphaChanged += [&](bool, bool) { ++called; };
    first.ControlSettings().StickAlpha(true);
    EXPECT_EQ(GlobalSettings::Instance(), &first);

    GlobalSettings& second = Create();
    EXPECT_EQ(GlobalSettings::Instance(), &first) << "a second one removes itself";
    (void)second;
    // Gives the second object's removal a frame to finish before the first one is destroyed.
    Frames(1);

    Destroy(first);
    EXPECT_EQ(GlobalSettings::Instance(), nullptr);
    GlobalSettings& again = Create();
    EXPECT_EQ(GlobalSettings::Instance(), &again);
    EXPECT_TRUE(again.ControlSettings().StickAlpha());
    // A real change on the new component: a handler left over from the first would raise the count
    // to 2.
    again.ControlSettings().StickAlpha(false);
    EXPECT_EQ(called, 1);
}

TEST_F(GlobalSettingsTest, TheGraphicsParametersFollowTheStoredLevel) {
    auto make = [](Engine::GameObject& object) {
        // Inactive while it is filled: Awake has to wait until the sets are there, or it would
        // find an empty list and choose nothing.
        object.SetActive(false);
        auto* manager = object.AddComponent<SettingsManager>();
        // The stored level is used as an index, so the order must be Low, Medium, High.
        for (auto level : {OverallQualityLevel::Low, OverallQualityLevel::Medium, OverallQualityLevel::High}) {
            manager->_parameters.push_back(
                std::make_shared<GraphicsParameters>(GraphicsParameters{.QualityLevel = level}));
        }
        object.SetActive(true);
        return manager;
    };
    SettingsManager* manager = make(Engine::GameObject::Create("Settings"));
    ASSERT_EQ(SettingsManager::Instance(), manager);
    EXPECT_EQ(manager->GraphicParameters(), manager->_parameters[2]) << "level 2 when none is stored";
    int told = 0;
    manager->OnSettingsChanged += [&](std::shared_ptr<GraphicsParameters>) { ++told; };
    manager->GraphicParameters(manager->_parameters[0]);
    EXPECT_EQ(told, 1);
    // Looks in the saved file, not the live store, so it also proves the flush.
    EXPECT_NE(Saved().find("GraphicsLevel\t0"), std::string::npos);

    SettingsManager* second = make(Engine::GameObject::Create("Second"));
    // Pointers are compared, so this must be the second manager's own set, picked by the level 0
    // stored above.
    EXPECT_EQ(second->GraphicParameters(), second->_parameters[0]) << "it still chooses";
    EXPECT_EQ(SettingsManager::Instance(), manager);
    Frames(1);
}

} // namespace
} // namespace VT
