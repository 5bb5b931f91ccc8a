// The player's own achievements as the friend unit posts them: the last level, a card upgraded to its maximum in
// the card window (followed across window changes), a new legendary card, a promotion, a better global place
// with the place stored after each answer, and the device's first Facebook link.
#include "menu/friends/PlayerActivitySender.h"
#include "data/messages/VendorToken.h"
#include "engine/core/Object.h"
#include "engine/resources/PlayerPrefs.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/friends/test/FriendsTesting.h"
#include "profile/login/AuthMethodProvider.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "sdk/signin/SignIn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace VT::MainMenu::Friend::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the leaderboard window with its own scores event, which the sender reaches through
// the static ScoresPostedSource. A derived fixture that wants no window clears leadersWindow in
// its constructor, which is early enough because SceneExtras reads it later.
struct PlayerActivitySenderTest : FriendsFixture {
    PlayerActivitySender::ScoresPostedEvent scores;
    PlayerActivitySender* sender = nullptr;
    bool leadersWindow = true;

    PlayerActivitySenderTest() {
        // PlayerPrefs outlive a single test, and the sender keeps its "Facebook was linked before"
        // mark there. A mark left by another test would silence the first link here.
        Engine::PlayerPrefs::DeleteAll();
        // Five levels: the last is 4. Common cards end at level 2, legendary ones at 3.
        Asset("DataContainers/Server/PlayerServerBalance", "PlayerServerData",
              R"("LevelupExperience": [0, 50, 60, 70, 80])");
        Asset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
              R"("CommonCount": [0, 2, 4], "LegendaryCount": [0, 1, 2, 3])");
        Asset("DataContainers/Server/Cards/common", "WeaponCardServerData", R"("Id": "common", "Rarity": 0)");
        // The rarity picks the table: 3 goes with LegendaryCount, whose last index is 3, while 0
        // goes with CommonCount, which ends at 2. No asset is made for the id "unknown", which the
        // tests use as a card without data.
        Asset("DataContainers/Server/Cards/legend", "WeaponCardServerData", R"("Id": "legend", "Rarity": 3)");
        // The starting point for every test: level 1 and league 3, so Level(4) and League(4) are
        // both rises. The emplace also matters to League(), which dereferences LeagueData without
        // checking it.
        record.Level = 1;
        record.LeagueData.emplace().Number = 3;
        record.HighterPlaceInGlobalTop = -1;
        profile->UpdateFrom(record);
    }
    // The source is static and its lambda captures this fixture, so it is cleared before the
    // fixture goes. Otherwise the next test's sender could call into a dead object.
    ~PlayerActivitySenderTest() override {
        *PlayerActivitySender::ScoresPostedSource = nullptr;
        Engine::PlayerPrefs::DeleteAll();
    }
    void SceneExtras() override {
        Engine::GameObject::Create("Services").AddComponent<ServiceManager>();
        // Without the window the source stays unset, and the sender has to wait for it.
        if (leadersWindow) {
            *PlayerActivitySender::ScoresPostedSource = [this] { return &scores; };
        }
    }
    void SetUp() override {
        Load();
        Frames(3);
        // The frames above give the sender time to start before a test changes anything. The
        // assertion below ends SetUp, and GoogleTest then skips the test body, so the tests use
        // the pointer unchecked.
        sender = Part<PlayerActivitySender>();
        ASSERT_NE(sender, nullptr);
    }
    // A card window of its own with its upgrade controller, as the card unit builds one.
    static CardUpgradeModelController& OpenCardWindow(const std::string& name) {
        Engine::GameObject& window = Engine::GameObject::Create(name);
        // The controller goes on before the window component, so it is already on the object when
        // CardInfoWindow arrives.
        auto* controller = window.AddComponent<CardUpgradeModelController>();
        window.AddComponent<CardInfoWindow>();
        return *controller;
    }
    // Changes the record and hands it to the profile. Tests read the posts straight after this
    // call with no frame between, so a post has to be made within the update itself.
    void Level(int level) {
        record.Level = level;
        profile->UpdateFrom(record);
    }
    void League(int number) {
        record.LeagueData->Number = number;
        profile->UpdateFrom(record);
    }
    // Sets how many copies of a card the player has. The optional list is created on first use,
    // and a known id has its count changed instead of getting a second entry: Own("legend") and
    // then Own("legend", 2) leave one entry with a count of 2.
    void Own(const std::string& cardId, int count = 1) {
        std::vector<DataContainers::CardData>& cards = record.CardsIds ? *record.CardsIds : record.CardsIds.emplace();
        auto found = std::find_if(cards.begin(), cards.end(),
                                  [&](const DataContainers::CardData& card) { return card.Id == cardId; });
        if (found == cards.end()) {
            DataContainers::CardData card;
            card.Id = cardId;
            card.Count = count;
            cards.push_back(card);
        } else {
            found->Count = count;
        }
        profile->UpdateFrom(record);
    }
    // Hands over the posts and leaves the list empty, so each check sees only what came after the
    // one before it.
    std::vector<std::string> TakePosts() { return std::exchange(posts.Posts, {}); }
};

