/*
 * Runs the menu tutorial's chest, avatar, trophy road, store and pointer actions frame by frame on
 * a manual clock and checks what they hand over, what they announce and when. The base fixture
 * holds the clock, runtime, log and recording presenter; the road, store and pointer fixtures
 * derive from it and add their own fakes or menu objects. Requests land in the presenter's Held
 * list and are not carried out, so a test plays the result of a save by calling
 * OnOperationComplete itself. Delays are checked by stepping to just short of the moment and then
 * just past it.
 */
#include "tutorial/menu/TutorialActions.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiChild.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/shell/AnimatedPointer.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/operations/SeasonOperations.h"
#include "profile/operations/TutorialOperations.h"
#include "testing/MetaFixture.h"
#include "tutorial/menu/test/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::Tutorial {
namespace {

// Common ground for the tests below. The chest action's callbacks capture this and write into the
// counters and lists here, so a test reads the outcome from the fixture instead of from the
// action.
struct TutorialActionsTest : MetaTest::MetaFixture {
    // Must stay above runtime: members are initialised in the order they are declared, and runtime
    // takes this clock in its initialiser.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    TutorialTesting::RecordingPresenter presenter;
    TutorialAddTomeAction* tomes = nullptr;
    int added = 0;
    std::vector<std::int32_t> slots;
    // Each draw's range, and the values the next draws give.
    std::vector<std::pair<int, int>> ranges;
    std::deque<int> draws;

    TutorialActionsTest() {
        tomes = Engine::GameObject::Create("Actions").AddComponent<TutorialAddTomeAction>();
        tomes->_tutorialSystem = &presenter;
        tomes->_onTomeAddedEvent.emplace_back([this] { ++added; });
        tomes->_chestAdded.emplace_back([this](std::int32_t slot) { slots.push_back(slot); });
        // Replaces chance with a script, so a test decides which card comes out. The value is
        // handed back without being held to the range, so the scripted numbers have to lie between
        // min and max - 1 themselves.
        tomes->_draw = [this](int min, int max) {
            ranges.emplace_back(min, max);
            // With the script used up a draw gives 0, the lowest value of the ranges expected
            // here, and its range is still recorded.
            const int value = draws.empty() ? 0 : draws.front();
            if (!draws.empty()) {
                draws.pop_front();
            }
            return value;
        };
    }
    // Runs whole frames at 60 a second, and the cast drops a part frame: 0.05 gives 3 frames, and
    // anything below a sixtieth of a second gives none. Checks therefore keep a few frames'
    // distance from the moment they test.
    void Frames(double seconds) { runtime.RunFrames(static_cast<int>(seconds * 60), 1.0 / 60); }
    // Null both when nothing is held at that place and when the request there is of another kind,
    // so one ASSERT_NE covers the two. The index is tested before the cast reads the list.
    std::shared_ptr<Requests::TutorialNewTomeStepRequest> HeldTome(std::size_t at) const {
        return at < presenter.Held.size()
                   ? std::dynamic_pointer_cast<Requests::TutorialNewTomeStepRequest>(presenter.Held[at])
                   : nullptr;
    }
};

// The request and the announcement are separate: the request is held before any frame has run,
// while the callback waits on the clock.
TEST_F(TutorialActionsTest, TheKeysAreHeldBackAtOnceAndTheirChestIsAnnouncedTwoSecondsLater) {
    tomes->AddTome_1();
    ASSERT_EQ(presenter.Held.size(), 1U);
    auto keys = std::dynamic_pointer_cast<Requests::TutorialAddChestKeyRequest>(presenter.Held[0]);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->KeyCount, 3);
    Frames(1.9);
    EXPECT_EQ(added, 0);
    // 1.9 and 0.2 seconds make 126 frames, or 2.1 seconds, which puts the two-second mark between
    // the two checks. The three seconds after that show that the announcement does not repeat.
    Frames(0.2);
    EXPECT_EQ(added, 1);
    Frames(3.0);
    EXPECT_EQ(added, 1);
}

