// The spectate window against the test backend's running matches: its rows, the join as a watcher, the automatic
// mode's attempts and the menu's clearing of what a join leaves set.
#include "menu/match/SpectateWindow.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/Matchmaking.h"
#include "app/NetworkManager.h"
#include "app/RemoteBattleTransitions.h"
#include "app/StageTransitions.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/session/PlayerController.h"
#include "match/session/transport/TransportComponents.h"
#include "menu/services/MenuServices.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

using Running = MatchmakerRoutes::RunningMatch;
using Placement = MatchmakerRoutes::Placement;

// The window under a menu canvas, the application object with its connection manager and matchmaking, and the
// stage machine's holder; the matchmaking service points at the test backend, whose profile route answers the
// players' meta from a table (a player named "fail" fails the request).
struct SpectateWindowTest : ::testing::Test {
    static constexpr double Frame = 0.1;

    Engine::Testing::TempDir data;
    Engine::LogCapture log;
    // The clock is a manual one: time in the test moves by what RunFrames is given, so a wait of
    // fifteen seconds takes 150 frames and no real waiting.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    // Held by pointer because it needs the started backend, and so that a test can swap in an
    // empty set of matches halfway through.
    std::unique_ptr<MatchmakerRoutes> matches;
    // Player id to nickname and rating. The profile route reads it when a request arrives, so a
    // test may fill it after SetUp. An id that is not here answers with itself as the nickname and
    // a rating of 0.
    std::map<std::string, std::pair<std::string, int>> players;
    // These three are borrowed from engine objects that SetUp creates; the fixture does not delete
    // them.
    Application* application = nullptr;
    ApplicationStageController* stages = nullptr;
    MainMenuToRemoteBattle* toBattle = nullptr;

    void SetUp() override {
        Engine::Application::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ResetUtility::Reset();
        ASSERT_TRUE(backend.Start());
        matches = std::make_unique<MatchmakerRoutes>(backend);
        backend.Route("GET", "/profile/v2", [this](const BackendRequest& request) {
            nlohmann::json list = nlohmann::json::array();
            const std::string ids = request.QueryParameter("_id.in").value_or("");
            // Splits the comma-separated ids. With "a,b" the first pass takes "a" and moves start
            // to 2, the second finds no comma, takes "b" up to the end and moves start to 4, past
            // the size of 3. Because of the <=, an empty parameter still gives one pass and one
            // entry with an empty id.
            for (std::size_t start = 0; start <= ids.size();) {
                const std::size_t end = std::min(ids.find(',', start), ids.size());
                const std::string id = ids.substr(start, end - start);
                start = end + 1;
                // One such id fails the whole answer, also for the known players asked for along
                // with it.
                if (id == "fail") {
                    return BackendResponse{500, {}, ""};
                }
                const auto known = players.find(id);
                const auto [nickname, rating] = known != players.end() ? known->second : std::pair{id, 0};
                list.push_back({{"_id", id}, {"progress", {{"Nickname", nickname}, {"RealRating", rating}}}});
            }
            return BackendResponse{200, {{"Content-Type", "application/json"}}, list.dump()};
        });
        InstallMenuServices();
        BackendSettings settings;
        // The client is built on the runtime's own loop and takes its certificate store from the
        // backend, which is also the default endpoint set below.
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.CurrentUserId = [] { return std::string("watcher"); };
        Engine::GameObject::Create("Services")
            .AddComponent<ServiceManager>(settings)
            ->SetDefaultEndpoint(backend.Host());

        // The template has to be registered before the next line instantiates it by its path.
        Application::RegisterObjectTemplate(Transport::AddTransportComponents);
        application = Engine::Object::Instantiate(Application::TemplatePath)->GetComponent<Application>();
        ApplicationStageControllerSingleton::Initialize();
        ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
        ASSERT_NE(holder, nullptr);
        stages = holder->ApplicationStageController();
        toBattle = holder->MainMenuToRemoteBattle();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests use these
        // pointers without checking them again. TearDown still runs then and must cope with a
        // half-built fixture.
        ASSERT_TRUE(stages && toBattle && application && application->NetworkManager);
        runtime.RunFrames(1, Frame);
    }
    // Clears process-wide state that would leak into the next test. The fixture's members are
    // destroyed only after this, so the runtime, the backend and the data directory still exist
    // while the engine objects are reset.
    void TearDown() override {
        ServiceManager::SetServiceFactory(ServiceSlot::Matchmaking, {});
        Engine::Application::NotifyQuit();
        ResetUtility::Reset();
        Engine::Paths::SetPersistentDataPath({});
    }

