/*
 * Drives the account methods of ProfileService through a real HTTP client against a test backend
 * running in the same process. The fixture starts the backend, installs its profile and account
 * routes, and registers the service with ServiceManager. Each test then calls a method, runs
 * frames until the returned operation completes, and compares the operation's data, the callback's
 * arguments and the request the backend received. Some tests replace a route or inject a fault to
 * fix the answer, others rely on the state the routes keep between calls. After each test the
 * captured log is searched for the credentials the backend knows.
 */
#include "profile/service/ProfileService.h"

#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "data/messages/VendorToken.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "testbackend/AccountRoutes.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/MetaFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace VT {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using Link = ProfileService::LinkTokenServiceResponse;

// The same id is used for the fixture's profile routes and for CurrentUserId, so requests sent for
// the current user carry it and match the stored document.
constexpr const char* Player = "player-1";

// Both ids get the same text, so a test can recognise the token by vendorId in the request body.
std::shared_ptr<DataContainers::DeviceVendorToken> Device(const std::string& id) {
    auto token = std::make_shared<DataContainers::DeviceVendorToken>();
    token->vendorId = token->adId = id;
    return token;
}

// The account side of the profile service against the test backend's account routes.
struct ProfileAccountsTest : MetaTest::MetaFixture {
    // Declared before the runtime and the backend, so it is built before them and destroyed after
    // them, and their log lines fall within the capture.
    Engine::LogCapture log;
    // The clock is manual: time moves as the tests run frames, not with the wall clock.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::unique_ptr<ProfileRoutes> profiles;
    std::unique_ptr<AccountRoutes> accounts;
    std::shared_ptr<Engine::HttpClient> http;
    // Neither pointer owns anything: the component belongs to its game object and the service to
    // ServiceManager.
    Profile* holder = nullptr;
    ProfileService* service = nullptr;

