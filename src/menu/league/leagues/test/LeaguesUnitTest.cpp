/*
 * Builds the menu's league screens on one canvas under a manual clock and checks them from
 * outside: drawn texts and bar fills, requests that reached the in-process backend, and profile
 * operations caught by a recorder. Data enters through Rate, which edits the shared record and
 * pushes it into the profile, and Load, which makes that profile current and loads the scene;
 * frames or Until then move time on. The derived fixtures add lookups for one window each over
 * that same state. SetUp has to register the scene before Load, and unit and road stay null until
 * the scene's builder has run.
 */
#include "menu/league/leagues/LeaguesUnit.h"
#include "app/TweenController.h"
#include "app/audio/UISound.h"
#include "core/scene/ExtendedButton.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "menu/league/leagues/BattleWindowRating.h"
#include "menu/league/leagues/LeaderRows.h"
#include "menu/league/leagues/LeadersModels.h"
#include "menu/league/leagues/LeadersWindow.h"
#include "menu/league/leagues/LeagueCards.h"
#include "menu/league/leagues/LeaguePanel.h"
#include "menu/league/leagues/LeaguePromotionModel.h"
#include "menu/league/leagues/LeagueWindow.h"
#include "menu/league/leagues/TopSystem.h"
#include "menu/league/trophyroad/LeagueInfo.h"
#include "menu/league/trophyroad/TrophyRoadCells.h"
#include "menu/league/trophyroad/TrophyRoadUnit.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/league/trophyroad/test/TrophyRoadTesting.h"
#include "menu/profile/SettingTab.h"
#include "menu/services/TopService.h"
#include "menu/shell/widgets/CustomScrollPositionController.h"
#include "menu/shell/widgets/ScrollButtons.h"

#include "app/CanvasController.h"
#include "app/SessionStores.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/di/DiContext.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiChild.h"
#include "menu/services/Friends.h"
#include "menu/services/MenuServices.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/test/CollectionsWindowDouble.h"
#include "menu/shell/test/GameModePopupDouble.h"
#include "menu/shell/test/MatchmakingSystemBinding.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "profile/operations/test/FakeServerClock.h"
#include "profile/service/ProfileService.h"
#include "testbackend/FeedRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace VT::MainMenu::Testing {
namespace {

// Waits are counted in frames of this length: Frames(15) is 0.3 s and Frames(150) is 3 s. Another
// value would shift every such wait against the delays and fades it is measured with.
constexpr double FrameTime = 0.02;

// Operations are kept, not saved: a test runs the ones it looks at.
struct OperationRecorder final : Requests::IProfileOperationQueue {
    // Kept in the order they were queued; a test that wants operations[0] to be its own clears the
    // list first or runs right after Load.
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> operations;
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback, Requests::PersistedCallback) override {
        // Both callbacks are dropped, so whoever queued the operation hears neither of the update
        // nor of the save.
        operations.push_back(std::move(operation));
    }
};

// A server clock that may still be waiting for its first answer.
class Clock final : public Requests::Testing::FakeServerClock {
public:
    // Noon is a deliberate distance from midnight for the day checks: 11.9 hours later is 23:54 of
    // the same day, 12 hours later is already the next one.
    Clock() : FakeServerClock(DateTime(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc)) {}
};

// The menu's canvas as the client builds it (the shell, the trophy road and the leagues units) for player
// "me", over the game data of the build and a registry pointed at the test backend, which plays the
// leaderboards; the trophy road's own service and friends are doubles.
struct LeaguesUnitTest : ::testing::Test {
    // Declared first and therefore destroyed last, so the directory is still there while the other
    // members go.
    Engine::Testing::TempDir data;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    // The source of the player's state. A field changed here, such as the tutorial state, has no
    // effect until the next Rate pushes the whole record into the profile.
    DataContainers::ProfileData record;
    // The road's service double is built over this profile, which Rate does not touch; the
    // player's standing lives in the profile above.
    std::shared_ptr<FakeProfile> roadProfile = std::make_shared<FakeProfile>();
    // Takes a reference to the profile double, so it has to be declared after it.
    FakeService roadService{*roadProfile};
    FakeFriends friends;
    // The play area's pop-up, which the home screen's hub opens; the shell alone does not build it.
    Shell::Testing::GameModePopupDouble popup;
    Clock serverClock;
    OperationRecorder operations;
    // Shared with the runtime declared next, which is constructed from it; the order of the two
    // lines matters.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    TestBackend backend;
    std::unique_ptr<FeedRoutes> feed;
    // Null until the scene's builder has run, like road below. Both belong to the scene, so a test
    // reads them only after Load.
    Engine::GameObject* unit = nullptr;
    Engine::GameObject* road = nullptr;

    // Clears process-wide state an earlier test may have left, before SetUp builds on it. The data
    // path and the resource root are global settings as well, which is why the destructor empties
    // them again.
    LeaguesUnitTest() {
        Engine::Application::Reset();
        ResetUtility::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    }
    // The body runs while the members still exist, so the recorder is taken out of the operation
    // queue before it is destroyed.
    ~LeaguesUnitTest() override {
        Engine::Application::NotifyQuit();
        Requests::ProfileOperationQueue::Uninstall(operations);
        // An empty factory goes into every slot, so that the ones SetUp installed do not serve the
        // next test.
        for (std::size_t slot = 0; slot < ServiceSlotCount; ++slot) {
            ServiceManager::SetServiceFactory(static_cast<ServiceSlot>(slot), {});
        }
        ResetUtility::Reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
        Engine::Paths::SetPersistentDataPath({});
    }

    // A fatal assertion here ends SetUp and keeps the test body from running, so no test goes on
    // without its backend.
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        feed = std::make_unique<FeedRoutes>(backend);
        record.UserId = "me";
        // The tests take 10 as a player past the tutorial; those about the tutorial write 0 or 1
        // instead.
        record.Tutorial_Big_State = 10;
        // The default standing: rating 350 in league 1, stage 0, whose range is 300 to 399. A test
        // that needs another calls Rate again, before Load if the screens should start from it.
        Rate(350, 1, 0);
        Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        InstallMenuServices();
        InstallProfileServiceFactories();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        // Has to equal record.UserId: boards, ranks and invitation paths are expected to name the
        // player by this id.
        settings.CurrentUserId = [] { return std::string("me"); };
        Engine::GameObject::Create("Services")
            .AddComponent<ServiceManager>(settings)
            ->SetDefaultEndpoint(backend.Host());
        // From here on an operation that the screens queue lands in the recorder and changes
        // nothing until a test runs it by hand.
        Requests::ProfileOperationQueue::Install(operations);
        // After the constructor's soft reset, which gives the clock back to the scene.
        Requests::ServerClock::SetInformer(&serverClock);
        // The builder captures this and assigns unit and road, so the fixture must outlive the
        // scene. It registers the scene here but builds nothing before Load asks for it.
        Engine::SceneManager::RegisterScene("LeaguesMenu", 0, [this](const Engine::Scene&) {
            Engine::GameObject& canvas = Engine::GameObject::Create("MainMenuCanvas");
            canvas.AddComponent<CanvasController>();
            Shell::AddMenuShell(canvas);
            Shell::Testing::CollectionsWindowDouble::Add(canvas);
            auto* popupBindings = canvas.AddComponent<Shell::Testing::GameModePopupDoubleInstaller>();
            popupBindings->Popup = &popup;
            canvas.GetComponent<Engine::SceneContext>()->AddInstaller(*popupBindings);
            Shell::Testing::MatchmakingSystemBinding::Add(canvas);
            road = &AddTrophyRoad(canvas);
            auto* roadInstaller = road->GetComponent<TrophyRoadUnitInstaller>();
            // The doubles are set inside the builder, directly after the road is added, so they
            // are in place before the builder returns.
            roadInstaller->_trophyRoadService = &roadService;
            roadInstaller->_friends = &friends;
            unit = &AddLeagues(canvas);
            // Hangs beside the leagues unit, not below it: tests reach it through unit's parent,
            // and Find does not see it.
            AddBattleWindowRating(Engine::CreateUIChild(canvas, "BattleWindow"));
        });
    }

    // The profile's real rating, league and stage as an update of the record brings them.
    void Rate(std::int64_t rating, std::int32_t league, std::int32_t stage, std::int32_t roadRating = -1) {
        record.RealRating = rating;
        // A negative roadRating stands for "the same as rating". Giving one separates the two:
        // Rate(5000, 10, 0, 450) lifts the real rating to 5000 while the road stays at 450, so no
        // road reward is crossed.
        record.TrophyRoadRating = roadRating < 0 ? static_cast<std::int32_t>(rating) : roadRating;
        DataContainers::LeagueData leagueData;
        leagueData.Number = league;
        leagueData.StageId = stage;
        record.LeagueData = leagueData;
        // Listeners of the profile run inside this call; the promotion test compares its events on
        // the line after Rate, with no frame between.
        profile->UpdateFrom(record);
    }
    // The holder and its profile come first, so the scene's models find a current profile when
    // they start. The two frames let them attach. Each call adds another holder, so a test calls
    // it once.
    void Load() {
        AddProfileHolder()->CurrentProfile(profile);
        Engine::SceneManager::LoadScene("LeaguesMenu");
        Frames(2);
    }
    // The profile holder lives across scenes.
    static VT::Profile* AddProfileHolder() {
        Engine::GameObject& holder = Engine::GameObject::Create("Profile");
        // Without this the scene load that follows would take the holder away with the scene it
        // was created in.
        Engine::Object::DontDestroyOnLoad(&holder);
        return holder.AddComponent<VT::Profile>();
    }
    void Frames(int count) { runtime.RunFrames(count, FrameTime); }
    // Small steps keep game time nearly still while an answer is on its way: the default 400
    // frames make 0.4 s, 800 make 0.8 s. The predicate is asked before each frame, so one that
    // already holds runs none, and it may be called many times, so it has to give a current answer
    // at every call.
    template <class Predicate> bool Until(Predicate done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i) {
            runtime.RunFrames(1, 1e-3);
        }
        // What the game time did not bring may still be on its way from the backend over loopback: frames
        // that take no game time wait for it in real time.
        return done() || VT::Testing::RunFramesUntil(runtime, done, 10, 0);
    }
    // Inactive objects are searched too, because the windows are found while still hidden. The
    // search starts at the leagues unit, so the road and the battle window lie outside it.
    template <class T> T* Find() const { return unit->GetComponentInChildren<T>(true); }
    // Matches the start of the path, without the query, and keeps the order in which the requests
    // came in. A short prefix therefore gathers more than one route: "/top/v1/global" also takes
    // in the ranks and the country boards.
    std::vector<BackendRequest> RequestsTo(const std::string& method, const std::string& prefix) const {
        std::vector<BackendRequest> found;
        for (const BackendRequest& request : backend.Requests()) {
            // rfind with start 0 can match at position 0 alone, which makes it a starts-with check
            // that does not scan the whole path.
            if (request.Method == method && request.Path.rfind(prefix, 0) == 0) {
                found.push_back(request);
            }
        }
        return found;
    }
    // Sets just the id, the league and the rating; a test that looks at names or at the add-friend
    // permission sets those fields itself.
    static std::shared_ptr<ShortProfileModel> Player(const std::string& id, std::int32_t league,
                                                     std::int64_t rating = 0) {
        auto player = std::make_shared<ShortProfileModel>();
        player->UserId = id;
        player->LeagueNumber = league;
        player->RealRating = rating;
        return player;
    }
};

TEST_F(LeaguesUnitTest, TheInstallerResolvesTheUnitAndThePromotionModelAttaches) {
    Load();
    EXPECT_FALSE(log.Contains("[DI]")) << (log.Entries().empty() ? std::string() : log.Entries().front().Message);
    LeaguePromotionModel* model = LeaguePromotionModel::Instance();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->Attached());

    // The item views hear its promotions and demotions through their own interface.
    using MainMenuClasses::View::BaseItemClasses::ILeaguePromotionEvents;
    EXPECT_EQ(ILeaguePromotionEvents::Current(), model);
    // The addresses are compared: the interface has to hand out the model's own events, since a
    // listener added to a copy would hear nothing.
    EXPECT_EQ(&ILeaguePromotionEvents::Current()->LeaguePromotion(), &model->OnLeaguePromotion);
    EXPECT_EQ(&ILeaguePromotionEvents::Current()->LeagueDemotion(), &model->OnLeagueDemotion);

    // A second model stays unregistered and says so.
    Engine::GameObject& second = Engine::GameObject::Create("Second");
    // Adding the component runs its registration at once, so the log and the instance can be
    // checked without a frame.
    second.AddComponent<LeaguePromotionModel>();
    EXPECT_EQ(LeaguePromotionModel::Instance(), model);
    EXPECT_TRUE(log.Contains("Duplicate instance of LeaguePromotionModel singleton!"));
    EXPECT_EQ(ILeaguePromotionEvents::Current(), model);
    Engine::Object::DestroyImmediate(&second);
    EXPECT_EQ(ILeaguePromotionEvents::Current(), model) << "the duplicate's end leaves the model";
    // Ends the model component alone, not its object. Whoever asks for the current events
    // afterwards gets null and has to cope with it.
    Engine::Object::DestroyImmediate(model);
    EXPECT_EQ(ILeaguePromotionEvents::Current(), nullptr);
}

struct Raised {
    std::vector<std::string> events;
};

// Each case moves the profile twice: to its starting league and stage, then to the target, whose
// events are compared. The rating stays 350 throughout, so league and stage alone decide what is
// raised.
TEST_F(LeaguesUnitTest, LeagueUpdatesRaiseOnePromotionDemotionOrStageChange) {
    struct Case {
        std::int32_t fromLeague, fromStage, toLeague, toStage;
        std::vector<std::string> expected;
    };
    // Going from 2/0 to 4/1 skips a league and changes the stage as well, yet gives one promotion
    // carrying the final league and no stage event. A stage event comes only when the league stays
    // the same, and an unchanged standing raises nothing.
    const std::vector<Case> cases = {
        {2, 0, 4, 1, {"promotion 4/1", "promoted true"}},
        {3, 2, 2, 0, {"demotion 2/0", "promoted false"}},
        {2, 0, 2, 1, {"stage 0->1"}},
        {2, 1, 2, 1, {}},
    };
    Rate(350, 2, 0);
    Load();
    LeaguePromotionModel* model = LeaguePromotionModel::Instance();
    ASSERT_TRUE(model && model->Attached());
    std::vector<std::string> events;
    model->OnLeaguePromotion += [&](DataContainers::TrophyRoad::League league) {
        events.push_back("promotion " + std::to_string(league.Id) + "/" + std::to_string(league.StageId));
    };
    model->OnLeagueDemotion += [&](DataContainers::TrophyRoad::League league) {
        events.push_back("demotion " + std::to_string(league.Id) + "/" + std::to_string(league.StageId));
    };
    model->OnLeaguePromoted += [&](bool promoted) { events.push_back(promoted ? "promoted true" : "promoted false"); };
    model->OnStageChanged += [&](std::int32_t from, std::int32_t to) {
        events.push_back("stage " + std::to_string(from) + "->" + std::to_string(to));
    };
    for (const Case& c : cases) {
        Rate(350, c.fromLeague, c.fromStage);
        // Drops what the move to the starting point raised. After the first case the profile
        // stands at 4/1, so going to 3/2 is itself a demotion that would otherwise be counted in
        // the second case.
        events.clear();
        Rate(350, c.toLeague, c.toStage);
        EXPECT_EQ(events, c.expected) << c.fromLeague << "/" << c.fromStage << " to " << c.toLeague << "/" << c.toStage;
    }
}

