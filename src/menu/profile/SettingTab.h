#pragma once

// The tab button of the menu's tabbed windows (settings, profile, leaderboards): a selected tab shows its
// marker object, and its clicks reach both the code that owns the tab and the scene's bindings.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

class SettingTab : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Button> _button;
    // Shown exactly while the tab is selected.
    Engine::Ref<Engine::GameObject> _selectedObject;
    // Bound in the scene.
    Engine::UIEvent<> _onClick;
    Engine::UIEvent<> OnSelectTabEvent;
    Engine::UIEvent<> OnDeselectTabEvent;
    // Filled by the window that owns the tab.
    Engine::Event<void()> OnClickEvent;

    void Select();
    void Deselect();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnButtonClicked();
};

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
