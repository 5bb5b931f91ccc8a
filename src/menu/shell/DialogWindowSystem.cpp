/*
 * Builds dialogs from a builder's description and takes them through showing, button presses and
 * closing. Setup instantiates the window template, lists the dialog, initialises it and then adds
 * its content elements in order; showing it is a separate step, through the queue or directly. A
 * press runs OnButtonClick, which may hide the dialog before calling the button's action. Hiding
 * either deactivates a reused dialog or hands it to Close, which takes it off the list, plays the
 * hide animation and destroys it after a delay. Listed references can go dead, so loops over them
 * check each one.
 */
#include "menu/shell/DialogWindowSystem.h"

#include "app/AnalyticsHub.h"
#include "app/Telemetry.h"
#include "core/scene/ExtendedButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/DialogWindowContent.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "profile/model/DailyQuestModels.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace VT::Shell {

namespace {

// Null means either that nothing was instantiated or that the object has no T, so callers need a
// single check.
template <class T> T* Instantiated(const std::string& path, Engine::Transform* parent) {
    Engine::GameObject* made = Engine::Object::Instantiate(path, parent, false);
    return made ? made->GetComponent<T>() : nullptr;
}

} // namespace

// ---- TextButton ----

void TextButton::Awake() {
    _button = gameObject().GetComponent<VT::ExtendedButton>();
}

VT::ExtendedButton* TextButton::Button() {
    // Initialize asks for the button straight after instantiation, so the lookup is repeated here
    // in case Awake hasn't stored it yet.
    if (!_button.Get()) {
        _button = gameObject().GetComponent<VT::ExtendedButton>();
    }
    return _button.Get();
}

// ---- DialogWindow ----

void DialogWindow::Awake() {
    Animator = gameObject().GetComponent<IWindowAnimator>();
}

void DialogWindow::OnEnable() {
    if (Engine::GameObject* close = _closeButton.Get()) {
        if (auto* button = close->GetComponent<Engine::Button>()) {
            // OnDisable takes this listener off again; without that pairing a reused dialog
            // switched off and on would handle one click twice.
            button->onClick().AddListener({this, &DialogWindow::OnCloseClicked});
        }
    }
}

void DialogWindow::OnDisable() {
    if (Engine::GameObject* close = _closeButton.Get()) {
        if (auto* button = close->GetComponent<Engine::Button>()) {
            button->onClick().RemoveListener({this, &DialogWindow::OnCloseClicked});
        }
    }
}

void DialogWindow::TryShow() {
    if (WaitingDialogWindowsManager* queue = WaitingDialogWindowsManager::Instance()) {
        queue->AddWindow(*this);
    }
}

void DialogWindow::ShowWindow() {
    gameObject().SetActive(true);
    TakeBlurredBackground();
    if (Animator) {
        Animator->ShowWindow();
    }
    _opened = true;
}

void DialogWindow::TakeBlurredBackground() {
    // _blur is looked at only with HasBlur set, since Initialize destroys that object otherwise.
    Engine::GameObject* blur = HasBlur ? _blur.Get() : nullptr;
    TakeBlur* take = blur ? blur->GetComponent<TakeBlur>() : nullptr;
    const BlurImageGenerator* generator = BlurImageGenerator::Instance();
    const RegisteringPanelController* registry = RegisteringPanelController::Instance();
    // The list has to hold a window, or the layer below would be -1; with three windows listed it
    // is 2.
    if (!take || !generator || !generator->Initialized || !registry || registry->OpenedWindowsList().empty()) {
        return;
    }
    // Its stacking layer: the windows open under it, each of which has its own picture.
    take->GetBlurredTexture(static_cast<int>(registry->OpenedWindowsList().size()) - 1);
}

