// The inbox in the client as its executable starts it, against the test backend: the profile window's inbox
// tab lists the player's messages newest first in the look of their sender (an operator's notice, a player's
// message, a clan's), marks the newest read when the player leaves it, deletes a message after the
// confirmation, and the menu's unread count drives the profile button's badge and the message sound.
#include "app/CanvasController.h"
#include "app/DialogWindowSystem.h"
#include "backend/client/ServiceManager.h"
#include "core/scene/ExtendedButton.h"
#include "core/util/DateTime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "menu/profile/window/InboxPanel.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/services/InboxService.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "testbackend/ChatRoutes.h"
#include "testbackend/ClanRoutes.h"
#include "testbackend/NewPlayerRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::View::ProfileWindowClasses::InboxMessageItem;
using MainMenuClasses::View::ProfileWindowClasses::InboxPanel;
using MainMenuClasses::View::ProfileWindowClasses::InboxUnreadCounter;
using MainMenuClasses::View::ProfileWindowClasses::ProfilePanelType;
using MainMenuClasses::View::ProfileWindowClasses::ProfileWindow;
using MainMenuClasses::View::ProfileWindowClasses::ProfileWindowManager;
using Testing::Me;

// The key under which the audio recorder counts plays. The tests compare with a count taken just
// before the step, not with an absolute number.
constexpr const char* MessageSoundPath = "event:/SOUND/base/ui_message_recieve";

// Builds a message body of the inbox kind. Going through the JSON library keeps quotes and markup
// in either argument from breaking the body.
std::string Letter(const std::string& header, const std::string& content) {
    return nlohmann::json{{"type", "inbox"}, {"header", header}, {"content", content}}.dump();
}

// Player two writes without a clan, player three for the clan "<i>Frost</i>", player four for a clan that is no
// more; "player-9" is nobody.
struct InboxEndToEndTest : Testing::ClientStartupFixture {
    InboxEndToEndTest() : ClientStartupFixture(Me) {}

    // The clan routes are built on the chat routes, so chats has to be set before clans and
    // outlive it.
    std::unique_ptr<NewPlayerRoutes> players;
    std::unique_ptr<ChatRoutes> chats;
    std::unique_ptr<ClanRoutes> clans;
    // The id the backend gave to player three's clan, taken from the founding answer and written
    // into that player's document.
    std::string clan;

