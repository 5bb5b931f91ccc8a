/*
 * Turns changes in the player's profile, friends, purchases and daily quest window into quest
 * triggers and menu badges. Both components work alike: a coroutine waits for the services it
 * needs, then follows the current profile and its later replacements, unhooking the old profile
 * before hooking the new one. Handlers for single quests, gifts and chests sit in maps keyed by
 * object address, so the same handler can be found again and unsubscribed. Card, level and chest
 * triggers carry the present total and not a step, so sending one twice repeats the same value.
 * Badges are counted, so a removal has to use the same withNew flag as the addition it undoes.
 */
#include "menu/quests/triggers/MainMenuQuest.h"

#include "core/util/KLogger.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/UiChild.h"
#include "menu/quests/DailyQuestInstaller.h"
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "menu/quests/ReplacedProfile.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/services/Friends.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shop/purchase/BuySystem.h"
#include "profile/model/CardModels.h"
#include "profile/model/ChestModel.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>

namespace VT::MainMenu {

namespace {

using DataContainers::ChestState;
using DataContainers::DailyQuestType;
using DataContainers::GiftState;
using Shell::MenuNotificationKey;
using Shell::MenuNotificationType;

// CheckTrigger compares these with the TriggerName of a quest's record, so the spelling has to
// match the game data. They name the triggers whose progress can be read from the player's present
// state; one-off events such as a purchase are sent by literal name where they happen.
constexpr const char* AddFriend = "ADD_FRIEND";
constexpr const char* CollectCards = "COLLECT_CARDS";
constexpr const char* DifferentDecks = "DIFFERENT_DECKS";
constexpr const char* UpgradeLevel = "UPGRADE_LEVEL";
constexpr const char* Bookseller = "BOOKSELLER";

std::int32_t Count(std::size_t size) {
    return static_cast<std::int32_t>(size);
}

// The same cards: equal lengths, and every card of the first among the second.
bool SameCards(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    // Order does not matter: {a, b} and {b, a} are the same cards, and so are two empty lists.
    return first.size() == second.size() && std::all_of(first.begin(), first.end(), [&second](const auto& card) {
               return std::find(second.begin(), second.end(), card) != second.end();
           });
}

// Looked up afresh on each call. StartUp uses it to find the system to follow, OnDestroy to learn
// whether that system is still there.
Shop::IBuySystem* MenuBuySystem() {
    return Engine::Object::FindObjectOfType<Shop::BuySystem>(true);
}

} // namespace

// The first instance to wake becomes the current one; a later one leaves it in place, and
// OnDestroy clears it only for the instance that holds it.
void MainMenuQuest::Awake() {
    if (!Shell::IMainMenuQuest::Current()) {
        Shell::IMainMenuQuest::Current(this);
    }
}

void MainMenuQuest::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> MainMenuQuest::StartUp() {
    // The holder is awaited first because the next condition dereferences it.
    Engine::WaitUntil holder([] { return Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil profile([] { return Profile::Instance()->CurrentProfile() != nullptr; });
    co_await profile;
    Engine::WaitUntil window([] { return DailyQuestsWindow::Instance() != nullptr; });
    co_await window;
    // Following a profile raises badges at once, and AddBadges does nothing without the
    // notification system, so badges for quests already completed would be lost if this wait were
    // skipped.
    Engine::WaitUntil badges([] { return Shell::MenuNotificationSystem::Instance() != nullptr; });
    co_await badges;
    Engine::WaitUntil friends([] { return Friends::Instance() != nullptr; });
    co_await friends;

    FollowProfile(Profile::Instance()->CurrentProfile());
    // Later profiles come through the same method, which ignores the one already followed.
    _replaced.Start(*this, [this](std::shared_ptr<ProfileModel> stored) { FollowProfile(std::move(stored)); });
    _friends = Friends::Instance();
    _friends->OnFriendAdded.Subscribe({this, &MainMenuQuest::OnFriendAdded});
    // Records that the friend subscription is live, so that OnFriendAdded and OnDestroy do not
    // both remove it.
    _friendFollowed = true;
    _dailyQuestsWindow = DailyQuestsWindow::Instance();
    _dailyQuestsWindow->OpenedObservation().OnChanged().Subscribe({this, &MainMenuQuest::OnWindowOpened});
    if (!_storeBundleDataContainer) {
        _storeBundleDataContainer = &DataContainers::StoreBundleDataContainer::Instance();
    }
    // A _buySystem function set beforehand takes the place of the scene lookup. Without a buy
    // system the rest still works, and purchases are simply not followed.
    _followedBuySystem = _buySystem ? _buySystem() : MenuBuySystem();
    if (_followedBuySystem) {
        _followedBuySystem->OnComplete().Subscribe({this, &MainMenuQuest::OnPurchase});
    }
    // Covers friends made before the menu opened, which raise no OnFriendAdded event. It needs the
    // profile followed above, since CheckTrigger returns early without one.
    CheckTrigger(AddFriend);
    _started = true;
}

// Also works when StartUp has not finished: the references are then still empty and each block is
// skipped. Replacement following stops first, so no new profile can be hooked after the null one
// has cleared the old.
void MainMenuQuest::OnDestroy() {
    _replaced.Stop();
    FollowProfile(nullptr);
    if (Friends* friends = _friends.Get(); friends && _friendFollowed) {
        friends->OnFriendAdded.Unsubscribe({this, &MainMenuQuest::OnFriendAdded});
    }
    if (DailyQuestsWindow* window = _dailyQuestsWindow.Get()) {
        window->OpenedObservation().OnChanged().Unsubscribe({this, &MainMenuQuest::OnWindowOpened});
    }
    // This is a plain pointer that does not show whether the object has been destroyed, so it is
    // compared with the system found now before being dereferenced.
    if (_followedBuySystem && MenuBuySystem() == _followedBuySystem) {
        _followedBuySystem->OnComplete().Unsubscribe({this, &MainMenuQuest::OnPurchase});
    }
    if (Shell::IMainMenuQuest::Current() == this) {
        Shell::IMainMenuQuest::Current(nullptr);
    }
}

// Adds one to the QUESTS count and, when withNew is set, one to QUESTS_NEW. New quests, a ready
// gift and an unlocked chest use both; a completed quest counts under QUESTS alone.
void MainMenuQuest::AddBadges(bool withNew) {
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->Add(MenuNotificationKey::QUESTS, MenuNotificationType::Express, {}, true);
        if (withNew) {
            badges->Add(MenuNotificationKey::QUESTS_NEW, MenuNotificationType::Express, {}, true);
        }
    }
}

void MainMenuQuest::RemoveBadges(int count, bool withNew) {
    // A count of zero is normal, for example when the window opens with no new quests, and is
    // dropped here.
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance(); badges && count > 0) {
        badges->Remove(MenuNotificationKey::QUESTS, MenuNotificationType::Express, count);
        if (withNew) {
            badges->Remove(MenuNotificationKey::QUESTS_NEW, MenuNotificationType::Express, count);
        }
    }
}

// Wraps ObserveProfile with the quest chest, which is a single replaceable value and not a list.
// Null means follow nothing, as on destroy.
void MainMenuQuest::FollowProfile(std::shared_ptr<ProfileModel> profile) {
    if (profile == _observedProfile) {
        return;
    }
    if (_observedProfile) {
        _observedProfile->QuestChest().OnChanged().Unsubscribe({this, &MainMenuQuest::OnQuestChestChanged});
        // Uses the remembered chest, the one that carries our handler, and not whatever the old
        // profile holds by now.
        OnQuestChestChanged(_followedChest, nullptr);
    }
    ObserveProfile(std::move(profile));
    if (_observedProfile) {
        _observedProfile->QuestChest().OnChanged().Subscribe({this, &MainMenuQuest::OnQuestChestChanged});
        // Has to come after ObserveProfile, which wipes the QUESTS badges; an unlocked chest
        // reported earlier would lose its badge.
        OnQuestChestChanged(nullptr, _observedProfile->QuestChest().Value());
    }
}

// Undoes the subscriptions of ObserveProfile and has to mirror its list. The reference stays valid
// because the shared pointer is reset only at the end.
void MainMenuQuest::Unobserve() {
    if (!_observedProfile) {
        return;
    }
    ProfileModel& profile = *_observedProfile;
    profile.CardsIds().OnElementAdded().Unsubscribe({this, &MainMenuQuest::OnCardAdded});
    profile.Level().OnChanged().Unsubscribe({this, &MainMenuQuest::OnLevelChanged});
    profile.ActiveCardsIds().OnElementAdded().Unsubscribe({this, &MainMenuQuest::OnActiveCardAdded});
    profile.CurrentDailyQuestList().OnElementAdded().Unsubscribe({this, &MainMenuQuest::OnQuestAdded});
    profile.CurrentDailyQuestList().OnElementRemoved().Unsubscribe({this, &MainMenuQuest::OnQuestRemoved});
    profile.CurrentDailyGiftList().OnElementAdded().Unsubscribe({this, &MainMenuQuest::OnGiftAdded});
    profile.CurrentDailyGiftList().OnElementRemoved().Unsubscribe({this, &MainMenuQuest::OnGiftRemoved});
    profile.Chests().OnElementAdded().Unsubscribe({this, &MainMenuQuest::OnChestAdded});
    for (const auto& quest : profile.CurrentDailyQuestList().Value()) {
        // Drops the handler without going through OnQuestRemoved, which would also take a badge
        // off for each completed quest. Gifts can use OnGiftRemoved below, since that touches no
        // badges.
        DropCompletion(quest);
    }
    for (const auto& gift : profile.CurrentDailyGiftList().Value()) {
        OnGiftRemoved(gift);
    }
    _observedProfile.reset();
}

// Subscribes to the profile's lists and then replays the cards, the level and the active cards
// through their handlers, so that triggers reflect what the player already has. Quests already in
// the list are not replayed as added, so they raise no new-quest badge.
void MainMenuQuest::ObserveProfile(std::shared_ptr<ProfileModel> profile) {
    if (profile == _observedProfile) {
        return;
    }
    Unobserve();
    _observedProfile = std::move(profile);
    if (!_observedProfile) {
        return;
    }
    ProfileModel& model = *_observedProfile;
    model.CardsIds().OnElementAdded().Subscribe({this, &MainMenuQuest::OnCardAdded});
    // Loops over a copy, so a change to the list while a trigger is being handled cannot
    // invalidate the loop. With three known cards the handler runs three times and sends the
    // total, 3, each time.
    for (const auto& card : std::vector(model.CardsIds().Value())) {
        OnCardAdded(card);
    }
    model.Level().OnChanged().Subscribe({this, &MainMenuQuest::OnLevelChanged});
    // The handler ignores the old level, so passing the current one twice is enough to send it.
    OnLevelChanged(model.Level().Value(), model.Level().Value());
    model.ActiveCardsIds().OnElementAdded().Subscribe({this, &MainMenuQuest::OnActiveCardAdded});
    for (const auto& id : std::vector(model.ActiveCardsIds().Value())) {
        OnActiveCardAdded(id);
    }
    model.CurrentDailyQuestList().OnElementAdded().Subscribe({this, &MainMenuQuest::OnQuestAdded});
    model.CurrentDailyQuestList().OnElementRemoved().Subscribe({this, &MainMenuQuest::OnQuestRemoved});
    model.CurrentDailyGiftList().OnElementAdded().Subscribe({this, &MainMenuQuest::OnGiftAdded});
    model.CurrentDailyGiftList().OnElementRemoved().Subscribe({this, &MainMenuQuest::OnGiftRemoved});
    model.Chests().OnElementAdded().Subscribe({this, &MainMenuQuest::OnChestAdded});
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        // Clears what the previous profile left under QUESTS before the loop below counts this
        // profile's completed quests again.
        badges->RemoveAll(MenuNotificationKey::QUESTS);
    }
    for (const auto& gift : model.CurrentDailyGiftList().Value()) {
        OnGiftAdded(gift);
        if (gift) {
            OnGiftState(gift, gift->State().Value(), gift->State().Value());
        }
    }
    for (const auto& quest : model.CurrentDailyQuestList().Value()) {
        if (quest && quest->Completed().Value()) {
            AddBadges(false);
        }
        // Needed for unfinished and completed quests alike: the handler catches a later
        // completion, and the loop above it has only counted the present state.
        FollowCompletion(quest);
    }
}

