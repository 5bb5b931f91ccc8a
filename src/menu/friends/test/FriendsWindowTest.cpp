/*
 * Checks the friends window from its small pure parts, such as the refresh timer and the status
 * and last-seen texts, up to a loaded unit running on fake services. The fixture loads the unit,
 * and a test then feeds it a friend list and a set of statuses. These become records in the online
 * service, two sorted lists in the list presenter and finally rows in the scroll view. Tests read
 * the result back from the row objects by child name, so the expected texts are raw keys, no
 * localization being loaded. The fakes must hold their answers before the call or event that reads
 * them.
 */
#include "menu/friends/FriendsWindow.h"
#include "backend/push/ServerTime.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/util/TimeUtils.h"
#include "data/localization/Localization.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/di/Inject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/friends/ActivityFeedList.h"
#include "menu/friends/FakeFriendSystem.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/FriendItem.h"
#include "menu/friends/FriendOnlineService.h"
#include "menu/friends/FriendRequests.h"
#include "menu/friends/FriendSearch.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/FriendsList.h"
#include "menu/friends/FriendsUnit.h"
#include "menu/friends/QuickGifts.h"
#include "menu/friends/test/FriendsTesting.h"
#include "menu/shell/home/ItemPresenter.h"
#include "testing/FixedServerTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

using DataContainers::PlayerStatus;

// Counts how often the search is opened instead of showing one. Hiding is not counted, so tests
// can tell only that the search was asked for, not that it closed.
struct FakeSearch final : Engine::MonoBehaviour, IFriendSearchWindowPresenter {
    int Shown = 0;
    void Show() override { ++Shown; }
    void Hide() override {}
};

// Holds raw pointers to components that the scene objects own. They stay null until SetUp has
// loaded the unit, so nothing here deletes them and helpers that use them are for test bodies.
struct FriendsWindowTest : FriendsFixture {
    FakeSearch* search = nullptr;
    FriendOnlineService* service = nullptr;
    FriendOnlineListPresenter* list = nullptr;
    FriendOnlineScrollView* rows = nullptr;
    FriendsWindowView* window = nullptr;

    void Overrides(FriendsUnitInstaller& installer) override {
        // The fakes go straight into the installer's fields. The binding test below resolves the
        // same two addresses from the unit's container.
        installer._squad = &squad;
        installer._squadService = &squadService;
        search = unit->AddComponent<FakeSearch>();
        // One fake fills both parameters, so whichever way the search is reached the same counter
        // goes up.
        unit->GetComponentInChildren<FriendSearchWindowInstaller>(true)->SetFriendSearchWindow(*search, *search);
    }
    void SceneExtras() override { AddEnvironment(); }
    void SetUp() override {
        // The asset is put in place before Load so that it is there when the unit's views look for
        // it. Just the online, offline and searching texts are given, and these are the statuses
        // whose row text the tests below read.
        Asset(
            "DataContainers/Application/Friends/FriendItemViewData", "FriendItemViewData",
            R"("OnlineTextColor": {"r": 1, "g": 0, "b": 0, "a": 255}, "OfflineTextColor": {"r": 9, "g": 0, "b": 0, "a": 255},
                 "OnlineText": "ONLINE", "OfflineText": "OFFLINE", "SearchingText": "SEARCHING")");
        Load();
        service = Part<FriendOnlineService>();
        list = Part<FriendOnlineListPresenter>();
        rows = Part<FriendOnlineScrollView>();
        window = Part<FriendsWindowView>();
        // A missing part fails here with a fatal assertion, and googletest then skips the test
        // body, so the tests can use these four pointers without checking them.
        ASSERT_TRUE(service && list && rows && window);
    }
    // The two ratings serve different rules: Rating orders the lists, while RealRating is what the
    // squad buttons compare with 300. The default of 1000 keeps tests that do not care about
    // squads clear of that limit.
    static ShortProfile Rated(const std::string& id, std::int64_t rating, std::int64_t realRating = 1000) {
        ShortProfile profile = Player(id);
        profile->Rating = rating;
        profile->RealRating = realRating;
        return profile;
    }
    // Plays one full fetch in the order the window meets it: the list arrives, then the statuses
    // are answered, then a frame runs. The fake's stored list is replaced before the event, so a
    // handler that reads it back sees the same friends. An id left out of the map is a friend
    // whose status is not known. The parameter hides the fixture's list presenter of the same
    // name.
    void GameFriends(const ShortProfiles& list, const IPlayerService::StatusMap& statuses) {
        friends.Friends = list;
        friends.ListReceived.Invoke(list);
        players.Answer(true, statuses);
        Frames(1);
    }
    // Joins the user ids with commas in list order, so a single string comparison checks both
    // membership and sorting. Two records for mid and low give "mid,low", and an empty list gives
    // an empty string.
    static std::string Ids(const FriendFetched& records) {
        std::string ids;
        for (const auto& record : records) {
            ids += (ids.empty() ? "" : ",") + record->Profile()->UserId;
        }
        return ids;
    }
    // Finds the live record the rows listen to, so a status or rank set on it reaches the screen.
    // The service keeps ownership. An unknown id gives null, and the tests use the result
    // directly, so the friend must first have gone through GameFriends.
    FriendItemData* Record(const std::string& id) const {
        for (const auto& record : service->Records()) {
            if (record->UserId() == id) {
                return record.get();
            }
        }
        return nullptr;
    }
    Engine::GameObject* Row(int index) const { return rows->RowObject(index); }
    // Gives null both for a row that does not exist and for a row without the component, which
    // lets callers test one pointer for either case.
    template <class T> T* RowPart(int index) const {
        Engine::GameObject* row = Row(index);
        return row ? row->GetComponent<T>() : nullptr;
    }
    // Returns "-" for a missing row, a row without a presenter or a row not yet bound to a friend,
    // so a wrong row shows up as a failed comparison and not as a crash.
    std::string RowFriend(int index) const {
        auto* presenter = RowPart<FriendOnlineItemPresenter>(index);
        return presenter && presenter->Data() ? presenter->Data()->Profile()->UserId : "-";
    }
    // The name may be a path below the row, such as "TopRank/Place" or "Action/Gift/Checkmark".
    Engine::GameObject* RowChild(int index, const std::string& name) const {
        Engine::Transform* found = Row(index) ? Row(index)->transform().Find(name) : nullptr;
        return found ? &found->gameObject() : nullptr;
    }
    // Returns "-" when the child or its text component is missing. Tests that expect an empty text
    // therefore still fail if the label itself has gone.
    std::string RowText(int index, const std::string& name) const {
        Engine::GameObject* child = RowChild(index, name);
        Engine::Text* text = child ? child->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text() : "-";
    }
};