    // The order matters: the base fixture comes first because the routes use its backend, accounts
    // and sockets; the clan is founded before player three's document can name it; messages are
    // delivered before the first scene is created, so the client's first count finds them.
    void SetUp() override {
        ClientStartupFixture::SetUp();
        resources.Write(
            "Localization/English.json",
            R"({"Culture": "en-US", "UI_PROFILE_INBOX_TXT_TAG_NOTICE": "Notice", )"
            R"("UI_PROFILE_INBOX_TXT_TAG_MESSAGE": "Message", "UI_PROFILE_INBOX_TXT_TAG_GUILD": "Clan", )"
            R"("UI_PROFILE_INBOX_TXT_MESSAGE_SENT": "wrote", "UI_PROFILE_INBOX_TXT_GUILD_MESSAGE": "asks", )"
            R"("UI_PROFILE_INBOX_BTN_DELETE": "Delete", "SEASON_HEADER": "The new season", )"
            R"("SEASON_BODY": "It has begun"})");
        players = std::make_unique<NewPlayerRoutes>(backend, *accounts);
        chats = std::make_unique<ChatRoutes>(backend, *sockets);
        clans = std::make_unique<ClanRoutes>(backend, *sockets, *chats);
        players->AddReturningDevice("device-2")
            .SetDocument(R"({"UserId": "player-2", "Nickname": "<b>Two</b>", "AvatarId": 1, "Tutorial_Big_State": 3})",
                         1);
        // Kept by reference across the next AddReturningDevice call, because the document needs
        // the clan id that is known only after the founding below.
        ProfileRoutes& three = players->AddReturningDevice("device-3");
        // No clan with the id "gone" is founded here, so looking up this player's clan finds
        // nothing.
        players->AddReturningDevice("device-4")
            .SetDocument(R"({"UserId": "player-4", "Nickname": "Four", "Tutorial_Big_State": 3, "ClanId": "gone"})", 1);
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3})", 3);
        Install();
        Consent();
        // Sent straight to the backend in player three's name, without the client. The markup in
        // the clan's name lets the tests see that it is escaped on the cards.
        const Engine::HttpResponse founded =
            Send({"player-3", {}}, "POST", "/clan/v2",
                 R"({"name": "<i>Frost</i>", "country": "albania", "owner": "player-3"})");
        ASSERT_EQ(founded.StatusCode, 200);
        clan = nlohmann::json::parse(founded.Body).value("_id", "");
        three.SetDocument(
            R"({"UserId": "player-3", "Nickname": "Three", "Tutorial_Big_State": 3, "ClanId": ")" + clan + R"("})", 1);
        // The last moment at which a message belongs to the first list the client loads, not to a
        // later push or reload.
        DeliverBeforeStart();
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
        Play(0.5);
    }
    // The client goes down first, then clans before chats, since clans holds on to chats.
    void TearDown() override {
        ClientStartupFixture::TearDown();
        clans.reset();
        chats.reset();
    }
    // What the backend holds as the client starts.
    virtual void DeliverBeforeStart() {}

    // Throws when the manager has no profile window, so a test fails here and not on a bad
    // reference.
    static ProfileWindow& Window() { return *ProfileWindowManager::Instance()->_profileWindows.at(0); }
    static InboxPanel& Panel() { return *Window().gameObject().GetComponentInChildren<InboxPanel>(true); }
    // The tab's index is the distance from the first panel to the one of the inbox type: 2 if it
    // is the third. Without such a panel the result is the number of panels, which is no valid
    // index.
    static std::size_t InboxTab() {
        const auto& panels = Window()._panels;
        return static_cast<std::size_t>(
            std::find_if(panels.begin(), panels.end(),
                         [](const auto& panel) { return panel.Type == ProfilePanelType::Inbox; }) -
            panels.begin());
    }
    // The hub's profile button opens the own profile, on its inbox tab.
    void OpenInbox(std::size_t cards) {
        // A failed assertion leaves this helper only, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Testing::Tap("ProfileButton"));
        ASSERT_TRUE(Until([] { return !Window().Loading(); }, 10));
        Window().SelectPanel(InboxTab());
        // The number of cards alone is not enough, because a card can exist before its sender's
        // data has come. With zero cards expected this may hold before the list has been answered.
        ASSERT_TRUE(Until([&] { return Panel().Messages().size() == cards && AllDrawn(); }, 10))
            << Panel().Messages().size() << " cards";
    }
    // Every card whose sender can be had is shown.
    static bool AllDrawn() {
        // "player-9" is excused because that card stays hidden for good and the wait would run
        // out. An empty list counts as drawn.
        const auto& cards = Panel().Messages();
        return std::all_of(cards.begin(), cards.end(),
                           [](const auto& card) { return card->IsVisible() || card->SenderId == "player-9"; });
    }
    // Counts the entries on the profile button's badge, which is not the unread count: the two
    // part as soon as the count falls. A missing button or badge also gives 0.
    static std::size_t InboxBadge() {
        auto* button = Engine::GameObject::Find("ProfileButton");
        auto* badge = button ? button->GetComponentInChildren<Shell::MenuNotificationListener>(true) : nullptr;
        return badge ? badge->Count() : 0;
    }
    // A missing label yields a text that fails the comparison readably, where following the empty
    // reference would end the run.
    static std::string Text(const Engine::Ref<Engine::Text>& label) { return label ? label->text() : "(none)"; }
    // The cards' ids in the order their holder shows them.
    static std::vector<std::string> Shown() {
        // Sorts pointers by sibling index, so the panel's own list keeps its order and the result
        // is what the player sees from top to bottom.
        std::vector<const InboxMessageItem*> cards;
        for (const auto& card : Panel().Messages()) {
            cards.push_back(card.Get());
        }
        std::sort(cards.begin(), cards.end(), [](const auto* a, const auto* b) {
            return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
        });
        std::vector<std::string> ids;
        for (const auto* card : cards) {
            ids.push_back(card->MessageId);
        }
        return ids;
    }
    // Gives the first card with this id, which matters where a push has added a second card for
    // the same id. Throws when there is none.
    static const InboxMessageItem& Card(const std::string& id) {
        for (const auto& card : Panel().Messages()) {
            if (card->MessageId == id) {
                return *card;
            }
        }
        throw std::runtime_error("no card " + id);
    }
    // Asks the backend's store, not the card, whether the message is read. An unknown id gives
    // false too, just like an unread message.
    bool Read(const std::string& id) const {
        for (const auto& message : inbox->Messages()) {
            if (message.Id == id) {
                return message.Read;
            }
        }
        return false;
    }
    // Counts what the backend has received so far, including requests a test or the fixture sent
    // itself through Send. The prefix decides what is counted: "/chat/v1/inbox/message/" with its
    // closing slash leaves out the lists under "/chat/v1/inbox/messages/".
    std::size_t Sent(const std::string& method, const std::string& prefix) const {
        std::size_t count = 0;
        for (const auto& request : backend.Requests()) {
            count += request.Method == method && request.Path.starts_with(prefix) ? 1 : 0;
        }
        return count;
    }
};

