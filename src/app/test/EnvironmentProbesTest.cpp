#include "app/EnvironmentProbes.h"
#include "app/StatusModels.h"
#include "app/test/AppFixture.h"
#include "app/test/TelemetryDoubles.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tasks/WaitUntil.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Service = Testing::FakeTelemetryService;

using Testing::FirstError;

struct ProbeFixture : Testing::AppFixture {
    Service service;
    Engine::GameObject& object = Engine::GameObject::Create("Environment");

    template <class P> P* Add() { return object.AddComponent<P>(); }
    // Gives the probe its service, which starts a run.
    void Attach(ActiveTelemetricProbe& probe) { probe.TelemetryService().Value(&service); }
};

// ---- the probe base ----

// A probe whose procedure the test scripts.
class ScriptedProbe : public ActiveTelemetricProbe {
public:
    int Runs = 0;
    bool Finishes = true;
    std::function<void(ScriptedProbe&)> OnRun;

    using ActiveTelemetricProbe::AddToSynchronizationSection;

protected:
    Engine::Task<> ProbingProcedure() override {
        ++Runs;
        if (OnRun) {
            OnRun(*this);
        }
        Engine::WaitUntil done([this] { return Finishes; });
        co_await done;
    }
};

using ProbeBaseTest = ProbeFixture;

TEST_F(ProbeBaseTest, ARunStartsOnceAtATimeAndEndsAtItsTimeOutWithTheProbesName) {
    auto* probe = Add<ScriptedProbe>();
    probe->Finishes = false;
    Attach(*probe);
    probe->Probe();
    Frames(1);
    probe->Probe();
    service.HasEnvironmentValue = false; // replacing the service meanwhile starts nothing either
    probe->TelemetryService().Value(nullptr);
    probe->TelemetryService().Value(&service);
    EXPECT_EQ(probe->Runs, 1);
    EXPECT_TRUE(probe->IsProbingNow().Value());

    Seconds(4.9);
    EXPECT_TRUE(probe->IsProbingNow().Value());
    Engine::LogCapture log;
    Seconds(0.2);
    EXPECT_FALSE(probe->IsProbingNow().Value());
    EXPECT_EQ(FirstError(*probe), "Operation has timed out for ScriptedProbe");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Operation has timed out for ScriptedProbe"));

    probe->Finishes = true;
    probe->Probe();
    Frames(2);
    EXPECT_EQ(probe->Runs, 2);
    EXPECT_EQ(probe->LastProbeErrors().Value(), nullptr) << "a good run clears the error";
}

TEST_F(ProbeBaseTest, ACallbackThatThrowsKeepsItsSectionForTheNextPass) {
    auto* probe = Add<ScriptedProbe>();
    std::vector<std::string> calls;
    int failures = 1;
    probe->OnRun = [&](ScriptedProbe& self) {
        self.AddToSynchronizationSection([&] { calls.push_back("first"); });
        self.AddToSynchronizationSection([&] {
            if (failures-- > 0) {
                throw std::runtime_error("not yet");
            }
            calls.push_back("second");
        });
    };
    probe->Finishes = false;
    Attach(*probe);
    Engine::LogCapture log;
    Frames(2);
    EXPECT_TRUE(log.Contains("not yet"));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"})) << "the whole section again";
    Frames(3);
    EXPECT_EQ(calls.size(), 3u) << "then it is empty";
}

// ---- services health ----

using ServicesHealthProbeTest = ProbeFixture;

std::shared_ptr<const ServiceStatusModel> StatusModel(std::string status, std::int64_t start = 0,
                                                      std::int64_t duration = 0, std::string reason = {}) {
    auto model = std::make_shared<ServiceStatusModel>();
    model->Status = std::move(status);
    model->StartTime = start;
    model->Duration = duration;
    model->Reason = std::move(reason);
    return model;
}

