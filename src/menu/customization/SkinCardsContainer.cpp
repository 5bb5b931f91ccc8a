/*
 * Runs a grid of item cards: which card is selected, which is in use, which are new, and in what
 * order they stand. A tap on a card reaches SetSelectedCard, which moves the highlight, floats the
 * buttons beside the card and announces the item; Use and Info then act on that selection and drop
 * it. The presenter keeps plain pointers to its cards, with the random card apart from the sorted
 * list, and RemoveCards destroys them and clears those pointers together. Sorting moves the card
 * slots at once but parks their contents elsewhere and glides them back, with scrolling locked
 * until they arrive. The presenter needs its view and model from Construct before cards can be
 * sorted.
 */
#include "menu/customization/SkinCardsContainer.h"

#include "core/commands/YieldUtils.h"
#include "core/util/IdHelper.h"
#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/operations/CustomizationOperations.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace VT::MainMenuClasses::Customization::View {

// The START and END modes show fixed words with no localization lookup. LanguageChanged calls this
// again, so the label follows the language without a new sort.
void SkinCardsContainerView::SetSortText(Model::SortMode mode) {
    Engine::Text* text = _sortModeText.Get();
    if (!text) {
        return;
    }
    switch (mode) {
    case Model::SortMode::Rarity:
        text->setText(Localization::GetText("UI_CUSTOMIZATION_SORT_BTN_TXT_RARE"));
        break;
    case Model::SortMode::Name:
        text->setText(Localization::GetText("UI_CUSTOMIZATION_SORT_BTN_TXT_NAME"));
        break;
    case Model::SortMode::UnlockedAt:
        text->setText(Localization::GetText("UI_CUSTOMIZATION_SORT_BTN_TXT_DATE"));
        break;
    case Model::SortMode::START:
        text->setText("START");
        break;
    case Model::SortMode::END:
        text->setText("END");
        break;
    }
}

// Both flags change together, so that neither drags nor taps reach the cards while Sort has their
// contents away from their slots.
void SkinCardsContainerView::SetScrollInteractable(bool interactable) {
    if (Engine::CanvasGroup* group = _scrollViewCanvasGroup.Get()) {
        group->setBlocksRaycasts(interactable);
        group->setInteractable(interactable);
    }
}

// A normalized vertical position of 1 is the top of the list, 0 the bottom.
void SkinCardsContainerView::SetPositionToStart() {
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        scroll->setVerticalNormalizedPosition(1.0F);
    }
}

void SkinCardsContainerView::SetSkinCardsCountText(int owned, int total) {
    if (Engine::Text* text = _unlockedCardsCountText.Get()) {
        text->setText(std::to_string(owned) + "/" + std::to_string(total));
    }
}

void SkinCardsContainerView::SelectedCard(Engine::RectTransform* card) {
    Engine::RectTransform* fake = _fakeCardView.Get();
    if (!fake || !card) {
        return;
    }
    fake->setPosition(card->position());
    StartFocus(fake);
}

void SkinCardsContainerView::RemoveNotification(DataContainers::Customization::SlotType slot) {
    using DataContainers::Customization::SlotType;
    using Shell::MenuNotificationKey;
    Shell::IMenuNotificationSystem* notifications = Shell::MenuNotificationSystem::Instance();
    if (!notifications) {
        return;
    }
    // Stays empty for a slot outside the three cases, and then no notification is removed.
    std::optional<MenuNotificationKey> key;
    switch (slot) {
    case SlotType::Body:
        key = MenuNotificationKey::CUSTOMIZATION_SKINS;
        break;
    case SlotType::Weapon:
        key = MenuNotificationKey::CUSTOMIZATION_WEAPONS;
        break;
    case SlotType::Emote:
        key = MenuNotificationKey::CUSTOMIZATION_EMOTES;
        break;
    }
    if (key) {
        notifications->Remove(*key, Shell::MenuNotificationType::Express, 1);
    }
}

void SkinCardsContainerView::Start() {
    // Remembers the scroll area actually subscribed to, so OnDestroy unsubscribes from that one
    // even if _scrollRect has been set to another since.
    _subscribedScrollRect = _scrollRect;
    if (ScrollRectEx* scroll = _subscribedScrollRect.Get()) {
        scroll->BeginDragAnyDirection.Subscribe({this, &SkinCardsContainerView::DragBeganAnyDirection});
        scroll->BeginDrag.Subscribe({this, &SkinCardsContainerView::DragBegan});
    }
}