    // Returns once the window is quiet. Settle passes no time, so the seconds a test counts
    // afterwards start from the window's creation.
    SpectateWindow& AddWindow() {
        SpectateWindow& window = MainMenu::AddSpectateWindow(Engine::CreateUIObject("MenuCanvas"));
        Settle();
        return window;
    }
    Matchmaking* Search() const { return ApplicationSingleton::Instance()->Matchmaking(); }

    // Frames of no time while a request is on the wire or a window's list is being read, so that the window's
    // waits do not run meanwhile. An answer is read after its request has left the wire, so the requests alone
    // can look quiet between one answer and the next request.
    void Settle() {
        // The limit is real time, as the answers come over a real connection. Reaching it reports
        // nothing: the loop just ends, and the test's next expectation has to show the trouble
        // instead of the run hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Three quiet frames in a row are needed; a busy one sets the count back to zero.
        for (int quiet = 0; quiet < 3 && std::chrono::steady_clock::now() < deadline;) {
            RequestManager* requests = ServiceManager::GetRequestManager();
            bool busy = requests && requests->Settings().Client && requests->Settings().Client->InFlight() > 0;
            for (const SpectateWindow* window : Engine::Object::FindObjectsOfType<SpectateWindow>()) {
                busy = busy || window->Refreshing();
            }
            quiet = busy ? 0 : quiet + 1;
            runtime.RunFrames(1, 0.0);
            std::this_thread::yield();
        }
    }
    // Runs the given time in steps of a tenth, letting requests finish after each step so that
    // their answers arrive before more time passes. The small tolerance absorbs rounding: ten
    // additions of 0.1 stay just below 1, which would otherwise cost an eleventh frame. A length
    // between two steps is rounded up.
    void Seconds(double seconds) {
        for (double passed = 0; passed < seconds - 1e-6; passed += Frame) {
            runtime.RunFrames(1, Frame);
            Settle();
        }
    }
    // Counts from the start of the test and is never set back, so the expectations compare running
    // totals.
    std::size_t ListRequests() const {
        std::size_t count = 0;
        for (const BackendRequest& request : backend.Requests()) {
            count += request.Method == "GET" && request.Path == "/match/v1" ? 1 : 0;
        }
        return count;
    }
    // Flattens a row to "number text | nicknames | sprite name", leaving out empty nickname slots
    // and writing "none" for a missing sprite, so that one comparison covers order, texts and
    // background.
    static std::vector<std::string> Rows(const SpectateWindow& window) {
        std::vector<std::string> rows;
        for (SpectateMatchItem* item : window.Items()) {
            std::string row = item->_number->text() + " |";
            for (const auto& nickname : item->_nicknames) {
                row += nickname->text().empty() ? "" : " " + nickname->text();
            }
            const auto& sprite = item->_background->sprite();
            rows.push_back(row + " | " + (sprite ? sprite->name() : "none"));
        }
        return rows;
    }
};

