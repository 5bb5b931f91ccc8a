/*
 * Pins down how observable values notify their subscribers. A setter compares the new value with
 * the stored one by the rule of its class, and a difference stores the value and then calls the
 * handlers in order of subscription. Most cases subscribe Recorder objects that write into one
 * shared trace, so that the order across handlers shows as well as the values. The rest covers the
 * subscriber listings and the helper that keeps sender callbacks per model.
 */
#include "core/observables/ReadOnlyObservable.h"
#include "core/observables/ObservableUtils.h"
#include "core/observables/ObservationExtensions.h"

#include "core/observables/ObservableField.h"
#include "engine/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT::ObservablesTesting {

enum class ChestState { Locked, Opening, Ready };
VT_ENUM(ChestState, Locked, Opening, Ready);

// Records its calls; registered, so that listings name it and show its text.
struct Recorder {
    VT_REFLECTABLE(Recorder);

public:
    std::string name;
    // Not owned, and dereferenced without a check in OnChanged, so it may be null just for a
    // recorder whose Handler() is never called, such as quest below.
    std::vector<std::string>* trace = nullptr;
    std::function<void()> action;
    void OnChanged(int oldValue, int newValue) {
        trace->push_back(name + std::to_string(oldValue) + ">" + std::to_string(newValue));
        // Runs after the entry is written, so a trace shows the call even when the action edits
        // the handler list.
        if (action) {
            action();
        }
    }
    // Bound to this object's address: two calls on one recorder give equal handlers, which is what
    // lets -= find an earlier one. The recorder has to outlive its subscription.
    Engine::Delegate<void(int, int)> Handler() { return {this, &Recorder::OnChanged}; }
    std::string ToString() const { return "recorder " + name; }
};
VT_DESCRIBE(Recorder) {}

} // namespace VT::ObservablesTesting

namespace VT {
namespace {

using ObservablesTesting::ChestState;
using ObservablesTesting::Recorder;

struct ReadOnlyObservableTest : ::testing::Test {
    std::vector<std::string> trace;
    Recorder a{"a", &trace, {}};
    Recorder b{"b", &trace, {}};
    Recorder c{"c", &trace, {}};
    // The starting 5 is the old value in the first entry of the traces below, as in "a5>6".
    ObservedProperty<int> rating{5};
};

TEST_F(ReadOnlyObservableTest, ObservedPropertyIgnoresAnEqualValueAndReportsAChange) {
    rating.OnChanged() += a.Handler();
    rating.Value(5);
    EXPECT_TRUE(trace.empty());
    rating.Value(6);
    EXPECT_EQ(trace, (std::vector<std::string>{"a5>6"}));
    EXPECT_EQ(rating.Value(), 6);
    const ReadOnlyObservable<int>& readOnly = rating;
    const int current = readOnly; // the implicit read
    EXPECT_EQ(current, 6);
    EXPECT_EQ(rating.ToString(), "6");
}

TEST(ObservedPropertyTest, FloatsOrderNaNAndSignedZeroAsEqual) {
    ObservedProperty<float> value{std::numeric_limits<float>::quiet_NaN()};
    int calls = 0;
    value.OnChanged() += [&](float, float) { ++calls; };
    // NaN over NaN counts as equal and makes no call, although == would call them different. The
    // step from NaN to 0 is the one change counted.
    value.Value(std::numeric_limits<float>::quiet_NaN());
    value.Value(0.0F);
    value.Value(-0.0F);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(std::signbit(value.Value())); // -0 was no change, so not stored

    ObservedProperty<ChestState> state{ChestState::Locked};
    EXPECT_EQ(state.ToString(), "Locked");
}

TEST(ObservedObjectTest, ComparesByIdentity) {
    auto first = std::make_shared<std::string>("A");
    // Same text at another address: setting first again is silent, while setting twin is a change.
    auto twin = std::make_shared<std::string>("A");
    ObservedObject<std::shared_ptr<std::string>> model{first};
    std::vector<std::shared_ptr<std::string>> seen;
    model.OnChanged() += [&](std::shared_ptr<std::string>, std::shared_ptr<std::string> now) { seen.push_back(now); };
    model.Value(first);
    EXPECT_TRUE(seen.empty());
    model.Value(twin);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], twin);
}

TEST(CustomObservableTest, UsesItsComparatorAndRefusesNone) {
    CustomObservable<std::string> nickname{[](const std::string& x, const std::string& y) { return x == y; }, "Nick"};
    int calls = 0;
    nickname.OnChanged() += [&](std::string, std::string) { ++calls; };
    // Equal text built anew, so it is the comparator's answer that keeps the handler silent.
    nickname.Value(std::string("Ni") + "ck");
    EXPECT_EQ(calls, 0);
    nickname.Value("Other");
    EXPECT_EQ(calls, 1);
    // A null comparator is refused on construction, before any value could be compared.
    EXPECT_THROW((CustomObservable<int>{nullptr, 0}), std::invalid_argument);
}

