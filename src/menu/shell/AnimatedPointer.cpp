/*
 * Shows an animated hand over a UI element and takes it away when the player touches the screen, a
 * window changes or the caller asks. One view does the fading, pulsing, wobbling and particle
 * effects, and two presenters decide when it runs. The menu's pointer is reached by targets
 * through a shared adapter: a target is prepared first, then pointed at, and once stopped it has
 * to be prepared again. The chest hint's pointer needs no preparation; it hides while a window is
 * open and comes back when none is. Breakers turn window events into requests to the presenters,
 * and the functions at the end assemble the objects.
 */
#include "menu/shell/AnimatedPointer.h"

#include "core/scene/Mover.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/RegisteringPanelController.h"

namespace VT::MainMenu::AnimatedPointer {

// ---- view ----

void AnimatedPointerView::SetPosition(const Engine::Vector3& position) {
    // Moves the holder and not the hand inside it, so the hand's pulse and wobble go on relative
    // to the new place.
    if (Engine::Transform* holder = _pointerHolder.Get()) {
        holder->setPosition(position);
    }
}

// Activates the holder and plays the fade from its beginning. Without a canvas group there is
// nothing to fade, and the call does nothing.
void AnimatedPointerView::Show() {
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) {
        return;
    }
    group->gameObject().SetActive(true);
    // The fade is made once and reused. Auto-kill is off because a finished tween would otherwise
    // be disposed of and could not be restarted. It is created paused, so the first showing and
    // later ones both begin at the Restart below.
    if (!_showTweener) {
        _showTweener = Engine::Tweens::FadeTo(*group, 1.0F, _fadeDuration);
        _showTweener->SetAutoKill(false);
        _showTweener->Pause();
    }
    _showTweener->Restart();
}

void AnimatedPointerView::Hide() {
    // The fade is paused before the alpha is set; one still running would raise it again.
    if (_showTweener) {
        _showTweener->Pause();
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(0.0F);
        // Out of the drawing as well while nothing is pointed at.
        group->gameObject().SetActive(false);
    }
}

void AnimatedPointerView::PlayAnimation() {
    if (Engine::Transform* pointer = _pointer.Get()) {
        if (!_scaleTweener) {
            _scaleTweener = Engine::Tweens::ScaleTo(*pointer, _scaleTo, _scaleDuration);
            // Minus one loops without end, and Yoyo runs every second pass backwards, so the hand
            // swells and shrinks until it is paused.
            _scaleTweener->SetLoops(-1, Engine::LoopType::Yoyo);
            _scaleTweener->SetAutoKill(false);
            _scaleTweener->Pause();
        }
        _scaleTweener->Restart();
    }
    if (Mover* mover = _mover.Get()) {
        mover->setEnabled(true);
    }
}

// Pausing keeps the scale tween for the next PlayAnimation, which restarts it, so the hand may
// rest at a scale between the two ends while it is hidden.
void AnimatedPointerView::StopAnimation() {
    if (_scaleTweener) {
        _scaleTweener->Pause();
    }
    if (Mover* mover = _mover.Get()) {
        mover->setEnabled(false);
    }
}

void AnimatedPointerView::PlayEffects() {
    // The effects are held as references that can come back empty, and such entries are skipped.
    for (const Engine::Ref<Engine::ParticleSystem>& effect : _effects) {
        if (Engine::ParticleSystem* live = effect.Get()) {
            live->Play();
        }
    }
}

void AnimatedPointerView::StopEffects() {
    for (const Engine::Ref<Engine::ParticleSystem>& effect : _effects) {
        if (Engine::ParticleSystem* live = effect.Get()) {
            live->Stop();
        }
    }
}

// Goes by the holder's own active flag, not by its alpha, so it is already true while the pointer
// is still fading in.
bool AnimatedPointerView::IsShown() const {
    const Engine::CanvasGroup* group = _canvasGroup.Get();
    return group && group->gameObject().activeSelf();
}

// With auto-kill off neither tween ends by itself, and the pulse loops forever, so both are killed
// here before their targets are gone. The loop runs over the addresses of the members so that
// reset() clears the members and not copies.
void AnimatedPointerView::OnDestroy() {
    for (std::shared_ptr<Engine::Tweener>* tween : {&_showTweener, &_scaleTweener}) {
        if (*tween) {
            (*tween)->Kill();
            tween->reset();
        }
    }
}

