#pragma once

#include "core/util/TextFormat.h"
#include "engine/log/Log.h"

#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {
class Object;
}

namespace VT {

namespace Detail {
// Writes the formatted text; a malformed format still writes its text and the arguments, so the entry
// is never lost.
void WriteFormatted(Engine::LogLevel level, std::string_view format, std::span<const std::string> args);
template <class... A> void WriteFormat(Engine::LogLevel level, std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        WriteFormatted(level, format, {});
    } else {
        const std::string texts[] = {ToDisplayText(args)...};
        WriteFormatted(level, format, texts);
    }
}
} // namespace Detail

// The one entry point through which game code writes to the log. It adds nothing of its own: component
// tags such as "[Service]" are part of the caller's message. The engine log has no slot for a context
// object, so the context overloads write the message alone.
class KLogger {
public:
    static void Log(std::string_view message) { Engine::Log::Write(Engine::LogLevel::Info, message); }
    static void Log(std::string_view message, const Engine::Object* /*context*/) { Log(message); }
    template <class... A> static void LogFormat(std::string_view format, const A&... args) {
        Detail::WriteFormat(Engine::LogLevel::Info, format, args...);
    }

    static void LogWarning(std::string_view message) { Engine::Log::Write(Engine::LogLevel::Warning, message); }
    static void LogWarning(std::string_view message, const Engine::Object* /*context*/) { LogWarning(message); }
    template <class... A> static void LogWarningFormat(std::string_view format, const A&... args) {
        Detail::WriteFormat(Engine::LogLevel::Warning, format, args...);
    }

    static void LogError(std::string_view message) { Engine::Log::Write(Engine::LogLevel::Error, message); }
    static void LogError(std::string_view message, const Engine::Object* /*context*/) { LogError(message); }
    // "{0}", "{1}", ... are replaced by the texts of the arguments in order.
    template <class... A> static void LogErrorFormat(std::string_view format, const A&... args) {
        Detail::WriteFormat(Engine::LogLevel::Error, format, args...);
    }
    template <class... A>
    static void LogErrorFormat(const Engine::Object* /*context*/, std::string_view format, const A&... args) {
        Detail::WriteFormat(Engine::LogLevel::Error, format, args...);
    }

    // An exception entry: the exception's type and message ("std::runtime_error: boom").
    static void LogException(const std::exception& exception);
    static void LogException(std::exception_ptr exception);
    static void LogException(const std::exception& exception, const Engine::Object* /*context*/) {
        LogException(exception);
    }
    static void LogException(std::exception_ptr exception, const Engine::Object* /*context*/) {
        LogException(std::move(exception));
    }

    // An information entry under a tag: "tag: message".
    static void LogWithTag(std::string_view tag, std::string_view message);

    // The text of an exception entry.
    static std::string ExceptionText(std::exception_ptr exception);
};

// The log's verbosity. The game never switches the log itself off: whatever the setting, warnings, errors and
// exceptions are written, so a failure the system logs is always visible (only a tester's developer option
// silences the whole log).
class Logger {
public:
    // The environment variable that sets the verbosity: "verbose", "info", "warning" or "error".
    static constexpr const char* VerbositySetting = "VT_LOG_LEVEL";

    // Whether informational entries are written.
    static bool ShowLogs();
    // False drops informational entries (verbosity Warning); true writes them again (verbosity Info).
    static void SetShowLogs(bool show);

    static Engine::LogLevel Verbosity();
    // The lowest level written; a level above Error is taken as Error.
    static void SetVerbosity(Engine::LogLevel level);
    // Applies the VerbositySetting variable when it is set; an unknown value is logged and ignored.
    // False when the value was unknown.
    static bool ApplyVerbositySetting();
};

class LogExtensions {
public:
    static void LogError(std::string_view text) { KLogger::LogError(text); }
    // The text with its first character in upper case (simple Unicode case mapping) and every other
    // character unchanged. Empty text stays empty.
    static std::string ToTitleCase(std::string_view text);
};

} // namespace VT
