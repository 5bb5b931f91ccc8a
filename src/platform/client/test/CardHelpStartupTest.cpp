/*
 * Runs the started client against a test backend and checks its clan features from both ends: what
 * the screens show and what the backend stores. The fixture gives the player one copy of card
 * "200002" and 100 gold, and later counts build on that. The second player never runs a client: it
 * acts through plain HTTP requests or messages put straight into the inbox, and the client hears
 * of this over its push socket. Data files and profiles are therefore written before the launch,
 * and the socket is bound before a push is expected. Since the effects arrive over several frames,
 * most checks wait for a state with Until.
 */
#include "app/DialogWindowSystem.h"
#include "engine/core/Object.h"
#include "engine/http/HttpClient.h"
#include "engine/tls/CertificateStore.h"
#include "core/scene/ExtendedButton.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "data/localization/Localization.h"
#include "menu/profile/window/ProfileViews.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/services/ClanService.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/widgets/Button3DTouch.h"
#include "core/util/TimeUtils.h"
#include "menu/cards/views/ItemDataView.h"
#include "profile/model/Profile.h"
#include "menu/shell/home/HomeScreenHub.h"
#include "menu/squads/chat/ChatView.h"
#include "menu/squads/clans/ClanChatHandlers.h"
#include "menu/squads/clans/ClanEditWindow.h"
#include "menu/squads/clans/ClanHelpRequestMenu.h"
#include "menu/squads/clans/ClanInformationWindow.h"
#include "menu/squads/clans/ClanMessageWindow.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "menu/squads/clans/GuildWindow.h"
#include "menu/squads/clans/CardHelp.h"
#include "testbackend/ChatRoutes.h"
#include "testbackend/ClanRoutes.h"
#include "testbackend/InboxRoutes.h"
#include "testbackend/NewPlayerRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::Clans::HelpRequestNotificationMini;
using MainMenu::Clans::HelpRequestNotificationWindow;
using MainMenu::Clans::PresenterItemView;

using Testing::Me;
// The id of the clan's founder and of the gifts' sender. It matches the "player-2" document that
// SetUp stores, so texts that name the giver show that document's nickname, "Two".
constexpr const char* Giver = "player-2";

// The client as its executable starts it, against the test backend, with clan members' gifts of the rare card
// "200002" in the player's inbox.
struct CardHelpStartupTest : Testing::ClientStartupFixture {
    // The client signs in as Me, the same player whose profile SetUp stores and to whom Gift
    // addresses its messages.
    CardHelpStartupTest() : ClientStartupFixture(Me) {}

    // The parts of the backend that answer for players, chats and clans. ClanRoutes is built on
    // ChatRoutes, so the chats have to outlive the clans.
    std::unique_ptr<NewPlayerRoutes> players;
    std::unique_ptr<ChatRoutes> chats;
    std::unique_ptr<ClanRoutes> clans;
    // The other players' own connection, apart from the client under test. It stays null until
    // Send first needs it.
    std::shared_ptr<Engine::HttpClient> http;

