#pragma once

// Brings cut-off chest openings back: whenever the profile records an opening chest it asks the menu's
// pop-up queue for a turn and replays the opening in the chest opening window; with none recorded, the
// queue's first chest is moved up first.

#include "app/TelemetryInterfaces.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingWindowsManager.h"
#include "menu/shell/home/MenuUnits.h"

#include <memory>

namespace VT {
class EnvironmentSingleton;
template <class T> class Singleton;
class Telemetry;
namespace Models {
class ChestModel;
}
} // namespace VT

namespace VT::MainMenu::Lootbox {

class ChestHarvestWindow;
class ILootboxManagerModel;

class CheckContinueChestHarvest : public Engine::MonoBehaviour,
                                  public Shell::IWaitingWindow,
                                  public Shell::IRegisteringWindow,
                                  public Shell::IChestHarvestWindow {
public:
    static CheckContinueChestHarvest* Instance() { return _instance->Get(); }

    void Construct(ILootboxManagerModel& lootboxManagerModel) { _lootboxManagerModel = &lootboxManagerModel; }

    void CheckOpeningChest();

    // How the shop and the other menu units reach the opening window without knowing the chests unit.
    bool IsOpen() const override;
    void HarvestOpening() override { CheckOpeningChest(); }
    void Harvest(std::shared_ptr<Models::ChestModel> chest, DataContainers::ChestType type) override;

    Shell::Priority Priority() const override { return Shell::Priority::CheckContinueChestHarvest; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Begin();
    void PutFromQueue();
    Engine::Task<> OpenAfterClose();
    void OpenRecorded(ChestHarvestWindow& window);
    void EnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                            EnvironmentSingleton* newValue);
    void Follow(Telemetry* telemetry, bool subscribe);
    void InternetChanged(ConnectionStatus oldValue, ConnectionStatus newValue);
    void ServicesChanged(ServicesStatus oldValue, ServicesStatus newValue);
    void ServicesConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue);
    void WindowChestChanged(std::shared_ptr<Models::ChestModel> oldChest, std::shared_ptr<Models::ChestModel> newChest);
    void Harvested(std::shared_ptr<Models::ChestModel> chest);
    bool ConnectionFine() const;

    static inline Engine::PerWorld<Engine::Ref<CheckContinueChestHarvest>> _instance;
    ILootboxManagerModel* _lootboxManagerModel = nullptr;
    Engine::Ref<ChestHarvestWindow> _window;
    Engine::Ref<Telemetry> _telemetry;
    bool _opened = false;
    // A turn is in the pop-up queue and has not started.
    bool _queued = false;
    bool _subscribed = false;
};

} // namespace VT::MainMenu::Lootbox
