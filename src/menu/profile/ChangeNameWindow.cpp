/*
 * Runs the nickname window, from its input and buttons to the price it shows, and builds its
 * objects in the menu canvas. ChangeNameWindow holds the logic: a text change is tested by
 * ChangeNameModel, and a press of the confirm sends the name through the model, whose callbacks
 * end in OnSuccess or OnFailed. ChangeNameWindowView shows the result: it listens to TextChanged
 * and TextTyped and is told when to open and close. The two flags set in Open decide whether the
 * change is free and whether the player may leave, and a success lifts the second one.
 */
#include "menu/profile/ChangeNameWindow.h"

#include "app/AnalyticsHub.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizedText.h"
#include "data/meta/TutorialStepServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/profile/ChangeNameModel.h"
#include "menu/profile/namefilter/ChangeNameFilter.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/TutorialAnalyticObserver.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <exception>

namespace VT::MainMenuClasses::Controller::ChangeNameWindowClasses {

using Model::ChangeNameWindowClasses::ChangeNameFilter;
using Model::ChangeNameWindowClasses::ChangeNameModel;
using Model::ChangeNameWindowClasses::ObsceneSpeech;
using Model::ChangeNameWindowClasses::StringComparison;
using Model::ChangeNameWindowClasses::StringExtensions;
using FilterResult = ChangeNameFilter::FilterResult;

namespace {

// A missing profile counts as no tutorial, so callers may pass the pointer unchecked.
bool HardTutorial(const std::shared_ptr<ProfileModel>& profile) { return profile && profile->HardTutorialIsActive(); }

} // namespace

// The first window to wake becomes the shared instance; a second one works but is not reachable
// through Instance(). OnDestroy clears the instance on the same condition, so the second window's
// end does not unregister the first.
void ChangeNameWindow::Awake() {
    if (!_instance->Get()) {
        *_instance = this;
    }
}

void ChangeNameWindow::Start() {
    ChangeNameModel* model = _changeNameModel.Get();
    // A tutorial window does not answer to a broken stored name. OnDestroy tests the same flag
    // before it unsubscribes, so _isTutorial must be set before Start and keep its value
    // afterwards.
    if (model && !_isTutorial) {
        model->FoundIncorrectName += {this, &ChangeNameWindow::DetectedIncorrectName};
    }
    if (Engine::InputField* input = _inputField.Get()) {
        input->setCharacterLimit(model ? model->MaxLength() : 0);
        // The validator sees single characters as they are entered, while OnTextChanged tests the
        // whole text that results.
        input->setOnValidateInput({this, &ChangeNameWindow::Validate});
        input->onValueChanged().AddListener({this, &ChangeNameWindow::OnTextChanged});
    }
    if (Engine::Button* button = _button.Get()) {
        button->onClick().AddListener({this, &ChangeNameWindow::OnConfirmClicked});
    }
    if (Engine::Button* random = _randomButton.Get()) {
        random->onClick().AddListener({this, &ChangeNameWindow::OnRandomClicked});
    }
    // Tells OnDestroy that there are handlers to remove. A window destroyed before its Start has
    // none.
    _connected = true;
    // This may still be null here; Open asks again when it is.
    _profile = Profile::Current();
}

void ChangeNameWindow::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    if (!_connected) {
        return;
    }
    if (ChangeNameModel* model = _changeNameModel.Get(); model && !_isTutorial) {
        model->FoundIncorrectName -= {this, &ChangeNameWindow::DetectedIncorrectName};
    }
    if (Engine::InputField* input = _inputField.Get()) {
        // The validator points into this window, and the input field may outlive it.
        input->setOnValidateInput(nullptr);
        input->onValueChanged().RemoveListener({this, &ChangeNameWindow::OnTextChanged});
    }
    if (Engine::Button* button = _button.Get()) {
        button->onClick().RemoveListener({this, &ChangeNameWindow::OnConfirmClicked});
    }
    if (Engine::Button* random = _randomButton.Get()) {
        random->onClick().RemoveListener({this, &ChangeNameWindow::OnRandomClicked});
    }
}

