#pragma once

// The registry's typed accessors of the match balance and view records. The registry cannot name these types
// (they are built on it), so its accessors for them live here; each follows the registry's single-record or
// array rule at the record's resource path (data/registry/RegistryData.h).

#include <memory>
#include <string_view>
#include <vector>

namespace VT::DataContainers {
class AirdropData;
class AvatarList;
class BotNicknames;
class CameraShakerData;
class CardBattleMetaData;
class CardMetaData;
class CardUpgradeServerData;
class GameModeServerData;
class GuildBannerData;
class GuildBannerList;
class HealthPackData;
class ManaRegenTime;
class PlayerApplicationData;
class PlayerCardsSettings;
class PlayerServerData;
class PrisonData;
class RootTrapData;
class SettingsWindowData;
class SunRayData;
class VoidtideServerData;
} // namespace VT::DataContainers

namespace VT {

class RecordsRegistryData {
public:
    // One record each; null while the asset is missing (looked for again on the next call).
    static std::shared_ptr<DataContainers::AvatarList> AvatarList();
    static std::shared_ptr<DataContainers::SunRayData> SunRayData();
    static std::shared_ptr<DataContainers::PrisonData> ProtectivePrisonData();
    static std::shared_ptr<DataContainers::BotNicknames> BotNicknames();
    static std::shared_ptr<DataContainers::RootTrapData> ProtectiveRootTrapData();
    static std::shared_ptr<DataContainers::ManaRegenTime> ManaRegenTime();
    // The banner list, its pictures named after the built-in banner records (GuildBannerList::NameBanners).
    static std::shared_ptr<DataContainers::GuildBannerList> GuildBannerList();
    static const std::vector<std::shared_ptr<DataContainers::GuildBannerData>>& GuildBanners();
    static std::shared_ptr<DataContainers::PlayerServerData> PlayerServerData();
    static std::shared_ptr<DataContainers::CameraShakerData> CameraShakerData();
    static std::shared_ptr<DataContainers::VoidtideServerData> VoidtideServerData();
    static std::shared_ptr<DataContainers::GameModeServerData> GameModeServerData();
    // Two records of one type, each from its own path and cached apart.
    static std::shared_ptr<DataContainers::AirdropData> AirdropData();
    static std::shared_ptr<DataContainers::AirdropData> AirdropDataLocA();
    static std::shared_ptr<DataContainers::SettingsWindowData> SettingsWindowData();
    static std::shared_ptr<DataContainers::CardUpgradeServerData> CardUpgradeBalance();
    static std::shared_ptr<DataContainers::PlayerCardsSettings> PlayerCardsSettings();
    static std::shared_ptr<DataContainers::PlayerApplicationData> PlayerApplicationData();
    static std::shared_ptr<DataContainers::HealthPackData> HealthPackData();

    // Folder arrays: loaded once, even when empty.
    static const std::vector<std::shared_ptr<DataContainers::CardMetaData>>& CardMetaData();
    static const std::vector<std::shared_ptr<DataContainers::CardBattleMetaData>>& CardBattleMetaData();
    static std::shared_ptr<DataContainers::CardMetaData> GetCardMetaDataById(std::string_view id);
    static std::shared_ptr<DataContainers::CardBattleMetaData> GetCardBattleMetaDataById(std::string_view id);
};

} // namespace VT
