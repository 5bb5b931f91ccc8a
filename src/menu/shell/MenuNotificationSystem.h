#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"
#include "menu/shell/BaseTweenAnimations.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace VT {
class UISoundPlayer;
namespace DataContainers {
class PlayerApplicationData;
}
} // namespace VT

namespace VT::Shell {

enum class MenuNotificationKey : std::int32_t {
    SHOP = 0,
    COLLECTION = 1,
    NEW_GAMEMODE = 2,
    BATTLE_TEAMBATTLE = 3,
    SOCIAL = 4,
    NEWS = 5,
    PROFILE = 6,
    PROFILE_INBOX = 7,
    SOCIAL_FRIENDS = 8,
    SOCIAL_GUILD = 9,
    RELIC_TOME = 10,
    QUESTS = 11,
    SOCIAL_FRIENDSGIFT = 12,
    LISTEN_ALL = 13,
    CUSTOMIZATION_SKINS = 14,
    CUSTOMIZATION_WEAPONS = 15,
    CUSTOMIZATION_EMOTES = 16,
    SHOP_WITH_SPECIAL_BG = 17,
    QUESTS_NEW = 18
};

// Express badges are red and counted first; Regular ones green.
enum class MenuNotificationType : std::int32_t { Express = 0, Regular = 1 };

struct MenuNotification {
    std::string Id;
    MenuNotificationKey Key = MenuNotificationKey::SHOP;
    MenuNotificationType Type = MenuNotificationType::Express;
};

class IMenuNotificationSystem {
public:
    using Handler = Engine::Event<void(std::shared_ptr<const MenuNotification>)>;
    virtual ~IMenuNotificationSystem() = default;
    virtual Handler& OnElementAdded() = 0;
    virtual Handler& OnElementRemoved() = 0;
    virtual void Flush() = 0;
    // Every element gets a new id of its own (`id` is not used); playSound asks for a notification sound.
    virtual void Add(MenuNotificationKey key, MenuNotificationType type, const std::string& id = {},
                     bool playSound = false) = 0;
    // Up to count elements of the key and type, the oldest first.
    virtual void Remove(MenuNotificationKey key, MenuNotificationType type, int count) = 0;
    virtual void RemoveAll(MenuNotificationKey key) = 0;
    virtual void RemoveAll(MenuNotificationKey key, MenuNotificationType type) = 0;
};

// The menu's badge elements, in memory only, announced as they come and go.
class MenuNotificationSystem : public Engine::MonoBehaviour, public IMenuNotificationSystem {
public:
    static IMenuNotificationSystem* Instance();

    float SoundPeriod = 0.1F;
    MenuNotificationKey Key = MenuNotificationKey::SHOP;
    MenuNotificationType Type = MenuNotificationType::Express;
    int TestNumber = 1;

    Handler& OnElementAdded() override { return _onElementAdded; }
    Handler& OnElementRemoved() override { return _onElementRemoved; }
    void Flush() override;
    void Add(MenuNotificationKey key, MenuNotificationType type, const std::string& id = {},
             bool playSound = false) override;
    void Remove(MenuNotificationKey key, MenuNotificationType type, int count) override;
    void RemoveAll(MenuNotificationKey key) override;
    void RemoveAll(MenuNotificationKey key, MenuNotificationType type) override;
    // Developer hooks: TestNumber elements of Key and Type, with sound; or as many removed.
    void Add();
    void Remove() { Remove(Key, Type, TestNumber); }

    // Real time of the last recorded sound request; negative before the first.
    float LastPlayedSound() const { return _lastPlayedSound; }
    std::size_t Count() const { return _notifications.size(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitMenu();
    void RequestSound();
    template <class Match> void RemoveMatching(Match match, std::size_t limit);

    std::vector<std::shared_ptr<const MenuNotification>> _notifications;
    Handler _onElementAdded;
    Handler _onElementRemoved;
    bool _menuLoaded = false;
    float _lastPlayedSound = -1.0F;
    Engine::Ref<UISoundPlayer> _soundPlayer;
};

// A badge: counts the elements of its keys and shows itself red with the Express count, else green with the
// Regular count; hidden during the hard tutorial unless told otherwise.
class MenuNotificationListener : public Engine::MonoBehaviour {
public:
    std::vector<MenuNotificationKey> _listenKeys;
    Engine::Ref<Engine::Text> _countText;
    Engine::Ref<Engine::Image> _notifyImage;
    std::vector<Engine::Ref<Engine::GameObject>> _additionalObjects;
    bool _ignoreTutorial = false;
    Engine::UIEvent<bool> _notifyActions;
    Engine::Event<void(bool shown)> OnShowNotification;

    std::size_t Count() const { return _notifications.size(); }
    void OnNotificationListCleared();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Added(std::shared_ptr<const MenuNotification> element);
    void Removed(std::shared_ptr<const MenuNotification> element);
    void Refresh();

    std::vector<std::shared_ptr<const MenuNotification>> _notifications;
    std::shared_ptr<DataContainers::PlayerApplicationData> _viewData;
    bool _subscribed = false;
};

// What pulses in step with the other glows.
class ISyncGlowAnimation {
public:
    virtual ~ISyncGlowAnimation() = default;
    virtual void Play(bool visible) = 0;
    virtual void Stop() = 0;
};

// The plain glow as a synced one.
class SyncGlowingAnimation : public GlowingAnimation, public ISyncGlowAnimation {
public:
    void Play(bool) override { StartAnimation(); }
    void Stop() override { StopAnimation(); }
};

// Glows while its badge shows.
class MenuNotificationGlow : public Engine::MonoBehaviour {
public:
    bool IsPlaying() const { return _isPlaying; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(bool visible);

    Engine::Ref<MenuNotificationListener> _listener;
    ISyncGlowAnimation* _glowAnimation = nullptr;
    bool _isPlaying = false;
};

} // namespace VT::Shell
