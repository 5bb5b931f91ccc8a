// The short player card on the activity tab's rows as the friend unit builds them: the status line by status,
// the activity line by activity type with its fallbacks, the level and rating, a broken localized format logged,
// and every piece redrawn from the record the row is bound to.
#include "menu/friends/ShortPlayerCard.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "menu/friends/ActivitiesTab.h"
#include "menu/friends/test/FriendsTesting.h"
#include "profile/model/ShortProfileModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

using Models::FriendActivityType;
using OnlineStatus = DataContainers::PlayerStatus;

// Binds one record at a time to the first row of the activity tab and reads the texts of its
// children. The strings, colours and card come from files written by the constructor, so expected
// texts depend on that content.
struct ShortPlayerCardTest : FriendsFixture {
    ActivitiesTabView* tab = nullptr;
    Engine::GameObject* card = nullptr;

    // Runs before SetUp and so before Load: the files have to exist when the scene reads them.
    // Resources loaded earlier are dropped before the language is loaded again, so that the new
    // text is used.
    ShortPlayerCardTest() {
        // Most activity strings start with a space of their own. The one for the most damage asks
        // for {1} where the others use {0} or nothing, and the broken format test relies on that.
        root.Write("Localization/English.json",
                   R"({"Culture": "en-US", "ON": "online", "OFF": "offline", "INV": "invited", "SQ": "in squad",)"
                   R"( "DUEL": "in a duel", "TEAM": "in a team", "SEARCH": "searching",)"
                   R"( "UI_SOCIAL_FRIENDS_ACTIVITY_COMPLIMENT": " sent {0}",)"
                   R"( "UI_SOCIAL_FRIENDS_ACTIVITY_MAXLVLCARD": " maxed {0}",)"
                   R"( "UI_SOCIAL_FRIENDS_ACTIVITY_OPENLEGENDARY": " opened {0}",)"
                   R"( "UI_SOCIAL_FRIENDS_ACTIVITY_NEWLEAGUE": " reached {0}",)"
                   R"( "UI_SOCIAL_FRIENDS_ACTIVITY_FBSTART": " joined{0}",)"
                   R"( "UI_SOCIAL_FRIENDS_ACTIVITY_GAMESTART": " plays",)"
                   R"( "UI_SOCIAL_FRIENDS_ACTIVITY_MAXLVLPROFILE": " maxed the level",)"
                   R"( "UI_SOCIAL_FRIENDS_ACTIVITY_MOSTDAMAGE": " dealt {1}", "CARD_201": "Fireball"})");
        // The only card written here: 201 leads through CARD_201 to "Fireball", while 999 leads
        // nowhere and gets the fallback words.
        Asset("DataContainers/Server/Cards/201", "CardServerData", R"("Id": "201", "NameId": "CARD_201")");
        // The red channel numbers the colours from 1 to 6, so a test can tell by one small value
        // which colour was used.
        Asset("DataContainers/Application/Friends/FriendItemViewData", "FriendItemViewData",
              R"("OnlineTextColor": {"r": 1, "g": 0, "b": 0, "a": 255}, "OfflineTextColor": {"r": 2, "g": 0, "b": 0, "a": 255},)"
              R"( "InvitedTextColor": {"r": 3, "g": 0, "b": 0, "a": 255}, "InSquadTextColor": {"r": 4, "g": 0, "b": 0, "a": 255},)"
              R"( "BattlingTextColor": {"r": 5, "g": 0, "b": 0, "a": 255}, "SearchingTextColor": {"r": 6, "g": 0, "b": 0, "a": 255},)"
              R"( "OnlineText": "ON", "OfflineText": "OFF", "InvitedText": "INV", "InSquadText": "SQ",)"
              R"( "PlayingDUELText": "DUEL", "PlayingTeamText": "TEAM", "SearchingText": "SEARCH")");
        // The amount that appears as 5 in the expected line for a sent gift.
        GiftBalance(5);
        Engine::Resources::UnloadAll();
        (void)Localization::SetDynamic(nullptr);
    }
    void SetUp() override {
        Load();
        tab = Part<ActivitiesTabView>();
        ASSERT_NE(tab, nullptr);
        Frames(2);
        // Binds a first record, so tests that never call Show still have a card to work on.
        Show(Row(FriendActivityType::ReachedMaxLevel));
    }
    // The entries' values are JSON text: a string carries its own quotes, as in "\"Ann\"", while a
    // number such as 4 does not.
    static InfinityShortProfileData Row(FriendActivityType type, const std::vector<std::pair<std::string, std::string>>&
                                                                     entries = {}) {
        InfinityShortProfileData row;
        row.Profile = Player("pal");
        row.Profile->Nickname = "Pal";
        // Levels are stored from zero: this 0 is shown as "1".
        row.Profile->Level = 0;
        row.Profile->RealRating = 1234;
        // Copies the activity into a constant record that the row then owns.
        row.ActivityView = std::make_shared<const ActivityRecord>(
            *Activity("pal", type, DateTime(2026, 3, 10, 11, 0, 0, 0, DateTimeKind::Utc), entries));
        return row;
    }
    // The row's record as the tab's list binds it to the first row object.
    void Show(InfinityShortProfileData row) {
        // Clears the list before adding, so the new record is always at index 0.
        tab->ClearFriendsView();
        tab->AddRangeFriendView({std::move(row)}, true);
        // Fetched again at each call, because the pointer held from an earlier binding need not be
        // the row's object any more.
        card = tab->_infinityShortProfileScrollView->RowObject(0);
        ASSERT_NE(card, nullptr);
    }
    // The name has to be that of an existing child with a text, as neither lookup is checked.
    const Engine::Text& Child(const char* name) const {
        return *card->transform().Find(name)->gameObject().GetComponent<Engine::Text>();
    }
    // Ends in a space, and most localized strings begin with one, so an expected line has two
    // spaces after the name.
    std::string Name(const std::string& nickname = "Pal") const {
        return "<size=32><font=\"NotoSans\\ASCII\\NotoSans-Bold SDF\"><color=#FFF2A8>" + nickname +
               "</color></font></size> ";
    }
};

