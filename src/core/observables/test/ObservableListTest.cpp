/*
 * Checks two lists that report their changes to subscribers: ObservableList over a shared vector,
 * and ObservableSynzList over a network-synced list. A recorder turns added, removed and cleared
 * events into short texts, and taking them empties it, so each comparison covers the steps since
 * the one before. The network tests run a server and a client in one process, and frames must be
 * run between a change on the server and a check of the client's copy. Which peers NetworkPeers is
 * told to use decides whether changes arriving in the underlying list raise events, or just those
 * made through the wrapper.
 */
#include "core/observables/ObservableList.h"
#include "core/observables/ObservableSynzList.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Clock.h"
#include "engine/transport/LoopbackTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ListSample {

// The least a networked test needs: one behaviour with one synced list, which the description
// below registers by name.
class Squad : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(Squad);

public:
    Engine::SyncListUInt Members;
};

VT_NETWORK_DESCRIBE(Squad, Engine::NetworkBehaviour) {
    t.SyncList("Members", &Squad::Members);
}

} // namespace ListSample

namespace Nimbra {
namespace {

// Empty, because the lists need nothing from it but an address to hand to the handlers as sender.
struct Owner {};

// Records the events of a list as "+e", "-e" and "clear".
template <class L> struct Recorder {
    std::vector<std::string> events;
    // The three lambdas capture this, so a recorder has to stay where it is while subscribed; a
    // copy's handlers would still write to the original's events.
    typename L::ItemAddedDelegate added{[this](auto*, auto item) { events.push_back("+" + std::to_string(item)); }};
    typename L::ItemRemovedDelegate removed{[this](auto*, auto item) { events.push_back("-" + std::to_string(item)); }};
    typename L::ClearedDelegate cleared{[this](auto*) { events.push_back("clear"); }};

    void Attach(L& list) { list.Subscribe(added, removed, cleared); }
    // Leaves an empty vector behind, so events already checked do not show up in the next
    // comparison.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using IntList = ObservableList<Owner, int>;

TEST(ObservableListTest, EachOperationRaisesItsEventsAfterTheChange) {
    Owner owner;
    IntList list(&owner);
    Recorder<IntList> recorder;
    recorder.Attach(list);
    auto items = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    // Handing over a list is reported as a clear and then one addition per element, so a
    // subscriber can rebuild its view from events alone.
    list.Set(items);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"clear", "+1", "+2", "+3"}));

    list.Add(4);
    // The contents go from 1 2 3 4 to 0 1 2 3 4 here, then 0 1 3 4 after removing 2, 1 3 4 after
    // RemoveAt(0), and 1 7 4 after the replacement.
    list.Insert(0, 0);
    EXPECT_TRUE(list.Remove(2));
    EXPECT_FALSE(list.Remove(9)); // reported all the same
    list.RemoveAt(0);
    // A replacement counts as two events, the old element removed and then the new one added: -3,
    // +7.
    list.Item(1, 7);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"+4", "+0", "-2", "-9", "-0", "-3", "+7"}));
    EXPECT_EQ(*items, (std::vector<int>{1, 7, 4})); // the list handed over is the one changed
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(7), 1);
    EXPECT_TRUE(list.Contains(4));
    std::vector<int> copy(4, 0);
    // Copying starts at slot 1 of the target, so slot 0 keeps its 0 and the three elements need a
    // target of at least four.
    list.CopyTo(copy, 1);
    EXPECT_EQ(copy, (std::vector<int>{0, 1, 7, 4}));

    list.Clear();
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"clear"});
}

TEST(ObservableListTest, SetRaisesOnlyClearedWithoutItemAddedHandlersAndFlushReachesOneHandler) {
    Owner owner;
    IntList list(&owner);
    std::vector<std::string> cleared;
    // Null is accepted for the kinds of event a subscriber does not care about.
    list.Subscribe(nullptr, nullptr, [&](Owner*) { cleared.push_back("clear"); });
    // With nobody listening for additions, three elements still cost one cleared event.
    list.Set(std::make_shared<std::vector<int>>(std::vector<int>{5, 6, 7}));
    list.Set(nullptr); // no list: cleared only
    EXPECT_EQ(cleared.size(), 2u);

    list.Set(std::make_shared<std::vector<int>>(std::vector<int>{5, 6}));
    Recorder<IntList> flushed;
    // Replays the present contents to the given handlers alone. The third cleared call counted
    // below comes from the Set just before, not from here.
    list.Flush(flushed.cleared, flushed.added);
    EXPECT_EQ(flushed.Take(), (std::vector<std::string>{"clear", "+5", "+6"}));
    EXPECT_EQ(cleared.size(), 3u); // subscribers are not called by Flush
}