// Without a model or a filter the character passes unchanged; the full test in OnTextChanged and
// the one in SetName still follow.
char32_t ChangeNameWindow::Validate(const std::string& text, int index, char32_t added) {
    const ChangeNameModel* model = _changeNameModel.Get();
    const ChangeNameFilter* filter = model ? model->NameFilter() : nullptr;
    return filter ? filter->Validate(text, index, added) : added;
}

std::string ChangeNameWindow::InputText() const {
    const Engine::InputField* input = _inputField.Get();
    return input ? input->text() : std::string();
}

// Unlike the silent set in Open, this goes through the notifying setter, so OnTextChanged tests
// the new text and updates the window.
void ChangeNameWindow::SetInputText(const std::string& text) {
    if (Engine::InputField* input = _inputField.Get()) {
        input->setText(text);
    }
}

void ChangeNameWindow::SetConfirmInteractable(bool value) {
    if (Engine::Button* button = _button.Get()) {
        button->setInteractable(value);
    }
}

// The player's own opening: it can be closed, it is priced by the usual rule, and the field is
// filled beforehand only in the tutorial.
void ChangeNameWindow::Open() {
    Open(false, false, _isTutorial);
}

// Prepares one opening. forceToChange takes away the ways to leave, forcedToChangeName makes the
// change free, and haveStartValue puts a generated name in the field. The two forcing flags are
// independent and are kept for the later confirm and hide.
void ChangeNameWindow::Open(bool forceToChange, bool forcedToChangeName, bool haveStartValue) {
    if (!_profile) {
        _profile = Profile::Current();
    }
    _forcedToChangeName = forcedToChangeName;
    _dontQuitUntilCorrectNameIsSet = forceToChange;
    if (_tutorialSystem) {
        // Attempts are counted per opening; OnConfirmClicked adds one for each press.
        _tutorialSystem->ChangeNameAttempsCount(0);
    }
    if (View::ChangeNameWindowClasses::ChangeNameWindowView* view = _changeNameView.Get()) {
        view->OpenWindow(_profile, _forcedToChangeName);
    }
    ChangeNameModel* model = _changeNameModel.Get();
    // Generated even when the field starts empty, because OnSelect and OnSuccess compare the input
    // with the name generated last.
    _lastGeneratedNick = model ? model->GetRandomNickname() : std::string();
    if (Engine::InputField* input = _inputField.Get()) {
        // Set without the notification: the handler below runs once on the text either way.
        input->SetTextWithoutNotify(haveStartValue ? _lastGeneratedNick : std::string());
    }
    // Brings the confirm's alpha and the forbidden word label in line with the starting text, so
    // nothing is left over from the previous opening.
    OnTextChanged(InputText());
    if (forceToChange) {
        // A forced opening shows the forbidden word label although the field is empty.
        // OnTextChanged has just reported false for that empty text, so this call has to come
        // after it.
        TextChanged.Invoke(InputText(), true);
    }
    if (Engine::Button* close = _closeButton.Get()) {
        // Runs after the view's OpenWindow, which can hide the same button but does not show it
        // again. This line has the last word and also brings the button back at the next unforced
        // opening.
        close->gameObject().SetActive(!forceToChange);
    }
}

// The model found the stored name to break the rules: the window opens without a way out, free of
// charge and with an empty field.
void ChangeNameWindow::DetectedIncorrectName() {
    Open(true, true, false);
}

