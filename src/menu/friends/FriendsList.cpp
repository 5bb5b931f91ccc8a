/*
 * Carries friend records from the service to the rows on screen. The model passes the service's
 * events on, and the presenter merges them into one list by user id, derives the online list from
 * it and tells the view the length of each section. The view then asks back for the data of each
 * row it binds, by section and index, so the presenter's lists must be up to date before the view
 * is updated. Fetches start from the presenter's Start, its timer and regained focus, and from the
 * model when the services come online. Each Construct subscribes and the matching OnDestroy
 * unsubscribes.
 */
#include "menu/friends/FriendsList.h"

#include "app/Telemetry.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"

#include <algorithm>
#include <unordered_set>

namespace VT::MainMenu::Friend {

// ---- model ----

void FriendOnlineListModel::Construct(IFriendOnlineService& service) {
    _service = &service;
    _following = true;
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &FriendOnlineListModel::EnvironmentChanged});
    EnvironmentSingleton* current = EnvironmentSingleton::InstanceObservation().Value();
    // Picks up an environment that already exists. Later ones arrive through the subscription
    // above.
    EnvironmentChanged(nullptr, current, current);
    _service->OnFriendsAdded() += {this, &FriendOnlineListModel::FriendsAdded};
    _service->OnFriendsRemoved() += {this, &FriendOnlineListModel::FriendsRemoved};
    _service->OnFriendStatusUpdated() += {this, &FriendOnlineListModel::StatusUpdated};
    _service->OnFetchComplete() += {this, &FriendOnlineListModel::FetchComplete};
}

// Moves the status subscription from the remembered telemetry to that of the new environment. The
// old one is taken from _telemetry, not from the arguments, so OnDestroy can pass nulls to
// unsubscribe without subscribing again.
void FriendOnlineListModel::EnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                               EnvironmentSingleton* newValue) {
    const ValueChangedDelegate<ServicesStatus> handler{this, &FriendOnlineListModel::ServicesStatusChanged};
    if (Telemetry* old = _telemetry.Get()) {
        old->ServicesStatus().UnsubscribeOnChanged(handler);
    }
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    if (Telemetry* telemetry = _telemetry.Get()) {
        telemetry->ServicesStatus().SubscribeOnChanged(handler);
        const ServicesStatus now = telemetry->ServicesStatus().Value();
        // Old and new are the same value here, so this call never fetches, even when the status is
        // already Online. The first fetch is left to the presenter's Start.
        ServicesStatusChanged(now, now);
    }
}

void FriendOnlineListModel::ServicesStatusChanged(ServicesStatus oldValue, ServicesStatus newValue) {
    // Only the step into Online counts: another status followed by Online fetches, Online followed
    // by Online does not.
    if (oldValue != ServicesStatus::Online && newValue == ServicesStatus::Online && _service) {
        Fetch();
    }
}

void FriendOnlineListModel::OnDestroy() {
    // Set in Construct, so a model destroyed before it was injected has nothing to undo here.
    if (_following) {
        _following = false;
        EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &FriendOnlineListModel::EnvironmentChanged});
        EnvironmentChanged(nullptr, nullptr, nullptr);
    }
    if (_service) {
        _service->OnFriendsAdded() -= {this, &FriendOnlineListModel::FriendsAdded};
        _service->OnFriendsRemoved() -= {this, &FriendOnlineListModel::FriendsRemoved};
        _service->OnFriendStatusUpdated() -= {this, &FriendOnlineListModel::StatusUpdated};
        _service->OnFetchComplete() -= {this, &FriendOnlineListModel::FetchComplete};
    }
}

// ---- refresh timer ----

void FriendRefreshIntervalPresenter::SetInterval(float interval) {
    _interval = interval;
    _timer = interval;
    _trigger = true;
}

void FriendRefreshIntervalPresenter::ResetTimer() {
    _trigger = true;
    _timer = _interval;
}

