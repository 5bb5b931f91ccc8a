/*
 * Carries a customization choice from a click to the preview and into the model. A tab click
 * reaches the view, which moves the tab strip, raises the panel events and fades the panels. A
 * card click reaches the presenter, which previews the item on the podium; using a card writes to
 * the model, whose used-changed events come back to mark the card. Start subscribes to the model
 * before initializing it and fills the grids before listening to them, and OnDestroy removes the
 * same handlers. The podium and the optional windows and panels are looked up at each use, since
 * their owners may be gone.
 */
#include "menu/customization/CustomizationWindow.h"

#include "app/audio/UISound.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "menu/customization/podium/Podium.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shop/purchase/BuyWindow.h"

#include <utility>

namespace VT::MainMenuClasses::Customization::View {

namespace {

// Raises one badge under the given menu key. While there is no notification system the call does
// nothing, and the badge is not kept for later.
void Badge(Shell::MenuNotificationKey key) {
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->Add(key, Shell::MenuNotificationType::Express, {}, true);
    }
}

} // namespace

// ---- CustomizationTabView ----

void CustomizationTabView::Awake() {
    // The button that got the listener is remembered in _listened, so OnDestroy takes it off that
    // same button even if _button has been pointed elsewhere since.
    if (Engine::Button* button = _button.Get()) {
        button->onClick().AddListener({this, &CustomizationTabView::Clicked});
        _listened = button;
    }
}

void CustomizationTabView::OnDestroy() {
    if (Engine::Button* button = _listened.Get()) {
        button->onClick().RemoveListener({this, &CustomizationTabView::Clicked});
    }
    // A fade still running could go on writing alpha after the tab is gone, so both are killed.
    // Either pointer is empty until its first fade.
    for (const auto& tween : {_showAnimation, _hideAnimation}) {
        if (tween) {
            tween->Kill();
        }
    }
}

// Switches pointer blocking and control state together, because alpha alone does not stop a
// faded-out panel from catching clicks.
void CustomizationTabView::Interactive(bool on) {
    if (Engine::CanvasGroup* panel = _panelContent.Get()) {
        panel->setBlocksRaycasts(on);
        panel->setInteractable(on);
    }
}

void CustomizationTabView::Show() {
    // Selecting the current tab again ends here, so its panel does not blink back to alpha 0.
    if (_showed) {
        return;
    }
    _showed = true;
    // The opposite fade is stopped first, or two tweens would write the same alpha. If a tab is
    // reopened halfway through its fade-out, the panel drops to 0 and fades in from there.
    if (_hideAnimation) {
        _hideAnimation->Kill();
    }
    if (Engine::CanvasGroup* panel = _panelContent.Get()) {
        panel->setAlpha(0.0F);
        _showAnimation = Engine::Tweens::FadeTo(*panel, 1.0F, FadeSeconds);
        _showAnimation->SetEase(Engine::Ease::Linear);
    }
    // Input opens at once, without waiting for the fade to end.
    Interactive(true);
}

void CustomizationTabView::Hide() {
    // A tab that has not been shown yet leaves here, so its panel keeps the alpha and input flags
    // it was set up with.
    if (!_showed) {
        return;
    }
    _showed = false;
    if (_showAnimation) {
        _showAnimation->Kill();
    }
    if (Engine::CanvasGroup* panel = _panelContent.Get()) {
        panel->setAlpha(1.0F);
        _hideAnimation = Engine::Tweens::FadeTo(*panel, 0.0F, FadeSeconds);
        _hideAnimation->SetEase(Engine::Ease::Linear);
    }
    // Input is cut as the fade begins, so the outgoing panel cannot take a click meant for the
    // incoming one.
    Interactive(false);
}

// ---- CustomizationWindowView ----

float CustomizationWindowView::TabPosition(TabViewType tab) {
    // Each tab owns a fixed point on the strip's animation, rising in enum order. A value outside
    // the enum gets 0, the start of the state.
    switch (tab) {
    case TabViewType::Skin:
        return 0.15F;
    case TabViewType::Weapon:
        return 0.4F;
    case TabViewType::Emote:
        return 0.6F;
    case TabViewType::Spirit:
        return 0.85F;
    }
    return 0.0F;
}

