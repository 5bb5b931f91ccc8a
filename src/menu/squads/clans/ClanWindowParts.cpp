/*
 * Looks up the live backend services the clan windows talk to, and builds the animator, popup
 * content, fields, buttons and labels those windows are put together from. The functions keep no
 * state of their own. A builder adds its objects under the parent it is given and returns a
 * reference to a component the scene holds, so the caller wires listeners and further fields
 * afterwards. The lookups answer null when there is no service, so their result has to be checked
 * at each use.
 */
#include "menu/squads/clans/ClanWindowParts.h"

#include "backend/client/ServiceManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/services/ClanService.h"
#include "menu/services/InboxService.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WarningWindow.h"

#include <memory>
#include <utility>

namespace VT::MainMenu::Clans {

Transport::InboxService* LiveInbox() {
    // IsReady is asked first, so the instance and the service are not touched while the registry
    // is still being set up.
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return nullptr;
    }
    // The registry hands the service out by its base type. An implementation of another class
    // fails the cast and comes back as null too.
    return dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<VT::InboxService>().Get());
}

Transport::ClanService* LiveClans() {
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return nullptr;
    }
    return dynamic_cast<Transport::ClanService*>(ServiceManager::GetService<VT::ClanService>().Get());
}

Engine::Animator& AddWindowTriggers(Engine::GameObject& window) {
    auto* animator = window.AddComponent<Engine::Animator>();
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddParameter("ShowWindow", Engine::AnimatorControllerParameterType::Trigger);
    controller->AddParameter("HideWindow", Engine::AnimatorControllerParameterType::Trigger);
    animator->setRuntimeAnimatorController(std::move(controller));
    return *animator;
}

Engine::GameObject& AddPopupContent(Engine::GameObject& window) {
    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(window, "Content"));
    content.AddComponent<Engine::Image>();
    // Switched off before the registration is added, so that component first wakes when the
    // content is shown, with _parent and _isPopupWindow already set.
    content.SetActive(false);
    auto* registration = content.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &window;
    registration->_isPopupWindow = true;
    return content;
}

Engine::InputField& AddInputField(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    auto* input = object.AddComponent<Engine::InputField>();
    // The typed text gets a child of its own, because the field's object already carries the
    // background image.
    input->setTextComponent(Engine::CreateUIChild(object, "Text").AddComponent<Engine::Text>());
    return *input;
}

void SetLabel(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* live = label.Get()) {
        live->setText(text);
    }
}

void ShowMessageWarning(const std::string& text, const char* source) {
    // With no warning window alive the text is dropped silently.
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, text, Shell::WarningWindow::WarningType::MESSAGE, source, nullptr,
                             nullptr, Shell::WarningWindow::WarningIcon::NONE, Shell::WarningWindow::WatningFont::Novarese);
    }
}

Engine::Button& AddLabelledButton(Engine::GameObject& parent, const char* name, std::string label) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    Engine::CreateUIChild(object, "Label").AddComponent<Engine::Text>()->setText(std::move(label));
    return *button;
}

Engine::Text& AddFormLabel(Engine::GameObject& parent, const char* name) {
    return *Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

} // namespace VT::MainMenu::Clans
