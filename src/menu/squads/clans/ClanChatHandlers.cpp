/*
 * Puts two kinds of clan message into the chat, join requests for officers and card help requests,
 * and runs the button that asks for help. Join request rows are rebuilt as a whole from the
 * current clan when its data changes, while a help request row is created once and then updated or
 * removed under its notification id. The rows' buttons lead back to the handlers, which call the
 * clan, inbox and donation services. Answers may arrive after a view or handler has gone, so much
 * of the later work goes through Ref handles or a shared alive flag.
 */
#include "menu/squads/clans/ClanChatHandlers.h"

#include "menu/services/AnalyticsUtils.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTime.h"
#include "core/scene/ExtendedButton.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/services/ChatService.h"
#include "menu/services/ClanOperations.h"
#include "menu/services/InboxService.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <random>

namespace VT::MainMenuClasses::View::ChatClasses {

using Models::ClanJoinRequestModel;
using Models::HelpNotificationModel;
using BaseItemClasses::CardCountView;
using MainMenu::BuyCurrencyAnimation;
using MainMenu::FakeCoinsPanelView;

namespace ClanChatDetail {
namespace {

// Answers null both without a clan service and when the player is in no clan, so callers need a
// single check.
std::shared_ptr<Models::ClanModel> CurrentClan() {
    const Clan* clan = Clan::Instance();
    return clan ? clan->CurrentClan() : nullptr;
}

void Warn(const std::string& text) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, text, Shell::WarningWindow::WarningType::MESSAGE, "Chat",
                             Shell::WarningWindow::WarningIcon::NONE);
    }
}

void Write(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* live = label.Get()) {
        live->setText(text);
    }
}

// When the values cannot be put into the format, the raw format is returned, so a badly translated
// text still shows something.
template <class... A> std::string Formatted(const std::string& format, const A&... args) {
    return TryFormatValues(format, args...).value_or(format);
}

// The callback runs on every path here or is handed to the service. Without a profile service it
// runs before this function returns, with false and no list, so callers must be ready for an
// immediate answer.
void ShortProfiles(const std::vector<std::string>& ids, IProfileService::ShortProfilesReceived callback) {
    ProfileService* profiles =
        ServiceManager::IsReady() ? ServiceManager::GetService<ProfileService>().Get() : nullptr;
    if (!profiles) {
        callback(false, std::nullopt);
        return;
    }
    profiles->GetShortProfiles(ids, std::move(callback));
}

void LogClan(const std::string& operation, const std::string& valueA, const std::string& valueB) {
    if (const std::shared_ptr<Models::ClanModel> clan = CurrentClan()) {
        AnalyticsClasses::AnalyticsUtils::LogClanEvent(clan->Info, operation, valueA, valueB);
    }
}

} // namespace
} // namespace ClanChatDetail

// --- ClanJoinRequestMessage

void ClanJoinRequestMessage::SetMessage(const std::string& text, std::int32_t avatarId, const std::string& nickname) {
    // The text is a format whose {0} takes the nickname. It is filled in here, before the base
    // class sees it.
    ChatMessage::SetMessage(ClanChatDetail::Formatted(text, nickname));
    SetAvatar(avatarId);
}

void ClanJoinRequestMessage::Accept() {
    // A click before SetRequest has given this row its request is ignored.
    if (_request) {
        OnAcceptButtonPressed.Invoke(*_request);
    }
}

void ClanJoinRequestMessage::Reject() {
    if (_request) {
        OnRejectButtonPressed.Invoke(*_request);
    }
}

void ClanJoinRequestMessage::Start() {
    ChatMessage::Start();
    if (Engine::Button* accept = _acceptButton.Get()) {
        accept->onClick().AddListener({this, &ClanJoinRequestMessage::Accept});
    }
    if (Engine::Button* reject = _rejectButton.Get()) {
        reject->onClick().AddListener({this, &ClanJoinRequestMessage::Reject});
    }
}

