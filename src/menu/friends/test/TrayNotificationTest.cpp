// The tray pop-up as the friend unit builds it: a friend coming online after a real absence and outside the
// cooldown, pushed activities, accepted gifts that open regardless of the cooldown, and the show, star and hide
// timeline.
#include "menu/friends/TrayNotification.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/test/FriendsTesting.h"
#include "profile/model/ShortProfileModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

using Models::FriendActivityType;
using OnlineStatus = DataContainers::PlayerStatus;

// Adds the pop-up to the shared friends fixture and records each id that FriendBecameOnline
// reports. The list is not cleared during a test, so expectations on it accumulate.
struct TrayNotificationTest : FriendsFixture {
    TrayNotification* tray = nullptr;
    std::vector<std::string> cameOnline;

    TrayNotificationTest() {
        // The texts begin with a space of their own, and the pop-up puts another between nickname
        // and text, which is why the expected lines contain two. {0} in the compliment is replaced
        // by the gift's icon and amount.
        root.Write("Localization/English.json",
                   R"({"Culture": "en-US", "UI_SOCIAL_FRIENDS_ACTIVITY_GAMESTART": " plays",)"
                   R"( "UI_SOCIAL_FRIENDS_ACTIVITY_MAXLVLPROFILE": " maxed", "UI_SOCIAL_FRIENDS_ACTIVITY_COMPLIMENT": " sent {0}"})");
        GiftBalance(25);
        // Resources and localization are reset after the file is written and before SetUp() loads
        // the scene, so that nothing loaded earlier stands in for these texts.
        Engine::Resources::UnloadAll();
        (void)Localization::SetDynamic(nullptr);
    }
    void SceneExtras() override { Engine::GameObject::Create("Services").AddComponent<ServiceManager>(); }
    void SetUp() override {
        friends.Friends = {Player("pal"), Player("shy", false), Player("mate")};
        Load();
        tray = Part<TrayNotification>();
        ASSERT_NE(tray, nullptr);
        Frames(2);
        tray->FriendBecameOnline += Engine::Delegate<void(const std::string&)>(
            [this](const std::string& id) { cameOnline.push_back(id); });
    }
    bool Shown() const { return tray->_window->gameObject().activeSelf(); }
    // Looks up a child of the pop-up by name and dereferences it unchecked, so a wrong name
    // crashes the test instead of failing an expectation.
    std::string Line(const char* name) const {
        return tray->transform().Find(name)->gameObject().GetComponent<Engine::Text>()->text();
    }
    // Lets a shown pop-up run to its end.
    void RunOut() { Seconds(4); }
};

TEST_F(TrayNotificationTest, AFriendComesOnlineAfterMoreThanThirtySecondsOfflineAndOutsideTheCooldown) {
    // WaitBefore is in seconds and passes before the status is pushed, so the moment of a step is
    // the sum of the waits up to it.
    struct Step {
        const char* Name;
        double WaitBefore;
        OnlineStatus Status;
        const char* Player;
        bool Pops;
    };
    // The second toast comes at about 660.5 s, so the return 599.5 s later is refused and the one
    // after 600.5 s pops. No Offline push lies between those two, so the refused return does not
    // use up the absence.
    const std::vector<Step> steps = {
        {"never seen offline", 0, OnlineStatus::Online, "pal", true},
        {"past the cooldown, offline", 600.5, OnlineStatus::Offline, "pal", false},
        {"back within 30 s", 29.8, OnlineStatus::Online, "pal", false},
        {"offline again", 0, OnlineStatus::Offline, "pal", false},
        {"back after just over 30 s", 30.2, OnlineStatus::Online, "pal", true},
        {"offline right after the toast", 0, OnlineStatus::Offline, "pal", false},
        {"back within the cooldown", 31, OnlineStatus::Online, "pal", false},
        {"offline again", 0, OnlineStatus::Offline, "pal", false},
        {"back just before it ends", 599.5 - 31, OnlineStatus::Online, "pal", false},
        {"back just after it ends", 1, OnlineStatus::Online, "pal", true},
        {"a friend who hides activity", 0, OnlineStatus::Online, "shy", false},
        {"not a friend", 0, OnlineStatus::Online, "stranger", false},
        {"another status", 0, OnlineStatus::InSquad, "mate", false},
    };
    std::vector<std::string> expected;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        Seconds(step.WaitBefore);
        players.Pushes.Invoke(step.Status, step.Player);
        if (step.Pops) {
            expected.emplace_back(step.Player);
        }
        EXPECT_EQ(cameOnline, expected);
    }
    // Still the text of pal's last toast, because the three steps after it leave the pop-up's line
    // alone.
    EXPECT_EQ(Line("ActivityShort"), "<size=32><font=\"NotoSans\\ASCII\\NotoSans-Bold SDF\"><color=#FFF2A8>nick pal"
                                     "</color></font></size>  plays");
}

