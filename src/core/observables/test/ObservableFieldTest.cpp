/*
 * Checks ObservableField against a plain Owner whose value is reached through a setter and a
 * getter delegate. A write reads the current value, calls the setter, then tells the subscribers
 * the owner, the old value and the value given. The fixture's three recorders append to one shared
 * trace, so the order of calls across handlers can be compared as text. A change logs a failing
 * subscriber and goes on, while Flush and Fake let the exception reach the caller.
 */
#include "core/observables/ObservableField.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace ObservableTest {
namespace {

using Nimbra::ObservableField;

// An owner storing one value, with a setter that can clamp and count its calls.
struct Owner {
    float stored = 0.0F;
    int sets = 0;
    bool clamp = false;
    // Counts a call even when the value stays the same, so a test can tell "stored again" from
    // "not called". The clamp has an upper bound only: 5 becomes 1, while -3 would stay -3.
    void Set(float value) {
        ++sets;
        stored = clamp && value > 1.0F ? 1.0F : value;
    }
    float Get() const { return stored; }
};

// Handlers that record (sender, old, new) as text; each is its own method, so a delegate made anew for the
// same recorder equals an earlier one.
struct Recorder {
    std::string name;
    std::vector<std::string>* trace;
    void OnChanged(Owner* sender, float oldValue, float newValue) {
        // With an owner the entry reads "a:0->3"; a null sender gives "r:null:0->2".
        trace->push_back(name + (sender ? ":" : ":null:") + std::to_string(static_cast<int>(oldValue)) + "->" +
                         std::to_string(static_cast<int>(newValue)));
    }
    ObservableField<Owner, float>::ChangedDelegate Handler() { return {this, &Recorder::OnChanged}; }
};

struct Thrower {
    void OnChanged(Owner*, float, float) { throw std::runtime_error("subscriber failed"); }
};

class ObservableFieldTest : public ::testing::Test {
protected:
    Owner owner;
    std::vector<std::string> trace;
    Recorder a{"a", &trace};
    Recorder b{"b", &trace};
    Recorder c{"c", &trace};
    // Declared last and so destroyed first, while the owner and recorders that its delegates point
    // to still exist.
    std::unique_ptr<ObservableField<Owner, float>> field =
        ObservableField<Owner, float>::Create(&owner, {&owner, &Owner::Set}, {&owner, &Owner::Get});
};

TEST_F(ObservableFieldTest, CreateNeedsBothAccessors) {
    EXPECT_TRUE(field);
    // The extra parentheses keep the comma in the template arguments from splitting the macro's
    // argument.
    EXPECT_FALSE((ObservableField<Owner, float>::Create(&owner, {&owner, &Owner::Set}, nullptr)));
    EXPECT_FALSE((ObservableField<Owner, float>::Create(&owner, nullptr, {&owner, &Owner::Get})));
}

TEST_F(ObservableFieldTest, ASetAlwaysStoresButNotifiesOnlyAChange) {
    field->Subscribe(a.Handler());
    // The stored value is already 0, so the setter runs once and no handler is called.
    field->Value(0.0F);
    EXPECT_EQ(owner.sets, 1);
    EXPECT_TRUE(trace.empty());

    field->Value(3.0F);
    EXPECT_EQ(field->Value(), 3.0F);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0], "a:0->3");
}

TEST_F(ObservableFieldTest, NaNEqualsNaNAndZeroEqualsNegativeZero) {
    field->Subscribe(a.Handler());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    field->Value(nan);
    ASSERT_EQ(trace.size(), 1u);
    field->Value(nan);
    // Written past the field, so that the next write compares 0 with -0 and not NaN with -0. The
    // setter count is therefore 3 and not 4.
    owner.stored = 0.0F;
    field->Value(-0.0F);
    EXPECT_EQ(trace.size(), 1u);
    // 0 == -0 holds for floats, so the sign bit is what shows that the write went through.
    EXPECT_TRUE(std::signbit(owner.stored)); // stored all the same
    EXPECT_EQ(owner.sets, 3);
}

TEST_F(ObservableFieldTest, TheGivenValueIsComparedAndReportedNotTheOneReadBack) {
    owner.clamp = true;
    std::vector<float> reported;
    field->Subscribe([&](Owner*, float, float newValue) { reported.push_back(newValue); });
    // Reads 0 and is given 5: the owner keeps 1, but the handlers hear 5.
    field->Value(5.0F);
    EXPECT_EQ(owner.stored, 1.0F);
    field->Value(5.0F); // reads 1, given 5: a change again
    EXPECT_EQ(reported, (std::vector<float>{5.0F, 5.0F}));
}

