/*
 * A profile, or a bot's nickname and match id, is bound to one button. Binding picks the icon, and
 * a click runs AddFriendRequest, which warns, sends through the requests service or records the
 * bot's invitation; a real invitation's answer arrives in InviteAnswered. While a real profile is
 * bound, Watch keeps four handlers on the friends and requests services, so the button follows
 * changes made elsewhere. The services come from Construct or are created in Awake. The function
 * at the end offers the same component to the match results as a set of callbacks.
 */
#include "menu/friends/PlayerAddFriendHandler.h"

#include "core/scene/ExtendedButton.h"
#include "core/util/StringExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "match/results/ResultsMenuHooks.h"
#include "menu/friends/FakeFriendSystem.h"
#include "menu/friends/FriendRequests.h"
#include "profile/model/ShortProfileModel.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu::Friend {

namespace {

constexpr const char* AlreadySentKey = "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_ALREADYSENT";
constexpr const char* ExistingRequestKey = "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_EXISTINGREQUEST";
const Engine::Color White{1, 1, 1, 1};

} // namespace

void PlayerAddFriendHandler::Construct(IFriends& friends, IFriendRequestActions& requests,
                                       IFakeFriendSystem* fakeFriends) {
    // The handlers must come off the old services before the pointers change; otherwise the later
    // removal would go to the new objects and the old ones would keep calling this handler.
    Watch(false);
    _friends = &friends;
    _requests = &requests;
    _fakeFriends = fakeFriends;
    // The owned services are released only here, after the handlers came off them and once
    // _friends and _requests point elsewhere.
    _ownFriends.reset();
    _ownRequests.reset();
    Watch(_profile != nullptr);
}

void PlayerAddFriendHandler::Awake() {
    if (ExtendedButton* button = _addFriendRequestButton.Get()) {
        // The listener holds a Ref instead of a bare pointer, so a click that arrives after the
        // handler is gone does nothing.
        button->onClick().AddListener([live = Engine::Ref<PlayerAddFriendHandler>(this)] {
            if (PlayerAddFriendHandler* handler = live.Get()) {
                handler->AddFriendRequest();
            }
        });
    }
    // Services given through Construct before this point are kept; own ones are made only when
    // there are none.
    if (!_friends) {
        _ownFriends = std::make_unique<FriendsControllerAccess>();
        _ownRequests = std::make_unique<FriendRequestActionsAccess>();
        _friends = _ownFriends.get();
        _requests = _ownRequests.get();
        // A player shown before the handler woke is followed from now on, and checked against the friends.
        if (std::shared_ptr<ShortProfileModel> shown = _profile) {
            SetProfile(std::move(shown));
        }
    }
}

// An invitation may still be waiting for its answer. Clearing the shared flag makes that callback
// return without touching this object, and Watch(false) takes the event handlers off.
void PlayerAddFriendHandler::OnDestroy() {
    *_alive = false;
    Watch(false);
}

IFakeFriendSystem* PlayerAddFriendHandler::FakeFriends() const {
    return _fakeFriends ? _fakeFriends : FakeFriendSystem::Instance();
}

bool PlayerAddFriendHandler::IsInvited() const {
    if (!_isInvited && _profileData) {
        return _profileData->IsInvited;
    }
    const IFakeFriendSystem* fakes = FakeFriends();
    return fakes && fakes->IsInvited(_nickname, _matchId);
}

bool PlayerAddFriendHandler::IsFriend(const ShortProfileModel& profile) const {
    // Before there are services nobody counts as a friend, so the button shows. Awake binds the
    // profile again once it has made them, which settles the answer.
    if (!_friends) {
        return false;
    }
    const ShortProfiles& list = _friends->FriendsList();
    if (std::any_of(list.begin(), list.end(),
                    [&](const ShortProfile& other) { return other && other->UserId == profile.UserId; })) {
        return true;
    }
    // A Facebook friend hides the button even when absent from the friends list. Null entries of
    // the map are skipped.
    const FacebookFriendMap& social = _friends->FacebookFriends();
    return std::any_of(social.begin(), social.end(), [&](const auto& entry) {
        return entry.second && StringExtensions::strcmpic(entry.second->UserId, profile.UserId);
    });
}

