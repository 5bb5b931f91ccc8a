/*
 * Declares a small event interface, a base that stores its two events, and two views that raise
 * them through the base's protected methods. CardCountView keeps itself current from the bound
 * item and card, and can also be drawn directly with SetCount. CardFillingAnimation is driven from
 * outside: Initialize fixes the range, then PlayAnimation or Skip shows it.
 */
#pragma once

// A card's copies over the copies its next upgrade needs, with a bar that takes the ready fill once enough
// are owned: live on a card item (CardCountView), or animated over a reward (CardFillingAnimation).

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "menu/cards/views/ItemDataView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Image;
class Sprite;
class Text;
class Tween;
} // namespace Engine

namespace VT::TweenControllerClasses {
class TweenController;
}

namespace VT {
using TweenControllerClasses::TweenController;
namespace DataContainers {
class CardServerData;
class CardViewResources;
} // namespace DataContainers
} // namespace VT

namespace VT::MainMenuClasses::View::BaseItemClasses {

// Lets listeners react to a card becoming upgradable without knowing which view reports it.
class ICardCountView {
public:
    virtual ~ICardCountView() = default;
    virtual Engine::Event<void()>& OnReadyForUpgrade() = 0;
    virtual Engine::Event<void()>& OnNonReadyForUpgrade() = 0;
    virtual void CanReadyForUpgrade() = 0;
};

// The events are private, so derived views raise them only through the two protected methods.
class ACardCountView : public Engine::MonoBehaviour, public ICardCountView {
public:
    Engine::Event<void()>& OnReadyForUpgrade() override { return _onReadyForUpgrade; }
    Engine::Event<void()>& OnNonReadyForUpgrade() override { return _onNonReadyForUpgrade; }

protected:
    void ReadyForUpgrade() { _onReadyForUpgrade.Invoke(); }
    void NonReadyForUpgrade() { _onNonReadyForUpgrade.Invoke(); }

private:
    Engine::Event<void()> _onReadyForUpgrade;
    Engine::Event<void()> _onNonReadyForUpgrade;
};

// The fill of count over needed, clamped to 0..1 and kept to two decimals, halves to even.
float CountFill(std::int32_t count, std::int32_t needed);

class CardCountView : public ACardCountView {
public:
    Engine::Ref<Engine::Image> _fillImage;
    Engine::Ref<Engine::Text> _countText;
    std::shared_ptr<const DataContainers::CardViewResources> _resources;

    // False stops following the owned card and keeps the last drawing; true follows again and redraws.
    void SetBind(bool bind);
    // Against the copies the local player's card needs next (level 1 when unknown).
    void SetCount(std::int32_t count, const std::string& cardId);
    // Draws exactly what it is given and raises one of the two events. While the view is bound,
    // the next change of the followed card draws over it.
    void SetCount(std::int32_t count, std::int32_t needed, bool isMaxLevel);
    // Does nothing because SetCount already raises the event with each drawing.
    void CanReadyForUpgrade() override {}
    bool IsReadyForUpgrade() const { return _isReadyForUpgrade; }
    // Updated only when a followed card is drawn; direct SetCount calls don't change it.
    bool IsMaxLevel() const { return _isMaxLevel; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using CardPtr = std::shared_ptr<Models::CardModel>;

    void ItemChanged(ItemDataView* view, ItemDataView::Item oldItem, ItemDataView::Item newItem);
    void CardChanged(CardPtr oldCard, CardPtr newCard);
    void ValueChanged(std::int32_t oldValue, std::int32_t newValue);
    void Follow(bool follow);
    void UpdateCount(const std::string& cardId, std::int32_t level, std::int32_t count);

    Engine::Ref<CardBinder> _binder;
    Engine::Ref<ItemDataView> _view;
    bool _subscribed = false;
    CardPtr _card;
    // True only while the value handlers are attached to _card.
    bool _following = false;
    // The caller's wish to follow, kept apart from _following so that it survives a change of card
    // or having none.
    bool _bound = true;
    bool _isReadyForUpgrade = false;
    bool _isMaxLevel = false;
};

class CardFillingAnimation : public ACardCountView {
public:
    static constexpr const char* ShowReadyToUpgradeArrow = "ShowReadyToUpgradeArrow";
    static constexpr const char* PlayFillingImageFlashScale = "PlayFillingImageFlashScale";
    static constexpr const char* PlayFillingImageFlashFade = "PlayFillingImageFlashFade";
    static constexpr const char* CountSound = "count_cards";

    std::string _cardCountLabelFormat;
    std::string _coinAmountLabelFormat;
    Engine::Ref<Engine::Text> _countLabel;
    Engine::Ref<Engine::Text> _coinLabel;
    Engine::Ref<Engine::Image> _fillImage;
    std::shared_ptr<Engine::Sprite> _fullSprite;
    std::shared_ptr<const DataContainers::CardViewResources> _rarityResources;
    // Raised when the bar's tween completes, if the final count allows an upgrade. The skipped
    // variant is raised by Skip instead.
    Engine::Event<void()> _onCardReadyToUpgrade;
    Engine::Event<void()> _onCardReadyToUpgradeSkipped;
    // Comes after the ready event when both apply.
    Engine::Event<void()> _onNewCard;
    Engine::Event<void()> _onNewCardSkipped;

    // updated: the profile already holds the reward.
    void Initialize(std::int32_t rewardAmount, bool updated);
    // Needs a prior Initialize for its range.
    void PlayAnimation();
    void Skip();
    void CanReadyForUpgrade() override;

    std::int32_t From() const { return _from; }
    std::int32_t To() const { return _to; }
    std::int32_t Full() const { return _full; }
    bool IsNew() const { return _isNew; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ItemChanged(ItemDataView* view, ItemDataView::Item oldItem, ItemDataView::Item newItem);
    void Subscribe();
    void Recolor();
    void SetFill(float fill);
    float Fill() const;
    void ShowCount(std::int32_t count);
    bool ReachesFull() const;
    TweenController* Controller();

    // Copies shown at the start; _to is the number at the end, already cut to the cap.
    std::int32_t _from = 0;
    std::int32_t _to = 0;
    // Copies that make the bar full: the next level's need, or the limit at the top level.
    std::int32_t _full = 0;
    // Keeps ReachesFull false, so a full bar at the top level doesn't announce an upgrade.
    bool _onMaxLevel = false;
    // Allows one flash per Initialize, as the fill stays at or above full for several updates.
    bool _fullFlashShown = false;
    bool _isNew = false;
    Engine::Ref<ItemDataView> _view;
    bool _subscribed = false;
    // Null until a card item arrives.
    std::shared_ptr<DataContainers::CardServerData> _card;
    // Looked up on first use by Controller and then reused.
    Engine::Ref<TweenController> _controller;
};

} // namespace VT::MainMenuClasses::View::BaseItemClasses
