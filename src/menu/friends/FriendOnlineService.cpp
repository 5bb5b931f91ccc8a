/*
 * Holds the friend records in _currentData and turns friend events into changes of that list. A
 * received game or Facebook list first asks for top ranks, then for statuses, and only then runs
 * Merge, Decorate and Apply, so records are filled in before listeners hear of them. A single new
 * friend takes the same two questions, while removals and status pushes act at once. The last
 * accepted game and Facebook profiles are kept apart in _profiles and _fbProfiles, so a refresh of
 * one source can be merged with the other. Construct must come before Start, which does nothing
 * without it.
 */
#include "menu/friends/FriendOnlineService.h"

#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu::Friend {

namespace {

// Looks at the current profile at the time of the call, so a record's gift flag is a copy that
// stays as it is until the flag is set again. Without a profile the answer is false.
bool GiftSentTo(const std::string& userId) {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    if (!profile) {
        return false;
    }
    const std::vector<std::string>& sent = profile->SentGiftToFriends;
    return std::find(sent.begin(), sent.end(), userId) != sent.end();
}

// Records are dereferenced unchecked, here and in the searches below, so no null record may enter
// a list.
bool Holds(const FriendRecords& records, const std::string& userId) {
    return std::any_of(records.begin(), records.end(),
                       [&](const FriendRecord& record) { return record->UserId() == userId; });
}

// `from` without the records of `without`, by user id, in `from`'s order.
FriendRecords Minus(const FriendRecords& from, const FriendRecords& without) {
    FriendRecords kept;
    for (const FriendRecord& record : from) {
        if (!Holds(without, record->UserId())) {
            kept.push_back(record);
        }
    }
    return kept;
}

// Copies the pointers, not the records: a handler may keep the vector while the service replaces
// its list, but the records in it are the live ones and go on changing.
FriendFetched Snapshot(const FriendRecords& records) {
    return FriendFetched(records.begin(), records.end());
}

// Null profiles are left out, so the ids can be fewer than the profiles and must not be matched to
// them by position.
std::vector<std::string> IdsOf(const ShortProfiles& profiles) {
    std::vector<std::string> ids;
    for (const ShortProfile& profile : profiles) {
        if (profile) {
            ids.push_back(profile->UserId);
        }
    }
    return ids;
}

ShortProfiles ProfilesOf(const FacebookFriendMap& map) {
    ShortProfiles profiles;
    for (const auto& [user, profile] : map) {
        if (profile) {
            profiles.push_back(profile);
        }
    }
    return profiles;
}

} // namespace

FriendItemData::FriendItemData(ShortProfile profile, PlayerStatus status, FacebookIdentity facebookData, bool giftSent,
                               std::int32_t topRank) {
    _profile = std::move(profile);
    _status.Value(status);
    _facebookData.Value(std::move(facebookData));
    _giftSent = giftSent;
    _topRank.Value(topRank);
}

// The shared empty string gives a record without a profile something lasting to refer to.
// Otherwise the reference points into the profile, so do not hold it across a call that replaces
// the profile.
const std::string& FriendItemData::UserId() const {
    static const std::string none;
    return _profile ? _profile->UserId : none;
}

// A new name under the same id counts as the same identity.
bool FriendItemData::SameFacebookIdentity(const FacebookIdentity& current, const FacebookIdentity& candidate) {
    if (!current || !candidate) {
        return !current && !candidate;
    }
    return current->Id == candidate->Id;
}

// Two null profiles are not equal here, unlike two absent Facebook identities.
bool ShortProfileUserIdComparer::operator()(const ShortProfile& a, const ShortProfile& b) const {
    return a && b && a->UserId == b->UserId;
}

// Hashes just the field that equality compares, so profiles with equal ids always share a hash, as
// hashed containers require.
std::size_t ShortProfileUserIdComparer::operator()(const ShortProfile& profile) const {
    return std::hash<std::string>{}(profile ? profile->UserId : std::string());
}

