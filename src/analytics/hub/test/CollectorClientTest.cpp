/*
 * Runs the KStats client against a collector on loopback, with world time advanced by hand one
 * frame at a time. Logged events gather in a temporary file, close into chunk files that wait in a
 * send queue, and leave in rounds that ForceSend requests and later frames carry out; immediate
 * events skip the files. The tests therefore log, ask for a round, step frames through Until, then
 * compare the queue and the work directory with what the collector recorded. Client and world
 * share the fixture's lifetime, and the client has to be gone before the world it runs in.
 */
#include "analytics/hub/AnalyticsServices.h"
#include "analytics/hub/KStatsClient.h"
#include "backend/client/RootCertificatesLoader.h"
#include "data/balance/BalanceRecords.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/testing/allocations/AllocationProbe.h"
#include "engine/tls/CertificateStore.h"
#include "testbackend/CollectorRoutes.h"
#include "testing/ManualRuntime.h"
#include "testing/analytics/LoopbackCollector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kstats {
namespace {

namespace fs = std::filesystem;

// The collector client of one world against the test backend's collector on loopback.
struct CollectorClientTest : ::testing::Test {
    std::optional<VT::Testing::LoopbackCollector> loopback;
    // Points into loopback, so it is valid only while that optional holds its value.
    VT::CollectorRoutes* collector = nullptr;
    std::unique_ptr<VT::Testing::ManualRuntime> world;
    std::unique_ptr<KStats> client;

