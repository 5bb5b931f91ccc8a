/*
 * Binds the read-out to the player of the HPBar beside it, then each frame follows the shared
 * DisplayBotsTargets switch for a bot and writes its mana as text while the read-out is on.
 */
#include "match/hud/bars/DeveloperInfo.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Text.h"
#include "match/arena/ManaBehaviour.h"
#include "match/hud/bars/HPBar.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"

#include <string>

namespace VT::Hud {

namespace {
// A bot's AI object is active where it thinks.
bool IsBot(const VT::Player& player) {
    const PlayerAIController* controller = player.AiController.Get();
    return controller && controller->DecisionMaker && controller->DecisionMaker->activeInHierarchy();
}
} // namespace

void DeveloperInfo::Start() {
    Show(active);
    StartCoroutine(WaitForPlayer());
}

Engine::Task<> DeveloperInfo::WaitForPlayer() {
    Engine::Ref<HPBar> bar = GetComponent<HPBar>();
    if (!bar) {
        co_return;
    }
    // The bar may get its player later than this starts. A destroyed bar also ends the wait, hence
    // the second test below.
    Engine::WaitUntil bound([bar] { return !bar || bar->Player() != nullptr; });
    co_await bound;
    if (bar) {
        _player = bar->Player();
    }
}

void DeveloperInfo::Update() {
    const VT::Player* player = _player.Get();
    if (!player) {
        return;
    }
    // Only a bot's read-out follows the switch, and Show runs only when the two differ, not every
    // frame.
    if (IsBot(*player) && active != DisplayBotsTargets()) {
        active = DisplayBotsTargets();
        Show(active);
    }
    if (!active || !_manaText) {
        return;
    }
    // Any other kind of mana component leaves the text as it was.
    if (const auto* mana = dynamic_cast<const ManaBehaviour*>(player->ManaBehaviour.Get())) {
        _manaText->setText(std::to_string(mana->CurrentMana()));
    }
}

void DeveloperInfo::Show(bool shown) {
    for (Engine::Text* text : {_manaText.Get(), _agressionText.Get()}) {
        if (text) {
            text->gameObject().SetActive(shown);
        }
    }
}

} // namespace VT::Hud
