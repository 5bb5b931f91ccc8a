/*
 * Tests the ban service and its models against a scripted backend and a fake inbox. The fixture
 * installs the service in the ban slot and records each profile and chat event with its expiry, so
 * most tests provoke a ban and then compare the recorded list. A ban takes two requests, the
 * refused one and the history lookup, so tests pump until enough events have arrived. Expiry
 * delays are crossed by running single long frames.
 */
#include "profile/bans/ProfileBanService.h"

#include "backend/client/test/BackendFixture.h"

#include "core/util/TimeUtils.h"
#include "testbackend/BanRoutes.h"
#include "testbackend/ProfileRoutes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace VT::BackendTest {
namespace {

BackendHandler Answer(int status, std::string body = "{}", std::vector<BackendHeader> headers = {}) {
    // Captures copies, because the handler is called after Answer has returned.
    return [=](const BackendRequest&) { return BackendResponse{status, headers, body}; };
}

std::string BanRecord(const std::string& id, const std::string& services, std::int64_t expires) {
    // The services text goes into the JSON array as it is, so callers write the quotes themselves,
    // as in "\"profile\", \"chat\"".
    return "{\"code\": \"" + id + "\", \"services\": [" + services + "], \"expires\": " + std::to_string(expires) + "}";
}

// Negative hours give a time in the past.
std::int64_t InMilliseconds(double hours) {
    return TimeUtils::UtcToUnixMilliSeconds(DateTime::UtcNow().AddHours(hours));
}

struct FakeInbox : IBanInbox {
    Notifications notifications;
    std::vector<std::string> deleted;
    Engine::Event<void(std::shared_ptr<BanNotificationMessageModel>)> pushed;

    void GetBanNotifications(std::function<void(bool, Notifications)> callback) override {
        // Answers before returning, so a test can check the outcome straight after the call.
        callback(true, notifications);
    }
    void DeleteMessage(const std::string& messageId) override { deleted.push_back(messageId); }
    Engine::Event<void(std::shared_ptr<BanNotificationMessageModel>)>& OnBanNotificationReceived() override {
        return pushed;
    }
    void Add(const std::string& id, DateTime expires = DateTime::MaxValue()) {
        auto notification = std::make_shared<BanNotificationMessageModel>();
        notification->NotificationId = id;
        notification->Expires = expires;
        notifications.push_back(notification);
    }
};

using BanEvent = std::tuple<std::string, std::string, bool>; // kind, ban id, banned

struct ProfileBanServiceTest : BackendFixture {
    ProfileBanService* bans = nullptr;
    std::vector<BanEvent> events;
    std::vector<DateTime> expiries;

