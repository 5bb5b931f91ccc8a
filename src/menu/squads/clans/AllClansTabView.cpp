/*
 * Lets the player search for clans by name, minimum rating and region, and shows the results in a
 * scrolling list of reused rows. The tab holds the search terms and passes them to
 * AllClansTabModel on the same object; the model answers through events that switch the loading
 * state and replace the list. A row follows its clan's change event, so its labels stay current
 * while it is shown. AddAllClansTab builds the whole page in code and connects the parts.
 */
#include "menu/squads/clans/AllClansTabView.h"

#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/balance/BalanceRecords.h"
#include "data/localization/Localization.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/services/ClanService.h"
#include "menu/squads/clans/ClanInformationWindow.h"
#include "menu/squads/clans/ClanTabModels.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "menu/squads/clans/RegionSelectionWindow.h"

#include <algorithm>
#include <utility>

namespace VT {

void ClansNotFoundItem::Awake() {
    if (Engine::Text* name = _name.Get()) {
        name->setText(Localization::GetText(GUILD_IS_NOT_FOUND_LOCALE_KEY));
    }
}

} // namespace VT

namespace VT::MainMenuClasses::View::SocialWindowClasses {

// ---- a row ----

void ClanShortInfoItem::Reload(List& list, int index, const std::shared_ptr<Models::ClanInfoModel>* data) {
    // Rows are reused for different clans, and a null data pointer leaves the row without one.
    InfinityClanInfoItem::Reload(list, index, data);
    SetClanInfo(data ? *data : nullptr);
}

void ClanShortInfoItem::SetClanInfo(std::shared_ptr<Models::ClanInfoModel> data) {
    // Drops the old clan's event first. With null data nothing below runs, so this is what keeps
    // an empty row from being redrawn by its former clan.
    Follow(false);
    ClanInfo = std::move(data);
    if (ClanInfo) {
        Follow(true);
        // The event reports only later changes, so the labels are filled once by hand.
        ClanInfoChangedHandler(*ClanInfo);
    }
}

// _followed remembers which model the handler was added to, so it is removed from that one even
// after ClanInfo has been replaced. Since the old subscription goes first, calling this twice with
// true still leaves a single handler.
void ClanShortInfoItem::Follow(bool on) {
    if (_followed) {
        _followed->OnChanged -= {this, &ClanShortInfoItem::ClanInfoChangedHandler};
        _followed = nullptr;
    }
    if (on && ClanInfo) {
        ClanInfo->OnChanged += {this, &ClanShortInfoItem::ClanInfoChangedHandler};
        _followed = ClanInfo;
    }
}

void ClanShortInfoItem::ClanInfoChangedHandler(const Models::ClanInfoModel& info) {
    // Only the first letter is raised here, unlike the region picker's labels.
    MainMenu::Clans::SetLabel(_region, info.Country.empty() ? std::string() : LogExtensions::ToTitleCase(info.Country));
    MainMenu::Clans::SetLabel(_score, std::to_string(info.Score));
    const auto members = static_cast<std::int32_t>(info.Members.size());
    // With the format "{0}/{1}", 12 members and a limit of 50 would read "12/50". If the format
    // cannot be filled, it is shown as it stands.
    MainMenu::Clans::SetLabel(_members,
                              TryFormatValues(_clanCountFormat, members, Models::ClanInfoModel::MAX_MEMBERS_COUNT)
                                  .value_or(_clanCountFormat));
    // Clan names are free text, so markup in them is escaped and shown as written, not applied to
    // the label.
    MainMenu::Clans::SetLabel(_name, Engine::TextMarkup::Escape(info.Name));
    if (Engine::Image* avatar = _avatar.Get()) {
        const auto banners = RecordsRegistryData::GuildBannerList();
        // Without a banner list the sprite is cleared, so a reused row does not keep the previous
        // clan's banner.
        avatar->setSprite(banners ? banners->GetBanner(info.Emblem.Id) : nullptr);
    }
}

void ClanShortInfoItem::InfoButtonClickHandler() {
    MainMenu::Clans::ClanInformationWindow* window = MainMenu::Clans::ClanInformationWindow::Instance();
    // A row may hold no clan, and the window may not exist; in either case the click does nothing.
    if (window && ClanInfo) {
        window->Open(*ClanInfo);
    }
}

void ClanShortInfoItem::OnEnable() {
    if (Engine::Button* info = _infoButton.Get()) {
        info->onClick().AddListener({this, &ClanShortInfoItem::InfoButtonClickHandler});
    }
    // OnDisable dropped the clan's event, so a row that comes back with a clan has to follow it
    // again.
    Follow(true);
}

void ClanShortInfoItem::OnDisable() {
    if (Engine::Button* info = _infoButton.Get()) {
        info->onClick().RemoveListener({this, &ClanShortInfoItem::InfoButtonClickHandler});
    }
    Follow(false);
}

void ClanShortInfoItem::OnDestroy() {
    Follow(false);
    transform().SetParent(nullptr);
}

// ---- the tab ----

void AllClansTabView::Awake() {
    // The model must already be on this object when the tab wakes. Without it the tab has no
    // search and no results.
    _allClansTabModel = gameObject().GetComponent<MainMenu::Clans::AllClansTabModel>();
    if (MainMenu::Clans::AllClansTabModel* model = _allClansTabModel.Get()) {
        model->OnSearching += {this, &AllClansTabView::SearchingHandler};
        model->OnClansListReceived += {this, &AllClansTabView::ClanListReceivedHandler};
    }
    if (Engine::Button* region = _selectRegionButton.Get()) {
        region->onClick().AddListener({this, &AllClansTabView::SelectRegionButtonClickHandler});
    }
    if (Engine::Button* search = _searchButton.Get()) {
        search->onClick().AddListener({this, &AllClansTabView::SearchClans});
    }
    _selectedRegionRawField.Subscribe({this, &AllClansTabView::SelectedRegionRawChanged});
    if (MainMenu::Clans::LeftRightInput* input = _leftRightInput.Get()) {
        input->OnLeftClick += {this, &AllClansTabView::LeftRatingButtonClick};
        input->OnRightClick += {this, &AllClansTabView::RightRatingButtonClick};
    }
    if (InfinityClanInfoScrollView* list = _infinityClanInfoScrollView.Get()) {
        // The list starts empty until the first answer arrives.
        list->Setup({});
    }
}

// Undoes each subscription made in Awake; a handler added there needs its removal here.
void AllClansTabView::OnDestroy() {
    if (MainMenu::Clans::AllClansTabModel* model = _allClansTabModel.Get()) {
        model->OnSearching -= {this, &AllClansTabView::SearchingHandler};
        model->OnClansListReceived -= {this, &AllClansTabView::ClanListReceivedHandler};
    }
    if (Engine::Button* region = _selectRegionButton.Get()) {
        region->onClick().RemoveListener({this, &AllClansTabView::SelectRegionButtonClickHandler});
    }
    if (Engine::Button* search = _searchButton.Get()) {
        search->onClick().RemoveListener({this, &AllClansTabView::SearchClans});
    }
    _selectedRegionRawField.Unsubscribe({this, &AllClansTabView::SelectedRegionRawChanged});
    if (MainMenu::Clans::LeftRightInput* input = _leftRightInput.Get()) {
        input->OnLeftClick -= {this, &AllClansTabView::LeftRatingButtonClick};
        input->OnRightClick -= {this, &AllClansTabView::RightRatingButtonClick};
    }
}

void AllClansTabView::OnEnable() {
    // Only the first time the tab is shown starts a search by itself. Coming back later keeps the
    // results already there.
    if (!_wasFirstSearch) {
        SearchClans();
        _wasFirstSearch = true;
    }
}

// The label is rewritten only on a real change, so pressing an arrow at the end of the range does
// nothing. _rating still holds the old value while OnRatingChanged runs, which is why the new one
// is passed in. No search starts here; the search button does that.
void AllClansTabView::Rating(std::int32_t value) {
    if (value != _rating) {
        OnRatingChanged(value);
    }
    _rating = value;
}

void AllClansTabView::SearchClans() {
    const Engine::InputField* name = _nameInputField.Get();
    _filter = name ? name->text() : std::string();
    // Any region: the list's first entry, or none picked yet (the placeholder is never sent as a region).
    const bool any = _selectedRegionRaw.empty() || _selectedRegionRaw == NoRegionPicked ||
                     (_regionsListData && _regionsListData->RegionsArray && !_regionsListData->RegionsArray->empty() &&
                      _selectedRegionRaw == _regionsListData->RegionsArray->front());
    if (MainMenu::Clans::AllClansTabModel* model = _allClansTabModel.Get()) {
        // An empty region stands for any region. Name, rating and region are read at this moment,
        // so edits made since the last search take effect only now.
        model->SearchClans(_filter, _rating, any ? std::string() : _selectedRegionRaw);
    }
}

void AllClansTabView::LeftRatingButtonClick() {
    // Both arrows clamp to 0 and RatingCeiling: at 0, a step to the left stays at 0.
    Rating(std::clamp(_rating - RatingStep, 0, RatingCeiling));
}

void AllClansTabView::RightRatingButtonClick() {
    Rating(std::clamp(_rating + RatingStep, 0, RatingCeiling));
}

void AllClansTabView::OnRatingChanged(std::int32_t newRating) {
    if (MainMenu::Clans::LeftRightInput* input = _leftRightInput.Get()) {
        // Below 100 a localized text stands in for the number: 99 shows the text, 100 shows "100".
        input->Text(newRating < 100 ? Localization::GetText("UI_SOCIAL_ALLGUILDS_TXT_MINR")
                                    : std::to_string(newRating));
    }
}

void AllClansTabView::SelectRegionButtonClickHandler() {
    MainMenu::Clans::RegionSelectionWindow* picker = MainMenu::Clans::RegionSelectionWindow::Instance();
    if (!picker) {
        return;
    }
    // The picker is a shared instance, so handlers from an earlier opening are cleared first.
    // Otherwise they would pile up, and one choice would be set several times.
    picker->RegionRawGetter.Clear();
    picker->RegionRawSetter.Clear();
    // The picker can outlive this tab, so its handlers hold a Ref and do nothing once the tab is
    // gone.
    const Engine::Ref<AllClansTabView> self(this);
    picker->RegionRawGetter += [self] {
        AllClansTabView* live = self.Get();
        return live ? live->_selectedRegionRaw : std::string();
    };
    picker->RegionRawSetter += [self](const std::string& region) {
        if (AllClansTabView* live = self.Get()) {
            // Set through the field and not directly on the raw string, so that
            // SelectedRegionRawChanged hears of it and updates the label.
            live->_selectedRegionRawField.Value(region);
        }
    };
    // If the region data did not load, the picker opens with an empty list. Handlers and regions
    // are in place before Open is called.
    picker->SetRegions(_regionsListData && _regionsListData->RegionsArray ? *_regionsListData->RegionsArray
                                                                          : std::vector<std::string>{});
    picker->Open();
}

void AllClansTabView::SelectedRegionRawChanged(AllClansTabView*, std::string, std::string newValue) {
    // An empty region leaves the label as it was.
    if (!newValue.empty()) {
        MainMenu::Clans::SetLabel(_selectedRegionText, newValue);
    }
}

// An answer replaces the whole list and is not added to it. The paging values and the filter that
// come with it are not used.
void AllClansTabView::ClanListReceivedHandler(std::optional<std::int32_t>, std::optional<std::int32_t>,
                                              const std::string&,
                                              const std::vector<std::shared_ptr<Models::ClanInfoModel>>& clans) {
    if (InfinityClanInfoScrollView* list = _infinityClanInfoScrollView.Get()) {
        list->Setup(clans);
    }
    if (Engine::GameObject* none = _clansNotFound.Get()) {
        // Set on every answer, so the notice also disappears when a later search finds something.
        none->SetActive(clans.empty());
    }
}

void AllClansTabView::SearchingHandler(bool value) {
    if (Engine::GameObject* loading = _loadingIndicator.Get()) {
        loading->SetActive(value);
    }
    if (Engine::CanvasGroup* rows = _clanItemsCanvasGroup.Get()) {
        // The rows are made invisible, not inactive, so they stay enabled and keep following their
        // clans. Raycasts are turned off as well, because rows with zero alpha could otherwise
        // still take clicks.
        rows->setAlpha(value ? 0.0F : 1.0F);
        rows->setBlocksRaycasts(!value);
    }
}

} // namespace VT::MainMenuClasses::View::SocialWindowClasses

