/*
 * Runs the card info screen: a window shows a swipeable strip of cards, and each cell draws one
 * card's level, stats, buffs and buttons. OpenWindow builds the list of cards, hands it to the
 * strip and scrolls to the requested one. A selection reaches the window first, which raises an
 * event; the cell with that index then reports itself as the active cell. That change wires the
 * upgrade controller's callbacks to the new cell. An upgrade goes from cell to window to
 * controller to request, and the answers return as events that lock or unlock the buttons.
 */
#include "menu/cards/info/CardInfoWindow.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CollectionTexts.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/Focus.h"
#include "menu/cards/info/CardBuffs.h"
#include "menu/cards/info/CardInfoTabs.h"
#include "menu/cards/info/CardStats.h"
#include "menu/cards/info/CardUpgradeWindow.h"
#include "menu/cards/info/UpgradeProcessPanel.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/widgets/CustomScrollPositionController.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "profile/model/CardModels.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CardOperations.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>
#include <utility>

namespace VT::MainMenu {

using DataContainers::CardRarity;
using DataContainers::WeaponCardServerData;
using MainMenuClasses::View::BaseItemClasses::CardsContainer;

namespace {

// Scene references may be unassigned or may outlive their object, so these two helpers resolve the
// reference at the time of the call and do nothing when it is empty. Callers can therefore pass
// optional parts of the layout without checking them.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* live = text.Get()) {
        live->setText(value);
    }
}

// Holds both the window reference and the observable field that reads and writes it. Kept per
// world, so two worlds do not share a window. Value is a reference rather than a raw pointer, so
// Get is checked anew at each read.
struct InstanceState {
    Engine::Ref<CardInfoWindow> Value;
    std::unique_ptr<CardInfoWindow::InstanceField> Field;
};
Engine::PerWorld<InstanceState> _state;

CardInfoWindow* GetInstance() {
    return _state->Value.Get();
}
// Stores the pointer and nothing more. Code that wants the change to pass through the observable
// field uses the static setter on the window instead; this function is the setter that field
// calls.
void SetInstance(CardInfoWindow* value) {
    _state->Value = value;
}

std::shared_ptr<ProfileModel> CurrentProfile() {
    return VT::Profile::Current();
}

} // namespace

// ---- Stat rows ----

void CardInfoStat::SetData(DataContainers::CardStats cardStat, bool legendary, const std::string& nameId,
                           const std::optional<std::string>& value, const std::optional<std::string>& delta,
                           const std::shared_ptr<Engine::Sprite>& customSprite) {
    // The order of the tests sets the priority: a row with a delta takes the upgraded colour even
    // on a legendary card, and the legendary colour applies when there is no delta.
    if (Engine::Image* background = _backgroundImage.Get()) {
        background->setColor(delta ? _upgradedColor : legendary ? _legendaryColor : _normalColor);
    }
    SetText(_titleText, Localization::GetText(nameId));
    if (!value || value->empty()) {
        KLogger::LogError(nameId + ", " + ToDisplayText(cardStat) + ", value is null!");
    } else if (Engine::Text* text = _valueText.Get()) {
        // Tells a plain number from a text key. The whole string has to parse as an int to be
        // shown as it stands: "120" is consumed to its end and stays "120", while "1.5" stops at
        // the point and "+5" does not parse, so both go through localization. A number too large
        // for int takes that route as well.
        int parsed = 0;
        const char* end = value->data() + value->size();
        auto [last, error] = std::from_chars(value->data(), end, parsed);
        text->setText(error == std::errc() && last == end ? *value : Localization::GetText(*value));
    }
    // Without a delta the text is set to empty rather than left alone, because rows are pooled and
    // this one may still carry the delta of an earlier card.
    SetText(_deltaText, delta ? Detail::FormatArgs(_deltaFormat, {*delta}) : std::string());
    if (Engine::Image* icon = _iconImage.Get()) {
        // A sprite given with the entry wins over the one looked up by stat. With neither a custom
        // sprite nor the resources, the icon keeps the sprite it has.
        if (customSprite) {
            icon->setSprite(customSprite);
        } else if (_cardViewResources) {
            icon->setSprite(_cardViewResources->GetStatSprite(cardStat));
        }
    }
    // Has to come after the texts are set, since the layout is worked out from their preferred
    // widths.
    UpdateTextLayout();
}

// Shares the row between title and value. When both fit with the padding, each may use the full
// width; otherwise the width is split in proportion to what each text wants. Does nothing unless
// both texts exist and sit on RectTransforms.
void CardInfoStat::UpdateTextLayout() {
    Engine::Text* title = _titleText.Get();
    Engine::Text* value = _valueText.Get();
    auto* titleRect = title ? dynamic_cast<Engine::RectTransform*>(&title->transform()) : nullptr;
    auto* valueRect = value ? dynamic_cast<Engine::RectTransform*>(&value->transform()) : nullptr;
    if (!titleRect || !valueRect) {
        return;
    }
    const float titleWidth = title->preferredWidth();
    const float valueWidth = value->preferredWidth();
    if (_contentWidth < titleWidth + valueWidth + _minimalPadding) {
        // k turns a preferred width into a fraction of the row, scaled so that both texts and the
        // padding fill it exactly. With content 200, padding 20, title 150 and value 90, k is 180
        // / 240 / 200 = 0.00375. The title then ends at 0.5625 and the value starts at 0.6625,
        // which leaves a gap of 0.1, or 20 units.
        const float k = (_contentWidth - _minimalPadding) / (titleWidth + valueWidth) / _contentWidth;
        titleRect->setAnchorMax({titleWidth * k, 1});
        valueRect->setAnchorMin({1 - valueWidth * k, 0});
    } else {
        // The anchors are written back in this case too, because a reused row may still hold the
        // narrowed ones from a longer text.
        titleRect->setAnchorMax({1, 1});
        valueRect->setAnchorMin({0, 0});
    }
}

// Activates the row and measures again, so the anchors match the text widths as they are at the
// time of showing. The delay is ignored.
void CardInfoStat::Show(float /*delay*/) {
    gameObject().SetActive(true);
    UpdateTextLayout();
}

void CardInfoStat::Hide() {
    gameObject().SetActive(false);
}

// Fills the pool with inactive rows up to _poolSize. The loop counts what is already there, so
// rows returned before Start ran are kept and counted.
void CardStatViewController::Start() {
    while (static_cast<int>(_statsPool.size()) < _poolSize) {
        Engine::GameObject* row = Engine::Object::Instantiate(RowTemplate, _statsContainer.Get());
        // Without the row template (logged) the rows are skipped.
        if (!row) {
            return;
        }
        row->SetActive(false);
        _statsPool.push_back(row->GetComponent<CardInfoStat>());
    }
}

void CardStatViewController::OnDestroy() {
    for (CardInfoStat* row : _statsPool) {
        Engine::Object::Destroy(&row->gameObject());
    }
    _statsPool.clear();
    Stats.clear();
}

// Gives out a pooled row, or makes one when the pool is empty, so the pool size does not limit how
// many stats can be shown. Returns null when no row could be made, and callers must check for it.
CardInfoStat* CardStatViewController::Take() {
    CardInfoStat* row = nullptr;
    if (_statsPool.empty()) {
        Engine::GameObject* made = Engine::Object::Instantiate(RowTemplate, _statsContainer.Get());
        if (!made) {
            return nullptr;
        }
        row = made->GetComponent<CardInfoStat>();
    } else {
        row = _statsPool.front();
        _statsPool.erase(_statsPool.begin());
    }
    row->gameObject().SetActive(true);
    // Moving the row to the end of its siblings makes the visible order follow the order of the
    // calls, whichever place the row had in the container when it was last used.
    row->transform().SetAsLastSibling();
    return row;
}

