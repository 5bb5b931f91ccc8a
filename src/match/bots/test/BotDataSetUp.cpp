/*
 * Builds small bot tuning records for tests, so that a test can set a few values and leave the
 * rest at the record's defaults. Most functions return a fresh shared record that the caller puts
 * where the bots read it, so a change to one does not reach another. Two work on existing state
 * instead: UseManaRegenTable swaps an entry in the global registry, and ScoreAlways rewrites the
 * scorer a card already holds.
 */
#include "match/bots/test/BotDataSetUp.h"

#include "data/records/ArenaRecords.h"
#include "data/records/BotRecords.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"

#include <string>
#include <typeindex>
#include <utility>

namespace VT::BotTest {

std::shared_ptr<DataContainers::AI::BotRatingData> RatingData(const std::vector<DifficultyRow>& rows) {
    auto data = std::make_shared<DataContainers::AI::BotRatingData>();
    // Makes the optional list present even when rows is empty, so the result then holds an empty
    // list and not a missing one.
    data->BotDifficultySettings.emplace();
    for (const DifficultyRow& row : rows) {
        DataContainers::AI::BotDifficultySetting setting;
        setting.Difficulty = row.Difficulty;
        setting.Range.Min = row.Min;
        setting.Range.Max = row.Max;
        setting.WinRatingDelta = row.WinRatingDelta;
        setting.LoseRatingDelta = row.LoseRatingDelta;
        setting.ManaRegen = row.ManaRegen;
        data->BotDifficultySettings->push_back(setting);
    }
    return data;
}

std::shared_ptr<DataContainers::AI::BotTargetSelectionData>
TargetSelectionData(std::int32_t aliveToIgnoreInvisibility) {
    auto data = std::make_shared<DataContainers::AI::BotTargetSelectionData>();
    data->AlivePlayerCountToIgnoreInvisibility = aliveToIgnoreInvisibility;
    return data;
}

// The registry outlives a single test, so a table set here stays until another call replaces it;
// calling with an empty list removes it, and does nothing if there was none. A new table is put in
// the slot and the old one is not edited, so whoever still holds the old pointer keeps the old
// values.
void UseManaRegenTable(const std::vector<float>& seconds) {
    // A slot is found by type and path together, so both must match what the reader of the table
    // asks for.
    const std::pair key{std::type_index(typeid(DataContainers::ManaRegenTime)),
                        std::string("DataContainers/Server/ManaRegenTime")};
    if (seconds.empty()) {
        RegistryData::Holder().Slots.erase(key);
        return;
    }
    auto table = std::make_shared<DataContainers::ManaRegenTime>();
    table->ManaRegenTimes = seconds;
    RegistryData::Holder().Slots[key] = table;
}

// The count must not be negative: the cast to size_t would turn -1 into an enormous length.
std::shared_ptr<DataContainers::AI::BotDeck> AnyDeck(int slots) {
    auto deck = std::make_shared<DataContainers::AI::BotDeck>();
    deck->AgressionMax = 1;
    deck->Slots = std::vector<DataContainers::CardTypeForDeck>(static_cast<std::size_t>(slots),
                                                               DataContainers::CardTypeForDeck::Any);
    return deck;
}

std::shared_ptr<DataContainers::AI::BotAggressionData> AggressionData() {
    auto data = std::make_shared<DataContainers::AI::BotAggressionData>();
    data->AgressionParams.emplace();
    for (const auto& [param, value] : std::vector<std::pair<std::string, float>>{
             {"haste", 0.25F}, {"invisibility", 0.3F}, {"astral_shift", -0.3F}, {"chain_lightning", 0.2F}}) {
        DataContainers::AI::AgressionParam entry;
        entry.Param = param;
        entry.Value = value;
        data->AgressionParams->push_back(entry);
    }
    return data;
}

std::shared_ptr<DataContainers::AI::BotCommunicationSettings> ChatSettings(std::int32_t maxRepeat) {
    auto settings = std::make_shared<DataContainers::AI::BotCommunicationSettings>();
    settings->MaxMessageRepeatCount = maxRepeat;
    return settings;
}

std::shared_ptr<DataContainers::AI::BotCommunicationProfile> AllowEveryQuote() {
    auto profile = std::make_shared<DataContainers::AI::BotCommunicationProfile>();
    profile->AllowMessages.emplace();
    // Runs over the numbers from 0 up to and including HitTheHoofstomp, so a quote numbered above
    // that one gets no entry and has to be added by moving the bound.
    for (std::int32_t quote = 0; quote <= static_cast<std::int32_t>(DataContainers::QuoteId::HitTheHoofstomp);
         ++quote) {
        DataContainers::AI::Message message;
        message.Allow = true;
        message.Text = static_cast<DataContainers::QuoteId>(quote);
        profile->AllowMessages->push_back(message);
    }
    return profile;
}

// The card is const, but its scorer is reached through a pointer and changed in place, so everyone
// who shares that scorer sees the new score. The reset comes before the points are set, since it
// would wipe them.
bool ScoreAlways(const DataContainers::WeaponCardServerData& card, float points) {
    const auto& scorer = card.BotSpellScorer();
    if (!scorer) {
        return false;
    }
    *scorer = DataContainers::BotSpellScorer{};
    scorer->NoEnemiesInRange.Points = points;
    return true;
}

} // namespace VT::BotTest
