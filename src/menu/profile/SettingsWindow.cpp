/*
 * Builds the settings window's object tree and switches between its panels. While building, each
 * AddPanel call makes one tab and one entry in _panels, and the code that adds the panel's
 * component then fills in that entry's settings. Later a tab's click reaches
 * OnSelectedPanelChangedHandler, which hides the panel at _selectedPanel and shows the new one
 * through ShowPanel. Open and HideWindow go through the same handler, so closing the window also
 * runs OnHide on the visible panel. The first AddPanel call decides which panel opens first.
 */
#include "menu/profile/SettingsWindow.h"

#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/profile/CustomToggle.h"
#include "menu/profile/GraphicsSettings.h"
#include "menu/profile/MainSettings.h"
#include "menu/profile/PreferenceEvent.h"
#include "menu/profile/PushNotificationsSettingsWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/support/SupportDesk.h"
#include "menu/profile/PrivacySettings.h"
#include "menu/profile/ReactiveSettings.h"
#include "menu/profile/SettingTab.h"
#include "data/localization/LocalizedText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/LocalizedDataPolicy.h"
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/WindowAnimators.h"

#include <cctype>
#include <memory>
#include <tuple>
#include <utility>

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

namespace {

// Select and Deselect are one switch: the tab's marker, the content's opacity and touch, the settings' show.
void ShowPanel(SettingPanel& panel, bool shown) {
    if (SettingTab* tab = panel.Tab.Get()) {
        shown ? tab->Select() : tab->Deselect();
    }
    // A hidden panel's object stays active; only its opacity and touch change. Without the raycast
    // switch, an invisible panel lying over the visible one would still take its taps.
    if (Engine::CanvasGroup* group = panel.CanvasGroup.Get()) {
        group->setAlpha(shown ? 1.0F : 0.0F);
        group->setBlocksRaycasts(shown);
    }
    // Runs last, after the tab and the content have switched. OnHide is where a panel writes the
    // player's edits, so hiding a panel by any other route would skip that write.
    if (ReactiveSettings* settings = panel.ReactiveSettings.Get()) {
        shown ? settings->OnShow() : settings->OnHide();
    }
}

} // namespace

void SettingPanel::Select() {
    ShowPanel(*this, true);
}

void SettingPanel::Deselect() {
    ShowPanel(*this, false);
}

// The first live window keeps the place. A second one logs an error and returns before either
// registration, so Instance() and ISettingsWindow::Current() go on giving the first.
void SettingsWindow::Awake() {
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of SettingsWindow singleton!");
        return;
    }
    *_instance = this;
    Shell::ISettingsWindow::Current(this);
}

// Only the tabs already in _panels get a handler here; a panel added later would have a tab that
// does nothing in this window. AddSettingsWindow adds this component before it fills _panels, so
// connecting the tabs that early would find none.
void SettingsWindow::Start() {
    ConnectTabs(true);
}

void SettingsWindow::ConnectTabs(bool connect) {
    // Makes repeated calls harmless: a second connect would otherwise subscribe each tab twice and
    // run the handler twice for one click.
    if (connect == _tabsConnected) {
        return;
    }
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        SettingTab* tab = _panels[i].Tab.Get();
        if (!tab) {
            continue;
        }
        if (connect) {
            // The handler keeps a Ref and an index, not raw pointers. The Ref is checked at each
            // click in case the window is gone, and the index still finds its panel after _panels
            // has grown and moved its elements.
            tab->OnClickEvent.Subscribe([self = Engine::Ref<SettingsWindow>(this), i] {
                if (SettingsWindow* window = self.Get(); window && i < window->_panels.size()) {
                    window->OnSelectedPanelChangedHandler(&window->_panels[i]);
                }
            });
        } else {
            // Clear is not told which handler to drop, so it is not limited to the one subscribed
            // above.
            tab->OnClickEvent.Clear();
        }
    }
    _tabsConnected = connect;
}

void SettingsWindow::OnDestroy() {
    ConnectTabs(false);
    // Both registrations are withdrawn only if they still name this window, so destroying a
    // duplicate leaves the first window registered.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    if (Shell::ISettingsWindow::Current() == this) {
        Shell::ISettingsWindow::Current(nullptr);
    }
}