// Takes a row back while the pool has room and destroys it otherwise. With a pool size of 6 and a
// full pool, a card with 8 stats uses the 6 pooled rows and makes 2 more; on return the first 6 go
// back and the last 2 are destroyed. The caller must drop its own pointer to the row.
void CardStatViewController::Return(CardInfoStat* row) {
    row->gameObject().SetActive(false);
    if (static_cast<int>(_statsPool.size()) < _poolSize) {
        _statsPool.push_back(row);
    } else {
        Engine::Object::Destroy(&row->gameObject());
    }
}

// Appends one row per entry to Stats without removing earlier ones, so Clear has to run before the
// controller is filled for another card. Stops at the first row that cannot be made.
void CardStatViewController::Init(const std::vector<DataContainers::CardStatData>& data, bool legendary) {
    for (const DataContainers::CardStatData& entry : data) {
        CardInfoStat* row = Take();
        if (!row) {
            return;
        }
        std::optional<std::string> delta;
        // Zero and negative additions count as no change: the row gets no delta text and keeps its
        // normal or legendary colour.
        if (entry.AddedValue > 0) {
            delta = ToDisplayText(entry.AddedValue);
        }
        row->SetData(entry.Stat, legendary, entry.Name, entry.Value, delta, entry.CustomSprite);
        Stats.push_back(row);
    }
}

// Stats is emptied after the rows are handed back, because a returned row may have been destroyed
// and must not be reached through this list again.
void CardStatViewController::Clear() {
    for (CardInfoStat* row : Stats) {
        Return(row);
    }
    Stats.clear();
}

// ---- Level, experience and upgrade button ----

namespace {

// Follows the count (and the level, when asked) of the profile's model of the card; returns how to stop.
template <class View>
std::function<void()> Follow(View* view, const std::shared_ptr<Models::CardModel>& model, bool level) {
    // The handler holds the view by reference, so a change that arrives after the view is gone
    // does nothing. It ignores the old and new numbers it is given, and the view reads the model
    // afresh, which lets one handler serve both count and level.
    const Engine::Delegate<void(std::int32_t, std::int32_t)> handler{
        [ref = Engine::Ref<View>(view)](std::int32_t, std::int32_t) {
            if (View* live = ref.Get()) {
                live->UpdateView();
            }
        }};
    model->Count().OnChanged() += handler;
    if (level) {
        model->Level().OnChanged() += handler;
    }
    // The returned function removes the same handler that was added, under the same level flag, so
    // the two sides must stay in step. It holds the model weakly: a stored unsubscriber does not
    // keep a card model alive, and finds nothing to do once the model is gone.
    return [weak = std::weak_ptr<Models::CardModel>(model), handler, level] {
        if (auto live = weak.lock()) {
            live->Count().OnChanged() -= handler;
            if (level) {
                live->Level().OnChanged() -= handler;
            }
        }
    };
}

// The stored function is taken out before it is called, so a second call finds it empty and does
// nothing. That makes the Closing methods free to run twice, for example from OnDisable and then
// from the next Init.
void Stop(std::function<void()>& unsubscribe) {
    if (auto stop = std::exchange(unsubscribe, nullptr)) {
        stop();
    }
}

} // namespace

namespace CardInfoWindowClasses {

// Points the view at a card as the given profile holds it, and may be called again for another
// card. The old subscription is dropped first, or the view would go on reacting to the previous
// card's count. A card the profile does not hold hides the level object.
void CardLevelView::Init(const CardRecord& card, const ProfileModel* profile) {
    Closing();
    _cardServerData = card;
    _cardClientData = card && profile ? profile->GetCard(card->Id) : nullptr;
    if (!_cardClientData) {
        SetShown(_levelObject, false);
        return;
    }
    SetShown(_levelObject, true);
    _unsubscribe = Follow(this, _cardClientData, false);
    UpdateView();
}

// Runs on Init and on each change of the count. The level itself is not followed here, so a new
// level shows when the count changes or Init runs again.
void CardLevelView::UpdateView() {
    const auto balance = RecordsRegistryData::CardUpgradeBalance();
    if (!_cardClientData || !_cardServerData || !balance) {
        return;
    }
    const std::int32_t level = _cardClientData->Level().Value();
    const CardRarity rarity = _cardServerData->Rarity();
    // Levels are stored from zero and shown from one: a stored level of 3 reads "4", with "5" as
    // the next. The balance is asked about the level to be reached, so the same card looks up
    // level 4 in stored terms.
    SetText(_cardLevel, std::to_string(level + 1));
    SetText(_cardUpLevel, std::to_string(level + 2));
    // The comparison is inclusive: if the next level costs 10 copies, the tenth copy is enough to
    // switch the level-up objects on.
    const bool ready = _cardClientData->Count().Value() >= balance->GetCardCountToUpgrade(rarity, level + 1);
    for (const auto& object : _levelUpObjects) {
        SetShown(object, ready);
    }
    const bool atMax = level >= balance->GetMaxLevel(rarity);
    SetShown(_levelObject, !atMax);
    SetShown(_maxLevelObject, atMax);
    if (Engine::RectTransform* holder = _levelHolder.Get()) {
        // Switching objects on and off changes the size of the holder's content, so the layout is
        // rebuilt at once instead of waiting for a later layout pass.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*holder);
    }
}

void CardLevelView::Closing() {
    Stop(_unsubscribe);
}

} // namespace CardInfoWindowClasses

void CardAddedExperienceView::Init(const CardRecord& card, const ProfileModel* profile) {
    Closing();
    _cardServerData = card;
    _cardClientData = card && profile ? profile->GetCard(card->Id) : nullptr;
    if (!_cardClientData) {
        if (Engine::Text* text = _upgradeGivesExpText.Get()) {
            text->gameObject().SetActive(false);
        }
        return;
    }
    // Follows the level as well as the count, because the experience on offer depends on the level
    // being reached and the text has to vanish at the maximum.
    _unsubscribe.push_back(Follow(this, _cardClientData, true));
    UpdateView();
}

// The text appears when an upgrade is possible with the copies held, that is, below the maximum
// level and with enough copies. Gold plays no part in this test.
void CardAddedExperienceView::UpdateView() {
    Engine::Text* text = _upgradeGivesExpText.Get();
    const auto balance = RecordsRegistryData::CardUpgradeBalance();
    if (!text || !_cardClientData || !_cardServerData || !balance) {
        return;
    }
    const std::int32_t level = _cardClientData->Level().Value();
    const CardRarity rarity = _cardServerData->Rarity();
    const bool shown = level < balance->GetMaxLevel(rarity) &&
                       _cardClientData->Count().Value() >= balance->GetCardCountToUpgrade(rarity, level + 1);
    text->gameObject().SetActive(shown);
    if (shown) {
        // Formatted only when shown, so the balance is not asked for the experience of a level
        // past the maximum.
        text->setText(Detail::FormatArgs(Localization::GetText("UI_CARDS_INFO_UPGRADEXP"),
                                         {std::to_string(balance->GetExperience(rarity, level + 1))}));
    }
}