// Two callbacks with different timing: the one for an added chest fires inside the call, the one
// carrying the slot waits for the outcome of the save.
TEST_F(TutorialActionsTest, TheSecondChestIsHeldBackWithItsCardsAndReportsItsSlotOnlyWhenApplied) {
    tomes->AddTome_2();
    EXPECT_EQ(added, 1) << "announced at once";
    auto tome = HeldTome(0);
    ASSERT_NE(tome, nullptr);
    EXPECT_EQ(tome->ChestId, "400015");
    EXPECT_EQ(tome->Cards, (TomeCards{{"200005", 1}, {"200013", 1}, {"200003", 1}}));
    EXPECT_EQ(tome->SoftCurrencyCount, 15);
    EXPECT_TRUE(tome->WithClear);
    EXPECT_TRUE(slots.empty());
    // Both outcomes are played on the same request, so a failure must report nothing and also
    // leave the request able to report the slot on a later success.
    tome->OnOperationComplete(false);
    EXPECT_TRUE(slots.empty()) << "a failed save reports no chest";
    tome->OnOperationComplete(true);
    EXPECT_EQ(slots, std::vector<std::int32_t>{0});
}

// The chest holds two of the main card and one extra. Three draws decide it, in this order: the
// main card, the chance, then the place within the chosen pool.
TEST_F(TutorialActionsTest, TheThirdChestTakesItsExtraCardFromTheRarePoolOnlyBelowAQuarter) {
    Card("200002", 0, 0, R"("IsTutorialCard": true)");
    Card("200003", 0, 0, R"("IsTutorialCard": true)");
    // Marked as a tutorial card like the two above, yet it must stay out of the common pool. With
    // 200002 as the main card, the expected range of (0, 1) leaves room for 200003 alone.
    Card("tutorial_fireball", 0, 0, R"("IsTutorialCard": true)");
    // Lacks the tutorial mark, as r2 does among the rare cards, so neither may be drawn. If one
    // were let in, the last range would grow to (0, 2).
    Card("c9", 0);
    Card("r1", 1, 0, R"("IsTutorialCard": true)");
    Card("r2", 1);
    Reload();
    struct Case {
        int Main;
        int Chance;
        TomeCards Cards;
    };
    // 24 and 25 sit on either side of the border: a chance of 24 takes r1 from the rare pool, 25
    // already takes a common card. The last case makes 200003 the main card, and the extra one
    // becomes 200002, because the main card is left out of the common pool.
    for (const Case& c : {Case{0, 0, {{"200002", 2}, {"r1", 1}}}, Case{0, 24, {{"200002", 2}, {"r1", 1}}},
                          Case{0, 25, {{"200002", 2}, {"200003", 1}}}, Case{0, 26, {{"200002", 2}, {"200003", 1}}},
                          Case{1, 100, {{"200003", 2}, {"200002", 1}}}}) {
        SCOPED_TRACE(c.Chance);
        // The fixture lives through the whole loop, so both lists are emptied to make index 0
        // belong to the current case.
        ranges.clear();
        presenter.Held.clear();
        draws = {c.Main, c.Chance, 0};
        tomes->AddTome_3();
        auto tome = HeldTome(0);
        ASSERT_NE(tome, nullptr);
        EXPECT_EQ(tome->Cards, c.Cards);
        EXPECT_EQ(tome->ChestId, "400014");
        EXPECT_EQ(tome->SoftCurrencyCount, 15);
        EXPECT_FALSE(tome->WithClear);
        ASSERT_EQ(ranges.size(), 3U);
        EXPECT_EQ(ranges[0], std::make_pair(0, 3)) << "the main card of three";
        EXPECT_EQ(ranges[1], std::make_pair(0, 101)) << "the chance over 0 to 100";
        EXPECT_EQ(ranges[2], std::make_pair(0, 1)) << "one card in either pool";
    }
}

// Of the four epic cards just 200010 qualifies: e1 is hidden, e2 belongs to a later league and e3
// is marked as coming soon. The rare r1 is there to show that rarity is checked too.
TEST_F(TutorialActionsTest, TheFourthChestAddsAnOpenEpicCardUnlessItIsTheMainOne) {
    Card("200010", 2);
    Card("e1", 2, 0, R"("Hide": true)");
    Card("e2", 2, 1);
    Card("e3", 2, 0, R"("IsComingSoon": true)");
    Card("r1", 1);
    Reload();
    struct Case {
        int Main;
        TomeCards Cards;
    };
    // Main index 2 stands for 200010, the same card the epic pool holds. The second draw is still
    // made over (0, 1), so the main card is not taken out of the pool beforehand; the match drops
    // the extra card afterwards and leaves two of the main one.
    for (const Case& c : {Case{0, {{"200002", 2}, {"200010", 1}}}, Case{2, {{"200010", 2}}}}) {
        SCOPED_TRACE(c.Main);
        presenter.Held.clear();
        ranges.clear();
        draws = {c.Main, 0};
        tomes->AddTome_4();
        auto tome = HeldTome(0);
        ASSERT_NE(tome, nullptr);
        EXPECT_EQ(tome->Cards, c.Cards);
        EXPECT_EQ(tome->ChestId, "400015");
        EXPECT_FALSE(tome->WithClear);
        ASSERT_EQ(ranges.size(), 2U);
        EXPECT_EQ(ranges[1], std::make_pair(0, 1)) << "only the open epic card of the first league";
    }
}

