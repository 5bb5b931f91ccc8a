/*
 * Drives the squad window's chat through a real menu scene and a test backend, and checks what
 * ends up on screen, in requests and in analytics. Joining a squad starts a chat and requests its
 * newest page; pages, pushes and direct HandleMessage calls then become message views keyed by
 * message id and ordered by index. Most tests therefore start with Join and Settle, because a page
 * still on its way would change the views or block the next request. Tests that run several cases
 * on one scene call Dispose between them to empty the views. Private-looking fields of the chat
 * are read and set directly to choose page sizes, thresholds and limits. The time label test
 * stands apart and needs no scene.
 */
#include "menu/squads/chat/ChatHandlers.h"
#include "menu/squads/chat/ChatView.h"

#include "app/AnalyticsHub.h"
#include "core/observables/ObservableCollection.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/services/AnalyticsUtils.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/squads/SquadUnit.h"
#include "menu/squads/SquadsWindow.h"
#include "menu/squads/test/SquadsFixture.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::SquadsWindow::FullSquadPlayerView;
using MainMenuClasses::SquadsWindow::SquadsWindowPresenter;
using MainMenuClasses::View::ChatClasses::ChatMessage;
using MainMenuClasses::View::ChatClasses::ChatView;
using MainMenuClasses::View::ChatClasses::CreatedTimeTextView;
using MainMenuClasses::View::ChatClasses::NewMessageHandler;
using MainMenuClasses::View::ChatClasses::PostDeckMessageHandler;
using MainMenuClasses::View::ChatClasses::PostMessage;
using MainMenuClasses::View::ChatClasses::TextMessageHandler;
using Models::ChatType;
using SystemMessageType = DataContainers::SystemMessageType;
using Testing::Dt;

// The letters are lower case on purpose: a later test sends a page for "SQ-7" and expects the chat
// to take it as the same squad.
constexpr const char* SquadId = "sq-7";

// Fills the fields shared by the chat models and leaves the kind's own fields at their defaults,
// so a test sets just what its case is about. CreatedAt is the moment of the call, so two items
// made in a row can differ slightly in time; a test that depends on time must set it itself.
template <class M>
std::shared_ptr<M> Item(std::string id, std::int32_t index, ChatType type = ChatType::Squad,
                        std::string chatId = SquadId) {
    auto model = std::make_shared<M>();
    model->Id = std::move(id);
    model->Index = index;
    model->ChatType = type;
    model->ChatId = std::move(chatId);
    model->CreatedAt = DateTime::UtcNow();
    return model;
}

std::shared_ptr<Models::PlayerChatMessageModel> Text(std::string id, std::int32_t index, std::string sender,
                                                     std::string text) {
    auto model = Item<Models::PlayerChatMessageModel>(std::move(id), index);
    model->SenderId = std::move(sender);
    // Copied from the model and not from `sender`, which was moved from on the line above and no
    // longer holds a dependable value.
    model->SenderName = model->SenderId;
    model->Text = std::move(text);
    return model;
}

// The squad window's chat as the client's menu assembles it, the player "me" with "a" and "b" in the squad
// "sq-7" on the test backend's chat routes.
struct SquadChatTest : Testing::SquadsFixture {
    // Plain pointers into the loaded scene. A test that destroys one of the two components sets
    // its pointer to null, so nothing later in the fixture can follow it.
    Engine::GameObject* canvas = nullptr;
    ChatView* chat = nullptr;
    NewMessageHandler* unread = nullptr;

    void SetUp() override {
        SquadsFixture::SetUp();
        // Preferences outlive a scene, so they are wiped before and after each test; otherwise a
        // value saved by one test, such as a last read message, could change the unread count of
        // the next.
        Engine::PlayerPrefs::DeleteAll();
        Engine::GameObject::Create("Badges").AddComponent<Shell::MenuNotificationSystem>();
        canvas = Testing::LoadMenuScene(runtime, "SquadChatMenu",
                                        [](Engine::GameObject& menu) { MainMenu::AddSquadUnit(menu); });
        // A fatal failure during SetUp makes GoogleTest skip the test's body, so the tests use
        // `chat` and `unread` without checking them again. TearDown still runs in that case.
        ASSERT_NE(canvas, nullptr);
        SquadsWindowPresenter* presenter = SquadsWindowPresenter::Instance();
        ASSERT_NE(presenter, nullptr);
        chat = presenter->GetComponent<ChatView>();
        unread = presenter->GetComponent<NewMessageHandler>();
        ASSERT_NE(chat, nullptr) << "the squad window hosts the squad chat";
        ASSERT_NE(unread, nullptr);
        // Gives the new scene's components a few frames to run before a test acts on them.
        runtime.RunFrames(3, Dt);
    }
    void TearDown() override {
        // The scene goes before the base fixture is torn down, as its components were built on the
        // runtime and services that the base sets up.
        Engine::Object::DestroyImmediate(canvas);
        Engine::PlayerPrefs::DeleteAll();
        SquadsFixture::TearDown();
    }
    // The backend learns the members first, because setting the current squad at once asks for a
    // page and the backend refuses a reader who is not a member. `players` is copied for the
    // backend and moved only at its last use. The page is still outstanding on return, so callers
    // that need a quiet chat follow with Settle.
    void Join(std::vector<std::string> players = {"me", "a", "b"}) {
        chats->SetMembers("squad", SquadId, players);
        auto model = Testing::MakeSquad(std::move(players));
        model->Id = SquadId;
        squad->SetCurrentSquad(model, "me");
    }
    // Runs frames until no page is outstanding, whether it came or was refused. The result is
    // false if that did not happen within the helper's limit, so callers assert it.
    bool Settle() {
        return Testing::RunFramesUntil(runtime, [this] { return !chat->AwaitingMessages(); });
    }
    // The registered views' indexes in their order on screen.
    std::vector<std::int32_t> Shown() const {
        // Walks the holder's children, so the result is the order on screen and not the order of
        // arrival. Children without a ChatMessage are skipped and do not disturb the expected
        // lists.
        std::vector<std::int32_t> indexes;
        Engine::Transform& holder = *chat->_messagesHolder.Get();
        for (int i = 0; i < holder.childCount(); ++i) {
            if (auto* view = holder.GetChild(i)->gameObject().GetComponent<ChatMessage>()) {
                indexes.push_back(view->Index);
            }
        }
        return indexes;
    }
    // The id must already have a view; a test that is unsure asks HasMessageView first.
    std::string MessageText(const std::string& id) const { return chat->GetMessageView(id)._messageText.Get()->text(); }
};

