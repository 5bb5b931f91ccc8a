/*
 * Decides which friend button the profile window shows for the observed player and carries out
 * what a press asks for. Opening the window stores the player's id and replays the observation
 * flag. That picks the button, and the shown profile then starts a query of the sent invites that
 * sets the add button's look. An invite goes out through Friends, a removal through a dialog and
 * the friend service. Callbacks that touch this component hold a Ref and return once it is gone.
 * The id and the request flag are shared state that belongs to the player on show.
 */
#include "menu/profile/window/SocialHandler.h"

#include "app/DialogWindowSystem.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextMarkup.h"
#include "menu/friends/FriendRequests.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/services/Friends.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"

#include <algorithm>

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

namespace {

using Helper = MainMenu::Friend::FriendInviteSentStatusHelper;

// An unset or vanished button is skipped, so callers need no check of their own.
void SetShown(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (Engine::Button* live = button.Get()) {
        live->gameObject().SetActive(shown);
    }
}

void SetInteractable(const Engine::Ref<Engine::Button>& button, bool value) {
    if (Engine::Button* live = button.Get()) {
        live->setInteractable(value);
    }
}

// Empty when no profile is loaded; the result only goes into a log line.
std::string OwnUserId() {
    const Profile* profile = Profile::Instance();
    const auto current = profile ? profile->CurrentProfile() : nullptr;
    return current ? current->UserId : std::string();
}

} // namespace

// Only opening and closing are followed for the component's whole life. The flag and profile
// subscriptions are made while the window is open.
void SocialHandler::Awake() {
    _profileWindow = gameObject().GetComponent<ProfileWindow>();
    if (ProfileWindow* window = _profileWindow.Get()) {
        window->OnOpen.Subscribe({this, &SocialHandler::OnOpen});
        window->OnClose.Subscribe({this, &SocialHandler::OnClose});
    }
}

// The window may be destroyed while still open, so the subscriptions made on opening are removed
// here too and not left to OnClose.
void SocialHandler::OnDestroy() {
    if (ProfileWindow* window = _profileWindow.Get()) {
        window->OnOpen.Unsubscribe({this, &SocialHandler::OnOpen});
        window->OnClose.Unsubscribe({this, &SocialHandler::OnClose});
        window->IsOtherPlayerObservation().Unsubscribe({this, &SocialHandler::OnOtherPlayerChanged});
        window->OnProfileChanged.Unsubscribe({this, &SocialHandler::OnProfileChanged});
    }
    // This subscription sits on Friends, not on the window, so it must go even when the window is
    // already gone.
    UnsubscribeDeclines();
}

// Null when there is no service manager, or when the registered service is not the transport
// implementation. Callers check for that.
Transport::FriendService* SocialHandler::Service() const {
    if (!ServiceManager::Instance()) {
        return nullptr;
    }
    return dynamic_cast<Transport::FriendService*>(ServiceManager::GetService<FriendService>().Get());
}

void SocialHandler::OnOpen(const std::string& userId) {
    // Stored before the flag is replayed below, because OnOtherPlayerChanged compares this id with
    // the friend lists.
    _userId = userId;
    if (ProfileWindow* window = _profileWindow.Get()) {
        window->IsOtherPlayerObservation()
            .Subscribe({this, &SocialHandler::OnOtherPlayerChanged})
            .Flush({this, &SocialHandler::OnOtherPlayerChanged});
    }
}

// Feeds the flag's handler a made-up false after unsubscribing it. That runs the same path as a
// switch to the own profile: both buttons are hidden and the decline subscription is dropped.
void SocialHandler::OnClose() {
    ProfileWindow* window = _profileWindow.Get();
    if (!window) {
        return;
    }
    window->IsOtherPlayerObservation()
        .Unsubscribe({this, &SocialHandler::OnOtherPlayerChanged})
        .Fake({this, &SocialHandler::OnOtherPlayerChanged}, false);
    window->OnProfileChanged.Unsubscribe({this, &SocialHandler::OnProfileChanged});
}

