#pragma once

// Which screen elements show a stage's texture. A stage renders only while a viewer of its kind is on screen.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/EventSystem.h"
#include "menu/customization/podium/Podium.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Engine {
class RawImage;
class RenderTexture;
} // namespace Engine

namespace VT {
class UISoundPlayer;
class ZoomGestureHandler;
} // namespace VT

namespace VT::DataContainers {
class PodiumGestureData;
}

namespace VT::MainMenu::Podium {

// A face injected into a scene component; null once the component behind it is destroyed. A face that is
// no component is taken to outlive its holder.
template <class T> class LiveFace {
public:
    LiveFace() = default;
    explicit LiveFace(T* face) : _face(face), _component(dynamic_cast<Engine::Component*>(face)) {
        _isComponent = _component.Get() != nullptr;
    }
    T* Get() const { return _face && (!_isComponent || _component.Get()) ? _face : nullptr; }

private:
    T* _face = nullptr;
    Engine::Ref<Engine::Component> _component;
    bool _isComponent = false;
};

} // namespace VT::MainMenu::Podium

namespace VT::MainMenu::Podium::View {

class IPodiumSoundView {
public:
    virtual ~IPodiumSoundView() = default;
    virtual void AccumulateRotation(float degrees) = 0;
    virtual void ResetAccumulator() = 0;
};

// Clicks once per 45 degrees a hero is turned, however far one step turns it.
class PodiumSoundView : public Engine::MonoBehaviour, public IPodiumSoundView {
public:
    static constexpr float ROLL_CLICK_DEGREE = 45.0F;
    static constexpr const char* ROLL_CLICK_SOUND = "ui_stone_roll";

    Engine::Ref<UISoundPlayer> _uiSoundPlayer;
    float _clickSoundAccumulator = 0.0F;

    void AccumulateRotation(float degrees) override;
    void ResetAccumulator() override { _clickSoundAccumulator = 0.0F; }
};

// Turns horizontal swipes into turns about the vertical axis: one fixed step per drag event, and a spin that
// drags and flicks build up and friction, a held finger or a counter-flick stop.
class RotateGestureHandler : public Engine::MonoBehaviour,
                             public Engine::IPointerDownHandler,
                             public Engine::IPointerUpHandler,
                             public Engine::IDragHandler,
                             public Engine::IBeginDragHandler,
                             public Engine::IEndDragHandler {
public:
    // A finger still for longer than this during a drag stops the spin.
    static constexpr float HeldStillSeconds = 0.08F;

    // Without settings the handler turns nothing.
    std::shared_ptr<DataContainers::PodiumGestureData> GestureData;
    Engine::Event<void(const Engine::Vector3&)> OnDeltaChanged;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    void ResetRotationVelocity() { _rotationVelocity = {}; }
    const Engine::Vector3& RotationVelocity() const { return _rotationVelocity; }
    float SwipeVelocity() const { return _swipeVelocity; }

protected:
    void Update() override;

private:
    void AddVelocity(const Engine::Vector3& velocity);

    float _swipeVelocity = 0.0F;
    float _lastDragMoveTime = 0.0F;
    bool _dragging = false;
    Engine::Vector3 _rotationVelocity;
};

class IPodiumViewerView {
public:
    virtual ~IPodiumViewerView() = default;
    virtual Engine::Event<void(float)>& OnZoomValueChanged() = 0;
    virtual Engine::Event<void(const Engine::Vector3&)>& OnAngleValueChanged() = 0;
    virtual void SetTexture(const std::shared_ptr<Engine::RenderTexture>& texture) = 0;
    virtual void ResetRotationVelocity() = 0;
};

// What both viewers share: the gesture handler's steps click and turn, and a reset stops the spin.
class RotatingViewer : public Engine::MonoBehaviour, public IPodiumViewerView, public Engine::IInjectable {
    VT_INJECTABLE(RotatingViewer);

public:
    std::shared_ptr<DataContainers::PodiumGestureData> _gestureData;
    Engine::Ref<RotateGestureHandler> _rotateGestureHandler;

    void Construct(IPodiumSoundView& clickSound) { _clickSound = LiveFace<IPodiumSoundView>(&clickSound); }

    Engine::Event<void(float)>& OnZoomValueChanged() override { return _onZoomValueChanged; }
    Engine::Event<void(const Engine::Vector3&)>& OnAngleValueChanged() override { return _onAngleValueChanged; }
    void ResetRotationVelocity() override;

protected:
    // Takes the handler (the one on this object unless `overridden`) and listens to its steps.
    void AttachRotationHandler(bool overridden);
    void OnDestroy() override;

    Engine::Event<void(float)> _onZoomValueChanged;

private:
    void Rotated(const Engine::Vector3& step);

    LiveFace<IPodiumSoundView> _clickSound;
    Engine::Event<void(const Engine::Vector3&)> _onAngleValueChanged;
};

// Shows a whole stage's texture and turns its current figure.
class PodiumViewer : public RotatingViewer {
public:
    bool _overrideRotationHandler = false;
    Engine::Ref<ZoomGestureHandler> _zoomGestureHandler;

