/*
 * Drives the save queue with real requests and checks how operations are gathered into saves, what
 * a failing or throwing operation leaves behind, how unaccepted saves are repeated and what a
 * progress reset drops. Injected faults and delays decide what is on the wire at a given moment,
 * and waiting for the queue to become idle marks the point where totals can be compared. Tests
 * with several rounds keep one fixture throughout, so gold adds up from round to round and the
 * expected values grow with it.
 */
#include "profile/persistence/test/PersistenceFixture.h"

#include <gmock/gmock.h>

#include <random>
#include <stdexcept>

namespace VT::PersistenceTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Response = ProfileService::UpdateProgressResponse;

using PersistenceManagerTest = PersistenceFixture;

// Operations run in order, each on a fresh copy; a change made while a save is on the wire waits for the next
// save, which carries the union of the waiting operations' members under the next commit number.
TEST_F(PersistenceManagerTest, SavesOneAtATimeUnderCommitNumbersAndGathersLaterChanges) {
    // Keeps the first save on the wire long enough for the next two operations to run behind it.
    // With a quick answer they could not be shown to wait.
    backend.InjectFault("PUT", "/profile/v1", {.DelaySeconds = 0.3});
    auto gold = EditOperation::AddGold(10);
    gold->Label = "VT.Requests.Gold";
    auto gems = std::make_shared<EditOperation>();
    gems->Edit = [](DataContainers::ProfileData& rod) {
        EXPECT_EQ(rod.Monet, 10) << "a fresh copy holds the earlier operation's edit";
        rod.Gems = 5;
        return true;
    };
    gems->Members = {{"Gems"}};
    gems->Label = "VT.Requests.Gems";
    auto first = gold->Execute();
    // Both operations are executed before the next frame is pumped, so they share the first save,
    // which lists Monet and Gems under number 0.
    gems->Execute();
    ASSERT_TRUE(PumpUntil([&] { return manager->HasSaveInTransit(); }));
    // Completing and being persisted are separate steps: the result is ready while the save still
    // travels.
    EXPECT_TRUE(first->IsComplete());
    EXPECT_EQ(model->Monet().Value(), 10) << "the model holds the edit before the save is accepted";

    auto nickname = std::make_shared<EditOperation>();
    nickname->Edit = [](DataContainers::ProfileData& rod) {
        rod.Nickname = "Ann";
        return true;
    };
    // Written in lower case, yet the second save must contain "Nickname": a listed name need not
    // have the record's capital letter.
    nickname->Members = {{"nickname"}};
    auto more = EditOperation::AddGold(1);
    nickname->Execute();
    more->Execute();
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));

    const auto saves = Saves();
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].Query, "commitId=0&isPart=true");
    EXPECT_EQ(saves[1].Query, "commitId=1&isPart=true");
    for (const auto& save : saves) {
        EXPECT_TRUE(save.Header("X-Signature"));
        EXPECT_EQ(save.Header("X-Profile-Id"), std::optional<std::string>(Player));
    }
    EXPECT_THAT(saves[0].Body, HasSubstr("\"Gems\""));
    EXPECT_THAT(saves[0].Body, Not(HasSubstr("Nickname"))) << "a send never picks up later changes";
    EXPECT_THAT(saves[1].Body, HasSubstr("\"Nickname\": \"Ann\""));
    // Members of the first save are not listed again; the second save holds the union of Nickname
    // and Monet only.
    EXPECT_THAT(saves[1].Body, Not(HasSubstr("Gems")));
    EXPECT_EQ(profiles->Member("Monet"), "11");
    EXPECT_EQ(profiles->Member("Gems"), "5");
    // Saves 0 and 1 were both accepted, so the next one would go out under 2.
    EXPECT_EQ(manager->CommitId, 2);
    EXPECT_EQ(manager->LastValidState().Monet, 11);
    for (const auto& operation : {gold, gems, nickname, more}) {
        EXPECT_EQ(operation->Persisted, 1);
        EXPECT_EQ(operation->Succeeded, 1);
    }
}

