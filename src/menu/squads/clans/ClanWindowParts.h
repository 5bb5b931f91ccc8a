#pragma once

// Scene parts the clan windows share.

#include "engine/core/Ref.h"

#include <string>

namespace Engine {
class Animator;
class Button;
class GameObject;
class InputField;
class Text;
} // namespace Engine

namespace VT::Transport {
class ClanService;
class InboxService;
} // namespace VT::Transport

namespace VT::MainMenu::Clans {

// The live registry's inbox; none before the registry is ready or without one.
Transport::InboxService* LiveInbox();
// The live registry's clan service, likewise.
Transport::ClanService* LiveClans();

// An animator that knows the triggers "ShowWindow" and "HideWindow" only: the window's own show and hide steps
// stand for the states behind them.
Engine::Animator& AddWindowTriggers(Engine::GameObject& window);

// The window's content, stretched over it and hidden until shown; in the menu's window stack while it shows,
// so that Back hides the window.
Engine::GameObject& AddPopupContent(Engine::GameObject& window);

// A text field under the parent, showing what is typed.
Engine::InputField& AddInputField(Engine::GameObject& parent, const char* name);
// A button under the parent with a label of that text.
Engine::Button& AddLabelledButton(Engine::GameObject& parent, const char* name, std::string label);
// A label under the parent.
Engine::Text& AddFormLabel(Engine::GameObject& parent, const char* name);

// The label's text, when the label lives.
void SetLabel(const Engine::Ref<Engine::Text>& label, const std::string& text);

// The text as a message toast of the menu's warning window at the origin, told its source.
void ShowMessageWarning(const std::string& text, const char* source);

} // namespace VT::MainMenu::Clans
