#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel : std::uint8_t { Verbose = 0, Info = 1, Warning = 2, Error = 3, Exception = 4 };

std::string_view ToString(LogLevel level);

// One log entry as the sinks receive it, after redaction.
struct LogEntry {
    LogLevel Level;
    std::string Message;
};

// The engine's log sink: every log line of the process passes through here. It writes to stderr and,
// when configured, to a log file; listeners (tests, on-screen loggers) see every entry. Redaction hooks
// run before anything is written, so secrets never reach a sink. Thread-safe: I/O threads log too.
class Log {
public:
    using Redactor = std::function<void(std::string& message)>;
    using Listener = std::function<void(const LogEntry& entry)>;

    static void Write(LogLevel level, std::string_view message);
    static void Verbose(std::string_view message) { Write(LogLevel::Verbose, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Entries below this level are dropped (default Info).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    // The whole output, on by default: while off every entry is dropped before any sink or listener sees it.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    static void SetStderrEnabled(bool enabled);
    // Opens (appends to) the log file; an empty path closes it. Returns false when it cannot be opened.
    static bool SetLogFile(const std::string& path);

    // Redactors are applied in the order added to every message.
    static void AddRedactor(Redactor redactor);
    // Replaces the secret in later messages with "***": every occurrence of one of ShortSecret characters
    // or more, and a shorter one wherever it stands as a whole word (not inside a longer run of letters,
    // digits, '-' and '_'), so that it does not mask ordinary text. Each secret is kept once, however
    // often it is added; empty secrets are ignored. Longer secrets are masked first.
    static constexpr std::size_t ShortSecret = 8;
    static void AddSecret(std::string secret);
    // The secret-value masking alone, as Write applies it.
    static void RedactSecrets(std::string& message);
    // Whether the text shows the secret where AddSecret would mask it.
    static bool Reveals(std::string_view text, std::string_view secret);
    static std::size_t SecretCount();
    // Drops the redactors and the secrets.
    static void ClearRedactors();

    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Collects log entries for the lifetime of the object; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(LogLevel level) const;
    // The messages of the entries of that level, in order.
    std::vector<std::string> Messages(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
    int _id;
};

} // namespace Engine
