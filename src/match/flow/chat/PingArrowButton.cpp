/*
 * Lets the player ping a ground point or an avatar, by dragging from a button or by tapping the
 * button and then the screen. Both gestures end in ShowPingArrow, which turns the screen point
 * into a ground point and passes it to PingAt; that picks an avatar or the ground, sends the ping
 * through the relay and starts the cooldown. While a drag lasts, OnDrag records the pointer and
 * draws the line, and Update colours the parts and places the preview. The cancel area's event
 * sets a flag that the drag, the preview and the release all read.
 */
#include "match/flow/chat/PingArrowButton.h"

#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/flow/HudTweens.h"
#include "match/flow/ScreenParts.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/hud/controls/CastCancelButton.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageParts.h"

#include <algorithm>

namespace VT {

Engine::PerWorld<Engine::Ref<PingArrowButton>> PingArrowButton::_instance;

namespace {

Engine::Vector3 Flat(Engine::Vector3 point) {
    point.y = 0.0F;
    return point;
}

void SetActive(const Engine::Ref<Engine::Image>& image, bool active) {
    if (image) {
        image->gameObject().SetActive(active);
    }
}

} // namespace

PingArrowButton::PingArrowButton() {
    *_instance = this;
}

PingArrowButton::~PingArrowButton() {
    // The entry is cleared only if it still names this button, so a newer one stays registered.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void PingArrowButton::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> PingArrowButton::StartUp() {
    // The mode is read after the session has passed PreStart. Outside team matches the routine
    // ends here, before the button is made visible or subscribed to a cancel area.
    Engine::WaitUntil started(
        [] { return GameSession::Instance() && GameSession::Instance()->State.Get() > GameSessionState::PreStart; });
    co_await started;
    if (GameSession::Instance()->LocalGameModeType.Get() != GameModeType::Team) {
        co_return;
    }
    if (_canvasGroup) {
        _canvasGroup->setAlpha(1.0F);
        _canvasGroup->setInteractable(true);
        _canvasGroup->setBlocksRaycasts(true);
    }
    // Areas assigned beforehand are kept; the search runs only when both are missing.
    if (!_castCancelButton && !_IPadCastCancelButton) {
        // The controls' two cast-cancel areas, built with the card controls after the match HUD.
        if (const auto* group = Engine::Object::FindObjectOfType<Hud::JoystickGroup>(true)) {
            _castCancelButton = group->CastCancelButton.Get();
            _IPadCastCancelButton = group->IPadCastCancelButton.Get();
        }
    }
    // The choice is made once and stored, because OnDestroy has to unsubscribe from the same area
    // that was subscribed to here.
    _curentCastCancelButton = GetCurentCastCancelButton();
    if (_curentCastCancelButton) {
        _curentCastCancelButton->OnPointerOverCancelArea.Subscribe({this, &PingArrowButton::OnPointerOverCancelArea});
    }
    if (_dragLine && _canvas) {
        // Drawn beneath the other HUD elements.
        _dragLine->transform().SetParent(&_canvas->transform(), true);
        _dragLine->transform().SetAsFirstSibling();
    }
    _switched = true;
}

void PingArrowButton::OnDestroy() {
    if (_curentCastCancelButton) {
        _curentCastCancelButton->OnPointerOverCancelArea.Unsubscribe({this, &PingArrowButton::OnPointerOverCancelArea});
    }
    _audio.Stop(false);
    _audio.Release();
}

bool PingArrowButton::Active() const {
    return _isDragButton || InputFieldOpen();
}

bool PingArrowButton::InputFieldOpen() const {
    return _inputField && _inputField->activeSelf();
}

// The share of the cooldown still to run: 1 right after a ping, 0 when it is over. With 3 of 12
// seconds left it is 0.25. A cooldown time of zero gives 0 instead of a division by zero.
float PingArrowButton::Fill() const {
    return _cooldownTime > 0.0F ? std::clamp(_cooldownTimer / _cooldownTime, 0.0F, 1.0F) : 0.0F;
}

// The first area wins only while its object is active. Otherwise the iPad one is used, and if that
// is missing the first is returned even when inactive, so the result is null only when neither
// exists.
Hud::BaseCancelButton* PingArrowButton::GetCurentCastCancelButton() const {
    if (_castCancelButton && _castCancelButton->gameObject().activeSelf()) {
        return _castCancelButton.Get();
    }
    return _IPadCastCancelButton ? _IPadCastCancelButton.Get() : _castCancelButton.Get();
}

void PingArrowButton::OnPointerOverCancelArea(bool over) {
    _inCancelArea = over;
}

void PingArrowButton::Hide() {
    if (_canvasGroup) {
        _canvasGroup->setInteractable(false);
        _canvasGroup->setBlocksRaycasts(false);
        Engine::Tweens::FadeTo(*_canvasGroup, 0.0F, 0.5F);
    }
}

void PingArrowButton::FadeHints(float alpha) {
    for (const Engine::Ref<FadeTweener>& hint : {_vignette, _text}) {
        if (hint) {
            hint->Fade(alpha, 0.5F);
        }
    }
}

void PingArrowButton::ShowPreview(bool show) {
    if (_pingPreview) {
        _pingPreview->SetActive(show);
    }
}

// Starts or ends the drag state: sound, cancel area, line and dot, hints and preview. At the end
// it reads the cancel flag to tell the sound how the drag finished, so callers must reset that
// flag only afterwards. The parameter is set before the cue for the same reason.
void PingArrowButton::IsDragButton(bool value) {
    if (value) {
        _audio.Play();
    } else {
        _audio.SetParameter("out_or_ping", _inCancelArea ? 1.0F : 0.0F);
        _audio.TriggerCue();
    }
    _isDragButton = value;
    if (_curentCastCancelButton) {
        _curentCastCancelButton->Active(value);
    }
    for (const Engine::Ref<Engine::Image>& part : {_dragCircuit, _dragCircuit2, _dragDot, _dragLine}) {
        SetActive(part, value);
    }
    FadeHints(value ? 1.0F : 0.0F);
    ShowPreview(value && !_inCancelArea);
}

void PingArrowButton::SetColor(const Engine::Color& color) {
    for (const Engine::Ref<Engine::Image>& part : {_dragCircuit, _dragCircuit2, _dragDot, _dragLine}) {
        if (part) {
            part->setColor(color);
        }
    }
}

void PingArrowButton::SetInputField(bool open) {
    if (_inputField) {
        _inputField->SetActive(open);
    }
    FadeHints(open ? 1.0F : 0.0F);
    for (const Engine::Ref<Engine::GameObject>& shadow : _shadows) {
        if (shadow) {
            shadow->SetActive(open);
        }
    }
}

void PingArrowButton::Scale(float to, float seconds, float delay) {
    if (!_button) {
        return;
    }
    // Ends any scaling still running on the button, so that two tweens do not pull its size in
    // different directions.
    Engine::Tweens::Kill(&_button->transform());
    auto tween = Engine::Tweens::ScaleTo(_button->transform(), to, seconds);
    if (delay > 0.0F && tween) {
        tween->SetDelay(delay);
    }
}

void PingArrowButton::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
    if (Ready()) {
        Scale(0.8F, 0.12F);
    }
}