// Five lines get the indexes 0 to 4. With a page size of 2 the first page brings 3 and 4, and the
// second, starting after the two views held, brings 1 and 2. Index 0 is left for the message
// handed in by hand.
TEST_F(SquadChatTest, PagesLoadNewestFirstAndOlderPagesGoAboveInIndexOrder) {
    chats->SetMembers("squad", SquadId, {"me", "a", "b"});
    for (int i = 1; i <= 5; ++i) {
        chats->Say("squad", SquadId, "a", "A", "line " + std::to_string(i));
    }
    // Must be set before Join, since joining sends the first request with this size.
    chat->_chatLoadCount = 2;
    // Joining makes the window begin the chat: the newest page comes.
    Join();
    ASSERT_TRUE(chat->AwaitingMessages());
    ASSERT_TRUE(Settle());
    // The backend numbers a chat's items from 0.
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{3, 4}));
    // The next page starts after the views held and goes above them.
    chat->GetMessages(Transport::ChatMessageSorting::NewestToOldest,
                      static_cast<std::int32_t>(chat->MessageViewCount()));
    // Counted after the first call, so its own request is already included and a second one would
    // show as a difference. The flag is still set because no frame has run in between.
    const std::size_t asked = RequestsTo("/chat/v1/group/");
    chat->GetMessages(Transport::ChatMessageSorting::NewestToOldest, 0);
    EXPECT_EQ(RequestsTo("/chat/v1/group/"), asked) << "a page while one is outstanding is not asked";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 2, 3, 4}));

    // A message with the newest index goes to the bottom; an older one to the top.
    chat->HandleMessage(*Text("same", 4, "a", "again"));
    chat->HandleMessage(*Text("old", 0, "a", "first"));
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 4}));
    EXPECT_EQ(MessageText("same"), "again");
    chat->HandleMessage(*Text("old", 0, "a", "first"));
    EXPECT_EQ(chat->MessageViewCount(), 6u) << "one view per message id";
}

TEST_F(SquadChatTest, AFailedPageOrAChangeOfSquadLetsPagesLoadAgain) {
    // The backend refuses a non-member's read: no page event comes.
    chats->SetMembers("squad", SquadId, {"a", "b"});
    // The squad is set by hand because Join would also make "me" a member on the backend, and the
    // read would then succeed.
    auto model = Testing::MakeSquad({"me", "a", "b"});
    model->Id = SquadId;
    squad->SetCurrentSquad(model, "me");
    ASSERT_TRUE(chat->AwaitingMessages());
    ASSERT_TRUE(Settle()) << "a refused page clears the outstanding flag";

    chats->SetMembers("squad", SquadId, {"me", "a", "b"});
    chats->Say("squad", SquadId, "a", "A", "hello");
    // Begins the chat again without a change of squad. It can send a request only because the
    // refused page released the outstanding flag; with the flag stuck, the one stored line would
    // never appear.
    chat->Initialize();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(chat->MessageViewCount(), 1u);

    // A page asked for a chat that ended is ignored when it comes; the reset lets the next chat load.
    chat->Initialize();
    // Called with the request still on its way, as no frame ran since Initialize. The flag must
    // drop here at once and not wait for the answer.
    chat->Dispose();
    EXPECT_FALSE(chat->AwaitingMessages());
    EXPECT_EQ(chat->MessageViewCount(), 0u);
}

// Events are raised directly on the chat service, which lets a case carry any chat type and id
// without the backend. A page must match in both: the clan's page fails by type although its id is
// right, and "sq-8" fails by id.
TEST_F(SquadChatTest, OnlyPagesAndPushesOfThePanelsOwnChatAreTaken) {
    Join();
    ASSERT_TRUE(Settle());
    Transport::ChatService* service = MainMenuClasses::View::ChatClasses::Chats();
    ASSERT_NE(service, nullptr);
    struct Case {
        const char* Name;
        ChatType Type;
        std::string ChatId;
        std::size_t Views;
    };
    const std::vector<Case> pages = {
        {"the clan's page", ChatType::Clan, SquadId, 0},
        {"another squad's page", ChatType::Squad, "sq-8", 0},
        {"this squad's page, its id in other letters", ChatType::Squad, "SQ-7", 1},
    };
    for (const Case& c : pages) {
        // Empties the views so that each count starts from zero. The chat keeps hearing the
        // service afterwards, as the third case gains its view after this call.
        chat->Dispose();
        Transport::ChatService::ChatList list{Text(std::string("m-") + c.Name, 3, "a", "x")};
        service->OnChatMessagesReceived.Invoke(c.Type, c.ChatId, Transport::ChatMessageSorting::NewestToOldest, 0, 20,
                                               list);
        EXPECT_EQ(chat->MessageViewCount(), c.Views) << c.Name;
    }
    // A push of the squad while the chat is closed badges the squad button.
    chat->Dispose();
    // The singleton that the fixture's "Badges" object holds. The subscription is made after the
    // pages were handled, so `added` records just what the pushes below cause.
    auto* badges = Shell::MenuNotificationSystem::Instance();
    std::vector<Shell::MenuNotificationKey> added;
    badges->OnElementAdded().Subscribe(
        {[&](std::shared_ptr<const Shell::MenuNotification> badge) { added.push_back(badge->Key); }});
    service->OnDynamicChatReceived.Invoke(*Text("psst", 9, "a", "psst"));
    EXPECT_EQ(chat->MessageViewCount(), 1u);
    EXPECT_EQ(added, (std::vector<Shell::MenuNotificationKey>{Shell::MenuNotificationKey::BATTLE_TEAMBATTLE}));
    // Opened, the chat takes the badges away and a push adds none.
    chat->Open();
    // Clears the badge recorded for the first push, so the list shows only what is added while the
    // chat is open.
    added.clear();
    service->OnDynamicChatReceived.Invoke(*Text("psst 2", 10, "a", "psst"));
    service->OnDynamicChatReceived.Invoke(*Item<Models::PlayerChatMessageModel>("other", 11, ChatType::Squad, "sq-8"));
    // "psst" and "psst 2" have views; the push for "sq-8" has none, though it came through the
    // same event.
    EXPECT_EQ(chat->MessageViewCount(), 2u);
    EXPECT_TRUE(added.empty());
}

