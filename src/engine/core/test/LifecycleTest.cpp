/*
 * Runs small scenes through the engine loop and compares the callbacks their behaviours record
 * with an exact expected sequence. Tracer components append entries such as "A.Awake" to the
 * fixture's trace, and Join turns it into one string to compare. A table of scripted cases covers
 * waking, activation, reparenting and destruction. The tests after it cover callbacks that throw
 * and the order of the frame passes while behaviours are switched, held, added or destroyed in the
 * middle of one. Many of them run a frame or more and clear the trace first, so that Awake,
 * OnEnable and Start stay out of the comparison.
 */
#include "engine/core/test/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

namespace Engine::Testing {
namespace {

// One scripted scene and the trace it must leave. The whole string is compared, so an extra
// callback fails a case just as an absent one does.
struct LifecycleCase {
    const char* name;
    // Frames of Update/FixedUpdate/LateUpdate are traced too.
    bool traceFrames;
    // Gets the fixture to step frames and the trace to record into. A script may push "|" itself
    // to separate what came before a step from what came after.
    std::function<void(CoreFixture&, std::vector<std::string>&)> run;
    const char* expected;
};

class LifecycleTest : public CoreFixture, public ::testing::WithParamInterface<LifecycleCase> {};

// On an active object Awake and OnEnable run inside AddComponent, so they are recorded before
// traceFrames is set; the flag matters from the first frame on. The returned reference lets a case
// chain a setEnabled call or a hook onto the add.
Tracer& Add(GameObject& gameObject, std::vector<std::string>& trace, const char* label, bool traceFrames) {
    Tracer* tracer = gameObject.AddComponent<Tracer>(trace, label);
    tracer->traceFrames = traceFrames;
    return *tracer;
}

// googletest builds a new fixture object for each case, so every trace starts empty. Cases that
// test Time::frameCount() also rely on their first frame being number 1.
TEST_P(LifecycleTest, CallsComeInTheEngineOrder) {
    GetParam().run(*this, trace);
    EXPECT_EQ(Join(trace), GetParam().expected);
}

// Built at namespace scope, when no fixture exists yet: the scripts capture nothing and take
// fixture and trace as arguments.
const LifecycleCase Cases[] = {
    {"AddedToAnActiveObjectWakesAtOnceAndStartsBeforeTheFirstStep", true,
     [](CoreFixture& f, auto& trace) {
         Add(GameObject::Create(), trace, "A", true);
         // Two frames but one Start: it comes ahead of the first FixedUpdate, and the second frame
         // adds just the three passes.
         f.Frames(2);
     },
     "A.Awake A.OnEnable A.Start A.FixedUpdate A.Update A.LateUpdate A.FixedUpdate A.Update A.LateUpdate"},
    {"AddedToAnInactiveObjectWaitsForActivation", false,
     [](CoreFixture& f, auto& trace) {
         GameObject& go = GameObject::Create();
         // Inactive before the add, so Awake is held back, and the frame run in this state leaves
         // nothing in front of the marker.
         go.SetActive(false);
         Add(go, trace, "A", false);
         f.Frames(1);
         trace.push_back("|");
         go.SetActive(true);
         f.Frames(1);
     },
     "| A.Awake A.OnEnable A.Start"},
    {"AwakeRunsOnceAcrossReactivation", false,
     [](CoreFixture& f, auto& trace) {
         GameObject& go = GameObject::Create();
         Add(go, trace, "A", false);
         // Off and on before any frame gives OnDisable and OnEnable while Start is still owed. The
         // same switch after the first frame repeats neither Awake nor Start.
         go.SetActive(false);
         go.SetActive(true);
         f.Frames(1);
         go.SetActive(false);
         go.SetActive(true);
         f.Frames(1);
     },
     "A.Awake A.OnEnable A.OnDisable A.OnEnable A.Start A.OnDisable A.OnEnable"},
    {"ADisabledBehaviourWakesButStartsOnlyOnceEnabled", true,
     [](CoreFixture& f, auto& trace) {
         GameObject& go = GameObject::Create();
         go.SetActive(false);
         // Disabled while its object is inactive, so the switch records nothing. Activation then
         // brings Awake without OnEnable, and two frames pass without Start.
         Add(go, trace, "A", true).setEnabled(false);
         go.SetActive(true);
         f.Frames(2);
         trace.push_back("|");
         go.GetComponent<Tracer>()->setEnabled(true);
         f.Frames(1);
     },
     "A.Awake | A.OnEnable A.Start A.FixedUpdate A.Update A.LateUpdate"},
    {"DeactivatedBeforeItsFirstFrameItStartsOnlyWhenBack", false,
     [](CoreFixture& f, auto& trace) {
         GameObject& go = GameObject::Create();
         Add(go, trace, "A", false);
         // Start is still owed when the object goes inactive. Two frames go by without it, and it
         // comes in the first frame after the return.
         go.SetActive(false);
         f.Frames(2);
         go.SetActive(true);
         f.Frames(1);
     },
     "A.Awake A.OnEnable A.OnDisable A.OnEnable A.Start"},
    {"DisablingStopsTheUpdates", true,
     [](CoreFixture& f, auto& trace) {
         Tracer& a = Add(GameObject::Create(), trace, "A", true);
         f.Frames(1);
         a.setEnabled(false);
         // Setting the value it already has does nothing: the expected trace holds a single
         // OnDisable.
         a.setEnabled(false);
         f.Frames(2);
     },
     "A.Awake A.OnEnable A.Start A.FixedUpdate A.Update A.LateUpdate A.OnDisable"},
    {"DestroyInUpdateFinishesTheFrameThenDisablesAndDestroys", true,
     [](CoreFixture& f, auto& trace) {
         Tracer& a = Add(GameObject::Create(), trace, "A", true);
         // Destroy waits for the end of the frame: LateUpdate still runs, then OnDisable and
         // OnDestroy follow, and the two remaining frames add nothing.
         a.onUpdate = [](Tracer& self) { Object::Destroy(&self.gameObject()); };
         f.Frames(3);
     },
     "A.Awake A.OnEnable A.Start A.FixedUpdate A.Update A.LateUpdate A.OnDisable A.OnDestroy"},
    {"AnObjectThatNeverWokeIsDestroyedWithoutCallbacks", false,
     [](CoreFixture&, auto& trace) {
         GameObject& go = GameObject::Create();
         go.SetActive(false);
         Add(go, trace, "A", false);
         // OnDisable and OnDestroy go to behaviours that had their Awake; this one never did, so
         // the trace stays empty.
         Object::DestroyImmediate(&go);
     },
     ""},
    {"ChildrenFollowTheirParentsActivationParentsFirst", false,
     [](CoreFixture&, auto& trace) {
         GameObject& parent = GameObject::Create("P");
         parent.SetActive(false);
         GameObject& child = GameObject::Create("C");
         // The child is active itself but now hangs under an inactive parent, so B does not wake
         // when it is added below.
         child.transform().SetParent(&parent.transform());
         Add(parent, trace, "A", false);
         Add(child, trace, "B", false);
         GameObject& sleeper = GameObject::Create("S");
         // S is switched off on its own account, so activating P does not reach it and Z never
         // shows up in the trace: an object counts as active when it and all its ancestors are.
         sleeper.SetActive(false);
         sleeper.transform().SetParent(&child.transform());
         Add(sleeper, trace, "Z", false);
         parent.SetActive(true);
         trace.push_back("|");
         parent.SetActive(false);
     },
     "A.Awake A.OnEnable B.Awake B.OnEnable | A.OnDisable B.OnDisable"},
    // The walk of P's children is under way when the first of them wakes another tree, wider than P's.
    {"ActivatingAnotherTreeFromOnEnableLeavesTheWalkUnderWayWhole", false,
     [](CoreFixture&, auto& trace) {
         GameObject& other = GameObject::Create("Q");
         other.SetActive(false);
         // Eight children against the three of P, all added asleep. Their callbacks must appear
         // whole between P0 and P1; if the nested walk disturbed the outer one, P1 and P2 would be
         // lost or come out of turn.
         for (const char* label : {"Q0", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7"}) {
             GameObject& child = GameObject::Create(label);
             child.transform().SetParent(&other.transform());
             Add(child, trace, label, false);
         }
         GameObject& parent = GameObject::Create("P");
         parent.SetActive(false);
         for (const char* label : {"P0", "P1", "P2"}) {
             GameObject& child = GameObject::Create(label);
             child.transform().SetParent(&parent.transform());
             Add(child, trace, label, false);
         }
         // Child 0 is P0, the first one the walk wakes, so P1 and P2 are still ahead when its
         // OnEnable activates Q.
         parent.transform().GetChild(0)->GetComponent<Tracer>()->onEnable = [&other](Tracer&) {
             other.SetActive(true);
         };
         parent.SetActive(true);
     },
     "P0.Awake P0.OnEnable Q0.Awake Q0.OnEnable Q1.Awake Q1.OnEnable Q2.Awake Q2.OnEnable Q3.Awake Q3.OnEnable "
     "Q4.Awake Q4.OnEnable Q5.Awake Q5.OnEnable Q6.Awake Q6.OnEnable Q7.Awake Q7.OnEnable P1.Awake P1.OnEnable "
     "P2.Awake P2.OnEnable"},
    {"MovingUnderAnInactiveParentDisablesAndBackEnables", false,
     [](CoreFixture&, auto& trace) {
         GameObject& parent = GameObject::Create("P");
         parent.SetActive(false);
         GameObject& child = GameObject::Create("C");
         Add(child, trace, "B", false);
         // The child's own active flag is never touched; the state of its ancestors alone causes
         // OnDisable here. A null parent makes it a root again and brings OnEnable, without a
         // second Awake.
         child.transform().SetParent(&parent.transform());
         child.transform().SetParent(nullptr);
     },
     "B.Awake B.OnEnable B.OnDisable B.OnEnable"},
    {"DestroyingATreeDisablesAllThenDestroysAll", false,
     [](CoreFixture&, auto& trace) {
         GameObject& parent = GameObject::Create("P");
         GameObject& child = GameObject::Create("C");
         child.transform().SetParent(&parent.transform());
         Add(parent, trace, "A", false);
         Add(child, trace, "B", false);
         // Drops the Awake and OnEnable entries, which are not under test here.
         trace.clear();
         // OnDisable goes through the whole tree before the first OnDestroy, so when A gets its
         // OnDestroy, B is disabled but not yet destroyed.
         Object::DestroyImmediate(&parent);
     },
     "A.OnDisable B.OnDisable A.OnDestroy B.OnDestroy"},
    {"DestroyingAComponentLeavesItsObject", false,
     [](CoreFixture& f, auto& trace) {
         GameObject& go = GameObject::Create();
         Tracer& a = Add(go, trace, "A", false);
         Add(go, trace, "B", true).onUpdate = [](Tracer& self) {
             // In frame 2 B deactivates its own object from Update: OnDisable follows at once, and
             // the LateUpdate of that frame and all of frame 3 are skipped.
             if (Time::frameCount() == 2) {
                 self.gameObject().SetActive(false);
             }
         };
         f.Frames(1);
         Object::DestroyImmediate(&a);
         // A has left the component list by the time DestroyImmediate returns; B is the one that
         // remains.
         EXPECT_EQ(go.GetComponents<Tracer>().size(), 1u);
         f.Frames(2);
     },
     "A.Awake A.OnEnable B.Awake B.OnEnable A.Start B.Start B.FixedUpdate B.Update B.LateUpdate A.OnDisable "
     "A.OnDestroy B.FixedUpdate B.Update B.OnDisable"},
    {"AddedDuringUpdateStartsOnTheNextFrame", true,
     [](CoreFixture& f, auto& trace) {
         Tracer& a = Add(GameObject::Create(), trace, "A", false);
         a.onUpdate = [&trace](Tracer& self) {
             // Limited to frame 1, or the second frame would add another B. B wakes inside frame 1
             // but gets no LateUpdate there; its Start and first passes come in frame 2. A's hook
             // runs although its frames are not traced.
             if (Time::frameCount() == 1) {
                 Add(self.gameObject(), trace, "B", true);
             }
         };
         f.Frames(2);
     },
     "A.Awake A.OnEnable A.Start B.Awake B.OnEnable B.Start B.FixedUpdate B.Update B.LateUpdate"},
};

// The case name becomes part of the test name, so it must be unique, not empty, and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Core, LifecycleTest, ::testing::ValuesIn(Cases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

using LifecycleFailureTest = CoreFixture;

// Each throw becomes one log entry naming the callback and the object, and the engine carries on
// with the next call. A's Update is called again in frame 2 although it threw in frame 1.
TEST_F(LifecycleFailureTest, AnExceptionInACallbackIsLoggedAndContained) {
    LogCapture capture;
    GameObject& go = GameObject::Create("Thrower");
    go.SetActive(false); // to set the hooks before Awake
    Tracer* a = go.AddComponent<Tracer>(trace, "A");
    a->onUpdate = [](Tracer&) { throw std::runtime_error("update broke"); };
    a->traceFrames = false;
    go.AddComponent<Tracer>(trace, "B")->onAwake = [](Tracer&) { throw std::runtime_error("awake broke"); };
    go.SetActive(true);
    Frames(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "Update of 'Thrower' failed: update broke"));
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "Awake of 'Thrower' failed: awake broke"));
    EXPECT_EQ(capture.Count(LogLevel::Exception), 3u); // two frames of Update, one Awake
    // B went on to be enabled and to run after its failed Awake.
    EXPECT_NE(Join(trace).find("B.OnEnable"), std::string::npos);
    // B leaves traceFrames at its default, which is what puts its Update into the trace. It runs
    // in the same passes in which A's Update throws.
    EXPECT_NE(Join(trace).find("B.Update"), std::string::npos);
}