// Leaving the old source first means that a second Follow moves the handlers instead of doubling
// them. Only a plain pointer is kept, so the source must stay alive until Unfollow.
void FriendListFollower::Follow(IFriends& friends) {
    Unfollow();
    _followed = &friends;
    friends.OnFriendListReceived() += {this, &FriendListFollower::FriendListReceived};
    friends.OnFriendAdded() += {this, &FriendListFollower::FriendAdded};
    friends.OnFriendRemoved() += {this, &FriendListFollower::FriendRemoved};
    friends.OnFacebookFriendsReceived() += {this, &FriendListFollower::FacebookFriendsReceived};
}

void FriendListFollower::Unfollow() {
    // The pointer is cleared as it is read, so a repeated call does nothing. Each handler added in
    // Follow needs its counterpart here.
    if (IFriends* friends = std::exchange(_followed, nullptr)) {
        friends->OnFriendListReceived() -= {this, &FriendListFollower::FriendListReceived};
        friends->OnFriendAdded() -= {this, &FriendListFollower::FriendAdded};
        friends->OnFriendRemoved() -= {this, &FriendListFollower::FriendRemoved};
        friends->OnFacebookFriendsReceived() -= {this, &FriendListFollower::FacebookFriendsReceived};
    }
}

void FriendOnlineService::Construct(ITopSystemAccess& topSystemAccess, IFriends& friends,
                                    IPlayerService& playerService) {
    _topSystemAccess = &topSystemAccess;
    _friends = &friends;
    _playerService = &playerService;
}

void FriendOnlineService::Start() {
    // Construct sets all three services together, so testing one is enough. The flag keeps a
    // second Start from registering twice and tells OnDestroy whether there is anything to take
    // off.
    if (!_friends || _subscribed) {
        return;
    }
    _subscribed = true;
    Follow(*_friends);
    _playerService->AddOnPlayerStatusReceived({this, &FriendOnlineService::PlayerStatusReceived});
}

// Requests already sent are not cancelled. Their callbacks share ownership of the flag, so they
// can still read it after the service is gone and return before touching a member.
void FriendOnlineService::OnDestroy() {
    *_alive = false;
    if (!_subscribed) {
        return;
    }
    Unfollow();
    _playerService->RemoveOnPlayerStatusReceived({this, &FriendOnlineService::PlayerStatusReceived});
}

FriendFetched FriendOnlineService::Data() const {
    return Snapshot(_currentData);
}

void FriendOnlineService::Fetch() {
    if (!_friends) {
        return;
    }
    _isFetching = true;
    // The ids in the answer are ignored: records change in the handlers of the followed events.
    // Those handlers raise the completion event too, so listeners may hear it more than once for
    // one Fetch.
    _friends->GetFriends([this, alive = _alive](bool success, int, int, const Transport::FriendService::FriendIds&) {
        if (!*alive) {
            return;
        }
        _onFetchComplete.Invoke(success);
        _isFetching = false;
    });
    if (_friends->EligibleToGetFacebookFriends()) {
        _friends->GetFacebookFriends();
    } else {
        _isFetching = false;
    }
}

FriendRecords FriendOnlineService::Merge(const ShortProfiles& profiles, const ShortProfiles& facebookProfiles) const {
    ShortProfiles joined;
    // The first profile with an id wins and nulls are dropped: game friends A, B and Facebook
    // friends B, C join as A, B, C, with B taken from the game list.
    for (const ShortProfiles* source : {&profiles, &facebookProfiles}) {
        for (const ShortProfile& profile : *source) {
            const bool known = std::any_of(joined.begin(), joined.end(), [&](const ShortProfile& other) {
                return ShortProfileUserIdComparer{}(other, profile);
            });
            if (profile && !known) {
                joined.push_back(profile);
            }
        }
    }
    FriendRecords merged;
    for (const ShortProfile& profile : joined) {
        const auto listed = std::find_if(_currentData.begin(), _currentData.end(), [&](const FriendRecord& record) {
            return record->UserId() == profile->UserId;
        });
        // A listed friend keeps the same record object, so whoever watches its status or rank
        // stays connected. A new one starts offline, with no identity, no gift and rank -1, until
        // Decorate fills it in.
        merged.push_back(listed != _currentData.end() ? *listed
                                                      : std::make_shared<FriendItemData>(profile, PlayerStatus::Offline,
                                                                                         std::nullopt, false, -1));
    }
    return merged;
}

