/*
 * Draws where a card will strike while it is being aimed and keeps TargetPosition, the point the
 * aim stands for. EnableAbilityAim picks, sizes and colours a shape; LateUpdate then takes one
 * direction per frame from GetTargetDirection and passes it to the update for the card's
 * behaviour; DisableAbilityAim hides the shapes. Arrow and needles share a timed wall test that
 * writes _newDistances, and Smooth moves the drawn lengths in _currentDistances toward them. The
 * player's class reads the stick axes, drives the target selector, and binds to the joysticks in a
 * coroutine once they exist.
 */
#include "match/hud/controls/ArrowControllerBase.h"

#include "app/settings/GlobalGraphicsSettings.h"
#include "app/settings/GlobalSettings.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ConicImage.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/AttackStateModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/AbilitySelector.h"

#include <algorithm>
#include <cmath>

namespace VT::Hud {

using Engine::Quaternion;
using Engine::Vector3;

// GetTargetDirection multiplies the stick by this value and UpdateArrow and UpdateArea divide by
// it again, so both sides must use the same one. With radius 3 and reach 8, a half-tilted stick
// gives a direction of 1.5, and 1.5 / 3 * 8 puts the point 4 m out.
float ArrowControllerBase::AimScale(const AbilityModel& ability) {
    // A card of no radius (many arrows) still aims: the axes then give the share of the reach directly.
    return ability.Radius() > 0 ? ability.Radius() : 1.0F;
}

ArrowControllerBase::Shape ArrowControllerBase::ShapeOf(Behavior behavior) {
    switch (behavior) {
    case Behavior::Direction:
        return Shape::Arrow;
    case Behavior::Around:
        return Shape::Circle;
    case Behavior::Self:
        return Shape::Self;
    case Behavior::Conic:
        return Shape::Cone;
    case Behavior::Unit:
        return Shape::ConeAndCircle;
    case Behavior::AoE:
        return Shape::Area;
    case Behavior::Needles:
        return Shape::Needles;
    case Behavior::Shield:
        return Shape::Rectangle;
    }
    return Shape::None;
}

// The radius for the aim collider. No value means the behaviour uses no aim volume, and
// EnableAbilityAim then leaves the collider as it is.
std::optional<float> ArrowControllerBase::AimVolumeOf(Behavior behavior, float radius, float maxDistance) {
    switch (behavior) {
    case Behavior::Around:
        return radius;
    case Behavior::Conic:
    case Behavior::Unit:
        return maxDistance;
    default:
        return std::nullopt;
    }
}

// Points on the ground plane in three rows: three at the near edge of width w, four at the
// milestone, two at the far edge M. The cone has its full width W from the milestone on. With w =
// 1, W = 7, M = 10 and milestone 0.5, the middle row lies at z = 5 with x at -3.5, -3.4, 3.4 and
// 3.5, the inner pair being inset by W / 70.
std::array<Vector3, 9> ArrowControllerBase::ConeVertices(float w, float W, float M, float milestone) {
    const float m = milestone * M;
    return {Vector3{-w / 2, 0, 0},
            Vector3{0, 0, 0},
            Vector3{w / 2, 0, 0},
            Vector3{-W / 2, 0, m},
            Vector3{-W / 2 + W / 70, 0, m},
            Vector3{W / 2 - W / 70, 0, m},
            Vector3{W / 2, 0, m},
            Vector3{-W / 2, 0, M},
            Vector3{W / 2, 0, M}};
}

ArrowControllerBase::Behavior ArrowControllerBase::ShapeBehaviorOf(const DataContainers::WeaponCardServerData& card) {
    const GameSession* session = GameSession::Instance();
    const bool team = session && session->LocalGameModeType.Get() == 1;
    // The team behaviour needs both the session's mode and the card's own flag; without a session
    // the card's plain behaviour applies.
    return team && card.UseTeamBehavior() ? card.TeamBehavior() : card.Behavior();
}

int ArrowControllerBase::WallMask() const {
    // A mask of zero counts as unset and falls back to the walls plus the friendly shields' layer,
    // the same layers the preview's template sets.
    return _wallMask ? _wallMask : LevelConfigurator::WALL_MASK | (1 << ArenaLoader::FriendlyShieldLayer);
}

Engine::GameObject* ArrowControllerBase::ShapeObject(Shape shape) const {
    switch (shape) {
    case Shape::Arrow:
        return _abilityArrow.Get();
    case Shape::Circle:
        return _abilityCircle.Get();
    case Shape::Self:
        return _abilitySelf.Get();
    case Shape::Cone:
    // Both cone shapes return the same object, so a change between them does not switch it off.
    // The circle of the second is handled apart, through _circleShown.
    case Shape::ConeAndCircle:
        return _conicImage ? &_conicImage->gameObject() : nullptr;
    case Shape::Area:
        return _AoEParent.Get();
    case Shape::Needles:
        return _abilityNeedles.Get();
    case Shape::Rectangle:
        return _abilityRectangle.Get();
    case Shape::None:
        break;
    }
    return nullptr;
}

void ArrowControllerBase::ApplyColor(Engine::GameObject* shape, const Engine::Color& color) {
    if (!shape) {
        return;
    }
    // Inactive children are included, because EnableAbilityAim colours a shape before it switches
    // it on.
    for (Engine::Renderer* renderer : shape->GetComponentsInChildren<Engine::Renderer>(true)) {
        const std::shared_ptr<Engine::Material> material = renderer->material();
        if (!material) {
            continue;
        }
        // The blind spot is told apart by its object's name, so renaming that child would paint it
        // like the rest of the cone. It ignores the colour passed in and turns red only through
        // _cancelColor, which is why SetCancelColor sets the flag before it applies colours.
        if (renderer->gameObject().name() == BLIND_SPOT_NAME) {
            material->SetColor(COLOR, _cancelColor ? Engine::Color::red : _blindSpotColor);
        } else {
            material->SetColor(COLOR, color * _brightness);
        }
    }
}

void ArrowControllerBase::SetCancelColor(bool cancel) {
    _cancelColor = cancel;
    const Engine::Color color = cancel ? Engine::Color::red : _mainColor;
    ApplyColor(_abilityImage.Get(), color);
    // The circle can be on screen beside the cone without being _abilityImage, so it is coloured
    // separately; when it is the image it has already been done.
    if (_abilityCircle.Get() != _abilityImage.Get()) {
        ApplyColor(_abilityCircle.Get(), color);
    }
}

void ArrowControllerBase::ResetAbilityCircleColor() {
    ApplyColor(_abilityCircle.Get(), _mainColor);
}

void ArrowControllerBase::Awake() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        _mainColor = settings->AimSettings().GetCurrentColorWithAlpha();
        _improvedAimingIsIncluded = settings->GraphicsSettings().ImprovedAiming();
    }
    ApplyColor(_abilityImage.Get(), _mainColor);
    if (_AoERadius && _AoEParent) {
        _AoERadius->transform().setPosition(_AoEParent->transform().position());
    }
}

