#pragma once

// The social parts of a row about another player (friends list, feed, gifts, search): every handler on the
// row gets the row's short profile from its item presenter. They open the player's profile, answer the
// player's friend request, send the player one, and count the gifts the player gave in the last week. The
// views are the profile screens'; here only what the handlers need of them.

#include "backend/push/ServerTimeInformer.h"
#include "core/util/DateTime.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/friends/FriendServices.h"
#include "menu/shell/home/ItemPresenter.h"
#include "menu/shell/home/MenuUnits.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace VT::MainMenu::Friend {

using FriendInviteSentStatus = Transport::FriendService::FriendInviteSentStatus;
using FriendInviteAcceptedStatus = Transport::FriendService::FriendInviteAcceptedStatus;

enum class FriendInviteViewState : std::int32_t { CannotInvite = 0, CanInvite = 1, InviteSent = 2 };

// What the rows do with friend requests, beside what IFriends reads.
class IFriendRequestActions {
public:
    using SentCallback = std::function<void(FriendInviteSentStatus status, const std::string& userId)>;
    using AcceptedCallback = std::function<void(FriendInviteAcceptedStatus status, const std::string& userId)>;
    using DeclinedCallback = std::function<void(bool success, const std::string& userId)>;
    virtual ~IFriendRequestActions() = default;
    virtual Engine::Event<void(const std::string& userId)>& OnMyRequestDeclined() = 0;
    // A request the player sent has gone out, before its answer.
    virtual Engine::Event<void(const std::string& userId, const std::string& source)>& OnInvitationSent() = 0;
    // The player has sent the local player a request still open.
    virtual bool ThisPlayerHasAlreadySentRequest(const std::string& userId) const = 0;
    virtual void SendInvite(const std::string& userId, const std::string& source, SentCallback callback) = 0;
    virtual void AcceptFriendship(const std::string& userId, AcceptedCallback callback) = 0;
    virtual void DeclineFriendship(const std::string& userId, DeclinedCallback callback) = 0;
    virtual void DeleteTheirInvitation(const std::string& userId) = 0;
    // Lists the accepted player as a friend and tells the friend screens.
    virtual void AddAcceptedFriend(const ShortProfile& profile) = 0;
};

// Friends::Instance as it is when asked. Without a controller every request fails at once (UNKNOWN, or not
// declined), so no row waits for an answer that cannot come.
class FriendRequestActionsAccess final : public IFriendRequestActions {
public:
    FriendRequestActionsAccess();
    ~FriendRequestActionsAccess() override;
    Engine::Event<void(const std::string&)>& OnMyRequestDeclined() override { return _declined; }
    Engine::Event<void(const std::string&, const std::string&)>& OnInvitationSent() override { return _sent; }
    bool ThisPlayerHasAlreadySentRequest(const std::string& userId) const override;
    void SendInvite(const std::string& userId, const std::string& source, SentCallback callback) override;
    void AcceptFriendship(const std::string& userId, AcceptedCallback callback) override;
    void DeclineFriendship(const std::string& userId, DeclinedCallback callback) override;
    void DeleteTheirInvitation(const std::string& userId) override;
    void AddAcceptedFriend(const ShortProfile& profile) override;

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Engine::Event<void(const std::string&)> _declined;
    Engine::Event<void(const std::string&, const std::string&)> _sent;
};

// ---- the views (the profile screens build them) ----

class IProfileItemFriendInviteView {
public:
    virtual ~IProfileItemFriendInviteView() = default;
    virtual Engine::Event<void()>& OnInviteButtonClicked() = 0;
    virtual void ShowInviteButton(bool show) = 0;
    virtual void BlockInviteButton(bool block) = 0;
    virtual void SetState(FriendInviteViewState state) = 0;
    virtual void ShowAlreadyInvitedMessage(const std::string& source) = 0;
    virtual void ShowInviteExistsMessage(const std::string& source) = 0;
    virtual void ShowMessage(FriendInviteSentStatus status, const std::string& source) = 0;
};

class IProfileItemGiftAmountView {
public:
    virtual ~IProfileItemGiftAmountView() = default;
    virtual void SetNewbieText() = 0;
    virtual void SetGiftAmountText(int amount) = 0;
};

