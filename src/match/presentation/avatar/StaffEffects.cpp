/*
 * Keeps the staff's effects on the current rig and plays them when the owner aims or dies. Start
 * subscribes to the rig, aiming and death events, and OnDestroy takes the subscriptions back. The
 * death event is also bound and unbound as the component is enabled and disabled, with a flag that
 * keeps it from being bound twice. A death starts the Fall coroutine, which watches the height of
 * the staff frame by frame and picks the landing sound.
 */
#include "match/presentation/avatar/StaffEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/presentation/avatar/PlayerModelLinks.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/spells/PresentationStandIns.h"

namespace VT {

void StaffEffects::Start() {
    PlayerModelLinks* links = _playerModelLink.Get();
    if (VT::RendererManager* renderer = links ? links->RendererManager.Get() : nullptr) {
        renderer->OnSetupRig.Subscribe({this, &StaffEffects::OnRigChanged});
        _rigSubscribed = true;
        // A rig set up before this subscription raises no event here, so the handler is called
        // once by hand.
        OnRigChanged(renderer->Rig());
    }
    if (Player* player = _player.Get()) {
        _playerAudio = player->GetComponent<APlayerAudio>();
        // The owner's aiming lights the glow.
        _movement = player->GetComponent<Movement>();
        if (Movement* movement = _movement.Get()) {
            movement->OnStartAim.Subscribe({this, &StaffEffects::OnAimingStart});
            movement->OnStopAim.Subscribe({this, &StaffEffects::OnAimingStop});
        }
    }
    // If OnEnable found no damage agent, nothing was bound and this is the second try; if it did
    // bind, the call changes nothing.
    BindDeath(true);
}

void StaffEffects::OnEnable() {
    BindDeath(true);
}

void StaffEffects::OnDisable() {
    BindDeath(false);
}

void StaffEffects::OnDestroy() {
    BindDeath(false);
    PlayerModelLinks* links = _playerModelLink.Get();
    if (VT::RendererManager* renderer = links ? links->RendererManager.Get() : nullptr; renderer && _rigSubscribed) {
        renderer->OnSetupRig.Unsubscribe({this, &StaffEffects::OnRigChanged});
    }
    if (Movement* movement = _movement.Get()) {
        movement->OnStartAim.Unsubscribe({this, &StaffEffects::OnAimingStart});
        movement->OnStopAim.Unsubscribe({this, &StaffEffects::OnAimingStop});
    }
}

void StaffEffects::BindDeath(bool bind) {
    Player* player = _player.Get();
    ADamageAgent* agent = player ? player->DamageAgent.Get() : nullptr;
    // Returning without an agent leaves the flag as it was, so a later call can still bind.
    if (!agent || bind == _deathSubscribed) {
        return;
    }
    if (bind) {
        agent->OnDied.Subscribe({this, &StaffEffects::OnDied});
    } else {
        agent->OnDied.Unsubscribe({this, &StaffEffects::OnDied});
    }
    _deathSubscribed = bind;
}

void StaffEffects::OnRigChanged(Engine::Transform*) {
    PlayerModelLinks* links = _playerModelLink.Get();
    VT::RendererManager* renderer = links ? links->RendererManager.Get() : nullptr;
    Engine::Transform* bone = renderer ? renderer->StuffRoot() : nullptr;
    // The rig passed by the event is not used: the bone comes from the renderer, and without one
    // the staff stays where it is.
    if (!bone) {
        return;
    }
    transform().SetParent(bone, false);
    transform().setLocalPosition(Engine::Vector3::zero);
    transform().setLocalRotation(Engine::Quaternion::identity);
}

void StaffEffects::OnAimingStart() {
    const Player* mine = Player::My();
    Engine::ParticleSystem* glow = Glow.Get();
    const PlayerModelMover* mover = GetComponentInParent<PlayerModelMover>();
    const Player* owner = mover ? mover->Player() : nullptr;
    if (!mine || !glow || !owner) {
        return;
    }
    const ADamageAgent* own = mine->DamageAgent.Get();
    const ADamageAgent* holder = owner->DamageAgent.Get();
    // Compared by network id; if either damage agent is missing, the glow counts as another
    // player's and turns red.
    const bool ours = own && holder && holder->netId() == own->netId();
    // Set before Play, because particles take the start colour when they are emitted.
    glow->main().startColor = ours ? colorGreen : colorRed;
    glow->Play();
}

void StaffEffects::OnAimingStop() {
    if (Engine::ParticleSystem* glow = Glow.Get()) {
        glow->Stop();
    }
}

void StaffEffects::OnDied(const Gameplay::Model::DeathData&) {
    // A disabled staff starts no fall, but the objects below are switched off all the same.
    if (isActiveAndEnabled()) {
        StartCoroutine(Fall());
    }
    for (const auto& object : DeactivateOnDie) {
        if (object) {
            object->SetActive(false);
        }
    }
}

// Until it lands or three seconds have passed: a staff still in the air by then makes no sound.
Engine::Task<> StaffEffects::Fall() {
    float remaining = FallTime;
    while (true) {
        // Tested before the first wait, so a staff already at or below the height sounds at once.
        if (transform().position().y <= _dropStuffSoundYPos) {
            const Engine::Vector3 centre = LevelConfigurator::Centre();
            // The height difference counts too: 24 units out gives the water sound, exactly 23
            // still the ground sound.
            const float distance = (transform().position() - centre).magnitude();
            if (APlayerAudio* audio = _playerAudio.Get()) {
                audio->PlaySound(distance > WaterDistance ? "StuffWaterDrop" : "StuffDrop");
            }
            co_return;
        }
        co_await Engine::WaitForEndOfFrame();
        remaining -= Engine::Time::deltaTime();
        if (remaining <= 0.0F) {
            co_return;
        }
    }
}

} // namespace VT