// Each case runs a new timer, so no remaining time passes from one to the next.
TEST(FriendRefreshIntervalTest, FiresAtZeroAndRestartsFromTheFullIntervalDroppingTheOvershoot) {
    struct Case {
        const char* Name;
        // When false the timer is ticked without an interval, and 20 seconds of ticks must then
        // fire nothing.
        bool SetInterval;
        std::vector<float> Steps;
        int Fired;
    };
    // The interval is 1.0. Steps of 0.5 and 0.75 are exact in binary, so two steps of 0.5 reach
    // zero exactly and test the boundary itself, while 0.5 and 0.49 leave about 0.01 and must not
    // fire.
    const std::vector<Case> cases = {
        {"never given an interval", false, {10.0F, 10.0F}, 0},
        {"a step short of the interval", true, {0.5F, 0.49F}, 0},
        {"exactly at zero", true, {0.5F, 0.5F}, 1},
        {"just past zero", true, {0.5F, 0.51F}, 1},
        // 1.5 fires and restarts at 1.0: a carried overshoot would fire again at 2.0.
        {"the overshoot is dropped", true, {0.75F, 0.75F, 0.5F}, 1},
        {"then the full interval again", true, {0.75F, 0.75F, 0.5F, 0.5F}, 2},
    };
    for (const Case& c : cases) {
        FriendRefreshIntervalPresenter timer;
        int fired = 0;
        timer.OnRefresh() += [&fired] { ++fired; };
        if (c.SetInterval) {
            timer.SetInterval(1.0F);
        }
        for (float step : c.Steps) {
            timer.Tick(step);
        }
        EXPECT_EQ(fired, c.Fired) << c.Name;
    }
}

// The two forms differ in more than the number: with no one online the key stands bare, and from
// one friend on it gains a leading dollar sign as well as the count in brackets.
TEST(FriendOnlineCountViewTest, TheTabTitleAloneWithoutOnlineFriendsElseWithTheCount) {
    EXPECT_EQ(FriendOnlineCountView::CaptionText(0), "UI_SOCIAL_FRIENDS_TABFRIENDS");
    EXPECT_EQ(FriendOnlineCountView::CaptionText(1), "$UI_SOCIAL_FRIENDS_TABFRIENDS (1)");
    EXPECT_EQ(FriendOnlineCountView::CaptionText(4), "$UI_SOCIAL_FRIENDS_TABFRIENDS (4)");
}

TEST(FriendItemStatusTest, EachStatusHasItsTextAndColourAndTheRestShowNothing) {
    // Every colour differs in its red part and every text is unique, so a status that picked its
    // neighbour's entry would be caught. The two playing statuses share one colour but have
    // separate texts.
    DataContainers::FriendItemViewData data;
    data.OnlineTextColor = {1, 0, 0, 255};
    data.InvitedTextColor = {2, 0, 0, 255};
    data.InSquadTextColor = {3, 0, 0, 255};
    data.BattlingTextColor = {4, 0, 0, 255};
    data.SearchingTextColor = {5, 0, 0, 255};
    data.OnlineText = "ON";
    data.InvitedText = "INV";
    data.InSquadText = "SQ";
    data.PlayingFFAText = "FFA";
    data.PlayingTeamText = "TEAM";
    data.SearchingText = "SEARCH";
    data.OfflineText = "OFF";
    struct Case {
        PlayerStatus Status;
        Engine::Color32 Color;
        std::string Key;
    };
    // Zero alpha makes the colour fully transparent, the look expected wherever there is no status
    // text.
    const Engine::Color32 clear{0, 0, 0, 0};
    // Offline is expected to be empty although OfflineText is filled in above: that text belongs
    // to the last-seen line, not to the status label. The cast value 8 checks that a number
    // without a case of its own falls back to the empty look.
    const std::vector<Case> cases = {
        {PlayerStatus::Unknown, clear, ""},
        {PlayerStatus::Offline, clear, ""},
        {PlayerStatus::Online, {1, 0, 0, 255}, "ON"},
        {PlayerStatus::Invited, {2, 0, 0, 255}, "INV"},
        {PlayerStatus::InSquad, {3, 0, 0, 255}, "SQ"},
        {PlayerStatus::PlayingFFA, {4, 0, 0, 255}, "FFA"},
        {PlayerStatus::PlayingTeam, {4, 0, 0, 255}, "TEAM"},
        {PlayerStatus::Searching, {5, 0, 0, 255}, "SEARCH"},
        {static_cast<PlayerStatus>(8), clear, ""},
    };
    for (const Case& c : cases) {
        const FriendStatusLook look = FriendStatusLook::Of(c.Status, data);
        EXPECT_EQ(look.Color, c.Color) << static_cast<int>(c.Status);
        EXPECT_EQ(look.TextKey, c.Key) << static_cast<int>(c.Status);
    }
}

