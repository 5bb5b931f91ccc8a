/*
 * Flies currency icons from a source point to the counter of their currency, lighting a shine and
 * playing a sound as they land. CreateAnimation gathers the points, the icon count and the landing
 * callbacks into one set of parameters, and Animate hands such a set to the coroutine Animation,
 * which moves the icons frame by frame. Landings report the running total through the fly-ended
 * events. Skip is a shared flag: the coroutine that sees it ends early and clears it. One
 * component per instance type registers itself while enabled, and static-style calls are routed to
 * it.
 */
#include "menu/cards/currency/BuyCurrencyAnimation.h"

#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "data/meta/CurrencyServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace VT::MainMenu {

using DataContainers::PriceType;

namespace {

Engine::Vector2 Flat(const Engine::Vector3& point) {
    return {point.x, point.y};
}

// Two flights built within the same millisecond share their id.
std::int32_t FlightId() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The remainder is 0 to 999 and one is added, so the seed is never zero, which this generator
    // would treat as one.
    const auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(millisecond + 1));
    return static_cast<std::int32_t>(generator() & 0x7FFFFFFF);
}

void PlaySound(const std::string& id) {
    // With no sound player or an empty id nothing is played, so callers need not check either.
    if (UISound* sounds = UISound::Instance(); sounds && !id.empty()) {
        sounds->Play(id);
    }
}

} // namespace

BuyCurrencyAnimation* BuyCurrencyAnimation::GetInstance() const {
    switch (_instanceType) {
    case BuyCurrencyInstanceType::MainMenu:
        return Instance();
    case BuyCurrencyInstanceType::Battle:
        return BattleInstance();
    }
    // Reached for a type outside the two cases; callers treat null as no component registered.
    return nullptr;
}

// The result points at template fields of this component and at its current target and shine, so
// it should be used right away and not kept. Other price types yield no value, which callers have
// to check.
std::optional<BuyCurrencyAnimation::Currency> BuyCurrencyAnimation::CurrencyOf(PriceType priceType) {
    switch (priceType) {
    case PriceType::Gem:
        return Currency{&gemElementTemplate, gemTarget.Get(), gemShine.Get(), "count_gems", "get_gems", &GemFlyEnded};
    case PriceType::Gold:
        return Currency{&goldElementTemplate, goldTarget.Get(), goldShine.Get(),
                        "count_gold",         "get_gold",       &CoinFlyEnded};
    case PriceType::QuestPoint:
        return Currency{&questPointElementTemplate,     questPointTarget.Get(),     questPointShine.Get(),
                        QUEST_POINTS_COUNTER_CLIP_NAME, QUEST_POINTS_GET_CLIP_NAME, &QuestPointFlyEnded};
    default:
        return std::nullopt;
    }
}

