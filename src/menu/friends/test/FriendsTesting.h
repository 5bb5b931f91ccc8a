#pragma once

// The friend unit as the client's menu builds it (AddFriends), in a menu scene of its own, over stand-ins of
// the friends controller, the backend services and the top ranks whose answers the test gives when it likes,
// and a profile edited by the operations the test settles.

#include "app/Squad.h"
#include "app/Telemetry.h"
#include "app/test/TelemetryDoubles.h"
#include "backend/client/ServiceManager.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/di/DiContext.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/FriendsUnit.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/services/ActivityService.h"
#include "menu/services/MenuServices.h"
#include "menu/services/SquadService.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/home/HomeScreenTips.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/test/FakeServerClock.h"
#include "profile/operations/test/OperationTesting.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::Friend::Testing {

using ActivityModelPtr = std::shared_ptr<Models::FriendActivityModel>;

// The nickname is derived from the id, so a check can tell which of the two is displayed:
// Player("pal") is called "nick pal".
inline ShortProfile Player(const std::string& id, bool seesActivity = true) {
    auto profile = std::make_shared<ShortProfileModel>();
    profile->UserId = id;
    profile->Nickname = "nick " + id;
    profile->AllowsFriendsSeeActivity = seesActivity;
    return profile;
}

// Holds the lists as plain fields and the events as public members. Changing Friends raises
// nothing, so a test that wants the menu to notice a new friend must also invoke Added or
// ListReceived.
class FakeFriends final : public IFriends {
public:
    ShortProfiles Friends;
    FacebookFriendMap Facebook;
    bool Eligible = false;
    // Every callback waits here until a test calls it. SettleWindowStart takes out the ones the
    // window leaves at its start, so later entries come from the test's own steps.
    std::vector<FriendsReceived> FriendsCalls;
    int FacebookCalls = 0;
    int RequestCalls = 0;

    const ShortProfiles& FriendsList() const override { return Friends; }
    const FacebookFriendMap& FacebookFriends() const override { return Facebook; }
    // Compares the id exactly, case included, and returns null for a player who is not in Friends.
    ShortProfile GetFriend(const std::string& userId) const override {
        for (const ShortProfile& profile : Friends) {
            if (profile->UserId == userId) {
                return profile;
            }
        }
        return nullptr;
    }
    bool EligibleToGetFacebookFriends() const override { return Eligible; }
    void GetFriends(FriendsReceived callback) override { FriendsCalls.push_back(std::move(callback)); }
    void GetFacebookFriends() override { ++FacebookCalls; }
    void GetFriendRequests() override { ++RequestCalls; }
    Engine::Event<void(const ShortProfile&)>& OnFriendAdded() override { return Added; }
    Engine::Event<void(const ShortProfile&, WhoBrokeFriendship)>& OnFriendRemoved() override { return Removed; }
    Engine::Event<void(const ShortProfiles&)>& OnFriendListReceived() override { return ListReceived; }
    Engine::Event<void()>& OnFacebookFriendsReceived() override { return FacebookReceived; }
    Engine::Event<void(const ShortProfile&, const std::string&)>& FriendInvitationAdded() override {
        return InvitationAdded;
    }
    Engine::Event<void(const std::string&, const std::string&)>& FriendInvitationRemoved() override {
        return InvitationRemoved;
    }
    Engine::Event<void(const std::string&, bool, bool)>& FriendInviteAcceptHandler() override { return Accepted; }

    Engine::Event<void(const ShortProfile&)> Added;
    Engine::Event<void(const ShortProfile&, WhoBrokeFriendship)> Removed;
    Engine::Event<void(const ShortProfiles&)> ListReceived;
    Engine::Event<void()> FacebookReceived;
    Engine::Event<void(const ShortProfile&, const std::string&)> InvitationAdded;
    Engine::Event<void(const std::string&, const std::string&)> InvitationRemoved;
    Engine::Event<void(const std::string&, bool, bool)> Accepted;
};

// Statuses answered when the test says, in the order asked.
class FakePlayerService final : public IPlayerService {
public:
    struct Call {
        std::vector<std::string> Ids;
        PlayersStatusesCallback Callback;
    };
    std::deque<Call> Calls;
    Engine::Event<void(DataContainers::PlayerStatus, const std::string&)> Pushes;

