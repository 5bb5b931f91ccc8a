/*
 * Runs the client from its start-up into the main menu against a test backend and checks the play
 * area through what a player taps and sees. Each test prepares a profile, creates the first scene
 * and waits for the application to load, then reads scene objects, recorded requests, the log or
 * recorded audio. The client's requests are answered by routes set in the fixture, while the later
 * steps of a search arrive only when a test pushes them over the socket. Time is simulated in
 * fixed frames; waiting for a push uses frames of zero length, so that no search time passes
 * meanwhile.
 */
#include "app/Application.h"
#include "app/NetworkManager.h"
#include "app/Squad.h"
#include "app/Telemetry.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/session/PlayerController.h"
#include "match/session/transport/TransportComponents.h"
#include "menu/league/play/GameModePopup.h"
#include "menu/league/play/PlayButton.h"
#include "menu/league/play/StartMatchModel.h"
#include "menu/match/SpectateWindow.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/services/Matchmaking.h"
#include "menu/shell/BadConnectionWindow.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/home/CoinPanel.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/play/PlayViews.h"
#include "platform/music/AdaptiveMusicSystem.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace VT {
namespace {

// Must stay equal to the UserId written out in the profile documents below, which do not use this
// constant.
constexpr const char* Player = "player-1";
// Seconds of simulated time in a frame, 50 frames to the second. The frame counts in the tests
// depend on it: 30 frames are 0.6 s.
constexpr double FrameTime = 0.02;

// A UDP socket on 127.0.0.1 standing in for the match server: it only counts what reaches it.
class UdpListener {
public:
    UdpListener() {
        // Non-blocking, so that Received returns at once when nothing is waiting and does not hold
        // up the frame loop.
        _socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, so runs side by side do not collide; getsockname
        // below reads back which it was.
        address.sin_port = 0;
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~UdpListener() { ::close(_socket); }
    // A copy would close the same descriptor a second time.
    UdpListener(const UdpListener&) = delete;
    UdpListener& operator=(const UdpListener&) = delete;

    std::uint16_t Port() const { return _port; }
    // Drains what is waiting until recv reports an empty queue, and adds it to the running count.
    // The result is therefore the total since the listener was made, not what came since the last
    // call. A datagram longer than the buffer is cut but still counts as one.
    std::size_t Received() {
        char buffer[2048];
        while (::recv(_socket, buffer, sizeof(buffer), 0) > 0) {
            ++_received;
        }
        return _received;
    }

private:
    int _socket = -1;
    std::uint16_t _port = 0;
    std::size_t _received = 0;
};

// A region probe whose quality the test sets: the real one measures nothing on this machine.
class SetLatencies final : public IRegionsLatenciesProbe {
public:
    ObservableValue<ITelemetryService*>& TelemetryService() override { return _service; }
    IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() override { return _errors; }
    IReadOnlyObservable<bool>& IsProbingNow() override { return _probing; }
    // Does nothing, so a probe started by the client cannot overwrite the quality the test has
    // set.
    void Probe() override {}
    IReadOnlyObservable<LatencyQuality>& Quality() override { return QualityValue; }
    IReadOnlyObservable<LatencyMap>& Latencies() override { return _latencies; }
    // Public for the test to write. It starts as optimal, so a poor connection has to be asked
    // for.
    ObservableLatencyQuality QualityValue{LatencyQuality::Optimal};

private:
    ObservableValue<ITelemetryService*> _service{nullptr};
    ObservableAggregateException _errors{nullptr};
    ObservableBoolean _probing{false};
    ObservableValue<LatencyMap> _latencies{nullptr};
};

// The client as its executable starts it, with the match transport, against the test backend serving the
// start-up routes and a search answer of its own.
struct PlayTest : Testing::ClientStartupFixture {
    PlayTest() : ClientStartupFixture(Player, FrameTime) {}

    void SetUp() override {
        // The base set-up comes first; the routes and the transport are then added to it before a
        // test creates the first scene.
        ClientStartupFixture::SetUp();
        // The search is accepted; the pushes that follow are the test's.
        backend.Route("POST", "/match/v1", [](const BackendRequest&) { return BackendResponse{}; });
        // A cancel gets the default answer as well. The backend still records the request, which
        // is where Searches finds it.
        backend.Route("DELETE", "/match/v1", [](const BackendRequest&) { return BackendResponse{}; });
        Install(Transport::AddTransportComponents);
    }

    // A returning player past the tutorial, rated for the plain duel: won the last one, no bots counted.
    void StartReturning() {
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3,)"
                              R"( "RealRating": 1000, "LastThreeDuelResults": [true]})",
                              3);
        Consent();
        CreateClientFirstScene();
    }