// The seven models carry the indexes 1 to 7, so the indexes shown tell which kinds got a view: the
// text (1), the latency notice (3) and the friend suggestion (4). The reference, the help request,
// the join request and the kick notice without its ids get none, and must not break the handling
// of the others.
TEST_F(SquadChatTest, EachKindOfItemGetsItsOwnViewAndNamesAndTextsAreNotMarkup) {
    Join();
    ASSERT_TRUE(Settle());
    auto text = Text("t", 1, "a", "<b>hi</b>");
    text->SenderName = "<i>A</i>";
    auto ref = Item<Models::MessageRefMessageModel>("ref", 2);
    auto latency = Item<Models::ProhibitedLatencyMessageModel>("lat", 3);
    latency->SenderName = "<b>B</b>";
    auto recommended = Item<Models::AddFriendMessageModel>("add", 4);
    recommended->SenderName = "A";
    recommended->AddUserName = "<u>C</u>";
    recommended->AddUserRating = 1200;
    auto help = Item<Models::HelpNotificationModel>("help", 5);
    help->Type = SystemMessageType::ClanHelpRequest;
    auto join = Item<Models::JoinRequestNotificationModel>("join", 6);
    join->Type = SystemMessageType::ClanJoinRequest;
    // A kick notice that lacks the kick's ids.
    auto plainKick = Item<Models::PlayerChatNotificationModel>("kick", 7);
    plainKick->Type = SystemMessageType::PlayerKickedSquad;
    for (const auto& model :
         std::vector<std::shared_ptr<Models::ChatModel>>{text, ref, latency, recommended, help, join, plainKick}) {
        chat->HandleMessage(*model);
    }
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 3, 4}));
    // Compared with the escaped form and not the raw string, since the text component reads tags.
    // A player's "<b>" has to appear as typed.
    EXPECT_EQ(MessageText("t"), Engine::TextMarkup::Escape("<b>hi</b>"));
    EXPECT_EQ(chat->GetMessageView("t")._senderNameText.Get()->text(), Engine::TextMarkup::Escape("<i>A</i>"));
    EXPECT_EQ(chat->GetMessageView("lat")._textFormat, "UI_BATTLE_TEAM_TXT_LATENCY");
    EXPECT_EQ(chat->GetMessageView("lat")._nicknames,
              (std::vector<std::string>{Engine::TextMarkup::Escape("<b>B</b>")}));
    // Only the name part is escaped. The colour and sprite tags around the rating are the chat's
    // own markup and must stay active, so escaping the finished string would be wrong here.
    EXPECT_EQ(
        chat->GetMessageView("add")._nicknames,
        (std::vector<std::string>{"A", Engine::TextMarkup::Escape("<u>C</u>") + " <color=#F5FBB7> <sprite=0>1200"}));
    EXPECT_EQ(chat->GetMessageView("add").AddUserId, recommended->AddUserId);
}

// The row's object name shows which look was chosen. The sender "ME" counts as the player "me" for
// a text, but for a deck the ids must match letter for letter, so "d2" gets the other players'
// row.
TEST_F(SquadChatTest, OwnMessagesUseTheOwnLookWithTheSenderIdInAnyCaseButDecksOnlyExactly) {
    Join();
    ASSERT_TRUE(Settle());
    struct Case {
        const char* Name;
        std::shared_ptr<Models::ChatModel> Model;
        const char* Row;
    };
    auto deck = [](std::string id, std::string sender) {
        auto model = Item<Models::DeckChatMessageModel>(std::move(id), 1);
        model->SenderId = std::move(sender);
        model->Deck = {"c1", "c2"};
        return model;
    };
    const std::vector<Case> cases = {
        {"own text", Text("t1", 1, "me", "x"), "OwnMessage"},
        {"own text, id in capitals", Text("t2", 2, "ME", "x"), "OwnMessage"},
        {"another's text", Text("t3", 3, "a", "x"), "Message"},
        {"own deck", deck("d1", "me"), "OwnDeck"},
        {"own deck, id in capitals", deck("d2", "ME"), "Deck"},
    };
    for (const Case& c : cases) {
        chat->HandleMessage(*c.Model);
        EXPECT_EQ(chat->GetMessageView(c.Model->Id).gameObject().name(), c.Row) << c.Name;
    }
    // A deck post is shown with avatar 1 and the title naming the poster.
    auto* post = dynamic_cast<PostMessage*>(&chat->GetMessageView("d1"));
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->MessageId, "d1");
}

