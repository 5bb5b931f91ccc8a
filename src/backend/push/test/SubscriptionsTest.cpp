/*
 * Drives a Subscriptions component through a hand-operated request queue and checks both the ids
 * it holds and the HTTP request each change builds. A test changes the set, which may queue a
 * call, then ends the oldest call with Finish and looks at the set again. Requests are built only
 * inside Finish, so a test can move the host or queue further calls in between. Calls end in the
 * order they were queued, and the rollback expectations rest on that order.
 */
#include "backend/push/Subscriptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The request queue: holds calls until the test ends them, one after another as the real queue does.
class FakeQueue final : public ISubscriptionRequests {
public:
    // Both halves of a call are stored unrun, so a test can look at the set while the call is
    // still waiting.
    struct Call {
        std::function<SubscriptionRequest()> Build;
        std::function<void(bool)> Done;
    };
    std::deque<Call> calls;

    void Enqueue(std::function<SubscriptionRequest()> build, std::function<void(bool)> done) override {
        calls.push_back({std::move(build), std::move(done)});
    }
    // Runs the oldest call: builds it (now) and ends it.
    SubscriptionRequest Finish(bool success) {
        // Calling front() on an empty deque is undefined, so the test is marked as failed and goes
        // on with an empty request.
        if (calls.empty()) {
            ADD_FAILURE() << "no call waits";
            return {};
        }
        // Moved out and popped first, so the callbacks run on a local that no longer depends on
        // the queue, even if one of them enqueues another call.
        Call call = std::move(calls.front());
        calls.pop_front();
        // Build must come before Done: Done may change the set, and the returned request has to
        // show what was sent before that.
        SubscriptionRequest request = call.Build();
        call.Done(success);
        return request;
    }
};

// Members are built in this order and destroyed in reverse, so the queue, the host and the runtime
// exist before the component that needs them. The component pointer is not owned by the fixture.
struct SubscriptionsTest : ::testing::Test {
    FakeQueue queue;
    std::string host = "backend.test";
    Engine::Runtime runtime;
    // The host goes in as a function, so a later assignment to `host` reaches requests that are
    // built after it.
    Subscriptions* subscriptions =
        Engine::GameObject::Create("Subscriptions").AddComponent<Subscriptions>(queue, [this] { return host; });
    const std::string type{Subscriptions::SUBSCRIPTION_PLAYER_STATUS};
};

TEST_F(SubscriptionsTest, AddSendsTheWholeSetAndReadsTheHostWhenTheCallRuns) {
    // AddLocally queues nothing: the first Finish below already returns the PUT of the Add that
    // follows.
    subscriptions->AddLocally("me", type, {"a"});
    subscriptions->Add("me", type, std::vector<std::string>{"b", "c"});
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("a", "b", "c"));
    // Changed between Add and the running of the call. A URL put together inside Add would still
    // name backend.test.
    host = "moved.test";
    const SubscriptionRequest request = queue.Finish(true);
    EXPECT_EQ(request.Method, "PUT");
    EXPECT_EQ(request.Url, "https://moved.test/subscription/v1/me/playerStatus");
    EXPECT_EQ(request.Body, R"(["a","b","c"])");
    EXPECT_EQ(request.ProfileId, "me");
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("a", "b", "c"));
}

TEST_F(SubscriptionsTest, AddOfKnownIdsSendsNothing) {
    subscriptions->AddLocally("me", type, {"a"});
    subscriptions->Add("me", type, "a");
    EXPECT_THAT(queue.calls, IsEmpty());
    // Adding an empty list to a type without a set must not leave an empty set behind.
    subscriptions->Add("me", "other", std::vector<std::string>{});
    EXPECT_THAT(queue.calls, IsEmpty());
    EXPECT_FALSE(subscriptions->HasSet("other"));
}

TEST_F(SubscriptionsTest, AFailedAddRestoresThePreviousSetExactly) {
    subscriptions->Add("me", type, std::vector<std::string>{"a", "b"});
    queue.Finish(false);
    // There was no set before the Add, so the rollback has to remove it, not just empty it.
    EXPECT_FALSE(subscriptions->HasSet(type));

    subscriptions->AddLocally("me", type, {"a"});
    // Only b is new here. A rollback that took out every id passed to Add would lose a, which was
    // there before.
    subscriptions->Add("me", type, std::vector<std::string>{"a", "b"});
    queue.Finish(false);
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("a"));
}

// Calls run one after another and each PUT replaces the backend's whole set: once the last call has ended, the
// set is what the backend holds, whichever of them failed.
TEST_F(SubscriptionsTest, WhenTheCallsHaveEndedTheSetIsWhatTheBackendHolds) {
    // First round, failure then success: the PUT of a, b fails, but the next PUT carries a, b and
    // c, so nothing is lost.
    subscriptions->Add("me", type, std::vector<std::string>{"a", "b"});
    subscriptions->Add("me", type, "c");
    queue.Finish(false);
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("a", "b", "c")) << "a later call is still on its way";
    EXPECT_EQ(queue.Finish(true).Body, R"(["a","b","c"])");
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("a", "b", "c"));

    // Second round, success then failure: a, b, c, d is accepted and the removal of a is refused,
    // so a comes back.
    subscriptions->Add("me", type, "d");
    subscriptions->Remove("me", type, std::vector<std::string>{"a"});
    EXPECT_EQ(queue.Finish(true).Body, R"(["a","b","c","d"])");
    EXPECT_EQ(queue.Finish(false).Body, R"(["b","c","d"])");
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("a", "b", "c", "d"));

    // Third round: Set leaves the local set alone until it succeeds, so b is still there to be
    // removed. Set fails and the DELETE succeeds, which takes only b from a, b, c, d; x never gets
    // in.
    subscriptions->Set("me", type, "x");
    subscriptions->Remove("me", type, std::string("b"));
    queue.Finish(false);
    queue.Finish(true);
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("a", "c", "d"));
}

