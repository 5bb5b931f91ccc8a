/*
 * Drives one row of the friends list: presenters read the friend's record and tell thin views what
 * to draw. Rows are recycled, so a presenter that follows a record drops its handlers on the old
 * one before it adopts and paints the new one. FriendOnlineItemPresenter takes the record in and
 * hands it on to the button and item presenters. The action button switches between squad invites
 * and gifts, and repaints on events of the gift sender, the squad and the game mode. Squad calls
 * go through a wrapper that gives fixed answers while no service is live.
 */
#include "menu/friends/FriendItem.h"

#include "app/Squad.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizationCulture.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/friends/FriendGifts.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/services/ChatService.h"
#include "menu/services/SquadService.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <algorithm>

namespace VT::MainMenu::Friend {

namespace {

// The tint of an enabled icon, as against the button view's _disabledColor.
constexpr Engine::Color32 White{255, 255, 255, 255};

// The message is dropped when there is no warning window at that moment, so callers need no check
// of their own.
void Toast(const std::string& text, const std::string& source) {
    if (Shell::WarningWindow* window = Shell::WarningWindow::Instance()) {
        window->ShowWarning(Engine::Vector3{}, text, Shell::WarningWindow::WarningType::MESSAGE, source, nullptr,
                            nullptr, Shell::WarningWindow::WarningIcon::NONE,
                            Shell::WarningWindow::WatningFont::Novarese);
    }
}

// This and the helpers below accept a reference that yields no object and then do nothing, so a
// row may lack some of its parts.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(value);
    }
}

// Switches the game object that carries the button, whereas SetInteractable leaves it shown and
// changes only whether it can be pressed.
void SetActive(const Engine::Ref<Engine::Button>& button, bool value) {
    if (Engine::Button* live = button.Get()) {
        live->gameObject().SetActive(value);
    }
}

void SetInteractable(const Engine::Ref<Engine::Button>& button, bool value) {
    if (Engine::Button* live = button.Get()) {
        live->setInteractable(value);
    }
}

void Tint(const Engine::Ref<Engine::Image>& image, Engine::Color32 color) {
    if (Engine::Image* live = image.Get()) {
        live->setColor(color);
    }
}

} // namespace

// ---- the squad, as the rows read it ----

void SquadServiceAccess::AddOnInviteAccepting(InviteAcceptingHandler handler) {
    // The live service is looked up on each call and not kept, so the wrapper holds no pointer
    // that could go stale. With none live, the handler is dropped and not queued for a later
    // service.
    if (Transport::SquadService* live = Transport::SquadService::Live()) {
        live->AddOnInviteAccepting(std::move(handler));
    }
}

void SquadServiceAccess::RemoveOnInviteAccepting(const InviteAcceptingHandler& handler) {
    if (Transport::SquadService* live = Transport::SquadService::Live()) {
        live->RemoveOnInviteAccepting(handler);
    }
}

// Without a live service the callback still runs, before this call returns, with false and an
// empty string. The returned operation is then null, so a caller that wants to wait on it must
// test it first.
std::shared_ptr<AsyncOperation<bool>> SquadServiceAccess::InvitePlayer(const std::string& playerId,
                                                                       SquadParamActionDelegate callback) {
    if (Transport::SquadService* live = Transport::SquadService::Live()) {
        return live->InvitePlayer(playerId, std::move(callback));
    }
    if (callback) {
        callback(false, {});
    }
    return nullptr;
}

// Without a service the answer is no, here and in CanRecommendPlayer, so a row does not unblock a
// button whose request could not go out.
bool SquadServiceAccess::CanInvitePlayer(const std::string& friendId) const {
    const Transport::SquadService* live = Transport::SquadService::Live();
    return live && live->CanInvitePlayer(friendId);
}

bool SquadServiceAccess::CanRecommendPlayer(const std::string& friendId) const {
    const Transport::SquadService* live = Transport::SquadService::Live();
    return live && live->CanRecommendPlayer(friendId);
}

// Same contract as InvitePlayer: with no live service the callback gets false at once and the
// returned operation is null.
std::shared_ptr<AsyncOperation<bool>> SquadServiceAccess::ChangeReadiness(bool isReady, std::int32_t balanceVersion,
                                                                          std::function<void(bool)> callback) {
    if (Transport::SquadService* live = Transport::SquadService::Live()) {
        return live->ChangeReadiness(isReady, balanceVersion, std::move(callback));
    }
    if (callback) {
        callback(false);
    }
    return nullptr;
}

