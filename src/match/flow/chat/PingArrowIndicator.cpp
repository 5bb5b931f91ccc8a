/*
 * Drives the marker of a ping that is out of sight. Either Show stores a point or a transform and
 * restarts the timer; LateUpdate then counts the time down, refreshes the point, tests whether it
 * is in view and, if not, has Place work out the spot on the border. Nothing is placed until
 * Initialize has succeeded once, and _sessionCompleteForPlayer, once set, blocks both Show and
 * LateUpdate.
 */
#include "match/flow/chat/PingArrowIndicator.h"

#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match/flow/ScreenParts.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

namespace VT {

namespace {
}

PingArrowIndicator::Placement PingArrowIndicator::Place(Engine::Vector2 canvas, float band, float offset,
                                                        Engine::Vector2 direction) {
    // The border rectangle: a 1920x1080 canvas with band 0.1 and offset 100 gives 1720 by 664. The
    // angle from up to its corner, about 69 degrees, decides whether a direction meets a
    // horizontal or a vertical edge.
    const Engine::Vector2 area{canvas.x - 2.0F * offset, canvas.y - 2.0F * band * canvas.y - 2.0F * offset};
    const float corner = Engine::Vector2::Angle(Engine::Vector2::up, area);
    // The angle has no sign, so left and right share the branches below; multiplying by direction
    // restores the side.
    const float angle = Engine::Vector2::Angle(Engine::Vector2::up, direction);
    const auto cosine = [](float degrees) { return Engine::Mathf::Cos(degrees * Engine::Mathf::Deg2Rad); };
    float reach = 0.0F;
    if (angle < corner) {
        reach = (area.y / 2.0F) / cosine(angle);
    } else if (angle < 90.0F) {
        // With the 1720 by 664 area, a direction of (1, 0) has angle 90 and takes the next branch:
        // 860 / cos(0) = 860, so the offset is (860, 0) and the rotation 90.
        reach = (area.x / 2.0F) / cosine(90.0F - angle);
    } else if (angle < 180.0F - corner) {
        reach = (area.x / 2.0F) / cosine(angle - 90.0F);
    } else {
        reach = (area.y / 2.0F) / cosine(180.0F - angle);
    }
    // The added 90 degrees makes a rotation of zero stand for straight down: Atan2 gives -90 for
    // (0, -1).
    return {direction * reach, Engine::Mathf::Atan2(direction.y, direction.x) * Engine::Mathf::Rad2Deg + 90.0F};
}

void PingArrowIndicator::Awake() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
}

void PingArrowIndicator::Begin() {
    _showTimer = _showTime;
    // LateUpdate switches the object off when the time is up, so each Show has to switch it on
    // again.
    gameObject().SetActive(true);
}

void PingArrowIndicator::Show(const Engine::Vector3& position) {
    if (_sessionCompleteForPlayer) {
        return;
    }
    Begin();
    // Without this, LateUpdate would overwrite the fixed point with the position of an earlier
    // target.
    _targetTransform = nullptr;
    _targetPosition = position;
}

void PingArrowIndicator::Show(Engine::Transform& target) {
    if (_sessionCompleteForPlayer) {
        return;
    }
    Begin();
    _targetTransform = &target;
    _targetPosition = target.position();
}

float PingArrowIndicator::Opacity() const {
    return _canvasGroup ? _canvasGroup->alpha() : 0.0F;
}

bool PingArrowIndicator::IsNeedShowIndicator(const Engine::Vector3& point) const {
    const Engine::Camera* camera = Engine::Camera::main();
    const ScreenLimitter* limitter = ScreenLimitter::Instance();
    if (!camera) {
        return false;
    }
    const Engine::Vector3 screen = camera->WorldToScreenPoint(point);
    const auto width = static_cast<float>(Engine::Screen::width());
    const auto height = static_cast<float>(Engine::Screen::height());
    // The band is a fraction of the height: 0.1 of 1080 hides y below 108 and above 972. With no
    // limitter the whole screen counts as visible.
    const float band = (limitter ? limitter->LimitterHeight() : 0.0F) * height;
    return screen.x < 0.0F || screen.x > width || screen.y < band || screen.y > height - band;
}

// Waits, frame by frame, for a running team match and a camera; false until then.
bool PingArrowIndicator::Initialize() {
    const GameSession* session = GameSession::Instance();
    if (!session || session->State.Get() <= GameSessionState::PreStart) {
        return false;
    }
    // In other modes the flag ends the retries for good, unlike the other false results, which are
    // tried again next frame.
    if (session->LocalGameModeType.Get() != GameModeType::Team) {
        _sessionCompleteForPlayer = true;
        gameObject().SetActive(false);
        return false;
    }
    if (!Engine::Camera::main()) {
        return false;
    }
    if (_canvasTransform) {
        const Engine::Vector2 size = _canvasTransform->rect().size();
        _screenCenter = size / 2.0F;
    }
    _initialized = true;
    return true;
}

void PingArrowIndicator::LateUpdate() {
    if (_sessionCompleteForPlayer || (!_initialized && !Initialize())) {
        return;
    }
    // The frame that finds the timer spent switches the object off but still runs the rest of the
    // method.
    if (_showTimer > 0.0F) {
        _showTimer -= Engine::Time::deltaTime();
    } else {
        gameObject().SetActive(false);
    }
    const Player* my = Player::My();
    const ScreenLimitter* limitter = ScreenLimitter::Instance();
    if (!my || !limitter) {
        return;
    }
    const GameSession* session = GameSession::Instance();
    if (session && session->State.Get() == GameSessionState::Finished) {
        gameObject().SetActive(false);
        _sessionCompleteForPlayer = true;
        return;
    }
    if (_targetTransform) {
        _targetPosition = _targetTransform->position();
    }
    // A visible point only makes the marker transparent; the object stays active, so the timer
    // runs on and the marker returns if the point leaves the view.
    if (!IsNeedShowIndicator(_targetPosition)) {
        if (_canvasGroup) {
            _canvasGroup->setAlpha(0.0F);
        }
        return;
    }
    if (_canvasGroup) {
        _canvasGroup->setAlpha(1.0F);
    }
    const Engine::Vector3 from =
        my->PlayerModelMover ? my->PlayerModelMover->transform().position() : my->transform().position();
    // World x and z become screen x and y: a target 3 along x and 4 along z from the avatar gives
    // (0.6, 0.8).
    const Engine::Vector2 direction =
        Engine::Vector2{_targetPosition.x - from.x, _targetPosition.z - from.z}.normalized();
    const Engine::Vector2 canvas = _canvasTransform ? _canvasTransform->rect().size() : Engine::Vector2{};
    const Placement placement = Place(canvas, limitter->LimitterHeight(), _screenOffSet, direction);
    // Place measures from the centre, so half the canvas is added: (960, 540) plus (860, 0) gives
    // (1820, 540).
    const Engine::Vector2 at = _screenCenter + placement.Offset;
    transform().setLocalPosition({at.x, at.y, 0.0F});
    transform().setLocalEulerAngles({0.0F, 0.0F, placement.Rotation});
}

} // namespace VT