    void SetUp() override {
        // A failed assertion here leaves SetUp early and the test body is not run, but TearDown
        // still is; its resets accept the null pointers that remain.
        ASSERT_TRUE(loopback.emplace().Started());
        collector = &loopback->Routes();
        world = std::make_unique<VT::Testing::ManualRuntime>();
        client = std::make_unique<KStats>("dev", "vtg", "android", 30.0F);
        // The tests' numbers rest on this size: 40 events make two chunks, 23 make one chunk and
        // three leftover lines. A client built later inside a test does not get this setting.
        client->MaxEventsPerChunk = 20;
    }
    void TearDown() override {
        // The client goes first, since its post function may own an HttpClient tied to the main
        // thread of the world.
        client.reset();
        world.reset();
    }
    void Log(int count) {
        for (int i = 0; i < count; ++i) {
            // The number restarts at 0 with each call, so after a single Log(23) the event at
            // index 20 carries n = 20.
            client->LogEvent("quest", VT::AnalyticsProperties{{"n", std::int32_t{i}}});
        }
    }
    // Posts through a client of the test's own that counts what is on the wire, so that Until can hold the
    // clock while a post travels: the pauses between posts are then measured without the machine's load in them.
    void HoldTheClockOnTheWire() {
        // Needs the world to exist already, for its main thread. The pointer is shared because
        // std::function must be copyable; the stored post function then keeps the HTTP client
        // alive.
        auto http =
            std::make_shared<Engine::HttpClient>(Engine::World::Current()->MainThread(), VT::ConfiguredRootStore());
        client->SetPost(
            [this, http](Engine::HttpRequest request, std::function<void(const Engine::HttpResponse&)> answered) {
                ++onTheWire;
                http->Send(std::move(request), [this, answered](const Engine::HttpResponse& response) {
                    --onTheWire;
                    answered(response);
                });
            });
    }
    // Stays 0 unless HoldTheClockOnTheWire was called, and then Until advances the clock on each
    // frame.
    int onTheWire = 0;
    // Frames until done() holds, bounded in real time while the wire answers.
    bool Until(const std::function<bool()>& done, int frames = 2000) {
        for (int i = 0; i < frames && !done(); ++i) {
            // A frame is worth 0.05 s of world time, so the default 2000 frames cover 100 s, or
            // less if posts held the clock.
            world->runtime.RunFrames(1, onTheWire > 0 ? 0.0 : 0.05);
            // Frames do not wait for the network, so this pause gives the loopback exchange real
            // time to finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition is evaluated once more after the loop, even when it has just held, so a
        // done() with side effects must tolerate a repeated call.
        return done();
    }
    std::size_t ChunkFiles() const {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(client->WorkDirectory())) {
            // Any entry not named exactly .dat counts, so a stray file in the directory would be
            // taken for a chunk.
            count += entry.path().filename() != ".dat" ? 1 : 0;
        }
        return count;
    }
};

TEST_F(CollectorClientTest, TheTwentiethEventClosesAChunkAndATimedRoundSendsWhatIsLeftWithoutResettingTheCount) {
    Log(19);
    EXPECT_TRUE(client->SendQueue().empty());
    Log(1);
    EXPECT_EQ(client->SendQueue().size(), 1U) << "the 20th closes a chunk";
    Log(7);
    client->ForceSend();
    ASSERT_TRUE(Until([&] { return collector->Events().size() == 27 && !client->IsSending(); }));
    EXPECT_EQ(ChunkFiles(), 0U) << "taken chunks are deleted";
    EXPECT_EQ(collector->Events()[20].BatchId, collector->Events()[26].BatchId) << "the 7 went as one chunk";
    // The seven events already sent still count towards the next chunk: 7 + 12 = 19 leaves it open
    // and one more closes it. Had the round reset the count, 20 new events would be needed.
    Log(12);
    EXPECT_TRUE(client->SendQueue().empty());
    Log(1);
    EXPECT_EQ(client->SendQueue().size(), 1U) << "the next chunk closes after the remaining 13";
}

TEST_F(CollectorClientTest, UploadsPreparedBeforeTheRootsCanBeReadAreMadeAtTheFirstPostAfter) {
    // The bad path is in force only during PrepareUploads. It is removed before any event is
    // logged, so the first post can load the roots.
    setenv("VT_ROOT_STORE", (client->WorkDirectory() + "/no-such-store").c_str(), 1);
    client->PrepareUploads();
    unsetenv("VT_ROOT_STORE");
    Log(client->MaxEventsPerChunk);
    client->ForceSend();
    ASSERT_TRUE(Until([&] { return client->SendQueue().empty() && !client->IsSending(); }));
    EXPECT_EQ(collector->Events().size(), static_cast<std::size_t>(client->MaxEventsPerChunk))
        << "no client is made without the roots it would trust";
}

// The match server logs into the client in its frames: once a chunk has been closed and sent, closing the next
// (every MaxEventsPerChunk-th event) reuses the room the first made and allocates nothing.
TEST_F(CollectorClientTest, ClosingAChunkAfterTheFirstRoundAllocatesNothing) {
    // The 30-character text exceeds the inline buffer of the common std::string implementations,
    // so a copy of it would show up as an allocation. The properties are built here, ahead of the
    // probe, to keep their own cost out of the count.
    const VT::AnalyticsProperties event{{"action_type", std::string("a text longer than a short one")},
                                        {"n", std::int32_t{7}}};
    const auto logChunk = [&] {
        for (int i = 0; i < client->MaxEventsPerChunk; ++i) {
            client->LogEvent("gameplay", event);
        }
    };
    for (int round = 0; round < 2; ++round) {
        logChunk();
        ASSERT_EQ(client->SendQueue().size(), 1U);
        client->ForceSend();
        ASSERT_TRUE(Until([&] { return client->SendQueue().empty() && !client->IsSending(); }));
    }
    std::uint64_t allocations = 0;
    {
        // Only the logging lies between the probe's start and its reading; the assertions stay
        // outside because they may allocate themselves.
        const Engine::Testing::AllocationProbe probe;
        logChunk();
        allocations = probe.Count();
    }
    ASSERT_EQ(client->SendQueue().size(), 1U) << "the last event closed a chunk";
    EXPECT_EQ(allocations, 0U);
    client->ForceSend();
    ASSERT_TRUE(Until([&] { return client->SendQueue().empty() && !client->IsSending(); }));
    ASSERT_EQ(collector->Events().size(), 3U * static_cast<std::size_t>(client->MaxEventsPerChunk));
    EXPECT_EQ(collector->Events().back().Value("action_type"), "a text longer than a short one");
}

// The match server's rounds every 30 s: a chunk's lines are checked and joined into the kept body, so what a round
// allocates (the post's own request, the round's tasks) is the same for one event as for a full chunk.
TEST_F(CollectorClientTest, ARoundAllocatesNoMoreForAFullChunkThanForOneEvent) {
    std::vector<std::string> bodies;
    client->SetPost([&](Engine::HttpRequest request, std::function<void(const Engine::HttpResponse&)> answered) {
        // This copy falls inside the probe as well but costs both compared rounds the same: one
        // allocation for the text, whatever its length, and one for the vector, which outgrows its
        // room at the second push (1 to 2) and again at the third (2 to 4, when it doubles).
        bodies.push_back(request.Body);
        Engine::HttpResponse response;
        response.StatusCode = 200;
        answered(response);
    });
    const VT::AnalyticsProperties event{{"action_type", std::string("a text longer than a short one")},
                                        {"n", std::int32_t{7}}};
    const auto round = [&](int events) {
        for (int i = 0; i < events; ++i) {
            client->LogEvent("gameplay", event);
        }
        client->ForceSend();
        const Engine::Testing::AllocationProbe probe;
        // The round starts in a frame after ForceSend, so IsSending may still be false at first;
        // two frames are run regardless before it is trusted to mean the end.
        for (int frame = 0; frame < 2 || client->IsSending(); ++frame) {
            world->runtime.RunFrames(1, 0.05);
        }
        return probe.Count();
    };
    // The first round's count is dropped, as it includes the buffers being made. Its body is
    // bodies[0], which is why the checks below read indexes 1 and 2.
    round(client->MaxEventsPerChunk);
    const std::uint64_t full = round(client->MaxEventsPerChunk);
    const std::uint64_t one = round(1);
    ASSERT_EQ(bodies.size(), 3U);
    EXPECT_EQ(nlohmann::json::parse(bodies[1])["events"].size(), static_cast<std::size_t>(client->MaxEventsPerChunk));
    EXPECT_EQ(nlohmann::json::parse(bodies[2])["events"].size(), 1U);
    EXPECT_EQ(full, one) << "a full chunk's round allocated " << full << " times, one event's " << one;
}

// The match server's rounds go out from its frames through the client's own HTTPS client: once a round has gone,
// a round allocates nothing on the frame's thread, its post and the wait for the answer included.
TEST_F(CollectorClientTest, ARoundAfterTheFirstAllocatesNothingOnTheFramesThread) {
    // Already true before a round begins if the events are still in the temporary file, as with a
    // single event; hence the minimum of two frames in the loop below. Being a std::function from
    // the start, it needs no conversion while allocations are counted.
    const std::function<bool()> sent = [&] { return client->SendQueue().empty() && !client->IsSending(); };
    Log(client->MaxEventsPerChunk);
    client->ForceSend();
    ASSERT_TRUE(Until(sent));
    for (const int events : {client->MaxEventsPerChunk, 1}) {
        SCOPED_TRACE(events);
        Log(events);
        client->ForceSend();
        std::uint64_t allocations = 0;
        // Limits the loop in real time, so a round that hangs fails at the assertion after it
        // instead of blocking the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        {
            const Engine::Testing::AllocationProbe probe;
            // The round starts at the next frame, with the chunk closed from what the temporary file holds.
            for (int frame = 0; (frame < 2 || !sent()) && std::chrono::steady_clock::now() < deadline; ++frame) {
                world->runtime.RunFrames(1, 0.05);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            allocations = probe.Count();
        }
        ASSERT_TRUE(sent()) << "the round did not end";
        EXPECT_EQ(allocations, 0U);
    }
    EXPECT_EQ(collector->Events().size(), static_cast<std::size_t>(2 * client->MaxEventsPerChunk + 1));
}

// A post that gets no answer at all (the collector unreachable) ends the round as a refusal does: the chunk stays,
// queued last, for the next round.
TEST_F(CollectorClientTest, APostWithoutAnAnswerEndsTheRoundAndKeepsTheChunk) {
    int posts = 0;
    client->SetPost([&](Engine::HttpRequest, std::function<void(const Engine::HttpResponse&)> answered) {
        ++posts;
        answered(Engine::HttpResponse{Engine::HttpErrorKind::ConnectFailure, "refused"});
    });
    Log(40);
    // Copied, because the round reorders the queue.
    const std::string first = client->SendQueue().front();
    client->ForceSend();
    // The answer comes inside the post call itself, so a count still at 1 once sending has stopped
    // shows that the second chunk was not tried. The queue went from A, B to B, A.
    ASSERT_TRUE(Until([&] { return posts == 1 && !client->IsSending(); }));
    ASSERT_EQ(client->SendQueue().size(), 2U);
    EXPECT_EQ(client->SendQueue().back(), first);
    EXPECT_TRUE(fs::exists(first));
}

TEST_F(CollectorClientTest, AChunkRefusedWith503StaysQueuedLastAndEndsTheRoundWhile400DeletesIt) {
    Log(40);
    ASSERT_EQ(client->SendQueue().size(), 2U);
    const std::string first = client->SendQueue().front();
    collector->FailNext(1, 503);
    client->ForceSend();
    ASSERT_TRUE(Until([&] { return collector->Bodies().size() == 1 && !client->IsSending(); }));
    ASSERT_EQ(client->SendQueue().size(), 2U) << "the round ended at the refused chunk";
    EXPECT_EQ(client->SendQueue().back(), first);
    EXPECT_TRUE(fs::exists(first));
    // The queue is now B, A. The 400 falls on B, which is deleted without ending the round, and A
    // then goes through with 200; so the last body is the chunk first refused, and 20 of the 40
    // events count.
    collector->FailNext(1, 400);
    client->ForceSend();
    ASSERT_TRUE(Until([&] { return client->SendQueue().empty() && !client->IsSending(); }));
    EXPECT_EQ(ChunkFiles(), 0U) << "400 deletes the chunk as 200 does";
    EXPECT_EQ(collector->Events().size(), 20U) << "only the chunk taken with 200 counts";
    const nlohmann::json body = nlohmann::json::parse(collector->Bodies().back());
    EXPECT_EQ(body["events"].size(), 20U);
    EXPECT_EQ(body["id"].get<std::string>() + ".dat", fs::path(first).filename().string());
}

TEST_F(CollectorClientTest, AnImmediateEventIsPostedAtMostFiveTimesWithThreeRetriesAndNeverStored) {
    // More failures than the five posts expected, so the attempts stop by the client's own limit
    // and not because one succeeded.
    collector->FailNext(10, 503);
    client->LogEventImmediately("purchase", VT::AnalyticsProperties{{"price", 4.99F}}, 3);
    ASSERT_TRUE(Until([&] { return collector->Bodies().size() >= 5; }));
    // The condition never holds, so this simply runs 400 frames, 20 s of world time, in which a
    // sixth post could show up.
    Until([] { return false; }, 400);
    EXPECT_EQ(collector->Bodies().size(), 5U);
    EXPECT_EQ(fs::file_size(client->TempFilePath()), 0U);
    const nlohmann::json body = nlohmann::json::parse(collector->Bodies().front());
    EXPECT_EQ(body["events"][0]["data"]["price"], "4.99");
}

// Each retry waits longer than the one before, so the attempts spread over an outage instead of all falling in it.
TEST_F(CollectorClientTest, ImmediateRetriesWaitAGrowingDelay) {
    // Has to come before the event is logged, so that its first post is already counted on the
    // wire.
    HoldTheClockOnTheWire();
    collector->FailNext(10, 503);
    client->LogEventImmediately("purchase", VT::AnalyticsProperties{}, 3);
    std::vector<double> arrivals;
    ASSERT_TRUE(Until([&] {
        // Adds at most one time per call and none when no new body has come, so the extra
        // evaluation at the end of Until does no harm.
        if (collector->Bodies().size() > arrivals.size()) {
            arrivals.push_back(world->clock->Now());
        }
        return arrivals.size() == 5;
    }));
    EXPECT_GE(arrivals[1] - arrivals[0], KStats::ImmediateRetryDelay);
    // Five arrivals give four gaps; each from the second on is compared with the gap before it.
    for (std::size_t i = 2; i < arrivals.size(); ++i) {
        EXPECT_GT(arrivals[i] - arrivals[i - 1], arrivals[i - 1] - arrivals[i - 2]) << "retry " << i;
    }
}

TEST_F(CollectorClientTest, ARestartQueuesTheLeftoverLinesBehindOlderChunksAndSendsThemInTheFirstRound) {
    Log(23);
    // Without this reset the assignment below would build the new client while the old one still
    // had the same files open, since make_unique runs before the old object is destroyed.
    client.reset();
    client = std::make_unique<KStats>("dev", "vtg", "android", 30.0F);
    ASSERT_EQ(client->SendQueue().size(), 2U);
    client->ForceSend();
    ASSERT_TRUE(Until([&] { return collector->Events().size() == 23 && !client->IsSending(); }));
    const auto& events = collector->Events();
    EXPECT_EQ(events[20].Value("n"), "20") << "the leftover three come last";
    EXPECT_NE(events[20].BatchId, events[19].BatchId);
    EXPECT_EQ(events[20].BatchId, events[22].BatchId) << "as one chunk";
}

// Leftover chunks go in the order they were created, whatever touched them since.
TEST_F(CollectorClientTest, LeftoverChunksAreQueuedByCreationNotByLastWrite) {
    const fs::path directory = client->WorkDirectory();
    client.reset();
    for (const char* name : {"a.dat", "z.dat"}) {
        // The temporary stream closes at the end of the statement, so a.dat is complete before
        // z.dat is created.
        std::ofstream(directory / name) << "{\"type\":\"quest\",\"time\":1,\"data\":{}}\n";
    }
    struct statx info {};
    // statx can succeed on a file system that records no birth time, so the returned mask has to
    // be checked too.
    if (statx(AT_FDCWD, (directory / "a.dat").c_str(), 0, STATX_BTIME, &info) != 0 ||
        (info.stx_mask & STATX_BTIME) == 0) {
        GTEST_SKIP() << "this file system keeps no creation times";
    }
    // Moves a.dat's write time an hour ahead of z.dat's and leaves its birth time alone; ordering
    // by last write would now put z.dat first.
    fs::last_write_time(directory / "a.dat", fs::file_time_type::clock::now() + std::chrono::hours(1));
    client = std::make_unique<KStats>("dev", "vtg", "android", 30.0F);
    ASSERT_EQ(client->SendQueue().size(), 2U);
    EXPECT_EQ(fs::path(client->SendQueue().front()).filename(), "a.dat");
    EXPECT_EQ(fs::path(client->SendQueue().back()).filename(), "z.dat");
}

TEST_F(CollectorClientTest, ATornLineOfAChunkIsLeftOutSoTheGoodLinesAreStillTaken) {
    Log(2);
    const std::string temp = client->TempFilePath();
    client.reset();
    {
        // Append mode keeps the two good lines, and the block closes the stream so the fragment is
        // on disk before the next client reads the file. It breaks off inside a string value, with
        // no newline, like a write cut short.
        std::ofstream torn(temp, std::ios::app | std::ios::binary);
        torn << "{\"type\":\"quest\",\"time\":1,\"data\":{\"n\":\"";
    }
    client = std::make_unique<KStats>("dev", "vtg", "android", 30.0F);
    client->ForceSend();
    ASSERT_TRUE(Until([&] { return collector->Bodies().size() == 1 && !client->IsSending(); }));
    EXPECT_EQ(collector->Refused(), 0U);
    EXPECT_EQ(collector->Events().size(), 2U);
    EXPECT_EQ(ChunkFiles(), 0U);
}

// The collector sink: the remote configuration's blocked events (replaced, not added to, by a new one) stop
// stored and immediate events alike; stored events carry the sink's device identifier over the caller's.
TEST_F(CollectorClientTest, TheCollectorSinkDropsTheConfiguredEventsAndStampsTheDeviceOnStoredOnes) {
    // The sink brings its own client, so the fixture's is released first. From here on client is
    // null, and Log and ChunkFiles cannot be used.
    client.reset();
    VT::AnalyticsClasses::KStats sink("dev", "android", 20, 30.0F);
    const auto configure = [&sink](std::vector<std::string> blocked) {
        VT::DataContainers::AnalyticsServerData config;
        config.DisabledEvents = std::move(blocked);
        sink.ApplyConfig(config);
    };
    const VT::AnalyticsProperties own{{"device_id_vendor", std::string("caller")},
                                      {"client_version", std::string("0.0.1")}};
    // With quest blocked, only the chat event passes; with chat blocked instead, quest passes and
    // chat is dropped. Together with the immediate match event that makes three. If the lists
    // added up, the second quest would be missing.
    configure({"quest"});
    sink.LogEvent("quest", own);
    sink.LogEventImmediately("quest", own);
    sink.LogEvent("chat", own);
    configure({"chat"});
    sink.LogEvent("quest", own);
    sink.LogEvent("chat", own);
    sink.LogEventImmediately("match", VT::AnalyticsProperties{{"n", std::int32_t{1}}});
    sink.Send();
    ASSERT_TRUE(Until([&] { return collector->Events().size() == 3 && !sink.Client().IsSending(); }));
    // Another 20 frames, one second of world time, let an event that should have been blocked
    // still turn up before the count is checked.
    Until([] { return false; }, 20);
    const auto& events = collector->Events();
    ASSERT_EQ(events.size(), 3U) << "nothing blocked went out, stored or immediate";
    std::vector<std::string> types;
    for (const auto& event : events) {
        types.push_back(event.Type);
        if (event.Type == "match") {
            EXPECT_FALSE(event.Value("device_id_vendor")) << "an immediate event goes as it was given";
        } else {
            EXPECT_EQ(event.Value("device_id_vendor"), VT::AnalyticsClasses::AnalyticsDeviceIds::VendorId());
            EXPECT_EQ(event.Value("client_version"), "0.0.1") << "a caller's version is kept";
        }
    }
    // The immediate event travels in a post of its own and may arrive before or after the stored
    // ones, so the types are compared without regard to order.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<std::string>{"chat", "match", "quest"}));
}

} // namespace
} // namespace kstats
