/*
 * Runs the squad window: a view that shows and hides UI parts, and a presenter that turns squad,
 * friends and matchmaking events into calls on that view and requests to the model. Construct must
 * have wired the presenter before Open does anything. Squad updates enter through SquadChanged,
 * which assigns a user id to each member slot; profiles and statuses arrive separately and find
 * their slot by that awaited id. The flags _searching and _matchFound, set by matchmaking events,
 * decide together with the squad's ready list which buttons show. Friends are followed from Open
 * until Close.
 */
#include "menu/squads/SquadsWindow.h"

#include "app/Application.h"
#include "app/ConnectionListeners.h"
#include "app/DialogWindowSystem.h"
#include "app/Telemetry.h"
#include "app/audio/UISound.h"
#include "backend/push/WebSocketClient.h"
#include "core/observables/ObservableValue.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizationCulture.h"
#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/services/Friends.h"
#include "menu/services/Matchmaking.h"
#include "menu/shell/BadConnectionWindow.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/WarningWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/model/SquadPlayerProfileModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VT::MainMenuClasses::SquadsWindow {

namespace {

using Model::SquadsWindowClasses::CurrentUserId;

// The result of strcmpic is used as a bool that is true for equal ids, unlike the C comparison
// functions, where zero means equal.
bool SameId(const std::string& a, const std::string& b) {
    return StringExtensions::strcmpic(a, b);
}

bool ContainsIgnoringCase(const std::vector<std::string>& ids, const std::string& id) {
    return std::any_of(ids.begin(), ids.end(), [&](const std::string& each) { return SameId(each, id); });
}

// Unlike the helper above, this compares exactly, so ids that differ in case are different here.
bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// "{0}" of a localized format replaced by the value.
std::string FillFirst(std::string format, const std::string& value) {
    // One marker is replaced, and the inserted value isn't searched again, so a value that itself
    // holds "{0}" stays as it is. A format without the marker comes back unchanged.
    if (const std::size_t at = format.find("{0}"); at != std::string::npos) {
        format.replace(at, 3, value);
    }
    return format;
}

// Shows a localized message in the menu's shared warning window. With no such window alive the
// message is dropped silently, so callers can't rely on the player having seen it.
void Toast(std::string_view key, const std::string& source) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, Localization::GetText(key), Shell::WarningWindow::WarningType::MESSAGE,
                             source, nullptr, nullptr, Shell::WarningWindow::WarningIcon::NONE,
                             Shell::WarningWindow::WatningFont::Novarese);
    }
}

// A closed tab is hidden by its alpha and its object stays active. Interactable and raycast
// blocking must change along with it, because a fully transparent group would still catch the taps
// meant for the tab shown in the same place.
void SetTab(const SquadsWindowView::SquadsWindowPanel& panel, bool open) {
    if (Engine::CanvasGroup* group = panel.PanelCanvasGroup.Get()) {
        group->setInteractable(open);
        group->setBlocksRaycasts(open);
        group->setAlpha(open ? 1.0F : 0.0F);
    }
    SetShown(panel.SelectedTabObject, open);
}

// Falls back to Optimal when the environment or its telemetry doesn't exist, so ReadyButtonPressed
// lets the player through when nothing has been measured.
LatencyQuality CurrentLatencyQuality() {
    const EnvironmentSingleton* environment = EnvironmentSingleton::InstanceObservation().Value();
    VT::Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
    return telemetry ? telemetry->RegionsLatenciesQuality().Value() : LatencyQuality::Optimal;
}

} // namespace

// Returns a copy, empty while there is no friends service, so the caller can keep or change it
// freely.
std::vector<ShortProfilePtr> FriendsControllerSource::FriendsList() const {
    const VT::Friends* friends = VT::Friends::Instance();
    return friends ? friends->FriendsList() : std::vector<ShortProfilePtr>{};
}

std::vector<ShortProfilePtr> FriendsControllerSource::SocialFriends() const {
    std::vector<ShortProfilePtr> profiles;
    if (const VT::Friends* friends = VT::Friends::Instance()) {
        // The source is keyed by user, and the keys are dropped here: the presenter identifies
        // people by the profile's own UserId.
        for (const auto& [user, profile] : friends->FacebookFriends()) {
            profiles.push_back(profile);
        }
    }
    return profiles;
}

// Replaces whatever was followed before, so calling it twice doesn't deliver an event twice.
// Passing empty handlers stops following, which is how the presenter ends it on Close. Nothing
// here hands over the present list; a caller that needs it asks for FriendsList itself.
void FriendsControllerSource::Follow(Handlers handlers) {
    // Unsubscribing goes to the remembered service and not to the current Instance, which may have
    // been replaced or destroyed since. A dead reference gives null and there is nothing left to
    // undo.
    if (auto* followed = dynamic_cast<VT::Friends*>(_followed.Get())) {
        followed->OnFriendListReceived.Unsubscribe({this, &FriendsControllerSource::ListReceived});
        followed->OnFriendAdded.Unsubscribe({this, &FriendsControllerSource::Added});
        followed->OnFriendRemoved.Unsubscribe({this, &FriendsControllerSource::Removed});
    }
    _followed = nullptr;
    _handlers = std::move(handlers);
    // With no handler at all there is no reason to subscribe, and _followed stays null.
    if (!_handlers.ListReceived && !_handlers.Added && !_handlers.Removed) {
        return;
    }
    if (VT::Friends* friends = VT::Friends::Instance()) {
        _followed = friends;
        friends->OnFriendListReceived.Subscribe({this, &FriendsControllerSource::ListReceived});
        friends->OnFriendAdded.Subscribe({this, &FriendsControllerSource::Added});
        friends->OnFriendRemoved.Subscribe({this, &FriendsControllerSource::Removed});
    }
}

// The three forwarding methods check their handler because Follow accepts a set in which some are
// empty, and calling an empty std::function throws.
void FriendsControllerSource::ListReceived(const std::vector<ShortProfilePtr>& friends) {
    if (_handlers.ListReceived) {
        _handlers.ListReceived(friends);
    }
}

void FriendsControllerSource::Added(const ShortProfilePtr& profile) {
    if (_handlers.Added) {
        _handlers.Added(profile);
    }
}

// Who ended the friendship is dropped here: the window removes the entry either way.
void FriendsControllerSource::Removed(const ShortProfilePtr& profile, WhoBrokeFriendship) {
    if (_handlers.Removed) {
        _handlers.Removed(profile);
    }
}

// The view.

void SquadsWindowView::Awake() {
    _animator = GetComponent<Shell::IWindowAnimator>();
}

// Input is switched on here and off in Hide, apart from the animation, so the window's input state
// is right even when the object has no animator.
void SquadsWindowView::Show(bool playSound) {
    if (Engine::CanvasGroup* group = GetComponent<Engine::CanvasGroup>()) {
        group->setBlocksRaycasts(true);
        group->setInteractable(true);
    }
    if (_animator) {
        _animator->ShowWindow();
    }
    if (playSound) {
        if (UISound* sound = UISound::Instance()) {
            sound->PlayOneShot("ui_screentransition_new_screen");
        }
    }
}

