/*
 * Keeps four notification switches in step with the stored flags and the system permission. While
 * the window is open the switches hold the working state, and HideWindow copies them into the game
 * settings; ForceAll is the exception and writes switches and settings together. Update polls the
 * permission and passes changes to ForceAll, while the switch and button handlers check it before
 * accepting an "on". Start loads the values first and connects the listeners after.
 */
#include "menu/profile/PushNotificationsSettingsWindow.h"

#include "app/audio/UISound.h"
#include "app/settings/GlobalSettings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "menu/shell/IWindowAnimator.h"
#include "sdk/support/SupportDesk.h"

#include <array>

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

namespace {

GlobalGameSettings* Game() {
    GlobalSettings* settings = GlobalSettings::Instance();
    return settings ? &settings->GameSettings() : nullptr;
}

void Set(const Engine::Ref<Engine::Toggle>& toggle, bool value) {
    if (Engine::Toggle* live = toggle.Get()) {
        live->setIsOn(value);
    }
}

// A missing switch reads as the fallback. RefreshAllValue passes true, so an absent switch doesn't
// stop the other ones from counting as all on; HideWindow passes the stored flag, which is then
// written back unchanged.
bool IsOn(const Engine::Ref<Engine::Toggle>& toggle, bool otherwise) {
    const Engine::Toggle* live = toggle.Get();
    return live ? live->isOn() : otherwise;
}

} // namespace

// Calling an empty std::function would throw, so an unassigned callback counts as no permission.
bool PushNotificationsSettingsWindow::Permission() const {
    return _notificationsPermission && _notificationsPermission();
}

Shell::IWindowAnimator* PushNotificationsSettingsWindow::Animator() {
    // Only a found animator is kept; after a failed lookup the next call searches again.
    if (!_animator) {
        _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    }
    return _animator;
}

void PushNotificationsSettingsWindow::Start() {
    _canvas = gameObject().GetComponent<Engine::CanvasGroup>();
    // Loaded before the listeners are connected, so showing the stored flags doesn't pass through
    // OnToggleChanged and its permission check.
    InitValues();
    Connect(true);
}

void PushNotificationsSettingsWindow::OnDestroy() {
    Connect(false);
}

void PushNotificationsSettingsWindow::Connect(bool connect) {
    // Makes repeated calls harmless: listeners are added once, and OnDestroy without a preceding
    // Start removes nothing.
    if (connect == _connected) {
        return;
    }
    for (const Engine::Ref<Engine::Toggle>* toggle :
         {&_amuletTomeToggle, &_freeTomeToggle, &_tomeReadyToggle, &_newOfferlToggle}) {
        if (Engine::Toggle* live = toggle->Get()) {
            if (connect) {
                live->onValueChanged().AddListener({this, &PushNotificationsSettingsWindow::OnToggleChanged});
            } else {
                live->onValueChanged().RemoveListener({this, &PushNotificationsSettingsWindow::OnToggleChanged});
            }
        }
    }
    if (Engine::Button* all = _allNotificationsBtn.Get()) {
        if (connect) {
            all->onClick().AddListener({this, &PushNotificationsSettingsWindow::OnAllNotificationsClicked});
        } else {
            all->onClick().RemoveListener({this, &PushNotificationsSettingsWindow::OnAllNotificationsClicked});
        }
    }
    _connected = connect;
}

void PushNotificationsSettingsWindow::InitValues() {
    _notificationsEnabled = Permission();
    if (!_notificationsEnabled) {
        // Without permission the stored flags are cleared too, not just the switches.
        ForceAll(false);
        return;
    }
    if (const GlobalGameSettings* game = Game()) {
        Set(_amuletTomeToggle, game->PN_AmuletTome());
        Set(_freeTomeToggle, game->PN_FreeGift());
        Set(_tomeReadyToggle, game->PN_ReadyTome());
        Set(_newOfferlToggle, game->PN_NewOffer());
    }
}

void PushNotificationsSettingsWindow::ForceAll(bool value) {
    if (GlobalGameSettings* game = Game()) {
        // The new-message flag has no switch in this window, so HideWindow doesn't save it; within
        // this class it changes only here.
        game->PN_NewMessage(value);
        game->PN_NewOffer(value);
        game->PN_ReadyTome(value);
        game->PN_FreeGift(value);
        game->PN_AmuletTome(value);
    }
    Set(_newOfferlToggle, value);
    Set(_tomeReadyToggle, value);
    Set(_freeTomeToggle, value);
    Set(_amuletTomeToggle, value);
}

