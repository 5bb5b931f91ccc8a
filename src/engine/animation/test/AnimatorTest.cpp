/*
 * Takes small state machines through an Animator on a manual clock and checks which state a layer
 * is in, how far its time has run and which hooks fired. The base fixture builds a runtime, a
 * two-layer controller and one animator; tests write parameters or call Play, run frames and read
 * the state back. A write or a Play shows in the state only after an update, so the number of
 * frames between a call and its check matters. A second controller, with a callback on entry,
 * serves the tests that change the set of animators during a pass, count allocations, or compare
 * an animator whose updates are deferred with a twin whose updates are not.
 */
#include "engine/animation/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/tasks/Task.h"
#include "engine/testing/allocations/AllocationProbe.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

// Records enter and exit of the state it is attached to.
class Hook : public StateMachineBehaviour {
public:
    // The trace is borrowed, not owned: whoever attaches the hook must keep the vector alive as
    // long as the controller can call it.
    Hook(std::vector<std::string>* trace, std::string label) : _trace(trace), _label(std::move(label)) {}
    void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& info, int layer) override {
        // The info handed in must already describe the state being entered. If its name differs
        // from the label, a "?" is added, as in "Idle.enter@0?", and the exact comparison of the
        // trace fails.
        _trace->push_back(_label + ".enter@" + std::to_string(layer) + (info.IsName(_label) ? "" : "?"));
    }
    void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) override {
        _trace->push_back(_label + ".exit");
    }

private:
    std::vector<std::string>* _trace;
    std::string _label;
};

// Members are built in this order and destroyed in reverse. The clock has to exist before the
// runtime that takes it, and the trace comes first so that it outlives the hooks holding its
// address.
struct AnimatorTest : ::testing::Test {
    static constexpr double Dt = 0.1;
    std::vector<std::string> trace;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    std::shared_ptr<AnimatorController> controller = MakeController();
    Animator* animator = nullptr;

    // The game object is created in the body because the runtime member is complete by then. No
    // frame runs here, so a test starts with the controller set but no state entered.
    AnimatorTest() {
        animator = GameObject::Create("Avatar").AddComponent<Animator>();
        animator->setRuntimeAnimatorController(controller);
    }

    // Idle (looping) --Sword--> Attack (0.5 s) --exit time--> Idle; any state --Death--> Dead.
    std::shared_ptr<AnimatorController> MakeController() {
        auto c = std::make_shared<AnimatorController>("Avatar");
        c->AddParameter("Sword", AnimatorControllerParameterType::Trigger);
        c->AddParameter("Death", AnimatorControllerParameterType::Trigger);
        c->AddParameter("IsStun", AnimatorControllerParameterType::Bool);
        c->AddParameter("MoveSpeed", AnimatorControllerParameterType::Float);
        c->AddParameter("MeleeAttack", AnimatorControllerParameterType::Int);
        AnimatorControllerLayer& base = c->AddLayer("Base Layer");
        base.AddState("Idle", 1.0F, true).AddBehaviour<Hook>(&trace, std::string("Idle"));
        // Idle's transitions are found by position elsewhere: 0 leads to Attack, 1 to Stun, 2 to
        // Run. A new one belongs at the end, or the test that edits transitions[2] changes the
        // wrong one.
        base.states[0].AddTransition("Attack").AddCondition(AnimatorConditionMode::If, 0, "Sword");
        base.states[0].AddTransition("Stun").AddCondition(AnimatorConditionMode::If, 0, "IsStun");
        base.states[0].AddTransition("Run").AddCondition(AnimatorConditionMode::Greater, 0.5F, "MoveSpeed");
        AnimatorState& attack = base.AddState("Attack", 0.5F);
        attack.AddBehaviour<Hook>(&trace, std::string("Attack"));
        // Exit time is a fraction of the state's length, not seconds: 1.0 on a 0.5 s state is
        // reached after five frames of 0.1 s, each adding 0.2.
        attack.AddTransition("Idle").ExitTime(1.0F);
        base.AddState("Stun", 1.0F, true).AddTransition("Idle").AddCondition(AnimatorConditionMode::IfNot, 0, "IsStun");
        base.AddState("Run", 0.8F, true);
        base.AddState("Dead", 2.0F).AddBehaviour<Hook>(&trace, std::string("Dead"));
        // With self transitions off, a Death trigger set while Dead plays is neither acted on nor
        // consumed.
        base.AddAnyStateTransition("Dead").AddCondition(AnimatorConditionMode::If, 0, "Death").canTransitionToSelf =
            false;
        // A weight of 0 does not stop the layer: its states are still entered and their time still
        // runs, which the Play and unscaled time tests rely on.
        AnimatorControllerLayer& taunt = c->AddLayer("Taunt", 0.0F);
        // The length of 0 is deliberate. Time cannot be divided by it, so the state counts one
        // loop for an update that moves time, which the unscaled time test checks.
        taunt.AddState("Empty", 0.0F);
        taunt.AddState("Win2", 1.5F);
        return c;
    }

