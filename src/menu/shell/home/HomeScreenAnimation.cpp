/*
 * Runs the home screen's entrance: parts are parked aside, shrunk or made transparent, then
 * tweened to their resting state. The view raises scene-loaded and later menu-loaded; the
 * presenter answers the first with Init and the second with Init followed by Play, and repeats
 * that pair when a full-screen window closes. The end of the hero picture's fade travels from the
 * view to the presenter, which records it, and on to HomeScreenAccess, which relays it to other
 * units. The presenter has to be subscribed before StartUp raises its events.
 */
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/HomeScreenHub.h"

#include "app/CanvasController.h"
#include "core/util/KLogger.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/WindowAnimators.h"

namespace VT::Shell {

namespace {

// Changes x alone, so the layout's y and z survive. A null rect is skipped, so a part may be left
// unassigned.
void MoveLocalX(Engine::RectTransform* rect, float x) {
    if (rect) {
        Engine::Vector3 position = rect->localPosition();
        position.x = x;
        rect->setLocalPosition(position);
    }
}

// Reads the current y when the tween is created, which keeps the slide horizontal. The target x of
// 0 is in anchored coordinates, while Init parks the parts by local position.
void AnchorXTo(Engine::RectTransform* rect, float duration) {
    if (rect) {
        Engine::Tweens::AnchorPosTo(*rect, {0.0F, rect->anchoredPosition().y}, duration);
    }
}

} // namespace

// Both events come from static accessors and not from an object this view holds, so the flag keeps
// a repeated injection from adding the handlers twice, and OnDestroy has to take them off again.
void HomeScreenAnimationView::OnInjected() {
    if (!_subscribed) {
        FullScreenWindowAnimator::OnFullScreenWindowOpened().Subscribe(
            {this, &HomeScreenAnimationView::FullScreenOpened});
        FullScreenWindowAnimator::OnFullScreenWindowClosed().Subscribe(
            {this, &HomeScreenAnimationView::FullScreenClosed});
        _subscribed = true;
    }
}

void HomeScreenAnimationView::OnDestroy() {
    if (_subscribed) {
        FullScreenWindowAnimator::OnFullScreenWindowOpened().Unsubscribe(
            {this, &HomeScreenAnimationView::FullScreenOpened});
        FullScreenWindowAnimator::OnFullScreenWindowClosed().Unsubscribe(
            {this, &HomeScreenAnimationView::FullScreenClosed});
        _subscribed = false;
    }
}

void HomeScreenAnimationView::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> HomeScreenAnimationView::StartUp() {
    _onSceneLoaded.Invoke();
    // The controller is looked up anew at each check, so one that does not exist yet counts as not
    // loaded instead of being dereferenced.
    Engine::WaitUntil loaded([] {
        const CanvasController* canvas = CanvasController::Instance();
        return canvas && canvas->IsMainMenuLoaded();
    });
    co_await loaded;
    _onMenuLoaded.Invoke();
}

// Sets the start state at once, without tweens. Play only names the targets, so without this step
// a replay would have no distance to cover.
void HomeScreenAnimationView::Init() {
    if (Engine::CanvasGroup* group = _mainMenuCanvasGroup.Get()) {
        group->setAlpha(0.0F);
    }
    for (const auto& chest : _chestTransforms) {
        MoveLocalX(chest.Get(), ChestStartX);
    }
    for (const auto* part : {&_playUI, &_leagueUI, &_gameModeButton}) {
        MoveLocalX(part->Get(), PlayAreaStartX);
    }
    if (Engine::Transform* holder = _playerHolder.Get()) {
        holder->setLocalScale({0.8F, 0.8F, 0.8F});
    }
    if (Engine::Graphic* image = _playerRawImage.Get()) {
        image->setColor({1.0F, 1.0F, 1.0F, 0.0F});
    }
}

void HomeScreenAnimationView::Play() {
    if (Engine::CanvasGroup* group = _mainMenuCanvasGroup.Get()) {
        Engine::Tweens::FadeTo(*group, 1.0F, Duration);
    }
    // The index sets the tween's length, so the chests land one after another: chest 0 after 0.03
    // s, chest 1 after 0.07 s, chest 2 after 0.11 s.
    for (std::size_t i = 0; i < _chestTransforms.size(); ++i) {
        AnchorXTo(_chestTransforms[i].Get(), ChestDuration(static_cast<int>(i)));
    }
    for (const auto* part : {&_playUI, &_leagueUI, &_gameModeButton}) {
        AnchorXTo(part->Get(), Duration);
    }
    if (Engine::Transform* holder = _playerHolder.Get()) {
        Engine::Tweens::ScaleTo(*holder, 1.0F, Duration);
    }
    Engine::Graphic* image = _playerRawImage.Get();
    if (!image) {
        // Without the hero's picture nothing else marks the end: the others end with the fade's duration.
        _onShowAnimationComplete.Invoke();
        return;
    }
    // A replay can begin while the previous fade still runs; that one is ended first so that two
    // tweens do not drive the same alpha.
    Engine::Tweens::Kill(image);
    // The callback runs later, when the view may be destroyed, so it holds a Ref that it checks
    // and not a bare this.
    Engine::Ref<HomeScreenAnimationView> self(this);
    Engine::Tweens::FadeTo(*image, 1.0F, Duration)->OnComplete([self] {
        if (HomeScreenAnimationView* view = self.Get()) {
            view->_onShowAnimationComplete.Invoke();
        }
    });
}

void HomeScreenAnimationView::FullScreenOpened() {
    if (Engine::CanvasGroup* group = _windowCanvasGroup.Get()) {
        group->setAlpha(0.0F);
    }
    if (Engine::Behaviour* podium = _podiumPresenter.Get()) {
        podium->setEnabled(false);
    }
}

// Content and podium are restored before the event goes out, because the presenter answers it with
// Init and Play, and the slide should run on visible content.
void HomeScreenAnimationView::FullScreenClosed() {
    if (Engine::CanvasGroup* group = _windowCanvasGroup.Get()) {
        group->setAlpha(1.0F);
    }
    if (Engine::Behaviour* podium = _podiumPresenter.Get()) {
        podium->setEnabled(true);
    }
    _onFullScreenWindowClosed.Invoke();
}

void HomeScreenAnimationPresenter::Construct(IHomeScreenAnimationView& view) {
    _view = &view;
    // The interface pointer cannot tell whether its object still lives; the Ref to the same object
    // as a component can. OnDestroy depends on it, since the view may be destroyed first.
    _viewComponent = dynamic_cast<Engine::Component*>(&view);
    _view->OnSceneLoaded().Subscribe({this, &HomeScreenAnimationPresenter::Init});
    _view->OnMenuLoaded().Subscribe({this, &HomeScreenAnimationPresenter::Play});
    _view->OnFullScreenWindowClosed().Subscribe({this, &HomeScreenAnimationPresenter::Play});
    _view->OnShowAnimationComplete().Subscribe({this, &HomeScreenAnimationPresenter::Completed});
}

void HomeScreenAnimationPresenter::OnDestroy() {
    if (_view && _viewComponent.Get()) {
        _view->OnSceneLoaded().Unsubscribe({this, &HomeScreenAnimationPresenter::Init});
        _view->OnMenuLoaded().Unsubscribe({this, &HomeScreenAnimationPresenter::Play});
        _view->OnFullScreenWindowClosed().Unsubscribe({this, &HomeScreenAnimationPresenter::Play});
        _view->OnShowAnimationComplete().Unsubscribe({this, &HomeScreenAnimationPresenter::Completed});
    }
    _view = nullptr;
}

// The flag drops before the view plays: with no hero picture the view reports completion from
// inside Play, and a later reset would wipe out that result.
void HomeScreenAnimationPresenter::Play() {
    _isAnimationComplete = false;
    _view->Init();
    _view->Play();
}

// Set before the event, so a listener that asks IsAnimationComplete from its handler gets true.
void HomeScreenAnimationPresenter::Completed() {
    _isAnimationComplete = true;
    _onShowAnimationComplete.Invoke();
}

// The first instance to wake keeps the slot. A later one logs the error and lives on, but Instance
// does not return it.
void HomeScreenAccess::Awake() {
    if (!_instance->Get()) {
        _instance = this;
    } else {
        KLogger::LogError("Duplicate instance of HomeScreenAccess singleton!");
    }
}

void HomeScreenAccess::Construct(IHomeScreenAnimationPresenter& homeScreenAnimationPresenter,
                                 IHomeScreenPresenter& homeScreenPresenter) {
    _homeScreenPresenter = &homeScreenPresenter;
    _homeScreenAnimationPresenter = &homeScreenAnimationPresenter;
    _homeScreenAnimationPresenter->OnShowAnimationComplete().Subscribe({this, &HomeScreenAccess::Relay});
}

// Gives the zero vector until Construct has supplied the presenter.
Engine::Vector3 HomeScreenAccess::GetQuestButtonPosition() {
    return _homeScreenPresenter ? _homeScreenPresenter->GetQuestButtonPosition() : Engine::Vector3{};
}

void HomeScreenAccess::OnDestroy() {
    // Tested so that a duplicate being destroyed does not clear the slot of the registered
    // instance.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    if (_homeScreenAnimationPresenter) {
        _homeScreenAnimationPresenter->OnShowAnimationComplete().Unsubscribe({this, &HomeScreenAccess::Relay});
        _homeScreenAnimationPresenter = nullptr;
    }
}

// With _presenter unset the presenter interface is not bound here, while the view binding is still
// made.
void HomeScreenAnimationInstaller::InstallBindings() {
    if (HomeScreenAnimationPresenter* presenter = _presenter.Get()) {
        Container().Bind<IHomeScreenAnimationPresenter>().FromInstance(*presenter);
    }
    Container().Bind<IHomeScreenAnimationView>().To<HomeScreenAnimationView>().FromComponentOnAsker();
}

} // namespace VT::Shell
