/*
 * Checks three handler lists by letting handlers write their name and argument into one shared
 * string, so that an expected text such as "a1b1" states who ran, in which order and in which
 * notification. Event and CopyOnWriteHandlerList share the typed tests: a notification keeps the
 * list it began with, whatever handlers change meanwhile. LiveHandlerList has tests of its own,
 * because there a change takes effect in the walks already running and an equal handler is held
 * only once.
 */
#include "engine/reflect/HandlerList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

// Handlers that record their calls in one trace; each is its own method-bound delegate, so a handler
// built anew for the same recorder equals an earlier one.
struct Recorder {
    std::string name;
    // Not owned: the string must outlive the recorder, which Fixture ensures by declaring it
    // before its recorders.
    std::string* trace;
    std::function<void()> action;
    // The trace is written before the action runs, so whatever a nested notification adds comes
    // after this handler's own entry.
    void Call(int value) {
        *trace += name + std::to_string(value);
        if (action) {
            action();
        }
    }
    // The delegate is bound to this recorder's address, so a copy of the recorder would give a
    // different handler.
    Delegate<void(int)> Handler() { return {this, &Recorder::Call}; }
};

// Leaves a "!" in the trace before it throws, which shows that the handler was reached and where
// in the order.
struct Failure {
    std::string* trace;
    void Call(int) {
        *trace += "!";
        throw std::runtime_error("handler failed");
    }
};

template <class List> struct Fixture {
    std::string trace;
    List list;
    Recorder a{"a", &trace, {}};
    Recorder b{"b", &trace, {}};
    Recorder c{"c", &trace, {}};
    Failure failure{&trace};
};

// The snapshot disciplines share their rules; CopyOnWriteHandlerList adds the atomic swap.
template <class List> class SnapshotListTest : public ::testing::Test, public Fixture<List> {};
using SnapshotLists = ::testing::Types<Event<void(int)>, CopyOnWriteHandlerList<void(int)>>;
// Each TYPED_TEST of this suite runs once for Event and once for CopyOnWriteHandlerList. The
// fixture is a base that depends on the list type, so its members have to be named through this->.
TYPED_TEST_SUITE(SnapshotListTest, SnapshotLists);

TYPED_TEST(SnapshotListTest, DuplicatesRunAndUnsubscribeRemovesTheMostRecent) {
    this->list.Subscribe(this->a.Handler());
    this->list.Subscribe(this->b.Handler());
    this->list.Subscribe(this->a.Handler());
    // A null handler is dropped without an error: the count stays at 3.
    this->list.Subscribe(nullptr);
    this->list.Invoke(1);
    EXPECT_EQ(this->trace, "a1b1a1");
    EXPECT_EQ(this->list.Count(), 3u);

    // The list is a, b, a. Removal searches from the end, so a, b remains; removing from the front
    // would leave b, a and the trace "b2a2".
    EXPECT_TRUE(this->list.Unsubscribe(this->a.Handler()));
    EXPECT_FALSE(this->list.Unsubscribe(this->c.Handler()));
    this->trace.clear();
    this->list.Invoke(2);
    EXPECT_EQ(this->trace, "a2b2"); // the later presence of a went
    EXPECT_TRUE(this->list.Unsubscribe(this->a.Handler()));
    EXPECT_TRUE(this->list.Unsubscribe(this->b.Handler()));
    EXPECT_TRUE(this->list.Empty());
    // An empty list is represented by a null snapshot, so a caller has to test the pointer before
    // walking it.
    EXPECT_EQ(this->list.Snapshot(), nullptr);
}

TYPED_TEST(SnapshotListTest, ANotificationRunsOverTheListItBeganWith) {
    auto& list = this->list;
    this->a.action = [&] {
        list.Subscribe(this->c.Handler());   // not called in this notification
        list.Unsubscribe(this->b.Handler()); // still called in this notification
    };
    list.Subscribe(this->a.Handler());
    list.Subscribe(this->b.Handler());
    list.Invoke(1);
    EXPECT_EQ(this->trace, "a1b1");
    // Without its action a changes nothing more, so the second notification shows just the list
    // that the first one left: a, c.
    this->a.action = nullptr;
    this->trace.clear();
    list.Invoke(2);
    EXPECT_EQ(this->trace, "a2c2");
}