// A posted deck is drawn as cards, one in the view of each position the deck fills; the rest stay hidden.
TEST_F(SquadChatTest, ADeckPostDrawsEachCardInTheViewOfItsPlaceAndAveragesOverTheIds) {
    // Card data is read from files, so the test points the resources at a temporary folder with
    // five cards while the two posts are handled. An id without data, "gone", keeps its place
    // empty and still counts in the average: (3 + 3 + 0 + 3 + 3 + 7) / 6 = 3.17, shown as 3.2.
    Join();
    ASSERT_TRUE(Settle());
    Engine::Testing::TempDir root;
    auto model = Item<Models::DeckChatMessageModel>("d1", 1);
    model->SenderId = "a";
    // 19 over the six ids: 3.2; "gone" is not in the game data.
    for (auto [id, mana] :
         {std::pair{"c1", 3}, std::pair{"c2", 3}, std::pair{"c3", 3}, std::pair{"c4", 3}, std::pair{"c5", 7}}) {
        root.Write(std::string("DataContainers/Server/Cards/") + id + ".json",
                   std::string(R"({"$type": "VT.DataContainers.WeaponCardServerData, VT.DataContainer", "Id": ")") +
                       id + R"(", "ManaCost": )" + std::to_string(mana) + "}");
    }
    model->Deck = {"c1", "c2", "gone", "c3", "c4", "c5"};
    // One card more than the post has views: the last is counted, not drawn.
    auto longer = Item<Models::DeckChatMessageModel>("d2", 2);
    longer->SenderId = "a";
    longer->Deck = {"c1", "c2", "c3", "c4", "c5", "c1", "c2", "c3", "c4"};
    // Kept to put the root back later. Changing the root is not enough by itself: loaded resources
    // and the registry still hold the former data, so both are dropped after each switch.
    const std::string before = Engine::Resources::Root();
    Engine::Resources::SetRoot(root.Path().string());
    Engine::Resources::UnloadAll();
    VT::Testing::SimulateSoftReset(&Engine::TypeOf<RegistryData>());
    // Both posts are handled while the temporary root is in force, because the cards must be found
    // then. The assertions wait until the root is restored, since a failed ASSERT leaves the test
    // at once and would pass the changed root on to the next one.
    chat->HandleMessage(*model);
    chat->HandleMessage(*longer);
    Engine::Resources::SetRoot(before);
    Engine::Resources::UnloadAll();
    VT::Testing::SimulateSoftReset(&Engine::TypeOf<RegistryData>());
    auto* post = dynamic_cast<PostMessage*>(&chat->GetMessageView("d1"));
    ASSERT_NE(post, nullptr);
    std::vector<std::string> drawn;
    for (const auto& card : post->_cardsView) {
        // A view counts as drawn if its icon is enabled and it holds a card; otherwise it gives an
        // empty text. That keeps the list one entry per view, so a gap shows in its place.
        drawn.push_back(card->_icon->enabled() && card->ShownCard() ? card->ShownCard()->Id : "");
    }
    // The third place is empty for "gone" and the last two because the deck has six ids for eight
    // views. "c3" stays in the fourth place and does not move up into the gap.
    EXPECT_EQ(drawn, (std::vector<std::string>{"c1", "c2", "", "c3", "c4", "c5", "", ""}));
    EXPECT_EQ(post->_avgManaCountText->text(), "3.2");
    auto* full = dynamic_cast<PostMessage*>(&chat->GetMessageView("d2"));
    ASSERT_NE(full, nullptr);
    ASSERT_EQ(full->_cardsView.size(), 8u);
    // The eighth id is "c3"; the ninth, "c4", has no view but still adds its cost. Five cards make
    // 19 and the next four 12, so the average is 31 / 9 = 3.44, shown as 3.4.
    EXPECT_EQ(full->_cardsView.back()->ShownCard()->Id, "c3");
    EXPECT_EQ(full->_avgManaCountText->text(), "3.4") << "31 over the nine ids";
}

// The sender's position in the squad's list picks the colours, but only with all three places
// filled. "b" is third and gets place 2; in a squad of two nobody is coloured; "B" matches no
// member because this lookup is exact about letters.
TEST_F(SquadChatTest, AFullSquadsMessagesAreColouredByTheirSendersPlace) {
    // Place -1: the look stays as made.
    for (const auto& [players, sender, place] :
         std::vector<std::tuple<std::vector<std::string>, std::string, std::int32_t>>{{{"me", "a", "b"}, "b", 2},
                                                                                      {{"me", "a", "b"}, "me", 0},
                                                                                      {{"me", "a"}, "a", -1},
                                                                                      {{"me", "a", "b"}, "B", -1}}) {
        Join(players);
        // The cases reuse the id "x", and a message whose id already has a view gets no new one.
        // Without clearing, a later case would look at the colours of the first.
        chat->Dispose();
        chat->HandleMessage(*Text("x", 1, sender, "hi"));
        ChatMessage& view = chat->GetMessageView("x");
        auto* look = view.GetComponent<FullSquadPlayerView>();
        ASSERT_NE(look, nullptr) << "the client's message rows have a look by place";
        ASSERT_EQ(look->_frameImages.size(), 1u);
        // For place -1 this becomes a huge number, which does no harm as the conditionals below
        // reach at() only for places from 0 up.
        const auto at = static_cast<std::size_t>(place);
        EXPECT_EQ(view._senderNameText->color(), place < 0 ? Engine::Color::white : look->_nicknameColors.at(at))
            << sender << " of " << players.size();
        EXPECT_EQ(look->_frameImages[0]->color(), place < 0 ? Engine::Color::white : look->_frameColors.at(at))
            << sender << " of " << players.size();
    }
}

// Keeps each analytics event as its id and its properties' texts.

TEST_F(SquadChatTest, ADeckOfSixOrMoreCardsIsSharedToTheSquadChat) {
    Testing::EventsHub hub;
    // The player stands in the middle on purpose: value_a and value_b must then be "a" and "b",
    // which shows that the player is left out and the rest keep the squad's order.
    Join({"a", "me", "b"});
    ASSERT_TRUE(Settle());
    auto* decks = chat->GetComponent<PostDeckMessageHandler>();
    for (const auto& [cards, sent] : std::vector<std::pair<std::vector<std::string>, bool>>{
             {{"c1", "c2", "c3", "c4", "c5"}, false}, {{"c1", "c2", "c3", "c4", "c5", "c6"}, true}}) {
        static_cast<ObservableCollection<std::string>&>(me->ActiveCardsIds()).SetData(cards);
        const std::string path = std::string("/chat/v1/group/squad/") + SquadId + "/message";
        // Requests and events add up over the cases, so the request count is compared with its
        // value before this case and the events are cleared.
        const std::size_t before = RequestsTo(path);
        hub.Events.clear();
        decks->SendDecks();
        if (sent) {
            // Waits for the backend to hold the message, which proves that it arrived and not just
            // that a request was made.
            ASSERT_TRUE(Testing::RunFramesUntil(runtime, [&] { return chats->Items("squad", SquadId).size() == 1; }));
            EXPECT_EQ(RequestsTo(path), before + 1);
            EXPECT_NE(chats->Items("squad", SquadId)[0].find("c6"), std::string::npos) << "the six ids are sent";
            // The other members in squad order, the ids joined by dots.
            const AnalyticTexts share = {
                {"channel_id", SquadId}, {"msg_type", "deck_share"},          {"value_a", "a"},
                {"value_b", "b"},        {"msg_length", "c1.c2.c3.c4.c5.c6"}, {"in_serching", "False"}};
            EXPECT_EQ(hub.Events, (std::vector<std::pair<std::string, AnalyticTexts>>{{"chat", share}}));
        } else {
            // With five cards there is no event to wait for, so a few frames pass to give an
            // unwanted request the chance to show.
            runtime.RunFrames(10, Dt);
            EXPECT_EQ(RequestsTo(path), before) << cards.size() << " cards";
            EXPECT_TRUE(hub.Events.empty()) << "nothing shared, nothing logged";
        }
    }
}

