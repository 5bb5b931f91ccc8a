/*
 * Shows the consent panel during loading and reports the player's choices through one stored
 * callback. StartTask waits for the consent gate, ends early when consent is stored, and otherwise
 * builds the two document dialogs and raises _windowsCreated. ShowPPToS may come before that,
 * because ShowTask waits for the flag. Links lead through LinkOpened to a document, while
 * PlayPressed accepts and destroys both documents. The dialog layer is shared state: StartTask
 * hides it, and opening a document or accepting brings it back.
 */
#include "app/UniversalPPToS.h"

#include "app/DialogWindowSystem.h"
#include "core/scene/HyperlinksOpener.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"

#include <utility>

namespace VT {

namespace {

// A consent document: a closable, reusable dialog of one long scrolling text, without blur or blocking
// background, set up but not opened.
DialogWindow* BuildDocument(DialogWindowSystem& system, std::string text, std::string_view captionKey) {
    // Only the caption is looked up here; the body arrives already localized, because the terms
    // are joined from three entries.
    return system.Builder()
        .SetCaption(Localization::GetText(captionKey))
        .SetHasClose(true)
        .SetContent(ScrollingText{std::move(text), true})
        .SetHasBlur(false)
        .SetHasBlocking(false)
        .SetReuse(true)
        .Setup();
}

// Does nothing when the reference is unset or its object is gone, so callers need no check of
// their own.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

} // namespace

// The developer panel opens the screen by name on its object.
VT_DESCRIBE(UniversalPPToS) {
    // The cast picks the int overload; the bare name would be ambiguous with the one taking a
    // Callback.
    t.Method<static_cast<void (UniversalPPToS::*)(int)>(&UniversalPPToS::ForceShowPPToSForDebug)>(
        "ForceShowPPToSForDebug");
}

UniversalPPToS& UniversalPPToS::Assemble(Engine::GameObject& loadings) {
    Engine::GameObject& panel = Engine::GameObject::Create("PPTOS");
    Engine::GameObject& progress = Engine::GameObject::Create("ProgressBar");
    panel.transform().SetParent(&loadings.transform(), false);
    progress.transform().SetParent(&loadings.transform(), false);
    // The panel stays hidden until ShowTask activates it; the progress bar is left as it is and
    // gives way at that moment.
    panel.SetActive(false);
    auto* links = panel.AddComponent<HyperlinksOpener>();
    auto* screen = loadings.AddComponent<UniversalPPToS>();
    screen->_pptosObject = &panel;
    screen->_progressBarHolder = &progress;
    screen->_linkOpener = links;
    return *screen;
}

void UniversalPPToS::Start() {
    StartCoroutine(StartTask());
}

void UniversalPPToS::OnDestroy() {
    MonoSingleton::OnDestroy();
    // _onLink is bound to this object, so a handler left in the opener's list would outlive its
    // target. The opener may already be gone, hence the check.
    if (HyperlinksOpener* opener = _linkOpener.Get(); opener && _linkSubscribed) {
        opener->LinkClicked -= _onLink;
    }
    _linkSubscribed = false;
}

Engine::Task<> UniversalPPToS::StartTask() {
    Engine::WaitUntil gateExists([] { return PPToSPopUpInvoker::Instance() != nullptr; });
    co_await gateExists;
    // Once any consent is stored, a raise of the version is the menu's update dialog's to handle.
    if (Engine::PlayerPrefs::GetInt(PPToSPopUpInvoker::AcceptedKey, 0) != 0) {
        co_return;
    }
    // StartTask can run a second time through the debug entry; the flag keeps one link click from
    // being handled twice.
    if (HyperlinksOpener* opener = _linkOpener.Get(); opener && !_linkSubscribed) {
        opener->LinkClicked += _onLink;
        _linkSubscribed = true;
    }
    Engine::WaitUntil dialogsExist([] { return DialogWindowSystem::Instance() != nullptr; });
    co_await dialogsExist;
    DialogWindowSystem& system = *DialogWindowSystem::Instance();
    _dialogsCanvas = system.CanvasGroup();
    if (Engine::CanvasGroup* layer = _dialogsCanvas.Get()) {
        // The dialog layer stays out of sight while the consent panel is up.
        layer->setAlpha(0.0F);
        // Alpha only affects visibility; without this the unseen layer could still take clicks
        // meant for the panel.
        layer->setBlocksRaycasts(false);
    }
    _ToSWindow =
        BuildDocument(system,
                      Localization::GetText("ID_PPTOS_ORVANTATOS") + Localization::GetText("ID_PPTOS_ORVANTATOS2") +
                          Localization::GetText("ID_PPTOS_ORVANTATOS3"),
                      "ID_PPTOS_TOSTITLE");
    _PPWindow = BuildDocument(system, Localization::GetText("ID_PPTOS_ORVANTAPP"), "ID_PPTOS_PPTITLE");
    _ToSWindow->gameObject().SetActive(true);
    _PPWindow->gameObject().SetActive(true);
    // Raised last, since ShowTask goes on as soon as it sees the flag and the panel's links need
    // both windows.
    _windowsCreated = true;
}

void UniversalPPToS::ShowPPToS(Callback callback) {
    if (_opened) {
        return;
    }
    // Set before the coroutine starts, so a second call made while the windows are still being
    // built is ignored too, and its callback is dropped.
    _opened = true;
    _callback = std::move(callback);
    StartCoroutine(ShowTask());
}

Engine::Task<> UniversalPPToS::ShowTask() {
    Engine::WaitUntil windowsCreated([this] { return _windowsCreated; });
    co_await windowsCreated;
    SetActive(_pptosObject, true);
    // Play runs the completion before it returns, so the recorded order is HideLogo, then
    // ShowPPTOS, and the progress bar disappears only after the listeners have been told.
    Play("HideLogo", [this] {
        Play("ShowPPTOS");
        OnPlayButtonAppear.Invoke();
        SetActive(_progressBarHolder, false);
    });
}

void UniversalPPToS::ShowDialogLayer() {
    if (Engine::CanvasGroup* layer = _dialogsCanvas.Get()) {
        layer->setAlpha(1.0F);
        layer->setBlocksRaycasts(true);
    }
}

void UniversalPPToS::PlayPressed() {
    // The layer comes back before the callback runs, so a dialog opened from the callback is
    // visible.
    ShowDialogLayer();
    if (_callback) {
        _callback(PPToSPopUpResult::Accept);
    }
    OnPlayButtonPressed.Invoke();
    Play("HidePPTOS", [this] {
        Play("ShowLogo");
        SetActive(_pptosObject, false);
        SetActive(_progressBarHolder, true);
    });
    // The loop takes the members' addresses so that it can null them as well. Afterwards PPWindow
    // and ToSWindow return null and ShowDocument does nothing.
    for (Engine::Ref<DialogWindow>* window : {&_PPWindow, &_ToSWindow}) {
        if (DialogWindow* dialog = window->Get()) {
            dialog->ForceHideWindow();
            Engine::Object::Destroy(&dialog->gameObject());
        }
        *window = nullptr;
    }
    _opened = false;
}

// Unlike accepting, reading a document leaves the screen open, so the callback can receive PP or
// ToS several times before Accept.
void UniversalPPToS::PPPressed() {
    if (_callback) {
        _callback(PPToSPopUpResult::PP);
    }
    ShowPP();
}

void UniversalPPToS::ToSPressed() {
    if (_callback) {
        _callback(PPToSPopUpResult::ToS);
    }
    ShowToS();
}

void UniversalPPToS::ShowPP() {
    ShowDocument(_PPWindow, _ToSWindow);
}

void UniversalPPToS::ShowToS() {
    ShowDocument(_ToSWindow, _PPWindow);
}

// A missing or already open document changes nothing, not even the other window. With the policy
// open, a press on the terms hides the policy first and then shows the terms.
void UniversalPPToS::ShowDocument(const Engine::Ref<DialogWindow>& shown, const Engine::Ref<DialogWindow>& other) {
    DialogWindow* document = shown.Get();
    if (!document || document->Opened()) {
        return;
    }
    if (DialogWindow* hidden = other.Get()) {
        hidden->ForceHideWindow();
    }
    ShowDialogLayer();
    document->gameObject().SetActive(true);
    document->ShowWindow();
}

void UniversalPPToS::LinkOpened(std::string linkId) {
    if (StringExtensions::strcmpic(linkId, PPLink)) {
        PPPressed();
    } else {
        // Any id that does not match PPLink, an empty one included, opens the terms.
        ToSPressed();
    }
}

void UniversalPPToS::ForceShowPPToSForDebug(Callback callback) {
    StartCoroutine(StartTask());
    if (Engine::GameObject* panel = _pptosObject.Get()) {
        if (Engine::Transform* parent = panel->transform().parent()) {
            // An active panel under an inactive parent would still not be seen, so the parent is
            // switched on as well.
            parent->gameObject().SetActive(true);
        }
    }
    ShowPPToS(std::move(callback));
}

void UniversalPPToS::ForceShowPPToSForDebug(int) {
    // The argument is ignored. The empty callback is allowed because each press handler tests it
    // before calling.
    ForceShowPPToSForDebug(Callback());
}

void UniversalPPToS::Play(std::string_view animation, const std::function<void()>& onComplete) {
    // Recorded before the completion runs, so nested calls are listed after their cause:
    // PlayPressed adds HidePPTOS, then ShowLogo.
    _played.emplace_back(animation);
    if (onComplete) {
        onComplete();
    }
}

} // namespace VT
