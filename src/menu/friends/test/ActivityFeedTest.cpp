/*
 * Tests the activity feed on a running friends scene, from service answer to drawn row. A fetch or
 * a pull past the list's end makes the source request a page, the feed turns it into sorted items,
 * and the scroll view binds those to row objects whose texts the tests read back. Fake services
 * hold requests until answered, so the tests control when a page, a profile check or a push
 * arrives; Frames then lets the views catch up. The fixture swaps in its own texts, card and
 * league registry, and two plain tests cover sort order and message choice without a scene.
 */
#include "menu/friends/ActivityFeed.h"
#include "menu/friends/ActivityFeedList.h"
#include "menu/friends/test/FriendsTesting.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/widgets/ScrollRectEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

using Models::FriendActivityType;

// Fixed and in UTC, because one test matches the date as printed in a log line.
const DateTime Noon(2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc);

// The leagues the activity rows name: league 3 is "GOLD_LEAGUE".
class LeagueRegistry final : public RegistryDataAdapter {
public:
    // The league name takes two lookups: number 3 gives the id "league-gold", and that id gives
    // the metadata with the name. Other input gives null, as for an unknown league.
    std::shared_ptr<DataContainers::TrophyRoad::NewLeagueServerData> GetLeagueServerData(std::int32_t number) override {
        if (number != 3) {
            return nullptr;
        }
        auto league = std::make_shared<DataContainers::TrophyRoad::NewLeagueServerData>();
        league->GUID = "league-gold";
        return league;
    }
    std::shared_ptr<DataContainers::TrophyRoad::LeagueMetaData> GetLeagueMetaDataById(std::string_view id) override {
        if (id != "league-gold") {
            return nullptr;
        }
        auto meta = std::make_shared<DataContainers::TrophyRoad::LeagueMetaData>();
        // Lower case, while the text key written by the fixture ends in GOLD_LEAGUE, so "Gold"
        // appears just when the name is upper-cased on the way to the key.
        meta->NameId = "gold_league";
        return meta;
    }
};

struct ActivityFeedTest : FriendsFixture {
    ActivityFeedPresenter* feed = nullptr;
    ActivityFetchPresenter* source = nullptr;
    ActivityScrollView* list = nullptr;

    ActivityFeedTest() {
        root.Write("Localization/English.json", R"({"Culture": "en-US",)"
                                                R"( "UI_SOCIAL_FRIENDS_ACTIVITY_NEWLEAGUE": "reached {0}",)"
                                                R"( "UI_LEAGUE_LEAGUE_TXT_GOLD_LEAGUE": "Gold",)"
                                                R"( "UI_SOCIAL_FRIENDS_ACTIVITY_MAXLVLCARD": "maxed {0}",)"
                                                R"( "CARD_201": "Fireball",)"
                                                R"( "UI_SOCIAL_FRIENDS_ACTIVITY_FFAKILLS": "five kills"})");
        Asset("DataContainers/Server/Cards/201", "CardServerData", R"("Id": "201", "NameId": "CARD_201")");
        // Cached resources are dropped and the localization is reloaded after the writes above, so
        // that the new texts and the card are the ones read.
        Engine::Resources::UnloadAll();
        (void)Localization::SetDynamic(nullptr);
        RegistryDataAdapter::SetInstance(std::make_shared<LeagueRegistry>());
        inbox.QuickGifts.emplace();
    }
    // The registry instance is global, so it is cleared for the tests that follow.
    ~ActivityFeedTest() override { RegistryDataAdapter::SetInstance(nullptr); }

    void SetUp() override {
        // Covers three kinds of friend: "f1" shares activity, "f2" hides it and "f3" is known
        // through Facebook alone. They are set before Load so the scene starts with them.
        friends.Friends = {Player("f1"), Player("f2", false)};
        friends.Facebook = {{{"fb-3", "Fey"}, Player("f3")}};
        Load();
        feed = Part<ActivityFeedPresenter>();
        source = Part<ActivityFetchPresenter>();
        list = Part<ActivityScrollView>();
        ASSERT_NE(feed, nullptr);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(list, nullptr);
    }
    // The rows' texts as the list shows them, top to bottom.
    std::vector<std::string> Messages() const {
        std::vector<std::string> shown;
        for (int index = 0; index < list->rowCount(); ++index) {
            Engine::GameObject* row = list->RowObject(index);
            auto* view = row ? row->GetComponentInChildren<ActivityView>(true) : nullptr;
            const auto* group = row ? row->GetComponent<ActivityItemView>()->_loadingCanvasGroup.Get() : nullptr;
            // A row's object can hold both blocks, so the loading group's alpha decides which one
            // is on view; "?" marks a row without a message view.
            if (group && group->alpha() > 0.5F) {
                shown.push_back("loading");
            } else {
                shown.push_back(view && view->_messageText.Get() ? view->_messageText.Get()->text() : "?");
            }
        }
        return shown;
    }
    static std::vector<std::string> Types(const ActivityItems& items) {
        std::vector<std::string> types;
        for (const ActivityItem& item : items) {
            types.push_back(std::to_string(static_cast<int>(item->Type())) + " " +
                            (item->Profile() ? item->Profile()->UserId : std::string("-")));
        }
        return types;
    }
};