// An operator's notice, a player's message with markup in it, a clan's message and its help message, a message
// from nobody and one already read, in this order.
struct InboxWithMessagesTest : InboxEndToEndTest {
    // In order of delivery, so a higher index is a newer message: 0 the notice, 1 the player's, 2
    // the clan's, 3 the help message, 4 nobody's, 5 the one already read.
    std::vector<std::string> ids;
    void DeliverBeforeStart() override {
        // No sender makes it a notice. Header and content are keys of the texts written in SetUp,
        // not words to show as they stand.
        ids.push_back(inbox->Deliver(Me, "", Letter("SEASON_HEADER", "SEASON_BODY")));
        ids.push_back(inbox->Deliver(Me, "player-2", Letter("<b>hi</b>", "<i>come</i> play")));
        ids.push_back(inbox->Deliver(Me, "player-3", Letter("Tonight", "War at nine")));
        // Not of the inbox kind, so it is missing from the list the tab loads: six messages are
        // delivered, five cards appear.
        ids.push_back(inbox->Deliver(Me, "player-3", R"({"type": "help", "grant": "2", "helpType": "c1"})"));
        ids.push_back(inbox->Deliver(Me, "player-9", Letter("Lost", "Nobody")));
        // Read through the backend's own route before the client starts. This one POST is part of
        // the totals that the tests below expect.
        const std::string read = inbox->Deliver(Me, "", Letter("Old", "Seen"));
        ids.push_back(read);
        ASSERT_EQ(Send({Me, {}}, "POST", "/chat/v1/inbox/message/" + read + "/read").StatusCode, 200);
    }
};