// Both buttons are hidden on the own profile, without a Friends instance, and for a Facebook
// friend. In the remaining case exactly one shows: removal for a player in the friends list, the
// request for anybody else.
void SocialHandler::OnOtherPlayerChanged(ProfileWindow* /*sender*/, bool /*oldValue*/, bool newValue) {
    Friends* friends = Friends::Instance();
    if (!newValue || !friends || friends->IsFacebookFriend(_userId)) {
        SetShown(_addFriendRequestButton, false);
        SetShown(_removeFriendRequestButton, false);
    } else {
        const auto& list = friends->FriendsList();
        const bool isFriend =
            std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry && entry->UserId == _userId; });
        SetShown(_addFriendRequestButton, !isFriend);
        SetShown(_removeFriendRequestButton, isFriend);
    }
    if (newValue) {
        // Cleared for the new player until the invites answer sets it. Left over from the previous
        // player, it would make AddFriendRequest refuse with the "already sent" warning.
        _requestSent = false;
        if (ProfileWindow* window = _profileWindow.Get()) {
            // Once, however often the flag is told.
            window->OnProfileChanged.Unsubscribe({this, &SocialHandler::OnProfileChanged});
            window->OnProfileChanged.Subscribe({this, &SocialHandler::OnProfileChanged});
            // Called by hand as well, since the profile may have been shown before this
            // subscription. A null profile is ignored there.
            OnProfileChanged(window->ShownProfile());
        }
    }
    // Removing before adding keeps a single subscription when the flag is told true twice; told
    // false, it only removes.
    UnsubscribeDeclines();
    if (newValue && friends) {
        friends->OnMyRequestDeclined.Subscribe({this, &SocialHandler::OnMyRequestDeclined});
    }
}

void SocialHandler::UnsubscribeDeclines() {
    if (Friends* friends = Friends::Instance()) {
        friends->OnMyRequestDeclined.Unsubscribe({this, &SocialHandler::OnMyRequestDeclined});
    }
}

// Asks the backend which invites are pending, so the look changes only when the answer arrives.
// Without a profile or a service the present look stays.
void SocialHandler::OnProfileChanged(const std::shared_ptr<ProfileModel>& profile) {
    Transport::FriendService* service = profile ? Service() : nullptr;
    if (!service) {
        return;
    }
    // Copied out now, so the answer does not depend on the profile object still being there or
    // unchanged.
    const bool allowsAdd = profile->AllowsAddThroughProfile;
    service->GetInvites([self = Engine::Ref<SocialHandler>(this), allowsAdd](
                            bool success, const Transport::FriendService::InviteCollection& invites) {
        SocialHandler* handler = self.Get();
        if (!handler) {
            return;
        }
        // Set before the answer is examined, so a failed query still leaves the look that follows
        // from the profile's own permission.
        handler->SetLook(allowsAdd ? Look::CanAdd : Look::Locked);
        if (!success || !invites) {
            KLogger::LogError("GAME_LOG: Get invites for " + OwnUserId() + " something wrong");
            return;
        }
        const auto& sent = invites->UserSentInvites();
        const bool found = std::find(sent.begin(), sent.end(), handler->_userId) != sent.end();
        handler->SetLook(found ? Look::Sent : Look::CanAdd);
        handler->_requestSent = found;
    });
}

void SocialHandler::OnMyRequestDeclined(const std::string& userId) {
    if (userId == _userId) {
        SetLook(Look::CanAdd);
    }
}

// Sprite and colour change together. CanAdd has to set white explicitly, otherwise the tint of an
// earlier Sent or Locked look would remain.
void SocialHandler::SetLook(Look look) {
    Engine::Image* image = _addFriendImage.Get();
    if (!image) {
        return;
    }
    switch (look) {
    case Look::CanAdd:
        image->setSprite(_addFriendSprite);
        image->setColor(Engine::Color::white);
        break;
    case Look::Sent:
        image->setSprite(_addFriendSentSprite);
        image->setColor(_disabledColor);
        break;
    case Look::Locked:
        image->setSprite(_addFriendLockedSprite);
        image->setColor(_disabledColor);
        break;
    }
}

// Changes the sprite alone; the colour stays as the last SetLook left it.
void SocialHandler::SetLockedSprite() {
    if (Engine::Image* image = _addFriendImage.Get()) {
        image->setSprite(_addFriendLockedSprite);
    }
}

