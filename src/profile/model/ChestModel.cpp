/*
 * Fills the chest models from their records and answers questions about a chest's timing, unlock
 * cost and name. GetChestServerData looks the chest type up by Id on each call, and ChestTiming
 * computes the answers from it. A type that cannot be found is passed on as null for durations and
 * cost, while GetChestName returns an empty string itself. The boost questions compare the full
 * duration with the time from AcquiredAt to UnlockedAt.
 */
#include "profile/model/ChestModel.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"
#include "data/meta/ChestServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeBuilder.h"
#include "profile/model/ChestTiming.h"
#include "profile/model/ModelUtils.h"

#include <cstdint>
#include <limits>

namespace VT::Models {

using DataContainers::ChestSource;

VT_DESCRIBE(ChestModel) {
    VT_FIELD(Id);
    VT_FIELD(GUID);
    VT_FIELD(Level);
    VT_FIELD(Animated);
    VT_FIELD(ReceivedAt);
    VT_FIELD(NotAcquiredAt);
    VT_FIELD(UnlockedAtForLocalPush);
    VT_FIELD(AcquiredAt);
    VT_FIELD(UnlockedAt);
    VT_FIELD(HarvestedAt);
    VT_FIELD(SoftCurrencyAmount);
    VT_FIELD(HardCurrencyAmount);
    VT_FIELD(ChestIndex);
    VT_FIELD(Source);
    VT_PROPERTY(Cards, Cards);
    VT_OBSERVED(KeysCount, _keysCount);
    VT_OBSERVED(State, _state);
    VT_FIELD(AnalyticsValue);
}

VT_DESCRIBE(OpeningChestModel) {
    VT_FIELD(GUID);
    VT_FIELD(Type);
}

void ChestModel::UpdateFromData(const DataContainers::IChestData& data) {
    Id = data.GetId();
    GUID = data.GetGUID();
    Level = data.GetLevel();
    Animated = data.GetAnimated();
    ReceivedAt = data.GetReceivedAt();
    NotAcquiredAt = data.GetNotAcquiredAt();
    UnlockedAtForLocalPush = data.GetUnlockedAtForLocalPush();
    // These three times are converted to UTC, while the ones above are taken as they come. The
    // boost calculation subtracts AcquiredAt from UnlockedAt, so those two need the same
    // conversion.
    AcquiredAt = TimeUtils::InnerTimeToUtc(data.GetAcquiredAt());
    UnlockedAt = TimeUtils::InnerTimeToUtc(data.GetUnlockedAt());
    HarvestedAt = TimeUtils::InnerTimeToUtc(data.GetHarvestedAt());
    SoftCurrencyAmount = data.GetSoftCurrencyAmount();
    HardCurrencyAmount = data.GetHardCurrencyAmount();
    ChestIndex = data.GetChestIndex();
    Source = data.GetSource();
    ModelUtils::UpdateList(_cards, data.GetCardItems());
    // The observed values follow the times and the cards, so a listener finds those already
    // updated; AnalyticsValue still holds the old value at that point.
    _keysCount.Value(data.GetKeysCount());
    _state.Value(data.GetState());
    AnalyticsValue = data.GetAnalyticsValue();
}

std::shared_ptr<DataContainers::ChestServerData> ChestModel::GetChestServerData() const {
    auto type = RegistryData::GetDataById<DataContainers::ChestServerData>(Id);
    if (!type) {
        KLogger::LogErrorFormat("Chest with id \"{0}\" is not present in RegistryData", Id);
        return nullptr;
    }
    // A record whose own id does not match the requested one is treated like a missing one.
    if (!StringExtensions::strcmpic(type->Id, Id)) {
        KLogger::LogErrorFormat(
            "Fetched chest data does not match the expected player data. Fetched Id: {0} | Expected: {1}", type->Id,
            Id);
        return nullptr;
    }
    return type;
}

TimeSpan ChestModel::FullChestUnlockDuration() const {
    return ChestTiming::FullDuration(GetChestServerData().get(), _state.Value(), AcquiredAt, UnlockedAt);
}

TimeSpan ChestModel::RemainChestUnlockDuration(const DateTime& now) const {
    return ChestTiming::RemainDuration(GetChestServerData().get(), _state.Value(), AcquiredAt, UnlockedAt, now);
}

std::int32_t ChestModel::RemainChestUnlockCost(TimeSpan remaining) const {
    return ChestTiming::RemainCost(GetChestServerData().get(), Id, remaining);
}

std::string ChestModel::GetChestName() const {
    auto type = GetChestServerData();
    return type ? ChestTiming::ChestName(*type, Level) : std::string();
}

TimeSpan ChestModel::GetBoostedTime() const {
    if (Source != ChestSource::BattleChests) {
        return TimeSpan::Zero();
    }
    // A chest that takes 3 hours and was unlocked 1 hour after it was acquired has saved 2 hours;
    // one that took its full time has saved none.
    const std::int64_t full = FullChestUnlockDuration().Ticks();
    const std::int64_t taken = (UnlockedAt - AcquiredAt).Ticks();
    std::int64_t saved = 0;
    // An unknown full duration is the largest span: the difference saturates instead of wrapping.
    if (__builtin_sub_overflow(full, taken, &saved)) {
        // The subtraction can overflow only when the operands' signs differ, so the sign of taken
        // gives the direction: the largest span minus -1 tick stays at the largest.
        saved = taken < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return TimeSpan(saved);
}

bool ChestModel::IsBoosted() const {
    if (Source != ChestSource::BattleChests) {
        return false;
    }
    if (GetBoostedTime() > TimeSpan::Zero()) {
        return true;
    }
    // A chest unlocked at the moment it was acquired counts as boosted even if no time was saved,
    // as with a full duration of zero.
    return Engine::Mathf::Approximately(static_cast<float>((UnlockedAt - AcquiredAt).TotalSeconds()), 0.0F);
}

void OpeningChestModel::UpdateFrom(const DataContainers::IOpeningChestData& data) {
    GUID = data.GetGUID();
    Type = data.GetType();
}

} // namespace VT::Models
