#pragma once

// A stand-in for the video site's client: it reads a video's id from a link and lists the video's media
// streams. The streams are scripted per video id, process-wide; an id without a script answers that the
// video is unavailable. Answers arrive on the main thread's queue, never inside the call.

#include "engine/time/MainThreadQueue.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

// A stream's picture height in lines, lowest to highest.
enum class VideoQuality : int {
    Low144 = 144,
    Low240 = 240,
    Medium360 = 360,
    Medium480 = 480,
    High720 = 720,
    High1080 = 1080,
    High1440 = 1440,
    High2160 = 2160,
    High2880 = 2880,
    High4320 = 4320,
};

struct MediaStream {
    std::string Url;
    VideoQuality Quality = VideoQuality::Medium480;
    bool HasVideo = true;
    bool HasAudio = false;
};

struct MediaStreamsResult {
    // Set when the listing failed; the streams are empty then.
    std::optional<std::string> Error;
    std::vector<MediaStream> Streams;
};

class VideoSiteClient {
public:
    explicit VideoSiteClient(std::shared_ptr<Engine::MainThreadQueue> mainThread);

    // The 11-character id of a watch, short, embed or shorts link of the site; none for any other text.
    static std::optional<std::string> ParseVideoId(std::string_view link);
    // Lists the video's streams; the callback runs on a later drain of the main thread's queue.
    void GetStreams(const std::string& videoId, std::function<void(const MediaStreamsResult&)> onDone);
    // Listings asked of this client.
    std::size_t RequestCount() const { return _requests; }

    // The scripted answers, for every client of the process.
    static void Script(const std::string& videoId, std::vector<MediaStream> streams);
    static void ScriptFailure(const std::string& videoId, std::string error);
    static void ClearScripts();

private:
    std::shared_ptr<Engine::MainThreadQueue> _mainThread;
    std::size_t _requests = 0;
};

} // namespace Sdk
