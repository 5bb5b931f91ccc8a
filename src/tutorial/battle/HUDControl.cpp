/*
 * Turns one show-or-hide request into calls on the HUD switchboard. Each bit of HUDMask is tested
 * on its own, so any mix of pieces can be switched together and a piece whose bit is clear keeps
 * its present state. With no switchboard the request is logged and dropped.
 */
#include "tutorial/battle/HUDControl.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "tutorial/battle/GameplayTutorialHelperNew.h"

namespace VT::Tutorial {

VT_DESCRIBE(HUDControl) {
    t.Field<&HUDControl::HUDMask>("HUDMask");
}

void HUDControl::Switch(bool active) {
    GameplayTutorialHelperNew* helper = GameplayTutorialHelperNew::Instance();
    if (!helper) {
        KLogger::LogError("[Tutorial] No HUD switchboard to gate the HUD with");
        return;
    }
    if (HasMask(Movement)) {
        helper->SetActiveMovementJoystick(active);
    }
    if (HasMask(Abilities)) {
        // 7 is binary 111, so buttons 0, 1 and 2 all appear; 0 has no bit set and hides them.
        helper->SetActiveAbilityButtons(active ? 7 : 0);
        for (Engine::GameObject* piece : {helper->AbilityNext.Get(), helper->AbilityNextText.Get()}) {
            if (piece) {
                GameplayTutorialHelperNew::SetActive(active, *piece, true);
            }
        }
    }
    if (HasMask(Melee)) {
        helper->SetActiveMeleeButton(active);
    }
    if (HasMask(Mana)) {
        helper->SetActiveManaBar(active);
    }
    if (HasMask(Timer)) {
        helper->SetActiveTimer(active);
    }
    if (HasMask(Sounds)) {
        helper->SetActiveGameplaySounds(active);
    }
    if (HasMask(Chat)) {
        helper->SetActiveChatContainer(active);
    }
}

} // namespace VT::Tutorial
