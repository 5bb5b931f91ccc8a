#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class Material;
class RectTransform;
class ScrollRect;
class Transform;

// Which new tweens start playing by themselves (at the first tween update after they were made); the
// others wait for Play or Restart.
enum class AutoPlay : int { None = 0, AutoPlaySequences = 1, AutoPlayTweeners = 2, All = 3 };

// How a rotation tween turns: the shortest way to the end rotation; through the Euler angles as numbers
// (turns beyond 360 degrees); or adding the angles about the world or the local axes.
enum class RotateMode : int { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

// What the tween library writes to the log: its warnings and errors (Default), also its notes (Verbose), or
// errors only.
enum class LogBehaviour : int { Default = 0, Verbose = 1, ErrorsOnly = 2 };

// Making tweens, and controlling the running ones by target or id. The shortcuts tween a property of an
// engine object from its value when the tween starts to the end value; they target the object (for Kill and
// IsTweening) and end when it is destroyed.
class Tweens {
public:
    static std::shared_ptr<Tweener> To(std::function<float()> getter, std::function<void(float)> setter, float end,
                                       float duration);
    // Rounded to the nearest whole number at every step.
    static std::shared_ptr<Tweener> To(std::function<int()> getter, std::function<void(int)> setter, int end,
                                       float duration);
    static std::shared_ptr<Tweener> To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                                       const Vector2& end, float duration);
    static std::shared_ptr<Tweener> To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                       const Vector3& end, float duration);
    static std::shared_ptr<Tweener> To(std::function<Color()> getter, std::function<void(Color)> setter,
                                       const Color& end, float duration);
    static std::shared_ptr<Sequence> NewSequence();

    static std::shared_ptr<Tweener> MoveTo(Transform& transform, const Vector3& end, float duration);
    static std::shared_ptr<Tweener> LocalMoveTo(Transform& transform, const Vector3& end, float duration);
    static std::shared_ptr<Tweener> ScaleTo(Transform& transform, const Vector3& end, float duration);
    static std::shared_ptr<Tweener> ScaleTo(Transform& transform, float end, float duration);
    // end in Euler angles (degrees).
    static std::shared_ptr<Tweener> RotateTo(Transform& transform, const Vector3& end, float duration,
                                             RotateMode mode = RotateMode::Fast);
    static std::shared_ptr<Tweener> LocalRotateTo(Transform& transform, const Vector3& end, float duration,
                                                  RotateMode mode = RotateMode::Fast);
    static std::shared_ptr<Tweener> AnchorPosTo(RectTransform& rect, const Vector2& end, float duration);
    static std::shared_ptr<Tweener> AnchorMinTo(RectTransform& rect, const Vector2& end, float duration);
    static std::shared_ptr<Tweener> AnchorMaxTo(RectTransform& rect, const Vector2& end, float duration);
    static std::shared_ptr<Tweener> SizeDeltaTo(RectTransform& rect, const Vector2& end, float duration);
    static std::shared_ptr<Tweener> FadeTo(CanvasGroup& group, float alpha, float duration);
    // The graphic's colour alpha.
    static std::shared_ptr<Tweener> FadeTo(Graphic& graphic, float alpha, float duration);
    static std::shared_ptr<Tweener> ColorTo(Graphic& graphic, const Color& end, float duration);
    static std::shared_ptr<Tweener> FillTo(Image& image, float fillAmount, float duration);
    static std::shared_ptr<Tweener> NormalizedPosTo(ScrollRect& scroll, const Vector2& end, float duration);
    static std::shared_ptr<Tweener> HorizontalNormalizedPosTo(ScrollRect& scroll, float end, float duration);
    static std::shared_ptr<Tweener> VerticalNormalizedPosTo(ScrollRect& scroll, float end, float duration);
    // A named float or colour of the material (the target is the material).
    static std::shared_ptr<Tweener> MaterialFloatTo(const std::shared_ptr<Material>& material, std::string property,
                                                    float end, float duration);
    static std::shared_ptr<Tweener> MaterialColorTo(const std::shared_ptr<Material>& material, std::string property,
                                                    const Color& end, float duration);

    // Shakes around the start value through vibrato x duration random points (each turned at most
    // randomness degrees from the reverse of the last), fading out when asked, and ends at the start value.
    // Shakes and punches run linearly unless an ease is set.
    static std::shared_ptr<Tweener> ShakeAnchorPos(RectTransform& rect, float duration, float strength,
                                                   int vibrato = 10, float randomness = 90.0F, bool fadeOut = true);
    static std::shared_ptr<Tweener> ShakePosition(Transform& transform, float duration, float strength,
                                                  int vibrato = 10, float randomness = 90.0F, bool fadeOut = true);
    // Swings the scale out by punch and back, vibrato times a second, each swing back elasticity as far.
    static std::shared_ptr<Tweener> PunchScale(Transform& transform, const Vector3& punch, float duration,
                                               int vibrato = 10, float elasticity = 1.0F);

    // Top-level tweens (not those inside sequences) by target or id; returns how many were affected.
    static int Kill(const void* target, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const void* target);
    static int Pause(const void* target);
    static int Play(const void* target);
    static bool IsTweening(const void* target, bool onlyPlaying = false);
    static int ActiveCount();

    // The ease new tweens get (OutQuad); sequences start linear.
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);
    // Whether new tweens and sequences play by themselves (All by default) and are killed when they
    // complete (true by default). The switches apply to tweens made from then on; a tween inside a sequence
    // plays as its sequence does, whatever it was made with.
    static AutoPlay DefaultAutoPlay();
    static void SetDefaultAutoPlay(AutoPlay autoPlay);
    static bool DefaultAutoKill();
    static void SetDefaultAutoKill(bool autoKill);

    // The library's start-up switches. Tweens here are never recycled and every callback is already guarded
    // (safe mode), so the first two are kept as set; the log behaviour decides whether warnings are written.
    static void Init(bool recycleAllByDefault, bool useSafeMode, LogBehaviour logBehaviour);
    static bool RecycleAllByDefault();
    static bool UseSafeMode();
    static Engine::LogBehaviour GetLogBehaviour();
};

} // namespace Engine
