/*
 * Checks when the bad-connection warning may open, judged by a last-seen time kept as text in the
 * player preferences. The fixture gives the warning a clock built from `start` plus `offset`, so a
 * day can pass without waiting. A test usually calls Open once, asks with Try, moves the clock
 * with At and reads the answers from `calls`. Settings can be called again later to replace the
 * settings object under a menu that is already loaded.
 */
#include "menu/shell/BadConnectionWindow.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/test/MenuFixture.h"

#include "app/settings/GlobalSettings.h"
#include "core/preferences/PreferencesKeys.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"

#include <optional>
#include <string>
#include <vector>

namespace VT::Shell {
namespace {

// The menu's warning on a clock of the test's own, which starts when the settings are made.
struct BadConnectionWindowTest : Testing::MenuFixture {
    // Open takes this again, so the value set here does not outlast that call.
    DateTime start = DateTime::Now();
    TimeSpan offset;
    std::vector<std::string> calls;

    // This runs before a test body, so the three mixer channels exist by the time Settings first
    // creates the settings object.
    BadConnectionWindowTest() {
        for (const char* vca : {"vca:/music", "vca:/sound", "vca:/ambient"}) {
            Engine::AudioSystem::RegisterVca(vca);
        }
    }
    // Settings made afresh, as at a start, with the stored text (none: nothing stored) in place before.
    static void Settings(const std::optional<std::string>& stored) {
        // The old object survives scene loads, so it has to be removed by hand. It goes at once,
        // not at the end of the frame, so that two settings objects do not exist side by side.
        if (GlobalSettings* old = GlobalSettings::Instance()) {
            Engine::Object::DestroyImmediate(&old->gameObject());
        }
        // The text is written before the component is added, so that the new settings find it.
        // With no value the key is left as it is, not erased.
        if (stored) {
            Engine::PlayerPrefs::SetString(std::string(PreferencesKeys::BAD_CONNECTION_WINDOW_LASTSEEN_TIME), *stored);
        }
        Engine::GameObject& object = Engine::GameObject::Create("GlobalSettings");
        object.AddComponent<GlobalSettings>();
        // Open loads the menu scene after this, and the settings must outlive that load.
        Engine::Object::DontDestroyOnLoad(&object);
    }
    void Open(std::optional<std::string> stored = std::nullopt) {
        Settings(stored);
        // Taken after the settings are made. Their default last-seen time lies a day back, so an
        // earlier `start` would make the elapsed time slightly less than 24 hours and the first
        // Try would be refused.
        start = DateTime::Now();
        LoadMenu();
        MenuLoaded();
        // The warning is there only after the menu has loaded. The lambda reads `offset` on each
        // call, so a later At takes effect without setting the clock again.
        Warning().Now = [this] { return start + offset; };
    }
    static BadConnectionWindow& Warning() { return *BadConnectionWindow::Instance(); }
    static Engine::Toggle& Toggle() { return *Warning()._showAgainToggle.Get(); }
    // Asks for the warning and tells whether it opened.
    bool Try() {
        // The first callback gets true after Apply and false when the warning is held back; the
        // second one answers a cancel.
        Warning().TryOpen([this](bool applied) { calls.push_back(applied ? "applied" : "suppressed"); },
                          [this] { calls.push_back("cancelled"); });
        Frames(1);
        return Warning().Opened();
    }
    // Counted from `start`, not added to the last value: At(23) followed by At(24) stands at 24
    // hours.
    void At(double hours) { offset = TimeSpan::FromHours(hours); }
    static std::string Ticks(const DateTime& time) { return std::to_string(time.Ticks()); }
};

TEST_F(BadConnectionWindowTest, ApplyWithTheToggleOnKeepsItAwayForADay) {
    Open();
    ASSERT_TRUE(Try()) << "the default last-seen time is a day before the settings were made";
    EXPECT_FALSE(Toggle().isOn());
    EXPECT_EQ(RegisteringPanelController::Instance()->CurrentWindow(), &Warning());
    Toggle().setIsOn(true);
    Warning().Apply();
    EXPECT_FALSE(Warning().Opened());
    EXPECT_EQ(calls, (std::vector<std::string>{"applied"}));

    calls.clear();
    // The time stored by Apply is `start` itself. 23 hours later is too soon, while exactly 24
    // hours is enough, so the limit is inclusive.
    At(23);
    EXPECT_FALSE(Try());
    EXPECT_EQ(calls, (std::vector<std::string>{"suppressed"})) << "answered at once";
    At(24);
    EXPECT_TRUE(Try());
    EXPECT_FALSE(Toggle().isOn()) << "off each time it opens";
}

TEST_F(BadConnectionWindowTest, NeitherApplyWithTheToggleOffNorCancelNorTheBackKeyStoresTheTime) {
    Open();
    ASSERT_TRUE(Try());
    Warning().Apply();
    // The clock has not moved since Apply, so a stored time would have refused this second
    // opening.
    ASSERT_TRUE(Try()) << "applied with the toggle off";
    Toggle().setIsOn(true);
    Warning().Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"applied", "cancelled"}));
    ASSERT_TRUE(Try()) << "cancelled with the toggle on";
    Toggle().setIsOn(true);
    PressBack();
    EXPECT_FALSE(Warning().Opened());
    EXPECT_EQ(calls.size(), 2U) << "the back key hides it without either action";
    EXPECT_TRUE(Try());
}

