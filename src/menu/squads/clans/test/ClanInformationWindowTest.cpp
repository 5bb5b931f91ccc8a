/*
 * Checks the clan information window: which member actions a rank is offered, when a player may
 * join, how the rows are sorted and reused, and what is sent after a confirmation. The shown clan
 * is a local model that tests fill through Member, which also makes the backend serve a matching
 * profile, and that Show hands to the window. Presses go to the buttons themselves, and member
 * actions pass through a dialog found by OpenDialog, whose first button confirms. Results are read
 * from the rows, the toast and the requests the backend recorded.
 */
#include "menu/squads/clans/ClanInformationWindow.h"

#include "app/DialogWindowSystem.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/services/ClanService.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/test/SquadsFixture.h"
#include "profile/model/ShortProfileModel.h"
#include "testbackend/FriendRoutes.h"
#include "testbackend/InboxRoutes.h"
#include "testbackend/TestBackend.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::Clans::ClanInformationWindow;
using MainMenu::Clans::ClanMemberItem;
using Models::ClanMemberRole;

// A run of JSON members and not a whole object: the leading comma joins it to members that stand
// before it. The short values keep the toast checks plain, and {0} takes the member's nickname.
constexpr const char* InformationTexts = R"(,
    "UI_SOCIAL_GUILDWIN_TXT_UPSURE": "Promote {0}?",
    "UI_SOCIAL_GUILDWIN_TXT_DEMOTESURE": "Demote {0}?",
    "UI_SOCIAL_GUILDWIN_TXT_CHANGEADMIN": " You stop leading.",
    "UI_SOCIAL_NOTIFY_TXT_GUILD_NOROOM": "full",
    "UI_SOCIAL_NOTIFY_TXT_GUILD_LOW_LEVEL": "too low",
    "UI_SOCIAL_GUILDWIN_TXT_IDCOPY": "copied")";

// The clan information window as the menu assembles it, for "me" looking at the clan "clan-1" whose members
// the backend's profiles name.
struct ClanInformationWindowTest : Testing::SquadsFixture {
    Testing::LanguageTexts texts{InformationTexts};
    FriendRoutes friendRoutes{backend};
    Engine::GameObject* canvas = nullptr;
    Shell::WarningWindow* warnings = nullptr;
    ClanInformationWindow* window = nullptr;
    // Changing this model does not change an open window; it has to be handed over again through
    // Show or OnClanReceived.
    Models::ClanInfoModel clan;
    // The ids whose profile is already served. It outlasts a clearing of the member list, so a
    // test can build the clan again with the same ids.
    std::set<std::string> known;

    void SetUp() override {
        SquadsFixture::SetUp();
        Shell::RegisterWarningTemplates();
        warnings = Engine::CreateUIObject("Warnings").AddComponent<Shell::WarningWindow>();
        Shell::RegisterDialogTemplates();
        Shell::AddDialogLayer(Engine::CreateUIObject("DialogWindows"));
        canvas = &Engine::GameObject::Create("MenuCanvas");
        window = &MainMenu::Clans::AddClanInformationWindow(*canvas);
        clan.GUID = "clan-1";
        clan.Name = "Wolves";
        runtime.RunFrames(1, Testing::Dt);
    }
    void TearDown() override {
        Engine::Object::DestroyImmediate(canvas);
        SquadsFixture::TearDown();
    }
    // A member the backend knows, with that nickname and rating.
    void Member(const std::string& id, ClanMemberRole role, const std::string& nickname = "", int rating = 0) {
        Models::ClanMemberModel member;
        member.GUID = id;
        member.Role = role;
        clan.Members.push_back(member);
        // A repeated id still joins the clan with its new role, but its first profile stands:
        // another nickname or rating given later is ignored.
        if (!known.insert(id).second) {
            return;
        }
        auto& routes = *profiles.emplace_back(std::make_unique<ProfileRoutes>(backend, id));
        // Without a nickname the id is used. Member("b", User, "Bea", 500) serves UserId "b",
        // Nickname "Bea" and RealRating 500. The text is pasted in unescaped, so a nickname must
        // not contain quotes or backslashes.
        routes.SetDocument(R"({"UserId":")" + id + R"(","Nickname":")" + (nickname.empty() ? id : nickname) +
                               R"(","RealRating":)" + std::to_string(rating) + "}",
                           1);
    }
    void Show() {
        window->Open(clan);
        // The rows get names and ratings only when the profiles have been answered, so the
        // requests are drained before the frames run.
        ASSERT_TRUE(Idle());
        runtime.RunFrames(2, Testing::Dt);
    }
    // The window on the player's own clan.
    void ShowOwnClan() {
        // The current clan and the profile's clan id are both set before the window opens. The
        // service gets a copy of the model, so later changes to the fixture's clan do not reach
        // it.
        auto own = std::make_shared<Models::ClanModel>();
        own->Info = clan;
        Clan::Instance()->OnUserClanReceived(own);
        Testing::Set(me->ClanId(), std::string("clan-1"));
        Show();
    }
    ClanMemberItem& RowOf(const std::string& id) const {
        for (const auto& row : window->MemberItems()) {
            // Rows may have been destroyed during a test, so an empty reference is passed over.
            // The returned reference lasts only as long as its row.
            if (row.Get() && row.Get()->ClanMemberId() == id) {
                return *row.Get();
            }
        }
        // An exception fails the test at once, where a null result would have to be checked at
        // every call.
        throw std::runtime_error("no row of " + id);
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> ids;
        for (const auto& row : window->MemberItems()) {
            // One string holds three facts: the id, a "*" if the place image is shown, and the
            // place number. "c*1" is member c in first place with the image, and "me4" is fourth
            // without it.
            ids.push_back(row.Get()->ClanMemberId().value_or("?") + (row.Get()->_placeImage.Get()->gameObject().activeSelf() ? "*" : "") +
                          row.Get()->_placeText.Get()->text());
        }
        return ids;
    }
    std::string Toast() { return TakeToast(*warnings); }
    static DialogWindow* OpenDialog() {
        for (DialogWindow* dialog : DialogWindowSystem::Instance()->Dialogs()) {
            // Only the clan confirmations are of this type, so a dialog of another kind is not
            // taken for one; null means that none is open.
            if (dialog->Type == "GuildWin") {
                return dialog;
            }
        }
        return nullptr;
    }
    static bool Shown(const Engine::Ref<Engine::Button>& button) { return button.Get()->gameObject().activeSelf(); }
};

