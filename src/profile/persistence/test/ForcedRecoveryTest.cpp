#include "profile/persistence/test/PersistenceFixture.h"
#include "profile/recovery/ForceUpdateHandleRequest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <thread>

namespace VT::PersistenceTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The main menu's forced-update handling: the operation takes over the demanded members, then the re-save
// runs when everything is fine.
struct ForcedRecoveryTest : PersistenceFixture {
    std::vector<bool> reports;
    bool resaveWhenFine = true;

    void HandleForcedUpdates() {
        manager->OnForceUpdateReceived += [this](PersistenceManager::ResaveAction resave) {
            auto request = std::make_shared<Requests::ForceUpdateHandleRequest>();
            request->OnRequestComplete += [this, resave](bool fine) {
                reports.push_back(fine);
                if (fine && resaveWhenFine) {
                    resave();
                }
            };
            request->Execute();
        };
    }
    std::size_t RequestsTo(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const BackendRequest& request : backend.Requests()) {
            count += request.Method == method && request.Path == path ? 1 : 0;
        }
        return count;
    }
};

// FORCE in the main menu: the save's content and after-save action wait with the later changes; the demanded
// member is taken from the backend, the commands deleted, the last valid state re-saved alone, then one whole
// save carries everything. The after-save action runs once, for the save that really holds the change.
TEST_F(ForcedRecoveryTest, AForcedUpdateInTheMainMenuTakesTheMemberOverAndLosesNothing) {
    HandleForcedUpdates();
    profiles->AnswerForce(R"({"RealRating": 2500})");
    auto gold = EditOperation::AddGold(5);
    gold->Execute();
    ASSERT_TRUE(PumpUntil([&] { return Idle() && reports.size() == 1; }));

    EXPECT_THAT(reports, ElementsAre(true));
    EXPECT_EQ(gold->Persisted, 1);
    EXPECT_EQ(profiles->Member("RealRating"), "2500");
    EXPECT_EQ(profiles->Member("Monet"), "5");
    EXPECT_EQ(profiles->Commands(), "{}");
    EXPECT_EQ(model->RealRating().Value(), 2500);
    const auto saves = Saves();
    ASSERT_GE(saves.size(), 3u);
    EXPECT_EQ(saves[1].Query, "commitId=") << "the re-save carries the last valid state's own number";
    EXPECT_EQ(saves.back().Query, "commitId=" + std::to_string(profiles->Version() - 1));
    EXPECT_THAT(saves.back().Body, HasSubstr("\"RealRating\": 2500"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[PersistenceManager] Received Response FORCE! CommitId = 1"));
}

// Nothing sticks on the wire: without a handler, and with a handler that drops the re-save (not fine), the
// waiting save simply goes next.
TEST_F(ForcedRecoveryTest, AForcedUpdateNobodyResavesLeavesNothingWaiting) {
    for (const bool handled : {false, true}) {
        SCOPED_TRACE(handled ? "not fine" : "no handler");
        if (handled) {
            HandleForcedUpdates();
        }
        profiles->AnswerForce(R"({"RealRating": 7, "Nickname": "x"})");
        auto gold = EditOperation::AddGold(1);
        gold->Execute();
        ASSERT_TRUE(PumpUntil([&] { return Idle() && gold->Persisted == 1; }));
        EXPECT_EQ(profiles->Member("Monet"), handled ? "2" : "1");
        if (handled) {
            EXPECT_THAT(reports, ElementsAre(false)) << "Nickname cannot be taken over";
            EXPECT_THAT(profiles->Commands(), HasSubstr("forceUpdate")) << "nothing deleted";
            EXPECT_EQ(RequestsTo("GET", "/profile/v1/" + std::string(Player) + "/progress"), 0u);
        }
    }
}

TEST_F(ForcedRecoveryTest, AForcedAnswerOutsideTheMainMenuSendsTheSaveAgain) {
    HandleForcedUpdates();
    inMainMenu = false;
    profiles->AnswerForce(R"({"RealRating": 9})");
    auto gold = EditOperation::AddGold(1);
    gold->Execute();
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(gold->Persisted, 1);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "[PersistenceManager] Received Response FORCE! Ignore it on loading!"));
}