    // Handlers go straight into Pushes, so Pushes.Invoke(status, id) plays the part of a status
    // pushed by the server.
    void AddOnPlayerStatusReceived(PlayerStatusReceivedDelegate handler) override { Pushes += std::move(handler); }
    void RemoveOnPlayerStatusReceived(const PlayerStatusReceivedDelegate& handler) override { Pushes -= handler; }
    std::shared_ptr<AsyncOperation<StatusMap>> GetPlayerStatuses(const std::vector<std::string>& playerIds,
                                                                 PlayersStatusesCallback callback) override {
        Calls.push_back({playerIds, std::move(callback)});
        // There is no operation object to wait on; the callback kept above is the only way an
        // answer gets back.
        return nullptr;
    }
    // Answers the oldest open call.
    void Answer(bool success, const StatusMap& statuses) {
        // A fatal assertion leaves only this function, so the calling test runs on after the
        // failure has been recorded.
        ASSERT_FALSE(Calls.empty()) << "no status request is open";
        // Taken off the queue before the callback runs, because the callback may ask for statuses
        // again and that new request must be queued as a separate call.
        Call call = std::move(Calls.front());
        Calls.pop_front();
        // A failure carries an empty map, whatever statuses were passed in.
        call.Callback(success, success ? statuses : StatusMap{});
    }
};

// Ranks at once, from the table.
class FakeTopSystem final : public ITopSystemAccess {
public:
    // Ranks by user id. A player missing here gets -1 from GetTopRank but is left out of the map
    // from GetTopRanks. With only a:3 listed, asking for a and b together answers {a:3}, while
    // asking for b alone answers -1.
    RankMap Ranks;
    int RanksCalls = 0;
    void GetMyTopRank(RankCallback callback) override { callback(-1); }
    void GetTopRank(const ShortProfileModel& profile, RankCallback callback) override {
        const auto found = Ranks.find(profile.UserId);
        callback(found != Ranks.end() ? found->second : -1);
    }
    void GetTopRank(const ProfileModel&, RankCallback callback) override { callback(-1); }
    void GetTopRanks(const MainMenu::ShortProfiles& profiles, RanksCallback callback) override {
        ++RanksCalls;
        RankMap answer;
        for (const auto& profile : profiles) {
            if (const auto found = Ranks.find(profile->UserId); found != Ranks.end()) {
                answer.insert(*found);
            }
        }
        // The callback runs before this method returns, so the caller must be ready for the answer
        // while it is still asking.
        callback(answer);
    }
};

// The menu's game mode, profile window and home tips, as the friends window's rows and tips reach them.
struct FakeGameMode final : IGameModePopupPresenter {
    std::int32_t Mode = GameModes::Deathmatch;
    Engine::Event<void(std::int32_t)> Changed;
    Engine::Event<void()> ForceExit;
    std::int32_t CurrentGameMode() override { return Mode; }
    Engine::Event<void(std::int32_t)>& OnGameModeChanged() override { return Changed; }
    Engine::Event<void()>& OnForceExitFromSquad() override { return ForceExit; }
    // Changes the mode without raising Changed, unlike Select. A test that needs the listeners to
    // hear of this change has to invoke Changed itself.
    void ChangeGameModeToTeam() override { Mode = GameModes::TeamBattle; }
    void OpenWindow() override {}
    void Select(std::int32_t mode) {
        // Stored before the event goes out, so a listener that asks for CurrentGameMode inside its
        // handler gets the new mode.
        Mode = mode;
        Changed.Invoke(mode);
    }
};

// Opens nothing and keeps the ids in the order asked, so a test can check which player's profile a
// row leads to and how often.
struct FakeProfileWindows final : Shell::IProfileWindowManager {
    std::vector<std::string> Opened;
    void Open(const std::string& profileId) override { Opened.push_back(profileId); }
};

struct FakeHomeTips final : Shell::IHomeScreenTipPresenter {
    int TeamPlayTips = 0;
    void ShowPlayTip() override {}
    void ShowTeamPlayTip() override { ++TeamPlayTips; }
    void ShowTomeTip() override {}
};

