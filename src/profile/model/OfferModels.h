#pragma once

// The profile's offer models, as the profile model holds them. Owned by the offers work, which adds the
// offer definitions and operations; here only what filling the profile model needs.

#include "core/util/DateTime.h"
#include "data/profile/DailyOfferData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/IModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Models {

class DailyOfferModel : public IModel<DataContainers::IDailyOfferData> {
    VT_REFLECTABLE(DailyOfferModel);

public:
    // An offer not bound to a league.
    static constexpr std::int32_t UndefinedLeagueGlobalStageId = -1;
    static constexpr std::int32_t UndefinedLeagueNumber = -1;

    std::string GUID;
    std::string ItemId;
    std::int32_t UnselectCount = 0;
    std::int32_t RarityIndex = 0;
    DataContainers::DailyOfferType OfferType = DataContainers::DailyOfferType::Card;
    bool Purchased = false;
    std::int32_t LeagueGlobalStageId = 0;
    std::int32_t LeagueNumber = 0;
    std::optional<DataContainers::Price> FixedPrice;
    bool IsNew = false;

    void UpdateFrom(const DataContainers::IDailyOfferData& data) override;
};

class DailyOfferSlotModel : public IModel<DataContainers::IDailyOfferSlotData> {
    VT_REFLECTABLE(DailyOfferSlotModel);

public:
    DataContainers::NullableList<std::int32_t> DailyOfferRarityList;

    void UpdateFrom(const DataContainers::IDailyOfferSlotData& data) override;
};

class SpecialOfferCellModel : public IModel<DataContainers::ISpecialOfferCellData> {
    VT_REFLECTABLE(SpecialOfferCellModel);

public:
    std::string GUID;
    std::string Id;
    std::string AppStoreId;
    // No purchases left.
    bool Purchased = false;
    std::int32_t PurchasesLeft = 0;
    std::int32_t League = 0;

    void UpdateFrom(const DataContainers::ISpecialOfferCellData& data) override;
};

class SpecialOfferModel : public IModel<DataContainers::ISpecialOfferData> {
    VT_REFLECTABLE(SpecialOfferModel);

public:
    std::string GUID;
    std::string Id;
    // UTC.
    DateTime EndDate;
    bool IsNew = false;

    const std::vector<std::shared_ptr<SpecialOfferCellModel>>& CellData() const { return _cellData; }

    void UpdateFrom(const DataContainers::ISpecialOfferData& data) override;

private:
    std::vector<std::shared_ptr<SpecialOfferCellModel>> _cellData;
};

} // namespace VT::Models
