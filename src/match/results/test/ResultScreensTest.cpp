// The end-of-match screens headless: the result model's marks and decks, the small views on their holders,
// the results window, the rewards set-up, timeline and window, the banners and the sounds.
#include "match/results/test/ResultsFixture.h"

#include "data/records/PlayerServerData.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "match/results/GameOverWindows.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/rewards/GameOverNewRewardsAnimation.h"
#include "match/results/rewards/GameOverNewRewardsAudio.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/results/rewards/RewardBanners.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/results/views/GameOverTipView.h"
#include "match/results/views/ResultDataViews.h"
#include "match/results/views/ResultDeckViews.h"
#include "profile/model/ShortProfileModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <tuple>

namespace VT {
namespace {

using ResultsTest::ResultsFixture;

// Drives the end-of-match screens without a display: tests feed result lines or reward figures in,
// step time with Seconds and read back texts, colours, materials and raised events. This base
// fixture first puts the authored window parameters, three leagues and the rewards by place where
// the loaders look, then reloads. The window tests further down derive from it and add both built
// windows. The small views are tested on a bare holder object, which passes them each new model.
struct ResultScreensTest : ResultsFixture {
    ResultScreensTest() {
        // The windows' authored parameters, as the build ships them.
        std::ifstream file(std::string(VT_SOURCE_DIR) + "/resources/Match/GameOverWindows.json");
        std::stringstream text;
        text << file.rdbuf();
        // The real authored file is copied into the test's own resource root, so the timing checks
        // below run against the shipped durations. It has to be written before the Reload that
        // ends this constructor.
        root.Write("Match/GameOverWindows.json", text.str());
        ThreeLeagues("\"FallDelta\": 20");
        // The list is read by place: the first entry is for the winner. A set-up for place 2
        // therefore gives 2 keys, which the rewards set-up test checks.
        Asset("DataContainers/Server/BattleRewardData", "VT.DataContainers.BattleRewardData",
              "\"_rewards\": [{\"KeyCount\": 3}, {\"KeyCount\": 2}, {\"KeyCount\": 1}]");
        Reload();
    }
    // A holder with views on one object, the holder first.
    template <class... V> std::tuple<PlayerResultDataView*, V*...> Views() {
        Engine::GameObject& object = Engine::CreateUIObject("Line");
        auto* holder = object.AddComponent<PlayerResultDataView>();
        // A braced list is evaluated left to right, so the holder is already on the object when
        // the views are added, and the views are added in the order of the template arguments.
        return {holder, object.AddComponent<V>()...};
    }
    // Each call makes a new object with its own address, even from an equal line. The views
    // compare addresses to decide on a redraw, so this is how a test forces one.
    static std::shared_ptr<PlayerResultDataModel> Shared(PlayerResultDataModel line) {
        return std::make_shared<PlayerResultDataModel>(std::move(line));
    }
};

TEST_F(ResultScreensTest, BestValuesMarkEveryTieAndALiveDeckKeepsEachCardOnceWithItsLastLevel) {
    MatchResultDataModel match;
    // Kills tie at 2 for the first two lines, damage ties at 80 for the last two, and heal ties at
    // 0 for all three, so each column has a tie in a different position.
    for (auto [kills, damage, heal] : {std::tuple{2, 50, 0}, std::tuple{2, 80, 0}, std::tuple{1, 80, 0}}) {
        PlayerResultDataModel line;
        line.Kills = kills;
        line.Damage = damage;
        line.Heal = heal;
        match.PlayerResults.push_back(line);
    }
    match.MarkBestValues();
    std::vector<std::tuple<bool, bool, bool>> marks;
    for (const auto& line : match.PlayerResults) {
        marks.emplace_back(line.IsKillsMax, line.IsDamageMax, line.IsHealMax);
    }
    EXPECT_EQ(marks,
              (std::vector<std::tuple<bool, bool, bool>>{{true, false, true}, {true, true, true}, {false, true, true}}))
        << "nobody healed: every player holds the heal mark";
    PlayerResultDataModel line;
    // "fire" comes twice, with levels 1 and 5. It stays in its first position and takes the later
    // level, so the result is fire 5, then ice 2, and not three cards.
    line.SetUsedCardsKeepingLastLevel({"fire", "ice", "fire"}, {1, 2, 5});
    EXPECT_EQ(line.UsedCards(), (std::vector<std::pair<std::string, std::int32_t>>{{"fire", 5}, {"ice", 2}}));
}

TEST_F(ResultScreensTest, ViewsRedrawOnANewModelObjectOnlyAndALateViewDrawsAtOnce) {
    auto [holder, nickname] = Views<PlayerNicknameView>();
    nickname->_nicknameText = Engine::CreateUIObject("Name").AddComponent<Engine::Text>();
    int raised = 0;
    // The counter listens to the holder itself, which keeps the raising of the event apart from
    // the redrawing of the view.
    holder->OnDataChanged.Subscribe([&raised](std::shared_ptr<PlayerResultDataModel>) { ++raised; });
    auto first = Shared(Line("a", 0, 0));
    holder->SetPlayerResultData(first);
    EXPECT_EQ(nickname->_nicknameText->text(), "nick_a");
    // The model is changed in place behind the same pointer, so the view still shows the old name
    // after the next set. Code that edits a shown model has to hand over a new object to have it
    // drawn.
    first->Nickname = "renamed";
    holder->SetPlayerResultData(first);
    EXPECT_EQ(nickname->_nicknameText->text(), "nick_a") << "the same object again redraws nothing";
    EXPECT_EQ(raised, 2) << "though the change event is raised";
    // Copying the line gives the same contents at another address, which is enough for a redraw.
    holder->SetPlayerResultData(Shared(*first));
    EXPECT_EQ(nickname->_nicknameText->text(), "renamed") << "an equal but other object redraws";
    holder->SetPlayerResultData(nullptr);
    EXPECT_EQ(nickname->_nicknameText->text(), "renamed") << "none is ignored";

    PlayerResultDataModel removed = Line("gone", 1, 1);
    // The flag wins over the nickname the line still has: the text is built from the user id
    // instead.
    removed.IsProfileRemoved = true;
    holder->SetPlayerResultData(Shared(removed));
    EXPECT_EQ(nickname->_nicknameText->text(), "Profile Removed. Id: gone");
    // A view made after the model was set draws it when it wakes.
    holder->gameObject().SetActive(false);
    auto* level = holder->gameObject().AddComponent<PlayerLevelView>();
    level->_levelText = Engine::CreateUIObject("Level").AddComponent<Engine::Text>();
    holder->gameObject().SetActive(true);
    EXPECT_EQ(level->_levelText->text(), "1");
}

TEST_F(ResultScreensTest, PlacesGiveTheirMaterialsAndTextsAndTeamMatchesReadVictoryOrDefeat) {
    auto [holder, place] = Views<PlaceView>();
    place->_placeText = Engine::CreateUIObject("Place").AddComponent<Engine::Text>();
    std::vector<std::shared_ptr<Engine::Material>> materials;
    // Each material is named after its role, so a comparison of names below tells which of the six
    // was chosen.
    for (const char* name : {"first", "second", "third", "other", "victory", "lose"}) {
        materials.push_back(std::make_shared<Engine::Material>("Default", name));
    }
    place->_firstPlaceMaterial = materials[0];
    place->_secondPlaceMaterial = materials[1];
    place->_thirdPlaceMaterial = materials[2];
    place->_otherPlaceMaterial = materials[3];
    place->_victoryMaterial = materials[4];
    place->_loseMaterial = materials[5];
    // Places count from zero and are shown one higher, so 2 reads "3". A place of -1 means no
    // place: it reads "-" and shares the material of the places from fourth on.
    const std::vector<std::tuple<int, std::string, std::string>> table = {
        {0, "1", "first"}, {1, "2", "second"}, {2, "3", "third"}, {3, "4", "other"}, {-1, "-", "other"}};
    for (const auto& [value, text, material] : table) {
        holder->SetPlayerResultData(Shared(Line("p", 0, value)));
        EXPECT_EQ(place->_placeText->text(), text) << value;
        EXPECT_EQ(place->_placeText->fontSharedMaterial()->name(), material) << value;
    }
    EXPECT_EQ(PlaceView::LongPlaceText(0), "VICTORY");
    EXPECT_EQ(PlaceView::LongPlaceText(1), "YOU PLACED 2ND") << "the ordinal suffix the language has";
    EXPECT_EQ(PlaceView::LongPlaceText(2), "YOU PLACED 3");
    // In mode 1 the place is read as won or lost. Place 1 would give "2" and the second material
    // in free-for-all; here it gives "DEFEAT" and the lose material.
    PlayerResultDataModel team = Line("p", 4, 1);
    team.Mode = 1;
    holder->SetPlayerResultData(Shared(team));
    EXPECT_EQ(place->_placeText->text(), "DEFEAT");
    EXPECT_EQ(place->_placeText->fontSharedMaterial()->name(), "lose");
}

TEST_F(ResultScreensTest, FiguresBelowOneTakeTheEmptyColourAndMarksShowFromOneRatingNeverNegative) {
    auto [holder, damage, rating] = Views<PlayerDamageView, PlayerRatingView>();
    damage->_valueText = Engine::CreateUIObject("Damage").AddComponent<Engine::Text>();
    damage->_maxMaterial = std::make_shared<Engine::Material>("Default", "best");
    rating->_ratingText = Engine::CreateUIObject("Rating").AddComponent<Engine::Text>();
    PlayerResultDataModel line = Line("p", 0, 0);
    // The mark is set by hand, without MarkBestValues, to pair it with a damage of 0. This is the
    // case where everybody ties at nothing.
    line.IsDamageMax = true;
    line.Rating = 10;
    // A rating of 10 with a change of -30 would come to -20, and the view stops at 0.
    line.RatingDelta = -30;
    holder->SetPlayerResultData(Shared(line));
    EXPECT_EQ(damage->_valueText->text(), "0");
    EXPECT_FLOAT_EQ(damage->_valueText->color().a, 0) << "a zero is not seen, marked or not";
    EXPECT_NE(damage->_valueText->fontSharedMaterial(), damage->_maxMaterial);
    EXPECT_EQ(rating->_ratingText->text(), "0");
    // One point is the smallest value that counts as a figure: the text becomes opaque and the
    // best mark, set all along, now shows its material.
    line.Damage = 1;
    holder->SetPlayerResultData(Shared(line));
    EXPECT_EQ(damage->_valueText->text(), "1");
    EXPECT_FLOAT_EQ(damage->_valueText->color().a, 1);
    EXPECT_EQ(damage->_valueText->fontSharedMaterial(), damage->_maxMaterial);
}

TEST_F(ResultScreensTest, TeamFramesColourAlliesByOrderAndTheCrownGoesToFirstPlace) {
    DataContainers::PlayerColorSettings colors;
    colors.AllyColors = std::vector<Engine::Color>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    colors.NotAllyColor = {0.5F, 0.5F, 0.5F, 1};
    colors.WinnerColor = {1, 1, 0, 1};
    colors.MyColor = {0, 1, 1, 1};
    colors.EnemyColor = {1, 0, 1, 1};
    // The same line is changed step by step from here on, and each step adds a condition that
    // outranks the previous colour. In free-for-all the order is first place, then the local
    // player, then enemy.
    PlayerResultDataModel line = Line("p", 4, 1);
    line.Mode = 1;
    line.TeamIndex = 0;
    line.MyTeamIndex = 0;
    // Order 4 with three ally colours gives index 1, the green one. The remainder keeps players
    // with a higher order inside the list.
    EXPECT_EQ(PlayerAvatarFrameView::FrameColor(line, colors), (Engine::Color{0, 1, 0, 1})) << "order 4 % 3";
    line.TeamIndex = 1;
    EXPECT_EQ(PlayerAvatarFrameView::FrameColor(line, colors), colors.NotAllyColor);
    // The line still has a team other than the local player's, yet outside mode 1 it takes the
    // enemy colour and not the one for non-allies.
    line.Mode = 0;
    EXPECT_EQ(PlayerAvatarFrameView::FrameColor(line, colors), colors.EnemyColor);
    line.Me = true;
    EXPECT_EQ(PlayerAvatarFrameView::FrameColor(line, colors), colors.MyColor);
    // The line is still marked as the local player, so this shows that the winner's colour comes
    // before the player's own.
    line.Place = 0;
    EXPECT_EQ(PlayerAvatarFrameView::FrameColor(line, colors), colors.WinnerColor);
}

TEST_F(ResultScreensTest, TheEmblemHoldsThroughALossWithinTheFallAllowanceAndFollowsALargerOne) {
    // Bronze I spans 300 to 399; the allowance is 20 below it.
    PlayerResultDataModel line = Line("p", 0, 0);
    line.LeagueNumber = 1;
    line.LeagueStage = 0;
    line.Rating = 305;
    line.RatingDelta = -5;
    EXPECT_EQ(PlayerLeagueView::ShownLeague(line), (std::pair{1, 0}));
    // 305 - 25 = 280, which is exactly 300 - 20. The bound is inclusive, so the emblem stays at
    // the first bronze stage.
    line.RatingDelta = -25;
    EXPECT_EQ(PlayerLeagueView::ShownLeague(line), (std::pair{1, 0})) << "280 is the floor itself";
    // 305 - 26 = 279 is one below the floor. The emblem then follows the rating itself, which lies
    // in 200 to 299, the third stage of the league below.
    line.RatingDelta = -26;
    EXPECT_EQ(PlayerLeagueView::ShownLeague(line), (std::pair{0, 2}));
    // The allowance works downwards only: 405 lies in the next stage and the emblem moves up at
    // once.
    line.RatingDelta = 100;
    EXPECT_EQ(PlayerLeagueView::ShownLeague(line), (std::pair{1, 1}));
}

// Adds both windows, built together as the match builds them, and records every toast as its
// source and text. The pointers are plain ones: the windows belong to the engine's objects, so
// after a close they may point to nothing.
struct ResultWindowTest : ResultScreensTest {
    GameOverResultWindow* window = nullptr;
    GameOverNewRewardsWindow* rewards = nullptr;
    std::vector<std::string> toasts;