void MainMenuQuest::OnCardAdded(std::shared_ptr<Models::CardModel> card) {
    if (!card || !_observedProfile) {
        return;
    }
    // A card the registry does not know is logged and sends nothing.
    if (!RegistryData::GetDataById<DataContainers::CardServerData>(card->Id)) {
        KLogger::LogError("CardServerData is null! CardId: " + card->Id);
        return;
    }
    DailyQuestTriggerSender::Send(CollectCards, Count(_observedProfile->CardsIds().Value().size()), true);
}

void MainMenuQuest::OnLevelChanged(std::int32_t, std::int32_t newLevel) {
    // Sends the stored level plus one, so a stored 4 goes out as 5. CheckTrigger adds the same
    // one, and the two have to agree.
    DailyQuestTriggerSender::Send(UpgradeLevel, newLevel + 1, true);
}

void MainMenuQuest::OnActiveCardAdded(std::string) {
    CheckDecks();
}

void MainMenuQuest::OnChestAdded(std::shared_ptr<Models::ChestModel>) {
    if (_observedProfile) {
        DailyQuestTriggerSender::Send(Bookseller, Count(_observedProfile->Chests().Value().size()), true);
    }
}

void MainMenuQuest::OnFriendAdded(const std::shared_ptr<ShortProfileModel>&) {
    DailyQuestTriggerSender::Send(AddFriend, 1, true);
    // Only the first friend added while the menu lives counts this way.
    if (Friends* friends = _friends.Get(); friends && _friendFollowed) {
        friends->OnFriendAdded.Unsubscribe({this, &MainMenuQuest::OnFriendAdded});
    }
    // Tells OnDestroy that the subscription is already gone.
    _friendFollowed = false;
}