void ClanJoinRequestMessage::OnDestroy() {
    // Removes the same object and method pairs that Start added. The buttons are looked up again
    // through their Refs, as they may have been destroyed before this component.
    if (Engine::Button* accept = _acceptButton.Get()) {
        accept->onClick().RemoveListener({this, &ClanJoinRequestMessage::Accept});
    }
    if (Engine::Button* reject = _rejectButton.Get()) {
        reject->onClick().RemoveListener({this, &ClanJoinRequestMessage::Reject});
    }
    ChatMessage::OnDestroy();
}

// --- ClanJoinRequestMessageHandler

void ClanJoinRequestMessageHandler::Awake() {
    // Messages reach this handler only while the player is an officer.
    _chatView = GetComponent<ChatView>();
}

void ClanJoinRequestMessageHandler::Start() {
    if (Clan* clan = Clan::Instance()) {
        // The service is remembered so that OnDestroy unsubscribes from the same instance, even if
        // Clan::Instance() answers another one by then.
        _clan = clan;
        clan->OnCurrentClanChanged += {this, &ClanJoinRequestMessageHandler::OnCurrentClanChanged};
        // The event reports changes only, so the clan the player is already in is passed in by
        // hand once.
        OnCurrentClanChanged(nullptr, clan->CurrentClan());
    }
}

void ClanJoinRequestMessageHandler::OnDestroy() {
    *_alive = false;
    if (Clan* clan = _clan.Get()) {
        clan->OnCurrentClanChanged -= {this, &ClanJoinRequestMessageHandler::OnCurrentClanChanged};
    }
    // The handler follows two sources, the service for a change of clan and the model for changes
    // inside it. Both subscriptions name this object and must end with it.
    if (_followed) {
        _followed->Info.OnChanged -= {this, &ClanJoinRequestMessageHandler::InfoChanged};
        _followed = nullptr;
    }
    if (ChatView* view = _chatView.Get(); view && _handling) {
        view->OnMessageAdded.Unsubscribe({this, &ClanJoinRequestMessageHandler::Handle});
    }
}

void ClanJoinRequestMessageHandler::OnCurrentClanChanged(std::shared_ptr<Models::ClanModel> oldClan,
                                                         std::shared_ptr<Models::ClanModel> newClan) {
    // The clan service updates the same model in place on its pushes: the one followed is let go, whatever
    // the event names as old.
    (void)oldClan;
    // Unsubscribing first also covers the event naming the model already followed: without it
    // InfoChanged would be subscribed twice and each change handled twice.
    if (_followed) {
        _followed->Info.OnChanged -= {this, &ClanJoinRequestMessageHandler::InfoChanged};
    }
    _followed = std::move(newClan);
    if (_followed) {
        OnClanInfoChanged();
        _followed->Info.OnChanged += {this, &ClanJoinRequestMessageHandler::InfoChanged};
    } else {
        // With no clan there is no member to find, so this call ends the officer handling.
        OnClanInfoChanged();
    }
}

const Models::ClanMemberModel* ClanJoinRequestMessageHandler::FindSelfInClan(const Models::ClanInfoModel& info) {
    return info.FindClanMember(PlayerUserId());
}

// Switches the handler on or off by the player's role in the current clan. It reads the clan
// afresh instead of using _followed, and it runs on each info change, so a promotion or demotion
// takes effect without reopening the chat.
void ClanJoinRequestMessageHandler::OnClanInfoChanged() {
    const std::shared_ptr<Models::ClanModel> clan = ClanChatDetail::CurrentClan();
    const Models::ClanMemberModel* self = clan ? FindSelfInClan(clan->Info) : nullptr;
    // A role ranked above User counts as officer. A player who is not found among the members does
    // not.
    const bool officer = self && self->Role > Models::ClanMemberRole::User;
    ChatView* view = _chatView.Get();
    if (officer) {
        // _handling records whether the subscription stands. Officers pass here on each info
        // change, and without the check Handle would be subscribed again each time.
        if (view && !_handling) {
            view->OnMessageAdded.Subscribe({this, &ClanJoinRequestMessageHandler::Handle});
        }
        _handling = true;
        RepopulateRequests();
        return;
    }
    if (view && _handling) {
        view->OnMessageAdded.Unsubscribe({this, &ClanJoinRequestMessageHandler::Handle});
    }
    _handling = false;
}

