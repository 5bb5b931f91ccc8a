/*
 * Draws small cards from their records and runs the effects around them: the bobbing upgrade
 * arrow, the selection glow and fade, the new-card label and a player's deck strip. Several views
 * join an event or observation in Awake or Start, flush it for the value already there and leave
 * it in OnDestroy. Widgets are held as references that may be empty, so a missing one is usually
 * just passed over. The running effects, a coroutine and a tween, can be stopped by later calls,
 * and flags record which state the widgets should return to.
 */
#include "menu/cards/views/CompactCardViews.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/WarningWindow.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <cmath>
#include <numbers>

namespace {

using VT::DataContainers::CardServerData;
using VT::DataContainers::WeaponCardServerData;

void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
    if (Engine::Text* live = text.Get()) {
        live->setText(std::move(value));
    }
}

// For a reference to an object itself this overload is chosen over the template below, which
// switches the object that owns a component.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

template <class T> void SetActive(const Engine::Ref<T>& component, bool active) {
    if (T* live = component.Get()) {
        live->gameObject().SetActive(active);
    }
}

// An id without metadata gives a null sprite, which the callers pass straight on to the image.
std::shared_ptr<Engine::Sprite> CardSprite(const std::string& id) {
    auto meta = VT::RecordsRegistryData::GetCardMetaDataById(id);
    return meta ? meta->Sprite : nullptr;
}

} // namespace

// An item that is not a card clears _card but leaves the widgets as last drawn; Click then ignores
// taps until a card is set.
void ProfileCardView::SetData(const std::shared_ptr<VT::Identified>& item) {
    _card = std::dynamic_pointer_cast<CardServerData>(item);
    if (!_card) {
        return;
    }
    const auto rarity = _card->Rarity();
    if (Engine::Image* border = _border.Get(); border && _resources) {
        // Frame colours tint the sprite the border already has, while the other mode swaps the
        // sprite and leaves the tint alone.
        if (_useFrameColors) {
            border->setColor(_resources->GetFrameColorForRarity(rarity));
        } else {
            border->setSprite(_resources->GetSmallBorderForRarity(rarity));
        }
    }
    if (Engine::Image* icon = _icon.Get()) {
        icon->setSprite(CardSprite(_card->Id));
        icon->setColor(Engine::Color{1, 1, 1, 1});
    }
    // The cost is read from weapon cards only; for another kind of card the mana text is not
    // written.
    if (const auto* weapon = dynamic_cast<const WeaponCardServerData*>(_card.get())) {
        SetText(_manaText, std::to_string(weapon->ManaCost()));
    }
    if (_showName) {
        SetText(_nameText, VT::Localization::GetText(_card->NameId()));
    }
}

// The type of the second argument picks the overload: a bool sets the lock, an integer draws a
// level and leaves IsLocked as it was.
void ProfileCardView::SetData(const std::shared_ptr<VT::Identified>& item, bool blocked) {
    SetData(item);
    IsLocked = blocked;
}

void ProfileCardView::SetData(const std::shared_ptr<VT::Identified>& item, std::int32_t level) {
    SetData(item);
    if (!_card) {
        return;
    }
    if (Engine::Text* text = _levelText.Get()) {
        std::string format = VT::Localization::GetText("UI_PROFILE_PROFILE_TXT_LVL");
        // The four characters replaced are the blank and the placeholder, so the blank disappears
        // and a size tag of 26 takes its place before the number. A format without that exact
        // sequence is used unchanged.
        if (const std::size_t at = format.find(" {0}"); at != std::string::npos) {
            format.replace(at, 4, "<size=26>{0}");
        }
        // Stored levels count from zero, so level 4 is shown as 5. If the format cannot be filled
        // in, it is shown as it stands.
        text->setText(VT::TryFormatValues(format, level + 1).value_or(format));
        auto balance = VT::RecordsRegistryData::CardUpgradeBalance();
        // The stored level is compared, not the number shown: with a maximum of 9, the material
        // changes at level 9, which reads as 10.
        if (_highLevelMaterial && balance && level >= balance->GetMaxLevel(_card->Rarity())) {
            text->setFontSharedMaterial(_highLevelMaterial);
        }
    }
}