void CustomizationWindowView::Awake() {
    // Stays null when the object has no such component; showing and hiding then go without the
    // animation.
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    // At speed 0 the animator does not advance by itself, so the strip moves only when
    // PlayTabsAnimation plays the state at a chosen point.
    if (Engine::Animator* tabs = _tabsAnimator.Get()) {
        tabs->setSpeed(0.0F);
    }
    SubscribeTabs();
}

// Each tab that gets the handler is also copied to _subscribedTabs, so OnDestroy unsubscribes from
// exactly those, whatever _tabs holds by then. Empty references are skipped.
void CustomizationWindowView::SubscribeTabs() {
    for (const Engine::Ref<CustomizationTabView>& each : _tabs) {
        if (CustomizationTabView* tab = each.Get()) {
            tab->OnSelected.Subscribe({this, &CustomizationWindowView::OnTabSelected});
            _subscribedTabs.push_back(each);
        }
    }
}

void CustomizationWindowView::Start() {
    CreateEmoteAnimation();
    // _selectedTab already stands at Skin, so this raises the skin panel's opened event and shows
    // its tab without a hided event for any panel.
    OnTabSelected(TabViewType::Skin);
}

void CustomizationWindowView::OnDestroy() {
    for (const Engine::Ref<CustomizationTabView>& each : _subscribedTabs) {
        if (CustomizationTabView* tab = each.Get()) {
            tab->OnSelected.Unsubscribe({this, &CustomizationWindowView::OnTabSelected});
        }
    }
    _subscribedTabs.clear();
    if (_emoteSequence) {
        _emoteSequence->Kill();
    }
    if (_tabsTweener) {
        _tabsTweener->Kill();
    }
}

void CustomizationWindowView::ShowWindow() {
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(true);
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setBlocksRaycasts(true);
        group->setInteractable(true);
    }
    if (_animator) {
        _animator->ShowWindow();
    }
    // Each opening sets the mode afresh, so the window does not depend on the mode the podium was
    // left in.
    SetModeToMenu();
}

void CustomizationWindowView::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
    // Closed, the window lets the pointer through to the screen under it.
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setBlocksRaycasts(false);
        group->setInteractable(false);
    }
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(false);
    }
    _onHideButtonsEvent.Invoke();
    // Returning to the skin tab raises the hided event of the body, weapon or emote panel being
    // left, if it is a different one, and makes the next opening start on skins.
    OnTabSelected(TabViewType::Skin);
}

void CustomizationWindowView::SetItem(std::string_view id, bool delay) {
    if (auto* podium = Podium()) {
        podium->SetContent(id, delay);
    }
}

// Puts back this window's field of view before the content is shown again. The content mode is
// separate: ResetPodium follows this call with SetModeToMenu.
void CustomizationWindowView::ResetItem() {
    if (auto* podium = Podium()) {
        podium->SetFieldOfView(_fieldOfView);
        podium->ShowContent();
    }
}

void CustomizationWindowView::SetModeToMenu() {
    if (auto* podium = Podium()) {
        podium->SetContentMode(MainMenu::Podium::Presenter::ContentMode::CHARACTER_SOLO);
    }
}

void CustomizationWindowView::AddBodyNotification() {
    Badge(Shell::MenuNotificationKey::CUSTOMIZATION_SKINS);
}

void CustomizationWindowView::AddWeaponNotification() {
    Badge(Shell::MenuNotificationKey::CUSTOMIZATION_WEAPONS);
}

void CustomizationWindowView::AddEmoteNotification() {
    Badge(Shell::MenuNotificationKey::CUSTOMIZATION_EMOTES);
}

