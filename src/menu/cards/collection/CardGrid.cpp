/*
 * Builds, orders and connects the collection's card tiles. A tile is a pair: a CardUIModel
 * placeholder that takes the touches and a place in the layout, and an ItemDataView that draws the
 * card and follows it. CardCreator makes both and ties the placeholder's callbacks to the view, so
 * CreateCardModel comes before CreateCardView. CardsContainer keeps one section's placeholders in
 * order, and CardsListContainer passes cards and sorts on to its sections. A sort reorders the
 * placeholders, rebuilds the layout and then sends the views to their new places.
 */
#include "menu/cards/collection/CardGrid.h"
#include "menu/shell/AnimatedPointer.h"

#include "app/TweenController.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CardTileStates.h"
#include "menu/cards/views/Alignment.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/CardViewAnimations.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/EventSounds.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/widgets/Button3DTouch.h"
#include "menu/shell/widgets/ScrollRectEx.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <numbers>

namespace VT::MainMenuClasses::View::BaseItemClasses {

namespace {

// How far above a card's centre the tutorial's pointer points.
constexpr float PointerPlaceHeight = 100.0F;

// Needs nothing but operator<, so it serves numbers, enums, strings and times alike.
int Three(auto a, auto b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares text by US English rules through ICU. When the collator cannot be made, or a comparison
// fails, plain byte order takes over, so callers get an order in any case.
class Collation {
public:
    Collation() {
        UErrorCode status = U_ZERO_ERROR;
        _collator.reset(icu::Collator::createInstance(icu::Locale("en", "US"), status));
        // U_FAILURE is true for errors and not for warnings, so a collator that ICU made from a
        // fallback locale is kept.
        if (U_FAILURE(status)) {
            _collator.reset();
        }
    }
    int Compare(std::string_view a, std::string_view b) const {
        if (_collator) {
            UErrorCode status = U_ZERO_ERROR;
            const UCollationResult order =
                _collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                       icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
            if (U_SUCCESS(status)) {
                // ICU's less, equal and greater are -1, 0 and 1, the same values Three returns.
                return static_cast<int>(order);
            }
        }
        return Three(a, b);
    }

private:
    std::unique_ptr<icu::Collator> _collator;
};

const DataContainers::CardServerData& RecordOf(const CardUIModel& card) {
    // A placeholder without a record is compared as a default record, which spares the comparers a
    // null check. The record is static, so the returned reference stays valid.
    static const DataContainers::CardServerData none;
    return card.CardServerData() ? *card.CardServerData() : none;
}

int Mana(const DataContainers::CardServerData& card) {
    const auto* weapon = dynamic_cast<const DataContainers::WeaponCardServerData*>(&card);
    // Cards that are not weapon cards count as costing 0 and so come first in the mana order,
    // among any free weapon cards.
    return weapon ? weapon->ManaCost() : 0;
}

// The kind's text decides first, then the rarity, then the name in the player's language. A rare
// card of kind "A" thus comes before a common one of kind "B". The order of the names can change
// with the language.
int ByNameAndRarity(const DataContainers::CardServerData& a, const DataContainers::CardServerData& b,
                    const std::string& kindA, const std::string& kindB) {
    if (const int kind = Three(kindA, kindB); kind != 0) {
        return kind;
    }
    if (const int rarity = Three(a.Rarity(), b.Rarity()); rarity != 0) {
        return rarity;
    }
    return CultureCompare(Localization::GetText(a.NameId()), Localization::GetText(b.NameId()));
}

using Comparer = int (*)(const CardUIModel&, const CardUIModel&);

Comparer ComparerOf(SortMode mode) {
    switch (mode) {
    case SortMode::Rarity:
        return &CardRarityCompare;
    case SortMode::League:
        return &CardArenaCompare;
    case SortMode::Mana:
        return &CardManaCompare;
    case SortMode::Category:
        return &CardCategoryCompare;
    case SortMode::Aiming:
        return &CardAimingCompare;
    default:
        // No comparer means that the cards keep the order they have; Sort still places them.
        return nullptr;
    }
}

// The loops a tile plays by itself: the legendary light and the upgrade hint.
void AddTileAnimations(Engine::GameObject& tile) {
    auto* legendary = tile.AddComponent<CardLegendaryAnimation>();
    const auto hiddenImage = [&tile](const std::string& name) {
        // The image starts on an inactive object, so nothing is drawn until the animation turns it
        // on.
        Engine::GameObject& object = Engine::CreateUIChild(tile, name);
        object.SetActive(false);
        return object.AddComponent<Engine::Image>();
    };
    legendary->_lightImage = hiddenImage("LegendaryLight");
    legendary->_lightTransform = &legendary->_lightImage->transform();
    legendary->_spinImage = hiddenImage("LegendarySpin");
    legendary->_spinTransform = &legendary->_spinImage->transform();
    legendary->_sparkleImage = hiddenImage("LegendarySparkle");

    tile.AddComponent<TweenController>();
    auto* hint = tile.AddComponent<CardHintingAnimation>();
    Engine::GameObject& mask = Engine::CreateUIChild(tile, "HintMask");
    hint->_maskImage = mask.AddComponent<Engine::Image>();
}

} // namespace

int CultureCompare(std::string_view a, std::string_view b) {
    // The collator is made at the first comparison and shared from then on, since a sort compares
    // many times and creating one is slow.
    static const Collation collation;
    return collation.Compare(a, b);
}

// The id settles equal rarities, so the order does not depend on how the cards stood before.
int CardRarityCompare(const CardUIModel& a, const CardUIModel& b) {
    const auto& x = RecordOf(a);
    const auto& y = RecordOf(b);
    if (const int rarity = Three(x.Rarity(), y.Rarity()); rarity != 0) {
        return rarity;
    }
    return CultureCompare(x.Id, y.Id);
}

int CardArenaCompare(const CardUIModel& a, const CardUIModel& b) {
    const auto& x = RecordOf(a);
    const auto& y = RecordOf(b);
    // Tutorial cards lead whatever their league; the league and then the id order the rest, and
    // the tutorial cards among themselves.
    if (x.IsTutorialCard() != y.IsTutorialCard()) {
        return x.IsTutorialCard() ? -1 : 1;
    }
    if (const int league = Three(x.UnlockedInLeague(), y.UnlockedInLeague()); league != 0) {
        return league;
    }
    return CultureCompare(x.Id, y.Id);
}

int CardManaCompare(const CardUIModel& a, const CardUIModel& b) {
    const auto& x = RecordOf(a);
    const auto& y = RecordOf(b);
    // Costs 2, 5 and 2 with the ids b, a and c come out as b, c, a: the cost first, the id between
    // equals.
    if (const int mana = Three(Mana(x), Mana(y)); mana != 0) {
        return mana;
    }
    return CultureCompare(x.Id, y.Id);
}

int CardCategoryCompare(const CardUIModel& a, const CardUIModel& b) {
    const auto& x = RecordOf(a);
    const auto& y = RecordOf(b);
    // Categories are compared by their text, so they stand in alphabetical order and not in the
    // order of the enum.
    return ByNameAndRarity(x, y, Engine::ToText(x.Category()), Engine::ToText(y.Category()));
}

int CardAimingCompare(const CardUIModel& a, const CardUIModel& b) {
    const auto& x = RecordOf(a);
    const auto& y = RecordOf(b);
    return ByNameAndRarity(x, y, Engine::ToText(x.AimingType()), Engine::ToText(y.AimingType()));
}

// Cards with content come before the empty ones. The former are ordered by the time they unlock,
// so the next to arrive stands first; the empty ones are ordered by rarity and id.
int ComingSoonCardCompare(const CardUIModel& a, const CardUIModel& b) {
    const auto& x = RecordOf(a);
    const auto& y = RecordOf(b);
    if (x.IsEmptyCard() != y.IsEmptyCard()) {
        return x.IsEmptyCard() ? 1 : -1;
    }
    if (!x.IsEmptyCard()) {
        // An empty time is the earliest.
        const auto time = [](const std::string& text) { return TimeUtils::InnerTimeToUtc(text); };
        return Three(time(x.UnlockedTime()), time(y.UnlockedTime()));
    }
    if (const int rarity = Three(x.Rarity(), y.Rarity()); rarity != 0) {
        return rarity;
    }
    return CultureCompare(x.Id, y.Id);
}

// ---- placeholder ----

void CardUIModel::Awake() {
    // CreateCardModel adds the canvas group and the button before this component, so both can be
    // found here. A button assigned beforehand takes precedence over the one on the object.
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (!cardBodyButton) {
        cardBodyButton = GetComponent<Button3DTouch>();
    }
    if (!cardBodyButton) {
        KLogger::LogError("CardBodyButton in CardUIModel not found");
        return;
    }
    HookButton(true);
}

// Adding and removing share one set of delegates, so what is hooked is exactly what gets unhooked.
// A listener added in one branch needs its counterpart in the other.
void CardUIModel::HookButton(bool hook) {
    Button3DTouch* button = cardBodyButton.Get();
    if (!button) {
        return;
    }
    const Engine::Delegate<void()> tap{this, &CardUIModel::Tap};
    const Engine::Delegate<void()> hard{this, &CardUIModel::HardPress};
    const Engine::Delegate<void()> up{this, &CardUIModel::PointerUp};
    if (hook) {
        button->OnClick.AddListener(tap);
        // A firm press and a long tap both show the card's stats.
        button->On3DClick.AddListener(hard);
        button->OnLongTap.AddListener(hard);
        button->OnPointerUpEvent.AddListener(up);
    } else {
        button->OnClick.RemoveListener(tap);
        button->On3DClick.RemoveListener(hard);
        button->OnLongTap.RemoveListener(hard);
        button->OnPointerUpEvent.RemoveListener(up);
    }
}

void CardUIModel::Interactable(bool value) {
    // The flag is kept beside the button's own state because Tap and HardPress check it
    // themselves, even for an event the button still sends.
    _interactable = value;
    if (Button3DTouch* button = cardBodyButton.Get()) {
        button->setInteractable(value);
    }
}

void CardUIModel::OnPointerDown(Engine::PointerEventData&) {
    PointerDown();
}

// The callbacks point at the view and its components without owning them. Dropping them here keeps
// a late event from reaching objects that may be gone as well.
void CardUIModel::OnDestroy() {
    HookButton(false);
    OnClick = nullptr;
    On3dClick = nullptr;
    OnPointerUpEvent = nullptr;
    OnPointerDownEvent = nullptr;
    OnCardServerDataChanged = nullptr;
    OnCardClientDataChanged = nullptr;
    OnCardModeChanged = nullptr;
    OnMove = nullptr;
    OnCardSlotChanged = nullptr;
    OnViewUpdate = nullptr;
    OnFade.Clear();
    OnAppear.Clear();
    OnChangeAlpha.Clear();
}

void CardUIModel::CurrentCardMode(CardMode mode) {
    _mode = mode;
    if (OnCardModeChanged) {
        OnCardModeChanged(mode);
    }
}

// The record is stored before the callback runs, so a listener that reads the placeholder sees the
// new one. The other setters keep the same order, and without a listener the value is just stored.
void CardUIModel::CardServerData(Record record) {
    _record = std::move(record);
    if (OnCardServerDataChanged) {
        OnCardServerDataChanged(_record);
    }
}

void CardUIModel::InActiveSlot(bool value) {
    _inActiveSlot = value;
    if (OnCardSlotChanged) {
        OnCardSlotChanged(value);
    }
}

void CardUIModel::CardModel(std::shared_ptr<Models::CardModel> card) {
    _cardModel = std::move(card);
    if (OnCardClientDataChanged) {
        OnCardClientDataChanged(_cardModel);
    }
}

const std::string& CardUIModel::Id() const {
    // The reference returned for a placeholder without a record points to a static string.
    // Otherwise it points into the record and holds as long as that record is kept.
    static const std::string none;
    return _record ? _record->Id : none;
}

void CardUIModel::SetButtonInteractable(bool value) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // Off, the press goes through the card to what lies under it (a deck slot).
        group->setBlocksRaycasts(value);
    }
}