// Looked up on first use on the object that carries this component, which is the holder and not
// the visible window. A failed lookup is not remembered, so the next call tries again.
Shell::IWindowAnimator* SettingsWindow::Animator() {
    if (!_animator) {
        _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    }
    return _animator;
}

void SettingsWindow::Open() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (Shell::IWindowAnimator* animator = Animator()) {
        animator->ShowWindow();
    }
    // Opening leads to the first panel, even if the window is already open on another one. If the
    // first panel is already selected, the handler returns early and its OnShow does not run
    // again. With no panels the window opens with nothing selected.
    if (!_panels.empty()) {
        OnSelectedPanelChangedHandler(&_panels.front());
    }
}

// A null panel means "select nothing", which HideWindow uses. Otherwise the pointer must be the
// address of an element of _panels, since the search below compares addresses and would not find a
// copy.
void SettingsWindow::OnSelectedPanelChangedHandler(const SettingPanel* panel) {
    if (!panel) {
        if (_selectedPanel) {
            _panels[*_selectedPanel].Deselect();
        }
        // Forgetting the selection matters for the next Open: if the first panel were still
        // recorded as selected, the type check below would return early and the panel would stay
        // invisible.
        _selectedPanel.reset();
        return;
    }
    // Panels are told apart by Type, so each type may appear only once in _panels; a second panel
    // of the same type could not be reached from the first.
    if (_selectedPanel && _panels[*_selectedPanel].Type == panel->Type) {
        return;
    }
    // The old panel is hidden before the new one shows, so its OnHide has finished by the time the
    // new panel's OnShow runs.
    if (_selectedPanel) {
        _panels[*_selectedPanel].Deselect();
    }
    // Cleared before the search, so a pointer from outside _panels ends with no selection and not
    // with an index to a panel that was just hidden.
    _selectedPanel.reset();
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        if (&_panels[i] == panel) {
            // The position in _panels is stored, not the type's number. With the order built
            // below, Sound is stored as 2 although its enum value is 4.
            _selectedPanel = i;
        }
    }
    if (!_selectedPanel) {
        return;
    }
    if (GraphicsSettings* graphics = _graphicsSettings.Get(); graphics && panel->Type == SettingPanelType::Graphics) {
        graphics->UpdateScalingValue();
    }
    _panels[*_selectedPanel].Select();
}

std::optional<SettingPanelType> SettingsWindow::SelectedType() const {
    if (!_selectedPanel) {
        return std::nullopt;
    }
    return _panels[*_selectedPanel].Type;
}

