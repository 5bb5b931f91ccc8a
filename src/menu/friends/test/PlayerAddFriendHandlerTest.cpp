// The add-friend button as the match results' player bars get it from the menu: its icon by friendship, invites
// and the player's setting, the friends controller's events, the request's answers, and the bots' requests kept by
// the fake-friend system.
#include "menu/friends/PlayerAddFriendHandler.h"
#include "core/scene/ExtendedButton.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiChild.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/views/GameOverResultWindow.h"
#include "menu/friends/test/FriendsTesting.h"
#include "menu/friends/test/ProfileItemsTesting.h"
#include "menu/shell/WarningWindow.h"

#include <gtest/gtest.h>

namespace VT::MainMenu::Friend::Testing {
namespace {

using Status = FriendInviteSentStatus;

// The log is declared before the requests because members are built in that order and the fake
// requests are given the log. Bar and handler are two components of one object: tests set the
// shown player through the bar and read the result from the handler.
struct PlayerAddFriendHandlerTest : FriendsFixture {
    std::vector<std::string> log;
    FakeRequests requests{log};
    ResultAddFriendButton* bar = nullptr;
    PlayerAddFriendHandler* handler = nullptr;
    Shell::WarningWindow* warnings = nullptr;
    const Engine::Color grey{0.5F, 0.5F, 0.5F, 1};

    void SetUp() override {
        Load();
        Shell::RegisterWarningTemplates();
        warnings = Engine::CreateUIObject("Warnings").AddComponent<Shell::WarningWindow>();
        // The hook has to be in place before the results button is made, since the menu's handler
        // on that button comes from it.
        InstallResultAddFriendHook();
        Engine::GameObject& button = Engine::CreateUIChild(*canvas, "AddFriend");
        bar = button.AddComponent<ResultAddFriendButton>();
        bar->SetEmptyProfile();
        handler = button.GetComponent<PlayerAddFriendHandler>();
        ASSERT_NE(handler, nullptr) << "the results bar's button has no menu handler";
        handler->Construct(friends, requests, nullptr);
        // Look() reports these sprite names, so the expected strings in the tests depend on them.
        handler->_addFriendSprite = Engine::Sprite::Create("add", {1, 1});
        handler->_addFriendSentSprite = Engine::Sprite::Create("sent", {1, 1});
        handler->_addFriendLockedSprite = Engine::Sprite::Create("locked", {1, 1});
        handler->_disabledColor = grey;
    }
    // The handler lets go of the stand-ins, which go before the world does.
    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, when the button may not
        // exist yet.
        if (bar) {
            Engine::Object::DestroyImmediate(&bar->gameObject());
        }
        // The hook is shared by the whole process, so it is taken out before the next test.
        ResultsMenuHooks::Current().MakeAddFriendButton = nullptr;
    }