void SkinCardsContainerView::OnDestroy() {
    if (ScrollRectEx* scroll = _subscribedScrollRect.Get()) {
        scroll->BeginDragAnyDirection.Unsubscribe({this, &SkinCardsContainerView::DragBeganAnyDirection});
        scroll->BeginDrag.Unsubscribe({this, &SkinCardsContainerView::DragBegan});
    }
}

void SkinCardButtons::Show() {
    if (Engine::CanvasGroup* group = _buttonsCanvasGroup.Get()) {
        group->setAlpha(1.0F);
        group->setInteractable(true);
        group->setBlocksRaycasts(true);
    }
}

// The object stays active and only becomes invisible and untouchable, so Update keeps running;
// clearing the target is what stops it from following a card.
void SkinCardButtons::Hide() {
    if (Engine::CanvasGroup* group = _buttonsCanvasGroup.Get()) {
        group->setAlpha(0.0F);
        group->setInteractable(false);
        group->setBlocksRaycasts(false);
    }
    _targetTransform = {};
}

void SkinCardButtons::DisableInfoButton(bool disable) {
    if (Engine::Button* info = _infoButton.Get()) {
        info->gameObject().SetActive(!disable);
    }
}

void SkinCardButtons::Start() {
    if (Engine::Button* use = _useButton.Get()) {
        use->onClick().AddListener({this, &SkinCardButtons::UsePressed});
    }
    if (Engine::Button* info = _infoButton.Get()) {
        info->onClick().AddListener({this, &SkinCardButtons::InfoPressed});
    }
}

void SkinCardButtons::OnDestroy() {
    if (Engine::Button* use = _useButton.Get()) {
        use->onClick().RemoveListener({this, &SkinCardButtons::UsePressed});
    }
    if (Engine::Button* info = _infoButton.Get()) {
        info->onClick().RemoveListener({this, &SkinCardButtons::InfoPressed});
    }
}

