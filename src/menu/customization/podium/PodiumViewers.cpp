/*
 * Turns touches on the screen into turns and zoom of a hero stage, and lets a stage render only
 * while a viewer shown to the manager needs it. A drag goes from the gesture handler to the viewer
 * on each step, which feeds the click sound and raises an event that a presenter passes to its
 * stage. In the other direction the stage reports a new texture or a set angle, and the latter
 * stops the spin. Injection has to come before enabling and Start, because both work on the faces
 * stored then and quietly do nothing without them.
 */
#include "menu/customization/podium/PodiumViewers.h"

#include "menu/customization/podium/Podium.h"

#include "app/audio/UISound.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "menu/shell/widgets/TouchGestures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace VT::MainMenu::Podium::View {

void PodiumSoundView::AccumulateRotation(float degrees) {
    _clickSoundAccumulator += degrees;
    // Exactly 45 degrees is still silent; the sum has to pass it.
    if (std::abs(_clickSoundAccumulator) <= ROLL_CLICK_DEGREE)
        return;
    // Halves go to the even step, so 67.5 degrees leaves -22.5 rather than 22.5.
    const float steps = std::nearbyint(_clickSoundAccumulator / ROLL_CLICK_DEGREE);
    // Keeps the remainder, which lies between -22.5 and 22.5, instead of clearing the sum: 50
    // degrees leaves 5, and 70 rounds to two steps and leaves -20.
    _clickSoundAccumulator -= steps * ROLL_CLICK_DEGREE;
    if (UISoundPlayer* player = _uiSoundPlayer.Get())
        player->Play(ROLL_CLICK_SOUND);
}

namespace {
// Zero counts as positive, so the result is a direction in every case and never 0.
float SignOf(float value) {
    return value >= 0.0F ? 1.0F : -1.0F;
}
} // namespace

// Restarting the clock here matters: with the time of an earlier drag, Update would take the new
// touch for a finger held still and kill a running spin at once.
void RotateGestureHandler::OnPointerDown(Engine::PointerEventData&) {
    _dragging = true;
    _lastDragMoveTime = Engine::Time::time();
}

// With the flag down Update no longer checks for a held finger, so the spin coasts until friction
// ends it.
void RotateGestureHandler::OnPointerUp(Engine::PointerEventData&) {
    _dragging = false;
}

// The swipe sum starts afresh for each drag, while the spin is kept, so a new drag adds to it or
// works against it.
void RotateGestureHandler::OnBeginDrag(Engine::PointerEventData&) {
    _swipeVelocity = 0.0F;
    _lastDragMoveTime = Engine::Time::time();
}

void RotateGestureHandler::OnDrag(Engine::PointerEventData& eventData) {
    // A second finger belongs to the pinch.
    if (!GestureData || Engine::Input::touchCount() > 1)
        return;
    // Set after the two-finger check, so moves made during a pinch don't count as movement and the
    // held-still rule can stop the spin meanwhile.
    _lastDragMoveTime = Engine::Time::time();
    const float dx = eventData.delta.x;
    // Damps the gain: at speed 0 the factor is 1, at speed 100 it is 1 / (100 * 0.03 + 1) = 0.25.
    const float speed = _rotationVelocity.magnitude();
    _swipeVelocity += dx;
    // The faster the spin already is, the less a drag adds to it.
    AddVelocity(Engine::Vector3::up * (1.0F / (speed * 0.03F + 1.0F) * dx * GestureData->InertiaSpeed));
    // The sign is flipped here and again in Update's `-frame`, so the direct step and the spin
    // turn the hero the same way. Change both or neither.
    OnDeltaChanged.Invoke(Engine::Vector3{0.0F, -SignOf(dx) * GestureData->LinearSpeed, 0.0F});
}

