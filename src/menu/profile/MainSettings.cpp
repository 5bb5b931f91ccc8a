/*
 * Builds the language list from item objects and ties the list and the panel's switches to
 * localization, the game settings and the player's profile. A click travels from an item to its
 * list, through a confirmation dialog, into LanguageDropDown::Value, whose OnValueChanged event
 * brings the panel to SetLanguage. Items know no language themselves, only an Index into the
 * list's Options, so Options and the item indexes have to stay in step. MainSettings fills the
 * list and the switches before it attaches its handlers, and it leaves the invite switch alone
 * until a profile is present.
 */
#include "menu/profile/MainSettings.h"

#include "app/DialogWindowSystem.h"
#include "app/settings/GlobalSettings.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/profile/CustomToggle.h"
#include "menu/profile/PreferenceEvent.h"
#include "menu/profile/PushNotificationsSettingsWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ProfileFlagOperations.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace VT::MainMenuClasses::View {

// Looks for the button on the item's own object; without one, Start attaches nothing and clicks
// don't reach the list.
void CustomDropDownItem::Awake() {
    _button = gameObject().GetComponent<Engine::Button>();
}

void CustomDropDownItem::Start() {
    if (Engine::Button* button = _button.Get()) {
        button->onClick().AddListener({this, &CustomDropDownItem::OnClick});
        // Records that the listener is attached, so that OnDestroy removes only what Start added,
        // even for an item destroyed before it started.
        _listening = true;
    }
}

void CustomDropDownItem::OnDestroy() {
    if (Engine::Button* button = _button.Get(); button && _listening) {
        button->onClick().RemoveListener({this, &CustomDropDownItem::OnClick});
    }
    _listening = false;
}

void CustomDropDownItem::OnClick() {
    OnItemClicked.Invoke(Index);
}

// The flag is stored even when there is no image to show it, so the getter doesn't depend on the
// visuals.
void CustomDropDownItem::Selected(bool value) {
    _selected = value;
    if (Engine::GameObject* image = _selectedImage.Get()) {
        image->SetActive(value);
    }
}

// The divider separates an item from the next one, so the last item hides its own.
void CustomDropDownItem::IsLast(bool value) {
    _isLast = value;
    if (Engine::GameObject* divider = _dividerImage.Get()) {
        divider->SetActive(!value);
    }
}

void CustomDropDownItem::SetText(const std::string& text) {
    if (Engine::Text* label = _optionText.Get()) {
        label->setText(text);
    }
}

void RegisterLanguageItemTemplate() {
    Engine::ObjectTemplates::Register(std::string(LanguageItemTemplate), [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>();
        root.AddComponent<Engine::Image>();
        root.AddComponent<Engine::Button>();
        Engine::GameObject& selected = Engine::CreateUIChild(root, "Selected");
        selected.AddComponent<Engine::Image>();
        // Matches the item's initial _selected of false; SetView turns the highlight on for the
        // chosen item.
        selected.SetActive(false);
        Engine::GameObject& label = Engine::CreateUIChild(root, "Label");
        Engine::GameObject& divider = Engine::CreateUIChild(root, "Divider");
        divider.AddComponent<Engine::Image>();
        // Added after the Button, because the item's Awake looks the button up on this same
        // object. The image, text and divider are on child objects and are handed over directly.
        auto* item = root.AddComponent<CustomDropDownItem>();
        item->_selectedImage = &selected;
        item->_optionText = label.AddComponent<Engine::Text>();
        item->_dividerImage = &divider;
    });
}

void LanguageDropDown::Awake() {
    _button = gameObject().GetComponent<Engine::Button>();
}

void LanguageDropDown::Start() {
    if (Engine::Button* button = _button.Get()) {
        button->onClick().AddListener({this, &LanguageDropDown::OnClick});
        _listening = true;
    }
}

