/*
 * Fills and drives one row of a player list that is reused for different players. Reload binds a
 * player by storing the profile in _profile, whose change handler fills the avatar, texts and
 * rating panel, and then sets the status and the default buttons. An offline status leads on to
 * FetchProfile, which swaps in a newer profile and hands its last-seen time to the time view.
 * Clicks leave the row as events carrying the row itself, while a click on the row body also opens
 * the profile window. Awake hooks up the handlers and OnDestroy takes them off again.
 */
#include "menu/friends/FriendListRow.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/shell/widgets/RatingOverride.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/model/ShortProfileModel.h"

#include <string>
#include <utility>

namespace VT::MainMenu::Friend {

namespace {

// Like the other helpers here, it skips a reference whose Get gives null, so a row laid out
// without some of its parts still works.
template <class T> void Show(const Engine::Ref<T>& part, bool shown) {
    if (T* live = part.Get()) {
        live->gameObject().SetActive(shown);
    }
}

void Interactable(const Engine::Ref<Engine::Button>& button, bool value) {
    if (Engine::Button* live = button.Get()) {
        live->setInteractable(value);
    }
}

void Write(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* live = text.Get()) {
        live->setText(value);
    }
}

// The listener keeps references to the event and the row, not copies, so it must be gone before
// the row is. OnDestroy sees to that through RemoveListeners.
void Raise(const Engine::Ref<Engine::Button>& button, Engine::Event<void(FriendItem&)>& event, FriendItem& row) {
    if (Engine::Button* live = button.Get()) {
        live->onClick().AddListener([&event, &row] { event.Invoke(row); });
    }
}

void RemoveListeners(const Engine::Ref<Engine::Button>& button) {
    if (Engine::Button* live = button.Get()) {
        live->onClick().RemoveAllListeners();
    }
}

} // namespace

void FriendItem::Awake() {
    InfinityItemToShortProfileData::Awake();
    _profile.OnChanged() += {this, &FriendItem::ProfileChangedHandler};
    // Run once by hand, because a profile set before the subscription would otherwise not be
    // drawn. Passing the same value twice clears the rating override and sets it again; with no
    // profile yet it does nothing.
    ProfileChangedHandler(_profile.Value(), _profile.Value());
    if (Engine::Button* item = _itemButton.Get()) {
        // The event goes out first, and ItemClicked reads _type and _profile only afterwards, so a
        // handler that changes either one decides whether a profile opens and whose.
        item->onClick().AddListener([this] {
            OnItemPressed.Invoke(*this);
            ItemClicked();
        });
    }
    Raise(_sendInviteButton, OnSendInviteButtonPressed, *this);
    Raise(_removeFriendButton, OnRemoveFriendButtonPressed, *this);
    Raise(_acceptInviteButton, OnAcceptInviteButtonPressed, *this);
    Raise(_declineInviteButton, OnDeclineInviteButtonPressed, *this);
}

void FriendItem::OnDestroy() {
    *_alive = false;
    _profile.OnChanged() -= {this, &FriendItem::ProfileChangedHandler};
    // Clears the rating panel's override.
    ProfileChangedHandler(_profile.Value(), nullptr);
    // This drops all listeners of these buttons, including ones added from outside the row.
    for (const auto* button :
         {&_itemButton, &_sendInviteButton, &_removeFriendButton, &_acceptInviteButton, &_declineInviteButton}) {
        RemoveListeners(*button);
    }
    InfinityItemToShortProfileData::OnDestroy();
}

void FriendItem::ProfileChangedHandler(std::shared_ptr<ShortProfileModel> oldValue,
                                       std::shared_ptr<ShortProfileModel> newValue) {
    // The cast gives null both for an unset panel and for a component that is not an
    // IRatingOverride; the rating steps are then skipped and the rest of the row is still filled.
    auto* rating = dynamic_cast<Shell::IRatingOverride*>(_rating.Get());
    if (oldValue && rating) {
        rating->OverrideProfile(nullptr);
    }
    // With no new profile the avatar and texts keep what they last showed; only the rating
    // override has been cleared by now.
    if (!newValue) {
        return;
    }
    if (rating) {
        rating->OverrideProfile(newValue);
    }
    if (Engine::Image* avatar = _avatarImage.Get()) {
        const std::shared_ptr<IRegistryDataAdapter> registry = RegistryDataAdapter::Instance();
        const auto avatars = registry ? registry->AvatarList() : nullptr;
        // Without a registry or an avatar list the sprite is set to null, so a reused row does not
        // keep the previous player's picture.
        avatar->setSprite(avatars ? avatars->GetAvatar(newValue->AvatarId) : nullptr);
    }
    Write(_nicknameText, newValue->Nickname);
    Write(_guildText, newValue->ClanName);
    // Levels are stored from zero and shown from one: a stored 0 reads "1", a stored 9 reads "10".
    Write(_levelText, std::to_string(newValue->Level + 1));
}