// A squad of the player alone names no other member; a text message reports its length in characters.
TEST_F(SquadChatTest, TheChatEventOfASquadAloneNamesNoOtherMemberAndATextCountsItsCharacters) {
    Testing::EventsHub hub;
    Join({"me"});
    // The accented letter takes two bytes in UTF-8, so the text has six bytes but five characters.
    // The expected "5" therefore tells the two ways of counting apart. The missing members are
    // reported as "0".
    AnalyticsClasses::AnalyticsUtils::LogSquadChatMessageEvent(*squad->CurrentSquad(), "h\u00e9llo");
    const AnalyticTexts text = {{"channel_id", SquadId}, {"msg_type", "text_message"}, {"value_a", "0"},
                                {"value_b", "0"},        {"msg_length", "5"},          {"in_serching", "False"}};
    EXPECT_EQ(hub.Events, (std::vector<std::pair<std::string, AnalyticTexts>>{{"chat", text}}));
}

TEST_F(SquadChatTest, ANoticeIsRewrittenInANewLanguageAndAPlayersLineIsNot) {
    Join();
    ASSERT_TRUE(Settle());
    auto latency = Item<Models::ProhibitedLatencyMessageModel>("lat", 1);
    latency->SenderName = "B";
    chat->HandleMessage(*latency);
    chat->HandleMessage(*Text("t", 2, "a", "hi"));
    // No text is loaded for this key yet, so the key itself is shown and the name has no place to
    // appear.
    ASSERT_EQ(MessageText("lat"), "UI_BATTLE_TEAM_TXT_LATENCY");
    std::string notice;
    std::string line;
    {
        // The added text is in force while this object lives. The notice is rebuilt from its key
        // and stored name, so "{0} lags" with "B" becomes "B lags"; the player's line has no key
        // and stays "hi".
        const Testing::LanguageTexts texts(R"(, "UI_BATTLE_TEAM_TXT_LATENCY": "{0} lags")");
        // Both texts are copied out before Dispose removes the views, and are checked after the
        // block. The frame that follows lets the removed views be freed before `texts` ends and
        // the language changes back.
        notice = MessageText("lat");
        line = MessageText("t");
        // Views gone with the chat hear the language no more.
        chat->Dispose();
        runtime.RunFrames(1, Dt);
    }
    EXPECT_EQ(notice, "B lags");
    EXPECT_EQ(line, "hi");
}

TEST_F(SquadChatTest, NoticesShowLoadingUntilTheNamesComeAndEachKickNamesItsPlayersInItsOrder) {
    // The names are known to the backend alone. The client has just the ids, so a notice starts
    // with placeholders and is filled in when the lookups answer.
    AddPlayer("a", "Alice");
    AddPlayer("b", "Bob");
    Join();
    ASSERT_TRUE(Settle());
    // In both kinds of kick "a" (Alice) is the kicker and "b" (Bob) the kicked. The squad's text
    // names the kicker first, the clan's text the kicked first, so the same ids give opposite
    // orders.
    auto kicked = [](std::string id, SystemMessageType type) {
        auto model = Item<Models::KickedChatNotificationModel>(std::move(id), 1);
        model->Type = type;
        model->KickerId = "a";
        model->KickedId = "b";
        return model;
    };
    // The key depends on how the two roles compare. Elder to Administrator is a promotion,
    // Moderator to Elder a demotion, and an unchanged role also takes the demotion text. The
    // role's name needs no lookup and is there from the start, between the two placeholders.
    auto role = [](std::string id, DataContainers::ClanMemberRole from, DataContainers::ClanMemberRole to) {
        auto model = Item<Models::RoleChangedChatNotificationModel>(std::move(id), 2);
        model->Type = SystemMessageType::ClanRoleChange;
        model->PlayerId = "b";
        model->ActorId = "a";
        model->PreviousRole = from;
        model->NewRole = to;
        return model;
    };
    auto joined = Item<Models::PlayerChatNotificationModel>("joined", 3);
    joined->Type = SystemMessageType::PlayerJoinedSquad;
    joined->PlayerId = "b";
    using Role = DataContainers::ClanMemberRole;
    struct Case {
        std::shared_ptr<Models::ChatModel> Model;
        const char* Key;
        // `Loading` is what the notice holds right after it is handled, `Named` what it holds once
        // the lookups have answered.
        std::vector<std::string> Loading;
        std::vector<std::string> Named;
    };
    const std::vector<Case> cases = {
        {kicked("squad kick", SystemMessageType::PlayerKickedSquad),
         "UI_BATTLE_TEAM_TXT_PLAYERKICKED",
         {"Loading", "Loading"},
         {"Alice", "Bob"}},
        {kicked("clan kick", SystemMessageType::PlayerKickedClan),
         "UI_SOCIAL_GUILD_CHAT_KICK",
         {"Loading", "Loading"},
         {"Bob", "Alice"}},
        {role("demoted", Role::Moderator, Role::Elder),
         "UI_SOCIAL_GUILD_CHAT_DEMOTION",
         {"Loading", "UI_SOCIAL_GUILD_RANG_ELDER", "Loading"},
         {"Bob", "UI_SOCIAL_GUILD_RANG_ELDER", "Alice"}},
        {role("same role", Role::Elder, Role::Elder),
         "UI_SOCIAL_GUILD_CHAT_DEMOTION",
         {"Loading", "UI_SOCIAL_GUILD_RANG_ELDER", "Loading"},
         {"Bob", "UI_SOCIAL_GUILD_RANG_ELDER", "Alice"}},
        {role("promoted", Role::Elder, Role::Administrator),
         "UI_SOCIAL_GUILD_CHAT_PROMOTION",
         {"Loading", "UI_SOCIAL_GUILD_RANG_ADMIN", "Loading"},
         {"Bob", "UI_SOCIAL_GUILD_RANG_ADMIN", "Alice"}},
        {joined, "UI_BATTLE_TEAM_TXT_ENTERED_LOBBY", {"Loading"}, {"Bob"}},
    };
    // No frame runs in this loop, so no answer can come in and the placeholders are certain to be
    // seen. The names are awaited in a second loop for that reason.
    for (const Case& c : cases) {
        chat->HandleMessage(*c.Model);
        ASSERT_TRUE(chat->HasMessageView(c.Model->Id)) << c.Model->Id;
        ChatMessage& view = chat->GetMessageView(c.Model->Id);
        EXPECT_EQ(view._textFormat, c.Key) << c.Model->Id;
        EXPECT_EQ(view._nicknames, c.Loading) << c.Model->Id;
    }
    for (const Case& c : cases) {
        ChatMessage& view = chat->GetMessageView(c.Model->Id);
        EXPECT_TRUE(Testing::RunFramesUntil(runtime, [&] { return view._nicknames == c.Named; })) << c.Model->Id;
    }
    // A kick whose kicker the backend does not know keeps both placeholders.
    auto unknown = kicked("unknown kicker", SystemMessageType::PlayerKickedSquad);
    unknown->KickerId = "nobody";
    chat->HandleMessage(*unknown);
    // Read before any frame runs. Waiting for the count to grow shows that a lookup went out, and
    // the 30 frames give its answer time to arrive, so the placeholders are not merely those of a
    // lookup that never began. "b" is known, yet the notice is not filled in by half.
    const std::size_t lookups = RequestsTo("/profile/v1");
    ASSERT_TRUE(Testing::RunFramesUntil(runtime, [&] { return RequestsTo("/profile/v1") > lookups; }));
    runtime.RunFrames(30, Dt);
    EXPECT_EQ(chat->GetMessageView("unknown kicker")._nicknames, (std::vector<std::string>{"Loading", "Loading"}));
}

