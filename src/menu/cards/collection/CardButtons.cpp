/*
 * Drives the buttons under the selected collection card. The card selector's events call Show and
 * Hide; Show decides from the player's profile and the upgrade balance whether the card gets the
 * button row or goes straight to the information window. SetTarget remembers the card and the
 * place to follow, and Update keeps the row there every frame until Hide drops the target.
 */
#include "menu/cards/collection/CardButtons.h"

#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CollectionTexts.h"
#include "menu/cards/views/ItemDataView.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT::MainMenu {

using MainMenuClasses::View::BaseItemClasses::CardButtonsHolderView;
using MainMenuClasses::View::BaseItemClasses::ItemDataView;

namespace {

// An unset reference, or one whose object is gone, is passed over, so a layout may leave out some
// of the buttons.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* target = object.Get()) {
        target->SetActive(value);
    }
}

} // namespace

void CardButtonsController::Awake() {
    if (CardSelectorController* selector = _cardSelectorController.Get()) {
        selector->OnCardSelected += Engine::Delegate<void(ItemDataView*)>(this, &CardButtonsController::Show);
        selector->OnCardUnselected += Engine::Delegate<void(ItemDataView*)>(this, &CardButtonsController::Hide);
    }
}

void CardButtonsController::OnDestroy() {
    if (CardSelectorController* selector = _cardSelectorController.Get()) {
        // A delegate is matched by its object and method, so these must mirror the ones added in
        // Awake; a leftover would call into a destroyed controller.
        selector->OnCardSelected -= Engine::Delegate<void(ItemDataView*)>(this, &CardButtonsController::Show);
        selector->OnCardUnselected -= Engine::Delegate<void(ItemDataView*)>(this, &CardButtonsController::Hide);
    }
}

// The target moves while the list scrolls, so the row is placed anew each frame. Without a target
// it stays where it was.
void CardButtonsController::Update() {
    if (Engine::RectTransform* target = _targetTransform.Get(); target && _buttonsHolder) {
        _buttonsHolder->transform().setPosition(target->position());
    }
}

void CardButtonsController::OpenCardInfo(const std::shared_ptr<DataContainers::CardServerData>& card, bool withButtons,
                                         bool withSwipe) {
    if (!card) {
        return;
    }
    if (ICardInfoWindow* window = ICardInfoWindow::Installed()) {
        window->OpenWindow(card, withButtons, withSwipe);
        return;
    }
    KLogger::Log("GAME_LOG: CardButtonsController: no card information window to open for the card " + card->Id);
}

void CardButtonsController::Show(ItemDataView* view) {
    auto card = view ? std::dynamic_pointer_cast<DataContainers::CardServerData>(view->ItemData()) : nullptr;
    auto profile = Profile::Current();
    if (!card || !profile) {
        return;
    }
    // A coming-soon card gets no buttons at all, neither here nor in the window.
    if (card->IsComingSoon()) {
        Hide();
        OpenCardInfo(card, false, false);
        return;
    }
    const auto owned = profile->GetCard(card->Id);
    const bool inDeck = profile->IsActiveCard(card->Id);
    // A card neither owned nor in the deck cannot be used. Hide switches the use button back on,
    // so it has to be switched off after Hide and not before.
    if (!inDeck && !owned) {
        _cardServerData = card;
        Hide();
        OpenCardInfo(card, true, true);
        SetShown(_useButton, false);
        return;
    }
    SetShown(_useButton, !inDeck);
    const auto balance = RecordsRegistryData::CardUpgradeBalance();
    if (owned && balance) {
        const std::int32_t level = owned->Level().Value();
        // The balance is asked about the next level: at level 3 the card is ready once its copies
        // reach the count for level 4. At the top level there is no next one, so the price is 0
        // and the balance is not asked.
        const bool atMax = level >= balance->GetMaxLevel(card->Rarity());
        const bool ready =
            !atMax && owned->Count().Value() >= balance->GetCardCountToUpgrade(card->Rarity(), level + 1);
        SetState(ready, atMax ? 0 : balance->GetGoldCountToUpgrade(card->Rarity(), level + 1));
    } else {
        // Reached by a deck card the profile has no model for, or when no balance is loaded:
        // information is offered, an upgrade is not.
        SetState(false, 0);
    }
    SetTarget(view);
}

void CardButtonsController::SetTarget(ItemDataView* view) {
    auto* holder = view->gameObject().GetComponent<CardButtonsHolderView>();
    // A view without a holder of its own, or with an unset one, has the row placed on the view
    // itself.
    _targetTransform = holder && holder->ButtonsHolder ? holder->ButtonsHolder.Get()
                                                       : dynamic_cast<Engine::RectTransform*>(&view->transform());
    _cardServerData = std::dynamic_pointer_cast<DataContainers::CardServerData>(view->ItemData());
    // Places the row before it is shown, so it does not appear for a moment at the previous card.
    Update();
    SetShown(_buttonsHolder, true);
}

void CardButtonsController::SetState(bool canUpgrade, std::int32_t coinsCount) {
    // Information and upgrade exclude each other: a card ready to upgrade shows the upgrade button
    // instead.
    SetShown(_infoButton, !canUpgrade);
    SetShown(_upgradeButton, canUpgrade);
    if (Engine::Text* text = _upgradeBtnText.Get()) {
        text->setText(Detail::FormatArgs(Localization::GetText(_upgradeBtnTextFormat), {std::to_string(coinsCount)}));
    }
}

// Brings the use and information buttons back to their default, so one card's choice does not
// carry over. The card itself is kept, because ShowCardInfo hides the row first and then opens the
// window for that card.
void CardButtonsController::Hide() {
    SetShown(_buttonsHolder, false);
    SetShown(_useButton, true);
    SetShown(_infoButton, true);
    _targetTransform = nullptr;
}

void CardButtonsController::ShowCardInfo() {
    Hide();
    OpenCardInfo(_cardServerData, true, true);
}

} // namespace VT::MainMenu