    void Frames(int count) { runtime->RunFrames(count, FrameTime); }
    // The game data's team battles open with league 1, whose first stage starts at 300.
    void WriteTeamBattleLeague() {
        // This asset asks for league number 1. Of the leagues written below only silver has that
        // number, the tutorial and bronze ones both being 0, so the rating that opens team battles
        // is the start of silver's first stage, 300.
        WriteAsset("DataContainers/Application/PlayerApplicationData", "PlayerApplicationData",
                   R"("TeamBattleRequiredLeagueNumber": 1)");
        const std::string leagues = "DataContainers/Server/TrophyRoad/Leagues/";
        const std::string league = "TrophyRoad.NewLeagueServerData";
        WriteAsset(leagues + "tutorial", league,
                   R"("GUID": "TutorialLeague", "Number": 0, "Stages": [{"X1": 10, "X2": 99}])");
        WriteAsset(leagues + "bronze", league,
                   R"("GUID": "BronzeLeague", "Number": 0, "Stages": [{"X1": 100, "X2": 299}])");
        WriteAsset(
            leagues + "silver", league,
            R"("GUID": "SilverLeague", "Number": 1, "Stages": [{"X1": 300, "X2": 999}, {"X1": 1000, "X2": 2999}])");
        WriteAsset("DataContainers/Server/TrophyRoad/TrophyRoadServerData", "TrophyRoad.TrophyRoadServerData",
                   R"("TutorialLeague": {"$ref": "DataContainers/Server/TrophyRoad/Leagues/tutorial"},)"
                   R"( "StandartLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/bronze"},)"
                   R"( {"$ref": "DataContainers/Server/TrophyRoad/Leagues/silver"}])");
    }
    // A returning player's menu (`members` adds to the profile) with that league, and the hub's mode button tapped:
    // the pop-up's presenter; none when the menu did not load.
    MainMenu::GameModePopupPresenter* OpenModePopup(Engine::PointerDriver& pointer, int rating,
                                                    const std::string& members) {
        // The game data and the profile are written before the first scene is created, so the
        // client finds them as it starts.
        WriteTeamBattleLeague();
        // The extra members are pasted right after the last one, so the text must be empty or
        // begin with a comma, such as , "TeamBattleUnlocked": true.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "RealRating": )" +
                                  std::to_string(rating) + R"(, "LastThreeDuelResults": [true])" + members + "}",
                              3);
        Consent();
        CreateClientFirstScene();
        // Returns null where a test would assert, because a fatal gtest assertion can stand only
        // in a function that returns void. Callers must check the result.
        if (!Until([] { return Application::Instance() && Application::Instance()->IsLoaded(); })) {
            return nullptr;
        }
        // Gives the menu 0.6 s to settle before the tap.
        Frames(30);
        pointer.TapOn(*Engine::GameObject::Find("GameModeButton"));
        return Engine::Object::FindObjectOfType<MainMenu::GameModePopupPresenter>();
    }
    // A returning player's menu, where the play button is tapped and the search asked for.
    void SearchFromTheMenu(Engine::PointerDriver& pointer) {
        // A fatal assertion in here leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        StartReturning();
        ASSERT_TRUE(Until([] { return Application::Instance() && Application::Instance()->IsLoaded(); }));
        Frames(2);
        pointer.TapOn(*ButtonPart("Play"));
        // This is as far as the route's answer takes the search; the Searching state needs a
        // matchSearchStarted push.
        ASSERT_TRUE(Until([] { return Search()->State() == MatchmakingState::SearchRequested; }));
    }
    // Frames of no time until done() holds, bounded in real time: a push is on its way over the socket,
    // and the search's time-outs must not run meanwhile.
    bool Delivered(const std::function<bool()>& done, double seconds = 20) {
        // The limit is on the real clock, since frames of zero length never move the simulated
        // one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // Lets the client handle what has arrived while its own time stands still.
            runtime->RunFrames(1, 0.0);
            Testing::AwaitPosted(*runtime);
        }
        return true;
    }
    // Picks the matchmaking calls out of everything the client sent, in the order they came: POST
    // asks for a search, DELETE cancels it. Earlier calls stay in the list, so a second search
    // makes the size 2 and is found at the back.
    std::vector<BackendRequest> Searches(const std::string& method = "POST") const {
        std::vector<BackendRequest> found;
        for (const BackendRequest& request : backend.Requests()) {
            if (request.Method == method && request.Path == "/match/v1") {
                found.push_back(request);
            }
        }
        return found;
    }
    // The payload is put in as raw JSON, so it must be a complete value: a type of matchFound and
    // a payload of {} give {"type":"matchFound","payload":{}}.
    void Push(const std::string& type, const std::string& payload) {
        ASSERT_TRUE(backend.PushSocketFrame(R"({"type":")" + type + R"(","payload":)" + payload + "}"));
    }
    // Null until the application singleton exists, or if its matchmaking is of another class. The
    // tests use the result without a check, so they call this only after the application has
    // loaded.
    static Model::Matchmaking* Search() {
        ApplicationSingleton* holder = ApplicationSingleton::Instance();
        return holder ? dynamic_cast<Model::Matchmaking*>(holder->Matchmaking()) : nullptr;
    }
    // The button of that name on the view's object or below it, active or not.
    static Engine::GameObject* NamedButton(const Engine::Component* view, const std::string& name) {
        if (!view) {
            return nullptr;
        }
        // The true includes inactive buttons. It is needed because the play button's view hides
        // the controls of the states it is not in, and a test must be able to find Cancel before
        // it is shown.
        for (Engine::Button* button : view->gameObject().GetComponentsInChildren<Engine::Button>(true)) {
            if (button->gameObject().name() == name) {
                return &button->gameObject();
            }
        }
        return nullptr;
    }
    // Looks up the view without asking for inactive ones, unlike PopupButton, whose window is
    // closed most of the time.
    static Engine::GameObject* ButtonPart(const std::string& name) {
        return NamedButton(Engine::Object::FindObjectOfType<MainMenu::PlayButtonView>(), name);
    }
    // The menu music's search loop volume as last set; none before.
    static std::optional<float> SearchLoopVolume() {
        // Each later record replaces the earlier, so the last setting remains. Never set stays
        // distinct from 0: comparing with 0.0F fails if the volume was never touched.
        std::optional<float> volume;
        for (const Engine::AudioRecord& record : Engine::AudioSystem::Recorder().records()) {
            if (record.kind == Engine::AudioRecord::Kind::ParameterSet && record.path == MainMusic::Path &&
                record.parameter == "volume") {
                volume = record.value;
            }
        }
        return volume;
    }
    static MainMenu::PlayButtonPresenter* PlayPresenter() {
        return Engine::Object::FindObjectOfType<MainMenu::PlayButtonPresenter>();
    }
    // A button of the game-mode pop-up's window, open or not.
    static Engine::GameObject* PopupButton(const std::string& name) {
        return NamedButton(Engine::Object::FindObjectOfType<MainMenu::GameModePopupView>(true), name);
    }
    // Empty when there is no timer or it has no text. Check for that before reading numbers from
    // it, because std::stoi throws on an empty string.
    static std::string TimerText() {
        Engine::GameObject* timer = Engine::GameObject::Find("SearchTimer");
        Engine::Text* text = timer ? timer->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text() : std::string();
    }
};

