#pragma once

#include "core/lifetime/MonoSingleton.h"
#include "engine/core/MonoBehaviour.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {
class CanvasGroup;
}

namespace VT {

// The modal dialogs as the application shell calls them: a builder, the dialog's settings and its open state.
// The menu shell implements them (its dialog system installs itself as the instance); this layer only builds
// and shows dialogs through this seam.

enum class DialogWindowButtonType : int { Red = 0, Green = 1, Blue = 2, Yellow = 3 };

// A long text in a scrolling area; SplitTextToSeveralTextObjects spreads it over several text objects.
struct ScrollingText {
    std::string Text;
    bool SplitTextToSeveralTextObjects = false;
    // The text renderer's alignment code (514 centred) and the content's pivot; unchanged when absent.
    std::optional<int> TextAlignment;
    std::optional<std::pair<float, float>> ContentPivot;
};

// The dialog's footer.
struct BasementText {
    std::string Text;
};

class Telemetry;
class ShortProfileModel;
namespace Models {
class DailyQuestModel;
}

// A player's short profile shown without the rating.
struct ShortProfileViewWithoutRating {
    std::shared_ptr<const VT::ShortProfileModel> ShortProfileModel;
};

// A text, a scrolling text, a footer, the environment telemetry (the marker of the maintenance notice,
// which reads the environment's own telemetry), a player's short profile with or without the rating, or a
// daily quest.
using DialogContent =
    std::variant<std::string, ScrollingText, BasementText, const Telemetry*, std::shared_ptr<const ShortProfileModel>,
                 ShortProfileViewWithoutRating, std::shared_ptr<const Models::DailyQuestModel>>;

class DialogWindow;

struct DialogWindowButton {
    std::string Caption;
    DialogWindowButtonType Type = DialogWindowButtonType::Blue;
    std::function<void(DialogWindow& dialog)> OnClick;
    // A click closes the dialog before the action runs.
    bool ForceClose = false;
    bool WithGlow = false;
};

// One dialog: an object under the dialog root, named after its type. The settings are the builder's.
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

    // True from ShowWindow until the dialog is hidden.
    virtual bool Opened() const = 0;
    // Queues it: the dialog queue shows it when its turn comes.
    virtual void TryShow() = 0;
    virtual void ShowWindow() = 0;
    // A close request: without a close button it presses the only button (nothing with several).
    virtual void HideWindow() = 0;
    virtual void ForceHideWindow() = 0;
    // The player clicked the button of that index (out of range: nothing).
    virtual void Press(std::size_t button) = 0;
    // The text of every text content, in order (the headless view of what the dialog says).
    std::string Text() const;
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
    DialogWindowBuilder& SetButton(std::string caption, DialogWindowButtonType type,
                                   std::function<void(DialogWindow& dialog)> onClick, bool forceClose = true);
    DialogWindowBuilder& SetGlowingButton(std::string caption, DialogWindowButtonType type,
                                          std::function<void(DialogWindow& dialog)> onClick, bool forceClose = true);

    DialogWindow* Setup();
    DialogWindow* Show();

    const std::string& Type() const { return _type; }
    const std::string& Caption() const { return _caption; }
    const std::vector<DialogContent>& Contents() const { return _content; }
    bool HasClose() const { return _hasClose; }
    bool HasBlur() const { return _hasBlur; }
    bool HasBlocking() const { return _hasBlocking; }
    bool Reuse() const { return _reuse; }
    const std::function<void()>& CloseAction() const { return _closeAction; }
    const std::vector<DialogWindowButton>& Buttons() const { return _buttons; }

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

// The dialog layer. The menu shell's system is the one instance.
class DialogWindowSystem : public MonoSingleton<DialogWindowSystem> {
public:
    static constexpr std::string_view GAME_UPDATE = "UpdateGame";
    static constexpr std::string_view SERVER_LOST = "ServerLost";
    static constexpr std::string_view LOGIN_FAILED = "LoginFailed";

    DialogWindowBuilder Builder() { return DialogWindowBuilder(*this); }
    // The group over every dialog, on the system's object.
    Engine::CanvasGroup* CanvasGroup() const;
    // The dialogs it made that still exist and were not closed, in the order made.
    virtual std::vector<DialogWindow*> Dialogs() const = 0;

protected:
    friend class DialogWindowBuilder;
    // Creates and initialises the dialog the builder describes, without queueing it.
    virtual DialogWindow* Setup(const DialogWindowBuilder& builder) = 0;
};

} // namespace VT
