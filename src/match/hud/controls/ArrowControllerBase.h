#pragma once

// The aim preview under an avatar: which shape a card shows, where the cast will land (TargetPosition), arrows
// and needles shortened where a wall stands in the way, and the red look over the cancel area. The player's
// preview follows the aim axes and drives target selection for unit cards.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <array>
#include <memory>
#include <optional>

namespace Engine {
class SphereCollider;
class Sprite;
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace VT {
class Player;
}

namespace VT::Gameplay::Abilities {
class AbilityModel;
}

namespace VT::Gameplay::Model {
class AbilitySelector;
}

namespace VT::Hud {

class ConicImage;

class ArrowControllerBase : public Engine::MonoBehaviour {
public:
    using AbilityModel = Gameplay::Abilities::AbilityModel;
    using Behavior = DataContainers::WeaponCardServerData::BehaviorList;

    enum class Shape : int { None, Arrow, Circle, Self, Cone, ConeAndCircle, Area, Needles, Rectangle };

    static constexpr const char* PRISON_ID = "200030";
    static constexpr const char* METEOR_ID = "200016";
    static constexpr const char* COLOR = "_Color";
    static constexpr const char* BLIND_SPOT_NAME = "BlindSpot";
    static constexpr float RaycastInterval = 0.2F;
    static constexpr float MinimumNeedleReach = 2.0F;
    static constexpr float DefaultDirectionLength = 1.0F;
    // A needle whose probe stands this close to a wall keeps its last length: the probe is inside the wall.
    static constexpr float NeedleWallTouch = 0.01F;
    static constexpr int NeedleCount = 3;
    // The cone's waist, as a share of its length.
    static constexpr float ConeMilestone = 0.72F;

    // Set by the template.
    int _wallMask = 0;
    float _lineRendererForwardOffset = 1.0045F;
    float _raycastInterval = RaycastInterval;
    float _defaultDirectiobLength = DefaultDirectionLength;
    // The step a shown length takes toward its wall test each frame, by the half gap (capped at 2 m).
    Engine::AnimationCurve _changeArrowSizeCurve = Engine::AnimationCurve::Linear(0, 0, 2, 2);
    float _brightness = 2.6F;
    Engine::Color _mainColor = Engine::Color::white;
    Engine::Color _blindSpotColor = Engine::Color::white;
    bool _improvedAimingIsIncluded = true;
    Engine::Ref<ConicImage> _conicImage;
    Engine::Ref<Engine::GameObject> _abilityArrow;
    Engine::Ref<Engine::GameObject> _abilityArrowRadius;
    Engine::Ref<Engine::GameObject> _abilityArrowArea;
    Engine::Ref<Engine::GameObject> _abilityCircle;
    Engine::Ref<Engine::GameObject> _abilityNeedles;
    Engine::Ref<Engine::GameObject> _abilitySelf;
    Engine::Ref<Engine::GameObject> _abilityRectangle;
    Engine::Ref<Engine::Transform> _lineBegin;
    Engine::Ref<Engine::GameObject> _AoEParent;
    Engine::Ref<Engine::SpriteRenderer> _AoEMaxDistance;
    Engine::Ref<Engine::SpriteRenderer> _AoERadius;
    std::shared_ptr<Engine::Sprite> _aoeAreaImage;
    std::shared_ptr<Engine::Sprite> _aoeAreaImagePrison;
    std::shared_ptr<Engine::Sprite> _aoeAreaImageMeteor;
    // The aim volume: a trigger sized to the card's reach, which the wall blind spots watch.
    Engine::Ref<Engine::SphereCollider> _aimCollider;

    Engine::Vector3 TargetPosition;
    // The shape shown for the current card; none before the first aim.
    Engine::GameObject* AbilityImage() const { return _abilityImage.Get(); }
    bool IsAiming() const { return _isAiming; }
    AbilityModel* Ability() const { return _ability.Get(); }
    Shape ShownShape() const { return _shape; }
    // The aim volume's radius; none when the shape has no volume.
    std::optional<float> AimVolumeRadius() const { return _aimVolume; }
    bool CancelColor() const { return _cancelColor; }
    bool AbilityCircleShown() const { return _circleShown; }
    float AbilityCircleScale() const { return _circleScale; }
    Engine::GameObject* AbilityCircle() const { return _abilityCircle.Get(); }
    // The shown length of the direction arrow (entry 0) and needles 0 to 2.
    float ArrowLength(int index = 0) const { return _currentDistances[static_cast<std::size_t>(index)]; }

