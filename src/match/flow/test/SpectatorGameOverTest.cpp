// The watcher's end of a match headless: the ranking of its record, the winner banner's hide, and the
// statistics window built from its templates, on a manual clock.
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "match/flow/spectator/SpectatorGameOver.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/flow/spectator/SpectatorGameOverParts.h"
#include "match/flow/spectator/SpectatorStatistics.h"
#include "match/session/MatchResultDataModel.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

// Rank writes its answer into the standings it is handed, so the test reads Order and ShownPlace
// back from the same vector and compares them position by position.
TEST(SpectatorRanking, OrdersByAliveHealthPlaceKillsAndDamageAndShowsThePlacesOfTheMode) {
    struct Case {
        const char* name;
        std::vector<ObservedStanding> standings;
        bool finished;
        bool team;
        // Indexed like standings, not by rank: {2, 1, 0, 3} says that the third entry leads, the
        // second follows, the first is third and the last stays last.
        std::vector<std::int32_t> orders;
        // Zero-based like Order, and indexed the same way; -1 stands for a survivor who has no
        // place yet.
        std::vector<std::int32_t> places;
    };
    // Alive, health, server place, kills, damage.
    const auto at = [](bool alive, int health, int place, int kills, int damage) {
        // Order and ShownPlace are left at their defaults here, because they are what Rank has to
        // fill in.
        return ObservedStanding{
            .Alive = alive, .RemainHealth = health, .Place = place, .Kills = kills, .Damage = damage};
    };
    // In the third case the health of 200 takes order 0. Of the four at 100, the one with 2 kills
    // takes 1, the one with 5 damage takes 2, and the two equal entries at indices 0 and 4 take 3
    // and 4 in list order. In the finished team case the alive take 0, 1 and 2 by health 50, 40
    // and 30; the dead share server place 1, so their kills 2, 1 and 0 give them 3, 4 and 5.
    const std::vector<Case> cases = {
        {"one survivor of a finished match; the dead by their server place",
         {at(false, 0, 2, 1, 10), at(false, 0, 1, 0, 5), at(true, 300, 0, 3, 90), at(false, 0, 3, 2, 50)},
         true,
         false,
         {2, 1, 0, 3},
         {2, 1, 0, 3}},
        {"the same while still in progress: the survivor has no place yet",
         {at(false, 0, 2, 1, 10), at(false, 0, 1, 0, 5), at(true, 300, 0, 3, 90), at(false, 0, 3, 2, 50)},
         false,
         false,
         {2, 1, 0, 3},
         {2, 1, -1, 3}},
        {"the alive by remaining health, then kills, then damage; full ties keep the list's order",
         {at(true, 100, 0, 1, 0), at(true, 200, 0, 0, 0), at(true, 100, 0, 1, 5), at(true, 100, 0, 2, 0),
          at(true, 100, 0, 1, 0)},
         true,
         false,
         {3, 0, 2, 1, 4},
         {3, 0, 2, 1, 4}},
        {"a finished team match: the winners share place 0, the losers place 1",
         {at(true, 50, 0, 0, 0), at(false, 0, 1, 0, 0), at(true, 40, 0, 0, 0), at(false, 0, 1, 2, 0),
          at(true, 30, 0, 0, 0), at(false, 0, 1, 1, 0)},
         true,
         true,
         {0, 5, 1, 3, 2, 4},
         {0, 1, 0, 1, 0, 1}},
        {"an unfinished team match: the alive's -1 becomes 0",
         {at(true, 50, 0, 0, 0), at(false, 0, 1, 0, 0)},
         false,
         true,
         {0, 1},
         {0, 0}},
    };
    // Taken by value because the table is const and Rank changes the standings it gets.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        SpectatorGameOver::Rank(c.standings, c.finished, c.team);
        std::vector<std::int32_t> orders;
        std::vector<std::int32_t> places;
        // Reading by position also requires Rank to leave the entries where they are: had it
        // sorted the vector itself, the orders would come out as 0, 1, 2, 3 whatever the input.
        for (const ObservedStanding& standing : c.standings) {
            orders.push_back(standing.Order);
            places.push_back(standing.ShownPlace);
        }
        EXPECT_EQ(orders, c.orders);
        EXPECT_EQ(places, c.places);
    }
}

struct SpectatorStatisticsTest : ::testing::Test, Testing::SourceResources, Testing::ManualRuntime {
    // The base classes are constructed before this body runs, so resources and clock exist when
    // the templates are registered. Window() depends on this registration.
    SpectatorStatisticsTest() { SpectatorGameOverParts::RegisterTemplates(); }

