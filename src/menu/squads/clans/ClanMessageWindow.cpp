/*
 * Runs the compose window for a clan letter and builds its object tree. AddClanMessageWindow
 * creates the parts and fills _onShown and _onHidden, which Open and HideWindow call right after
 * setting the animator's trigger. A press on the send button goes to OnSendButtonPressed, which
 * refuses an empty topic or text and otherwise starts SendTask. That task gathers the recipients,
 * shows the spinner while the post runs and then hides the window, which also empties both fields.
 * Parts are held as Engine::Ref and looked up again at each use, so a part that is gone is
 * skipped.
 */
#include "menu/squads/clans/ClanMessageWindow.h"

#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/services/ClanService.h"
#include "menu/services/InboxService.h"
#include "menu/shell/SmallViewBehaviours.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace VT::MainMenu::Clans {

namespace {

// A field that is gone reads as empty text, which OnSendButtonPressed treats like a field left
// blank.
std::string FieldText(const Engine::Ref<Engine::InputField>& field) {
    const Engine::InputField* input = field.Get();
    return input ? input->text() : std::string();
}

void SetFieldText(const Engine::Ref<Engine::InputField>& field, const std::string& text) {
    if (Engine::InputField* input = field.Get()) {
        input->setText(text);
    }
}

} // namespace

// Null until a window has woken, and again after the registered one is destroyed, so callers must
// test the result.
ClanMessageWindow* ClanMessageWindow::Instance() {
    return _instance->Get();
}

// The first window to wake keeps the registration. A later one logs the error and stays
// unregistered, though its object lives on.
void ClanMessageWindow::Awake() {
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of ClanMessageWindow singleton!");
        return;
    }
    _instance = this;
}

void ClanMessageWindow::OnDestroy() {
    // Only the registered window clears the entry. Without the comparison, destroying a duplicate
    // would unregister the first window, which is still in use.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

std::string ClanMessageWindow::HeaderText() const {
    return FieldText(_headerInputField);
}

void ClanMessageWindow::HeaderText(const std::string& text) {
    SetFieldText(_headerInputField, text);
}

std::string ClanMessageWindow::MessageText() const {
    return FieldText(_messageInputField);
}

void ClanMessageWindow::MessageText(const std::string& text) {
    SetFieldText(_messageInputField, text);
}

// Sets the animator going and then runs the scene's step, which switches the content on. Neither
// the animator nor the step is required: whichever is absent is passed over.
void ClanMessageWindow::Open() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("ShowWindow");
    }
    if (Engine::Button* send = _sendButton.Get()) {
        // The window can be opened many times, and each opening adds the listener again. Clearing
        // first keeps it at one, so one press sends one letter; this also drops listeners that
        // others put on the button.
        send->onClick().RemoveAllListeners();
        send->onClick().AddListener({this, &ClanMessageWindow::OnSendButtonPressed});
    }
    if (_onShown) {
        _onShown();
    }
}

// The close button and the end of SendTask both come through here. The hidden step runs at once,
// without waiting for the animation that the trigger starts.
void ClanMessageWindow::HideWindow() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("HideWindow");
    }
    if (_onHidden) {
        _onHidden();
    }
}

// The empty braces pick the setters, since the getters of the same name take no argument. Both
// fields are emptied so that the next opening starts with a blank letter.
void ClanMessageWindow::FinishClosing() {
    HeaderText({});
    MessageText({});
}

// The key is a localization key, turned into text here; the warning is placed at this window's own
// position. Without a warning window the message is dropped.
void ClanMessageWindow::Warn(const char* key) const {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(transform().position(), Localization::GetText(key),
                             Shell::WarningWindow::WarningType::MESSAGE, "ClanMessageWindow", nullptr, nullptr,
                             Shell::WarningWindow::WarningIcon::NONE, Shell::WarningWindow::WatningFont::Novarese);
    }
}

// The topic is checked before the text, so with both empty only the topic's warning appears. A
// refused letter leaves the window open with its fields as typed.
void ClanMessageWindow::OnSendButtonPressed() {
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot("ui_click_button");
    }
    const std::string topic = HeaderText();
    const std::string text = MessageText();
    // Only emptiness counts: a topic of spaces goes.
    if (topic.empty()) {
        Warn("UI_SOCIAL_GUILDMESSAGE_WARNING_EMPTY_TOPIC");
        return;
    }
    if (text.empty()) {
        Warn("UI_SOCIAL_GUILDMESSAGE_WARNING_EMPTY_TEXT");
        return;
    }
    StartCoroutine(SendTask(topic, text));
}

