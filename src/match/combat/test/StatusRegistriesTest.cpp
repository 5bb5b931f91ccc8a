/*
 * Checks the bookkeeping of active buffs by kind, where a kind is an interface type given as
 * template argument. StatusReporter counts each kind and raises events around zero, BuffContainer
 * keeps the element pointers of each kind in order, and TypeEvent calls the listeners registered
 * for a type. The objects are used directly, with no match or frames, so every effect shows as
 * soon as the call returns. Several tests go past the normal pairing of one Add with one Remove,
 * because counts, lists and listeners have to hold up under surplus removals and nested calls too.
 */
#include "match/combat/StatusReporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Gameplay::Model::Modifiers::Experimental {
namespace {

// Its callbacks do nothing: the container tests only tell elements apart by their addresses.
struct Element final : IBuffElement {
    void OnActivate(const ModifierMessage&) override {}
    void OnUpdate(float) override {}
    void OnDeactivate() override {}
};

TEST(StatusReporterTest, EventsFireOnlyWhenAKindsCountLeavesOrReachesZero) {
    StatusReporter status;
    std::vector<std::string> seen;
    status.OnActivate.AddListener<ICastDisable>([&] { seen.push_back("on"); });
    status.OnDeactivate.AddListener<ICastDisable>([&] { seen.push_back("off"); });
    status.Add<ICastDisable>();
    status.Add<ICastDisable>();
    EXPECT_EQ(status.CheckCount<ICastDisable>(), 2);
    status.Remove<ICastDisable>();
    EXPECT_TRUE(status.Check<ICastDisable>());
    EXPECT_EQ(seen, std::vector<std::string>{"on"});
    status.Remove<ICastDisable>();
    // The counts go 2, 1, 0 and stay at 0 here. A count of -1 would make the next Add end at 0 and
    // leave the kind unchecked.
    status.Remove<ICastDisable>();
    EXPECT_EQ(seen, (std::vector<std::string>{"on", "off", "off"})) << "a removal at 0 raises it again";
    EXPECT_EQ(status.CheckCount<ICastDisable>(), 0);
    status.Remove<IFearBuff>();
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_FALSE((status.CheckOr<ICastDisable, IFearBuff>()));

    status.Add<IFearBuff>();
    EXPECT_TRUE((status.CheckOr<ICastDisable, IFearBuff>()));
    EXPECT_FALSE((status.CheckAnd<ICastDisable, IFearBuff>()));
}

// Checks skip the look-up while no kind is above 0, so each way a count falls must leave the others' standing.
TEST(StatusReporterTest, AKindStaysCheckedThroughTheOthersRemovalsPastZeroAndCountsAgainAfterAClear) {
    StatusReporter status;
    bool seenByListener = false;
    // Asks for the kind from within its own activation event, which works only if the count is
    // raised before the listeners are called.
    status.OnActivate.AddListener<IFearBuff>([&] { seenByListener = status.Check<IFearBuff>(); });
    status.Add<IFearBuff>();
    EXPECT_TRUE(seenByListener) << "a listener sees the kind it is told of";
    status.Add<ICastDisable>();
    // One Add meets three removals. The kinds above 0 drop from two to one at the first and must
    // stay at one through the other two and the IAstral removal after them; otherwise the look-up
    // for IFearBuff would be skipped while its count is still 1.
    for (int i = 0; i < 3; ++i) {
        status.Remove<ICastDisable>();
    }
    status.Remove<IAstral>();
    EXPECT_TRUE(status.Check<IFearBuff>());
    EXPECT_EQ(status.CheckCount<IFearBuff>(), 1);
    status.Remove<IFearBuff>();
    EXPECT_FALSE(status.Check<IFearBuff>());

    // Both ways of clearing have to leave a state in which the next Add counts from 0 to 1 and is
    // found by Check. The second pass reuses the same reporter after a full add and remove.
    for (const bool silent : {false, true}) {
        status.Add<IAstral>();
        silent ? status.ClearSilent() : status.Clear();
        EXPECT_FALSE(status.Check<IAstral>());
        status.Add<IMoveDisable>();
        EXPECT_TRUE(status.Check<IMoveDisable>());
        EXPECT_EQ(status.CheckCount<IMoveDisable>(), 1);
        status.Remove<IMoveDisable>();
        EXPECT_FALSE(status.Check<IMoveDisable>());
    }
}

TEST(StatusReporterTest, ClearCallsEveryDeactivationListenerOnceAndClearSilentCallsNone) {
    StatusReporter status;
    int off = 0;
    int on = 0;
    status.OnDeactivate.AddListener<IAstral>([&] { ++off; });
    status.OnDeactivate.AddListener<IMoveDisable>([&] { ++off; });
    status.OnActivate.AddListener<IAstral>([&] { ++on; });
    status.Clear();
    EXPECT_EQ(off, 2) << "also for kinds never activated";
    // With its listeners still in place this pair would raise on and off by one each and make the
    // sum 4.
    status.Add<IAstral>();
    status.Remove<IAstral>();
    EXPECT_EQ(on + off, 2) << "the listeners are gone";

    status.OnDeactivate.AddListener<IAstral>([&] { ++off; });
    status.Add<IAstral>();
    // IAstral falls from 1 to 0 here with a listener registered, yet off keeps its 2: only the
    // count is dropped, without an event.
    status.ClearSilent();
    EXPECT_EQ(off, 2);
    EXPECT_FALSE(status.Check<IAstral>());
}

TEST(TypeEventTest, AListenerIsRemovedFromAnyPlaceAndAnUnknownOneChangesNothing) {
    for (int position = 0; position < 3; ++position) {
        TypeEvent event;
        std::vector<int> calls;
        // Lambdas that become function pointers can't capture, so they reach the vector through
        // this static pointer, which is aimed anew at each pass's own vector.
        static std::vector<int>* s_calls;
        s_calls = &calls;
        // The unary plus turns each lambda into a plain function pointer, which can be compared
        // for equality, while a closure object can't.
        const TypeEvent::Listener listeners[] = {+[] { s_calls->push_back(0); }, +[] { s_calls->push_back(1); },
                                                 +[] { s_calls->push_back(2); }};
        for (const auto& listener : listeners) {
            event.AddListener<IAstral>(listener);
        }
        event.RemoveListener<IAstral>(listeners[position]);
        // No listener was ever added for this kind; the call must neither fail nor touch the
        // IAstral list, though the same function may still be registered there.
        event.RemoveListener<IMoveDisable>(listeners[0]);
        event.Invoke(typeid(IAstral));
        std::vector<int> expected = {0, 1, 2};
        // For position 1 this leaves 0 and 2, so the order of the remaining listeners is checked
        // as well.
        expected.erase(expected.begin() + position);
        EXPECT_EQ(calls, expected) << "removed the listener at " << position;
    }
}

TEST(TypeEventTest, ACallWithinAListenerLeavesTheOuterCallsListenersAsTheyWere) {
    auto event = std::make_unique<TypeEvent>();
    std::vector<std::string> calls;
    TypeEvent::Listener late = [&] { calls.push_back("late"); };
    event->AddListener<IMoveDisable>([&] { calls.push_back("inner"); });
    event->AddListener<IAstral>([&] {
        calls.push_back("first");
        // Nested calls of another kind and of this one, and a listener added: the outer call goes on with
        // the list it began with.
        event->Invoke(typeid(IMoveDisable));
        // Limits the nesting to one level. The outer call has logged "first" and "inner" here, so
        // the size is 2 and it calls again; the nested call finds 4 and goes on. Its "second"
        // comes before the outer one's. Both add the late listener, but neither runs it, as their
        // lists were taken before.
        if (calls.size() < 4) {
            event->Invoke(typeid(IAstral));
        }
        event->AddListener<IAstral>(late);
    });
    event->AddListener<IAstral>([&] { calls.push_back("second"); });
    event->Invoke(typeid(IAstral));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "inner", "first", "inner", "second", "second"}));

    // A listener may destroy the event: the listeners of the call still run.
    calls.clear();
    // The first listener empties the unique_ptr in the middle of the call, so the call is made
    // through this raw pointer, which must not be used once Invoke has returned.
    TypeEvent* raised = event.get();
    raised->AddListener<ICastDisable>([&] { event.reset(); });
    raised->AddListener<ICastDisable>([&] { calls.push_back("after"); });
    raised->Invoke(typeid(ICastDisable));
    EXPECT_FALSE(event);
    EXPECT_EQ(calls, std::vector<std::string>{"after"});
}