TEST_F(ReadOnlyObservableTest, DuplicatesRunTwiceAndOneUnsubscribeLeavesOne) {
    rating.OnChanged() += a.Handler();
    rating.OnChanged() += a.Handler();
    rating.Value(1);
    // The temporary copy has the same name and trace but its own address, so its handler does not
    // match a's.
    rating.OnChanged() -= Recorder{a}.Handler(); // another object: nothing removed
    rating.OnChanged() -= a.Handler();
    rating.Value(2);
    // Two entries for the step from 5 to 1, then one for 1 to 2, since one -= took away one of the
    // two subscriptions.
    EXPECT_EQ(trace, (std::vector<std::string>{"a5>1", "a5>1", "a1>2"}));
}

TEST_F(ReadOnlyObservableTest, ChangesToTheListDuringANotificationApplyFromTheNext) {
    // This runs inside a's call, while the notification is under way. b is removed before its turn
    // and still gets 5>1; c is added and hears nothing until the change from 1 to 2.
    a.action = [&] {
        rating.OnChanged() -= a.Handler();
        rating.OnChanged() -= b.Handler();
        rating.OnChanged() += c.Handler();
    };
    rating.OnChanged() += a.Handler();
    rating.OnChanged() += b.Handler();
    rating.Value(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a5>1", "b5>1"}));
    rating.Value(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a5>1", "b5>1", "c1>2"}));
}

TEST_F(ReadOnlyObservableTest, AFailingHandlerStopsTheRestAndReachesTheSetter) {
    rating.OnChanged() += a.Handler();
    rating.OnChanged() += [](int, int) { throw std::runtime_error("handler"); };
    rating.OnChanged() += c.Handler();
    EXPECT_THROW(rating.Value(9), std::runtime_error);
    EXPECT_EQ(trace, (std::vector<std::string>{"a5>9"}));
    // The value is stored before the handlers run, so a throwing handler does not roll it back.
    // The setter's caller sees the exception with 9 already in place.
    EXPECT_EQ(rating.Value(), 9);
}

TEST_F(ReadOnlyObservableTest, FlushAndFakeCallOnlyTheirHandler) {
    rating.OnChanged() += a.Handler();
    // Flush passes the current value as both old and new, giving 5>5. Fake passes it as old and
    // its own argument as new, giving 5>0, and stores nothing. With a null handler both do
    // nothing.
    rating.Flush(b.Handler());
    rating.Fake(c.Handler(), 0);
    rating.Flush(nullptr);
    rating.Fake(nullptr, 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"b5>5", "c5>0"}));
    EXPECT_EQ(rating.Value(), 5);
}

TEST_F(ReadOnlyObservableTest, SubscriberListings) {
    EXPECT_EQ(rating.PrintSubscribers(), "not have subscribers");
    rating.OnChanged() += a.Handler();
    rating.OnChanged() += b.Handler();
    const std::string method = "Method: " + Engine::TypeRegistry::NameOf(typeid(Recorder));
    EXPECT_EQ(rating.PrintSubscribers(), method + "; Target: recorder a\n" + method + "; Target: recorder b\nCount: 2");
    // The free function ends each line with a newline and gives no count; the member adds the
    // "Count: 2" line at the end.
    EXPECT_EQ(ObservationExtensions::PrintSubscribers(rating.OnChanged()),
              method + "; Target: recorder a\n" + method + "; Target: recorder b\n");

    Nimbra::ObservableField<Recorder, int> field(
        nullptr, [](int) {}, [] { return 0; });
    // A field with no handlers lists as "null", unlike the sentence that a property gives.
    EXPECT_EQ(ObservationExtensions::PrintSubscribers(field), "null");
    rating.OnChanged() += [](int, int) {};
    // A lambda has no target object, so the text after "Target: " is empty, yet it is counted.
    EXPECT_NE(rating.PrintSubscribers().find("; Target: \nCount: 3"), std::string::npos); // bound to no object
}

TEST(ObservableUtilsTest, SenderCallbacksAreRecordedPerModelAndTakenBack) {
    std::map<const Recorder*, ObservableUtils::Handler<bool>> callbacks;
    Recorder quest{"quest", nullptr, {}};
    std::vector<std::string> seen;
    auto handler = ObservableUtils::CreateSenderCallback<bool>(
        &quest, [&](const Recorder* model, bool, bool now) { seen.push_back(model->name + (now ? "+" : "-")); },
        callbacks);
    ObservedProperty<bool> completed{false};
    completed.OnChanged() += handler;
    completed.Value(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"quest+"}));

    // A model can have one recorded callback at a time. A second would hide the first, which could
    // then no longer be taken back for unsubscribing.
    EXPECT_THROW(ObservableUtils::CreateSenderCallback<bool>(
                     &quest, [](const Recorder*, bool, bool) {}, callbacks),
                 std::invalid_argument);

    auto back = ObservableUtils::RetrieveAndRemoveSenderCallback(&quest, callbacks);
    EXPECT_TRUE(callbacks.empty());
    // Removal depends on the map having kept the handler itself; wrapping the same lambda again
    // would give one that does not match.
    completed.OnChanged() -= back; // the very handler: removed
    completed.Value(false);
    EXPECT_EQ(seen.size(), 1u);

    Recorder other{"other", nullptr, {}};
    // A model without an entry yields an empty handler and leaves the map as it was.
    EXPECT_FALSE(ObservableUtils::RetrieveAndRemoveSenderCallback(&other, callbacks));
    EXPECT_TRUE(callbacks.empty());
}

} // namespace
} // namespace VT