void ArrowControllerBase::Start() {
    ApplyColor(_abilityCircle.Get(), _mainColor);
}

// Applies _circleShown as well as the size, so callers set that flag first. The scale is
// remembered even without a circle object, and TurnOffImages hands it back so that hiding keeps
// the size.
void ArrowControllerBase::ScaleAbilityCircle(const Vector3& scale) {
    _circleScale = scale.x;
    if (Engine::GameObject* circle = _abilityCircle.Get()) {
        circle->SetActive(_circleShown);
        circle->transform().setLocalScale(scale);
    }
}

void ArrowControllerBase::ShowAbilityCircle(bool shown, float scale) {
    _circleShown = shown;
    ScaleAbilityCircle({scale, scale, scale});
}

void ArrowControllerBase::EnableAbilityAim(AbilityModel& ability) {
    _isAiming = true;
    _ability = &ability;
    const auto& card = ability.Data();
    // Aiming is already marked as on here, but without card data no shape is chosen, and
    // LateUpdate also stops on missing data.
    if (!card) {
        return;
    }
    const Behavior behavior = ShapeBehaviorOf(*card);
    _shape = ShapeOf(behavior);
    _aimVolume = AimVolumeOf(behavior, ability.Radius(), ability.MaxDistance());
    if (Engine::SphereCollider* volume = _aimCollider.Get(); volume && _aimVolume) {
        volume->setRadius(*_aimVolume);
        // The volume takes part only with improved aiming; its radius is set either way.
        volume->gameObject().SetActive(_improvedAimingIsIncluded);
    }
    Engine::GameObject* shown = ShapeObject(_shape);
    // A card can replace another without a disable between them, so the shape of the last one is
    // hidden here unless both use the same object.
    if (Engine::GameObject* previous = _abilityImage.Get(); previous && previous != shown) {
        previous->SetActive(false);
    }
    _abilityImage = shown;
    if (_shape == Shape::Circle) {
        // The circle is scaled by its diameter plus a small margin: a radius of 3 gives 6.3.
        ShowAbilityCircle(true, 2.1F * ability.Radius());
    } else if (_shape == Shape::ConeAndCircle) {
        _circleShown = true;
        // Twice the reach makes the circle's rim lie at MaxDistance, the same length the cone is
        // built with below.
        ScaleAbilityCircle({2 * ability.MaxDistance(), 2 * ability.MaxDistance(), 1});
    }
    if (ConicImage* cone = _conicImage.Get(); cone && (_shape == Shape::Cone || _shape == Shape::ConeAndCircle)) {
        cone->Init(*card, ability.MaxDistance());
    }
    if (_shape == Shape::Area && _AoERadius) {
        const std::string& id = card->Id;
        // Two cards have an area picture of their own, picked by id; any other id gets the common
        // one.
        _AoERadius->setSprite(id == PRISON_ID   ? _aoeAreaImagePrison
                              : id == METEOR_ID ? _aoeAreaImageMeteor
                                                : _aoeAreaImage);
    }
    // Each shape shows in the player's aim colour, not in what it last wore.
    SetCancelColor(_cancelColor);
    if (shown) {
        shown->SetActive(true);
    }
}