// A chest without an extra card is still held back and announced, so the tutorial can go on.
TEST_F(TutorialActionsTest, AnEmptyPoolLeavesTheMainCardAloneAndIsLogged) {
    Card("200002", 0, 0, R"("IsTutorialCard": true)");
    Reload();
    // Main index 0 with a chance of 10 leads to the rare pool, and no rare card was set up. The
    // main card cannot fill the gap, as it is not rare.
    draws = {0, 10};
    tomes->AddTome_3();
    draws = {0};
    tomes->AddTome_4();
    ASSERT_EQ(presenter.Held.size(), 2U);
    EXPECT_EQ(HeldTome(0)->Cards, (TomeCards{{"200002", 2}}));
    EXPECT_EQ(HeldTome(1)->Cards, (TomeCards{{"200002", 2}}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2U);
    // No frame has run here, so both chests were announced within their calls.
    EXPECT_EQ(added, 2);
}

// With 7 as the one id on offer, the random choice has a single outcome and needs no script. The
// callback must wait for the save, so it stays silent until the request completes with success.
TEST_F(TutorialActionsTest, TheFirstAvatarIsHeldBackAndAnnouncedOnceSaved) {
    Asset("DataContainers/Server/TutorialSteps/TutorialUIServerData", "VT.DataContainers.TutorialUIServerData",
          R"("AvatarIds": [7])");
    Reload();
    auto* avatar = Engine::GameObject::Create("Avatar").AddComponent<TutorialGetRandomAvatarAction>();
    avatar->_tutorialSystem = &presenter;
    int changed = 0;
    avatar->_onAvatarChanged.emplace_back([&changed] { ++changed; });
    avatar->SetRandomAvatar();
    ASSERT_EQ(presenter.Held.size(), 1U);
    auto request = std::dynamic_pointer_cast<Requests::PlayerChangeAvatarRequest>(presenter.Held[0]);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->AvatarId, 7);
    EXPECT_EQ(changed, 0);
    request->OnOperationComplete(true);
    EXPECT_EQ(changed, 1);
}

// The road's window, cells and helper, as far as the trophy road action reads them.
struct RoadView final : ITrophyRoadWindowView {
    // Counts the calls to show the window, which tells an opening that came too early from one
    // that came twice.
    int Shown = 0;
    Engine::Event<void()> Clicked;
    Engine::Event<void()>& OnScrollButtonClicked() override { return Clicked; }
    Engine::Event<void()>& OnPointedDownEvent() override { return Clicked; }
    // Finishes without waiting, so in these tests the menu's loaded check is what holds the
    // opening back.
    Engine::Task<> WaitOtherWindows() override { co_return; }
    void ShowWindow() override { ++Shown; }
    void HideWindow() override {}
    void SetUnlockedRewardsCount(std::int32_t) override {}
    void PlayOpenAnimation(std::int32_t, std::int32_t) override {}
    void ScrollTo(std::int32_t, float, float) override {}
    void SetActiveSeasonResetTime(bool) override {}
};

// Item presenter, its view and the component on the cell's object in one, so View can hand back
// the cell itself. It has to be a component because the scroll gives out game objects, not
// presenters.
struct RoadCell final : Engine::MonoBehaviour, ITrophyRoadItemPresenter, ITrophyRoadItemView {
    TrophyItem Data;
    // Belongs to a child object of the cell; set by the fixture's Cell, null until then.
    Engine::Image* Bar = nullptr;
    void SetData(const TrophyItem&, std::int32_t) override {}
    void SetFriendsData(const OptionalFriends&) override {}
    TrophyItem GetData() override { return Data; }
    void SetCurrentRating(std::int32_t) override {}
    void SetClaimRewardPressedAction(ClaimRewardClicked) override {}
    void SetFriendButtonPressedAction(UserIdAction) override {}
    void SetFriendInfoButtonPressedAction(UserIdAction) override {}
    void SetLeagueButtonPressedAction(LeagueIconClickDelegate) override {}
    void SetBlocked(bool) override {}
    void SetHoldsUpperBound(bool) override {}
    ITrophyRoadItemView* View() override { return this; }
    Engine::Vector3 Position() override { return {}; }
    Engine::Image* RatingProgressBar() override { return Bar; }
    void SetActiveContent(bool, bool, bool, bool) override {}
    void SetItemSize(float) override {}
    void SetItemPosition(std::int32_t) override {}
    void SetCurrentRating(std::int32_t, std::int32_t, std::int32_t, bool, bool) override {}
    void SetPlaceBackground(std::int32_t) override {}
    void SetProgressBarSize(bool, bool, bool) override {}
    void SetActiveFirstItemContent(bool, bool) override {}
};

