/*
 * Exercises the client's inbox in both directions: frames handed to the push handler must come out
 * as typed events, and calls for listing, reading, deleting and posting must send the right HTTP
 * requests and cope with odd answers. The fixture wires a registry to a test backend as player-1
 * and pumps frames until an operation completes. Later tests go through the inbox's users: the ban
 * service, the trophy road, and the gift operations, which post messages and record them in the
 * profile.
 */
#include "menu/services/InboxService.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "menu/services/GiftOperations.h"
#include "menu/services/MenuServices.h"
#include "profile/bans/ProfileBanService.h"
#include "profile/services/TrophyRoadSeams.h"
#include "testbackend/InboxRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using DataContainers::InboxMessageType;
using Transport::InboxService;

using Testing::Dt;

// The client's inbox on a registry pointed at the test backend's inbox routes, as player-1.
struct InboxServiceTest : ::testing::Test {
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    // routes is built from both backend and sockets, so it is declared after them and destroyed
    // before them.
    std::unique_ptr<PlayerSockets> sockets;
    std::unique_ptr<InboxRoutes> routes;
    // Both pointers are borrowed: the handler is a component of an engine object, and the inbox
    // comes from the registry.
    WebSocketHandler* push = nullptr;
    InboxService* inbox = nullptr;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        sockets = std::make_unique<PlayerSockets>(backend);
        routes = std::make_unique<InboxRoutes>(backend, *sockets);
        push = Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        // Both installs come before the registry is created, so its inbox and ban slots can be
        // filled with the client's own services.
        InstallMenuServices();
        ProfileBanService::Install();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.CurrentUserId = [] { return std::string("player-1"); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        inbox = dynamic_cast<InboxService*>(ServiceManager::GetService<VT::InboxService>().Get());
        ASSERT_NE(inbox, nullptr) << "the client's service fills the inbox slot";
        runtime.RunFrames(1, Dt);
    }
    // The factories and the trophy road's inbox are static, so they are emptied here and don't
    // carry over into the next test.
    void TearDown() override {
        ServiceManager::SetServiceFactory(ServiceSlot::Inbox, {});
        ServiceManager::SetServiceFactory(ServiceSlot::Matchmaking, {});
        ServiceManager::SetServiceFactory(ServiceSlot::Ban, {});
        Services::TrophyRoadSeams::InstallInbox(nullptr);
    }

    // Splices its arguments straight into the JSON. The attachment has to be valid JSON itself,
    // `read` a bare true or false, and `text` free of characters that need escaping. The id is m-9
    // and the sender friend-1 in every frame.
    static std::string Frame(const std::string& attachment, const std::string& text = "top",
                             const std::string& read = "false") {
        return R"({".ServerMessage$InboxMessage":{"id":"m-9","senderId":"friend-1","text":")" + text + R"(","read":)" +
               read + R"(,"date":1700000000000,"attachment":)" + attachment + "}}";
    }
    // Hands the frame directly to the handler, with no socket in between. Events are raised within
    // the call, so tests check them without running frames.
    void Push(const std::string& frame) { push->OnMessageReceived("", frame); }
    // Pumps frames until the operation is complete; false means it never was.
    template <class Op> bool Finish(const std::shared_ptr<Op>& op) {
        return Testing::RunFramesUntil(
            runtime, [&] { return op->IsComplete(); }, 20, 1e-4);
    }
    // Needs at least one request to have reached the backend, since back() on an empty list is
    // undefined.
    BackendRequest Last() const { return backend.Requests().back(); }

    // Runs the operation's edit on the record as the profile queue does; true when it completed.
    bool Run(Requests::AUpdateProfileOperation& operation, DataContainers::ProfileData& rod) {
        // Shared with the wrapping coroutine, which may still hold the flag after this function
        // has returned. A done() counts only while the flag is false, that is, before the edit has
        // ended.
        auto ended = std::make_shared<bool>(false);
        bool completed = false;
        auto sequence = operation.UpdateProfile(rod, [&completed, ended] { completed = !*ended; });
        // Without a sequence the edit is already over and done() has been called or not. With one,
        // it runs on the runtime's tasks while frames are pumped until Wrap sets the flag.
        if (sequence) {
            runtime.Tasks().Start(Wrap(std::move(*sequence), ended));
            EXPECT_TRUE(Testing::RunFramesUntil(
                runtime, [&] { return *ended; }, 20, 1e-4));
        }
        *ended = true;
        // An edit that ends without calling done() gives false, which is how a refused post shows
        // up.
        return completed;
    }
    // Both parameters are taken by value, so they live in the coroutine's own frame and not in the
    // caller's.
    static Engine::Task<> Wrap(Engine::Task<> sequence, std::shared_ptr<bool> ended) {
        co_await std::move(sequence);
        *ended = true;
    }
};