    // Kills and damage are derived from the order, so a later player has the higher figures: order
    // 3 gives 3 kills and 30 damage, while order 0 has zero everywhere.
    static PlayerResultDataModel Line(const std::string& name, int order, int place, int mode, int team = 0) {
        PlayerResultDataModel line;
        line.UserId = "id_" + name;
        line.Nickname = name;
        line.Order = order;
        line.Place = place;
        line.Mode = mode;
        line.TeamIndex = team;
        line.Kills = order;
        line.Damage = 10 * order;
        line.Heal = 0;
        return line;
    }
    // Builds results whose list position equals their order. In mode 1 the first half belongs to
    // the winning team and the rest to the other; in other modes the team is 0 and the place
    // equals the order.
    static MatchResultDataModel Match(int mode, int players, int winnerTeam = 0) {
        MatchResultDataModel match;
        match.Mode = mode;
        for (int i = 0; i < players; ++i) {
            // With six players and winnerTeam 1, players 0 to 2 get team 1 and players 3 to 5 get
            // team 0.
            const int team = mode == 1 ? (i < players / 2 ? winnerTeam : 1 - winnerTeam) : 0;
            // The team place i / 3 assumes teams of three: six players get 0, 0, 0, 1, 1, 1. With
            // four players the places would be 0, 0, 0, 1 and no longer agree with the two halves.
            match.PlayerResults.push_back(Line("p" + std::to_string(i), i, mode == 1 ? i / 3 : i, mode, team));
        }
        // Comes after the loop because a best value can be told only once the whole list is there.
        match.MarkBestValues();
        return match;
    }
    // Makes a new window on each call, still hidden and without bars until Init. The component is
    // dereferenced unchecked, so the template has to be registered first.
    static SpectatorStatisticWindow& Window() {
        Engine::GameObject* object =
            Engine::Object::Instantiate(std::string(SpectatorGameOverParts::StatisticWindowTemplate));
        return *object->GetComponent<SpectatorStatisticWindow>();
    }
};

TEST_F(SpectatorStatisticsTest, ABarPerPlayerAtItsOrderWithThePlaceLineOnlyInTheFreeForAllAndTheWinnerInTheHeader) {
    {
        SpectatorStatisticWindow& window = Window();
        MatchResultDataModel match = Match(0, 6);
        // Given out of order, and one result outside the bars: each goes to the bar of its order.
        std::swap(match.PlayerResults[0], match.PlayerResults[4]);
        // Order 9 lies outside the seven bars that seven results produce. The stray still adds to
        // the count, which leaves the bar at index 6 with no result to show.
        match.PlayerResults.push_back(Line("stray", 9, 5, 0));
        window.Init(match);
        // An assertion that ends the test, since the loop below indexes the bars.
        ASSERT_EQ(window.Bars().size(), 7U) << "outside a match: one bar per result";
        for (std::size_t i = 0; i < 6; ++i) {
            const SpectatorStatisticBar& bar = *window.Bars()[i];
            // A player's name carries its order, so bar 4 must read p4 although that result now
            // stands first in the list.
            EXPECT_EQ(bar._nicknameStatistic->_nicknameText->text(), "p" + std::to_string(i));
            // Places are stored from 0 and drawn from 1.
            EXPECT_EQ(bar._placeStatistic->_placeText->text(), std::to_string(i + 1));
            EXPECT_TRUE(bar._content->activeSelf());
        }
        EXPECT_FALSE(window.Bars()[6]->_content->activeSelf()) << "the stray result is skipped";
        EXPECT_EQ(window._placeStatistic->_placeText->text(), SpectatorPlaceStatistic::LongPlaceText(0));
        EXPECT_EQ(window._headerStatistic->_modeText->text(), Localization::GetText("HUD_RESULT_TXT_MODEFFA"));
        EXPECT_EQ(window._headerStatistic->_nameText->text(), "-") << "no map name";
    }
    // Both outcomes are tried so that colours tied to the winner's or loser's position, and not to
    // the team index, would fail one pass. Team 0 is blue and team 1 is red.
    for (const int winnerTeam : {0, 1}) {
        SCOPED_TRACE(winnerTeam == 0 ? "blue wins" : "red wins");
        SpectatorStatisticWindow& window = Window();
        auto blue = Engine::Sprite::Create("Blue", {1, 1});
        auto red = Engine::Sprite::Create("Red", {1, 1});
        // Both sprites have to be set before Init, which picks from them for the winner's and the
        // loser's background.
        window._backgroundStatistic->_bluesImage = blue;
        window._backgroundStatistic->_redsImage = red;
        window.Init(Match(1, 6, winnerTeam));
        ASSERT_EQ(window.Bars().size(), 6U);
        EXPECT_EQ(window.Bars()[0]->_placeStatistic.Get(), nullptr) << "the team bar has no place line";
        EXPECT_EQ(window.Bars()[0]->transform().parent(), window._teamPlayerBarsHolder.Get());
        EXPECT_EQ(window._placeStatistic->_placeText->text(), winnerTeam == 0 ? "BLUE TEAM WIN" : "RED TEAM WIN");
        EXPECT_EQ(window._backgroundStatistic->_winnersBackground->sprite(), winnerTeam == 0 ? blue : red);
        EXPECT_EQ(window._backgroundStatistic->_loserBackground->sprite(), winnerTeam == 0 ? red : blue);
        EXPECT_EQ(window._headerStatistic->_modeText->text(), Localization::GetText("HUD_RESULT_TXT_MODETEAM"));
    }
}

