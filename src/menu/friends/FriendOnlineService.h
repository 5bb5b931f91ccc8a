#pragma once

// The friend screens' one list of who the player's friends are and what they do now: the game friends and the
// Facebook friends who play, merged by user id, each record decorated with the friend's online status, top rank
// and whether the player gifted them today, kept current by the friends controller's events and the status
// pushes. Every refresh is reported as the records that joined and those that left.

#include "core/observables/ReadOnlyObservable.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/friends/FriendServices.h"
#include "menu/shell/ITopSystemAccess.h"
#include "sdk/signin/SignIn.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::MainMenu::Friend {

using DataContainers::PlayerStatus;
using FacebookIdentity = std::optional<Sdk::UserData>;

class IFriendItemData {
public:
    virtual ~IFriendItemData() = default;
    virtual const ShortProfile& Profile() const = 0;
    virtual ReadOnlyObservable<PlayerStatus>& Status() = 0;
    virtual ReadOnlyObservable<FacebookIdentity>& FacebookData() = 0;
    virtual bool GiftSent() const = 0;
    virtual void GiftSent(bool value) = 0;
    virtual ReadOnlyObservable<std::int32_t>& TopRank() = 0;
};

// One friend; two records are the same friend when their user ids are equal.
class FriendItemData final : public IFriendItemData {
public:
    FriendItemData(ShortProfile profile, PlayerStatus status, FacebookIdentity facebookData, bool giftSent,
                   std::int32_t topRank);

    const ShortProfile& Profile() const override { return _profile; }
    void Profile(ShortProfile profile) { _profile = std::move(profile); }
    ReadOnlyObservable<PlayerStatus>& Status() override { return _status; }
    ReadOnlyObservable<FacebookIdentity>& FacebookData() override { return _facebookData; }
    bool GiftSent() const override { return _giftSent; }
    void GiftSent(bool value) override { _giftSent = value; }
    ReadOnlyObservable<std::int32_t>& TopRank() override { return _topRank; }

    void SetStatus(PlayerStatus status) { _status.Value(status); }
    void SetFacebookData(FacebookIdentity identity) { _facebookData.Value(std::move(identity)); }
    void SetTopRank(std::int32_t rank) { _topRank.Value(rank); }
    const std::string& UserId() const;

    bool operator==(const FriendItemData& other) const { return UserId() == other.UserId(); }

    // Absent values are equal to each other only; present ones by their id alone.
    static bool SameFacebookIdentity(const FacebookIdentity& current, const FacebookIdentity& candidate);

private:
    ObservedProperty<PlayerStatus> _status{PlayerStatus::Unknown};
    CustomObservable<FacebookIdentity> _facebookData{&FriendItemData::SameFacebookIdentity, std::nullopt};
    ObservedProperty<std::int32_t> _topRank{0};
    ShortProfile _profile;
    bool _giftSent = false;
};

struct ShortProfileUserIdComparer {
    bool operator()(const ShortProfile& a, const ShortProfile& b) const;
    std::size_t operator()(const ShortProfile& profile) const;
};

using FriendRecord = std::shared_ptr<FriendItemData>;
using FriendRecords = std::vector<FriendRecord>;
// A read-only copy handed to the handlers.
using FriendFetched = std::vector<std::shared_ptr<IFriendItemData>>;

// Hears the four changes of the friend list with its own handlers, from Follow until Unfollow.
class FriendListFollower {
public:
    virtual ~FriendListFollower() = default;

protected:
    void Follow(IFriends& friends);
    void Unfollow();
    virtual void FriendListReceived(const ShortProfiles& list) = 0;
    virtual void FacebookFriendsReceived() = 0;
    virtual void FriendAdded(const ShortProfile& profile) = 0;
    virtual void FriendRemoved(const ShortProfile& profile, WhoBrokeFriendship who) = 0;

private:
    IFriends* _followed = nullptr;
};

class IFriendOnlineService {
public:
    virtual ~IFriendOnlineService() = default;
    virtual FriendFetched Data() const = 0;
    virtual bool IsFetching() const = 0;
    virtual Engine::Event<void(bool success)>& OnFetchComplete() = 0;
    virtual Engine::Event<void(const FriendFetched&)>& OnFriendsAdded() = 0;
    virtual Engine::Event<void(const FriendFetched&)>& OnFriendsRemoved() = 0;
    virtual Engine::Event<void(const std::string&, PlayerStatus, PlayerStatus)>& OnFriendStatusUpdated() = 0;
    virtual void Fetch() = 0;
};

class FriendOnlineService : public Engine::MonoBehaviour,
                            public IFriendOnlineService,
                            public FriendListFollower,
                            public Engine::IInjectable {
    VT_INJECTABLE(FriendOnlineService);

public:
    void Construct(ITopSystemAccess& topSystemAccess, IFriends& friends, IPlayerService& playerService);

    FriendFetched Data() const override;
    bool IsFetching() const override { return _isFetching; }
    Engine::Event<void(bool success)>& OnFetchComplete() override { return _onFetchComplete; }
    Engine::Event<void(const FriendFetched&)>& OnFriendsAdded() override { return _onFriendsAdded; }
    Engine::Event<void(const FriendFetched&)>& OnFriendsRemoved() override { return _onFriendsRemoved; }
    Engine::Event<void(const std::string&, PlayerStatus, PlayerStatus)>& OnFriendStatusUpdated() override {
        return _onFriendStatusUpdated;
    }
    void Fetch() override;

    const FriendRecords& Records() const { return _currentData; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FriendListReceived(const ShortProfiles& list) override;
    void FacebookFriendsReceived() override;
    void FriendAdded(const ShortProfile& profile) override;
    void FriendRemoved(const ShortProfile& profile, WhoBrokeFriendship who) override;
    void PlayerStatusReceived(PlayerStatus status, const std::string& playerId);

    // The records of P then F, by user id, reusing the records already listed.
    FriendRecords Merge(const ShortProfiles& profiles, const ShortProfiles& facebookProfiles) const;
    // Statuses, gift flags and ranks of the answered records of `merged`.
    static void Decorate(const FriendRecords& merged, const IPlayerService::StatusMap& statuses, const RankMap& ranks);
    // Applies the new list: the records that joined, then those that left, each raised even when empty.
    void Apply(const FriendRecords& merged);
    void ApplyAdded(const FriendRecords& added);
    void ApplyRemoved(const FriendRecords& removed);

    ITopSystemAccess* _topSystemAccess = nullptr;
    IFriends* _friends = nullptr;
    IPlayerService* _playerService = nullptr;
    bool _subscribed = false;
    bool _isFetching = false;
    FriendRecords _currentData;
    ShortProfiles _profiles;
    ShortProfiles _fbProfiles;
    Engine::Event<void(bool)> _onFetchComplete;
    Engine::Event<void(const FriendFetched&)> _onFriendsAdded;
    Engine::Event<void(const FriendFetched&)> _onFriendsRemoved;
    Engine::Event<void(const std::string&, PlayerStatus, PlayerStatus)> _onFriendStatusUpdated;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu::Friend
