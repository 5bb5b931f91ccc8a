/*
 * Builds ready-made tweens for plain values, transforms, UI elements and materials. Each factory
 * that makes a tweener gives Tweener::Create two callbacks: a startup one that stores the current
 * value when the tween first plays, and an apply one that turns the eased fraction into a value
 * and writes it. The two share that start value through a shared_ptr, so nothing is read from the
 * target at creation time. Tweens on engine objects hold a Ref and are linked to the object, while
 * material tweens hold a weak_ptr and have no link. The caller gets the tweener back and can still
 * change its settings until it starts.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Engine {

namespace {

// Adding the loop number to the fraction moves the whole range on by one start-to-end distance per
// loop. With start 10, end 15, eased 0.5 and loop 2, t is 2.5 and the result 22.5; with loop 0 it
// is 12.5. Nothing is clamped, so an overshooting ease goes past the end.
template <class T> T Blend(const T& start, const T& end, float eased, int loop) {
    const float t = eased + static_cast<float>(loop);
    return start + (end - start) * t;
}
// Colors take the same fraction through LerpUnclamped, so overshoot and loop offsets carry over
// here too.
template <> Color Blend(const Color& start, const Color& end, float eased, int loop) {
    return Color::LerpUnclamped(start, end, eased + static_cast<float>(loop));
}

// Common base of the To overloads whose type can be blended directly. An empty getter leaves the
// start at a value-initialized T, and an empty setter makes the tween run without writing
// anything.
template <class T>
std::shared_ptr<Tweener> Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    // Lives on the heap because the startup callback writes it and the apply callback reads it
    // later, long after this function has returned. Capturing a plain T by value would give each
    // callback its own copy.
    auto start = std::make_shared<T>();
    return Tweener::Create(
        duration,
        [getter, start] {
            if (getter) {
                *start = getter();
            }
        },
        [setter, start, end](float eased, int loop) {
            if (setter) {
                setter(Blend(*start, end, eased, loop));
            }
        });
}

// Marks the tween as belonging to the object. The target is just an address to identify it by; the
// link is what gets the tween killed at the first update after the object is destroyed.
template <class O> std::shared_ptr<Tweener> Own(std::shared_ptr<Tweener> tweener, const O& object) {
    tweener->SetTarget(&object);
    tweener->SetLink(object);
    return tweener;
}

// A private generator for shakes, so that they leave the game's seeded sequence alone.
float Random01() {
    // One state shared by all shakes, starting from the same seed in each run of the program. It
    // must never be zero, because the shifts and xors below would then yield zero forever.
    static std::uint32_t state = 0x9E3779B9U;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in 0..1 and never
    // reaches 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1U << 24);
}

// Offsets from the start the shake passes through, the last one zero.
std::vector<Vector3> ShakePoints(float duration, float strength, int vibrato, float randomness, bool fadeOut,
                                 bool flat) {
    // Vibrato counts points per second: 10 over 0.5 seconds gives 5 points, four offsets and the
    // closing zero. The minimum of 2 keeps at least one real offset in very short or slow shakes.
    const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(count));
    float angle = Random01() * 360.0F;
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) {
            // Swings to the opposite side, give or take randomness degrees. With randomness 0 the
            // shake goes back and forth on one line; with 90 each direction lies between 90 and
            // 270 degrees away from the last.
            angle = angle - 180.0F + (Random01() * 2.0F - 1.0F) * randomness;
        }
        // Fading shrinks the radius evenly: strength 10 with 5 points gives 10, 8, 6 and 4 before
        // the final zero.
        const float radius = fadeOut ? strength * (1.0F - static_cast<float>(i) / static_cast<float>(count)) : strength;
        const float radians = angle * Mathf::Deg2Rad;
        Vector3 offset{std::cos(radians) * radius, std::sin(radians) * radius, 0.0F};
        if (!flat) {
            // Off the screen plane as well, by a third of the radius.
            offset.z = (Random01() * 2.0F - 1.0F) * radius / 3.0F;
        }
        points.push_back(offset);
    }
    // Closing on zero brings the target back to its start value when the run ends.
    points.emplace_back();
    return points;
}

// Treats the points as equal segments, the first one leading from zero to points[0]. With 5
// points, t 0.5 scales to 2.5, which is halfway from points[1] to points[2].
Vector3 AlongPoints(const std::vector<Vector3>& points, float t) {
    // The list stays empty until the startup callback has filled it.
    if (points.empty()) {
        return Vector3::zero;
    }
    const float scaled = Mathf::Clamp01(t) * static_cast<float>(points.size());
    // Holds the index on the last segment at the end of the run. With 5 points and t 1, scaled is
    // 5 but the index becomes 4, so the fraction below is 1 and the result is exactly the last
    // point.
    const auto index = static_cast<std::size_t>(std::min(scaled, static_cast<float>(points.size()) - 0.0001F));
    const Vector3 from = index == 0 ? Vector3::zero : points[index - 1];
    return Vector3::LerpUnclamped(from, points[index], scaled - static_cast<float>(index));
}

// Shakes and punches: a linear run through offsets from the value the target has when the run starts.
// makePoints gives the offsets then; apply(target, start, offset) writes the value at each step.
template <class T, class V, class Get, class MakePoints, class Apply>
std::shared_ptr<Tweener> AroundStart(T& target, float duration, Get get, MakePoints makePoints, Apply apply) {
    Ref<T> ref(&target);
    auto start = std::make_shared<V>();
    auto points = std::make_shared<std::vector<Vector3>>();
    auto tweener = Tweener::Create(
        duration,
        [ref, start, points, get, makePoints] {
            if (const T* t = ref.Get()) {
                *start = get(*t);
            }
            *points = makePoints();
        },
        [ref, start, points, apply](float eased, int /*loop*/) {
            // The loop number is ignored on purpose of the path: offsets already return to zero,
            // so incremental loops repeat around the same start instead of moving on.
            if (T* t = ref.Get()) {
                apply(*t, *start, AlongPoints(*points, eased));
            }
        });
    // Gives each segment the same share of time. The default OutQuad would rush through the first
    // offsets and crawl through the last.
    tweener->SetEase(Ease::Linear);
    return Own(tweener, target);
}

} // namespace

