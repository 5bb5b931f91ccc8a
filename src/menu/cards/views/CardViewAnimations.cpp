/*
 * Runs the visual effects of menu card tiles: group fades, a flight to a target node, legendary
 * light loops, a bobbing upgrade arrow, pulsing images and a hint over a mask. The components
 * share helpers but no state; they keep their own flags and tween handles. The legendary, upgrade
 * and hint components subscribe in Awake, start or stop on the events they receive, and
 * unsubscribe in OnDestroy. Fades and flights begin when a handler or Move is called, and the
 * flight then advances in LateUpdate. Widget references are resolved at the moment of use and a
 * null one is skipped.
 */
#include "menu/cards/views/CardViewAnimations.h"

#include "app/TweenController.h"
#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/cards/views/Alignment.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/CompactCardViews.h"
#include "profile/model/CardModels.h"

#include <cmath>
#include <utility>

namespace VT::MainMenuClasses::View::BaseItemClasses {
namespace {

// Reads the colour back and replaces only its alpha, so the tint set on the graphic survives.
void SetGraphicAlpha(Engine::Graphic& graphic, float alpha) {
    Engine::Color color = graphic.color();
    color.a = alpha;
    graphic.setColor(color);
}

// Switches the whole game object, not just the component. An empty reference is a no-op, which
// lets a tile lack some of its decorations.
template <class T> void ShowObject(const Engine::Ref<T>& ref, bool active) {
    if (T* component = ref.Get()) {
        component->gameObject().SetActive(active);
    }
}

void PauseKept(const std::shared_ptr<Engine::Tween>& tween) {
    if (tween) {
        tween->Pause();
    }
}

// Rewinds to the start instead of resuming where PauseKept left off. A null handle means the
// widget was missing when the tweens were made.
void RestartKept(const std::shared_ptr<Engine::Tween>& tween) {
    if (tween) {
        tween->Restart();
    }
}

// Leaves the caller's handle as it is; a caller that tests the handle later has to clear it, as
// StopFade does.
void KillKept(const std::shared_ptr<Engine::Tween>& tween) {
    if (tween && tween->IsActive()) {
        tween->Kill();
    }
}

// An endless loop kept between plays: made paused, never killed by completing.
template <class T> std::shared_ptr<T> Kept(std::shared_ptr<T> tween, Engine::LoopType loops) {
    // A loop count of -1 repeats without end. The returned pointer is the same tween, so callers
    // can go on to set its ease.
    tween->SetLoops(-1, loops).SetAutoKill(false);
    tween->Pause();
    return tween;
}

// (sin(time × speed) + 1) / 2: 0..1 and back.
float PulseNow(float speed) {
    // The phase comes from the shared clock, so views with equal speed pulse in step. At time 0
    // the result is 0.5; with speed 2 a full cycle takes about 3.14 seconds.
    return (std::sin(Engine::Time::time() * speed) + 1.0F) * 0.5F;
}

} // namespace

// ---- CardFadingView ----

void CardFadingView::FadeHandler() {
    if (_cardViewSettings) {
        FadeTo(_cardViewSettings->UnselectedAlpha);
    }
}

void CardFadingView::AppearHandler() {
    if (_cardViewSettings) {
        FadeTo(_cardViewSettings->SelectedAlpha);
    }
}

void CardFadingView::ChangeAlphaHandler(float value) {
    // A fade left running would write its own alpha over the value set below.
    StopFade();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(value);
    }
}

// Dereferences _cardViewSettings unchecked, so callers test it first. The old fade is ended before
// the group is looked up, so without a group IsFading() turns false.
void CardFadingView::FadeTo(float alpha) {
    StopFade();
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) {
        return;
    }
    _doFadeTween = Engine::Tweens::FadeTo(*group, alpha, _cardViewSettings->SetAlphaDuration);
    // The callback holds the view through a Ref instead of a raw this, and the tween through a
    // weak pointer: a shared one stored in the tween's own callback would keep the tween alive for
    // good.
    Engine::Ref<CardFadingView> self(this);
    std::weak_ptr<Engine::Tween> made = _doFadeTween;
    _doFadeTween->OnComplete([self, made] {
        // Only the fade that finished is forgotten, not one started after it.
        if (CardFadingView* view = self.Get(); view && view->_doFadeTween == made.lock()) {
            view->_doFadeTween = nullptr;
        }
    });
}