// The operation's outcomes by the backend's commands (a table of the demands).
TEST_F(ForcedRecoveryTest, TheOperationReportsByTheDemandedMembers) {
    struct Case {
        const char* commands;
        bool succeeds;
        bool fine;
        std::size_t fetches;
        const char* commandsAfter;
    };
    const std::vector<Case> cases = {
        {R"({"forceUpdate": true, "forceUpdateFields": ["RealRating"]})", true, true, 1, "{}"},
        {R"({"forceUpdate": true, "forceUpdateFields": []})", true, true, 1, "{}"},
        {R"({"forceUpdate": true, "forceUpdateFields": ["RealRating", "Nickname"]})", false, false, 0, nullptr},
        {R"({"forceUpdate": true})", false, false, 0, nullptr},
        {R"({"forceUpdate": true, "forceUpdateFields": "RealRating"})", false, false, 0, nullptr},
        {R"({"forceUpdate": true, "forceUpdateFields": [5]})", false, false, 0, nullptr},
        {R"({"forceUpdateFields": ["RealRating"]})", false, true, 0, nullptr},
        {R"({})", false, true, 0, nullptr},
    };
    profiles->SetDocument(R"({"UserId": "player-1", "RealRating": 4321})", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        backend.ClearRequests();
        profiles->SetCommands(c.commands);
        DataContainers::ProfileData blank;
        blank.UserId = Player;
        model->UpdateFrom(blank);
        auto request = std::make_shared<Requests::ForceUpdateHandleRequest>();
        std::vector<bool> fine;
        request->OnRequestComplete += [&](bool ok) { fine.push_back(ok); };
        auto result = request->Execute();
        ASSERT_TRUE(PumpUntil([&] { return result->IsComplete() && Idle(); }));
        EXPECT_EQ(result->Data(), c.succeeds);
        EXPECT_THAT(fine, ElementsAre(c.fine));
        EXPECT_EQ(RequestsTo("GET", "/profile/v1/" + std::string(Player) + "/progress"), c.fetches);
        EXPECT_EQ(model->RealRating().Value(),
                  c.succeeds && std::string(c.commands).find("RealRating") != std::string::npos ? 4321 : 0);
        if (c.commandsAfter) {
            EXPECT_EQ(profiles->Commands(), c.commandsAfter);
            EXPECT_EQ(Saves().size(), 1u);
            EXPECT_EQ(Saves()[0].Query.find("isPart"), std::string::npos) << "a whole save follows";
        }
    }
}

// A fetch of the backend's copy that fails reports not fine and takes nothing over.
TEST_F(ForcedRecoveryTest, AFailedProgressFetchReportsNotFine) {
    profiles->SetCommands(R"({"forceUpdate": true, "forceUpdateFields": ["RealRating"]})");
    backend.InjectFault("GET", "/profile/v1/" + std::string(Player) + "/progress", {.Status = 500});
    auto request = std::make_shared<Requests::ForceUpdateHandleRequest>();
    std::vector<bool> fine;
    request->OnRequestComplete += [&](bool ok) { fine.push_back(ok); };
    auto result = request->Execute();
    ASSERT_TRUE(PumpUntil([&] { return result->IsComplete(); }));
    EXPECT_FALSE(result->Data());
    EXPECT_THAT(fine, ElementsAre(false));
    EXPECT_THAT(profiles->Commands(), HasSubstr("forceUpdate"));
}

