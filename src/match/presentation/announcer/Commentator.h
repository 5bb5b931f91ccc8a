#pragma once

// The announcer: short voice lines over a match. Requests are queued by the weight of their trigger, stale
// ones are dropped, one line plays at a time with a short pause after it, and the heaviest waiting line
// always goes next. Which match events ask for which lines is the mediator's.

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Gameplay::View::CommentatorSystem {

class CommentatorMediator;

enum class Trigger : std::int32_t {
    GREETING = 0,
    MATCH_BEGIN = 1,
    VOIDTIDE = 2,
    RUNE = 3,
    DUEL = 4,
    TEAMMATE_FALL = 5,
    KILL = 6,
    KILL_STREAK = 7,
    MATCH_RESULT = 8,
    SUDDEN_DEATH = 9,
    COUNTDOWN = 10,
};

enum class Reciever : std::int32_t { PERSONAL = 0, TEAM = 1, GLOBAL = 2 };

struct TrackData {
    std::string Id;
    std::string Event;
};

struct TriggerData {
    VT::Gameplay::View::CommentatorSystem::Trigger Trigger = VT::Gameplay::View::CommentatorSystem::Trigger::GREETING;
    VT::Gameplay::View::CommentatorSystem::Reciever Reciever =
        VT::Gameplay::View::CommentatorSystem::Reciever::PERSONAL;
    std::int32_t Weight = 0;
    std::vector<TrackData> Tracks;
};

// One request.
class CommentatorMessage {
public:
    static constexpr std::string_view RandomTrack = "empty";

    CommentatorMessage(TriggerData data, std::string param, float startAt)
        : _data(std::move(data)), _startAt(startAt), _param(std::move(param)) {}

    void Play();
    bool IsPlaying() const { return _audioEvent.IsPlaying(); }
    bool IsActual(float waitTimeLimit) const;
    void Clear() { _audioEvent.Release(); }
    Trigger GetTrigger() const { return _data.Trigger; }
    const std::string& Param() const { return _param; }
    std::string GetRandom() const;
    std::string GetById(const std::string& audioId) const;

private:
    TriggerData _data;
    AudioEvent _audioEvent;
    float _startAt = 0;
    std::string _param;
};

class Commentator : public Engine::MonoBehaviour {
public:
    static constexpr float LIFE_TIME = 8.0F;
    static constexpr float PLAYING_DELAY = 0.5F;
    static constexpr std::size_t Queues = 5;

    Commentator();
    ~Commentator() override;

    // The trigger table (each trigger once), read on creation.
    std::vector<TriggerData> _triggers;

    void Comment(Trigger trigger, const std::string& param);
    void ForceComment(Trigger trigger, const std::string& param, bool ignoreQueue);
    void LockQueue(bool isLock) { _lockQueue = isLock; }
    void ClearQueueBuffer();
    void Test() { Comment(Trigger::GREETING, std::string(CommentatorMessage::RandomTrack)); }
    void TestKillStreak();

    bool IsLocked() const { return _lock; }
    std::size_t Waiting() const;
    CommentatorMediator* Mediator() const { return _mediator.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Register(Trigger trigger, const std::string& param);
    void RunCommentator();
    Engine::Task<> PlayLine(std::shared_ptr<CommentatorMessage> message);
    Engine::Task<> PlayForced(std::shared_ptr<CommentatorMessage> message);

    bool _lock = false;
    std::map<Trigger, TriggerData> _lookup;
    std::vector<std::deque<std::shared_ptr<CommentatorMessage>>> _messages;
    std::unique_ptr<CommentatorMediator> _mediator;
    bool _lockQueue = false;
};

} // namespace VT::Gameplay::View::CommentatorSystem
