/*
 * Drives the profile window for the player's own profile or someone else's, and the manager that
 * picks which window instance opens. An open call shows the window with its views hidden and
 * settles what depends on the user id alone; the refresh starts once the profile is there. That
 * refresh runs the extra steps, the statistics and the rank in turn, and the rank callback reveals
 * the views and stops the loading animation. Opening and closing raise the counters _loadRun and
 * _refreshRun, so a late reply from an earlier run can be recognised and dropped. The manager
 * hands out the first closed window and remembers the last one opened.
 */
#include "menu/profile/window/ProfileWindow.h"

#include "app/Telemetry.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/collection/DeckCopying.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/friends/ActivitiesTab.h"
#include "menu/league/leagues/TopSystem.h"
#include "menu/league/trophyroad/LeagueInfo.h"
#include "menu/profile/ChangeAvatarWindow.h"
#include "menu/profile/ChangeNameWindow.h"
#include "menu/profile/SettingTab.h"
#include "menu/profile/window/MatchHistoryList.h"
#include "menu/profile/window/ProfileViews.h"
#include "menu/services/Friends.h"
#include "menu/services/MatchmakingPushService.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/WindowAnimators.h"
#include "profile/model/CardModels.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <algorithm>

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

namespace {

// Null while there is no Profile instance, so callers check the result before using it.
std::shared_ptr<ProfileModel> CurrentProfile() {
    const Profile* profile = Profile::Instance();
    return profile ? profile->CurrentProfile() : nullptr;
}

// An empty string stands for "no current player"; IsCurrentPlayerId relies on that to refuse a
// match.
std::string CurrentUserId() {
    const auto current = CurrentProfile();
    return current ? current->UserId : std::string();
}

// `key` is a localization key, not the text itself. Without a WarningWindow instance the message
// is dropped.
void Toast(const std::string& key, const Engine::Vector3& position) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(position, Localization::GetText(key), Shell::WarningWindow::WarningType::MESSAGE,
                             "ProfileWindow", nullptr, nullptr, Shell::WarningWindow::WarningIcon::NONE,
                             Shell::WarningWindow::WatningFont::Novarese);
    }
}

void SetActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (Engine::GameObject* live = object.Get()) {
            live->SetActive(active);
        }
    }
}

// A hidden panel keeps its object active and is only made transparent. It must also stop blocking
// raycasts, or it would still catch clicks meant for the panel on show.
void SetPanelShown(ProfileWindowPanel& panel, bool shown) {
    if (auto* tab = panel.Tab.Get()) {
        shown ? tab->Select() : tab->Deselect();
    }
    if (Engine::CanvasGroup* group = panel.CanvasGroup.Get()) {
        group->setAlpha(shown ? 1.0F : 0.0F);
        group->setBlocksRaycasts(shown);
    }
}

ProfileService* Profiles() {
    return ServiceManager::Instance() ? ServiceManager::GetService<ProfileService>().Get() : nullptr;
}

// Also null when the registered service is not a Transport::MatchmakingService, because the cast
// then fails; RefreshStatistics goes on without statistics in that case.
Transport::MatchmakingService* Matchmaking() {
    return ServiceManager::Instance()
               ? dynamic_cast<Transport::MatchmakingService*>(ServiceManager::GetService<MatchmakingService>().Get())
               : nullptr;
}

} // namespace

void ProfileWindow::Awake() {
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    for (ProfileWindowPanel& panel : _panels) {
        if (auto* tab = panel.Tab.Get()) {
            // The handler keeps a reference to the element of _panels, and _selectedPanel later
            // keeps its address. The vector must therefore not be resized or reassigned after this
            // point.
            tab->OnClickEvent.Subscribe([this, &panel] { OnSelectedPanelChangedHandler(panel); });
        }
    }
}

// The profile is shared and can outlive the window, while its change events and the tab handlers
// hold a bare `this`. Both links have to be cut before the window goes.
void ProfileWindow::OnDestroy() {
    Follow(_profile.get(), false);
    for (ProfileWindowPanel& panel : _panels) {
        if (auto* tab = panel.Tab.Get()) {
            tab->OnClickEvent.Clear();
        }
    }
}

