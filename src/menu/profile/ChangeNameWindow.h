#pragma once

// The nickname change window: the input with the generated names, the confirm that sends the change, the
// refusals as toasts and, for a paid change without the gems, the gem offer. Opened by force, free and without
// a way to close, when the stored nickname breaks the rules.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/RegisteringPanelController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
} // namespace Engine

namespace VT {
class ProfileModel;
}

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenu {
class IChangeNameTutorial;
}

namespace VT::Shop {
class ILowCurrencyPresenter;
}

namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses {
class ChangeNameModel;
}

namespace VT::MainMenuClasses::View::ChangeNameWindowClasses {
class ChangeNameWindowView;
}

namespace VT::MainMenuClasses::Controller::ChangeNameWindowClasses {

class ChangeNameWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    static constexpr float AcceptedAlpha = 1.0F;
    static constexpr float RefusedAlpha = 0.6F;

    static ChangeNameWindow* Instance() { return _instance->Get(); }

    Shop::ILowCurrencyPresenter* _lowCurrencyPresenter = nullptr;
    Engine::Ref<Model::ChangeNameWindowClasses::ChangeNameModel> _changeNameModel;
    Engine::Ref<View::ChangeNameWindowClasses::ChangeNameWindowView> _changeNameView;
    Engine::Ref<Engine::InputField> _inputField;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Button> _randomButton;
    Engine::Ref<Engine::Button> _closeButton;
    Engine::Ref<Engine::Image> _image;
    bool _isTutorial = false;
    bool CanHideWindow = true;
    // The tutorial's nickname counts; the live tutorial presenter's unless set, none while no tutorial runs.
    MainMenu::IChangeNameTutorial* _tutorialSystem = nullptr;
    // Closes the profile window open behind this one, when the player leaves for the store's gems.
    std::function<void()> _closeCurrentProfileWindow;

    // (text, holds a forbidden word) after each input change.
    Engine::Event<void(const std::string& text, bool obscene)> TextChanged;
    // The player typed a non-empty text.
    Engine::Event<void()> TextTyped;

    void Open();
    void Open(bool forceToChange, bool forcedToChangeName, bool haveStartValue);
    bool CanBeHided() const override { return true; }
    void HideWindow() override { HideWindow(false); }
    void HideWindow(bool forced);
    void SelectInputField();
    void OpenStoreGems();

    bool ForcedMode() const { return _dontQuitUntilCorrectNameIsSet; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DetectedIncorrectName();
    void OnTextChanged(const std::string& text);
    void OnSelect(const std::string& text);
    void OnRandomClicked();
    void OnConfirmClicked();
    void OnSuccess(const std::string& oldName);
    void OnFailed(const std::string& key);
    char32_t Validate(const std::string& text, int index, char32_t added);
    void SetConfirmInteractable(bool value);
    std::string InputText() const;
    void SetInputText(const std::string& text);
    MainMenu::IChangeNameTutorial* TutorialSystem() const;

    static inline Engine::PerWorld<Engine::Ref<ChangeNameWindow>> _instance;
    std::shared_ptr<ProfileModel> _profile;
    bool _dontQuitUntilCorrectNameIsSet = false;
    bool _forcedToChangeName = false;
    std::string _lastGeneratedNick;
    bool _connected = false;
};

} // namespace VT::MainMenuClasses::Controller::ChangeNameWindowClasses

namespace VT::MainMenuClasses::View::ChangeNameWindowClasses {

class ChangeNameWindowView : public Engine::MonoBehaviour {
public:
    // The visible part, active while open.
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::Text> _buttonPriceText;
    std::string _priceTextFormat = "UI_PROFILE_NAME_BTN_PRICE";
    // The gem balance in the gem box, kept current by the menu's coin mirror.
    Engine::Ref<Engine::Text> _gemsCountText;
    Engine::Ref<Engine::Text> _obsceneNameLabel;
    std::vector<Engine::Ref<Engine::GameObject>> _freeTextObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _priceTextObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _hideInForceChangeNameMode;
    Engine::Ref<Engine::GameObject> _gemsContainer;
    Engine::Event<void()> _onTextTyped;

    void OpenWindow(const std::shared_ptr<ProfileModel>& profile, bool forcedToChangeName);
    void CloseWindow();
    void HandleGemsContainer();
    bool IsOpen() const { return _open; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTextChanged(const std::string& text, bool obscene);
    void OnTextTyped();
    static bool HardTutorialOf(const std::shared_ptr<ProfileModel>& profile);

    Engine::Ref<Controller::ChangeNameWindowClasses::ChangeNameWindow> _changeNameWindow;
    Shell::IWindowAnimator* _animator = nullptr;
    bool _showGemsContainer = false;
    bool _open = false;
};

// The model with its filter and the window, hidden until opened, under the menu's canvas.
Controller::ChangeNameWindowClasses::ChangeNameWindow& AddChangeNameWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenuClasses::View::ChangeNameWindowClasses
