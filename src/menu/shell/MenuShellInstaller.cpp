#include "menu/shell/MenuShellInstaller.h"

#include "app/LoadingView.h"
#include "app/PptosVersionObserver.h"
#include "app/audio/UISound.h"
#include "core/scene/ExtendedButton.h"
#include "core/scene/HyperlinksOpener.h"
#include "core/scene/StandaloneInputModuleEx.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContext.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/profile/namefilter/ChangeNameFilter.h"
#include "menu/shell/BackButtonListener.h"
#include "menu/shell/BadConnectionWindow.h"
#include "menu/shell/BanNotificationSystem.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/CanvasRaycastController.h"
#include "menu/shell/DialogWindowContent.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/GlobalAnimationController.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/SmallViewBehaviours.h"
#include "menu/shell/StateEventDispatcher.h"
#include "menu/shell/TutorialAnalyticObserver.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/WaitingDialogWindowsManager.h"
#include "menu/shell/WaitingWindowsManager.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/home/HomeScreenInstaller.h"
#include "menu/shell/widgets/ButtonBehaviours.h"
#include "menu/shell/widgets/DragThresholdUtil.h"
#include "menu/shell/widgets/ScreenRatioController.h"
#include "menu/shell/widgets/TimeViews.h"

#include <string>

namespace VT::Shell {

namespace {

Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

void StretchAcrossTop(Engine::RectTransform& rect) {
    rect.setAnchorMin({0.0F, 1.0F});
    rect.setAnchorMax({1.0F, 1.0F});
    rect.setPivot({0.5F, 1.0F});
    rect.setSizeDelta({0.0F, rect.sizeDelta().y});
    rect.setAnchoredPosition({0.0F, 0.0F});
}

// The dialogs' scale-in: from 0.8 to full size in 0.2 s, opaque from the start.
std::shared_ptr<const WindowAnimatorParams> DialogAnimation() {
    auto params = std::make_shared<WindowAnimatorParams>();
    params->ScaleDuration = 0.2F;
    params->ScaleRange = {0.8F, 1.0F};
    params->ScaleCurve = Engine::AnimationCurve::EaseInOut(0.0F, 0.0F, 1.0F, 1.0F);
    params->FadeRange = {1.0F, 1.0F};
    return params;
}

// The overlay over everything, faded to black and back around the loading screens' stage changes.
void AddBlackOverlay(Engine::GameObject& parent) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, "BlackOverlay");
    auto* canvas = object.AddComponent<Engine::Canvas>();
    // Over the dialog layer's own canvas, which holds it.
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(1000);
    auto* image = object.AddComponent<Engine::Image>();
    image->setColor({0.0F, 0.0F, 0.0F, 0.0F});
    image->setRaycastTarget(false);
    auto* overlay = object.AddComponent<BlackOverlay>();
    overlay->_canvas = canvas;
    overlay->_overlay = image;
    overlay->_fadeDuration = 0.3F;
    for (LoadingView* view : Engine::Object::FindObjectsOfType<LoadingView>(true)) {
        view->BlackOverlay = [](bool enabled) {
            if (BlackOverlay* live = BlackOverlay::Instance()) {
                live->Enabled(enabled);
                if (enabled) {
                    live->ShowLoadingTransition(nullptr, nullptr, nullptr);
                }
            }
        };
    }
}