void PlayerAddFriendHandler::SetProfile(std::shared_ptr<ShortProfileModel> profile) {
    // Events about the previous user stop before the profile is replaced. With a null profile the
    // method returns below, so watching stays off.
    Watch(false);
    _profile = std::move(profile);
    if (!_profile) {
        Show(false);
        return;
    }
    Show(!IsFriend(*_profile));
    // The order matters: a player who was already invited gets the sent icon even if
    // AllowsAddThroughProfile is false, and the locked icon is left for those not invited.
    if (IsInvited()) {
        Icon(_addFriendSentSprite, true);
    } else if (_profile->AllowsAddThroughProfile) {
        Icon(_addFriendSprite, false);
    } else {
        Icon(_addFriendLockedSprite, true);
    }
    // Watching starts even when the button is hidden for a friend, because FriendRemoved has to be
    // able to bring it back.
    Watch(true);
}

void PlayerAddFriendHandler::SetEmptyProfile() {
    Watch(false);
    _profile.reset();
    Show(false);
}

void PlayerAddFriendHandler::SetFakeProfile(const std::string& nickname, const std::string& matchId) {
    _nickname = nickname;
    _matchId = matchId;
    // Dropping the profile is what leads a later click to the bot branch of AddFriendRequest. It
    // also hides the button, so Show(true) has to come after it.
    SetEmptyProfile();
    Show(true);
    const bool invited = IsInvited();
    Icon(invited ? _addFriendSentSprite : _addFriendSprite, invited);
}

void PlayerAddFriendHandler::SetInvited() {
    _isInvited = true;
    Show(true);
    // A click on a bot switched the button off and gets no answer callback, so it is switched on
    // again here.
    Interactable(true);
    Icon(_addFriendSentSprite, true);
}

void PlayerAddFriendHandler::AddFriendRequest() {
    if (IsInvited()) {
        FriendInviteSentStatusHelper::ShowWarning(AlreadySentKey, _source);
        return;
    }
    // The button stays off while a request is under way, so a second click can't send another. The
    // branches below switch it on again, directly or through InviteAnswered or SetInvited.
    Interactable(false);
    if (_profile && _requests && _requests->ThisPlayerHasAlreadySentRequest(_profile->UserId)) {
        FriendInviteSentStatusHelper::ShowWarning(ExistingRequestKey, _source);
        Interactable(true);
        return;
    }
    if (_profile) {
        if (!_requests) {
            InviteAnswered(FriendInviteSentStatus::UNKNOWN);
            return;
        }
        _requests->SendInvite(_profile->UserId, _source,
                              [this, alive = _alive](FriendInviteSentStatus status, const std::string&) {
                                  if (*alive) {
                                      InviteAnswered(status);
                                  }
                              });
        return;
    }
    // No profile means a bot is shown: the requests service is not involved, and the result is
    // reported as OK at once.
    if (IFakeFriendSystem* fakes = FakeFriends()) {
        fakes->SendInvite(_nickname, _matchId);
    }
    SetInvited();
    FriendInviteSentStatusHelper::HandleFriendInviteSentStatus(FriendInviteSentStatus::OK, _source);
}

void PlayerAddFriendHandler::InviteAnswered(FriendInviteSentStatus status) {
    // ALREADY_INVITED counts as sent too: the request exists either way, so the icon is the same
    // as after OK.
    const bool sent = status == FriendInviteSentStatus::OK || status == FriendInviteSentStatus::ALREADY_INVITED;
    if (sent && _profileData) {
        _profileData->IsInvited = true;
    }
    _isInvited = sent;
    if (sent) {
        Icon(_addFriendSentSprite, true);
    } else if (status == FriendInviteSentStatus::RECIPIENT_PRIVATE) {
        Icon(_addFriendLockedSprite, true);
    }
    Interactable(true);
    FriendInviteSentStatusHelper::HandleFriendInviteSentStatus(status, _source);
}

void PlayerAddFriendHandler::Watch(bool watch) {
    // Repeated calls with the same value do nothing, so handlers are not attached twice. Without
    // services _watching stays false, and a later call can still attach them.
    if (watch == _watching || !_friends || !_requests) {
        return;
    }
    _watching = watch;
    if (watch) {
        _requests->OnMyRequestDeclined() += {this, &PlayerAddFriendHandler::MyRequestDeclined};
        _friends->OnFriendAdded() += {this, &PlayerAddFriendHandler::FriendAdded};
        _friends->OnFriendRemoved() += {this, &PlayerAddFriendHandler::FriendRemoved};
        _requests->OnInvitationSent() += {this, &PlayerAddFriendHandler::InvitationSent};
    } else {
        _requests->OnMyRequestDeclined() -= {this, &PlayerAddFriendHandler::MyRequestDeclined};
        _friends->OnFriendAdded() -= {this, &PlayerAddFriendHandler::FriendAdded};
        _friends->OnFriendRemoved() -= {this, &PlayerAddFriendHandler::FriendRemoved};
        _requests->OnInvitationSent() -= {this, &PlayerAddFriendHandler::InvitationSent};
    }
}

