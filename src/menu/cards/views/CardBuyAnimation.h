#pragma once

// The card buy window's ceremony: the checkmark replaces the buy button, glows pulse over the card, the
// bought copies fly into it one by one while the copies-left counter drops and the owned count rises, then
// the card moves aside and the OK button comes up.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class RectTransform;
class Sequence;
class Text;
class Tween;
} // namespace Engine

namespace VT::TweenControllerClasses {
class TweenController;
}

namespace VT {
using TweenControllerClasses::TweenController;
}

namespace VT::MainMenuClasses::View::BaseItemClasses {

class CardCountView;
class ItemDataView;

// What the shop's buy-card view drives: Init when it draws the card, Play on a purchase, ResetWindow when it
// clears the window; OnAnimationFinish lets its count view follow the profile again.
class ICardBuyAnimation {
public:
    using Handler = Engine::Delegate<void()>;

    virtual ~ICardBuyAnimation() = default;
    virtual void AddOnAnimationFinish(Handler handler) = 0;
    virtual void RemoveOnAnimationFinish(const Handler& handler) = 0;
    virtual void Init(std::int32_t duplicateCount, std::shared_ptr<DataContainers::CardServerData> cardServerData,
                      CardCountView* cardCountView) = 0;
    virtual void Play() = 0;
    virtual void ResetWindow() = 0;
};

// The copies shown so far for a count tween's value: value / perView × copiesPerView to the nearest whole
// number, halves to the even one.
std::int32_t CopiesArrived(float value, float perView, float copiesPerView);

class CardBuyAnimation : public Engine::MonoBehaviour, public ICardBuyAnimation {
public:
    static constexpr const char* CountSound = "count_cards";

    std::int32_t _maxDuplicateCount = 5;
    // The object template of the small copy view (an item view).
    std::string _itemBuyDuplicateCardViewTemplate;
    Engine::Ref<Engine::RectTransform> _targetItem;
    Engine::Ref<Engine::RectTransform> _duplicateTransform;
    Engine::Ref<Engine::RectTransform> _closeButton;
    Engine::Ref<Engine::RectTransform> _afterPurchaseTransform;
    Engine::Ref<Engine::Text> _countText;
    Engine::UIEvent<std::string> _onShowOkBtn;
    float _startInterval = 0.15F;
    float _moveDuration = 0.4F;
    float _scalingStartInterval = 0.1F;
    float _afterPurchaseMoveDuration = 0.4F;
    float _duplicateMovingDuration = 0.3F;
    float _scaleDuration = 0.55F;
    float _fadeDuration = 0.55F;
    float _scaleTargetDuration = 0.1F;

    void AddOnAnimationFinish(Handler handler) override { _onAnimationFinish += std::move(handler); }
    void RemoveOnAnimationFinish(const Handler& handler) override { _onAnimationFinish -= handler; }
    void Init(std::int32_t duplicateCount, std::shared_ptr<DataContainers::CardServerData> cardServerData,
              CardCountView* cardCountView) override;
    void Play() override;
    void ResetWindow() override;

    std::size_t DuplicateViewCount() const { return _duplicateCardViewList.size(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { StopAnimations(); }

private:
    void StopAnimations();
    void PlayArrowLoop();
    void StartCopies();
    std::shared_ptr<Engine::Sequence> CopyMove(Engine::GameObject& copy, std::size_t index, bool last);
    void CountCopies(float value, float total);
    void AfterCopies();
    void ShowOkButton();

    Engine::Ref<TweenController> _tweenController;
    std::vector<Engine::Ref<ItemDataView>> _duplicateCardViewList;
    Engine::Vector2 _targetItemDefaultPosition;
    std::int32_t _duplicateCardCount = 0;
    std::int32_t _balanceCardDuplicate = 0;
    Engine::Ref<CardCountView> _cardCountView;
    std::string _cardId;
    DataContainers::CardRarity _rarity = DataContainers::CardRarity::Common;
    std::optional<std::int32_t> _playerCardCount;
    std::shared_ptr<Engine::Sequence> _showOkButtonSequence;
    std::shared_ptr<Engine::Sequence> _showCheckmarkSequence;
    std::shared_ptr<Engine::Sequence> _showPurchasedTextSequence;
    // Also stopped with the rest: a reset mid-way must not let the glows or the counter start the copies.
    std::shared_ptr<Engine::Sequence> _glowSequence;
    std::shared_ptr<Engine::Tween> _countTween;
    std::vector<std::shared_ptr<Engine::Sequence>> _duplicatesMoveSequencesList;
    Engine::Event<void()> _onAnimationFinish;
};

} // namespace VT::MainMenuClasses::View::BaseItemClasses
