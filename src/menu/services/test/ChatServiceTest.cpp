/*
 * Exercises the client's chat service against an in-process backend, along two paths. Pushed JSON
 * is handed straight to the WebSocketHandler, comes out of OnDynamicChatReceived as a model, and
 * is copied into a list the tests inspect by position and class. Requests go over HTTP to the chat
 * routes and finish only while frames are run, so a test waits on each operation before reading
 * its data. The fixture puts player-1 into a squad before the services are created, since the
 * squad's id ends up in the request path.
 */
#include "menu/services/ChatService.h"

#include "app/Matchmaking.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "menu/services/MenuServices.h"
#include "testbackend/ChatRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Models::ChatType;
using Transport::ChatMessageSorting;
using Transport::ChatService;

// The client's chat service as player-1 of squad "sq 1", on a registry pointed at the chat routes.
struct ChatServiceTest : ::testing::Test {
    // Members are destroyed in reverse order of declaration, so the routes go before the sockets
    // and backend they were built on, and the runtime and log outlast them all.
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::unique_ptr<PlayerSockets> sockets;
    std::unique_ptr<ChatRoutes> routes;
    // This pointer and the chat one below are borrowed: the component belongs to its game object
    // and the service to the registry, so neither is deleted here.
    WebSocketHandler* push = nullptr;
    ChatService* chat = nullptr;
    std::vector<std::shared_ptr<Models::ChatModel>> pushed;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        sockets = std::make_unique<PlayerSockets>(backend);
        routes = std::make_unique<ChatRoutes>(backend, *sockets);
        routes->SetMembers("squad", "sq 1", {"player-1", "player-2"});
        push = Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        DataContainers::SquadData squad;
        squad.Id = "sq 1";
        squad.Players = std::vector<std::string>{"player-1", "player-2"};
        Engine::GameObject::Create("Squad").AddComponent<Squad>()->SetCurrentSquad(SquadModel::FromRecord(squad),
                                                                                   "player-1");
        // The factories are installed before the registry exists, so that asking for the chat slot
        // further down yields the client's own ChatService and the dynamic_cast succeeds.
        InstallMenuServices();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.CurrentUserId = [] { return std::string("player-1"); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        chat = dynamic_cast<ChatService*>(ServiceManager::GetService<VT::ChatService>().Get());
        ASSERT_NE(chat, nullptr) << "the client's service fills the chat slot";
        // The event hands out a reference to the model, so the handler copies it instead of
        // keeping its address.
        chat->OnDynamicChatReceived += [this](const Models::ChatModel& item) { Keep(item); };
        runtime.RunFrames(1, 1.0 / 60);
    }
    void TearDown() override {
        // Factories are set through a static call and so are not tied to this fixture's registry;
        // empty ones are put back to keep them from reaching the next test.
        for (ServiceSlot slot : {ServiceSlot::Inbox, ServiceSlot::Matchmaking, ServiceSlot::Chat}) {
            ServiceManager::SetServiceFactory(slot, {});
        }
    }
    // A copy of the pushed model as its own class.
    void Keep(const Models::ChatModel& item) {
// dynamic_cast also succeeds for a base class of the object's real type. The first match wins and
// returns, so a class has to be listed above its own bases, or the copy would be sliced to the
// base.
#define VT_KEEP(M)                                                                                                     \
    if (const auto* typed = dynamic_cast<const Models::M*>(&item)) {                                                   \
        pushed.push_back(std::make_shared<Models::M>(*typed));                                                         \
        return;                                                                                                        \
    }
        // The specific notification and message classes come first and the general ones last. A
        // new model class belongs above whatever it derives from; one that matches no entry is
        // kept as a plain ChatModel.
        VT_KEEP(HelpNotificationModel)
        VT_KEEP(KickedChatNotificationModel)
        VT_KEEP(RoleChangedChatNotificationModel)
        VT_KEEP(JoinRequestNotificationModel)
        VT_KEEP(PlayerChatNotificationModel)
        VT_KEEP(ChatNotificationModel)
        VT_KEEP(DeckChatMessageModel)
        VT_KEEP(MessageRefMessageModel)
        VT_KEEP(AddFriendMessageModel)
        VT_KEEP(PlayerChatMessageModel)
        VT_KEEP(ChatMessageModel)
#undef VT_KEEP
        pushed.push_back(std::make_shared<Models::ChatModel>(item));
    }
    // The inner text is a run of JSON members without braces or a trailing comma, because it is
    // pasted after "date" and the closing "}}" ends both the body and the envelope.
    // Push("GroupMessage", X) yields {".ServerMessage$GroupMessage":{"id":"i-1",...,X}}.
    void Push(const std::string& envelope, const std::string& inner) {
        push->OnMessageReceived("", R"({".ServerMessage$)" + envelope +
                                        R"(":{"id":"i-1","groupType":"clan","groupId":"c-1","index":4,)"
                                        R"("date":1700000000000,)" +
                                        inner + "}}");
    }
    // A wrong class is reported without stopping, and a default model is returned so that the
    // caller's field checks fail instead of reading through null. An index past the end throws
    // from at().
    template <class M> const M& At(std::size_t i) {
        const auto* typed = dynamic_cast<const M*>(pushed.at(i).get());
        EXPECT_NE(typed, nullptr) << i;
        static const M none;
        return typed ? *typed : none;
    }
    // Answers arrive through the main loop, so frames must run until the operation completes; the
    // result tells whether it did.
    template <class Op> bool Finish(const std::shared_ptr<Op>& op) {
        return Testing::RunFramesUntil(
            runtime, [&] { return op->IsComplete(); }, 20, 1e-4);
    }
};