void RotateGestureHandler::OnEndDrag(Engine::PointerEventData& eventData) {
    if (!GestureData)
        return;
    const float dx = eventData.delta.x;
    // A last move against the running spin is a brake: it stops the hero and returns before the
    // flick below could add speed. Moves and spins within 0.1 of zero are ignored as jitter.
    if ((dx > 0.1F && _rotationVelocity.y < -0.1F) || (dx < -0.1F && _rotationVelocity.y > 0.1F)) {
        _rotationVelocity = {};
        return;
    }
    const float swipe = std::abs(_swipeVelocity);
    // With a tolerance of 5, a factor of 2 and a base speed of 10, a swipe of -20 adds -(20 * 2 +
    // 10) = -50, before the clamp.
    if (swipe > GestureData->SwipeTolerance) {
        AddVelocity(Engine::Vector3::up *
                    ((swipe * GestureData->SwipeFactor + GestureData->SwipeBaseSpeed) * SignOf(_swipeVelocity)));
    }
}

// Reads GestureData unchecked, so callers test it first, as both drag methods do.
void RotateGestureHandler::AddVelocity(const Engine::Vector3& velocity) {
    _rotationVelocity = Engine::Vector3::ClampMagnitude(_rotationVelocity + velocity, GestureData->InertiaMaxSpeed);
}

void RotateGestureHandler::Update() {
    if (!GestureData)
        return;
    const float frame = Engine::Time::deltaTime();
    if (_rotationVelocity != Engine::Vector3{}) {
        // The spin is in units per second: 90 over a frame of 0.02 seconds gives a step of -1.8. A
        // spin of zero raises no event.
        OnDeltaChanged.Invoke(_rotationVelocity * -frame);
        // Friction slows the planar spin as a whole, so it never overshoots zero.
        const Engine::Vector2 slowed = Engine::Vector2::MoveTowards(
            {_rotationVelocity.x, _rotationVelocity.y}, Engine::Vector2{}, GestureData->InertiaFriction * frame);
        _rotationVelocity = Engine::Vector3{slowed.x, slowed.y, 0.0F};
    }
    if (!_dragging)
        return;
    // Wears the swipe down by a fixed amount per Update, so a slow drag does not end as a flick.
    _swipeVelocity = Engine::Mathf::MoveTowards(_swipeVelocity, 0.0F, GestureData->SwipeCooldown);
    if (Engine::Time::time() > _lastDragMoveTime + HeldStillSeconds)
        _rotationVelocity = {};
}

// An overriding handler must be set before this runs. Without any handler the viewer simply
// doesn't turn.
void RotatingViewer::AttachRotationHandler(bool overridden) {
    if (!overridden)
        _rotateGestureHandler = GetComponent<RotateGestureHandler>();
    if (RotateGestureHandler* handler = _rotateGestureHandler.Get()) {
        handler->OnDeltaChanged.Subscribe({this, &RotatingViewer::Rotated});
        // Replaces whatever settings the handler had; null settings leave it inert.
        handler->GestureData = _gestureData;
    }
}

// An overriding handler may sit on another object and outlive this viewer, and its event would
// then call a destroyed one.
void RotatingViewer::OnDestroy() {
    if (RotateGestureHandler* handler = _rotateGestureHandler.Get())
        handler->OnDeltaChanged.Unsubscribe({this, &RotatingViewer::Rotated});
}

// Clears the partial click as well, so the next turn counts its 45 degrees from zero.
void RotatingViewer::ResetRotationVelocity() {
    if (IPodiumSoundView* sound = _clickSound.Get())
        sound->ResetAccumulator();
    if (RotateGestureHandler* handler = _rotateGestureHandler.Get())
        handler->ResetRotationVelocity();
}

// Only the turn about the vertical axis counts towards a click, but listeners get the whole step.
void RotatingViewer::Rotated(const Engine::Vector3& step) {
    if (IPodiumSoundView* sound = _clickSound.Get())
        sound->AccumulateRotation(step.y);
    _onAngleValueChanged.Invoke(step);
}

void PodiumViewer::Awake() {
    _image = GetComponent<Engine::RawImage>();
    if (Engine::RawImage* image = _image.Get())
        image->setEnabled(true);
    AttachRotationHandler(_overrideRotationHandler);
}

void PodiumViewer::OnDestroy() {
    if (ZoomGestureHandler* zoom = _zoomGestureHandler.Get())
        zoom->OnDeltaChanged.Unsubscribe({this, &PodiumViewer::ZoomDelta});
    // The override replaces the base's method, so without this call the rotation handler would
    // keep its subscription.
    RotatingViewer::OnDestroy();
}

