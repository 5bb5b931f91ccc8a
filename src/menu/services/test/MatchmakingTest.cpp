/*
 * Drives the Matchmaking component through its states, from Preparing over SearchRequested,
 * Searching and Placing to Complete and back to None, and checks the result each search ends with.
 * Three inputs move it: answers from a local HTTP test backend, pushes handed directly to the
 * WebSocketHandler, and probe values set by hand. Time comes from a manual clock, so time-outs are
 * reached by running frames. A state subscriber records every change with the facts visible at
 * that moment, because those facts are cleared again when the search returns to None.
 */
#include "menu/services/Matchmaking.h"

#include "app/Telemetry.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/observables/ObservableValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "menu/services/MatchmakingPushService.h"
#include "menu/services/MenuServices.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Model::Matchmaking;
using R = MatchmakingResult;
using St = MatchmakingState;

// Implements the members the internet and latency probe interfaces have in common, with the
// interface as the template argument so that one body serves both.
template <class I> class FakeProbe : public I {
public:
    ObservableValue<ITelemetryService*>& TelemetryService() override { return _service; }
    IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() override { return _errors; }
    IReadOnlyObservable<bool>& IsProbingNow() override { return Probing; }
    // Counts the request and nothing else. Probing stays as the test set it, so a test decides
    // when a measurement starts and ends.
    void Probe() override { ++Probes; }

    ObservableBoolean Probing{false};
    int Probes = 0;

private:
    ObservableValue<ITelemetryService*> _service{nullptr};
    ObservableAggregateException _errors{nullptr};
};

// Reports a connection until a test sets StatusValue to No.
class OnlineInternet final : public FakeProbe<IInternetConnectionProbe> {
public:
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    ObservableConnectionStatus StatusValue{ConnectionStatus::Yes};
};

class FakeLatencies final : public FakeProbe<IRegionsLatenciesProbe> {
public:
    IReadOnlyObservable<LatencyQuality>& Quality() override { return QualityValue; }
    IReadOnlyObservable<LatencyMap>& Latencies() override { return LatenciesValue; }
    ObservableLatencyQuality QualityValue{LatencyQuality::Optimal};
    // A null map means that no latencies have been measured; the search request then carries null
    // pings.
    ObservableValue<LatencyMap> LatenciesValue{nullptr};
};

class OnlineServicesConnection final : public IServicesConnectionListener {
public:
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    ObservableConnectionStatus StatusValue{ConnectionStatus::Yes};
};

using Testing::Dt;

// A squad of the player alone, not ready.
std::shared_ptr<SquadModel> OneSquad() {
    DataContainers::SquadData record;
    record.Id = "s-1";
    record.Players = std::vector<std::string>{"user-1"};
    return SquadModel::FromRecord(record);
}

