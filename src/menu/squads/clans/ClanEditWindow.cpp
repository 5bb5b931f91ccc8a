/*
 * Drives two popups that work together, a form that edits the player's clan and a picker that
 * offers the game's banners, and builds both under the menu's canvas. Opening the form copies the
 * clan into editable values and, beside them, into source values; the update compares the two sets
 * and sends the result from a coroutine. The picker hands over its choice through SelectedBannerId
 * and a confirm event, which the form listens to from the first press of its banner button until
 * it closes. The builders keep a window inactive until its parts are assigned, because Start and
 * OnEnable read them.
 */
#include "menu/squads/clans/ClanEditWindow.h"

#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "menu/squads/clans/RegionSelectionWindow.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace VT::MainMenu::Clans {

namespace {

// Wire builds a fresh object-and-method pair for either direction, so removal relies on that pair
// matching the one added earlier. A reference without a live button is skipped.
void WireClick(const Engine::Ref<Engine::Button>& button, Engine::UIEvent<>::Listener handler, bool on) {
    if (Engine::Button* live = button.Get()) {
        if (on) {
            live->onClick().AddListener(std::move(handler));
        } else {
            live->onClick().RemoveListener(handler);
        }
    }
}

void EditWarning(const std::string& key, const char* source) {
    ShowMessageWarning(Localization::GetText(key), source);
}

std::shared_ptr<Engine::Sprite> BannerSprite(const std::string& id) {
    const auto banners = RecordsRegistryData::GuildBannerList();
    return banners ? banners->GetBanner(id) : nullptr;
}

} // namespace

// --- ClanBannerItem

std::optional<std::string> ClanBannerItem::BannerId() const {
    return Banner ? std::optional<std::string>(Banner->name()) : std::nullopt;
}

// The sprite is stored before the image is looked up, so BannerId and the click event work even
// for an item without an image.
void ClanBannerItem::SetBanner(std::shared_ptr<Engine::Sprite> banner) {
    Banner = std::move(banner);
    if (Engine::Image* image = _bannerImage.Get()) {
        image->setSprite(Banner);
    }
}

void ClanBannerItem::SetSelected(bool value) {
    if (Engine::Selectable* selectable = _selectable.Get()) {
        selectable->setInteractable(value);
    }
    if (Engine::Image* frame = _bannerSelectedImage.Get()) {
        frame->gameObject().SetActive(value);
    }
}

// An item without a sprite reports an empty string, because the event carries a plain string.
// OnClanBannerClicked then does not match that item, since an optional without a value is not
// equal to an empty string.
void ClanBannerItem::OnClicked() {
    OnClick.Invoke(BannerId().value_or(""));
    _onClickEvent.Invoke();
}

// --- ClanBannerSelectionWindow

ClanBannerSelectionWindow* ClanBannerSelectionWindow::Instance() {
    return _instance->Get();
}

// The first window to wake stays registered. A second one logs an error but is not destroyed here,
// which is why OnDestroy compares itself with the instance before clearing it.
void ClanBannerSelectionWindow::Awake() {
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of ClanBannerSelectionWindow singleton!");
    } else {
        *_instance = this;
    }
}

// The items are made here and not in Open, so one set is reused however often the picker is shown.
void ClanBannerSelectionWindow::Start() {
    if (Engine::Button* confirm = _confirmButton.Get()) {
        confirm->onClick().AddListener({this, &ClanBannerSelectionWindow::OnConfirmButtonClicked});
    }
    InitializeBanners();
}

void ClanBannerSelectionWindow::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void ClanBannerSelectionWindow::Trigger(const char* name) {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(name);
    }
}