TEST_F(InboxWithMessagesTest, TheTabShowsEachMessageNewestFirstInItsSendersLook) {
    // The four are ids 0, 1, 2 and 4; id 3 is the help message and id 5 was read beforehand.
    EXPECT_EQ(InboxUnreadCounter::Instance()->Count(), 4) << "the help message counts as read, as the read one";
    EXPECT_EQ(InboxBadge(), 4u) << "one badge entry per unread message";
    ASSERT_NO_FATAL_FAILURE(OpenInbox(5));

    // Id 3 is absent because the list holds letters only.
    const std::vector<std::string> newestFirst = {ids[5], ids[4], ids[2], ids[1], ids[0]};
    EXPECT_EQ(Shown(), newestFirst) << "inbox kind only, newest on top";

    const InboxMessageItem& notice = Card(ids[0]);
    EXPECT_EQ(Text(notice._tagText), "Notice");
    EXPECT_EQ(Text(notice._headerText), "The new season") << "a header naming a text shows that text";
    EXPECT_EQ(Text(notice._messageText), "It has begun");
    // A notice has no sender, so neither picture nor name is shown, and the card is visible
    // without one.
    EXPECT_FALSE(notice._senderImage->enabled());
    EXPECT_FALSE(notice._senderText->gameObject().activeSelf());
    EXPECT_TRUE(notice.IsVisible());

    const InboxMessageItem& player = Card(ids[1]);
    EXPECT_EQ(Text(player._tagText), "Message");
    // For a player's message the header is made of the nickname and the word for "wrote"; the
    // letter's own header, "<b>hi</b>", does not appear in it.
    EXPECT_EQ(Text(player._headerText), Engine::TextMarkup::Escape("<b>Two</b>") + " wrote");
    EXPECT_EQ(Text(player._messageText), Engine::TextMarkup::Escape("<i>come</i> play"))
        << "a player's words are never read as markup";
    EXPECT_TRUE(player._senderImage->enabled());
    EXPECT_FALSE(player._senderText->gameObject().activeSelf());
    EXPECT_FALSE(player._itemButton->gameObject().activeSelf());
    EXPECT_TRUE(player.IsVisible());

    // Player three's document names a clan, which is what sets this card apart from player two's:
    // the clan's name leads the header and the writer's name moves to a label of its own.
    const InboxMessageItem& clanLetter = Card(ids[2]);
    EXPECT_EQ(Text(clanLetter._tagText), "Clan");
    EXPECT_EQ(Text(clanLetter._headerText), Engine::TextMarkup::Escape("<i>Frost</i>") + " Tonight");
    EXPECT_EQ(Text(clanLetter._senderText), "Three");
    EXPECT_TRUE(clanLetter._senderText->gameObject().activeSelf());
    EXPECT_FALSE(clanLetter._itemButton->gameObject().activeSelf()) << "only a help message has the action";
    EXPECT_TRUE(clanLetter.IsVisible());

    EXPECT_FALSE(Card(ids[4]).IsVisible()) << "a sender nobody knows leaves the card unshown";
    // The one request is the fixture's own read of id 5.
    EXPECT_EQ(Sent("POST", "/chat/v1/inbox/message/"), 1u) << "nothing read while the tab is open";
}

TEST_F(InboxWithMessagesTest, LeavingTheTabReadsOnlyTheNewestAndClearsTheBadgeThoughTwoStayUnread) {
    ASSERT_NO_FATAL_FAILURE(OpenInbox(5));
    Window().SelectPanel(0);
    // The count goes from 4 to 3 although the message just read was not among the four unread
    // ones.
    ASSERT_TRUE(Until([&] { return InboxUnreadCounter::Instance()->Count() == 3; }, 10));
    EXPECT_TRUE(Read(ids[5]) && Card(ids[5]).WasRead) << "the newest, although it was read already";
    EXPECT_FALSE(Read(ids[4]));
    EXPECT_EQ(InboxBadge(), 0u) << "any fall clears the badge";

    // Closing the window on the tab reads again; the count keeps falling to 0 and no further.
    for (int round = 0; round < 4; ++round) {
        // The count stands at 3 when the rounds begin, so they take it to 2, 1, 0 and 0 again; the
        // fourth shows that it stops at zero.
        Window().SelectPanel(InboxTab());
        // The profile has to be there before the window closes, because leaving without one reads
        // nothing.
        ASSERT_TRUE(Until([&] { return !Panel().Messages().empty() && Panel().ShownProfile(); }, 10));
        Play(0.5);
        Window().HideWindow();
        Play(0.5);
        ASSERT_TRUE(Testing::Tap("ProfileButton"));
        ASSERT_TRUE(Until([] { return !Window().Loading(); }, 10));
    }
    EXPECT_EQ(InboxUnreadCounter::Instance()->Count(), 0);
    // One from the fixture, one from the tab change above and four from the rounds make 6.
    EXPECT_EQ(Sent("POST", "/chat/v1/inbox/message/" + ids[5] + "/read"), 6u) << "one read per visit";
    EXPECT_EQ(Sent("POST", "/chat/v1/inbox/message/" + ids[4]), 0u);
}

