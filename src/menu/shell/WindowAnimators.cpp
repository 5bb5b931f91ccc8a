/*
 * Plays the show and hide animations of pop-up and full-screen windows, takes a full-screen
 * overlay to dark and back, and switches lists of components on and off. The window animators put
 * start values in place, report entry into a state to the dispatcher found in Awake, run their
 * tweens and report the exit on completion. Immediate shows and both hides report entry and exit
 * within the one call. Scene objects are reached through Refs that may have gone empty, so they
 * are checked before use.
 */
#include "menu/shell/WindowAnimators.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/StateEventDispatcher.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace VT::Shell {

namespace {

// Kills tweens by the object they act on, so callers need no handle to each tween. An unset or
// dead Ref yields null, which is skipped.
void StopTweensOn(std::initializer_list<const void*> targets) {
    for (const void* target : targets) {
        if (target) {
            Engine::Tweens::Kill(target);
        }
    }
}

void SetAlpha(const Engine::Ref<Engine::CanvasGroup>& group, float alpha) {
    if (Engine::CanvasGroup* live = group.Get()) {
        live->setAlpha(alpha);
    }
}

// Callers shift min and max by the same amount, which moves the node without resizing it: x from
// -0.1 to 0.9 still spans the parent's full width, one tenth of it to the left.
void SetAnchors(const Engine::Ref<Engine::RectTransform>& node, Engine::Vector2 min, Engine::Vector2 max) {
    if (Engine::RectTransform* live = node.Get()) {
        live->setAnchorMin(min);
        live->setAnchorMax(max);
    }
}

// A window without a dispatcher still animates; its reports are dropped.
void ReportTo(const Engine::Ref<StateEventDispatcher>& dispatcher, std::string_view state, bool enter) {
    if (StateEventDispatcher* live = dispatcher.Get()) {
        enter ? live->OnStateEnter(std::string(state)) : live->OnStateExit(std::string(state));
    }
}

} // namespace

// ---- PopupWindowAnimator ----

void PopupWindowAnimator::Awake() {
    _eventDispatcher = gameObject().GetComponent<StateEventDispatcher>();
}

void PopupWindowAnimator::StopTweens() {
    StopTweensOn({_window.Get(), _canvasGroup.Get()});
}

void PopupWindowAnimator::Report(std::string_view state, bool enter) {
    ReportTo(_eventDispatcher, state, enter);
}

// Old tweens are killed before the start values are written, or they would overwrite them on their
// next update. Entry is reported with the window already at its start scale and alpha.
void PopupWindowAnimator::ShowWindow() {
    StopTweens();
    const WindowAnimatorParams& params = *_params;
    if (Engine::Transform* window = _window.Get()) {
        window->setLocalScale({params.ScaleRange.x, params.ScaleRange.x, params.ScaleRange.x});
    }
    SetAlpha(_canvasGroup, params.FadeRange.x);
    Report(ShowWindowState, true);
    // The zero duration makes this a jump to full alpha rather than a gradual fade, so the visible
    // effect is the growth in scale.
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens::FadeTo(*group, 1.0F, 0.0F);
    }
    if (Engine::Transform* window = _window.Get()) {
        // The callback holds a Ref because the animator may be destroyed before the tween ends,
        // when a bare this would dangle. The exit report waits for this tween, so the state lasts
        // as long as the scaling.
        Engine::Tweens::ScaleTo(*window, params.ScaleRange.y, params.ScaleDuration)
            ->SetEase(params.ScaleCurve)
            .OnComplete([self = Engine::Ref<PopupWindowAnimator>(this)] {
                if (PopupWindowAnimator* animator = self.Get()) {
                    animator->Report(ShowWindowState, false);
                    animator->StopTweens();
                }
            });
    }
}

// Sends only the two reports; scale and alpha keep the values they have.
void PopupWindowAnimator::ShowWindowImmediately() {
    Report(ShowWindowState, true);
    Report(ShowWindowState, false);
}

// Alpha drops first, so the handler of the entry report already finds the window invisible. The
// game object itself is not deactivated here.
void PopupWindowAnimator::HideWindow() {
    SetAlpha(_canvasGroup, 0.0F);
    Report(HideWindowState, true);
    StopTweens();
    Report(HideWindowState, false);
}

// ---- FullScreenWindowAnimator ----

void FullScreenWindowAnimator::Awake() {
    _eventDispatcher = gameObject().GetComponent<StateEventDispatcher>();
}

// The sequence carries the completion callback and is stopped through its own handle; StopTweens
// then goes by target.
void FullScreenWindowAnimator::OnDestroy() {
    if (_sequence) {
        _sequence->Kill();
    }
    StopTweens();
}