TEST_F(PlayTest, AReturningPlayerTapsPlaySearchesADuelAndJoinsTheMatchItFound) {
    // Begins before the start-up, so it holds the injection errors logged while the menu is built.
    Engine::LogCapture log;
    StartReturning();
    ASSERT_TRUE(Until([] { return Application::Instance() && Application::Instance()->IsLoaded(); }));
    ASSERT_EQ(ApplicationStageController::Current()->Stage(), ApplicationStage::MainMenu);
    // The menu's container gave the play area's presenters and behaviours everything they ask for.
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "[DI]"))
        << ::testing::PrintToString(log.Messages(Engine::LogLevel::Error));
    Frames(2);
    Engine::GameObject* play = ButtonPart("Play");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->activeInHierarchy()) << "the duel shows its play button";

    Engine::PointerDriver(*runtime, FrameTime).TapOn(*play);
    ASSERT_TRUE(Until([&] { return !Searches().empty(); }));
    const BackendRequest request = Searches().front();
    EXPECT_NE(request.Body.find(R"("matchType":"DUEL")"), std::string::npos) << request.Body;
    EXPECT_NE(request.Body.find(R"("buildVersion":2676)"), std::string::npos) << request.Body;
    EXPECT_EQ(request.Header("X-Profile-Id"), Player);
    // The backend has the request before the client has handled the answer, so the state is waited
    // for separately.
    ASSERT_TRUE(Until([] { return Search()->State() == MatchmakingState::SearchRequested; }));
    // The requested search already switches the button from its play controls to its cancel
    // controls, before any push has come.
    EXPECT_TRUE(ButtonPart("Cancel")->activeInHierarchy());
    EXPECT_FALSE(play->activeInHierarchy());
    EXPECT_EQ(SearchLoopVolume(), 1.0F) << "the music plays its search loop";

    Push("matchSearchStarted", R"({"ticketId":"t-1","matchType":"DUEL"})");
    ASSERT_TRUE(Delivered([] { return Search()->State() == MatchmakingState::Searching; }));
    // The timer counts whole seconds from the start of the search.
    const std::string before = TimerText();
    ASSERT_FALSE(before.empty());
    // Read with no frame run since the text was taken, so both belong to the same moment.
    const double start = Engine::Time::timeAsDouble();
    ASSERT_TRUE(Until([&] { return Engine::Time::timeAsDouble() >= start + 2.0; }));
    // Turns "1:05" into 65, so the comparison also holds when the minute changes between the two
    // readings. It relies on the timer's format of minutes, a colon and seconds.
    const auto seconds = [](const std::string& text) {
        return std::stoi(text.substr(0, text.find(':'))) * 60 + std::stoi(text.substr(text.find(':') + 1));
    };
    EXPECT_EQ(seconds(TimerText()), seconds(before) + 2) << before << " then " << TimerText();

    // The found match's panel waits unseen, its banner above its place.
    Engine::GameObject* found = Engine::GameObject::Find("MatchFound");
    ASSERT_NE(found, nullptr);
    const auto* panel = found->GetComponent<Engine::CanvasGroup>();
    const Engine::Transform* banner = found->transform().Find("Banner");
    const Engine::Transform* glowNode = found->transform().Find("Banner/Glow");
    const Engine::Transform* sparksNode = found->transform().Find("Sparks");
    // All four are used without further checks from here on, so a missing one has to end the test.
    ASSERT_TRUE(panel && banner && glowNode && sparksNode);
    const auto* glow = glowNode->gameObject().GetComponent<Engine::Image>();
    const auto* sparks = sparksNode->gameObject().GetComponent<Engine::ParticleSystem>();
    EXPECT_EQ(panel->alpha(), 0.0F);
    EXPECT_FALSE(panel->interactable());
    // The banner waits 120 units above its place, which is 0.
    EXPECT_EQ(banner->localPosition().y, 120.0F);

    // Bound before the match is announced, since the matchStarted payload has to name its port.
    UdpListener server;
    Push("matchFound", R"({"ticketId":"t-1","selectedMap":"Castle"})");
    // No simulated time passes while the push is awaited, so the checks that follow see the panel
    // at the very start of its appearance.
    ASSERT_TRUE(Delivered([] { return Search()->State() == MatchmakingState::Placing; }));
    EXPECT_TRUE(found->activeInHierarchy());
    // The cancel button stays where it is and only stops taking input, because a match that is
    // being placed can no longer be called off from here.
    EXPECT_FALSE(ButtonPart("Cancel")->GetComponent<Engine::Button>()->interactable()) << "the button is blocked";
    EXPECT_EQ(SearchLoopVolume(), 0.0F);
    // It takes input at once and fades in over a fifth of a second; the banner drops into place as its glow
    // flashes and the sparks fade out.
    EXPECT_TRUE(panel->interactable());
    EXPECT_LT(panel->alpha(), 1.0F);
    float brightest = 0.0F;
    // Steps one frame at a time through 1.4 s, longer than the whole reveal. The frame number
    // times 0.02 is the time since the match was found.
    for (int frame = 1; frame <= static_cast<int>(1.4 / FrameTime); ++frame) {
        Frames(1);
        // The glow is back at 0 by the end, so only the highest value seen on the way can prove
        // that it flashed.
        brightest = std::max(brightest, glow->color().a);
        // Frame 5 is 0.1 s, halfway through the fade of 0.2 s.
        if (frame == 5) {
            EXPECT_GT(panel->alpha(), 0.0F);
            EXPECT_LT(panel->alpha(), 1.0F) << "still fading in";
        }
        // It lands, and the sparks burst, 0.3 s after the match was found.
        if (frame == 14) {
            // Frame 14 is 0.28 s and frame 16 is 0.32 s. Frame 15, the landing itself, is left
            // unchecked so that rounding of the time cannot decide the result.
            EXPECT_GT(banner->localPosition().y, 0.0F) << "still dropping";
            EXPECT_FALSE(sparks->isPlaying()) << "no sparks before it lands";
        }
        if (frame == 16) {
            EXPECT_EQ(banner->localPosition().y, 0.0F);
            EXPECT_TRUE(sparks->isPlaying());
        }
    }
    EXPECT_EQ(panel->alpha(), 1.0F);
    EXPECT_EQ(banner->localPosition().y, 0.0F);
    EXPECT_GT(brightest, 0.9F);
    EXPECT_EQ(glow->color().a, 0.0F);
    EXPECT_EQ(sparks->main().startColor.colorMax.a, 0.0F);

    // Carries the same ticket as the pushes before it and the listener's address, so the client's
    // first packet can be counted here.
    Push("matchStarted", R"({"matchId":"m-1","ipAddress":"127.0.0.1","port":)" + std::to_string(server.Port()) +
                             R"(,"playerSessionId":"ps-1","balanceVersion":1,"tickets":["t-1"],)"
                             R"("matchType":"DUEL","map":"Castle"})");
    ASSERT_TRUE(Delivered([] { return Search()->State() != MatchmakingState::Placing; }));
    EXPECT_EQ(Application::Instance()->LastGameLiftMatchId, "m-1");
    // It is enough that something reaches the port; the listener never answers, so the connection
    // goes no further.
    ASSERT_TRUE(Until([&] { return server.Received() > 0; }, 30)) << "the client connects to the match server";
    EXPECT_TRUE(ApplicationStageController::Current()->IsTransitioning()) << "on the way to the remote battle";
}