TEST(ActivityFeedOrderTest, RequestsThenGiftsThenActivitiesEachNewestFirstAndTheLoadingRowLast) {
    const ShortProfile someone = Player("x");
    auto gift = std::make_shared<Models::GiftMessageModel>();
    gift->PostedAt = Noon;
    auto later = std::make_shared<Models::GiftMessageModel>();
    later->PostedAt = Noon.AddMinutes(1);
    // The constructor arguments decide the kind: a profile alone is a request, a profile with a
    // gift or an activity is that, and no argument is the loading row.
    const ActivityItemData invite(someone);
    const ActivityItemData giftItem(someone, gift);
    const ActivityItemData laterGift(someone, later);
    const ActivityItemData activity(someone, Activity("x", FriendActivityType::ReachedMaxLevel, Noon));
    const ActivityItemData loading;
    EXPECT_TRUE(ActivityFeedPresenter::ComesFirst(invite, giftItem));
    EXPECT_FALSE(ActivityFeedPresenter::ComesFirst(giftItem, invite));
    EXPECT_TRUE(ActivityFeedPresenter::ComesFirst(giftItem, activity));
    EXPECT_TRUE(ActivityFeedPresenter::ComesFirst(activity, loading));
    EXPECT_TRUE(ActivityFeedPresenter::ComesFirst(laterGift, giftItem));
    EXPECT_FALSE(ActivityFeedPresenter::ComesFirst(giftItem, laterGift));
    // A sort comparator has to return false for equal items; true both ways would break the strict
    // ordering that std::sort requires.
    EXPECT_FALSE(ActivityFeedPresenter::ComesFirst(giftItem, giftItem)) << "equal items are not ordered";
}

TEST_F(ActivityFeedTest, APageSkipsWhatItCannotShowAndCountsAllButCorruptCardsTowardsTheNextPage) {
    feed->Fetch();
    ASSERT_EQ(activities.Calls.size(), 1U);
    EXPECT_EQ(activities.Calls.front().Count, 50);
    EXPECT_EQ(activities.Calls.front().Skip, 0);
    // Six come in. The unknown card 999 drops one before counting, leaving 5; SentHelp,
    // BecameOnline and the stranger are counted but not shown, leaving two rows. Counting them
    // matters because the next page's offset has to move past them.
    activities.Answer(std::vector<ActivityModelPtr>{
        Activity("f1", FriendActivityType::SentHelp, Noon),
        Activity("f1", FriendActivityType::BecameOnline, Noon),
        Activity("stranger", FriendActivityType::ReachedMaxLevel, Noon),
        Activity("f1", FriendActivityType::CardMaxUpgrade, Noon, {{"cardId", R"("999")"}}),
        Activity("f1", FriendActivityType::PentakillEarnedFFA, Noon),
        Activity("f3", FriendActivityType::CardMaxUpgrade, Noon.AddMinutes(5), {{"cardId", R"("201")"}}),
    });
    Frames(2);
    EXPECT_EQ(Types(feed->Items()), (std::vector<std::string>{"1 f3", "1 f1"})) << "newest first";
    EXPECT_EQ(source->FetchedCount(), 5) << "the corrupt card's activity is dropped before the count";
    EXPECT_TRUE(log.Contains("Received Activity data (f1 3/10/2026 12:00:00 PM) appears to be corrupted. "
                             "Card not found"));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"maxed Fireball", "five kills"}));

    // Pulled past its end: a loading row until the next page, which skips what was counted.
    list->GetComponent<ScrollRectEx>()->setVerticalNormalizedPosition(0.0F);
    list->OnDragEnd().Invoke(0.0F);
    EXPECT_TRUE(activities.Calls.empty()) << "released exactly at the bottom loads nothing";
    // A negative position means the list was pulled beyond its end, which is what asks for a page.
    list->OnDragEnd().Invoke(-0.1F);
    // The page first looks at the friends' visibility settings: a failed look changes nothing.
    ASSERT_EQ(profiles.Calls.size(), 1U);
    profiles.Answer(std::nullopt);
    Frames(1);
    ASSERT_EQ(activities.Calls.size(), 1U);
    EXPECT_EQ(activities.Calls.front().Skip, 5);
    EXPECT_EQ(Messages().back(), "loading");
    // The second pull arrives with the page still unanswered; letting it through would request the
    // same offset of 5 twice.
    list->OnDragEnd().Invoke(-0.2F);
    Frames(1);
    EXPECT_EQ(activities.Calls.size(), 1U) << "ignored while a pass runs";
    activities.Answer(std::nullopt);
    Frames(2);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"maxed Fireball", "five kills"})) << "the loading row goes";
    EXPECT_EQ(source->FetchedCount(), 5) << "a failed page counts nothing: the next asks for it again";
}