// ---- breakers ----

void PointerBreaker::Start() {
    // The controller found here is remembered so that OnDestroy unsubscribes from the same one,
    // whatever Instance() returns by then. If there is none at this moment, the breaker hears no
    // window changes.
    _windows = Shell::RegisteringPanelController::Instance();
    if (Shell::RegisteringPanelController* windows = _windows.Get()) {
        windows->OnCurrentWindowTryChange.Subscribe({this, &PointerBreaker::CurrentWindowChangedHandler});
    }
}

void PointerBreaker::OnDestroy() {
    if (Shell::RegisteringPanelController* windows = _windows.Get()) {
        windows->OnCurrentWindowTryChange.Unsubscribe({this, &PointerBreaker::CurrentWindowChangedHandler});
    }
}

void PointerBreaker::CurrentWindowChangedHandler() {
    // The presenter switches this on in Prepare and off in StopPointingAt, so window changes with
    // no target prepared cause nothing. The value passed is not used by the menu's presenter.
    if (_isActive) {
        OnBreakRequested.Invoke(false);
    }
}

// True when neither manager reports an open window. A manager that does not exist counts as having
// none open, so the hint also works in a scene without them.
bool LootboxHelperPointerBreaker::CanPoint() {
    const Shell::RegisteringPanelController* windows = Shell::RegisteringPanelController::Instance();
    const Shell::GameplayWindowsManager* gameplay = Shell::GameplayWindowsManager::Instance();
    return !(windows && windows->CurrentWindow()) && !(gameplay && gameplay->IsHaveOpenedWindow());
}

// Listens to two sources, since either kind of window can cover the chest. Both lead to the same
// handler, which asks for the state anew instead of trusting the event.
void LootboxHelperPointerBreaker::Start() {
    _windows = Shell::RegisteringPanelController::Instance();
    if (Shell::RegisteringPanelController* windows = _windows.Get()) {
        windows->OnCurrentWindowTryChange.Subscribe({this, &LootboxHelperPointerBreaker::CurrentWindowChangedHandler});
    }
    _gameplayWindows = Shell::GameplayWindowsManager::Instance();
    if (Shell::GameplayWindowsManager* gameplay = _gameplayWindows.Get()) {
        gameplay->OnWindowsCountChanged.Subscribe({this, &LootboxHelperPointerBreaker::CurrentWindowChangedHandler});
    }
}

void LootboxHelperPointerBreaker::OnDestroy() {
    if (Shell::RegisteringPanelController* windows = _windows.Get()) {
        windows->OnCurrentWindowTryChange.Unsubscribe(
            {this, &LootboxHelperPointerBreaker::CurrentWindowChangedHandler});
    }
    if (Shell::GameplayWindowsManager* gameplay = _gameplayWindows.Get()) {
        gameplay->OnWindowsCountChanged.Unsubscribe({this, &LootboxHelperPointerBreaker::CurrentWindowChangedHandler});
    }
}

void LootboxHelperPointerBreaker::CurrentWindowChangedHandler() {
    // Reports both directions: when a window opens, CanPoint() is false and true goes out, which
    // hides the pointer; when the last one closes, false goes out and it may show again. There is
    // no active flag here; the presenter drops the event if it has no target.
    OnBreakRequested.Invoke(!CanPoint());
}

// ---- the menu's pointer ----

void AnimatedPointerPresenter::Awake() {
    // Awake subscribes only if the breaker is already assigned, which is why the assembly below
    // fills the fields while the object is inactive.
    if (PointerBreaker* breaker = _pointerBreaker.Get()) {
        breaker->OnBreakRequested.Subscribe({this, &AnimatedPointerPresenter::BreakRequestedHandler});
    }
}

void AnimatedPointerPresenter::OnDestroy() {
    if (PointerBreaker* breaker = _pointerBreaker.Get()) {
        breaker->OnBreakRequested.Unsubscribe({this, &AnimatedPointerPresenter::BreakRequestedHandler});
    }
}

