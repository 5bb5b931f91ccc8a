/*
 * Fetches the match balance and view records by fixed resource path, and finds card metadata by
 * id. Each accessor hands RegistryData a type and a path and keeps no state of its own, so loading
 * and caching are left to the registry. The avatar and banner lists go through a naming step
 * before they are returned, and the banner list takes the banner folder array as input for it. The
 * lookups by id go through their folder accessors, so no loading call has to come first.
 */
#include "data/records/RecordsRegistryData.h"

#include "data/records/ArenaRecords.h"
#include "data/records/BotRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/GameModeRecords.h"
#include "data/records/PlayerServerData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"

namespace VT {

using namespace DataContainers;

// Type needs its DataContainers:: prefix whenever an accessor of this class has the same name:
// inside the member's body the function is found first and hides the type. PrisonData and
// RootTrapData have no such accessor, so they can be passed bare.
#define VT_SINGLE_RECORD(Accessor, Type, Path)                                                                         \
    std::shared_ptr<Type> RecordsRegistryData::Accessor() {                                                            \
        return RegistryData::GetOrLoad<Type>(Path);                                                                    \
    }

std::shared_ptr<DataContainers::AvatarList> RecordsRegistryData::AvatarList() {
    auto list = RegistryData::GetOrLoad<DataContainers::AvatarList>("DataContainers/Application/Avatars/AvatarData");
    if (list) {
        // Runs on every call that finds the record, not only on the call that loads it, so it must
        // stay harmless when repeated.
        list->NameMissingPictures();
    }
    return list;
}

std::shared_ptr<DataContainers::GuildBannerList> RecordsRegistryData::GuildBannerList() {
    auto list = RegistryData::GetOrLoad<DataContainers::GuildBannerList>("DataContainers/Application/GuildBannerList");
    if (list) {
        // The banner folder is asked for only when the list exists; a missing list returns null
        // without touching it.
        list->NameBanners(GuildBanners());
    }
    return list;
}

const std::vector<std::shared_ptr<DataContainers::GuildBannerData>>& RecordsRegistryData::GuildBanners() {
    return RegistryData::GetOrLoadArray<DataContainers::GuildBannerData>("DataContainers/Application/Clans/Banners");
}

// The path cannot be derived from the type or accessor name: PlayerServerData comes from
// PlayerServerBalance, and one AirdropData type is read from two paths.
VT_SINGLE_RECORD(SunRayData, DataContainers::SunRayData, "DataContainers/Server/SunRayData")
VT_SINGLE_RECORD(ProtectivePrisonData, PrisonData, "DataContainers/Server/PrisonData")
VT_SINGLE_RECORD(BotNicknames, DataContainers::BotNicknames, "DataContainers/Application/AI/BotNicknames")
VT_SINGLE_RECORD(ProtectiveRootTrapData, RootTrapData, "DataContainers/Server/RootTrapData")
VT_SINGLE_RECORD(ManaRegenTime, DataContainers::ManaRegenTime, "DataContainers/Server/ManaRegenTime")
VT_SINGLE_RECORD(PlayerServerData, DataContainers::PlayerServerData, "DataContainers/Server/PlayerServerBalance")
VT_SINGLE_RECORD(CameraShakerData, DataContainers::CameraShakerData, "DataContainers/Server/CameraShakerData")
VT_SINGLE_RECORD(VoidtideServerData, DataContainers::VoidtideServerData, "DataContainers/Server/VoidtideServerData")
VT_SINGLE_RECORD(GameModeServerData, DataContainers::GameModeServerData, "DataContainers/Server/GameModeServerData")
VT_SINGLE_RECORD(AirdropData, DataContainers::AirdropData, "DataContainers/Server/AirdropData")
VT_SINGLE_RECORD(AirdropDataLocA, DataContainers::AirdropData, "DataContainers/Server/AirdropDataLocA")
VT_SINGLE_RECORD(SettingsWindowData, DataContainers::SettingsWindowData,
                 "DataContainers/Application/SettingsWindowData")
VT_SINGLE_RECORD(CardUpgradeBalance, CardUpgradeServerData, "DataContainers/Server/UpgradeCardBalance")
VT_SINGLE_RECORD(PlayerCardsSettings, DataContainers::PlayerCardsSettings, "DataContainers/Server/PlayerCardsSettings")
VT_SINGLE_RECORD(PlayerApplicationData, DataContainers::PlayerApplicationData,
                 "DataContainers/Application/PlayerApplicationData")
VT_SINGLE_RECORD(HealthPackData, DataContainers::HealthPackData, "DataContainers/Server/HealthPackData")

#undef VT_SINGLE_RECORD

const std::vector<std::shared_ptr<DataContainers::CardMetaData>>& RecordsRegistryData::CardMetaData() {
    return RegistryData::GetOrLoadArray<DataContainers::CardMetaData>("DataContainers/Server/Cards/Meta");
}

const std::vector<std::shared_ptr<DataContainers::CardBattleMetaData>>& RecordsRegistryData::CardBattleMetaData() {
    return RegistryData::GetOrLoadArray<DataContainers::CardBattleMetaData>("DataContainers/Server/Cards/BattleMeta");
}

std::shared_ptr<DataContainers::CardMetaData> RecordsRegistryData::GetCardMetaDataById(std::string_view id) {
    // Going through the accessor means the first lookup loads the folder if nothing has yet.
    return RegistryData::FindById(CardMetaData(), id);
}

std::shared_ptr<DataContainers::CardBattleMetaData>
RecordsRegistryData::GetCardBattleMetaDataById(std::string_view id) {
    // Searches the battle metadata array alone, which is separate from the CardMetaData one.
    return RegistryData::FindById(CardBattleMetaData(), id);
}

} // namespace VT
