/*
 * Checks the profile and player services through real HTTP requests to a test backend, looking
 * both at what was sent and at what came back. The fixture installs the service factories, builds
 * the service manager on the backend's address and adds the components that take pushes and hold
 * the current profile. A typical test registers a route, calls a service, pumps frames until the
 * handle or callback finishes, then compares the last request and the parsed result. Pushes and
 * direct profile updates need no pumping and are checked at once.
 */
#include "profile/service/ProfileService.h"
#include "profile/service/PlayerService.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "data/adapter/ProfileRegistryData.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/model/SquadPlayerProfileModel.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/MetaFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Pair;
using Response = ProfileService::UpdateProgressResponse;

// Members are destroyed in reverse order of declaration, so the log capture outlives the runtime,
// the backend and this fixture's hold on the client. The raw pointers are filled by SetUp and are
// not deleted here.
struct ProfileServiceTest : MetaTest::MetaFixture {
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::shared_ptr<Engine::HttpClient> http;
    WebSocketHandler* push = nullptr;
    Profile* holder = nullptr;
    ProfileService* service = nullptr;
    PlayerService* players = nullptr;

    // The order matters: the factories are installed before the manager is asked for a service,
    // and the endpoint is set before a request goes out. A failed ASSERT here keeps the test body
    // from running with a null service.
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        push = Engine::GameObject::Create("Push").AddComponent<WebSocketHandler>();
        InstallProfileServiceFactories();
        http = std::make_shared<Engine::HttpClient>(runtime.Loop().MainThread(),
                                                    std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        BackendSettings settings;
        settings.Client = http;
        // This version comes back as FirstClientVersion when a current profile is adopted. The
        // look-up queries carry gameVersion=1.0.0, so they take theirs from somewhere else.
        settings.ApplicationVersion = "2.0.0";
        // Supplies the id that requests send as X-Profile-Id. It does not count as a login by
        // itself: TryUpdateCurrentProfile ignores the player until AuthenticatedUserId is set.
        settings.CurrentUserId = [] { return std::string("me"); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        registry->SetDefaultEndpoint(backend.Host());
        service = ServiceManager::GetService<ProfileService>().Get();
        players = ServiceManager::GetService<PlayerService>().Get();
        ASSERT_NE(service, nullptr);
        ASSERT_NE(players, nullptr);
        holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
    }
    void TearDown() override {
        // The factory slots are set through static calls and so are not tied to this fixture's
        // lifetime; clearing both keeps them from carrying over into the next test.
        ServiceManager::SetServiceFactory(ServiceSlot::Profile, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Player, nullptr);
    }
    bool PumpUntil(const std::function<bool()>& done, double seconds = 20) {
        return Testing::RunFramesUntil(runtime, done, seconds);
    }
    // Gives an empty request when none has arrived, since back() on an empty vector is undefined.
    // A test must wait for its answer first, or it may read an earlier request.
    BackendRequest Last() const {
        auto requests = backend.Requests();
        return requests.empty() ? BackendRequest{} : requests.back();
    }
    // Turns the callback form of a save into a return value by pumping frames until the callback
    // fires. If it does not fire within the time limit, the check in here fails and the pair stays
    // Success with 12345, a commit number no route in these tests returns, so it cannot pass for a
    // real answer.
    std::pair<Response, std::int32_t> Save(const std::function<void(ProfileService::UpdateProgressDelegate)>& send) {
        std::pair<Response, std::int32_t> answer{Response::Success, 12345};
        bool done = false;
        send([&](Response response, std::int32_t commitId) {
            answer = {response, commitId};
            done = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return answer;
    }
};

// A partial save carries the top-level members named (ignoring case) in the record's order; a nested name
// selects nothing; a record without a commit number sends an empty commitId.
TEST_F(ProfileServiceTest, APartialSaveCarriesTheNamedTopLevelMembers) {
    backend.Route("PUT", "/profile/v1", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"({"commitId": 3})"};
    });
    DataContainers::ProfileData document;
    document.Monet = 7;
    document.Nickname = "Ann";
    EXPECT_EQ(Save([&](auto callback) {
                  service->UpdateProgress(document, {"nickname", "MONET", "CardsIds.Level"}, "Label", callback);
              }),
              std::make_pair(Response::Success, 3));
    BackendRequest put = Last();
    EXPECT_EQ(put.Query, "commitId=&isPart=true");
    EXPECT_TRUE(put.Header("X-Signature"));
    EXPECT_EQ(put.Header("X-Profile-Id"), std::optional<std::string>("me"));
    EXPECT_LT(put.Body.find("\"Nickname\""), put.Body.find("\"Monet\"")) << "in the record's order";
    EXPECT_THAT(put.Body, Not(HasSubstr("CardsIds")));

    // A list that matches nothing is not the same as no list: the body becomes an empty object,
    // not the full record.
    Save([&](auto callback) { service->UpdateProgress(document, {"NoSuchMember"}, std::nullopt, callback); });
    EXPECT_EQ(Last().Body, "{}");

    // Without a field list the whole record goes out: isPart disappears from the query, and
    // CardsIds, which this test never fills, is written as well.
    document.CommitId = 4;
    Save([&](auto callback) { service->UpdateProgress(document, std::nullopt, callback); });
    EXPECT_EQ(Last().Query, "commitId=4");
    EXPECT_THAT(Last().Body, HasSubstr("\"CardsIds\""));
}

TEST_F(ProfileServiceTest, SaveAnswersAreReadAsCommits) {
    struct Case {
        int status;
        const char* body;
        Response response;
        std::int32_t commitId;
    };
    // Where the answer holds a profile, its version is reported even over a commitId: version 9
    // with commitId 1 gives 9. The recovery word is matched by case, so "choice" fails yet still
    // reports 9. A 500 fails with -1 although its body has a commitId, and so do an empty body and
    // an array.
    const std::vector<Case> cases = {
        {200, R"({"commitId": 5})", Response::Success, 5},
        {200, R"({"profile": {"version": 9}, "commitId": 1, "recoveryNeeded": "CHOICE"})", Response::ChoiceRecovery, 9},
        {200, R"({"profile": {"version": 9}, "recoveryNeeded": "FORCE"})", Response::ForceRecovery, 9},
        {200, R"({"profile": {"version": 9}, "recoveryNeeded": "choice"})", Response::Fail, 9},
        {500, R"({"commitId": 5})", Response::Fail, -1},
        {200, "", Response::Fail, -1},
        {204, "", Response::Fail, -1},
        {200, "[1, 2]", Response::Fail, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Each pass registers the same method and path again, so the newest handler has to win.
        // The handler holds c by reference, which relies on Save waiting for the answer before the
        // loop moves on.
        backend.Route("PUT", "/profile/v1", [&](const BackendRequest&) {
            return BackendResponse{c.status, {}, c.body};
        });
        DataContainers::ProfileData document;
        EXPECT_EQ(Save([&](auto callback) { service->UpdateProgress(document, std::nullopt, callback); }),
                  std::make_pair(c.response, c.commitId));
    }
}

// Look-ups send the game version, percent-encoded ids and the member list; battle profiles are announced.
TEST_F(ProfileServiceTest, BattleProfilesAreAskedWithTheirMemberListAndAnnounced) {
    // The second entry has no profile and is marked incompatible, so the result and the
    // announcements below contain just one.
    backend.Route("GET", "/profile/v1", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"([{"profile": {"_id": "a b", "version": 1, "createdAt": 1700000000,
                                             "progress": {"Nickname": "A"}}}, {"compatibleProfile": false}])"};
    });
    std::vector<std::string> announced;
    service->OnUserProfileReceived += [&](const std::string& id, std::shared_ptr<ProfileModel> model) {
        announced.push_back(id + ":" + model->Nickname().Value());
    };
    auto result = service->GetBattleProfiles({"a b", "c"}, {});
    ASSERT_TRUE(PumpUntil([&] { return result->IsComplete(); }));
    const BackendRequest get = Last();
    // Each id is encoded by itself and the separating comma stays plain: "a b" and "c" become
    // a%20b,c. The match stops at fields= and the next check reads that value as a parameter, so
    // its raw encoding is not fixed here.
    EXPECT_THAT(get.Query, ::testing::StartsWith("gameVersion=1.0.0&ids=a%20b,c&fields="));
    EXPECT_EQ(get.QueryParameter("fields"), std::optional<std::string>(ProfileFieldsHelper::BATTLE_PROFILE));
    EXPECT_THAT(announced, ElementsAre("a b:A"));
    ASSERT_TRUE(result->Data());
    ASSERT_EQ(result->Data()->size(), 1u);
    EXPECT_EQ((*result->Data())[0]->UserId, "a b");
    // createdAt counts seconds since 1970 in UTC: 1700000000 is 14 November 2023, 22:13:20.
    EXPECT_EQ((*result->Data())[0]->CreatedAt, DateTime(2023, 11, 14, 22, 13, 20, 0, DateTimeKind::Utc));
}

