/*
 * Turns a card's level and copies into a count-over-needed label and a bar, once as a live view
 * and once as a timed reward animation. The live view works down a chain: ItemChanged hooks the
 * binder's card, CardChanged follows that card's count and level, and ValueChanged redraws through
 * UpdateCount and SetCount, which also raises the ready or not-ready event. The animation instead
 * takes a snapshot of the profile in Initialize, which has to run before PlayAnimation or Skip
 * because both read the range it stores. Both views take the needed copies from the upgrade
 * balance: those for level + 1, or a separate limit once the card is at its top level.
 */
#include "menu/cards/views/CardCountViews.h"

#include "app/TweenController.h"
#include "app/audio/UISound.h"
#include "core/util/TextFormat.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/CardViewResources.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace VT::MainMenuClasses::View::BaseItemClasses {
namespace {

using DataContainers::CardServerData;
using DataContainers::CardUpgradeServerData;

// May be null, so callers check the result before using it.
std::shared_ptr<CardUpgradeServerData> Balance() {
    return RecordsRegistryData::CardUpgradeBalance();
}

// Falls back to the raw format text when the values can't be put in, so the label still gets a
// string.
std::string Format(const std::string& format, std::int32_t first, std::int32_t second) {
    return TryFormatValues(format, first, second).value_or(format);
}

// The quotient as the bar reads it; a card that needs nothing reads as not full.
float Quotient(std::int32_t count, std::int32_t needed) {
    const float quotient = static_cast<float>(count) / static_cast<float>(needed);
    // Only 0/0 gives NaN and becomes 0. A positive count over 0 is infinite, which CountFill
    // clamps to 1 and the ready checks take as full.
    return std::isnan(quotient) ? 0.0F : quotient;
}

} // namespace

// For example, 1 of 3 gives 0.33. Rounding can reach 1 early: 299 of 300 is 0.9967, which becomes
// 1.0, so this value suits drawing and not the ready test.
float CountFill(std::int32_t count, std::int32_t needed) {
    const float clamped = std::clamp(Quotient(count, needed), 0.0F, 1.0F);
    // The default rounding mode rounds halves to even.
    return static_cast<float>(std::nearbyint(static_cast<double>(clamped) * 100.0) / 100.0);
}

void CardCountView::Awake() {
    // Fetched before Start, because the flush there can lead into ItemChanged, which needs the
    // binder to hook the card.
    _binder = GetComponent<CardBinder>();
}

void CardCountView::Start() {
    _view = GetComponent<ItemDataView>();
    if (ItemDataView* view = _view.Get()) {
        // Remembered so that OnDestroy unsubscribes only if Start got as far as subscribing.
        _subscribed = true;
        const ItemDataView::ItemHandler handler{this, &CardCountView::ItemChanged};
        view->ItemDataObservation().Subscribe(handler).Flush(handler);
    }
}

void CardCountView::OnDestroy() {
    if (ItemDataView* view = _view.Get(); view && _subscribed) {
        const ItemDataView::ItemHandler handler{this, &CardCountView::ItemChanged};
        view->ItemDataObservation().Unsubscribe(handler).Fake(handler, nullptr);
    }
    _subscribed = false;
    // Takes the handlers off the card while _card still points to it; once _card is cleared,
    // Follow has nothing to detach from.
    Follow(false);
    _card = nullptr;
}

// Moves the card subscription from the old item to the new one. The old one is detached first, so
// the handler isn't registered twice on the binder's observation.
void CardCountView::ItemChanged(ItemDataView*, ItemDataView::Item oldItem, ItemDataView::Item newItem) {
    CardBinder* binder = _binder.Get();
    const Engine::Delegate<void(CardPtr, CardPtr)> cardHandler{this, &CardCountView::CardChanged};
    if (oldItem && binder) {
        binder->CardObservation().OnChanged() -= cardHandler;
        binder->CardObservation().Fake(cardHandler, nullptr);
    }
    if (!newItem) {
        // With no new item the label and bar keep what they last showed.
        return;
    }
    // A provisional drawing of no copies against the need for level 1. It stands until the card
    // observation delivers something to draw, and remains if there is no binder.
    if (Engine::Image* fill = _fillImage.Get()) {
        fill->setFillAmount(0.0F);
    }
    const auto* card = dynamic_cast<const CardServerData*>(newItem.get());
    auto balance = Balance();
    if (Engine::Text* text = _countText.Get(); text && card) {
        text->setText("0/" + std::to_string(balance ? balance->GetCardCountToUpgrade(card->Rarity(), 1) : 0));
    }
    if (binder) {
        binder->CardObservation().OnChanged() += cardHandler;
        binder->CardObservation().Flush(cardHandler);
    }
}