void MainMenuQuest::OnPurchase(const std::string& bundleId, Shop::BuyState state) {
    // Failed or unfinished purchases do not count, and without the catalogue the bundle's type
    // cannot be looked up.
    if (state != Shop::BuyState::Success || !_storeBundleDataContainer) {
        return;
    }
    auto type = _storeBundleDataContainer->GetTypeDataBundle(bundleId);
    if (type && type->GetType() == DataContainers::StoreOfferType::DailyOffer) {
        DailyQuestTriggerSender::SendOne("BUY_DAILY_OFFER");
    }
}

// Sends the trigger once the second and third card sets differ; the first set is not compared.
// Anything but exactly three sets, or a missing second or third, is skipped.
void MainMenuQuest::CheckDecks() {
    if (!_observedProfile) {
        return;
    }
    const auto& sets = _observedProfile->ActiveCardsSet();
    if (sets.size() != 3 || !sets[1] || !sets[2]) {
        return;
    }
    // A set without cards counts as empty: two such sets are the same and send nothing, while one
    // of them beside a filled set differs and does send.
    const std::vector<std::string> second = sets[1]->Cards.value_or(std::vector<std::string>{});
    const std::vector<std::string> third = sets[2]->Cards.value_or(std::vector<std::string>{});
    if (!SameCards(second, third)) {
        DailyQuestTriggerSender::Send(DifferentDecks, 1, false);
    }
}

