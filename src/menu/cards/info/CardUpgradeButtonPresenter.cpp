/*
 * Keeps the data record of the card that the CardBinder on the same object shows, and opens the
 * card information window on it. Awake subscribes to the binder's card, CardChanged refreshes
 * _card, and ClickHandler reads whatever was stored last.
 */
#include "menu/cards/info/CardUpgradeButtonPresenter.h"

#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/views/ItemDataView.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"

namespace VT::View {

void CardUpgradeButtonPresenter::Awake() {
    _binder = gameObject().GetComponent<MainMenuClasses::View::BaseItemClasses::CardBinder>();
    if (auto* binder = _binder.Get()) {
        const Engine::Delegate<void(std::shared_ptr<Models::CardModel>, std::shared_ptr<Models::CardModel>)> handler{
            this, &CardUpgradeButtonPresenter::CardChanged};
        binder->CardObservation().OnChanged() += handler;
        binder->CardObservation().Flush(handler);
    }
}

void CardUpgradeButtonPresenter::OnDestroy() {
    if (auto* binder = _binder.Get()) {
        // A new delegate over the same object and method equals the one added in Awake. Left
        // subscribed, the binder would call into a destroyed presenter.
        binder->CardObservation().OnChanged() -=
            Engine::Delegate<void(std::shared_ptr<Models::CardModel>, std::shared_ptr<Models::CardModel>)>{
                this, &CardUpgradeButtonPresenter::CardChanged};
    }
}

void CardUpgradeButtonPresenter::CardChanged(std::shared_ptr<Models::CardModel> /*oldCard*/,
                                             std::shared_ptr<Models::CardModel> newCard) {
    // A null model clears the record, so a click cannot open the previous card.
    _card = newCard ? RegistryData::GetDataById<DataContainers::CardServerData>(newCard->Id) : nullptr;
}

void CardUpgradeButtonPresenter::ClickHandler() {
    if (!_card) {
        return;
    }
    // Without a card information window the click is ignored.
    if (MainMenu::CardInfoWindow* window = MainMenu::CardInfoWindow::Instance()) {
        window->OpenWindow(VT::Profile::Current(), _card, true, true);
    }
}

} // namespace VT::View