void ClanJoinRequestMessageHandler::RepopulateRequests() {
    const std::shared_ptr<Models::ClanModel> clan = ClanChatDetail::CurrentClan();
    // Numbers the fetches so that only the latest answer is used. If two quick clan changes start
    // fetches 1 and 2 and the answer to 1 comes last, _fetch is already 2 and that answer is
    // dropped. The number also rises when no requests are left, so a pending answer cannot bring
    // removed rows back.
    const std::int32_t fetch = ++_fetch;
    if (!clan || clan->JoinRequests.empty()) {
        // Nothing to ask for: the views of requests handled elsewhere go.
        CreateMessagesFromData({}, std::nullopt);
        return;
    }
    std::vector<std::string> ids;
    ids.reserve(clan->JoinRequests.size());
    for (const ClanJoinRequestModel& request : clan->JoinRequests) {
        ids.push_back(request.PlayerId);
    }
    // The requests are captured by value, so the rows match the ids that were asked for even if
    // the clan's list changes meanwhile. The alive flag is tested first because the other checks
    // read members of this handler. A failed fetch leaves the present rows alone.
    ClanChatDetail::ShortProfiles(ids, [this, alive = _alive, fetch, requests = clan->JoinRequests](
                           bool success, const IProfileService::ShortProfileList& profiles) {
        if (*alive && success && fetch == _fetch) {
            CreateMessagesFromData(requests, profiles);
        }
    });
}

void ClanJoinRequestMessageHandler::HandleMessage(const ChatModel& model) {
    const auto* notification = dynamic_cast<const Models::JoinRequestNotificationModel*>(&model);
    if (!notification || notification->Type != Models::SystemMessageType::ClanJoinRequest) {
        return;
    }
    // The notification itself creates no row. It makes the service load the clan again, and rows
    // follow from the clan's JoinRequests once the model reports a change.
    if (Transport::ClanService* clans = MainMenu::Clans::LiveClans()) {
        clans->GetUserClan(nullptr);
    }
    ChatView* view = _chatView.Get();
    if (notification->Status == "ACCEPTED" && view && view->HasMessageView(notification->Id)) {
        view->RemoveMessageView(notification->Id);
    }
}

void ClanJoinRequestMessageHandler::CreateMessagesFromData(const std::vector<ClanJoinRequestModel>& requests,
                                                           const IProfileService::ShortProfileList& profiles) {
    ChatView* view = _chatView.Get();
    if (!view) {
        return;
    }
    // The old rows go before the profiles are looked at, which is why RepopulateRequests can pass
    // an empty list and no profiles just to clear the chat.
    view->RemoveAllMessageViews();
    if (!profiles || !_template) {
        return;
    }
    // The profiles drive the loop, not the requests: with requests from A and B and a profile for
    // A alone, only A gets a row. The order of the rows' creation is that of the profile answer.
    for (const std::shared_ptr<ShortProfileModel>& profile : *profiles) {
        if (!profile) {
            continue;
        }
        const auto request = std::find_if(requests.begin(), requests.end(), [&](const ClanJoinRequestModel& each) {
            return each.PlayerId == profile->UserId;
        });
        // Skips a profile nobody asked for, and a request whose row exists already, as when the
        // answer names the same player twice.
        if (request == requests.end() || view->HasMessageView(request->GUID)) {
            continue;
        }
        ClanJoinRequestMessage* message = _template();
        // The template may yield nothing. That request is skipped and the loop goes on with the
        // next profile.
        if (!message) {
            continue;
        }
        if (Engine::RectTransform* holder = _messagesHolder.Get()) {
            message->transform().SetParent(holder, false);
        }
        message->SetRequest(*request);
        message->SetMessage(Localization::GetText(RequestKey), profile->AvatarId, profile->Nickname);
        message->OnAcceptButtonPressed += {this, &ClanJoinRequestMessageHandler::OnAcceptButtonPressed};
        message->OnRejectButtonPressed += {this, &ClanJoinRequestMessageHandler::OnRejectButtonPressed};
        // Rows are keyed by the request's GUID, the key OnRejectButtonPressed uses to remove them.
        // The time given is the moment the row is built, not that of the request.
        view->AddMessageView(request->GUID, *message, request->MessageIndex, DateTime::UtcNow());
    }
}