TEST_F(ServicesHealthProbeTest, TheStatusTextMustBeOneOfTheTwoExactly) {
    const std::map<std::string, ServicesStatus> cases = {{"online", ServicesStatus::Online},
                                                         {"ONLINE", ServicesStatus::Broken},
                                                         {"maintenance", ServicesStatus::Maintenance},
                                                         {"down", ServicesStatus::Broken},
                                                         {"", ServicesStatus::Broken}};
    auto* probe = Add<ServicesHealthProbe>();
    Attach(*probe);
    for (const auto& [text, expected] : cases) {
        probe->Probe();
        Frames(1);
        Service::Answer(service.StatusCalls, service.StatusCalls.size() - 1, true, StatusModel(text));
        Seconds(0.2);
        EXPECT_EQ(probe->Status().Value(), expected) << text;
        EXPECT_FALSE(probe->IsProbingNow().Value());
        // Back to online between cases, so that every case shows a change.
        probe->Probe();
        Frames(1);
        Service::Answer(service.StatusCalls, service.StatusCalls.size() - 1, true, StatusModel("online"));
        Seconds(0.2);
    }
}

TEST_F(ServicesHealthProbeTest, TheMaintenanceWindowIsSetBeforeTheStatusAndOutlivesIt) {
    auto* probe = Add<ServicesHealthProbe>();
    service.HasEnvironmentValue = false;
    Attach(*probe);
    Seconds(1);
    EXPECT_TRUE(service.StatusCalls.empty()) << "waits for the build list";
    service.HasEnvironmentValue = true;
    Seconds(0.2);
    ASSERT_EQ(service.StatusCalls.size(), 1u);

    std::string seenStart;
    std::int64_t seenDuration = -1;
    struct Watcher {
        ServicesHealthProbe* Probe;
        std::string* Start;
        std::int64_t* Duration;
        void OnStatus(ServicesStatus, ServicesStatus) {
            *Start = Probe->MaintenanceStartTime().Value();
            *Duration = Probe->MaintenanceDurationSeconds().Value();
        }
    } watcher{probe, &seenStart, &seenDuration};
    probe->Status().SubscribeOnChanged({&watcher, &Watcher::OnStatus});
    Service::Answer(service.StatusCalls, 0, true, StatusModel("maintenance", 1700000000, 3600, "upgrade"));
    Seconds(0.2);
    EXPECT_EQ(probe->Status().Value(), ServicesStatus::Maintenance);
    EXPECT_EQ(seenStart, "2023-11-14T22:13:20Z");
    EXPECT_EQ(seenDuration, 3600);
    EXPECT_EQ(probe->MaintenanceReason().Value(), "upgrade");

    probe->Probe();
    Frames(1);
    Service::Answer(service.StatusCalls, 1, true, StatusModel("online"));
    Seconds(0.2);
    EXPECT_EQ(probe->Status().Value(), ServicesStatus::Online);
    EXPECT_EQ(probe->MaintenanceStartTime().Value(), "2023-11-14T22:13:20Z");
    EXPECT_EQ(probe->MaintenanceReason().Value(), "upgrade");

    probe->Probe();
    Frames(1);
    Service::Answer(service.StatusCalls, 2, false, StatusModel("down"));
    Seconds(0.2);
    EXPECT_EQ(probe->Status().Value(), ServicesStatus::Online) << "a failed request changes nothing";
    EXPECT_EQ(probe->LastProbeErrors().Value(), nullptr) << "and is no error of the probe";
    probe->Status().UnsubscribeOnChanged({&watcher, &Watcher::OnStatus});
}

// ---- build information ----

class Preferences final : public Orvanta::Voidtide::Utils::IReadOnlySimpleKeyValueStorage {
public:
    int IgnoreOutdated = 0;
    float GetFloat(std::string_view, float value) override { return value; }
    int GetInt(std::string_view key, int value) override {
        return key == "IgnoreBuildOutdate" ? IgnoreOutdated : value;
    }
    std::string GetString(std::string_view, std::string_view value) override { return std::string(value); }
    bool HasKey(std::string_view) override { return false; }
};