// Places count from zero and are shown from one, so place 2 is the third and last winning place
// and reads "3".
TEST_F(FriendsWindowTest, APlaceBadgeShowsItsIconForTheWinningPlacesOnly) {
    auto sprites = std::make_shared<DataContainers::FriendItemViewData>();
    // Four icons are given for three winning places. Place 3 thus has a sprite at its index and
    // must still hide the icon, which proves that the limit does not come from the length of the
    // icon list.
    for (int place = 0; place < 4; ++place) {
        sprites->PlaceIcons.push_back(Engine::Sprite::Create("place", {8.0F, 8.0F}));
    }
    // The badge is put together by hand on a bare canvas child, with its fields set directly, so
    // the icon list can be chosen freely without going through a row.
    Engine::GameObject& object = Engine::CreateUIChild(*canvas, "Badge");
    auto* badge = object.AddComponent<FriendOnlinePlaceView>();
    badge->_placeIcon = object.AddComponent<Engine::Image>();
    badge->_placeText = Engine::CreateUIChild(object, "Text").AddComponent<Engine::Text>();
    badge->_friendItemDataView = sprites;
    struct Case {
        std::int32_t Place;
        bool Icon;
        std::string Text;
    };
    for (const Case& c : std::vector<Case>{{0, true, "1"}, {2, true, "3"}, {3, false, "4"}, {4, false, "5"}}) {
        // Clearing the sprite keeps an icon set by the previous case from passing for one set by
        // this case.
        badge->_placeIcon->setSprite(nullptr);
        static_cast<IFriendItemPlaceView&>(*badge).SetPlace(c.Place);
        EXPECT_EQ(badge->_placeIcon->enabled(), c.Icon) << c.Place;
        EXPECT_EQ(badge->_placeIcon->sprite() != nullptr, c.Icon) << c.Place;
        EXPECT_EQ(badge->_placeText->text(), c.Text) << c.Place;
    }
}

// The limit is strict: 7 days and one second gives the week-or-more text, while exactly 7 days
// does not. The offline text comes first, then a line break, then the age.
TEST(FriendItemLastSeenTest, PastSevenDaysTheWeekOrMoreTextAndAFutureTimeCountsAsNow) {
    const std::string weekOrMore = "OFF\nui_social_friends_status_weekormore";
    const TimeSpan week = TimeSpan::FromDays(7.0);
    const TimeSpan second = TimeSpan::FromSeconds(1.0);
    EXPECT_EQ(FriendItemLastSeenView::Text("OFF", week + second), weekOrMore);
    EXPECT_EQ(FriendItemLastSeenView::Text("", week + second), "\nui_social_friends_status_weekormore")
        << "an empty offline text keeps its line";
    EXPECT_NE(FriendItemLastSeenView::Text("OFF", week), weekOrMore) << "exactly 7 days is the weeks form";
    EXPECT_NE(FriendItemLastSeenView::Text("OFF", week - second), weekOrMore);
    // A last-seen time three hours ahead of the clock gives an age of -3 hours, which must render
    // just like an age of zero.
    EXPECT_EQ(FriendItemLastSeenView::Text("OFF", TimeSpan::FromHours(-3.0)),
              FriendItemLastSeenView::Text("OFF", TimeSpan::Zero()))
        << "seen after the server's now: no negative age";
}