// Switches the enabled flag of the four components and not their objects, so the objects stay
// active. The button and the level text are not included.
void ProfileCardView::SetShown(bool shown) {
    for (Engine::Behaviour* element :
         {static_cast<Engine::Behaviour*>(_border.Get()), static_cast<Engine::Behaviour*>(_icon.Get()),
          static_cast<Engine::Behaviour*>(_manaText.Get()), static_cast<Engine::Behaviour*>(_nameText.Get())}) {
        if (element) {
            element->setEnabled(shown);
        }
    }
}

void ProfileCardView::Start() {
    if (Engine::Button* button = _button.Get()) {
        button->onClick().AddListener({this, &ProfileCardView::Click});
        _listening = true;
    }
}

void ProfileCardView::OnDestroy() {
    // _listening is set only when Start has attached the handler, so a view without that step has
    // nothing to remove.
    if (Engine::Button* button = _button.Get(); button && _listening) {
        button->onClick().RemoveListener({this, &ProfileCardView::Click});
    }
    _listening = false;
}

void ProfileCardView::Click() {
    if (!_card) {
        return;
    }
    if (!IsLocked) {
        OnCardClick.Invoke(this, _card);
        return;
    }
    // Goes from the card's unlock league to its record and on to its metadata, whose NameId in
    // upper case ends the text key: "gold" would give UI_POPUP_LOCKED_TXT_GOLD. If a link in this
    // chain is missing, the key is just the prefix.
    auto road = VT::MetaRegistryData::TrophyRoadServerData();
    auto league = road ? road->GetLeagueServerData(_card->UnlockedInLeague()) : nullptr;
    auto meta = league ? VT::MetaRegistryData::GetLeagueMetaDataById(league->GUID) : nullptr;
    const std::string text =
        VT::Localization::GetText("UI_CARDS_COLLECTION_TXT_UNLOCKS") + " " +
        VT::Localization::GetText("UI_POPUP_LOCKED_TXT_" + StringExtensions::ToUpper(meta ? meta->NameId : ""));
    if (VT::Shell::WarningWindow* warning = VT::Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, text, VT::Shell::WarningWindow::WarningType::MESSAGE, "Profile Window",
                             nullptr, nullptr, VT::Shell::WarningWindow::WarningIcon::NONE,
                             VT::Shell::WarningWindow::WatningFont::Novarese);
    }
}

namespace VT::MainMenuClasses::View::CardViewClasses {

// Follows the first component on the same object that implements ICardView. That interface is not
// a component type itself, so the behaviours are searched with a cast.
void CardSetter::Awake() {
    for (Engine::Component* component : gameObject().GetComponents<Engine::MonoBehaviour>()) {
        if (auto* view = dynamic_cast<ICardView*>(component)) {
            _view = view;
            _viewObject = static_cast<Engine::MonoBehaviour*>(component);
            break;
        }
    }
    if (_view) {
        const ICardView::CardHandler draw{this, &CardSetter::Draw};
        // Joining comes first, then the flush draws the stored card. CardView's Init raises the
        // event without storing its card, so it reaches only setters that have already joined.
        _view->AddOnCardDataInitialized(draw);
        _view->FlushData(draw);
    }
}

void CardSetter::OnDestroy() {
    // _view is a raw interface pointer and cannot tell whether its component still exists;
    // _viewObject refers to the same component and can, so it is asked before _view is used.
    if (_view && _viewObject.Get()) {
        _view->RemoveOnCardDataInitialized({this, &CardSetter::Draw});
    }
    _view = nullptr;
}

// Draw filters out null cards before calling Set, so the setters here use the card without a check
// of their own.
void CardIconSetter::Set(ICardView::Card card) {
    if (Engine::Image* icon = _icon.Get()) {
        icon->setSprite(CardSprite(card->Id));
    }
}

void CardManaSetter::Set(ICardView::Card card) {
    if (const auto* weapon = dynamic_cast<const WeaponCardServerData*>(card.get())) {
        SetText(_manaText, std::to_string(weapon->ManaCost()));
    }
}

void CardBorderSetter::Set(ICardView::Card card) {
    if (Engine::Image* border = _border.Get(); border && _resources) {
        border->setSprite(_resources->GetSmallBorderForRarity(card->Rarity()));
    }
}

} // namespace VT::MainMenuClasses::View::CardViewClasses

