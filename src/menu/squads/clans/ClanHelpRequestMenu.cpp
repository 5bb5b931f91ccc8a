/*
 * Lets the player pick one of their common or rare cards and ask the clan for copies of it.
 * Opening the window reads the current profile, filters and sorts its cards, and makes for each a
 * touch slot in the scrolling list and a separate card view floating above it. A click on a slot
 * selects its view and brings the button panel to it; a new press anywhere handled here clears
 * that selection. Asking copies the card's id, closes the window, which destroys the slots and
 * views, and then sends the request, whose reply may arrive when the window itself is gone.
 */
#include "menu/squads/clans/ClanHelpRequestMenu.h"

#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/views/Alignment.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/services/AnalyticsUtils.h"
#include "menu/services/ClanOperations.h"
#include "menu/services/ClanService.h"
#include "menu/shell/widgets/Button3DTouch.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu::Clans {

using MainMenuClasses::View::BaseItemClasses::ItemDataView;

namespace {

// Used twice: to filter the list, and again in SendHelpRequest, which takes a bare id and so
// cannot rely on the list's filter.
bool Requestable(DataContainers::CardRarity rarity) {
    return rarity == DataContainers::CardRarity::Common || rarity == DataContainers::CardRarity::Rare;
}

// A profile without a league counts as stage 0.
std::int32_t GlobalStage(const ProfileModel& profile) {
    const auto league = profile.League().Value();
    return league ? league->GetGlobalStageId() : 0;
}

// The copies one request may ask for, by rarity, at the profile's stage.
std::int32_t MaxRequest(const ProfileModel& profile, DataContainers::CardRarity rarity) {
    // Rarities other than Rare fall to the common limits, so callers pass Common or Rare, or test
    // with Requestable first. Without balance data the limit is 0.
    const std::shared_ptr<CardDonationData> balance = BalanceRegistryData::CardDonationData();
    if (!balance) {
        return 0;
    }
    const bool rare = rarity == DataContainers::CardRarity::Rare;
    return Requests::StageEntry(rare ? balance->RareMaxRequest : balance->CommonMaxRequest, GlobalStage(profile));
}

// The cooldown starts from the server's time now; nobody waits for it.
void RestartCooldown() {
    std::make_shared<Requests::PlayerNextClanHelpTimeUpdateRequest>()->Execute();
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

} // namespace

// --- CardButton

void CardButton::Awake() {
    // The button must be assigned before the slot wakes, as an empty reference is passed over and
    // the slot would then stay deaf to clicks.
    if (::Button3DTouch* button = _button.Get()) {
        button->OnClick.AddListener({this, &CardButton::Clicked});
    }
}

void CardButton::OnDestroy() {
    if (::Button3DTouch* button = _button.Get()) {
        button->OnClick.RemoveListener({this, &CardButton::Clicked});
    }
}

void CardButton::BlocksRaycasts(bool value) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setBlocksRaycasts(value);
    }
}

void CardButton::OnPointerDown(Engine::PointerEventData&) {
    OnPointerDownEvent.Invoke();
}

// --- CardRarityCompare

int CardRarityCompare::Compare(const DataContainers::CardServerData& x, const DataContainers::CardServerData& y) const {
    if (x.Rarity() > y.Rarity()) {
        return 1;
    }
    if (x.Rarity() < y.Rarity()) {
        return -1;
    }
    return MainMenuClasses::View::BaseItemClasses::CultureCompare(x.Id, y.Id);
}

// --- ClanHelpRequestMenuButtonsController

void ClanHelpRequestMenuButtonsController::SetActive(bool value) {
    gameObject().SetActive(value);
}

// Moves the panel at once and does not wait for the next Update, so it does not show for a frame
// at the previous card. A null target stops the following and leaves the panel where it is.
void ClanHelpRequestMenuButtonsController::SetTarget(Engine::Transform* target) {
    _targetTransform = target;
    if (target) {
        transform().setPosition(target->position());
    }
}

// The target is a card view that can move while the list scrolls, so its position is copied again
// on every update.
void ClanHelpRequestMenuButtonsController::Update() {
    if (Engine::Transform* target = _targetTransform.Get()) {
        transform().setPosition(target->position());
    }
}

// Hiding the panel brings the use button back, so a call to CannotUsing lasts until the panel is
// next disabled and does not carry over to another card.
void ClanHelpRequestMenuButtonsController::OnDisable() {
    SetShown(_useButton, true);
    SetShown(_infoButton, true);
}

