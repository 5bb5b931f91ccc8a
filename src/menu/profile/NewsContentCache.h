#pragma once

// The news pictures: downloaded once per address and kept in memory for the run, so a recycled card, a reopened
// community window or the post reader shows a picture seen before at once. Only successful downloads are kept;
// a failed one is asked for again next time.

#include "data/backend/AsyncOperation.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class HttpClient;
class Sprite;
class Texture2D;
} // namespace Engine

namespace VT::MainMenu {

class ISpriteLoader {
public:
    using Completion = std::function<void(bool success, std::shared_ptr<Engine::Sprite> sprite)>;

    virtual ~ISpriteLoader() = default;
    // Returns at once; the completion comes once, on the main thread.
    virtual void LoadSprite(const std::string& address, Completion onComplete) = 0;
};

// Downloads a picture and makes a sprite over the whole of it, pivot at the lower left corner.
class SpriteLoader : public Engine::MonoBehaviour, public ISpriteLoader {
public:
    static constexpr std::size_t DefaultMaxPictureBytes = std::size_t{8} * 1024 * 1024;

    // A body larger than this is no news picture: the download fails.
    std::size_t _maxPictureBytes = DefaultMaxPictureBytes;

    void LoadSprite(const std::string& address, Completion onComplete) override;
    // The picture of a body: a JPEG decoded, a PNG sized from its header (the headless engine draws no pixels);
    // null for anything else.
    static std::shared_ptr<Engine::Texture2D> DecodeTexture(std::string_view body);

protected:
    void Awake() override;

private:
    Engine::Task<> Load(std::string address, Completion onComplete);

    std::shared_ptr<Engine::HttpClient> _http;
};

class INewsContentCacheSystem {
public:
    struct CachedSprite {
        bool FromCache = false;
        // Null when the download failed.
        std::shared_ptr<Engine::Sprite> Sprite;
    };
    using Operation = std::shared_ptr<AsyncOperation<CachedSprite>>;

    virtual ~INewsContentCacheSystem() = default;
    virtual void Initialize(ISpriteLoader* spriteLoader) = 0;
    virtual bool Exist(const std::string& address) const = 0;
    // The address must not be held yet.
    virtual void AddImage(const std::string& address, std::shared_ptr<Engine::Sprite> sprite) = 0;
    // Complete at once for a held address, else once its download ended.
    virtual Operation GetImage(const std::string& address) = 0;
};

class NewsContentCacheSystem : public Engine::MonoBehaviour, public INewsContentCacheSystem {
public:
    using CachedSprite = INewsContentCacheSystem::CachedSprite;

    // The cache, or null before the start-up made it.
    static INewsContentCacheSystem* Instance() { return *_instance; }

    void Initialize(ISpriteLoader* spriteLoader) override { _spriteLoader = spriteLoader; }
    bool Exist(const std::string& address) const override { return _cachedSprites.contains(address); }
    void AddImage(const std::string& address, std::shared_ptr<Engine::Sprite> sprite) override;
    Operation GetImage(const std::string& address) override;
    std::size_t Count() const { return _cachedSprites.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::PerWorld<INewsContentCacheSystem*> _instance;

    ISpriteLoader* _spriteLoader = nullptr;
    // Addresses compared exactly: letter case and query fields make separate entries.
    std::map<std::string, std::shared_ptr<Engine::Sprite>> _cachedSprites;
};

// Asks the cache for the address and waits for its answer; the picture is null when it could not be downloaded or
// there is no cache.
Engine::Task<> FetchNewsPicture(std::string address, std::function<void(std::shared_ptr<Engine::Sprite>)> onLoaded);

// The cache and its loader on the start-up's persistent object.
void AddNewsContentCache(Engine::GameObject& root);

} // namespace VT::MainMenu