// Null data leaves the row's own widgets as they were. The profile has to be set before the
// status, since an offline status makes FetchProfile ask for whoever _profile holds.
void FriendItem::Reload(List& list, int index, const InfinityShortProfileData* data) {
    InfinityItemToShortProfileData::Reload(list, index, data);
    if (!data) {
        return;
    }
    _profile.Value(data->Profile);
    SetStatus(data->PlayerStatus);
    Interactable(_sendInviteButton, true);
    Interactable(_acceptInviteButton, true);
    Interactable(_declineInviteButton, true);
    if (Engine::Image* background = _backgroundText.Get(); background && _friendItemViewData) {
        background->setSprite(_friendItemViewData->FriendBackground);
    }
    // Each bind with data returns the row to Search and makes the invite buttons pressable again,
    // so a list wanting another type or a sent-request look must call BtnType or RequestSent after
    // Reload, not before. The interactable state of _itemButton is not reset here.
    BtnType(Type::Search);
    Show(_guildText, true);
    Show(_statusImage, true);
    Show(_lastSeenText, true);
    Show(_inviteText, false);
}

// Request shows two buttons, accept and decline; Friend and Search show one each; NoButtons
// matches no comparison and so hides all four.
void FriendItem::BtnType(Type value) {
    _type = value;
    Show(_sendInviteButton, value == Type::Search);
    Show(_removeFriendButton, value == Type::Friend);
    Show(_acceptInviteButton, value == Type::Request);
    Show(_declineInviteButton, value == Type::Request);
}

void FriendItem::RequestSent(bool value) {
    Interactable(_sendInviteButton, !value);
}

void FriendItem::ItemInteractable(bool value) {
    Interactable(_itemButton, value);
}

void FriendItem::RequestButtonsInteractable(bool value) {
    Interactable(_acceptInviteButton, value);
    Interactable(_declineInviteButton, value);
}

// Awake does not wire this to the decline button, which only raises its event. The caller declines
// whichever player the row shows at the moment of the call.
void FriendItem::DeclineClickHandler() {
    const std::shared_ptr<ShortProfileModel>& shown = _profile.Value();
    if (_friends && shown) {
        _friends->DeclineFriendship(shown->UserId, nullptr);
    }
}

void FriendItem::ItemClicked() {
    const std::shared_ptr<ShortProfileModel>& shown = _profile.Value();
    if (_type != Type::NoButtons && _profileWindowManager && shown) {
        _profileWindowManager->Open(shown->UserId);
    }
}

void FriendItem::SetStatus(DataContainers::PlayerStatus status) {
    using Status = DataContainers::PlayerStatus;
    InfinityItemToShortProfileData::SetStatus(status);
    Engine::Image* dot = _statusImage.Get();
    Engine::Text* line = _lastSeenText.Get();
    const DataContainers::FriendItemViewData* look = _friendItemViewData.get();
    // The base class has stored the status by now. The dot, the line and the view data are needed
    // together, so if one is missing nothing is drawn and an offline player's profile is not
    // fetched either.
    if (!dot || !line || !look || status > Status::PlayingTeam) {
        return;
    }
    // The time view is unsubscribed before the fixed text is written, because the row may have
    // shown an offline player's time until now.
    const auto show = [&](const Engine::Color32& color, const std::string& text) {
        dot->setColor(color);
        line->setColor(color);
        if (TimeSpanTextView* time = _timeView.Get()) {
            time->Unsubscribe();
        }
        line->setText(text);
    };
    switch (status) {
    case Status::Unknown:
        show(look->OfflineTextColor, "Unknown");
        break;
    // Only the colours are set at once. The time needs a fresh LastSeen, so it follows when
    // FetchProfile gets its answer.
    case Status::Offline:
        dot->setColor(look->OfflineTextColor);
        line->setColor(look->OfflineTextColor);
        FetchProfile();
        break;
    case Status::Online:
    case Status::Invited:
        show(look->OnlineTextColor, Localization::GetText(look->OnlineText));
        break;
    case Status::InSquad:
        show(look->InSquadTextColor, Localization::GetText(look->InSquadText));
        break;
    case Status::PlayingFFA:
        show(look->BattlingTextColor, Localization::GetText(look->PlayingDUELText));
        break;
    case Status::PlayingTeam:
        show(look->BattlingTextColor, Localization::GetText(look->PlayingTeamText));
        break;
    default:
        break;
    }
}

void FriendItem::FetchProfile() {
    const std::shared_ptr<ShortProfileModel>& shown = _profile.Value();
    if (!_profileService || !shown) {
        return;
    }
    // The id is copied into the callback as well as into the request, because the list may bind
    // the row to someone else before the answer comes. If A was asked for and the row now shows B,
    // the ids differ and the answer is dropped.
    _profileService->GetShortProfiles(
        {shown->UserId}, [this, alive = _alive, asked = shown->UserId](bool success,
                                                                          const IProfileService::ShortProfileList& profiles) {
            // A row bound to another player meanwhile keeps that player.
            const std::shared_ptr<ShortProfileModel>& now = _profile.Value();
            if (!*alive || !success || !profiles || profiles->empty() || !now || now->UserId != asked) {
                return;
            }
            _profile.Value(profiles->front());
            if (TimeSpanTextView* time = _timeView.Get()) {
                time->SetTime(profiles->front()->LastSeen, std::string());
            }
        });
}

} // namespace VT::MainMenu::Friend