// Without a service the player counts as a leader, and CurrentSquadHasSpace likewise answers yes,
// as for someone who has no squad yet.
bool SquadServiceAccess::LeaderOfSquad() const {
    const Transport::SquadService* live = Transport::SquadService::Live();
    return !live || live->LeaderOfSquad();
}

bool SquadServiceAccess::CurrentSquadHasSpace() const {
    const Transport::SquadService* live = Transport::SquadService::Live();
    return !live || live->CurrentSquadHasSpace();
}

// Unlike the two answers above, this one is no without a service, and that alone keeps
// FriendItemButtonPresenter out of its invite mode when it is given this wrapper.
bool SquadServiceAccess::Is3x3AllowedForPlayer(const std::string& userId) const {
    const Transport::SquadService* live = Transport::SquadService::Live();
    return live && live->Is3x3AllowedForPlayer(userId);
}

// ---- the row ----

void FriendOnlineItemPresenter::Construct(Shell::IItemPresenter<ShortProfileModel>& profilePresenter,
                                          IProfileItemLeagueView& profileItemLeagueView,
                                          IFriendItemLastSeenView& lastSeenView, IFriendItemStatusView& statusView,
                                          IFriendItemButtonPresenter& buttonPresenter,
                                          FriendItemPresenter& friendItemPresenter) {
    // Only addresses are kept: the views and presenters must outlive their use here, and Construct
    // has to run before SetItemData, which uses them unchecked.
    _profilePresenter = &profilePresenter;
    _profileItemLeagueView = &profileItemLeagueView;
    _lastSeenView = &lastSeenView;
    _statusView = &statusView;
    _buttonPresenter = &buttonPresenter;
    _friendItemPresenter = &friendItemPresenter;
}

// Must run while _data still names the old record. A handler left behind would repaint this row
// with the changes of a friend it no longer shows.
void FriendOnlineItemPresenter::Leave() {
    if (_data) {
        _data->Status().OnChanged() -= {this, &FriendOnlineItemPresenter::StatusChanged};
        _data->TopRank().OnChanged() -= {this, &FriendOnlineItemPresenter::TopRankChanged};
    }
}

void FriendOnlineItemPresenter::SetItemData(FriendOnlineItemCategory category, const FriendData& record) {
    Leave();
    _data = record;
    if (!_data) {
        return;
    }
    _data->Status().OnChanged() += {this, &FriendOnlineItemPresenter::StatusChanged};
    // Paints the present status by calling the handler directly. Unknown is a mere filler, since
    // the handler ignores the old value.
    StatusChanged(PlayerStatus::Unknown, _data->Status().Value());
    // The profile may be absent. The profile presenter is then left alone, while the button and
    // item presenters get the record all the same.
    if (_data->Profile()) {
        _profilePresenter->SetData(*_data->Profile());
    }
    _buttonPresenter->SetData(_data, category);
    _friendItemPresenter->SetData(_data);
    _data->TopRank().OnChanged() += {this, &FriendOnlineItemPresenter::TopRankChanged};
    _data->TopRank().Flush({this, &FriendOnlineItemPresenter::TopRankChanged});
}

void FriendOnlineItemPresenter::StatusChanged(PlayerStatus, PlayerStatus newValue) {
    if (newValue == PlayerStatus::Offline) {
        if (_data && _data->Profile()) {
            _lastSeenView->SetTime(_data->Profile()->LastSeen);
        }
        return;
    }
    // FriendItemLastSeenView empties its text in Unsubscribe, so this comes before SetStatus: were
    // both views bound to one text, the reverse order would wipe the new status.
    _lastSeenView->Unsubscribe();
    _statusView->SetStatus(newValue);
}

void FriendOnlineItemPresenter::TopRankChanged(std::int32_t, std::int32_t newValue) {
    _profileItemLeagueView->SetTopRank(newValue);
}

// The handlers carry this row's address, so they must leave the record before the row is gone.
void FriendOnlineItemPresenter::OnDestroy() {
    Leave();
}

// ---- status ----

void FriendItemStatusPresenter::SetData(const FriendData& record) {
    // The old record is left before _data is overwritten, as _data is the only way back to it.
    // Setting the same record again removes its handler and adds it back, so it is not doubled.
    if (_data) {
        _data->Status().OnChanged() -= {this, &FriendItemStatusPresenter::StatusChanged};
    }
    _data = record;
    if (!_data) {
        return;
    }
    _data->Status().OnChanged() += {this, &FriendItemStatusPresenter::StatusChanged};
    _data->Status().Flush({this, &FriendItemStatusPresenter::StatusChanged});
}

