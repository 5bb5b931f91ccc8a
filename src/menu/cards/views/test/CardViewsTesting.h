/*
 * Builds the small game the card view cases run in. The constructor writes the balance asset and
 * three cards, then hands one shared model to a Profile component, so views that look for the
 * local player and cases that use profile see the same model. Cards are read back through the
 * registry by id. Ownership changes go into a record that the model is updated from, which is how
 * watching views hear of them, and Frames moves the runtime on by a chosen step.
 */
#pragma once

// The set-up of the card views' cases: card and upgrade records written per case, a local profile whose
// owned cards a case sets, and a runtime on a manual clock.

#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/ItemDataView.h"
#include "testing/MetaFixture.h"

#include "data/profile/CardData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/time/Clock.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace VT::CardViewsTesting {

using MainMenuClasses::View::BaseItemClasses::CardBinder;
using MainMenuClasses::View::BaseItemClasses::ItemDataView;

struct CardViewsFixture : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Takes the clock at construction, so clock has to stay declared above it: members are
    // initialised in declaration order.
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    // Kept between calls: Own replaces only CardsIds, so a deck or league that a case has put in
    // here goes along with each later update.
    DataContainers::ProfileData data;
    std::shared_ptr<DataContainers::CardViewResources> resources =
        std::make_shared<DataContainers::CardViewResources>();

    CardViewsFixture() {
        // Common: levels 0 to 3 need 2, 4 and 10 copies, 5 more at the top, 10 gold a surplus copy. Rare
        // tops out at level 4.
        Asset("DataContainers/Server/UpgradeCardBalance", "VT.DataContainers.CardUpgradeServerData",
              "\"CommonCount\": [0, 2, 4, 10], \"RareCount\": [0, 1, 1, 1, 1], \"EpicCount\": [0, 3], "
              "\"LegendaryCount\": [0, 3], \"CommonLimit\": 5, \"RareLimit\": 7, \"CommonCardPrice\": 10");
        Weapon("fire", 0, 4);
        Weapon("ice", 1, 2);
        Weapon("void", 0, 0, "\"IsEmptyCard\": true");
        resources->CommonBarFill = Sprite("common fill");
        resources->ReadyForUpgradeBarFill = Sprite("ready fill");
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
    }

    static std::shared_ptr<Engine::Sprite> Sprite(const std::string& name) {
        return Engine::Sprite::Create(name, {10, 10});
    }
    // members is raw JSON added after a comma, so void ends in "ManaCost": 0, "IsEmptyCard": true,
    // while an empty string adds no comma.
    void Weapon(const std::string& id, int rarity, int mana, const std::string& members = "") const {
        Asset("DataContainers/Server/Cards/" + id, "VT.DataContainers.WeaponCardServerData",
              "\"Id\": \"" + id + "\", \"NameId\": \"NAME_" + id + "\", \"Rarity\": " + std::to_string(rarity) +
                  ", \"ManaCost\": " + std::to_string(mana) + (members.empty() ? "" : ", " + members));
    }
    static std::shared_ptr<DataContainers::CardServerData> Card(const std::string& id) {
        return RegistryData::GetDataById<DataContainers::CardServerData>(id);
    }
    // The local profile owns exactly these cards: (id, count, level).
    void Own(const std::vector<std::tuple<std::string, int, int>>& cards) { Own(*profile, data, cards); }
    // The list replaces the old one, so a card left out stops being owned. Only id, count and
    // level are filled in, so sending a card again this way also clears an earlier IsNew.
    static void Own(ProfileModel& model, DataContainers::ProfileData& record,
                    const std::vector<std::tuple<std::string, int, int>>& cards) {
        std::vector<DataContainers::CardData> list;
        for (const auto& [id, count, level] : cards) {
            DataContainers::CardData card;
            card.Id = id;
            card.Count = count;
            card.Level = level;
            list.push_back(card);
        }
        record.CardsIds = list;
        model.UpdateFrom(record);
    }
    void Frames(int count, double dt = 0.05) { runtime.RunFrames(count, dt); }
};

} // namespace VT::CardViewsTesting
