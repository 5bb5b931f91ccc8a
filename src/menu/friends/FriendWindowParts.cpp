/*
 * Switches a window's touches, plays its animator and keeps the menu's registry of opened windows
 * in step, skipping whichever of the three is missing. LiveWindowView looks its animator up in
 * Awake and passes it on with each ShowLive, so a call before Awake plays no animation.
 */
#include "menu/friends/FriendWindowParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/IWindowAnimator.h"

#include <algorithm>

namespace VT::MainMenu::Friend {

void LiveWindowView::Awake() {
    _windowAnimator = GetComponent<Shell::IWindowAnimator>();
}

Engine::GameObject& MakeTemplateRow(Engine::DiContainer* container, const std::string& rowTemplate,
                                    Engine::RectTransform& content) {
    Engine::GameObject* row = container ? container->InstantiateTemplate(rowTemplate, &content.transform()) : nullptr;
    // The row factories return a reference, so a failed instantiation still has to yield an
    // object.
    return row ? *row : Engine::CreateUIObject("EmptyRow", &content.transform());
}

void ShowLiveWindow(Shell::IRegisteringWindow& window, Shell::IWindowAnimator* animator, bool shown, bool isPopup) {
    if (Engine::GameObject* object = Shell::WindowObject(&window)) {
        if (auto* group = object->GetComponent<Engine::CanvasGroup>()) {
            group->setBlocksRaycasts(shown);
            group->setInteractable(shown);
        }
    }
    if (animator) {
        shown ? animator->ShowWindow() : animator->HideWindow();
    }
    Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance();
    if (!registry) {
        return;
    }
    const auto& opened = registry->OpenedWindowsList();
    // Looking first keeps a repeated show from listing the window twice, and a hide from closing
    // one that is not listed.
    const bool listed = std::find(opened.begin(), opened.end(), &window) != opened.end();
    if (shown && !listed) {
        registry->WindowOpened(&window, isPopup);
    } else if (!shown && listed) {
        registry->WindowClosed(&window, isPopup);
    }
}

} // namespace VT::MainMenu::Friend