    // The base goes first, because the routes are built on its backend, accounts, sockets and
    // inbox. Nothing is launched here, so a test can still replace a file or the profile before it
    // calls Launch.
    void SetUp() override {
        ClientStartupFixture::SetUp();
        // The places are filled by number, not in reading order: {2} is the giver, {0} the copies
        // and {1} the card. One copy from player two reads "Two gave you 1 of Frost".
        resources.Write("Localization/English.json",
                        R"({"Culture": "en-US", "UI_CLAN_HELP_RECEIVED": "{2} gave you {0} of {1}", "CARD": "Frost"})");
        // The card's NameId "CARD" is a key into the texts above, which is how "200002" comes to
        // be called "Frost" on the screens.
        WriteAsset("DataContainers/Server/Cards/200002", "CardServerData",
                   R"("Id": "200002", "Rarity": 1, "NameId": "CARD")");
        players = std::make_unique<NewPlayerRoutes>(backend, *accounts);
        chats = std::make_unique<ChatRoutes>(backend, *sockets);
        clans = std::make_unique<ClanRoutes>(backend, *sockets, *chats);
        // Links the clan's help to the inbox, so a copy given through the clan route reaches the
        // asker as an inbox message, just as Gift's do.
        clans->LeaveHelpIn(*inbox);
        // The stored level is one below the level shown: 6 here appears as "7" in the gift
        // window's row.
        players->AddReturningDevice("device-2")
            .SetDocument(R"({"UserId": "player-2", "Nickname": "Two", "Level": 6, "Tutorial_Big_State": 3})", 1);
        // The starting point for the sums in the tests: one copy of the card and 100 gold.
        // Changing either number shifts the expected copies and gold further down.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3, "Monet": 100,)"
                              R"( "CardsIds": [{"Id": "200002", "Level": 0, "Count": 1}]})",
                              3);
    }
    // The HTTP client goes before the base's teardown because it was built on the runtime's main
    // thread. The clan and chat routes stay until the base has finished, and the clans go before
    // the chats they refer to.
    void TearDown() override {
        http.reset();
        ClientStartupFixture::TearDown();
        clans.reset();
        chats.reset();
    }

    // The backend's record of a gift: one message per giving.
    void Gift(int copies) {
        // Puts the message straight into the inbox, past the HTTP route that refuses gifts posted
        // by players. The number of copies travels as a string, so Gift(2) sends "grant": "2", and
        // two calls leave two messages.
        inbox->Deliver(Me, Giver,
                       R"({"type": "help", "grant": ")" + std::to_string(copies) + R"(", "helpType": "200002"})");
    }
    // Reads the profile as the backend holds it, not the client's memory, so a matching count
    // proves that the grant was saved. A missing card or a missing count gives -1, which differs
    // from owning 0 copies and keeps a wait going.
    int SavedCopies() const {
        for (const auto& card : Stored("CardsIds")) {
            // Both spellings of the key are accepted, here and for the count, so the answer does
            // not depend on which one the stored document uses.
            if (card.value("Id", card.value("id", "")) == "200002") {
                return card.value("Count", card.value("count", -1));
            }
        }
        return -1;
    }
    // Sends one request as the player named in `as` and blocks until the answer is in. The
    // X-Profile-Id header alone says who is asking; the client's session plays no part, which lets
    // a test act for players who have no client.
    Engine::HttpResponse Send(const std::string& as, const std::string& method, const std::string& path,
                              const std::string& body = {}) {
        // Made at the first call and kept for the later ones. It is given the backend's own CA
        // store, so that the test server's certificate can be verified.
        if (!http) {
            http = std::make_shared<Engine::HttpClient>(runtime->MainThread(),
                                                        std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        }
        Engine::HttpRequest request;
        request.Method = method;
        request.Url = backend.Url(path);
        request.Body = body;
        request.Headers.push_back({"Content-Type", "application/json"});
        request.Headers.push_back({"X-Profile-Id", as});
        std::optional<Engine::HttpResponse> answer;
        http->Send(request, [&](const Engine::HttpResponse& response) { answer = response; });
        // This condition is the reverse of Until's: the wait goes on while it is true, that is,
        // while there is no answer. The deadline of 30 seconds keeps a lost answer from hanging
        // the test.
        WaitOutWire([&] { return !answer; }, std::chrono::steady_clock::now() + std::chrono::seconds(30));
        // Without an answer in time the caller gets a default response instead of an exception,
        // and has to judge by the status code.
        return answer.value_or(Engine::HttpResponse{});
    }
    // Player two founds a clan by that name, which the player joins through the client's clan service.
    void JoinFoundedClan(const std::string& name, std::string& clan) {
        // The founding goes over HTTP as player two, while the joining below goes through the
        // client's own service, so the client must already be launched.
        const Engine::HttpResponse founded =
            Send(Giver, "POST", "/clan/v2",
                 nlohmann::json{{"name", name}, {"country", "albania"}, {"owner", "player-2"}}.dump());
        ASSERT_EQ(founded.StatusCode, 200);
        // The id is handed back through a parameter because GoogleTest's fatal assertions need a
        // function that returns void. For the same reason callers wrap this helper in
        // ASSERT_NO_FATAL_FAILURE: a failure here ends the helper, not the test.
        clan = nlohmann::json::parse(founded.Body).value("_id", "");
        Transport::ClanService* service = MainMenu::Clans::LiveClans();
        ASSERT_NE(service, nullptr);
        // No callback is passed. Success is read from the client's own clan state below, which has
        // to name this very clan, so later steps can rely on it.
        service->JoinClan(clan, nullptr);
        ASSERT_TRUE(Until([&] {
            const Clan* own = Clan::Instance();
            return own && own->CurrentClan() && own->CurrentClan()->Info.GUID == clan;
        })) << "the player did not join";
    }
    // Launched, in player two's clan "Frost", and from the hub's guild button on the own clan's tab, whose chat
    // holds the clan's card requests.
    void InTheOwnClanTab(std::string& clan, Engine::Transform*& page) {
        // The order matters: the client must run before the socket can be bound, and the socket is
        // bound before the player joins, because the tests built on this helper wait for changes
        // the backend pushes.
        Launch();
        ASSERT_TRUE(BindSocket()) << "no push socket";
        ASSERT_NO_FATAL_FAILURE(JoinFoundedClan("Frost", clan));
        auto* hub = Engine::Object::FindObjectOfType<Shell::HomeScreenView>(true);
        auto* window = Engine::Object::FindObjectOfType<MainMenu::Clans::GuildWindowView>(true);
        ASSERT_TRUE(hub && window);
        hub->GuildButtonPress();
        ASSERT_TRUE(window->_content.Get() && window->_content.Get()->activeSelf()) << "the guild window did not open";
        // Opening the guild window is not enough, as the clan's page has its own tab. The tab is
        // pressed through its button, as a player would.
        Engine::Transform* tabButton = window->transform().Find("Content/Tabs/ClanTabButton");
        ASSERT_NE(tabButton, nullptr);
        tabButton->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
        page = window->transform().Find("Content/Pages/ClanTab");
        // activeInHierarchy also requires the parents to be active, so this proves that the page
        // is really on show and not merely switched on inside a closed window.
        ASSERT_TRUE(page && page->gameObject().activeInHierarchy());
    }
    // Tries to post a gift the way a player's client could, through the public chat route, and
    // returns the status code. The type is a parameter so that different spellings can be tried.
    int PostAsGiver(const std::string& type) {
        return Send(Giver, "POST", "/chat/v1/inbox/message/",
                    R"({".ClientMessage$InboxMessage": {"recipients": ["player-1"], "text": "", "attachment": )"
                    R"({"type": ")" +
                        type + R"(", "grant": "50", "helpType": "200002"}}})")
            .StatusCode;
    }
    // Searches anew at each call and can return null, so a wait has to test the result before it
    // asks whether the window is opened.
    static HelpRequestNotificationWindow* Window() {
        return Engine::Object::FindObjectOfType<HelpRequestNotificationWindow>(true);
    }
};

