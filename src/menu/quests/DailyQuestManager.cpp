/*
 * Keeps the daily quests and gifts of the current profile up to date while the menu lives.
 * Start-up waits for the profile, the end of the hard tutorial and the trigger system, then
 * follows the profile and runs a check: a chain of requests that process the chest and fetch
 * quests and gifts. A day timer repeats the check at each midnight it counts down to, and one
 * countdown at a time serves a gift in the Acquiring state. Quest progress goes a separate way,
 * from the trigger system or CheckProgress to the progress presenter. Every subscription made on
 * the followed profile is undone when another one takes its place.
 */
#include "menu/quests/DailyQuestManager.h"

#include "app/SessionStores.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/localization/Localization.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/UiChild.h"
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "menu/quests/ReplacedProfile.h"
#include "profile/daily/DailyGiftOperations.h"
#include "profile/daily/DailyQuestGeneration.h"
#include "profile/daily/DailyQuestOperations.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ChestOperations.h"

namespace VT::MainMenu {

namespace {

using DataContainers::DailyQuestServerData;
using DataContainers::GiftState;

// Ends once the operation has finished, whatever its outcome.
Engine::Task<> Finished(std::shared_ptr<AsyncOperation<bool>> operation) {
    // The operation is passed by value and captured, so it stays alive during the wait even when
    // the caller hands in a temporary.
    Engine::WaitUntil done([operation] { return operation->IsComplete(); });
    co_await done;
}

QuestProgressData ProgressOf(const Models::DailyQuestModel& quest, const DailyQuestServerData& data, std::int32_t from,
                             std::int32_t to) {
    QuestProgressData progress;
    progress.GUID = quest.GUID;
    progress.Name = Localization::GetText(data.Name);
    progress.Description = quest.GetLocalizedDescription();
    progress.Icon = data.Icon;
    progress.From = from;
    progress.To = to;
    progress.Total = quest.GetObjective();
    progress.Rewards = quest.Rewards();
    return progress;
}

} // namespace

void DailyQuestManager::Awake() {
    if (Instance() && Instance() != this) {
        KLogger::LogError("Duplicate instance of DailyQuestManager singleton!");
        // Start and OnDestroy both turn back on this flag, so a duplicate neither starts timers
        // nor clears the first instance's registration when it goes.
        _duplicate = true;
        return;
    }
    *_instance = this;
    Shell::MenuServiceInstances::DailyQuestManager.Set(this);
}

void DailyQuestManager::Start() {
    if (!_duplicate) {
        StartCoroutine(StartUp());
    }
}

IServerTimeInformer* DailyQuestManager::Clock() const {
    // The result can be null, so callers test it or first wait until the clock exists and is
    // initialised.
    return _serverClock ? _serverClock() : ServerTimeInformer::Instance();
}

Engine::Task<> DailyQuestManager::StartUp() {
    // The waits run in this order because each later step relies on the earlier ones:
    // FollowProfile needs a current profile, and the progress subscription below dereferences the
    // trigger system. Until the hard tutorial is over, no check and no timer starts from here.
    Engine::WaitUntil holder([] { return Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil profile([] { return Profile::Current() != nullptr; });
    co_await profile;
    Engine::WaitUntil tutorial([] { return !Profile::HardTutorialIsActive(); });
    co_await tutorial;
    Engine::WaitUntil triggers([] { return DailyQuestTriggerSystem::Instance() != nullptr; });
    co_await triggers;
    // Followed before the first check, so gifts that the check adds to this profile already meet
    // the OnGiftAdded handler.
    FollowProfile(Profile::Current());
    _replaced.Start(*this, [this](std::shared_ptr<ProfileModel> stored) { FollowProfile(std::move(stored)); });
    if (IServerTimeInformer* clock = Clock()) {
        _subscribedClock = clock;
        clock->OnServerTimeUpdated().Subscribe({this, &DailyQuestManager::RestartAllTimers});
    }
    DailyQuestTriggerSystem::Instance()->OnQuestProgressChanged.Subscribe({this, &DailyQuestManager::ForwardProgress});
    _subscribedTriggers = true;
    // The first check has to be asked for here: with no earlier midnight recorded, the day timer
    // cannot see a new day and would only check at the coming midnight.
    CheckAll();
    RestartDayTimer();
}

void DailyQuestManager::OnDestroy() {
    if (_duplicate) {
        return;
    }
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    Shell::MenuServiceInstances::DailyQuestManager.Clear(this);
    // Stopped before the profile is let go, so that no replacement can be followed again after
    // FollowProfile(nullptr).
    _replaced.Stop();
    FollowProfile(nullptr);
    // The remembered pointer is compared before it is used: a clock that is no longer the current
    // one is left untouched.
    if (_subscribedClock && _subscribedClock == Clock()) {
        _subscribedClock->OnServerTimeUpdated().Unsubscribe({this, &DailyQuestManager::RestartAllTimers});
    }
    // False if the object is destroyed before StartUp got as far as subscribing.
    if (_subscribedTriggers) {
        if (DailyQuestTriggerSystem* triggers = DailyQuestTriggerSystem::Instance()) {
            triggers->OnQuestProgressChanged.Unsubscribe({this, &DailyQuestManager::ForwardProgress});
        }
    }
}

void DailyQuestManager::FollowProfile(std::shared_ptr<ProfileModel> profile) {
    // Following the same profile again changes nothing, so its handlers are not subscribed twice.
    // Null is allowed and just releases the old profile.
    if (profile == _profile) {
        return;
    }
    if (_profile) {
        _profile->CurrentDailyGiftList().OnElementAdded().Unsubscribe({this, &DailyQuestManager::OnGiftAdded});
        _profile->CurrentDailyGiftList().OnElementRemoved().Unsubscribe({this, &DailyQuestManager::OnGiftRemoved});
        _profile->TeamBattleUnlocked().OnChanged().Unsubscribe({this, &DailyQuestManager::OnTeamBattleUnlocked});
        _profile->CurrentDailyQuestList().OnElementRemoved().Unsubscribe(
            {this, &DailyQuestManager::OnTutorialQuestCompleted});
        // The handlers point at the watchers by raw pointer, so each is unsubscribed before
        // clear() destroys its watcher.
        for (auto& [gift, watcher] : _giftCallbacks) {
            gift->State().OnChanged().Unsubscribe({watcher.get(), &GiftWatcher::OnState});
        }
        _giftCallbacks.clear();
    }
    _profile = std::move(profile);
    if (!_profile) {
        return;
    }
    _profile->CurrentDailyGiftList().OnElementAdded().Subscribe({this, &DailyQuestManager::OnGiftAdded});
    _profile->CurrentDailyGiftList().OnElementRemoved().Subscribe({this, &DailyQuestManager::OnGiftRemoved});
    // Walks a copy, so a change to the live list while OnGiftAdded runs cannot invalidate the
    // loop. Gifts already in the list raise no added event, hence the direct calls.
    for (const auto& gift : std::vector(_profile->CurrentDailyGiftList().Value())) {
        OnGiftAdded(gift);
    }
    _profile->TeamBattleUnlocked().OnChanged().Subscribe({this, &DailyQuestManager::OnTeamBattleUnlocked});
    _profile->CurrentDailyQuestList().OnElementRemoved().Subscribe(
        {this, &DailyQuestManager::OnTutorialQuestCompleted});
}

// ---- the check ----

void DailyQuestManager::CheckAll() {
    // A call during a running check is not queued; the running one simply goes on.
    if (!_check.IsRunning()) {
        _check = StartCoroutine(CheckRoutine());
    }
}

Engine::Task<> DailyQuestManager::CheckRoutine() {
    // Queued first, so the chest step that is waited for runs after it.
    auto removal = std::make_shared<Requests::DailyQuestRemoveRepeatingRequest>();
    removal->OnQuestOutdated = [self = Engine::Ref<DailyQuestManager>(this)](const DataContainers::DailyQuestData& q) {
        if (DailyQuestManager* manager = self.Get()) {
            manager->OnQuestOutdated.Invoke(q);
        }
    };
    removal->Execute();

    auto chest = std::make_shared<Requests::DailyQuestProcessChestRequest>();
    chest->OnChestCreated = [] {};
    // Finished ignores the outcome, so a failed step does not keep the later ones from running.
    // Each step starts only after the one before it has completed.
    co_await Finished(chest->Execute());

    // The callbacks hold a Ref instead of this and ask it again when they run, since a request may
    // finish after the manager is gone.
    Engine::Ref<DailyQuestManager> self = this;
    auto quests = std::make_shared<Requests::DailyQuestGetRequest>();
    quests->OnSuccess = [self] {
        if (DailyQuestManager* manager = self.Get()) {
            manager->QuestListUpdated();
        }
    };
    co_await Finished(quests->Execute());

    auto gifts = std::make_shared<Requests::DailyQuestGiftGetRequest>();
    gifts->OnSuccess = [self] {
        if (DailyQuestManager* manager = self.Get()) {
            manager->GiftListUpdated();
        }
    };
    co_await Finished(gifts->Execute());

    co_await Finished(std::make_shared<Requests::DailyQuestCompleteDeleted>()->Execute());
}

void DailyQuestManager::OnTeamBattleUnlocked(bool oldValue, bool newValue) {
    if (!oldValue && newValue) {
        CheckAll();
    }
}

void DailyQuestManager::OnTutorialQuestCompleted(std::shared_ptr<Models::DailyQuestModel> quest) {
    // The next beginner quest is fetched once the last one is gone.
    if (quest && quest->Completed().Value() && quest->GetQuestType() == DataContainers::DailyQuestType::Beginner) {
        CheckAll();
    }
}

void DailyQuestManager::QuestListUpdated() {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    IDailyQuestsWindow* window = QuestWindowInstances::QuestsWindow.Get();
    // On a first run, or with the quests window open, the receiving window is not offered and the
    // day timer is left as it is. Marking the quests as received below happens in either case.
    if (!AppSession::GetInstance().IsFirstRun() && !(window && window->Opened())) {
        if (IQuestReceivingWindow* receiving = QuestWindowInstances::ReceivingWindow.Get()) {
            receiving->SetType(std::nullopt);
            receiving->TryShow();
        }
        RestartDayTimer();
    }
    auto received = std::make_shared<Requests::DailyQuestChangeReceivedRequest>();
    if (profile) {
        for (const auto& quest : profile->CurrentDailyQuestList().Value()) {
            received->QuestIds.push_back(quest->GUID);
        }
    }
    received->Received = true;
    received->Execute();
}

void DailyQuestManager::GiftListUpdated() {
    if (!_profile) {
        return;
    }
    for (const auto& gift : _profile->CurrentDailyGiftList().Value()) {
        // Restarting reads AcquiredAt afresh, so a gift that was already acquiring before the
        // fetch is counted by its present value.
        if (gift && gift->State().Value() == GiftState::Acquiring) {
            RestartAcquiring(gift);
        }
    }
}

// ---- day timer ----

void DailyQuestManager::RestartDayTimer() {
    if (_dayTimer.IsRunning()) {
        StopCoroutine(_dayTimer);
    }
    _dayTimer = StartCoroutine(DayTimer());
}

Engine::Task<> DailyQuestManager::DayTimer() {
    // The clock may be missing at first or not yet initialised; Clock() is asked on each poll, so
    // one that appears later is picked up.
    Engine::WaitUntil initialised([this] {
        IServerTimeInformer* clock = Clock();
        return clock && clock->IsInitialized();
    });
    co_await initialised;
    IServerTimeInformer* clock = Clock();
    DateTime tomorrow = clock->Tomorrow();
    DateTime now = clock->Now();
    // A restart on another day than the last one computed is a day change of its own; either way the timer
    // then counts to the coming midnight.
    const bool newDay = _lastTomorrowTime && _lastTomorrowTime->Date() != tomorrow.Date();
    _lastTomorrowTime = tomorrow;
    // If Tuesday was recorded as tomorrow and a restart on Tuesday computes Wednesday, the dates
    // differ and the check runs. A restart still on Monday computes Tuesday again and only resumes
    // the count.
    if (newDay) {
        CheckAll();
    }
    // Counts its own copy of the time; a clock synchronisation restarts it.
    for (;;) {
        // Started at 23:59:58, the loop waits twice, reaches a difference of zero, moves the
        // target on by a day and checks. The continue then finds 24 hours left and goes back to
        // waiting.
        if (tomorrow - now <= TimeSpan()) {
            // On to the following midnight, so the next day change is not left to a later restart; recorded
            // first, so the restart of the check's quest fetch finds no new day.
            tomorrow = tomorrow.Add(TimeSpan::FromDays(1));
            _lastTomorrowTime = tomorrow;
            CheckAll();
            continue;
        }
        co_await Engine::WaitForSeconds(1);
        now = now.AddSeconds(1);
    }
}

void DailyQuestManager::RestartAllTimers() {
    // Both timers count on their own after reading the clock once, so a time update reaches them
    // only through a restart.
    RestartDayTimer();
    if (!_profile) {
        return;
    }
    // One countdown runs: the last acquiring gift of the list keeps it.
    for (const auto& gift : _profile->CurrentDailyGiftList().Value()) {
        if (gift && gift->State().Value() == GiftState::Acquiring) {
            RestartAcquiring(gift);
        }
    }
}

// ---- gifts ----

void DailyQuestManager::OnGiftAdded(std::shared_ptr<Models::DailyQuestGiftModel> gift) {
    // A gift that already has a watcher is skipped, which keeps one state subscription per gift.
    if (!gift || _giftCallbacks.contains(gift)) {
        return;
    }
    auto watcher = std::make_unique<GiftWatcher>();
    watcher->Manager = this;
    watcher->Gift = gift;
    // Moving the unique_ptr into the map does not move the watcher itself, so this pointer stays
    // valid until the map entry is erased.
    GiftWatcher* raw = watcher.get();
    _giftCallbacks[gift] = std::move(watcher);
    gift->State().OnChanged().Subscribe({raw, &GiftWatcher::OnState});
    // The change event does not report the present state, so it is passed in by hand; a gift added
    // while acquiring starts its countdown at once.
    raw->OnState(gift->State().Value(), gift->State().Value());
}

void DailyQuestManager::OnGiftRemoved(std::shared_ptr<Models::DailyQuestGiftModel> gift) {
    const auto found = _giftCallbacks.find(gift);
    if (found == _giftCallbacks.end()) {
        return;
    }
    // Unsubscribed first, because erasing the entry destroys the watcher that the handler points
    // at.
    gift->State().OnChanged().Unsubscribe({found->second.get(), &GiftWatcher::OnState});
    _giftCallbacks.erase(found);
}

void DailyQuestManager::GiftWatcher::OnState(GiftState, GiftState newState) {
    if (newState == GiftState::Acquiring) {
        Manager->RestartAcquiring(Gift);
    }
}

void DailyQuestManager::RestartAcquiring(std::shared_ptr<Models::DailyQuestGiftModel> gift) {
    // The latest call wins, even for a different gift: the countdown under way is stopped,
    // together with its pending request step if it had come that far.
    if (_acquiring.IsRunning()) {
        StopCoroutine(_acquiring);
    }
    _acquiring = StartCoroutine(AcquiringCountdown(std::move(gift)));
}

Engine::Task<> DailyQuestManager::AcquiringCountdown(std::shared_ptr<Models::DailyQuestGiftModel> gift) {
    _acquiringGift = gift;
    Engine::WaitUntil initialised([this] {
        IServerTimeInformer* clock = Clock();
        return clock && clock->IsInitialized();
    });
    co_await initialised;
    // With 2.5 seconds left, the loop announces 2.5, 1.5 and 0.5, then ends at -0.5 without
    // announcing it. A gift whose time has already passed skips the loop and goes straight to the
    // request.
    _remainedTime = TimeUtils::InnerTimeToUtc(gift->AcquiredAt) - Clock()->Now();
    while (_remainedTime > TimeSpan()) {
        GiftRemainedTimeChanged.Invoke(_remainedTime);
        co_await Engine::WaitForSeconds(1);
        _remainedTime = _remainedTime - TimeSpan::FromSeconds(1);
    }
    auto process = std::make_shared<Requests::DailyQuestProcessGiftRequest>();
    process->GiftGUID = gift->GUID;
    co_await Finished(process->Execute());
    // Cleared only if the record still names this gift, so another gift's entry is not wiped.
    if (_acquiringGift == gift) {
        _acquiringGift = nullptr;
    }
}

// ---- progress ----

void DailyQuestManager::ForwardProgress(const std::string& questGuid, std::int32_t oldProgress,
                                        std::int32_t newProgress) {
    OnQuestProgressChanged(questGuid, oldProgress, newProgress);
}

void DailyQuestManager::OnQuestProgressChanged(const std::string& questGuid, std::int32_t oldProgress,
                                               std::int32_t newProgress) {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    // Without a presenter or a profile the change is not shown here. The quest is then looked up
    // by GUID, and an unknown GUID shows nothing.
    if (!QuestWindowInstances::ProgressPresenter.Get() || !profile) {
        return;
    }
    for (const auto& quest : profile->CurrentDailyQuestList().Value()) {
        if (quest && quest->GUID == questGuid) {
            ShowQuestProgress(*quest, oldProgress, newProgress);
            return;
        }
    }
}

void DailyQuestManager::ShowQuestProgress(const Models::DailyQuestModel& quest, std::int32_t oldProgress,
                                          std::int32_t newProgress) {
    IQuestProgressPresenter* presenter = QuestWindowInstances::ProgressPresenter.Get();
    const auto data = RegistryData::GetDataById<DailyQuestServerData>(quest.Id);
    // Quests of a game mode move in and after matches: CheckProgress shows them.
    if (!presenter || !data || data->GameMode != DataContainers::DailyQuestGameMode::None) {
        return;
    }
    presenter->PushData(ProgressOf(quest, *data, oldProgress, newProgress));
    presenter->ShowView();
    // Sent for the quest just shown, since CheckProgress picks quests by their HasChanges flag and
    // would otherwise present the same step again.
    auto seen = std::make_shared<Requests::DailyQuestChangeHasChangesRequest>();
    seen->QuestIds = {quest.GUID};
    seen->Execute();
}

void DailyQuestManager::CheckProgress() {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (!profile) {
        return;
    }
    // Collected into a list of its own first, so the presenter and the request work without
    // iterating over the profile's live list.
    std::vector<std::shared_ptr<Models::DailyQuestModel>> changed;
    for (const auto& quest : profile->CurrentDailyQuestList().Value()) {
        if (quest && quest->HasChanges()) {
            changed.push_back(quest);
        }
    }
    if (changed.empty()) {
        return;
    }
    IQuestProgressPresenter* presenter = QuestWindowInstances::ProgressPresenter.Get();
    auto seen = std::make_shared<Requests::DailyQuestChangeHasChangesRequest>();
    for (const auto& quest : changed) {
        const auto data = RegistryData::GetDataById<DailyQuestServerData>(quest->Id);
        if (presenter && data) {
            // The step runs from the stored OldProgress to the present value, so several changes
            // show as one: 1 to 2 and 2 to 4 appear as 1 to 4 if OldProgress is still 1.
            presenter->PushData(ProgressOf(*quest, *data, quest->OldProgress, quest->Progress().Value()));
        }
        // Added even if the registry has no data for the quest and it could not be pushed to the
        // presenter.
        seen->QuestIds.push_back(quest->GUID);
    }
    seen->Execute();
    if (presenter) {
        // Called once after all steps are pushed, so the view opens with the full set.
        presenter->ShowView();
    }
}

DailyQuestManager& AddDailyQuestManager(Engine::GameObject& menuCanvas) {
    // Each call makes a new child object; a second manager made while the first lives is marked as
    // a duplicate in Awake and stays idle.
    Engine::GameObject& root = Engine::CreateUIChild(menuCanvas, "DailyQuestManager");
    return *root.AddComponent<DailyQuestManager>();
}

} // namespace VT::MainMenu
