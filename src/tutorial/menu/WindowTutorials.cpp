#include "tutorial/menu/WindowTutorials.h"

#include "engine/core/GameObject.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/Decks.h"
#include "menu/shell/home/CollectionsAndGuild.h"
#include "profile/operations/TutorialOperations.h"
#include "tutorial/menu/TutorialSystem.h"

#include <functional>
#include <memory>
#include <utility>

namespace VT::MainMenu::Tutorial {

using MainMenuClasses::View::BaseItemClasses::CardsContainer;
using MainMenuClasses::View::BaseItemClasses::CardsListContainer;

void CollectionWindowTutorial::Awake() {
    _collectionWindow = gameObject().GetComponent<CollectionsWindow>();
}

void CollectionWindowTutorial::SetCardsInteractable(bool value) {
    for (const auto& container : _containers) {
        if (CardsContainer* live = container.Get()) {
            for (CardUIModel* card : live->CardList()) {
                card->Interactable(value);
            }
        }
    }
}

void CollectionWindowTutorial::SetSlotsInteractable(bool value) {
    if (CollectionsWindow* window = _collectionWindow.Get()) {
        for (CardSlot* slot : window->SelectedCardSlots()) {
            if (CardUIModel* card = slot->SelectedCard()) {
                card->Interactable(value);
            }
            slot->Interactable = value;
        }
    }
}

void CollectionWindowTutorial::UnblockSlot(int slotIndex) {
    CollectionsWindow* window = _collectionWindow.Get();
    if (CardSlot* slot = window && window->Slots() ? window->Slots()->GetSlotByIndex(slotIndex) : nullptr) {
        slot->Interactable = true;
    }
}

void CollectionWindowTutorial::BlockSlot(int slotIndex) {
    CollectionsWindow* window = _collectionWindow.Get();
    if (CardSlot* slot = window && window->Slots() ? window->Slots()->GetSlotByIndex(slotIndex) : nullptr) {
        if (CardUIModel* card = slot->SelectedCard()) {
            card->Interactable(false);
        }
        slot->Interactable = false;
    }
}

void CollectionWindowTutorial::BlockSetDefaultState() {
    if (CollectionsWindow* window = _collectionWindow.Get()) {
        window->IsCanDefaultState = false;
    }
}

void CollectionWindowTutorial::SetCardInteractable(const std::string& cardId, bool value) {
    CollectionsWindow* window = _collectionWindow.Get();
    if (CardCreator* creator = window ? window->Creator() : nullptr) {
        if (auto pair = creator->GetCardModelView(cardId); pair && pair->Model) {
            pair->Model->Interactable(value);
        }
    }
}

void CollectionWindowTutorial::OpenCollectionWindow() {
    if (_collectionsWindowPresenter && !_collectionsWindowPresenter->IsOpen()) {
        _collectionsWindowPresenter->Open();
    }
}

void CollectionWindowTutorial::FillStartCardSet() {
    if (!_tutorialSystem) {
        return;
    }
    auto request = std::make_shared<Requests::TutorialAddActiveCardsRequest>();
    request->AddedCardIds.assign(std::begin(StartCards), std::end(StartCards));
    _tutorialSystem->AddRequest(std::move(request));
}

void AddCollectionWindowTutorial(Engine::GameObject& menuCanvas, TutorialSystemPresenter& presenter) {
    CollectionsWindow* window = menuCanvas.GetComponentInChildren<CollectionsWindow>(true);
    if (!window) {
        return;
    }
    auto* tutorial = window->gameObject().AddComponent<CollectionWindowTutorial>();
    tutorial->_tutorialSystem = &presenter;
    tutorial->_collectionsWindowPresenter = menuCanvas.GetComponentInChildren<Shell::CollectionsWindowPresenter>(true);
    if (CardsListContainer* grid = window->CardsListTable()) {
        for (CardsContainer* page : {grid->UnlockedCardsPage(), grid->LockedCardsPage(), grid->ComingSoonCardsPage(),
                                     grid->SelectedCardForSwapPage()}) {
            if (page) {
                tutorial->_containers.emplace_back(page);
            }
        }
    }
    // The steps' action ids; a card or slot goes by its id or index after the last '_'.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"BlockCards", [tutorial] { tutorial->SetCardsInteractable(false); }},
        {"UnblockCards", [tutorial] { tutorial->SetCardsInteractable(true); }},
        {"BlockSlots", [tutorial] { tutorial->SetSlotsInteractable(false); }},
        {"UnblockSlots", [tutorial] { tutorial->SetSlotsInteractable(true); }},
        {"UnblockSlot_0", [tutorial] { tutorial->UnblockSlot(0); }},
        {"UnblockCard_200013", [tutorial] { tutorial->UnblockCard("200013"); }},
        {"BlockSetDefaultState", [tutorial] { tutorial->BlockSetDefaultState(); }},
        {"OpenCollectionWindow", [tutorial] { tutorial->OpenCollectionWindow(); }},
        {"FillStartCardSet", [tutorial] { tutorial->FillStartCardSet(); }},
    };
    for (const auto& [id, action] : actions) {
        window->gameObject().AddComponent<TutorialActionListener>()->Construct(&presenter, id, action);
    }
}

} // namespace VT::MainMenu::Tutorial