// Covers the two ways a gift can arrive: waiting in the inbox when the client starts, which opens
// a window, and pushed while the menu runs, which shows a toast. Both must raise the saved copies
// and empty the inbox.
TEST_F(CardHelpStartupTest, GiftsAreGrantedDeletedAndShownAtStartUpAndWhenPushed) {
    // Delivered before the launch, so the start-up finds them stored. Two messages from one giver
    // for one card are needed to see them folded together.
    Gift(2);
    Gift(3);
    Launch();

    // The profile's 1 copy plus the gifts of 2 and 3 makes 6. The emptied inbox and the saved
    // count are awaited together, since one does not prove the other.
    ASSERT_TRUE(Until([this] { return inbox->Messages().empty() && SavedCopies() == 6; }))
        << "the stored gifts are granted and deleted; copies saved: " << SavedCopies();
    // Folded per giver and card, shown through the pop-up queue with the giver's short profile.
    ASSERT_TRUE(Until([] { return Window() && Window()->Opened(); })) << "the gifts' pop-up did not open";
    // The window shows what was given, 2 + 3 = 5, and not the 6 now owned. One row below stands
    // for both messages.
    EXPECT_EQ(Window()->_cardAmountText.Get()->text(), "5 <sprite=1>");
    auto rows = Window()->gameObject().GetComponentsInChildren<PresenterItemView>();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows.front()->_messageText_0.Get()->text(), "Two");
    EXPECT_EQ(rows.front()->_levelText.Get()->text(), "7");
    Window()->HideWindow();
    EXPECT_FALSE(Window()->Opened());

    // A gift pushed while the menu runs: a toast naming the giver, and the copy granted.
    ASSERT_TRUE(BindSocket()) << "no push socket";
    // Sent after the socket is bound, so it comes as a push and not with the start-up's stored
    // messages.
    Gift(1);
    auto* toast = Engine::Object::FindObjectOfType<HelpRequestNotificationMini>(true);
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(Until([toast] { return toast->Active(); })) << "the pushed gift's toast did not show";
    EXPECT_EQ(toast->_text.Get()->text(), "Two gave you 1 of Frost");
    // The pushed copy adds to the earlier 6, giving 7. Its message must be deleted as well, or it
    // would still be waiting as an ungranted gift.
    EXPECT_TRUE(Until([this] { return inbox->Messages().empty() && SavedCopies() == 7; }))
        << "copies saved: " << SavedCopies();
}

// Follows one request from the player's clan service to a clan-mate's gift and back through the
// inbox. No message is delivered by hand here: the clan route has to create it.
TEST_F(CardHelpStartupTest, AClanMatesGiftToTheAskersRequestReachesTheAsker) {
    Launch();
    ASSERT_TRUE(BindSocket()) << "no push socket";
    std::string clan;
    ASSERT_NO_FATAL_FAILURE(JoinFoundedClan("Frost", clan));
    // The player's own request goes from the client, under its session; the same ask sent in its name from
    // elsewhere is refused.
    EXPECT_EQ(Send(Me, "POST", "/clan/v1/" + clan + "/help/request?type=200002&grant=5").StatusCode, 403);
    // Three states are kept apart: no value while the answer is pending, an empty string after a
    // refusal, and the request's id after success. Waiting for a value alone would let a refusal
    // pass, hence the second check.
    std::optional<std::string> help;
    MainMenu::Clans::LiveClans()->RequestClanHelp(
        "200002", 5, [&help](bool success, const std::string&, std::int32_t, const std::string& id) {
            help = success ? id : std::string();
        });
    ASSERT_TRUE(Until([&help] { return help.has_value(); }));
    ASSERT_FALSE(help->empty()) << "the player's request was refused";

    // The request asks for 5 copies but the clan-mate gives 1, so the toast names 1 and the saved
    // count goes from 1 to 2.
    ASSERT_EQ(Send(Giver, "POST", "/clan/v1/" + clan + "/help/" + *help + "?grant=1").StatusCode, 200);
    auto* toast = Engine::Object::FindObjectOfType<HelpRequestNotificationMini>(true);
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(Until([toast] { return toast->Active(); })) << "the gift's toast did not show";
    EXPECT_EQ(toast->_text.Get()->text(), "Two gave you 1 of Frost");
    EXPECT_TRUE(Until([this] { return inbox->Messages().empty() && SavedCopies() == 2; }))
        << "copies saved: " << SavedCopies();
}