// Follows the target anew each frame, which keeps the buttons beside the card when the list moves.
// Without a target the buttons stay where they last were.
void SkinCardButtons::Update() {
    if (Engine::Transform* target = _targetTransform.Get()) {
        transform().setPosition(target->position());
    }
}

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {
namespace {

using DataContainers::Customization::SlotType;

// The fallback is static because the result is a reference and must outlive the call. A null card
// and a card without an item both give the empty id.
const std::string& IdOf(ISkinCard* card) {
    static const std::string none;
    return card && card->GetData() ? card->GetData()->GetId() : none;
}

// Accepts a null card, so a lookup that found nothing can be passed straight in and tested once.
template <class Part> Part* PartOf(ISkinCard* card) {
    return card ? card->GetItemHandler<Part>() : nullptr;
}

int RarityRank(const SkinItem& item) {
    return item ? static_cast<int>(item->GetRarity()) : -1;
}

} // namespace

// Higher rarity comes first, and equal rarities go by id so the order is fixed. A body card is
// ranked by its base skin, so showing a tint on it does not move it. With ranks 3, 1 and 3 for ids
// "b", "a" and "c", the order is "b", "c", "a". An item or base skin that is missing ranks as -1.
bool SkinCardsContainerPresenter::CardRarityCompare::operator()(ISkinCard* a, ISkinCard* b) const {
    const auto rarityOf = [this](ISkinCard* card) {
        const SkinItem& item = card->GetData();
        return RarityRank(item && item->GetSlot() == SlotType::Body ? _model->GetBaseSkin(item->GetId()) : item);
    };
    const int left = rarityOf(a);
    const int right = rarityOf(b);
    return left != right ? left > right : IdOf(a) < IdOf(b);
}

bool SkinCardsContainerPresenter::CardNameCompare::operator()(ISkinCard* a, ISkinCard* b) const {
    const auto nameOf = [](ISkinCard* card) -> std::optional<std::string> {
        const auto meta = MetaRegistryData::GetSkinCardMetaById(IdOf(card));
        return meta ? std::optional<std::string>(Localization::GetText(meta->NameId)) : std::nullopt;
    };
    const std::optional<std::string> left = nameOf(a);
    const std::optional<std::string> right = nameOf(b);
    // Cards without a name go after all named ones. Two unnamed cards count as equal, false both
    // ways round, which std::sort needs from its comparison.
    if (!left || !right) {
        return left.has_value() && !right.has_value();
    }
    return MainMenuClasses::View::BaseItemClasses::CultureCompare(*left, *right) < 0;
}

// The smaller date value comes first, so 100 stands before 200; equal dates fall back to the id.
bool SkinCardsContainerPresenter::CardUnlockedDateSort::operator()(ISkinCard* a, ISkinCard* b) const {
    const std::int64_t left = _model->GetCardUnlockedDate(IdOf(a));
    const std::int64_t right = _model->GetCardUnlockedDate(IdOf(b));
    return left != right ? left < right : IdOf(a) < IdOf(b);
}

// Both are kept as plain pointers and not owned, so they must outlive the presenter's use of them.
void SkinCardsContainerPresenter::Construct(View::ISkinCardsContainerView& view,
                                            Model::ISkinCardsContainerModel& model) {
    _view = &view;
    _model = &model;
}

void SkinCardsContainerPresenter::OnInjected() {
    // While disabled there is nothing to do here, as the next OnEnable subscribes with the view
    // already set.
    if (isActiveAndEnabled()) {
        Subscribe();
    }
}

void SkinCardsContainerPresenter::OnEnable() {
    // Held from the first enabling until destruction, not dropped in OnDisable, so the sort label
    // is right when a hidden grid comes back. The flag keeps repeated enabling from subscribing
    // twice.
    if (!_languageSubscribed) {
        Localization::OnLanguageChange().Subscribe({this, &SkinCardsContainerPresenter::LanguageChanged});
        _languageSubscribed = true;
    }
    Subscribe();
}

void SkinCardsContainerPresenter::OnDisable() {
    Unsubscribe();
}

void SkinCardsContainerPresenter::OnDestroy() {
    if (_languageSubscribed) {
        Localization::OnLanguageChange().Unsubscribe({this, &SkinCardsContainerPresenter::LanguageChanged});
        _languageSubscribed = false;
    }
}

// Made both at enabling and at injection: the window's parts wake before its unit injects them.
void SkinCardsContainerPresenter::Subscribe() {
    // Whichever of the two calls comes second finds the flag set and does nothing. With no view
    // yet the flag stays false, so a later call can still succeed.
    if (_subscribed || !_view) {
        return;
    }
    _subscribed = true;
    _view->OnDragBeginEvent().Subscribe({this, &SkinCardsContainerPresenter::HideButtons});
    if (View::SkinCardButtons* buttons = _cardButtons.Get()) {
        buttons->OnInfoPressed.Subscribe({this, &SkinCardsContainerPresenter::OnInfo});
        buttons->OnUsePressed.Subscribe({this, &SkinCardsContainerPresenter::OnUse});
    }
}

void SkinCardsContainerPresenter::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    // No test of _view is needed, since _subscribed becomes true only after Subscribe has found
    // one.
    _view->OnDragBeginEvent().Unsubscribe({this, &SkinCardsContainerPresenter::HideButtons});
    if (View::SkinCardButtons* buttons = _cardButtons.Get()) {
        buttons->OnInfoPressed.Unsubscribe({this, &SkinCardsContainerPresenter::OnInfo});
        buttons->OnUsePressed.Unsubscribe({this, &SkinCardsContainerPresenter::OnUse});
    }
}

void SkinCardsContainerPresenter::LanguageChanged() {
    if (_view && _model) {
        _view->SetSortText(_model->GetSortMode());
    }
}

// Links the card's tap to the selection and puts the card in the grid. Forget undoes the link, so
// a card placed here should leave through it.
void SkinCardsContainerPresenter::Place(ISkinCard& card) {
    if (auto* button = card.GetItemHandler<ISkinCardButtonPresenter>()) {
        button->OnCardSelectedEvent().Subscribe({this, &SkinCardsContainerPresenter::SetSelectedCard});
    }
    if (Engine::Transform* holder = _cardsHolder.Get()) {
        Engine::Transform& placed = card.GetTransform();
        placed.SetParent(holder, true);
        // Scale and depth are set after the new parent because both are measured relative to it; x
        // and y keep what the parent change gave them.
        placed.setLocalScale({1.0F, 1.0F, 1.0F});
        const Engine::Vector3 position = placed.localPosition();
        placed.setLocalPosition({position.x, position.y, 0.0F});
    }
}