namespace {
using VT::MainMenuClasses::View::BaseItemClasses::ACardCountView;
using VT::MainMenuClasses::View::BaseItemClasses::CardSelectedView;
} // namespace

void CardUpgradableTitleView::Awake() {
    // Only the first count view is followed, hence the break after one pass.
    for (auto* component : gameObject().GetComponents<ACardCountView>()) {
        _countView = component;
        component->OnReadyForUpgrade() += {this, &CardUpgradableTitleView::StartArrow};
        component->OnNonReadyForUpgrade() += {this, &CardUpgradableTitleView::StopArrow};
        // Asked after both handlers are attached, so that an event it raises reaches this view and
        // sets the starting state.
        component->CanReadyForUpgrade();
        break;
    }
    if (auto* selected = GetComponent<CardSelectedView>()) {
        _selectedView = selected;
        selected->OnSelected += {this, &CardUpgradableTitleView::Selected};
        selected->OnUnselected += {this, &CardUpgradableTitleView::Unselected};
    }
}

void CardUpgradableTitleView::OnDestroy() {
    // The references are stored as plain behaviours. Casting them back is valid because Awake puts
    // only an ACardCountView in the one and a CardSelectedView in the other.
    if (auto* count = static_cast<ACardCountView*>(_countView.Get())) {
        count->OnReadyForUpgrade() -= {this, &CardUpgradableTitleView::StartArrow};
        count->OnNonReadyForUpgrade() -= {this, &CardUpgradableTitleView::StopArrow};
    }
    if (auto* selected = static_cast<CardSelectedView*>(_selectedView.Get())) {
        selected->OnSelected -= {this, &CardUpgradableTitleView::Selected};
        selected->OnUnselected -= {this, &CardUpgradableTitleView::Unselected};
    }
}

void CardUpgradableTitleView::ShowArrow(bool shown) {
    SetActive(_content, shown);
    SetActive(_upgradeArrow, shown);
    SetActive(_upgradeTitle, shown);
}

// The arrow and the copy counter take turns: this hides the fill and the count and shows the arrow
// group, and StopArrow does the reverse.
void CardUpgradableTitleView::StartArrow() {
    if (!_upgradeArrow) {
        VT::KLogger::LogError("GAME_LOG: Upgrade arrow reference is null");
        return;
    }
    _playing = true;
    ShowArrow(true);
    SetActive(_fill, false);
    SetActive(_countText, false);
    StartCoroutine(Bobbing());
}

void CardUpgradableTitleView::StopArrow() {
    if (!_upgradeArrow) {
        VT::KLogger::LogError("GAME_LOG: Upgrade arrow reference is null");
        return;
    }
    _playing = false;
    ShowArrow(false);
    SetActive(_fill, true);
    // A blocked card keeps its count hidden even when the arrow gives up its place.
    if (!_blocked) {
        SetActive(_countText, true);
    }
    StopAllCoroutines();
}

// Moves the arrow once a frame for as long as it exists. The loop has no other end of its own;
// StopArrow and OnDisable stop it from outside.
Engine::Task<> CardUpgradableTitleView::Bobbing() {
    while (Engine::RectTransform* arrow = _upgradeArrow.Get()) {
        co_await Engine::WaitForEndOfFrame();
        // The arrow may have been destroyed during the wait, so the pointer from before the
        // suspension must not be used again.
        arrow = _upgradeArrow.Get();
        if (!arrow) {
            break;
        }
        const float t = Engine::Time::time();
        // The sine is shifted from -1..1 to 0..1, so the arrow moves between the start height and
        // the start height plus the offset. At the default speed of 2 a full swing takes one
        // second: halfway up at t = 0, at the top at 0.25 and at the bottom at 0.75.
        const float y = _upgradeArrowStartY +
                        (std::sin(t * std::numbers::pi_v<float> * _speed) + 1.0F) * 0.5F * _upgradeArrowOffset;
        arrow->setAnchoredPosition({arrow->anchoredPosition().x, y});
    }
}

