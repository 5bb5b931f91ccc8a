/*
 * Fills the parts of a row about another player and reacts to its buttons. SetData gives a part
 * the profile to work with; clicks travel as view events to presenters and handlers, which reach
 * the Friends controller through FriendRequestActionsAccess, and the answers come back as
 * callbacks that update the view. That access object and ServerTimeAccess look up their singletons
 * when a method needs them and have a fallback when there is none. A callback can run before the
 * request call returns, so state is set and buttons are blocked before a request is sent.
 */
#include "menu/friends/ProfileItems.h"

#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "menu/friends/FriendRequests.h"
#include "menu/services/Friends.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace VT::MainMenu::Friend {

// ---- ServerTimeAccess ----

DateTime ServerTimeAccess::Now() const {
    // The informer is looked up on each call instead of being kept, so the next call notices one
    // that has appeared or gone since.
    const ServerTimeInformer* informer = ServerTimeInformer::Instance();
    return informer ? informer->Now() : DateTime::Now();
}

DateTime ServerTimeAccess::Tomorrow() const {
    const ServerTimeInformer* informer = ServerTimeInformer::Instance();
    // The fallback cuts the time of day off before adding a day, so the result is the coming
    // midnight: 15:30 on the 3rd gives 00:00 on the 4th.
    return informer ? informer->Tomorrow() : DateTime::Now().Date().Add(TimeSpan::FromDays(1));
}

DateTime ServerTimeAccess::UtcNow() const {
    const ServerTimeInformer* informer = ServerTimeInformer::Instance();
    return informer ? informer->UtcNow() : DateTime::UtcNow();
}

bool ServerTimeAccess::IsInitialized() const {
    const ServerTimeInformer* informer = ServerTimeInformer::Instance();
    return informer && informer->IsInitialized();
}

Engine::Event<void()>& ServerTimeAccess::OnServerTimeUpdated() {
    ServerTimeInformer* informer = ServerTimeInformer::Instance();
    // The caller needs a reference to a real event even without an informer. Nothing in this class
    // invokes _never, so handlers added to it are not called.
    return informer ? informer->OnServerTimeUpdated() : _never;
}

void ServerTimeAccess::WaitInitialize(std::function<void()> callback) {
    // Without an informer the callback is dropped, not run, so a caller cannot count on it coming.
    if (ServerTimeInformer* informer = ServerTimeInformer::Instance()) {
        informer->WaitInitialize(std::move(callback));
    }
}

// ---- the card's views ----

void ProfileItemGiftAmountView::SetNewbieText() {
    if (Engine::Text* text = _text.Get()) {
        text->setText(Localization::GetText(NewbieKey));
    }
}

void ProfileItemGiftAmountView::SetGiftAmountText(int amount) {
    if (Engine::Text* text = _text.Get()) {
        const std::string format = Localization::GetText(AmountKey);
        const std::string coins = "<sprite=0> " + std::to_string(amount);
        // When the localized format cannot be filled, the coin text stands alone: for 12 gifts,
        // the sprite tag followed by 12.
        text->setText(TryFormatValues(format, coins).value_or(coins));
    }
}

void ProfileItemInviteView::BlockButtons(bool block) {
    for (const auto& button : {_acceptButton, _declineButton}) {
        if (Engine::Button* live = button.Get()) {
            live->setInteractable(!block);
        }
    }
    // Raised after both buttons are set, and also when neither reference is there. Listeners get
    // the opposite of the argument: BlockButtons(true) sends false.
    _onButtonsInteractable.Invoke(!block);
}

void ProfileItemInviteView::ShowSenderLimitReachedMessage() {
    FriendInviteSentStatusHelper::ShowWarning("UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_UNABLELIMIT", Source);
}

void ProfileItemInviteView::ShowRecipientLimitReachedMessage() {
    FriendInviteSentStatusHelper::ShowWarning("UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_FRIENDLIMIT", Source);
}

void ProfileItemInviteView::ShowNotExistsMessage() {
    FriendInviteSentStatusHelper::ShowWarning("UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_EXPIRED", Source);
}

// ---- ProfileItemFriendInviteView ----