std::shared_ptr<const BuildsStatusModel> Builds(std::int32_t pptos,
                                                const std::vector<DataContainers::BuildVersionData>& versions) {
    DataContainers::BuildsStatusData data;
    data.ActualPptosTextVersion = pptos;
    data.Versions = versions;
    auto model = std::make_shared<BuildsStatusModel>();
    model->UpdateFrom(data);
    return model;
}

DataContainers::BuildVersionData Entry(std::string version, std::string environment, bool sandbox) {
    DataContainers::BuildVersionData entry;
    entry.Type = "android";
    entry.Version = std::move(version);
    entry.Environment = std::move(environment);
    entry.SandboxAnalytics = sandbox;
    return entry;
}

struct BuildInformationProbeTest : ProbeFixture {
    Preferences preferences;
    BuildInformationProbe* probe = nullptr;

    void SetUp() override {
        probe = Add<BuildInformationProbe>();
        probe->Preferences = &preferences;
    }
    void Run(bool success, std::shared_ptr<const BuildsStatusModel> model) {
        if (probe->TelemetryService().Value()) {
            probe->Probe();
        } else {
            Attach(*probe);
        }
        Frames(1);
        ASSERT_FALSE(service.BuildsCalls.empty());
        Service::Answer(service.BuildsCalls, service.BuildsCalls.size() - 1, success, std::move(model));
        Seconds(0.2);
        ASSERT_FALSE(probe->IsProbingNow().Value());
    }
};

TEST_F(BuildInformationProbeTest, TheFirstEntryOfThisBuildGivesItsStandingAndEnvironment) {
    struct Case {
        const char* Name;
        std::vector<DataContainers::BuildVersionData> Versions;
        int IgnoreOutdated;
        BuildsStatus Status;
        std::string Environment;
        bool Sandbox;
    };
    const std::string initial = BuildInformationProbe::DEFAULT_ENVIRONMENT();
    const Case cases[] = {
        {"ours",
         {Entry("2675", "old.example", true), Entry("2676", "eu.example:8443", false)},
         0,
         BuildsStatus::Actual,
         "eu.example:8443",
         false},
        {"first of two",
         {Entry("2676", "one.example", false), Entry("2676", "two.example", true)},
         0,
         BuildsStatus::Actual,
         "one.example",
         false},
        {"none", {Entry("2677", "new.example", false)}, 0, BuildsStatus::Outdated, initial, true},
        {"none, ignored", {Entry("2677", "new.example", false)}, 1, BuildsStatus::Actual, initial, true},
        {"empty", {}, 0, BuildsStatus::Outdated, initial, true},
    };
    for (const Case& c : cases) {
        Engine::Object::DestroyImmediate(probe);
        SetUp();
        preferences.IgnoreOutdated = c.IgnoreOutdated;
        Run(true, Builds(7, c.Versions));
        EXPECT_EQ(probe->Status().Value(), c.Status) << c.Name;
        EXPECT_EQ(probe->Environment().Value(), c.Environment) << c.Name;
        EXPECT_EQ(probe->UseSandboxAnalytics().Value(), c.Sandbox) << c.Name;
        EXPECT_EQ(probe->ActualPptosVersion().Value(), 7) << c.Name << ": the consent version is always taken";
        EXPECT_EQ(probe->LastProbeErrors().Value(), nullptr) << c.Name;
    }
}

TEST_F(BuildInformationProbeTest, OnlyAHostWithAnOptionalPortBecomesTheEnvironment) {
    struct Case {
        std::string Text;
        bool Taken;
    };
    const Case cases[] = {{"backend.example", true},     {"127.0.0.1:8443", true},
                          {"[::1]:443", true},           {"eu-1.backend.example:1", true},
                          {"evil.example/steal", false}, {"https://evil.example", false},
                          {"user@evil.example", false},  {"evil.example:99999", false},
                          {"evil.example:", false},      {"", false},
                          {"evil.example?x=1", false},   {"two words", false},
                          {"evil.example#frag", false},  {"[::1", false}};
    const std::string initial = probe->Environment().Value();
    for (const Case& c : cases) {
        EXPECT_EQ(BuildInformationProbe::IsHostWithOptionalPort(c.Text), c.Taken) << c.Text;
    }
    Engine::LogCapture log;
    Run(true, Builds(1, {Entry("2676", "evil.example/steal", false)}));
    EXPECT_EQ(probe->Environment().Value(), initial) << "kept";
    EXPECT_EQ(probe->Status().Value(), BuildsStatus::Actual);
    EXPECT_FALSE(probe->UseSandboxAnalytics().Value()) << "the rest of the entry is still taken";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "evil.example/steal"));
}