void CardFadingView::StopFade() {
    // The field is emptied before the kill, so IsFading() is already false while the tween is
    // being ended.
    KillKept(std::exchange(_doFadeTween, nullptr));
}

// ---- ItemMovingView ----

AlignmentController* ItemMovingView::Alignment() {
    // The flag remembers that the lookup was made, even when it found nothing, so a tile without
    // the component is not searched again. A component added after the first call goes unnoticed.
    if (!_alignmentLookedUp) {
        _alignmentLookedUp = true;
        _alignmentController = GetComponent<AlignmentController>();
    }
    return _alignmentController.Get();
}

// An immediate move finishes within this call and raises both events. Otherwise the call only arms
// _animationStarted, and LateUpdate carries the tile until Finish raises the end event.
void ItemMovingView::Move(Engine::Transform* target, bool immediately) {
    _target = target;
    if (target) {
        _targetPosition = target->position();
    }
    OnAnimationStarted.Invoke();
    if (immediately) {
        if (_animationStarted) {
            // A running flight ends here: the alignment it paused takes over again.
            _animationStarted = false;
            if (AlignmentController* alignment = Alignment()) {
                alignment->CanUpdating(true);
            }
        }
        // With a null target an immediate move leaves the tile in place but still reports its end.
        if (target) {
            transform().setPosition(_targetPosition);
        }
        OnAnimationEnded.Invoke();
        return;
    }
    // LateUpdate does not run on an inactive object, so a flight armed here would hang with the
    // alignment paused.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    // The alignment also positions the tile; left running, it would work against the steps made in
    // LateUpdate.
    if (AlignmentController* alignment = Alignment()) {
        alignment->CanUpdating(false);
    }
    _animationStarted = true;
}

void ItemMovingView::LateUpdate() {
    if (!_animationStarted) {
        return;
    }
    Engine::Transform* target = _target.Get();
    if (!target) {
        // The target went away: the tile stays where it is and follows its placeholder again.
        _animationStarted = false;
        if (AlignmentController* alignment = Alignment()) {
            alignment->CanUpdating(true);
        }
        return;
    }
    // Read anew each frame, so a target that moves during the flight is followed.
    _targetPosition = target->position();
    Engine::Transform& tile = transform();
    const Engine::Transform* parent = tile.parent();
    // The step is taken in the parent's space, which makes _moveSpeed local units per second: 6500
    // over a 0.016 second frame is 104 units. For a tile without a parent, local and world
    // positions coincide.
    const Engine::Vector3 local = parent ? parent->InverseTransformPoint(_targetPosition) : _targetPosition;
    tile.setLocalPosition(
        Engine::Vector3::MoveTowards(tile.localPosition(), local, Engine::Time::deltaTime() * _moveSpeed));
    // Arrival is measured in world space, unlike the step. MoveTowards does not overshoot, so the
    // tile cannot swing back and forth around the target.
    if (Engine::Vector3::Distance(tile.position(), _targetPosition) < ArrivalDistance) {
        Finish();
    }
}

void ItemMovingView::Finish() {
    // Cleared before the event is raised, so a listener that calls Move again from
    // OnAnimationEnded keeps its new flight.
    _animationStarted = false;
    if (AlignmentController* alignment = Alignment()) {
        alignment->CanUpdating(true);
    }
    OnAnimationEnded.Invoke();
}

// ---- CardLegendaryAnimation ----

void CardLegendaryAnimation::Awake() {
    _itemDataView = GetComponent<ItemDataView>();
    if (ItemDataView* view = _itemDataView.Get()) {
        _subscribed = true;
        const ItemDataView::ItemHandler handler{this, &CardLegendaryAnimation::ItemChanged};
        // Flush follows Subscribe so that an item set before this Awake is handled too, not only
        // later changes.
        view->ItemDataObservation().Subscribe(handler).Flush(handler);
    }
}

