/*
 * Runs small startup operations against the fixture's fake backend and checks both ends: the model
 * in memory and the members the backend has stored. Each test starts its operations, pumps until
 * the fixture is idle and only then looks at results, because answers and saves arrive while
 * pumping.
 */
#include "profile/persistence/test/PersistenceFixture.h"
#include "profile/recovery/StartupFlagRequests.h"
#include "profile/recovery/SyncTimeRequest.h"
#include "testing/TempDir.h"

#include <gmock/gmock.h>

namespace VT::PersistenceTest {
namespace {

using ::testing::HasSubstr;
using StartupOperationsTest = PersistenceFixture;

// A flag already false is still saved, as its one member, and the operation's label reaches the log lines
// of a save that failed.
TEST_F(StartupOperationsTest, FlagOperationsSaveTheirOneMember) {
    // Makes a save fail, which produces the error line checked at the end; both members are still
    // expected to reach the backend.
    backend.InjectFault("PUT", "/profile/v1", {.Status = 500});
    auto first = std::make_shared<Requests::FirstAppOpenRequest>();
    auto notification = std::make_shared<Requests::NotificationUpdateRequest>();
    auto opened = first->Execute();
    notification->Execute();
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
    EXPECT_TRUE(opened->Data());
    EXPECT_FALSE(model->FirstAppOpen);
    EXPECT_TRUE(model->NotificationRequested);
    const auto saves = Saves();
    // Guards the calls to back() below, which need at least one save.
    ASSERT_FALSE(saves.empty());
    // The query marks a partial save, and the body check below confirms that an unrelated member
    // such as Monet was not sent.
    EXPECT_EQ(saves.back().Query.find("isPart=true") != std::string::npos, true);
    EXPECT_EQ(profiles->Member("FirstAppOpen"), "false");
    EXPECT_EQ(profiles->Member("Notification_Requested"), "true");
    EXPECT_THAT(saves.back().Body, ::testing::Not(HasSubstr("Monet")));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "VT.Requests.FirstAppOpenRequest"));
}

// The time-zone offset at the server's time goes into the profile, and only with the server's answer.
TEST_F(StartupOperationsTest, SyncTimeRequestStoresTheOffsetOfTheDeviceTimeZone) {
    const Engine::Testing::ScopedEnv zone("TZ", "Asia/Bangkok"); // UTC+7 all year
    int answers = 0;
    // The counter runs across both rounds of the loop: the first call gets a time, later ones get
    // a 503. The loop order, true then false, depends on this.
    backend.Route("GET", "/profile/v1/time", [&](const BackendRequest&) {
        return ++answers == 1 ? BackendResponse{200, {}, "1700000000"} : BackendResponse{503, {}, ""};
    });
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "failed");
        DataContainers::ProfileData start;
        start.UserId = Player;
        // A start value that the offset cannot be mistaken for, so the failed round can show that
        // nothing was written.
        start.DeltaLocalTime = -1;
        model->UpdateFrom(start);
        auto request = std::make_shared<Requests::SyncTimeRequest>();
        int successes = 0;
        // Subscribed before Execute so that no success can be missed.
        request->OnSuccess.Subscribe([&] { ++successes; });
        auto result = request->Execute();
        ASSERT_TRUE(PumpUntil([&] { return result->IsComplete() && Idle(); }));
        EXPECT_EQ(result->Data(), answered);
        EXPECT_EQ(successes, answered ? 1 : 0);
        // Seven hours in milliseconds: 7 * 3600 * 1000 = 25200000.
        EXPECT_EQ(model->DeltaLocalTime, answered ? 7 * 3600 * 1000.0 : -1);
    }
    // Read after the failed round, so the backend must still hold the offset saved by the first
    // one.
    EXPECT_EQ(std::stod(profiles->Member("DeltaLocalTime")), 7 * 3600 * 1000.0);
}

} // namespace
} // namespace VT::PersistenceTest