void ClanJoinRequestMessageHandler::OnAcceptButtonPressed(const ClanJoinRequestModel& request) {
    if (Transport::ClanService* clans = MainMenu::Clans::LiveClans()) {
        // The row is not removed here, unlike on a rejection. It goes when the clan data changes
        // or when an ACCEPTED notification bears its id.
        clans->AcceptClanRequest(request.GUID);
    }
    ClanChatDetail::LogClan("add", {}, request.PlayerId);
}

void ClanJoinRequestMessageHandler::OnRejectButtonPressed(const ClanJoinRequestModel& request) {
    // The request is copied: removing its view destroys what the reference points into.
    const ClanJoinRequestModel rejected = request;
    if (Transport::ClanService* clans = MainMenu::Clans::LiveClans()) {
        clans->RemoveClanRequest(rejected.GUID);
    }
    // The refused player learns of it through an inbox message. The call is made whether or not
    // the clan service was there to remove the request.
    SetInboxRejectMessage(rejected.PlayerId);
    if (ChatView* view = _chatView.Get(); view && view->HasMessageView(rejected.GUID)) {
        view->RemoveMessageView(rejected.GUID);
    }
}

void ClanJoinRequestMessageHandler::SetInboxRejectMessage(const std::string& recipientId) {
    const std::shared_ptr<Models::ClanModel> clan = ClanChatDetail::CurrentClan();
    // Without a current clan the header is formatted with an empty name, and the message is still
    // sent.
    const std::string header = ClanChatDetail::Formatted(Localization::GetText(RefusedHeaderKey), clan ? clan->Info.Name : "");
    if (Transport::InboxService* inbox = MainMenu::Clans::LiveInbox()) {
        inbox->PostInboxMessage(header, Localization::GetText(RefusedKey), {recipientId}, nullptr);
    }
}

void ClanJoinRequestMessageHandler::CheatRequest() {
    Transport::ClanService* clans = MainMenu::Clans::LiveClans();
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (clans && profile) {
        // Asks to join the clan that the player's own profile names, with no callback for the
        // answer.
        clans->JoinClan(profile->ClanId().Value(), nullptr);
    }
}

// --- HelpRequestMessage

void HelpRequestMessage::Start() {
    ChatMessage::Start();
    if (ExtendedButton* donate = _donateButton.Get()) {
        donate->onClick().AddListener({this, &HelpRequestMessage::DonateClicked});
    }
    if (BaseItemClasses::ItemDataView* card = _cardView.Get()) {
        // The count view shows a card count of its own by binding. It is unbound because this card
        // stands for a request, and the progress is written by SetCollectedProgress.
        if (auto* count = card->gameObject().GetComponentInChildren<CardCountView>(true)) {
            count->SetBind(false);
        }
    }
    // The placeholder is written only while no card is known, so a text that SetAbility set before
    // Start ran is kept.
    if (_abilityNameId.empty()) {
        ClanChatDetail::Write(_messageText, "...");
    }
}

void HelpRequestMessage::OnDestroy() {
    if (ExtendedButton* donate = _donateButton.Get()) {
        donate->onClick().RemoveListener({this, &HelpRequestMessage::DonateClicked});
    }
    ChatMessage::OnDestroy();
}

// Rebuilds the whole sentence from the stored name key, sender and colour, so it serves a change
// of language as well as SetNickname and SetAbility. The two texts number their values
// differently: in the own text {0} is the colour and {1} the card, in the other {0} is the sender,
// {1} the colour and {2} the card.
void HelpRequestMessage::OnLanguageChanged() {
    const std::string card = Localization::GetText(_abilityNameId);
    if (StringExtensions::strcmpic(SenderId, PlayerUserId())) {
        ClanChatDetail::Write(_messageText, ClanChatDetail::Formatted(Localization::GetText(OwnKey), _titleColor, card));
    } else {
        ClanChatDetail::Write(_messageText, ClanChatDetail::Formatted(Localization::GetText(OthersKey), _senderName, _titleColor, card));
    }
}

