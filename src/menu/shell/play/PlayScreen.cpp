/*
 * Builds the menu's play area in code: the matchmaking components, the game-mode pop-up and the
 * play button with its search and match-found effects. AddPlayScreen creates the objects, fills in
 * the references between them and, when the canvas has a scene context, hands it an installer for
 * each group. At run time the play button view's state events drive the visuals: the subscribers
 * show buttons, start animations or block input. Callbacks hold Engine::Ref handles and test them
 * on each call, because an event or a click may outlive its target. Creation order matters in
 * places, as components are passed to those made later.
 */
#include "menu/shell/play/PlayScreen.h"

#include "app/audio/UISound.h"
#include "core/commands/DelayedEvent.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/league/play/GameModePopup.h"
#include "menu/league/play/MatchmakingSystem.h"
#include "menu/league/play/PlayButton.h"
#include "menu/league/play/SearchFeedback.h"
#include "menu/league/play/StartMatchModel.h"
#include "menu/shell/BadConnectionWindow.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/play/PlayViews.h"

#include <string>

namespace VT::MainMenu {

namespace {

// The search band's pass across the cancel button and the step of its label's dots, in seconds.
constexpr float SearchBandPass = 1.2F;
constexpr float SearchDotsStep = 0.4F;
// How far above its place the found match's banner starts.
constexpr float MatchFoundDrop = 120.0F;
// When it lands, in seconds after the match is found.
constexpr float MatchFoundLanding = 0.3F;
// Each of these names serves as clip name, state name and the argument to Play and IsName, so the
// uses have to stay identical.
constexpr const char* MatchFoundHidden = "Hidden";
constexpr const char* MatchFoundShown = "Shown";

// A tap target of the given size at a position from its parent's centre.
Engine::GameObject& Place(Engine::GameObject& object, Engine::Vector2 position, Engine::Vector2 size) {
    // The cast is unchecked, so the object must have a RectTransform, as the children made by
    // CreateUIChild do here.
    auto& rect = static_cast<Engine::RectTransform&>(object.transform());
    rect.setAnchoredPosition(position);
    rect.setSizeDelta(size);
    return object;
}

// A tappable button whose object is shown while its state event says so.
Engine::GameObject& StateButton(Engine::GameObject& parent, const std::string& name, Engine::Event<void(bool)>& shown,
                                std::function<void()> onClick) {
    // The buttons made here share the centre and the 420 by 160 size of the play button, so they
    // lie on top of one another and their state events decide which is seen.
    Engine::GameObject& object = Place(Engine::CreateUIChild(parent, name), {0.0F, 0.0F}, {420.0F, 160.0F});
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    button->onClick().AddListener(std::move(onClick));
    // Hidden until the event first reports true; a state never announced leaves its button out of
    // sight.
    object.SetActive(false);
    // The subscription keeps a handle instead of a plain reference, so an event raised after the
    // button is destroyed does nothing.
    shown += [target = Engine::Ref<Engine::GameObject>(&object)](bool value) {
        if (Engine::GameObject* live = target.Get()) {
            live->SetActive(value);
        }
    };
    return object;
}

// Runs start or stop on the component, while it lives, as the state event says.
template <class T>
void FollowState(Engine::Event<void(bool)>& shown, T& component, void (T::*start)(), void (T::*stop)()) {
    // Both member pointers are captured by value and chosen by the flag: true calls start, false
    // calls stop. The component's type is deduced, so any pair of parameterless void methods fits.
    shown += [target = Engine::Ref<T>(&component), start, stop](bool value) {
        if (T* live = target.Get()) {
            (live->*(value ? start : stop))();
        }
    };
}

// While a search runs the cancel button says so, its dots counting up, and a band of light runs across it.
void AddSearchingLook(Engine::GameObject& cancel, PlayButtonView& view) {
    Engine::GameObject& band = Engine::CreateUIChild(cancel, "SearchBand");
    auto* bandImage = band.AddComponent<Engine::Image>();
    bandImage->setColor({1.0F, 1.0F, 1.0F, 0.3F});
    // The band lies over the cancel button, and as a raycast target it would take the taps meant
    // for it.
    bandImage->setRaycastTarget(false);
    // With no size of its own, the band's extent comes from its anchors alone, which the animation
    // moves.
    Engine::RectOf(band).setSizeDelta({0.0F, 0.0F});
    auto* running = band.AddComponent<Shell::MovingAnimation>();
    running->_target = &Engine::RectOf(band);
    // Start and target anchors are both 0.15 apart, so the band keeps its width while it moves. On
    // the 420 wide button it is 63 units wide and travels 0.85 of the width, 357 units, in 1.2
    // seconds.
    running->_startAnchorMin = {0.0F, 0.0F};
    running->_startAnchorMax = {0.15F, 1.0F};
    running->_targetAnchorMin = {0.85F, 0.0F};
    running->_targetAnchorMax = {1.0F, 1.0F};
    running->_duration = SearchBandPass;
    running->InitStart();
    // The event that shows the cancel button also runs the band and the dots, so the three follow
    // one state.
    FollowState(view._onCanCancelState, *running, &Shell::MovingAnimation::StartAnimation,
                &Shell::MovingAnimation::StopAnimation);

    Engine::GameObject& label = Engine::CreateUIChild(cancel, "Searching");
    auto* dots = label.AddComponent<Shell::TextAnimation>();
    // The animation writes to a Text on its own object, so that component is created and assigned
    // before the event can start it.
    dots->text = label.AddComponent<Engine::Text>();
    dots->_textValue = "UI_FRIENDS_STATUS_SEARCHING";
    dots->_intervalValue = SearchDotsStep;
    dots->_loopCount = -1;
    FollowState(view._onCanCancelState, *dots, &Shell::TextAnimation::StartAnimation,
                &Shell::TextAnimation::StopAnimation);
}

// The found match's banner: it drops into place with a flash of its glow and a burst of sparks that fade out.
std::shared_ptr<Engine::AnimatorController> MatchFoundAnimation() {
    // Built on the first call and then shared: the static local runs the lambda once, and later
    // panels receive the same controller. A change to it would reach each panel using it.
    static const std::shared_ptr<Engine::AnimatorController> controller = [] {
        auto hidden = std::make_shared<Engine::AnimationClip>(MatchFoundHidden);
        // The curve paths name children relative to the animator's object, so "Banner",
        // "Banner/Glow" and "Sparks" must match the names AddMatchFoundPanel gives them. This clip
        // holds the resting pose: banner 120 units up, glow and sparks transparent.
        hidden->SetCurve<Shell::WindowMoving>("Banner", "_position.y",
                                              Engine::AnimationCurve::Constant(0, 0, MatchFoundDrop));
        hidden->SetCurve<Shell::ImageAlphaChanging>("Banner/Glow", "_alpha", Engine::AnimationCurve::Constant(0, 0, 0));
        hidden->SetCurve<Shell::ParticleAlphaChanging>("Sparks", "_alpha", Engine::AnimationCurve::Constant(0, 0, 0));
        auto shown = std::make_shared<Engine::AnimationClip>(MatchFoundShown);
        // Eases the banner from 120 units above its place down to 0 over the first 0.3 seconds.
        shown->SetCurve<Shell::WindowMoving>(
            "Banner", "_position.y", Engine::AnimationCurve::EaseInOut(0, MatchFoundDrop, MatchFoundLanding, 0));
        // The glow peaks just as the banner lands: alpha 0 at the start, 1 at 0.3 seconds and 0
        // again at 0.8.
        Engine::AnimationCurve glow;
        glow.AddKey({0.0F, 0.0F});
        glow.AddKey({MatchFoundLanding, 1.0F});
        glow.AddKey({0.8F, 0.0F});
        shown->SetCurve<Shell::ImageAlphaChanging>("Banner/Glow", "_alpha", glow);
        // The sparks fade from 1 to 0 between 0.3 and 1.3 seconds. That one-second fade matches
        // the duration and lifetime set on the particle system, and it begins when the delayed
        // event plays them.
        shown->SetCurve<Shell::ParticleAlphaChanging>(
            "Sparks", "_alpha", Engine::AnimationCurve::Linear(MatchFoundLanding, 1, MatchFoundLanding + 1.0F, 0));
        auto made = std::make_shared<Engine::AnimatorController>("MatchFound");
        Engine::AnimatorControllerLayer& layer = made->AddLayer("Base Layer");
        layer.AddState(MatchFoundHidden, hidden);
        layer.AddState(MatchFoundShown, shown);
        return made;
    }();
    return controller;
}

// Creates the banner, glow and sparks under the button, then subscribes one handler that fades the
// panel, switches the animator state and starts or cancels the delayed burst. The child names and
// the animated components have to agree with the curves in MatchFoundAnimation.
void AddMatchFoundPanel(Engine::GameObject& button, PlayButtonView& view) {
    Engine::GameObject& found = Engine::CreateUIChild(button, "MatchFound");
    auto* group = found.AddComponent<Engine::CanvasGroup>();
    // The panel's object stays active and is hidden by its alpha instead, so its animator and
    // delayed event are in place when a match is found.
    group->setAlpha(0.0F);
    group->setInteractable(false);
    auto* fade = found.AddComponent<Shell::CanvasGroupAlphaTween>();
    Engine::GameObject& banner = Engine::CreateUIChild(found, "Banner");
    banner.AddComponent<Engine::Image>()->setRaycastTarget(false);
    banner.AddComponent<Shell::WindowMoving>()->_window = &Engine::RectOf(banner);
    Engine::GameObject& glow = Engine::CreateUIChild(banner, "Glow");
    auto* glowImage = glow.AddComponent<Engine::Image>();
    glowImage->setRaycastTarget(false);
    // The clips animate this component's alpha, not the image itself, so it needs the image to
    // pass the value on to.
    glow.AddComponent<Shell::ImageAlphaChanging>()->_image = glowImage;
    // Set up before it wakes, so that it waits for the landing.
    Engine::GameObject& sparks = Engine::CreateUIChild(found, "Sparks");
    sparks.SetActive(false);
    auto* particles = sparks.AddComponent<Engine::ParticleSystem>();
    // Waking must not start the sparks, as reactivating the object a few lines below would
    // otherwise set them off while no match is found.
    particles->main().playOnAwake = false;
    particles->main().loop = false;
    particles->main().duration = 1.0F;
    particles->main().startLifetime = 1.0F;
    sparks.SetActive(true);
    sparks.AddComponent<Shell::ParticleAlphaChanging>()->_particleSystem = particles;
    // The sparks burst as the banner lands; a panel hidden before then bursts none.
    auto* landing = found.AddComponent<DelayedEvent>();
    // The same constant ends the banner's drop curve, so changing the landing time moves the burst
    // along with it.
    landing->Delay = MatchFoundLanding;
    landing->Event.AddListener([particles = Engine::Ref<Engine::ParticleSystem>(particles)] {
        if (Engine::ParticleSystem* burst = particles.Get()) {
            burst->Play();
        }
    });
    auto* animator = found.AddComponent<Engine::Animator>();
    animator->setRuntimeAnimatorController(MatchFoundAnimation());
    view._onMatchFoundState +=
        [fade = Engine::Ref<Shell::CanvasGroupAlphaTween>(fade), animator = Engine::Ref<Engine::Animator>(animator),
         landing = Engine::Ref<DelayedEvent>(landing),
         particles = Engine::Ref<Engine::ParticleSystem>(particles)](bool value) {
            Shell::CanvasGroupAlphaTween* panel = fade.Get();
            Engine::Animator* moves = animator.Get();
            DelayedEvent* burst = landing.Get();
            Engine::ParticleSystem* effect = particles.Get();
            // The handler drives four components together, so if one of them is gone it leaves the
            // others untouched.
            if (!panel || !moves || !burst || !effect) {
                return;
            }
            // The alpha is set on each report, ahead of the test for a change, so the panel's
            // visibility follows the event even when the animation is left alone.
            panel->SetAlpha(value ? 1.0F : 0.0F);
            // Only a change of state restarts the banner: every other state reports "not found" again.
            if (value == moves->GetCurrentAnimatorStateInfo(0).IsName(MatchFoundShown)) {
                // True while Shown and false while Hidden both end here. Without this, a repeated
                // "found" would drop the banner again and schedule another burst.
                return;
            }
            // Layer 0 from time 0, so the chosen clip begins at its first key and a second match
            // gets the whole drop.
            moves->Play(value ? MatchFoundShown : MatchFoundHidden, 0, 0.0F);
            if (value) {
                burst->Invoke();
            } else {
                // Both calls are needed: Cancel drops a burst still waiting, as when the state
                // turns false after 0.2 seconds, and Stop ends one already playing.
                burst->Cancel();
                effect->Stop();
            }
        };
}

// Returns the pop-up's object and also hands its view back through the reference parameter, which
// the caller needs for attaching the mode mover. The window is left inactive.
Engine::GameObject& BuildGameModePopup(Engine::GameObject& area, GameModePopupView*& view) {
    Engine::GameObject& window = Place(Engine::CreateUIChild(area, "GameModePopup"), {0.0F, 0.0F}, {1000.0F, 800.0F});
    view = window.AddComponent<GameModePopupView>();
    window.AddComponent<Shell::RegisteringWindow>()->_isPopupWindow = true;
    // Behind its buttons: the capture of what lies behind it, under an image drawn with the blur.
    Engine::GameObject& background = Engine::CreateUIChild(window, "Background");
    auto* picture = background.AddComponent<Shell::TakeTexture>();
    // The view is given the capture component and, below, the blur component, while each of those
    // gets the image it works on.
    picture->_image = background.AddComponent<Engine::RawImage>();
    view->_background = picture;
    Engine::GameObject& blur = Engine::CreateUIChild(background, "Blur");
    auto* strength = blur.AddComponent<Shell::BlurChanging>();
    strength->_image = blur.AddComponent<Engine::Image>();
    view->_backgroundBlur = strength;
    // The mode popup is written as a presenter too: the presenter registry keeps it on its stack.
    window.AddComponent<Shell::RegisteringWindowPresenter>()->_window = &window;
    window.AddComponent<Shell::WindowRecorderPresenter>()->_isPopupWindow = true;
    // Two 400 wide buttons centred at -220 and 220 cover -420 to -20 and 20 to 420, leaving a gap
    // of 40 inside the 1000 wide window.
    float x = -220.0F;
    for (const char* mode : {"Duel", "Team"}) {
        Engine::GameObject& button = Place(Engine::CreateUIChild(window, mode), {x, 0.0F}, {400.0F, 300.0F});
        x += 440.0F;
        button.AddComponent<Engine::Image>();
        // The view parameter refers to the caller's local pointer, which is gone by the time of a
        // click. The callback therefore captures its own handle to the component, and a copy of
        // the mode's name.
        button.AddComponent<Engine::Button>()->onClick().AddListener([view = Engine::Ref<GameModePopupView>(view),
                                                                      target = Engine::Ref<Engine::GameObject>(&button),
                                                                      name = std::string(mode)] {
            if (GameModePopupView* live = view.Get()) {
                live->HandleModeButton(name);
                // The button is looked up after the mode has been handled, so if that destroyed
                // it, the animation is skipped.
                if (Engine::GameObject* object = target.Get()) {
                    live->PlayModeButtonAnimation(object->transform());
                }
            }
        });
        // The mark that shows the chosen mode starts transparent. The view receives its group as
        // the duel or the team canvas; a mode with any other name would land in the team one, so a
        // third mode needs its own case.
        Engine::GameObject& mark = Engine::CreateUIChild(button, "Selected");
        auto* group = mark.AddComponent<Engine::CanvasGroup>();
        group->setAlpha(0.0F);
        (std::string(mode) == "Duel" ? view->_duelButtonCanvas : view->_teamButtonCanvas) = group;
    }
    Engine::GameObject& close = Place(Engine::CreateUIChild(window, "Close"), {400.0F, 300.0F}, {120.0F, 120.0F});
    close.AddComponent<Engine::Image>();
    close.AddComponent<Engine::Button>()->onClick().AddListener([view = Engine::Ref<GameModePopupView>(view)] {
        if (GameModePopupView* live = view.Get()) {
            live->HandleCloseButton();
        }
    });
    // Deactivated last, after its children and components are in place.
    window.SetActive(false);
    return window;
}

} // namespace

// Builds the whole area under the given canvas and returns it. Components are created first and
// installers are registered after their fields are filled, so that the context receives complete
// ones. Without a scene context the objects are still built, but no installer is added.
Engine::GameObject& AddPlayScreen(Engine::GameObject& menuCanvas, const PlayScreenHooks& hooks) {
    Engine::GameObject& area = Engine::CreateUIChild(menuCanvas, "PlayArea");
    area.AddComponent<Engine::Canvas>();
    area.AddComponent<Engine::GraphicRaycaster>();

    // The menu scene's container injects the play area's presenters and behaviours through the three units'
    // installers.
    auto* context = menuCanvas.GetComponent<Engine::SceneContext>();

    // The matchmaking unit.
    auto* system = area.AddComponent<MatchmakingSystem>();
    area.AddComponent<UISoundPlayer>();
    area.AddComponent<LatencyCheckerView>();
    area.AddComponent<SearchStopCheckerView>();
    area.AddComponent<MatchmakingSoundView>()->SearchMatchLoopVolume = hooks.SearchMatchLoopVolume;
    area.AddComponent<LoopSoundDisablerView>();
    area.AddComponent<Shell::BadConnectionWindowView>();
    auto* window = area.AddComponent<BadConnectionWindowPresenter>();
    auto* checker = area.AddComponent<LatencyChecker>();
    area.AddComponent<SearchStopChecker>();
    area.AddComponent<MatchmakingSoundPresenter>();
    area.AddComponent<LoopSoundDisabler>();
    // The installers carry pointers to the components made above, which is why those were kept in
    // locals.
    if (context) {
        auto* matchmaking = area.AddComponent<MatchmakingSystemInstaller>();
        matchmaking->_latencyChecker = checker;
        matchmaking->_matchmakingSystem = system;
        context->AddInstaller(*matchmaking);
        auto* badConnection = area.AddComponent<Shell::BadConnectionWindowInstaller>();
        badConnection->_badConnectionWindow = window;
        context->AddInstaller(*badConnection);
    }

    // The game-mode pop-up.
    GameModePopupView* popupView = nullptr;
    // Sets popupView, which is dereferenced further down, so this call has to come before the
    // mover is attached.
    BuildGameModePopup(area, popupView);
    // The model before the presenter: the presenter announces the mode the model starts in.
    area.AddComponent<GameModePopupModel>();
    auto* popup = area.AddComponent<GameModePopupPresenter>();
    // A player who starts in the team battle finds the pop-up at the team battle's place.
    auto& teamPlace = static_cast<Engine::RectTransform&>(Engine::CreateUIChild(area, "TeamModePlacement").transform());
    // Equal minimum and maximum anchors make a single point, halfway across the area and 35
    // percent up, so the place keeps its proportion when the area changes size.
    teamPlace.setAnchorMin({0.5F, 0.35F});
    teamPlace.setAnchorMax({0.5F, 0.35F});
    // Attached to the pop-up's own object, not to the area, as it is the pop-up that moves to the
    // target.
    auto* mover = popupView->gameObject().AddComponent<GameModePopupWindowModeMover>();
    mover->target = &teamPlace;
    if (context) {
        auto* bindings = area.AddComponent<GameModePopupInstaller>();
        bindings->_gameModePopupPresenter = popup;
        context->AddInstaller(*bindings);
    }

    // The play button unit.
    area.AddComponent<PlayButtonModel>();
    auto* view = area.AddComponent<PlayButtonView>();
    Engine::GameObject& button = Place(Engine::CreateUIChild(area, "PlayButton"), {0.0F, -300.0F}, {420.0F, 160.0F});
    // Makes click callbacks: given one of the view's handler methods, it returns a function that
    // calls it while the view lives. The four buttons below differ only in event and handler.
    auto clicked = [view = Engine::Ref<PlayButtonView>(view)](void (PlayButtonView::*handler)()) {
        return [view, handler] {
            if (PlayButtonView* live = view.Get()) {
                (live->*handler)();
            }
        };
    };
    StateButton(button, "Ready", view->_onCanReadyState, clicked(&PlayButtonView::HandleReadyButtonClick));
    StateButton(button, "Unready", view->_onCanUnreadyState, clicked(&PlayButtonView::HandleUnreadyButtonClick));
    StateButton(button, "Play", view->_onCanPlayState, clicked(&PlayButtonView::HandlePlayButtonClick));
    // The cancel button is kept because the search band and label become its children and so
    // appear and vanish with it.
    Engine::GameObject& cancel =
        StateButton(button, "Cancel", view->_onCanCancelState, clicked(&PlayButtonView::HandleCancelButtonClick));
    // A band of light sweeps across the button while it offers a search: from off its left edge, brightening
    // to its middle and fading out past its right edge, then a pause.
    Engine::GameObject& shine = Place(Engine::CreateUIChild(button, "Shine"), {-240.0F, 0.0F}, {60.0F, 160.0F});
    auto* shineImage = shine.AddComponent<Engine::Image>();
    shineImage->setColor({1.0F, 1.0F, 1.0F, 0.0F});
    // The shine crosses the buttons, and must not catch taps on the way.
    shineImage->setRaycastTarget(false);
    auto* shining = button.AddComponent<Shell::ShiningAnimationView>();
    shining->_shiningImage = shineImage;
    // Matches the shine's starting place. At x -240 and 60 wide, its right edge is at -210,
    // exactly the left edge of the 420 wide button; the last stop at 240 mirrors this on the
    // right.
    shining->_completeMovePosition = {{-240.0F, 0.0F}, {60.0F, 160.0F}, 0.0F, 0.0F};
    shining->_movePositionList = {{{0.0F, 0.0F}, {90.0F, 160.0F}, 0.8F, 0.35F},
                                  {{240.0F, 0.0F}, {60.0F, 160.0F}, 0.0F, 0.35F}};
    shining->_intervalTime = 1.5F;
    // Handing the animation to the view leaves it to decide when the shine runs; no state event is
    // wired to it here.
    view->_shiningAnimation = shining;
    AddSearchingLook(cancel, *view);
    AddMatchFoundPanel(button, *view);
    // A found match makes the button inert.
    view->_onBlockInput += [target = Engine::Ref<Engine::GameObject>(&button)] {
        if (Engine::GameObject* live = target.Get()) {
            // Passing true includes inactive children. Most state buttons may be hidden at this
            // moment, and one shown later would otherwise still accept taps.
            for (Engine::Button* each : live->GetComponentsInChildren<Engine::Button>(true)) {
                each->setInteractable(false);
            }
        }
    };
    auto* timerView = area.AddComponent<SearchTimerView>();
    // The text and the marker are children of the area, not of the play button, so switching the
    // state buttons does not hide them.
    timerView->_timerText = Engine::CreateUIChild(area, "SearchTimer").AddComponent<Engine::Text>();
    timerView->_loadingTransform = &Engine::CreateUIChild(area, "SearchMarker").transform();

    // The behaviours in the order the presenter tries them.
    area.AddComponent<ShowdownPlayBehaviour>();
    area.AddComponent<TeamBattlePlayBehaviour>();
    area.AddComponent<DuelPlayBehaviour>();
    area.AddComponent<TutorialPlayBehaviour>();
    area.AddComponent<PlayButtonPresenter>();
    area.AddComponent<SearchTimerPresenter>();
    if (context) {
        // This installer gets no references from here, unlike the ones for matchmaking and the
        // pop-up, so it can be created and registered in one step.
        context->AddInstaller(*area.AddComponent<PlayButtonInstaller>());
    }

    area.AddComponent<StartMatchModel>();
    return area;
}

} // namespace VT::MainMenu
