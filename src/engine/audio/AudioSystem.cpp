/*
 * Simulates event playback as data: slots hold instance records, and handles find them by slot
 * number and generation. Registration and creation first go through EnsureBound, which puts Update
 * on the frame loop; Update then moves live, unpaused instances along their timelines and frees a
 * slot once its instance is both released and stopped. Buses and VCAs are looked up by path on
 * each call and feed into pausing and the effective volume. State, recorder and loop hook are kept
 * per world, and starts, stops and other changes are appended to the recorder.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioStarts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/perworld/PerWorld.h"
#include "engine/time/LoopHook.h"
#include "engine/time/PlayerLoop.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

// The recorder befriends this struct, so the file-local helpers can append while other callers get
// read access and Clear.
struct AudioRecorderAccess {
    static void Append(AudioRecord record) { AudioSystem::Recorder()._records.push_back(std::move(record)); }
};

namespace {

struct InstanceRecord {
    // Goes up by one each time CreateInstance takes the slot, so a handle to the slot's earlier
    // user no longer matches.
    std::uint32_t Generation = 0;
    bool Alive = false;
    // A copy taken at creation: registering the path again changes later instances, not this one.
    AudioEventDescription Description;
    PlaybackState State = PlaybackState::Stopped;
    float Position = 0.0F;
    // Seconds of fade remaining; it has meaning only in the Stopping state.
    float FadeLeft = 0.0F;
    bool Paused = false;
    bool Released = false;
    // May be set before the sustain point is reached, in which case playback runs straight through
    // it.
    bool CueTriggered = false;
    float Volume = 1.0F;
    // The last known place. It stays as it is when there is no attached object to copy from.
    Vector3 Position3D;
    Ref<const GameObject> Attached;
    // Seeded with the event's defaults; the set of names is fixed from then on, and only the
    // values change.
    std::map<std::string, float, std::less<>> Parameters;
};

// Shared by buses and VCAs; for a VCA only the volume is used.
struct MixerNode {
    float Volume = 1.0F;
    bool Paused = false;
    bool Mute = false;
};

struct AudioState {
    std::map<std::string, AudioEventDescription, std::less<>> Events;
    // The master bus is part of the initial value, so it exists before any registration and again
    // after Reset.
    std::map<std::string, MixerNode, std::less<>> Buses{{"bus:/", MixerNode{}}};
    std::map<std::string, MixerNode, std::less<>> Vcas;
    std::map<std::string, float, std::less<>> Globals;
    std::vector<InstanceRecord> Slots;
    // Indices into Slots of records that are no longer alive, reused last in, first out.
    std::vector<std::uint32_t> FreeSlots;
    AudioRecorder* Recorder = nullptr;
    double Clock = 0;
    AudioLoggingLevel LoggingLevel = AudioLoggingLevel::Warning;
};

AudioState& State() {
    static PerWorld<AudioState> state;
    return state.Get();
}

// Puts the audio pass on the current frame loop; a new loop (a new test runtime) is noticed and starts from
// a clean mixer.
void EnsureBound() {
    static PerWorld<Detail::LoopHook> hook;
    static PerWorld<bool> everBound;
    if (hook->Bound() || !PlayerLoop::Current()) {
        return;
    }
    // The first binding keeps what is already in the state; only a later one, on a new loop, wipes
    // it. Reset leaves the hook and everBound alone because they live outside AudioState.
    if (everBound) {
        AudioSystem::Reset();
    }
    everBound = true;
    hook->Ensure(PlayerLoopPhase::LateUpdate, 3000, [] { AudioSystem::Update(Time::unscaledDeltaTime()); });
}

bool HasPrefix(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Gives null for a slot out of range, a freed slot or an old generation. Example: slot 2 is first
// used with generation 1 and then reused with 2, so the handle (2, 1) finds nothing. Live
// generations start at 1, so the default handle (0, 0) matches nothing either. The pointer goes
// into a vector: do not hold it across CreateInstance, which may grow Slots.
InstanceRecord* Find(std::uint32_t slot, std::uint32_t generation) {
    AudioState& state = State();
    if (slot >= state.Slots.size()) {
        return nullptr;
    }
    InstanceRecord& record = state.Slots[slot];
    return record.Alive && record.Generation == generation ? &record : nullptr;
}

void Record(AudioRecord::Kind kind, const InstanceRecord& instance, std::string parameter = {}, float value = 0.0F,
            StopMode mode = StopMode::Immediate) {
    AudioRecord record;
    record.kind = kind;
    record.path = instance.Description.path;
    // The clock moves only in Update, so records written between two updates carry the same time.
    record.time = State().Clock;
    record.position = instance.Position3D;
    if (const GameObject* attached = instance.Attached.Get()) {
        record.attachedInstanceId = attached->GetInstanceID();
    }
    record.parameter = std::move(parameter);
    record.value = value;
    record.stopMode = mode;
    AudioRecorderAccess::Append(std::move(record));
}

// The bus and every bus above it, e.g. "bus:/Music/Jingles", "bus:/Music", "bus:/".
std::vector<const MixerNode*> BusChain(std::string_view path) {
    std::vector<const MixerNode*> chain;
    const AudioState& state = State();
    std::string current(path);
    for (;;) {
        // An unregistered level is skipped, but the levels above it still count.
        if (auto found = state.Buses.find(current); found != state.Buses.end()) {
            chain.push_back(&found->second);
        }
        if (current == "bus:/") {
            break;
        }
        const auto slash = current.find_last_of('/');
        // Each round cuts the last segment. "bus:/Music/Jingles" has its last slash at 10 and
        // becomes "bus:/Music"; there the slash is at 4, which leaves "bus:" and is turned into
        // the master path below. A path with no slash, or one before index 4, goes straight to the
        // master, so the loop ends for any input.
        current = slash == std::string::npos || slash < 4 ? std::string("bus:/") : current.substr(0, slash);
        if (current == "bus:") {
            current = "bus:/";
        }
    }
    return chain;
}

// A pause on the instance or on any bus of its chain is enough; clearing one does not resume
// playback while another is still set.
bool ChainPaused(const InstanceRecord& instance) {
    if (instance.Paused) {
        return true;
    }
    for (const MixerNode* bus : BusChain(instance.Description.bus)) {
        if (bus->Paused) {
            return true;
        }
    }
    return false;
}

// Looks at the state alone: a paused instance still counts as playing, while one that is fading
// out does not.
bool Playing(const InstanceRecord& instance) {
    return instance.State == PlaybackState::Playing || instance.State == PlaybackState::Sustaining ||
           instance.State == PlaybackState::Starting;
}

// Called after each change that may finish an instance, in either order of stop and release. The
// Alive test keeps a slot from entering the free list twice, which would give two instances the
// same slot.
void FreeIfDone(std::uint32_t slot) {
    AudioState& state = State();
    InstanceRecord& record = state.Slots[slot];
    if (record.Alive && record.Released && record.State == PlaybackState::Stopped) {
        record.Alive = false;
        record.Attached = nullptr;
        state.FreeSlots.push_back(slot);
    }
}

// Rewinds and clears the cue, so a restarted event holds at its sustain point again. Volume,
// parameters and pause are kept: an instance started while paused waits at 0.
void StartRecord(InstanceRecord& instance, AudioRecord::Kind kind) {
    instance.Position = 0.0F;
    instance.CueTriggered = false;
    instance.State = PlaybackState::Playing;
    // The position is refreshed before recording so that the record shows where the object is now,
    // not where the last update saw it.
    if (const GameObject* attached = instance.Attached.Get()) {
        instance.Position3D = attached->transform().position();
    }
    Record(kind, instance);
}

} // namespace

std::string_view ToString(AudioResult result) {
    switch (result) {
    case AudioResult::Ok:
        return "Ok";
    case AudioResult::EventNotFound:
        return "EventNotFound";
    case AudioResult::InvalidHandle:
        return "InvalidHandle";
    case AudioResult::ParameterNotFound:
        return "ParameterNotFound";
    case AudioResult::BusNotFound:
        return "BusNotFound";
    case AudioResult::VcaNotFound:
        return "VcaNotFound";
    case AudioResult::NoCue:
        return "NoCue";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "?";
}

// Instances.

bool EventInstance::IsValid() const {
    return Find(_slot, _generation) != nullptr;
}

std::string EventInstance::Path() const {
    const InstanceRecord* record = Find(_slot, _generation);
    return record ? record->Description.path : std::string();
}

AudioResult EventInstance::Start() {
    InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    StartRecord(*record, AudioRecord::Kind::Started);
    return AudioResult::Ok;
}

AudioResult EventInstance::Stop(StopMode mode) {
    InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    // Stopping a stopped instance succeeds without a record, so stop records match stops that had
    // something to end.
    if (record->State == PlaybackState::Stopped) {
        return AudioResult::Ok;
    }
    // Recorded before FreeIfDone, which drops the attachment the record takes its object id from.
    Record(AudioRecord::Kind::Stopped, *record, {}, 0.0F, mode);
    if (mode == StopMode::AllowFadeout && record->Description.fadeOut > 0.0F) {
        record->State = PlaybackState::Stopping;
        // Update counts this down. With a fade of 0.5 and steps of 0.2 it goes 0.3, 0.1, -0.1, so
        // the third update stops the instance.
        record->FadeLeft = record->Description.fadeOut;
    } else {
        record->State = PlaybackState::Stopped;
        FreeIfDone(_slot);
    }
    return AudioResult::Ok;
}

AudioResult EventInstance::TriggerCue() {
    InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    if (record->Description.sustainPoint < 0.0F) {
        return AudioResult::NoCue;
    }
    // The flag stays set until the next start. Without it, Update would hold again at once, since
    // the position is still at or past the sustain point when playback resumes.
    record->CueTriggered = true;
    if (record->State == PlaybackState::Sustaining) {
        record->State = PlaybackState::Playing;
    }
    Record(AudioRecord::Kind::CueTriggered, *record);
    return AudioResult::Ok;
}

AudioResult EventInstance::Release() {
    InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    // Repeated releases of a live instance succeed but are recorded once. A playing instance stays
    // valid after this and is freed when it stops.
    if (!record->Released) {
        record->Released = true;
        Record(AudioRecord::Kind::Released, *record);
    }
    FreeIfDone(_slot);
    return AudioResult::Ok;
}

AudioResult EventInstance::SetParameter(std::string_view name, float value) {
    InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    // Only names authored on the event are accepted; an unknown one is logged and does not create
    // an entry.
    auto found = record->Parameters.find(name);
    if (found == record->Parameters.end()) {
        Log::Error("[Audio] " + record->Description.path + " has no parameter '" + std::string(name) + "'");
        return AudioResult::ParameterNotFound;
    }
    found->second = value;
    Record(AudioRecord::Kind::ParameterSet, *record, std::string(name), value);
    return AudioResult::Ok;
}

AudioResult EventInstance::GetParameter(std::string_view name, float& value) const {
    const InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    auto found = record->Parameters.find(name);
    if (found == record->Parameters.end()) {
        // Unlike the setter this does not log, and it leaves the output untouched.
        return AudioResult::ParameterNotFound;
    }
    value = found->second;
    return AudioResult::Ok;
}

AudioResult EventInstance::GetPlaybackState(PlaybackState& state) const {
    const InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        // The output is written even for an invalid handle, so a caller that ignores the result
        // still reads Stopped.
        state = PlaybackState::Stopped;
        return AudioResult::InvalidHandle;
    }
    state = record->State;
    return AudioResult::Ok;
}

bool EventInstance::IsPlaying() const {
    const InstanceRecord* record = Find(_slot, _generation);
    return record && Playing(*record);
}

AudioResult EventInstance::SetPaused(bool paused) {
    InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    record->Paused = paused;
    return AudioResult::Ok;
}

AudioResult EventInstance::SetVolume(float volume) {
    InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    // Negative volumes become 0; there is no upper limit, so values above 1 amplify.
    record->Volume = std::max(volume, 0.0F);
    return AudioResult::Ok;
}

AudioResult EventInstance::GetVolume(float& volume) const {
    const InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    volume = record->Volume;
    return AudioResult::Ok;
}

AudioResult EventInstance::Set3DAttributes(const Vector3& position) {
    InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    // Holds only for an unattached instance: with an attached object the next update overwrites
    // it.
    record->Position3D = position;
    return AudioResult::Ok;
}

AudioResult EventInstance::Get3DAttributes(Vector3& position) const {
    const InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    position = record->Position3D;
    return AudioResult::Ok;
}

AudioResult EventInstance::AttachTo(const GameObject* gameObject) {
    InstanceRecord* record = Find(_slot, _generation);
    if (!record) {
        return AudioResult::InvalidHandle;
    }
    // Detaching with null leaves the instance at its last position. Attaching copies the position
    // at once, so it can be read before the next update.
    record->Attached = gameObject;
    if (gameObject) {
        record->Position3D = gameObject->transform().position();
    }
    return AudioResult::Ok;
}

float EventInstance::timelinePosition() const {
    const InstanceRecord* record = Find(_slot, _generation);
    return record ? record->Position : 0.0F;
}

// Buses and VCAs.

namespace {
MixerNode* FindBus(std::string_view path) {
    auto& buses = State().Buses;
    auto found = buses.find(path);
    return found != buses.end() ? &found->second : nullptr;
}
MixerNode* FindVca(std::string_view path) {
    auto& vcas = State().Vcas;
    auto found = vcas.find(path);
    return found != vcas.end() ? &found->second : nullptr;
}
} // namespace

// The handle stores just the path and looks the bus up each time, so it turns invalid after Reset
// and valid again once the same path is registered.
bool Bus::IsValid() const {
    return FindBus(_path) != nullptr;
}
AudioResult Bus::SetVolume(float volume) {
    MixerNode* bus = FindBus(_path);
    if (!bus) {
        return AudioResult::BusNotFound;
    }
    bus->Volume = std::max(volume, 0.0F);
    return AudioResult::Ok;
}
AudioResult Bus::GetVolume(float& volume) const {
    const MixerNode* bus = FindBus(_path);
    if (!bus) {
        return AudioResult::BusNotFound;
    }
    volume = bus->Volume;
    return AudioResult::Ok;
}
AudioResult Bus::SetPaused(bool paused) {
    MixerNode* bus = FindBus(_path);
    if (!bus) {
        return AudioResult::BusNotFound;
    }
    bus->Paused = paused;
    return AudioResult::Ok;
}
AudioResult Bus::GetPaused(bool& paused) const {
    const MixerNode* bus = FindBus(_path);
    if (!bus) {
        return AudioResult::BusNotFound;
    }
    paused = bus->Paused;
    return AudioResult::Ok;
}
AudioResult Bus::SetMute(bool mute) {
    MixerNode* bus = FindBus(_path);
    if (!bus) {
        return AudioResult::BusNotFound;
    }
    bus->Mute = mute;
    return AudioResult::Ok;
}
AudioResult Bus::GetMute(bool& mute) const {
    const MixerNode* bus = FindBus(_path);
    if (!bus) {
        return AudioResult::BusNotFound;
    }
    mute = bus->Mute;
    return AudioResult::Ok;
}
AudioResult Bus::StopAllEvents(StopMode mode) {
    if (!FindBus(_path)) {
        return AudioResult::BusNotFound;
    }
    AudioState& state = State();
    for (std::uint32_t slot = 0; slot < state.Slots.size(); ++slot) {
        InstanceRecord& record = state.Slots[slot];
        if (!record.Alive) {
            continue;
        }
        const std::string& bus = record.Description.bus;
        const bool routed = _path == "bus:/" || bus == _path || HasPrefix(bus, _path + "/");
        if (routed) {
            // Going through the handle gives the same fade, record and slot release as a single
            // stop. Stop never grows Slots, so the references here stay valid.
            EventInstance(slot, record.Generation).Stop(mode);
        }
    }
    return AudioResult::Ok;
}

bool Vca::IsValid() const {
    return FindVca(_path) != nullptr;
}
AudioResult Vca::SetVolume(float volume) {
    MixerNode* vca = FindVca(_path);
    if (!vca) {
        return AudioResult::VcaNotFound;
    }
    vca->Volume = std::max(volume, 0.0F);
    return AudioResult::Ok;
}
AudioResult Vca::GetVolume(float& volume) const {
    const MixerNode* vca = FindVca(_path);
    if (!vca) {
        return AudioResult::VcaNotFound;
    }
    volume = vca->Volume;
    return AudioResult::Ok;
}

// Recorder.

int AudioRecorder::Count(AudioRecord::Kind kind, std::string_view path) const {
    return static_cast<int>(std::count_if(_records.begin(), _records.end(),
                                          [&](const AudioRecord& r) { return r.kind == kind && r.path == path; }));
}

int AudioRecorder::Played(std::string_view path) const {
    // A one-shot is recorded as OneShot and not also as Started, so the sum counts no play twice.
    return Count(AudioRecord::Kind::Started, path) + Count(AudioRecord::Kind::OneShot, path);
}

std::vector<std::string> AudioRecorder::PlayedPaths() const {
    std::vector<std::string> paths;
    for (const AudioRecord& record : _records) {
        // The search through the paths gathered so far drops repeats and keeps first-play order.
        if ((record.kind == AudioRecord::Kind::Started || record.kind == AudioRecord::Kind::OneShot) &&
            std::find(paths.begin(), paths.end(), record.path) == paths.end()) {
            paths.push_back(record.path);
        }
    }
    return paths;
}

// The system.

bool AudioSystem::RegisterEvent(AudioEventDescription description) {
    EnsureBound();
    if (!HasPrefix(description.path, "event:/") && !HasPrefix(description.path, "snapshot:/")) {
        Log::Error("[Audio] '" + description.path + "' is not an event or snapshot path");
        return false;
    }
    std::string path = description.path;
    // Instances already created play on with their own copy of the old description.
    State().Events[path] = std::move(description);
    return true;
}

bool AudioSystem::RegisterBus(std::string path) {
    EnsureBound();
    if (!HasPrefix(path, "bus:/")) {
        Log::Error("[Audio] '" + path + "' is not a bus path");
        return false;
    }
    // Registering a bus again keeps its volume, pause and mute, where an event would be replaced.
    State().Buses.try_emplace(std::move(path));
    return true;
}

bool AudioSystem::RegisterVca(std::string path) {
    EnsureBound();
    if (!HasPrefix(path, "vca:/")) {
        Log::Error("[Audio] '" + path + "' is not a VCA path");
        return false;
    }
    State().Vcas.try_emplace(std::move(path));
    return true;
}

bool AudioSystem::HasEvent(std::string_view path) {
    // Even a query binds first: on a new loop the old registrations must be gone before the answer
    // is read.
    EnsureBound();
    return State().Events.find(path) != State().Events.end();
}

AudioResult AudioSystem::CreateInstance(std::string_view path, EventInstance& instance) {
    EnsureBound();
    // Cleared before the lookup, so a failed call leaves an empty handle and not the caller's
    // previous one.
    instance = EventInstance();
    AudioState& state = State();
    auto found = state.Events.find(path);
    if (found == state.Events.end()) {
        Log::Error("[Audio] Event not found: " + std::string(path));
        return AudioResult::EventNotFound;
    }
    std::uint32_t slot = 0;
    if (!state.FreeSlots.empty()) {
        slot = state.FreeSlots.back();
        state.FreeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(state.Slots.size());
        state.Slots.emplace_back();
    }
    // Taken only after the possible emplace_back, which can move the records.
    InstanceRecord& record = state.Slots[slot];
    // Saved before the record is overwritten, since the fresh InstanceRecord starts again at
    // generation 0.
    const std::uint32_t generation = record.Generation + 1;
    record = InstanceRecord();
    record.Generation = generation;
    record.Alive = true;
    // The new instance is in the Stopped state and leaves no record until it is started.
    record.Description = found->second;
    record.Parameters = found->second.parameters;
    instance = EventInstance(slot, generation);
    return AudioResult::Ok;
}

namespace AudioStarts {

Event<void(std::string path)>& OfEmitters() {
    // Kept apart from AudioState, so Reset does not remove the handlers.
    static PerWorld<Event<void(std::string)>> emitters;
    return *emitters;
}

Event<void(std::string path)>& OfOneShots() {
    static PerWorld<Event<void(std::string)>> oneShots;
    return *oneShots;
}

} // namespace AudioStarts

namespace {

// The path is copied only for a listener: a one-shot with none costs no allocation.
void NotifyOneShot(std::string_view path) {
    const Event<void(std::string)>& started = AudioStarts::OfOneShots();
    if (!started.Empty()) {
        started.Invoke(std::string(path));
    }
}

} // namespace

AudioResult AudioSystem::PlayOneShot(std::string_view path, const Vector3& position) {
    EventInstance instance;
    if (AudioResult result = CreateInstance(path, instance); result != AudioResult::Ok) {
        return result;
    }
    // The instance was created just above, so Find cannot give null here.
    InstanceRecord& record = *Find(instance._slot, instance._generation);
    record.Position3D = position;
    StartRecord(record, AudioRecord::Kind::OneShot);
    // Set directly, so no Released record is written, and only after the start: a release while
    // still Stopped would free the slot before it played. Update frees the slot when the sound
    // ends.
    record.Released = true;
    // Comes last because a handler may create instances, which can move Slots and leave the record
    // reference dangling.
    NotifyOneShot(path);
    return AudioResult::Ok;
}

AudioResult AudioSystem::PlayOneShotAttached(std::string_view path, const GameObject& gameObject) {
    EventInstance instance;
    if (AudioResult result = CreateInstance(path, instance); result != AudioResult::Ok) {
        return result;
    }
    InstanceRecord& record = *Find(instance._slot, instance._generation);
    record.Attached = &gameObject;
    // No position is set beforehand, as StartRecord reads it from the attached object.
    StartRecord(record, AudioRecord::Kind::OneShot);
    record.Released = true;
    NotifyOneShot(path);
    return AudioResult::Ok;
}

AudioResult AudioSystem::GetBus(std::string_view path, Bus& bus) {
    EnsureBound();
    if (!FindBus(path)) {
        Log::Error("[Audio] Bus not found: " + std::string(path));
        bus = Bus();
        return AudioResult::BusNotFound;
    }
    bus = Bus(std::string(path));
    return AudioResult::Ok;
}

AudioResult AudioSystem::GetVca(std::string_view path, Vca& vca) {
    EnsureBound();
    if (!FindVca(path)) {
        Log::Error("[Audio] VCA not found: " + std::string(path));
        vca = Vca();
        return AudioResult::VcaNotFound;
    }
    vca = Vca(std::string(path));
    return AudioResult::Ok;
}

void AudioSystem::SetGlobalParameter(std::string_view name, float value) {
    EnsureBound();
    auto& globals = State().Globals;
    if (auto found = globals.find(name); found != globals.end()) {
        found->second = value;
    } else {
        // Globals need no registration: the first set creates the name. Instance parameters of the
        // same name are not affected.
        globals.emplace(std::string(name), value);
    }
    // The record has an empty path, which tells a global change from one made on an instance.
    AudioRecord record;
    record.kind = AudioRecord::Kind::ParameterSet;
    record.time = State().Clock;
    record.parameter = std::string(name);
    record.value = value;
    AudioRecorderAccess::Append(std::move(record));
}

float AudioSystem::GetGlobalParameter(std::string_view name) {
    EnsureBound();
    const auto& globals = State().Globals;
    auto found = globals.find(name);
    return found != globals.end() ? found->second : 0.0F;
}

int AudioSystem::PlayingCount(std::string_view path) {
    EnsureBound();
    int count = 0;
    for (const InstanceRecord& record : State().Slots) {
        if (record.Alive && record.Description.path == path && Playing(record)) {
            ++count;
        }
    }
    return count;
}

// Example: instance 0.5, its bus 0.8, the master 0.5 and one VCA at 0.5 give 0.1. A mute anywhere
// in the chain gives 0 at once. Pausing and a running fade do not change the result.
float AudioSystem::EffectiveVolume(const EventInstance& instance) {
    const InstanceRecord* record = Find(instance._slot, instance._generation);
    if (!record) {
        return 0.0F;
    }
    float volume = record->Volume;
    for (const MixerNode* bus : BusChain(record->Description.bus)) {
        if (bus->Mute) {
            return 0.0F;
        }
        volume *= bus->Volume;
    }
    for (const std::string& path : record->Description.vcas) {
        // A VCA named by the event but not registered is skipped, which is the same as a volume of
        // 1.
        if (const MixerNode* vca = FindVca(path)) {
            volume *= vca->Volume;
        }
    }
    return volume;
}

AudioRecorder& AudioSystem::Recorder() {
    static PerWorld<AudioRecorder> recorder;
    return recorder.Get();
}

void AudioSystem::Update(float realDeltaTime) {
    AudioState& state = State();
    state.Clock += realDeltaTime;
    for (std::uint32_t slot = 0; slot < state.Slots.size(); ++slot) {
        InstanceRecord& record = state.Slots[slot];
        if (!record.Alive) {
            continue;
        }
        // Done before the pause test, so a paused instance still follows its object.
        if (const GameObject* attached = record.Attached.Get()) {
            record.Position3D = attached->transform().position();
        }
        // A pause freezes the timeline and also a fade, so a paused instance in Stopping stays
        // there until it is resumed.
        if (ChainPaused(record)) {
            continue;
        }
        switch (record.State) {
        case PlaybackState::Stopping:
            record.FadeLeft -= realDeltaTime;
            if (record.FadeLeft <= 0.0F) {
                record.State = PlaybackState::Stopped;
            }
            break;
        case PlaybackState::Playing:
        case PlaybackState::Starting: {
            record.State = PlaybackState::Playing;
            record.Position += realDeltaTime;
            const AudioEventDescription& d = record.Description;
            // The sustain point is tested before the length, so a long step that passes both still
            // holds. With a sustain point of 2, a step of 0.25 from 1.9 is pulled back to 2.
            if (d.sustainPoint >= 0.0F && !record.CueTriggered && record.Position >= d.sustainPoint) {
                record.Position = d.sustainPoint;
                record.State = PlaybackState::Sustaining;
            } else if (d.length > 0.0F && record.Position >= d.length) {
                // Clamped to the authored end: with a length of 1, a step from 0.9 to 1.15
                // finishes at 1. Ended is written only here, not for a stop or a finished fade.
                record.Position = d.length;
                record.State = PlaybackState::Stopped;
                Record(AudioRecord::Kind::Ended, record);
            }
            break;
        }
        case PlaybackState::Sustaining:
        // Sustaining waits for TriggerCue or a stop and does not advance.
        case PlaybackState::Stopped:
            break;
        }
        FreeIfDone(slot);
    }
}

AudioLoggingLevel AudioSystem::LoggingLevel() {
    return State().LoggingLevel;
}

void AudioSystem::SetLoggingLevel(AudioLoggingLevel level) {
    State().LoggingLevel = level;
}

void AudioSystem::Reset() {
    State() = AudioState();
    // The recorder is held outside AudioState and has to be cleared separately.
    Recorder().Clear();
}

} // namespace Engine