// Sends the present state for one trigger, so that a quest added later does not start from
// nothing. A player who owns 12 cards and gets a COLLECT_CARDS quest has 12 sent at once. Names
// without a readable state fall through and send nothing.
void MainMenuQuest::CheckTrigger(const std::string& triggerName) {
    if (!_observedProfile) {
        return;
    }
    if (triggerName == AddFriend) {
        if (Friends* friends = Friends::Instance()) {
            // The answer comes through a callback that captures nothing, so it does not depend on
            // this object still existing.
            friends->GetFriends([](bool success, int, int, const auto& friendIds) {
                if (success && friendIds && !friendIds->empty()) {
                    DailyQuestTriggerSender::Send(AddFriend, 1, true);
                }
            });
        }
    } else if (triggerName == CollectCards) {
        DailyQuestTriggerSender::Send(CollectCards, Count(_observedProfile->CardsIds().Value().size()), true);
    } else if (triggerName == DifferentDecks) {
        CheckDecks();
    } else if (triggerName == UpgradeLevel) {
        DailyQuestTriggerSender::Send(UpgradeLevel, _observedProfile->Level().Value() + 1, true);
    } else if (triggerName == Bookseller) {
        DailyQuestTriggerSender::Send(Bookseller, Count(_observedProfile->Chests().Value().size()), true);
    }
}

