/*
 * Answers profile and status requests at once from local data, within the call: both profile
 * requests go through GetProfiles, which builds the list, announces it and then calls back with
 * success.
 */
#include "match/scene/OfflineMatchBackend.h"

#include "data/profile/ProfileData.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT::MatchScene {

namespace {

// Gives one profile per id in the order asked; a repeated id gets an entry each time.
std::vector<std::shared_ptr<ProfileModel>> DefaultProfiles(const std::vector<std::string>& userIds,
                                                           bool knowsDevicePlayer) {
    // Null without the flag, which sends every id down the default path below.
    const std::shared_ptr<ProfileModel> device = knowsDevicePlayer ? Profile::Current() : nullptr;
    std::vector<std::shared_ptr<ProfileModel>> profiles;
    for (const std::string& userId : userIds) {
        if (device && device->UserId == userId) {
            // The device's own model is shared, not copied, so later changes to it show in the
            // match too.
            profiles.push_back(device);
            continue;
        }
        DataContainers::ProfileData data;
        data.UserId = userId;
        // The id doubles as the nickname: "u7" appears as "u7", level 1.
        data.Nickname = userId;
        data.Level = 1;
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

} // namespace

void OfflineMatchBackend::GetBattleProfiles(std::vector<std::string> userIds, ProfilesCallback callback) {
    GetProfiles(std::move(userIds), std::move(callback));
}

void OfflineMatchBackend::GetProfiles(std::vector<std::string> userIds, ProfilesCallback callback) {
    const auto profiles = DefaultProfiles(userIds, _knowsDevicePlayer);
    // As the profile service does: every profile received is announced.
    for (const auto& profile : profiles) {
        OnUserProfileReceived.Invoke(profile->UserId, profile);
    }
    // The callback is optional; listeners have heard of all profiles before it runs.
    if (callback) {
        callback(true, profiles);
    }
}

void OfflineMatchBackend::GetPlayerStatuses(std::vector<std::string> userIds, StatusesCallback callback) {
    AnswerAllOffline(userIds, callback);
}

void OfflineMatchBackend::AnswerAllOffline(const std::vector<std::string>& userIds, const StatusesCallback& callback) {
    std::vector<std::pair<std::string, PlayerStatus>> statuses;
    for (const std::string& userId : userIds) {
        statuses.emplace_back(userId, PlayerStatus::Offline);
    }
    // An empty request still succeeds, with an empty list.
    if (callback) {
        callback(true, std::move(statuses));
    }
}

} // namespace VT::MatchScene