TEST_F(TrayNotificationTest, PushedActivitiesShowOncePerCooldownAndAnAcceptedGiftOpensRegardless) {
    activities.Pushes.Invoke(*Activity("pal", FriendActivityType::SentHelp, serverClock.now));
    EXPECT_FALSE(Shown()) << "gifts come through the gift path";
    activities.Pushes.Invoke(*Activity("shy", FriendActivityType::ReachedMaxLevel, serverClock.now));
    EXPECT_FALSE(Shown());
    activities.Pushes.Invoke(*Activity("pal", FriendActivityType::ReachedMaxLevel, serverClock.now));
    EXPECT_TRUE(Shown());
    EXPECT_NE(Line("ActivityLong").find("nick pal"), std::string::npos);
    RunOut();
    ASSERT_FALSE(Shown());
    activities.Pushes.Invoke(*Activity("pal", FriendActivityType::EnteredGlobalTop10, serverClock.now));
    EXPECT_FALSE(Shown()) << "within the cooldown";

    // The accepted gift opens within the cooldown, with the compliment line, and starts the cooldown anew.
    auto* receiver = Part<FriendGiftReciever>();
    ASSERT_NE(receiver, nullptr);
    DataContainers::FriendGiftBalanceData gift;
    gift.Gifts.emplace().push_back({"gold", 25});
    // With the 4 s of RunOut() this is about 594 s after the activity popped up, still inside the
    // cooldown, so the gift must open in spite of it.
    Seconds(590);
    receiver->OnFriendGiftAccepted.Invoke(gift, Player("pal"));
    EXPECT_TRUE(Shown());
    EXPECT_NE(Line("ActivityLong").find("<nobr> sent <sprite=1> 25</nobr>"), std::string::npos) << Line("ActivityLong");
    RunOut();
    // By now about 613 s have passed since the first activity, which would be past its cooldown.
    // Only the gift, 19 s ago, can still hold this one back.
    Seconds(15);
    activities.Pushes.Invoke(*Activity("pal", FriendActivityType::EnteredGlobalTop10, serverClock.now));
    EXPECT_FALSE(Shown()) << "the gift restarted the cooldown";

    // A gift of a currency without its record opens nothing.
    DataContainers::FriendGiftBalanceData odd;
    odd.Gifts.emplace().push_back({"pearls", 3});
    // Gifts ignore the cooldown, so a pop-up that stays closed here is due to the unknown
    // currency, which is also logged as an error.
    receiver->OnFriendGiftAccepted.Invoke(odd, Player("mate"));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "There is no CurrencyServerData with pearls ID"));
}

TEST_F(TrayNotificationTest, ShowsThenFlashesTheStarAndHidesThreeSecondsAfterShowingAndATapClosesOnce) {
    const auto starAlpha = [&] { return tray->_starAnimation->color().a; };
    // Opened directly, without a friend event. Counted from here, the star is lit at 1.55 s but
    // not at 1.45 or 1.65 s, closing starts between 3.3 and 3.4 s, and the window is gone by 3.7
    // s.
    tray->Open();
    EXPECT_TRUE(Shown());
    Seconds(0.3); // "Show" has ended
    Seconds(1.15);
    EXPECT_EQ(starAlpha(), 0.0F);
    Seconds(0.1);
    EXPECT_EQ(starAlpha(), 1.0F);
    Seconds(0.1);
    EXPECT_EQ(starAlpha(), 0.0F);
    Seconds(1.65);
    EXPECT_FALSE(tray->IsClosing());
    Seconds(0.1);
    EXPECT_TRUE(tray->IsClosing());
    Seconds(0.3);
    EXPECT_FALSE(Shown());

    tray->Open();
    Seconds(0.3);
    tray->OnClicked();
    ASSERT_TRUE(tray->IsClosing());
    Seconds(0.1);
    // A second tap during the hide must not restart it. The window has to be gone 0.3 s after the
    // first tap, and a restart would have it only 0.2 s into hiding.
    tray->OnClicked();
    Seconds(0.2);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tray->IsClosing());
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