void LanguageDropDown::OnDestroy() {
    if (Engine::Button* button = _button.Get(); button && _listening) {
        button->onClick().RemoveListener({this, &LanguageDropDown::OnClick});
    }
    _listening = false;
    // The items may outlive the list, so each live one drops its handler here; otherwise a later
    // click would call into a destroyed object.
    for (const Engine::Ref<CustomDropDownItem>& item : _items) {
        if (CustomDropDownItem* live = item.Get()) {
            live->OnItemClicked -= {this, &LanguageDropDown::OnItemClicked};
        }
    }
}

// The items stay active while the list is closed and only turn transparent. Raycasts have to be
// switched along with the alpha, since an invisible group would otherwise still catch clicks.
void LanguageDropDown::Opened(bool value) {
    if (Engine::CanvasGroup* group = _itemsCanvasGroup.Get()) {
        group->setAlpha(value ? 1.0F : 0.0F);
        group->setBlocksRaycasts(value);
    }
    _optionsShowed = value;
}

void LanguageDropDown::OnClick() {
    Opened(!_optionsShowed);
    // Raised after the state has flipped, so a listener that asks Opened() gets the new state.
    _onDropDownClicked.Invoke();
}

void LanguageDropDown::HideDropDown() {
    if (_optionsShowed) {
        Opened(false);
    }
}

// Goes from index to language name in Options, then to a text key in LanguageDataList, then to the
// text in the current language. An index past the end or a language without a key gives an empty
// string.
std::string LanguageDropDown::DisplayName(std::size_t index) const {
    if (index >= Options.size()) {
        return {};
    }
    const auto found = LanguageDataList.find(Options[index]);
    return found == LanguageDataList.end() ? std::string() : Localization::GetText(found->second);
}

// Refreshes the highlight and the caption without storing the value or raising an event, so
// SetLanguage can call it from inside OnValueChanged without a loop. A value of -1 matches no
// item: all highlights go off and the caption keeps its previous text.
void LanguageDropDown::SetView(int value) {
    for (const Engine::Ref<CustomDropDownItem>& item : _items) {
        if (CustomDropDownItem* live = item.Get()) {
            live->Selected(live->Index == value);
        }
    }
    if (Engine::Text* label = _selectedOptionText.Get(); label && value >= 0) {
        label->setText(DisplayName(static_cast<std::size_t>(value)));
    }
}

void LanguageDropDown::Value(int value) {
    // Stored before the event, because the panel's handler reads Value() back while it redraws the
    // caption.
    _selectedValueIndex = value;
    // The event comes before the texts are rebuilt: its handler switches the localization
    // language, and DisplayName below must already read from the new one. It is raised even when
    // the value is unchanged.
    OnValueChanged.Invoke(value);
    Opened(false);
    SetView(value);
    for (const Engine::Ref<CustomDropDownItem>& item : _items) {
        if (CustomDropDownItem* live = item.Get()) {
            live->SetText(DisplayName(static_cast<std::size_t>(live->Index)));
        }
    }
}

void LanguageDropDown::OnItemClicked(int index) {
    _onItemClicked.Invoke();
    Opened(false);
    // Choosing the current language again just closes the list, without a dialog.
    if (index == _selectedValueIndex) {
        return;
    }
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return;
    }
    // The dialog can stay open longer than the list exists, so its button holds a Ref and checks
    // it when clicked, rather than capturing this. The selection changes only through that button;
    // cancelling leaves the old value in place.
    const Engine::Ref<LanguageDropDown> self(this);
    dialogs->Builder()
        .SetType("LanguageChange")
        .SetCaption(Localization::GetText("UI_SETTINGS_MAIN_TXT_LANGSWITCH_HEADER"))
        .SetHasClose(true)
        .SetContent(Localization::GetText("UI_SETTINGS_MAIN_TXT_LANGSWITCH_INFO"))
        .SetButton(Localization::GetText("UI_SETTINGS_MAIN_BTN_LANGSWITCH_CANCEL"), DialogWindowButtonType::Red,
                   [](DialogWindow&) {})
        .SetButton(Localization::GetText("UI_SETTINGS_MAIN_BTN_LANGSWITCH_YES"), DialogWindowButtonType::Blue,
                   [self, index](DialogWindow&) {
                       if (LanguageDropDown* list = self.Get()) {
                           list->Value(index);
                       }
                   })
        .Show();
}