void ArrowControllerBase::DisableAbilityAim(bool) {
    _isAiming = false;
    TurnOffImages();
}

// Puts the preview back to its idle state. _ability keeps its value, so _isAiming is what stops
// LateUpdate after a disable.
void ArrowControllerBase::TurnOffImages() {
    _shape = Shape::None;
    _aimVolume.reset();
    if (Engine::GameObject* shown = _abilityImage.Get()) {
        shown->SetActive(false);
    }
    if (Engine::SphereCollider* volume = _aimCollider.Get()) {
        volume->gameObject().SetActive(false);
    }
    if (Engine::GameObject* arrow = _abilityArrow.Get()) {
        arrow->SetActive(false);
    }
    // Both lengths get the same default, so the next arrow starts from it with no gap to close
    // until its first wall test gives a new distance.
    _newDistances[0] = _defaultDirectiobLength;
    _currentDistances[0] = _defaultDirectiobLength;
    ShowAbilityCircle(false, _circleScale);
    if (Engine::GameObject* radius = _abilityArrowRadius.Get(); radius && radius->activeSelf()) {
        radius->SetActive(false);
        if (Engine::GameObject* area = _abilityArrowArea.Get()) {
            area->SetActive(false);
        }
    }
}

// Casts one ray from each origin, the two edges of an arrow or needle, and keeps the shortest hit.
// With a distance of 8 and hits at 5 and 6.5 the result is 5; with no hit it is the full distance.
float ArrowControllerBase::WallTest(const std::array<Vector3, 2>& origins, const Vector3& direction,
                                    float distance) const {
    const VT::Player* local = VT::Player::My();
    // Both rays run at the local player's height, whatever the height of the shape they start
    // from; without a local player the first origin's height serves for both.
    const float height = local ? local->transform().position().y : origins[0].y;
    float result = distance;
    for (Vector3 origin : origins) {
        origin.y = height;
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(origin, direction.normalized(), hit, distance, WallMask())) {
            continue;
        }
        // One ray, its first hit: a friendly shield lets the aim through and hides the wall behind it.
        const auto* agent =
            hit.collider() ? hit.collider()->gameObject().GetComponent<Gameplay::Model::DamageAgent>() : nullptr;
        // The shield has to belong to a member of the local player's team. Skipping it leaves this
        // ray at the full distance, while the other ray can still shorten the result.
        if (agent && agent->IsShield && agent->ShieldOwner && local && Team::Same(agent->ShieldOwner.Get(), local)) {
            continue;
        }
        result = std::min(result, hit.distance);
    }
    return result;
}

// Asking restarts the timer, so one frame must ask once and share the answer. A second call in the
// same frame would normally get false.
bool ArrowControllerBase::WallTestDue() {
    _raycastIntervalTimer -= Engine::Time::deltaTime();
    if (_raycastIntervalTimer >= 0) {
        return false;
    }
    _raycastIntervalTimer = _raycastInterval;
    return true;
}

