/*
 * Tests the trophy road service in two settings. One calls it directly, with fakes for the message
 * inbox, the season update and the gift acceptance, on a small road of four rewards. The other
 * takes it from the registry and runs it against a test backend that serves the season events. A
 * rescale message passes from the inbox through the service to the season update, which queues a
 * profile operation, and that operation asks the service for the message's event; the last two
 * tests put the real season update back to check this path.
 */
#include "profile/services/TrophyRoadService.h"

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/SeasonOperations.h"
#include "profile/operations/test/OperationTesting.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/services/GiftAcceptance.h"
#include "profile/services/test/FakeGiftAcceptance.h"

#include "backend/client/ServiceManager.h"
#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testbackend/OfferRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using Services::RescaleMessageModel;
using Services::TrophyRoadService;

// Answers a fetch inside the call and counts it. The messages are handed over even when succeed is
// false, so a caller has to look at the flag. Deleted ids pile up over a whole test, and a test
// pushes a message by invoking the event itself.
class FakeInbox : public Services::IRescaleInbox {
public:
    bool succeed = true;
    std::vector<RescaleMessageModel> messages;
    std::vector<std::string> deleted;
    int fetches = 0;
    Engine::Event<void(const RescaleMessageModel&)> pushed;

    void FetchRescaleMessages(std::function<void(bool, std::vector<RescaleMessageModel>)> done) override {
        ++fetches;
        done(succeed, messages);
    }
    void DeleteMessages(const std::vector<std::string>& ids) override {
        deleted.insert(deleted.end(), ids.begin(), ids.end());
    }
    Engine::Event<void(const RescaleMessageModel&)>& OnDynamicRescaleMessageReceived() override { return pushed; }
};

// Applies nothing; notes each run as event id and reward rating, such as "e1@3300".
class FakeSeasonUpdate : public Services::ISeasonUpdate {
public:
    std::vector<std::string> runs;
    void Run(const RescaleMessageModel& message, std::int64_t rewardRating) override {
        runs.push_back(message.EventId + "@" + std::to_string(rewardRating));
    }
};

struct TrophyRoadServiceTest : ProfileFixture {
    Requests::Testing::StaticsReset statics;
    Requests::Testing::FakeServerClock serverClock;
    std::shared_ptr<FakeInbox> inbox = std::make_shared<FakeInbox>();
    std::shared_ptr<FakeSeasonUpdate> seasons = std::make_shared<FakeSeasonUpdate>();
    std::shared_ptr<FakeAcceptance> acceptance = std::make_shared<FakeAcceptance>();
    DataContainers::ProfileData record;
    std::vector<std::string> raised;

    TrophyRoadServiceTest() {
        // Wood has stages from 0 to 100, 100 to 200 and 200 to 300, bronze one from 300 to 400.
        // Rewards a at 150, b at 200 and c at 250 belong to wood and d at 300 to bronze, so b and
        // d sit right on a stage's lower edge.
        TrophyRoad({{"wood", {{0, 100}, {100, 200}, {200, 300}}}, {"bronze", {{300, 400}}}},
                   R"("LeagueRewards": [{"LeagueGUID": "wood", "Rewards": [{"X": 150, "Id": "a", "Amount": 1},
                                          {"X": 200, "Id": "b", "Amount": 2}, {"X": 250, "Id": "c"}]},
                                        {"LeagueGUID": "bronze", "Rewards": [{"X": 300, "Id": "d"}]}])");
        Asset("DataContainers/Server/RatingServerData", "VT.DataContainers.RatingServerData",
              R"("MasterLeagueBottom": 3300)");
        // These seams are global: the service reaches whatever is installed here, and the
        // destructor has to take it out again.
        Services::TrophyRoadSeams::InstallInbox(inbox);
        Services::TrophyRoadSeams::InstallSeasonUpdate(seasons);
        Services::GiftAcceptance::Install(acceptance);
        if (!Profile::Instance()) {
            Engine::GameObject::Create("Profile").AddComponent<Profile>();
        }
        // The current season's id has to match an entry of the history; tests clear the history to
        // get a profile without a season.
        record.CurrentSeasonId = "s1";
        record.SeasonsHistory.emplace_back().Id = "s1";
    }
    ~TrophyRoadServiceTest() override {
        Services::TrophyRoadSeams::InstallInbox(nullptr);
        Services::TrophyRoadSeams::InstallSeasonUpdate(nullptr);
        Services::GiftAcceptance::Install(nullptr);
    }
    void Hold() {
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(record);
        Profile::Instance()->CurrentProfile(model);
    }
    static std::vector<std::string> Ids(const std::vector<Services::TrophyRoadRewardData>& rewards) {
        std::vector<std::string> ids;
        for (const auto& reward : rewards) {
            ids.push_back(reward.Id);
        }
        return ids;
    }
    // The events share one list, so a test can check their order as well as their number. The
    // handlers capture the fixture, which outlives a service created inside a test.
    void Listen(TrophyRoadService& service) {
        service.OnUnlockedReward +=
            [this](const Services::TrophyRoadRewardData& r) { raised.push_back("unlocked " + r.Id); };
        service.OnAcquiredReward +=
            [this](const Services::TrophyRoadRewardData& r) { raised.push_back("acquired " + r.Id); };
        service.SeasonEnded += [this](const RescaleMessageModel& m) { raised.push_back("ended " + m.EventId); };
        service.SeasonStarted += [this] { raised.push_back("started"); };
    }
};