// The client's matchmaking service on a registry pointed at the test backend, the push handler the pushes
// are handed to, the environment with its internet and latency probes set by hand, and the search
// component; every state change is recorded with the match facts seen at that moment.
struct MatchmakingTest : ::testing::Test {
    // A copy of the component's facts at one state change. Reading them from the component after
    // the search would show the cleared values instead.
    struct Seen {
        St State;
        R Result;
        std::string Address;
        std::int32_t Port;
        std::string MatchId;
        std::string PlayerSessionId;
        std::int32_t BalanceVersion;
    };

    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    // Static, so these outlive the runtime and the components that hold pointers to them. Their
    // values therefore carry over from one test to the next, and SetUp has to reset whatever a
    // test may change.
    static inline OnlineInternet internet;
    static inline FakeLatencies latencies;
    static inline OnlineServicesConnection servicesConnection;
    WebSocketHandler* push = nullptr;
    Telemetry* telemetry = nullptr;
    Matchmaking* matchmaking = nullptr;
    Transport::MatchmakingService* service = nullptr;
    // Shared with the state subscriber, which the world may still call while the fixture goes.
    std::shared_ptr<std::vector<Seen>> seenLog = std::make_shared<std::vector<Seen>>();
    // Refers to the vector owned by seenLog and must be declared after it, because members are
    // initialized in declaration order. Clearing it empties the very list the subscriber writes
    // to.
    std::vector<Seen>& seen = *seenLog;
    // Read by the route each time a search arrives, so a test can change the answer after SetUp
    // has run.
    int searchAnswerStatus = 200;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        backend.Route("POST", "/match/v1", [this](const BackendRequest&) {
            BackendResponse response;
            response.Status = searchAnswerStatus;
            return response;
        });
        backend.Route("DELETE", "/match/v1", [](const BackendRequest&) { return BackendResponse{}; });
        push = Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        InstallMenuServices();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.CurrentUserId = [] { return std::string("user-1"); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        // Null if some other class fills the matchmaking slot, which the assertion below turns
        // into a clear failure.
        service = dynamic_cast<Transport::MatchmakingService*>(ServiceManager::GetService<MatchmakingService>().Get());
        ASSERT_NE(service, nullptr) << "the client's service fills the matchmaking slot";

        Engine::GameObject& environment = Engine::GameObject::Create("Environment");
        telemetry = environment.AddComponent<Telemetry>();
        // Undoes what an earlier test left in the shared probes, such as a lost connection or a
        // running measurement.
        internet.StatusValue.Value(ConnectionStatus::Yes);
        latencies.QualityValue.Value(LatencyQuality::Optimal);
        latencies.Probing.Value(false);
        latencies.LatenciesValue.Value(nullptr);
        latencies.Probes = 0;
        // The probes are in place before the singleton and the search component are added, so
        // neither starts out with an environment that has none.
        telemetry->InternetConnectionProbe.Value(&internet);
        telemetry->RegionsLatenciesProbe.Value(&latencies);
        telemetry->ServicesConnectionListener.Value(&servicesConnection);
        environment.AddComponent<EnvironmentSingleton>();

        Engine::GameObject& application = Engine::GameObject::Create("Application");
        Matchmaking::AddComponent(application);
        matchmaking = application.GetComponent<Matchmaking>();
        ASSERT_NE(matchmaking, nullptr);
        // The handler holds its own reference to the list and does not capture the fixture, so it
        // never touches a fixture member.
        matchmaking->StateObservation().Subscribe({[records = seenLog](VT::Matchmaking* m, St, St state) {
            records->push_back(
                {state, m->Result, m->Address, m->Port, m->MatchId, m->PlayerSessionId, m->BalanceVersion});
        }});

        // Gives the new components one frame before the test body acts on them.
        runtime.RunFrames(1, Dt);
    }

    // The factory lives in static state, so it is replaced by an empty one to keep it from
    // reaching the next test.
    void TearDown() override { ServiceManager::SetServiceFactory(ServiceSlot::Matchmaking, {}); }

    std::vector<St> States() const {
        std::vector<St> states;
        for (const Seen& s : seen) {
            states.push_back(s.State);
        }
        return states;
    }
    // The result recorded at the first Complete, or None if no search has completed yet. Tests
    // that run several searches must clear seen in between, or they get the ending of an earlier
    // one.
    R Ending() const {
        for (const Seen& s : seen) {
            if (s.State == St::Complete) {
                return s.Result;
            }
        }
        return R::None;
    }
    // The payload is inserted as it stands, so it must be valid JSON by itself. Tests of
    // unreadable messages call OnMessageReceived directly.
    void Push(const std::string& type, const std::string& payload) {
        push->OnMessageReceived(type, R"({"type":")" + type + R"(","payload":)" + payload + "}");
    }
    // Compares the whole target, so requests to other paths, such as the latency report, are not
    // counted.
    std::size_t Requests(const std::string& method) const {
        std::size_t count = 0;
        for (const auto& request : backend.Requests()) {
            count += request.Method == method && request.Target == "/match/v1" ? 1 : 0;
        }
        return count;
    }
    // Frames of a tenth of a millisecond until the state is the one given: the backend's answers are real
    // I/O, which must not race the game-time waits.
    bool RunUntil(St state) {
        return Testing::RunFramesUntil(
            runtime, [&] { return matchmaking->State() == state; }, 20, 1e-4);
    }
    // A duel search up to Searching under ticket "t-1".
    void ReachSearching() {
        // Expects that no search is running. A failed ASSERT in here returns from this helper
        // only; the calling test carries on, so its own checks may fail as a consequence.
        matchmaking->GameMode = 7;
        matchmaking->BalanceVersion = 12;
        matchmaking->Search();
        // The push is sent after the backend has accepted the request, since the search waits for
        // it in SearchRequested.
        ASSERT_TRUE(RunUntil(St::SearchRequested));
        Push("matchSearchStarted", R"({"ticketId":"t-1","matchType":"DUEL"})");
        runtime.RunFrames(1, Dt);
        ASSERT_EQ(matchmaking->State(), St::Searching);
    }
};