TEST_F(PlayTest, CancelSendsTheDeleteAndTheMenusOtherButtonsWarnWhileASearchRuns) {
    Engine::PointerDriver pointer(*runtime, FrameTime);
    ASSERT_NO_FATAL_FAILURE(SearchFromTheMenu(pointer));

    // The model through which the menu's other buttons start a match, apart from the play button.
    MainMenu::StartMatchModel* other = MainMenu::StartMatchModel::Instance();
    ASSERT_NE(other, nullptr);
    std::vector<std::string> warnings;
    other->OnWarning += [&warnings](const std::string& text, bool) { warnings.push_back(text); };
    // Asking for a second search while one runs must bring only the warning, reported by its text
    // key and not its translation. The number of requests below shows that nothing more was sent.
    other->TryDuelPlay();
    EXPECT_EQ(warnings, std::vector<std::string>{"UI_BATTLE_SEARCH_TXT_SEARCHALREADY"});
    EXPECT_EQ(Searches().size(), 1U);

    pointer.TapOn(*ButtonPart("Cancel"));
    ASSERT_TRUE(Until([&] { return !Searches("DELETE").empty(); }));
    // Waited for apart from the DELETE, since the backend sees that request before the client has
    // dealt with its answer.
    ASSERT_TRUE(Until([] { return Search()->State() == MatchmakingState::None; }));
    EXPECT_TRUE(ButtonPart("Play")->activeInHierarchy()) << "the player may search again";
    EXPECT_FALSE(log.Contains("Cannot convert")) << "no mode the button cannot play at start";

    // The free-for-all of the other buttons, by the player's league.
    other->TryFFAPlay();
    // The first search is still among the recorded requests, so the new one makes it two and
    // stands at the back.
    ASSERT_TRUE(Until([&] { return Searches().size() == 2; }));
    EXPECT_NE(Searches().back().Body.find(R"("matchType":"TUTORIAL1x5")"), std::string::npos) << Searches().back().Body;
}