    ResultWindowTest() {
        Me(100, 0, 1);
        Engine::GameObject& parent = Engine::CreateUIObject("Hud");
        const auto windows = GameOverWindows::Build(parent);
        window = windows.Results;
        rewards = windows.Rewards;
        ResultsMenuHooks::Current().ShowToast = [this](const std::string& text, ResultsMenuHooks::ToastType,
                                                       const std::string& source) {
            toasts.push_back(source + ": " + text);
        };
    }
    // The hooks are shared by all tests and the toast hook holds this fixture. Without the reset a
    // later test could call into a destroyed object.
    ~ResultWindowTest() override { ResultsMenuHooks::Current() = {}; }
    static std::shared_ptr<MatchResultDataModel> Match(int mode, std::vector<PlayerResultDataModel> lines) {
        auto match = std::make_shared<MatchResultDataModel>();
        match->Mode = mode;
        match->MatchId = "m1";
        match->PlayerResults = std::move(lines);
        return match;
    }
};

TEST_F(ResultWindowTest, SixBarsByOrderASkippedPlayerLoggedBotsLookedFakeAndTeamMatchesHidePlayAgain) {
    // The arguments are the id, the order and the place, with an optional mark for the local
    // player. The order picks the bar, so orders 0, 2 and 3 leave bar 1 empty between filled ones.
    PlayerResultDataModel bot = Line("bot", 2, 1);
    bot.IsBot = true;
    auto match = Match(1, {Line("me", 0, 0, true), Line("other", 3, 1), bot, Line("lost", -1, -1)});
    // The capture has to exist before Init, because the skipped player is logged during it.
    Engine::LogCapture log;
    window->Init(match, rewards);
    EXPECT_TRUE(log.Contains("GameOverResultWindow skips player nick_lost"));
    ASSERT_EQ(window->PlayerBars().size(), 6U);
    std::vector<bool> filled;
    for (const auto& bar : window->PlayerBars()) {
        filled.push_back(bar && bar->HasData());
    }
    EXPECT_EQ(filled, (std::vector<bool>{true, false, true, true, false, false}));
    EXPECT_EQ(window->PlayerBars()[0]->_playerAddFriendHandler->Shown(), ResultAddFriendButton::Look::Empty);
    EXPECT_EQ(window->PlayerBars()[2]->_playerAddFriendHandler->Shown(), ResultAddFriendButton::Look::Fake);
    EXPECT_EQ(window->PlayerBars()[3]->_playerAddFriendHandler->Shown(), ResultAddFriendButton::Look::Unset)
        << "a real player keeps the button until the profile comes";
    EXPECT_EQ(window->PlayerBars()[0]->ShortProfile()->UserId, "me") << "the local bar has the current profile";
    // This compares addresses: the window's own view shows the element inside the match's list and
    // not a copy. The list must not be regrown while the view holds it, as that would move the
    // element.
    EXPECT_EQ(window->_playerResultDataView->Data().get(), &match->PlayerResults[0]);
    EXPECT_FALSE(window->_playAgainButton->activeSelf());
    EXPECT_TRUE(window->Initialized);
    // No profile has arrived for this bar yet, so the click can only answer with a toast.
    window->PlayerBars()[3]->ProfileClicked();
    EXPECT_EQ(toasts, (std::vector<std::string>{"GameOverPlayerBar: UI_POPUP_CANTSEEPROFILE"}));
    auto profile = std::make_shared<ShortProfileModel>();
    profile->UserId = "OTHER";
    window->ProfilesReceivedHandler(true, std::vector<std::shared_ptr<ShortProfileModel>>{profile});
    GameOverPlayerBar& other = *window->PlayerBars()[3];
    EXPECT_EQ(other.ShortProfile(), profile) << "found with the letter case ignored";
    EXPECT_EQ(other._playerAddFriendHandler->Shown(), ResultAddFriendButton::Look::Profile);
    // The received profile has the id "OTHER" while the result line has "other". That "other" is
    // not found shows that invites are compared with the profile's id, not the line's.
    other.SetInvites(std::vector<std::string>{"other"});
    EXPECT_EQ(other._playerAddFriendHandler->Shown(), ResultAddFriendButton::Look::Profile) << "invites match exactly";
    other.SetInvites(std::vector<std::string>{"OTHER"});
    EXPECT_EQ(other._playerAddFriendHandler->Shown(), ResultAddFriendButton::Look::Invited);
}

TEST_F(ResultWindowTest, OpenFromTheFirstFrameOfTheFadeAndCloseTakesTheRewardsWindowAlong) {
    window->Init(Match(1, {Line("me", 0, 0, true)}), rewards);
    EXPECT_FALSE(window->IsOpened());
    int showed = 0;
    int hided = 0;
    window->OnShowed.Subscribe([&showed] { ++showed; });
    window->OnHided.Subscribe([&hided] { ++hided; });
    // IsOpened is checked before any time passes, while OnShowed comes only at the end of the
    // fade. Code that needs the finished window has to wait for the event and not for the flag.
    window->Show();
    EXPECT_TRUE(window->IsOpened());
    Seconds(0.6);
    EXPECT_EQ(showed, 1);
    // These references read as null once their object is destroyed. The plain window pointers
    // would keep their old value and must not be used after the close.
    Engine::Ref<GameOverNewRewardsWindow> rewardsRef(rewards);
    Engine::Ref<GameOverResultWindow> windowRef(window);
    // The hidden event is raised inside Close itself, with no time stepped before the check. The
    // objects go a little later, so listeners still find them.
    window->Close();
    EXPECT_EQ(hided, 1);
    Seconds(0.1);
    EXPECT_EQ(rewardsRef.Get(), nullptr);
    EXPECT_EQ(windowRef.Get(), nullptr);
}

TEST_F(ResultWindowTest, GoBackShowsTheRewardsAgainReadyAtOnceWithTheButton) {
    // The results window is handed over here so that the next button has something to open. Init
    // comes before the subscriptions, so only what GoBack raises is counted.
    rewards->Init(Shared(Line("me", 0, 0, true)), 1, 10, 0, 0, false, window, 5);
    window->Init(Match(1, {Line("me", 0, 0, true)}), rewards);
    int ready = 0;
    int buttons = 0;
    rewards->OnReady.Subscribe([&ready] { ++ready; });
    rewards->OnButtonShown.Subscribe([&buttons] { ++buttons; });
    window->GoBack();
    EXPECT_TRUE(rewards->gameObject().activeSelf());
    EXPECT_EQ(ready, 1) << "no animation: ready at once";
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(rewards->_nextButtonText->text(), "Continue");
    int shown = 0;
    window->OnShowed.Subscribe([&shown] { ++shown; });
    rewards->NextClicked();
    Seconds(0.6);
    EXPECT_EQ(shown, 1) << "the next button opens the results window";
    // The button can be pressed again while the results window is already up. The second press
    // must not show it anew, so the count stays at 1.
    rewards->NextClicked();
    Seconds(0.6);
    EXPECT_EQ(shown, 1) << "once";
}

// The reward pop-up over the new cards: nothing of it shows until the rewards run ends; it then sweeps in over
// 0.5 s (or at once when the window comes back without animations); the next button sends its reward up and
// away, and the window closes only once it has left.
TEST_F(ResultWindowTest, TheRewardPopUpComesInAsTheRewardsAreReadyAndLeavesBeforeTheNextButtonClosesTheWindow) {
    RewardAnimationController* popUp = rewards->_rewardPopUp.Get();
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(popUp->_background && popUp->_contentCanvasGroup && popUp->_rewardCanvasGroup && popUp->_whiteImage);
    EXPECT_EQ(&popUp->transform().parent()->gameObject(),
              &rewards->_rewardsAnimation->_newCardsCanvasGroup->gameObject());
    std::vector<bool> shows;
    int hides = 0;
    popUp->OnShow.Subscribe([&shows](bool fast) { shows.push_back(fast); });
    popUp->OnHide.Subscribe([&hides] { ++hides; });
    // Reads the three values that tell open from closed: the background's left anchor goes from 1
    // to 0 as it sweeps in, the content's alpha from 0 to 1, and the flash is back at 0 at both
    // ends. The tuples are compared exactly, so the tweens have to land on their end values.
    const auto look = [popUp] {
        return std::tuple(popUp->_background->anchorMin().x, popUp->_contentCanvasGroup->alpha(),
                          popUp->_whiteImage->color().a);
    };
    EXPECT_EQ(look(), std::tuple(1.0F, 0.0F, 0.0F)) << "closed, with no flash";
    EXPECT_FLOAT_EQ(popUp->_rewardCanvasGroup->alpha(), 1) << "the reward shows once its content does";

    Me(150, 0, 1);
    // No results window is given, so the next button has nothing to open and closes the rewards
    // window instead.
    rewards->Init(2, 0, 10, 0, 0, 0, 0, false, nullptr);
    rewards->Show(true, false, false, false, "");
    Seconds(0.5);
    ASSERT_TRUE(rewards->_rewardsAnimation->IsPlaying());
    EXPECT_EQ(look(), std::tuple(1.0F, 0.0F, 0.0F)) << "not while the rewards run";
    // The skip brings the end of the run forward, and the pop-up's sweep starts from there. The
    // time steps below are counted from this call.
    rewards->_rewardsAnimation->SkipAllAnimation();
    // Steps of 0.01 s keep the check close to the end of the sweep: at 0.45 s it must still be
    // running, at 0.55 s it must be done.
    Seconds(0.45, 0.01);
    EXPECT_TRUE(shows.empty()) << "the sweep and the fade take 0.5 s";
    Seconds(0.1, 0.01);
    EXPECT_EQ(shows, std::vector<bool>{false});
    EXPECT_EQ(look(), std::tuple(0.0F, 1.0F, 0.0F)) << "open, the flash gone";

    // The reward's flight is relative to where it stands, so its start is kept to check the rise
    // of 300 units.
    const Engine::Vector2 start = popUp->_rewardRectTransform->anchoredPosition();
    int closed = 0;
    rewards->OnHided.Subscribe([&closed] { ++closed; });
    // The press goes through the control's own click event and not through NextClicked, so the
    // wiring of the button is tested too.
    rewards->_nextButtonControl->onClick().Invoke();
    // The reward takes 0.3 s to leave. At 0.29 s the window must still be there, and at 0.31 s
    // both the reward and the window are gone.
    Seconds(0.29, 0.01);
    EXPECT_TRUE(rewards->gameObject().activeSelf()) << "the window stays while the reward leaves";
    EXPECT_EQ(closed, 0);
    EXPECT_GT(popUp->_rewardCanvasGroup->alpha(), 0);
    EXPECT_GT(popUp->_rewardRectTransform->anchoredPosition().y, start.y);
    Seconds(0.02, 0.01);
    EXPECT_EQ(hides, 1);
    EXPECT_FLOAT_EQ(popUp->_rewardCanvasGroup->alpha(), 0);
    EXPECT_FLOAT_EQ(popUp->_rewardRectTransform->anchoredPosition().y, start.y + 300);
    EXPECT_FALSE(rewards->gameObject().activeSelf()) << "gone once the reward has left";
    EXPECT_EQ(closed, 1);

    // Shown again without animations (the results window's back button): open at once.
    popUp->_background->setAnchorMin({1, 0});
    popUp->_contentCanvasGroup->setAlpha(0);
    rewards->Show(false, true, true, true, "");
    EXPECT_EQ(shows, (std::vector<bool>{false, true}));
    EXPECT_EQ(look(), std::tuple(0.0F, 1.0F, 0.0F));
}

// One row of the set-up table: the profile's rating, league and stage with the change asked for,
// then the change really applied and the league, stage and bar that result. Progress runs from 0
// to 1 in the bar of the starting stage when a bound is crossed.
struct RewardsSetUp {
    std::int64_t Rating;
    int League;
    int Stage;
    int Delta;
    std::int64_t ExpectedDelta;
    int TargetLeague;
    int TargetStage;
    float TargetProgress;
};

TEST_F(ResultWindowTest, TheRewardsSetUpPlacesTheRatingInTheLeagueBeforeAndAfter) {
    // Wood 0-99, 100-199, 200-299; bronze 300-399, ...; a fall of 20 below a stage's bound keeps it.
    const std::vector<RewardsSetUp> table = {
        {30, 0, 0, -50, -30, 0, 0, 0},         // never below 0
        {110, 0, 1, -35, -35, 0, 0, 0},        // past the allowance: the stage falls
        {110, 0, 1, -30, -30, 0, 1, 0},        // down to the allowance's floor: stage kept, the bar empties
        {150, 0, 1, 10, 10, 0, 1, 60.0F / 99}, // inside the stage
        {290, 0, 2, 20, 20, 1, 0, 1},          // promotion fills the bar
        {305, 1, 0, -40, -40, 0, 2, 0},        // demotion empties it
    };
    GameOverNewRewardsAnimation& animation = *rewards->_rewardsAnimation;
    for (const RewardsSetUp& row : table) {
        // Init takes a plain pointer, so the profile is kept in a local that lives through the
        // checks of the row.
        const auto profile = Me(row.Rating, row.League, row.Stage);
        animation.Init(profile.get(), 2, 0, row.Delta, 0, 0, 0, 0, false);
        EXPECT_EQ(animation.RatingDelta(), row.ExpectedDelta) << row.Rating << " " << row.Delta;
        EXPECT_EQ(animation.TargetRating(), row.Rating + row.ExpectedDelta);
        EXPECT_EQ(std::pair(animation.TargetLeagueId(), animation.TargetStageId()),
                  std::pair(row.TargetLeague, row.TargetStage))
            << row.Rating << " " << row.Delta;
        EXPECT_NEAR(animation.TargetProgressValue(), row.TargetProgress, 1e-4) << row.Rating << " " << row.Delta;
    }
    // The loop's last Init gave place 2. Places count from one here, so this reads the second
    // reward entry, which has 2 keys.
    EXPECT_EQ(animation.KeyCount(), 2) << "keys by place";
    animation.PrepareParams();
    const float change = animation.GetParam("ProgressChange").Duration;
    // The bar moves from 50/99 to a full 1, as 240 is past the stage. That is about 0.495, and ten
    // times as much is about 4.95, so the authored duration read above is the smaller and is used.
    animation.Init(Me(150, 0, 1).get(), 1, 0, 90, 0, 0, 0, 0, false);
    animation.InitAnimation();
    EXPECT_FLOAT_EQ(animation.ProgressDuration(), change) << "ten times the move, capped";
}

TEST_F(ResultWindowTest, AStageWithoutWidthIsFullAtItsBoundAndEmptyBelow) {
    // The first stage starts and ends at 100, so its width is 0 and a plain quotient would divide
    // by zero. The bar is then decided by the bound alone: 100 gives 1 and 99 gives 0.
    TrophyRoad({{"flat", {{100, 100}, {101, 200}}}});
    Reload();
    GameOverNewRewardsAnimation& animation = *rewards->_rewardsAnimation;
    animation.Init(Me(100, 0, 0).get(), 1, 0, 0, 0, 0, 0, 0, false);
    EXPECT_FLOAT_EQ(animation.InitialProgressValue(), 1);
    animation.Init(Me(99, 0, 0).get(), 1, 0, 0, 0, 0, 0, 0, false);
    EXPECT_FLOAT_EQ(animation.InitialProgressValue(), 0);
}

TEST_F(ResultWindowTest, InTeamTheButtonContinuesWithoutATopRankElsewhereItQuitsWithTheRank) {
    int asked = 0;
    // The answer is given at once, inside the request, so the emblem has its rank as soon as Init
    // returns. The flag is false on purpose, to show that the rank is taken all the same.
    ResultsMenuHooks::Current().GetPlayerRankInTop = [&asked](std::function<void(bool, std::int32_t)> callback) {
        ++asked;
        callback(false, 7);
    };
    Me(100, 0, 1);
    rewards->Init(Shared(Line("me", 0, 0, true)), nullptr);
    EXPECT_EQ(rewards->_nextButtonText->text(), "Quit") << "no session: the result's mode, free-for-all";
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rewards->_rewardsAnimation->_emblem->Rank(), 7) << "whatever the success flag";
    PlayerResultDataModel team = Line("me", 0, 0, true);
    team.Mode = 1;
    // A team result asks for no rank at all, so the counter keeps the 1 from the free-for-all
    // set-up.
    rewards->Init(Shared(team), 1, 0, 0, 0, false, nullptr, 3);
    EXPECT_EQ(rewards->_nextButtonText->text(), "Continue");
    EXPECT_EQ(asked, 1);
}

TEST_F(ResultWindowTest, ASkipGivesTheFinalStateAndOneCompletion) {
    Me(150, 0, 1);
    // 150 + 100 = 250 moves up a stage inside the same league, so the trophies change but no new
    // emblem may appear. The 40 coins and the bonus of 40 end at 80.
    rewards->Init(2, 0, 100, 2, 40, 40, 1, false, nullptr);
    int completed = 0;
    rewards->_rewardsAnimation->OnCompleted.Subscribe([&completed] { ++completed; });
    rewards->Show(true, true, true, false, "");
    Seconds(0.5);
    ASSERT_TRUE(rewards->_rewardsAnimation->IsPlaying());
    rewards->_rewardsAnimation->SkipAllAnimation();
    // Far more time passes than a run needs. A timeline still going after the skip would complete
    // a second time in it and break the count.
    Seconds(10);
    EXPECT_EQ(completed, 1);
    GameOverNewRewardsAnimation& animation = *rewards->_rewardsAnimation;
    EXPECT_EQ(animation._trophiesText->text(), "250");
    EXPECT_FLOAT_EQ(animation._newEmblemCanvasGroup->alpha(), 0) << "the league did not change";
    EXPECT_EQ(animation._coinsBannerContent->_coinsCountText->text(), "80") << "the doubled coins at their end";
}

TEST_F(ResultWindowTest, ACompletedRunFliesTheGoldItCountedFromItsGoldBannerOnce) {
    struct Case {
        int coins;
        int bonus;
        bool blocked;
        int flown; // 0: no flight
    };
    // The doubled part only where the banner added it; no gold, no flight.
    for (const Case c : {Case{40, 40, false, 80}, Case{40, 40, true, 40}, Case{40, 1, false, 41},
                         Case{40, 0, false, 40}, Case{1, 0, false, 1}, Case{0, 0, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.coins) + "+" + std::to_string(c.bonus) + (c.blocked ? " blocked" : ""));
        Me(150, 0, 1);
        std::vector<int> flights;
        Engine::GameObject* from = nullptr;
        // The hook keeps references to locals of this loop pass. It is cleared at the end of the
        // pass, before they go out of scope.
        ResultsMenuHooks::Current().GoldWon = [&flights, &from](Engine::GameObject& banner, std::int32_t gold) {
            flights.push_back(gold);
            from = &banner;
        };
        rewards->Init(2, 0, 100, 2, c.coins, c.bonus, 1, c.blocked, nullptr);
        rewards->Show(true, false, false, false, "");
        Seconds(0.5);
        EXPECT_TRUE(flights.empty()) << "not before the count ends";
        // The skip must not lose the flight: it belongs to the completion of the run, however that
        // is reached.
        rewards->_rewardsAnimation->SkipAllAnimation();
        Seconds(10);
        // Whole lists are compared, so a second flight fails the check just as a wrong amount
        // does.
        EXPECT_EQ(flights, c.flown ? std::vector<int>{c.flown} : std::vector<int>{});
        if (c.flown) {
            EXPECT_EQ(from, &rewards->_rewardsAnimation->_coinsBannerContent->gameObject());
        }
        rewards->Hide();
        ResultsMenuHooks::Current().GoldWon = nullptr;
    }
}

TEST_F(ResultWindowTest, ARewardsRunPlaysItsEventsInOrderAndTheSoundsCountStars) {
    // 190 + 20 = 210 crosses the bound at 200, so this run has one stage change upwards and
    // therefore one star.
    Me(190, 0, 1);
    std::vector<std::string> events;
    GameOverNewRewardsAnimation& animation = *rewards->_rewardsAnimation;
    animation.OnMedalAppear.Subscribe([&events] { events.emplace_back("medal"); });
    animation.OnFireFlyAppear.Subscribe([&events] { events.emplace_back("firefly"); });
    animation.OnStageChange.Subscribe([&events](bool up) { events.emplace_back(up ? "stage up" : "stage down"); });
    animation.OnRankStarAppear.Subscribe([&events] { events.emplace_back("star"); });
    animation.OnAdditiveBunnersShown.Subscribe([&events] { events.emplace_back("banners"); });
    animation.OnCompleted.Subscribe([&events] { events.emplace_back("completed"); });
    int ratingFrames = 0;
    // Frames counting up add 1. One reported as a fall takes 100 off, so it shows as a large drop
    // in the sum.
    animation.OnRatingChange.Subscribe([&ratingFrames](bool up) { ratingFrames += up ? 1 : -100; });
    rewards->Init(1, 0, 20, 0, 0, 0, 0, false, nullptr);
    rewards->Show(true, false, false, false, "");
    Seconds(15);
    EXPECT_EQ(events, (std::vector<std::string>{"medal", "firefly", "stage up", "star", "banners", "completed"}));
    EXPECT_GT(ratingFrames, 1) << "the count runs over several frames, each one up";
    EXPECT_EQ(animation._trophiesText->text(), "210");
    // The sounds sit on the same object as the animation and count the stars from its events.
    auto* audio = animation.gameObject().GetComponent<GameOverNewRewardsAudio>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->RankStarAppearCounter(), 1);
}