TEST_F(InboxServiceTest, PushedFramesRaiseTheEventOfTheirKind) {
    std::vector<std::string> seen;
    inbox->OnDynamicInboxMessageReceived += [&](const Models::InboxMessageModel& m) {
        seen.push_back("inbox " + m.Header + " " + m.Text + " " + m.SenderId);
    };
    inbox->OnDynamicFriendGiftReceived += [&](const Models::MessageModel& m) { seen.push_back("quick " + m.Id); };
    inbox->OnDynamicHelpMessageReceived += [&](const Models::HelpMessageModel& m) {
        // The help notice is expected to be read although its frame says "read":false.
        seen.push_back("help " + std::to_string(m.Grant) + " " + m.HelpType + (m.IsRead() ? " read" : " unread"));
    };
    inbox->OnDynamicSupportGiftReceived += [&](const Models::GiftMessageModel& m) {
        seen.push_back("support " + m.Gifts.at(0).Id + " x" + std::to_string(m.Gifts.at(0).Count));
    };
    inbox->OnDynamicRescaleMessageReceived += [&](const Models::RescaleMessageModel& m) {
        seen.push_back("rescale " + std::to_string(m.RealRating) + ">" + std::to_string(m.RescaledRating));
    };
    inbox->OnDynamicBanMessageReceived += [&](std::shared_ptr<BanNotificationMessageModel> m) {
        // The ban's id is the attachment's code, and an expiry of "null", sent as a string, means
        // DateTime::MaxValue.
        seen.push_back("ban " + m->NotificationId + (m->Expires == DateTime::MaxValue() ? " forever" : " until"));
    };

    // The header and text come from the attachment, "Hello" and "body"; the frame's own text,
    // "top", is not what the event carries.
    Push(Frame(R"({"type":"inbox","header":"Hello","content":"body"})"));
    // The type is matched without regard to case: this raises the same event that quickGift stands
    // for.
    Push(Frame(R"({"type":"QUICKGIFT"})"));
    Push(Frame(R"({"type":"help","grant":"3","helpType":"card"})"));
    // The items are a JSON list inside a string, so their quotes are escaped and they have to be
    // parsed a second time.
    Push(Frame(R"({"type":"supportGift","items":"[{\"id\":\"Gold\",\"count\":50}]"})"));
    Push(Frame(R"({"type":"rescale","eventId":"4","realRating":"5200","rescaledRating":"4800","rank":"7"})"));
    Push(Frame(R"({"type":"ban","code":"chat_ban","expires":"null"})"));
    // Not inbox messages: another envelope first, a frame without quotes, a help notice without its grant.
    Push(R"({"type":"ping","x":{".ServerMessage$InboxMessage":{}}})");
    Push("plain text");
    Push(Frame(R"({"type":"help","helpType":"card"})"));

    // Nine frames give six entries, in the order they were pushed. The last three raise no event.
    EXPECT_EQ(seen, (std::vector<std::string>{"inbox Hello body friend-1", "quick m-9", "help 3 card read",
                                              "support Gold x50", "rescale 5200>4800", "ban chat_ban forever"}));
}

TEST_F(InboxServiceTest, AQuickGiftPostCarriesItsRecipientsAndTheExpiryInWholeSeconds) {
    // The 750 milliseconds are there to be lost: X-Expires counts in milliseconds but is always a
    // whole number of seconds times 1000.
    const DateTime expiry(2024, 6, 1, 10, 0, 0, 750, DateTimeKind::Utc);
    // The callback may be null; the outcome is then read from the operation's Data().
    auto posted = inbox->PostQuickGifts({"friend-1", "friend-2"}, expiry, nullptr);
    ASSERT_TRUE(Finish(posted));
    EXPECT_TRUE(posted->Data());
    const BackendRequest request = Last();
    EXPECT_EQ(request.Header("X-Profile-Id"), "player-1");
    EXPECT_EQ(request.Header("X-Expires"), std::to_string(TimeUtils::UtcToUnixSeconds(expiry) * 1000));
    // Compared as text, so the order of the keys counts as well. Both recipients travel in one
    // post, and the backend stores one message for each.
    EXPECT_EQ(request.Body, R"({".ClientMessage$InboxMessage":{"text":"","recipients":["friend-1","friend-2"],)"
                            R"("attachment":{"type":"quickGift"}}})");
    ASSERT_EQ(routes->Messages().size(), 2U);
    EXPECT_EQ(routes->Messages()[1].Recipient, "friend-2");
}

TEST_F(InboxServiceTest, AListHoldsOnlyTheMessagesOfItsKindThatRead) {
    // Of these four messages, the news item is of another kind and the last belongs to player-2.
    // The list keeps grants 2 and 5, in the order of delivery.
    routes->Deliver("player-1", "clan", R"({"type":"help","grant":"2","helpType":"card"})");
    routes->Deliver("player-1", "game", R"({"type":"inbox","header":"News"})");
    routes->Deliver("player-1", "clan", R"({"type":"help","grant":"5","helpType":"card"})");
    routes->Deliver("player-2", "clan", R"({"type":"help","grant":"9","helpType":"card"})");
    std::vector<std::int32_t> grants;
    auto listed = inbox->GetHelpMessages([&](bool success, const auto& messages) {
        EXPECT_TRUE(success);
        for (const auto& message : messages) {
            grants.push_back(message->Grant);
        }
    });
    ASSERT_TRUE(Finish(listed));
    EXPECT_EQ(grants, (std::vector<std::int32_t>{2, 5}));
    EXPECT_EQ(Last().Target, "/chat/v1/inbox/messages/?type=help");

    // An answer holding another kind and a message missing a required key: both skipped, the rest kept.
    backend.Route("GET", "/chat/v1/inbox/messages/", [](const BackendRequest&) {
        // This route answers the same whatever the query asks for, so the filtering seen here is
        // the client's own.
        return BackendResponse{200,
                               {},
                               "[" + Frame(R"({"type":"inbox"})") + "," + Frame(R"({"type":"help"})") + "," +
                                   Frame(R"({"type":"help","grant":"1","helpType":"x"})") + "]"};
    });
    grants.clear();
    ASSERT_TRUE(Finish(inbox->GetHelpMessages([&](bool, const auto& messages) {
        for (const auto& message : messages) {
            grants.push_back(message->Grant);
        }
    })));
    EXPECT_EQ(grants, (std::vector<std::int32_t>{1}));

    // An answer that is no list is a failure, not an empty inbox.
    for (const char* body : {"", "{}"}) {
        // Both answers have status 200. The first has no body, the second is valid JSON but an
        // object, and either way the callback hears false.
        backend.Route("GET", "/chat/v1/inbox/messages/", [body](const BackendRequest&) {
            return BackendResponse{200, {}, body};
        });
        // Stays empty if the callback never runs, so the check below tells silence from a reported
        // failure.
        std::optional<bool> outcome;
        ASSERT_TRUE(Finish(inbox->GetInboxMessages([&](bool success, const auto&) { outcome = success; })));
        EXPECT_EQ(outcome, false) << body;
    }
}

TEST_F(InboxServiceTest, IdsTravelPercentEncoded) {
    const std::string id = routes->Deliver("player-1", "game", R"({"type":"inbox"})");
    std::optional<std::string> readId;
    ASSERT_TRUE(Finish(inbox->ReadMessage(id, [&](bool success, const std::string& messageId) {
        EXPECT_TRUE(success);
        readId = messageId;
    })));
    // The callback gets the id as the caller gave it, not in its encoded form.
    EXPECT_EQ(readId, id);
    EXPECT_TRUE(routes->Messages().at(0).Read);

    ASSERT_TRUE(Finish(inbox->ReadMessage("a/b c?", nullptr)));
    // Left as they are, the slash would add a path segment and the question mark would start a
    // query.
    EXPECT_EQ(Last().Target, "/chat/v1/inbox/message/a%2Fb%20c%3F/read");
    ASSERT_TRUE(Finish(inbox->DeleteMessage("x/../y", nullptr)));
    // Dots need no encoding, but with the slashes encoded the ".." is no longer a path step of its
    // own.
    EXPECT_EQ(Last().Target, "/chat/v1/inbox/message/x%2F..%2Fy");
    ASSERT_TRUE(Finish(inbox->DeleteMessages({id, "y&id=z"}, nullptr)));
    // The ids repeat the same key. Without encoding, "y&id=z" would be read as two ids, y and z.
    EXPECT_EQ(Last().Target, "/chat/v1/inbox/messages/?id=" + id + "&id=y%26id%3Dz");
    // The id that no message has did not keep the real one from being deleted.
    EXPECT_TRUE(routes->Messages().empty());
}

TEST_F(InboxServiceTest, TheBanServiceAndTheTrophyRoadReadThisInbox) {
    auto* bans = dynamic_cast<ProfileBanService*>(ServiceManager::GetService<BanService>().Get());
    ASSERT_NE(bans, nullptr);
    routes->Deliver("player-1", "moderation", R"({"type":"ban","code":"chat_ban","expires":"1900000000000"})");
    // GetBanNotifications is followed through its callback here, so the wait is for this value to
    // be set.
    std::optional<std::size_t> notices;
    bans->GetBanNotifications([&](bool success, const IBanInbox::Notifications& found) {
        EXPECT_TRUE(success);
        notices = found.size();
    });
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return notices.has_value(); }, 20, 1e-4));
    EXPECT_EQ(notices, 1U);

    routes->Deliver("player-1", "game",
                    R"({"type":"rescale","eventId":"4","realRating":"5200","rescaledRating":"4800","rank":"7"})");
    std::vector<Services::RescaleMessageModel> rescales;
    // Becomes true only on success, so a failed fetch leaves the wait unfulfilled and the
    // assertion fails.
    bool fetched = false;
    Services::TrophyRoadSeams::Inbox().FetchRescaleMessages([&](bool success, auto messages) {
        fetched = success;
        rescales = std::move(messages);
    });
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return fetched; }, 20, 1e-4));
    ASSERT_EQ(rescales.size(), 1U);
    EXPECT_EQ(rescales[0].EventId, "4");
    // The attachment sends its numbers as strings: the rating is parsed to 4800, while the event
    // id stays the text "4".
    EXPECT_EQ(rescales[0].RescaledRating, 4800);

    std::vector<std::int64_t> pushed;
    Services::TrophyRoadSeams::Inbox().OnDynamicRescaleMessageReceived() +=
        [&](const Services::RescaleMessageModel& m) { pushed.push_back(m.RealRating); };
    Push(Frame(R"({"type":"rescale","eventId":"5","realRating":"6100","rescaledRating":"5000","rank":"0"})"));
    // The event carries the pushed message alone; the stored one with rating 5200, already
    // fetched, is not repeated through it.
    EXPECT_EQ(pushed, (std::vector<std::int64_t>{6100}));
}

