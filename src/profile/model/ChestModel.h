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

namespace VT::DataContainers {
class ChestServerData;
}

namespace VT::Models {

// What the chest screens read of a chest.
class IChestModel {
public:
    virtual ~IChestModel() = default;
    virtual TimeSpan RemainChestUnlockDuration(const DateTime& now) const = 0;
    virtual std::int32_t RemainChestUnlockCost(TimeSpan remaining) const = 0;
    virtual const std::string& GetId() const = 0;
    virtual const std::string& GetGUID() const = 0;
    virtual DataContainers::ChestState GetState() const = 0;
    virtual std::string GetChestName() const = 0;
    virtual std::int32_t GetKeysCount() const = 0;
    virtual std::int32_t GetChestIndex() const = 0;
    virtual const DateTime& GetUnlockedAt() const = 0;
    virtual const DateTime& GetHarvestedAt() const = 0;
    virtual DataContainers::ChestSource GetSource() const = 0;
    virtual bool IsBoosted() const = 0;
    virtual TimeSpan GetBoostedTime() const = 0;
};

// A chest as the menu shows it, filled from any chest record. Its timing answers are those of the
// profile operations for the same chest (ChestTiming).
class ChestModel : public ACachedModel<DataContainers::IChestData>,
                   public IChestModel,
                   public ObservedMembers<ChestModel> {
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

    // The chest's type; null, logged, when the game data lacks it.
    std::shared_ptr<DataContainers::ChestServerData> GetChestServerData() const;
    TimeSpan FullChestUnlockDuration() const;

    TimeSpan RemainChestUnlockDuration(const DateTime& now) const override;
    std::int32_t RemainChestUnlockCost(TimeSpan remaining) const override;
    const std::string& GetId() const override { return Id; }
    const std::string& GetGUID() const override { return GUID; }
    DataContainers::ChestState GetState() const override { return _state.Value(); }
    std::string GetChestName() const override;
    std::int32_t GetKeysCount() const override { return _keysCount.Value(); }
    std::int32_t GetChestIndex() const override { return ChestIndex; }
    const DateTime& GetUnlockedAt() const override { return UnlockedAt; }
    const DateTime& GetHarvestedAt() const override { return HarvestedAt; }
    DataContainers::ChestSource GetSource() const override { return Source; }
    // Only battle chests are boosted: one unlocked early (for gems) or in no time.
    bool IsBoosted() const override;
    // The time an early unlock saved a battle chest; zero for others.
    TimeSpan GetBoostedTime() const override;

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