TEST_F(ResultWindowTest, ADeckCopiesOnlyWhenEveryCardIsOwnedAndNeverTheLocalPlayersOwn) {
    DataContainers::ProfileData data;
    data.UserId = "me";
    // The list of owned cards is optional and has to be created before cards can be added.
    auto& owned = data.CardsIds.emplace();
    for (const char* id : {"fire", "ice"}) {
        owned.emplace_back().Id = id;
    }
    auto profile = std::make_shared<ProfileModel>();
    profile->UpdateFrom(data);
    Profile::Instance()->CurrentProfile(profile);
    std::vector<std::string> copied;
    // The deck and the three texts that come with it go into one list, so a single comparison
    // covers all the arguments. For another player they are the nickname, the user id and the name
    // of the bar.
    ResultsMenuHooks::Current().CopyDeck = [&copied](const std::vector<std::string>& deck, const std::string& owner,
                                                     const std::string& source, const std::string& marker) {
        copied = deck;
        copied.insert(copied.end(), {owner, source, marker});
        return true;
    };
    Engine::GameObject& object = Engine::CreateUIObject("Bar");
    // The object stays off while the components are added and linked, so they wake with the card
    // slot and the pop-up already assigned.
    object.SetActive(false);
    auto* holder = object.AddComponent<PlayerResultDataView>();
    auto* deck = object.AddComponent<BattleDeckView>();
    auto* card = Engine::CreateUIObject("Card", &object.transform()).AddComponent<ResultCardView>();
    deck->_cards.emplace_back(card);
    auto* copy = object.AddComponent<DeckCopyView>();
    Engine::GameObject& popup = Engine::CreateUIObject("Popup", &object.transform());
    popup.SetActive(false);
    copy->_copyContent = &popup;
    object.SetActive(true);
    Seconds(0.05);
    PlayerResultDataModel other = Line("p2", 1, 1);
    other.SetUsedCardsKeepingLastLevel({"ice", "fire"}, {0, 3});
    holder->SetPlayerResultData(Shared(other));
    EXPECT_EQ(card->CardId(), "ice") << "the first slot takes the first card; slots beyond the deck stay";
    copy->CopyDeck();
    EXPECT_EQ(copied, (std::vector<std::string>{"ice", "fire", "nick_p2", "p2", "GameOverPlayerBar"}));
    card->Click();
    EXPECT_TRUE(popup.activeSelf()) << "a tap on another player's card offers the copy";
    PlayerResultDataModel unowned = other;
    // "storm" is not among the owned cards, and one such card is enough: nothing is copied and a
    // toast tells why.
    unowned.SetUsedCardsKeepingLastLevel({"fire", "storm"}, {0, 0});
    holder->SetPlayerResultData(Shared(unowned));
    copied.clear();
    copy->CopyDeck();
    EXPECT_TRUE(copied.empty());
    EXPECT_EQ(toasts, (std::vector<std::string>{"DeckCopyView: UI_PROFILE_DECK_TXT_NOCARDS"}));
    // The earlier tap left the pop-up open. It is closed here so that the last check tells whether
    // the next tap opens it.
    popup.SetActive(false);
    PlayerResultDataModel mine = other;
    // The deck is the fully owned one that could be copied before, so the mark for the local
    // player is the only thing that stops it now.
    mine.Me = true;
    holder->SetPlayerResultData(Shared(mine));
    card->Click();
    copy->CopyDeck();
    EXPECT_FALSE(popup.activeSelf()) << "the local player's own deck offers nothing";
    EXPECT_TRUE(copied.empty());
}