TEST_F(PlayerActivitySenderTest, TheLastLevelPostsOnEachArrivalAndNoOtherLevelDoes) {
    ASSERT_TRUE(sender->Started());
    struct Case {
        int level;
        std::vector<std::string> posted;
    };
    // The rows depend on their order, as each starts from the level the previous one left. 3 to 4
    // posts, 4 to 5 goes past the last level and posts nothing, and the second 3 to 4 posts again
    // because arrivals are not remembered.
    const Case cases[] = {
        {3, {}}, {4, {"ReachedMaxLevel"}}, {5, {}}, {3, {}}, {4, {"ReachedMaxLevel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Level(c.level);
        EXPECT_EQ(TakePosts(), c.posted);
    }
}

// The fixture starts in league 3, so the first call is a promotion. Going back to 4 after the
// demotion posts once more, since only the step from the old league to the new one counts.
TEST_F(PlayerActivitySenderTest, APromotionPostsTheNewLeagueAtStageZeroAndADemotionNothing) {
    League(4);
    EXPECT_THAT(TakePosts(), ElementsAre("ReachedNewLeague 4 0"));
    League(3);
    EXPECT_THAT(TakePosts(), IsEmpty());
    League(4);
    EXPECT_THAT(TakePosts(), ElementsAre("ReachedNewLeague 4 0"));
    // The profile reports no unchanged value; a handler told one posts nothing either.
    sender->LeagueChanged(4, 4);
    // The old league comes first and the new one second: 4 to 5 is a promotion and posts league 5.
    sender->LeagueChanged(4, 5);
    EXPECT_THAT(TakePosts(), ElementsAre("ReachedNewLeague 5 0"));
}

TEST_F(PlayerActivitySenderTest, OnlyANewLegendaryCardPosts) {
    Own("common");
    Own("legend");
    // This only raises the count of a card already owned, so it is not a new card and adds no
    // second post.
    Own("legend", 2);
    Own("unknown");
    EXPECT_THAT(TakePosts(), ElementsAre("LegendaryCardOpen legend"));
}

TEST_F(PlayerActivitySenderTest, AnUpgradeToTheRaritysMaximumPostsOnlyFromTheCurrentCardWindow) {
    CardUpgradeModelController& first = OpenCardWindow("FirstCardWindow");
    struct Case {
        const char* card;
        int level;
        std::vector<std::string> posted;
    };
    // "legend" at level 2 posts nothing although 2 is the maximum of a common card, which shows
    // that the table follows the card's own rarity. "unknown" has no card data and so no maximum
    // to reach.
    const Case cases[] = {
        {"common", 1, {}},  {"common", 2, {"CardMaxUpgrade common"}},
        {"legend", 2, {}},  {"legend", 3, {"CardMaxUpgrade legend"}},
        {"unknown", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.level));
        first.OnUpgraded.Invoke(c.card, c.level);
        EXPECT_EQ(TakePosts(), c.posted);
    }
    // A controller outside the card window is not followed.
    Engine::GameObject::Create("Loose").AddComponent<CardUpgradeModelController>()->OnUpgraded.Invoke("common", 2);
    EXPECT_THAT(TakePosts(), IsEmpty());

    // The window goes and another comes: the sender follows the new one only.
    Engine::Object::DestroyImmediate(&first.gameObject());
    // The reference to the first controller is dead from here on and must not be used. No frame
    // passes before the new controller's event, so the sender has to pick up the window as it
    // opens.
    CardUpgradeModelController& second = OpenCardWindow("SecondCardWindow");
    second.OnUpgraded.Invoke("common", 2);
    EXPECT_THAT(TakePosts(), ElementsAre("CardMaxUpgrade common"));
}

// Ranks count from zero and the post shows rank plus one. For the tops of 10, 50 and 100, a post
// needs a rank below the bound and a stored place at or beyond it: 12 to 7 enters the top 10 and
// posts 8, while 9 to 7 was already inside. The first place posts unless 0 was already stored. A
// stored -1 posts for rank 0 but not for rank 5, and an answer of -1 posts nothing.
TEST_F(PlayerActivitySenderTest, ABetterGlobalPlacePostsItsTopAndEveryAnswerIsStored) {
    struct Case {
        int stored;
        int rank;
        std::vector<std::string> posted;
    };
    const Case cases[] = {
        {5, 0, {"EnteredGlobalTop1 1"}},
        {1, 0, {"EnteredGlobalTop1 1"}},
        {0, 0, {}},
        {-1, 0, {"EnteredGlobalTop1 1"}},
        {-1, 5, {}},
        {12, 7, {"EnteredGlobalTop10 8"}},
        {10, 9, {"EnteredGlobalTop10 10"}},
        {9, 7, {}},
        {10, 10, {}},
        {50, 10, {"EnteredGlobalTop50 11"}},
        {50, 49, {"EnteredGlobalTop50 50"}},
        {49, 10, {}},
        {50, 50, {}},
        {100, 60, {"EnteredGlobalTop100 61"}},
        {100, 99, {"EnteredGlobalTop100 100"}},
        {99, 60, {}},
        {150, 100, {}},
        {7, 150, {}},
        {150, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " -> " + std::to_string(c.rank));
        record.HighterPlaceInGlobalTop = c.stored;
        profile->UpdateFrom(record);
        // The event makes the sender ask for the player's rank, and AnswerRank then completes that
        // request. Settle lets the store operation run before the record is checked.
        scores.Invoke();
        posts.AnswerRank(true, c.rank);
        Settle();
        EXPECT_EQ(TakePosts(), c.posted);
        // This holds for the rows that post nothing as well, down to the last one, where -1
        // replaces 150.
        EXPECT_EQ(record.HighterPlaceInGlobalTop, c.rank) << "the place just fetched is stored";
    }

    // A worse place is stored too, so coming back into the top posts again.
    record.HighterPlaceInGlobalTop = 7;
    profile->UpdateFrom(record);
    // From 7, rank 12 posts nothing but is stored. Rank 7 then crosses the bound of 10 again and
    // posts place 8. Had 12 not been stored, the second answer would compare 7 with 7 and stay
    // silent.
    for (int rank : {12, 7}) {
        scores.Invoke();
        posts.AnswerRank(true, rank);
        Settle();
    }
    EXPECT_THAT(TakePosts(), ElementsAre("EnteredGlobalTop10 8"));

    // A failed answer posts and stores nothing.
    queue.Executed.clear();
    // The list of executed operations is emptied first, since the earlier answers left store
    // operations in it that the check below would find. Rank 3 differs from the stored 7, so a
    // wrongly stored answer would show.
    scores.Invoke();
    posts.AnswerRank(false, 3);
    Settle();
    EXPECT_THAT(TakePosts(), IsEmpty());
    EXPECT_THAT(queue.Of<Requests::PlayerChangeHighterPlaceInGlobalTop>(), IsEmpty());
    EXPECT_EQ(record.HighterPlaceInGlobalTop, 7);
}

TEST_F(PlayerActivitySenderTest, OnlyTheDevicesFirstSuccessfulFacebookLinkPosts) {
    // The avatar's number ends the expected post, after the Facebook user name: "FacebookLinked
    // Face Book 6".
    record.AvatarId = 6;
    profile->UpdateFrom(record);
    Sdk::Facebook::Script script;
    script.Outcome = Sdk::SignInOutcome::SignedIn;
    script.SessionAtStart = true;
    script.UserName = "Face Book";
    auto facebook = std::make_shared<Sdk::Facebook>(script);
    SignInServices::Install(facebook, nullptr);
    using Link = ProfileService::LinkTokenServiceResponse;
    const ProfileService::Token fb = std::make_shared<DataContainers::FacebookVendorToken>();
    const ProfileService::Token google = std::make_shared<DataContainers::GooglePlayVendorToken>();
    const ProfileService::Token apple = std::make_shared<DataContainers::AppleVendorToken>();
    struct Case {
        const char* name;
        bool success;
        bool conflict;
        ProfileService::Token token;
        std::vector<std::string> posted;
    };
    // The order matters: the four rows that must not post come before the first good link, which
    // proves that none of them uses up the device's single post. The last row repeats the good
    // link and is silent because of the mark.
    const Case cases[] = {
        {"a conflict", true, true, fb, {}},
        {"a failed link", false, false, fb, {}},
        {"another network", true, false, google, {}},
        {"an apple account", true, false, apple, {}},
        {"the first link", true, false, fb, {"FacebookLinked Face Book 6"}},
        {"a later link", true, false, fb, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sender->ProfileVendorTokenLinked(c.success, c.conflict, c.token, Link::NONE);
        // The post carries the Facebook user name, so it waits for the user data; the frames let
        // that answer arrive.
        Frames(2);
        EXPECT_EQ(TakePosts(), c.posted);
    }
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PlayerActivitySender::ConnectedFBBefore, 0), 1);
}

