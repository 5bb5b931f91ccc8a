/*
 * Turns a card's video link into something playable and shows it in the card information window.
 * Play asks the registered helper for a stream address or a file path, by playback type. For a
 * file, the helper resolves the link, then runs Download as a coroutine, and the path comes back
 * through the completion to StartPlaying and PlayTask. When a link cannot be resolved or a
 * download fails, the reason is logged and the completion is not called. The callbacks hold a Ref
 * to their component, since it may be destroyed before the answer arrives.
 */
#include "menu/cards/info/CardVideo.h"

#include "backend/client/RootCertificatesLoader.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpTypes.h"
#include "engine/log/Log.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/VideoPlayer.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/info/CardInfoWindow.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace VT::MainMenu {

namespace {

// A plain pointer that does not own the helper, so CardInfoVideoHelper clears it in OnDestroy.
Engine::PerWorld<ICardInfoVideoHelper*> _videoHelper;

// An absolute name would replace the folder, as operator/ of std::filesystem::path does, so the
// name has to be relative.
std::string JoinPath(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

} // namespace

ICardInfoVideoHelper* CardInfoVideoHelper::Instance() {
    return *_videoHelper;
}

// Replaces the registered helper without a check; Awake tests for an existing one first.
void CardInfoVideoHelper::Instance(ICardInfoVideoHelper* value) {
    *_videoHelper = value;
}

std::optional<Sdk::MediaStream> CardInfoVideoHelper::ChooseStream(const std::vector<Sdk::MediaStream>& streams,
                                                                  Sdk::VideoQuality quality) {
    // The lowest level that reaches the request; of several streams at that level, the last one listed.
    const Sdk::MediaStream* chosen = nullptr;
    // For a request of 480 and video-only streams of 360, 720, 720 and 1080, the 360 is skipped,
    // the first 720 is taken, the second replaces it because of <=, and 1080 is too high to
    // replace that.
    for (const Sdk::MediaStream& stream : streams) {
        if (!stream.HasVideo || stream.HasAudio || stream.Quality < quality) {
            continue;
        }
        if (!chosen || stream.Quality <= chosen->Quality) {
            chosen = &stream;
        }
    }
    return chosen ? std::optional<Sdk::MediaStream>(*chosen) : std::nullopt;
}

bool CardInfoVideoHelper::IsPlainFileName(const std::string& cardId) {
    // The explicit length of 3 keeps the null character in the set, where a plain literal would
    // end before it. A separator in the id could lead JoinPath out of the video folder.
    return !cardId.empty() && cardId != "." && cardId != ".." &&
           cardId.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::optional<std::string> CardInfoVideoHelper::GetVideoId(const std::string& videoUrl) const {
    return Sdk::VideoSiteClient::ParseVideoId(videoUrl);
}

// Awake creates this folder and Download stores its files in it, so both have to take the path
// from here.
std::string CardInfoVideoHelper::PersistentDataPath() {
    return JoinPath(Engine::Paths::PersistentDataPath(), VideoFolder);
}

std::string CardInfoVideoHelper::StreamingAssetsPath() {
    return JoinPath(Engine::Resources::Root(), VideoFolder);
}

void CardInfoVideoHelper::Awake() {
    // A duplicate logs and leaves the registered helper in place, but still sets up its own
    // clients below.
    if (Instance()) {
        KLogger::LogError("Duplicate instance of CardInfoVideoHelper singleton!");
    } else {
        Instance(this);
    }
    // Both clients share one main-thread queue: the current world's, or a new one when there is no
    // world.
    Engine::World* world = Engine::World::Current();
    std::shared_ptr<Engine::MainThreadQueue> mainThread =
        world ? world->MainThread() : std::make_shared<Engine::MainThreadQueue>();
    _client = std::make_unique<Sdk::VideoSiteClient>(mainThread);
    _http = std::make_shared<Engine::HttpClient>(mainThread, DefaultRootStore());
    const std::string folder = PersistentDataPath();
    // With an error_code these calls report failure instead of throwing. If the check itself fails
    // it returns false, and creating the folder is then tried.
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            KLogger::LogError("GAME_LOG: Cannot create the video folder " + folder + ": " + error.message());
        }
    }
}

void CardInfoVideoHelper::OnDestroy() {
    // Only the registered helper clears the slot, so destroying a duplicate leaves the other
    // reachable.
    if (Instance() == this) {
        Instance(nullptr);
    }
}

