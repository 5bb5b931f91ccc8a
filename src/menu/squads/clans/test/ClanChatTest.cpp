/*
 * Drives the clan chat page through join requests, help requests, the gold reward count and the
 * ask button's cooldown, with a test backend answering. The fixture builds the guild window and
 * takes the chat view and its two handlers from the one clan page, so they share that page's
 * state. A test first fills the clan with members and requests, then hands it to the clan service,
 * settles, and only then reads the views. Later changes arrive as notices passed to the chat or as
 * button presses, and those that reach the backend need another settle before their result shows.
 */
#include "menu/squads/clans/ClanChatHandlers.h"

#include "backend/push/PushServices.h"
#include "core/scene/ExtendedButton.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/services/ChatService.h"
#include "menu/services/ClanService.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/chat/ChatView.h"
#include "menu/squads/clans/ClanTabView.h"
#include "menu/squads/clans/GuildWindow.h"
#include "menu/squads/test/SquadsFixture.h"
#include "testbackend/InboxRoutes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::View::ChatClasses::ChatView;
using MainMenuClasses::View::ChatClasses::ClanJoinRequestMessage;
using MainMenuClasses::View::ChatClasses::ClanJoinRequestMessageHandler;
using MainMenuClasses::View::ChatClasses::HelpRequestMessage;
using MainMenuClasses::View::ChatClasses::HelpRequestMessageHandler;
using MainMenuClasses::View::ChatClasses::SendHelpRequestHandler;
using Models::ClanMemberRole;
using Models::ChatType;
using SystemMessageType = DataContainers::SystemMessageType;

// The clan, its join requests and the notices built below carry this one id, so they all belong to
// the same chat.
constexpr const char* ClanId = "clan-1";

constexpr const char* ClanChatTexts = R"(,
    "UI_SOCIAL_GUILD_TXT_JOIN_REQUEST": "{0} asks to join",
    "UI_SOCIAL_GUILD_TXT_REQUEST_REFUSED_HEADER": "Refused by {0}",
    "UI_SOCIAL_GUILD_TXT_REQUEST_REFUSED": "Not this time",
    "UI_SOCIAL_GUILD_TXT_REQUESTING": "I ask for{0} {1}",
    "UI_SOCIAL_GUILD_TXT_REQUESTING_2": "{0} asks for{1} {2}",
    "UI_SOCIAL_NOTIFY_REQUEST_FAILED": "failed")";

// The own-clan page of the guild window as the menu assembles it, shown, for "me" in the clan "clan-1" with
// the players "a" and "b" known to the backend.
struct ClanChatTest : Testing::SquadsFixture {
    Testing::LanguageTexts texts{ClanChatTexts};
    // Built in SetUp and not with the fixture, since it needs the sockets that the base SetUp has
    // to provide first.
    std::unique_ptr<InboxRoutes> inbox;
    Engine::GameObject* canvas = nullptr;
    Shell::WarningWindow* warnings = nullptr;
    ChatView* chat = nullptr;
    ClanJoinRequestMessageHandler* requests = nullptr;
    SendHelpRequestHandler* ask = nullptr;
    // Tests fill this before handing it to the clan service. The promotion test goes on editing
    // the same object afterwards and announces the edit through Info.OnChanged.
    std::shared_ptr<Models::ClanModel> clan = std::make_shared<Models::ClanModel>();
    // Numbers the notices in the order they are made. Join requests don't draw from it; a test
    // gives them their index itself.
    std::int32_t nextIndex = 1;

