/*
 * Turns squad invitations into pop-ups that are queued one behind another, and sends the player's
 * answer back to the squad service. The model waits for the squad and profile data, then relays
 * invitation changes and failed accepts as its own events. The queue presenter listens to those
 * events, builds a pop-up per squad, opens the front one and disposes of pop-ups whose invitation
 * has gone. A pressed button travels the other way, from pop-up to presenter to model to service.
 * The last class stands apart from the queue: it holds one invitation and answers it through the
 * service itself.
 */
#include "menu/squads/SquadInvitations.h"

#include "backend/client/ServiceManager.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/services/SquadService.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/SquadsWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenuClasses::SquadsWindow {

namespace {

// Without a WarningWindow instance the message is dropped. The key is looked up in the
// localization here, so callers pass text keys and not finished text.
void InviteToast(std::string_view key, const std::string& source) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, Localization::GetText(key), Shell::WarningWindow::WarningType::MESSAGE,
                             source, nullptr, nullptr, Shell::WarningWindow::WarningIcon::NONE,
                             Shell::WarningWindow::WatningFont::Novarese);
    }
}

} // namespace

// The time left as a fraction of 30 seconds: 15 seconds give 0.5 and 30 give 1. The cast comes
// before the division, so fractions survive. The result is not limited here, and a caller that
// needs a fixed range has to clamp it.
float CalculateInviteRemaining(const SquadInviteStateModel& state, const DateTime& now) {
    return static_cast<float>(state.SecondsUntilExpire(now)) / 30.0F;
}

// The model.

void SquadInviteMessageModel::Start() {
    StartCoroutine(StartUp());
}

// The service is compared on each update because the live instance can appear, vanish or be
// replaced while this model exists.
void SquadInviteMessageModel::Update() {
    FollowService();
}

// Moves the failed-accept subscription to the service that is live now. _service is a plain
// pointer and cannot tell whether its object still exists, so _serviceRegistry, the ServiceManager
// it was taken under, stands in as the sign of life.
void SquadInviteMessageModel::FollowService() {
    Transport::SquadService* live = Transport::SquadService::Live();
    // An equal pointer is not enough: a new service could sit at the old one's address. The early
    // return therefore also asks that the registry still exists, or that there is no service on
    // either side.
    if (live == _service && (_serviceRegistry.Get() || !_service)) {
        return;
    }
    // If the registry has gone, the old service is not touched at all, since the pointer may
    // dangle; the subscription is then simply forgotten.
    if (_service && _serviceRegistry.Get()) {
        _service->OnInviteAcceptedFailed.Unsubscribe({this, &SquadInviteMessageModel::AcceptFailed});
    }
    _service = live;
    _serviceRegistry = live ? ServiceManager::Instance() : nullptr;
    if (_service) {
        _service->OnInviteAcceptedFailed.Subscribe({this, &SquadInviteMessageModel::AcceptFailed});
    }
}

// Runs as a coroutine until both the squad and a loaded current profile exist. Until it gets past
// the waits, _squad is unset and no invitation events are relayed.
Engine::Task<> SquadInviteMessageModel::StartUp() {
    Engine::WaitUntil squadReady([] { return VT::Squad::Instance() != nullptr; });
    co_await squadReady;
    Engine::WaitUntil profileReady([] { return VT::Profile::Instance() && VT::Profile::Instance()->CurrentProfile(); });
    co_await profileReady;
    _squad = VT::Squad::Instance();
    _squad->OnInviteReceived.Subscribe({this, &SquadInviteMessageModel::InviteAdded});
    _squad->OnInviteRemoved.Subscribe({this, &SquadInviteMessageModel::InviteRemoved});
    _squad->OnInvitesCleared.Subscribe({this, &SquadInviteMessageModel::InvitesCleared});
    // Empties the listeners' queues before the pending invitations are replayed, so the replay
    // starts from nothing.
    OnSquadInvitesClearedEvent.Invoke();
    // Invitations received before the menu was ready get their pop-ups too.
    const std::vector<InvitePtr> pending = _squad->SquadInvites();
    // The loop walks a copy of the list, so a handler that changes the squad's invitations cannot
    // invalidate the iteration. The replay goes through InviteAdded and so gets the same filtering
    // as a fresh invitation.
    for (const InvitePtr& invite : pending) {
        InviteAdded(invite);
    }
}

