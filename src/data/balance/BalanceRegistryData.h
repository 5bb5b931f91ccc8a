#pragma once

// The balance overlay and the registry's view of the current balance document, with the accessors of the
// records of the document that belong to no other family.
//
// SetDynamic lays the backend's balance document over the built-in records (data/balance/BalanceOverlay.h):
// every record it carries is merged into the built-in record of the same kind, keyed records matched by `Id`,
// and the document becomes the current one. It is all or nothing: a document that cannot be read or whose
// records cannot be merged is logged and changes nothing, the current document included. What a document
// record leaves out keeps its built-in value. A second document merges over the first; a soft reset brings
// the built-in values back (the overlay must then run again).

#include "data/balance/BalanceOverlay.h"
#include "data/records/GameModeRecords.h"
#include "engine/json/Json.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VT {
class CardDonationData;
}

namespace VT::DataContainers {
class AnalyticParamsData;
class GameReviewsWindowData;
class GameServerData;
class GameServerRegionsServerData;
class ServicesData;
class SocialNetworksData;
class StartMatchData;
class WeakDevicesServerData;
} // namespace VT::DataContainers

namespace VT {

class BalanceRegistryData {
public:
    // The document as the backend sent it: read here, so that what it leaves out is known.
    static OverlayResult SetDynamic(const Engine::JsonValue& gameServerData);
    // A document already read (an empty one when the backend answered without one); only the members that
    // have no JSON form count as left out.
    static OverlayResult SetDynamic(std::shared_ptr<DataContainers::GameServerData> gameServerData);

    // The document last applied; null until then and after a soft reset.
    static std::shared_ptr<DataContainers::GameServerData> CurrentGameServerData();
    // The document's values; before any document, those of an empty one.
    static std::int32_t CurrentSerializationVersion();
    static std::int32_t BotRatingChange();
    static std::string CurrentBalanceVersion();
    static std::string CurrentGamePlayBalanceVersion();
    static bool TeamBattleRatingEnabled();
    static DataContainers::MainGameMode MainGameMode();

    // One record each; null while the asset is missing.
    static std::shared_ptr<DataContainers::ServicesData> ServicesData();
    static std::shared_ptr<DataContainers::StartMatchData> StartMatchData();
    static std::shared_ptr<VT::CardDonationData> CardDonationData();
    static std::shared_ptr<DataContainers::WeakDevicesServerData> WeakDevicesServerData();
    static std::shared_ptr<DataContainers::SocialNetworksData> SocialNetworksData();
    static std::shared_ptr<DataContainers::GameReviewsWindowData> GameReviewsWindowData();
    static std::shared_ptr<DataContainers::GameServerRegionsServerData> GameServerRegions();
    static std::shared_ptr<DataContainers::AnalyticParamsData> AnalyticParams();
};

} // namespace VT
