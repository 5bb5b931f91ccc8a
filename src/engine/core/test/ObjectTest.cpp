/*
 * Builds small object trees, runs them through frames and checks how handles, destruction and
 * first starts behave. Most checks compare the joined callback trace with an exact string, so the
 * order of callbacks is pinned as well as their number. Behaviours defined between the tests
 * destroy or create further objects from their own callbacks, which puts new work into the
 * engine's queues while these are being drained. Where allocations matter, a probe's scope
 * encloses just the measured steps, and its count is judged after the scope has closed.
 */
#include "engine/core/test/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/testing/allocations/AllocationProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

using RefTest = CoreFixture;

// Destroy only queues: the frame run after the call still gives the component its Start,
// FixedUpdate, Update and LateUpdate, with OnDisable and OnDestroy last. Destroying the root also
// empties the handles to the child's component and transform.
TEST_F(RefTest, DestroyNullsEveryHandleOfTheTreeAtTheEndOfTheFrame) {
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&root.transform());
    Ref<GameObject> rootRef(root);
    Ref<Tracer> tracerRef(child.AddComponent<Tracer>(trace, "C"));
    Ref<Transform> childTransform(child.transform());

    Object::Destroy(&root);
    EXPECT_TRUE(rootRef && tracerRef && childTransform); // usable until the frame ends
    Frames(1);
    EXPECT_FALSE(rootRef);
    EXPECT_EQ(tracerRef, nullptr);
    EXPECT_EQ(childTransform.Get(), nullptr);
    EXPECT_EQ(Join(trace), "C.Awake C.OnEnable C.Start C.FixedUpdate C.Update C.LateUpdate C.OnDisable C.OnDestroy");
}

TEST_F(RefTest, DestroyImmediateNullsAtOnceAndReusedSlotsDoNotReviveOldHandles) {
    GameObject& first = GameObject::Create("First");
    Ref<GameObject> old(first);
    Object::DestroyImmediate(&first);
    EXPECT_FALSE(old);

    // Slots of destroyed objects are reused; the generation tells the old handle apart.
    std::vector<Ref<GameObject>> fresh;
    // Eight live objects give the freed slot a chance to be taken again. A handle that looked at
    // the slot alone would then turn true or compare equal to a fresh one.
    for (int i = 0; i < 8; ++i) {
        fresh.emplace_back(GameObject::Create("Fresh"));
    }
    EXPECT_FALSE(old);
    for (const auto& ref : fresh) {
        EXPECT_TRUE(ref);
        EXPECT_FALSE(ref == old);
    }
}

TEST_F(RefTest, HandlesCompareByObjectAcrossBaseAndDerivedTypes) {
    GameObject& go = GameObject::Create();
    Tracer* tracer = go.AddComponent<Tracer>(trace, "T");
    Ref<Tracer> derived(tracer);
    Ref<Component> base = derived;
    Ref<MonoBehaviour> other(go.AddComponent<Tracer>(trace, "U"));
    EXPECT_TRUE(base == derived);
    EXPECT_TRUE(base == tracer);
    // U sits on the same GameObject as T, so equality goes by component and not by owner.
    EXPECT_FALSE(base == Ref<Component>(other));
    EXPECT_EQ(derived->GetInstanceID(), tracer->GetInstanceID());
    EXPECT_NE(tracer->GetInstanceID(), other->GetInstanceID());

    Object::DestroyImmediate(tracer);
    EXPECT_TRUE(base == nullptr);
    EXPECT_TRUE(base == Ref<Component>()); // dead handles equal empty ones
}

TEST_F(RefTest, DereferencingADeadHandleThrowsAndACallbackContainsIt) {
    LogCapture capture;
    Ref<GameObject> gone(GameObject::Create("Gone"));
    Object::DestroyImmediate(gone.Get());
    Tracer* user = GameObject::Create().AddComponent<Tracer>(trace, "U");
    user->traceFrames = false;
    // The lambda holds its own copy of the dead handle, so the throw happens inside Update.
    // Frames(1) still returns normally, and the failure reaches the log with the name of the
    // callback and of the object, here the default name that Create() gives.
    user->onUpdate = [gone](Tracer&) { gone->SetActive(true); };
    Frames(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "Update of 'New Game Object' failed: Engine.Ref: dereferenced"));
    EXPECT_THROW((void)gone->name(), std::logic_error);
}

// An interface a component or a plain object may implement.
struct Greeter {
    virtual ~Greeter() = default;
    virtual int Greet() const = 0;
};
struct GreeterComponent final : MonoBehaviour, Greeter {
    int Greet() const override { return 1; }
};
struct PlainGreeter final : Greeter {
    int Greet() const override { return 2; }
};

