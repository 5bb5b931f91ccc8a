/*
 * Waits for a working connection, then looks for a recorded opening chest on start, on reconnects
 * and after each harvest. A find leads from CheckOpeningChest through TryShow to the pop-up queue,
 * whose turn arrives in ShowWindow and ends up in the chest window. Two flags carry the turn:
 * _queued from the request until ShowWindow, and _opened while the turn runs. Each path that ends
 * without a chest on screen has to clear _opened, as TryShow refuses new turns while it is set.
 */
#include "menu/chests/CheckContinueChestHarvest.h"

#include "app/Telemetry.h"
#include "core/util/KLogger.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/LootboxManagerModel.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ChestOperations.h"
#include "profile/operations/ChestSlotOperations.h"

namespace VT::MainMenu::Lootbox {

void CheckContinueChestHarvest::Awake() {
    // The first instance keeps the role. A second one logs and leaves both registrations alone,
    // and the matching checks in OnDestroy keep it from clearing what belongs to the first.
    if (_instance->Get() && _instance->Get() != this) {
        KLogger::LogError("Duplicate instance of CheckContinueChestHarvest singleton!");
        return;
    }
    *_instance = this;
    Shell::IChestHarvestWindow::Instance(this);
}

bool CheckContinueChestHarvest::IsOpen() const {
    const ChestHarvestWindow* window = ChestHarvestWindow::Instance();
    return window && window->IsOpen();
}

void CheckContinueChestHarvest::Harvest(std::shared_ptr<Models::ChestModel> chest, DataContainers::ChestType type) {
    // Without a window or a chest the request is dropped; nothing is kept for later.
    if (ChestHarvestWindow* window = ChestHarvestWindow::Instance(); window && chest) {
        window->Harvest(std::move(chest), type);
    }
}

void CheckContinueChestHarvest::Start() {
    StartCoroutine(Begin());
}

Engine::Task<> CheckContinueChestHarvest::Begin() {
    // Checked anew on each poll, because the environment and its telemetry may both still be
    // absent when the menu starts.
    Engine::WaitUntil online([] {
        EnvironmentSingleton* environment = EnvironmentSingleton::InstanceObservation().Value();
        return environment && environment->Telemetry() && environment->Telemetry()->IsConnectionFine();
    });
    co_await online;
    // Set before the first subscription, so that OnDestroy undoes them from here on and skips the
    // work if the wait never ended.
    _subscribed = true;
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &CheckContinueChestHarvest::EnvironmentChanged});
    // Called by hand to take up the telemetry that already exists. A repeated call does no harm,
    // since the handler lets go of the followed telemetry before it follows again.
    EnvironmentChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
    // Remembered so that OnDestroy unsubscribes from this very window, even if another has become
    // the instance since.
    _window = ChestHarvestWindow::Instance();
    if (ChestHarvestWindow* window = _window.Get()) {
        window->ChestObservation().SubscribeOnChanged({this, &CheckContinueChestHarvest::WindowChestChanged});
    }
    if (_lootboxManagerModel) {
        _lootboxManagerModel->OnLootboxHarvested() += {this, &CheckContinueChestHarvest::Harvested};
    }
    // Comes last, so the window and harvest handlers are in place before a turn can start.
    CheckOpeningChest();
}

void CheckContinueChestHarvest::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    if (Shell::IChestHarvestWindow::Instance() == this) {
        Shell::IChestHarvestWindow::Instance(nullptr);
    }
    if (!_subscribed) {
        return;
    }
    if (ChestHarvestWindow* window = _window.Get()) {
        window->ChestObservation().UnsubscribeOnChanged({this, &CheckContinueChestHarvest::WindowChestChanged});
    }
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &CheckContinueChestHarvest::EnvironmentChanged});
    Follow(_telemetry.Get(), false);
    if (_lootboxManagerModel) {
        _lootboxManagerModel->OnLootboxHarvested() -= {this, &CheckContinueChestHarvest::Harvested};
    }
}

void CheckContinueChestHarvest::EnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                                   EnvironmentSingleton* newValue) {
    // Lets go of the telemetry this object recorded itself and ignores the old value passed in;
    // Follow accepts null on both sides of the swap.
    Follow(_telemetry.Get(), false);
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    Follow(_telemetry.Get(), true);
}

void CheckContinueChestHarvest::Follow(Telemetry* telemetry, bool subscribe) {
    if (!telemetry) {
        return;
    }
    // Built the same way for both directions, so a removal names exactly what the addition
    // registered.
    ValueChangedDelegate<ConnectionStatus> internet{this, &CheckContinueChestHarvest::InternetChanged};
    ValueChangedDelegate<ServicesStatus> services{this, &CheckContinueChestHarvest::ServicesChanged};
    ValueChangedDelegate<ConnectionStatus> connection{this, &CheckContinueChestHarvest::ServicesConnectionChanged};
    if (subscribe) {
        telemetry->InternetConnectionStatus().SubscribeOnChanged(internet);
        telemetry->ServicesStatus().SubscribeOnChanged(services);
        telemetry->ServicesConnectionStatus().SubscribeOnChanged(connection);
    } else {
        telemetry->InternetConnectionStatus().UnsubscribeOnChanged(internet);
        telemetry->ServicesStatus().UnsubscribeOnChanged(services);
        telemetry->ServicesConnectionStatus().UnsubscribeOnChanged(connection);
    }
}