void ProfileItemFriendInviteView::ShowInviteButton(bool show) {
    if (Engine::Button* button = _inviteButton.Get()) {
        button->gameObject().SetActive(show);
    }
}

void ProfileItemFriendInviteView::BlockInviteButton(bool block) {
    if (Engine::Button* button = _inviteButton.Get()) {
        button->setInteractable(!block);
    }
}

void ProfileItemFriendInviteView::SetState(FriendInviteViewState state) {
    _state = state;
    constexpr Engine::Color32 White{255, 255, 255, 255};
    constexpr Engine::Color32 Disabled{128, 128, 128, 255};
    // Pairs each picture with the one state it stands for. For InviteSent the loop switches
    // _inviteSent on and the other two off; a picture that is not set is skipped and the rest
    // still follow.
    const std::pair<Engine::GameObject*, FriendInviteViewState> pictures[] = {
        {_cannotInvite.Get(), FriendInviteViewState::CannotInvite},
        {_canInvite.Get(), FriendInviteViewState::CanInvite},
        {_inviteSent.Get(), FriendInviteViewState::InviteSent}};
    for (const auto& [picture, shows] : pictures) {
        if (!picture) {
            continue;
        }
        picture->SetActive(shows == state);
        if (auto* image = picture->GetComponent<Engine::Image>()) {
            // The tint depends on the new state and not on the picture, so the hidden pictures get
            // it too. Only CanInvite is white; the other two states are grey.
            image->setColor(state == FriendInviteViewState::CanInvite ? White : Disabled);
        }
    }
}

void ProfileItemFriendInviteView::ShowAlreadyInvitedMessage(const std::string& source) {
    FriendInviteSentStatusHelper::ShowWarning("UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_ALREADYSENT", source);
}

void ProfileItemFriendInviteView::ShowInviteExistsMessage(const std::string& source) {
    FriendInviteSentStatusHelper::ShowWarning("UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_EXISTINGREQUEST", source);
}

void ProfileItemFriendInviteView::ShowMessage(FriendInviteSentStatus status, const std::string& source) {
    FriendInviteSentStatusHelper::HandleFriendInviteSentStatus(status, source);
}

// ---- FriendRequestActionsAccess ----

FriendRequestActionsAccess::FriendRequestActionsAccess() {
    // The controller lives on the application object for the whole run; its event is followed once.
    if (Friends* friends = Friends::Instance()) {
        // The lambdas hold their own copy of the _alive pointer, so the flag can still be read
        // after this object is gone; it has to be tested before any member is touched. The
        // controller must exist when this object is built for its events to be forwarded, whereas
        // the request methods below look it up again on each call.
        friends->OnMyRequestDeclined += [this, alive = _alive](const std::string& userId) {
            if (*alive) {
                _declined.Invoke(userId);
            }
        };
        friends->OnInvitationSent += [this, alive = _alive](const std::string& userId, const std::string& source) {
            if (*alive) {
                _sent.Invoke(userId, source);
            }
        };
    }
}

// The controller still holds the constructor's two lambdas after this. Clearing the shared flag is
// what turns them into calls that do nothing.
FriendRequestActionsAccess::~FriendRequestActionsAccess() {
    *_alive = false;
}

bool FriendRequestActionsAccess::ThisPlayerHasAlreadySentRequest(const std::string& userId) const {
    const Friends* friends = Friends::Instance();
    return friends && friends->ThisPlayerHasAlreadySentRequest(userId);
}

void FriendRequestActionsAccess::SendInvite(const std::string& userId, const std::string& source,
                                            SentCallback callback) {
    if (Friends* friends = Friends::Instance()) {
        friends->SendInvite(userId, source, std::move(callback));
    } else if (callback) {
        // Runs before SendInvite returns, so a caller must have its own state ready before it
        // calls. The test on callback matters because calling an empty std::function throws.
        // Accepting and declining below work the same way.
        callback(FriendInviteSentStatus::UNKNOWN, userId);
    }
}

void FriendRequestActionsAccess::AcceptFriendship(const std::string& userId, AcceptedCallback callback) {
    if (Friends* friends = Friends::Instance()) {
        friends->AcceptFriendship(userId, std::move(callback));
    } else if (callback) {
        callback(FriendInviteAcceptedStatus::UNKNOWN, userId);
    }
}

