/*
 * Gives menu code its registry records as shared pointers and lists, plus a few numbers and a
 * league worked out from them. Callers reach it through a static accessor, and a single static
 * pointer backs reading, replacing and disposing alike. The class declares no instance fields, so
 * separate adapters answer from the same registry.
 */
#pragma once

// The registry subset of menu features, forwarding to the registry (data/registry/RegistryData.h and the
// typed accessors of the record libraries). `Instance` is the one shared adapter: made on first read, replaced
// by a write (tests put a substitute there), emptied by `Dispose` and by the soft reset.

#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/reflect/Reflect.h"

#include <memory>

namespace VT {

class RegistryDataAdapter : public IRegistryDataAdapter {
    VT_REFLECTABLE(RegistryDataAdapter);

public:
    // Hands back a shared pointer, so a caller that keeps it still holds the old adapter after the
    // shared one is replaced or disposed of.
    static std::shared_ptr<IRegistryDataAdapter> Instance();
    static void SetInstance(std::shared_ptr<IRegistryDataAdapter> instance);
    // Empties `Instance`: the next read makes a fresh adapter.
    void Dispose();

    using IRegistryDataAdapter::GetDataById;
    using IRegistryDataAdapter::GetDataList;

    // Return types here carry their namespace because several methods share the name of their
    // record type; inside the class the bare name means the method.
    std::shared_ptr<DataContainers::DailyOfferServerData> DailyOfferServerData() override;
    std::shared_ptr<DataContainers::CardUpgradeServerData> CardUpgradeBalance() override;
    std::shared_ptr<DataContainers::Customization::CustomizationServerData> CustomizationServerData() override;
    std::shared_ptr<DataContainers::ChestControllerData> GetChestControllerData() override;
    std::shared_ptr<DataContainers::AvatarList> AvatarList() override;
    std::shared_ptr<DataContainers::PlayerServerData> PlayerServerData() override;
    std::vector<std::shared_ptr<DataContainers::ITutorialStepServerData>> TutorialStepServerData() override;
    // Gives 0 when the chest controller record is missing, so 0 does not prove that nothing is
    // needed.
    std::int32_t NeedAmuletCountForUnlock() override;
    std::shared_ptr<DataContainers::FriendGiftBalanceData> FriendGiftData() override;
    std::shared_ptr<DataContainers::TrophyRoad::TrophyRoadServerData> TrophyRoadServerData() override;
    std::shared_ptr<DataContainers::PlayerApplicationData> PlayerApplicationData() override;
    std::int32_t MasterLeagueRatingStart() override;
    std::int32_t MasterLeagueLegendRating() override;
    std::shared_ptr<Identified> GetDataById(std::string_view id, RecordKind kind) override;
    std::vector<std::shared_ptr<Identified>> GetDataList(RecordKind kind) override;
    std::shared_ptr<DataContainers::TrophyRoad::NewLeagueServerData> GetLeagueServerData(std::int32_t i) override;
    std::vector<std::shared_ptr<DataContainers::SpecialOfferServerData>> GetSpecialOfferServerDataList() override;
    std::vector<std::shared_ptr<DataContainers::SpecialOfferCellServerData>>
    GetSpecialOfferItemServerDataList() override;
    std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetStoreServerData() override;
    // Leaves hidden skins out, while GetSkinServerData still finds them by identifier.
    std::vector<std::shared_ptr<DataContainers::Customization::ISkinServerData>> GetAllSkinServerData() override;
    std::shared_ptr<DataContainers::Customization::ISkinServerData> GetSkinServerData(std::string_view id) override;
    std::shared_ptr<DataContainers::Customization::ISkinMetaData> GetSkinMetaData(std::string_view id) override;
    std::shared_ptr<DataContainers::CardMetaData> GetCardMetaDataById(std::string_view cardId) override;
    DataContainers::TrophyRoad::League GetLeagueByRating(std::int32_t rating) override;
    std::shared_ptr<DataContainers::TrophyRoad::LeagueMetaData> GetLeagueMetaDataById(std::string_view id) override;

private:
    // Returns a reference, so one accessor serves for reading the shared pointer and for assigning
    // it.
    static std::shared_ptr<IRegistryDataAdapter>& Slot();

    // Inline, so every source file that includes this header shares one pointer.
    static inline std::shared_ptr<IRegistryDataAdapter> _instance;
    static inline bool _registered = false;
};

} // namespace VT