TEST_F(LeaguesUnitTest, ARatingSubscriberHearsTheAttachOnceAndEveryChange) {
    std::vector<std::pair<std::int64_t, std::int64_t>> heard;
    // Load would set the profile before the scene; here the holder stays empty, so the model
    // starts with nothing to attach to.
    AddProfileHolder();
    Engine::SceneManager::LoadScene("LeaguesMenu");
    // One frame, enough for the model to exist and to be subscribed to before any profile arrives.
    runtime.RunFrames(1, FrameTime);
    LeaguePromotionModel* model = LeaguePromotionModel::Instance();
    ASSERT_NE(model, nullptr);
    model->OnRatingChanged += [&](std::int64_t from, std::int64_t to) { heard.emplace_back(from, to); };
    Frames(3);
    EXPECT_TRUE(heard.empty()) << "not before a profile exists";
    VT::Profile::Instance()->CurrentProfile(profile);
    Frames(3);
    ASSERT_EQ(heard.size(), 1U);
    // Attaching reports the current rating as both old and new, so a subscriber gets its first
    // value without a special case: 350 to 350, then 350 to 380 for a real change.
    EXPECT_EQ(heard[0], std::make_pair(std::int64_t{350}, std::int64_t{350}));
    Rate(380, 1, 0);
    ASSERT_EQ(heard.size(), 2U);
    EXPECT_EQ(heard[1], std::make_pair(std::int64_t{350}, std::int64_t{380}));
}

TEST_F(LeaguesUnitTest, ReachingARewardOpensTheTrophyRoadOutsideTheTutorialOnly) {
    // The road of the game data: find a reward above the start rating.
    Rate(350, 1, 0);
    Load();
    LeaguePromotionModel* model = LeaguePromotionModel::Instance();
    ASSERT_TRUE(model && model->Attached());
    auto roadData = RegistryDataAdapter::Instance()->TrophyRoadServerData();
    ASSERT_NE(roadData, nullptr);
    // Starting at 351 leaves out a reward at the player's own 350; the upper end is merely far
    // above what the test needs.
    auto rewards = roadData->GetRewardsRange(351, 100000, profile->CurrentSeasonId);
    ASSERT_FALSE(rewards.empty()) << "the road has a reward above 350";
    const std::int32_t x = rewards.front().X;
    int unlocked = 0;
    model->OnNewTrophyUnlocked += [&] { ++unlocked; };
    auto* window = road->GetComponentInChildren<TrophyRoadWindowView>(true);
    ASSERT_NE(window, nullptr);

    // Only the road rating moves, the real one stays 350. If the reward stood at 400, the steps
    // would be 350 to 399 (nothing), 399 to 395 (a fall, nothing) and 395 to 400 (crossed).
    Rate(350, 1, 0, x - 1);
    EXPECT_EQ(unlocked, 0) << "below the reward";
    Rate(350, 1, 0, x - 5);
    EXPECT_EQ(unlocked, 0) << "a fall raises nothing";
    // Written before Rate, so the tutorial state and the crossing reach the model in the same
    // update.
    record.Tutorial_Big_State = 1;
    Rate(350, 1, 0, x);
    // The event is raised during the tutorial as well; it is just the opening of the window that
    // the tutorial holds back.
    EXPECT_EQ(unlocked, 1) << "old < X <= new";
    Frames(5);
    EXPECT_FALSE(window->IsShown()) << "never during the tutorial";

    record.Tutorial_Big_State = 10;
    // Falling below the reward lets the same one be crossed again, which gives the second event
    // without looking for another reward.
    Rate(350, 1, 0, x - 1);
    Rate(350, 1, 0, x);
    EXPECT_EQ(unlocked, 2);
    Frames(5);
    EXPECT_TRUE(window->IsShown()) << "after the match windows, which are none";
}

// The legendary league is number 10. For anyone else the answer comes inside the call and costs no
// request; for legendary players one request carries all ids.
TEST_F(LeaguesUnitTest, RanksAreAskedOnlyForLegendaryPlayersInOneRequest) {
    // "a" stands at 3 and "c" at 0, the first place, as ranks count from zero; "b" is missing on
    // purpose. A rank of 0 must therefore not be read as "none".
    backend.Route("GET", "/top/v1/global/ranks", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"({"a":3,"c":0})"};
    });
    Load();
    TopSystem* system = Find<TopSystem>();
    ASSERT_NE(system, nullptr);

    std::optional<std::int32_t> rank;
    // The callback runs before GetTopRank returns, as the next line reads its value straight away.
    // -1 is the value for "no rank".
    system->GetTopRank("a", 3, [&](std::int32_t value) { rank = value; });
    EXPECT_EQ(rank, -1) << "at once outside the legendary league";
    std::optional<RankMap> ranks;
    // League 9 is one short of legendary, so with both players filtered out the callback gets an
    // empty map at once.
    system->GetTopRanks({Player("a", 3), Player("b", 9)}, [&](const RankMap& value) { ranks = value; });
    ASSERT_TRUE(ranks);
    EXPECT_TRUE(ranks->empty());
    EXPECT_TRUE(RequestsTo("GET", "/top/v1/global/ranks").empty());

    ranks.reset();
    // "x" of league 2 stands in the middle of the list: it is left out of the query while the
    // others keep their order, a,b,c.
    system->GetTopRanks({Player("a", 10), Player("b", 10), Player("x", 2), Player("c", 10)},
                        [&](const RankMap& value) { ranks = value; });
    ASSERT_TRUE(Until([&] { return ranks.has_value(); }));
    EXPECT_EQ(*ranks, (RankMap{{"a", 3}, {"c", 0}})) << "b is left out by the backend";
    auto sent = RequestsTo("GET", "/top/v1/global/ranks");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].QueryParameter("playerIds"), "a,b,c");
    EXPECT_FALSE(sent[0].Header("X-Profile-Id")) << "ranks are asked for without the player's header";

    rank.reset();
    // The answer still holds just "a" and "c". Asking for a single absent player gives -1 and a
    // log entry, whereas the list form above simply leaves the id out.
    system->GetTopRank("b", 10, [&](std::int32_t value) { rank = value; });
    ASSERT_TRUE(Until([&] { return rank.has_value(); }));
    EXPECT_EQ(rank, -1);
    EXPECT_TRUE(log.Contains("An error occured while receiving top rank value"));
}

// A negative result means the first argument stands higher on the board. The score decides first
// and the id breaks ties, so players with equal scores have a fixed order.
TEST_F(LeaguesUnitTest, TheComparersOrderByScoreThenByIdIgnoringCase) {
    ShortProfileCompare shortCompare;
    EXPECT_LT(shortCompare.Compare(*Player("x", 1, 500), *Player("a", 1, 400)), 0) << "the higher score first";
    EXPECT_GT(shortCompare.Compare(*Player("a", 1, 400), *Player("x", 1, 500)), 0);
    // With case folded, c comes before d. Compared byte by byte, the capital A (65) would sort
    // before a (97) and put ABD first.
    EXPECT_LT(shortCompare.Compare(*Player("abc", 1, 400), *Player("ABD", 1, 400)), 0);
    EXPECT_EQ(shortCompare.Compare(*Player("abc", 1, 400), *Player("ABC", 1, 400)), 0);
    ProfileDataCompare dataCompare;
    DataContainers::ProfileData first;
    first.UserId = "ABD";
    first.RealRating = 10;
    // Copied from first, so the two differ in nothing but the field each check changes.
    DataContainers::ProfileData second = first;
    second.UserId = "abc";
    EXPECT_GT(dataCompare.Compare(first, second), 0) << "abc before ABD";
    second.RealRating = 9;
    EXPECT_LT(dataCompare.Compare(first, second), 0);
}

// The post travels to the backend and back, so the test waits for the posted event and then reads
// the latest request; earlier posts to the same path do not matter.
TEST_F(LeaguesUnitTest, EveryRatingChangePostsTheProfilesScoreWithTheCountry) {
    Load();
    auto* leaders = Find<LeadersWindowModel>();
    ASSERT_NE(leaders, nullptr);
    int posted = 0;
    leaders->OnFFAScoresPosted() += [&] { ++posted; };
    // With no country known, the post and the country board fall back to "Russian Federation", as
    // the body check below shows.
    ModelCollection::Instance().GeoLocation.Country.clear();
    Rate(420, 1, 1);
    ASSERT_TRUE(Until([&] { return posted == 1; }));
    auto posts = RequestsTo("POST", "/top/v1/global");
    ASSERT_FALSE(posts.empty());
    EXPECT_NE(posts.back().Body.find(R"("country":"Russian Federation")"), std::string::npos) << posts.back().Body;
    EXPECT_NE(posts.back().Body.find(R"("scores":420)"), std::string::npos) << posts.back().Body;

    const std::size_t before = RequestsTo("POST", "/top/v1/global").size();
    Rate(0, 0, 0);
    // 20 frames give a wrongly sent post 0.4 s of game time to turn up before the count is
    // compared.
    Frames(20);
    EXPECT_EQ(RequestsTo("POST", "/top/v1/global").size(), before) << "a rating of 0 is never posted";

    ModelCollection::Instance().GeoLocation.Country = "Chile";
    Rate(430, 1, 1);
    // Reaching exactly 2 also confirms that the update to rating 0 raised no posted event in
    // between.
    ASSERT_TRUE(Until([&] { return posted == 2; }));
    EXPECT_NE(RequestsTo("POST", "/top/v1/global").back().Body.find(R"("country":"Chile")"), std::string::npos);
}

TEST_F(LeaguesUnitTest, TheBoardsAreReadWithLimit99WorldwideAndForTheCountry) {
    Load();
    auto* leaders = Find<LeadersWindowModel>();
    ASSERT_NE(leaders, nullptr);
    ModelCollection::Instance().GeoLocation.Country.clear();
    // Posts a score first, so that the boards read below have one record, the player's own.
    Rate(420, 1, 1);
    Top global, local;
    leaders->OnGlobalFFATopReceived() += [&](Top top) { global = std::move(top); };
    leaders->OnLocalFFATopReceived() += [&](Top top) { local = std::move(top); };
    ASSERT_TRUE(Until([&] { return !RequestsTo("POST", "/top/v1/global").empty(); }));
    // The order of these two calls is relied on below: the last read but one is the worldwide
    // board, the last one the country's.
    leaders->GetGlobalFFATop();
    leaders->GetLocalFFATop();
    ASSERT_TRUE(Until([&] { return global && local; }));
    ASSERT_EQ(global->TopRecords.size(), 1U);
    EXPECT_EQ(global->TopRecords[0].UserId, "me");
    EXPECT_EQ(global->TopRecords[0].Scores, 420);
    auto reads = RequestsTo("GET", "/top/v1/global");
    ASSERT_GE(reads.size(), 2U);
    EXPECT_EQ(reads[reads.size() - 2].Query, "offset=0&limit=99");
    // The country is a path segment, so its space is sent as %20.
    EXPECT_EQ(reads.back().Path, "/top/v1/global/Russian%20Federation");
}

// The board comes with two facts about the saved snapshot: whether its server day is over, and its
// ids if it was taken in the player's present league. The second decides whether places can be
// compared at all.
TEST_F(LeaguesUnitTest, TheLeagueBoardCarriesTheSnapshotAndItsDay) {
    feed->SetLeagueBoard(R"([{"_id":"p7","updatedAt":1700000000,"progress":{"Nickname":"Seven","RealRating":400}}])");
    Load();
    auto* leaders = Find<LeadersWindowModel>();
    ASSERT_NE(leaders, nullptr);
    struct Answer {
        std::size_t count;
        bool dayPassed;
        std::optional<std::string> oldIds;
    };
    std::optional<Answer> answer;
    leaders->OnLeagueTopReceived() += [&](const LeagueTop& top, bool dayPassed, const std::optional<std::string>& ids) {
        answer = Answer{top.size(), dayPassed, ids};
    };
    // The old answer is dropped first; otherwise Until would accept the one from the previous
    // read.
    auto read = [&] {
        answer.reset();
        leaders->GetLeagueTop();
        return Until([&] { return answer.has_value(); });
    };

    // Never saved: read at once, even while the server time is unknown.
    serverClock.initialized = false;
    // Nothing was saved yet, so there is no day to compare and the read need not wait for the
    // server time. "No snapshot" shows as missing ids, not as a passed day.
    ASSERT_TRUE(read());
    EXPECT_EQ(answer->count, 1U);
    EXPECT_FALSE(answer->dayPassed);
    EXPECT_FALSE(answer->oldIds);
    auto sent = RequestsTo("GET", "/leaderboard/v1").back();
    EXPECT_EQ(sent.QueryParameter("league"), "1");
    EXPECT_EQ(sent.QueryParameter("rating"), "350");

    // Saved this server day for this league; the read waits for the server time.
    profile->LeagueTopSavedDateTime = TimeUtils::UtcToInnerTime(serverClock.now.Date());
    profile->LeagueTopNumber = 1;
    profile->LeagueTopIds = "a,b,c";
    answer.reset();
    leaders->GetLeagueTop();
    // 0.2 s without an answer. The read was only put off: it goes out by itself once the clock is
    // initialized, with no second call.
    Frames(10);
    EXPECT_FALSE(answer) << "waits for the server time";
    serverClock.initialized = true;
    ASSERT_TRUE(Until([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->dayPassed);
    EXPECT_EQ(answer->oldIds, "a,b,c");

    struct Case {
        TimeSpan after;
        std::int32_t savedLeague;
        bool dayPassed;
        bool hasOldIds;
    };
    // The clock stands at noon and the snapshot carries that day. 11.9 hours later is 23:54, the
    // same day; 12 hours later is midnight and the day has passed. A snapshot of league 2 is of no
    // use to a player in league 1, so its ids are held back.
    for (const Case& c : {Case{TimeSpan::FromHours(11.9), 1, false, true}, Case{TimeSpan::FromHours(12), 1, true, true},
                          Case{TimeSpan::FromHours(1), 2, false, false}}) {
        const DateTime start = serverClock.now;
        serverClock.now = start.Add(c.after);
        profile->LeagueTopNumber = c.savedLeague;
        ASSERT_TRUE(read());
        EXPECT_EQ(answer->dayPassed, c.dayPassed) << c.after.TotalHours();
        EXPECT_EQ(answer->oldIds.has_value(), c.hasOldIds) << "league " << c.savedLeague;
        // Back to noon, so that each case adds its hours to the same start instead of to the case
        // before.
        serverClock.now = start;
    }
}

TEST_F(LeaguesUnitTest, SavingTheLeagueBoardStoresTheServerDayTheLeagueAndTheIds) {
    Load();
    auto* leaders = Find<LeadersWindowModel>();
    ASSERT_NE(leaders, nullptr);
    // Only queues the operation; nothing is stored until the test runs UpdateProfile itself below.
    leaders->SaveLeagueTopList({"c", "a", "b"});
    ASSERT_EQ(operations.operations.size(), 1U);
    auto* save = dynamic_cast<Requests::PlayerChangeLeagueTopRequest*>(operations.operations[0].get());
    ASSERT_NE(save, nullptr);
    // The operation writes into a copy, so the fixture's record keeps its state and the copy shows
    // what was changed.
    DataContainers::ProfileData saved = record;
    bool completed = false;
    // The update comes back as a coroutine that does nothing until some component runs it; the
    // callback tells when it is done.
    auto task = save->UpdateProfile(saved, [&] { completed = true; });
    ASSERT_TRUE(task);
    leaders->StartCoroutine(std::move(*task));
    ASSERT_TRUE(Until([&] { return completed; }));
    // The order given is kept and not sorted, because the position in this list is the player's
    // place that later boards are compared with.
    EXPECT_EQ(saved.LeagueTopIds, "c,a,b");
    EXPECT_EQ(saved.LeagueTopNumber, 1);
    EXPECT_EQ(saved.LeagueTopSavedDateTime, TimeUtils::UtcToInnerTime(serverClock.now.Date()));

    Requests::PlayerChangeLeagueTopRequest empty;
    // Both runs report through the same flag, so without this the wait for the second would end at
    // once.
    completed = false;
    auto second = empty.UpdateProfile(saved, [&] { completed = true; });
    leaders->StartCoroutine(std::move(*second));
    ASSERT_TRUE(Until([&] { return completed; }));
    EXPECT_EQ(saved.LeagueTopIds, "");
}

// The panel's bar is not empty at the start of a stage: at the lower bound it already shows 7/72,
// about 0.0972, and at the upper bound 1. The bars of the league window and the battle window
// count plainly from 0.
TEST_F(LeaguesUnitTest, TheStageBarRunsFromSevenSeventySecondsToFull) {
    struct Case {
        std::int64_t rating;
        RatingRange range;
        float fill;
    };
    // A range whose bounds are equal has no width to divide by and gives 0.
    for (const Case& c :
         {Case{300, {300, 399}, 0.097222224F}, Case{399, {300, 399}, 1.0F}, Case{350, {350, 350}, 0.0F}}) {
        EXPECT_FLOAT_EQ(LeaguePanelView::FillAmount(c.rating, c.range), c.fill) << c.rating;
    }
}

// For a legendary player the panel needs the place from the backend and keeps its former content
// until the answer comes, so rating, league name and place change together.
TEST_F(LeaguesUnitTest, ThePanelShowsTheStandingAfterTheRankAnswerAndOpensTheRoad) {
    Rate(450, 1, 1);
    Load();
    auto* view = Find<LeaguePanelView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->_ratingText->text(), "<sprite=0> 450");
    EXPECT_EQ(view->LeagueNameKey(), "SILVER");
    EXPECT_NEAR(view->_fillImage->fillAmount(), LeaguePanelView::FillAmount(450, {400, 499}), 1e-6);
    EXPECT_FALSE(view->_leagueIcon->_rankDisplay->gameObject().activeSelf()) << "no rank outside the legendary league";

    // In the legendary league the panel waits for the place.
    backend.Route("GET", "/top/v1/global/ranks", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"({"me":4})"};
    });
    // The road rating is held at 450, so no reward is crossed and the road's window stays closed
    // until the click below.
    Rate(5000, 10, 0, 450);
    EXPECT_EQ(view->_ratingText->text(), "<sprite=0> 450") << "repainted only once the place arrives";
    ASSERT_TRUE(Until([&] { return view->_ratingText->text() == "<sprite=0> 5000"; }));
    EXPECT_EQ(view->LeagueNameKey(), "LEGEND");
    EXPECT_TRUE(view->_leagueIcon->_rankDisplay->gameObject().activeSelf());
    // The backend counts places from zero, the icon from one: 4 is shown as 5.
    EXPECT_EQ(view->_leagueIcon->_rankDisplay->text(), "5");

    auto* window = road->GetComponentInChildren<TrophyRoadWindowView>(true);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsShown());
    view->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    Frames(2);
    EXPECT_TRUE(window->IsShown());
}