    void SetUp() override {
        // Comes before the base set-up so that the factory is in place when the service is first
        // asked for; the assertion below confirms that the slot holds this class.
        ProfileBanService::Install();
        BackendFixture::SetUp();
        bans = dynamic_cast<ProfileBanService*>(ServiceManager::GetService<BanService>().Get());
        ASSERT_NE(bans, nullptr);
        bans->OnProfileServiceBanned += [this](const std::string& id, const DateTime& expires, bool banned) {
            events.emplace_back("profile", id, banned);
            expiries.push_back(expires);
        };
        bans->OnChatIsBanned += [this](const std::string& id, const DateTime& expires, bool banned) {
            events.emplace_back("chat", id, banned);
            expiries.push_back(expires);
        };
    }
    void TearDown() override {
        // The base tears down first, and then the factory is removed so that later fixtures do not
        // inherit it.
        BackendFixture::TearDown();
        ServiceManager::SetServiceFactory(ServiceSlot::Ban, nullptr);
    }
    // Sends a request to the route and waits until the ban service has heard back from the history.
    void Hit(const std::string& route, std::size_t eventsAfter) {
        Run(Manager().CreateRequest("GET", route));
        // eventsAfter is the total recorded so far and not an increase: a second Hit in the same
        // test passes 2.
        EXPECT_TRUE(PumpUntil([&] { return events.size() >= eventsAfter; }));
    }
};

TEST_F(ProfileBanServiceTest, AForbiddenProfileRouteFetchesTheBanByItsEncodedIdAndBansProfileAndChat) {
    // The id holds a space, slashes, dots and a question mark, which could change the path or
    // start a query if sent unencoded.
    backend.Route("GET", "/profile/v1/time", Answer(403, "{}", {{"X-Ban-Id", "ban 7/../x?y"}}));
    const std::int64_t expires = InMilliseconds(2);
    // "Profile" has a capital on purpose, as services are matched without regard to case. The
    // wildcard lets the lookup arrive whatever its encoded path is.
    backend.Route("GET", "/blacklist/v1/history/*", Answer(200, BanRecord("ban-7", "\"Profile\", \"chat\"", expires)));
    Hit("/profile/v1/time", 2);
    ASSERT_EQ(events, (std::vector<BanEvent>{{"profile", "ban-7", true}, {"chat", "ban-7", true}}));
    EXPECT_TRUE(bans->IsProfileServiceBanned());
    // The service keeps the id as the header gave it, while the events carry the code "ban-7" from
    // the record.
    EXPECT_EQ(bans->ProfileBanId(), "ban 7/../x?y");
    EXPECT_EQ(TimeUtils::UtcToUnixMilliSeconds(*bans->ProfileBanExpiry()), expires);
    const auto requests = backend.Requests();
    // The refused request and a single history lookup, although two events came of it.
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[1].Path, "/blacklist/v1/history/ban%207%2F..%2Fx%3Fy") << "one path segment";

    // The gate now refuses profile routes, so the report of a later successful answer is given directly.
    events.clear();
    bans->OnIsBannedHandler("https://host/profile/v1/other", std::nullopt, false);
    EXPECT_FALSE(bans->IsProfileServiceBanned());
    EXPECT_EQ(events, (std::vector<BanEvent>{{"profile", "", false}}));
    bans->OnIsBannedHandler("https://host/chat/v1/x", std::nullopt, false);
    EXPECT_EQ(events.size(), 1U) << "a chat answer lifts nothing";
}

TEST_F(ProfileBanServiceTest, AnUnfetchableBanFallsBackByTheRouteAndLeavesTheProfileState) {
    backend.Route("GET", "/chat/v1/messages", Answer(403));
    backend.Route("GET", "/profile/v1/time", Answer(403));
    backend.Route("GET", "/blacklist/v1/history/*", Answer(404));
    // The refusals above carry no ban id, so the lookup falls back to this player id.
    userId = "user-1";
    Hit("/chat/v1/messages", 1);
    EXPECT_EQ(events, (std::vector<BanEvent>{{"chat", "", true}}));
    EXPECT_EQ(expiries.back(), DateTime::MinValue());
    EXPECT_EQ(backend.Requests().back().Path, "/blacklist/v1/history/user-1") << "no ban id: the player's own";

    // The profile route can still be requested, because the chat fallback left the profile flag
    // unset.
    Hit("/profile/v1/time", 2);
    EXPECT_EQ(events.back(), (BanEvent{"profile", "Player is banned", true}));
    EXPECT_EQ(expiries.back(), DateTime::MaxValue());
    EXPECT_FALSE(bans->IsProfileServiceBanned());
}