bool AnimatedPointerPresenter::IsShown() const {
    const AnimatedPointerView* view = _view.Get();
    return view && view->IsShown();
}

// Chooses the target and arms the breaker but shows nothing yet. A later Prepare replaces the
// target, after which PointAt and StopPointingAt for the earlier one are ignored.
void AnimatedPointerPresenter::Prepare(PointerTarget& target) {
    _target = &target;
    if (PointerBreaker* breaker = _pointerBreaker.Get()) {
        breaker->Activate();
    }
}

void AnimatedPointerPresenter::PointAt(PointerTarget& target) {
    // Only the prepared target gets the pointer, so a screen whose target was replaced or stopped
    // in the meantime cannot bring it back.
    if (&target != _target.Get()) {
        return;
    }
    if (AnimatedPointerView* view = _view.Get()) {
        view->SetPosition(target.Position());
        view->Show();
        view->PlayAnimation();
        view->PlayEffects();
    }
    // Pointing again starts the grace time over.
    _graceRunning = true;
    // The moment from which touches count. With a wait of 1.5 seconds and a call at 10.0, a touch
    // at 11.0 is ignored and one at 11.5 or later ends the pointing. This keeps the tap that led
    // here from dismissing the pointer at once.
    _graceEnd = Engine::Time::timeAsDouble() + _blockWaitTime;
}

// Works in two stages: when the grace time is over, touch checking is switched on, and from that
// same frame a touch anywhere on the screen, not just on the target, ends the pointing.
void AnimatedPointerPresenter::Update() {
    if (_graceRunning && Engine::Time::timeAsDouble() >= _graceEnd) {
        _graceRunning = false;
        _checkTouch = true;
    }
    if (_checkTouch && Engine::Input::touchCount() > 0) {
        if (PointerTarget* target = _target.Get()) {
            StopPointingAt(*target);
        }
    }
}

// The one place where the menu's pointing ends; touches, window changes and callers all arrive
// here. A call for anything but the current target is ignored, so one screen cannot remove
// another's pointer.
void AnimatedPointerPresenter::StopPointingAt(PointerTarget& target) {
    if (&target != _target.Get()) {
        return;
    }
    // Both flags are cleared, or a touch check left over from this target would cut short the next
    // one's grace time.
    _graceRunning = false;
    _checkTouch = false;
    if (AnimatedPointerView* view = _view.Get()) {
        view->Hide();
        view->StopAnimation();
        view->StopEffects();
    }
    if (PointerBreaker* breaker = _pointerBreaker.Get()) {
        breaker->Deactivate();
    }
    // From here on PointAt is refused until a target is prepared again.
    _target = nullptr;
}

void AnimatedPointerPresenter::StopPointing() {
    if (PointerTarget* target = _target.Get()) {
        StopPointingAt(*target);
    }
}

// Every request ends the pointing, whatever its value, and the pointer does not return by itself.
void AnimatedPointerPresenter::BreakRequestedHandler(bool) {
    StopPointing();
}

// ---- the chest hint's pointer ----

void LootboxHelperAnimatedPointerPresenter::Awake() {
    if (LootboxHelperPointerBreaker* breaker = _pointerBreaker.Get()) {
        breaker->OnBreakRequested.Subscribe({this, &LootboxHelperAnimatedPointerPresenter::BreakRequestedHandler});
    }
}

void LootboxHelperAnimatedPointerPresenter::OnDestroy() {
    if (LootboxHelperPointerBreaker* breaker = _pointerBreaker.Get()) {
        breaker->OnBreakRequested.Unsubscribe({this, &LootboxHelperAnimatedPointerPresenter::BreakRequestedHandler});
    }
}

bool LootboxHelperAnimatedPointerPresenter::IsShown() const {
    const AnimatedPointerView* view = _view.Get();
    return view && view->IsShown();
}

void LootboxHelperAnimatedPointerPresenter::PointAt(PointerTarget& target) {
    // The target and the position are stored even when a window is open. The breaker's next "no
    // break needed" can then show the pointer in the right place without another call. The
    // position is read once and does not follow a target that moves later.
    _target = &target;
    if (AnimatedPointerView* view = _view.Get()) {
        view->SetPosition(target.Position());
    }
    if (LootboxHelperPointerBreaker::CanPoint()) {
        Show();
    }
}