void ChangeNameWindow::OnTextChanged(const std::string& text) {
    const ChangeNameModel* model = _changeNameModel.Get();
    // Without a model there is nothing to test against, and the text counts as valid.
    const FilterResult result = model ? model->CanChange(text) : FilterResult::Valid;
    if (Engine::Image* image = _image.Get()) {
        Engine::Color color = image->color();
        // Only the picture is dimmed, to 0.6 for a refused name. The button still takes presses,
        // and such a press leads to the warning that explains the refusal.
        color.a = result == FilterResult::Valid ? AcceptedAlpha : RefusedAlpha;
        image->setColor(color);
    }
    const bool obscene = result == FilterResult::ContainsObscene;
    // Raised for an empty text too, so that the label goes off when the player clears the field.
    // TextTyped below is held back in that case.
    TextChanged.Invoke(text, obscene);
    if (text.empty()) {
        return;
    }
    TextTyped.Invoke();
    // During the hard tutorial a forbidden word is reported with the typed text as the branch. The
    // report repeats at each change that leaves such a word in the text.
    if (obscene && HardTutorial(_profile)) {
        if (Shell::TutorialAnalyticObserver* observer = Shell::TutorialAnalyticObserver::Instance()) {
            DataContainers::TutorialStepAnalyticsData step;
            step.TutorialType = "nickname";
            step.Branch = text;
            step.StepKey = "0";
            observer->UITutorialSendAnalytics(step);
        }
    }
}

// Clears a suggestion the player has not touched, so typing starts from an empty field. A text
// that differs from the last generated name is kept.
void ChangeNameWindow::OnSelect(const std::string& text) {
    if (text == _lastGeneratedNick) {
        SetInputText({});
    }
}

void ChangeNameWindow::SelectInputField() {
    if (Engine::InputField* input = _inputField.Get()) {
        // Done before the field is activated, so the suggestion is gone by the time the player can
        // type.
        if (_isTutorial) {
            OnSelect(input->text());
        }
        input->ActivateInputField();
    }
}

void ChangeNameWindow::OnRandomClicked() {
    ChangeNameModel* model = _changeNameModel.Get();
    // Remembered before it is shown, so the comparisons in OnSelect and OnSuccess refer to the
    // name now in the field.
    _lastGeneratedNick = model ? model->GetRandomNickname() : std::string();
    SetInputText(_lastGeneratedNick);
}

void ChangeNameWindow::OnConfirmClicked() {
    if (_tutorialSystem) {
        // Counted before the name is tested, so refused presses are included.
        _tutorialSystem->ChangeNameAttempsCount(_tutorialSystem->ChangeNameAttempsCount() + 1);
    }
    ChangeNameModel* model = _changeNameModel.Get();
    if (!model) {
        return;
    }
    // Switched off before the send: a second press cannot send the name again while the answer is
    // pending, and a callback that switches the button on is not overruled afterwards.
    SetConfirmInteractable(false);
    const std::string text = InputText();
    // The answer may come after the window is destroyed, so the callbacks hold a reference they
    // test instead of a bare pointer.
    const Engine::Ref<ChangeNameWindow> self(this);
    const FilterResult result = model->SetName(
        text, _forcedToChangeName,
        [self](const std::string& oldName) {
            if (ChangeNameWindow* window = self.Get()) {
                window->OnSuccess(oldName);
            }
        },
        [self](const std::string& key) {
            if (ChangeNameWindow* window = self.Get()) {
                window->OnFailed(key);
            }
        });
    // Valid means that the change was sent, not that it was accepted. The button stays off until
    // OnSuccess or OnFailed switches it on.
    if (result == FilterResult::Valid) {
        return;
    }
    SetConfirmInteractable(true);
    if (result == FilterResult::ContainsObscene) {
        std::string match;
        // The test is run again only to learn which word matched, for the report below.
        ObsceneSpeech::IsObscene(text, match);
        if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
            hub->LogEvent(IAnalyticsHub::KSTATS, "troubles",
                          {{"trouble_name", std::string("invalid_nickname")}, {"value", match}});
        }
        // A name with a forbidden word is wiped; one refused for another reason stays in the field
        // for the player to correct.
        SetInputText({});
    }
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, Localization::GetText(ChangeNameFilter::FilterResultToLocKey(result)),
                             Shell::WarningWindow::WarningType::MESSAGE, "ChangeNameWindow", nullptr, nullptr,
                             Shell::WarningWindow::WarningIcon::NONE, Shell::WarningWindow::WatningFont::Novarese);
    }
}

