/*
 * Checks polled collections: a test edits a plain vector member, runs a frame, and compares the
 * strings that bound handlers appended to a trace. An edit calls nobody by itself. A pass compares
 * the live list with the snapshot the collection keeps and reports the difference as cleared, then
 * removed, then added, while Flush hands the live content to the handlers it is given. The fixture
 * fills CardsIds with a, b and c before a test subscribes, so that is the state the first
 * comparison starts from.
 */
#include "core/observables/test/PolledFixture.h"

#include "core/observables/NextObservableCollection.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace PolledTest {

// Owner of a handler with a reflected type name and a ToString, the two texts PrintSubscribes puts
// after "Method:" and "Target:". It stands outside the unnamed namespace and prints as
// PolledTest::CardsView.
struct CardsView {
    VT_REFLECTABLE(CardsView);
    void OnAdded(Session*, const std::string&, std::string) {}
    std::string ToString() const { return "cards view"; }
};
VT_DESCRIBE_INLINE(CardsView) {}

namespace {

using namespace DesignPatterns::NextObservables;

using Cards = ObservableCollection<Session, std::string>;

// Records added, removed and cleared calls as "name+x", "name-x" and "name!" (sender "-" when none).
struct ListRecorder {
    std::string name;
    // Not owned. Recorders sharing one trace show the order of calls between them.
    std::vector<std::string>* trace;
    void OnAdded(Session* target, const std::string&, std::string item) { Add(target, "+" + item); }
    void OnRemoved(Session* target, const std::string&, std::string item) { Add(target, "-" + item); }
    void OnCleared(Session* target, const std::string&) { Add(target, "!"); }
    // Delegates made again from the same recorder are equal, which lets Unsubscribe find the
    // listed one. They point at this recorder, so it has to live as long as a pass can call it.
    Cards::Added Added() { return {this, &ListRecorder::OnAdded}; }
    Cards::Removed Removed() { return {this, &ListRecorder::OnRemoved}; }
    Cards::Cleared Cleared() { return {this, &ListRecorder::OnCleared}; }

private:
    // A null target puts "(-)" after the name: "r(-)+d" instead of "r+d".
    void Add(Session* target, const std::string& call) { trace->push_back((target ? name : name + "(-)") + call); }
};

class PolledCollectionTest : public PolledFixture {
protected:
    // The list is filled before the collection is asked for, so a first pass over the untouched
    // list has nothing to report.
    PolledCollectionTest() {
        session.CardsIds = {"a", "b", "c"};
        cards = Cards::Get(&session, "CardsIds");
    }
    void SubscribeAll() { cards->Subscribe(r.Added(), r.Removed(), r.Cleared()); }

    // Initialized after the base class, so the runtime is already up when the component is made.
    Session& session = NewSession();
    std::shared_ptr<Cards> cards;
    std::vector<std::string> trace;
    ListRecorder r{"r", &trace};
};

// Comparison goes by membership, not by position or count: a new order or a second "a" calls
// nobody. Removals come in snapshot order, additions in the order of the new list. The cleared
// call needs a list that is empty when the pass reads it, so going from a, b, c to x, y gives
// removals and additions but no "r!".
TEST_F(PolledCollectionTest, PassesReportClearedThenRemovedThenAddedAgainstTheSnapshot) {
    struct Case {
        const char* name;
        std::vector<std::string> next;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"one new element", {"a", "b", "c", "d"}, {"r+d"}},
        {"two removed, in snapshot order", {"b"}, {"r-a", "r-c"}},
        {"cleared", {}, {"r!", "r-a", "r-b", "r-c"}},
        {"cleared and refilled", {"x", "y"}, {"r-a", "r-b", "r-c", "r+x", "r+y"}},
        {"reordered", {"c", "a", "b"}, {}},
        {"a duplicate added", {"a", "a", "b", "c"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.CardsIds = {"a", "b", "c"};
        auto list = Cards::Get(&session, "CardsIds");
        list->Subscribe(r.Added(), r.Removed(), r.Cleared());
        list->Flush(); // nothing given: nothing called
        // Brings the snapshot to a, b, c whatever the case before left. Calls made on the way are
        // dropped from the trace.
        Pass();
        trace.clear();
        session.CardsIds = c.next;
        Pass();
        EXPECT_EQ(trace, c.calls);
        list->Unsubscribe(r.Added(), r.Removed(), r.Cleared());
        Pass();
    }
}

// An element that moved is still a member and must not be reported. From a, b, c, d to a, d, x, b
// the front a stays in place, b and d are found elsewhere in the other list, and what remains is c
// removed and x added.
TEST_F(PolledCollectionTest, OnlyElementsOutsideTheCommonEndsAreAskedAboutButEachAgainstTheWholeList) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> next;
        std::vector<std::string> calls;
    };
    std::vector<std::string> many;
    std::vector<std::string> replaced;
    for (int i = 0; i < 12; ++i) {
        many.push_back("s" + std::to_string(i));
        replaced.push_back("n" + std::to_string(i));
    }
    replaced.front() = "s11"; // moved from the end to the front: neither end is in common
    replaced.back() = "s0";
    // The lists are s0 to s11 and s11, n1 to n10, s0. The two swapped ends survive, which leaves
    // ten removals followed by ten additions.
    std::vector<std::string> manyCalls;
    for (int i = 1; i < 11; ++i) {
        manyCalls.push_back("r-s" + std::to_string(i));
    }
    for (int i = 1; i < 11; ++i) {
        manyCalls.push_back("r+n" + std::to_string(i));
    }
    const std::vector<Case> cases = {
        {"one replaced in the middle", {"a", "b", "c"}, {"a", "x", "c"}, {"r-b", "r+x"}},
        {"a duplicate of a common end removed", {"a", "b", "a"}, {"a", "a"}, {"r-b"}},
        {"moved into the changed range", {"a", "b", "c", "d"}, {"a", "d", "x", "b"}, {"r-c", "r+x"}},
        {"many come and gone", many, replaced, manyCalls},
    };
    cards->Subscribe(r.Added(), r.Removed(), r.Cleared());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.CardsIds = c.before;
        // Each before list differs in membership from the preceding next list, so this pass
        // reports and renews the snapshot for the case.
        Pass();
        trace.clear();
        session.CardsIds = c.next;
        Pass();
        EXPECT_EQ(trace, c.calls);
        // The snapshot keeps order and duplicates: after the second case it is a, a and not a
        // single a.
        EXPECT_EQ(cards->LastCollectionState(), c.next);
    }
}