TEST_F(ResultWindowTest, ARewardsWindowMadeInTheMenuBecomesTheInstanceOnlyWhenShown) {
    Engine::GameObject& menu = Engine::CreateUIObject("Menu");
    // The fixture's own rewards window gets the flag too, so that it does not become the instance
    // and hide what the second window does.
    rewards->_instanceWhenShown = true;
    Engine::GameObject& parent = Engine::CreateUIObject("MenuHolder", &menu.transform());
    GameOverNewRewardsWindow& made = GameOverWindows::BuildRewardsWindow(parent);
    // The flag has to be set before the window is switched on, because waking is the moment at
    // which it would otherwise become the instance.
    made._instanceWhenShown = true;
    made.gameObject().SetActive(true);
    Seconds(0.1);
    EXPECT_EQ(GameOverNewRewardsWindow::Instance(), nullptr) << "the menu's queue would wait on it otherwise";
    made.Show(false, true, true, true, "");
    EXPECT_EQ(GameOverNewRewardsWindow::Instance(), &made);
    // The object is destroyed within the call, so the instance must already be cleared on the next
    // line, with no frame in between.
    Engine::Object::DestroyImmediate(&made.gameObject());
    EXPECT_EQ(GameOverNewRewardsWindow::Instance(), nullptr);
}