void ArrowControllerBase::Smooth(std::size_t index) {
    // A step per frame, whatever the frame's length, never past the wall test.
    const float gap = _newDistances[index] - _currentDistances[index];
    // The curve is read at half the gap, limited to 2. With the template's line from 0.05 to 1, a
    // gap of 1 m reads at 0.5 and gives a step of about 0.29 m. The floor of zero matters because
    // clamp needs its lower bound not above its upper one.
    const float step = std::max(0.0F, _changeArrowSizeCurve.Evaluate(std::min(std::abs(gap) * 0.5F, 2.0F)));
    // The clamp works for growing and shrinking alike. A gap of 0.03 m is smaller than the
    // smallest step of that curve, so it closes at once instead of swinging around the target.
    _currentDistances[index] += std::clamp(gap, -step, step);
}

void ArrowControllerBase::UpdateArrow(const Vector3& direction) {
    const AbilityModel* ability = _ability.Get();
    const float maxDistance = ability->MaxDistance();
    const float width = ability->Data()->ArrowWidth();
    const Vector3 flat = direction.normalized();
    // A zero direction has no rotation to look along, so the arrow keeps the one it had.
    if (Engine::GameObject* arrow = _abilityArrow.Get(); arrow && flat.sqrMagnitude() > 0) {
        arrow->transform().setRotation(Quaternion::LookRotation(flat, Vector3::up));
        // LookRotation points the forward axis at the aim; the quarter turn about x lays the arrow
        // down so that its up axis points there instead.
        arrow->transform().Rotate(90, 0, 0);
    }
    if (Engine::Transform* begin = _lineBegin.Get()) {
        Vector3 scale = begin->localScale();
        scale.x = width;
        begin->setLocalScale(scale);
    }
    float length = maxDistance;
    if (_improvedAimingIsIncluded) {
        if (WallTestDue()) {
            const Vector3 right = Vector3::Cross(Vector3::up, flat).normalized();
            const Vector3 from = _lineBegin ? _lineBegin->position() : transform().position();
            // The rays start half a width to each side, so the arrow stops where either edge meets
            // a wall, even if its centre line would pass. Between due tests the last distance
            // stays in force.
            _newDistances[0] = WallTest({from - right * (width / 2), from + right * (width / 2)}, flat, maxDistance);
        }
        Smooth(0);
        length = _currentDistances[0];
    } else {
        // Keeps the stored length in step with what is drawn while walls are not tested.
        _currentDistances[0] = maxDistance;
    }
    const Vector3 from = transform().position();
    const Vector3 end = from + flat * length;
    if (Engine::GameObject* arrow = _abilityArrow.Get()) {
        if (auto* line = arrow->GetComponent<Engine::LineRenderer>()) {
            line->setUseWorldSpace(true);
            // The positions are world points, hence the world-space switch above. Only the start
            // moves forward by the offset; the end is still measured from the preview's own
            // position.
            line->SetPositions({from + flat * _lineRendererForwardOffset, end});
            line->setStartWidth(width);
            line->setEndWidth(width);
        }
        if (arrow->transform().childCount() > 0) {
            Engine::Transform& tip = *arrow->transform().GetChild(0);
            // Child 0 must be the tip, which the template adds before the line's start point.
            tip.setPosition(end);
            Vector3 scale = tip.localScale();
            scale.x = width;
            tip.setLocalScale(scale);
        }
    }
    if (OwnPreview()) {
        // Walls do not shorten the aim point.
        const float scale = AimScale(*ability);
        // Uses the raw direction, not the normalised one, so the tilt of the stick sets the
        // distance: with scale 2, reach 10 and a direction of (1, 0, 0) the point lies 5 m away,
        // while the arrow is drawn over its whole length.
        TargetPosition = from + Vector3{direction.x / scale, 0, direction.z / scale} * maxDistance;
    }
}