void FriendItemStatusPresenter::StatusChanged(PlayerStatus, PlayerStatus newValue) {
    _friendItemStatusView->SetStatus(newValue);
}

void FriendItemStatusPresenter::OnDestroy() {
    if (_data) {
        _data->Status().OnChanged() -= {this, &FriendItemStatusPresenter::StatusChanged};
    }
}

// The two battle statuses share one colour and differ in their text. The default, which takes in
// Offline and Unknown, gives a fully transparent colour and an empty key, so the status text shows
// nothing.
FriendStatusLook FriendStatusLook::Of(PlayerStatus status, const DataContainers::FriendItemViewData& data) {
    switch (status) {
    case PlayerStatus::Online:
        return {data.OnlineTextColor, data.OnlineText};
    case PlayerStatus::Invited:
        return {data.InvitedTextColor, data.InvitedText};
    case PlayerStatus::InSquad:
        return {data.InSquadTextColor, data.InSquadText};
    case PlayerStatus::PlayingFFA:
        return {data.BattlingTextColor, data.PlayingFFAText};
    case PlayerStatus::PlayingTeam:
        return {data.BattlingTextColor, data.PlayingTeamText};
    case PlayerStatus::Searching:
        return {data.SearchingTextColor, data.SearchingText};
    default:
        return {Engine::Color32{0, 0, 0, 0}, {}};
    }
}

// The language event is reached statically and not through the row, so the handler added here has
// to be removed in OnDestroy, or it would go on being called for a destroyed view.
void FriendItemStatusView::Awake() {
    Localization::OnLanguageChange() += _onLanguageChange;
}

void FriendItemStatusView::OnDestroy() {
    Localization::OnLanguageChange() -= _onLanguageChange;
}

void FriendItemStatusView::SetStatus(PlayerStatus status) {
    // Stored before the early return, so the latest status is kept even while the text or the view
    // data is missing.
    _lastPlayerStatus = status;
    Engine::Text* text = _statusText.Get();
    if (!text || !_friendItemViewData) {
        return;
    }
    const FriendStatusLook look = FriendStatusLook::Of(status, *_friendItemViewData);
    text->setColor(look.Color);
    // The empty key stands for no status text and is not passed to the lookup.
    text->setText(look.TextKey.empty() ? std::string() : Localization::GetText(look.TextKey));
}

// ---- last seen ----

void FriendItemLastSeenView::Awake() {
    Localization::OnLanguageChange() += _onLanguageChange;
}

// Besides the language handler, a row destroyed while it shows an offline friend still has its
// minute handler to give back, which Unsubscribe does.
void FriendItemLastSeenView::OnDestroy() {
    Localization::OnLanguageChange() -= _onLanguageChange;
    Unsubscribe();
}

void FriendItemLastSeenView::Unsubscribe() {
    // A recycled row that turns to a friend online shows no stale last-seen line.
    if (Engine::Text* text = _timeText.Get()) {
        text->setText({});
    }
    // The text is emptied on every call, but the handler is removed only if SetTime added it, so
    // repeated calls do no harm.
    if (!_subscribed) {
        return;
    }
    // Cleared before the informer is looked up: if the informer has gone there is nothing to
    // remove from, yet the row must still count as unsubscribed.
    _subscribed = false;
    if (ServerTimeInformer* informer = ServerTimeInformer::Instance()) {
        informer->UpdateEveryMinute -= _onMinute;
    }
}

// Example: with the informer's Now at 15:00 and its UtcNow at 12:00, the offset is 3 hours. A
// friend last seen at 10:00 UTC is stored as 13:00, and Render shows an age of 15:00 - 13:00 = 2
// hours.
void FriendItemLastSeenView::SetTime(const DateTime& lastSeen) {
    ServerTimeInformer* informer = ServerTimeInformer::Instance();
    // The server's local time is its UTC time moved by the profile's offset, as the informer keeps it.
    _lastSeen = informer ? lastSeen.Add(informer->Now() - informer->UtcNow()) : lastSeen;
    // Has to precede Render, because it empties the text, and the new subscription, so that a
    // repeated SetTime leaves _onMinute added once.
    Unsubscribe();
    Render(informer ? informer->Now() : DateTime::Now());
    if (informer) {
        informer->UpdateEveryMinute += _onMinute;
        _subscribed = true;
    }
}