void MainMenuQuest::OnQuestAdded(std::shared_ptr<Models::DailyQuestModel> quest) {
    if (!quest) {
        return;
    }
    if (auto record = Models::DailyQuestRules::QuestRecord(quest->Id)) {
        CheckTrigger(record->TriggerName);
    }
    const DailyQuestsWindow* window = _dailyQuestsWindow.Get();
    // With the window open the player is already looking at the list, so the quest gets no badge
    // and is not counted. A window not found yet counts as closed.
    if (quest->IsNew && !(window && window->Opened())) {
        AddBadges(true);
        _onQuestAdded.Invoke();
        // Remembers how many badges OnWindowOpened has to take off.
        ++_newCount;
    }
    FollowCompletion(quest);
}

void MainMenuQuest::OnQuestRemoved(std::shared_ptr<Models::DailyQuestModel> quest) {
    if (!quest) {
        return;
    }
    // Takes back the badge that completion added. A badge for being new is not touched here; it
    // goes when the window opens.
    if (quest->Completed().Value()) {
        RemoveBadges(1, false);
    }
    DropCompletion(quest);
}

// The contains check keeps a quest from being subscribed twice, which would add two badges for one
// completion.
void MainMenuQuest::FollowCompletion(const std::shared_ptr<Models::DailyQuestModel>& quest) {
    if (!quest || _questCallbacks.contains(quest.get())) {
        return;
    }
    // The handler holds the quest by shared pointer, so the address used as its key cannot be
    // reused by another quest while the entry exists. It also keeps the quest alive until
    // DropCompletion removes it.
    ObservableUtils::Handler<bool> handler(
        [this, quest](bool oldValue, bool newValue) { OnQuestCompleted(quest, oldValue, newValue); });
    _questCallbacks.emplace(quest.get(), handler);
    quest->Completed().OnChanged().Subscribe(handler);
}

void MainMenuQuest::DropCompletion(const std::shared_ptr<Models::DailyQuestModel>& quest) {
    if (!quest) {
        return;
    }
    // A quest that was not followed yields an empty handler, so dropping one twice is harmless.
    if (auto handler = ObservableUtils::RetrieveAndRemoveSenderCallback(quest.get(), _questCallbacks)) {
        quest->Completed().OnChanged().Unsubscribe(handler);
    }
}

void MainMenuQuest::OnQuestCompleted(const std::shared_ptr<Models::DailyQuestModel>&, bool oldValue, bool newValue) {
    // Counts the change from false to true alone; a quest set back to unfinished changes no badge
    // here.
    if (!oldValue && newValue) {
        AddBadges(false);
        _onQuestComplete.Invoke();
    }
}