// Duplicates are not filtered: a card must be added once only, or RemoveCards would take its
// object down twice.
void SkinCardsContainerPresenter::AddCard(ISkinCard* card) {
    if (!card) {
        return;
    }
    _cards.push_back(card);
    if (auto* selector = PartOf<ISkinCardContentSelectorPresenter>(card);
        selector && _model && _model->IsNewItem(IdOf(card), !_infowindow)) {
        selector->ShowNewSkinContent();
    }
    Place(*card);
}

// Kept out of _cards, so sorting does not touch it and Sort can put it in front of the rest.
void SkinCardsContainerPresenter::AddRandomCard(ISkinCard* card) {
    if (!card) {
        return;
    }
    _randomCard = card;
    Place(*card);
}

void SkinCardsContainerPresenter::UpdateCardsView() {
    if (!_model) {
        return;
    }
    for (ISkinCard* card : _cards) {
        auto* selector = PartOf<ISkinCardContentSelectorPresenter>(card);
        if (!selector) {
            continue;
        }
        // A copy, not a reference, since it may be replaced below with the id of a base skin held
        // only inside the inner block.
        std::string id = IdOf(card);
        // Outside the information window a card may be showing a tint, yet its new mark speaks for
        // the whole base skin. A card showing tint "a2" of base "a" is therefore looked up as "a".
        if (!_infowindow) {
            const SkinItem base = _model->GetBaseSkin(id);
            id = base ? base->GetId() : std::string();
        }
        if (_model->IsNewItem(id, !_infowindow)) {
            selector->ShowNewSkinContent();
        } else {
            selector->HideNewSkinContent();
        }
    }
}

ISkinCard* SkinCardsContainerPresenter::GetCard(std::string_view id) {
    const auto found = std::find_if(_cards.begin(), _cards.end(), [id](ISkinCard* card) { return IdOf(card) == id; });
    return found == _cards.end() ? nullptr : *found;
}

// Adds the random card to what GetCard searches. Use GetCard where only the sorted cards are
// meant.
ISkinCard* SkinCardsContainerPresenter::FindCard(std::string_view id) {
    if (ISkinCard* card = GetCard(id)) {
        return card;
    }
    return _randomCard && IdOf(_randomCard) == id ? _randomCard : nullptr;
}

bool SkinCardsContainerPresenter::ContainsCard(std::string_view id) {
    return FindCard(id) != nullptr;
}

// Puts the item on the card that stands for its base skin, then marks that card as used. If no
// card of that family is found, nothing changes, the used mark included.
void SkinCardsContainerPresenter::ReplaceCardData(const SkinItem& item) {
    if (!item) {
        return;
    }
    const auto firstWhere = [this](const auto& matches) -> ISkinCard* {
        const auto found = std::find_if(_cards.begin(), _cards.end(),
                                        [&](ISkinCard* card) { return card->GetData() && matches(*card->GetData()); });
        return found == _cards.end() ? nullptr : *found;
    };
    const std::string& id = item->GetId();
    const std::string& base = item->GetBaseSkinId();
    ISkinCard* target = nullptr;
    // A base skin "a" takes over the first card whose item names "a" as its base. A tint "a3"
    // first seeks the card showing "a" itself, and failing that one showing a sister tint such as
    // "a2".
    if (item->IsBaseSkin()) {
        target = firstWhere([&](const auto& shown) { return shown.GetBaseSkinId() == id; });
    } else {
        target = firstWhere([&](const auto& shown) { return shown.GetId() == base; });
        if (!target) {
            target = firstWhere([&](const auto& shown) { return shown.GetBaseSkinId() == base; });
        }
    }
    if (!target) {
        return;
    }
    // The data must change first: SetUsedCard finds its card by id, and the card answers to the
    // new id only from here on.
    target->SetData(item);
    SetUsedCard(id);
}

// The old mark is taken off before the lookup, so an id that no card carries leaves the grid with
// no used card.
void SkinCardsContainerPresenter::SetUsedCard(std::string_view id) {
    if (_usedCard) {
        if (auto* selector = PartOf<ISkinCardContentSelectorPresenter>(_usedCard)) {
            selector->Unuse();
        }
        _usedCard = nullptr;
    }
    ISkinCard* card = FindCard(id);
    if (!card) {
        return;
    }
    _usedCard = card;
    if (auto* selector = PartOf<ISkinCardContentSelectorPresenter>(card)) {
        selector->Use();
    }
    // The selected card was already announced when it was selected, so only a used card other than
    // that one raises the event.
    if (!_selectedCard || IdOf(_selectedCard) != id) {
        _onSkinCardPressedEvent.Invoke(_usedCard->GetData());
    }
}