TEST_F(FriendsWindowTest, OnlineFriendsThenAllFriendsEachByRatingWithTheTitleInTheGapAfterTheOnlineSection) {
    EXPECT_TRUE(rows->_loadingSpinner->activeSelf()) << "the first fetch failed: the spinner stays";
    // The list arrives unsorted, and its statuses cover the choices: two that count as online, one
    // Offline, one Unknown, and "gone" with no answer at all, which must still appear among all
    // friends.
    GameFriends({Rated("low", 100), Rated("top", 900), Rated("mid", 500), Rated("gone", 700), Rated("unk", 50)},
                {{"low", PlayerStatus::Invited},
                 {"top", PlayerStatus::Offline},
                 {"mid", PlayerStatus::Searching},
                 {"unk", PlayerStatus::Unknown}});
    EXPECT_EQ(Ids(list->AllFriends()), "top,gone,mid,low,unk") << "by Rating, highest first";
    EXPECT_EQ(Ids(list->OnlineFriends()), "mid,low") << "Invited counts as online; Offline and Unknown do not";
    EXPECT_FALSE(rows->_loadingSpinner->activeSelf());
    EXPECT_TRUE(rows->_allFriendsTitle->gameObject().activeSelf());
    EXPECT_FALSE(rows->_noFriendsContent->activeSelf());
    // Two online rows plus five rows for all friends, since an online friend is listed in both
    // sections. The title takes up no row of its own.
    EXPECT_EQ(rows->rowCount(), 7);
    EXPECT_EQ(rows->SpaceUpTo(1), 0.0F);
    EXPECT_EQ(rows->SpaceUpTo(2), FriendOnlineScrollView::TitleGap) << "the gap sits before row 2";
    // The position is negative because the y axis points up. The title starts where the two online
    // rows end, inside the gap that SpaceUpTo adds before row 2.
    EXPECT_EQ(rows->_allFriendsTitle->anchoredPosition().y, -2.0F * rows->rowSize());
    std::vector<std::string> shown;
    for (int index = 0; index < 7; ++index) {
        shown.push_back(RowFriend(index));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"mid", "low", "top", "gone", "mid", "low", "unk"}));
    EXPECT_EQ(RowText(0, "Status"), "SEARCHING") << "no localization loaded: the key";
    EXPECT_FALSE(RowChild(0, "TopRank")->activeSelf()) << "no top rank, no place";
    // The rank counts from zero, so 1 is shown as "2". Setting it on the record updates the bound
    // row at once, without a rebuild.
    Record("mid")->SetTopRank(1);
    EXPECT_TRUE(RowChild(0, "TopRank")->activeSelf());
    EXPECT_EQ(RowText(0, "TopRank/Place"), "2");

    // A friend coming online moves into the online section at the next rebuild.
    Record("top")->SetStatus(PlayerStatus::Online);
    // The record has its new status before the event goes out, so a rebuild started by the event
    // already finds the friend online. With a rating of 900, "top" goes ahead of "mid" and pushes
    // the gap from row 2 to row 3.
    service->OnFriendStatusUpdated().Invoke("top", PlayerStatus::Offline, PlayerStatus::Online);
    EXPECT_EQ(Ids(list->OnlineFriends()), "top,mid,low");
    EXPECT_EQ(rows->SpaceUpTo(2), 0.0F);
    EXPECT_EQ(rows->SpaceUpTo(3), FriendOnlineScrollView::TitleGap);
    EXPECT_EQ(RowFriend(0), "top");
}

TEST_F(FriendsWindowTest, WithoutFriendsTheNoFriendsPanelShowsAndTheTitleHides) {
    // Completes a fetch successfully with no records, since an empty list that has been received
    // must look different from one still loading.
    service->OnFetchComplete().Invoke(true);
    EXPECT_TRUE(list->AllFriends().empty());
    EXPECT_TRUE(rows->_noFriendsContent->activeSelf());
    EXPECT_FALSE(rows->_allFriendsTitle->gameObject().activeSelf());
    list->Fetch();
    EXPECT_TRUE(rows->_loadingSpinner->activeSelf()) << "an empty list shows the spinner while it refreshes";

    // The same Fetch call is repeated with one friend present: rows already on screen are not to
    // be covered by the spinner during a refresh.
    GameFriends({Rated("a", 10)}, {{"a", PlayerStatus::Online}});
    list->Fetch();
    EXPECT_FALSE(rows->_loadingSpinner->activeSelf()) << "a list with friends refreshes without it";
}

TEST_F(FriendsWindowTest, TheListRefetchesEveryThirtySecondsOnFocusAndWhenTheServicesComeBackOnly) {
    // The timer's own edges are pinned above; here the list runs it on frame time.
    Seconds(1.0);
    // Taken after the first second so that fetches made while loading are not counted. The steps
    // then reach 29 and 31 seconds, a second on either side of the interval, which leaves room for
    // how frame time adds up.
    const std::size_t before = friends.FriendsCalls.size();
    Seconds(28.0);
    EXPECT_EQ(friends.FriendsCalls.size(), before);
    Seconds(2.0);
    EXPECT_EQ(friends.FriendsCalls.size(), before + 1) << "30 s of frame time";

    // The environment hands out the status for reading, so the test casts it to the writable
    // observable behind it. The cast is not checked at run time and relies on the environment
    // holding exactly that type.
    auto& status = static_cast<ObservableValue<ServicesStatus>&>(
        EnvironmentSingleton::InstanceObservation().Value()->Telemetry()->ServicesStatus());
    // Walks through two troubled states before returning to Online. A handler that fetched on
    // every change would add three calls here instead of one.
    status.Value(ServicesStatus::Broken);
    EXPECT_EQ(friends.FriendsCalls.size(), before + 1) << "going down fetches nothing";
    status.Value(ServicesStatus::Maintenance);
    EXPECT_EQ(friends.FriendsCalls.size(), before + 1) << "nor does a change between two troubles";
    status.Value(ServicesStatus::Online);
    EXPECT_EQ(friends.FriendsCalls.size(), before + 2) << "coming back fetches once";

    // Losing focus and regaining it are checked apart, so a fetch made on the wrong one of the two
    // cannot pass.
    Engine::Application::NotifyFocus(false);
    EXPECT_EQ(friends.FriendsCalls.size(), before + 2);
    Engine::Application::NotifyFocus(true);
    EXPECT_EQ(friends.FriendsCalls.size(), before + 3) << "regaining focus fetches";
}