// The friends list is searched first by exact id, then the Facebook friends through strcmpic. Null
// entries are skipped in both, and without a Friends instance nobody counts as a friend.
bool ProfileWindow::IsFriend(const std::string& userId) const {
    const Friends* friends = Friends::Instance();
    if (!friends) {
        return false;
    }
    const auto& list = friends->FriendsList();
    if (std::any_of(list.begin(), list.end(), [&](const auto& p) { return p && p->UserId == userId; })) {
        return true;
    }
    for (const auto& [user, profile] : friends->FacebookFriends()) {
        if (profile && StringExtensions::strcmpic(profile->UserId, userId)) {
            return true;
        }
    }
    return false;
}

void ProfileWindow::SetLoading(bool value) {
    if (Shell::LoadingAnimation* loading = _loading.Get()) {
        loading->Play(value);
    }
    // Kept up to date even when there is no animation object to play.
    _loadingProperty = value;
}

// Opens on an id whose profile has still to be fetched. Until the reply comes the window may still
// hold the previous profile, so _profileLoaded is cleared to hold the refresh back.
void ProfileWindow::OpenById(const std::string& userId) {
    SetLoading(true);
    OpenWindow(userId);
    SetMode(userId);
    SetViews(false);
    // Tells overlapping requests apart. If A is requested as run 5 and B as run 6, A's reply finds
    // _loadRun at 6 and is ignored, so it can't replace B. Closing the window raises the counter
    // as well.
    const std::uint64_t run = ++_loadRun;
    _profileLoaded = false;
    // Set before the request goes out, since the callback drops its reply when the window isn't
    // marked open, even if it is called at once.
    _opened = true;
    if (ProfileService* service = Profiles()) {
        service->GetBattleProfiles(
            {userId}, [self = Engine::Ref<ProfileWindow>(this), run](
                          bool success, const std::optional<ProfileService::ModelList>& profiles) {
                ProfileWindow* window = self.Get();
                if (!window || run != window->_loadRun || !window->_opened) {
                    return;
                }
                if (success && profiles && !profiles->empty()) {
                    window->_profileLoaded = true;
                    window->SetProfile(profiles->front());
                } else if (MainMenu::Friend::ActivitiesTabView* feed = window->_activityFeed.Get()) {
                    // No earlier player's activities under a profile that never came.
                    feed->ClearFriendsView();
                }
            });
    }
    // If the profile has already arrived this refreshes right away; otherwise it leaves a mark
    // that makes SetProfile start the refresh when the reply comes.
    RestartUpdateWindow();
}

// Opens on a profile already in hand, so no request is made. A null profile leaves the window as
// it was.
void ProfileWindow::Open(const std::shared_ptr<ProfileModel>& profile) {
    if (!profile) {
        return;
    }
    SetLoading(true);
    OpenWindow(profile->UserId);
    SetMode(profile->UserId);
    SetViews(false);
    // No request is sent here, but a reply still due from an earlier OpenById must become
    // outdated, or it would replace this profile.
    ++_loadRun;
    _profileLoaded = true;
    SetProfile(profile);
    _opened = true;
    RestartUpdateWindow();
}

void ProfileWindow::OpenWindow(const std::string& userId) {
    gameObject().setName(userId == CurrentUserId() ? "ProfileWindow" : "ProfileofanotherWindow");
    OnOpen.Invoke(userId);
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (_animator) {
        _animator->ShowWindow();
    }
    // Each opening returns to the first panel, whichever one was selected when the window was last
    // closed.
    if (!_panels.empty()) {
        OnSelectedPanelChangedHandler(_panels.front());
    }
}

// Works from the id alone, so it can run before the profile is loaded. An id equal to the current
// player's selects the own-profile objects; the friend and non-friend groups are touched only for
// other players.
void ProfileWindow::SetMode(const std::string& userId) {
    const bool own = userId == CurrentUserId();
    const bool isFriend = IsFriend(userId);
    if (Engine::Button* avatar = _changeAvatarBtn.Get()) {
        avatar->setInteractable(own);
    }
    SetActive(_localPlayerObjects, own);
    SetActive(_otherPlayerObjects, !own);
    if (!own) {
        SetActive(_friendsPlayerObjects, isFriend);
        SetActive(_nonFriendsPlayerObjects, !isFriend);
    }
    const EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    const Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
    // Even on the player's own profile the avatar can't be changed without a working connection. A
    // missing environment or telemetry counts as no connection.
    if (Engine::Button* avatar = _changeAvatarBtn.Get(); avatar && !(telemetry && telemetry->IsConnectionFine())) {
        avatar->setInteractable(false);
    }
    // The manager finds the player's own window through this flag, so it has to be set on every
    // opening.
    IsOtherPlayerObservation().Value(!own);
}

