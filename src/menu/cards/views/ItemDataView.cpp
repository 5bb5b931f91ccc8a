/*
 * Holds the item shown on a menu object and passes its changes to the binders beside it. SetData
 * settles the profile before the item, because CardBinder uses its stored profile at the moment an
 * item arrives. CardBinder then looks the card up among the profile's owned cards and publishes
 * the model, or publishes null and listens to the collection until that card is added. Subscribers
 * flush right after subscribing, so an item set before they woke still reaches them. The layout
 * base at the end copies position, size and scale from a target rectangle on request.
 */
#include "menu/cards/views/ItemDataView.h"

#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/registry/Identified.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/widgets/ButtonBehaviours.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <cmath>

namespace VT::MainMenuClasses::View::BaseItemClasses {

ItemDataView::ItemField& ItemDataView::ItemDataObservation() {
    // Made on first use, so a binder may ask for the field before an item has been set. The two
    // bound accessors keep the item itself in _item.
    if (!_itemField) {
        _itemField = ItemField::Create(this, {this, &ItemDataView::StoreItem}, {this, &ItemDataView::ReadItem});
    }
    return *_itemField;
}

void ItemDataView::SetData(const Item& item) {
    // With this line after the item, CardBinder would look the new card up in the profile of the
    // previous one.
    _currentProfile.Value(nullptr);
    ItemData(item);
    if (OnDataChanged) {
        OnDataChanged(item);
    }
}

void ItemDataView::SetData(const std::shared_ptr<DataContainers::CardServerData>& card,
                           std::shared_ptr<ProfileModel> profile) {
    _currentProfile.Value(std::move(profile));
    // Through null, so that the binders resolve the card again against the new profile.
    ItemData(nullptr);
    ItemData(card);
    if (OnDataChanged) {
        OnDataChanged(card);
    }
}

void ItemDataView::Highlight() {
    if (auto* bounce = GetComponent<Shell::StoreItemBouncingAnimation>()) {
        bounce->PlayAnimation();
    }
}

void ItemDataView::OnValidate() {
    ItemDataObservation().Flush();
}

void ItemBinder::Awake() {
    _view = GetComponent<ItemDataView>();
    if (!_late) {
        Subscribe();
    }
}

void ItemBinder::Start() {
    if (_late) {
        Subscribe();
    }
}

void ItemBinder::Subscribe() {
    // The flag keeps a second call from subscribing twice and tells OnDestroy whether there is a
    // subscription to undo.
    if (ItemDataView* view = _view.Get(); view && !_subscribed) {
        _subscribed = true;
        const ItemDataView::ItemHandler handler{this, &ItemBinder::Handle};
        view->ItemDataObservation().Subscribe(handler).Flush(handler);
    }
}

void ItemBinder::OnDestroy() {
    if (ItemDataView* view = _view.Get(); view && _subscribed) {
        view->ItemDataObservation().Unsubscribe({this, &ItemBinder::Handle});
    }
    _subscribed = false;
}

void CardBinder::Awake() {
    _view = GetComponent<ItemDataView>();
    if (ItemDataView* view = _view.Get()) {
        const ItemDataView::ItemHandler item{this, &CardBinder::ItemChanged};
        view->ItemDataObservation().Subscribe(item).Flush(item);
        const Engine::Delegate<void(std::shared_ptr<ProfileModel>, std::shared_ptr<ProfileModel>)> profile{
            this, &CardBinder::ProfileChanged};
        view->CurrentProfile().OnChanged() += profile;
        view->CurrentProfile().Flush(profile);
    }
}

void CardBinder::OnDestroy() {
    if (ItemDataView* view = _view.Get()) {
        view->ItemDataObservation().Unsubscribe({this, &CardBinder::ItemChanged});
        view->CurrentProfile().OnChanged() -= {this, &CardBinder::ProfileChanged};
    }
    StopWatching();
}

void CardBinder::ProfileChanged(std::shared_ptr<ProfileModel>, std::shared_ptr<ProfileModel> newProfile) {
    // Nothing is resolved here: the new profile takes effect with the next item, which both
    // SetData calls send right after it.
    _profile = std::move(newProfile);
}

void CardBinder::ItemChanged(ItemDataView*, ItemDataView::Item, ItemDataView::Item newItem) {
    // Null is also the first half of a card SetData; the last id and model stay until the card
    // itself arrives.
    if (!newItem) {
        return;
    }
    std::shared_ptr<ProfileModel> profile = _profile ? _profile : Profile::Current();
    if (!profile) {
        KLogger::LogError("GAME_LOG: CardBinder: Player client data is null");
        return;
    }
    const auto* card = dynamic_cast<const DataContainers::CardServerData*>(newItem.get());
    if (!card) {
        return;
    }
    _cardId = card->Id;
    // Ends the wait for the previous item first: the same card added to the formerly watched
    // profile would otherwise still pass the id check in ElementAdded.
    StopWatching();
    for (const auto& model : profile->CardsIds().Value()) {
        if (model && model->Id == _cardId) {
            _cardObservation.Value(model);
            return;
        }
    }
    // Not owned yet: observers get null now and the model later, through ElementAdded.
    _cardObservation.Value(nullptr);
    _watched = profile;
    const Engine::Delegate<void(std::shared_ptr<Models::CardModel>)> added{this, &CardBinder::ElementAdded};
    profile->CardsIds().OnElementAdded() += added;
    profile->CardsIds().Flush(nullptr, added);
}

void CardBinder::ElementAdded(std::shared_ptr<Models::CardModel> card) {
    if (!card || card->Id != _cardId) {
        return;
    }
    _cardObservation.Value(std::move(card));
    StopWatching();
}

void CardBinder::StopWatching() {
    if (_watched) {
        // The handler has to leave the collection it was added to, and _profile may already name
        // another one. That is why _watched is kept separately.
        _watched->CardsIds().OnElementAdded() -= {this, &CardBinder::ElementAdded};
        _watched = nullptr;
    }
}

void CardControlView::Awake() {
    _view = GetComponent<ItemDataView>();
}

// The clicked model is not passed on: listeners receive the item view found in Awake.
void CardControlView::Select(CardUIModel*) {
    OnSelected.Invoke(_view.Get());
}

void CardControlView::Select3d(CardUIModel*) {
    OnSelected3d.Invoke(_view.Get());
}

void CardControlView::Unselect3d() {
    OnUnselected3d.Invoke();
}

void CardControlView::OnDestroy() {
    OnSelected.Clear();
    OnSelected3d.Clear();
    OnUnselected3d.Clear();
}

} // namespace VT::MainMenuClasses::View::BaseItemClasses