// Sends the record and the mode again for listeners that came later. CreateCardModel sets both
// before CreateCardView connects the view, so the view misses the first notification.
void CardUIModel::Init() {
    if (OnCardServerDataChanged) {
        OnCardServerDataChanged(_record);
    }
    if (OnCardModeChanged) {
        OnCardModeChanged(_mode);
    }
}

// The placeholder does not move itself here. The callback sends its view to the target, at once or
// in flight.
void CardUIModel::Move(Engine::Transform* target, bool immediately) {
    if (OnMove) {
        OnMove(target, immediately);
    }
}

void CardUIModel::EnableViewUpdate(bool value) {
    if (OnViewUpdate) {
        OnViewUpdate(value);
    }
}

// Taps and firm presses are dropped while the card is not interactable. PointerUp has no such
// check, so a stats panel opened by a press still hears the release if the card was switched off
// meanwhile.
void CardUIModel::Tap() {
    if (_interactable && OnClick) {
        OnClick(this);
    }
}

void CardUIModel::HardPress() {
    if (_interactable && On3dClick) {
        On3dClick(this);
    }
}

void CardUIModel::PointerUp() {
    if (OnPointerUpEvent) {
        OnPointerUpEvent();
    }
}

void CardUIModel::PointerDown() {
    if (OnPointerDownEvent) {
        OnPointerDownEvent();
    }
}

