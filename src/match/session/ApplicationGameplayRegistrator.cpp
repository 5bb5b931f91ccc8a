/*
 * Connects the application object to the match once, then passes its events on to the match's
 * statics. Awake and Start both lead to Register, which does its work the first time it finds the
 * Application component. The stress scenarios are coroutines started through
 * StressTestingScenario: each awaits SetUp once and then runs its passes one after another. The
 * passes learn about the match by polling the client connection, Player::My and
 * GameSession::Instance, and LeaveAndWait holds a pass until the connection is down.
 */
#include "match/session/ApplicationGameplayRegistrator.h"

#include "app/Application.h"
#include "app/Aviarist.h"
#include "app/Matchmaking.h"
#include "app/NetworkManager.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkConnection.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/ApplicationStageHandler.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionServices.h"
#include "match/session/transport/NetworkManager.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/TutorialOperations.h"

namespace VT {

namespace StressScenarios {

// Without a network manager the answer is false, so a wait for the connection to end also finishes
// once the manager is gone.
bool IsClientConnectionActive() {
    VT::NetworkManager* manager = VT::NetworkManager::singleton();
    return manager && manager->IsClientActive();
}

void Attack() {
    Player* my = Player::My();
    // An abilities behaviour that is no IAutoShootHand fails the cast and gives null, which skips
    // the attack just as a missing avatar does.
    if (auto* hand = my ? dynamic_cast<IAutoShootHand*>(my->AbilitiesBehaviour.Get()) : nullptr) {
        hand->Attack(Engine::Random::Range(0, 3), Engine::Vector3::zero, false);
    }
}

} // namespace StressScenarios

namespace {

// Seconds between 0 and m. With m at 0 the pauses vanish and an attack countdown runs out on every
// frame.
float RandomTime(float m) {
    return Engine::Random::Range(0.0F, m);
}

// False while there is no session, so a wait for a state simply goes on until the session exists
// and reaches it.
bool SessionIn(GameSessionState state) {
    GameSession* session = GameSession::Instance();
    return session && session->State.Get() == state;
}

// Sets the avatar's pose directly: turned about the vertical axis, moved along the direction.
void Step(Engine::Transform& avatar, float degrees, const Engine::Vector3& direction, float speed) {
    // Speed and degrees are rates per second: at speed 2.8 a frame of 0.1 s moves the avatar 0.28
    // units. The direction is normalized, so its length doesn't matter, and it isn't turned by the
    // avatar's rotation, so turning never bends the path.
    const float dt = Engine::Time::deltaTime();
    avatar.setPosition(avatar.position() + direction.normalized() * (speed * dt));
    avatar.setRotation(avatar.rotation() * Engine::Quaternion::Euler(0, degrees * dt, 0));
}

} // namespace

void ApplicationGameplayRegistrator::Awake() {
    Register();
}

void ApplicationGameplayRegistrator::Start() {
    // The application's component may come after this one on the object.
    Register();
}

void ApplicationGameplayRegistrator::Register() {
    if (_registered) {
        return;
    }
    // A missing component returns before the flag is set, which leaves the attempt open for the
    // later call from Start.
    Application* found = gameObject().GetComponent<Application>();
    if (!found) {
        return;
    }
    application = found;
    // From here on a second call returns early; without the flag Start would add every handler
    // again after a successful Awake.
    _registered = true;
    found->AddOnClientStartLoading({this, &ApplicationGameplayRegistrator::OnClientStartLoading});
    found->AddOnGameModeChanged({this, &ApplicationGameplayRegistrator::OnGameModeChanged});
    found->AddOnLastGameLiftPlayerSessionIdChanged(
        {this, &ApplicationGameplayRegistrator::OnLastGameLiftPlayerSessionIdChanged});
    found->AddStressScenarioProvider({this, &ApplicationGameplayRegistrator::StressTestingScenario});
    // Marks the leave as a normal one. The mark stays until OnClientStartLoading clears it for the
    // next match.
    found->OnNormalLeave += [] { GameSession::NormalLeavingGame(true); };
    // A match connection that reports an error lets the technical windows ask whether the match is over.
    if (auto* manager = gameObject().GetComponent<Transport::NetworkManager>()) {
        manager->OnClientErrorOccured +=
            [](const std::shared_ptr<Engine::NetworkConnection>& connection, int errorCode) {
                // Looked up when the error happens, not at registration, so the object may appear
                // later; if there is none, this handler does nothing.
                Aviarist* technical = Engine::Object::FindObjectOfType<Aviarist>();
                if (!technical) {
                    return;
                }
                // With a connection the window is called on it; without one the error code is all
                // there is to pass on.
                if (connection) {
                    technical->CallDialogWindow(*connection);
                } else {
                    technical->CallDialogWindow(static_cast<Engine::NetworkError>(errorCode));
                }
            };
    }
    // The connection controllers of this process wait for the stage machine's loading transition.
    MatchServices& services = MatchServices::Current();
    // Filled only when empty, so a factory put there earlier is kept. The same holds for the user
    // id below.
    if (!services.MakeStageWatch) {
        services.MakeStageWatch = [] { return std::make_unique<ApplicationStageHandler>(true); };
    }
    // A client's controller announces the signed-in player.
    if (!services.LocalUserId) {
        services.LocalUserId = [] {
            // Read on each call, so a profile that arrives after registration is still picked up.
            // Until then the id is an empty string.
            const Profile* profile = Profile::Instance();
            return profile && profile->CurrentProfile() ? profile->CurrentProfile()->UserId : std::string();
        };
    }
}

void ApplicationGameplayRegistrator::OnGameModeChanged(int mode) {
    GameSession::GameModeTypeStatic(mode);
}

void ApplicationGameplayRegistrator::OnClientStartLoading() {
    GameSession::NormalLeavingGame(false);
}

void ApplicationGameplayRegistrator::OnLastGameLiftPlayerSessionIdChanged(std::string id) {
    PlayerController::LastGameLiftPlayerSessionId(std::move(id));
}

// In the scenarios m is the upper bound in seconds of the random waits and k the number of passes;
// scenario 5 makes a single pass whatever k is.
Engine::Task<> ApplicationGameplayRegistrator::StressTestingScenario(int scenario, float n, float m, float k) {
    switch (scenario) {
    case 1:
        co_await StressTestingScenario1(n, m, k);
        break;
    case 2:
        co_await StressTestingScenario2(n, m, k);
        break;
    case 3:
        co_await StressTestingScenario3(n, m, k);
        break;
    case 4:
        co_await StressTestingScenario4(n, m, k);
        break;
    case 5:
        co_await StressTestingScenario5(n, m, k);
        break;
    case 6:
        co_await StressTestingScenario6(n, m, k);
        break;
    default:
        break;
    }
}

Engine::Task<> ApplicationGameplayRegistrator::SetUp() {
    Engine::PlayerPrefs::DeleteAll();
    Engine::PlayerPrefs::Save();
    // Every link is checked on each poll, so the wait also covers the time before the handler or
    // its client exists.
    Engine::WaitUntil socketOpen([] {
        WebSocketHandler* handler = WebSocketHandler::Instance();
        return handler && handler->Client() && handler->Client()->State().Value() == WebSocketClientState::Open;
    });
    co_await socketOpen;
    Engine::WaitUntil profile([] { return Profile::Instance() && Profile::Instance()->CurrentProfile(); });
    co_await profile;
    auto update = std::make_shared<Requests::TutorialUpdateRequest>();
    update->TutorialBigState = 4;
    auto handle = update->Execute();
    // A null handle counts as complete; otherwise the preparation would wait for ever when Execute
    // gives none.
    Engine::WaitUntil updated([handle] { return !handle || handle->IsComplete(); });
    co_await updated;
    co_await Engine::WaitForSeconds(25);
    // Has to come after DeleteAll, which would wipe the value again.
    Engine::PlayerPrefs::SetInt("MM_Backend", 1);
    Engine::PlayerPrefs::Save();
}

// Asks the application to leave, then polls until the client connection is inactive, so the next
// pass doesn't start on the old connection. Without an application nothing is asked, but the wait
// still applies.
Engine::Task<> ApplicationGameplayRegistrator::LeaveAndWait() {
    if (application) {
        application->ExecuteLeaveGame();
    }
    Engine::WaitUntil left([] { return !StressScenarios::IsClientConnectionActive(); });
    co_await left;
}

// Waits for matchmaking to start, lets it run for a random time up to m, closes it and waits until
// it has stopped.
Engine::Task<> ApplicationGameplayRegistrator::MatchmakingPass(float m) {
    IApplication* app = application;
    Engine::WaitUntil started([app] { return app && app->IsMatchmakingStarted(); });
    co_await started;
    co_await Engine::WaitForSeconds(RandomTime(m));
    if (ApplicationSingleton* holder = ApplicationSingleton::Instance(); holder && holder->Matchmaking()) {
        holder->Matchmaking()->Close(true, false, true);
    }
    Engine::WaitUntil stopped([app] { return !app || !app->IsMatchmakingStarted(); });
    co_await stopped;
    // A match may have been joined before the search was closed. A connection, an avatar or a
    // session is each enough to make the pass leave it first.
    if (StressScenarios::IsClientConnectionActive() || Player::My() || GameSession::Instance()) {
        co_await LeaveAndWait();
    }
}

// The random delay starts only once both avatar and session exist. The session's state isn't
// checked, so the leave can also fall before the match is in progress.
Engine::Task<> ApplicationGameplayRegistrator::LeavePass(float m) {
    Engine::WaitUntil avatar([] { return Player::My() != nullptr; });
    co_await avatar;
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    co_await Engine::WaitForSeconds(RandomTime(m));
    co_await LeaveAndWait();
}

Engine::Task<> ApplicationGameplayRegistrator::WalkPass(Walk walk, float m) {
    Engine::WaitUntil avatar([] { return Player::My() != nullptr; });
    co_await avatar;
    Engine::WaitUntil inProgress([] { return SessionIn(GameSessionState::InProgress); });
    co_await inProgress;
    // Seconds to the next attack. Only the Diagonal walk counts it down.
    float countdown = RandomTime(m);
    while (StressScenarios::IsClientConnectionActive() && Player::My() && GameSession::Instance()) {
        // Fetched anew each frame, right after the loop's condition has checked the avatar,
        // because it can vanish while the coroutine is suspended.
        Engine::Transform& body = Player::My()->transform();
        const Engine::Vector3 position = body.position();
        switch (walk) {
        case Walk::Diagonal:
            // The turn rate is drawn anew each frame and is never negative, so the avatar keeps
            // spinning one way, by at most 12 degrees in a frame of 0.1 s.
            Step(body, Engine::Random::Range(0.0F, 120.0F), {-1, 0, -1}, 2.8F);
            countdown -= Engine::Time::deltaTime();
            if (countdown <= 0) {
                StressScenarios::Attack();
                countdown = RandomTime(m);
            }
            break;
        case Walk::West:
            // Heads for the point x = -100, z = 0 with the height left alone: from x = 20, z = 30
            // the direction is (-120, 0, -30). The turn rate takes either sign, so the avatar
            // sways instead of spinning.
            Step(body, Engine::Random::Range(-30.0F, 30.0F), {-100 - position.x, 0, -position.z}, 2.8F);
            break;
        case Walk::WestTurning:
            Step(body, Engine::Random::Range(0.0F, 120.0F), {-100 - position.x, 0, -position.z}, 2.8F);
            break;
        }
        // Hands control back to the engine; without it the loop would spin inside one frame and
        // its condition could never change.
        co_await Engine::WaitForNextFrame();
    }
    // Also needed when the loop ended because the avatar or session went away while the connection
    // is still up.
    co_await LeaveAndWait();
}

Engine::Task<> ApplicationGameplayRegistrator::WanderPass(float m, bool quitWhenOver) {
    Engine::WaitUntil avatar([] { return Player::My() != nullptr; });
    co_await avatar;
    Engine::WaitUntil inProgress([] { return SessionIn(GameSessionState::InProgress); });
    co_await inProgress;
    float countdown = RandomTime(m);
    while (true) {
        // Finished counts as over even while the connection is still up.
        const bool over = !StressScenarios::IsClientConnectionActive() || !GameSession::Instance() ||
                          SessionIn(GameSessionState::Finished);
        // Ends the whole process, so nothing is left to leave and LeaveAndWait is skipped.
        if (over && quitWhenOver) {
            Engine::Application::Quit();
            co_return;
        }
        // A missing avatar ends the pass only when the process is to go on. With quitWhenOver the
        // loop keeps polling without one until the match is over.
        if (!quitWhenOver && (over || !Player::My())) {
            break;
        }
        if (Player* my = Player::My()) {
            // A new direction every frame makes the avatar jitter about. Step normalizes it, so a
            // point (0.3, 0.4) becomes (0.6, 0, 0.8) and the move is at the full speed of 2.
            const Engine::Vector2 point = Engine::Random::insideUnitCircle();
            Step(my->transform(), Engine::Random::Range(0.0F, 120.0F), {point.x, 0, point.y}, 2.0F);
            countdown -= Engine::Time::deltaTime();
            if (countdown <= 0) {
                StressScenarios::Attack();
                countdown = RandomTime(m);
            }
        }
        co_await Engine::WaitForNextFrame();
    }
    co_await LeaveAndWait();
}

Engine::Task<> ApplicationGameplayRegistrator::StressTestingScenario1(float, float m, float k) {
    // Runs once before the loop, so the preferences are not wiped between passes.
    co_await SetUp();
    // The count is compared as a float: k = 2.5 gives passes 0, 1 and 2, and k of 0 or less gives
    // none after the preparation.
    for (int pass = 0; static_cast<float>(pass) < k; ++pass) {
        co_await MatchmakingPass(m);
    }
}

Engine::Task<> ApplicationGameplayRegistrator::StressTestingScenario2(float, float m, float k) {
    co_await SetUp();
    for (int pass = 0; static_cast<float>(pass) < k; ++pass) {
        co_await LeavePass(m);
    }
}

Engine::Task<> ApplicationGameplayRegistrator::StressTestingScenario3(float, float m, float k) {
    co_await SetUp();
    for (int pass = 0; static_cast<float>(pass) < k; ++pass) {
        co_await WalkPass(Walk::Diagonal, m);
    }
}

Engine::Task<> ApplicationGameplayRegistrator::StressTestingScenario4(float, float m, float k) {
    co_await SetUp();
    for (int pass = 0; static_cast<float>(pass) < k; ++pass) {
        co_await WalkPass(Walk::West, m);
    }
}

Engine::Task<> ApplicationGameplayRegistrator::StressTestingScenario5(float, float m, float) {
    co_await SetUp();
    // With true the pass returns only after asking the application to quit.
    co_await WanderPass(m, true);
}

Engine::Task<> ApplicationGameplayRegistrator::StressTestingScenario6(float, float m, float k) {
    co_await SetUp();
    for (int pass = 0; static_cast<float>(pass) < k; ++pass) {
        // Drawn anew for each pass, so one run mixes the three kinds. The wander gets false here,
        // because quitting would cut off the remaining passes.
        switch (Engine::Random::Range(0, 3)) {
        case 0:
            co_await WalkPass(Walk::Diagonal, m);
            break;
        case 1:
            co_await WalkPass(Walk::WestTurning, m);
            break;
        default:
            co_await WanderPass(m, false);
            break;
        }
    }
}

} // namespace VT
