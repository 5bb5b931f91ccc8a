#pragma once

// The small hosts between the chest slots (and the amulet panel) and the two chest windows they open, so
// that the slot code knows only interfaces: the information window's presenter and view, and the opening
// window's model, presenter and view.

#include "data/profile/ChestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/chests/LootboxManagerModel.h"
#include "menu/shell/TutorialSystemAccess.h"

#include <memory>

namespace VT::MainMenu::Lootbox {

// The chest information window as the slots open it.
class ILootboxInfoWindowPresenter {
public:
    virtual ~ILootboxInfoWindowPresenter() = default;
    virtual void OpenWindow(ChestPtr chest) = 0;
    virtual void ShowPointer() = 0;
};

// The chest opening window as the slots and panels hand it a chest.
class ILootboxHarvestWindowPresenter {
public:
    virtual ~ILootboxHarvestWindowPresenter() = default;
    virtual void Harvest(ChestPtr chest, DataContainers::ChestType type) = 0;
};

// The information window itself, on the host's object.
class IChestInfoWindow {
public:
    virtual ~IChestInfoWindow() = default;
    virtual void OpenWindow(ChestPtr chest) = 0;
};

class ILootboxInfoWindowView {
public:
    virtual ~ILootboxInfoWindowView() = default;
    virtual void ShowWindow(ChestPtr chest) = 0;
    virtual void ShowPointer() = 0;
};

class LootboxInfoWindowView : public Engine::MonoBehaviour, public ILootboxInfoWindowView {
public:
    // The information window is taken from the same object.
    void Construct(IPointerTarget* pointerTarget);
    void ShowWindow(ChestPtr chest) override;
    // Half a second after the call the pointer target is prepared and activated.
    void ShowPointer() override;
    // Drops a pointer still waiting for its delay and takes a shown one away.
    void HidePointer();

    static constexpr float PointerDelay = 0.5F;

private:
    Engine::Task<> PointAfterDelay();

    IChestInfoWindow* _chestInfoWindow = nullptr;
    IPointerTarget* _pointerTarget = nullptr;
    Engine::TaskHandle _pointer;
};

class LootboxInfoWindowPresenter : public Engine::MonoBehaviour, public ILootboxInfoWindowPresenter {
public:
    void Construct(ILootboxInfoWindowView& view) { _view = &view; }
    void OpenWindow(ChestPtr chest) override;
    void ShowPointer() override;

private:
    ILootboxInfoWindowView* _view = nullptr;
};

class ILootboxHarvestWindowModel {
public:
    virtual ~ILootboxHarvestWindowModel() = default;
    virtual void SetData(ChestPtr chest) = 0;
    virtual const ChestPtr& GetData() const = 0;
    virtual void SetChestType(DataContainers::ChestType type) = 0;
    virtual DataContainers::ChestType GetChestType() const = 0;
};

class ILootboxHarvestWindowView {
public:
    virtual ~ILootboxHarvestWindowView() = default;
    virtual void ShowWindow() = 0;
};

class LootboxHarvestWindowModel : public Engine::MonoBehaviour, public ILootboxHarvestWindowModel {
public:
    void SetData(ChestPtr chest) override { _data = std::move(chest); }
    const ChestPtr& GetData() const override { return _data; }
    void SetChestType(DataContainers::ChestType type) override { _type = type; }
    DataContainers::ChestType GetChestType() const override { return _type; }

private:
    ChestPtr _data;
    DataContainers::ChestType _type = DataContainers::ChestType::Common;
};

// Hands the model's chest and type to the scene's opening window.
class LootboxHarvestWindowView : public Engine::MonoBehaviour,
                                 public ILootboxHarvestWindowView,
                                 public Engine::IInjectable {
    VT_INJECTABLE(LootboxHarvestWindowView);

public:
    void Construct(ILootboxHarvestWindowModel& model) { _model = &model; }
    void ShowWindow() override;

private:
    ILootboxHarvestWindowModel* _model = nullptr;
};

class LootboxHarvestWindowPresenter : public Engine::MonoBehaviour,
                                      public ILootboxHarvestWindowPresenter,
                                      public Engine::IInjectable {
    VT_INJECTABLE(LootboxHarvestWindowPresenter);

public:
    void Construct(ILootboxHarvestWindowModel& model, ILootboxHarvestWindowView& view) {
        _model = &model;
        _view = &view;
    }
    void Harvest(ChestPtr chest, DataContainers::ChestType type) override;

private:
    ILootboxHarvestWindowModel* _model = nullptr;
    ILootboxHarvestWindowView* _view = nullptr;
};

// Binds the opening window host's model and view to the components beside the asker, and the presenter to its own.
class LootboxHarvestWindowInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<LootboxHarvestWindowPresenter> _lootboxHarvestWindowPresenter;

    void InstallBindings() override;
};

// The opening window's host on its own object, as the slots and the amulet panel reach it; its parts are
// joined by the object's unit context.
LootboxHarvestWindowPresenter& AddLootboxHarvestWindowHost(Engine::GameObject& object);

} // namespace VT::MainMenu::Lootbox
