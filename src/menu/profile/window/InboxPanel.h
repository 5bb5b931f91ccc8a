#pragma once

// The profile window's inbox tab: the player's personal messages (operators' notices, players' and clans'
// messages) as cards, newest first, and the menu-wide count of unread messages behind the inbox badge.

#include "core/observables/ReadOnlyObservable.h"
#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "profile/model/ProfileModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class ExtendedButton;
class ScrollRectEx;
class ShortProfileModel;
class TimeSpanTextView;
namespace Models {
class ClanInfoModel;
class InboxMessageModel;
} // namespace Models
} // namespace VT

namespace VT::Shell {
class LoadingAnimation;
}

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

// One message card: drawn as a notice first, then, once its sender's profile (and clan) are known, as a
// player's or a clan's message. A card whose sender cannot be had stays invisible.
class InboxMessageItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<TimeSpanTextView> _dateView;
    Engine::Ref<Engine::Image> _headerImage;
    Engine::Ref<Engine::Text> _tagText;
    Engine::Ref<Engine::Text> _headerText;
    Engine::Ref<Engine::Text> _messageText;
    // The sender's nickname, shown on clan messages only.
    Engine::Ref<Engine::Text> _senderText;
    Engine::Ref<Engine::Image> _senderImage;
    Engine::Ref<ExtendedButton> _deleteButton;
    // Shown on a clan's help message only.
    Engine::Ref<ExtendedButton> _itemButton;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    std::string _tagTextFormatForGuildAndPlayers = "{0}";
    std::string _headerTextFormatForPlayers = "{0}";
    std::string _headerTextFormatForGuild = "{0}";
    std::string _tagTextFormatForNoticeAndEvents = "{0}";
    std::string _headerTextFormatForNoticeAndEvents = "{0}";
    std::shared_ptr<Engine::Sprite> _guildAndPlayersHeaderBackground;
    std::shared_ptr<Engine::Sprite> _noticeAndEventsHeaderBackground;

    std::string SenderId;
    std::string MessageId;
    DateTime PostedAt;
    bool WasRead = false;

    Engine::Event<void(InboxMessageItem& item)> OnSendHelpButtonClicked;
    Engine::Event<void(InboxMessageItem& item)> OnDeleteButtonClicked;

    void SetMessage(const Models::InboxMessageModel& messageData);
    void CanSend(bool value);
    void HasImage(bool value);
    void Visible(bool value);
    void IsClanMessage(bool value);
    bool IsVisible() const;

    void DeleteButtonPressed() { OnDeleteButtonClicked.Invoke(*this); }
    void SendHelpButtonPressed() { OnSendHelpButtonClicked.Invoke(*this); }

private:
    void ShowSender(const Models::InboxMessageModel& message, const ShortProfileModel& sender);
    void ShowClan(const Models::InboxMessageModel& message, const Models::ClanInfoModel& clan);
};

class InboxPanel : public Engine::MonoBehaviour {
public:
    using ProfileObservation = ObservedObject<std::shared_ptr<ProfileModel>>;

    // The cards' parent; their order among its children is the shown order.
    Engine::Ref<Engine::Transform> _messageHolder;
    Engine::Ref<ScrollRectEx> _messagesScrollRect;
    // Makes a card under the holder (the copy of the card template).
    std::function<InboxMessageItem*(Engine::Transform& holder)> _messageTemplate;
    Engine::Ref<Shell::LoadingAnimation> _loading;
    Engine::Ref<Engine::GameObject> _failedGameObj;
    Engine::Ref<Engine::GameObject> _emptyGameObj;

    void Enable(std::shared_ptr<ProfileModel> profile);
    void Disable();
    // Marks the newest message read; nothing without a profile or a card.
    void ReadMessages();
    void ScrollToStart();

    // Newest first after every sort.
    const std::vector<Engine::Ref<InboxMessageItem>>& Messages() const { return _messages; }
    const std::shared_ptr<ProfileModel>& ShownProfile() const { return _profileObservation.Value(); }

protected:
    void OnDestroy() override;

private:
    void OnProfileChanged(std::shared_ptr<ProfileModel> oldProfile, std::shared_ptr<ProfileModel> newProfile);
    void OnMessageReceived(const Models::InboxMessageModel& message);
    void Merge(const std::vector<std::shared_ptr<Models::InboxMessageModel>>& messages);
    void AddMessage(const Models::InboxMessageModel& message, bool sort);
    void Sort();
    void RemoveCard(InboxMessageItem& item);
    void ShowEmptyWhenNoCards();
    void DeleteMessage(InboxMessageItem& item);
    void SendHelp(InboxMessageItem& item);
    void OnMessageRead(bool success, const std::string& messageId);

    std::vector<Engine::Ref<InboxMessageItem>> _messages;
    ProfileObservation _profileObservation{nullptr};
    bool _subscribed = false;
    // An answer to a list request made before the latest load or a disable is dropped.
    std::uint64_t _load = 0;
};

// The menu's one count of unread inbox messages: every rise adds one inbox badge entry, any fall clears them,
// and an unread message pushed while the menu lives plays the message sound once the menu has loaded.
class InboxUnreadCounter : public Engine::MonoBehaviour {
public:
    static constexpr const char* MessageSound = "ui_message_recieve";

    static InboxUnreadCounter* Instance() { return _instance->Get(); }

    std::int32_t Count() const { return _count; }
    // Clamped to 0 .. the largest 32-bit count.
    void Count(std::int64_t value);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnMessageReceived(const Models::InboxMessageModel& message);
    Engine::Task<> PlayWhenMenuLoaded();

    static inline Engine::PerWorld<Engine::Ref<InboxUnreadCounter>> _instance;
    std::int32_t _count = 0;
    std::int32_t _prevCount = 0;
    bool _subscribed = false;
    // While the first count is on its way: the unread messages pushed meanwhile, which its answer may not hold.
    bool _firstCountAsked = false;
    std::vector<std::string> _pushedSinceAsked;
};

// The inbox tab's content under `panel`: the scrolling list of cards, the spinner, the failure and empty notes.
InboxPanel& AddInboxPanel(Engine::GameObject& panel);

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