void CardAddedExperienceView::Closing() {
    for (auto& stop : _unsubscribe) {
        Stop(stop);
    }
    _unsubscribe.clear();
}

void UpgradeButtonView::Init(const CardRecord& card, const ProfileModel* profile) {
    _cardServerData = card;
    _cardClientData = card && profile ? profile->GetCard(card->Id) : nullptr;
    if (!_cardClientData) {
        SetShown(_button, false);
        return;
    }
    Closing();
    _unsubscribe = Follow(this, _cardClientData, false);
    UpdateView();
}

// Decides whether the button is blocked, from the copies held and the maximum level. A lack of
// gold does not block it: the price is on the button, and the shortage comes back from the request
// through OnNeedGold.
void UpgradeButtonView::UpdateView() {
    const auto balance = RecordsRegistryData::CardUpgradeBalance();
    // While a forced block is on, count changes must not touch the button. The early return keeps
    // the blocker in place even if the model changes in the middle of an upgrade; ForceUnblock
    // catches up afterwards.
    if (_forceBlock || !_cardServerData || !_cardClientData || !balance) {
        return;
    }
    SetShown(_button, true);
    const std::int32_t level = _cardClientData->Level().Value();
    const CardRarity rarity = _cardServerData->Rarity();
    bool blocked = _cardClientData->Count().Value() < balance->GetCardCountToUpgrade(rarity, level + 1);
    // The maximum level blocks the button however many copies are held, and replaces the price
    // with a fixed text, so no price is looked up for a level that cannot be reached.
    if (level >= balance->GetMaxLevel(rarity)) {
        blocked = true;
        SetText(_buttonText, Localization::GetText("UI_CARDS_COLLECTION_TXT_MAXLEVEL"));
    } else {
        SetText(_buttonText, Detail::FormatArgs(Localization::GetText(_upgradeButtonTextFormat),
                                                {std::to_string(balance->GetGoldCountToUpgrade(rarity, level + 1))}));
    }
    SetShown(_upgradeButtonBlocker, blocked);
}

// Holds the blocker on until ForceUnblock. Init does not clear the flag, so a button pointed at
// another card in the meantime stays blocked too.
void UpgradeButtonView::ForceBlock() {
    _forceBlock = true;
    SetShown(_upgradeButtonBlocker, true);
}

// The flag has to be cleared before UpdateView, which returns at once while it is set. The blocker
// is worked out again rather than simply removed, since the card may now lack the copies for its
// next level.
void UpgradeButtonView::ForceUnblock() {
    _forceBlock = false;
    UpdateView();
}

void UpgradeButtonView::Closing() {
    Stop(_unsubscribe);
}

// ---- The upgrade controller ----

void CardUpgradeModelController::Upgrade() {
    if (!_cardServerData) {
        return;
    }
    auto request = std::make_shared<Requests::PlayerUpgradeCardRequest>();
    request->CardId = _cardServerData->Id;
    // The lists as they are now, as the operation's callbacks; the end reads the list held when it runs.
    request->OnNeedGold = [list = OnNeedGold](std::int32_t price, std::int32_t missing) {
        list.Invoke(price, missing);
    };
    request->OnNeedDuplicate = [list = OnNeedDuplicate](const std::string& key) { list.Invoke(key); };
    request->OnUpgradeStart = [list = OnUpgradeStart](const std::string& id, std::int32_t level,
                                                      std::int32_t experience) { list.Invoke(id, level, experience); };
    // Unlike the three callbacks above, this one goes through a reference to the controller,
    // because it reads the live list and the controller may be gone by the time it runs.
    request->OnUpgraded = [self = Engine::Ref<CardUpgradeModelController>(this)](const std::string& id,
                                                                                 std::int32_t level) {
        if (CardUpgradeModelController* live = self.Get()) {
            live->OnUpgraded.Invoke(id, level);
        }
    };
    if (!request->CanExecute()) {
        return;
    }
    std::shared_ptr<ProfileModel> profile = CurrentProfile();
    // During the hard tutorial the request is handed to the tutorial system instead of being
    // executed here. Without a tutorial system it runs directly, as it does outside the tutorial.
    if (profile && profile->HardTutorialIsActive() && _tutorialSystem) {
        _tutorialSystem->AddRequest(request);
        return;
    }
    request->Execute();
}

// ---- Skin and player panel ----

void CardInfoSkinView::SetData(const CardRecord& card) {
    _legendary = card && card->Rarity() == CardRarity::Legendary;
    const auto dress = [](const Engine::Ref<Engine::Image>& image, const std::shared_ptr<Engine::Sprite>& sprite) {
        if (Engine::Image* live = image.Get()) {
            live->setSprite(sprite);
        }
    };
    dress(_topFrame, _legendary ? _topFrameLegendary : _topFrameCommon);
    dress(_bottomFrame, _legendary ? _bottomFrameLegendary : _bottomFrameCommon);
    dress(_frameBack, _legendary ? _frameBackLegendary : _frameBackCommon);
    if (Engine::Image* background = _background.Get()) {
        background->setColor(_legendary ? _backgroundLegendaryColor : _backgroundCommonColor);
    }
    for (const auto& tab : _tabs) {
        dress(tab, _legendary ? _tabButtonLegendary : _tabButtonCommon);
    }
}

// Shows the player panel when the window displays the current player's own profile and hides it
// for another player's. Ownership is decided by comparing user ids, so two model objects of the
// same player still match.
void CardInfoProfileView::SetData(const std::shared_ptr<ProfileModel>& profile) {
    std::shared_ptr<ProfileModel> current = CurrentProfile();
    if (!current) {
        return;
    }
    Engine::CanvasGroup* panel = _profilePanel.Get();
    const bool own = profile && profile->UserId == current->UserId;
    if (panel) {
        // The panel is hidden through its canvas group and its object is not deactivated. Turning
        // off raycasts matters as much as the alpha, since an invisible panel would otherwise
        // still catch touches meant for what lies below it.
        panel->setAlpha(own ? 1.0F : 0.0F);
        panel->setInteractable(own);
        panel->setBlocksRaycasts(own);
    }
    if (!own) {
        return;
    }
    _profile = profile;
    if (Engine::Image* avatar = _avatarImage.Get()) {
        if (const auto avatars = RecordsRegistryData::AvatarList()) {
            avatar->setSprite(avatars->GetAvatar(profile->AvatarId().Value()));
        }
    }
    SetText(_nicknameText, profile->Nickname().Value());
    UpdateView();
}

void CardInfoProfileView::Start() {
    StartCoroutine(FollowCeremony());
}

// The upgrade window may not exist yet when this view starts, so the subscription waits for it.
// From then on the level and experience are redrawn each time that window is hidden, which is when
// an upgrade may have added experience.
Engine::Task<> CardInfoProfileView::FollowCeremony() {
    Engine::WaitUntil made([] { return CardUpgradeWindow::Instance() != nullptr; });
    co_await made;
    // The window is remembered so that OnDestroy unsubscribes from the same object that was
    // subscribed to. If the view goes before the wait ends, the reference is still empty and there
    // is nothing to undo.
    _ceremony = CardUpgradeWindow::Instance();
    _ceremony->OnWindowHided += Engine::Delegate<void()>(this, &CardInfoProfileView::UpdateView);
}

