/*
 * Exercises the trophy road and league window classes with gtest, from pure calculations such as
 * bar fill and card counts to whole presenters fed with a small road. Tests that need a live
 * object add the component to the fixture's unit or to a new GameObject, hand it its collaborators
 * through Construct or by setting its fields, and only then call it. Results are read back from
 * public state, from a fake that records calls, or from events counted by a lambda. The fixture
 * supplies the registry, profile, friends and road helper, and a test that needs a different road
 * or player changes those before it constructs the class. One test also installs the registry as
 * the global instance and has to remove it again.
 */
#include "menu/league/trophyroad/LeagueInfo.h"
#include "menu/league/trophyroad/TrophyRoadButton.h"
#include "menu/league/trophyroad/TrophyRoadCells.h"
#include "menu/league/trophyroad/TrophyRoadFriends.h"
#include "menu/league/trophyroad/TrophyRoadScroll.h"
#include "menu/league/trophyroad/test/TrophyRoadTesting.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/ChestServerData.h"
#include "data/profile/LeagueData.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/math/Gradient.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "profile/model/LeagueModel.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::Testing {
namespace {

// Stands in for the real scroll view and only records what the presenter sends it, so a test can
// compare the gaps, the proxies and the number of reloads without any layout.
class FakeScrollView final : public IInfinityTrophyRoadScrollView {
public:
    std::map<std::int32_t, float> Spaces;
    std::vector<std::shared_ptr<ITrophyRoadItemPresenter>> Items;
    int Reloads = 0;
    std::vector<Engine::GameObject*> GetVisibleItems() override { return {}; }
    void Init() override {}
    void Setup(std::vector<std::shared_ptr<ITrophyRoadItemPresenter>> items) override { Items = std::move(items); }
    void Reload() override { ++Reloads; }
    // This assigns and does not add: a second call for one index replaces the first. The presenter
    // therefore has to sum the gaps that meet at an index before it passes them on.
    void AddSpace(std::int32_t index, float spacing) override { Spaces[index] = spacing; }
    void ClearSpaces() override { Spaces.clear(); }
    void SetCurrentItemIndex(std::int32_t) override {}
};

// The helper is built in the constructor, before any test body runs, so tests can use it at once.
// Changes a test makes to the registry or the road come after that build.
struct TrophyRoadViewsTest : RoadFixture {
    TrophyRoadViewsTest() { BuildHelper(); }
    // Fills in only the id and the rating, which are what the band tests look at; the other
    // members keep their defaults.
    static FriendRecord Friend(const std::string& id, std::int32_t rating) {
        auto record = std::make_shared<TrophyRoadFriendData>();
        record->UserId = id;
        record->Rating = rating;
        return record;
    }
};

// Key i is the gap in front of item i, and the highest key, 9, is the gap behind the last of the
// nine items. Items 0, 1, 3 and 6 have league gaps, items 4 and 7 game mode gaps. So key 0 is 984
// + 200, key 1 is 200 behind item 0 plus 200 before item 1, and key 4 is 200 behind item 3 plus
// 100 before item 4.
TEST_F(TrophyRoadViewsTest, TheScrollSpacesLeaguesAndGameModesAndRebuildsEveryProxy) {
    FakeScrollView view;
    auto* scroll = unit.AddComponent<InfinityTrophyRoadScrollPresenter>();
    scroll->Construct(view);
    scroll->SetData(helper->Data(), {});
    // 984 before the road, 384 after it, 200 on each side of a league and 100 of a game mode, summed.
    EXPECT_EQ(
        view.Spaces,
        (std::map<std::int32_t, float>{
            {0, 1184}, {1, 400}, {2, 200}, {3, 200}, {4, 300}, {5, 100}, {6, 200}, {7, 300}, {8, 100}, {9, 384}}));
    // ItemSpace counts just the item's own two sides: 200 + 200 for a league, 100 + 100 for a game
    // mode, 0 for a plain item. The 984 in front of the road is not part of item 0's value.
    EXPECT_EQ(scroll->ItemSpace(0), 400);
    EXPECT_EQ(scroll->ItemSpace(4), 200);
    EXPECT_EQ(scroll->ItemSpace(2), 0);
    ASSERT_EQ(view.Items.size(), helper->Data().size());
    // Copying the shared pointer keeps the old proxy alive through the rebuild. Otherwise a new
    // proxy could be allocated at the freed address and compare equal to it.
    const auto first = view.Items.front();
    scroll->SetData(helper->Data(), {});
    EXPECT_NE(view.Items.front(), first) << "no proxy survives a rebuild";
    EXPECT_EQ(view.Reloads, 2);

    // An empty road gets no gaps at all, not even the ones before and after the road.
    scroll->SetData({}, {});
    EXPECT_TRUE(view.Items.empty());
    EXPECT_TRUE(view.Spaces.empty()) << "no space of the earlier road stays";
}

// The ratings are picked around the band edges: 124 is the top of item 1, 130 and 140 lie inside
// item 2, and 3060 and 9000 both fall to the last item, the second far beyond it.
TEST_F(TrophyRoadViewsTest, FriendsStandOnTheItemWhoseBandHoldsTheirRating) {
    FakeScrollView view;
    auto* scroll = unit.AddComponent<InfinityTrophyRoadScrollPresenter>();
    scroll->Construct(view);
    // Asked before SetData has run, so the presenter must answer without any items or friends.
    EXPECT_FALSE(scroll->GetFriendsInRange(2)) << "no friends at all: no list";
    const FriendRecords friends = {Friend("a", 130), Friend("b", 140),  Friend("c", 140), Friend("d", 124),
                                   Friend("e", 5),   Friend("f", 3060), Friend("g", 9000)};
    scroll->SetData(helper->Data(), friends);
    // Joins the ids in list order, so "abc" also checks that b and c, tied at 140, keep the order
    // they were given in. A missing list and an empty one both give an empty string here, which is
    // why the test for no list asks the presenter directly.
    auto ids = [&](std::size_t index) {
        std::string found;
        for (const FriendRecord& record : scroll->GetFriendsInRange(index).value_or(FriendRecords{})) {
            found += record->UserId;
        }
        return found;
    };
    EXPECT_EQ(ids(2), "abc");
    EXPECT_EQ(ids(1), "d") << "a rating at X2 belongs to the item when the next starts above it";
    EXPECT_FALSE(scroll->GetFriendsInRange(0)) << "none on the tutorial item";
    EXPECT_EQ(ids(8), "fg") << "the last item takes everyone from its X1 up";
}

// Fill is the distance from the lower bound over the band's width, held between 0 and 1: for 150
// in 125 to 174 it is 25 / 49. One view serves all cases, so every call has to overwrite the fill
// and marker of the call before.
TEST_F(TrophyRoadViewsTest, TheCellBarFillsAcrossTheBandAndMarksThePlayer) {
    auto* view = Engine::GameObject::Create("Cell").AddComponent<TrophyRoadItemView>();
    struct Case {
        std::int32_t rating;
        bool last;
        // Decides who owns a rating exactly at the upper bound: at 174 the bar is full either way,
        // but the marker appears only when this is true.
        bool holdsX2;
        float fill;
        // -1 means the marker is not on this cell. That holds at the lower bound, 125, and for a
        // rating past the upper bound, unless the cell is the last, where 200 is marked at 1.
        float marker;
    };
    for (const Case& c : {Case{150, false, true, 25.0F / 49.0F, 25.0F / 49.0F}, Case{125, false, true, 0, -1},
                          Case{174, false, false, 1, -1}, Case{174, false, true, 1, 1}, Case{200, false, true, 1, -1},
                          Case{200, true, true, 1, 1}}) {
        view->SetCurrentRating(c.rating, 125, 174, c.last, c.holdsX2);
        EXPECT_NEAR(view->Fill(), c.fill, 1e-4F) << c.rating;
        EXPECT_NEAR(view->MarkerAt(), c.marker, 1e-4F) << c.rating;
    }
    EXPECT_NEAR(25.0F / 49.0F, 0.5102F, 1e-4F);
}

TEST_F(TrophyRoadViewsTest, RewardItemsWriteTheirAmountAndAllowAClaimOnlyWhenReady) {
    // The last pair casts 9, a value apart from the six types listed before it, and expects the
    // bare number with neither sprite nor "x".
    for (auto [type, text] :
         {std::pair{TrophyRoadRewardType::Gold, "<sprite=1> 250"},
          std::pair{TrophyRoadRewardType::Gem, "<sprite=0> 250"}, std::pair{TrophyRoadRewardType::Card, "x250"},
          std::pair{TrophyRoadRewardType::Tome, "x250"}, std::pair{TrophyRoadRewardType::Skin, "250"},
          std::pair{TrophyRoadRewardType::Avatar, "x250"}, std::pair{static_cast<TrophyRoadRewardType>(9), "250"}}) {
        std::string format = RewardItemView::AmountFormat(type);
        // If a format lacked the placeholder, find would return npos and replace would throw, so
        // the test also fails on a format that cannot take an amount.
        format.replace(format.find("{0}"), 3, "250");
        EXPECT_EQ(format, text);
    }
    Engine::GameObject& object = Engine::GameObject::Create("Reward");
    auto* view = object.AddComponent<RewardItemView>();
    auto* button = Engine::GameObject::Create("Claim").AddComponent<Engine::Button>();
    // The button has to be in place before the first state is set, because the state decides
    // whether it can be pressed.
    view->_claimButton = button;
    std::vector<std::string> fired;
    view->_activateUnlockedContent += [&](bool on) { fired.push_back(std::string("unlocked ") + (on ? "1" : "0")); };
    view->_activateReadyToAcquireContent += [&](bool on) { fired.push_back(std::string("ready ") + (on ? "1" : "0")); };
    view->_activateAcquiredContent += [&](bool on) { fired.push_back(std::string("acquired ") + (on ? "1" : "0")); };
    view->SetRewardState(TrophyRoadRewardState::ReadyToAcquire);
    EXPECT_TRUE(button->interactable());
    view->SetBlocked(true);
    EXPECT_FALSE(button->interactable()) << "a running claim blocks the button";
    // No state is set again here, so the view has to remember that the reward was ready: blocking
    // lies on top of the state and does not replace it.
    view->SetBlocked(false);
    EXPECT_TRUE(button->interactable());
    // Drops the events of the ready state, so that the next comparison sees just those of the
    // locked one.
    fired.clear();
    view->SetRewardState(TrophyRoadRewardState::Locked);
    // A locked reward still raises all three events, each with false and in this order, so content
    // left on by an earlier state is switched off.
    EXPECT_EQ(fired, (std::vector<std::string>{"unlocked 0", "ready 0", "acquired 0"}));
    EXPECT_FALSE(button->interactable());
    view->SetRewardState(TrophyRoadRewardState::Acquired);
    EXPECT_FALSE(button->interactable());
}

// The arguments are the rating, the previous position and the next one: (325 - 300) / (350 - 300)
// = 0.5. With equal positions that division has a zero width, so the answer is then 1 or 0 by
// whether the rating has reached the position.
TEST_F(TrophyRoadViewsTest, TheButtonMeasuresProgressFromThePreviousItem) {
    EXPECT_FLOAT_EQ(TrophyRoadButtonPresenter::Progress(325, 300, 350), 0.5F);
    EXPECT_FLOAT_EQ(TrophyRoadButtonPresenter::Progress(300, 300, 300), 1.0F) << "equal positions, reached";
    EXPECT_FLOAT_EQ(TrophyRoadButtonPresenter::Progress(299, 300, 300), 0.0F) << "equal positions, not reached";
}

TEST_F(TrophyRoadViewsTest, AChestShowsItsCardsRoundedHalvesToEven) {
    EXPECT_EQ(LeagueInfoWindowModel::CardCount({1.5F, 2.5F, 0.4F}), 4);
    EXPECT_EQ(LeagueInfoWindowModel::CardCount({0.5F, 3.5F, 0.6F}), 5);
    EXPECT_EQ(LeagueInfoWindowModel::CardCount({}), 0);
}

TEST_F(TrophyRoadViewsTest, TheLeagueWindowCountsTheStagesPassedInALeagueAgainstThePlayersOwn) {
    // The player in the silver league (2) at stage 5; the adept league (1) has two stages.
    DataContainers::LeagueData data;
    data.Number = 2;
    data.StageId = 5;
    profile.LeagueValue = std::make_shared<LeagueModel>();
    profile.LeagueValue->UpdateFrom(data);
    auto* model = unit.AddComponent<LeagueInfoWindowModel>();
    model->Construct(profile, registry);
    // Two stages less one gives 1. The player's stage 5 plays no part for a league other than the
    // own one.
    EXPECT_EQ(model->GetPassedStages(1), 1) << "a league behind: all but its last stage";
    EXPECT_EQ(model->GetPassedStages(2), 5) << "the own league: the own stage";
    EXPECT_EQ(model->GetPassedStages(3), 0) << "a league ahead: none";
}

TEST_F(TrophyRoadViewsTest, TheLeagueWindowWritesTheRatingRangeAndTheGoldIntoTheirFormats) {
    auto* rank = unit.AddComponent<LeagueInfoRankView>();
    rank->_ratingRange = Engine::GameObject::Create("Range").AddComponent<Engine::Text>();
    rank->SetRatingRange(100, 199);
    EXPECT_EQ(rank->_ratingRange->text(), "<sprite=0> 100 - 199");
    auto* stats = unit.AddComponent<LeagueInfoStatsView>();
    stats->_matchGoldRewardText = Engine::GameObject::Create("Match").AddComponent<Engine::Text>();
    stats->_dailyGoldLimitText = Engine::GameObject::Create("Daily").AddComponent<Engine::Text>();
    stats->SetMatchGoldReward(25);
    stats->SetDailyGoldLimit(600);
    EXPECT_EQ(stats->_matchGoldRewardText->text(), "<sprite=1> 25");
    EXPECT_EQ(stats->_dailyGoldLimitText->text(), "<sprite=1> 600");
}

// The gradient runs from pure red at 0 to pure blue at 1, so the corners of the text show at once
// whether it was applied. The league index starts at 0 for the first league after the tutorial,
// and both -1 and 3 lie just outside the road.
TEST_F(TrophyRoadViewsTest, ALeagueNameTakesItsLeaguesColoursOnlyForALeagueOfTheRoad) {
    registry.LeagueColor = std::make_shared<Engine::Gradient>();
    registry.LeagueColor->setColorKeys({{Engine::Color(1, 0, 0, 1), 0.0F}, {Engine::Color(0, 0, 1, 1), 1.0F}});
    // The view asks the registry through its instance.
    RegistryDataAdapter::SetInstance(std::shared_ptr<IRegistryDataAdapter>(&registry, [](IRegistryDataAdapter*) {}));
    auto* rank = unit.AddComponent<LeagueInfoRankView>();
    rank->_leagueName = Engine::GameObject::Create("Name").AddComponent<Engine::Text>();
    // The road's leagues without the tutorial: adept (0), silver (1), legend (2).
    const struct {
        std::int32_t league;
        bool coloured;
    } cases[] = {{-1, false}, {0, true}, {1, true}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        // Puts back a plain gradient before each case, so colours left by the case before cannot
        // pass for a result of this one.
        rank->_leagueName->setColorGradient(Engine::VertexGradient());
        rank->SetLeagueName("UI_LEAGUE", c.league);
        const Engine::VertexGradient& shown = rank->_leagueName->colorGradient();
        EXPECT_EQ(shown.topLeft == Engine::Color(1, 0, 0, 1) && shown.bottomRight == Engine::Color(0, 0, 1, 1),
                  c.coloured)
            << c.league;
    }
    // The instance is global and would otherwise point at a fixture that is destroyed after this
    // test. The checks above are EXPECT, not ASSERT, so this line is reached even when one of them
    // fails.
    RegistryDataAdapter::SetInstance(nullptr);
}

TEST_F(TrophyRoadViewsTest, AChestHintShowsItsGoldLineOnlyForSomeGold) {
    auto* hint = unit.AddComponent<LeagueRewardHintView>();
    auto* model = unit.AddComponent<Lootbox::ApproximateLootboxRewardsModel>();
    model->Construct(PlayerClientDataAdapter::Instance());
    auto* rewards = unit.AddComponent<Lootbox::StackedLootboxRewardsView>();
    Engine::GameObject& line = Engine::GameObject::Create("GoldLine");
    rewards->_goldText = line.AddComponent<Engine::Text>();
    // The container is the very object that carries the text, so its active flag tells whether the
    // line is shown.
    rewards->_goldContainer = &line;
    auto* presenter = unit.AddComponent<Lootbox::ApproximateLootboxRewardsPresenter>();
    presenter->Construct(*model, *rewards);
    hint->_rewardsView = rewards;
    hint->_rewardsPresenter = presenter;
    // The one line object is reused, so the view must switch both ways: hidden for -1 and 0, then
    // shown again for 1.
    for (const std::int32_t gold : {-1, 0, 1}) {
        auto chest = std::make_shared<DataContainers::ChestServerData>();
        // Both per-level lists get exactly one entry, so 0 is the only level that can be looked
        // up.
        chest->SoftCurrencyAmountPerLevel = std::vector<std::int32_t>{gold};
        chest->CardsAquiringParametersPerLevel = std::vector<DataContainers::CardsAcquiringParameters>(1);
        hint->SetData(chest, 0, 0);
        EXPECT_EQ(line.activeSelf(), gold > 0) << gold;
    }
}

TEST_F(TrophyRoadViewsTest, ARewardsHintOpensOnlyForALeagueWithAStage) {
    struct Hints final : ILeagueRewardHintFactory {
        std::vector<std::int32_t> Ranks;
        // Records the stage index it is asked for and returns no hint, so the presenter under test
        // has to get along with a null result.
        ILeagueRewardHintPresenter* Create(ILeagueInfoRewardItemPresenter&, std::int32_t rankIndex) override {
            Ranks.push_back(rankIndex);
            return nullptr;
        }
    } hints;
    // On a road of one league its first stage is its last: league 0 ends at stage 0, league -1 at none.
    registry.Road = std::make_shared<RoadData>();
    registry.Road->StandartLeagues = {MakeLeague("AdeptLeague", 1, {{100, 149}})};
    auto* presenter = unit.AddComponent<LeagueInfoHintPresenter>();
    presenter->Construct(hints, registry);
    auto* item = unit.AddComponent<LeagueInfoRewardItemPresenter>();
    presenter->ShowRewardHint(*item, -1);
    presenter->ShowRewardHint(*item, 0);
    // A single entry proves two things: league 0 was turned into stage 0, and league -1 never
    // reached the factory.
    EXPECT_EQ(hints.Ranks, std::vector<std::int32_t>{0});
}

TEST_F(TrophyRoadViewsTest, TheLeagueWindowNamesTheNextLeagueOnlyWhereThereIsOne) {
    auto* model = unit.AddComponent<LeagueInfoWindowModel>();
    model->Construct(profile, registry);
    // Expected names come from the same registry the model reads, so the test depends on which
    // league is chosen and not on the wording of its name.
    const auto named = [this](const char* guid) { return registry.GetLeagueMetaDataById(guid)->GetLocalizedName(); };
    const struct {
        std::int32_t league;
        // The flag, not the number, selects the tutorial: league 1 appears twice below and gives
        // TutorialLeague with it and AdeptLeague without it.
        bool tutorial;
        const char* guid;
        // A null pointer stands for no next league, which the model reports as an empty optional
        // and not as an empty name.
        const char* next;
    } cases[] = {
        {1, true, "TutorialLeague", "AdeptLeague"}, // the tutorial leads to the first league
        {1, false, "AdeptLeague", "SilverLeague"},
        {2, false, "SilverLeague", nullptr}, // the last of the standard leagues
    };
    for (const auto& c : cases) {
        const LeagueInfoData data = model->GetLeagueData(c.league, 0, c.tutorial);
        EXPECT_EQ(data.Rank.LeagueName, named(c.guid)) << c.guid;
        EXPECT_EQ(data.Rank.NextLeagueName, c.next ? std::optional<std::string>(named(c.next)) : std::nullopt)
            << c.guid;
    }
}

TEST_F(TrophyRoadViewsTest, ALeagueBehindWithoutStagesCountsNoneOfThem) {
    DataContainers::LeagueData data;
    data.Number = 2;
    profile.LeagueValue = std::make_shared<LeagueModel>();
    profile.LeagueValue->UpdateFrom(data);
    // Removes the stage list of the first league altogether, which is a different case from a list
    // that is present but empty.
    road.Data->StandartLeagues[0]->Stages.reset();
    auto* model = unit.AddComponent<LeagueInfoWindowModel>();
    model->Construct(profile, registry);
    // The rule for a league behind, its stages less one, is applied to zero stages as well: 0 - 1
    // = -1. A caller can therefore receive a negative count.
    EXPECT_EQ(model->GetPassedStages(1), -1);
}

TEST_F(TrophyRoadViewsTest, TheLeagueWindowListsTheCardsItsLeagueUnlocks) {
    registry.ListRecords = true;
    // Each of the first six rows after "unlocked" differs from it in a single respect, so a
    // wrongly listed id names the filter that let it through; "hiddenTutorial" combines two flags.
    const std::vector<std::pair<std::string, std::string>> cards = {
        {"unlocked", R"("UnlockedInLeague": 2)"},
        {"earlier", R"("UnlockedInLeague": 1)"},
        {"later", R"("UnlockedInLeague": 3)"},
        {"hidden", R"("UnlockedInLeague": 2, "Hide": true)"},
        {"empty", R"("UnlockedInLeague": 2, "IsEmptyCard": true)"},
        {"soon", R"("UnlockedInLeague": 2, "IsComingSoon": true)"},
        {"tutorial", R"("UnlockedInLeague": 2, "IsTutorialCard": true)"},
        {"hiddenTutorial", R"("UnlockedInLeague": 2, "IsTutorialCard": true, "Hide": true)"},
    };
    for (const auto& [id, members] : cards) {
        // Glues the members into a JSON object, for example {"Id": "earlier", "UnlockedInLeague":
        // 1}, and reads it as a card record.
        registry.Records[id] = std::make_shared<DataContainers::CardServerData>(
            DataContainers::Testing::Read<DataContainers::CardServerData>(R"({"Id": ")" + id + R"(", )" + members +
                                                                          "}"));
    }
    auto* model = unit.AddComponent<LeagueInfoWindowModel>();
    model->Construct(profile, registry);
    const auto ids = [](const std::vector<LeagueInfoSpellData>& spells) {
        std::vector<std::string> listed;
        for (const auto& spell : spells) {
            listed.push_back(spell.Id);
        }
        return listed;
    };
    // The league must match exactly: cards unlocked in league 1 are not carried over into league
    // 2's list.
    EXPECT_EQ(ids(model->GetUnlockedSpells(2, false)), std::vector<std::string>{"unlocked"});
    // With the flag set, the list turns to tutorial cards alone and the ordinary "unlocked" is
    // left out, while Hide still removes a card.
    EXPECT_EQ(ids(model->GetUnlockedSpells(2, true)), std::vector<std::string>{"tutorial"});
}

TEST_F(TrophyRoadViewsTest, TheLeagueWindowOffersTheLeagueChestsOpenAtTheStageThatHaveALevelForIt) {
    registry.ListRecords = true;
    // Builds a chest that is open from firstStage on and has the given number of levels. Levels
    // are indexed by stage from 0, so 5 levels reach stage 4 and 4 levels reach only stage 3.
    const auto chest = [this](const std::string& id, std::int32_t firstStage, std::size_t levels, bool league = true) {
        auto made = std::make_shared<DataContainers::ChestServerData>();
        made->Id = id;
        made->IsLeagueReward = league;
        made->MinLeagueStageId = firstStage;
        std::vector<DataContainers::CardsAcquiringParameters> parameters(levels);
        for (auto& level : parameters) {
            // These two entries, 2 and 1, make up the amount of 3 cards expected from each offered
            // chest.
            level.PackedRarityProbabilityDistibution = std::vector<float>{2.0F, 1.0F};
        }
        made->CardsAquiringParametersPerLevel = std::move(parameters);
        registry.Records[id] = made;
    };
    // For the global stage 4: opening a stage before, at it and after it; levels for stage 4, one short, none.
    chest("opensBefore", 3, 8);
    chest("opensAt", 4, 8);
    chest("opensAfter", 5, 8);
    chest("levelsThrough4", 0, 5);
    chest("levelsThrough3", 0, 4);
    chest("notLeague", 0, 8, false);
    auto* model = unit.AddComponent<LeagueInfoWindowModel>();
    model->Construct(profile, registry);
    const auto offered = [&](std::int32_t rank) {
        std::vector<std::pair<std::string, std::int32_t>> listed;
        for (const auto& reward : model->GetRewards(rank)) {
            listed.emplace_back(reward.Id, reward.Amount);
        }
        return listed;
    };
    // The comparison is of ordered lists: the chests come sorted by id, not in the order they were
    // added above. "opensAfter" starts too late, "levelsThrough3" has no fifth level, and
    // "notLeague" fails on its flag alone.
    EXPECT_EQ(offered(4), (std::vector<std::pair<std::string, std::int32_t>>{
                              {"levelsThrough4", 3}, {"opensAt", 3}, {"opensBefore", 3}}));
    // At stage 0 the chests that open at 3, 4 or 5 drop out, and 4 levels are now enough.
    EXPECT_EQ(offered(0),
              (std::vector<std::pair<std::string, std::int32_t>>{{"levelsThrough3", 3}, {"levelsThrough4", 3}}))
        << "the first stage";
    EXPECT_TRUE(offered(-1).empty()) << "no stage";
}

TEST_F(TrophyRoadViewsTest, AvatarsStandAtTheFriendsPlaceWithinTheItem) {
    // The place is the offset into the band over its width: (130 - 125) / (174 - 125) = 5 / 49,
    // and 15 / 49 for a rating of 140.
    EXPECT_NEAR(TrophyRoadFriendView::RelativePlace(130, 125, 174), 0.1020F, 1e-4F);
    EXPECT_NEAR(TrophyRoadFriendView::RelativePlace(140, 125, 174), 0.3061F, 1e-4F);
    EXPECT_EQ(TrophyRoadFriendView::RelativePlace(174, 125, 174), 1.0F);
    // A rating far above the band is held at 1, so the avatar of a friend beyond the road's end
    // stays on the last item.
    EXPECT_EQ(TrophyRoadFriendView::RelativePlace(9000, 3050, 3149), 1.0F);
    EXPECT_EQ(TrophyRoadFriendView::RelativePlace(125, 125, 174), 0.0F);
}

TEST_F(TrophyRoadViewsTest, TheWindowModelKeepsTheFriendListAndFocusesOneFriend) {
    friends.Game = {FakeFriends::Friend("a", 130, "Ann"), FakeFriends::Friend("b", 140, "Bob")};
    friends.Social = {FakeFriends::Friend("b", 150, "Bobby"), FakeFriends::Friend("c", 3200, "Cy")};
    auto* model = unit.AddComponent<TrophyRoadWindowModel>();
    model->Construct(registry, *helper, friends);
    int changes = 0;
    // Subscribed before Init, so that the announcement Init itself makes is counted.
    model->OnItemsDataChangedEvent() += [&] { ++changes; };
    model->Init();
    // ASSERT stops the test here, since the lines below index into the list. The records are a and
    // b from the game list, then c; b keeps its place and takes its name and rating from the
    // social list.
    ASSERT_EQ(model->GetFriendsData().size(), 3U) << "a friend in both lists has one record";
    EXPECT_EQ(model->GetFriendsData()[1]->Nickname, "Bobby") << "the social profile wins";
    EXPECT_EQ(model->GetFriendsData()[1]->Rating, 150);
    EXPECT_TRUE(model->GetFriendsData()[0]->Active) << "new records start visible";
    EXPECT_FALSE(model->GetFriendsData()[0]->InfoPanelState);
    EXPECT_EQ(changes, 1);

    // Opening one friend's panel hides all the others and counts as one change, the second so far.
    model->SetFriendPanalState("b");
    EXPECT_FALSE(model->GetFriendsData()[0]->Active);
    EXPECT_TRUE(model->GetFriendsData()[1]->Active);
    EXPECT_TRUE(model->GetFriendsData()[1]->InfoPanelState);
    // Passing no id undoes the focus: everyone is visible again and the open panel closes, which
    // is the third change.
    model->SetFriendPanalState({});
    EXPECT_TRUE(model->GetFriendsData()[0]->Active);
    EXPECT_FALSE(model->GetFriendsData()[1]->InfoPanelState);
    EXPECT_EQ(changes, 3);
    model->SetFriendPanalState({});
    EXPECT_EQ(changes, 3) << "a second reset changes and announces nothing";

    friends.Removed.Invoke(FakeFriends::Friend("zz", 0));
    EXPECT_EQ(changes, 4) << "a removal without a record still announces";
    friends.Removed.Invoke(FakeFriends::Friend("a", 0));
    EXPECT_EQ(model->GetFriendsData().size(), 2U);
    EXPECT_EQ(model->GetMapData().size(), 3U);
}

} // namespace
} // namespace VT::MainMenu::Testing
