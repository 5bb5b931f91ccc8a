#pragma once

// The row of a body skin's tints on an item information page, in a fixed order and with its cards reused from
// page to page, and the stand-in that only keeps the chosen item where no row is shown.

#include "engine/core/MonoBehaviour.h"
#include "engine/di/Factory.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/customization/ISkinTintSelector.h"
#include "menu/customization/SkinCardsContainer.h"

#include <vector>

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
} // namespace VT

namespace VT::MainMenuClasses::Customization::Factory {

class ISkinTintFactory {
public:
    virtual ~ISkinTintFactory() = default;
    virtual ISkinCard* CreateItem(const SkinItem& item) = 0;
};

// Bound by the information window's installer to the tint card template: each call makes a new card, its parts
// injected, holding the item.
class SkinTintFactory : public Engine::Factory<Presenter::SkinItemPresenter, SkinItem>, public ISkinTintFactory {
public:
    // None (logged) when the template makes no card.
    ISkinCard* CreateItem(const SkinItem& item) override { return Create(item); }
};

} // namespace VT::MainMenuClasses::Customization::Factory

namespace VT::MainMenuClasses::Customization::Presenter {

class SkinTintSelector : public Engine::MonoBehaviour, public ISkinTintSelector, public Engine::IInjectable {
    VT_INJECTABLE(SkinTintSelector);

public:
    // Owned tints first, then rarity from the lowest, then the localized name.
    class SkinTintComparer {
    public:
        SkinTintComparer(IPlayerClientDataAdapter& player, IRegistryDataAdapter& registry)
            : _player(&player), _registry(&registry) {}
        // Negative, zero or positive as `a` goes before, with or after `b`.
        int Compare(const SkinItem& a, const SkinItem& b) const;
        bool operator()(const SkinItem& a, const SkinItem& b) const { return Compare(a, b) < 0; }

    private:
        bool Owned(const SkinItem& item) const;
        std::string Name(const SkinItem& item) const;

        IPlayerClientDataAdapter* _player;
        IRegistryDataAdapter* _registry;
    };

    // The row's card grid, set where the row is built.
    Engine::Ref<SkinCardsContainerPresenter> _skinCardsContainerPresenter;

    void Construct(Factory::ISkinTintFactory& skinTintFactory, IPlayerClientDataAdapter& playerClientDataAdapter,
                   IRegistryDataAdapter& registryDataAdapter);

    const SkinItem& SelectedTint() const override { return _selectedTint; }
    // The same item again raises nothing.
    void SelectedTint(const SkinItem& item);
    Engine::Event<void(const SkinItem&)>& OnTintSelected() override { return _onTintSelected; }
    void CreateTints(std::vector<SkinItem>& items) override;
    // Taps the tint's card by code, so the row's selection follows.
    void SelectTint(const SkinItem& item) override;
    void SetUsedTint(const SkinItem& item) override;
    void Dispose() override;
    void RaiseTintSelected() override { _onTintSelected.Invoke(_selectedTint); }

    // The cards made so far, one per row position.
    const std::vector<ISkinCard*>& Pool() const { return _pool; }

protected:
    void OnDestroy() override;

private:
    ISkinCard* MakeCard(const SkinItem& item);
    void CardTapped(const SkinItem& item);

    Factory::ISkinTintFactory* _skinTintFactory = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    std::vector<ISkinCard*> _pool;
    std::vector<Engine::Ref<Engine::Component>> _skinCardButtonPresenters;
    SkinItem _selectedTint;
    Engine::Event<void(const SkinItem&)> _onTintSelected;
};

// Where no tint row shows: keeps the chosen item and tells of it.
class SingleSkinTintSelector : public Engine::MonoBehaviour, public ISkinTintSelector {
public:
    const SkinItem& SelectedTint() const override { return _selectedTint; }
    void SelectedTint(const SkinItem& item);
    Engine::Event<void(const SkinItem&)>& OnTintSelected() override { return _onTintSelected; }
    void CreateTints(std::vector<SkinItem>& /*items*/) override {}
    void SelectTint(const SkinItem& item) override { SelectedTint(item); }
    void SetUsedTint(const SkinItem& /*item*/) override {}
    void Dispose() override {}
    void RaiseTintSelected() override { _onTintSelected.Invoke(_selectedTint); }

private:
    SkinItem _selectedTint;
    Engine::Event<void(const SkinItem&)> _onTintSelected;
};

} // namespace VT::MainMenuClasses::Customization::Presenter

namespace VT::MainMenuClasses::Customization {

// The tint card factory on the tint card template, for the container the rows are injected from.
void BindSkinTintFactory(Engine::DiContainer& container);

// A row of tint cards under the page and its selector on the cell; injected with the cell.
Presenter::SkinTintSelector& AddSkinTintRow(Engine::GameObject& cell, Engine::GameObject& page);

} // namespace VT::MainMenuClasses::Customization