TEST_F(PlayTest, ThePlayButtonShinesWhileItOffersASearchAndTheShineRestsAtItsStartWhileOneRuns) {
    StartReturning();
    ASSERT_TRUE(Until([] { return Application::Instance() && Application::Instance()->IsLoaded(); }));
    Frames(2);
    Engine::GameObject* button = Engine::GameObject::Find("PlayButton");
    ASSERT_NE(button, nullptr);
    Engine::Transform* shineNode = button->transform().Find("Shine");
    ASSERT_NE(shineNode, nullptr);
    Engine::GameObject* shine = &shineNode->gameObject();
    const auto* image = shine->GetComponent<Engine::Image>();
    // The cast is unchecked, so the shine must be built with a rect transform.
    const auto& rect = static_cast<const Engine::RectTransform&>(shine->transform());
    // One sweep and its pause: the band crosses the button and lights up on the way.
    const auto sweep = [&] {
        // Starts far left of any place the band takes, so the first frame already replaces it.
        float right = -1000.0F;
        float brightest = 0.0F;
        // 2.3 s cover a whole cycle, so the highest values are met wherever in the cycle the
        // watching begins.
        for (int frame = 0; frame < static_cast<int>(2.3 / FrameTime); ++frame) {
            Frames(1);
            right = std::max(right, rect.localPosition().x);
            brightest = std::max(brightest, image->color().a);
        }
        return std::pair{right, brightest};
    };
    const auto [right, brightest] = sweep();
    // The band rests at -240, so a position beyond 200 means it has gone across and not merely
    // moved.
    EXPECT_GT(right, 200.0F);
    EXPECT_GT(brightest, 0.5F);

    Engine::PointerDriver pointer(*runtime, FrameTime);
    pointer.TapOn(*ButtonPart("Play"));
    ASSERT_TRUE(Until([] { return Search()->State() == MatchmakingState::SearchRequested; }));
    // In these 0.6 s a shine that was still running would have left its start or lit up.
    Frames(30);
    EXPECT_EQ(rect.localPosition().x, -240.0F) << "back at its start while the search runs";
    EXPECT_EQ(image->color().a, 0.0F);

    pointer.TapOn(*ButtonPart("Cancel"));
    ASSERT_TRUE(Until([] { return Search()->State() == MatchmakingState::None; }));
    // The same measurement as before the search, which shows that the stopped animation can be
    // started again.
    EXPECT_GT(sweep().first, 200.0F) << "sweeping again once the button offers a search";
}

TEST_F(PlayTest, WhileASearchRunsTheCancelButtonCountsItsDotsAndABandRunsAcrossIt) {
    Engine::PointerDriver pointer(*runtime, FrameTime);
    ASSERT_NO_FATAL_FAILURE(SearchFromTheMenu(pointer));
    Engine::GameObject* cancel = ButtonPart("Cancel");
    ASSERT_NE(cancel, nullptr);
    const Engine::Transform* labelNode = cancel->transform().Find("Searching");
    const Engine::Transform* bandNode = cancel->transform().Find("SearchBand");
    ASSERT_TRUE(labelNode && bandNode);
    const auto* label = labelNode->gameObject().GetComponent<Engine::Text>();
    const auto& band = static_cast<const Engine::RectTransform&>(*bandNode);

    // Each text the label shows, with the frame it came: one dot more every 0.4 s, then from one again.
    const auto watch = [&](double seconds) {
        // Holds a text only when it differs from the one before, with the frame it was first seen
        // in. The distance between two entries is therefore how long the earlier one stood.
        std::vector<std::pair<std::string, int>> shown;
        float furthest = 0.0F;
        for (int frame = 0; frame < static_cast<int>(seconds / FrameTime); ++frame) {
            if (shown.empty() || shown.back().first != label->text()) {
                shown.emplace_back(label->text(), frame);
            }
            // An anchor is a fraction of the parent's width, so the band's progress can be judged
            // without knowing the button's size.
            furthest = std::max(furthest, band.anchorMin().x);
            Frames(1);
        }
        return std::pair{shown, furthest};
    };
    const auto [shown, furthest] = watch(2.0);
    // At a step every 0.4 s, the 2 s watched must show at least five texts.
    ASSERT_GE(shown.size(), 5U) << label->text();
    // The first entry may be any step: the search began a few frames before.
    for (std::size_t i = 1; i + 1 < shown.size(); ++i) {
        const std::string& text = shown[i].first;
        // Counts the dots at the end: in "Searching.." the last other character is at 8 of a
        // length of 11, and 11 - 8 - 1 is 2.
        const std::size_t dots = text.size() - text.find_last_not_of('.') - 1;
        EXPECT_EQ(text.substr(0, text.size() - dots), Localization::GetText("UI_FRIENDS_STATUS_SEARCHING")) << text;
        // The last entry is looked at only as a successor, because the watching may have ended
        // before its time was up. The first is skipped because it began before the watching did.
        const std::string& next = shown[i + 1].first;
        // One dot is followed by two, two by three, and three by one again: 3 % 3 + 1 is 1.
        EXPECT_EQ(next.size() - next.find_last_not_of('.') - 1, dots % 3 + 1) << text << " then " << next;
        // 0.4 s are 20 frames; one frame either way is allowed for rounding.
        EXPECT_NEAR(shown[i + 1].second - shown[i].second, 0.4 / FrameTime, 1.0) << text;
    }
    EXPECT_GT(furthest, 0.6F) << "the band crosses the button";
    EXPECT_LE(furthest, 0.85F);

    pointer.TapOn(*ButtonPart("Cancel"));
    ASSERT_TRUE(Until([] { return Search()->State() == MatchmakingState::None; }));
    // Hidden with the button, both rest: the label keeps its dots and the band its place.
    const std::string kept = label->text();
    const float bandAt = band.anchorMin().x;
    // One second, more than two steps of the label, so an animation that was still running would
    // show.
    Frames(50);
    EXPECT_EQ(label->text(), kept);
    EXPECT_EQ(band.anchorMin().x, bandAt);
}