void SquadsWindowView::Hide() {
    // The dots tween repeats without end, so it has to be stopped here or it would go on rewriting
    // the caption of a hidden window.
    StopCreatingAnimation();
    if (Engine::CanvasGroup* group = GetComponent<Engine::CanvasGroup>()) {
        group->setBlocksRaycasts(false);
        group->setInteractable(false);
    }
    if (_animator) {
        _animator->HideWindow();
    }
}

// Closes the confirmation if it is still up, for the case where the squad disappears while the
// player is being asked about leaving it. The reference is null once the dialog is gone.
void SquadsWindowView::TryHideLeaveSquadWindow() {
    if (DialogWindow* dialog = _leaveSquadDialogWindow.Get()) {
        dialog->HideWindow();
    }
}

void SquadsWindowView::SetCurrentPlayerAvatar(std::int32_t avatarId) {
    if (Engine::Image* image = _playerAvatarImage.Get()) {
        if (const auto avatars = RecordsRegistryData::AvatarList()) {
            image->setSprite(avatars->GetAvatar(avatarId));
        }
    }
}

// Asks before leaving, and keeps the dialog so that TryHideLeaveSquadWindow can close it later.
// Without a dialog system neither callback runs. Either callback may be empty;
// TryShowLeaveSquadWindow is handed a null onCancel by the leave button.
void SquadsWindowView::ShowLeaveSquadWindow(std::function<void()> onLeave, std::function<void()> onCancel) {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return;
    }
    _leaveSquadDialogWindow =
        dialogs->Builder()
            .SetType("LeaveSquad")
            .SetCaption(Localization::GetText("UI_BATTLE_TEAM_TXT_LEAVE"))
            .SetContent(Localization::GetText("UI_BATTLE_TEAM_TXT_WINDOWEXIT"))
            .SetButton(Localization::GetText("UI_BATTLE_TEAM_BTN_YES"), DialogWindowButtonType::Red,
                       [onLeave = std::move(onLeave)](DialogWindow&) {
                           if (onLeave) {
                               onLeave();
                           }
                       })
            .SetButton(Localization::GetText("UI_BATTLE_TEAM_BTN_NO"), DialogWindowButtonType::Blue,
                       [onCancel = std::move(onCancel)](DialogWindow&) {
                           if (onCancel) {
                               onCancel();
                           }
                       })
            .Show();
}

void SquadsWindowView::ShowKickPlayerWindow(const ShortProfilePtr& member, std::function<void()> onKick) {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return;
    }
    DialogWindowBuilder builder = dialogs->Builder();
    builder.SetType("BattleTeamKick")
        .SetCaption(Localization::GetText("UI_BATTLE_TEAM_TXT_CONFIRM"))
        .SetContent(Localization::GetText("UI_BATTLE_TEAM_TXT_KICK"));
    // The content is set a second time with the member's profile, for the dialog to show whom the
    // question is about. The cast to a pointer to const picks the overload that takes a profile
    // instead of text.
    if (member) {
        builder.SetContent(std::shared_ptr<const ShortProfileModel>(member));
    }
    builder
        .SetButton(Localization::GetText("UI_BATTLE_TEAM_BTN_YES"), DialogWindowButtonType::Red,
                   [onKick = std::move(onKick)](DialogWindow&) {
                       if (onKick) {
                           onKick();
                       }
                   })
        .SetButton(Localization::GetText("UI_BATTLE_TEAM_BTN_NO"), DialogWindowButtonType::Green, nullptr)
        .Show();
}

void SquadsWindowView::ShowKickedFromSquadWindow(const std::string& leaderNickname) {
    if (DialogWindowSystem* dialogs = DialogWindowSystem::Instance()) {
        // The dialog's text is markup: the leader's own name goes in escaped.
        dialogs->Builder()
            .SetType("YouKicked")
            .SetCaption(Localization::GetText("UI_BATTLE_WINDOW_HEADER_NOTIFY"))
            .SetHasClose(true)
            .SetContent(FillFirst(Localization::GetText("UI_BATTLE_TEAM_TXT_YOUKICKED"),
                                  Engine::TextMarkup::Escape(leaderNickname)))
            .SetButton(Localization::GetText("UI_BATTLE_BTN_OK"), DialogWindowButtonType::Blue, nullptr)
            .Show();
    }
}

void SquadsWindowView::ShowConnectBlockWindow() {
    if (DialogWindowSystem* dialogs = DialogWindowSystem::Instance()) {
        dialogs->Builder()
            .SetType("ConnectBlock")
            .SetCaption(Localization::GetText("ID_TECHWIN_TXT_CONNECT_BLOCK_TITLE"))
            .SetContent(Localization::GetText("ID_TECHWIN_TXT_CONNECT_BLOCK_INFO"))
            .SetButton(Localization::GetText("ID_TECHWIN_BTN_CONNECT_BLOCK_TITLE"), DialogWindowButtonType::Green,
                       nullptr)
            .Show();
    }
}

// Both callbacks go to the shared warning window. The presenter locks its buttons before calling
// this, so one of the two has to run for them to come back.
void SquadsWindowView::ShowBadConnectionWindow(std::function<void(bool)> onForceStart, std::function<void()> onCancel) {
    Shell::BadConnectionWindow::Warn(std::move(onForceStart), std::move(onCancel));
}

void SquadsWindowView::ShowSquadRemovedMessage() {
    Toast("UI_BATTLE_TEAM_TXT_SQUADREMOVED", "SquadsWindow");
}

void SquadsWindowView::ShowCreateErrorMessage() {
    Toast("UI_POPUP_CREATE_LOBBY_ERROR", "SquadsWindow");
}

void SquadsWindowView::ShowLeaveErrorMessage() {
    Toast("UI_POPUP_LEAVE_LOBBY_ERROR", "SquadsWindow");
}

void SquadsWindowView::ShowInviteSentMessage() {
    Toast("UI_BATTLE_INVITE_TXT_SENT", "SocialWindow");
}

void SquadsWindowView::ShowSquadIsFullMessage() {
    Toast("UI_POPUP_NO_SLOT", "SocialWindow");
}

void SquadsWindowView::OpenProfileWindow(const ShortProfilePtr& profile) {
    if (!profile) {
        return;
    }
    if (Shell::UnbuiltMenuWindows* windows = Shell::UnbuiltMenuWindows::Instance()) {
        windows->ProfileWindow.Open(profile->UserId);
    }
}

// Builds one friend row under the holder. Returns null when the holder or the template is missing,
// or when the template makes nothing, so the caller must check before subscribing or storing it.
FriendPresenter* SquadsWindowView::CreateFriendView(const ShortProfilePtr& profile) {
    Engine::Transform* holder = _friendsHolder.Get();
    if (!holder || !_friendTemplate) {
        return nullptr;
    }
    FriendPresenter* entry = _friendTemplate(*holder);
    if (entry) {
        entry->SetProfile(profile, true);
    }
    return entry;
}