class IProfileItemInviteView {
public:
    virtual ~IProfileItemInviteView() = default;
    virtual Engine::Event<void()>& OnDeclineButtonClicked() = 0;
    virtual Engine::Event<void()>& OnAcceptButtonClicked() = 0;
    virtual void BlockButtons(bool block) = 0;
    virtual void ShowSenderLimitReachedMessage() = 0;
    virtual void ShowRecipientLimitReachedMessage() = 0;
    virtual void ShowNotExistsMessage() = 0;
};

class IProfileItemOpenView {
public:
    virtual ~IProfileItemOpenView() = default;
    virtual Engine::Event<void()>& OnOpenButtonClicked() = 0;
};

// The place a row shows in the top league; -1 for none.
class IProfileItemLeagueView {
public:
    virtual ~IProfileItemLeagueView() = default;
    virtual void SetTopRank(std::int32_t rank) = 0;
};

using ProfileItemHandler = Shell::IItemHandler<ShortProfileModel>;

// A row's presenter of the player it shows: hands the row's profile to every handler on the row.
class ProfileItemPresenter : public Shell::ItemPresenter<ShortProfileModel> {};

// ServerTimeInformer::Instance as it is when asked; without one, the device's clock, not initialised.
class ServerTimeAccess final : public IServerTimeInformer {
public:
    DateTime Now() const override;
    DateTime Tomorrow() const override;
    DateTime UtcNow() const override;
    bool IsInitialized() const override;
    Engine::Event<void()>& OnServerTimeUpdated() override;
    void WaitInitialize(std::function<void()> callback) override;

private:
    Engine::Event<void()> _never;
};

// ---- what a row shows of its player ----

class ProfileItemAvatarView : public Engine::MonoBehaviour, public ProfileItemHandler, public Engine::IInjectable {
    VT_INJECTABLE(ProfileItemAvatarView);

public:
    Engine::Ref<Engine::Image> _avatarImage;

    void Construct(IRegistryDataAdapter& registryDataAdapter) { _registryDataAdapter = &registryDataAdapter; }
    void SetData(const ShortProfileModel& item) override;

private:
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
};

// Stored from 0, shown from 1.
class ProfileItemLevelView : public Engine::MonoBehaviour, public ProfileItemHandler {
public:
    Engine::Ref<Engine::Text> _levelText;
    void SetData(const ShortProfileModel& item) override;
};

class ProfileItemNicknameView : public Engine::MonoBehaviour, public ProfileItemHandler {
public:
    Engine::Ref<Engine::Text> _nicknameText;
    void SetData(const ShortProfileModel& item) override;
};

class ProfileItemRatingView : public Engine::MonoBehaviour, public ProfileItemHandler {
public:
    Engine::Ref<Engine::Text> _ratingText;
    void SetData(const ShortProfileModel& item) override;
};

// A card's gifts of the week, or the newbie line.
class ProfileItemGiftAmountView : public Engine::MonoBehaviour, public IProfileItemGiftAmountView {
public:
    static constexpr const char* NewbieKey = "UI_SOCIAL_FRIENDS_REQUEST_COMPLIMENTNEWBIE";
    static constexpr const char* AmountKey = "UI_SOCIAL_FRIENDS_REQUEST_COMPLIMENTCOUNT";

    Engine::Ref<Engine::Text> _text;

    void SetNewbieText() override;
    void SetGiftAmountText(int amount) override;
};

// A card's accept and decline buttons for the player's request, and the warnings of a refused answer.
class ProfileItemInviteView : public Engine::MonoBehaviour, public IProfileItemInviteView {
public:
    static constexpr const char* Source = "ProfileItemInviteView";

    Engine::Ref<Engine::Button> _acceptButton;
    Engine::Ref<Engine::Button> _declineButton;
    // Whether the buttons may be pressed, as they are blocked and given back.
    Engine::Event<void(bool)> _onButtonsInteractable;

    Engine::Event<void()>& OnDeclineButtonClicked() override { return _onDeclineButtonClicked; }
    Engine::Event<void()>& OnAcceptButtonClicked() override { return _onAcceptButtonClicked; }
    void BlockButtons(bool block) override;
    void ShowSenderLimitReachedMessage() override;
    void ShowRecipientLimitReachedMessage() override;
    void ShowNotExistsMessage() override;