void LootboxHelperAnimatedPointerPresenter::StopPointingAt(PointerTarget& target) {
    if (&target == _target.Get()) {
        Hide();
    }
}

void LootboxHelperAnimatedPointerPresenter::StopPointing() {
    Hide();
    // With the target cleared, the handler ignores later window events, so closing a window does
    // not bring the pointer back.
    _target = nullptr;
}

void LootboxHelperAnimatedPointerPresenter::Show() {
    // The breaker may report "free" several times in a row, for example when the window count
    // changes twice. Without this check the fade, the pulse and the effects would start over each
    // time.
    if (_shown) {
        return;
    }
    _shown = true;
    if (AnimatedPointerView* view = _view.Get()) {
        view->Show();
        view->PlayAnimation();
        view->PlayEffects();
    }
}

void LootboxHelperAnimatedPointerPresenter::Hide() {
    _shown = false;
    if (AnimatedPointerView* view = _view.Get()) {
        view->Hide();
        view->StopAnimation();
        view->StopEffects();
    }
}

void LootboxHelperAnimatedPointerPresenter::BreakRequestedHandler(bool breakNeeded) {
    // Without a target there is nothing to show or hide, so window events are dropped.
    if (!_target.Get()) {
        return;
    }
    if (breakNeeded) {
        Hide();
    } else {
        Show();
    }
}

// ---- adapter and targets ----

void AnimatedPointerAdapter::Awake() {
    // The first adapter keeps the place; a second one made while it is alive waits until OnDestroy
    // below passes the place on.
    if (!_instance->Get()) {
        _instance = this;
    }
}

// A menu built again is made before the old one goes: its adapter takes over then, or its targets would
// reach no pointer.
void AnimatedPointerAdapter::OnDestroy() {
    // An adapter that does not hold the place has nothing to pass on and must not clear another's.
    if (_instance->Get() != this) {
        return;
    }
    // Cleared before the search, so that targets find no adapter at all if no other one exists.
    // The check in the loop keeps the one being destroyed from choosing itself.
    _instance = nullptr;
    for (AnimatedPointerAdapter* other : Engine::Object::FindObjectsOfType<AnimatedPointerAdapter>()) {
        if (other != this) {
            _instance = other;
            return;
        }
    }
}

void AnimatedPointerAdapter::Prepare(PointerTarget& target) {
    if (AnimatedPointerPresenter* presenter = _animatedPointerPresenter.Get()) {
        presenter->Prepare(target);
    }
}

void AnimatedPointerAdapter::PointAt(PointerTarget& target) {
    if (AnimatedPointerPresenter* presenter = _animatedPointerPresenter.Get()) {
        presenter->PointAt(target);
    }
}

void AnimatedPointerAdapter::StopPointingAt(PointerTarget& target) {
    if (AnimatedPointerPresenter* presenter = _animatedPointerPresenter.Get()) {
        presenter->StopPointingAt(target);
    }
}

Engine::Vector3 PointerTarget::Position() const {
    return transform().position();
}

// A menu built without its pointer points nowhere rather than failing its screens.
void PointerTarget::Prepare() {
    if (AnimatedPointerAdapter* adapter = AnimatedPointerAdapter::Instance()) {
        adapter->Prepare(*this);
    } else {
        KLogger::LogWarning("PointerTarget: the menu has no animated pointer");
    }
}

// Shows the pointer only if this target was the last one prepared, as the presenter compares the
// two. Without an adapter it stays silent; the warning is left to Prepare.
void PointerTarget::Activate() {
    if (AnimatedPointerAdapter* adapter = AnimatedPointerAdapter::Instance()) {
        adapter->PointAt(*this);
    }
}

void PointerTarget::Deactivate() {
    if (AnimatedPointerAdapter* adapter = AnimatedPointerAdapter::Instance()) {
        adapter->StopPointingAt(*this);
    }
}

// ---- assembly ----

