/*
 * Passes a chest from slot code to one of two windows. For the information window, the presenter
 * forwards the chest through the view to a window component on the view's own object, and the view
 * also runs a delayed pointer. For the opening window, the presenter first stores the type and
 * chest in the model, then the view reads both back and gives them to the window instance. The
 * host builder puts these parts on one object and the installer binds them.
 */
#include "menu/chests/LootboxWindowHosts.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/tasks/YieldInstruction.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/UnitContextSetUp.h"
#include "profile/model/ChestModel.h"

#include <string>
#include <utility>

namespace VT::MainMenu::Lootbox {

void LootboxInfoWindowView::Construct(IPointerTarget* pointerTarget) {
    _pointerTarget = pointerTarget;
    _chestInfoWindow = gameObject().GetComponent<IChestInfoWindow>();
}

void LootboxInfoWindowView::ShowWindow(ChestPtr chest) {
    if (_chestInfoWindow) {
        _chestInfoWindow->OpenWindow(std::move(chest));
    }
}

void LootboxInfoWindowView::ShowPointer() {
    // A repeated call restarts the wait, so at most one is pending and the delay counts from the
    // last call.
    if (_pointer.IsRunning()) {
        StopCoroutine(_pointer);
    }
    _pointer = StartCoroutine(PointAfterDelay());
}

void LootboxInfoWindowView::HidePointer() {
    if (_pointer.IsRunning()) {
        StopCoroutine(_pointer);
    }
    _pointer = {};
    // Deactivate is called even if the delay had not yet run out and nothing was shown.
    if (_pointerTarget) {
        _pointerTarget->Deactivate();
    }
}

Engine::Task<> LootboxInfoWindowView::PointAfterDelay() {
    co_await Engine::WaitForSeconds(PointerDelay);
    if (_pointerTarget) {
        _pointerTarget->Prepare();
        _pointerTarget->Activate();
    }
}

void LootboxInfoWindowPresenter::OpenWindow(ChestPtr chest) {
    if (_view) {
        _view->ShowWindow(std::move(chest));
    }
}

void LootboxInfoWindowPresenter::ShowPointer() {
    if (_view) {
        _view->ShowPointer();
    }
}

void LootboxHarvestWindowView::ShowWindow() {
    ChestHarvestWindow* window = ChestHarvestWindow::Instance();
    // A missing window or model ends in a log line, with the chest's GUID when the model holds a
    // chest and nothing after the text otherwise.
    if (!window || !_model) {
        const ChestPtr none;
        const ChestPtr& chest = _model ? _model->GetData() : none;
        KLogger::LogError("GAME_LOG: no chest opening window to open " + (chest ? chest->GUID : std::string()));
        return;
    }
    window->Harvest(_model->GetData(), _model->GetChestType());
}

void LootboxHarvestWindowPresenter::Harvest(ChestPtr chest, DataContainers::ChestType type) {
    if (!_model || !_view) {
        return;
    }
    // Type and chest must both be stored before ShowWindow, which takes no arguments and reads
    // them from the model.
    _model->SetChestType(type);
    _model->SetData(std::move(chest));
    _view->ShowWindow();
}

void LootboxHarvestWindowInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<ILootboxHarvestWindowModel>().To<LootboxHarvestWindowModel>().FromComponentOnAsker();
    c.Bind<ILootboxHarvestWindowView>().To<LootboxHarvestWindowView>().FromComponentOnAsker();
    if (LootboxHarvestWindowPresenter* presenter = _lootboxHarvestWindowPresenter.Get()) {
        c.Bind<ILootboxHarvestWindowPresenter>().FromInstance(*presenter);
    }
}

LootboxHarvestWindowPresenter& AddLootboxHarvestWindowHost(Engine::GameObject& object) {
    const bool active = object.activeSelf();
    object.SetActive(false);
    object.AddComponent<LootboxHarvestWindowModel>();
    object.AddComponent<LootboxHarvestWindowView>();
    auto* presenter = object.AddComponent<LootboxHarvestWindowPresenter>();
    auto* installer = object.AddComponent<LootboxHarvestWindowInstaller>();
    // The installer binds the presenter only if this reference is set, so it is filled before the
    // context is set up.
    installer->_lootboxHarvestWindowPresenter = presenter;
    object.AddComponent<Engine::UnitContext>()->AddInstaller(*installer);
    SetUpUnitContext(object, active);
    return *presenter;
}

} // namespace VT::MainMenu::Lootbox