TEST_F(BadConnectionWindowTest, AfterClearTheNextStartWritesTheDefaultAndItOpens) {
    Open();
    ASSERT_TRUE(Try());
    Toggle().setIsOn(true);
    Warning().Apply();
    ASSERT_FALSE(Warning().MayOpen());
    BadConnectionWindow::Clear();
    Settings(std::nullopt);
    // The new default is a day before this second set of settings. The `start` taken in Open is
    // older than that set and would leave the gap just short of 24 hours.
    start = DateTime::Now();
    EXPECT_TRUE(Warning().MayOpen());
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(std::string(PreferencesKeys::BAD_CONNECTION_WINDOW_LASTSEEN_TIME)));
}

// The warning over the menu takes a finger's taps: its toggle and buttons their own, and anywhere else cancels.
TEST_F(BadConnectionWindowTest, ATapOutsideTheWarningCancelsItWhileItsControlsTakeTheirOwnTaps) {
    Open();
    Engine::PointerDriver pointer(runtime, FrameTime);
    // Looks the control up by name under the window. The result of Find is used unchecked, so the
    // name has to match a child.
    const auto part = [](const char* name) -> Engine::GameObject& {
        return Warning()._window.Get()->transform().Find(name)->gameObject();
    };
    ASSERT_TRUE(Try());
    Seconds(1);
    pointer.TapOn(part("ShowAgain"));
    EXPECT_TRUE(Toggle().isOn()) << "the toggle flips under the finger";
    EXPECT_TRUE(Warning().Opened());
    pointer.TapOn(part("ShowAgain"));
    EXPECT_FALSE(Toggle().isOn());
    EXPECT_TRUE(calls.empty());
    pointer.Tap({40.0F, 40.0F});
    EXPECT_FALSE(Warning().Opened());
    EXPECT_EQ(calls, (std::vector<std::string>{"cancelled"})) << "a tap in the screen's corner";

    ASSERT_TRUE(Try());
    Seconds(1);
    pointer.TapOn(part("Apply"));
    EXPECT_EQ(calls, (std::vector<std::string>{"cancelled", "applied"})) << "the button's tap is not the blocker's";
    Seconds(1);
    pointer.Tap({40.0F, 40.0F});
    EXPECT_EQ(calls.size(), 2U) << "closed, it takes no taps";
}

TEST_F(BadConnectionWindowTest, TheStoredTimeDecides) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        double hours;
        bool opens;
    };
    // The clock stands at about the present plus `hours`. A time 5 hours ahead read at 28 hours is
    // 23 hours old and refuses; read at 29.5 hours it is 24.5 hours old and opens. The half hours
    // keep the test's own running time from tipping a case.
    const std::vector<Case> cases = {
        {"unreadable", std::string("yesterday"), 0, true},
        {"a day ago", Ticks(DateTime::Now().AddHours(-24.5)), 0, true},
        {"an hour ago", Ticks(DateTime::Now().AddHours(-1)), 0, false},
        {"in the future", Ticks(DateTime::Now().AddHours(5)), 28, false},
        {"in the future, a day after it", Ticks(DateTime::Now().AddHours(5)), 29.5, true},
    };
    Open();
    for (const Case& test : cases) {
        // Only the settings are replaced here. The loaded warning stays and must read the new
        // stored time when MayOpen asks.
        Settings(test.stored);
        At(test.hours);
        EXPECT_EQ(Warning().MayOpen(), test.opens) << test.what;
    }
}

} // namespace
} // namespace VT::Shell
