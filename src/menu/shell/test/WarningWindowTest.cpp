/*
 * Checks the toast that shows a warning text, runs a start and an end callback, and reports
 * certain warning types to analytics. A test calls Show, lets time pass and reads the toast, the
 * list of callback events and the troubles kept by the hub. The same text is refused while its
 * toast is up, whereas another text ends the current toast and starts a new one.
 */
#include "menu/shell/WarningWindow.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/test/ShellFixture.h"

#include "app/AnalyticsHub.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace VT::Shell {
namespace {

struct TroublesHub final : IAnalyticsHub {
    std::vector<AnalyticsProperties> troubles;
    void LogEvent(int, std::string_view name, const AnalyticsProperties& properties) override {
        if (name == "troubles") {
            troubles.push_back(properties);
        }
    }
};

using Warning = WarningWindow::WarningType;
using Icon = WarningWindow::WarningIcon;

struct WarningWindowTest : Testing::ShellFixture {
    WarningWindow* window = nullptr;
    TroublesHub hub;
    std::vector<std::string> events;

    // The templates are registered before the window is created, so they are in place for the
    // first toast.
    WarningWindowTest() {
        RegisterWarningTemplates();
        window = Engine::GameObject::Create("Warnings").AddComponent<WarningWindow>();
        AnalyticsHub::Install(hub);
    }
    ~WarningWindowTest() override { AnalyticsHub::Uninstall(hub); }

    void Show(const std::string& text, Warning type = Warning::MESSAGE, const std::string& source = "Test") {
        // The callbacks copy the text because the end one runs long after the caller's string may
        // have gone.
        window->ShowWarning(
            {10.0F, 20.0F, 0.0F}, text, type, source, Icon::NONE, [this, text] { events.push_back("start " + text); },
            [this, text] { events.push_back("end " + text); });
    }
};

// The time stands at about 2.92 s for the first look, still inside the 3 s of full opacity; at
// about 3.27 s, within the fade; and at about 3.57 s, past the end at 3.5 s.
TEST_F(WarningWindowTest, OneToastShowsForThreeSecondsThenFadesAndStretchesForHalfASecond) {
    Show("Sent");
    Frames(1);
    WarningNotification* toast = window->Notification();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->NotificationText(), "Sent");
    Seconds(2.9);
    EXPECT_FLOAT_EQ(toast->_canvasGroup->alpha(), 1.0F);
    EXPECT_FLOAT_EQ(toast->_contentRectTransform->anchorMax().y, 0.6F);
    Seconds(0.35);
    EXPECT_LT(toast->_canvasGroup->alpha(), 1.0F) << "fading";
    EXPECT_GT(toast->_contentRectTransform->anchorMax().y, 0.6F) << "stretching";
    Seconds(0.3);
    EXPECT_EQ(window->Notification(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"start Sent", "end Sent"}));
    EXPECT_TRUE(window->CanShowWarning("Sent"));
}

TEST_F(WarningWindowTest, TheSameTextOnlyLogsAndAnotherTextReplacesTheToast) {
    Show("Low gems", Warning::NOT_ENOUGH_GEM, "DailyQuestWindow");
    Frames(1);
    Show("Low gems", Warning::NOT_ENOUGH_GEM, "DailyQuestWindow");
    EXPECT_EQ(events, std::vector<std::string>{"start Low gems"}) << "the second call shows nothing";
    EXPECT_FALSE(window->CanShowWarning("Low gems"));
    // Both calls report the trouble, though the second shows no toast: reporting does not depend
    // on whether the text is accepted.
    ASSERT_EQ(hub.troubles.size(), 2U);
    EXPECT_EQ(hub.troubles[1].Texts(), (AnalyticTexts{{"trouble_name", "low_ruby"}, {"source", "DailyQuestWindow"}}));

    Seconds(2);
    Show("Locked");
    // The old toast's end callback runs before the new one's start callback.
    EXPECT_EQ(events, (std::vector<std::string>{"start Low gems", "end Low gems", "start Locked"}));
    // The first toast would have been over 3.5 s after its start, and 5.2 s have passed by now, so
    // a toast still present must be running on its own clock. At 3.6 s after its start it is gone.
    Seconds(3.2);
    ASSERT_NE(window->Notification(), nullptr) << "a new full-length toast";
    Seconds(0.4);
    EXPECT_EQ(window->Notification(), nullptr);
    EXPECT_EQ(events.back(), "end Locked") << "each toast ends once";
    // Guards against the replaced toast running its end callback a second time when its own time
    // would have run out.
    EXPECT_EQ(std::count(events.begin(), events.end(), "end Low gems"), 1);
    EXPECT_EQ(hub.troubles.size(), 2U) << "a message logs nothing";
}

TEST_F(WarningWindowTest, TypesFourToNineReportTheirTroubles) {
    const std::vector<std::pair<Warning, std::string>> cases = {{Warning::NONE, ""},
                                                                {Warning::CONNETION_FAILED, ""},
                                                                {Warning::TRANSACTION_BLOCKED, "iap_blocked"},
                                                                {Warning::AUTHORIZATION_REQUARIED, "login_store"},
                                                                {Warning::TRANSACTION_BLOCKED_ON_DEVICE, "rectriction"},
                                                                {Warning::NOT_REACH_REQUEMENT_LEVEL, "low_lvl"},
                                                                {Warning::NOT_ENOUGH_GOLD, "low_gold"},
                                                                {Warning::NOT_ENOUGH_GEM, "low_ruby"}};
    for (const auto& [type, trouble] : cases) {
        // The cast puts the type's number into a failure message, so the failing row can be found.
        EXPECT_EQ(WarningWindow::TroubleName(type), trouble) << static_cast<int>(type);
    }
}

} // namespace
} // namespace VT::Shell