// Hides the arrow group while the tile is selected but leaves _playing set and the coroutine
// alone, so Unselected only has to show the group again. With no arrow playing, both calls do
// nothing.
void CardUpgradableTitleView::Selected() {
    if (_playing) {
        ShowArrow(false);
        _selected = true;
    }
}

void CardUpgradableTitleView::Unselected() {
    if (_playing) {
        ShowArrow(true);
        _selected = false;
    }
}

void CardUpgradableTitleView::SetBlocked(bool blocked) {
    _blocked = blocked;
    // The count is shown only if nothing else claims its place: an unblocked card still keeps it
    // hidden while the arrow plays.
    SetActive(_countText, !_blocked && !_playing && !_selected);
}

void CardUpgradableTitleView::OnEnable() {
    if (_playing) {
        StartArrow();
    }
}

// _playing is left set on purpose of the next OnEnable, which reads it to know that the arrow has
// to start again.
void CardUpgradableTitleView::OnDisable() {
    if (_playing) {
        StopAllCoroutines();
    }
}

namespace VT::View::UI::Card {

void CardUIViewAnimationHelper::PlayArrowAnimation() {
    SetActive(_arrow, true);
}

void CardUIViewAnimationHelper::StopArrowAnimation() {
    SetActive(_arrow, false);
}

void CardUIViewAnimationHelper::PlayShineAnimation() {
    SetActive(_upgradeShine, true);
}

void CardUIViewAnimationHelper::StopShineAnimation() {
    SetActive(_upgradeShine, false);
}

void CardUIViewAnimationHelper::UpgradeCardAnimationStart() {
    PlayArrowAnimation();
    PlayShineAnimation();
}

// Leaves the legendary shine as it is; that one is switched off only in OnDestroy.
void CardUIViewAnimationHelper::UpgradeCardAnimationStop() {
    StopArrowAnimation();
    StopShineAnimation();
}

void CardUIViewAnimationHelper::PlayLegendaryCardShineAnimation() {
    ::SetActive(_legendaryShineMask, true);
}

void CardUIViewAnimationHelper::StopLegendaryCardShineAnimation() {
    ::SetActive(_legendaryShineMask, false);
}

void CardUIViewAnimationHelper::OnDestroy() {
    UpgradeCardAnimationStop();
    StopLegendaryCardShineAnimation();
}

} // namespace VT::View::UI::Card

namespace VT::MainMenuClasses::View::BaseItemClasses {

void CardSelectedView::Start() {
    if (Engine::Image* glow = _glow.Get()) {
        // Kept as the fixed base for Select, which offsets the glow from here and not from its
        // current anchor.
        _glowStartAnchorMin = glow->rectTransform()->anchorMin();
    }
    _view = GetComponent<ItemDataView>();
    if (ItemDataView* view = _view.Get()) {
        const ItemDataView::ItemHandler handler{this, &CardSelectedView::ItemChanged};
        view->ItemDataObservation().Subscribe(handler).Flush(handler);
    }
}

void CardSelectedView::OnDestroy() {
    if (ItemDataView* view = _view.Get()) {
        view->ItemDataObservation().Unsubscribe({this, &CardSelectedView::ItemChanged});
    }
    KillFade();
}

// An item that is not a card empties _card, so the glow sprite is then left alone and InHands
// answers false.
void CardSelectedView::ItemChanged(ItemDataView*, std::shared_ptr<Identified>, std::shared_ptr<Identified> newItem) {
    _card = std::dynamic_pointer_cast<DataContainers::CardServerData>(newItem);
}

bool CardSelectedView::InHands() const {
    auto profile = Profile::Current();
    return profile && _card && profile->IsActiveCard(_card->Id);
}

void CardSelectedView::Select() {
    // A card in the active deck uses the middle range and any other card the large one. Without
    // settings the range is zero, which puts the glow at its starting anchor.
    const Engine::Vector2 range = _settings ? (InHands() ? _settings->CardBackgroundAnchorMinRange_Middle
                                                         : _settings->CardBackgroundAnchorMinRange_Large)
                                            : Engine::Vector2{};
    Engine::Image* glow = _glow.Get();
    if (glow && _resources && _card) {
        glow->setSprite(_resources->GetGlowBorderForRarity(_card->Rarity()));
    }
    for (const auto& object : _selectedObjects) {
        ::SetActive(object, true);
    }
    DoFadeAlpha(true);
    if (glow) {
        // Subtracting from the stored start keeps repeated selections from adding up. From a start
        // of (0, 0) and a range of (0.1, 0.2) the anchor becomes (-0.1, -0.2) each time, which
        // extends the glow to the left and downwards.
        glow->rectTransform()->setAnchorMin({_glowStartAnchorMin.x - range.x, _glowStartAnchorMin.y - range.y});
    }
    // Code listeners such as the upgrade title are told first, then the UI event; both run after
    // the highlight is in place.
    OnSelected.Invoke();
    _onCardSelected.Invoke();
}

void CardSelectedView::DoFadeAlpha(bool selected) {
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group || !_settings) {
        return;
    }
    const float target = selected ? _settings->SelectedAlpha : _settings->UnselectedAlpha;
    // The running fade has to end first, or two tweens would write the same group's alpha.
    KillFade();
    _fade = Engine::Tweens::FadeTo(*group, target, _settings->SetAlphaDuration);
    // The tween may finish after this view is gone, so the callback holds a reference it can test
    // instead of the bare this pointer.
    Engine::Ref<CardSelectedView> self(this);
    // A completed tween is over: it is only forgotten.
    _fade->OnComplete([self] {
        if (CardSelectedView* view = self.Get()) {
            view->_fade = nullptr;
        }
    });
}