void SquadsWindowView::DestroyFriendView(FriendPresenter& entry) {
    // Destroys the whole row object; destroying the component alone would leave its graphics in
    // the list.
    Engine::Object::Destroy(&entry.gameObject());
}

// Chooses the button set by telling each of the four groups whether it is the current one. Each
// call sends true to one group and false to the other three, so no caller has to know the state
// before.
void SquadsWindowView::SetViewState(SquadsWindowViewState state) {
    // Lifts the lock that the ready and not ready buttons set while their request is under way.
    // The next state change is therefore what gives the player the buttons back.
    SetButtonsPanelInteractable(true);
    _startMatch.Invoke(state == SquadsWindowViewState::StartMatch);
    _cancelMatch.Invoke(state == SquadsWindowViewState::CancelMatch);
    _waitingForPlayers.Invoke(state == SquadsWindowViewState::WaitingForPlayers);
    _matchFound.Invoke(state == SquadsWindowViewState::MatchFound);
}

// Picks the line shown to a member who is ready: waiting for the other players if the leader is
// ready too, otherwise waiting for the leader.
void SquadsWindowView::SetWaitingText(bool leaderIsReady) {
    SetShown(_waitingForPlayersText, leaderIsReady);
    SetShown(_waitingForLeaderText, !leaderIsReady);
}

void SquadsWindowView::RemoveTeamBattleNotifications() {
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->RemoveAll(Shell::MenuNotificationKey::BATTLE_TEAMBATTLE);
    }
}

// True means the decks are on show, so the object for going back to the stats appears and the one
// for the deck disappears.
void SquadsWindowView::SetActiveShowDeckBtn(bool value) {
    SetShown(_deckView, !value);
    SetShown(_statsView, value);
}

void SquadsWindowView::SetActiveCardsCategory(bool value) {
    SetShown(_notTeamView, !value);
    SetShown(_cardsCategoryView, value);
    // Passing null sets all four sums to zero, so numbers from the last full squad don't flash up
    // when the panel is next shown.
    if (!value) {
        UpdateCardsCategoryView(nullptr);
    }
}

// Counts cards by category into damage, control, sustain and mobility, in the order of the
// category's values 0 to 3. Copies count each time they occur. For cards of categories 0, 0 and 2
// plus one unknown id, the labels read 2, 0, 1 and 0.
void SquadsWindowView::UpdateCardsCategoryView(const std::vector<std::string>* cardIds) {
    std::int32_t counts[4] = {0, 0, 0, 0};
    if (cardIds) {
        for (const std::string& id : *cardIds) {
            const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(id);
            // An unknown card gets 4, one past the last index, so the test below skips it. A
            // negative category becomes a huge number in the unsigned cast and is skipped by the
            // same test.
            const auto category = card ? static_cast<std::size_t>(card->Category()) : 4U;
            if (category < 4) {
                ++counts[category];
            }
        }
    }
    SetLabel(_damageSummText, std::to_string(counts[0]));
    SetLabel(_controlSummText, std::to_string(counts[1]));
    SetLabel(_sustainSummText, std::to_string(counts[2]));
    SetLabel(_mobilitySummText, std::to_string(counts[3]));
}

// The same text goes to several labels, for instance a count of 3 ends in " (3)". The language
// change handler comes through here too, so the text must be built anew each time and not cached.
void SquadsWindowView::UpdateOnlineFriendsCount(std::int32_t count) {
    const std::string text =
        Localization::GetText("UI_BATTLE_TEAM_TXT_FRIENDS_ONLINE") + " (" + std::to_string(count) + ")";
    for (const auto& label : _onlineFriendsCountText) {
        SetLabel(label, text);
    }
}

void SquadsWindowView::SetButtonsPanelInteractable(bool value) {
    if (Engine::CanvasGroup* group = _buttonsHolder.Get()) {
        group->setInteractable(value);
        group->setBlocksRaycasts(value);
    }
}

// Swaps the window's title for the "creating" caption and locks the leave button and the button
// panel meanwhile. With false it restores these and returns; ending the dots is the work of
// StopCreatingAnimation.
void SquadsWindowView::SetCreatingSquadAnination(bool value) {
    if (Engine::Text* caption = _creatingSquadText.Get()) {
        caption->gameObject().SetActive(value);
    }
    if (Engine::Text* title = _windowTitle.Get()) {
        title->gameObject().SetActive(!value);
    }
    if (Engine::Button* leave = _leaveButton.Get()) {
        leave->setInteractable(!value);
    }
    SetButtonsPanelInteractable(!value);
    Engine::Text* caption = _creatingSquadText.Get();
    if (!value || !caption) {
        return;
    }
    // The dots come one by one and go again: the text without its last three characters, then one more per
    // step of a value running 0 to 3 and back.
    if (_creatingTextTween) {
        _creatingTextTween->Kill();
    }
    const std::string text = Localization::GetText("UI_BATTLE_TEAM_TXT_CREATEROOM") + "...";
    caption->setText(text);
    // The getter and setter outlive this call, so the running value lives on the heap and both
    // share it.
    auto shown = std::make_shared<float>(0.0F);
    _creatingTextTween = Engine::Tweens::To([shown] { return *shown; },
                                            [shown, text, target = Engine::Ref<Engine::Text>(caption)](float v) {
                                                *shown = v;
                                                // The caption is held as a weak reference and looked
                                                // up on each step, since the tween may take a step
                                                // after the text object is destroyed.
                                                if (Engine::Text* live = target.Get()) {
                                                    // Rounding up gives the number of dots: 0 shows
                                                    // none, 0.2 shows one, 2.1 shows three. The three
                                                    // dots are single bytes at the end of the string, so
                                                    // cutting by bytes can't split a letter of the
                                                    // translated text before them.
                                                    const auto dots = static_cast<std::size_t>(std::ceil(v));
                                                    live->setText(text.substr(0, text.size() - 3 + dots));
                                                }
                                            },
                                            3.0F, 1.0F);
    _creatingTextTween->SetEase(Engine::Ease::Linear).SetLink(*caption);
    _creatingTextTween->SetLoops(-1, Engine::LoopType::Yoyo);
}

// Puts back the caption without dots and drops the tween. Calling it with nothing running is
// harmless: it merely sets the text again.
void SquadsWindowView::StopCreatingAnimation() {
    if (Engine::Text* caption = _creatingSquadText.Get()) {
        caption->setText(Localization::GetText("UI_BATTLE_TEAM_TXT_CREATEROOM"));
    }
    if (_creatingTextTween) {
        _creatingTextTween->Kill();
        _creatingTextTween = nullptr;
    }
}

// The other tab is closed before this one opens, so the two panels never take input together.
void SquadsWindowView::SelectFriends() {
    SetTab(_chatPanel, false);
    SetTab(_friendsPanel, true);
}

void SquadsWindowView::SelectChat() {
    SetTab(_friendsPanel, false);
    SetTab(_chatPanel, true);
}