void PodiumViewer::SetTexture(const std::shared_ptr<Engine::RenderTexture>& texture) {
    if (Engine::RawImage* image = _image.Get())
        image->setTexture(texture);
}

void PodiumViewer::ZoomDelta(float delta) {
    _zoomValue = std::clamp(_zoomValue + delta, 0.0F, 1.0F);
    _onZoomValueChanged.Invoke(_zoomValue);
}

// PodiumViewerPresenter hands over a texture in Start, so this viewer has to be paired with
// SquadPodiumViewerPresenter, which gives none.
void SquadPodiumViewer::SetTexture(const std::shared_ptr<Engine::RenderTexture>&) {
    throw std::logic_error("SquadPodiumViewer::SetTexture is not implemented: a squad slot shows no texture");
}

} // namespace VT::MainMenu::Podium::View

namespace VT::MainMenu::Podium::Presenter {

void PodiumViewerPresenter::Construct(View::IPodiumViewerView& view, std::vector<IPodiumViewerManager*> sceneManager,
                                      Engine::Named<IPodiumPresenter, "Squad"> squadPodium,
                                      Engine::Named<IPodiumPresenter, "Preview"> previewPodium) {
    _view = LiveFace<View::IPodiumViewerView>(&view);
    _sceneManager = LiveFace<IPodiumViewerManager>(sceneManager.empty() ? nullptr : sceneManager.front());
    _squadPodium = LiveFace<IPodiumPresenter>(&squadPodium.Get());
    _previewPodium = LiveFace<IPodiumPresenter>(&previewPodium.Get());
    // The stage is picked once, here, so `_type` must be set before injection. A later change
    // would reach the manager through Type() but leave this stage in use.
    _podium = _type == PodiumType::Solo ? _previewPodium : _squadPodium;
}

void PodiumViewerPresenter::Start() {
    IPodiumPresenter* podium = _podium.Get();
    View::IPodiumViewerView* view = _view.Get();
    if (!podium || !view)
        return;
    view->OnZoomValueChanged().Subscribe({this, &PodiumViewerPresenter::ZoomChanged});
    view->OnAngleValueChanged().Subscribe({this, &PodiumViewerPresenter::AngleChanged});
    podium->OnTextureResizedEvent().Subscribe({this, &PodiumViewerPresenter::GiveTexture});
    podium->OnAngleSet().Subscribe({this, &PodiumViewerPresenter::AngleSet});
    _subscribed = true;
    // The stage may already have its texture, and waiting for the next resize could leave the
    // picture empty.
    GiveTexture();
}

void PodiumViewerPresenter::OnEnable() {
    Shown(true);
}

void PodiumViewerPresenter::OnDisable() {
    Shown(false);
}

void PodiumViewerPresenter::Shown(bool shown) {
    IPodiumViewerManager* manager = _sceneManager.Get();
    if (!manager)
        return;
    if (View::IPodiumViewerView* view = _view.Get())
        view->ResetRotationVelocity();
    // The manager stores the bare pointer, so a shown viewer must be hidden again before it is
    // destroyed.
    if (shown)
        manager->ShowPodium(*this);
    else
        manager->HidePodium(*this);
}

// The flag covers a viewer destroyed before Start, or one whose Start gave up. View and stage are
// checked apart, as either may be gone first.
void PodiumViewerPresenter::OnDestroy() {
    if (!_subscribed)
        return;
    _subscribed = false;
    if (View::IPodiumViewerView* view = _view.Get()) {
        view->OnZoomValueChanged().Unsubscribe({this, &PodiumViewerPresenter::ZoomChanged});
        view->OnAngleValueChanged().Unsubscribe({this, &PodiumViewerPresenter::AngleChanged});
    }
    if (IPodiumPresenter* podium = _podium.Get()) {
        podium->OnTextureResizedEvent().Unsubscribe({this, &PodiumViewerPresenter::GiveTexture});
        podium->OnAngleSet().Unsubscribe({this, &PodiumViewerPresenter::AngleSet});
    }
}

void PodiumViewerPresenter::ZoomChanged(float zoom) {
    if (IPodiumPresenter* podium = _podium.Get())
        podium->Zoom(zoom);
}

void PodiumViewerPresenter::AngleChanged(const Engine::Vector3& step) {
    if (IPodiumPresenter* podium = _podium.Get())
        podium->Rotate(step);
}

void PodiumViewerPresenter::GiveTexture() {
    IPodiumPresenter* podium = _podium.Get();
    View::IPodiumViewerView* view = _view.Get();
    if (podium && view)
        view->SetTexture(podium->GetRenderTexture());
}

// Leftover spin would otherwise carry the hero away from the angle just set.
void PodiumViewerPresenter::AngleSet(const Engine::Vector3&) {
    if (View::IPodiumViewerView* view = _view.Get())
        view->ResetRotationVelocity();
}

void SquadPodiumViewerPresenter::Construct(View::IPodiumViewerView& view,
                                           std::vector<IPodiumViewerManager*> sceneManager,
                                           Engine::Named<IPodiumPresenter, "Squad"> squadPodium) {
    _view = LiveFace<View::IPodiumViewerView>(&view);
    _sceneManager = LiveFace<IPodiumViewerManager>(sceneManager.empty() ? nullptr : sceneManager.front());
    _podium = LiveFace<IPodiumPresenter>(&squadPodium.Get());
}

void SquadPodiumViewerPresenter::Start() {
    IPodiumPresenter* podium = _podium.Get();
    View::IPodiumViewerView* view = _view.Get();
    if (!podium || !view)
        return;
    view->OnAngleValueChanged().Subscribe({this, &SquadPodiumViewerPresenter::AngleChanged});
    podium->OnAngleSet().Subscribe({this, &SquadPodiumViewerPresenter::AngleSet});
    _subscribed = true;
}

void SquadPodiumViewerPresenter::OnDestroy() {
    if (!_subscribed)
        return;
    _subscribed = false;
    if (View::IPodiumViewerView* view = _view.Get())
        view->OnAngleValueChanged().Unsubscribe({this, &SquadPodiumViewerPresenter::AngleChanged});
    if (IPodiumPresenter* podium = _podium.Get())
        podium->OnAngleSet().Unsubscribe({this, &SquadPodiumViewerPresenter::AngleSet});
}

// The manager serves only as a condition here; the slot neither shows nor hides the stage through
// it.
void SquadPodiumViewerPresenter::ResetRotation() {
    if (!_sceneManager.Get())
        return;
    if (View::IPodiumViewerView* view = _view.Get())
        view->ResetRotationVelocity();
}

void SquadPodiumViewerPresenter::AngleChanged(const Engine::Vector3& step) {
    if (IPodiumPresenter* podium = _podium.Get())
        podium->RotateCharacter(step, _characterIndex);
}

void SquadPodiumViewerPresenter::AngleSet(const Engine::Vector3&) {
    if (View::IPodiumViewerView* view = _view.Get())
        view->ResetRotationVelocity();
}

IPodiumPresenter* PodiumViewerManager::PodiumOf(PodiumType type) const {
    return type == PodiumType::Squad ? _squadPodium : _previewPodium;
}

void PodiumViewerManager::ShowPodium(IPodiumViewerPresenter& viewer) {
    _podiums.insert(&viewer);
    if (IPodiumPresenter* podium = PodiumOf(viewer.Type()))
        podium->DontRender(false);
}

// The viewer leaves the set before the scan, so it can't count itself. With two Solo viewers,
// hiding the first keeps the preview stage rendering and hiding the second stops it.
void PodiumViewerManager::HidePodium(IPodiumViewerPresenter& viewer) {
    _podiums.erase(&viewer);
    const PodiumType type = viewer.Type();
    const bool anyLeft = std::any_of(_podiums.begin(), _podiums.end(),
                                     [type](const IPodiumViewerPresenter* shown) { return shown->Type() == type; });
    if (anyLeft)
        return;
    if (IPodiumPresenter* podium = PodiumOf(type))
        podium->DontRender(true);
}

} // namespace VT::MainMenu::Podium::Presenter