void CardInfoProfileView::OnDestroy() {
    if (CardUpgradeWindow* ceremony = _ceremony.Get()) {
        ceremony->OnWindowHided -= Engine::Delegate<void()>(this, &CardInfoProfileView::UpdateView);
    }
}

void CardInfoProfileView::UpdateView() {
    if (!_profile) {
        return;
    }
    SetText(_levelText, std::to_string(_profile->Level().Value() + 1));
    const auto balance = RecordsRegistryData::PlayerServerData();
    const std::int32_t experience = _profile->Experience().Value();
    const std::int32_t needed =
        balance ? (balance->LevelupExperience
                       ? ListExtensions::TryGetElementById(*balance->LevelupExperience, _profile->Level().Value() + 1)
                       : 0)
                : 0;
    SetText(_experienceText,
            Detail::FormatArgs(_experienceTextFormat, {std::to_string(experience), std::to_string(needed)}));
    if (Engine::Image* fill = _experienceFillImage.Get()) {
        fill->setFillAmount(
            needed > 0 ? std::clamp(static_cast<float>(experience) / static_cast<float>(needed), 0.0F, 1.0F) : 0.0F);
    }
}

// ---- The strip ----

void CardInfoScrollView::Awake() {
    if (CustomScrollPositionController* controller = _scrollPositionController.Get()) {
        // The controller may call these after the strip is gone, so both callbacks look the strip
        // up through a reference. OnScrollTo is bound to the object directly and is therefore
        // removed in OnDestroy.
        controller->OnUpdatePosition([view = Engine::Ref<CardInfoScrollView>(this)](float position) {
            if (CardInfoScrollView* live = view.Get()) {
                live->UpdatePosition(position);
            }
        });
        controller->SetOnItemSelected([view = Engine::Ref<CardInfoScrollView>(this)](int index) {
            if (CardInfoScrollView* live = view.Get()) {
                live->OnItemSelected(index);
            }
        });
        controller->OnScrollTo += {this, &CardInfoScrollView::SwipeTo};
    }
    UpdatePosition(0);
}

void CardInfoScrollView::OnDestroy() {
    if (CustomScrollPositionController* controller = _scrollPositionController.Get()) {
        controller->OnScrollTo -= {this, &CardInfoScrollView::SwipeTo};
    }
}

void CardInfoScrollView::ScrollEnabled(bool value) {
    if (CustomScrollPositionController* controller = _scrollPositionController.Get()) {
        controller->setEnabled(value);
    }
}

// Gives the strip a new list and the window its cells report to. The data and context are set
// before UpdateContents, because filling a cell reads both; the position goes back to the first
// entry without animation. Choosing the card to show is left to UpdateSelection.
void CardInfoScrollView::UpdateData(const std::vector<CardRecord>& data, CardInfoWindow* context) {
    setCellData(data);
    _window = context;
    SetContext(context);
    if (CustomScrollPositionController* controller = _scrollPositionController.Get()) {
        controller->SetItemCount(static_cast<int>(data.size()));
        controller->ScrollTo(0, 0.0F);
    }
    UpdateContents();
}

void CardInfoScrollView::ClearData() {
    setCellData({});
    // Every cell goes out with its entry: it lets go of its card's counts, and comes back refilled.
    UpdateContents();
}

// Scrolls to a cell and selects it in the window straight away, without waiting for the movement
// to end. The controller may report the same index through its own callback; the window ignores an
// index that is already selected, so the two paths do not clash.
void CardInfoScrollView::UpdateSelection(int selectedCellIndex, float duration) {
    if (CustomScrollPositionController* controller = _scrollPositionController.Get()) {
        controller->ScrollTo(selectedCellIndex, duration);
    }
    UpdateContents();
    // Contents are refreshed a second time once the scroll has run its duration, to cover cells
    // that came into view on the way.
    StartCoroutine(LayOutAfter(duration));
    if (_window) {
        _window->OnItemSelected(selectedCellIndex);
    }
}

Engine::Task<> CardInfoScrollView::LayOutAfter(float duration) {
    co_await Engine::WaitForSeconds(duration);
    UpdateContents();
}

// Refreshes the cells and lets the controller scroll by itself again. The window calls this when
// it is asked to hide, before it knows whether hiding is allowed.
void CardInfoScrollView::UpdateContent() {
    UpdateContents();
    if (CustomScrollPositionController* controller = _scrollPositionController.Get()) {
        controller->EnableAutoScroll();
    }
}

void CardInfoScrollView::OnItemSelected(int index) {
    if (_window) {
        _window->OnItemSelected(index);
    }
}

// Passes on just the fact that a swipe happened; the indices are dropped, since the selection
// travels separately through OnItemSelected.
void CardInfoScrollView::SwipeTo(int /*from*/, int /*to*/) {
    OnSwipe.Invoke();
}

// ---- A cell ----

void CardInfoScrollViewCell::Awake() {
    _animator = GetComponent<Engine::Animator>();
}

// Uses the animation as a set of poses: it is started at the point given by the cell's position in
// the strip and stopped there by a speed of 0. Scrolling therefore drives the pose, not time.
void CardInfoScrollViewCell::UpdatePosition(float position) {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->Play(ScrollState, -1, position);
        animator->setSpeed(0);
    }
}

// Connects the cell to upgrade events and refills it. Each handler is removed before it is added
// because SetContext may already have subscribed an active cell; without the removal one event
// could run the handler twice.
void CardInfoScrollViewCell::OnEnable() {
    if (CardInfoWindow* window = _contextRef.Get()) {
        window->OnUpgradeStart -= {this, &CardInfoScrollViewCell::UpgradeStartHandler};
        window->OnUpgradeStart += {this, &CardInfoScrollViewCell::UpgradeStartHandler};
        window->OnUpgradeWindowClosed -= {this, &CardInfoScrollViewCell::OnUpgradeWindowClosed};
        window->OnUpgradeWindowClosed += {this, &CardInfoScrollViewCell::OnUpgradeWindowClosed};
    }
    // Marks the cell as free to announce itself again, since OnItemSelected clears this flag after
    // one announcement.
    _prepared = true;
    OnUpgradeFailed -= {this, &CardInfoScrollViewCell::UpgradeFailed};
    OnUpgradeFailed += {this, &CardInfoScrollViewCell::UpgradeFailed};
    Init();
}

// Drops the upgrade events and the count subscriptions of the button and level views. Tab and
// selection events are kept on purpose of staying in step: an inactive cell still takes tab
// changes, and lets go of them in OnDestroy or when its context changes.
void CardInfoScrollViewCell::OnDisable() {
    if (CardInfoWindow* window = _contextRef.Get()) {
        window->OnUpgradeStart -= {this, &CardInfoScrollViewCell::UpgradeStartHandler};
        window->OnUpgradeWindowClosed -= {this, &CardInfoScrollViewCell::OnUpgradeWindowClosed};
    }
    OnUpgradeFailed -= {this, &CardInfoScrollViewCell::UpgradeFailed};
    if (UpgradeButtonView* button = _upgradeButtonView.Get()) {
        button->Closing();
    }
    if (auto* level = _cardLevelView.Get()) {
        level->Closing();
    }
}

void CardInfoScrollViewCell::SetTab(const std::string& name) {
    if (CardInfoCellTabsController* tabs = _tabsController.Get()) {
        tabs->SetPanel(name);
    }
}