template <class Each> void SkinCardsContainerPresenter::ForEachCard(Each each) {
    if (_randomCard) {
        each(*_randomCard);
    }
    for (ISkinCard* card : _cards) {
        each(*card);
    }
}

// A second tap on the selected card ends here, so its pulse does not restart and its item is not
// announced again.
void SkinCardsContainerPresenter::SetSelectedCard(const SkinItem& item) {
    if (!item || (_selectedCard && IdOf(_selectedCard) == item->GetId())) {
        return;
    }
    // An item no card carries leaves the selection as it is.
    ISkinCard* card = FindCard(item->GetId());
    if (!card) {
        return;
    }
    if (_selectedCard) {
        if (auto* selector = PartOf<ISkinCardContentSelectorPresenter>(_selectedCard)) {
            selector->Deselect();
        }
        if (auto* animation = PartOf<ISkinCardSelectAnimationPresenter>(_selectedCard)) {
            animation->StopSelectAnimation();
        }
    }
    // Dims every card, the chosen one too; SetAlphaToDefault below then brings that one back. The
    // other way round it would stay dim.
    ForEachCard([](ISkinCard& each) {
        if (auto* animation = each.GetItemHandler<ISkinCardSelectAnimationPresenter>()) {
            animation->SetAlphaToDeselect();
        }
    });
    _selectedCard = card;
    auto* selector = PartOf<ISkinCardContentSelectorPresenter>(card);
    if (selector) {
        selector->Select();
    }
    if (auto* animation = PartOf<ISkinCardSelectAnimationPresenter>(card)) {
        animation->PlaySelectAnimation();
        animation->SetAlphaToDefault();
    }
    const SkinItem& selected = card->GetData();
    // Passing false asks about this very item and not its tints. The question has to come before
    // SetItemStatus, which records that the item has been seen.
    if (_model && _model->IsNewItem(selected->GetId(), false)) {
        if (_view) {
            _view->RemoveNotification(selected->GetSlot());
        }
        _model->SetItemStatus(selected->GetId());
        if (selector) {
            selector->HideNewSkinContent();
        }
    }
    if (View::SkinCardButtons* buttons = _cardButtons.Get()) {
        // The random entry has no Info button. This is set at each selection, so the button
        // returns when an ordinary card is chosen next.
        buttons->DisableInfoButton(IdHelper::Customization::Random::IsRandomSkin(selected->GetId()));
        auto* holder = PartOf<ISkinCardButtonsHolderPresenter>(card);
        // A card without a buttons holder gives an empty target, and the buttons then show
        // wherever they were last.
        buttons->_targetTransform = Engine::Ref<Engine::Transform>(holder ? holder->GetButtonsHolder() : nullptr);
        buttons->Show();
    }
    // Raised once the selection, marks and buttons are settled, so listeners that call back in
    // find the new card selected.
    _onSkinCardPressedEvent.Invoke(selected);
    if (_view) {
        // The cast gives null for a transform that is not a rectangle, and the view ignores a null
        // card.
        _view->SelectedCard(dynamic_cast<Engine::RectTransform*>(&card->GetTransform()));
    }
}

// Goes through the card's button part, so a selection made by code takes the route of a tap. The
// random card cannot be reached this way, because GetCard does not search it.
void SkinCardsContainerPresenter::SelectCard(std::string_view id) {
    if (auto* button = PartOf<ISkinCardButtonPresenter>(GetCard(id))) {
        button->RaiseCardClicked();
    }
}

// Ends the selection as well as hiding the buttons, and lifts the dimming from every card. The
// used card keeps its mark. A drag, a sort, Use and Info all come through here.
void SkinCardsContainerPresenter::HideButtons() {
    ForEachCard([](ISkinCard& each) {
        if (auto* animation = each.GetItemHandler<ISkinCardSelectAnimationPresenter>()) {
            animation->SetAlphaToDefault();
        }
    });
    if (_selectedCard) {
        if (auto* selector = PartOf<ISkinCardContentSelectorPresenter>(_selectedCard)) {
            selector->Deselect();
        }
        if (auto* animation = PartOf<ISkinCardSelectAnimationPresenter>(_selectedCard)) {
            animation->StopSelectAnimation();
        }
        _selectedCard = nullptr;
        if (_view) {
            _view->UnselectedCard();
        }
    }
    if (View::SkinCardButtons* buttons = _cardButtons.Get()) {
        buttons->Hide();
    }
}