// The link itself succeeds here and only the user data fails. The mark must stay at 0, because
// once set it would keep a later link from posting.
TEST_F(PlayerActivitySenderTest, AFailedFacebookAnswerLeavesTheLinkToBePostedLater) {
    Sdk::Facebook::Script script;
    script.Outcome = Sdk::SignInOutcome::SignedIn;
    script.SessionAtStart = true;
    script.UserDataFails = true;
    SignInServices::Install(std::make_shared<Sdk::Facebook>(script), nullptr);
    sender->ProfileVendorTokenLinked(true, false, std::make_shared<DataContainers::FacebookVendorToken>(),
                                     ProfileService::LinkTokenServiceResponse::NONE);
    Frames(2);
    EXPECT_THAT(TakePosts(), IsEmpty());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PlayerActivitySender::ConnectedFBBefore, 0), 0);
}

struct PlayerActivitySenderWaitTest : PlayerActivitySenderTest {
    // Runs after the base constructor and before the scene is built, so SceneExtras already sees
    // the cleared flag.
    PlayerActivitySenderWaitTest() { leadersWindow = false; }
};

TEST_F(PlayerActivitySenderWaitTest, NothingIsPostedUntilTheLeaderboardWindowExists) {
    // Level 1 to 4 and league 3 to 4 would each post if the sender had started.
    Level(4);
    League(4);
    EXPECT_FALSE(sender->Started());
    *PlayerActivitySender::ScoresPostedSource = [this] { return &scores; };
    // The source appears only after loading, so the sender has to keep looking for it in its
    // frames.
    Frames(2);
    ASSERT_TRUE(sender->Started());
    EXPECT_THAT(TakePosts(), IsEmpty()) << "changes while waiting are not posted";
    // The profile is already at level 4, and setting 4 again would report no change. Stepping down
    // to 3 first makes the next call a real arrival.
    Level(3);
    Level(4);
    EXPECT_THAT(TakePosts(), ElementsAre("ReachedMaxLevel"));
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