void CardInfoVideoHelper::GetVideoUrl(const std::string& youtubeUrl, Sdk::VideoQuality quality, Completion onComplete) {
    // The link alone is the key, so a stored address answers a request of whatever quality. On a
    // hit the completion runs inside this call; otherwise it runs once the streams are known.
    if (const auto stored = _videoUrls.find(youtubeUrl); stored != _videoUrls.end()) {
        onComplete(stored->second);
        return;
    }
    const std::optional<std::string> videoId = GetVideoId(youtubeUrl);
    if (!videoId) {
        KLogger::LogError("GAME_LOG: No video id in the link " + youtubeUrl);
        return;
    }
    _client->GetStreams(*videoId, [self = Engine::Ref<CardInfoVideoHelper>(this), youtubeUrl, quality,
                                   onComplete = std::move(onComplete)](const Sdk::MediaStreamsResult& result) {
        CardInfoVideoHelper* helper = self.Get();
        if (!helper) {
            return;
        }
        if (result.Error) {
            KLogger::LogError("GAME_LOG: The video of " + youtubeUrl + " lists no streams: " + *result.Error);
            return;
        }
        const std::optional<Sdk::MediaStream> stream = ChooseStream(result.Streams, quality);
        if (!stream) {
            KLogger::LogError("GAME_LOG: The video of " + youtubeUrl + " has no video stream of " +
                              std::to_string(static_cast<int>(quality)) + " lines or more");
            return;
        }
        // A resolution that overtook this one keeps its address.
        const std::string& address = helper->_videoUrls.try_emplace(youtubeUrl, stream->Url).first->second;
        // References to std::map elements stay valid when others are added, so the address holds
        // even if the completion resolves another link.
        if (onComplete) {
            onComplete(address);
        }
    });
}

void CardInfoVideoHelper::GetVideoPlaybackPath(const std::string& cardId, const std::string& youtubeUrl,
                                               Sdk::VideoQuality quality, Completion onComplete) {
    // Checked before any request, because the id becomes the file name: "knight" gives
    // "knight.mp4".
    if (!IsPlainFileName(cardId)) {
        KLogger::LogError("GAME_LOG: The card id \"" + cardId + "\" names no video file");
        return;
    }
    GetVideoUrl(youtubeUrl, quality,
                [self = Engine::Ref<CardInfoVideoHelper>(this), fileName = cardId + VideoExtension,
                 onComplete = std::move(onComplete)](const std::string& address) {
                    if (CardInfoVideoHelper* helper = self.Get()) {
                        helper->StartCoroutine(helper->Download(fileName, address, onComplete));
                    }
                });
}

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references could dangle after the first suspension.
Engine::Task<> CardInfoVideoHelper::Download(std::string fileName, std::string address, Completion onComplete) {
    const std::string path = JoinPath(PersistentDataPath(), fileName);
    std::error_code error;
    // The file's presence alone decides: a card that has one is served without a download, and the
    // address is not compared.
    if (!std::filesystem::is_regular_file(path, error)) {
        // Shared with the callback, so an answer that arrives after the coroutine has gone still
        // has somewhere to be written.
        auto response = std::make_shared<std::optional<Engine::HttpResponse>>();
        Engine::HttpRequest request;
        request.Url = address;
        request.FollowRedirects = true;
        _http->Send(std::move(request), [response](const Engine::HttpResponse& answer) { *response = answer; });
        // Checks once per frame, so the wait does not block the game.
        while (!response->has_value()) {
            co_await Engine::NextFrame();
        }
        const Engine::HttpResponse& answer = **response;
        // Only 200 to 299 counts as a video; the body of a 404 page must not be stored as one.
        if (!answer.HasResponse() || answer.StatusCode < 200 || answer.StatusCode > 299) {
            const std::string text = answer.HasResponse()
                                         ? "HTTP/1.1 " + std::to_string(answer.StatusCode) + " " + answer.StatusMessage
                                         : answer.ErrorText;
            KLogger::LogError("Error while downloading Video: " + text);
            co_return;
        }
        // Compared after the whole body has arrived and before it is written. By default 67108864
        // bytes still pass and one more is refused.
        if (answer.Body.size() > _maxVideoBytes) {
            KLogger::LogError("Error while downloading Video: a body of " + std::to_string(answer.Body.size()) +
                              " bytes is over the limit of " + std::to_string(_maxVideoBytes));
            co_return;
        }
        // A failed write leaves no partial video that a later call would take for a cached one.
        if (const auto failure = Engine::WriteAtomically(path, answer.Body, ".part")) {
            Engine::Log::Write(Engine::LogLevel::Error, "Error while saving Video File: " + *failure);
        }
    }
    if (onComplete) {
        onComplete(path);
    }
}