// The string overload names the id in the path of a DELETE, while the vector overload sends the
// remaining ids as a body. The id stays in the set until the DELETE succeeds, so a failure has
// nothing to restore.
TEST_F(SubscriptionsTest, RemoveOneDeletesAndDropsTheIdOnlyOnSuccess) {
    subscriptions->AddLocally("me", type, {"a", "b"});
    subscriptions->Remove("me", type, std::string("x"));
    EXPECT_THAT(queue.calls, IsEmpty());
    subscriptions->Remove("me", type, std::string("a"));
    EXPECT_TRUE(subscriptions->SubscriptionExists("a", type));
    const SubscriptionRequest failed = queue.Finish(false);
    EXPECT_EQ(failed.Method, "DELETE");
    EXPECT_EQ(failed.Url, "https://backend.test/subscription/v1/me/playerStatus/a");
    EXPECT_TRUE(subscriptions->SubscriptionExists("a", type));
    subscriptions->Remove("me", type, std::string("a"));
    queue.Finish(true);
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("b"));
    // Removing the last id drops the set itself, so HasSet turns false.
    subscriptions->Remove("me", type, std::string("b"));
    queue.Finish(true);
    EXPECT_FALSE(subscriptions->HasSet(type));
}

TEST_F(SubscriptionsTest, RemoveSeveralPutsTheRemainderAndRollsBackOnFailure) {
    subscriptions->Remove("me", type, std::vector<std::string>{"a"}); // no set
    subscriptions->AddLocally("me", type, {"a", "b"});
    subscriptions->Remove("me", type, std::vector<std::string>{"x", "y"}); // none present
    EXPECT_THAT(queue.calls, IsEmpty());

    // The absent x is ignored and a leaves at once, before the call has ended; the failure then
    // brings a back.
    subscriptions->Remove("me", type, std::vector<std::string>{"a", "x"});
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("b"));
    EXPECT_EQ(queue.Finish(false).Body, R"(["b"])");
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("a", "b"));

    // Removing every id still needs a call, with an empty array as its body, while the local set
    // is already gone.
    subscriptions->Remove("me", type, std::vector<std::string>{"a", "b"});
    EXPECT_FALSE(subscriptions->HasSet(type));
    EXPECT_EQ(queue.Finish(true).Body, "[]");
    EXPECT_FALSE(subscriptions->HasSet(type));
}

TEST_F(SubscriptionsTest, SetAndClearReplaceTheSetOnSuccessOnly) {
    subscriptions->AddLocally("me", type, {"a"});
    // The ids are given as c, b and expected as b, c: the body does not follow the caller's order.
    subscriptions->Set("me", type, std::vector<std::string>{"c", "b"});
    EXPECT_EQ(queue.Finish(false).Body, R"(["b","c"])");
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("a"));
    subscriptions->Set("me", type, "z");
    queue.Finish(true);
    EXPECT_THAT(subscriptions->Ids(type), ElementsAre("z"));
    subscriptions->Clear("me", type);
    EXPECT_EQ(queue.Finish(true).Body, "[]");
    EXPECT_FALSE(subscriptions->HasSet(type));
}

// Ids come from the backend's friend lists: they are escaped so that none can change the body or the route.
TEST_F(SubscriptionsTest, IdsCannotBreakTheBodyOrThePath) {
    subscriptions->Add("me", type, std::string(R"(a"b\c)"));
    // In the JSON body the quote and the backslash get a backslash each; in the DELETE path below
    // the same two characters become %22 and %5C.
    EXPECT_EQ(queue.Finish(true).Body, R"(["a\"b\\c"])");
    subscriptions->Remove("me", type, std::string(R"(a"b\c)"));
    EXPECT_EQ(queue.Finish(true).Url, "https://backend.test/subscription/v1/me/playerStatus/a%22b%5Cc");
    // A slash or question mark inside a value is encoded, so each value stays one path segment.
    // Dots are left as they are, which is why ids made only of dots need the check below.
    EXPECT_EQ(Subscriptions::DeleteUrl("h", "u/../x", "t?q", "../admin"),
              "https://h/subscription/v1/u%2F..%2Fx/t%3Fq/..%2Fadmin");
    // An id that is only dots, or none, would name another route: no call goes out for it.
    for (const char* id : {"..", ".", ""}) {
        EXPECT_EQ(Subscriptions::DeleteUrl("h", "me", "t", id), "") << '"' << id << '"';
        EXPECT_EQ(Subscriptions::PutUrl("h", id, "t"), "") << '"' << id << '"';
    }
    // A byte that is no UTF-8 would leave a body the backend cannot read: it is replaced.
    subscriptions->Add("me", type, std::string("x\xFFy\x01"));
    // The byte FF becomes EF BF BD, the UTF-8 form of U+FFFD, and the control byte 01 becomes a
    // JSON escape. The id stands alone because the DELETE above emptied the set.
    EXPECT_EQ(queue.Finish(true).Body, "[\"x\xEF\xBF\xBDy\\u0001\"]");
}

TEST_F(SubscriptionsTest, ACallEndingAfterTheComponentIsGoneChangesNothing) {
    subscriptions->Add("me", type, "a");
    Engine::Object::DestroyImmediate(subscriptions);
    // Both callbacks still run although the component is destroyed. Failure is the ending that
    // would otherwise restore the previous set, so it is the one tried.
    queue.Finish(false);
    SUCCEED();
}

} // namespace
} // namespace VT