// Reports the change and closes the window. The input still holds the accepted name at this point,
// so it serves as the new name in the reports.
void ChangeNameWindow::OnSuccess(const std::string& oldName) {
    SetConfirmInteractable(true);
    // An exception from the reports is logged and goes no further, so the window still closes
    // after a change that has already succeeded.
    try {
        // For a first name the old one is left out of the report, since the player did not choose
        // it.
        const bool firstName = _profile && _profile->TutorialBigState().Value() == 1;
        if (HardTutorial(_profile) && _tutorialSystem) {
            // Letter case is ignored: a generated "Raven" confirmed as "raven" still counts as
            // generated.
            _tutorialSystem->UsedGeneratedName(StringExtensions::Equals(
                InputText(), _lastGeneratedNick, StringComparison::InvariantCultureIgnoreCase));
        }
        if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
            hub->LogEvent(IAnalyticsHub::KSTATS, "user_preference",
                          {{"preference_type", std::string("user_name")},
                           {"source", firstName ? std::string() : oldName},
                           {"target", InputText()}});
        }
    } catch (const std::exception& exception) {
        // C++ exceptions carry no stack trace; the line break stays where it would begin.
        KLogger::LogError(std::string(exception.what()) + "\n");
    }
    // Lifts the ban on leaving before the close, so ForcedMode() no longer reports a forced
    // change.
    _dontQuitUntilCorrectNameIsSet = false;
    if (View::ChangeNameWindowClasses::ChangeNameWindowView* view = _changeNameView.Get()) {
        view->CloseWindow();
    }
}

// The key is not read: whatever the reason, the confirm comes back, and a change that costs gems
// leads to the gem offer. A forced change is free, so it gets no offer.
void ChangeNameWindow::OnFailed(const std::string& /*key*/) {
    SetConfirmInteractable(true);
    if (_forcedToChangeName || !_lowCurrencyPresenter) {
        return;
    }
    // An unknown balance counts as zero, which makes the offer cover the full price.
    const int gems = _profile ? _profile->Gems().Value() : 0;
    const Engine::Ref<ChangeNameWindow> self(this);
    // The offer names the missing amount: with a price of 100 and 30 gems it asks for 70. Its
    // callback closes this window by force, if the window still exists.
    _lowCurrencyPresenter->ShowGemNotification(Requests::PlayerChangeNameRequest::ChangeNamePrice() - gems,
                                               "ChangeNameWindow", [self] {
                                                   if (ChangeNameWindow* window = self.Get()) {
                                                       window->HideWindow(true);
                                                   }
                                               });
}

void ChangeNameWindow::OpenStoreGems() {
    HideWindow(true);
}

// A forced hide closes at once, whatever CanHideWindow and the must-change flag say. An unforced
// one does nothing while CanHideWindow is false, and otherwise closes unless a correct name is
// still owed.
void ChangeNameWindow::HideWindow(bool forced) {
    View::ChangeNameWindowClasses::ChangeNameWindowView* view = _changeNameView.Get();
    if (forced) {
        if (view) {
            view->CloseWindow();
        }
        return;
    }
    if (!CanHideWindow) {
        return;
    }
    if (!_dontQuitUntilCorrectNameIsSet && view) {
        view->CloseWindow();
    }
    // Reached even when the window has to stay open, so the player can confirm again.
    SetConfirmInteractable(true);
}

} // namespace VT::MainMenuClasses::Controller::ChangeNameWindowClasses

