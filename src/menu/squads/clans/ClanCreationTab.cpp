/*
 * Runs the form for founding a clan, from its wake-up to handing the entered values to the tab
 * model on the same object. Enabling the form opens it: it hooks itself to the region picker, the
 * language event and its two observed fields, and disabling it undoes this. While closed it
 * listens to the current clan instead, so that leaving a clan clears the old entries. A press of
 * the create button goes to the model, whose three events come back as the progress display, the
 * gold offer and the result message. The builder functions at the end put the controls on a page
 * and connect the gold dialog afterwards.
 */
#include "menu/squads/clans/ClanCreationTab.h"

#include "core/observables/NextObservableField.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/balance/BalanceRecords.h"
#include "data/localization/Localization.h"
#include "data/meta/ChangeNameBalance.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/services/ClanService.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/squads/clans/ClanEditWindow.h"
#include "menu/squads/clans/ClanTabModels.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "menu/squads/clans/RegionSelectionWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace VT::MainMenuClasses::View::SocialWindowClasses {

VT_DESCRIBE(ClanCreationTab) {
    // OnOpen and OnClose look the field up by this name as a string, so a rename here has to be
    // made in both of them too.
    VT_PROPERTY(AccessType, AccessType);
}

namespace {

using DataContainers::ClanAccessType;
using AccessTypeField = DesignPatterns::NextObservables::ObservableField<ClanCreationTab, ClanAccessType>;

// A missing input field reads as empty text, which makes Valid answer false.
std::string FieldText(const Engine::Ref<Engine::InputField>& field) {
    const Engine::InputField* live = field.Get();
    return live ? live->text() : std::string();
}

void SetFieldText(const Engine::Ref<Engine::InputField>& field, const std::string& text) {
    if (Engine::InputField* live = field.Get()) {
        live->setText(text);
    }
}

// Empty text counts as blank, since all_of is true for an empty range. The unsigned char parameter
// matters: isspace is undefined for negative values, which the bytes of non-ASCII letters can be
// where char is signed.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

// Null until a form has woken in the current world, and again once the registered form is
// destroyed.
ClanCreationTab* ClanCreationTab::Instance() {
    return _instance->Get();
}

void ClanCreationTab::Awake() {
    // The first form to wake stays registered. A second one logs the error but still connects to
    // its own model and to the clan below.
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of ClanCreationTab singleton!");
    } else {
        *_instance = this;
    }
    _clanCreationTabModel = gameObject().GetComponent<MainMenu::Clans::ClanCreationTabModel>();
    if (MainMenu::Clans::ClanCreationTabModel* model = _clanCreationTabModel.Get()) {
        model->OnCreating += {this, &ClanCreationTab::CreationProgressHandler};
        model->OnLowCurrency += {this, &ClanCreationTab::NotifyLowCurrency};
        model->OnResult += {this, &ClanCreationTab::ShowResult};
    }
    FollowClan(true);
}