void CardInfoScrollViewCell::OnDestroy() {
    if (CardInfoWindow* window = _contextRef.Get()) {
        window->OnTabSelected -= {this, &CardInfoScrollViewCell::SetTab};
        window->OnItemSelectedEvent -= {this, &CardInfoScrollViewCell::OnItemSelected};
        window->OnUpgradeWindowClosed -= {this, &CardInfoScrollViewCell::OnUpgradeWindowClosed};
        window->OnUpgradeStart -= {this, &CardInfoScrollViewCell::UpgradeStartHandler};
    }
}

// Moves the cell's subscriptions from one window to another. The same window again is a no-op,
// which keeps repeated calls from the strip from adding handlers twice.
void CardInfoScrollViewCell::SetContext(CardInfoWindow* context) {
    CardInfoWindow* previous = _contextRef.Get();
    if (previous == context) {
        return;
    }
    if (previous) {
        previous->OnTabSelected -= {this, &CardInfoScrollViewCell::SetTab};
        previous->OnUpgradeWindowClosed -= {this, &CardInfoScrollViewCell::OnUpgradeWindowClosed};
        previous->OnItemSelectedEvent -= {this, &CardInfoScrollViewCell::OnItemSelected};
        previous->OnUpgradeStart -= {this, &CardInfoScrollViewCell::UpgradeStartHandler};
    }
    _context = context;
    _contextRef = context;
    if (!context) {
        return;
    }
    // Cells are made before the window hands them its strip, so they follow it from here rather than from Start.
    context->OnItemSelectedEvent += {this, &CardInfoScrollViewCell::OnItemSelected};
    context->OnTabSelected += {this, &CardInfoScrollViewCell::SetTab};
    // A cell made after a tab was chosen has missed that event, so it takes the current tab from
    // the window.
    if (context->CurrentTab) {
        SetTab(*context->CurrentTab);
    }
    context->OnUpgradeWindowClosed += {this, &CardInfoScrollViewCell::OnUpgradeWindowClosed};
    // An inactive cell leaves this subscription to OnEnable, in line with OnDisable, which removes
    // it.
    if (gameObject().activeInHierarchy()) {
        context->OnUpgradeStart += {this, &CardInfoScrollViewCell::UpgradeStartHandler};
    }
}

// Fills the cell for an entry of the strip. The heavy part in Init runs when the card id differs
// from the last one; the button, level, copy count and card face are refreshed on each call, so
// repeating it for the same card is cheap and picks up a changed profile. A null entry leaves the
// cell as it was.
void CardInfoScrollViewCell::UpdateContent(const CardRecord& data) {
    if (!data) {
        return;
    }
    if (!_cardId || *_cardId != data->Id) {
        _cardId = data->Id;
        // The strip's entry supplies just the id here. The weapon card record is looked up again
        // by that id, because the stats and views below work with that type.
        _cardServerData = CardInfoWindow::GetCardServerData(data->Id);
        if (!_cardServerData) {
            // Without its record the cell shows nothing of the card rather than reading through a missing one.
            KLogger::LogError("GAME_LOG: CardInfoScrollViewCell: no card record for " + data->Id);
        }
        _prepared = true;
        Init();
    }
    CardInfoWindow* window = _contextRef.Get();
    const ProfileModel* profile = window ? window->Profile.get() : nullptr;
    if (UpgradeButtonView* button = _upgradeButtonView.Get()) {
        button->Init(_cardServerData, profile);
    }
    if (auto* level = _cardLevelView.Get()) {
        level->Init(_cardServerData, profile);
    }
    RefreshButtons();
    // The copies toward the next level, of the card as the shown profile holds it.
    if (Engine::GameObject* count = _cardCountObject.Get(); count && _cardServerData) {
        if (auto* progress = count->GetComponent<UpgradeProcessPanel>()) {
            progress->SetServerData(_cardServerData);
            progress->SetClientData(profile ? profile->GetCard(_cardServerData->Id) : nullptr);
        }
    }
    if (auto* view = _cardView.Get(); view && _cardServerData && window) {
        view->SetData(_cardServerData, window->Profile);
    }
    // A cell that comes to show the entry selected already (the strip jumped past the cells laid out when it
    // was selected) announces itself, or the window would have no active cell for it.
    if (window && _prepared && DataIndex == window->SelectedIndex) {
        OnItemSelected(DataIndex);
    }
}

// Works out which buttons and arrows the cell shows, from the profile on display, the current
// player's mode and the cell's place in the strip. A card the shown profile does not own gets
// neither an upgrade nor a use button.
void CardInfoScrollViewCell::RefreshButtons() {
    CardInfoWindow* window = _contextRef.Get();
    if (!window || !_cardServerData) {
        return;
    }
    const ProfileModel* profile = window->Profile.get();
    const bool owned = profile && profile->GetCard(_cardServerData->Id);
    const std::shared_ptr<ProfileModel> current = CurrentProfile();
    const bool tournament = current && current->TournamentModeIsActive().Value();
    SetShown(_cardUpgradeButton, owned && window->ShowButtons && !tournament);
    // The order of the conditions matters: owned is true only with a profile, so the call on
    // profile is not reached when it is null. Tournament mode hides the upgrade button but not
    // this one.
    SetShown(_cardUseButton, owned && !profile->IsActiveCard(_cardServerData->Id) && window->ShowButtons);
    SetShown(_arrowsHolder, window->CanSwipe());
    // The count is 1 when swiping is off, whatever the list holds, so both arrows disappear. With
    // five cards, the cell at index 0 shows only the right arrow and the one at index 4 only the
    // left.
    const int count = window->DataCount();
    SetShown(_moveRight, count > 1 && DataIndex < count - 1);
    SetShown(_moveLeft, count > 1 && DataIndex > 0);
}

void CardInfoScrollViewCell::Clear() {
    if (CardBuffsViewController* buffs = _cardBuffsViewController.Get()) {
        buffs->Clear();
    }
    if (CardStatViewController* stats = _upgradingStatsViewController.Get()) {
        stats->Clear();
    }
}

// Redraws everything that depends on the card's record and level. It starts by clearing, since
// both the stat rows and the buffs would otherwise pile up over repeated calls; without a record
// or a window the cell stays cleared.
void CardInfoScrollViewCell::Init() {
    Clear();
    CardInfoWindow* window = _contextRef.Get();
    if (!_cardServerData || !window) {
        return;
    }
    const CardRecord card = _cardServerData;
    const ProfileModel* profile = window->Profile.get();
    if (auto* level = _cardLevelView.Get()) {
        level->Init(card, profile);
    }
    // The card face's binders draw the name, motto, description and the kinds with their icons.
    const auto dress = [](const Engine::Ref<Engine::Image>& image, const std::shared_ptr<Engine::Sprite>& sprite) {
        if (Engine::Image* live = image.Get()) {
            live->setSprite(sprite);
        }
    };
    if (const auto meta = RecordsRegistryData::GetCardMetaDataById(card->Id)) {
        dress(_screenShotImage, meta->ScreenShotSprite);
    }
    if (CardAddedExperienceView* experience = _expView.Get()) {
        experience->Init(card, profile);
    }
    if (CardStatViewController* stats = _upgradingStatsViewController.Get()) {
        stats->Init(GetStatsData(*_cardServerData, profile, false), card->Rarity() == CardRarity::Legendary);
    }
    if (CardBuffsViewController* buffs = _cardBuffsViewController.Get()) {
        buffs->Init(_cardServerData);
    }
    if (auto* flag = gameObject().GetComponent<CardInfoCellSkinView>()) {
        flag->SetData(*card);
    }
    // The rebuild waits for the end of the frame in a coroutine, which is started just for a cell
    // that is active. A cell that is inactive gets its rebuild when OnEnable calls Init.
    if (gameObject().activeInHierarchy()) {
        StartCoroutine(RebuildLayoutsAtEndOfFrame());
    }
    SetShown(_cardCountObject, !window->IsOtherPlayerCard());
}