void SkinCardsContainerPresenter::OnUse() {
    if (_selectedCard) {
        // Holds its own copy of the pointer, so the item stays valid if a listener gives the card
        // other data or removes the cards.
        const SkinItem item = _selectedCard->GetData();
        SetUsedCard(IdOf(_selectedCard));
        _onUsePressedEvent.Invoke(item);
    }
    // Comes last because it clears _selectedCard, which the lines above still read.
    HideButtons();
}

void SkinCardsContainerPresenter::OnInfo() {
    if (_selectedCard && _model) {
        // With no used card, listeners get an empty item in its place.
        _onInfoPressedEvent.Invoke(_selectedCard->GetData(), _usedCard ? _usedCard->GetData() : SkinItem(),
                                   _model->GetSortMode());
    }
    HideButtons();
}

// If the player was looking at one card while another is in use, announces the used item again, so
// listeners can go back to it. With nothing selected it does nothing.
void SkinCardsContainerPresenter::OnHided() {
    if (_usedCard && _selectedCard && IdOf(_usedCard) != IdOf(_selectedCard)) {
        _onSkinCardPressedEvent.Invoke(_usedCard->GetData());
    }
}

void SkinCardsContainerPresenter::OnOpened() {
    if (_view) {
        _view->SetPositionToStart();
    }
}

void SkinCardsContainerPresenter::SetCardsCount(int owned, int total) {
    if (_view) {
        _view->SetSkinCardsCountText(owned, total);
    }
}

// Reads _model without a test, so callers must have one, as Sort makes sure. Modes other than
// rarity and date sort by name.
void SkinCardsContainerPresenter::SortCards(Model::SortMode mode) {
    switch (mode) {
    case Model::SortMode::Rarity:
        std::sort(_cards.begin(), _cards.end(), CardRarityCompare(*_model));
        break;
    case Model::SortMode::UnlockedAt:
        std::sort(_cards.begin(), _cards.end(), CardUnlockedDateSort(*_model));
        break;
    default:
        std::sort(_cards.begin(), _cards.end(), CardNameCompare());
        break;
    }
}