TEST_F(InboxWithMessagesTest, AReloadMergesByIdAndAPushAlwaysAddsACardOnTop) {
    ASSERT_NO_FATAL_FAILURE(OpenInbox(5));
    // Deleted elsewhere, then a new message: the reload drops the one and adds the other, the rest once each.
    ASSERT_EQ(Send({Me, accounts->Session()}, "DELETE", "/chat/v1/inbox/message/" + ids[1]).StatusCode, 200);
    // Deliver and the DELETE above change the backend's store only after the tab has loaded, so
    // the cards have to catch up through the reload.
    const std::string later = inbox->Deliver(Me, "", Letter("Later", "More"));
    const std::int32_t before = InboxUnreadCounter::Instance()->Count();
    // Leaving the tab sends the read, coming back asks for the list again.
    Window().SelectPanel(0);
    Window().SelectPanel(InboxTab());
    // Leaving the tab read its newest card: the count falls once that answer is in.
    ASSERT_TRUE(Until(
        [&] {
            // Five cards less one plus one is five again, so the size would also fit the old list;
            // the new message on top tells the two apart.
            return Shown().size() == 5 && Shown().front() == later &&
                   InboxUnreadCounter::Instance()->Count() == before - 1;
        },
        10));
    // Id 1 is gone and the others keep their order, with no card doubled by the second load.
    const std::vector<std::string> merged = {later, ids[5], ids[4], ids[2], ids[0]};
    EXPECT_EQ(Shown(), merged);

    // Pushed while the tab is open: a card of its own even for an id already shown.
    ASSERT_TRUE(BindSocket());
    // Both baselines are taken after the reload has settled, so that the differences below belong
    // to the push alone.
    const int sounds = Engine::AudioSystem::Recorder().Played(MessageSoundPath);
    const std::int32_t unread = InboxUnreadCounter::Instance()->Count();
    const std::string pushed = inbox->Deliver(Me, "", Letter("Pushed", "Now"));
    ASSERT_TRUE(Until([&] { return Shown().size() == 6; }, 10));
    EXPECT_EQ(Shown().front(), pushed);
    EXPECT_EQ(InboxUnreadCounter::Instance()->Count(), unread + 1);
    // The sound may come some frames after the card, hence a wait and not a plain check.
    ASSERT_TRUE(Until([&] { return Engine::AudioSystem::Recorder().Played(MessageSoundPath) == sounds + 1; }, 10));
}

