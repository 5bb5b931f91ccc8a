#pragma once

// Clan business in the clan chat: join requests for the officers, and card help requests with their
// donations; and the guard of the ask-for-help button, which waits out the cooldown between requests.

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/services/ClanService.h"
#include "menu/squads/chat/ChatHandlers.h"
#include "profile/service/IProfileService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace VT {
class ExtendedButton;
}

namespace VT::Models {
class HelpNotificationModel;
}

namespace VT::MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}

namespace VT::MainMenuClasses::View::ChatClasses {

class ClanJoinRequestMessage : public ChatMessage {
public:
    Engine::Ref<Engine::Button> _acceptButton;
    Engine::Ref<Engine::Button> _rejectButton;
    Engine::Event<void(const Models::ClanJoinRequestModel&)> OnAcceptButtonPressed;
    Engine::Event<void(const Models::ClanJoinRequestModel&)> OnRejectButtonPressed;

    void SetRequest(const Models::ClanJoinRequestModel& request) { _request = request; }
    const std::optional<Models::ClanJoinRequestModel>& Request() const { return _request; }
    // The text is a format of the nickname; the sender's name is left as it is.
    void SetMessage(const std::string& text, std::int32_t avatarId, const std::string& nickname) override;
    void Accept();
    void Reject();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::optional<Models::ClanJoinRequestModel> _request;
};

// Shows the clan's join requests to its officers, one view a request, registered with the panel under the
// request's id and placed by its message index.
class ClanJoinRequestMessageHandler : public ChatMessageHandler {
public:
    static constexpr const char* RequestKey = "UI_SOCIAL_GUILD_TXT_JOIN_REQUEST";
    static constexpr const char* RefusedHeaderKey = "UI_SOCIAL_GUILD_TXT_REQUEST_REFUSED_HEADER";
    static constexpr const char* RefusedKey = "UI_SOCIAL_GUILD_TXT_REQUEST_REFUSED";

    MessageTemplate<ClanJoinRequestMessage> _template;
    Engine::Ref<Engine::RectTransform> _messagesHolder;

    void OnCurrentClanChanged(std::shared_ptr<Models::ClanModel> oldClan, std::shared_ptr<Models::ClanModel> newClan);
    void OnClanInfoChanged();
    static const Models::ClanMemberModel* FindSelfInClan(const Models::ClanInfoModel& info);
    void RepopulateRequests();
    void HandleMessage(const ChatModel& model) override;
    void CreateMessagesFromData(const std::vector<Models::ClanJoinRequestModel>& requests,
                                const IProfileService::ShortProfileList& profiles);
    void OnAcceptButtonPressed(const Models::ClanJoinRequestModel& request);
    void OnRejectButtonPressed(const Models::ClanJoinRequestModel& request);
    void SetInboxRejectMessage(const std::string& recipientId);
    void CheatRequest();

    bool HandlesMessages() const { return _handling; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InfoChanged(const Models::ClanInfoModel&) { OnClanInfoChanged(); }
    void Handle(const ChatModel& model) { HandleMessage(model); }

    Engine::Ref<Clan> _clan;
    std::shared_ptr<Models::ClanModel> _followed;
    bool _handling = false;
    // Answers of a replaced fetch build nothing.
    std::int32_t _fetch = 0;
};

class HelpRequestMessage : public ChatMessage {
public:
    static constexpr const char* OwnKey = "UI_SOCIAL_GUILD_TXT_REQUESTING";
    static constexpr const char* OthersKey = "UI_SOCIAL_GUILD_TXT_REQUESTING_2";

    Engine::Ref<ExtendedButton> _donateButton;
    Engine::Ref<BaseItemClasses::ItemDataView> _cardView;
    Engine::Ref<Engine::Image> _collectedFillingBar;
    Engine::Ref<Engine::Text> _collectedText;
    std::string _titleColor;
    std::string _clanId;
    std::string _helpId;
    std::string _senderName;
    std::string _abilityNameId;

    Engine::Event<void()> OnDonateButtonPressed;

    void OnLanguageChanged() override;
    void SetIds(const std::string& clanId, const std::string& helpId, const std::string& userId);
    void SetInteractable(bool value);
    void SetNickname(const std::string& nickname);
    void SetAbility(const std::string& cardId);
    void SetContributionAmount(std::int32_t current, std::int32_t requested) { SetCollectedProgress(current, requested); }
    void SetCollectedProgress(std::int32_t current, std::int32_t requested);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void DonateClicked() { OnDonateButtonPressed.Invoke(); }
};

class HelpRequestMessageHandler : public ChatMessageHandler {
public:
    MessageTemplate<HelpRequestMessage> _ownTemplate;
    MessageTemplate<HelpRequestMessage> _othersTemplate;
    Engine::Event<void()> _onDonateSuccess;

    // Each reward flight's gold steps: the flight lands this many times.
    static constexpr std::int32_t RewardSteps = 5;

    void HandleMessage(const ChatModel& model) override;
    void HandleSamePlayer(const Models::HelpNotificationModel& notification, HelpRequestMessage& view);
    void OnDonateButtonPressed(std::shared_ptr<Models::HelpNotificationModel> notification, HelpRequestMessage& view);
    Engine::Task<> DonateRequest(std::shared_ptr<Models::HelpNotificationModel> notification,
                                 Engine::Ref<HelpRequestMessage> view);
    // The counter's amount after `increments` of the flight's landings.
    static std::int32_t RewardCount(std::int32_t previousGold, std::int32_t reward, std::int32_t increments) {
        return previousGold + reward * increments / RewardSteps;
    }

protected:
    void Awake() override;

private:
    Engine::Vector2 _lastAnimationPosition;
};

// Opens the card help request menu once the cooldown since the last request is over.
class SendHelpRequestHandler : public Engine::MonoBehaviour {
public:
    static constexpr const char* TimeUnknownKey = "UI_SOCIAL_NOTIFY_REQUEST_FAILED";

    // The request menu; nothing opens while none is set.
    std::function<void()> _openRequestMenu;

    void OnSendHelpRequestButtonPressed();
    Engine::Task<> CheckHelpRequestTime();
    // The warning's text for the time still to wait: hours, minutes and seconds of the span, days not shown.
    static std::string RemainingText(TimeSpan remaining);
    bool Checking() const { return _helpRequestMenuOpening; }

protected:
    void OnDestroy() override { *_alive = false; }

private:
    bool _helpRequestMenuOpening = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenuClasses::View::ChatClasses
