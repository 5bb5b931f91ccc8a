/*
 * Turns the bots' tuning and the game data into the numbers and decks a bot gets, and works out
 * the change of a player's hidden bot rating after a match. Levels and ratings are drawn from the
 * tuning row that GetRow finds for a rating. GetCardsForBot first tries a fixed deck, if the bot's
 * difficulty setting asks for one, and otherwise fills the slots of a deck template. Values from
 * outside the tuning come from `_sources` where a function is set there, else from the registries.
 * Missing tuning leads to a neutral result such as level 1, rating 0 or an empty deck.
 */
#include "match/bots/behaviours/BotUtility.h"

#include "core/util/KLogger.h"
#include "core/util/Utils.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/BotRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/behaviours/BotRating.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"

#include <algorithm>

namespace VT {

namespace AI = DataContainers::AI;
using DataContainers::CardTypeForDeck;
using DataContainers::WeaponCardServerData;

namespace {

// Null both without a holder and while its record is not loaded, so callers need one test. The
// holder keeps ownership; use the pointer within the call and don't store it.
const AI::BotRatingData* RatingData() {
    BotsDataHolder* holder = BotsDataHolder::Instance();
    return holder && holder->RatingData ? holder->RatingData.get() : nullptr;
}

// Lets a null list be looped over like an empty one. The result is a reference into the list or to
// the static empty vector, so the list passed in has to outlive its use.
template <class T> const std::vector<T>& Items(const DataContainers::NullableList<T>& list) {
    static const std::vector<T> none;
    return list ? *list : none;
}

// Bot components sit on the avatar's AI object.
template <class T> T* OnAiObject(Player& avatar) {
    PlayerAIController* controller = avatar.AiController.Get();
    Engine::GameObject* aiObject = controller ? controller->DecisionMaker.Get() : nullptr;
    return aiObject ? aiObject->GetComponent<T>() : nullptr;
}

} // namespace

const AI::BotCardsLevels* BotUtility::GetRow(std::int32_t playerRating) const {
    BotsDataHolder* holder = BotsDataHolder::Instance();
    if (!holder || holder->CardsLevels.empty()) {
        return nullptr;
    }
    // The loop runs on after a match, so where ranges overlap the later row wins: with rows 0 to
    // 100 and 50 to 150, a rating of 70 takes the second.
    const AI::BotCardsLevels* row = nullptr;
    for (const auto& candidate : holder->CardsLevels) {
        if (candidate && candidate->PlayerRating.Contains(playerRating)) {
            row = candidate.get();
        }
    }
    // A rating outside the rows still gets an answer, from the first row. That entry can itself be
    // null, so callers test the result even when rows exist.
    if (!row) {
        KLogger::LogError("BotCardsSelection : Couldn't find card level CardsLevels IsNull = True");
        row = holder->CardsLevels.front().get();
    }
    return row;
}

// The level is drawn from the row's range on each call, so two bots asked for with the same rating
// can differ. Keep the result if it is needed twice.
std::int32_t BotUtility::GetLevelForBot(std::int32_t playerRating) {
    const AI::BotCardsLevels* row = GetRow(playerRating);
    return row ? row->BotLevel.Random() : 1;
}

std::int32_t BotUtility::GetRatingForBot(std::int32_t playerRating) {
    const AI::BotCardsLevels* row = GetRow(playerRating);
    return row ? row->BotRating.Random() : 0;
}

std::int32_t BotUtility::GetTeamRatingForBot(std::int32_t playerRating) {
    return GetRatingForBot(playerRating);
}

// Picks the row by rating, then the range by rarity. The last return serves a rarity value outside
// the four cases.
std::int32_t BotUtility::GetLevelForBotCardByRating(DataContainers::CardRarity cardRarity, std::int32_t rating) {
    const AI::BotCardsLevels* row = GetRow(rating);
    if (!row) {
        return 1;
    }
    switch (cardRarity) {
    case DataContainers::CardRarity::Common:
        return row->CommonCardLevel.Random();
    case DataContainers::CardRarity::Rare:
        return row->RareCardLevel.Random();
    case DataContainers::CardRarity::Epic:
        return row->EpicCardLevel.Random();
    case DataContainers::CardRarity::Legendary:
        return row->LegendaryCardLevel.Random();
    }
    return 1;
}

std::int32_t BotUtility::GetLevelForBotCardByLevel(DataContainers::CardRarity cardRarity, std::int32_t botLevel) {
    BotsDataHolder* holder = BotsDataHolder::Instance();
    if (!holder || !holder->CardLevelProvider) {
        return 1;
    }
    return holder->CardLevelProvider->GetLevel(cardRarity, botLevel);
}

// Without trophy road data the league is 0, which in GetRandomDeck lets through only decks whose
// cards unlock in league 0 or lower.
std::int32_t BotUtility::LeagueOfRating(std::int32_t rating) const {
    if (_sources.LeagueOfRating) {
        return _sources.LeagueOfRating(rating);
    }
    auto road = MetaRegistryData::TrophyRoadServerData();
    return road ? road->GetLeague(rating).Id : 0;
}

// The result 0 stands for "no bound": GetRatingScoreDelta compares with a strict less-than, so no
// rating of 0 or more then counts as below it.
std::int32_t BotUtility::FirstLeagueLastX2() const {
    if (_sources.FirstLeagueLastX2) {
        return _sources.FirstLeagueLastX2();
    }
    auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road || road->GetAllLeaguesExceptTutorial().empty() || !road->GetAllLeaguesExceptTutorial().front()) {
        return 0;
    }
    return road->GetAllLeaguesExceptTutorial().front()->GetRatingRange().second;
}

