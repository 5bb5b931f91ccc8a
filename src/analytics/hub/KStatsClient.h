#pragma once

// The client of the maker's own event collector. Every event is one JSON line appended (and flushed) to the
// work directory's temporary file ".dat"; every MaxEventsPerChunk events the temporary file is closed into a
// chunk file "<guid>.dat" and queued. On its send timer the client closes the current chunk and uploads the
// queued files one at a time: a file the collector answers 200 or 400 is deleted, any other outcome ends the
// round with the file queued last. Chunks left from an earlier run are queued first, oldest first. Single
// events can also be posted at once, with retries that wait longer each time. Main thread only.

#include "app/AnalyticsHub.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/http/HttpTypes.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class HttpClient;
}

namespace kstats {

// Writes one event line into the temporary file.
class ICacheWriter {
public:
    virtual ~ICacheWriter() = default;
    virtual void WriteEvent(std::FILE* file, std::int64_t timeMs, std::string_view eventId,
                            const VT::AnalyticsProperties& properties) = 0;
};

// The line, flushed at once: an event reaches the file as soon as it is logged.
class CacheWriter final : public ICacheWriter {
public:
    void WriteEvent(std::FILE* file, std::int64_t timeMs, std::string_view eventId,
                    const VT::AnalyticsProperties& properties) override;

private:
    std::string _line;
};

// A writer for tests of the file handling: "hello world", flushed.
class DebugCacheWriter final : public ICacheWriter {
public:
    void WriteEvent(std::FILE* file, std::int64_t timeMs, std::string_view eventId,
                    const VT::AnalyticsProperties& properties) override;
};

// Writes one event line, its line end included, into a text builder.
class IStringBuilderFiller {
public:
    virtual ~IStringBuilderFiller() = default;
    virtual void FillStringBuilder(std::string& builder, std::int64_t timeMs, std::string_view eventId,
                                   const VT::AnalyticsProperties& properties) = 0;
};

class StringBuilderFiller final : public IStringBuilderFiller {
public:
    void FillStringBuilder(std::string& builder, std::int64_t timeMs, std::string_view eventId,
                           const VT::AnalyticsProperties& properties) override;
};

class KStats;

// The client's routines run on this component, on the object "kstats" that survives scene loads.
class KStatsRoutines : public Engine::MonoBehaviour {
public:
    KStats* Owner = nullptr;

protected:
    void Update() override;
};

class KStats {
public:
    // The collector's host (and port), without scheme: this setting, else the backend's host setting, else
    // DefaultHost.
    static constexpr const char* HostSetting = "VT_COLLECTOR_HOST";
    static constexpr std::string_view DefaultHost = "localhost";
    static constexpr std::string_view WorkDirectoryName = "kstats";
    static constexpr std::string_view TempFileName = ".dat";
    // The timer before the interval is first set.
    static constexpr float InitialSendTimer = 50;
    // The first wait between two posts of an immediate event (real seconds); each later wait is twice as long.
    static constexpr double ImmediateRetryDelay = 1;

    // An HTTP POST and its answer, delivered on the main thread while the client lives (never after: the answer
    // writes into the client); the client's own HTTPS client unless set.
    using Post = std::function<void(Engine::HttpRequest request,
                                    std::function<void(const Engine::HttpResponse& response)> answered)>;

    // The endpoint is https://<host>/collect/<serverType>/<project>/<store>; the work directory is "kstats"
    // under the persistent data folder, or its sub-directory when one is named.
    KStats(std::string serverType, std::string projectName, std::string storeName, float sendInterval,
           std::optional<std::string> subDirectory = std::nullopt);
    ~KStats();
    KStats(const KStats&) = delete;
    KStats& operator=(const KStats&) = delete;

    std::int32_t MaxEventsPerChunk = 20;

