// The bots' data handler and rating: rows by rating, integer draws, aggression by mode, the skill rating of
// a match, the humans' bot-rating change, and decks from templates and fixed lists.
#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "match/bots/behaviours/BotUtility.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT::BotTest {
namespace {

using DataContainers::Testing::SetMember;

namespace AI = DataContainers::AI;
using DataContainers::CardTypeForDeck;
using DataContainers::WeaponCardServerData;

AI::MinMaxInt Range(std::int32_t min, std::int32_t max) {
    AI::MinMaxInt range;
    range.Min = min;
    range.Max = max;
    return range;
}

// The bot's rating range is filled with the same numbers as its level range, so a test that needs
// them to differ must set BotRating itself.
std::shared_ptr<AI::BotCardsLevels> Row(AI::MinMaxInt playerRating, AI::MinMaxInt botLevel) {
    auto row = std::make_shared<AI::BotCardsLevels>();
    row->PlayerRating = playerRating;
    row->BotLevel = botLevel;
    row->BotRating = botLevel;
    return row;
}

// Type and league are set by member name through SetMember, so renaming either member in the
// record also means changing the strings here. With the default league 0 the card is available to
// a deck of any league used in these tests.
std::shared_ptr<WeaponCardServerData> Card(const std::string& id, CardTypeForDeck type, std::int32_t league = 0) {
    auto card = std::make_shared<WeaponCardServerData>();
    card->Id = id;
    SetMember(*card, "_cardTypeForDeck", type);
    SetMember(*card, "_unlockedInLeague", league);
    return card;
}

AI::BotDifficultySetting Difficulty(std::int32_t difficulty, AI::MinMaxInt range) {
    AI::BotDifficultySetting setting;
    setting.Difficulty = difficulty;
    setting.Range = range;
    return setting;
}

struct BotDataTest : ::testing::Test {
    Engine::World world{std::make_shared<Engine::ManualClock>(), "server"};
    BotsDataHolder* holder = nullptr;
    std::vector<std::shared_ptr<WeaponCardServerData>> cards;
    std::shared_ptr<BotUtility> utility;

