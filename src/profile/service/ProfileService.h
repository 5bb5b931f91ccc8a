#pragma once

#include "backend/client/AService.h"
#include "core/util/DateTime.h"
#include "data/backend/AsyncOperation.h"
#include "engine/reflect/HandlerList.h"
#include "profile/operations/ProfileCommands.h"
#include "profile/service/IProfileService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::DataContainers {
class ProfileData;
class VendorToken;
namespace Transport {
class Profile;
}
} // namespace VT::DataContainers

namespace VT {

class ProfileModel;
class ShortProfileModel;
class SquadPlayerProfileModel;

// The member lists of the profile look-ups, the record's member names joined with ",".
struct ProfileFieldsHelper {
    static constexpr std::string_view BATTLE_PROFILE =
        "UserId,RealRating,BotRating,Nickname,AvatarId,Level,LeagueData,ActiveCardsIds,CardsIds.Level,CardsIds.Id,"
        "TodayWinCoinCount,TotalGaveGiftsToFriends,GaveGiftsPerDay,CompletedQuestCount,WinStreakForBotRating,"
        "TeamWinStreakForBotRating,ActiveCardsSet,ActiveSetIndex,Equipment,Customization,Inventory";
    static constexpr std::string_view SHORT_PROFILE =
        "UserId,Nickname,AvatarId,Level,Rating,RealRating,RealRatingUpdatedTime,UpdatedAt,CreatedAt,LeagueData,ClanId,"
        "ClanName,AllowsSendInvite,AllowsAddThroughProfile,AllowsFindProfileInSearch,AllowsFriendsSeeActivity,"
        "Tutorial_Big_State,SerializationVersion,TeamBattleUnlocked,GaveGiftsPerDay";
    static constexpr std::string_view SQUAD_PROFILE =
        "UserId,AvatarId,Nickname,ActiveCardsSet,ActiveSetIndex,Customization";
};

// The client of the backend's profile API: reads profiles of the player and of others, saves the player's
// record under a commit number, reads and deletes the backend's pending profile commands, and resets the
// progress. Every operation sends one request and reports its result to the callback (when given) and
// through the returned handle. It is the source of the profile commands the command operations read.
class ProfileService : public AService, public Requests::IProfileCommandSource, public IProfileService {
public:
    static constexpr std::string_view PROFILE = "/profile/v1";
    static constexpr std::string_view PROFILE_ARG = "/profile/v1/{0}";
    static constexpr std::string_view PROFILE_ARG_PROGRESS = "/profile/v1/{0}/progress";
    static constexpr std::string_view PROFILE_TIME = "/profile/v1/time";
    static constexpr std::string_view PROFILE_COMMAND = "/profile/v1/command";
    static constexpr std::string_view PROFILE_COMMAND_ARG = "/profile/v1/command/{0}";
    static constexpr std::string_view PROFILE_COMMIT = "/profile/v1/commit";
    static constexpr std::string_view PROFILE_PROGRESS = "/profile/v1/progress";
    static constexpr std::string_view PROFILE_RANDOM = "/profile/v1/random";
    static constexpr std::string_view PROFILE_CLOSEST = "/profile/v1/closest";
    static constexpr std::string_view PROFILE_SYNC = "/profile/v1/sync";
    static constexpr std::string_view PROFILE_SYNC_ARG = "/profile/v1/sync/{0}";
    static constexpr std::string_view PROFILE_EXISTS_ARG = "/profile/v1/exists/{0}";
    static constexpr std::string_view PROFILE_EXISTS_VENDOR_ID_ARG = "/profile/v1/exists/vendorId/{0}";
    static constexpr std::string_view PROFILE2 = "/profile/v2";
    static constexpr std::string_view PROFILE2_SYNC = "/profile/v2/sync";
    static constexpr std::string_view PROFILE3_TOKENS = "/profile/v3/tokens";
    static constexpr std::string_view RESET_PROGRESS_COMMAND = "resetProgress";
    static constexpr std::string_view GameVersion = "1.0.0";

    enum class UpdateProgressResponse : std::int32_t { Fail = 0, Success = 1, ChoiceRecovery = 2, ForceRecovery = 3 };