void FullScreenWindowAnimator::StopTweens() {
    StopTweensOn({_window.Get(), _title0.Get(), _title1.Get(), _title1Node.Get(), _title2.Get(), _title2Node.Get(),
                  _rightPanel.Get(), _rightPanelNode.Get(), _leftPanel.Get(), _leftPanelNode.Get()});
}

void FullScreenWindowAnimator::Report(std::string_view state, bool enter) {
    ReportTo(_eventDispatcher, state, enter);
}

// These three count as one set: when this is true, ShowWindow dereferences them without further
// checks. If one is missing, the titles are left out and the rest still animates.
bool FullScreenWindowAnimator::HasTitles() const {
    return _title0.Get() && _title1.Get() && _title1Node.Get();
}

void FullScreenWindowAnimator::ShowWindow() {
    StopTweens();
    SetAlpha(_window, 0.0F);
    const bool titles = HasTitles();
    // The third title depends on the first two because its tweens are joined to the second title's
    // step.
    const bool title2 = titles && _title2.Get() && _title2Node.Get();
    if (titles) {
        SetAlpha(_title0, 0.0F);
        SetAlpha(_title1, 0.0F);
        SetAnchors(_title1Node, {-0.1F, 0.0F}, {0.9F, 1.0F});
        if (title2) {
            SetAlpha(_title2, 0.0F);
            SetAnchors(_title2Node, {0.1F, 0.0F}, {1.1F, 1.0F});
        }
    }
    SetAlpha(_rightPanel, 0.0F);
    SetAlpha(_leftPanel, 0.0F);
    SetAnchors(_rightPanelNode, {0.1F, 0.0F}, {1.1F, 1.0F});
    SetAnchors(_leftPanelNode, {-0.1F, 0.0F}, {0.9F, 1.0F});
    Report(ShowWindowState, true);

    // Append starts a step after the earlier ones, and Join runs beside the last appended step.
    // With titles, title 0 fades from 0 to 0.2, then title 1, title 2 and both panels fade and
    // slide together from 0.2 to 0.4. Without titles the panels join the window's zero-length fade
    // and finish at 0.2.
    constexpr float Step = 0.2F;
    auto sequence = Engine::Tweens::NewSequence();
    if (Engine::CanvasGroup* window = _window.Get()) {
        sequence->Append(Engine::Tweens::FadeTo(*window, 1.0F, 0.0F));
    }
    // Both anchor corners travel over the same Step; with different durations the node would
    // stretch on its way.
    auto slideIn = [&sequence](Engine::RectTransform& node) {
        sequence->Join(Engine::Tweens::AnchorMinTo(node, {0.0F, 0.0F}, Step));
        sequence->Join(Engine::Tweens::AnchorMaxTo(node, {1.0F, 1.0F}, Step));
    };
    if (titles) {
        sequence->Append(Engine::Tweens::FadeTo(*_title0, 1.0F, Step));
        sequence->Append(Engine::Tweens::FadeTo(*_title1, 1.0F, Step));
        slideIn(*_title1Node);
        if (title2) {
            sequence->Join(Engine::Tweens::FadeTo(*_title2, 1.0F, Step));
            slideIn(*_title2Node);
        }
    }
    // The left node slides only if its group is alive, while the right node below is checked on
    // its own.
    if (Engine::CanvasGroup* left = _leftPanel.Get()) {
        sequence->Join(Engine::Tweens::FadeTo(*left, 1.0F, Step));
        if (Engine::RectTransform* node = _leftPanelNode.Get()) {
            slideIn(*node);
        }
    }
    if (Engine::CanvasGroup* right = _rightPanel.Get()) {
        sequence->Join(Engine::Tweens::FadeTo(*right, 1.0F, Step));
    }
    if (Engine::RectTransform* node = _rightPanelNode.Get()) {
        slideIn(*node);
    }
    // Subscribers of the opened event run before the exit report, while the show state is still
    // entered.
    sequence->OnComplete([self = Engine::Ref<FullScreenWindowAnimator>(this)] {
        if (FullScreenWindowAnimator* animator = self.Get()) {
            OnFullScreenWindowOpened().Invoke();
            animator->Report(ShowWindowState, false);
            animator->StopTweens();
        }
    });
    // Kept so that hiding or destroying the window can stop the animation part-way.
    _sequence = std::move(sequence);
}

// Only the root group is made opaque; titles and panels keep their current alpha and anchors.
void FullScreenWindowAnimator::ShowWindowImmediately() {
    Report(ShowWindowState, true);
    SetAlpha(_window, 1.0F);
    OnFullScreenWindowOpened().Invoke();
    Report(ShowWindowState, false);
}