// Needs the banner list, the holder and the template together, so the list has to be available
// before Start runs. Items are appended without clearing _bannerItemsList: a second call would add
// a second set.
void ClanBannerSelectionWindow::InitializeBanners() {
    const auto banners = RecordsRegistryData::GuildBannerList();
    Engine::RectTransform* holder = _bannerHolder.Get();
    if (!banners || !holder || !_bannerItemTemplate) {
        return;
    }
    for (const std::shared_ptr<Engine::Sprite>& banner : banners->BannerList) {
        ClanBannerItem* item = _bannerItemTemplate(*holder);
        if (!item) {
            continue;
        }
        item->SetBanner(banner);
        item->OnClick += {this, &ClanBannerSelectionWindow::OnClanBannerClicked};
        _bannerItemsList.emplace_back(item);
    }
}

// The preview starts from the caller's banner: an empty id gives NoGuildSprite, a known id gives
// the sprite of that name, and an unknown id or an absent list gives no sprite.
void ClanBannerSelectionWindow::Open(const std::string& sourceBannerId) {
    if (Engine::Image* selected = _selectedBannerImage.Get()) {
        std::shared_ptr<Engine::Sprite> shown;
        if (const auto banners = RecordsRegistryData::GuildBannerList()) {
            if (sourceBannerId.empty()) {
                shown = banners->NoGuildSprite;
            } else {
                const auto found = std::find_if(banners->BannerList.begin(), banners->BannerList.end(),
                                                [&](const auto& sprite) { return sprite && sprite->name() == sourceBannerId; });
                shown = found == banners->BannerList.end() ? nullptr : *found;
            }
        }
        selected->setSprite(shown);
    }
    Trigger("ShowWindow");
    if (_onShown) {
        _onShown();
    }
}

void ClanBannerSelectionWindow::HideWindow() {
    Trigger("HideWindow");
    if (_onHidden) {
        _onHidden();
    }
}

// Goes through the whole list and not just the clicked item, because the item chosen before has to
// lose its mark in the same pass. Sprite names decide the match, so two sprites with one name
// would both be marked.
void ClanBannerSelectionWindow::OnClanBannerClicked(const std::string& bannerId) {
    SelectedBannerId = bannerId;
    for (const Engine::Ref<ClanBannerItem>& each : _bannerItemsList) {
        ClanBannerItem* item = each.Get();
        if (!item) {
            continue;
        }
        const bool chosen = item->BannerId() == bannerId;
        item->SetSelected(chosen);
        if (chosen) {
            if (Engine::Image* selected = _selectedBannerImage.Get()) {
                selected->setSprite(item->Banner);
            }
        }
    }
}

// The event carries no arguments, so listeners read SelectedBannerId. It goes out before the
// window hides, while the picker's state is still that of the confirmed choice.
void ClanBannerSelectionWindow::OnConfirmButtonClicked() {
    OnConfirmButtonClick.Invoke();
    HideWindow();
}

// --- ClanEditWindow

ClanEditWindow* ClanEditWindow::Instance() {
    return _instance->Get();
}

void ClanEditWindow::Awake() {
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of ClanEditWindow singleton!");
    } else {
        *_instance = this;
    }
}

