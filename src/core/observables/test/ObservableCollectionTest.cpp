/*
 * Pins down which events ObservableCollection raises, in what order and with what arguments. An
 * Observer subscribed to four events writes a trace line per call, and most of the checks compare
 * that trace, or a list filled by a test's own handler, with the expected one. The last test
 * covers the subscriber listing instead.
 */
#include "core/observables/ObservableCollection.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace VT {
namespace {

using Strings = std::vector<std::string>;

std::string Join(const Strings& values) {
    std::string text;
    for (const std::string& value : values) {
        text += value;
    }
    return text;
}

// Records every event of a collection of strings as one trace line each.
struct Observer {
    Strings trace;
    void Added(std::string element) { trace.push_back("+" + element); }
    void Removed(std::string element) { trace.push_back("-" + element); }
    void Cleared() { trace.push_back("clear"); }
    void Changed(const Strings& added, const Strings& removed) {
        trace.push_back("changed[" + Join(added) + "][" + Join(removed) + "]");
    }
    // The handlers are bound to this object's address, so it must neither move nor go away while
    // the collection can still raise events.
    void Attach(ObservableCollection<std::string>& collection) {
        collection.OnElementAdded() += {this, &Observer::Added};
        collection.OnElementRemoved() += {this, &Observer::Removed};
        collection.OnCollectionCleared() += {this, &Observer::Cleared};
        collection.OnCollectionChanged() += {this, &Observer::Changed};
    }
};

class ObservableCollectionTest : public ::testing::Test {
protected:
    ObservableCollection<std::string> ids{[](const std::string& a, const std::string& b) { return a == b; }};
    Observer observer;
    void SetUp() override { observer.Attach(ids); }
};

TEST_F(ObservableCollectionTest, SetDataReportsTheDifferenceInOrder) {
    struct Case {
        Strings from;
        Strings to;
        Strings expected;
    };
    // Differences go by membership, not by count or position. From {a, b} to {b, c}, c is new and
    // a is gone, so "+c" and "-a" come before the summary; reordering or doubling an element
    // yields only an empty summary. "clear" comes last, and only when a filled collection becomes
    // empty.
    const Case cases[] = {
        {{"a", "b"}, {"b", "c"}, {"+c", "-a", "changed[c][a]"}},
        {{"a"}, {}, {"-a", "changed[][a]", "clear"}},
        {{}, {}, {"changed[][]"}},
        {{"a", "b"}, {"b", "a"}, {"changed[][]"}},
        {{"a"}, {"a", "a"}, {"changed[][]"}},
        {{"a", "a"}, {"a"}, {"changed[][]"}},
    };
    for (const Case& c : cases) {
        ids.SetData(c.from);
        // Setting the starting contents raises events of its own, which must not count.
        observer.trace.clear();
        ids.SetData(c.to);
        EXPECT_EQ(observer.trace, c.expected) << Join(c.from) << " -> " << Join(c.to);
        // The new order and duplicates are stored even when no difference was reported.
        EXPECT_EQ(ids.Value(), c.to);
    }
}

TEST_F(ObservableCollectionTest, ASubscriberLeavingDuringTheAddedElementsMissesTheRest) {
    ObservableCollection<std::string> other{[](const std::string& a, const std::string& b) { return a == b; }};
    Strings seen;
    struct Leaver {
        ObservableCollection<std::string>* collection;
        Strings* seen;
        void Added(std::string element) {
            seen->push_back(element);
            // Leaves while "x" is being reported. That "y" no longer arrives shows the handlers
            // are not fixed once for the whole SetData call.
            collection->OnElementAdded() -= {this, &Leaver::Added};
        }
    } leaver{&other, &seen};
    other.OnElementAdded() += {&leaver, &Leaver::Added};
    other.SetData({"x", "y"});
    EXPECT_EQ(seen, (Strings{"x"}));
}

TEST_F(ObservableCollectionTest, AFailingSubscriberStopsTheEventsButKeepsTheContents) {
    // Subscribed after the observer, which therefore still records "+q" before the exception ends
    // the notification: no "+r" and no summary follow.
    ids.OnElementAdded() += [](std::string) { throw std::runtime_error("subscriber"); };
    EXPECT_THROW(ids.SetData({"q", "r"}), std::runtime_error);
    EXPECT_EQ(observer.trace, (Strings{"+q"}));
    // Both elements are present, so the contents were stored before the events began.
    EXPECT_EQ(ids.Value(), (Strings{"q", "r"}));
}

TEST_F(ObservableCollectionTest, FlushCallsOnlyTheGivenActions) {
    ids.SetData({"x", "y"});
    observer.trace.clear();
    Strings rebuilt;
    ids.Flush([&] { rebuilt.push_back("clear"); }, [&](std::string element) { rebuilt.push_back(element); });
    // Null actions are accepted and skipped.
    ids.Flush(nullptr, nullptr);
    EXPECT_EQ(rebuilt, (Strings{"clear", "x", "y"}));
    EXPECT_TRUE(observer.trace.empty());
}

TEST(ObservableCollectionListingTest, CountsAddedRemovedAndClearedSubscribersOnly) {
    ObservableCollection<std::string> ids{[](const std::string& a, const std::string& b) { return a == b; }};
    Observer observer;
    ids.OnCollectionChanged() += {&observer, &Observer::Changed};
    // The changed event has a subscriber here, but the listing leaves that event out.
    EXPECT_EQ(ids.PrintSubscribers(), "not have subscribers");
    ids.OnElementAdded() += {&observer, &Observer::Added};
    ids.OnCollectionCleared() += {&observer, &Observer::Cleared};
    const std::string listing = ids.PrintSubscribers();
    // The count is the text after the last line break; it covers the added and cleared handlers.
    EXPECT_EQ(listing.substr(listing.rfind('\n') + 1), "Count: 2");
    EXPECT_EQ(listing.find("Method: "), 0u);
}

} // namespace
} // namespace VT
