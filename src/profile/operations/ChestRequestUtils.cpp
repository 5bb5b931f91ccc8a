/*
 * Finds chests in a profile record, builds new ones from their type, and works out their unlock
 * times and gem cost. The timing and cost methods share one path: GetChestServerData resolves the
 * chest's type, then ChestTiming gets it together with the chest's own values. A type that can't
 * be resolved reaches ChestTiming as null, so no timing method here stops early. The methods keep
 * no state of their own, and GetChestData hands out a pointer through which callers edit the
 * record in place.
 */
#include "profile/operations/ChestRequestUtils.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"
#include "data/meta/ChestServerData.h"
#include "data/registry/RegistryData.h"
#include "profile/model/ChestTiming.h"
#include "profile/operations/LeagueRequestUtils.h"

#include <vector>

namespace VT::Requests {

using DataContainers::ChestData;
using DataContainers::ChestServerData;
using Models::ChestTiming;

std::shared_ptr<ChestServerData> ChestRequestUtils::GetChestServerData(const ChestData& chest) {
    auto type = RegistryData::GetDataById<ChestServerData>(chest.Id);
    if (!type) {
        KLogger::LogErrorFormat("Сундук с идентификатором \"{0}\" не присутствует в мировых данных", chest.Id);
        return nullptr;
    }
    // The type found must carry the id that was asked for. A mismatch is treated like a missing
    // type, so a chest never gets the timings or name of another one.
    if (!StringExtensions::strcmpic(type->Id, chest.Id)) {
        KLogger::LogErrorFormat(
            "Сообщены мировые данные  не совпадающие с данными игрока. Сообщено \"{0}\", когда ожидалось \"{1}\"",
            type->Id, chest.Id);
        return nullptr;
    }
    return type;
}

ChestData ChestRequestUtils::CreateChestData(DataContainers::ProfileData& record, const ChestServerData& type,
                                             DataContainers::ChestSource source, std::int32_t league) {
    // A record without a card list gets its chest from an empty local list, and CardsIds stays
    // unset. SlotCards in the slot operations creates the list in the record instead.
    if (!record.CardsIds) {
        std::vector<DataContainers::CardData> none;
        return type.GetStandardChest(none, league, source);
    }
    return type.GetStandardChest(*record.CardsIds, league, source);
}

std::int32_t ChestRequestUtils::GetLeagueFromSpecialOfferData(const DataContainers::ProfileData& record,
                                                              std::string_view purchaseGuid) {
    if (record.SpecialOffers) {
        for (const auto& offer : *record.SpecialOffers) {
            if (!offer.CellData) {
                continue;
            }
            for (const auto& cell : *offer.CellData) {
                // The first matching cell decides, and its stored league wins over the player's
                // present one: a cell with League 3 gives 3 even when the global stage is 5.
                if (cell.GUID == purchaseGuid) {
                    return cell.League;
                }
            }
        }
    }
    return LeagueRequestUtils::GetGlobalStageId(record.LeagueData ? &*record.LeagueData : nullptr);
}

// The result is worked out from the chest's state and stored times, so callers that are about to
// overwrite those must ask for it first.
TimeSpan ChestRequestUtils::FullChestUnlockDuration(const ChestData& chest) {
    auto type = GetChestServerData(chest);
    return ChestTiming::FullDuration(type.get(), chest.State, TimeUtils::InnerTimeToUtc(chest.AcquiredAt),
                                     TimeUtils::InnerTimeToUtc(chest.UnlockedAt));
}

TimeSpan ChestRequestUtils::RemainChestUnlockDuration(const ChestData& chest, const DateTime& now) {
    auto type = GetChestServerData(chest);
    return ChestTiming::RemainDuration(type.get(), chest.State, TimeUtils::InnerTimeToUtc(chest.AcquiredAt),
                                       TimeUtils::InnerTimeToUtc(chest.UnlockedAt), now);
}

// The caller supplies the remaining time; it should come from RemainChestUnlockDuration for the
// same chest and moment, or cost and timer disagree.
std::int32_t ChestRequestUtils::RemainChestUnlockCost(const ChestData& chest, TimeSpan remaining) {
    auto type = GetChestServerData(chest);
    return ChestTiming::RemainCost(type.get(), chest.Id, remaining);
}

// A chest waiting in the queue counts as opening too, not just the current one.
bool ChestRequestUtils::IsOpeningChest(const DataContainers::ProfileData& record, std::string_view guid) {
    if (record.OpeningChest.GUID == guid) {
        return true;
    }
    if (!record.OpeningChestList) {
        return false;
    }
    for (const auto& opening : *record.OpeningChestList) {
        if (opening.GUID == guid) {
            return true;
        }
    }
    return false;
}

// The pointer leads into a list or optional of the record, so adding or removing chests can leave
// it dangling. Search again by GUID after such a change or after a co_await.
ChestData* ChestRequestUtils::GetChestData(DataContainers::ProfileData& record, std::string_view guid) {
    for (std::vector<ChestData>* chests : {&record.Chests, &record.ChestsForKills, &record.BoughtChests}) {
        for (ChestData& chest : *chests) {
            if (chest.GUID == guid) {
                return &chest;
            }
        }
    }
    for (std::optional<ChestData>* single : {&record.FreeTome, &record.QuestChest, &record.DailyGiftChest}) {
        if (*single && (*single)->GUID == guid) {
            return &**single;
        }
    }
    return nullptr;
}

std::string ChestRequestUtils::GetChestName(const ChestData& chest) {
    auto type = GetChestServerData(chest);
    return type ? ChestTiming::ChestName(*type, chest.Level) : std::string();
}

} // namespace VT::Requests