TEST_F(TrophyRoadServiceTest, RewardListsFollowTheRatingAndTheLastClaim) {
    record.TrophyRoadRating = 210;
    record.SeasonsHistory[0].LastAcquiredRewardRating = 150;
    Hold();
    TrophyRoadService service;
    EXPECT_EQ(Ids(service.GetAcquiredTrophies()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Ids(service.GetUnlockedTrophies()), (std::vector<std::string>{"a", "b"}));
    // The rating 210 lies in the stage from 200 to 300. Reward c at 250 is in that same stage and
    // so is neither unlocked nor locked, while d belongs to a later stage.
    EXPECT_EQ(Ids(service.GetLockedTrophies()), (std::vector<std::string>{"d"}))
        << "the holding stage's reward above the rating is in neither list";
    // The passed rating replaces the profile's 210, and a reward exactly at it counts, so d at 300
    // is included.
    EXPECT_EQ(Ids(service.GetUnlockedTrophies(300)), (std::vector<std::string>{"a", "b", "c", "d"}));

    record.SeasonsHistory.clear();
    Hold();
    EXPECT_TRUE(service.GetUnlockedTrophies().empty()) << "no season, no road";
}

TEST_F(TrophyRoadServiceTest, ARiseRaisesTheRewardsItReachesInOrder) {
    record.TrophyRoadRating = 140;
    Hold();
    TrophyRoadService service;
    Listen(service);
    // From 140 to 260 the rise passes 150, 200 and 250; d at 300 stays out of reach.
    service.TrophyRoadRatingChangedHandler(140, 260);
    EXPECT_EQ(raised, (std::vector<std::string>{"unlocked a", "unlocked b", "unlocked c"}));
    raised.clear();
    service.TrophyRoadRatingChangedHandler(260, 140);
    EXPECT_TRUE(raised.empty()) << "a drop raises nothing";
    record.SeasonsHistory.clear();
    Hold();
    service.TrophyRoadRatingChangedHandler(140, 260);
    EXPECT_TRUE(raised.empty()) << "no current season";
}

TEST_F(TrophyRoadServiceTest, AClaimGoesThroughTheGiftAcceptance) {
    Hold();
    TrophyRoadService service;
    Listen(service);
    Services::TrophyRoadRewardData reward;
    reward.Id = "b";
    reward.Amount = 2;
    std::vector<bool> results;
    // The rating in the claim comes from the second argument; the reward built above was given
    // just an id and an amount.
    service.AcquireTrophy(reward, 200, [&](bool success) { results.push_back(success); });
    acceptance->succeed = false;
    service.AcquireTrophy(reward, 200, [&](bool success) { results.push_back(success); });
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(raised, (std::vector<std::string>{"acquired b"}));
    EXPECT_EQ(acceptance->claims[0].SeasonRewardRating, 200);
    EXPECT_EQ(acceptance->claims[0].Gifts[0].GetCount(), 2);
}

TEST_F(TrophyRoadServiceTest, ARescaleUpdatesTheSeasonOnlyAboveTheBottom) {
    // One point above the bottom of 3300 is enough for the season update. The comparison is
    // strict, as the second half shows with 3300 itself.
    record.RealRating = 3301;
    Hold();
    TrophyRoadService service;
    // Start subscribes to the current profile as well as to the inbox, so Hold comes before it.
    service.Start();
    Listen(service);
    RescaleMessageModel message;
    message.Id = "m1";
    message.EventId = "e1";
    inbox->pushed.Invoke(message);
    // The update receives the bottom, 3300, as its reward rating and not the real rating of 3301.
    EXPECT_EQ(seasons->runs, (std::vector<std::string>{"e1@3300"}));
    EXPECT_EQ(raised, (std::vector<std::string>{"ended e1", "started"}));
    EXPECT_EQ(inbox->deleted, (std::vector<std::string>{"m1"}));

    record.RealRating = 3300;
    Hold();
    raised.clear();
    RescaleMessageModel noId;
    noId.EventId = "e2";
    // This message takes the other way in: it waits in the inbox until CheckRatingRescales fetches
    // it, and is then handled like a pushed one.
    inbox->messages = {noId};
    auto found = service.CheckRatingRescales();
    EXPECT_TRUE(found->IsComplete() && found->Data());
    EXPECT_EQ(seasons->runs.size(), 1U) << "at the bottom no season update runs";
    EXPECT_EQ(raised, (std::vector<std::string>{"ended e2", "started"}));
    EXPECT_EQ(inbox->deleted.size(), 1U) << "a message without an id is not deleted";

    raised.clear();
    inbox->messages.clear();
    auto none = service.CheckRatingRescales();
    EXPECT_TRUE(none->IsComplete() && !none->Data());
    EXPECT_TRUE(raised.empty());
    // A failed fetch completes with false, the same answer as an empty inbox.
    inbox->succeed = false;
    EXPECT_FALSE(service.CheckRatingRescales()->Data());
}

// The season events against the test backend.
struct TrophyRoadEventsTest : TrophyRoadServiceTest {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::unique_ptr<OfferRoutes> routes;
    TrophyRoadService* service = nullptr;

    // The factory has to be installed before the registry is asked for the service, and the host
    // is read once the backend has started.
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        routes = std::make_unique<OfferRoutes>(backend);
        Services::InstallTrophyRoadServiceFactory();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        registry->SetDefaultEndpoint(backend.Host());
        service = ServiceManager::GetService<TrophyRoadService>().Get();
        ASSERT_NE(service, nullptr);
    }
    void TearDown() override { ServiceManager::SetServiceFactory(ServiceSlot::TrophyRoad, nullptr); }
    template <class Op> bool Done(const std::shared_ptr<Op>& op) {
        return Testing::RunFramesUntil(runtime, [&] { return op->IsComplete(); });
    }
    // Builds one event as JSON text, with the id and the times as strings. The times are given in
    // hours from the fake server time, so -1 and 1 span the present.
    std::string Event(int id, bool enabled, const char* type, double startHours, double endHours) const {
        const auto at = [this](double hours) {
            return std::to_string(TimeUtils::UtcToUnixSeconds(serverClock.now.AddHours(hours)));
        };
        return "{\"id\": \"" + std::to_string(id) + "\", \"enabled\": " + (enabled ? "true" : "false") +
               ", \"start\": \"" + at(startHours) + "\", \"end\": \"" + at(endHours) +
               "\", \"content\": {\"type\": \"" + type + "\"}}";
    }
};