TEST_F(ClanInformationWindowTest, EachRankActsOnlyOnTheRanksBelowItAndNeverOnItself) {
    // Whose row shows which of promote, demote and kick, for the player at each rank.
    struct Case {
        ClanMemberRole mine;
        std::vector<std::string> expected; // user, elder, moderator, administrator rows
    };
    // P, D and K stand for promote, demote and kick, with "-" for a hidden button. A User row
    // never shows D, as there is no rank below it, and an Administrator gets nothing on another of
    // the same rank.
    const std::vector<Case> cases = {
        {ClanMemberRole::User, {"---", "---", "---", "---"}},
        {ClanMemberRole::Elder, {"P-K", "---", "---", "---"}},
        {ClanMemberRole::Moderator, {"P-K", "PDK", "---", "---"}},
        {ClanMemberRole::Administrator, {"P-K", "PDK", "PDK", "---"}},
    };
    for (const Case& c : cases) {
        // Only the member list starts again for each rank; the profiles served in the first round
        // go on being used.
        clan.Members.clear();
        Member("me", c.mine);
        Member("u", ClanMemberRole::User);
        Member("e", ClanMemberRole::Elder);
        Member("m", ClanMemberRole::Moderator);
        Member("a", ClanMemberRole::Administrator);
        Show();
        std::vector<std::string> seen;
        // The ids have to stay in the order of the expected columns: user, elder, moderator,
        // administrator.
        for (const char* id : {"u", "e", "m", "a"}) {
            const ClanMemberItem& row = RowOf(id);
            seen.push_back(std::string(row.PromoteButtonActive() ? "P" : "-") + (row.DemoteButtonActive() ? "D" : "-") +
                           (row.KickButtonActive() ? "K" : "-"));
        }
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.mine);
        const ClanMemberItem& own = RowOf("me");
        EXPECT_FALSE(own.PromoteButtonActive() || own.DemoteButtonActive() || own.KickButtonActive());
        EXPECT_FALSE(own.FriendRequestButtonInteractable()) << "no friend request to oneself";
        // This relies on the roles being declared in ascending order, so Moderator and
        // Administrator count as officers.
        const bool officer = c.mine >= ClanMemberRole::Moderator;
        EXPECT_EQ(Shown(window->_editButton), officer);
        EXPECT_EQ(Shown(window->_messageButton), officer);
        EXPECT_TRUE(Shown(window->_leaveButton));
        EXPECT_FALSE(Shown(window->_joinButton));
        window->HideWindow();
    }
}