void BuildDialog(Engine::GameObject& root) {
    // Made closed: the dialog queue opens it.
    root.SetActive(false);
    root.AddComponent<Engine::RectTransform>();
    auto* group = root.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& blocker = Engine::CreateUIChild(root, "Blocker");
    blocker.AddComponent<Engine::Button>();
    Engine::GameObject& blur = Engine::CreateUIChild(root, "Blur");
    blur.AddComponent<TakeBlur>()->_image = blur.AddComponent<Engine::RawImage>();
    Engine::GameObject& close = Engine::CreateUIChild(root, "Close");
    close.AddComponent<Engine::Button>();
    Engine::Text* title = AddText(root, "Title");
    Engine::GameObject& content = Engine::CreateUIChild(root, "Content");
    Engine::GameObject& basement = Engine::CreateUIChild(root, "Basement");
    Engine::GameObject& buttons = Engine::CreateUIChild(root, "Buttons");
    auto* dialog = root.AddComponent<DialogWindow>();
    dialog->_blockerButton = &blocker;
    dialog->_closeButton = &close;
    dialog->_titleText = title;
    dialog->_contentHolder = &content.transform();
    dialog->_basementContentHolder = &basement.transform();
    dialog->_buttonsRoot = &buttons.transform();
    dialog->_canvasGroup = group;
    dialog->_blur = &blur;
    root.AddComponent<RegisteringWindow>()->_isPopupWindow = true;
    auto* states = root.AddComponent<StateEventDispatcher>();
    // A hiding dialog takes no more taps on its close and blocker; each show switches them on.
    auto* enabler = root.AddComponent<WindowEnabler>();
    enabler->_componentLists = {blocker.GetComponent<Engine::Button>(), close.GetComponent<Engine::Button>()};
    const Engine::Ref<WindowEnabler> target(enabler);
    states->AddOnStateEnterEvent("ShowWindow", [target] {
        if (WindowEnabler* live = target.Get()) {
            live->EnableWindow();
        }
    });
    states->AddOnStateEnterEvent("HideWindow", [target] {
        if (WindowEnabler* live = target.Get()) {
            live->DisableWindow();
        }
    });
    auto* animator = root.AddComponent<PopupWindowAnimator>();
    animator->_window = &root.transform();
    animator->_canvasGroup = group;
    animator->_params = DialogAnimation();
}

void BuildButton(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    auto* view = root.AddComponent<TextButton>();
    view->_background = root.AddComponent<Engine::Image>();
    auto* button = root.AddComponent<VT::ExtendedButton>();
    const auto settings = Engine::Resources::Load<DataContainers::ExtendedButtonSettings>(ExtendedButtonSettingsPath);
    root.AddComponent<ButtonSizeChangeBehavior>()->_settings = settings;
    view->_caption = AddText(root, "Caption");
    // The caption dims with the press like the button.
    auto* font = root.AddComponent<ButtonFontChangeBehavior>();
    font->_extendedButton = button;
    font->_buttonText = view->_caption;
    font->SetSettings(settings);
    Engine::GameObject& glow = Engine::CreateUIChild(root, "Glow");
    glow.SetActive(false);
    view->_glow = &glow;
}

void BuildTextBlock(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    auto* block = root.AddComponent<DialogWindowContent_Text>();
    block->_text = root.AddComponent<Engine::Text>();
    // A dialog's text may hold policy links (the privacy update dialog's does): a press on one is reported to
    // the consent gate.
    root.AddComponent<HyperlinksOpener>();
    root.AddComponent<DialogWindowPptosHelper>();
}

// A vertical scroll view over the text: the content spans the block's width from its top and grows with
// its texts, stacked (a split text adds copies).
void BuildScrollingText(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    auto* block = root.AddComponent<DialogWindowContent_ScrollingText>();
    Engine::GameObject& content = Engine::CreateUIChild(root, "Content");
    auto* area = dynamic_cast<Engine::RectTransform*>(&content.transform());
    StretchAcrossTop(*area);
    content.AddComponent<Engine::VerticalLayoutGroup>()->setChildForceExpandHeight(false);
    content.AddComponent<Engine::ContentSizeFitter>()->setVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    block->_content = area;
    Engine::Text* text = AddText(content, "Text");
    StretchAcrossTop(*text->rectTransform());
    block->_text = text;
    auto* scroll = root.AddComponent<Engine::ScrollRect>();
    scroll->setContent(area);
    scroll->setHorizontal(false);
}

void BuildQuest(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    auto* block = root.AddComponent<DialogWindowContent_Quest>();
    block->_iconImage = Engine::CreateUIChild(root, "Icon").AddComponent<Engine::Image>();
    block->_nameText = AddText(root, "Name");
    block->_descText = AddText(root, "Description");
}

void BuildMaintenance(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    auto* block = root.AddComponent<DialogWindowContent_Maintenance>();
    block->_descriptionText = AddText(root, "Description");
    Engine::GameObject& background = Engine::CreateUIChild(root, "TimerBackground");
    block->_timerBackground = &background;
    block->_timerText = AddText(background, "Timer");
}

void BuildPlayer(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    auto* block = root.AddComponent<DialogWindowContent_Player>();
    block->_avatarImage = Engine::CreateUIChild(root, "Avatar").AddComponent<Engine::Image>();
    block->_playerNameText = AddText(root, "Name");
    block->_playerLevelText = AddText(root, "Level");
    Engine::GameObject& background = Engine::CreateUIChild(root, "RatingBackground");
    block->_playerRatingBackground = &background;
    block->_playerRatingText = AddText(root, "Rating");
}