TEST_F(TrophyRoadEventsTest, TheRunningSeasonIsTheEnabledSeasonEndAroundTheDate) {
    // Each rejected event fails on one point: 1 is disabled, 2 has another type, 3 starts in an
    // hour and 4 ends exactly now, as the end is excluded. Event 5 starts exactly now and is
    // found, as the start is included.
    routes->SetEvents("[" + Event(1, false, "GameEvent", -1, 1) + ", " + Event(2, true, "Other", -1, 1) + ", " +
                      Event(3, true, "GameEvent", 1, 2) + ", " + Event(4, true, "GameEvent", -2, 0) + ", " +
                      Event(5, true, "GameEvent", 0, 3) + "]");
    std::vector<std::string> order;
    auto event = service->GetEvent(serverClock.now, [&](bool found, const std::shared_ptr<ServerEventModel>& e) {
        order.push_back(std::string(found ? "found " : "none ") + (e ? e->Id : ""));
    });
    ASSERT_TRUE(Done(event));
    EXPECT_EQ(order, (std::vector<std::string>{"found 5"})) << "disabled, unknown, later and ended events are passed";
    auto end = service->GetSeasonEndTimeUtc();
    ASSERT_TRUE(Done(end));
    ASSERT_TRUE(end->Data());
    EXPECT_EQ(TimeUtils::UtcToUnixSeconds(*end->Data()), TimeUtils::UtcToUnixSeconds(serverClock.now.AddHours(3)));

    // A lookup by id ignores the date: event 3 has not started yet and is still returned. A null
    // callback is accepted.
    auto byId = service->GetEvent(3, nullptr);
    ASSERT_TRUE(Done(byId));
    ASSERT_TRUE(byId->Data());
    EXPECT_EQ(byId->Data()->Id, "3");
    EXPECT_EQ(backend.Requests().back().Target, "/events/v1/filter?_id.eq=3");

    routes->SetEvents("[" + Event(4, true, "GameEvent", -2, 0) + "]");
    auto noSeason = service->GetSeasonEndTimeUtc();
    ASSERT_TRUE(Done(noSeason)) << "completes also when no season runs";
    EXPECT_FALSE(noSeason->Data());
}

