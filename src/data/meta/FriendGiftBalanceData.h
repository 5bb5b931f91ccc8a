#pragma once

// Friend gifts, the friend list's presentation and the friend search window.

#include "data/profile/RecordView.h"
#include "engine/json/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT::DataContainers {

class GiftBalanceData {
    VT_REFLECTABLE(GiftBalanceData);

public:
    std::string ItemId;
    std::int32_t Count = 0;
};

// What accepting one friend gift gives.
class FriendGiftBalanceData : public Engine::DataAsset {
    VT_REFLECTABLE(FriendGiftBalanceData);

public:
    NullableList<GiftBalanceData> Gifts;
};

// How a friend entry looks.
class FriendItemViewData : public Engine::DataAsset {
    VT_REFLECTABLE(FriendItemViewData);

public:
    std::shared_ptr<Engine::Sprite> FriendBackground;
    std::shared_ptr<Engine::Sprite> InviteBackground;
    std::vector<std::shared_ptr<Engine::Sprite>> PlaceIcons;
    Engine::Color32 OnlineTextColor{255, 255, 255, 255};
    Engine::Color32 OfflineTextColor{255, 255, 255, 255};
    Engine::Color32 InvitedTextColor{255, 255, 255, 255};
    Engine::Color32 InSquadTextColor{255, 255, 255, 255};
    Engine::Color32 BattlingTextColor{255, 255, 255, 255};
    Engine::Color32 UnknownTextColor{255, 255, 255, 255};
    Engine::Color32 SearchingTextColor{255, 255, 255, 255};
    std::string OnlineText;
    std::string OfflineText;
    std::string InvitedText;
    std::string InSquadText;
    std::string PlayingFFAText;
    std::string PlayingDUELText;
    std::string PlayingTeamText;
    std::string UnknownText;
    std::string SearchingText;
};

class FriendsSearchSettings : public Engine::DataAsset {
    VT_REFLECTABLE(FriendsSearchSettings);

public:
    // Bounds of the searched rating window.
    std::int32_t MinRating = 0;
    std::int32_t MaxRating = 0;
    std::int32_t DeltaRating = 0;
    // The default window: the player's rating minus and plus this, each clamped into the bounds.
    std::int32_t DefaultDeltaRating = 0;
    // Players asked for per search.
    std::int32_t SearchingCount = 0;
};

} // namespace VT::DataContainers
