/*
 * Plays tween animations through a TweenController for a set number of frames and checks the
 * values they leave on real engine components. The fixture supplies one target per component kind,
 * and its Add helper registers an animation with fixed start and end values, so the expected
 * numbers in the tests come from that helper. Tests then drive the controller by id, step the
 * runtime, and read the targets back. Log capture covers the calls that yield no tween, and
 * switching the widget off and on starts auto-play.
 */
#include "app/TweenController.h"
#include "app/test/AppFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VT {
namespace {

using TweenControllerClasses::TweenAnimation;
using Type = TweenControllerClasses::TweenAnimationType;

// Members are initialised in declaration order, so `object` must stay above `tweens`, which is
// added to it. The targets sit on objects of their own, so switching `object` off and on does not
// switch them.
struct TweenControllerTest : Testing::AppFixture {
    Engine::GameObject& object = Engine::GameObject::Create("Widget");
    TweenController* tweens = object.AddComponent<TweenController>();
    Engine::RectTransform* rect = Engine::GameObject::Create("Rect").AddComponent<Engine::RectTransform>();
    Engine::CanvasGroup* group = Engine::GameObject::Create("Group").AddComponent<Engine::CanvasGroup>();
    Engine::Image* image = Engine::GameObject::Create("Image").AddComponent<Engine::Image>();
    Engine::Text* text = Engine::GameObject::Create("Text").AddComponent<Engine::Text>();
    // Starts outside the 0.25 to 0.75 range, so the FloatChanging case fails if Init never raises
    // the float event.
    float floatValue = -1.0F;

    void Frames(int count) { runtime.RunFrames(count, FrameTime); }
    // Fills in every target and value whatever the type, so a test picks a kind by `type` alone.
    // Tests change the returned animation afterwards, and one still uses it after a second Add, so
    // the reference has to survive later additions.
    TweenAnimation& Add(const std::string& id, Type type) {
        TweenAnimation& animation = tweens->Add(id);
        animation.m_Type = type;
        animation.m_TransformTarget = rect;
        animation.m_RectTransformTarget = rect;
        animation.m_CanvasGroupTarget = group;
        animation.m_ImageTarget = image;
        animation.m_TextTarget = text;
        animation.m_FloatEvent.AddListener([this](float value) { floatValue = value; });
        animation.m_FloatInitValue = 0.25F;
        animation.m_FloatTargetValue = 0.75F;
        animation.m_Vector3InitValue = {1.0F, 2.0F, 0.0F};
        animation.m_Vector3TargetValue = {5.0F, 6.0F, 0.0F};
        // For the anchors kind, the plain pair belongs to anchorMin and the `_1` pair to
        // anchorMax. Max therefore runs from 0.5 to 1.0, and a kill puts min back at 0.0 and max
        // at 0.5.
        animation.m_Vector2InitValue = {0.0F, 0.0F};
        animation.m_Vector2InitValue_1 = {0.5F, 0.5F};
        animation.m_Vector2TargetValue = {0.5F, 0.5F};
        animation.m_Vector2TargetValue_1 = {1.0F, 1.0F};
        animation.m_DurationValue = 1.0F;
        animation.m_Ease = Engine::Ease::Linear;
        return animation;
    }
};

// What each kind animates: the value after Init and after the tween ran to its end.
TEST_F(TweenControllerTest, EveryKindStartsAtItsInitValueAndPlaysToItsTarget) {
    struct Case {
        Type type;
        std::function<float()> read;
        float start;
        float end;
    };
    // Scalar kinds expect the float pair, 0.25 to 0.75. Vector kinds expect one axis of the
    // Vector3 pair: x runs from 1 to 5, y from 2 to 6.
    const std::vector<Case> cases = {
        {Type::TransformScale, [this] { return rect->localScale().x; }, 0.25F, 0.75F},
        {Type::TransformMoving, [this] { return rect->position().x; }, 1.0F, 5.0F},
        {Type::RectTransformLocalMove, [this] { return rect->localPosition().y; }, 2.0F, 6.0F},
        {Type::CanvasGroupFade, [this] { return group->alpha(); }, 0.25F, 0.75F},
        {Type::ImageFade, [this] { return image->color().a; }, 0.25F, 0.75F},
        {Type::TransformScaleVector, [this] { return rect->localScale().y; }, 2.0F, 6.0F},
        {Type::FloatChanging, [this] { return floatValue; }, 0.25F, 0.75F},
        {Type::FadeText, [this] { return text->color().a; }, 0.25F, 0.75F},
        {Type::TransformLocalRotate, [this] { return rect->localEulerAngles().y; }, 2.0F, 6.0F},
    };
    // All kinds are registered before one is played, so Init and Play have to find the right entry
    // by id. The id is the enumerator's number, which keeps ids distinct as long as no type is
    // listed twice.
    for (const Case& c : cases) {
        const std::string id = std::to_string(static_cast<int>(c.type));
        Add(id, c.type);
    }
    for (const Case& c : cases) {
        const std::string id = std::to_string(static_cast<int>(c.type));
        // Init alone must put the start value on the target; the read below happens before Play.
        tweens->Init(id);
        EXPECT_NEAR(c.read(), c.start, 1e-3) << id << " init";
        ASSERT_NE(tweens->Play(id), nullptr) << id;
        // These frames have to cover the full 1-second duration for the end value to be reached.
        Frames(60);
        EXPECT_NEAR(c.read(), c.end, 1e-3) << id << " played";
        // Several cases drive the same property of `rect`, for example both scale kinds, so each
        // tween is ended before the next case starts.
        tweens->Kill(id);
    }
}

TEST_F(TweenControllerTest, KillReturnsToTheStartAndSkipLandsAtTheEnd) {
    Add("fade", Type::CanvasGroupFade);
    TweenAnimation& anchors = Add("anchors", Type::RectTransformAnchorsMove);
    tweens->Play("fade");
    Frames(25);
    tweens->Kill("fade");
    EXPECT_FLOAT_EQ(group->alpha(), 0.25F);
    // Further frames show that no tween still writes to the group after the kill.
    Frames(10);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25F) << "stopped";
    // Skip is called with no tween running and still has to apply the target value.
    tweens->Skip("fade");
    EXPECT_FLOAT_EQ(group->alpha(), 0.75F);