// Created on first use. The value itself lives in _isOtherPlayer, which the observation reads and
// writes through the two delegates.
ProfileWindow::OtherPlayerObservation& ProfileWindow::IsOtherPlayerObservation() {
    if (!_isOtherPlayerObservation) {
        _isOtherPlayerObservation = std::make_unique<OtherPlayerObservation>(
            this, OtherPlayerObservation::SetterDelegate([this](bool value) { _isOtherPlayer = value; }),
            OtherPlayerObservation::GetterDelegate([this] { return _isOtherPlayer; }));
    }
    return *_isOtherPlayerObservation;
}

void ProfileWindow::SetViews(bool shown) {
    if (auto* view = _profileRatingView.Get()) {
        view->Show(shown);
    }
    if (auto* view = _profileInfoView.Get()) {
        view->Show(shown);
    }
    if (auto* view = _profileStatistics.Get()) {
        view->Show(shown);
    }
    if (auto* view = _profileBattleDeck.Get()) {
        view->Show(shown);
    }
}

// The old profile is unfollowed while _profile still keeps it alive. Doing so first also prevents
// a double subscription when the same profile is set again.
void ProfileWindow::SetProfile(std::shared_ptr<ProfileModel> profile) {
    Follow(_profile.get(), false);
    _profile = std::move(profile);
    Follow(_profile.get(), true);
    OnProfileChanged.Invoke(_profile);
    // Picks up a refresh that RestartUpdateWindow put off for want of a profile. The mark is
    // cleared first so that one postponed refresh runs once.
    if (_refreshWaitsForProfile && _profileLoaded) {
        _refreshWaitsForProfile = false;
        Refresh(_refreshRun);
    }
}

// Ties the avatar, nickname and level on show to the profile's change events. Each unsubscribe
// must name the same object and method as its subscribe; a field added to one half belongs in the
// other too.
void ProfileWindow::Follow(ProfileModel* profile, bool follow) {
    if (!profile) {
        return;
    }
    if (!follow) {
        profile->AvatarId().OnChanged().Unsubscribe({this, &ProfileWindow::AvatarChanged});
        profile->Nickname().OnChanged().Unsubscribe({this, &ProfileWindow::NicknameChanged});
        profile->Level().OnChanged().Unsubscribe({this, &ProfileWindow::LevelChanged});
        return;
    }
    profile->AvatarId().OnChanged().Subscribe({this, &ProfileWindow::AvatarChanged});
    profile->Nickname().OnChanged().Subscribe({this, &ProfileWindow::NicknameChanged});
    profile->Level().OnChanged().Subscribe({this, &ProfileWindow::LevelChanged});
    profile->AvatarId().Flush({this, &ProfileWindow::AvatarChanged});
    profile->Nickname().Flush({this, &ProfileWindow::NicknameChanged});
    profile->Level().Flush({this, &ProfileWindow::LevelChanged});
}

void ProfileWindow::AvatarChanged(std::int32_t /*oldValue*/, std::int32_t newValue) {
    if (ProfileInfoView* info = _profileInfoView.Get()) {
        info->SetAvatar(newValue);
    }
}

void ProfileWindow::NicknameChanged(std::string /*oldValue*/, std::string newValue) {
    if (ProfileInfoView* info = _profileInfoView.Get()) {
        info->SetNickname(newValue);
    }
}

void ProfileWindow::LevelChanged(std::int32_t /*oldValue*/, std::int32_t newValue) {
    if (ProfileInfoView* info = _profileInfoView.Get()) {
        info->SetLevel(newValue);
    }
}

void ProfileWindow::SelectPanel(std::size_t index) {
    if (index < _panels.size()) {
        OnSelectedPanelChangedHandler(_panels[index]);
    }
}