TEST_F(SquadChatTest, AtTheEndOfADragNearTheTopAnOlderPageLoadsWhileViewsAreHeldBelowTheMaximum) {
    Join();
    ASSERT_TRUE(Settle());
    ScrollRectEx& scroll = *chat->_scrollRect.Get();
    Engine::RectTransform& viewport = *scroll.viewport();
    viewport.setSizeDelta({100, 100});
    // The content is made twice as high as the viewport so that there is something to scroll;
    // without that range the positions set below would mean nothing.
    scroll.content()->setSizeDelta({100, viewport.rect().height * 2});
    chat->_chatLoadThreshold = 0.25F;
    chat->_chatMessagesMaxCount = 3;
    int scrolled = 0;
    chat->OnScrolled.Subscribe({[&] { ++scrolled; }});
    struct Case {
        int Views;
        float Position;
        bool Loads;
    };
    // Position 1 is the top and the threshold is 0.25, so a page loads above 0.75: 0.875 does,
    // exactly 0.75 does not. The number of views must lie between 1 and 2 here, since none means
    // there is nothing to continue from and 3 is the maximum. The fractions are exact in binary,
    // which makes the edge case dependable.
    for (const Case& c : {Case{0, 1.0F, false}, Case{1, 1.0F, true}, Case{2, 1.0F, true}, Case{3, 1.0F, false},
                          Case{1, 0.75F, false}, Case{1, 0.875F, true}, Case{1, 0.5F, false}}) {
        chat->Dispose();
        for (int i = 0; i < c.Views; ++i) {
            chat->HandleMessage(*Text("v" + std::to_string(i), i, "a", "x"));
        }
        // Set after the messages are added, as new views can move the content. The assertion below
        // confirms that the position held before the handler reads it.
        scroll.setVerticalNormalizedPosition(c.Position);
        ASSERT_FLOAT_EQ(scroll.verticalNormalizedPosition(), c.Position);
        scrolled = 0;
        chat->ScrolledHandler();
        EXPECT_EQ(chat->AwaitingMessages(), c.Loads) << c.Views << " views at " << c.Position;
        EXPECT_EQ(scrolled, 1) << "every drag's end is told";
        // Finishes the page this case may have started, so its flag cannot be taken for a request
        // of the next case.
        ASSERT_TRUE(Settle());
    }
}

TEST_F(SquadChatTest, TheBottomAndInsideTestsMeasureTheContentAndViewsAgainstTheViewport) {
    ScrollRectEx& scroll = *chat->_scrollRect.Get();
    Engine::RectTransform& viewport = *scroll.viewport();
    Engine::RectTransform& content = *scroll.content();
    chat->_newMessageThreshold = 10;
    // Places the content's bottom edge `offset` above the viewport's position (negative: below).
    const auto place = [&](float offset) {
        const float bottom = content.GetWorldCorners()[0].y;
        Engine::Vector3 at = content.position();
        at.y += viewport.position().y + offset - bottom;
        content.setPosition(at);
    };
    struct Case {
        float Offset;
        bool Bottom;
    };
    // The chat counts as at the bottom from just under 10 below the viewport's position, the
    // threshold set above, to a small tolerance above it. The lower limit itself is out (-10),
    // 0.04 above is still in, and 0.0625 is out.
    for (const Case& c : {Case{0.0F, true}, Case{0.04F, true}, Case{0.0625F, false}, Case{5.0F, false},
                          Case{-9.5F, true}, Case{-10.0F, false}, Case{-10.5F, false}}) {
        place(c.Offset);
        EXPECT_EQ(chat->IsBottomViewport(), c.Bottom) << "content bottom " << c.Offset << " above the viewport";
    }
    Engine::GameObject& probe = Engine::CreateUIChild(content.gameObject(), "Probe");
    Engine::RectTransform& rect = Engine::RectOf(probe);
    // The comparison is strict: a view exactly at the viewport's position is not inside.
    for (const auto& [offset, inside] : std::vector<std::pair<float, bool>>{{1, true}, {0, false}, {-1, false}}) {
        Engine::Vector3 at = rect.position();
        at.y = viewport.position().y + offset;
        rect.setPosition(at);
        EXPECT_EQ(chat->IsInsideViewport(rect), inside) << offset;
    }
}