TEST_F(SpectateWindowTest, TheListShowsTheFirstFiveRunningMatchesWithPlayersAndTheirMetaEachOnARow) {
    // The ratings average 1250.5, which the first row shows as 1250.
    players = {{"a", {"Ann", 1000}}, {"b", {"Bo", 1501}}};
    matches->AddRunningMatch({"FFA", {"a", "b"}, Placement{"127.0.0.1", 7001}});
    matches->AddRunningMatch({"TEAM3x3", {}, Placement{"127.0.0.1", 7002}});
    // Seven players for a row that shows six: "i" must not appear.
    matches->AddRunningMatch({"TEAM3x3", {"c", "d", "e", "f", "g", "h", "i"}, Placement{"127.0.0.1", 7003}});
    matches->AddRunningMatch({"FFA", {"a", "fail"}, Placement{"127.0.0.1", 7004}});
    // A match without a placement still gets a row, but its label is the bare number without a
    // rating.
    matches->AddRunningMatch({"FFA", {"j"}, std::nullopt});
    // Sixth in the list. The two matches skipped above count towards the five, so their places are
    // not filled from here, while the row numbers and the odd or even backgrounds run over the
    // shown rows only.
    matches->AddRunningMatch({"FFA", {"k"}, Placement{"127.0.0.1", 7006}});
    matches->AddRunningMatch({"DUEL", {"l"}, Placement{"127.0.0.1", 7007}});
    SpectateWindow& window = AddWindow();
    window.Open();
    Settle();
    EXPECT_EQ(Rows(window), (std::vector<std::string>{
                                "1.\n Avg rating : 1250 | 1, Ann 2, Bo | spectate_ffa_odd",
                                "2.\n Avg rating : 0 | 1, c 2, d 3, e 4, f 5, g 6, h | spectate_team_even",
                                "3 | 1, j | spectate_ffa_odd",
                            }))
        << "no row for the match without players, the failed meta or past the fifth match";
    EXPECT_TRUE(window._itemsContainer->gameObject().activeSelf());
    EXPECT_FALSE(window._updatePlaceholder->gameObject().activeSelf());
    // Takes a copy of the first list request. If there was none, an empty request comes back and
    // the comparison below fails.
    const BackendRequest listed = [&] {
        for (const BackendRequest& request : backend.Requests()) {
            if (request.Path == "/match/v1") {
                return request;
            }
        }
        return BackendRequest{};
    }();
    EXPECT_EQ(listed.QueryParameter("type.in"), "FFA,TEAM3x3") << "duels are not listed";

    // A refresh replaces the rows, numbering them from one again.
    matches = std::make_unique<MatchmakerRoutes>(backend);
    matches->AddRunningMatch({"TEAM3x3", {"a"}, Placement{"127.0.0.1", 7008}});
    window.UpdateMatchsList();
    Settle();
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"1.\n Avg rating : 1000 | 1, Ann | spectate_team_odd"}));
}

TEST_F(SpectateWindowTest, AnEmptyListShowsTheEmptyContainerAndMatchesWithoutPlayersLeaveThePlaceholder) {
    SpectateWindow& window = AddWindow();
    window.Open();
    Settle();
    EXPECT_TRUE(window.Items().empty());
    // An empty answer counts as a finished list, so the container is shown with no rows in it.
    EXPECT_TRUE(window._itemsContainer->gameObject().activeSelf());
    EXPECT_FALSE(window._updatePlaceholder->gameObject().activeSelf());

    // Here the answer holds a match but yields no row, which is told apart from an empty list: the
    // placeholder stays up.
    matches->AddRunningMatch({"FFA", {}, Placement{"127.0.0.1", 7001}});
    window.UpdateMatchsList();
    Settle();
    EXPECT_TRUE(window.Items().empty());
    EXPECT_FALSE(window._itemsContainer->gameObject().activeSelf());
    EXPECT_TRUE(window._updatePlaceholder->gameObject().activeSelf());
}

TEST_F(SpectateWindowTest, ARowsJoinWatchesItsMatchOnceUntilTheWindowOpensAgain) {
    matches->AddRunningMatch({"TEAM3x3", {"a"}, Placement{"127.0.0.9", 7101}});
    SpectateWindow& window = AddWindow();
    window.Open();
    Settle();
    ASSERT_EQ(window.Items().size(), 1u);
    Engine::Button& join = *window.Items()[0]->_joinButton;
    join.onClick().Invoke();
    VT::NetworkManager& connections = *application->NetworkManager;
    // Checked without running a frame, so the press itself must set the flag, the address and the
    // port.
    EXPECT_TRUE(PlayerController::Spectator());
    EXPECT_EQ(connections.networkAddress, "127.0.0.9");
    EXPECT_EQ(connections.networkPort, 7101);
    EXPECT_TRUE(toBattle->Skip) << "no wait for a placement of the player's own";
    EXPECT_TRUE(window.Locked());

    // A marker value that a second join would overwrite.
    connections.networkAddress = "elsewhere";
    join.onClick().Invoke();
    EXPECT_EQ(connections.networkAddress, "elsewhere") << "a second press while the join goes on does nothing";

    window.Open();
    Settle();
    EXPECT_FALSE(window.Locked());
    // The row is fetched anew because opening reads the list again and replaces the rows; the
    // earlier button reference must not be used here.
    window.Items()[0]->_joinButton->onClick().Invoke();
    EXPECT_EQ(connections.networkAddress, "127.0.0.9");
}

