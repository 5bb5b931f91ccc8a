/*
 * Reads the few values avatar creation needs from the game records and registries. Each function
 * looks its record up anew and gives a plain fallback when it is absent, so callers need no record
 * types.
 */
#include "match/session/AvatarSetupData.h"

#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/BotRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "match/session/PlayerAIController.h"

namespace VT::AvatarSetupData {

std::vector<std::string> BotNicknames() {
    auto record = RecordsRegistryData::BotNicknames();
    return record && record->Names ? *record->Names : std::vector<std::string>{};
}

// The result follows the order of the default portraits, not that of the full list. Defaults found
// at positions 5 and 2 give 5, 2, and one that the list does not hold is left out.
std::vector<std::int32_t> DefaultAvatarIndices() {
    std::vector<std::int32_t> indices;
    auto list = RecordsRegistryData::AvatarList();
    if (!list) {
        return indices;
    }
    for (const auto& avatar : list->GetDefaultAvatars()) {
        for (std::size_t i = 0; i < list->Avatars.size(); ++i) {
            if (list->Avatars[i] == avatar) {
                indices.push_back(static_cast<std::int32_t>(i));
                // The first equal entry wins, so each default adds at most one index.
                break;
            }
        }
    }
    return indices;
}

std::optional<DataContainers::CardRarity> CardRarity(const std::string& cardId) {
    auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(cardId);
    // The empty result lets the caller choose its own fallback rarity.
    return card ? std::optional(card->Rarity()) : std::nullopt;
}

std::int32_t LeagueId(std::int32_t rating) {
    auto road = MetaRegistryData::TrophyRoadServerData();
    return road ? road->GetLeagueID(rating) : 0;
}

std::int32_t StageId(std::int32_t rating) {
    auto road = MetaRegistryData::TrophyRoadServerData();
    return road ? road->GetStageID(rating) : 0;
}

std::int32_t CardsAdditionalLevels(const PlayerAIController& controller) {
    const DataContainers::AI::BotDifficultySetting* setting = controller.GetDifficultySetting();
    return setting ? setting->CardsAdditionalLevels : 0;
}

} // namespace VT::AvatarSetupData
