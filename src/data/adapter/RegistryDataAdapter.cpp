/*
 * Serves the data registry's records through the IRegistryDataAdapter interface and holds the one
 * current adapter. Reading, replacing and disposing of that adapter go through Slot(), which
 * registers the field with the soft reset on first use. Many requests are passed straight to the
 * typed registry classes; others filter the registry's records or derive a value from one. Where a
 * derived value lacks its record, an error is logged and zero, null or an empty league is
 * returned.
 */
#include "data/adapter/RegistryDataAdapter.h"

#include "data/meta/ChestServerData.h"
#include "data/meta/DailyOfferServerData.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/meta/SpecialOfferServerData.h"
#include "data/meta/StoreServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/meta/TutorialStepServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "data/registry/SoftResetHook.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <utility>

namespace VT {

namespace DC = DataContainers;

// Slot() passes the same field name as text when it registers the soft reset, so renaming the
// field means changing the string there too; the compiler does not check it.
VT_DESCRIBE(RegistryDataAdapter) {
    VT_FIELD(_instance).Private();
}

namespace {

// The first stage's lowest rating of the first or last master league; 0 (logged) when the data lacks it.
std::int32_t MasterLeagueStart(bool last) {
    const auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        Engine::Log::Error("[RegistryDataAdapter] No TrophyRoadServerData: master league rating is 0");
        return 0;
    }
    if (road->MasterLeagues.empty()) {
        Engine::Log::Error("[RegistryDataAdapter] The trophy road has no master leagues: master league rating is 0");
        return 0;
    }
    // An empty list has no front or back to read, hence the check above. With a single league both
    // choices give the same one.
    const auto& league = last ? road->MasterLeagues.back() : road->MasterLeagues.front();
    if (!league || !league->Stages || league->Stages->empty()) {
        Engine::Log::Error("[RegistryDataAdapter] A master league has no stages: master league rating is 0");
        return 0;
    }
    // Takes the first stage as listed, without looking for the smallest, so the result depends on
    // the stages' order. If the first league's opening stage holds 4000 and the last one's 6000,
    // false gives 4000 and true 6000.
    return league->Stages->front().X1;
}

} // namespace

// Returns the field itself by reference so that callers can read, replace or empty it.
// Registration has to come first: its result is assigned to the field, so an adapter stored there
// earlier would be overwritten by the first call.
std::shared_ptr<IRegistryDataAdapter>& RegistryDataAdapter::Slot() {
    if (!_registered) {
        _registered = true;
        // The soft reset empties it, dropping a substitute; the next read makes a fresh adapter.
        _instance = SoftResetHook::Register<std::shared_ptr<IRegistryDataAdapter>>(
            Engine::TypeOf<RegistryDataAdapter>(), "_instance", [] { return std::shared_ptr<IRegistryDataAdapter>(); });
    }
    return _instance;
}

// Creates the adapter when the slot is empty: at first use, after Dispose or after a soft reset.
// The caller gets its own shared pointer, so an adapter in use outlives its replacement.
std::shared_ptr<IRegistryDataAdapter> RegistryDataAdapter::Instance() {
    std::shared_ptr<IRegistryDataAdapter>& instance = Slot();
    if (!instance) {
        instance = std::make_shared<RegistryDataAdapter>();
    }
    return instance;
}

// Passing null has the same effect as Dispose: the next Instance() makes the standard adapter.
void RegistryDataAdapter::SetInstance(std::shared_ptr<IRegistryDataAdapter> instance) {
    Slot() = std::move(instance);
}

void RegistryDataAdapter::Dispose() {
    Slot().reset();
}

std::shared_ptr<DC::DailyOfferServerData> RegistryDataAdapter::DailyOfferServerData() {
    return MetaRegistryData::DailyOfferServerData();
}

std::shared_ptr<DC::CardUpgradeServerData> RegistryDataAdapter::CardUpgradeBalance() {
    return RecordsRegistryData::CardUpgradeBalance();
}

std::shared_ptr<DC::Customization::CustomizationServerData> RegistryDataAdapter::CustomizationServerData() {
    return MetaRegistryData::CustomizationServerData();
}

std::shared_ptr<DC::ChestControllerData> RegistryDataAdapter::GetChestControllerData() {
    return MetaRegistryData::ChestControllerData();
}

std::shared_ptr<DC::AvatarList> RegistryDataAdapter::AvatarList() {
    return RecordsRegistryData::AvatarList();
}

std::shared_ptr<DC::PlayerServerData> RegistryDataAdapter::PlayerServerData() {
    return RecordsRegistryData::PlayerServerData();
}

std::vector<std::shared_ptr<DC::ITutorialStepServerData>> RegistryDataAdapter::TutorialStepServerData() {
    const auto& steps = MetaRegistryData::TutorialStepServerData();
    return {steps.begin(), steps.end()};
}

