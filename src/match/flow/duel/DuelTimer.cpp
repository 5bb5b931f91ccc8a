/*
 * Shows the duel clock and plays the sounds tied to it, both from the sudden-death limit in the
 * balance and the session's elapsed time. DuelTimer turns the two into whole seconds each frame,
 * updates the text and raises events as the value changes. DuelGameEventsTriggerHandler is not a
 * component: it runs its coroutines on a MonoBehaviour it is given, one for each sound cue, and
 * each polls the time until its threshold. The clock truncates while most sound cues round to
 * nearest, so a sound may come up to about half a second away from a change of digit.
 */
#include "match/flow/duel/DuelTimer.h"

#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/flow/HudSound.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/LinkContainer.h"

#include <cmath>
#include <string>

namespace VT {

namespace DuelClock {

float SuddenDeathTime() {
    const auto data = RecordsRegistryData::PlayerServerData();
    // Before the balance is loaded, the record's built-in default serves as the limit.
    return data ? data->DuelResurrectSuddenDeathTime : DataContainers::PlayerServerData{}.DuelResurrectSuddenDeathTime;
}

float Elapsed() {
    const GameSession* session = GameSession::Instance();
    // Without a session no time has passed, so the time left equals the full limit.
    return session ? session->DuelResurrectSuddenDeathTime() : 0.0F;
}

} // namespace DuelClock

void DuelTimer::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> DuelTimer::StartUp() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    if (const Gameplay::LinkContainer* links = Gameplay::LinkContainer::Instance()) {
        _rings = dynamic_cast<RingHexSystemModel*>(links->RingHexSystemModel.Get());
    }
    if (RingHexSystemModel* rings = _rings.Get()) {
        rings->OnPlayZoneFall.Subscribe({this, &DuelTimer::OnPlayZoneFall});
        rings->OnStopZoneFall.Subscribe({this, &DuelTimer::OnStopZoneFall});
    }
    // Update does nothing until this is set. The limit is read right after it with no wait
    // between, so Update never sees a session with an unset limit.
    _gameSession = GameSession::Instance();
    _duelResurrectSuddenDeathTime = DuelClock::SuddenDeathTime();
}

void DuelTimer::OnDestroy() {
    // The reference is null when the rings were never found or are already gone, and then there is
    // nothing to unsubscribe.
    if (RingHexSystemModel* rings = _rings.Get()) {
        rings->OnPlayZoneFall.Unsubscribe({this, &DuelTimer::OnPlayZoneFall});
        rings->OnStopZoneFall.Unsubscribe({this, &DuelTimer::OnStopZoneFall});
    }
}

void DuelTimer::Update() {
    const GameSession* session = _gameSession.Get();
    if (!session) {
        return;
    }
    const Engine::Color color = _isGroundFall ? GroundFallColor : Engine::Color::white;
    if (_timerImage) {
        _timerImage->setColor(color);
    }
    if (_timerText) {
        _timerText->setColor(color);
    }
    const float limit = _duelResurrectSuddenDeathTime;
    const float elapsed = session->DuelResurrectSuddenDeathTime();
    if (!session->IsDuelResurrectSuddenDeath()) {
        // Drops the fraction: with a limit of 120 and 59.5 s elapsed, 60.5 s are left and the
        // value is 60.
        const int value = static_cast<int>(std::trunc(limit - elapsed));
        // Lets the events below fire on a change of value rather than on each frame.
        if (value == _currentTime) {
            return;
        }
        _currentTime = value;
        if (value == 60) {
            On60SecondsLeft.Invoke();
        }
        if (value == 30) {
            On30SecondsLeft.Invoke();
        }
        // Past zero (sudden death switched off in the balance) the clock only holds 0.
        if (value <= 10 && value >= 0) {
            // The lower bound matters because Show resets _currentTime to 0: a value of -1 then
            // differs again on the next frame and would raise the event over and over.
            OnLess10SecondsLeft.Invoke(value);
        }
        Show();
        return;
    }
    // Sudden death: the last value holds for its first second, then 60 s count down.
    if (elapsed > limit + 1) {
        // The 62 makes the count open on 60: with a limit of 120, an elapsed time of 121.5 gives
        // 60.5, shown as 60. The value drops to 0 once more than 181 s have elapsed.
        const int value = static_cast<int>(std::trunc(limit + 62 - elapsed));
        if (value == _currentTime) {
            return;
        }
        _currentTime = value;
    }
    Show();
}

void DuelTimer::Show() {
    // Clamps the stored value and not just the text, so the comparison in Update works against
    // what is on screen.
    if (_currentTime < 1) {
        _currentTime = 0;
    }
    if (_timerText) {
        _timerText->setText(std::to_string(_currentTime));
    }
}

DuelGameEventsTriggerHandler::DuelGameEventsTriggerHandler(Engine::MonoBehaviour& runner)
    : _runner(runner), _counter(CounterPath) {
    // Initialize goes through the runner, so the runner must be set first; the initialiser list
    // above does that.
    StartCoroutine(Initialize());
}

DuelGameEventsTriggerHandler::~DuelGameEventsTriggerHandler() {
    Dispose();
}