struct RoadScroll final : IInfinityTrophyRoadScrollPresenter {
    // Stands for the cells in view, in the order they were added. The pointers are not owned, and
    // emptying the list takes cells out of view without destroying them.
    std::vector<Engine::GameObject*> Visible;
    Engine::Event<void(std::shared_ptr<ITrophyRoadItemPresenter>)> Claim;
    Engine::Event<void(const std::string&)> Friend;
    Engine::Event<void(std::int32_t, bool)> League;
    Engine::Event<void(std::shared_ptr<ITrophyRoadItemPresenter>)>& OnClaimRewardPressed() override { return Claim; }
    Engine::Event<void(const std::string&)>& OnFriendButtonPressed() override { return Friend; }
    Engine::Event<void(const std::string&)>& OnFriendInfoButtonPressed() override { return Friend; }
    Engine::Event<void(std::int32_t, bool)>& OnLeagueButtonPressed() override { return League; }
    std::vector<Engine::GameObject*> GetVisibleItems() override { return Visible; }
    void Init() override {}
    void SetData(const TrophyItems&, const FriendRecords&) override {}
    void SetRating(std::int32_t) override {}
    void SetCurrentRewardsIndex(std::int32_t) override {}
};

struct RoadHelper final : ITrophyRoadHelper {
    TrophyItems Items;
    // Counts refreshes, which is how the tests see that items were marked once and not once per
    // item. The lookups further down give null or 0.
    int Updates = 0;
    RewardChange Change;
    Engine::Event<void()> Plain;
    Engine::Event<void(const DateTime&)> Time;
    Engine::Event<void(const RescaleMessageModel&)> Ended;
    RewardChange& OnCurrentRewardChange() override { return Change; }
    Engine::Event<void()>& OnItemsDataChangedEvent() override { return Plain; }
    Engine::Event<void()>& OnItemClaimedEvent() override { return Plain; }
    Engine::Event<void(const DateTime&)>& OnSeasonEndedTimeChangedEvent() override { return Time; }
    Engine::Event<void(const RescaleMessageModel&)>& OnSeasonEndedEvent() override { return Ended; }
    const TrophyItems& Data() const override { return Items; }
    void Data(TrophyItems items) override { Items = std::move(items); }
    TrophyItem GetItemDataByIndex(std::int32_t) override { return nullptr; }
    TrophyItem GetFirstLockedItemData() override { return nullptr; }
    TrophyItem GetReadyToAcquireItemData() override { return nullptr; }
    TrophyItem GetPlayerPlacedItemData() override { return nullptr; }
    TrophyItem GetPlayerLeagueItemData() override { return nullptr; }
    const TrophyItems& GetTrophies() const override { return Items; }
    std::int32_t GetCurrentRating() override { return 0; }
    std::int32_t GetLastAcquiredRating() override { return 0; }
    std::int32_t GetUnlockedTrophiesCount() override { return 0; }
    void UpdateItemsData() override { ++Updates; }
    void AcquireTrophy(const TrophyItem&, std::function<void(bool)>) override {}
    void CheckRatingRescales() override {}
};

// Builds a real scroll rect around a fake view, scroll and helper, so positions are read from the
// engine while the road's data stays under the test's control.
struct TutorialTrophyRoadActionTest : TutorialActionsTest {
    RoadView view;
    RoadScroll cells;
    RoadHelper helper;
    TutorialTrophyRoadAction* road = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    bool loaded = true;
    int opened = 0;
    int filled = 0;