void FriendRefreshIntervalPresenter::Tick(float timeStep) {
    if (!_trigger) {
        return;
    }
    _timer -= timeStep;
    // With an interval of 30, 0.01 left and a step of 0.016, the timer falls to -0.006, the
    // refresh fires and the next round starts at 30. A single step of 65 also fires just once.
    if (Engine::Mathf::Approximately(_timer, 0.0F) || _timer < 0.0F) {
        _trigger = true;
        // Restarted before the event is raised, so a handler that calls SetInterval or ResetTimer
        // has the last word.
        _timer = _interval;
        _onRefresh.Invoke();
    }
}

// ---- presenter ----

void FriendOnlineListPresenter::Construct(IFriendOnlineListView& view, IFriendOnlineListModel& model,
                                          IFriendOnlineCountView& onlineCountView,
                                          IRefreshIntervalPresenter& refresher) {
    _view = &view;
    _model = &model;
    _onlineCountView = &onlineCountView;
    _refresher = &refresher;
    _model->OnFetchComplete() += {this, &FriendOnlineListPresenter::FetchComplete};
    _model->OnFriendRangeAdded() += {this, &FriendOnlineListPresenter::FriendsAdded};
    _model->OnFriendRangeRemoved() += {this, &FriendOnlineListPresenter::FriendsRemoved};
    _model->OnFriendStatusUpdate() += {this, &FriendOnlineListPresenter::StatusUpdated};
    _view->OnItemReload() += {this, &FriendOnlineListPresenter::ItemReload};
    _refresher->OnRefresh() += {this, &FriendOnlineListPresenter::Fetch};
}

// The pointers are null if Construct never ran, hence the checks. Every subscription made there
// needs its counterpart here.
void FriendOnlineListPresenter::OnDestroy() {
    if (_model) {
        _model->OnFetchComplete() -= {this, &FriendOnlineListPresenter::FetchComplete};
        _model->OnFriendRangeAdded() -= {this, &FriendOnlineListPresenter::FriendsAdded};
        _model->OnFriendRangeRemoved() -= {this, &FriendOnlineListPresenter::FriendsRemoved};
        _model->OnFriendStatusUpdate() -= {this, &FriendOnlineListPresenter::StatusUpdated};
    }
    if (_view) {
        _view->OnItemReload() -= {this, &FriendOnlineListPresenter::ItemReload};
    }
    if (_refresher) {
        _refresher->OnRefresh() -= {this, &FriendOnlineListPresenter::Fetch};
    }
}

// The view's rows are made by its container, which it has once every part of the window is injected.
void FriendOnlineListPresenter::Awake() {
    if (_view) {
        _view->Init();
    }
}

void FriendOnlineListPresenter::Start() {
    // The first fetch does not wait for the timer, which is set afterwards and so fires one full
    // interval later.
    Fetch();
    if (_refresher) {
        _refresher->SetInterval(_refreshRate);
    }
}

void FriendOnlineListPresenter::Update() {
    if (_refresher) {
        _refresher->Tick(Engine::Time::deltaTime());
    }
}

void FriendOnlineListPresenter::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        Fetch();
    }
}

// Runs from Start, from the timer and on regained focus, and does not restart the timer. Construct
// sets the model and the view together, so the check on the model covers the view too.
void FriendOnlineListPresenter::Fetch() {
    if (!_model) {
        return;
    }
    _model->Fetch();
    // A list that shows friends keeps them while it refreshes.
    if (_allFriends.empty()) {
        _view->SetLoading(true);
    }
}

void FriendOnlineListPresenter::FetchComplete(bool success) {
    // UpdateView also ends the loading state, but it runs only when friends are added, removed or
    // change status. A successful answer that brings no such change needs this to take the spinner
    // away and show the right panel.
    if (success) {
        _view->ShowHasFriends(!_allFriends.empty());
        _view->SetLoading(false);
    }
}