void FriendRequestActionsAccess::DeclineFriendship(const std::string& userId, DeclinedCallback callback) {
    if (Friends* friends = Friends::Instance()) {
        friends->DeclineFriendship(userId, std::move(callback));
    } else if (callback) {
        callback(false, userId);
    }
}

void FriendRequestActionsAccess::DeleteTheirInvitation(const std::string& userId) {
    if (Friends* friends = Friends::Instance()) {
        friends->DeleteTheirInvitation(userId);
    }
}

void FriendRequestActionsAccess::AddAcceptedFriend(const ShortProfile& profile) {
    if (Friends* friends = Friends::Instance()) {
        friends->AddAcceptedFriend(profile);
    }
}

// ---- ProfileItemFriendInviteModel ----

void ProfileItemFriendInviteModel::SetData(const ShortProfileModel& data) {
    // A row can be given one player after another. Dropping the old handlers before adding them
    // again keeps one of each, however often SetData runs; otherwise a single event would be
    // reported several times. The handlers compare with _data, so from here on they react to the
    // new player only.
    _data = data;
    Unsubscribe();
    Subscribe();
}

void ProfileItemFriendInviteModel::Subscribe() {
    _requests->OnMyRequestDeclined() += {this, &ProfileItemFriendInviteModel::RequestDeclined};
    _friends->OnFriendAdded() += {this, &ProfileItemFriendInviteModel::FriendAdded};
    _friends->OnFriendRemoved() += {this, &ProfileItemFriendInviteModel::FriendRemoved};
    _subscribed = true;
}

void ProfileItemFriendInviteModel::Unsubscribe() {
    // Makes the call harmless when nothing is subscribed. On the first SetData there is nothing to
    // remove, and OnDestroy may come without any SetData, when _requests and _friends may still be
    // null.
    if (!_subscribed) {
        return;
    }
    _requests->OnMyRequestDeclined() -= {this, &ProfileItemFriendInviteModel::RequestDeclined};
    _friends->OnFriendAdded() -= {this, &ProfileItemFriendInviteModel::FriendAdded};
    _friends->OnFriendRemoved() -= {this, &ProfileItemFriendInviteModel::FriendRemoved};
    _subscribed = false;
}

bool ProfileItemFriendInviteModel::IsThisPlayer(const std::string& userId) const {
    // The result is used as a yes or no: strcmpic is true when the two ids match, unlike C's
    // strcmp, which returns 0 for equal strings.
    return StringExtensions::strcmpic(userId, _data.UserId);
}

void ProfileItemFriendInviteModel::RequestDeclined(const std::string& userId) {
    if (IsThisPlayer(userId)) {
        _onInviteDeclined.Invoke();
    }
}

// The friends service reports any player who is added, so a null profile and players other than
// the row's are filtered out here. FriendRemoved does the same and ignores who ended the
// friendship.
void ProfileItemFriendInviteModel::FriendAdded(const ShortProfile& profile) {
    if (profile && IsThisPlayer(profile->UserId)) {
        _onFriendAdded.Invoke();
    }
}

void ProfileItemFriendInviteModel::FriendRemoved(const ShortProfile& profile, WhoBrokeFriendship) {
    if (profile && IsThisPlayer(profile->UserId)) {
        _onFriendRemoved.Invoke();
    }
}

bool ProfileItemFriendInviteModel::IsFriend() const {
    const auto isThisPlayer = [this](const ShortProfile& profile) { return profile && IsThisPlayer(profile->UserId); };
    const ShortProfiles& friends = _friends->FriendsList();
    if (std::any_of(friends.begin(), friends.end(), isThisPlayer)) {
        return true;
    }
    // Facebook friends are kept in a map of their own and count as friends too. They are searched
    // only when the first list has no match.
    const FacebookFriendMap& facebook = _friends->FacebookFriends();
    return std::any_of(facebook.begin(), facebook.end(), [&](const auto& entry) { return isThisPlayer(entry.second); });
}

