/*
 * Keeps the avatar's visible model at a smoothed pose of its own, and holds the model's rig and
 * the current world's HUD instance. Updates, flushes and teleports write _currentPosition and
 * _currentRotation first, then Place copies both to the transform; only the turn after a win
 * rotates the transform directly. Start finds the part that supplies model height, turn speed and
 * teleport events; without it the avatar's height and a turn speed of 1 serve.
 */
#include "match/session/PlayerParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/Player.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace VT {

const std::string& ARendererManager::CurrentBody() const {
    static const std::string none;
    return none;
}

const std::string& ARendererManager::CurrentStuff() const {
    return CurrentBody();
}

Engine::Transform* ARendererManager::Rig() const {
    return _rig.Get();
}

void ARendererManager::SetupRig(Engine::Transform& rig) {
    // Stored before the event, so a handler that calls Rig() already gets the new one.
    _rig = &rig;
    OnSetupRig.Invoke(&rig);
}

void PlayerModelMover::Awake() {
    _currentPosition = transform().position();
    _currentRotation = transform().rotation();
}

void PlayerModelMover::Start() {
    if (VT::Player* avatar = player.Get()) {
        avatar->OnPlayerWin.Subscribe({this, &PlayerModelMover::OnWin});
        for (Engine::MonoBehaviour* part : avatar->GetComponents<Engine::MonoBehaviour>()) {
            if (auto* follow = dynamic_cast<IAvatarModelFollow*>(part)) {
                _follow = part;
                _followModel = follow;
                follow->ModelTeleported().Subscribe({this, &PlayerModelMover::OnTeleported});
                break;
            }
        }
        _subscribed = true;
    }
    // A flush before the part was found could only use the avatar's own height; this one takes
    // ModelHeight when it has a value.
    FlushPosition();
}

void PlayerModelMover::OnEnable() {
    FlushPosition();
}

void PlayerModelMover::OnDestroy() {
    if (!_subscribed) {
        return;
    }
    // The avatar and the followed part are checked separately, since either may be gone before the
    // model.
    if (VT::Player* avatar = player.Get()) {
        avatar->OnPlayerWin.Unsubscribe({this, &PlayerModelMover::OnWin});
    }
    if (IAvatarModelFollow* follow = Follow()) {
        follow->ModelTeleported().Unsubscribe({this, &PlayerModelMover::OnTeleported});
    }
}

void PlayerModelMover::DropTransformParent() {
    transform().SetParent(nullptr);
}

float PlayerModelMover::GroundedHeight(float y) const {
    if (const IAvatarModelFollow* follow = Follow()) {
        if (std::optional<float> height = follow->ModelHeight()) {
            return *height;
        }
    }
    return y;
}

void PlayerModelMover::Place() {
    transform().setPosition(_currentPosition);
    transform().setRotation(_currentRotation);
}

void PlayerModelMover::FlushPosition() {
    VT::Player* avatar = player.Get();
    if (!avatar) {
        return;
    }
    _currentPosition = avatar->transform().position();
    _currentPosition.y = GroundedHeight(_currentPosition.y);
    _currentRotation = avatar->transform().rotation();
    Place();
}

void PlayerModelMover::Update() {
    VT::Player* avatar = player.Get();
    if (!avatar || !avatar->IsAlive() || avatar->IsFirstConnection()) {
        return;
    }
    // At the default LerpSpeed of 10, a 0.02 s frame covers 0.2 of the remaining distance; a 0.2 s
    // frame would give 2, so the cap makes it land on the avatar instead of beyond.
    const float factor = std::min(1.0F, LerpSpeed * Engine::Time::deltaTime());
    Engine::Vector3 position = Engine::Vector3::Lerp(_currentPosition, avatar->transform().position(), factor);
    // After a win the transform's own rotation is read back, so that Place does not undo what
    // TurnToCamera has turned so far.
    Engine::Quaternion rotation =
        _won ? transform().rotation()
             : Engine::Quaternion::Slerp(_currentRotation, avatar->transform().rotation(), rotationLerpMultiplier);
    rotation = Upright(rotation);
    // A height from the followed part replaces the smoothed one, so height then changes without
    // lag.
    position.y = GroundedHeight(position.y);
    _currentPosition = position;
    _currentRotation = rotation;
    Place();
}

Engine::Quaternion PlayerModelMover::Upright(const Engine::Quaternion& rotation) {
    // Standing or turned to its end, the avatar gives the same rotation frame after frame: the answer is kept.
    // Compared bit for bit, so that a signed zero (whose yaw keeps its sign) is never taken for the other.
    if (!_uprightKept || std::memcmp(&rotation, &_uprightOf, sizeof rotation) != 0) {
        _uprightKept = true;
        _uprightOf = rotation;
        _upright = Engine::Quaternion::Euler(0.0F, rotation.eulerYaw(), 0.0F);
    }
    return _upright;
}

void PlayerModelMover::Teleport(Engine::Vector3 position) {
    VT::Player* avatar = player.Get();
    Teleport(position, avatar ? avatar->transform().rotation() : _currentRotation);
}

void PlayerModelMover::Teleport(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    // A disabled model ignores teleports; OnEnable later snaps it to wherever the avatar is by
    // then.
    if (!enabled()) {
        return;
    }
    _currentPosition = position;
    _currentPosition.y = GroundedHeight(position.y);
    _currentRotation = rotation;
    Place();
}

void PlayerModelMover::OnWin() {
    _won = true;
    StartCoroutine(TurnToCamera());
}

Engine::Task<> PlayerModelMover::TurnToCamera() {
    const Engine::Quaternion target = Engine::Quaternion::Euler(0.0F, 180.0F, 0.0F);
    // At speed 1 and 0.02 s a frame each step is at most 10 degrees, so a half turn takes about 18
    // frames. It ends within one degree of the target.
    while (Engine::Quaternion::Angle(transform().rotation(), target) > 1.0F) {
        const IAvatarModelFollow* follow = Follow();
        const float speed = follow ? follow->ModelTurnSpeed() : 1.0F;
        transform().setRotation(Engine::Quaternion::RotateTowards(transform().rotation(), target,
                                                                  speed * 500.0F * Engine::Time::deltaTime()));
        co_await Engine::WaitForNextFrame();
    }
}

void GameSessionUI::Awake() {
    *_instance = this;
}

void GameSessionUI::OnDestroy() {
    // If another instance's Awake has already taken the slot, that one must stay registered.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

} // namespace VT