// Appends to the present options, without a check for duplicates. A null pointer is logged and
// ends the call; an empty vector is logged too but passes through harmlessly, as there is nothing
// to append.
void LanguageDropDown::AddOptions(const std::vector<std::string>* options) {
    if (!options || options->empty()) {
        KLogger::LogException(std::logic_error("Options are empty"));
        if (!options) {
            return;
        }
    }
    Options.insert(Options.end(), options->begin(), options->end());
    Engine::Transform* holder = _itemsHolder.Get();
    // Starts after the items already built. With 3 items present and 2 options added, i runs over
    // 3 and 4; item 4 becomes the last, and the loop at the end turns the divider of item 2 back
    // on.
    for (std::size_t i = _items.size(); i < Options.size(); ++i) {
        Engine::GameObject* object = Engine::Object::Instantiate(_itemTemplate, holder);
        CustomDropDownItem* item = object ? object->GetComponent<CustomDropDownItem>() : nullptr;
        // A template that can't be built, or has no CustomDropDownItem, costs its option only the
        // visible item; the option itself stays in Options.
        if (!item) {
            continue;
        }
        object->SetActive(true);
        item->Index = static_cast<int>(i);
        item->IsLast(i + 1 == Options.size());
        item->SetText(DisplayName(i));
        item->OnItemClicked += {this, &LanguageDropDown::OnItemClicked};
        _items.emplace_back(item);
    }
    // An item added earlier is no longer the last one.
    for (const Engine::Ref<CustomDropDownItem>& item : _items) {
        if (CustomDropDownItem* live = item.Get()) {
            live->IsLast(static_cast<std::size_t>(live->Index) + 1 == Options.size());
        }
    }
}