TEST_F(MatchmakingTest, ASearchWithTheInternetDownFailsAtOnceWithoutARequest) {
    internet.StatusValue.Value(ConnectionStatus::No);
    matchmaking->GameMode = 7;
    matchmaking->Search();
    runtime.RunFrames(2, Dt);
    // The search passes through Complete even though it never left Preparing, so listeners get a
    // result for this failure as for any other.
    EXPECT_EQ(States(), (std::vector<St>{St::Preparing, St::Complete, St::None}));
    EXPECT_EQ(Ending(), R::Failed);
    EXPECT_EQ(Requests("POST"), 0U);
}

TEST_F(MatchmakingTest, ASearchInASquadEndsWithInSquad) {
    Engine::GameObject::Create("Squad").AddComponent<Squad>()->SetCurrentSquad(OneSquad(), "user-1");
    matchmaking->GameMode = 0;
    matchmaking->Search();
    runtime.RunFrames(2, Dt);
    EXPECT_EQ(Ending(), R::InSquad);
    EXPECT_TRUE(log.Contains("Player is in squad, cannot start a search manually"));
    EXPECT_EQ(matchmaking->State(), St::None);
}

TEST_F(MatchmakingTest, TheLatencyQualityDecidesWhetherTheSearchGoesOn) {
    struct Case {
        LatencyQuality quality;
        bool ignoreSuboptimal;
        R ending; // None: the search goes on to the request
    };
    // Suboptimal latency stops the search unless the caller chose to ignore it; prohibited latency
    // stops it even then.
    for (const Case& c : {Case{LatencyQuality::Suboptimal, false, R::SuboptimalLatency},
                          Case{LatencyQuality::Suboptimal, true, R::None},
                          Case{LatencyQuality::Prohibited, true, R::ProhibitedLatency}}) {
        // Packs the case into one number for the failure message: the last digit is the flag, the
        // digits before it the quality.
        SCOPED_TRACE(static_cast<int>(c.quality) * 10 + c.ignoreSuboptimal);
        seen.clear();
        latencies.QualityValue.Value(c.quality);
        // A running probe holds the search in Preparing. The quality is already set, but it must
        // not be judged until Probing turns false.
        latencies.Probing.Value(true);
        matchmaking->GameMode = 7;
        matchmaking->IgnoreSuboptimalLatency = c.ignoreSuboptimal;
        matchmaking->Search();
        runtime.RunFrames(3, Dt);
        EXPECT_EQ(matchmaking->State(), St::Preparing) << "waits for the probe's run";
        latencies.Probing.Value(false);
        runtime.RunFrames(2, Dt);
        EXPECT_EQ(Ending(), c.ending);
        // In the case that goes on, the search is still running here and has to be ended before
        // the next round can start one.
        matchmaking->Close(true, false, false);
        matchmaking->StopSearch();
    }
}