void ClanHelpRequestMenuButtonsController::CannotUsing() {
    SetShown(_useButton, false);
}

// Reads the button's own active flag and not its visibility on screen, so the answer does not
// depend on whether the panel is shown.
bool ClanHelpRequestMenuButtonsController::CanUse() const {
    const Engine::GameObject* use = _useButton.Get();
    return use && use->activeSelf();
}

// Info and upgrade take each other's place. The price is written only when the upgrade button is
// shown; if the localized text cannot be filled in, it appears unformatted.
void ClanHelpRequestMenuButtonsController::SetState(bool canUpgrade, std::int32_t coinsCount) {
    SetShown(_infoButton, !canUpgrade);
    SetShown(_upgradeButton, canUpgrade);
    if (!canUpgrade) {
        return;
    }
    const std::string format = Localization::GetText(_upgradeBtnTextFormat);
    SetLabel(_upgradeBtnText, TryFormatValues(format, coinsCount).value_or(format));
}

// --- ClanHelpRequestMenuWindow

ClanHelpRequestMenuWindow* ClanHelpRequestMenuWindow::Instance() {
    return _instance->Get();
}

void ClanHelpRequestMenuWindow::Awake() {
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of ClanHelpRequestMenuWindow singleton!");
    } else {
        _instance = this;
    }
    if (!_animator.Get()) {
        _animator = GetComponent<Engine::Animator>();
    }
    if (Engine::Button* request = _requestButton.Get()) {
        request->onClick().AddListener({this, &ClanHelpRequestMenuWindow::OnRequest});
    }
    if (ScrollRectEx* scroll = _scrollRectEx.Get()) {
        scroll->BeginDrag += {this, &ClanHelpRequestMenuWindow::BeginDrag};
        // Remembers the scroll view that was subscribed to, so OnDestroy unsubscribes from that
        // same one even if _scrollRectEx has been reassigned.
        _dragSource = scroll;
    }
}

void ClanHelpRequestMenuWindow::OnDestroy() {
    *_alive = false;
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    if (ScrollRectEx* scroll = _dragSource.Get()) {
        scroll->BeginDrag -= {this, &ClanHelpRequestMenuWindow::BeginDrag};
    }
}

void ClanHelpRequestMenuWindow::Open() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("ShowWindow");
    }
    if (_onShown) {
        _onShown();
    }
    // Runs after the content is shown, and reads the profile afresh, so each opening lists the
    // cards owned at that moment.
    InitCards(Profile::Current());
}

// Builds the list in two passes: it first collects and sorts the records, then makes the slots. No
// slot exists yet when a missing record ends the first pass, so the list is either complete or
// empty. The profile is kept because CreateAbilityButton hands it to the views.
void ClanHelpRequestMenuWindow::InitCards(std::shared_ptr<ProfileModel> playerClientData) {
    _profile = std::move(playerClientData);
    // Drops the references only. Destroying the objects behind them is the work of HideWindow.
    _cardButtons.clear();
    _cardViews.clear();
    if (!_profile) {
        return;
    }
    const std::string format = Localization::GetText(CapacityKey);
    const std::int32_t common = MaxRequest(*_profile, DataContainers::CardRarity::Common);
    const std::int32_t rare = MaxRequest(*_profile, DataContainers::CardRarity::Rare);
    SetLabel(_youCanTakeText, TryFormatValues(format, common, rare).value_or(format));

    std::vector<std::shared_ptr<DataContainers::CardServerData>> kept;
    for (const std::shared_ptr<Models::CardModel>& card : _profile->CardsIds().Value()) {
        if (!card) {
            continue;
        }
        auto record = RegistryData::GetDataById<DataContainers::CardServerData>(card->Id);
        if (!record) {
            // The game data must know every owned card: the list stays empty until it does.
            KLogger::LogError("[ClanHelpRequestMenuWindow] no card record for " + card->Id);
            return;
        }
        // Cards of other rarities are left out without a message, since clan help does not cover
        // them.
        if (Requestable(record->Rarity())) {
            kept.push_back(std::move(record));
        }
    }
    const CardRarityCompare compare;
    std::stable_sort(kept.begin(), kept.end(), [&compare](const auto& x, const auto& y) {
        return compare.Compare(*x, *y) < 0;
    });
    for (const std::shared_ptr<DataContainers::CardServerData>& record : kept) {
        for (const std::shared_ptr<Models::CardModel>& card : _profile->CardsIds().Value()) {
            if (card && card->Id == record->Id) {
                CreateAbilityButton(card, record);
                // One record gives one slot: the search ends at the first owned card with that id.
                break;
            }
        }
    }
}