// A scroll to the bottom holds the chat's controls until it ends: `interactable` off shows one began.
TEST_F(SquadChatTest, TheChatScrollsDownForTheOwnPushOrANewestMessageOnlyWhileOpenAtTheBottom) {
    Join();
    ASSERT_TRUE(Settle());
    Transport::ChatService* service = MainMenuClasses::View::ChatClasses::Chats();
    ASSERT_NE(service, nullptr);
    Engine::CanvasGroup& controls = *chat->_canvasGroup.Get();
    // Scrolling ends over several frames, so this waits for the controls to come back. It has to
    // succeed before each push, or the controls could still be off from an earlier scroll and be
    // read as the new one.
    const auto settled = [&] { return Testing::RunFramesUntil(runtime, [&] { return controls.interactable(); }); };
    ScrollRectEx& scroll = *chat->_scrollRect.Get();
    Engine::RectTransform& content = *scroll.content();
    const auto toBottom = [&] {
        Engine::Vector3 at = content.position();
        at.y += scroll.viewport()->position().y - content.GetWorldCorners()[0].y;
        content.setPosition(at);
    };
    ASSERT_TRUE(settled());
    struct Case {
        const char* Name;
        bool Open;
        std::shared_ptr<Models::ChatModel> Push;
        bool Scrolls;
    };
    auto notice = Item<Models::ChatNotificationModel>("n-1", 20);
    const std::vector<Case> cases = {
        {"another's message, closed", false, Text("p-1", 21, "a", "x"), false},
        {"the player's own message, closed, the id in other letters", false, Text("p-2", 22, "ME", "x"), true},
        {"a notice, closed", false, notice, false},
        {"another's message, open at the bottom", true, Text("p-3", 23, "a", "x"), true},
    };
    // The order matters: opening may scroll by itself, so that is waited out, and then the content
    // is put at the bottom again. After the push no frame runs before the check, because a scroll
    // that had time to finish would look like none.
    for (const Case& c : cases) {
        c.Open ? chat->Open() : chat->Close();
        ASSERT_TRUE(settled()) << c.Name;
        toBottom();
        ASSERT_TRUE(chat->IsBottomViewport()) << c.Name;
        service->OnDynamicChatReceived.Invoke(*c.Push);
        EXPECT_EQ(!controls.interactable(), c.Scrolls) << c.Name;
    }
}

TEST_F(SquadChatTest, RemovingAViewTakesOnlyThatOneAndAnUnknownIdIsNothing) {
    Join();
    ASSERT_TRUE(Settle());
    chat->HandleMessage(*Text("keep", 1, "a", "x"));
    chat->HandleMessage(*Text("drop", 2, "a", "x"));
    // An id without a view must leave both existing views alone and raise nothing.
    chat->RemoveMessageView("nobody");
    EXPECT_EQ(chat->MessageViewCount(), 2u);
    chat->RemoveMessageView("drop");
    EXPECT_EQ(chat->MessageViewCount(), 1u);
    EXPECT_TRUE(chat->HasMessageView("keep"));
    EXPECT_FALSE(chat->HasMessageView("drop"));
}

// The squad window that tells the chat when to begin and end may go first when its object is torn down piecemeal.
TEST_F(SquadChatTest, TheChatOutlivesItsWindowWithoutTouchingIt) {
    SquadsWindowPresenter* window = SquadsWindowPresenter::Instance();
    ASSERT_NE(window, nullptr);
    // The window goes first and is really freed at the frame's end, then the chat is destroyed.
    // The test has no expectation after that: it passes if the chat's own clean-up gets by without
    // the window.
    Engine::Object::DestroyImmediate(window);
    runtime.RunFrames(1, Dt); // the frame's end frees what was destroyed
    Engine::Object::DestroyImmediate(chat);
    chat = nullptr;
}

// The input field and the new-messages button are the window's: a handler gone before them leaves nothing of its
// own on them.
TEST_F(SquadChatTest, TheChatsHandlersLeaveTheWindowsFieldAndButtonOnceDestroyed) {
    Join();
    ASSERT_TRUE(Settle());
    auto* handler = chat->GetComponent<TextMessageHandler>();
    ASSERT_NE(handler, nullptr);
    auto* input = handler->_messageInputField.Get();
    ASSERT_NE(input, nullptr);
    // Others may listen to the same field, so the count is compared with its earlier value and not
    // with a fixed number.
    const int listeners = input->onSubmit().GetListenerCount();
    input->setText("hi");
    // Stands for the player submitting the line: the handler sends the text and clears the field
    // at once, while the message reaches the backend some frames later.
    input->onSubmit().Invoke("hi");
    EXPECT_EQ(input->text(), "") << "sent, and the field cleared";
    ASSERT_TRUE(Testing::RunFramesUntil(runtime, [this] { return chats->Items("squad", SquadId).size() == 1; }));

    Engine::Object::DestroyImmediate(handler);
    EXPECT_EQ(input->onSubmit().GetListenerCount(), listeners - 1);
    input->setText("kept");
    input->onSubmit().Invoke("kept");
    input->Deselected.Invoke();
    EXPECT_EQ(input->text(), "kept") << "neither a submit nor a deselect reaches the gone handler";

    Engine::Button* jump = unread->_newMessagesBtn.Get();
    ASSERT_NE(jump, nullptr);
    const int clicks = jump->onClick().GetListenerCount();
    Engine::Object::DestroyImmediate(unread);
    unread = nullptr;
    EXPECT_EQ(jump->onClick().GetListenerCount(), clicks - 1);
    // The click must run without reaching the destroyed handler; a listener left behind would be
    // called here.
    jump->onClick().Invoke();
}