void FriendItemLastSeenView::LanguageChanged() {
    // Only a row showing an offline friend has a last-seen line to translate: an online one keeps it empty.
    if (ServerTimeInformer* informer = ServerTimeInformer::Instance(); informer && _subscribed) {
        Render(informer->Now());
    }
}

// A last-seen time slightly ahead of the clock gives a negative span, which is raised to zero: -20
// seconds is shown as an age of 0. Only the age is put in lower case; the offline text keeps its
// own.
std::string FriendItemLastSeenView::Text(const std::string& offlineText, TimeSpan elapsed) {
    // The offline line always stands above the age, even when the offline text is empty.
    return offlineText + "\n" + ToLowerText(TimeSpanTextView::AgeText(std::max(elapsed, TimeSpan::Zero()), true, {}));
}

// Draws the whole line anew, colour included. The caller's `now` must be on the same local clock
// as _lastSeen, or the age is off by the offset between them.
void FriendItemLastSeenView::Render(DateTime now) {
    Engine::Text* text = _timeText.Get();
    if (!text || !_friendItemViewData) {
        return;
    }
    text->setColor(_friendItemViewData->OfflineTextColor);
    text->setText(Text(Localization::GetText(_friendItemViewData->OfflineText), now - _lastSeen));
}

// ---- Facebook ----

void FriendItemFacebookView::ShowIcon(bool show) {
    SetActive(_icon, show);
}

void FriendItemFacebookView::SetName(const std::string& name) {
    if (Engine::Text* text = _nameText.Get()) {
        text->setText(name);
    }
}

// Switches the text component alone, unlike ShowIcon, which switches the icon's object.
void FriendItemFacebookView::ShowName(bool show) {
    if (Engine::Text* text = _nameText.Get()) {
        text->setEnabled(show);
    }
}

// An item named in one set but not in the other keeps its last anchors when the layout changes
// back, so both sets should name the same items.
void FriendItemFacebookView::MoveItems(bool hasFacebook) {
    for (const ItemPosition& position : hasFacebook ? _facebookPositions : _normalPositions) {
        if (Engine::RectTransform* item = position.Item.Get()) {
            item->setAnchorMin(position.AnchorsMin);
            item->setAnchorMax(position.AnchorsMax);
        }
    }
}

// Changes records in the same order as FriendItemStatusPresenter: leave the old one, store,
// subscribe, then paint.
void FriendItemFacebookPresenter::SetData(const FriendData& record) {
    if (_data) {
        _data->FacebookData().OnChanged() -= {this, &FriendItemFacebookPresenter::FacebookChanged};
    }
    _data = record;
    if (!_data) {
        return;
    }
    _data->FacebookData().OnChanged() += {this, &FriendItemFacebookPresenter::FacebookChanged};
    _data->FacebookData().Flush({this, &FriendItemFacebookPresenter::FacebookChanged});
}

void FriendItemFacebookPresenter::FacebookChanged(FacebookIdentity, FacebookIdentity newValue) {
    // The identity is optional and newValue may be read only when it is present. Without one the
    // name is emptied as well as hidden, so a recycled row keeps no earlier friend's name.
    const bool show = newValue.has_value();
    _friendItemFacebookView->ShowIcon(show);
    _friendItemFacebookView->SetName(show ? newValue->Name : std::string());
    _friendItemFacebookView->ShowName(show);
    // _hasFacebook remembers the layout applied last, so the anchors are set only when it has to
    // change: two Facebook friends shown in turn by one row move the items once. Rows with
    // _moveItems off keep their layout.
    if (_moveItems && show != _hasFacebook) {
        _friendItemFacebookView->MoveItems(show);
        _hasFacebook = show;
    }
}

void FriendItemFacebookPresenter::OnDestroy() {
    if (_data) {
        _data->FacebookData().OnChanged() -= {this, &FriendItemFacebookPresenter::FacebookChanged};
    }
}

// ---- squad invite and recommend ----