    // The anchors kind plays as a sequence; the next test shows Play returning null for it.
    ASSERT_NE(tweens->PlaySequence("anchors"), nullptr);
    Frames(25);
    EXPECT_GT(rect->anchorMax().x, 0.5F);
    tweens->Kill("anchors");
    // The killed sequence stays reachable through its animation, but inactive.
    EXPECT_FALSE(anchors.RunnedSequence()->IsActive());
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.0F);
    EXPECT_FLOAT_EQ(rect->anchorMax().x, 0.5F);
}

TEST_F(TweenControllerTest, UnknownIdsAndKindsWithoutABuilderLogAndReturnNone) {
    Add("anchors", Type::RectTransformAnchorsMove);
    Add("event", Type::Invoke);
    Add("fade", Type::CanvasGroupFade);
    // Created after the Add calls, just ahead of the calls whose messages are checked.
    Engine::LogCapture log;
    EXPECT_EQ(tweens->Play("missing"), nullptr);
    EXPECT_TRUE(log.Contains("GAME_LOG: TweenController: Play: Cannot find anim by id: missing\n"));
    EXPECT_EQ(tweens->PlaySequence("absent"), nullptr);
    EXPECT_TRUE(log.Contains("Play: Cannot find anim by id: absent"));
    EXPECT_EQ(tweens->Play("anchors"), nullptr);
    EXPECT_EQ(tweens->PlaySequence("fade"), nullptr);
    EXPECT_EQ(tweens->Play("event"), nullptr);
    // The five are two unknown ids, "anchors" and "event" through Play, and "fade" through
    // PlaySequence.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 5U);
    log.Clear();
    tweens->Invoke("event");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U) << "an unset bound event does nothing";
}

// The list order matters: "short" is added last, so its end after 0.5 s starts the next cycle
// although "long" needs 2 s.
TEST_F(TweenControllerTest, ParallelAutoPlayStartsTheNextCycleWhenTheLastListedEntryEnds) {
    TweenAnimation& longer = Add("long", Type::CanvasGroupFade);
    longer.m_DurationValue = 2.0F;
    TweenAnimation& shorter = Add("short", Type::ImageFade);
    shorter.m_DurationValue = 0.5F;
    tweens->_autoPlay = true;
    // The controller was added before the flag was set, so the object is switched off and on to
    // enable it again with auto-play on.
    object.SetActive(false);
    object.SetActive(true);
    Frames(20);
    EXPECT_GT(group->alpha(), 0.25F);
    // Holding the pointer keeps the first tween alive. A new tween cannot reuse its address, so
    // the comparison below is reliable, and IsActive can still be asked.
    std::shared_ptr<Engine::Tween> firstLong = longer.RunnedTweener();
    // At 0.5 s the linear 2-second fade is a quarter through, at about 0.375, when the new cycle
    // replaces it.
    Frames(10);
    EXPECT_NE(longer.RunnedTweener(), firstLong) << "restarted after the short one ended, at 0.5 s";
    EXPECT_FALSE(firstLong->IsActive());

    tweens->KillAllAnimations();
    EXPECT_FLOAT_EQ(group->alpha(), 0.25F);
    EXPECT_FLOAT_EQ(image->color().a, 0.25F);
    const std::shared_ptr<Engine::Tween> stopped = longer.RunnedTweener();
    // More frames than the 30 after which the first cycle had restarted, so a loop still running
    // would show a new tween.
    Frames(40);
    EXPECT_EQ(longer.RunnedTweener(), stopped) << "auto-play stopped";
}

// Nothing is added here, so a cycle has no tween whose end it could wait for.
TEST_F(TweenControllerTest, AnAutoPlayedEmptyListYieldsEveryFrame) {
    tweens->_autoPlay = true;
    object.SetActive(false);
    object.SetActive(true);
    Frames(3); // would never return if the cycle spun
    SUCCEED();
}

} // namespace
} // namespace VT