// ---- sections ----

void CardsContainer::Resolve() {
    if (_resolved) {
        return;
    }
    _resolved = true;
    // The cards go under the specific container if one is set, and under this object otherwise.
    _container = _specificContainer ? &_specificContainer->transform() : &transform();
    if (_specificContainer) {
        OnCardsCountChanged += {this, &CardsContainer::CountChanged};
    }
}

// A section with a container of its own disappears while it is empty and returns with its first
// card.
void CardsContainer::CountChanged(int count) {
    if (Engine::GameObject* specific = _specificContainer.Get()) {
        specific->SetActive(count > 0);
    }
}

void CardsContainer::OnDestroy() {
    OnCardsCountChanged -= {this, &CardsContainer::CountChanged};
}

void CardsContainer::Add(CardUIModel* card) {
    if (!card) {
        return;
    }
    _cardList.push_back(card);
    // Resolving comes before the notification, so the very first card already reaches CountChanged
    // and makes the container visible.
    Resolve();
    card->transform().SetParent(_container.Get(), false);
    OnCardsCountChanged.Invoke(static_cast<int>(_cardList.size()));
}

// Takes the front card off the list and leaves its object under its present parent until another
// section adds it. An empty list returns null and announces nothing.
CardUIModel* CardsContainer::Pop() {
    if (_cardList.empty()) {
        return nullptr;
    }
    CardUIModel* card = _cardList.front();
    _cardList.erase(_cardList.begin());
    OnCardsCountChanged.Invoke(static_cast<int>(_cardList.size()));
    return card;
}