// The unit's installers, each on the object it serves, hand out the unit's own objects and the stand-ins given.
TEST_F(FriendsWindowTest, TheUnitsInstallersBindTheUnitsObjectsAndStandIns) {
    Engine::DiContainer& c = *unit->GetComponent<Engine::UnitContext>()->Container();
    Engine::GameObject& windowObject = window->gameObject();
    auto* feed = windowObject.GetComponentInChildren<QuickGiftManagerModel>(true);
    ASSERT_NE(feed, nullptr);
    // Pointers are compared as plain addresses, so each expected object is first cast to its
    // interface. In a class with several bases an interface part may lie at another address than
    // the object itself, and without the cast a correct binding could seem wrong.
    const struct {
        const char* Contract;
        const void* Resolved;
        const void* Expected;
    } cases[] = {
        {"IFriends", c.Resolve<IFriends>(), static_cast<IFriends*>(&friends)},
        {"IPlayerService", c.Resolve<IPlayerService>(), static_cast<IPlayerService*>(&players)},
        {"IFriendsWindowPresenter", c.Resolve<Shell::IFriendsWindowPresenter>(),
         static_cast<Shell::IFriendsWindowPresenter*>(windowObject.GetComponent<FriendsWindowPresenter>())},
        {"IFriendOnlineService", c.Resolve<IFriendOnlineService>(), static_cast<IFriendOnlineService*>(service)},
        {"IShareHelper", c.Resolve<IShareHelper>(), static_cast<IShareHelper*>(unit->GetComponent<ShareHelper>())},
        {"ISquad", c.Resolve<ISquad>(), static_cast<ISquad*>(&squad)},
        {"ISquadService", c.Resolve<Transport::ISquadService>(), static_cast<Transport::ISquadService*>(&squadService)},
        {"IFriendSearchWindowPresenter", c.Resolve<IFriendSearchWindowPresenter>(),
         static_cast<IFriendSearchWindowPresenter*>(search)},
        {"IProfileService", c.Resolve<IProfileService>(), static_cast<IProfileService*>(&profiles)},
        {"IQuickGiftManagerModel", c.Resolve<IQuickGiftManagerModel>(), static_cast<IQuickGiftManagerModel*>(feed)},
        {"IFriendGiftSender", c.Resolve<IFriendGiftSender>(),
         static_cast<IFriendGiftSender*>(unit->GetComponent<FriendGiftSender>())},
        {"IActivityService", c.Resolve<IActivityService>(), static_cast<IActivityService*>(&activities)},
        {"IInboxService", c.Resolve<IInboxService>(), static_cast<IInboxService*>(&inbox)},
        {"IFakeFriendSystem", c.Resolve<IFakeFriendSystem>(), static_cast<IFakeFriendSystem*>(FakeFriendSystem::Instance())},
    };
    for (const auto& [contract, resolved, expected] : cases) {
        // Rules out null first, because a component missing from the unit and a contract that
        // resolves to null would otherwise compare equal.
        EXPECT_NE(expected, nullptr) << contract;
        EXPECT_EQ(resolved, expected) << contract;
    }
    EXPECT_NE(c.Resolve<Shell::IFriendTipPresenter>(), nullptr);
    EXPECT_NE(c.Resolve<IFriendService>(), nullptr) << "the registry's friend service, no stand-in given";
}

// A feed row's three blocks ask for the row's card by their names and a row's other parts without one: each finds
// the card on its own object.
struct FeedCardAsker final : Engine::MonoBehaviour, Engine::IInjectable {
    VT_INJECTABLE(FeedCardAsker);
    // The first three parameters are separate wrapper types, so the type itself carries the name
    // to look up, and Get returns the card found. The last one asks for the card with no name.
    void Construct(ActivityProfilePresenter activity, QuickGiftProfilePresenter gift, RequestProfilePresenter invite,
                   ShortProfilePresenter& unnamed) {
        Cards = {&activity.Get(), &gift.Get(), &invite.Get(), &unnamed};
    }
    // Stays empty until Construct has run, so comparing it with four entries also proves that the
    // injection took place. The cards belong to their row.
    std::vector<ShortProfilePresenter*> Cards;
};

TEST_F(FriendsWindowTest, AFeedRowsBlocksFindTheRowsCardByName) {
    Engine::GameObject& row = Engine::CreateUIChild(*unit, "Row");
    auto* card = row.AddComponent<Shell::ItemPresenter<ShortProfileModel>>();
    auto* asker = row.AddComponent<FeedCardAsker>();
    // Injection comes after both components are on the row, since the asker looks for the card on
    // its own object.
    ASSERT_TRUE(unit->GetComponent<Engine::UnitContext>()->Container()->InjectGameObject(row));
    EXPECT_EQ(asker->Cards, std::vector<ShortProfilePresenter*>(4, card));
}

// Each list keeps a timer of its own: two lists sharing one would each restart the other's round.
TEST_F(FriendsWindowTest, TheUnitGivesEachAskerANewRefreshTimer) {
    Engine::DiContainer* container = unit->GetComponent<Engine::UnitContext>()->Container();
    auto* first = container->Resolve<IRefreshIntervalPresenter>();
    auto* second = container->Resolve<IRefreshIntervalPresenter>();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    int fired = 0;
    first->OnRefresh() += [&fired] { ++fired; };
    first->SetInterval(1.0F);
    second->SetInterval(1.0F);
    // The second timer completes a whole round first. If both were one object, the handler added
    // through the first would already have fired here.
    second->Tick(1.0F);
    EXPECT_EQ(fired, 0) << "the second timer's round is not the first's";
    first->Tick(1.0F);
    EXPECT_EQ(fired, 1);
}