TYPED_TEST(SnapshotListTest, ChangesLeaveTheListsHandedOutAsTheyWere) {
    auto& list = this->list;
    list.Subscribe(this->a.Handler());
    list.Subscribe(this->b.Handler());
    // Holding this snapshot while the list goes from a, b to b and then to b, c shows that changes
    // build a new list and leave this one alone.
    const auto before = list.Snapshot();
    list.Unsubscribe(this->a.Handler());
    list.Subscribe(this->c.Handler());
    ASSERT_NE(before, nullptr);
    // The expected handlers are built anew; the comparison works because method-bound delegates to
    // the same recorder are equal.
    EXPECT_EQ(*before, (typename TypeParam::List{this->a.Handler(), this->b.Handler()}));
    list.Invoke(1);
    EXPECT_EQ(this->trace, "b1c1");

    // Emptied, then used again.
    list.Unsubscribe(this->b.Handler());
    list.Unsubscribe(this->c.Handler());
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Snapshot(), nullptr);
    list.Subscribe(this->a.Handler());
    this->trace.clear();
    list.Invoke(2);
    EXPECT_EQ(this->trace, "a2");
}

// A handler changes the list and raises the event again: the inner notification runs over the changed list,
// the outer one goes on over its own.
TYPED_TEST(SnapshotListTest, ANestedNotificationRunsOverTheChangedList) {
    auto& list = this->list;
    this->a.action = [&] {
        this->a.action = nullptr;
        list.Unsubscribe(this->b.Handler());
        list.Subscribe(this->c.Handler());
        list.Invoke(2);
        list.Unsubscribe(this->c.Handler());
    };
    list.Subscribe(this->a.Handler());
    list.Subscribe(this->b.Handler());
    list.Invoke(1);
    // The outer walk runs over a, b. After a1 the list becomes a, c, and the inner walk adds a2c2.
    // Then c is removed and the outer walk finishes its own list with b1, which leaves a alone for
    // the last notification.
    EXPECT_EQ(this->trace, "a1a2c2b1");
    this->trace.clear();
    list.Invoke(3);
    EXPECT_EQ(this->trace, "a3");
}

TYPED_TEST(SnapshotListTest, AFailingHandlerStopsTheRestUnlessTheRaiserGuards) {
    this->list.Subscribe(this->a.Handler());
    this->list.Subscribe(Delegate<void(int)>(&this->failure, &Failure::Call));
    this->list.Subscribe(this->c.Handler());
    // Invoke lets the exception out to the raiser, so c, subscribed after the failing handler, is
    // not reached.
    EXPECT_THROW(this->list.Invoke(1), std::runtime_error);
    EXPECT_EQ(this->trace, "a1!");

    this->trace.clear();
    std::vector<std::string> errors;
    // The guarded form passes each exception to the callback, which comes before the event's own
    // arguments, and then goes on with the next handler.
    this->list.InvokeGuarded(
        [&](std::exception_ptr error) {
            try {
                // An exception_ptr gives no access to its content, so it is thrown again here to
                // read the message.
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            }
        },
        2);
    EXPECT_EQ(this->trace, "a2!c2");
    EXPECT_EQ(errors, std::vector<std::string>{"handler failed"});
}

TYPED_TEST(SnapshotListTest, ListsTheirHandlers) {
    this->list.Subscribe(this->a.Handler());
    std::vector<HandlerInfo> infos = this->list.VtHandlers();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].Target, &this->a);
    EXPECT_EQ(*infos[0].MethodClass, typeid(Recorder));
}