CardUIModel* CardsContainer::Pop(std::string_view id) {
    CardUIModel* found = nullptr;
    if (auto it = std::ranges::find_if(_cardList, [id](const CardUIModel* card) { return card->Id() == id; });
        it != _cardList.end()) {
        found = *it;
        _cardList.erase(it);
    }
    // The count is announced whether or not the id was found, unlike in Pop without an id, so
    // listeners may hear an unchanged number.
    OnCardsCountChanged.Invoke(static_cast<int>(_cardList.size()));
    return found;
}

CardUIModel* CardsContainer::Get(std::string_view cardId) const {
    auto it = std::ranges::find_if(_cardList, [cardId](const CardUIModel* card) { return card->Id() == cardId; });
    return it == _cardList.end() ? nullptr : *it;
}

void CardsContainer::UpdateCardCount() {
    OnCardsCountChanged.Invoke(static_cast<int>(_cardList.size()));
}

// The order of steps matters. The sibling indexes follow the list, the rebuilt layout then gives
// the placeholders their new positions, and only after that are the views told to move. Without
// the immediate rebuild they would head for the old positions.
void CardsContainer::Place(bool immediately) {
    for (std::size_t i = 0; i < _cardList.size(); ++i) {
        _cardList[i]->transform().SetSiblingIndex(static_cast<int>(i));
    }
    // The container is unset until the first Add, so an empty section rebuilds its own transform.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(_container ? _container.Get() : &transform())) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
    for (CardUIModel* card : _cardList) {
        card->Move(&card->transform(), immediately);
    }
}

void CardsContainer::Sort(SortMode mode, bool, bool immediately) {
    // A negative result puts the first card ahead. The sort is not stable, so cards a comparer
    // calls equal may end up in either order.
    if (Comparer comparer = ComparerOf(mode)) {
        std::ranges::sort(_cardList,
                          [comparer](const CardUIModel* a, const CardUIModel* b) { return comparer(*a, *b) < 0; });
    }
    Place(immediately);
}

void CardsContainer::SortComingSoon(bool immediately) {
    std::ranges::sort(_cardList,
                      [](const CardUIModel* a, const CardUIModel* b) { return ComingSoonCardCompare(*a, *b) < 0; });
    Place(immediately);
}

void CardsContainer::EnableUpdatePosition(bool value) {
    for (CardUIModel* card : _cardList) {
        card->EnableViewUpdate(value);
    }
}

// Destroys whatever lies under the container, including objects that are not in the list. A card
// popped and added to another section has a new parent and survives. The list holds plain
// pointers, so it is emptied before the objects go.
void CardsContainer::Clear() {
    _cardList.clear();
    if (Engine::Transform* parent = _container.Get()) {
        // Counting down keeps the remaining indexes right even if a child leaves its parent at
        // once.
        for (int i = parent->childCount() - 1; i >= 0; --i) {
            Engine::Object::Destroy(&parent->GetChild(i)->gameObject());
        }
    }
}

// ---- grid ----

void CardsListContainer::AddUnlockedCard(CardUIModel* card) {
    // With the page unset the card is neither listed nor given a new parent. The pops and lookups
    // below answer null in the same situation.
    if (CardsContainer* page = _unlockedCardsPage.Get()) {
        page->Add(card);
    }
}

void CardsListContainer::AddComingSoonCard(CardUIModel* card) {
    if (CardsContainer* page = _comingSoonCardsPage.Get()) {
        page->Add(card);
    }
}