// A lone player sees the text for starting a match, and a member of a larger squad sees the one
// for being ready.
void SquadsWindowView::SetReadyText(bool alone) {
    SetShown(_startMatchText, alone);
    SetShown(_readyText, !alone);
}

void SquadsWindowView::ClearFriendItems() {
    if (Engine::Transform* holder = _friendsHolder.Get()) {
        // Goes from the last child to the first, so the indexes still to come stay valid whether a
        // child leaves its parent at once or later.
        for (int i = holder->childCount() - 1; i >= 0; --i) {
            Engine::Object::Destroy(&holder->GetChild(i)->gameObject());
        }
    }
}

// The presenter.

void SquadsWindowPresenter::Awake() {
    // The first instance to wake keeps the slot. A duplicate is logged but still finds its view
    // and model, so its other methods don't meet null pointers.
    if (!_instance->Get()) {
        _instance = this;
    } else {
        KLogger::LogError("Duplicate instance of SquadsWindowPresenter singleton!");
    }
    _view = GetComponent<SquadsWindowView>();
    _model = GetComponent<Model::SquadsWindowClasses::SquadsWindowModel>();
}

// Receives the injected services and makes the subscriptions. It may run before Awake, so it looks
// up the view and model itself if they aren't there yet.
void SquadsWindowPresenter::Construct(MainMenu::Squad::Presenter::ISquadManagerPresenter& manager,
                                      MainMenu::ITopSystemAccess& topSystemAccess,
                                      MainMenu::IGameModePopupPresenter& gameModePopup) {
    if (!_view) {
        _view = GetComponent<SquadsWindowView>();
    }
    if (!_model) {
        _model = GetComponent<Model::SquadsWindowClasses::SquadsWindowModel>();
    }
    auto* friends = GetComponent<ISquadFriendsSource>();
    // Wiring happens once: a second call would subscribe each handler again and deliver events
    // twice. If the view, model or friends source is missing, _wired stays false, and Open and the
    // manager part of OnDestroy then do nothing.
    if (_wired || !_view || !_model || !friends) {
        if (!friends) {
            KLogger::LogError("SquadsWindowPresenter: no friends list beside the window");
        }
        return;
    }
    _manager = &manager;
    // The interface pointer can't tell whether its object still exists. This reference to the same
    // object as a component can, and OnDestroy asks it before touching _manager.
    _managerOwner = dynamic_cast<Engine::MonoBehaviour*>(&manager);
    _topSystemAccess = &topSystemAccess;
    _gameModePopupPresenter = &gameModePopup;
    _friendsSource = friends;
    _wired = true;
    _manager->OnCurrentSquadChangedEvent().Subscribe({this, &SquadsWindowPresenter::SquadChanged});
    _manager->OnPlayersShortProfileReceivedEvent().Subscribe({this, &SquadsWindowPresenter::ShortProfilesReceived});
    _manager->OnPlayersProfileReceivedEvent().Subscribe({this, &SquadsWindowPresenter::SquadProfilesReceived});
    // Statuses come from the manager and from the model, and both end in the same handler, which
    // updates slots and friend rows alike.
    _manager->OnPlayersStatusReceivedEvent().Subscribe({this, &SquadsWindowPresenter::StatusReceived});
    _manager->OnIntentionallyLeftFromSquad().Subscribe({this, &SquadsWindowPresenter::IntentionallyLeftFromSquad});
    _model->OnPlayerStatusReceived().Subscribe({this, &SquadsWindowPresenter::StatusReceived});
    _model->OnMatchmakingStateChanged().Subscribe({this, &SquadsWindowPresenter::MatchmakingStateChanged});
    _model->OnActiveCardsSetChanged().Subscribe({this, &SquadsWindowPresenter::OwnCardSet});
    _model->OnPlayerAvatarChanged().Subscribe({this, &SquadsWindowPresenter::OwnAvatarChanged});
    _model->OnPlayerNicknameChanged().Subscribe({this, &SquadsWindowPresenter::OwnNicknameChanged});
    _model->OnSquadMemberInvited().Subscribe({this, &SquadsWindowPresenter::SquadMemberInvited});
    for (const auto& slot : _squadPlayers) {
        if (SquadPlayerPresenter* live = slot.Get()) {
            live->OnKickBtnPressed.Subscribe({this, &SquadsWindowPresenter::KickPressed});
            live->OnAvatarBtnPressed.Subscribe({this, &SquadsWindowPresenter::AvatarPressed});
        }
    }
}

// Makes the subscriptions that don't depend on Construct: the language and the push channel.
// OnDestroy undoes them before it looks at _wired for the same reason.
void SquadsWindowPresenter::Start() {
    UpdateOnlineCount();
    // The count's text is localized.
    Localization::OnLanguageChange() += {this, &SquadsWindowPresenter::UpdateOnlineCount};
    // Squad requests go nowhere while the push channel is down: the buttons follow its state.
    ClientsSingleton* clients = ClientsSingleton::Instance();
    if (WebSocketClient* socket = clients ? clients->WebSocketClient() : nullptr) {
        // Remembered so that OnDestroy unsubscribes from this very socket, without going through
        // the clients singleton, which may be gone by then.
        _socket = socket;
        ObservableExtensions::Subscribe(socket->State(), ValueChangedDelegate<WebSocketClientState>{
                                                             this, &SquadsWindowPresenter::SocketStateChanged});
    }
}

void SquadsWindowPresenter::SocketStateChanged(WebSocketClientState, WebSocketClientState newState) {
    // Anything but Open, so also connecting or closing, locks the panel.
    _view->SetButtonsPanelInteractable(newState == WebSocketClientState::Open);
}

void SquadsWindowPresenter::OnDestroy() {
    *_alive = false;
    // A duplicate being destroyed must not clear the slot held by the first instance.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    // Following lasts from Open to Close, so there is something to stop only if the window is
    // destroyed while open.
    if (_friendsSource && _opened) {
        _friendsSource->Follow({});
    }
    Localization::OnLanguageChange() -= {this, &SquadsWindowPresenter::UpdateOnlineCount};
    if (WebSocketClient* socket = _socket.Get()) {
        ObservableExtensions::Unsubscribe(socket->State(), ValueChangedDelegate<WebSocketClientState>{
                                                               this, &SquadsWindowPresenter::SocketStateChanged});
    }
    if (!_wired) {
        return;
    }
    // When the whole scene goes down the manager may be destroyed first, and _manager would then
    // point to freed memory.
    if (_managerOwner.Get()) {
        _manager->OnCurrentSquadChangedEvent().Unsubscribe({this, &SquadsWindowPresenter::SquadChanged});
        _manager->OnPlayersShortProfileReceivedEvent().Unsubscribe(
            {this, &SquadsWindowPresenter::ShortProfilesReceived});
        _manager->OnPlayersProfileReceivedEvent().Unsubscribe({this, &SquadsWindowPresenter::SquadProfilesReceived});
        _manager->OnPlayersStatusReceivedEvent().Unsubscribe({this, &SquadsWindowPresenter::StatusReceived});
        _manager->OnIntentionallyLeftFromSquad().Unsubscribe(
            {this, &SquadsWindowPresenter::IntentionallyLeftFromSquad});
    }
}

