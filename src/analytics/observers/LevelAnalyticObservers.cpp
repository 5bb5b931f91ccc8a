/*
 * Reports "level_change" events for three things: cards that gain enough copies for a higher
 * level, card upgrades, and the player's own level. The three observers share the hub but no
 * state, and each starts a coroutine that waits for what it needs before subscribing. The card
 * observer keeps one watcher per card and compares the level available before and after a count
 * change. The upgrade observer follows the current card window to its controller, and the level
 * observer listens to a single profile value.
 */
#include "analytics/observers/LevelAnalyticObservers.h"

#include "app/AnalyticsHub.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <charconv>

namespace VT::AnalyticsClasses {
namespace {

// The order matters: the profile is asked for its current profile only once the holder is known to
// exist. Coroutines that waited on this may use both without testing them again.
bool ProfileLoaded() {
    return AnalyticsHub::Instance() && Profile::Instance() && Profile::Instance()->CurrentProfile();
}

} // namespace

// Packs card and level into one number: card "12" at level 3 gives 3 + 12000 + 1 = 12004. Only the
// leading digits of the id are read, and an id that does not start with a number leaves 0, so the
// result is then just the level plus 1.
std::int32_t LevelChangeEvent::CardLevel(const std::string& cardId, std::int32_t level) {
    std::int32_t id = 0;
    std::from_chars(cardId.data(), cardId.data() + cardId.size(), id);
    return level + id * 1000 + 1;
}

void LevelChangeEvent::Send(const char* levelType, std::int32_t level) {
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        hub->LogEvent(IAnalyticsHub::KSTATS, "level_change",
                      AnalyticsProperties{
                          {"level_type", std::string(levelType)}, {"result", std::string("up")}, {"level", level}});
    }
}

// ---- cards that more copies make upgradable ----