// Adds the records whose user id is not listed yet; for a known id the record already held stays.
// With A and B listed, a batch of B, C, C leaves A, B, C.
void FriendOnlineListPresenter::FriendsAdded(const FriendFetched& records) {
    FriendFetched merged = _allFriends;
    std::unordered_set<std::string> listed;
    for (const auto& record : merged) {
        listed.insert(record->Profile()->UserId);
    }
    for (const auto& record : records) {
        // Records without a profile are kept out here, which is why the sort and FriendsRemoved
        // can read Profile() unchecked. The insert reports false for an id already seen, whether
        // in the list or earlier in this batch.
        if (record && record->Profile() && listed.insert(record->Profile()->UserId).second) {
            merged.push_back(record);
        }
    }
    _allFriends = std::move(merged);
    UpdateView();
}

// Matches by user id and not by pointer, so the batch may hold other record objects than the list
// does.
void FriendOnlineListPresenter::FriendsRemoved(const FriendFetched& records) {
    std::unordered_set<std::string> removed;
    for (const auto& record : records) {
        if (record && record->Profile()) {
            removed.insert(record->Profile()->UserId);
        }
    }
    FriendFetched kept;
    for (const auto& record : _allFriends) {
        if (!removed.contains(record->Profile()->UserId)) {
            kept.push_back(record);
        }
    }
    _allFriends = std::move(kept);
    UpdateView();
}

// The arguments are not needed: UpdateView reads the current status from each record and splits
// the online friends off anew.
void FriendOnlineListPresenter::StatusUpdated(const std::string&, PlayerStatus, PlayerStatus) {
    UpdateView();
}

// Rebuilds everything shown from _allFriends. The sort comes first because the online list is
// filled in the same order and so ends up by rating without a sort of its own. Friends of equal
// rating may come in either order.
void FriendOnlineListPresenter::UpdateView() {
    std::ranges::sort(_allFriends,
                      [](const auto& a, const auto& b) { return a->Profile()->Rating > b->Profile()->Rating; });
    _onlineFriends.clear();
    for (const auto& record : _allFriends) {
        if (DataContainers::PlayerStatusHelper::IsOneOfMenuStatuses(record->Status().Value())) {
            _onlineFriends.push_back(record);
        }
    }
    // Stored before the view is updated: the counter's text is built from the stored number, and
    // the view's update ends by raising OnScrollViewUpdated.
    _onlineCountView->Count(static_cast<int>(_onlineFriends.size()));
    _view->ShowHasFriends(!_allFriends.empty());
    // Online has to be set up before all friends. The scroll view keeps its sections in the order
    // they first arrive and takes the front one as the online section when it places the title.
    _view->Setup(static_cast<int>(FriendOnlineItemCategory::Online), static_cast<int>(_onlineFriends.size()));
    _view->Setup(static_cast<int>(FriendOnlineItemCategory::AllFriends), static_cast<int>(_allFriends.size()));
    _view->SetLoading(false);
    _view->UpdateView();
}

// Answers the view's request for a row's data. Section 0 is read as online, and the sections are
// the category values given to Setup, so Online must keep the value 0.
void FriendOnlineListPresenter::ItemReload(IFriendOnlineItemPresenter& row, int section, int index) {
    const FriendFetched& records = section == 0 ? _onlineFriends : _allFriends;
    // A row the lists cannot fill keeps what it shows.
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
        return;
    }
    const auto category = section == 0 ? FriendOnlineItemCategory::Online : FriendOnlineItemCategory::AllFriends;
    row.SetItemData(category, records[static_cast<std::size_t>(index)]);
}

// ---- scroll view ----

void FriendOnlineScrollView::Construct(Engine::DiContainer& container) {
    _container = &container;
    // The template name is read when a row is made, not here, so it may be set after injection.
    setRowFactory([this](Engine::RectTransform& content) -> Engine::GameObject& {
        Engine::GameObject* row =
            _container ? _container->InstantiateTemplate(_rowTemplate, &content.transform()) : nullptr;
        return row ? *row : Engine::CreateUIObject("EmptyRow", &content.transform());
    });
}