// Shows the window for the current squad. Without a squad it shows a message and leaves the window
// closed, so whoever opens it has to have the squad created first.
void SquadsWindowPresenter::Open(bool playSound) {
    if (!_wired) {
        return;
    }
    const SquadModel* squad = _model->GetCurrentSquad();
    if (!squad) {
        Toast("UI_POPUP_CREATESQUAD", "SquadWindow");
        return;
    }
    _opened = true;
    OnOpened.Invoke();
    // A player alone in the squad has their own slot filled from the local profile at once, with
    // no wait for the manager to deliver it.
    if (squad->Players.size() <= 1) {
        OwnCardSet();
    }
    _view->Show(playSound);
    // ShowDeckButtonPressed flips the flag, so setting it to true here makes the window open with
    // the decks hidden, whatever was chosen last time.
    _showDeck = true;
    ShowDeckButtonPressed();
    if (const std::shared_ptr<ProfileModel> profile = VT::Profile::Current()) {
        _view->SetCurrentPlayerAvatar(profile->AvatarId().Value());
    }
    // The list known now is shown first, and following starts after it, so the rows exist before
    // any added or removed event is handled.
    FriendsListReceived(_friendsSource->FriendsList());
    // The handlers are kept by the friends source and may be called after this presenter is
    // destroyed; each one checks the reference first.
    const Engine::Ref<SquadsWindowPresenter> self(this);
    _friendsSource->Follow({.ListReceived =
                                [self](const std::vector<ShortProfilePtr>& list) {
                                    if (SquadsWindowPresenter* live = self.Get()) {
                                        live->FriendsListReceived(list);
                                    }
                                },
                            .Added =
                                [self](const ShortProfilePtr& profile) {
                                    if (SquadsWindowPresenter* live = self.Get()) {
                                        live->FriendAdded(profile);
                                    }
                                },
                            .Removed =
                                [self](const ShortProfilePtr& profile) {
                                    if (SquadsWindowPresenter* live = self.Get()) {
                                        live->FriendRemoved(profile);
                                    }
                                }});
}

// Undoes Open. It returns at once when the window isn't open, so SquadChanged and Leave can call
// it without checking.
void SquadsWindowPresenter::Close() {
    if (!_opened) {
        return;
    }
    for (const auto& entry : _friends) {
        if (FriendPresenter* live = entry.Get()) {
            _view->DestroyFriendView(*live);
        }
    }
    // Clears whatever else sits under the holder, beyond the rows tracked in _friends.
    _view->ClearFriendItems();
    _friends.clear();
    _onChatClosed.Invoke();
    _friendsSource->Follow({});
    _view->Hide();
    _model->OnClose();
    OnClosed.Invoke();
    // Returns to the friends tab for the next opening. It also invokes _onChatClosed, which was
    // already invoked above, so its listeners are told twice in one Close.
    SelectFriends();
    _opened = false;
}

// The centre of the presenter: brings slots, chat, texts and buttons in line with the new squad,
// which is null when the player has none. It also runs for small changes in the same squad, such
// as one member becoming ready. IntentionallyLeft and ConnectionError are read near the top and
// reset further down, so that order matters.
void SquadsWindowPresenter::SquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad) {
    if (!newSquad) {
        Close();
        _view->TryHideLeaveSquadWindow();
        _view->RemoveTeamBattleNotifications();
        // An explanation is due only if there was a squad, the player didn't choose to leave, and
        // team mode is still the selected mode.
        if (oldSquad && !IntentionallyLeft && _gameModePopupPresenter &&
            _gameModePopupPresenter->CurrentGameMode() == MainMenu::Squad::Presenter::SquadManagerPresenter::TeamMode) {
            // A leader can't have been kicked, so the loss of their own squad, like a forced exit,
            // counts as the squad being removed. The message is held back after a connection
            // error, where ShowLeaveErrorMessage has already spoken.
            if (SameId(oldSquad->LeaderId, CurrentUserId()) || _forceExitFromSquad) {
                if (!ConnectionError) {
                    _view->ShowSquadRemovedMessage();
                }
                _forceExitFromSquad = false;
            } else if (!oldSquad->LeaderId.empty()) {
                // Kicked: the dialog names the leader.
                _model->GetShortProfile(oldSquad->LeaderId,
                                        [self = Engine::Ref<SquadsWindowPresenter>(this)](ShortProfilePtr leader) {
                                            if (SquadsWindowPresenter* live = self.Get(); live && leader) {
                                                live->_view->ShowKickedFromSquadWindow(leader->Nickname);
                                            }
                                        });
            }
        }
    }
    const std::string newId = newSquad ? newSquad->Id : std::string();
    // An empty id never counts as the same squad, so losing the squad takes the clearing branch
    // below too.
    const bool sameSquad = !newId.empty() && oldSquad && SameId(newId, oldSquad->Id);
    if (!newId.empty()) {
        ConnectionError = false;
    }
    // Slots are wiped only when the squad is another one. On an update of the same squad they keep
    // their data, which avoids an empty flash and lets UpdateSlots move a member up.
    if (!sameSquad) {
        for (const auto& slot : _squadPlayers) {
            if (SquadPlayerPresenter* live = slot.Get()) {
                live->Clear();
            }
        }
        IntentionallyLeft = false;
        _onChatDispose.Invoke();
    }
    // A static empty list lets the conditional expressions below refer to a vector in both cases,
    // without copying the squad's lists.
    static const std::vector<std::string> none;
    UpdateSlots(newSquad ? newSquad->Players : none, newSquad ? newSquad->ReadyPlayers : none,
                newSquad ? newSquad->LeaderId : std::string());
    if (newId.empty()) {
        _model->ChangePreviousSquadId("");
    } else {
        const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
        // The id kept in the profile tells a new squad from one the player was already in, so a
        // repeated update doesn't begin a new chat. Chat init below runs on each update that has a
        // squad id.
        if (profile && profile->PrevSquadId != newId) {
            _onCreatedNewChat.Invoke();
            _model->ChangePreviousSquadId(newId);
        }
        _onChatInit.Invoke();
        if (newSquad->Players.size() <= 1) {
            OwnCardSet();
        }
    }
    const std::size_t count = newSquad ? newSquad->Players.size() : 0;
    const std::size_t ready = newSquad ? newSquad->ReadyPlayers.size() : 0;
    const bool leaderReady = newSquad && Contains(newSquad->ReadyPlayers, newSquad->LeaderId);
    const bool localReady = newSquad && Contains(newSquad->ReadyPlayers, CurrentUserId());
    // True also for no squad and for an empty ready list. With three members of whom two are ready
    // it is true, and the local player sees WaitingForPlayers if ready, otherwise StartMatch. With
    // three of three it is false, and CancelMatch shows.
    const bool notAllReady = !newSquad || ready < 1 || ready != count;
    _view->SetWaitingText(leaderReady);
    _view->SetReadyText(count <= 1);
    _view->SetActiveCardsCategory(count > 1);
    // A found match outranks everything, and a running search outranks the ready list, so a
    // member's readiness dropping during a search doesn't bring the start button back.
    if (_matchFound) {
        _view->SetViewState(SquadsWindowViewState::MatchFound);
    } else if (notAllReady && !_searching) {
        _view->SetViewState(localReady ? SquadsWindowViewState::WaitingForPlayers : SquadsWindowViewState::StartMatch);
    } else {
        _view->SetViewState(SquadsWindowViewState::CancelMatch);
    }
}