// Each row carries its own installer and container: its parts find the views of their own row, and its squad
// objects are the unit's.
TEST_F(FriendsWindowTest, EachRowsContainerGivesItsOwnViewsAndTheUnitsSquad) {
    // Both friends are online, so rows 0 and 1 are the online section in rating order: "a" with
    // 20, then "b" with 10.
    GameFriends({Rated("a", 20), Rated("b", 10)}, {{"a", PlayerStatus::Online}, {"b", PlayerStatus::Online}});
    Engine::DiContainer* unitContainer = unit->GetComponent<Engine::UnitContext>()->Container();
    for (int index : {0, 1}) {
        auto* context = Row(index) ? Row(index)->GetComponent<Engine::UnitContext>() : nullptr;
        ASSERT_TRUE(context && context->Container()) << "row " << index;
        Engine::DiContainer& c = *context->Container();
        EXPECT_EQ(c.Parent(), unitContainer) << "row " << index;
        EXPECT_EQ(c.Resolve<ISquad>(), static_cast<ISquad*>(&squad)) << "row " << index;
        EXPECT_EQ(c.Resolve<Transport::ISquadService>(), static_cast<Transport::ISquadService*>(&squadService))
            << "row " << index;
    }
    ASSERT_EQ(RowFriend(1), "b");
    // The second row is pressed because a lookup that wrongly ended at the first row's views would
    // mark row 0. The marks and the records of both friends are then checked.
    RowChild(1, "Action")->GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_TRUE(RowChild(1, "Action/Gift/Checkmark")->activeSelf()) << "the pressed row's own button";
    EXPECT_FALSE(RowChild(0, "Action/Gift/Checkmark")->activeSelf());
    EXPECT_TRUE(Record("b")->GiftSent());
    EXPECT_FALSE(Record("a")->GiftSent());
}