void FriendOnlineService::Decorate(const FriendRecords& merged, const IPlayerService::StatusMap& statuses,
                                   const RankMap& ranks) {
    // The statuses lead: a friend missing from them keeps status, gift flag and rank even if a
    // rank was answered, and an id that is not in the merged list is skipped. A friend with a
    // status but no rank gets -1.
    for (const auto& [userId, status] : statuses) {
        const auto found = std::find_if(merged.begin(), merged.end(),
                                        [&](const FriendRecord& record) { return record->UserId() == userId; });
        if (found == merged.end()) {
            continue;
        }
        (*found)->SetStatus(status);
        (*found)->GiftSent(GiftSentTo(userId));
        const auto rank = ranks.find(userId);
        (*found)->SetTopRank(rank != ranks.end() ? rank->second : -1);
    }
}

// Both differences are taken against the list as it was. With A, B listed and B, C merged, C is
// added and A removed: the list goes from A, B to A, B, C and then to B, C. Friends who stay keep
// their old places, whatever their order in the merged list.
void FriendOnlineService::Apply(const FriendRecords& merged) {
    const FriendRecords added = Minus(merged, _currentData);
    const FriendRecords removed = Minus(_currentData, merged);
    ApplyAdded(added);
    ApplyRemoved(removed);
}

void FriendOnlineService::FriendListReceived(const ShortProfiles& list) {
    if (list.empty()) {
        return;
    }
    // The list is copied into both callbacks, since the reference passed in need not outlive this
    // call.
    _topSystemAccess->GetTopRanks(list, [this, alive = _alive, list](const RankMap& ranks) {
        if (!*alive) {
            return;
        }
        _playerService->GetPlayerStatuses(
            IdsOf(list), [this, alive, list, ranks](bool success, const IPlayerService::StatusMap& statuses) {
                // A failed status answer drops the whole refresh: the list and _profiles stay as
                // they were, and no completion is raised.
                if (!*alive || !success) {
                    return;
                }
                // Friends that went while the answers were on their way stay out.
                ShortProfiles present;
                for (const ShortProfile& profile : list) {
                    if (profile && _friends->GetFriend(profile->UserId)) {
                        present.push_back(profile);
                    }
                }
                // The last Facebook profiles are merged in because Apply removes everyone missing
                // from the merged list; without them, friends known only through Facebook would be
                // reported as gone.
                const FriendRecords merged = Merge(present, _fbProfiles);
                _profiles = std::move(present);
                Decorate(merged, statuses, ranks);
                Apply(merged);
                _onFetchComplete.Invoke(true);
            });
    });
}

void FriendOnlineService::FacebookFriendsReceived() {
    const ShortProfiles profiles = ProfilesOf(_friends->FacebookFriends());
    if (profiles.empty()) {
        return;
    }
    _topSystemAccess->GetTopRanks(profiles, [this, alive = _alive](const RankMap& ranks) {
        if (!*alive) {
            return;
        }
        // The map is read again at each stage, so the result follows the Facebook friends of the
        // moment. Someone who entered it after the ranks were asked for gets a status but rank -1.
        _playerService->GetPlayerStatuses(
            IdsOf(ProfilesOf(_friends->FacebookFriends())),
            [this, alive, ranks](bool success, const IPlayerService::StatusMap& statuses) {
                if (!*alive || !success) {
                    return;
                }
                const FacebookFriendMap& map = _friends->FacebookFriends();
                _fbProfiles = ProfilesOf(map);
                // The mirror of the game list's merge: the last accepted game friends are included
                // so that Apply does not remove them.
                const FriendRecords merged = Merge(_profiles, _fbProfiles);
                Decorate(merged, statuses, ranks);
                for (const auto& [identity, profile] : map) {
                    const auto found = std::find_if(merged.begin(), merged.end(), [&](const FriendRecord& record) {
                        return profile && record->UserId() == profile->UserId;
                    });
                    // Merge has put every non-null profile of the map into the merged list, so
                    // only an entry without a profile finds no record. The identities are set
                    // before Apply so that the added records already carry them when listeners are
                    // told.
                    if (found != merged.end()) {
                        (*found)->SetFacebookData(Sdk::UserData{identity.Id, identity.Name});
                    }
                }
                Apply(merged);
                _onFetchComplete.Invoke(true);
            });
    });
}