void FriendItemSquadInvitePresenter::Construct(IFriendItemSquadInviteView& friendItemSquadInviteView,
                                               Transport::ISquadService& squadService, ISquad& squad) {
    _friendItemSquadInviteView = &friendItemSquadInviteView;
    _squadService = &squadService;
    _squad = &squad;
    // The two button handlers stay for the presenter's whole life, unlike the status handler,
    // which moves from record to record. OnDestroy removes both kinds.
    _friendItemSquadInviteView->OnInviteButtonClicked() += {this, &FriendItemSquadInvitePresenter::InvitePressed};
    _friendItemSquadInviteView->OnRecommendButtonClicked() += {this, &FriendItemSquadInvitePresenter::RecommendPressed};
}

void FriendItemSquadInvitePresenter::Leave() {
    if (_data) {
        _data->Status().OnChanged() -= {this, &FriendItemSquadInvitePresenter::StatusChanged};
    }
}

void FriendItemSquadInvitePresenter::SetData(const FriendData& record) {
    Leave();
    _data = record;
    // Without a profile there is neither a rating nor a user id to decide by, so the record is not
    // followed.
    if (!_data || !_data->Profile()) {
        return;
    }
    _data->Status().OnChanged() += {this, &FriendItemSquadInvitePresenter::StatusChanged};
    IFriendItemSquadInviteView& view = *_friendItemSquadInviteView;
    // Sets the starting state from the rating and the player's own squad. A leader, or a player
    // with no squad at all, can invite directly; an ordinary member of a squad can only recommend
    // the friend to it.
    if (_data->Profile()->RealRating < MinRealRating) {
        view.HideInviteButton();
        view.HideRecommendButton();
    } else if (_squadService->LeaderOfSquad() || !_squad->CurrentSquad()) {
        view.ShowInviteButton();
        view.HideRecommendButton();
    } else {
        view.ShowRecommendButton();
        view.HideInviteButton();
    }
    _data->Status().Flush({this, &FriendItemSquadInvitePresenter::StatusChanged});
}

void FriendItemSquadInvitePresenter::StatusChanged(PlayerStatus, PlayerStatus newValue) {
    IFriendItemSquadInviteView& view = *_friendItemSquadInviteView;
    // Wider than its name: Online, InSquad and Searching count too. Invited is left out, so a
    // friend with an invite pending falls to the last branch, where both buttons are blocked.
    const bool playing = newValue == PlayerStatus::Online || newValue == PlayerStatus::InSquad ||
                         newValue == PlayerStatus::PlayingFFA || newValue == PlayerStatus::PlayingTeam ||
                         newValue == PlayerStatus::Searching;
    // The conditional yields a temporary string, whose life the const reference extends to the end
    // of the method. Without a profile the id is empty.
    const std::string& id = _data && _data->Profile() ? _data->Profile()->UserId : std::string();
    // Inviting is tried first and wins when the service allows both. Each of the two branches
    // hides the other button, so the row does not offer both at once.
    if (playing && _squadService->CanInvitePlayer(id)) {
        view.ShowInviteButton();
        view.HideRecommendButton();
        view.UnblockInviteButton();
    } else if (playing && _squadService->CanRecommendPlayer(id)) {
        view.ShowRecommendButton();
        view.HideInviteButton();
        view.UnblockRecommendButton();
    } else {
        // The invite button is blocked but keeps its visibility, while the recommend button is
        // also taken away.
        view.BlockInviteButton();
        view.BlockRecommendButton();
        view.HideRecommendButton();
    }
}

void FriendItemSquadInvitePresenter::InvitePressed() {
    // Blocked before the request goes out, so that a second press cannot send a second invite. In
    // this presenter only StatusChanged unblocks it again.
    _friendItemSquadInviteView->BlockInviteButton();
    if (!_data || !_data->Profile()) {
        return;
    }
    // The callback holds a weak reference to _alive, which OnDestroy resets: an answer that comes
    // later finds it expired and leaves the presenter's fields alone. The short circuit tests
    // success first, then that.
    _squadService->InvitePlayer(_data->Profile()->UserId,
                                [this, alive = std::weak_ptr<bool>(_alive)](bool success, const std::string&) {
                                    if (success && !alive.expired()) {
                                        _friendItemSquadInviteView->ShowInvitedMessage();
                                    }
                                });
}