void FriendOnlineScrollView::Init() {
    // The flag is set only on success, so a failed Init is tried again at the next call.
    if (!_initialized && RecycledListView::Init()) {
        _initialized = true;
    }
    SetRowCount(0);
}

// Records a section's length without touching the rows; UpdateView applies it. A known category is
// changed in place and keeps its position, a new one goes to the end.
void FriendOnlineScrollView::Setup(int category, int length) {
    for (auto& [section, count] : _categories) {
        if (section == category) {
            count = length;
            return;
        }
    }
    _categories.emplace_back(category, length);
}

void FriendOnlineScrollView::SetLoading(bool loading) {
    if (Engine::GameObject* spinner = _loadingSpinner.Get()) {
        spinner->SetActive(loading);
    }
}

void FriendOnlineScrollView::ShowHasFriends(bool value) {
    if (Engine::RectTransform* title = _allFriendsTitle.Get()) {
        title->gameObject().SetActive(value);
    }
    if (Engine::GameObject* none = _noFriendsContent.Get()) {
        none->SetActive(!value);
    }
}

void FriendOnlineScrollView::UpdateView() {
    int total = 0;
    for (const auto& [section, count] : _categories) {
        total += count;
    }
    // The gap moves before the row count changes, so that the refreshed rows already find it
    // behind the new online section.
    PlaceTitleGap();
    if (total != _size) {
        SetRowCount(total);
        RefreshRows();
    }
    _size = total;
    OnScrollViewUpdated.Invoke();
}

// Opens a gap after the last online row and puts the title at its top. With rows 100 high and 3
// online friends, the title goes to y = -300 and the gap takes the next 232.
void FriendOnlineScrollView::PlaceTitleGap() {
    Engine::RectTransform* title = _allFriendsTitle.Get();
    if (!title || _categories.empty()) {
        return;
    }
    const int online = _categories.front().second;
    // Nothing moves while the online count stays the same.
    if (online == _privateSpaceIndex) {
        return;
    }
    _privateSpaceIndex = online;
    // There is one gap at a time, so the previous one goes first.
    ClearSpaces();
    AddSpace(online, TitleGap);
    Engine::Vector2 position = title->anchoredPosition();
    position.y = -(rowSize() * static_cast<float>(online));
    title->setAnchoredPosition(position);
}

// Walks the sections, taking each one's length off the row until it fits. With 2 online and 5
// friends in all, row 1 is online index 1, and row 4 is all-friends index 2 (4 - 2). An online
// friend has a row in both sections.
std::pair<int, int> FriendOnlineScrollView::SectionOf(int row) const {
    for (const auto& [section, count] : _categories) {
        if (row < count) {
            return {section, row};
        }
        row -= count;
    }
    return {0, row};
}

void FriendOnlineScrollView::OnBindRow(Engine::GameObject& row, int index) {
    RecycledListView::OnBindRow(row, index);
    // A row without a presenter, such as the empty fallback row, is left unbound.
    if (auto* presenter = row.GetComponent<IFriendOnlineItemPresenter>()) {
        const auto [section, within] = SectionOf(index);
        _onItemReload.Invoke(*presenter, section, within);
    }
}

// ---- tab counter ----

std::string FriendOnlineCountView::CaptionText(int count) {
    const std::string tab = Localization::GetText(TabKey);
    if (count == 0) {
        return tab;
    }
    return TryFormatValues(CountFormat, tab, count).value_or(tab);
}

void FriendOnlineCountView::Awake() {
    Localization::OnLanguageChange() += _onLanguageChange;
    // Gives the text its first caption, as a stored count alone does not change it.
    Rebuild();
}

void FriendOnlineCountView::OnDestroy() {
    Localization::OnLanguageChange() -= _onLanguageChange;
}

void FriendOnlineCountView::Rebuild() {
    if (Engine::Text* text = _text.Get()) {
        text->setText(CaptionText(_count));
    }
}

} // namespace VT::MainMenu::Friend