// Builds the emote pop-up once and leaves it waiting for ShowEmote. A second call kills the old
// sequence and builds a new one, and without an icon holder there is no sequence at all.
void CustomizationWindowView::CreateEmoteAnimation() {
    Engine::RectTransform* holder = _emoteIconHolder.Get();
    if (!holder) {
        return;
    }
    if (_emoteSequence) {
        _emoteSequence->Kill();
    }
    holder->setLocalScale({0.0F, 0.0F, 0.0F});
    // The resting place is read from the holder now and used by every later replay, so the holder
    // must be at rest when this runs. With a resting y of 10, at(60) gives 70 and at(50) gives 60.
    const Engine::Vector3 start = holder->localPosition();
    const auto at = [start](float up) { return Engine::Vector3{start.x, start.y + up, start.z}; };
    _emoteSequence = Engine::Tweens::NewSequence();
    // The callback looks the view and its holder up again through references instead of using the
    // local pointer, since either may be gone by the time it fires.
    _emoteSequence->AppendCallback([self = Engine::Ref<CustomizationWindowView>(this), start] {
        CustomizationWindowView* view = self.Get();
        Engine::RectTransform* live = view ? view->_emoteIconHolder.Get() : nullptr;
        if (!live) {
            return;
        }
        // A restart begins with this callback, so an icon interrupted halfway returns to its place
        // and to zero size before it grows again.
        live->setLocalPosition(start);
        live->setLocalScale({0.0F, 0.0F, 0.0F});
        if (UISoundPlayer* sound = view->_uiSoundPlayer.Get()) {
            sound->Play("ui_chatwheel_app");
        }
    });
    _emoteSequence->Append(Engine::Tweens::ScaleTo(*holder, 1.0F, 0.4F));
    // Join runs the rise beside the growth: the scale is done at 0.4 seconds, the rise at 0.5, and
    // the next step starts then. With two bobs of 0.35 and a shrink of 0.25, the whole pop-up
    // lasts 1.45 seconds.
    _emoteSequence->Join(Engine::Tweens::LocalMoveTo(*holder, at(60.0F), 0.5F));
    _emoteSequence->Append(Engine::Tweens::LocalMoveTo(*holder, at(50.0F), 0.35F));
    _emoteSequence->Append(Engine::Tweens::LocalMoveTo(*holder, at(60.0F), 0.35F));
    _emoteSequence->Append(Engine::Tweens::ScaleTo(*holder, 0.0F, 0.25F));
    // The finished sequence has to survive, because ShowEmote restarts this same object for each
    // emote.
    _emoteSequence->SetAutoKill(false);
    _emoteSequence->Pause();
}

// Empty metadata clears the sprite, and the animation still plays. An emote picked during the
// pop-up replaces the icon and starts it over.
void CustomizationWindowView::ShowEmote(const std::shared_ptr<DataContainers::Customization::ISkinMetaData>& meta) {
    if (Engine::Image* icon = _emoteIconImage.Get()) {
        icon->setSprite(meta ? meta->GetIcon() : nullptr);
    }
    if (_emoteSequence) {
        _emoteSequence->Restart();
    }
}

// Slides the strip from the selected tab's point to the new one. It reads _selectedTab as the
// start, so OnTabSelected has to call it before changing that field.
void CustomizationWindowView::PlayTabsAnimation(TabViewType tab) {
    if (_tabsTweener) {
        _tabsTweener->Kill();
    }
    Engine::Animator* animator = _tabsAnimator.Get();
    if (!animator) {
        return;
    }
    // The value lives on the heap because both lambdas outlive this call. Going from Skin to Emote
    // it starts at 0.15 and reaches 0.6; a slide cut short restarts from the selected tab's fixed
    // point, not from where the strip stood.
    auto position = std::make_shared<float>(TabPosition(_selectedTab));
    animator->Play(TabsState, 0, *position);
    _tabsTweener = Engine::Tweens::To([position] { return *position; },
                                      [position, target = Engine::Ref<Engine::Animator>(animator)](float value) {
                                          *position = value;
                                          // The animator may be destroyed while the tween runs, so
                                          // it is checked on each step.
                                          if (Engine::Animator* live = target.Get()) {
                                              live->Play(TabsState, 0, value);
                                          }
                                      },
                                      TabPosition(tab), TabSeconds);
    _tabsTweener->SetEase(Engine::Ease::OutQuart);
}

