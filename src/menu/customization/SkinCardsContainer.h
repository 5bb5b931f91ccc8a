/*
 * Splits a card grid into a view interface for scrolling, texts and focus, a presenter interface
 * for the code that fills the grid, and a presenter that stands between the two. Presses travel
 * outward as events: the floating buttons raise theirs without arguments, and the presenter's
 * events add the items concerned. The sort mode comes from the model, and three comparators cover
 * its orders. The cards are shared state, held as raw pointers in one list and in the used,
 * selected and random pointers. Construct supplies the view and model, which are null until then.
 */
#pragma once

// One scrolling grid of item cards: the cards with a random card, a selected and a used card, three sort orders
// with a reshuffle that glides the cards' contents back into place, new-item markers, and the floating Use and
// Info buttons beside the selected card.

#include "menu/customization/SkinCardParts.h"
#include "menu/customization/SkinCardsContainerModel.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/cards/collection/Focus.h"
#include "menu/shell/home/ItemPresenter.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class PointerEventData;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class ScrollRectEx;
}

namespace VT::MainMenuClasses::Customization {

using ISkinCard = Shell::IItemPresenter<SkinItem>;

} // namespace VT::MainMenuClasses::Customization

namespace VT::MainMenuClasses::Customization::Presenter {

// The card itself: hands its item to every card part on its object.
class SkinItemPresenter : public Shell::ItemPresenter<SkinItem> {};

} // namespace VT::MainMenuClasses::Customization::Presenter

namespace VT::MainMenuClasses::Customization::View {

// The presenter reaches the screen through this interface alone, in plain values: a mode, two
// counts, a slot, a transform. No card or item type crosses it, so rules about ownership and order
// stay out of the view.
class ISkinCardsContainerView {
public:
    virtual ~ISkinCardsContainerView() = default;
    virtual Engine::Event<void()>& OnDragBeginEvent() = 0;
    virtual void SetSortText(Model::SortMode mode) = 0;
    virtual void SetScrollInteractable(bool interactable) = 0;
    virtual void SetPositionToStart() = 0;
    virtual void SetSkinCardsCountText(int owned, int total) = 0;
    virtual void SelectedCard(Engine::RectTransform* card) = 0;
    virtual void UnselectedCard() = 0;
    virtual void RemoveNotification(DataContainers::Customization::SlotType slot) = 0;
};

// Focus on the selected card comes from AFocusable: UnselectedCard simply ends it, and the start
// of a drag is reported to it through DragBegan.
class SkinCardsContainerView : public VT::MainMenu::AFocusable, public ISkinCardsContainerView {
public:
    Engine::Ref<ScrollRectEx> _scrollRect;
    Engine::Ref<Engine::CanvasGroup> _scrollViewCanvasGroup;
    Engine::Ref<Engine::Text> _sortModeText;
    Engine::Ref<Engine::Text> _unlockedCardsCountText;
    Engine::Ref<Engine::RectTransform> _fakeCardView;

    Engine::Event<void()>& OnDragBeginEvent() override { return _onDragBeginEvent; }
    void SetSortText(Model::SortMode mode) override;
    void SetScrollInteractable(bool interactable) override;
    void SetPositionToStart() override;
    void SetSkinCardsCountText(int owned, int total) override;
    void SelectedCard(Engine::RectTransform* card) override;
    void UnselectedCard() override { StopFocus(); }
    void RemoveNotification(DataContainers::Customization::SlotType slot) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The two drag handlers stay separate because they serve different listeners: this one informs
    // the focus logic, the next raises the event for a drag in any direction. Merging them would
    // make each side react to the other's drags.
    void DragBegan(Engine::PointerEventData&) { FocusBeginDrag(); }
    void DragBeganAnyDirection(Engine::PointerEventData&) { _onDragBeginEvent.Invoke(); }

    Engine::Ref<ScrollRectEx> _subscribedScrollRect;
    Engine::Event<void()> _onDragBeginEvent;
};

// The Use and Info buttons that float beside the selected card.
class SkinCardButtons : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Button> _useButton;
    Engine::Ref<Engine::Button> _infoButton;
    Engine::Ref<Engine::CanvasGroup> _buttonsCanvasGroup;
    Engine::Ref<Engine::Transform> _targetTransform;
    // Neither event says which card is meant. The buttons know only a transform, so the listener
    // must itself keep track of the selected card.
    Engine::Event<void()> OnUsePressed;
    Engine::Event<void()> OnInfoPressed;