// The picker can outlive this form, so the subscription is taken back here too, in case the form
// is destroyed without HideWindow. The instance is cleared conditionally, so destroying a
// duplicate keeps the registered form reachable.
void ClanEditWindow::OnDestroy() {
    *_alive = false;
    if (ClanBannerSelectionWindow* banners = ClanBannerSelectionWindow::Instance(); banners && _listeningToBanners) {
        banners->OnConfirmButtonClick -= {this, &ClanEditWindow::OnClanBannerSelected};
    }
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

// OnDisable undoes exactly this set, so disabling and enabling again does not attach a handler
// twice. Closing the form does not pass through OnDisable, because the callbacks set by the
// builder toggle the content and not the window object.
void ClanEditWindow::OnEnable() {
    _newRatingField.Subscribe({this, &ClanEditWindow::OnNewRatingChanged}).Flush({this, &ClanEditWindow::OnNewRatingChanged});
    _newAccessTypeIndexField.Subscribe({this, &ClanEditWindow::OnNewAccessTypeChanged})
        .Flush({this, &ClanEditWindow::OnNewAccessTypeChanged});
    Wire(true);
}

void ClanEditWindow::OnDisable() {
    _newRatingField.Unsubscribe({this, &ClanEditWindow::OnNewRatingChanged});
    _newAccessTypeIndexField.Unsubscribe({this, &ClanEditWindow::OnNewAccessTypeChanged});
    Wire(false);
}

void ClanEditWindow::Wire(bool on) {
    WireClick(_newRatingAddButton, {this, &ClanEditWindow::OnNewRatingAddButtonPressed}, on);
    WireClick(_newRatingSubstractButton, {this, &ClanEditWindow::OnNewRatingSubstractButtonPressed}, on);
    WireClick(_newAccessTypeAddButton, {this, &ClanEditWindow::OnNewAccessTypeAddButtonPressed}, on);
    WireClick(_newAccessTypeSubstractButton, {this, &ClanEditWindow::OnNewAccessTypeSubstractButtonPressed}, on);
    WireClick(_clanUpdateButton, {this, &ClanEditWindow::SendUpdateRequest}, on);
    WireClick(_regionSelectionButton, {this, &ClanEditWindow::OnRegionSelectionButtonPressed}, on);
    WireClick(_bannerSelectionButton, {this, &ClanEditWindow::OnBannerSelectionButtonPressed}, on);
}

void ClanEditWindow::Trigger(const char* name) {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(name);
    }
}

void ClanEditWindow::NewEmblem(const std::string& id) {
    _emblemId = id;
    if (Engine::Image* image = _bannerImage.Get()) {
        image->setSprite(BannerSprite(id));
    }
}

std::string ClanEditWindow::NameField() const {
    const Engine::InputField* field = _newNameText.Get();
    return field ? field->text() : std::string();
}

std::string ClanEditWindow::DescriptionField() const {
    const Engine::InputField* field = _newDescriptionText.Get();
    return field ? field->text() : std::string();
}

// The raw name is kept for the picker's getter; TitleCase is applied to the label alone.
void ClanEditWindow::SetRegion(const std::string& region) {
    _newLocation = region;
    SetLabel(_newLocationText, RegionSelectionItem::TitleCase(region));
}

// Fills the form and the source copies from the same clan, so an untouched form compares equal and
// has nothing to send. MinLevel goes in as it is; the range from 0 to RatingCeiling is applied by
// ChangeNewRating.
void ClanEditWindow::Open(const Models::ClanInfoModel& editClan) {
    NewEmblem(editClan.Emblem.Id);
    _sourceEmblem = editClan.Emblem.Id;
    if (Engine::InputField* name = _newNameText.Get()) {
        name->setText(editClan.Name);
    }
    if (Engine::InputField* description = _newDescriptionText.Get()) {
        description->setText(editClan.Description);
    }
    _sourceName = editClan.Name;
    _sourceDescription = editClan.Description;
    _newRatingField.Value(editClan.MinLevel);
    _sourceRating = editClan.MinLevel;
    _newLocation = editClan.Country;
    _sourceLocation = editClan.Country;
    _newAccessTypeIndexField.Value(static_cast<std::int32_t>(editClan.AccessType));
    _sourceAccessTypeIndex = static_cast<std::int32_t>(editClan.AccessType);
    Trigger("ShowWindow");
    if (_onShown) {
        _onShown();
    }
    SetLabel(_guildIDText, "Guild ID: " + editClan.GUID);
    SetRegion(editClan.Country);
    if (RegionSelectionWindow* picker = RegionSelectionWindow::Instance()) {
        // Cleared first, so opening the form twice in a row leaves the picker with one getter and
        // one setter.
        picker->RegionRawGetter.Clear();
        picker->RegionRawSetter.Clear();
        // The picker keeps these callbacks, so they hold a reference that is checked on use. Once
        // the form is gone, the getter answers with an empty string and the setter does nothing.
        const Engine::Ref<ClanEditWindow> self(this);
        picker->RegionRawGetter += [self] {
            const ClanEditWindow* live = self.Get();
            return live ? live->_newLocation : std::string();
        };
        picker->RegionRawSetter += [self](const std::string& region) {
            if (ClanEditWindow* live = self.Get()) {
                live->SetRegion(region);
            }
        };
        picker->SetRegions({regions.begin(), regions.end()});
    }
}

