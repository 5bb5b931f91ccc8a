#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/time/Clock.h"

#include "engine/testing/allocations/AllocationProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

// A floor tile whose fall progress is a value other peers receive: it is written through a property whose
// setter counts the writes, as a synchronised variable marks itself dirty.
class Tile : public MonoBehaviour {
    VT_REFLECTABLE(Tile);

public:
    std::vector<std::string> calls;
    int writes = 0;

    float GetFallingProgress() const { return _fallingProgress; }
    void SetFallingProgress(float value) {
        _fallingProgress = value;
        ++writes;
    }
    void HexDestroyed() { calls.push_back("HexDestroyed at " + std::to_string(_fallingProgress)); }
    void Step(int foot) { calls.push_back("Step " + std::to_string(foot)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    void Mark(const AnimationEvent& event) { calls.push_back("Mark " + std::to_string(event.time)); }
    void Ping() { calls.push_back("Ping"); }
    void Heard() { ++heard; }
    int heard = 0;

private:
    float _fallingProgress = 0.0F;
};

VT_DESCRIBE(Tile) {
    VT_PROPERTY(FallingProgress, GetFallingProgress, SetFallingProgress);
    VT_METHOD(HexDestroyed);
    VT_METHOD(Step);
    VT_METHOD(Say);
    VT_METHOD(Mark);
    VT_METHOD(Ping);
    VT_METHOD(Heard);
}

class Glow : public Component {
    VT_REFLECTABLE(Glow);

public:
    float Intensity = 0.0F;
    int Level = 0;
};

VT_DESCRIBE(Glow) {
    VT_FIELD(Intensity);
    VT_FIELD(Level);
}

namespace {

// Idle --"Falling"--> Falling (1 s: progress 0 to 1, the body's glow 2 to 0, "HexDestroyed" at the end)
// --"Elevating"--> Elevating (0.5 s: progress 1 to 0). Frames of 0.1 s.
struct AnimationClipTest : ::testing::Test {
    static constexpr double Dt = 0.1;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    std::shared_ptr<AnimatorController> controller = MakeController();

    static std::shared_ptr<AnimatorController> MakeController() {
        auto falling = std::make_shared<AnimationClip>("HexFall");
        falling->SetCurve<Tile>("", "FallingProgress", AnimationCurve::Linear(0, 0, 1, 1));
        falling->SetCurve<Glow>("Body", "Intensity", AnimationCurve::Linear(0, 2, 1, 0));
        falling->AddEvent({1.0F, "HexDestroyed"});
        auto rising = std::make_shared<AnimationClip>("HexRise");
        rising->SetCurve<Tile>("", "FallingProgress", AnimationCurve::Linear(0, 1, 0.5F, 0));

        auto c = std::make_shared<AnimatorController>("Hex");
        c->AddParameter("Falling", AnimatorControllerParameterType::Trigger);
        c->AddParameter("Elevating", AnimatorControllerParameterType::Trigger);
        AnimatorControllerLayer& base = c->AddLayer("Base Layer");
        base.AddState("Idle", 1.0F, true);
        base.AddState("Falling", falling);
        base.AddState("Elevating", rising);
        base.AddAnyStateTransition("Falling").AddCondition(AnimatorConditionMode::If, 0, "Falling");
        base.AddAnyStateTransition("Elevating").AddCondition(AnimatorConditionMode::If, 0, "Elevating");
        return c;
    }

    struct Hex {
        Tile* tile;
        Glow* glow;
        Animator* animator;
    };
    Hex MakeHex(const char* name) {
        GameObject& go = GameObject::Create(name);
        GameObject& body = GameObject::Create("Body");
        body.transform().SetParent(&go.transform());
        Hex hex{go.AddComponent<Tile>(), body.AddComponent<Glow>(), go.AddComponent<Animator>()};
        hex.animator->setRuntimeAnimatorController(controller);
        return hex;
    }

    void Frames(int count = 1) { runtime.RunFrames(count, Dt); }
};

TEST_F(AnimationClipTest, TheFallingClipDrivesTheProgressOnTheFrameLoopsTimeAndEndsWithItsEvent) {
    Hex hex = MakeHex("Hex");
    Hex late = MakeHex("Late");
    Frames(2);
    EXPECT_EQ(hex.tile->writes, 0); // Idle plays no clip
    hex.animator->SetTrigger("Falling");
    Frames(1); // the transition: Falling entered at 0
    EXPECT_EQ(hex.tile->GetFallingProgress(), 0.0F);
    EXPECT_EQ(hex.glow->Intensity, 2.0F);
    late.animator->SetTrigger("Falling");

    float expected = 0.0F; // as the state's time accumulates, frame by frame
    float previous = 0.0F;
    int fellAt = -1;
    for (int frame = 1; frame <= 14; ++frame) {
        previous = hex.tile->GetFallingProgress();
        Frames(1);
        expected = Mathf::Min(expected + 0.1F, 1.0F);
        EXPECT_FLOAT_EQ(hex.tile->GetFallingProgress(), expected) << frame;
        EXPECT_NEAR(hex.glow->Intensity, 2.0F * (1.0F - expected), 1e-5F) << frame;
        if (fellAt < 0 && !hex.tile->calls.empty()) {
            fellAt = frame;
        }
        // A tile that started a frame later is a frame behind, exactly.
        EXPECT_EQ(late.tile->GetFallingProgress(), previous) << frame;
    }
    // The event comes once, in the frame the clip reaches its end, after the values of that frame.
    EXPECT_EQ(fellAt, 10);
    EXPECT_EQ(hex.tile->calls, (std::vector<std::string>{"HexDestroyed at 1.000000"}));
    EXPECT_EQ(late.tile->calls.size(), 1U);
    EXPECT_EQ(hex.tile->writes, 15); // every update of the state wrote the value: the peers see each frame

    hex.animator->SetTrigger("Elevating");
    Frames(1);
    EXPECT_EQ(hex.tile->GetFallingProgress(), 1.0F);
    Frames(3);
    EXPECT_NEAR(hex.tile->GetFallingProgress(), 0.4F, 1e-5F);
    Frames(5);
    EXPECT_EQ(hex.tile->GetFallingProgress(), 0.0F); // held at the clip's end
    EXPECT_NEAR(hex.glow->Intensity, 0.0F, 1e-5F);   // not in this clip: left as it was
    EXPECT_EQ(hex.tile->calls.size(), 1U);
}

TEST_F(AnimationClipTest, EventsOfALoopingClipComeEveryLoopWithTheParameterTheReceiverTakes) {
    auto walk = std::make_shared<AnimationClip>("Walk");
    walk->AddEvent({0.5F, "Step", 0.0F, 2});
    walk->AddEvent({0.0F, "Step", 0.0F, 1});
    walk->AddEvent({0.0F, "Ping"});
    walk->AddEvent({0.5F, "Say", 0.0F, 0, "hop"});
    walk->AddEvent({1.0F, "Mark"});
    EXPECT_FLOAT_EQ(walk->length(), 1.0F);
    auto c = std::make_shared<AnimatorController>("Walker");
    c->AddLayer("Base Layer").AddState("Walk", walk, true);

    GameObject& go = GameObject::Create("Walker");
    Tile& tile = *go.AddComponent<Tile>();
    Animator& animator = *go.AddComponent<Animator>();
    animator.setRuntimeAnimatorController(c);
    Frames(1); // entered at 0: the events at 0
    EXPECT_EQ(tile.calls, (std::vector<std::string>{"Step 1", "Ping"}));
    tile.calls.clear();
    Frames(5); // past 0.5
    EXPECT_EQ(tile.calls, (std::vector<std::string>{"Step 2", "Say hop"}));
    tile.calls.clear();
    Frames(5); // past 1.0: the end of the first loop is the start of the second
    EXPECT_EQ(tile.calls, (std::vector<std::string>{"Step 1", "Ping", "Mark 1.000000"}));
    tile.calls.clear();
    animator.setSpeed(10); // a whole loop in one update: every event once
    Frames(1);
    EXPECT_EQ(tile.calls, (std::vector<std::string>{"Step 1", "Ping", "Step 2", "Say hop", "Mark 1.000000"}));

    LogCapture capture;
    auto silent = std::make_shared<AnimationClip>("Silent");
    silent->AddEvent({0.0F, "Vanish"});
    silent->AddEvent({-1.0F, "Early"});
    auto other = std::make_shared<AnimatorController>("Other");
    other->AddLayer("Base Layer").AddState("Silent", silent);
    animator.setRuntimeAnimatorController(other);
    Frames(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "AnimationClip Silent: the event Early needs a time of 0 or more"));
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "AnimationEvent 'Vanish' of clip 'Silent' on 'Walker' has no receiver"));
}

