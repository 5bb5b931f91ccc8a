/*
 * Sets up a small running menu for the currency tests: data records written as JSON to a temporary
 * directory, a sound table, a profile with a balance, and the currency flights with their
 * counters. A test changes the player through the record, which is pushed into the profile model,
 * and moves time with Frames or Seconds. The audio system, the resources and the registry are
 * global, so the constructor resets audio and registry before use and the destructor clears audio
 * and resources again.
 */
#pragma once

#include "app/audio/UISound.h"
#include "data/meta/CurrencyServerData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu::Testing {

// The menu's currency flights as the client builds them, over a player with 1000 gold and 50 gems, with the
// interface sounds of the flights in the sound table.
struct CurrencyFixture : ::testing::Test {
    Engine::Testing::TempDir root;
    // Declared before the runtime, which is constructed from it; members are built in the order
    // they stand here.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    // Set at the end of the constructor; the fixture does not delete it.
    Engine::GameObject* flights = nullptr;

    // Shared by the registration and by Played, so both speak of the same event: "get_gold"
    // becomes "event:/SOUND/base/get_gold".
    static std::string SoundPath(const std::string& id) { return "event:/SOUND/base/" + id; }

    // Writes one record file. The members are the inside of the JSON object without its braces,
    // and the type name is put in front of them as "$type".
    void Asset(const std::string& path, const std::string& type, const std::string& members) const {
        root.Write(path + ".json",
                   R"({"$type": "VT.DataContainers.)" + type + R"(, VT.DataContainer", )" + members + "}");
    }

    CurrencyFixture() {
        // A common card holds 20 copies at level 0 (4 above the 16 its levels take); a copy sells for 20 gold.
        root.Write("Localization/English.json", "{\"Culture\": \"en-US\"}");
        Asset("DataContainers/Server/Cards/200002", "CardServerData", R"("Id": "200002", "Rarity": 0)");
        // A rare card holds 4 and sells for nothing.
        Asset("DataContainers/Server/Cards/200003", "CardServerData", R"("Id": "200003", "Rarity": 1)");
        // The maximum is the sum of the counts plus the limit: 0 + 2 + 4 + 10 + 4 = 20 for a
        // common card and 0 + 2 + 2 = 4 for a rare one. No rare price is given, which is why rare
        // copies bring nothing.
        Asset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
              R"("CommonCount": [0, 2, 4, 10], "CommonLimit": 4, "CommonCardPrice": 20, "RareCount": [0, 2],)"
              R"( "RareLimit": 2)");
        Asset("DataContainers/Server/Currencies/gold", "CurrencyServerData",
              R"("Id": "gold", "PriceType": 1, "ShardCount": 50)");
        // The files are all written by now, so whatever loads from this root finds them.
        Engine::Resources::SetRoot(root.Path().string());
        RegistryData::Holder();
        VT::Testing::SimulateSoftReset();
        Engine::AudioSystem::Reset();
        Engine::GameObject& sounds = Engine::GameObject::Create("Sounds");
        auto* table = sounds.AddComponent<UISound>();
        for (const char* id : {"get_gems", "get_gold", "get_token", "count_gems", "count_gold", "count_token"}) {
            Engine::AudioSystem::RegisterEvent({.path = SoundPath(id), .length = 0.5F});
            // The table entry and the registered event must carry the same path, or a sound asked
            // for by id would lead to no event.
            table->_audioEvents.push_back({id, AudioEvent(SoundPath(id))});
        }
        // Filled in before the holder receives the model, so the holder never sees an empty
        // balance.
        Balance(1000, 50);
        Profile* holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        holder->CurrentProfile(profile);
        flights = &AddCurrencyFlights(Engine::CreateUIObject("MenuCanvas"));
        // Quarter seconds keep the clock exact for the counters' one-second edge.
        Frames(1, 0.25);
    }
    // The body runs before the members are destroyed, so the resource root is released while the
    // temporary directory still exists.
    ~CurrencyFixture() override {
        Engine::AudioSystem::Reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
    }

    // Kept between updates: a new balance leaves the cards a test has put in here as they were.
    DataContainers::ProfileData record;
    void Balance(int gold, int gems) {
        record.Monet = gold;
        record.Gems = gems;
        profile->UpdateFrom(record);
    }
    void Frames(int count, double dt = 0.02) { runtime.RunFrames(count, dt); }
    // The added half rounds to the nearest frame: 0.3 s at 0.02 is 15 frames even if the division
    // comes out slightly below 15.
    void Seconds(double seconds, double dt = 0.02) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

    // These accessors dereference the instance without a check, so they need the object to be
    // alive.
    static BuyCurrencyAnimation& Flight() { return *BuyCurrencyAnimation::Instance(); }
    static FakeCoinsPanelView& Coins() { return *FakeCoinsPanelView::Instance(); }
    static FakeGemsPanelView& Gems() { return *FakeGemsPanelView::Instance(); }
    // Every type other than Gold gets the id "gems", so the id is meaningful for gold and gems
    // only.
    static DataContainers::CurrencyServerData Currency(DataContainers::PriceType type, int shards) {
        DataContainers::CurrencyServerData currency;
        currency.Id = type == DataContainers::PriceType::Gold ? "gold" : "gems";
        currency.PriceType = type;
        currency.ShardCount = shards;
        return currency;
    }
    static int Played(const std::string& id) { return Engine::AudioSystem::Recorder().Played(SoundPath(id)); }
    // The elements of the flights still in the scene.
    int Elements() const {
        const Engine::Transform& node = Flight().transform();
        return node.childCount();
    }
};

} // namespace VT::MainMenu::Testing