// Here the direction is taken as an offset in metres from the root, without being scaled to the
// card's reach.
void ArrowControllerBase::UpdateNeedles(Vector3 direction) {
    Engine::GameObject* fan = _abilityNeedles.Get();
    if (fan && direction.sqrMagnitude() > 0) {
        fan->transform().setRotation(Quaternion::LookRotation(direction, Vector3::up));
        fan->transform().Rotate(90, 0, 0);
    }
    // Keeps the aim point away from the root, where the fan would open very wide. A direction of
    // zero stays zero when normalised, so the preview's forward replaces it.
    if (direction.magnitude() < MinimumNeedleReach) {
        direction = direction.normalized() * MinimumNeedleReach;
        if (direction.sqrMagnitude() < 1e-6F) {
            direction = transform().forward() * MinimumNeedleReach;
        }
    }
    const Vector3 root = _AoEParent ? _AoEParent->transform().position() : transform().position();
    TargetPosition = root + direction;
    if (!fan) {
        return;
    }
    std::vector<Engine::LineRenderer*> needles;
    for (int i = 0; i < fan->transform().childCount() && needles.size() < NeedleCount; ++i) {
        if (auto* line = fan->transform().GetChild(i)->gameObject().GetComponent<Engine::LineRenderer>()) {
            needles.push_back(line);
        }
    }
    // The angles need all three needles; with fewer, the ones found still get their lengths below.
    if (needles.size() == NeedleCount) {
        // The outer needles fan out by the middle one's pitch toward the aim point.
        Engine::Transform& middle = needles[1]->transform();
        // Needle 1 is turned at the aim point only to read its pitch, then gets its real place at
        // angle a, with needle 2 mirrored at -a and needle 0 left straight. The 90 undoes the
        // fan's quarter turn. From 0.5 m above the ground a point 1 m away gives about 27 degrees,
        // one 2 m away about 14.
        middle.LookAt(TargetPosition, Vector3::up);
        const float a = middle.localEulerAngles().x + 90;
        middle.setLocalRotation(Quaternion::Euler(0, 0, a));
        needles[2]->transform().setLocalRotation(Quaternion::Euler(0, 0, -a));
    }
    const AbilityModel& ability = *_ability;
    const float maxDistance = ability.MaxDistance();
    const float half = ability.Data()->ArrowWidth() / 2;
    // Asked once for the whole fan, since each call can restart the timer. With improved aiming
    // off the timer is not touched.
    const bool due = _improvedAimingIsIncluded && WallTestDue();
    for (std::size_t i = 0; i < needles.size(); ++i) {
        Engine::Transform& needle = needles[i]->transform();
        float length = maxDistance;
        if (_improvedAimingIsIncluded) {
            if (due && needle.childCount() > 1) {
                const Engine::Transform& probe = *needle.GetChild(1);
                const Vector3 at = probe.position();
                // An outer needle whose probe already touches a wall keeps its last distance
                // instead of casting from there; needle 0 is always tested.
                if (i == 0 || !Engine::Physics::CheckSphere(at, NeedleWallTouch, WallMask())) {
                    const Vector3 right = probe.right() * half;
                    _newDistances[i] = WallTest({at - right, at + right}, probe.up(), maxDistance);
                }
            }
            Smooth(i);
            length = _currentDistances[i];
        } else {
            _currentDistances[i] = maxDistance;
        }
        needles[i]->setUseWorldSpace(false);
        if (needles[i]->positionCount() < 2) {
            needles[i]->setPositionCount(2);
        }
        // Local space puts the end on the needle's own up axis, so the rotations set above decide
        // where it points. Index 1 needs the two positions ensured just before.
        needles[i]->SetPosition(1, {0, length, 0});
        if (needle.childCount() > 0) {
            needle.GetChild(0)->setLocalPosition({0, length, 0});
        }
    }
}

void ArrowControllerBase::UpdateArea(const Vector3& direction) {
    const AbilityModel& ability = *_ability;
    const float reach = ability.MaxDistance();
    const float radius = ability.Radius();
    if (_AoEMaxDistance) {
        _AoEMaxDistance->setSize({2 * reach, 2 * reach});
    }
    const Vector3 root = _AoEParent ? _AoEParent->transform().position() : transform().position();
    // Dividing by the same scale the stick was multiplied by turns the direction into a share of
    // the reach, so a fully tilted stick aims at the full MaxDistance.
    Vector3 point = root + direction * reach / AimScale(ability);
    if (const LevelConfigurator* level = LevelConfigurator::Instance()) {
        // The level limits the point with the area's radius taken into account, before the marker
        // and TargetPosition receive it.
        point = level->Clamp(point, radius);
    }
    if (_AoERadius) {
        _AoERadius->setSize({2 * radius, 2 * radius});
        _AoERadius->transform().setPosition(point);
        point = _AoERadius->transform().position();
    }
    TargetPosition = point;
    if (ability.Data()->Id == PRISON_ID && _AoEParent) {
        // The prison's area keeps the world's orientation while the caster turns.
        const Engine::Transform* parent = _AoEParent->transform().parent();
        const Vector3 euler = parent ? parent->rotation().eulerAngles() : Vector3::zero;
        // The negated angles cancel the parent's turn: a parent at 30 degrees about the up axis
        // gives a local -30, which leaves the area at 0 in the world.
        _AoEParent->transform().setLocalRotation(Quaternion::Euler(-euler));
    }
}