TEST_F(ResultWindowTest, TheLeagueNamesReadTheLocalizedLeagueAndTheStageNumeral) {
    Me(450, 1, 1);
    GameOverNewRewardsAnimation& animation = *rewards->_rewardsAnimation;
    // This Init takes no profile and reads the current one. A rating of 450 at league 1, stage 1
    // gives "Bronze II", as the numeral is one above the stage's index.
    animation.Init(2, 0, 0, 0, 0, 0, 0, false);
    animation.InitAnimation();
    EXPECT_EQ(animation._leagueName->text(), "Bronze II");
    EXPECT_EQ(animation._placeText->text(), "<size=100>YOU PLACED 2ND");
}

TEST_F(ResultScreensTest, ZeroCoinsLookLikeTheTotalAndDoubledCoinsCountUpOnePerInteger) {
    Engine::GameObject& object = Engine::CreateUIObject("Coins");
    auto* coins = object.AddComponent<CoinsRewardBanner>();
    coins->_acquired = Engine::CreateUIObject("Acquired", &object.transform()).AddComponent<Engine::Text>();
    coins->_total = Engine::CreateUIObject("Total", &object.transform()).AddComponent<Engine::Text>();
    // The total gets a colour of its own, so equal colours below can only come from the banner
    // copying it to the acquired text.
    coins->_total->setColor({0.2F, 0.3F, 0.4F, 1});
    coins->SetData("Gold", false, "", "0");
    EXPECT_EQ(coins->_acquired->text(), "");
    EXPECT_EQ(coins->_total->text(), "0");
    EXPECT_EQ(coins->_acquired->color(), coins->_total->color());
    coins->_coinsCountText = Engine::CreateUIObject("Count", &object.transform()).AddComponent<Engine::Text>();
    coins->_coinsRatioText = Engine::CreateUIObject("Ratio", &object.transform()).AddComponent<Engine::Text>();
    // The ratio is the end value over the start value: 80 / 40 reads "x2".
    coins->SetIncreaseData(40, 80);
    EXPECT_EQ(coins->_coinsRatioText->text(), "x2");
    std::vector<std::string> counted;
    auto sequence = coins->GetIncreaseAnimation();
    // Keeps a text only when it differs from the last one, so the list holds the different numbers
    // seen and not the number of frames.
    sequence->OnUpdate([&counted, coins] {
        if (counted.empty() || counted.back() != coins->_coinsCountText->text()) {
            counted.push_back(coins->_coinsCountText->text());
        }
    });
    // The first second still shows the start value. The count of 1.2 s then fits into the 1.3 s
    // that follow.
    Seconds(1.0);
    EXPECT_EQ(coins->_coinsCountText->text(), "40");
    Seconds(1.3);
    EXPECT_EQ(coins->_coinsCountText->text(), "80") << "40 to 80 in 1.2 s";
    EXPECT_GT(counted.size(), 10U) << "the count shows each new whole number on its way";
    coins->Blocked = false;
    coins->PlayBlockedAnimation(0, 1, 1, 1);
    EXPECT_EQ(coins->Pulse().Sequence(), nullptr) << "not blocked: no pulse";
    // No pulse was made, so there is nothing to replay, and the call simply has to return.
    coins->ReplayBlockedAnimation();
}

