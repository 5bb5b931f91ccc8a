#include "analytics/hub/KStatsClient.h"

#include "analytics/hub/EventLine.h"
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RootCertificatesLoader.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/json/JsonScan.h"
#include "engine/math/Uuid.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/Paths.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace kstats {

namespace fs = std::filesystem;

namespace {

// When the file was created, in nanoseconds: its birth time where the file system keeps one, else its last
// change (a chunk is written once, so the two only part when something else touched it).
std::int64_t CreationTime(const fs::path& path) {
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) {
        return 0;
    }
    const struct statx_timestamp& time = (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime : info.stx_mtime;
    return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

bool AcceptedStatus(int status) {
    return status == 200 || status == 400;
}

// Empties the file and leaves it ready for the next line.
void Truncate(std::FILE* file) {
    std::fflush(file);
    if (::ftruncate(::fileno(file), 0) != 0) {
        VT::KLogger::LogError("[KStats] The temporary file could not be emptied");
    }
    std::rewind(file);
}

// A chunk file; one that is already gone is no failure.
void RemoveQuietly(const std::string& path) {
    ::unlink(path.c_str());
}

// Spare path texts kept for the chunks to come: more than the few a round holds at once is never needed.
constexpr std::size_t SparePathRoom = 4;
constexpr std::size_t CopyBufferSize = 64 * 1024;
// Deeper than an event line nests: its properties are one level of members.
constexpr std::size_t NestingRoom = 16;
// A chunk's name: a UUID and ".dat".
constexpr std::size_t ChunkNameLength = 36 + 4;
// Posts awaiting their answer at once: a round's upload and the immediate events, one for each player of a
// match at its end.
constexpr std::size_t AnswerRoom = 16;
// A chunk's text and its upload's body, made at the start so that the first upload finds them: twenty events
// come to a few kilobytes.
constexpr std::size_t ChunkRoom = 16 * 1024;
// Chunks queued at once while the collector answers.
constexpr std::size_t SendQueueRoom = 8;

// Reads one block, resuming after an interruption; -1 on a failure.
ssize_t ReadSome(int file, char* data, std::size_t size) {
    while (true) {
        const ssize_t read = ::read(file, data, size);
        if (read >= 0 || errno != EINTR) {
            return read;
        }
    }
}

} // namespace

void CacheWriter::WriteEvent(std::FILE* file, std::int64_t timeMs, std::string_view eventId,
                             const VT::AnalyticsProperties& properties) {
    _line.clear();
    AppendEventLine(_line, timeMs, eventId, properties);
    std::fwrite(_line.data(), 1, _line.size(), file);
    std::fflush(file);
}

void DebugCacheWriter::WriteEvent(std::FILE* file, std::int64_t, std::string_view, const VT::AnalyticsProperties&) {
    std::fputs("hello world", file);
    std::fflush(file);
}

void StringBuilderFiller::FillStringBuilder(std::string& builder, std::int64_t timeMs, std::string_view eventId,
                                            const VT::AnalyticsProperties& properties) {
    AppendEventLine(builder, timeMs, eventId, properties);
}

void KStatsRoutines::Update() {
    if (Owner) {
        Owner->Step(Engine::Time::unscaledDeltaTime());
    }
}

std::string KStats::ConfiguredHost() {
    for (const char* name : {HostSetting, VT::DefaultEndpoint::HostSetting}) {
        if (const char* host = std::getenv(name); host && *host) {
            return host;
        }
    }
    return std::string(DefaultHost);
}

KStats::KStats(std::string serverType, std::string projectName, std::string storeName, float sendInterval,
               std::optional<std::string> subDirectory) {
    _sendTimer = InitialSendTimer;
    _endpoint = "https://" + ConfiguredHost() + "/collect/" + serverType + "/" + projectName + "/" + storeName;
    Engine::GameObject& carrier = Engine::GameObject::Create(std::string(WorkDirectoryName));
    Engine::Object::DontDestroyOnLoad(&carrier);
    _carrier = carrier.AddComponent<KStatsRoutines>();
    _carrier->Owner = this;
    fs::path directory = fs::path(Engine::Paths::PersistentDataPath()) / WorkDirectoryName;
    if (subDirectory && !subDirectory->empty()) {
        directory /= *subDirectory;
    }
    _workDirectory = directory.string();
    _tempFilePath = (directory / TempFileName).string();
    _copyBuffer.resize(CopyBufferSize);
    _nesting.reserve(NestingRoom);
    _upload.Method = "POST";
    _upload.Url = _endpoint;
    _immediate = _upload;
    _immediate.Headers.push_back({"Content-Type", "application/json"});
    _upload.Body.reserve(ChunkRoom);
    _chunkText.reserve(ChunkRoom);
    _sendQueue.reserve(SendQueueRoom);
    _answers.reserve(AnswerRoom);
    _freeAnswers.reserve(AnswerRoom);
    // The chunks' paths are made in this room, and a sent chunk's path returns to it.
    _sparePaths.resize(SparePathRoom);
    for (std::string& path : _sparePaths) {
        path.reserve(_workDirectory.size() + 1 + ChunkNameLength);
    }
    std::error_code error;
    fs::create_directories(directory, error);
    SendTimerMax(sendInterval);
    PrepareSendQueue();
    _tempFile = std::fopen(TempFilePath().c_str(), "a+b");
    if (!_tempFile) {
        VT::KLogger::LogError("[KStats] The temporary file cannot be opened: events are not kept");
    }
    // What an earlier run left in the temporary file goes out behind its older chunks.
    SaveTempFile();
    _initialized = true;
}

KStats::~KStats() {
    if (KStatsRoutines* carrier = _carrier.Get()) {
        carrier->Owner = nullptr;
        carrier->StopAllCoroutines();
        Engine::Object::Destroy(&carrier->gameObject());
    }
    if (_tempFile) {
        std::fclose(_tempFile);
    }
}

std::string KStats::GenerateFullFilePath() {
    std::string path;
    if (!_sparePaths.empty()) {
        path = std::move(_sparePaths.back());
        _sparePaths.pop_back();
    }
    path.assign(_workDirectory);
    path += '/';
    Engine::Uuid::NewV4().AppendTo(path);
    path += ".dat";
    return path;
}

void KStats::SparePath(std::string path) {
    if (_sparePaths.size() < SparePathRoom) {
        _sparePaths.push_back(std::move(path));
    }
}

void KStats::SendTimerMax(float seconds) {
    _sendTimerMax = seconds;
    if (seconds < _sendTimer) {
        _sendTimer = seconds;
    }
}

void KStats::LogEvent(std::string_view eventId, const VT::AnalyticsProperties& properties) {
    if (!_tempFile) {
        return;
    }
    _cacheWriter.WriteEvent(_tempFile, NowMilliseconds(), eventId, properties);
    ++_eventsInChunk;
    if (_eventsInChunk >= MaxEventsPerChunk) {
        _eventsInChunk = 0;
        SaveTempFile();
    }
}

void KStats::SaveTempFile() {
    if (!_tempFile) {
        return;
    }
    std::fflush(_tempFile);
    struct stat info {};
    if (::fstat(::fileno(_tempFile), &info) != 0 || info.st_size == 0) {
        return;
    }
    std::string path = GenerateFullFilePath();
    if (WriteChunk(path)) {
        _sendQueue.push_back(std::move(path));
    } else {
        const std::size_t name = path.find_last_of('/') + 1;
        VT::KLogger::LogError("[KStats] The chunk file " + path.substr(name) + " could not be written");
        RemoveQuietly(path);
        SparePath(std::move(path));
    }
    Truncate(_tempFile);
}

bool KStats::WriteChunk(const std::string& path) {
    const int chunk = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (chunk < 0) {
        return false;
    }
    const int temp = ::fileno(_tempFile);
    bool written = ::lseek(temp, 0, SEEK_SET) == 0;
    while (written) {
        const ssize_t read = ReadSome(temp, _copyBuffer.data(), _copyBuffer.size());
        if (read <= 0) {
            written = read == 0;
            break;
        }
        written = Engine::WriteAll(chunk, {_copyBuffer.data(), static_cast<std::size_t>(read)});
    }
    return ::close(chunk) == 0 && written;
}

void KStats::PrepareSendQueue() {
    struct Found {
        std::int64_t Time;
        std::string Name;
        std::string Path;
    };
    std::vector<Found> files;
    std::error_code error;
    for (fs::directory_iterator it(_workDirectory, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->path().filename() == TempFileName) {
            continue;
        }
        files.push_back({CreationTime(it->path()), it->path().filename().string(), it->path().string()});
    }
    std::sort(files.begin(), files.end(),
              [](const Found& a, const Found& b) { return a.Time != b.Time ? a.Time < b.Time : a.Name < b.Name; });
    for (Found& file : files) {
        _sendQueue.push_back(std::move(file.Path));
    }
}

bool KStats::ReadChunk(const std::string& path) {
    _chunkText.clear();
    const int chunk = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (chunk < 0) {
        return false;
    }
    // A failed read keeps what came before it, as a short file would.
    ssize_t read = 0;
    while ((read = ReadSome(chunk, _copyBuffer.data(), _copyBuffer.size())) > 0) {
        _chunkText.append(_copyBuffer.data(), static_cast<std::size_t>(read));
    }
    ::close(chunk);
    return true;
}

bool KStats::FillUploadStream(const std::string& path) {
    _upload.Body.clear();
    std::string_view id = std::string_view(path).substr(path.find_last_of('/') + 1);
    if (const std::size_t dot = id.rfind('.'); dot != std::string_view::npos && dot > 0) {
        id = id.substr(0, dot);
    }
    _upload.Body += "{\"id\":";
    AppendJsonString(_upload.Body, id);
    _upload.Body += ",\"send_time\":";
    _upload.Body += std::to_string(NowMilliseconds());
    _upload.Body += ",\"events\":[";
    if (!ReadChunk(path)) {
        return false;
    }
    bool any = false;
    std::string_view rest = _chunkText;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        line.remove_prefix(std::min(line.find_first_not_of('\0'), line.size()));
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            break;
        }
        // A line cut off by a crash would make the whole body unreadable, and the collector would refuse
        // (and so delete) the chunk with every good line in it.
        if (line.front() != '{' || !Engine::IsJsonText(line, _nesting)) {
            VT::KLogger::LogWarning("[KStats] A line of the chunk " + std::string(id) + " is no event and is left out");
            continue;
        }
        if (any) {
            _upload.Body += ',';
        }
        _upload.Body += line;
        any = true;
    }
    _upload.Body += "]}";
    return any;
}