void CardsListContainer::AddLockedCard(CardUIModel* card) {
    if (CardsContainer* page = _lockedCardsPage.Get()) {
        page->Add(card);
    }
}

void CardsListContainer::AddSelectedCardForSwap(CardUIModel* card) {
    if (CardsContainer* page = _selectedCardForSwap.Get()) {
        page->Add(card);
    }
}

CardUIModel* CardsListContainer::PopUnlockedCard(std::string_view id) {
    return _unlockedCardsPage ? _unlockedCardsPage->Pop(id) : nullptr;
}

CardUIModel* CardsListContainer::PopLockedCard(std::string_view id) {
    return _lockedCardsPage ? _lockedCardsPage->Pop(id) : nullptr;
}

CardUIModel* CardsListContainer::PopSelectedCardForSwap() {
    return _selectedCardForSwap ? _selectedCardForSwap->Pop() : nullptr;
}

CardUIModel* CardsListContainer::GetUnlockedCard(std::string_view id) const {
    return _unlockedCardsPage ? _unlockedCardsPage->Get(id) : nullptr;
}

CardUIModel* CardsListContainer::GetLockedCard(std::string_view id) const {
    return _lockedCardsPage ? _lockedCardsPage->Get(id) : nullptr;
}

void CardsListContainer::UpdateCardsCount() {
    for (CardsContainer* page :
         {_selectedCardForSwap.Get(), _unlockedCardsPage.Get(), _comingSoonCardsPage.Get(), _lockedCardsPage.Get()}) {
        if (page) {
            page->UpdateCardCount();
        }
    }
}

// Sorts now, or at the end of the frame when inNextFrame is set. The mode orders the swap,
// unlocked and locked sections; coming-soon cards keep their own order by unlock time whatever the
// mode.
void CardsListContainer::Sort(SortMode mode, bool withUpdateViewPos, bool immediately, bool inNextFrame) {
    if (inNextFrame) {
        for (CardsContainer* page : {_selectedCardForSwap.Get(), _unlockedCardsPage.Get(), _lockedCardsPage.Get(),
                                     _comingSoonCardsPage.Get()}) {
            if (page) {
                // The views stop following their placeholders until the postponed sort has run, so
                // they do not jump along with a layout that is still changing.
                page->EnableUpdatePosition(false);
            }
        }
        StartCoroutine(SortAtEndOfFrame(mode, withUpdateViewPos, immediately));
        return;
    }
    for (CardsContainer* page : {_selectedCardForSwap.Get(), _unlockedCardsPage.Get(), _lockedCardsPage.Get()}) {
        if (page) {
            page->Sort(mode, withUpdateViewPos, immediately);
        }
    }
    if (CardsContainer* page = _comingSoonCardsPage.Get()) {
        page->SortComingSoon(immediately);
    }
}

Engine::Task<> CardsListContainer::SortAtEndOfFrame(SortMode mode, bool withUpdateViewPos, bool immediately) {
    co_await Engine::WaitForEndOfFrame();
    // The last argument must be false here, or the sort would postpone itself again at every
    // frame's end.
    Sort(mode, withUpdateViewPos, immediately, false);
}

void CardsListContainer::SetCardsEnabled(bool value) {
    for (CardsContainer* page : {_selectedCardForSwap.Get(), _unlockedCardsPage.Get(), _lockedCardsPage.Get()}) {
        if (page) {
            page->EnableUpdatePosition(value);
        }
    }
}

void CardsListContainer::Clear() {
    for (CardsContainer* page : {_lockedCardsPage.Get(), _unlockedCardsPage.Get(), _comingSoonCardsPage.Get()}) {
        if (page) {
            page->Clear();
        }
    }
}

// ---- factory ----

CardUIModel* CardCreator::CreateCardModel(const std::shared_ptr<DataContainers::CardServerData>& data,
                                          CardsListContainer& grid, CardMode mode) {
    // The object starts out under the creator and moves to a section when one adds it.
    Engine::GameObject& object = Engine::CreateUIChild(gameObject(), "Card " + (data ? data->Id : std::string()));
    object.AddComponent<Engine::CanvasGroup>();
    // The tile's touch area: the card view above it lets presses through to it.
    object.AddComponent<Engine::Image>()->setColor({1, 1, 1, 0});
    object.AddComponent<Button3DTouch>();
    auto* card = object.AddComponent<CardUIModel>();
    // Coming-soon and locked cards are put into their sections here. For any other mode the caller
    // has to add the card to a section.
    if (mode == CardMode::ComingSoon) {
        grid.AddComingSoonCard(card);
    } else if (mode == CardMode::Locked) {
        grid.AddLockedCard(card);
    }
    // Reset after the card has gone to its section, because these values are relative to the
    // parent.
    object.transform().setLocalScale({1, 1, 1});
    object.transform().setLocalPosition({0, 0, 0});
    card->CardServerData(data);
    card->CurrentCardMode(CardMode::Locked);
    return card;
}

