#pragma once

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
} // namespace Engine

namespace VT::Hud {
class BaseCancelButton;
}

namespace VT {

class FadeTweener;

// The HUD's ping button, switched on in team matches only. A drag from it pings where it is released (unless
// released over the cast-cancel area); a tap opens a tap layer whose next tap pings there. A ping lands on a
// living, visible, non-astral avatar next to the ground point, else on the point, and starts the cooldown; a
// cancelled ping sends nothing and starts none. The button's pointer events and the tap layer's come from the
// HUD's pointer relays.
class PingArrowButton : public Engine::MonoBehaviour {
public:
    static constexpr const char* ObjectName = "PingButton";
    static constexpr const char* PingSound = "event:/PLAYER/hud/interface_ping";

    static PingArrowButton* Instance() { return _instance->Get(); }

    // The tap layer's object, active while the layer is open.
    Engine::Ref<Engine::GameObject> _inputField;
    Engine::Ref<Engine::RectTransform> _button;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Image> _dragCircuit;
    Engine::Ref<Engine::Image> _dragCircuit2;
    Engine::Ref<Engine::Image> _dragDot;
    Engine::Ref<Engine::Image> _dragLine;
    Engine::Ref<Engine::Image> _fill;
    Engine::Ref<Hud::BaseCancelButton> _IPadCastCancelButton;
    Engine::Ref<Hud::BaseCancelButton> _castCancelButton;
    Engine::Ref<Engine::RectTransform> _canvas;
    Engine::Ref<FadeTweener> _vignette;
    Engine::Ref<FadeTweener> _text;
    Engine::Ref<Engine::GameObject> _pingPreview;
    std::vector<Engine::Ref<Engine::GameObject>> _shadows;
    AudioEvent _audio{PingSound};
    Engine::Color _blueColor{0.3F, 0.7F, 1.0F, 1.0F};
    Engine::Color _redColor{1.0F, 0.3F, 0.3F, 1.0F};
    float _cooldownTime = 5.0F;
    float _yPos = 0.15F;

    PingArrowButton();
    ~PingArrowButton() override;

    // A drag in progress or the tap layer open.
    bool Active() const;
    bool IsDragButton() const { return _isDragButton; }
    void IsDragButton(bool value);
    bool Switched() const { return _switched; }
    bool Ready() const { return _cooldownTimer <= 0.0F; }
    // The cooldown's fill: 1 right after a ping, 0 when ready.
    float Fill() const;
    void Hide();
    Hud::BaseCancelButton* GetCurentCastCancelButton() const;
    // The ground point under a screen point, or zero inside the letterbox bands.
    Engine::Vector3 GetPingPosition(Engine::Vector2 screenPoint) const;
    // Pings what lies at the screen point; a point inside the bands sends nothing and starts no cooldown.
    bool ShowPingArrow(Engine::Vector2 screenPoint);
    // Pings the avatar next to the ground point, or the point; starts the cooldown.
    bool PingAt(const Engine::Vector3& ground);
    bool PingPlayer(std::uint32_t targetPlayerId);
    void SetInputField(bool open);
    bool InputFieldOpen() const;
    void SetColor(const Engine::Color& color);
    // The first living, visible, non-astral avatar within a unit of the point, itself or moved a unit
    // forward (+z); 0 when none.
    static std::uint32_t TargetNear(const Engine::Vector3& ground);

    // The button's and the tap layer's pointer events.
    void OnPointerDown(Engine::PointerEventData& eventData);
    void OnBeginDrag(Engine::PointerEventData& eventData);
    void OnDrag(Engine::PointerEventData& eventData);
    void OnPointerUp(Engine::PointerEventData& eventData);
    void OnInputFieldPointerUp(Engine::PointerEventData& eventData);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void OnPointerOverCancelArea(bool over);
    void FadeHints(float alpha);
    void ShowPreview(bool show);
    bool CanPing() const;
    void Scale(float to, float seconds, float delay = 0.0F);

    Engine::Ref<Hud::BaseCancelButton> _curentCastCancelButton;
    Engine::Vector2 _positionOnScreen;
    bool _inCancelArea = false;
    bool _isDragButton = false;
    float _cooldownTimer = 0.0F;
    bool _switched = false;

    static Engine::PerWorld<Engine::Ref<PingArrowButton>> _instance;
};

} // namespace VT
