/*
 * Declares the camera component together with its pan limits and the gesture states, one each for
 * no, one and two fingers. The states share the dummy and receive the pan speeds by reference in
 * Tick, while Spectator owns them and decides which one runs. Two flags gate the work: _active
 * lets the dummy move at all, and _interactable additionally lets gestures act.
 */
#pragma once

// The death camera of a client: once the local player is out for good (or the client only watches), an
// invisible point, the dummy, follows alive players (the killer first, slowly) and the match camera follows
// the dummy. One finger pans the arena with inertia, two fingers pitch the view; moving far enough ends the
// automatic following.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "match/session/MatchEventRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace VT {

class ChatPanel;
class Player;
// The underlying type must match the one in the full definition.
enum class PlayerControllerRole : std::int32_t;

class Spectator : public Engine::MonoBehaviour {
public:
    // Objects with this tag mark the edge of the pan area; only their x and z positions are used.
    static constexpr const char* ColliderTag = "SpectatorCollider";
    // Up and towards negative z. Its length is practically 1 (0.313 + 0.687 for the squares), so a
    // factor applied to it is the offset's length in world units.
    static constexpr Engine::Vector3 PitchDirection{0, 0.5591929F, -0.82903755F};

    // The pan's limits on the ground; without markers there are none on an axis.
    struct Bounds {
        float Left = 0;
        float Right = 0;
        float Top = 0;
        float Bottom = 0;

        Bounds() = default;
        // The arguments run left, top, right, bottom, unlike the fields; four plain floats in the
        // wrong order would compile unnoticed.
        Bounds(float left, float top, float right, float bottom) : Left(left), Right(right), Top(top), Bottom(bottom) {}
        Engine::Vector3 Clamp(Engine::Vector3 v) const;
    };

    // One way of moving the dummy. The limits are copied at construction, so later changes to
    // Spectator's bounds do not reach a state.
    class SpectatorState {
    public:
        SpectatorState(Engine::GameObject& dummy, Bounds bounds) : Dummy(dummy), _bounds(bounds) {}
        virtual ~SpectatorState() = default;
        // Receives the finger count that was active before the switch; OnExit receives the one
        // that comes next.
        virtual void OnEnter(int /*previousCount*/) {}
        virtual void OnExit(int /*nextCount*/) {}
        // Both speeds are input and output, in world units per second along x and z, and carry
        // over to the next state.
        virtual void Tick(float& horizontal, float& vertical, float deltaTime) = 0;
        // True ends the automatic following; Spectator asks after Tick.
        virtual bool ThresholdReached() const = 0;
        Engine::Vector3 NextDummyPosition(Engine::Vector3 delta) const;
        void UpdateDummyPosition(Engine::Vector3 delta);

    protected:
        Engine::Vector3 DummyPosition() const;
        Engine::Ref<Engine::GameObject> Dummy;
        Bounds _bounds;
    };

    class ZeroTouch final : public SpectatorState {
    public:
        ZeroTouch(Engine::GameObject& dummy, Bounds bounds, float deceleration)
            : SpectatorState(dummy, bounds), _deceleration(deceleration) {}
        void Tick(float& horizontal, float& vertical, float deltaTime) override;
        // Coasting alone does not end the following.
        bool ThresholdReached() const override { return false; }

    private:
        float _deceleration;
    };

    class OneTouch final : public SpectatorState {
    public:
        OneTouch(Engine::GameObject& dummy, Bounds bounds, float speed)
            : SpectatorState(dummy, bounds), correctedSpeed(speed) {}
        void OnEnter(int previousCount) override;
        void Tick(float& horizontal, float& vertical, float deltaTime) override;
        // The travel is never reset: once past 4, any later drag ends following at once.
        bool ThresholdReached() const override { return travelDistance > 4; }
        float TravelDistance() const { return travelDistance; }

    private:
        Engine::Vector2 _onDragPoint;
        // World units per pixel of drag.
        float correctedSpeed;
        float travelDistance = 0;
    };

    class TwoTouch final : public SpectatorState {
    public:
        // Change in finger distance, in hundredths of the screen, that moves the pitch through
        // half of its range. Larger changes have no further effect within one gesture.
        static constexpr float _maxPitchDistance = 33;