// The whole panel, every picture of it, shrinks and dims while pressed and comes back once the pointer leaves
// or goes up.
TEST_F(LeaguesUnitTest, ThePanelShrinksAndDimsWhilePressed) {
    Load();
    auto* view = Find<LeaguePanelView>();
    ASSERT_NE(view, nullptr);
    Engine::GameObject& panel = view->gameObject();
    auto* button = panel.GetComponent<ExtendedButton>();
    ASSERT_NE(button, nullptr);
    Engine::Image* glow = view->_leagueIcon->_backGlow.Get();
    // Checks both states with one set of expectations: scale 0.94 and grey 200 while down, scale 1
    // and white at rest. The three pictures are the panel's own, its bar and the icon's glow.
    const auto pressed = [&](bool down) {
        const float scale = down ? 0.94F : 1.0F;
        const Engine::Color32 color = down ? Engine::Color32{200, 200, 200, 255} : Engine::Color32{255, 255, 255, 255};
        EXPECT_NEAR(panel.transform().localScale().x, scale, 1e-3F);
        for (Engine::Image* image : {panel.GetComponent<Engine::Image>(), view->_fillImage.Get(), glow}) {
            EXPECT_EQ(Engine::Color32(image->color()), color) << image->gameObject().name();
        }
    };
    // Raising the pointer and sliding off the panel have to undo the press alike. Each round ends
    // at rest, so the next one starts from the same state.
    for (Engine::Event<void()>* release : {&button->OnPointerUpEvent, &button->OnPointerExitEvent}) {
        button->OnPointerDownEvent.Invoke();
        // 0.3 s, by which time the change has settled to within the tolerances of the check.
        Frames(15);
        pressed(true);
        release->Invoke();
        Frames(15);
        pressed(false);
    }
}

TEST_F(LeaguesUnitTest, TheIntroWindowQueuesAtItsPriorityAndClosesThroughItsControl) {
    Load();
    auto* intro = Find<LeaguesIntroWindow>();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->Priority(), Shell::Priority::LeaguesIntroWindow);
    // Pins the number as well as the name, so inserting another priority before this one does not
    // go unnoticed.
    EXPECT_EQ(static_cast<int>(intro->Priority()), 9);
    // With an argument this opens or closes the window; without one, as two lines below, it reads
    // the state.
    intro->Opened(true);
    intro->gameObject().transform().Find("Close")->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_FALSE(intro->Opened());
}

// A cell's index is the league's number plus one, because the tutorial league takes cell 0: league
// 0 is cell 1, league 10 is cell 11. Mixing the two counts picks the neighbouring league.
TEST_F(LeaguesUnitTest, TheWindowsCellsRunFromTheTutorialLeagueThroughTheLeaguesByNumber) {
    Load();
    // An id is found with or without its "League" ending and in lower case too; an unknown one
    // gives -1, which must not be used as an index.
    EXPECT_EQ(LeagueWindow::GetLeagueIndexById("Tutorial"), 0);
    EXPECT_EQ(LeagueWindow::GetLeagueIndexById("TutorialLeague"), 0);
    EXPECT_EQ(LeagueWindow::GetLeagueIndexById("BronzeLeague"), 1);
    EXPECT_EQ(LeagueWindow::GetLeagueIndexById("silver"), 2);
    EXPECT_EQ(LeagueWindow::GetLeagueIndexById("elite"), 7);
    EXPECT_EQ(LeagueWindow::GetLeagueIndexById("legend"), 11);
    EXPECT_EQ(LeagueWindow::GetLeagueIndexById("nowhere"), -1);
    const std::vector<LeagueBalance> list = LeagueWindow::LeagueList();
    // The tutorial league and the eleven leagues numbered 0 to 10. Looking up each entry's GUID
    // has to lead back to its own index.
    ASSERT_EQ(list.size(), 12U);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(LeagueWindow::GetLeagueIndexById(list[i].GUID), static_cast<int>(i)) << list[i].GUID;
        EXPECT_FALSE(StagesOf(list[i]).empty()) << list[i].GUID;
    }
}

struct LeagueWindowTest : LeaguesUnitTest {
    LeagueWindow* window = nullptr;
    // Puts the list on a chosen cell whatever the player's league is. A fatal assertion here
    // leaves just this helper, so the test that called it still goes on.
    void OpenAt(int index) {
        window = LeagueWindow::Instance();
        ASSERT_NE(window, nullptr);
        window->Open();
        window->OnOpen();
        // The selection is set directly after the opening, and the five frames that follow let the
        // cells around the index appear.
        window->_leagueScrollView->UpdateSelection(index, 0.0F, true, false, false);
        Frames(5);
    }
    // Looks for the cell by the data it shows, not by its place among the children, and skips
    // inactive objects. Null means that no cell in sight shows this index.
    LeagueScrollViewCell* Cell(int index) const {
        for (auto* cell : unit->GetComponentsInChildren<LeagueScrollViewCell>(false)) {
            if (cell->DataIndex == index) {
                return cell;
            }
        }
        return nullptr;
    }
};

TEST_F(LeagueWindowTest, CellsBelowAtAndAboveThePlayersLeagueShowTheirStanding) {
    // League 2 covers 600 to 899, so the player is 50 into it and stands on cell 3, with cells 2
    // and 4 as its neighbours.
    Rate(650, 2, 0);
    Load();
    OpenAt(3);
    LeagueScrollViewCell* below = Cell(2);
    LeagueScrollViewCell* current = Cell(3);
    LeagueScrollViewCell* above = Cell(4);
    ASSERT_TRUE(below && current && above);

    EXPECT_TRUE(below->Reached());
    EXPECT_TRUE(below->IsLeagueComplete());
    // The emblem shows the highest stage reached: 2, the last of three, for a league already
    // passed, 0 for the player's present stage and -1 for a league not reached.
    EXPECT_EQ(below->EmblemStage(), 2);
    EXPECT_TRUE(below->_ratingBackground->activeSelf());
    EXPECT_FALSE(below->_raitingText->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(below->_progressView->_progressImage->fillAmount(), 1.0F) << "a rating past the league fills it";
    EXPECT_FLOAT_EQ(below->_progressView->_progressFillImage->fillAmount(), 1.0F);

    EXPECT_TRUE(current->Reached());
    EXPECT_TRUE(current->IsCurrentLeague);
    EXPECT_EQ(current->EmblemStage(), 0);
    EXPECT_FALSE(current->_ratingBackground->activeSelf());
    EXPECT_EQ(current->_raitingText->text(), "<sprite=0> 600");
    // (650 - 600) / 299, about 0.167. The divisor is the distance between the bounds 600 and 899,
    // not the 300 values they enclose.
    EXPECT_NEAR(current->_progressView->_progressImage->fillAmount(), 50.0F / 299.0F, 1e-5);
    // The cell has two bars: this one moves only with whole completed stages, while the one above
    // follows the exact rating. Hence 0 here beside 0.167 there.
    EXPECT_FLOAT_EQ(current->_progressView->_progressFillImage->fillAmount(), 0.0F) << "no stage completed yet";
    EXPECT_EQ(current->_progressView->Items().size(), 3U);

    EXPECT_FALSE(above->Reached());
    EXPECT_EQ(above->EmblemStage(), -1);
    EXPECT_FALSE(above->_backGlow->gameObject().activeSelf());
    EXPECT_EQ(above->_raitingText->text(), "<sprite=0> 900");
    EXPECT_FLOAT_EQ(above->_progressView->_progressImage->fillAmount(), 0.0F) << "below the league: drawn empty";
    EXPECT_FLOAT_EQ(above->_progressView->_progressFillImage->fillAmount(), 0.0F);

    // Only the selected cell takes input; the current league's glow runs while it is selected.
    EXPECT_TRUE(current->_contentGroup->interactable());
    EXPECT_FALSE(above->_contentGroup->interactable());
    EXPECT_TRUE(current->GlowShown());
    // Selecting another cell takes the glow away from the player's own, although that league is
    // still the current one: the glow needs both conditions.
    window->OnItemSelected(4);
    EXPECT_FALSE(current->GlowShown());
    EXPECT_TRUE(above->_contentGroup->interactable());
}

TEST_F(LeagueWindowTest, EachBarsHandleRidesTheTipOfItsExactFill) {
    Rate(650, 2, 0);
    Load();
    OpenAt(3);
    // The three standings around a player at 650: league passed, 50 of 299 into it, and not
    // reached. They cover the right end, a point within and the left end of the bar.
    const struct {
        int cell;
        float fill;
    } cases[] = {{2, 1.0F}, {3, 50.0F / 299.0F}, {4, 0.0F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        LeagueScrollViewCell* cell = Cell(c.cell);
        ASSERT_NE(cell, nullptr);
        Engine::Image& fill = *cell->_progressView->_progressImage;
        // Checked first, so that a handle found off its place below cannot be blamed on a
        // different fill.
        ASSERT_NEAR(fill.fillAmount(), c.fill, 1e-5);
        Engine::Transform* handle = cell->_progressView->transform().Find("Handle");
        ASSERT_NE(handle, nullptr);
        const auto corners = Engine::RectOf(fill.gameObject()).GetWorldCorners();
        ASSERT_GT(corners[2].x - corners[0].x, 0.0F) << "the fill has a width";
        // The tip is the left edge plus the width times the fill. With 50/299 the handle sits
        // about 16.7% along, and with 0 and 1 exactly on the two ends.
        EXPECT_NEAR(handle->position().x, corners[0].x + (corners[2].x - corners[0].x) * c.fill, 1e-3);
    }
    // The handle follows a fill that changes, as the tutorial's animation makes it.
    LeagueScrollViewCell* current = Cell(3);
    // The second argument is the exact bar, which the handle rides. The position is read after a
    // frame, as the handle follows the fill then.
    current->_progressView->UpdateProgress(0.0F, 0.75F);
    Frames(1);
    const auto corners = Engine::RectOf(current->_progressView->_progressImage->gameObject()).GetWorldCorners();
    EXPECT_NEAR(current->_progressView->transform().Find("Handle")->position().x,
                corners[0].x + (corners[2].x - corners[0].x) * 0.75F, 1e-3);
}

// A plain opening scrolls to the player's league and then gives the input back; a hard one, as the
// tutorial uses, stays in the hands of whoever opened it until it is hidden.
TEST_F(LeagueWindowTest, APlainOpeningTakesInputBackOnceItsScrollEndsAndAHardOneDoesNot) {
    Rate(650, 2, 0);
    Load();
    window = LeagueWindow::Instance();
    ASSERT_NE(window, nullptr);
    window->Open();
    EXPECT_TRUE(window->Opened());
    EXPECT_FALSE(window->_scrollGroup->blocksRaycasts()) << "no touches while the opening scrolls";
    window->OnOpen();
    // 0.6 s, enough here for the opening's scroll to end. It arrives at cell 3, the cell of league
    // 2.
    Frames(30);
    EXPECT_TRUE(window->_scrollGroup->blocksRaycasts());
    EXPECT_EQ(window->SelectedIndex, 3);

    // Hiding leaves the scroll settings as a plain opening needs them: start and end on the
    // player's cell, 0.8 s long.
    window->HideWindow(true);
    EXPECT_FALSE(window->Opened());
    EXPECT_EQ(window->StartScrollIndex, 3);
    EXPECT_EQ(window->EndScrollIndex, 3);
    EXPECT_FLOAT_EQ(window->Duration, 0.8F);

    int completed = 0;
    // Start on cell 1 and scroll to -1, meaning nowhere. The following 60 frames make 1.2 s, well
    // past the 0.5 s given, so a scroll that did begin would show in the selected index.
    window->SetAutoScroll(1, -1, 0.5F, [&] { ++completed; });
    window->SetHardOpening(true);
    window->Open();
    window->OnOpen();
    Frames(60);
    EXPECT_FALSE(window->_scrollGroup->blocksRaycasts()) << "a hard opening keeps the input off";
    EXPECT_EQ(window->SelectedIndex, 1) << "no scripted scroll to -1";

    // Refuses the ordinary way of hiding. The forced one goes through regardless and also clears
    // the hard-opening state, so the next opening is a plain one.
    window->CanHideWindow = false;
    window->HideWindow();
    EXPECT_TRUE(window->Opened()) << "the back navigation is refused";
    window->ForcedHideWindow();
    EXPECT_FALSE(window->Opened());
    EXPECT_FALSE(window->HardOpen);
}

// Positions are cell indexes with a fraction. The player's cell is 3, so cells 1 to 3 count as
// reached, cell 0 is the tutorial league and 4 onwards lie ahead.
TEST_F(LeagueWindowTest, TheLoopSoundsOnlyWhileTheScrollRestsOnAReachedLeague) {
    Rate(650, 2, 0);
    Load();
    auto* sound = Find<LeagueScrollLoopSoundController>();
    auto* controller = Find<CustomScrollPositionController>();
    ASSERT_TRUE(sound && controller);
    sound->_loopingSound = "league_loop";
    LeagueWindow::Instance()->Open();
    Frames(2);
    // 3.1 is still close enough to cell 3 to count as resting on it; 3.5, half-way between two
    // cells, is not.
    controller->OnPositionChanged.Invoke(3.1F);
    EXPECT_TRUE(sound->SoundPlaying()) << "settled on the current league";
    controller->OnPositionChanged.Invoke(3.5F);
    EXPECT_FALSE(sound->SoundPlaying()) << "left the snapping zone";
    controller->OnPositionChanged.Invoke(0.05F);
    EXPECT_FALSE(sound->SoundPlaying()) << "never on the tutorial league";
    controller->OnPositionChanged.Invoke(4.0F);
    EXPECT_FALSE(sound->SoundPlaying()) << "the league after the player's is not reached";
    controller->OnPositionChanged.Invoke(3.0F);
    EXPECT_TRUE(sound->SoundPlaying()) << "the player's own league";
    controller->OnPositionChanged.Invoke(2.0F);
    EXPECT_TRUE(sound->SoundPlaying());
    // The jump from 2.0 to 5.0 passes no position outside a snapping zone, so nothing switches the
    // sound off. At 4.0 above it was silent because 3.5 had stopped it before.
    controller->OnPositionChanged.Invoke(5.0F);
    EXPECT_TRUE(sound->SoundPlaying()) << "an unreached league keeps the state";
    // From the beginning of an automatic scroll to its end, positions are ignored; otherwise the
    // sound would flicker at each league the list flies past.
    controller->OnAutoScrollBegin.Invoke(2);
    EXPECT_FALSE(sound->SoundPlaying()) << "an automatic scroll elsewhere stops it";
    controller->OnPositionChanged.Invoke(3.0F);
    EXPECT_FALSE(sound->SoundPlaying()) << "the automatic scroll does not switch it";
    // The end decides by the cell arrived at: 2 is a reached league, so the loop starts although
    // no position event follows.
    controller->OnAutoScrollEnd.Invoke(2);
    EXPECT_TRUE(sound->SoundPlaying());
    sound->setEnabled(false);
    EXPECT_FALSE(sound->SoundPlaying()) << "disabling stops it at once";
}

// The shipped tutorial data holds three progress entries.
TEST_F(LeagueWindowTest, ATutorialProgressIndexTakesItsEntryAndOneOutsideTheListKeepsTheLastValues) {
    Load();
    LeagueWindow* window = LeagueWindow::Instance();
    ASSERT_NE(window, nullptr);
    // Entry 2, the last, runs from 0.67 to 1. Entry 0 is taken afterwards, so that the values kept
    // below differ from those of the last entry.
    window->SetTutorialProgress(2);
    EXPECT_FLOAT_EQ(window->TutorialProgressValueStart, 0.67F);
    EXPECT_FLOAT_EQ(window->TutorialProgressValueFinish, 1.0F);
    window->SetTutorialProgress(0);
    EXPECT_FLOAT_EQ(window->TutorialProgressValueStart, 0.0F);
    EXPECT_FLOAT_EQ(window->TutorialProgressValueFinish, 0.33F);
    // One step beyond either end of the three entries. Both leave the start and finish values
    // alone and log the index they were given, which lets the check tell the two apart.
    for (const int outside : {-1, 3}) {
        window->SetTutorialProgress(outside);
        EXPECT_FLOAT_EQ(window->TutorialProgressValueStart, 0.0F) << outside;
        EXPECT_FLOAT_EQ(window->TutorialProgressValueFinish, 0.33F) << outside;
        EXPECT_TRUE(log.Contains("No tutorial progress entry " + std::to_string(outside))) << outside;
    }
}

TEST_F(LeaguesUnitTest, AChestTileShowsItsCountAndTapsOnlyWithAChest) {
    Engine::GameObject& object = Engine::GameObject::Create("Tile");
    auto* tile = object.AddComponent<ChestRewardSmallView>();
    tile->_countText = object.AddComponent<Engine::Text>();
    int taps = 0;
    tile->ChestClicked += [&](ChestRewardSmallView&) { ++taps; };
    // No chest was set yet, so the tap raises nothing: the listener gets the tile itself and may
    // rely on it having a chest.
    tile->OnClickButton();
    EXPECT_EQ(taps, 0);
    tile->SetData(std::make_shared<DataContainers::ChestServerData>(), 3);
    EXPECT_EQ(tile->_countText->text(), "x3");
    // The call is ignored as a whole: the count 5 is not taken over either, and the earlier chest
    // still answers the tap that follows.
    tile->SetData(nullptr, 5);
    EXPECT_EQ(tile->_countText->text(), "x3") << "a null chest keeps the content";
    tile->OnClickButton();
    EXPECT_EQ(taps, 1);
}

struct LeadersWindowTest : LeaguesUnitTest {
    LeadersWindowPresenter* window = nullptr;
    LeadersPanelView* leaguePanel = nullptr;

    // Despite its name this loads the scene and finds the window and its league panel; it does not
    // open the window. Tests that need it open call window->Open() themselves, others hand boards
    // straight to the presenter.
    void Open() {
        Load();
        window = LeadersWindowPresenter::Instance();
        ASSERT_NE(window, nullptr);
        leaguePanel =
            unit->transform().Find("LeadersWindow/Window/LeaguePanel")->gameObject().GetComponent<LeadersPanelView>();
        ASSERT_NE(leaguePanel, nullptr);
    }
    // Ids are the prefix with a running number, and scores go up or down by step: Players(30, 320,
    // 5) gives p0 with 320 up to p29 with 465.
    static LeagueTop Players(int count, std::int64_t from, std::int64_t step, const std::string& prefix = "p") {
        LeagueTop list;
        for (int i = 0; i < count; ++i) {
            list.push_back(Player(prefix + std::to_string(i), 1, from + step * i));
        }
        return list;
    }
    // In row order, so that comparing with a list checks the places along with the players.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& row : leaguePanel->Rows()) {
            ids.push_back(row.UserId);
        }
        return ids;
    }
    bool Sorted() const {
        const auto& rows = leaguePanel->Rows();
        return std::is_sorted(rows.begin(), rows.end(), InfinityLeaderDataCompare());
    }
};