void ProfileItemFriendInviteModel::SendInvite(const std::string& source) {
    _requests->SendInvite(_data.UserId, source, [this, alive = _alive](FriendInviteSentStatus status, const std::string&) {
        if (*alive) {
            _onInviteSent.Invoke(status);
        }
    });
}

bool ProfileItemFriendInviteModel::IsInviteExists() const {
    return _requests->ThisPlayerHasAlreadySentRequest(_data.UserId);
}

// ---- ProfileItemFriendInvitePresenter ----

void ProfileItemFriendInvitePresenter::Construct(IProfileItemFriendInviteModel& model,
                                                 IProfileItemFriendInviteView& view) {
    _model = &model;
    _view = &view;
    _model->OnInviteSent() += {this, &ProfileItemFriendInvitePresenter::InviteSent};
    _model->OnInviteDeclined() += {this, &ProfileItemFriendInvitePresenter::InviteDeclined};
    // One handler serves both friend events because UpdateState asks the model again whether the
    // player is a friend, and so need not know which event came.
    _model->OnFriendAdded() += {this, &ProfileItemFriendInvitePresenter::UpdateState};
    _model->OnFriendRemoved() += {this, &ProfileItemFriendInvitePresenter::UpdateState};
    _view->OnInviteButtonClicked() += {this, &ProfileItemFriendInvitePresenter::InviteClicked};
}

void ProfileItemFriendInvitePresenter::OnDestroy() {
    // Construct sets _model and _view together, so this one test covers both. Without it,
    // destroying a component that was never constructed would go through a null pointer.
    if (!_model) {
        return;
    }
    _model->OnInviteSent() -= {this, &ProfileItemFriendInvitePresenter::InviteSent};
    _model->OnInviteDeclined() -= {this, &ProfileItemFriendInvitePresenter::InviteDeclined};
    _model->OnFriendAdded() -= {this, &ProfileItemFriendInvitePresenter::UpdateState};
    _model->OnFriendRemoved() -= {this, &ProfileItemFriendInvitePresenter::UpdateState};
    _view->OnInviteButtonClicked() -= {this, &ProfileItemFriendInvitePresenter::InviteClicked};
}

void ProfileItemFriendInvitePresenter::SetData(const ShortProfileModel& item) {
    // The model needs the new profile first, because IsInviteExists and IsFriend both read the
    // user id from it. The flag is then overwritten, so nothing stays from the row's previous
    // player, and OnIsInvitedChanged is not raised for it.
    _model->SetData(item);
    _isInvited = _model->IsInviteExists();
    UpdateState();
}

// Picks what the button shows, the first match winning: a friend gets no button, then comes a sent
// invite, then whether the player can be invited. An invited player who does not allow invites
// therefore still shows InviteSent. For a friend the view's state is left as it was, since the
// button is hidden.
void ProfileItemFriendInvitePresenter::UpdateState() {
    if (_model->IsFriend()) {
        _view->ShowInviteButton(false);
        return;
    }
    _view->ShowInviteButton(true);
    _view->SetState(_isInvited                ? FriendInviteViewState::InviteSent
                    : _model->CanBeInvited() ? FriendInviteViewState::CanInvite
                                             : FriendInviteViewState::CannotInvite);
}

// Changes the row without raising OnIsInvitedChanged, so a listener of that event may call it
// without setting off the event again. Changes that start in this presenter go through
// SetAndNotify.
void ProfileItemFriendInvitePresenter::SetInvited(bool invited) {
    _isInvited = invited;
    UpdateState();
}

void ProfileItemFriendInvitePresenter::SetAndNotify(bool invited) {
    SetInvited(invited);
    _onIsInvitedChanged.Invoke(invited);
}

void ProfileItemFriendInvitePresenter::InviteClicked() {
    if (_isInvited) {
        _view->ShowAlreadyInvitedMessage(_source);
    } else if (_model->IsInviteExists()) {
        _view->ShowInviteExistsMessage(_source);
    } else {
        // The row shows the invite as sent before any answer is there. Blocking and marking have
        // to come before SendInvite: without a controller the UNKNOWN answer arrives inside that
        // call, and InviteSent frees the button and takes the mark back. In the reverse order the
        // row would stay blocked and marked.
        _view->BlockInviteButton(true);
        SetAndNotify(true);
        _model->SendInvite(_source);
    }
}