TEST_F(MatchmakingTest, TheSearchRequestCarriesTheModeVersionsAndPings) {
    auto pings = std::make_shared<const std::map<std::string, std::int32_t>>(
        std::map<std::string, std::int32_t>{{"eu-west", 40}});
    // Two rounds, one without measurements and one with: mode 3 must be sent as FFA with null
    // pings, mode 7 as DUEL with the map.
    for (auto [mode, type, measured] : {std::tuple{3, "FFA", false}, std::tuple{7, "DUEL", true}}) {
        // Forgets the previous round's requests, so that exactly one POST is expected in each
        // round.
        backend.ClearRequests();
        latencies.LatenciesValue.Value(measured ? pings : nullptr);
        matchmaking->GameMode = mode;
        matchmaking->BalanceVersion = 12;
        matchmaking->Search();
        ASSERT_TRUE(RunUntil(St::SearchRequested));
        ASSERT_EQ(Requests("POST"), 1U);
        // The search itself: the latency report may come after it.
        BackendRequest request;
        for (const BackendRequest& sent : backend.Requests()) {
            if (sent.Method == "POST" && sent.Target == "/match/v1") {
                request = sent;
            }
        }
        EXPECT_EQ(request.Header("X-Profile-Id"), "user-1");
        EXPECT_EQ(request.Header("X-Match-Placement"), std::nullopt);
        // The body is compared as text, so key order and spacing count as well, and a change to
        // the build number the client sends has to be repeated here.
        const std::string expected = std::string(R"({"matchType":")") + type +
                                     R"(","balanceVersion":12,"buildVersion":2676,"pings":)" +
                                     (measured ? R"({"eu-west":40})" : "null") + "}";
        EXPECT_EQ(request.Body, expected);
        matchmaking->Close(true, false, false);
        matchmaking->StopSearch();
    }
}

TEST_F(MatchmakingTest, ARefusedSearchFailsAtTheTimeOutNotAtTheRefusal) {
    searchAnswerStatus = 500;
    matchmaking->GameMode = 7;
    matchmaking->Search();
    // One frame sends the request, and the time read next is the start of the five seconds.
    runtime.RunFrames(1, Dt);
    const double sent = Engine::Time::timeAsDouble();
    bool answered = false;
    // The refusal changes no state the test could wait for, so the request manager's notice is
    // used to tell that the answer has come in.
    ServiceManager::GetRequestManager()->OnHasResponse += [&answered](bool hasResponse) { answered = hasResponse; };
    // The refusal arrives long before the time-out; nothing ends then.
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return answered; }, 20, 1e-4));
    // The short frames above have hardly moved the game clock, so a failure seen here would stem
    // from the refusal and not from the time-out.
    EXPECT_EQ(Ending(), R::None);
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return Ending() != R::None; }, 20, Dt));
    EXPECT_EQ(Ending(), R::Failed);
    // Measured from the sending, with 0.1 seconds of slack for the frame steps.
    EXPECT_NEAR(Engine::Time::timeAsDouble() - sent, 5.0, 0.1);
}

TEST_F(MatchmakingTest, WithoutTheSearchStartedPushTheSearchFailsFiveSecondsAfterTheAnswer) {
    matchmaking->GameMode = 7;
    matchmaking->Search();
    ASSERT_TRUE(RunUntil(St::SearchRequested));
    // SearchRequested is entered on the answer, so this is where the wait for the push begins. The
    // clock of the request itself no longer matters.
    const double accepted = Engine::Time::timeAsDouble();
    ASSERT_TRUE(RunUntil(St::None));
    EXPECT_EQ(Ending(), R::Failed);
    EXPECT_NEAR(Engine::Time::timeAsDouble() - accepted, 5.0, 0.1);
}

TEST_F(MatchmakingTest, AFoundPushForAnotherTicketIsIgnoredUntilTheProcessTimeOut) {
    ReachSearching();
    const double start = Engine::Time::timeAsDouble();
    // The running search has ticket "t-1". Accepting "t-2" would move it to Placing on behalf of
    // another search.
    Push("matchFound", R"({"ticketId":"t-2","selectedMap":"Castle"})");
    runtime.RunFrames(1, Dt);
    EXPECT_EQ(matchmaking->State(), St::Searching);
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return Ending() != R::None; }, 20, 0.25));
    EXPECT_EQ(Ending(), R::Failed);
    // With frames of 0.25 seconds, 120 seconds take about 480 frames, and the end can be noticed a
    // frame late. The tolerance of 0.3 covers that one step.
    EXPECT_NEAR(Engine::Time::timeAsDouble() - start, 120.0, 0.3);
}