TEST_F(AnimationClipTest, FiringAnEventBuildsNoArgumentsWhileTheAnimatorRuns) {
    // A parameter longer than a string keeps in place: a copy of the event or of the parameter would allocate.
    const std::string text(64, 'x');
    auto clip = std::make_shared<AnimationClip>("Chatter");
    clip->AddEvent({0.2F, "Heard", 0.0F, 0, text});
    auto c = std::make_shared<AnimatorController>("Chatterer");
    c->AddLayer("Base Layer").AddState("Chatter", clip, true);
    GameObject& go = GameObject::Create("Chatterer");
    Tile& tile = *go.AddComponent<Tile>();
    go.AddComponent<Animator>()->setRuntimeAnimatorController(c);
    Frames(3);
    const int warm = tile.heard;
    EXPECT_GT(warm, 0);
    {
        Testing::AllocationProbe probe;
        Frames(20); // ten loops of a 0.2 s clip
        EXPECT_EQ(probe.Count(), 0U);
    }
    EXPECT_GE(tile.heard - warm, 9);
}

// Frames of 0.25 s land exactly on the event times: an event comes in the frame that reaches its time, not the one
// after, and never again once passed. A clip with no length steps a whole loop a frame, its event at 0 each time.
TEST_F(AnimationClipTest, AnEventComesInTheFrameThatReachesItsTimeAndAClipWithNoLengthEveryFrame) {
    auto once = std::make_shared<AnimationClip>("Once");
    once->AddEvent({0.5F, "Step", 0.0F, 1});
    once->AddEvent({1.0F, "Ping"});
    auto blink = std::make_shared<AnimationClip>("Blink");
    blink->AddEvent({0.0F, "Step", 0.0F, 2});
    ASSERT_EQ(blink->length(), 0.0F);
    auto c = std::make_shared<AnimatorController>("Stepper");
    AnimatorControllerLayer& base = c->AddLayer("Base Layer");
    base.AddState("Once", once);
    base.AddState("Blink", blink, true);

    GameObject& go = GameObject::Create("Stepper");
    Tile& tile = *go.AddComponent<Tile>();
    Animator& animator = *go.AddComponent<Animator>();
    animator.setRuntimeAnimatorController(c);
    const std::vector<std::vector<std::string>> perFrame = {{}, {"Step 1"}, {}, {"Ping"}, {}, {}};
    for (std::size_t frame = 0; frame < perFrame.size(); ++frame) {
        tile.calls.clear();
        runtime.RunFrames(1, 0.25); // entered at 0 and at 0.25, then 0.5, 0.75, 1 and held at the end
        EXPECT_EQ(tile.calls, perFrame[frame]) << "frame " << frame;
    }

    animator.Play("Blink", 0, 0.0F);
    runtime.RunFrames(1, 0.25); // entered: its event at 0
    for (int frame = 0; frame < 3; ++frame) {
        tile.calls.clear();
        runtime.RunFrames(1, 0.25);
        EXPECT_EQ(tile.calls, std::vector<std::string>{"Step 2"}) << "loop " << frame;
    }
}