    TutorialTrophyRoadActionTest() {
        Engine::GameObject& window = Engine::CreateUIObject("Road");
        Engine::RectOf(window).setSizeDelta({100, 100});
        scroll = window.AddComponent<Engine::ScrollRect>();
        scroll->setVertical(false);
        Engine::GameObject& content = Engine::CreateUIChild(window, "Content");
        // Content 800 wide in a window of 100 leaves 700 to scroll. Without that overflow the
        // normalised position would have nothing to measure.
        Engine::RectOf(content).setSizeDelta({800, 100});
        scroll->setContent(&Engine::RectOf(content));
        // Starting in the middle makes both the jump to the end at 1 and the scroll to the start
        // at 0 visible as changes.
        scroll->setHorizontalNormalizedPosition(0.5F);
        road = window.AddComponent<TutorialTrophyRoadAction>();
        road->_view = &view;
        road->_trophyRoadScrollPresenter = &cells;
        road->_trophyRoadHelper = &helper;
        road->_trophyRoadScroll = scroll;
        // Reads the flag anew on each call, so a test can let the menu finish loading while the
        // action is already waiting.
        road->_isMainMenuLoaded = [this] { return loaded; };
        road->_onScrollAnimationEnded.emplace_back([this] { ++opened; });
        road->_progressAnimationEnded.emplace_back([this] { ++filled; });
    }
    static TrophyItem Item(const std::string& league, bool tutorial = false, bool first = false) {
        auto item = std::make_shared<DataContainers::TrophyRoad::TrophyRoadItemData>();
        item->SetLeagueGUID(league);
        item->SetIsTutorialItem(tutorial);
        item->SetIsFirstItem(first);
        return item;
    }
    // Adds a cell at the end of the view, so the order of calls is the order in view. Its bar
    // starts empty, so any fill comes from the action.
    RoadCell& Cell(const std::string& league) {
        Engine::GameObject& object = Engine::CreateUIObject("Cell " + league);
        auto* cell = object.AddComponent<RoadCell>();
        cell->Data = Item(league);
        cell->Bar = Engine::CreateUIChild(object, "Bar").AddComponent<Engine::Image>();
        cell->Bar->setFillAmount(0.0F);
        cells.Visible.push_back(&object);
        return *cell;
    }
};

// Counted from the loading: shown within 0.05 seconds, still at the end at 0.95, moving at 1.25,
// not finished at 3.85, finished at 4.05. That brackets one second of holding plus three of
// scrolling.
TEST_F(TutorialTrophyRoadActionTest, TheRoadOpensOnceTheMenuHasLoadedAndScrollsFromItsEndToItsStart) {
    loaded = false;
    road->OpenTrophyRoadWindow();
    Frames(0.5);
    EXPECT_EQ(view.Shown, 0) << "not before the menu has loaded";
    loaded = true;
    Frames(0.05);
    EXPECT_EQ(view.Shown, 1);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0F) << "shown from the road's end";
    Frames(0.9);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0F) << "held for a second";
    Frames(0.3);
    EXPECT_LT(scroll->horizontalNormalizedPosition(), 1.0F);
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.0F);
    Frames(2.6);
    EXPECT_EQ(opened, 0) << "three seconds of scrolling";
    Frames(0.2);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0F);
    Frames(2.0);
    EXPECT_EQ(opened, 1);
}

// An unset check counts as not loaded: the road stays closed instead of opening or failing on the
// empty function.
TEST_F(TutorialTrophyRoadActionTest, WithoutTheMenusCanvasTheRoadWaits) {
    road->_isMainMenuLoaded = nullptr;
    road->OpenTrophyRoadWindow();
    Frames(0.5);
    EXPECT_EQ(view.Shown, 0);
}

// A missing league stops the whole animation: no bar moves, no callback fires and the items are
// not refreshed, even if the other league's cell is there.
TEST_F(TutorialTrophyRoadActionTest, TheBarsFillOnlyWithBothLeaguesInView) {
    struct Case {
        std::vector<std::string> visible;
        bool fills;
    };
    const Case cases[] = {
        {{"TutorialLeague", "", "BronzeLeague"}, true},
        {{"TutorialLeague", "SilverLeague"}, false},
        {{"BronzeLeague"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.visible));
        cells.Visible.clear();
        filled = 0;
        helper.Updates = 0;
        // Holds just the cells with an item. In the first case the recycled cell between the two
        // is left out, so index 0 is the tutorial league and index 1 the bronze one.
        std::vector<RoadCell*> shown;
        for (const std::string& league : c.visible) {
            if (league.empty()) {
                // A recycled cell that shows no item yet.
                Cell("BronzeLeague").Data = nullptr;
                continue;
            }
            shown.push_back(&Cell(league));
        }
        road->StartProgressBarAnimation();
        // Enough for both fills, which follow each other at half a second apiece.
        Frames(1.2);
        EXPECT_EQ(filled, c.fills ? 1 : 0);
        EXPECT_EQ(helper.Updates, c.fills ? 1 : 0) << "the items are marked once the bars are full";
        if (c.fills) {
            EXPECT_FLOAT_EQ(shown[0]->Bar->fillAmount(), 1.0F);
            EXPECT_FLOAT_EQ(shown[1]->Bar->fillAmount(), 0.5F);
        } else {
            for (RoadCell* cell : shown) {
                EXPECT_FLOAT_EQ(cell->Bar->fillAmount(), 0.0F);
            }
        }
    }
}