TEST_F(RefTest, AnInterfacePointerReadsNullOnceTheComponentBehindItIsDestroyedAndTrustsAPlainObject) {
    auto* component = GameObject::Create("Greeter").AddComponent<GreeterComponent>();
    PlainGreeter plain;
    // The cast hands over the bare interface pointer, whose type has no tie to the engine, so
    // InterfaceRef has to find the component from the object behind it.
    InterfaceRef<Greeter> fromComponent(static_cast<Greeter*>(component));
    InterfaceRef<Greeter> fromPlain(plain);
    EXPECT_EQ(fromComponent->Greet(), 1);
    EXPECT_EQ(fromPlain->Greet(), 2);

    Object::DestroyImmediate(&component->gameObject());
    EXPECT_EQ(fromComponent.Get(), nullptr);
    EXPECT_FALSE(fromComponent);
    EXPECT_THROW((void)fromComponent->Greet(), std::logic_error);
    // No component stands behind plain, so the reference goes on returning its address. plain is
    // declared before fromPlain and thus outlives it.
    EXPECT_EQ(fromPlain.Get(), &plain);
    EXPECT_FALSE(InterfaceRef<Greeter>());
}

using DestroyTest = CoreFixture;

TEST_F(DestroyTest, ABehaviourDestroyingItsOwnObjectInUpdateCanStillTouchItself) {
    GameObject& go = GameObject::Create();
    Tracer* self = go.AddComponent<Tracer>(trace, "A");
    self->traceFrames = false;
    self->onUpdate = [](Tracer& me) {
        Object::DestroyImmediate(&me.gameObject());
        me.onUpdate = nullptr; // its memory lives to the end of the frame
        // Turned on after the destruction so that a LateUpdate in this frame, or a frame callback
        // in the next, would show in the trace. The expected text has none.
        me.traceFrames = true;
    };
    Frames(2);
    EXPECT_EQ(Join(trace), "A.Awake A.OnEnable A.Start A.OnDisable A.OnDestroy");
}

// A is added first and updates before B, so A's Update decides whether B still gets its own in the
// same frame. Immediate destruction cuts B off after FixedUpdate; queued destruction lets Update
// and LateUpdate run first.
TEST_F(DestroyTest, DestroyingAnotherInUpdateStopsItAtOnceOrAtTheEndOfTheFrame) {
    struct Case {
        bool immediate;
        const char* expected;
    };
    const Case cases[] = {
        {true, "B.OnDisable B.OnDestroy"},
        {false, "B.Update B.LateUpdate B.OnDisable B.OnDestroy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.immediate ? "DestroyImmediate" : "Destroy");
        GameObject& a = GameObject::Create("A");
        GameObject& b = GameObject::Create("B");
        Tracer* tracerA = a.AddComponent<Tracer>(trace, "A");
        Tracer* tracerB = b.AddComponent<Tracer>(trace, "B");
        Frames(1);
        tracerA->onUpdate = [&, bRef = Ref<GameObject>(b), tracerRef = Ref<Tracer>(tracerB)](Tracer& self) {
            if (c.immediate) {
                Object::DestroyImmediate(bRef.Get());
            } else {
                Object::Destroy(bRef.Get());
                Object::Destroy(tracerRef.Get()); // queued twice: destroyed once
            }
            self.onUpdate = nullptr;
        };
        // Hides A's frame callbacks and leaves B's alone in the comparison. They are switched on
        // again for the following frame, which shows A living on without B.
        tracerA->traceFrames = false;
        trace.clear();
        Frames(1);
        EXPECT_EQ(Join(trace), std::string("B.FixedUpdate ") + c.expected);
        tracerA->traceFrames = true;
        trace.clear();
        Frames(1);
        EXPECT_EQ(Join(trace), "A.FixedUpdate A.Update A.LateUpdate");
        Object::DestroyImmediate(&a);
        trace.clear();
    }
}

TEST_F(DestroyTest, TheTransformCannotBeDestroyedOnItsOwn) {
    LogCapture capture;
    GameObject& go = GameObject::Create("Keeper");
    Ref<Transform> transform(go.transform());
    Object::DestroyImmediate(&go.transform());
    EXPECT_TRUE(transform);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "the Transform of 'Keeper' cannot be destroyed"));
}