// Builds the view for a placeholder, piece by piece, and connects the two. It returns null if a
// card with that id already has a view. The order in which components are added is part of the
// result, as some find or listen to others added earlier.
ItemDataView* CardCreator::CreateCardView(CardUIModel& placeholder) {
    const std::string& id = placeholder.Id();
    if (_cardModelViewRegistry.contains(id)) {
        KLogger::LogError("GAME_LOG: CardCreator: the card " + id + " is in the grid already");
        return nullptr;
    }
    Engine::GameObject& object = Engine::CreateUIChild(
        _cardListViewTransform ? _cardListViewTransform->gameObject() : gameObject(), "CardView " + id);
    // Starting on the placeholder spares the view a visible jump from its parent's origin.
    object.transform().setPosition(placeholder.transform().position());
    // The view takes no presses: they reach the placeholder under it.
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setBlocksRaycasts(false);
    auto* view = object.AddComponent<ItemDataView>();
    // Where the tutorial's pointer points when the card is the one to upgrade: above it.
    Engine::GameObject& pointerPlace = Engine::CreateUIChild(object, "TutorialPointer");
    Engine::RectOf(pointerPlace).setAnchoredPosition({0.0F, PointerPlaceHeight});
    MainMenu::AnimatedPointer::AddPointerTarget(pointerPlace);
    auto* control = object.AddComponent<CardControlView>();
    object.AddComponent<CardBinder>();
    // The tile's look for the player and a coming-soon card's days.
    auto* mode = object.AddComponent<CardModeView>();
    // The images and texts made here are shared: the icon, mana, category, level and count views
    // below write to the same objects, so replacing one of them means handing the new one to those
    // views too.
    mode->_resources = SharedCardViewResources();
    mode->_background = Engine::CreateUIChild(object, "Background").AddComponent<Engine::Image>();
    mode->_icon = Engine::CreateUIChild(object, "Icon").AddComponent<Engine::Image>();
    mode->_typeBackground = Engine::CreateUIChild(object, "TypeBackground").AddComponent<Engine::Image>();
    mode->_typeIcon = Engine::CreateUIChild(object, "TypeIcon").AddComponent<Engine::Image>();
    mode->_manaIcon = Engine::CreateUIChild(object, "ManaIcon").AddComponent<Engine::Image>();
    mode->_league = Engine::CreateUIChild(object, "League").AddComponent<Engine::Text>();
    mode->_fill = Engine::CreateUIChild(object, "Fill").AddComponent<Engine::Image>();
    mode->_chain = Engine::CreateUIChild(object, "Chain").AddComponent<Engine::Image>();
    mode->_manaCount = Engine::CreateUIChild(object, "Mana").AddComponent<Engine::Text>();
    mode->_level = Engine::CreateUIChild(object, "Level").AddComponent<Engine::Text>();
    mode->_count = Engine::CreateUIChild(object, "Count").AddComponent<Engine::Text>();
    mode->_unlockIn = Engine::CreateUIChild(object, "UnlockIn").AddComponent<Engine::Text>();
    mode->_locked = Engine::CreateUIChild(object, "Locked").AddComponent<Engine::Text>();
    object.AddComponent<CardComingSoonHandler>()->_daysText =
        Engine::CreateUIChild(object, "Days").AddComponent<Engine::Text>();
    // The face: picture, mana, category, rarity gem and level.
    object.AddComponent<CardIconView>()->_icon = mode->_icon;
    object.AddComponent<CardManaView>()->_manaText = mode->_manaCount;
    auto* category = object.AddComponent<CardCategoryIconView>();
    category->_categoryImage = mode->_typeIcon;
    category->_resources = mode->_resources;
    auto* gem = object.AddComponent<CardRarityGemView>();
    gem->_gem = Engine::CreateUIChild(object, "Gem").AddComponent<Engine::Image>();
    gem->_resources = mode->_resources;
    object.AddComponent<CardLevelView>()->_levelText = mode->_level;
    // The label of a card not looked at yet, with its collection badge.
    Engine::GameObject& newLabel = Engine::CreateUIChild(object, "NewLabel");
    newLabel.SetActive(false);
    auto* label = object.AddComponent<CardNewLabelView>();
    label->_labelBackground = &newLabel;
    label->_labelText = &Engine::CreateUIChild(newLabel, "Text");
    Engine::GameObject& cover = Engine::CreateUIChild(object, "NewLabelCover");
    cover.SetActive(false);
    label->_labelCover = cover.AddComponent<Engine::Image>();
    // The copies against those the next level needs, on the tile's count text and fill.
    auto* count = object.AddComponent<CardCountView>();
    count->_countText = mode->_count;
    count->_fillImage = mode->_fill;
    // The selection's highlight; added before the arrow, which hides while the card is selected.
    auto* mark = object.AddComponent<CardSelectedView>();
    mark->_settings = _cardViewSettings;
    PlayOnEvent(mark->_onUnlockedSelected, "collection_card_select");
    PlayOnEvent(mark->_onLockedSelected, "collection_card_locked");
    PlayOnEvent(mark->_onCardPutBack, "collection_card_put_back");
    Engine::GameObject& glow = Engine::CreateUIChild(object, "SelectedGlow");
    glow.SetActive(false);
    mark->_glow = glow.AddComponent<Engine::Image>();
    mark->_selectedObjects.emplace_back(&glow);
    // The bobbing upgrade title over the count while the card can be upgraded; after the count view and the
    // selection mark, which it listens to. Its parts are in place before it wakes.
    const bool awake = object.activeSelf();
    object.SetActive(false);
    auto* title = object.AddComponent<CardUpgradableTitleView>();
    Engine::GameObject& titleContent = Engine::CreateUIChild(object, "UpgradableTitle");
    title->_content = &titleContent;
    // The title gets the tile's own fill and count text, the same objects the count view writes
    // to.
    title->_fill = &mode->_fill.Get()->gameObject();
    title->_countText = mode->_count;
    Engine::GameObject& arrow = Engine::CreateUIChild(titleContent, "Arrow");
    title->_upgradeArrow = &Engine::RectOf(arrow);
    title->_upgradeArrowOffset = 8.0F;
    // The arrow's shine pulses while the arrow shows.
    arrow.AddComponent<ImageShiningView>()->_imageArray.emplace_back(
        Engine::CreateUIChild(arrow, "Shine").AddComponent<Engine::Image>());
    title->_upgradeTitle = Engine::CreateUIChild(titleContent, "Title").AddComponent<Engine::Text>();
    mode->_upgradableTitleView = title;
    // The glow pulses where the fill was while the card can be upgraded. The tile keeps one arrow: the ready
    // animation bobs the title's, at the title's pace, so both put it at the same height every frame.
    auto* ready = object.AddComponent<CardReadyForUpgradeAnimation>();
    ready->_upgradeArrow = title->_upgradeArrow;
    ready->_upgradeArrowStartY = title->_upgradeArrowStartY;
    ready->_upgradeArrowOffset = title->_upgradeArrowOffset;
    // The two animations measure speed differently, with pi of this one to 1 of the title's: a
    // title speed of 2 becomes about 6.28. Start height, offset and speed must stay matched, since
    // both animations write to the same arrow.
    ready->_speed = std::numbers::pi_v<float> * title->_speed;
    Engine::GameObject& fillGlow = Engine::CreateUIChild(object, "FillGlow");
    fillGlow.SetActive(false);
    // The glow takes the fill's position once, at this moment, so the fill has to be in its final
    // place by now.
    Engine::RectOf(fillGlow).setAnchoredPosition(Engine::RectOf(mode->_fill.Get()->gameObject()).anchoredPosition());
    auto* glowImage = fillGlow.AddComponent<Engine::Image>();
    glowImage->setRaycastTarget(false);
    ready->_fillGlow = glowImage;
    // The title and the ready animation have their references by now and may wake.
    object.SetActive(awake);
    AddTileAnimations(object);
    // The extension is optional and gets the tile before the button and panel anchors, the bounce
    // and the alignment are added, so it cannot count on finding those.
    if (MainMenu::ICardTileExtension* extension = MainMenu::ICardTileExtension::Installed()) {
        extension->Extend(object);
    }
    // Where the card's buttons follow it, and the two sides its stats panel opens on.
    Engine::GameObject& buttonsPoint = Engine::CreateUIChild(object, "ButtonsHolder");
    // CardButtonsController reads this point through CardButtonsHolderView and keeps its button
    // row on it, 150 below the tile's anchor.
    Engine::RectOf(buttonsPoint).setAnchoredPosition({0, -150});
    object.AddComponent<CardButtonsHolderView>()->ButtonsHolder = &Engine::RectOf(buttonsPoint);
    auto* panelHolders = object.AddComponent<CardPanelHoldersView>();
    Engine::GameObject& right = Engine::CreateUIChild(object, "CardInfoRight");
    // The two panel anchors mirror each other, 220 to either side, so a change to one belongs in
    // the other as well.
    Engine::RectOf(right).setAnchoredPosition({220, 0});
    panelHolders->CardInfoRightTransform = &right.transform();
    Engine::GameObject& left = Engine::CreateUIChild(object, "CardInfoLeft");
    Engine::RectOf(left).setAnchoredPosition({-220, 0});
    panelHolders->CardInfoLeftTransform = &left.transform();
    // The bounce a highlight plays.
    auto* bounce = object.AddComponent<Shell::StoreItemBouncingAnimation>();
    // The scales are 0.9, 1.1 and 1.0 at 0.1 each. The last equals the initial scale, so a tile
    // that is highlighted repeatedly keeps its size.
    bounce->_downscalingValue = 0.9F;
    bounce->_downscalingDuration = 0.1F;
    bounce->_startScaleValue = 1.1F;
    bounce->_startScaleDuration = 0.1F;
    bounce->_downscaling2Value = 1.0F;
    bounce->_downscaling2Duration = 0.1F;
    bounce->_initialScale = 1.0F;

    // Follows the placeholder while the list scrolls (place, size and alpha), flies to it after a re-sort. The
    // selection's fade runs on the placeholder's group, so the alpha the view follows is the fade's.
    object.AddComponent<AlignmentPosition>();
    object.AddComponent<AlignmentSize>();
    object.AddComponent<AlignmentAlpha>();
    // The group CreateCardModel put on the placeholder. Both the alignment binder and the fading
    // view receive it, so a fade changes the placeholder's alpha and the view takes it over from
    // there.
    auto* placeholderGroup = placeholder.gameObject().GetComponent<Engine::CanvasGroup>();
    auto* binder = object.AddComponent<AlignmentBinder>();
    binder->Init(&Engine::RectOf(placeholder.gameObject()), _scrollRectEx.Get());
    binder->SetCanvasGroup(placeholderGroup);
    auto* alignment = object.AddComponent<AlignmentController>();
    auto* moving = object.AddComponent<ItemMovingView>();
    auto* fading = object.AddComponent<CardFadingView>();
    fading->_canvasGroup = placeholderGroup;
    fading->_cardViewSettings = _cardViewSettings;

    // The lambdas hold plain pointers to the view's components, so the view has to live as long as
    // the placeholder can raise events. Assigning replaces an earlier handler, while the fade
    // events below add to theirs.
    placeholder.OnCardServerDataChanged = [view](const CardUIModel::Record& record) { view->SetData(record); };
    placeholder.OnClick = [control](CardUIModel* clicked) { control->Select(clicked); };
    placeholder.On3dClick = [control](CardUIModel* clicked) { control->Select3d(clicked); };
    // Letting go ends the preview that a firm press or a long tap began.
    placeholder.OnPointerUpEvent = [control] { control->Unselect3d(); };
    placeholder.OnFade += {fading, &CardFadingView::FadeHandler};
    placeholder.OnAppear += {fading, &CardFadingView::AppearHandler};
    placeholder.OnChangeAlpha += {fading, &CardFadingView::ChangeAlphaHandler};
    placeholder.OnMove = [moving](Engine::Transform* target, bool immediately) { moving->Move(target, immediately); };
    placeholder.OnViewUpdate = [alignment](bool value) { alignment->CanUpdating(value); };
    control->OnSelected += [this](ItemDataView* selected) {
        // The selector's callbacks are looked up when a tap arrives and not copied now, so they
        // may be set after the tiles are built. Until then a selection has no effect. The lambda
        // keeps this creator's address, so the creator must outlive the view's events.
        if (_cardSelectorController.Selecting) {
            _cardSelectorController.Selecting(selected);
        }
    };
    control->OnSelected3d += [this](ItemDataView* selected) {
        if (_cardSelectorController.Selecting3d) {
            _cardSelectorController.Selecting3d(selected);
        }
    };
    control->OnUnselected3d += [this] {
        if (_cardSelectorController.Unselecting3d) {
            _cardSelectorController.Unselecting3d();
        }
    };
    // Registered last, when the view is complete, so a lookup does not hand out a half-built pair.
    _cardModelViewRegistry.emplace(id, Pair{&placeholder, view});
    return view;
}

// Returns a copy of the pair, whose pointers own nothing: they are good for as long as both
// objects exist. An id without a view gives an empty result and not a pair of nulls.
std::optional<CardCreator::Pair> CardCreator::GetCardModelView(std::string_view id) const {
    if (auto it = _cardModelViewRegistry.find(id); it != _cardModelViewRegistry.end()) {
        return it->second;
    }
    return std::nullopt;
}

} // namespace VT::MainMenuClasses::View::BaseItemClasses
