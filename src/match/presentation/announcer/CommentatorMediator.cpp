/*
 * Listens to the match and turns its events into requests to the commentator. A coroutine waits
 * until the session, the info panel, the message feed and a player or spectator exist, stores them
 * and then binds the handlers. Binding also starts three coroutines that poll for the match start,
 * the end of the freeze and the countdown. All coroutines run on the commentator, which owns this
 * object. Handlers read the stored references again on each call and cope with one that has become
 * null.
 */
#include "match/presentation/announcer/CommentatorMediator.h"

#include "data/records/DamageReason.h"
#include "data/records/GameModeType.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/flow/InfoPanel.h"
#include "match/flow/MessagesController.h"
#include "match/presentation/announcer/Commentator.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/SessionPlayers.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace VT::Gameplay::View::CommentatorSystem {
namespace {

constexpr std::string_view Random = CommentatorMessage::RandomTrack;
// The streak lines from two kills in a row to five.
constexpr std::array<std::string_view, 4> Streaks = {"double", "tripple", "quad", "penta"};

// A null avatar, one that isn't a Player and a player without physics all give 0, which callers
// read as not frozen.
float FreezeLeft(const SessionAvatar* avatar) {
    const auto* player = dynamic_cast<const Player*>(avatar);
    return player && player->PlayerPhysicsBehaviour ? player->PlayerPhysicsBehaviour->RemainFreezeDuration.Get() : 0.0F;
}

bool HardTutorial() {
    const Profile* profile = Profile::Instance();
    const std::shared_ptr<ProfileModel> model = profile ? profile->CurrentProfile() : nullptr;
    return model && model->HardTutorialIsActive();
}

// The second duel line, by the end-of-game text's name.
std::string DuelDetail(const std::string& status) {
    // A marker may stand anywhere in the status, and the first match in this order wins. A status
    // with COMF3 in it gives duel_comf3; one with no marker gives an empty string and so no second
    // line.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> Lines = {{
        {"WIN1", "duel_win1"},
        {"WIN4", "duel_win4"},
        {"COMF3", "duel_comf3"},
        {"COMF4", "duel_comf4"},
    }};
    for (const auto& [marker, line] : Lines) {
        if (status.find(marker) != std::string::npos) {
            return std::string(line);
        }
    }
    return {};
}

} // namespace

CommentatorMediator::CommentatorMediator(Commentator& commentator) : _commentator(commentator) {
    _commentator.StartCoroutine(WaitForMatch());
}

// OnDestroy of the commentator may have unbound already; _bound makes the second call do nothing.
CommentatorMediator::~CommentatorMediator() {
    UnbindEvents();
}

// Without a session this falls back to Deathmatch, so the duel and team branches of the handlers
// are skipped.
std::int32_t CommentatorMediator::Mode() const {
    const GameSession* session = _gameSession.Get();
    return session ? session->LocalGameModeType.Get() : GameModeType::Deathmatch;
}

Engine::Task<> CommentatorMediator::WaitForMatch() {
    Engine::WaitUntil session([] {
        const GameSession* current = GameSession::Instance();
        return current && (current->State.Get() == GameSessionState::PreStart ||
                           current->State.Get() == GameSessionState::InProgress);
    });
    co_await session;
    Engine::WaitUntil panel([] { return InfoPanel::Instance() != nullptr; });
    co_await panel;
    Engine::WaitUntil feed([] { return MessagesController::Instance() != nullptr; });
    co_await feed;
    // A spectator passes this wait without a player of their own, so _player can be null from here
    // on.
    Engine::WaitUntil player([] { return Player::My() != nullptr || PlayerController::Spectator(); });
    co_await player;
    _infoPanel = InfoPanel::Instance();
    _player = Player::My();
    _gameSession = GameSession::Instance();
    _messagesController = MessagesController::Instance();
    BindEvents();
}

void CommentatorMediator::BindEvents() {
    if (_bound) {
        return;
    }
    _bound = true;
    if (InfoPanel* panel = _infoPanel.Get()) {
        panel->OnGetPlayerPlace.Subscribe({this, &CommentatorMediator::OnPlace});
        panel->OnPlayerDuelEndGame.Subscribe({this, &CommentatorMediator::OnDuelEndGame});
    }
    if (MessagesController* feed = _messagesController.Get()) {
        feed->OnKillStreak.Subscribe({this, &CommentatorMediator::OnKillStreak});
    }
    GameSession* session = _gameSession.Get();
    if (session) {
        session->OnGameFinishedOnClient.Subscribe({this, &CommentatorMediator::OnGameFinished});
        session->OnDuelResurrectSuddenDeath.Subscribe({this, &CommentatorMediator::OnSuddenDeath});
        _suddenDeathBound = true;
    }
    // Both states are sampled at binding, so that someone who joins a running match doesn't get
    // lines for a start that is already past.
    const bool wasPreStart = session && session->State.Get() == GameSessionState::PreStart;
    // Having no player counts as frozen, which keeps FreezeWatcher running for a spectator.
    const bool wasFrozen = !_player || FreezeLeft(_player.Get()) > 0.0F;
    _commentator.StartCoroutine(MatchStartWatcher(wasPreStart));
    _commentator.StartCoroutine(FreezeWatcher(wasFrozen));
    _commentator.StartCoroutine(Countdown());
}

