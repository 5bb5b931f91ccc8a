#pragma once

// The set-up the quest tests share: quest records in the game data, a profile holder with a current profile,
// and a queue that applies executed profile operations to that profile's record when the test says so.

#include "testing/MetaFixture.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTimeInformer.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/DateTime.h"
#include "data/profile/DailyQuestData.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/http/HttpClient.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "menu/services/MatchmakingPushService.h"
#include "menu/services/MenuServices.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "testbackend/TestBackend.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::QuestTest {

// A child object of the parent with the component; the object alone.
inline Engine::GameObject* ChildObject(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& child = Engine::GameObject::Create(name);
    child.transform().SetParent(&parent.transform(), false);
    return &child;
}
template <class T> T* Child(Engine::GameObject& parent, const std::string& name) {
    return ChildObject(parent, name)->AddComponent<T>();
}

// Applies what it was handed, in order, on the record, then refreshes the profile model from it.
struct ApplyingQueue final : Requests::IProfileOperationQueue {
    std::vector<Requests::ProfileOperationQueue::Entry> waiting;
    DataContainers::ProfileData* record = nullptr;
    std::shared_ptr<ProfileModel> model;
    Engine::Runtime* runtime = nullptr;
    // Class names of everything handed over, in order.
    std::vector<std::string> handed;

    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback updated, Requests::PersistedCallback persisted) override {
        handed.push_back(operation->ClassName());
        waiting.push_back({std::move(operation), std::move(updated), std::move(persisted)});
    }
    // Runs the waiting operations (and any they queue meanwhile).
    void ApplyAll() {
        while (!waiting.empty()) {
            Requests::ProfileOperationQueue::Entry entry = std::move(waiting.front());
            waiting.erase(waiting.begin());
            const bool done = ApplyOnRecord(entry);
            Answer(entry, done);
        }
    }
    // Applies the entry on the record, running frames while its sequence runs; true when it completed.
    bool ApplyOnRecord(Requests::ProfileOperationQueue::Entry& entry) {
        auto done = std::make_shared<bool>(false);
        std::optional<Engine::Task<>> sequence = entry.Operation->UpdateProfile(*record, [done] { *done = true; });
        if (sequence) {
            auto ended = std::make_shared<bool>(false);
            runtime->Tasks().Start(Wrap(std::move(*sequence), ended));
            for (int i = 0; i < 20 && !*ended; ++i) {
                runtime->RunFrame();
            }
        }
        return *done;
    }
    // Hands the outcome to the caller without running a frame: the profile first, then its callbacks.
    void Answer(Requests::ProfileOperationQueue::Entry& entry, bool done) {
        if (done) {
            model->UpdateFrom(*record);
        }
        entry.ProfileUpdated(done);
        if (done) {
            entry.Persisted();
        }
    }
    static Engine::Task<> Wrap(Engine::Task<> sequence, std::shared_ptr<bool> ended) {
        co_await std::move(sequence);
        *ended = true;
    }
};

// A server clock the test sets, going on with the world's game time; its updates are raised by the test.
struct ManualServerClock final : IServerTimeInformer {
    DateTime setTo = DateTime(2026, 3, 10, 12, 0, 0);
    double setAt = 0;
    bool initialized = true;
    Engine::Event<void()> updated;
    void Set(DateTime now) {
        setTo = now;
        setAt = Engine::Time::timeAsDouble();
    }
    DateTime Now() const override { return setTo.AddSeconds(Engine::Time::timeAsDouble() - setAt); }
    DateTime Tomorrow() const override { return Now().Date().Add(TimeSpan::FromDays(1)); }
    DateTime UtcNow() const override { return Now(); }
    bool IsInitialized() const override { return initialized; }
    Engine::Event<void()>& OnServerTimeUpdated() override { return updated; }
    void WaitInitialize(std::function<void()> callback) override { callback(); }
};

// Keeps what Execute hands it; settled by the test, or at once with success while `settleAtOnce` holds.
struct HoldingQueue final : Requests::IProfileOperationQueue {
    std::vector<Requests::ProfileOperationQueue::Entry> held;
    std::vector<std::string> handed;
    bool settleAtOnce = false;

    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback updated, Requests::PersistedCallback persisted) override {
        handed.push_back(operation->ClassName());
        held.push_back({std::move(operation), std::move(updated), std::move(persisted)});
        if (settleAtOnce) {
            Settle(held.size() - 1, true);
        }
    }
    void Settle(std::size_t index, bool success) {
        auto updated = std::move(held.at(index).ProfileUpdated);
        if (updated) {
            updated(success);
        }
    }
    int Count(const std::string& className) const {
        return static_cast<int>(std::count(handed.begin(), handed.end(), className));
    }
    template <class T> std::shared_ptr<T> Last() const {
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            if (auto typed = std::dynamic_pointer_cast<T>(it->Operation)) {
                return typed;
            }
        }
        return nullptr;
    }
};