TEST_F(InboxServiceTest, SendingGiftsCountsEachReceiverOnceAndEachGiftAlways) {
    DataContainers::ProfileData rod;
    Requests::PlayerSendFriendGiftRequest one;
    one.Receiver = "friend-1";
    one.Count = 1;
    // The same request runs twice on purpose: friend-1 is listed once as a receiver, but both
    // gifts count.
    ASSERT_TRUE(Run(one, rod));
    ASSERT_TRUE(Run(one, rod));
    Requests::PlayerSendFriendGiftsRequest three;
    three.Receivers = {"friend-1", "friend-2", "friend-3"};
    three.Count = 1;
    ASSERT_TRUE(Run(three, rod));
    EXPECT_EQ(*rod.SentGiftToFriends, (std::vector<std::string>{"friend-1", "friend-2", "friend-3"}));
    // 1 + 1 + 3 gifts make 5 in total and 5 messages at the backend, for three different
    // receivers. They all fall on today, the first entry of the daily history.
    EXPECT_EQ(rod.TotalGaveGiftsToFriends, 5);
    EXPECT_EQ(rod.GaveGiftsPerDay->at(0), 5);
    EXPECT_EQ(routes->Messages().size(), 5U);
    // The server's time is not known here: the expiry counts from the device's date, not from year 1.
    const DateTime expiry = DateTime::UtcNow().Date().Add(TimeSpan::FromDays(3));
    EXPECT_EQ(routes->Messages().back().Expires, std::to_string(TimeUtils::UtcToUnixSeconds(expiry) * 1000));

    // A post the backend refuses drops the whole edit.
    backend.InjectFault("POST", "/chat/v1/inbox/message/", {.Status = 500});
    auto failing = std::make_shared<Requests::PlayerSendFriendGiftRequest>();
    failing->Receiver = "friend-9";
    failing->Count = 1;
    // The sequence ended before done() was called, so Run reports false and the caller knows not
    // to keep the edit.
    EXPECT_FALSE(Run(*failing, rod));
}

} // namespace
} // namespace VT
