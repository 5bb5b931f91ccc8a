#pragma once

// Received card help: the cards clan members gave in answer to the player's help request arrive as help
// messages in the inbox. The receiver turns them into records for its listeners; the consumer grants each
// record's copies to the profile and then deletes its message; the notification model shows a pushed gift as
// a toast and the stored ones, folded per giver and card, in a pop-up queued with the menu's waiting pop-ups.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/services/InboxService.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingWindowsManager.h"
#include "profile/service/IProfileService.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Animator;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace VT {
class AService;
class ShortProfileModel;
} // namespace VT

namespace VT::MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}

namespace VT::MainMenu::Clans {

// One received gift.
class CardHelpView {
public:
    explicit CardHelpView(const Models::HelpMessageModel& message)
        : _messageId(message.Id), _helperId(message.SenderId), _cardId(message.HelpType), Amount(message.Grant) {}
    CardHelpView(std::string messageId, std::string helperId, std::string cardId, std::int32_t amount)
        : _messageId(std::move(messageId)), _helperId(std::move(helperId)), _cardId(std::move(cardId)),
          Amount(amount) {}

    const std::string& MessageId() const { return _messageId; }
    const std::string& HelperId() const { return _helperId; }
    const std::string& CardId() const { return _cardId; }

private:
    std::string _messageId;
    std::string _helperId;
    std::string _cardId;

public:
    std::int32_t Amount = 0;
};

using CardHelpList = std::vector<std::shared_ptr<CardHelpView>>;
using SingleHelpRequestReceivedDelegate = void(const std::shared_ptr<CardHelpView>& help);
using ListHelpRequestReceivedDelegate = void(CardHelpList& list);

// What card help reads from the backend: the help messages of the inbox and the givers' short profiles.
class ICardHelpServices {
public:
    using HelpMessages = Transport::InboxService::MessageList<Models::HelpMessageModel>;
    using HelpMessagesReceived = Transport::InboxService::MessagesReceived<Models::HelpMessageModel>;
    using PushEvent = Engine::Event<void(const Models::HelpMessageModel&)>;
    virtual ~ICardHelpServices() = default;
    // The pushes of the inbox as it is now; none without one.
    virtual PushEvent* HelpPushes() = 0;
    // Answers false without an inbox.
    virtual void GetHelpMessages(HelpMessagesReceived callback) = 0;
    // Completes at once without an inbox.
    virtual std::shared_ptr<AsyncOperation<bool>> DeleteMessage(const std::string& messageId) = 0;
    // Answers false without a profile service.
    virtual void GetShortProfiles(const std::vector<std::string>& ids, IProfileService::ShortProfilesReceived callback) = 0;
};

// The live registry's services, looked up at each call (a soft reset replaces them).
class RegistryCardHelpServices final : public ICardHelpServices {
public:
    static RegistryCardHelpServices& Shared();
    PushEvent* HelpPushes() override;
    void GetHelpMessages(HelpMessagesReceived callback) override;
    std::shared_ptr<AsyncOperation<bool>> DeleteMessage(const std::string& messageId) override;
    void GetShortProfiles(const std::vector<std::string>& ids, IProfileService::ShortProfilesReceived callback) override;
};

class HelpRequestUpdateReceiver : public Engine::MonoBehaviour {
public:
    Engine::Event<SingleHelpRequestReceivedDelegate> OnSingleHelpRequestReceived;
    // Each listener gets a list of its own, with records of its own: a listener may fold and remove entries.
    Engine::Event<ListHelpRequestReceivedDelegate> OnListHelpRequestReceived;

    void SetServices(ICardHelpServices& services) { _services = &services; }
    ICardHelpServices& Services() const { return *_services; }

    void HandleInboxMessages(bool success, const ICardHelpServices::HelpMessages& messages);
    void HandleDynamicInboxMessage(const Models::HelpMessageModel& message);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> FetchWhenReady();
    void Unsubscribe();

    ICardHelpServices* _services = &RegistryCardHelpServices::Shared();
    ICardHelpServices::PushEvent* _subscribed = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Grants each received gift to the profile, then deletes its message.
class HelpRequestUpdateDataConsumer : public Engine::MonoBehaviour {
public:
    Engine::Ref<HelpRequestUpdateReceiver> _receiver;