    void SetTexture(const std::shared_ptr<Engine::RenderTexture>& texture) override;
    // Moves the zoom within [0, 1] and reports the new value.
    void ZoomDelta(float delta);
    float ZoomValue() const { return _zoomValue; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::RawImage> _image;
    float _zoomValue = 0.0F;
};

// An invisible touch area over one squad slot; it turns that slot's hero and is never given a texture.
class SquadPodiumViewer : public RotatingViewer {
public:
    // Throws std::logic_error.
    void SetTexture(const std::shared_ptr<Engine::RenderTexture>& texture) override;

protected:
    void Awake() override { AttachRotationHandler(false); }
};

} // namespace VT::MainMenu::Podium::View

namespace VT::MainMenu::Podium::Presenter {

enum class PodiumType : std::int32_t { Squad = 0, Solo = 1 };

class IPodiumViewerPresenter {
public:
    virtual ~IPodiumViewerPresenter() = default;
    virtual PodiumType Type() const = 0;
};

class IPodiumViewerManager {
public:
    virtual ~IPodiumViewerManager() = default;
    virtual void ShowPodium(IPodiumViewerPresenter& viewer) = 0;
    virtual void HidePodium(IPodiumViewerPresenter& viewer) = 0;
};

// One per container: a "Squad" viewer keeps the squad stage rendering, a "Solo" viewer the preview stage.
class PodiumViewerManager : public IPodiumViewerManager {
public:
    using InjectConstructor =
        Engine::InjectArgs<Engine::Named<IPodiumPresenter, "Squad">, Engine::Named<IPodiumPresenter, "Preview">>;

    PodiumViewerManager(IPodiumPresenter* squadPodium, IPodiumPresenter* previewPodium)
        : _squadPodium(squadPodium), _previewPodium(previewPodium) {}
    PodiumViewerManager(Engine::Named<IPodiumPresenter, "Squad"> squadPodium,
                        Engine::Named<IPodiumPresenter, "Preview"> previewPodium)
        : PodiumViewerManager(&squadPodium.Get(), &previewPodium.Get()) {}

    void ShowPodium(IPodiumViewerPresenter& viewer) override;
    void HidePodium(IPodiumViewerPresenter& viewer) override;

private:
    IPodiumPresenter* PodiumOf(PodiumType type) const;

    IPodiumPresenter* _squadPodium;
    IPodiumPresenter* _previewPodium;
    std::unordered_set<IPodiumViewerPresenter*> _podiums;
};

// Connects a viewer to the stage of its kind: its zoom and turns drive the stage, the stage's texture shows in it,
// and the stage renders while it is enabled.
class PodiumViewerPresenter : public Engine::MonoBehaviour, public IPodiumViewerPresenter, public Engine::IInjectable {
    VT_INJECTABLE(PodiumViewerPresenter);

public:
    PodiumType _type = PodiumType::Squad;

    // The manager is optional: without one the viewer never wakes a stage.
    void Construct(View::IPodiumViewerView& view, std::vector<IPodiumViewerManager*> sceneManager,
                   Engine::Named<IPodiumPresenter, "Squad"> squadPodium,
                   Engine::Named<IPodiumPresenter, "Preview"> previewPodium);

    PodiumType Type() const override { return _type; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A viewer that starts or stops showing stops the spin and tells the manager.
    void Shown(bool shown);
    void ZoomChanged(float zoom);
    void AngleChanged(const Engine::Vector3& step);
    void GiveTexture();
    void AngleSet(const Engine::Vector3& angle);

    LiveFace<View::IPodiumViewerView> _view;
    LiveFace<IPodiumViewerManager> _sceneManager;
    LiveFace<IPodiumPresenter> _squadPodium;
    LiveFace<IPodiumPresenter> _previewPodium;
    LiveFace<IPodiumPresenter> _podium;
    bool _subscribed = false;
};

// Connects a squad slot's touch area to that slot's hero on the squad stage; it never wakes the stage.
class SquadPodiumViewerPresenter : public Engine::MonoBehaviour,
                                   public IPodiumViewerPresenter,
                                   public Engine::IInjectable {
    VT_INJECTABLE(SquadPodiumViewerPresenter);

public:
    // The slot, 0..2; the stage refuses every turn while it is left at -1.
    int _characterIndex = -1;

    void Construct(View::IPodiumViewerView& view, std::vector<IPodiumViewerManager*> sceneManager,
                   Engine::Named<IPodiumPresenter, "Squad"> squadPodium);

    PodiumType Type() const override { return PodiumType::Squad; }

protected:
    void Start() override;
    void OnEnable() override { ResetRotation(); }
    void OnDisable() override { ResetRotation(); }
    void OnDestroy() override;

private:
    void ResetRotation();
    void AngleChanged(const Engine::Vector3& step);
    void AngleSet(const Engine::Vector3& angle);

    LiveFace<View::IPodiumViewerView> _view;
    LiveFace<IPodiumViewerManager> _sceneManager;
    LiveFace<IPodiumPresenter> _podium;
    bool _subscribed = false;
};

} // namespace VT::MainMenu::Podium::Presenter