    // Appends the event's line; the MaxEventsPerChunk-th since the last chunk it closed closes a chunk.
    void LogEvent(std::string_view eventId, const VT::AnalyticsProperties& properties);
    // Posts the event at once, never storing it; an answer other than 200 or 400 is followed by another post
    // while retries is 0 or more (one fewer each time), after a wait twice the one before.
    void LogEventImmediately(std::string_view eventId, const VT::AnalyticsProperties& properties, int retries);
    // The next frame starts a round, unless one runs (it ends with the full interval).
    void ForceSend();
    float SendTimerMax() const { return _sendTimerMax; }
    // Lowers the running timer to the new interval when that is shorter.
    void SendTimerMax(float seconds);
    // Deletes every chunk file and empties the temporary file; the queue is left as it is.
    void Cleanup();

    // Makes the HTTPS client now, with room for an upload, rather than at the first post: even the first upload then
    // allocates nothing on the frame it starts in (a server's, 30 s into a match). A client that cannot be made yet
    // is tried again at each post.
    void PrepareUploads();

    // Advances the send timer by the frame's unscaled time; the carrier calls it every frame.
    void Step(float unscaledDeltaTime);

    void SetPost(Post post) { _post = std::move(post); }
    const std::string& Endpoint() const { return _endpoint; }
    const std::string& WorkDirectory() const { return _workDirectory; }
    const std::string& TempFilePath() const { return _tempFilePath; }
    const std::vector<std::string>& SendQueue() const { return _sendQueue; }
    bool IsSending() const { return _sending; }
    float SendTimer() const { return _sendTimer; }
    std::int32_t EventsInChunk() const { return _eventsInChunk; }

    // The collector's host as the settings give it.
    static std::string ConfiguredHost();

private:
    // Closes the temporary file's content into a new queued chunk; an empty file closes nothing.
    void SaveTempFile();
    // A new chunk's path, in a text taken from the spare ones when there is one.
    std::string GenerateFullFilePath();
    // Keeps a sent chunk's path text for the next chunk's.
    void SparePath(std::string path);
    void PrepareSendQueue();
    // Copies the temporary file into the new chunk file; false when it could not be written whole.
    bool WriteChunk(const std::string& path);
    // The chunk file's text into the kept chunk text; false when it cannot be opened.
    bool ReadChunk(const std::string& path);
    // The chunk's upload body into the kept request; false (the file is to be deleted) when it has no event.
    bool FillUploadStream(const std::string& path);
    Engine::Task<> SendRound();
    Engine::Task<> Send(std::string path);
    Engine::Task<> SendImmediately(std::string eventId, VT::AnalyticsProperties properties, int retries);
    // Posts the request and gives the answer's status (0 for none).
    Engine::Task<int> PostAndWait(const Engine::HttpRequest& request);
    void DoPost(const Engine::HttpRequest& request, std::function<void(const Engine::HttpResponse&)> answered);
    // The client's own HTTPS client, made once the roots to trust and the world are there; false until then.
    bool MakeHttpClient();
    KStatsRoutines* Carrier();

    std::string _endpoint;
    std::string _workDirectory;
    CacheWriter _cacheWriter;
    StringBuilderFiller _filler;
    // A round's upload and an immediate event's: their endpoint, method and headers set once, their body refilled
    // for each post.
    Engine::HttpRequest _upload;
    Engine::HttpRequest _immediate;
    // The statuses of the posts awaiting an answer, by slot (-1 until it comes), and the slots free again.
    std::vector<int> _answers;
    std::vector<std::uint32_t> _freeAnswers;
    // A chunk's bytes on their way from the temporary file, and a chunk's text on its way into the body: the
    // chunk closing every MaxEventsPerChunk events and the rounds reuse them.
    std::vector<char> _copyBuffer;
    std::string _chunkText;
    // The open brackets of the line being checked.
    std::string _nesting;
    std::string _tempFilePath;
    std::vector<std::string> _sparePaths;
    std::FILE* _tempFile = nullptr;
    Engine::Ref<KStatsRoutines> _carrier;
    std::int32_t _eventsInChunk = 0;
    std::vector<std::string> _sendQueue;
    float _sendTimer = InitialSendTimer;
    float _sendTimerMax = InitialSendTimer;
    bool _sending = false;
    bool _initialized = false;
    Post _post;
    std::shared_ptr<Engine::HttpClient> _http;
};

} // namespace kstats