// Payloads come flat, with "type" beside the fields, or nested, with "event" and a "body". Both
// forms must end in the same model classes, and the type is matched in either letter case, as
// "join" shows.
TEST_F(ChatServiceTest, PushedNotificationsOfBothFormsBecomeTheirModels) {
    Push("GroupNotification", R"("payload":{"type":"KICK","playerId":"p2","kicker":"p1"})");
    Push("GroupNotification", R"("payload":{"event":"Dismissed","body":{"dismissedId":"p3","performerId":"p1"}})");
    // The contributions 1 + 2 reach the 3 requested, so the help counts as closed.
    Push("GroupNotification",
         R"("payload":{"type":"HELP","clanId":"c-1","playerId":"p2","requested":3,"contribution":{"a":1,"b":2}})");
    Push("GroupNotification", R"("payload":{"type":"join","playerId":"p4"})");
    Push("GroupNotification",
         R"("payload":{"type":"LEVEL_CHANGE","playerId":"p2","actorId":"p1","prevRole":"ELDER","role":"KING"})");
    Push("GroupNotification", R"("payload":{"type":"REQUEST","playerId":"p5","status":"PENDING"})");
    // An unknown type still produces a notification, marked Unknown, instead of being dropped.
    Push("GroupNotification", R"("payload":{"type":"party"})");
    // An inbox envelope is not chat: eight messages are pushed and seven models arrive.
    push->OnMessageReceived("", R"({".ServerMessage$InboxMessage":{}})");

    ASSERT_EQ(pushed.size(), 7U);
    EXPECT_EQ(At<Models::KickedChatNotificationModel>(0).KickedId, "p2");
    EXPECT_EQ(At<Models::KickedChatNotificationModel>(0).KickerId, "p1");
    EXPECT_EQ(At<Models::KickedChatNotificationModel>(1).KickedId, "p3");
    // The envelope says groupType "clan" for this push too, so the squad kind comes from the
    // Dismissed event.
    EXPECT_EQ(At<Models::KickedChatNotificationModel>(1).Type, Models::SystemMessageType::PlayerKickedSquad);
    const auto& help = At<Models::HelpNotificationModel>(2);
    // The id comes from the envelope, as the payload has none.
    EXPECT_EQ(help.HelpId, "i-1");
    EXPECT_EQ(help.ContributionAmount, 3);
    EXPECT_TRUE(help.Closed);
    EXPECT_EQ(At<Models::PlayerChatNotificationModel>(3).Type, Models::SystemMessageType::PlayerJoinedClan);
    EXPECT_EQ(At<Models::RoleChangedChatNotificationModel>(4).PreviousRole, DataContainers::ClanMemberRole::Elder);
    // "KING" is no known role name and falls back to User.
    EXPECT_EQ(At<Models::RoleChangedChatNotificationModel>(4).NewRole, DataContainers::ClanMemberRole::User);
    // The payload names no clan; the id is taken from the envelope's groupId.
    EXPECT_EQ(At<Models::JoinRequestNotificationModel>(5).ClanId, "c-1");
    EXPECT_EQ(At<Models::ChatNotificationModel>(6).Type, Models::SystemMessageType::Unknown);
    EXPECT_TRUE(pushed[6]->IsSystemMessage);
}

