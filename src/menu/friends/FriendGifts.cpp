/*
 * Runs both ends of the gift traffic. On the sending side a start-up coroutine waits for the
 * profile and the server clock, asks for a cooldown reset if one is due, then polls for the next
 * midnight; receivers the profile already lists as gifted are refused. On the receiving side a
 * pushed message is deleted, then granted, then announced as accepted, each step starting in the
 * callback of the one before. Server gifts are passed on as events and deleted on acceptance.
 * Callbacks share an alive flag that OnDestroy clears, since a reply can come after the component
 * has gone.
 */
#include "menu/friends/FriendGifts.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/text/Base64.h"
#include "menu/services/GiftOperations.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VT::MainMenu::Friend {

namespace {

// Without a profile nobody counts as gifted, so the callers go on to their next check.
bool Gifted(const ProfileModel* profile, const std::string& receiverId) {
    if (!profile) {
        return false;
    }
    const std::vector<std::string>& sent = profile->SentGiftToFriends;
    return std::find(sent.begin(), sent.end(), receiverId) != sent.end();
}

// Both the balance and its list may be absent. GiftSize relies on this test before it takes the
// first entry, and the receiver before it deletes a message.
bool HasGifts(const DataContainers::FriendGiftBalanceData* balance) {
    return balance && balance->Gifts && !balance->Gifts->empty();
}

} // namespace

// ---- sender ----

void FriendGiftSender::Start() {
    StartCoroutine(Begin());
}

// The request callbacks hold the flag by shared pointer, so they can still read it once this
// object is gone and leave without touching its fields.
void FriendGiftSender::OnDestroy() {
    *_alive = false;
    StopAllCoroutines();
    ResettableMonoSingleton<FriendGiftSender>::OnDestroy();
}

std::optional<std::int32_t> FriendGiftSender::GiftSize() {
    const std::shared_ptr<DataContainers::FriendGiftBalanceData> balance =
        _registryDataAdapter ? _registryDataAdapter->FriendGiftData() : nullptr;
    if (!HasGifts(balance.get())) {
        KLogger::LogErrorFormat("[{0}] Specify gift size!", name());
        return std::nullopt;
    }
    return balance->Gifts->front().Count;
}

bool FriendGiftSender::IsGiftExpired(const DateTime& createdAt) const {
    return IsGiftExpired(createdAt, _giftExpirationDays);
}

// The cheat replaces the lifetime in days with one in minutes, 2 when there is no cheat component.
// The comparison is strict: with 3 days, a gift exactly 72 hours old is still valid and expires
// right after.
bool FriendGiftSender::IsGiftExpired(const DateTime& createdAt, float expirationDays) {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    TimeSpan lifetime = TimeSpan::FromDays(expirationDays);
    if (profile && profile->Cheats().Value()) {
        const FriendGiftSenderCheat* cheat = FriendGiftSenderCheat::Instance();
        lifetime = TimeSpan::FromMinutes(cheat ? cheat->GiftTtl() : 2.0F);
    }
    return Requests::ServerClock::UtcNow() > createdAt.Add(lifetime);
}

// A receiver whose request is still out is refused silently, one already gifted raises the
// cooldown event, and a missing gift size ends the call. So onSendStarted runs only when a request
// follows, and it runs before this method returns.
void FriendGiftSender::Send(const std::string& receiverId, std::function<void(std::int32_t)> onSendStarted) {
    if (_isRequestRunning.contains(receiverId)) {
        return;
    }
    if (Gifted(VT::Profile::Current().get(), receiverId)) {
        _onGiftIsInCooldown.Invoke();
        return;
    }
    const std::optional<std::int32_t> size = GiftSize();
    if (!size) {
        return;
    }
    if (onSendStarted) {
        onSendStarted(*size);
    }
    _onGiftSendingStarted.Invoke(receiverId, *size);
    // Inserted after the started event, so a listener of that event still finds IsRequestRunning
    // false for this receiver. It has to precede Execute: a reply delivered at once would
    // otherwise erase first, and the later insert would block the receiver for good.
    _isRequestRunning.insert(receiverId);
    auto request = std::make_shared<Requests::PlayerSendFriendGiftRequest>();
    request->Receiver = receiverId;
    request->Count = *size;
    request->ExpirationDate = _giftExpirationDays;
    // Receiver and size are captured by value because the reply may outlive the caller's string.
    // The result event goes out before the erase, so a listener that calls this method again for
    // the same receiver from inside it is still refused.
    request->OnResult = [this, alive = _alive, receiverId, size = *size](bool success) {
        if (!*alive) {
            return;
        }
        (success ? _onGiftSendingSucceeded : _onGiftSendingFailed).Invoke(receiverId, size);
        _isRequestRunning.erase(receiverId);
    };
    request->Execute();
}