void CardSelectedView::KillFade() {
    // The member is emptied before Kill is called, so IsFading is already false during that call
    // and a second KillFade finds nothing to do.
    if (auto fade = std::exchange(_fade, nullptr)) {
        fade->Kill();
    }
}

// Takes back the selected objects only; the alpha and the glow's anchor are not changed here.
void CardSelectedView::Unselected() {
    for (const auto& object : _selectedObjects) {
        ::SetActive(object, false);
    }
    OnUnselected.Invoke();
}

void CardSelectedView::PlaySelectSound() {
    auto profile = Profile::Current();
    // The unlocked sound needs the profile to hold this card. With no profile or no card shown,
    // the locked sound plays.
    if (profile && _card && profile->GetCard(_card->Id)) {
        _onUnlockedSelected.Invoke();
    } else {
        _onLockedSelected.Invoke();
    }
}

void CardSelectedView::PlayPutSound() {
    _onCardPutBack.Invoke();
}

void CardSelectedView::SetAlpha(float alpha) {
    // A fade still running would overwrite the value set here.
    KillFade();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(alpha);
    }
}

void CardNewLabelView::Start() {
    _binder = GetComponent<CardBinder>();
    if (CardBinder* binder = _binder.Get()) {
        const Engine::Delegate<void(std::shared_ptr<Models::CardModel>, std::shared_ptr<Models::CardModel>)> handler{
            this, &CardNewLabelView::CardChanged};
        // The handler takes later card changes, and the flush is there for a card the binder
        // already holds.
        binder->CardObservation().OnChanged() += handler;
        binder->CardObservation().Flush(handler);
    }
}

void CardNewLabelView::OnDestroy() {
    if (CardBinder* binder = _binder.Get()) {
        // The binder is left first, so it cannot hand over another card after the current one has
        // been let go below.
        binder->CardObservation().OnChanged() -= {this, &CardNewLabelView::CardChanged};
    }
    // A null new card makes CardChanged drop its subscription and its hold on the model.
    CardChanged(_card, nullptr);
    ShowLabel(false);
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->Remove(Shell::MenuNotificationKey::COLLECTION, Shell::MenuNotificationType::Express, 1);
    }
}

// Moves the IsNew subscription from the followed card to the new one. The old card comes from
// _card and not from the unused first argument, so what was attached is exactly what gets
// detached.
void CardNewLabelView::CardChanged(std::shared_ptr<Models::CardModel>, std::shared_ptr<Models::CardModel> newCard) {
    const Engine::Delegate<void(bool, bool)> handler{this, &CardNewLabelView::IsNewChanged};
    if (_card) {
        _card->IsNew().OnChanged() -= handler;
    }
    _card = std::move(newCard);
    if (_card) {
        _card->IsNew().OnChanged() += handler;
        _card->IsNew().Flush(handler);
    }
}

