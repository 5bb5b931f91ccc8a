/*
 * Splits the entrance between a view that moves the parts, a presenter that decides when they move
 * and remembers whether they have arrived, and an access object through which other units hear of
 * it. View and presenter meet through interfaces: commands go down as Init and Play, news comes up
 * as events returned by reference for subscribing. The installer connects the two in the
 * container.
 */
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/shell/home/HomeScreenHub.h"

#include <vector>

namespace Engine {
class Behaviour;
class Component;
class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;
} // namespace Engine

namespace VT::Shell {

// Init must come before Play: the first sets the starting pose and the second tweens away from it.
// The events carry no data, so a listener has to know from the event alone what to do.
class IHomeScreenAnimationView {
public:
    virtual ~IHomeScreenAnimationView() = default;
    virtual Engine::Event<void()>& OnMenuLoaded() = 0;
    virtual Engine::Event<void()>& OnSceneLoaded() = 0;
    virtual Engine::Event<void()>& OnFullScreenWindowClosed() = 0;
    virtual Engine::Event<void()>& OnShowAnimationComplete() = 0;
    virtual void Play() = 0;
    virtual void Init() = 0;
};

// Whether the home screen's show animation has ended: the menu's last readiness signal.
class IHomeScreenAnimationPresenter {
public:
    virtual ~IHomeScreenAnimationPresenter() = default;
    // Not a one-time latch: it falls back to false whenever the presenter starts a replay, for
    // instance after a full-screen window closes.
    virtual bool IsAnimationComplete() const = 0;
    virtual Engine::Event<void()>& OnShowAnimationComplete() = 0;
};

// Slides the home screen's parts in once the menu has loaded, and again after every full-screen window;
// blanks the content while such a window covers it.
class HomeScreenAnimationView : public Engine::MonoBehaviour,
                                public IHomeScreenAnimationView,
                                public Engine::IInjectable {
    VT_INJECTABLE(HomeScreenAnimationView);

public:
    // The signs differ, so chests and play area enter from opposite sides; both slide to an
    // anchored x of 0.
    static constexpr float ChestStartX = -760.0F;
    static constexpr float PlayAreaStartX = 750.0F;
    // Seconds for the fades, the hero's scaling and the play area. Chests have their own time:
    // index 4 takes 0.03 + 0.04 * 4 = 0.19 s, the last index that lands within this duration.
    static constexpr float Duration = 0.2F;
    // Chest i lands after ChestDuration(i) seconds.
    static constexpr float ChestDuration(int index) { return 0.03F + 0.04F * static_cast<float>(index); }

    // Blanked and restored around full-screen windows, separately from the menu group below, whose
    // alpha belongs to Init and Play.
    Engine::Ref<Engine::CanvasGroup> _windowCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _mainMenuCanvasGroup;
    // Order matters, since the position in the list decides how long a chest slides. Empty entries
    // are skipped but still use up their index.
    std::vector<Engine::Ref<Engine::RectTransform>> _chestTransforms;
    Engine::Ref<Engine::RectTransform> _playUI;
    Engine::Ref<Engine::RectTransform> _leagueUI;
    Engine::Ref<Engine::RectTransform> _gameModeButton;
    // Starts at a scale of 0.8 and grows to 1 during Play.
    Engine::Ref<Engine::Transform> _playerHolder;
    // The end of this picture's fade is what reports the show animation complete; when it is
    // unset, Play reports completion right away.
    Engine::Ref<Engine::Graphic> _playerRawImage;
    // The hero podium's renderer, hidden with the content.
    Engine::Ref<Engine::Behaviour> _podiumPresenter;

    void OnInjected();

    Engine::Event<void()>& OnMenuLoaded() override { return _onMenuLoaded; }
    Engine::Event<void()>& OnSceneLoaded() override { return _onSceneLoaded; }
    Engine::Event<void()>& OnFullScreenWindowClosed() override { return _onFullScreenWindowClosed; }
    Engine::Event<void()>& OnShowAnimationComplete() override { return _onShowAnimationComplete; }
    void Play() override;
    void Init() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void FullScreenOpened();
    void FullScreenClosed();

    // True while the handlers sit on the static full-screen events, so subscribing and
    // unsubscribing stay paired.
    bool _subscribed = false;
    Engine::Event<void()> _onMenuLoaded;
    Engine::Event<void()> _onSceneLoaded;
    Engine::Event<void()> _onFullScreenWindowClosed;
    Engine::Event<void()> _onShowAnimationComplete;
};

// Keeps the completion state that the view itself does not store, and re-raises the end of the
// animation as its own event once that state is set.
class HomeScreenAnimationPresenter : public Engine::MonoBehaviour,
                                     public IHomeScreenAnimationPresenter,
                                     public Engine::IInjectable {
    VT_INJECTABLE(HomeScreenAnimationPresenter);

public:
    void Construct(IHomeScreenAnimationView& view);

    bool IsAnimationComplete() const override { return _isAnimationComplete; }
    Engine::Event<void()>& OnShowAnimationComplete() override { return _onShowAnimationComplete; }

protected:
    void OnDestroy() override;

private:
    // Parks the parts without touching the completion flag. It uses _view unchecked, as Play does,
    // so both may run only between Construct and OnDestroy.
    void Init() { _view->Init(); }
    void Play();
    void Completed();

    IHomeScreenAnimationView* _view = nullptr;
    // The view again, as a component whose lifetime can be checked; empty if the view is not a
    // component, in which case OnDestroy skips the unsubscribing.
    Engine::Ref<Engine::Component> _viewComponent;
    bool _isAnimationComplete = false;
    Engine::Event<void()> _onShowAnimationComplete;
};

// The home screen's way in for other units: the show animation's completion and where the quest button is.
class IHomeScreenAccess {
public:
    virtual ~IHomeScreenAccess() = default;
    virtual Engine::Event<void()>& OnShowAnimationComplete() = 0;
    virtual Engine::Vector3 GetQuestButtonPosition() = 0;
};

class HomeScreenAccess : public Engine::MonoBehaviour, public IHomeScreenAccess, public Engine::IInjectable {
    VT_INJECTABLE(HomeScreenAccess);

public:
    // Null before an instance has woken and after the registered one is destroyed, so callers have
    // to check.
    static HomeScreenAccess* Instance() { return _instance->Get(); }

    void Construct(IHomeScreenAnimationPresenter& homeScreenAnimationPresenter,
                   IHomeScreenPresenter& homeScreenPresenter);
    Engine::Event<void()>& OnShowAnimationComplete() override { return _onShowAnimationComplete; }
    Engine::Vector3 GetQuestButtonPosition() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Forwards through an event of its own, so other units can subscribe here without knowing the
    // presenter.
    void Relay() { _onShowAnimationComplete.Invoke(); }

    IHomeScreenAnimationPresenter* _homeScreenAnimationPresenter = nullptr;
    IHomeScreenPresenter* _homeScreenPresenter = nullptr;
    Engine::Event<void()> _onShowAnimationComplete;
    static inline Engine::PerWorld<Engine::Ref<HomeScreenAccess>> _instance;
};

class HomeScreenAnimationInstaller : public Engine::MonoInstaller {
public:
    // May stay unset; the installer then leaves the presenter's interface unbound.
    Engine::Ref<HomeScreenAnimationPresenter> _presenter;
    void InstallBindings() override;
};

} // namespace VT::Shell