void FriendItemSquadInvitePresenter::RecommendPressed() {
    _friendItemSquadInviteView->BlockRecommendButton();
    // The registry's chat service of the moment: a soft reset replaces it.
    Transport::ChatService* chat = ServiceManager::IsReady() && ServiceManager::Instance()
                                       ? ServiceManager::GetService<Transport::ChatService>().Get()
                                       : nullptr;
    if (!chat || !_data || !_data->Profile()) {
        return;
    }
    IPlayerClientDataAdapter& me = PlayerClientDataAdapter::Instance();
    const ShortProfileModel& friendProfile = *_data->Profile();
    // The recommendation is a message in the squad's chat. It carries the friend's nickname, id
    // and rating, then the player's own nickname and id.
    chat->SendAddFriendMessage(Models::ChatType::Squad, friendProfile.Nickname, friendProfile.UserId,
                               friendProfile.RealRating, me.Nickname().Value(), me.UserId(), nullptr);
}

void FriendItemSquadInvitePresenter::OnDestroy() {
    // Ends the life that pending invite callbacks test, so none of them reaches the view from here
    // on.
    _alive.reset();
    _friendItemSquadInviteView->OnInviteButtonClicked() -= {this, &FriendItemSquadInvitePresenter::InvitePressed};
    _friendItemSquadInviteView->OnRecommendButtonClicked() -= {this, &FriendItemSquadInvitePresenter::RecommendPressed};
    Leave();
}

// Block and unblock change whether a button can be pressed, hide and show change its object. The
// two are independent, so the presenter can leave a button visible but blocked.
void FriendItemSquadInviteView::BlockInviteButton() {
    SetInteractable(_inviteButton, false);
}
void FriendItemSquadInviteView::UnblockInviteButton() {
    SetInteractable(_inviteButton, true);
}
void FriendItemSquadInviteView::ShowInvitedMessage() {
    Toast(Localization::GetText(_inviteLocKey), _warningSource);
}
void FriendItemSquadInviteView::HideInviteButton() {
    SetActive(_inviteButton, false);
}
void FriendItemSquadInviteView::ShowInviteButton() {
    SetActive(_inviteButton, true);
}
void FriendItemSquadInviteView::BlockRecommendButton() {
    SetInteractable(_recommendButton, false);
}
void FriendItemSquadInviteView::UnblockRecommendButton() {
    SetInteractable(_recommendButton, true);
}
void FriendItemSquadInviteView::HideRecommendButton() {
    SetActive(_recommendButton, false);
}
void FriendItemSquadInviteView::ShowRecommendButton() {
    SetActive(_recommendButton, true);
}

// ---- the action button ----

void FriendItemButtonPresenter::Construct(ISquad& squadInstance, Transport::ISquadService& squadService,
                                          IFriendGiftSender& giftService, IFriendItemButtonView& view,
                                          Shell::IProfileWindowManager& profileWindowManager,
                                          IGameModePopupPresenter& gameModePopupPresenter) {
    _squadInstance = &squadInstance;
    _squadService = &squadService;
    _giftService = &giftService;
    _view = &view;
    _profileWindowManager = &profileWindowManager;
    _gameModePopupPresenter = &gameModePopupPresenter;
    // These sources, apart from the view, are not tied to one friend: gift events come for any
    // receiver, which is why the handlers for started and failed gifts compare it with _userId.
    // Every handler added here has its removal in OnDestroy.
    _view->OnAvatarClicked() += {this, &FriendItemButtonPresenter::AvatarPressed};
    _view->OnButtonClicked() += {this, &FriendItemButtonPresenter::ButtonPressed};
    _giftService->OnGiftSendingStarted() += {this, &FriendItemButtonPresenter::GiftSendingStarted};
    _giftService->OnGiftIsInCooldown() += {this, &FriendItemButtonPresenter::GiftIsInCooldown};
    _giftService->OnGiftSendingFailed() += {this, &FriendItemButtonPresenter::GiftSendingFailed};
    _giftService->OnGiftCooldownReseted() += {this, &FriendItemButtonPresenter::GiftCooldownReseted};
    _squadInstance->AddOnCurrentSquadChanged({this, &FriendItemButtonPresenter::SquadChanged});
    _gameModePopupPresenter->OnGameModeChanged() += {this, &FriendItemButtonPresenter::GameModeChanged};
}

