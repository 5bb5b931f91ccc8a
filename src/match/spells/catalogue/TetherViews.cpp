/*
 * Shows a link or a grapple by following its model's events and status. LinkTetherView holds the
 * common part: it builds the child objects, leaves the model's object in Awake and runs a cycle
 * from Begin to EndHandler, with _active set in between and a timer that ends a cycle nothing else
 * has ended. LinkView and GrappleView subscribe to their own model and choose where the head goes
 * each frame. BindOwner has to run before Begin, or the steps that need the caster are skipped.
 * LinkChain draws the lines from the portal to the hook.
 */
#include "match/spells/catalogue/TetherViews.h"

#include "core/lifetime/SyncListExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/ArenaTags.h"
#include "match/arena/Movement.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/ChildObject.h"
#include "match/spells/PresentationStandIns.h"

namespace VT::Gameplay::Abilities {

using Engine::Vector3;

namespace {
// How far ahead of the start point the head appears, in units along the shot.
constexpr float ViewLead = 0.5F;
constexpr int WallLayer = 19;

} // namespace

LinkChain::LinkChain(Engine::Transform* start, Engine::Transform* end,
                     std::vector<Engine::Ref<Engine::LineRenderer>> chains)
    : _start(start), _end(end), _chains(std::move(chains)) {}

// Both ends move on their own, so the two points are read again on each call; a line that is gone
// is skipped.
void LinkChain::Tick() {
    if (!*_enabled || !_start || !_end) {
        return;
    }
    _chainPositions = {_start->position(), _end->position()};
    for (const auto& line : _chains) {
        if (line) {
            line->SetPositions(_chainPositions);
        }
    }
}

// Switching on takes effect after a delay, switching off at once. Repeating the current value
// returns early and so starts no second wait.
void LinkChain::SetEnabled(bool value) {
    if (value == *_enabled) {
        return;
    }
    *_enabled = value;
    if (value) {
        // Places the lines while they wait to be shown, so they do not appear where the last shot
        // left them.
        Tick();
        // The chain is not a component and cannot run a coroutine, so the session runs it. Without
        // a session no line is switched on here.
        if (GameSession* session = GameSession::Instance()) {
            session->StartCoroutine(WaitAndEnable(_chains, _enabled));
        }
        return;
    }
    for (const auto& line : _chains) {
        if (line) {
            line->setEnabled(false);
        }
    }
}

// Holds its own copy of the line references and a share of the flag, so the wait can outlast the
// chain that started it.
Engine::Task<> LinkChain::WaitAndEnable(std::vector<Engine::Ref<Engine::LineRenderer>> chains,
                                        std::shared_ptr<bool> enabled) {
    co_await Engine::WaitForSeconds(EnableDelay);
    for (const auto& line : chains) {
        if (line) {
            // The flag is read after the wait: a chain switched off in the meantime stays hidden.
            line->setEnabled(*enabled);
        }
    }
}

bool LinkTetherView::ChainsShown() const {
    for (const auto& line : _chains) {
        if (line && line->enabled()) {
            return true;
        }
    }
    return false;
}

void LinkTetherView::BuildParts(LinkTetherView& view) {
    Engine::GameObject& object = view.gameObject();
    view._hook = &CreateChild(object, "Hook");
    // Hangs under the hook and not beside it, so the far end of the chain moves with the head.
    view.ChainAttachment = &CreateChild(*view._hook, "ChainAttachment").transform();
    view.Portal = &CreateChild(object, "Portal").transform();
    view.Impact = &CreateChild(object, "Impact");
    view._endParticleSystem = CreateChild(object, "End").AddComponent<Engine::ParticleSystem>();
    for (const char* name : {"Chain", "Chain2"}) {
        view._chains.emplace_back(CreateChild(object, name).AddComponent<Engine::LineRenderer>());
    }
    auto* trigger = object.AddComponent<Engine::BoxCollider>();
    trigger->setIsTrigger(true);
    // Stays off until Begin turns it on.
    trigger->setEnabled(false);
}

void LinkTetherView::Awake() {
    // Has to exist before SetMovingParts, which uses it without a check.
    _chain = std::make_unique<LinkChain>(Portal.Get(), ChainAttachment.Get(), _chains);
    Subscribe(true);
    // Leaves the model's object but keeps its place in the world, so the model's moves no longer
    // carry the view along.
    transform().SetParent(nullptr, true);
    _collider = gameObject().GetComponent<Engine::BoxCollider>();
    if (HidesAtCreation()) {
        SetMovingParts(false);
    }
}

void LinkTetherView::Start() {
    StartCoroutine(WaitForModel());
}

// A nonzero ability id marks the model as ready, and only then is it asked whether it runs on the
// server. Until that moment _isServer keeps its initial value.
Engine::Task<> LinkTetherView::WaitForModel() {
    Engine::WaitUntil known([this] { return ModelKnowsSpell(); });
    co_await known;
    _isServer = ModelRunsOnServer();
}

// An id that finds no spell clears all three references, and the later steps that test them then
// do nothing.
void LinkTetherView::BindOwner(std::uint32_t abilityId) {
    auto* spell = SyncListExtensions::FromNetId<AbilityModel>(abilityId);
    _owner = spell ? spell->Owner() : nullptr;
    _ownerAnimator = _owner ? _owner->GetComponent<VT::APlayerAnimator>() : nullptr;
    // This is the spell's cast source and not the player's own transform; the portal sits on it
    // and a returning link flies to it.
    _ownerTransform = spell ? spell->CastSource() : nullptr;
}

void LinkTetherView::SetMovingParts(bool on) {
    _chain->SetEnabled(on);
    if (Engine::GameObject* hook = _hook.Get()) {
        hook->SetActive(on);
    }
}

// Starts a cycle, also when the previous one is still running: the leftovers of that one, its
// impact effect and its timer, are cleared on the way.
void LinkTetherView::Begin(Vector3 start, Vector3 end) {
    VT::Player* owner = _owner.Get();
    if (auto* movement = owner ? owner->GetComponent<VT::Movement>() : nullptr) {
        movement->ObservedObject = &transform();
    }
    const Vector3 direction = (end - start).normalized();
    // With a start of (0, 0, 0) and an end of (0, 0, 10) the direction is (0, 0, 1) and the head
    // appears at (0, 0, 0.5).
    transform().setPosition(start + direction * ViewLead);
    // A start equal to the end gives no direction to look in, so the previous rotation stays.
    if (direction.sqrMagnitude() > 0) {
        transform().setRotation(Engine::Quaternion::LookRotation(direction));
    }
    if (Engine::GameObject* impact = Impact.Get()) {
        impact->SetActive(false);
    }
    if (Engine::Transform* portal = Portal.Get()) {
        if (Engine::Transform* source = _ownerTransform.Get()) {
            portal->setPosition(source->position());
            portal->setRotation(source->rotation());
        }
        portal->gameObject().SetActive(true);
        // The portal stays with the caster while the head flies off, so it cannot remain a child
        // of the view.
        portal->SetParent(nullptr, true);
    }
    // Comes after the portal is placed, because switching the chain on reads its first point from
    // there.
    SetMovingParts(true);
    _active = true;
    // The server does not touch the box; EndHandler makes the same test when it turns the box off.
    if (!_isServer) {
        if (Engine::BoxCollider* collider = _collider.Get()) {
            collider->setEnabled(true);
        }
    }
    _toBack = false;
    _targetPosition = end;
    // A timer left from the previous shot would cut the new one short.
    if (_selfEnd) {
        StopCoroutine(*_selfEnd);
    }
    _selfEnd = StartCoroutine(EndLater());
    Shown.push_back("start");
}

Engine::Task<> LinkTetherView::EndLater() {
    co_await Engine::WaitForSeconds(SelfEndDelay);
    // Cleared before the call, so that EndHandler does not try to stop the coroutine it is running
    // in.
    _selfEnd.reset();
    EndHandler();
}

// The model's end event, the timer and a touch of the caster can all lead here; _active lets the
// first one through and turns the rest away until the next Begin.
void LinkTetherView::EndHandler() {
    if (!_active) {
        return;
    }
    VT::Player* owner = _owner.Get();
    // Lets go only if the movement still observes this view, so an object set by something else
    // since Begin is kept.
    if (auto* movement = owner ? owner->GetComponent<VT::Movement>() : nullptr;
        movement && movement->ObservedObject.Get() == &transform()) {
        movement->ObservedObject = nullptr;
    }
    SetMovingParts(false);
    if (Engine::Transform* portal = Portal.Get()) {
        portal->gameObject().SetActive(false);
    }
    _active = false;
    if (Engine::ParticleSystem* burst = _endParticleSystem.Get()) {
        burst->Play();
    }
    if (!_isServer) {
        if (Engine::BoxCollider* collider = _collider.Get()) {
            collider->setEnabled(false);
        }
    }
    if (_selfEnd) {
        const Engine::TaskHandle pending = *_selfEnd;
        _selfEnd.reset();
        StopCoroutine(pending);
    }
    Shown.push_back("end");
}

// A transform takes precedence over a point. With neither, the effect is shown where it already
// stands.
void LinkTetherView::ShowImpact(std::optional<Vector3> at, Engine::Transform* on) {
    if (Engine::GameObject* impact = Impact.Get()) {
        if (on) {
            impact->transform().setPosition(on->position());
        } else if (at) {
            impact->transform().setPosition(*at);
        }
        impact->SetActive(true);
        Shown.push_back("impact");
    }
}

void LinkTetherView::Trigger(const char* name) {
    if (VT::APlayerAnimator* animator = _ownerAnimator.Get()) {
        animator->SetTrigger(name);
        Shown.push_back(std::string("trigger ") + name);
    }
}

// The step is speed times frame time: at 20 units per second and a frame of 0.05 seconds the head
// moves 1 unit. It stops on the target and never passes it.
void LinkTetherView::MoveTowards(Vector3 target, float speed) {
    transform().setPosition(Vector3::MoveTowards(transform().position(), target, speed * Engine::Time::deltaTime()));
}

void LinkTetherView::FaceAwayFromSource() {
    if (Engine::Transform* source = _ownerTransform.Get()) {
        const Vector3 away = transform().position() - source->position();
        // A head exactly on the source has no direction away from it and keeps its rotation.
        if (away.sqrMagnitude() > 0) {
            transform().setRotation(Engine::Quaternion::LookRotation(away));
        }
    }
}

// Runs after Update has moved the head, so the chain reaches its position of this frame. The
// portal moves first because the chain starts there.
void LinkTetherView::LateUpdate() {
    if (ModelFinished()) {
        return;
    }
    if (Engine::Transform* portal = Portal.Get(); portal && _ownerTransform) {
        portal->setPosition(_ownerTransform->position());
    }
    _chain->Tick();
}

void LinkView::BuildUnder(Engine::GameObject& root) {
    Engine::GameObject& object = CreateChild(root, "LinkView");
    auto* view = object.AddComponent<LinkView>();
    // The model must already be on the root, or the view stays without one and subscribes to
    // nothing.
    view->_link = root.GetComponent<LinkModel>();
    BuildParts(*view);
}

void LinkView::Subscribe(bool on) {
    LinkModel* link = _link.Get();
    // The view no longer hangs under the model's object, so the model can be gone by the time
    // OnDestroy calls this.
    if (!link) {
        return;
    }
    if (on) {
        link->EventOnPlayerChanged.Subscribe({this, &LinkView::PlayerChangedHandler});
        link->OnProjectileShoot.Subscribe({this, &LinkView::StartHandler});
        link->OnCrash.Subscribe({this, &LinkView::CrashHandler});
        link->OnEnd.Subscribe({this, &LinkView::EndHandler});
        link->OnCatchPlayer.Subscribe({this, &LinkView::CatchPlayerHandler});
        link->OnStatusChanged.Subscribe({this, &LinkView::TryShowImpact});
        link->OnStatusChanged.Subscribe({this, &LinkView::DisableWhenFinished});
    } else {
        // Has to mirror the list above: a handler missing here could still be called after the
        // view is destroyed.
        link->EventOnPlayerChanged.Unsubscribe({this, &LinkView::PlayerChangedHandler});
        link->OnProjectileShoot.Unsubscribe({this, &LinkView::StartHandler});
        link->OnCrash.Unsubscribe({this, &LinkView::CrashHandler});
        link->OnEnd.Unsubscribe({this, &LinkView::EndHandler});
        link->OnCatchPlayer.Unsubscribe({this, &LinkView::CatchPlayerHandler});
        link->OnStatusChanged.Unsubscribe({this, &LinkView::TryShowImpact});
        link->OnStatusChanged.Unsubscribe({this, &LinkView::DisableWhenFinished});
    }
}

void LinkView::OnDestroy() {
    Subscribe(false);
}

// A missing model counts as finished, which stops the work in LateUpdate.
bool LinkView::ModelFinished() const {
    return !_link || _link->Finished.Get();
}

bool LinkView::ModelRunsOnServer() const {
    return _link && _link->isServer();
}

bool LinkView::ModelKnowsSpell() const {
    return _link && _link->AbilityId.Get() != 0;
}

void LinkView::StartHandler(CastData data) {
    // Forgets the previous catch, or the new shot could snap to the old target on reaching Get.
    _caughtPlayer = nullptr;
    Begin(data.Position, data.TargetPosition);
}

// Get is also the status that fires LinkStartGet, so the end trigger is sent only where the start
// trigger belongs.
void LinkView::CrashHandler() {
    if (_link && _link->Status() == LinkStatus::Get) {
        Trigger(LinkEndGet);
    }
}

// Tries the players first and then any networked object. An id that finds neither leaves the
// current value, which is null after a fresh start.
void LinkView::CatchPlayerHandler(std::uint32_t caughtId) {
    if (auto* player = VT::Player::GetPlayerByNetID(caughtId)) {
        _caughtPlayer = &player->transform();
    } else if (Engine::GameObject* object = SyncListExtensions::FromNetId(caughtId)) {
        _caughtPlayer = &object->transform();
    }
}

void LinkView::TryShowImpact(LinkStatus status) {
    if (status != LinkStatus::Get) {
        return;
    }
    // Needs the catch to be reported before the status changes; otherwise the target is null and
    // the effect stays where it is.
    ShowImpact(std::nullopt, _caughtPlayer.Get());
    Trigger(LinkStartGet);
}

// Stops further touches but leaves the cycle open: the chain, hook and portal remain until
// EndHandler.
void LinkView::DisableWhenFinished(LinkStatus status) {
    if (status == LinkStatus::Finish && !_isServer) {
        if (Engine::BoxCollider* collider = _collider.Get()) {
            collider->setEnabled(false);
        }
    }
}

void LinkView::Update() {
    LinkModel* link = _link.Get();
    if (!_active || !link) {
        return;
    }
    switch (link->Status()) {
    case LinkStatus::Return:
        if (_ownerTransform) {
            // Aims at the source's current position each frame, so the head follows a caster who
            // keeps moving.
            MoveTowards(_ownerTransform->position(), link->Speed());
            FaceAwayFromSource();
        }
        break;
    case LinkStatus::Get:
        if (Engine::Transform* caught = _caughtPlayer.Get()) {
            transform().setPosition(caught->position());
            FaceAwayFromSource();
        }
        break;
    case LinkStatus::Seek:
        // Once _toBack is set, by arrival or by a wall, the head waits in place for the model to
        // change status.
        if (!_toBack) {
            MoveTowards(_targetPosition, link->Speed());
            // Exact comparison works because the last step lands on the target itself.
            if (transform().position() == _targetPosition) {
                _toBack = true;
            }
        }
        break;
    case LinkStatus::Finish:
        break;
    }
}

void LinkView::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject& touched = other.gameObject();
    // Walls with the ignore tag are passed through; the others halt a seeking head.
    if (touched.layer() == WallLayer && !touched.CompareTag(IgnoreProjectilesTag)) {
        _toBack = true;
        return;
    }
    LinkModel* link = _link.Get();
    VT::Player* owner = _owner.Get();
    // Ends the view as soon as the head meets the caster, without waiting for the model. Seek is
    // left out because the head sets off close to the caster and could end at once.
    if (!_isServer && link && owner && (link->Status() == LinkStatus::Get || link->Status() == LinkStatus::Return) &&
        &touched == &owner->gameObject()) {
        EndHandler();
    }
}

