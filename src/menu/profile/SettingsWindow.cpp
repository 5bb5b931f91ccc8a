#include "menu/profile/SettingsWindow.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/profile/CustomToggle.h"
#include "menu/profile/PrivacySettings.h"
#include "menu/profile/ReactiveSettings.h"
#include "menu/profile/SettingTab.h"
#include "data/localization/LocalizedText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/WindowAnimators.h"

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

namespace {

// Select and Deselect are one switch: the tab's marker, the content's opacity and touch, the settings' show.
void ShowPanel(SettingPanel& panel, bool shown) {
    if (SettingTab* tab = panel.Tab.Get()) {
        shown ? tab->Select() : tab->Deselect();
    }
    if (Engine::CanvasGroup* group = panel.CanvasGroup.Get()) {
        group->setAlpha(shown ? 1.0F : 0.0F);
        group->setBlocksRaycasts(shown);
    }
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

void SettingsWindow::Awake() {
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of SettingsWindow singleton!");
        return;
    }
    *_instance = this;
    Shell::ISettingsWindow::Current(this);
}

void SettingsWindow::Start() {
    ConnectTabs(true);
}

void SettingsWindow::ConnectTabs(bool connect) {
    if (connect == _tabsConnected) {
        return;
    }
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        SettingTab* tab = _panels[i].Tab.Get();
        if (!tab) {
            continue;
        }
        if (connect) {
            tab->OnClickEvent.Subscribe([self = Engine::Ref<SettingsWindow>(this), i] {
                if (SettingsWindow* window = self.Get(); window && i < window->_panels.size()) {
                    window->OnSelectedPanelChangedHandler(&window->_panels[i]);
                }
            });
        } else {
            tab->OnClickEvent.Clear();
        }
    }
    _tabsConnected = connect;
}

void SettingsWindow::OnDestroy() {
    ConnectTabs(false);
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    if (Shell::ISettingsWindow::Current() == this) {
        Shell::ISettingsWindow::Current(nullptr);
    }
}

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
    if (!_panels.empty()) {
        OnSelectedPanelChangedHandler(&_panels.front());
    }
}

void SettingsWindow::OnSelectedPanelChangedHandler(const SettingPanel* panel) {
    if (!panel) {
        if (_selectedPanel) {
            _panels[*_selectedPanel].Deselect();
        }
        _selectedPanel.reset();
        return;
    }
    if (_selectedPanel && _panels[*_selectedPanel].Type == panel->Type) {
        return;
    }
    if (_selectedPanel) {
        _panels[*_selectedPanel].Deselect();
    }
    _selectedPanel.reset();
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        if (&_panels[i] == panel) {
            _selectedPanel = i;
        }
    }
    if (!_selectedPanel) {
        return;
    }
    _panels[*_selectedPanel].Select();
}

std::optional<SettingPanelType> SettingsWindow::SelectedType() const {
    if (!_selectedPanel) {
        return std::nullopt;
    }
    return _panels[*_selectedPanel].Type;
}

bool SettingsWindow::IsOpen() const {
    const Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

void SettingsWindow::HideWindow() {
    if (Shell::IWindowAnimator* animator = Animator()) {
        animator->HideWindow();
    }
    OnSelectedPanelChangedHandler(nullptr);
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
}

namespace {

Engine::GameObject& AddLabelled(Engine::GameObject& parent, const char* name, const char* key) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    Engine::GameObject& label = Engine::CreateUIChild(object, "Label");
    label.AddComponent<Engine::Text>();
    label.AddComponent<LocalizedText>(key);
    return object;
}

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
    marker.SetActive(false);
    auto* tab = tabObject.AddComponent<SettingTab>();
    tab->_button = button;
    tab->_selectedObject = &marker;
    Engine::GameObject& panel = content ? *content : Engine::CreateUIChild(panels, name);
    auto* group = panel.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    window._panels.push_back({.Tab = tab, .Type = type, .CanvasGroup = group, .ReactiveSettings = nullptr});
    return panel;
}

} // namespace

Engine::GameObject& AddSettingsWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& holder = Engine::CreateUIChild(menuCanvas, "SettingsWindow");
    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    window.SetActive(false);
    auto* animator = holder.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = window.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& tabs = Engine::CreateUIChild(window, "Tabs");
    Engine::GameObject& panels = Engine::CreateUIChild(window, "Panels");
    Engine::GameObject& mainPanel = Engine::CreateUIChild(panels, "MainSettings");
    auto* settings = holder.AddComponent<SettingsWindow>();
    settings->_window = &window;
    settings->_mainPanel = &mainPanel;

    AddPanel(*settings, tabs, panels, SettingPanelType::Main, "MainTab", "UI_SETTINGS_TAB_MAIN", &mainPanel);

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

    Engine::GameObject& privacyPanel =
        AddPanel(*settings, tabs, panels, SettingPanelType::Privacy, "PrivacySettings", "UI_SETTINGS_TAB_PRIVACY");
    auto* privacy = privacyPanel.AddComponent<PrivacySettings>();
    privacy->_allowAddThroughProfileToggle = AddToggle(privacyPanel, "FriendRequests", "UI_SETTINGS_PRIVACY_TXT_FRIEND_REQUESTS");
    privacy->_allowFindThroughSearchToggle = AddToggle(privacyPanel, "Search", "UI_SETTINGS_PRIVACY_TXT_SEARCH");
    privacy->_allowFriendsSeeActivityToggle = AddToggle(privacyPanel, "Activity", "UI_SETTINGS_PRIVACY_TXT_ACTIVITY");
    settings->_panels.back().ReactiveSettings = privacy;

    Shell::AddWindowAnalytics(window);
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    return mainPanel;
}

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
