#pragma once

// The local spirit's controls: the spirit-haste button that takes the ability buttons' place while haste is
// available, and the local resurrection bar.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <vector>

namespace Engine {
class CanvasGroup;
class Graphic;
class Image;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Model {
class DamageAgent;
class RecoverSpiritBehaviour;
class SpiritHasteBehaviourModel;
} // namespace VT::Gameplay::Model

namespace VT::Hud {

class SpiritHasteButton : public Engine::MonoBehaviour,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler {
public:
    static constexpr const char* NotReadyKey = "HUD_NOTIFY_TXT_NOTREADY";
    static constexpr float PressedScale = 0.8F;
    static constexpr float ScaleSpeed = 1.5F;
    static constexpr float SwapTime = 0.5F;
    static constexpr float HiddenScale = 1.5F;

    Engine::Ref<Engine::CanvasGroup> _unavailableCanvasGroup;
    Engine::Ref<Engine::Transform> _comingTransform;
    Engine::Ref<Engine::Image> _fillImage;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _hideElements;

    void SetEnabled(bool enabled);
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    bool IsPressed() const { return _isPressed; }
    float IconScale() const { return _iconScale; }
    Gameplay::Model::SpiritHasteBehaviourModel* Model() const { return _hasteBehaviourModel.Get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();
    // Whether the controls it hides give way to it now: they start in place, so the first hiding call
    // leaves them alone.
    bool _elementsHidden = false;
    static bool InProgress();

    Engine::Ref<Engine::Graphic> _nonDrawingGraphic;
    Engine::Ref<Engine::CanvasGroup> _mainCanvasGroup;
    Engine::Ref<Gameplay::Model::SpiritHasteBehaviourModel> _hasteBehaviourModel;
    bool _isPressed = false;
    float _iconScale = 1;
    bool _isIconScaling = false;
};

class ResurrectProgressBar : public Engine::MonoBehaviour {
public:
    static constexpr float BindRetry = 0.5F;

    Engine::Ref<Engine::CanvasGroup> _canvas;
    Engine::Ref<Engine::Image> _progressImage;

    void ActivateBar(Gameplay::Model::SpiritData data);
    void DeactivateBar(std::uint32_t id);
    void OnDeath();
    bool Running() const { return _enabled; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();
    void OnResurrect(std::vector<std::uint32_t> /*helpers*/) { DeactivateBar(0); }
    void Unsubscribe();

    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
    Engine::Ref<Gameplay::Model::RecoverSpiritBehaviour> _recoverSpiritBehaviour;
    bool _enabled = false;
    float _resurrectTime = 0;
    float _time = 0;
};

// The full spirit resurrection time of the player balance record.
float SpiritResurrectTime();

} // namespace VT::Hud
