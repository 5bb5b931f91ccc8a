/*
 * Fetches news pictures over HTTP, makes sprites of them and keeps the successful ones in memory
 * by address. FetchNewsPicture asks the cache singleton, which answers at once from its map or
 * starts a SpriteLoader coroutine and returns an operation that completes later. The loader's
 * completion callback joins the two: it finishes the operation and stores the sprite. Each failure
 * on this path still ends in a callback with a null sprite, because callers wait for completion
 * without a timeout.
 */
#include "menu/profile/NewsContentCache.h"

#include "backend/client/RootCertificatesLoader.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/scene/JpegImage.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpTypes.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tasks/YieldInstruction.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace VT::MainMenu {

namespace {

// More pixels than this would take more memory than any news picture should: such a picture is refused before
// it is decoded.
constexpr long long MaxPicturePixels = 4096LL * 4096LL;

// Engine textures hold rows from the bottom up; JPEG from the top down.
std::shared_ptr<Engine::Texture2D> ToTexture(const RgbImage& image) {
    auto texture = std::make_shared<Engine::Texture2D>(image.Width, image.Height);
    std::vector<Engine::Color32> pixels;
    pixels.reserve(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
    // Walks the source rows from last to first to flip the picture. In a 2 by 2 image the first
    // pixel written is x 0, y 1, whose three bytes start at (1 * 2 + 0) * 3 = 6.
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x) {
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)) * 3;
            // The source has three bytes per pixel and no alpha, so each pixel is made opaque.
            pixels.push_back({image.Pixels[at], image.Pixels[at + 1], image.Pixels[at + 2], 255});
        }
    }
    texture->SetPixels32(std::move(pixels));
    texture->Apply();
    return texture;
}

} // namespace

// ---- loader ----

void SpriteLoader::Awake() {
    Engine::World* world = Engine::World::Current();
    _http = std::make_shared<Engine::HttpClient>(
        world ? world->MainThread() : std::make_shared<Engine::MainThreadQueue>(), DefaultRootStore());
}

std::shared_ptr<Engine::Texture2D> SpriteLoader::DecodeTexture(std::string_view body) {
    const std::optional<Engine::ImageHeader> header = Engine::ReadImageHeader(body);
    // One factor is widened before the multiplication, since a header claiming 65535 by 65535
    // would overflow a 32-bit int and could slip under the limit. Exactly 4096 by 4096 still
    // passes.
    if (!header || static_cast<long long>(header->Width) * header->Height > MaxPicturePixels) {
        return nullptr;
    }
    if (header->Format == Engine::ImageFormat::Png) {
        return std::make_shared<Engine::Texture2D>(header->Width, header->Height);
    }
    // Whatever is not PNG goes to the JPEG decoder, and a body it can't decode ends as nullptr,
    // which Load reports as no picture.
    const std::optional<RgbImage> image = JpegImage::Decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    return image && image->Width > 0 && image->Height > 0 ? ToTexture(*image) : nullptr;
}

void SpriteLoader::LoadSprite(const std::string& address, Completion onComplete) {
    StartCoroutine(Load(address, std::move(onComplete)));
}

// Takes its arguments by value: the coroutine goes on after LoadSprite has returned, when a
// reference to the caller's string might no longer be valid.
Engine::Task<> SpriteLoader::Load(std::string address, Completion onComplete) {
    // The answer's slot is shared with the HTTP callback, so it still exists if the answer comes
    // after this coroutine is gone.
    auto response = std::make_shared<std::optional<Engine::HttpResponse>>();
    Engine::HttpRequest request;
    request.Url = address;
    _http->Send(std::move(request), [response](const Engine::HttpResponse& answer) { *response = answer; });
    // Polling once per frame keeps the decoding and the callback inside the coroutine instead of
    // the HTTP callback.
    while (!response->has_value()) {
        co_await Engine::NextFrame();
    }
    const Engine::HttpResponse& answer = **response;
    std::shared_ptr<Engine::Sprite> sprite;
    // Two kinds of failure meet here: no response at all, logged with the client's error text, and
    // a status outside 200 to 299, logged with its number.
    if (!answer.HasResponse() || answer.StatusCode < 200 || answer.StatusCode > 299) {
        KLogger::LogError("Error while downloading news picture " + address + ": " +
                          (answer.HasResponse() ? "HTTP " + std::to_string(answer.StatusCode) : answer.ErrorText));
    } else if (answer.Body.size() > _maxPictureBytes) {
        KLogger::LogError("Error while downloading news picture " + address + ": a body of " +
                          std::to_string(answer.Body.size()) + " bytes is over the limit of " +
                          std::to_string(_maxPictureBytes));
    } else if (std::shared_ptr<Engine::Texture2D> texture = DecodeTexture(answer.Body)) {
        const Engine::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        sprite = Engine::Sprite::Create(texture, whole, {0, 0});
    } else {
        KLogger::LogError("Error while downloading news picture " + address + ": the body is no picture");
    }
    // Frees the downloaded body before the callback runs. The reference named answer points into
    // it and must not be used from here on.
    response->reset();
    // Called after success and failure alike; GetImage completes its operation here, and without
    // the call its waiters would never go on.
    if (onComplete) {
        onComplete(sprite != nullptr, sprite);
    }
}