    using ModelList = std::vector<std::shared_ptr<ProfileModel>>;
    using UpdateProgressDelegate = std::function<void(UpdateProgressResponse response, std::int32_t commitId)>;
    using ProfilesReceived = std::function<void(bool success, const std::optional<ModelList>& profiles)>;
    using UserProfileReceived = std::function<void(const std::string& userId, std::shared_ptr<ProfileModel> model)>;
    using ProgressDescribed = std::function<void(bool success, std::shared_ptr<ProfileModel> model)>;
    using ProfileDescribed = std::function<void(bool success, const std::string& userId,
                                                std::shared_ptr<ProfileModel> model, const DateTime& createdAt)>;
    using ProfileProgressReset =
        std::function<void(bool success, std::shared_ptr<ProfileModel> model, const DateTime& createdAt)>;
    using ProfileCommitIdReceived = std::function<void(bool success, std::int32_t commitId)>;
    using SuccessCallback = std::function<void(bool success)>;
    using UsersIdsListed = std::function<void(bool success, const std::optional<std::vector<std::string>>& ids)>;
    using TimeReceived = std::function<void(bool success, const DateTime& time)>;

    enum class LinkTokenServiceResponse : std::int32_t {
        NONE = -1,
        ProfileNotFound = 1001,
        TokenOccupied = 1010,
        ProfileOccupied = 1011
    };
    using Token = std::shared_ptr<const DataContainers::VendorToken>;
    using ProfileAuthenticatedByFirstValidToken =
        std::function<void(bool success, bool notFound, std::shared_ptr<ProfileModel> model)>;
    using ProfileRegistered = std::function<void(bool success, const std::string& userId)>;
    using ProfileVendorTokenLinked =
        std::function<void(bool success, bool isConflict, const Token& token, LinkTokenServiceResponse response)>;
    using ExistingVendorTokensReceived =
        std::function<void(bool success, const std::optional<std::vector<std::string>>& types)>;
    using ProfileExistChecked = std::function<void(bool success, std::optional<bool> exists)>;
    using FacebookFriends = std::optional<std::map<std::string, std::shared_ptr<ShortProfileModel>>>;
    using FacebookFriendsReceived = std::function<void(bool success, const FacebookFriends& friends)>;

    ProfileService();
    ~ProfileService() override;

    Engine::Event<void(const std::string& userId, std::shared_ptr<ProfileModel> model)> OnUserProfileReceived;
    Engine::Event<void(bool success, std::shared_ptr<ProfileModel> model, DateTime createdAt)> OnProfileProgressReset;
    // The user id the backend confirmed for this device; empty until a login sets it.
    std::string AuthenticatedUserId;
    bool IsAuthorized() const { return !AuthenticatedUserId.empty(); }
    Engine::Event<void(std::shared_ptr<ProfileModel> model, DateTime createdAt)> OnCurrentProfileReceived;
    // Where a login's token type goes (the application keeps it); unset: nowhere.
    std::function<void(const std::string& tokenType)> PreviousAuthTokenTypeChanged;

    // GET "/profile/v1": the profiles of the users, as full models (fields only when given).
    std::shared_ptr<AsyncOperation<std::optional<ModelList>>> DescribeProgress(const std::vector<std::string>& userIds,
                                                                               const std::vector<std::string>& fields,
                                                                               ProfilesReceived callback);
    // DescribeProgress without fields; reports each model to the callback, then to OnUserProfileReceived.
    void GetProfiles(const std::vector<std::string>& userIds, UserProfileReceived callback);
    std::shared_ptr<AsyncOperation<ShortProfileList>> GetShortProfiles(const std::vector<std::string>& ids,
                                                                       ShortProfilesReceived callback) override;
    // GET "/profile/v1" with the squad members' fields: each profile as the squad screens show a member.
    using SquadProfileList = std::vector<std::shared_ptr<SquadPlayerProfileModel>>;
    std::shared_ptr<AsyncOperation<SquadProfileList>>
    GetSquadPlayerProfiles(const std::vector<std::string>& ids,
                           std::function<void(bool success, const SquadProfileList& profiles)> callback);
    // Each model is also reported to OnUserProfileReceived as it joins the list.
    std::shared_ptr<AsyncOperation<std::optional<ModelList>>> GetBattleProfiles(const std::vector<std::string>& userIds,
                                                                                ProfilesReceived callback);
    // GET "/profile/v1/sync": sortBy and the fields joined; each sync id entry is a query field of its own.
    std::shared_ptr<AsyncOperation<std::optional<ModelList>>>
    DescribeProgressBySyncId(const std::vector<std::pair<std::string, std::string>>& syncIds,
                             const std::vector<std::string>& fields, const std::vector<std::string>& sortBy,
                             std::optional<std::int32_t> count, std::optional<std::int32_t> skip,
                             ProfilesReceived callback);
    // GET "/profile/v1/{id}"; the player's own profile also updates the current one.
    std::shared_ptr<AsyncOperation<std::shared_ptr<ProfileModel>>>
    DescribeProfile(const std::string& userId, const std::vector<std::string>& fields, ProfileDescribed callback);
    // GET "/profile/v1/{id}/progress".
    std::shared_ptr<AsyncOperation<std::shared_ptr<ProfileModel>>>
    DescribeProgressByUserId(const std::string& userId, const std::optional<std::vector<std::string>>& fields,
                             ProgressDescribed callback);