// Changes to the next order in steps that depend on each other: the model picks the mode, the list
// is sorted, the contents are parked, the slots are reordered, and the contents then travel to
// their new places. The selection is dropped first because its card is about to move.
void SkinCardsContainerPresenter::Sort() {
    if (!_model || !_view) {
        return;
    }
    HideButtons();
    _model->Sort();
    const Model::SortMode mode = _model->GetSortMode();
    _view->SetSortText(mode);
    // With one card or none there is nothing to move, yet the label and the random card's place
    // are still brought up to date.
    const bool reshuffle = _cards.size() > 1;
    if (reshuffle) {
        _view->SetScrollInteractable(false);
        SortCards(mode);
        Engine::Transform* parking = _cardsContentHolder.Get();
        for (ISkinCard* card : _cards) {
            Engine::GameObject* content = PartOf<ISkinCardContentSelectorPresenter>(card)
                                              ? PartOf<ISkinCardContentSelectorPresenter>(card)->GetContentHolder()
                                              : nullptr;
            if (content) {
                // A glide left from an earlier sort would go on pulling at the content after it is
                // parked.
                Engine::Tweens::Kill(&content->transform());
                // Keeping the world position leaves the content where it is on screen while its
                // slot jumps, which gives the glide its starting point.
                content->transform().SetParent(parking, true);
            }
        }
        for (std::size_t i = 0; i < _cards.size(); ++i) {
            _cards[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
        }
    }
    if (_randomCard) {
        // Done after the numbering above, which would otherwise push it back. With sorted cards B
        // and A, B gets 0 and A gets 1, and then the random card goes in front, giving random, B,
        // A.
        _randomCard->GetTransform().SetAsFirstSibling();
    }
    if (!reshuffle) {
        return;
    }
    // A coroutine needs an active object to run on, so a hidden grid puts its contents back
    // without the glide.
    if (!gameObject().activeInHierarchy()) {
        ReturnContentsAtOnce();
        return;
    }
    // Two returns must not overlap: the older one would snap the contents to their slots and free
    // the scrolling while the new glide is still under way.
    if (_returnTask.IsRunning()) {
        StopCoroutine(_returnTask);
    }
    _returnTask = StartCoroutine(ReturnContents());
}

// Does the work of ReturnContents in one go. Scrolling is unlocked at the end, as Sort locked it
// and an interrupted return never gets that far.
void SkinCardsContainerPresenter::ReturnContentsAtOnce() {
    for (ISkinCard* card : _cards) {
        auto* selector = PartOf<ISkinCardContentSelectorPresenter>(card);
        if (Engine::GameObject* content = selector ? selector->GetContentHolder() : nullptr) {
            content->transform().SetParent(&card->GetTransform(), true);
        }
    }
    for (ISkinCard* card : _cards) {
        auto* selector = PartOf<ISkinCardContentSelectorPresenter>(card);
        if (Engine::GameObject* content = selector ? selector->GetContentHolder() : nullptr) {
            content->transform().setLocalPosition({0.0F, 0.0F, 0.0F});
        }
    }
    if (_view) {
        _view->SetScrollInteractable(true);
    }
}

Engine::Task<> SkinCardsContainerPresenter::ReturnContents() {
    // Waits for the frame to end so the layout can place the reordered slots; the positions read
    // below would otherwise be the old ones.
    co_await Engine::WaitForEndOfFrame();
    for (ISkinCard* card : _cards) {
        auto* selector = PartOf<ISkinCardContentSelectorPresenter>(card);
        if (Engine::GameObject* content = selector ? selector->GetContentHolder() : nullptr) {
            Engine::Transform& slot = card->GetTransform();
            content->transform().SetParent(&slot, true);
            // The content belongs to its slot again before it moves, and the target is the slot's
            // position as read at this moment.
            Engine::Tweens::MoveTo(content->transform(), slot.position(), ReturnSeconds);
        }
    }
    // Waits as long as the glides last, so the two durations must stay the same.
    co_await YieldUtils::WaitForSeconds(ReturnSeconds);
    for (ISkinCard* card : _cards) {
        auto* selector = PartOf<ISkinCardContentSelectorPresenter>(card);
        if (Engine::GameObject* content = selector ? selector->GetContentHolder() : nullptr) {
            // Sets the content exactly on its slot, whatever the glide left over or if the slot
            // moved meanwhile.
            content->transform().setLocalPosition({0.0F, 0.0F, 0.0F});
        }
    }
    if (_view) {
        _view->SetScrollInteractable(true);
    }
}

// Unsubscribes before destroying, and leaves _cards and the other pointers alone; the caller has
// to clear those. Null is accepted, so the random card needs no test.
void SkinCardsContainerPresenter::Forget(ISkinCard* card) {
    if (!card) {
        return;
    }
    if (auto* button = card->GetItemHandler<ISkinCardButtonPresenter>()) {
        button->OnCardSelectedEvent().Unsubscribe({this, &SkinCardsContainerPresenter::SetSelectedCard});
    }
    Engine::Object::Destroy(&card->GetTransform().gameObject());
}

void SkinCardsContainerPresenter::RemoveCards() {
    // A return under way would reach for the cards' contents after they are gone.
    if (_returnTask.IsRunning()) {
        StopCoroutine(_returnTask);
        // Parked contents are not children of their cards and would be left behind when the cards
        // are destroyed, so they go home first. This also unlocks the scrolling that the stopped
        // return would have freed.
        ReturnContentsAtOnce();
    }
    for (ISkinCard* card : _cards) {
        Forget(card);
    }
    _cards.clear();
    Forget(_randomCard);
    _randomCard = nullptr;
    // Both point at cards destroyed above, so they must not be read again, not even to take a mark
    // off.
    _selectedCard = nullptr;
    _usedCard = nullptr;
}

// Looks for the card on its own object, so this component has to sit beside the card's presenter.
void SkinCardCheats::Awake() {
    _presenter = gameObject().GetComponent<ISkinCard>();
}

void SkinCardCheats::UnlockSkin() {
    // Takes the item shown at the moment of the call, so after ReplaceCardData it is the new item
    // that is unlocked. A card without an item makes no request.
    if (_presenter && _presenter->GetData()) {
        std::make_shared<Requests::PlayerUnlockInventoryItemRequest>(_presenter->GetData()->GetId())->Execute();
    }
}

} // namespace VT::MainMenuClasses::Customization::Presenter