void CardLegendaryAnimation::OnDestroy() {
    if (ItemDataView* view = _itemDataView.Get(); view && _subscribed) {
        view->ItemDataObservation().Unsubscribe({this, &CardLegendaryAnimation::ItemChanged});
    }
    _subscribed = false;
    // The kept loops are endless and have auto-kill off, so they do not end by themselves and must
    // be killed with the component.
    KillKept(_lightRotation);
    KillKept(_lightFade);
    KillKept(_spinRotation);
    KillKept(_spinFade);
    KillKept(_sparkle);
}

void CardLegendaryAnimation::ItemChanged(ItemDataView*, ItemDataView::Item, ItemDataView::Item newItem) {
    // Stopping first means that a change from one legendary card to another restarts the loops.
    // The cast yields null for an empty item or one that is not a card, and then the effect stays
    // off.
    Stop();
    const auto* card = dynamic_cast<const DataContainers::CardServerData*>(newItem.get());
    if (card && card->Rarity() == DataContainers::CardRarity::Legendary) {
        Play();
    }
}

// Builds the loops once, on the first Play. _sparkle doubles as the "already made" mark because it
// is created whether or not its image exists; a widget assigned after that gets no loop.
void CardLegendaryAnimation::MakeTweens() {
    if (_sparkle) {
        return;
    }
    const Engine::Vector3 turn{0.0F, 0.0F, 360.0F};
    if (Engine::Transform* light = _lightTransform.Get()) {
        // Each loop adds another full turn to the last, and the linear ease keeps the speed even
        // across the seam. At the default 4.5 seconds that is 80 degrees per second.
        _lightRotation =
            Kept(Engine::Tweens::RotateTo(*light, turn, _rotateFadeDuration, Engine::RotateMode::LocalAxisAdd),
                 Engine::LoopType::Incremental);
        _lightRotation->SetEase(Engine::Ease::Linear);
    }
    if (Engine::Image* image = _lightImage.Get()) {
        // Yoyo runs the fade forwards and then backwards, so a full cycle lasts twice the
        // duration, 9 seconds by default.
        _lightFade = Kept(Engine::Tweens::FadeTo(*image, 0.5F, _rotateFadeDuration), Engine::LoopType::Yoyo);
    }
    if (Engine::Transform* spin = _spinTransform.Get()) {
        // The negated turn makes the spin run against the light.
        _spinRotation =
            Kept(Engine::Tweens::RotateTo(*spin, -turn, _rotateFadeDuration, Engine::RotateMode::LocalAxisAdd),
                 Engine::LoopType::Incremental);
        _spinRotation->SetEase(Engine::Ease::Linear);
    }
    if (Engine::Image* image = _spinImage.Get()) {
        _spinFade = Kept(Engine::Tweens::FadeTo(*image, 1.0F, _rotateFadeDuration), Engine::LoopType::Yoyo);
    }
    // One cycle is fade in, fade out and pause: 0.5 + 0.5 + 3.0 = 4 seconds by default. Without a
    // sparkle image only the pause remains.
    _sparkle = Engine::Tweens::NewSequence();
    if (Engine::Image* sparkle = _sparkleImage.Get()) {
        _sparkle->Append(Engine::Tweens::FadeTo(*sparkle, 1.0F, _sparkleFadeDuration));
        _sparkle->Append(Engine::Tweens::FadeTo(*sparkle, 0.0F, _sparkleFadeDuration));
    }
    _sparkle->AppendInterval(_sparkleFadePause);
    _sparkle = Kept(std::move(_sparkle), Engine::LoopType::Restart);
}

void CardLegendaryAnimation::ShowObjects(bool shown) {
    ShowObject(_lightTransform, shown);
    ShowObject(_spinTransform, shown);
    ShowObject(_sparkleImage, shown);
}

void CardLegendaryAnimation::Play() {
    // A second call while playing changes nothing; ItemChanged gets a restart only because it
    // calls Stop first.
    if (_isPlaying) {
        return;
    }
    _isPlaying = true;
    ShowObjects(true);
    MakeTweens();
    // From the start every time: a card shown again begins its loops anew.
    RestartKept(_lightRotation);
    RestartKept(_lightFade);
    RestartKept(_spinRotation);
    RestartKept(_spinFade);
    RestartKept(_sparkle);
}