// Undoes what Open and the banner button attached to the two pickers. OnClose fires last, so its
// listeners find the form already detached and its content hidden.
void ClanEditWindow::HideWindow() {
    Trigger("HideWindow");
    if (RegionSelectionWindow* picker = RegionSelectionWindow::Instance()) {
        picker->RegionRawGetter.Clear();
        picker->RegionRawSetter.Clear();
        picker->SetRegions({});
    }
    // The banner picker serves the creation form too: a confirmation there must not reach a closed form.
    if (ClanBannerSelectionWindow* banners = ClanBannerSelectionWindow::Instance(); banners && _listeningToBanners) {
        banners->OnConfirmButtonClick -= {this, &ClanEditWindow::OnClanBannerSelected};
    }
    _listeningToBanners = false;
    if (_onHidden) {
        _onHidden();
    }
    OnClose.Invoke();
}

// With the step of 500, 300 goes up to 800; 300 down gives -200, which is raised to 0; and 49800
// up gives 50300, which is cut to 50000.
void ClanEditWindow::ChangeNewRating(std::int32_t delta) {
    _newRatingField.Value(std::clamp(_newRating + delta, 0, RatingCeiling));
    SetLabel(_newRatingText, std::to_string(_newRating));
}

// The remainder wraps the index: with two types, 0 goes to 1, and 1 goes to 2 % 2, which is 0.
void ClanEditWindow::OnNewAccessTypeAddButtonPressed() {
    _newAccessTypeIndexField.Value((_newAccessTypeIndex + 1) % ACCESS_TYPE_COUNT);
}

// A C++ remainder takes the sign of its left operand, so from 0 this is -1 % 2 = -1, and std::abs
// turns it into 1; from 1 it gives 0. The formula depends on there being two types: with three, 0
// would step to 1 and not to 2.
void ClanEditWindow::OnNewAccessTypeSubstractButtonPressed() {
    _newAccessTypeIndexField.Value(std::abs((_newAccessTypeIndex - 1) % ACCESS_TYPE_COUNT));
}

void ClanEditWindow::OnNewRatingChanged(ClanEditWindow*, std::int32_t, std::int32_t newValue) {
    SetLabel(_newRatingText, std::to_string(newValue));
}

void ClanEditWindow::OnNewAccessTypeChanged(ClanEditWindow*, std::int32_t, std::int32_t newValue) {
    // The enumeration's own names, as the form has always shown them.
    const char* name = newValue == static_cast<std::int32_t>(Models::ClanAccessType::Public)    ? "Public"
                       : newValue == static_cast<std::int32_t>(Models::ClanAccessType::Private) ? "Private"
                                                                                                 : "";
    SetLabel(_newAccessTypeText, name);
}

void ClanEditWindow::OnRegionSelectionButtonPressed() {
    if (RegionSelectionWindow* picker = RegionSelectionWindow::Instance()) {
        picker->Open();
    }
}

void ClanEditWindow::OnBannerSelectionButtonPressed() {
    ClanBannerSelectionWindow* banners = ClanBannerSelectionWindow::Instance();
    if (!banners) {
        return;
    }
    banners->Open(_sourceEmblem);
    // Once per open form: a second press must not make a confirmation reach this form twice.
    if (!_listeningToBanners) {
        banners->OnConfirmButtonClick += {this, &ClanEditWindow::OnClanBannerSelected};
        _listeningToBanners = true;
    }
}

// SelectedBannerId has no value until an item has been clicked, so a confirmation before that
// leaves the emblem as it is.
void ClanEditWindow::OnClanBannerSelected() {
    const ClanBannerSelectionWindow* banners = ClanBannerSelectionWindow::Instance();
    if (banners && banners->SelectedBannerId) {
        NewEmblem(*banners->SelectedBannerId);
    }
}

