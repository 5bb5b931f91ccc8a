#include "profile/model/ChestModel.h"

#include "core/util/TimeUtils.h"
#include "engine/reflect/TypeBuilder.h"
#include "profile/model/ModelUtils.h"


namespace VT::Models {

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
    AcquiredAt = TimeUtils::InnerTimeToUtc(data.GetAcquiredAt());
    UnlockedAt = TimeUtils::InnerTimeToUtc(data.GetUnlockedAt());
    HarvestedAt = TimeUtils::InnerTimeToUtc(data.GetHarvestedAt());
    SoftCurrencyAmount = data.GetSoftCurrencyAmount();
    HardCurrencyAmount = data.GetHardCurrencyAmount();
    ChestIndex = data.GetChestIndex();
    Source = data.GetSource();
    ModelUtils::UpdateList(_cards, data.GetCardItems());
    _keysCount.Value(data.GetKeysCount());
    _state.Value(data.GetState());
    AnalyticsValue = data.GetAnalyticsValue();
}

void OpeningChestModel::UpdateFrom(const DataContainers::IOpeningChestData& data) {
    GUID = data.GetGUID();
    Type = data.GetType();
}

} // namespace VT::Models
