/*
 * Fills an item page's row with tint cards and reports which tint is chosen. CreateTints sorts the
 * caller's list and lays it over a pool of cards, making new ones where the pool runs short. A tap
 * travels from the card's button through CardTapped to SelectedTint, which stores the item and
 * raises the event. Dispose hides the pooled cards but keeps them, so it has to run before a
 * shorter list is shown.
 */
#include "menu/customization/SkinTints.h"

#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/ui/UiChild.h"
#include "menu/customization/SkinCardTemplates.h"
#include "menu/customization/SkinCardsContainerModel.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/customization/SkinCardParts.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CustomizationModels.h"

#include <algorithm>

namespace VT::MainMenuClasses::Customization::Presenter {

bool SkinTintSelector::SkinTintComparer::Owned(const SkinItem& item) const {
    const auto& inventory = _player->Inventory().Value();
    return std::any_of(inventory.begin(), inventory.end(),
                       [&item](const auto& entry) { return entry && entry->ItemId == item->GetId(); });
}

// An item without meta sorts under an empty name, so the comparison can still go on.
std::string SkinTintSelector::SkinTintComparer::Name(const SkinItem& item) const {
    const auto meta = _registry->GetSkinMetaData(item->GetId());
    return meta ? Localization::GetText(meta->GetNameId()) : std::string();
}

int SkinTintSelector::SkinTintComparer::Compare(const SkinItem& a, const SkinItem& b) const {
    // Ownership outranks rarity: an owned tint of a high rarity goes before an unowned one of the
    // lowest.
    if (const bool owned = Owned(a); owned != Owned(b)) {
        return owned ? -1 : 1;
    }
    if (a->GetRarity() != b->GetRarity()) {
        return a->GetRarity() < b->GetRarity() ? -1 : 1;
    }
    return MainMenuClasses::View::BaseItemClasses::CultureCompare(Name(a), Name(b));
}

// Keeps plain pointers to the services, which must outlive this selector; CreateTints logs and
// stops if the two adapters were not set.
void SkinTintSelector::Construct(Factory::ISkinTintFactory& skinTintFactory,
                                 IPlayerClientDataAdapter& playerClientDataAdapter,
                                 IRegistryDataAdapter& registryDataAdapter) {
    _skinTintFactory = &skinTintFactory;
    _playerClientDataAdapter = &playerClientDataAdapter;
    _registryDataAdapter = &registryDataAdapter;
}

void SkinTintSelector::SelectedTint(const SkinItem& item) {
    if (item == _selectedTint) {
        return;
    }
    _selectedTint = item;
    _onTintSelected.Invoke(_selectedTint);
}

void SkinTintSelector::CreateTints(std::vector<SkinItem>& items) {
    SkinCardsContainerPresenter* row = _skinCardsContainerPresenter.Get();
    if (!row || !_playerClientDataAdapter || !_registryDataAdapter) {
        KLogger::LogError("SkinTintSelector: no row or no profile data; no tints are shown");
        return;
    }
    // The comparer dereferences its items, so empty ones must go before the sort; both steps
    // change the caller's own vector.
    std::erase(items, nullptr);
    std::sort(items.begin(), items.end(), SkinTintComparer(*_playerClientDataAdapter, *_registryDataAdapter));
    // With three pooled cards and five tints, positions 0 to 2 get new data and 3 and 4 get new
    // cards. A following list of two leaves cards 2 to 4 untouched.
    for (std::size_t i = 0; i < items.size(); ++i) {
        ISkinCard* card = nullptr;
        if (i < _pool.size()) {
            card = _pool[i];
            card->SetData(items[i]);
        } else if ((card = MakeCard(items[i]))) {
            _pool.push_back(card);
            row->AddCard(card);
        } else {
            // A card that cannot be made costs the row that one tint; the rest still go in.
            continue;
        }
        card->SetActive(true);
    }
    row->UpdateCardsView();
}

// Gives null without a factory or a card. A card lacking a button part is still returned, but its
// taps are not heard here.
ISkinCard* SkinTintSelector::MakeCard(const SkinItem& item) {
    ISkinCard* card = _skinTintFactory ? _skinTintFactory->CreateItem(item) : nullptr;
    if (!card) {
        return nullptr;
    }
    card->SetData(item);
    // Subscribed before the card joins the row, so a tap chooses the tint before the row shows it selected.
    if (auto* button = card->GetItemHandler<SkinCardButtonPresenter>()) {
        button->OnCardSelectedEvent().Subscribe({this, &SkinTintSelector::CardTapped});
        _skinCardButtonPresenters.emplace_back(button);
    }
    return card;
}

void SkinTintSelector::CardTapped(const SkinItem& item) {
    SelectedTint(item);
}

// Leaves _selectedTint alone: the choice is stored when the card's button event comes back through
// CardTapped.
void SkinTintSelector::SelectTint(const SkinItem& item) {
    if (SkinCardsContainerPresenter* row = _skinCardsContainerPresenter.Get(); row && item) {
        row->SelectCard(item->GetId());
    }
}

void SkinTintSelector::SetUsedTint(const SkinItem& item) {
    if (SkinCardsContainerPresenter* row = _skinCardsContainerPresenter.Get(); row && item) {
        row->SetUsedCard(item->GetId());
    }
}

// Subscriptions and the chosen tint survive this, so choosing the same item on the next page
// raises no event.
void SkinTintSelector::Dispose() {
    for (ISkinCard* card : _pool) {
        card->SetActive(false);
    }
}

void SkinTintSelector::OnDestroy() {
    for (const auto& part : _skinCardButtonPresenters) {
        // A button may be gone before the selector, hence the check before unsubscribing.
        if (auto* button = dynamic_cast<SkinCardButtonPresenter*>(part.Get())) {
            button->OnCardSelectedEvent().Unsubscribe({this, &SkinTintSelector::CardTapped});
        }
    }
    _skinCardButtonPresenters.clear();
}

// SelectTint comes straight here, as there is no card to pass through.
void SingleSkinTintSelector::SelectedTint(const SkinItem& item) {
    if (item == _selectedTint) {
        return;
    }
    _selectedTint = item;
    _onTintSelected.Invoke(_selectedTint);
}

} // namespace VT::MainMenuClasses::Customization::Presenter

namespace VT::MainMenuClasses::Customization {

void BindSkinTintFactory(Engine::DiContainer& container) {
    container.BindFactory<Factory::SkinTintFactory, Factory::ISkinTintFactory>().FromTemplate(SkinCardTemplates::TintCard);
}

Presenter::SkinTintSelector& AddSkinTintRow(Engine::GameObject& cell, Engine::GameObject& page) {
    Engine::GameObject& grid = Engine::CreateUIChild(page, "TintCardsContainer");
    grid.AddComponent<Model::SkinCardsContainerModel>();
    // Not a grid of the window: each tint card's new mark follows that tint alone.
    Presenter::SkinCardsContainerPresenter& row = BuildSkinCardsGrid(grid, false, false);
    auto* selector = cell.AddComponent<Presenter::SkinTintSelector>();
    // CreateTints needs this link as well as the injected adapters before it can show anything.
    selector->_skinCardsContainerPresenter = &row;
    return *selector;
}

} // namespace VT::MainMenuClasses::Customization
