#pragma once

#include "core/lifetime/MonoSingleton.h"
#include "engine/core/CallbackList.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {
class CanvasGroup;
}

namespace VT {

// The headless modal dialogs of the start-up and the consent screens: what a dialog holds and whether it is
// open, without drawing anything. The menu shell's dialog system takes its place.

enum class DialogWindowButtonType : int { Red = 0, Green = 1, Blue = 2, Yellow = 3 };

// A long text in a scrolling area; SplitText spreads it over several text objects.
struct ScrollingText {
    std::string Text;
    bool SplitText = false;
};

// The dialog's footer.
struct BasementText {
    std::string Text;
};

using DialogContent = std::variant<std::string, ScrollingText, BasementText>;

class DialogWindow;

struct DialogWindowButton {
    std::string Caption;
    DialogWindowButtonType Color = DialogWindowButtonType::Blue;
    std::function<void(DialogWindow& dialog)> Action;
    bool Closes = true;
};

// One dialog: an object under the dialog system's, named after its type.
class DialogWindow : public Engine::MonoBehaviour {
public:
    std::string Type;
    std::string Caption;
    std::vector<DialogContent> Content;
    bool HasClose = false;
    bool HasBlur = true;
    bool HasBlocking = true;
    bool Reuse = false;
    std::function<void()> CloseAction;
    std::vector<DialogWindowButton> Buttons;

    bool Opened() const { return _opened; }
    // Opens it (activating its object).
    void ShowWindow();
    // Closes it and runs its close action: deactivated when reusable, destroyed otherwise. Ignored when it
    // has no close button; ForceHideWindow hides it all the same.
    void HideWindow();
    void ForceHideWindow();
    // The player pressed the button: its action, then the dialog closes when the button says so.
    void Press(std::size_t button);
    // The text of every text content, in order (the headless view of what the dialog says).
    std::string Text() const;

private:
    void Hide();

    bool _opened = false;
};

class DialogWindowSystem;

// Collects a dialog's settings; Setup makes it closed, Show makes it and queues it for display.
class DialogWindowBuilder {
public:
    explicit DialogWindowBuilder(DialogWindowSystem& system) : _system(&system) {}

    // The type also names the dialog's object.
    DialogWindowBuilder& SetType(std::string type);
    DialogWindowBuilder& SetCaption(std::string caption);
    DialogWindowBuilder& SetContent(DialogContent content);
    DialogWindowBuilder& SetHasClose(bool value);
    DialogWindowBuilder& SetHasBlur(bool value);
    DialogWindowBuilder& SetHasBlocking(bool value);
    DialogWindowBuilder& SetReuse(bool value);
    // Runs whenever the dialog is hidden.
    DialogWindowBuilder& SetCloseAction(std::function<void()> action);
    DialogWindowBuilder& SetButton(std::string caption, DialogWindowButtonType color,
                                   std::function<void(DialogWindow& dialog)> action, bool closes = true);

    DialogWindow* Setup();
    DialogWindow* Show();

private:
    DialogWindowSystem* _system;
    std::string _type = "Common Window";
    std::string _caption = "Dialog Window";
    std::vector<DialogContent> _content;
    bool _hasClose = false;
    bool _hasBlur = true;
    bool _hasBlocking = true;
    bool _reuse = false;
    std::function<void()> _closeAction;
    std::vector<DialogWindowButton> _buttons;
};

// The dialog layer: its object carries a canvas group for all dialogs. Queued dialogs open one at a time,
// each once the one before has closed. On every change of the active scene it destroys the dialogs it made.
class DialogWindowSystem : public MonoSingleton<DialogWindowSystem> {
public:
    static constexpr std::string_view GAME_UPDATE = "UpdateGame";
    static constexpr std::string_view SERVER_LOST = "ServerLost";
    static constexpr std::string_view LOGIN_FAILED = "LoginFailed";

    DialogWindowBuilder Builder() { return DialogWindowBuilder(*this); }
    Engine::CanvasGroup* CanvasGroup() const;
    // The dialogs it made that still exist, in the order made.
    std::vector<DialogWindow*> Dialogs() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class DialogWindowBuilder;
    void DestroyAll();

    std::vector<Engine::Ref<DialogWindow>> _dialogs;
    std::deque<Engine::Ref<DialogWindow>> _queue;
    Engine::Ref<DialogWindow> _shown;
    Engine::CallbackList<Engine::Scene, Engine::Scene>::Id _sceneChanged = 0;
};

} // namespace VT
