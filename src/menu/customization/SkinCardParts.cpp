/*
 * Connects the parts of a card to the view components on the same game object. In most parts Awake
 * looks the view up and keeps a raw pointer, and later calls are passed on only if a view was
 * found. The button part also listens to its view's event from Awake until OnDestroy. The lock
 * part gets its model and view by injection instead and updates the view on SetData.
 */
#include "menu/customization/SkinCardParts.h"

#include "engine/core/GameObject.h"

namespace VT::MainMenuClasses::Customization::Model {

// A card without an item or a helper counts as locked. The helper is asked on each call, so an
// unlock is seen the next time this runs.
bool SkinCardLockModel::IsLocked() {
    return !_skinServerData || !_customizationHelper || !_customizationHelper->IsItemUnlocked(_skinServerData->GetId());
}

} // namespace VT::MainMenuClasses::Customization::Model

namespace VT::MainMenuClasses::Customization::Presenter {

void SkinCardButtonPresenter::Awake() {
    _view = gameObject().GetComponent<View::ISkinCardButtonView>();
    if (_view) {
        _view->OnCardSelectedEvent().Subscribe({this, &SkinCardButtonPresenter::RaiseCardClicked});
    }
}

void SkinCardButtonPresenter::OnDestroy() {
    if (_view) {
        // Must name the same object and method as the subscription in Awake, or the view's event
        // would keep a handler to a destroyed presenter.
        _view->OnCardSelectedEvent().Unsubscribe({this, &SkinCardButtonPresenter::RaiseCardClicked});
    }
}

void SkinCardContentSelectorPresenter::Awake() {
    _view = gameObject().GetComponent<View::ISkinCardContentSelectorView>();
}

// A card without its view shows nothing of these states.
#define VT_FORWARD_TO_VIEW(Class, Operation)                                                                           \
    void Class::Operation() {                                                                                          \
        if (_view) {                                                                                                   \
            _view->Operation();                                                                                        \
        }                                                                                                              \
    }

// Each line expands to one whole method definition, so a new state needs a declaration in the
// class, the same method on its view and a line here.
VT_FORWARD_TO_VIEW(SkinCardContentSelectorPresenter, Select)
VT_FORWARD_TO_VIEW(SkinCardContentSelectorPresenter, Deselect)
VT_FORWARD_TO_VIEW(SkinCardContentSelectorPresenter, Use)
VT_FORWARD_TO_VIEW(SkinCardContentSelectorPresenter, Unuse)
VT_FORWARD_TO_VIEW(SkinCardContentSelectorPresenter, ShowNewSkinContent)
VT_FORWARD_TO_VIEW(SkinCardContentSelectorPresenter, HideNewSkinContent)
VT_FORWARD_TO_VIEW(SkinCardSelectAnimationPresenter, SetAlphaToDefault)
VT_FORWARD_TO_VIEW(SkinCardSelectAnimationPresenter, SetAlphaToDeselect)
VT_FORWARD_TO_VIEW(SkinCardSelectAnimationPresenter, PlaySelectAnimation)
VT_FORWARD_TO_VIEW(SkinCardSelectAnimationPresenter, StopSelectAnimation)

#undef VT_FORWARD_TO_VIEW

Engine::GameObject* SkinCardContentSelectorPresenter::GetContentHolder() {
    return _view ? _view->GetContentHolder() : nullptr;
}

void SkinCardSelectAnimationPresenter::Awake() {
    _view = gameObject().GetComponent<View::ISkinCardSelectAnimationView>();
}

void SkinCardButtonsHolderPresenter::Awake() {
    _view = gameObject().GetComponent<View::ISkinCardButtonsHolderView>();
}

Engine::RectTransform* SkinCardButtonsHolderPresenter::GetButtonsHolder() {
    return _view ? _view->GetButtonsHolder() : nullptr;
}

void SkinCardLockPresenter::SetData(const SkinItem& item) {
    if (!_skinCardLockModel || !_skinCardLockView) {
        return;
    }
    // The model judges the item it was given last, so the item goes in before the question; the
    // other way round the card would show the lock state of its previous item.
    _skinCardLockModel->SetData(item);
    _isLockActive = _skinCardLockModel->IsLocked();
    if (_isLockActive) {
        _skinCardLockView->SetLock();
    } else {
        _skinCardLockView->UnsetLock();
    }
}

} // namespace VT::MainMenuClasses::Customization::Presenter