void HelpRequestMessage::SetIds(const std::string& clanId, const std::string& helpId, const std::string& userId) {
    // Stores the ids without writing any text. SenderId decides which of the two texts
    // OnLanguageChanged picks the next time it runs.
    _clanId = clanId;
    _helpId = helpId;
    SenderId = userId;
}

void HelpRequestMessage::SetInteractable(bool value) {
    if (ExtendedButton* donate = _donateButton.Get()) {
        donate->setInteractable(value);
    }
}

void HelpRequestMessage::SetNickname(const std::string& nickname) {
    _senderName = nickname;
    OnLanguageChanged();
}

void HelpRequestMessage::SetAbility(const std::string& cardId) {
    const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(cardId);
    // An unknown card id leaves the view and the message as they were.
    if (!card) {
        return;
    }
    if (BaseItemClasses::ItemDataView* view = _cardView.Get()) {
        view->SetData(card);
    }
    _abilityNameId = card->NameId();
    OnLanguageChanged();
}

void HelpRequestMessage::SetCollectedProgress(std::int32_t current, std::int32_t requested) {
    if (Engine::Image* bar = _collectedFillingBar.Get()) {
        // Both numbers are cast before dividing, as whole numbers would give 0 until the goal is
        // met: 3 of 10 fills the bar to 0.3.
        bar->setFillAmount(static_cast<float>(current) / static_cast<float>(requested));
    }
    ClanChatDetail::Write(_collectedText, ClanChatDetail::Formatted(std::string("Collected: {0}/{1}"), current, requested));
}

// --- HelpRequestMessageHandler

void HelpRequestMessageHandler::Awake() {
    ChatMessageHandler::Awake();
    // The middle of the screen, (960, 540) on a 1920 by 1080 screen, is where the coins start if
    // the donated row is gone before any donation has stored a position.
    _lastAnimationPosition = {static_cast<float>(Engine::Screen::width()) / 2.0F,
                              static_cast<float>(Engine::Screen::height()) / 2.0F};
}

void HelpRequestMessageHandler::HandleMessage(const ChatModel& model) {
    const auto* notification = dynamic_cast<const HelpNotificationModel*>(&model);
    ChatView* chat = _chatView.Get();
    if (!notification || notification->Type != Models::SystemMessageType::ClanHelpRequest || !chat) {
        return;
    }
    const bool own = StringExtensions::strcmpic(notification->PlayerId, PlayerUserId());
    // A request already in the chat is never added twice. A closed one loses its row, and an open
    // one gets its progress refreshed in place.
    if (chat->HasMessageView(notification->Id)) {
        if (notification->Closed) {
            chat->RemoveMessageView(notification->Id);
            return;
        }
        if (auto* view = dynamic_cast<HelpRequestMessage*>(&chat->GetMessageView(notification->Id))) {
            HandleSamePlayer(*notification, *view);
        }
        return;
    }
    // A request that closed before it was ever shown gets no row.
    if (notification->Closed) {
        return;
    }
    const MessageTemplate<HelpRequestMessage>& from = own ? _ownTemplate : _othersTemplate;
    HelpRequestMessage* view = from ? from() : nullptr;
    if (!view) {
        return;
    }
    // The model belongs to the caller, while the button may be pressed much later, so the listener
    // keeps a copy of its own.
    auto kept = std::make_shared<HelpNotificationModel>(*notification);
    if (ExtendedButton* donate = view->_donateButton.Get()) {
        donate->onClick().AddListener(
            [self = Engine::Ref<HelpRequestMessageHandler>(this), view = Engine::Ref<HelpRequestMessage>(view), kept] {
                HelpRequestMessageHandler* live = self.Get();
                HelpRequestMessage* target = view.Get();
                if (live && target) {
                    live->OnDonateButtonPressed(kept, *target);
                }
            });
    }
    view->SetCollectedProgress(notification->ContributionAmount, notification->RequestAmount);
    // Players cannot donate to their own request. HandleSamePlayer applies the same rule on later
    // updates.
    if (own) {
        view->SetInteractable(false);
    }
    if (auto* time = view->GetComponent<CreatedTimeTextView>()) {
        time->SetTime(notification->CreatedAt);
    }
    view->SetAbility(notification->CardId);
    view->SetCollectedProgress(notification->ContributionAmount, notification->RequestAmount);
    view->SetIds(notification->ClanId, notification->HelpId, notification->PlayerId);
    // The row goes into the chat without waiting for the profile, and name and avatar are filled
    // in on arrival. By then the row may have been removed, hence the Ref beside the handler's
    // alive flag.
    ClanChatDetail::ShortProfiles({notification->PlayerId}, [view = Engine::Ref<HelpRequestMessage>(view), alive = _alive](
                                                bool success, const IProfileService::ShortProfileList& profiles) {
        HelpRequestMessage* live = *alive ? view.Get() : nullptr;
        if (live && success && profiles && !profiles->empty() && profiles->front()) {
            live->SetNickname(profiles->front()->Nickname);
            live->SetAvatar(profiles->front()->AvatarId);
        }
    });
    chat->AddMessageView(notification->Id, *view, notification->Index, notification->CreatedAt);
}