    void Show();
    void Hide();
    // Only records the transform and neither shows nor moves the buttons by itself.
    void SetTarget(Engine::Transform* target) { _targetTransform = Engine::Ref<Engine::Transform>(target); }
    void DisableInfoButton(bool disable);
    void UsePressed() { OnUsePressed.Invoke(); }
    void InfoPressed() { OnInfoPressed.Invoke(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {

// Cards enter as pointers but are addressed later by item id, so ids have to be unique within a
// grid for GetCard, SetUsedCard and SelectCard to mean one card.
class ISkinCardsContainerPresenter {
public:
    virtual ~ISkinCardsContainerPresenter() = default;
    virtual Engine::Event<void(const SkinItem&)>& OnUsePressedEvent() = 0;
    // The order of the two items matters: SkinCardsCreatorPresenter receives them as the pressed
    // item, then the used one. Both have the same type, so swapping them would still compile.
    virtual Engine::Event<void(const SkinItem&, const SkinItem&, Model::SortMode)>& OnInfoPressedEvent() = 0;
    virtual Engine::Event<void(const SkinItem&)>& OnSkinCardPressedEvent() = 0;
    virtual void AddCard(ISkinCard* card) = 0;
    virtual void UpdateCardsView() = 0;
    virtual ISkinCard* GetCard(std::string_view id) = 0;
    // The random card has its own way in and its own getter, apart from the cards that are looked
    // up by id.
    virtual void AddRandomCard(ISkinCard* card) = 0;
    virtual ISkinCard* GetRandomCard() = 0;
    // Takes no card id, so the card to change has to be worked out from the item.
    // SkinCardsCreatorPresenter uses it to put a chosen recolor on a body card.
    virtual void ReplaceCardData(const SkinItem& item) = 0;
    virtual void SetUsedCard(std::string_view id) = 0;
    virtual void SetSelectedCard(const SkinItem& item) = 0;
    virtual void OnOpened() = 0;
    virtual void Sort() = 0;
    virtual void HideButtons() = 0;
    virtual void RemoveCards() = 0;
    virtual void SelectCard(std::string_view id) = 0;
    // Both numbers are the caller's and are independent of GetCardsCount, so a grid can report 12
    // of 40 whatever number of cards it holds.
    virtual void SetCardsCount(int owned, int total) = 0;
    virtual int GetCardsCount() = 0;
    virtual bool ContainsCard(std::string_view id) = 0;
};

// The enable hooks belong to the engine and the dependencies to injection, and the two can come in
// either order. Code reached from OnEnable therefore cannot assume that _view and _model are set.
class SkinCardsContainerPresenter : public Engine::MonoBehaviour,
                                    public ISkinCardsContainerPresenter,
                                    public Engine::IInjectable {
    VT_INJECTABLE(SkinCardsContainerPresenter);

public:
    // How long the cards' contents glide back to their slots after a sort.
    static constexpr float ReturnSeconds = 0.4F;

    // Higher rarity first, a body item with its base skin's; ties by id.
    class CardRarityCompare {
    public:
        // Keeps only the model's address, so the model must outlive the comparator and its copies.
        explicit CardRarityCompare(Model::ISkinCardsContainerModel& model) : _model(&model) {}
        // Standard sorting needs a strict order: a card compared with itself must give false. The
        // id tie-break keeps cards of equal rarity from changing places between sorts.
        bool operator()(ISkinCard* a, ISkinCard* b) const;

    private:
        Model::ISkinCardsContainerModel* _model;
    };
    // Localized names in the culture's order; an item without a presentation record last.
    class CardNameCompare {
    public:
        // Needs no model, since a name does not depend on the player. It does depend on the
        // language, so a language change can leave a grid sorted by name out of order.
        bool operator()(ISkinCard* a, ISkinCard* b) const;
    };
    // Earliest unlocked first, items the player lacks last; ties by id.
    class CardUnlockedDateSort {
    public:
        explicit CardUnlockedDateSort(Model::ISkinCardsContainerModel& model) : _model(&model) {}
        // The model answers the largest 64-bit value for an item the player lacks, so ascending
        // dates already put it last: 100, 250, then the missing one. Two missing items tie on that
        // value and fall back to their ids.
        bool operator()(ISkinCard* a, ISkinCard* b) const;

    private:
        Model::ISkinCardsContainerModel* _model;
    };

    Engine::Ref<Engine::Transform> _cardsHolder;
    Engine::Ref<Engine::Transform> _cardsContentHolder;
    Engine::Ref<View::SkinCardButtons> _cardButtons;
    // True: a card's new marker follows its own item; false (the window's grids): its base skin with the
    // owned tints.
    bool _infowindow = true;

    void Construct(View::ISkinCardsContainerView& view, Model::ISkinCardsContainerModel& model);
    void OnInjected();

    Engine::Event<void(const SkinItem&)>& OnUsePressedEvent() override { return _onUsePressedEvent; }
    Engine::Event<void(const SkinItem&, const SkinItem&, Model::SortMode)>& OnInfoPressedEvent() override {
        return _onInfoPressedEvent;
    }
    Engine::Event<void(const SkinItem&)>& OnSkinCardPressedEvent() override { return _onSkinCardPressedEvent; }
    void AddCard(ISkinCard* card) override;
    void UpdateCardsView() override;
    ISkinCard* GetCard(std::string_view id) override;
    void AddRandomCard(ISkinCard* card) override;
    ISkinCard* GetRandomCard() override { return _randomCard; }
    void ReplaceCardData(const SkinItem& item) override;
    void SetUsedCard(std::string_view id) override;
    void SetSelectedCard(const SkinItem& item) override;
    void OnOpened() override;
    void Sort() override;
    void HideButtons() override;
    void RemoveCards() override;
    void SelectCard(std::string_view id) override;
    void SetCardsCount(int owned, int total) override;
    // Counts _cards alone; _randomCard is a separate pointer.
    int GetCardsCount() override { return static_cast<int>(_cards.size()); }
    bool ContainsCard(std::string_view id) override;

    void OnHided();
    void OnUse();
    void OnInfo();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void LanguageChanged();
    void Place(ISkinCard& card);
    void Forget(ISkinCard* card);
    ISkinCard* FindCard(std::string_view id);
    template <class Each> void ForEachCard(Each each);
    void SortCards(Model::SortMode mode);
    void ReturnContentsAtOnce();
    // A task can still be running after the call that started it has returned, so cards may be
    // removed or the grid disabled during the glide. _returnTask is the handle to it.
    Engine::Task<> ReturnContents();

    View::ISkinCardsContainerView* _view = nullptr;
    Model::ISkinCardsContainerModel* _model = nullptr;
    // These pointers and the entries of _cards own nothing: a card is a component of its own
    // object. When a card goes away, every one of them that names it must be cleared, or a later
    // call would use a dead card.
    ISkinCard* _usedCard = nullptr;
    ISkinCard* _selectedCard = nullptr;
    ISkinCard* _randomCard = nullptr;
    std::vector<ISkinCard*> _cards;
    Engine::TaskHandle _returnTask;
    Engine::Event<void(const SkinItem&)> _onUsePressedEvent;
    Engine::Event<void(const SkinItem&, const SkinItem&, Model::SortMode)> _onInfoPressedEvent;
    Engine::Event<void(const SkinItem&)> _onSkinCardPressedEvent;
    // Two flags let the language subscription and the other subscriptions be on or off
    // independently.
    bool _subscribed = false;
    bool _languageSubscribed = false;
};

// A developer aid on a card: gives the player the card's item.
class SkinCardCheats : public Engine::MonoBehaviour {
public:
    void UnlockSkin();

protected:
    void Awake() override;

private:
    // The card's item is reached through this pointer, so it has to be set before UnlockSkin can
    // do its work.
    ISkinCard* _presenter = nullptr;
};

} // namespace VT::MainMenuClasses::Customization::Presenter