struct QuestFixture : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    DataContainers::ProfileData record;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    ApplyingQueue queue;
    TestBackend backend;

    QuestFixture() {
        Asset("DataContainers/Server/DailyQuests/Difficulties/easy", "VT.DataContainers.DailyQuestDifficultyServerData",
              R"("Id": "easy", "Difficulty": 1)");
        record.UserId = "me";
        record.Tutorial_Big_State = 4;
        record.CurrentDailyQuestList.emplace();
        queue.record = &record;
        queue.model = profile;
        queue.runtime = &runtime;
        Requests::ProfileOperationQueue::Install(queue);
    }
    ~QuestFixture() override {
        Requests::ProfileOperationQueue::Uninstall(queue);
        ServiceManager::SetServiceFactory(ServiceSlot::Matchmaking, {});
    }

    // A quest record with the trigger name and further members; its objective is `objective` at any level.
    void QuestRecord(const std::string& id, const std::string& trigger, int objective = 5,
                     const std::string& members = "") const {
        Asset("DataContainers/Server/DailyQuests/Quests/" + id, "VT.DataContainers.DailyQuestServerData",
              "\"Id\": \"" + id + "\", \"Type\": 2, \"Name\": \"NAME_" + id + "\", \"TriggerName\": \"" + trigger +
                  "\", \"Easy\": [" + std::to_string(objective) + "]" + (members.empty() ? "" : ", " + members));
    }
    // Gold and quest points as currencies, paid by the reward records "r_gold" and "r_points".
    void GoldAndQuestPointRewards() const {
        for (const auto& [id, type] :
             std::vector<std::pair<std::string, int>>{{"gold", 1}, {"quest_point_currency", 4}}) {
            Asset("DataContainers/Server/Currencies/" + id, "VT.DataContainers.CurrencyServerData",
                  "\"Id\": \"" + id + "\", \"PriceType\": " + std::to_string(type) + ", \"ShardCount\": 5");
        }
        Asset("DataContainers/Server/DailyQuests/Rewards/r_gold", "VT.DataContainers.DailyQuestRewardServerData",
              R"("Id": "r_gold", "Type": 1, "PriceType": 1)");
        Asset("DataContainers/Server/DailyQuests/Rewards/r_points", "VT.DataContainers.DailyQuestRewardServerData",
              R"("Id": "r_points", "Type": 2)");
    }
    DataContainers::DailyQuestData& AddQuest(const std::string& guid, const std::string& id, int progress = 0) {
        auto& quest = record.CurrentDailyQuestList->emplace_back();
        quest.GUID = guid;
        quest.Id = id;
        quest.DifficultyId = "easy";
        quest.Progress = progress;
        return quest;
    }
    const DataContainers::DailyQuestData* Stored(const std::string& guid) const {
        for (const auto& quest : *record.CurrentDailyQuestList) {
            if (quest.GUID == guid) {
                return &quest;
            }
        }
        return nullptr;
    }
    // The profile holder with the record as its current profile.
    void HoldProfile() {
        profile->UpdateFrom(record);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
    }
    void Frames(int count) { runtime.RunFrames(count, 0.05); }
    // Whole frames of `step` seconds until `seconds` have passed.
    void Seconds(double seconds, double step = 0.05) {
        runtime.RunFrames(static_cast<int>(seconds / step + 0.5), step);
    }
    // The backend services against the test backend: the registry is ready and the push services exist.
    void StartServices() {
        ASSERT_TRUE(backend.Start());
        Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        InstallMenuServices();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.CurrentUserId = [] { return std::string("me"); };
        Engine::GameObject::Create("Services")
            .AddComponent<ServiceManager>(settings)
            ->SetDefaultEndpoint(backend.Host());
    }
    static Transport::MatchmakingService* PushService() {
        return dynamic_cast<Transport::MatchmakingService*>(ServiceManager::GetService<MatchmakingService>().Get());
    }
};

} // namespace VT::QuestTest
