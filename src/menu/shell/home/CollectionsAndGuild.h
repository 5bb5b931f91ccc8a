#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <functional>
#include <string>

namespace VT::Shell {

// The collection window's content as its registered window and the tip reach it (the cards unit's).
class ICollectionsWindowContent {
public:
    virtual ~ICollectionsWindowContent() = default;
    virtual void Opened(bool value) = 0;
    virtual void HighlightUpgradeableCard(const std::string& cardId) = 0;
};

// The registered window of the collection screen: the animator's show or hide, then the content follows.
class CollectionsWindowView : public Engine::MonoBehaviour, public ICollectionsWindowView, public IRegisteringWindow {
public:
    ICollectionsWindowContent* _window = nullptr;

    bool CanBeHided() const override { return true; }
    void ShowWindow() override;
    void ShowWindowImmediately() override;
    void HideWindow() override;

protected:
    void Awake() override;

private:
    IWindowAnimator* _animator = nullptr;
};

// Opens and closes the collection window; what shows once it is open is the tip presenter's.
class CollectionsWindowPresenter : public Engine::MonoBehaviour,
                                   public ICollectionsWindowPresenter,
                                   public Engine::IInjectable {
    VT_INJECTABLE(CollectionsWindowPresenter);

public:
    // The store's gold section.
    static constexpr int GoldsSection = 4;

    void Construct(IStoreWindowPresenter& store, ICollectionsWindowView& view, ICollectionsTipPresenter& tips) {
        _storeWindowPresenter = &store;
        _view = &view;
        _tipPresenter = &tips;
    }
    bool IsOpen() const override { return _isOpen; }
    void Open() override;
    void OpenImmediately() override;
    void Close() override;
    void WindowShown() override;
    // Bound to the window's store button.
    void OpenStoreWindow();

private:
    IStoreWindowPresenter* _storeWindowPresenter = nullptr;
    ICollectionsWindowView* _view = nullptr;
    ICollectionsTipPresenter* _tipPresenter = nullptr;
    bool _isOpen = false;
};

// Opens the collection with the first upgradable card highlighted, or with a toast when there is none;
// only the last request's action runs, once, when the window reports shown.
class CollectionsTipPresenter final : public ICollectionsTipPresenter {
public:
    using InjectConstructor = Engine::InjectArgs<ICollectionsWindowPresenter&, IPlayerClientDataAdapter&>;
    CollectionsTipPresenter(ICollectionsWindowPresenter& window, IPlayerClientDataAdapter& player)
        : _window(&window), _playerClientDataAdapter(&player) {}

    void HighlightUpgradableCard() override;
    void OnWindowShown() override;

private:
    ICollectionsWindowPresenter* _window;
    IPlayerClientDataAdapter* _playerClientDataAdapter;
    std::function<void()> _windowShownAction;
};

// The collections unit: its presenter, shared, and one tip presenter shared by all.
class CollectionsUnitInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<CollectionsWindowPresenter> _collectionsWindowPresenter;
    void InstallBindings() override;
};

class GuildWindowPresenter : public Engine::MonoBehaviour, public IGuildWindowPresenter, public Engine::IInjectable {
    VT_INJECTABLE(GuildWindowPresenter);

public:
    void Construct(IGuildWindowView& view) { _view = &view; }
    void Open() override;
    void Close() override;

private:
    IGuildWindowView* _view = nullptr;
};

} // namespace VT::Shell
