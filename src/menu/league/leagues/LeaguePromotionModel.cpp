/*
 * Watches the profile's league and ratings and turns raw changes into events for promotion,
 * demotion, stage changes and newly reached rewards. The watcher registers itself as a per-world
 * instance, waits until a profile exists, records the current league and stage as its baseline and
 * then subscribes. Later changes are compared with that baseline, which moves forward after each
 * one. A listener waits for the same instance and opens the trophy road on a new reward, while the
 * intro window goes through the shared window queue.
 */
#include "menu/league/leagues/LeaguePromotionModel.h"

#include "core/util/KLogger.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <memory>

namespace VT::MainMenu {

namespace {

// Keeps the instance reference and its observable wrapper side by side, so both belong to the same
// world.
struct InstanceState {
    Engine::Ref<LeaguePromotionModel> Value;
    std::unique_ptr<LeaguePromotionModel::InstanceField> Field;
};

Engine::PerWorld<InstanceState> _state;

LeaguePromotionModel* GetInstance() {
    return _state->Value.Get();
}
// Plain store used as the wrapper's setter. Writing here directly would go past the observation's
// subscribers, so callers use the static Instance setter.
void SetInstance(LeaguePromotionModel* value) {
    _state->Value = value;
}

} // namespace

LeaguePromotionModel* LeaguePromotionModel::Instance() {
    return GetInstance();
}

void LeaguePromotionModel::Instance(LeaguePromotionModel* value) {
    InstanceObservation().Value(value);
}

// Creates the wrapper on first use. It reads and writes through the two functions above, so the
// reference in the state remains the single place where the instance is held.
LeaguePromotionModel::InstanceField& LeaguePromotionModel::InstanceObservation() {
    if (!_state->Field) {
        _state->Field = std::make_unique<InstanceField>(nullptr, InstanceField::SetterDelegate(&SetInstance),
                                                        InstanceField::GetterDelegate(&GetInstance));
    }
    return *_state->Field;
}

// The first component to wake wins; a later one logs the error and leaves both registrations
// alone.
void LeaguePromotionModel::Awake() {
    if (Instance()) {
        KLogger::LogError("Duplicate instance of LeaguePromotionModel singleton!");
        return;
    }
    Instance(this);
    ILeaguePromotionEvents::Current(this);
}

void LeaguePromotionModel::Start() {
    StartCoroutine(Attach());
}

// Runs as a coroutine because the profile may appear some time after the menu. The holder is
// awaited first, then the current profile inside it, and no subscription is made before both
// exist.
Engine::Task<> LeaguePromotionModel::Attach() {
    Engine::WaitUntil holder([] { return Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil current([] { return VT::Profile::Current() != nullptr; });
    co_await current;
    _profile = VT::Profile::Current();
    _trophyRoadServerData = RegistryDataAdapter::Instance()->TrophyRoadServerData();

    const ReadOnlyObservable<std::int64_t>::ChangedHandler rating{this, &LeaguePromotionModel::RatingChangedHandler};
    _profile->RealRating().OnChanged() += rating;
    _profile->RealRating().Flush(rating);

    // The baseline is taken before the subscription, so the first notification already has
    // something correct to compare with.
    if (const std::shared_ptr<LeagueModel>& league = _profile->League().Value()) {
        _prevLeagueNumber = league->Number().Value();
        _prevStageId = league->StageId().Value();
        league->OnChanged += {this, &LeaguePromotionModel::OnLeagueChanged};
    }

    const ReadOnlyObservable<std::int32_t>::ChangedHandler road{this, &LeaguePromotionModel::TrophyRatingChangeHandler};
    _profile->TrophyRoadRating().OnChanged() += road;
    _profile->TrophyRoadRating().Flush(road);
}

// Clears the two static registrations just when they still point here, so a duplicate's
// destruction can't remove the real instance.
void LeaguePromotionModel::OnDestroy() {
    if (Instance() == this) {
        Instance(nullptr);
    }
    if (ILeaguePromotionEvents::Current() == this) {
        ILeaguePromotionEvents::Current(nullptr);
    }
    // Without a profile Attach never got as far as subscribing, so there is nothing to undo.
    if (!_profile) {
        return;
    }
    _profile->RealRating().OnChanged() -= {this, &LeaguePromotionModel::RatingChangedHandler};
    if (const std::shared_ptr<LeagueModel>& league = _profile->League().Value()) {
        league->OnChanged -= {this, &LeaguePromotionModel::OnLeagueChanged};
    }
    _profile->TrophyRoadRating().OnChanged() -= {this, &LeaguePromotionModel::TrophyRatingChangeHandler};
    _profile = nullptr;
}

void LeaguePromotionModel::RatingChangedHandler(std::int64_t oldValue, std::int64_t newValue) {
    if (!OnRatingChanged.Empty()) {
        OnRatingChanged.Invoke(oldValue, newValue);
    }
}

// A change of league outranks a change of stage. Going from league 3 to 4 raises OnLeaguePromotion
// and then OnLeaguePromoted with true, and the new stage isn't announced separately. Staying in
// league 3 while moving from stage 0 to 1 raises OnStageChanged(0, 1).
void LeaguePromotionModel::OnLeagueChanged() {
    const std::shared_ptr<LeagueModel>& league = _profile ? _profile->League().Value() : nullptr;
    if (!league) {
        return;
    }
    const std::int32_t number = league->Number().Value();
    const std::int32_t stage = league->StageId().Value();
    if (number != _prevLeagueNumber) {
        const bool promoted = _prevLeagueNumber < number;
        Engine::Event<void(League)>& changed = promoted ? OnLeaguePromotion : OnLeagueDemotion;
        if (!changed.Empty()) {
            changed.Invoke(DataContainers::TrophyRoad::TrophyRoadServerData::GetLeague(number, stage));
        }
        if (!OnLeaguePromoted.Empty()) {
            OnLeaguePromoted.Invoke(promoted);
        }
    } else if (stage != _prevStageId && !OnStageChanged.Empty()) {
        OnStageChanged.Invoke(_prevStageId, stage);
    }
    // Read again from the model after the handlers have run, so a change they made themselves is
    // part of the new baseline.
    _prevLeagueNumber = league->Number().Value();
    _prevStageId = league->StageId().Value();
}

// Raises one event per rating change, however many rewards it passed. From 100 to 150, a reward at
// 100 is skipped as already reached, one at 120 raises the event, and the loop ends there.
void LeaguePromotionModel::TrophyRatingChangeHandler(std::int32_t oldValue, std::int32_t newValue) {
    if (newValue < oldValue || !_trophyRoadServerData) {
        return;
    }
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    const std::string seasonId = profile ? profile->CurrentSeasonId : std::string();
    for (const auto& reward : _trophyRoadServerData->GetRewardsRange(oldValue, newValue, seasonId)) {
        if (reward.X > oldValue) {
            if (!OnNewTrophyUnlocked.Empty()) {
                OnNewTrophyUnlocked.Invoke();
            }
            return;
        }
    }
}

void TrophyUnlockListener::Start() {
    StartCoroutine(Subscribe());
}

Engine::Task<> TrophyUnlockListener::Subscribe() {
    Engine::WaitUntil model([] { return LeaguePromotionModel::Instance() != nullptr; });
    co_await model;
    LeaguePromotionModel::Instance()->OnNewTrophyUnlocked += {this, &TrophyUnlockListener::NewTrophyUnlockedHandler};
    _subscribed = true;
}

// Unsubscribes just when Subscribe got past its wait, which the flag records.
void TrophyUnlockListener::OnDestroy() {
    if (LeaguePromotionModel* model = LeaguePromotionModel::Instance(); model && _subscribed) {
        model->OnNewTrophyUnlocked -= {this, &TrophyUnlockListener::NewTrophyUnlockedHandler};
    }
}

void TrophyUnlockListener::NewTrophyUnlockedHandler() {
    StartCoroutine(ShowLeagueWindow());
}

// Profile and accessor are fetched after both waits, because either may have changed while the
// coroutine was suspended.
Engine::Task<> TrophyUnlockListener::ShowLeagueWindow() {
    Engine::WaitUntil accessor([] { return TrophyRoadAccessor::Instance() != nullptr; });
    co_await accessor;
    co_await Shell::GameplayWindowsManager::WaitGameplayWindows();
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    TrophyRoadAccessor* road = TrophyRoadAccessor::Instance();
    if (profile && !profile->TutorialIsActive() && road) {
        road->Open();
    }
}

void LeaguesIntroWindow::Awake() {
    _animator = GetComponent<Engine::Animator>();
}

// Hands the window to the queue instead of showing it at once, so the queue decides when
// ShowWindow runs.
void LeaguesIntroWindow::TryShow() {
    if (Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance()) {
        queue->AddWindow(*this);
    }
}

void LeaguesIntroWindow::ShowWindow() {
    if (_animator) {
        _animator->SetTrigger("ShowWindow");
    }
}

void LeaguesIntroWindow::HideWindow() {
    if (_animator) {
        _animator->SetTrigger("HideWindow");
    }
}

// HideWindow merely starts the animation; clearing the flag here is what makes Opened report
// false.
void LeaguesIntroWindow::Close() {
    HideWindow();
    _opened = false;
}

} // namespace VT::MainMenu