namespace VT::MainMenuClasses::View::ChangeNameWindowClasses {

using Controller::ChangeNameWindowClasses::ChangeNameWindow;

void ChangeNameWindowView::Awake() {
    // The controller and the animator are looked up on the view's own object, so both must be
    // there before the view wakes.
    _changeNameWindow = gameObject().GetComponent<ChangeNameWindow>();
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    if (ChangeNameWindow* window = _changeNameWindow.Get()) {
        window->TextChanged += {this, &ChangeNameWindowView::OnTextChanged};
        window->TextTyped += {this, &ChangeNameWindowView::OnTextTyped};
    }
}

void ChangeNameWindowView::OnDestroy() {
    if (ChangeNameWindow* window = _changeNameWindow.Get()) {
        window->TextChanged -= {this, &ChangeNameWindowView::OnTextChanged};
        window->TextTyped -= {this, &ChangeNameWindowView::OnTextTyped};
    }
}

// The label follows the flag alone. That lets Open switch it on for a forced opening whose text is
// empty.
void ChangeNameWindowView::OnTextChanged(const std::string& /*text*/, bool obscene) {
    if (Engine::Text* label = _obsceneNameLabel.Get()) {
        label->gameObject().SetActive(obscene);
    }
}

void ChangeNameWindowView::OnTextTyped() {
    _onTextTyped.Invoke();
}

// Chooses between the price and the free caption, then shows the window. A player who has not
// changed the name yet pays nothing; after the first change the price applies unless the change is
// forced.
void ChangeNameWindowView::OpenWindow(const std::shared_ptr<ProfileModel>& profile, bool forcedToChangeName) {
    const bool changed = profile && profile->NameIsChanged;
    const bool paid = changed && !forcedToChangeName;
    const bool free = !changed || forcedToChangeName || HardTutorialOf(profile);
    _showGemsContainer = paid;
    // The object lists may hold empty or destroyed references, which are passed over.
    for (const auto& object : _priceTextObjects) {
        if (object) {
            object->SetActive(paid);
        }
    }
    for (const auto& object : _freeTextObjects) {
        if (object) {
            object->SetActive(free);
        }
    }
    if (forcedToChangeName) {
        for (const auto& object : _hideInForceChangeNameMode) {
            if (object) {
                object->SetActive(false);
            }
        }
    }
    if (Engine::Text* price = _buttonPriceText.Get(); price && paid) {
        // If the localized text cannot be formatted with the price, the bare number is shown: a
        // price of 100 then reads "100".
        price->setText(TryFormatValues(Localization::GetText(_priceTextFormat),
                                       Requests::PlayerChangeNameRequest::ChangeNamePrice())
                           .value_or(std::to_string(Requests::PlayerChangeNameRequest::ChangeNamePrice())));
    }
    HandleGemsContainer();
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (_animator) {
        _animator->ShowWindow();
    }
    _open = true;
}

bool ChangeNameWindowView::HardTutorialOf(const std::shared_ptr<ProfileModel>& profile) {
    return profile && profile->HardTutorialIsActive();
}

void ChangeNameWindowView::CloseWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    _open = false;
}

// Applies the flag that OpenWindow stored, so it can be called again without knowing the profile
// or the mode.
void ChangeNameWindowView::HandleGemsContainer() {
    if (Engine::GameObject* gems = _gemsContainer.Get()) {
        gems->SetActive(_showGemsContainer);
    }
}

namespace {

// With a key the text is localized by its own component; without one it stays empty for the code
// to fill, as for the input and the price.
Engine::Text& AddLabel(Engine::GameObject& parent, const char* name, const std::string& key = {}) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    auto* text = object.AddComponent<Engine::Text>();
    if (!key.empty()) {
        object.AddComponent<LocalizedText>(key);
    }
    return *text;
}

// The image gives the button an area to press. Without a key no caption is made, and the caller
// adds its own.
Engine::Button& AddButton(Engine::GameObject& parent, const char* name, const std::string& key = {}) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    if (!key.empty()) {
        AddLabel(object, "Text", key);
    }
    return *button;
}

} // namespace

