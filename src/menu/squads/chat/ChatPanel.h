#pragma once

// Building a chat panel on its host window: the message list, the input, the buttons and the handlers every
// group chat has. The host adds the handlers of its own kinds of message after these.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "menu/squads/chat/ChatHandlers.h"
#include "menu/squads/chat/ChatView.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace VT::MainMenuClasses::View::ChatClasses {

Engine::Text& Label(Engine::GameObject& parent, std::string name);
Engine::Button& NewButton(Engine::GameObject& parent, std::string name);

// A message row with its sender, text, avatar and time, and the view `addView` puts on it, inactive until filled.
ChatMessage* NewMessageRow(Engine::GameObject& holder, std::string name,
                           const std::function<ChatMessage*(Engine::GameObject& row)>& addView);

template <class View> View* MessageRow(Engine::GameObject& holder, std::string name) {
    return static_cast<View*>(NewMessageRow(holder, std::move(name), [](Engine::GameObject& row) -> ChatMessage* {
        return row.AddComponent<View>();
    }));
}

template <class View>
MessageTemplate<View> Template(Engine::GameObject& holder, std::string name,
                               void (*fill)(View&, Engine::GameObject&) = nullptr) {
    return [holder = Engine::Ref<Engine::GameObject>(&holder), name = std::move(name), fill]() -> View* {
        Engine::GameObject* parent = holder.Get();
        if (!parent) {
            return nullptr;
        }
        View* view = MessageRow<View>(*parent, name);
        if (fill) {
            fill(*view, view->gameObject());
        }
        view->gameObject().SetActive(true);
        return view;
    };
}

struct ChatPanelParts {
    ChatView& Chat;
    // The rows' holder.
    Engine::GameObject& Content;
    TextMessageHandler& Text;
};

// The panel of `type` on `host` (which should implement IChatWindow before this runs), its list and input
// under `tab`: the unread marker, the message sound and the text handler; `textLook` fills text rows.
ChatPanelParts AddChatPanel(Engine::GameObject& host, Engine::GameObject& tab, ChatType type,
                            void (*textLook)(ChatMessage&, Engine::GameObject&) = nullptr);

} // namespace VT::MainMenuClasses::View::ChatClasses
