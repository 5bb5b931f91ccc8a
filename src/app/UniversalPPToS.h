#pragma once

#include "app/PPToSPopUpInvoker.h"
#include "core/lifetime/MonoSingleton.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
} // namespace Engine

namespace VT {

class DialogWindow;
class HyperlinksOpener;

// The first-run consent screen inside the loading screen (its object is named "Loadings"): a consent panel
// with links to the privacy policy and the terms, and a play button that accepts. The two documents are
// dialogs of the dialog system, built while no consent is stored; the dialog layer stays invisible while the
// panel is up. Headless, its named animations complete at once and are only recorded.
class UniversalPPToS : public MonoSingleton<UniversalPPToS> {
    VT_REFLECTABLE(UniversalPPToS);

public:
    using PPToSPopUpResult = PPToSPopUp::PPToSPopUpResult;
    using Callback = std::function<void(PPToSPopUpResult result)>;

    static constexpr std::string_view ObjectName = "Loadings";
    static constexpr std::string_view PPLink = "PPLink";

    // The consent panel, the loading progress bar and the link component on the consent text; the scene
    // sets them.
    Engine::Ref<Engine::GameObject> _pptosObject;
    Engine::Ref<Engine::GameObject> _progressBarHolder;
    Engine::Ref<HyperlinksOpener> _linkOpener;

    Engine::Event<void()> OnPlayButtonAppear;
    Engine::Event<void()> OnPlayButtonPressed;

    // Puts the screen on its object: the consent panel (inactive, with the link component on its text) and
    // the progress bar holder as its children.
    static UniversalPPToS& Assemble(Engine::GameObject& loadings);

    bool IsOpen() const { return _opened; }
    // Opens the panel once both dialogs are built; ignored while open.
    void ShowPPToS(Callback callback);
    void PlayPressed();
    void PPPressed();
    void ToSPressed();
    // Developer entries: build the dialogs again and open the screen.
    void ForceShowPPToSForDebug(Callback callback);
    void ForceShowPPToSForDebug(int ignored);

    DialogWindow* PPWindow() const { return _PPWindow.Get(); }
    DialogWindow* ToSWindow() const { return _ToSWindow.Get(); }
    // The animations played, in order.
    const std::vector<std::string>& PlayedAnimations() const { return _played; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartTask();
    Engine::Task<> ShowTask();
    void LinkOpened(std::string linkId);
    void ShowPP();
    void ShowToS();
    // Opens one document dialog (unless open already), closing the other.
    void ShowDocument(const Engine::Ref<DialogWindow>& shown, const Engine::Ref<DialogWindow>& other);
    void ShowDialogLayer();
    // Plays the named animation; then runs onComplete.
    void Play(std::string_view animation, const std::function<void()>& onComplete = nullptr);

    Engine::Ref<Engine::CanvasGroup> _dialogsCanvas;
    Engine::Ref<DialogWindow> _PPWindow;
    Engine::Ref<DialogWindow> _ToSWindow;
    Callback _callback;
    bool _windowsCreated = false;
    bool _opened = false;
    bool _linkSubscribed = false;
    std::vector<std::string> _played;
    Engine::Delegate<void(std::string)> _onLink{this, &UniversalPPToS::LinkOpened};
};

} // namespace VT