TEST_F(ChatServiceTest, PushedMessagesTakeTheirSenderFromTheBackendAndTheNameFromTheAttachment) {
    Push("GroupMessage", R"("senderId":"p2","username":"Old","text":"NOT BLANK",)"
                         R"("attachment":{"type":"deck","deck":["c1","c2"],"username":"Deckard"})");
    Push("GroupMessage", R"("senderId":"p2","username":"x","text":"_",)"
                         R"("attachment":{"type":"MESSAGEREF","messageId":"m-1","refType":"reply"})");
    // The envelope says p2 and the attachment says p9. The attachment's name replaces the
    // envelope's, but its user id must not.
    Push("GroupMessage",
         R"("senderId":"p2","username":"x","text":"NOT BLANK","attachment":{"type":"addFriend",)"
         R"("addedUsername":"Ann","addedUserId":"p7","addedUserRating":1500,"username":"Bo","userId":"p9"})");
    Push("GroupMessage", R"("senderId":"","username":"x","text":"slow",)"
                         R"("attachment":{"type":"prohibitedLatency","username":"Cy","userId":"p8"})");

    ASSERT_EQ(pushed.size(), 4U);
    EXPECT_EQ(At<Models::DeckChatMessageModel>(0).Deck, (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(At<Models::DeckChatMessageModel>(0).SenderName, "Deckard");
    EXPECT_EQ(At<Models::MessageRefMessageModel>(1).MessageId, "m-1");
    const auto& friendly = At<Models::AddFriendMessageModel>(2);
    EXPECT_EQ(friendly.AddUserRating, 1500);
    EXPECT_EQ(friendly.SenderName, "Bo");
    EXPECT_EQ(friendly.SenderId, "p2") << "an attachment cannot claim another sender";
    EXPECT_EQ(At<Models::ChatMessageModel>(3).SenderId, "p8") << "it fills a sender the backend left out";
}

TEST_F(ChatServiceTest, SquadMembersReadAndWriteTheirChat) {
    routes->Say("squad", "sq 1", "player-2", "Two", "hi there");
    // The squad id "sq 1" holds a space, which has to appear as %20 in the path.
    auto sent = chat->SendChatMessage(ChatType::Squad, "hello", nullptr);
    ASSERT_TRUE(Finish(sent));
    EXPECT_TRUE(sent->Data());
    EXPECT_EQ(backend.Requests().back().Target, "/chat/v1/group/squad/sq%201/message");

    std::vector<std::string> texts;
    std::vector<std::string> senders;
    // The two empty optionals add nothing to the query, so sort=-1, standing for newest first, is
    // its sole parameter.
    auto page = chat->GetChatMessages(ChatType::Squad, ChatMessageSorting::NewestToOldest, std::nullopt, std::nullopt,
                                      [&](bool success, const ChatService::ChatList& items) {
                                          EXPECT_TRUE(success);
                                          for (const auto& item : items) {
                                              auto* message = dynamic_cast<Models::PlayerChatMessageModel*>(item.get());
                                              // A fatal assertion inside a lambda leaves just the
                                              // lambda, so the list comparisons after the wait are
                                              // what reveal a shortened run.
                                              ASSERT_NE(message, nullptr);
                                              texts.push_back(message->Text);
                                              senders.push_back(message->SenderId);
                                          }
                                      });
    ASSERT_TRUE(Finish(page));
    EXPECT_EQ(backend.Requests().back().Target, "/chat/v1/group/squad/sq%201/messages?sort=-1");
    EXPECT_EQ(texts, (std::vector<std::string>{"hello", "hi there"}));
    EXPECT_EQ(senders, (std::vector<std::string>{"player-1", "player-2"}));

    // Outside the squad there is no squad chat to post to.
    Squad::Instance()->SetCurrentSquad(nullptr, "player-1");
    auto refused = chat->SendChatMessage(ChatType::Squad, "anyone?", nullptr);
    // The refusal is complete at once, with no frames run, because no request is waited for.
    EXPECT_TRUE(refused->IsComplete());
    EXPECT_FALSE(refused->Data());
}

TEST_F(ChatServiceTest, APostShowsThePostersOwnProfileWhateverItClaims) {
    // Only player-1 has a known profile here, so a name or avatar found in a stored item must come
    // from this lookup and not from the post.
    routes->SetSenders([](const std::string& userId) {
        return userId == "player-1" ? ChatRoutes::Sender{"Real One", 7} : ChatRoutes::Sender{};
    });
    // Without a profile here the client claims no name; the add-friend post names a forged recommender.
    ASSERT_TRUE(Finish(chat->SendChatMessage(ChatType::Squad, "hello", nullptr)));
    ASSERT_TRUE(Finish(chat->SendAddFriendMessage(ChatType::Squad, "Ann", "p7", 1500, "Bo", "p9", nullptr)));
    const std::vector<std::string> items = routes->Items("squad", "sq 1");
    ASSERT_EQ(items.size(), 2U);
    for (const std::string& item : items) {
        EXPECT_NE(item.find(R"("username":"Real One")"), std::string::npos) << item;
        // "Bo" is searched for in the whole stored text, so the forged name may not survive in any
        // field.
        EXPECT_EQ(item.find("Bo"), std::string::npos) << item;
    }
    EXPECT_NE(items[0].find(R"("avatarId":7)"), std::string::npos) << items[0];
    EXPECT_NE(items[1].find(R"("userId":"player-1")"), std::string::npos) << items[1];
    EXPECT_NE(items[1].find(R"("addedUserId":"p7")"), std::string::npos) << "what is recommended stays" << items[1];
}

} // namespace
} // namespace VT
