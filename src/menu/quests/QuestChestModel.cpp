/*
 * Follows the quest chest and quest points of the current profile and passes their changes on as
 * its own events. Binding waits for a profile, subscribes to both values and replays what they
 * already hold, so a late start misses nothing. Chest, content and state changes all run through
 * the same handlers, which keep the current chest and the last seen GUID. A second class listens
 * to the chest and point events and answers each one by executing the chest request.
 */
#include "menu/quests/QuestChestModel.h"

#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ChestOperations.h"

namespace VT::MainMenuClasses::Model::DailyQuestsWindowClasses {

using DataContainers::ChestState;

void QuestChestModel::Start() {
    if (!_initialized) {
        Unbind();
        StartCoroutine(Bind());
    }
}

// Each subscription is followed by a direct call with the current value as both old and new. For
// the chest this detaches the handlers before attaching them, so they are not attached twice.
Engine::Task<> QuestChestModel::Bind() {
    Engine::WaitUntil holder([] { return Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil profile([] { return Profile::Current() != nullptr; });
    co_await profile;
    _profile = Profile::Current();
    _profile->QuestChest().OnChanged().Subscribe({this, &QuestChestModel::OnChestChanged});
    OnChestChanged(_profile->QuestChest().Value(), _profile->QuestChest().Value());
    _profile->QuestPoints().OnChanged().Subscribe({this, &QuestChestModel::OnPointsChanged});
    OnPointsChanged(_profile->QuestPoints().Value(), _profile->QuestPoints().Value());
    // Set only after both waits and all subscriptions, so a Start before that point unbinds and
    // begins binding again.
    _initialized = true;
}

void QuestChestModel::Unbind() {
    // The bound profile outlives its holder while anything shares it: leave it even once the holder is gone.
    if (!_profile) {
        return;
    }
    _profile->QuestChest().OnChanged().Unsubscribe({this, &QuestChestModel::OnChestChanged});
    _profile->QuestPoints().OnChanged().Unsubscribe({this, &QuestChestModel::OnPointsChanged});
    // A null new chest only detaches the handlers; _chest keeps its last value.
    OnChestChanged(_chest, nullptr);
    _profile.reset();
}

void QuestChestModel::OnDestroy() {
    Unbind();
}

void QuestChestModel::OnChestChanged(std::shared_ptr<Models::ChestModel> oldChest,
                                     std::shared_ptr<Models::ChestModel> newChest) {
    if (oldChest) {
        oldChest->State().OnChanged().Unsubscribe({this, &QuestChestModel::OnStateChanged});
        oldChest->OnChanged.Unsubscribe({this, &QuestChestModel::OnChestContent});
    }
    if (!newChest) {
        return;
    }
    _chest = newChest;
    _chest->OnChanged.Subscribe({this, &QuestChestModel::OnChestContent});
    OnChestContent();
    _chest->State().OnChanged().Subscribe({this, &QuestChestModel::OnStateChanged});
}

// A new chest that is already unlocked raises its points twice. With 30 points and a threshold of
// 50, listeners get ChestChanged, ChestStateChanged, then (30, 50) from the state handler and (30,
// 50) again from here.
void QuestChestModel::OnChestContent() {
    // The profile may refill the same model with the next chest: the GUID tells a new chest.
    if (!_chest || _chest->GUID == _previousGuid) {
        return;
    }
    // Stored before the events go out, so a content change raised by a listener for the same chest
    // stops at the check above.
    _previousGuid = _chest->GUID;
    ChestChanged.Invoke(_chest.get());
    OnStateChanged(_chest->State().Value(), _chest->State().Value());
    RaisePoints(_profile ? _profile->QuestPoints().Value() : 0);
}

void QuestChestModel::OnStateChanged(ChestState, ChestState newState) {
    ChestStateChanged.Invoke(_chest.get());
    if (newState == ChestState::Unlocked) {
        RaisePoints(_profile ? _profile->QuestPoints().Value() : 0);
    }
}

void QuestChestModel::OnPointsChanged(std::int32_t, std::int32_t newCount) {
    // Points that arrive without a chest are not lost: OnChestContent reads the current total once
    // a chest appears.
    if (_chest) {
        RaisePoints(newCount);
    }
}

void QuestChestModel::RaisePoints(std::int32_t points) {
    QuestPointCountChanged.Invoke(points, Threshold());
}

// Gives 0 without a chest or a registry record, so listeners must not divide by it unchecked.
std::int32_t QuestChestModel::Threshold() const {
    const auto data = _chest ? RegistryData::GetDataById<DataContainers::ChestServerData>(_chest->Id) : nullptr;
    return data ? data->QuestPointNeedCount : 0;
}

void QuestChestModel::OnClick() {
    if (_chest) {
        Clicked.Invoke();
    }
}

std::string QuestChestModel::GetLocalizedName() const {
    const auto data = _chest ? RegistryData::GetDataById<DataContainers::ChestServerData>(_chest->Id) : nullptr;
    return data ? Localization::GetText(data->FriendlyName) : std::string();
}

// ---- processor ----

void QuestChestProcessor::Start() {
    if (QuestChestModel* model = _questChestModel.Get()) {
        model->ChestChanged.Subscribe({this, &QuestChestProcessor::OnChestChanged});
        model->QuestPointCountChanged.Subscribe({this, &QuestChestProcessor::OnPointsChanged});
        _subscribed = true;
    }
}

void QuestChestProcessor::OnDestroy() {
    QuestChestModel* model = _questChestModel.Get();
    // The model may already be gone here, in which case there is nothing left to unsubscribe from.
    if (_subscribed && model) {
        model->ChestChanged.Unsubscribe({this, &QuestChestProcessor::OnChestChanged});
        model->QuestPointCountChanged.Unsubscribe({this, &QuestChestProcessor::OnPointsChanged});
    }
}

void QuestChestProcessor::OnChestChanged(Models::ChestModel*) {
    Process();
}

void QuestChestProcessor::OnPointsChanged(std::int32_t, std::int32_t) {
    Process();
}

void QuestChestProcessor::Process() {
    // Not merged: the operation does nothing when there is neither a chest to make nor one to unlock.
    std::make_shared<Requests::DailyQuestProcessChestRequest>()->Execute();
}

} // namespace VT::MainMenuClasses::Model::DailyQuestsWindowClasses