void CardInfoVideoPlayer::Play(const std::string& cardId, const std::string& youtubeUrl) {
    // Ends the current playback first, even when no helper is found below.
    Stop();
    ICardInfoVideoHelper* helper = CardInfoVideoHelper::Instance();
    if (!helper) {
        return;
    }
    const Engine::Ref<CardInfoVideoPlayer> self(this);
    switch (_type) {
    case PlaybackType::File:
        helper->GetVideoPlaybackPath(cardId, youtubeUrl, _videoQuality, [self](const std::string& path) {
            if (CardInfoVideoPlayer* player = self.Get()) {
                player->PlayVideoFromFile(path);
            }
        });
        break;
    case PlaybackType::Url:
        helper->GetVideoUrl(youtubeUrl, _videoQuality, [self](const std::string& url) {
            if (CardInfoVideoPlayer* player = self.Get()) {
                player->PlayVideoFromUrl(url);
            }
        });
        break;
    }
}

void CardInfoVideoPlayer::PlayVideoFromUrl(const std::string& url) {
    StartPlaying(url);
}

void CardInfoVideoPlayer::PlayVideoFromFile(const std::string& path) {
    StartPlaying(path);
}

void CardInfoVideoPlayer::StartPlaying(const std::string& url) {
    // The answer may come after the view was hidden, and a video must not start there.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    // The handle is kept so that Stop can cancel a video that is still preparing.
    _playTask = StartCoroutine(PlayTask(url));
}

Engine::Task<> CardInfoVideoPlayer::PlayTask(std::string url) {
    Engine::VideoPlayer* player = _videoPlayer.Get();
    if (!player) {
        co_return;
    }
    // Source and address have to be set before Prepare, which opens what they name.
    player->setSource(Engine::VideoSource::Url);
    player->setUrl(std::move(url));
    player->Prepare();
    // The component can be destroyed while the coroutine is suspended, so the reference is read
    // again each frame, and once more after the loop, instead of using the old pointer.
    while (_videoPlayer.Get() && _videoPlayer->isPreparing()) {
        co_await Engine::NextFrame();
    }
    // A video the player could not open shows nothing; the player has reported why.
    player = _videoPlayer.Get();
    if (!player || !player->isPrepared()) {
        co_return;
    }
    // The image is switched on only now that the player is prepared and its texture can be shown.
    if (Engine::RawImage* image = _rawImage.Get()) {
        image->setEnabled(true);
        image->setTexture(player->texture());
    }
    player->Play();
}

// Called by Play, on disable and when the window closes, so it has to do no harm when nothing is
// running. It cancels a preparation as well as a running video.
void CardInfoVideoPlayer::Stop() {
    if (_playTask.IsRunning()) {
        StopCoroutine(_playTask);
    }
    _playTask = {};
    Engine::VideoPlayer* player = _videoPlayer.Get();
    if (player && player->isPlaying()) {
        if (Engine::RawImage* image = _rawImage.Get()) {
            image->setEnabled(false);
            // Lets go of the player's texture before the player stops, so the image does not keep
            // showing the last frame.
            image->setTexture(nullptr);
        }
        player->Stop();
    }
}

// Puts the helper under the menu canvas and the player under the window, so the helper does not
// depend on the window's object.
void AddCardVideo(Engine::GameObject& menuCanvas, CardInfoWindow& cardInfoWindow) {
    Engine::CreateUIChild(menuCanvas, "CardInfoVideoHelper").AddComponent<CardInfoVideoHelper>();
    Engine::GameObject& view = Engine::CreateUIChild(cardInfoWindow.gameObject(), "CardVideo");
    auto* image = view.AddComponent<Engine::RawImage>();
    // Stays off until PlayTask has a picture, or an empty rectangle would cover part of the
    // window.
    image->setEnabled(false);
    auto* player = view.AddComponent<CardInfoVideoPlayer>();
    player->_rawImage = image;
    player->_videoPlayer = view.AddComponent<Engine::VideoPlayer>();
    // The window fades out without going inactive: its video must not play on behind it.
    cardInfoWindow.OnWindowClosed += [player = Engine::Ref<CardInfoVideoPlayer>(player)] {
        // The window may outlive the player; the handler then does nothing.
        if (CardInfoVideoPlayer* live = player.Get()) {
            live->Stop();
        }
    };
}

} // namespace VT::MainMenu