// Makes a pair for one card: the slot takes the touches and has its place in the grid, and the
// view shows the card in another holder, aligned to the slot by its binder.
void ClanHelpRequestMenuWindow::CreateAbilityButton(const std::shared_ptr<Models::CardModel>& /*cardClientData*/,
                                                    const std::shared_ptr<DataContainers::CardServerData>& cardServerData) {
    Engine::RectTransform* slots = _cardsHolder.Get();
    Engine::RectTransform* views = _viewHolder.Get();
    if (!slots || !views || !_cardButtonTemplate || !_cardViewTemplate) {
        return;
    }
    CardButton* slot = _cardButtonTemplate(*slots);
    ItemDataView* view = _cardViewTemplate(*views);
    if (!slot || !view) {
        return;
    }
    // The button panel shares this holder. Putting new views first keeps them behind the panel in
    // the drawing order.
    view->transform().SetAsFirstSibling();
    view->SetData(cardServerData, _profile);
    if (auto* binder = view->GetComponent<MainMenuClasses::View::BaseItemClasses::AlignmentBinder>()) {
        // The controller follows the scroll view's update calls itself once it knows the scroll view.
        binder->Init(&Engine::RectOf(slot->gameObject()), _scrollRectEx.Get());
    }
    const Engine::Ref<ItemDataView> shown(view);
    const Engine::Ref<CardButton> clicked(slot);
    // The slot refers to its view through a checked reference, so a click after the view is gone
    // does nothing.
    slot->OnButtonClickEvent += [this, shown, clicked] {
        ItemDataView* live = shown.Get();
        if (!live) {
            return;
        }
        Select(*live);
        if (CardButton* button = clicked.Get()) {
            // The selected slot stops taking touches until Unselect turns them on again for the
            // whole list.
            button->BlocksRaycasts(false);
        }
    };
    // A press comes before its click, so the old selection is cleared first and the click then
    // selects this slot's card.
    slot->OnPointerDownEvent += {this, &ClanHelpRequestMenuWindow::Unselect};
    _cardButtons.emplace_back(slot);
    _cardViews.emplace_back(view);
}

ItemDataView* ClanHelpRequestMenuWindow::Selected() const {
    return _selected.Get();
}

// The order of the two moves matters: the card goes to the front of its siblings, then the panel
// goes in front of the card, so its buttons stay visible and can be pressed.
void ClanHelpRequestMenuWindow::Select(ItemDataView& cardView) {
    _selected = &cardView;
    cardView.transform().SetAsLastSibling();
    if (ClanHelpRequestMenuButtonsController* buttons = _buttons.Get()) {
        buttons->transform().SetAsLastSibling();
        buttons->SetActive(true);
        buttons->SetTarget(&cardView.transform());
    }
    StartFocus(&Engine::RectOf(cardView.gameObject()));
    _onCardClickedEvent.Invoke();
}

// Restores touches on all slots and not just on the one selected, so it needs no record of which
// slot was switched off and can be called with nothing selected.
void ClanHelpRequestMenuWindow::Unselect() {
    _selected = nullptr;
    for (const Engine::Ref<CardButton>& slot : _cardButtons) {
        if (CardButton* live = slot.Get()) {
            live->BlocksRaycasts(true);
        }
    }
    if (ClanHelpRequestMenuButtonsController* buttons = _buttons.Get()) {
        buttons->SetActive(false);
    }
}

void ClanHelpRequestMenuWindow::OnPointerDown(Engine::PointerEventData&) {
    Unselect();
}

// The id is copied out before HideWindow, because that call destroys the card view and clears the
// selection. A selected item that is not a CardServerData closes the window without sending
// anything.
void ClanHelpRequestMenuWindow::OnRequest() {
    ItemDataView* selected = _selected.Get();
    if (!selected) {
        return;
    }
    const auto card = std::dynamic_pointer_cast<DataContainers::CardServerData>(selected->ItemData());
    const std::string cardId = card ? card->Id : std::string();
    HideWindow();
    if (!cardId.empty()) {
        SendHelpRequest(cardId);
    }
}

