#pragma once

// The part of the data registry that menu features receive by injection, so that tests can hand them a
// substitute (RegistryDataAdapter is the one that forwards to the registry).

#include "data/registry/Identified.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace VT::DataContainers {
class AvatarList;
class CardMetaData;
class CardUpgradeServerData;
class ChestControllerData;
class DailyOfferServerData;
class FriendGiftBalanceData;
class ITutorialStepServerData;
class PlayerApplicationData;
class PlayerServerData;
class SpecialOfferCellServerData;
class SpecialOfferServerData;
namespace TrophyRoad {
struct League;
class LeagueMetaData;
class NewLeagueServerData;
class TrophyRoadServerData;
} // namespace TrophyRoad
namespace Customization {
class CustomizationServerData;
class ISkinMetaData;
class ISkinServerData;
} // namespace Customization
namespace Meta::Store {
class IStoreServerData;
}
} // namespace VT::DataContainers

namespace VT {

class IRegistryDataAdapter {
public:
    // Whether a record is of the kind asked for (its class or one derived from it).
    using RecordKind = bool (*)(const Identified&);

    virtual ~IRegistryDataAdapter() = default;

    virtual std::shared_ptr<DataContainers::DailyOfferServerData> DailyOfferServerData() = 0;
    virtual std::shared_ptr<DataContainers::CardUpgradeServerData> CardUpgradeBalance() = 0;
    virtual std::shared_ptr<DataContainers::Customization::CustomizationServerData> CustomizationServerData() = 0;
    virtual std::shared_ptr<DataContainers::ChestControllerData> GetChestControllerData() = 0;
    virtual std::shared_ptr<DataContainers::AvatarList> AvatarList() = 0;
    virtual std::shared_ptr<DataContainers::PlayerServerData> PlayerServerData() = 0;
    // A new list of the tutorial steps.
    virtual std::vector<std::shared_ptr<DataContainers::ITutorialStepServerData>> TutorialStepServerData() = 0;
    // The kills that unlock an amulet; 0 (logged) without the chest controller record.
    virtual std::int32_t NeedAmuletCountForUnlock() = 0;
    virtual std::shared_ptr<DataContainers::FriendGiftBalanceData> FriendGiftData() = 0;
    virtual std::shared_ptr<DataContainers::TrophyRoad::TrophyRoadServerData> TrophyRoadServerData() = 0;
    virtual std::shared_ptr<DataContainers::PlayerApplicationData> PlayerApplicationData() = 0;
    // The lowest rating of the first master league's first stage, and of the last master league's; 0
    // (logged) without the trophy road, master leagues or stages.
    virtual std::int32_t MasterLeagueRatingStart() = 0;
    virtual std::int32_t MasterLeagueLegendRating() = 0;
    // The first alive record of the kind with the identifier; null when none.
    virtual std::shared_ptr<Identified> GetDataById(std::string_view id, RecordKind kind) = 0;
    // A new list of every alive record of the kind, in load order.
    virtual std::vector<std::shared_ptr<Identified>> GetDataList(RecordKind kind) = 0;
    // The trophy road's league with the number; null when there is none.
    virtual std::shared_ptr<DataContainers::TrophyRoad::NewLeagueServerData> GetLeagueServerData(std::int32_t i) = 0;
    // Copies of the registry's lists (the records themselves are shared).
    virtual std::vector<std::shared_ptr<DataContainers::SpecialOfferServerData>> GetSpecialOfferServerDataList() = 0;
    virtual std::vector<std::shared_ptr<DataContainers::SpecialOfferCellServerData>>
    GetSpecialOfferItemServerDataList() = 0;
    virtual std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetStoreServerData() = 0;
    // A new list of every skin not hidden from lists.
    virtual std::vector<std::shared_ptr<DataContainers::Customization::ISkinServerData>> GetAllSkinServerData() = 0;
    virtual std::shared_ptr<DataContainers::Customization::ISkinServerData> GetSkinServerData(std::string_view id) = 0;
    virtual std::shared_ptr<DataContainers::Customization::ISkinMetaData> GetSkinMetaData(std::string_view id) = 0;
    virtual std::shared_ptr<DataContainers::CardMetaData> GetCardMetaDataById(std::string_view cardId) = 0;
    // The league and stage of the rating; {0, 0} (logged) without the trophy road.
    virtual DataContainers::TrophyRoad::League GetLeagueByRating(std::int32_t rating) = 0;
    virtual std::shared_ptr<DataContainers::TrophyRoad::LeagueMetaData> GetLeagueMetaDataById(std::string_view id) = 0;

    // The typed forms of the two look-ups.
    template <class T> static bool IsKind(const Identified& record) {
        if constexpr (std::is_base_of_v<T, Identified>) {
            return true; // every record is one (a cast to a base is never null: no test of it)
        } else {
            return dynamic_cast<const T*>(&record) != nullptr;
        }
    }
    template <class T> std::shared_ptr<T> GetDataById(std::string_view id) {
        static_assert(std::is_base_of_v<Identified, T>, "look-ups by identifier are for Identified records");
        return std::dynamic_pointer_cast<T>(GetDataById(id, &IsKind<T>));
    }
    template <class T> std::vector<std::shared_ptr<T>> GetDataList() {
        static_assert(std::is_base_of_v<Identified, T>, "look-ups by type are for Identified records");
        std::vector<std::shared_ptr<T>> list;
        for (auto& record : GetDataList(&IsKind<T>)) {
            if (auto typed = std::dynamic_pointer_cast<T>(std::move(record))) {
                list.push_back(std::move(typed));
            }
        }
        return list;
    }
};

} // namespace VT