void MainMenuQuest::OnGiftAdded(std::shared_ptr<Models::DailyQuestGiftModel> gift) {
    if (!gift || _giftCallbacks.contains(gift.get())) {
        return;
    }
    // Captures the gift for the same reason as FollowCompletion does its quest: the entry keeps it
    // alive and its address unique.
    ObservableUtils::Handler<GiftState> handler(
        [this, gift](GiftState oldState, GiftState newState) { OnGiftState(gift, oldState, newState); });
    _giftCallbacks.emplace(gift.get(), handler);
    gift->State().OnChanged().Subscribe(handler);
}

void MainMenuQuest::OnGiftRemoved(std::shared_ptr<Models::DailyQuestGiftModel> gift) {
    if (!gift) {
        return;
    }
    if (auto handler = ObservableUtils::RetrieveAndRemoveSenderCallback(gift.get(), _giftCallbacks)) {
        gift->State().OnChanged().Unsubscribe(handler);
    }
}

// A gift turning Acquired becomes _lastGift and adds one badge of both kinds; turning Claimed, it
// gives them back and sends the trigger. A gift claimed without having been remembered still sends
// the trigger but removes no badge, as none was added for it.
void MainMenuQuest::OnGiftState(const std::shared_ptr<Models::DailyQuestGiftModel>& gift, GiftState oldState,
                                GiftState newState) {
    if (oldState == newState) {
        return;
    }
    if (newState == GiftState::Claimed) {
        if (gift == _lastGift) {
            _lastGift.reset();
            RemoveBadges(1, true);
        }
        DailyQuestTriggerSender::SendOne("TAKE_DAILY_GIFT");
    } else if (newState == GiftState::Acquired && gift != _lastGift) {
        _lastGift = gift;
        AddBadges(true);
        _onFreeGiftReady.Invoke();
    }
}

// Moves the state handler from the old chest to the new one. Either may be null: a null old chest
// is the first call for a profile, a null new one just stops following.
void MainMenuQuest::OnQuestChestChanged(std::shared_ptr<Models::ChestModel> oldChest,
                                        std::shared_ptr<Models::ChestModel> newChest) {
    if (oldChest) {
        if (auto handler = ObservableUtils::RetrieveAndRemoveSenderCallback(oldChest.get(), _chestCallbacks)) {
            oldChest->State().OnChanged().Unsubscribe(handler);
        }
    }
    // Kept so that FollowProfile can detach from this chest when the profile changes.
    _followedChest = newChest;
    if (!newChest || _chestCallbacks.contains(newChest.get())) {
        return;
    }
    ObservableUtils::Handler<ChestState> handler(
        [this, newChest](ChestState oldState, ChestState newState) { OnChestState(newChest, oldState, newState); });
    _chestCallbacks.emplace(newChest.get(), handler);
    newChest->State().OnChanged().Subscribe(handler);
    // Reports the present state at once, so a chest unlocked before it was followed gets its
    // badge. OnChestState does not look at the old state, so passing the same one twice is fine.
    OnChestState(newChest, newChest->State().Value(), newChest->State().Value());
}

// _lastChest is the chest whose badge is showing. Unlocked adds the badge once, however often it
// is reported; any other state of that same chest removes it. A chest that was not announced has
// nothing to remove.
void MainMenuQuest::OnChestState(const std::shared_ptr<Models::ChestModel>& chest, ChestState, ChestState newState) {
    if (newState == ChestState::Unlocked) {
        if (chest == _lastChest) {
            return;
        }
        AddBadges(true);
        _onQuestLootboxReady.Invoke();
        _lastChest = chest;
    } else if (chest == _lastChest) {
        RemoveBadges(1, true);
        _lastChest.reset();
    }
}

void MainMenuQuest::OnWindowOpened(bool, bool opened) {
    if (opened) {
        // Three quests added while the window was closed make _newCount 3, and opening it takes
        // three off both badges. Resetting the count keeps the next opening from removing them
        // again.
        RemoveBadges(_newCount, true);
        _newCount = 0;
    }
}

// ---- completion observer ----

void QuestCompletionObserver::Start() {
    StartCoroutine(StartUp());
}

