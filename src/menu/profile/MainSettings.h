#pragma once

// The settings window's main panel: the language list, the team-invite switch (a profile flag, sent at once),
// the notification vibration and camera shake (stored at the hide) and the way to the push-notification
// sub-window. The language list asks for a confirmation before it switches the language.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/profile/ReactiveSettings.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
} // namespace Engine

namespace VT::MainMenuClasses::View {

class CustomDropDownItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _selectedImage;
    Engine::Ref<Engine::Text> _optionText;
    Engine::Ref<Engine::GameObject> _dividerImage;
    Engine::Event<void(int index)> OnItemClicked;
    int Index = 0;

    bool Selected() const { return _selected; }
    void Selected(bool value);
    bool IsLast() const { return _isLast; }
    void IsLast(bool value);
    void SetText(const std::string& text);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();

    Engine::Ref<Engine::Button> _button;
    bool _selected = false;
    bool _isLast = false;
    bool _listening = false;
};

class LanguageDropDown : public Engine::MonoBehaviour {
public:
    // The object template each option item is built from.
    std::string _itemTemplate;
    Engine::Ref<Engine::Transform> _itemsHolder;
    Engine::Ref<Engine::Text> _selectedOptionText;
    Engine::Ref<Engine::CanvasGroup> _itemsCanvasGroup;
    Engine::Event<void()> _onDropDownClicked;
    Engine::Event<void()> _onItemClicked;
    Engine::Event<void(int index)> OnValueChanged;
    // Language name to the key of its display name.
    std::unordered_map<std::string, std::string> LanguageDataList;
    std::vector<std::string> Options;

    int Value() const { return _selectedValueIndex; }
    void Value(int value);
    bool Opened() const { return _optionsShowed; }
    void SetView(int value);
    void AddOptions(const std::vector<std::string>* options);
    void ClearOptions();
    void HideDropDown();
    const std::vector<Engine::Ref<CustomDropDownItem>>& Items() const { return _items; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Opened(bool value);
    void OnClick();
    void OnItemClicked(int index);
    std::string DisplayName(std::size_t index) const;

    std::vector<Engine::Ref<CustomDropDownItem>> _items;
    Engine::Ref<Engine::Button> _button;
    int _selectedValueIndex = 0;
    bool _optionsShowed = false;
    bool _listening = false;
};

// The object template of a language item.
inline constexpr std::string_view LanguageItemTemplate = "Menu/Settings/LanguageItem";
void RegisterLanguageItemTemplate();

} // namespace VT::MainMenuClasses::View

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

class PushNotificationsSettingsWindow;

class MainSettings : public ReactiveSettings {
public:
    struct LanguageOptionData {
        std::string Id;
        std::string LocText;
    };

    Engine::Ref<LanguageDropDown> _languageDropdown;
    Engine::Ref<CustomToggle> _teamInviteToggle;
    Engine::Ref<CustomToggle> _cameraShuflToggle;
    Engine::Ref<CustomToggle> _notificationsVibroToggle;
    Engine::Ref<PushNotificationsSettingsWindow> _pushNotificationsSettings;
    std::vector<LanguageOptionData> _languageDataList;

    void InitValues();
    void OnHide() override;
    void SetDefaultValues();
    void OnPushNotificationsButtonClicked();
    void SetLanguage(const std::string& language);
    // The invite switch's handler: sends the flag when it differs from the profile's.
    void SaveOnServer(bool value);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartTask();

    bool _inviteConnected = false;
};

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