    void Frames(int count = 1) { runtime.RunFrames(count, Dt); }
    bool Playing(const char* state, int layer = 0) const {
        return animator->GetCurrentAnimatorStateInfo(layer).IsName(state);
    }
};

TEST_F(AnimatorTest, DefaultStateIsEnteredAtTheFirstUpdateAndTimeAdvances) {
    // Setting the controller in the fixture fires no hook; the default state's enter hook waits
    // for the first update.
    EXPECT_TRUE(trace.empty());
    Frames();
    EXPECT_THAT(trace, ElementsAre("Idle.enter@0"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1F, 1e-5F);
    // Fifteen frames in all, 15 x 0.1 s over a length of 1 s, give 1.5: the whole part counts
    // finished loops and the fraction is the place in the current one.
    Frames(14);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_NEAR(info.normalizedTime, 1.5F, 1e-4F) << "a looping state counts its loops";
    EXPECT_TRUE(info.loop);
    // Speed multiplies the time step, so the next frame adds 0.2 rather than 0.1 and takes 1.5 to
    // 1.7.
    animator->setSpeed(2.0F);
    Frames();
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.7F, 1e-4F);
}

TEST_F(AnimatorTest, TriggerStepsThroughStatesWithEnterAndExitHooks) {
    Frames();
    animator->SetTrigger("Sword");
    EXPECT_TRUE(animator->IsTriggerSet("Sword"));
    Frames();
    EXPECT_TRUE(Playing("Attack"));
    EXPECT_FALSE(animator->IsTriggerSet("Sword")) << "the transition consumed the trigger";
    // The frame that made the transition entered Attack at 0 and added no time. These four bring
    // it to 0.8, still short of the exit time; the fifth reaches 1.0 and leaves.
    Frames(4);
    EXPECT_TRUE(Playing("Attack"));
    Frames();
    EXPECT_TRUE(Playing("Idle")) << "0.5 s clip, exit time 1";
    EXPECT_THAT(trace, ElementsAre("Idle.enter@0", "Idle.exit", "Attack.enter@0", "Attack.exit", "Idle.enter@0"));
}

TEST_F(AnimatorTest, ParameterConditionsOfEveryKind) {
    Frames();
    animator->SetBool("IsStun", true);
    Frames();
    EXPECT_TRUE(Playing("Stun"));
    Frames(3);
    EXPECT_TRUE(Playing("Stun")) << "a bool holds until cleared";
    animator->SetBool("IsStun", false);
    Frames();
    EXPECT_TRUE(Playing("Idle"));
    animator->SetFloat("MoveSpeed", 0.5F);
    Frames();
    EXPECT_TRUE(Playing("Idle")) << "Greater is strict";
    // The hash of a name addresses the same parameter as the name itself, and 0.6 is now above the
    // threshold of 0.5.
    animator->SetFloat(Animator::StringToHash("MoveSpeed"), 0.6F);
    Frames();
    EXPECT_TRUE(Playing("Run"));
    animator->SetInteger("MeleeAttack", 2);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("MeleeAttack")), 2);
}

TEST_F(AnimatorTest, AnyStateTransitionAndSelfTransitionRule) {
    Frames();
    animator->SetTrigger("Death");
    Frames();
    EXPECT_TRUE(Playing("Dead"));
    animator->SetTrigger("Death");
    // Three frames over a length of 2 s give 0.15, counted from the entry at 0. A transition back
    // into Dead would have restarted that time and cleared the trigger.
    Frames(3);
    EXPECT_TRUE(animator->IsTriggerSet("Death")) << "no transition to itself, so the trigger stays set";
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.15F, 1e-5F);
    animator->ResetTrigger("Death");
    EXPECT_FALSE(animator->IsTriggerSet("Death"));
}

