/*
 * Gathers formatted log entries in a memory buffer and passes them to a text file in larger
 * pieces. Putin opens the file and hooks a listener into the engine's log; from then on each
 * message goes through Write, which appends to the buffer under the mutex. The buffer reaches the
 * stream when it is full, on Flush, when Putin switches files and on Close. The path and the
 * current instance are kept per world, outside the component. LogSettings is separate and only
 * changes logging levels.
 */
#include "platform/device/Logging.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tween/Tweens.h"

#include <cstdio>

namespace VT {

namespace {
struct LoggingStatics {
    std::string Path;
    Engine::Ref<Logging> Instance;
};
Engine::PerWorld<LoggingStatics> s_statics;

std::string_view TypeName(Engine::LogLevel level) {
    switch (level) {
    case Engine::LogLevel::Warning:
        return "Warning";
    case Engine::LogLevel::Error:
        return "Error";
    case Engine::LogLevel::Exception:
        return "Exception";
    default:
        return "Log";
    }
}

// The general date-and-time form of the ru-RU culture.
std::string Stamp(const DateTime& utc) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %d:%02d:%02d", utc.Day(), utc.Month(), utc.Year(), utc.Hour(),
                  utc.Minute(), utc.Second());
    return text;
}
} // namespace

// Once OnDestroy has cleared the reference, the next call builds a new object, which writes
// nothing until its own Putin.
Logging* Logging::GetOrCreate() {
    if (Logging* logging = s_statics->Instance.Get()) {
        return logging;
    }
    Engine::GameObject& object = Engine::GameObject::Create("Logging");
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(object);
    Logging* logging = object.AddComponent<Logging>();
    s_statics->Instance = logging;
    return logging;
}

std::string Logging::Path() {
    return s_statics->Path;
}

std::string Logging::FormatEntry(std::string_view stamp, std::string_view type, std::string_view message,
                                 std::string_view stackTrace) {
    std::string entry = "[" + std::string(stamp) + "] " + std::string(type) + " - " + std::string(message) + "\n";
    if (!stackTrace.empty()) {
        entry += std::string(stackTrace) + "\n";
    }
    return entry;
}

void Logging::Putin(const std::string& path) {
    {
        std::lock_guard lock(_mutex);
        if (_log) {
            // What is still buffered belongs to the old file, so it is written there before the
            // switch.
            _log->write(_buffer.data(), static_cast<std::streamsize>(_buffer.size()));
            _buffer.clear();
            _log->close();
        }
        _log = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
        // A file that cannot be opened leaves _log null, which makes Write and Flush do nothing.
        if (!*_log) {
            _log.reset();
        }
        s_statics->Path = path;
    }
    // The listener stays across file switches; adding it again on a second Putin would write each
    // message twice.
    if (!_isLogCallbackRegistered) {
        _isLogCallbackRegistered = true;
        _listener = Engine::Log::AddListener(
            [this](const Engine::LogEntry& entry) { Write(TypeName(entry.Level), entry.Message, {}); });
    }
}

void Logging::Write(std::string_view type, std::string_view message, std::string_view stackTrace) {
    // I/O threads log too: the file is written under the lock.
    std::lock_guard lock(_mutex);
    if (!_log) {
        return;
    }
    _buffer += FormatEntry(Stamp(DateTime::UtcNow()), type, message, stackTrace);
    // With entries of 34 bytes the eighth brings the buffer to 272, past 256, and all eight are
    // written together.
    if (_buffer.size() >= BufferSize) {
        _log->write(_buffer.data(), static_cast<std::streamsize>(_buffer.size()));
        _buffer.clear();
    }
}

void Logging::Flush() {
    std::lock_guard lock(_mutex);
    if (_log) {
        _log->write(_buffer.data(), static_cast<std::streamsize>(_buffer.size()));
        _buffer.clear();
        _log->flush();
    }
}

void Logging::DirectLog(std::string_view message) {
    Write("Log", message, {});
    Flush();
}

void Logging::Close() {
    // The listener captures this, so it is removed before the file is closed and the object goes.
    if (_isLogCallbackRegistered) {
        Engine::Log::RemoveListener(_listener);
        _isLogCallbackRegistered = false;
    }
    // Flush takes the mutex itself and std::mutex is not recursive, so it must run before the lock
    // below.
    Flush();
    std::lock_guard lock(_mutex);
    if (_log) {
        _log->close();
        _log.reset();
    }
}

void Logging::OnDestroy() {
    if (s_statics->Instance.Get() == this) {
        s_statics->Instance = nullptr;
        s_statics->Path.clear();
    }
    Close();
}

void LogSettings::Start() {
    // The level is remembered before it is lowered, since OnDestroy puts this value back.
    _loggingLevel = Engine::AudioSystem::LoggingLevel();
    _started = true;
    Engine::AudioSystem::SetLoggingLevel(Engine::AudioLoggingLevel::Error);
    Engine::Tweens::Init(false, true, Engine::LogBehaviour::ErrorsOnly);
}

void LogSettings::OnDestroy() {
    // Without Start the field still holds its default, Warning, which was never the level in use.
    if (_started) {
        Engine::AudioSystem::SetLoggingLevel(_loggingLevel);
    }
}

} // namespace VT