void HelpRequestMessageHandler::HandleSamePlayer(const HelpNotificationModel& notification, HelpRequestMessage& view) {
    view.SetCollectedProgress(notification.ContributionAmount, notification.RequestAmount);
    if (StringExtensions::strcmpic(notification.PlayerId, PlayerUserId())) {
        view.SetInteractable(false);
    }
}

void HelpRequestMessageHandler::OnDonateButtonPressed(std::shared_ptr<HelpNotificationModel> notification,
                                                      HelpRequestMessage& view) {
    StartCoroutine(DonateRequest(std::move(notification), &view));
}

Engine::Task<> HelpRequestMessageHandler::DonateRequest(std::shared_ptr<HelpNotificationModel> notification,
                                                        Engine::Ref<HelpRequestMessage> view) {
    // Shows the balance from before the request on the coin panel. The donation changes the real
    // balance, and the panel is then counted up by the coins as they land.
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (FakeCoinsPanelView* coins = FakeCoinsPanelView::Instance(); coins && profile) {
        coins->Show(profile->Monet().Value());
    }
    auto donate = std::make_shared<Requests::PlayerClanDonateRequest>();
    // One press gives one card.
    donate->DonateAmount = 1;
    donate->HelpNotification = notification;
    auto ran = donate->Execute();
    co_await *ran;
    using Result = Requests::PlayerClanDonateRequest::OpResult;
    const char* warning = nullptr;
    switch (donate->Result) {
    case Result::NOT_ENOUGH_CARDS:
        warning = "UI_PROFILE_DECK_TXT_NOCARDS";
        break;
    case Result::DAILY_LIMIT:
        warning = "UI_SOCIAL_NOTIFY_DAILY_DONAT_LIMIT";
        break;
    case Result::PER_REQUEST_LIMIT:
        warning = "UI_SOCIAL_NOTIFY_PER_REQUEST_DONAT_LIMIT";
        break;
    case Result::SERVER_ERROR:
        warning = "UI_SOCIAL_NOTIFY_REQUEST_FAILED";
        break;
    case Result::OK:
        break;
    // Any other result ends quietly, with no warning, no coins and no analytics event.
    default:
        co_return;
    }
    if (warning) {
        ClanChatDetail::Warn(Localization::GetText(warning));
        // After a refused donation the button can be pressed again. The row is looked up afresh,
        // as it may have gone while the request ran.
        if (HelpRequestMessage* live = view.Get()) {
            live->SetInteractable(true);
        }
        co_return;
    }
    // The coins fly from the donated row. If it is gone, they start where the last donation's row
    // stood.
    Engine::Vector2 from = _lastAnimationPosition;
    if (HelpRequestMessage* live = view.Get()) {
        const Engine::Vector3 at = live->transform().position();
        from = {at.x, at.y};
        _lastAnimationPosition = from;
    }
    const std::shared_ptr<ProfileModel> now = Profile::Current();
    const std::int32_t reward = donate->SoftReward;
    // The reward is taken to be in the balance already, so it is subtracted to find where the
    // count starts: a balance of 105 after a reward of 5 starts at 100.
    const std::int32_t previousGold = (now ? now->Monet().Value() : 0) - reward;
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(DateTime::Now().Millisecond()));
    // Drawn once per donation and captured by the callback, so every coin of this flight reports
    // the same id. The mask clears the top bit, which keeps the id from being negative as a signed
    // number.
    const auto animationId = static_cast<std::int32_t>(random() & 0x7fffffff);
    if (BuyCurrencyAnimation* flight = BuyCurrencyAnimation::Instance()) {
        // The counter is shared because the callback runs again for each coin, after this
        // coroutine may have ended. It tells RewardCount how many coins have landed, from which
        // the amount to show is worked out.
        auto increments = std::make_shared<std::int32_t>(0);
        flight->AnimateCurrencyBuying(
            from, DataContainers::PriceType::Gold, reward, nullptr,
            [increments, previousGold, reward, animationId] {
                ++*increments;
                if (BuyCurrencyAnimation* live = BuyCurrencyAnimation::Instance()) {
                    live->OnCoinFlyEnded(RewardCount(previousGold, reward, *increments), animationId);
                }
            },
            nullptr);
    }
    ClanChatDetail::LogClan("helped", notification->CardId, notification->PlayerId);
    _onDonateSuccess.Invoke();
}