// The menu's first count comes late: what is pushed before its answer is counted on top of the backend's list,
// a message the list holds too only once.
TEST_F(InboxWithMessagesTest, AMessagePushedBeforeTheFirstCountsAnswerIsCountedOnTopOfIt) {
    // The old counter has to be gone at once: a second one made while the first still lives is
    // logged as a duplicate and does not become the instance.
    Engine::Object::DestroyImmediate(InboxUnreadCounter::Instance());
    const std::size_t lists = Sent("GET", "/chat/v1/inbox/messages/");
    // Holds back the answer, not the request, which leaves a gap of three seconds in which to push
    // messages.
    backend.InjectFault("GET", "/chat/v1/inbox/messages/*", BackendFault{.DelaySeconds = 3});
    auto& counter = *Engine::GameObject::Create("LateCounter").AddComponent<InboxUnreadCounter>();
    // Frames without waiting out the wire, until the backend holds the new counter's first count.
    for (int frame = 0; frame < 500 && Sent("GET", "/chat/v1/inbox/messages/") == lists; ++frame) {
        // Each round advances the client by one frame and gives the backend 5 ms of real time. The
        // limit of 500 rounds ends the loop if no request comes, and the assertion below then
        // reports it.
        runtime->RunFrames(1, 0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(Sent("GET", "/chat/v1/inbox/messages/"), lists + 1) << "the new counter's first count";
    ASSERT_EQ(counter.Count(), 0) << "its first count is still on its way";
    // The concrete service is needed to raise its event by hand. That brings the messages in at
    // once, while the list's answer is still held back.
    auto* service = dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<VT::InboxService>().Get());
    ASSERT_NE(service, nullptr);
    // The backend does not know "pushed-1", whereas the copy takes the id of a message that is in
    // the list. Together they cover both sides of the merge.
    Models::InboxMessageModel pushed;
    pushed.Id = "pushed-1";
    pushed.Header = "Now";
    pushed.PostedAt = DateTime::UtcNow();
    Models::InboxMessageModel listedToo = pushed;
    listedToo.Id = ids[0];
    service->OnDynamicInboxMessageReceived.Invoke(pushed);
    service->OnDynamicInboxMessageReceived.Invoke(listedToo);
    // Without the list there is nothing to compare with yet, so both count.
    EXPECT_EQ(counter.Count(), 2);
    // Waits for a change and not for 5, so that a wrong total is shown by the check below and not
    // hidden behind a timeout.
    ASSERT_TRUE(Until([&] { return counter.Count() != 2; }, 20)) << "the first count's answer";
    // The list brings ids 0, 1, 2 and 4, and "pushed-1" makes five. Counting id 0 twice would give
    // 6.
    EXPECT_EQ(counter.Count(), 5) << "the list's four and the one it could not hold";
}

TEST_F(InboxWithMessagesTest, AFailedReloadShowsItsNoteOverTheCardsAlreadyShown) {
    ASSERT_NO_FATAL_FAILURE(OpenInbox(5));
    const std::vector<std::string> before = Shown();
    Engine::GameObject& failed = *Panel()._failedGameObj;
    Engine::GameObject& spinner = Panel()._loading->gameObject();
    EXPECT_FALSE(spinner.activeSelf()) << "the spinner stops with the list";
    // Stays in force until it is set back to 0 below, so the reload in between meets the refusal.
    inbox->RefuseLists(503);
    const std::size_t lists = Sent("GET", "/chat/v1/inbox/messages/");
    Window().SelectPanel(0);
    Window().SelectPanel(InboxTab());
    ASSERT_TRUE(Until([&] { return failed.activeSelf(); }, 10));
    // One more request and no other: the panel has not tried again by the time the note appears.
    EXPECT_EQ(Sent("GET", "/chat/v1/inbox/messages/"), lists + 1);
    EXPECT_EQ(Shown(), before) << "the cards stay";
    EXPECT_TRUE(spinner.activeSelf()) << "the spinner keeps turning over the note";

    // Lifts the refusal; leaving and reopening the tab then loads the list, which takes down both
    // the note and the spinner.
    inbox->RefuseLists(0);
    Window().SelectPanel(0);
    Window().SelectPanel(InboxTab());
    ASSERT_TRUE(Until([&] { return !failed.activeSelf(); }, 10));
    EXPECT_FALSE(spinner.activeSelf());
    EXPECT_EQ(Shown(), before);
}

TEST_F(InboxWithMessagesTest, DeletingAsksFirstAndRemovesTheCardOnlyOnTheBackendsYes) {
    ASSERT_NO_FATAL_FAILURE(OpenInbox(5));
    // Looks the dialog up afresh at each use, because a pointer kept from before could outlive a
    // dialog that has closed. Null means that none is open.
    auto deleteDialog = [] {
        for (DialogWindow* dialog : DialogWindowSystem::Instance()->Dialogs()) {
            if (dialog->Type == "DeleteInboxMessage") {
                return dialog;
            }
        }
        // The cast gives both returns the same type, without which the lambda's return type could
        // not be deduced.
        return static_cast<DialogWindow*>(nullptr);
    };
    // Button is the index in the dialog's list: 0 is the red one that deletes, 1 cancels. Gone
    // tells whether the message should be missing afterwards.
    struct Case {
        const char* Name;
        std::size_t Button;
        bool Gone;
    };
    // Cancelling comes first, since the second pass needs the card still to be there.
    for (const Case& step : {Case{"cancelled", 1, false}, Case{"confirmed", 0, true}}) {
        SCOPED_TRACE(step.Name);
        Card(ids[2])._deleteButton->onClick().Invoke();
        ASSERT_TRUE(Until([&] { return deleteDialog() && deleteDialog()->Opened(); }, 10));
        EXPECT_EQ(deleteDialog()->Buttons.at(0).Type, DialogWindowButtonType::Red);
        deleteDialog()->Press(step.Button);
        Play(0.5);
        ASSERT_TRUE(Until([&] { return !deleteDialog(); }, 10));
        const auto& stored = inbox->Messages();
        // The same expectation is put to the backend's store and to the cards, so neither can drop
        // the message without the other.
        EXPECT_EQ(std::none_of(stored.begin(), stored.end(), [&](const auto& m) { return m.Id == ids[2]; }), step.Gone);
        const std::vector<std::string> shown = Shown();
        EXPECT_EQ(std::find(shown.begin(), shown.end(), ids[2]) == shown.end(), step.Gone);
    }
    // One request over both passes, so cancelling sent none.
    EXPECT_EQ(Sent("DELETE", "/chat/v1/inbox/message/" + ids[2]), 1u);
}

// The list asks for letters only, so a clan's help message reaches the tab only as a push of a kind the inbox
// does not sort elsewhere; it counts as read.
TEST_F(InboxWithMessagesTest, AClansHelpMessageShowsTheHelpHeaderAndAnActionThatDoesNothingAndAGoneClansStaysUnshown) {
    ASSERT_NO_FATAL_FAILURE(OpenInbox(5));
    auto* service = dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<VT::InboxService>().Get());
    ASSERT_NE(service, nullptr);
    // Built by hand and raised on the service, as the list would not bring it. Its header
    // "Tonight" is there to be replaced.
    Models::InboxMessageModel help;
    help.Id = "help-1";
    help.SenderId = "player-3";
    help.Header = "Tonight";
    help.MessageType = DataContainers::InboxMessageType::Help;
    help.PostedAt = DateTime::UtcNow();
    const std::int32_t unread = InboxUnreadCounter::Instance()->Count();
    // A baseline, because drawing the clan's letter in the list may have asked for clans already.
    const std::size_t asked = Sent("GET", "/clan/v1/");
    service->OnDynamicInboxMessageReceived.Invoke(help);
    ASSERT_TRUE(Until([] { return Panel().Messages().size() == 6 && AllDrawn(); }, 10));
    const InboxMessageItem& card = Card("help-1");
    // A help message takes the fixed text "asks" after the clan's name where a letter shows its
    // own header.
    EXPECT_EQ(Text(card._headerText), Engine::TextMarkup::Escape("<i>Frost</i>") + " asks");
    EXPECT_EQ(Text(card._tagText), "Clan");
    ASSERT_TRUE(card._itemButton->gameObject().activeSelf());
    EXPECT_EQ(InboxUnreadCounter::Instance()->Count(), unread) << "a help message is never unread";
    EXPECT_EQ(Sent("GET", "/clan/v1/"), asked + 1) << "its clan asked once";

    // A clan that is no more leaves its message unshown.
    Models::InboxMessageModel orphan = help;
    // A copy of the help message turned into a letter from player four, whose clan "gone" cannot
    // be found.
    orphan.Id = "letter-4";
    orphan.SenderId = "player-4";
    orphan.MessageType = DataContainers::InboxMessageType::Inbox;
    service->OnDynamicInboxMessageReceived.Invoke(orphan);
    // A card that stays hidden gives nothing to wait for, so the test waits for the clan request
    // and then half a second more for its answer to take effect. AllDrawn would not do here, as it
    // does not excuse this sender.
    ASSERT_TRUE(Until([&] { return Sent("GET", "/clan/v1/gone") == 1; }, 10));
    Play(0.5);
    EXPECT_FALSE(Card("letter-4").IsVisible());

    // The sum takes in writes the fixture made earlier, so it is compared before and after the
    // press.
    const std::size_t chat = Sent("POST", "/chat/") + Sent("DELETE", "/chat/") + Sent("POST", "/clan/");
    card._itemButton->onClick().Invoke();
    Play(0.5);
    EXPECT_EQ(Sent("POST", "/chat/") + Sent("DELETE", "/chat/") + Sent("POST", "/clan/"), chat);
    // Five from the list, the help message and the orphan; the hidden card counts as well.
    EXPECT_EQ(Panel().Messages().size(), 7u);
}