TEST_F(ProfileBanServiceTest, AnExpiredBanIsLiftedSixMinutesLaterThenCheckedAgain) {
    backend.Route("GET", "/profile/v1/time", Answer(403, "{}", {{"X-Ban-Id", "b1"}}));
    // An expiry of 1000 milliseconds is one second past the Unix epoch, so the ban has run out by
    // the time it is fetched.
    backend.Route("GET", "/blacklist/v1/history/b1", Answer(200, BanRecord("b1", "\"profile\"", 1000)));
    Hit("/profile/v1/time", 1);
    ASSERT_TRUE(bans->IsProfileServiceBanned());
    // One frame of 600 seconds ends the wait between checks, and the short frame after it gives
    // the coroutine another turn. It then finds the ban expired and starts the 360 second wait.
    runtime.RunFrames(1, ProfileBanService::BAN_CHECK_DELAY);
    runtime.RunFrames(1, 1.0 / 60);
    EXPECT_TRUE(bans->IsProfileServiceBanned()) << "lifted only six minutes after";
    runtime.RunFrames(1, ProfileBanService::LiftDelay);
    runtime.RunFrames(1, 1.0 / 60);
    // The third event depends on a new history request, so it needs pumping and not just frames.
    EXPECT_TRUE(PumpUntil([&] { return events.size() >= 3; }));
    EXPECT_EQ(events, (std::vector<BanEvent>{{"profile", "b1", true}, {"profile", "", false}, {"profile", "b1", true}}))
        << "the history still lists the profile: banned again";
    EXPECT_TRUE(bans->IsProfileServiceBanned());
}

TEST_F(ProfileBanServiceTest, TheTestBackendsBanRefusesTheProfileAndServesItsRecordByCodeOrPlayer) {
    ProfileRoutes profiles(backend, "user-1");
    BanRoutes banned(backend);
    const std::int64_t expires = InMilliseconds(2);
    banned.Impose("user-1", {"ban 9", {"profile", "chat"}, expires});
    // No expiry here, which the model must show as the maximum date.
    banned.Impose("user-2", {"ban-10", {"chat"}, std::nullopt});
    userId = "user-1";
    Run(Manager().CreateRequest("GET", "/profile/v1/command", {}, userId));
    ASSERT_TRUE(PumpUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<BanEvent>{{"profile", "ban 9", true}, {"chat", "ban 9", true}}));
    EXPECT_EQ(bans->ProfileBanId(), "ban 9");
    ASSERT_TRUE(bans->ProfileBanExpiry());
    EXPECT_EQ(TimeUtils::UtcToUnixMilliSeconds(*bans->ProfileBanExpiry()), expires);

    const auto fetch = [this](const std::optional<std::string>& id) {
        std::optional<std::pair<bool, std::shared_ptr<BanModel>>> heard;
        // Turns the callback into a return value: the pump below waits until heard is filled, and
        // an empty one becomes false with no model.
        bans->GetBanDetails([&heard](bool success, std::shared_ptr<BanModel> ban) { heard.emplace(success, ban); }, id);
        EXPECT_TRUE(PumpUntil([&] { return heard.has_value(); }));
        return heard.value_or(std::pair<bool, std::shared_ptr<BanModel>>{});
    };
    struct Case {
        std::optional<std::string> id;
        bool found;
        std::string code;
        bool ends;
    };
    // The same route answers to a ban code or a player id: "ban-10" and "user-2" lead to one
    // record. With no id the service asks for user-1, the current player.
    const Case cases[] = {{"ban-10", true, "ban-10", false},
                          {std::nullopt, true, "ban 9", true}, // the current player's own
                          {"user-2", true, "ban-10", false},
                          {"ban-11", false, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.value_or("none"));
        const auto [success, ban] = fetch(c.id);
        EXPECT_EQ(success, c.found);
        ASSERT_EQ(ban != nullptr, c.found);
        if (c.found) {
            EXPECT_EQ(ban->BanId, c.code);
            // Only a ban with an end differs from the maximum date: true for "ban 9", false for
            // "ban-10".
            EXPECT_EQ(ban->Expires != DateTime::MaxValue(), c.ends);
        }
    }

    banned.Lift("user-1");
    EXPECT_FALSE(fetch("ban 9").first) << "a lifted ban has no record";
    EXPECT_TRUE(fetch("ban-10").first);
}