// --- SendHelpRequestHandler

void SendHelpRequestHandler::OnSendHelpRequestButtonPressed() {
    // A second press while the server's time is still being asked for is dropped, so the request
    // menu cannot be opened twice.
    if (_helpRequestMenuOpening) {
        return;
    }
    StartCoroutine(CheckHelpRequestTime());
}

std::string SendHelpRequestHandler::RemainingText(TimeSpan remaining) {
    // Pads to two digits and drops the sign, which is put once in front of the whole text. One
    // hour, 5 minutes and 9 seconds read 01:05:09, and the same span below zero reads -01:05:09,
    // not -01:-05:-09.
    const auto part = [](int value) {
        const int magnitude = value < 0 ? -value : value;
        return std::string(magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    };
    const std::string sign = remaining.Ticks() < 0 ? "-" : "";
    return sign + part(remaining.Hours()) + ":" + part(remaining.Minutes()) + ":" + part(remaining.Seconds());
}

Engine::Task<> SendHelpRequestHandler::CheckHelpRequestTime() {
    _helpRequestMenuOpening = true;
    // Time and success flag are held by shared pointers, so the callback can still write to them
    // if it outlives this coroutine. The flag stays false when there is no time service, which
    // leads to the same warning as a failed answer.
    auto serverTime = std::make_shared<DateTime>(DateTime::MaxValue());
    auto known = std::make_shared<bool>(false);
    Push::TimeService* time =
        ServiceManager::IsReady() ? ServiceManager::GetService<Push::TimeService>().Get() : nullptr;
    std::shared_ptr<AsyncOperation<DateTime>> asked;
    if (time) {
        asked = time->GetServerTime([serverTime, known](bool success, DateTime at) {
            *serverTime = at;
            *known = success;
        });
    }
    if (asked) {
        co_await *asked;
    }
    // The handler may have been destroyed during the wait. No member may be touched past this
    // point unless it still lives.
    if (!*_alive) {
        co_return;
    }
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (!*known) {
        // Without the server's time the cooldown cannot be told: the epoch would read as years still to wait.
        ClanChatDetail::Warn(Localization::GetText(TimeUnknownKey));
    } else if (profile) {
        const TimeSpan remaining = profile->NextHelpRequestDateTime - *serverTime;
        // The span is negative once the next allowed time has passed. With that time at 12:00, a
        // server time of 12:01 gives minus one minute and opens the menu, while 11:30 shows
        // 00:30:00 as the wait.
        if (remaining.Ticks() < 0) {
            if (_openRequestMenu) {
                _openRequestMenu();
            }
        } else {
            ClanChatDetail::Warn(RemainingText(remaining));
        }
    }
    // Cleared on each path that reaches the end, including a missing profile, so the button works
    // again after a warning too.
    _helpRequestMenuOpening = false;
}

} // namespace VT::MainMenuClasses::View::ChatClasses
