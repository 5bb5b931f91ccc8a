/*
 * Tests when refused purchase consumptions are retried, by driving two connection statuses by hand
 * and watching what lands in a recording queue. The fixture builds a profile with three purchases
 * and an environment that exposes the fake connections, then adds the checker and runs one frame.
 * Each test sets a status or calls the checker directly, then compares the queued operations with
 * the expected transactions. Queued operations stay pending until the test calls their completion
 * callback, which lets it observe the checker while retries are still running.
 */
#include "menu/services/ConsumeChecker.h"

#include "app/Telemetry.h"
#include "core/observables/ObservableValue.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/test/OperationTesting.h"
#include "profile/purchases/PurchaseOperations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Status = DataContainers::IAPTransactionStatus;

// Only the status matters to these tests; the other observables keep fixed values and Probe does
// nothing. It starts at Checking, so the first Yes counts as a change.
class FakeInternet final : public IInternetConnectionProbe {
public:
    ObservableValue<ITelemetryService*>& TelemetryService() override { return _service; }
    IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() override { return _errors; }
    IReadOnlyObservable<bool>& IsProbingNow() override { return _probing; }
    void Probe() override {}
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    ObservableConnectionStatus StatusValue{ConnectionStatus::Checking};

private:
    ObservableValue<ITelemetryService*> _service{nullptr};
    ObservableAggregateException _errors{nullptr};
    ObservableBoolean _probing{false};
};

class FakeServicesConnection final : public IServicesConnectionListener {
public:
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    ObservableConnectionStatus StatusValue{ConnectionStatus::No};
};

// The checker on the environment with its internet and services connection set by hand, over a profile
// whose purchases are t1 (consume refused), t2 (applied) and t3 (consume refused); the operations it runs
// are kept for the test to end.
struct ConsumeCheckerTest : ::testing::Test {
    // Members are destroyed in reverse order, so this one, declared first, goes last, after the
    // runtime and both fakes.
    Requests::Testing::StaticsReset statics;
    // Before the world, which unbinds the telemetry from them as it goes.
    FakeInternet internet;
    FakeServicesConnection services;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Requests::Testing::RecordingQueue queue;
    // Set to the component added in the constructor; the fixture doesn't delete it.
    Model::ConsumeChecker* checker = nullptr;

    ConsumeCheckerTest() {
        Engine::GameObject::Create("Profile").AddComponent<Profile>();
        DataContainers::ProfileData record;
        // Three records are made up front because the loop below assigns by index: i = 0 becomes
        // t1, i = 2 becomes t3.
        auto& records = record.InAppPurchaseTransactionDatas.emplace(3);
        const Status statuses[] = {Status::FailedConsuming, Status::Applied, Status::FailedConsuming};
        for (int i = 0; i < 3; ++i) {
            records[i].TransactionId = "t" + std::to_string(i + 1);
            records[i].Status = static_cast<std::int32_t>(statuses[i]);
        }
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(record);
        // Needs the Profile component created at the top of the constructor, as the model is
        // handed over through its instance.
        Profile::Instance()->CurrentProfile(model);

        Engine::GameObject& environment = Engine::GameObject::Create("Environment");
        Telemetry* telemetry = environment.AddComponent<Telemetry>();
        // Both fakes are in place before the checker is added and before the frame runs.
        telemetry->InternetConnectionProbe.Value(&internet);
        telemetry->ServicesConnectionListener.Value(&services);
        environment.AddComponent<EnvironmentSingleton>();
        checker = Engine::GameObject::Create("SDKs").AddComponent<Model::ConsumeChecker>();
        runtime.RunFrames(1, 0.02);
    }
    // The transactions of the consumptions queued so far.
    std::vector<std::string> Queued() const {
        std::vector<std::string> ids;
        for (const auto& entry : queue.Entries) {
            // A queued operation of another type gives a null pointer here: the expectation fails
            // and "?" is recorded, so nothing is dereferenced.
            auto retry = std::dynamic_pointer_cast<Requests::PlayerOfferDataProceed>(entry.Operation);
            EXPECT_TRUE(retry && retry->RetryFailedConsume);
            ids.push_back(retry ? retry->Data.TransactionId : "?");
        }
        return ids;
    }
};

TEST_F(ConsumeCheckerTest, TheInternetComingBackRetriesEachRefusedConsumeOnceAtATime) {
    EXPECT_TRUE(queue.Entries.empty()) << "nothing is retried at start-up";
    internet.StatusValue.Value(ConnectionStatus::Yes);
    // t2 is absent because its status is Applied.
    EXPECT_EQ(Queued(), (std::vector<std::string>{"t1", "t3"}));
    // Another trigger while they run starts nothing again.
    services.StatusValue.Value(ConnectionStatus::Yes);
    checker->TryToConsume();
    EXPECT_EQ(queue.Entries.size(), 2U);
    // t1's retry ends (refused again): the next trigger retries it alone.
    queue.Entries[0].Operation->OnOperationComplete(false);
    EXPECT_EQ(checker->ConsumingTransactions(), std::vector<std::string>{"t3"});
    checker->TryToConsume();
    EXPECT_EQ(Queued(), (std::vector<std::string>{"t1", "t3", "t1"}));
}

TEST_F(ConsumeCheckerTest, OnlyAChangeToYesTriggersAndTheServicesConnectionNeedsTheInternet) {
    services.StatusValue.Value(ConnectionStatus::Yes);
    EXPECT_TRUE(queue.Entries.empty()) << "the internet is not there yet";
    internet.StatusValue.Value(ConnectionStatus::Yes);
    ASSERT_EQ(queue.Entries.size(), 2U);
    // Ending both leaves no retry running, so a later trigger is free to queue them again.
    for (auto& entry : queue.Entries) {
        entry.Operation->OnOperationComplete(true);
    }
    internet.StatusValue.Value(ConnectionStatus::Yes);
    EXPECT_EQ(queue.Entries.size(), 2U) << "Yes to Yes is no change";
    // Dropping to No first makes the following Yes a real change. The profile's records still say
    // t1 and t3 were refused, so two more operations join the first two, giving 4.
    services.StatusValue.Value(ConnectionStatus::No);
    services.StatusValue.Value(ConnectionStatus::Yes);
    EXPECT_EQ(queue.Entries.size(), 4U);
}

} // namespace
} // namespace VT