TEST_F(ShortPlayerCardTest, TheStatusLineShowsEachStatusInItsColourAndIgnoresUnknownValues) {
    auto* status = card->GetComponent<Card::PlayerStatus>();
    ASSERT_NE(status, nullptr);
    struct Case {
        OnlineStatus Given;
        bool ShowInvited;
        std::string Text;
        std::uint8_t Red;
    };
    // Unknown shows its own word in the offline colour 2. Invited looks like online, with colour
    // 1, unless the row is told to show invitations. Both kinds of play share colour 5 but not
    // their text. Searching has to stay last, because the check after the loop expects its text to
    // remain.
    const std::vector<Case> cases = {
        {OnlineStatus::Unknown, false, "Unknown", 2},   {OnlineStatus::Online, false, "online", 1},
        {OnlineStatus::Invited, false, "online", 1},    {OnlineStatus::Invited, true, "invited", 3},
        {OnlineStatus::InSquad, false, "in squad", 4},  {OnlineStatus::PlayingFFA, false, "in a duel", 5},
        {OnlineStatus::PlayingTeam, false, "in a team", 5}, {OnlineStatus::Searching, false, "searching", 6},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(static_cast<int>(one.Given));
        // Set before SetStatus, which chooses between the online and the invited look while it
        // draws.
        status->_showInvitedStatus = one.ShowInvited;
        status->SetStatus(one.Given, {});
        EXPECT_EQ(Child("Status").text(), one.Text);
        EXPECT_EQ(Engine::Color32(Child("Status").color()).r, one.Red);
    }
    // The value 8 has no line of its own: the text of the last case stays, yet the value is
    // remembered as the last status.
    status->SetStatus(static_cast<OnlineStatus>(8), {});
    EXPECT_EQ(Child("Status").text(), "searching");
    EXPECT_EQ(status->LastStatus(), static_cast<OnlineStatus>(8));
    // Offline counts the time since last seen under its prefix line.
    status->SetStatus(OnlineStatus::Offline, serverClock.now.Add(-TimeSpan::FromHours(2)));
    EXPECT_EQ(Engine::Color32(Child("Status").color()).r, 2);
    // Checks only that the text starts with the prefix and a line break; the wording of the two
    // hours after it is left open.
    EXPECT_EQ(Child("Status").text().rfind("offline\n", 0), 0U) << Child("Status").text();
}

