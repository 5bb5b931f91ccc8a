/*
 * Builds the widget tree of a chat tab in code and wires the chat components to it. The widgets go
 * under the tab, while the components go on the host object, where they work as companions of one
 * ChatView. The message list, input field and buttons are made first, because the components are
 * then handed pointers to them. Message rows come from a separate builder that makes a
 * switched-off row, lets the caller add the view it wants, and fills in that view's fields.
 */
#include "menu/squads/chat/ChatPanel.h"

#include "app/audio/UISound.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/shell/widgets/ScrollRectEx.h"

namespace VT::MainMenuClasses::View::ChatClasses {

Engine::Text& Label(Engine::GameObject& parent, std::string name) {
    return *Engine::CreateUIChild(parent, std::move(name)).AddComponent<Engine::Text>();
}

Engine::Button& NewButton(Engine::GameObject& parent, std::string name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, std::move(name));
    object.AddComponent<Engine::Image>();
    return *object.AddComponent<Engine::Button>();
}

namespace {

// The child names are a contract with NewMessageRow, which finds these parts again by name; rename
// one here and its lookup there must follow.
Engine::GameObject& MessageRowObject(Engine::GameObject& holder, std::string name) {
    Engine::GameObject& row = Engine::CreateUIChild(holder, std::move(name));
    Label(row, "Sender");
    Label(row, "Text");
    Label(row, "MemberPost");
    Engine::CreateUIChild(row, "Avatar").AddComponent<Engine::Image>();
    row.AddComponent<Engine::Image>();
    row.AddComponent<CreatedTimeTextView>()->_createdTimeText = &Label(row, "Time");
    // Switched off before any view is added, so the view does not wake until its fields have been
    // set and the row is turned on.
    row.SetActive(false);
    return row;
}

} // namespace

// The callback picks the concrete view type and must return a non-null view, since its fields are
// written straight away.
ChatMessage* NewMessageRow(Engine::GameObject& holder, std::string name,
                           const std::function<ChatMessage*(Engine::GameObject& row)>& addView) {
    Engine::GameObject& row = MessageRowObject(holder, std::move(name));
    // The view's fields are read when it wakes, so it is added last.
    ChatMessage* view = addView(row);
    Engine::Transform& at = row.transform();
    view->_senderNameText = at.Find("Sender")->gameObject().GetComponent<Engine::Text>();
    view->_messageText = at.Find("Text")->gameObject().GetComponent<Engine::Text>();
    view->_memberPostText = at.Find("MemberPost")->gameObject().GetComponent<Engine::Text>();
    view->_avatarImage = at.Find("Avatar")->gameObject().GetComponent<Engine::Image>();
    view->_backgroundImage = row.GetComponent<Engine::Image>();
    return view;
}

// textLook is passed to both text templates, so one function styles other players' rows and the
// player's own.
ChatPanelParts AddChatPanel(Engine::GameObject& host, Engine::GameObject& tab, ChatType type,
                            void (*textLook)(ChatMessage&, Engine::GameObject&)) {
    Engine::GameObject& list = Engine::CreateUIChild(tab, "Messages");
    auto* group = list.AddComponent<Engine::CanvasGroup>();
    auto* scroll = list.AddComponent<ScrollRectEx>();
    scroll->setHorizontal(false);
    Engine::GameObject& viewport = Engine::StretchOverParent(Engine::CreateUIChild(list, "Viewport"));
    scroll->setViewport(&Engine::RectOf(viewport));
    Engine::GameObject& content = Engine::CreateUIChild(viewport, "Content");
    content.AddComponent<Engine::VerticalLayoutGroup>();
    scroll->setContent(&Engine::RectOf(content));

    Engine::GameObject& input = Engine::CreateUIChild(tab, "Input");
    input.AddComponent<Engine::Image>();
    auto* field = input.AddComponent<InputFieldEx>();
    field->setTextComponent(&Label(input, "Text"));
    Engine::Button& send = NewButton(tab, "Send");
    Engine::Button& newMessages = NewButton(tab, "NewMessages");
    Engine::Text& newCount = Label(newMessages.gameObject(), "Count");
    // Starts hidden; NewMessageHandler offers it only once enough messages are unread.
    newMessages.gameObject().SetActive(false);

    auto* chat = host.AddComponent<ChatView>();
    chat->_chatType = type;
    chat->_messagesHolder = &Engine::RectOf(content);
    chat->_scrollRect = scroll;
    chat->_canvasGroup = group;
    auto* unread = host.AddComponent<NewMessageHandler>();
    // The same content object that ChatView holds, so the divider and the messages share one
    // parent and one vertical layout.
    unread->_messagesHolder = &Engine::RectOf(content);
    unread->_newMessagesBtn = &newMessages;
    unread->_newMessagesCountText = &newCount;
    unread->_dividerTemplate = [](Engine::Transform& holder) -> Engine::GameObject* {
        Engine::GameObject& divider = Engine::CreateUIChild(holder.gameObject(), "NewMessages");
        Label(divider, "Text");
        return &divider;
    };
    host.AddComponent<UISoundPlayer>();
    // The sound hears each message before the text handler makes its view.
    host.AddComponent<ChatAudioNotifyMessageHandler>()->_soundToPlay = "ui_chat_message";
    auto* text = host.AddComponent<TextMessageHandler>();
    text->_othersTemplate = Template<ChatMessage>(content, "Message", textLook);
    text->_ownTemplate = Template<ChatMessage>(content, "OwnMessage", textLook);
    text->_messageInputField = field;
    // The button belongs to the tab and the handler to the host, so either may go first. The Ref
    // is checked at each click, and a click after the handler is gone does nothing.
    send.onClick().AddListener([handler = Engine::Ref<TextMessageHandler>(text)] {
        if (TextMessageHandler* live = handler.Get()) {
            live->SendChatMessage();
        }
    });
    // Content is returned along with the panel and text handler so that the caller can build
    // further rows in the same list.
    return {*chat, content, *text};
}

} // namespace VT::MainMenuClasses::View::ChatClasses
