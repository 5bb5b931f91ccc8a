#pragma once

// The older social window's activity tab: what the player's friends did, a page at a time and pushed live, with
// the quick gifts friends sent on top. A profile feed lists one friend's activities and no gifts.

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "menu/friends/ConnectionRegain.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/FriendsTab.h"
#include "menu/services/ActivityService.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class ProfileModel;
class ScrollRectEx;
class IProfileService;
namespace Models {
class GiftMessageModel;
}
} // namespace VT

namespace Engine {
class PointerEventData;
}

namespace VT::MainMenuClasses::View {

// One row's activity or received gift.
class ActivityView {
public:
    using Type = Models::FriendActivityType;

    ActivityView(Type type, std::string userId, DateTime createdAt, std::string messageId);
    explicit ActivityView(const Models::FriendActivityModel& model);
    // At the zero date, with the message id "1".
    ActivityView(Type type, std::string userId);
    explicit ActivityView(const Models::GiftMessageModel& model);
    static ActivityView FromGlobalGift(std::string userId);

    Type GetType() const { return _type; }
    const std::string& UserId() const { return _userId; }
    const DateTime& CreatedAt() const { return _createdAt; }
    const std::string& MessageId() const { return _messageId; }
    const std::string& CardId() const { return _cardId; }
    int LeagueId() const { return _leagueId; }
    int LeagueStageId() const { return _leagueStageId; }
    const std::string& FacebookName() const { return _facebookName; }
    int AvatarId() const { return _avatarId; }

private:
    Type _type = Type::Unknown;
    std::string _userId;
    DateTime _createdAt;
    std::string _messageId;
    std::string _cardId;
    int _leagueId = 0;
    int _leagueStageId = 0;
    std::string _facebookName;
    int _avatarId = 0;
};

} // namespace VT::MainMenuClasses::View

namespace VT::MainMenu::Friend {

using ActivityRecord = MainMenuClasses::View::ActivityView;

bool IsGiftRow(const InfinityShortProfileData& row);

class ActivitiesTabView : public FriendsTabView, public Engine::IInjectable {
    VT_INJECTABLE(ActivitiesTabView);

public:
    // Shown when the player has no friends at all.
    Engine::Ref<Engine::GameObject> _realNoFriendsPlaceHolder;
    bool _itemsInteractable = true;

    Engine::Event<void(const std::shared_ptr<ProfileModel>& filter)> OnInitWithFilter;

    void Construct(IFriends& friends) { _friends = &friends; }

    bool HasFriends() const { return _hasFriends; }
    // A friend's feed without gifts; none gives the whole feed.
    void Init(const std::shared_ptr<ProfileModel>& filter) { OnInitWithFilter.Invoke(filter); }
    using FriendsTabView::Init;
    void SetLoadingView(bool state) override;
    // Gift rows first, then the newest; no places.
    void SortFriends(ShortProfileRows& list) override;
    void HTTPFriendsReceivedHandler(const ShortProfiles& friends);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    IFriends* _friends = nullptr;
    bool _hasFriends = true;
};

class FriendsActivityHandler : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(FriendsActivityHandler);

public:
    int _fetchSize = 50;
    Engine::Ref<ScrollRectEx> _infinityScrollRect;
    float _rerequestActivitiesDelay = 5.0F;
    float _CheckExpiredGiftsInterval = 60.0F;
    // The menu's own tab, which nothing else opens: it opens as the full feed once the services answer and the
    // friends are known, since activities of players not yet known as friends are dropped.
    bool _opensFullFeed = false;

    // The earliest gold reminder a listed gift calls for; the local notifications read it.
    static DateTime OlderGoldDate() { return *_olderGoldDate; }
    static void ResetOlderGoldDate() { *_olderGoldDate = DateTime::MaxValue(); }
    // Past `expirationTime` days since `createdAt` (the developer's minutes with cheats on).
    static bool IsGiftExpired(const DateTime& createdAt, float expirationTime);

    void Construct(IActivityService& activities, IInboxService& inbox, IProfileService& profiles, IFriends& friends);

    void Init();
    void InitWithFilter(const std::shared_ptr<ProfileModel>& filter);
    void RebuildViewFromScratch();
    void LoadActivities(bool isInitialLoading);
    void ClearRecords();
    void FetchGifts();
    void HandleActivity(const Models::FriendActivityModel& activity, bool showSentHelp);
    void CheckExpiredGifts(ShortProfileRows& toDelete);

    void ActivityReceivedHandler(const Models::FriendActivityModel& activity);
    void FriendAddedHandler(const ShortProfile& added);
    void FriendRemovedHandler(const ShortProfile& removed, WhoBrokeFriendship who);
    void ScrollEndedHandler(Engine::PointerEventData& eventData);

    bool ShowsSentHelp() const { return _showSentHelp; }
    // The inbox the tab's gifts came from, for their rows' buttons.
    IInboxService* Inbox() const { return _inbox; }
    int DownloadedItemsCount() const { return _downloadedItemsCount; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Task<> Begin();
    Engine::Task<> RetryPage(bool isInitialLoading);
    Engine::Task<> SweepExpiredGifts();
    Engine::Task<> NextPage();
    void GiftProfilesReceived(const std::vector<std::shared_ptr<Models::GiftMessageModel>>& gifts,
                              const std::vector<std::shared_ptr<ShortProfileModel>>& profiles);
    void SetLoading(bool value);
    void Sweep();

    static inline Engine::PerWorld<DateTime> _olderGoldDate{DateTime::MaxValue()};

    Engine::Ref<ActivitiesTabView> _friendsView;
    IActivityService* _activityService = nullptr;
    IInboxService* _inbox = nullptr;
    IProfileService* _profiles = nullptr;
    IFriends* _friends = nullptr;
    bool _showSentHelp = true;
    std::shared_ptr<ProfileModel> _filter;
    bool _loadedGifts = false;
    int _downloadedItemsCount = 0;
    std::map<std::string, bool> _lastKnownPrivacySettings;
    bool _nextPageRunning = false;
    bool _isLoadingInProgress = false;
    bool _started = false;
    bool _listening = false;
    // Answers of a list that was cleared since their request are still counted, as the skip counts them.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    ConnectionRegain _internet{ConnectionRegain::Status::Internet, [this] { RebuildViewFromScratch(); }};
};

} // namespace VT::MainMenu::Friend