// With just an added handler, losing c calls nobody and the snapshot stays a, b, c. So c coming
// back is no addition, while d is.
TEST_F(PolledCollectionTest, TheSnapshotIsRenewedOnlyByAReportingPass) {
    cards->Subscribe(r.Added());
    session.CardsIds = {"a", "b"};
    Pass(); // a removal nobody listens to: no call, snapshot kept
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(cards->LastCollectionState().size(), 3u);
    session.CardsIds = {"a", "b", "c"};
    Pass(); // c is still in the snapshot: not reported as added
    EXPECT_TRUE(trace.empty());
    session.CardsIds = {"a", "b", "c", "d"};
    Pass();
    EXPECT_EQ(trace, (std::vector<std::string>{"r+d"}));
    EXPECT_EQ(cards->LastCollectionState(), session.CardsIds);

    // An empty collection that stays empty reports nothing; its clearing renews the snapshot even unheard.
    trace.clear();
    session.CardsIds.clear();
    Pass();
    EXPECT_TRUE(cards->LastCollectionState().empty());
    Pass();
    EXPECT_TRUE(trace.empty());
}

// Flush calls the handlers passed to it, not the subscribed ones, or the entries would appear
// twice here. It reads the live list: once that is emptied it sends "r!" alone, although the
// snapshot still holds three elements.
TEST_F(PolledCollectionTest, FlushTellsTheGivenHandlersTheContent) {
    SubscribeAll();
    cards->Flush(r.Cleared(), r.Added());
    EXPECT_EQ(trace, (std::vector<std::string>{"r!", "r+a", "r+b", "r+c"}));
    trace.clear();
    session.CardsIds.clear();
    cards->Flush(r.Cleared(), r.Added());
    EXPECT_EQ(trace, (std::vector<std::string>{"r!"}));
    EXPECT_EQ(cards->LastCollectionState().size(), 3u); // the snapshot is not touched
}

// A collection lists an equal handler twice, unlike a field, and one Unsubscribe takes away one
// entry.
TEST_F(PolledCollectionTest, DuplicateHandlersRunTwiceAndUnsubscribingRemovesOne) {
    cards->Subscribe(r.Added()).Subscribe(r.Added());
    session.CardsIds.push_back("d");
    Pass();
    EXPECT_EQ(trace, (std::vector<std::string>{"r+d", "r+d"}));
    trace.clear();
    cards->Unsubscribe(r.Added());
    session.CardsIds.push_back("e");
    Pass();
    EXPECT_EQ(trace, (std::vector<std::string>{"r+e"}));

    ListRecorder other{"o", &trace};
    cards->Unsubscribe(other.Added(), other.Removed(), other.Cleared()); // not listed: nothing changes
    // The collection is one listener to the iterator however many handlers it has, and leaves with
    // its last one.
    EXPECT_EQ(iterator->ListenerCount(), 1u);
    cards->Unsubscribe(r.Added());
    EXPECT_EQ(iterator->ListenerCount(), 0u);
}