std::shared_ptr<Tweener> Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                                    float duration) {
    return Make<float>(std::move(getter), std::move(setter), end, duration);
}

// Does not use Make, because Blend on int would cut off the fraction when converting back. Here
// the step is computed in float and rounded: from 0 to 3 at eased 0.6 the value is 1.8, which sets
// 2 rather than 1.
std::shared_ptr<Tweener> Tweens::To(std::function<int()> getter, std::function<void(int)> setter, int end,
                                    float duration) {
    auto start = std::make_shared<int>(0);
    return Tweener::Create(
        duration,
        [getter, start] {
            if (getter) {
                *start = getter();
            }
        },
        [setter, start, end](float eased, int loop) {
            if (setter) {
                const float value =
                    static_cast<float>(*start) + static_cast<float>(end - *start) * (eased + static_cast<float>(loop));
                setter(Mathf::RoundToInt(value));
            }
        });
}

std::shared_ptr<Tweener> Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                                    const Vector2& end, float duration) {
    return Make<Vector2>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<Tweener> Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                    const Vector3& end, float duration) {
    return Make<Vector3>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<Tweener> Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& end,
                                    float duration) {
    return Make<Color>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    return Sequence::Create();
}

namespace {
// A tween of one property of an engine object, read and written through its accessors while the object
// lives; `fallback` is the start value when the object is already gone.
template <class V, class T, class Get, class Set>
std::shared_ptr<Tweener> Property(T& target, const V& end, float duration, Get get, Set set, V fallback) {
    // The fallback never shows on screen, since the setter checks the same reference and writes
    // nothing once the object is gone.
    Ref<T> ref(&target);
    // The explicit V(...) copies the accessor's result, so get may return a reference as well as a
    // value, and both branches have the same type.
    return Own(Tweens::To(std::function<V()>([ref, get, fallback] { return ref ? V((ref.Get()->*get)()) : fallback; }),
                          std::function<void(V)>([ref, set](V v) {
                              if (T* t = ref.Get()) {
                                  (t->*set)(v);
                              }
                          }),
                          end, duration),
               target);
}
} // namespace