// The texts are taken by value because the task outlives the call that starts it: references would
// point to locals of OnSendButtonPressed that are gone after the first wait. Without a current
// clan the task ends before the spinner starts, and the window stays open.
Engine::Task<> ClanMessageWindow::SendTask(std::string topic, std::string text) {
    const Clan* clan = Clan::Instance();
    const std::shared_ptr<Models::ClanModel> current = clan ? clan->CurrentClan() : nullptr;
    if (!current) {
        co_return;
    }
    std::vector<std::string> recipients;
    for (const Models::ClanMemberModel& member : current->Info.Members) {
        recipients.push_back(member.GUID);
    }
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (profile) {
        // The sender gets no copy. With members a, b and c and the own id b, the letter goes to a
        // and c. An id that isn't in the list, or a player without a profile, leaves the list
        // whole.
        if (const auto own = std::find(recipients.begin(), recipients.end(), profile->UserId);
            own != recipients.end()) {
            recipients.erase(own);
        }
    }
    Shell::LoadingSpinnerController* spinner = _loadingSpinnerController.Get();
    if (spinner) {
        spinner->StartLoading();
    }
    if (Transport::InboxService* inbox = LiveInbox()) {
        auto posted = inbox->PostInboxMessage(topic, text, std::move(recipients), nullptr);
        // The posted task stays in a local for the whole wait, because it is awaited through a
        // reference to what that local holds.
        co_await *posted;
    }
    // Looked up afresh, since the spinner's component may have been destroyed during the wait and
    // the pointer from before would then dangle.
    if ((spinner = _loadingSpinnerController.Get())) {
        spinner->EndLoading();
    }
    // This empties the input fields, so it has to come after the post, while the window still
    // shows what is being sent.
    HideWindow();
}

// Parts are linked to the view as they are made, and the callbacks are set last, when the objects
// they capture exist.
ClanMessageWindow& AddClanMessageWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "ClanMessageWindow"));
    auto* view = window.AddComponent<ClanMessageWindow>();
    view->_animator = &AddWindowTriggers(window);
    view->_loadingSpinnerController = window.AddComponent<Shell::LoadingSpinnerController>();

    Engine::GameObject& content = AddPopupContent(window);
    view->_headerInputField = &AddInputField(content, "Topic");
    view->_messageInputField = &AddInputField(content, "Text");
    Engine::GameObject& send = Engine::CreateUIChild(content, "Send");
    send.AddComponent<Engine::Image>();
    view->_sendButton = send.AddComponent<Engine::Button>();
    // The spinner shows over the content while the letter goes.
    Engine::GameObject& spinner = Engine::StretchOverParent(Engine::CreateUIChild(content, "Spinner"));
    spinner.AddComponent<Engine::Image>();
    spinner.SetActive(false);
    // The listeners capture a Ref instead of a pointer, so one that fires after the spinner object
    // is destroyed finds null and does nothing.
    const Engine::Ref<Engine::GameObject> spinning(&spinner);
    view->_loadingSpinnerController->_onStartLoadingAction.AddListener([spinning] {
        if (Engine::GameObject* object = spinning.Get()) {
            object->SetActive(true);
        }
    });
    view->_loadingSpinnerController->_onEndLoadingAction.AddListener([spinning] {
        if (Engine::GameObject* object = spinning.Get()) {
            object->SetActive(false);
        }
    });
    const Engine::Ref<ClanMessageWindow> live(view);
    Engine::GameObject& close = Engine::CreateUIChild(content, "Close");
    close.AddComponent<Engine::Image>();
    close.AddComponent<Engine::Button>()->onClick().AddListener([live] {
        if (ClanMessageWindow* shown = live.Get()) {
            shown->HideWindow();
        }
    });

    const Engine::Ref<Engine::GameObject> shownContent(&content);
    // The content is switched on before FinishOpening, so anything done there works on active
    // objects. Hiding runs in the opposite order: the fields are cleared first and the content is
    // switched off last.
    view->_onShown = [live, shownContent] {
        if (Engine::GameObject* object = shownContent.Get()) {
            object->SetActive(true);
        }
        if (ClanMessageWindow* shown = live.Get()) {
            shown->FinishOpening();
        }
    };
    view->_onHidden = [live, shownContent] {
        if (ClanMessageWindow* shown = live.Get()) {
            shown->FinishClosing();
        }
        if (Engine::GameObject* object = shownContent.Get()) {
            object->SetActive(false);
        }
    };
    return *view;
}

} // namespace VT::MainMenu::Clans