void PingArrowButton::OnBeginDrag(Engine::PointerEventData& /*eventData*/) {
    if (Ready()) {
        IsDragButton(true);
    }
}

void PingArrowButton::OnDrag(Engine::PointerEventData& eventData) {
    if (!_isDragButton) {
        return;
    }
    if (_inCancelArea) {
        // The dot is hidden over the cancel area but still moved to its cancel point, because the
        // line below is drawn to the dot's position. The last pointer position outside the area is
        // left as it was.
        auto* cast = dynamic_cast<Hud::CastCancelButton*>(_curentCastCancelButton.Get());
        if (_dragDot && cast && cast->PingCancelPoint) {
            _dragDot->transform().setPosition(cast->PingCancelPoint->position());
        }
        SetActive(_dragDot, false);
        ShowPreview(false);
    } else {
        _positionOnScreen = eventData.position;
        SetActive(_dragDot, true);
        if (_dragDot) {
            auto& dot = static_cast<Engine::RectTransform&>(_dragDot->transform());
            const auto width = static_cast<float>(std::max(1, Engine::Screen::width()));
            const auto height = static_cast<float>(std::max(1, Engine::Screen::height()));
            // Setting both anchors to the pointer's share of the screen, with no offset, places
            // the dot without knowing the canvas scale. A pointer at (960, 270) on a 1920 by 1080
            // screen gives (0.5, 0.25).
            const Engine::Vector2 viewport{eventData.position.x / width, eventData.position.y / height};
            dot.setAnchoredPosition({0.0F, 0.0F});
            dot.setAnchorMin(viewport);
            dot.setAnchorMax(viewport);
        }
    }
    const auto width = static_cast<float>(std::max(1, Engine::Screen::width()));
    // The drag length as a share of the screen width, so it does not depend on resolution: 480
    // pixels on a 1920 wide screen give 0.25.
    _audio.SetParameter("length", Engine::Vector2::Distance(eventData.pressPosition, eventData.position) / width);
    if (_dragLine && _dragDot && _button) {
        Engine::Transform& line = _dragLine->transform();
        line.SetAsFirstSibling();
        line.setPosition(_button->transform().position());
        const Engine::Vector3 dot = _dragDot->transform().localPosition();
        const Engine::Vector3 button = _button->transform().localPosition();
        const Engine::Vector2 offset{dot.x - button.x, dot.y - button.y};
        auto& rect = static_cast<Engine::RectTransform&>(line);
        rect.setSizeDelta({offset.magnitude(), rect.sizeDelta().y});
        // Angle has no sign, so the side of the dot supplies it. A drag straight left gives 90 -
        // 90 = 0, straight up gives 0 - 90 = -90, and straight right gives -90 - 90 = -180. The
        // unrotated line therefore stands for a drag to the left.
        const float sign = dot.x < button.x ? 1.0F : -1.0F;
        line.setLocalEulerAngles({0.0F, 0.0F, Engine::Vector2::Angle(Engine::Vector2::up, offset) * sign - 90.0F});
    }
}