// A thin board is filled with generated players. Their scores have to stay under the real ones in
// the league's range, so that no generated player pushes a real one down.
TEST_F(LeadersWindowTest, TheLeagueBoardIsToppedUpTo100BelowTheLowestScoreOutsideMasterLeagues) {
    Rate(450, 1, 1);
    Open();
    // Bronze runs 300..599: the lowest score inside it is 320.
    LeagueTop board = Players(30, 320, 5);
    // 700 lies beyond the league's 599. The row stays on the board, but its score has no say in
    // where the generated ones end.
    board.push_back(Player("outside", 1, 700));
    window->LeagueTopReceived(board, true, std::nullopt);
    const auto& rows = leaguePanel->Rows();
    ASSERT_EQ(rows.size(), 100U);
    EXPECT_TRUE(Sorted());
    int generated = 0;
    for (const auto& row : rows) {
        if (row.IsFakeProfile) {
            ++generated;
            EXPECT_LT(row.Scores, 320) << row.UserId;
            EXPECT_NE(row.FakeProfile, nullptr);
        }
    }
    // 30 in the range and 1 outside make 31 real rows, and 100 - 31 = 69 are generated.
    EXPECT_EQ(generated, 69);

    // The same seed, league and count give the same players.
    const std::vector<std::string> first = Ids();
    // Generated players come from a fixed seed, so a refresh shows the same names in the same
    // places instead of a new crowd.
    window->LeagueTopReceived(board, true, std::nullopt);
    EXPECT_EQ(Ids(), first);

    window->LeagueTopReceived(Players(120, 300, 2), true, std::nullopt);
    EXPECT_EQ(leaguePanel->Rows().size(), 120U) << "a full board takes no generated players";

    // It is the player's own league that decides, not that of the rows: Players gives league 1 to
    // everyone on this board too.
    Rate(2200, 7, 0);
    window->LeagueTopReceived(Players(30, 2150, 3), true, std::nullopt);
    EXPECT_EQ(leaguePanel->Rows().size(), 30U) << "master leagues are not topped up";
}

// The snapshot is a list of ids in the order of their old places. League 7 is not topped up, so
// the rows are exactly the players given.
TEST_F(LeadersWindowTest, DeltasCompareTheBoardWithTheSnapshotOfTheDay) {
    Rate(2200, 7, 0);
    Open();
    // Drops what loading the scene may have queued, so the counts below are those of the boards
    // alone.
    operations.operations.clear();
    // "a" and "A" are one player. The entry that comes first is kept, so the row is the one with
    // 2300, and the 2100 of "A" appears nowhere.
    LeagueTop board = {Player("a", 7, 2300), Player("b", 7, 2200), Player("c", 7, 2400), Player("A", 7, 2100)};
    window->LeagueTopReceived(board, false, std::string("a,b,c"));
    ASSERT_EQ(Ids(), (std::vector<std::string>{"c", "a", "b"})) << "one row per id whatever its case";
    std::vector<std::int32_t> deltas;
    for (const auto& row : leaguePanel->Rows()) {
        deltas.push_back(row.Delta);
    }
    // A change is the old index minus the new one, positive for a rise: c went from 2 to 0, giving
    // 2; a from 0 to 1 and b from 1 to 2, giving -1 each.
    EXPECT_EQ(deltas, (std::vector<std::int32_t>{2, -1, -1}));
    EXPECT_TRUE(operations.operations.empty()) << "the snapshot of the day stays";

    board.push_back(Player("d", 7, 2500));
    window->LeagueTopReceived(board, false, std::string("a,b,c"));
    EXPECT_EQ(leaguePanel->Rows().front().UserId, "d");
    // The snapshot has no place for d, and at index 0 its change comes out as -1. A negative value
    // therefore does not prove that a player has dropped.
    EXPECT_EQ(leaguePanel->Rows().front().Delta, -1) << "a newcomer at the top";

    // With the day over, the board just received becomes the new snapshot, and compared with
    // itself nobody has moved. That is why the changes are 0 even though old ids were passed.
    window->LeagueTopReceived(board, true, std::string("a,b,c"));
    for (const auto& row : leaguePanel->Rows()) {
        EXPECT_EQ(row.Delta, 0) << row.UserId;
    }
    ASSERT_EQ(operations.operations.size(), 1U);
    auto* save = dynamic_cast<Requests::PlayerChangeLeagueTopRequest*>(operations.operations[0].get());
    ASSERT_NE(save, nullptr);
    // Saved in board order, with scores 2500, 2400, 2300 and 2200, and without the second spelling
    // of "a".
    EXPECT_EQ(save->LeadersIds, (std::vector<std::string>{"d", "c", "a", "b"}));
}

TEST_F(LeadersWindowTest, TheRankButtonOpensTheWindowWithItsThreeBoards) {
    // Answers with one profile for each id asked, whichever they are. The nickname is wrapped in
    // bold tags, so a name drawn without escaping would show.
    backend.Route("GET", "/profile/v1", [](const BackendRequest& request) {
        std::string list;
        std::stringstream ids(request.QueryParameter("ids").value_or(""));
        for (std::string id; std::getline(ids, id, ',');) {
            list += (list.empty() ? "" : ",") + std::string(R"({"profile":{"_id":")") + id +
                    R"(","version":1,"progress":{"UserId":")" + id + R"(","Nickname":"<b>)" + id + R"(</b>"}}})";
        }
        return BackendResponse{200, {}, "[" + list + "]"};
    });
    // One player in two spellings. p7 comes first and is the row kept, although P7 has the higher
    // 410: duplicates go by order, not by score.
    feed->SetLeagueBoard(R"([{"_id":"p7","updatedAt":1700000000,"progress":{"Nickname":"Seven","RealRating":400}},)"
                         R"({"_id":"P7","updatedAt":1700000000,"progress":{"Nickname":"Again","RealRating":410}}])");
    // Set before the scene loads; the change to 450 after it is what makes the model post a score,
    // and without a post the player would be missing from the global board.
    Rate(440, 1, 1);
    Open();
    Rate(450, 1, 1);
    ASSERT_TRUE(Until([&] { return !RequestsTo("POST", "/top/v1/global").empty(); }))
        << "the player's score is on the board";
    // The home screen's own button.
    Engine::GameObject* button = Engine::GameObject::Find("RankButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_TRUE(window->Opened());
    auto* globalPanel =
        unit->transform().Find("LeadersWindow/Window/GlobalPanel")->gameObject().GetComponent<LeadersPanelView>();
    ASSERT_NE(globalPanel, nullptr);
    EXPECT_TRUE(globalPanel->Loading());
    // One real row and 99 generated ones on the league board. The global board is not filled up,
    // so it is enough that it has a row.
    ASSERT_TRUE(Until([&] { return leaguePanel->Rows().size() == 100U && !globalPanel->Rows().empty(); }, 800));
    EXPECT_FALSE(globalPanel->Loading());
    EXPECT_EQ(globalPanel->Rows().front().UserId, "me");
    ASSERT_NE(globalPanel->Rows().front().Profile, nullptr);
    EXPECT_EQ(LeadersPanelView::RowName(globalPanel->Rows().front()), Engine::TextMarkup::Escape("<b>me</b>"))
        << "nicknames go through the rich-text escape";
    EXPECT_TRUE(globalPanel->PlayerInTop());
    EXPECT_EQ(globalPanel->BottomPadding(), 0.0F);
    EXPECT_EQ(leaguePanel->Rows().front().UserId, "p7");
    EXPECT_FALSE(leaguePanel->PlayerInTop()) << "the league board does not list the player";
    // The player is not on this board, so the list keeps 124 units free at its end for the row
    // pinned there. On the global board, which lists the player, the padding is 0.
    EXPECT_EQ(leaguePanel->BottomPadding(), 124.0F);
    bool snapshot = false;
    for (const auto& operation : operations.operations) {
        snapshot = snapshot || dynamic_cast<Requests::PlayerChangeLeagueTopRequest*>(operation.get());
    }
    EXPECT_TRUE(snapshot) << "the first board of the day becomes the snapshot";
    auto reads = RequestsTo("GET", "/top/v1/global");
    ASSERT_FALSE(reads.empty());
    EXPECT_NE(reads.front().Query.find("limit=99"), std::string::npos);

    // Closing clears the panels; reopening asks again.
    const std::size_t boards = RequestsTo("GET", "/leaderboard/v1").size();
    window->Close();
    EXPECT_TRUE(leaguePanel->Rows().empty());
    window->Open();
    // The number of requests has to grow, because the panels were emptied on closing and nothing
    // was kept to show.
    ASSERT_TRUE(Until([&] { return RequestsTo("GET", "/leaderboard/v1").size() > boards; }));
}

