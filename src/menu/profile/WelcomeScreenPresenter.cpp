/*
 * Fetches the news for the player's country, picks the critical items newer than a stored date and
 * shows them as pages of a pop-up. Check on the presenter starts the flow: the model asks the
 * service, the answer returns through a callback, and a non-empty list makes the presenter join
 * the queue of waiting windows. ShowWindow then opens the view, fills it and has the model store
 * the date that keeps the same items from returning. Model, view and presenter are components of
 * one object, and the presenter must be added last because its Awake looks the other two up.
 */
#include "menu/profile/WelcomeScreenPresenter.h"

#include "app/SessionStores.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/profile/CommunityWindow.h"
#include "menu/profile/NewsCarousel.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/WindowAnimators.h"
#include "profile/facade/PlayerClientDataAdapter.h"

namespace VT::MainMenu {

// ---- WelcomeScreenModel ----

void WelcomeScreenModel::Initialize(Transport::NewsService* newsService, IPlayerClientDataAdapter* adapter,
                                    const GeoLocModel* geoLocData) {
    _newsService = newsService;
    _playerClientDataAdapter = adapter;
    _geoLocData = geoLocData;
}

// Without sources of its own the model reads the current ones when the news are asked for: a soft reset
// replaces the service registry and the application's models.
Transport::NewsService* WelcomeScreenModel::News() const {
    if (_newsService) {
        return _newsService;
    }
    VT::NewsService* service =
        ServiceManager::Instance() ? ServiceManager::GetService<VT::NewsService>().Get() : nullptr;
    // A missing registry, or a registered service that is not a Transport::NewsService, gives null
    // here, and GetCriticalNews treats that as a failed fetch.
    return dynamic_cast<Transport::NewsService*>(service);
}

// Gives the address of the shared adapter when none was injected, so the callers use the result
// without a null check.
IPlayerClientDataAdapter* WelcomeScreenModel::Adapter() const {
    return _playerClientDataAdapter ? _playerClientDataAdapter : &PlayerClientDataAdapter::Instance();
}

// There is one callback slot, so a second request made before the first answer replaces the
// waiting callback. Without a service the callback runs before this method returns.
void WelcomeScreenModel::GetCriticalNews(std::function<void(std::optional<NewsItems>)> callback) {
    _callback = std::move(callback);
    Transport::NewsService* service = News();
    if (!service) {
        KLogger::LogError("[WelcomeScreenModel] There is no news service: no critical news");
        NewsReceived(false, nullptr);
        return;
    }
    const std::string country = _geoLocData ? _geoLocData->Country : ModelCollection::Instance().GeoLocation.Country;
    // The answer may arrive after the model is destroyed. The weak reference then drops it, and
    // the callback is not called.
    service->GetNews(country, [self = Engine::Ref<WelcomeScreenModel>(this)](
                                  bool success, const Transport::NewsService::NewsList& news) {
        if (WelcomeScreenModel* model = self.Get()) {
            model->NewsReceived(success, news);
        }
    });
}

void WelcomeScreenModel::NewsReceived(bool success, const Transport::NewsService::NewsList& news) {
    // Taken before the handlers run: one of them may ask again.
    std::function<void(std::optional<NewsItems>)> callback = std::move(_callback);
    // A moved-from std::function has an unspecified value, so the slot is emptied explicitly.
    _callback = nullptr;
    IPlayerClientDataAdapter* adapter = Adapter();
    // A success without a list counts as a failure. An empty list is a valid answer and reaches
    // the callback as an empty vector.
    if (!success || !news) {
        if (callback) {
            callback(std::nullopt);
        }
        return;
    }
    // Two dates are kept apart: one selects items for the window, the other counts items for the
    // badge. With a critical date of the 10th and a seen date of the 12th, a critical item of the
    // 11th enters the window but raises no badge, while an ordinary item of the 13th only raises
    // the badge.
    const DateTime lastCritical = adapter->LastCriticalNewsPublicationDateTime();
    const DateTime lastSeen = adapter->LastNewsPublicationDateTime();
    NewsItems critical;
    int unseen = 0;
    for (const auto& item : *news) {
        if (!item) {
            continue;
        }
        if (item->IsCritical && item->PublicationDate > lastCritical) {
            critical.push_back(item);
        }
        unseen += item->PublicationDate > lastSeen ? 1 : 0;
    }
    // Raised after the loop, so a handler cannot disturb the walk over the list. Three unseen
    // items mean three calls of NewNewsHandler.
    for (int i = 0; i < unseen; ++i) {
        _onHasNewNews.Invoke();
    }
    // A copy stays here for UpdateLastPublicationDate, since the callback takes the list itself. A
    // failed answer leaves the previous copy in place.
    _gettedCriticalNewsList = critical;
    if (callback) {
        callback(std::move(critical));
    }
}

void WelcomeScreenModel::UpdateLastPublicationDate() {
    if (_gettedCriticalNewsList.empty()) {
        return;
    }
    // The date comes from the first item in the service's order. NewsReceived compares with a
    // strict "greater than", so an item with exactly this date is not selected again.
    Adapter()->SetLastCriticalNewsPublicationDateTime(_gettedCriticalNewsList.front()->PublicationDate);
}

// ---- WelcomeScreenView ----

void WelcomeScreenView::Awake() {
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
}

void WelcomeScreenView::CreateNews(const std::shared_ptr<Models::NewsModel>& news) {
    Engine::GameObject* holder = _newsHolder.Get();
    if (!holder || !news) {
        return;
    }
    AddFixedNewsPage(*holder).GetComponent<NewsItemPresenter>()->Reload(nullptr, 0, news);
}

// The window is activated before the animator is called. Close goes the other way round, so in
// both cases the animator is called on an active window. Without an animator the window is simply
// switched on and off.
void WelcomeScreenView::Open() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (_animator) {
        _animator->ShowWindow();
    }
}