void GrappleView::BuildUnder(Engine::GameObject& root) {
    Engine::GameObject& object = CreateChild(root, "GrappleView");
    auto* view = object.AddComponent<GrappleView>();
    view->_link = root.GetComponent<GrappleProjectileModel>();
    BuildParts(*view);
}

void GrappleView::Subscribe(bool on) {
    GrappleProjectileModel* hook = _link.Get();
    if (!hook) {
        return;
    }
    if (on) {
        hook->EventOnGrapplePlayerChanged.Subscribe({this, &GrappleView::GrapplePlayerChangedHandler});
        hook->OnStart.Subscribe({this, &GrappleView::StartHandler});
        hook->OnCrash.Subscribe({this, &GrappleView::CrashHandler});
        hook->OnEnd.Subscribe({this, &GrappleView::EndHandler});
        hook->OnAnchor.Subscribe({this, &GrappleView::OnAnchorHandler});
        hook->OnStatusChanged.Subscribe({this, &GrappleView::TryShowImpact});
        hook->OnStatusChanged.Subscribe({this, &GrappleView::DisableWhenFinished});
    } else {
        hook->EventOnGrapplePlayerChanged.Unsubscribe({this, &GrappleView::GrapplePlayerChangedHandler});
        hook->OnStart.Unsubscribe({this, &GrappleView::StartHandler});
        hook->OnCrash.Unsubscribe({this, &GrappleView::CrashHandler});
        hook->OnEnd.Unsubscribe({this, &GrappleView::EndHandler});
        hook->OnAnchor.Unsubscribe({this, &GrappleView::OnAnchorHandler});
        hook->OnStatusChanged.Unsubscribe({this, &GrappleView::TryShowImpact});
        hook->OnStatusChanged.Unsubscribe({this, &GrappleView::DisableWhenFinished});
    }
}

