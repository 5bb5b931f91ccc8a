/*
 * Waits for the game mode, then for the local player, and hooks its win only in the local
 * tutorial.
 */
#include "match/flow/PlayerAppear.h"

#include "data/records/GameModeType.h"
#include "engine/tasks/WaitUntil.h"
#include "match/flow/InfoPanel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

namespace VT {

void PlayerAppear::Start() {
    StartCoroutine(Attach());
}

Engine::Task<> PlayerAppear::Attach() {
    Engine::WaitUntil modeSent(
        [] { return GameSession::Instance() && GameSession::Instance()->IsGameModeTypeSend.Get(); });
    // The mode is not reliable until it has been sent, so it is read after this wait.
    co_await modeSent;
    if (GameSession::Instance()->LocalGameModeType.Get() != GameModeType::LocalTutorial) {
        co_return;
    }
    Engine::WaitUntil mine([] { return Player::My() != nullptr; });
    co_await mine;
    _player = Player::My();
    _player->OnPlayerWin.Subscribe({this, &PlayerAppear::OnPlayerWin});
}

void PlayerAppear::OnPlayerWin() {
    if (InfoPanel* panel = InfoPanel::Instance()) {
        panel->Detach();
    }
}

void PlayerAppear::OnDestroy() {
    // Empty outside the tutorial or if the player has gone, so nothing is unsubscribed then.
    if (Player* player = _player.Get()) {
        player->OnPlayerWin.Unsubscribe({this, &PlayerAppear::OnPlayerWin});
    }
}

} // namespace VT
