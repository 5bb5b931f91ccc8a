/*
 * Plays sounds by event path for a whole world and drops repeats within one frame. Both play
 * methods call NewFrame first, which empties the two sets once the frame count has moved, and then
 * pass a request on if its key is new to its set.
 */
#include "match/presentation/audio/OneShotPlayer.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace VT {

AOneShotPlayer& OneShotPlayer::Ensure() {
    if (AOneShotPlayer* existing = AOneShotPlayer::Instance()) {
        return *existing;
    }
    return *Engine::GameObject::Create("OneShotPlayer").AddComponent<OneShotPlayer>();
}

void OneShotPlayer::Awake() {
    AOneShotPlayer::Awake();
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void OneShotPlayer::NewFrame() {
    const std::int64_t frame = Engine::Time::frameCount();
    if (frame != _frame) {
        _frame = frame;
        _alreadyUsedIds.clear();
        _alreadyUsedAttachedIds.clear();
    }
}

void OneShotPlayer::PlayAttached(const std::string& soundId, Engine::GameObject& object) {
    NewFrame();
    // The key pairs the object with the path, so in one frame two objects may each play the same
    // path, while one object asking twice is heard once.
    if (_alreadyUsedAttachedIds.emplace(static_cast<std::int64_t>(object.GetInstanceID()), soundId).second) {
        Engine::AudioSystem::PlayOneShotAttached(soundId, object);
    }
}

void OneShotPlayer::PlayAt(const std::string& soundId, Engine::Vector3 position, float duration) {
    NewFrame();
    // A timed sound is its own instance each time; only the fire-and-forget ones collapse.
    if (duration > 0 || _alreadyUsedIds.insert(soundId).second) {
        AOneShotPlayer::PlayAt(soundId, position, duration);
    }
}

} // namespace VT