TEST_F(BuildInformationProbeTest, AFailedOrMissingAnswerFailsTheRunAndChangesNothing) {
    Run(true, Builds(4, {Entry("2676", "eu.example", false)}));
    Run(false, nullptr);
    EXPECT_EQ(FirstError(*probe), "Request complete but failed or not valid");
    Run(true, nullptr);
    EXPECT_EQ(FirstError(*probe), "Request complete but failed or not valid");
    EXPECT_EQ(probe->Environment().Value(), "eu.example");
    EXPECT_EQ(probe->ActualPptosVersion().Value(), 4);

    service.ReturnsNoOperation = true;
    probe->Probe();
    Frames(2);
    EXPECT_EQ(FirstError(*probe), "Service expected to return operaion but return null");
}

// ---- internet connection ----

struct InternetConnectionProbeTest : ProbeFixture {
    InternetConnectionProbe* probe = nullptr;
    void SetUp() override { probe = Add<InternetConnectionProbe>(); }
};

TEST_F(InternetConnectionProbeTest, ChecksOverlapAndTheThirdGoodAnswerDecides) {
    struct Case {
        std::vector<bool> Answers;
        std::size_t DecidedAfter; // answers
        ConnectionStatus Status;
    };
    const Case cases[] = {
        {{true, true, false, true, true}, 4, ConnectionStatus::Yes},
        {{false, false, false, true, true}, 5, ConnectionStatus::No},
        {{false, true, false, true, true}, 5, ConnectionStatus::Yes},
    };
    for (const Case& c : cases) {
        service.InternetCalls.clear();
        if (probe->TelemetryService().Value()) {
            probe->Probe();
        } else {
            Attach(*probe);
        }
        Seconds(0.1);
        EXPECT_EQ(service.InternetCalls.size(), 1u) << "one at once";
        Seconds(1);
        ASSERT_EQ(service.InternetCalls.size(), 5u) << "the rest 200 ms apart, unanswered";
        for (std::size_t i = 0; i < c.Answers.size(); ++i) {
            service.AnswerInternet(i, c.Answers[i]);
            Seconds(0.2);
            EXPECT_EQ(probe->IsProbingNow().Value(), i + 1 < c.DecidedAfter) << i;
        }
        EXPECT_EQ(probe->Status().Value(), c.Status);
    }
}

TEST_F(InternetConnectionProbeTest, ATimedOutRunShowsNoAndTheNextOneChecking) {
    EXPECT_EQ(probe->Status().Value(), ConnectionStatus::Yes);
    Attach(*probe);
    Seconds(1);
    EXPECT_EQ(probe->Status().Value(), ConnectionStatus::Yes) << "Yes is left alone while a run goes on";
    Seconds(4.1);
    EXPECT_EQ(probe->Status().Value(), ConnectionStatus::No);
    EXPECT_EQ(FirstError(*probe), "Operation has timed out for InternetConnectionProbe");

    service.InternetCalls.clear();
    probe->Probe();
    Frames(2);
    EXPECT_EQ(probe->Status().Value(), ConnectionStatus::Checking);
    Seconds(1);
    for (std::size_t i = 0; i < 3; ++i) {
        service.AnswerInternet(i, true);
    }
    Seconds(0.2);
    EXPECT_EQ(probe->Status().Value(), ConnectionStatus::Yes);

    service.ReturnsNoOperation = true;
    probe->Probe();
    Frames(2);
    EXPECT_EQ(FirstError(*probe), "TelemetryService.CheckInternetStatus returned null");
}

} // namespace
} // namespace VT
