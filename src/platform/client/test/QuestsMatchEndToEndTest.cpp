// A match played in process advances a saved daily quest: each client's world is built by the client's own
// assembly (its application object's controllers and the parts its start-up hands the battle scene), and a
// cast of the local player's own hand ends as a progress operation applied to the stored profile.
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "menu/quests/GameplayQuests.h"

#include "testing/match/scene/SceneMatch.h"

#include "app/Application.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "data/profile/DailyQuestData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/http/HttpClient.h"
#include "engine/resources/Resources.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"
#include "platform/client/ClientPlatform.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "testbackend/TestBackend.h"
#include "testing/SoftReset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using SceneMatchTest::ScenePeer;

// Applies what it is handed on the stored profile inside the client's world, then refreshes the client's
// profile model from it: the persistence queue's part, without the network.
struct StoringQueue final : Requests::IProfileOperationQueue {
    std::vector<Requests::ProfileOperationQueue::Entry> waiting;
    DataContainers::ProfileData* record = nullptr;
    std::vector<std::string> handed;

    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback updated, Requests::PersistedCallback persisted) override {
        handed.push_back(operation->ClassName());
        waiting.push_back({std::move(operation), std::move(updated), std::move(persisted)});
    }
    // Only operations that finish at once: a progress change does.
    void ApplyAll() {
        while (!waiting.empty()) {
            Requests::ProfileOperationQueue::Entry entry = std::move(waiting.front());
            waiting.erase(waiting.begin());
            bool done = false;
            std::optional<Engine::Task<>> sequence = entry.Operation->UpdateProfile(*record, [&done] { done = true; });
            if (done) {
                Profile::Current()->UpdateFrom(*record);
            }
            entry.ProfileUpdated(done);
            if (done) {
                entry.Persisted();
            }
        }
    }
};

struct QuestsMatchEndToEndTest : ::testing::Test, SceneMatchTest::SceneMatch {
    static constexpr const char* Quest = "quest_use_cheap_cards";
    TestBackend backend;
    DataContainers::ProfileData record;
    StoringQueue queue;
    ClientLayers layers;
    ScenePeer* server = nullptr;
    ScenePeer* first = nullptr;
    ScenePeer* second = nullptr;

    QuestsMatchEndToEndTest() : SceneMatch(0.0625) {
        Engine::Resources::UnloadAll();
        Testing::SimulateSoftReset();
        queue.record = &record;
    }
    ~QuestsMatchEndToEndTest() override {
        Requests::ProfileOperationQueue::Uninstall(queue);
        ServiceManager::SetServiceFactory(ServiceSlot::Matchmaking, {});
    }
    template <class F> auto On(ScenePeer& peer, F&& call) { return peer.World->Run(std::forward<F>(call)); }

    // The client's half of its start-up that the quests need: its services against the test backend, its
    // stored profile with one quest, and the trigger system on its application object.
    void StartClientQuests(ScenePeer& client) {
        On(client, [this] {
            Engine::GameObject& clients = Engine::GameObject::Create("Clients");
            DontDestroyOnLoadRegistry::DontDestroyOnLoad(clients);
            clients.AddComponent<WebSocketHandler>();
            BackendSettings settings;
            settings.Client = std::make_shared<Engine::HttpClient>(
                Engine::World::Current()->MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
            settings.CurrentUserId = [] { return std::string("u1"); };
            Engine::GameObject::Create("Services")
                .AddComponent<ServiceManager>(settings)
                ->SetDefaultEndpoint(backend.Host());
            record.UserId = "u1";
            record.Nickname = "u1";
            record.Tutorial_Big_State = 4;
            auto& quest = record.CurrentDailyQuestList.emplace().emplace_back();
            quest.GUID = "q1";
            quest.Id = Quest;
            quest.DifficultyId = "500002";
            Profile::Current()->UpdateFrom(record);
            Requests::ProfileOperationQueue::Install(queue);
            // The application object outlives the scene loads, as the application's does.
            Engine::GameObject& application = Engine::GameObject::Create("Application");
            DontDestroyOnLoadRegistry::DontDestroyOnLoad(application);
            application.AddComponent<ApplicationSingleton>();
            layers.AddMatchmaking(application);
        });
    }
    // The client's persistent parts the start-up builds from its templates, the battle scene's among them.
    void AssembleClient(ScenePeer& client) {
        On(client, [this] {
            layers = Platform::AssembleClientLayers();
            Engine::GameObject& music = Engine::GameObject::Create("MusicSystem");
            DontDestroyOnLoadRegistry::DontDestroyOnLoad(music);
            layers.AddToTemplate("Prefabs/Model/MusicSystem", music);
        });
    }
    int StoredProgress() const {
        return record.CurrentDailyQuestList && !record.CurrentDailyQuestList->empty()
                   ? record.CurrentDailyQuestList->front().Progress
                   : -1;
    }
};

TEST_F(QuestsMatchEndToEndTest, ACheapCastInAMatchAdvancesTheStoredQuestOnlyOnTheCastersClient) {
    ASSERT_TRUE(backend.Start());
    server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9741"});
    first = &Client("u1", 9741);
    second = &Client("u2", 9741);
    ASSERT_TRUE(server->Started && first->Started && second->Started);
    for (ScenePeer* client : {first, second}) {
        AssembleClient(*client);
    }
    StartClientQuests(*first);
    for (ScenePeer* client : {first, second}) {
        ASSERT_TRUE(StepUntil([&] { return On(*client, [] { return Player::My() != nullptr; }); }, 2000));
    }
    ASSERT_TRUE(StartWithBots(*server, 0));
    ASSERT_TRUE(StepUntil(
        [&] {
            return On(*first, [] {
                auto* system = MainMenu::DailyQuestTriggerSystem::Instance();
                return system && system->Started() && MainMenu::GameplayQuests::Current();
            });
        },
        600))
        << On(*first, [] {
               auto* system = MainMenu::DailyQuestTriggerSystem::Instance();
               return std::string(system ? (system->Started() ? "started" : "waiting") : "no system") +
                      (MainMenu::GameplayQuests::Current() ? ", tracking" : ", no tracker") +
                      (ServiceManager::IsReady() ? ", services" : ", no services");
           });
    std::string cheap;
    On(*first, [&] {
        for (const auto& card : RegistryData::GetDataList<DataContainers::WeaponCardServerData>()) {
            if (card && card->ManaCost() == 3) {
                cheap = card->Id;
                break;
            }
        }
    });
    ASSERT_FALSE(cheap.empty());
    // The other client's cast is not mine.
    On(*second, [&] { Player::My()->AbilitiesBehaviour->OnAbilityUse.Invoke(Player::My()->AsNetId(), cheap, false); });
    Step(2);
    EXPECT_TRUE(queue.waiting.empty());
    On(*first, [&] { Player::My()->AbilitiesBehaviour->OnAbilityUse.Invoke(Player::My()->AsNetId(), cheap, false); });
    Step(2);
    ASSERT_EQ(queue.waiting.size(), 1U) << "one progress operation for the one matching quest";
    EXPECT_EQ(queue.handed.back(), "DailyQuestChangeProgressRequest");
    On(*first, [&] { queue.ApplyAll(); });
    EXPECT_EQ(StoredProgress(), 1) << "the stored quest holds the match's progress";
    On(*first, [&] {
        ASSERT_FALSE(Profile::Current()->CurrentDailyQuestList().Value().empty());
        EXPECT_EQ(Profile::Current()->CurrentDailyQuestList().Value().front()->Progress().Value(), 1);
    });
}

} // namespace
} // namespace VT::QuestTest