void CardCountView::CardChanged(CardPtr oldCard, CardPtr newCard) {
    // Must come before _card is replaced, since Follow works on the current _card and would
    // otherwise leave handlers on the old one.
    Follow(false);
    _card = std::move(newCard);
    if (_card) {
        // While unbound, a new card is still drawn once below, but its later changes aren't
        // followed.
        Follow(_bound);
        ValueChanged(0, 0);
        return;
    }
    // No card before and none now means the item has no owned card, so it is drawn as 0 copies.
    // When a card has just gone away, the last drawing stays.
    if (!oldCard) {
        ItemDataView* view = _view.Get();
        ItemDataView::Item item = view ? view->ItemData() : nullptr;
        if (Profile::Instance() && item) {
            SetCount(0, item->Id);
        }
    }
}

// Adds or removes the two value handlers at most once per change of state, so repeated calls are
// harmless. Without a card it just records that nothing is being followed.
void CardCountView::Follow(bool follow) {
    if (follow == _following || !_card) {
        _following = follow && _card;
        return;
    }
    const Engine::Delegate<void(std::int32_t, std::int32_t)> handler{this, &CardCountView::ValueChanged};
    if (follow) {
        _card->Count().OnChanged() += handler;
        _card->Level().OnChanged() += handler;
    } else {
        _card->Count().OnChanged() -= handler;
        _card->Level().OnChanged() -= handler;
    }
    _following = follow;
}

// The arguments are ignored and both values are read afresh, so one handler serves count and
// level, and callers can pass 0, 0 to force a redraw.
void CardCountView::ValueChanged(std::int32_t, std::int32_t) {
    if (_card) {
        UpdateCount(_card->Id, _card->Level().Value(), _card->Count().Value());
    }
}

void CardCountView::SetBind(bool bind) {
    _bound = bind;
    Follow(bind);
    if (bind) {
        ValueChanged(0, 0);
    }
}

void CardCountView::UpdateCount(const std::string& cardId, std::int32_t level, std::int32_t count) {
    auto record = RegistryData::GetDataById<CardServerData>(cardId);
    auto balance = Balance();
    if (!record || !balance) {
        return;
    }
    // Below the top level the need is that of the next level, so a level 2 card is measured
    // against level 3. At the top level the copy limit takes its place.
    const bool max = level >= balance->GetMaxLevel(record->Rarity());
    const std::int32_t needed = max ? balance->GetCardLimitCountOnMaxLevel(record->Rarity())
                                    : balance->GetCardCountToUpgrade(record->Rarity(), level + 1);
    _isMaxLevel = max;
    SetCount(count, needed, max);
}

// Passes isMaxLevel as false and leaves _isMaxLevel untouched. If the record or balance can't be
// found, needed is 0, and a count of 0 then draws as an empty bar.
void CardCountView::SetCount(std::int32_t count, const std::string& cardId) {
    std::optional<std::int32_t> level;
    if (Profile* holder = Profile::Instance(); holder && holder->CurrentProfile()) {
        level = holder->CurrentProfile()->GetCardLevel(cardId);
    }
    auto record = RegistryData::GetDataById<CardServerData>(cardId);
    auto balance = Balance();
    const std::int32_t needed =
        record && balance ? balance->GetCardCountToUpgrade(record->Rarity(), level ? *level + 1 : 1) : 0;
    SetCount(count, needed, false);
}

void CardCountView::SetCount(std::int32_t count, std::int32_t needed, bool isMaxLevel) {
    if (Engine::Text* text = _countText.Get()) {
        text->setText(std::to_string(count) + "/" + std::to_string(needed));
    }
    Engine::Image* fill = _fillImage.Get();
    if (fill) {
        fill->setFillAmount(CountFill(count, needed));
    }
    // Uses the unrounded quotient, so 299 of 300 is not ready even though its bar is drawn full. A
    // card at its top level is never ready and keeps the common fill.
    if (Quotient(count, needed) >= 1.0F && !isMaxLevel) {
        if (fill && _resources) {
            fill->setSprite(_resources->ReadyForUpgradeBarFill);
        }
        // Set before the event so listeners that ask IsReadyForUpgrade get the new state. The
        // event is raised on every call, not only when the state changes.
        _isReadyForUpgrade = true;
        ReadyForUpgrade();
    } else {
        if (fill && _resources) {
            fill->setSprite(_resources->CommonBarFill);
        }
        _isReadyForUpgrade = false;
        NonReadyForUpgrade();
    }
}