void WelcomeScreenView::Close() {
    if (_animator) {
        _animator->HideWindow();
    }
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
}

void WelcomeScreenView::InitFixedNewsController(int count) {
    if (FixedNewsController* carousel = _fixedNewsController.Get()) {
        carousel->Init(count);
    }
}

// ---- WelcomeScreenPresenter ----

void WelcomeScreenPresenter::Awake() {
    *_instance = this;
    Shell::MenuServiceInstances::WelcomeScreenPresenter.Set(this);
    _view = gameObject().GetComponent<IWelcomeScreenView>();
    _model = gameObject().GetComponent<IWelcomeScreenModel>();
    // The interface pointers cannot tell whether their objects still live. The same objects are
    // therefore also tracked as components, and View() and Model() return the raw pointer only
    // while that reference holds.
    _viewComponent = dynamic_cast<Engine::Component*>(_view);
    _modelComponent = dynamic_cast<Engine::Component*>(_model);
    if (_model) {
        _model->OnHasNewNews().Subscribe({this, &WelcomeScreenPresenter::NewNewsHandler});
    }
    if (_view) {
        _view->OnCloseButtonPressed().Subscribe({this, &WelcomeScreenPresenter::HideWindow});
    }
}

void WelcomeScreenPresenter::OnDestroy() {
    // The view and the model may go first when the object is destroyed.
    if (_model && _modelComponent.Get()) {
        _model->OnHasNewNews().Unsubscribe({this, &WelcomeScreenPresenter::NewNewsHandler});
    }
    if (_view && _viewComponent.Get()) {
        _view->OnCloseButtonPressed().Unsubscribe({this, &WelcomeScreenPresenter::HideWindow});
    }
    // A later presenter may have taken the slot in its own Awake. Destroying the older one must
    // not clear it.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    Shell::MenuServiceInstances::WelcomeScreenPresenter.Clear(this);
}