void GrappleView::OnDestroy() {
    Subscribe(false);
}

bool GrappleView::ModelFinished() const {
    return !_link || _link->Finished.Get();
}

bool GrappleView::ModelRunsOnServer() const {
    return _link && _link->isServer();
}

bool GrappleView::ModelKnowsSpell() const {
    return _link && _link->AbilityId.Get() != 0;
}

// The flight speed is the Acceleration value of the card's physics module. If the spell, card or
// module is missing it is 0, and the head stays put during Seek.
void GrappleView::GrapplePlayerChangedHandler(std::uint32_t abilityId) {
    BindOwner(abilityId);
    auto* spell = SyncListExtensions::FromNetId<AbilityModel>(abilityId);
    const auto card = spell ? spell->Data() : nullptr;
    const auto* physics = card ? card->GetDataModule<DataContainers::PhysicsDataModule>() : nullptr;
    _speed = physics ? physics->Acceleration() : 0.0F;
}

void GrappleView::StartHandler(Vector3 start, Vector3 end) {
    // Without this, a new pull could hold the head at the last shot's anchor until the new one is
    // known.
    _anchorPosition.reset();
    Begin(start, end);
}

// The trigger depends on how far the shot got: a crash while pulling ends the hold, one while
// seeking ends the flight, and other statuses send nothing.
void GrappleView::CrashHandler() {
    if (!_link) {
        return;
    }
    if (_link->Status() == GrappleStatus::Pull) {
        Trigger(LinkEndGet);
    } else if (_link->Status() == GrappleStatus::Seek) {
        Trigger(LinkEndFly);
    }
}

