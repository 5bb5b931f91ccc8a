/*
 * Stands between the customization window and its two grids, so the window deals with one object
 * and hears one event per kind of press, whichever grid it came from. Calls go down in body and
 * weapon variants; presses come back up through three private relays. Construct stores the grids
 * first, then OnInjected or OnEnable connects the relays and OnDisable disconnects them. Presses
 * made while this component is disabled therefore do not reach the window.
 */
#pragma once

// Fills and drives the customization window's body and weapon grids for the window's presenter.

#include "menu/customization/SkinCardsContainer.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"

#include <string>
#include <vector>

namespace VT::MainMenuClasses::Customization::Presenter {

// A card of the template showing the item; none (logged) when the template makes no card.
ISkinCard* NewSkinCard(const std::string& cardTemplate, const SkinItem& item);

// The events do not name the grid, so a listener that treats body and weapon cards differently has
// to tell them apart by the item.
class ISkinCardsCreatorPresenter {
public:
    virtual ~ISkinCardsCreatorPresenter() = default;
    virtual Engine::Event<void(const SkinItem&)>& OnCardSelectedEvent() = 0;
    virtual Engine::Event<void(const SkinItem&)>& OnCardUsePressedEvent() = 0;
    // Carries the pressed item, the used item and the sort mode, in that order.
    virtual Engine::Event<void(const SkinItem&, const SkinItem&, Model::SortMode)>& OnCardInfoPressedEvent() = 0;
    virtual void Initialize() = 0;
    virtual void CreateBodyCard(const SkinItem& item) = 0;
    // Needed after adding body cards one at a time; CreateBodyCards already ends with it.
    virtual void UpdateBodyCardsView() = 0;
    virtual void CreateWeaponCard(const SkinItem& item) = 0;
    virtual void CreateBodyCards(const std::vector<SkinItem>& items) = 0;
    virtual void CreateWeaponCards(const std::vector<SkinItem>& items) = 0;
    // Each item goes to the body grid as replacement data, so no cards are added here and the base
    // skins' cards should be created first.
    virtual void SetBodyChosenRecolors(const std::vector<SkinItem>& items) = 0;
    virtual void CreateRandomBodyCard(const SkinItem& item) = 0;
    virtual void CreateRandomWeaponCard(const SkinItem& item) = 0;
    virtual void SetUsedBodyCard(const SkinItem& item) = 0;
    virtual void SetUsedWeaponCard(const SkinItem& item) = 0;
    virtual void SetSelectedBodyCard(const SkinItem& item) = 0;
    virtual void SetSelectedWeaponCard(const SkinItem& item) = 0;
    // Sets the body grid's count despite the general name; the weapon grid has its own call below.
    virtual void SetSkinCardsCount(int owned, int total) = 0;
    virtual void SetWeaponCardsCount(int owned, int total) = 0;
    virtual void HideButtons() = 0;
    virtual void SortContainers() = 0;
};

class SkinCardsCreatorPresenter : public Engine::MonoBehaviour,
                                  public ISkinCardsCreatorPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(SkinCardsCreatorPresenter);

public:
    // Templates whose root carries a card presenter.
    std::string _bodyCardTemplate;
    // Used for the weapon cards and for the random cards of both grids, so changing it affects the
    // body grid as well.
    std::string _defaultCardTemplate;

    // Both grids share one interface type, so the names are what tell injection which is which.
    // Swapping them would put body cards in the weapon grid with no type error.
    void Construct(Engine::Named<ISkinCardsContainerPresenter, "BodyCardsContainer"> bodyContainer,
                   Engine::Named<ISkinCardsContainerPresenter, "WeaponCardsContainer"> weaponContainer) {
        // Only the addresses are kept, so the grids must outlive their use here.
        _bodyContainer = &bodyContainer.Get();
        _weaponContainer = &weaponContainer.Get();
    }
    void OnInjected();

    Engine::Event<void(const SkinItem&)>& OnCardSelectedEvent() override { return _onCardSelectedEvent; }
    Engine::Event<void(const SkinItem&)>& OnCardUsePressedEvent() override { return _onCardUsePressedEvent; }
    Engine::Event<void(const SkinItem&, const SkinItem&, Model::SortMode)>& OnCardInfoPressedEvent() override {
        return _onCardInfoPressedEvent;
    }
    // Does nothing: the setup is done by injection and enabling, so callers need not order their
    // calls around it.
    void Initialize() override {}
    void CreateBodyCard(const SkinItem& item) override;
    void UpdateBodyCardsView() override;
    void CreateWeaponCard(const SkinItem& item) override;
    void CreateBodyCards(const std::vector<SkinItem>& items) override;
    void CreateWeaponCards(const std::vector<SkinItem>& items) override;
    void SetBodyChosenRecolors(const std::vector<SkinItem>& items) override;
    void CreateRandomBodyCard(const SkinItem& item) override;
    void CreateRandomWeaponCard(const SkinItem& item) override;
    void SetUsedBodyCard(const SkinItem& item) override;
    void SetUsedWeaponCard(const SkinItem& item) override;
    void SetSelectedBodyCard(const SkinItem& item) override;
    void SetSelectedWeaponCard(const SkinItem& item) override;
    void SetSkinCardsCount(int owned, int total) override;
    void SetWeaponCardsCount(int owned, int total) override;
    void HideButtons() override;
    void SortContainers() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    // These relays are members so that Unsubscribe can name the same object and method pair that
    // Subscribe registered.
    void CardSelected(const SkinItem& item) { _onCardSelectedEvent.Invoke(item); }
    void CardUsePressed(const SkinItem& item) { _onCardUsePressedEvent.Invoke(item); }
    void CardInfoPressed(const SkinItem& item, const SkinItem& used, Model::SortMode mode) {
        _onCardInfoPressedEvent.Invoke(item, used, mode);
    }

    // Both stay null until Construct, which can come after the first OnEnable; that is why the
    // methods test them before use.
    ISkinCardsContainerPresenter* _bodyContainer = nullptr;
    ISkinCardsContainerPresenter* _weaponContainer = nullptr;
    Engine::Event<void(const SkinItem&)> _onCardSelectedEvent;
    Engine::Event<void(const SkinItem&)> _onCardUsePressedEvent;
    Engine::Event<void(const SkinItem&, const SkinItem&, Model::SortMode)> _onCardInfoPressedEvent;
    // True exactly while the relays are attached to both grids, which makes repeated Subscribe and
    // Unsubscribe calls harmless.
    bool _subscribed = false;
};

} // namespace VT::MainMenuClasses::Customization::Presenter