// The squad rules as the test sets them.
struct FakeSquadService final : Transport::ISquadService {
    // By default the player leads a squad with space and the 3x3 mode is allowed, yet nobody can
    // be invited or recommended. A test for the invite button has to turn CanInvite on.
    bool Leader = true;
    bool Space = true;
    bool Allowed = true;
    bool CanInvite = false;
    bool CanRecommend = false;
    // Grows in step with Answers, and nothing here removes from either: the callback for
    // Invited[1] is Answers[1], even after it has been called.
    std::vector<std::string> Invited;
    std::vector<SquadParamActionDelegate> Answers;
    void AddOnInviteAccepting(InviteAcceptingHandler) override {}
    void RemoveOnInviteAccepting(const InviteAcceptingHandler&) override {}
    std::shared_ptr<AsyncOperation<bool>> InvitePlayer(const std::string& playerId,
                                                       SquadParamActionDelegate callback) override {
        Invited.push_back(playerId);
        Answers.push_back(std::move(callback));
        return nullptr;
    }
    bool CanInvitePlayer(const std::string&) const override { return CanInvite; }
    bool CanRecommendPlayer(const std::string&) const override { return CanRecommend; }
    // Ignores the callback, so a change of readiness never gets an answer here.
    std::shared_ptr<AsyncOperation<bool>> ChangeReadiness(bool, std::int32_t, std::function<void(bool)>) override {
        return nullptr;
    }
    bool LeaderOfSquad() const override { return Leader; }
    bool CurrentSquadHasSpace() const override { return Space; }
    bool Is3x3AllowedForPlayer(const std::string&) const override { return Allowed; }
};

struct FakeSquad final : ISquad {
    // Null stands for no squad. The model belongs to the test, which must keep it alive while it
    // is set. Setting the field raises nothing; the test invokes Changed to report it.
    const SquadModel* Current = nullptr;
    Engine::Event<void(const SquadModel*, const SquadModel*)> Changed;
    const SquadModel* CurrentSquad() const override { return Current; }
    void AddOnCurrentSquadChanged(SquadChangedHandler handler) override { Changed.Subscribe(std::move(handler)); }
    void RemoveOnCurrentSquadChanged(const SquadChangedHandler& handler) override { Changed.Unsubscribe(handler); }
};

class FakeActivityService final : public IActivityService {
public:
    // Keeps the count and skip as they were asked, still optional, so a test can check the paging
    // and tell a missing value from a zero.
    struct Call {
        std::optional<int> Count;
        std::optional<int> Skip;
        FriendActivityReceived Callback;
        // The one player asked for, empty for every friend.
        std::string Player;
    };
    std::deque<Call> Calls;
    Engine::Event<void(const Models::FriendActivityModel&)> Pushes;

    void FetchFriendActivity(std::optional<int> count, std::optional<int> skip, FriendActivityReceived callback,
                             const std::string& specificPlayer) override {
        Calls.push_back({count, skip, std::move(callback), specificPlayer});
    }
    Engine::Event<void(const Models::FriendActivityModel&)>& OnDynamicActivityReceived() override { return Pushes; }
    // Answers the oldest open page request (none: a failure).
    void Answer(std::optional<std::vector<ActivityModelPtr>> page) {
        ASSERT_FALSE(Calls.empty()) << "no activity request is open";
        Call call = std::move(Calls.front());
        Calls.pop_front();
        // No page means failure and a null pointer. An empty vector is a success that found
        // nothing, which is how SettleWindowStart ends the first page.
        call.Callback(page.has_value(), page ? std::make_shared<const std::vector<ActivityModelPtr>>(*page) : nullptr);
    }
};

// The player's posts as "Type arguments" lines, and rank requests the test answers when it likes.
class FakeActivityPoster final : public IActivityPoster {
public:
    // One line per post in the order made, so type and arguments are checked together: league 3
    // with stage 1 gives "ReachedNewLeague 3 1".
    std::vector<std::string> Posts;
    std::deque<RankReceived> RankCalls;