void GrappleView::OnAnchorHandler(Vector3 anchor) {
    _anchorPosition = anchor;
    Trigger(JUMP_ANIMATION);
}

void GrappleView::TryShowImpact(GrappleStatus status) {
    if (status != GrappleStatus::Pull) {
        return;
    }
    // Passes a fixed point where the link passes a transform, since the hook is held at a place
    // and not by a unit.
    ShowImpact(_anchorPosition, nullptr);
    Trigger(LinkStartGet);
}

void GrappleView::DisableWhenFinished(GrappleStatus status) {
    if (status == GrappleStatus::Finish && !_isServer) {
        if (Engine::BoxCollider* collider = _collider.Get()) {
            collider->setEnabled(false);
        }
    }
}

void GrappleView::Update() {
    if (!_active || !_link) {
        return;
    }
    // Both conditions are needed, as the status can arrive before the anchor; until then the head
    // stays where it is. The facing is redone each frame because the source can move.
    if (_link->Status() == GrappleStatus::Pull && _anchorPosition) {
        transform().setPosition(*_anchorPosition);
        FaceAwayFromSource();
    } else if (_link->Status() == GrappleStatus::Seek && !_toBack) {
        MoveTowards(_targetPosition, _speed);
        if (transform().position() == _targetPosition) {
            _toBack = true;
        }
    }
}

void GrappleView::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject& touched = other.gameObject();
    if (touched.layer() == WallLayer && !touched.CompareTag(IgnoreProjectilesTag)) {
        _toBack = true;
        return;
    }
    VT::Player* owner = _owner.Get();
    // Only a touch during Pull ends the view, so the caster standing next to the hook at launch
    // does not.
    if (_link && owner && _link->Status() == GrappleStatus::Pull && &touched == &owner->gameObject()) {
        EndHandler();
    }
}

} // namespace VT::Gameplay::Abilities