void SquadInviteMessageModel::OnDestroy() {
    // If the object is destroyed while StartUp is still waiting, _squad is empty and there is
    // nothing to unsubscribe.
    if (VT::Squad* squad = _squad.Get()) {
        squad->OnInviteReceived.Unsubscribe({this, &SquadInviteMessageModel::InviteAdded});
        squad->OnInviteRemoved.Unsubscribe({this, &SquadInviteMessageModel::InviteRemoved});
        squad->OnInvitesCleared.Unsubscribe({this, &SquadInviteMessageModel::InvitesCleared});
    }
    if (_service && _serviceRegistry.Get()) {
        _service->OnInviteAcceptedFailed.Unsubscribe({this, &SquadInviteMessageModel::AcceptFailed});
    }
    _service = nullptr;
}

// Drops a null invitation and one for the squad the player is already in. Listeners of the added
// event can therefore rely on a non-null invitation.
void SquadInviteMessageModel::InviteAdded(const InvitePtr& invite) {
    const VT::Squad* squad = _squad.Get();
    const SquadModel* current = squad ? squad->CurrentSquad() : nullptr;
    if (!invite || (current && current->Id == invite->Squad.Id)) {
        return;
    }
    OnSquadInviteAddedEvent.Invoke(invite);
}

void SquadInviteMessageModel::InviteRemoved(const InvitePtr& invite) {
    OnSquadInviteRemovedEvent.Invoke(invite);
}

void SquadInviteMessageModel::InvitesCleared() {
    OnSquadInvitesClearedEvent.Invoke();
}

// Two errors have an event of their own; any other error ends here without a message.
void SquadInviteMessageModel::AcceptFailed(Transport::SquadInviteError error, const std::string&) {
    if (error == Transport::SquadInviteError::SquadNotFound) {
        OnSquadNotFoundEvent.Invoke();
    } else if (error == Transport::SquadInviteError::FullLobby) {
        OnSquadIsFullEvent.Invoke();
    }
}

// The answer goes to the service live at this moment, not to the remembered _service. No callback
// is passed: a failed accept comes back through AcceptFailed. With no live service the request is
// dropped.
void SquadInviteMessageModel::AcceptInvite(const std::string& squadId) {
    if (Transport::SquadService* service = Transport::SquadService::Live()) {
        service->AcceptInvite(squadId, nullptr);
    }
}

void SquadInviteMessageModel::DeclineInvite(const std::string& squadId) {
    if (Transport::SquadService* service = Transport::SquadService::Live()) {
        service->DeclineInvite(squadId, nullptr);
    }
}

// Completes once the leave request has finished, or at once when no service is live. The returned
// handle is kept in a local so that it lasts through the wait.
Engine::Task<> SquadInviteMessageModel::LeaveSquad() {
    if (Transport::SquadService* service = Transport::SquadService::Live()) {
        auto leave = service->LeaveSquad(nullptr);
        co_await *leave;
    }
}

// Asks the current Squad instance and not _squad, so the answer does not depend on StartUp having
// finished.
bool SquadInviteMessageModel::CurrentPlayerInSquad() const {
    const VT::Squad* squad = VT::Squad::Instance();
    return squad && squad->CurrentSquad();
}

// One pop-up.

void SquadInviteMessagePopupPresenter::Start() {
    // The listeners hold a Ref and not a bare this, so a click that arrives after the pop-up is
    // destroyed finds null and does nothing.
    const Engine::Ref<SquadInviteMessagePopupPresenter> self(this);
    if (Engine::Button* accept = _acceptButton.Get()) {
        accept->onClick().AddListener([self] {
            if (SquadInviteMessagePopupPresenter* live = self.Get()) {
                live->AcceptPressed();
            }
        });
    }
    if (Engine::Button* decline = _declineButton.Get()) {
        decline->onClick().AddListener([self] {
            if (SquadInviteMessagePopupPresenter* live = self.Get()) {
                live->DeclinePressed();
            }
        });
    }
}