    // The base SetUp runs first because the backend and sockets are used right after it. The
    // window is shown and the page activated before its components are looked up. If an ASSERT
    // here fails, googletest skips the test body but still calls TearDown.
    void SetUp() override {
        SquadsFixture::SetUp();
        inbox = std::make_unique<InboxRoutes>(backend, *sockets);
        InstallPushServiceFactories();
        AddPlayer("me", "Me");
        AddPlayer("a", "Alice");
        AddPlayer("b", "Bob");
        Shell::RegisterWarningTemplates();
        warnings = Engine::CreateUIObject("Warnings").AddComponent<Shell::WarningWindow>();
        canvas = &Engine::GameObject::Create("MenuCanvas");
        MainMenu::Clans::GuildWindowView& window = MainMenu::Clans::AddGuildWindow(*canvas);
        window.ShowWindow();
        Engine::Transform* page = window.transform().Find("Content/Pages/ClanTab");
        ASSERT_NE(page, nullptr);
        page->gameObject().SetActive(true);
        chat = page->gameObject().GetComponent<ChatView>();
        requests = page->gameObject().GetComponent<ClanJoinRequestMessageHandler>();
        ask = page->gameObject().GetComponent<SendHelpRequestHandler>();
        ASSERT_NE(chat, nullptr) << "the clan tab hosts the clan chat";
        ASSERT_NE(requests, nullptr);
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(chat->GetChatType(), ChatType::Clan);
        clan->Info.GUID = ClanId;
        clan->Info.Name = "Wolves";
        runtime.RunFrames(2, Testing::Dt);
    }
    void TearDown() override {
        // The page goes while the base fixture's services still stand; the base tears those down
        // next.
        Engine::Object::DestroyImmediate(canvas);
        SquadsFixture::TearDown();
    }
    // Order matters to callers: the promotion test changes the role of the first member, so "me"
    // has to be added before anyone else.
    void Member(const std::string& id, ClanMemberRole role) {
        Models::ClanMemberModel member;
        member.GUID = id;
        member.Role = role;
        clan->Info.Members.push_back(member);
    }
    // The request id later serves as the id of the chat view, and the index as that view's place
    // in the chat. Tests call this before the clan is handed over.
    void RequestFrom(const std::string& player, const std::string& requestId, std::int32_t index) {
        Models::ClanJoinRequestModel request;
        request.GUID = requestId;
        request.PlayerId = player;
        request.ClanId = ClanId;
        request.MessageIndex = index;
        clan->JoinRequests.push_back(request);
    }
    // Waits for the backend traffic to finish and then gives the page two frames to show the
    // result. A failed ASSERT leaves only this helper, so the calling test goes on with the
    // failure recorded.
    void Settle() {
        ASSERT_TRUE(Idle());
        runtime.RunFrames(2, Testing::Dt);
    }
    // Reading a toast also takes it away, and the extra frame lets the disposal go through. A
    // second call therefore returns the next toast, or an empty text when there is none, which is
    // how a test proves that only one was raised.
    std::string Toast() {
        Shell::WarningNotification* toast = warnings->Notification();
        if (!toast) {
            return "";
        }
        std::string text = toast->NotificationText();
        toast->Dispose();
        runtime.RunFrames(1, Testing::Dt);
        return text;
    }
    // Fills what the notices share; the caller adds the fields of its own model type. The index is
    // taken before it is raised, so the first notice of a test gets 1 and the second 2.
    template <class M> std::shared_ptr<M> Notice(std::string id, SystemMessageType type) {
        auto model = std::make_shared<M>();
        model->Id = std::move(id);
        model->Index = nextIndex++;
        model->ChatType = ChatType::Clan;
        model->ChatId = ClanId;
        model->CreatedAt = DateTime::UtcNow();
        model->IsSystemMessage = true;
        model->Type = type;
        return model;
    }
    // The message id and the help id are the same, so a second call with an id already on show
    // addresses that same view. The amount given comes before the amount asked: 3 and 5 read as
    // "3/5".
    std::shared_ptr<Models::HelpNotificationModel> Help(const std::string& id, const std::string& requester,
                                                        std::int32_t given, std::int32_t asked, bool closed = false) {
        auto model = Notice<Models::HelpNotificationModel>(id, SystemMessageType::ClanHelpRequest);
        model->HelpId = id;
        model->ClanId = ClanId;
        model->PlayerId = requester;
        model->CardId = "card-none";
        model->RequestAmount = asked;
        model->ContributionAmount = given;
        model->Closed = closed;
        return model;
    }
    // Asks whether the view exists before fetching it, because the fetch returns a reference and
    // has no way to say "none". The result is also null when the id belongs to a view of another
    // type.
    HelpRequestMessage* HelpView(const std::string& id) const {
        return chat->HasMessageView(id) ? dynamic_cast<HelpRequestMessage*>(&chat->GetMessageView(id)) : nullptr;
    }
    // Keeps only the messages of type "inbox", so other traffic recorded by the routes doesn't
    // disturb the count of letters.
    std::vector<InboxRoutes::Message> Letters() const {
        std::vector<InboxRoutes::Message> letters;
        for (const InboxRoutes::Message& message : inbox->Messages()) {
            if (message.Type == "inbox") {
                letters.push_back(message);
            }
        }
        return letters;
    }
};

