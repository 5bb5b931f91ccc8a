#pragma once

// The friend unit as the client's menu builds it (AddFriends), in a menu scene of its own, over stand-ins of
// the friends controller, the backend services and the top ranks whose answers the test gives when it likes,
// and a profile edited by the operations the test settles.

#include "core/lifetime/ResetUtility.h"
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
#include "menu/services/ActivityService.h"
#include "menu/shell/ITopSystemAccess.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/test/OperationTesting.h"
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

inline ShortProfile Player(const std::string& id, bool seesActivity = true) {
    auto profile = std::make_shared<ShortProfileModel>();
    profile->UserId = id;
    profile->Nickname = "nick " + id;
    profile->AllowsFriendsSeeActivity = seesActivity;
    return profile;
}

class FakeFriends final : public IFriends {
public:
    ShortProfiles Friends;
    FacebookFriendMap Facebook;
    bool Eligible = false;
    std::vector<FriendsReceived> FriendsCalls;
    int FacebookCalls = 0;
    int RequestCalls = 0;

    const ShortProfiles& FriendsList() const override { return Friends; }
    const FacebookFriendMap& FacebookFriends() const override { return Facebook; }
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

    void AddOnPlayerStatusReceived(PlayerStatusReceivedDelegate handler) override { Pushes += std::move(handler); }
    void RemoveOnPlayerStatusReceived(const PlayerStatusReceivedDelegate& handler) override { Pushes -= handler; }
    std::shared_ptr<AsyncOperation<StatusMap>> GetPlayerStatuses(const std::vector<std::string>& playerIds,
                                                                 PlayersStatusesCallback callback) override {
        Calls.push_back({playerIds, std::move(callback)});
        return nullptr;
    }
    // Answers the oldest open call.
    void Answer(bool success, const StatusMap& statuses) {
        ASSERT_FALSE(Calls.empty()) << "no status request is open";
        Call call = std::move(Calls.front());
        Calls.pop_front();
        call.Callback(success, success ? statuses : StatusMap{});
    }
};

// Ranks at once, from the table.
class FakeTopSystem final : public ITopSystemAccess {
public:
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
        callback(answer);
    }
};

struct FriendsFixture : ::testing::Test {
    Requests::Testing::StaticsReset statics;
    Engine::Testing::TempDir root;
    // The stand-ins outlive the world, whose objects let go of them as it ends.
    FakeFriends friends;
    FakePlayerService players;
    FakeTopSystem top;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    DataContainers::ProfileData record;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    Engine::GameObject* unit = nullptr;

    FriendsFixture() {
        Engine::Application::Reset();
        root.Write("Localization/English.json", "{\"Culture\": \"en-US\"}");
        Engine::Resources::SetRoot(root.Path().string());
        record.UserId = "me";
        record.Monet = 100;
        profile->UpdateFrom(record);
        Engine::SceneManager::RegisterScene("FriendsMenu", 0, [this](const Engine::Scene&) {
            Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
            canvas.AddComponent<Engine::SceneContext>();
            unit = &AddFriends(canvas);
            auto* installer = unit->GetComponent<FriendsUnitInstaller>();
            installer->_friends = &friends;
            installer->_playerService = &players;
            installer->_topSystemAccess = &top;
            Overrides(*installer);
            Engine::GameObject::Create("Profile").AddComponent<VT::Profile>()->CurrentProfile(profile);
        });
    }
    ~FriendsFixture() override {
        Engine::Application::NotifyQuit();
        ResetUtility::Reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
    }
    // The other stand-ins a test puts in.
    virtual void Overrides(FriendsUnitInstaller&) {}

    void Load() {
        Engine::SceneManager::LoadScene("FriendsMenu");
        Frames(1);
    }
    template <class T> T* Part() const { return unit ? unit->GetComponentInChildren<T>(true) : nullptr; }
    void SentGiftsTo(std::vector<std::string> ids) {
        record.SentGiftToFriends = std::move(ids);
        profile->UpdateFrom(record);
    }
    void Frames(int count, double dt = 0.02) { runtime.RunFrames(count, dt); }
    void Seconds(double seconds, double dt = 0.02) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }
};

} // namespace VT::MainMenu::Friend::Testing