// The super spells' tip spot reaches the menu's buff panel through the hooks; without the menu it has none.
TEST_F(ResultScreensTest, TheSuperSpellsTipShowsItsBuffInTheMenusPanelAtTheSpot) {
    Engine::GameObject* made = nullptr;
    struct Shown {
        Engine::GameObject* panel;
        Engine::Vector3 position;
        std::string id;
    };
    std::vector<Shown> shown;
    // This hook is set for both windows, so the empty list after the first tap is due to the lack
    // of a panel and not to the lack of a listener.
    ResultsMenuHooks::Current().ShowBuffInfo = [&](Engine::GameObject& panel, const Engine::Vector3& position,
                                                   const std::string& id) {
        shown.push_back({&panel, position, id});
    };
    // Built before the panel hook is set, because the panel is asked for while the window is being
    // built. Setting the hook later would not give this window one.
    GameOverResultWindow& bare = GameOverWindows::BuildResultWindow(Engine::CreateUIObject("Bare"));
    auto* bareTip = bare.GetComponentInChildren<GameOverTipView>(true);
    ASSERT_NE(bareTip, nullptr);
    EXPECT_EQ(bareTip->_tipPanel.Get(), nullptr) << "no menu, no panel";
    bareTip->OnTap();
    EXPECT_TRUE(shown.empty());

    ResultsMenuHooks::Current().AddBuffInfoPanel = [&](Engine::GameObject& parent) {
        made = &Engine::CreateUIChild(parent, "Panel");
        return made;
    };
    GameOverResultWindow& window = GameOverWindows::BuildResultWindow(Engine::CreateUIObject("Hud"));
    auto* tip = window.GetComponentInChildren<GameOverTipView>(true);
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tip->_tipPanel.Get(), made);
    EXPECT_EQ(made->transform().parent(), &window._contentCanvasGroup->transform())
        << "the panel lives and goes with the window";
    EXPECT_EQ(tip->transform().parent(), &window._superSpellsView->transform());
    window.gameObject().SetActive(true);
    // The spot is moved after the window was built. The hook must get this position, so it has to
    // be read at the tap and not kept from the set-up.
    tip->transform().setPosition({40, -12, 0});
    // Pressing the button, and not calling OnTap, also checks that the two are connected.
    tip->GetComponent<Engine::Button>()->Press();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].panel, made);
    EXPECT_EQ(shown[0].position, (Engine::Vector3{40, -12, 0}));
    EXPECT_EQ(shown[0].id, "UI_CARDS_BUFF_INFO_EMPOWER");
    // The hooks are shared and the lambdas refer to this test's locals, so they are cleared before
    // those end.
    ResultsMenuHooks::Current() = {};
}

} // namespace
} // namespace VT
