#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sequence;
class Text;
class Transform;
class Tween;
} // namespace Engine

namespace VT::TweenControllerClasses {

enum class TweenAnimationType : std::int32_t {
    TransformScale = 0,
    TransformMoving = 1,
    RectTransformLocalMove = 2,
    CanvasGroupFade = 3,
    ImageFade = 4,
    Invoke = 5,
    TransformScaleVector = 6,
    TransformRotateMode = 7,
    FloatChanging = 8,
    ShakeAnchorPos = 9,
    FadeText = 10,
    TransformLocalRotate = 11,
    RectTransformAnchorsMove = 12
};

// One named animation of a UI element: what its kind animates, from which value to which, over how long.
class TweenAnimation {
public:
    struct AnimationPattern {
        std::function<void()> InitAction;
        std::function<std::shared_ptr<Engine::Tween>()> DoFunc;
        std::function<std::shared_ptr<Engine::Sequence>()> DoFuncSequence;
    };

    TweenAnimationType m_Type = TweenAnimationType::TransformScale;
    Engine::Ref<Engine::CanvasGroup> m_CanvasGroupTarget;
    Engine::Ref<Engine::Transform> m_TransformTarget;
    Engine::Ref<Engine::RectTransform> m_RectTransformTarget;
    Engine::Ref<Engine::Image> m_ImageTarget;
    Engine::UIEvent<> m_BoundEvent;
    Engine::UIEvent<float> m_FloatEvent;
    Engine::Ref<Engine::Text> m_TextTarget;
    float m_FloatInitValue = 0.0F;
    float m_FloatTargetValue = 0.0F;
    Engine::Vector3 m_Vector3InitValue{0.0F, 0.0F, 0.0F};
    Engine::Vector3 m_Vector3TargetValue{0.0F, 0.0F, 0.0F};
    Engine::Vector2 m_Vector2InitValue{0.0F, 0.0F};
    Engine::Vector2 m_Vector2InitValue_1{0.0F, 0.0F};
    Engine::Vector2 m_Vector2TargetValue{0.0F, 0.0F};
    Engine::Vector2 m_Vector2TargetValue_1{0.0F, 0.0F};
    float m_DurationValue = 0.0F;
    Engine::Ease m_Ease = Engine::Ease::OutQuad;
    // 0 shortest path, 1 beyond 360 degrees, 2 and 3 added on world or local axes.
    int m_RotateMode = 0;

    void Setup();
    void Init();
    // Null (logged) for a kind without a tween builder.
    std::shared_ptr<Engine::Tween> DoAnimate();
    // Null (logged) for a kind without a sequence builder.
    std::shared_ptr<Engine::Sequence> DoAnimateSequence();
    void Invoke() { m_BoundEvent.Invoke(); }
    void Kill();

    const std::shared_ptr<Engine::Tween>& RunnedTweener() const { return _runnedTweener; }
    const std::shared_ptr<Engine::Sequence>& RunnedSequence() const { return _runnedSequence; }

private:
    std::map<TweenAnimationType, AnimationPattern> m_AnimationPatterns;
    std::shared_ptr<Engine::Tween> _runnedTweener;
    std::shared_ptr<Engine::Sequence> _runnedSequence;
};

// A widget's named animations, played by id; optionally the whole list plays itself whenever enabled.
class TweenController : public Engine::MonoBehaviour {
public:
    enum class AnimationOrder : std::int32_t { Parrarel = 0, Sequentially = 1 };

    struct Animation {
        std::string Id;
        std::shared_ptr<TweenAnimation> Tweener = std::make_shared<TweenAnimation>();
    };

    std::vector<Animation> m_Animations;
    bool _autoPlay = false;
    float _autoPlayDelay = 0.0F;
    AnimationOrder _autoPlayOrder = AnimationOrder::Parrarel;

    // Adds an entry (before the registry is first built) and hands out its animation to fill in.
    TweenAnimation& Add(std::string id);

    void Init(const std::string& id);
    std::shared_ptr<Engine::Tween> Play(const std::string& id);
    std::shared_ptr<Engine::Sequence> PlaySequence(const std::string& id);
    void StartPlay(const std::string& id) { (void)Play(id); }
    void Skip(const std::string& id);
    void Kill(const std::string& id);
    void Invoke(const std::string& id);
    void KillAllAnimations();
    void HandleAutoPlay();
    void Restart();
    static std::shared_ptr<Engine::Tween> DoFloat(float initValue, float targetValue, float duration,
                                                  std::function<void(float)> doAction);

protected:
    void OnEnable() override { HandleAutoPlay(); }
    void OnDisable() override { StopAllCoroutines(); }
    // Its running tweens call back into its animations, which go with it: they stop where they are.
    void OnDestroy() override;

private:
    TweenAnimation* Find(const std::string& id, const char* operation);
    Engine::Task<> AutoPlay();

    std::unique_ptr<std::map<std::string, std::shared_ptr<TweenAnimation>, std::less<>>> _animationDictionary;
};

} // namespace VT::TweenControllerClasses

namespace VT {
using TweenControllerClasses::TweenController;
}