// Waits for the profile alone, as this component shows no badges and does not use the window.
Engine::Task<> QuestCompletionObserver::StartUp() {
    Engine::WaitUntil holder([] { return Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil profile([] { return Profile::Instance()->CurrentProfile() != nullptr; });
    co_await profile;
    Observe(Profile::Instance()->CurrentProfile());
    _replaced.Start(*this, [this](std::shared_ptr<ProfileModel> stored) { Observe(std::move(stored)); });
}

void QuestCompletionObserver::OnDestroy() {
    _replaced.Stop();
    Observe(nullptr);
}

// Quests already in the list are followed but not reported, so one completed earlier sends no
// trigger. Calling OnQuestRemoved inside the loop only drops handlers and leaves the list
// unchanged.
void QuestCompletionObserver::Observe(std::shared_ptr<ProfileModel> profile) {
    if (profile == _observedProfile) {
        return;
    }
    if (_observedProfile) {
        auto& list = _observedProfile->CurrentDailyQuestList();
        list.OnElementAdded().Unsubscribe({this, &QuestCompletionObserver::OnQuestAdded});
        list.OnElementRemoved().Unsubscribe({this, &QuestCompletionObserver::OnQuestRemoved});
        for (const auto& quest : list.Value()) {
            OnQuestRemoved(quest);
        }
    }
    _observedProfile = std::move(profile);
    if (!_observedProfile) {
        return;
    }
    // Fetched again from the new profile; the reference in the block above belonged to the old
    // one.
    auto& list = _observedProfile->CurrentDailyQuestList();
    list.OnElementAdded().Subscribe({this, &QuestCompletionObserver::OnQuestAdded});
    list.OnElementRemoved().Subscribe({this, &QuestCompletionObserver::OnQuestRemoved});
    for (const auto& quest : list.Value()) {
        OnQuestAdded(quest);
    }
}

void QuestCompletionObserver::OnQuestAdded(std::shared_ptr<Models::DailyQuestModel> quest) {
    if (!quest || _callbacks.contains(quest.get())) {
        return;
    }
    ObservableUtils::Handler<bool> handler(
        [this, quest](bool oldValue, bool newValue) { OnCompleted(quest, oldValue, newValue); });
    // This map is separate from the one in MainMenuQuest, so both components subscribe to the same
    // quest independently.
    _callbacks.emplace(quest.get(), handler);
    quest->Completed().OnChanged().Subscribe(handler);
}

void QuestCompletionObserver::OnQuestRemoved(std::shared_ptr<Models::DailyQuestModel> quest) {
    if (!quest) {
        return;
    }
    if (auto handler = ObservableUtils::RetrieveAndRemoveSenderCallback(quest.get(), _callbacks)) {
        quest->Completed().OnChanged().Unsubscribe(handler);
    }
}

void QuestCompletionObserver::OnCompleted(const std::shared_ptr<Models::DailyQuestModel>& quest, bool oldValue,
                                          bool newValue) {
    // Passes on the moment of completion alone, and leaves out beginner quests so that they do not
    // count towards quests about completing daily ones.
    if (oldValue || !newValue || quest->GetQuestType() == DailyQuestType::Beginner) {
        return;
    }
    if (DailyQuestTriggerSystem* system = DailyQuestTriggerSystem::Instance()) {
        system->ReceiveTrigger("COMPLETE_DAILY_QUEST", 1, false, false, -1);
    }
}

void AddMenuQuestTriggers(Engine::GameObject& menuCanvas) {
    Engine::GameObject& object = Engine::CreateUIChild(menuCanvas, "MainMenuQuest");
    // Added ahead of MainMenuQuest, whose triggers go out through the sender.
    object.AddComponent<DailyQuestTriggerSender>();
    auto* quests = object.AddComponent<MainMenuQuest>();
    object.AddComponent<QuestCompletionObserver>();
    // Hands the component to the bindings on the canvas, where other menu code can take it from.
    DailyQuest::Installer::DailyQuestBindings(menuCanvas)._mainMenuQuest = quests;
}

} // namespace VT::MainMenu
