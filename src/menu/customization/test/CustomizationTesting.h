#pragma once

// The profile, game data and operation queue the customization window's parts are tried against.

#include "core/observables/ObservableCollection.h"
#include "core/observables/ReadOnlyObservable.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/SkinServerData.h"
#include "data/profile/ProfileCustomizationData.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CustomizationModels.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::MainMenuClasses::Customization::Testing {

using Item = std::shared_ptr<DataContainers::Customization::ISkinServerData>;

class Registry final : public RegistryDataAdapter {
public:
    std::vector<Item> Skins;
    void Add(const std::string& id, DataContainers::Customization::SlotType slot, const std::string& base = "",
             DataContainers::Customization::SkinRarity rarity = DataContainers::Customization::SkinRarity::Basic) {
        auto skin = std::make_shared<DataContainers::Customization::SkinServerData>();
        skin->Id = id;
        skin->Slot = slot;
        skin->BaseSkinId = base;
        skin->Rarity = rarity;
        Skins.push_back(std::move(skin));
    }
    std::vector<Item> GetAllSkinServerData() override { return Skins; }
    Item GetSkinServerData(std::string_view id) override {
        for (const Item& skin : Skins) {
            if (skin->GetId() == id) {
                return skin;
            }
        }
        return nullptr;
    }
};

class Player final : public PlayerClientDataAdapter {
public:
    ObservableCollection<std::shared_ptr<Models::ProfileInventoryItemModel>> Items{
        [](const auto& a, const auto& b) { return a == b; }};
    ObservedProperty<std::shared_ptr<Models::ProfileCustomizationModel>> Worn{
        std::make_shared<Models::ProfileCustomizationModel>()};
    std::map<std::string, std::string> Recolors;

    ModelCollection<Models::ProfileInventoryItemModel>& Inventory() override { return Items; }
    ModelValue<Models::ProfileCustomizationModel>& Customization() override { return Worn; }
    const std::map<std::string, std::string>& CustomizationChosenRecolors() override { return Recolors; }

    // Adds entries after those already held (id, is new), keeping the held ones so only the new are announced.
    void Own(const std::vector<std::pair<std::string, bool>>& items) {
        std::vector<std::shared_ptr<Models::ProfileInventoryItemModel>> list = Items.Value();
        for (const auto& [id, isNew] : items) {
            list.push_back(std::make_shared<Models::ProfileInventoryItemModel>());
            list.back()->ItemId = id;
            list.back()->IsNew = isNew;
        }
        Items.SetData(std::move(list));
    }
    // Brings the worn model to the record, as the profile does once an operation is applied.
    void Wear(const std::string& skin, const std::string& weapon) {
        DataContainers::ProfileCustomizationData record;
        record.SkinId = skin;
        record.WeaponId = weapon;
        Worn.Value()->UpdateFrom(record);
    }
};

struct Queue final : Requests::IProfileOperationQueue {
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> Executed;
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback, Requests::PersistedCallback) override {
        Executed.push_back(std::move(operation));
    }
};

// The game data, the profile and the operation queue a part is tried against, with the scene it lives in.
struct ProfileParts {
    // The profile outlives the scene, whose objects go with the runtime.
    Registry registry;
    Player player;
    Queue queue;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};

    ProfileParts() { Requests::ProfileOperationQueue::Install(queue); }
    ~ProfileParts() { Requests::ProfileOperationQueue::Uninstall(queue); }
    ProfileParts(const ProfileParts&) = delete;
    ProfileParts& operator=(const ProfileParts&) = delete;
};

struct ProfileFixture : ::testing::Test, ProfileParts {};

inline std::vector<std::string> Ids(const std::vector<Item>& items) {
    std::vector<std::string> ids;
    for (const Item& item : items) {
        ids.push_back(item ? item->GetId() : "<none>");
    }
    return ids;
}

} // namespace VT::MainMenuClasses::Customization::Testing
