/*
 * Relays match notices to the local player's screen through events that sit on one panel per
 * world. Start publishes the panel in a per-world slot and subscribes its own text handler;
 * ShowError looks the slot up and raises the event, and the handler queues the text on the
 * announcer. OnDestroy undoes both steps.
 */
#include "match/flow/InfoPanel.h"

#include "core/net/NetworkPeers.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "match/hud/controls/Announcer.h"
#include "match/session/Player.h"

namespace VT {

void InfoPanel::ShowError(const std::string& text) {
    // Without a panel, or after Detach has removed the last subscriber, the text is dropped.
    if (InfoPanel* panel = Instance(); panel && !panel->ShowErrorMessage.Empty()) {
        panel->ShowErrorMessage.Invoke(text);
    }
}

void InfoPanel::Start() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    ShowErrorMessage.Subscribe({this, &InfoPanel::ShowErrorText});
    // A dedicated server runs no client: its senders find no panel. A host builds its HUD before it starts.
    if (!NetworkPeers::IsServerActive() || NetworkPeers::IsClientActive()) {
        *_instance = this;
    }
}

void InfoPanel::OnDestroy() {
    ShowErrorMessage.Unsubscribe({this, &InfoPanel::ShowErrorText});
    StopAllCoroutines();
    // A newer panel may already hold the slot and must keep it when an older one goes.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void InfoPanel::ShowErrorText(std::string text) {
    if (_errorAnnouncer) {
        _errorAnnouncer->Enqueue(text, true);
    }
}

void InfoPanel::NotifyPlayerPlace(int place) {
    if (Player::My() && !OnGetPlayerPlace.Empty()) {
        OnGetPlayerPlace.Invoke(place);
    }
}

void InfoPanel::NotifyPlayerEndGameDuel(const std::string& status) {
    if (Player::My() && !OnPlayerDuelEndGame.Empty()) {
        OnPlayerDuelEndGame.Invoke(status);
    }
}

void InfoPanel::Hide() {
    if (_canvasGroup) {
        Engine::Tweens::FadeTo(*_canvasGroup, 0, 0.5F)->SetDelay(3);
    }
}

void InfoPanel::Show(bool visible) {
    if (_canvasGroup) {
        // A Hide may still be waiting out its 3 seconds; left alone, it would fade the group out
        // after this call.
        Engine::Tweens::Kill(_canvasGroup.Get(), true);
        Engine::Tweens::FadeTo(*_canvasGroup, visible ? 1.0F : 0.0F, 1);
    }
}

void InfoPanel::Detach() {
    ShowErrorMessage.Unsubscribe({this, &InfoPanel::ShowErrorText});
    if (_errorAnnouncer) {
        _errorAnnouncer->Stop();
    }
}

} // namespace VT