TEST(ObservableListTest, AReplacementWhoseRemovedHandlerThrowsIsMadeButNotReportedAsAdded) {
    Owner owner;
    IntList list(&owner);
    list.Set(std::make_shared<std::vector<int>>(std::vector<int>{1, 2}));
    std::vector<int> added;
    list.Subscribe([&](Owner*, int item) { added.push_back(item); },
                   [](Owner*, int) { throw std::runtime_error("handler failed"); }, nullptr);
    // The new element is stored first, then the removed handler runs, then the added one. The
    // exception goes to the caller with the change already made, so the list holds 9 but no
    // addition is reported.
    EXPECT_THROW(list.Item(0, 9), std::runtime_error);
    EXPECT_EQ(list.Item(0), 9);
    EXPECT_TRUE(added.empty());
}

TEST(ObservableListTest, BadIndicesAndMissingListsAndForeignValuesChangeNothing) {
    Owner owner;
    IntList list(&owner);
    // Until Set has supplied a vector there is nothing to add to, and the call throws.
    EXPECT_THROW(list.Add(1), std::logic_error);
    list.Set(std::make_shared<std::vector<int>>(std::vector<int>{1}));
    Recorder<IntList> recorder;
    recorder.Attach(list);
    // With one element, inserting is possible at 0 and 1, while removing is possible at 0. The
    // recorder is attached before these calls, so the later comparison also shows that they raised
    // no event.
    EXPECT_THROW(list.Insert(3, 1), std::out_of_range);
    EXPECT_THROW(list.RemoveAt(1), std::out_of_range);
    EXPECT_THROW(list.Item(-1, 1), std::out_of_range);

    Engine::LogCapture capture;
    // The untyped Add returns an index, so a value of the wrong type is answered with -1 and a
    // logged error instead of an exception.
    EXPECT_EQ(list.Add(Engine::Any(std::string("two"))), -1);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "[ObservableList] Add: a value of type std::string"));
    EXPECT_EQ(list.Add(Engine::Any(2)), 1);
    EXPECT_TRUE(list.Remove(Engine::Any(1)));
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"+2", "-1"}));
    EXPECT_EQ(list.Count(), 1);
}

TEST(ObservableListTest, UntypedAddGivesTheIndexItWasAddedAtEvenWhenAHandlerChangesTheList) {
    Owner owner;
    IntList list(&owner);
    list.Set(std::make_shared<std::vector<int>>(std::vector<int>{1, 2}));
    // The handler empties the list while Add is still running. An index worked out from the count
    // afterwards would be -1; the expected one is 2, where the element went in.
    list.Subscribe([&](Owner*, int) { list.Clear(); }, nullptr, nullptr);
    EXPECT_EQ(list.Add(Engine::Any(3)), 2);
    EXPECT_EQ(list.Count(), 0);
}

// A server and one client on the loopback, with a squad spawned on the server and its copy on the client.
struct SynzListTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LoopbackNetwork network;
    Engine::NetworkServer server;
    Engine::NetworkClient client;
    ListSample::Squad* squad = nullptr;
    ListSample::Squad* copy = nullptr;
    Owner owner;

    SynzListTest() {
        // One system drives both ends, so each frame updates the server and then the client.
        runtime.Loop().AddSystem(Engine::PlayerLoopPhase::Input, [this] {
            server.Update();
            client.Update();
        });
        Engine::RegisterNetworkTemplate("Test/Squad",
                                        [](Engine::GameObject& root) { root.AddComponent<ListSample::Squad>(); });
        // The client needs the template under the same name to build its own copy when the server
        // spawns the object.
        client.RegisterTemplate("Test/Squad");
        // EXPECT and not ASSERT, because the fatal macros return from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(server.Listen(network.CreateTransport(), 7777), Engine::NetworkError::Ok);
        EXPECT_EQ(client.Connect(network.CreateTransport(), "localhost", 7777), Engine::NetworkError::Ok);
        // The connection has to be ready before the object is spawned, hence frames before and
        // after the check.
        Frames(3);
        EXPECT_TRUE(client.Ready());
        Frames(2);
        Engine::GameObject* object = Engine::Object::Instantiate("Test/Squad");
        squad = object->GetComponent<ListSample::Squad>();
        EXPECT_TRUE(server.Spawn(*object));
        Frames(3);
        // Both objects live in this process, so the client's one is looked up by the network id of
        // the server's. It stays null when the spawn has not arrived.
        Engine::GameObject* copyObject =
            client.FindLocalObject(object->GetComponent<Engine::NetworkIdentity>()->netId());
        copy = copyObject ? copyObject->GetComponent<ListSample::Squad>() : nullptr;
    }
    // The tests point NetworkPeers at this fixture's server or client. The destructor body runs
    // before the members are destroyed, so the choice is taken back while both still exist.
    ~SynzListTest() override { VT::NetworkPeers::UseConnectionManager(); }

    void Frames(int count) { runtime.RunFrames(count, 1.0 / 60.0); }
};

using SquadList = ObservableSynzList<Owner, std::uint32_t>;