void SocialHandler::AddFriendRequest() {
    if (_requestSent) {
        Helper::ShowWarning("UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_ALREADYSENT", ToastSource);
        return;
    }
    // Blocked until the outcome is known, so a second press cannot send another invite meanwhile.
    // The early returns below and OnInviteSent switch it back on.
    SetInteractable(_addFriendRequestButton, false);
    ProfileWindow* window = _profileWindow.Get();
    Friends* friends = Friends::Instance();
    const std::shared_ptr<ProfileModel> shown = window ? window->ShownProfile() : nullptr;
    if (!friends || !shown) {
        SetInteractable(_addFriendRequestButton, true);
        return;
    }
    // The flag above covers only what this component has learned for the shown player; Friends is
    // asked as well before an invite goes out.
    if (friends->ThisPlayerHasAlreadySentRequest(shown->UserId)) {
        Helper::ShowWarning("UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_EXISTINGREQUEST", ToastSource);
        SetInteractable(_addFriendRequestButton, true);
        return;
    }
    friends->SendInvite(shown->UserId, InviteSource,
                        [self = Engine::Ref<SocialHandler>(this)](SentStatus status, const std::string& /*id*/) {
                            if (SocialHandler* handler = self.Get()) {
                                handler->OnInviteSent(status);
                            }
                        });
}

void SocialHandler::OnInviteSent(SentStatus status) {
    // An invite that already existed counts as sent: ALREADY_INVITED gives true and the Sent look,
    // just as OK does. RECIPIENT_PRIVATE gives false, and only the lock sprite is set.
    _requestSent = status == SentStatus::OK || status == SentStatus::ALREADY_INVITED;
    if (_requestSent) {
        SetLook(Look::Sent);
    } else if (status == SentStatus::RECIPIENT_PRIVATE) {
        SetLockedSprite();
    }
    // Enabled after a success too: the next press then finds the flag set and gets the "already
    // sent" warning, not silence.
    SetInteractable(_addFriendRequestButton, true);
    Helper::HandleFriendInviteSentStatus(status, ToastSource);
}

// Only opens the confirmation; the removal itself runs from the green button's callback.
void SocialHandler::RemoveFriendRequest() {
    ProfileWindow* window = _profileWindow.Get();
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    const std::shared_ptr<ProfileModel> shown = window ? window->ShownProfile() : nullptr;
    if (!dialogs || !shown) {
        return;
    }
    // A separate short copy, shared by the dialog and both callbacks. The removal therefore
    // concerns the player shown when the dialog opened, even if the window has moved on to another
    // one.
    auto friendProfile = std::make_shared<ShortProfileModel>(ShortProfileModel::FromProfileModel(*shown));
    const std::string format = Localization::GetText("UI_SOCIAL_FRIENDS_TXT_REMOVESURE") + "\n";
    // Escaped so that markup characters in a nickname appear as text and do not style the dialog.
    const std::string names[] = {Engine::TextMarkup::Escape(friendProfile->Nickname)};
    // The dialog takes two contents, the question as text and the friend's profile as data. If the
    // localized format cannot be filled, it is shown unfilled so that the dialog still has a
    // question.
    dialogs->Builder()
        .SetType(RemoveDialogType)
        .SetCaption(Localization::GetText("UI_BATTLE_WINDOW_HEADER_CONFIRM"))
        .SetHasClose(true)
        .SetContent(TryFormat(format, names).value_or(format))
        .SetContent(std::shared_ptr<const ShortProfileModel>(friendProfile))
        .SetButton(Localization::GetText("UI_SOCIAL_FRIENDS_BUTTON_REMOVE"), DialogWindowButtonType::Green,
                   [self = Engine::Ref<SocialHandler>(this), friendProfile](DialogWindow&) {
                       SocialHandler* handler = self.Get();
                       Transport::FriendService* service = handler ? handler->Service() : nullptr;
                       if (!handler) {
                           return;
                       }
                       if (service) {
                           // The list changes only once the backend has ended the friendship; a failure
                           // leaves it as it is, so no friendship that still exists is hidden.
                           service->RemoveFriend(friendProfile->UserId, [friendProfile](bool success,
                                                                                        const std::string&) {
                               // Looked up again when the answer arrives. This callback uses
                               // neither the handler nor the window, so the list is updated even
                               // after both are gone.
                               Friends* friends = Friends::Instance();
                               if (!success || !friends) {
                                   return;
                               }
                               friends->RemoveFromFriendsList(friendProfile->UserId);
                               friends->OnFriendRemovedInvoker(friendProfile, WhoBrokeFriendship::ByMe);
                           });
                       }
                       // Hidden at once, without waiting for the backend's answer.
                       if (ProfileWindow* profileWindow = handler->_profileWindow.Get()) {
                           profileWindow->HideWindow();
                       }
                   })
        .SetButton(Localization::GetText("UI_BATTLE_BTN_CANCEL"), DialogWindowButtonType::Red, nullptr)
        .Show();
}

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
