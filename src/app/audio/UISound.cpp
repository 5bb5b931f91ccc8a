/*
 * Plays interface sounds by id from a table of audio events. Start indexes the table and registers
 * the first component as the shared instance, which UISoundPlayer looks up on each call and
 * forwards to. One-shots pass through a set of used ids that LateUpdate empties, while looping
 * sounds use the table's own event instances. SoundManager works apart from this, on the master
 * bus.
 */
#include "app/audio/UISound.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"

namespace VT {

namespace {
Engine::PerWorld<Engine::Ref<UISound>> s_instance;
} // namespace

UISound* UISound::Instance() {
    return s_instance->Get();
}

void UISound::Start() {
    for (std::size_t i = 0; i < _audioEvents.size(); ++i) {
        // Stores positions in the table, so entries must not be moved or removed after this. For a
        // repeated id emplace keeps the first entry.
        _events.emplace(_audioEvents[i].SoundId, i);
    }
    if (s_instance->Get()) {
        KLogger::LogError("Duplicate instance of UISound singleton!");
        return;
    }
    s_instance = this;
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void UISound::LateUpdate() {
    if (!_alreadyUsedIds.empty()) {
        _alreadyUsedIds.clear();
    }
}

void UISound::OnDestroy() {
    // A duplicate that goes away must not unregister the instance in use.
    if (s_instance->Get() == this) {
        s_instance = nullptr;
    }
    for (AudioParameter& parameter : _audioEvents) {
        parameter.Event.Release();
    }
}

// The pointer leads into _audioEvents and holds only while that vector is not resized.
AudioEvent* UISound::GetEvent(std::string_view id) {
    auto found = _events.find(id);
    if (found == _events.end() || _audioEvents[found->second].Event.EventPath.empty()) {
        return nullptr;
    }
    return &_audioEvents[found->second].Event;
}

void UISound::Play(std::string_view id) {
    if (AudioEvent* event = GetEvent(id)) {
        event->Play();
    }
}

void UISound::PlayOneShot(std::string_view id) {
    // If three buttons ask for ui_click_button in one frame, the first insertion succeeds and
    // plays, and the other two return here. After LateUpdate the id can play again.
    if (!_alreadyUsedIds.emplace(id).second) {
        return;
    }
    if (AudioEvent* event = GetEvent(id)) {
        event->PlayOneShot();
    }
}

void UISound::TriggerCue(std::string_view id) {
    if (AudioEvent* event = GetEvent(id)) {
        event->TriggerCue();
    }
}

void UISound::Stop(std::string_view id) {
    if (AudioEvent* event = GetEvent(id)) {
        event->Stop(true);
    }
}

void UISound::Stop() {
    for (AudioParameter& parameter : _audioEvents) {
        // Cuts off at once, while stopping by id lets the sound fade.
        parameter.Event.Stop(false);
    }
}

void UISoundPlayer::Play(std::string_view id) {
    if (UISound* sound = UISound::Instance()) {
        // Goes to the one-shot, so the once-per-frame limit applies; PlayLoop bypasses it and uses
        // the reusable instance.
        sound->PlayOneShot(id);
    }
}

void UISoundPlayer::PlayLoop(std::string_view id) {
    if (UISound* sound = UISound::Instance()) {
        sound->Play(id);
    }
}

void UISoundPlayer::StopLoop(std::string_view id) {
    if (UISound* sound = UISound::Instance()) {
        // Passes a cue instead of stopping, so the event can play its own ending; if the cue is
        // refused, AudioEvent fades it out.
        sound->TriggerCue(id);
    }
}

void UISoundPlayer::Stop(std::string_view id) {
    if (UISound* sound = UISound::Instance()) {
        sound->Stop(id);
    }
}

void UISoundPlayer::TriggerCue(std::string_view id) {
    if (UISound* sound = UISound::Instance()) {
        sound->TriggerCue(id);
    }
}

void SoundManager::Start() {
    if (Engine::AudioSystem::GetBus("bus:/", _masterBus) != Engine::AudioResult::Ok) {
        KLogger::LogError("[Audio] the master bus was not found");
    }
}

void SoundManager::Mute() {
    _masterBus.SetVolume(0.0F);
}

void SoundManager::Unmute() {
    // Sets full volume rather than restoring an earlier level.
    _masterBus.SetVolume(1.0F);
}

void SoundManager::Restart() {
    _masterBus.SetPaused(true);
    _masterBus.SetPaused(false);
}

} // namespace VT