// Has to run before the content is added, because AddScrollingText sizes its block by _hasButtons,
// which is set at the end here.
void DialogWindow::Initialize(const DialogWindowBuilder& builder) {
    Type = builder.Type();
    Caption = builder.Caption();
    Content = builder.Contents();
    HasClose = builder.HasClose();
    HasBlur = builder.HasBlur();
    HasBlocking = builder.HasBlocking();
    Reuse = builder.Reuse();
    CloseAction = builder.CloseAction();
    Buttons = builder.Buttons();

    if (Engine::Text* title = _titleText.Get()) {
        title->setText(Caption);
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setInteractable(true);
    }
    if (Engine::GameObject* close = _closeButton.Get()) {
        close->SetActive(HasClose);
    }
    if (Engine::GameObject* blocker = _blockerButton.Get()) {
        if (auto* button = blocker->GetComponent<Engine::Selectable>()) {
            button->setInteractable(HasClose);
        }
    }
    _reuse = Reuse;

    const DialogWindowSystem* system = DialogWindowSystem::Current();
    for (std::size_t index = 0; index < Buttons.size(); ++index) {
        const DialogWindowButton& spec = Buttons[index];
        const auto type = static_cast<int>(spec.Type);
        // A type outside 0 to 3 has no template and is skipped, so _buttons can be shorter than
        // Buttons. With types 5 and 1 only the second gets a view: Press(0) clicks it, and its
        // listener carries index 1 to find the right entry in Buttons.
        if (!system || type < 0 || type > 3) {
            continue;
        }
        auto* view =
            Instantiated<TextButton>(system->_templates.Buttons[static_cast<std::size_t>(type)], _buttonsRoot.Get());
        if (!view) {
            continue;
        }
        if (Engine::Text* caption = view->Caption()) {
            caption->setText(spec.Caption);
        }
        if (VT::ExtendedButton* button = view->Button()) {
            // The listener holds a Ref and an index, not a pointer to the entry: the dialog may be
            // gone by the time of the click, and a later Initialize replaces Buttons.
            button->onClick().AddListener([self = Engine::Ref<DialogWindow>(this), index] {
                if (DialogWindow* dialog = self.Get(); dialog && index < dialog->Buttons.size()) {
                    dialog->OnButtonClick(dialog->Buttons[index]);
                }
            });
        }
        if (Engine::GameObject* glow = view->Glow()) {
            glow->SetActive(spec.WithGlow);
        }
        _buttons.emplace_back(view);
    }

    // Destroyed and not just hidden, so both stay gone for the rest of this dialog's life.
    if (!HasBlocking) {
        Engine::Object::Destroy(_blockerButton.Get());
    }
    if (!HasBlur) {
        Engine::Object::Destroy(_blur.Get());
    }
    _hasButtons = !_buttons.empty();
    _hasClose = HasClose;
}

void DialogWindow::AddText(const std::string& text) {
    const DialogWindowSystem* system = DialogWindowSystem::Current();
    if (auto* block = system
                          ? Instantiated<DialogWindowContent_Text>(system->_templates.ContentText, _contentHolder.Get())
                          : nullptr) {
        block->Initialize(text);
    }
}

void DialogWindow::AddBasementText(const BasementText& text) {
    const DialogWindowSystem* system = DialogWindowSystem::Current();
    if (auto* block = system ? Instantiated<DialogWindowContent_Text>(system->_templates.BasementText,
                                                                      _basementContentHolder.Get())
                             : nullptr) {
        block->Initialize(text.Text);
    }
}

void DialogWindow::AddScrollingText(const ScrollingText& text) {
    const DialogWindowSystem* system = DialogWindowSystem::Current();
    auto* block =
        system ? Instantiated<DialogWindowContent_ScrollingText>(system->_templates.ScrollingText, _contentHolder.Get())
               : nullptr;
    if (!block) {
        return;
    }
    // The size is set before Initialize because the block later compares its text with its own
    // height to choose how it scrolls.
    if (!_hasButtons) {
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(&block->transform())) {
            rect->setSizeDelta({_expandTextContent.first, _expandTextContent.second});
        }
    }
    block->Initialize(text);
}

void DialogWindow::AddShortProfileClientData(const ShortProfileModel& profile, bool showRating) {
    const DialogWindowSystem* system = DialogWindowSystem::Current();
    auto* block =
        system ? Instantiated<DialogWindowContent_Player>(system->_templates.Player, _contentHolder.Get()) : nullptr;
    if (!block) {
        return;
    }
    block->Initialize(profile);
    if (!showRating) {
        block->HideRatingVisibility();
    }
}

void DialogWindow::AddMaintenance() {
    const DialogWindowSystem* system = DialogWindowSystem::Current();
    auto* block =
        system ? Instantiated<DialogWindowContent_Maintenance>(system->_templates.Maintenance, _contentHolder.Get())
               : nullptr;
    if (!block) {
        return;
    }
    const EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    block->Initialize(environment ? environment->Telemetry() : nullptr);
}

