/*
 * Plays animations described by data: a kind, start and target values, and the object to change.
 * Setup fills a table from kind to closures that set the start state and build a tween or a
 * sequence; Init, DoAnimate and DoAnimateSequence look up the current kind in it. TweenController
 * finds an animation by id through a map built at the first lookup, which is also when Setup runs.
 * The newest tween and sequence are remembered so that Kill can stop them. AutoPlay is a coroutine
 * that plays the list again and again, one by one or together.
 */
#include "app/TweenController.h"

#include "core/util/KLogger.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <utility>

namespace VT::TweenControllerClasses {

namespace {

using Type = TweenAnimationType;

void SetAlpha(Engine::Graphic& graphic, float alpha) {
    // The whole colour is read and written back, so red, green and blue keep their values.
    Engine::Color color = graphic.color();
    color.a = alpha;
    graphic.setColor(color);
}

// A float tween that stores every step and hands it on.
std::shared_ptr<Engine::Tween> FloatTween(float initValue, float targetValue, float duration,
                                          std::function<void(float)> doAction) {
    // The getter and the setter share this float, so it lives as long as the tween holds either of
    // them.
    auto value = std::make_shared<float>(initValue);
    return Engine::Tweens::To([value] { return *value; },
                              [value, doAction = std::move(doAction)](float next) {
                                  *value = next;
                                  // Calling an empty std::function throws, so a tween without an
                                  // action only stores its value.
                                  if (doAction) {
                                      doAction(next);
                                  }
                              },
                              targetValue, duration);
}

} // namespace

// The closures capture this and read the fields when they run, so values changed after Setup apply
// to the next Init or play. For the same reason the object must stay at its address while the
// table or a running tween is in use.
void TweenAnimation::Setup() {
    m_AnimationPatterns.clear();
    auto transformInit = [this](auto apply) {
        // The helper's parameter is captured by value, because the returned closure runs long
        // after the helper has ended.
        return [this, apply] {
            if (Engine::Transform* target = m_TransformTarget.Get()) {
                apply(*target);
            }
        };
    };
    // A missing target gives a null tween without a log entry. The generic lambda lets each kind
    // supply only the call that differs.
    auto onTransform = [this](auto make) {
        return [this, make]() -> std::shared_ptr<Engine::Tween> {
            Engine::Transform* target = m_TransformTarget.Get();
            return target ? make(*target) : nullptr;
        };
    };
    auto onRect = [this](auto make) {
        return [this, make]() -> std::shared_ptr<Engine::Tween> {
            Engine::RectTransform* target = m_RectTransformTarget.Get();
            return target ? make(*target) : nullptr;
        };
    };
    // A closure rather than a value, so the mode is read at play time like the other fields.
    const auto rotateMode = [this] { return static_cast<Engine::RotateMode>(m_RotateMode); };

    // One float drives all three axes: a start value of 0.5 gives the scale (0.5, 0.5, 0.5).
    // TransformScaleVector is the kind for different values per axis.
    m_AnimationPatterns[Type::TransformScale] = {
        transformInit([this](Engine::Transform& t) {
            t.setLocalScale({m_FloatInitValue, m_FloatInitValue, m_FloatInitValue});
        }),
        onTransform(
            [this](Engine::Transform& t) { return Engine::Tweens::ScaleTo(t, m_FloatTargetValue, m_DurationValue); }),
        nullptr};
    m_AnimationPatterns[Type::TransformMoving] = {
        transformInit([this](Engine::Transform& t) { t.setPosition(m_Vector3InitValue); }),
        onTransform(
            [this](Engine::Transform& t) { return Engine::Tweens::MoveTo(t, m_Vector3TargetValue, m_DurationValue); }),
        nullptr};
    m_AnimationPatterns[Type::RectTransformLocalMove] = {
        [this] {
            if (Engine::RectTransform* target = m_RectTransformTarget.Get()) {
                target->setLocalPosition(m_Vector3InitValue);
            }
        },
        onRect([this](Engine::RectTransform& t) {
            return Engine::Tweens::LocalMoveTo(t, m_Vector3TargetValue, m_DurationValue);
        }),
        nullptr};
    // Fades the group's own alpha. The image and text kinds have no such value and set the alpha
    // inside their colour through SetAlpha.
    m_AnimationPatterns[Type::CanvasGroupFade] = {
        [this] {
            if (Engine::CanvasGroup* group = m_CanvasGroupTarget.Get()) {
                group->setAlpha(m_FloatInitValue);
            }
        },
        [this]() -> std::shared_ptr<Engine::Tween> {
            Engine::CanvasGroup* group = m_CanvasGroupTarget.Get();
            return group ? Engine::Tweens::FadeTo(*group, m_FloatTargetValue, m_DurationValue) : nullptr;
        },
        nullptr};
    m_AnimationPatterns[Type::ImageFade] = {
        [this] {
            if (Engine::Image* image = m_ImageTarget.Get()) {
                SetAlpha(*image, m_FloatInitValue);
            }
        },
        [this]() -> std::shared_ptr<Engine::Tween> {
            Engine::Image* image = m_ImageTarget.Get();
            return image ? Engine::Tweens::FadeTo(*image, m_FloatTargetValue, m_DurationValue) : nullptr;
        },
        nullptr};
    m_AnimationPatterns[Type::TransformScaleVector] = {
        transformInit([this](Engine::Transform& t) { t.setLocalScale(m_Vector3InitValue); }),
        onTransform(
            [this](Engine::Transform& t) { return Engine::Tweens::ScaleTo(t, m_Vector3TargetValue, m_DurationValue); }),
        nullptr};
    m_AnimationPatterns[Type::TransformRotateMode] = {
        transformInit([this](Engine::Transform& t) { t.setLocalEulerAngles(m_Vector3InitValue); }),
        onTransform([this, rotateMode](Engine::Transform& t) {
            return Engine::Tweens::RotateTo(t, m_Vector3TargetValue, m_DurationValue, rotateMode());
        }),
        nullptr};
    // Init already fires the event once with the start value. This is the only kind whose tween is
    // handed the start value itself, so it begins there even when Init was not called before.
    m_AnimationPatterns[Type::FloatChanging] = {[this] { m_FloatEvent.Invoke(m_FloatInitValue); },
                                                [this]() -> std::shared_ptr<Engine::Tween> {
                                                    return FloatTween(
                                                        m_FloatInitValue, m_FloatTargetValue, m_DurationValue,
                                                        [this](float value) { m_FloatEvent.Invoke(value); });
                                                },
                                                nullptr};
    // The anchored position has two dimensions, so the z of m_Vector3InitValue is ignored.
    m_AnimationPatterns[Type::ShakeAnchorPos] = {
        [this] {
            if (Engine::RectTransform* target = m_RectTransformTarget.Get()) {
                target->setAnchoredPosition({m_Vector3InitValue.x, m_Vector3InitValue.y});
            }
        },
        onRect([this](Engine::RectTransform& t) {
            return Engine::Tweens::ShakeAnchorPos(t, m_DurationValue, m_FloatTargetValue, 10, 90.0F, true);
        }),
        nullptr};
    m_AnimationPatterns[Type::FadeText] = {
        [this] {
            if (Engine::Text* text = m_TextTarget.Get()) {
                SetAlpha(*text, m_FloatInitValue);
            }
        },
        [this]() -> std::shared_ptr<Engine::Tween> {
            Engine::Text* text = m_TextTarget.Get();
            return text ? Engine::Tweens::FadeTo(*text, m_FloatTargetValue, m_DurationValue) : nullptr;
        },
        nullptr};
    m_AnimationPatterns[Type::TransformLocalRotate] = {
        transformInit([this](Engine::Transform& t) { t.setLocalEulerAngles(m_Vector3InitValue); }),
        onTransform([this, rotateMode](Engine::Transform& t) {
            return Engine::Tweens::LocalRotateTo(t, m_Vector3TargetValue, m_DurationValue, rotateMode());
        }),
        nullptr};
    // Two anchors move at once, which takes two tweens, so this kind has a sequence and no single
    // tween. It has to be started with PlaySequence; Play logs an error and returns null for it.
    m_AnimationPatterns[Type::RectTransformAnchorsMove] = {
        [this] {
            if (Engine::RectTransform* target = m_RectTransformTarget.Get()) {
                target->setAnchorMin(m_Vector2InitValue);
                target->setAnchorMax(m_Vector2InitValue_1);
            }
        },
        nullptr,
        [this]() -> std::shared_ptr<Engine::Sequence> {
            Engine::RectTransform* target = m_RectTransformTarget.Get();
            if (!target) {
                return nullptr;
            }
            auto sequence = Engine::Tweens::NewSequence();
            // Both tweens get the same duration, so the two anchors reach their targets together.
            sequence->Append(Engine::Tweens::AnchorMinTo(*target, m_Vector2TargetValue, m_DurationValue));
            sequence->Join(Engine::Tweens::AnchorMaxTo(*target, m_Vector2TargetValue_1, m_DurationValue));
            return sequence;
        }};
}

void TweenAnimation::Init() {
    auto pattern = m_AnimationPatterns.find(m_Type);
    // Covers both a kind that is not in the table and one without a start action. An empty table,
    // as before Setup, ends up here too.
    if (pattern == m_AnimationPatterns.end() || !pattern->second.InitAction) {
        KLogger::LogError("GAME_LOG: TweenAnimation: Init: the kind " + std::to_string(static_cast<int>(m_Type)) +
                          " has no start state");
        return;
    }
    pattern->second.InitAction();
}

// Builds and remembers the tween but does not set the start state. Call Init first when the
// animation has to begin at its start values.
std::shared_ptr<Engine::Tween> TweenAnimation::DoAnimate() {
    auto pattern = m_AnimationPatterns.find(m_Type);
    if (pattern == m_AnimationPatterns.end() || !pattern->second.DoFunc) {
        KLogger::LogError("GAME_LOG: TweenAnimation: Play: the kind " + std::to_string(static_cast<int>(m_Type)) +
                          " has no tween");
        return nullptr;
    }
    std::shared_ptr<Engine::Tween> tween = pattern->second.DoFunc();
    if (tween) {
        tween->SetEase(m_Ease);
    }
    // Stored even when null. The new tween replaces the old one here without stopping it, so call
    // Kill first when an earlier run may still be active.
    _runnedTweener = tween;
    return tween;
}

std::shared_ptr<Engine::Sequence> TweenAnimation::DoAnimateSequence() {
    auto pattern = m_AnimationPatterns.find(m_Type);
    if (pattern == m_AnimationPatterns.end() || !pattern->second.DoFuncSequence) {
        KLogger::LogError("GAME_LOG: TweenAnimation: PlaySequence: the kind " +
                          std::to_string(static_cast<int>(m_Type)) + " has no sequence");
        return nullptr;
    }
    std::shared_ptr<Engine::Sequence> sequence = pattern->second.DoFuncSequence();
    if (sequence) {
        sequence->SetEase(m_Ease);
    }
    // Kept apart from _runnedTweener, so one animation can have a tween and a sequence at once,
    // and Kill handles both.
    _runnedSequence = sequence;
    return sequence;
}

// Stops what is running and leaves the target where it is; going back to the start state is left
// to the controller's Kill. The IsActive tests make repeated calls harmless.
void TweenAnimation::Kill() {
    if (_runnedTweener && _runnedTweener->IsActive()) {
        _runnedTweener->Kill();
    }
    if (_runnedSequence && _runnedSequence->IsActive()) {
        _runnedSequence->Kill();
    }
}

// ---- TweenController ----

TweenAnimation& TweenController::Add(std::string id) {
    // The animation lives behind a shared pointer, so the returned reference stays valid when the
    // list grows. Add animations before the first lookup, because Find builds its map only once.
    m_Animations.push_back({std::move(id), std::make_shared<TweenAnimation>()});
    return *m_Animations.back().Tweener;
}

// Returns null after logging when the id is unknown, so each caller has to test the result. The
// operation name is used only in the log text.
TweenAnimation* TweenController::Find(const std::string& id, const char* operation) {
    if (!_animationDictionary) {
        _animationDictionary = std::make_unique<std::map<std::string, std::shared_ptr<TweenAnimation>, std::less<>>>();
        for (const Animation& animation : m_Animations) {
            if (animation.Tweener) {
                // Must run before the animation can be found: without it the pattern table is
                // empty and every Init or play would end in the error branch.
                animation.Tweener->Setup();
                // emplace keeps the first entry for an id, so a later animation with the same id
                // cannot be reached by name.
                _animationDictionary->emplace(animation.Id, animation.Tweener);
            }
        }
    }
    auto found = _animationDictionary->find(id);
    if (found == _animationDictionary->end()) {
        KLogger::LogError(std::string("GAME_LOG: TweenController: ") + operation + ": Cannot find anim by id: " + id +
                          "\n" + gameObject().name());
        return nullptr;
    }
    return found->second.get();
}

void TweenController::Init(const std::string& id) {
    if (TweenAnimation* animation = Find(id, "Init")) {
        animation->Init();
    }
}

std::shared_ptr<Engine::Tween> TweenController::Play(const std::string& id) {
    TweenAnimation* animation = Find(id, "Play");
    return animation ? animation->DoAnimate() : nullptr;
}

std::shared_ptr<Engine::Sequence> TweenController::PlaySequence(const std::string& id) {
    TweenAnimation* animation = Find(id, "Play");
    return animation ? animation->DoAnimateSequence() : nullptr;
}

void TweenController::Skip(const std::string& id) {
    // Plays first, because there must be a tween to end. A kind that has only a sequence yields
    // null here, and nothing is ended.
    if (std::shared_ptr<Engine::Tween> tween = Play(id)) {
        tween->Kill(true);
    }
}

void TweenController::Kill(const std::string& id) {
    if (TweenAnimation* animation = Find(id, "Kill")) {
        // Stop first, then reset. In the other order the running tween could overwrite the start
        // state.
        animation->Kill();
        animation->Init();
    }
}

void TweenController::Invoke(const std::string& id) {
    if (TweenAnimation* animation = Find(id, "Invoke")) {
        animation->Invoke();
    }
}

void TweenController::OnDestroy() {
    // Goes through the list directly, so nothing is looked up, logged or reset during destruction.
    // The tweens have to stop here because their closures point into the animations.
    for (const Animation& animation : m_Animations) {
        if (animation.Tweener) {
            animation.Tweener->Kill();
        }
    }
}

void TweenController::KillAllAnimations() {
    // Comes before the kills: a killed tween ends the wait in AutoPlay, which would then go on to
    // play the next animation.
    StopAllCoroutines();
    for (const Animation& animation : m_Animations) {
        // Uses the controller's Kill, so each animation found by its id also returns to its start
        // state.
        Kill(animation.Id);
    }
}

void TweenController::HandleAutoPlay() {
    if (_autoPlay) {
        // Each call starts another coroutine. Restart avoids two loops on the same list by
        // stopping the old one first.
        StartCoroutine(AutoPlay());
    }
}

void TweenController::Restart() {
    KillAllAnimations();
    HandleAutoPlay();
}

// The tween belongs to no animation and is not remembered here, so KillAllAnimations does not
// reach it. The caller has to stop it if needed.
std::shared_ptr<Engine::Tween> TweenController::DoFloat(float initValue, float targetValue, float duration,
                                                        std::function<void(float)> doAction) {
    return FloatTween(initValue, targetValue, duration, std::move(doAction));
}

// Never returns by itself; StopAllCoroutines ends it. The settings are read again in each cycle,
// so clearing _autoPlay leaves the loop idling and setting it again resumes play.
Engine::Task<> TweenController::AutoPlay() {
    while (true) {
        bool waited = false;
        if (_autoPlay && !m_Animations.empty()) {
            std::shared_ptr<Engine::Tween> last;
            // An index and a fresh size test are used because the list may change while the
            // coroutine is suspended, which could invalidate iterators.
            for (std::size_t i = 0; i < m_Animations.size(); ++i) {
                const std::string id = m_Animations[i].Id;
                Kill(id);
                Init(id);
                // Overwritten for each entry, so after the loop it holds the result of the last
                // one, which is null if that entry produced no tween.
                last = Play(id);
                if (last && _autoPlayOrder == AnimationOrder::Sequentially) {
                    // A killed tween becomes inactive without completing, so testing completion
                    // alone could wait forever. The copy of last keeps the tween alive during the
                    // wait.
                    Engine::WaitUntil done([last] { return last->IsComplete() || !last->IsActive(); });
                    co_await done;
                    waited = true;
                }
            }
            // When the animations run together, this waits for the last entry's tween: with 1 s
            // followed by 2 s, the cycle lasts 2 s. After a sequential pass that tween has already
            // finished.
            if (last && last->IsActive()) {
                Engine::WaitUntil done([last] { return last->IsComplete() || !last->IsActive(); });
                co_await done;
                waited = true;
            }
        }
        // The delay follows every cycle, including one that played nothing. Zero or less means no
        // delay.
        if (_autoPlayDelay > 0.0F) {
            co_await Engine::WaitForSeconds(_autoPlayDelay);
        } else if (!waited) {
            // A cycle that played nothing yields a frame instead of spinning.
            co_await Engine::NextFrame();
        }
    }
}

} // namespace VT::TweenControllerClasses