void ClanCreationTab::OnDestroy() {
    if (MainMenu::Clans::ClanCreationTabModel* model = _clanCreationTabModel.Get()) {
        model->OnCreating -= {this, &ClanCreationTab::CreationProgressHandler};
        model->OnLowCurrency -= {this, &ClanCreationTab::NotifyLowCurrency};
        model->OnResult -= {this, &ClanCreationTab::ShowResult};
    }
    // OnDisable starts following the clan again, so a form that is disabled on its way to
    // destruction still has this subscription to drop.
    FollowClan(false);
    ListenToBanners(false);
    // Only the registered form clears the slot; the end of a second form leaves the first one
    // reachable.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

// The form resets itself for a player who has left a clan only while it is not in use.
void ClanCreationTab::OnEnable() {
    // Dropped before opening, so a clan change cannot wipe the fields while the player is filling
    // them in.
    FollowClan(false);
    OnOpen();
}

void ClanCreationTab::OnDisable() {
    OnClose();
    FollowClan(true);
}

// Calling it twice with the same value is harmless: a clan already followed is not subscribed to
// again, and with none followed there is nothing to remove. If no Clan exists yet, nothing is
// remembered and the next OnDisable tries again.
void ClanCreationTab::FollowClan(bool on) {
    if (on) {
        Clan* clan = Clan::Instance();
        if (clan && !_followedClan.Get()) {
            clan->OnCurrentClanChanged += {this, &ClanCreationTab::OnCurrentClanChanged};
            _followedClan = clan;
        }
        return;
    }
    // Removal goes through the remembered object and not Clan::Instance(), so the handler leaves
    // the very clan it was added to even if the instance has changed since.
    if (Clan* clan = _followedClan.Get()) {
        clan->OnCurrentClanChanged -= {this, &ClanCreationTab::OnCurrentClanChanged};
    }
    _followedClan = nullptr;
}

// Added once per opening of the banner picker, removed when the form closes: a confirmation in the picker
// opened from the edit window must not reach a closed form.
void ClanCreationTab::ListenToBanners(bool on) {
    MainMenu::Clans::ClanBannerSelectionWindow* banners = MainMenu::Clans::ClanBannerSelectionWindow::Instance();
    // Repeated calls stop here. Pressing the banner button twice asks for true while the flag is
    // already true, so the handler stays added once. With no picker the flag falls to false,
    // because no subscription can be held.
    if (!banners || on == _listeningToBanners) {
        _listeningToBanners = on && banners;
        return;
    }
    if (on) {
        banners->OnConfirmButtonClick += {this, &ClanCreationTab::OnClanBannerSelected};
    } else {
        banners->OnConfirmButtonClick -= {this, &ClanCreationTab::OnClanBannerSelected};
    }
    _listeningToBanners = on;
}

// Gives an empty string when the region list is missing or has no entries.
std::string ClanCreationTab::FirstRegion() const {
    if (_regionsListData && _regionsListData->RegionsArray && !_regionsListData->RegionsArray->empty()) {
        return _regionsListData->RegionsArray->front();
    }
    return std::string();
}

void ClanCreationTab::OnOpen() {
    // AccessType clamps the index but the switch buttons step it as it is, so a negative start is
    // lifted to 0 before they can use it.
    if (_accessTypeIndex < 0) {
        _accessTypeIndex = 0;
    }
    ShowCost();
    Localization::OnLanguageChange() += Engine::Delegate<void()>(this, &ClanCreationTab::OnLanguageChange);
    if (Engine::Button* location = _clanLocationButton.Get()) {
        location->gameObject().SetActive(true);
    }
    if (Engine::InputField* name = _guildNameInputField.Get()) {
        name->setInteractable(true);
    }
    if (MainMenu::Clans::RegionSelectionWindow* picker = MainMenu::Clans::RegionSelectionWindow::Instance()) {
        // The picker reads and writes the selection through these two hooks. OnClose has to take
        // them away again, or a later choice in the picker would still change this closed form.
        picker->RegionRawGetter += {this, &ClanCreationTab::OnRegionGet};
        picker->RegionRawSetter += {this, &ClanCreationTab::OnRegionSet};
        picker->SetRegions(_regionsListData && _regionsListData->RegionsArray ? *_regionsListData->RegionsArray
                                                                               : std::vector<std::string>{});
        // Every opening starts from the first region, whereas name, motto, banner, rating and
        // access type keep what was entered before, until the player leaves a clan.
        SelectedRegionRaw(FirstRegion());
    }
    // OnMinimumRatingChanged is the only code here that writes the rating label, so without this
    // subscription the label would not follow the plus and minus buttons.
    _ratingMinimumField.Subscribe({this, &ClanCreationTab::OnMinimumRatingChanged})
        .Flush({this, &ClanCreationTab::OnMinimumRatingChanged});
    if (auto field = AccessTypeField::Get(this, "AccessType")) {
        const AccessTypeField::Changed handler(this, &ClanCreationTab::OnAccessTypeChanged);
        field->Subscribe(handler).Flush(handler);
    }
}

// Mirrors OnOpen: whatever is added there needs its removal here, as the form can be opened and
// closed many times in its life.
void ClanCreationTab::OnClose() {
    StopAllCoroutines();
    SelectedRegionRaw(FirstRegion());
    if (MainMenu::Clans::RegionSelectionWindow* picker = MainMenu::Clans::RegionSelectionWindow::Instance()) {
        picker->RegionRawGetter -= {this, &ClanCreationTab::OnRegionGet};
        picker->RegionRawSetter -= {this, &ClanCreationTab::OnRegionSet};
        picker->SetRegions({});
    }
    ListenToBanners(false);
    Localization::OnLanguageChange() -= Engine::Delegate<void()>(this, &ClanCreationTab::OnLanguageChange);
    _ratingMinimumField.Unsubscribe({this, &ClanCreationTab::OnMinimumRatingChanged});
    if (auto field = AccessTypeField::Get(this, "AccessType")) {
        const AccessTypeField::Changed handler(this, &ClanCreationTab::OnAccessTypeChanged);
        field->Unsubscribe(handler).Flush(handler);
    }
}

// Without the balance data the price is shown as 0. If the localized format cannot be filled in,
// the label shows the format text itself. A cost of 500 is passed to the format as the sprite tag
// followed by 500.
void ClanCreationTab::ShowCost() {
    const std::int32_t cost = _clanCreationData ? _clanCreationData->ClanCreateCost : 0;
    const std::string format = Localization::GetText("UI_SOCIAL_CRGUILD_TXT_COST");
    const std::string price = "<sprite=0> " + std::to_string(cost);
    MainMenu::Clans::SetLabel(_costText, TryFormatValues(format, price).value_or(format));
}

// The id is kept even when there is no image to show it, since CreateClan sends the id. With no
// banner list the sprite is cleared.
void ClanCreationTab::BannerId(const std::string& id) {
    _bannerId = id;
    if (Engine::Image* image = _guildBannerImage.Get()) {
        const auto banners = RecordsRegistryData::GuildBannerList();
        image->setSprite(banners ? banners->GetBanner(id) : nullptr);
    }
}

std::string ClanCreationTab::GuildName() const {
    return FieldText(_guildNameInputField);
}

std::string ClanCreationTab::DescriptionText() const {
    return FieldText(_descriptionInputField);
}

bool ClanCreationTab::Valid() const {
    return !Blank(GuildName()) && !Blank(DescriptionText());
}

// The clamp keeps the array access in range whatever the public index holds: -1 gives Public and 5
// gives Private.
ClanAccessType ClanCreationTab::AccessType() const {
    const auto count = static_cast<std::int32_t>(AccessTypes.size());
    return AccessTypes[static_cast<std::size_t>(std::clamp(_accessTypeIndex, 0, count - 1))];
}

// Keeps the region as given for the picker and for CreateClan; only the label gets the title-case
// form.
void ClanCreationTab::SelectedRegionRaw(const std::string& region) {
    _selectedRegionRaw = region;
    MainMenu::Clans::SetLabel(_locationText, MainMenu::Clans::RegionSelectionItem::TitleCase(region));
}

std::int32_t ClanCreationTab::Step() const {
    return _clanCreationData ? _clanCreationData->MinimumRatingStep : 0;
}

// Stops at the maximum even when a full step does not fit: with a step of 100 and a maximum of
// 5000, 4950 becomes 5000. Without balance data both step and ceiling are 0.
void ClanCreationTab::OnIncreaseMinimumRatingButtonPressed() {
    const std::int32_t ceiling = _clanCreationData ? _clanCreationData->RatingMax : 0;
    _ratingMinimumField.Value(std::min(_ratingMinimum + Step(), ceiling));
}

// The counterpart with the lower bound: with a step of 100 and a minimum of 0, 50 would give -50
// and is held at 0.
void ClanCreationTab::OnDecreaseMinimumRatingButtonPressed() {
    const std::int32_t floor = _clanCreationData ? _clanCreationData->RatingMin : 0;
    _ratingMinimumField.Value(std::max(_ratingMinimum - Step(), floor));
}

void ClanCreationTab::OnSwitchLeftAccessTypeButtonPressed() {
    // Relies on AccessTypes having two entries: from 0, -1 % 2 is -1 and abs makes it 1; from 1 it
    // gives 0. With three entries 0 would go to 1 and not to the last one, so a longer list needs
    // another wrap.
    _accessTypeIndex = std::abs((_accessTypeIndex - 1) % static_cast<std::int32_t>(AccessTypes.size()));
}

void ClanCreationTab::OnSwitchRightAccessTypeButtonPressed() {
    _accessTypeIndex = (_accessTypeIndex + 1) % static_cast<std::int32_t>(AccessTypes.size());
}

void ClanCreationTab::OnSelectRegionButtonPressed() {
    if (MainMenu::Clans::RegionSelectionWindow* picker = MainMenu::Clans::RegionSelectionWindow::Instance()) {
        picker->Open();
    }
}

void ClanCreationTab::OnBrowseIconsButtonPressed() {
    MainMenu::Clans::ClanBannerSelectionWindow* banners = MainMenu::Clans::ClanBannerSelectionWindow::Instance();
    if (!banners) {
        return;
    }
    banners->Open(std::string());
    ListenToBanners(true);
}

// Does nothing when the picker has no selected banner, so the earlier choice stays.
void ClanCreationTab::OnClanBannerSelected() {
    const MainMenu::Clans::ClanBannerSelectionWindow* banners = MainMenu::Clans::ClanBannerSelectionWindow::Instance();
    if (banners && banners->SelectedBannerId) {
        BannerId(*banners->SelectedBannerId);
    }
}

// Reads the fields afresh at each call. NotifyLowCurrency calls it again for the retry, which
// therefore sends whatever the form holds at that moment.
void ClanCreationTab::OnCreateClanButtonPressed() {
    if (MainMenu::Clans::ClanCreationTabModel* model = _clanCreationTabModel.Get()) {
        model->CreateClan(GuildName(), DescriptionText(), _bannerId, {_selectedRegionRaw, _ratingMinimum, AccessType()});
    }
}

// True while the request runs: the spinner replaces the price, and the canvas group, which sits on
// the page itself, stops taking clicks, so the create button cannot be pressed a second time.
// False restores all three.
void ClanCreationTab::CreationProgressHandler(bool value) {
    if (Engine::Text* cost = _costText.Get()) {
        cost->gameObject().SetActive(!value);
    }
    if (Engine::GameObject* spinner = _spinner.Get()) {
        spinner->SetActive(value);
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setBlocksRaycasts(!value);
    }
}

void ClanCreationTab::NotifyLowCurrency(std::int32_t value) {
    if (!_lowCurrencyPresenter) {
        KLogger::LogError("[ClanCreationTab] there is no gold dialog to offer the missing gold");
        return;
    }
    _lowCurrencyPresenter->ShowGoldNotification(
        value, Source,
        [self = Engine::Ref<ClanCreationTab>(this)] {
            if (ClanCreationTab* live = self.Get()) {
                live->OnCreateClanButtonPressed();
            }
        },
        nullptr, std::string());
}

// Expects a localization key, not finished text.
void ClanCreationTab::ShowResult(const std::string& textId) {
    MainMenu::Clans::ShowMessageWarning(Localization::GetText(textId), Source);
}

void ClanCreationTab::OnClanCreationError(std::int32_t errorCode) {
    MainMenu::Clans::ShowMessageWarning("OnClanCreationError " + std::to_string(errorCode), Source);
}

void ClanCreationTab::OnMinimumRatingChanged(ClanCreationTab*, std::int32_t, std::int32_t newValue) {
    MainMenu::Clans::SetLabel(_ratingMinimumText, std::to_string(newValue));
}

std::string ClanCreationTab::GetAccessTypeTextValue(ClanAccessType type) {
    switch (type) {
    case ClanAccessType::Public:
        return Localization::GetText("UI_SOCIAL_GUILD_ACCESS_TYPE_PUBLIC");
    case ClanAccessType::Private:
        return Localization::GetText("UI_SOCIAL_GUILD_ACCESS_TYPE_PRIVATE");
    }
    // Reached by a value that is neither of the two cases; the label is then empty.
    return std::string();
}

void ClanCreationTab::OnAccessTypeChanged(ClanCreationTab*, const std::string&, ClanAccessType,
                                          ClanAccessType newValue) {
    MainMenu::Clans::SetLabel(_accessTypeText, GetAccessTypeTextValue(newValue));
}

// Only the price and the access type are built from localized text here. The rating is a plain
// number and the region comes from the raw region name, so neither is redone.
void ClanCreationTab::OnLanguageChange() {
    ShowCost();
    MainMenu::Clans::SetLabel(_accessTypeText, GetAccessTypeTextValue(AccessType()));
}

void ClanCreationTab::OnCurrentClanChanged(std::shared_ptr<Models::ClanModel>, std::shared_ptr<Models::ClanModel> newValue) {
    // Joining or switching clans keeps the entries; only a change to no clan resets them.
    if (newValue) {
        return;
    }
    // Runs while the form is closed, when the rating and access type handlers are not subscribed,
    // so those labels wait for the next OnOpen. The region label is written at once.
    _ratingMinimumField.Value(0);
    SelectedRegionRaw(FirstRegion());
    SetFieldText(_guildNameInputField, std::string());
    SetFieldText(_descriptionInputField, std::string());
    BannerId(std::string());
    _accessTypeIndex = 0;
}

} // namespace VT::MainMenuClasses::View::SocialWindowClasses

