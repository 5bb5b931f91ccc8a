/*
 * Switches a tab's marker and announces the change. A click only raises events: the tab stays as
 * it is until the code that owns it calls Select.
 */
#include "menu/profile/SettingTab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

void SettingTab::Select() {
    if (Engine::GameObject* marker = _selectedObject.Get()) {
        marker->SetActive(true);
    }
    OnSelectTabEvent.Invoke();
}

void SettingTab::Deselect() {
    if (Engine::GameObject* marker = _selectedObject.Get()) {
        marker->SetActive(false);
    }
    OnDeselectTabEvent.Invoke();
}

void SettingTab::Awake() {
    if (Engine::Button* button = _button.Get()) {
        button->onClick().AddListener({this, &SettingTab::OnButtonClicked});
    }
}

void SettingTab::OnDestroy() {
    if (Engine::Button* button = _button.Get()) {
        // The pair of object and method must match the one added in Awake.
        button->onClick().RemoveListener({this, &SettingTab::OnButtonClicked});
    }
}

void SettingTab::OnButtonClicked() {
    // The owning window's handlers run before the scene's bindings.
    OnClickEvent.Invoke();
    _onClick.Invoke();
}

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
