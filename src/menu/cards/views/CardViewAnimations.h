#pragma once

// Small visual behaviours of card item views and collection tiles: the tile's fade, its flight to a
// placeholder, the legendary loops, the ready-for-upgrade arrow, pulsing images and the upgrade hint.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/cards/views/ItemDataView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sequence;
class Transform;
class Tween;
} // namespace Engine

namespace VT::TweenControllerClasses {
class TweenController;
}

namespace VT {
using TweenControllerClasses::TweenController;
namespace DataContainers {
class CardViewSettings;
}
} // namespace VT

namespace VT::MainMenuClasses::View::BaseItemClasses {

class AlignmentController;
class CardBinder;
class CardSelectedView;
class ACardCountView;

// A collection tile's group alpha, faded to the selected or unselected value, or set at once.
class CardFadingView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    std::shared_ptr<const DataContainers::CardViewSettings> _cardViewSettings;

    void FadeHandler();
    void AppearHandler();
    // Wins over a running fade.
    void ChangeAlphaHandler(float value);
    bool IsFading() const { return _doFadeTween != nullptr; }

protected:
    void OnDestroy() override { StopFade(); }

private:
    void FadeTo(float alpha);
    void StopFade();

    std::shared_ptr<Engine::Tween> _doFadeTween;
};

// Flies a collection tile to a target node at a fixed speed, with its alignment paused on the way.
class ItemMovingView : public Engine::MonoBehaviour {
public:
    static constexpr float ArrivalDistance = 0.05F;

    float _moveSpeed = 6500.0F;
    Engine::Event<void()> OnAnimationStarted;
    Engine::Event<void()> OnAnimationEnded;

    void Move(Engine::Transform* target, bool immediately);
    bool IsMoving() const { return _animationStarted; }

protected:
    void LateUpdate() override;

private:
    AlignmentController* Alignment();
    void Finish();

    Engine::Ref<Engine::Transform> _target;
    Engine::Vector3 _targetPosition;
    bool _animationStarted = false;
    bool _alignmentLookedUp = false;
    Engine::Ref<AlignmentController> _alignmentController;
};

// Light, spin and sparkle loops while the item view shows a legendary card.
class CardLegendaryAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> _lightTransform;
    Engine::Ref<Engine::Image> _lightImage;
    Engine::Ref<Engine::Transform> _spinTransform;
    Engine::Ref<Engine::Image> _spinImage;
    Engine::Ref<Engine::Image> _sparkleImage;
    float _rotateFadeDuration = 4.5F;
    float _sparkleFadeDuration = 0.5F;
    float _sparkleFadePause = 3.0F;

    bool IsPlaying() const { return _isPlaying; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ItemChanged(ItemDataView* view, ItemDataView::Item oldItem, ItemDataView::Item newItem);
    void Play();
    void Stop();
    void MakeTweens();
    void ShowObjects(bool shown);

    Engine::Ref<ItemDataView> _itemDataView;
    bool _subscribed = false;
    bool _isPlaying = false;
    std::shared_ptr<Engine::Tween> _lightRotation;
    std::shared_ptr<Engine::Tween> _lightFade;
    std::shared_ptr<Engine::Tween> _spinRotation;
    std::shared_ptr<Engine::Tween> _spinFade;
    std::shared_ptr<Engine::Sequence> _sparkle;
};

// A bobbing upgrade arrow and a pulsing fill glow while the tile's count view reports the card ready.
class CardReadyForUpgradeAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _upgradeArrow;
    Engine::Ref<Engine::Image> _fillGlow;
    float _upgradeArrowStartY = 0.0F;
    float _upgradeArrowOffset = 0.0F;
    float _speed = 2.0F;

    void TriggerAnimation();
    void StopArrowAnimation();
    void Selected();
    void Unselected();
    bool IsPlaying() const { return _isPlaying; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Play();
    void ShowArrow(bool shown);
    Engine::Task<> Bobbing();

    bool _isPlaying = false;
    bool _animationTrigger = false;
    Engine::TaskHandle _routine;
    Engine::Ref<ACardCountView> _countView;
    Engine::Ref<CardSelectedView> _selectedView;
};

// Pulses every image of the list in alpha, white, once a frame.
class ImageShiningView : public Engine::MonoBehaviour {
public:
    float _speed = 1.0F;
    std::vector<Engine::Ref<Engine::Image>> _imageArray;

protected:
    void Update() override;
};

// A hint loop over the mask toward the copies the owned card's next upgrade needs.
class CardHintingAnimation : public Engine::MonoBehaviour {
public:
    static constexpr const char* MoveHint = "MoveHint";
    static constexpr const char* MoveGlow = "MoveGlow";
    static constexpr const char* GlowAlpha = "GlowAlpha";

    bool CanPlay = true;
    Engine::Ref<Engine::Image> _maskImage;

    void UpdateCardCount(const std::string& cardId, std::int32_t cardLevel, std::int32_t count);
    // The copies for the next level, or the limit held at the rarity's maximum level; -1 for an unknown card.
    std::int32_t GetCardUpgradeCount(const std::string& cardId, std::int32_t cardLevel) const;
    void TestPlay();
    void TestStop() { Stop(); }

    std::optional<std::int32_t> Count() const { return _count; }
    std::int32_t TotalCount() const { return _totalCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using CardPtr = std::shared_ptr<Models::CardModel>;

    void ItemChanged(ItemDataView* view, ItemDataView::Item oldItem, ItemDataView::Item newItem);
    void CardChanged(CardPtr oldCard, CardPtr newCard);
    void ValueChanged(std::int32_t oldValue, std::int32_t newValue);
    void FollowCard(bool follow);
    void ChangeCount(std::int32_t count);
    void TryPlay();
    void Play(std::int32_t from, std::int32_t to, std::int32_t total);
    void Stop();

    Engine::Ref<TweenController> _tweenController;
    Engine::Ref<CardBinder> _binder;
    Engine::Ref<ItemDataView> _itemDataView;
    bool _subscribed = false;
    bool _followingBinder = false;
    CardPtr _currentCard;
    std::optional<std::int32_t> _count;
    std::optional<std::int32_t> _fakeCount;
    std::int32_t _totalCount = -1;
};

} // namespace VT::MainMenuClasses::View::BaseItemClasses