namespace VT::MainMenu::Clans {

namespace {

// Binds the press to a method of this one form and returns the button, so that the caller can keep
// it or hang further controls on it.
Engine::Button& TabButton(Engine::GameObject& parent, const char* name, std::string label,
                          MainMenuClasses::View::SocialWindowClasses::ClanCreationTab& tab,
                           void (MainMenuClasses::View::SocialWindowClasses::ClanCreationTab::*pressed)()) {
    Engine::Button& button = AddLabelledButton(parent, name, std::move(label));
    button.onClick().AddListener({&tab, pressed});
    return button;
}

} // namespace

MainMenuClasses::View::SocialWindowClasses::ClanCreationTab& AddClanCreationTab(Engine::GameObject& page) {
    using MainMenuClasses::View::SocialWindowClasses::ClanCreationTab;
    // The model first: the form takes it from its object as it wakes.
    if (!page.GetComponent<ClanCreationTabModel>()) {
        page.AddComponent<ClanCreationTabModel>();
    }
    auto* tab = page.AddComponent<ClanCreationTab>();
    tab->_canvasGroup = page.AddComponent<Engine::CanvasGroup>();
    tab->_regionsListData = RegistryData::GetOrLoad<DataContainers::RegionsListData>(
        "DataContainers/Application/RegionsListData");
    tab->_clanCreationData = RegistryData::GetOrLoad<DataContainers::ClanCreationData>(
        "DataContainers/Application/Clans/ClanCreationData");
    tab->_guildNameInputField = &AddInputField(page, "Name");
    tab->_descriptionInputField = &AddInputField(page, "Description");
    tab->_guildBannerImage = Engine::CreateUIChild(page, "Banner").AddComponent<Engine::Image>();
    // Comes after the image is assigned, because BannerId sets the sprite through that reference.
    tab->BannerId(std::string());
    TabButton(page, "ChooseBanner", "", *tab, &ClanCreationTab::OnBrowseIconsButtonPressed);
    tab->_locationText = &AddFormLabel(page, "Region");
    tab->_clanLocationButton =
        &TabButton(page, "ChooseRegion", "", *tab, &ClanCreationTab::OnSelectRegionButtonPressed);
    tab->_ratingMinimumText = &AddFormLabel(page, "RatingMinimum");
    TabButton(page, "RatingUp", "+", *tab, &ClanCreationTab::OnIncreaseMinimumRatingButtonPressed);
    TabButton(page, "RatingDown", "-", *tab, &ClanCreationTab::OnDecreaseMinimumRatingButtonPressed);
    tab->_accessTypeText = &AddFormLabel(page, "AccessType");
    TabButton(page, "AccessTypeLeft", "<", *tab, &ClanCreationTab::OnSwitchLeftAccessTypeButtonPressed);
    TabButton(page, "AccessTypeRight", ">", *tab, &ClanCreationTab::OnSwitchRightAccessTypeButtonPressed);
    Engine::Button& create =
        TabButton(page, "Create", "UI_SOCIAL_TAB_CREATE_GUILD", *tab, &ClanCreationTab::OnCreateClanButtonPressed);
    // Price and spinner both hang under the create button. The spinner starts hidden and the price
    // visible, the idle state that CreationProgressHandler switches from and back to.
    tab->_costText = &AddFormLabel(create.gameObject(), "Cost");
    Engine::GameObject& spinner = Engine::CreateUIChild(create.gameObject(), "Spinner");
    spinner.AddComponent<Engine::Image>();
    spinner.SetActive(false);
    tab->_spinner = &spinner;
    return *tab;
}

// Call it after AddClanCreationTab has run under this canvas; without a form it returns and
// connects nothing.
void OfferGoldToClanCreation(Engine::GameObject& menuCanvas) {
    using MainMenuClasses::View::SocialWindowClasses::ClanCreationTab;
    auto* tab = menuCanvas.GetComponentInChildren<ClanCreationTab>(true);
    if (!tab) {
        return;
    }
    // The form keeps a plain pointer it does not own, so the presenter has to live as long as the
    // form may use it. If none is found, null is stored and NotifyLowCurrency only logs an error.
    tab->_lowCurrencyPresenter = menuCanvas.GetComponentInChildren<Shop::LowCurrencyPresenter>(true);
}

} // namespace VT::MainMenu::Clans