// No message at all: the empty note, and nothing read.
TEST_F(InboxEndToEndTest, AnEmptyInboxShowsItsNoteAndReadsNothing) {
    // Zero cards are there before the answer comes too, so the wait for the note below is what
    // shows that the list has loaded.
    ASSERT_NO_FATAL_FAILURE(OpenInbox(0));
    ASSERT_TRUE(Until([] { return Panel()._emptyGameObj->activeSelf(); }, 10));
    Window().SelectPanel(0);
    Play(0.5);
    // Called once more by hand after the tab has been left, to show that it copes with having
    // neither messages nor a profile.
    Panel().ReadMessages();
    EXPECT_EQ(Sent("POST", "/chat/v1/inbox/message/"), 0u) << "nothing to read, and no profile after leaving";
    EXPECT_EQ(InboxUnreadCounter::Instance()->Count(), 0);
}

TEST_F(InboxEndToEndTest, TheMessageSoundWaitsForTheLoadedMenu) {
    // Needed for the delivery below to reach the client as a push.
    ASSERT_TRUE(BindSocket());
    CanvasController* canvas = CanvasController::Instance();
    ASSERT_NE(canvas, nullptr);
    const int sounds = Engine::AudioSystem::Recorder().Played(MessageSoundPath);
    // Puts the client back into the state before the menu has loaded, although the fixture has
    // already reached it.
    canvas->IsMainMenuLoaded(false);
    inbox->Deliver(Me, "", Letter("Pushed", "Now"));
    // The count does not wait for the menu, so its rise shows that the message has arrived and
    // that the silence checked below is not mere delay.
    ASSERT_TRUE(Until([] { return InboxUnreadCounter::Instance()->Count() == 1; }, 10));
    runtime->RunFrames(3, 0.02);
    // Makes sure the flag was not raised again while frames ran; otherwise the check on the sound
    // would prove nothing.
    ASSERT_FALSE(canvas->IsMainMenuLoaded());
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played(MessageSoundPath), sounds) << "not before the menu has loaded";
    // The held-back sound plays once now, without another message coming in.
    canvas->IsMainMenuLoaded(true);
    Play(0.2);
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played(MessageSoundPath), sounds + 1);
    EXPECT_EQ(InboxBadge(), 1u);
}