TEST_F(SquadChatTest, SortingOrdersByIndexAndTheLaterOfTwoEqualIndexesFirst) {
    Join();
    ASSERT_TRUE(Settle());
    const DateTime now = DateTime::UtcNow();
    // The id doubles as the text so that the order can be read off the screen. "3" is the oldest
    // in time but has a high index, which shows that time decides only between equal indexes. The
    // twins arrive with "b" first, so arrival order cannot produce the expected result.
    for (const auto& [id, index, minutes] : std::vector<std::tuple<std::string, int, int>>{
             {"late 2", 2, 0}, {"early 2", 2, -5}, {"1", 1, 0}, {"3", 3, -10}, {"twin b", 4, 0}, {"twin a", 4, 0}}) {
        auto model = Text(id, index, "a", id);
        // All times derive from one `now`, replacing the moment stamped at creation; otherwise the
        // twins would not be exactly alike.
        model->CreatedAt = now.AddMinutes(minutes);
        chat->HandleMessage(*model);
    }
    // Shuffle what registration placed, then sort.
    chat->GetMessageView("3").transform().SetAsFirstSibling();
    chat->SortMessages();
    std::vector<std::string> order;
    Engine::Transform& holder = *chat->_messagesHolder.Get();
    for (int i = 0; i < holder.childCount(); ++i) {
        if (auto* view = holder.GetChild(i)->gameObject().GetComponent<ChatMessage>()) {
            order.push_back(view->_messageText.Get()->text());
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"1", "late 2", "early 2", "3", "twin a", "twin b"}))
        << "two views alike in index and time stay in the order of their ids";
}

TEST(ChatTimeLabel, TheTimeOfDayWithinADayThenDaysAgo) {
    const char* zone = std::getenv("TZ");
    // Copied because a later setenv may invalidate the pointer that getenv returned. After this
    // the pointer serves just to tell whether the variable was set at all.
    const std::string kept = zone ? zone : "";
    ::setenv("TZ", "UTC", 1);
    const DateTime now(2027, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    struct Case {
        TimeSpan Ago;
        const char* Shown;
    };
    // Up to a full day the label is the clock time: 20 hours before noon is 16:00, and 23:59:59
    // before is 12:00:01, cut to 12:00. From then on whole days count and the rest is dropped, so
    // 30 hours is a day and 50 hours is two. A time three hours ahead still shows as a clock time.
    for (const Case& c : {Case{TimeSpan(20, 0, 0), "16:00"}, Case{TimeSpan(0, 23, 59, 59), "12:00"},
                          Case{TimeSpan(1, 0, 0, 0), "a day ago"}, Case{TimeSpan(30, 0, 0), "a day ago"},
                          Case{TimeSpan(1, 23, 59, 59), "a day ago"}, Case{TimeSpan(2, 0, 0, 0), "2 days ago"},
                          Case{TimeSpan(50, 0, 0), "2 days ago"}, Case{-TimeSpan(3, 0, 0), "15:00"}}) {
        const DateTime created = now - c.Ago;
        // The label takes milliseconds since the Unix epoch, so the ticks are shifted to that
        // start and then divided.
        const std::int64_t ms = (created.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
        EXPECT_EQ(CreatedTimeTextView::Label(ms, now), c.Shown) << c.Ago.TotalHours() << " h ago";
    }
    // A variable that was not set is removed again and not left empty. The loop uses EXPECT, so a
    // failed case still gets here and the zone cannot leak into other tests.
    if (zone) {
        ::setenv("TZ", kept.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
}

TEST_F(SquadChatTest, MessagesCameWhileClosedAreUnreadAndSixOfThemShowTheButton) {
    Join();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(unread->LastReadKey(), "LAST_READED_MESSAGE_ID_Squad_me");
    for (const auto& [count, shown] : std::vector<std::pair<int, bool>>{{5, false}, {6, true}}) {
        // The second round uses the indexes from 1 again. All six can count as unread only if the
        // last read index is still below 1, so opening with unread messages must not have raised
        // it.
        chat->Dispose();
        chat->Close();
        for (int i = 1; i <= count; ++i) {
            // Whoever sent it.
            chat->HandleMessage(*Text("u" + std::to_string(i), i, i == 1 ? "me" : "a", "x"));
        }
        EXPECT_EQ(unread->UnreadMessages().size(), static_cast<std::size_t>(count));
        ASSERT_NE(unread->UnreadMessagePanel(), nullptr) << "the divider marks the first unread message";
        chat->Open();
        ASSERT_TRUE(Testing::RunFramesUntil(runtime, [&] { return chat->_canvasGroup.Get()->interactable(); }));
        EXPECT_EQ(unread->_newMessagesBtn.Get()->gameObject().activeSelf(), shown) << count << " unread";
        if (shown) {
            EXPECT_EQ(unread->_newMessagesCountText.Get()->text(), "6");
        }
        // Closing with unread views keeps the divider.
        chat->Close();
        EXPECT_NE(unread->UnreadMessagePanel(), nullptr);
    }
    // Open but scrolled up: another's message is unread; the player's own only moves the last read index.
    chat->Dispose();
    chat->Open();
    ScrollRectEx& scroll = *chat->_scrollRect.Get();
    Engine::RectTransform& content = *scroll.content();
    Engine::Vector3 at = content.position();
    // Puts the content's bottom edge 50 above the viewport's position, well outside the tolerance
    // for being at the bottom, so the open chat treats the other player's message as not yet seen.
    at.y += scroll.viewport()->position().y + 50 - content.GetWorldCorners()[0].y;
    content.setPosition(at);
    ASSERT_FALSE(chat->IsBottomViewport());
    chat->HandleMessage(*Text("o1", 1, "a", "x"));
    chat->HandleMessage(*Text("o2", 2, "me", "x"));
    EXPECT_EQ(unread->UnreadMessages().size(), 1u);
    // The player's own message with index 2 raised the index past "o1", yet "o1" stays in the
    // unread list: the index is compared when a message comes, not afterwards.
    EXPECT_EQ(unread->GetLastReadedMessage(), 2);
    chat->Close();

    // A message not above the last read index is never marked.
    chat->Dispose();
    // Set after Dispose and before the messages. Index 4 equals the last read one and is not
    // marked; index 5 is above it and is, which leaves one.
    unread->SetLastReadedMessage(4);
    chat->HandleMessage(*Text("r4", 4, "a", "x"));
    chat->HandleMessage(*Text("r5", 5, "a", "x"));
    EXPECT_EQ(unread->UnreadMessages().size(), 1u);
}

} // namespace
} // namespace VT