    void PostActivityFacebookLinked(const std::string& playerName, int avatarId) override {
        Posts.push_back("FacebookLinked " + playerName + " " + std::to_string(avatarId));
    }
    void PostActivityCardMaxUpgrade(const std::string& cardId) override { Posts.push_back("CardMaxUpgrade " + cardId); }
    void PostActivityReachedMaxLevel() override { Posts.push_back("ReachedMaxLevel"); }
    void PostActivityLegendaryCardOpen(const std::string& cardId) override {
        Posts.push_back("LegendaryCardOpen " + cardId);
    }
    void PostActivityReachedNewLeague(int leagueId, int leagueStageId) override {
        Posts.push_back("ReachedNewLeague " + std::to_string(leagueId) + " " + std::to_string(leagueStageId));
    }
    void PostActivityEnteredGlobalTop100(int place) override { Place("EnteredGlobalTop100", place); }
    void PostActivityEnteredGlobalTop50(int place) override { Place("EnteredGlobalTop50", place); }
    void PostActivityEnteredGlobalTop10(int place) override { Place("EnteredGlobalTop10", place); }
    void PostActivityEnteredGlobalTop1(int place) override { Place("EnteredGlobalTop1", place); }
    // Asking for a rank is not a post, so it leaves no line in Posts and waits for AnswerRank.
    void GetPlayerRankInTop(RankReceived callback) override { RankCalls.push_back(std::move(callback)); }
    void AnswerRank(bool success, std::int32_t rank) {
        ASSERT_FALSE(RankCalls.empty()) << "no rank request is open";
        RankReceived call = std::move(RankCalls.front());
        RankCalls.pop_front();
        call(success, rank);
    }

private:
    // Shared by the four posts on the global top, which differ only in the type: place 37 in the
    // top 50 gives "EnteredGlobalTop50 37".
    void Place(const char* type, int place) { Posts.push_back(std::string(type) + " " + std::to_string(place)); }
};

// An activity with its data entries, each a key and its value as JSON text.
inline ActivityModelPtr Activity(const std::string& playerId, Models::FriendActivityType type, DateTime createdAt,
                                 const std::vector<std::pair<std::string, std::string>>& entries = {}) {
    // The activity is first filled in as the data container and then read by UpdateFrom, so the
    // model goes through its own conversion and is not set field by field.
    DataContainers::ActivityData data;
    data.Type = static_cast<std::int32_t>(type);
    data.PlayerID = playerId;
    data.CreatedAt = TimeUtils::UtcToUnixMilliSeconds(createdAt);
    for (const auto& [key, json] : entries) {
        // The value has to be valid JSON, so a text needs its own quotes inside the C++ string:
        // "\"gold\"" is a text and "10" a number.
        data.Data[key] = Engine::JsonValue::Parse(json).Value();
    }
    auto model = std::make_shared<Models::FriendActivityModel>();
    model->UpdateFrom(data);
    return model;
}

// Inbox calls the test answers when it likes.
class FakeInboxService final : public IInboxService {
public:
    // Open requests for quick gifts and for support gifts are kept apart, so each kind can be
    // answered in its own order.
    std::deque<GiftsReceived> QuickGiftCalls;
    std::deque<GiftsReceived> SupportGiftCalls;
    struct Delete {
        std::vector<std::string> Ids;
        Done Callback;
    };
    std::deque<Delete> Deletes;
    Engine::Event<void(const Models::MessageModel&)> FriendGiftPushes;
    Engine::Event<void(const Models::GiftMessageModel&)> SupportGiftPushes;

    // When set, the quick gifts are listed at once.
    std::optional<GiftMessages> QuickGifts;

    void GetQuickGifts(GiftsReceived callback) override {
        // An empty list also counts as set and is answered at once with no gifts. Requests
        // answered this way never reach QuickGiftCalls, so their number cannot be read from there.
        if (QuickGifts) {
            callback(true, *QuickGifts);
        } else {
            QuickGiftCalls.push_back(std::move(callback));
        }
    }
    void GetSupportGifts(GiftsReceived callback) override { SupportGiftCalls.push_back(std::move(callback)); }
    void DeleteMessage(const std::string& messageId, Done callback) override {
        // A single delete is recorded as a list of one id, so tests read both kinds from Deletes
        // in the same way.
        Deletes.push_back({{messageId}, std::move(callback)});
    }
    void DeleteMessages(const std::vector<std::string>& messageIds, Done callback) override {
        Deletes.push_back({messageIds, std::move(callback)});
    }
    Engine::Event<void(const Models::MessageModel&)>& OnDynamicFriendGiftReceived() override {
        return FriendGiftPushes;
    }
    Engine::Event<void(const Models::GiftMessageModel&)>& OnDynamicSupportGiftReceived() override {
        return SupportGiftPushes;
    }
    // Answers the oldest open delete.
    void AnswerDelete(bool success) {
        ASSERT_FALSE(Deletes.empty()) << "no delete is open";
        Delete open = std::move(Deletes.front());
        Deletes.pop_front();
        // A message may be deleted without a callback; the entry is then only taken off the queue.
        if (open.Callback) {
            open.Callback(success);
        }
    }
};