// The members' profiles are asked with the squad field list; each member keeps its values as read and the
// card sets and customization of its profile, not copies of them.
TEST_F(ProfileServiceTest, SquadProfilesAreAskedWithTheirMemberListAndShareTheProfilesSetsAndLooks) {
    backend.Route("GET", "/profile/v1", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"([{"profile": {"_id": "m/1", "version": 1, "progress": {
            "Nickname": "Mate", "AvatarId": 4, "ActiveSetIndex": 1,
            "ActiveCardsSet": [{"GUID": "s0", "Cards": ["a"]}, {"GUID": "s1", "Cards": ["b", "c"]}],
            "Customization": {"SkinId": "skin_02"}}}}, {"compatibleProfile": false}])"};
    });
    // Unset means the callback never ran, which a plain bool could not tell from a failed result.
    std::optional<bool> heard;
    auto result = service->GetSquadPlayerProfiles(
        {"m/1", "x"}, [&](bool success, const ProfileService::SquadProfileList& list) {
            heard = success && list.size() == 1;
        });
    ASSERT_TRUE(PumpUntil([&] { return result->IsComplete(); }));
    EXPECT_EQ(heard, std::optional<bool>(true));
    const BackendRequest get = Last();
    EXPECT_THAT(get.Query, ::testing::StartsWith("gameVersion=1.0.0&ids=m%2F1,x&fields="));
    EXPECT_EQ(get.QueryParameter("fields"), std::optional<std::string>(ProfileFieldsHelper::SQUAD_PROFILE));
    ASSERT_EQ(result->Data().size(), 1u);
    const SquadPlayerProfileModel& mate = *result->Data()[0];
    EXPECT_EQ(mate.UserId, "m/1");
    EXPECT_EQ(mate.Nickname, "Mate");
    EXPECT_EQ(mate.AvatarId, 4);
    EXPECT_EQ(mate.ActiveSetIndex, 1);
    ASSERT_EQ(mate.ActiveCardsSet().size(), 2u);
    EXPECT_EQ(mate.ActiveCardsSet()[1]->GUID, "s1");
    ASSERT_TRUE(mate.Customization().Value());
    EXPECT_EQ(mate.Customization().Value()->SkinId, "skin_02");

    // A later change of the profile shows in what is shared, not in the values taken.
    auto profile = std::make_shared<ProfileModel>();
    DataContainers::ProfileData record;
    record.UserId = "me";
    record.Nickname = "Before";
    record.Customization.SkinId = "skin_01";
    profile->UpdateFrom(record);
    // Taken while the profile says Before and skin_01. After the update it still says Before but
    // shows skin_03 and one card set, so code that needs a stable snapshot cannot rely on those
    // two members.
    auto own = SquadPlayerProfileModel::FromProfileModel(profile);
    record.Nickname = "After";
    record.Customization.SkinId = "skin_03";
    record.ActiveCardsSet.emplace(1);
    profile->UpdateFrom(record);
    EXPECT_EQ(own->Nickname, "Before");
    EXPECT_EQ(own->ActiveCardsSet().size(), 1u);
    EXPECT_EQ(own->Customization().Value()->SkinId, "skin_03");
    // A null profile gives a null member, so callers have to check the result.
    EXPECT_EQ(SquadPlayerProfileModel::FromProfileModel(nullptr), nullptr);
}

