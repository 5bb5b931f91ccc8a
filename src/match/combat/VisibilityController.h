/*
 * Holds a unit's visibility state and a pair of enter and exit events for each of the four states.
 * Listeners reach a state's events through the index operator, and Tick must be called regularly,
 * since it drives both the state changes and the timer. The controller keeps plain pointers to the
 * unit's behaviour and damage agent and owns neither.
 */
#pragma once

#include "engine/reflect/HandlerList.h"
#include "match/session/MatchEventRecords.h"

#include <array>
#include <cstdint>

namespace VT {
class ADamageAgent;
}

namespace VT::Gameplay::Model {

class ModifiersBehaviour;

// A unit's visibility on this peer, for this peer's viewer: from its invisibility and astral statuses, the
// bushes it hides in and the moments it gives itself away.
class VisibilityController {
public:
    // These four values are indexes into _visibilityStates, so a new state also needs a larger
    // array.
    static constexpr int Visible = 0;
    static constexpr int HalfVisible = 1;
    static constexpr int Astral = 2;
    static constexpr int Invisible = 3;

    class State {
    public:
        Engine::Event<void()> OnEnter;
        Engine::Event<void()> OnExit;
        void Enter() { OnEnter.Invoke(); }
        void Exit() { OnExit.Invoke(); }
        void Clear() {
            OnEnter.Clear();
            OnExit.Clear();
        }
    };

    explicit VisibilityController(ModifiersBehaviour& modifiersBehaviour);
    ~VisibilityController();
    VisibilityController(const VisibilityController&) = delete;
    VisibilityController& operator=(const VisibilityController&) = delete;

    // The unit's damage agent, whose death freezes the controller.
    void AttachDamageAgent(ADamageAgent& damageAgent);

    // An index outside 0 to 3 throws std::out_of_range; a negative one becomes a huge size_t and
    // throws too.
    State& operator[](int index) { return _visibilityStates.at(static_cast<std::size_t>(index)); }
    State& Item(int index) { return (*this)[index]; }
    int CurrentState() const { return _internalCurrentVisibleState; }
    void Tick();
    bool VisibleFor(std::uint32_t target) const;
    bool VisibleCheck() const;
    // Replaces the time left instead of adding to it: with 3 left, StayVisible(1) leaves 1.
    void StayVisible(float time) { _visibleTimer = time; }
    void Clear();
    float InvisibleTime() const { return _invisibileTime; }
    bool _invisibilitiesActive() const { return _invisibilitiesCount > 0; }

private:
    void ChangeState(int value);
    void OnDied(const Gameplay::Model::DeathData& data);
    bool EveryInvisibilityLets(std::uint32_t target) const;

    ModifiersBehaviour* _modifiersBehaviour;
    std::array<State, 4> _visibilityStates;
    int _internalCurrentVisibleState = Visible;
    int _invisibilitiesCount = 0;
    float _visibleTimer = 0;
    float _invisibileTime = 0;
    bool _isActive = true;
    bool _astralActive = false;
    // Null before AttachDamageAgent and again after death.
    ADamageAgent* _damageAgent = nullptr;
};

} // namespace VT::Gameplay::Model