TEST_F(ProfileBanServiceTest, NotificationsBlockLoadingByTheirKind) {
    FakeInbox inbox;
    bans->SetInbox(&inbox);
    struct Case {
        std::string id;
        double expiresInHours;
        bool blocks;
    };
    // The two swearing rows differ only in expiry: one hour ahead blocks, one hour past does not.
    // A cheat ban is a profile ban and does not block even while it runs.
    const Case cases[] = {{"BANWIN_NOTIFY_UNBLOCK", 1, false},   {"BANWIN_REASON_CHEAT", 1, false},
                          {"BANWIN_REASON_NICKNAME", 1, true},   {"BANWIN_REASON_SWEARING", 1, true},
                          {"BANWIN_REASON_SWEARING", -1, false}, {"banwin_notify_restore", 1, false},
                          {"BANWIN_NOTIFY_REPORTALERT", 1, true}};
    for (const Case& test : cases) {
        inbox.notifications.clear();
        inbox.Add(test.id, DateTime::UtcNow().AddHours(test.expiresInHours));
        // The scan never lowers the flag, so without this a blocking case would carry over into
        // the next one.
        bans->UnblockLoading();
        bool reported = false;
        bans->GetBanNotifications([&reported](bool success, IBanInbox::Notifications) { reported = success; });
        EXPECT_TRUE(reported);
        EXPECT_EQ(bans->ShouldBlockLoading, test.blocks) << test.id << " " << test.expiresInHours;
    }
    BanNotificationMessageModel restore;
    restore.NotificationId = "banwin_notify_restore";
    EXPECT_TRUE(restore.IsPositiveNotification());
    EXPECT_EQ(restore.Type(), BanNotificationMessageType::Regular) << "the type is case-sensitive";

    // Set by hand, so the pushed notice has a ban to lift without any request to the backend.
    bans->SetIsProfileServiceBanned(true);
    auto unblock = std::make_shared<BanNotificationMessageModel>();
    unblock->NotificationId = "BANWIN_NOTIFY_RESTORE";
    inbox.pushed.Invoke(unblock);
    EXPECT_FALSE(bans->IsProfileServiceBanned()) << "a pushed unblock lifts the ban";
    // The inbox is a local of this test while the service lives until TearDown, so the pointer
    // must be dropped here.
    bans->SetInbox(nullptr);
}

TEST(BanModelsTest, ExpiryMinusOneOrNoneIsTheMaximumDate) {
    // Implements the data interface by hand so that GetExpires can return -1; the optional texts
    // stay empty and become empty strings in the model.
    struct Notification : DataContainers::IBanNotificationMessageData {
        std::string text;
        std::optional<std::string> none;
        const std::string& GetId() const override { return text; }
        const std::string& GetSenderId() const override { return text; }
        const std::string& GetText() const override { return text; }
        bool GetIsRead() const override { return false; }
        std::int64_t GetPostedAt() const override { return 0; }
        DataContainers::InboxMessageType GetType() const override { return {}; }
        const std::string& GetNotificationId() const override { return text; }
        const std::optional<std::string>& GetReportedPlayerId() const override { return none; }
        const std::optional<std::string>& GetReportedRuleClause() const override { return none; }
        std::optional<std::int64_t> GetExpires() const override { return -1; }
    } data;
    BanNotificationMessageModel model;
    model.UpdateFrom(data);
    EXPECT_EQ(model.Expires, DateTime::MaxValue());

    DataContainers::BanData ban;
    // Expires is left unset, which covers the missing value where the notification above covers
    // -1.
    ban.Services = std::vector<std::string>{"chat"};
    BanModel record;
    record.UpdateFrom(ban);
    EXPECT_EQ(record.Expires, DateTime::MaxValue());
    ban.Expires = 1000;
    record.UpdateFrom(ban);
    EXPECT_EQ(record.Expires, DateTime::UnixEpoch().AddSeconds(1));
    // Still one entry after two updates: the list is replaced and not added to.
    EXPECT_EQ(record.Services(), (std::vector<std::string>{"chat"}));
}

} // namespace
} // namespace VT::BackendTest