void CommentatorMediator::UnbindEvents() {
    if (!_bound) {
        return;
    }
    _bound = false;
    if (InfoPanel* panel = _infoPanel.Get()) {
        panel->OnGetPlayerPlace.Unsubscribe({this, &CommentatorMediator::OnPlace});
        panel->OnPlayerDuelEndGame.Unsubscribe({this, &CommentatorMediator::OnDuelEndGame});
    }
    if (MessagesController* feed = _messagesController.Get()) {
        feed->OnKillStreak.Unsubscribe({this, &CommentatorMediator::OnKillStreak});
    }
    if (GameSession* session = _gameSession.Get()) {
        session->OnGameFinishedOnClient.Unsubscribe({this, &CommentatorMediator::OnGameFinished});
        // OnSuddenDeath removes its own subscription when it fires, so this flag tells whether
        // there is still one to remove.
        if (_suddenDeathBound) {
            session->OnDuelResurrectSuddenDeath.Unsubscribe({this, &CommentatorMediator::OnSuddenDeath});
            _suddenDeathBound = false;
        }
    }
}

Engine::Task<> CommentatorMediator::MatchStartWatcher(bool wasPreStart) {
    if (!wasPreStart) {
        co_return;
    }
    Engine::WaitUntil started([this] {
        const GameSession* session = _gameSession.Get();
        return session && session->State.Get() == GameSessionState::InProgress;
    });
    co_await started;
    _commentator.Comment(Trigger::GREETING, std::string(Random));
}

Engine::Task<> CommentatorMediator::FreezeWatcher(bool wasFrozen) {
    if (_player && !wasFrozen) {
        co_return;
    }
    Engine::WaitUntil unfrozen([this] {
        if (_player) {
            return FreezeLeft(_player.Get()) <= 0.0F;
        }
        // A spectator follows the freeze of the first player instead. A missing session ends the
        // wait rather than leaving it pending forever.
        GameSession* session = _gameSession.Get();
        return !session || FreezeLeft(session->SessionPlayers().FirstPlayer()) <= 0.0F;
    });
    co_await unfrozen;
    _commentator.Comment(Trigger::MATCH_BEGIN, Mode() == GameModeType::Team ? "begin_team" : "begin_ffa");
}

Engine::Task<> CommentatorMediator::Countdown() {
    const std::shared_ptr<DataContainers::PlayerServerData> data = RecordsRegistryData::PlayerServerData();
    const float configured = data ? data->DuelResurrectSuddenDeathTime : 0.0F;
    // Without server data the time is 0, so the loop is skipped and the check after it ends the
    // coroutine.
    float remaining = configured;
    while (remaining > CountdownStart) {
        co_await Engine::NextFrame();
        const GameSession* session = _gameSession.Get();
        const float elapsed = session ? session->DuelResurrectSuddenDeathTime() : 0.0F;
        // Elapsed time is cut to whole seconds, so the remainder drops in steps of one: with 60
        // configured and 47.9 elapsed it is 13. While the session is missing, elapsed is 0 and the
        // loop goes on waiting.
        remaining = configured - std::trunc(elapsed);
    }
    if (remaining <= 0.0F) {
        co_return;
    }
    // Waiting lines are dropped so that they don't start in the middle of the numbers; a line
    // already playing goes on.
    _commentator.ClearQueueBuffer();
    // The count starts one below the remainder. If 10 is left, n and timer are both 9, so 9 is
    // spoken on the first pass and 8 once timer has fallen by another second. If 1 is left, n is 0
    // and nothing is spoken.
    int n = static_cast<int>(std::lround(remaining - 1.0F));
    float timer = static_cast<float>(n);
    while (n >= 1) {
        const GameSession* session = _gameSession.Get();
        // The comparison relies on the order of the states: any state after InProgress stops the
        // count.
        if (!session || session->State.Get() > GameSessionState::InProgress) {
            break;
        }
        timer -= Engine::Time::deltaTime();
        if (timer <= static_cast<float>(n)) {
            // The numbers have to keep time, so they ignore the lock; otherwise each one that fell
            // during a queued line would be skipped.
            _commentator.ForceComment(Trigger::COUNTDOWN, std::to_string(n), true);
            --n;
        }
        co_await Engine::NextFrame();
    }
}