void CardLegendaryAnimation::Stop() {
    if (!_isPlaying) {
        return;
    }
    _isPlaying = false;
    // Paused, not killed, since MakeTweens does not build them a second time.
    PauseKept(_lightRotation);
    PauseKept(_lightFade);
    PauseKept(_spinRotation);
    PauseKept(_spinFade);
    PauseKept(_sparkle);
    ShowObjects(false);
}

// ---- CardReadyForUpgradeAnimation ----

void CardReadyForUpgradeAnimation::Awake() {
    // Only the first count view found is used; the break leaves any others unheard.
    for (auto* count : gameObject().GetComponents<ACardCountView>()) {
        _countView = count;
        count->OnReadyForUpgrade() += {this, &CardReadyForUpgradeAnimation::TriggerAnimation};
        count->OnNonReadyForUpgrade() += {this, &CardReadyForUpgradeAnimation::StopArrowAnimation};
        break;
    }
    if (auto* selected = GetComponent<CardSelectedView>()) {
        _selectedView = selected;
        selected->OnSelected += {this, &CardReadyForUpgradeAnimation::Selected};
        selected->OnUnselected += {this, &CardReadyForUpgradeAnimation::Unselected};
    }
    // Asked last, once the handlers are attached, so that a ready state announced in response
    // reaches them.
    if (ACardCountView* count = _countView.Get()) {
        count->CanReadyForUpgrade();
    }
}

// The handlers carry a raw this, so they must be removed from views that may outlive this
// component.
void CardReadyForUpgradeAnimation::OnDestroy() {
    if (ACardCountView* count = _countView.Get()) {
        count->OnReadyForUpgrade() -= {this, &CardReadyForUpgradeAnimation::TriggerAnimation};
        count->OnNonReadyForUpgrade() -= {this, &CardReadyForUpgradeAnimation::StopArrowAnimation};
    }
    if (CardSelectedView* selected = _selectedView.Get()) {
        selected->OnSelected -= {this, &CardReadyForUpgradeAnimation::Selected};
        selected->OnUnselected -= {this, &CardReadyForUpgradeAnimation::Unselected};
    }
}

// Stores the request before trying to play. If the tile is hidden, the flag stays set and OnEnable
// starts the animation later.
void CardReadyForUpgradeAnimation::TriggerAnimation() {
    _animationTrigger = true;
    if (gameObject().activeInHierarchy()) {
        Play();
    }
}

void CardReadyForUpgradeAnimation::OnEnable() {
    if (_animationTrigger) {
        Play();
    }
}

// The trigger has to be set after StopArrowAnimation, which clears it. An animation that was not
// playing leaves the trigger as it was.
void CardReadyForUpgradeAnimation::OnDisable() {
    if (_isPlaying) {
        StopArrowAnimation();
        // Still ready: it plays again when the tile shows, as the tile's upgrade title does.
        _animationTrigger = true;
    }
}

void CardReadyForUpgradeAnimation::Play() {
    if (!_upgradeArrow) {
        KLogger::LogError("GAME_LOG: Upgrade arrow reference is null");
        return;
    }
    _animationTrigger = false;
    _isPlaying = true;
    ShowArrow(true);
    // Every redraw of the count announces the ready state again: one routine bobs.
    StopCoroutine(_routine);
    _routine = StartCoroutine(Bobbing());
}

void CardReadyForUpgradeAnimation::StopArrowAnimation() {
    // A missing arrow is only logged here; the glow is still hidden and the routine still stopped.
    if (!_upgradeArrow) {
        KLogger::LogError("GAME_LOG: Upgrade arrow reference is null");
    }
    // A card that stopped being ready while its tile was hidden has nothing to show when it comes back.
    _animationTrigger = false;
    _isPlaying = false;
    ShowArrow(false);
    StopCoroutine(_routine);
    _routine = {};
}