void PingArrowButton::OnPointerUp(Engine::PointerEventData& eventData) {
    if (!Ready()) {
        return;
    }
    // A release after a drag pings unless it is over the cancel area; a release without a drag
    // opens or closes the tap layer.
    if (_isDragButton) {
        if (!_inCancelArea) {
            ShowPingArrow(eventData.position);
        }
        IsDragButton(false);
        Scale(1.0F, 0.1F);
    } else {
        Scale(0.8F, 0.1F);
        if (_button) {
            // Started directly rather than through Scale, which would kill the shrinking tween
            // begun just above. The delay of 0.101 seconds lets that 0.1 second tween finish
            // first.
            Engine::Tweens::ScaleTo(_button->transform(), 1.0F, 0.1F)->SetDelay(0.101F);
        }
        SetInputField(!InputFieldOpen());
    }
    // Reset last, since both the ping decision and IsDragButton above still need the flag.
    _inCancelArea = false;
}

void PingArrowButton::OnInputFieldPointerUp(Engine::PointerEventData& eventData) {
    ShowPingArrow(eventData.position);
}

// Finds where the view ray through the screen point meets the horizontal plane at _yPos. Zero
// stands for no point, and the callers test for it.
Engine::Vector3 PingArrowButton::GetPingPosition(Engine::Vector2 screenPoint) const {
    const auto height = static_cast<float>(Engine::Screen::height());
    const ScreenLimitter* limitter = ScreenLimitter::Instance();
    // The limiter's height is a share of the screen height: 0.1 on a 1080 high screen makes bands
    // of 108 pixels, so y from 108 to 972 is accepted.
    const float band = (limitter ? limitter->LimitterHeight() : 0.0F) * height;
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera || screenPoint.y > height - band || screenPoint.y < band) {
        return Engine::Vector3::zero;
    }
    const Engine::Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0F});
    // The cosine of the angle between the ray and straight down.
    const float down = -ray.direction().y;
    // A ray that is level or points upward does not meet the plane ahead of the camera, and a tiny
    // divisor would throw the point far away.
    if (down <= 1e-6F) {
        return Engine::Vector3::zero;
    }
    // Height above the plane divided by the drop per unit of ray gives the distance along it. From
    // height 10 over a plane at 0, with direction (0, -0.8, 0.6), that is 12.5, and the point lies
    // 7.5 further along z.
    return ray.origin() + ray.direction() * ((ray.origin().y - _yPos) / down);
}

