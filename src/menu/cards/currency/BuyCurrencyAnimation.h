#pragma once

// Flying currency: a swarm of gems, coins or quest points bursts out of a screen point and flies, one
// element after another, into its counter; each landing ticks the counter and flashes its shine. One
// instance lives in the main menu and one in the battle scene.

#include "data/profile/DailyOfferData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
class Image;
class Transform;
} // namespace Engine

namespace VT::DataContainers {
class CurrencyServerData;
}

namespace VT::MainMenu {

enum class BuyCurrencyInstanceType : std::int32_t { MainMenu = 0, Battle = 1 };

class BuyCurrencyAnimation : public Engine::MonoBehaviour {
public:
    static constexpr const char* QUEST_POINTS_COUNTER_CLIP_NAME = "count_token";
    static constexpr const char* QUEST_POINTS_GET_CLIP_NAME = "get_token";

    // One flight.
    struct CurrencyAnimationParams {
        DataContainers::PriceType priceType = DataContainers::PriceType::Gem;
        // The object template path of what flies.
        std::string elementTemplate;
        // Read every frame, so a moving start or end is followed.
        std::function<Engine::Vector2()> from;
        std::function<Engine::Vector2()> to;
        std::int32_t count = 0;
        float delay = 0.0F;
        float speed = 1.0F;
        float destroyTime = 0.2F;
        float movingBlast = 0.2F;
        std::function<void()> onEndFly;
        std::function<void()> onStart;
        std::function<void()> onEnd;
        Engine::Ref<Engine::Image> ShineImg;
        std::string CounterClipName;
        std::string GetClipName;
        Engine::Vector2 fromPosition;
        Engine::Vector2 toPosition;
    };

    static BuyCurrencyAnimation* Instance() { return _instance->Get(); }
    static BuyCurrencyAnimation* BattleInstance() { return _battleInstance->Get(); }

    // Object template paths of the flying elements.
    std::string gemElementTemplate;
    std::string goldElementTemplate;
    std::string questPointElementTemplate;
    Engine::Ref<Engine::Transform> goldTarget;
    Engine::Ref<Engine::Transform> gemTarget;
    Engine::Ref<Engine::Transform> questPointTarget;
    Engine::Ref<Engine::Image> gemShine;
    Engine::Ref<Engine::Image> goldShine;
    Engine::Ref<Engine::Image> questPointShine;
    Engine::AnimationCurve gemScaleCurveRelative = Engine::AnimationCurve::Linear(0, 1, 1, 1);
    Engine::AnimationCurve goldScaleCurveRelative = Engine::AnimationCurve::Linear(0, 1, 1, 1);
    Engine::AnimationCurve questPointScaleCurveRelative = Engine::AnimationCurve::Linear(0, 1, 1, 1);
    Engine::AnimationCurve posCurveRelative = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve alphaCurveRelative = Engine::AnimationCurve::Linear(0, 1, 1, 1);
    Engine::AnimationCurve radiusCurveRelative = Engine::AnimationCurve::Linear(0, 0, 1, 0);
    float destroyTime = 0.2F;
    float appearenceRadius = 50.0F;
    float animationSpeed = 1.5F;
    float appearenceTotalTime = 1.0F;
    float _maxAppereanceRandomAngel = 20.0F;
    BuyCurrencyInstanceType _instanceType = BuyCurrencyInstanceType::MainMenu;
    // Cuts the running flight short.
    bool Skip = false;
    // Whether the chest-opening window has released its chest, for flights that wait on it; none counts as
    // released.
    std::function<bool()> _chestReleased;

    // (currentCount, Id): the value the counter is to show now, and the flight that produced it.
    Engine::Event<void(std::int32_t, std::int32_t)> CoinFlyEnded;
    Engine::Event<void(std::int32_t, std::int32_t)> GemFlyEnded;
    Engine::Event<void(std::int32_t, std::int32_t)> QuestPointFlyEnded;

    // The registered instance of this component's own kind, or null.
    BuyCurrencyAnimation* GetInstance() const;

    // A flight that also drives the counter from initialCount up to initialCount + count; starts nothing.
    CurrencyAnimationParams CreateAnimation(Engine::Vector2 from, const DataContainers::CurrencyServerData& currency,
                                            std::int32_t initialCount, std::int32_t count,
                                            std::optional<Engine::Vector3> toPosition = std::nullopt);
    // The same from the player's current balance of the currency.
    CurrencyAnimationParams CreateAnimation(Engine::Vector2 from, const DataContainers::CurrencyServerData& currency,
                                            std::int32_t count);

    void Animate(CurrencyAnimationParams animationParams, bool waitChest);
    void Animate(DataContainers::PriceType priceType, std::string elementTemplate, Engine::Vector2 from,
                 Engine::Vector2 to, std::int32_t count, float delay, std::function<void()> onStart,
                 std::function<void()> onEndFly, std::function<void()> onEnd);
    // Through the registered instance of this kind, to the currency's counter; the caller counts in
    // onIncrement. Nothing for a currency other than gems, gold and quest points.
    void AnimateCurrencyBuying(Engine::Vector2 from, DataContainers::PriceType priceType, std::int32_t count,
                               std::function<void()> onStart, std::function<void()> onIncrement,
                               std::function<void()> onEnd);

    void OnCoinFlyEnded(std::int32_t count, std::int32_t id);
    void OnGemFlyEnded(std::int32_t count, std::int32_t id);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Currency {
        const std::string* Template = nullptr;
        Engine::Transform* Target = nullptr;
        Engine::Image* Shine = nullptr;
        const char* CounterClip = "";
        const char* GetClip = "";
        Engine::Event<void(std::int32_t, std::int32_t)>* Landed = nullptr;
    };
    // None for a currency outside gems, gold and quest points.
    std::optional<Currency> CurrencyOf(DataContainers::PriceType priceType);

    Engine::Task<> Animation(CurrencyAnimationParams params, bool waitChest);
    Engine::Task<> DestroyAfter(Engine::Ref<Engine::GameObject> element, float seconds);
    void Bright(Engine::Image* image, const std::string& soundId);
    void Unregister();

    static inline Engine::PerWorld<Engine::Ref<BuyCurrencyAnimation>> _instance;
    static inline Engine::PerWorld<Engine::Ref<BuyCurrencyAnimation>> _battleInstance;
};

} // namespace VT::MainMenu