// The registry's service hooks the persistence manager's forced updates once it exists; a forced update
// asks for the rescale messages only once the server time runs, and applies none of them.
TEST_F(TrophyRoadEventsTest, AForcedUpdateAsksForTheRescalesOnceTheServerTimeRuns) {
    serverClock.initialized = false;
    // Ten frames of 0.02 s give the 50 ms start-up polling several turns without a persistence
    // manager. It has to keep waiting, and the five frames after the manager's creation let it
    // find the new one.
    runtime.RunFrames(10, 0.02);
    auto* persistence = Engine::GameObject::Create("Persistence").AddComponent<PersistenceManager>();
    runtime.RunFrames(5, 0.02);
    Listen(*service);
    inbox->messages.push_back(RescaleMessageModel{std::string("m1"), "3", 3400, 3300, 1});
    persistence->OnBeforeForceUpdateReceived.Invoke();
    runtime.RunFrames(10, 0.02);
    EXPECT_EQ(inbox->fetches, 0) << "the server time does not run yet";
    // The handler waits for the server time instead of giving up: once the clock runs, the one
    // forced update above still leads to one fetch.
    serverClock.initialized = true;
    runtime.RunFrames(5, 0.02);
    EXPECT_EQ(inbox->fetches, 1);
    EXPECT_TRUE(raised.empty()) << "the answer is not applied";
    EXPECT_TRUE(inbox->deleted.empty());
    EXPECT_TRUE(seasons->runs.empty());
}