class FakeGlobalGiftService final : public IGlobalGiftService {
public:
    std::vector<std::string> DeviceData;
    // Nothing here answers these; a test takes the callback and calls it with the outcome and the
    // gifts.
    std::deque<std::function<void(bool, GiftList)>> GiftCalls;
    std::vector<std::string> Deleted;
    std::deque<std::function<void(bool, const std::string&)>> DeleteCalls;

    void GetGlobalGifts(const std::string& deviceData, std::function<void(bool, GiftList)> callback) override {
        DeviceData.push_back(deviceData);
        GiftCalls.push_back(std::move(callback));
    }
    void DeleteGlobalGift(const std::string& giftId, std::function<void(bool, const std::string&)> callback) override {
        Deleted.push_back(giftId);
        // The wrapper drops the id passed by the test and reports the one asked for, so an answer
        // cannot name the wrong gift. It also allows for a caller that gave no callback.
        DeleteCalls.push_back([giftId, callback = std::move(callback)](bool success, const std::string&) {
            if (callback) {
                callback(success, giftId);
            }
        });
    }
};

class FakeProfileService final : public IProfileService {
public:
    struct Call {
        std::vector<std::string> Ids;
        ShortProfilesReceived Callback;
    };
    std::deque<Call> Calls;

    std::shared_ptr<AsyncOperation<ShortProfileList>>
    ProfileSearch(const std::string&, bool, std::optional<std::pair<std::int32_t, std::int32_t>>, std::int32_t,
                  std::int32_t, std::optional<bool>, const std::optional<std::string>&,
                  ProfileUsernameSearchResult callback) override {
        // A search by name fails at once with no profiles; only GetShortProfiles can be answered
        // by a test.
        callback(false, std::nullopt);
        return nullptr;
    }
    std::shared_ptr<AsyncOperation<ShortProfileList>> GetShortProfiles(const std::vector<std::string>& ids,
                                                                       ShortProfilesReceived callback) override {
        Calls.push_back({ids, std::move(callback)});
        return nullptr;
    }
    // Answers the oldest open call with those profiles (none: a failure).
    void Answer(std::optional<ShortProfiles> profiles) {
        ASSERT_FALSE(Calls.empty()) << "no profile request is open";
        Call call = std::move(Calls.front());
        Calls.pop_front();
        // The outcome follows from the argument: no value is a failure, while an empty list is a
        // success in which no player was found.
        call.Callback(profiles.has_value(), profiles);
    }
};

// Keeps what is executed; the test settles the operations on the record, or ends them as the queue would.
struct OperationQueue final : Requests::IProfileOperationQueue {
    // Holds every operation ever queued, finished or not, while Pending loses an entry once Settle
    // or Finish takes it. A test can therefore still inspect an operation after it has run.
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> Executed;
    std::deque<Requests::ProfileOperationQueue::Entry> Pending;
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback updated, Requests::PersistedCallback persisted) override {
        // Copied before the next line moves the pointer away; in the other order a null would be
        // kept here.
        Executed.push_back(operation);
        Pending.push_back({std::move(operation), std::move(updated), std::move(persisted)});
    }
    // Gives the executed operations of one type, or of a type derived from it, in the order they
    // were queued. It searches Executed, so settled ones are included.
    template <class T> std::vector<std::shared_ptr<T>> Of() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& operation : Executed) {
            if (auto typed = std::dynamic_pointer_cast<T>(operation)) {
                found.push_back(typed);
            }
        }
        return found;
    }
};

struct FriendsFixture : ::testing::Test {
    // Declared first, so it is in place before any other member is built and goes away after all
    // of them.
    Requests::Testing::StaticsReset statics;
    Engine::Testing::TempDir root;
    // The stand-ins outlive the world, whose objects let go of them as it ends.
    FakeFriends friends;
    FakePlayerService players;
    FakeTopSystem top;
    FakeActivityService activities;
    FakeActivityPoster posts;
    FakeInboxService inbox;
    FakeGlobalGiftService globalGifts;
    FakeProfileService profiles;
    FakeGameMode gameMode;
    FakeProfileWindows profileWindows;
    FakeHomeTips homeTips;
    FakeSquadService squadService;
    FakeSquad squad;
    OperationQueue queue;
    VT::Testing::FakeInternetConnectionProbe internet;
    VT::Testing::FakeServicesConnectionListener servicesConnection;
    // A fixed moment, so ages and time limits worked out from it do not depend on the day the
    // tests run. Activities are best dated relative to this noon.
    Requests::Testing::FakeServerClock serverClock{DateTime(2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc)};
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    // The stored form of the player's profile, which operations and helpers edit. The model above
    // shows an edit only after UpdateFrom.
    DataContainers::ProfileData record;
    // Declared before the runtime, whose initializer takes it.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    Engine::GameObject* canvas = nullptr;
    // Null until the scene has been built, so it can be used only after Load.
    Engine::GameObject* unit = nullptr;
    // The profile holder starts without the player's profile, which the test hands it later.
    bool profileLater = false;
    // The rating panels of the list tab's rows, when a test gives them.
    RatingPanelMaker ratingPanels;