// Builds the parameters without starting anything. The landing callbacks keep their own count of
// landed icons, so one result is meant for one flight.
BuyCurrencyAnimation::CurrencyAnimationParams
BuyCurrencyAnimation::CreateAnimation(Engine::Vector2 from, const DataContainers::CurrencyServerData& currency,
                                      std::int32_t initialCount, std::int32_t count,
                                      std::optional<Engine::Vector3> toPosition) {
    CurrencyAnimationParams params;
    params.priceType = currency.PriceType;
    // There are never more icons than units: with 10 shards set and 3 units bought, 3 icons fly.
    const std::int32_t shards = std::min(currency.ShardCount, count);
    params.count = shards;
    params.from = [from] { return from; };
    const std::optional<Currency> kind = CurrencyOf(currency.PriceType);
    if (!kind) {
        // A currency without a flight gets back just its type, count and starting point.
        return params;
    }
    // A given position wins over the counter, and without either the icons fly to the origin. The
    // point is fixed here, so a counter that moves later is not followed.
    const Engine::Vector2 to = toPosition     ? Flat(*toPosition)
                               : kind->Target ? Flat(kind->Target->position())
                                              : Engine::Vector2{};
    params.to = [to] { return to; };
    params.elementTemplate = *kind->Template;
    params.ShineImg = kind->Shine;
    params.CounterClipName = kind->CounterClip;
    params.GetClipName = kind->GetClip;

    // The step of each landing; the last gives exactly initialCount + count whatever the truncation before.
    const std::int32_t id = FlightId();
    // Shared because a copied std::function must go on with the same count and not with its own.
    auto step = std::make_shared<std::int32_t>(0);
    auto value = [initialCount, count, shards, step] {
        // With 100 at the start, 10 units and 3 shards the landings give 103, 106 and 110. The
        // product is taken in 64 bits because units times step could overflow 32. With zero shards
        // no icon is made, so Animation does not reach this division.
        return initialCount + static_cast<std::int32_t>(static_cast<std::int64_t>(count) * *step / shards);
    };
    // The callbacks may run after the component is gone, so they hold a reference they can test
    // and not a bare pointer.
    Engine::Ref<BuyCurrencyAnimation> self = this;
    if (currency.PriceType == PriceType::Gold) {
        params.onEndFly = [self, step, value, id] {
            // Gold counts a landing even when the component no longer exists; only the report is
            // left out.
            ++*step;
            if (BuyCurrencyAnimation* animation = self.Get()) {
                animation->OnCoinFlyEnded(value(), id);
            }
        };
        params.onEnd = [] {};
    } else {
        Engine::Event<void(std::int32_t, std::int32_t)>* landed = kind->Landed;
        params.onEndFly = [self, step, value, id, landed] {
            // Unlike gold, these currencies advance the step only while the component lives and
            // the event has a listener.
            if (self.Get() && !landed->Empty()) {
                ++*step;
                landed->Invoke(value(), id);
            }
        };
    }
    return params;
}

// Takes the balance in the profile at this moment as the start of the count, or zero when there is
// no profile. Types other than gems and gold start from the quest points.
BuyCurrencyAnimation::CurrencyAnimationParams
BuyCurrencyAnimation::CreateAnimation(Engine::Vector2 from, const DataContainers::CurrencyServerData& currency,
                                      std::int32_t count) {
    std::int32_t initial = 0;
    if (const std::shared_ptr<ProfileModel> profile = Profile::Current()) {
        switch (currency.PriceType) {
        case PriceType::Gem:
            initial = profile->Gems().Value();
            break;
        case PriceType::Gold:
            initial = profile->Monet().Value();
            break;
        default:
            initial = profile->QuestPoints().Value();
            break;
        }
    }
    return CreateAnimation(from, currency, initial, count);
}

// The template is taken again from the registered component, which need not be this one, while the
// coroutine runs here. Without a registered component or for an unknown currency the template in
// the parameters stays.
void BuyCurrencyAnimation::Animate(CurrencyAnimationParams animationParams, bool waitChest) {
    if (BuyCurrencyAnimation* registered = GetInstance()) {
        if (const std::optional<Currency> kind = registered->CurrencyOf(animationParams.priceType)) {
            animationParams.elementTemplate = *kind->Template;
        }
    }
    StartCoroutine(Animation(std::move(animationParams), waitChest));
}

// Flies the template and points exactly as given, with no lookup of a registered component.
void BuyCurrencyAnimation::Animate(PriceType priceType, std::string elementTemplate, Engine::Vector2 from,
                                   Engine::Vector2 to, std::int32_t count, float delay, std::function<void()> onStart,
                                   std::function<void()> onEndFly, std::function<void()> onEnd) {
    CurrencyAnimationParams params;
    params.priceType = priceType;
    params.elementTemplate = std::move(elementTemplate);
    params.from = [from] { return from; };
    params.to = [to] { return to; };
    params.count = count;
    params.delay = delay;
    params.onStart = std::move(onStart);
    params.onEndFly = std::move(onEndFly);
    params.onEnd = std::move(onEnd);
    // Anything but gems and gold sounds and shines as quest points.
    const std::optional<Currency> kind =
        CurrencyOf(priceType == PriceType::Gem || priceType == PriceType::Gold ? priceType : PriceType::QuestPoint);
    // No check is needed: the type was narrowed to one of the three that CurrencyOf knows.
    params.ShineImg = kind->Shine;
    params.CounterClipName = kind->CounterClip;
    params.GetClipName = kind->GetClip;
    StartCoroutine(Animation(std::move(params), false));
}