TEST_F(ActivityFeedTest, APushFromAFriendWhoShowsTheirActivityJoinsTheFeedAndNothingElseDoes) {
    feed->Fetch();
    activities.Answer(std::vector<ActivityModelPtr>{});
    Frames(2);
    activities.Pushes.Invoke(*Activity("stranger", FriendActivityType::ReachedMaxLevel, Noon));
    activities.Pushes.Invoke(*Activity("f2", FriendActivityType::ReachedMaxLevel, Noon));
    EXPECT_TRUE(feed->Items().empty()) << "a non-friend, and a friend who hides their activity";
    activities.Pushes.Invoke(*Activity("f3", FriendActivityType::PentakillEarnedFFA, Noon));
    EXPECT_EQ(Types(feed->Items()), std::vector<std::string>{"1 f3"}) << "a Facebook friend counts";
    // A push that joins the feed also raises the offset for the next page; the two rejected ones
    // before it left the count alone.
    EXPECT_EQ(source->FetchedCount(), 1);
    Frames(1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"five kills"});
    // New texts for the language (a change of language raises the same event) rewrite the shown messages.
    root.Write("Localization/English.json", R"({"Culture": "en-US", "UI_SOCIAL_FRIENDS_ACTIVITY_FFAKILLS": "5 KOs"})");
    Engine::Resources::UnloadAll();
    ASSERT_TRUE(Localization::SetDynamic(nullptr));
    EXPECT_EQ(Messages(), std::vector<std::string>{"5 KOs"});
}

TEST_F(ActivityFeedTest, AFriendsChangedVisibilityRefetchesTheWholeFeedOnceBeforeTheNextPage) {
    int started = 0;
    // Counting the starts is how the test tells one refetch from a repeated one.
    feed->OnFetchStarted() += [&] { ++started; };
    feed->Fetch();
    activities.Answer(std::vector<ActivityModelPtr>{Activity("f1", FriendActivityType::ReachedMaxLevel, Noon)});
    Frames(2);
    EXPECT_EQ(started, 1);
    // The next page first asks for fresh profiles: "f1" now hides their activity.
    list->OnDragEnd().Invoke(-0.5F);
    ASSERT_EQ(profiles.Calls.size(), 1U);
    EXPECT_EQ(profiles.Calls.front().Ids, (std::vector<std::string>{"f1", "f2", "f3"}));
    // The id comes back as "F1" for "f1": the match has to ignore case or the changed setting
    // would go unnoticed.
    profiles.Answer(ShortProfiles{Player("F1", false)});
    Frames(1);
    EXPECT_EQ(started, 2) << "a full refetch instead of the page";
    // Back to 0 so the refetch reads from the top; keeping the old count of 1 would skip an
    // activity.
    EXPECT_EQ(source->FetchedCount(), 0);
    ASSERT_EQ(activities.Calls.size(), 1U);
    EXPECT_EQ(activities.Calls.front().Skip, 0);
    // The remembered setting is the new one: the refetch's page goes ahead.
    ASSERT_EQ(profiles.Calls.size(), 1U);
    profiles.Answer(ShortProfiles{Player("f1", false)});
    Frames(1);
    EXPECT_EQ(started, 2) << "one change, one refetch";
}

