// The session's participants: acceptance of identified connections, the known players, bots, battle
// profiles, the player status after leaving, and the averages over the participants.
#include "match/session/GameSession.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionAvatar.h"
#include "match/session/SessionServices.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cmath>

namespace VT {

namespace {
// This counts all the requests of one BattleProfilesTask, the first included. The next one follows
// a failed answer at once, without a pause.
constexpr int MaxBattleProfileRequests = 5;

// The remote tutorials are tested as a range, so a type numbered between Tier1 and Tier3 counts as
// a tutorial too.
bool IsTutorialType(std::int32_t type) {
    return type == GameModeType::LocalTutorial ||
           (type >= GameModeType::RemoteTutorial_Tier1 && type <= GameModeType::RemoteTutorial_Tier3);
}
} // namespace

// The controller must already carry its user id, because both the search for older connections and
// the listed check compare it. Whether the player takes part then depends on the acceptance mode,
// which is All until SetKnownPlayersOnServer changes it.
void GameSession::ProcessPlayerAcceptanceOnServer(PlayerController* controller) {
    if (!ServerGuard(&GameSession::ProcessPlayerAcceptanceOnServer) || !controller) {
        return;
    }
    // The newest connection of a user wins; the older ones go.
    std::vector<PlayerController*> older;
    // The older controllers are collected first and destroyed in a second loop, so nothing is
    // destroyed while PlayersControllers is being walked.
    for (const auto& entry : PlayerController::PlayersControllers()) {
        PlayerController* other = entry.Get();
        if (other && other != controller && other->UserId() == controller->UserId()) {
            older.push_back(other);
        }
    }
    for (PlayerController* other : older) {
        // The controller gets this call before its object is destroyed, and also when it has no
        // server to destroy it through.
        other->OnWillBeDestroyed();
        if (Engine::NetworkServer* server = other->netIdentity() ? other->netIdentity()->server() : nullptr) {
            server->Destroy(other->gameObject());
        }
    }
    switch (_participantsAcceptanceMode) {
    case PlayerAcceptanceMode::All:
        if (_gameMode) {
            _gameMode->AcceptAllPlayer(_knownPlayers, *controller);
        } else {
            KLogger::LogError("GameSession: no game mode to accept " + controller->UserId());
        }
        break;
    case PlayerAcceptanceMode::DontAccept:
        if (const auto& connection = controller->connectionToClient()) {
            connection->Reject();
        }
        break;
    case PlayerAcceptanceMode::OnlyListed: {
        // An unlisted user is not rejected here as under DontAccept. The controller is told false
        // and the connection is left in place.
        const bool listed = std::any_of(_knownPlayers.begin(), _knownPlayers.end(),
                                        [&](const auto& known) { return known->UserId == controller->UserId(); });
        controller->ConfirmRoleOnServer(listed);
        break;
    }
    }
}

// Replaces the known players and from then on admits only listed users. The order matters: bots
// join the list before the teams are assigned, so they get a team as well.
void GameSession::SetKnownPlayersOnServer(const KnownPlayers& knownPlayers, bool fillBots) {
    if (!ServerGuard(&GameSession::SetKnownPlayersOnServer)) {
        return;
    }
    _participantsAcceptanceMode = PlayerAcceptanceMode::OnlyListed;
    _knownPlayers = knownPlayers;
    if (fillBots) {
        // The number of attempts is fixed by the list that was passed in: with 4 listed players
        // and a maximum of 6, places 4 and 5 each get one attempt. A failed attempt does not stop
        // the loop, unlike in FillBots.
        for (std::int32_t place = static_cast<std::int32_t>(knownPlayers.size()); place < MaximumPlayerCount();
             ++place) {
            SpawnBot(false, Engine::Vector3::zero, Engine::Quaternion::identity, false);
        }
    }
    if (_gameMode) {
        _gameMode->AssignTeams(_knownPlayers);
    }
    StartCoroutine(BattleProfilesTask());
}

std::optional<std::string> GameSession::SpawnBot(bool isIdle, Engine::Vector3 position, Engine::Quaternion rotation,
                                                 bool shootForward) {
    // Bots and people share the same limit, since both are entries of the known players.
    if (!_gameMode || static_cast<std::int32_t>(_knownPlayers.size()) >= MaximumPlayerCount()) {
        return std::nullopt;
    }
    std::shared_ptr<KnownPlayer> bot = _gameMode->AddBot(isIdle, position, rotation, shootForward);
    if (!bot) {
        return std::nullopt;
    }
    // Listing the bot makes it count towards the maximum, which is what lets the loop in FillBots
    // end.
    _knownPlayers.push_back(bot);
    return bot->UserId;
}

std::optional<std::string> GameSession::SpawnBotInFrontOfMe(bool isIdle) {
    const SessionAvatar* mine = SessionAvatar::My();
    if (!mine) {
        return std::nullopt;
    }
    const Engine::Transform& place = mine->transform();
    // For an avatar at (10, 0, 5) with forward (0, 0, 1), the bot is placed at (10, 0, 7).
    return SpawnBot(isIdle, place.position() + place.forward() * 2.0F, place.rotation(), false);
}

void GameSession::FillBots() {
    if (!ServerGuard(&GameSession::FillBots)) {
        return;
    }
    // An empty result from SpawnBot must end the loop as well: the list has not grown then, so the
    // size condition alone would repeat forever.
    while (static_cast<std::int32_t>(_knownPlayers.size()) < MaximumPlayerCount() &&
           SpawnBot(false, Engine::Vector3::zero, Engine::Quaternion::identity, false)) {
    }
}

Engine::Task<> GameSession::BattleProfilesTask() {
    PlayerProfilesReceived = false;
    std::vector<std::string> ids;
    for (const auto& known : _knownPlayers) {
        // Bots are left out, so profiles are requested for real users only.
        if (!known->IsBot) {
            ids.push_back(known->UserId);
        }
    }
    const std::shared_ptr<IMatchBackend> backend = MatchServices::Current().Backend;
    if (!backend) {
        co_return;
    }
    struct Request {
        bool Done = false;
        bool Success = false;
        std::vector<std::shared_ptr<ProfileModel>> Profiles;
    };
    for (int attempt = 0; attempt < MaxBattleProfileRequests; ++attempt) {
        // Each attempt has its own request, shared with the callback, so the callback can write
        // its answer even if this task no longer exists.
        auto request = std::make_shared<Request>();
        backend->GetBattleProfiles(ids, [request](bool success, std::vector<std::shared_ptr<ProfileModel>> profiles) {
            request->Success = success;
            request->Profiles = std::move(profiles);
            // Done is set last because it releases the wait below, which then reads the other two
            // fields.
            request->Done = true;
        });
        Engine::WaitUntil answered([request] { return request->Done; });
        co_await answered;
        // The flag is set before the profiles are handed out, so OnProfileChanged listeners
        // already see it. Profiles that come with a failed answer are still applied, and the next
        // attempt asks for all the ids again.
        PlayerProfilesReceived = request->Success;
        for (const auto& profile : request->Profiles) {
            if (profile) {
                UserProfileReceivedHandlerOnServer(profile->UserId, profile);
            }
        }
        if (PlayerProfilesReceived) {
            co_return;
        }
    }
    KLogger::LogError("GameSession: the battle profiles did not arrive after " +
                      std::to_string(MaxBattleProfileRequests) + " requests");
}

// The profile goes to the first known player with this id. An id that is not listed is ignored.
void GameSession::UserProfileReceivedHandlerOnServer(std::string userId, std::shared_ptr<ProfileModel> profile) {
    if (!ServerGuard(&GameSession::UserProfileReceivedHandlerOnServer)) {
        return;
    }
    for (const auto& known : _knownPlayers) {
        if (known->UserId == userId) {
            known->Profile(std::move(profile));
            return;
        }
    }
}

// Updates the backend status of a player who leaves. Spectators, controllers without a user id and
// tutorial matches are skipped.
void GameSession::OnPlayerDestroyedOnServer(PlayerController* controller) {
    if (!ServerGuard(&GameSession::OnPlayerDestroyedOnServer) || !controller || controller->IsSpectator() ||
        !controller->HasUserId() || (_gameMode && IsTutorialType(_gameMode->Type()))) {
        return;
    }
    const std::shared_ptr<IMatchBackend> backend = MatchServices::Current().Backend;
    if (!backend) {
        return;
    }
    const std::string userId = controller->UserId();
    const bool teamBattle = _gameMode && _gameMode->Type() == GameModeType::Team;
    // The callback holds the backend weakly, so a pending request does not keep it alive, and it
    // uses copies of the id and mode instead of the controller, which may be gone by then.
    std::weak_ptr<IMatchBackend> weak = backend;
    backend->GetPlayerStatuses({userId}, [weak, userId, teamBattle](bool success, auto statuses) {
        auto service = weak.lock();
        if (!success || !service) {
            return;
        }
        for (const auto& [id, status] : statuses) {
            if (id == userId) {
                // The current status is asked for first so that a user who is already offline is
                // not shown as online or in a squad.
                if (status != PlayerStatus::Offline) {
                    service->SetPlayerStatus(userId, teamBattle ? PlayerStatus::InSquad : PlayerStatus::Online);
                }
                return;
            }
        }
    });
}

// Only real players whose profile has arrived count, so the result can change while
// BattleProfilesTask is still running.
std::int32_t GameSession::GetAverageRating() const {
    double sum = 0;
    int count = 0;
    for (const auto& known : _knownPlayers) {
        if (!known->IsBot && known->Profile()) {
            sum += static_cast<double>(known->Profile()->RealRating().Value());
            ++count;
        }
    }
    if (count == 0) {
        // Without any rating a random one is used, with negatives raised to 0: a draw of 0.2 gives
        // 30, while 0.8 gives -30 and so 0.
        return std::max(0, static_cast<std::int32_t>(std::trunc(50.0 - 100.0 * Engine::Random::value())));
    }
    return static_cast<std::int32_t>(std::trunc(sum / count));
}

// Averages over the session's avatars, not the known players. The division drops the fraction:
// levels 3, 4 and 4 give 11 / 3 = 3.
std::int32_t GameSession::GetAverageLevel() {
    const std::vector<SessionAvatar*>& all = _sessionPlayers->AllPlayers();
    if (all.empty()) {
        return 0;
    }
    std::int32_t sum = 0;
    for (SessionAvatar* avatar : all) {
        sum += avatar->Level();
    }
    return sum / static_cast<std::int32_t>(all.size());
}

std::int32_t GameSession::GetBotsCount() const {
    return static_cast<std::int32_t>(
        std::count_if(_knownPlayers.begin(), _knownPlayers.end(), [](const auto& known) { return known->IsBot; }));
}

// The profile is stored before the event is raised, so listeners read the new one. The event is
// raised on every call, even if the profile is the same.
void KnownPlayer::Profile(std::shared_ptr<ProfileModel> profile) {
    _profile = std::move(profile);
    OnProfileChanged.Invoke(this);
}

} // namespace VT