// Rows and texts set in this frame have to be in place before their sizes can be measured, hence
// the wait. The cell itself is rebuilt first, then its two holders; missing ones are skipped.
Engine::Task<> CardInfoScrollViewCell::RebuildLayoutsAtEndOfFrame() {
    co_await Engine::WaitForEndOfFrame();
    for (Engine::RectTransform* rect :
         {dynamic_cast<Engine::RectTransform*>(&transform()), _rarityCategoryAimingHolder.Get(), _statsHolder.Get()}) {
        if (rect) {
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
}

// Receives the selected index in every cell following the window, and the cell holding that entry
// answers. The _prepared flag lets it answer once; OnEnable or a change of card arms it again.
void CardInfoScrollViewCell::OnItemSelected(int index) {
    if (!_cardServerData || index != DataIndex || !_prepared) {
        return;
    }
    _onSelected.Invoke();
    _prepared = false;
    if (CardInfoWindow* window = _contextRef.Get()) {
        // Becoming the active cell is what connects the upgrade controller's shortage callbacks to
        // this cell, so a cell that does not get here would not hear about missing gold or copies.
        window->ActiveCell(this);
    }
    if (_upgrading) {
        Unblock();
    }
}

void CardInfoScrollViewCell::Use() {
    if (CardInfoWindow* window = _contextRef.Get()) {
        window->OnUseCardButtonPressed(_cardServerData);
    }
}

void CardInfoScrollViewCell::MoveLeft() {
    if (CardInfoWindow* window = _contextRef.Get()) {
        window->OnMoveLeftButtonPressed();
    }
}

void CardInfoScrollViewCell::MoveRight() {
    if (CardInfoWindow* window = _contextRef.Get()) {
        window->OnMoveRightButtonPressed();
    }
}

// Ignores presses while an upgrade is under way. The flag is set by the window's OnUpgradeStart
// event, not by the press itself, so an attempt that ends in a shortage does not set it.
void CardInfoScrollViewCell::Upgrade() {
    if (_upgrading) {
        return;
    }
    if (CardInfoWindow* window = _contextRef.Get()) {
        window->UpgradeCard(_cardServerData);
    }
}

void CardInfoScrollViewCell::OnNeedGoldToUpgrade(std::int32_t /*priceCount*/, std::int32_t needPriceCount) {
    // The failure is raised before the notification opens, so the button is released even when no
    // presenter is available.
    OnUpgradeFailed.Invoke();
    CardInfoWindow* window = _contextRef.Get();
    Shop::ILowCurrencyPresenter* presenter = window ? window->_lowCurrencyPresenter : nullptr;
    if (!presenter) {
        return;
    }
    presenter->ShowGoldNotification(
        needPriceCount, "CardInfoScrollViewCell",
        [windowRef = Engine::Ref<CardInfoWindow>(window), card = CardRecord(_cardServerData)] {
            if (CardInfoWindow* live = windowRef.Get()) {
                live->UpgradeCard(card);
            }
        },
        [list = OnUpgradeFailed] { list.Invoke(); }, std::string());
}

// The text is a localization key, not a finished message. The failure is raised whether or not a
// warning window exists, so the button is released in both cases.
void CardInfoScrollViewCell::OnNeedDublicateToUpgrade(const std::string& text) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(transform().position(), Localization::GetText(text),
                             Shell::WarningWindow::WarningType::MESSAGE, "CardInfo", nullptr, nullptr,
                             Shell::WarningWindow::WarningIcon::NONE, Shell::WarningWindow::WatningFont::Novarese);
    }
    OnUpgradeFailed.Invoke();
}

void CardInfoScrollViewCell::UpgradeStartHandler() {
    if (UpgradeButtonView* button = _upgradeButtonView.Get()) {
        button->ForceBlock();
    }
    _upgrading = true;
}

// The common way out of the upgrading state, used after a failure, after the upgrade window's
// event and when the cell is selected.
void CardInfoScrollViewCell::Unblock() {
    _upgrading = false;
    if (UpgradeButtonView* button = _upgradeButtonView.Get()) {
        button->ForceUnblock();
    }
}

void CardInfoScrollViewCell::UpgradeFailed() {
    Unblock();
}

// Unlocks the button and then redraws the whole cell. Init has to be called here, because the card
// id has not changed and UpdateContent alone would leave the old level's stats in place.
void CardInfoScrollViewCell::OnUpgradeWindowClosed() {
    Unblock();
    Init();
}

// ---- The window ----

CardInfoWindow* CardInfoWindow::Instance() {
    return GetInstance();
}

// Goes through the observable field rather than straight to the stored value, so that the field
// takes part in the change.
void CardInfoWindow::Instance(CardInfoWindow* value) {
    InstanceObservation().Value(value);
}

// Creates the field on first use. The field reads and writes the per-world value through the two
// delegates, so the static getter and the field agree.
CardInfoWindow::InstanceField& CardInfoWindow::InstanceObservation() {
    if (!_state->Field) {
        _state->Field = std::make_unique<InstanceField>(nullptr, InstanceField::SetterDelegate(&SetInstance),
                                                        InstanceField::GetterDelegate(&GetInstance));
    }
    return *_state->Field;
}

// Built on first use, like the instance field, so a cell can report itself before Start has
// subscribed. The cell is kept in _internalActiveCell as a reference, and both delegates check
// that the window still exists.
CardInfoWindow::ActiveCellField& CardInfoWindow::ActiveCellObservation() {
    if (!_internalObservableActiveCell) {
        _internalObservableActiveCell = std::make_unique<ActiveCellField>(
            this,
            ActiveCellField::SetterDelegate([self = Engine::Ref<CardInfoWindow>(this)](CardInfoScrollViewCell* cell) {
                if (CardInfoWindow* live = self.Get()) {
                    live->_internalActiveCell = cell;
                }
            }),
            ActiveCellField::GetterDelegate([self = Engine::Ref<CardInfoWindow>(this)]() -> CardInfoScrollViewCell* {
                CardInfoWindow* live = self.Get();
                return live ? live->_internalActiveCell.Get() : nullptr;
            }));
    }
    return *_internalObservableActiveCell;
}

void CardInfoWindow::ActiveCell(CardInfoScrollViewCell* cell) {
    ActiveCellObservation().Value(cell);
}

void CardInfoWindow::Awake() {
    if (!_animator) {
        _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    }
    if (!_cardUpgradeModelController) {
        _cardUpgradeModelController = gameObject().GetComponent<CardUpgradeModelController>();
    }
    // The first window keeps the role of instance; a second one is logged and leaves it untouched.
    // OnDestroy matches this by clearing the instance only when it is this window.
    if (!Instance()) {
        Instance(this);
    } else {
        KLogger::LogError("CardInfoWindow singleton duplication in " + gameObject().name());
    }
}