// The two frames keep the failing operation running while the gold operation queues behind it. Its
// 999 stays in its own copy, so the next operation starts from 0 and ends at 3, not at 1002.
TEST_F(PersistenceManagerTest, AFailedOperationLeavesNoTraceAndTheNextRunsFromAFreshCopy) {
    auto failing = std::make_shared<EditOperation>();
    failing->Frames = 2;
    failing->Edit = [](DataContainers::ProfileData& rod) {
        rod.Monet = 999;
        return false;
    };
    auto gold = EditOperation::AddGold(3);
    auto result = failing->Execute();
    gold->Execute();
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
    EXPECT_TRUE(result->IsComplete());
    EXPECT_FALSE(result->Data());
    // The completion callback runs for a failure as well; only the persisted callback is left out.
    EXPECT_EQ(failing->Completed, 1);
    EXPECT_EQ(failing->Persisted, 0);
    EXPECT_EQ(model->Monet().Value(), 3);
    EXPECT_EQ(profiles->Member("Monet"), "3");
}

// An operation that throws at the point its test names; optionally from an operation it runs nested.
class ThrowingOperation : public Requests::AUpdateProfileOperation {
public:
    // Creation throws out of UpdateProfile before any task exists; the other points throw inside
    // the coroutine or in the operation nested in it.
    enum class Where { Creation, FirstResume, BetweenWaits, AfterCompletion, Nested };
    Where Point = Where::Creation;
    int Completed = 0;
    int Succeeded = 0;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override {
        if (Point == Where::Creation) {
            throw std::runtime_error("thrown at creation");
        }
        return Run(rod, std::move(onComplete));
    }
    void OnOperationComplete(bool success) override {
        ++Completed;
        Succeeded += success ? 1 : 0;
    }

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
        // Set ahead of every throw in this coroutine, so an edit that leaked from a failed
        // operation would show as 999 in the totals.
        rod.Monet = 999;
        if (Point == Where::FirstResume) {
            throw std::runtime_error("thrown before the first wait");
        }
        co_await Engine::NextFrame();
        if (Point == Where::BetweenWaits) {
            throw std::runtime_error("thrown between waits");
        }
        if (Point == Where::Nested) {
            // The inner operation works on the same record and throws between its waits. The test
            // expects one logged failure for the pair, not one for each.
            auto inner = std::make_shared<ThrowingOperation>();
            inner->Point = Where::BetweenWaits;
            co_await ExecuteOther(inner, rod, nullptr);
        }
        // Calling onComplete does not settle the outcome: the exception that follows must still
        // turn the operation into a failure and drop its edit.
        onComplete();
        co_await Engine::NextFrame();
        throw std::runtime_error("thrown after completing");
    }
};

// Wherever an operation throws, it alone fails, logged once, and the operations queued after it still run
// and are saved.
TEST_F(PersistenceManagerTest, AnOperationThatThrowsAnywhereFailsAloneAndTheQueueGoesOn) {
    using Where = ThrowingOperation::Where;
    int round = 0;
    for (auto [point, name] :
         {std::pair{Where::Creation, "at creation"}, std::pair{Where::FirstResume, "first resume"},
          std::pair{Where::BetweenWaits, "between waits"}, std::pair{Where::AfterCompletion, "after completing"},
          std::pair{Where::Nested, "nested"}}) {
        SCOPED_TRACE(name);
        // Failures are counted per round, so lines of earlier rounds must be gone.
        log.Clear();
        auto throwing = std::make_shared<ThrowingOperation>();
        throwing->Point = point;
        auto gold = EditOperation::AddGold(3);
        auto failed = throwing->Execute();
        auto next = gold->Execute();
        ASSERT_TRUE(PumpUntil([&] { return Idle() && gold->Persisted == 1; }));
        ++round;
        ASSERT_TRUE(failed->IsComplete());
        EXPECT_FALSE(failed->Data());
        EXPECT_EQ(throwing->Completed, 1);
        EXPECT_EQ(throwing->Succeeded, 0);
        ASSERT_TRUE(next->IsComplete());
        EXPECT_TRUE(next->Data());
        // Only the gold operations count, so the five rounds give 3, 6, 9, 12 and 15.
        EXPECT_EQ(model->Monet().Value(), 3 * round) << "the thrower's edit is dropped";
        EXPECT_EQ(profiles->Member("Monet"), std::to_string(3 * round));
        std::size_t failures = 0;
        for (const auto& entry : log.Entries()) {
            // Each exception text of ThrowingOperation begins with "thrown", so one search covers
            // all the cases.
            failures += entry.Level == Engine::LogLevel::Error &&
                        entry.Message.find("ThrowingOperation failed: thrown") != std::string::npos;
        }
        EXPECT_EQ(failures, 1u);
    }
}