void LanguageDropDown::ClearOptions() {
    Options.clear();
    for (const Engine::Ref<CustomDropDownItem>& item : _items) {
        if (CustomDropDownItem* live = item.Get()) {
            // Detached before the destruction is requested, so the item can't call back into the
            // list during whatever remains of its life.
            live->OnItemClicked -= {this, &LanguageDropDown::OnItemClicked};
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    _items.clear();
}

} // namespace VT::MainMenuClasses::View

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

void MainSettings::Start() {
    StartCoroutine(StartTask());
}

Engine::Task<> MainSettings::StartTask() {
    if (LanguageDropDown* list = _languageDropdown.Get()) {
        list->ClearOptions();
        // The name table has to be filled before AddOptions, which asks DisplayName for each
        // item's text. If an Id occurs twice, emplace keeps the first entry.
        list->LanguageDataList.clear();
        for (const LanguageOptionData& option : _languageDataList) {
            list->LanguageDataList.emplace(option.Id, option.LocText);
        }
        list->AddOptions(&Localization::AvaibleLanguages());
    }
    // Runs before the handler below is attached, so showing the stored language at startup neither
    // switches the language nor logs a preference change.
    InitValues();
    if (LanguageDropDown* list = _languageDropdown.Get()) {
        const Engine::Ref<MainSettings> self(this);
        list->OnValueChanged += [self](int index) {
            MainSettings* panel = self.Get();
            LanguageDropDown* dropdown = panel ? panel->_languageDropdown.Get() : nullptr;
            // The range check also rejects the -1 that InitValues passes when the game language is
            // not among the options.
            if (dropdown && index >= 0 && static_cast<std::size_t>(index) < dropdown->Options.size()) {
                panel->SetLanguage(dropdown->Options[static_cast<std::size_t>(index)]);
            }
        };
    }
    // The profile may arrive later than the panel; the language list and the local switches
    // already work during the wait.
    Engine::WaitUntil profileHeld([] { return Profile::Current() != nullptr; });
    co_await profileHeld;
    if (CustomToggle* invite = _teamInviteToggle.Get()) {
        // Set before the handler is attached, so this first fill can't reach SaveOnServer.
        invite->Value(Profile::Current()->AllowsSendInvite);
        invite->OnValueChanged += {this, &MainSettings::SaveOnServer};
        _inviteConnected = true;
    }
}

void MainSettings::OnDestroy() {
    if (LanguageDropDown* list = _languageDropdown.Get()) {
        // The language handler is a lambda rather than an object and method pair, so the whole
        // handler list is emptied, including handlers added by others.
        list->OnValueChanged.Clear();
    }
    if (CustomToggle* invite = _teamInviteToggle.Get(); invite && _inviteConnected) {
        invite->OnValueChanged -= {this, &MainSettings::SaveOnServer};
    }
    _inviteConnected = false;
}

void MainSettings::InitValues() {
    GlobalSettings* settings = GlobalSettings::Instance();
    if (LanguageDropDown* list = _languageDropdown.Get()) {
        const std::string language = GlobalGameSettings::GameLanguage();
        const auto found = std::ranges::find(list->Options, language);
        // The position in Options is the list's value: with the game language third in the list,
        // found - begin is 2. The list is set even when there is no GlobalSettings instance; only
        // the switches below need one.
        list->Value(found == list->Options.end() ? -1 : static_cast<int>(found - list->Options.begin()));
    }
    if (!settings) {
        return;
    }
    Show(_notificationsVibroToggle, settings->GameSettings().PushNotificationsVibro());
    Show(_cameraShuflToggle, settings->GameSettings().CameraShufl());
}

// Reads the switch itself and ignores the argument, so it can serve both as the event handler and
// as a plain call. Without a difference from the profile no request is made.
void MainSettings::SaveOnServer(bool /*value*/) {
    const CustomToggle* invite = _teamInviteToggle.Get();
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (!invite || !profile || invite->Value() == profile->AllowsSendInvite) {
        return;
    }
    auto change = std::make_shared<Requests::PlayerChangeAllowsSendInviteRequest>();
    change->AllowSendInvite = invite->Value();
    change->Execute();
}

void MainSettings::OnHide() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        GlobalGameSettings& game = settings->GameSettings();
        game.PushNotificationsVibro(Read(_notificationsVibroToggle, game.PushNotificationsVibro()));
        game.CameraShufl(Read(_cameraShuflToggle, game.CameraShufl()));
    }
}

void MainSettings::SetLanguage(const std::string& language) {
    // Has to be read before the switch, since the log entry needs both the old and the new
    // language.
    const std::string previous = Localization::GetLanguage();
    Localization::SetLanguage(language);
    if (LanguageDropDown* list = _languageDropdown.Get()) {
        // The caption was written in the old language; setting the list's own value again fetches
        // it anew.
        list->SetView(list->Value());
    }
    LogPreferenceChange("language", previous, language, std::nullopt);
}

void MainSettings::OnPushNotificationsButtonClicked() {
    if (PushNotificationsSettingsWindow* window = _pushNotificationsSettings.Get()) {
        window->gameObject().SetActive(true);
        window->Open();
    }
}

void MainSettings::SetDefaultValues() {
    // InitValues doesn't touch the invite switch, so this value lasts until SaveOnServer compares
    // it with the profile below.
    Show(_teamInviteToggle, true);
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->GameSettings().ResetToDefault();
    }
    if (PushNotificationsSettingsWindow* window = _pushNotificationsSettings.Get()) {
        window->InitValues();
    }
    // Must follow the reset, as it copies the settings into the controls. It also sets the list's
    // value again, so once the startup handler is attached SetLanguage runs here too.
    InitValues();
    SaveOnServer(true);
}

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
