#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

// A stand-in for an audio middleware runtime. Sounds are authored events addressed by path ("event:/..."),
// mixed through buses ("bus:/...") and VCAs ("vca:/..."); snapshots ("snapshot:/...") are events that change
// the mix while they play. Headless: nothing is heard. Instances keep their playback state on the real
// (unscaled) clock, so an event stops by itself when its authored length has passed, and every start, stop,
// cue, parameter change and release is written to the recorder that tests read.

enum class AudioResult : int {
    Ok = 0,
    EventNotFound,
    InvalidHandle,
    ParameterNotFound,
    BusNotFound,
    VcaNotFound,
    // A cue triggered on an event authored without a sustain point.
    NoCue
};
std::string_view ToString(AudioResult result);

// How much of its own the runtime writes to the log. Errors are always written; the stand-in has nothing
// below them to write, so the level is only kept.
enum class AudioLoggingLevel : int { None = 0, Error = 1, Warning = 2, Log = 3 };

enum class PlaybackState : int { Playing = 0, Sustaining = 1, Stopped = 2, Starting = 3, Stopping = 4 };
enum class StopMode : int { AllowFadeout = 0, Immediate = 1 };

// What the sound designer authored for one event.
struct AudioEventDescription {
    std::string path;
    // Seconds of sound; 0 or less plays until stopped (a loop).
    float length = 0.0F;
    // Playback holds at this time (seconds) until the cue is triggered; negative: no sustain point.
    float sustainPoint = -1.0F;
    // Seconds a stop that allows a fade-out takes.
    float fadeOut = 0.0F;
    std::string bus = "bus:/";
    std::vector<std::string> vcas;
    // Local parameters with their default values.
    std::map<std::string, float, std::less<>> parameters;
};

// A handle to one playing (or prepared) event. Copies refer to the same instance. Operations on a released
// and finished instance, or on an empty handle, give InvalidHandle.
class EventInstance {
public:
    EventInstance() = default;

    bool IsValid() const;
    // The event's path; empty for an invalid handle.
    std::string Path() const;

    // Starts from the beginning (also when already playing).
    AudioResult Start();
    AudioResult Stop(StopMode mode);
    // Releases the sustain point; NoCue (nothing recorded) for an event authored without one.
    AudioResult TriggerCue();
    // The instance goes away once stopped (at once when it is stopped already).
    AudioResult Release();
    AudioResult SetParameter(std::string_view name, float value);
    AudioResult GetParameter(std::string_view name, float& value) const;
    AudioResult GetPlaybackState(PlaybackState& state) const;
    // Playing, sustaining or starting.
    bool IsPlaying() const;
    AudioResult SetPaused(bool paused);
    AudioResult SetVolume(float volume);
    AudioResult GetVolume(float& volume) const;
    AudioResult Set3DAttributes(const Vector3& position);
    AudioResult Get3DAttributes(Vector3& position) const;
    // The instance follows the object's position; none detaches it.
    AudioResult AttachTo(const GameObject* gameObject);
    // Seconds played.
    float timelinePosition() const;

    friend bool operator==(const EventInstance& a, const EventInstance& b) {
        return a._slot == b._slot && a._generation == b._generation;
    }

private:
    friend class AudioSystem;
    friend class Bus;
    EventInstance(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

class Bus {
public:
    Bus() = default;
    bool IsValid() const;
    const std::string& path() const { return _path; }
    AudioResult SetVolume(float volume);
    AudioResult GetVolume(float& volume) const;
    AudioResult SetPaused(bool paused);
    AudioResult GetPaused(bool& paused) const;
    AudioResult SetMute(bool mute);
    AudioResult GetMute(bool& mute) const;
    // Stops every instance routed to this bus or one below it.
    AudioResult StopAllEvents(StopMode mode);

private:
    friend class AudioSystem;
    explicit Bus(std::string path) : _path(std::move(path)) {}
    std::string _path;
};

class Vca {
public:
    Vca() = default;
    bool IsValid() const;
    const std::string& path() const { return _path; }
    AudioResult SetVolume(float volume);
    AudioResult GetVolume(float& volume) const;

private:
    friend class AudioSystem;
    explicit Vca(std::string path) : _path(std::move(path)) {}
    std::string _path;
};

// One line of the recorder.
struct AudioRecord {
    enum class Kind : int { Started, Stopped, Ended, CueTriggered, ParameterSet, Released, OneShot };
    Kind kind = Kind::Started;
    std::string path;
    // Real seconds since the audio system was bound to the frame loop.
    double time = 0;
    Vector3 position;
    // The object a one-shot or instance is attached to; 0 when none.
    int attachedInstanceId = 0;
    std::string parameter;
    float value = 0.0F;
    StopMode stopMode = StopMode::Immediate;
};

class AudioRecorder {
public:
    const std::vector<AudioRecord>& records() const { return _records; }
    int Count(AudioRecord::Kind kind, std::string_view path) const;
    // Starts of instances plus one-shots of the path.
    int Played(std::string_view path) const;
    // Paths in the order of their first start or one-shot.
    std::vector<std::string> PlayedPaths() const;
    void Clear() { _records.clear(); }

private:
    friend struct AudioRecorderAccess;
    std::vector<AudioRecord> _records;
};

class AudioSystem {
public:
    // Authored data. A path that does not begin with "event:/" or "snapshot:/" (events), "bus:/" or "vca:/"
    // is refused (logged). Registering again replaces the description. The master bus "bus:/" always exists.
    static bool RegisterEvent(AudioEventDescription description);
    static bool RegisterBus(std::string path);
    static bool RegisterVca(std::string path);
    static bool HasEvent(std::string_view path);

    // EventNotFound (logged) for a path that is not registered; `instance` is then invalid.
    static AudioResult CreateInstance(std::string_view path, EventInstance& instance);
    // Fire and forget: created, placed, started and released at once.
    static AudioResult PlayOneShot(std::string_view path, const Vector3& position = Vector3::zero);
    static AudioResult PlayOneShotAttached(std::string_view path, const GameObject& gameObject);

    static AudioResult GetBus(std::string_view path, Bus& bus);
    static AudioResult GetVca(std::string_view path, Vca& vca);
    static void SetGlobalParameter(std::string_view name, float value);
    // 0 for a name never set.
    static float GetGlobalParameter(std::string_view name);

    // Instances of the path that are playing (starting, playing or sustaining).
    static int PlayingCount(std::string_view path);
    static bool IsPlaying(std::string_view path) { return PlayingCount(path) > 0; }
    // Instance volume times its bus chain and its VCAs; 0 while muted.
    static float EffectiveVolume(const EventInstance& instance);
    static AudioRecorder& Recorder();

    static AudioLoggingLevel LoggingLevel();
    static void SetLoggingLevel(AudioLoggingLevel level);

    // Advances playback; the frame loop calls it after LateUpdate (it binds on first use).
    static void Update(float realDeltaTime);
    // Forgets every instance, registration, setting and record.
    static void Reset();
};

} // namespace Engine