std::shared_ptr<Tweener> Tweens::MoveTo(Transform& transform, const Vector3& end, float duration) {
    return Property<Vector3>(transform, end, duration, &Transform::position, &Transform::setPosition, Vector3::zero);
}

std::shared_ptr<Tweener> Tweens::LocalMoveTo(Transform& transform, const Vector3& end, float duration) {
    return Property<Vector3>(transform, end, duration, &Transform::localPosition, &Transform::setLocalPosition,
                             Vector3::zero);
}

std::shared_ptr<Tweener> Tweens::ScaleTo(Transform& transform, const Vector3& end, float duration) {
    return Property<Vector3>(transform, end, duration, &Transform::localScale, &Transform::setLocalScale, Vector3::one);
}

// Only the end is uniform. Each axis runs from its own start, so a scale of (1, 2, 1) going to 3
// changes its proportions on the way.
std::shared_ptr<Tweener> Tweens::ScaleTo(Transform& transform, float end, float duration) {
    return ScaleTo(transform, Vector3{end, end, end}, duration);
}

namespace {
// Serves both world and local rotation. It stores the start as a quaternion and as Euler angles,
// because the modes below work from different forms of it.
std::shared_ptr<Tweener> Rotation(Transform& transform, const Vector3& end, float duration, RotateMode mode,
                                  bool local) {
    Ref<Transform> ref(&transform);
    auto start = std::make_shared<Quaternion>(Quaternion::identity);
    auto startEuler = std::make_shared<Vector3>();
    auto get = [ref, local] { return local ? ref->localRotation() : ref->rotation(); };
    auto tweener = Tweener::Create(
        duration,
        [ref, start, startEuler, get] {
            // This check must stay in front of get, which dereferences the reference without
            // testing it. If the object is gone, the start remains the identity.
            if (ref) {
                *start = get();
                *startEuler = start->eulerAngles();
            }
        },
        [ref, start, startEuler, end, mode, local](float eased, int loop) {
            Transform* t = ref.Get();
            if (!t) {
                return;
            }
            // As in Blend, incremental loops carry on past 1, so an added turn keeps growing from
            // loop to loop.
            const float k = eased + static_cast<float>(loop);
            Quaternion rotation;
            switch (mode) {
            case RotateMode::Fast:
                // Goes between orientations, so full turns in end are lost: an end of 370 degrees
                // lands where 10 would.
                rotation = Quaternion::SlerpUnclamped(*start, Quaternion::Euler(end), k);
                break;
            case RotateMode::FastBeyond360:
                // Goes between the angles themselves, which keeps full turns: from 0 to 720 the
                // object spins twice, and k 0.5 stands at 360.
                rotation = Quaternion::Euler(Vector3::LerpUnclamped(*startEuler, end, k));
                break;
            case RotateMode::WorldAxisAdd:
                // Here end is an amount to turn, not a goal: 90 at k 0.5 is 45 degrees on from the
                // start. Multiplying on the left turns about the outer axes, which are the
                // parent's when local is set.
                rotation = Quaternion::Euler(end * k) * *start;
                break;
            case RotateMode::LocalAxisAdd:
                // The same amount multiplied on the right turns about the object's own axes as
                // they stood at the start. Swapping the factors would turn one add mode into the
                // other.
                rotation = *start * Quaternion::Euler(end * k);
                break;
            }
            local ? t->setLocalRotation(rotation) : t->setRotation(rotation);
        });
    tweener->SetTarget(&transform);
    tweener->SetLink(transform);
    return tweener;
}
} // namespace