// Hides the arrow and glow but leaves the routine and _isPlaying alone, so Unselected can bring
// them back in step.
void CardReadyForUpgradeAnimation::Selected() {
    if (_isPlaying) {
        ShowArrow(false);
    }
}

void CardReadyForUpgradeAnimation::Unselected() {
    if (_isPlaying) {
        ShowArrow(true);
    }
}

void CardReadyForUpgradeAnimation::ShowArrow(bool shown) {
    ShowObject(_upgradeArrow, shown);
    ShowObject(_fillGlow, shown);
}

// Has no exit of its own and runs until StopCoroutine. The arrow moves between its start height
// and start plus offset: from 5 with offset 10 and s = 0.5, it sits at 10. The glow's alpha
// follows the same s.
Engine::Task<> CardReadyForUpgradeAnimation::Bobbing() {
    while (true) {
        co_await Engine::WaitForEndOfFrame();
        const float s = PulseNow(_speed);
        if (Engine::RectTransform* arrow = _upgradeArrow.Get()) {
            arrow->setAnchoredPosition({arrow->anchoredPosition().x, _upgradeArrowStartY + s * _upgradeArrowOffset});
        }
        if (Engine::Image* glow = _fillGlow.Get()) {
            SetGraphicAlpha(*glow, s);
        }
    }
}

// ---- ImageShiningView ----

void ImageShiningView::Update() {
    // Taken once before the loop, so the whole list shares one alpha.
    const float alpha = PulseNow(_speed);
    for (const Engine::Ref<Engine::Image>& ref : _imageArray) {
        if (Engine::Image* image = ref.Get()) {
            image->setColor(Engine::Color(1.0F, 1.0F, 1.0F, alpha));
        }
    }
}

// ---- CardHintingAnimation ----

void CardHintingAnimation::Awake() {
    // These lookups must precede the Flush below, because ItemChanged returns early when _binder
    // is empty.
    _tweenController = GetComponent<TweenController>();
    _binder = GetComponent<CardBinder>();
    _itemDataView = GetComponent<ItemDataView>();
    if (ItemDataView* view = _itemDataView.Get()) {
        _subscribed = true;
        const ItemDataView::ItemHandler handler{this, &CardHintingAnimation::ItemChanged};
        view->ItemDataObservation().Subscribe(handler).Flush(handler);
    }
}

void CardHintingAnimation::OnDestroy() {
    Stop();
    if (ItemDataView* view = _itemDataView.Get(); view && _subscribed) {
        view->ItemDataObservation().Unsubscribe({this, &CardHintingAnimation::ItemChanged});
    }
    _subscribed = false;
    if (CardBinder* binder = _binder.Get(); binder && _followingBinder) {
        binder->CardObservation().OnChanged() -= {this, &CardHintingAnimation::CardChanged};
    }
    _followingBinder = false;
    // Needs _currentCard to find what to unsubscribe from, so the card is released only
    // afterwards.
    FollowCard(false);
    _currentCard = nullptr;
}

// The item only decides whether the binder is followed; the card itself arrives through
// CardChanged. A swap from one item to another detaches and attaches again, and the Flush delivers
// the binder's present card.
void CardHintingAnimation::ItemChanged(ItemDataView*, ItemDataView::Item oldItem, ItemDataView::Item newItem) {
    CardBinder* binder = _binder.Get();
    if (!binder) {
        return;
    }
    const Engine::Delegate<void(CardPtr, CardPtr)> handler{this, &CardHintingAnimation::CardChanged};
    if (oldItem && _followingBinder) {
        binder->CardObservation().OnChanged() -= handler;
        _followingBinder = false;
        FollowCard(false);
        _currentCard = nullptr;
    }
    if (newItem && !_followingBinder) {
        _followingBinder = true;
        binder->CardObservation().OnChanged() += handler;
        binder->CardObservation().Flush(handler);
    }
}

void CardHintingAnimation::CardChanged(CardPtr oldCard, CardPtr newCard) {
    // Must run before _currentCard is replaced, or the handlers would stay on the old card.
    FollowCard(false);
    _currentCard = std::move(newCard);
    if (_currentCard) {
        FollowCard(true);
        ValueChanged(0, 0);
        return;
    }
    // No card before and none now: the item is shown as level 0 with 0 copies, under the item's
    // own id.
    if (!oldCard) {
        ItemDataView* view = _itemDataView.Get();
        if (ItemDataView::Item item = view ? view->ItemData() : nullptr) {
            UpdateCardCount(item->Id, 0, 0);
        }
    }
}