    FriendsFixture() {
        Engine::Application::Reset();
        root.Write("Localization/English.json", "{\"Culture\": \"en-US\"}");
        Engine::Resources::SetRoot(root.Path().string());
        RegistryData::Holder();
        VT::Testing::SimulateSoftReset();
        // The menu's gift operations, as the client installs them.
        InstallMenuServices();
        // The queue is installed by reference, and the destructor uninstalls this same object
        // before the member goes away.
        Requests::ProfileOperationQueue::Install(queue);
        record.UserId = "me";
        record.Monet = 100;
        // Gives the model the id and the balance before any scene exists, so the menu finds a
        // filled profile when it starts.
        profile->UpdateFrom(record);
        // Only registers the builder, which runs at LoadScene. By then the derived fixture is
        // complete, so its Overrides and SceneExtras are the ones called; a virtual call made
        // directly in this constructor would reach the empty versions below.
        Engine::SceneManager::RegisterScene("FriendsMenu", 0, [this](const Engine::Scene&) {
            canvas = &Engine::CreateUIObject("MenuCanvas");
            canvas->AddComponent<Engine::SceneContext>();
            unit = &AddFriends(*canvas, ratingPanels);
            auto* installer = unit->GetComponent<FriendsUnitInstaller>();
            installer->_friends = &friends;
            installer->_playerService = &players;
            installer->_topSystemAccess = &top;
            installer->_inboxService = &inbox;
            installer->_activityService = &activities;
            installer->_activityPoster = &posts;
            installer->_globalGiftService = &globalGifts;
            installer->_profileService = &profiles;
            installer->_gameModePopupPresenter = &gameMode;
            installer->_profileWindowManager = &profileWindows;
            installer->_homeScreenTipPresenter = &homeTips;
            // Comes after the defaults, so a derived fixture can replace any of them as well as
            // add its own.
            Overrides(*installer);
            // The squad invite window asks the same stand-in for statuses of its own (its suite has its own
            // fixture): these suites follow the friends list's requests.
            if (Engine::Transform* invite = unit->transform().Find("FriendInviteWindow")) {
                // Removed at once, so the window is gone before the first frame and its requests
                // never mix with the ones a test counts.
                Engine::Object::DestroyImmediate(&invite->gameObject());
            }
            SceneExtras();
            // With profileLater the holder exists but stays empty, which lets a test see the unit
            // wait and then call CurrentProfile itself.
            auto* holder = Engine::GameObject::Create("Profile").AddComponent<VT::Profile>();
            if (!profileLater) {
                holder->CurrentProfile(profile);
            }
        });
    }
    ~FriendsFixture() override {
        Engine::Application::NotifyQuit();
        ResetUtility::Reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
        Requests::ProfileOperationQueue::Uninstall(queue);
        // Clears every slot without asking which were filled, so no service factory set during
        // this test is still there for the next one.
        for (std::size_t slot = 0; slot < ServiceSlotCount; ++slot) {
            ServiceManager::SetServiceFactory(static_cast<ServiceSlot>(slot), nullptr);
        }
    }
    // The other stand-ins a test puts in.
    virtual void Overrides(FriendsUnitInstaller&) {}
    // What else the menu scene holds.
    virtual void SceneExtras() {}
    // The environment with its telemetry on the connection probes above.
    void AddEnvironment() {
        Engine::GameObject& environment = Engine::GameObject::Create("Environment");
        Telemetry* telemetry = environment.AddComponent<Telemetry>();
        telemetry->InternetConnectionProbe.Value(&internet);
        telemetry->ServicesConnectionListener.Value(&servicesConnection);
        environment.AddComponent<EnvironmentSingleton>();
    }