// Builds the model, the window and the view and connects them through their public references.
// Only the inner Window object is switched on and off: the holder stays active, so the controller
// keeps listening for a broken stored name while nothing is visible.
ChangeNameWindow& AddChangeNameWindow(Engine::GameObject& menuCanvas) {
    using Model::ChangeNameWindowClasses::ChangeNameFilter;
    using Model::ChangeNameWindowClasses::ChangeNameModel;

    Engine::GameObject& modelObject = Engine::CreateUIChild(menuCanvas, "ChangeNameModel");
    auto* model = modelObject.AddComponent<ChangeNameModel>();
    model->_nameFilter = modelObject.AddComponent<ChangeNameFilter>();

    Engine::GameObject& holder = Engine::CreateUIChild(menuCanvas, "ChangeNameWindow");
    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    window.SetActive(false);
    // Each control its own place: stacked at one point the later ones would take the confirm's taps.
    Engine::PinToParent(window, {0.5F, 0.5F}, {640.0F, 400.0F});
    auto* animator = holder.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = window.AddComponent<Engine::CanvasGroup>();
    auto* controller = holder.AddComponent<ChangeNameWindow>();
    controller->_changeNameModel = model;
    // The search includes inactive children, since the offer is normally hidden. When none is
    // found the pointer is null, and OnFailed skips the offer.
    controller->_lowCurrencyPresenter = menuCanvas.GetComponentInChildren<Shop::LowCurrencyPresenter>(true);
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;

    Engine::PinToParent(AddLabel(window, "Header", "UI_PROFILE_NAME_TXT_HEADER").gameObject(), {0.5F, 1.0F},
                        {500.0F, 60.0F});
    Engine::GameObject& inputObject = Engine::CreateUIChild(window, "NameInput");
    Engine::PinToParent(inputObject, {0.5F, 0.6F}, {560.0F, 80.0F});
    inputObject.AddComponent<Engine::Image>();
    auto* input = inputObject.AddComponent<Engine::InputField>();
    input->setTextComponent(&AddLabel(inputObject, "Text"));
    controller->_inputField = input;

    // Made without a caption: the free text and the price below are two children, and OpenWindow
    // switches them.
    Engine::Button& confirm = AddButton(window, "ConfirmButton");
    Engine::PinToParent(confirm.gameObject(), {1.0F, 0.0F}, {280.0F, 90.0F});
    controller->_button = &confirm;
    controller->_image = confirm.gameObject().GetComponent<Engine::Image>();
    Engine::Text& free = AddLabel(confirm.gameObject(), "Free", "UI_PROFILE_NAME_BTN_FREE");
    // The price text has a parent of its own, so the whole group is switched through one entry in
    // _priceTextObjects.
    Engine::GameObject& priced = Engine::CreateUIChild(confirm.gameObject(), "Price");
    Engine::Text& price = AddLabel(priced, "Text");
    controller->_randomButton = &AddButton(window, "RandomButton", "UI_PROFILE_NAME_BTN_RANDOM");
    Engine::PinToParent(controller->_randomButton->gameObject(), {0.0F, 0.0F}, {280.0F, 90.0F});
    Engine::Button& close = AddButton(window, "CloseButton");
    Engine::PinToParent(close.gameObject(), {1.0F, 1.0F}, {70.0F, 70.0F});
    // HideWindow is overloaded, and the cast picks the version without arguments. That is the
    // unforced hide, which respects the must-change flag.
    close.onClick().AddListener({controller, static_cast<void (ChangeNameWindow::*)()>(&ChangeNameWindow::HideWindow)});
    controller->_closeButton = &close;
    Engine::Text& obscene = AddLabel(window, "ObsceneName", "ID_WORDFILTER_NOTIFY_NICKNAME");
    obscene.gameObject().SetActive(false);
    Engine::PinToParent(obscene.gameObject(), {0.5F, 0.35F}, {560.0F, 50.0F});
    Engine::GameObject& gems = Engine::CreateUIChild(window, "Gems");
    gems.SetActive(false);

    // Added after the controller and the animator, because its Awake looks for both on this
    // object.
    auto* view = holder.AddComponent<ChangeNameWindowView>();
    controller->_changeNameView = view;
    view->_window = &window;
    view->_buttonPriceText = &price;
    view->_obsceneNameLabel = &obscene;
    view->_freeTextObjects = {&free.gameObject()};
    view->_priceTextObjects = {&priced};
    // The close button is also held by the controller, which sets its final state once the view
    // has opened.
    view->_hideInForceChangeNameMode = {&close.gameObject()};
    view->_gemsContainer = &gems;
    return *controller;
}

} // namespace VT::MainMenuClasses::View::ChangeNameWindowClasses
