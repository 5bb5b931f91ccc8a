#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace Engine {
namespace {

// Longer secrets first, so that a secret inside another is not masked before the longer one.
struct LongerFirst {
    bool operator()(const std::string& a, const std::string& b) const {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    }
};

// A listener and the calls to it still running: removal waits for them, so an owner that removes its
// listener and is destroyed never gets a late call from another thread.
struct ListenerSlot {
    Log::Listener listener;
    int running = 0;
};

struct State {
    std::mutex mutex;
    std::condition_variable listenerIdle;
    std::set<std::string, LongerFirst> secrets;
    // The secrets by their first SecretPrefix bytes, so that a line costs one look-up per position rather
    // than one search per secret; the shorter ones (and any with the mask's '*') are searched for always.
    std::unordered_map<std::uint32_t, std::vector<const std::string*>> byPrefix;
    std::vector<const std::string*> unindexed;
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    std::ofstream file;
    std::vector<Log::Redactor> redactors;
    std::map<int, std::shared_ptr<ListenerSlot>> listeners;
    int nextListener = 1;
};

State& GetState() {
    static State state;
    return state;
}

// Outside the state's lock: a switched-off log costs one load per line.
std::atomic<bool> g_enabled{true};

// Listener calls the current thread is inside: a listener that logs or removes a listener in turn must
// not wait for itself.
thread_local int t_listenerDepth = 0;

// A line's copy and its listeners, kept by each thread from one line to the next so that a line allocates
// nothing once the room fits it; a line logged from a listener (nested) takes its own.
struct LineRoom {
    LogEntry Entry{LogLevel::Info, {}};
    std::vector<std::shared_ptr<ListenerSlot>> Listeners;
};
// A thread's room once it is gone: a line logged while the thread's or the program's objects are destroyed
// takes its own.
enum class RoomState : std::uint8_t { NotMade, Made, Gone };
thread_local RoomState t_roomState = RoomState::NotMade;
struct KeptLineRoom : LineRoom {
    KeptLineRoom() { t_roomState = RoomState::Made; }
    ~KeptLineRoom() { t_roomState = RoomState::Gone; }
};
thread_local KeptLineRoom t_lineRoom;
// Past this a line's room is given back, so that one long line does not stay held by its thread.
constexpr std::size_t KeptLineLength = 4096;

bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The next place at or after `from` where the text shows the secret as masking sees it; npos when none.
std::size_t FindSecret(std::string_view text, std::string_view secret, std::size_t from) {
    const bool wholeWordOnly = secret.size() < Log::ShortSecret;
    for (auto pos = text.find(secret, from); pos != std::string_view::npos; pos = text.find(secret, pos + 1)) {
        const std::size_t end = pos + secret.size();
        if (!wholeWordOnly ||
            ((pos == 0 || !IsWordCharacter(text[pos - 1])) && (end == text.size() || !IsWordCharacter(text[end])))) {
            return pos;
        }
    }
    return std::string_view::npos;
}

void MaskSecret(std::string& message, const std::string& secret) {
    for (auto pos = FindSecret(message, secret, 0); pos != std::string::npos;
         pos = FindSecret(message, secret, pos + 3)) {
        message.replace(pos, secret.size(), "***");
    }
}

constexpr std::size_t SecretPrefix = 4;

std::uint32_t PrefixKey(const char* at) {
    std::uint32_t key = 0;
    std::memcpy(&key, at, SecretPrefix);
    return key;
}

void IndexSecret(State& s, const std::string& secret) {
    if (secret.size() < SecretPrefix || secret.find('*') != std::string::npos) {
        s.unindexed.push_back(&secret);
    } else {
        s.byPrefix[PrefixKey(secret.data())].push_back(&secret);
    }
}

void MaskSecrets(const State& s, std::string& message) {
    std::vector<const std::string*> present = s.unindexed;
    if (!s.byPrefix.empty()) {
        for (std::size_t i = 0; i + SecretPrefix <= message.size(); ++i) {
            const auto it = s.byPrefix.find(PrefixKey(message.data() + i));
            if (it == s.byPrefix.end()) {
                continue;
            }
            for (const std::string* secret : it->second) {
                if (message.compare(i, secret->size(), *secret) == 0) {
                    present.push_back(secret);
                }
            }
        }
    }
    const LongerFirst longerFirst;
    std::sort(present.begin(), present.end(),
              [&](const std::string* a, const std::string* b) { return longerFirst(*a, *b); });
    present.erase(std::unique(present.begin(), present.end()), present.end());
    for (const std::string* secret : present) {
        MaskSecret(message, *secret);
    }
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
    if (!g_enabled.load(std::memory_order_relaxed)) {
        return;
    }
    State& s = GetState();
    LineRoom nested;
    LineRoom& room = t_listenerDepth == 0 && t_roomState != RoomState::Gone ? t_lineRoom : nested;
    LogEntry& entry = room.Entry;
    std::vector<std::shared_ptr<ListenerSlot>>& listeners = room.Listeners;
    entry.Level = level;
    entry.Message.assign(message);
    // Whatever way the line ends, the kept room lets go of the listeners and of a long line's room.
    struct Release {
        LineRoom& room;
        ~Release() {
            room.Listeners.clear();
            if (room.Entry.Message.capacity() > KeptLineLength) {
                std::string().swap(room.Entry.Message);
            }
        }
    } release{room};
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minimum) {
            return;
        }
        for (const auto& redact : s.redactors) {
            redact(entry.Message);
        }
        MaskSecrets(s, entry.Message);
        if (s.toStderr) {
            std::fprintf(stderr, "[%s] %s\n", ToString(level).data(), entry.Message.c_str());
        }
        if (s.file.is_open()) {
            s.file << '[' << ToString(level) << "] " << entry.Message << '\n';
            s.file.flush();
        }
        listeners.reserve(s.listeners.size());
        for (const auto& [id, slot] : s.listeners) {
            ++slot->running;
            listeners.push_back(slot);
        }
    }
    // Outside the lock: a listener may log in turn.
    struct Done {
        State& s;
        const std::vector<std::shared_ptr<ListenerSlot>>& slots;
        ~Done() {
            --t_listenerDepth;
            std::lock_guard lock(s.mutex);
            for (const auto& slot : slots) {
                --slot->running;
            }
            s.listenerIdle.notify_all();
        }
    };
    ++t_listenerDepth;
    Done done{s, listeners};
    for (const auto& slot : listeners) {
        slot->listener(entry);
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

void Log::SetEnabled(bool enabled) {
    g_enabled.store(enabled, std::memory_order_relaxed);
}

bool Log::Enabled() {
    return g_enabled.load(std::memory_order_relaxed);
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
    std::lock_guard lock(GetState().mutex);
    State& s = GetState();
    if (auto [it, added] = s.secrets.insert(std::move(secret)); added) {
        IndexSecret(s, *it);
    }
}

void Log::RedactSecrets(std::string& message) {
    std::lock_guard lock(GetState().mutex);
    MaskSecrets(GetState(), message);
}

bool Log::Reveals(std::string_view text, std::string_view secret) {
    return !secret.empty() && FindSecret(text, secret, 0) != std::string_view::npos;
}

std::size_t Log::SecretCount() {
    std::lock_guard lock(GetState().mutex);
    return GetState().secrets.size();
}

void Log::ClearRedactors() {
    std::lock_guard lock(GetState().mutex);
    GetState().redactors.clear();
    GetState().secrets.clear();
    GetState().byPrefix.clear();
    GetState().unindexed.clear();
}

int Log::AddListener(Listener listener) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    int id = s.nextListener++;
    s.listeners.emplace(id, std::make_shared<ListenerSlot>(ListenerSlot{std::move(listener)}));
    return id;
}

void Log::RemoveListener(int id) {
    State& s = GetState();
    std::unique_lock lock(s.mutex);
    const auto found = s.listeners.find(id);
    if (found == s.listeners.end()) {
        return;
    }
    const std::shared_ptr<ListenerSlot> slot = found->second;
    s.listeners.erase(found);
    // Calls already running on other threads finish first; one running on this thread is the caller itself.
    if (t_listenerDepth == 0) {
        s.listenerIdle.wait(lock, [&] { return slot->running == 0; });
    }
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