void FriendOnlineService::FriendAdded(const ShortProfile& profile) {
    if (!profile) {
        return;
    }
    // The profile is captured by the callbacks because both its id and the profile itself are
    // needed after two answers.
    _topSystemAccess->GetTopRank(*profile, [this, alive = _alive, profile](std::int32_t rank) {
        if (!*alive) {
            return;
        }
        _playerService->GetPlayerStatuses(
            {profile->UserId}, [this, alive, profile, rank](bool success, const IPlayerService::StatusMap& statuses) {
                if (!*alive || !success) {
                    return;
                }
                // A new friend the backend has no status for yet counts as offline, as a merged one does.
                const auto answered = statuses.find(profile->UserId);
                const PlayerStatus status = answered != statuses.end() ? answered->second : PlayerStatus::Offline;
                const bool gift = GiftSentTo(profile->UserId);
                bool listed = false;
                // Searched only now, since a list refresh may have added the friend while the
                // answers were pending. In that case the record is updated in place and no added
                // event is raised; otherwise a new record goes through ApplyAdded.
                for (const FriendRecord& record : _currentData) {
                    if (record->UserId() == profile->UserId) {
                        listed = true;
                        record->SetStatus(status);
                        record->Profile(profile);
                        record->GiftSent(gift);
                        record->SetTopRank(rank);
                    }
                }
                if (!listed) {
                    ApplyAdded({std::make_shared<FriendItemData>(profile, status, std::nullopt, gift, rank)});
                }
            });
    });
}

// Needs no answers from other services, so the friend leaves the list within this call. A null
// profile matches nobody, and listeners then get an empty list.
void FriendOnlineService::FriendRemoved(const ShortProfile& profile, WhoBrokeFriendship) {
    FriendRecords removed;
    for (const FriendRecord& record : _currentData) {
        if (profile && record->UserId() == profile->UserId) {
            removed.push_back(record);
        }
    }
    ApplyRemoved(removed);
}

void FriendOnlineService::PlayerStatusReceived(PlayerStatus status, const std::string& playerId) {
    const auto found = std::find_if(_currentData.begin(), _currentData.end(),
                                    [&](const FriendRecord& record) { return record->UserId() == playerId; });
    if (found == _currentData.end()) {
        return;
    }
    // Read before the record is overwritten, as the event carries both values. The event is raised
    // even when the two are equal; pushes about players who are not listed were dropped above.
    const PlayerStatus old = (*found)->Status().Value();
    (*found)->SetStatus(status);
    _onFriendStatusUpdated.Invoke(playerId, old, status);
}

void FriendOnlineService::ApplyAdded(const FriendRecords& added) {
    FriendRecords next = _currentData;
    // Testing against the growing copy also stops an id that occurs twice in the added records.
    // The event below still reports the records as passed in, including ones skipped here.
    for (const FriendRecord& record : added) {
        if (!Holds(next, record->UserId())) {
            next.push_back(record);
        }
    }
    // The list is replaced before the event, so a handler that calls Data already sees the new
    // friends.
    _currentData = std::move(next);
    if (!_onFriendsAdded.Empty()) {
        _onFriendsAdded.Invoke(Snapshot(added));
    }
}

void FriendOnlineService::ApplyRemoved(const FriendRecords& removed) {
    // Records leave by user id, not by pointer, and before the event, so a handler reading Data no
    // longer finds them. The removed records stay alive at least as long as the snapshot it is
    // given.
    _currentData = Minus(_currentData, removed);
    if (!_onFriendsRemoved.Empty()) {
        _onFriendsRemoved.Invoke(Snapshot(removed));
    }
}

} // namespace VT::MainMenu::Friend