// Gives the squad's players to the member cards by position and then asks for their profiles. The
// ids must be set before the request, because ProfilesReceived uses them to tell which card waits
// for whom.
void SquadInviteMessagePopupPresenter::Init(InvitePtr invite) {
    _data = std::move(invite);
    if (!_data) {
        return;
    }
    const std::vector<std::string>& players = _data->Squad.Players;
    // The shorter list sets the limit: with two players and three cards, the third card keeps an
    // empty awaited id and is later shown as empty; players beyond the cards are not shown.
    for (std::size_t i = 0; i < players.size() && i < _squadPlayers.size(); ++i) {
        if (SquadPlayerPresenter* entry = _squadPlayers[i].Get()) {
            entry->SetAwaitingProfileId(players[i]);
        }
    }
    ProfileService* profiles = ServiceManager::GetService<ProfileService>().Get();
    if (!profiles) {
        // Without a profile service this still marks the unused cards as empty; cards waiting for
        // a player stay as they are.
        ProfilesReceived(nullptr);
        return;
    }
    // The reply can outlive the pop-up. The callback shares ownership of the alive flag, so it can
    // read the flag before it touches self.
    profiles->GetShortProfiles(players,
                               [alive = _alive, self = this](bool, const IProfileService::ShortProfileList& list) {
                                   if (*alive) {
                                       self->ProfilesReceived(list ? &*list : nullptr);
                                   }
                               });
}

// A null list means that no profiles came. Cards are filled by matching user ids and not by
// position, so the order of the reply does not matter, and a player missing from it leaves that
// card waiting.
void SquadInviteMessagePopupPresenter::ProfilesReceived(const std::vector<ShortProfilePtr>* profiles) {
    for (const auto& slot : _squadPlayers) {
        SquadPlayerPresenter* entry = slot.Get();
        if (!entry) {
            continue;
        }
        if (entry->AwaitingProfileId().empty()) {
            entry->SetState(SquadPlayerState::Empty);
            continue;
        }
        if (!profiles) {
            continue;
        }
        const auto found = std::find_if(profiles->begin(), profiles->end(), [&](const ShortProfilePtr& p) {
            return p && StringExtensions::strcmpic(p->UserId, entry->AwaitingProfileId());
        });
        if (found == profiles->end()) {
            continue;
        }
        entry->SetLoadingAnimation(false);
        entry->SetData(*found);
        entry->SetLeader(StringExtensions::strcmpic(_data->Squad.LeaderId, (*found)->UserId));
        entry->SetState(SquadPlayerState::Ready);
    }
}

// Redraws the timer bars by scaling them along x. It does not close the pop-up when time runs out;
// that is left to the removal of the invitation.
void SquadInviteMessagePopupPresenter::Update() {
    if (!_data) {
        return;
    }
    const float remaining = std::clamp(CalculateInviteRemaining(_data->State, UtcNow()), -1.0F, 0.0F);
    for (const auto& image : _timersImage) {
        if (Engine::Image* bar = image.Get()) {
            bar->transform().setLocalScale({remaining, 1.0F, 1.0F});
        }
    }
}

// Shown while open, which registers it with the menu's windows, so that the back button reaches it.
// Shown, the pop-up is a registered window (the back button reaches it); its animator plays the show and hide.
void SquadInviteMessagePopupPresenter::Open() {
    _open = true;
    gameObject().SetActive(true);
    if (Shell::IWindowAnimator* animator = GetComponent<Shell::IWindowAnimator>()) {
        animator->ShowWindow();
    }
}

// An answered pop-up is closed by its button handler and again by Dispose, so this has to bear
// being called twice.
void SquadInviteMessagePopupPresenter::Close() {
    _open = false;
    if (Shell::IWindowAnimator* animator = GetComponent<Shell::IWindowAnimator>()) {
        animator->HideWindow();
    }
    gameObject().SetActive(false);
}

void SquadInviteMessagePopupPresenter::AcceptPressed() {
    OnAcceptPressed.Invoke(SquadId());
    Close();
}

void SquadInviteMessagePopupPresenter::DeclinePressed() {
    OnDeclinePressed.Invoke(SquadId());
    Close();
}

// The queue.

void SquadInviteMessagePresenter::Awake() {
    // The model is looked up on the same object. Subscribing in Awake puts the handlers in place
    // before the model's Start begins StartUp, whose replayed invitations would otherwise reach
    // nobody.
    _model = GetComponent<SquadInviteMessageModel>();
    if (SquadInviteMessageModel* model = _model.Get()) {
        model->OnSquadInviteAddedEvent.Subscribe({this, &SquadInviteMessagePresenter::InviteAdded});
        model->OnSquadInviteRemovedEvent.Subscribe({this, &SquadInviteMessagePresenter::InviteRemoved});
        model->OnSquadInvitesClearedEvent.Subscribe({this, &SquadInviteMessagePresenter::ClearInvites});
        model->OnSquadIsFullEvent.Subscribe({this, &SquadInviteMessagePresenter::SquadIsFull});
        model->OnSquadNotFoundEvent.Subscribe({this, &SquadInviteMessagePresenter::SquadNotFound});
    }
}