TEST_F(PlayTest, ASuboptimalLatencyEndsTheFirstSearchAndTheRestartIgnoresIt) {
    // Static, so it outlives the test's body. A failed assertion would leave before the real probe
    // is put back, and the client would then still hold this one.
    static SetLatencies latencies;
    latencies.QualityValue.Value(LatencyQuality::Suboptimal);
    StartReturning();
    ASSERT_TRUE(Until([] { return Application::Instance() && Application::Instance()->IsLoaded(); }));
    Frames(2);
    Telemetry* telemetry = EnvironmentSingleton::Instance()->Telemetry();
    // Kept to be put back at the end of the test.
    IRegionsLatenciesProbe* measured = telemetry->RegionsLatenciesProbe.Value();
    // Replaced only after the menu has loaded and before the tap, so the search is the first thing
    // to meet the poor quality.
    telemetry->RegionsLatenciesProbe.Value(&latencies);
    // Shared with the subscriber, which the search may still call while the test ends.
    auto endingsLog = std::make_shared<std::vector<MatchmakingResult>>();
    const std::vector<MatchmakingResult>& endings = *endingsLog;
    Search()->StateObservation().Subscribe(
        {[endingsLog](VT::Matchmaking* search, MatchmakingState, MatchmakingState state) {
            // Takes down the result of each search as it completes; the restart reuses the same
            // matchmaking object, so its result has to be read at that moment.
            if (state == MatchmakingState::Complete) {
                endingsLog->push_back(search->Result);
            }
        }});

    Engine::PointerDriver pointer(*runtime, FrameTime);
    pointer.TapOn(*ButtonPart("Play"));
    // No window has been seen, so the first search stops on the latency before asking the backend and the menu's
    // bad-connection warning opens; going on starts the search again, ignoring the latency.
    ASSERT_TRUE(Until([] { return Shell::BadConnectionWindow::Instance()->Opened(); }));
    EXPECT_EQ(endings, std::vector<MatchmakingResult>{MatchmakingResult::SuboptimalLatency});
    // The latency is judged before the backend is asked, so the first search leaves no request
    // behind.
    EXPECT_TRUE(Searches().empty());
    Engine::GameObject* apply = nullptr;
    for (Engine::Button* button :
         Shell::BadConnectionWindow::Instance()->_window.Get()->GetComponentsInChildren<Engine::Button>()) {
        if (button->gameObject().name() == "Apply") {
            apply = &button->gameObject();
        }
    }
    ASSERT_NE(apply, nullptr);
    // Waits 1.2 s so that the window has settled before its button is tapped.
    pointer.Frames(60);
    pointer.TapOn(*apply);
    ASSERT_TRUE(Until([&] { return !Searches().empty(); }));
    EXPECT_FALSE(Shell::BadConnectionWindow::Instance()->Opened());
    EXPECT_TRUE(Search()->IgnoreSuboptimalLatency);
    EXPECT_NE(Searches().front().Body.find(R"("matchType":"DUEL")"), std::string::npos) << "the same mode";
    // One request in all: it belongs to the restart.
    EXPECT_EQ(Searches().size(), 1U);
    ASSERT_TRUE(Until([] { return Search()->State() == MatchmakingState::SearchRequested; }));
    EXPECT_TRUE(ButtonPart("Cancel")->activeInHierarchy());
    // The real probe goes back in place, so the client is not torn down with the test's own.
    telemetry->RegionsLatenciesProbe.Value(measured);
}

