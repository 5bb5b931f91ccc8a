#include "menu/shell/play/PlayScreen.h"

#include "app/audio/UISound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContext.h"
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
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/play/PlayViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <string>

namespace VT::MainMenu {

namespace {

// A tap target of the given size at a position from its parent's centre.
Engine::GameObject& Place(Engine::GameObject& object, Engine::Vector2 position, Engine::Vector2 size) {
    auto& rect = static_cast<Engine::RectTransform&>(object.transform());
    rect.setAnchoredPosition(position);
    rect.setSizeDelta(size);
    return object;
}

// A tappable button whose object is shown while its state event says so.
Engine::GameObject& StateButton(Engine::GameObject& parent, const std::string& name, Engine::Event<void(bool)>& shown,
                                std::function<void()> onClick) {
    Engine::GameObject& object = Place(Engine::CreateUIChild(parent, name), {0.0F, 0.0F}, {420.0F, 160.0F});
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    button->onClick().AddListener(std::move(onClick));
    object.SetActive(false);
    shown += [target = Engine::Ref<Engine::GameObject>(&object)](bool value) {
        if (Engine::GameObject* live = target.Get()) {
            live->SetActive(value);
        }
    };
    return object;
}

Engine::GameObject& BuildGameModePopup(Engine::GameObject& area, GameModePopupView*& view) {
    Engine::GameObject& window = Place(Engine::CreateUIChild(area, "GameModePopup"), {0.0F, 0.0F}, {1000.0F, 800.0F});
    view = window.AddComponent<GameModePopupView>();
    window.AddComponent<Shell::RegisteringWindow>()->_isPopupWindow = true;
    // Behind its buttons: the capture of what lies behind it, under an image drawn with the blur.
    Engine::GameObject& background = Engine::CreateUIChild(window, "Background");
    auto* picture = background.AddComponent<Shell::TakeTexture>();
    picture->_image = background.AddComponent<Engine::RawImage>();
    view->_background = picture;
    Engine::GameObject& blur = Engine::CreateUIChild(background, "Blur");
    auto* strength = blur.AddComponent<Shell::BlurChanging>();
    strength->_image = blur.AddComponent<Engine::Image>();
    view->_backgroundBlur = strength;
    // The mode popup is written as a presenter too: the presenter registry keeps it on its stack.
    window.AddComponent<Shell::RegisteringWindowPresenter>()->_window = &window;
    window.AddComponent<Shell::WindowRecorderPresenter>()->_isPopupWindow = true;
    float x = -220.0F;
    for (const char* mode : {"Duel", "Team"}) {
        Engine::GameObject& button = Place(Engine::CreateUIChild(window, mode), {x, 0.0F}, {400.0F, 300.0F});
        x += 440.0F;
        button.AddComponent<Engine::Image>();
        button.AddComponent<Engine::Button>()->onClick().AddListener([view = Engine::Ref<GameModePopupView>(view),
                                                                      target = Engine::Ref<Engine::GameObject>(&button),
                                                                      name = std::string(mode)] {
            if (GameModePopupView* live = view.Get()) {
                live->HandleModeButton(name);
                if (Engine::GameObject* object = target.Get()) {
                    live->PlayModeButtonAnimation(object->transform());
                }
            }
        });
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
    window.SetActive(false);
    return window;
}

} // namespace

Engine::GameObject& AddPlayScreen(Engine::GameObject& menuCanvas, const PlayScreenHooks& hooks) {
    Engine::GameObject& area = Engine::CreateUIChild(menuCanvas, "PlayArea");
    area.AddComponent<Engine::Canvas>();
    area.AddComponent<Engine::GraphicRaycaster>();
    IPlayerClientDataAdapter& profile = PlayerClientDataAdapter::Instance();

    // The matchmaking unit.
    auto* system = area.AddComponent<MatchmakingSystem>();
    area.AddComponent<UISoundPlayer>();
    auto* latencyView = area.AddComponent<LatencyCheckerView>();
    auto* stopView = area.AddComponent<SearchStopCheckerView>();
    auto* soundView = area.AddComponent<MatchmakingSoundView>();
    soundView->SearchMatchLoopVolume = hooks.SearchMatchLoopVolume;
    auto* loopView = area.AddComponent<LoopSoundDisablerView>();
    auto* window = area.AddComponent<BadConnectionWindowPresenter>();
    window->_badConnectionWindowView = area.AddComponent<PlayBadConnectionWindowView>();
    area.AddComponent<LatencyChecker>()->Construct(latencyView, window, system);
    area.AddComponent<SearchStopChecker>()->Construct(*stopView, *system);
    area.AddComponent<MatchmakingSoundPresenter>()->Construct(*soundView, *system);
    area.AddComponent<LoopSoundDisabler>()->Construct(*loopView, *system);

    // The game-mode pop-up.
    GameModePopupView* popupView = nullptr;
    BuildGameModePopup(area, popupView);
    auto* popupModel = area.AddComponent<GameModePopupModel>();
    popupModel->Construct(profile);
    auto* popup = area.AddComponent<GameModePopupPresenter>();
    popup->Construct(*popupModel, *popupView);
    // A player who starts in the team battle finds the pop-up at the team battle's place.
    auto& teamPlace = static_cast<Engine::RectTransform&>(Engine::CreateUIChild(area, "TeamModePlacement").transform());
    teamPlace.setAnchorMin({0.5F, 0.35F});
    teamPlace.setAnchorMax({0.5F, 0.35F});
    auto* mover = popupView->gameObject().AddComponent<GameModePopupWindowModeMover>();
    mover->target = &teamPlace;
    mover->Construct(profile);
    if (auto* context = menuCanvas.GetComponent<Engine::SceneContext>()) {
        auto* bindings = area.AddComponent<GameModePopupInstaller>();
        bindings->_gameModePopupPresenter = popup;
        context->AddInstaller(*bindings);
    }

    // The play button unit.
    auto* model = area.AddComponent<PlayButtonModel>();
    model->Construct(profile);
    auto* view = area.AddComponent<PlayButtonView>();
    Engine::GameObject& button = Place(Engine::CreateUIChild(area, "PlayButton"), {0.0F, -300.0F}, {420.0F, 160.0F});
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
    StateButton(button, "Cancel", view->_onCanCancelState, clicked(&PlayButtonView::HandleCancelButtonClick));
    // A band of light sweeps across the button while it offers a search: from off its left edge, brightening
    // to its middle and fading out past its right edge, then a pause.
    Engine::GameObject& shine = Place(Engine::CreateUIChild(button, "Shine"), {-240.0F, 0.0F}, {60.0F, 160.0F});
    auto* shineImage = shine.AddComponent<Engine::Image>();
    shineImage->setColor({1.0F, 1.0F, 1.0F, 0.0F});
    shineImage->setRaycastTarget(false);
    auto* shining = button.AddComponent<Shell::ShiningAnimationView>();
    shining->_shiningImage = shineImage;
    shining->_completeMovePosition = {{-240.0F, 0.0F}, {60.0F, 160.0F}, 0.0F, 0.0F};
    shining->_movePositionList = {{{0.0F, 0.0F}, {90.0F, 160.0F}, 0.8F, 0.35F},
                                  {{240.0F, 0.0F}, {60.0F, 160.0F}, 0.0F, 0.35F}};
    shining->_intervalTime = 1.5F;
    view->_shiningAnimation = shining;
    Engine::GameObject& found = Engine::CreateUIChild(button, "MatchFound");
    found.SetActive(false);
    view->_onMatchFoundState += [target = Engine::Ref<Engine::GameObject>(&found)](bool value) {
        if (Engine::GameObject* live = target.Get()) {
            live->SetActive(value);
        }
    };
    // A found match makes the button inert.
    view->_onBlockInput += [target = Engine::Ref<Engine::GameObject>(&button)] {
        if (Engine::GameObject* live = target.Get()) {
            for (Engine::Button* each : live->GetComponentsInChildren<Engine::Button>(true)) {
                each->setInteractable(false);
            }
        }
    };
    auto* timerView = area.AddComponent<SearchTimerView>();
    timerView->_timerText = Engine::CreateUIChild(area, "SearchTimer").AddComponent<Engine::Text>();
    timerView->_loadingTransform = &Engine::CreateUIChild(area, "SearchMarker").transform();

    auto* showdown = area.AddComponent<ShowdownPlayBehaviour>();
    showdown->Construct(*system, *model);
    auto* team = area.AddComponent<TeamBattlePlayBehaviour>();
    auto* checker = area.GetComponent<LatencyChecker>();
    team->Construct(*system, *model, *checker);
    auto* duel = area.AddComponent<DuelPlayBehaviour>();
    duel->Construct(*system);
    auto* tutorial = area.AddComponent<TutorialPlayBehaviour>();
    tutorial->Construct(*system);
    area.AddComponent<PlayButtonPresenter>()->Construct(*model, *view, {showdown, team, duel, tutorial}, *popup);
    area.AddComponent<SearchTimerPresenter>()->Construct(*timerView, *system);

    area.AddComponent<StartMatchModel>();
    return area;
}

} // namespace VT::MainMenu