void CardHintingAnimation::FollowCard(bool follow) {
    if (!_currentCard) {
        return;
    }
    // One handler serves both values because ValueChanged ignores its arguments and reads level
    // and count from the card.
    const Engine::Delegate<void(std::int32_t, std::int32_t)> handler{this, &CardHintingAnimation::ValueChanged};
    if (follow) {
        _currentCard->Count().OnChanged() += handler;
        _currentCard->Level().OnChanged() += handler;
    } else {
        _currentCard->Count().OnChanged() -= handler;
        _currentCard->Level().OnChanged() -= handler;
    }
}

void CardHintingAnimation::ValueChanged(std::int32_t, std::int32_t) {
    if (_currentCard) {
        UpdateCardCount(_currentCard->Id, _currentCard->Level().Value(), _currentCard->Count().Value());
    }
}

void CardHintingAnimation::UpdateCardCount(const std::string& cardId, std::int32_t cardLevel, std::int32_t count) {
    // Set before ChangeCount, which may go on to TryPlay and read it.
    _totalCount = GetCardUpgradeCount(cardId, cardLevel);
    ChangeCount(count);
}

std::int32_t CardHintingAnimation::GetCardUpgradeCount(const std::string& cardId, std::int32_t cardLevel) const {
    auto card = RegistryData::GetDataById<DataContainers::CardServerData>(cardId);
    auto balance = RecordsRegistryData::CardUpgradeBalance();
    if (!card || !balance) {
        return -1;
    }
    const auto rarity = card->Rarity();
    // If the highest level were 10, a card at level 4 would get the cost of level 5, and one at
    // level 10 the holding limit.
    return cardLevel < balance->GetMaxLevel(rarity) ? balance->GetCardCountToUpgrade(rarity, cardLevel + 1)
                                                    : balance->GetCardLimitCountOnMaxLevel(rarity);
}

void CardHintingAnimation::ChangeCount(std::int32_t count) {
    if (_count == count) {
        return;
    }
    _count = count;
    TryPlay();
}

void CardHintingAnimation::TryPlay() {
    if (!_count || !_fakeCount || _totalCount < 0) {
        return;
    }
    Stop();
    Play(*_count, *_count + *_fakeCount, _totalCount);
}

void CardHintingAnimation::TestPlay() {
    Play(0, 1, 1);
}

void CardHintingAnimation::Play(std::int32_t from, std::int32_t to, std::int32_t total) {
    // No hint is needed once the copies reach the total. For a from of 0 or more this also
    // guarantees a positive total for the division below.
    if (from >= total || !CanPlay) {
        return;
    }
    if (Engine::Image* mask = _maskImage.Get()) {
        // The casts keep the fraction: 3 of 4 fills 0.75, where integer division would give 0.
        mask->setFillAmount(static_cast<float>(to) / static_cast<float>(total));
    }
    TweenController* controller = _tweenController.Get();
    if (!controller) {
        return;
    }
    for (const char* id : {MoveHint, MoveGlow, GlowAlpha}) {
        controller->Init(id);
    }
    for (const char* id : {MoveHint, MoveGlow}) {
        if (auto tween = controller->Play(id)) {
            tween->SetLoops(-1, Engine::LoopType::Restart);
        }
    }
    // The glow fades back and forth, while the two moves above jump to their start on each loop.
    if (auto tween = controller->Play(GlowAlpha)) {
        tween->SetLoops(-1, Engine::LoopType::Yoyo);
    }
}

void CardHintingAnimation::Stop() {
    if (Engine::Image* mask = _maskImage.Get()) {
        mask->setFillAmount(0.0F);
    }
    if (TweenController* controller = _tweenController.Get()) {
        controller->KillAllAnimations();
    }
}

} // namespace VT::MainMenuClasses::View::BaseItemClasses
