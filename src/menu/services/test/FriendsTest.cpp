/*
 * Drives the friends controller where it lives, on the application object beside the other
 * controllers, with the client's services talking to a test backend. The fixture answers friend
 * ids and short profiles from two members that a test fills; the controller learns of a change by
 * fetching again or by a push. Tests then run frames until the state settles and compare the
 * friend list, the events raised and the requests the backend received. Friends from a social
 * network and invites from install links enter through the sdk classes, whose static state is
 * reset after each test.
 */
#include "menu/services/Friends.h"

#include "app/Application.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/Subscriptions.h"
#include "backend/push/WebSocketHandler.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "menu/services/MenuServices.h"
#include "menu/services/SquadService.h"
#include "profile/login/AuthMethodProvider.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"
#include "sdk/attribution/InstallAttribution.h"
#include "testbackend/FriendRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace VT {
namespace {

using Testing::Dt;

// The friends controller on the application object with the client's services on a registry pointed at the
// test backend, which answers the friend ids and the players' short profiles set by each test.
struct FriendsTest : ::testing::Test {
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    // The backend's subscription book; the friend routes below answer in its place.
    std::optional<FriendRoutes> routes;
    // Borrowed from the game objects that own them; nothing here deletes them.
    WebSocketHandler* push = nullptr;
    Friends* friends = nullptr;
    InviteFriendSharelink* sharelink = nullptr;
    // Read through the function installed in SetUp at the time of asking, so a test can open the
    // main menu halfway by setting it to true.
    bool inMenu = false;
    // Guards the two members below: the route handlers read them while the test may be replacing
    // them.
    std::mutex lock;
    std::string friendIds = "[]";
    // Short profiles by id, as the backend's progress documents.
    std::map<std::string, std::string> players;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        // Built here rather than with the fixture, once the backend has started and before the
        // friends route below is set over it.
        routes.emplace(backend);
        // The id list is copied into the response under the lock, so a later SetFriends cannot
        // change an answer already given.
        backend.Route("GET", "/friends/v1/*", [this](const BackendRequest&) {
            std::lock_guard guard(lock);
            return BackendResponse{200, {}, friendIds};
        });
        backend.Route("GET", "/profile/v1", [this](const BackendRequest& request) {
            std::lock_guard guard(lock);
            std::string list;
            // The ids asked for arrive as one comma-separated parameter, and players without a
            // stored profile are simply missing from the answer.
            std::string ids = request.QueryParameter("ids").value_or("");
            // The stored text loses its opening brace and gets UserId in front: {"Nickname":"A"}
            // for a becomes {"UserId":"a","Nickname":"A"}. A profile therefore needs at least one
            // field, or the added comma would leave broken JSON.
            for (const auto& [id, progress] : players) {
                // Commas around both sides make this a match on whole ids: for ids "ab,c" the text
                // ",ab,c," contains ",c," but not ",a,".
                if (("," + ids + ",").find("," + id + ",") != std::string::npos) {
                    // The progress document names its player.
                    list += (list.empty() ? "" : ",") + std::string(R"({"profile":{"_id":")") + id +
                            R"(","version":1,"progress":{"UserId":")" + id + "\"," + progress.substr(1) + "}}";
                }
            }
            return BackendResponse{200, {}, "[" + list + "]"};
        });
        push = Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        // The signed-in player has to be the same "me" that CurrentUserId returns below, as one
        // stands in the profile and the other in the request paths.
        auto model = std::make_shared<ProfileModel>();
        model->UserId = "me";
        Engine::GameObject::Create("Profile").AddComponent<VT::Profile>()->CurrentProfile(model);
        InstallMenuServices();
        InstallProfileServiceFactories();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.CurrentUserId = [] { return std::string("me"); };
        Engine::GameObject::Create("Services")
            .AddComponent<ServiceManager>(settings)
            ->SetDefaultEndpoint(backend.Host());
        Engine::GameObject& application = Engine::GameObject::Create("Application");
        // Comes last, so that the controllers find the push handler, the profile and the services
        // already in place.
        AddApplicationControllers(application);
        friends = application.GetComponent<Friends>();
        // The static instance has to be the component just added, not one left from an earlier
        // test.
        ASSERT_EQ(Friends::Instance(), friends);
        sharelink = application.GetComponent<InviteFriendSharelink>();
        ASSERT_NE(sharelink, nullptr);
        // Replaces the link controller's own test for the main menu, since no menu is running
        // here.
        sharelink->IsInMainMenu = [this] { return inMenu; };
    }
    void TearDown() override {
        // Deep link, attribution and opening address are static, so an invite set by one test
        // would otherwise be acted on in the next.
        Sdk::InstallAttribution::Reset();
        for (ServiceSlot slot : {ServiceSlot::Matchmaking, ServiceSlot::Squad, ServiceSlot::Friend,
                                 ServiceSlot::Activity, ServiceSlot::Profile, ServiceSlot::Player}) {
            ServiceManager::SetServiceFactory(slot, {});
        }
    }