TEST_F(DestroyTest, DestroyingFromInsideOnDestroyDoesNotRepeatCallbacks) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C");
    child.transform().SetParent(&parent.transform());
    Tracer* a = parent.AddComponent<Tracer>(trace, "A");
    child.AddComponent<Tracer>(trace, "B");
    GameObject& bystander = GameObject::Create("X");
    Ref<GameObject> bystanderRef(bystander);
    // Runs in the middle of the parent's destruction and asks again for the child and the parent,
    // both already on their way out. The bystander is merely queued and lives until the end of the
    // next frame.
    a->onDestroy = [&](Tracer& self) {
        Object::DestroyImmediate(&child);
        Object::DestroyImmediate(&self.gameObject());
        Object::Destroy(&bystander);
    };
    trace.clear();
    Object::DestroyImmediate(&parent);
    // The whole tree is disabled before the first OnDestroy, with the parent ahead of the child in
    // both passes. B's callbacks appear once although A's callback destroyed the child again.
    EXPECT_EQ(Join(trace), "A.OnDisable B.OnDisable A.OnDestroy B.OnDestroy");
    EXPECT_TRUE(bystanderRef);
    Frames(1);
    EXPECT_FALSE(bystanderRef);
}

// Destroys another object at once as it goes: one destruction inside another.
class TakesAlong : public MonoBehaviour {
public:
    // Stays empty on the tree's child and bystander and on the burst's shots; OnDestroy then makes
    // its call without a target, and no callback or failure may come of it.
    Ref<GameObject> other;

protected:
    void OnDestroy() override { Object::DestroyImmediate(other.Get()); }
};

TEST_F(DestroyTest, DestroyingATreeAsBeforeAllocatesNothing) {
    // A parent and its child, the parent's component taking a bystander along.
    const auto tree = [] {
        GameObject& parent = GameObject::Create("P");
        GameObject& child = GameObject::Create("C");
        child.transform().SetParent(&parent.transform());
        child.AddComponent<TakesAlong>();
        GameObject& bystander = GameObject::Create("X");
        bystander.AddComponent<TakesAlong>();
        // The bystander dies inside the parent's OnDestroy, so the measured frame holds a nested
        // destruction as well as the queued one.
        parent.AddComponent<TakesAlong>()->other = bystander;
        return std::pair{Ref<GameObject>(parent), Ref<GameObject>(bystander)};
    };
    // The queue and the graveyard take turns with their spares: two rounds give both their room.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto [parent, bystander] = tree();
        Frames(1);
        std::uint64_t allocations = 0;
        {
            AllocationProbe probe;
            Object::Destroy(parent.Get());
            Frames(1);
            allocations = probe.Count();
        }
        EXPECT_FALSE(parent);
        EXPECT_FALSE(bystander);
        // Rounds 0 and 1 may allocate while the buffers grow; the third destroys a tree of the
        // same size and must find the room ready.
        if (round == 2) {
            EXPECT_EQ(allocations, 0U);
        }
    }
}

// Queues the next object's destruction from its own: each link dies a round of the end of the frame later.
class DestroysNext : public MonoBehaviour {
public:
    Ref<GameObject> next;

protected:
    // Called during the end-of-frame pass, this adds an entry that a later round of the same pass
    // picks up, as long as the hundred rounds are not used up.
    void OnDestroy() override { Object::Destroy(next.Get()); }
};

TEST_F(DestroyTest, AChainOfDestructionsRunsAHundredRoundsAtEachEndOfFrame) {
    struct Chain {
        int links;
        std::vector<int> destroyedPerFrame;
    };
    // One link goes per round. With 101 links the first frame stops after 100 rounds, and the link
    // still queued goes in the second frame. The counts are running totals, hence {100, 101},
    // while 99 and 100 links finish in the first frame and repeat their figure.
    for (const Chain& chain : {Chain{99, {99, 99}}, Chain{100, {100, 100}}, Chain{101, {100, 101}}}) {
        SCOPED_TRACE("links " + std::to_string(chain.links));
        std::vector<Ref<GameObject>> links;
        Ref<GameObject> next;
        for (int i = 0; i < chain.links; ++i) {
            GameObject& link = GameObject::Create("link");
            // Links point back to the one made before, so the last one made heads the chain and
            // the first one made, with an empty next, ends it.
            link.AddComponent<DestroysNext>()->next = next;
            next = link;
            links.push_back(next);
        }
        Object::Destroy(next.Get());
        std::vector<int> destroyed;
        for (int frame = 0; frame < 2; ++frame) {
            Frames(1);
            destroyed.push_back(
                static_cast<int>(std::count_if(links.begin(), links.end(), [](const auto& l) { return !l; })));
        }
        EXPECT_EQ(destroyed, chain.destroyedPerFrame);
    }
}