    ShortProfile Stranger(const std::string& id, bool allowsAdd = true) {
        ShortProfile profile = Player(id);
        profile->AllowsAddThroughProfile = allowsAdd;
        return profile;
    }
    // "hidden", or the icon's sprite with "grey" when tinted, and "locked-out" while the button takes no taps.
    std::string Look() const {
        // Checked first, because the icon and its tint mean nothing while the button is hidden.
        if (!handler->_addFriendRequestButton->gameObject().activeSelf()) {
            return "hidden";
        }
        const Engine::Image& image = *handler->_addFriendImage;
        std::string look = image.sprite() ? image.sprite()->name() : "none";
        if (image.color() == grey) {
            look += " grey";
        }
        if (!handler->_addFriendRequestButton->interactable()) {
            look += " locked-out";
        }
        return look;
    }
    void Click() {
        // Calls the handler itself and not the button, so the call goes through whatever the
        // button's interactable state is.
        handler->AddFriendRequest();
        Frames(1);
    }
    // The toast's text, then gone.
    std::string Toast() {
        Shell::WarningNotification* toast = warnings->Notification();
        if (!toast) {
            return "";
        }
        std::string text = toast->NotificationText();
        // The toast is removed once read, so the next case cannot mistake it for its own. Without
        // a toast the result is an empty text.
        toast->Dispose();
        Frames(1);
        return text;
    }
    void Answer(Status status) {
        ASSERT_FALSE(requests.Sends.empty()) << "no request is open";
        // Takes the oldest open request. The callback leaves the queue before it is called, so a
        // new request sent from inside the answer would not disturb it.
        auto answer = std::move(requests.Sends.front());
        requests.Sends.pop_front();
        answer(status, "");
        Frames(1);
    }
};

TEST_F(PlayerAddFriendHandlerTest, TheIconShowsWhetherThePlayerCanBeAdded) {
    friends.Friends = {Player("friend")};
    // The id differs in case from the "social-friend" shown below, which must still be hidden:
    // Facebook friends are matched without regard to case.
    ShortProfile social = Player("Social-Friend");
    friends.Facebook[Sdk::UserData{"fb", "Social"}] = social;
    struct Case {
        ShortProfile profile;
        const char* look;
    };
    const Case cases[] = {
        {Stranger("friend"), "hidden"},
        {Stranger("social-friend"), "hidden"},
        {Stranger("open"), "add"},
        {Stranger("closed", false), "locked grey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile->UserId);
        bar->SetProfile(c.profile);
        EXPECT_EQ(Look(), c.look);
    }
    bar->SetEmptyProfile();
    EXPECT_EQ(Look(), "hidden");
    // The invited look needs no player: it follows directly on the empty profile.
    bar->SetInvited();
    EXPECT_EQ(Look(), "sent grey");
}

// The handler follows the shown player's id. Each event is checked with no frame between, so the
// icon has to change within the event. A decline and a broken friendship both lead back to a
// button that can add.
TEST_F(PlayerAddFriendHandlerTest, TheFriendsEventsOfTheShownPlayerChangeTheButton) {
    bar->SetProfile(Stranger("p2"));
    requests.Sent.Invoke("other", "SocialWindow");
    EXPECT_EQ(Look(), "add") << "another player's request";
    requests.Sent.Invoke("p2", "SocialWindow");
    EXPECT_EQ(Look(), "sent grey");
    requests.Declined.Invoke("p2");
    EXPECT_EQ(Look(), "add");
    friends.Added.Invoke(Player("p2"));
    EXPECT_EQ(Look(), "hidden");
    friends.Removed.Invoke(Player("p2"), WhoBrokeFriendship::ByThem);
    EXPECT_EQ(Look(), "add");

    // Another player shown: the first one's events are not followed.
    bar->SetProfile(Stranger("p3"));
    requests.Sent.Invoke("p2", "SocialWindow");
    EXPECT_EQ(Look(), "add");
}

TEST_F(PlayerAddFriendHandlerTest, TheRequestsAnswerSetsTheIconAndShowsItsMessage) {
    struct Case {
        Status status;
        const char* look;
        const char* toast;
    };
    const Case cases[] = {
        {Status::OK, "sent grey", "UI_SOCIAL_FRIENDSEARCH_TXT_REQUESTSEND"},
        {Status::ALREADY_INVITED, "sent grey", "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_ALREADYSENT"},
        {Status::RECIPIENT_PRIVATE, "locked grey", "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_BLOCKED"},
        {Status::SENDER_FRIEND_LIMIT_REACHED, "add", "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_FRIENDLIMIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        // Each status gets a player of its own, so the icon left by one answer cannot carry over
        // to the next case.
        bar->SetProfile(Stranger("p" + std::to_string(static_cast<int>(c.status))));
        Click();
        EXPECT_EQ(Look(), "add locked-out") << "waiting for the answer";
        Answer(c.status);
        // The friend limit is the sender's own, so the other player stays addable and the button
        // takes taps again.
        EXPECT_EQ(Look(), c.look);
        EXPECT_EQ(Toast(), c.toast);
    }
    // The ids come from the status numbers in the order of the cases: 0, 7, 8 and 5. Each tap sent
    // exactly one request, named after the results window.
    EXPECT_EQ(log,
              (std::vector<std::string>{"send p0 from GameOverResultWindow", "send p7 from GameOverResultWindow",
                                        "send p8 from GameOverResultWindow", "send p5 from GameOverResultWindow"}));

    // A real player's sent request is not remembered as a bot's: a second tap asks the server again.
    log.clear();
    bar->SetProfile(Stranger("again"));
    Click();
    Answer(Status::OK);
    // The icon shows "sent" by now, yet the tap still reaches the server. This second request is
    // left unanswered, as only the log matters here.
    Click();
    EXPECT_EQ(log, (std::vector<std::string>{"send again from GameOverResultWindow",
                                             "send again from GameOverResultWindow"}));
}

TEST_F(PlayerAddFriendHandlerTest, APlayerWhoAlreadyAskedGetsTheExistingRequestWarningInsteadOfARequest) {
    // The shown player has already sent a request of their own, so the tap must stop before
    // sending. The icon stays at "add" and is not locked, as no answer is awaited.
    requests.TheirRequests = {"asker"};
    bar->SetProfile(Stranger("asker"));
    Click();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Toast(), "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_EXISTINGREQUEST");
    EXPECT_EQ(Look(), "add");
}

TEST_F(PlayerAddFriendHandlerTest, ABotsRequestIsRememberedOnTheDeviceAndRefusedTheSecondTime) {
    bar->SetFakeProfile("Bot Bob", "match-1");
    EXPECT_EQ(Look(), "add");
    // A bot's request opens nothing that needs an answer: the icon and the toast are there after
    // the tap alone, so Answer() is not used in this test.
    Click();
    EXPECT_EQ(Look(), "sent grey");
    EXPECT_EQ(Toast(), "UI_SOCIAL_FRIENDSEARCH_TXT_REQUESTSEND");
    Click();
    EXPECT_EQ(Toast(), "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_ALREADYSENT");
    EXPECT_TRUE(log.empty()) << "nothing reaches the server for a bot";

    // The same bot in the next results screen shows sent; the same nickname in another match does not.
    bar->SetFakeProfile("Bot Bob", "match-1");
    EXPECT_EQ(Look(), "sent grey");
    // The nickname and the match together identify a bot, so "Bot Bob" of match-2 has not been
    // asked yet.
    bar->SetFakeProfile("Bot Bob", "match-2");
    EXPECT_EQ(Look(), "add");
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