void ProfileItemFriendInvitePresenter::InviteSent(FriendInviteSentStatus status) {
    _view->BlockInviteButton(false);
    // Confirms or takes back the mark set at the click. These three statuses keep the row as
    // invited; with any other, such as UNKNOWN, it returns to CanInvite or CannotInvite, or hides
    // the button for a friend. Listeners are told in both cases.
    SetAndNotify(status == FriendInviteSentStatus::OK || status == FriendInviteSentStatus::ALREADY_INVITED ||
                 status == FriendInviteSentStatus::RECIPIENT_PRIVATE);
    _view->ShowMessage(status, _source);
}

// ---- ProfileItemInviteHandler ----

void ProfileItemInviteHandler::Construct(IProfileItemInviteView& view, IFriendRequestActions& requests) {
    _view = &view;
    _requests = &requests;
    _view->OnAcceptButtonClicked() += {this, &ProfileItemInviteHandler::Accept};
    _view->OnDeclineButtonClicked() += {this, &ProfileItemInviteHandler::Decline};
}

void ProfileItemInviteHandler::OnDestroy() {
    if (_view) {
        _view->OnAcceptButtonClicked() -= {this, &ProfileItemInviteHandler::Accept};
        _view->OnDeclineButtonClicked() -= {this, &ProfileItemInviteHandler::Decline};
    }
}

void ProfileItemInviteHandler::Accept() {
    // Blocks both buttons, so the player cannot accept and decline while the answer is awaited. It
    // comes before the request because the answer may arrive within the call.
    _view->BlockButtons(true);
    // The row may be given another player before the answer comes: the answer is about this one.
    auto profile = std::make_shared<ShortProfileModel>(_data);
    _requests->AcceptFriendship(
        _data.UserId, [this, alive = _alive, profile](FriendInviteAcceptedStatus status, const std::string& userId) {
            if (!*alive) {
                return;
            }
            // Only OK changes the lists: the friend is added from the profile copied at the click,
            // and the invitation is removed by the id in the answer. The three named refusals show
            // a warning. Any other status, such as UNKNOWN, shows nothing, and the buttons are
            // given back in every one of these cases.
            switch (status) {
            case FriendInviteAcceptedStatus::OK:
                _requests->AddAcceptedFriend(profile);
                _requests->DeleteTheirInvitation(userId);
                break;
            case FriendInviteAcceptedStatus::SENDER_FRIEND_LIMIT_REACHED:
                _view->ShowSenderLimitReachedMessage();
                break;
            case FriendInviteAcceptedStatus::RECIPIENT_FRIEND_LIMIT_REACHED:
                _view->ShowRecipientLimitReachedMessage();
                break;
            case FriendInviteAcceptedStatus::NOT_EXIST:
                _view->ShowNotExistsMessage();
                break;
            default:
                break;
            }
            _view->BlockButtons(false);
        });
}

void ProfileItemInviteHandler::Decline() {
    _view->BlockButtons(true);
    _requests->DeclineFriendship(_data.UserId, [this, alive = _alive](bool success, const std::string& userId) {
        if (!*alive) {
            return;
        }
        // A failed decline leaves the invitation in place and shows no message; the buttons come
        // back, so the player can press again.
        if (success) {
            _requests->DeleteTheirInvitation(userId);
        }
        _view->BlockButtons(false);
    });
}

// ---- ProfileItemOpenPresenter ----

void ProfileItemOpenPresenter::Construct(IProfileItemOpenView& view, Shell::IProfileWindowManager& windows) {
    _view = &view;
    _windows = &windows;
    _view->OnOpenButtonClicked() += {this, &ProfileItemOpenPresenter::OpenClicked};
}

void ProfileItemOpenPresenter::OnDestroy() {
    if (_view) {
        _view->OnOpenButtonClicked() -= {this, &ProfileItemOpenPresenter::OpenClicked};
    }
}