TEST_F(SynzListTest, OnAPureClientChangesFromTheServerRaiseEvents) {
    ASSERT_NE(copy, nullptr);
    squad->Members.Add(1);
    squad->Members.Add(2);
    squad->Members.Add(3);
    Frames(2);
    // No server is named, which makes this side a pure client even though a server runs in the
    // same process.
    VT::NetworkPeers::Use(nullptr, &client);
    // The wrapper starts on a copy that already holds 1 2 3. It must know those elements, since a
    // later set or removal has to be reported with the value that was there.
    SquadList list(&owner, copy->Members);
    Recorder<SquadList> recorder;
    recorder.Attach(list);

    squad->Members.Add(4);
    squad->Members.Insert(0, 0);
    squad->Members.Set(2, 9);   // 0 1 9 3 4: set at index 2
    squad->Members.RemoveAt(2); // reports what the set put there
    // Removal by value turns 0 1 3 4 into 0 1 4 and reaches the client's subscribers as -3.
    squad->Members.Remove(3);
    squad->Members.Clear();
    Frames(2);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"+4", "+0", "-2", "+9", "-9", "-3", "clear"}));
}

TEST_F(SynzListTest, OnTheServerOnlyTheWrappersOwnOperationsRaiseEvents) {
    VT::NetworkPeers::Use(&server, nullptr);
    SquadList list(&owner, squad->Members);
    Recorder<SquadList> recorder;
    recorder.Attach(list);
    squad->Members.Add(8); // a change that is not the wrapper's: nothing
    list.Add(5);
    // Replaces the 8 that was added behind the wrapper's back. It is still reported as -8, so the
    // old value comes from the list's real contents and not from earlier events.
    list.Item(0, 6);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"+5", "-8", "+6"}));
    Frames(2);
    EXPECT_EQ(copy->Members.Items(), (std::vector<std::uint32_t>{6, 5})); // and they travel
}

TEST_F(SynzListTest, APureClientsOwnOperationsAreReportedOnce) {
    VT::NetworkPeers::Use(nullptr, &client);
    SquadList list(&owner, copy->Members);
    Recorder<SquadList> recorder;
    recorder.Attach(list);
    // A local change passes through the same list that server changes arrive in, yet it must give
    // one event and not two.
    list.Add(1);
    list.Add(2);
    list.RemoveAt(0);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"+1", "+2", "-1"}));

    // The shadow kept step: a later removal from the server names the right element.
    squad->Members.Add(7);
    Frames(2);
    // The server's list holds just 7, while the client's copy holds 2 7 after its local changes.
    // Index 0 therefore means 7 on the server but 2 on the client, and -2 is what gets reported.
    squad->Members.RemoveAt(0);
    Frames(2);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"+7", "-2"}));
}

TEST_F(SynzListTest, TheListsOwnCallbackKeepsRunningAndTheWrapperLetsGoWhenDestroyed) {
    VT::NetworkPeers::Use(nullptr, &client);
    std::vector<std::string> own;
    // Set before the wrapper exists, to show that wrapping the list does not displace a callback
    // already in place.
    copy->Members.SetCallback([&](Engine::SyncListOperation, int index) { own.push_back(std::to_string(index)); });
    // Lives outside the block, so it can show that nothing arrives once the wrapper is gone.
    Recorder<SquadList> recorder;
    {
        SquadList list(&owner, copy->Members);
        recorder.Attach(list);
        squad->Members.Add(1);
        Frames(2);
        EXPECT_EQ(recorder.Take(), std::vector<std::string>{"+1"});

        // Replaces the list's own callback through the wrapper; the wrapper's events go on as
        // before.
        list.SetCallback([&](Engine::SyncListOperation, int) { own.push_back("replaced"); });
        squad->Members.Add(2);
        Frames(2);
        EXPECT_EQ(recorder.Take(), std::vector<std::string>{"+2"});
    }
    // With the wrapper destroyed, the replaced callback still runs, which gives the second
    // "replaced", and the recorder stays empty.
    squad->Members.Add(3);
    Frames(2);
    EXPECT_EQ(own, (std::vector<std::string>{"0", "replaced", "replaced"}));
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(SynzListTest, CreateNeedsAnOwnerAndAListAndSetReplaysTheNewList) {
    EXPECT_EQ(SquadList::Create(nullptr, &squad->Members), nullptr);
    EXPECT_EQ(SquadList::Create(&owner, nullptr), nullptr);
    VT::NetworkPeers::Use(&server, nullptr);
    auto list = SquadList::Create(&owner, &squad->Members);
    ASSERT_NE(list, nullptr);
    Recorder<SquadList> recorder;
    recorder.Attach(*list);
    copy->Members.Add(4); // a client's own copy, changed locally
    copy->Members.Add(5);
    // Moves the wrapper to another list and replays it as a clear and its elements; the removal
    // below then works on that list.
    list->Set(&copy->Members);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"clear", "+4", "+5"}));
    list->Remove(4);
    EXPECT_EQ(copy->Members.Items(), std::vector<std::uint32_t>{5});
}

} // namespace
} // namespace Nimbra