// The warning's holder stays awake (it is the instance the queue and the search ask); its visible part is
// the registered window.
void AddBadConnectionWindow(Engine::GameObject& menuCanvas) {
    // Over the whole screen, so that its blocker takes every tap outside the warning.
    Engine::GameObject& holder = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "BadConnectionWindow"));
    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(holder, "Window"));
    window.SetActive(false);
    // Under the warning's controls: a tap outside them cancels, as the cancel button does.
    Engine::GameObject& blocker = Engine::StretchOverParent(Engine::CreateUIChild(window, "Blocker"));
    blocker.AddComponent<Engine::Image>()->setColor({0.0F, 0.0F, 0.0F, 0.5F});
    auto* outside = blocker.AddComponent<VT::OnClickEvent>();
    auto* group = window.AddComponent<Engine::CanvasGroup>();
    // The toggle takes its own taps (its box is what a finger hits), over the blocker.
    Engine::GameObject& showAgain = Engine::CreateUIChild(window, "ShowAgain");
    showAgain.AddComponent<Engine::Image>();
    auto* toggle = showAgain.AddComponent<Engine::Toggle>();
    Engine::GameObject& check = Engine::CreateUIChild(showAgain, "Checkmark");
    auto* mark = check.AddComponent<Engine::Image>();
    mark->setRaycastTarget(false);
    toggle->setGraphic(mark);
    auto* animator = holder.AddComponent<PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = group;
    animator->_params = DialogAnimation();
    auto* warning = holder.AddComponent<BadConnectionWindow>();
    warning->_showAgainToggle = toggle;
    warning->_window = &window;
    outside->Event = [target = Engine::Ref<BadConnectionWindow>(warning)] {
        if (BadConnectionWindow* live = target.Get()) {
            live->CancelFromBlocker();
        }
    };
    // Go on with the search, or give it up.
    auto answer = [&window, target = Engine::Ref<BadConnectionWindow>(warning)](
                      const char* name, float x, void (BadConnectionWindow::*handler)()) {
        Engine::GameObject& button = Engine::CreateUIChild(window, name);
        auto& rect = static_cast<Engine::RectTransform&>(button.transform());
        rect.setAnchoredPosition({x, -200.0F});
        rect.setSizeDelta({360.0F, 140.0F});
        button.AddComponent<Engine::Image>();
        button.AddComponent<Engine::Button>()->onClick().AddListener([target, handler] {
            if (BadConnectionWindow* live = target.Get()) {
                (live->*handler)();
            }
        });
    };
    answer("Apply", 200.0F, &BadConnectionWindow::Apply);
    answer("Cancel", -200.0F, &BadConnectionWindow::Cancel);
    auto* registration = window.AddComponent<RegisteringWindow>();
    registration->_parent = &holder;
    registration->_isPopupWindow = true;
}

// The menu is laid out for 1920 x 1080 and scales by height; the ratio controller turns that to by width on
// screens narrower than the design.
void AddScreenRatioScaling(Engine::GameObject& menuCanvas) {
    auto* scaler = menuCanvas.GetComponent<Engine::CanvasScaler>();
    if (!scaler) {
        scaler = menuCanvas.AddComponent<Engine::CanvasScaler>();
    }
    scaler->setUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1920.0F, 1080.0F});
    scaler->setMatchWidthOrHeight(1.0F);
    menuCanvas.AddComponent<SetCanvasScalerSettings>();
}