void CommentatorMediator::OnKillStreak(std::uint32_t attackerId, std::int32_t killCount, DamageReason reason) {
    const Player* player = _player.Get();
    // Streaks of other players are ignored, and a spectator without a player hears none.
    if (!player || player->AsNetId() != attackerId) {
        return;
    }
    const bool byZone = reason == DamageReason::DamageZone || reason == DamageReason::RedZone;
    if (GameModeType::IsDuel(Mode())) {
        // In a duel every kill count gets the same line, so streak lines are never used there.
        if (killCount >= 1 && !byZone) {
            Kill("kill_duel");
        }
        return;
    }
    if (killCount == 1) {
        // A zone kill silences only the single-kill line; from two kills on the reason isn't
        // looked at.
        if (!byZone) {
            Kill("kill_team");
        }
    } else if (killCount >= 2 && killCount <= 5) {
        // Two kills map to index 0, so a count of 3 gives index 1, tripple. The spelling has to
        // match the id in the trigger table. Counts above 5 give no line.
        KillStreak(std::string(Streaks[static_cast<std::size_t>(killCount - 2)]));
    }
}

void CommentatorMediator::OnGameFinished() {
    if (Mode() != GameModeType::Team) {
        return;
    }
    const Player* player = _player.Get();
    // Place 0 is taken as the winning team, and a listener without a player hears the victory line
    // as well.
    _commentator.Comment(Trigger::MATCH_RESULT, !player || player->Place.Get() == 0 ? "team_victory" : "team_defeat");
}

void CommentatorMediator::OnPlace(int place) {
    if (Mode() == GameModeType::Deathmatch) {
        // The table has place lines for 1 to 6 only, so place 9 is announced as 6 and place 0 as
        // 1.
        _commentator.Comment(Trigger::MATCH_RESULT, std::to_string(std::clamp(place, 1, 6)));
    }
}

void CommentatorMediator::OnDuelEndGame(std::string status) {
    if (GameModeType::IsDuel(Mode())) {
        _commentator.StartCoroutine(DuelResult(std::move(status)));
    }
}

// The status is taken by value because the coroutine outlives the handler that starts it.
Engine::Task<> CommentatorMediator::DuelResult(std::string status) {
    co_await Engine::WaitForSeconds(HardTutorial() ? TutorialDuelResultDelay : DuelResultDelay);
    // Every status without WIN counts as a defeat and uses the team line, as the table has no duel
    // defeat. Both requests share a trigger and so a queue, which keeps the detail after the
    // result: COMF4 gives team_defeat, then duel_comf4.
    _commentator.Comment(Trigger::MATCH_RESULT,
                         status.find("WIN") != std::string::npos ? "duel_victory" : "team_defeat");
    if (const std::string detail = DuelDetail(status); !detail.empty()) {
        _commentator.Comment(Trigger::MATCH_RESULT, detail);
    }
}

void CommentatorMediator::OnSuddenDeath() {
    // The subscription is dropped on the first event, so sudden death is announced once per
    // binding.
    if (GameSession* session = _gameSession.Get(); session && _suddenDeathBound) {
        session->OnDuelResurrectSuddenDeath.Unsubscribe({this, &CommentatorMediator::OnSuddenDeath});
        _suddenDeathBound = false;
    }
    _commentator.Comment(Trigger::SUDDEN_DEATH, "sudden_death");
    _commentator.StartCoroutine(Overtime());
}

Engine::Task<> CommentatorMediator::Overtime() {
    co_await Engine::WaitForSeconds(OvertimeDelay);
    GameSession* session = _gameSession.Get();
    // The delay leaves time for the fight to be decided; overtime is announced only if at least
    // two players are still alive after it.
    if (session && session->SessionPlayers().AlivePlayers().size() > 1) {
        _commentator.Comment(Trigger::SUDDEN_DEATH, "overtime");
    }
}

void CommentatorMediator::Kill(const std::string& param) {
    _commentator.Comment(Trigger::KILL, param);
}

void CommentatorMediator::KillStreak(const std::string& param) {
    _commentator.Comment(Trigger::KILL_STREAK, param);
}

void CommentatorMediator::StreakTest() {
    // Successive calls step through kill, double, tripple, quad and penta, then start over: step 4
    // reads index 3, and the modulo brings 5 back to 0.
    if (_streakTest == 0) {
        Kill("kill");
    } else {
        KillStreak(std::string(Streaks[static_cast<std::size_t>(_streakTest - 1)]));
    }
    _streakTest = (_streakTest + 1) % 5;
}

} // namespace VT::Gameplay::View::CommentatorSystem