// Panels are compared by Type, not by address. Choosing the selected type again, as happens when
// the window reopens on its first panel, changes nothing.
void ProfileWindow::OnSelectedPanelChangedHandler(ProfileWindowPanel& panel) {
    if (_selectedPanel && _selectedPanel->Type == panel.Type) {
        return;
    }
    if (_selectedPanel) {
        SetPanelShown(*_selectedPanel, false);
    }
    _selectedPanel = &panel;
    SetPanelShown(panel, true);
}

// OnClose is raised while _opened is still true, so its listeners see the window as open. After
// that, raising both counters outdates the profile request and the refresh under way, and steps
// not yet taken by a refresh are discarded.
void ProfileWindow::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
    OnClose.Invoke();
    _opened = false;
    OtherWaitings.clear();
    ++_loadRun;
    ++_refreshRun;
    _refreshWaitsForProfile = false;
    FinishClosing();
}

void ProfileWindow::FinishClosing() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    if (ProfileMatchHistory* history = _matchHistory.Get()) {
        history->Disable();
    }
    SetLoading(false);
}

// Every call starts a new run, which outdates the one before, whether or not the profile is there
// yet.
void ProfileWindow::RestartUpdateWindow() {
    const std::uint64_t run = ++_refreshRun;
    _refreshWaitsForProfile = !_profileLoaded;
    if (_profileLoaded) {
        Refresh(run);
    }
}

void ProfileWindow::Refresh(std::uint64_t run) {
    if (!Current(run) || !_profile) {
        return;
    }
    const auto current = CurrentProfile();
    const ProfileModel& shown = *_profile;
    if (Engine::Button* league = _leagueBtn.Get()) {
        // Compares the objects, not the ids: a separate model of the same player leaves the league
        // button disabled. The manager passes CurrentProfile() itself for the player's own id, so
        // the two match there.
        league->setEnabled(_profile == current);
    }
    // Match history is filled for the current player's id only, and the activity feed below for
    // friends only.
    if (ProfileMatchHistory* history = _matchHistory.Get(); history && current && shown.UserId == current->UserId) {
        history->Enable(_profile);
    }
    if (MainMenu::Friend::ActivitiesTabView* feed = _activityFeed.Get(); feed && IsFriend(shown.UserId)) {
        feed->Init(_profile);
    }
    // The deck can be copied when the current player has every card in it; one missing card
    // settles the matter. Blank slots are skipped here but still count towards the deck size
    // checked below.
    bool anyCard = false;
    bool copyable = true;
    for (const std::string& id : shown.ActiveCardsIds().Value()) {
        if (id.empty()) {
            continue;
        }
        anyCard = true;
        if (!current || !current->GetCard(id)) {
            copyable = false;
            break;
        }
    }
    if (anyCard) {
        _possibilityToCopy = copyable;
    }
    if (shown.ActiveCardsIds().Value().size() < CopyableDeckSize) {
        _possibilityToCopy = false;
    }
    if (Engine::Image* overlay = _bCopyDeck.Get()) {
        overlay->setColor(Engine::Color(0, 0, 0, _possibilityToCopy ? 0.0F : NoCopyOverlayAlpha));
    }
    // The extra steps run one after another; the statistics follow the last.
    auto steps = std::make_shared<std::vector<Waiting>>(std::move(OtherWaitings));
    // Steps added from here on belong to the next refresh, because this one has taken its own
    // list.
    OtherWaitings.clear();
    // Calls the steps by index, each one starting the next through its callback. With two steps
    // the indexes run 0, 1, 2, and 2 leads to the statistics; with no steps, index 0 already does.
    auto next = std::make_shared<std::function<void(std::size_t)>>();
    *next = [self = Engine::Ref<ProfileWindow>(this), run, steps, weak = std::weak_ptr(next)](std::size_t index) {
        ProfileWindow* window = self.Get();
        if (!window || !window->Current(run)) {
            return;
        }
        if (index >= steps->size()) {
            window->RefreshStatistics(run);
            return;
        }
        (*steps)[index]([weak, index] {
            // The function holds itself only weakly, since a strong reference would form a cycle
            // and never be freed. If a later refresh has replaced _pendingSteps, the lock can fail
            // and the old chain ends here.
            if (const auto step = weak.lock()) {
                (*step)(index + 1);
            }
        });
    };
    // Keeps the chain alive while a step waits for its callback, after this method has returned.
    _pendingSteps = next;
    (*next)(0);
}