void SquadInviteMessagePresenter::OnDestroy() {
    if (SquadInviteMessageModel* model = _model.Get()) {
        model->OnSquadInviteAddedEvent.Unsubscribe({this, &SquadInviteMessagePresenter::InviteAdded});
        model->OnSquadInviteRemovedEvent.Unsubscribe({this, &SquadInviteMessagePresenter::InviteRemoved});
        model->OnSquadInvitesClearedEvent.Unsubscribe({this, &SquadInviteMessagePresenter::ClearInvites});
        model->OnSquadIsFullEvent.Unsubscribe({this, &SquadInviteMessagePresenter::SquadIsFull});
        model->OnSquadNotFoundEvent.Unsubscribe({this, &SquadInviteMessagePresenter::SquadNotFound});
    }
}

// Keeps one pop-up per squad: a second invitation from the same squad is ignored while the first
// has its pop-up. With invitations from A and then B, A stays at the front and B waits behind it.
void SquadInviteMessagePresenter::InviteAdded(const InvitePtr& invite) {
    const bool shown = std::any_of(_currentPopups.begin(), _currentPopups.end(), [&](const auto& popup) {
        return popup.Get() && popup->SquadId() == invite->Squad.Id;
    });
    Engine::Transform* holder = _popupHolder.Get();
    if (shown || !holder || !_popupTemplate) {
        return;
    }
    SquadInviteMessagePopupPresenter* popup = _popupTemplate(*holder);
    if (!popup) {
        return;
    }
    popup->OnAcceptPressed.Subscribe({this, &SquadInviteMessagePresenter::AcceptPressed});
    popup->OnDeclinePressed.Subscribe({this, &SquadInviteMessagePresenter::DeclinePressed});
    popup->Init(invite);
    _currentPopups.emplace_back(popup);
    TryOpenPopup();
}

// Dead references are removed first, because the front entry is used without a check. The front
// pop-up may already be open, in which case Open runs on it again.
void SquadInviteMessagePresenter::TryOpenPopup() {
    std::erase_if(_currentPopups, [](const auto& popup) { return !popup.Get(); });
    if (!_currentPopups.empty()) {
        _currentPopups.front()->Open();
    }
}

// Destroys the pop-up immediately, so neither the reference nor any pointer to it may be used
// afterwards. Callers take it out of _currentPopups beforehand.
void SquadInviteMessagePresenter::Dispose(SquadInviteMessagePopupPresenter& popup) {
    popup.OnAcceptPressed.Unsubscribe({this, &SquadInviteMessagePresenter::AcceptPressed});
    popup.OnDeclinePressed.Unsubscribe({this, &SquadInviteMessagePresenter::DeclinePressed});
    popup.Close();
    Engine::Object::DestroyImmediate(&popup.gameObject());
}

void SquadInviteMessagePresenter::InviteRemoved(const InvitePtr& invite) {
    std::vector<Engine::Ref<SquadInviteMessagePopupPresenter>> gone;
    // The predicate also sweeps out dead entries: a dead one returns true, a live one for another
    // squad returns false and stays. Matches are collected and disposed of after the sweep, so no
    // pop-up is closed or destroyed while the vector is being rearranged.
    std::erase_if(_currentPopups, [&](const auto& popup) {
        if (!popup.Get() || popup->SquadId() != invite->Squad.Id) {
            return !popup.Get();
        }
        gone.push_back(popup);
        return true;
    });
    for (const auto& popup : gone) {
        Dispose(*popup);
    }
    // With A and B queued and A removed, B is now at the front and opens.
    TryOpenPopup();
}

// The queue is moved to a local and emptied before anything is destroyed, so code that runs during
// disposal sees an empty queue. This closes the pop-ups only; it sends no refusal to the service.
void SquadInviteMessagePresenter::ClearInvites() {
    std::vector<Engine::Ref<SquadInviteMessagePopupPresenter>> gone = std::move(_currentPopups);
    _currentPopups.clear();
    for (const auto& popup : gone) {
        if (SquadInviteMessagePopupPresenter* live = popup.Get()) {
            Dispose(*live);
        }
    }
}

// Sends the refusal only. The pop-up stays in the queue until InviteRemoved or ClearInvites takes
// it out, and InviteRemoved then opens the next one.
void SquadInviteMessagePresenter::DeclinePressed(const std::string& squadId) {
    if (SquadInviteMessageModel* model = _model.Get()) {
        model->DeclineInvite(squadId);
    }
}

void SquadInviteMessagePresenter::AcceptPressed(const std::string& squadId) {
    StartCoroutine(Accept(squadId));
}