void ArrowControllerBase::LateUpdate() {
    if (!_abilityImage || !_isAiming || !_ability || !_ability->Data()) {
        return;
    }
    // Called once per frame, because the player's version moves its smoothed aim forward on each
    // call.
    const Vector3 direction = GetTargetDirection();
    const AbilityModel& ability = *_ability;
    switch (ability.Data()->Behavior()) {
    case Behavior::Direction:
        UpdateArrow(direction);
        break;
    case Behavior::Conic:
    case Behavior::Unit: {
        if (ConicImage* cone = _conicImage.Get(); cone && direction.sqrMagnitude() > 0) {
            cone->transform().setRotation(Quaternion::LookRotation(direction, Vector3::up));
        }
        const auto* projectile = ability.Data()->GetDataModule<DataContainers::ProjectileDataModule>();
        const float reach = (projectile ? projectile->ProjectileCastDistance() : 0.0F) + ability.MaxDistance();
        // The direction is normalised, so the tilt does not matter and the point lies at full
        // reach: a cast distance of 1 and a MaxDistance of 6 put it 7 m away. A zero direction
        // leaves it at the preview's own position.
        TargetPosition = transform().position() + direction.normalized() * reach;
        break;
    }
    case Behavior::AoE:
        UpdateArea(direction);
        break;
    case Behavior::Needles:
        UpdateNeedles(direction);
        break;
    default:
        if (const VT::Player* caster = Caster()) {
            // Shapes without a stick direction aim one unit ahead of the caster; without a caster
            // the last point stays.
            TargetPosition = caster->transform().position() + caster->transform().forward();
        }
        break;
    }
}

// The player's preview.

Gameplay::Model::AbilitySelector* PlayerArrowContoller::Selector() const {
    return _player ? _player->GetComponent<Gameplay::Model::AbilitySelector>() : nullptr;
}

void PlayerArrowContoller::Awake() {
    ArrowControllerBase::Awake();
    _player = GetComponentInParent<VT::Player>();
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        ControlSensitivity = settings->ControlSettings().Sensitivity();
    }
    _sensitivity = _sensDefault + _sensOffset * ControlSensitivity;
    if (!_player) {
        return;
    }
    _player->OnPlayerWin.Subscribe({this, &PlayerArrowContoller::OnWin});
    if (_player->DamageAgent) {
        _player->DamageAgent->OnDied.Subscribe({this, &PlayerArrowContoller::OnDied});
    }
    auto* hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(_player->AbilitiesBehaviour.Get());
    if (auto* selector = Selector(); selector && hand) {
        // The hand's events go straight to the selector, not through this preview, so OnDestroy
        // has to remove the same two pairs.
        hand->OnAimAttack.Subscribe({selector, &Gameplay::Model::AbilitySelector::FastScan});
        hand->OnAttack.Subscribe({selector, &Gameplay::Model::AbilitySelector::SendTarget});
    }
}

void PlayerArrowContoller::Start() {
    ArrowControllerBase::Start();
    StartCoroutine(Bind());
}

void PlayerArrowContoller::OnDestroy() {
    // The flag is set only after Bind has subscribed to the joysticks, so a preview destroyed
    // before that leaves the group alone.
    if (JoystickGroup* group = JoystickGroup::Instance(); group && _boundToGroup) {
        group->OnArrowEnabledChanged.Unsubscribe({this, &PlayerArrowContoller::OnArrowEnabledChanged});
        for (const auto& joystick : group->AbilityJoysticks) {
            if (joystick) {
                joystick->OnCancel.Unsubscribe({this, &PlayerArrowContoller::SetCancelColor});
            }
        }
    }
    if (!_player) {
        return;
    }
    _player->OnPlayerWin.Unsubscribe({this, &PlayerArrowContoller::OnWin});
    if (_player->DamageAgent) {
        _player->DamageAgent->OnDied.Unsubscribe({this, &PlayerArrowContoller::OnDied});
    }
    auto* hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(_player->AbilitiesBehaviour.Get());
    if (auto* selector = Selector(); selector && hand) {
        hand->OnAimAttack.Unsubscribe({selector, &Gameplay::Model::AbilitySelector::FastScan});
        hand->OnAttack.Unsubscribe({selector, &Gameplay::Model::AbilitySelector::SendTarget});
    }
}