// Returns the net id of the first matching avatar in the list's order, which need not be the
// closest, or 0 for none. Heights are flattened out, so only the distance on the ground counts.
std::uint32_t PingArrowButton::TargetNear(const Engine::Vector3& ground) {
    GameSession* session = GameSession::Instance();
    const Player* my = Player::My();
    if (!session || !my) {
        return 0;
    }
    const Engine::Vector3 point = Flat(ground);
    for (SessionAvatar* avatar : session->SessionPlayers().AlivePlayers()) {
        const auto* player = dynamic_cast<const Player*>(avatar);
        const auto* status =
            player ? dynamic_cast<const Gameplay::Model::IDamageStatus*>(player->ModifiersBehaviour.Get()) : nullptr;
        // Astral avatars and those the local player cannot see are passed over, so a ping on them
        // becomes a plain ground ping and does not give them away. An avatar without a damage
        // status is still eligible.
        if (!player || (status && (status->IsAstral() || !status->VisibleFor(my->AsNetId())))) {
            continue;
        }
        // The avatar, or the avatar a unit forward: a point up to 1.8 in front of it still takes it.
        const Engine::Vector3 at = Flat(player->transform().position());
        const Engine::Vector3 ahead = at + Engine::Vector3{0.0F, 0.0F, 1.0F};
        // Two circles of radius 1 are tested, so for an avatar at z 0 the points straight along z
        // from -1 to 2 count as hits.
        if (Engine::Vector3::Distance(at, point) <= 1.0F || Engine::Vector3::Distance(ahead, point) <= 1.0F) {
            return player->AsNetId();
        }
    }
    return 0;
}

bool PingArrowButton::CanPing() const {
    return TauntsManager::Instance() && Player::IsPlayerMyOk();
}

bool PingArrowButton::ShowPingArrow(Engine::Vector2 screenPoint) {
    // The tap layer closes first, so it goes away even when the ping is then refused.
    SetInputField(false);
    const Engine::Vector3 ground = GetPingPosition(screenPoint);
    // Inside the letterbox bands there is no ground under the finger.
    if (ground == Engine::Vector3::zero) {
        return false;
    }
    return PingAt(ground);
}

// The entry for a known ground point. CanPing has to pass first because the relay is used below
// without another check. The cooldown starts only after a ping was handed over, so a refused one
// costs nothing.
bool PingArrowButton::PingAt(const Engine::Vector3& ground) {
    if (!Ready() || !CanPing()) {
        return false;
    }
    if (const std::uint32_t target = TargetNear(ground)) {
        TauntsManager::Instance()->ShowPingArrow(target);
    } else {
        TauntsManager::Instance()->ShowPingArrow(ground);
    }
    _cooldownTimer = _cooldownTime;
    return true;
}

// Pings a given avatar without any search or visibility test, but under the same conditions and
// cooldown as a ground ping.
bool PingArrowButton::PingPlayer(std::uint32_t targetPlayerId) {
    if (!Ready() || !CanPing()) {
        return false;
    }
    TauntsManager::Instance()->ShowPingArrow(targetPlayerId);
    _cooldownTimer = _cooldownTime;
    return true;
}

void PingArrowButton::Update() {
    if (_cooldownTimer > 0.0F) {
        _cooldownTimer = std::max(0.0F, _cooldownTimer - Engine::Time::deltaTime());
        // Also runs in the frame that brings the timer to 0, so the fill ends empty rather than at
        // its last fraction.
        if (_fill) {
            _fill->setFillAmount(Fill());
        }
    }
    if (!_isDragButton) {
        return;
    }
    SetColor(_inCancelArea ? _redColor : _blueColor);
    // Worked out again each frame from the stored pointer position, so the preview stays under a
    // resting finger while the camera moves.
    const Engine::Vector3 point = GetPingPosition(_positionOnScreen);
    if (_pingPreview) {
        _pingPreview->transform().setPosition(point);
    }
    ShowPreview(point != Engine::Vector3::zero && !_inCancelArea);
}

} // namespace VT