TEST_F(DestroyTest, AFightsBurstOfDestructionsAllocatesNothingTheFirstTime) {
    // A volley going at once, larger than anything this world destroyed before: each shot a parent with a child,
    // each with a component, some of them queued twice.
    constexpr int Shots = 100;
    std::vector<Ref<GameObject>> shots;
    for (int i = 0; i < Shots; ++i) {
        GameObject& shot = GameObject::Create("shot");
        GameObject& spark = GameObject::Create("spark");
        spark.transform().SetParent(&shot.transform());
        shot.AddComponent<TakesAlong>();
        spark.AddComponent<TakesAlong>();
        shots.emplace_back(shot);
    }
    Frames(1);
    std::uint64_t allocations = 0;
    {
        AllocationProbe probe;
        // This makes 200 calls for 100 shots, and the 100 sparks go with their parents without
        // being queued here. No earlier round has warmed the buffers, so the room must exist
        // before the burst.
        for (const Ref<GameObject>& shot : shots) {
            Object::Destroy(shot.Get());
            Object::Destroy(shot.Get());
        }
        Frames(1);
        allocations = probe.Count();
    }
    EXPECT_EQ(allocations, 0U);
    EXPECT_TRUE(std::none_of(shots.begin(), shots.end(), [](const Ref<GameObject>& shot) { return bool(shot); }));
}

// Started at its first enabling, not at its creation: a pooled part held disabled until its object is used.
class StartsLate : public MonoBehaviour {
public:
    int starts = 0;

protected:
    void Start() override { ++starts; }
    void Update() override {}
};

using StartQueueTest = CoreFixture;

TEST_F(StartQueueTest, ABehaviourFirstEnabledLateIsStartedOnceAndQueuedWithoutAllocating) {
    // Enabled ones first: the frame passes' lists get room for every behaviour the rounds enable.
    for (int i = 0; i < 8; ++i) {
        Object::Destroy(&GameObject::Create("earlier").AddComponent<StartsLate>()->gameObject());
    }
    Frames(2);
    std::vector<StartsLate*> parked;
    for (int i = 0; i < 3; ++i) {
        StartsLate* behaviour = GameObject::Create("parked").AddComponent<StartsLate>();
        // Disabled before a frame has run, so Start has not come yet. The frame below passes the
        // parked ones by, which the first assertion of each round confirms.
        behaviour->setEnabled(false);
        parked.push_back(behaviour);
    }
    Frames(1);
    // The queue and its batch take turns with their rooms: the third round finds both with room.
    for (std::size_t round = 0; round < parked.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(parked[round]->starts, 0);
        std::uint64_t allocations = 0;
        {
            AllocationProbe probe;
            parked[round]->setEnabled(true);
            Frames(1);
            allocations = probe.Count();
        }
        EXPECT_EQ(parked[round]->starts, 1);
        if (round == 2) {
            EXPECT_EQ(allocations, 0U);
        }
    }
    // Going off and on again must not queue a second Start.
    parked[0]->setEnabled(false);
    parked[0]->setEnabled(true);
    Frames(1);
    EXPECT_EQ(parked[0]->starts, 1) << "started once";
}

// Each start making the next behaviour: the starts before the fixed step and before the update run a hundred
// rounds each and leave the rest queued, so a chain that never ends cannot hold a frame.
class StartsAnother : public MonoBehaviour {
public:
    // Static because each link of the chain is another instance. The values outlast a test, so the
    // test sets both before creating the first link.
    static inline int started = 0;
    static inline int chain = 0;

protected:
    void Start() override {
        // The increment comes before the comparison, so the chain stops exactly at its length: the
        // 450th start finds 450 < 450 false and creates nothing.
        if (++started < chain) {
            GameObject::Create("next").AddComponent<StartsAnother>();
        }
    }
};

TEST_F(StartQueueTest, AChainOfStartsRunsAHundredRoundsAtEachOfTheFramesStartPoints) {
    StartsAnother::started = 0;
    StartsAnother::chain = 450;
    GameObject::Create("first").AddComponent<StartsAnother>();
    std::vector<int> perFrame;
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        perFrame.push_back(StartsAnother::started);
    }
    // Two start points of a hundred rounds each allow 200 starts a frame: 200, then 400, and the
    // remaining 50 fit into the third frame.
    EXPECT_EQ(perFrame, (std::vector<int>{200, 400, 450}));
}

} // namespace
} // namespace Engine::Testing