void DialogWindow::AddQuestData(const Models::DailyQuestModel& quest) {
    const DialogWindowSystem* system = DialogWindowSystem::Current();
    if (auto* block = system ? Instantiated<DialogWindowContent_Quest>(system->_templates.Quest, _contentHolder.Get())
                             : nullptr) {
        block->Initialize(quest);
    }
}

void DialogWindow::Press(std::size_t button) {
    if (button >= _buttons.size()) {
        return;
    }
    if (TextButton* view = _buttons[button].Get()) {
        if (VT::ExtendedButton* clicked = view->Button()) {
            clicked->onClick().Invoke();
        }
    }
}

void DialogWindow::OnButtonClick(const DialogWindowButton& spec) {
    // The action may close or rebuild the dialog: keep what it needs.
    const DialogWindowButton button = spec;
    if (button.ForceClose) {
        // Input goes off first, so no second press lands while the hide animation plays.
        if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
            group->setInteractable(false);
        }
        HideWindow(true);
        // The forced hide only deactivates a reused dialog; close it through the system as well, once.
        if (_reuse) {
            DialogWindowSystem::Close(*this);
        }
    }
    if (button.OnClick) {
        // After a forced close CloseAction has already run, and the dialog can still be passed on
        // because Close destroys it only after a delay.
        button.OnClick(*this);
    }
}

void DialogWindow::HideWindow(bool forced) {
    // A dialog without a close can't be dismissed directly by an unforced hide. If it has exactly
    // one button, that button is pressed instead; a ForceClose button then comes back here through
    // OnButtonClick with forced true, which ends the recursion. With no button, or two and more,
    // nothing happens.
    if (!forced && !_hasClose) {
        if (_buttons.size() == 1) {
            Press(0);
        }
        return;
    }
    if (_reuse) {
        gameObject().SetActive(false);
    } else {
        DialogWindowSystem::Close(*this);
    }
    if (CloseAction) {
        CloseAction();
    }
    _opened = false;
    _buttons.clear();
}

// ---- DialogWindowSystem ----

DialogWindowSystem* DialogWindowSystem::Current() {
    // Null both when no instance exists and when the instance is of another class, so callers have
    // to check.
    return dynamic_cast<DialogWindowSystem*>(VT::DialogWindowSystem::Instance());
}

std::string_view DialogWindowSystem::TroubleName(std::string_view type) {
    // Both spellings are data: the left one has to equal the dialog type exactly and the right one
    // is what gets logged, for example NotEnoughGems gives low_ruby. Types not listed return an
    // empty name, and Setup then logs nothing.
    static constexpr std::pair<std::string_view, std::string_view> Troubles[] = {
        {"TransactionBlocked", "iap_blocked"}, {"AuthorizationRequaried", "login_store"},
        {"NotEnoughCoins", "low_gold"},        {"TransactionRestriction", "rectriction"},
        {"NotEnoughGems", "low_ruby"},         {"NoCards", "no_card"},
        {"NotEnoughLevel", "low_lvl"}};
    for (const auto& [name, trouble] : Troubles) {
        if (name == type) {
            return trouble;
        }
    }
    return {};
}

void DialogWindowSystem::Awake() {
    VT::DialogWindowSystem::Awake();
    if (!gameObject().GetComponent<Engine::CanvasGroup>()) {
        gameObject().AddComponent<Engine::CanvasGroup>();
    }
    if (!_windowsRoot.Get()) {
        _windowsRoot = &transform();
    }
    // The handle is kept for OnDestroy to remove the handler; the Ref covers a call arriving after
    // this object is gone.
    _sceneChanged = Engine::SceneManager::activeSceneChanged().Add(
        [self = Engine::Ref<DialogWindowSystem>(this)](const Engine::Scene&, const Engine::Scene&) {
            if (DialogWindowSystem* system = self.Get()) {
                system->OnSceneChanged();
            }
        });
}

void DialogWindowSystem::OnDestroy() {
    Engine::SceneManager::activeSceneChanged().Remove(_sceneChanged);
    VT::DialogWindowSystem::OnDestroy();
}

std::vector<VT::DialogWindow*> DialogWindowSystem::Dialogs() const {
    std::vector<VT::DialogWindow*> dialogs;
    for (const auto& dialog : _dialogWindows) {
        // Entries can outlive their dialogs, as OnSceneChanged destroys without erasing.
        if (DialogWindow* live = dialog.Get()) {
            dialogs.push_back(live);
        }
    }
    return dialogs;
}