void CardInfoWindow::Start() {
    if (CardInfoScrollView* scroll = _cardInfoScrollView.Get()) {
        scroll->OnSwipe += {this, &CardInfoWindow::OnSwipe};
    }
    const ActiveCellField::ChangedDelegate handler{this, &CardInfoWindow::OnActiveCellChanged};
    ActiveCellObservation().Subscribe(handler).Flush(handler);
}

void CardInfoWindow::OnDestroy() {
    if (Instance() == this) {
        Instance(nullptr);
    }
    if (CardInfoScrollView* scroll = _cardInfoScrollView.Get()) {
        scroll->OnSwipe -= {this, &CardInfoWindow::OnSwipe};
    }
}

void CardInfoWindow::OnSwipe() {
    if (Showed) {
        _onSwipe.Invoke();
    }
}

void CardInfoWindow::CanSwipe(bool value) {
    _canSwipe = value;
    if (CardInfoScrollView* scroll = _cardInfoScrollView.Get()) {
        scroll->ScrollEnabled(value);
    }
}

std::shared_ptr<WeaponCardServerData> CardInfoWindow::GetCardServerData(const std::string& id) {
    return RegistryData::GetDataById<WeaponCardServerData>(id);
}

// Also true when either profile is missing. A false result therefore guarantees that Profile is
// set, which OnItemSelected relies on when it reads the card model.
bool CardInfoWindow::IsOtherPlayerCard() const {
    const std::shared_ptr<ProfileModel> current = CurrentProfile();
    return !Profile || !current || Profile->UserId != current->UserId;
}

// The number of cards the user can move between, not the length of the list: 1 when swiping is
// off.
int CardInfoWindow::DataCount() const {
    return _canSwipe ? static_cast<int>(_cards.size()) : 1;
}

// Appends the cards in swipe order: the active ones, then the unlocked ones from the collection,
// then the locked ones that may be previewed. With swiping off it is just the requested card.
// Profile and the swipe flag must be set and _cards emptied beforehand. If the collection window
// is not there, the active cards are all it adds.
void CardInfoWindow::BuildSwipeList(const CardRecord& card) {
    if (!_canSwipe) {
        _cards.push_back(card);
        return;
    }
    for (const std::string& id : Profile->ActiveCardsIds().Value()) {
        if (auto record = RegistryData::GetDataById<DataContainers::CardServerData>(id)) {
            _cards.push_back(record);
        }
    }
    CollectionsWindow* collection = CollectionsWindow::Instance();
    auto* grid = collection ? collection->CardsListTable() : nullptr;
    if (!grid) {
        return;
    }
    auto add = [this](const CardsContainer* section, const std::function<bool(const CardRecord&)>& qualifies) {
        if (!section) {
            return;
        }
        for (CardUIModel* model : section->CardList()) {
            const CardRecord& record = model ? model->CardServerData() : CardRecord();
            if (record && qualifies(record)) {
                _cards.push_back(record);
            }
        }
    };
    add(grid->UnlockedCardsPage(), [](const CardRecord&) { return true; });
    const bool hardTutorial = Profile->HardTutorialIsActive();
    const auto& leagueModel = Profile->League().Value();
    const std::int32_t league = leagueModel ? leagueModel->Number().Value() : 0;
    // In the hard tutorial the locked cards are limited to tutorial cards. Otherwise the league
    // decides, inclusively: a player in league 3 sees locked cards that open in league 3 or lower,
    // but not one from league 4. A missing league counts as 0.
    add(grid->LockedCardsPage(), [hardTutorial, league](const CardRecord& record) {
        return hardTutorial ? record->IsTutorialCard() : record->UnlockedInLeague() <= league;
    });
}

// Opens the window on a card, or points an open window at another one; the opening event and
// animation run in the first case. Without a profile or a card nothing changes. Handlers of
// OnWindowOpened run before Profile is replaced, so they must not expect the new one.
void CardInfoWindow::OpenWindow(std::shared_ptr<ProfileModel> profile, const CardRecord& cardServerData,
                                bool showButtons, bool canSwipe) {
    if (!profile || !cardServerData) {
        return;
    }
    if (!Opened) {
        OnWindowOpened.Invoke();
        if (_animator) {
            _animator->ShowWindow();
        }
        Opened = true;
        Showed = true;
    }
    Profile = std::move(profile);
    ShowButtons = showButtons;
    // Must come before BuildSwipeList, which reads the flag to choose between the full list and a
    // single card.
    CanSwipe(canSwipe);
    if (CardInfoProfileView* panel = _cardInfoProfileView.Get()) {
        panel->SetData(Profile);
    }
    HandleGoldContainer();
    // A reopen replaces the strip rather than appending to it.
    _cards.clear();
    // Reset so that the coming selection is accepted even if it has the same index as the last
    // one; OnItemSelected ignores an index that is already selected.
    SelectedIndex = -1;
    BuildSwipeList(cardServerData);
    auto found = std::find_if(_cards.begin(), _cards.end(),
                              [&cardServerData](const CardRecord& entry) { return entry->Id == cardServerData->Id; });
    if (found == _cards.end()) {
        // A card the strip does not reach opens alone.
        _cards = {cardServerData};
        CanSwipe(false);
        // Assigning the list has invalidated the old iterator, so it is taken again before the
        // index is worked out from it.
        found = _cards.begin();
    }
    if (CardInfoScrollView* scroll = _cardInfoScrollView.Get()) {
        scroll->UpdateData(_cards, this);
    }
    // A scroll still waiting from an earlier opening would select an index that belonged to the
    // old list, so it is stopped first.
    if (_scrollToCard) {
        StopCoroutine(*_scrollToCard);
    }
    // The distance from the start is the card's index in the strip. With eight active cards ahead
    // of it, the third unlocked card is at index 10. If a card is in the list twice, the first
    // place is used.
    _scrollToCard = StartCoroutine(ScrollToCard(static_cast<int>(found - _cards.begin())));
}

// Waits until the strip is active in the scene, then jumps to the card with no animation. The wait
// also ends if the strip is gone, so the coroutine does not hang. Clearing the handle at the end
// marks that there is nothing left to stop.
Engine::Task<> CardInfoWindow::ScrollToCard(int index) {
    Engine::WaitUntil active([scroll = _cardInfoScrollView] {
        CardInfoScrollView* live = scroll.Get();
        return !live || live->gameObject().activeInHierarchy();
    });
    co_await active;
    if (CardInfoScrollView* scroll = _cardInfoScrollView.Get()) {
        scroll->UpdateSelection(index, 0.0F);
    }
    _scrollToCard.reset();
}

void CardInfoWindow::HideWindow() {
    if (CardInfoScrollView* scroll = _cardInfoScrollView.Get()) {
        scroll->UpdateContent();
    }
    HideWindow(false);
}

// Closes the window unless CanHideWindow forbids it; forced skips that check. Profile is not
// cleared here, so handlers of OnWindowClosed can still read it, while the list and selection are
// already empty.
void CardInfoWindow::HideWindow(bool forced) {
    if (!forced && !CanHideWindow) {
        return;
    }
    Opened = false;
    Showed = false;
    SelectedIndex = -1;
    if (_animator) {
        _animator->HideWindow();
    }
    _cards.clear();
    // The strip reads the window's list: emptied with it, so no cell keeps showing or following a closed card.
    if (CardInfoScrollView* scroll = _cardInfoScrollView.Get()) {
        scroll->ClearData();
    }
    OnWindowClosed.Invoke();
    if (CardInfoProfileView* panel = _cardInfoProfileView.Get()) {
        panel->ClearData();
    }
    if (_scrollToCard) {
        StopCoroutine(*_scrollToCard);
        _scrollToCard.reset();
    }
}