// A driven component destroyed while its clip plays is skipped; the clip's other curves go on.
TEST_F(AnimationClipTest, ACurveWhoseComponentWasDestroyedIsSkipped) {
    Hex hex = MakeHex("Hex");
    Frames(1);
    hex.animator->SetTrigger("Falling");
    Frames(2);
    Object::DestroyImmediate(hex.glow);
    const float progress = hex.tile->GetFallingProgress();
    Frames(2);
    EXPECT_GT(hex.tile->GetFallingProgress(), progress);
}

TEST_F(AnimationClipTest, CurvesThatFindNothingToDriveAreLoggedAndSkipped) {
    auto clip = std::make_shared<AnimationClip>("Broken");
    clip->SetCurve<Glow>("Missing", "Intensity", AnimationCurve::Constant(0, 1, 5));
    clip->SetCurve<Tile>("Body", "FallingProgress", AnimationCurve::Constant(0, 1, 5)); // no Tile on the body
    clip->SetCurve<Glow>("Body", "Brightness", AnimationCurve::Constant(0, 1, 5));
    clip->SetCurve<Glow>("Body", "Level", AnimationCurve::Constant(0, 1, 5)); // not a float
    clip->SetCurve<Glow>("Body", "Intensity", AnimationCurve::Constant(0, 1, 7));
    auto c = std::make_shared<AnimatorController>("Broken");
    c->AddLayer("Base Layer").AddState("Broken", clip);

    Hex hex = MakeHex("Hex");
    hex.animator->setRuntimeAnimatorController(c);
    LogCapture capture;
    Frames(2);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4U); // once, on entry
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "clip 'Broken' cannot drive Engine::Testing::Glow.Level at 'Body'"));
    EXPECT_FLOAT_EQ(hex.glow->Intensity, 7.0F);
    EXPECT_EQ(hex.glow->Level, 0);
    EXPECT_EQ(hex.tile->writes, 0);
}

} // namespace
} // namespace Engine::Testing