    // PUT "/profile/v1?commitId=N": the whole record, signed.
    std::shared_ptr<AsyncOperation<UpdateProgressResponse>> UpdateProgress(const DataContainers::ProfileData& document,
                                                                           std::optional<std::string> senderType,
                                                                           UpdateProgressDelegate callback);
    // PUT "/profile/v1?commitId=N&isPart=true": only the record's top-level members named (ignoring case).
    std::shared_ptr<AsyncOperation<UpdateProgressResponse>> UpdateProgress(const DataContainers::ProfileData& document,
                                                                           const std::vector<std::string>& fieldNames,
                                                                           std::optional<std::string> senderType,
                                                                           UpdateProgressDelegate callback);

    // GET "/profile/v1/command": the commands in the backend's order; the handle completes with success.
    std::shared_ptr<AsyncOperation<bool>> DescribeCommands(
        std::function<void(bool success, std::optional<Requests::ProfileCommandList> commands)> callback) override;
    // DELETE "/profile/v1/command" with the names as a JSON array (no body without names).
    std::shared_ptr<AsyncOperation<bool>> DeleteCommands(const std::optional<std::vector<std::string>>& names,
                                                         SuccessCallback callback);
    std::shared_ptr<AsyncOperation<bool>> ClearCommands(SuccessCallback callback);
    std::shared_ptr<AsyncOperation<bool>> DeleteCommand(std::string_view name, SuccessCallback callback);
    // DELETE "/profile/v1/progress" with a copy of the default profile under the player's user id.
    std::shared_ptr<AsyncOperation<std::shared_ptr<ProfileModel>>> ResetProgress(ProfileProgressReset callback);
    std::shared_ptr<AsyncOperation<bool>> DeleteProfile(SuccessCallback callback);
    // GET "/profile/v1/commit": the backend's latest commit number; -1 on failure or an answer that is no number.
    std::shared_ptr<AsyncOperation<std::int32_t>> FetchLatestCommitId(ProfileCommitIdReceived callback);

    // GET "/profile/v1/time": the backend's clock; the minimum date on failure.
    std::shared_ptr<AsyncOperation<DateTime>> GetProfileTime(TimeReceived callback);
    // GET "/profile/v1/random" and "/profile/v1/closest": user ids; none on failure.
    std::shared_ptr<AsyncOperation<std::optional<std::vector<std::string>>>>
    ListRandomUsersIds(std::optional<std::int32_t> count, UsersIdsListed callback);
    std::shared_ptr<AsyncOperation<std::optional<std::vector<std::string>>>>
    ListClosestUsersIds(std::optional<std::int32_t> count, std::optional<std::int32_t> level, UsersIdsListed callback);