TEST_F(MatchmakingTest, TheMatchStartedPushCompletesTheSearchWithItsFactsThenClearsThem) {
    ReachSearching();
    Push("matchFound", R"({"ticketId":"t-1","selectedMap":"Castle"})");
    runtime.RunFrames(1, Dt);
    ASSERT_EQ(matchmaking->State(), St::Placing);
    EXPECT_EQ(matchmaking->Map, "Castle");
    // The running ticket is second in the list, so finding it takes more than a look at the first
    // entry.
    Push("matchStarted", R"({"matchId":"m-1","ipAddress":"10.0.0.5","port":7777,"playerSessionId":"ps-1",)"
                         R"("balanceVersion":41,"tickets":["t-0","t-1"],"matchType":"DUEL","map":"Castle"})");
    runtime.RunFrames(2, Dt);
    // Guards the index below: with fewer than two entries the unsigned subtraction would wrap
    // around.
    ASSERT_GE(seen.size(), 2U);
    // The last two records are Complete and None, so the facts of the match are in the one before
    // the last.
    const Seen& complete = seen[seen.size() - 2];
    EXPECT_EQ(complete.State, St::Complete);
    EXPECT_EQ(complete.Result, R::Succeed);
    EXPECT_EQ(complete.Address, "10.0.0.5");
    EXPECT_EQ(complete.Port, 7777);
    EXPECT_EQ(complete.MatchId, "m-1");
    EXPECT_EQ(complete.PlayerSessionId, "ps-1");
    // The match's version replaces the 12 the search was started with, and unlike the other facts
    // it survives the return to None.
    EXPECT_EQ(complete.BalanceVersion, 41);
    const Seen& none = seen.back();
    EXPECT_EQ(none.State, St::None);
    EXPECT_EQ(none.Result, R::None);
    EXPECT_EQ(none.Address, "");
    EXPECT_EQ(none.Port, 0);
    EXPECT_EQ(none.MatchId, "");
    EXPECT_EQ(matchmaking->TicketId, "");
    EXPECT_EQ(matchmaking->Map, "");
    EXPECT_EQ(matchmaking->BalanceVersion, 41) << "the balance version stays";
}

TEST_F(MatchmakingTest, CloseFollowsItsArguments) {
    // Preparing: neither manual nor a disconnection does nothing; manual cancels without a DELETE.
    latencies.Probing.Value(true);
    matchmaking->GameMode = 7;
    matchmaking->Search();
    runtime.RunFrames(1, Dt);
    ASSERT_EQ(matchmaking->State(), St::Preparing);
    // The third argument, which asks for a cancel, has no effect without one of the first two.
    matchmaking->Close(false, false, true);
    EXPECT_EQ(matchmaking->State(), St::Preparing);
    matchmaking->Close(true, false, false);
    // The reason decides the result: a manual close ends as Canceled, a disconnection as Closed.
    EXPECT_EQ(Ending(), R::Canceled);
    EXPECT_EQ(matchmaking->State(), St::None);
    matchmaking->StopSearch();
    // Preparing: a disconnection alone closes it too.
    seen.clear();
    matchmaking->Search();
    runtime.RunFrames(1, Dt);
    ASSERT_EQ(matchmaking->State(), St::Preparing);
    matchmaking->Close(false, true, false);
    EXPECT_EQ(Ending(), R::Closed);
    EXPECT_EQ(matchmaking->State(), St::None);
    matchmaking->StopSearch();
    // ReachSearching needs the probe idle, otherwise its search would stay in Preparing.
    latencies.Probing.Value(false);

    // Searching: a disconnection that cancels sends the DELETE and ends with Closed.
    seen.clear();
    ReachSearching();
    matchmaking->Close(false, true, true);
    EXPECT_EQ(Ending(), R::Closed);
    ASSERT_TRUE(backend.WaitForRequests(backend.RequestCount(), std::chrono::seconds(1)));
    // The search has already ended when the DELETE goes out over the network, so its arrival is
    // awaited separately, while frames run.
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return Requests("DELETE") == 1; }, 20, Dt));
}