std::shared_ptr<Tweener> Tweens::RotateTo(Transform& transform, const Vector3& end, float duration, RotateMode mode) {
    return Rotation(transform, end, duration, mode, false);
}

std::shared_ptr<Tweener> Tweens::LocalRotateTo(Transform& transform, const Vector3& end, float duration,
                                               RotateMode mode) {
    return Rotation(transform, end, duration, mode, true);
}

// V is deduced from both end and the fallback here, so the two must have the same type.
std::shared_ptr<Tweener> Tweens::AnchorPosTo(RectTransform& rect, const Vector2& end, float duration) {
    return Property(rect, end, duration, &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition,
                    Vector2::zero);
}
std::shared_ptr<Tweener> Tweens::AnchorMinTo(RectTransform& rect, const Vector2& end, float duration) {
    return Property(rect, end, duration, &RectTransform::anchorMin, &RectTransform::setAnchorMin, Vector2::zero);
}
std::shared_ptr<Tweener> Tweens::AnchorMaxTo(RectTransform& rect, const Vector2& end, float duration) {
    return Property(rect, end, duration, &RectTransform::anchorMax, &RectTransform::setAnchorMax, Vector2::zero);
}
std::shared_ptr<Tweener> Tweens::SizeDeltaTo(RectTransform& rect, const Vector2& end, float duration) {
    return Property(rect, end, duration, &RectTransform::sizeDelta, &RectTransform::setSizeDelta, Vector2::zero);
}

std::shared_ptr<Tweener> Tweens::FadeTo(CanvasGroup& group, float alpha, float duration) {
    return Property<float>(group, alpha, duration, &CanvasGroup::alpha, &CanvasGroup::setAlpha, 0.0F);
}

// The end passed to To must stay a float. These lambdas would fit the int overload too, and an int
// end would select it and round alpha to whole numbers.
std::shared_ptr<Tweener> Tweens::FadeTo(Graphic& graphic, float alpha, float duration) {
    Ref<Graphic> ref(&graphic);
    return Own(To([ref] { return ref ? ref->color().a : 0.0F; },
                  [ref](float a) {
                      if (Graphic* g = ref.Get()) {
                          // Reads the color afresh at each step and replaces only alpha, so red,
                          // green and blue can be changed by other code during the fade.
                          Color c = g->color();
                          c.a = a;
                          g->setColor(c);
                      }
                  },
                  alpha, duration),
               graphic);
}

// Writes all four channels, alpha included, so a FadeTo running on the same graphic competes with
// it and the later write of a frame wins.
std::shared_ptr<Tweener> Tweens::ColorTo(Graphic& graphic, const Color& end, float duration) {
    return Property<Color>(graphic, end, duration, &Graphic::color, &Graphic::setColor, Color::white);
}

// An overshooting ease passes amounts beyond the end to setFillAmount; they are not limited here.
std::shared_ptr<Tweener> Tweens::FillTo(Image& image, float fillAmount, float duration) {
    return Property<float>(image, fillAmount, duration, &Image::fillAmount, &Image::setFillAmount, 0.0F);
}

// Sets both axes at each step. The two single-axis versions below leave the other axis out of what
// they write.
std::shared_ptr<Tweener> Tweens::NormalizedPosTo(ScrollRect& scroll, const Vector2& end, float duration) {
    return Property<Vector2>(scroll, end, duration, &ScrollRect::normalizedPosition, &ScrollRect::setNormalizedPosition,
                             Vector2::zero);
}

std::shared_ptr<Tweener> Tweens::HorizontalNormalizedPosTo(ScrollRect& scroll, float end, float duration) {
    return Property<float>(scroll, end, duration, &ScrollRect::horizontalNormalizedPosition,
                           &ScrollRect::setHorizontalNormalizedPosition, 0.0F);
}