// Waits in three stages: for the joystick group, for a session past PreStart with a local player,
// and for the end of play. Each wait yields a frame, so the instances are looked up again
// afterwards.
Engine::Task<> PlayerArrowContoller::Bind() {
    while (!JoystickGroup::Instance()) {
        co_await Engine::NextFrame();
    }
    for (const auto& joystick : JoystickGroup::Instance()->AbilityJoysticks) {
        if (joystick) {
            joystick->OnCancel.Subscribe({this, &PlayerArrowContoller::SetCancelColor});
        }
    }
    _boundToGroup = true;
    while (!GameSession::Instance() || GameSession::Instance()->State.Get() <= GameSessionState::PreStart ||
           !VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    // Cancel colours were bound for any preview, but only the local player's own one follows the
    // joysticks' aim.
    if (_player && _player.Get() == VT::Player::My() && JoystickGroup::Instance()) {
        JoystickGroup::Instance()->OnArrowEnabledChanged.Subscribe(
            {this, &PlayerArrowContoller::OnArrowEnabledChanged});
    }
    while (GameSession::Instance() && GameSession::Instance()->State.Get() <= GameSessionState::InProgress) {
        co_await Engine::NextFrame();
    }
    TurnOffImages();
}

void PlayerArrowContoller::OnArrowEnabledChanged(bool active, AbilityModel* ability, bool cancelled) {
    if (active && ability) {
        EnableAbilityAim(*ability);
    } else {
        DisableAbilityAim(cancelled);
    }
    if (auto* movement = _player ? _player->GetComponent<Movement>() : nullptr) {
        movement->SetIsAiming(active);
    }
}

void PlayerArrowContoller::EnableAbilityAim(AbilityModel& ability) {
    // Tested before the base call, which sets the shape. A fresh aim starts from the centre, while
    // a change of card during an aim keeps the stick position reached so far.
    if (ShownShape() == Shape::None) {
        _aoePosition = Vector3::zero;
    }
    if (ability.Data() && ShapeBehaviorOf(*ability.Data()) == Behavior::Unit) {
        if (auto* selector = Selector()) {
            // The reach and the filter are set before the scan starts, so that it begins with this
            // card's values.
            selector->Radius = ability.MaxDistance();
            selector->ScanFilter = ability.Data()->AutoAimTarget();
            selector->StartScan();
        }
    }
    ArrowControllerBase::EnableAbilityAim(ability);
}

void PlayerArrowContoller::DisableAbilityAim(bool cancelled) {
    ArrowControllerBase::DisableAbilityAim(cancelled);
    // Only a cancelled aim clears the selector; one that ends in any other way leaves its pick in
    // place.
    if (cancelled) {
        if (auto* selector = Selector()) {
            selector->Clean();
        }
    }
}

// Adds the end of the target scan, so it also stops when Bind turns the preview off after the
// match.
void PlayerArrowContoller::TurnOffImages() {
    ArrowControllerBase::TurnOffImages();
    if (auto* selector = Selector()) {
        selector->StopScan();
    }
}

Vector3 PlayerArrowContoller::GetTargetDirection() {
    const auto* attackState = _player ? _player->GetComponent<Gameplay::Model::AttackStateModel>() : nullptr;
    // While attacks are not under the player's control the last aim is returned unchanged; an
    // avatar with no attack state counts as controlled.
    if (_player && (!attackState || attackState->IsAttackingControlled())) {
        const AbilityModel* ability = Ability();
        const float radius = ability ? AimScale(*ability) : 1.0F;
        const Vector3 aim{Engine::Input::GetAxis("AttackHorizontal") * radius, 0,
                          Engine::Input::GetAxis("AttackVertical") * radius};
        // The share of the remaining way covered this frame: a sensitivity of 10 and a frame of
        // 0.02 s move the aim 20 percent closer to the stick. The limit of 1 keeps a long frame
        // from overshooting.
        const float t = std::clamp(_sensitivity * Engine::Time::deltaTime(), 0.0F, 1.0F);
        _aoePosition = Vector3::Lerp(_aoePosition, aim, t);
    }
    return _aoePosition;
}

} // namespace VT::Hud