KStatsRoutines* KStats::Carrier() {
    return _carrier.Get();
}

void KStats::Step(float unscaledDeltaTime) {
    if (!_initialized || _sending) {
        return;
    }
    _sendTimer -= unscaledDeltaTime;
    if (!(_sendTimer < 0)) {
        return;
    }
    _sending = true;
    SaveTempFile();
    if (_sendQueue.empty() || !Carrier()) {
        _sending = false;
        _sendTimer = _sendTimerMax;
        return;
    }
    Carrier()->StartCoroutine(SendRound());
}

void KStats::ForceSend() {
    if (!_sending) {
        _sendTimer = 0;
    }
}

Engine::Task<> KStats::SendRound() {
    while (!_sendQueue.empty() && _sending) {
        std::string path = std::move(_sendQueue.front());
        _sendQueue.erase(_sendQueue.begin());
        co_await Send(std::move(path));
    }
    _sending = false;
    _sendTimer = _sendTimerMax;
}

Engine::Task<> KStats::Send(std::string path) {
    if (!FillUploadStream(path)) {
        RemoveQuietly(path);
        SparePath(std::move(path));
        co_return;
    }
    // The kept request, copied over the HTTP client's kept one: an upload allocates nothing once one has gone.
    const int status = co_await PostAndWait(_upload);
    if (AcceptedStatus(status)) {
        RemoveQuietly(path);
        SparePath(std::move(path));
    } else {
        _sending = false;
        _sendQueue.push_back(std::move(path));
    }
}