    BotDataTest() {
        utility = std::make_shared<BotUtility>(BotUtility::Sources{
            .Cards = [this] { return cards; },
            .LeagueOfRating = [](std::int32_t rating) { return rating / 1000; },
            .FirstLeagueLastX2 = [] { return 1000; },
            .BotRatingChange = [] { return 2; },
        });
        holder = world.Run([] { return Engine::GameObject::Create("BotsData").AddComponent<BotsDataHolder>(); });
        // Lets the new holder run its first frames before a test assigns its fields.
        world.RunFrames(2, 0.02);
    }
    // Runs a call inside the world, which engine objects need; decltype(auto) hands a returned
    // reference on without a copy. An ASSERT in a lambda passed here leaves only that lambda, not
    // the test.
    template <class F> decltype(auto) OnServer(F&& call) { return world.Run(std::forward<F>(call)); }
};

TEST_F(BotDataTest, TheLastRowHoldingTheRatingServesAndDrawsExcludeTheirUpperBound) {
    OnServer([&] {
        // The rows overlap from 400 to 500 on purpose: 450 fits both and must give the second, 100
        // fits only the first, 600 only the second and 2000 neither.
        holder->CardsLevels = {Row(Range(0, 500), Range(3, 3)), Row(Range(400, 900), Range(3, 5))};
        EXPECT_EQ(utility->GetRow(450), holder->CardsLevels[1].get()) << "the later of two rows";
        EXPECT_EQ(utility->GetRow(100), holder->CardsLevels[0].get());
        std::set<std::int32_t> levels;
        // Draws are random, so many are taken: 300 make it practically certain that both 3 and 4
        // turn up, and that a 5 would show if the upper bound were included.
        for (int i = 0; i < 300; ++i) {
            EXPECT_EQ(utility->GetLevelForBot(100), 3) << "[3, 3] always 3";
            levels.insert(utility->GetLevelForBot(600));
        }
        EXPECT_EQ(levels, (std::set<std::int32_t>{3, 4})) << "[3, 5] never 5";
        Engine::LogCapture capture;
        // The pointers are compared, so the fallback must be the very row in the holder and not an
        // equal copy.
        EXPECT_EQ(utility->GetRow(2000), holder->CardsLevels[0].get()) << "no row: the first";
        EXPECT_TRUE(capture.Contains("BotCardsSelection : Couldn't find card level CardsLevels IsNull = True"));
    });
}

TEST_F(BotDataTest, AggressionFollowsTheModeTheBotCountAndTheBotIndex) {
    OnServer([&] {
        auto levels = [](std::vector<float> values) {
            auto row = std::make_shared<AI::BotAggressionLevels>();
            row->Levels = std::move(values);
            return row;
        };
        // Mode 0 has two rows, for one bot and for two, so the bot count picks the row and the bot
        // index the level within it.
        holder->_botConfigs = {{.GameMode = 0, .BotAggressionLevels = {levels({0.1F}), levels({0.2F, 0.3F})}},
                               {.GameMode = 1, .BotAggressionLevels = {levels({0.2F, 0.5F, 0.9F})}},
                               {.GameMode = 7, .BotAggressionLevels = {levels({0.4F, 0.6F})}},
                               {.GameMode = 3, .BotAggressionLevels = {levels({0.8F})}}};
        struct Case {
            std::int32_t Mode, Count, Index;
            float Expected;
        };
        // Count and index are held within the table. Count 2 with index 5 takes the second row's
        // last level, 0.3; count 9 takes the last row, so index 0 gives 0.2; count 0 falls back to
        // the first row, 0.1. Mode 3 gives 0 although it has a row, and mode 5 gives 0 because it
        // has none.
        for (const Case& c : {Case{0, 1, 0, 0.1F}, Case{0, 2, 1, 0.3F}, Case{0, 2, 5, 0.3F}, Case{0, 9, 0, 0.2F},
                              Case{0, 0, 0, 0.1F}, Case{7, 1, 1, 0.6F}, Case{3, 1, 0, 0.0F}, Case{5, 1, 0, 0.0F}}) {
            EXPECT_FLOAT_EQ(holder->GetBotAggression(c.Mode, c.Count, c.Index), c.Expected)
                << "mode " << c.Mode << " count " << c.Count << " index " << c.Index;
        }
        std::set<float> team;
        for (int i = 0; i < 300; ++i) {
            team.insert(holder->GetBotAggression(1, 1, 0));
        }
        // Exact float comparison works because the levels come back unchanged from the same
        // literals. Both lower levels must appear, and 0.9 must not.
        EXPECT_EQ(team, (std::set<float>{0.2F, 0.5F})) << "team mode never draws the row's last level";
    });
}

TEST_F(BotDataTest, ADeckTakesOneCardPerSlotOfItsKindAndNeverACardTwice) {
    // Six damage cards and c0 make seven that may be drawn for six Any slots, so a deck can be
    // filled without repeats while the draw still has a choice.
    for (int i = 0; i < 6; ++i) {
        cards.push_back(Card("d" + std::to_string(i), CardTypeForDeck::Damage));
    }
    cards.push_back(Card("c0", CardTypeForDeck::Control));
    // Unlocked in league 5, while the decks below are drawn for league 1.
    cards.push_back(Card("late", CardTypeForDeck::Control, 5));
    cards.push_back(Card("forbidden", CardTypeForDeck::Forbidden));
    cards.push_back(Card("none", CardTypeForDeck::None));
    auto hidden = Card("hidden", CardTypeForDeck::Control);
    // The hidden and the coming-soon card are otherwise ordinary control cards of league 0, so the
    // flag alone must keep each of them out.
    SetMember(*hidden, "_hide", true);
    auto soon = Card("soon", CardTypeForDeck::Control);
    SetMember(*soon, "_isComingSoon", true);
    cards.push_back(hidden);
    cards.push_back(soon);
    OnServer([&] {
        AI::BotDeck any;
        any.Slots = std::vector<CardTypeForDeck>(6, CardTypeForDeck::Any);
        // Repeated because one random draw could miss a card that should be excluded merely by
        // luck.
        for (int round = 0; round < 20; ++round) {
            std::set<std::string> drawn;
            for (const auto& card : utility->GetCardsForDeck(any, 1)) {
                drawn.insert(card->Id);
            }
            EXPECT_EQ(drawn.size(), 6U) << "six different cards";
            for (const char* never : {"late", "forbidden", "none", "hidden", "soon"}) {
                EXPECT_EQ(drawn.count(never), 0U) << never;
            }
        }
        AI::BotDeck typed;
        // The log names the deck by the last part of its path, and the message checked below
        // relies on that.
        typed.SetAssetPath("Test/Decks/typed");
        // Two control slots but only one control card that may be used. Slot 0 takes c0, slot 1 a
        // damage card, and slot 2, counted from zero as in the log, finds no control card left and
        // is filled from the pool.
        typed.Slots =
            std::vector<CardTypeForDeck>{CardTypeForDeck::Control, CardTypeForDeck::Damage, CardTypeForDeck::Control};
        Engine::LogCapture capture;
        const auto deck = utility->GetCardsForDeck(typed, 1);
        ASSERT_EQ(deck.size(), 3U);
        EXPECT_EQ(deck[0]->Id, "c0");
        EXPECT_EQ(deck[1]->CardTypeForDeck(), CardTypeForDeck::Damage);
        EXPECT_NE(deck[2]->Id, "c0") << "the only control card is taken; the pool's first card fills in";
        EXPECT_TRUE(capture.Contains("Selected Card is Null in Deck typed league = 1 slot = 2"));
    });
}

TEST_F(BotDataTest, FixedDecksAreDrawnABoundedNumberOfTimesBeforeTheTemplatesDecide) {
    cards = {Card("open", CardTypeForDeck::Damage, 0), Card("locked", CardTypeForDeck::Damage, 9),
             Card("other", CardTypeForDeck::Control, 0)};
    auto predefined = [](std::vector<std::string> ids) {
        AI::PredefinedDeck deck;
        deck.Cards = std::move(ids);
        return deck;
    };
    AI::BotDifficultySetting setting = Difficulty(4, Range(1, 10));
    setting.UsePredefinedDecks = true;
    // The locked deck needs a card from league 9, so it never fits. Twenty calls all have to end
    // with the second deck, even when the locked one is drawn first.
    setting.PredefinedDecks = std::vector<AI::PredefinedDeck>{predefined({"locked"}), predefined({"open", "other"})};
    OnServer([&] {
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(utility->GetRandomDeck(setting), (std::vector<std::string>{"open", "other"}));
        }
    });
    // Now no draw can succeed. The call has to give up after a limited number of tries, and as
    // this test adds no deck template, the result is an empty list.
    setting.PredefinedDecks = std::vector<AI::PredefinedDeck>{predefined({"locked"})};
    OnServer([&] {
        Engine::LogCapture capture;
        EXPECT_TRUE(utility->GetRandomDeck(setting).empty()) << "no fitting deck: no endless redraw";
        EXPECT_TRUE(capture.Contains("no predefined deck fits the league"));
    });
}

