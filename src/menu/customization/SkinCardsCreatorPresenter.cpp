/*
 * Makes cards from templates, puts them into the body or weapon grid, and passes presses from both
 * grids on through one set of events. The relays are attached once the component is enabled and
 * both grids are injected, and are detached on disabling. The body grid gets cards for base skins
 * only, and a recolor goes in by replacing a card's data, while the weapon grid takes any item
 * that is not null. Each call does nothing while the grid it needs is missing.
 */
#include "menu/customization/SkinCardsCreatorPresenter.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace VT::MainMenuClasses::Customization::Presenter {

// If injection finds the component inactive, nothing is attached here and the next OnEnable does
// it.
void SkinCardsCreatorPresenter::OnInjected() {
    if (isActiveAndEnabled()) {
        Subscribe();
    }
}

void SkinCardsCreatorPresenter::OnEnable() {
    Subscribe();
}

void SkinCardsCreatorPresenter::OnDisable() {
    Unsubscribe();
}

// Made both at enabling and at injection: the window's parts wake before its unit injects them.
void SkinCardsCreatorPresenter::Subscribe() {
    // The flag stops a second attachment when both routes arrive with the grids ready, which would
    // report each press twice. With a grid missing the method returns before setting the flag, so
    // a later call can still succeed.
    if (_subscribed || !_bodyContainer || !_weaponContainer) {
        return;
    }
    _subscribed = true;
    for (ISkinCardsContainerPresenter* container : {_bodyContainer, _weaponContainer}) {
        container->OnSkinCardPressedEvent().Subscribe({this, &SkinCardsCreatorPresenter::CardSelected});
        container->OnUsePressedEvent().Subscribe({this, &SkinCardsCreatorPresenter::CardUsePressed});
        container->OnInfoPressedEvent().Subscribe({this, &SkinCardsCreatorPresenter::CardInfoPressed});
    }
}

void SkinCardsCreatorPresenter::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    // No null checks are needed: the flag is set only after both grids were found present.
    for (ISkinCardsContainerPresenter* container : {_bodyContainer, _weaponContainer}) {
        container->OnSkinCardPressedEvent().Unsubscribe({this, &SkinCardsCreatorPresenter::CardSelected});
        container->OnUsePressedEvent().Unsubscribe({this, &SkinCardsCreatorPresenter::CardUsePressed});
        container->OnInfoPressedEvent().Unsubscribe({this, &SkinCardsCreatorPresenter::CardInfoPressed});
    }
}

ISkinCard* NewSkinCard(const std::string& cardTemplate, const SkinItem& item) {
    Engine::GameObject* object = Engine::Object::Instantiate(cardTemplate);
    ISkinCard* card = object ? object->GetComponent<ISkinCard>() : nullptr;
    if (!card) {
        KLogger::LogError("NewSkinCard: the template \"" + cardTemplate + "\" makes no card");
        // An object without a card component is destroyed here, so a wrong template leaves no
        // stray object behind.
        if (object) {
            Engine::Object::Destroy(object);
        }
        return nullptr;
    }
    card->SetData(item);
    return card;
}

void SkinCardsCreatorPresenter::CreateBodyCards(const std::vector<SkinItem>& items) {
    for (const SkinItem& item : items) {
        CreateBodyCard(item);
    }
    // One refresh after the loop covers the whole batch. CreateBodyCard does not refresh, so
    // whoever adds single cards calls UpdateBodyCardsView afterwards.
    UpdateBodyCardsView();
}

void SkinCardsCreatorPresenter::CreateBodyCard(const SkinItem& item) {
    // Of three items with one base skin among them, only that one gets a card. If the template
    // makes no card, AddCard receives null.
    if (item && item->IsBaseSkin() && _bodyContainer) {
        _bodyContainer->AddCard(NewSkinCard(_bodyCardTemplate, item));
    }
}

void SkinCardsCreatorPresenter::CreateWeaponCards(const std::vector<SkinItem>& items) {
    for (const SkinItem& item : items) {
        CreateWeaponCard(item);
    }
}

void SkinCardsCreatorPresenter::CreateWeaponCard(const SkinItem& item) {
    if (item && _weaponContainer) {
        _weaponContainer->AddCard(NewSkinCard(_defaultCardTemplate, item));
    }
}

void SkinCardsCreatorPresenter::CreateRandomBodyCard(const SkinItem& item) {
    if (item && _bodyContainer) {
        // Unlike the ordinary body cards, this one uses the default template and need not be a
        // base skin.
        _bodyContainer->AddRandomCard(NewSkinCard(_defaultCardTemplate, item));
    }
}

void SkinCardsCreatorPresenter::CreateRandomWeaponCard(const SkinItem& item) {
    if (item && _weaponContainer) {
        _weaponContainer->AddRandomCard(NewSkinCard(_defaultCardTemplate, item));
    }
}

void SkinCardsCreatorPresenter::SetBodyChosenRecolors(const std::vector<SkinItem>& items) {
    if (!_bodyContainer) {
        return;
    }
    for (const SkinItem& item : items) {
        _bodyContainer->ReplaceCardData(item);
    }
}

void SkinCardsCreatorPresenter::SetUsedBodyCard(const SkinItem& item) {
    if (!item || !_bodyContainer) {
        return;
    }
    // An item whose id has a card is marked as used directly. One without a card, such as a
    // recolor, is handed over whole so that the container can put it on a card.
    if (_bodyContainer->ContainsCard(item->GetId())) {
        _bodyContainer->SetUsedCard(item->GetId());
    } else {
        _bodyContainer->ReplaceCardData(item);
    }
}

void SkinCardsCreatorPresenter::SetUsedWeaponCard(const SkinItem& item) {
    if (item && _weaponContainer) {
        _weaponContainer->SetUsedCard(item->GetId());
    }
}

void SkinCardsCreatorPresenter::SetSelectedBodyCard(const SkinItem& item) {
    if (_bodyContainer) {
        // A null item is passed on here, unlike in SetUsedBodyCard, so the container is the one to
        // decide what selecting nothing means.
        _bodyContainer->SetSelectedCard(item);
    }
}

void SkinCardsCreatorPresenter::SetSelectedWeaponCard(const SkinItem& item) {
    if (_weaponContainer) {
        _weaponContainer->SetSelectedCard(item);
    }
}

void SkinCardsCreatorPresenter::SetSkinCardsCount(int owned, int total) {
    if (_bodyContainer) {
        _bodyContainer->SetCardsCount(owned, total);
    }
}

void SkinCardsCreatorPresenter::SetWeaponCardsCount(int owned, int total) {
    if (_weaponContainer) {
        _weaponContainer->SetCardsCount(owned, total);
    }
}

void SkinCardsCreatorPresenter::UpdateBodyCardsView() {
    if (_bodyContainer) {
        _bodyContainer->UpdateCardsView();
    }
}

void SkinCardsCreatorPresenter::HideButtons() {
    // Both grids or neither: with one missing, the other is left as it is too.
    if (_bodyContainer && _weaponContainer) {
        _bodyContainer->HideButtons();
        _weaponContainer->HideButtons();
    }
}

void SkinCardsCreatorPresenter::SortContainers() {
    if (_bodyContainer && _weaponContainer) {
        _bodyContainer->Sort();
        _weaponContainer->Sort();
    }
}

} // namespace VT::MainMenuClasses::Customization::Presenter