// The whole batch shares one request and one outcome. The list is filtered in place, so the caller
// can read from it afterwards who is being sent a gift; onSent gets false at once when nobody
// remains or there is no gift size.
void FriendGiftSender::Send(std::vector<std::string>& receiverIds, std::function<void(bool)> onSent) {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    std::erase_if(receiverIds, [&](const std::string& id) { return Gifted(profile.get(), id); });
    if (receiverIds.empty()) {
        KLogger::LogErrorFormat("[{0}] No receivers to send!", name());
        if (onSent) {
            onSent(false);
        }
        return;
    }
    const std::optional<std::int32_t> size = GiftSize();
    if (!size) {
        if (onSent) {
            onSent(false);
        }
        return;
    }
    for (const std::string& id : receiverIds) {
        _onGiftSendingStarted.Invoke(id, *size);
        _isRequestRunning.insert(id);
    }
    auto request = std::make_shared<Requests::PlayerSendFriendGiftsRequest>();
    request->Receivers = receiverIds;
    request->Count = *size;
    request->ExpirationDate = _giftExpirationDays;
    // The ids are copied because receiverIds belongs to the caller and may change before the
    // reply. Each receiver gets the same result event, and onSent follows once all of them have
    // left the running set.
    request->OnResult = [this, alive = _alive, ids = receiverIds, size = *size,
                         onSent = std::move(onSent)](bool success) {
        if (!*alive) {
            return;
        }
        for (const std::string& id : ids) {
            (success ? _onGiftSendingSucceeded : _onGiftSendingFailed).Invoke(id, size);
            _isRequestRunning.erase(id);
        }
        if (onSent) {
            onSent(success);
        }
    };
    request->Execute();
}