TEST_F(ProfileServiceTest, SyncLookUpsAndIdListsSendTheirQueryFieldsInOrder) {
    backend.Route("GET", "/profile/v1/sync", [](const BackendRequest&) { return BackendResponse{200, {}, "[]"}; });
    backend.Route("GET", "/profile/v1/closest", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"(["u1", "u2"])"};
    });
    // The sync ids go last in the query, after the paging values: 3 becomes count, 1 becomes skip,
    // and the id pair ends it as facebookId=f%201.
    auto synced =
        service->DescribeProgressBySyncId({{"facebookId", "f 1"}}, {"Level", "Nickname"}, {"Level"}, 3, 1, {});
    ASSERT_TRUE(PumpUntil([&] { return synced->IsComplete(); }));
    EXPECT_EQ(Last().Query, "gameVersion=1.0.0&fields=Level,Nickname&sortBy=Level&count=3&skip=1&facebookId=f%201");
    ASSERT_TRUE(synced->Data());
    EXPECT_TRUE(synced->Data()->empty());

    auto closest = service->ListClosestUsersIds(2, 5, {});
    ASSERT_TRUE(PumpUntil([&] { return closest->IsComplete(); }));
    EXPECT_EQ(Last().Query, "count=2&level=5");
    EXPECT_EQ(Last().Header("X-Profile-Id"), std::optional<std::string>("me"));
    EXPECT_EQ(closest->Data(), (std::optional<std::vector<std::string>>({"u1", "u2"})));
}