    // The account side: sign-in tokens, links, existence checks and the player search.
    Engine::Event<void(bool success, bool isConflict, const Token& token, LinkTokenServiceResponse response)>
        OnProfileVendorTokenLinked;
    // POST "/profile/v3/tokens": signs in by the first token the backend recognises. Unless stateless, the
    // answer's cookies are stored and the profile becomes the authenticated, current one (with isAuth).
    // A 400 or 404 answer is not-found. isReconnect is not sent.
    std::shared_ptr<AsyncOperation<std::shared_ptr<ProfileModel>>>
    AuthenticateProfileByFirst(const std::vector<Token>& tokens, bool isReconnect, bool stateless, bool isAuth,
                               ProfileAuthenticatedByFirstValidToken callback);
    // POST "/profile/v2": a new profile from a copy of the default record, signed in by the token; the
    // answer's text is the new user id.
    std::shared_ptr<AsyncOperation<bool>> RegisterProfile(const Token& token, ProfileRegistered callback);
    // POST "/profile/v2/sync": a 409 conflict carries the backend's "code".
    std::shared_ptr<AsyncOperation<bool>> LinkVendorToken(const Token& token, ProfileVendorTokenLinked callback);
    // GET "/profile/v2/sync": the types of the profile's tokens.
    std::shared_ptr<AsyncOperation<std::optional<std::vector<std::string>>>>
    DescribeExistingVendorTokens(ExistingVendorTokensReceived callback);
    // POST "/profile/v1/sync" with the ids as a JSON object; DELETE "/profile/v1/sync/{type}".
    std::shared_ptr<AsyncOperation<bool>> LinkSyncIds(const std::vector<std::pair<std::string, std::string>>& syncIds,
                                                      SuccessCallback callback);
    std::shared_ptr<AsyncOperation<bool>> UnlinkSyncIds(std::string_view syncIdType, SuccessCallback callback);
    // GET "/profile/v1/exists/vendorId/{id}" and "/profile/v1/exists/{id}": a JSON boolean; none on failure.
    std::shared_ptr<AsyncOperation<std::optional<bool>>> CheckExistenceWithVendorId(std::string_view vendorId,
                                                                                    ProfileExistChecked callback);
    std::shared_ptr<AsyncOperation<std::optional<bool>>> CheckExistenceWithUserId(std::string_view userId,
                                                                                  ProfileExistChecked callback);
    // GET "/profile/v2": the conditions in the backend's order, every value percent-encoded; no game version.
    std::shared_ptr<AsyncOperation<ShortProfileList>>
    ProfileSearch(const std::string& textOrId, bool byId,
                  std::optional<std::pair<std::int32_t, std::int32_t>> ratingRange, std::int32_t count,
                  std::int32_t page, std::optional<bool> allowsFind, const std::optional<std::string>& ignoredId,
                  ProfileUsernameSearchResult callback) override;
    // GET "/profile/v1/sync" by Facebook ids: the friends' short profiles keyed by Facebook id (the first
    // entry of an id wins).
    std::shared_ptr<AsyncOperation<FacebookFriends>> GetFacebookFriends(const std::vector<std::string>& facebookIds,
                                                                        std::optional<std::int32_t> count,
                                                                        std::optional<std::int32_t> skip,
                                                                        FacebookFriendsReceived callback);

    // A short model of the profile, its record taking the profile's update and creation times; none without
    // a record.
    static std::shared_ptr<ShortProfileModel> ExtractShortProfile(DataContainers::Transport::Profile& profile);

    // Takes the document as the current player's profile when it is the authenticated user's.
    void TryUpdateCurrentProfile(const std::string& userId, DataContainers::ProfileData* document,
                                 std::int64_t createdAtSeconds, const std::string& tokenType);

private:
    std::shared_ptr<AsyncOperation<UpdateProgressResponse>> SendSave(std::string body, bool isPart,
                                                                     const DataContainers::ProfileData& document,
                                                                     std::optional<std::string> senderType,
                                                                     UpdateProgressDelegate callback);
    std::shared_ptr<AsyncOperation<std::optional<ModelList>>> Describe(const std::string& query, bool battle,
                                                                       ProfilesReceived callback);
    std::shared_ptr<AsyncOperation<std::optional<std::vector<std::string>>>> ListUsersIds(const std::string& url,
                                                                                          UsersIdsListed callback);
    std::shared_ptr<AsyncOperation<bool>> SendForSuccess(std::string method, std::string url, std::string body,
                                                         SuccessCallback callback);
    std::shared_ptr<AsyncOperation<std::optional<bool>>> CheckExistence(std::string url, ProfileExistChecked callback);
    // Finish callbacks of requests still on the wire must not reach a destroyed service.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The profile holder's reset: asks the backend to reset the player's progress to the default profile when
// the profile service holds an authenticated player; on success the service's reset event makes the holder
// take the new model and restarts the persistence queue. Completes with the reported success; false at once
// without an authenticated player. (Leaving the clan and resetting the squad and the friends belong to the
// online services.)
std::shared_ptr<AsyncOperation<bool>> ResetProfile();

// Makes service registries woken from now on create this library's ProfileService and PlayerService in their
// slots. Call once at start-up, before the registry wakes.
void InstallProfileServiceFactories();

} // namespace VT
