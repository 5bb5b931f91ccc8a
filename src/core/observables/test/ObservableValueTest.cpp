/*
 * Checks ObservableValue, which keeps its value itself, and the free functions that work on it.
 * Writing an equal value does nothing; a different one is stored and then reported to the handlers
 * as old and new, without a sender. Handlers are called by position in the live list, so changing
 * the list from inside a handler affects the walk under way. Listeners write into one shared trace
 * and can run an extra action, which is how the tests make such changes.
 */
#include "core/observables/ObservableValue.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT {
namespace {

struct Listener {
    std::string name;
    std::vector<std::string>* trace;
    std::function<void()> action;
    void OnChanged(bool oldValue, bool newValue) {
        // Old and new are written as one digit each, so "a01" means that a saw false become true.
        trace->push_back(name + (oldValue ? "1" : "0") + (newValue ? "1" : "0"));
        // Most listeners have no action, and calling an empty std::function would throw.
        if (action) {
            action();
        }
    }
    ValueChangedDelegate<bool> Handler() { return {this, &Listener::OnChanged}; }
};

class ObservableValueTest : public ::testing::Test {
protected:
    std::vector<std::string> trace;
    Listener a{"a", &trace, {}};
    Listener b{"b", &trace, {}};
    Listener c{"c", &trace, {}};
    ObservableBoolean probing{false};
};

TEST_F(ObservableValueTest, OnlyAChangeIsStoredAndReported) {
    ObservableExtensions::Subscribe(probing, a.Handler());
    probing.Value(false);
    EXPECT_TRUE(trace.empty());
    probing.Value(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a01"}));
    EXPECT_TRUE(probing.Value());
    EXPECT_EQ(probing.ToString(), "True");
}

TEST(ObservableValueEqualityTest, TextByCharactersReferencesByIdentityNumbersByValue) {
    ObservableString name{"env"};
    int textCalls = 0;
    name.SubscribeOnChanged([&](std::string, std::string) { ++textCalls; });
    // Built at run time from two pieces, so it is a different string with the same characters and
    // counts as no change.
    name.Value(std::string("e") + "nv");
    EXPECT_EQ(textCalls, 0);

    auto first = std::make_shared<const int>(1);
    ObservableValue<std::shared_ptr<const int>> current{first};
    int referenceCalls = 0;
    current.SubscribeOnChanged([&](std::shared_ptr<const int>, std::shared_ptr<const int>) { ++referenceCalls; });
    // Another object holding an equal number is a change, as pointers are compared by identity.
    // Writing back the pointer already held is not, which leaves the count at 1.
    current.Value(std::make_shared<const int>(1));
    current.Value(current.Value());
    EXPECT_EQ(referenceCalls, 1);
    // An empty pointer has no value to print, and its text is the empty string.
    current.Value(nullptr);
    EXPECT_EQ(current.ToString(), "");

    ObservableFloat latency{std::numeric_limits<float>::quiet_NaN()};
    int floatCalls = 0;
    latency.SubscribeOnChanged([&](float, float) { ++floatCalls; });
    // NaN to NaN is no change, NaN to 0 is one, and 0 to -0 is none, so one call is counted.
    latency.Value(std::numeric_limits<float>::quiet_NaN());
    latency.Value(0.0F);
    latency.Value(-0.0F);
    EXPECT_EQ(floatCalls, 1);
}

TEST_F(ObservableValueTest, AHandlerIsListedOnce) {
    // Subscribe returns the observable, so calls can be nested. The second one finds the handler
    // already listed and adds nothing, so a single Unsubscribe is enough later.
    ObservableExtensions::Subscribe(ObservableExtensions::Subscribe(probing, a.Handler()), a.Handler());
    EXPECT_EQ(probing.GetSubscribers().size(), 1u);
    probing.Value(true);
    EXPECT_EQ(trace.size(), 1u);
    ObservableExtensions::Unsubscribe(probing, a.Handler());
    probing.Value(false);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(ObservableValueTest, AFailingListenerIsLoggedAndTheRestStillRun) {
    probing.SubscribeOnChanged(a.Handler());
    // Placed between a and c, so c's entry shows that the failure did not end the walk.
    probing.SubscribeOnChanged([](bool, bool) { throw std::runtime_error("listener failed"); });
    probing.SubscribeOnChanged(c.Handler());
    Engine::LogCapture capture;
    probing.Value(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a01", "c01"}));
    EXPECT_EQ(capture.Count(Engine::LogLevel::Exception), 1u);
    EXPECT_TRUE(probing.Value());
}

TEST_F(ObservableValueTest, TheWalkFollowsTheLiveListByPosition) {
    // Subscribed during the walk: called in the same walk with the same values.
    a.action = [&] {
        // The new handler lands at position 1 while the walk is at 0, so the walk still reaches
        // it.
        probing.SubscribeOnChanged(c.Handler());
        a.action = nullptr;
    };
    probing.SubscribeOnChanged(a.Handler());
    probing.Value(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a01", "c01"}));

    // A, B, C where A unsubscribes itself: B shifts into A's place and is skipped, for that change only.
    probing.UnsubscribeOnChanged(c.Handler());
    // c was taken off first, as the walk above had added it; adding b and then c gives the order
    // a, b, c that the next step relies on.
    probing.SubscribeOnChanged(b.Handler());
    probing.SubscribeOnChanged(c.Handler());
    trace.clear();
    a.action = [&] { probing.UnsubscribeOnChanged(a.Handler()); };
    probing.Value(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"a10", "c10"}));
    trace.clear();
    probing.Value(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"b01", "c01"}));
}

TEST_F(ObservableValueTest, ExtensionsRefuseANullHandlerAndChangeNothing) {
    const ValueChangedDelegate<bool> none;
    for (auto call : std::vector<std::function<void()>>{
             [&] { ObservableExtensions::Subscribe(probing, none); },
             [&] { ObservableExtensions::Unsubscribe(probing, none); },
             [&] { ObservableExtensions::Flush(probing, none); },
             [&] { ObservableExtensions::Fake(probing, none, true); },
         }) {
        try {
            call();
            // Reached when the call did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "a null handler was accepted";
        } catch (const std::invalid_argument& e) {
            // The message has to name the parameter, so a caller can see which argument was
            // refused.
            EXPECT_NE(std::string(e.what()).find("'handler'"), std::string::npos);
        }
    }
    EXPECT_TRUE(probing.GetSubscribers().empty());
}

TEST_F(ObservableValueTest, FlushAndFakeCallTheHandlerAloneAndLogItsFailure) {
    probing.SubscribeOnChanged(a.Handler());
    // Flush gives b the current value twice, "b00". Fake gives c the current value and the one
    // passed in, "c01", without storing it; the subscribed a is not called.
    ObservableExtensions::Fake(ObservableExtensions::Flush(probing, b.Handler()), c.Handler(), true);
    EXPECT_EQ(trace, (std::vector<std::string>{"b00", "c01"}));
    EXPECT_FALSE(probing.Value());

    Engine::LogCapture capture;
    // The handler's exception is logged and does not reach the caller, unlike Flush on an
    // ObservableField, and the same observable is still returned for chaining.
    auto& same = ObservableExtensions::Flush(probing, [](bool, bool) { throw std::runtime_error("flush failed"); });
    EXPECT_EQ(&same, &probing);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Exception, "flush failed"));
}

} // namespace
} // namespace VT