// The backdrop behind every menu screen covers the screen at its own ratio; its frame has a variant for
// screens wider than the design and one for the others.
void AddMenuBackdrop(Engine::GameObject& menuCanvas) {
    Engine::GameObject& backdrop = Engine::CreateUIChild(menuCanvas, "MenuBackdrop");
    backdrop.transform().SetAsFirstSibling();
    auto* image = backdrop.AddComponent<Engine::Image>();
    image->setColor({0.08F, 0.09F, 0.16F, 1.0F});
    image->setRaycastTarget(false);
    auto* fitter = backdrop.AddComponent<Engine::AspectRatioFitter>();
    fitter->setAspectMode(Engine::AspectRatioFitter::AspectMode::EnvelopeParent);
    backdrop.AddComponent<SetRatioSettings>()->_aspectRationFitter = fitter;
    Engine::GameObject& wide = Engine::CreateUIChild(backdrop, "WideFrame");
    Engine::GameObject& narrow = Engine::CreateUIChild(backdrop, "NarrowFrame");
    auto* checker = backdrop.AddComponent<ScreenRatioChecker>();
    // Each variant's switch; the checker shows one and hides the other.
    const auto variant = [&backdrop](Engine::GameObject& frame) {
        auto* enabler = backdrop.AddComponent<ObjectEnabler>();
        enabler->_objectList = {&frame};
        return Engine::Ref<ObjectEnabler>(enabler);
    };
    const auto show = [](Engine::Ref<ObjectEnabler> shown, Engine::Ref<ObjectEnabler> hidden) {
        return [shown, hidden] {
            if (ObjectEnabler* live = hidden.Get()) {
                live->SetActivate(false);
            }
            if (ObjectEnabler* live = shown.Get()) {
                live->SetActivate(true);
            }
        };
    };
    const Engine::Ref<ObjectEnabler> wideFrame = variant(wide);
    const Engine::Ref<ObjectEnabler> narrowFrame = variant(narrow);
    checker->_currentRatioLargerThanReferenceRatio = show(wideFrame, narrowFrame);
    checker->_currentRatioLessThanReferenceRatio = show(narrowFrame, wideFrame);
}

// On screens wider than the design (the phones with a notch and rounded corners) the home screen's content keeps
// clear of the notch's side and of the other's corners.
void AddNotchIndent(Engine::GameObject& menuCanvas) {
    Engine::Transform* content = menuCanvas.transform().Find("HomeScreen/Content");
    auto* checker = menuCanvas.GetComponentInChildren<ScreenRatioChecker>(true);
    if (!content || !checker) {
        return;
    }
    auto* indent = content->gameObject().AddComponent<ChangeRectMono>();
    indent->_window = &Engine::RectOf(Engine::StretchOverParent(content->gameObject()));
    checker->_currentRatioLargerThanReferenceRatio = [wide = std::move(checker->_currentRatioLargerThanReferenceRatio),
                                                      target = Engine::Ref<ChangeRectMono>(indent)] {
        if (wide) {
            wide();
        }
        if (ChangeRectMono* live = target.Get()) {
            live->Calculate();
        }
    };
}

} // namespace

void RegisterDialogTemplates() {
    const DialogWindowSystem::Templates paths;
    Engine::ObjectTemplates::Register(paths.Window, BuildDialog);
    for (const std::string& button : paths.Buttons) {
        Engine::ObjectTemplates::Register(button, BuildButton);
    }
    Engine::ObjectTemplates::Register(paths.ContentText, BuildTextBlock);
    Engine::ObjectTemplates::Register(paths.BasementText, BuildTextBlock);
    Engine::ObjectTemplates::Register(paths.ScrollingText, BuildScrollingText);
    Engine::ObjectTemplates::Register(paths.Maintenance, BuildMaintenance);
    Engine::ObjectTemplates::Register(paths.Player, BuildPlayer);
    Engine::ObjectTemplates::Register(paths.Quest, BuildQuest);
}

void AddDialogLayer(Engine::GameObject& dialogLayer) {
    // The dialogs draw and take taps over every window and the match's results, under the toasts: a canvas of
    // their own, laid out as the menu is.
    if (!dynamic_cast<Engine::RectTransform*>(&dialogLayer.transform())) {
        dialogLayer.AddComponent<Engine::RectTransform>();
    }
    auto* canvas = dialogLayer.AddComponent<Engine::Canvas>();
    canvas->setRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
    canvas->setSortingOrder(DialogLayerSortingOrder);
    dialogLayer.AddComponent<Engine::GraphicRaycaster>();
    AddScreenRatioScaling(dialogLayer);
    dialogLayer.AddComponent<WaitingDialogWindowsManager>();
    dialogLayer.AddComponent<DialogWindowSystem>();
    dialogLayer.AddComponent<GlobalTouchCounter>();
    dialogLayer.AddComponent<TutorialAnalyticObserver>();
    dialogLayer.AddComponent<BanNotificationSystem>();
    AddBlackOverlay(dialogLayer);
    // Decided once for the run, before any menu canvas starts; a soft reset takes it with the layer.
    if (!ScreenRatioController::Instance()) {
        Engine::GameObject::Create("ScreenRatioController").AddComponent<ScreenRatioController>();
    }
}