// The opposite direction: the clan-mate asks and the player gives. The gift must cost a copy, pay
// gold and update the request's message, and the clan window must then show a plain member's
// rights.
TEST_F(CardHelpStartupTest, AClanMatesRequestShowsInTheClanChatAndGivingACopyPaysGold) {
    // Replaces the texts from SetUp. In this message {0} is the asker and {2} the card, which
    // yields "Two asks for Frost".
    resources.Write("Localization/English.json",
                    R"({"Culture": "en-US", "CARD": "Frost", "UI_SOCIAL_GUILD_TXT_REQUESTING_2": "{0} asks for {2}"})");
    // Builds a list of 41 equal entries, one to start with and 40 from the loop. As they are
    // equal, the limits do not depend on which entry the player's progress selects.
    std::string stages = "20";
    for (int i = 0; i < 40; ++i) {
        stages += ", 20";
    }
    // The common and rare rewards differ, 5 and 50, so the gold paid shows which one was used.
    // Card "200002" has rarity 1 and must pay the rare reward.
    resources.Write("DataContainers/Server/CardDonationData.json",
                    R"({"$type": "VT.CardDonationData, VT.DataContainer", "GUID": "card_donation",)"
                    R"( "RequestDelay": 480, "CommonSoftReward": 5, "RareSoftReward": 50,)"
                    R"( "CommonExpReward": 1, "RareExpReward": 10, "CommonMaxDonate": [)" +
                        stages + R"(], "RareMaxDonate": [)" + stages + R"(], "DayDonateLimit": [)" + stages +
                        R"(], "CommonMaxRequest": [)" + stages + R"(], "RareMaxRequest": [)" + stages + "]}");
    // The card as the battle knows it, which the request's message shows.
    WriteAsset("DataContainers/Server/Cards/200002", "WeaponCardServerData",
               R"("Id": "200002", "Rarity": 1, "NameId": "CARD")");
    std::string clan;
    Engine::Transform* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(InTheOwnClanTab(clan, page));
    auto* chat = page->gameObject().GetComponent<MainMenuClasses::View::ChatClasses::ChatView>();
    ASSERT_NE(chat, nullptr);

    const Engine::HttpResponse asked = Send(Giver, "POST", "/clan/v1/" + clan + "/help/request?type=200002&grant=5");
    ASSERT_EQ(asked.StatusCode, 200);
    // The body is a bare JSON string, not an object. It holds the request's id, which is also the
    // key of its message in the chat.
    const std::string help = nlohmann::json::parse(asked.Body).get<std::string>();
    ASSERT_TRUE(Until([&] { return chat->HasMessageView(help); })) << "the request did not show in the clan chat";
    // GetMessageView gives the general message type, so the cast checks that a help request was
    // made for this id. The wait above ensures that the view exists first.
    auto* view = dynamic_cast<MainMenuClasses::View::ChatClasses::HelpRequestMessage*>(&chat->GetMessageView(help));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Until([view] { return view->_messageText.Get()->text() == "Two asks for Frost"; }))
        << view->_messageText.Get()->text();
    EXPECT_EQ(view->_collectedText.Get()->text(), "Collected: 0/5");
    ASSERT_TRUE(view->_donateButton.Get()->interactable()) << "a clan-mate's request takes gifts";

    view->_donateButton.Get()->onClick().Invoke();
    // The rare reward brings the gold from 100 to 100 + 50 = 150, and the only copy goes from 1 to
    // 0. Both are read from the stored profile.
    EXPECT_TRUE(Until([this] { return Stored("Monet").get<int>() == 150 && SavedCopies() == 0; }))
        << "gold " << Stored("Monet") << ", copies " << SavedCopies();
    // The view found before the gift is read again, so the message has to change from 0/5 to 1/5
    // itself; a second message beside it would not satisfy this.
    EXPECT_TRUE(Until([view] { return view->_collectedText.Get()->text() == "Collected: 1/5"; }))
        << "the backend's notice of the gift updates the request in place: " << view->_collectedText.Get()->text();

    // The tab's info button opens the clan's window: its members, and for a plain member only the way out.
    Engine::Transform* info = page->Find("Header/Info");
    ASSERT_NE(info, nullptr);
    info->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    MainMenu::Clans::ClanInformationWindow* clanWindow = MainMenu::Clans::ClanInformationWindow::Instance();
    ASSERT_NE(clanWindow, nullptr);
    EXPECT_EQ(clanWindow->_guildNameText.Get()->text(), "Frost");
    // The rows can exist before their names are filled in, so the count of two, founder and
    // player, is not enough and both names are awaited too.
    ASSERT_TRUE(Until([clanWindow] {
        const auto& rows = clanWindow->MemberItems();
        return rows.size() == 2 && rows.front().Get()->ClanMemberName().has_value() &&
               rows.back().Get()->ClanMemberName().has_value();
    })) << "the members' rows did not fill";
    EXPECT_TRUE(clanWindow->_leaveButton.Get()->gameObject().activeSelf());
    EXPECT_FALSE(clanWindow->_joinButton.Get()->gameObject().activeSelf());
    EXPECT_FALSE(clanWindow->_messageButton.Get()->gameObject().activeSelf()) << "letters are the officers'";
    for (const auto& row : clanWindow->MemberItems()) {
        EXPECT_FALSE(row.Get()->KickButtonActive()) << "a plain member kicks nobody";
    }
}