// May be called on any component of the type; the flight runs on the registered one. When none is
// registered, or the currency has no flight, the call returns without running any of the
// callbacks, so onEnd cannot be counted on.
void BuyCurrencyAnimation::AnimateCurrencyBuying(Engine::Vector2 from, PriceType priceType, std::int32_t count,
                                                 std::function<void()> onStart, std::function<void()> onIncrement,
                                                 std::function<void()> onEnd) {
    BuyCurrencyAnimation* instance = GetInstance();
    if (!instance) {
        return;
    }
    const std::optional<Currency> kind = instance->CurrencyOf(priceType);
    if (!kind) {
        return;
    }
    const Engine::Vector2 to = kind->Target ? Flat(kind->Target->position()) : Engine::Vector2{};
    instance->Animate(priceType, *kind->Template, from, to, count, 0.0F, std::move(onStart), std::move(onIncrement),
                      std::move(onEnd));
}

// The gold callback made by CreateAnimation comes through here, while the other currencies raise
// their events directly.
void BuyCurrencyAnimation::OnCoinFlyEnded(std::int32_t count, std::int32_t id) {
    CoinFlyEnded.Invoke(count, id);
}

void BuyCurrencyAnimation::OnGemFlyEnded(std::int32_t count, std::int32_t id) {
    GemFlyEnded.Invoke(count, id);
}