// Switches tabs in a fixed order: strip animation, hided event of the old panel, hidden card
// buttons, opened event of the new panel, then the fades. Selecting the same tab again raises no
// hided event but does raise the opened one again.
void CustomizationWindowView::OnTabSelected(TabViewType tab) {
    PlayTabsAnimation(tab);
    if (tab != _selectedTab) {
        switch (_selectedTab) {
        case TabViewType::Skin:
            _onSkinPanelHided.Invoke();
            break;
        case TabViewType::Weapon:
            _onWeaponPanelHided.Invoke();
            break;
        case TabViewType::Emote:
            _onEmotePanelHided.Invoke();
            break;
        // The Spirit tab has no panel events, so leaving or entering it only moves the strip,
        // hides the buttons and switches the panels.
        case TabViewType::Spirit:
            break;
        }
    }
    _selectedTab = tab;
    _onHideButtonsEvent.Invoke();
    switch (tab) {
    case TabViewType::Skin:
        _onSkinPanelOpened.Invoke();
        break;
    case TabViewType::Weapon:
        _onWeaponPanelOpened.Invoke();
        break;
    case TabViewType::Emote:
        _onEmotePanelOpened.Invoke();
        break;
    case TabViewType::Spirit:
        break;
    }
    // All tabs are walked, not just the old and the new one. Show and Hide return early when
    // nothing changes, so repeated calls cost no new fade.
    for (const Engine::Ref<CustomizationTabView>& each : _tabs) {
        CustomizationTabView* view = each.Get();
        if (!view) {
            continue;
        }
        if (view->Type == tab) {
            view->Show();
            if (auto* podium = Podium()) {
                // Any turn given to the podium is undone, so the new tab's items are seen from the
                // front angle of zero.
                podium->SetAngle({0.0F, 0.0F, 0.0F});
            }
        } else {
            view->Hide();
        }
    }
}

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {

namespace {

using DataContainers::Customization::SlotType;

// The cards for a random choice carry these ids. SetUsedSkin compares against them and calls the
// model's random setters instead of wearing the item itself.
constexpr std::string_view RandomBodyId = "skin_01_03_01";
constexpr std::string_view RandomWeaponId = "weapon_035";

// An empty item matches no slot, so callers can test and then dereference without a null check of
// their own.
bool IsSlot(const SkinItem& item, SlotType slot) {
    return item && item->GetSlot() == slot;
}

} // namespace

void CustomizationWindowPresenter::SetInfoWindow(Engine::MonoBehaviour& owner,
                                                 ICustomizationInfoWindowPresenter& presenter) {
    _infoWindowPresenter = {&owner, &presenter};
}

void CustomizationWindowPresenter::SetBuyWindow(Engine::MonoBehaviour& owner, Shop::IBuyWindowPresenter& presenter) {
    _buyWindowPresenter = {&owner, &presenter};
}

void CustomizationWindowPresenter::SetEmoteCardsPanel(Engine::MonoBehaviour& owner,
                                                      IEmoteCardsPanelPresenter& presenter) {
    _emoteCardsPanel = {&owner, &presenter};
}

void CustomizationWindowPresenter::SetSkinFeatureList(Engine::MonoBehaviour& owner,
                                                      ISkinFeatureListPresenter& presenter) {
    _skinFeatureListPresenter = {&owner, &presenter};
}

void CustomizationWindowPresenter::Start() {
    // Without its three required parts the presenter stays idle: _started remains false, so
    // OnDestroy has nothing to undo.
    if (!_view || !_model || !_skinCardsCreator) {
        return;
    }
    _started = true;
    if (auto* info = _infoWindowPresenter.Get()) {
        info->OnUsed().Subscribe({this, &CustomizationWindowPresenter::UseByInfoWindow});
        info->OnHide().Subscribe({this, &CustomizationWindowPresenter::InfoWindowHideHandler});
    }
    if (auto* buy = _buyWindowPresenter.Get()) {
        buy->OnWindowClosed().Subscribe({this, &CustomizationWindowPresenter::BuyWindowHideHandler});
    }
    // The handlers go on before Initialize, so a change raised during it would already reach them.
    // The getters read further down in this method depend on Initialize having run.
    _model->SubscribeOnSkinAdded({this, &CustomizationWindowPresenter::SkinAdded});
    _model->SubscribeOnWeaponAdded({this, &CustomizationWindowPresenter::WeaponAdded});
    _model->SubscribeOnEmoteAdded({this, &CustomizationWindowPresenter::EmoteAdded});
    _model->SubscribeOnUsedSkinChangedEvent({this, &CustomizationWindowPresenter::OnUsedSkinChanged});
    // Body and weapon changes share one handler, which tells them apart by the item's slot.
    _model->SubscribeOnUsedWeaponChangedEvent({this, &CustomizationWindowPresenter::OnUsedSkinChanged});
    _model->Initialize();

    if (auto* emotes = _emoteCardsPanel.Get()) {
        // One emote selection feeds two handlers, the pop-up and the feature list. They are
        // attached before the panel is initialized.
        emotes->OnCardSelectedEvent().Subscribe({this, &CustomizationWindowPresenter::ShowEmote});
        emotes->OnCardSelectedEvent().Subscribe({this, &CustomizationWindowPresenter::SetSkinFeatures});
        emotes->OnCardInfoPressedEvent().Subscribe({this, &CustomizationWindowPresenter::ShowInfoWindow});
        emotes->Initialize();
    }

    ISkinCardsCreatorPresenter& creator = *_skinCardsCreator;
    // The grids are filled in order: cards first, then the random card, then the mark on the worn
    // one, which needs its card to exist. The counts are set from the model after each grid is
    // filled.
    creator.Initialize();
    creator.CreateBodyCards(_model->GetBaseBodiesData());
    creator.CreateRandomBodyCard(_model->GetRandomBodyCard());
    creator.SetBodyChosenRecolors(_model->GetBodyChosenRecolors());
    creator.SetUsedBodyCard(_model->GetUsedBodySkinData());
    SetBodyCount();
    creator.CreateWeaponCards(_model->GetWeaponsData());
    creator.CreateRandomWeaponCard(_model->GetRandomWeaponCard());
    creator.SetUsedWeaponCard(_model->GetUsedWeaponSkinData());
    SetWeaponCount();

    // Attached only now, so an event raised while the grids were being filled would not move the
    // podium or write to the model.
    creator.OnCardSelectedEvent().Subscribe({this, &CustomizationWindowPresenter::SetPodiumSkin});
    creator.OnCardSelectedEvent().Subscribe({this, &CustomizationWindowPresenter::SetSkinFeatures});
    creator.OnCardUsePressedEvent().Subscribe({this, &CustomizationWindowPresenter::SetUsedSkin});
    creator.OnCardInfoPressedEvent().Subscribe({this, &CustomizationWindowPresenter::ShowInfoWindow});
    creator.SortContainers();

    _view->OnHideButtonsEvent().Subscribe({this, &CustomizationWindowPresenter::HideButtons});

    AddBadges(_model->GetBodiesData());
    AddBadges(_model->GetWeaponsData());
    AddBadges(_model->GetEmotesData());

    SetUsedItems();
}

void CustomizationWindowPresenter::OnDestroy() {
    if (!_started) {
        return;
    }
    _started = false;
    // Each optional part is looked up again, since its owner may have been destroyed earlier; its
    // events are then left alone.
    if (auto* info = _infoWindowPresenter.Get()) {
        info->OnUsed().Unsubscribe({this, &CustomizationWindowPresenter::UseByInfoWindow});
        info->OnHide().Unsubscribe({this, &CustomizationWindowPresenter::InfoWindowHideHandler});
    }
    if (auto* buy = _buyWindowPresenter.Get()) {
        buy->OnWindowClosed().Unsubscribe({this, &CustomizationWindowPresenter::BuyWindowHideHandler});
    }
    _model->UnsubscribeOnSkinAdded({this, &CustomizationWindowPresenter::SkinAdded});
    _model->UnsubscribeOnWeaponAdded({this, &CustomizationWindowPresenter::WeaponAdded});
    _model->UnsubscribeOnEmoteAdded({this, &CustomizationWindowPresenter::EmoteAdded});
    _model->UnsubscribeOnUsedSkinChangedEvent({this, &CustomizationWindowPresenter::OnUsedSkinChanged});
    _model->UnsubscribeOnUsedWeaponChangedEvent({this, &CustomizationWindowPresenter::OnUsedSkinChanged});
    if (auto* emotes = _emoteCardsPanel.Get()) {
        emotes->OnCardSelectedEvent().Unsubscribe({this, &CustomizationWindowPresenter::ShowEmote});
        emotes->OnCardSelectedEvent().Unsubscribe({this, &CustomizationWindowPresenter::SetSkinFeatures});
        emotes->OnCardInfoPressedEvent().Unsubscribe({this, &CustomizationWindowPresenter::ShowInfoWindow});
        emotes->Release();
    }
    ISkinCardsCreatorPresenter& creator = *_skinCardsCreator;
    creator.OnCardSelectedEvent().Unsubscribe({this, &CustomizationWindowPresenter::SetPodiumSkin});
    creator.OnCardSelectedEvent().Unsubscribe({this, &CustomizationWindowPresenter::SetSkinFeatures});
    creator.OnCardUsePressedEvent().Unsubscribe({this, &CustomizationWindowPresenter::SetUsedSkin});
    creator.OnCardInfoPressedEvent().Unsubscribe({this, &CustomizationWindowPresenter::ShowInfoWindow});
    _view->OnHideButtonsEvent().Unsubscribe({this, &CustomizationWindowPresenter::HideButtons});
}

// The worn items go onto the podium before the window is shown, so it does not open on an earlier
// preview.
void CustomizationWindowPresenter::Open() {
    SetUsedItems();
    _opened = true;
    if (_view) {
        _view->ShowWindow();
    }
}

void CustomizationWindowPresenter::Close() {
    _opened = false;
    if (_view) {
        _view->HideWindow();
    }
    // An item that was only previewed is dropped here, and the podium goes back to what the player
    // wears.
    SetUsedItems();
}

void CustomizationWindowPresenter::OpenEmotesPanel() {
    if (_view) {
        _view->OpenEmotesPanel();
    }
}

void CustomizationWindowPresenter::SetUsedItems() {
    if (!_view || !_model) {
        return;
    }
    // Body and weapon are placed separately; when the model has none for a slot, the podium keeps
    // what it has there.
    if (Item body = _model->GetUsedBodySkinData()) {
        _view->SetItem(body->GetId(), false);
    }
    if (Item weapon = _model->GetUsedWeaponSkinData()) {
        _view->SetItem(weapon->GetId(), false);
    }
}

// Uses _view unchecked: its callers are handlers attached in Start, after the view was checked.
void CustomizationWindowPresenter::ResetPodium() {
    _view->ResetItem();
    _view->SetModeToMenu();
}

// Owned count first, then the total. Both count base bodies, as the grid is built from base bodies
// too.
void CustomizationWindowPresenter::SetBodyCount() {
    _skinCardsCreator->SetSkinCardsCount(static_cast<int>(_model->GetPlayerBaseBodiesCount()),
                                         static_cast<int>(_model->GetAllBaseBodiesCount()));
}

void CustomizationWindowPresenter::SetWeaponCount() {
    _skinCardsCreator->SetWeaponCardsCount(static_cast<int>(_model->GetPlayerWeaponsCount()),
                                           static_cast<int>(_model->GetAllWeaponsCount()));
}

// Makes one call per new item, so three new bodies raise the body badge three times under the same
// key.
void CustomizationWindowPresenter::AddBadges(const std::vector<Item>& items) {
    for (const Item& item : items) {
        if (!item || !_model->IsNewItem(item->GetId())) {
            continue;
        }
        switch (item->GetSlot()) {
        case SlotType::Body:
            _view->AddBodyNotification();
            break;
        case SlotType::Weapon:
            _view->AddWeaponNotification();
            break;
        case SlotType::Emote:
            _view->AddEmoteNotification();
            break;
        }
    }
}

void CustomizationWindowPresenter::SkinAdded(Item item) {
    SetBodyCount();
    _skinCardsCreator->CreateBodyCard(item);
    // The body grid is refreshed after its new card exists; the weapon grid needs no such step in
    // WeaponAdded.
    _skinCardsCreator->UpdateBodyCardsView();
    if (item && _model->IsNewItem(item->GetId())) {
        _view->AddBodyNotification();
    }
}

void CustomizationWindowPresenter::WeaponAdded(Item item) {
    if (item && _model->IsNewItem(item->GetId())) {
        _view->AddWeaponNotification();
    }
    SetWeaponCount();
    _skinCardsCreator->CreateWeaponCard(item);
}

// Only the badge is handled here, as the emote cards belong to their own panel.
void CustomizationWindowPresenter::EmoteAdded(Item item) {
    if (item && _model->IsNewItem(item->GetId())) {
        _view->AddEmoteNotification();
    }
}

// Moves the worn mark when the model reports a change, whichever control caused it. Emotes and
// empty items are ignored.
void CustomizationWindowPresenter::OnUsedSkinChanged(Item item) {
    if (IsSlot(item, SlotType::Weapon)) {
        _skinCardsCreator->SetUsedWeaponCard(item);
    } else if (IsSlot(item, SlotType::Body)) {
        _skinCardsCreator->SetUsedBodyCard(item);
        _skinCardsCreator->UpdateBodyCardsView();
    }
}

void CustomizationWindowPresenter::SetPodiumSkin(const SkinItem& item) {
    if (!item) {
        return;
    }
    // Remembered so that InfoWindowHideHandler can bring this preview back after the information
    // window closes.
    _lastSkin = item;
    _view->SetItem(item->GetId(), true);
    _view->PlaySetItemSound();
}

// An empty item is passed on to the list, unlike in SetPodiumSkin and ShowEmote, which ignore it.
void CustomizationWindowPresenter::SetSkinFeatures(const SkinItem& item) {
    if (auto* features = _skinFeatureListPresenter.Get()) {
        features->SetData(item);
    }
}

void CustomizationWindowPresenter::ShowEmote(const SkinItem& item) {
    if (item) {
        _view->ShowEmote(_model->GetSkinMeta(item->GetId()));
    }
}

// Writes the choice to the model and leaves the cards alone; OnUsedSkinChanged marks them. For
// example, the weapon with id weapon_035 leads to SetRandomWeaponSkin, any other weapon to
// SetUsedWeaponSkin. Emotes fall through without effect.
void CustomizationWindowPresenter::SetUsedSkin(const SkinItem& item) {
    if (IsSlot(item, SlotType::Weapon)) {
        if (item->GetId() == RandomWeaponId) {
            _model->SetRandomWeaponSkin();
        } else {
            _model->SetUsedWeaponSkin(item);
        }
    } else if (IsSlot(item, SlotType::Body)) {
        if (item->GetId() == RandomBodyId) {
            _model->SetRandomBodySkin();
        } else {
            _model->SetUsedBodySkin(item);
        }
    }
}

void CustomizationWindowPresenter::ShowInfoWindow(const SkinItem& item, const SkinItem& used, Model::SortMode mode) {
    if (auto* info = _infoWindowPresenter.Get()) {
        // The order and the worn item are set before Show, so the window has them when it opens.
        // It opens on the item's base data, not on the item as clicked.
        info->SetSort(mode);
        info->SetUsedSkin(used);
        info->Show(_model->GetBaseData(item));
    }
}

void CustomizationWindowPresenter::UseByInfoWindow(const SkinItem& item) {
    // Cleared before Hide: if hiding raises OnHide, InfoWindowHideHandler finds no last skin and
    // does not put the old preview back over the item just chosen.
    _lastSkin.reset();
    if (auto* info = _infoWindowPresenter.Get()) {
        info->Hide();
    }
    ResetPodium();
    // Emotes are worn through their panel, which takes the item, and SetUsedSkin has no branch for
    // them, so the work ends here.
    if (IsSlot(item, SlotType::Emote)) {
        if (auto* emotes = _emoteCardsPanel.Get()) {
            emotes->OnUseEmotePressed(item);
        }
        return;
    }
    SetUsedSkin(item);
    if (IsSlot(item, SlotType::Body)) {
        // The recolor is recorded only for bodies, after the body itself has been set as worn.
        _model->SetBodyChosenRecolor(item);
    }
}

// Closing the information window without using an item restores the preview and its card's
// selection. With no card picked, or after a use, _lastSkin is empty and nothing changes.
void CustomizationWindowPresenter::InfoWindowHideHandler() {
    if (!_lastSkin) {
        return;
    }
    ResetPodium();
    _view->SetItem(_lastSkin->GetId(), true);
    if (IsSlot(_lastSkin, SlotType::Weapon)) {
        _skinCardsCreator->SetSelectedWeaponCard(_lastSkin);
    } else if (IsSlot(_lastSkin, SlotType::Body)) {
        _skinCardsCreator->SetSelectedBodyCard(_lastSkin);
        _skinCardsCreator->UpdateBodyCardsView();
    }
}

// The closed bundle is ignored: whatever was bought or not, the podium returns to the worn items.
void CustomizationWindowPresenter::BuyWindowHideHandler(const DataContainers::IStoreBundleData&) {
    ResetPodium();
    SetUsedItems();
}

void CustomizationWindowPresenter::HideButtons() {
    _skinCardsCreator->HideButtons();
}

} // namespace VT::MainMenuClasses::Customization::Presenter