TEST_F(ObservableFieldTest, DuplicatesRunPerPresenceAndUnsubscribeRemovesOne) {
    // The list becomes a, b, a: the repeat is kept and the null handler is ignored.
    field->Subscribe(a.Handler()).Subscribe(b.Handler()).Subscribe(a.Handler()).Subscribe(nullptr);
    field->Value(1.0F);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:0->1", "b:0->1", "a:0->1"}));

    trace.clear();
    // Equality goes by the recorder's address and the method, so the same name "a" does not make
    // them equal.
    field->Unsubscribe(Recorder{"a", &trace}.Handler()); // another recorder: not equal, nothing removed
    // Takes the later a out of a, b, a. The next trace reads a, b; removing the first would have
    // given b, a.
    field->Unsubscribe(a.Handler()).Unsubscribe(nullptr);
    field->Value(2.0F);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1->2", "b:1->2"}));
    EXPECT_EQ(field->GetSubsribers()->size(), 2u);
}

TEST_F(ObservableFieldTest, ANotificationRunsOverTheListItStartedWith) {
    // Without this guard the second change would subscribe c once more, since a list may hold
    // duplicates.
    bool once = false;
    field->Subscribe([&](Owner*, float, float) {
        if (!once) {
            once = true;
            field->Subscribe(c.Handler());   // joins from the next change
            field->Unsubscribe(b.Handler()); // still runs in this one
        }
    });
    field->Subscribe(b.Handler());
    field->Value(1.0F);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:0->1"}));
    field->Value(2.0F);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:0->1", "c:1->2"}));
}

TEST_F(ObservableFieldTest, AFailingSubscriberIsLoggedAndTheOthersStillRun) {
    Thrower thrower;
    // The thrower sits between a and c, so c's entry proves that the walk went on after the
    // failure.
    field->Subscribe(a.Handler()).Subscribe({&thrower, &Thrower::OnChanged}).Subscribe(c.Handler());
    Engine::LogCapture capture;
    field->Value(4.0F);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:0->4", "c:0->4"}));
    EXPECT_EQ(capture.Count(Engine::LogLevel::Exception), 1u);
    EXPECT_TRUE(capture.Contains("subscriber failed"));
    EXPECT_EQ(field->Value(), 4.0F);
}

TEST_F(ObservableFieldTest, AccessorFailuresReachTheCallerBeforeAnySubscriber) {
    struct Broken {
        void Set(float) { throw std::logic_error("setter"); }
        float Get() const { return 0.0F; }
    } broken;
    // The accessors are bound to another object than the owner; the owner given first is what
    // handlers receive as sender.
    auto failing = ObservableField<Owner, float>::Create(&owner, {&broken, &Broken::Set}, {&broken, &Broken::Get});
    failing->Subscribe(a.Handler());
    EXPECT_THROW(failing->Value(1.0F), std::logic_error);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ObservableFieldTest, FlushAndFakeCallOnlyTheGivenHandlerAndAreNotGuarded) {
    owner.stored = 7.0F;
    field->Subscribe(a.Handler());
    // Flush passes the current value as both old and new, 7->7, and Fake passes it as old with the
    // given value as new, 7->2. Neither calls the setter, and the subscribed a stays silent.
    field->Flush(b.Handler());
    field->Fake(c.Handler(), 2.0F);
    field->Flush(nullptr).Fake(nullptr, 1.0F);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:7->7", "c:7->2"}));
    EXPECT_EQ(owner.stored, 7.0F);
    EXPECT_EQ(owner.sets, 0);

    Thrower thrower;
    EXPECT_THROW(field->Flush({&thrower, &Thrower::OnChanged}), std::runtime_error);
    EXPECT_THROW(field->Fake({&thrower, &Thrower::OnChanged}, 0.0F), std::runtime_error);
}

TEST_F(ObservableFieldTest, FlushAllCallsTheWholeListAndStopsAtAFailure) {
    // The list itself is null until something subscribes, so a caller has to check it before use.
    EXPECT_EQ(field->GetSubsribers(), nullptr);
    field->Flush(); // no subscribers: nothing
    owner.stored = 1.0F;
    Thrower thrower;
    field->Subscribe(a.Handler()).Subscribe({&thrower, &Thrower::OnChanged}).Subscribe(c.Handler());
    // The exception ends the walk at the second handler: a has run and c is not reached.
    EXPECT_THROW(field->Flush(), std::runtime_error);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1->1"}));
}

TEST(ObservableFieldStaticTest, AFieldWithoutOwnerPassesANullSender) {
    // Static because the member functions of a local struct cannot use the enclosing function's
    // automatic variables.
    static float value = 0.0F;
    struct Statics {
        static void Set(float v) { value = v; }
        static float Get() { return value; }
    };
    auto field = ObservableField<Owner, float>::Create(nullptr, &Statics::Set, &Statics::Get);
    std::vector<std::string> trace;
    Recorder r{"r", &trace};
    // r is subscribed and flushed, yet gets a single 0->0, as Flush with a handler does not walk
    // the list.
    field->Subscribe(r.Handler()).Flush(r.Handler());
    field->Value(2.0F);
    EXPECT_EQ(trace, (std::vector<std::string>{"r:null:0->0", "r:null:0->2"}));
}

} // namespace
} // namespace ObservableTest