// The parameters are taken by value, so they live in the coroutine and outlast the call that
// started it.
Engine::Task<> BuyCurrencyAnimation::Animation(CurrencyAnimationParams params, bool waitChest) {
    // A skip before the start uses up the flag and leaves without onStart, onEnd or any landing.
    if (Skip) {
        Skip = false;
        co_return;
    }
    if (params.delay > 0) {
        co_await Engine::WaitForSeconds(params.delay);
        // Looked at again because the flag may have been set during the delay.
        if (Skip) {
            Skip = false;
            co_return;
        }
    }
    if (waitChest) {
        co_await Engine::WaitForSeconds(0.5);
        // Without a release callback the wait is over at once. With one, the flight starts half a
        // second after it first reports true.
        Engine::WaitUntil released([this] { return !_chestReleased || _chestReleased(); });
        co_await released;
        co_await Engine::WaitForSeconds(0.5);
        // The counter has to be visible before the first icon reaches it; a currency may have
        // none.
        if (FakeCurrencyPanelView* counter = FakeCurrencyPanelView::For(params.priceType)) {
            counter->Show();
        }
    }
    if (params.onStart) {
        params.onStart();
    }
    // Currencies other than gold and gems share the quest point curve.
    const Engine::AnimationCurve& scaleCurve = params.priceType == PriceType::Gold  ? goldScaleCurveRelative
                                               : params.priceType == PriceType::Gem ? gemScaleCurveRelative
                                                                                    : questPointScaleCurveRelative;
    PlaySound(params.GetClipName);

    // The state of one icon, kept apart from its object. If the object is destroyed on the way,
    // the timers run on and the landing is still reported, so the total comes out right.
    struct Element {
        Engine::Ref<Engine::GameObject> elementObject;
        Engine::Ref<Engine::Image> image;
        float appearingTime = 0.0F;
        float animationTimer = 0.0F;
        Engine::Vector2 offsetPosition;
        bool appeared = false;
    };
    std::vector<Element> elements;
    for (std::int32_t k = 0; k < params.count; ++k) {
        Engine::GameObject* made = Engine::Object::Instantiate(params.elementTemplate, &transform(), false);
        if (!made) {
            // When no object can be made the flight goes on with those already there.
            break;
        }
        Engine::Transform& node = made->transform();
        node.setLocalScale(Engine::Vector3::zero);
        // Turns the icon by up to half the maximum angle to either side.
        node.setLocalRotation(
            Engine::Quaternion::Euler(0, 0, (Engine::Random::value() - 0.5F) * _maxAppereanceRandomAngel));
        const Engine::Vector2 start = params.from();
        const Engine::Vector2 hidden = start + Engine::Random::insideUnitCircle() * appearenceRadius;
        node.setPosition({hidden.x, hidden.y, 0});
        made->SetActive(false);
        Element element;
        element.elementObject = made;
        element.image = made->GetComponent<Engine::Image>();
        // Spreads the starts evenly: with 4 icons they wait 0, 1/4, 2/4 and 3/4 of the total time,
        // so the first shows in the first frame.
        element.appearingTime = appearenceTotalTime / static_cast<float>(params.count) * static_cast<float>(k);
        // The turning point between the two legs of the flight. How far it may lie from the start
        // depends on the number of icons.
        element.offsetPosition =
            start + Engine::Random::insideUnitCircle() * radiusCurveRelative.Evaluate(static_cast<float>(params.count));
        elements.push_back(element);
    }

    while (!elements.empty() && !Skip) {
        const float elapsed = Engine::Time::deltaTime();
        // Landed icons are noted and removed after the loop, as erasing inside it would shift the
        // indexes still to come.
        std::vector<std::size_t> landed;
        for (std::size_t index = 0; index < elements.size(); ++index) {
            Element& element = elements[index];
            Engine::GameObject* object = element.elementObject.Get();
            if (!element.appeared) {
                if (element.appearingTime > 0) {
                    element.appearingTime -= elapsed;
                } else if (object) {
                    object->SetActive(true);
                    const Engine::Vector2 start = params.from();
                    object->transform().setPosition({start.x, start.y, 0});
                    element.appeared = true;
                } else {
                    // An icon whose object is gone is still marked, or it would never land and the
                    // loop would not end.
                    element.appeared = true;
                }
                continue;
            }
            if (object) {
                // While the icon flies, the curve below replaces this scale. In the landing frame
                // nothing does, so the icon rests at full size until it is destroyed.
                object->transform().setLocalScale(Engine::Vector3::one);
            }
            if (element.animationTimer < 1.0F) {
                // The timer is progress from 0 to 1 and not seconds. The landing is handled in the
                // frame after it reaches 1, once the last position has been shown.
                element.animationTimer += elapsed * params.speed * animationSpeed;
                const float s = scaleCurve.Evaluate(element.animationTimer);
                const float p = posCurveRelative.Evaluate(element.animationTimer);
                // The first half of p runs from the start to the turning point, the second from
                // there to the target: 0.25 is midway on the first leg, 0.75 midway on the second.
                // Without clamping the curve may overshoot, as 1.1 gives 1.2 on the second leg.
                const Engine::Vector2 position =
                    p < 0.5F ? Engine::Vector2::LerpUnclamped(params.from(), element.offsetPosition, 2 * p)
                             : Engine::Vector2::LerpUnclamped(element.offsetPosition, params.to(), 2 * p - 1);
                if (object) {
                    object->transform().setPosition({position.x, position.y, 0});
                    object->transform().setLocalScale({s, s, s});
                }
                if (Engine::Image* image = element.image.Get()) {
                    Engine::Color color = image->color();
                    color.a = alphaCurveRelative.Evaluate(element.animationTimer);
                    image->setColor(color);
                }
            } else {
                if (params.onEndFly) {
                    params.onEndFly();
                }
                Bright(params.ShineImg.Get(), params.CounterClipName);
                // Removal runs in a coroutine of its own, so the other icons do not wait for it.
                StartCoroutine(DestroyAfter(element.elementObject, destroyTime));
                landed.push_back(index);
            }
        }
        // Goes from the back so the remaining indexes stay valid. With 0 and 2 landed, erasing 0
        // first would move the third icon to index 1.
        for (auto index = landed.rbegin(); index != landed.rend(); ++index) {
            elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(*index));
        }
        // Leaves in the frame of the last landing, so onEnd follows without another frame in
        // between.
        if (elements.empty()) {
            break;
        }
        co_await Engine::NextFrame();
    }
    // The icons still in flight report their landings all at once, without shine or counter sound,
    // so the running total can still reach its end.
    if (Skip) {
        for (Element& element : elements) {
            StartCoroutine(DestroyAfter(element.elementObject, params.destroyTime));
            if (params.onEndFly) {
                params.onEndFly();
            }
        }
        elements.clear();
        // Cleared here, or the next flight would be skipped as well.
        Skip = false;
    }
    if (params.onEnd) {
        params.onEnd();
    }
}