TEST_F(AnimatorTest, PlayStartsAStateAtTheNextUpdateAtTheGivenTime) {
    Frames();
    animator->Play("Win2", 1, 0.5F);
    EXPECT_TRUE(Playing("Empty", 1)) << "Play takes effect at the next update";
    Frames();
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(1);
    EXPECT_TRUE(info.IsName("Win2"));
    // The start time is a fraction of the length, and the frame that enters a played state also
    // advances it: 0.5 plus 0.1 s / 1.5 s is about 0.567. A state entered by a transition stays at
    // its start for that frame.
    EXPECT_NEAR(info.normalizedTime, 0.5F + 0.1F / 1.5F, 1e-5F);

    // The default time keeps a state that is already playing and starts another from 0.
    Frames(2);
    const float before = animator->GetCurrentAnimatorStateInfo(1).normalizedTime;
    animator->Play("Win2");
    Frames();
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, before);
    animator->Play("Attack");
    Frames();
    EXPECT_TRUE(Playing("Attack"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2F, 1e-5F);
    // Without a restart the second frame of Attack would read 0.4. Reading 0.2 again shows that it
    // went back to 0 and then moved one frame.
    animator->Play("Attack", 0, 0.0F);
    Frames();
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2F, 1e-5F) << "an explicit time restarts";
}

TEST_F(AnimatorTest, TransitionsAndConditionsAddedAfterBindingCount) {
    Frames();
    // A condition more on Idle -> Run, and a transition more out of Idle.
    controller->layer(0).states[0].transitions[2].AddCondition(AnimatorConditionMode::If, 0, "IsStun");
    // Both edits go straight to the controller the animator already uses, without setting it again
    // or calling Rebind, and must count from the next update.
    controller->layer(0).states[0].AddTransition("Dead").AddCondition(AnimatorConditionMode::Equals, 3, "MeleeAttack");
    animator->SetFloat("MoveSpeed", 0.6F);
    Frames();
    EXPECT_TRUE(Playing("Idle")) << "Run now wants the stun too";
    // Dead is reached here through Idle's own new transition. The Death trigger is never set, so
    // the any state transition plays no part.
    animator->SetInteger("MeleeAttack", 3);
    Frames();
    EXPECT_TRUE(Playing("Dead"));
}

TEST_F(AnimatorTest, AnIdleLayerLooksAtItsTransitionsAgainAfterAWriteOrAStateChange) {
    Frames(3); // Idle, with nothing that could move it on
    animator->Play("Attack");
    // Play enters Attack and advances it to 0.2 in the first frame, so the exit time of 1 comes in
    // the fifth. The remaining frames are spent in Idle.
    Frames(7);
    EXPECT_TRUE(Playing("Idle")) << "the played state's exit time still counts";
    Frames(3);
    // No transition reads MeleeAttack, so this write alone can move nothing. The IsStun write that
    // follows, before the same update, must still be noticed.
    animator->SetInteger("MeleeAttack", 1); // a write of another kind first
    animator->SetBool("IsStun", true);
    Frames();
    EXPECT_TRUE(Playing("Stun"));
}

TEST_F(AnimatorTest, LayersWeightsAndLookups) {
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Taunt"), 1);
    EXPECT_EQ(animator->GetLayerIndex("Nope"), -1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0F);
    animator->SetLayerWeight(1, 1.0F);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0F);
    EXPECT_EQ(animator->parameterCount(), 5);
    ASSERT_NE(animator->GetParameter(0), nullptr);
    // Parameters are indexed in the order they were added, so 0 is Sword; the index just past the
    // last one gives null.
    EXPECT_EQ(animator->GetParameter(0)->nameHash(), Animator::StringToHash("Sword"));
    EXPECT_EQ(animator->GetParameter(5), nullptr);
    EXPECT_NE(Animator::StringToHash("Win1"), Animator::StringToHash("Win2"));
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreWarningsThatChangeNothing) {
    LogCapture log;
    animator->SetTrigger("Nope");
    animator->SetFloat("Sword", 1.0F); // a trigger, not a float
    // Reading a float as a bool warns as well and gives false. With the unknown trigger, the write
    // of the wrong type and the unknown state, that makes the four warnings counted below.
    EXPECT_FALSE(animator->GetBool("MoveSpeed"));
    animator->Play("Nowhere");
    EXPECT_EQ(log.Count(LogLevel::Warning), 4U);
    EXPECT_TRUE(log.Contains("'Nope' does not exist"));
    Frames();
    EXPECT_TRUE(Playing("Idle"));
}