void CardNewLabelView::ShowLabel(bool shown) {
    ::SetActive(_labelBackground, shown);
    ::SetActive(_labelText, shown);
    SetActive(_labelCover, shown);
}

// The label and the collection badge change together. A change to new shows the one and adds the
// other, a change from new to old undoes both by one, and a report of false to false does nothing.
// Without a notification system only the label changes.
void CardNewLabelView::IsNewChanged(bool oldValue, bool newValue) {
    Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance();
    if (newValue) {
        ShowLabel(true);
        if (badges) {
            badges->Add(Shell::MenuNotificationKey::COLLECTION, Shell::MenuNotificationType::Express, {}, true);
        }
    } else if (oldValue) {
        ShowLabel(false);
        if (badges) {
            badges->Remove(Shell::MenuNotificationKey::COLLECTION, Shell::MenuNotificationType::Express, 1);
        }
    }
}

} // namespace VT::MainMenuClasses::View::BaseItemClasses

namespace VT::View {

// May be called again for another player: ids, nickname and copy action are replaced, and the
// button's handler is attached at most once.
void CardsField::Init(std::vector<std::string> cardsIds, std::string ownerNickname, std::int32_t place, bool isSelf,
                      std::function<void()> copy) {
    _cardsIds = std::move(cardsIds);
    _ownerNickname = std::move(ownerNickname);
    _copy = std::move(copy);
    if (Engine::RectTransform* group = _cardsGroup.Get()) {
        // Cards and slots are paired by position, and the shorter side ends the loop: eight ids in
        // a group of six slots fill six.
        for (std::size_t i = 0; i < _cardsIds.size() && static_cast<int>(i) < group->childCount(); ++i) {
            Engine::Transform* slot = group->GetChild(static_cast<int>(i));
            auto record = RegistryData::GetDataById<DataContainers::CardServerData>(_cardsIds[i]);
            // An id without a record skips its slot, which keeps what it showed; the cards after
            // it still land in their own slots.
            if (!slot || !record) {
                continue;
            }
            (void)slot->Find("Rarity");
            if (Engine::Transform* mana = slot->Find("ManaText")) {
                if (auto* text = mana->GetComponent<Engine::Text>()) {
                    const auto* weapon = dynamic_cast<const DataContainers::WeaponCardServerData*>(record.get());
                    // A card that is not a weapon shows 0 here, so a slot does not keep the cost
                    // of an earlier card.
                    text->setText(std::to_string(weapon ? weapon->ManaCost() : 0));
                }
            }
            if (Engine::Transform* icon = slot->Find("Icon")) {
                if (auto* image = icon->GetComponent<Engine::Image>()) {
                    image->setSprite(CardSprite(record->Id));
                }
            }
        }
    }
    if (Engine::Button* button = _copyButton.Get()) {
        button->gameObject().SetActive(!isSelf);
        // The player's own strip has its copy button hidden and needs no handler. _listening stops
        // a second Init from attaching it twice, which would run the copy action twice per click.
        if (!isSelf && !_listening) {
            button->onClick().AddListener({this, &CardsField::CopyClicked});
            _listening = true;
        }
    }
    if (Engine::Image* background = _background.Get()) {
        // Places below 4 take the win background and place 4 onwards the lose one, each with its
        // own sprite for the player's own strip.
        background->setSprite(place < 4 ? (isSelf ? _winSelf : _win) : (isSelf ? _loseSelf : _lose));
    }
}

// The action is read from the member at click time, so the one from the latest Init runs; an empty
// one is skipped.
void CardsField::CopyClicked() {
    if (_copy) {
        _copy();
    }
}

// Gives the copy button's position, or the zero vector if there is no button.
Engine::Vector3 CardsField::CopyPanelAnchor() const {
    const Engine::Button* button = _copyButton.Get();
    return button ? button->transform().position() : Engine::Vector3{};
}

} // namespace VT::View