    // Both members change under one lock, so no request sees half of the update. The controller
    // notices nothing until it fetches again or a push makes it look up a profile.
    void SetFriends(std::string ids, std::map<std::string, std::string> profiles) {
        std::lock_guard guard(lock);
        friendIds = std::move(ids);
        players = std::move(profiles);
    }
    // Keeps the order of the list, so the comparisons check the sorting as well as the members.
    std::vector<std::string> Ids(const std::vector<Friends::Profile>& list) const {
        std::vector<std::string> ids;
        for (const auto& entry : list) {
            ids.push_back(entry->UserId);
        }
        return ids;
    }
    // Calls the handler directly, without a socket. A removal takes effect at once, while an added
    // friend or request needs frames for its profile to arrive.
    void Push(const std::string& id, const std::string& status) {
        push->OnMessageReceived("FriendshipStatusChanged",
                                R"({"type":"FriendshipStatusChanged","payload":{"friendId":")" + id +
                                    R"(","status":")" + status + R"("}})");
    }
    // Gives up with false when the frames run out, so a state that is never reached fails the test
    // instead of hanging it.
    bool Until(const std::function<bool()>& done) { return Testing::RunFramesUntil(runtime, done, 20, Dt); }
};

TEST_F(FriendsTest, TheFirstFetchListsTheFriendsAndAFetchWithoutOneDropsItSilently) {
    // The controller makes its first fetch by itself once frames run, so the answers have to be
    // set before the first wait. The ratings 300 and 299 lie on either side of the limit checked
    // below.
    SetFriends(R"(["a","b"])", {{"a", R"({"Nickname":"A","TeamBattleUnlocked":true,"RealRating":300})"},
                                {"b", R"({"Nickname":"B","TeamBattleUnlocked":true,"RealRating":299})"}});
    ASSERT_TRUE(Until([&] { return friends->GameFriendsCount() == 2; }));
    EXPECT_EQ(Ids(friends->FriendsList()), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(friends->GetFriend("a"), nullptr);
    EXPECT_EQ(friends->GetFriend("A"), nullptr) << "exact ids";

    // The squad service invites only friends with team battles from a rating of 300.
    auto* squads = dynamic_cast<Transport::SquadService*>(ServiceManager::GetService<SquadService>().Get());
    ASSERT_NE(squads, nullptr);
    EXPECT_TRUE(squads->IsTeamBattleAllowedForPlayer("a"));
    EXPECT_FALSE(squads->IsTeamBattleAllowedForPlayer("b"));
    EXPECT_FALSE(squads->IsTeamBattleAllowedForPlayer("stranger"));

    // Counts removal events: the fetch that no longer names a must leave it at 0, and the push at
    // the end must raise it to 1.
    int removedEvents = 0;
    Engine::Delegate<void(const Friends::Profile&, WhoBrokeFriendship)> onRemoved{
        [&](const Friends::Profile&, WhoBrokeFriendship) { ++removedEvents; }};
    friends->OnFriendRemoved.Subscribe(onRemoved);
    SetFriends(R"(["b"])", {{"b", R"({"Nickname":"B2"})"}});
    // Loading has to be on as soon as this returns; otherwise the wait below could end with the
    // old list still in place.
    friends->GetFriends();
    ASSERT_TRUE(Until([&] { return !friends->LoadingFriends(); }));
    EXPECT_EQ(Ids(friends->FriendsList()), (std::vector<std::string>{"b"}));
    EXPECT_EQ(friends->FriendsList()[0]->Nickname, "B2") << "updated in place";
    EXPECT_EQ(removedEvents, 0);

    // A progress reset removes the friends on the backend; the list stays until the next fetch or push.
    ServiceManager::GetService<ProfileService>()->OnProfileProgressReset.Invoke(true, nullptr, DateTime());
    ASSERT_TRUE(Until([&] {
        // One copy serves both the empty check and back(), so a request arriving in between cannot
        // make them disagree.
        auto all = backend.Requests();
        return !all.empty() && all.back().Method == "DELETE";
    }));
    // Just b is named, because a had already left the list by the time of the reset.
    EXPECT_EQ(backend.Requests().back().Target, "/friends/v1/me?friendIds=b");
    EXPECT_EQ(friends->GameFriendsCount(), 1u);

    Push("B", "FRIEND_REMOVED");
    EXPECT_TRUE(friends->FriendsList().empty()) << "the push's id matched without letter case";
    EXPECT_EQ(removedEvents, 1);
    friends->OnFriendRemoved.Unsubscribe(onRemoved);
}

TEST_F(FriendsTest, TheFriendsStatusSubscriptionsFollowTheListOnTheBackend) {
    const std::string type(Subscriptions::SUBSCRIPTION_PLAYER_STATUS);
    // The book sits on the same game object as the friends controller, which is where the test
    // looks for it.
    auto* subscriptions = friends->gameObject().GetComponent<Subscriptions>();
    ASSERT_NE(subscriptions, nullptr) << "the application controllers bring the subscription book";
    // n has a profile but is not among the friend ids: the first fetch leaves it out, and the
    // later push can still look it up.
    SetFriends(R"(["a"])", {{"a", R"({"Nickname":"A"})"}, {"n", R"({"Nickname":"N"})"}});
    ASSERT_TRUE(Until([&] { return friends->GameFriendsCount() == 1; }));
    // The fetch enters a in the client's own book without sending anything, which the loop over
    // the requests confirms.
    EXPECT_TRUE(subscriptions->SubscriptionExists("a", type));
    for (const BackendRequest& request : backend.Requests()) {
        EXPECT_FALSE(request.Path.starts_with("/subscription/")) << "the backend holds the fetched friends' already";
    }

    // No subscription request was sent for a until now, so waiting for {a, n} checks that a is on
    // the backend's list as well and not n alone.
    Push("n", "FRIEND_ADDED");
    ASSERT_TRUE(Until([&] {
        return friends->GameFriendsCount() == 2 && routes->Subscribed("me", type) == std::set<std::string>{"a", "n"};
    }));
    // Waits for both sides, since the backend's list follows the client's book with a request in
    // between.
    Push("a", "FRIEND_REMOVED");
    ASSERT_TRUE(Until([&] {
        return routes->Subscribed("me", type) == std::set<std::string>{"n"} &&
               subscriptions->Ids(type) == std::vector<std::string>{"n"};
    }));
}

TEST_F(FriendsTest, ExpiredRequestsAreRemovedWhenReceivedAndReportedWhenSent) {
    // r is no friend but needs a profile, because the added event hands over the profile of the
    // one who asks.
    SetFriends("[]", {{"r", R"({"Nickname":"R"})"}});
    // Lets the controller run its first frames before the handlers are subscribed.
    runtime.RunFrames(2, Dt);
    // One list for three events, so their order is checked too. The source is appended right after
    // the id, so the expected "added r" also shows that no source text came with it.
    std::vector<std::string> heard;
    Engine::Delegate<void(const Friends::Profile&, const std::string&)> added{
        [&](const Friends::Profile& p, const std::string& source) { heard.push_back("added " + p->UserId + source); }};
    Engine::Delegate<void(const std::string&, const std::string&)> removed{
        [&](const std::string& id, const std::string& source) { heard.push_back("removed " + id + source); }};
    Engine::Delegate<void(const std::string&)> declined{
        [&](const std::string& id) { heard.push_back("declined " + id); }};
    friends->FriendInvitationAdded.Subscribe(added);
    friends->FriendInvitationRemoved.Subscribe(removed);
    friends->OnMyRequestDeclined.Subscribe(declined);

    Push("r", "REQUEST_ADDED");
    // The request appears once r's profile has been fetched, so the expiry below must wait for it;
    // sent earlier, it would find no request from r.
    ASSERT_TRUE(Until([&] { return friends->ThisPlayerHasAlreadySentRequest("r"); }));
    EXPECT_FALSE(friends->ThisPlayerHasAlreadySentRequest("R"));
    // The same status means two things. r is among the received requests, so its request is
    // removed; s is not, so the push is taken as the end of a request the player sent and reported
    // as declined.
    Push("r", "REQUEST_EXPIRED");
    Push("s", "REQUEST_EXPIRED");
    EXPECT_TRUE(friends->TheirFriendshipRequests().empty());
    EXPECT_EQ(heard, (std::vector<std::string>{"added r", "removed r", "declined s"}));
    friends->FriendInvitationAdded.Unsubscribe(added);
    friends->FriendInvitationRemoved.Unsubscribe(removed);
    friends->OnMyRequestDeclined.Unsubscribe(declined);
}

TEST_F(FriendsTest, SocialNetworkFriendsWhoPlayAreKeptApartFromTheGameFriends) {
    // The network account is signed in from the start with two friends. The sync route below knows
    // a player for fb-1 alone, so Gus never shows up in the count.
    Sdk::Facebook::Script script;
    script.Outcome = Sdk::SignInOutcome::SignedIn;
    script.SessionAtStart = true;
    script.Friends = {{"fb-1", "Fay"}, {"fb-2", "Gus"}};
    auto facebook = std::make_shared<Sdk::Facebook>(script);
    // Replaces the Facebook service and passes the Play Games one back unchanged.
    SignInServices::Install(facebook, SignInServices::PlayGames());
    Engine::GameObject::Create("App").AddComponent<Application>()->PreviousAuthTokenType = "Facebook";
    // Links the network id fb-1 to the game player f, which is the id that IsFacebookFriend
    // compares.
    backend.Route("GET", "/profile/v1/sync", [](const BackendRequest&) {
        return BackendResponse{200,
                               {},
                               R"([{"syncIds":{"facebookId":"fb-1"},"profile":{"_id":"f","version":1,)"
                               R"("progress":{"UserId":"f","Nickname":"Fay"}}}])"};
    });
    int refreshed = 0;
    Engine::Delegate<void()> onFacebook{[&] { ++refreshed; }};
    friends->OnFacebookFriendsReceived.Subscribe(onFacebook);
    ASSERT_TRUE(Until([&] { return friends->FacebookFriendsCount() == 1; }));
    // The map is keyed by the network's friend, so the key holds fb-1 and not the player id f.
    EXPECT_EQ(friends->FacebookFriends().begin()->first.Id, "fb-1");
    EXPECT_TRUE(friends->IsFacebookFriend("F")) << "letter case ignored";

    // The game friends arrive after the network's.
    SetFriends(R"(["f","g"])", {{"f", R"({"Nickname":"Fay"})"}, {"g", R"({"Nickname":"Gee"})"}});
    // f is now a friend in both places and must stay on the network side, leaving g alone in the
    // game list.
    friends->GetFriends();
    // The check for a count above 0 keeps the wait from ending on the list that was empty before
    // this fetch.
    ASSERT_TRUE(Until([&] { return friends->GameFriendsCount() > 0 && !friends->LoadingFriends(); }));
    EXPECT_EQ(Ids(friends->FriendsList()), (std::vector<std::string>{"g"})) << "the network friend is not listed twice";

    // Signing out clears the network friends at once, without a frame, and raises the event again:
    // once for the arrival and once here makes the two expected below.
    facebook->Logout();
    EXPECT_EQ(friends->FacebookFriendsCount(), 0u);
    EXPECT_GE(refreshed, 2);
    friends->OnFacebookFriendsReceived.Unsubscribe(onFacebook);
}

// {0} takes the first two letters of the language's name in lower case, so Russian gives ru and
// English en, and {1} takes the id percent-encoded, so a&b becomes a%26b. The function is static,
// so no fixture is needed.
TEST(FriendsInviteLinkTest, TheLinkTakesTheLanguagesTwoLettersAndTheEncodedId) {
    EXPECT_EQ(Friends::FormatInviteLink("https://play.example/{0}/invite?inviteId={1}", "Russian", "ab12cd"),
              "https://play.example/ru/invite?inviteId=ab12cd");
    EXPECT_EQ(Friends::FormatInviteLink("{0}:{1}", "English", "a&b"), "en:a%26b");
}

TEST_F(FriendsTest, AnInviteLinkAddsItsFriendOnceInTheMainMenu) {
    backend.Route("POST", "/friends/v1/*", [](const BackendRequest&) { return BackendResponse{200, {}, R"("OK")"}; });
    Sdk::InstallAttribution::SetDeepLinkUrl("voidtide://deep");
    // Two invites are pending at once: this label, with a space that has to be encoded, and the
    // inviteId in the opening address below, whose other parameter is ignored.
    Sdk::InstallAttribution::SetAttribution({"InviteFriends", "lab el"});
    Sdk::InstallAttribution::SetOpeningUrl("voidtide://open?inviteId=abc123&from=share");
    std::vector<std::string> accepted;
    Engine::Delegate<void(const std::string&, bool, bool)> onAccept{
        [&](const std::string& id, bool isAccepted, bool link) {
            accepted.push_back(id + (isAccepted && link ? " by link" : ""));
        }};
    friends->FriendInviteAcceptHandler.Subscribe(onAccept);
    // Picks out the POST requests, because the backend also records the fetches of the controller.
    auto adds = [&] {
        std::vector<std::string> targets;
        for (const BackendRequest& request : backend.Requests()) {
            if (request.Method == "POST") {
                targets.push_back(request.Target);
            }
        }
        return targets;
    };
    // Gives the links three frames in which to be used too early.
    runtime.RunFrames(3, Dt);
    EXPECT_TRUE(accepted.empty()) << "not before the main menu";

    inMenu = true;
    ASSERT_TRUE(Until([&] { return adds().size() == 2; }));
    // Both adds are in flight at once, so the backend may take them in either order.
    std::vector<std::string> both = adds();
    std::ranges::sort(both);
    EXPECT_EQ(both, (std::vector<std::string>{"/friends/v1/force/me/abc123", "/friends/v1/force/me/lab%20el"}));
    // Unlike the requests, the handler calls have a fixed order, the label before the opening
    // address, and they have been made by the time the backend holds both requests.
    EXPECT_EQ(accepted, (std::vector<std::string>{"lab el by link", "abc123 by link"}));

    // The same link at a regained focus adds nobody again; a code too short is only logged.
    Engine::Application::NotifyFocus(false);
    Engine::Application::NotifyFocus(true);
    // The code ab has two characters; abc123 and xyz789 are accepted with exactly six.
    Sdk::InstallAttribution::SetOpeningUrl("voidtide://open?inviteId=ab");
    Engine::Application::NotifyFocus(false);
    Engine::Application::NotifyFocus(true);
    runtime.RunFrames(3, Dt);
    EXPECT_EQ(accepted.size(), 2u);
    EXPECT_TRUE(log.Contains("shorter than six characters"));
    // A new code still works after the repeated and the short one, so a link is held back for its
    // own code and not because one was used before.
    Sdk::InstallAttribution::SetOpeningUrl("voidtide://open?inviteId=xyz789");
    // Losing and regaining the focus is what makes the controller look at the opening address
    // again.
    Engine::Application::NotifyFocus(false);
    Engine::Application::NotifyFocus(true);
    ASSERT_TRUE(Until([&] { return adds().size() == 3; }));
    EXPECT_EQ(adds().back(), "/friends/v1/force/me/xyz789");
    friends->FriendInviteAcceptHandler.Unsubscribe(onAccept);
}

// A click label or a link code is the friend's id: one that is only dots would climb out of the route.
TEST_F(FriendsTest, AnInviteLinkWhoseIdIsDotsSendsNothing) {
    // A ready OK means that an add would succeed if it were sent, so the check at the end rests on
    // the request never leaving the client.
    backend.Route("POST", "/friends/v1/*", [](const BackendRequest&) { return BackendResponse{200, {}, R"("OK")"}; });
    Sdk::InstallAttribution::SetDeepLinkUrl("voidtide://deep");
    Sdk::InstallAttribution::SetAttribution({"InviteFriends", ".."});
    // Open from the start, so the menu is not what holds the link back here.
    inMenu = true;
    // The log line proves that the link was handled and refused; without it, finding no POST could
    // just mean that nothing had happened yet.
    ASSERT_TRUE(Until([&] { return log.Contains("Refused the path"); }));
    // A few more frames give a late request the chance to show up before the list is checked.
    runtime.RunFrames(3, Dt);
    for (const BackendRequest& request : backend.Requests()) {
        EXPECT_NE(request.Method, "POST") << request.Target;
    }
}

} // namespace
} // namespace VT