TEST(BotsDataHolderTuning, TheBuildsTuningRecordsFillTheHolder) {
    // The root is global state, so it is cleared again at the end. The inner block destroys the
    // world, and the holder with it, before that happens.
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    {
        Engine::World world(std::make_shared<Engine::ManualClock>(), "server");
        BotsDataHolder* holder =
            world.Run([] { return Engine::GameObject::Create("BotsData").AddComponent<BotsDataHolder>(); });
        world.RunFrames(1, 0.02);
        world.Run([&] {
            ASSERT_EQ(BotsDataHolder::Instance(), holder);
            ASSERT_NE(holder->RatingData, nullptr);
            EXPECT_EQ(holder->RatingData->MaxRating, 10);
            EXPECT_NE(holder->CardLevelProvider, nullptr);
            EXPECT_EQ(holder->CardsLevels.size(), 11U);
            EXPECT_FALSE(holder->Decks.empty());
            const BotsDataHolder::BotConfig* team = holder->GetAggressionConfigByGameMode(1);
            ASSERT_NE(team, nullptr);
            // A count of 3 reads the third row, index 2, so at least three rows must exist before
            // the draws below mean anything.
            ASSERT_GE(team->BotAggressionLevels.size(), 3U) << "Team_1Bots to Team_5Bots";
            for (int i = 0; i < 50; ++i) {
                const float level = holder->GetBotAggression(1, 3, 0);
                EXPECT_TRUE(level == 0.3F || level == 0.5F) << level << " (Team_3Bots holds 0.3, 0.5, 0.7)";
            }
            EXPECT_NE(holder->GetAggressionConfigByGameMode(0), nullptr);
            EXPECT_NE(holder->GetAggressionConfigByGameMode(7), nullptr);
        });
    }
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace VT::BotTest