void PlayerCardsAnalyticObserver::Awake() {
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void PlayerCardsAnalyticObserver::Start() {
    StartCoroutine(BindEvents());
}

Engine::Task<> PlayerCardsAnalyticObserver::BindEvents() {
    Engine::WaitUntil loaded(ProfileLoaded);
    co_await loaded;
    // The profile is held in a field so that OnDestroy unsubscribes from the very one subscribed
    // to here, even if another has become current.
    _profile = Profile::Instance()->CurrentProfile();
    const std::vector<Card> cards = _profile->CardsIds().Value();
    // The ids already owned are noted before any card goes through OnCardAdded. Otherwise
    // CheckCount would take the whole starting collection for new cards and report those that can
    // be upgraded.
    for (const Card& card : cards) {
        if (card) {
            _playerCards.push_back(card->Id);
        }
    }
    _profile->CardsIds().OnElementAdded().Subscribe({this, &PlayerCardsAnalyticObserver::OnCardAdded});
    _profile->CardsIds().OnElementRemoved().Subscribe({this, &PlayerCardsAnalyticObserver::OnCardRemoved});
    // Runs over the copy taken above, so changes to the profile's list cannot disturb the loop. A
    // card that has also arrived through the subscription is stopped by the duplicate test in
    // OnCardAdded.
    for (const Card& card : cards) {
        OnCardAdded(card);
    }
}

void PlayerCardsAnalyticObserver::OnDestroy() {
    if (!_profile) {
        return;
    }
    _profile->CardsIds().OnElementAdded().Unsubscribe({this, &PlayerCardsAnalyticObserver::OnCardAdded});
    _profile->CardsIds().OnElementRemoved().Unsubscribe({this, &PlayerCardsAnalyticObserver::OnCardRemoved});
    // The subscriptions point at the watchers, so they must come off before clear() destroys them.
    for (auto& [card, watcher] : _callbackDict) {
        card->Count().OnChanged().Unsubscribe({watcher.get(), &CardWatcher::OnCount});
    }
    _callbackDict.clear();
    _profile.reset();
}

void PlayerCardsAnalyticObserver::OnCardAdded(Card card) {
    if (!card) {
        return;
    }
    if (!RegistryData::GetDataById<DataContainers::CardServerData>(card->Id)) {
        KLogger::LogError("CardServerData is null! CardId: " + card->Id);
        return;
    }
    if (_callbackDict.contains(card)) {
        return;
    }
    // The watcher is allocated separately because its address serves as the callback target and
    // has to stay the same when the dictionary grows or the pointer is moved into it.
    auto watcher = std::make_unique<CardWatcher>(CardWatcher{this, card});
    card->Count().OnChanged().Subscribe({watcher.get(), &CardWatcher::OnCount});
    // Taken before the move below, which empties the local pointer but leaves the watcher where it
    // is.
    CardWatcher& watching = *watcher;
    _callbackDict.emplace(card, std::move(watcher));
    // The current count is passed as both old and new, so this first call shows no increase.
    // CheckCount goes on with equal counts only for an id it has not met before.
    watching.OnCount(card->Count().Value(), card->Count().Value());
}

void PlayerCardsAnalyticObserver::OnCardRemoved(Card card) {
    if (auto found = _callbackDict.find(card); found != _callbackDict.end()) {
        // Unsubscribes before erasing, since erasing destroys the callback target. The id stays in
        // _playerCards, so a card that is removed and added again does not count as new.
        card->Count().OnChanged().Unsubscribe({found->second.get(), &CardWatcher::OnCount});
        _callbackDict.erase(found);
    }
}

void PlayerCardsAnalyticObserver::CheckCount(const Card& card, std::int32_t oldCount, std::int32_t newCount) {
    // An id is new only once: it is noted here, before any early return, whatever the rest of the
    // check decides.
    const bool isNew = std::find(_playerCards.begin(), _playerCards.end(), card->Id) == _playerCards.end();
    if (isNew) {
        _playerCards.push_back(card->Id);
    }
    if (!isNew && newCount <= oldCount) {
        return;
    }
    const auto record = RegistryData::GetDataById<DataContainers::CardServerData>(card->Id);
    const auto balance = RecordsRegistryData::CardUpgradeBalance();
    if (!record || !balance) {
        return;
    }
    const std::int32_t level = card->Level().Value();
    // Both counts are judged at the card's present level, so only the copies make a difference. If
    // a card at level 2 could reach 2 before and 3 now, level 3 is reported; further copies that
    // still allow only 3 are not reported again.
    const std::int32_t before = balance->GetAvailableLevel(record->Rarity(), level, oldCount);
    const std::int32_t after = balance->GetAvailableLevel(record->Rarity(), level, newCount);
    // A new card may come with equal counts, which makes before and after the same, so for it
    // being above the present level is enough.
    if (after > level && (after > before || isNew)) {
        LevelChangeEvent::Send("lvl_available", LevelChangeEvent::CardLevel(card->Id, after));
    }
}

// ---- upgrades in the card information window ----

void CardUpgradeAnalyticObserver::Awake() {
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void CardUpgradeAnalyticObserver::Start() {
    StartCoroutine(BindEvents());
}

Engine::Task<> CardUpgradeAnalyticObserver::BindEvents() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    _bound = true;
    MainMenu::CardInfoWindow::InstanceObservation()
        .Subscribe({this, &CardUpgradeAnalyticObserver::CardInfoWindowChanged})
        .Flush({this, &CardUpgradeAnalyticObserver::CardInfoWindowChanged});
}

void CardUpgradeAnalyticObserver::OnDestroy() {
    if (!_bound) {
        return;
    }
    _bound = false;
    MainMenu::CardInfoWindow::InstanceObservation().Unsubscribe(
        {this, &CardUpgradeAnalyticObserver::CardInfoWindowChanged});
    // With the observation already off, a null window makes the handler let go of the controller
    // still held.
    CardInfoWindowChanged(nullptr, nullptr, nullptr);
}

void CardUpgradeAnalyticObserver::CardInfoWindowChanged(MainMenu::CardInfoWindow*, MainMenu::CardInfoWindow*,
                                                        MainMenu::CardInfoWindow* newWindow) {
    // What is followed is the window's controller, not the window, so two windows with the same
    // controller need no rebinding. No window, or a window without a controller, both end in
    // detaching.
    MainMenu::CardUpgradeModelController* controller =
        newWindow ? newWindow->_cardUpgradeModelController.Get() : nullptr;
    if (controller == _controller.Get()) {
        return;
    }
    if (MainMenu::CardUpgradeModelController* old = _controller.Get()) {
        old->OnUpgraded -= {this, &CardUpgradeAnalyticObserver::CardUpgraded};
    }
    _controller = controller;
    if (controller) {
        controller->OnUpgraded += {this, &CardUpgradeAnalyticObserver::CardUpgraded};
    }
}

void CardUpgradeAnalyticObserver::CardUpgraded(const std::string& cardId, std::int32_t level) {
    // CardLevel adds 1 to the level the event carries: card "12" with level 4 is sent as 12005.
    LevelChangeEvent::Send("card", LevelChangeEvent::CardLevel(cardId, level));
}

// ---- the player's level ----

void PlayerLevelAnalyticObserver::Awake() {
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void PlayerLevelAnalyticObserver::Start() {
    StartCoroutine(BindEvents());
}

Engine::Task<> PlayerLevelAnalyticObserver::BindEvents() {
    Engine::WaitUntil loaded(ProfileLoaded);
    co_await loaded;
    _profile = Profile::Instance()->CurrentProfile();
    // Only later changes are heard; the level at the time of binding is not reported.
    _profile->Level().OnChanged().Subscribe({this, &PlayerLevelAnalyticObserver::PlayerLevelChanged});
}

void PlayerLevelAnalyticObserver::OnDestroy() {
    // A null profile means that the wait never ended, so nothing was subscribed.
    if (_profile) {
        _profile->Level().OnChanged().Unsubscribe({this, &PlayerLevelAnalyticObserver::PlayerLevelChanged});
        _profile.reset();
    }
}

void PlayerLevelAnalyticObserver::PlayerLevelChanged(std::int32_t oldLevel, std::int32_t newLevel) {
    if (oldLevel == newLevel) {
        return;
    }
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        // Built here instead of through LevelChangeEvent::Send because it also carries the
        // previous level. Both are shifted by 1: a change from 4 to 5 is sent as level 6 with
        // user_level 5.
        hub->LogEvent(IAnalyticsHub::KSTATS, "level_change",
                      AnalyticsProperties{{"level_type", std::string("exp")},
                                          {"result", std::string("up")},
                                          {"level", newLevel + 1},
                                          {"user_level", oldLevel + 1}});
    }
}

} // namespace VT::AnalyticsClasses