std::int32_t BotUtility::GetRatingScoreDelta(Player& player, std::int32_t /*botCount*/) {
    const AI::BotRatingData* ratingData = RatingData();
    if (!ratingData) {
        return 0;
    }
    const std::int32_t change =
        _sources.BotRatingChange ? _sources.BotRatingChange() : BalanceRegistryData::BotRatingChange();
    const bool won = player.HasWon();
    const std::int32_t b = player.BotRating.Get();
    // The sum is compared before the choice is made: no streaks and a win give 0 + 0 + 1 >= 1 and
    // so `change`, while no streaks and no win give 0.
    std::int32_t d = player.WinStreakForBotRating + player.TeamWinStreakForBotRating + (won ? 1 : 0) >= 1 ? change : 0;
    const bool deathmatch = BotSession::LocalGameModeType() == GameModeType::Deathmatch;
    if (!deathmatch) {
        // Outside Deathmatch a setting whose range holds the current bot rating replaces the
        // streak result, the last such setting winning. Without one the streak result stays.
        for (const AI::BotDifficultySetting& setting : Items(ratingData->BotDifficultySettings)) {
            if (setting.Range.Contains(b)) {
                d = won ? setting.WinRatingDelta : setting.LoseRatingDelta;
            }
        }
        // Below the first league's bound, a new rating of 8 or more is set to LowLeagueMaxRating
        // exactly: b = 7 and d = 3 make 10, so d becomes LowLeagueMaxRating - 7.
        if (player.Rating.Get() < FirstLeagueLastX2() && b + d >= 8) {
            d = BotRating::LowLeagueMaxRating - b;
        }
    } else if (player.Place.Get() >= 3 && player.Rating.Get() <= 1499) {
        d = -change;
    }
    // The change is cut, not dropped, at the bounds: with a MaxRating of 20, b = 19 and d = 3 give
    // d = 1.
    if (b + d > ratingData->MaxRating) {
        d = ratingData->MaxRating - b;
    }
    if (b + d < ratingData->MinRating) {
        d = ratingData->MinRating - b;
    }
    // After both cuts this can hold only if the tuning has MinRating above MaxRating; the rating
    // is then left alone.
    if (b + d < ratingData->MinRating || b + d > ratingData->MaxRating) {
        return 0;
    }
    return d;
}

std::vector<std::string> BotUtility::GetCardsForBot(Player& botPlayer) {
    BotAggression* aggression = OnAiObject<BotAggression>(botPlayer);
    const float a = aggression ? aggression->GetInitialAggression() : 0.0F;
    // Read before SetRatingFor, so the template deck goes by the league held at this point, while
    // the difficulty setting below is fetched after that call. Keep this order.
    const std::int32_t league = botPlayer.LeagueNumber.Get();
    BotRating::SetRatingFor(botPlayer, *this);
    const AI::BotDifficultySetting* setting =
        botPlayer.AiController ? botPlayer.AiController->GetDifficultySetting() : nullptr;
    if (setting && setting->UsePredefinedDecks) {
        std::vector<std::string> deck = GetRandomDeck(*setting);
        // An empty fixed deck means that none was found, and the bot falls through to a template.
        if (!deck.empty()) {
            return deck;
        }
    }
    return GetCardsForTemplateDeck(a, league);
}

