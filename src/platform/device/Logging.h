#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/MonoBehaviour.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace VT {

// Copies every message of the engine's log into a text file for diagnostics; idle until Putin names the
// file. Each entry: "[" UTC time as day.month.year 24-hour time "] " type " - " message, a line break, and
// the stack trace on its own lines when there is one.
class Logging : public Engine::MonoBehaviour {
public:
    static constexpr std::size_t BufferSize = 256;

    // The logger's object ("Logging"), kept across scene loads; made on first use.
    static Logging* GetOrCreate();
    // The file in use; empty at start and after a soft reset.
    static std::string Path();

    // Truncates and opens the file (flushing and closing the one open) and starts following the log.
    void Putin(const std::string& path);
    void Flush();
    // One entry of type Log, flushed at once; nothing before Putin.
    void DirectLog(std::string_view message);

    // The entry as written, without the time stamp's clock: for one message.
    static std::string FormatEntry(std::string_view stamp, std::string_view type, std::string_view message,
                                   std::string_view stackTrace);

protected:
    void OnDestroy() override;

private:
    void Write(std::string_view type, std::string_view message, std::string_view stackTrace);
    void Close();

    std::mutex _mutex;
    std::unique_ptr<std::ofstream> _log;
    std::string _buffer;
    int _listener = -1;
    bool _isLogCallbackRegistered = false;
};

// Quiets the audio runtime's and the tween library's own logging to errors while its scene lasts.
class LogSettings : public Engine::MonoBehaviour {
public:
    Engine::AudioLoggingLevel RememberedLevel() const { return _loggingLevel; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::AudioLoggingLevel _loggingLevel = Engine::AudioLoggingLevel::Warning;
    bool _started = false;
};

} // namespace VT