// The services report about any user, so this handler and the three after it act only if the id is
// that of the bound profile. With a bot or nothing bound, Shows is false.
void PlayerAddFriendHandler::MyRequestDeclined(const std::string& userId) {
    if (Shows(userId)) {
        Icon(_addFriendSprite, false);
        _isInvited = false;
    }
}

void PlayerAddFriendHandler::FriendAdded(const ShortProfile& profile) {
    if (profile && Shows(profile->UserId)) {
        _isInvited = false;
        Show(false);
    }
}

void PlayerAddFriendHandler::FriendRemoved(const ShortProfile& profile, WhoBrokeFriendship /*who*/) {
    if (profile && Shows(profile->UserId)) {
        _isInvited = false;
        Show(true);
        Icon(_addFriendSprite, false);
    }
}

// The event names a user and not a button, so an invitation sent from another place marks this
// button as well.
void PlayerAddFriendHandler::InvitationSent(const std::string& userId, const std::string& /*source*/) {
    if (Shows(userId)) {
        SetInvited();
    }
}

void PlayerAddFriendHandler::Show(bool shown) {
    if (ExtendedButton* button = _addFriendRequestButton.Get()) {
        button->gameObject().SetActive(shown);
    }
}

void PlayerAddFriendHandler::Interactable(bool value) {
    if (ExtendedButton* button = _addFriendRequestButton.Get()) {
        button->setInteractable(value);
    }
}

// The disabled flag only picks the tint and doesn't block clicks; that is the job of Interactable.
// The default _disabledColor is white, so the tint differs only once another colour is set.
void PlayerAddFriendHandler::Icon(const std::shared_ptr<Engine::Sprite>& sprite, bool disabled) {
    if (Engine::Image* image = _addFriendImage.Get()) {
        image->setSprite(sprite);
        image->setColor(disabled ? _disabledColor : White);
    }
}

void InstallResultAddFriendHook() {
    ResultsMenuHooks::Current().MakeAddFriendButton = [](Engine::GameObject& object) {
        // A handler already on the object is reused with its own parts and _source; only a new one
        // is filled in here.
        PlayerAddFriendHandler* handler = object.GetComponent<PlayerAddFriendHandler>();
        if (!handler) {
            // The parts are in place before the handler wakes, as a template has them.
            const bool active = object.activeSelf();
            object.SetActive(false);
            handler = object.AddComponent<PlayerAddFriendHandler>();
            handler->_addFriendRequestButton = object.GetComponent<ExtendedButton>()
                                                   ? object.GetComponent<ExtendedButton>()
                                                   : object.AddComponent<ExtendedButton>();
            handler->_addFriendImage = object.GetComponent<Engine::Image>() ? object.GetComponent<Engine::Image>()
                                                                            : object.AddComponent<Engine::Image>();
            handler->_source = "GameOverResultWindow";
            object.SetActive(active);
        }
        // The callbacks can outlive the bar, so each looks the handler up through the Ref and does
        // nothing once it is gone.
        const Engine::Ref<PlayerAddFriendHandler> live = handler;
        ResultsMenuHooks::AddFriendButton button;
        button.SetEmptyProfile = [live] {
            if (PlayerAddFriendHandler* h = live.Get()) {
                h->SetEmptyProfile();
            }
        };
        button.SetFakeProfile = [live](const std::string& nickname, const std::string& matchId) {
            if (PlayerAddFriendHandler* h = live.Get()) {
                h->SetFakeProfile(nickname, matchId);
            }
        };
        button.SetProfile = [live](const std::shared_ptr<ShortProfileModel>& profile) {
            if (PlayerAddFriendHandler* h = live.Get()) {
                h->SetProfile(profile);
            }
        };
        button.SetInvited = [live] {
            if (PlayerAddFriendHandler* h = live.Get()) {
                h->SetInvited();
            }
        };
        return button;
    };
}

} // namespace VT::MainMenu::Friend