// Killing the sequence first keeps the later steps of an unfinished opening from running on a
// hidden window. The closed event follows both reports but precedes the alpha change, so its
// handlers run before the window turns invisible.
void FullScreenWindowAnimator::HideWindow() {
    if (_sequence) {
        _sequence->Kill();
    }
    Report(HideWindowState, true);
    StopTweens();
    Report(HideWindowState, false);
    OnFullScreenWindowClosed().Invoke();
    SetAlpha(_window, 0.0F);
}

// ---- BlackOverlay ----

void BlackOverlay::Awake() {
    _instance = this;
    Enabled(true);
}

// Another overlay may have registered itself since, so the instance is cleared only if it is still
// this one. Killing the sequence stops its remaining steps from working on a destroyed overlay.
void BlackOverlay::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    if (_showingSequence) {
        _showingSequence->Kill();
    }
}

bool BlackOverlay::Enabled() const {
    const Engine::Canvas* canvas = _canvas.Get();
    return canvas && canvas->enabled();
}

void BlackOverlay::Enabled(bool value) {
    if (Engine::Canvas* canvas = _canvas.Get()) {
        canvas->setEnabled(value);
    }
}

// Part-way through a fade this lies between the alphas of the two end colours. A missing image
// counts as fully clear.
float BlackOverlay::Alpha() const {
    const Engine::Image* overlay = _overlay.Get();
    return overlay ? overlay->color().a : 0.0F;
}

// True goes towards _fadeColor, false towards _appearColor. It starts at once, without _fadeDelay,
// and returns before the fade is over.
void BlackOverlay::Fade(bool value) {
    if (Engine::Image* overlay = _overlay.Get()) {
        Engine::Tweens::ColorTo(*overlay, value ? _fadeColor : _appearColor, _fadeDuration);
    }
}

// Fits an event that passes sender, old value and new value; only the new one matters here.
void BlackOverlay::EnabledHandler(void*, bool, bool newValue) {
    Enabled(newValue);
}

// With a delay of 0.5 and a duration of 0.3, a clear overlay waits until 0.5, is dark at 0.8, runs
// onBetweenFading, and is clear again at 1.1. An overlay already at _fadeColor skips the delay as
// well as the fade and is done at 0.3.
void BlackOverlay::ShowLoadingTransition(std::function<void()> onBeforeFading, std::function<void()> onBetweenFading,
                                         std::function<void()> onAfterFading) {
    Engine::Image* overlay = _overlay.Get();
    auto sequence = Engine::Tweens::NewSequence();
    sequence->AppendCallback([before = std::move(onBeforeFading)] {
        if (before) {
            before();
        }
    });
    // The colour is tested while the sequence is being built, so a change made by onBeforeFading
    // does not alter the choice.
    if (overlay && !overlay->color().Equals(_fadeColor)) {
        sequence->AppendInterval(_fadeDelay);
        sequence->Append(Engine::Tweens::ColorTo(*overlay, _fadeColor, _fadeDuration));
    }
    // Added outside the image checks: without an image the three callbacks still run, in the same
    // order.
    sequence->AppendCallback([between = std::move(onBetweenFading)] {
        if (between) {
            between();
        }
    });
    if (overlay) {
        sequence->Append(Engine::Tweens::ColorTo(*overlay, _appearColor, _fadeDuration));
    }
    sequence->AppendCallback([after = std::move(onAfterFading)] {
        if (after) {
            after();
        }
    });
    // The member's copy must be taken before the pointer is moved into the coroutine.
    _showingSequence = sequence;
    StartCoroutine(Transition(std::move(sequence)));
}

// Taken by value so that the coroutine's frame shares ownership while suspended; a reference to
// the caller's pointer would dangle.
Engine::Task<> BlackOverlay::Transition(std::shared_ptr<Engine::Sequence> sequence) {
    co_await sequence->WaitForCompletion();
}

// ---- WindowEnabler ----

void WindowEnabler::EnableWindow() {
    for (const auto& component : _componentLists) {
        if (Engine::Behaviour* live = component.Get()) {
            live->setEnabled(true);
        }
    }
    // Raised after the loop, so handlers find the components already switched on.
    _onEnableEvents.Invoke();
}

// Same order as EnableWindow: components go off first, then the event is raised. Dead entries are
// skipped.
void WindowEnabler::DisableWindow() {
    for (const auto& component : _componentLists) {
        if (Engine::Behaviour* live = component.Get()) {
            live->setEnabled(false);
        }
    }
    _onDisableEvents.Invoke();
}

} // namespace VT::Shell