    void AcceptClicked() { _onAcceptButtonClicked.Invoke(); }
    void DeclineClicked() { _onDeclineButtonClicked.Invoke(); }

private:
    Engine::Event<void()> _onDeclineButtonClicked;
    Engine::Event<void()> _onAcceptButtonClicked;
};

// A card's open-profile button.
class ProfileItemOpenView : public Engine::MonoBehaviour, public IProfileItemOpenView {
public:
    Engine::Event<void()>& OnOpenButtonClicked() override { return _onOpenButtonClicked; }
    void OpenClicked() { _onOpenButtonClicked.Invoke(); }

private:
    Engine::Event<void()> _onOpenButtonClicked;
};

// A card's add-friend button: one object per state, the button itself blocked while a request is under way,
// and the answer's warning shown as the friends screens show it.
class ProfileItemFriendInviteView : public Engine::MonoBehaviour, public IProfileItemFriendInviteView {
public:
    Engine::Ref<Engine::Button> _inviteButton;
    // By FriendInviteViewState.
    Engine::Ref<Engine::GameObject> _cannotInvite;
    Engine::Ref<Engine::GameObject> _canInvite;
    Engine::Ref<Engine::GameObject> _inviteSent;

    Engine::Event<void()>& OnInviteButtonClicked() override { return _onInviteButtonClicked; }
    void ShowInviteButton(bool show) override;
    void BlockInviteButton(bool block) override;
    void SetState(FriendInviteViewState state) override;
    void ShowAlreadyInvitedMessage(const std::string& source) override;
    void ShowInviteExistsMessage(const std::string& source) override;
    void ShowMessage(FriendInviteSentStatus status, const std::string& source) override;

    void InviteClicked() { _onInviteButtonClicked.Invoke(); }
    FriendInviteViewState State() const { return _state; }

private:
    FriendInviteViewState _state = FriendInviteViewState::CannotInvite;
    Engine::Event<void()> _onInviteButtonClicked;
};

// ---- friend request from a row ----

class IProfileItemFriendInviteModel {
public:
    virtual ~IProfileItemFriendInviteModel() = default;
    virtual Engine::Event<void(FriendInviteSentStatus)>& OnInviteSent() = 0;
    virtual Engine::Event<void()>& OnInviteDeclined() = 0;
    virtual Engine::Event<void()>& OnFriendAdded() = 0;
    virtual Engine::Event<void()>& OnFriendRemoved() = 0;
    virtual void SetData(const ShortProfileModel& data) = 0;
    virtual bool IsFriend() const = 0;
    virtual bool CanBeInvited() const = 0;
    virtual void SendInvite(const std::string& source) = 0;
    virtual bool IsInviteExists() const = 0;
};