namespace VT::View {

void BaseItemView::Awake() {
    (void)RectTransform();
}

void BaseItemView::Move(Engine::RectTransform*, bool) {}

void BaseItemView::UpdateView() {}

Engine::RectTransform* BaseItemView::RectTransform() {
    if (!_rectTransform) {
        // Null when the object has a plain transform; AlignmentSize then does nothing.
        _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    }
    return _rectTransform.Get();
}

ButtonChangeStateInvoker* BaseItemView::GetButtonChangeStateInvoker() {
    if (!_buttonChangeStateInvoker) {
        _buttonChangeStateInvoker = GetComponent<ButtonChangeStateInvoker>();
    }
    return _buttonChangeStateInvoker.Get();
}

void BaseItemView::AlignmentPosition() {
    if (Engine::RectTransform* target = TargetTransform.Get()) {
        transform().setPosition(target->position());
    }
}

void BaseItemView::AlignmentSize() {
    Engine::RectTransform* target = TargetTransform.Get();
    Engine::RectTransform* own = RectTransform();
    if (!target || !own) {
        return;
    }
    const auto rect = target->rect();
    const auto size = own->sizeDelta();
    // Fractions alone do not count: 100.9 against 100 truncates to 100 on both sides and is
    // skipped. 99.5 against 100 gives 99 and 100, so the full 99.5 is written. A change on one
    // axis writes both.
    if (std::trunc(rect.width) == std::trunc(size.x) && std::trunc(rect.height) == std::trunc(size.y)) {
        return;
    }
    own->setSizeDelta({rect.width, rect.height});
}

void BaseItemView::AlignmentScale() {
    if (Engine::RectTransform* target = TargetTransform.Get()) {
        transform().setLocalScale(target->localScale());
    }
}

} // namespace VT::View