void SettingsWindow::HelpAndSupport() {
    // The first two letters in lower case serve as the language code: "Russian" gives "ru" and
    // "Thai" gives "th". A new language needs a name whose first two letters are its code. An
    // empty name gives an empty code, as substr(0, 2) accepts an empty string.
    std::string language = Localization::SelectedLanguage().substr(0, 2);
    for (char& letter : language) {
        // tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char first.
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    Sdk::SupportDesk::SetLanguage(language);
    // Stays empty while no profile is held; the questions still open, just without the metadata.
    std::optional<Sdk::SupportDesk::Config> config;
    if (const std::shared_ptr<ProfileModel> profile = Profile::Current()) {
        const float payer = profile->Analytics().SpentDollars;
        config = Sdk::SupportDesk::Config{{"hs-custom-metadata", {{"payer", payer}, {"support_id", profile->UserId}}}};
    }
    Sdk::SupportDesk::ShowFAQs(std::move(config));
    LogUserPreference("support", "tap");
}

void SettingsWindow::LogUserPreference(std::string_view preferenceType, const std::string& preferenceValue) {
    AnalyticsProperties properties;
    properties.Set("preference_type", std::string(preferenceType));
    properties.Set("preference_value", preferenceValue);
    LogUserPreferenceEvent(properties);
}

// Reads the window's own active flag, which Open sets and HideWindow clears. A window object that
// is gone counts as closed.
bool SettingsWindow::IsOpen() const {
    const Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

void SettingsWindow::HideWindow() {
    if (Shell::IWindowAnimator* animator = Animator()) {
        animator->HideWindow();
    }
    // Deselecting runs the visible panel's OnHide while the window object is still active; it is
    // switched off only afterwards.
    OnSelectedPanelChangedHandler(nullptr);
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
}

namespace {

// Gives the outer object, not the label, so the caller can add its control beside the "Label"
// child or its components to the object itself. The key goes to LocalizedText, and no text is
// written here.
Engine::GameObject& AddLabelled(Engine::GameObject& parent, const char* name, const char* key) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    Engine::GameObject& label = Engine::CreateUIChild(object, "Label");
    label.AddComponent<Engine::Text>();
    label.AddComponent<LocalizedText>(key);
    return object;
}

// The row holds the label and the track; the track carries the background image, the Button and
// the CustomToggle, with the handle as its child. The toggle gets the handle twice, as an image
// and as a rect. The caller must store the returned toggle in its panel's field, as nothing here
// links the two.
CustomToggle* AddToggle(Engine::GameObject& panel, const char* name, const char* key) {
    Engine::GameObject& row = AddLabelled(panel, name, key);
    Engine::GameObject& track = Engine::CreateUIChild(row, "Toggle");
    auto* background = track.AddComponent<Engine::Image>();
    track.AddComponent<Engine::Button>();
    Engine::GameObject& handle = Engine::CreateUIChild(track, "Handle");
    auto* toggle = track.AddComponent<CustomToggle>();
    toggle->_backgroundImage = background;
    toggle->_handleImage = handle.AddComponent<Engine::Image>();
    toggle->_handleRectTransform = &Engine::RectOf(handle);
    return toggle;
}

Engine::Slider* AddSlider(Engine::GameObject& panel, const char* name, const char* key) {
    Engine::GameObject& row = AddLabelled(panel, name, key);
    auto* slider = Engine::CreateUIChild(row, "Slider").AddComponent<Engine::Slider>();
    // Each slider starts with the range 0 to 1. A caller that needs another one sets it
    // afterwards, as the graphics preset slider does.
    slider->setMinValue(0);
    slider->setMaxValue(1);
    return slider;
}

// A tab in the row and its panel's content, hidden until selected.
Engine::GameObject& AddPanel(SettingsWindow& window, Engine::GameObject& tabs, Engine::GameObject& panels,
                             SettingPanelType type, const char* name, const char* key,
                             Engine::GameObject* content = nullptr) {
    Engine::GameObject& tabObject = AddLabelled(tabs, name, key);
    tabObject.AddComponent<Engine::Image>();
    auto* button = tabObject.AddComponent<Engine::Button>();
    Engine::GameObject& marker = Engine::CreateUIChild(tabObject, "Selected");
    marker.AddComponent<Engine::Image>();
    // Nothing is selected yet, so the marker starts hidden, the same state SettingTab::Deselect
    // leaves.
    marker.SetActive(false);
    auto* tab = tabObject.AddComponent<SettingTab>();
    tab->_button = button;
    tab->_selectedObject = &marker;
    // With content given, the name goes to the tab object only and no second object is made. That
    // is how the main panel, created earlier by AddSettingsWindow, keeps its own name.
    Engine::GameObject& panel = content ? *content : Engine::CreateUIChild(panels, name);
    auto* group = panel.AddComponent<Engine::CanvasGroup>();
    // The same state ShowPanel gives a hidden panel. Without it all panels would be visible
    // together until each had been deselected once.
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    // The settings stay null until the caller adds its component and fills them in; ShowPanel
    // skips a null one, so a forgotten assignment means no OnShow or OnHide for that panel. Adding
    // an entry may move the others, so don't keep a pointer to an element across this call.
    window._panels.push_back({.Tab = tab, .Type = type, .CanvasGroup = group, .ReactiveSettings = nullptr});
    return panel;
}

Engine::Button* AddButton(Engine::GameObject& panel, const char* name, const char* key) {
    Engine::GameObject& object = AddLabelled(panel, name, key);
    object.AddComponent<Engine::Image>();
    return object.AddComponent<Engine::Button>();
}

// ReactiveSettings declares no SetDefaultValues, so the template takes the method from the
// concrete panel. A panel used here needs an accessible, non-overloaded one.
template <class Panel> void AddDefaultsButton(Engine::GameObject& content, Panel& settings) {
    AddButton(content, "Defaults", "UI_SETTINGS_BTN_DEFAULT")->onClick().AddListener({&settings, &Panel::SetDefaultValues});
}

// A button whose caption the panel writes itself.
Engine::Button* AddCaptionedButton(Engine::GameObject& panel, const char* name, Engine::Ref<Engine::Text>& caption) {
    Engine::GameObject& object = Engine::CreateUIChild(panel, name);
    caption = Engine::CreateUIChild(object, "Label").AddComponent<Engine::Text>();
    object.AddComponent<Engine::Image>();
    return object.AddComponent<Engine::Button>();
}

void AddGraphicsPanel(SettingsWindow& window, Engine::GameObject& tabs, Engine::GameObject& panels,
                      const SettingsPlatform& platform) {
    Engine::GameObject& content = AddPanel(window, tabs, panels, SettingPanelType::Graphics, "GraphicsSettings",
                                           "UI_SETTINGS_TAB_GRAPHICS");
    auto* graphics = content.AddComponent<GraphicsSettings>();
    // Must come before the preset slider is set up, as the slider's maximum is taken from the
    // length of this list.
    graphics->_presets = GraphicsSettings::BuiltInPresets();
    graphics->_changeScale = platform.ChangeScale;
    Engine::Slider* preset = AddSlider(content, "Preset", "UI_SETTINGS_GRAPHICS_TXT_PRESET");
    // Turns the slider into a choice by index: with four presets it stops at 0, 1, 2 and 3. The
    // list must not be empty, because size() - 1 is unsigned and would wrap round to a huge
    // maximum.
    preset->setWholeNumbers(true);
    preset->setMaxValue(static_cast<float>(graphics->_presets.size() - 1));
    graphics->_presetSlider = preset;
    Engine::Button* fps = AddCaptionedButton(content, "FrameRate", graphics->_fpsText);
    fps->onClick().AddListener({graphics, &GraphicsSettings::ChangeFPS});
    graphics->_screenScaleSlider = AddSlider(content, "ScreenScale", "UI_SETTINGS_GRAPHICS_TXT_SCALE");
    AddButton(content, "ApplyScale", "UI_SETTINGS_BTN_APPLY")
        ->onClick()
        .AddListener({graphics, &GraphicsSettings::OnScreenScaleApplyClicked});
    graphics->_shadowToggle = AddToggle(content, "Shadows", "UI_SETTINGS_GRAPHICS_TXT_SHADOWS");
    graphics->_dynamicPropsToggle = AddToggle(content, "DynamicProps", "UI_SETTINGS_GRAPHICS_TXT_DYNAMIC_PROPS");
    graphics->_animalsAndCritterToggle = AddToggle(content, "Animals", "UI_SETTINGS_GRAPHICS_TXT_ANIMALS");
    graphics->_interfaceAnimationsToggle =
        AddToggle(content, "InterfaceAnimations", "UI_SETTINGS_GRAPHICS_TXT_INTERFACE_ANIMATIONS");
    graphics->_enhancedEffectsToggle = AddToggle(content, "EnhancedEffects", "UI_SETTINGS_GRAPHICS_TXT_ENHANCED_EFFECTS");
    graphics->_miscEffectsToggle = AddToggle(content, "MiscEffects", "UI_SETTINGS_GRAPHICS_TXT_MISC_EFFECTS");
    graphics->_improvedAimingToggle = AddToggle(content, "ImprovedAiming", "UI_SETTINGS_GRAPHICS_TXT_IMPROVED_AIMING");
    AddDefaultsButton(content, *graphics);
    // The entry is reached as back(), which is this panel only as long as no other AddPanel call
    // comes in between. The other panels that use back() rely on the same order.
    window._panels.back().ReactiveSettings = graphics;
    // Kept a second time under its own type, because the window calls UpdateScalingValue, which
    // ReactiveSettings does not declare.
    window._graphicsSettings = graphics;
}

void AddControlPanel(SettingsWindow& window, Engine::GameObject& tabs, Engine::GameObject& panels) {
    Engine::GameObject& content = AddPanel(window, tabs, panels, SettingPanelType::Control, "ControlSettings",
                                           "UI_SETTINGS_TAB_CONTROL");
    auto* control = content.AddComponent<ControlSettings>();
    control->_sensitivitySlider = AddSlider(content, "Sensitivity", "UI_SETTINGS_CONTROL_TXT_SENSITIVITY");
    control->_staticStickPositionToggle = AddToggle(content, "FixedStick", "UI_SETTINGS_CONTROL_TXT_FIXED_STICK");
    control->_stickAlphaToggle = AddToggle(content, "StickAlpha", "UI_SETTINGS_CONTROL_TXT_STICK_ALPHA");
    control->_isAimAssistToggle = AddToggle(content, "AimAssist", "UI_SETTINGS_CONTROL_TXT_AIM_ASSIST");
    control->_healthNumbersToggle = AddToggle(content, "HealthNumbers", "UI_SETTINGS_CONTROL_TXT_HEALTH_NUMBERS");
    AddDefaultsButton(content, *control);
    window._panels.back().ReactiveSettings = control;
}

void AddAimPanel(SettingsWindow& window, Engine::GameObject& tabs, Engine::GameObject& panels) {
    Engine::GameObject& content =
        AddPanel(window, tabs, panels, SettingPanelType::Aim, "AimSettings", "UI_SETTINGS_TAB_AIM");
    auto* aim = content.AddComponent<AimSettings>();
    aim->_spellsAimAlphaSlider = AddSlider(content, "Opacity", "UI_SETTINGS_AIM_TXT_ALPHA");
    Engine::Button* color = AddButton(content, "Color", "UI_SETTINGS_AIM_TXT_COLOR");
    // This is the Image that AddButton put on the button itself, so the button's face doubles as
    // the colour picker's image.
    aim->_colorPickerImage = color->gameObject().GetComponent<Engine::Image>();
    color->onClick().AddListener({aim, &AimSettings::SetColor});
    Engine::GameObject& samples = Engine::CreateUIChild(content, "Samples");
    // The samples go into _aimImages in this order. Their names only label the objects, and
    // another sample needs just another name here.
    for (const char* name : {"Circle", "Line", "Cone"}) {
        aim->_aimImages.emplace_back(Engine::CreateUIChild(samples, name).AddComponent<Engine::Image>());
    }
    AddDefaultsButton(content, *aim);
    window._panels.back().ReactiveSettings = aim;
}

void AddCameraPanel(SettingsWindow& window, Engine::GameObject& tabs, Engine::GameObject& panels) {
    // The holder, the window, the panels' parent and this content are all stretched over their
    // parents. Each link is needed for this panel's rect to match the canvas; an unstretched one
    // would change the ratio the camera view is chosen by.
    Engine::GameObject& content = Engine::StretchOverParent(
        AddPanel(window, tabs, panels, SettingPanelType::Camera, "CameraSettings", "UI_SETTINGS_TAB_CAMERA"));
    auto* camera = content.AddComponent<CameraSetting>();
    camera->_preview = Engine::CreateUIChild(content, "Preview").AddComponent<Engine::Image>();
    Engine::Button* view = AddCaptionedButton(content, "View", camera->_setCameraViewButtonText);
    camera->_cameraButtonObject = &view->gameObject();
    // SetCameraView is overloaded, and the cast picks the version without parameters, which moves
    // to the next view.
    view->onClick().AddListener({camera, static_cast<void (CameraSetting::*)()>(&CameraSetting::SetCameraView)});
    camera->_setCameraViewButtonTexts = {"UI_SETTINGS_CAMERA_BTN_FULL", "UI_SETTINGS_CAMERA_BTN_WIDE",
                                         "UI_SETTINGS_CAMERA_BTN_ULTRA"};
    // This is the row shared by all tabs, not a part of the camera panel's own content.
    camera->_tabsHolder = &Engine::RectOf(tabs);
    AddDefaultsButton(content, *camera);
    window._panels.back().ReactiveSettings = camera;
}


Engine::Toggle* AddEngineToggle(Engine::GameObject& panel, const char* name, const char* key) {
    Engine::GameObject& row = AddLabelled(panel, name, key);
    Engine::GameObject& box = Engine::CreateUIChild(row, "Toggle");
    box.AddComponent<Engine::Image>();
    return box.AddComponent<Engine::Toggle>();
}

// The window component, its animator and the canvas group sit on the holder, while the labels and
// controls sit in the content below it. The holder starts inactive, so the window stays hidden
// after it is built.
PushNotificationsSettingsWindow& AddPushNotificationsWindow(Engine::GameObject& parent,
                                                            const SettingsPlatform& platform) {
    Engine::GameObject& holder = Engine::CreateUIChild(parent, "PushNotifications");
    holder.SetActive(false);
    Engine::GameObject& content = Engine::CreateUIChild(holder, "Window");
    auto* animator = holder.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &content.transform();
    animator->_canvasGroup = holder.AddComponent<Engine::CanvasGroup>();
    auto* push = holder.AddComponent<PushNotificationsSettingsWindow>();
    push->_window = &content;
    push->_notificationsPermission = platform.NotificationsPermission;
    AddLabelled(content, "Header", "UI_SETTINGS_PUSH_TXT_HEADER");
    push->_amuletTomeToggle = AddEngineToggle(content, "AmuletTome", "UI_SETTINGS_PUSH_TXT_AMULET_TOME");
    push->_freeTomeToggle = AddEngineToggle(content, "FreeTome", "UI_SETTINGS_PUSH_TXT_FREE_TOME");
    push->_tomeReadyToggle = AddEngineToggle(content, "TomeReady", "UI_SETTINGS_PUSH_TXT_TOME_READY");
    push->_newOfferlToggle = AddEngineToggle(content, "NewOffer", "UI_SETTINGS_PUSH_TXT_NEW_OFFER");
    for (const Engine::Ref<Engine::Toggle>* toggle :
         {&push->_amuletTomeToggle, &push->_freeTomeToggle, &push->_tomeReadyToggle, &push->_newOfferlToggle}) {
        // The event passes the new value but the sound takes none, so a lambda drops it. The Ref
        // is checked at each change in case the window no longer exists. The toggles need no null
        // check, as all four were created just above.
        toggle->Get()->onValueChanged().AddListener([self = Engine::Ref<PushNotificationsSettingsWindow>(push)](bool) {
            if (PushNotificationsSettingsWindow* window = self.Get()) {
                window->PlayClickToggleSound();
            }
        });
    }
    push->_allNotificationsBtn = AddButton(content, "All", "UI_SETTINGS_PUSH_BTN_ALL");
    AddButton(content, "Close", "UI_SETTINGS_BTN_CLOSE")
        ->onClick()
        .AddListener({push, &PushNotificationsSettingsWindow::HideWindow});
    auto* registration = content.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    return *push;
}

void AddMainPanel(SettingsWindow& window, Engine::GameObject& content, const SettingsPlatform& platform) {
    auto* main = content.AddComponent<MainSettings>();
    Engine::GameObject& language = AddLabelled(content, "Language", "UI_SETTINGS_MAIN_TXT_LANGUAGE");
    Engine::GameObject& head = Engine::CreateUIChild(language, "DropDown");
    head.AddComponent<Engine::Image>();
    head.AddComponent<Engine::Button>();
    Engine::GameObject& items = Engine::CreateUIChild(head, "Items");
    auto* itemsGroup = items.AddComponent<Engine::CanvasGroup>();
    // The list of languages is closed by opacity and touch, not by deactivating it, so its
    // invisible items take no taps.
    itemsGroup->setAlpha(0);
    itemsGroup->setBlocksRaycasts(false);
    // Registered before the dropdown is given the template's name, so the name can be resolved by
    // the time the dropdown uses it.
    RegisterLanguageItemTemplate();
    auto* dropdown = head.AddComponent<LanguageDropDown>();
    dropdown->_itemTemplate = std::string(LanguageItemTemplate);
    dropdown->_itemsHolder = &items.transform();
    dropdown->_itemsCanvasGroup = itemsGroup;
    dropdown->_selectedOptionText = Engine::CreateUIChild(head, "Selected").AddComponent<Engine::Text>();
    main->_languageDropdown = dropdown;
    // Id is the language's name and LocText the key of its caption. A new language needs an entry
    // here.
    main->_languageDataList = {{.Id = "English", .LocText = "UI_SETTINGS_LANGUAGE_ENGLISH"},
                               {.Id = "Russian", .LocText = "UI_SETTINGS_LANGUAGE_RUSSIAN"},
                               {.Id = "Thai", .LocText = "UI_SETTINGS_LANGUAGE_THAI"}};
    main->_teamInviteToggle = AddToggle(content, "TeamInvites", "UI_SETTINGS_MAIN_TXT_TEAM_INVITES");
    main->_cameraShuflToggle = AddToggle(content, "CameraShake", "UI_SETTINGS_MAIN_TXT_CAMERA_SHAKE");
    main->_notificationsVibroToggle = AddToggle(content, "Vibration", "UI_SETTINGS_MAIN_TXT_VIBRATION");
    AddButton(content, "PushNotificationsButton", "UI_SETTINGS_MAIN_BTN_NOTIFICATIONS")
        ->onClick()
        .AddListener({main, &MainSettings::OnPushNotificationsButtonClicked});
    AddButton(content, "HelpAndSupport", "UI_SETTINGS_MAIN_BTN_SUPPORT")
        ->onClick()
        .AddListener({&window, &SettingsWindow::HelpAndSupport});
    // Both links are built the same way; each button gets its own LocalizedDataPolicy, which
    // differs only in the document it opens.
    for (const auto& [name, key, type] : {std::tuple{"TermsOfService", "UI_SETTINGS_MAIN_BTN_TERMS", DataPolicyType::TermsOfService},
                                          std::tuple{"PrivacyPolicy", "UI_SETTINGS_MAIN_BTN_PRIVACY", DataPolicyType::PrivacyPolicy}}) {
        Engine::Button* link = AddButton(content, name, key);
        auto* policy = link->gameObject().AddComponent<LocalizedDataPolicy>();
        policy->_dataPolicyType = type;
        policy->_openUrl = platform.OpenUrl;
        link->onClick().AddListener({policy, &LocalizedDataPolicy::OpenDataPolicy});
    }
    AddDefaultsButton(content, *main);
    main->_pushNotificationsSettings = &AddPushNotificationsWindow(content, platform);
    // Uses front(), so the main panel must be the first one added, before this function runs.
    window._panels.front().ReactiveSettings = main;
}
} // namespace

// Builds from the outside in: first the holder with the window component and the animator, then
// the panels one by one. The SettingsWindow component must exist before the first AddPanel call,
// which writes into its _panels. The order of those calls is the order of _panels, which differs
// from the numbers in SettingPanelType.
Engine::GameObject& AddSettingsWindow(Engine::GameObject& menuCanvas, const SettingsPlatform& platform) {
    // The window covers the screen: the camera panel reads the screen's shape from its own rect.
    Engine::GameObject& holder = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "SettingsWindow"));
    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(holder, "Window"));
    // Only the inner window is switched off. The holder, which carries SettingsWindow, is left as
    // it is, so the component does not depend on the window being open.
    window.SetActive(false);
    auto* animator = holder.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = window.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& tabs = Engine::CreateUIChild(window, "Tabs");
    Engine::GameObject& panels = Engine::StretchOverParent(Engine::CreateUIChild(window, "Panels"));
    Engine::GameObject& mainPanel = Engine::CreateUIChild(panels, "MainSettings");
    auto* settings = holder.AddComponent<SettingsWindow>();
    settings->_window = &window;
    settings->_mainPanel = &mainPanel;

    // Main comes first for two reasons: Open selects the first panel, and AddMainPanel writes to
    // front(). The result is not needed, as it is the mainPanel passed in.
    AddPanel(*settings, tabs, panels, SettingPanelType::Main, "MainTab", "UI_SETTINGS_TAB_MAIN", &mainPanel);
    AddMainPanel(*settings, mainPanel, platform);
    AddGraphicsPanel(*settings, tabs, panels, platform);

    Engine::GameObject& sound =
        AddPanel(*settings, tabs, panels, SettingPanelType::Sound, "SoundSettings", "UI_SETTINGS_TAB_SOUND");
    auto* audio = sound.AddComponent<AudioSettings>();
    audio->_musicVolumeSlider = AddSlider(sound, "Music", "UI_SETTINGS_SOUND_TXT_MUSIC");
    audio->_effectsVolumeSlider = AddSlider(sound, "Effects", "UI_SETTINGS_SOUND_TXT_EFFECTS");
    audio->_battleSoundsToggle = AddToggle(sound, "BattleSounds", "UI_SETTINGS_SOUND_TXT_BATTLE");
    audio->_spellsSoundsToggle = AddToggle(sound, "SpellsSounds", "UI_SETTINGS_SOUND_TXT_SPELLS");
    audio->_interfaceSoundToggle = AddToggle(sound, "InterfaceSounds", "UI_SETTINGS_SOUND_TXT_INTERFACE");
    audio->_notificationsSoundToggle = AddToggle(sound, "NotificationSounds", "UI_SETTINGS_SOUND_TXT_NOTIFICATIONS");
    settings->_panels.back().ReactiveSettings = audio;

    Engine::GameObject& ui = AddPanel(*settings, tabs, panels, SettingPanelType::Interface, "InterfaceSettings",
                                      "UI_SETTINGS_TAB_INTERFACE");
    auto* interface = ui.AddComponent<InterfaceSettings>();
    interface->_chatMuteToggle = AddToggle(ui, "ChatMute", "UI_SETTINGS_INTERFACE_TXT_CHAT_MUTE");
    interface->_chatFilterToggle = AddToggle(ui, "ChatFilter", "UI_SETTINGS_INTERFACE_TXT_CHAT_FILTER");
    interface->_showMatchesHistoryToggle = AddToggle(ui, "MatchesHistory", "UI_SETTINGS_INTERFACE_TXT_HISTORY");
    interface->_showKillsPanelToggle = AddToggle(ui, "KillsPanel", "UI_SETTINGS_INTERFACE_TXT_KILLS");
    interface->_showPlayersDamage = AddToggle(ui, "PlayersDamage", "UI_SETTINGS_INTERFACE_TXT_DAMAGE");
    interface->_showPlayersName = AddToggle(ui, "PlayersName", "UI_SETTINGS_INTERFACE_TXT_NAMES");
    interface->_showPlayersHealth = AddToggle(ui, "PlayersHealth", "UI_SETTINGS_INTERFACE_TXT_HEALTH");
    settings->_panels.back().ReactiveSettings = interface;
    AddControlPanel(*settings, tabs, panels);
    AddAimPanel(*settings, tabs, panels);
    AddCameraPanel(*settings, tabs, panels);

    Engine::GameObject& privacyPanel =
        AddPanel(*settings, tabs, panels, SettingPanelType::Privacy, "PrivacySettings", "UI_SETTINGS_TAB_PRIVACY");
    auto* privacy = privacyPanel.AddComponent<PrivacySettings>();
    privacy->_allowAddThroughProfileToggle = AddToggle(privacyPanel, "FriendRequests", "UI_SETTINGS_PRIVACY_TXT_FRIEND_REQUESTS");
    privacy->_allowFindThroughSearchToggle = AddToggle(privacyPanel, "Search", "UI_SETTINGS_PRIVACY_TXT_SEARCH");
    privacy->_allowFriendsSeeActivityToggle = AddToggle(privacyPanel, "Activity", "UI_SETTINGS_PRIVACY_TXT_ACTIVITY");
    settings->_panels.back().ReactiveSettings = privacy;

    Shell::AddWindowAnalytics(window);
    // Sits on the window that Open and HideWindow switch on and off, and points back to the
    // holder, where the SettingsWindow component is.
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    return mainPanel;
}

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
