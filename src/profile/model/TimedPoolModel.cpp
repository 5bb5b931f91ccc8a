/*
 * Copies timed pool records into their models and describes both models to the reflection system.
 * Updating a pool passes its two lists separately through ModelUtils::UpdateList, so waiting and
 * delayed candidates stay apart in the private members that reflection reads through the
 * accessors.
 */
#include "profile/model/TimedPoolModel.h"

#include "engine/reflect/TypeBuilder.h"
#include "profile/model/ModelUtils.h"

namespace VT::Models {

VT_DESCRIBE(TimedPoolItemModel) {
    VT_FIELD(Key);
    VT_FIELD(TimeInPool);
    VT_FIELD(HasBeenUsed);
}

VT_DESCRIBE(TimedPoolModel) {
    VT_PROPERTY(ItemsInQueue, ItemsInQueue);
    VT_PROPERTY(DelayedItems, DelayedItems);
}

void TimedPoolItemModel::UpdateFrom(const DataContainers::ITimedPoolItemData& data) {
    Key = data.GetKey();
    TimeInPool = data.GetTimeInPool();
    HasBeenUsed = data.GetHasBeenUsed();
}

void TimedPoolModel::UpdateFrom(const DataContainers::ITimedPoolData& data) {
    ModelUtils::UpdateList(_itemsInQueue, data.GetItemsInQueue());
    ModelUtils::UpdateList(_delayedItems, data.GetDelayedItems());
}

} // namespace VT::Models