    void Load() {
        Engine::SceneManager::LoadScene("FriendsMenu");
        // The window sends its first requests once it has started, so a frame has to pass before
        // there is anything to settle.
        Frames(1);
        SettleWindowStart();
    }
    // The friends window fetches its list and its feed as it starts: both end here, the list's fetch failed and
    // the feed's first page empty, so a test starts from a unit that waits for nothing.
    void SettleWindowStart() {
        // The list is swapped out before the loop: a callback that asks for friends again adds to
        // a fresh vector and not to the one being walked. Such a new request stays open for the
        // test.
        for (auto& answer : std::exchange(friends.FriendsCalls, {})) {
            answer(false, -1, -1, nullptr);
        }
        // The gifts the collect-all button listed as it started stay open for the test.
        const std::size_t listed = inbox.QuickGiftCalls.size();
        // An answer can lead to another request, so this goes on until none is open. The frames
        // after each answer give the feed time to make it.
        while (!activities.Calls.empty()) {
            activities.Answer(std::vector<ActivityModelPtr>{});
            Frames(2);
            while (inbox.QuickGiftCalls.size() > listed) {
                auto answer = std::move(inbox.QuickGiftCalls.back());
                inbox.QuickGiftCalls.pop_back();
                answer(true, IInboxService::GiftMessages{});
                Frames(2);
            }
        }
    }
    // Gives null before the scene is built, so a test can assert on the result without checking
    // the unit first.
    template <class T> T* Part() const { return unit ? unit->GetComponentInChildren<T>(true) : nullptr; }
    // Replaces the whole list of receivers, so ids from an earlier call are gone unless passed
    // again, and hands the change to the model right away.
    void SentGiftsTo(std::vector<std::string> ids) {
        record.SentGiftToFriends = std::move(ids);
        profile->UpdateFrom(record);
    }
    // Writes one data container as JSON, with the type name completed from its short form. The
    // members are the inner text without braces, and since a comma stands before them there must
    // be at least one.
    void Asset(const std::string& path, const std::string& type, const std::string& members) const {
        root.Write(path + ".json",
                   R"({"$type": "VT.DataContainers.)" + type + R"(, VT.DataContainer", )" + members + "}");
    }
    // A friend gift of `count` gold, the balance every gift grants.
    void GiftBalance(int count = 10) const {
        Asset("DataContainers/Server/Currencies/gold", "CurrencyServerData", R"("Id": "gold", "PriceType": 1)");
        Asset("DataContainers/Server/Currencies/GiftForFriend", "FriendGiftBalanceData",
              R"("Gifts": [{"ItemId": "gold", "Count": )" + std::to_string(count) + "}]");
    }
    // Runs the pending operations in order on the record, each to its end, and hands the model each edit.
    void Settle() {
        // Ending one operation may make the menu queue another some frames later, so a single pass
        // is not enough. The ten rounds run at least ten frames, 0.2 seconds at the default step,
        // and anything queued later than that is left pending.
        for (int round = 0; round < 10; ++round) {
            Frames(1);
            while (!queue.Pending.empty()) {
                // Taken out before it is settled, because the frames run meanwhile can add to the
                // queue. Those additions are handled by the same inner loop.
                auto entry = std::move(queue.Pending.front());
                queue.Pending.pop_front();
                // The first callback lets a waiting operation move on by running a frame, and the
                // second passes the edited record to the model.
                Requests::Testing::SettleEntry(
                    std::move(entry), record, runtime.Tasks(), [this] { Frames(1); },
                    [this] { profile->UpdateFrom(record); });
            }
        }
    }
    // Ends the oldest pending operation with the outcome, as the queue reports it, without running it.
    void Finish(bool success) {
        ASSERT_FALSE(queue.Pending.empty()) << "no operation is pending";
        auto entry = std::move(queue.Pending.front());
        queue.Pending.pop_front();
        // Only the callback for the update is called. The record stays as it was and the persisted
        // callback is dropped, so a test of a success must not expect the edit itself; Settle is
        // for that.
        entry.ProfileUpdated(success);
    }
    // The default step of 0.02 makes 50 frames a second.
    void Frames(int count, double dt = 0.02) { runtime.RunFrames(count, dt); }
    // Adding 0.5 before the cast rounds to the nearest whole frame. Seconds(1) runs 50 frames,
    // 0.125 seconds is 6.25 frames and runs 6, and 0.05 seconds is 2.5 frames and runs 3.
    void Seconds(double seconds, double dt = 0.02) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }
};

} // namespace VT::MainMenu::Friend::Testing