TEST_F(AnimatorTest, RebindAndDisabledAnimators) {
    Frames();
    animator->SetBool("IsStun", true);
    Frames();
    ASSERT_TRUE(Playing("Stun"));
    // Rebind puts parameters back to their defaults and the layers back in their default state at
    // once: both are read below before another frame runs.
    animator->Rebind();
    EXPECT_FALSE(animator->GetBool("IsStun"));
    EXPECT_TRUE(Playing("Idle"));
    animator->setEnabled(false);
    Frames(3);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0F) << "disabled animators stand still";
    // Disabling takes the animator out of the frame's updates only. A direct call still moves it
    // by the seconds given, 0.25 of a 1 s state.
    animator->Update(0.25F);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25F, 1e-5F) << "manual updates still run";
}

TEST_F(AnimatorTest, UnscaledModeRunsAtTimeScaleZero) {
    Time::setTimeScale(0.0F);
    Frames(2);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0F);
    // A state with no length goes round once an update that moves time, and not in one that does not.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.0F);
    // From here the time scale of 0 no longer matters: two frames add 0.2 to Idle, and the state
    // without length goes round twice.
    animator->setUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Frames(2);
    Time::setTimeScale(1.0F);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2F, 1e-5F);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 2.0F);
}

// A behaviour that plays another state from its enter hook and one that swaps the controller.
class Chain : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& /*info*/, int /*layer*/) override {
        // Drops the controller while one of its own states is still being entered, so the swap has
        // to be held back until the update no longer uses that state.
        animator.setRuntimeAnimatorController(nullptr);
    }
};

TEST_F(AnimatorTest, ControllerSwapFromAStateHookWaitsForTheEndOfTheUpdate) {
    auto swapping = std::make_shared<AnimatorController>();
    swapping->AddLayer("Base").AddState("Only").AddBehaviour<Chain>();
    animator->setRuntimeAnimatorController(swapping);
    Frames();
    // The swap is held back only to the end of the same update, so one frame is enough to leave
    // the animator without a controller. The frame after it checks that such an animator can still
    // be passed over.
    EXPECT_FALSE(animator->isInitialized());
    Frames();
}

// Runs a callback when its state is entered.
class OnEnter : public StateMachineBehaviour {
public:
    // The action is kept by the state and runs at every entry, so whatever it captures by
    // reference must outlive the frames that can enter the state.
    explicit OnEnter(std::function<void()> action) : _action(std::move(action)) {}
    void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) override { _action(); }

private:
    std::function<void()> _action;
};

// Idle (looping) --Sword--> Attack (0.5 s) --exit time--> Idle, Attack calling `enter` when entered.
std::shared_ptr<AnimatorController> SwordController(std::function<void()> enter = [] {}) {
    auto c = std::make_shared<AnimatorController>("Sword");
    c->AddParameter("Sword", AnimatorControllerParameterType::Trigger);
    c->AddParameter("Speed", AnimatorControllerParameterType::Float);
    AnimatorControllerLayer& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0F, true).AddTransition("Attack").AddCondition(AnimatorConditionMode::If, 0, "Sword");
    base.states[0].AddTransition("Run").AddCondition(AnimatorConditionMode::Greater, 0.5F, "Speed");
    AnimatorState& attack = base.AddState("Attack", 0.5F);
    attack.AddBehaviour<OnEnter>(std::move(enter));
    attack.AddTransition("Idle").ExitTime(1.0F);
    // Together with Greater 0.5 on the way in, a Speed of exactly 0.5 satisfies neither condition
    // and leaves the machine where it is.
    base.AddState("Run", 1.0F, true).AddTransition("Idle").AddCondition(AnimatorConditionMode::Less, 0.5F, "Speed");
    // No state has this name. The transition shares its Sword condition with Idle's, and must
    // neither be taken nor use up the trigger that leads to Attack.
    base.AddAnyStateTransition("Nowhere").AddCondition(AnimatorConditionMode::If, 0, "Sword");
    return c;
}

