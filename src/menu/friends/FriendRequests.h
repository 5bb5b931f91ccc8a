#pragma once

// Friend requests between players: the feed's source of the requests other players sent to this player and the
// block that shows one in a feed row, the warning a sent request's answer shows, and the sharing of the
// player's invite link.

#include "app/TelemetryInterfaces.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "menu/friends/ActivityFeed.h"
#include "menu/friends/ActivityFeedList.h"
#include "menu/friends/ConnectionRegain.h"

#include <functional>
#include <string>

namespace VT {
class EnvironmentSingleton;
class Telemetry;
template <class T> class Singleton;
} // namespace VT

namespace VT::MainMenu::Friend {

using FriendInviteSentStatus = Transport::FriendService::FriendInviteSentStatus;

class FriendInviteSentStatusHelper {
public:
    // The warning text for the status; empty for the statuses that only log.
    static std::string WarningKey(FriendInviteSentStatus status);
    // Shows the status's warning with the calling screen as its source, or logs the status when it has none.
    static void HandleFriendInviteSentStatus(FriendInviteSentStatus status, const std::string& source);
    // The friends screens' message warning with the key's text.
    static void ShowWarning(const std::string& key, const std::string& source);
};

class IInviteFetchModel {
public:
    virtual ~IInviteFetchModel() = default;
    virtual Engine::Event<void(const ShortProfile&)>& OnInviteAdded() = 0;
    virtual Engine::Event<void(const std::string& userId)>& OnInviteRemoved() = 0;
    virtual void UpdateInvites() = 0;
};

// The friends controller's incoming requests, as the feed's request source follows them.
class InviteFetchModel : public Engine::MonoBehaviour, public IInviteFetchModel, public Engine::IInjectable {
    VT_INJECTABLE(InviteFetchModel);

public:
    void Construct(IFriends& friends);

    Engine::Event<void(const ShortProfile&)>& OnInviteAdded() override { return _onInviteAdded; }
    Engine::Event<void(const std::string&)>& OnInviteRemoved() override { return _onInviteRemoved; }
    void UpdateInvites() override { _friends->GetFriendRequests(); }

protected:
    void OnDestroy() override;

private:
    void InvitationAdded(const ShortProfile& profile, const std::string&) { _onInviteAdded.Invoke(profile); }
    void InvitationRemoved(const std::string& userId, const std::string&) { _onInviteRemoved.Invoke(userId); }
    void InviteAccepted(const std::string& userId, bool, bool) { _onInviteRemoved.Invoke(userId); }

    IFriends* _friends = nullptr;
    Engine::Event<void(const ShortProfile&)> _onInviteAdded;
    Engine::Event<void(const std::string&)> _onInviteRemoved;
};

// The feed's source of friend requests: one item per requester, reloaded when the services come back.
class InviteFetchPresenter : public Engine::MonoBehaviour, public IFetchPresenter, public Engine::IInjectable {
    VT_INJECTABLE(InviteFetchPresenter);

public:
    void Construct(IInviteFetchModel& inviteFetchModel);

    Engine::Event<void()>& OnNewFetchNeeded() override { return _onNewFetchNeeded; }
    Engine::Event<void(const ActivityItem&)>& OnItemAdded() override { return _onItemAdded; }
    Engine::Event<void(const ActivityItems&)>& OnItemsRemoved() override { return _onItemsRemoved; }
    void ResetFetch() override {}
    void Fetch(Completion onComplete) override;
    const ActivityItems& GetItems() const override { return _data; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InviteAdded(const ShortProfile& profile);
    void InviteRemoved(const std::string& userId);

    IInviteFetchModel* _inviteFetchModel = nullptr;
    ActivityItems _data;
    Engine::Event<void()> _onNewFetchNeeded;
    Engine::Event<void(const ActivityItem&)> _onItemAdded;
    Engine::Event<void(const ActivityItems&)> _onItemsRemoved;
    // The services coming back reload the requests.
    ConnectionRegain _services{ConnectionRegain::Status::Services, [this] {
                                   if (_inviteFetchModel) {
                                       _inviteFetchModel->UpdateInvites();
                                   }
                               }};
};

class IInviteView {
public:
    virtual ~IInviteView() = default;
    virtual void ShowContent() = 0;
    virtual void HideContent() = 0;
};

class InviteView : public Engine::MonoBehaviour, public IInviteView {
public:
    Engine::Event<void()> _onShowContent;
    Engine::Event<void()> _onHideContent;
    void ShowContent() override { _onShowContent.Invoke(); }
    void HideContent() override { _onHideContent.Invoke(); }
};

// The request block of a feed row.
class InviteHandler : public Engine::MonoBehaviour, public IActivityHandler, public Engine::IInjectable {
    VT_INJECTABLE(InviteHandler);

public:
    void Construct(IInviteView& inviteView, RequestProfilePresenter profilePresenter) {
        _inviteView = &inviteView;
        _profilePresenter = &profilePresenter.Get();
    }
    bool CanHandle(ActivityItemType type) const override { return type == ActivityItemType::Invite; }
    void Show(const ActivityItem& item) override;
    void Hide() override { _inviteView->HideContent(); }

private:
    IInviteView* _inviteView = nullptr;
    ShortProfilePresenter* _profilePresenter = nullptr;
};

class IShareHelper {
public:
    virtual ~IShareHelper() = default;
    virtual void ShareFriendLink() = 0;
};

// Shares the player's invite link through the platform's share sheet.
class ShareHelper : public Engine::MonoBehaviour, public IShareHelper {
public:
    // The platform's share sheet, set by the client's assembly; without one nothing is shared.
    static inline Engine::PerWorld<std::function<void(const std::string& text)>> ShareText;

    void ShareFriendLink() override;
};

} // namespace VT::MainMenu::Friend