TEST(CopyOnWriteHandlerListTest, SubscriptionsFromSeveralThreadsAreAllKept) {
    CopyOnWriteHandlerList<void(int)> list;
    std::atomic<int> total{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                // Every conversion of the lambda is a handler of its own, so none counts as a
                // duplicate. Had two threads replaced the list from the same starting point
                // without noticing, a subscription would be lost and the count would fall below 4
                // * 100 = 400.
                list.Subscribe([&total](int value) { total += value; });
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(list.Count(), 400u);
    list.Invoke(1);
    EXPECT_EQ(total.load(), 400);
}

using LiveFixture = Fixture<LiveHandlerList<void(int)>>;

// Subscribe reports whether the list changed: false for an equal handler already present and for
// null. One Unsubscribe is therefore enough to remove a handler.
TEST(LiveHandlerListTest, SubscribingAnEqualHandlerAgainDoesNothing) {
    LiveFixture f;
    EXPECT_TRUE(f.list.Subscribe(f.a.Handler()));
    EXPECT_FALSE(f.list.Subscribe(f.a.Handler()));
    EXPECT_FALSE(f.list.Subscribe(nullptr));
    f.list.Invoke(1);
    EXPECT_EQ(f.trace, "a1");
    EXPECT_TRUE(f.list.Unsubscribe(f.a.Handler()));
    EXPECT_FALSE(f.list.Unsubscribe(f.a.Handler()));
    EXPECT_TRUE(f.list.Empty());
}

// Each case starts from a, b, c, d and changes the list in the middle of a walk. The trace shows
// that handlers still waiting run once, while removed ones that had not yet run do not run at all.
TEST(LiveHandlerListTest, ChangesDuringAWalkSkipAndRepeatNobody) {
    struct Case {
        const char* name;
        // Which handler of a, b, c, d acts during the first walk, and what it does to the list.
        char actor;
        std::function<void(LiveFixture&, Recorder& d)> action;
        const char* trace;
    };
    const std::vector<Case> cases = {
        {"removes itself", 'a', [](LiveFixture& f, Recorder&) { f.list.Unsubscribe(f.a.Handler()); }, "a1b1c1d1"},
        {"removes a later one", 'a', [](LiveFixture& f, Recorder&) { f.list.Unsubscribe(f.c.Handler()); }, "a1b1d1"},
        {"removes an earlier one", 'c', [](LiveFixture& f, Recorder&) { f.list.Unsubscribe(f.a.Handler()); },
         "a1b1c1d1"},
        {"removes itself and the next", 'b',
         [](LiveFixture& f, Recorder&) {
             // Two entries go at and after the current place, so the walk has to continue with d,
             // neither stepping past it nor calling c.
             f.list.Unsubscribe(f.b.Handler());
             f.list.Unsubscribe(f.c.Handler());
         },
         "a1b1d1"},
        {"adds one", 'a',
         [](LiveFixture& f, Recorder& d) {
             f.list.Unsubscribe(d.Handler());
             f.list.Subscribe(d.Handler()); // re-added at the end: runs once, at its new place
         },
         "a1b1c1d1"},
        {"clears the list", 'b', [](LiveFixture& f, Recorder&) { f.list.Clear(); }, "a1b1"},
    };
    for (const Case& c : cases) {
        LiveFixture f;
        Recorder d{"d", &f.trace, {}};
        Recorder* actor = c.actor == 'a' ? &f.a : c.actor == 'b' ? &f.b : &f.c;
        bool done = false;
        actor->action = [&] {
            // The change is made once only, even if the acting handler were called again.
            if (!done) {
                done = true;
                c.action(f, d);
            }
        };
        for (Recorder* r : {&f.a, &f.b, &f.c, &d}) {
            f.list.Subscribe(r->Handler());
        }
        f.list.Invoke(1);
        EXPECT_EQ(f.trace, c.trace) << c.name;
    }
}

TEST(LiveHandlerListTest, NestedWalksAreAdjustedToo) {
    LiveFixture f;
    bool nested = false;
    f.a.action = [&] {
        if (!nested) {
            nested = true;
            f.list.Invoke(2); // the inner walk removes b; the outer walk must not skip c
        }
    };
    // When b removes itself in the inner walk, the list shrinks under both walks. The inner one
    // goes on to c2, and the outer one, still at a, finds c next and adds c1.
    f.b.action = [&] { f.list.Unsubscribe(f.b.Handler()); };
    f.list.Subscribe(f.a.Handler());
    f.list.Subscribe(f.b.Handler());
    f.list.Subscribe(f.c.Handler());
    f.list.Invoke(1);
    EXPECT_EQ(f.trace, "a1a2b2c2c1");
}

TEST(LiveHandlerListTest, AGuardedWalkGoesOnAfterAFailure) {
    LiveFixture f;
    f.list.Subscribe(f.a.Handler());
    f.list.Subscribe(Delegate<void(int)>(&f.failure, &Failure::Call));
    f.list.Subscribe(f.b.Handler());
    int errors = 0;
    f.list.InvokeGuarded([&](std::exception_ptr) { ++errors; }, 1);
    EXPECT_EQ(f.trace, "a1!b1");
    EXPECT_EQ(errors, 1);
    f.trace.clear();
    // The unguarded walk ends at the failure, so b is not reached and the trace stops at "a2!".
    EXPECT_THROW(f.list.Invoke(2), std::runtime_error);
    EXPECT_EQ(f.trace, "a2!");
    // The walk that the exception ended is gone: later removals adjust only live walks.
    f.trace.clear();
    f.list.Unsubscribe(Delegate<void(int)>(&f.failure, &Failure::Call));
    f.list.Invoke(3);
    EXPECT_EQ(f.trace, "a3b3");
}

} // namespace
} // namespace Engine