TEST_F(ActivityFeedTest, RowsShowTheirBlockAndALeagueRowAfterACardRowShowsNoCard) {
    feed->Fetch();
    activities.Answer(std::vector<ActivityModelPtr>{
        Activity("f1", FriendActivityType::CardMaxUpgrade, Noon.AddMinutes(3), {{"cardId", R"("201")"}}),
        Activity("f1", FriendActivityType::ReachedNewLeague, Noon.AddMinutes(2),
                 {{"leagueId", "3"}, {"leagueStageId", "2"}}),
        Activity("f1", FriendActivityType::CompletedEvent, Noon.AddMinutes(1)),
        Activity("f3", FriendActivityType::FacebookLinked, Noon, {{"playerName", R"("Fey Book")"}, {"avatarId", "2"}}),
    });
    Frames(2);
    // The league text comes through the registry: league 3 is "Gold" and stage 2 prints as III, so
    // stages count from 0. The last row shows its key because the fixture's texts have no entry
    // for it.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"maxed Fireball", "reached Gold III", "",
                                                    "UI_SOCIAL_FRIENDS_ACTIVITY_FBSTART"}))
        << "the event is shown without a message";
    auto* fbRow = list->RowObject(3)->GetComponentInChildren<ActivityView>(true);
    EXPECT_EQ(fbRow->_nicknameText.Get()->text(), "Fey Book") << "the activity's own name";
    // The card row's object shows the league activity once bound to it.
    auto* cardRow = list->RowObject(0)->GetComponentInChildren<ActivityView>(true);
    ASSERT_TRUE(cardRow->_cardIcon.Get()->gameObject().activeSelf());
    // Index 1 is the league activity by time, two minutes past noon. Binding it to the first row's
    // object imitates the reuse of a row, where a card icon left on from the old activity would
    // show.
    ActivityItem league = feed->Items()[1];
    list->RowObject(0)->GetComponent<ActivityItemPresenter>()->SetData(league);
    EXPECT_FALSE(cardRow->_cardIcon.Get()->gameObject().activeSelf());
    EXPECT_EQ(cardRow->_messageText.Get()->text(), "reached Gold III");
    // The loading row shows its spinner's block alone.
    list->RowObject(0)->GetComponent<ActivityItemPresenter>()->SetData(std::make_shared<ActivityItemData>());
    auto* row = list->RowObject(0)->GetComponent<ActivityItemView>();
    // Both alphas are checked, because the object showed an activity just before and that block
    // must not stay visible beside the spinner.
    EXPECT_FLOAT_EQ(row->_loadingCanvasGroup.Get()->alpha(), 1.0F);
    EXPECT_FLOAT_EQ(row->_activityCanvasGroup.Get()->alpha(), 0.0F);
}

TEST(ActivityMessageTest, EveryKindHasItsMessageAndOnlyItsOwnVariantWritesIt) {
    // Plain is the text key expected from the type alone; it is empty for kinds that need a card
    // or league name or show no message.
    struct Case {
        FriendActivityType Type;
        std::string Plain;
    };
    const std::vector<Case> cases = {
        {FriendActivityType::Unknown, ""},
        {FriendActivityType::FacebookLinked, "UI_SOCIAL_FRIENDS_ACTIVITY_FBSTART"},
        {FriendActivityType::SentHelp, ""},
        {FriendActivityType::CardMaxUpgrade, ""},
        {FriendActivityType::ReachedMaxLevel, "UI_SOCIAL_FRIENDS_ACTIVITY_MAXLVLPROFILE"},
        {FriendActivityType::LegendaryCardOpen, ""},
        {FriendActivityType::PentakillEarnedFFA, "UI_SOCIAL_FRIENDS_ACTIVITY_FFAKILLS"},
        {FriendActivityType::TriplekillEarned3V3, "UI_SOCIAL_FRIENDS_ACTIVITY_3V3KILLS"},
        {FriendActivityType::DealtMostDamage, ""},
        {FriendActivityType::ReachedNewLeague, ""},
        {FriendActivityType::EnteredGlobalTop100, "UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP100"},
        {FriendActivityType::EnteredGlobalTop50, "UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP50"},
        {FriendActivityType::EnteredGlobalTop10, "UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP10"},
        {FriendActivityType::EnteredGlobalTop1, "UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP1"},
        {FriendActivityType::CompletedEvent, ""},
        {FriendActivityType::BecameOnline, ""},
    };
    // One card does for the whole table, since the loop checks whether a text comes back and not
    // which.
    DataContainers::CardServerData card;
    card.SetNameId("CARD_X");
    for (const Case& c : cases) {
        // Comparing with GetText keeps the check independent of the language loaded; kinds without
        // a key are compared with an empty text directly.
        EXPECT_EQ(ActivityView::MessageOf(c.Type), c.Plain.empty() ? "" : Localization::GetText(c.Plain))
            << static_cast<int>(c.Type);
        // The card overload has to stay empty for the other kinds, so that a type is worded by one
        // of the two overloads at most.
        const bool cardKind = c.Type == FriendActivityType::CardMaxUpgrade ||
                              c.Type == FriendActivityType::LegendaryCardOpen ||
                              c.Type == FriendActivityType::DealtMostDamage;
        EXPECT_EQ(ActivityView::MessageOf(c.Type, card).empty(), !cardKind) << static_cast<int>(c.Type);
    }
    // The loop accepts any non-empty text, so one kind is pinned to its key here.
    EXPECT_EQ(ActivityView::MessageOf(FriendActivityType::LegendaryCardOpen, card),
              Localization::GetText("UI_SOCIAL_FRIENDS_ACTIVITY_OPENLEGENDARY"));
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