void AddMenuShell(Engine::GameObject& menuCanvas) {
    // The menu's windows take taps through the canvas's own raycaster; the group below holds them off until
    // the menu has loaded.
    if (!menuCanvas.GetComponent<Engine::Canvas>()) {
        menuCanvas.AddComponent<Engine::Canvas>();
    }
    if (!menuCanvas.GetComponent<Engine::GraphicRaycaster>()) {
        menuCanvas.AddComponent<Engine::GraphicRaycaster>();
    }
    if (!menuCanvas.GetComponent<Engine::CanvasGroup>()) {
        menuCanvas.AddComponent<Engine::CanvasGroup>();
    }
    menuCanvas.AddComponent<CanvasRaycastController>();
    AddScreenRatioScaling(menuCanvas);
    AddMenuBackdrop(menuCanvas);
    menuCanvas.AddComponent<RegisteringPanelController>();
    menuCanvas.AddComponent<GameplayWindowsManager>();
    auto* windows = menuCanvas.AddComponent<RegisteringPanelControllerAccess>();
    auto* matchWindows = menuCanvas.AddComponent<GameplayWindowControllerAccess>();
    auto* tutorial = menuCanvas.AddComponent<MainMenu::TutorialSystemAccess>();
    // The menu scene's container: the canvas is its first root object, built before anything wakes.
    auto* presenters = menuCanvas.AddComponent<WindowRegisterManagerPresenter>();
    auto* presenterBindings = menuCanvas.AddComponent<WindowRegisterInstaller>();
    presenterBindings->_windowRegisterManagerPresenter = presenters;
    auto* menuBindings = menuCanvas.AddComponent<MainMenuInstaller>();
    menuBindings->_registeringPanelControllerAccess = windows;
    menuBindings->_tutorialSystemAccess = tutorial;
    menuBindings->_gameplayWindowControllerAccess = matchWindows;
    auto* context = menuCanvas.AddComponent<Engine::SceneContext>();
    context->AddInstaller(*presenterBindings);
    context->AddInstaller(*menuBindings);
    menuCanvas.AddComponent<BlurImageGenerator>();
    Engine::GameObject& badges = Engine::CreateUIChild(menuCanvas, "MenuNotifications");
    badges.AddComponent<UISoundPlayer>();
    badges.AddComponent<MenuNotificationSystem>();
    menuCanvas.AddComponent<WaitingWindowsManager>();
    AddBadConnectionWindow(menuCanvas);
    AddHomeScreen(menuCanvas, *context);
    AddNotchIndent(menuCanvas);
    menuCanvas.AddComponent<GameReviewWindowController>();
    menuCanvas.AddComponent<ServicesOrderController>();
    menuCanvas.AddComponent<BackButtonListener>();
    menuCanvas.AddComponent<GlobalAnimationController>();
    // Toasts draw over every window, the match's results among them, and under the loading overlays; without a
    // raycaster they take no taps from what they cover.
    Engine::GameObject& warnings = Engine::CreateUIChild(menuCanvas, "Warnings");
    auto* toastLayer = warnings.AddComponent<Engine::Canvas>();
    toastLayer->setOverrideSorting(true);
    toastLayer->setSortingOrder(WarningWindow::SortingOrder);
    warnings.AddComponent<WarningWindow>();
    using MainMenuClasses::Model::ChangeNameWindowClasses::ObsceneSpeech;
    Engine::CreateUIChild(menuCanvas, "ObsceneSpeech").AddComponent<ObsceneSpeech>();
    CooldownTracker::ShowToast = [](const std::string& text, const std::string& source) {
        if (WarningWindow* warning = WarningWindow::Instance()) {
            warning->ShowWarning(Engine::Vector3{}, text, WarningWindow::WarningType::MESSAGE, source, nullptr, nullptr,
                                 WarningWindow::WarningIcon::NONE, WarningWindow::WatningFont::Novarese);
        }
    };
    Engine::GameObject& events = Engine::GameObject::Create("EventSystem");
    events.transform().SetParent(&menuCanvas.transform(), false);
    events.AddComponent<Engine::EventSystem>();
    events.AddComponent<Utils::UI::StandaloneInputModuleEx>();
    events.AddComponent<DragThresholdUtil>();
}

ClientLayers MenuShellComponents() {
    RegisterDialogTemplates();
    RegisterWarningTemplates();
    ClientLayers layers;
    layers.AddDialogLayer = AddDialogLayer;
    layers.AddMenuShell = AddMenuShell;
    return layers;
}

} // namespace VT::Shell
