/*
 * Builds and drives the bar on a card item that shows how far the offered cards bring the player
 * towards the next upgrade. AddCardItemHint assembles the objects and wires the view, and nothing
 * plays until the presenter gets SetAddCount. From there the presenter follows a chain: the shown
 * item, the binder's card for it, then that card's count and level. The item step and the card
 * step both end in PlayHint, which empties the view and plays it with fresh numbers. Both
 * components let go of their tweens or subscriptions in OnDestroy.
 */
#include "menu/shop/store/CardItemHint.h"

#include "app/TweenController.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "profile/model/CardModels.h"

#include <algorithm>

namespace VT::Shop {

using MainMenuClasses::View::BaseItemClasses::CardBinder;
using MainMenuClasses::View::BaseItemClasses::ItemDataView;

int CardUpgradeCount(const DataContainers::CardServerData& card, int level) {
    const auto balance = RecordsRegistryData::CardUpgradeBalance();
    // Without balance records the total is 0, and since Play gives up when from >= total, no bar
    // is drawn.
    if (!balance) {
        return 0;
    }
    // The level passed in is the current one, so the lookup asks for the next: at level 3 of a
    // maximum of 5 it reads the count for level 4, and at level 5 it takes the rarity's limit.
    return level < balance->GetMaxLevel(card.Rarity()) ? balance->GetCardCountToUpgrade(card.Rarity(), level + 1)
                                                       : balance->GetCardLimitCountOnMaxLevel(card.Rarity());
}

void AddCardItemHint(Engine::GameObject& item) {
    // A bar along the item's foot.
    Engine::GameObject& hint =
        Engine::PinToParent(Engine::CreateUIChild(item, "Hint"), {0.5F, 0.0F}, CardItemHintView::BarSize);
    // The view goes on the item rather than on the hint object, because the presenter, also on the
    // item, finds it with GetComponent.
    auto* view = item.AddComponent<CardItemHintView>();
    Engine::GameObject& sliderObject = Engine::StretchOverParent(Engine::CreateUIChild(hint, "Slider"));
    auto* slider = sliderObject.AddComponent<Engine::Slider>();
    // The slider stretches its fill over the fill area to its value; the handle, as wide as the bar, is
    // drawn as far as the fill reaches.
    Engine::GameObject& fillArea = Engine::StretchOverParent(Engine::CreateUIChild(sliderObject, "FillArea"));
    Engine::GameObject& fillRect = Engine::StretchOverParent(Engine::CreateUIChild(fillArea, "Fill"));
    slider->setFillRect(&Engine::RectOf(fillRect));
    view->_sliderImage = slider;
    view->_handleImage =
        Engine::StretchOverParent(Engine::CreateUIChild(sliderObject, "Handle")).AddComponent<Engine::Image>();
    // This picture is not the slider's fill rectangle made above: it carries the pattern whose uv
    // rectangle Play and SetArrowOffset change.
    view->_fill = Engine::CreateUIChild(hint, "Fill").AddComponent<Engine::RawImage>();
    view->_glow = Engine::CreateUIChild(hint, "Glow").AddComponent<Engine::RawImage>();
    auto* tweens = hint.AddComponent<TweenControllerClasses::TweenController>();
    // The name is the key Play passes to the controller, so both places must change together.
    auto& pulse = tweens->Add("GlowAlpha");
    pulse.m_Type = TweenControllerClasses::TweenAnimationType::CanvasGroupFade;
    pulse.m_CanvasGroupTarget = hint.AddComponent<Engine::CanvasGroup>();
    view->_tweenController = tweens;
    item.AddComponent<CardItemHintPresenter>();
}

// ---- CardItemHintView ----

void CardItemHintView::Play(int from, int to, int total) {
    // The bar stays as it is once the owned cards reach the total or Off was called. With from at
    // 0 or more, passing this test also means total is above 0, which the division below needs.
    // From has no other use here: the bar's length comes from to.
    if (from >= total || _isOffed) {
        return;
    }
    // Both tweens loop without end, so earlier ones must go first or two of them would write the
    // same uv offset and alpha.
    if (_arrowTween) {
        _arrowTween->Kill();
    }
    if (_glowTween) {
        _glowTween->Kill();
    }
    Engine::RawImage* fill = _fill.Get();
    Engine::RawImage* glow = _glow.Get();
    // With 8 cards owned, 5 offered and 10 needed this is 1.3; the clamp below then holds the
    // pattern at its full width.
    const float ratio = static_cast<float>(to) / static_cast<float>(total);
    if (fill) {
        // The full width is kept from the first call, because each call overwrites the picture's
        // own. With a full width of 4, a ratio of 0.5 writes 2, and reading that back next time
        // would give 1.
        if (!_uvWidth) {
            _uvWidth = fill->uvRect().width;
        }
        Engine::Rect uv = fill->uvRect();
        uv.width = *_uvWidth * std::clamp(ratio, 0.0F, 1.0F);
        fill->setUvRect(uv);
        if (glow) {
            glow->setUvRect(uv);
        }
    }
    if (Engine::Slider* slider = _sliderImage.Get()) {
        slider->setValue(ratio);
    }
    if (TweenControllerClasses::TweenController* controller = _tweenController.Get()) {
        controller->Init("GlowAlpha");
        if (const auto pulse = controller->Play("GlowAlpha")) {
            pulse->SetLoops(-1, Engine::LoopType::Yoyo);
        }
    }
    // The callbacks hold a Ref and look the view up on each tick, so a tick after the view is gone
    // does nothing.
    Engine::Ref<CardItemHintView> self(this);
    _glowTween = Engine::Tweens::To([] { return 0.0F; },
                                    [self](float alpha) {
                                        CardItemHintView* live = self.Get();
                                        if (Engine::RawImage* picture = live ? live->_glow.Get() : nullptr) {
                                            // The colour is read afresh so that only its alpha
                                            // changes.
                                            Engine::Color color = picture->color();
                                            color.a = alpha;
                                            picture->setColor(color);
                                        }
                                    },
                                    1.0F, GlowDuration);
    _glowTween->SetEase(Engine::Ease::OutQuad).SetLoops(-1, Engine::LoopType::Yoyo).SetLink(gameObject());
    // The tween's getter starts from this value, so the offset runs from 1 down to 0 in
    // ArrowDuration and then jumps back to 1.
    _animationValue = 1.0F;
    _arrowTween = Engine::Tweens::To([self] { return self.Get() ? self.Get()->_animationValue : 0.0F; },
                                     [self](float offset) {
                                         if (CardItemHintView* live = self.Get()) {
                                             live->SetArrowOffset(offset);
                                         }
                                     },
                                     0.0F, ArrowDuration);
    _arrowTween->SetEase(Engine::Ease::Linear).SetLoops(-1, Engine::LoopType::Restart).SetLink(gameObject());
    Engine::Image* handle = _handleImage.Get();
    Engine::Slider* slider = _sliderImage.Get();
    // This has to follow setValue, as it measures the fill rectangle the slider sizes. A fill 120
    // wide under a handle 200 wide gives 0.6; a handle without width gets 0 instead of a division
    // by zero.
    if (handle && slider && slider->fillRect()) {
        const float handleWidth = Engine::RectOf(handle->gameObject()).rect().width;
        handle->setFillAmount(handleWidth > 0.0F ? slider->fillRect()->rect().width / handleWidth : 0.0F);
    }
}

// Moves fill and glow by the same offset so their patterns stay aligned. Only x is written, which
// keeps the width Play chose for the ratio.
void CardItemHintView::SetArrowOffset(float offset) {
    _animationValue = offset;
    for (Engine::RawImage* picture : {_fill.Get(), _glow.Get()}) {
        if (picture) {
            Engine::Rect uv = picture->uvRect();
            uv.x = offset;
            picture->setUvRect(uv);
        }
    }
}

// Empties the bar and ends its animation but leaves _isOffed alone, so a later Play can start
// again.
void CardItemHintView::Stop() {
    if (Engine::Slider* slider = _sliderImage.Get()) {
        slider->setValue(0.0F);
    }
    if (TweenControllerClasses::TweenController* controller = _tweenController.Get()) {
        Engine::Tweens::Kill(controller);
    }
    if (auto arrow = std::exchange(_arrowTween, nullptr)) {
        arrow->Kill();
    }
    if (Engine::Image* handle = _handleImage.Get()) {
        handle->setFillAmount(0.0F);
    }
    if (_glowTween) {
        _glowTween->Kill();
    }
}

// One way: nothing in the class clears the flag, so from here on each Play returns at once.
void CardItemHintView::Off() {
    _isOffed = true;
    Stop();
}

void CardItemHintView::OnDestroy() {
    for (auto* tween : {&_arrowTween, &_glowTween}) {
        if (auto running = std::exchange(*tween, nullptr)) {
            running->Kill();
        }
    }
}

// ---- CardItemHintPresenter ----

ICardItemHintView* CardItemHintPresenter::View() {
    // A failed lookup is not remembered, so the next call tries again. The pointer is borrowed,
    // not owned.
    if (!_cardItemHintView) {
        _cardItemHintView = GetComponent<ICardItemHintView>();
    }
    return _cardItemHintView;
}

void CardItemHintPresenter::SetAddCount(int addCount) {
    // Stored first, because the handler called at the end of this method reads it.
    _addCount = addCount;
    // A second call starts over from the shown item with the new count.
    if (ItemDataView* view = _itemDataView.Get(); view && _followingItem) {
        view->ItemDataObservation().Unsubscribe({this, &CardItemHintPresenter::ItemDataChangedHandler});
        _followingItem = false;
    }
    // Looked up only after the old view was left, since unsubscribing needs the previous
    // reference.
    _cardBinder = GetComponent<CardBinder>();
    _itemDataView = GetComponent<ItemDataView>();
    if (ItemDataView* view = _itemDataView.Get()) {
        const ItemDataView::ItemHandler handler{this, &CardItemHintPresenter::ItemDataChangedHandler};
        _followingItem = true;
        view->ItemDataObservation().Subscribe(handler);
        // Called by hand so that the item already shown gets its hint without waiting for a
        // change.
        ItemDataChangedHandler(view, nullptr, view->ItemData());
    }
}

void CardItemHintPresenter::ItemDataChangedHandler(ItemDataView*, Item, Item newItem) {
    const auto* card = dynamic_cast<const DataContainers::CardServerData*>(newItem.get());
    if (!card) {
        return;
    }
    // Starts as if no card were owned, at level 0: an offer of 3 plays from 0 to 3. An owned card
    // found through the binder replaces this hint afterwards.
    PlayHint(0, _addCount, CardUpgradeCount(*card, 0));
    CardBinder* binder = _cardBinder.Get();
    if (!binder) {
        return;
    }
    const Engine::Delegate<void(CardPtr, CardPtr)> handler{this, &CardItemHintPresenter::CardDetectedHandler};
    // This handler runs for each new item, so the old registration is removed first to keep just
    // one on the binder.
    if (_followingBinder) {
        binder->CardObservation().OnChanged() -= handler;
    }
    binder->CardObservation().OnChanged() += handler;
    _followingBinder = true;
    binder->CardObservation().Flush(handler);
}

void CardItemHintPresenter::CardDetectedHandler(CardPtr, CardPtr newCard) {
    if (!newCard) {
        // Not owned: the first hint stays.
        return;
    }
    // FollowCard works on _currentCard, so the old card must be left before the pointer is
    // replaced, or its handlers would stay attached.
    FollowCard(false);
    _currentCard = std::move(newCard);
    FollowCard(true);
    // The handler ignores its arguments and reads the model, so zeros will do.
    CardDataChangedHandler(0, 0);
}

void CardItemHintPresenter::FollowCard(bool follow) {
    // The flag mirrors the real subscription state, which makes repeated calls harmless and keeps
    // the handler from being added twice.
    if (!_currentCard || follow == _followingCard) {
        return;
    }
    const Engine::Delegate<void(std::int32_t, std::int32_t)> handler{this,
                                                                     &CardItemHintPresenter::CardDataChangedHandler};
    if (follow) {
        _currentCard->Count().OnChanged() += handler;
        _currentCard->Level().OnChanged() += handler;
    } else {
        _currentCard->Count().OnChanged() -= handler;
        _currentCard->Level().OnChanged() -= handler;
    }
    _followingCard = follow;
}

void CardItemHintPresenter::CardDataChangedHandler(std::int32_t, std::int32_t) {
    const CardBinder* binder = _cardBinder.Get();
    ItemDataView* view = _itemDataView.Get();
    const auto item = view ? view->ItemData() : nullptr;
    const auto* card = dynamic_cast<const DataContainers::CardServerData*>(item.get());
    if (!_currentCard || !binder || !card) {
        return;
    }
    const int count = _currentCard->Count().Value();
    // With 12 cards owned, 5 offered and 20 needed this plays (12, 17, 20), a bar filled to 0.85.
    PlayHint(count, count + _addCount, CardUpgradeCount(*card, _currentCard->Level().Value()));
}

void CardItemHintPresenter::PlayHint(int from, int to, int total) {
    if (ICardItemHintView* view = View()) {
        // Play may return without drawing, so stopping first leaves an empty bar in that case
        // rather than the previous hint.
        view->Stop();
        view->Play(from, to, total);
    }
}

void CardItemHintPresenter::StopAnimation() {
    if (ICardItemHintView* view = View()) {
        view->Stop();
    }
}

// Unlike StopAnimation, after which the next change of item, count or level plays again, this
// silences the view for good.
void CardItemHintPresenter::AnimationOff() {
    if (ICardItemHintView* view = View()) {
        view->Off();
    }
}

void CardItemHintPresenter::OnDestroy() {
    if (ItemDataView* view = _itemDataView.Get(); view && _followingItem) {
        view->ItemDataObservation().Unsubscribe({this, &CardItemHintPresenter::ItemDataChangedHandler});
    }
    _followingItem = false;
    if (CardBinder* binder = _cardBinder.Get(); binder && _followingBinder) {
        binder->CardObservation().OnChanged() -= {this, &CardItemHintPresenter::CardDetectedHandler};
    }
    _followingBinder = false;
    // Must come before the pointer is cleared, because FollowCard does nothing without a card.
    FollowCard(false);
    _currentCard = nullptr;
}

} // namespace VT::Shop