VT::DialogWindow* DialogWindowSystem::Setup(const DialogWindowBuilder& builder) {
    Engine::GameObject* object = Engine::Object::Instantiate(_templates.Window, _windowsRoot.Get(), false);
    auto* dialog = object ? object->GetComponent<DialogWindow>() : nullptr;
    if (!dialog) {
        KLogger::LogError("[DialogWindowSystem] the dialog template " + _templates.Window + " holds no dialog");
        return nullptr;
    }
    object->setName(builder.Type());
    _dialogWindows.emplace_back(dialog);
    dialog->Initialize(builder);
    for (const DialogContent& element : builder.Contents()) {
        std::visit(
            [dialog](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    dialog->AddText(value);
                } else if constexpr (std::is_same_v<T, ScrollingText>) {
                    dialog->AddScrollingText(value);
                } else if constexpr (std::is_same_v<T, const Telemetry*>) {
                    // The element's pointer is not used: it only marks the place, and
                    // AddMaintenance takes the telemetry from the environment.
                    dialog->AddMaintenance();
                } else if constexpr (std::is_same_v<T, std::shared_ptr<const ShortProfileModel>>) {
                    if (value) {
                        dialog->AddShortProfileClientData(*value, true);
                    }
                } else if constexpr (std::is_same_v<T, ShortProfileViewWithoutRating>) {
                    if (value.ShortProfileModel) {
                        dialog->AddShortProfileClientData(*value.ShortProfileModel, false);
                    }
                } else if constexpr (std::is_same_v<T, std::shared_ptr<const Models::DailyQuestModel>>) {
                    if (value) {
                        dialog->AddQuestData(*value);
                    }
                } else {
                    // A type newly added to DialogContent fails to compile here until it gets a
                    // branch of its own.
                    static_assert(std::is_same_v<T, BasementText>);
                    dialog->AddBasementText(value);
                }
            },
            element);
    }
    if (const std::string_view trouble = TroubleName(builder.Type()); !trouble.empty()) {
        if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
            hub->LogEvent(IAnalyticsHub::KSTATS, "troubles", {{"trouble_name", std::string(trouble)}});
        }
    }
    return dialog;
}

void DialogWindowSystem::Close(DialogWindow& window) {
    DialogWindowSystem* system = Current();
    if (!system) {
        return;
    }
    const Engine::Ref<DialogWindow> closing(&window);
    // Off the list first, so Dialogs() no longer reports a window that is only playing its hide
    // animation.
    std::erase(system->_dialogWindows, closing);
    if (window.Animator) {
        window.Animator->HideWindow();
    }
    // Run by the system, so the wait doesn't hang on the window itself, which may already be
    // inactive if it was a reused one.
    system->StartCoroutine(
        system->DestroyLater(Engine::Ref<Engine::GameObject>(&window.gameObject()), system->_windowDestructionDelay));
}

// Both parameters are taken by value because they have to live across the wait. The dialog can be
// destroyed sooner, as CloseAllDialogs does, and the Ref then gives null and not a dangling
// pointer.
Engine::Task<> DialogWindowSystem::DestroyLater(Engine::Ref<Engine::GameObject> dialog, float delay) {
    co_await Engine::WaitForSeconds(delay);
    Engine::Object::Destroy(dialog.Get());
}

void DialogWindowSystem::CloseAllDialogs() {
    DialogWindowSystem* system = Current();
    if (!system) {
        return;
    }
    // Iterates over a copy, since HideWindow can reach Close, which erases from the list and would
    // invalidate the loop's iterators.
    const std::vector<Engine::Ref<DialogWindow>> dialogs = system->_dialogWindows;
    for (const auto& dialog : dialogs) {
        if (DialogWindow* live = dialog.Get()) {
            live->HideWindow();
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    // Reused dialogs can still be listed here, because deactivating them erases nothing.
    system->_dialogWindows.clear();
}

// Goes straight to Destroy, so neither the hide animation nor CloseAction is run from here when
// the scene changes.
void DialogWindowSystem::OnSceneChanged() {
    for (const auto& dialog : _dialogWindows) {
        if (DialogWindow* live = dialog.Get()) {
            Engine::Object::Destroy(&live->gameObject());
        }
    }
}

} // namespace VT::Shell