Engine::TaskHandle DuelGameEventsTriggerHandler::StartCoroutine(Engine::Task<> task) {
    Engine::MonoBehaviour* runner = _runner.Get();
    // If the runner is already gone the task is dropped and the caller gets an empty handle.
    return runner ? runner->StartCoroutine(std::move(task)) : Engine::TaskHandle();
}

// Can be called early and again by the destructor; the flag makes the second call do nothing.
void DuelGameEventsTriggerHandler::Dispose() {
    if (_disposed) {
        return;
    }
    _disposed = true;
    if (Engine::MonoBehaviour* runner = _runner.Get()) {
        // The coroutines use this object's members, so they must stop before it goes away. The
        // call acts on the runner as a whole, not only on the coroutines started here.
        runner->StopAllCoroutines();
    }
    for (const auto& agent : _agents) {
        if (agent) {
            agent->OnKnockDown.Unsubscribe({this, &DuelGameEventsTriggerHandler::OnKnockDown});
        }
    }
    _agents.clear();
    _counter.Release();
}

int DuelGameEventsTriggerHandler::GetTime() {
    // Rounds to nearest, so 30.4 s left already counts as 30. Past the limit the result is
    // negative, which the countdown uses to find its end.
    return static_cast<int>(std::nearbyint(DuelClock::SuddenDeathTime() - DuelClock::Elapsed()));
}

void DuelGameEventsTriggerHandler::Play(const char* soundId) {
    HudSound::PlayOneShot(soundId);
}

Engine::Task<> DuelGameEventsTriggerHandler::Initialize() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    // Each cue waits on its own, so a long wait for one does not delay another.
    StartCoroutine(SuddenDeath());
    StartCoroutine(SuddenDeathCountdown());
    StartCoroutine(Jingle30());
    StartCoroutine(Jingle60());
    StartCoroutine(FirstDeath());
}

Engine::Task<> DuelGameEventsTriggerHandler::Jingle60() {
    // The first test is on T itself: a balance with T at or below 60 plays at once.
    for (float left = DuelClock::SuddenDeathTime(); left > 60;) {
        co_await Engine::NextFrame();
        // Truncates the elapsed time instead of rounding what is left: with a limit of 120, 59.9 s
        // elapsed still gives 61, and the jingle plays at 60.
        left = DuelClock::SuddenDeathTime() - std::trunc(DuelClock::Elapsed());
    }
    Play(Jingle60Path);
}

Engine::Task<> DuelGameEventsTriggerHandler::Jingle30() {
    for (float left = DuelClock::SuddenDeathTime(); left > 30;) {
        co_await Engine::NextFrame();
        left = static_cast<float>(GetTime());
    }
    Play(Jingle30Path);
}

Engine::Task<> DuelGameEventsTriggerHandler::SuddenDeath() {
    for (float left = DuelClock::SuddenDeathTime(); left > 0;) {
        co_await Engine::NextFrame();
        // Rounding lets this reach 0 up to half a second before the limit.
        left = static_cast<float>(GetTime());
    }
    Play(SuddenDeathPath);
}

Engine::Task<> DuelGameEventsTriggerHandler::SuddenDeathCountdown() {
    for (float left = DuelClock::SuddenDeathTime(); left > 11;) {
        co_await Engine::NextFrame();
        left = static_cast<float>(GetTime());
    }
    // The loop ends when the time left rounds to 11, just under 11.5 s, so this wait starts the
    // counter at about 11 s.
    co_await Engine::WaitForSeconds(0.5);
    // A build without the sound banks has no counter to tick.
    if (!Engine::AudioSystem::HasEvent(CounterPath)) {
        co_return;
    }
    _counter.Play();
    // Gives the counter a moment to start before IsPlaying is tested; a sound not yet reported as
    // playing would end the wait at once.
    co_await Engine::WaitForSeconds(0.1);
    // Ends when the sound finishes, the session is lost or the match leaves InProgress. Otherwise
    // it ends when the rounded time reaches -4, about 3.5 s past the limit.
    Engine::WaitUntil ended([this] {
        const GameSession* session = GameSession::Instance();
        return !_counter.IsPlaying() || !session || session->State.Get() > GameSessionState::InProgress ||
               GetTime() < -3;
    });
    co_await ended;
    _counter.Stop(true);
}

Engine::Task<> DuelGameEventsTriggerHandler::FirstDeath() {
    // Agents are collected once the session is past PreStart; a player who joins later is not
    // added.
    Engine::WaitUntil started(
        [] { return !GameSession::Instance() || GameSession::Instance()->State.Get() > GameSessionState::PreStart; });
    co_await started;
    GameSession* session = GameSession::Instance();
    if (!session) {
        co_return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        const auto* player = dynamic_cast<Player*>(avatar);
        auto* agent = player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
        if (agent) {
            agent->OnKnockDown.Subscribe({this, &DuelGameEventsTriggerHandler::OnKnockDown});
            // Remembered so that Dispose can unsubscribe from the same agents; ones destroyed
            // meanwhile are skipped there.
            _agents.emplace_back(agent);
        }
    }
}

// Plays for every knock-down the subscribed agents report, whichever duellist it is.
void DuelGameEventsTriggerHandler::OnKnockDown(const Gameplay::Model::DeathData& /*data*/) {
    Play(KnockDownPath);
}

} // namespace VT