std::int32_t RegistryDataAdapter::NeedAmuletCountForUnlock() {
    const auto controller = MetaRegistryData::ChestControllerData();
    // The 0 returned here looks the same as a count of 0 in the record; only the log tells them
    // apart.
    if (!controller) {
        Engine::Log::Error("[RegistryDataAdapter] No ChestControllerData: amulet unlock count is 0");
        return 0;
    }
    return controller->KillsNeedCount;
}

std::shared_ptr<DC::FriendGiftBalanceData> RegistryDataAdapter::FriendGiftData() {
    return MetaRegistryData::FriendGiftData();
}

std::shared_ptr<DC::TrophyRoad::TrophyRoadServerData> RegistryDataAdapter::TrophyRoadServerData() {
    return MetaRegistryData::TrophyRoadServerData();
}

std::shared_ptr<DC::PlayerApplicationData> RegistryDataAdapter::PlayerApplicationData() {
    return RecordsRegistryData::PlayerApplicationData();
}

std::int32_t RegistryDataAdapter::MasterLeagueRatingStart() {
    return MasterLeagueStart(false);
}

std::int32_t RegistryDataAdapter::MasterLeagueLegendRating() {
    return MasterLeagueStart(true);
}

// Scans the records in order and tests the kind within the loop, so a record of another kind with
// the same identifier does not end the search. If "a" belongs first to a card and then to a skin,
// asking for skins returns the second.
std::shared_ptr<Identified> RegistryDataAdapter::GetDataById(std::string_view id, RecordKind kind) {
    for (auto& record : RegistryData::GetDataList<Identified>()) {
        if (record->Id == id && kind(*record)) {
            return record;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<Identified>> RegistryDataAdapter::GetDataList(RecordKind kind) {
    std::vector<std::shared_ptr<Identified>> list;
    for (auto& record : RegistryData::GetDataList<Identified>()) {
        // The kind is a plain function pointer because a virtual method cannot be a template; the
        // interface's typed form passes IsKind<T> and casts the results.
        if (kind(*record)) {
            list.push_back(std::move(record));
        }
    }
    return list;
}

std::shared_ptr<DC::TrophyRoad::NewLeagueServerData> RegistryDataAdapter::GetLeagueServerData(std::int32_t i) {
    const auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        Engine::Log::Error("[RegistryDataAdapter] No TrophyRoadServerData: no league " + std::to_string(i));
        return nullptr;
    }
    return road->GetLeagueServerData(i);
}

std::vector<std::shared_ptr<DC::SpecialOfferServerData>> RegistryDataAdapter::GetSpecialOfferServerDataList() {
    return MetaRegistryData::SpecialOfferServerData();
}

std::vector<std::shared_ptr<DC::SpecialOfferCellServerData>> RegistryDataAdapter::GetSpecialOfferItemServerDataList() {
    return MetaRegistryData::SpecialOfferItemServerData();
}

std::shared_ptr<DC::Meta::Store::IStoreServerData> RegistryDataAdapter::GetStoreServerData() {
    return MetaRegistryData::GetStoreServerData();
}

std::vector<std::shared_ptr<DC::Customization::ISkinServerData>> RegistryDataAdapter::GetAllSkinServerData() {
    std::vector<std::shared_ptr<DC::Customization::ISkinServerData>> skins;
    for (auto& skin : RegistryData::GetDataList<DC::Customization::SkinServerData>()) {
        // Hidden skins are left out of this list, but GetSkinServerData makes no such test.
        if (!skin->Hide) {
            skins.push_back(std::move(skin));
        }
    }
    return skins;
}

std::shared_ptr<DC::Customization::ISkinServerData> RegistryDataAdapter::GetSkinServerData(std::string_view id) {
    return RegistryData::GetDataById<DC::Customization::SkinServerData>(id);
}

std::shared_ptr<DC::Customization::ISkinMetaData> RegistryDataAdapter::GetSkinMetaData(std::string_view id) {
    return MetaRegistryData::GetSkinCardMetaById(id);
}

std::shared_ptr<DC::CardMetaData> RegistryDataAdapter::GetCardMetaDataById(std::string_view cardId) {
    return RecordsRegistryData::GetCardMetaDataById(cardId);
}

DC::TrophyRoad::League RegistryDataAdapter::GetLeagueByRating(std::int32_t rating) {
    const auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        Engine::Log::Error("[RegistryDataAdapter] No TrophyRoadServerData: rating " + std::to_string(rating) +
                           " is in league 0");
        // A league is returned by value, so there is no null to report the missing road with.
        return {};
    }
    return road->GetLeague(rating);
}

std::shared_ptr<DC::TrophyRoad::LeagueMetaData> RegistryDataAdapter::GetLeagueMetaDataById(std::string_view id) {
    return MetaRegistryData::GetLeagueMetaDataById(id);
}

} // namespace VT