void KStats::LogEventImmediately(std::string_view eventId, const VT::AnalyticsProperties& properties, int retries) {
    if (KStatsRoutines* carrier = Carrier()) {
        carrier->StartCoroutine(SendImmediately(std::string(eventId), properties, retries));
    }
}

Engine::Task<> KStats::SendImmediately(std::string eventId, VT::AnalyticsProperties properties, int retries) {
    double delay = ImmediateRetryDelay;
    while (true) {
        std::string& body = _immediate.Body;
        body.clear();
        body += "{\"id\":";
        AppendJsonString(body, Engine::Uuid::NewV4().ToString());
        body += ",\"send_time\":";
        body += std::to_string(NowMilliseconds());
        body += ",\"events\":[";
        _filler.FillStringBuilder(body, NowMilliseconds(), eventId, properties);
        body += "]}";
        // Copied as it is posted: the other events' posts refill it meanwhile.
        const int status = co_await PostAndWait(_immediate);
        if (AcceptedStatus(status) || retries < 0) {
            co_return;
        }
        --retries;
        // Attempts back to back would all fall into one outage.
        Engine::WaitForSecondsRealtime pause(delay);
        co_await pause;
        delay *= 2;
    }
}

Engine::Task<int> KStats::PostAndWait(const Engine::HttpRequest& request) {
    // The answer's slot is the client's, not the task's: an answer that comes after its task was stopped writes
    // into room that still exists (and the slot is then never taken again). The callbacks hold two words, so
    // neither allocates.
    std::uint32_t slot = 0;
    if (_freeAnswers.empty()) {
        slot = static_cast<std::uint32_t>(_answers.size());
        _answers.push_back(-1);
    } else {
        slot = _freeAnswers.back();
        _freeAnswers.pop_back();
        _answers[slot] = -1;
    }
    DoPost(request, [this, slot](const Engine::HttpResponse& response) {
        _answers[slot] = response.HasResponse() ? response.StatusCode : 0;
    });
    Engine::WaitUntil answered([this, slot] { return _answers[slot] >= 0; });
    co_await answered;
    const int status = _answers[slot];
    _freeAnswers.push_back(slot);
    co_return status;
}

void KStats::DoPost(const Engine::HttpRequest& request, std::function<void(const Engine::HttpResponse&)> answered) {
    if (_post) {
        _post(request, std::move(answered));
        return;
    }
    if (!MakeHttpClient()) {
        answered(Engine::HttpResponse{Engine::HttpErrorKind::Other, "no roots to trust"});
        return;
    }
    _http->Send(request, std::move(answered));
}

void KStats::PrepareUploads() {
    MakeHttpClient();
}

bool KStats::MakeHttpClient() {
    if (!_http) {
        std::shared_ptr<Engine::CertificateStore> roots = VT::ConfiguredRootStore();
        Engine::World* world = Engine::World::Current();
        if (!roots || !world) {
            return false;
        }
        _http = std::make_shared<Engine::HttpClient>(world->MainThread(), std::move(roots));
        _http->Prepare(_upload);
    }
    return true;
}

void KStats::Cleanup() {
    std::error_code error;
    for (fs::directory_iterator it(_workDirectory, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename() == TempFileName) {
            continue;
        }
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
    if (_tempFile) {
        Truncate(_tempFile);
    }
}

} // namespace kstats
