#pragma once

// Bot tuning made for tests whose translation units hold the match session (whose mode enumeration clashes
// with the game data's mode numbers in one unit, so the tuning records stay out of them).

#include <cstdint>
#include <memory>
#include <vector>

namespace VT::DataContainers::AI {
class BotAggressionData;
class BotCommunicationProfile;
class BotCommunicationSettings;
class BotDeck;
class BotRatingData;
class BotTargetSelectionData;
} // namespace VT::DataContainers::AI

namespace VT::DataContainers {
class WeaponCardServerData;
}

namespace VT::BotTest {

struct DifficultyRow {
    std::int32_t Difficulty = 0;
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    std::int32_t WinRatingDelta = 0;
    std::int32_t LoseRatingDelta = 0;
    float ManaRegen = 1.5F;
};

// The record's scale (1 to 10) with these settings, in order.
std::shared_ptr<DataContainers::AI::BotRatingData> RatingData(const std::vector<DifficultyRow>& rows);
// The record's defaults, with the number of living players at which invisibility is ignored.
std::shared_ptr<DataContainers::AI::BotTargetSelectionData> TargetSelectionData(std::int32_t aliveToIgnoreInvisibility);
// The match's mana regeneration table (every avatar's mana starts from a copy); empty: none.
void UseManaRegenTable(const std::vector<float>& seconds);
// A template deck of `slots` Any slots for aggressions 0 to 1 from league 0.
std::shared_ptr<DataContainers::AI::BotDeck> AnyDeck(int slots);
// The record's defaults with the values haste 0.25, invisibility 0.3, astral_shift -0.3, chain_lightning 0.2.
std::shared_ptr<DataContainers::AI::BotAggressionData> AggressionData();
// Chat tuning with the record's defaults but the repeat limit.
std::shared_ptr<DataContainers::AI::BotCommunicationSettings> ChatSettings(std::int32_t maxRepeat);
// A chat profile that allows every quote.
std::shared_ptr<DataContainers::AI::BotCommunicationProfile> AllowEveryQuote();
// Clears every condition of the card's scorer but one that always holds (no enemy closer than 0 m), worth
// `points`; false when the card has no scorer.
bool ScoreAlways(const DataContainers::WeaponCardServerData& card, float points);

} // namespace VT::BotTest
