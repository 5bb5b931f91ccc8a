// The game-over chain headless, built as the battle scene builds it: no match runs, so the local player is
// absent (place 1) and the window leaves through the peer's match services.
#include "match/results/test/ResultsFixture.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/results/GameOverWindows.h"
#include "match/results/ResultsMenuHooks.h"
#include "engine/time/Time.h"
#include "match/results/gameover/DuelGameOverPlaceWindow.h"
#include "match/results/gameover/GameOverPlaceRibbon.h"
#include "match/results/gameover/GameOverPlaceWindow.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/session/GameSession.h"
#include "match/session/SessionServices.h"
#include "data/records/GameModeType.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace VT::ResultsTest {
namespace {

// Counts departures through the StopNetworking hook, which lets a test tell a chain that closed
// from one that also left the match.
struct GameOverSequenceTest : ResultsFixture {
    int leaves = 0;
    GameOverSequenceTest() {
        // Just one ordinal ending is given, the one for 2, so any other place is expected without
        // an ending.
        Localize("\"HUD_ENDGAME_TXT_YOUPLACED\": \"You placed {0}\", \"HUD_ENDGAME_TXT_YOUPLACED_PLURAL_2\": \"nd\"");
        MatchServices::Current().StopNetworking = [this] { ++leaves; };
    }
    // The hook captures this and sits in shared services, so it must be cleared before the fixture
    // goes away.
    ~GameOverSequenceTest() override { MatchServices::Current().StopNetworking = nullptr; }
    GameOverWindow& Sequence() {
        Engine::GameObject& hud = Engine::CreateUIObject("HUD");
        return GameOverWindows::BuildSequence(hud);
    }
    // Puts the local profile inside the hard tutorial (state 0) or past it (state 4). The choice
    // changes how the place window closes, so tests set it before building their windows.
    static void HardTutorial(bool active) {
        DataContainers::ProfileData data;
        data.UserId = "me";
        data.Tutorial_Big_State = active ? 0 : 4;
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        Profile* holder = Profile::Instance();
        // The Profile holder is reused when one exists, so repeated calls swap the profile without
        // adding a second component.
        if (!holder) {
            holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        }
        holder->CurrentProfile(profile);
    }
};

TEST_F(GameOverSequenceTest, ThePlaceLineCarriesTheFormattedPlaceAndTheOrdinalEndingWhereTheLanguageHasOne) {
    // The format wraps the number before it enters the sentence, which leaves the ending outside
    // the size tag.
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
    // The first of two early taps: this one comes before Show, the next one half a second into the
    // fade. Neither may be remembered and acted on later.
    place.Tap();
    EXPECT_EQ(ribbonHides, 0) << "before the ribbon has played";
    place.Show();
    Seconds(0.5);
    place.Tap();
    EXPECT_EQ(ribbonHides, 0) << "still fading in";
    Seconds(2.0);
    EXPECT_FALSE(place.RibbonAnimationCompleted()) << "the ribbon plays for 2 s after the window's fade";
    // This brings the time since Show to 3.1 s, enough for the fade and the 2 s ribbon; at 2.5 s
    // the ribbon was still playing.
    Seconds(0.6);
    ASSERT_TRUE(place.RibbonAnimationCompleted());
    EXPECT_EQ(place._placeRibbon->Type(), PlaceRibbonType::FirstPlace);
    EXPECT_EQ(place._placeText->text(), "You placed <size=150%>1</size>");
    place.SetTimeToHide(3);
    place.Tap();
    EXPECT_EQ(ribbonHides, 0) << "a hide timer runs: the ribbon stays";
    // A second timer replaces the first.
    Seconds(2);
    place.SetTimeToHide(3);
    Seconds(2);
    // Four seconds have passed since the first timer was set for three. Had it survived the second
    // call, the window would be hidden by now.
    EXPECT_EQ(hides, 0);
    // Now 3.1 s into the second timer, which is the one that hides the window.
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
    // HideInstantly is ignored during the fade in, so the window goes on to play its ribbon as
    // usual.
    place.HideInstantly();
    EXPECT_EQ(hides, 0) << "still fading in";
    // Again 3.1 s after Show, so the ribbon is finished and the tap below counts.
    Seconds(2.6);
    place.Tap();
    EXPECT_EQ(ribbonHides, 0) << "the ribbon fades out first";
    Seconds(0.6);
    // OnRibbonHided comes at the end of the fade out, not at the tap. By then the background
    // button is off too, so the tap further down cannot raise it again.
    EXPECT_EQ(ribbonHides, 1);
    EXPECT_FALSE(place.RibbonVisible());
    EXPECT_FALSE(place._backgroundButton->interactable());
    Seconds(1.1);
    EXPECT_NEAR(place._placeText->color().a, 1.0F, 0.01F) << "the place line fades in";
    place.Tap();
    EXPECT_EQ(ribbonHides, 1);
    // The same call that was refused during the fade in now hides the window, and OnHided fires
    // before it returns.
    place.HideInstantly();
    EXPECT_EQ(hides, 1);
}

TEST_F(GameOverSequenceTest, TheRibbonNamesTheKillReasonPicksItsBadgeByPlaceAndCountsTheChampionsKills) {
    Localize("\"HUD_ENDGAME_TXT_YOUPLACED\": \"You placed {0}\", \"HUD_ENDGAME_TXT_KILLED\": \"{0} got you: {1}\", "
             "\"CAST_NAME_MELEE\": \"melee\", \"HUD_VOIDTIDE_KILLREASON\": \"the storm\", "
             "\"HUD_DIEREASON_ENVIRONMENT\": \"{0} fell to the storm\", \"HUD_ENDGAME_TXT_CHAMPION\": \"Champion\", "
             "\"HUD_ENDGAME_TXT_VICTORYSPEC\": \"{0} wins\", \"HUD_ENDGAME_TXT_COMBO\": \"kills\"");
    Me(0, 0, 0, "me");
    ResultsMenuHooks::Current().CurrentClanName = [] { return std::string("Owls"); };
    GameOverPlaceRibbon& ribbon = GameOverWindows::BuildPlaceRibbon(Engine::CreateUIObject("Window"));
    // Bare formats keep markup out of the lines, so the table can hold the plain sentences.
    ribbon._killedWithNicknameFormat = "{0}";
    ribbon._championWithNicknameFormat = "{0}";
    // Two distinct sprites let the table tell which badge was picked. Place 3 expects the other
    // badge although its type is SecondThirdPlace, so the place decides and not the type.
    ribbon._secondThirdBadge = Engine::Sprite::Create("second", {1, 1});
    ribbon._otherBadge = Engine::Sprite::Create("other", {1, 1});
    // One small-ribbon showing: what goes into ShowFFA, then the line and the parts that must be
    // visible.
    struct Case {
        PlaceRibbonType type;
        int place;
        std::string userId, ability;
        std::string line;
        bool melee, storm, avatar, badge;
        std::shared_ptr<Engine::Sprite> badgeSprite;
    };
    // "Melee" and the id "200045" both read as melee. The local user dying to "Lava" gets the
    // environment sentence with no avatar, since there is no killer to show. A name with no
    // translation is printed as it stands.
    const std::vector<Case> cases{
        {PlaceRibbonType::SecondThirdPlace, 2, "bob", "Melee", "bob got you: melee", true, false, true, true,
         ribbon._secondThirdBadge},
        {PlaceRibbonType::SecondThirdPlace, 3, "bob", "200045", "bob got you: melee", true, false, true, true,
         ribbon._otherBadge},
        {PlaceRibbonType::Other, 5, "me", "Lava", "me fell to the storm", false, true, false, false, nullptr},
        {PlaceRibbonType::Other, 4, "bob", "", "bob got you: the storm", false, true, true, false, nullptr},
        {PlaceRibbonType::Other, 6, "bob", "no_such_spell", "bob got you: no_such_spell", false, false, true, false,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The user id doubles as the nickname, so the expected lines name "bob" or "me" directly.
        ribbon.ShowFFA(c.type, c.place, c.userId, c.userId, 0, 0, c.ability, false);
        EXPECT_FALSE(ribbon._fullUI->activeSelf());
        EXPECT_EQ(ribbon._minKilledWithUI->text(), c.line);
        EXPECT_EQ(ribbon._minGuildNameUI->text(), "Owls") << "the local user's clan, whoever is shown";
        EXPECT_EQ(ribbon._minMeleeSpriteUI->gameObject().activeSelf(), c.melee);
        EXPECT_EQ(ribbon._minVoidtideUI->activeSelf(), c.storm);
        EXPECT_EQ(ribbon._minAvatarUI->gameObject().activeSelf(), c.avatar);
        EXPECT_EQ(ribbon._minBadgeUI->gameObject().activeSelf(), c.badge);
        if (c.badge) {
            // Compared only when the badge is visible; a hidden badge may keep the sprite of an
            // earlier case.
            EXPECT_EQ(ribbon._minBadgeUI->sprite(), c.badgeSprite);
        }
    }
    int completed = 0;
    // Subscribed after the table, and no time passed between its cases, so the single completion
    // expected below belongs to the champion's ribbon.
    ribbon.OnAnimationComplete.Subscribe([&](GameOverPlaceRibbon*) { ++completed; });
    // The champion's kills are the 3 here. The text starts at "0" and reaches "3" only as the
    // animation runs.
    ribbon.ShowFFA(PlaceRibbonType::FirstPlace, 1, "bob", "bob", 0, 3, "", false);
    EXPECT_TRUE(ribbon._fullUI->activeSelf());
    EXPECT_EQ(ribbon._fullPlaceUI->text(), "bob wins");
    EXPECT_EQ(ribbon._fullKillCountUI->text(), "0");
    Seconds(2.1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(ribbon._fullKillCountUI->text(), "3") << "counted up after the footer";
    // The local user as champion gets the fixed title and not the sentence with a name. Zero kills
    // also checks that the 3 from the showing before does not carry over.
    ribbon.ShowFFA(PlaceRibbonType::FirstPlace, 1, "me", "me", 0, 0, "", false);
    EXPECT_EQ(ribbon._fullPlaceUI->text(), "Champion");
    Seconds(2.1);
    EXPECT_EQ(ribbon._fullKillCountUI->text(), "0");
    EXPECT_EQ(ribbon.KillCounter(), 0);
    // The clan hook is shared state, so it goes back to its default for the tests that follow.
    ResultsMenuHooks::Current() = {};
}

// The mend: the free-for-all's one-second wait runs on the game-over root, so a killer that is gone (or
// none) still opens the window.
TEST_F(GameOverSequenceTest, WithoutAKillerTheFreeForAllEntryStillOpensThePlaceWindowAfterItsDelays) {
    HardTutorial(false);
    GameOverWindow& window = Sequence();
    Seconds(0.1);
    EXPECT_FALSE(window.gameObject().activeSelf()) << "inactive until the first game-over event";
    // No killer is passed. The instance must be absent at 0.9 s and present at 1.1 s, which
    // brackets the one-second wait.
    window.ShowFFA(nullptr, "Lava", 0);
    Seconds(0.9);
    EXPECT_EQ(GameOverWindow::Instance(), nullptr);
    Seconds(0.2);
    ASSERT_EQ(GameOverWindow::Instance(), &window);
    EXPECT_FALSE(window.Closed);
    Seconds(2.2);
    // The cast turns the place window into the interface pointer that CurrentWindow returns, so
    // both sides compare as the same type.
    ASSERT_EQ(window.CurrentWindow(), static_cast<IGameOverWindow*>(window.PlaceWindow()));
    EXPECT_EQ(window.PlaceWindow()->_abilityName, "Lava");
    EXPECT_TRUE(window.PlaceWindow()->HideTimerRunning()) << "place 1 is final";
    // Without a battle reward system the chain closes once the place window hides.
    Seconds(10.1);
    EXPECT_EQ(GameOverWindow::Instance(), nullptr);
    // Checked after the instance is gone, so closing the chain alone must not call StopNetworking.
    EXPECT_EQ(leaves, 0) << "closed without leaving: the scene change is the match's own";
}

TEST_F(GameOverSequenceTest, ThePlaceWindowSetsItsPlacesJingleAndTheChainTurnsTheMusicToTheMenuWhenItHides) {
    // The jingle by mode and place: a free-for-all's is late by a second and has a middle state.
    using Jingle = std::pair<std::int32_t, float>;
    // Each pair is the jingle state and its delay in seconds. In a free-for-all place 1 gives 2,
    // place 3 gives 0 and place 4 gives 1; a team match has only 2 for a win and 1 for a loss,
    // both without delay.
    EXPECT_EQ(GameOverPlaceWindow::JingleOfPlace(GameModeType::Deathmatch, 1), Jingle(2, 1.0F));
    EXPECT_EQ(GameOverPlaceWindow::JingleOfPlace(GameModeType::Deathmatch, 3), Jingle(0, 1.0F));
    EXPECT_EQ(GameOverPlaceWindow::JingleOfPlace(GameModeType::Deathmatch, 4), Jingle(1, 1.0F));
    EXPECT_EQ(GameOverPlaceWindow::JingleOfPlace(GameModeType::Team, 1), Jingle(2, 0.0F));
    EXPECT_EQ(GameOverPlaceWindow::JingleOfPlace(GameModeType::Team, 2), Jingle(1, 0.0F));

    HardTutorial(false);
    std::vector<std::string> music;
    ResultsMenuHooks& hooks = ResultsMenuHooks::Current();
    float jingleAt = 0;
    hooks.BattleEndJingle = [&](ResultsMenuHooks::BattleEndJingleState state) {
        music.push_back("jingle " + std::to_string(static_cast<int>(state)));
        // Keeps the time of the first jingle only; the later "jingle 3" would otherwise overwrite
        // it and spoil the one-second difference checked below. The window's own time is kept the
        // same way.
        jingleAt = jingleAt > 0 ? jingleAt : Engine::Time::time();
    };
    hooks.MenuMusic = [&] { music.push_back("menu"); };
    GameOverWindow& window = Sequence();
    float shownAt = 0;
    window._onWindowShowed.push_back([&] { shownAt = shownAt > 0 ? shownAt : Engine::Time::time(); });
    window.ShowFFA(nullptr, "", 0);
    Seconds(3.5);
    ASSERT_EQ(window.CurrentWindow(), static_cast<IGameOverWindow*>(window.PlaceWindow()));
    // At 3.5 s only the place's jingle has been heard; the menu music must wait until the place
    // window hides.
    EXPECT_EQ(music, std::vector<std::string>{"jingle 2"}) << "place 1 without a local player";
    EXPECT_NEAR(jingleAt - shownAt, 1.0F, 0.06F) << "a free-for-all's jingle comes a second after the window";
    Seconds(10.1);
    EXPECT_EQ(GameOverWindow::Instance(), nullptr);
    EXPECT_EQ(music, (std::vector<std::string>{"jingle 2", "menu", "jingle 3", "menu"}))
        << "the hide ends the jingle and turns to the menu, and so does the chain's end";
    // The hooks capture this test's locals by reference, so they must be emptied before those go
    // out of scope.
    hooks = {};
}

TEST_F(GameOverSequenceTest, TheHardTutorialHasNoRewardsWindowClosesAtOnceKeepsItsObjectAndLeavesAfterTheOverlay) {
    HardTutorial(true);
    GameOverWindow& window = Sequence();
    // The instance pointer goes null on closing, so a separate reference is needed to see that the
    // object itself stays alive.
    Engine::Ref<GameOverWindow> kept(&window);
    window.ShowFFA(nullptr, "", 0);
    Seconds(3.4);
    ASSERT_EQ(window.CurrentWindow(), static_cast<IGameOverWindow*>(window.PlaceWindow()));
    EXPECT_EQ(window.RewardsWindow(), nullptr);
    // In the tutorial the place window may be dismissed by a tap; this test leaves it alone and
    // waits for it to hide by itself.
    EXPECT_TRUE(window.PlaceWindow()->HideOnTap);
    EXPECT_EQ(Engine::GameObject::Find(DuelGameOverPlaceWindow::ObjectName), nullptr)
        << "outside a duel the duel window must not survive the scene load with the game-over root";
    Seconds(5.1);
    EXPECT_EQ(GameOverWindow::Instance(), nullptr) << "closed when the place window hid";
    ASSERT_TRUE(kept);
    EXPECT_TRUE(window.Closed);
    const auto* root = window.transform().root().gameObject().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->blocksRaycasts()) << "the kept, unseen window must leave the menu's taps alone";
    EXPECT_EQ(leaves, 0);
    // StopNetworking had not been called at the check just above. These 1.7 s carry the chain past
    // its 1.6 s wait, so the call must come exactly once.
    Seconds(1.7);
    EXPECT_EQ(leaves, 1) << "1.6 s after closing";
    EXPECT_TRUE(GameSession::NormalLeavingGame());
    // The flag is static and outlives the test, so it is put back by hand.
    GameSession::NormalLeavingGame(false);
}

} // namespace
} // namespace VT::ResultsTest
