#include "menu/shell/home/CollectionsAndGuild.h"

#include "data/localization/Localization.h"
#include "engine/di/DiContainer.h"
#include "engine/math/Vector3.h"
#include "menu/shell/WarningWindow.h"
#include "profile/model/CardModels.h"

#include <string>

namespace VT::Shell {

void CollectionsWindowPresenter::Open() {
    if (_view) {
        _view->ShowWindow();
    }
    _isOpen = true;
}

void CollectionsWindowPresenter::OpenImmediately() {
    if (_view) {
        _view->ShowWindowImmediately();
    }
    _isOpen = true;
}

void CollectionsWindowPresenter::Close() {
    if (_view) {
        _view->HideWindow();
    }
    _isOpen = false;
}

void CollectionsWindowPresenter::WindowShown() {
    if (_tipPresenter) {
        _tipPresenter->OnWindowShown();
    }
}

void CollectionsWindowPresenter::OpenStoreWindow() {
    if (_storeWindowPresenter) {
        _storeWindowPresenter->Open();
        _storeWindowPresenter->ShowSection(GoldsSection, nullptr);
    }
}

void CollectionsTipPresenter::HighlightUpgradableCard() {
    const auto card = _playerClientDataAdapter->GetFirstUpgradableCard();
    _window->Open();
    if (card) {
        _windowShownAction = [cardId = card->Id] {
            if (UnbuiltMenuWindows* windows = UnbuiltMenuWindows::Instance()) {
                windows->CollectionsWindow.HighlightUpgradeableCard(cardId);
            }
        };
        _window->Open();
        return;
    }
    _windowShownAction = [] {
        if (WarningWindow* warning = WarningWindow::Instance()) {
            warning->ShowWarning(Engine::Vector3{}, Localization::GetText("ID_INITIAL_QUEST_POPUP_COLLECTOR"),
                                 WarningWindow::WarningType::MESSAGE, "CollectionsWindow", nullptr, nullptr,
                                 WarningWindow::WarningIcon::NONE, WarningWindow::WatningFont::Novarese);
        }
    };
}

void CollectionsTipPresenter::OnWindowShown() {
    if (auto action = std::exchange(_windowShownAction, nullptr)) {
        action();
    }
}

void CollectionsUnitInstaller::InstallBindings() {
    if (CollectionsWindowPresenter* presenter = _collectionsWindowPresenter.Get()) {
        Container().Bind<ICollectionsWindowPresenter>().FromInstance(*presenter);
    }
    Container().Bind<ICollectionsTipPresenter>().To<CollectionsTipPresenter>().AsSingle();
}

void GuildWindowPresenter::Open() {
    if (_view) {
        _view->ShowWindow();
    }
}

void GuildWindowPresenter::Close() {
    if (_view) {
        _view->HideWindow();
    }
}

} // namespace VT::Shell