// The id is taken by value because the coroutine can outlast the caller's string, which may belong
// to a pop-up that is destroyed meanwhile.
Engine::Task<> SquadInviteMessagePresenter::Accept(std::string squadId) {
    const bool otherInvites = std::any_of(_currentPopups.begin(), _currentPopups.end(), [&](const auto& popup) {
        return popup.Get() && popup->SquadId() != squadId;
    });
    // The message appears when a live pop-up for a different squad is queued as well; those
    // pop-ups are discarded by ClearInvites at the end.
    if (otherInvites) {
        InviteToast("UI_POPUP_JOIN_ERROR", "SquadInviteMessageView");
    }
    SquadInviteMessageModel* model = _model.Get();
    if (!model) {
        co_return;
    }
    if (model->CurrentPlayerInSquad()) {
        // Leaving for another squad is no removal to report.
        if (SquadsWindowPresenter* window = SquadsWindowPresenter::Instance()) {
            window->IntentionallyLeft = true;
        }
        // The wait keeps the order: the accept is sent after the leave request has finished. The
        // flag above is set first because news of the departure may arrive during this wait.
        co_await model->LeaveSquad();
    }
    // The model is fetched again because it may have been destroyed during the wait, which would
    // leave the earlier pointer dangling.
    if ((model = _model.Get()) == nullptr) {
        co_return;
    }
    model->AcceptInvite(squadId);
    ClearInvites();
}

void SquadInviteMessagePresenter::SquadIsFull() {
    InviteToast("UI_POPUP_NO_SLOT", "SquadInviteMessageView");
}

void SquadInviteMessagePresenter::SquadNotFound() {
    InviteToast("UI_BATTLE_TEAM_TXT_SQUADREMOVED", "SquadsWindow");
}

// The self-answering pop-up.

void SquadInviteMessagePopup::OnEnable() {
    _onEnableEvent.Invoke();
    if (Engine::Button* accept = _acceptButton.Get()) {
        accept->onClick().AddListener({this, &SquadInviteMessagePopup::Accept});
    }
    if (Engine::Button* decline = _declineButton.Get()) {
        decline->onClick().AddListener({this, &SquadInviteMessagePopup::Decline});
    }
}

void SquadInviteMessagePopup::OnDisable() {
    _onDisableEvent.Invoke();
    if (Engine::Button* accept = _acceptButton.Get()) {
        accept->onClick().RemoveListener({this, &SquadInviteMessagePopup::Accept});
    }
    if (Engine::Button* decline = _declineButton.Get()) {
        decline->onClick().RemoveListener({this, &SquadInviteMessagePopup::Decline});
    }
}

void SquadInviteMessagePopup::Update() {
    if (!Invite) {
        return;
    }
    const float remaining = CalculateInviteRemaining(Invite->State);
    for (const auto& image : _timersImage) {
        if (Engine::Image* bar = image.Get()) {
            bar->transform().setLocalScale({remaining, 1.0F, 1.0F});
        }
    }
}

float SquadInviteMessagePopup::CalculateInviteRemaining(const SquadInviteStateModel& state) const {
    // The namespace has to be spelled out: inside the class the plain name finds this one-argument
    // member, which hides the free function.
    return SquadsWindow::CalculateInviteRemaining(state, UtcNow());
}

void SquadInviteMessagePopup::SetInviteMessage(const std::string& text) {
    if (Engine::Text* label = _inviteMessageText.Get()) {
        label->setText(text);
    }
}

// Greys out both buttons without removing their listeners. OnEnable does not make them
// interactable again.
void SquadInviteMessagePopup::DisableInput() {
    for (const auto& button : {_acceptButton, _declineButton}) {
        if (Engine::Button* live = button.Get()) {
            live->setInteractable(false);
        }
    }
}

// Goes straight to the service: unlike the queue's Accept, it neither leaves the current squad
// first nor clears other pop-ups. Without an invitation or a live service the click has no effect.
void SquadInviteMessagePopup::Accept() {
    Transport::SquadService* service = Transport::SquadService::Live();
    if (Invite && service) {
        service->AcceptInvite(Invite->Squad.Id, nullptr);
    }
}

void SquadInviteMessagePopup::Decline() {
    Transport::SquadService* service = Transport::SquadService::Live();
    if (Invite && service) {
        service->DeclineInvite(Invite->Squad.Id, nullptr);
    }
}

} // namespace VT::MainMenuClasses::SquadsWindow