    // The order matters. The backend must be running before routes are added and its host is read,
    // and the factory must be set before GetService asks for the service.
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        profiles = std::make_unique<ProfileRoutes>(backend, Player);
        // The 7 is the document's version; the sign-in test expects it back as the CommitId, and
        // the 5 as Monet.
        profiles->SetDocument(R"({"UserId": "player-1", "Monet": 5})", 7);
        accounts = std::make_unique<AccountRoutes>(backend, *profiles);
        ServiceManager::SetServiceFactory(ServiceSlot::Profile, [] { return std::make_unique<ProfileService>(); });
        // The client gets the backend's own certificate store, without which it could not verify
        // the test server's certificate.
        http = std::make_shared<Engine::HttpClient>(runtime.Loop().MainThread(),
                                                    std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        BackendSettings settings;
        settings.Client = http;
        settings.CurrentUserId = [] { return std::string(Player); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        registry->SetDefaultEndpoint(backend.Host());
        service = ServiceManager::GetService<ProfileService>().Get();
        ASSERT_NE(service, nullptr);
        holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
    }
    void TearDown() override {
        // The factory is registered statically and would outlast this fixture, so it is taken out
        // again for the tests that follow.
        ServiceManager::SetServiceFactory(ServiceSlot::Profile, nullptr);
        // This check runs after every test of the fixture, so each of them also proves that no log
        // line shows a token it used.
        EXPECT_THAT(TestBackend::LogLinesRevealing(log.Entries(), backend.Credentials()), ::testing::IsEmpty());
    }
    // Answers are delivered while frames run, so a test has to pump them before it reads Data().
    // The result is false if the operation did not complete, which is why callers assert it.
    template <class Op> bool Done(const std::shared_ptr<Op>& op) {
        return Testing::RunFramesUntil(runtime, [&] { return op->IsComplete(); });
    }
    // Returns the newest request the backend received. At least one must have arrived, since
    // back() on an empty list is undefined.
    BackendRequest Last() const { return backend.Requests().back(); }
};

// Stateless: no user id, no cookie, no current profile. Otherwise all three, with the stored commit number.
TEST_F(ProfileAccountsTest, OnlyAStatefulAuthenticationSignsThePlayerIn) {
    // Just the second of the two tokens is known, so the sign-in succeeds only if the tokens after
    // the first are sent too.
    accounts->AddKnownToken("Device", "device-1");
    std::vector<ProfileService::Token> tokens = {Device("unknown-device"), Device("device-1")};
    // The defaults are the opposite of what is expected, so a callback that never ran would fail
    // the checks below.
    struct Outcome {
        bool success = false;
        bool notFound = true;
    } outcome;
    auto callback = [&](bool success, bool notFound, std::shared_ptr<ProfileModel>) { outcome = {success, notFound}; };

    // isAuth is true here as well, so the stateless flag is the one thing that separates this
    // call's outcome from the stateful one's.
    auto stateless = service->AuthenticateProfileByFirst(tokens, false, true, true, callback);
    ASSERT_TRUE(Done(stateless));
    // Cookies are stored after the callbacks. Without this extra frame the missing JWT below would
    // prove nothing.
    runtime.RunFrames(1, 1.0 / 60);
    EXPECT_TRUE(outcome.success);
    EXPECT_FALSE(outcome.notFound);
    ASSERT_NE(stateless->Data(), nullptr);
    EXPECT_EQ(stateless->Data()->UserId, Player);
    EXPECT_EQ(service->AuthenticatedUserId, "");
    EXPECT_FALSE(ServiceManager::GetRequestManager()->JWT());
    EXPECT_EQ(holder->CurrentProfile(), nullptr);

    auto stateful = service->AuthenticateProfileByFirst(tokens, true, false, true, callback);
    ASSERT_TRUE(Done(stateful));
    runtime.RunFrames(1, 1.0 / 60); // the request layer stores the cookies once the callbacks ran
    const BackendRequest post = Last();
    EXPECT_EQ(post.Target, "/profile/v3/tokens?gameVersion=1.0.0");
    // CurrentUserId does return a player in this fixture, yet the sign-in must not claim an id.
    EXPECT_EQ(post.Header("X-Profile-Id"), std::nullopt);
    EXPECT_EQ(nlohmann::json::parse(post.Body)[1]["vendorId"], "device-1") << "the tokens in list order";
    EXPECT_EQ(service->AuthenticatedUserId, Player);
    EXPECT_TRUE(ServiceManager::GetRequestManager()->JWT());
    ASSERT_NE(holder->CurrentProfile(), nullptr);
    EXPECT_EQ(holder->CurrentProfile()->CommitId, std::optional<std::int32_t>(7));
    EXPECT_EQ(holder->CurrentProfile()->Monet().Value(), 5);
}

TEST_F(ProfileAccountsTest, AuthenticationAnswersAreReadAsSuccessOrNotFound) {
    struct Case {
        int status;
        const char* body;
        bool success;
        bool notFound;
        bool model;
    };
    // The rows cover both "not found" statuses, a server error, a body of the wrong shape, a
    // success without a profile, and a complete answer. The last row alone yields a model.
    const std::vector<Case> cases = {
        {404, "", false, true, false},
        {400, "", false, true, false},
        {500, "", false, false, false},
        {200, "[]", false, false, false},
        {200, R"({"tokenType": "Device"})", true, false, false},
        {200, R"({"profile": {"_id": "u", "version": 2, "progress": {}}, "tokenType": "Device"})", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Replaces the fixture's route for this path. The handler refers to c, which lives in the
        // vector for the whole test.
        backend.Route("POST", "/profile/v3/tokens", [&](const BackendRequest&) {
            return BackendResponse{c.status, {}, c.body};
        });
        std::optional<std::pair<bool, bool>> outcome;
        auto op = service->AuthenticateProfileByFirst({Device("d")}, false, false, true,
                                                      [&](bool success, bool notFound, std::shared_ptr<ProfileModel>) {
                                                          outcome = {success, notFound};
                                                      });
        ASSERT_TRUE(Done(op));
        EXPECT_EQ(outcome, std::make_optional(std::make_pair(c.success, c.notFound)));
        EXPECT_EQ(op->Data() != nullptr, c.model);
    }
    EXPECT_EQ(holder->CurrentProfile() != nullptr, true) << "only the answer with a profile set it";
    // "u" occurs in the last row only, so this ties the current profile to that answer.
    EXPECT_EQ(holder->CurrentProfile()->UserId, "u");
}

TEST_F(ProfileAccountsTest, LinkAnswersCarryTheConflictsCode) {
    struct Case {
        int status;
        const char* body;
        bool success;
        bool conflict;
        Link code;
    };
    // The 500 row repeats the code of a conflict row to show that a code counts under a 409 alone;
    // the "not json" row shows that a conflict stays a conflict when its code cannot be read.
    const std::vector<Case> cases = {
        {200, "", true, false, Link::NONE},
        {409, R"({"code": 1001})", false, true, Link::ProfileNotFound},
        {409, R"({"code": 1010})", false, true, Link::TokenOccupied},
        {409, R"({"code": 1011})", false, true, Link::ProfileOccupied},
        {409, "not json", false, true, Link::NONE},
        {500, R"({"code": 1010})", false, false, Link::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        backend.Route("POST", "/profile/v2/sync", [&](const BackendRequest&) {
            return BackendResponse{c.status, {}, c.body};
        });
        std::vector<Link> events;
        // The event must fire once per link and carry the callback's code, for successes too,
        // where the code is NONE.
        service->OnProfileVendorTokenLinked +=
            [&](bool, bool, const ProfileService::Token&, Link code) { events.push_back(code); };
        std::optional<std::tuple<bool, bool, Link>> outcome;
        auto token = Device("d");
        auto op = service->LinkVendorToken(
            token, [&](bool success, bool conflict, const ProfileService::Token& linked, Link code) {
                // Compares pointers: the callback must get the very token that was passed in, not
                // an equal copy.
                EXPECT_EQ(linked, token);
                outcome = {success, conflict, code};
            });
        ASSERT_TRUE(Done(op));
        EXPECT_EQ(outcome, std::make_optional(std::make_tuple(c.success, c.conflict, c.code)));
        EXPECT_THAT(events, ElementsAre(c.code));
        EXPECT_EQ(Last().Header("X-Profile-Id"), std::optional<std::string>(Player));
        // The handler refers to events, which ends with this iteration; left in place, it would
        // write to a dead vector during the next one.
        service->OnProfileVendorTokenLinked.Clear();
    }
}

// Against the account routes: a link, the token types, sync ids linked and unlinked, existence checks.
TEST_F(ProfileAccountsTest, TokensAndSyncIdsAreLinkedListedAndChecked) {
    // This token serves twice: it puts "Device" into the type list below, and its slash and space
    // test the escaping in the vendor id check near the end.
    accounts->AddKnownToken("Device", "dev/ice 1");
    auto facebook = std::make_shared<DataContainers::FacebookVendorToken>();
    facebook->inputToken = "facebook-token";
    // An empty callback is allowed by all these methods; the outcome is then read from the
    // operation.
    ASSERT_TRUE(Done(service->LinkVendorToken(facebook, {})));
    auto types = service->DescribeExistingVendorTokens({});
    ASSERT_TRUE(Done(types));
    EXPECT_EQ(types->Data(), (std::optional<std::vector<std::string>>({"Device", "Facebook"})))
        << "empty parts dropped";

    // The account routes refuse as the backend does: another account's token, another token of a type the
    // profile holds, and a profile that is gone.
    struct Refusal {
        const char* name;
        std::function<void()> arrange;
        std::string credential;
        Link code;
    };
    // The rows run in order on shared state. "facebook-token" was linked above, so linking it
    // again is no conflict, while a second Facebook token is. The last row empties the profile
    // document, so it has to come last.
    const std::vector<Refusal> refusals = {
        {"the same token again", [] {}, "facebook-token", Link::NONE},
        {"another account's", [&] { accounts->AddOtherAccountToken("Facebook", "taken"); }, "taken",
         Link::TokenOccupied},
        {"another of the type", [] {}, "facebook-token-2", Link::ProfileOccupied},
        {"profile gone", [&] { profiles->SetDocument("{}", 7); }, "facebook-token", Link::ProfileNotFound},
    };
    for (const Refusal& refusal : refusals) {
        refusal.arrange();
        auto token = std::make_shared<DataContainers::FacebookVendorToken>();
        token->inputToken = refusal.credential;
        // Starts empty, so a callback that never ran is not mistaken for the code NONE.
        std::optional<Link> code;
        ASSERT_TRUE(Done(service->LinkVendorToken(
            token, [&](bool, bool, const ProfileService::Token&, Link answered) { code = answered; })));
        EXPECT_EQ(code, std::optional<Link>(refusal.code)) << refusal.name;
    }
    // Brings back the document that the last row emptied; the steps below need an existing
    // profile.
    profiles->SetDocument(R"({"UserId": "player-1", "Monet": 5})", 7);

    auto linked = service->LinkSyncIds({{"playGamesId", "p 1"}, {"facebookId", "f1"}}, {});
    ASSERT_TRUE(Done(linked));
    EXPECT_TRUE(linked->Data());
    auto unlinked = service->UnlinkSyncIds("facebookId", {});
    ASSERT_TRUE(Done(unlinked));
    EXPECT_EQ(accounts->SyncIds(), R"({"playGamesId":"p 1"})");
    // The type is made up, so the path it is sent to is what counts here: the slash and the space
    // must stay inside one segment.
    ASSERT_TRUE(Done(service->UnlinkSyncIds("no such/type", {})));
    EXPECT_EQ(Last().Path, "/profile/v1/sync/no%20such%2Ftype");

    auto byVendor = service->CheckExistenceWithVendorId("dev/ice 1", {});
    ASSERT_TRUE(Done(byVendor));
    EXPECT_EQ(Last().Path, "/profile/v1/exists/vendorId/dev%2Fice%201");
    EXPECT_EQ(byVendor->Data(), std::optional<bool>(true));
    auto byUser = service->CheckExistenceWithUserId("someone else", {});
    ASSERT_TRUE(Done(byUser));
    EXPECT_EQ(Last().Path, "/profile/v1/exists/someone%20else");
    EXPECT_EQ(byUser->Data(), std::optional<bool>(false));
    // The profile exists, and the request still yields nullopt rather than false: a failed check
    // says nothing about existence.
    backend.InjectFault("GET", "/profile/v1/exists/*", {.Status = 500});
    auto failed = service->CheckExistenceWithUserId(Player, {});
    ASSERT_TRUE(Done(failed));
    EXPECT_EQ(failed->Data(), std::nullopt);
}

// A second player's routes beside the first's: each device signs in to its own profile, and the players' checks
// answer for both, whichever was added last; what is nobody's gets the answer for nobody.
TEST_F(ProfileAccountsTest, TwoPlayersRoutesServeEachTheirOwnDevicesAndProfiles) {
    // Both sets of routes sit on the same backend and the same paths, so each must leave the
    // requests it cannot answer to the other.
    ProfileRoutes secondProfile(backend, "player-2");
    secondProfile.SetDocument(R"({"UserId": "player-2", "Monet": 9})", 2);
    AccountRoutes secondAccounts(backend, secondProfile);
    accounts->AddKnownToken("Device", "device-1");
    secondAccounts.AddKnownToken("Device", "device-2");
    struct Case {
        const char* device;
        const char* userId; // empty: not found
    };
    for (const Case& c : std::vector<Case>{{"device-1", Player}, {"device-2", "player-2"}, {"device-3", ""}}) {
        SCOPED_TRACE(c.device);
        std::optional<bool> notFound;
        auto signIn = service->AuthenticateProfileByFirst(
            {Device(c.device)}, false, false, true,
            [&](bool, bool missing, std::shared_ptr<ProfileModel>) { notFound = missing; });
        ASSERT_TRUE(Done(signIn));
        // An empty userId in the table stands for "not found", so the expected flag is derived
        // from its first character: "device-3" belongs to nobody and must give true.
        EXPECT_EQ(notFound, std::optional<bool>(*c.userId == '\0'));
        // A null model reads as an empty id, which lets one comparison cover the found and the
        // missing devices.
        EXPECT_EQ(signIn->Data() ? signIn->Data()->UserId : "", c.userId);
    }
    EXPECT_EQ(secondAccounts.Session().empty(), false) << "the second player's sign-in set its session";
    // These checks run after all the sign-ins and ask about both players, so neither set of routes
    // may answer "no" on behalf of the other.
    for (const auto& [userId, exists] :
         std::vector<std::pair<std::string, bool>>{{Player, true}, {"player-2", true}, {"player-3", false}}) {
        auto check = service->CheckExistenceWithUserId(userId, {});
        ASSERT_TRUE(Done(check));
        EXPECT_EQ(check->Data(), std::optional<bool>(exists)) << userId;
    }
}

// A failed request's log line shows its address: never the device's identifier in it.
TEST_F(ProfileAccountsTest, AFailedExistenceCheckLogsNoVendorId) {
    backend.InjectFault("GET", "/profile/v1/exists/vendorId/*", {.Status = 500});
    // The slash and the space make the escaped form differ from the plain one, so the search of
    // the log below has two texts to look for.
    const std::string vendorId = "device/id 4f2c9a";
    auto check = service->CheckExistenceWithVendorId(vendorId, {});
    ASSERT_TRUE(Done(check));
    EXPECT_EQ(check->Data(), std::nullopt);
    runtime.RunFrames(1, 1.0 / 60); // the request layer logs the failure once the callbacks ran
    const auto entries = log.Entries();
    // First makes sure that the failed address was logged at all; on a silent log the next check
    // would pass without testing anything.
    ASSERT_TRUE(std::any_of(entries.begin(), entries.end(), [](const Engine::LogEntry& entry) {
        return entry.Message.find("/profile/v1/exists/vendorId/") != std::string::npos;
    }));
    EXPECT_THAT(
        TestBackend::LogLinesRevealing(log.Entries(), {vendorId, ParameterizedUrlBuilder::EscapeDataString(vendorId)}),
        ::testing::IsEmpty());
}

TEST_F(ProfileAccountsTest, TheSearchSendsItsConditionsInOrderAndTheTextAsOneValue) {
    // The nickname holds "&", "=" and "#", each of which would cut the query apart if it were sent
    // unescaped.
    accounts->AddPlayer({.Id = "a1", .Nickname = "Tom & Jerry = #1", .RealRating = 1200});
    // Neither this player nor the next may be found: this one is rated above 2000, the next does
    // not allow being found, and neither name starts with the searched text.
    accounts->AddPlayer({.Id = "a2", .Nickname = "Tommy", .RealRating = 3000});
    accounts->AddPlayer({.Id = "a3", .Nickname = "Hidden Tom", .RealRating = 1200, .AllowsFind = false});
    auto search = service->ProfileSearch("TOM & JERRY = #1", false, std::make_pair(1000, 2000), 20, 0, true,
                                         std::string("me"), {});
    ASSERT_TRUE(Done(search));
    // The whole query is compared as one string, so reordering the AddField calls in ProfileSearch
    // breaks this test.
    EXPECT_EQ(Last().Query, "_id.ne=me&progress.AllowsFindProfileInSearch.eq=True"
                            "&progress.LowerUsername.sw=tom%20%26%20jerry%20%3D%20%231"
                            "&progress.RealRating.gte=1000&progress.RealRating.lte=2000"
                            "&progress.AnalyticsData.MatchNum.gte=1&sort=progress.RealRating&orderBy=asc&count=20"
                            "&page=0&fields=" +
                                ParameterizedUrlBuilder::EscapeDataString(ProfileFieldsHelper::SHORT_PROFILE));
    ASSERT_TRUE(search->Data());
    ASSERT_EQ(search->Data()->size(), 1u);
    EXPECT_EQ((*search->Data())[0]->UserId, "a1");

    // With byId set the text goes into _id.eq and the name condition must be absent.
    auto byId = service->ProfileSearch("a2", true, std::nullopt, 5, 1, std::nullopt, std::nullopt, {});
    ASSERT_TRUE(Done(byId));
    EXPECT_EQ(Last().QueryParameter("_id.eq"), std::optional<std::string>("a2"));
    EXPECT_FALSE(Last().QueryParameter("progress.LowerUsername.sw"));
    EXPECT_FALSE(Last().QueryParameter("gameVersion"));
    auto everyone = service->ProfileSearch("", false, std::nullopt, 5, 1, std::nullopt, std::nullopt, {});
    ASSERT_TRUE(Done(everyone));
    EXPECT_FALSE(Last().QueryParameter("progress.LowerUsername.sw"));
    // All three come back, the hidden one included, because no allowsFind value was given and so
    // no such condition was sent; a count of 5 leaves room for them.
    EXPECT_EQ(everyone->Data()->size(), 3u);
    // The name is lowered by the Unicode rules, whatever the device's culture.
    auto cyrillic = service->ProfileSearch("ÅSA Иван", false, std::nullopt, 5, 1, std::nullopt, std::nullopt, {});
    ASSERT_TRUE(Done(cyrillic));
    EXPECT_EQ(Last().QueryParameter("progress.LowerUsername.sw"), std::optional<std::string>("åsa иван"));
}

// The backend answers a page of `count` players, lowest rating first, within the rating range both ends included.
TEST_F(ProfileAccountsTest, TheSearchAnswersAPageAtATimeByRatingWithinTheRange) {
    // Added out of rating order on purpose: sorted by rating they are a (100), c (200), b (300), d
    // (400), which neither the order of adding nor the ids would give.
    accounts->AddPlayer({.Id = "b", .Nickname = "B", .RealRating = 300});
    accounts->AddPlayer({.Id = "a", .Nickname = "A", .RealRating = 100});
    accounts->AddPlayer({.Id = "d", .Nickname = "D", .RealRating = 400});
    accounts->AddPlayer({.Id = "c", .Nickname = "C", .RealRating = 200});
    struct Case {
        std::int32_t Page;
        std::int32_t Count;
        std::pair<std::int32_t, std::int32_t> Rating;
        std::string Ids;
    };
    // Pages start at 1. With 2 per page, page 1 is "a c", page 2 "b d" and page 3 empty; with 3
    // per page, page 2 holds just "d". The range 200-300 keeps c and b, who sit exactly on its
    // ends, while 201-299 keeps nobody.
    const Case cases[] = {
        {1, 2, {0, 1000}, "a c"}, {2, 2, {0, 1000}, "b d"}, {3, 2, {0, 1000}, ""},  {2, 3, {0, 1000}, "d"},
        {1, 10, {200, 300}, "c b"}, {1, 10, {201, 299}, ""}, {1, 10, {199, 301}, "c b"},
    };
    for (const Case& c : cases) {
        auto found = service->ProfileSearch("", false, c.Rating, c.Count, c.Page, std::nullopt, std::nullopt, {});
        ASSERT_TRUE(Done(found));
        std::string ids;
        // value_or returns a list by value, and the range-for keeps that temporary alive until the
        // loop ends.
        for (const auto& player : found->Data().value_or(IProfileService::ShortProfileList::value_type{})) {
            ids += (ids.empty() ? "" : " ") + player->UserId;
        }
        EXPECT_EQ(ids, c.Ids) << "page " << c.Page << " of " << c.Count << ", " << c.Rating.first << "-"
                              << c.Rating.second;
    }
}

TEST_F(ProfileAccountsTest, AnotherPlayersProfileIsServedByItsIdBesideThePlayersOwn) {
    accounts->AddPlayer({.Id = "a 1", .Nickname = "Reported", .RealRating = 1200});
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Own"})", 7);
    // The three ids cover another player, whose id contains a space, the player's own document,
    // and an id that nobody has.
    const std::tuple<std::string, bool, std::string> cases[] = {
        {"a 1", true, "Reported"}, {Player, true, "Own"}, {"nobody", false, ""}};
    for (const auto& [id, found, nickname] : cases) {
        SCOPED_TRACE(id);
        // Stays empty until the callback runs, so the assertion below can tell a missing call from
        // a failed answer.
        std::optional<std::tuple<bool, std::string, std::shared_ptr<ProfileModel>>> heard;
        auto op = service->DescribeProfile(
            id, {"Nickname"},
            [&heard](bool success, const std::string& asked, std::shared_ptr<ProfileModel> model, const DateTime&) {
                heard.emplace(success, asked, std::move(model));
            });
        ASSERT_TRUE(Done(op));
        ASSERT_TRUE(heard);
        EXPECT_EQ(std::get<0>(*heard), found);
        // The callback must name the id that was asked for even when nobody was found.
        EXPECT_EQ(std::get<1>(*heard), id);
        // The model must be there exactly when the player was found. This one is an assertion
        // because the model is dereferenced next.
        ASSERT_EQ(std::get<2>(*heard) != nullptr, found);
        if (found) {
            EXPECT_EQ(std::get<2>(*heard)->Nickname().Value(), nickname);
        }
    }
}

TEST_F(ProfileAccountsTest, FacebookFriendsAreKeyedByTheirFacebookIds) {
    accounts->AddFacebookFriend({.FacebookId = "fb 1", .Id = "u1", .Nickname = "One"});
    accounts->AddFacebookFriend({.FacebookId = "fb2", .Id = "u2", .Nickname = "Two"});
    // Shares "fb2" with the entry above. As the later of the two it must not replace "Two".
    accounts->AddFacebookFriend({.FacebookId = "fb2", .Id = "u3", .Nickname = "Second of two"});
    // Nobody has "fb3", so it must simply be missing from the result and not fail the request.
    auto friends = service->GetFacebookFriends({"fb 1", "fb2", "fb3"}, 10, std::nullopt, {});
    ASSERT_TRUE(Done(friends));
    // The space inside an id is escaped while the commas between the ids stay plain, so an id and
    // its separators cannot be confused.
    EXPECT_THAT(Last().Query, ::testing::StartsWith("gameVersion=1.0.0&facebookId=fb%201,fb2,fb3&fields="));
    // Without a skip value no skip parameter is sent, so count ends the query.
    EXPECT_THAT(Last().Query, ::testing::EndsWith("&count=10"));
    ASSERT_TRUE(friends->Data());
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [facebookId, model] : *friends->Data()) {
        entries.emplace_back(facebookId, model->UserId);
    }
    EXPECT_THAT(entries, ElementsAre(Pair("fb 1", "u1"), Pair("fb2", "u2"))) << "the first entry of an id stays";
}

} // namespace
} // namespace VT