// From the clan chat's ask-for-help button: the request menu lists the player's Common and Rare cards, the chosen
// one is asked of the clan at the stage's capacity, the clan chat shows the player's own request, and the saved
// cooldown keeps the menu shut until it is over.
TEST_F(CardHelpStartupTest, TheAskForHelpButtonOpensTheRequestMenuAndTheChosenCardIsAskedOfTheClan) {
    // {1} is the card in the player's own request. The capacity text takes the common limit first
    // and the rare one second, so it reads "12 or 3".
    resources.Write("Localization/English.json",
                    R"({"Culture": "en-US", "CARD": "Frost", "UI_SOCIAL_GUILD_TXT_REQUESTING": "I ask for {1}",)"
                    R"( "UI_SOCIAL_REQUEST_TXT_CAPACITY": "{0} or {1}"})");
    // The two limits differ on purpose of the check: a request for 3 copies shows that the rare
    // list was used, where equal lists could hide a mix-up.
    std::string common = "12";
    std::string rare = "3";
    for (int i = 0; i < 40; ++i) {
        common += ", 12";
        rare += ", 3";
    }
    resources.Write("DataContainers/Server/CardDonationData.json",
                    R"({"$type": "VT.CardDonationData, VT.DataContainer", "GUID": "card_donation",)"
                    R"( "RequestDelay": 480, "CommonMaxRequest": [)" +
                        common + R"(], "RareMaxRequest": [)" + rare + "]}");
    WriteAsset("DataContainers/Server/Cards/200002", "WeaponCardServerData",
               R"("Id": "200002", "Rarity": 1, "NameId": "CARD")");
    WriteAsset("DataContainers/Server/Cards/200009", "WeaponCardServerData", R"("Id": "200009", "Rarity": 2)");
    // The player now owns both cards, with the Epic one listed first. If the menu failed to filter
    // it out, the count and the first entry checked below would both be wrong.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3, "Monet": 100,)"
                          R"( "CardsIds": [{"Id": "200009", "Level": 0, "Count": 1}, {"Id": "200002", "Level": 0,)"
                          R"( "Count": 1}]})",
                          4);
    std::string clan;
    Engine::Transform* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(InTheOwnClanTab(clan, page));
    Engine::Transform* askHelp = page->Find("Chat/AskHelp");
    ASSERT_NE(askHelp, nullptr);
    auto* menu = MainMenu::Clans::ClanHelpRequestMenuWindow::Instance();
    ASSERT_NE(menu, nullptr) << "the client's assembly makes the request menu";
    // The menu object exists all along; its Content child is what gets switched on and off, so
    // that child's state tells whether the menu is open.
    Engine::GameObject& content = menu->transform().Find("Content")->gameObject();
    EXPECT_FALSE(content.activeSelf());

    askHelp->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(Until([&] { return content.activeSelf(); })) << "the menu did not open with no cooldown running";
    ASSERT_EQ(menu->CardViews().size(), 1u) << "the Epic card is not listed";
    EXPECT_EQ(menu->CardViews()[0].Get()->ItemData()->Id, "200002");
    EXPECT_EQ(menu->_youCanTakeText.Get()->text(), "12 or 3");

    // The card has to be chosen before the request button is pressed. The check on Selected
    // between the two separates a failed choice from a failed request.
    menu->CardButtons()[0].Get()->_button.Get()->OnClick.Invoke();
    ASSERT_NE(menu->Selected(), nullptr);
    menu->_requestButton.Get()->onClick().Invoke();
    EXPECT_FALSE(content.activeSelf());
    // Looks through the requests the backend received for the one to this clan's help path and
    // joins its card and amount, as in "200002 3". It returns an empty string until such a request
    // has arrived.
    const auto asked = [this, &clan] {
        for (const BackendRequest& request : backend.Requests()) {
            if (request.Method == "POST" && request.Path == "/clan/v1/" + clan + "/help/request") {
                return request.QueryParameter("type").value_or("") + " " + request.QueryParameter("grant").value_or("");
            }
        }
        return std::string();
    };
    ASSERT_TRUE(Until([&] { return !asked().empty(); })) << "no request reached the backend";
    EXPECT_EQ(asked(), "200002 3");

    // The clan chat shows the player's own request, which takes no gift from its asker.
    auto* chat = page->gameObject().GetComponent<MainMenuClasses::View::ChatClasses::ChatView>();
    ASSERT_NE(chat, nullptr);
    MainMenuClasses::View::ChatClasses::HelpRequestMessage* own = nullptr;
    // The test does not know this request's id, as the menu sent it, so the message is found by
    // its sender instead of by key.
    ASSERT_TRUE(Until([&] {
        for (auto* view : page->gameObject().GetComponentsInChildren<MainMenuClasses::View::ChatClasses::HelpRequestMessage>()) {
            if (view->SenderId == Me) {
                own = view;
            }
        }
        return own != nullptr;
    })) << "the own request did not show in the clan chat";
    EXPECT_TRUE(Until([own] { return own->_messageText.Get()->text() == "I ask for Frost"; }))
        << own->_messageText.Get()->text();
    EXPECT_FALSE(own->_donateButton.Get()->interactable());

    // The cooldown is saved, eight hours on, and the button now tells the time left instead of opening the menu.
    const auto savedCooldown = [this] {
        // A field that is absent or not a string counts as no cooldown, so the wait below simply
        // goes on until the profile has been saved.
        const nlohmann::json saved = Stored("NextHelpRequestDateTime");
        return saved.is_string() ? TimeUtils::TryInnerTimeToUtc(saved.get<std::string>()) : std::nullopt;
    };
    // The configured delay of 480 minutes is 8 hours. Bounds of 7 and 9 hours leave room for the
    // time the test takes and still tell this delay from none.
    ASSERT_TRUE(Until([&] {
        const std::optional<DateTime> until = savedCooldown();
        return until && *until > DateTime::UtcNow().Add(TimeSpan::FromHours(7));
    })) << Stored("NextHelpRequestDateTime");
    EXPECT_LT(*savedCooldown(), DateTime::UtcNow().Add(TimeSpan::FromHours(9)));
    askHelp->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    // Eight hours from the server's last second, in whole seconds.
    ASSERT_TRUE(Until([] {
        // Other warnings may exist, so each one's text is examined. The accepted texts allow for
        // up to a minute passing since the request was made.
        for (auto* shown : Engine::Object::FindObjectsOfType<Shell::WarningNotification>(true)) {
            const std::string text = shown->NotificationText();
            if (text == "08:00:00" || text.starts_with("07:59:")) {
                return true;
            }
        }
        return false;
    })) << "no warning of the time left";
    EXPECT_FALSE(content.activeSelf());
}