TEST_F(ClanInformationWindowTest, PromotingAModeratorHandsOverTheLeadAndTheConfirmedChangeIsSent) {
    Member("me", ClanMemberRole::Administrator);
    Member("m", ClanMemberRole::Moderator, "Mona");
    Member("e", ClanMemberRole::Elder, "Eli");
    ShowOwnClan();
    struct Case {
        const char* id;
        bool promote;
        const char* text;
        const char* role; // the role the backend is asked for
    };
    // The warning about the lead is added only when a moderator is promoted. The last case expects
    // "USUAL", one step below elder, although a promotion was confirmed just before it: the row
    // still holds the elder role.
    for (const Case& c : {Case{"m", true, "Promote Mona? You stop leading.", "DIRECTOR"},
                          Case{"e", true, "Promote Eli?", "HELPER"}, Case{"e", false, "Demote Eli?", "USUAL"}}) {
        ClanMemberItem& row = RowOf(c.id);
        (c.promote ? row._promoteButton : row._demoteButton).Get()->onClick().Invoke();
        DialogWindow* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr) << c.text;
        EXPECT_NE(dialog->Text().find(c.text), std::string::npos) << dialog->Text();
        // Counted after the dialog has opened, so only what the confirmation sends can raise the
        // number.
        const std::size_t before = RequestsTo("/clan/v1/clan-1");
        dialog->Press(0);
        ASSERT_TRUE(Idle());
        runtime.RunFrames(2, Testing::Dt);
        const auto sent = backend.Requests();
        ASSERT_GT(RequestsTo("/clan/v1/clan-1"), before) << c.text;
        // The role change has to be the last request sent, as only the newest body is searched.
        EXPECT_NE(sent.back().Body.find(c.role), std::string::npos) << sent.back().Body;
    }
}

TEST_F(ClanInformationWindowTest, JoiningNeedsRoomTheRatingAndALevelAboveOne) {
    Testing::Set(me->RealRating(), std::int64_t{300});
    Testing::Set(me->Level(), 2);
    struct Case {
        int members;
        std::int32_t minimum;
        int level;
        bool green;
        const char* toast; // empty: the join is sent
    };
    // At 50 members the clan is full, while 49 leave room. A minimum of 300 equals the player's
    // rating and lets them in, and 301 does not. At level 1 the button is green all the same, and
    // only the press is turned down.
    for (const Case& c : {Case{50, 0, 2, false, "full"}, Case{49, 300, 2, true, ""}, Case{49, 301, 2, false, "too low"},
                          Case{10, 0, 1, true, "too low"}}) {
        clan.Members.clear();
        // None of these members is "me", so the window offers to join and not to leave.
        for (int i = 0; i < c.members; ++i) {
            Models::ClanMemberModel member;
            member.GUID = "p" + std::to_string(i);
            clan.Members.push_back(member);
        }
        clan.MinLevel = c.minimum;
        Testing::Set(me->Level(), c.level);
        Show();
        ASSERT_TRUE(Shown(window->_joinButton));
        auto* look = window->_joinButton.Get()->gameObject().GetComponent<Engine::Image>();
        EXPECT_EQ(look->sprite() == window->_JoinButtonGreen, c.green) << c.members << " " << c.minimum;
        // Taken after the window has loaded, so the difference counts only what the press sends:
        // one request if no toast is expected, otherwise none.
        const std::size_t before = RequestsTo("/clan/v2/clan-1");
        window->_joinButton.Get()->onClick().Invoke();
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(RequestsTo("/clan/v2/clan-1") - before, std::string(c.toast).empty() ? 1U : 0U);
        window->HideWindow();
    }
}

TEST_F(ClanInformationWindowTest, MembersGoByRatingThenNicknameAndRowsOfLeaversAreReused) {
    Member("me", ClanMemberRole::User, "Zed", 100);
    Member("b", ClanMemberRole::User, "Bea", 500);
    Member("a", ClanMemberRole::User, "Ada", 500);
    Member("c", ClanMemberRole::User, "Cy", 900);
    Show();
    // Ratings fall from 900 over 500 and 500 to 100. Ada and Bea tie at 500, so the nickname
    // decides and "a" stands before "b". The first three places carry the image.
    EXPECT_EQ(Order(), (std::vector<std::string>{"c*1", "a*2", "b*3", "me4"}));
    EXPECT_EQ(RowOf("c")._nameText.Get()->text(), "Cy");

    // This is "b", the second member added; the list keeps the order of adding, not the order
    // shown.
    clan.Members.erase(clan.Members.begin() + 1);
    window->OnClanReceived(clan);
    EXPECT_EQ(window->PooledItems(), 1U) << "the leaver's row waits in the pool";
    Models::ClanMemberModel newcomer;
    newcomer.GUID = "d";
    clan.Members.push_back(newcomer);
    // Counted while the leaver's row is still in the pool. A pooled row stays a child of the
    // holder, so an unchanged count after the newcomer means that no row was created.
    const std::size_t rows = window->_clanMemberItemHolder.Get()->childCount();
    window->OnClanReceived(clan);
    EXPECT_EQ(window->PooledItems(), 0U);
    EXPECT_EQ(window->_clanMemberItemHolder.Get()->childCount(), rows) << "the pooled row is reused";
    EXPECT_EQ(window->MemberItems().size(), 4U);
}