    void OnHelpRequestUpdateSingleReceived(const std::shared_ptr<CardHelpView>& help);
    void ListHelpRequestReceived(CardHelpList& list);
    void ConsumeHelpRequest(const std::shared_ptr<CardHelpView>& updateData);

    const std::deque<std::shared_ptr<CardHelpView>>& PendingUpdates() const { return _pendingUpdates; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> Consume();

    std::deque<std::shared_ptr<CardHelpView>> _pendingUpdates;
    // Granted this session: a message fetched again before its delete went through is only deleted again.
    std::set<std::string> _granted;
    HelpRequestUpdateReceiver* _subscribedTo = nullptr;
};

// The toast of one pushed gift.
class HelpRequestNotificationMini : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::Image> _avatarImage;
    float _lifeTime = 2.0F;
    float _fadeDuration = 0.3F;
    // A localization key: {0} the copies, {1} the card's name, {2} the giver.
    std::string _textFormat = "UI_CLAN_HELP_RECEIVED";

    bool Active() const { return _active; }
    void Show(const CardHelpView& notification, const ShortProfileModel& helperProfile);

private:
    bool _active = false;
};

// One giver row of the pop-up.
class PresenterItemView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Text> _levelText;
    Engine::Ref<Engine::Text> _messageText_0;
    Engine::Ref<Engine::Text> _messageText_1;
    std::string _presentTextFormat = "{0}";

    void SetData(const CardHelpView& help, const ShortProfileModel& profile);
};

using HelpGroup = std::vector<std::pair<std::shared_ptr<CardHelpView>, std::shared_ptr<ShortProfileModel>>>;

// The pop-up of one card's gifts: the card, the total copies and a row per giver.
class HelpRequestNotificationWindow : public Engine::MonoBehaviour,
                                      public Shell::IWaitingWindow,
                                      public Shell::IRegisteringWindow {
public:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Text> _cardAmountText;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _itemDataView;
    // Makes one row under the holder.
    std::function<PresenterItemView*(Engine::RectTransform& holder)> _rowTemplate;
    Engine::Ref<Engine::RectTransform> _receivedCardHolder;
    // The scene's steps behind the animator's show and hide; the hide step ends with SetOpened(false).
    std::function<void()> _onShown;
    std::function<void()> _onHidden;

    Shell::Priority Priority() const override { return Shell::Priority::HelpRequestNotificationWindow; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void SetOpened(bool value) { _opened = value; }

    // The group must not be empty.
    void SetData(const HelpGroup& group);

    // Queued with the pop-ups or shown: a further group must wait.
    bool Busy() const { return _queued || _opened; }

private:
    bool _opened = false;
    bool _queued = false;
};

class HelpRequestNotificationModel : public Engine::MonoBehaviour {
public:
    Engine::Ref<HelpRequestUpdateReceiver> _receiver;
    Engine::Ref<HelpRequestNotificationMini> _notificationMini;
    Engine::Ref<HelpRequestNotificationWindow> _notificationWindow;

    void OnHelpRequestUpdateSingleReceived(const std::shared_ptr<CardHelpView>& cardHelp);
    void ListHelpRequestReceived(CardHelpList& list);
    // Folds later entries of the same giver and card into the first, in place.
    static void FlattenCardHelpList(CardHelpList& list);
    void OnHelperProfilesReceived(bool success, const IProfileService::ShortProfileList& profiles);

    const std::map<std::string, std::shared_ptr<ShortProfileModel>>& HelperProfiles() const { return _helperProfiles; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FetchProfiles(const std::vector<std::string>& ids);
    std::shared_ptr<ShortProfileModel> Profile(const std::string& userId) const;
    Engine::Task<> ToastTask();
    Engine::Task<> WindowTask(CardHelpList list);

    std::deque<std::shared_ptr<CardHelpView>> _pendingNotification;
    std::map<std::string, std::shared_ptr<ShortProfileModel>> _helperProfiles;
    HelpRequestUpdateReceiver* _subscribedTo = nullptr;
    // Tasks under way that may still wait for a giver's profile: the cache is emptied only once none does.
    int _waitingTasks = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Card help on the menu's canvas: the receiver, the granting consumer, the toast and the pop-up.
Engine::GameObject& AddCardHelp(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Clans