std::vector<std::string> BotUtility::GetRandomDeck(const AI::BotDifficultySetting& setting) const {
    const auto& decks = Items(setting.PredefinedDecks);
    if (!decks.empty()) {
        const std::int32_t league = LeagueOfRating(BotSession::GetAverageRating());
        std::vector<std::shared_ptr<WeaponCardServerData>> cards =
            _sources.Cards ? _sources.Cards() : RegistryData::GetDataList<WeaponCardServerData>();
        // An id without a card record counts as league 0, so it does not rule a deck out in any
        // league from 0 up.
        const auto unlockedIn = [&cards](const std::string& id) {
            for (const auto& card : cards) {
                if (card && card->Id == id) {
                    return card->UnlockedInLeague();
                }
            }
            return 0;
        };
        // Draws are independent and can repeat a deck, so running out of them does not prove that
        // none fits. With two decks of which one fits, and even draws, all 32 miss once in 2^32
        // cases.
        for (int draw = 0; draw < MaxPredefinedDeckDraws; ++draw) {
            const auto& deck =
                decks[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(decks.size())))];
            const auto& ids = Items(deck.Cards);
            // One card from a higher league rejects the whole deck. A deck without cards passes
            // and is returned empty, which GetCardsForBot treats as no deck.
            if (std::none_of(ids.begin(), ids.end(), [&](const std::string& id) { return unlockedIn(id) > league; })) {
                return ids;
            }
        }
    }
    KLogger::LogError("BotUtility : no predefined deck fits the league, using a deck template");
    return {};
}

std::vector<std::string> BotUtility::GetCardsForTemplateDeck(float aggression, std::int32_t league) const {
    BotsDataHolder* holder = BotsDataHolder::Instance();
    std::vector<const AI::BotDeck*> candidates;
    if (holder) {
        for (const auto& deck : holder->Decks) {
            // Both aggression bounds are inclusive, so templates may share an edge: at 0.5, decks
            // for 0 to 0.5 and for 0.5 to 1 are both candidates.
            if (deck && deck->AgressionMin <= aggression && aggression <= deck->AgressionMax &&
                deck->RequiredLeague <= league) {
                candidates.push_back(deck.get());
            }
        }
    }
    if (candidates.empty()) {
        KLogger::LogError("BotUtility : no deck template for aggression " + std::to_string(aggression) +
                          " league = " + std::to_string(league));
        return {};
    }
    const AI::BotDeck& deck =
        *candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    std::vector<std::string> ids;
    for (const auto& card : GetCardsForDeck(deck, league)) {
        ids.push_back(card ? card->Id : std::string());
    }
    return ids;
}

std::vector<std::shared_ptr<WeaponCardServerData>> BotUtility::GetCardsForDeck(const AI::BotDeck& deck,
                                                                               std::int32_t league) const {
    std::vector<std::shared_ptr<WeaponCardServerData>> pool;
    // The list looped over is a temporary, so moving its pointers into the pool does not empty the
    // registry's own list.
    for (auto& card : _sources.Cards ? _sources.Cards() : RegistryData::GetDataList<WeaponCardServerData>()) {
        if (card && card->UnlockedInLeague() <= league && card->CardTypeForDeck() != CardTypeForDeck::Forbidden &&
            card->CardTypeForDeck() != CardTypeForDeck::None && !card->IsComingSoon() && !card->Hide()) {
            pool.push_back(std::move(card));
        }
    }
    std::vector<std::shared_ptr<WeaponCardServerData>> result;
    const auto& slots = Items(deck.Slots);
    // Ends early once the pool runs dry: eight slots with five usable cards give a deck of five.
    for (std::size_t i = 0; i < slots.size() && !pool.empty(); ++i) {
        // Shuffling anew for each slot makes the first match found below a random one of its kind.
        Utils::ShuffleArray(pool);
        auto found = std::find_if(pool.begin(), pool.end(), [&](const auto& card) {
            return slots[i] == CardTypeForDeck::Any || card->CardTypeForDeck() == slots[i];
        });
        // With no card of the slot's kind left, the first of the shuffled pool fills the slot, so
        // a card of another kind can end up there.
        if (found == pool.end()) {
            KLogger::LogError("Selected Card is Null in Deck " + deck.name() + " league = " + std::to_string(league) +
                              " slot = " + std::to_string(i));
            found = pool.begin();
        }
        // Copied before the erase, which invalidates `found`. The erase is what keeps a card from
        // being dealt twice in one deck.
        result.push_back(*found);
        pool.erase(found);
    }
    return result;
}

} // namespace VT