// New values are filled in whether or not they changed, and the flags tell which ones differ. The
// comparison is with the clan as opened, not with the last change: going from 1000 to 1500 sets
// IsEditMinLevel, and going back to 1000 leaves it false.
DataContainers::Transport::UpdateClanRequestParameters ClanEditWindow::GetUpdateRequest() const {
    DataContainers::Transport::UpdateClanRequestParameters request;
    request.IsEditEmblem = _sourceEmblem != _emblemId;
    request.NewEmblem = _emblemId;
    const std::string name = NameField();
    request.IsEditName = _sourceName != name;
    request.NewName = name;
    const std::string description = DescriptionField();
    request.IsEditDescription = _sourceDescription != description;
    request.NewDescription = description;
    request.IsEditMinLevel = _sourceRating != _newRating;
    request.NewMinLevel = _newRating;
    request.IsEditAccessType = _sourceAccessTypeIndex != _newAccessTypeIndex;
    request.NewAccessType = static_cast<Models::ClanAccessType>(_newAccessTypeIndex);
    return request;
}

// The coroutine gets this one snapshot, so later typing does not alter what is sent. With no flag
// set, nothing is sent and the form stays open.
void ClanEditWindow::SendUpdateRequest() {
    const DataContainers::Transport::UpdateClanRequestParameters request = GetUpdateRequest();
    if (request.IsEditEmblem || request.IsEditName || request.IsEditDescription || request.IsEditMinLevel ||
        request.IsEditAccessType) {
        StartCoroutine(SendUpdateRequestTask(request));
    }
}

// Takes the request by value, because the coroutine can resume after SendUpdateRequest has
// returned and its local copy is gone. The content's group stays non-interactable during the
// exchange, which holds off a second press of the update button.
Engine::Task<> ClanEditWindow::SendUpdateRequestTask(DataContainers::Transport::UpdateClanRequestParameters request) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setInteractable(false);
    }
    if (Engine::GameObject* loading = _loadingView.Get()) {
        loading->SetActive(true);
    }
    // Shared with the callback, so the flag lives as long as either side needs it. It starts as
    // false, so an absent clan service also ends in the failure message.
    auto success = std::make_shared<bool>(false);
    if (Transport::ClanService* clans = LiveClans()) {
        auto updated = clans->UpdateClan(request, [success](bool ok) { *success = ok; });
        co_await *updated;
        if (*success) {
            auto reloaded = clans->GetUserClan(nullptr);
            co_await *reloaded;
        }
    }
    // The references are read again because the objects may have gone during the waits. Unlocking
    // happens on both outcomes: after a failure the form stays open for another try, and after a
    // success it is usable at the next opening.
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setInteractable(true);
    }
    if (Engine::GameObject* loading = _loadingView.Get()) {
        loading->SetActive(false);
    }
    if (*success) {
        EditWarning("UI_SOCIAL_NOTIFY_TXT_GUILD_EDITED", "ClanEditWindow");
        HideWindow();
    } else {
        EditWarning("UI_SOCIAL_NOTIFY_TXT_GUILD_EDIT_FAILED", "ClanEditWindow");
    }
}

// --- Assembly