TEST_F(ProfileServiceTest, OnlyTheAuthenticatedPlayersProfileBecomesTheCurrentOne) {
    int received = 0;
    service->OnCurrentProfileReceived += [&](std::shared_ptr<ProfileModel>, DateTime) { ++received; };
    DataContainers::ProfileData document;
    document.Nickname = "Mine";
    // The settings already name "me" as the current user, yet this call is ignored because
    // AuthenticatedUserId is not set. Later "other" is ignored for not matching it; only the third
    // call raises the event.
    service->TryUpdateCurrentProfile("me", &document, 1700000000, {});
    EXPECT_EQ(received, 0) << "before any login";
    service->AuthenticatedUserId = "me";
    service->TryUpdateCurrentProfile("other", &document, 1700000000, {});
    EXPECT_EQ(received, 0);
    std::string tokenType;
    service->PreviousAuthTokenTypeChanged = [&](const std::string& type) { tokenType = type; };
    service->TryUpdateCurrentProfile("me", &document, 1700000000, "google");
    EXPECT_EQ(received, 1);
    EXPECT_EQ(tokenType, "google");
    ASSERT_NE(holder->CurrentProfile(), nullptr) << "the holder adopts it";
    EXPECT_EQ(holder->CurrentProfile()->Nickname().Value(), "Mine");
    EXPECT_EQ(holder->CurrentProfile()->Analytics().FirstClientVersion, "2.0.0");
    EXPECT_EQ(holder->CreatedAt, DateTime(2023, 11, 14, 22, 13, 20, 0, DateTimeKind::Utc));
}

// The reset sends a copy of the default record under the player's id; the game data's record stays as it
// is, and the holder takes a model of the default document.
TEST_F(ProfileServiceTest, AProgressResetSendsACopyOfTheDefaultProfile) {
    Asset("DataContainers/Client/DefaultPlayerClientData", "VT.DataContainers.DefaultPlayerProfile",
          R"("_profile": {"Nickname": "Newcomer", "Monet": 250})");
    // The answer's Monet of 1 differs from the 250 in the asset, so the last checks can tell which
    // of the two the holder's model was built from.
    backend.Route("DELETE", "/profile/v1/progress", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"({"commitId": 1, "profile": {"progress": {"Monet": 1}}})"};
    });
    std::vector<bool> resets;
    service->OnProfileProgressReset +=
        [&](bool success, std::shared_ptr<ProfileModel>, DateTime) { resets.push_back(success); };
    auto result = service->ResetProgress({});
    ASSERT_TRUE(PumpUntil([&] { return result->IsComplete(); }));
    EXPECT_THAT(resets, ElementsAre(true));
    EXPECT_THAT(Last().Body, HasSubstr("\"UserId\": \"me\""));
    // Writing the id into the shared game data record instead of a copy would carry this player's
    // id into everything else that reads the default profile.
    EXPECT_EQ(ProfileRegistryData::DefaultPlayerProfile()->GetProfileData().UserId, "");
    ASSERT_NE(holder->CurrentProfile(), nullptr);
    EXPECT_EQ(holder->CurrentProfile()->Monet().Value(), 250) << "made from the default document, not the answer";
    EXPECT_EQ(holder->CurrentProfile()->UserId, "me");
}