TEST_F(MatchmakingTest, TheBackendsCancelAndFailurePushesEndTheRunningTicketsSearch) {
    struct Case {
        std::string type;
        std::string payload;
        R ending; // None: ignored
    };
    // A cancel the backend reports as unsuccessful leaves the search running, and so does a
    // failure naming another ticket. Just the matching counterparts end it.
    for (const Case& c : {Case{"matchSearchCancel", R"({"ticketId":"t-1","successful":false})", R::None},
                          Case{"matchSearchCancel", R"({"ticketId":"t-1","successful":true})", R::Canceled},
                          Case{"matchFailed", R"({"ticketId":"t-2"})", R::None},
                          Case{"matchFailed", R"({"ticketId":"t-1"})", R::Failed}}) {
        SCOPED_TRACE(c.type + c.payload);
        seen.clear();
        // Every case needs a fresh search, because two of them end the one they are given.
        ReachSearching();
        Push(c.type, c.payload);
        // Checked without running a frame, so the push must take effect within the call that
        // delivers it.
        EXPECT_EQ(Ending(), c.ending);
        matchmaking->Close(true, false, false);
        matchmaking->StopSearch();
    }
}

TEST_F(MatchmakingTest, SimulateWorksOnlyWithoutASearch) {
    ReachSearching();
    matchmaking->Simulate(0, 3, "m-2", "ps-2", "Castle", "10.0.0.6", 7000);
    // The call made during a search must leave that search untouched and not replace it with the
    // simulated match.
    EXPECT_EQ(matchmaking->State(), St::Searching);
    matchmaking->Close(true, false, false);
    matchmaking->StopSearch();
    seen.clear();
    matchmaking->Simulate(0, 3, "m-2", "ps-2", "Castle", "10.0.0.6", 7000);
    // No frame runs in between: Complete and None are both reached inside Simulate, so listeners
    // must take the match facts while Complete is being reported.
    ASSERT_EQ(States(), (std::vector<St>{St::Complete, St::None}));
    EXPECT_EQ(seen.front().Result, R::Succeed);
    EXPECT_EQ(seen.front().MatchId, "m-2");
    EXPECT_EQ(seen.front().Port, 7000);
}

TEST_F(MatchmakingTest, ALostInternetFailsTheSearchAtOnce) {
    ReachSearching();
    internet.StatusValue.Value(ConnectionStatus::No);
    // The loss is noticed within a single frame, long before the 120 seconds after which a search
    // times out.
    runtime.RunFrames(1, Dt);
    EXPECT_EQ(Ending(), R::Failed);
    EXPECT_EQ(matchmaking->State(), St::None);
}

TEST_F(MatchmakingTest, ATeamSearchStartedPushStartsTheSearchWithoutARequest) {
    // A squad is what makes a manual search end with InSquad. Here the search is started by the
    // push instead and must go through.
    Engine::GameObject::Create("Squad").AddComponent<Squad>()->SetCurrentSquad(OneSquad(), "user-1");
    Push("matchSearchStarted", R"({"ticketId":"t-9","matchType":"TEAM3x3PVE"})");
    runtime.RunFrames(3, Dt);
    EXPECT_EQ(matchmaking->GameMode, 1);
    EXPECT_EQ(matchmaking->TicketId, "t-9");
    // The search still passes through SearchRequested although nothing is sent, so listeners see
    // the same order of states as in a manual search.
    EXPECT_EQ(States(), (std::vector<St>{St::Preparing, St::SearchRequested, St::Searching}));
    EXPECT_EQ(Requests("POST"), 0U);
    EXPECT_EQ(latencies.Probes, 0) << "a team search measures nothing";
}

TEST_F(MatchmakingTest, PushesNobodyListensToAreDroppedUnread) {
    // No search subscribes the found event: a payload that does not read is never read.
    EXPECT_NO_THROW(push->OnMessageReceived("matchFound", "not json"));
    bool heard = false;
    // heard turns true only if the event arrives with mode 0, so a push that is dropped and one
    // with a different mode both fail the check.
    Transport::MatchmakingService::MatchmakingStartedResponseDelegate probe{
        [&heard](const std::string&, std::int32_t mode) { heard = mode == 0; }};
    service->OnMatchmakingStarted.Subscribe(probe);
    Push("matchSearchStarted", R"({"ticketId":"t-3","matchType":"SOMETHING"})");
    EXPECT_TRUE(heard) << "an unknown mode is mode 0";
    // The same unreadable text that was dropped above now throws, because this event has a
    // listener and its payload is therefore parsed.
    EXPECT_THROW(push->OnMessageReceived("matchSearchStarted", "not json"), std::exception);
}

} // namespace
} // namespace VT
