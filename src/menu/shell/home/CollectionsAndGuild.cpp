/*
 * Shows and hides the collection and guild windows and runs one postponed action once the
 * collection window is on screen. The presenter passes open and close requests to its view and
 * records the state, while the view drives the animator first and the content second.
 * CollectionsTipPresenter stores an action and opens the window; the later WindowShown call comes
 * back through the presenter to run it.
 */
#include "menu/shell/home/CollectionsAndGuild.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/di/DiContainer.h"
#include "engine/math/Vector3.h"
#include "menu/shell/WarningWindow.h"
#include "profile/model/CardModels.h"

#include <string>

namespace VT::Shell {

// Looks the animator up on the same object; it may be absent, in which case the window's content
// is still told that it opened or closed.
void CollectionsWindowView::Awake() {
    _animator = gameObject().GetComponent<IWindowAnimator>();
}

void CollectionsWindowView::ShowWindow() {
    if (_animator) {
        _animator->ShowWindow();
    }
    if (_window) {
        _window->Opened(true);
    }
}

void CollectionsWindowView::ShowWindowImmediately() {
    if (_animator) {
        _animator->ShowWindowImmediately();
    }
    if (_window) {
        _window->Opened(true);
    }
}

void CollectionsWindowView::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
    if (_window) {
        _window->Opened(false);
    }
}

void CollectionsWindowPresenter::Open() {
    if (_view) {
        _view->ShowWindow();
    }
    // Set even without a view, so IsOpen reports the last request and not what is visible.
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
        // The id is copied and the view is looked up only when the action runs, because that
        // happens after this method has returned and neither the card nor a view found now need
        // still be there.
        _windowShownAction = [cardId = card->Id] {
            auto* view = Engine::Object::FindObjectOfType<CollectionsWindowView>(true);
            if (view && view->_window) {
                view->_window->HighlightUpgradeableCard(cardId);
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
    // The member is emptied before the call, so a second shown report does nothing, and an action
    // stored by the running one is kept for the next report.
    if (auto action = std::exchange(_windowShownAction, nullptr)) {
        action();
    }
}

void CollectionsUnitInstaller::InstallBindings() {
    // An unassigned presenter leaves its interface unbound instead of dereferencing null.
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
