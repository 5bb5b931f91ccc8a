#pragma once

// The set-up of the collection's cases: spell-card records written per case, a local profile whose owned
// cards and decks a case sets, a runtime on a manual clock, and the profile operations run on the spot.

#include "testing/MetaFixture.h"

#include "data/profile/CardData.h"
#include "data/profile/LeagueData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace VT::CollectionTesting {

// Runs each operation on the profile's record at once and brings the model to the outcome; `refuse` makes
// every operation fail (nothing applied); `held` keeps them until Release.
struct ImmediateQueue : Requests::IProfileOperationQueue {
    std::shared_ptr<ProfileModel> model;
    DataContainers::ProfileData* record = nullptr;
    bool refuse = false;
    bool hold = false;
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> ran;
    std::vector<Requests::ProfileOperationQueue::Entry> held;

    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback profileUpdated,
                            Requests::PersistedCallback persisted) override;
    void Run(Requests::ProfileOperationQueue::Entry entry);
    // Runs the held operations in order.
    void Release();
};

struct CollectionFixture : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    DataContainers::ProfileData data;
    ImmediateQueue queue;

    CollectionFixture();
    ~CollectionFixture() override;

    // A spell card; `members` adds JSON members.
    void Weapon(const std::string& id, int rarity, int mana, const std::string& members = "") const;
    static std::shared_ptr<DataContainers::CardServerData> Record(const std::string& id) {
        return RegistryData::GetDataById<DataContainers::CardServerData>(id);
    }
    // The profile owns exactly these cards: (id, count, level).
    void Own(const std::vector<std::tuple<std::string, int, int>>& cards);
    // Five decks, `active` the active one; deck i holds decks[i].
    void Decks(const std::vector<std::vector<std::string>>& decks, int active = 0, std::vector<bool> locked = {});
    // The trophy road's leagues in order, numbered from 0, each with one stage.
    void Leagues(const std::vector<std::string>& guids) const;
    void PlayerLeague(int number);
    void Apply() { profile->UpdateFrom(data); }
    void Frames(int count, double dt = 0.05) { runtime.RunFrames(count, dt); }
    std::vector<std::string> Ran() const;
};

} // namespace VT::CollectionTesting