TEST_F(ClanChatTest, OnlyOfficersSeeJoinRequestsAndAPromotionStartsThem) {
    Member("me", ClanMemberRole::User);
    // A second member who holds the administrator role throughout, while the role of "me" changes.
    Member("b", ClanMemberRole::Administrator);
    RequestFrom("a", "req-1", 7);
    Clan::Instance()->OnUserClanReceived(clan);
    Settle();
    EXPECT_FALSE(requests->HandlesMessages());
    EXPECT_FALSE(chat->HasMessageView("req-1")) << "a plain member sees no request";

    struct Step {
        ClanMemberRole role;
        bool officer;
    };
    // The step back to User sits between two officer roles, so the handler has to stop and then
    // start again. The request is shown anew after that, which is what the final count of one view
    // checks.
    for (const Step& step : {Step{ClanMemberRole::Elder, true}, Step{ClanMemberRole::User, false},
                             Step{ClanMemberRole::Moderator, true}, Step{ClanMemberRole::Administrator, true}}) {
        clan->Info.Members.front().Role = step.role;
        // The role was written straight into the member, so the change has to be announced by
        // hand.
        clan->Info.OnChanged.Invoke(clan->Info);
        Settle();
        EXPECT_EQ(requests->HandlesMessages(), step.officer) << static_cast<int>(step.role);
    }
    ASSERT_TRUE(chat->HasMessageView("req-1"));
    ClanJoinRequestMessage& view = dynamic_cast<ClanJoinRequestMessage&>(chat->GetMessageView("req-1"));
    // "Alice" is the name SetUp registered for player "a"; the request itself carries only the id.
    EXPECT_EQ(view._messageText.Get()->text(), "Alice asks to join");
    EXPECT_EQ(view.Index, 7) << "placed by the request's message index";
    EXPECT_EQ(chat->MessageViewCount(), 1U) << "rebuilt, never doubled";
}

TEST_F(ClanChatTest, AnAcceptedNoticeRemovesItsRequestAndARejectionWritesTheRequesterOnce) {
    Member("me", ClanMemberRole::Elder);
    RequestFrom("a", "req-1", 3);
    RequestFrom("b", "req-2", 4);
    Clan::Instance()->OnUserClanReceived(clan);
    Settle();
    ASSERT_TRUE(chat->HasMessageView("req-1"));
    ASSERT_TRUE(chat->HasMessageView("req-2"));

    // The notices get the indexes 1 and 2 while the requests hold 3 and 4, so a request can only
    // be found by its id here.
    auto accepted = Notice<Models::JoinRequestNotificationModel>("req-1", SystemMessageType::ClanJoinRequest);
    accepted->Status = "ACCEPTED";
    auto pending = Notice<Models::JoinRequestNotificationModel>("req-2", SystemMessageType::ClanJoinRequest);
    pending->Status = "PENDING";
    // The pending notice goes first, so its request has to survive both calls. Neither needs a
    // settle: the chat has acted by the time the call returns.
    chat->HandleMessage(*pending);
    chat->HandleMessage(*accepted);
    EXPECT_FALSE(chat->HasMessageView("req-1"));
    EXPECT_TRUE(chat->HasMessageView("req-2")) << "only an accepted request goes";

    auto& view = dynamic_cast<ClanJoinRequestMessage&>(chat->GetMessageView("req-2"));
    // Unlike the accepted notice, a rejection is followed by a settle before its effects are read.
    // The view is gone by then, so the reference above must not be used afterwards.
    view._rejectButton.Get()->onClick().Invoke();
    Settle();
    EXPECT_FALSE(chat->HasMessageView("req-2"));
    const std::vector<InboxRoutes::Message> letters = Letters();
    ASSERT_EQ(letters.size(), 1U);
    EXPECT_EQ(letters.front().Recipient, "b");
    // The header's placeholder takes the clan's name, not the name of the officer who refused.
    EXPECT_NE(letters.front().Json.find("Refused by Wolves"), std::string::npos) << letters.front().Json;
    // Refusing must not touch the member route, which would mean that the player was let in.
    EXPECT_EQ(RequestsTo("/clan/v1/" + std::string(ClanId) + "/member"), 0U);
}