void WelcomeScreenPresenter::Check() {
    if (PlayerClientDataAdapter::Instance().HardTutorialIsActive() || AppSession::GetInstance().IsFirstRun()) {
        return;
    }
    IWelcomeScreenModel* model = Model();
    if (!model) {
        KLogger::LogError("[WelcomeScreenPresenter] There is no welcome screen model: nothing to check");
        return;
    }
    // Set before the request because the answer can come synchronously. Set afterwards, it would
    // overwrite the Opened or Closed state chosen by CriticalNewsReceived.
    _state = Shell::WelcomeScreenState::Checking;
    model->GetCriticalNews([self = Engine::Ref<WelcomeScreenPresenter>(this)](std::optional<NewsItems> news) {
        if (WelcomeScreenPresenter* presenter = self.Get()) {
            presenter->CriticalNewsReceived(std::move(news));
        }
    });
}

// A failed fetch and an empty list both end as Closed. With news the state is Opened as soon as
// the window is queued, while _opened turns true only in ShowWindow.
void WelcomeScreenPresenter::CriticalNewsReceived(std::optional<NewsItems> news) {
    if (news && !news->empty()) {
        _state = Shell::WelcomeScreenState::Opened;
        _newsList = std::move(*news);
        TryShow();
    } else {
        _state = Shell::WelcomeScreenState::Closed;
    }
}

void WelcomeScreenPresenter::NewNewsHandler() {
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->Add(Shell::MenuNotificationKey::NEWS, Shell::MenuNotificationType::Express, {}, true);
    }
}

void WelcomeScreenPresenter::TryShow() {
    if (Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance()) {
        queue->AddWindow(*this);
    } else {
        KLogger::LogError("[WelcomeScreenPresenter] There is no waiting windows queue: the news stay hidden");
    }
}

void WelcomeScreenPresenter::ShowWindow() {
    if (IWelcomeScreenView* view = View()) {
        view->Open();
        for (const auto& news : _newsList) {
            view->CreateNews(news);
        }
        // The count matches the pages created above, because NewsReceived has already left out
        // null items that CreateNews would skip.
        view->InitFixedNewsController(static_cast<int>(_newsList.size()));
    }
    _opened = true;
    // The date is stored on showing, not on receiving, so news still waiting in the queue are
    // selected again by a later check.
    if (IWelcomeScreenModel* model = Model()) {
        model->UpdateLastPublicationDate();
    }
}

// Also runs when the view raises its close event. The news list is kept, so GetNews still returns
// it afterwards.
void WelcomeScreenPresenter::HideWindow() {
    _opened = false;
    if (IWelcomeScreenView* view = View()) {
        view->Close();
    }
    _state = Shell::WelcomeScreenState::Closed;
}

// ---- assembly ----

Engine::GameObject& AddWelcomeScreen(Engine::GameObject& menuCanvas) {
    Engine::GameObject& holder = Engine::CreateUIChild(menuCanvas, "WelcomeScreen");
    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    // Only this child is hidden. The animator, view, model and presenter sit on the holder, which
    // is not deactivated with it.
    window.SetActive(false);
    auto* group = window.AddComponent<Engine::CanvasGroup>();
    const FixedNewsCarousel news = AddFixedNewsCarousel(window);
    Engine::GameObject& close = Engine::CreateUIChild(window, "Close");
    close.AddComponent<Engine::Image>();
    auto* animator = holder.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = group;
    auto* view = holder.AddComponent<WelcomeScreenView>();
    view->_window = &window;
    view->_newsHolder = &news.Pages;
    view->_fixedNewsController = &news.Controller;
    // The click goes through the view's event to the presenter's HideWindow. The listener holds a
    // weak reference, so a click after the view is gone does nothing.
    close.AddComponent<Engine::Button>()->onClick().AddListener([target = Engine::Ref<WelcomeScreenView>(view)] {
        if (WelcomeScreenView* live = target.Get()) {
            live->CloseButtonPressed();
        }
    });
    holder.AddComponent<WelcomeScreenModel>();
    holder.AddComponent<WelcomeScreenPresenter>();
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    registration->_isPopupWindow = true;
    return holder;
}

} // namespace VT::MainMenu
