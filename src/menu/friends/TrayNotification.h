#pragma once

// The menu's tray pop-up about a friend: came online after a real absence, did something notable, or sent a
// gift that was just accepted. Shows one short player card, plays a sound, flashes a star and hides itself;
// a friend shows at most once per cooldown, and a new notification replaces the shown one.

#include "data/meta/FriendGiftBalanceData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/friends/FriendServices.h"
#include "menu/shell/widgets/InfinityScrollViews.h"

#include <map>
#include <string>

namespace Engine {
class Button;
class Image;
class RectTransform;
} // namespace Engine

namespace VT {
class UISoundPlayer;
namespace TweenControllerClasses {
class TweenController;
}
} // namespace VT

namespace VT::MainMenu::Friend {

class FriendGiftReciever;

class TrayNotification : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(TrayNotification);

public:
    static TrayNotification* Instance() { return _instance->Get(); }

    Engine::Ref<Engine::RectTransform> _window;
    Engine::Ref<Engine::RectTransform> _avatarPosition;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Image> _starAnimation;
    float _starApperanceDelay = 1.2F;
    float _showTime = 3.0F;
    float _messagesCooldown = 600.0F;
    float _realOfflineTimeSpan = 30.0F;
    std::string _openSound;

    // Raised with the friend's id as the came-online pop-up shows.
    Engine::Event<void(const std::string& userId)> FriendBecameOnline;

    void Construct(IFriends& friends, IActivityService& activities, IPlayerService& players);

    void Open();
    void Close();
    void OnClicked() { Close(); }
    void ResetTimer(const std::string& userId);
    bool IsInCoolDown(const std::string& userId) const;
    bool WasOfflineForReal(const std::string& userId) const;
    bool IsClosing() const { return _isClosing; }

    void PlayerStatusReceived(DataContainers::PlayerStatus status, const std::string& playerId);
    void ActivityReceived(const Models::FriendActivityModel& activity);
    void FriendGiftReceived(const DataContainers::FriendGiftBalanceData& gift, const ShortProfile& sender);
    void FriendGiftAccepted(const DataContainers::FriendGiftBalanceData& gift, const ShortProfile& sender);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Begin();
    Engine::Task<> AutoHide();
    void Show(InfinityShortProfileData record, const std::string& userId);
    ShortProfile VisibleFriend(const std::string& userId) const;

    static inline Engine::PerWorld<Engine::Ref<TrayNotification>> _instance;
    // Over the whole run, whichever pop-up instance is current.
    static inline Engine::PerWorld<std::map<std::string, float>> _lastMessageTime;
    static inline Engine::PerWorld<std::map<std::string, float>> _offlineMessageTime;

    IFriends* _friends = nullptr;
    IActivityService* _activityService = nullptr;
    IPlayerService* _playerService = nullptr;
    Engine::Ref<FriendGiftReciever> _gifts;
    Engine::Ref<UISoundPlayer> _soundPlayer;
    Engine::Ref<TweenControllerClasses::TweenController> _animator;
    Engine::Ref<InfinityShortProfileDataView> _shortProfileDataView;
    bool _isClosing = false;
    bool _subscribed = false;
};

} // namespace VT::MainMenu::Friend