// Accepting a join request reports the player let in, not the officer who let them in.
TEST_F(ClanChatTest, AcceptingAJoinRequestReportsTheAddedPlayer) {
    Member("me", ClanMemberRole::Elder);
    RequestFrom("a", "req-1", 3);
    Clan::Instance()->OnUserClanReceived(clan);
    Settle();
    ASSERT_TRUE(chat->HasMessageView("req-1"));
    // Created only after the clan has settled, so the single event counted below comes from the
    // acceptance and not from building the page.
    Testing::EventsHub hub;
    dynamic_cast<ClanJoinRequestMessage&>(chat->GetMessageView("req-1")).Accept();
    Settle();
    ASSERT_EQ(hub.Events.size(), 1U);
    EXPECT_EQ(hub.Events[0].first, "guild");
    const AnalyticTexts& properties = hub.Events[0].second;
    ASSERT_GE(properties.size(), 3U);
    // Compares just the last three properties, so whatever precedes them is free to change. The
    // size check above keeps end() - 3 inside the list. The last value is "a", the player added,
    // where "me" would be the officer.
    EXPECT_EQ(std::vector(properties.end() - 3, properties.end()),
              (AnalyticTexts{{"operation", "add"}, {"value_a", "0"}, {"value_b", "a"}}));
}

TEST_F(ClanChatTest, AHelpRequestShowsItsProgressAndItsOwnerCannotGiveToIt) {
    Member("me", ClanMemberRole::User);
    Clan::Instance()->OnUserClanReceived(clan);
    Settle();
    struct Case {
        const char* requester;
        std::int32_t given, asked;
        bool donate;
        const char* text;
    };
    // The first case is the player's own request at 3 of 5, so the bar stands at 0.6 and giving is
    // off. The second is Alice's at 0 of 4, with an empty bar and giving on. The object's name
    // shows that the two use different views.
    for (const Case& c : {Case{"me", 3, 5, false, "I ask for "}, Case{"a", 0, 4, true, "Alice asks for "}}) {
        const std::string id = std::string("help-") + c.requester;
        chat->HandleMessage(*Help(id, c.requester, c.given, c.asked));
        Settle();
        HelpRequestMessage* view = HelpView(id);
        ASSERT_NE(view, nullptr) << c.requester;
        EXPECT_EQ(view->gameObject().name(), c.donate ? "HelpRequest" : "OwnHelpRequest");
        EXPECT_EQ(view->_donateButton.Get()->interactable(), c.donate) << c.requester;
        EXPECT_EQ(view->_messageText.Get()->text(), c.text) << c.requester;
        EXPECT_EQ(view->_collectedText.Get()->text(),
                  "Collected: " + std::to_string(c.given) + "/" + std::to_string(c.asked));
        // Both amounts are cast before dividing, since 3 / 5 in whole numbers would be 0.
        EXPECT_FLOAT_EQ(view->_collectedFillingBar.Get()->fillAmount(),
                        static_cast<float>(c.given) / static_cast<float>(c.asked));
    }

    // Tries to switch the owner's button on from outside. The update that follows names the owner
    // as "ME", so the button stays off only if the ids are compared without regard to case.
    HelpView("help-me")->SetInteractable(true);
    chat->HandleMessage(*Help("help-me", "ME", 4, 5));
    EXPECT_EQ(HelpView("help-me")->_collectedText.Get()->text(), "Collected: 4/5") << "updated in place";
    EXPECT_FALSE(HelpView("help-me")->_donateButton.Get()->interactable()) << "the owner in any letter case";
    chat->HandleMessage(*Help("help-me", "me", 5, 5, true));
    EXPECT_EQ(HelpView("help-me"), nullptr) << "a closed request goes";
    // This id was never on show, so the closed notice has no view to remove and must not create
    // one.
    chat->HandleMessage(*Help("help-new", "a", 5, 5, true));
    EXPECT_EQ(HelpView("help-new"), nullptr) << "and a closed one never shows";
}