// Three sources, one way out: generated profiles use their own figures, a missing service or
// failed request gives null statistics, and each path goes on to RefreshViews. Without that call
// the window would stay in its loading state.
void ProfileWindow::RefreshStatistics(std::uint64_t run) {
    ProfileStatistics* statistics = _profileStatistics.Get();
    if (_profile->IsFakeProfile) {
        if (statistics) {
            statistics->SetFakeData(*_profile);
        }
        RefreshViews(run);
        return;
    }
    Transport::MatchmakingService* matchmaking = Matchmaking();
    if (!matchmaking) {
        if (statistics) {
            statistics->SetData(_profile, nullptr);
        }
        RefreshViews(run);
        return;
    }
    matchmaking->GetPlayerStats(
        _profile->UserId, [self = Engine::Ref<ProfileWindow>(this), run](
                              bool success, const std::shared_ptr<MatchmakingPlayerStatsModel>& model) {
            ProfileWindow* window = self.Get();
            // The window may have been closed or opened on another profile since the request, so
            // the run is checked before _profile is read.
            if (!window || !window->Current(run)) {
                return;
            }
            if (ProfileStatistics* view = window->_profileStatistics.Get()) {
                view->SetData(window->_profile, success ? model.get() : nullptr);
            }
            window->RefreshViews(run);
        });
}

// Fills the views while they are still hidden. The rating waits for the rank, and the callback
// then shows everything together.
void ProfileWindow::RefreshViews(std::uint64_t run) {
    if (auto* info = _profileInfoView.Get()) {
        info->SetData(*_profile);
    }
    if (auto* deck = _profileBattleDeck.Get()) {
        deck->SetData(*_profile);
    }
    auto ranked = [self = Engine::Ref<ProfileWindow>(this), run](std::int32_t rank) {
        ProfileWindow* window = self.Get();
        if (!window || !window->Current(run)) {
            return;
        }
        if (auto* rating = window->_profileRatingView.Get()) {
            rating->SetData(*window->_profile, rank);
        }
        window->SetLoading(false);
        window->SetViews(true);
    };
    if (_topSystemAccess) {
        _topSystemAccess->GetTopRank(*_profile, ranked);
    } else {
        // A negative rank means no place is known, and the rating shows "-" under the top league's
        // emblem. A rank of 0 would show as place 1.
        ranked(-1);
    }
}

void ProfileWindow::OpenChangeNameWindow() {
    if (auto* window = Controller::ChangeNameWindowClasses::ChangeNameWindow::Instance()) {
        window->Open();
    }
}

void ProfileWindow::OpenAvatarWindow() {
    if (auto* window = Controller::ChangeAvatarWindowClasses::ChangeAvatarWindow::Instance()) {
        window->OpenWindow();
    }
}

// Asks the manager about the last opened window, not this one, so it also works when called on a
// window that is closed.
void ProfileWindow::HighlightAvatar() {
    const ProfileWindowManager* manager = ProfileWindowManager::Instance();
    if (manager && !manager->OpenedProfileId().empty()) {
        OpenAvatarWindow();
    }
}

// Repeats the own-profile test behind the button's enabled state, so a call from elsewhere can't
// open the league window for another player. A profile without a league opens it at number 0.
void ProfileWindow::HandleLeagueClick() {
    const auto current = CurrentProfile();
    if (!_profile || _profile != current || !_leagueWindow) {
        return;
    }
    const auto league = _profile->League().Value();
    _leagueWindow->ShowWindow(league ? league->Number().Value() : 0, false);
}

void ProfileWindow::CopyUserId() {
    if (!_profile) {
        return;
    }
    Engine::Clipboard::SetText(_profile->UserId);
    Toast("UI_PROFILE_PROFILE_TXT_PLAYERIDCOPY", transform().position());
}