// The earlier tutorial cell is a duplicate in view. It must keep its empty bar, since a later cell
// of the same league takes its place.
TEST_F(TutorialTrophyRoadActionTest, TheTutorialLeagueFillsFirstAndTheLastOfEachLeagueInViewIsTheOneFilled) {
    RoadCell& earlier = Cell("TutorialLeague");
    RoadCell& tutorial = Cell("TutorialLeague");
    RoadCell& bronze = Cell("BronzeLeague");
    road->StartProgressBarAnimation();
    Frames(0.45);
    EXPECT_NEAR(tutorial.Bar->fillAmount(), 0.9F, 0.02F) << "linear over half a second";
    EXPECT_FLOAT_EQ(bronze.Bar->fillAmount(), 0.0F) << "the next league's bar waits for the first";
    Frames(0.3);
    EXPECT_FLOAT_EQ(tutorial.Bar->fillAmount(), 1.0F);
    // At 0.75 seconds the second fill is 0.25 seconds in, half of its time. Its goal is 0.5 and
    // not 1, so the bar stands at 0.25.
    EXPECT_NEAR(bronze.Bar->fillAmount(), 0.25F, 0.02F);
    EXPECT_EQ(filled, 0);
    Frames(0.3);
    EXPECT_FLOAT_EQ(bronze.Bar->fillAmount(), 0.5F);
    EXPECT_EQ(filled, 1);
    EXPECT_FLOAT_EQ(earlier.Bar->fillAmount(), 0.0F);
}

// The sound is held at its sustain point until a cue lets it run out, so each start needs a
// matching cue, whether the bars finish or the road is destroyed halfway.
TEST_F(TutorialTrophyRoadActionTest, TheFillSoundStartsWithTheBarsAndItsCueEndsItWithThemOrWithTheRoad) {
    using Kind = Engine::AudioRecord::Kind;
    const std::string path = TutorialTrophyRoadAction::ProgressSoundPath;
    // The audio system is shared by the whole process, so it is reset before the test and again at
    // its end; otherwise events and counts would carry over between tests.
    Engine::AudioSystem::Reset();
    Engine::AudioSystem::RegisterEvent({.path = path, .sustainPoint = 0.5F});
    const auto count = [&path](Kind kind) { return Engine::AudioSystem::Recorder().Count(kind, path); };
    Cell("TutorialLeague");
    Cell("BronzeLeague");
    road->StartProgressBarAnimation();
    Frames(0.05);
    EXPECT_EQ(count(Kind::Started), 1);
    Frames(0.9);
    EXPECT_EQ(count(Kind::CueTriggered), 0) << "held while the bars fill";
    Frames(0.15);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(count(Kind::CueTriggered), 1);

    road->StartProgressBarAnimation();
    Frames(0.3);
    EXPECT_EQ(count(Kind::Started), 2);
    // Destroyed 0.3 seconds into the fill, with the first bar still moving. The fixture's road and
    // scroll pointers are dead from here on and must not be used.
    Engine::Object::DestroyImmediate(&road->gameObject());
    EXPECT_EQ(count(Kind::CueTriggered), 2) << "the road going away lets the sound end";
    Engine::AudioSystem::Reset();
}

// Either mark is enough: the first item has the tutorial mark, the second the first-item mark, the
// third neither. The helper is refreshed once for the whole list.
TEST_F(TutorialTrophyRoadActionTest, TheTutorialAndTheFirstItemsAreMarkedFull) {
    helper.Items = {Item("TutorialLeague", true), Item("TutorialLeague", false, true), Item("BronzeLeague")};
    road->SetTutorialItemData();
    EXPECT_TRUE(helper.Items[0]->GetTutorialItemIsFull());
    EXPECT_TRUE(helper.Items[1]->GetTutorialItemIsFull());
    EXPECT_FALSE(helper.Items[2]->GetTutorialItemIsFull());
    EXPECT_EQ(helper.Updates, 1);
}

// The store's sections, as far as the store action reads them.
struct Section final : Shop::IStoreSectionPresenter {
    // Order matters in the daily section, where the first tile is taken as the free gift. The
    // tiles are not owned.
    std::vector<Shop::StoreBundlePresenter*> Tiles;
    std::shared_ptr<Shop::BundleList> Bundles;
    std::shared_ptr<DataContainers::IStoreBundleData> GetItem(const std::string&) const override { return nullptr; }
    const std::shared_ptr<Shop::BundleList>& GetBundleList() const override { return Bundles; }
    const std::vector<Shop::StoreBundlePresenter*>& GetItemPresenters() const override { return Tiles; }
    void SetBundleList(std::shared_ptr<Shop::BundleList>) override {}
    void SetItemBonuses(const std::optional<Shop::BonusList>&) override {}
    Engine::RectTransform* GetTitleTransform() const override { return nullptr; }
    void SetBlock(bool) override {}
};