TEST_F(ClanInformationWindowTest, PlayersWordsAreShownAsTypedNotReadAsMarkup) {
    clan.Name = "<i>Frost</i>";
    clan.Description = "<color=red>join</color>";
    Member("me", ClanMemberRole::User, "<b>Zed</b>", 100);
    Show();
    EXPECT_EQ(window->_guildNameText.Get()->text(), Engine::TextMarkup::Escape("<i>Frost</i>"));
    EXPECT_EQ(window->_guildDescriptionText.Get()->text(), Engine::TextMarkup::Escape("<color=red>join</color>"));
    EXPECT_EQ(RowOf("me")._nameText.Get()->text(), Engine::TextMarkup::Escape("<b>Zed</b>"));
    // If Escape returned its input unchanged, the checks above would pass for raw markup as well;
    // this rules that out.
    EXPECT_NE(Engine::TextMarkup::Escape("<b>Zed</b>"), "<b>Zed</b>");
}

TEST_F(ClanInformationWindowTest, AFailedProfileAnswerFillsNoRowEvenWithProfilesInIt) {
    Member("me", ClanMemberRole::User, "Zed", 100);
    Member("b", ClanMemberRole::User, "Bea", 900);
    window->Open(clan);
    // Answered before the backend's: the rows are still loading.
    auto profile = std::make_shared<ShortProfileModel>();
    profile->UserId = "b";
    profile->Nickname = "Impostor";
    profile->RealRating = 5;
    // The answer is marked as failed but carries a profile for "b", so a window that looked only
    // at the list would fill the row with 5 and "Impostor".
    window->OnShortProfilesReceived(false, IProfileService::ShortProfileList{{profile}});
    EXPECT_EQ(RowOf("b").ClanMemberName(), std::nullopt);
    EXPECT_EQ(RowOf("b").ClanMemberScore(), 0);
    // The real answers are still under way and are drained before the windows are destroyed.
    ASSERT_TRUE(Idle());
}

TEST_F(ClanInformationWindowTest, AKickWhoseRowIsGoneBeforeTheClickOrTheConfirmationSendsNothing) {
    Member("me", ClanMemberRole::Administrator);
    Member("u", ClanMemberRole::User, "Uma");
    Member("v", ClanMemberRole::User, "Vic");
    Show();
    // The kick button outlives its row's component: the click finds no row to act on.
    Engine::Button& kick = *RowOf("u")._kickButton.Get();
    // This destroys the row component and not its game object, which is why the button reference
    // taken above can still be used.
    Engine::Object::DestroyImmediate(&RowOf("u"));
    kick.onClick().Invoke();
    EXPECT_EQ(OpenDialog(), nullptr);

    // The row goes while its confirmation is open.
    RowOf("v")._kickButton.Get()->onClick().Invoke();
    DialogWindow* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Engine::Object::DestroyImmediate(&RowOf("v"));
    // All requests are counted, whatever their path, so nothing at all may follow the
    // confirmation.
    const std::size_t before = backend.Requests().size();
    dialog->Press(0);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(backend.Requests().size(), before) << "no kick of a row that is gone";
}

