#pragma once

#include "data/profile/DailyQuestData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/IModel.h"

#include <memory>
#include <string>
#include <vector>

namespace VT::Models {

// A candidate of a timed pool and since when it has waited (server time text).
class TimedPoolItemModel : public IModel<DataContainers::ITimedPoolItemData> {
    VT_REFLECTABLE(TimedPoolItemModel);

public:
    std::string Key;
    std::string TimeInPool;
    bool HasBeenUsed = false;

    void UpdateFrom(const DataContainers::ITimedPoolItemData& data) override;
};

// The candidates of a random choice waiting to be chosen, and those chosen recently.
class TimedPoolModel : public IModel<DataContainers::ITimedPoolData> {
    VT_REFLECTABLE(TimedPoolModel);

public:
    const std::vector<std::shared_ptr<TimedPoolItemModel>>& ItemsInQueue() const { return _itemsInQueue; }
    const std::vector<std::shared_ptr<TimedPoolItemModel>>& DelayedItems() const { return _delayedItems; }

    void UpdateFrom(const DataContainers::ITimedPoolData& data) override;

private:
    std::vector<std::shared_ptr<TimedPoolItemModel>> _itemsInQueue;
    std::vector<std::shared_ptr<TimedPoolItemModel>> _delayedItems;
};

} // namespace VT::Models