void ProfileWindow::CopyDeckBtnPressed() {
    // Uses the answer worked out by the last refresh; the player's cards are not checked again
    // here.
    if (!_possibilityToCopy) {
        Toast("UI_PROFILE_DECK_TXT_NOCARDS", Engine::Vector3{});
        return;
    }
    MainMenu::CopyDeckWindow* copy = MainMenu::CopyDeckWindow::Instance();
    if (!_profile || !copy) {
        return;
    }
    const std::vector<std::string>& ids = _profile->ActiveCardsIds().Value();
    copy->SetDeckView(ids, _profile->Nickname().Value(), _profile->UserId, "friend");
    copy->Open();
}

void ProfileWindow::OnProfileCardClicked(const std::shared_ptr<DataContainers::CardServerData>& card) {
    // The card must belong to the profile on show, because the info window is opened with that
    // profile.
    if (!_profile || !card || !_profile->GetCard(card->Id)) {
        return;
    }
    if (MainMenu::CardInfoWindow* info = MainMenu::CardInfoWindow::Instance()) {
        info->OpenWindow(_profile, card, false, false);
    }
}

void ProfileWindowManager::Awake() {
    // The first live manager keeps the place; a second one logs an error and does not register.
    if (ProfileWindowManager* live = _instance->Get(); live && live != this) {
        KLogger::LogErrorFormat("{0} singleton duplication in {1}", "ProfileWindowManager", name());
        return;
    }
    *_instance = this;
}

void ProfileWindowManager::OnDestroy() {
    // A duplicate that never registered must not clear the live manager's entry when it is
    // destroyed.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

// Without a current player the answer is false, even for an empty id.
bool ProfileWindowManager::IsCurrentPlayerId(const std::string& userId) {
    const std::string own = CurrentUserId();
    return !own.empty() && StringExtensions::strcmpic(userId, own);
}

void ProfileWindowManager::Open(const std::string& profileId) {
    // The player's own profile is already in memory, so it opens directly and needs no request.
    if (IsCurrentPlayerId(profileId)) {
        Open(CurrentProfile());
        return;
    }
    ProfileWindow* window = GetNextWindow();
    if (!window) {
        return;
    }
    _lastOpened = window;
    window->OpenById(profileId);
}

void ProfileWindowManager::Open(const std::shared_ptr<ProfileModel>& playerClientData) {
    ProfileWindow* window = GetNextWindow();
    if (!window || !playerClientData) {
        return;
    }
    // Recorded before the window opens, so code called during the opening already finds it through
    // OpenedProfileId or OpenAvatarChange.
    _lastOpened = window;
    window->Open(playerClientData);
}

void ProfileWindowManager::OpenAvatarChange() {
    Open(CurrentUserId());
    if (ProfileWindow* window = _lastOpened.Get()) {
        window->OpenAvatarWindow();
    }
}

// Empty unless the last opened window is still open and has a profile. The window keeps its
// profile after closing, which is why Opened() is tested too.
std::string ProfileWindowManager::OpenedProfileId() const {
    const ProfileWindow* window = _lastOpened.Get();
    return window && window->Opened() && window->ShownProfile() ? window->ShownProfile()->UserId : std::string();
}

// Does nothing unless the first window in the list is open. Otherwise it closes the first open
// window showing the player's own profile and leaves other players' windows alone.
void ProfileWindowManager::CloseCurrentProfileWindow() {
    if (_profileWindows.empty() || !_profileWindows.front() || !_profileWindows.front()->Opened()) {
        return;
    }
    for (const auto& window : _profileWindows) {
        if (window && window->Opened() && !window->IsOtherPlayer()) {
            window->HideWindow();
            return;
        }
    }
}

ProfileWindow* ProfileWindowManager::GetCurrentProfileWindow() const {
    for (const auto& window : _profileWindows) {
        if (window && window->Opened() && !window->IsOtherPlayer()) {
            return window.Get();
        }
    }
    return nullptr;
}

// With the first window open and the second closed, the second is returned, so one profile can
// open over another. When all are open the first is reused; an empty list gives null.
ProfileWindow* ProfileWindowManager::GetNextWindow() const {
    for (const auto& window : _profileWindows) {
        if (window && !window->Opened()) {
            return window.Get();
        }
    }
    return _profileWindows.empty() ? nullptr : _profileWindows.front().Get();
}

void ProfileWindowManager::HighlightAvatar() {
    if (ProfileWindow* window = GetNextWindow()) {
        window->HighlightAvatar();
    }
}

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