// The next opening builds the list anew, so the slots and views are destroyed here and not kept.
// References are cleared in the same call, which leaves no entry pointing to a destroyed object.
void ClanHelpRequestMenuWindow::HideWindow() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("HideWindow");
    }
    if (ClanHelpRequestMenuButtonsController* buttons = _buttons.Get()) {
        buttons->SetActive(false);
    }
    for (const Engine::Ref<CardButton>& slot : _cardButtons) {
        if (CardButton* live = slot.Get()) {
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    for (const Engine::Ref<ItemDataView>& view : _cardViews) {
        if (ItemDataView* live = view.Get()) {
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    _cardButtons.clear();
    _cardViews.clear();
    _selected = nullptr;
    if (ScrollRectEx* scroll = _scrollRectEx.Get()) {
        // The card views follow the scroll view through these calls. They are cleared because the
        // views have just been destroyed while the scroll view lives on.
        scroll->UpdateCalls.Clear();
    }
    if (_onHidden) {
        _onHidden();
    }
}

// An id that has no weapon card record, or one of another rarity, ends here, before the cooldown
// is touched. The amount asked for is the same limit that the window's label shows for that
// rarity.
void ClanHelpRequestMenuWindow::SendHelpRequest(const std::string& abilityId) {
    const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(abilityId);
    if (!card || !Requestable(card->Rarity())) {
        return;
    }
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    const std::int32_t grant = profile ? MaxRequest(*profile, card->Rarity()) : 0;
    RestartCooldown();
    if (Transport::ClanService* clans = LiveClans()) {
        // The reply can come after the window is destroyed. The lambda holds its own share of the
        // alive flag and reads it before using this; OnDestroy sets it to false.
        clans->RequestClanHelp(abilityId, grant,
                               [this, alive = _alive](bool success, const std::string& type, std::int32_t granted,
                                                      const std::string& helpId) {
                                   if (*alive) {
                                       OnHelpRequestComplete(success, type, granted, helpId);
                                   }
                               });
    }
    // Signals that the request has been handed over, not that it succeeded; the outcome arrives in
    // OnHelpRequestComplete.
    _onSendHelpRequest.Invoke();
}

void ClanHelpRequestMenuWindow::OnHelpRequestComplete(bool success, const std::string& type, std::int32_t /*grant*/,
                                                      const std::string& /*helpId*/) {
    if (!success) {
        return;
    }
    // The cooldown was already restarted when the request was sent. Doing it again on success
    // counts it from the reply.
    RestartCooldown();
    const Clan* clan = Clan::Instance();
    // The event is logged with the clan's info, so a player who has no current clan by then
    // produces no entry.
    if (const std::shared_ptr<Models::ClanModel> current = clan ? clan->CurrentClan() : nullptr) {
        AnalyticsClasses::AnalyticsUtils::LogClanEvent(current->Info, "helpme", type);
    }
}

// --- assembly

namespace {

CardButton* CardSlot(Engine::RectTransform& holder) {
    Engine::GameObject& object = Engine::CreateUIChild(holder.gameObject(), "CardSlot");
    // The slot's touch area: the card view above it lets presses through.
    object.AddComponent<Engine::Image>()->setColor({1, 1, 1, 0});
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    auto* button = object.AddComponent<::Button3DTouch>();
    // Its parts are in place before it wakes and subscribes.
    object.SetActive(false);
    auto* slot = object.AddComponent<CardButton>();
    slot->_button = button;
    slot->_canvasGroup = group;
    object.SetActive(true);
    return slot;
}

// Makes the card view with the binders that fill it from its data. CreateAbilityButton looks up
// the AlignmentBinder added here; without it the view would not be tied to its slot.
ItemDataView* CardFace(Engine::RectTransform& holder) {
    using namespace MainMenuClasses::View::BaseItemClasses;
    Engine::GameObject& object = Engine::CreateUIChild(holder.gameObject(), "CardView");
    // The view takes no presses: they reach the slot under it.
    object.AddComponent<Engine::CanvasGroup>()->setBlocksRaycasts(false);
    auto* view = object.AddComponent<ItemDataView>();
    AddItemIconBinders(object);
    object.AddComponent<CardBinder>();
    object.AddComponent<CardLevelView>()->_levelText =
        Engine::CreateUIChild(object, "Level").AddComponent<Engine::Text>();
    object.AddComponent<AlignmentPosition>();
    object.AddComponent<AlignmentSize>();
    object.AddComponent<AlignmentBinder>();
    object.AddComponent<AlignmentController>();
    return view;
}

Engine::GameObject& PanelButton(Engine::GameObject& panel, const char* name, const char* label) {
    return AddLabelledButton(panel, name, label).gameObject();
}

} // namespace

ClanHelpRequestMenuWindow& AddClanHelpRequestMenuWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& window =
        Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "ClanHelpRequestMenuWindow"));
    // The window and its parts find one another before the window wakes.
    window.SetActive(false);
    Engine::Animator& animator = AddWindowTriggers(window);
    Engine::GameObject& content = AddPopupContent(window);
    AddFormLabel(content, "Title").setText("UI_SOCIAL_GUILD_BTN_ASK_HELP");
    Engine::Text& capacity = AddFormLabel(content, "Capacity");

    Engine::GameObject& list = Engine::CreateUIChild(content, "CardsScroll");
    list.AddComponent<Engine::Image>()->setColor({1, 1, 1, 0});
    auto* scroll = list.AddComponent<ScrollRectEx>();
    scroll->setVertical(true);
    scroll->setHorizontal(false);
    Engine::GameObject& slots = Engine::CreateUIChild(list, "Cards");
    auto* grid = slots.AddComponent<Engine::GridLayoutGroup>();
    grid->setCellSize({160.0F, 220.0F});
    scroll->setContent(&Engine::RectOf(slots));
    // The card views float over the list, in front of their slots.
    Engine::GameObject& views = Engine::StretchOverParent(Engine::CreateUIChild(content, "CardViews"));

    // Created inside the card views' holder so that Select can order it against the cards as a
    // sibling.
    Engine::GameObject& panel = Engine::CreateUIChild(views, "Buttons");
    auto* buttons = panel.AddComponent<ClanHelpRequestMenuButtonsController>();
    buttons->_infoButton = &PanelButton(panel, "Info", "UI_SOCIAL_BTN_INFO");
    Engine::GameObject& upgrade = PanelButton(panel, "Upgrade", "");
    upgrade.SetActive(false);
    buttons->_upgradeButton = &upgrade;
    buttons->_upgradeBtnText = upgrade.GetComponentInChildren<Engine::Text>(true);
    buttons->_useButton = &PanelButton(panel, "Use", "UI_SOCIAL_GUILD_BTN_ASK_HELP");
    // Stays hidden until Select shows it beside a card.
    panel.SetActive(false);

    Engine::Button& request = AddLabelledButton(content, "Request", "UI_SOCIAL_GUILD_BTN_ASK_HELP");

    auto* view = window.AddComponent<ClanHelpRequestMenuWindow>();
    view->_animator = &animator;
    view->_cardButtonTemplate = CardSlot;
    view->_cardViewTemplate = CardFace;
    view->_cardsHolder = &Engine::RectOf(slots);
    view->_viewHolder = &Engine::RectOf(views);
    view->_requestButton = &request;
    view->_buttons = buttons;
    view->_youCanTakeText = &capacity;
    view->_scrollRectEx = scroll;

    // The panel's ask button asks as the request button does.
    const Engine::Ref<ClanHelpRequestMenuWindow> live(view);
    // PanelButton returns the object that carries the Button itself, so this lookup finds it
    // without a null test.
    buttons->_useButton.Get()->GetComponent<Engine::Button>()->onClick().AddListener([live] {
        if (ClanHelpRequestMenuWindow* shown = live.Get()) {
            shown->OnRequest();
        }
    });
    buttons->_infoButton.Get()->GetComponent<Engine::Button>()->onClick().AddListener([live] {
        if (ClanHelpRequestMenuWindow* shown = live.Get()) {
            shown->ShowInfoWindow();
        }
    });
    Engine::GameObject& close = Engine::CreateUIChild(content, "Close");
    close.AddComponent<Engine::Image>();
    close.AddComponent<Engine::Button>()->onClick().AddListener([live] {
        if (ClanHelpRequestMenuWindow* shown = live.Get()) {
            shown->HideWindow();
        }
    });
    const Engine::Ref<Engine::GameObject> shownContent(&content);
    // These toggle the content and not the window object. The window stays active while closed, so
    // it keeps its registration and can receive the reply to a request sent just after hiding.
    view->_onShown = [shownContent] { SetShown(shownContent, true); };
    view->_onHidden = [shownContent] { SetShown(shownContent, false); };
    window.SetActive(true);
    return *view;
}

} // namespace VT::MainMenu::Clans
