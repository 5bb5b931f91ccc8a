// The game-over chain headless, built as the battle scene builds it: no match runs, so the local player is
// absent (place 1) and the window leaves through the peer's match services.
#include "match/results/test/ResultsFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/results/GameOverWindows.h"
#include "match/results/gameover/GameOverPlaceWindow.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/session/GameSession.h"
#include "match/session/SessionServices.h"

#include <gtest/gtest.h>

namespace VT::ResultsTest {
namespace {

struct GameOverSequenceTest : ResultsFixture {
    int leaves = 0;
    GameOverSequenceTest() {
        Localize("\"HUD_ENDGAME_TXT_YOUPLACED\": \"You placed {0}\", \"HUD_ENDGAME_TXT_YOUPLACED_PLURAL_2\": \"nd\"");
        MatchServices::Current().StopNetworking = [this] { ++leaves; };
    }
    ~GameOverSequenceTest() override { MatchServices::Current().StopNetworking = nullptr; }
    GameOverWindow& Sequence() {
        Engine::GameObject& hud = Engine::CreateUIObject("HUD");
        return GameOverWindows::BuildSequence(hud);
    }
    static void HardTutorial(bool active) {
        DataContainers::ProfileData data;
        data.UserId = "me";
        data.Tutorial_Big_State = active ? 0 : 4;
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        Profile* holder = Profile::Instance();
        if (!holder) {
            holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        }
        holder->CurrentProfile(profile);
    }
};

TEST_F(GameOverSequenceTest, ThePlaceLineCarriesTheFormattedPlaceAndTheOrdinalEndingWhereTheLanguageHasOne) {
    EXPECT_EQ(GameOverPlaceWindow::PlaceLine(2, "<size=150%>{0}</size>"), "You placed <size=150%>2</size>nd");
    EXPECT_EQ(GameOverPlaceWindow::PlaceLine(5, "[{0}]"), "You placed [5]");
}

TEST_F(GameOverSequenceTest, APlaceWindowTapsOnlyOnceItsRibbonHasPlayedAndATimerKeepsTheRibbonUp) {
    HardTutorial(false);
    GameOverPlaceWindow& place = GameOverWindows::BuildPlaceWindow(Engine::CreateUIObject("Safe"));
    int ribbonHides = 0;
    int hides = 0;
    place.OnRibbonHided.Subscribe([&] { ++ribbonHides; });
    place.OnHided.Subscribe([&] { ++hides; });
    Seconds(0.1);
    place.Tap();
    EXPECT_EQ(ribbonHides, 0) << "before the ribbon has played";
    place.Show();
    Seconds(0.5);
    place.Tap();
    EXPECT_EQ(ribbonHides, 0) << "still fading in";
    Seconds(0.6);
    ASSERT_TRUE(place.RibbonAnimationCompleted());
    EXPECT_EQ(place._placeText->text(), "You placed <size=150%>1</size>");
    place.SetTimeToHide(3);
    place.Tap();
    EXPECT_EQ(ribbonHides, 0) << "a hide timer runs: the ribbon stays";
    // A second timer replaces the first.
    Seconds(2);
    place.SetTimeToHide(3);
    Seconds(2);
    EXPECT_EQ(hides, 0);
    Seconds(1.1);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(place.gameObject().activeSelf());
    place.Tap();
    place.HideInstantly();
    EXPECT_EQ(hides, 1) << "a hiding window takes no tap and no second hide";
}

TEST_F(GameOverSequenceTest, WithoutATimerATapPutsTheRibbonAwayAndTheInstantHideSparesAWindowStillFadingIn) {
    HardTutorial(false);
    GameOverPlaceWindow& place = GameOverWindows::BuildPlaceWindow(Engine::CreateUIObject("Safe"));
    int ribbonHides = 0;
    int hides = 0;
    place.OnRibbonHided.Subscribe([&] { ++ribbonHides; });
    place.OnHided.Subscribe([&] { ++hides; });
    place.Show();
    Seconds(0.5);
    place.HideInstantly();
    EXPECT_EQ(hides, 0) << "still fading in";
    Seconds(0.6);
    place.Tap();
    EXPECT_EQ(ribbonHides, 1);
    EXPECT_FALSE(place.RibbonVisible());
    EXPECT_FALSE(place._backgroundButton->interactable());
    Seconds(1.1);
    EXPECT_NEAR(place._placeText->color().a, 1.0F, 0.01F) << "the place line fades in";
    place.Tap();
    EXPECT_EQ(ribbonHides, 1);
    place.HideInstantly();
    EXPECT_EQ(hides, 1);
}

// The mend: the free-for-all's one-second wait runs on the game-over root, so a killer that is gone (or
// none) still opens the window.
TEST_F(GameOverSequenceTest, WithoutAKillerTheFreeForAllEntryStillOpensThePlaceWindowAfterItsDelays) {
    HardTutorial(false);
    GameOverWindow& window = Sequence();
    Seconds(0.1);
    EXPECT_FALSE(window.gameObject().activeSelf()) << "inactive until the first game-over event";
    window.ShowFFA(nullptr, "Lava", 0);
    Seconds(0.9);
    EXPECT_EQ(GameOverWindow::Instance(), nullptr);
    Seconds(0.2);
    ASSERT_EQ(GameOverWindow::Instance(), &window);
    EXPECT_FALSE(window.Closed);
    Seconds(2.2);
    ASSERT_EQ(window.CurrentWindow(), static_cast<IGameOverWindow*>(window.PlaceWindow()));
    EXPECT_EQ(window.PlaceWindow()->_abilityName, "Lava");
    EXPECT_TRUE(window.PlaceWindow()->HideTimerRunning()) << "place 1 is final";
    // Without a battle reward system the chain closes once the place window hides.
    Seconds(10.1);
    EXPECT_EQ(GameOverWindow::Instance(), nullptr);
    EXPECT_EQ(leaves, 0) << "closed without leaving: the scene change is the match's own";
}

TEST_F(GameOverSequenceTest, TheHardTutorialHasNoRewardsWindowClosesAtOnceKeepsItsObjectAndLeavesAfterTheOverlay) {
    HardTutorial(true);
    GameOverWindow& window = Sequence();
    Engine::Ref<GameOverWindow> kept(&window);
    window.ShowFFA(nullptr, "", 0);
    Seconds(3.4);
    ASSERT_EQ(window.CurrentWindow(), static_cast<IGameOverWindow*>(window.PlaceWindow()));
    EXPECT_EQ(window.RewardsWindow(), nullptr);
    EXPECT_TRUE(window.PlaceWindow()->HideOnTap);
    Seconds(5.1);
    EXPECT_EQ(GameOverWindow::Instance(), nullptr) << "closed when the place window hid";
    ASSERT_TRUE(kept);
    EXPECT_TRUE(window.Closed);
    EXPECT_EQ(leaves, 0);
    Seconds(1.7);
    EXPECT_EQ(leaves, 1) << "1.6 s after closing";
    EXPECT_TRUE(GameSession::NormalLeavingGame());
    GameSession::NormalLeavingGame(false);
}

} // namespace
} // namespace VT::ResultsTest