TEST_F(AnimatorTest, ThePassRunsTheAnimatorsRegisteredWhenItBegan) {
    // The first animator's state, entered in a pass, destroys the animator after it and enables new ones.
    Animator* doomed = nullptr;
    std::vector<Animator*> late;
    auto* first = GameObject::Create("First").AddComponent<Animator>();
    // The callback captures doomed by reference because it is filled in only below. It runs when
    // Attack is entered, by which time the pointer is set.
    first->setRuntimeAnimatorController(SwordController([&] {
        Object::DestroyImmediate(doomed);
        // Enough animators that the list must grow mid-pass.
        for (int i = 0; i < 64; ++i) {
            late.push_back(GameObject::Create("Late").AddComponent<Animator>());
            late.back()->setRuntimeAnimatorController(controller);
        }
    }));
    // Created after the first animator so that its turn in the pass is still to come when the
    // callback destroys it.
    doomed = GameObject::Create("Doomed").AddComponent<Animator>();
    doomed->setRuntimeAnimatorController(controller);
    // Lets both animators enter their default states first, so that the trigger below makes the
    // callback run in the middle of a pass.
    Frames();
    first->SetTrigger("Sword");
    Frames();
    ASSERT_TRUE(first->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    ASSERT_EQ(late.size(), 64U);
    // An exact 0 is right here: an animator updated in this pass would already read 0.1, since the
    // first update both enters Idle and advances it.
    EXPECT_EQ(late.front()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0F)
        << "enabled during the pass: waits for the next";
    EXPECT_EQ(late.back()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0F);
    Frames();
    for (Animator* added : late) {
        EXPECT_NEAR(added->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1F, 1e-5F);
    }
    EXPECT_NEAR(first->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2F, 1e-5F);
}

TEST_F(AnimatorTest, PassesAllocateNothingWhileStatesPlayAndChange) {
    std::vector<Animator*> animators{animator};
    for (int i = 0; i < 8; ++i) {
        auto* added = GameObject::Create("Sworded").AddComponent<Animator>();
        added->setRuntimeAnimatorController(SwordController());
        animators.push_back(added);
    }
    // Warms up before the count: the default states are entered here, so the work of a first
    // update stays out of the measured frames.
    Frames(2);
    Animator* sword = animators.back();
    std::uint64_t allocations = 0;
    {
        AllocationProbe probe;
        sword->SetTrigger("Sword");
        Frames();
        // Speed is written while Attack plays, which has no transition on it. The value holds
        // until the exit time brings Idle back, and Idle then moves on to Run well within the
        // eight frames.
        sword->SetFloat("Speed", 1.0F);
        Frames(8); // back to Idle after the clip, then on to Run
        // The count is copied out before the probe ends, so that the checks below run outside the
        // measured part.
        allocations = probe.Count();
    }
    EXPECT_TRUE(sword->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_TRUE(animators[1]->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(allocations, 0U);
}

// Does nothing while its state plays; its animator is then never left to idle.
class Watch : public StateMachineBehaviour {};

// Two animators of the same machine, one with a watcher on every state: the idle one's updates are deferred
// while nothing but time moves it, the watched one's never are; both must read the same to the bit.
struct IdleAnimatorTest : AnimatorTest {
    // These initialisers run after the base fixture is built, so the runtime already exists when
    // the two objects are created.
    Animator* idle = Make(false);
    Animator* watched = Make(true);

    static Animator* Make(bool watch) {
        // Each animator gets a controller of its own, so the watchers touch only one of them.
        // Attack has an entry callback in both; Idle and Run are the states left without any
        // behaviour in the unwatched one.
        auto c = SwordController();
        if (watch) {
            for (AnimatorState& state : c->layer(0).states) {
                state.AddBehaviour<Watch>();
            }
        }
        auto* made = GameObject::Create(watch ? "Watched" : "Idle").AddComponent<Animator>();
        made->setRuntimeAnimatorController(c);
        return made;
    }
    // Applies a change to both animators between the same two frames; a frame in between would
    // make their times differ for a reason unrelated to deferral.
    void Both(const std::function<void(Animator&)>& action) {
        action(*idle);
        action(*watched);
    }
    void ExpectSame(const char* state) {
        const AnimatorStateInfo a = idle->GetCurrentAnimatorStateInfo(0);
        const AnimatorStateInfo b = watched->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(a.IsName(state)) << state;
        EXPECT_TRUE(b.IsName(state)) << state;
        // Compared by bits because float sums depend on the order of rounding: adding 150 small
        // steps one by one can differ in the last bit from adding their total once. Deferred steps
        // must therefore give the same result as separate ones.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.normalizedTime), std::bit_cast<std::uint32_t>(b.normalizedTime))
            << a.normalizedTime << " / " << b.normalizedTime;
    }
};

TEST_F(IdleAnimatorTest, AnIdleAnimatorReadsAsIfUpdatedEveryFrame) {
    runtime.RunFrames(150, 1.0 / 60); // past the longest run of deferred updates
    ExpectSame("Idle");
    // Nothing reads the state until the next ExpectSame, so steps of different length, time scale,
    // speed and update mode can pile up. Each change may affect only the frames that come after
    // it.
    runtime.RunFrames(7, 1.0 / 30);
    runtime.RunFrames(5, 0.0173);
    Time::setTimeScale(0.5F);
    runtime.RunFrames(9, 1.0 / 60);
    Time::setTimeScale(1.0F);
    Both([](Animator& a) { a.setSpeed(2.5F); });
    runtime.RunFrames(11, 1.0 / 60);
    Both([](Animator& a) { a.setUpdateMode(AnimatorUpdateMode::UnscaledTime); });
    Time::setTimeScale(0.0F);
    runtime.RunFrames(4, 1.0 / 60);
    Time::setTimeScale(1.0F);
    ExpectSame("Idle");
    // The steps add up to about 3.5 loops: 2.5 from the first run, the rest from the shorter ones.
    // This rules out two animators that agree only because neither moved.
    EXPECT_GT(idle->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0F);
}

TEST_F(IdleAnimatorTest, AWriteOrAPlayWakesItOnTime) {
    Frames(20);
    Both([](Animator& a) { a.SetTrigger("Sword"); });
    Frames();
    ExpectSame("Attack");
    // Five frames finish Attack and the other seven pass in Idle, so the comparison also covers
    // time gathered after the return.
    Frames(12); // the clip's end brings it back to Idle
    ExpectSame("Idle");
    Frames(13);
    Both([](Animator& a) { a.Play("Attack"); });
    Frames(3);
    ExpectSame("Attack");
    Frames(9);
    Both([](Animator& a) { a.SetFloat("Speed", 1.0F); }); // Idle -> Run above 0.5
    Frames(4);
    ExpectSame("Run");
    Both([](Animator& a) { a.SetFloat("Speed", 0.1F); }); // and back below it
    Frames(4);
    ExpectSame("Idle");
    Frames(6);
    // The order matters to the bits: the six frames before must be added first and the 0.3 s after
    // them, as in the watched animator.
    Both([](Animator& a) { a.Update(0.3F); }); // by hand, after the deferred ones
    ExpectSame("Idle");
    Frames(6);
    // Frames still waiting to be applied must be dropped here. Added after the reset, they would
    // put the idle animator ahead of the watched one, which starts again from 0.
    Both([](Animator& a) { a.Rebind(); }); // the deferred ones go with the states they would have moved
    Frames(2);
    ExpectSame("Idle");
}

class Waiter : public MonoBehaviour {
public:
    // Must be set before Run starts, because the coroutine dereferences it at its first await.
    Animator* target = nullptr;
    bool done = false;
    Task<> Run() {
        // Waits for Attack on layer 0 to reach half its length, which is 0.25 s of its 0.5 s.
        co_await WaitForAnimatorState(*target, "Attack", 0, 0.5F);
        done = true;
    }
};

TEST_F(AnimatorTest, TasksAwaitAStateAndTime) {
    auto* waiter = GameObject::Create("Waiter").AddComponent<Waiter>();
    waiter->target = animator;
    waiter->StartCoroutine(waiter->Run());
    Frames();
    animator->SetTrigger("Sword");
    // The first frame enters Attack at 0 and the second brings it to 0.2. The three frames further
    // down give 0.4, then 0.6, and in the third the task resumes and finds the time past 0.5.
    Frames(2);
    EXPECT_FALSE(waiter->done) << "in Attack but not half way";
    // Tasks resume before the animators update, so the wait sees half way one frame later.
    Frames(3);
    EXPECT_TRUE(waiter->done);
}

} // namespace
} // namespace Engine::Testing
