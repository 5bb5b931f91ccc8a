#pragma once

// Turns match events into announcer requests: the greeting, the match's beginning, the local avatar's kills
// and streaks, the results, the duel's sudden death and the countdown to it. Its waits run as tasks of the
// announcer that owns it.

#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>

namespace VT {
class GameSession;
class InfoPanel;
class MessagesController;
class Player;
enum class DamageReason : std::int32_t;
} // namespace VT

namespace VT::Gameplay::View::CommentatorSystem {

class Commentator;

class CommentatorMediator {
public:
    static constexpr float CountdownStart = 11.0F;
    static constexpr float DuelResultDelay = 2.3F;
    static constexpr float TutorialDuelResultDelay = 6.8F;
    static constexpr float OvertimeDelay = 0.5F;

    explicit CommentatorMediator(Commentator& commentator);
    CommentatorMediator(const CommentatorMediator&) = delete;
    CommentatorMediator& operator=(const CommentatorMediator&) = delete;
    ~CommentatorMediator();

    void BindEvents();
    void UnbindEvents();
    void Clear() { UnbindEvents(); }
    void Kill(const std::string& param);
    void KillStreak(const std::string& param);
    void StreakTest();
    bool IsBound() const { return _bound; }

private:
    Engine::Task<> WaitForMatch();
    Engine::Task<> MatchStartWatcher(bool wasPreStart);
    Engine::Task<> FreezeWatcher(bool wasFrozen);
    Engine::Task<> Countdown();
    Engine::Task<> DuelResult(std::string status);
    Engine::Task<> Overtime();

    void OnPlace(int place);
    void OnDuelEndGame(std::string status);
    void OnKillStreak(std::uint32_t attackerId, std::int32_t killCount, DamageReason reason);
    void OnGameFinished();
    void OnSuddenDeath();
    std::int32_t Mode() const;

    Commentator& _commentator;
    Engine::Ref<InfoPanel> _infoPanel;
    Engine::Ref<GameSession> _gameSession;
    Engine::Ref<MessagesController> _messagesController;
    Engine::Ref<Player> _player;
    std::int32_t _streakTest = 0;
    bool _bound = false;
    bool _suddenDeathBound = false;
};

} // namespace VT::Gameplay::View::CommentatorSystem