namespace {

Engine::Button& FormButton(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    return *object.AddComponent<Engine::Button>();
}

ClanBannerItem* BannerCell(Engine::RectTransform& holder) {
    Engine::GameObject& cell = Engine::CreateUIChild(holder.gameObject(), "Banner");
    auto* item = cell.AddComponent<ClanBannerItem>();
    item->_bannerImage = cell.AddComponent<Engine::Image>();
    auto* button = cell.AddComponent<Engine::Button>();
    item->_selectable = button;
    button->onClick().AddListener({item, &ClanBannerItem::OnClicked});
    Engine::GameObject& frame = Engine::StretchOverParent(Engine::CreateUIChild(cell, "Selected"));
    item->_bannerSelectedImage = frame.AddComponent<Engine::Image>();
    item->SetSelected(false);
    return item;
}

// Works for a view that has _onShown, _onHidden and HideWindow. Only the content is toggled, so
// the window object stays active and registered while the popup is closed. The lambdas outlive
// this call, hence the checked references.
template <class W> void ShowAndHideContent(W& view, Engine::GameObject& content) {
    const Engine::Ref<Engine::GameObject> shownContent(&content);
    view._onShown = [shownContent] {
        if (Engine::GameObject* object = shownContent.Get()) {
            object->SetActive(true);
        }
    };
    view._onHidden = [shownContent] {
        if (Engine::GameObject* object = shownContent.Get()) {
            object->SetActive(false);
        }
    };
    const Engine::Ref<W> live(&view);
    FormButton(content, "Close").onClick().AddListener([live] {
        if (W* shown = live.Get()) {
            shown->HideWindow();
        }
    });
}

} // namespace

ClanBannerSelectionWindow& AddClanBannerSelectionWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& window =
        Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "ClanBannerSelectionWindow"));
    window.SetActive(false);
    auto* view = window.AddComponent<ClanBannerSelectionWindow>();
    view->_animator = &AddWindowTriggers(window);
    Engine::GameObject& content = AddPopupContent(window);
    view->_selectedBannerImage = Engine::CreateUIChild(content, "SelectedBanner").AddComponent<Engine::Image>();
    Engine::GameObject& banners = Engine::CreateUIChild(content, "Banners");
    banners.AddComponent<Engine::GridLayoutGroup>();
    view->_bannerHolder = &Engine::RectOf(banners);
    // Has to be set before the window is activated, because InitializeBanners makes no items
    // without a template.
    view->_bannerItemTemplate = BannerCell;
    view->_confirmButton = &FormButton(content, "Confirm");
    ShowAndHideContent(*view, content);
    window.SetActive(true);
    return *view;
}

ClanEditWindow& AddClanEditWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "ClanEditWindow"));
    // OnEnable wires the buttons, and WireClick passes over empty references. If the window were
    // active before the buttons are assigned, they would stay unconnected without an error.
    window.SetActive(false);
    auto* view = window.AddComponent<ClanEditWindow>();
    view->_animator = &AddWindowTriggers(window);
    Engine::GameObject& content = AddPopupContent(window);
    // Placed on the content and not on one control, so SendUpdateRequestTask can lock the form's
    // fields and buttons with one call.
    view->_canvasGroup = content.AddComponent<Engine::CanvasGroup>();
    view->_newNameText = &AddInputField(content, "Name");
    view->_newDescriptionText = &AddInputField(content, "Description");
    view->_bannerImage = Engine::CreateUIChild(content, "Banner").AddComponent<Engine::Image>();
    view->_bannerSelectionButton = &FormButton(content, "ChooseBanner");
    view->_newRatingText = &AddFormLabel(content, "Rating");
    view->_newRatingAddButton = &FormButton(content, "RatingUp");
    view->_newRatingSubstractButton = &FormButton(content, "RatingDown");
    view->_newAccessTypeText = &AddFormLabel(content, "AccessType");
    view->_newAccessTypeAddButton = &FormButton(content, "AccessTypeNext");
    view->_newAccessTypeSubstractButton = &FormButton(content, "AccessTypePrevious");
    view->_newLocationText = &AddFormLabel(content, "Region");
    view->_regionSelectionButton = &FormButton(content, "ChooseRegion");
    view->_guildIDText = &AddFormLabel(content, "Id");
    view->_clanUpdateButton = &FormButton(content, "Update");
    Engine::GameObject& loading = Engine::StretchOverParent(Engine::CreateUIChild(content, "Loading"));
    loading.AddComponent<Engine::Image>();
    loading.SetActive(false);
    view->_loadingView = &loading;
    ShowAndHideContent(*view, content);
    window.SetActive(true);
    return *view;
}

} // namespace VT::MainMenu::Clans