TEST_F(LeadersWindowTest, BoardRowsAreRecycledLeaderItemsWithTheirPlacesAndChanges) {
    Rate(2200, 7, 0);
    Open();
    leaguePanel->Init();
    // The nickname equals the id, so the drawn name tells which player a row object shows.
    auto named = [](const std::string& id, std::int64_t rating) {
        auto player = Player(id, 7, rating);
        player->Nickname = id;
        return player;
    };
    window->LeagueTopReceived({named("a", 2300), named("b", 2200), named("c", 2400)}, false, std::string("a,b,c"));
    auto* list = unit->transform()
                     .Find("LeadersWindow/Window/LeaguePanel/Rows")
                     ->gameObject()
                     .GetComponent<InfinityLeadersScrollView>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetVisiblePlayerIds(), (std::vector<std::string>{"c", "a", "b"}));
    struct Shown {
        std::string name, place, change;
    };
    // Reads back what one row draws. Its marks are joined into one string, "=" for neutral, "+n"
    // and "-n" for a change, so two marks lit at once would show as a wrong text instead of hiding
    // each other.
    auto shown = [&](int index) {
        auto* item = list->RowObject(index)->GetComponent<LeaderItem>();
        auto* progress = item->GetComponent<PlaceProgressView>();
        std::string change = progress->_neutral->activeSelf() ? "=" : "";
        if (progress->_up->activeSelf()) {
            change += "+" + progress->_upText->text();
        }
        if (progress->_down->activeSelf()) {
            change += "-" + progress->_downText->text();
        }
        return Shown{list->RowObject(index)->name() + " " + item->_nameText->text(), item->_placeText->text(), change};
    };
    for (const auto& [index, name, change] :
         {std::tuple{0, "item_0 c", "+2"}, std::tuple{1, "item_1 a", "-1"}, std::tuple{2, "item_2 b", "-1"}}) {
        const Shown row = shown(index);
        EXPECT_EQ(row.name, name);
        EXPECT_EQ(row.place, std::to_string(index + 1));
        EXPECT_EQ(row.change, change) << name;
    }
    EXPECT_TRUE(list->RowObject(0)->GetComponent<LeaderItem>()->_leaderFrame->activeSelf()) << "first place";
    EXPECT_FALSE(list->RowObject(1)->GetComponent<LeaderItem>()->_leaderFrame->activeSelf());
    EXPECT_EQ(leaguePanel->SelfItem(), nullptr);
    EXPECT_EQ(list->endPadding(), 124.0F) << "room for the pinned not-ranked row";

    // The player enters at index 1. The panel has to notice which recycled row now shows the
    // player, as the pinning rules start from that row.
    window->LeagueTopReceived({Player("x", 7, 2500), Player("me", 7, 2450)}, false, std::nullopt);
    LeaderItem* self = leaguePanel->SelfItem();
    ASSERT_NE(self, nullptr) << "the list row showing the player is remembered";
    // Index counts from zero, so this is the second place.
    EXPECT_EQ(self->Index(), 1);
    EXPECT_FALSE(self->_addBtn->gameObject().activeSelf());
    EXPECT_EQ(list->endPadding(), 0.0F);
    // The row objects are reused: the one that showed the player now shows y, and a reference kept
    // to it would treat a stranger as the player.
    window->LeagueTopReceived({Player("x", 7, 2500), Player("y", 7, 2450)}, false, std::nullopt);
    EXPECT_EQ(leaguePanel->SelfItem(), nullptr) << "and forgotten when the row shows another player";
}

// The panel shown, with a board of the player's master league (not topped up).
struct PinnedRowsTest : LeadersWindowTest {
    // Set by Show, like scroll below. Both sit on the same Rows object, one holding the data and
    // the other the scroll position.
    InfinityLeadersScrollView* list = nullptr;
    Engine::ScrollRect* scroll = nullptr;

    // League 7 keeps generated players out, so the places are exactly those Board gives. The
    // window's view is shown as well, because the pinning depends on which rows are in sight.
    void Show() {
        Rate(2200, 7, 0);
        Open();
        unit->transform().Find("LeadersWindow")->gameObject().GetComponent<LeadersWindowView>()->Show();
        leaguePanel->Init();
        Engine::GameObject& rows = unit->transform().Find("LeadersWindow/Window/LeaguePanel/Rows")->gameObject();
        list = rows.GetComponent<InfinityLeadersScrollView>();
        scroll = rows.GetComponent<Engine::ScrollRect>();
        ASSERT_NE(list, nullptr);
    }
    // 100 players, the player at the place given.
    void Board(int playerIndex) {
        // Scores run 9000, 8990 and so on down to 8010, so index and place agree from the start.
        LeagueTop board = Players(100, 9000, -10);
        // The player takes over the score of the one replaced: Board(50) sets 8500 at index 50,
        // and sorting leaves it there. A negative index leaves the player off the board.
        if (playerIndex >= 0) {
            board[static_cast<std::size_t>(playerIndex)] = Player("me", 7, 9000 - 10 * playerIndex);
        }
        window->LeagueTopReceived(board, false, std::nullopt);
        Frames(2);
    }
    void ScrollTo(float normalized) {
        // 1 is the top of the list and 0 its bottom.
        scroll->setVerticalNormalizedPosition(normalized);
        Frames(3);
    }
    // First the row pinned at the top edge, then the one at the bottom edge.
    std::pair<bool, bool> Pinned() const { return {leaguePanel->UpperItemActive(), leaguePanel->BottomItemActive()}; }
};

// At most one pinned row shows: at the edge where the player's own list row went out of sight, and
// none while that row is visible.
TEST_F(PinnedRowsTest, ThePlayersRowPinsToTheEdgeItsListRowHasLeft) {
    Show();
    Board(0);
    ASSERT_NE(leaguePanel->UpperItem(), nullptr);
    ASSERT_NE(leaguePanel->BottomItem(), nullptr);
    EXPECT_EQ(leaguePanel->UpperItem()->_placeText->text(), "1");
    ASSERT_NE(leaguePanel->SelfItem(), nullptr);
    EXPECT_EQ(Pinned(), std::pair(false, false)) << "the list row itself is in sight at the top";
    // A little down the list the row starts leaving under the top edge.
    scroll->content()->setAnchoredPosition({0.0F, 30.0F});
    Frames(2);
    EXPECT_EQ(Pinned(), std::pair(true, false));
    // So far down the list the row object has been reused for someone else. The panel then goes by
    // the player's place, which is above the rows in sight.
    ScrollTo(0.0F);
    EXPECT_EQ(leaguePanel->SelfItem(), nullptr) << "its list row now shows another player";
    EXPECT_EQ(Pinned(), std::pair(true, false)) << "the player's place lies above";
    ScrollTo(1.0F);
    EXPECT_EQ(Pinned(), std::pair(false, false));

    // The player halfway down: pinned at the bottom while the list is above, at the top once it is below.
    Board(50);
    EXPECT_EQ(leaguePanel->UpperItem()->_placeText->text(), "51") << "the pinned rows show the new place";
    EXPECT_EQ(Pinned(), std::pair(false, true));
    ScrollTo(0.0F);
    EXPECT_EQ(Pinned(), std::pair(true, false));

    // Pinned rows are dropped with the board, so code holding on to one across a closing would
    // keep a row that is gone.
    window->Close();
    EXPECT_EQ(leaguePanel->UpperItem(), nullptr) << "clearing drops the pinned rows";
    EXPECT_EQ(leaguePanel->BottomItem(), nullptr);
}

// The player's place moving up or down within the rows in sight pins nothing, and the panel follows the row that
// shows the player now.
TEST_F(PinnedRowsTest, APlaceMovingWithinTheRowsInSightPinsNothing) {
    Show();
    // Goes up, down by two, down by one and back up, all within the first rows. The row that
    // showed the player before is reused each time, so remembering it would report the wrong place
    // or pin a row needlessly.
    for (const int place : {1, 0, 2, 3, 2, 1}) {
        SCOPED_TRACE(place);
        Board(place);
        EXPECT_EQ(Pinned(), std::pair(false, false));
        ASSERT_NE(leaguePanel->SelfItem(), nullptr);
        EXPECT_EQ(leaguePanel->SelfItem()->_placeText->text(), std::to_string(place + 1));
    }
}

// Off the board there is no place to scroll to, so the bottom row stays whatever the scroll
// position, first as not ranked and then with the place that SetPlayerRank brings.
TEST_F(PinnedRowsTest, OffTheBoardTheNotRankedRowStaysAtTheBottomUntilTheRankArrives) {
    Show();
    Board(3);
    ScrollTo(0.0F);
    ASSERT_EQ(Pinned(), std::pair(true, false));
    // The player was pinned at the top a moment ago; the new board has to clear that as well as
    // set the bottom row.
    Board(-1);
    LeaderItem* bottom = leaguePanel->BottomItem();
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(Pinned(), std::pair(false, true)) << "nothing stays pinned at the top off the board";
    EXPECT_FALSE(bottom->_placeText->gameObject().activeSelf());
    EXPECT_TRUE(bottom->_notRankedText->gameObject().activeSelf());
    EXPECT_EQ(list->endPadding(), 124.0F);

    std::vector<std::shared_ptr<Engine::Sprite>> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(Engine::Sprite::Create("place_" + std::to_string(i + 1), {64.0F, 64.0F}));
    }
    bottom->_place_1 = pictures[0];
    bottom->_place_2 = pictures[1];
    bottom->_place_3 = pictures[2];
    bottom->_place_4 = pictures[3];
    // Ranks count from zero, so 0 is shown as "1" and 57 as "58". The first three places have a
    // picture each, and from the fourth on the last one serves: rank 3 and rank 57 share picture
    // 3.
    for (const auto& [rank, place, picture] : {std::tuple{0, "1", 0}, std::tuple{3, "4", 3}, std::tuple{57, "58", 3}}) {
        leaguePanel->SetPlayerRank(rank);
        EXPECT_EQ(bottom->_placeText->text(), place);
        EXPECT_EQ(bottom->_placeImage->sprite(), pictures[static_cast<std::size_t>(picture)]) << rank;
        EXPECT_TRUE(bottom->_placeText->gameObject().activeSelf());
        EXPECT_FALSE(bottom->_notRankedText->gameObject().activeSelf());
    }

    // The same pinned row now takes its number from the board, 3 for index 2, and no longer the 58
    // set by hand.
    Board(2);
    ASSERT_NE(leaguePanel->BottomItem(), nullptr);
    EXPECT_EQ(leaguePanel->BottomItem()->_placeText->text(), "3") << "back on the board the pinned row shows the place";
    ScrollTo(1.0F);
    EXPECT_EQ(Pinned(), std::pair(false, false));
}

// A board that arrives once no profile is current (signed out meanwhile) still shows, and its bottom pinned row waits
// for a player to show.
TEST_F(PinnedRowsTest, ABoardWithoutACurrentProfileShowsWithTheBottomRowPinned) {
    Show();
    // The profile goes while the window is already shown, so the board meets a null profile where
    // it would read the player's league and id.
    VT::Profile::Instance()->CurrentProfile(nullptr);
    Board(-1);
    // The board itself brings 100 players, so the count does not depend on topping up.
    EXPECT_EQ(leaguePanel->Rows().size(), 100U);
    ASSERT_NE(leaguePanel->BottomItem(), nullptr);
    EXPECT_EQ(Pinned(), std::pair(false, true));
}

// A row's info button hands its player's id to the panel's profile opener, and does nothing while there is none.
TEST_F(PinnedRowsTest, ARowsInfoButtonHandsItsPlayerToTheProfileOpenerWhileThereIsOne) {
    Show();
    Board(3);
    auto* presenter = leaguePanel->gameObject().GetComponent<LeadersPanelPresenter>();
    ASSERT_NE(presenter, nullptr);
    ASSERT_FALSE(leaguePanel->Rows().empty());
    // A copy of the row's handler, so it can be pressed again later without going back to the
    // rows.
    const auto press = leaguePanel->Rows()[0].OnItemPressed;
    ASSERT_TRUE(press);
    EXPECT_NO_THROW(press("p0")) << "no opener";
    std::vector<std::string> opened;
    // Set after the handler was copied, and the next press still reaches it: the opener is looked
    // up at the press, not bound when the row is made.
    presenter->OpenProfile = [&opened](const std::string& id) { opened.push_back(id); };
    press("p0");
    EXPECT_EQ(opened, std::vector<std::string>{"p0"});
}

// A row's add-friend button sends the request; an answer other than sent is logged.
TEST_F(PinnedRowsTest, AFriendRequestTheBackendRefusesIsLogged) {
    // The friends service's answers: a request to oneself is refused.
    backend.Route("POST", "/friends/v1/invites/*", [](const BackendRequest& request) {
        // The path ends with the inviting player and then the invited one, so "/me/me" is the
        // player inviting themselves. Both answers have status 200; only the body tells a refusal.
        return BackendResponse{200, {}, request.Path.ends_with("/me/me") ? R"("REQUEST_TO_YOURSELF")" : R"("OK")"};
    });
    Show();
    Engine::GameObject::Create("Friends").AddComponent<VT::Friends>(); // in the menu's scene
    Board(3);
    ASSERT_FALSE(leaguePanel->Rows().empty());
    const auto add = leaguePanel->Rows()[0].OnAddFriendPressed;
    ASSERT_TRUE(add);
    // Sent to another player; refused to the player itself.
    for (const char* id : {"p1", "me"}) {
        auto player = Player(id, 7);
        // Both players allow being added this way, so the difference in outcome comes from the
        // backend's answer alone.
        player->AllowsAddThroughProfile = true;
        add(player);
    }
    const std::string refused = "LeadersWindowPresenter: the friend invitation to me was not sent";
    ASSERT_TRUE(Until([&] { return log.Contains(Engine::LogLevel::Warning, refused); }));
    // Both requests went out, the one to oneself too: it is the backend that refuses it.
    EXPECT_EQ(RequestsTo("POST", "/friends/v1/invites/me/").size(), 2U);
    // The whole list of warnings is compared, which also shows that the accepted invitation to p1
    // logged none.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Warning), std::vector<std::string>{refused});
}

// Only a board of fewer than 100 players is topped up with generated ones; one of no real player is all generated,
// with no leader to stand above it.
TEST_F(LeadersWindowTest, OnlyABoardOfFewerThan100PlayersIsToppedUp) {
    Rate(450, 1, 1);
    Open();
    for (const auto& [real, shown] :
         {std::pair{99, 100U}, std::pair{100, 100U}, std::pair{101, 101U}, std::pair{0, 100U}}) {
        // Scores go from 300 in steps of 2, up to 500 for 101 players, so they stay within the
        // league's 300 to 599. For 0 the list is empty, and all 100 rows have to be generated
        // without a real score to start from.
        window->LeagueTopReceived(Players(real, 300, 2), true, std::nullopt);
        Frames(1);
        EXPECT_EQ(leaguePanel->Rows().size(), shown) << real << " real players";
    }
}

// The window says it is shown only while it is; a tab index past the last selects nothing.
TEST_F(LeadersWindowTest, TheWindowIsShownOnlyWhileItIsAndATabPastTheLastSelectsNothing) {
    Open();
    auto* view = window->gameObject().GetComponent<LeadersWindowView>();
    ASSERT_NE(view, nullptr);
    view->Show();
    EXPECT_TRUE(view->IsShown());
    const std::optional<std::size_t> selected = view->SelectedPanel();
    view->SelectPanel(3); // of three tabs
    // Compared with the selection before the call: an index out of range leaves the current tab
    // alone and does not clear it.
    EXPECT_EQ(view->SelectedPanel(), selected);
    view->SelectPanel(2);
    EXPECT_EQ(view->SelectedPanel(), std::optional<std::size_t>{2});
    view->Hide();
    EXPECT_FALSE(view->IsShown());
}

// A league board's rows carry their legendary players' top ranks; a player the backend leaves out has none.
TEST_F(LeadersWindowTest, LeagueRowsCarryTheirPlayersTopRanks) {
    backend.Route("GET", "/top/v1/global/ranks", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"({"a":3})"};
    });
    // The player's league 7 keeps generated rows away. Whether a rank is asked depends on the
    // league of each row, here 10 for both.
    Rate(2200, 7, 0);
    Open();
    window->LeagueTopReceived({Player("a", 10, 2300), Player("b", 10, 2250)}, true, std::nullopt);
    std::map<std::string, std::int32_t> ranks;
    // Holds as soon as both rows exist, whatever their ranks. Since "a" must then have 3, the rows
    // may appear only once the ranks have arrived. The map is emptied at each call, so no earlier
    // value lingers.
    ASSERT_TRUE(Until([&] {
        ranks.clear();
        for (const auto& row : leaguePanel->Rows()) {
            if (row.UserId == "a" || row.UserId == "b") {
                ranks[row.UserId] = row.TopRank;
            }
        }
        return ranks.size() == 2;
    }));
    EXPECT_EQ(ranks, (std::map<std::string, std::int32_t>{{"a", 3}, {"b", -1}}));
}

