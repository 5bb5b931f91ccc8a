#pragma once

// The item view of the menu screens: one shown item (a card, chest, currency, skin or avatar) held in an
// observable field, and the binders beside it that each draw one aspect of it. Screens call SetData only.

#include "core/observables/ObservableField.h"
#include "core/observables/ReadOnlyObservable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "profile/model/CardModels.h"
#include "profile/model/ProfileModel.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class RectTransform;
class Transform;
} // namespace Engine

namespace VT {
class Identified;
class ProfileModel;
class ButtonChangeStateInvoker;
namespace DataContainers {
class CardServerData;
}
namespace Models {
class CardModel;
}
} // namespace VT

namespace VT::MainMenuClasses::View::BaseItemClasses {

class CardUIModel;

class ItemDataView : public Engine::MonoBehaviour {
public:
    using Item = std::shared_ptr<Identified>;
    using ItemField = Nimbra::ObservableField<ItemDataView, Item>;
    using ItemHandler = ItemField::ChangedDelegate;

    // Raised by both SetData calls after the item is stored.
    std::function<void(const Item& item)> OnDataChanged;

    // Any item, with the local player's profile.
    void SetData(const Item& item);
    // A card as held by the given profile; the binders are told twice (to null, then to the card).
    void SetData(const std::shared_ptr<DataContainers::CardServerData>& card, std::shared_ptr<ProfileModel> profile);

    Item ItemData() { return ItemDataObservation().Value(); }
    void ItemData(Item item) { ItemDataObservation().Value(std::move(item)); }
    ItemField& ItemDataObservation();
    // Null stands for the local player's profile.
    ReadOnlyObservable<std::shared_ptr<ProfileModel>>& CurrentProfile() { return _currentProfile; }
    // The bounce of a bouncing animation on the same object, when there is one.
    void Highlight();
    // The editor's settings changed: every binder redraws the current item.
    void OnValidate();

private:
    void StoreItem(Item item) { _item = std::move(item); }
    Item ReadItem() { return _item; }

    Item _item;
    ObservedObject<std::shared_ptr<ProfileModel>> _currentProfile{nullptr};
    std::unique_ptr<ItemField> _itemField;
};

// The shared frame of the binders: find the item view on the same object, subscribe and catch up (when
// created, or before the first frame for those that say so), let go when destroyed.
class ItemBinder : public Engine::MonoBehaviour {
public:
    using Item = ItemDataView::Item;

protected:
    explicit ItemBinder(bool subscribeBeforeFirstFrame = false) : _late(subscribeBeforeFirstFrame) {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // (view, old item, new item); a binder draws only the kinds it handles and ignores null.
    virtual void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) = 0;
    ItemDataView* View() const { return _view.Get(); }

private:
    void Handle(ItemDataView* view, Item oldItem, Item newItem) {
        ItemChanged(view, std::move(oldItem), std::move(newItem));
    }
    void Subscribe();

    bool _late;
    bool _subscribed = false;
    Engine::Ref<ItemDataView> _view;
};

// Resolves a card item to the owned-card model of the profile shown (the view's, else the local one),
// waiting on the profile's collection for a card not owned yet.
class CardBinder : public Engine::MonoBehaviour {
public:
    ReadOnlyObservable<std::shared_ptr<Models::CardModel>>& CardObservation() { return _cardObservation; }
    const std::string& CardId() const { return _cardId; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ItemChanged(ItemDataView* view, ItemDataView::Item oldItem, ItemDataView::Item newItem);
    void ProfileChanged(std::shared_ptr<ProfileModel> oldProfile, std::shared_ptr<ProfileModel> newProfile);
    void ElementAdded(std::shared_ptr<Models::CardModel> card);
    void StopWatching();

    Engine::Ref<ItemDataView> _view;
    std::string _cardId;
    std::shared_ptr<ProfileModel> _profile;
    std::shared_ptr<ProfileModel> _watched;
    ObservedObject<std::shared_ptr<Models::CardModel>> _cardObservation{nullptr};
};

// Relays the collection placeholder's clicks as selections of this item view.
class CardControlView : public Engine::MonoBehaviour {
public:
    Engine::Event<void(ItemDataView*)> OnSelected;
    Engine::Event<void(ItemDataView*)> OnSelected3d;
    Engine::Event<void()> OnUnselected3d;

    void Select(CardUIModel* clicked);
    void Select3d(CardUIModel* clicked);
    void Unselect3d();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<ItemDataView> _view;
};

class CardButtonsHolderView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> ButtonsHolder;
};

class CardPanelHoldersView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> CardInfoRightTransform;
    Engine::Ref<Engine::Transform> CardInfoLeftTransform;
};

} // namespace VT::MainMenuClasses::View::BaseItemClasses

namespace VT::View {

// The layout base of the panels that sit on a target rectangle.
class BaseItemView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> TargetTransform;

    virtual void Move(Engine::RectTransform* target, bool immediately);
    virtual void UpdateView();
    virtual void AlignmentPosition();
    // Follows the target's size only when a whole-pixel part changed.
    virtual void AlignmentSize();
    virtual void AlignmentScale();
    Engine::RectTransform* RectTransform();
    ButtonChangeStateInvoker* GetButtonChangeStateInvoker();

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Ref<ButtonChangeStateInvoker> _buttonChangeStateInvoker;
};

} // namespace VT::View