TEST_F(SpectateWindowTest, TheMenuClearsTheWatcherFlagAndTheSkipWhenItLoadsAndWhenASearchStarts) {
    AddWindow();
    PlayerController::Spectator(true);
    toBattle->Skip = true;
    // The state change has to clear both values at once, as no frame runs before the checks.
    Search()->State(MatchmakingState::Preparing);
    EXPECT_FALSE(PlayerController::Spectator());
    EXPECT_FALSE(toBattle->Skip);

    // Leaves the search before the values are set again, so that the clearing checked below comes
    // from the new window.
    Search()->State(MatchmakingState::None);
    PlayerController::Spectator(true);
    toBattle->Skip = true;
    // The old window has to be gone before the next one is added, hence the immediate destruction.
    Engine::Object::DestroyImmediate(&SpectateWindow::Instance()->gameObject());
    AddWindow();
    EXPECT_FALSE(PlayerController::Spectator()) << "a new menu starts without a watcher's join";
    EXPECT_FALSE(toBattle->Skip);
}

TEST_F(SpectateWindowTest, TheAutomaticModeTriesEveryFifteenSecondsUntilSwitchedOffAndJoinsWhatRuns) {
    SpectateWindow& window = AddWindow();
    window._autoToggle->setIsOn(true);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(SpectateWindow::SPECTATOR_AUTO), 1);
    // Opens a second store on the same file, which proves that the value reached the disk and not
    // just memory. The key is spelled out, so changing the constant's text fails here.
    EXPECT_EQ(Engine::PlayerPrefsStore(Engine::PlayerPrefs::Store().FilePath()).GetInt("SPECTATOR_AUTO"), 1)
        << "saved at once";

    Seconds(14.9);
    EXPECT_EQ(ListRequests(), 0u);
    // Goes from 14.9 to 15.1 seconds, one frame either side of the attempt.
    Seconds(0.2);
    EXPECT_EQ(ListRequests(), 2u) << "the attempt's list, then the refresh after it found nothing";
    EXPECT_FALSE(PlayerController::Spectator()) << "no watcher between attempts";
    EXPECT_FALSE(window.Locked());
    Seconds(15);
    EXPECT_EQ(ListRequests(), 4u);

    window._autoToggle->setIsOn(false);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(SpectateWindow::SPECTATOR_AUTO), 0);
    // Long enough for two more attempts, had the mode stayed on.
    Seconds(30);
    EXPECT_EQ(ListRequests(), 4u) << "switched off: the pending attempt is cancelled";

    // A match that is not placed yet is passed over for one that is.
    matches->AddRunningMatch({"FFA", {"a"}, std::nullopt});
    matches->AddRunningMatch({"FFA", {"b"}, Placement{"127.0.0.7", 7201}});
    window._autoToggle->setIsOn(true);
    // The wait starts afresh when the mode is switched on, so the half minute spent switched off
    // does not count.
    Seconds(15.1);
    EXPECT_TRUE(PlayerController::Spectator());
    EXPECT_EQ(application->NetworkManager->networkAddress, "127.0.0.7");
    EXPECT_EQ(application->NetworkManager->networkPort, 7201);
    EXPECT_TRUE(toBattle->Skip);
    EXPECT_TRUE(window.Locked());
}

TEST_F(SpectateWindowTest, AWindowStartedInTheAutomaticModeOpensAfterASecondAndTriesFifteenSecondsAfterStart) {
    // Set before the window exists, since the test is about what it reads at its start.
    Engine::PlayerPrefs::SetInt(SpectateWindow::SPECTATOR_AUTO, 1);
    SpectateWindow& window = AddWindow();
    EXPECT_TRUE(window.AutoMatchSet());
    EXPECT_TRUE(window._autoToggle->isOn());
    Seconds(0.9);
    EXPECT_EQ(ListRequests(), 0u);
    Seconds(0.2);
    EXPECT_EQ(ListRequests(), 1u) << "opened: the list is asked for";
    // Brings the total to 14.9 seconds since the start. The attempt then falls at 15, not at 16 as
    // it would if it were counted from the opening, and adds its usual two requests to the one
    // made on opening.
    Seconds(13.8);
    EXPECT_EQ(ListRequests(), 1u);
    Seconds(0.2);
    EXPECT_EQ(ListRequests(), 3u);
}

} // namespace
} // namespace VT