TEST_F(ShortPlayerCardTest, TheActivityLineByTypeWithTheCardAndLeagueFallbacks) {
    struct Case {
        const char* Name;
        InfinityShortProfileData Row;
        std::string Long;
        std::string Short;
        bool RatingShown;
    };
    InfinityShortProfileData facebook = Row(FriendActivityType::FacebookLinked, {{"playerName", "\"Ann\""}});
    InfinityShortProfileData facebookNoName = Row(FriendActivityType::FacebookLinked, {{"playerName", "\"\""}});
    // An activity fills the long line or the short one and leaves the other empty, and a completed
    // event fills neither. The rating shows only for a friend who came online. A Facebook name
    // replaces the nickname, and without one the nickname "Pal" stays.
    const std::vector<Case> cases = {
        {"a gift", Row(FriendActivityType::SentHelp), Name() + "<nobr> sent <sprite=1> 5</nobr>", "", false},
        {"a known card", Row(FriendActivityType::CardMaxUpgrade, {{"cardId", "\"201\""}}), "", Name() + " maxed Fireball",
         false},
        {"an unknown card", Row(FriendActivityType::LegendaryCardOpen, {{"cardId", "\"999\""}}), "",
         Name() + " opened some card", false},
        {"a league without the trophy road", Row(FriendActivityType::ReachedNewLeague, {{"leagueId", "4"}}),
         Name() + " reached new league", "", false},
        {"the Facebook name", facebook, Name("Ann") + " joined", "", false},
        {"no Facebook name", facebookNoName, Name() + " joined", "", false},
        {"came online", Row(FriendActivityType::BecameOnline), "", Name() + " plays", true},
        {"an event", Row(FriendActivityType::CompletedEvent), "", "", false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.Name);
        // Binds a new record for each case, so the empty texts expected here would also catch a
        // line left over from the case before.
        Show(one.Row);
        EXPECT_EQ(Child("ActivityLong").text(), one.Long);
        EXPECT_EQ(Child("ActivityShort").text(), one.Short);
        EXPECT_EQ(card->transform().Find("PlayerRating")->gameObject().activeSelf(), one.RatingShown);
    }
}

TEST_F(ShortPlayerCardTest, ABrokenLocalizedFormatIsLoggedAndTheLevelAndRatingShowFromTheRecord) {
    // The string asks for {1}, which the line does not supply. The error must be logged without
    // stopping the rest of the row from being drawn.
    Show(Row(FriendActivityType::DealtMostDamage, {{"cardId", "\"201\""}}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, " Check lokkit format (curly braces)"));
    EXPECT_EQ(Child("Level").text(), "1");
    EXPECT_EQ(Child("Rating").text(), "1234");
    EXPECT_EQ(card->GetComponent<Card::InfinityShortProfileDataView>()->Data().Profile->UserId, "pal");
}

TEST_F(ShortPlayerCardTest, ARedrawOrALanguageChangeWritesTheLineAgainFromTheRecord) {
    Show(Row(FriendActivityType::ReachedMaxLevel));
    auto* holder = card->GetComponent<Card::InfinityShortProfileDataView>();
    // Overwrites the text behind the card's back; only a redraw from the bound record can bring
    // the right line back.
    card->transform().Find("ActivityLong")->gameObject().GetComponent<Engine::Text>()->setText("stale");
    holder->TestRedrawElement();
    EXPECT_EQ(Child("ActivityLong").text(), Name() + " maxed the level");
    // The new file holds just the one string this record needs. Unloading comes before the
    // language is set, so that the rewritten file is read and not the loaded one.
    root.Write("Localization/English.json",
               R"({"Culture": "en-US", "UI_SOCIAL_FRIENDS_ACTIVITY_MAXLVLPROFILE": " is at the top level"})");
    Engine::Resources::UnloadAll();
    ASSERT_TRUE(Localization::SetDynamic(nullptr));
    // Show is not called again: the language change alone must redraw the row, with the nickname
    // still taken from its record.
    EXPECT_EQ(Child("ActivityLong").text(), Name() + " is at the top level");
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