// VeryForceUpdate with pending commands hands out the re-save, also while a save is on the wire: the late
// answer to that save is not credited to the re-save, and nothing is lost.
TEST_F(ForcedRecoveryTest, AnnouncedCommandsWhileASaveIsOnTheWireLoseNothing) {
    HandleForcedUpdates();
    backend.InjectFault("PUT", "/profile/v1", {.DelaySeconds = 0.5});
    auto gold = EditOperation::AddGold(3);
    gold->Execute();
    ASSERT_TRUE(PumpUntil([&] { return manager->HasSaveInTransit(); }));
    profiles->SetCommands(R"({"forceUpdate": true, "forceUpdateFields": ["RealRating"]})");
    int before = 0;
    manager->OnBeforeForceUpdateReceived += [&] { ++before; };
    manager->VeryForceUpdate();
    ASSERT_TRUE(PumpUntil([&] { return Idle() && reports.size() == 1 && backend.RequestCount() > 0; }));
    ASSERT_TRUE(PumpUntil([&] { return Idle() && gold->Persisted == 1; }));
    EXPECT_EQ(before, 1);
    EXPECT_THAT(reports, ElementsAre(true));
    EXPECT_EQ(gold->Persisted, 1);
    EXPECT_EQ(profiles->Member("Monet"), "3");
    EXPECT_EQ(profiles->Commands(), "{}");
}

} // namespace
} // namespace VT::PersistenceTest

namespace VT::PersistenceTest {
namespace {

// The injected-fault campaign: operations keep coming while saves meet server errors, slow and dropped
// answers, conflicts and forced updates, and announced commands arrive while saves are on the wire. Once the
// faults stop, the backend holds every operation's effect and every after-save action ran exactly once.
TEST_F(ForcedRecoveryTest, UnderInjectedFaultsEveryOperationReachesTheBackendOnce) {
    HandleForcedUpdates();
    std::mt19937 random(20260101);
    std::vector<std::shared_ptr<EditOperation>> operations;
    int rating = 100;
    for (int round = 0; round < 40; ++round) {
        switch (std::uniform_int_distribution<int>(0, 7)(random)) {
        case 0:
            backend.InjectFault("PUT", "/profile/v1", {.Status = 500});
            break;
        case 1:
            backend.InjectFault("PUT", "/profile/v1", {.DelaySeconds = 0.05});
            break;
        case 2:
            backend.InjectFault("PUT", "/profile/v1", {.DropConnection = true});
            break;
        case 3:
            backend.InjectFault("PUT", "/profile/v1", {.Body = std::string("{\"commitId\": ")});
            break;
        case 4:
            profiles->AnswerChoice(1);
            break;
        case 5:
            profiles->AnswerForce("{\"RealRating\": " + std::to_string(++rating) + "}");
            break;
        case 6:
            profiles->SetCommands(R"({"forceUpdate": true, "forceUpdateFields": ["RealRating"]})");
            manager->VeryForceUpdate();
            break;
        default:
            break;
        }
        const bool whole = std::uniform_int_distribution<int>(0, 4)(random) == 0;
        auto gold =
            EditOperation::AddGold(1, whole ? std::nullopt : std::optional<std::vector<std::string>>({{"Monet"}}));
        gold->Frames = std::uniform_int_distribution<int>(0, 2)(random);
        operations.push_back(gold);
        gold->Execute();
        const int frames = std::uniform_int_distribution<int>(0, 40)(random);
        for (int frame = 0; frame < frames; ++frame) {
            runtime.RunFrames(1, 1.0 / 60);
            std::this_thread::yield();
        }
    }
    backend.ClearFaults();
    profiles->AnswerChoice(0);
    ASSERT_TRUE(PumpUntil(
        [&] {
            return Idle() && std::all_of(operations.begin(), operations.end(),
                                         [](const auto& operation) { return operation->Persisted > 0; });
        },
        120));
    // A few more frames: nothing is sent or credited twice.
    runtime.RunFrames(120, 1.0 / 60);
    EXPECT_EQ(profiles->Member("Monet"), std::to_string(operations.size()));
    EXPECT_EQ(model->Monet().Value(), static_cast<int>(operations.size()));
    for (const auto& operation : operations) {
        EXPECT_EQ(operation->Persisted, 1);
        EXPECT_EQ(operation->Succeeded, 1);
    }
    EXPECT_EQ(profiles->Member("RealRating"), std::to_string(model->RealRating().Value()))
        << "the backend's forced rating reached the profile";
    EXPECT_EQ(manager->CommitId, profiles->Version());
}

} // namespace
} // namespace VT::PersistenceTest