// The one place where the selection changes. Repeated and out-of-range indices are dropped, which
// also covers late reports from the strip after closing, when the list is empty.
void CardInfoWindow::OnItemSelected(int index) {
    if (index == SelectedIndex || index < 0 || index >= static_cast<int>(_cards.size())) {
        return;
    }
    // Set before the event, so cells that look at SelectedIndex while handling it see the new
    // value.
    SelectedIndex = index;
    OnItemSelectedEvent.Invoke(index);
    const CardRecord card = _cards[static_cast<std::size_t>(index)];
    // Marking a card as seen and aiming the upgrade controller at it apply to the player's own
    // cards. Looking through another player's cards leaves both alone.
    if (!IsOtherPlayerCard()) {
        if (auto model = Profile->GetCard(card->Id); model && model->IsNew().Value()) {
            auto request = std::make_shared<Requests::CollectionChangeCardStatusRequest>();
            request->CardId = card->Id;
            request->IsNew = false;
            request->Execute();
        }
        if (CardUpgradeModelController* controller = _cardUpgradeModelController.Get()) {
            controller->SetCardServerData(card);
        }
    }
    if (CardInfoSkinView* skin = _cardInfoSkinView.Get()) {
        skin->SetData(card);
    }
    if (Showed) {
        _onCellSelected.Invoke();
    }
    const int count = static_cast<int>(_cards.size());
    // With five cards, index 0 allows a move to the right only, index 4 to the left only, and a
    // single card allows neither. The move buttons rely on these flags to keep the next index
    // within the list.
    CanSwipeToLeft = count > 1 && SelectedIndex > 0;
    CanSwipeToRight = count > 1 && SelectedIndex < count - 1;
}

void CardInfoWindow::OnMoveLeftButtonPressed() {
    CardInfoScrollView* scroll = _cardInfoScrollView.Get();
    if (CanSwipeToLeft && scroll) {
        scroll->UpdateSelection(SelectedIndex - 1, _scrollFromBtnDuration);
    }
}

void CardInfoWindow::OnMoveRightButtonPressed() {
    CardInfoScrollView* scroll = _cardInfoScrollView.Get();
    if (CanSwipeToRight && scroll) {
        scroll->UpdateSelection(SelectedIndex + 1, _scrollFromBtnDuration);
    }
}

// Closes the window and passes the card to the collection, where it is put to use. The close is
// forced, so CanHideWindow does not hold it back. Cards the shown profile does not own are
// ignored.
void CardInfoWindow::OnUseCardButtonPressed(const CardRecord& data) {
    if (!data || !Profile || !Profile->GetCard(data->Id)) {
        return;
    }
    HideWindow(true);
    CollectionsWindow* collection = CollectionsWindow::Instance();
    if (CardUser* user = collection ? collection->gameObject().GetComponent<CardUser>() : nullptr) {
        user->UseCard(data->Id);
    }
}

// Existing cells hear of the tab through the event; the stored name serves cells that get their
// context later.
void CardInfoWindow::SetTab(const std::string& name) {
    OnTabSelected.Invoke(name);
    CurrentTab = name;
}

void CardInfoWindow::OpenStoreGold() {
    if (_storeWindowPresenter) {
        _storeWindowPresenter->Open();
        _storeWindowPresenter->ShowSection(4, nullptr);
    }
}

void CardInfoWindow::OpenStoreGems() {
    if (_storeWindowPresenter) {
        _storeWindowPresenter->Open();
        _storeWindowPresenter->ShowSection(3, nullptr);
    }
}

void CardInfoWindow::HandleGoldContainer() {
    SetShown(_moneyContainer, ShowButtons);
}

// ---- Upgrading ----

void CardInfoWindow::OnActiveCellChanged(CardInfoWindow* /*sender*/, CardInfoScrollViewCell* oldCell,
                                         CardInfoScrollViewCell* newCell) {
    CardUpgradeModelController* controller = _cardUpgradeModelController.Get();
    if (!controller) {
        return;
    }
    if (oldCell) {
        controller->OnUpgradeStart -= {this, &CardInfoWindow::UpgradeStartHandler};
        controller->OnNeedGold -= {oldCell, &CardInfoScrollViewCell::OnNeedGoldToUpgrade};
        controller->OnNeedDuplicate -= {oldCell, &CardInfoScrollViewCell::OnNeedDublicateToUpgrade};
        controller->OnUpgraded -= {this, &CardInfoWindow::OnUpgradeEnd};
    }
    if (newCell) {
        controller->OnUpgradeStart += {this, &CardInfoWindow::UpgradeStartHandler};
        controller->OnNeedGold += {newCell, &CardInfoScrollViewCell::OnNeedGoldToUpgrade};
        controller->OnNeedDuplicate += {newCell, &CardInfoScrollViewCell::OnNeedDublicateToUpgrade};
        controller->OnUpgraded += {this, &CardInfoWindow::OnUpgradeEnd};
    }
}

// Aims the controller at the card before starting, since Upgrade uses the card set last. The press
// event is raised whatever comes of the attempt, so it does not signal success.
void CardInfoWindow::UpgradeCard(const CardRecord& cardToUpgrade) {
    CardUpgradeModelController* controller = _cardUpgradeModelController.Get();
    if (!controller) {
        return;
    }
    controller->SetCardServerData(cardToUpgrade);
    controller->Upgrade();
    _onUpgradeButtonPressed.Invoke();
}

void CardInfoWindow::UpgradeStartHandler(const std::string& cardId, std::int32_t level, std::int32_t experience) {
    std::shared_ptr<WeaponCardServerData> card = GetCardServerData(cardId);
    if (!card) {
        return;
    }
    // The stats are computed from the current player's profile, not from the one on display. An id
    // without a record ends the method earlier, so in that case neither the upgrade window opens
    // nor the cells lock their buttons.
    OpenCardUpgradeWindow(card, level, experience, GetStatsData(*card, CurrentProfile().get(), true));
    OnUpgradeStart.Invoke();
}

void CardInfoWindow::OnUpgradeEnd(const std::string& /*cardId*/, std::int32_t /*level*/) {
    _onUpgradeStart.Invoke();
}

void CardInfoWindow::OpenCardUpgradeWindow(const std::shared_ptr<WeaponCardServerData>& card, std::int32_t level,
                                           std::int32_t experience, std::vector<DataContainers::CardStatData> stats) {
    CardUpgradeWindow* ceremony = CardUpgradeWindow::Instance();
    if (!ceremony) {
        return;
    }
    // The data goes in before TryShow, so the upgrade window has its card, level and stats by the
    // time it appears.
    ceremony->SetData(card, level, experience, std::move(stats));
    StartCoroutine(WaitUpgradeWindowOpened());
    ceremony->TryShow();
}

Engine::Task<> CardInfoWindow::WaitUpgradeWindowOpened() {
    Engine::WaitUntil opened([] {
        const CardUpgradeWindow* ceremony = CardUpgradeWindow::Instance();
        return !ceremony || ceremony->Opened();
    });
    co_await opened;
    OnUpgradeWindowClosed.Invoke();
}

} // namespace VT::MainMenu
