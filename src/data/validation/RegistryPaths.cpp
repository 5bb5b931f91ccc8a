/*
 * Calls each registry accessor in a fixed table once and reports those that come back with
 * nothing. Each table entry pairs an accessor with the path it is expected to read and wraps the
 * call in a function that answers only whether anything was found. The path serves the report
 * alone, as the accessor does its own loading. The registry's shared holder is replaced before and
 * after the run, so the calls neither use records cached earlier nor leave their own behind.
 */
#include "data/adapter/ProfileRegistryData.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/balance/ServicesData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/records/EngineNetworkingServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "data/validation/Rules.h"
#include "engine/resources/Resources.h"

#include <functional>
#include <string>
#include <vector>

namespace VT::DataValidation {

namespace {

// One row of the table. Name and Path are plain pointers that the row does not own, so they must
// point at text that lasts as long as the static table, as string literals do. Path is not checked
// against the accessor: if the accessor's path changes, this one has to be changed by hand, or a
// problem will name the wrong place.
struct Accessor {
    const char* Name;
    // Where it reads: a record's path, or the folder it lists.
    const char* Path;
    // Chooses the wording of the problem only; whether one record or a list is expected is settled
    // by wrapping the accessor in One or Many, so the two have to agree.
    bool Folder;
    std::function<bool()> Finds;
};

// For accessors that return a pointer: found means not null. The accessor is copied into the
// function, which therefore stays valid after this call returns. It is called without an object or
// arguments.
template <class F> std::function<bool()> One(F accessor) {
    return [accessor] { return accessor() != nullptr; };
}

// For accessors that return a collection: one element is enough, so this shows that the folder
// gives something of the kind, not that each of its files loads.
template <class F> std::function<bool()> Many(F accessor) {
    return [accessor] { return !accessor().empty(); };
}

// Returns a reference to the one table, which lives until the program ends, so the caller can loop
// over it without a copy.
const std::vector<Accessor>& Accessors() {
    using R = RecordsRegistryData;
    using M = MetaRegistryData;
    using B = BalanceRegistryData;
    // Built on the first call and kept. Building it calls no accessor: Finds does that later, once
    // the holder has been emptied. Several rows may share a folder, and each is judged by its own
    // kind: if SpecialOffers held nothing but what SpecialOfferBundleDatas lists, the other two
    // rows on that folder would each give a problem.
    static const std::vector<Accessor> accessors = {
        {"AvatarList", "DataContainers/Application/Avatars/AvatarData", false, One(&R::AvatarList)},
        {"SunRayData", "DataContainers/Server/SunRayData", false, One(&R::SunRayData)},
        {"ProtectivePrisonData", "DataContainers/Server/PrisonData", false, One(&R::ProtectivePrisonData)},
        {"BotNicknames", "DataContainers/Application/AI/BotNicknames", false, One(&R::BotNicknames)},
        {"ProtectiveRootTrapData", "DataContainers/Server/RootTrapData", false, One(&R::ProtectiveRootTrapData)},
        {"ManaRegenTime", "DataContainers/Server/ManaRegenTime", false, One(&R::ManaRegenTime)},
        {"GuildBannerList", "DataContainers/Application/GuildBannerList", false, One(&R::GuildBannerList)},
        {"GuildBanners", "DataContainers/Application/Clans/Banners", true, Many(&R::GuildBanners)},
        {"PlayerServerData", "DataContainers/Server/PlayerServerBalance", false, One(&R::PlayerServerData)},
        {"CameraShakerData", "DataContainers/Server/CameraShakerData", false, One(&R::CameraShakerData)},
        {"VoidtideServerData", "DataContainers/Server/VoidtideServerData", false, One(&R::VoidtideServerData)},
        {"GameModeServerData", "DataContainers/Server/GameModeServerData", false, One(&R::GameModeServerData)},
        {"AirdropData", "DataContainers/Server/AirdropData", false, One(&R::AirdropData)},
        {"AirdropDataLocA", "DataContainers/Server/AirdropDataLocA", false, One(&R::AirdropDataLocA)},
        {"SettingsWindowData", "DataContainers/Application/SettingsWindowData", false, One(&R::SettingsWindowData)},
        {"CardUpgradeBalance", "DataContainers/Server/UpgradeCardBalance", false, One(&R::CardUpgradeBalance)},
        {"PlayerCardsSettings", "DataContainers/Server/PlayerCardsSettings", false, One(&R::PlayerCardsSettings)},
        {"PlayerApplicationData", "DataContainers/Application/PlayerApplicationData", false,
         One(&R::PlayerApplicationData)},
        {"HealthPackData", "DataContainers/Server/HealthPackData", false, One(&R::HealthPackData)},
        {"CardMetaData", "DataContainers/Server/Cards/Meta", true, Many(&R::CardMetaData)},
        {"CardBattleMetaData", "DataContainers/Server/Cards/BattleMeta", true, Many(&R::CardBattleMetaData)},
        {"ChestControllerData", "DataContainers/Server/ChestControllerData", false, One(&M::ChestControllerData)},
        {"TrophyRoadServerData", "DataContainers/Server/TrophyRoad/TrophyRoadServerData", false,
         One(&M::TrophyRoadServerData)},
        {"DailyOfferServerData", "DataContainers/Server/DailyOffer/DailyOfferServerData", false,
         One(&M::DailyOfferServerData)},
        {"BattleRewardData", "DataContainers/Server/BattleRewardData", false, One(&M::BattleRewardData)},
        {"RatingServerData", "DataContainers/Server/RatingServerData", false, One(&M::RatingServerData)},
        {"TeamRatingServerData", "DataContainers/Server/TeamRatingServerData", false, One(&M::TeamRatingServerData)},
        {"ProfileGenerationData", "DataContainers/Server/ProfileGenerationData", false, One(&M::ProfileGenerationData)},
        {"LevelUpWindowData", "DataContainers/Server/LevelUpWindowData", false, One(&M::LevelUpWindowData)},
        {"ChangeNameBalance", "DataContainers/Server/ChangeNameBalance", false, One(&M::ChangeNameBalance)},
        {"FriendGiftData", "DataContainers/Server/Currencies/GiftForFriend", false, One(&M::FriendGiftData)},
        {"TutorialUIServerData", "DataContainers/Server/TutorialSteps/TutorialUIServerData", false,
         One(&M::TutorialUIServerData)},
        {"TutorialGPServerData", "DataContainers/Server/TutorialSteps/TutorialGPServerData", false,
         One(&M::TutorialGPServerData)},
        {"DailyQuestGameplayServerData", "DataContainers/Server/DailyQuests/DailyQuestGameplayServerData", false,
         One(&M::DailyQuestGameplayServerData)},
        {"CustomizationServerData", "DataContainers/Server/Customization/CustomizationServerData", false,
         One(&M::CustomizationServerData)},
        {"LoginRewardServerData", "DataContainers/Server/LoginRewardServerData", false, One(&M::LoginRewardServerData)},
        {"UILeagueData", "DataContainers/Application/League/UILeagueData", false, One(&M::UILeagueData)},
        {"GetStoreServerData", "DataContainers/Server/Store/StoreServerData", false, One(&M::GetStoreServerData)},
        {"SpecialOfferServerData", "DataContainers/Server/SpecialOffers", true, Many(&M::SpecialOfferServerData)},
        {"SpecialOfferItemServerData", "DataContainers/Server/SpecialOffers", true,
         Many(&M::SpecialOfferItemServerData)},
        {"SpecialOfferBundleDatas", "DataContainers/Server/SpecialOffers", true, Many(&M::SpecialOfferBundleDatas)},
        {"TutorialStepServerData", "DataContainers/Server/TutorialSteps/Steps", true, Many(&M::TutorialStepServerData)},
        {"SkinCardMetaData", "DataContainers/Server/Customization/Skins/Meta", true, Many(&M::SkinCardMetaData)},
        {"LeagueMetaData", "DataContainers/Server/TrophyRoad/Meta", true, Many(&M::LeagueMetaData)},
        {"ServicesData", "DataContainers/Application/ServicesData", false, One(&B::ServicesData)},
        {"StartMatchData", "DataContainers/Server/StartMatchData", false, One(&B::StartMatchData)},
        {"CardDonationData", "DataContainers/Server/CardDonationData", false, One(&B::CardDonationData)},
        {"WeakDevicesServerData", "DataContainers/Server/WeakDevicesServerData", false, One(&B::WeakDevicesServerData)},
        {"SocialNetworksData", "DataContainers/Server/Social/SocialNetworksData", false, One(&B::SocialNetworksData)},
        {"GameReviewsWindowData", "DataContainers/Server/GameReviewsWindowData", false, One(&B::GameReviewsWindowData)},
        {"GameServerRegions", "DataContainers/Server/GameServerRegionsServerData", false, One(&B::GameServerRegions)},
        {"AnalyticParams", "DataContainers/Server/AnalyticParamsData", false, One(&B::AnalyticParams)},
        {"DefaultPlayerProfile", "DataContainers/Client/DefaultPlayerClientData", false,
         One(&ProfileRegistryData::DefaultPlayerProfile)},
        // Read at start-up, before the backend's networking document is merged over it.
        {"EngineNetworkingServerData", DataContainers::EngineNetworkingServerData::BuiltInPath.data(), false, One([] {
             // Loads the record directly by the same constant that the row reports, so these two
             // cannot drift apart.
             return Engine::Resources::Load<DataContainers::EngineNetworkingServerData>(
                 DataContainers::EngineNetworkingServerData::BuiltInPath);
         })},
    };
    return accessors;
}

} // namespace

// Calls the accessors themselves, so a record of the wrong class at the right path is caught too. The
// registry's caches are emptied first: the accessors read the current resources.
std::vector<Problem> CheckRegistryPaths(const LoadedData&) {
    // Assigning a new holder drops everything cached at once. Without it an accessor could answer
    // from a record cached before, and a file that has since gone missing would still seem to be
    // found. The loaded data passed in is not used, since the check goes through the registry.
    RegistryData::Holder() = RegistryData::DataHolder();
    std::vector<Problem> problems;
    for (const Accessor& accessor : Accessors()) {
        // A failed row does not stop the loop, so one run reports every accessor that finds
        // nothing, in table order.
        if (!accessor.Finds()) {
            // The accessor's name stands where other checks put the record's name, as there is no
            // record to take one from.
            problems.push_back({accessor.Path, accessor.Name,
                                accessor.Folder
                                    ? std::string("the folder holds no record of the kind this accessor lists")
                                    : std::string("no record of the kind this accessor reads loads from this path")});
        }
    }
    // Emptied again so that what the accessors cached during the check is not kept: later calls
    // start from an empty registry, as if the check had not run.
    RegistryData::Holder() = RegistryData::DataHolder();
    return problems;
}

} // namespace VT::DataValidation
