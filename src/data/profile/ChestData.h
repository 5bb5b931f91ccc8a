#pragma once

// Chests of the profile document: the chest instances and the chest being opened.

#include "data/profile/CardData.h"
#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace VT::DataContainers {

enum class ChestState : std::uint8_t { NotAcquired = 0, Acquired = 1, Unlocked = 2, Harvested = 3, NotAssembled = 4 };
VT_ENUM(ChestState, NotAcquired, Acquired, Unlocked, Harvested, NotAssembled);

enum class ChestSource : std::int32_t {
    Unknown = 0,
    BattleChests = 1,
    AmuletChests = 2,
    DailyOffers = 3,
    Offers = 4,
    Instant = 5,
    Gifts = 6,
    DailyGifts = 7,
    Quests = 8,
    TrophyRoad = 9
};
VT_ENUM(ChestSource, Unknown, BattleChests, AmuletChests, DailyOffers, Offers, Instant, Gifts, DailyGifts, Quests,
        TrophyRoad);

enum class ChestType : std::int32_t { Common = 0, Bought = 1, Kill = 2, Quest = 3, Gift = 4 };
VT_ENUM(ChestType, Common, Bought, Kill, Quest, Gift);

class IChestData {
public:
    virtual ~IChestData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(std::int32_t, Level);
    VT_VIEW(bool, Animated);
    VT_VIEW(const std::string&, ReceivedAt);
    VT_VIEW(const std::string&, NotAcquiredAt);
    VT_VIEW(const std::string&, AcquiredAt);
    VT_VIEW(const std::string&, UnlockedAt);
    VT_VIEW(const std::string&, UnlockedAtForLocalPush);
    VT_VIEW(const std::string&, HarvestedAt);
    VT_VIEW(std::int32_t, SoftCurrencyAmount);
    VT_VIEW(std::int32_t, HardCurrencyAmount);
    VT_VIEW(std::int32_t, ChestIndex);
    VT_VIEW(ViewList<ICardItemData>, CardItems);
    VT_VIEW(ChestSource, Source);
    VT_VIEW(std::int32_t, KeysCount);
    VT_VIEW(ChestState, State);
    VT_VIEW(const std::string&, AnalyticsValue);
};

// One chest instance.
class ChestData : public IChestData {
    VT_REFLECTABLE(ChestData);

public:
    std::string GUID;
    // The chest record's identifier.
    std::string Id;
    std::int32_t Level = 0;
    // The animated-chests profile operation selects chests by it.
    bool Animated = false;
    // Stored as "RecievedAt" (so spelled): only that name, in any letter case, fills it.
    std::string ReceivedAt;
    std::string NotAcquiredAt;
    std::string AcquiredAt;
    std::string UnlockedAt;
    std::string UnlockedAtForLocalPush;
    std::string HarvestedAt;
    std::int32_t SoftCurrencyAmount = 0;
    std::int32_t HardCurrencyAmount = 0;
    // Slot index.
    std::int32_t ChestIndex = 0;
    NullableList<CardItemData> Cards;
    ChestSource Source = ChestSource::Unknown;
    // Keys collected into this chest so far; it is assembled once it holds the number its balance asks.
    std::int32_t KeysCount = 0;
    ChestState State = ChestState::NotAcquired;
    // The granting item; not in the view, skipped by the profile conversion.
    std::string SourceId;
    std::string AnalyticsValue;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(GUID)
    VT_VIEW_OF(Level)
    VT_VIEW_OF(Animated)
    VT_VIEW_OF(ReceivedAt)
    VT_VIEW_OF(NotAcquiredAt)
    VT_VIEW_OF(AcquiredAt)
    VT_VIEW_OF(UnlockedAt)
    VT_VIEW_OF(UnlockedAtForLocalPush)
    VT_VIEW_OF(HarvestedAt)
    VT_VIEW_OF(SoftCurrencyAmount)
    VT_VIEW_OF(HardCurrencyAmount)
    VT_VIEW_OF(ChestIndex)
    ViewList<ICardItemData> GetCardItems() const override { return Cards; }
    VT_VIEW_OF(Source)
    VT_VIEW_OF(KeysCount)
    VT_VIEW_OF(State)
    VT_VIEW_OF(AnalyticsValue)
};

class IOpeningChestData {
public:
    virtual ~IOpeningChestData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(ChestType, Type);
};

// The chest being opened.
class OpeningChestData : public IOpeningChestData {
    VT_REFLECTABLE(OpeningChestData);

public:
    std::string GUID;
    ChestType Type = ChestType::Common;

    VT_VIEW_OF(GUID)
    VT_VIEW_OF(Type)
};

} // namespace VT::DataContainers