struct TutorialShopActionTest : TutorialActionsTest {
    Section daily;
    Section gems;
    TutorialShopAction* shop = nullptr;
    int pressed = 0;
    int bought = 0;

    TutorialShopActionTest() {
        shop = Engine::GameObject::Create("Shop").AddComponent<TutorialShopAction>();
        shop->_tutorialSystem = &presenter;
        shop->_dailyOfferSection = &daily;
        shop->_gemSection = &gems;
        shop->_onBuyWindowOpened.emplace_back([this] { ++pressed; });
        shop->_onBuyComplete.emplace_back([this] { ++bought; });
    }
    // Makes an offer with a buy button on a child object and adds it at the end of the section, so
    // the first one made for the daily section is the gift.
    Shop::StoreBundlePresenter& Tile(Section& section) {
        Engine::GameObject& object = Engine::CreateUIObject("Tile");
        Engine::CreateUIChild(object, "Buy").AddComponent<Engine::Button>();
        auto* tile = object.AddComponent<Shop::StoreBundlePresenter>();
        section.Tiles.push_back(tile);
        return *tile;
    }
    static void Press(Shop::StoreBundlePresenter& tile) {
        tile.gameObject().GetComponentInChildren<Engine::Button>()->onClick().Invoke();
    }
};

// Each activation is good for one press and one purchase, counted apart from each other. The
// second press and purchase find no listener, and a new activation brings the counts to 2, not
// higher.
TEST_F(TutorialShopActionTest, TheFreeGiftsPressAndPurchaseAreEachHeardOncePerActivation) {
    Shop::StoreBundlePresenter& gift = Tile(daily);
    Shop::StoreBundlePresenter& other = Tile(daily);
    shop->ActivateGiftListeners();
    EXPECT_EQ(shop->FreeGift(), &gift) << "the first daily offer is the gift";
    Press(other);
    other.OnPurchased.Invoke();
    EXPECT_EQ(pressed + bought, 0) << "another offer is not the gift";
    Press(gift);
    Press(gift);
    gift.OnPurchased.Invoke();
    gift.OnPurchased.Invoke();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(bought, 1);

    shop->ActivateGiftListeners();
    Press(gift);
    gift.OnPurchased.Invoke();
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(bought, 2);
}