// The hook runs inside DestroyImmediate, when the object is already on its way out. AddComponent
// then returns null and logs an error, and B leaves no callback in the trace.
TEST_F(LifecycleFailureTest, AddingToAnObjectBeingDestroyedIsRefused) {
    LogCapture capture;
    GameObject& go = GameObject::Create("Dying");
    Tracer* added = nullptr;
    go.AddComponent<Tracer>(trace, "A")->onDestroy = [&](Tracer& self) {
        added = self.gameObject().AddComponent<Tracer>(trace, "B");
    };
    Object::DestroyImmediate(&go);
    EXPECT_EQ(added, nullptr);
    // As added starts out null, this entry is what shows that the add was tried and turned down.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "is being destroyed"));
    EXPECT_EQ(Join(trace), "A.Awake A.OnEnable A.OnDisable A.OnDestroy");
}

// Overrides one frame pass only. The world stops calling the passes a behaviour leaves to the base; that must
// never cost a behaviour a pass it has, nor reorder the others.
class UpdatesOnly : public MonoBehaviour {
public:
    // Keeps a reference to the caller's vector, which must outlive the behaviour's last Update.
    UpdatesOnly(std::vector<std::string>& trace, std::string label) : _trace(trace), _label(std::move(label)) {}

protected:
    void Update() override { _trace.push_back(_label + ".Update"); }

private:
    std::vector<std::string>& _trace;
    std::string _label;
};
// Records nothing, but gives the world a behaviour to drop from all three passes while its
// neighbours must keep their turns.
class NoFramePasses : public MonoBehaviour {};