// The pop-up's mode buttons, through the presenter the menu's container filled: a locked team battle shows the
// rating the game data opens it at and leaves the duel in force.
TEST_F(PlayTest, ALockedTeamBattleChosenInTheModePopUpShowsItsRatingAndTheDuelStays) {
    Engine::LogCapture log;
    Engine::PointerDriver pointer(*runtime, FrameTime);
    // A rating of 200 lies in bronze, 100 to 299, and so below the 300 at which team battles open.
    MainMenu::GameModePopupPresenter* chooser = OpenModePopup(pointer, 200, "");
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->CurrentGameMode(), MainMenu::GameModes::Duel);
    ASSERT_NE(PopupButton("Team"), nullptr);
    pointer.TapOn(*PopupButton("Team"));
    const std::string format = Localization::GetText("UI_BATTLE_TEAM_TXT_LOCKED");
    // Built the same way as in GameModePopupView::ShowNotUnlockedMessage, with the same fallback;
    // the two must change together or the toast will not be recognised.
    const std::string message = TryFormatValues(format, "300<sprite=0>").value_or(format);
    // Read it the other way round: a text that is already on screen may not be shown again, so a
    // refusal proves that the toast is up.
    EXPECT_FALSE(Shell::WarningWindow::Instance()->CanShowWarning(message)) << "the toast is showing: " << message;
    // 0.4 s, well past the 0.12 s of the button's tap animation, so a change of mode that waited
    // for its end would have happened by now.
    Frames(20);
    EXPECT_EQ(chooser->CurrentGameMode(), MainMenu::GameModes::Duel);
    EXPECT_NE(dynamic_cast<MainMenu::DuelPlayBehaviour*>(PlayPresenter()->CurrentBehaviour()), nullptr);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "[DI]"));
}

// Once unlocked, the team battle chosen in the pop-up reaches the play button when the window has closed, and the
// team button follows the squad as the squad reports it.
TEST_F(PlayTest, TheTeamBattleChosenInTheModePopUpTakesThePlayButtonWhichFollowsTheSquad) {
    Engine::PointerDriver pointer(*runtime, FrameTime);
    // The rating of 1000 is in league 1, and the profile says that the team battle is already
    // unlocked and its button already animated, so the tap goes straight to the choice.
    MainMenu::GameModePopupPresenter* chooser = OpenModePopup(
        pointer, 1000, R"(, "MaxAchievedLeagueId": 1, "TeamBattleUnlocked": true, "TeamBattleButtonAnimated": true)");
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->CurrentGameMode(), MainMenu::GameModes::Duel);
    // Kept from here on, because the lookup does not ask for inactive objects and the window is
    // about to be hidden.
    Engine::GameObject* window = &Engine::Object::FindObjectOfType<MainMenu::GameModePopupView>()->gameObject();
    ASSERT_TRUE(window->activeInHierarchy());
    ASSERT_NE(PopupButton("Team"), nullptr);
    pointer.TapOn(*PopupButton("Team"));
    // The choice counts for the pop-up at once, while the play button takes it over only when the
    // window reports that it has closed.
    EXPECT_EQ(chooser->CurrentGameMode(), MainMenu::GameModes::TeamBattle);
    EXPECT_NE(dynamic_cast<MainMenu::DuelPlayBehaviour*>(PlayPresenter()->CurrentBehaviour()), nullptr)
        << "not before the window has closed";
    ASSERT_TRUE(Until([&] { return !window->activeInHierarchy(); })) << "the tap's animation hides the window";
    // No frame is run after the window is seen hidden, so the play button must have changed by the
    // time the window went inactive.
    EXPECT_NE(dynamic_cast<MainMenu::TeamBattlePlayBehaviour*>(PlayPresenter()->CurrentBehaviour()), nullptr);
    EXPECT_TRUE(ButtonPart("Play")->activeInHierarchy()) << "alone, the team battle offers a search";

    DataContainers::SquadData record;
    record.Id = "squad-1";
    record.Players = {Player, "mate"};
    // Only the mate is ready. The player is in the squad but missing from this list, and that is
    // what turns the play button into a ready button.
    record.ReadyPlayers = {"mate"};
    // The button is checked without a frame in between: the squad's change has to reach it within
    // this call.
    Squad::Instance()->SetCurrentSquad(SquadModel::FromRecord(record), Player);
    EXPECT_TRUE(ButtonPart("Ready")->activeInHierarchy()) << "a mate is waiting for the player";
    Squad::Instance()->SetCurrentSquad(nullptr, Player);
    EXPECT_TRUE(ButtonPart("Play")->activeInHierarchy()) << "out of the squad, alone again";
}

