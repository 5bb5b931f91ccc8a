#pragma once

#include "app/audio/AudioEvent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/MonoBehaviour.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

// The interface sounds by id ("ui_click_button", "ui_menu_app"), kept across scene loads until a soft
// reset. A one-shot id plays at most once per frame, so a burst of buttons and animation events in one
// frame is heard once. An id not in the table, or with an empty path, does nothing.
class UISound : public Engine::MonoBehaviour {
public:
    static UISound* Instance();

    // The table; ids must be unique. Set before the component starts.
    std::vector<AudioParameter> _audioEvents;

    void Play(std::string_view id);
    void PlayOneShot(std::string_view id);
    void TriggerCue(std::string_view id);
    void Stop(std::string_view id);
    // Stops every event of the table at once (the component's own source).
    void Stop();
    AudioEvent* GetEvent(std::string_view id);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::map<std::string, std::size_t, std::less<>> _events;
    std::set<std::string, std::less<>> _alreadyUsedIds;
};

// What scene buttons and animation events call; nothing while there is no UISound.
class UISoundPlayer : public Engine::MonoBehaviour {
public:
    void Play(std::string_view id);
    void PlayLoop(std::string_view id);
    void StopLoop(std::string_view id);
    void Stop(std::string_view id);
    void TriggerCue(std::string_view id);
};

// Mutes, unmutes and restarts the master bus "bus:/".
class SoundManager : public Engine::MonoBehaviour {
public:
    void Mute();
    void Unmute();
    // Pauses and resumes everything routed to the master bus.
    void Restart();

protected:
    void Start() override;

private:
    Engine::Bus _masterBus;
};

} // namespace VT
