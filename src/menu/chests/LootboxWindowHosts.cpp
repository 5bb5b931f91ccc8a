#include "menu/chests/LootboxWindowHosts.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "menu/chests/ChestHarvestWindow.h"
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
    _model->SetChestType(type);
    _model->SetData(std::move(chest));
    _view->ShowWindow();
}

LootboxHarvestWindowPresenter& AddLootboxHarvestWindowHost(Engine::GameObject& object) {
    auto* model = object.AddComponent<LootboxHarvestWindowModel>();
    auto* view = object.AddComponent<LootboxHarvestWindowView>();
    view->Construct(*model);
    auto* presenter = object.AddComponent<LootboxHarvestWindowPresenter>();
    presenter->Construct(*model, *view);
    return *presenter;
}

} // namespace VT::MainMenu::Lootbox
