/*
 * Declares the view, model and presenter interfaces of a card's parts together with the classes
 * behind the presenters. Most presenters find their view in Awake and pass calls through to it.
 * The button presenter turns the view's bare tap event into one that carries the item set last,
 * while the lock presenter asks its model during SetData and keeps the answer. Presenters do not
 * own their views, and their pointers stay null until Awake or Construct has run. Those with no
 * use for the item still implement SetData, as an empty method, so all of them can be handed items
 * through one interface.
 */
#pragma once

// The parts of one item card beside its card presenter: each takes the card's item when it is set, and the
// card grid reaches the presenters by their interfaces.

#include "data/meta/SkinServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/services/CustomizationHelper.h"
#include "menu/shell/home/ItemPresenter.h"

#include <memory>

namespace Engine {
class GameObject;
class RectTransform;
} // namespace Engine

namespace VT::MainMenuClasses::Customization {

using SkinItem = std::shared_ptr<DataContainers::Customization::ISkinServerData>;
using ISkinItemHandler = Shell::IItemHandler<SkinItem>;

} // namespace VT::MainMenuClasses::Customization

namespace VT::MainMenuClasses::Customization::View {

// Reports a tap without saying which item was tapped; the presenter knows the item and adds it.
class ISkinCardButtonView {
public:
    virtual ~ISkinCardButtonView() = default;
    // Returned by reference so that a listener can subscribe to the view's own event and later
    // unsubscribe from the same one.
    virtual Engine::Event<void()>& OnCardSelectedEvent() = 0;
};

// Three on/off pairs for the card's states, plus access to the object that holds its content.
class ISkinCardContentSelectorView {
public:
    virtual ~ISkinCardContentSelectorView() = default;
    virtual void Select() = 0;
    virtual void Deselect() = 0;
    virtual void Use() = 0;
    virtual void Unuse() = 0;
    virtual void ShowNewSkinContent() = 0;
    virtual void HideNewSkinContent() = 0;
    virtual Engine::GameObject* GetContentHolder() = 0;
};

// The caller picks one of two alpha states, not a number; how far a card fades is left to the
// implementation.
class ISkinCardSelectAnimationView {
public:
    virtual ~ISkinCardSelectAnimationView() = default;
    virtual void SetAlphaToDefault() = 0;
    virtual void SetAlphaToDeselect() = 0;
    virtual void PlaySelectAnimation() = 0;
    virtual void StopSelectAnimation() = 0;
};

class ISkinCardButtonsHolderView {
public:
    virtual ~ISkinCardButtonsHolderView() = default;
    virtual Engine::RectTransform* GetButtonsHolder() = 0;
};

class ISkinCardLockView {
public:
    virtual ~ISkinCardLockView() = default;
    // The lock presenter calls one of these two on each item set, without comparing to the state
    // before, so an implementation has to accept the same call twice in a row.
    virtual void SetLock() = 0;
    virtual void UnsetLock() = 0;
};

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Model {

// SetData comes first: IsLocked answers for the item set last.
class ISkinCardLockModel {
public:
    virtual ~ISkinCardLockModel() = default;
    virtual void SetData(const SkinItem& item) = 0;
    virtual bool IsLocked() = 0;
};

// Whether the player lacks the card's item.
class SkinCardLockModel : public Engine::MonoBehaviour, public ISkinCardLockModel, public Engine::IInjectable {
    VT_INJECTABLE(SkinCardLockModel);

public:
    void Construct(VT::Customization::ICustomizationHelper& customizationHelper) {
        // Only the address is kept, so the helper has to outlive this model.
        _customizationHelper = &customizationHelper;
    }
    // Shares ownership, so the item stays alive while the card refers to it. Null is accepted and
    // makes IsLocked return true.
    void SetData(const SkinItem& item) override { _skinServerData = item; }
    bool IsLocked() override;

private:
    VT::Customization::ICustomizationHelper* _customizationHelper = nullptr;
    SkinItem _skinServerData;
};

} // namespace VT::MainMenuClasses::Customization::Model

namespace VT::MainMenuClasses::Customization::Presenter {

class ISkinCardButtonPresenter {
public:
    virtual ~ISkinCardButtonPresenter() = default;
    virtual Engine::Event<void(const SkinItem&)>& OnCardSelectedEvent() = 0;
    // Part of the interface, so code holding the presenter can raise the same event as a real tap.
    virtual void RaiseCardClicked() = 0;
};

class ISkinCardContentSelectorPresenter {
public:
    virtual ~ISkinCardContentSelectorPresenter() = default;
    virtual void Select() = 0;
    virtual void Deselect() = 0;
    virtual void Use() = 0;
    virtual void Unuse() = 0;
    virtual void ShowNewSkinContent() = 0;
    virtual void HideNewSkinContent() = 0;
    // May return null: the presenter below does so when the card has no view.
    virtual Engine::GameObject* GetContentHolder() = 0;
};

class ISkinCardSelectAnimationPresenter {
public:
    virtual ~ISkinCardSelectAnimationPresenter() = default;
    virtual void SetAlphaToDefault() = 0;
    virtual void SetAlphaToDeselect() = 0;
    virtual void PlaySelectAnimation() = 0;
    virtual void StopSelectAnimation() = 0;
};

class ISkinCardButtonsHolderPresenter {
public:
    virtual ~ISkinCardButtonsHolderPresenter() = default;
    virtual Engine::RectTransform* GetButtonsHolder() = 0;
};

// Exposes only the state; the item arrives through the item handler interface that the presenter
// also implements.
class ISkinCardLockPresenter {
public:
    virtual ~ISkinCardLockPresenter() = default;
    virtual bool IsLockActive() = 0;
};

// Tells the grid which card was tapped, with the card's item.
class SkinCardButtonPresenter : public Engine::MonoBehaviour, public ISkinCardButtonPresenter, public ISkinItemHandler {
public:
    Engine::Event<void(const SkinItem&)>& OnCardSelectedEvent() override { return _onCardSelectedEvent; }
    // Handlers get a reference to the stored item, so one that needs it after the call should copy
    // the shared pointer. Before the first SetData the item passed is null.
    void RaiseCardClicked() override { _onCardSelectedEvent.Invoke(_data); }
    void SetData(const SkinItem& item) override { _data = item; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Not owned; null before Awake and also afterwards if the object carries no such view.
    View::ISkinCardButtonView* _view = nullptr;
    SkinItem _data;
    Engine::Event<void(const SkinItem&)> _onCardSelectedEvent;
};

// Keeps no state of its own: which card is selected, used or new is decided by the caller, hence
// the empty SetData.
class SkinCardContentSelectorPresenter : public Engine::MonoBehaviour,
                                         public ISkinCardContentSelectorPresenter,
                                         public ISkinItemHandler {
public:
    void Select() override;
    void Deselect() override;
    void Use() override;
    void Unuse() override;
    void ShowNewSkinContent() override;
    void HideNewSkinContent() override;
    Engine::GameObject* GetContentHolder() override;
    void SetData(const SkinItem&) override {}

protected:
    void Awake() override;

private:
    View::ISkinCardContentSelectorView* _view = nullptr;
};

// Passes the animation and alpha calls on unchanged; it does not track whether an animation is
// running.
class SkinCardSelectAnimationPresenter : public Engine::MonoBehaviour,
                                         public ISkinCardSelectAnimationPresenter,
                                         public ISkinItemHandler {
public:
    void SetAlphaToDefault() override;
    void SetAlphaToDeselect() override;
    void PlaySelectAnimation() override;
    void StopSelectAnimation() override;
    void SetData(const SkinItem&) override {}

protected:
    void Awake() override;

private:
    View::ISkinCardSelectAnimationView* _view = nullptr;
};

class SkinCardButtonsHolderPresenter : public Engine::MonoBehaviour,
                                       public ISkinCardButtonsHolderPresenter,
                                       public ISkinItemHandler {
public:
    // Null when no view was found, so callers have to check before placing anything under the
    // holder.
    Engine::RectTransform* GetButtonsHolder() override;
    void SetData(const SkinItem&) override {}

protected:
    void Awake() override;

private:
    View::ISkinCardButtonsHolderView* _view = nullptr;
};

// Shows the card locked while the player lacks its item.
class SkinCardLockPresenter : public Engine::MonoBehaviour,
                              public ISkinCardLockPresenter,
                              public ISkinItemHandler,
                              public Engine::IInjectable {
    VT_INJECTABLE(SkinCardLockPresenter);

public:
    // Both parts come in as interfaces, not through a lookup in Awake; a SetData that runs earlier
    // returns without changing anything.
    void Construct(Model::ISkinCardLockModel& skinCardLockModel, View::ISkinCardLockView& skinCardLockView) {
        _skinCardLockModel = &skinCardLockModel;
        _skinCardLockView = &skinCardLockView;
    }
    // The answer stored by the last SetData. An item unlocked since then still reads as locked
    // here until the item is set again.
    bool IsLockActive() override { return _isLockActive; }
    void SetData(const SkinItem& item) override;

private:
    Model::ISkinCardLockModel* _skinCardLockModel = nullptr;
    View::ISkinCardLockView* _skinCardLockView = nullptr;
    // Stays false until a SetData has run with both parts present.
    bool _isLockActive = false;
};

} // namespace VT::MainMenuClasses::Customization::Presenter