TEST_F(ProfileServiceTest, CommandsAreReadInTheBackendsOrderAndDeletedByName) {
    backend.Route("GET", "/profile/v1/command", [](const BackendRequest&) {
        // b comes before a here, so a container sorted by key would give a first and fail the
        // check on names.
        return BackendResponse{200, {}, R"({"b": 1, "a": [2]})"};
    });
    backend.Route("DELETE", "/profile/v1/command", [](const BackendRequest&) { return BackendResponse{200, {}, ""}; });
    std::vector<std::string> names;
    auto described = service->DescribeCommands([&](bool, std::optional<Requests::ProfileCommandList> commands) {
        for (const auto& [name, value] : commands.value_or(Requests::ProfileCommandList{})) {
            names.push_back(name + "=" + value.Dump());
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return described->IsComplete(); }));
    EXPECT_TRUE(described->Data());
    EXPECT_THAT(names, ElementsAre("b=1", "a=[2]"));
    EXPECT_EQ(Requests::ProfileCommands::Source(), service) << "the command operations read through the service";

    auto deleted = service->DeleteCommands(std::vector<std::string>{"forceUpdate", "forceUpdateFields"}, {});
    ASSERT_TRUE(PumpUntil([&] { return deleted->IsComplete(); }));
    EXPECT_EQ(Last().Body, R"(["forceUpdate","forceUpdateFields"])");
    EXPECT_EQ(Last().Header("X-Profile-Id"), std::optional<std::string>("me"));
}

TEST_F(ProfileServiceTest, PlayerStatusesAreReadIgnoringCaseAndSet) {
    backend.Route("GET", "/statuses/v1/", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"({"a": "online", "b": "IN_THE_SQUAD", "c": "AWAY"})"};
    });
    backend.Route("PUT", "/statuses/v1/", [](const BackendRequest&) { return BackendResponse{200, {}, ""}; });
    auto statuses = players->GetPlayerStatuses({}, {});
    ASSERT_TRUE(PumpUntil([&] { return statuses->IsComplete(); }));
    EXPECT_EQ(Last().Query, "_id.in=");
    using DataContainers::PlayerStatus;
    // A word outside the known ones, such as AWAY, keeps its player in the result as Unknown
    // instead of dropping the entry or failing the whole read.
    EXPECT_THAT(statuses->Data(), ElementsAre(Pair("a", PlayerStatus::Online), Pair("b", PlayerStatus::InSquad),
                                              Pair("c", PlayerStatus::Unknown)));
    auto set = players->SetPlayerStatus("a", PlayerStatus::Unknown, {});
    ASSERT_TRUE(PumpUntil([&] { return set->IsComplete(); }));
    // Unknown has no word of its own to send, so the status parameter goes out with nothing after
    // it.
    EXPECT_EQ(Last().Query, "id=a&status=");
    EXPECT_TRUE(set->Data());
}

TEST_F(ProfileServiceTest, StatusPushesBecomeEventsOnlyWithListeners) {
    const std::string status = R"({"type": "playerStatus", "payload": {"status": "playing", "playerId": "p"}})";
    // Sent before anyone listens, and not kept for later either: heard gets one entry for p, from
    // the second push.
    push->OnMessageReceived("playerStatus", status);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "[Service]")) << "not read without listeners";
    std::vector<std::string> heard;
    players->OnPlayerStatusReceived += [&](DataContainers::PlayerStatus s, const std::string& id) {
        heard.push_back(id + ":" + std::to_string(static_cast<int>(s)));
    };
    players->OnPlayersFound += [&](const std::vector<std::shared_ptr<ProfileModel>>& found) {
        for (const auto& model : found) {
            heard.push_back(model->UserId + "/" + model->Nickname().Value());
        }
    };
    push->OnMessageReceived("playerStatus", status);
    // Here each result is the profile itself, with _id and progress at its top level, whereas the
    // look-up routes wrap it in a profile member.
    push->OnMessageReceived("findPlayersResult",
                            R"({"type": "findPlayersResult", "payload": {"results": [{"_id": "q", "updatedAt": 1,
                               "createdAt": 1, "progress": {"Nickname": "Q"}}]}})");
    // Both entries are there without pumping, so the pushes are handled inside OnMessageReceived.
    // The 5 is the numeric value of the status read from "playing"; reordering PlayerStatus could
    // change it.
    EXPECT_THAT(heard, ElementsAre("p:5", "q/Q"));
}

} // namespace
} // namespace VT