// The count's edges: a rise adds one badge entry, an equal count nothing, a fall clears them; the count stays
// within 0 and the largest 32-bit count.
TEST_F(InboxEndToEndTest, TheCountStaysInRangeAndMovesTheBadgeByItsDirection) {
    InboxUnreadCounter& counter = *InboxUnreadCounter::Instance();
    // 64 bits wide, so that top + 1 is a real value beyond the range and not an overflow.
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int64_t Set;
        std::int32_t Count;
        std::size_t Badge;
    };
    // The steps build on one another, starting from 0 with no badge, so their order matters. From
    // 0 to 2 is one rise and adds one entry, not two; -1 is held at 0; top + 1 is held at top,
    // equals the count before it and leaves the badge at 2; top - 1 is a fall and clears it.
    const Case cases[] = {{2, 2, 1},
                          {3, 3, 2},
                          {3, 3, 2},
                          {2, 2, 0},
                          {3, 3, 1},
                          {-1, 0, 0},
                          {0, 0, 0},
                          {1, 1, 1},
                          {top, top, 2},
                          {top + 1, top, 2},
                          {top - 1, top - 1, 0}};
    for (const Case& step : cases) {
        SCOPED_TRACE(step.Set);
        // With an argument Count sets the value, without one it reads it. The frames played next
        // let the badge follow before it is checked.
        counter.Count(step.Set);
        Play(0.1);
        EXPECT_EQ(counter.Count(), step.Count);
        EXPECT_EQ(InboxBadge(), step.Badge);
    }
}

TEST_F(InboxEndToEndTest, ASecondCounterLogsAndLeavesTheFirstInPlace) {
    // The counter the client's start made; the pointer is kept to compare with after the second
    // one comes and goes.
    InboxUnreadCounter* first = InboxUnreadCounter::Instance();
    Engine::GameObject& other = Engine::GameObject::Create("SecondCounter");
    other.AddComponent<InboxUnreadCounter>();
    EXPECT_EQ(InboxUnreadCounter::Instance(), first);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of InboxUnreadCounter singleton!"));
    // The removal takes effect as frames run, so the instance is checked only after the play
    // below.
    Engine::Object::Destroy(&other);
    Play(0.1);
    EXPECT_EQ(InboxUnreadCounter::Instance(), first) << "the second one's end leaves the first";
}

} // namespace
} // namespace VT