// Generated players stay below the lowest real score strictly inside the league's range (bronze: 300..599); a score on
// the range's lower bound is not inside it.
TEST_F(LeadersWindowTest, GeneratedPlayersStayBelowTheLowestScoreStrictlyInsideTheRange) {
    Rate(450, 1, 1);
    Open();
    // 299 is below the range and 300 is its lower bound; neither limits the generated scores. 301
    // is the smallest score that does.
    for (const auto& [lowest, bounded] : {std::pair{299, false}, std::pair{300, false}, std::pair{301, true}}) {
        window->LeagueTopReceived({Player("lowest", 1, lowest)}, true, std::nullopt);
        Frames(1);
        std::int32_t highest = 0;
        for (const auto& row : leaguePanel->Rows()) {
            if (row.IsFakeProfile) {
                highest = std::max(highest, row.Scores);
            }
        }
        // 301 is the dividing line in all three cases: with 299 and 300 some generated player has
        // to reach it, with 301 none may.
        EXPECT_EQ(highest < 301, bounded) << "lowest real score " << lowest << ", highest generated " << highest;
    }
}

TEST_F(LeadersWindowTest, RemovedProfilesAndRandomSkinsHaveTheirOwnLook) {
    Open();
    // A row without a loaded profile is taken for a removed player and shows the id in place of a
    // nickname.
    InfinityLeaderData removed;
    removed.UserId = "gone";
    EXPECT_EQ(LeadersPanelView::RowName(removed), "Profile Removed. Id: gone");
    auto leader = std::make_shared<ProfileModel>();
    DataContainers::ProfileData data;
    // No skin id is set beside the random-skin flag; the panel then reports a fixed skin, so the
    // figure does not change from one showing to the next.
    data.Customization.RandomSkin = true;
    data.Customization.WeaponId = "weapon_007";
    leader->UpdateFrom(data);
    std::vector<std::string> heard;
    leaguePanel->OnCharacterSkinUpdate() += [&](const std::string& skin, const std::string& weapon) {
        heard = {skin, weapon};
    };
    leaguePanel->SetLeaderView(leader);
    EXPECT_EQ(heard, (std::vector<std::string>{"skin_01_03_01", "weapon_007"}));
}

// Writes every call into one list as text, so a test can check the order of calls and not just
// that they came.
struct PodiumDouble final : IPodiumPresenter {
    std::vector<std::string> calls;
    void SetContentMode(ContentMode mode) override {
        calls.push_back("mode " + std::to_string(static_cast<int>(mode)));
    }
    void ResetTransform() override { calls.push_back("reset"); }
    // The number passed along is dropped; only the content's id is recorded.
    void SetContent(const std::string& id, float) override { calls.push_back(id); }
    void ShowContent() override { calls.push_back("show"); }
};

// One board is selected at a time, and only its leader reaches the podium. A leader that arrives
// for another board is kept until that board's tab is selected.
TEST_F(LeadersWindowTest, TheTabsSelectOneBoardWhoseLeaderStandsOnThePodium) {
    Open();
    auto* view = window->gameObject().GetComponent<LeadersWindowView>();
    auto* character = window->gameObject().GetComponent<LeadersCharacterPresenter>();
    ASSERT_TRUE(view && character);
    PodiumDouble podium;
    // Swapped in before the window opens, so the calls made on opening are recorded too.
    character->_podium = &podium;
    auto group = [&](const char* name) {
        return unit->transform()
            .Find(std::string("LeadersWindow/Window/") + name)
            ->gameObject()
            .GetComponent<Engine::CanvasGroup>();
    };
    // Tabs carry the names of the panels they select, so one name finds both.
    auto tab = [&](const char* name) {
        return unit->transform()
            .Find(std::string("LeadersWindow/Window/Tabs/") + name)
            ->gameObject()
            .GetComponent<Engine::Button>();
    };
    EXPECT_EQ(view->SelectedPanel(), std::optional<std::size_t>(0)) << "the league board first";
    EXPECT_EQ(group("LeaguePanel")->alpha(), 1.0F);
    EXPECT_EQ(group("GlobalPanel")->alpha(), 0.0F);
    EXPECT_FALSE(group("GlobalPanel")->blocksRaycasts());

    window->Open();
    EXPECT_EQ(podium.calls, (std::vector<std::string>{"mode 2", "reset"}));
    Engine::Graphic* picture = character->_podiumImage.Get();
    // Full transparency hides the picture while there is no leader; it turns opaque white once the
    // podium has something to show.
    EXPECT_EQ(picture->color().a, 0.0F) << "no leader yet";

    // The global board's leader shows once its tab is selected, and follows that board only.
    auto leader = std::make_shared<ProfileModel>();
    DataContainers::ProfileData data;
    data.Customization.SkinId = "skin_02";
    data.Customization.WeaponId = "weapon_007";
    leader->UpdateFrom(data);
    auto* globalPanel = group("GlobalPanel")->gameObject().GetComponent<LeadersPanelView>();
    // The leader is stored for the global board but not shown yet, as the league board is the
    // selected one.
    globalPanel->SetLeaderView(leader);
    EXPECT_EQ(picture->color().a, 0.0F) << "the league board is selected";
    podium.calls.clear();
    auto marked = [&](const char* name) {
        return unit->transform()
            .Find(std::string("LeadersWindow/Window/Tabs/") + name + "/Selected")
            ->gameObject()
            .activeSelf();
    };
    EXPECT_TRUE(marked("LeaguePanel"));
    EXPECT_FALSE(marked("GlobalPanel"));
    auto* globalTab = tab("GlobalPanel")->gameObject().GetComponent<LeadersWindowView::SettingTab>();
    auto* leagueTab = tab("LeaguePanel")->gameObject().GetComponent<LeadersWindowView::SettingTab>();
    // One list for three sources, so that it records their order: the old tab is deselected, the
    // new one selected, and then the click binding runs.
    std::vector<std::string> tabEvents;
    globalTab->OnSelectTabEvent.AddListener([&] { tabEvents.push_back("global selected"); });
    leagueTab->OnDeselectTabEvent.AddListener([&] { tabEvents.push_back("league deselected"); });
    // 9 is no panel's index, so a missing selection would be told apart from a real one in the
    // text.
    globalTab->_onClick.AddListener(
        [&] { tabEvents.push_back("clicked, panel " + std::to_string(view->SelectedPanel().value_or(9))); });
    tab("GlobalPanel")->onClick().Invoke();
    EXPECT_EQ(tabEvents, (std::vector<std::string>{"league deselected", "global selected", "clicked, panel 1"}))
        << "the window selects before the scene's click binding runs";
    EXPECT_TRUE(marked("GlobalPanel"));
    EXPECT_FALSE(marked("LeaguePanel"));
    EXPECT_EQ(group("GlobalPanel")->alpha(), 1.0F);
    EXPECT_EQ(group("LeaguePanel")->alpha(), 0.0F);
    // Skin before weapon, and the content shown last, once both are set.
    EXPECT_EQ(podium.calls, (std::vector<std::string>{"skin_02", "weapon_007", "show"}));
    EXPECT_EQ(picture->color(), Engine::Color(1.0F, 1.0F, 1.0F, 1.0F));
    podium.calls.clear();
    tab("GlobalPanel")->onClick().Invoke();
    EXPECT_TRUE(podium.calls.empty()) << "the selected tab again changes nothing";
    // Silent for now, but remembered: this is the leader the podium takes when closing the window
    // selects the league board again.
    leaguePanel->SetLeaderView(leader);
    EXPECT_TRUE(podium.calls.empty()) << "the other boards' leaders do not reach the podium";

    // Hiding selects the league board again, whose leader the podium takes at once.
    podium.calls.clear();
    // Closing brings the selection back to the first board, so the next opening does not start on
    // the tab left last.
    window->Close();
    EXPECT_EQ(view->SelectedPanel(), std::optional<std::size_t>(0));
    EXPECT_EQ(podium.calls, (std::vector<std::string>{"skin_02", "weapon_007", "show"}));
    EXPECT_EQ(group("LeaguePanel")->alpha(), 1.0F);
    EXPECT_TRUE(marked("LeaguePanel"));
    EXPECT_FALSE(marked("GlobalPanel"));
}

TEST_F(LeaguesUnitTest, TheBattleWindowFollowsTheRatingAndTheStageUnclamped) {
    Rate(450, 1, 1);
    Load();
    // Searched from the canvas, because the battle window is a sibling of the leagues unit.
    auto* rating = unit->transform().parent()->GetComponentInChildren<CurrentProfileRating>(true);
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->_ratingText->text(), "<sprite=0> 450");
    // (450 - 400) / 99, about 0.505. This bar starts at 0, unlike the one on the league panel, so
    // the two differ for the same rating.
    EXPECT_NEAR(rating->_fillImage->fillAmount(), 50.0F / 99.0F, 1e-6);
    Rate(420, 1, 1);
    EXPECT_EQ(rating->_ratingText->text(), "<sprite=0> 420");
    // Rating and stage change together. Measured against the new stage, which begins at 500, the
    // fill is 20/99; against the old one it would be 120/99.
    Rate(520, 1, 2);
    EXPECT_NEAR(rating->_fillImage->fillAmount(), 20.0F / 99.0F, 1e-6) << "a stage change refreshes";
    struct Case {
        std::int64_t rating;
        float fill;
    };
    // A rating 10 below the stage gives -10/99, not 0: the function does not clamp, so a caller
    // who needs 0 to 1 has to do it.
    for (const Case& c : {Case{400, 0.0F}, Case{499, 1.0F}, Case{390, -10.0F / 99.0F}}) {
        EXPECT_NEAR(CurrentProfileRating::StageFill(c.rating, {400, 499}), c.fill, 1e-6) << c.rating;
    }
    EXPECT_EQ(CurrentProfileRating::StageFill(400, {400, 400}), 0.0F) << "equal bounds fill nothing";
    auto* enabler = unit->transform().parent()->GetComponentInChildren<TournamentObjectEnabler>(true);
    ASSERT_NE(enabler, nullptr);
    EXPECT_TRUE(enabler->Following());
}

// The mediator counts the windows opened over it. A selected cell raises its event again when that
// count returns to zero, not at each closing.
TEST_F(LeagueWindowTest, ACoveredCellRaisesItsSelectEventsAgainWhenTheLastCoveringWindowCloses) {
    Rate(650, 2, 0);
    Load();
    OpenAt(3);
    LeagueScrollViewCell* current = Cell(3);
    ASSERT_NE(current, nullptr);
    auto* mediator = current->gameObject().GetComponent<LeagueScrollCellSoundMediator>();
    ASSERT_NE(mediator, nullptr);
    int selects = 0;
    int currentSelects = 0;
    mediator->OnSelect.AddListener([&] { ++selects; });
    mediator->OnSelectCurrentLeague.AddListener([&] { ++currentSelects; });
    window->OnItemSelected(3);
    EXPECT_TRUE(mediator->Selected());
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(currentSelects, 1) << "the player's league has its own event";
    ASSERT_EQ(mediator->Counter(), 0);
    auto* registry = Shell::RegisteringPanelController::Instance();
    ASSERT_NE(registry, nullptr);
    // The registry's events are raised by hand without a real window. The count goes 1, 2, 1, 0,
    // and just the last step raises the event again.
    registry->OnWindowOpened.Invoke(nullptr, false);
    registry->OnWindowOpened.Invoke(nullptr, false);
    registry->OnWindowClosed.Invoke(nullptr, false);
    EXPECT_EQ(selects, 1);
    registry->OnWindowClosed.Invoke(nullptr, false);
    EXPECT_EQ(mediator->Counter(), 0);
    EXPECT_EQ(selects, 2) << "again after the second closes";
    window->OnItemSelected(4);
    EXPECT_FALSE(mediator->Selected());
}

// The tutorial's hard opening on the tutorial league's cell: the step's animation, then the window hides.
void PlayTutorialStep(LeagueWindowTest& test, std::int32_t bigState) {
    // Has to be in the record before the Rate that follows, which carries it into the profile
    // ahead of the load.
    test.record.Tutorial_Big_State = bigState;
    test.Rate(0, 0, 0);
    test.Load();
    LeagueWindow* window = LeagueWindow::Instance();
    ASSERT_NE(window, nullptr);
    window->SetHardOpening(true);
    window->Open();
    // Cell 0 is the tutorial league; the step plays on this cell, not on that of the player's
    // league number.
    window->_leagueScrollView->UpdateSelection(0, 0.0F, true, false, false);
    test.Frames(3);
    LeagueScrollViewCell* tutorial = test.Cell(0);
    LeagueScrollViewCell* first = test.Cell(1);
    ASSERT_TRUE(tutorial && first);
    // The player's league number is 0, which is cell 1, and yet that cell counts as not reached:
    // during the tutorial the league number alone does not decide.
    EXPECT_TRUE(tutorial->Reached()) << "only the tutorial league counts as reached";
    EXPECT_FALSE(tutorial->IsCurrentLeague);
    EXPECT_FALSE(first->Reached());
    // The tutorial league's rating line is its stage; the first league's is not.
    std::string stageLine = Localization::GetText("TUTORIAL_TXT_PATHGLORY_STAGE{0}");
    // The stage counts from zero and is shown from one, capped at the number of stages: with 3
    // stages, stage 1 reads 2, and a stage of 3 still reads 3.
    if (const std::size_t at = stageLine.find("{0}"); at != std::string::npos) {
        stageLine.replace(at, 3, std::to_string(std::min(window->TutorialStage() + 1, window->TutorialMaxStage())));
    }
    EXPECT_EQ(tutorial->_raitingText->text(), stageLine);
    EXPECT_NE(first->_raitingText->text(), stageLine);
    int played = 0;
    tutorial->_onTutorialProgressUpdated.AddListener([&] { ++played; });
    // Selected twice in a row on purpose: the cell has to remember that its step was played, as
    // the list may report a selection more than once.
    window->OnItemSelected(0);
    window->OnItemSelected(0);
    EXPECT_EQ(played, 1) << "selecting the cell twice plays the step once";
    // 3 s, long enough for the step's animation to end and for the window to hide by itself.
    test.Frames(150);
    // The bar rests on the step's target, held within 0 and 1 because a fill cannot show more than
    // full.
    EXPECT_FLOAT_EQ(tutorial->_progressView->_progressImage->fillAmount(),
                    std::clamp(window->TutorialProgressValue(), 0.0F, 1.0F));
    EXPECT_FALSE(window->Opened()) << "a step that does not finish the tutorial hides the window";
}

TEST_F(LeagueWindowTest, TheTutorialLeaguesStepPlaysOnceAndThenHidesTheWindow) {
    PlayTutorialStep(*this, 1);
    EXPECT_FALSE(log.Contains("has no marker on the league bar"));
}

TEST_F(LeagueWindowTest, AStepOutsideTheMarkersAnimatesNoneButTheBarStillGrows) {
    // State 0 has no marker of its own, which is logged. The helper's checks are the same as for
    // state 1, so the bar's growth and the hiding of the window must not depend on a marker.
    PlayTutorialStep(*this, 0);
    EXPECT_TRUE(log.Contains("has no marker on the league bar"));
}