// ---- cache ----

void NewsContentCacheSystem::Awake() {
    // The first instance stays the singleton. A later one is reported but still initialized, so it
    // works for anyone who holds it directly.
    if (*_instance) {
        KLogger::LogError("Duplicate instance of NewsContentCacheSystem singleton!");
    } else {
        *_instance = this;
    }
    Initialize(gameObject().GetComponent<SpriteLoader>());
    // Persistence across scene loads applies to root objects, so the top of the hierarchy is
    // registered, and only once even if other components share it.
    Engine::GameObject& root = transform().root().gameObject();
    if (!DontDestroyOnLoadRegistry::Contains(root)) {
        DontDestroyOnLoadRegistry::DontDestroyOnLoad(root);
    }
}

void NewsContentCacheSystem::OnDestroy() {
    // Only the registered instance clears the pointer; a duplicate being destroyed leaves the
    // working one in place.
    if (*_instance == this) {
        *_instance = nullptr;
    }
}

void NewsContentCacheSystem::AddImage(const std::string& address, std::shared_ptr<Engine::Sprite> sprite) {
    // An address already present keeps its sprite, as emplace doesn't overwrite.
    _cachedSprites.emplace(address, std::move(sprite));
}

INewsContentCacheSystem::Operation NewsContentCacheSystem::GetImage(const std::string& address) {
    auto operation = std::make_shared<AsyncOperation<CachedSprite>>();
    if (const auto held = _cachedSprites.find(address); held != _cachedSprites.end()) {
        // The first field is true only for a picture that was already cached. A fresh download
        // reports false as well, so success has to be judged by the sprite being non-null.
        operation->CompleteWithData({true, held->second});
        return operation;
    }
    if (!_spriteLoader) {
        operation->CompleteWithData({false, nullptr});
        return operation;
    }
    // The callback shares ownership of the operation but holds the cache through a Ref, so a
    // finished download can still answer its waiter after the cache is destroyed.
    _spriteLoader->LoadSprite(address, [self = Engine::Ref<NewsContentCacheSystem>(this), operation,
                                        address](bool success, std::shared_ptr<Engine::Sprite> sprite) {
        // The sprite is copied here because it is moved into the cache below. A failed download is
        // not stored, so the next request for the address tries again.
        operation->CompleteWithData({false, sprite});
        // Of two downloads of one address, the first success is kept.
        if (NewsContentCacheSystem* cache = self.Get(); cache && success && !cache->Exist(address)) {
            cache->AddImage(address, std::move(sprite));
        }
    });
    return operation;
}

Engine::Task<> FetchNewsPicture(std::string address, std::function<void(std::shared_ptr<Engine::Sprite>)> onLoaded) {
    std::shared_ptr<Engine::Sprite> sprite;
    if (INewsContentCacheSystem* cache = NewsContentCacheSystem::Instance()) {
        const INewsContentCacheSystem::Operation answer = cache->GetImage(address);
        // A cached picture is complete already, so the loop is skipped and no frame is lost.
        while (!answer->IsComplete()) {
            co_await Engine::NextFrame();
        }
        sprite = answer->Data().Sprite;
    }
    // With no cache instance or after a failed download the callback receives null, so it has to
    // handle that case.
    if (onLoaded) {
        onLoaded(sprite);
    }
}

void AddNewsContentCache(Engine::GameObject& root) {
    // The loader first: the cache takes it when it wakes.
    root.AddComponent<SpriteLoader>();
    root.AddComponent<NewsContentCacheSystem>();
}

} // namespace VT::MainMenu