// Gives slot i the member at position i and empties the rest. Just ids, ready marks and the leader
// mark are set here; names and decks follow in ShortProfilesReceived and SquadProfilesReceived,
// which match on the awaited id. Members beyond the number of slots aren't shown.
void SquadsWindowPresenter::UpdateSlots(const std::vector<std::string>& players, const std::vector<std::string>& ready,
                                        const std::string& leaderId) {
    const std::size_t n = players.size();
    const std::size_t s = _squadPlayers.size();
    for (std::size_t i = 0; i < s; ++i) {
        SquadPlayerPresenter* slot = _squadPlayers[i].Get();
        if (!slot) {
            continue;
        }
        if (i < n) {
            const std::string& id = players[i];
            // Must be read before the new id is set: it tells whether the slot was empty until
            // now, and only then does the loading animation start.
            if (slot->AwaitingProfileId().empty()) {
                slot->SetLoadingAnimation(true);
            }
            slot->SetAwaitingProfileId(id);
            slot->SetState(ContainsIgnoringCase(ready, id) ? SquadPlayerState::Ready : SquadPlayerState::NotReady);
            slot->SetLeader(SameId(id, leaderId));
            // The second argument is true when there are at least as many members as slots, so no
            // slot is free.
            slot->SetPosition(static_cast<std::int32_t>(i), n >= s);
            continue;
        }
        slot->SetAwaitingProfileId("");
        slot->SetState(SquadPlayerState::Empty);
        // A member who left from the middle: the next one's data moves up until its own profile comes.
        const ShortProfilePtr held = slot->Model().GetData();
        // With members A, B, C in three slots, B leaves and the list becomes A, C. Slot 1 now
        // awaits C, while slot 2 is emptied but still holds C's data; C is still a member, so the
        // data goes to slot 1. Had C left, the id would not be in the list and nothing would move.
        if (held && i > 0 && ContainsIgnoringCase(players, held->UserId)) {
            if (SquadPlayerPresenter* previous = _squadPlayers[i - 1].Get()) {
                previous->SetData(held);
            }
        }
    }
}

// Keeps the two search flags. Complete and None change the flags but not the buttons; those follow
// with the next squad update.
void SquadsWindowPresenter::MatchmakingStateChanged(MatchmakingState state) {
    // Set before anything else, so if withdrawing readiness below leads straight into
    // SquadChanged, that already sees the match as found.
    _matchFound = state == MatchmakingState::Placing;
    switch (state) {
    case MatchmakingState::Preparing:
    case MatchmakingState::SearchRequested:
        _searching = true;
        break;
    case MatchmakingState::Placing:
        // The search has done its work once a match is being placed, so the ready mark is taken
        // back. The checks avoid a request without a squad or when the mark is already off.
        if (_model->GetCurrentSquad() && _model->CurrentPlayerIsReady()) {
            _model->ChangeReadiness(false);
        }
        _searching = false;
        break;
    case MatchmakingState::None:
    case MatchmakingState::Complete:
        _searching = false;
        break;
    case MatchmakingState::Searching:
        // Searching leaves _searching as the earlier states set it.
        break;
    }
    if (_matchFound) {
        _view->SetViewState(SquadsWindowViewState::MatchFound);
    } else if (_searching) {
        _view->SetViewState(SquadsWindowViewState::CancelMatch);
    }
}

void SquadsWindowPresenter::ShortProfilesReceived(const MainMenu::Squad::Model::ShortProfiles& profiles) {
    // The ranks may arrive later, so the profiles are captured by value and the presenter by a
    // checked reference. Slots are matched when the answer comes, so a slot given to someone else
    // meanwhile doesn't take the old member's data.
    const auto apply = [self = Engine::Ref<SquadsWindowPresenter>(this), profiles](const MainMenu::RankMap& ranks) {
        SquadsWindowPresenter* live = self.Get();
        if (!live) {
            return;
        }
        for (const auto& profile : profiles) {
            if (!profile) {
                continue;
            }
            const auto rank = ranks.find(profile->UserId);
            for (const auto& slot : live->_squadPlayers) {
                SquadPlayerPresenter* each = slot.Get();
                if (each && SameId(each->AwaitingProfileId(), profile->UserId)) {
                    each->SetData(profile);
                    // A rank of -1 stands for a player who isn't in the rank map.
                    each->SetTopRank(rank == ranks.end() ? -1 : rank->second);
                }
            }
        }
    };
    if (_topSystemAccess) {
        _topSystemAccess->GetTopRanks(profiles, apply);
    } else {
        // With no rank service the profiles are applied at once and everyone gets -1.
        apply({});
    }
}

// Fills the slots with full profiles and rebuilds the category sums from them. The sums cover the
// members in this delivery that have a slot, and replace the previous numbers.
void SquadsWindowPresenter::SquadProfilesReceived(const MainMenu::Squad::Model::SquadProfiles& profiles) {
    std::vector<std::string> cards;
    for (const auto& profile : profiles) {
        if (!profile) {
            continue;
        }
        for (const auto& slot : _squadPlayers) {
            SquadPlayerPresenter* each = slot.Get();
            if (each && SameId(each->AwaitingProfileId(), profile->UserId)) {
                each->SetShortProfileData(profile);
                const std::vector<std::string> ids = each->GetCards();
                cards.insert(cards.end(), ids.begin(), ids.end());
            }
        }
    }
    _view->UpdateCardsCategoryView(&cards);
}

// Refreshes the local player's slot from the current profile, then sums the cards of all slots. It
// serves a changed card set as well as a player alone in a squad, and does nothing until the
// profile is loaded.
void SquadsWindowPresenter::OwnCardSet() {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    if (!profile) {
        return;
    }
    std::vector<std::string> cards;
    for (const auto& slot : _squadPlayers) {
        SquadPlayerPresenter* each = slot.Get();
        if (!each) {
            continue;
        }
        if (SameId(each->AwaitingProfileId(), profile->UserId)) {
            each->SetData(std::make_shared<ShortProfileModel>(ShortProfileModel::FromProfileModel(*profile)));
            each->SetShortProfileData(SquadPlayerProfileModel::FromProfileModel(profile));
        }
        const std::vector<std::string> ids = each->GetCards();
        cards.insert(cards.end(), ids.begin(), ids.end());
    }
    _view->UpdateCardsCategoryView(&cards);
}