bool CheckContinueChestHarvest::ConnectionFine() const {
    const Telemetry* telemetry = _telemetry.Get();
    return telemetry && telemetry->IsConnectionFine();
}

void CheckContinueChestHarvest::InternetChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    // Reacts to the edge only: a change from another status to Yes counts, a repeated Yes doesn't.
    if (oldValue != ConnectionStatus::Yes && newValue == ConnectionStatus::Yes) {
        CheckOpeningChest();
    }
}

void CheckContinueChestHarvest::ServicesChanged(ServicesStatus oldValue, ServicesStatus newValue) {
    // Services coming online are not enough by themselves; the telemetry as a whole must also
    // report a fine connection, or the check is left to a later status change.
    if (oldValue != ServicesStatus::Online && newValue == ServicesStatus::Online && ConnectionFine()) {
        CheckOpeningChest();
    }
}

void CheckContinueChestHarvest::ServicesConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    if (oldValue != ConnectionStatus::Yes && newValue == ConnectionStatus::Yes && ConnectionFine()) {
        CheckOpeningChest();
    }
}

void CheckContinueChestHarvest::WindowChestChanged(std::shared_ptr<Models::ChestModel> oldChest,
                                                   std::shared_ptr<Models::ChestModel> newChest) {
    // The turn ends when the window's chest goes away. A change from one chest straight to another
    // keeps it running.
    if (oldChest && !newChest) {
        _opened = false;
    }
}

void CheckContinueChestHarvest::Harvested(std::shared_ptr<Models::ChestModel>) {
    CheckOpeningChest();
}

// A recorded opening goes before the queue, which is touched only when no GUID is recorded. With
// neither, or without a profile, nothing happens.
void CheckContinueChestHarvest::CheckOpeningChest() {
    auto profile = Profile::Current();
    if (!profile) {
        return;
    }
    if (!profile->OpeningChest().GUID.empty()) {
        TryShow();
    } else if (!profile->OpeningChestList().empty()) {
        PutFromQueue();
    }
}

void CheckContinueChestHarvest::PutFromQueue() {
    auto put = std::make_shared<Requests::PutOpeningChestFromQueue>();
    // The answer may come after this object is destroyed, so the callback holds a reference it can
    // test instead of this.
    Engine::Ref<CheckContinueChestHarvest> self = this;
    put->OnSuccess = [self](bool moved) {
        if (CheckContinueChestHarvest* check = self.Get(); check && moved) {
            check->TryShow();
        }
    };
    put->Execute();
}

void CheckContinueChestHarvest::TryShow() {
    // One reconnect raises several status changes: a turn already waiting or running serves them all, or a
    // second turn would replay the chest its first is opening.
    if (_queued || _opened) {
        return;
    }
    if (Shell::IWaitingWindowsManager* manager = Shell::WaitingWindowsManager::Instance()) {
        // Raised before the call: should the manager start the turn inside AddWindow, ShowWindow
        // lowers the flag again, whereas raising it afterwards would block all later turns.
        // Without a manager it stays down and the next event may try again.
        _queued = true;
        manager->AddWindow(*this);
    }
}

void CheckContinueChestHarvest::ShowWindow() {
    _queued = false;
    auto profile = Profile::Current();
    ChestHarvestWindow* window = ChestHarvestWindow::Instance();
    if (!profile || !window) {
        _opened = false;
        return;
    }
    // Read only now, as the recorded chest may have changed while the turn waited in the queue.
    const std::string guid = profile->OpeningChest().GUID;
    // The record names a chest the profile doesn't hold, so there is nothing to open. The turn
    // ends first, then a SetOpeningChestId request with its fields left untouched goes out, and
    // after it the queue is asked for its next chest; with _opened still set, that chest's TryShow
    // would be refused.
    if (!profile->GetChest(guid)) {
        KLogger::LogError("GAME_LOG: Cannot find tome with guid: " + guid);
        _opened = false;
        auto record = std::make_shared<Requests::SetOpeningChestId>();
        record->Execute();
        PutFromQueue();
        return;
    }
    if (window->IsOpen()) {
        if (!window->ChestObservation().Value()) {
            // The last opening is still closing: no chest of its own will end this turn, so its close does.
            StartCoroutine(OpenAfterClose());
        }
        return;
    }
    OpenRecorded(*window);
}

// Waits for one of three ends: the window is gone and the turn is over, it has closed and the
// recorded chest opens, or it has taken another chest, whose leaving ends the turn through
// WindowChestChanged.
Engine::Task<> CheckContinueChestHarvest::OpenAfterClose() {
    Engine::Ref<ChestHarvestWindow> window = ChestHarvestWindow::Instance();
    Engine::WaitUntil closed([window] {
        ChestHarvestWindow* live = window.Get();
        return !live || !live->IsOpen() || live->ChestObservation().Value() != nullptr;
    });
    co_await closed;
    // Fetched again after the wait, since the window may have been destroyed meanwhile.
    ChestHarvestWindow* live = window.Get();
    if (!live) {
        _opened = false;
    } else if (!live->IsOpen()) {
        OpenRecorded(*live);
    }
}

void CheckContinueChestHarvest::OpenRecorded(ChestHarvestWindow& window) {
    window.HarvestOpening();
    // Offline nothing comes on screen: the queue goes on, and the chest is offered when the connection returns.
    if (!window.IsOpen()) {
        _opened = false;
    }
}

} // namespace VT::MainMenu::Lootbox