TEST_F(SpectatorStatisticsTest, FiguresBelowOneAreDrawnEmptyAndNeverMarkedAndTheBestAreMarked) {
    SpectatorStatisticWindow& window = Window();
    MatchResultDataModel match = Match(0, 3);
    // Raises player 1 from 1 kill to 2, level with player 2, so the best value is shared. The heal
    // of 7 below is the single one above zero.
    match.PlayerResults[1].Kills = 2;
    match.PlayerResults[1].Heal = 7;
    // Match marked the lines with the earlier figures, so the marks have to be worked out again
    // after the change.
    match.MarkBestValues();
    window.Init(match);
    // The best-value material is set with the bar template; here on each bar, drawn again.
    auto best = std::make_shared<Engine::Material>();
    for (std::size_t i = 0; i < window.Bars().size(); ++i) {
        window.Bars()[i]->_otherStatistic->_maxMetarial = best;
        // Bar and result share an index here because this list is in order; a shuffled list would
        // need pairing by Order.
        window.Bars()[i]->Init(match.PlayerResults[i]);
    }
    const SpectatorOtherStatistic& first = *window.Bars()[0]->_otherStatistic;
    EXPECT_EQ(first._killsText->text(), "0");
    // The text is still "0"; it is the alpha of zero that hides it, so the text alone would not
    // tell.
    EXPECT_EQ(first._killsText->color().a, 0.0F) << "invisible by default";
    EXPECT_NE(first._killsText->fontSharedMaterial(), best);
    const SpectatorOtherStatistic& kills = *window.Bars()[1]->_otherStatistic;
    EXPECT_EQ(kills._killsText->fontSharedMaterial(), best) << "two share the best kills";
    EXPECT_EQ(window.Bars()[2]->_otherStatistic->_killsText->fontSharedMaterial(), best);
    EXPECT_EQ(kills._healText->fontSharedMaterial(), best);
    EXPECT_EQ(kills._healText->color().a, 1.0F);
    // Damage is 0, 10 and 20, which leaves player 2 as the sole best.
    EXPECT_EQ(window.Bars()[2]->_otherStatistic->_damageText->fontSharedMaterial(), best);
    EXPECT_NE(kills._damageText->fontSharedMaterial(), best);
}