using FramePassTest = CoreFixture;

TEST_F(FramePassTest, EachPassCallsWhatOverridesItInOrderThroughDisablingAndDestruction) {
    GameObject& go = GameObject::Create("Mixed");
    Tracer* first = go.AddComponent<Tracer>(trace, "A");
    go.AddComponent<NoFramePasses>();
    UpdatesOnly* second = go.AddComponent<UpdatesOnly>(trace, "B");
    Tracer* third = go.AddComponent<Tracer>(trace, "C");
    // The first frames bring Start and let the world find out which passes each behaviour leaves
    // to the base; the recorded one comes after that.
    Frames(2);
    trace.clear();
    Frames(1);
    EXPECT_EQ(Join(trace), "A.FixedUpdate C.FixedUpdate A.Update B.Update C.Update A.LateUpdate C.LateUpdate");

    // Disabled for a few frames, B keeps its place when it comes back; A's end leaves the rest in order.
    second->setEnabled(false);
    Frames(3);
    second->setEnabled(true);
    // Deferred, so A still takes part in the next frame and is gone when it ends.
    Object::Destroy(first);
    third->onUpdate = [&](Tracer& self) { self.gameObject().AddComponent<UpdatesOnly>(trace, "D"); };
    // One frame holds B's return, A's end and the adding of D during the Update pass. The hook is
    // removed right after it, so that just one D is added.
    Frames(1);
    third->onUpdate = nullptr;
    trace.clear();
    Frames(1);
    // B is ahead of C again, as it was added, and D comes last. Neither shows up in FixedUpdate or
    // LateUpdate, which UpdatesOnly does not override.
    EXPECT_EQ(Join(trace), "C.FixedUpdate B.Update C.Update D.Update C.LateUpdate");
}