TEST_F(PlayTest, TheHomeScreensModeButtonOpensTheGameModePopUpAndItsOtherButtonsAskTheirUnits) {
    StartReturning();
    ASSERT_TRUE(Until([] { return Application::Instance() && Application::Instance()->IsLoaded(); }));
    Frames(30);
    Engine::GameObject* mode = Engine::GameObject::Find("GameModeButton");
    Engine::GameObject* area = Engine::GameObject::Find("PlayArea");
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(area, nullptr);
    // The true is needed because the pop-up starts closed, its object inactive.
    const auto popups = area->GetComponentsInChildren<MainMenu::GameModePopupView>(true);
    ASSERT_EQ(popups.size(), 1U);
    Engine::GameObject* popup = &popups.front()->gameObject();
    ASSERT_FALSE(popup->activeInHierarchy());
    Engine::PointerDriver pointer(*runtime, FrameTime);
    pointer.TapOn(*mode);
    ASSERT_TRUE(popup->activeInHierarchy()) << "the hub opens the play area's pop-up";
    // The window has to be on this list for its background: TakeBackground takes the list's size
    // less one as the layer, here 0.
    EXPECT_EQ(Shell::RegisteringPanelController::Instance()->OpenedWindowsList().size(), 1U) << "a menu window";
    // It sits on the raw capture of its layer, under its own copy of the blur material, whose strength rises.
    const Shell::BlurImageGenerator* generator = Shell::BlurImageGenerator::Instance();
    ASSERT_NE(generator, nullptr);
    ASSERT_EQ(generator->Textures().size(), 1U) << "the first window's layer, 0";
    MainMenu::GameModePopupView* view = popups.front();
    ASSERT_TRUE(view->_background.Get() && view->_backgroundBlur.Get());
    EXPECT_EQ(view->_background.Get()->_image.Get()->texture(), generator->Textures()[0].Second);
    // 0.4 s, twice the time the blur needs to rise, so it must have reached its full strength.
    Frames(20);
    const Shell::BlurChanging* blur = view->_backgroundBlur.Get();
    const std::shared_ptr<Engine::Material> material = blur->_image.Get()->material();
    // The strength is written into the material, so the shared default one would pass the blur on
    // to every graphic that uses it.
    EXPECT_NE(material, Engine::Graphic::defaultMaterial());
    EXPECT_FLOAT_EQ(material->GetFloat("_Size"), MainMenu::GameModePopupView::BackgroundBlur);

    Engine::GameObject* close = nullptr;
    for (Engine::Button* button : popup->GetComponentsInChildren<Engine::Button>()) {
        if (button->gameObject().name() == "Close") {
            close = &button->gameObject();
        }
    }
    ASSERT_NE(close, nullptr);
    pointer.TapOn(*close);
    EXPECT_FALSE(popup->activeInHierarchy());
    EXPECT_TRUE(Shell::RegisteringPanelController::Instance()->OpenedWindowsList().empty());
    // The captures are let go with the last window, so the next opening begins at layer 0 with a
    // new picture.
    EXPECT_TRUE(generator->Textures().empty()) << "the last window closed";

    pointer.TapOn(*Engine::GameObject::Find("ProfileButton"));
    const auto* profiles =
        Engine::Object::FindObjectOfType<MainMenuClasses::View::ProfileWindowClasses::ProfileWindowManager>();
    ASSERT_NE(profiles, nullptr) << "the menu's own profile window";
    EXPECT_EQ(profiles->OpenedProfileId(), "player-1") << "the hub's button opens the player's own profile";
    EXPECT_TRUE(Shell::UnbuiltMenuWindows::Instance()->Requests.empty());
    EXPECT_FALSE(log.Contains("[DI]")) << "every part of the menu is injected";
    auto* coins = Engine::Object::FindObjectOfType<Shell::CoinPanelView>();
    ASSERT_NE(coins, nullptr);
    // Compared with the player data and not with a fixed number, so the check holds for whatever
    // gold the profile gives.
    EXPECT_EQ(coins->_goldText.Get()->text(), std::to_string(PlayerClientDataAdapter::Instance().Gold().Value()));
}

// The menu's spectate window lists what the backend reports running, with its players' nicknames and rating
// from their profiles, and its join takes the client straight to that match's server as a watcher.
TEST_F(PlayTest, TheSpectateWindowListsARunningMatchAndItsJoinConnectsToItsServerAsAWatcher) {
    MatchmakerRoutes matches(backend);
    // The two ratings, 1400 and 1601, average 1500.5. The row below shows 1500, so the odd sum
    // also checks that the fraction is dropped.
    accounts->AddPlayer({"player-7", "Seven", 1400});
    accounts->AddPlayer({"player-8", "Eight", 1601});
    UdpListener server;
    // The running match is placed at the listener's port, which is how the test notices the
    // watcher's connection.
    matches.AddRunningMatch({"FFA", {"player-7", "player-8"}, MatchmakerRoutes::Placement{"127.0.0.1", server.Port()}});
    StartReturning();
    ASSERT_TRUE(Until([] { return Application::Instance() && Application::Instance()->IsLoaded(); }));
    ASSERT_EQ(ApplicationStageController::Current()->Stage(), ApplicationStage::MainMenu);
    SpectateWindow* window = SpectateWindow::Instance();
    ASSERT_NE(window, nullptr) << "the menu carries the window";
    // The flag belongs to the class and not to an object, so it is checked to be off first;
    // otherwise finding it on after the join would prove nothing.
    EXPECT_FALSE(PlayerController::Spectator());

    window->Open();
    // The row appears only after the list and the players' profiles have been fetched, so it is
    // waited for.
    ASSERT_TRUE(Until([&] { return window->Items().size() == 1; }));
    SpectateMatchItem& row = *window->Items().front();
    EXPECT_EQ(row._number->text(), "1.\n Avg rating : 1500");
    EXPECT_EQ(row._nicknames[0]->text(), "1, Seven");
    EXPECT_EQ(row._nicknames[1]->text(), "2, Eight");

    // Raises the click directly, so the result does not depend on where the row lies on the
    // screen.
    row._joinButton->onClick().Invoke();
    EXPECT_TRUE(PlayerController::Spectator());
    // The port is already set when the click returns, before any frame has run; the packet itself
    // takes some frames more.
    EXPECT_EQ(Application::Instance()->NetworkManager->networkPort, server.Port());
    ASSERT_TRUE(Until([&] { return server.Received() > 0; }, 30)) << "the client connects to the match's server";
    EXPECT_TRUE(ApplicationStageController::Current()->IsTransitioning()) << "on the way to the remote battle";
    // Watching goes straight to the match's server: no search request has been sent at any time in
    // this test.
    EXPECT_TRUE(Searches().empty()) << "no search of the player's own";
}

} // namespace
} // namespace VT