// Kicking, promoting and demoting a member each report the member acted on, never the acting player.
TEST_F(ClanInformationWindowTest, EachMemberActionReportsTheMemberActedOn) {
    Member("me", ClanMemberRole::Administrator);
    Member("u", ClanMemberRole::User, "Uma");
    Member("e", ClanMemberRole::Elder, "Eli");
    ShowOwnClan();
    // The hub is made after the window is shown, so events from opening it are not among those
    // checked.
    Testing::EventsHub hub;
    // The pointer to member lets one helper press each of the three buttons. The row is looked up
    // at each press, as an earlier action may have changed the rows.
    const auto press = [&](const std::string& id, Engine::Ref<Engine::Button> ClanMemberItem::*button) {
        (RowOf(id).*button).Get()->onClick().Invoke();
        DialogWindow* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr) << id;
        dialog->Press(0);
        ASSERT_TRUE(Idle());
        runtime.RunFrames(2, Testing::Dt);
    };
    press("e", &ClanMemberItem::_promoteButton);
    press("e", &ClanMemberItem::_demoteButton);
    press("u", &ClanMemberItem::_kickButton);
    std::vector<std::pair<std::string, std::string>> logged;
    for (const auto& [name, properties] : hub.Events) {
        ASSERT_EQ(name, "guild");
        // As a map, a property that is missing reads as blank text and fails the comparison below.
        std::map<std::string, std::string> values(properties.begin(), properties.end());
        logged.emplace_back(values["operation"], values["value_b"]);
        EXPECT_EQ(values["value_a"], "0") << values["operation"];
    }
    EXPECT_EQ(logged,
              (std::vector<std::pair<std::string, std::string>>{{"upgrade", "e"}, {"downgrade", "e"}, {"kick", "u"}}));
}

TEST_F(ClanInformationWindowTest, FriendButtonsGoOffForFriendsInviteesAndEachSentRequestThatLands) {
    ASSERT_NO_FATAL_FAILURE(SignIn("me"));
    // The friend and the invitee exist before the window asks for them; "x" stays a stranger, for
    // whom the button must work.
    friendRoutes.Befriend("me", "f");
    friendRoutes.Invite("me", "i");
    for (const char* id : {"me", "f", "i", "x"}) {
        Member(id, ClanMemberRole::User);
    }
    Show();
    ASSERT_TRUE(Idle());
    runtime.RunFrames(2, Testing::Dt);
    EXPECT_FALSE(RowOf("f").FriendRequestButtonInteractable()) << "already a friend";
    EXPECT_FALSE(RowOf("i").FriendRequestButtonInteractable()) << "already invited";
    EXPECT_TRUE(RowOf("x").FriendRequestButtonInteractable());

    // What the backend answers a request, and whether the row's button stays usable after it.
    struct Case {
        const char* id;
        bool interactable;
    };
    for (const Case& c : {Case{"x", false}, Case{"f", false}, Case{"i", false}, Case{"me", true}}) {
        ClanMemberItem& row = RowOf(c.id);
        // The button is switched on by force so that a press on "f" and "i" sends a request at
        // all. The state afterwards then comes from the answer: it goes off for "x", "f" and "i",
        // while the request to oneself does not land and leaves it on.
        row.FriendRequestButtonInteractable(true);
        const std::size_t before = RequestsTo("/friends/v1/invites/me/");
        row._friendRequestButton.Get()->onClick().Invoke();
        ASSERT_TRUE(Idle());
        runtime.RunFrames(2, Testing::Dt);
        EXPECT_EQ(RequestsTo("/friends/v1/invites/me/") - before, 1U) << c.id;
        EXPECT_EQ(row.FriendRequestButtonInteractable(), c.interactable) << c.id;
        (void)Toast();
    }
}

TEST_F(ClanInformationWindowTest, TheAccessTypeTextFollowsTheLanguageOnceAClanIsShown) {
    const Engine::Text& type = *window->_typeValueText.Get();
    {
        // These texts last only to the end of the block, so the language changes twice while no
        // clan is shown.
        Testing::LanguageTexts before{R"(, "UI_SOCIAL_GUILD_ACCESS_TYPE_PRIVATE": "Closed")"};
        EXPECT_EQ(type.text(), "") << "no clan shown, nothing to follow";
    }
    clan.AccessType = Models::ClanAccessType::Private;
    Member("me", ClanMemberRole::User);
    Show();
    const std::string shown = type.text();
    Testing::LanguageTexts other{R"(, "UI_SOCIAL_GUILD_ACCESS_TYPE_PRIVATE": "By request")"};
    // Makes sure that the text was a different one before the change, so the next check cannot
    // pass by chance.
    EXPECT_NE(shown, "By request");
    EXPECT_EQ(type.text(), "By request");
    // The clan's name is the players' own wording and stays as it is when the language changes.
    EXPECT_EQ(window->_guildNameText.Get()->text(), "Wolves");
}

TEST_F(ClanInformationWindowTest, CopyingTheIdPutsItOnTheClipboardAndSaysSo) {
    Member("me", ClanMemberRole::User);
    Show();
    window->_copyIdButton.Get()->onClick().Invoke();
    EXPECT_EQ(Engine::Clipboard::Text(), "clan-1");
    // The toast comes from the id-copy entry in InformationTexts, so it also shows that the notice
    // goes through the language texts.
    EXPECT_EQ(Toast(), "copied");
}

} // namespace
} // namespace VT