TEST_F(FriendsWindowTest, ARowRebindsWithoutHandlersOnItsPreviousFriend) {
    GameFriends({Rated("a", 20), Rated("b", 10)}, {{"a", PlayerStatus::Online}, {"b", PlayerStatus::Searching}});
    auto* row = RowPart<FriendOnlineItemPresenter>(0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(RowFriend(0), "a");
    // Binds the second friend to a row that already shows the first, as happens when a row is used
    // again. Both friends are online, so index 1 of all friends is "b", the lower rated.
    row->SetItemData(FriendOnlineItemCategory::Online, list->AllFriends()[1]);
    EXPECT_EQ(RowText(0, "Status"), "SEARCHING");
    // A handler left over from the first binding would now clear the status label, although the
    // row shows "b".
    Record("a")->SetStatus(PlayerStatus::Offline);
    EXPECT_EQ(RowText(0, "Status"), "SEARCHING") << "the first friend's change reaches the row no more";
    Record("b")->SetStatus(PlayerStatus::Offline);
    // Compares just the first 8 characters, the seven letters of the key and the line break,
    // because the age after them depends on the clock.
    EXPECT_EQ(RowText(0, "LastSeen").substr(0, 8), "OFFLINE\n") << "an offline friend shows when last seen";
    EXPECT_EQ(RowText(0, "Status"), "");
    Record("b")->SetStatus(PlayerStatus::Online);
    EXPECT_EQ(RowText(0, "LastSeen"), "") << "and nothing stale once back online";
}

// The last-seen line follows the server clock's minute and the language while the row shows an offline friend.
TEST_F(FriendsWindowTest, AnOfflineRowsLastSeenFollowsTheMinuteAndTheLanguage) {
    // The clock is built from the bottom up, each object taking the ones before it by reference,
    // so this order of declaration has to stay.
    VT::Testing::FixedTimeRequests requests;
    VT::Testing::ReadyTimeContext context;
    Push::TimeService timeService{requests};
    ServerTime serverTime{timeService, context};
    const DateTime now = TimeUtils::UnixSecondsToUtc(VT::Testing::FixedTimeRequests::Now);
    // The informer's own clock is pinned to the same moment, which makes the ages below exact
    // numbers of minutes.
    Engine::GameObject::Create("Time").AddComponent<ServerTimeInformer>(serverTime, [now] { return now; });
    Frames(2);
    ServerTimeInformer* informer = ServerTimeInformer::Instance();
    ASSERT_TRUE(informer && informer->IsInitialized());
    ShortProfile seen = Rated("a", 20);
    // Fixed before the list is sent, because the row works out the age from the profile when it
    // binds.
    seen->LastSeen = now - TimeSpan::FromMinutes(5.0);
    GameFriends({seen}, {{"a", PlayerStatus::Offline}});
    ASSERT_EQ(RowFriend(0), "a");
    const std::string fiveMinutes = FriendItemLastSeenView::Text("OFFLINE", TimeSpan::FromMinutes(5.0));
    EXPECT_EQ(RowText(0, "LastSeen"), fiveMinutes);

    // The minute event carries its own time, and the row must use that one: two hours later, a
    // friend last seen five minutes before now has an age of 125 minutes.
    informer->UpdateEveryMinute.Invoke(now + TimeSpan::FromHours(2.0));
    const std::string later = FriendItemLastSeenView::Text("OFFLINE", TimeSpan::FromMinutes(125.0));
    // Makes sure that the two ages give different texts, without which the checks around it would
    // prove nothing.
    ASSERT_NE(later, fiveMinutes);
    EXPECT_EQ(RowText(0, "LastSeen"), later) << "each minute renders the age again";
    // A language change brings no time with it, so the row asks the pinned clock again and goes
    // back from 125 minutes to five.
    Localization::OnLanguageChange().Invoke();
    EXPECT_EQ(RowText(0, "LastSeen"), fiveMinutes) << "a language change renders with the clock's current time";

    Record("a")->SetStatus(PlayerStatus::Online);
    ASSERT_EQ(RowText(0, "LastSeen"), "");
    // Both events are raised again for a friend who is now online. A handler that wrote the line
    // without looking at the status would bring the old text back.
    informer->UpdateEveryMinute.Invoke(now + TimeSpan::FromHours(3.0));
    Localization::OnLanguageChange().Invoke();
    EXPECT_EQ(RowText(0, "LastSeen"), "") << "an online friend's row shows no last-seen line";
}

TEST_F(FriendsWindowTest, TheActionButtonInvitesOnlyInTheOnlineSectionInTeamModeForALeaderWithRoom) {
    GameFriends({Rated("a", 20), Rated("off", 10)}, {{"a", PlayerStatus::Online}, {"off", PlayerStatus::Offline}});
    auto* button = RowPart<FriendItemButtonPresenter>(0);
    ASSERT_NE(button, nullptr);
    // The records are kept apart from the row, so the cases can pair either friend with either
    // section on the same button.
    const FriendData online = list->AllFriends()[0];
    const FriendData offline = list->AllFriends()[1];
    struct Case {
        const char* Name;
        FriendOnlineItemCategory Category;
        FriendData Record;
        std::int32_t Mode;
        bool Leader;
        bool Space;
        bool Allowed;
        bool Invite;
    };
    using C = FriendOnlineItemCategory;
    // The first case meets every rule and each later one breaks exactly one of them, so a failing
    // name points at the rule that was lost.
    const std::vector<Case> cases = {
        {"all rules met", C::Online, online, GameModes::TeamBattle, true, true, true, true},
        {"the all-friends section", C::AllFriends, online, GameModes::TeamBattle, true, true, true, false},
        {"an offline friend", C::Online, offline, GameModes::TeamBattle, true, true, true, false},
        {"free-for-all mode", C::Online, online, GameModes::Deathmatch, true, true, true, false},
        {"a member, not the leader", C::Online, online, GameModes::TeamBattle, false, true, true, false},
        {"a full squad", C::Online, online, GameModes::TeamBattle, true, false, true, false},
        {"a friend without team battles", C::Online, online, GameModes::TeamBattle, true, true, false, false},
    };
    for (const Case& c : cases) {
        // The fakes are set before SetData, which settles the button's mode for the record and
        // section it is given.
        gameMode.Mode = c.Mode;
        squadService.Leader = c.Leader;
        squadService.Space = c.Space;
        squadService.Allowed = c.Allowed;
        button->SetData(c.Record, c.Category);
        EXPECT_EQ(button->InviteToSquadMode(), c.Invite) << c.Name;
        EXPECT_EQ(RowChild(0, "Action/Invite")->activeSelf(), c.Invite) << c.Name;
        // The invite and gift blocks share one button, so exactly one of them must be visible in
        // every case.
        EXPECT_EQ(RowChild(0, "Action/Gift")->activeSelf(), !c.Invite) << c.Name;
    }

    // An invitation from the button; the toast follows whatever the answer.
    gameMode.Select(GameModes::TeamBattle);
    // Puts back the answers changed by the table, whose last case left Allowed false.
    squadService.Leader = squadService.Space = squadService.Allowed = true;
    button->SetData(online, C::Online);
    RowChild(0, "Action")->GetComponent<Engine::Button>()->onClick().Invoke();
    // Comparing the whole list proves that one press sends one invitation, and to this friend.
    EXPECT_EQ(squadService.Invited, std::vector<std::string>{"a"});

    // A friend already in the squad: the invite is greyed and cannot be pressed.
    SquadModel current;
    current.Players = {"me", "a"};
    squad.Current = &current;
    // The button must follow the squad's change event by itself, as SetData is not called again
    // after "a" has joined.
    squad.Changed.Invoke(nullptr, &current);
    EXPECT_FALSE(RowChild(0, "Action")->GetComponent<Engine::Button>()->interactable());
    // The squad model is local to this test while the fake squad belongs to the fixture, so the
    // pointer is cleared before the model goes out of scope.
    squad.Current = nullptr;
}

TEST_F(FriendsWindowTest, AGiftMarksTheRowSentAtOnceAndASecondPressOnlyWarns) {
    GameFriends({Rated("a", 20)}, {{"a", PlayerStatus::Online}});
    ASSERT_EQ(RowFriend(0), "a");
    Engine::Button* action = RowChild(0, "Action")->GetComponent<Engine::Button>();
    EXPECT_FALSE(RowChild(0, "Action/Gift/Checkmark")->activeSelf());
    // No frame runs between the press and the checks, so both the record and the checkmark have to
    // change within the click itself.
    action->onClick().Invoke();
    EXPECT_TRUE(Record("a")->GiftSent()) << "before the backend answers";
    EXPECT_TRUE(RowChild(0, "Action/Gift/Checkmark")->activeSelf());
}

TEST_F(FriendsWindowTest, SquadButtonsFollowTheRatingAndTheLeadership) {
    // The list ratings of 20 and 10 merely fix the order, so index 0 is the friend with a real
    // rating of 299 and index 1 the one with 300, the two sides of the limit.
    GameFriends({Rated("a", 20, 299), Rated("b", 10, 300)}, {{"a", PlayerStatus::Online}, {"b", PlayerStatus::Online}});
    SquadModel member;
    member.Players = {"lead", "me"};
    auto* invite = RowPart<FriendItemSquadInvitePresenter>(0);
    ASSERT_NE(invite, nullptr);
    struct Case {
        const char* Name;
        // Index into all friends, which are sorted by rating. Both friends are bound to row 0 in
        // turn.
        int Record;
        bool Leader;
        // What the squad service answers for the friend: it, too, refuses a rating below 300.
        bool CanInvite;
        bool CanRecommend;
        bool InviteShown;
        bool RecommendShown;
    };
    const std::vector<Case> cases = {
        {"rating 299", 0, true, false, false, false, false},
        {"rating 299, a member", 0, false, false, false, false, false},
        {"rating 300, the leader", 1, true, true, false, true, false},
        {"rating 300, a member", 1, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        squadService.Leader = c.Leader;
        squadService.CanInvite = c.CanInvite;
        squadService.CanRecommend = c.CanRecommend;
        // A leader is tested with no squad at all and a member with a squad led by someone else,
        // so leading does not depend on a squad existing yet.
        squad.Current = c.Leader ? nullptr : &member;
        invite->SetData(list->AllFriends()[static_cast<std::size_t>(c.Record)]);
        EXPECT_EQ(RowChild(0, "SquadInvite")->activeSelf(), c.InviteShown) << c.Name;
        EXPECT_EQ(RowChild(0, "SquadRecommend")->activeSelf(), c.RecommendShown) << c.Name;
    }
    squad.Current = nullptr;
}

// Without the chat service a member's recommendation only blocks its button.
TEST_F(FriendsWindowTest, WithoutTheChatARecommendationOnlyBlocksItsButton) {
    // A real rating of exactly 300 is enough for the recommend button to appear.
    GameFriends({Rated("b", 10, 300)}, {{"b", PlayerStatus::Online}});
    SquadModel member;
    member.Players = {"lead", "me"};
    squad.Current = &member;
    squadService.Leader = false;
    squadService.CanRecommend = true;
    auto* invite = RowPart<FriendItemSquadInvitePresenter>(0);
    ASSERT_NE(invite, nullptr);
    invite->SetData(list->AllFriends()[0]);
    auto* recommend = RowChild(0, "SquadRecommend")->GetComponent<Engine::Button>();
    // The button has to be visible and pressable beforehand, otherwise finding it blocked after
    // the click would show nothing.
    ASSERT_TRUE(recommend && recommend->gameObject().activeSelf() && recommend->interactable());
    recommend->onClick().Invoke();
    EXPECT_FALSE(recommend->interactable());
    // Cleared because the member squad ends with this test, before the fixture that points at it.
    squad.Current = nullptr;
}

TEST_F(FriendsWindowTest, TipsLeadToTheSearchWithoutAnyFriendAndTheWindowHidesOnTheWindowSystemsRequest) {
    Shell::IFriendTipPresenter* tips = unit->GetComponent<FriendsUnitInstaller>()->FriendTips();
    ASSERT_NE(tips, nullptr);
    auto* group = window->GetComponent<Engine::CanvasGroup>();
    // Both tips are tried with no friends, and each must end in the search, which makes two
    // openings.
    tips->ShowFriends();
    tips->ShowPlayWithFriend();
    EXPECT_EQ(search->Shown, 2) << "no game or Facebook friend: the search";
    // The canvas group's raycast flag serves as the sign that the window is open, here and in the
    // checks below.
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_EQ(homeTips.TeamPlayTips, 0);

    // The game's own friend list stays empty, so this Facebook entry, which pairs an account with
    // a player profile, is all that decides where the tips lead.
    friends.Facebook = {{{"fb-c", "Cy"}, Player("c")}};
    tips->ShowFriends();
    EXPECT_TRUE(group->blocksRaycasts()) << "one Facebook friend is a friend: the window";
    tips->ShowPlayWithFriend();
    EXPECT_EQ(homeTips.TeamPlayTips, 1);
    // Opens the search even though a friend now exists. A count of 3 also proves that the two tips
    // just before it no longer went there.
    tips->ShowSearch();
    EXPECT_EQ(search->Shown, 3);

    window->HideWindow();
    EXPECT_FALSE(group->blocksRaycasts()) << "the window system's hide is the close button";
    // The window is shown again before its search button is pressed, so the fourth opening comes
    // from the open window and not from a tip.
    unit->GetComponentInChildren<FriendsWindowPresenter>(true)->Show();
    unit->transform().Find("FriendsWindow/Search")->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_EQ(search->Shown, 4);
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