        TwoTouch(Engine::GameObject& dummy, Bounds bounds, Engine::Vector3 direction, float minY, float maxY)
            : SpectatorState(dummy, bounds), _direction(direction), _minY(minY), _maxY(maxY) {}
        void OnEnter(int previousCount) override;
        void Tick(float& horizontal, float& vertical, float deltaTime) override;
        // Measures the whole offset kept from earlier pinches, not only the change made by the
        // current one.
        bool ThresholdReached() const override { return _currentOffset.magnitude() > 2; }
        void UpdateDistance(Engine::Vector3 direction, float minimum, float maximum);
        void Pitch(float value);
        static float GetDistance();
        Engine::Vector3 CurrentOffset() const { return _currentOffset; }

    private:
        Engine::Vector3 _direction;
        float _minY;
        float _maxY;
        float _startPitchDistance = 0;
        // Dummy position without the pitch offset, fixed for the length of one gesture.
        Engine::Vector3 _pivot;
        Engine::Vector3 _currentOffset{0, 0, 0};
        // Position within the pitch range at the gesture's start, 0 at _minY and 1 at _maxY.
        float _startNormal = 0;
    };

    float Distance = 12;
    // Read once, when StartUp builds the states, as is _deceleration; a later change has no effect
    // on them.
    float _speed = 1;
    float _deceleration = 3.5F;
    Engine::Ref<Engine::GameObject> _dummy;
    float _pitchMinDistance = 0;
    // After StartUp a new value reaches the pitch state only through UpdatePitchMaxDistance.
    float _pitchMaxDistance = 10;
    // While it (or the ping button) is in use the death camera keeps still: the chat stick's drag is no pan.
    Engine::Ref<ChatPanel> _chatPanel;
    float _followOtherSpeed = 7;
    // Units per second. It also applies to later targets for as long as _followKiller stays set.
    float _followKillerSpeed = 2;

    Spectator();
    ~Spectator() override;

    // Switches gestures only; automatic following goes on without it. DeathCamera does not set
    // this flag, so panning after a death waits for this call or for a change to the Viewer role.
    void Activate() { _interactable = true; }
    void Deactivate() { _interactable = false; }
    void LookAt(Player* player);
    void Follow(Player* player);
    void DeathCamera(Player* player, Player* killer);
    void DeathCamera(const Gameplay::Model::DeathData& data);
    void UpdatePitchMaxDistance();
    int touchCount() const { return _touchCount; }
    void touchCount(int value);
    void RoleChanged(PlayerControllerRole role);
    Player* ChooseAlivePlayer() const;

    bool Active() const { return _active; }
    bool Interactable() const { return _interactable; }
    bool Following() const { return _followToOtherPlayer; }
    bool FollowsKiller() const { return _followKiller; }
    Player* ChosenPlayer() const { return _chosenPlayer.Get(); }
    // False until StartUp has built the states, and for good in team mode.
    bool HasStates() const { return _states[0] != nullptr; }
    const SpectatorState* CurrentState() const { return _currentState; }
    Engine::Vector2 Velocity() const { return {_horizontalAxis, _verticalAxis}; }
    const Bounds& GetBounds() const { return _bounds; }

protected:
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> WatchRole();
    Engine::Task<> StartUp();
    void FollowChosen(float deltaTime);

    float _horizontalAxis = 0;
    float _verticalAxis = 0;
    std::vector<Engine::Ref<Engine::GameObject>> _colliders;
    // Points into _states and owns nothing; null until StartUp has filled the array.
    SpectatorState* _currentState = nullptr;
    // The index is the finger count. All three are created together, so checking the first is
    // enough.
    std::array<std::unique_ptr<SpectatorState>, 3> _states;
    Bounds _bounds;
    int _touchCount = 0;
    bool _active = false;
    bool _interactable = false;
    bool _followToOtherPlayer = false;
    Engine::Ref<Player> _chosenPlayer;
    bool _followKiller = false;
    // The player whose OnLifesWasted is subscribed; stays empty if the player was already dead at
    // StartUp.
    Engine::Ref<Player> _watched;
    bool _roleWatched = false;
};

} // namespace VT