void FriendItemButtonPresenter::OnDestroy() {
    _alive.reset();
    // Construct sets all the pointers together, so an unset view means that nothing was subscribed
    // and the other pointers are null too.
    if (!_view) {
        return;
    }
    _view->OnAvatarClicked() -= {this, &FriendItemButtonPresenter::AvatarPressed};
    _view->OnButtonClicked() -= {this, &FriendItemButtonPresenter::ButtonPressed};
    _giftService->OnGiftSendingStarted() -= {this, &FriendItemButtonPresenter::GiftSendingStarted};
    _giftService->OnGiftIsInCooldown() -= {this, &FriendItemButtonPresenter::GiftIsInCooldown};
    _giftService->OnGiftSendingFailed() -= {this, &FriendItemButtonPresenter::GiftSendingFailed};
    _giftService->OnGiftCooldownReseted() -= {this, &FriendItemButtonPresenter::GiftCooldownReseted};
    _squadInstance->RemoveOnCurrentSquadChanged({this, &FriendItemButtonPresenter::SquadChanged});
    _gameModePopupPresenter->OnGameModeChanged() -= {this, &FriendItemButtonPresenter::GameModeChanged};
}

void FriendItemButtonPresenter::SetData(const FriendData& record, FriendOnlineItemCategory category) {
    _data = record;
    _itemCategory = category;
    // The status is a snapshot taken here. This presenter does not subscribe to the record, so the
    // value stays until the next SetData; the squad's player list in UpdateButton is read afresh.
    _status = _data ? _data->Status().Value() : PlayerStatus::Unknown;
    _userId = _data && _data->Profile() ? _data->Profile()->UserId : std::string();
    UpdateButton();
}

// All conditions must hold, otherwise the button is a gift button. For example, an online friend
// in TeamBattle mode gets a gift button while the player's squad is full or led by someone else.
bool FriendItemButtonPresenter::InviteToSquadMode() const {
    return _itemCategory == FriendOnlineItemCategory::Online && _status != PlayerStatus::Offline &&
           _gameModePopupPresenter->CurrentGameMode() == GameModes::TeamBattle && _squadService->LeaderOfSquad() &&
           _squadService->CurrentSquadHasSpace() && _squadService->Is3x3AllowedForPlayer(_userId);
}

void FriendItemButtonPresenter::UpdateButton() {
    // Membership has two sources: the status snapshot and the current squad's player list. The
    // list also catches a friend who joined after the snapshot was taken.
    bool inSquad = _status == PlayerStatus::Invited || _status == PlayerStatus::InSquad;
    bool gift = false;
    if (_data) {
        if (const SquadModel* squad = _squadInstance->CurrentSquad()) {
            inSquad = inSquad || std::ranges::find(squad->Players, _userId) != squad->Players.end();
        }
        gift = _data->GiftSent();
    }
    const bool invite = InviteToSquadMode();
    _view->SetButtonSprite(invite, inSquad, gift);
    // Disabled only for a friend already invited or in the squad while in invite mode. In gift
    // mode it stays enabled even after a gift was sent, so that a press can show the cooldown
    // warning.
    _view->SetButtonInteractable(!(invite && inSquad));
}

void FriendItemButtonPresenter::ButtonPressed() {
    // The mode is worked out again at the press and not taken from the last paint. The return
    // below also covers a friend already invited or in the squad, so such a press neither invites
    // again nor sends a gift.
    if (InviteToSquadMode()) {
        if (_status != PlayerStatus::Invited && _status != PlayerStatus::InSquad) {
            _squadService->InvitePlayer(_userId, [this, alive = std::weak_ptr<bool>(_alive)](bool, const std::string&) {
                if (!alive.expired()) {
                    _view->ShowInvitationWarning();
                }
            });
        }
        return;
    }
    if (!_data) {
        return;
    }
    if (_data->GiftSent()) {
        _view->ShowCooldownWarning();
        return;
    }
    // Marked before the request goes out, so that another press ends in the cooldown branch above.
    _data->GiftSent(true);
    // FriendGiftSender runs this callback before the request is sent, so the message shows the
    // gift's size without waiting for the server's reply.
    _giftService->Send(_userId, [this, alive = std::weak_ptr<bool>(_alive)](std::int32_t size) {
        if (!alive.expired()) {
            _view->ShowGiftSent(size);
        }
    });
    UpdateButton();
}

void FriendItemButtonPresenter::AvatarPressed() {
    _profileWindowManager->Open(_userId);
}

void FriendItemButtonPresenter::GiftSendingStarted(const std::string& receiverId, std::int32_t) {
    // Sends started elsewhere arrive here too, such as a batch to many friends, so the row takes
    // on the sent look although its own button was not pressed.
    if (receiverId == _userId && _data) {
        _data->GiftSent(true);
        UpdateButton();
    }
}