std::shared_ptr<Tweener> Tweens::VerticalNormalizedPosTo(ScrollRect& scroll, float end, float duration) {
    return Property<float>(scroll, end, duration, &ScrollRect::verticalNormalizedPosition,
                           &ScrollRect::setVerticalNormalizedPosition, 0.0F);
}

std::shared_ptr<Tweener> Tweens::MaterialFloatTo(const std::shared_ptr<Material>& material, std::string property,
                                                 float end, float duration) {
    // The tween does not keep the material alive. Without a link it is not killed when the
    // material goes away either: it runs on to its end and the setter does nothing. A null
    // material behaves the same way, with a start of 0 and a null target.
    std::weak_ptr<Material> weak = material;
    auto tweener = To(
        [weak, property] {
            auto m = weak.lock();
            return m ? m->GetFloat(property) : 0.0F;
        },
        [weak, property](float v) {
            if (auto m = weak.lock()) {
                m->SetFloat(property, v);
            }
        },
        end, duration);
    tweener->SetTarget(material.get());
    return tweener;
}

std::shared_ptr<Tweener> Tweens::MaterialColorTo(const std::shared_ptr<Material>& material, std::string property,
                                                 const Color& end, float duration) {
    // Follows the same ownership rule as MaterialFloatTo; the start is Color::clear if the
    // material is gone by the time the tween starts.
    std::weak_ptr<Material> weak = material;
    auto tweener = To(
        [weak, property] {
            auto m = weak.lock();
            return m ? m->GetColor(property) : Color::clear;
        },
        [weak, property](Color c) {
            if (auto m = weak.lock()) {
                m->SetColor(property, c);
            }
        },
        end, duration);
    tweener->SetTarget(material.get());
    return tweener;
}

// The points are drawn when the shake starts, after this call has returned, so the lambda has to
// copy the parameters. The flat flag is true because an anchored position has no z to move.
std::shared_ptr<Tweener> Tweens::ShakeAnchorPos(RectTransform& rect, float duration, float strength, int vibrato,
                                                float randomness, bool fadeOut) {
    return AroundStart<RectTransform, Vector2>(
        rect, duration, [](const RectTransform& r) { return r.anchoredPosition(); },
        [=] { return ShakePoints(duration, strength, vibrato, randomness, fadeOut, true); },
        [](RectTransform& r, const Vector2& start, const Vector3& offset) {
            r.setAnchoredPosition(start + Vector2{offset.x, offset.y});
        });
}

// Passes flat as false, so the offsets also get a z part of up to a third of the radius.
std::shared_ptr<Tweener> Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                                               float randomness, bool fadeOut) {
    return AroundStart<Transform, Vector3>(
        transform, duration, [](const Transform& t) { return t.position(); },
        [=] { return ShakePoints(duration, strength, vibrato, randomness, fadeOut, false); },
        [](Transform& t, const Vector3& start, const Vector3& offset) { t.setPosition(start + offset); });
}

// Uses the path of the shakes with fixed offsets instead of random ones, so equal arguments give
// an equal punch.
std::shared_ptr<Tweener> Tweens::PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato,
                                            float elasticity) {
    return AroundStart<Transform, Vector3>(
        transform, duration, [](const Transform& t) { return t.localScale(); },
        [=] {
            const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
            std::vector<Vector3> points;
            for (int i = 0; i < count - 1; ++i) {
                const float power = 1.0F - static_cast<float>(i) / static_cast<float>(count);
                // Even points push along the punch and odd ones swing back, scaled by elasticity.
                // A punch of 0.4 with 4 points and elasticity 1 gives 0.4, -0.3, 0.2 and the
                // closing zero; with elasticity 0 the swings back stop at the start value.
                points.push_back(i % 2 == 0 ? punch * power : punch * (-power * Mathf::Clamp01(elasticity)));
            }
            points.emplace_back();
            return points;
        },
        [](Transform& t, const Vector3& start, const Vector3& offset) { t.setLocalScale(start + offset); });
}

} // namespace Engine