// Holds a reference and not a bare pointer, since the object may be gone before the wait is over.
Engine::Task<> BuyCurrencyAnimation::DestroyAfter(Engine::Ref<Engine::GameObject> element, float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    Engine::Object::Destroy(element.Get());
}

void BuyCurrencyAnimation::Bright(Engine::Image* image, const std::string& soundId) {
    PlaySound(soundId);
    // A shine is lit again only after it has faded below 0.375. Update takes one unit of alpha per
    // second, so from 0.5 that is 0.125 s, and landings in quick succession do not restart it
    // every time.
    if (image && image->color().a < 0.375F) {
        image->setColor(Engine::Color(1, 1, 1, 0.5F));
    }
}

void BuyCurrencyAnimation::Update() {
    const float elapsed = Engine::Time::deltaTime();
    for (Engine::Image* shine : {gemShine.Get(), goldShine.Get(), questPointShine.Get()}) {
        if (shine && shine->color().a > 0) {
            Engine::Color color = shine->color();
            // Stops at zero, after which the test above leaves the image alone. A shine lit at 0.5
            // is gone in half a second.
            color.a = std::max(0.0F, color.a - elapsed);
            shine->setColor(color);
        }
    }
}

// Takes the place for its instance type if it is free. Enabling the registered component again
// changes nothing, and a second component is logged and left out, so the first keeps the place.
void BuyCurrencyAnimation::OnEnable() {
    Engine::PerWorld<Engine::Ref<BuyCurrencyAnimation>>* slot = nullptr;
    switch (_instanceType) {
    case BuyCurrencyInstanceType::MainMenu:
        slot = &_instance;
        break;
    case BuyCurrencyInstanceType::Battle:
        slot = &_battleInstance;
        break;
    }
    if (!slot) {
        KLogger::LogError("Unexpected BuyCurrencyInstanceType");
        return;
    }
    if ((*slot)->Get() == this) {
        return;
    }
    if ((*slot)->Get()) {
        KLogger::LogError("Duplicate instance of BuyCurrencyAnimation singleton!");
        return;
    }
    **slot = this;
}

// Gives up the place only if this component holds it, so a duplicate that goes away does not
// remove the registered one.
void BuyCurrencyAnimation::Unregister() {
    if (_instanceType == BuyCurrencyInstanceType::MainMenu && _instance->Get() == this) {
        *_instance = nullptr;
    }
    if (_instanceType == BuyCurrencyInstanceType::Battle && _battleInstance->Get() == this) {
        *_battleInstance = nullptr;
    }
}

void BuyCurrencyAnimation::OnDisable() {
    Unregister();
}

// If OnDisable has already cleared the place, the comparison fails and nothing more happens.
void BuyCurrencyAnimation::OnDestroy() {
    Unregister();
}

} // namespace VT::MainMenu