TEST_F(FramePassTest, AFrameSteppedInsideAPassCostsTheBehaviourThatStepsItNoPass) {
    GameObject& go = GameObject::Create("Stepper");
    Tracer* stepper = go.AddComponent<Tracer>(trace, "A");
    go.AddComponent<Tracer>(trace, "B");
    Frames(2);
    bool stepped = false;
    stepper->onUpdate = [&](Tracer& self) {
        // The flag is set before the inner Frames call, so an Update of A reached from the inner
        // frame does not step yet another one.
        if (!std::exchange(stepped, true)) {
            // Met first in the inner frame, whose passes find it leaves them all to the base, the Update one last.
            GameObject& late = GameObject::Create("Late");
            late.AddComponent<Tracer>(trace, "C");
            late.AddComponent<NoFramePasses>();
            self.gameObject().AddComponent<NoFramePasses>();
            Frames(1);
        }
    };
    Frames(1);
    stepper->onUpdate = nullptr;
    // The frame compared is the one after the nested step. A, B and C must each have all three
    // passes, though other behaviours dropped out while two frames were under way at once.
    trace.clear();
    Frames(1);
    EXPECT_EQ(Join(trace), "A.FixedUpdate B.FixedUpdate C.FixedUpdate A.Update B.Update C.Update A.LateUpdate "
                           "B.LateUpdate C.LateUpdate");
}

