#pragma once

#include "match/session/AvatarsController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::DataContainers::AI {
class BotCardsLevels;
class BotDeck;
class BotDifficultySetting;
} // namespace VT::DataContainers::AI

namespace VT {

class BotsDataHolder;

// The bots' data handler of the match server: levels, displayed ratings, decks and card levels from the
// bots' tuning, and the change of a human's hidden bot rating after a match. Stateless.
class BotUtility final : public IBotDataHandler {
public:
    // Bounded redraws of a fixed deck before the template decks decide.
    static constexpr int MaxPredefinedDeckDraws = 32;

    // What the handler reads outside the bots' tuning; each member falls back to the game data when empty.
    struct Sources {
        // Every spell card record.
        std::function<std::vector<std::shared_ptr<DataContainers::WeaponCardServerData>>()> Cards;
        // The league number of a rating.
        std::function<std::int32_t(std::int32_t rating)> LeagueOfRating;
        // The upper rating bound of the last stage of the first league that is not the tutorial's.
        std::function<std::int32_t()> FirstLeagueLastX2;
        std::function<std::int32_t()> BotRatingChange;
    };

    BotUtility() = default;
    explicit BotUtility(Sources sources) : _sources(std::move(sources)) {}

    std::int32_t GetLevelForBot(std::int32_t playerRating) override;
    std::int32_t GetRatingForBot(std::int32_t playerRating) override;
    std::int32_t GetTeamRatingForBot(std::int32_t playerRating) override;
    std::int32_t GetLevelForBotCardByRating(DataContainers::CardRarity cardRarity, std::int32_t rating) override;
    std::int32_t GetLevelForBotCardByLevel(DataContainers::CardRarity cardRarity, std::int32_t botLevel) override;
    std::int32_t GetRatingScoreDelta(Player& player, std::int32_t botCount) override;
    std::vector<std::string> GetCardsForBot(Player& botPlayer) override;
    void ConfigureUpdateIntervals(Player& /*botPlayer*/) override {}

    // The last row whose PlayerRating holds the rating; none (logged) gives the first row, none at all
    // without rows.
    const DataContainers::AI::BotCardsLevels* GetRow(std::int32_t playerRating) const;
    // A fixed deck whose cards are all open in the humans' league; after MaxPredefinedDeckDraws misses,
    // empty (logged): the template decks decide.
    std::vector<std::string> GetRandomDeck(const DataContainers::AI::BotDifficultySetting& setting) const;
    // One card per slot, of the slot's kind (any for Any), never a card twice.
    std::vector<std::shared_ptr<DataContainers::WeaponCardServerData>>
    GetCardsForDeck(const DataContainers::AI::BotDeck& deck, std::int32_t league) const;
    std::int32_t LeagueOfRating(std::int32_t rating) const;
    std::int32_t FirstLeagueLastX2() const;

private:
    std::vector<std::string> GetCardsForTemplateDeck(float aggression, std::int32_t league) const;

    Sources _sources;
};

} // namespace VT