namespace VT::MainMenu::Clans {

namespace {

// Eight rows of 160 cover 1280 units of height; longer results depend on rows being reused.
constexpr int RowPool = 8;
constexpr float RowHeight = 160.0F;

// Builds one blank row for the list's pool. Its clan arrives later through Reload.
Engine::GameObject& ClanRow(Engine::RectTransform& content) {
    using MainMenuClasses::View::SocialWindowClasses::ClanShortInfoItem;
    Engine::GameObject& row = Engine::CreateUIChild(content.gameObject(), "Clan");
    row.AddComponent<Engine::Image>();
    auto* item = row.AddComponent<ClanShortInfoItem>();
    item->_avatar = Engine::CreateUIChild(row, "Banner").AddComponent<Engine::Image>();
    item->_name = &AddFormLabel(row, "Name");
    item->_score = &AddFormLabel(row, "Score");
    item->_members = &AddFormLabel(row, "Members");
    item->_region = &AddFormLabel(row, "Region");
    // Filled with the member count and the limit, in that order.
    item->_clanCountFormat = "{0}/{1}";
    item->_infoButton = &AddLabelledButton(row, "Info", "UI_SOCIAL_BTN_INFO");
    return row;
}

} // namespace

// Builds the tab on `page` and returns it. The page's objects are its children, while the model
// and the tab sit on the page itself so the tab can find the model there.
MainMenuClasses::View::SocialWindowClasses::AllClansTabView& AddAllClansTab(Engine::GameObject& page) {
    using MainMenuClasses::View::SocialWindowClasses::AllClansTabView;
    // The model first: the tab takes it from its object as it wakes.
    if (!page.GetComponent<AllClansTabModel>()) {
        page.AddComponent<AllClansTabModel>();
    }
    auto* tab = page.AddComponent<AllClansTabView>();
    tab->_regionsListData =
        RegistryData::GetOrLoad<DataContainers::RegionsListData>("DataContainers/Application/RegionsListData");
    tab->_nameInputField = &AddInputField(page, "Name");
    tab->_selectedRegionText = &AddFormLabel(page, "Region");
    tab->_selectRegionButton = &AddLabelledButton(page, "ChooseRegion", "");
    Engine::GameObject& rating = Engine::CreateUIChild(page, "Rating");
    auto* input = rating.AddComponent<LeftRightInput>();
    input->_left = &AddLabelledButton(rating, "Left", "<");
    input->_right = &AddLabelledButton(rating, "Right", ">");
    input->_valueText = &AddFormLabel(rating, "Value");
    // Rating writes the label only when the value changes, so the starting text has to be set
    // here.
    input->Text(Localization::GetText("UI_SOCIAL_ALLGUILDS_TXT_MINR"));
    tab->_leftRightInput = input;
    tab->_searchButton = &AddLabelledButton(page, "Search", "UI_SOCIAL_BTN_SEARCH");

    Engine::GameObject& list = Engine::StretchOverParent(Engine::CreateUIChild(page, "Clans"));
    // The group sits on the list alone, so hiding the rows during a search leaves the loading
    // indicator and the not-found notice visible, as they are separate children of the page.
    tab->_clanItemsCanvasGroup = list.AddComponent<Engine::CanvasGroup>();
    auto* scroll = list.AddComponent<Engine::ScrollRect>();
    scroll->setHorizontal(false);
    // The content is a child of the viewport, which is the window the rows scroll behind.
    Engine::GameObject& viewport = Engine::StretchOverParent(Engine::CreateUIChild(list, "Viewport"));
    scroll->setViewport(&Engine::RectOf(viewport));
    scroll->setContent(&Engine::RectOf(Engine::CreateUIChild(viewport, "Content")));
    auto* rows = list.AddComponent<InfinityClanInfoScrollView>();
    rows->setPoolSize(RowPool);
    rows->setRowSize(RowHeight);
    rows->setRowFactory(ClanRow);
    // Called after the pool size, row size and factory are set, since setting up the rows depends
    // on them.
    rows->Init();
    tab->_infinityClanInfoScrollView = rows;

    Engine::GameObject& none = Engine::CreateUIChild(page, "ClansNotFound");
    auto* notFound = none.AddComponent<ClansNotFoundItem>();
    notFound->_name = &AddFormLabel(none, "Text");
    // Hidden until an answer comes back with no clans.
    none.SetActive(false);
    tab->_clansNotFound = &none;
    Engine::GameObject& loading = Engine::CreateUIChild(page, "Loading");
    loading.AddComponent<Engine::Image>();
    // Hidden until the model reports that a search is running.
    loading.SetActive(false);
    tab->_loadingIndicator = &loading;
    return *tab;
}

} // namespace VT::MainMenu::Clans
