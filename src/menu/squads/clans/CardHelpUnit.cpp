/*
 * Builds the card help part of the menu in code: one root under the canvas that carries the logic
 * components, with a toast and a pop-up window as children. The builder functions create the
 * objects and hand them to the notification model, which decides later what to show on them. The
 * window gets its behaviour as callbacks: one reveals the content, the other hides it, clears the
 * giver rows and marks the window closed. Everything is wired while the root is inactive, and
 * activating it is the last step.
 */
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/squads/clans/CardHelp.h"
#include "menu/squads/clans/ClanWindowParts.h"

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu::Clans {

namespace {

Engine::Text& Label(Engine::GameObject& parent, std::string name) {
    return *Engine::CreateUIChild(parent, std::move(name)).AddComponent<Engine::Text>();
}

Engine::Image& Picture(Engine::GameObject& parent, std::string name) {
    return *Engine::CreateUIChild(parent, std::move(name)).AddComponent<Engine::Image>();
}

// Serves as the window's _rowTemplate. Each row becomes a direct child of the holder, which the
// hide step relies on when it clears the old rows by walking the holder's children.
PresenterItemView* GiverRow(Engine::RectTransform& holder) {
    Engine::GameObject& row = Engine::CreateUIChild(holder.gameObject(), "Giver");
    auto* view = row.AddComponent<PresenterItemView>();
    view->_avatarImage = &Picture(row, "Avatar");
    view->_levelText = &Label(row, "Level");
    view->_messageText_0 = &Label(row, "Nickname");
    view->_messageText_1 = &Label(row, "Amount");
    return view;
}

void AddToast(Engine::GameObject& root, HelpRequestNotificationModel& model) {
    Engine::GameObject& toast = Engine::PinToParent(Engine::CreateUIChild(root, "HelpToast"), {0.5F, 1.0F},
                                                    {600.0F, 120.0F});
    auto* group = toast.AddComponent<Engine::CanvasGroup>();
    // The toast starts fully transparent. As it lies over the menu, it also takes no input and
    // blocks no raycasts, so clicks reach what is underneath.
    group->setAlpha(0.0F);
    group->setInteractable(false);
    group->setBlocksRaycasts(false);
    auto* mini = toast.AddComponent<HelpRequestNotificationMini>();
    mini->_canvasGroup = group;
    mini->_avatarImage = &Picture(toast, "Avatar");
    mini->_text = &Label(toast, "Text");
    model._notificationMini = mini;
}

void AddWindow(Engine::GameObject& root, HelpRequestNotificationModel& model) {
    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(root, "HelpNotificationWindow"));
    auto* view = window.AddComponent<HelpRequestNotificationWindow>();
    view->_animator = &AddWindowTriggers(window);
    // What the window shows comes with its turn in the pop-up queue.
    Engine::GameObject& content = AddPopupContent(window);
    Label(content, "Title").setText("UI_CLAN_HELP_RECEIVED_TITLE");
    Engine::GameObject& card = Engine::CreateUIChild(content, "Card");
    view->_itemDataView = card.AddComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    view->_cardAmountText = &Label(content, "CardAmount");
    Engine::GameObject& holder = Engine::CreateUIChild(content, "Givers");
    holder.AddComponent<Engine::VerticalLayoutGroup>();
    view->_receivedCardHolder = &Engine::RectOf(holder);
    view->_rowTemplate = GiverRow;
    Engine::GameObject& close = Engine::CreateUIChild(content, "Close");
    close.AddComponent<Engine::Image>();
    // The listener holds a Ref rather than the raw pointer, so a click after the window is gone
    // finds null and does nothing.
    close.AddComponent<Engine::Button>()->onClick().AddListener(
        [live = Engine::Ref<HelpRequestNotificationWindow>(view)] {
            if (HelpRequestNotificationWindow* shown = live.Get()) {
                shown->HideWindow();
            }
        });

    const Engine::Ref<Engine::GameObject> shown(&content);
    view->_onShown = [shown] {
        if (Engine::GameObject* object = shown.Get()) {
            object->SetActive(true);
        }
    };
    // Closed: the rows of this card go, and the pop-up queue may open the next.
    view->_onHidden = [shown, live = Engine::Ref<HelpRequestNotificationWindow>(view)] {
        if (Engine::GameObject* object = shown.Get()) {
            object->SetActive(false);
        }
        HelpRequestNotificationWindow* closed = live.Get();
        if (!closed) {
            return;
        }
        if (Engine::RectTransform* rows = closed->_receivedCardHolder.Get()) {
            // The rows are collected first and destroyed afterwards, so the walk by index does not
            // depend on when Destroy takes a child out of its parent.
            std::vector<Engine::GameObject*> old;
            for (int i = 0; i < rows->childCount(); ++i) {
                old.push_back(&rows->GetChild(i)->gameObject());
            }
            for (Engine::GameObject* row : old) {
                Engine::Object::Destroy(row);
            }
        }
        // This comes after the rows are cleared: Busy() reads the opened flag, and once it is
        // false a further group may fill the same holder.
        closed->SetOpened(false);
    };
    model._notificationWindow = view;
}

} // namespace

Engine::GameObject& AddCardHelp(Engine::GameObject& menuCanvas) {
    Engine::GameObject& root = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "CardHelp"));
    // The parts find one another before any of them is enabled.
    root.SetActive(false);
    auto* receiver = root.AddComponent<HelpRequestUpdateReceiver>();
    // The receiver is assigned right after AddComponent. On an active object OnEnable would
    // already have run by then, with _receiver still empty.
    root.AddComponent<HelpRequestUpdateDataConsumer>()->_receiver = receiver;
    auto* model = root.AddComponent<HelpRequestNotificationModel>();
    model->_receiver = receiver;
    AddToast(root, *model);
    AddWindow(root, *model);
    // Activation enables the components together, now that the receiver, toast and window
    // references are all in place. A new part has to be wired above this line.
    root.SetActive(true);
    return root;
}

} // namespace VT::MainMenu::Clans
