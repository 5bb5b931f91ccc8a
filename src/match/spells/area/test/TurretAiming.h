/*
 * Produces a card aim without any touch or mouse input. AimAt sets the two attack axes, turns on
 * the owner's preview at the point and then announces the aim; StopAiming zeroes the axes, turns
 * the preview off and announces the end. The preview, the axes and the joystick group are looked
 * up first and created when absent, so repeated calls work on the same objects.
 */
#pragma once

// The owner's aim as the card joysticks would give it: the owner's preview aims the card at the point and the
// joystick group announces the aim. Run in the owner's client world.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Input.h"
#include "match/hud/controls/ArrowControllerBase.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"

#include <memory>
#include <string>

namespace VT::SpellMatch {

inline Hud::PlayerArrowContoller& OwnerPreview(VT::Player& owner) {
    if (auto* preview = owner.GetComponentInChildren<Hud::PlayerArrowContoller>(true)) {
        return *preview;
    }
    Engine::GameObject& model = Engine::GameObject::Create("Preview");
    // Keeps the local transform, so a new preview sits at the owner's position and offsets are
    // measured from there.
    model.transform().SetParent(&owner.transform(), false);
    return *model.AddComponent<Hud::PlayerArrowContoller>();
}

inline void SetAimAxis(const std::string& name, float value) {
    auto axis = Engine::VirtualAxes::Get(name);
    if (!axis) {
        axis = std::make_shared<Engine::VirtualAxis>(name);
        Engine::VirtualAxes::Register(axis);
    }
    axis->Update(value);
}

inline Hud::JoystickGroup& Joysticks() {
    if (!Hud::JoystickGroup::Instance()) {
        Engine::GameObject::Create("Joysticks").AddComponent<Hud::JoystickGroup>();
    }
    return *Hud::JoystickGroup::Instance();
}

inline void AimAt(VT::Player& owner, Gameplay::Abilities::AbilityModel& card, const Engine::Vector3& point) {
    Hud::PlayerArrowContoller& preview = OwnerPreview(owner);
    const Engine::Vector3 offset = point - preview.transform().position();
    // The axes carry the offset as a share of the card's reach: 3 m along x with a MaxDistance of
    // 9 gives about 0.33. Nothing is clamped, so a point beyond the reach gives more than 1. A
    // card without a reach divides by 1 instead of 0.
    const float reach = card.MaxDistance() > 0 ? card.MaxDistance() : 1.0F;
    SetAimAxis("AttackHorizontal", offset.x / reach);
    SetAimAxis("AttackVertical", offset.z / reach);
    preview.EnableAbilityAim(card);
    preview.TargetPosition = point;
    // Announced last, so that listeners already find the axes and the target position in place.
    Joysticks().OnArrowEnabledChanged.Invoke(true, &card, false);
}

inline void StopAiming(VT::Player& owner, Gameplay::Abilities::AbilityModel& card) {
    SetAimAxis("AttackHorizontal", 0);
    SetAimAxis("AttackVertical", 0);
    OwnerPreview(owner).DisableAbilityAim(false);
    Joysticks().OnArrowEnabledChanged.Invoke(false, &card, false);
}

} // namespace VT::SpellMatch