// Granting copies is the backend's privilege, so a player's post of type "help" must be refused.
// The capitalised spelling is tried as well, so that a change of case is no way round the rule.
TEST_F(CardHelpStartupTest, APlayerCannotPostAGiftOfCards) {
    Launch();
    EXPECT_EQ(PostAsGiver("help"), 403) << "gifts of cards are the backend's own messages";
    EXPECT_EQ(PostAsGiver("Help"), 403);
    // A refusal must also leave no trace: no message is stored, and the player still has the one
    // copy from SetUp.
    EXPECT_TRUE(inbox->Messages().empty());
    EXPECT_EQ(SavedCopies(), 1);
}

// Three players in one clan, from the hub's guild button through the running client: the founder makes the
// player a moderator, who from the clan's window promotes the third player, renames the clan, writes to the
// others and kicks the third player, who alone is told of it by letter.
TEST_F(CardHelpStartupTest, AModeratorPromotesRenamesWritesAndKicksFromTheClansWindow) {
    // The third player needs a profile on the backend, from which the clan window's row gets the
    // name that rowOf waits for.
    players->AddReturningDevice("device-3")
        .SetDocument(R"({"UserId": "player-3", "Nickname": "Three", "Level": 4, "Tutorial_Big_State": 3})", 1);
    clans->GateLettersIn(*inbox);
    std::string clan;
    Engine::Transform* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(InTheOwnClanTab(clan, page));
    // The backend's "HELPER" is the role the client calls Moderator, as the wait below expects.
    ASSERT_EQ(Send(Giver, "PUT", "/clan/v1/" + clan, R"({"EDIT_MEMBER_PERMISSIONS": {"player-1": "HELPER"}})")
                  .StatusCode,
              200);
    ASSERT_TRUE(clans->Join(clan, "player-3"));
    // Gives the role as the client's clan state has it, or no value when there is no clan or the
    // player is not in it. The missing value later serves as the sign that the kick has taken
    // effect.
    const auto roleOf = [](const char* player) {
        const Clan* own = Clan::Instance();
        const Models::ClanMemberModel* member =
            own && own->CurrentClan() ? own->CurrentClan()->Info.FindClanMember(player) : nullptr;
        return member ? std::optional<Models::ClanMemberRole>(member->Role) : std::nullopt;
    };
    ASSERT_TRUE(Until([&] { return roleOf(Me) == Models::ClanMemberRole::Moderator && roleOf("player-3"); }))
        << "the pushes of the clan's changes did not reach the player";

    page->Find("Header/Info")->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    auto* window = MainMenu::Clans::ClanInformationWindow::Instance();
    ASSERT_NE(window, nullptr);
    // Finds the row by player id, and treats a row whose name has not been filled in yet as not
    // there. It searches at each call, so no pointer to a row is held while the clan changes.
    const auto rowOf = [window](const char* player) -> MainMenu::Clans::ClanMemberItem* {
        for (const auto& row : window->MemberItems()) {
            if (row.Get() && row.Get()->ClanMemberId() == player && row.Get()->ClanMemberName()) {
                return row.Get();
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(Until([&] { return rowOf("player-2") && rowOf("player-3"); })) << "the members' rows did not fill";
    EXPECT_FALSE(rowOf("player-2")->KickButtonActive()) << "the founder is above a moderator";
    // Presses the first button of the open "GuildWin" dialog and reports whether there was one. It
    // does not wait, so the dialog has to be open as soon as the row's button has been pressed.
    const auto confirm = [] {
        for (DialogWindow* dialog : DialogWindowSystem::Instance()->Dialogs()) {
            if (dialog->Type == "GuildWin" && dialog->Opened()) {
                dialog->Press(0);
                return true;
            }
        }
        return false;
    };
    rowOf("player-3")->_promoteButton.Get()->onClick().Invoke();
    ASSERT_TRUE(confirm()) << "a promotion asks first";
    EXPECT_TRUE(Until([&] { return roleOf("player-3") == Models::ClanMemberRole::Elder; }));

    ASSERT_TRUE(window->_editButton.Get()->gameObject().activeSelf()) << "a moderator edits the clan";
    window->_editButton.Get()->onClick().Invoke();
    auto* edit = MainMenu::Clans::ClanEditWindow::Instance();
    ASSERT_NE(edit, nullptr);
    edit->_newNameText.Get()->setText("Thaw");
    edit->_clanUpdateButton.Get()->onClick().Invoke();
    // The new name is awaited in the client's clan state, not in the edit window's field, so it
    // has gone through the change and not just been typed.
    EXPECT_TRUE(Until([] {
        const Clan* own = Clan::Instance();
        return own && own->CurrentClan() && own->CurrentClan()->Info.Name == "Thaw";
    })) << "the rename did not reach the clan";

    ASSERT_TRUE(window->_messageButton.Get()->gameObject().activeSelf()) << "a moderator writes to the clan";
    window->_messageButton.Get()->onClick().Invoke();
    auto* letter = MainMenu::Clans::ClanMessageWindow::Instance();
    ASSERT_NE(letter, nullptr);
    letter->HeaderText("Meet");
    letter->MessageText("At dusk");
    letter->transform().Find("Content/Send")->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    // Counts the inbox messages to one player whose raw JSON contains the text. Comparing with
    // exactly 1 catches a letter sent twice, and 0 catches one sent to the wrong player.
    const auto lettersTo = [this](const std::string& player, const std::string& text) {
        std::size_t count = 0;
        for (const InboxRoutes::Message& message : inbox->Messages()) {
            count += message.Recipient == player && message.Json.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    };
    EXPECT_TRUE(Until([&] { return lettersTo("player-2", "At dusk") == 1 && lettersTo("player-3", "At dusk") == 1; }))
        << "the letter goes to the other members";
    EXPECT_EQ(lettersTo(Me, "At dusk"), 0U);

    // The row is awaited again because the promotion and the rename have changed the clan since it
    // was last used. An elder is still below a moderator, so the kick button must be there.
    ASSERT_TRUE(Until([&] { return rowOf("player-3") && rowOf("player-3")->KickButtonActive(); }));
    rowOf("player-3")->_kickButton.Get()->onClick().Invoke();
    ASSERT_TRUE(confirm()) << "a kick asks first";
    EXPECT_TRUE(Until([&] { return !roleOf("player-3"); }));
    // The client's view has already lost the member; the backend's own list confirms that the kick
    // happened there too.
    const std::vector<std::string> members = clans->Members(clan);
    EXPECT_EQ(std::find(members.begin(), members.end(), "player-3"), members.end());
    // The letter carries a text key in place of a finished sentence, so the key is what the search
    // looks for. The founder must get no such letter.
    EXPECT_TRUE(Until([&] { return lettersTo("player-3", "INBOX_KICK_BODY") == 1; })) << "the kicked player is told";
    EXPECT_EQ(lettersTo("player-2", "INBOX_KICK_BODY"), 0U);
}

// A closed clan's join requests reach its officers' clan chat in the running client: the player, made an elder,
// takes one requester in and turns the other down, who alone is told by letter.
TEST_F(CardHelpStartupTest, AnElderTakesOneRequesterIntoTheClosedClanAndTurnsTheOtherDown) {
    // The nickname is the same as the id here. Both players are stored before the launch and stay
    // outside the clan until they ask to join.
    for (const char* player : {"player-3", "player-4"}) {
        players->AddReturningDevice(std::string("device-") + player)
            .SetDocument(std::string(R"({"UserId": ")") + player + R"(", "Nickname": ")" + player +
                             R"(", "Level": 4, "Tutorial_Big_State": 3})",
                         1);
    }
    clans->GateLettersIn(*inbox);
    std::string clan;
    Engine::Transform* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(InTheOwnClanTab(clan, page));
    auto* chat = page->gameObject().GetComponent<MainMenuClasses::View::ChatClasses::ChatView>();
    ASSERT_NE(chat, nullptr);
    // One request closes the clan and makes the player an elder. Both are needed: a closed clan
    // turns a join into a request, and an elder may answer it.
    ASSERT_EQ(Send(Giver, "PUT", "/clan/v1/" + clan,
                   R"({"EDIT_ACCESS_TYPE": "PRIVATE", "EDIT_MEMBER_PERMISSIONS": {"player-1": "ELDER"}})")
                  .StatusCode,
              200);
    // The join requests are sent only once the client knows its new role, so they reach a player
    // who already counts as an officer.
    ASSERT_TRUE(Until([] {
        const Clan* own = Clan::Instance();
        const Models::ClanMemberModel* self =
            own && own->CurrentClan() ? own->CurrentClan()->Info.FindClanMember(Me) : nullptr;
        return self && self->Role == Models::ClanMemberRole::Elder;
    }));
    std::map<std::string, std::string> requestOf;
    for (const char* player : {"player-3", "player-4"}) {
        // Each requester asks for itself. The status "REQUESTED" shows that the clan was closed in
        // time, as an outright join would leave nothing to accept or reject.
        const Engine::HttpResponse asked =
            Send(player, "PUT", "/clan/v2/" + clan + "/member",
                 R"({"playerId": ")" + std::string(player) + R"(", "clanId": ")" + clan + R"(", "invoker": "PLAYER"})");
        ASSERT_EQ(asked.StatusCode, 200);
        const nlohmann::json answer = nlohmann::json::parse(asked.Body);
        ASSERT_EQ(answer.value("status", ""), "REQUESTED") << asked.Body;
        requestOf[player] = answer["request"].value("GUID", "");
    }
    // Gives null both when the chat holds no message for the request and when the message is of
    // another kind. Asking HasMessageView first means GetMessageView is called just for a message
    // that exists.
    const auto viewOf =
        [chat](const std::string& request) -> MainMenuClasses::View::ChatClasses::ClanJoinRequestMessage* {
        return chat->HasMessageView(request)
                   ? dynamic_cast<MainMenuClasses::View::ChatClasses::ClanJoinRequestMessage*>(
                         &chat->GetMessageView(request))
                   : nullptr;
    };
    ASSERT_TRUE(Until([&] { return viewOf(requestOf["player-3"]) && viewOf(requestOf["player-4"]); }))
        << "the elder does not see the requests";

    viewOf(requestOf["player-3"])->_acceptButton.Get()->onClick().Invoke();
    viewOf(requestOf["player-4"])->_rejectButton.Get()->onClick().Invoke();
    // Three effects are awaited together: the accepted player is on the backend's list, and both
    // request messages have left the chat. After that, a missing player-4 is a result and not a
    // delay.
    ASSERT_TRUE(Until([&] {
        const std::vector<std::string> members = clans->Members(clan);
        return std::find(members.begin(), members.end(), "player-3") != members.end() &&
               !viewOf(requestOf["player-3"]) && !viewOf(requestOf["player-4"]);
    })) << "the answers did not land";
    const std::vector<std::string> members = clans->Members(clan);
    EXPECT_EQ(std::find(members.begin(), members.end(), "player-4"), members.end());
    std::vector<std::string> told;
    ASSERT_TRUE(Until([&] {
        // The list is rebuilt on each pass of the wait; otherwise messages seen in an earlier pass
        // would be counted again and the exact comparison below would fail.
        told.clear();
        for (const InboxRoutes::Message& message : inbox->Messages()) {
            told.push_back(message.Recipient);
        }
        return !told.empty();
    }));
    EXPECT_EQ(told, std::vector<std::string>{"player-4"}) << "only the one turned down is written to";
}

// The profile window's clan card, which no screen shows, woken in the open window: no clan, then the own clan with
// its leader looked up, and a failed lookup that leaves the leader out.
TEST_F(CardHelpStartupTest, TheProfileClanCardShowsNoClanOrTheOwnClanWithItsLeader) {
    using MainMenuClasses::View::ProfileWindowClasses::ProfileClanView;
    Launch();
    ASSERT_TRUE(BindSocket()) << "no push socket";
    using MainMenuClasses::View::ProfileWindowClasses::ProfileWindowManager;
    // The card sits inside the profile window, so that window must be open and done loading before
    // the card is looked up and woken.
    ProfileWindowManager::Instance()->Open(Me);
    ASSERT_TRUE(Until([] { return !ProfileWindowManager::Instance()->_profileWindows.at(0)->Loading(); }));
    auto* card = ProfileWindowManager::Instance()->_profileWindows.at(0)->GetComponentInChildren<ProfileClanView>(true);
    ASSERT_NE(card, nullptr);
    card->gameObject().SetActive(true);
    const ProfileModel& profile = *Profile::Instance()->CurrentProfile();
    // The card counts as shown when its content is fully opaque. This is the one signal used here
    // that a lookup has ended, whether it succeeded or failed.
    const auto shown = [card] { return card->_contentCanvasGroup->alpha() == 1.0F; };
    card->SetProfile(profile);
    ASSERT_TRUE(Until(shown));
    EXPECT_EQ(card->_clanNameText->text(), Localization::GetText("UI_PROFILE_PROFILE_TXT_NOGUILD"));
    EXPECT_EQ(card->_clanMembersCountText->text(), "");
    EXPECT_FALSE(card->__viewGuildButton->activeSelf());

    std::string clan;
    // The name holds markup on purpose: the card must show the tags as plain characters, not turn
    // the name italic.
    ASSERT_NO_FATAL_FAILURE(JoinFoundedClan("<i>Frost</i>", clan));
    card->SetProfile(profile);
    // SetProfile has to hide the card at once. The waits that follow depend on it, since a card
    // still visible from the last lookup would end them before the new content is there.
    EXPECT_FALSE(shown()) << "hidden while it loads";
    ASSERT_TRUE(Until(shown));
    EXPECT_EQ(card->_clanNameText->text(), Engine::TextMarkup::Escape("<i>Frost</i>")) << "a clan's name is no markup";
    EXPECT_EQ(card->_clanLeaderNameText->text(), "Two");
    // The founder and the player make 2 members, out of the clan's 50 places.
    EXPECT_EQ(card->_clanMembersCountText->text(), "2/50");
    EXPECT_TRUE(card->__viewGuildButton->activeSelf());
    card->OnViewGuildPressed();
    auto* information = MainMenu::Clans::ClanInformationWindow::Instance();
    ASSERT_NE(information, nullptr);
    EXPECT_TRUE(Until([information] { return information->MemberItems().size() == 2; }))
        << "the clan's window shows its members";
    information->HideWindow();

    // Makes the backend answer profile reads with status 500, so that the leader's name cannot be
    // looked up while the clan's own data still can.
    backend.InjectFault("GET", "/profile/v1", BackendFault{0, 500, {}, false, 0});
    card->SetProfile(profile);
    ASSERT_TRUE(Until(shown));
    // The name was "Two" a moment ago, so an empty text also proves that the old leader is
    // cleared. The member count does not come from the failed profile lookup and stays at 2/50.
    EXPECT_EQ(card->_clanLeaderNameText->text(), "") << "a failed lookup names no leader";
    EXPECT_EQ(card->_clanMembersCountText->text(), "2/50");
}

} // namespace
} // namespace VT
