/*
 * Flush pushes the player's current nickname, level, authority and connection state through the
 * bar's handlers by hand, and counts its calls in a counter shared by the tutorial bars of a
 * world.
 */
#include "match/hud/bars/HPBarTutorial.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <string>

namespace VT::Hud {

Engine::PerWorld<std::int32_t> HPBarTutorial::_barCount =
    ResetUtility::Register<HPBarTutorial, std::int32_t>("BarCount");

VT_DESCRIBE(HPBarTutorial) {
    t.Field<&HPBarTutorial::_barCount>("BarCount").Private();
}

void HPBarTutorial::Flush() {
    VT::Player* player = Player();
    if (!player) {
        return;
    }
    // A flush without a player returned above and is not counted. The second counted flush picks
    // the avatar, whichever bar it comes from; the exact comparison keeps later flushes from
    // resetting the health.
    if (++*_barCount == 2) {
        if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get())) {
            agent->FullHealth = TutorialHealth;
            agent->RemainHealth = TutorialHealth;
        }
        if (_healthText) {
            _healthText->setText(std::to_string(TutorialHealth));
        }
    }
    PlayerNicknameChangedHandler(player->Nickname());
    PlayerLevelChangedHandler(player->Level());
    PlayerHasAuthorityChanged(player);
    PlayerIsConnectedChangedHandler(player);
    PlayerIsInitializeChangedHandler(player);
}

// Both overrides ignore the player's actual state and hide the mark, so Flush can call them at any
// time.
void HPBarTutorial::PlayerIsConnectedChangedHandler(VT::Player*) {
    if (_stateImage) {
        _stateImage->SetActive(false);
    }
}

void HPBarTutorial::PlayerIsInitializeChangedHandler(VT::Player*) {
    if (_stateImage) {
        _stateImage->SetActive(false);
    }
}

} // namespace VT::Hud