// Updates just the picture in the player's own slot, found by the awaited id, so it works even if
// that slot's profile hasn't come yet.
void SquadsWindowPresenter::OwnAvatarChanged(std::int32_t avatarId) {
    const std::string own = CurrentUserId();
    for (const auto& slot : _squadPlayers) {
        if (SquadPlayerPresenter* each = slot.Get(); each && SameId(each->AwaitingProfileId(), own)) {
            each->SerAvatarId(avatarId);
        }
    }
}

void SquadsWindowPresenter::OwnNicknameChanged(const std::string& nickname) {
    const std::string own = CurrentUserId();
    for (const auto& slot : _squadPlayers) {
        if (SquadPlayerPresenter* each = slot.Get(); each && SameId(each->AwaitingProfileId(), own)) {
            each->SerNickname(nickname);
        }
    }
}

// Brings the rows in line with the friends and social friends together, reusing rows that are
// still valid. With friends A, B, social friends B, C and rows A, D: D is destroyed, A refreshed,
// B and C created.
void SquadsWindowPresenter::FriendsListReceived(const std::vector<ShortProfilePtr>& friends) {
    std::vector<ShortProfilePtr> merged = friends;
    const std::vector<ShortProfilePtr> social = _friendsSource->SocialFriends();
    merged.insert(merged.end(), social.begin(), social.end());
    const auto listed = [&merged](const std::string& userId) {
        return std::any_of(merged.begin(), merged.end(),
                           [&](const ShortProfilePtr& p) { return p && p->UserId == userId; });
    };
    std::erase_if(_friends, [&](const Engine::Ref<FriendPresenter>& entry) {
        FriendPresenter* live = entry.Get();
        if (!live) {
            return true;
        }
        if (listed(live->ProfileId())) {
            return false;
        }
        _view->DestroyFriendView(*live);
        return true;
    });
    std::vector<std::string> ids;
    for (const ShortProfilePtr& profile : merged) {
        if (!profile) {
            continue;
        }
        ids.push_back(profile->UserId);
        const auto existing =
            std::find_if(_friends.begin(), _friends.end(), [&](const Engine::Ref<FriendPresenter>& e) {
                return e.Get() && e->ProfileId() == profile->UserId;
            });
        // Someone in both lists is found here the second time round and refreshed, so no second
        // row appears. Their id does go into ids twice.
        if (existing != _friends.end()) {
            (*existing)->SetProfile(profile, false);
        } else if (FriendPresenter* entry = CreateFriend(profile)) {
            _friends.emplace_back(entry);
        }
    }
    // Asked last, because StatusReceived ignores a status for which it finds neither slot nor row.
    _model->GetPlayersStatuses(ids);
}

// The signals are connected once, when the row is made. Rows that are reused must not pass through
// here again, or each press would be handled twice.
FriendPresenter* SquadsWindowPresenter::CreateFriend(const ShortProfilePtr& profile) {
    FriendPresenter* entry = _view->CreateFriendView(profile);
    if (entry) {
        entry->OnAvatarPressed.Subscribe({this, &SquadsWindowPresenter::AvatarPressed});
        entry->OnInvitePressed.Subscribe({this, &SquadsWindowPresenter::InvitePressed});
        entry->OnRecommendedPressed.Subscribe({this, &SquadsWindowPresenter::RecommendPressed});
    }
    return entry;
}

void SquadsWindowPresenter::RemoveFriendEntry(const std::string& userId) {
    std::erase_if(_friends, [&](const Engine::Ref<FriendPresenter>& entry) {
        FriendPresenter* live = entry.Get();
        if (!live || live->ProfileId() != userId) {
            // Rows whose object is already gone are swept out in the same pass; living rows of
            // other users stay.
            return !live;
        }
        _view->DestroyFriendView(*live);
        return true;
    });
}

void SquadsWindowPresenter::FriendAdded(const ShortProfilePtr& profile) {
    if (!profile) {
        return;
    }
    // An old row for the same user goes first, so a repeated event can't leave two rows for one
    // friend.
    RemoveFriendEntry(profile->UserId);
    if (FriendPresenter* entry = CreateFriend(profile)) {
        _friends.emplace_back(entry);
    }
    _model->GetPlayersStatuses({profile->UserId});
}

void SquadsWindowPresenter::FriendRemoved(const ShortProfilePtr& profile) {
    if (profile) {
        RemoveFriendEntry(profile->UserId);
    }
}

// One person can be both a squad member and a friend, so slots and rows are both searched. Sorting
// and counting run only if a row changed, as slots play no part in either.
void SquadsWindowPresenter::StatusReceived(PlayerStatus status, const std::string& playerId) {
    for (const auto& slot : _squadPlayers) {
        SquadPlayerPresenter* each = slot.Get();
        // An empty slot awaits "", which must not match a status that arrives with an empty id.
        if (each && !each->AwaitingProfileId().empty() && SameId(each->AwaitingProfileId(), playerId)) {
            each->SetPlayerStatus(status);
        }
    }
    bool updated = false;
    for (const auto& entry : _friends) {
        if (FriendPresenter* live = entry.Get(); live && SameId(live->ProfileId(), playerId)) {
            live->SetPlayerStatus(status);
            updated = true;
        }
    }
    if (updated) {
        SortFriends();
        UpdateOnlineCount();
    }
}

void SquadsWindowPresenter::SortFriends() {
    // The comparison below uses the references without checking them, so dead ones have to go
    // before the sort.
    std::erase_if(_friends, [](const Engine::Ref<FriendPresenter>& e) { return !e.Get(); });
    // A status without an entry in the table weighs 0.
    const auto weight = [this](PlayerStatus status) {
        const auto found = _statusWeight.find(status);
        return found == _statusWeight.end() ? 0 : found->second;
    };
    const TextCollator nicknames(Localization::GetCulture());
    // Higher weight comes first, then the more recent last seen time, then the nickname in the
    // order of the current language. Of two friends with equal weight, one seen at 10:00 stands
    // above one seen at 09:00. Complete equals keep their order, so rows don't jump on each
    // status.
    std::stable_sort(_friends.begin(), _friends.end(),
                     [&](const Engine::Ref<FriendPresenter>& a, const Engine::Ref<FriendPresenter>& b) {
                         const std::int32_t wa = weight(a->GetStatus());
                         const std::int32_t wb = weight(b->GetStatus());
                         // Each key decides both ways before the next is read.
                         if (wa > wb) {
                             return true;
                         }
                         if (wa < wb) {
                             return false;
                         }
                         const DateTime seenA = a->Model()->GetLastSeen();
                         const DateTime seenB = b->Model()->GetLastSeen();
                         if (seenA > seenB) {
                             return true;
                         }
                         if (seenA < seenB) {
                             return false;
                         }
                         return nicknames.Compare(a->Model()->GetNickname(), b->Model()->GetNickname()) < 0;
                     });
    // The order on screen follows the order of the child objects, so the sorted list is copied
    // onto the siblings.
    for (std::size_t i = 0; i < _friends.size(); ++i) {
        _friends[i]->transform().SetSiblingIndex(static_cast<int>(i));
    }
}