void FriendItemButtonPresenter::GiftSendingFailed(const std::string& receiverId, std::int32_t) {
    if (receiverId == _userId) {
        _view->ShowSendGiftButton();
    }
}

void FriendItemButtonPresenter::GiftIsInCooldown() {
    _view->ShowCooldownWarning();
}

void FriendItemButtonPresenter::GiftCooldownReseted() {
    // The reset names no receiver because it ends the cooldown for all of them, so the flag is
    // cleared whoever this row shows.
    if (_data) {
        _data->GiftSent(false);
        UpdateButton();
    }
}

void FriendItemButtonPresenter::SquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad) {
    // Compared by address: a notice that carries the same squad object twice does not repaint the
    // button.
    if (oldSquad != newSquad) {
        UpdateButton();
    }
}

// The argument is not needed, because InviteToSquadMode reads the current mode from the popup
// presenter.
void FriendItemButtonPresenter::GameModeChanged(std::int32_t) {
    UpdateButton();
}

void FriendItemButtonView::SetButtonSprite(bool canInviteToSquad, bool inSquad, bool isFriendGiftSent) {
    // A row without the invite image is left wholly alone, its gift group included.
    if (!_inviteToSquadImage.Get()) {
        return;
    }
    SetActive(_inviteGroup, canInviteToSquad);
    SetActive(_giftGroup, !canInviteToSquad);
    // Invite mode returns before the gift state is looked at, so a gift already sent shows again
    // only when the button turns back to gifts.
    if (canInviteToSquad) {
        Tint(_inviteToSquadImage, inSquad ? _disabledColor : White);
        return;
    }
    if (!isFriendGiftSent) {
        ShowSendGiftButton();
        return;
    }
    Tint(_giftIconImage, _disabledColor);
    Tint(_giftBgImage, _disabledColor);
    SetActive(_checkmark, true);
}

// Sets the groups as well, because GiftSendingFailed calls it without going through
// SetButtonSprite. It undoes everything the sent look changes: both tints and the checkmark.
void FriendItemButtonView::ShowSendGiftButton() {
    SetActive(_inviteGroup, false);
    SetActive(_giftGroup, true);
    Tint(_giftIconImage, White);
    Tint(_giftBgImage, White);
    SetActive(_checkmark, false);
}

void FriendItemButtonView::ShowInvitationWarning() {
    Toast(Localization::GetText("UI_BATTLE_INVITE_TXT_SENT"), WarningSource);
}

void FriendItemButtonView::ShowCooldownWarning() {
    Toast(Localization::GetText("UI_SOCIAL_FRIENDS_NOTIFY_COMPLIMENT_CD"), WarningSource);
}

// The icon tag and the number go in as one value, so a gift of 50 is the tag with 50 right behind
// it. If the formatting fails, the localized text is shown unformatted.
std::string FriendItemButtonView::GiftSentText(std::int32_t goldAmount) {
    const std::string format = Localization::GetText("UI_SOCIAL_FRIENDS_NOTIFY_COMPLIMENT_SENT");
    const std::string gold = CoinIconTag + std::to_string(goldAmount);
    return TryFormatValues(format, gold).value_or(format);
}

void FriendItemButtonView::ShowGiftSent(std::int32_t goldAmount) {
    Toast(GiftSentText(goldAmount), WarningSource);
}

void FriendItemButtonView::SetButtonInteractable(bool interactable) {
    SetInteractable(_button, interactable);
}

// ---- place badge ----

void FriendOnlinePlaceView::SetPlace(std::int32_t value) {
    // Places count from 0 while the text counts from 1. With _winningPlacesAmount at 3, value 2
    // shows the icon and "3", and value 3 hides the icon and shows "4".
    const bool winning = value < _winningPlacesAmount;
    if (Engine::Image* icon = _placeIcon.Get()) {
        icon->setEnabled(winning);
        // The index is checked before the cast to an unsigned type, and against the list's size,
        // as there may be fewer icons than winning places. Without a matching icon the sprite
        // stays as it was.
        if (winning && _friendItemDataView && value >= 0 &&
            static_cast<std::size_t>(value) < _friendItemDataView->PlaceIcons.size()) {
            icon->setSprite(_friendItemDataView->PlaceIcons[static_cast<std::size_t>(value)]);
        }
    }
    if (Engine::Text* text = _placeText.Get()) {
        text->setText(std::to_string(value + 1));
    }
}

} // namespace VT::MainMenu::Friend
