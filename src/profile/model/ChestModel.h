#pragma once

#include "core/observables/ReadOnlyObservable.h"
#include "core/util/DateTime.h"
#include "data/profile/ChestData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/ACachedModel.h"
#include "profile/model/CardModels.h"
#include "profile/model/IModel.h"
#include "profile/model/ObservedMembers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::Models {

// A chest as the menu shows it, filled from any chest record.
class ChestModel : public ACachedModel<DataContainers::IChestData>, public ObservedMembers<ChestModel> {
    VT_REFLECTABLE(ChestModel);

public:
    ChestModel() = default;

    std::string Id;
    std::string GUID;
    std::int32_t Level = 0;
    bool Animated = false;
    // Server time texts, as the record has them.
    std::string ReceivedAt;
    std::string NotAcquiredAt;
    std::string UnlockedAtForLocalPush;
    // UTC; the minimum date for an empty record text.
    DateTime AcquiredAt;
    DateTime UnlockedAt;
    DateTime HarvestedAt;
    std::int32_t SoftCurrencyAmount = 0;
    std::int32_t HardCurrencyAmount = 0;
    std::int32_t ChestIndex = 0;
    DataContainers::ChestSource Source = DataContainers::ChestSource::Unknown;
    std::string AnalyticsValue;

    const std::vector<std::shared_ptr<CardItemModel>>& Cards() const { return _cards; }
    ReadOnlyObservable<std::int32_t>& KeysCount() { return _keysCount; }
    const ReadOnlyObservable<std::int32_t>& KeysCount() const { return _keysCount; }
    ReadOnlyObservable<DataContainers::ChestState>& State() { return _state; }
    const ReadOnlyObservable<DataContainers::ChestState>& State() const { return _state; }


protected:
    void UpdateFromData(const DataContainers::IChestData& data) override;

private:
    std::vector<std::shared_ptr<CardItemModel>> _cards;
    ObservedProperty<std::int32_t> _keysCount{0};
    ObservedProperty<DataContainers::ChestState> _state{DataContainers::ChestState::NotAcquired};
};

// The chest being opened.
class OpeningChestModel : public IModel<DataContainers::IOpeningChestData> {
    VT_REFLECTABLE(OpeningChestModel);

public:
    std::string GUID;
    DataContainers::ChestType Type = DataContainers::ChestType::Common;

    void UpdateFrom(const DataContainers::IOpeningChestData& data) override;
};

} // namespace VT::Models
