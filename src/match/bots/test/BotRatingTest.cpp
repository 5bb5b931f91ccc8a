// A bot's skill rating and difficulty from the humans of the match, a human's bot-rating change, and the
// deck choice that fixes the difficulty first.
#include "match/bots/test/BotDataSetUp.h"
#include "match/bots/test/BotFixture.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "match/bots/behaviours/BotRating.h"
#include "match/bots/behaviours/BotUtility.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/session/GameSession.h"
#include "match/session/KnownPlayer.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "profile/model/ProfileModel.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT::BotTest {
namespace {

using DataContainers::CardTypeForDeck;
using DataContainers::WeaponCardServerData;

// The utility gets its data through callbacks instead of the live services. Cards returns the
// member as it is at the moment of the call, so a test may fill it after SetUpData. The holder is
// a component of the server's world, and the fixture keeps only a plain pointer to it.
struct BotRatingTest : BotArena {
    BotsDataHolder* holder = nullptr;
    std::vector<std::shared_ptr<WeaponCardServerData>> cards;
    std::shared_ptr<BotUtility> utility;

    // Has to come first in a test: it calls Begin, and the other helpers need the running server.
    // The league callback divides by 1000, so a rating of 900 falls in league 0 and 2000 in league
    // 2.
    void SetUpData(const std::vector<DifficultyRow>& rows) {
        Begin();
        utility = std::make_shared<BotUtility>(BotUtility::Sources{
            .Cards = [this] { return cards; },
            .LeagueOfRating = [](std::int32_t rating) { return rating / 1000; },
            .FirstLeagueLastX2 = [] { return 1000; },
            .BotRatingChange = [] { return 2; },
        });
        holder = server->Run([&] {
            auto* made = Engine::GameObject::Create("BotsData").AddComponent<BotsDataHolder>();
            made->RatingData = RatingData(rows);
            return made;
        });
        harness->Step(2);
    }
    template <class F> decltype(auto) OnServer(F&& call) { return server->Run(std::forward<F>(call)); }
    // The humans of the match: real rating and hidden bot rating of each.
    void Humans(const std::vector<std::pair<std::int64_t, std::int32_t>>& ratings) {
        // Builds a new list each time and hands it to the session, so an empty argument stands for
        // a match without humans.
        OnServer([&] {
            KnownPlayers known;
            int i = 0;
            for (const auto& [real, bot] : ratings) {
                auto player = std::make_shared<KnownPlayer>();
                player->UserId = "h" + std::to_string(++i);
                DataContainers::ProfileData data;
                data.UserId = player->UserId;
                data.RealRating = real;
                data.BotRating = bot;
                auto profile = std::make_shared<ProfileModel>();
                profile->UpdateFrom(data);
                player->Profile(profile);
                known.push_back(player);
            }
            session->SetKnownPlayersOnServer(known, false);
        });
    }
};

TEST_F(BotRatingTest, TheSkillRatingIsTheTruncatedMeanOfTheHumansCappedInLowMatchesAndPicksTheDifficulty) {
    SetUpData({{.Difficulty = 1, .Min = 1, .Max = 5},
               {.Difficulty = 2, .Min = 5, .Max = 7},
               {.Difficulty = 3, .Min = 8, .Max = 10}});
    // Ratings 4, 5 and 7 average 5.33, cut to 5; the rows of difficulty 1 and 2 both hold 5 and
    // the later one wins. No humans give 1. 9 and 10 average 9.5, cut to 9, but the same pair with
    // real ratings of 900 and 1000 is capped at 7 and so gets difficulty 2. A lone 30 is held to
    // the maximum of 10.
    struct Case {
        std::vector<std::pair<std::int64_t, std::int32_t>> Humans;
        std::int32_t Rating, Difficulty;
    };
    for (const Case& c :
         {Case{{{2000, 4}, {2000, 5}, {2000, 7}}, 5, 2}, Case{{}, 1, 1}, Case{{{2000, 9}, {2000, 10}}, 9, 3},
          Case{{{900, 9}, {1000, 10}}, 7, 2}, Case{{{2000, 30}}, 10, 3}}) {
        Humans(c.Humans);
        OnServer([&] {
            Player* bot = AvatarOn(*server, "b1");
            // Clears what the previous case chose, so the difficulty read below comes from this
            // call.
            bot->AiController->BotDifficulty = 0;
            BotRating::SetRatingFor(*bot, *utility);
            EXPECT_EQ(bot->AiController->Rating.Get(), c.Rating) << c.Humans.size() << " humans";
            EXPECT_EQ(bot->AiController->BotDifficulty.Get(), c.Difficulty) << "the last setting holding it";
        });
    }
}

TEST_F(BotRatingTest, AHumansBotRatingChangeFollowsTheModeThePlaceAndStaysOnTheScale) {
    SetUpData({{.Difficulty = 1, .Min = 1, .Max = 10, .LoseRatingDelta = 3}});
    // A change is cut so that the rating stays on the scale: at 10 a gain becomes 0, and at 1 a
    // loss does. In the team cases the gain is 3. In the low league 6 + 3 would be 9, so only 1 is
    // given to reach 7, while 4 + 3 is exactly 7 and passes whole. With a rating of 2000 the limit
    // of 7 does not apply, and 6 gains the full 3.
    struct Case {
        const char* Name;
        std::int32_t Mode, Place, Rating, BotRating, Streak, Expected;
    };
    for (const Case& c : {
             Case{"deathmatch, third, 1499", 0, 3, 1499, 5, 0, -2},
             Case{"deathmatch, third, 1500", 0, 3, 1500, 5, 0, 0},
             Case{"deathmatch, a streak", 0, 1, 2000, 5, 1, 2},
             Case{"at the maximum", 0, 1, 2000, 10, 1, 0},
             Case{"down to the minimum", 0, 4, 100, 1, 0, 0},
             Case{"team, low league, up to 7", 1, 1, 900, 6, 0, 1},
             Case{"team, above the first league", 1, 1, 2000, 6, 0, 3},
             Case{"team, low league, staying below 8", 1, 1, 900, 4, 0, 3},
         }) {
        OnServer([&] {
            session->LocalGameModeType = c.Mode;
            // The avatar of b1 takes the human's part. Every input of the case is written again,
            // so nothing carries over from the one before.
            Player* human = AvatarOn(*server, "b1");
            human->Place = c.Place;
            human->Rating = c.Rating;
            human->BotRating = c.BotRating;
            human->WinStreakForBotRating = c.Streak;
            EXPECT_EQ(utility->GetRatingScoreDelta(*human, 3), c.Expected) << c.Name;
        });
    }
}

TEST_F(BotRatingTest, TheDeckChoiceFixesTheDifficultyAndATemplateDeckServesWithoutFixedDecks) {
    // A single row covers the whole scale, so any rating leads to difficulty 4, a value that can
    // come only from this table.
    SetUpData({{.Difficulty = 4, .Min = 1, .Max = 10}});
    for (const char* id : {"c1", "c2", "c3"}) {
        auto card = std::make_shared<WeaponCardServerData>();
        card->Id = id;
        DataContainers::Testing::SetMember(*card, "_cardTypeForDeck", CardTypeForDeck::Damage);
        DataContainers::Testing::SetMember(*card, "_unlockedInLeague", 0);
        cards.push_back(card);
    }
    // One human with a bot rating of 5 makes the mean 5, the rating expected of the bot below.
    Humans({{2000, 5}});
    OnServer([&] {
        holder->Decks = {AnyDeck(3)};
        Player* bot = AvatarOn(*server, "b1");
        // Nothing has rated the bot before this call, so the rating and the difficulty checked
        // next must both have been set while choosing the cards.
        const std::vector<std::string> chosen = utility->GetCardsForBot(*bot);
        EXPECT_EQ(bot->AiController->Rating.Get(), 5);
        EXPECT_EQ(bot->AiController->BotDifficulty.Get(), 4) << "the difficulty is fixed first";
        // Comparing sets ignores the order in which cards were picked, yet each of the three must
        // appear and no other.
        EXPECT_EQ(std::set<std::string>(chosen.begin(), chosen.end()), (std::set<std::string>{"c1", "c2", "c3"}));
    });
}

} // namespace
} // namespace VT::BotTest