// A behaviour that holds its Update pass while it has nothing to do.
class HeldTracer : public Tracer {
public:
    using Tracer::Tracer;
    // Lets the tests switch the hold from outside. It covers Update alone; FixedUpdate and
    // LateUpdate go on.
    void Hold(bool held) { HoldUpdates(held); }
};

TEST_F(FramePassTest, AHeldBehaviourMissesOnlyItsUpdatesAndLetGoTakesItsPlaceAgain) {
    GameObject& go = GameObject::Create("Held");
    HeldTracer* a = go.AddComponent<HeldTracer>(trace, "A");
    HeldTracer* b = go.AddComponent<HeldTracer>(trace, "B");
    HeldTracer* c = go.AddComponent<HeldTracer>(trace, "C");
    Frames(1);
    // Clears before it steps, so each comparison sees exactly one frame.
    const auto frame = [&] {
        trace.clear();
        Frames(1);
        return Join(trace);
    };
    b->Hold(true);
    EXPECT_EQ(frame(), "A.FixedUpdate B.FixedUpdate C.FixedUpdate A.Update C.Update A.LateUpdate B.LateUpdate "
                       "C.LateUpdate");
    // In a pass, a switch before a behaviour's turn takes effect at it; one that holds itself runs to its end.
    a->onUpdate = [&](Tracer&) {
        // A runs first, so both switches land before the turns of B and C: in this same pass B
        // runs and C does not.
        b->Hold(false);
        c->Hold(true);
    };
    // B's Update is already recorded when it holds itself, so the hold shows from the next frame
    // on.
    b->onUpdate = [&](Tracer&) { b->Hold(true); };
    EXPECT_EQ(frame(), "A.FixedUpdate B.FixedUpdate C.FixedUpdate A.Update B.Update A.LateUpdate B.LateUpdate "
                       "C.LateUpdate");
    // B is still held by its own hook from the last frame. With C let go, the next Update pass is
    // A, C.
    a->onUpdate = nullptr;
    b->onUpdate = nullptr;
    c->Hold(false);
    EXPECT_EQ(frame(), "A.FixedUpdate B.FixedUpdate C.FixedUpdate A.Update C.Update A.LateUpdate B.LateUpdate "
                       "C.LateUpdate");
    // Let go while switched off, it stays out of every pass until switched on, then comes back in its place.
    b->setEnabled(false);
    // Letting go does not enable it: Update needs the behaviour both enabled and not held.
    b->Hold(false);
    EXPECT_EQ(frame(), "A.FixedUpdate C.FixedUpdate A.Update C.Update A.LateUpdate C.LateUpdate");
    b->setEnabled(true);
    EXPECT_EQ(frame(), "A.FixedUpdate B.FixedUpdate C.FixedUpdate A.Update B.Update C.Update A.LateUpdate "
                       "B.LateUpdate C.LateUpdate");
}

