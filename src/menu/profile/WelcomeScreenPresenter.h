#pragma once

// The pop-up that greets a returning player in the main menu with the critical news published since the
// player last saw one; its check also raises the news badge once per news item the player has not seen.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "menu/services/NewsService.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/WaitingWindowsManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class GeoLocModel;
class IPlayerClientDataAdapter;
} // namespace VT

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenu {

class FixedNewsController;

using NewsItems = std::vector<std::shared_ptr<Models::NewsModel>>;

class IWelcomeScreenModel {
public:
    virtual ~IWelcomeScreenModel() = default;
    virtual Engine::Event<void()>& OnHasNewNews() = 0;
    // Replaces the three sources the model reads; none reads the current one.
    virtual void Initialize(Transport::NewsService* newsService, IPlayerClientDataAdapter* adapter,
                            const GeoLocModel* geoLocData) = 0;
    // The callback gets no list when the news could not be fetched, else the critical news (maybe none).
    virtual void GetCriticalNews(std::function<void(std::optional<NewsItems>)> callback) = 0;
    // Remembers the first critical news item of the last answer as seen.
    virtual void UpdateLastPublicationDate() = 0;
};

class IWelcomeScreenView {
public:
    virtual ~IWelcomeScreenView() = default;
    virtual Engine::Event<void()>& OnCloseButtonPressed() = 0;
    virtual void CreateNews(const std::shared_ptr<Models::NewsModel>& news) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void InitFixedNewsController(int count) = 0;
    virtual void CloseButtonPressed() = 0;
};

// Fetches the news and keeps the critical ones newer than the last critical item shown.
class WelcomeScreenModel : public Engine::MonoBehaviour, public IWelcomeScreenModel {
public:
    Engine::Event<void()>& OnHasNewNews() override { return _onHasNewNews; }
    void Initialize(Transport::NewsService* newsService, IPlayerClientDataAdapter* adapter,
                    const GeoLocModel* geoLocData) override;
    void GetCriticalNews(std::function<void(std::optional<NewsItems>)> callback) override;
    void UpdateLastPublicationDate() override;

private:
    void NewsReceived(bool success, const Transport::NewsService::NewsList& news);
    Transport::NewsService* News() const;
    IPlayerClientDataAdapter* Adapter() const;

    Transport::NewsService* _newsService = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    const GeoLocModel* _geoLocData = nullptr;
    std::function<void(std::optional<NewsItems>)> _callback;
    NewsItems _gettedCriticalNewsList;
    Engine::Event<void()> _onHasNewNews;
};

// The window: one card per critical news item in a paged holder, and a close button.
class WelcomeScreenView : public Engine::MonoBehaviour, public IWelcomeScreenView {
public:
    Engine::Ref<Engine::GameObject> _window;
    // The carousel's row of pages, and the carousel.
    Engine::Ref<Engine::GameObject> _newsHolder;
    Engine::Ref<FixedNewsController> _fixedNewsController;

    Engine::Event<void()>& OnCloseButtonPressed() override { return _onCloseButtonPressed; }
    void CreateNews(const std::shared_ptr<Models::NewsModel>& news) override;
    void Open() override;
    void Close() override;
    void InitFixedNewsController(int count) override;
    void CloseButtonPressed() override { _onCloseButtonPressed.Invoke(); }

protected:
    void Awake() override;

private:
    Shell::IWindowAnimator* _animator = nullptr;
    Engine::Event<void()> _onCloseButtonPressed;
};

// Decides whether the welcome screen shows, queues it with the menu's pop-ups, shows and hides it. The
// view and the model are components of its own object, added before it.
class WelcomeScreenPresenter : public Engine::MonoBehaviour,
                               public Shell::IWaitingWindow,
                               public Shell::IRegisteringWindow,
                               public Shell::IWelcomeScreenPresenter {
public:
    // The last presenter created while it lives.
    static WelcomeScreenPresenter* Instance() { return _instance->Get(); }

    // Nothing on the first run of the application nor in the hard tutorial; else asks for the critical news.
    void Check() override;
    Shell::WelcomeScreenState State() const override { return _state; }
    const NewsItems& GetNews() const { return _newsList; }

    Shell::Priority Priority() const override { return Shell::Priority::WelcomeScreen; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CriticalNewsReceived(std::optional<NewsItems> news);
    void NewNewsHandler();
    IWelcomeScreenView* View() const { return _viewComponent.Get() ? _view : nullptr; }
    IWelcomeScreenModel* Model() const { return _modelComponent.Get() ? _model : nullptr; }

    static inline Engine::PerWorld<Engine::Ref<WelcomeScreenPresenter>> _instance;

    IWelcomeScreenView* _view = nullptr;
    IWelcomeScreenModel* _model = nullptr;
    Engine::Ref<Engine::Component> _viewComponent;
    Engine::Ref<Engine::Component> _modelComponent;
    NewsItems _newsList;
    Shell::WelcomeScreenState _state = Shell::WelcomeScreenState::Closed;
    bool _opened = false;
};

// The welcome screen under the menu's canvas, its window hidden until the queue gives it the turn.
Engine::GameObject& AddWelcomeScreen(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