// A reset time equal to now has not passed yet and gives none. After that a started day counts in
// full: 6 hours late gives trunc(0.25) + 1 = 1, 30 hours late gives trunc(1.25) + 1 = 2.
std::optional<std::int32_t> FriendGiftSender::SkippedDays(const DateTime& resetTime, const DateTime& now) {
    const TimeSpan due = resetTime - now;
    if (due >= TimeSpan()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(std::trunc((now - resetTime).TotalDays())) + 1;
}

// The waits go in the order of need: the profile holder, its current profile, then the clock that
// Check and Tomorrow read. The first Check catches a reset that fell due before this start.
// CheckLoop begins last because it compares against _nextMidnight.
Engine::Task<> FriendGiftSender::Begin() {
    Engine::WaitUntil holder([] { return VT::Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil profile([] { return VT::Profile::Instance() && VT::Profile::Instance()->CurrentProfile(); });
    co_await profile;
    Engine::WaitUntil clock([] { return Requests::ServerClock::IsInitialized(); });
    co_await clock;
    Check(VT::Profile::Current(), Requests::ServerClock::Now());
    // The running server clock's next day: the informer keeps it in step with the server.
    _nextMidnight = Requests::ServerClock::Tomorrow();
    StartCoroutine(CheckLoop());
}

// Wakes every _cooldownCheckDelay seconds and reads the time only once the clock reports itself
// initialized. Reaching _nextMidnight merely leads to Check, which decides from the profile's own
// reset time whether a request goes out.
Engine::Task<> FriendGiftSender::CheckLoop() {
    Engine::WaitUntil clock([] { return Requests::ServerClock::IsInitialized(); });
    while (true) {
        co_await Engine::WaitForSeconds(_cooldownCheckDelay);
        const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
        co_await clock;
        const DateTime now = Requests::ServerClock::Now();
        if (_nextMidnight - now <= TimeSpan()) {
            Check(profile, now);
        }
    }
}

// Moves the target on after a successful reset, which stops CheckLoop from calling Check on each
// pass. Without a profile the offset in milliseconds is 0.
Engine::Task<> FriendGiftSender::NextMidnightTask() {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    const DateTime tomorrow = Requests::ServerClock::Tomorrow();
    _nextMidnight = tomorrow.AddMilliseconds(profile ? profile->DeltaLocalTime : 0.0);
    co_return;
}

void FriendGiftSender::Check(const std::shared_ptr<ProfileModel>& profile, const DateTime& now) {
    if (!profile || _resetInFlight) {
        return;
    }
    const std::optional<std::int32_t> skippedDays = SkippedDays(profile->FriendsGiftsResetTime, now);
    if (!skippedDays) {
        return;
    }
    // Set before Execute, so that a pass of the loop during the request cannot count the same days
    // a second time.
    _resetInFlight = true;
    auto reset = std::make_shared<Requests::PlayerResetFriendGiftCooldownRequest>();
    reset->DaysPast = *skippedDays;
    reset->OnSuccess = [this, alive = _alive] {
        if (!*alive) {
            return;
        }
        StartCoroutine(NextMidnightTask());
        _onGiftCooldownReseted.Invoke();
    };
    // The coroutine started below takes the operation and this object as parameters, not captures:
    // parameters are copied into the coroutine's frame, while captures would die with the
    // temporary lambda at the first suspension.
    std::shared_ptr<AsyncOperation<bool>> sent = reset->Execute();
    // A failed reset leaves the midnight passed: the loop asks again on its next pass.
    StartCoroutine([](std::shared_ptr<AsyncOperation<bool>> operation, FriendGiftSender* self) -> Engine::Task<> {
        // With no operation to wait for, the flag is freed at once.
        if (operation) {
            co_await *operation;
        }
        self->_resetInFlight = false;
    }(std::move(sent), this));
}

// ---- receiver ----

void FriendGiftReciever::Construct(IInboxService& inboxService, IProfileService& profileService,
                                   IPlayerClientDataAdapter& playerClientDataAdapter,
                                   IRegistryDataAdapter& registryDataAdapter) {
    _inboxService = &inboxService;
    _profileService = &profileService;
    _playerClientDataAdapter = &playerClientDataAdapter;
    _registryDataAdapter = &registryDataAdapter;
}

void FriendGiftReciever::Start() {
    StartCoroutine(Begin());
}

void FriendGiftReciever::OnDestroy() {
    *_alive = false;
    // The handler is removed only if Begin got as far as adding it; the flag also proves that
    // _inboxService is set.
    if (_subscribed) {
        _inboxService->OnDynamicFriendGiftReceived() -= {this, &FriendGiftReciever::FriendGiftReceived};
    }
    StopAllCoroutines();
    MonoSingleton<FriendGiftReciever>::OnDestroy();
}

// The inbox event is subscribed to only after the socket handler exists and the services are
// ready; until then pushed gifts are not handled here.
Engine::Task<> FriendGiftReciever::Begin() {
    Engine::WaitUntil socket([] { return WebSocketHandler::Instance() != nullptr; });
    co_await socket;
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    co_await services;
    if (_inboxService && !_subscribed) {
        _subscribed = true;
        _inboxService->OnDynamicFriendGiftReceived() += {this, &FriendGiftReciever::FriendGiftReceived};
    }
}

void FriendGiftReciever::FriendGiftReceived(const Models::MessageModel& message) {
    if (message.MessageType != DataContainers::InboxMessageType::QuickGift) {
        return;
    }
    // The grant is the player's own balance: without one the gift stays in the inbox for later.
    std::shared_ptr<DataContainers::FriendGiftBalanceData> balance = _registryDataAdapter->FriendGiftData();
    if (!HasGifts(balance.get())) {
        KLogger::LogErrorFormat("[FriendGiftReciever] there is no friend gift balance: the gift {0} stays in the inbox",
                                message.Id);
        return;
    }
    const std::string sender = message.SenderId;
    // Deleting comes first so that one message cannot be granted twice: if the deletion fails,
    // nothing is granted. The nested callbacks share ownership of the balance, which keeps it
    // alive until the last of them has run.
    _inboxService->DeleteMessage(message.Id, [this, alive = _alive, balance, sender](bool deleted) {
        if (!*alive || !deleted) {
            return;
        }
        // Raised before the grant and without a profile. The accepted event follows once
        // AcceptGift has called back and the sender's short profile was found; without that
        // profile the gift is granted but not announced as accepted.
        OnFriendGiftReceived.Invoke(*balance, nullptr);
        _playerClientDataAdapter->AcceptGift(*balance, sender, [this, alive, balance, sender] {
            if (!*alive) {
                return;
            }
            _profileService->GetShortProfiles(
                {sender}, [this, alive, balance](bool found, const IProfileService::ShortProfileList& profiles) {
                    if (*alive && found && profiles && !profiles->empty()) {
                        OnFriendGiftAccepted.Invoke(*balance, profiles->front());
                    }
                });
        });
    });
}

// ---- server gifts ----

void GiftsManagerModel::Construct(IGlobalGiftService& globalGiftService, IInboxService& inboxService) {
    _globalGiftService = &globalGiftService;
    _inboxService = &inboxService;
}

void GiftsManagerModel::OnDestroy() {
    *_alive = false;
    // CheckTargetGifts adds one subscription per call, so the same number is removed here. A count
    // above zero means that _inboxService was set.
    for (; _supportSubscriptions > 0; --_supportSubscriptions) {
        _inboxService->OnDynamicSupportGiftReceived() -= {this, &GiftsManagerModel::SupportGiftReceived};
    }
    ResettableMonoSingleton<GiftsManagerModel>::OnDestroy();
}

std::string GiftsManagerModel::DeviceData() {
    return Engine::ToBase64(Engine::PlayerPrefs::GetString(VT::Profile::KEY_USER_ID));
}

void GiftsManagerModel::CheckGlobalGifts() {
    if (!_globalGiftService) {
        return;
    }
    _globalGiftService->GetGlobalGifts(DeviceData(),
                                       [this, alive = _alive](bool success, IGlobalGiftService::GiftList gifts) {
                                           // An answer that nobody listens for is dropped, and so
                                           // are null entries in the list. Nothing is deleted at
                                           // this point; that waits for AcceptGift.
                                           if (!*alive || OnResponseGlobalGift.Empty() || !success || !gifts) {
                                               return;
                                           }
                                           for (const auto& gift : *gifts) {
                                               if (gift) {
                                                   OnResponseGlobalGift.Invoke(*gift);
                                               }
                                           }
                                       });
}

void GiftsManagerModel::CheckTargetGifts() {
    if (!_inboxService) {
        return;
    }
    // Subscribed before the stored gifts are asked for, so that a gift pushed between the two
    // steps is not missed. Both ways end in OnResponseTargetGift.
    _inboxService->OnDynamicSupportGiftReceived() += {this, &GiftsManagerModel::SupportGiftReceived};
    ++_supportSubscriptions;
    _inboxService->GetSupportGifts([this, alive = _alive](bool success, const IInboxService::GiftMessages& gifts) {
        if (!*alive || !success) {
            return;
        }
        for (const auto& gift : gifts) {
            if (gift) {
                OnResponseTargetGift.Invoke(*gift);
            }
        }
    });
}

void GiftsManagerModel::SupportGiftReceived(const Models::GiftMessageModel& message) {
    OnResponseTargetGift.Invoke(message);
}

// Construct must have run, as the services are used directly. A target gift is deleted without
// reporting the outcome, a global one reports it through OnGlobalGiftDeleted, and other values do
// nothing.
void GiftsManagerModel::AcceptGift(GiftType giftType, const std::string& giftId) {
    switch (giftType) {
    case GiftType::Target:
        _inboxService->DeleteMessage(giftId, nullptr);
        break;
    case GiftType::Global:
        _globalGiftService->DeleteGlobalGift(giftId, [this, alive = _alive](bool success, const std::string& id) {
            if (*alive) {
                OnGlobalGiftDeleted.Invoke(success, id);
            }
        });
        break;
    default:
        break;
    }
}

} // namespace VT::MainMenu::Friend