void ProfileItemOpenPresenter::OpenClicked() {
    // Nothing happens when the profile already open is this player's, so a repeated click does not
    // open it again.
    if (!StringExtensions::strcmpic(_data.UserId, _windows->OpenedProfileId())) {
        _windows->Open(_data.UserId);
    }
}

// ---- ProfileItemGiftAmountPresenter ----

void ProfileItemGiftAmountPresenter::Awake() {
    // The event belongs to Localization and not to the row, so OnDestroy has to take the handler
    // off again; otherwise a later language change would call a destroyed component.
    Localization::OnLanguageChange() += {this, &ProfileItemGiftAmountPresenter::RefreshText};
}

void ProfileItemGiftAmountPresenter::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &ProfileItemGiftAmountPresenter::RefreshText};
}

// Sums the days that are still within the week. With {3, 0, 2, 1, 0, 4, 5} and 2 days since last
// seen, the last two entries drop out and 3+0+2+1+0 gives 6. A shift as long as the list or longer
// is cut to its size and gives 0, which also covers an empty list; without that limit the end
// iterator would move before the beginning.
int ProfileItemGiftAmountPresenter::GiftsOfTheWeek(const std::vector<std::int32_t>& perDay, int daysSinceLastSeen) {
    // A last-seen day after the server's today moves nothing.
    const std::size_t shift = std::min(static_cast<std::size_t>(std::max(daysSinceLastSeen, 0)), perDay.size());
    // Moved on by the shift, the last entries fall off the end: what stays is the head of the list.
    return std::accumulate(perDay.begin(), perDay.end() - static_cast<std::ptrdiff_t>(shift), 0);
}

void ProfileItemGiftAmountPresenter::SetData(const ShortProfileModel& item) {
    // Both fields are reset first because the component is reused: a player without a gift list
    // must not show the previous player's amount.
    _isNewbie = false;
    _giftAmount = 0;
    // The comparison is strict, so an account with a Days() of 7 is still a newbie and one with 8
    // gets a gift count.
    if ((_serverTime->UtcNow() - item.CreatedAt).Days() > NEWBIE_DAYS) {
        const bool weekPassed = (DeviceUtcNow() - item.LastSeen).Days() >= WEEKLY_GIFT_RESET_TIME;
        // The amount stays 0 when the player was last seen 7 or more days ago or has no list. The
        // test for the list also has to come before it is dereferenced below.
        if (!weekPassed && item.GaveGiftsPerDay) {
            _giftAmount = GiftsOfTheWeek(*item.GaveGiftsPerDay, (_serverTime->Now() - item.LastSeen).Days());
        }
    } else {
        _isNewbie = true;
    }
    RefreshText();
}

void ProfileItemGiftAmountPresenter::RefreshText() {
    // Also runs on a language change, which can come before Construct has set the view. It uses
    // only the stored flag and amount, so the text is looked up in the new language without the
    // profile being needed again.
    if (!_view) {
        return;
    }
    if (_isNewbie) {
        _view->SetNewbieText();
    } else {
        _view->SetGiftAmountText(_giftAmount);
    }
}

void ProfileItemAvatarView::SetData(const ShortProfileModel& item) {
    Engine::Image* image = _avatarImage.Get();
    if (!image || !_registryDataAdapter) {
        return;
    }
    const auto avatars = _registryDataAdapter->AvatarList();
    // Without an avatar list the sprite is set to null, so the row does not keep the picture of
    // the player it showed before.
    image->setSprite(avatars ? avatars->GetAvatar(item.AvatarId) : nullptr);
}

void ProfileItemLevelView::SetData(const ShortProfileModel& item) {
    if (Engine::Text* text = _levelText.Get()) {
        text->setText(ToDisplayText(item.Level + 1));
    }
}

void ProfileItemNicknameView::SetData(const ShortProfileModel& item) {
    if (Engine::Text* text = _nicknameText.Get()) {
        // What a player typed shows as typed, never as markup.
        text->setText(Engine::TextMarkup::Escape(item.Nickname));
    }
}

void ProfileItemRatingView::SetData(const ShortProfileModel& item) {
    if (Engine::Text* text = _ratingText.Get()) {
        text->setText(ToDisplayText(item.RealRating));
    }
}

} // namespace VT::MainMenu::Friend