TEST(TypeEventTest, CallsNestedDeeperAndWiderThanTheKeptListsEachKeepTheirOwnCopy) {
    // Deeper and with more listeners than the copies' lists are first made for: every depth still runs its own
    // list whole, in order, after the calls within it.
    constexpr int Depth = 12;
    constexpr int Listeners = 20;
    TypeEvent event;
    std::vector<int> calls;
    int depth = 0;
    event.AddListener<IAstral>([&] {
        // The depth is never lowered, so the nesting happens once: 12 calls, each waiting in its
        // first listener until the deeper ones have finished.
        if (++depth < Depth) {
            event.Invoke(typeid(IAstral));
        }
    });
    // Starts at 1 because the nesting listener above holds place 0 and logs nothing.
    for (int i = 1; i < Listeners; ++i) {
        event.AddListener<IAstral>([&calls, i] { calls.push_back(i); });
    }
    event.Invoke(typeid(IAstral));
    std::vector<int> expected;
    // Each of the 12 calls logs 1 to 19 without a break, 228 entries in all. A call that lost or
    // shared its list would leave a gap or mix up the order.
    for (int d = 0; d < Depth; ++d) {
        for (int i = 1; i < Listeners; ++i) {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(calls, expected);
}

TEST(BuffContainerTest, QueriesOnAbsentOrEmptyKindsGiveNoneAndRemovalsAlwaysRaiseTheirEvent) {
    BuffContainer container;
    Element a, b;
    int removed = 0;
    container.OnStatusRemove.AddListener<IInvisibility>([&] { ++removed; });
    EXPECT_EQ(container.Get<IInvisibility>(0), nullptr);
    container.Remove<IInvisibility>(&a);
    EXPECT_EQ(removed, 1) << "nothing was there, the event still fires";
    // Asking for the list creates an entry with nothing in it, so the queries below must cope with
    // a kind that is present but empty.
    EXPECT_TRUE(container.GetList<IAstral>().empty());
    EXPECT_EQ(container.Count<IAstral>(), 0) << "GetList left an empty entry";
    EXPECT_EQ(container.Get<IAstral>(0), nullptr);

    container.Add<IAstral>(&a);
    container.Add<IAstral>(&b);
    container.Add<IAstral>(&a);
    // From a, b, a this takes the earliest match and leaves b, a; taking the latest would leave a,
    // b.
    container.Remove<IAstral>(&a);
    ASSERT_EQ(container.Count<IAstral>(), 2);
    EXPECT_EQ(container.GetBuffElements<IAstral>(), (std::vector<IBuffElement*>{&b, &a})) << "the first one went";
    // Elements are found under the kind they were added as. The base interface was never used as a
    // kind, so it has none, even though every element derives from it.
    EXPECT_EQ(container.GetLast<IBuffElement>(), nullptr);
}

// Feeds both registries the same sequence of kinds, so that their results can be set side by side.
template <class K> void AddToBoth(StatusReporter& status, BuffContainer& container, IBuffElement* element) {
    status.Add<K>();
    container.Add<K>(element);
}

// Both registries keep their kinds in one sorted list: kinds added in any order, interleaved, must each keep
// their own count and their own buffs in the order they came.
TEST(StatusRegistriesTest, InterleavedKindsKeepTheirOwnCountsAndBuffs) {
    StatusReporter status;
    BuffContainer container;
    Element a, b, c, d;
    AddToBoth<IMoveDisable>(status, container, &a);
    AddToBoth<IAstral>(status, container, &b);
    AddToBoth<ICastDisable>(status, container, &c);
    AddToBoth<IAstral>(status, container, &d);
    AddToBoth<IFearBuff>(status, container, &a);
    AddToBoth<IMoveDisable>(status, container, &c);
    AddToBoth<IAstral>(status, container, &a);
    // Only the container loses this one and only the reporter loses the next, so the two differ
    // from here on: IMoveDisable counts 2 but holds one buff, ICastDisable counts 0 but still
    // holds c. The same element stays listed under IAstral and IFearBuff.
    container.Remove<IMoveDisable>(&a);
    status.Remove<ICastDisable>();

    EXPECT_EQ(status.CheckCount<IAstral>(), 3);
    EXPECT_EQ(status.CheckCount<IMoveDisable>(), 2);
    EXPECT_EQ(status.CheckCount<IFearBuff>(), 1);
    EXPECT_FALSE(status.Check<ICastDisable>());
    EXPECT_FALSE(status.Check<IControlDisable>());
    EXPECT_EQ(container.GetBuffElements<IAstral>(), (std::vector<IBuffElement*>{&b, &d, &a}));
    EXPECT_EQ(container.GetBuffElements<IMoveDisable>(), std::vector<IBuffElement*>{&c});
    EXPECT_EQ(container.GetBuffElements<ICastDisable>(), std::vector<IBuffElement*>{&c});
    EXPECT_EQ(container.GetBuffElements<IFearBuff>(), std::vector<IBuffElement*>{&a});
    EXPECT_EQ(container.Get<IBuffElement>(0), nullptr);
    // Seven were added and one removed, over all kinds.
    EXPECT_EQ(container.TotalCount(), 6U);
    int walked = 0;
    container.ForEach<IAstral>([&](IAstral*) { ++walked; });
    EXPECT_EQ(walked, 3);
}

} // namespace
} // namespace VT::Gameplay::Model::Modifiers::Experimental
