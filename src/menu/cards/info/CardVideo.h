#pragma once

// A card's gameplay video: the service that turns a video-site link into a stream address and keeps one
// downloaded file per card, and the view that plays a card's video, streamed or from that file. No screen
// starts a playback yet; the view stands ready in the card information window.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "sdk/video/VideoSite.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class HttpClient;
class RawImage;
class VideoPlayer;
} // namespace Engine

namespace VT::MainMenu {

class ICardInfoVideoHelper {
public:
    using Completion = std::function<void(const std::string&)>;

    virtual ~ICardInfoVideoHelper() = default;
    // Makes sure the card's video is in the file cache, then completes with the file's full path.
    virtual void GetVideoPlaybackPath(const std::string& cardId, const std::string& youtubeUrl,
                                      Sdk::VideoQuality quality, Completion onComplete) = 0;
    // Completes with the address of the lowest video-only stream at or above the quality; a link is
    // resolved once for the service's life.
    virtual void GetVideoUrl(const std::string& youtubeUrl, Sdk::VideoQuality quality, Completion onComplete) = 0;
};

class CardInfoVideoHelper : public Engine::MonoBehaviour, public ICardInfoVideoHelper {
public:
    static constexpr const char* VideoFolder = "Video";
    static constexpr const char* VideoExtension = ".mp4";
    static constexpr std::size_t DefaultMaxVideoBytes = std::size_t{64} * 1024 * 1024;

    // A body larger than this is no card's video: it is dropped, not written.
    std::size_t _maxVideoBytes = DefaultMaxVideoBytes;

    static ICardInfoVideoHelper* Instance();
    static void Instance(ICardInfoVideoHelper* value);

    // The stream of the link's video that a request of that quality gets, or none.
    static std::optional<Sdk::MediaStream> ChooseStream(const std::vector<Sdk::MediaStream>& streams,
                                                        Sdk::VideoQuality quality);
    // Whether a card id may name a file of the cache: not empty, not "." or "..", no path separator.
    static bool IsPlainFileName(const std::string& cardId);

    std::optional<std::string> GetVideoId(const std::string& videoUrl) const;
    static std::string PersistentDataPath();
    static std::string StreamingAssetsPath();

    void GetVideoPlaybackPath(const std::string& cardId, const std::string& youtubeUrl, Sdk::VideoQuality quality,
                              Completion onComplete) override;
    void GetVideoUrl(const std::string& youtubeUrl, Sdk::VideoQuality quality, Completion onComplete) override;

    const Sdk::VideoSiteClient& Client() const { return *_client; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> Download(std::string fileName, std::string address, Completion onComplete);

    std::unique_ptr<Sdk::VideoSiteClient> _client;
    std::shared_ptr<Engine::HttpClient> _http;
    std::map<std::string, std::string> _videoUrls;
};

class CardInfoVideoPlayer : public Engine::MonoBehaviour {
public:
    enum class PlaybackType : int { Url = 0, File = 1 };

    Sdk::VideoQuality _videoQuality = Sdk::VideoQuality::High720;
    Engine::Ref<Engine::VideoPlayer> _videoPlayer;
    Engine::Ref<Engine::RawImage> _rawImage;
    PlaybackType _type = PlaybackType::File;

    void Play(const std::string& cardId, const std::string& youtubeUrl);
    void Stop();
    void PlayVideoFromUrl(const std::string& url);
    void PlayVideoFromFile(const std::string& path);

protected:
    void OnDisable() override { Stop(); }

private:
    void StartPlaying(const std::string& url);
    Engine::Task<> PlayTask(std::string url);

    Engine::TaskHandle _playTask;
};

class CardInfoWindow;

// The card video's service on the menu, and a player in the card information window, stopped when the
// window closes.
void AddCardVideo(Engine::GameObject& menuCanvas, CardInfoWindow& cardInfoWindow);

} // namespace VT::MainMenu
