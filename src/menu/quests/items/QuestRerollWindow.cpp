/*
 * Asks the player to confirm a quest re-roll and runs the caller's actions according to the
 * answer. SetData fills the dialog and stores the three actions, and TryShow hands the window to
 * the shared queue instead of opening it directly. A button leads through Choose, which closes the
 * window before it runs the chosen action. HideWindow takes the stored actions away as it closes,
 * so the close action runs at most once for each question.
 */
#include "menu/quests/items/QuestRerollWindow.h"

#include "core/scene/ExtendedButton.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/IWindowAnimator.h"
#include "profile/model/DailyQuestModels.h"

namespace VT::MainMenuClasses::View::ChestInfoWindowClasses {

void QuestRerollWindow::Awake() {
    // A second window destroys itself while the first is alive and returns before it wires any
    // button. The _duplicate flag keeps OnEnable from adding a listener to it in the meantime.
    if (_instance->Get() && _instance->Get() != this) {
        KLogger::LogError("Duplicate instance of QuestRerollWindow singleton!");
        _duplicate = true;
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *_instance = this;
    _windowAnimator = gameObject().GetComponent<Shell::IWindowAnimator>();
    // The scene's wiring of the three buttons.
    if (Shell::TextButton* yellow = _yellowButton.Get(); yellow && yellow->Button()) {
        yellow->Button()->onClick().AddListener({this, &QuestRerollWindow::OnYellowClick});
    }
    if (Shell::TextButton* green = _greenButton.Get(); green && green->Button()) {
        green->Button()->onClick().AddListener({this, &QuestRerollWindow::OnGreenClick});
    }
    if (Shell::TextButton* red = _redButton.Get(); red && red->Button()) {
        red->Button()->onClick().AddListener({this, &QuestRerollWindow::OnRedClick});
    }
}

// A red click thus reaches two listeners. OnRedClick does nothing when no action is stored, and
// RedClicked closes the window even then. If OnRedClick has already closed it, the actions are
// gone and the second close runs none of them.
void QuestRerollWindow::OnEnable() {
    if (Shell::TextButton* red = _redButton.Get(); !_duplicate && red && red->Button()) {
        red->Button()->onClick().AddListener({this, &QuestRerollWindow::RedClicked});
    }
}

void QuestRerollWindow::OnDisable() {
    if (Shell::TextButton* red = _redButton.Get(); red && red->Button()) {
        red->Button()->onClick().RemoveListener({this, &QuestRerollWindow::RedClicked});
    }
}

void QuestRerollWindow::OnDestroy() {
    // Only the registered window clears the slot, so the end of a duplicate leaves the first one
    // reachable.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void QuestRerollWindow::RedClicked() {
    CloseWindow();
}

void QuestRerollWindow::TryShow() {
    if (Shell::WaitingDialogWindowsManager* queue = Shell::WaitingDialogWindowsManager::Instance()) {
        queue->AddWindow(*this);
    }
}

void QuestRerollWindow::ShowWindow() {
    if (_windowAnimator) {
        _windowAnimator->ShowWindow();
    }
    _opened = true;
}

void QuestRerollWindow::HideWindow() {
    // The action is moved out and the fields are emptied before it is called, so a close action
    // that calls back into this window meets no leftovers of the old question and cannot trigger
    // itself again. Opened() still returns true while it runs.
    Action onClose = std::move(_onClose);
    Clear();
    if (onClose) {
        onClose();
    }
    if (_windowAnimator) {
        _windowAnimator->HideWindow();
    }
    _opened = false;
}

// Drops the actions without running them, along with whatever they captured. Prepared() is false
// afterwards.
void QuestRerollWindow::Clear() {
    _onYes = nullptr;
    _onNo = nullptr;
    _onClose = nullptr;
}

void QuestRerollWindow::SetData(const Models::DailyQuestModel& quest, bool free, Action onYes, Action onNo,
                                Action onClose) {
    if (Engine::Text* description = _descriptionText.Get()) {
        description->setText(
            Localization::GetText(free ? "ID_DAILY_QUEST_REROLL_INFO" : "ID_DAILY_QUEST_REROLL_TWICE_INFO"));
    }
    // Exactly one of the two confirming buttons is shown: green for a free re-roll, yellow for a
    // paid one. Both run the same yes action.
    if (Shell::TextButton* green = _greenButton.Get()) {
        green->gameObject().SetActive(free);
    }
    if (Shell::TextButton* yellow = _yellowButton.Get()) {
        yellow->gameObject().SetActive(!free);
    }
    _onYes = std::move(onYes);
    _onNo = std::move(onNo);
    _onClose = std::move(onClose);
    if (Shell::TextButton* yellow = _yellowButton.Get(); yellow && yellow->Caption()) {
        const std::string format = Localization::GetText("ID_DAILY_QUEST_REROLL_TWICE_YES");
        // If the price cannot be put into the text, the unformatted text is shown instead.
        yellow->Caption()->setText(TryFormatValues(format, Models::DailyQuestModel::RetakePrice()).value_or(format));
    }
    // A quest id without a record keeps the icon as it was and empties the name.
    const auto record = RegistryData::GetDataById<DataContainers::DailyQuestServerData>(quest.Id);
    if (Engine::Image* icon = _iconImage.Get(); icon && record) {
        icon->setSprite(record->Icon);
    }
    if (Engine::Text* name = _nameText.Get()) {
        name->setText(record ? Localization::GetText(record->Name) : std::string());
    }
    if (Engine::Text* target = _targetText.Get()) {
        target->setText(quest.GetLocalizedDescription());
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // Undoes the lock that Choose put on the previous question; without it the dialog would
        // reopen with dead buttons.
        group->setInteractable(true);
    }
}

void QuestRerollWindow::Choose(const Action& chosen) {
    // With no action stored the click is ignored and the window stays open.
    if (!chosen) {
        return;
    }
    // The close action runs before the chosen one, and HideWindow forgets both.
    Action action = chosen;
    // Locked before hiding, so that a second tap during the closing animation cannot choose again.
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setInteractable(false);
    }
    HideWindow();
    action();
}

} // namespace VT::MainMenuClasses::View::ChestInfoWindowClasses
