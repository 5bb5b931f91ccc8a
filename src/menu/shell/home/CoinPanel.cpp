/*
 * Shows the player's gold and gem counts and opens the store when a buy button is clicked. A
 * change in the profile's observables runs through the model's events to the presenter, which has
 * the view write the number; clicks travel from the view to the quick-buy presenter. Construct
 * connects the parts, and Init must follow it to show the first values, since the events only
 * report later changes. Each OnDestroy unhooks handlers only from objects known to be still alive.
 */
#include "menu/shell/home/CoinPanel.h"

#include "core/observables/ReadOnlyObservable.h"
#include "engine/core/Component.h"
#include "engine/di/DiContainer.h"
#include "engine/ui/Text.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <string>
#include <utility>

namespace VT::Shell {

void CoinPanelModel::Construct(IPlayerClientDataAdapter& playerClientDataAdapter) {
    _playerClientDataAdapter = &playerClientDataAdapter;
    // The lambda shares ownership of the flag, so it can test it even after the model is gone and
    // touches this only while the flag is true. It is kept in a member because OnDestroy needs it
    // again to unsubscribe.
    _gemsChanged = [this, alive = _alive](std::int32_t, std::int32_t count) {
        if (*alive) {
            _onGemCountChanged.Invoke(count);
        }
    };
    _goldChanged = [this, alive = _alive](std::int32_t, std::int32_t count) {
        if (*alive) {
            _onGoldCountChanged.Invoke(count);
        }
    };
    _gems = &_playerClientDataAdapter->Gems();
    _gems->OnChanged() += _gemsChanged;
    _gold = &_playerClientDataAdapter->Gold();
    _gold->OnChanged() += _goldChanged;
    if (Profile* holder = Profile::Instance()) {
        _profile = holder->CurrentProfile();
    }
}

// Gives 0 before Construct and after OnDestroy, when there is no adapter.
std::int32_t CoinPanelModel::GetGoldCount() {
    return _playerClientDataAdapter ? _playerClientDataAdapter->Gold().Value() : 0;
}

std::int32_t CoinPanelModel::GetGemCount() {
    return _playerClientDataAdapter ? _playerClientDataAdapter->Gems().Value() : 0;
}

void CoinPanelModel::OnDestroy() {
    *_alive = false;
    // Only from a profile that still lives: one dropped since took its observables and our handlers along.
    if (const std::shared_ptr<ProfileModel> model = _profile.lock()) {
        // Equal addresses show that the stored pointer belongs to the living profile, so it may be
        // dereferenced. If it points elsewhere, it is left alone and the cleared flag silences the
        // handler.
        if (&model->Gems() == _gems) {
            _gems->OnChanged() -= _gemsChanged;
        }
        if (&model->Monet() == _gold) {
            _gold->OnChanged() -= _goldChanged;
        }
    }
    _profile.reset();
    _gems = nullptr;
    _gold = nullptr;
    _playerClientDataAdapter = nullptr;
}

void CoinPanelView::ShowGoldCount(std::int32_t goldCount) {
    if (Engine::Text* text = _goldText.Get()) {
        text->setText(std::to_string(goldCount));
    }
}

void CoinPanelView::ShowGemCount(std::int32_t gemCount) {
    if (Engine::Text* text = _gemText.Get()) {
        text->setText(std::to_string(gemCount));
    }
}

// Other windows are told to close before the store is asked to open; onOpened is handed to the
// store.
void QuickBuyHintPresenter::OpenStore(std::function<void()> onOpened) {
    _registeringPanelControllerAccess->CloseAllWindowWithoutStore();
    _storeAccess->StoreWindowFullyOpen(std::move(onOpened));
}

// Captures a copy of _storeAccess instead of this, so the callback does not depend on the
// presenter still existing.
void QuickBuyHintPresenter::BuyGold() {
    OpenStore([store = _storeAccess] { store->ShowGold(); });
}

void QuickBuyHintPresenter::BuyGems(std::function<void()> onComplete) {
    OpenStore([store = _storeAccess, onComplete = std::move(onComplete)] { store->ShowGems(onComplete); });
}

void CoinPanelPresenter::Construct(ICoinPanelView& view, ICoinPanelModel& model, IQuickBuyHintPresenter& quickHint) {
    // Drops the subscriptions of an earlier Construct, which would otherwise stay on the old view
    // and model.
    OnDestroy();
    _view = &view;
    _model = &model;
    _quickHint = &quickHint;
    // An interface pointer cannot tell whether its object was destroyed, so the component behind
    // it is remembered too. The cast gives null for something that is not a component, and
    // OnDestroy then leaves its events alone.
    _viewComponent = dynamic_cast<Engine::Component*>(&view);
    _modelComponent = dynamic_cast<Engine::Component*>(&model);
    _model->OnGemCountChanged().Subscribe({this, &CoinPanelPresenter::GemCountChanged});
    _model->OnGoldCountChanged().Subscribe({this, &CoinPanelPresenter::GoldCountChanged});
    _view->OnBuyGoldClick().Subscribe({this, &CoinPanelPresenter::BuyGoldClicked});
    _view->OnBuyGemsClick().Subscribe({this, &CoinPanelPresenter::BuyGemsClicked});
}

void CoinPanelPresenter::Init() {
    if (!_view || !_model) {
        return;
    }
    _view->ShowGemCount(_model->GetGemCount());
    _view->ShowGoldCount(_model->GetGoldCount());
}

// The component Refs are checked before the interface pointers are used, since view and model may
// be destroyed first. Clearing both pointers makes a second call do nothing and Init return early.
void CoinPanelPresenter::OnDestroy() {
    if (_model && _modelComponent.Get()) {
        _model->OnGemCountChanged().Unsubscribe({this, &CoinPanelPresenter::GemCountChanged});
        _model->OnGoldCountChanged().Unsubscribe({this, &CoinPanelPresenter::GoldCountChanged});
    }
    if (_view && _viewComponent.Get()) {
        _view->OnBuyGoldClick().Unsubscribe({this, &CoinPanelPresenter::BuyGoldClicked});
        _view->OnBuyGemsClick().Unsubscribe({this, &CoinPanelPresenter::BuyGemsClicked});
    }
    _model = nullptr;
    _view = nullptr;
}

void CoinPanelInstaller::InstallBindings() {
    if (CoinPanelPresenter* presenter = _coinPanelPresenter.Get()) {
        Container().Bind<ICoinPanelPresenter>().FromInstance(*presenter);
    }
    // Model and view are bound without a shared instance, while the quick-buy presenter is bound
    // as a single one.
    Container().Bind<ICoinPanelModel>().To<CoinPanelModel>().FromComponentOnAsker();
    Container().Bind<ICoinPanelView>().To<CoinPanelView>().FromComponentOnAsker();
    Container().Bind<IQuickBuyHintPresenter>().To<QuickBuyHintPresenter>().AsSingle();
}

} // namespace VT::Shell