bool PushNotificationsSettingsWindow::CheckAccess() const {
    if (Permission()) {
        return true;
    }
    Sdk::SupportDesk::ShowSingleFAQ(std::string(PermissionArticle));
    return false;
}

void PushNotificationsSettingsWindow::RefreshAllValue() {
    _allNotificationsValue = IsOn(_amuletTomeToggle, true) && IsOn(_freeTomeToggle, true) &&
                             IsOn(_tomeReadyToggle, true) && IsOn(_newOfferlToggle, true);
}

void PushNotificationsSettingsWindow::OnToggleChanged(bool value) {
    // Turning a switch off needs no permission, so the back-off below ends here instead of
    // looping.
    if (!value || CheckAccess()) {
        RefreshAllValue();
        return;
    }
    // Turned on without permission: back off, which runs this handler again with off.
    for (const Engine::Ref<Engine::Toggle>* toggle :
         {&_amuletTomeToggle, &_freeTomeToggle, &_tomeReadyToggle, &_newOfferlToggle}) {
        Set(*toggle, false);
    }
}

void PushNotificationsSettingsWindow::OnAllNotificationsClicked() {
    // Checked once before any switch moves, so a refused click opens the article a single time.
    if (!CheckAccess()) {
        return;
    }
    // One switch off is enough to make the click turn all on: on, on, on, off gives a summary of
    // false and sets all four to on. The next click then sees true and turns them all off.
    const bool value = !_allNotificationsValue;
    for (const Engine::Ref<Engine::Toggle>* toggle :
         {&_amuletTomeToggle, &_freeTomeToggle, &_tomeReadyToggle, &_newOfferlToggle}) {
        Set(*toggle, value);
    }
    RefreshAllValue();
}

void PushNotificationsSettingsWindow::Open() {
    // Start fills the switches before their handlers are connected, so the summary flag has to be
    // computed here before the button relies on it.
    RefreshAllValue();
    if (Shell::IWindowAnimator* animator = Animator()) {
        animator->ShowWindow();
    }
}

void PushNotificationsSettingsWindow::HideWindow() {
    if (GlobalGameSettings* game = Game()) {
        game->PN_AmuletTome(IsOn(_amuletTomeToggle, game->PN_AmuletTome()));
        game->PN_FreeGift(IsOn(_freeTomeToggle, game->PN_FreeGift()));
        game->PN_ReadyTome(IsOn(_tomeReadyToggle, game->PN_ReadyTome()));
        game->PN_NewOffer(IsOn(_newOfferlToggle, game->PN_NewOffer()));
    }
    if (Shell::IWindowAnimator* animator = Animator()) {
        animator->HideWindow();
    }
    gameObject().SetActive(false);
}

void PushNotificationsSettingsWindow::OnApplicationPause(bool paused) {
    // Going to the background closes an open window and so saves its switches; an inactive one has
    // nothing to save.
    if (paused && gameObject().activeInHierarchy()) {
        HideWindow();
    }
}

void PushNotificationsSettingsWindow::Update() {
    const Engine::CanvasGroup* canvas = _canvas.Get();
    // While the window is still fading, the permission isn't polled and the switches stay as they
    // are. Without a canvas group the poll runs every frame.
    if (canvas && canvas->alpha() < 1.0F) {
        return;
    }
    const bool permission = Permission();
    // The previous frame's permission decides. Off before and off now holds everything off; off
    // before and on now turns everything on once, since the flag then becomes true and later
    // frames leave the player's choices alone. When permission is withdrawn, the first frame only
    // records it and the next one forces the switches off.
    if (!_notificationsEnabled) {
        ForceAll(permission);
    }
    _notificationsEnabled = permission;
}

void PushNotificationsSettingsWindow::PlayClickToggleSound() {
    const Engine::GameObject* window = _window.Get();
    if (UISound* sound = UISound::Instance(); sound && window && window->activeInHierarchy()) {
        sound->PlayOneShot("ui_click_button");
    }
}

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