class ProfileItemFriendInviteModel : public Engine::MonoBehaviour,
                                     public IProfileItemFriendInviteModel,
                                     public Engine::IInjectable {
    VT_INJECTABLE(ProfileItemFriendInviteModel);

public:
    void Construct(IFriends& friends, IFriendRequestActions& requests) {
        _friends = &friends;
        _requests = &requests;
    }

    Engine::Event<void(FriendInviteSentStatus)>& OnInviteSent() override { return _onInviteSent; }
    Engine::Event<void()>& OnInviteDeclined() override { return _onInviteDeclined; }
    Engine::Event<void()>& OnFriendAdded() override { return _onFriendAdded; }
    Engine::Event<void()>& OnFriendRemoved() override { return _onFriendRemoved; }
    void SetData(const ShortProfileModel& data) override;
    bool IsFriend() const override;
    bool CanBeInvited() const override { return _data.AllowsAddThroughProfile; }
    void SendInvite(const std::string& source) override;
    bool IsInviteExists() const override;

protected:
    void OnDestroy() override { Unsubscribe(); }

private:
    void Subscribe();
    void Unsubscribe();
    bool IsThisPlayer(const std::string& userId) const;
    void RequestDeclined(const std::string& userId);
    void FriendAdded(const ShortProfile& profile);
    void FriendRemoved(const ShortProfile& profile, WhoBrokeFriendship who);

    IFriends* _friends = nullptr;
    IFriendRequestActions* _requests = nullptr;
    ShortProfileModel _data;
    bool _subscribed = false;
    Engine::Event<void(FriendInviteSentStatus)> _onInviteSent;
    Engine::Event<void()> _onInviteDeclined;
    Engine::Event<void()> _onFriendAdded;
    Engine::Event<void()> _onFriendRemoved;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class IProfileItemFriendInvitePresenter {
public:
    virtual ~IProfileItemFriendInvitePresenter() = default;
    virtual Engine::Event<void(bool)>& OnIsInvitedChanged() = 0;
    virtual void SetInvited(bool invited) = 0;
};

class ProfileItemFriendInvitePresenter : public Engine::MonoBehaviour,
                                         public IProfileItemFriendInvitePresenter,
                                         public ProfileItemHandler,
                                         public Engine::IInjectable {
    VT_INJECTABLE(ProfileItemFriendInvitePresenter);

public:
    // Where the requests say they came from (scene setting).
    std::string _source;

    void Construct(IProfileItemFriendInviteModel& model, IProfileItemFriendInviteView& view);

    Engine::Event<void(bool)>& OnIsInvitedChanged() override { return _onIsInvitedChanged; }
    void SetInvited(bool invited) override;
    void SetData(const ShortProfileModel& item) override;
    bool IsInvited() const { return _isInvited; }

protected:
    void OnDestroy() override;

private:
    void UpdateState();
    void SetAndNotify(bool invited);
    void InviteClicked();
    void InviteSent(FriendInviteSentStatus status);
    void InviteDeclined() { SetAndNotify(false); }

    IProfileItemFriendInviteModel* _model = nullptr;
    IProfileItemFriendInviteView* _view = nullptr;
    bool _isInvited = false;
    Engine::Event<void(bool)> _onIsInvitedChanged;
};

// ---- answering the player's request ----

class ProfileItemInviteHandler : public Engine::MonoBehaviour, public ProfileItemHandler, public Engine::IInjectable {
    VT_INJECTABLE(ProfileItemInviteHandler);

public:
    void Construct(IProfileItemInviteView& view, IFriendRequestActions& requests);
    void SetData(const ShortProfileModel& item) override { _data = item; }

protected:
    void OnDestroy() override;

private:
    void Accept();
    void Decline();

    IProfileItemInviteView* _view = nullptr;
    IFriendRequestActions* _requests = nullptr;
    ShortProfileModel _data;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// ---- opening the player's profile ----

class ProfileItemOpenPresenter : public Engine::MonoBehaviour, public ProfileItemHandler, public Engine::IInjectable {
    VT_INJECTABLE(ProfileItemOpenPresenter);

public:
    void Construct(IProfileItemOpenView& view, Shell::IProfileWindowManager& windows);
    void SetData(const ShortProfileModel& item) override { _data = item; }

protected:
    void OnDestroy() override;

private:
    void OpenClicked();

    IProfileItemOpenView* _view = nullptr;
    Shell::IProfileWindowManager* _windows = nullptr;
    ShortProfileModel _data;
};

// ---- gifts given in the last week ----

class ProfileItemGiftAmountPresenter : public Engine::MonoBehaviour,
                                       public ProfileItemHandler,
                                       public Engine::IInjectable {
    VT_INJECTABLE(ProfileItemGiftAmountPresenter);

public:
    static constexpr int NEWBIE_DAYS = 7;
    static constexpr int WEEKLY_GIFT_RESET_TIME = 7;

    // The device's UTC clock (tests set their own).
    std::function<DateTime()> DeviceUtcNow = &DateTime::UtcNow;

    void Construct(IProfileItemGiftAmountView& view, IServerTimeInformer& serverTime) {
        _view = &view;
        _serverTime = &serverTime;
    }
    void SetData(const ShortProfileModel& item) override;

    // The gifts of the week: the list (index 0 the last-seen day) moved on by the days since then and summed.
    static int GiftsOfTheWeek(const std::vector<std::int32_t>& perDay, int daysSinceLastSeen);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshText();

    IProfileItemGiftAmountView* _view = nullptr;
    IServerTimeInformer* _serverTime = nullptr;
    bool _isNewbie = false;
    int _giftAmount = 0;
};

} // namespace VT::MainMenu::Friend