void CardFillingAnimation::Awake() {
    Subscribe();
}

// Called from both Awake and Initialize, so _card can be filled even if Initialize comes first. If
// no item view is found, the flag stays false and the next call tries again.
void CardFillingAnimation::Subscribe() {
    if (_subscribed) {
        return;
    }
    _view = GetComponent<ItemDataView>();
    if (ItemDataView* view = _view.Get()) {
        _subscribed = true;
        const ItemDataView::ItemHandler handler{this, &CardFillingAnimation::ItemChanged};
        view->ItemDataObservation().Subscribe(handler).Flush(handler);
    }
}

void CardFillingAnimation::OnDestroy() {
    if (ItemDataView* view = _view.Get(); view && _subscribed) {
        view->ItemDataObservation().Unsubscribe({this, &CardFillingAnimation::ItemChanged});
    }
    _subscribed = false;
}

void CardFillingAnimation::ItemChanged(ItemDataView*, ItemDataView::Item, ItemDataView::Item newItem) {
    // An item that isn't a card leaves _card null, which makes Initialize return early.
    _card = std::dynamic_pointer_cast<CardServerData>(newItem);
}

TweenController* CardFillingAnimation::Controller() {
    if (!_controller) {
        _controller = GetComponent<TweenController>();
    }
    return _controller.Get();
}

// Works out the range to animate and draws its start. If the profile, card or balance is missing,
// it returns with the earlier range unchanged.
void CardFillingAnimation::Initialize(std::int32_t rewardAmount, bool updated) {
    Subscribe();
    std::shared_ptr<ProfileModel> profile = Profile::Current();
    auto balance = Balance();
    if (!profile || !_card || !balance) {
        return;
    }
    const std::string& id = _card->Id;
    auto owned = profile->GetCard(id);
    _isNew = !owned;
    const std::int32_t copies = profile->GetCardCount(id);
    // With 12 copies in the profile and a reward of 5, the range is 7 to 12 if the reward is
    // already included, and 12 to 17 if not.
    if (updated) {
        _from = copies - rewardAmount;
        _to = copies;
        // The profile already owns the card here, so it counts as new when it is at level 0 and
        // the reward accounts for its entire count.
        if (owned && owned->Level().Value() == 0 && rewardAmount == owned->Count().Value()) {
            _isNew = true;
        }
    } else {
        _from = copies;
        _to = copies + rewardAmount;
    }
    const std::int32_t level = profile->GetCardLevel(id);
    const auto rarity = _card->Rarity();
    const std::int32_t cap = balance->GetCardMaxCountByLevel(rarity, level + 1);
    // Copies above the cap are shown as coins instead. With _to at 17, a cap of 15 and a price of
    // 10, the label gets 20 and _to becomes 15.
    if (cap < _to) {
        const std::int32_t coins = balance->GetCardPrice(rarity) * (_to - cap);
        if (Engine::Text* coinLabel = _coinLabel.Get()) {
            coinLabel->setText(TryFormatValues(_coinAmountLabelFormat, coins).value_or(_coinAmountLabelFormat));
        }
        _to = cap;
    }
    _onMaxLevel = level >= balance->GetMaxLevel(rarity);
    _full =
        _onMaxLevel ? balance->GetCardLimitCountOnMaxLevel(rarity) : balance->GetCardCountToUpgrade(rarity, level + 1);
    SetFill(Quotient(_from, _full));
    // Has to follow SetFill, because it picks the sprite from the image's current fill.
    Recolor();
    ShowCount(_from);
    CanReadyForUpgrade();
    _fullFlashShown = false;
    if (TweenController* controller = Controller()) {
        controller->Init(PlayFillingImageFlashScale);
        controller->Init(PlayFillingImageFlashFade);
    }
}

bool CardFillingAnimation::ReachesFull() const {
    return Quotient(_to, _full) >= 1.0F && !_onMaxLevel;
}