// The call for d already replaces the list with z, yet e follows, because the pass works on what
// it read at its start. That reading also becomes the snapshot, so the next pass removes a to e
// and adds z.
TEST_F(PolledCollectionTest, AHandlerChangingTheListIsReportedWhatThePassRead) {
    struct Clearing {
        Session* session;
        std::vector<std::string>* trace;
        void OnAdded(Session*, const std::string&, std::string item) {
            trace->push_back("+" + item);
            // The temporary takes the old buffer and frees it when the statement ends; a plain
            // assignment could reuse the buffer.
            std::vector<std::string>{"z"}.swap(session->CardsIds); // frees what the pass goes over
        }
    } clearing{&session, &trace};
    cards->Subscribe({&clearing, &Clearing::OnAdded}, r.Removed());
    session.CardsIds = {"a", "b", "c", "d", "e"};
    Pass();
    EXPECT_EQ(trace, (std::vector<std::string>{"+d", "+e"}));
    trace.clear();
    Pass();
    EXPECT_EQ(trace, (std::vector<std::string>{"r-a", "r-b", "r-c", "r-d", "r-e", "+z"}));
}

struct ThrowingRecorder {
    void OnRemoved(Session*, const std::string&, std::string) { throw std::runtime_error("removed failed"); }
};

// Going from a, b, c to x, the removal of a comes first and throws. The exception ends up in the
// log and does not leave Pass().
TEST_F(PolledCollectionTest, AFailingHandlerEndsThePassAndKeepsTheSnapshot) {
    ThrowingRecorder thrower;
    cards->Subscribe(r.Added(), {&thrower, &ThrowingRecorder::OnRemoved});
    session.CardsIds = {"x"};
    Engine::LogCapture capture;
    Pass();
    EXPECT_TRUE(capture.Contains("removed failed"));
    EXPECT_TRUE(trace.empty()); // the added handler was not reached
    EXPECT_EQ(cards->LastCollectionState().size(), 3u);
}

TEST_F(PolledCollectionTest, StaticCollectionsReportWithoutASender) {
    // Static, so it outlives a test; it gets a known content before the collection is asked for.
    Session::AvatarsIds = {1};
    auto avatars = ObservableCollection<Session, std::uint32_t>::GetStatic("AvatarsIds");
    std::vector<std::string> calls;
    struct Ids {
        std::vector<std::string>* calls;
        void OnAdded(Session* target, const std::string& name, std::uint32_t id) {
            calls->push_back((target ? "" : "-") + name + "+" + std::to_string(id));
        }
    } ids{&calls};
    avatars->Subscribe({&ids, &Ids::OnAdded});
    Session::AvatarsIds.push_back(2);
    Pass();
    avatars->Unsubscribe({&ids, &Ids::OnAdded});
    EXPECT_EQ(calls, (std::vector<std::string>{"-AvatarsIds+2"}));
}

// Two handlers are subscribed but the count is 1, since the removed handler is not listed.
TEST_F(PolledCollectionTest, PrintSubscribesListsTheAddedHandlers) {
    EXPECT_EQ(cards->PrintSubscribes(), "not have subscribers");
    CardsView view;
    cards->Subscribe({&view, &CardsView::OnAdded}, r.Removed());
    EXPECT_EQ(cards->PrintSubscribes(), "Method: PolledTest::CardsView; Target: cards view\nCount: 1");
}

TEST_F(PolledCollectionTest, TargetsNotOnTheSceneAreFollowedWhileTheyLive) {
    auto model = std::make_shared<ProfileModel>();
    auto friends = ObservableCollectionExtensions::GetObservableCollection<std::string>(model, "Friends");
    std::vector<std::string> calls;
    struct Names {
        std::vector<std::string>* calls;
        void OnAdded(ProfileModel*, const std::string&, std::string name) { calls->push_back(name); }
    } names{&calls};
    friends->Subscribe({&names, &Names::OnAdded});
    model->Friends.push_back("ann");
    Pass();
    // The collection is still subscribed when its target goes; the next pass must not call the
    // handler again.
    model.reset();
    Pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"ann"}));
    // The elements are strings: asking for them as int throws instead of giving a null pointer.
    EXPECT_THROW((void)(ObservableCollection<Session, int>::Get(&session, "CardsIds")), InvalidCastException);
}

} // namespace
} // namespace PolledTest