// First the cards are locked, with the player in league 2 and the cards in league 3; then the
// player reaches league 3 and the opening animation is run by hand.
TEST_F(LeagueWindowTest, ACellsCardsAreChainedUntilItsLeagueAndOpen007SecondsApart) {
    Rate(650, 2, 0);
    Load();
    // Cell 4 is league 3, one above the player's.
    OpenAt(4);
    // The cards the game data unlocks in gold (league 3), above the player's league.
    LeagueScrollViewCell* gold = Cell(4);
    ASSERT_NE(gold, nullptr);
    const auto& presenters = gold->_spellsView->Presenters();
    ASSERT_FALSE(presenters.empty()) << "gold unlocks spells";
    ASSERT_EQ(presenters.size(), gold->_spellsView->Cards().size());
    for (const auto& card : gold->_spellsView->Cards()) {
        EXPECT_EQ(card->UnlockedInLeague(), 3);
    }
    // Each card view draws its card through the setters beside it.
    for (std::size_t i = 0; i < presenters.size(); ++i) {
        // The card list holds the base type; the mana cost shown is on the weapon card, so each
        // card here has to be one.
        const auto* weapon =
            dynamic_cast<const DataContainers::WeaponCardServerData*>(gold->_spellsView->Cards()[i].get());
        ASSERT_NE(weapon, nullptr);
        const Engine::Transform* mana = presenters[i]->transform().Find("Content/Mana");
        ASSERT_NE(mana, nullptr);
        EXPECT_EQ(mana->GetComponent<Engine::Text>()->text(), std::to_string(weapon->ManaCost()));
    }
    for (const auto& presenter : presenters) {
        // True means the chains hold the card. Reaching the league frees it, as checked after the
        // rating changes.
        EXPECT_TRUE(presenter->Run()) << "locked below its league";
    }

    // The opening of the current league's cards: each one after the one before, 0.07 s apart.
    Rate(950, 3, 0);
    ASSERT_GE(presenters.size(), 2U);
    auto* second = presenters[1]->gameObject().GetComponent<LeagueCardView>();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(presenters[1]->Run()) << "free once the league is reached";
    Engine::Image* chain = second->ChainImageObject();
    ASSERT_NE(chain, nullptr);
    // Taken as values before anything moves. They are the positions the shaking and the flying
    // chains are compared with, and where Block has to bring the chains back.
    const Engine::Vector3 rest = chain->transform().localPosition();
    const Engine::Vector3 content = second->_contentHolder->localPosition();
    // The preparation comes before the play, for the cell and for its row of spells.
    gold->PrepareToOpen();
    gold->_spellsView->PrepareToOpen();
    gold->PlayOpenCards();
    // Steps of 0.01 s, finer than the usual frame, to look closely at both sides of the delay:
    // 0.06 s is just before the second card's 0.07 s, and the 0.10 s after the next run is past
    // it.
    runtime.RunFrames(6, 0.01);
    EXPECT_EQ(second->_contentHolder->localPosition(), content) << "the second card waits 0.07 s";
    runtime.RunFrames(4, 0.01);
    EXPECT_NE(second->_contentHolder->localPosition(), content) << "then shakes";
    runtime.RunFrames(100, 0.01);
    EXPECT_NE(chain->transform().localPosition(), rest) << "the chains flew off";
    // Has to undo the whole opening, position and visibility of the chains, because the same card
    // view may be locked again.
    second->Block();
    EXPECT_EQ(chain->transform().localPosition(), rest) << "blocking puts the chains back";
    EXPECT_TRUE(chain->enabled());
}

struct LeagueInfoWindowTest : LeaguesUnitTest {
    LeagueInfoWindowPresenter* window = nullptr;
    LeagueInfoWindowView* view = nullptr;

    // Loads the scene for every test of this fixture, so they must not call Load again.
    void SetUp() override {
        LeaguesUnitTest::SetUp();
        Load();
        window = LeagueInfoWindowPresenter::Instance();
        ASSERT_NE(window, nullptr);
        view = window->gameObject().GetComponent<LeagueInfoWindowView>();
    }
    // Paths are relative to the window's inner object. The result is dereferenced unchecked, so
    // the path has to exist.
    Engine::Transform& Part(const std::string& path) const {
        return *unit->transform().Find("LeagueInfoWindow/Window/" + path);
    }
    std::string TextOf(const std::string& path) const {
        return Part(path).gameObject().GetComponent<Engine::Text>()->text();
    }
    // Looks at direct children only and in their order, which is the order on screen. Children
    // without the component are passed over, so a decoration in the container does not disturb the
    // count.
    template <class T> std::vector<T*> Shown(const std::string& container) const {
        std::vector<T*> items;
        Engine::Transform& holder = Part(container);
        for (int i = 0; i < holder.childCount(); ++i) {
            if (T* item = holder.GetChild(i)->gameObject().GetComponent<T>()) {
                items.push_back(item);
            }
        }
        return items;
    }
    static std::shared_ptr<DataContainers::TrophyRoad::TrophyRoadServerData> Road() {
        return RegistryDataAdapter::Instance()->TrophyRoadServerData();
    }
    // Localized at the time of the call, so a name taken before a change of language differs from
    // one taken after it.
    static std::string NameOf(const std::shared_ptr<DataContainers::TrophyRoad::NewLeagueServerData>& league) {
        return RegistryDataAdapter::Instance()->GetLeagueMetaDataById(league->GUID)->GetLocalizedName();
    }
};

TEST_F(LeagueInfoWindowTest, ALeagueEmblemOnTheRoadOpensTheWindowOverTheRoad) {
    TrophyRoadAccessor::Instance()->Open();
    Frames(2);
    LeagueItemPresenter* emblem = nullptr;
    for (auto* item : road->GetComponentsInChildren<LeagueItemPresenter>(false)) {
        emblem = item;
        break;
    }
    ASSERT_NE(emblem, nullptr) << "a league cell is in view";
    // The cell lists the league's spells with the window's spell row, kept while the cell is pooled away.
    const std::int32_t number = emblem->gameObject().GetComponent<LeagueItemModel>()->GetNumber();
    // The condition gives 0 or 1, so the sum counts the cards unlocked in this league that are
    // neither hidden nor of the tutorial.
    std::size_t unlocked = 0;
    for (const auto& card : RegistryDataAdapter::Instance()->GetDataList<DataContainers::CardServerData>()) {
        unlocked += card->UnlockedInLeague() == number && !card->Hide() && !card->IsTutorialCard();
    }
    auto* row = emblem->gameObject().GetComponentInChildren<LeagueInfoSpellsView>(true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->transform().childCount(), static_cast<int>(unlocked)) << "league " << number;
    EXPECT_GT(unlocked, 0U);
    // Keeps the spells when the cell is switched off; the road pools its cells, and a row that
    // cleared itself would come back empty.
    EXPECT_FALSE(row->_clearOnDisable);
    emblem->Click();
    EXPECT_TRUE(view->IsShown());
    auto* canvas = view->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Both windows are on screen, and the higher sorting order decides which one is drawn on top
    // and gets the taps.
    EXPECT_GT(canvas->sortingOrder(), road->GetComponentInParent<Engine::Canvas>()->sortingOrder())
        << "it takes the taps over the road's window";
    view->HideWindow();
    EXPECT_FALSE(view->IsShown());
}

TEST_F(LeagueInfoWindowTest, ALeagueShowsItsRangeGoldNextLeagueSpellsAndChestsOfItsFirstStage) {
    // The local hides the fixture's road object: in this test the name means the road's data.
    auto road = Road();
    auto rewards = MetaRegistryData::BattleRewardData();
    ASSERT_TRUE(road && rewards);
    // The second argument tells whether the tutorial league is meant; with false the number is an
    // ordinary league's.
    window->ShowWindow(2, false);
    ASSERT_TRUE(view->IsShown());
    const auto range = road->GetLeagueServerData(2)->GetRatingRange();
    EXPECT_EQ(TextOf("RatingRange"),
              "<sprite=0> " + std::to_string(range.first) + " - " + std::to_string(range.second));
    // Stages are also counted through all leagues, and league 2 begins at 6 in that count. The
    // daily limit takes this global number, the match reward below takes league 2 and its own
    // stage 0.
    EXPECT_EQ(TextOf("DailyGoldLimit"), "<sprite=1> " + std::to_string(rewards->GetDailyWinGoldLimit(6)));
    EXPECT_EQ(TextOf("MatchGoldReward"), "<sprite=1> " + std::to_string(rewards->GetRewardCoin(2, 0, false)));
    EXPECT_EQ(TextOf("LeagueName"), NameOf(road->GetLeagueServerData(2)));
    EXPECT_EQ(TextOf("NextLeagueName"), "Next: " + NameOf(road->GetLeagueServerData(3)));
    EXPECT_TRUE(Part("LeagueIcon").gameObject().activeSelf());
    EXPECT_FALSE(Part("TutorialLeagueIcon").gameObject().activeSelf());

    // The chests open at global stage 6, in identifier order, each with its card count.
    std::vector<std::string> expected;
    for (const auto& chest : RegistryDataAdapter::Instance()->GetDataList<DataContainers::ChestServerData>()) {
        // The list has one entry per global stage and may be absent. More than 6 entries are
        // needed for index 6 to exist.
        const auto& levels = chest->CardsAquiringParametersPerLevel;
        if (chest->IsLeagueReward && chest->MinLeagueStageId <= 6 && levels && levels->size() > 6) {
            expected.push_back(chest->Id);
        }
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> shown;
    for (auto* chest : Shown<LeagueInfoRewardItemPresenter>("Rewards")) {
        shown.push_back(chest->Data().Id);
        EXPECT_EQ(chest->gameObject().transform().Find("Amount")->gameObject().GetComponent<Engine::Text>()->text(),
                  "x" + std::to_string(chest->Data().Amount));
    }
    EXPECT_EQ(shown, expected);

    // The league's spells by rarity, equal rarities in the registry's order.
    std::vector<std::string> order;
    // Gathers the visible spells in the registry's order, which serves below as the order among
    // equal rarities.
    for (const auto& card : RegistryDataAdapter::Instance()->GetDataList<DataContainers::CardServerData>()) {
        if (card->UnlockedInLeague() == 2 && !card->Hide() && !card->IsEmptyCard() && !card->IsComingSoon() &&
            !card->IsTutorialCard()) {
            order.push_back(card->Id);
        }
    }
    auto spells = Shown<LeagueInfoSpellItemPresenter>("Spells");
    ASSERT_EQ(spells.size(), order.size());
    ASSERT_FALSE(spells.empty()) << "league 2 unlocks spells";
    // Compares neighbours: the rarity may not go down, and where it is equal the registry's order
    // must hold. An unstable sort by rarity alone would break the second rule.
    for (std::size_t i = 1; i < spells.size(); ++i) {
        const auto& before = spells[i - 1]->Data();
        const auto& after = spells[i]->Data();
        ASSERT_LE(static_cast<int>(before.Rarity), static_cast<int>(after.Rarity));
        if (before.Rarity == after.Rarity) {
            EXPECT_LT(std::find(order.begin(), order.end(), before.Id),
                      std::find(order.begin(), order.end(), after.Id));
        }
    }

    // Another opening replaces the items.
    window->ShowWindow(3, false);
    // One frame passes before the items are read, so those of the first opening are out of the
    // container.
    Frames(1);
    for (auto* spell : Shown<LeagueInfoSpellItemPresenter>("Spells")) {
        auto card = RegistryDataAdapter::Instance()->GetDataById<DataContainers::CardServerData>(spell->Data().Id);
        EXPECT_EQ(card->UnlockedInLeague(), 3);
    }
    EXPECT_EQ(window->CurrentLeague(), 3);
}

TEST_F(LeagueInfoWindowTest, TheLastLeagueHasNoNextLeagueAlsoAfterALanguageChange) {
    auto road = Road();
    // Leagues count from 0 once the tutorial is left out, so the last number is the size less one:
    // 10 for eleven leagues.
    const auto last = static_cast<std::int32_t>(road->GetAllLeaguesExceptTutorial().size()) - 1;
    window->ShowWindow(last, false);
    EXPECT_EQ(TextOf("NextLeagueName"), "");
    const std::string shown = TextOf("LeagueName");
    // The labels are rewritten in place while the window stays open; the line for the next league
    // has to stay blank then too, not gain a bare "next" text.
    Localization::SetLanguage("Russian");
    EXPECT_EQ(TextOf("NextLeagueName"), "");
    // The shown name came localized: it stays until the next opening, in the window's format.
    EXPECT_EQ(TextOf("LeagueName"), "Лига «" + shown + "»");
    window->ShowWindow(0, false);
    EXPECT_EQ(TextOf("NextLeagueName"), "Следующая: " + NameOf(road->GetLeagueServerData(1)));
    // The language is a global setting, and other tests here expect English texts such as "Next:
    // ".
    Localization::SetLanguage("English");
}

// The tutorial league has no number of its own: it is asked for with 0 and the flag, and league 0
// is the one that follows it.
TEST_F(LeagueInfoWindowTest, TheTutorialLeagueShowsItsEmblemItsVisibleTutorialSpellsAndLeagueZeroNext) {
    window->ShowWindow(0, true);
    EXPECT_FALSE(Part("LeagueIcon").gameObject().activeSelf());
    EXPECT_TRUE(Part("TutorialLeagueIcon").gameObject().activeSelf());
    EXPECT_EQ(TextOf("NextLeagueName"), "Next: " + NameOf(Road()->GetLeagueServerData(0)));
    std::vector<std::string> expected;
    for (const auto& card : RegistryDataAdapter::Instance()->GetDataList<DataContainers::CardServerData>()) {
        if (!card->Hide() && card->IsTutorialCard()) {
            expected.push_back(card->Id);
        }
    }
    std::vector<std::string> shown;
    for (auto* spell : Shown<LeagueInfoSpellItemPresenter>("Spells")) {
        shown.push_back(spell->Data().Id);
    }
    // Both lists are sorted, as here it matters which spells are shown and not their order.
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
}

// The window lists the chests of the league's first stage, but the hint describes the chest at its
// last stage, so the amounts in the two need not agree.
TEST_F(LeagueInfoWindowTest, AChestTapShowsItsHintForTheLeaguesLastStageUntilTheBlockerIsTapped) {
    window->ShowWindow(4, false);
    auto chests = Shown<LeagueInfoRewardItemPresenter>("Rewards");
    ASSERT_FALSE(chests.empty());
    chests.front()->ClickHandler();
    EXPECT_TRUE(Part("HintBlocker").gameObject().activeSelf());
    auto* hint = Part("Hints").gameObject().GetComponentInChildren<LeagueRewardHintView>(true);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->Chest(), nullptr);
    EXPECT_EQ(hint->Chest()->Id, chests.front()->Data().Id);
    EXPECT_EQ(hint->StageIndex(), Road()->GetLastStageID(4));
    Engine::Transform& drawn = hint->transform();
    auto line = [&](const char* name) -> Engine::GameObject& { return drawn.Find(name)->gameObject(); };
    auto count = [&](const char* name) {
        return drawn.Find(std::string(name) + "/Count")->gameObject().GetComponent<Engine::Text>()->text();
    };
    // Refers to the chest the hint holds now; it is used just before the hint is given another one
    // below.
    const auto& chest = *hint->Chest();
    // The chest's picture and contents binders catch up before their first frame.
    Frames(1);
    EXPECT_EQ(line("Chest").GetComponent<Engine::Image>()->sprite(), chest.Sprite);
    EXPECT_EQ(line("Name").GetComponent<Engine::Text>()->text(), Localization::GetText(chest.FriendlyName));
    const auto& gold = *chest.SoftCurrencyAmountPerLevel;
    const auto stage = static_cast<std::size_t>(Road()->GetLastStageID(4));
    // The amounts may end before the stage asked for, and then the last one counts: with 10
    // entries, stage 14 takes entry 9.
    EXPECT_EQ(count("Gold"), std::to_string(gold[std::min(stage, gold.size() - 1)]));
    Frames(20);
    auto* group = hint->_canvasGroup.Get();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0F);

    // Absent contents hide their lines; legendary cards show as a chance.
    DataContainers::ChestServerData made;
    made.SoftCurrencyAmountPerLevel = std::vector<std::int32_t>{};
    DataContainers::CardsAcquiringParameters level;
    // The first three are numbers of cards: 3.4 shows as 3 and 1 as 1, while 0.3 makes no whole
    // card and hides its line. The fourth is a chance instead, so 0.125 shows as 12%.
    level.PackedRarityProbabilityDistibution = std::vector<float>{3.4F, 1.0F, 0.3F, 0.125F};
    made.CardsAquiringParametersPerLevel = std::vector<DataContainers::CardsAcquiringParameters>{level};
    // Stage 14 with a single level in the list: that last level is used, as with the gold above.
    hint->ShowChestData(std::make_shared<DataContainers::ChestServerData>(made), 14);
    EXPECT_FALSE(line("Gold").activeSelf());
    EXPECT_TRUE(line("Common").activeSelf());
    EXPECT_EQ(count("Common"), "3");
    EXPECT_EQ(count("Rare"), "1");
    EXPECT_FALSE(line("Epic").activeSelf());
    EXPECT_TRUE(line("Legendary").activeSelf());
    EXPECT_EQ(count("Legendary"), "12%");

    Part("HintBlocker").gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_FALSE(Part("HintBlocker").gameObject().activeSelf());
    Frames(20);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0F) << "the hint stays, invisible, for the next tap";

    // A second tap reuses the panel; closing the window drops it.
    chests.back()->ClickHandler();
    // The count includes inactive objects, so a second panel made for the second tap would be
    // found even if it were hidden.
    EXPECT_EQ(Part("Hints").gameObject().GetComponentsInChildren<LeagueRewardHintView>(true).size(), 1U);
    window->HideWindow();
    // The panel is gone a frame after the window is hidden, so the search waits for that frame.
    Frames(1);
    EXPECT_EQ(Part("Hints").gameObject().GetComponentsInChildren<LeagueRewardHintView>(true).size(), 0U);
}

