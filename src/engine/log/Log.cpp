#include "engine/log/Log.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>

namespace Engine {
namespace {

struct State {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    std::ofstream file;
    std::vector<Log::Redactor> redactors;
    std::map<int, Log::Listener> listeners;
    int nextListener = 1;
};

State& GetState() {
    static State state;
    return state;
}

} // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Verbose:
        return "Verbose";
    case LogLevel::Info:
        return "Info";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Error:
        return "Error";
    case LogLevel::Exception:
        return "Exception";
    }
    return "Unknown";
}

void Log::Write(LogLevel level, std::string_view message) {
    State& s = GetState();
    std::vector<Listener> listeners;
    LogEntry entry{level, std::string(message)};
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minimum) {
            return;
        }
        for (const auto& redact : s.redactors) {
            redact(entry.Message);
        }
        if (s.toStderr) {
            std::fprintf(stderr, "[%s] %s\n", ToString(level).data(), entry.Message.c_str());
        }
        if (s.file.is_open()) {
            s.file << '[' << ToString(level) << "] " << entry.Message << '\n';
            s.file.flush();
        }
        listeners.reserve(s.listeners.size());
        for (const auto& [id, listener] : s.listeners) {
            listeners.push_back(listener);
        }
    }
    // Outside the lock: a listener may log in turn.
    for (const auto& listener : listeners) {
        listener(entry);
    }
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(GetState().mutex);
    GetState().minimum = level;
}

LogLevel Log::MinimumLevel() {
    std::lock_guard lock(GetState().mutex);
    return GetState().minimum;
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(GetState().mutex);
    GetState().toStderr = enabled;
}

bool Log::SetLogFile(const std::string& path) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) {
        s.file.close();
    }
    if (path.empty()) {
        return true;
    }
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::AddRedactor(Redactor redactor) {
    std::lock_guard lock(GetState().mutex);
    GetState().redactors.push_back(std::move(redactor));
}

void Log::AddSecret(std::string secret) {
    if (secret.empty()) {
        return;
    }
    AddRedactor([secret = std::move(secret)](std::string& message) {
        for (auto pos = message.find(secret); pos != std::string::npos; pos = message.find(secret, pos + 3)) {
            message.replace(pos, secret.size(), "***");
        }
    });
}

void Log::ClearRedactors() {
    std::lock_guard lock(GetState().mutex);
    GetState().redactors.clear();
}

int Log::AddListener(Listener listener) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    int id = s.nextListener++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(GetState().mutex);
    GetState().listeners.erase(id);
}

LogCapture::LogCapture() {
    _id = Log::AddListener([this](const LogEntry& entry) {
        std::lock_guard lock(_mutex);
        _entries.push_back(entry);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(_id);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (const auto& e : _entries) {
        if (e.Message.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (const auto& e : _entries) {
        if (e.Level == level && e.Message.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::size_t n = 0;
    for (const auto& e : _entries) {
        n += e.Level == level ? 1 : 0;
    }
    return n;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> messages;
    for (const auto& e : _entries) {
        if (e.Level == level) {
            messages.push_back(e.Message);
        }
    }
    return messages;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

} // namespace Engine