TEST_F(TutorialShopActionTest, WithoutDailyOffersNoGiftIsListenedToAndTheLackIsLogged) {
    shop->ActivateGiftListeners();
    EXPECT_EQ(shop->FreeGift(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the daily offers hold no gift"));
}

// An offer exists, so it is the unset daily offers view that stops the clearing. The end callback
// stays silent as well, so a step waiting for it would not move on.
TEST_F(TutorialShopActionTest, ClearingWithoutTheDailyOffersViewDoesNothing) {
    Tile(daily);
    int cleared = 0;
    shop->_onOnOffersClearedEnd.emplace_back([&cleared] { ++cleared; });
    shop->ClearOffers();
    Frames(1.0);
    EXPECT_EQ(cleared, 0);
}

TEST_F(TutorialShopActionTest, GemOffersAreBlockedAndFreedTogether) {
    Shop::StoreBundlePresenter& first = Tile(gems);
    Shop::StoreBundlePresenter& second = Tile(gems);
    Shop::StoreBundlePresenter& gift = Tile(daily);
    shop->BlockGemPurchases(true);
    EXPECT_TRUE(first.View().Locked && second.View().Locked);
    EXPECT_FALSE(gift.View().Locked) << "the daily offers stay open";
    shop->BlockGemPurchases(false);
    EXPECT_FALSE(first.View().Locked || second.View().Locked);
}

// The members depend on their order: the menu object has to exist before the guide and the pointer
// are put on it, and the base fixture has already set up the runtime by then.
struct TutorialPointerGuideTest : TutorialActionsTest {
    Engine::GameObject& menu = Engine::CreateUIObject("Menu");
    TutorialPointerGuide* guide = menu.AddComponent<TutorialPointerGuide>();
    AnimatedPointer::AnimatedPointerPresenter& pointer = AnimatedPointer::AddMenuPointer(menu);
    // The control the step names, once the menu has made it.
    Engine::GameObject* control = nullptr;

    TutorialPointerGuideTest() { guide->_pointer = &pointer; }
    void PointAtControl() {
        // Hands over a lookup instead of the control itself. The field is read when the guide
        // asks, so a control made after the call is still found.
        guide->Point([this] { return control; });
    }
    // The pointer aims at a target object placed under the control, so the match is made on the
    // target's parent.
    bool PointsAtControl() const {
        return control && pointer.IsShown() && pointer.Target() &&
               pointer.Target()->transform().parent() == &control->transform();
    }
};

TEST_F(TutorialPointerGuideTest, AControlMadeLaterIsPointedAtOnceItIsShown) {
    PointAtControl();
    Frames(0.1);
    EXPECT_TRUE(guide->Waiting());
    EXPECT_FALSE(pointer.IsShown());
    control = &Engine::CreateUIChild(menu, "Gift");
    // Hidden before the next frame runs, so the guide first finds the control in its hidden state
    // and has to go on waiting.
    control->SetActive(false);
    Frames(0.1);
    EXPECT_FALSE(PointsAtControl()) << "not while it is hidden";
    control->SetActive(true);
    Frames(0.1);
    EXPECT_TRUE(PointsAtControl());
    EXPECT_FALSE(guide->Waiting());

    // Pointing again at the same control reuses its place.
    PointAtControl();
    Frames(0.1);
    EXPECT_TRUE(PointsAtControl());
    // Inactive targets are counted too, so a leftover that was merely switched off would show up
    // here as a second one.
    EXPECT_EQ(control->GetComponentsInChildren<AnimatedPointer::PointerTarget>(true).size(), 1U);
}

// Where the control sits decides the wait: one outside the open window is covered and must wait
// for the closing, one inside it can be pointed at straight away.
TEST_F(TutorialPointerGuideTest, AHomeScreenControlIsPointedAtOnceTheMenusWindowsHaveGoneAWindowsOneAtOnce) {
    auto& windows = *Engine::GameObject::Create("Registry").AddComponent<Shell::RegisteringPanelController>();
    auto& window = *Engine::CreateUIChild(menu, "Opening").AddComponent<Shell::RegisteredWindow>();
    control = &Engine::CreateUIChild(menu, "CollectionButton");
    windows.WindowOpened(&window, false);
    PointAtControl();
    Frames(0.1);
    EXPECT_FALSE(pointer.IsShown()) << "not while a window covers the home screen";
    windows.WindowClosed(&window, false);
    Frames(0.1);
    EXPECT_TRUE(PointsAtControl());

    // A step run from the window's closing points after the current window has changed.
    guide->Hide();
    windows.WindowOpened(&window, false);
    // Asks for the pointer from within the closing itself, before WindowClosed has returned. The
    // handler stays subscribed, so another closing in this test would point again.
    windows.OnWindowClosed += [this](Engine::GameObject*, bool) { PointAtControl(); };
    windows.WindowClosed(&window, false);
    Frames(0.1);
    EXPECT_TRUE(PointsAtControl());

    guide->Hide();
    windows.WindowOpened(&window, false);
    control = &Engine::CreateUIChild(window.gameObject(), "Close");
    PointAtControl();
    Frames(0.1);
    EXPECT_TRUE(PointsAtControl()) << "a control of the open window";
}

// The control is there and visible, so the missing pointer alone stops the guide, and no target
// object may be left behind on the control.
TEST_F(TutorialPointerGuideTest, WithItsPointerGoneTheGuidePointsAtNothing) {
    control = &Engine::CreateUIChild(menu, "Gift");
    guide->_pointer = nullptr;
    PointAtControl();
    Frames(0.1);
    EXPECT_FALSE(pointer.IsShown());
    EXPECT_TRUE(control->GetComponentsInChildren<AnimatedPointer::PointerTarget>(true).empty());
}

// Hiding covers two states: before the control exists it drops the wait, so the later control is
// ignored; once the pointer is up it takes it away at once, without a frame in between.
TEST_F(TutorialPointerGuideTest, HidingBeforeTheControlAppearsPointsAtNothing) {
    PointAtControl();
    guide->Hide();
    control = &Engine::CreateUIChild(menu, "Gift");
    Frames(0.1);
    EXPECT_FALSE(pointer.IsShown());
    EXPECT_FALSE(guide->Waiting());

    PointAtControl();
    Frames(0.1);
    ASSERT_TRUE(PointsAtControl());
    guide->Hide();
    EXPECT_FALSE(pointer.IsShown());
}

} // namespace
} // namespace VT::MainMenu::Tutorial