// Updates only, running its hook after the record.
class UpdateHook : public MonoBehaviour {
public:
    UpdateHook(std::vector<std::string>& trace, std::string label) : _trace(trace), _label(std::move(label)) {}
    // Runs once. A test sets it for the coming Update, and later frames just record the label.
    std::function<void()> hook;

protected:
    void Update() override {
        _trace.push_back(_label);
        // Emptied before the call, so the running function lives in the local and the hook can set
        // a successor for the next Update.
        if (auto run = std::exchange(hook, nullptr)) {
            run();
        }
    }

private:
    std::vector<std::string>& _trace;
    std::string _label;
};

TEST_F(FramePassTest, SwitchesDuringAPassTakeEffectAtEachBehavioursTurnInItsPlace) {
    GameObject& go = GameObject::Create("Switches");
    std::vector<UpdateHook*> hooks;
    for (const char* label : {"A", "B", "C", "D", "E", "F"}) {
        hooks.push_back(go.AddComponent<UpdateHook>(trace, label));
    }
    Frames(1);
    UpdateHook& a = *hooks[0];
    UpdateHook& b = *hooks[1];
    UpdateHook& d = *hooks[3];
    UpdateHook& e = *hooks[4];
    UpdateHook& f = *hooks[5];
    // Both ran in the first frame, so they leave places behind in the pass, one before C and one
    // after it.
    b.setEnabled(false);
    d.setEnabled(false);
    // Those whose turn is past wait for the next pass, those still to come take the switch at once, and a
    // switch off and on again before a turn leaves the turn alone; one added waits for the next frame.
    hooks[2]->hook = [&] {
        a.setEnabled(false);
        b.setEnabled(true);
        d.setEnabled(true);
        e.setEnabled(false);
        f.setEnabled(false);
        f.setEnabled(true);
        go.AddComponent<UpdateHook>(trace, "G");
    };
    trace.clear();
    Frames(1);
    // A had already run and B's turn was past when C switched them; D came on in time, E went off
    // in time, F ended as it began, and G waits.
    EXPECT_EQ(Join(trace), "A C D F");
    trace.clear();
    Frames(1);
    EXPECT_EQ(Join(trace), "B C D F G");
    // Back on, each keeps the place it was added in.
    a.setEnabled(true);
    e.setEnabled(true);
    trace.clear();
    Frames(1);
    EXPECT_EQ(Join(trace), "A B C D E F G");
}

TEST_F(FramePassTest, SwitchesDuringAPassThatFindsBehavioursLeavingItTakeEffectInTheirPlaces) {
    // Between each two, one that leaves the pass at its first call: those are found in the same pass as the
    // switches below, and neither may cost the others a turn or their order.
    GameObject& go = GameObject::Create("Interleaved");
    std::vector<UpdateHook*> hooks;
    for (const char* label : {"A", "B", "C", "D", "E"}) {
        go.AddComponent<NoFramePasses>();
        hooks.push_back(go.AddComponent<UpdateHook>(trace, label));
    }
    go.AddComponent<NoFramePasses>();
    hooks[1]->hook = [&] {
        hooks[0]->setEnabled(false);
        hooks[2]->setEnabled(false);
        hooks[3]->setEnabled(false);
        hooks[3]->setEnabled(true);
        go.AddComponent<UpdateHook>(trace, "F");
    };
    // No warm-up frame here: the first Update pass has to be both the one that meets the
    // NoFramePasses behaviours and the one in which B makes its switches.
    Frames(1);
    EXPECT_EQ(Join(trace), "A B D E");
    hooks[0]->setEnabled(true);
    hooks[2]->setEnabled(true);
    trace.clear();
    Frames(1);
    EXPECT_EQ(Join(trace), "A B C D E F");
}

