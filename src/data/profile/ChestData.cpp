/*
 * Registers chest instances and the chest being opened with reflection, keeping stored names apart
 * from C++ names where they differ.
 */
#include "data/profile/ChestData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(ChestData) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(Level);
    VT_FIELD(Animated);
    VT_FIELD(ReceivedAt).JsonName("RecievedAt");
    VT_FIELD(NotAcquiredAt);
    VT_FIELD(AcquiredAt);
    VT_FIELD(UnlockedAt);
    VT_FIELD(UnlockedAtForLocalPush);
    VT_FIELD(HarvestedAt);
    VT_FIELD(SoftCurrencyAmount);
    VT_FIELD(HardCurrencyAmount);
    VT_FIELD(ChestIndex);
    // The view exposes this list as CardItems; the stored name remains Cards.
    VT_FIELD(Cards);
    VT_FIELD(Source);
    VT_FIELD(KeysCount);
    VT_FIELD(State);
    VT_FIELD(SourceId).ConvertibleIgnore();
    VT_FIELD(AnalyticsValue);
}

VT_DESCRIBE(OpeningChestData) {
    // Both stored names carry a Chest prefix that the members lack.
    VT_FIELD(GUID).JsonName("ChestGUID");
    VT_FIELD(Type).JsonName("ChestType");
}

} // namespace VT::DataContainers