TEST_F(ClanChatTest, TheRewardFlightCountsTheGoldInFiveSteps) {
    struct Case {
        std::int32_t previous, reward, increments, shown;
    };
    // The expected counts follow previous + reward * increments / 5, rounded down. For a reward of
    // 7, one step gives 1.4 and shows 1, and four steps give 5.6 and show 5. Dividing first would
    // lose the remainder and show 4 there. The fifth step lands on the full reward.
    for (const Case& c : {Case{100, 50, 1, 110}, Case{100, 50, 2, 120}, Case{100, 50, 3, 130}, Case{100, 50, 4, 140},
                          Case{100, 50, 5, 150}, Case{0, 7, 1, 1}, Case{0, 7, 4, 5}, Case{0, 7, 5, 7}}) {
        EXPECT_EQ(HelpRequestMessageHandler::RewardCount(c.previous, c.reward, c.increments), c.shown)
            << c.reward << " after " << c.increments;
    }
}

TEST_F(ClanChatTest, TheAskButtonWaitsOutTheCooldownByTheServersTime) {
    // Shared with the route's lambda, which the fixture's backend keeps after this test's locals
    // are gone.
    auto served = std::make_shared<std::int64_t>(1'800'000'000);
    backend.Route("GET", "/profile/v1/time",
                  [served](const BackendRequest&) { return JsonReply(200, std::to_string(*served)); });
    int opened = 0;
    ask->_openRequestMenu = [&opened] { ++opened; };
    // The same instant the route serves, so the cases don't depend on the clock of the machine
    // running them.
    const DateTime now = DateTime::UnixEpoch() + TimeSpan::FromSeconds(static_cast<double>(*served));
    struct Case {
        TimeSpan left;
        int opens;
        const char* warning;
    };
    // The menu opens only once the cooldown's end lies in the past: with exactly zero left the
    // player is still told "00:00:00", and one second later it opens. The text has no place for
    // days, so 25 hours read "01:00:00".
    for (const Case& c : {Case{TimeSpan::FromHours(25), 0, "01:00:00"}, Case{TimeSpan(0), 0, "00:00:00"},
                          Case{TimeSpan::FromSeconds(1), 0, "00:00:01"}, Case{-TimeSpan::FromSeconds(1), 1, ""}}) {
        opened = 0;
        me->NextHelpRequestDateTime = now + c.left;
        ask->OnSendHelpRequestButtonPressed();
        // Comes while the first press still waits for the time, so it must neither open the menu
        // twice nor raise a second toast.
        ask->OnSendHelpRequestButtonPressed();
        EXPECT_TRUE(ask->Checking());
        Settle();
        EXPECT_FALSE(ask->Checking());
        EXPECT_EQ(opened, c.opens) << c.warning;
        EXPECT_EQ(Toast(), c.warning);
        EXPECT_EQ(Toast(), "") << "a second press while checking runs no second check";
    }
    // The arguments are days, hours, minutes and seconds; the one day is dropped from the text.
    EXPECT_EQ(SendHelpRequestHandler::RemainingText(TimeSpan(1, 2, 3, 4)), "02:03:04");

    backend.Route("GET", "/profile/v1/time", [](const BackendRequest&) { return JsonReply(500); });
    opened = 0;
    // The cooldown ended an hour ago, so the failed time request is the only thing that can keep
    // the menu shut.
    me->NextHelpRequestDateTime = now - TimeSpan::FromHours(1);
    ask->OnSendHelpRequestButtonPressed();
    Settle();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Toast(), "failed") << "without the server's time nothing opens";
}

} // namespace
} // namespace VT