void SquadsWindowPresenter::UpdateOnlineCount() {
    std::int32_t online = 0;
    for (const auto& entry : _friends) {
        if (const FriendPresenter* live = entry.Get()) {
            const PlayerStatus status = live->GetStatus();
            // Every status except Unknown and Offline counts as online, so a friend in a match is
            // counted as well, and a new row counts once its status has come.
            online += status != PlayerStatus::Unknown && status != PlayerStatus::Offline ? 1 : 0;
        }
    }
    if (_view) {
        _view->UpdateOnlineFriendsCount(online);
    }
}

void SquadsWindowPresenter::ShowDeckButtonPressed() {
    _showDeck = !_showDeck;
    _view->SetActiveShowDeckBtn(_showDeck);
    for (const auto& slot : _squadPlayers) {
        if (SquadPlayerPresenter* each = slot.Get()) {
            each->SetActiveDeck(_showDeck);
        }
    }
}

// Locks the buttons against a second press, then lets the connection quality decide: Optimal goes
// ahead, Suboptimal asks the player first, and anything else is refused. Each path that doesn't
// become ready must unlock the buttons itself.
void SquadsWindowPresenter::ReadyButtonPressed() {
    _view->SetButtonsPanelInteractable(false);
    const Engine::Ref<SquadsWindowPresenter> self(this);
    switch (CurrentLatencyQuality()) {
    case LatencyQuality::Optimal:
        BecomeReady();
        break;
    case LatencyQuality::Suboptimal:
        _view->ShowBadConnectionWindow(
            [self](bool) {
                if (SquadsWindowPresenter* live = self.Get()) {
                    live->BecomeReady();
                }
            },
            [self] {
                if (SquadsWindowPresenter* live = self.Get()) {
                    live->_view->SetButtonsPanelInteractable(true);
                    const ApplicationSingleton* application = ApplicationSingleton::Instance();
                    // StopSearch is reached through the concrete class, so the cast skips this
                    // step when there is no matchmaking or it is another implementation.
                    if (auto* search =
                            dynamic_cast<VT::Model::Matchmaking*>(application ? application->Matchmaking() : nullptr)) {
                        search->StopSearch();
                    }
                }
            });
        break;
    default:
        _view->ShowConnectBlockWindow();
        _view->SetButtonsPanelInteractable(true);
        _model->SendProhibitedLatencyMessage();
        break;
    }
}

void SquadsWindowPresenter::BecomeReady() {
    _model->ChangeReadiness(true);
    // A leader with no other members has nobody to wait for, so the window closes right after the
    // readiness is sent. In a larger squad it stays open to show who is ready.
    if (_model->CurrentPlayerIsAloneAndLeader()) {
        Close();
    }
    _onReadyButtonPressed.Invoke();
}

void SquadsWindowPresenter::NotReadyButtonPressed() {
    _view->SetButtonsPanelInteractable(false);
    _model->ChangeReadiness(false);
    // Someone alone gets the start button back at once, which also unlocks the panel, and the
    // search is stopped directly. In a larger squad the panel stays locked until a later state
    // change sets the view.
    if (_model->CurrentPlayerIsAloneAndLeader()) {
        _view->SetViewState(SquadsWindowViewState::StartMatch);
        _model->StopSearchTeamBattle();
    }
}

void SquadsWindowPresenter::LeaveSquadFromButton() {
    const ApplicationSingleton* application = ApplicationSingleton::Instance();
    const VT::Matchmaking* search = application ? application->Matchmaking() : nullptr;
    // A missing application or matchmaking counts as no search, and the leave question is shown.
    if (search && search->State() != MatchmakingState::None) {
        // While searching the button only withdraws readiness, which stops the squad's search.
        _model->ChangeReadiness(false);
        return;
    }
    TryShowLeaveSquadWindow(nullptr);
}

void SquadsWindowPresenter::TryShowLeaveSquadWindow(std::function<void()> onCanceled) {
    // Leaving a squad of one affects nobody else, so it happens without a question, and onCanceled
    // isn't called.
    if (_model->CurrentPlayerIsAloneAndLeader()) {
        Leave();
        return;
    }
    const Engine::Ref<SquadsWindowPresenter> self(this);
    _view->ShowLeaveSquadWindow(
        [self] {
            if (SquadsWindowPresenter* live = self.Get()) {
                live->Leave();
            }
        },
        std::move(onCanceled));
}

void SquadsWindowPresenter::Leave() {
    // Must be set before the request: the squad's end comes back through SquadChanged, which would
    // otherwise tell the player that the squad was removed or that they were kicked.
    IntentionallyLeft = true;
    Close();
    // The callback handles failure. ConnectionError then keeps SquadChanged from adding a second
    // message about the same trouble, until a squad with an id arrives and clears it.
    _model->LeaveSquad([self = Engine::Ref<SquadsWindowPresenter>(this)] {
        if (SquadsWindowPresenter* live = self.Get()) {
            live->_view->ShowLeaveErrorMessage();
            live->ConnectionError = true;
            live->_model->ChangeReadiness(false);
        }
    });
}

void SquadsWindowPresenter::KickPressed(const ShortProfilePtr& member) {
    if (!member) {
        return;
    }
    // The id is copied into the callback, so the answer concerns the member who was pressed even
    // if the slot shows someone else by the time the player confirms.
    _view->ShowKickPlayerWindow(member, [self = Engine::Ref<SquadsWindowPresenter>(this), id = member->UserId] {
        if (SquadsWindowPresenter* live = self.Get()) {
            live->_model->KickFromSquad(id);
        }
    });
}

void SquadsWindowPresenter::AvatarPressed(const ShortProfilePtr& member) {
    _view->OpenProfileWindow(member);
}

void SquadsWindowPresenter::InvitePressed(const std::string& userId) {
    // Checked before sending, so a full squad gives the player a message and no invitation goes
    // out.
    if (_model->IsSquadFull()) {
        _view->ShowSquadIsFullMessage();
        return;
    }
    _model->InvitePlayer(userId);
}

void SquadsWindowPresenter::RecommendPressed(const std::string& nickname, const std::string& userId,
                                             std::int64_t rating) {
    _model->RecommendedFriend(nickname, userId, rating);
}

void SquadsWindowPresenter::SquadMemberInvited() {
    // The event comes from the model and can arrive with the window closed, when no message is
    // wanted.
    if (_opened) {
        _view->ShowInviteSentMessage();
    }
}

// Switching tabs also tells the chat that it is no longer on show; SelectChat is the counterpart.
// Use these and not the view's own methods, or the chat's listeners miss the change.
void SquadsWindowPresenter::SelectFriends() {
    _view->SelectFriends();
    _onChatClosed.Invoke();
}

void SquadsWindowPresenter::SelectChat() {
    _view->SelectChat();
    _onChatOpened.Invoke();
}

} // namespace VT::MainMenuClasses::SquadsWindow