// One operation without a member list makes its save a whole-record save; the next save lists members again.
TEST_F(PersistenceManagerTest, AnOperationWithoutMembersMakesItsSaveWhole) {
    // The test keeps no pointer to these two operations, so they must be kept alive elsewhere
    // until they are saved. The first lists Monet and the second lists nothing, which makes their
    // shared save whole.
    EditOperation::AddGold(1)->Execute();
    EditOperation::AddGold(1, std::nullopt)->Execute();
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
    // An empty list is not the same as no list. The edit still changes Monet in the record, but as
    // no member is named the body stays empty.
    auto empty = EditOperation::AddGold(1, std::vector<std::string>{});
    empty->Execute();
    ASSERT_TRUE(PumpUntil([&] { return Idle() && empty->Persisted == 1; }));
    const auto saves = Saves();
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].Query, "commitId=0");
    EXPECT_EQ(saves[1].Query, "commitId=1&isPart=true");
    EXPECT_EQ(saves[1].Body, "{}") << "no members: an empty partial save";
}

// Every answer that does not accept the save sends the same save again, paced, until one accepts it.
TEST_F(PersistenceManagerTest, UnacceptedSavesAreSentAgainWithGrowingPauses) {
    // reportedAsFailure tells whether OnPersistenceFailed is raised for the answer; a choice
    // answer repeats the save without raising it.
    struct Case {
        const char* name;
        BackendFault fault;
        bool reportedAsFailure;
    };
    // Each fault hits two sends and the third is accepted, which gives two reported failures and
    // at least three recorded saves.
    const std::vector<Case> cases = {
        {"server error", {.Status = 500, .Times = 2}, true},
        {"unreadable answer", {.Body = std::string("not a commit"), .Times = 2}, true},
        {"empty answer", {.Body = std::string(), .Times = 2}, true},
        {"dropped connection", {.DropConnection = true, .Times = 2}, true},
        {"choice", {}, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.ClearRequests();
        if (std::string(c.name) == "choice") {
            // The choice answer comes from the profile routes, so the empty fault in its row is
            // not injected.
            profiles->AnswerChoice(2);
        } else {
            backend.InjectFault("PUT", "/profile/v1", c.fault);
        }
        int failures = 0;
        manager->OnPersistenceFailed += [&] { ++failures; };
        auto gold = EditOperation::AddGold(1);
        gold->Execute();
        ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
        // The handler refers to this round's local counter, so it has to be removed before the
        // next round begins.
        manager->OnPersistenceFailed.Clear();
        ++round;
        EXPECT_EQ(gold->Persisted, 1);
        EXPECT_EQ(profiles->Member("Monet"), std::to_string(round));
        EXPECT_EQ(failures, c.reportedAsFailure ? 2 : 0);
        EXPECT_EQ(manager->ResendDelay(), PersistenceManager::FirstResendDelay) << "reset by the accepted save";
        const auto saves = Saves();
        ASSERT_GE(saves.size(), 3u);
        // Only the bodies are compared, because the commit number travels in the query.
        EXPECT_EQ(saves[0].Body, saves.back().Body) << "the same content is sent again";
    }
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[PersistenceManager] Save Progress Failed! Retrying..."));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "[PersistenceManager] Received Response CHOICE! Re-saving with CommitID: "));
}

TEST_F(PersistenceManagerTest, RepeatedSendsWaitTwiceAsLongEachTimeUpToTheLimit) {
    // Times = 0 keeps the fault in place until ClearFaults.
    backend.InjectFault("PUT", "/profile/v1", {.Status = 500, .Times = 0});
    std::vector<double> pauses;
    manager->OnPersistenceFailed += [&] { pauses.push_back(manager->ResendDelay()); };
    auto gold = EditOperation::AddGold(1);
    gold->Execute();
    ASSERT_TRUE(PumpUntil([&] { return pauses.size() == 8; }));
    // The pause doubles from 0.5 until 16 would become 32, where the limit holds it at 30.
    // Together the pauses exceed a minute while PumpUntil allows 20 seconds of real time, so they
    // must pass in frame time.
    EXPECT_THAT(pauses, ElementsAre(0.5, 1, 2, 4, 8, 16, 30, 30));
    EXPECT_TRUE(manager->HasSaveInTransit()) << "never dropped";

    backend.ClearFaults();
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
    EXPECT_EQ(gold->Persisted, 1);
    EXPECT_EQ(profiles->Member("Monet"), "1");
}

// A successful progress reset drops the queued operations (their callbacks never run) and the saves, and
// the queue starts again from the default profile.
TEST_F(PersistenceManagerTest, AProgressResetStartsAgainFromTheDefaultProfile) {
    // The reset takes its starting profile from this asset, so it has to be in place before a
    // reset can succeed.
    Asset("DataContainers/Client/DefaultPlayerClientData", "VT.DataContainers.DefaultPlayerProfile",
          R"("_profile": {"Nickname": "Newcomer", "Monet": 250})");
    // The result is read at once, without pumping a frame: with no authenticated player the reset
    // fails immediately.
    EXPECT_FALSE(ResetProfile()->Data()) << "without an authenticated player";
    Service().AuthenticatedUserId = Player;
    bool hold = true;
    auto running = EditOperation::AddGold(1);
    // Holds the first operation in its sequence, so at the reset one operation is running and the
    // other is queued behind it.
    running->WaitWhile = [&] { return hold; };
    auto queued = EditOperation::AddGold(1);
    running->Execute();
    queued->Execute();
    auto reset = ResetProfile();
    ASSERT_TRUE(PumpUntil([&] { return reset->IsComplete(); }));
    // Released only after the reset. The frames that follow would let a surviving operation
    // finish, so a sum of 0 shows that both were dropped.
    hold = false;
    runtime.RunFrames(3, 1.0 / 60);
    EXPECT_TRUE(reset->Data());
    EXPECT_EQ(running->Completed + queued->Completed, 0);
    EXPECT_TRUE(Idle());
    // The reset puts a new model into the holder while the fixture's own member still points to
    // the old one, so later checks must go through the holder.
    ASSERT_NE(holder->CurrentProfile(), model);
    EXPECT_EQ(holder->CurrentProfile()->Monet().Value(), 250);
    // Member gives the value as JSON text, hence the quotes around a string.
    EXPECT_EQ(profiles->Member("Nickname"), "\"Newcomer\"");

    auto after = EditOperation::AddGold(5);
    after->Execute();
    ASSERT_TRUE(PumpUntil([&] { return Idle() && after->Persisted == 1; }));
    EXPECT_EQ(profiles->Member("Monet"), "255");
}

// A save dropped by a progress reset may still be answered; that answer is not the latest send's, which
// stays on the wire until its own answer gives the commit number.
TEST_F(PersistenceManagerTest, AnAnswerToADroppedSaveIsNotCreditedToTheLatestSend) {
    Asset("DataContainers/Client/DefaultPlayerClientData", "VT.DataContainers.DefaultPlayerProfile",
          R"("_profile": {"Nickname": "Newcomer", "Monet": 250})");
    Service().AuthenticatedUserId = Player;
    backend.InjectFault("PUT", "/profile/v1", {.DelaySeconds = 0.5});
    auto dropped = EditOperation::AddGold(1);
    dropped->Execute();
    // The reset must come while the save is on the wire; a save dropped earlier would have no
    // answer to arrive late.
    ASSERT_TRUE(PumpUntil([&] { return manager->HasSaveInTransit(); }));
    auto reset = ResetProfile();
    ASSERT_TRUE(PumpUntil([&] { return reset->IsComplete(); }));
    ASSERT_TRUE(reset->Data());
    // Longer than the first delay of 0.5 seconds, so the latest save is still unanswered when the
    // answer to the dropped one is due.
    backend.InjectFault("PUT", "/profile/v1", {.DelaySeconds = 2});
    auto latest = EditOperation::AddGold(5);
    latest->Execute();
    ASSERT_TRUE(PumpUntil([&] { return manager->HasSaveInTransit(); }));
    ASSERT_TRUE(PumpUntil([&] { return Idle() && latest->Persisted == 1; }));
    EXPECT_EQ(dropped->Persisted, 0);
    EXPECT_EQ(manager->CommitId, profiles->Version()) << "the number the latest save's own answer gave";
    // 250 from the default profile plus 5; the dropped operation's 1 is not in it.
    EXPECT_EQ(profiles->Member("Monet"), "255");
}

// An answer with nothing on the wire (a late one) changes nothing, not even the commit number.
TEST_F(PersistenceManagerTest, AnAnswerWithNothingInTransitIsIgnored) {
    // Both kinds of answer carry a number here, and both differ from the current 0, so adopting
    // either would show.
    manager->OnRequestComplete(Response::Success, 41);
    manager->OnRequestComplete(Response::ChoiceRecovery, 42);
    EXPECT_EQ(manager->CommitId, 0);
    EXPECT_TRUE(Idle());
}

} // namespace
} // namespace VT::PersistenceTest