namespace {

// The holder (moved onto the target, faded) and the hand in it (pulsed, wobbled), hidden.
AnimatedPointerView& AddPointerView(Engine::GameObject& object) {
    auto* view = object.AddComponent<AnimatedPointerView>();
    Engine::GameObject& holder = Engine::CreateUIChild(object, "Arrow");
    auto* group = holder.AddComponent<Engine::CanvasGroup>();
    // Starts out invisible, so the first fade has something to rise from.
    group->setAlpha(0.0F);
    // The pointer lies over the element it points at. Neither the group nor the image takes
    // raycasts, so a tap there still reaches the element below.
    group->setBlocksRaycasts(false);
    Engine::GameObject& hand = Engine::CreateUIChild(holder, "Hand");
    static const Engine::Vector2 size{72.0F, 96.0F};
    Engine::RectOf(hand).setSizeDelta(size);
    auto* image = hand.AddComponent<Engine::Image>();
    image->setSprite(Engine::Sprite::Create("pointer_arrow", size));
    image->setRaycastTarget(false);
    auto* mover = hand.AddComponent<Mover>();
    // The curve rises from 0 to BobHeight at BobDuration and is back at 0 at twice that time.
    // First and last value are equal, so the loop set below runs on without a jump.
    Engine::AnimationCurve bob({{0.0F, 0.0F},
                                {AnimatedPointerView::BobDuration, AnimatedPointerView::BobHeight},
                                {2.0F * AnimatedPointerView::BobDuration, 0.0F}});
    bob.setPostWrapMode(Engine::WrapMode::Loop);
    mover->SetData(std::make_shared<MoverSettings>(1.0F, Engine::AnimationCurve{}, bob, Engine::AnimationCurve{},
                                                   Engine::AnimationCurve{}));
    // Rests until PlayAnimation enables it, so the hidden hand is not moved.
    mover->setEnabled(false);
    view->_pointerHolder = &holder.transform();
    view->_canvasGroup = group;
    view->_pointer = &hand.transform();
    view->_mover = mover;
    // Switched off last, which makes IsShown() false until the first Show().
    holder.SetActive(false);
    return *view;
}

} // namespace

AnimatedPointerPresenter& AddMenuPointer(Engine::GameObject& menuCanvas) {
    // Calling this again for the same canvas returns the pointer already there. The argument true
    // includes inactive objects in the search, so one that is switched off is found as well.
    if (auto* present = menuCanvas.GetComponentInChildren<AnimatedPointerPresenter>(true)) {
        return *present;
    }
    Engine::GameObject& object = Engine::CreateUIChild(menuCanvas, "MenuPointer");
    Engine::StretchOverParent(object);
    auto* canvas = object.AddComponent<Engine::Canvas>();
    // A canvas of its own with its own sorting order makes the pointer's place in the drawing
    // independent of its position among the menu's children.
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(MenuPointerSortingOrder);
    AnimatedPointerView& view = AddPointerView(object);
    // Components added to an inactive object do not get their Awake until it is activated. The
    // presenter subscribes to its breaker in Awake, so the references have to be set first; on an
    // active object it would find no breaker and never hear a request to stop.
    object.SetActive(false);
    auto* breaker = object.AddComponent<PointerBreaker>();
    auto* presenter = object.AddComponent<AnimatedPointerPresenter>();
    presenter->_view = &view;
    presenter->_pointerBreaker = breaker;
    object.AddComponent<AnimatedPointerAdapter>()->_animatedPointerPresenter = presenter;
    object.SetActive(true);
    return *presenter;
}

// Makes a new pointer on each call and registers no adapter, so PointerTarget's own methods do not
// reach it; the caller uses the returned presenter directly. Here too the object is inactive while
// the presenter gets its breaker.
LootboxHelperAnimatedPointerPresenter& AddLootboxHelperPointer(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    AnimatedPointerView& view = AddPointerView(object);
    object.SetActive(false);
    auto* breaker = object.AddComponent<LootboxHelperPointerBreaker>();
    auto* presenter = object.AddComponent<LootboxHelperAnimatedPointerPresenter>();
    presenter->_view = &view;
    presenter->_pointerBreaker = breaker;
    object.SetActive(true);
    return *presenter;
}

PointerTarget& AddPointerTarget(Engine::GameObject& object) {
    return *object.AddComponent<PointerTarget>();
}

} // namespace VT::MainMenu::AnimatedPointer
