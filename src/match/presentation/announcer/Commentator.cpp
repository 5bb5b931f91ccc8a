/*
 * Turns a trigger and a parameter into a playing audio event. Comment puts a message into a queue,
 * RunCommentator takes the next one out, and PlayLine holds _lock until that line is over and then
 * calls RunCommentator again, so the queues drain without a per-frame update. ForceComment goes
 * around the queues and leaves _lock as it is. Awake fills the lookup that both paths read, and
 * Start creates the mediator that makes the requests.
 */
#include "match/presentation/announcer/Commentator.h"

#include "engine/math/Random.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/presentation/announcer/CommentatorMediator.h"

#include <algorithm>

namespace VT::Gameplay::View::CommentatorSystem {

bool CommentatorMessage::IsActual(float waitTimeLimit) const {
    return Engine::Time::unscaledTime() - _startAt < waitTimeLimit;
}

std::string CommentatorMessage::GetRandom() const {
    if (_data.Tracks.empty()) {
        return {};
    }
    const int index = Engine::Random::Range(0, static_cast<int>(_data.Tracks.size()));
    return _data.Tracks[static_cast<std::size_t>(index)].Event;
}

std::string CommentatorMessage::GetById(const std::string& audioId) const {
    for (const TrackData& track : _data.Tracks) {
        if (track.Id == audioId && !track.Event.empty()) {
            return track.Event;
        }
    }
    return {};
}

void CommentatorMessage::Play() {
    // An unknown id gives an empty track and no sound, but a queued message still goes through
    // both fixed waits of PlayLine before the next one starts.
    const std::string track = _param == RandomTrack ? GetRandom() : GetById(_param);
    if (track.empty()) {
        return;
    }
    _audioEvent.EventPath = track;
    _audioEvent.Play();
}

Commentator::Commentator() : _messages(Queues) {}

Commentator::~Commentator() = default;

void Commentator::Awake() {
    for (const TriggerData& data : _triggers) {
        // emplace keeps the first row of a trigger and ignores a later duplicate.
        _lookup.emplace(data.Trigger, data);
    }
}

void Commentator::Start() {
    _mediator = std::make_unique<CommentatorMediator>(*this);
}

void Commentator::OnDestroy() {
    if (_mediator) {
        _mediator->UnbindEvents();
    }
    for (auto& queue : _messages) {
        for (const auto& message : queue) {
            message->Clear();
        }
        queue.clear();
    }
}

void Commentator::Comment(Trigger trigger, const std::string& param) {
    if (!_lockQueue) {
        Register(trigger, param);
    }
}

void Commentator::Register(Trigger trigger, const std::string& param) {
    if (const auto found = _lookup.find(trigger); found != _lookup.end()) {
        // The weight is used as a queue index, so it is clamped to 0 to 4; a weight of 7 would
        // land in queue 4.
        const std::int32_t weight = std::clamp(found->second.Weight, 0, static_cast<std::int32_t>(Queues) - 1);
        _messages[static_cast<std::size_t>(weight)].push_back(
            std::make_shared<CommentatorMessage>(found->second, param, Engine::Time::unscaledTime()));
    }
    RunCommentator();
}

void Commentator::RunCommentator() {
    if (_lock) {
        return;
    }
    // The test comes before the decrement, so the body sees 4 down to 0 and the unsigned counter
    // never wraps inside it.
    for (std::size_t weight = Queues; weight-- > 0;) {
        auto& queue = _messages[weight];
        while (!queue.empty()) {
            std::shared_ptr<CommentatorMessage> message = queue.front();
            queue.pop_front();
            // Age is checked only when a message is taken out: one requested at second 10 is
            // dropped if its turn comes at 18 or later.
            if (!message->IsActual(LIFE_TIME)) {
                message->Clear();
                continue;
            }
            StartCoroutine(PlayLine(std::move(message)));
            return;
        }
    }
}

Engine::Task<> Commentator::PlayLine(std::shared_ptr<CommentatorMessage> message) {
    _lock = true;
    message->Play();
    // IsPlaying is first asked after this wait, so a line that hasn't begun to sound yet isn't
    // taken for a finished one.
    co_await Engine::WaitForSeconds(0.1);
    Engine::WaitUntil ended([message] { return !message->IsPlaying(); });
    co_await ended;
    message->Clear();
    co_await Engine::WaitForSeconds(PLAYING_DELAY);
    // The lock has to open first, since RunCommentator returns at once while it is held.
    _lock = false;
    RunCommentator();
}

// Unlike Comment, this ignores _lockQueue. With ignoreQueue set, the line can also sound over a
// queued one; without it, the request is dropped while a queued line holds the lock.
void Commentator::ForceComment(Trigger trigger, const std::string& param, bool ignoreQueue) {
    if (_lock && !ignoreQueue) {
        return;
    }
    const auto found = _lookup.find(trigger);
    if (found == _lookup.end()) {
        return;
    }
    StartCoroutine(
        PlayForced(std::make_shared<CommentatorMessage>(found->second, param, Engine::Time::unscaledTime())));
}

Engine::Task<> Commentator::PlayForced(std::shared_ptr<CommentatorMessage> message) {
    message->Play();
    co_await Engine::WaitForSeconds(0.1);
    Engine::WaitUntil ended([message] { return !message->IsPlaying(); });
    co_await ended;
    message->Clear();
}

// Only waiting messages are dropped. The one being played has already left its queue and is kept
// alive by its coroutine.
void Commentator::ClearQueueBuffer() {
    for (auto& queue : _messages) {
        for (const auto& message : queue) {
            message->Clear();
        }
    }
    _messages.assign(Queues, {});
}

void Commentator::TestKillStreak() {
    if (_mediator) {
        _mediator->StreakTest();
    }
}

std::size_t Commentator::Waiting() const {
    std::size_t count = 0;
    for (const auto& queue : _messages) {
        count += queue.size();
    }
    return count;
}

} // namespace VT::Gameplay::View::CommentatorSystem