TEST_F(FramePassTest, ObjectsSwitchedOffAndOnDuringAPassTakeEffectAtTheirBehavioursTurns) {
    GameObject& first = GameObject::Create("First");
    GameObject& second = GameObject::Create("Second");
    UpdateHook& a = *first.AddComponent<UpdateHook>(trace, "A");
    UpdateHook& b = *second.AddComponent<UpdateHook>(trace, "B");
    second.AddComponent<UpdateHook>(trace, "C");
    // Added last but on the first object: the pass follows the order in which behaviours were
    // added, A B C D, and does not group them by object.
    UpdateHook& d = *first.AddComponent<UpdateHook>(trace, "D");
    Frames(1);
    const auto frame = [&] {
        trace.clear();
        Frames(1);
        return Join(trace);
    };
    // A takes itself and the second object out: the pass goes on after A.
    a.hook = [&] {
        second.SetActive(false);
        a.setEnabled(false);
    };
    EXPECT_EQ(frame(), "A D");
    // Switched back on after their turns, they wait for the next pass.
    d.hook = [&] {
        second.SetActive(true);
        a.setEnabled(true);
    };
    // A is disabled and the second object inactive when this frame starts. D switches them on
    // after their turns, so they show up one frame later.
    EXPECT_EQ(frame(), "D");
    EXPECT_EQ(frame(), "A B C D");
    // B's object off and on again during B's call: C's turn is still to come, and it runs.
    b.hook = [&] {
        second.SetActive(false);
        second.SetActive(true);
    };
    // B is not called a second time for having come back during its own turn. The plain frame
    // after this one checks that the switch left no double or lost entry.
    EXPECT_EQ(frame(), "A B C D");
    EXPECT_EQ(frame(), "A B C D");
}

TEST_F(FramePassTest, BehavioursDestroyedDuringAPassRunNoPassAgainAndLeaveNothingBehind) {
    GameObject& go = GameObject::Create("Host");
    GameObject& other = GameObject::Create("Other");
    Tracer* a = go.AddComponent<Tracer>(trace, "A");
    Tracer* b = go.AddComponent<Tracer>(trace, "B");
    other.AddComponent<Tracer>(trace, "C");
    Frames(1);
    // A takes out B and C's whole object in its Update, before their turns come.
    a->onUpdate = [&](Tracer& self) {
        self.onUpdate = nullptr;
        // The immediate form runs OnDisable and OnDestroy inside A's Update, which is why they
        // stand between A.Update and A.LateUpdate. B and C had their FixedUpdate, but lose Update
        // and LateUpdate of this frame.
        Object::DestroyImmediate(b);
        Object::DestroyImmediate(&other);
    };
    trace.clear();
    Frames(1);
    EXPECT_EQ(Join(trace), "A.FixedUpdate B.FixedUpdate C.FixedUpdate A.Update B.OnDisable B.OnDestroy C.OnDisable "
                           "C.OnDestroy A.LateUpdate");

    // Their memory is gone now, and may well be given to the next ones.
    go.AddComponent<Tracer>(trace, "D");
    GameObject::Create("Again").AddComponent<Tracer>(trace, "E");
    Frames(1);
    trace.clear();
    Frames(1);
    EXPECT_EQ(Join(trace), "A.FixedUpdate D.FixedUpdate E.FixedUpdate A.Update D.Update E.Update A.LateUpdate "
                           "D.LateUpdate E.LateUpdate");
}

} // namespace
} // namespace Engine::Testing
