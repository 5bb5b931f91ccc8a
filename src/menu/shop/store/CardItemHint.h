#pragma once

// The progress hint of a card offered in the store: a bar filled to the player's cards plus the offered ones,
// out of what the card's next level needs, with a glowing, moving arrow pattern.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "menu/cards/views/ItemDataView.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Engine {
class GameObject;
class Image;
class RawImage;
class Slider;
class Tween;
} // namespace Engine

namespace VT {
class Identified;
namespace Models {
class CardModel;
}
namespace DataContainers {
class CardServerData;
}
namespace TweenControllerClasses {
class TweenController;
}
} // namespace VT

namespace VT::Shop {

class ICardItemHintView {
public:
    virtual ~ICardItemHintView() = default;
    virtual void Play(int from, int to, int total) = 0;
    virtual void Off() = 0;
    virtual void Stop() = 0;
};

class CardItemHintView : public Engine::MonoBehaviour, public ICardItemHintView {
public:
    static constexpr float GlowDuration = 0.4F;
    static constexpr float ArrowDuration = 1.9F;
    static constexpr Engine::Vector2 BarSize{200.0F, 24.0F};

    Engine::Ref<TweenControllerClasses::TweenController> _tweenController;
    Engine::Ref<Engine::Slider> _sliderImage;
    Engine::Ref<Engine::Image> _handleImage;
    Engine::Ref<Engine::RawImage> _fill;
    Engine::Ref<Engine::RawImage> _glow;

    void Play(int from, int to, int total) override;
    void Off() override;
    void Stop() override;
    bool IsOffed() const { return _isOffed; }

protected:
    void OnDestroy() override;

private:
    void SetArrowOffset(float offset);

    bool _isOffed = false;
    std::shared_ptr<Engine::Tween> _glowTween;
    std::shared_ptr<Engine::Tween> _arrowTween;
    float _animationValue = 0.0F;
    std::optional<float> _uvWidth;
};

class ICardItemHintPresenter {
public:
    virtual ~ICardItemHintPresenter() = default;
    virtual void SetAddCount(int addCount) = 0;
    virtual void StopAnimation() = 0;
    virtual void AnimationOff() = 0;
};

class CardItemHintPresenter : public Engine::MonoBehaviour, public ICardItemHintPresenter {
public:
    void SetAddCount(int addCount) override;
    void StopAnimation() override;
    void AnimationOff() override;

protected:
    void OnDestroy() override;

private:
    using Item = MainMenuClasses::View::BaseItemClasses::ItemDataView::Item;
    using CardPtr = std::shared_ptr<Models::CardModel>;

    void ItemDataChangedHandler(MainMenuClasses::View::BaseItemClasses::ItemDataView*, Item oldItem, Item newItem);
    void CardDetectedHandler(CardPtr oldCard, CardPtr newCard);
    void CardDataChangedHandler(std::int32_t, std::int32_t);
    void FollowCard(bool follow);
    void PlayHint(int from, int to, int total);
    ICardItemHintView* View();

    Engine::Ref<MainMenuClasses::View::BaseItemClasses::CardBinder> _cardBinder;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _itemDataView;
    CardPtr _currentCard;
    bool _followingCard = false;
    bool _followingItem = false;
    bool _followingBinder = false;
    int _addCount = 0;
    ICardItemHintView* _cardItemHintView = nullptr;
};

// The hint's parts on a card item view (one with an item data view and a card binder): a slider with its
// handle, the fill and its glow, the view and its presenter.
void AddCardItemHint(Engine::GameObject& item);

// The cards a card needs at a level: those for the next level, or the rarity's limit at the maximum level.
int CardUpgradeCount(const DataContainers::CardServerData& card, int level);

} // namespace VT::Shop
