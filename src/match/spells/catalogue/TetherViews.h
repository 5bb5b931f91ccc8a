#pragma once

// The presentation of a link tether and of a grapple hook on every peer: the hook flying out from the
// caster (animated locally from the start and end points), a portal at the cast source, chains drawn between
// the portal and the hook, an impact where the hook catches or anchors, an end burst and the caster's
// animator triggers. Each view detaches itself from its model's object and listens to the model's events; it
// records what it shows in Shown (the headless build draws nothing). A view ends itself 7 s after a start
// whatever its model reports.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/catalogue/GrappleProjectileModel.h"
#include "match/spells/catalogue/LinkModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class BoxCollider;
class GameObject;
class LineRenderer;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT {
class APlayerAnimator;
class Player;
} // namespace VT

namespace VT::Gameplay::Abilities {

// Draws the chains from the portal to the hook.
class LinkChain {
public:
    // Chains appear this long after they are switched on.
    static constexpr double EnableDelay = 0.05;

    LinkChain(Engine::Transform* start, Engine::Transform* end, std::vector<Engine::Ref<Engine::LineRenderer>> chains);
    void Tick();
    void SetEnabled(bool value);
    bool Enabled() const { return *_enabled; }

private:
    static Engine::Task<> WaitAndEnable(std::vector<Engine::Ref<Engine::LineRenderer>> chains,
                                        std::shared_ptr<bool> enabled);

    Engine::Ref<Engine::Transform> _start;
    Engine::Ref<Engine::Transform> _end;
    std::vector<Engine::Ref<Engine::LineRenderer>> _chains;
    std::vector<Engine::Vector3> _chainPositions{2};
    std::shared_ptr<bool> _enabled = std::make_shared<bool>(true);
};

// What the two views share.
class LinkTetherView : public Engine::MonoBehaviour, public Engine::ITriggerCallbacks {
public:
    static constexpr double SelfEndDelay = 7.0;
    static constexpr const char* LinkStartGet = "LinkStartGet";
    static constexpr const char* LinkEndGet = "LinkEndGet";
    static constexpr const char* LinkEndFly = "LinkEndFly";

    // Template parts.
    Engine::Ref<Engine::Transform> ChainAttachment;
    Engine::Ref<Engine::Transform> Portal;
    Engine::Ref<Engine::GameObject> Impact;
    std::vector<Engine::Ref<Engine::LineRenderer>> _chains;
    std::string _impactSound;
    Engine::Ref<Engine::GameObject> _hook;
    Engine::Ref<Engine::ParticleSystem> _endParticleSystem;

    // What the view showed, in order ("start", "impact", "trigger LinkStartGet", "end", ...).
    std::vector<std::string> Shown;

    bool IsActive() const { return _active; }
    bool ChainsShown() const;

    void EndHandler();

protected:
    void Awake() override;
    void LateUpdate() override;
    virtual void Subscribe(bool on) = 0;
    virtual bool ModelFinished() const = 0;
    virtual bool ModelRunsOnServer() const = 0;
    virtual bool ModelKnowsSpell() const = 0;
    // The moving parts are switched off at creation (else left as in the template).
    virtual bool HidesAtCreation() const { return false; }

    void BindOwner(std::uint32_t abilityId);
    void Begin(Engine::Vector3 start, Engine::Vector3 end);
    void ShowImpact(std::optional<Engine::Vector3> at, Engine::Transform* on);
    void Trigger(const char* name);
    void SetMovingParts(bool on);
    void MoveTowards(Engine::Vector3 target, float speed);
    void FaceAwayFromSource();
    void Start() override;
    // The template's parts on the view's own object: hook, portal, impact, end burst, two chains, a trigger.
    static void BuildParts(LinkTetherView& view);

    std::unique_ptr<LinkChain> _chain;
    Engine::Ref<Engine::Transform> _ownerTransform;
    Engine::Ref<VT::Player> _owner;
    Engine::Ref<VT::APlayerAnimator> _ownerAnimator;
    bool _active = false;
    bool _toBack = false;
    Engine::Vector3 _targetPosition;
    Engine::Ref<Engine::BoxCollider> _collider;
    bool _isServer = false;

private:
    Engine::Task<> WaitForModel();
    Engine::Task<> EndLater();
    std::optional<Engine::TaskHandle> _selfEnd;
};

class LinkView : public LinkTetherView {
public:
    Engine::Ref<LinkModel> _link;

    // The view's object under the tether's root.
    static void BuildUnder(Engine::GameObject& root);

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void Update() override;
    void OnDestroy() override;
    void Subscribe(bool on) override;
    bool ModelFinished() const override;
    bool ModelRunsOnServer() const override;
    bool ModelKnowsSpell() const override;
    bool HidesAtCreation() const override { return true; }

private:
    void PlayerChangedHandler(std::uint32_t abilityId) { BindOwner(abilityId); }
    void StartHandler(CastData data);
    void CrashHandler();
    void CatchPlayerHandler(std::uint32_t caughtId);
    void TryShowImpact(LinkStatus status);
    void DisableWhenFinished(LinkStatus status);

    Engine::Ref<Engine::Transform> _caughtPlayer;
};

class GrappleView : public LinkTetherView {
public:
    static constexpr const char* JUMP_ANIMATION = "Blink";

    Engine::Ref<GrappleProjectileModel> _link;

    static void BuildUnder(Engine::GameObject& root);

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void Update() override;
    void OnDestroy() override;
    void Subscribe(bool on) override;
    bool ModelFinished() const override;
    bool ModelRunsOnServer() const override;
    bool ModelKnowsSpell() const override;

private:
    void GrapplePlayerChangedHandler(std::uint32_t abilityId);
    void StartHandler(Engine::Vector3 start, Engine::Vector3 end);
    void CrashHandler();
    void OnAnchorHandler(Engine::Vector3 anchor);
    void TryShowImpact(GrappleStatus status);
    void DisableWhenFinished(GrappleStatus status);

    std::optional<Engine::Vector3> _anchorPosition;
    float _speed = 0;
};

} // namespace VT::Gameplay::Abilities