TEST(LeagueInfoOrderTest, ChestsGoByIdentifierStrictly) {
    struct Case {
        std::string a, b;
        bool before;
    };
    for (const Case& c :
         {Case{"chest_1", "chest_2", true}, Case{"chest_2", "chest_2", false}, Case{"chest_3", "chest_2", false}}) {
        // Equal ids must give false both ways; std::sort requires that, and a comparison with <=
        // would break it.
        EXPECT_EQ(RewardComparer({c.a, nullptr, 0}, {c.b, nullptr, 0}), c.before) << c.a << " / " << c.b;
    }
}

// The battle window's appear animations over tweens its scene gives: a fade of 0.1 s per id and, for the
// ids played as sequences, an anchors move of 0.1 s.
struct AppearAnimationTest : LeaguesUnitTest {
    // Taken from the bottom panel's animation. The tomes' animation plays from the same
    // controller, so tweens added here serve both tests.
    TweenController* tweens = nullptr;
    // Filled by Fade and read by Alpha, by tween id.
    std::map<std::string, Engine::CanvasGroup*> groups;

    void SetUp() override {
        LeaguesUnitTest::SetUp();
        Load();
        tweens = unit->transform()
                     .parent()
                     ->GetComponentInChildren<BottomPanelAppearAnimation>(true)
                     ->_tweenController.Get();
        ASSERT_NE(tweens, nullptr);
    }
    // The id is what ties it together: the animation asks the controller for a tween of this name,
    // and the test reads the group kept under the same one.
    void Fade(const std::string& id) {
        Engine::GameObject& object = Engine::CreateUIChild(tweens->gameObject(), id);
        auto& fade = tweens->Add(id);
        fade.m_Type = TweenControllerClasses::TweenAnimationType::CanvasGroupFade;
        fade.m_CanvasGroupTarget = groups[id] = object.AddComponent<Engine::CanvasGroup>();
        fade.m_FloatInitValue = 0.0F;
        fade.m_FloatTargetValue = 1.0F;
        fade.m_DurationValue = 0.1F;
    }
    // Only the duration matters here. Its 0.1 s equals that of the fade, so a change in the total
    // length would show if the two ran one after the other.
    void Move(const std::string& id) {
        auto& move = tweens->Add(id);
        move.m_Type = TweenControllerClasses::TweenAnimationType::RectTransformAnchorsMove;
        move.m_RectTransformTarget = &Engine::RectOf(Engine::CreateUIChild(tweens->gameObject(), id));
        move.m_DurationValue = 0.1F;
    }
    // at throws for an id that Fade did not add, so a mistyped id fails the test instead of
    // reading 0 from a new entry.
    float Alpha(const std::string& id) { return groups.at(id)->alpha(); }
};

TEST_F(AppearAnimationTest, TheBottomPanelsIconsAppearPairByPairTheRightIconJoiningTheFirstStep) {
    auto* panel = unit->transform().parent()->GetComponentInChildren<BottomPanelAppearAnimation>(true);
    panel->_leftIconCount = 3;
    panel->_rightIconCount = 1;
    for (int i = 0; i < 3; ++i) {
        Fade("FadeInLeftIcon" + std::to_string(i));
        Move("MoveLeftIcon" + std::to_string(i));
    }
    Fade("FadeInRightIcon0");
    Move("MoveRightIcon0");
    // Sets the starting state. PlayAppear then builds the animation but does not start it; it
    // stands still until Play.
    panel->InitAppear();
    auto appear = panel->PlayAppear();
    runtime.RunFrames(5, 0.02);
    EXPECT_EQ(Alpha("FadeInLeftIcon0"), 0.0F) << "not started";
    // Three left icons at 0.1 s each. Fade and move of an icon run together, and the right icon
    // shares the first step; with either put in a row the sum would be longer.
    EXPECT_NEAR(appear->Duration(), 0.3F, 1e-4) << "three steps";
    appear->Play();
    // 0.06 s is inside the first step of 0.1 s: the first left icon and the right one are equally
    // far, and the second left icon has not begun.
    runtime.RunFrames(3, 0.02);
    EXPECT_GT(Alpha("FadeInLeftIcon0"), 0.0F);
    EXPECT_NEAR(Alpha("FadeInRightIcon0"), Alpha("FadeInLeftIcon0"), 1e-4);
    EXPECT_EQ(Alpha("FadeInLeftIcon1"), 0.0F);
    runtime.RunFrames(20, 0.02);
    EXPECT_EQ(Alpha("FadeInLeftIcon2"), 1.0F);
    EXPECT_FALSE(log.Contains("Cannot find anim"));
}

// Two animations share the tomes: the new appear, with ids beginning with "New", and the swipe
// tap. While the first is prepared but not finished, the second must not touch anything.
TEST_F(AppearAnimationTest, TheTomesAppearThenTheirButtonsAndASwipeTapWaitsUntilThen) {
    auto* tomes = unit->transform().parent()->GetComponentInChildren<TomeAppearAnimation>(true);
    tomes->_tomeCount = 2;
    tomes->_buttonAppearDelay = 0.2F;
    tomes->_swipeTapDelay = 0.1F;
    for (int i = 0; i < 2; ++i) {
        for (const char* prefix :
             {"NewScaleInTome", "NewFadeInButtons", "ScaleInTome", "MoveButtons", "FadeInButtons"}) {
            Fade(prefix + std::to_string(i));
        }
    }
    tomes->InitAppear();
    EXPECT_TRUE(tomes->Prepared());
    // Neither the start value 0 nor the end value 1, so a reset or a play of this tween would be
    // seen.
    groups["ScaleInTome0"]->setAlpha(0.5F);
    tomes->PlaySwipeTap(true);
    runtime.RunFrames(20, 0.02);
    EXPECT_EQ(Alpha("ScaleInTome0"), 0.5F) << "a swipe tap does nothing while the new appear is prepared";

    auto appear = tomes->PlayAppear();
    // 0.1 s for both tomes together, 0.2 s of pause and 0.1 s for the buttons.
    EXPECT_NEAR(appear->Duration(), 0.4F, 1e-4) << "tomes, the pause, then the buttons";
    appear->Play();
    // At 0.2 s the tomes are done, while the buttons begin at 0.3 s. The next 0.3 s lead to 0.5 s,
    // past the end at 0.4 s.
    runtime.RunFrames(10, 0.02);
    EXPECT_EQ(Alpha("NewScaleInTome1"), 1.0F);
    EXPECT_EQ(Alpha("NewFadeInButtons0"), 0.0F) << "the buttons wait";
    runtime.RunFrames(15, 0.02);
    EXPECT_EQ(Alpha("NewFadeInButtons1"), 1.0F);
    EXPECT_FALSE(tomes->Prepared());

    tomes->PlaySwipeTap(true);
    EXPECT_EQ(Alpha("ScaleInTome0"), 0.0F) << "reset at once";
    // 0.08 s, still inside the delay of 0.1 s. Four more frames make 0.16 s, within the first
    // tome's step, and the second tome begins at 0.2 s.
    runtime.RunFrames(4, 0.02);
    EXPECT_EQ(Alpha("ScaleInTome0"), 0.0F) << "after the swipe tap's delay";
    runtime.RunFrames(4, 0.02);
    EXPECT_GT(Alpha("ScaleInTome0"), 0.0F);
    EXPECT_NEAR(Alpha("FadeInButtons0"), Alpha("ScaleInTome0"), 1e-4) << "a tome with its buttons";
    EXPECT_EQ(Alpha("ScaleInTome1"), 0.0F) << "tome after tome";
    runtime.RunFrames(15, 0.02);
    EXPECT_EQ(Alpha("FadeInButtons1"), 1.0F);
    tomes->PlaySwipeTap(false);
    EXPECT_EQ(Alpha("FadeInButtons1"), 0.0F) << "off only resets";
}

// A board of a hundred rows: the buttons beside it show while it is away from their end, fly it there and hide after
// a quiet spell; the stop button shows only during a flight.
TEST_F(LeadersWindowTest, ABoardsScrollButtonsShowAwayFromTheirEndAndFlyTheListThere) {
    Rate(450, 1, 1);
    Open();
    // The scene was loaded above; this opens the window itself, so that the list is on screen and
    // can scroll.
    window->Open();
    Frames(2);
    // 30 real players are topped up to 100 rows, enough for the list to be longer than its view.
    window->LeagueTopReceived(Players(30, 320, 5), true, std::nullopt);
    Frames(2);
    Engine::Transform* rows = unit->transform().Find("LeadersWindow/Window/LeaguePanel/Rows");
    ASSERT_NE(rows, nullptr);
    auto* list = rows->gameObject().GetComponent<Engine::ScrollRect>();
    auto* presenter = rows->gameObject().GetComponent<ScrollButtonsPresenter>();
    ASSERT_NE(presenter, nullptr);
    auto part = [rows](const char* name) -> Engine::GameObject& { return rows->Find(name)->gameObject(); };
    auto* top = part("ToTop").GetComponent<Engine::CanvasGroup>();
    auto* bottom = part("ToBottom").GetComponent<Engine::CanvasGroup>();
    Engine::GameObject& stop = part("Stop");
    struct Case {
        float position;
        bool top, bottom;
    };
    // Position 1 is the top and 0 the bottom. A button is hidden at the end it leads to, and in
    // the middle both show.
    for (const Case test : {Case{0.5F, true, true}, Case{0.0F, true, false}, Case{1.0F, false, true}}) {
        list->setVerticalNormalizedPosition(test.position);
        Frames(1);
        EXPECT_EQ(presenter->topButtonVisible(), test.top) << test.position;
        EXPECT_EQ(presenter->bottomButtonVisible(), test.bottom) << test.position;
    }
    Frames(15);
    EXPECT_FLOAT_EQ(bottom->alpha(), 1.0F) << "faded in";

    // Half-way down, a press flies the rest of the way in half the full flight's time.
    list->setVerticalNormalizedPosition(0.5F);
    Frames(1);
    part("ToBottom").GetComponent<Engine::Button>()->onClick().Invoke();
    // A flight has begun: the stop button appears and both others refuse input until it ends, so a
    // second press cannot start another flight.
    EXPECT_TRUE(stop.activeSelf());
    EXPECT_FALSE(top->interactable());
    EXPECT_FALSE(bottom->interactable());
    // The full way takes 0.5 s, so half of it takes 0.25 s. At 0.22 s the list still moves, and
    // three more frames bring 0.28 s.
    Frames(11);
    EXPECT_GT(list->verticalNormalizedPosition(), 0.0F) << "still flying at 0.22 s of 0.25 s";
    Frames(3);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.0F, 1e-3F);
    EXPECT_FALSE(stop.activeSelf());
    EXPECT_TRUE(top->interactable());
    EXPECT_TRUE(bottom->interactable());

    // The stop button ends a flight where it is.
    part("ToTop").GetComponent<Engine::Button>()->onClick().Invoke();
    // 0.1 s into a flight over the whole list, so it is certainly between the two ends when
    // stopped.
    Frames(5);
    stop.GetComponent<Engine::Button>()->onClick().Invoke();
    // Remembered and compared again after 0.2 s: stopping has to end the motion and not just hide
    // the button.
    const float stopped = list->verticalNormalizedPosition();
    EXPECT_GT(stopped, 0.0F);
    EXPECT_LT(stopped, 1.0F);
    EXPECT_FALSE(stop.activeSelf());
    Frames(10);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), stopped);
    EXPECT_TRUE(top->interactable());

    // Three quiet seconds after the last scroll hide both.
    Frames(150);
    EXPECT_FALSE(presenter->topButtonVisible());
    EXPECT_FALSE(presenter->bottomButtonVisible());
}

// A board being asked for fades its loading in at each showing, done at the fade's end and not a frame before.
TEST_F(LeadersWindowTest, ALoadingBoardFadesItsLoadingInAtEachShowing) {
    Open();
    window->Open();
    // The opening asks for the board and shows the loading itself; once that is over, the test
    // alone switches it.
    ASSERT_TRUE(Until([this] { return !leaguePanel->Loading(); }, 800));
    auto* group = leaguePanel->transform().Find("Loading")->gameObject().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Rounds to the nearest frame: a quotient such as 14.999 becomes 15, where plain truncation
    // would give 14 and look one frame too early.
    const int frames = static_cast<int>(LoadingFadeDuration / FrameTime + 0.5);
    // Twice, because the second showing has to start clear again instead of from the full alpha
    // the first one left.
    for (int showing = 0; showing < 2; ++showing) {
        leaguePanel->SetLoadingAnimation(true);
        EXPECT_FLOAT_EQ(group->alpha(), 0.0F) << showing << ": from clear";
        Frames(frames - 1);
        EXPECT_GT(group->alpha(), 0.0F) << showing;
        EXPECT_LT(group->alpha(), 1.0F) << showing << ": a frame before the end";
        Frames(1);
        EXPECT_FLOAT_EQ(group->alpha(), 1.0F) << showing << ": at the end";
        Frames(1);
        EXPECT_FLOAT_EQ(group->alpha(), 1.0F) << showing;
        leaguePanel->SetLoadingAnimation(false);
        Frames(1);
    }
}

// A board being asked for shows its spinner turning clockwise, upright again at each showing.
TEST_F(LeadersWindowTest, ALoadingBoardsSpinnerTurnsClockwiseFromUprightAtEachShowing) {
    Open();
    window->Open();
    // The board's own asking done, the test shows and hides its loading.
    ASSERT_TRUE(Until([this] { return !leaguePanel->Loading(); }, 800));
    Engine::Transform* spinner = leaguePanel->transform().Find("Loading/Spinner");
    ASSERT_NE(spinner, nullptr);
    // Turning clockwise makes the z angle fall, so it is taken from 720 and brought below 360: z =
    // 350 gives 370 and then 10 degrees turned.
    auto clockwise = [spinner] { return std::fmod(720.0F - spinner->localEulerAngles().z, 360.0F); };
    for (int showing = 0; showing < 2; ++showing) {
        leaguePanel->SetLoadingAnimation(true);
        Frames(1);
        ASSERT_TRUE(spinner->gameObject().activeInHierarchy()) << showing;
        const float first = clockwise();
        // One frame's turn from upright. In the second round this shows that the angle was reset
        // and not carried on from where the spinner was hidden.
        EXPECT_NEAR(first, LoadingSpinnerSpeed * FrameTime, 0.01F) << showing << ": from upright";
        // 25 frames are 0.5 s, which is the factor in the next check.
        Frames(25);
        EXPECT_NEAR(clockwise(), first + LoadingSpinnerSpeed * 0.5F, 0.01F) << showing;
        leaguePanel->SetLoadingAnimation(false);
        Frames(1);
    }
}

} // namespace
} // namespace VT::MainMenu::Testing