// A rescale from the message to the record: the real season update asks this service for the message's
// event on the backend, closes the season at the real rating and opens the next at the rescaled one.
TEST_F(TrophyRoadEventsTest, ARescaleAppliesTheRescaledRatingAndOpensTheEventsNextSeason) {
    // Lowering the bottom from 3300 to 300 puts the real rating of 350 above it, so that the
    // season update runs.
    Asset("DataContainers/Server/RatingServerData", "VT.DataContainers.RatingServerData",
          R"("MasterLeagueBottom": 300)");
    PlayerApplication(1);
    // The event's dates lie long in the past, which does not matter here because it is looked up
    // by id.
    routes->SetEvents(R"([{"id": "9", "enabled": true, "start": "0", "end": "1",)"
                      R"( "content": {"type": "GameEvent", "payload": {"nextSeasonId": "s2"}}}])");
    record.RealRating = 350;
    if (!Profile::Instance()) {
        Engine::GameObject::Create("Profile").AddComponent<Profile>();
    }
    Hold();
    // With null installed the seam falls back to the real season update, whose operation the
    // recording queue catches.
    Services::TrophyRoadSeams::InstallSeasonUpdate(nullptr);
    Requests::Testing::RecordingQueue queue;
    Listen(*service);
    RescaleMessageModel message;
    message.Id = "m1";
    message.EventId = "9";
    message.RealRating = 350;
    message.RescaledRating = 320;
    service->RescaleRatingHandler(message);
    // The events are raised and the message is deleted while the season operation still waits in
    // the queue, so none of this depends on its outcome.
    EXPECT_EQ(raised, (std::vector<std::string>{"ended 9", "started"}));
    EXPECT_EQ(inbox->deleted, (std::vector<std::string>{"m1"}));
    ASSERT_EQ(queue.Entries.size(), 1U);

    // Two signs are kept apart: completed is set by the operation's own callback, ended belongs to
    // the wrapper around the sequence. Shared pointers keep both flags alive while a callback
    // still holds them.
    auto completed = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    // The operation spans frames, because it has to fetch event 9 from the backend to learn the
    // next season's id.
    auto sequence = queue.Entries[0].Operation->UpdateProfile(record, [completed] { *completed = true; });
    ASSERT_TRUE(sequence);
    runtime.Tasks().Start(Requests::Testing::OperationRuntime::Wrap(std::move(*sequence), ended));
    ASSERT_TRUE(Testing::RunFramesUntil(runtime, [&] { return *ended; }));
    EXPECT_TRUE(*completed);
    EXPECT_EQ(backend.Requests().back().Target, "/events/v1/filter?_id.eq=9");
    ASSERT_EQ(record.SeasonsHistory.size(), 2U);
    EXPECT_EQ(record.SeasonsHistory[0].RatingAtEndOfSeason, 350);
    EXPECT_EQ(record.SeasonsHistory[1].Id, "s2");
    EXPECT_EQ(record.CurrentSeasonId, "s2");
    EXPECT_EQ(record.TrophyRoadRating, 320);
    ASSERT_TRUE(record.LeagueData);
    // 350 falls in bronze, the second league, which has number 1 when counting from zero.
    EXPECT_EQ(record.LeagueData->Number, 1) << "the league of the real rating";
}

// Without a test's own, the season update is the profile's season operation, fed from the message.
TEST_F(TrophyRoadServiceTest, TheSeasonUpdateQueuesTheSeasonOperationWithTheRescale) {
    Services::TrophyRoadSeams::InstallSeasonUpdate(nullptr);
    Requests::Testing::RecordingQueue queue;
    RescaleMessageModel message;
    message.EventId = "7";
    message.RealRating = 3400;
    message.RescaledRating = 3300;
    message.Rank = 2;
    Services::TrophyRoadSeams::SeasonUpdate().Run(message, 3300);
    ASSERT_EQ(queue.Entries.size(), 1U);
    const auto* season = dynamic_cast<const Requests::PlayerUpdateSeasonsRequest*>(queue.Entries[0].Operation.get());
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(season->RewardRating, 3300);
    ASSERT_TRUE(season->RescaleModel.has_value());
    // The message carries the event id as text, while the operation holds it as a number, so "7"
    // has to be converted on the way.
    EXPECT_EQ(season->RescaleModel->EventId, 7);
    EXPECT_EQ(season->RescaleModel->RealRating, 3400);
    EXPECT_EQ(season->RescaleModel->Rank, 2);

    message.EventId = "seven";
    Services::TrophyRoadSeams::SeasonUpdate().Run(message, 3300);
    EXPECT_EQ(queue.Entries.size(), 1U) << "an event id that is no number updates no season";
}

} // namespace
} // namespace VT::ProfileTest