TEST_F(SpectatorStatisticsTest, ASecondInitReplacesTheBarsAndTheSuperSpellPanels) {
    SpectatorStatisticWindow& window = Window();
    MatchResultDataModel match = Match(0, 4);
    match.PlayerResults[2].SetSuperSpells({"a", "b"});
    match.PlayerResults[2].SetCollectedRunes({"r1", "r2", "r3"});
    // Levels pair with cards by index: c1 has 2, c2 has 0, and the repeated c1 has 5. The cards
    // drawn are c1 at level 3 and c2 at level 1; the 5 is dropped with the repeat.
    match.PlayerResults[2].SetUsedCards({"c1", "c2", "c1"}, {2, 0, 5});
    window.Init(match);
    const SpectatorDeckStatistic& deck = *window.Bars()[2]->_deckStatistic;
    const std::string level = Localization::GetText("UI_PROFILE_PROFILE_TXT_LVL");
    // Keeps the localized text up to its placeholder. If there is none, find gives npos and substr
    // keeps the whole text.
    EXPECT_EQ(deck._cards[0]->_levelText->text(), level.substr(0, level.find(" {0}")) + "<size=26>3")
        << "the first occurrence's level, counted from 1";
    EXPECT_EQ(deck._cards[1]->_levelText->text(), level.substr(0, level.find(" {0}")) + "<size=26>1");
    EXPECT_EQ(deck._cards[2]->_levelText->text(), "") << "each card once";
    EXPECT_TRUE(window._superSpellContent->activeSelf());
    // One player of the four has super spells, and players without them add no panel.
    EXPECT_EQ(window._superSpellsHolder->childCount(), 1);
    const Engine::Transform& panel = *window._superSpellsHolder->GetChild(0);
    // Counts active images and not the images themselves, because unused ones stay on the panel
    // switched off.
    int shown = 0;
    for (const auto& image : panel.GetComponent<SpectatorSuperSpellStatistic>()->_spellImages) {
        shown += image->gameObject().activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 2) << "one image per super spell, without a record too";
    EXPECT_EQ(window.Bars()[2]->_allRunesHolder->transform().childCount(), 3);
    // Copied before the second Init so that the old bars can still be asked for; a Ref tests false
    // once its object is destroyed.
    const std::vector<Engine::Ref<SpectatorStatisticBar>> first = window.Bars();
    window.Init(Match(0, 2));
    EXPECT_EQ(window.Bars().size(), 2U);
    for (const auto& old : first) {
        EXPECT_FALSE(static_cast<bool>(old)) << "the earlier bars are gone";
    }
    EXPECT_EQ(window._superSpellsHolder->childCount(), 0);
    EXPECT_FALSE(window._superSpellContent->activeSelf());
}

TEST_F(SpectatorStatisticsTest, ShownItSurvivesSceneLoadsAndHidesAfterFifteenSecondsUnlessToldToStay) {
    for (const bool stay : {false, true}) {
        SCOPED_TRACE(stay ? "DontClose" : "auto-hide");
        SpectatorStatisticWindow& window = Window();
        window.Init(Match(0, 2));
        EXPECT_FALSE(window.gameObject().activeSelf()) << "made hidden";
        // Hiding destroys the window, after which the plain reference dangles. From the first time
        // check on, the test goes through this Ref.
        const Engine::Ref<SpectatorStatisticWindow> kept(&window);
        // The second pass starts with the clock already advanced, so times are measured from this
        // moment.
        const double opened = now;
        window.Show();
        EXPECT_TRUE(window.gameObject().activeSelf());
        EXPECT_TRUE(window._freeForAllContent->activeSelf());
        EXPECT_TRUE(DontDestroyOnLoadRegistry::Contains(window.gameObject()));
        Until(opened + 1.6);
        EXPECT_FLOAT_EQ(window._contentCanvasGroup->alpha(), 1.0F) << "faded in over 1.5 s";
        if (stay) {
            // Told 1.6 s after Show, while the hide is already pending, so it has to cancel a
            // running countdown.
            window.DontClose();
        }
        Until(opened + 14.8);
        EXPECT_TRUE(static_cast<bool>(kept));
        Until(opened + 15.2);
        EXPECT_EQ(static_cast<bool>(kept), stay);
        if (stay) {
            // An explicit Hide still closes a window that was told to stay.
            kept->Hide();
            Until(now + 0.1);
            EXPECT_FALSE(static_cast<bool>(kept));
        }
    }
}

TEST_F(SpectatorStatisticsTest, TheBannerHidesAfterItsTimeAndARenewedTimeStartsAgain) {
    Engine::GameObject& root = Engine::CreateUIObject("Observer");
    root.AddComponent<Engine::Canvas>();
    SpectatorGameOver& sequence = SpectatorGameOverParts::Build(root, nullptr);
    SpectatorPlaceWindow& banner = *sequence._placeWindow;
    int hides = 0;
    banner.OnWindowHide.Subscribe([&] { ++hides; });
    banner.Show(nullptr);
    EXPECT_TRUE(banner.gameObject().activeSelf());
    banner.SetTimeToHide(8);
    Until(4);
    // Renewed at 4 s, the hide moves from 8 s to 12 s. No hide by 11.9 s shows that the first time
    // was replaced, and a count of exactly one at 12.1 s that it did not fire as well.
    banner.SetTimeToHide(8);
    Until(11.9);
    EXPECT_EQ(hides, 0);
    EXPECT_FLOAT_EQ(banner.Group()->alpha(), 1.0F);
    Until(12.1);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(banner.Group()->alpha(), 0.0F);
    EXPECT_FALSE(banner.HideTimerRunning());
}

} // namespace
} // namespace VT