// Judged by _to and not by what is on screen, so Initialize already starts the arrow and raises
// the event when the reward will fill the bar.
void CardFillingAnimation::CanReadyForUpgrade() {
    if (!ReachesFull()) {
        return;
    }
    if (TweenController* controller = Controller()) {
        controller->StartPlay(ShowReadyToUpgradeArrow);
    }
    ReadyForUpgrade();
}

void CardFillingAnimation::SetFill(float fill) {
    if (Engine::Image* image = _fillImage.Get()) {
        image->setFillAmount(fill);
    }
}

float CardFillingAnimation::Fill() const {
    const Engine::Image* image = _fillImage.Get();
    return image ? image->fillAmount() : 0.0F;
}

void CardFillingAnimation::Recolor() {
    Engine::Image* image = _fillImage.Get();
    if (!image || !_rarityResources) {
        return;
    }
    if (image->fillAmount() >= 1.0F) {
        // The full sprite is used only at the top level; if it isn't set, the ready fill is used
        // there too.
        image->setSprite(_fullSprite && _onMaxLevel ? _fullSprite : _rarityResources->ReadyForUpgradeBarFill);
    } else {
        image->setSprite(_rarityResources->CommonBarFill);
    }
}

void CardFillingAnimation::ShowCount(std::int32_t count) {
    if (Engine::Text* label = _countLabel.Get()) {
        label->setText(Format(_cardCountLabelFormat, count, _full));
    }
}

// Runs two one-second tweens side by side, one for the bar and one for the number. Their callbacks
// hold a reference and check it each time, since the view may be gone before they end.
void CardFillingAnimation::PlayAnimation() {
    const float start = Quotient(_from, _full);
    SetFill(start);
    Engine::Ref<CardFillingAnimation> self(this);
    Engine::Tweens::To([self] { return self.Get() ? self->Fill() : 0.0F; },
                       [self](float value) {
                           if (self.Get()) {
                               self->SetFill(value);
                           }
                       },
                       Quotient(_to, _full), 1.0F)
        ->OnUpdate([self, start] {
            CardFillingAnimation* view = self.Get();
            // A bar that starts above full gets no flash; one that starts at exactly full still
            // does.
            if (!view || start > 1.0F) {
                return;
            }
            if (view->Fill() >= 1.0F && !view->_fullFlashShown) {
                view->_fullFlashShown = true;
                if (TweenController* controller = view->Controller()) {
                    controller->StartPlay(PlayFillingImageFlashScale);
                    controller->StartPlay(PlayFillingImageFlashFade);
                }
                view->Recolor();
            }
        })
        .OnComplete([self] {
            CardFillingAnimation* view = self.Get();
            if (!view) {
                return;
            }
            if (view->ReachesFull()) {
                if (TweenController* controller = view->Controller()) {
                    controller->StartPlay(ShowReadyToUpgradeArrow);
                }
                view->ReadyForUpgrade();
                view->_onCardReadyToUpgrade.Invoke();
            }
            if (view->_isNew) {
                view->_onNewCard.Invoke();
            }
        });
    // Shared by the getter and setter, which outlive this call. It holds the last number shown, so
    // updates that repeat it skip the label and the sound.
    auto shown = std::make_shared<std::int32_t>(_from);
    Engine::Tweens::To([shown] { return *shown; },
                       [self, shown](std::int32_t value) {
                           CardFillingAnimation* view = self.Get();
                           if (!view || value == *shown) {
                               return;
                           }
                           *shown = value;
                           view->ShowCount(value);
                           view->Recolor();
                           if (UISound* sound = UISound::Instance()) {
                               sound->PlayOneShot(CountSound);
                           }
                       },
                       _to, 1.0F);
}

// Draws the end state directly and raises the skipped events in place of the normal ones, in the
// same order: ready first, then new.
void CardFillingAnimation::Skip() {
    SetFill(Quotient(_to, _full));
    Recolor();
    if (ReachesFull()) {
        _onCardReadyToUpgradeSkipped.Invoke();
        if (TweenController* controller = Controller()) {
            controller->Skip(ShowReadyToUpgradeArrow);
        }
    }
    ShowCount(_to);
    if (_isNew) {
        _onNewCardSkipped.Invoke();
    }
}

} // namespace VT::MainMenuClasses::View::BaseItemClasses
