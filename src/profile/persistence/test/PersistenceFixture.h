/*
 * Wires a client, the service registry, a profile holder and the persistence manager to a test
 * backend, and supplies an operation whose behaviour is set through its data members. A test
 * executes such operations, pumps frames until a condition holds, and then compares the model, the
 * backend's document and the recorded requests. SetUp goes from the backend through the service
 * factories and the client to the registry, the holder and last the manager. TearDown clears the
 * service factories, which outlive the fixture, and searches the captured log for credentials.
 */
#pragma once

// The persistence queue against the test backend's profile routes: a manual-clock runtime, the service
// registry with the profile services, the profile holder with the player's profile, and the manager.

#include "backend/client/ServiceManager.h"
#include "backend/push/PushServices.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/service/ProfileService.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::PersistenceTest {

// An operation whose edit, member list, label and length (frames before it completes) the test sets.
class EditOperation : public Requests::AUpdateProfileOperation {
public:
    // False: the operation fails.
    std::function<bool(DataContainers::ProfileData&)> Edit = [](DataContainers::ProfileData&) { return true; };
    // Returned by Fields(). Without a value the save becomes a whole-record save, while an empty
    // list still means a partial save, only with no members in it.
    std::optional<std::vector<std::string>> Members;
    std::optional<std::string> Label;
    // With 0 and no WaitWhile the edit runs inside UpdateProfile itself and no task is created.
    int Frames = 0;
    // Holds the operation's sequence while it returns true.
    std::function<bool()> WaitWhile;
    // Counters instead of flags, so that a callback that runs twice is noticed. Completed counts
    // failures too, Succeeded does not.
    int Completed = 0;
    int Succeeded = 0;
    int Persisted = 0;

    // The edit adds to what the record holds instead of setting it, so a lost or repeated edit
    // shows in the total: 10 and then 1 must give 11.
    static std::shared_ptr<EditOperation> AddGold(int gold,
                                                  std::optional<std::vector<std::string>> members = {{"Monet"}}) {
        auto operation = std::make_shared<EditOperation>();
        operation->Edit = [gold](DataContainers::ProfileData& rod) {
            rod.Monet += gold;
            return true;
        };
        operation->Members = std::move(members);
        return operation;
    }

    std::optional<std::vector<std::string>> Fields() const override { return Members; }
    std::optional<std::string> SenderType() const override { return Label; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override {
        if (Frames == 0 && !WaitWhile) {
            // Failure is signalled by returning without calling onComplete; there is no separate
            // error path.
            if (Edit(rod)) {
                onComplete();
            }
            return std::nullopt;
        }
        return Run(rod, std::move(onComplete));
    }
    void OnOperationComplete(bool success) override {
        ++Completed;
        Succeeded += success ? 1 : 0;
    }
    void OnOperationPersisted() override { ++Persisted; }

private:
    // The coroutine keeps rod as a reference across its waits, so the caller's record must live
    // until the task ends. onComplete is taken by value and lives in the coroutine's own frame.
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
        for (int i = 0; i < Frames; ++i) {
            co_await Engine::NextFrame();
        }
        // Checked once per frame after the counted frames. The edit comes after all waiting, so an
        // operation held here has not touched the record yet.
        while (WaitWhile && WaitWhile()) {
            co_await Engine::NextFrame();
        }
        if (Edit(rod)) {
            onComplete();
        }
    }
};

struct PersistenceFixture : MetaTest::MetaFixture {
    static constexpr const char* Player = "player-1";

    // Declared first, so it exists before the runtime and the backend are built and is destroyed
    // after them.
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::unique_ptr<ProfileRoutes> profiles;
    std::shared_ptr<Engine::HttpClient> http;
    // The three component pointers come from AddComponent and are not deleted by the fixture.
    ServiceManager* registry = nullptr;
    Profile* holder = nullptr;
    PersistenceManager* manager = nullptr;
    std::shared_ptr<ProfileModel> model = std::make_shared<ProfileModel>();
    // Read through a lambda at each question of the manager, so a test can change it at any time.
    bool inMainMenu = true;

    void SetUp() override {
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(backend.Start());
        profiles = std::make_unique<ProfileRoutes>(backend, Player);
        profiles->SetDocument(R"({"UserId": "player-1", "Monet": 0})", 0);
        InstallProfileServiceFactories();
        InstallPushServiceFactories();
        http = std::make_shared<Engine::HttpClient>(runtime.Loop().MainThread(),
                                                    std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        BackendSettings settings;
        settings.Client = http;
        settings.CurrentUserId = [] { return std::string(Player); };
        registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        // Same player and same gold as the backend's document, so both sides start at 0 and the
        // expected totals are simply the sums of the edits.
        DataContainers::ProfileData start;
        start.UserId = Player;
        start.Monet = 0;
        model->UpdateFrom(start);
        holder->CurrentProfile(model);
        manager = Engine::GameObject::Create("Persistence").AddComponent<PersistenceManager>();
        manager->IsInMainMenu = [this] { return inMainMenu; };
        runtime.RunFrames(2, 1.0 / 60);
    }
    void TearDown() override {
        ServiceManager::SetServiceFactory(ServiceSlot::Profile, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Player, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Ping, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Time, nullptr);
        std::vector<std::string> secrets = backend.Credentials();
        EXPECT_TRUE(TestBackend::LogLinesRevealing(log.Entries(), secrets).empty());
    }

    ProfileService& Service() { return *ServiceManager::GetService<ProfileService>(); }

    // Frames of 1/60 s until the predicate holds; bounded in real time because the I/O is real.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 20) {
        return Testing::RunFramesUntil(runtime, done, seconds);
    }
    // Nothing queued, pending or on the wire.
    bool Idle() const {
        // All three are needed: an operation can be complete while its save is still on the wire,
        // and later changes can be pending behind that save.
        return manager->QueuedCount() == 0 && !manager->HasPendingSave() && !manager->HasSaveInTransit();
    }
    // In the order the backend lists them, with repeated sends included. The query is a separate
    // field, so whole and partial saves both match the path.
    std::vector<BackendRequest> Saves() const {
        std::vector<BackendRequest> saves;
        for (const BackendRequest& request : backend.Requests()) {
            if (request.Method == "PUT" && request.Path == "/profile/v1") {
                saves.push_back(request);
            }
        }
        return saves;
    }
};

} // namespace VT::PersistenceTest