    virtual void EnableAbilityAim(AbilityModel& ability);
    virtual void DisableAbilityAim(bool cancelled);
    virtual void TurnOffImages();
    virtual Engine::Vector3 GetTargetDirection() = 0;
    void SetCancelColor(bool cancel);
    void ResetAbilityCircleColor();
    // The circle around the caster, scaled uniformly (the melee button shows its reach with it).
    void ShowAbilityCircle(bool shown, float scale);
    // Every renderer under the shape takes the colour: those named "BlindSpot" their own, the rest brightened.
    void ApplyColor(Engine::GameObject* shape, const Engine::Color& color);

    // The shape a behaviour shows, and its aim volume radius.
    static Shape ShapeOf(Behavior behavior);
    static std::optional<float> AimVolumeOf(Behavior behavior, float radius, float maxDistance);
    // The 9 vertices of the cone for the minimum and maximum width and the length.
    static std::array<Engine::Vector3, 9> ConeVertices(float minWidth, float maxWidth, float maxDistance,
                                                       float milestone = ConeMilestone);
    // The shortest distance to a counted wall from the origins along the direction; distance when none. A
    // friendly shield counts as nothing, and hides what stands behind it.
    float WallTest(const std::array<Engine::Vector3, 2>& origins, const Engine::Vector3& direction,
                   float distance) const;
    // The mask the wall test casts against: the template's, else the walls with the friendly shields.
    int WallMask() const;

    // What the aim axes are scaled by: the card's radius, or 1 for a card without one.
    static float AimScale(const AbilityModel& ability);
    // The behaviour the shape is chosen by: the team behaviour in a team match when the card asks for it.
    static Behavior ShapeBehaviorOf(const DataContainers::WeaponCardServerData& card);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    virtual bool OwnPreview() const { return false; }
    virtual VT::Player* Caster() const { return nullptr; }

private:
    void UpdateArrow(const Engine::Vector3& direction);
    void UpdateNeedles(Engine::Vector3 direction);
    void UpdateArea(const Engine::Vector3& direction);
    // Counts the wall tests' interval down; true when a test is due.
    bool WallTestDue();
    void Smooth(std::size_t index);
    Engine::GameObject* ShapeObject(Shape shape) const;
    void ScaleAbilityCircle(const Engine::Vector3& scale);

    Engine::Ref<AbilityModel> _ability;
    Engine::Ref<Engine::GameObject> _abilityImage;
    bool _isAiming = false;
    Shape _shape = Shape::None;
    std::optional<float> _aimVolume;
    bool _cancelColor = false;
    bool _circleShown = false;
    float _circleScale = 1;
    float _raycastIntervalTimer = 0;
    std::array<float, 3> _newDistances{};
    std::array<float, 3> _currentDistances{};
};

// The preview of every avatar; for the local player it follows the aim axes the ability joysticks write.
class PlayerArrowContoller : public ArrowControllerBase {
public:
    float _sensDefault = 5;
    float _sensOffset = 20;
    // The control sensitivity setting, 0 to 1.
    float ControlSensitivity = 0.5F;

    void EnableAbilityAim(AbilityModel& ability) override;
    void DisableAbilityAim(bool cancelled) override;
    void TurnOffImages() override;
    Engine::Vector3 GetTargetDirection() override;
    void OnArrowEnabledChanged(bool active, AbilityModel* ability, bool cancelled);
    float Sensitivity() const { return _sensitivity; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool OwnPreview() const override { return true; }
    VT::Player* Caster() const override { return _player.Get(); }

private:
    Engine::Task<> Bind();
    void OnDied(const Gameplay::Model::DeathData&) { TurnOffImages(); }
    void OnWin() { TurnOffImages(); }
    Gameplay::Model::AbilitySelector* Selector() const;

    Engine::Ref<VT::Player> _player;
    Engine::Vector3 _aoePosition;
    float _sensitivity = 5;
    bool _boundToGroup = false;
};

} // namespace VT::Hud
