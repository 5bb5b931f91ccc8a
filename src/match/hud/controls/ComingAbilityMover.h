#pragma once

// The next card's flight from the next-card slot into a freed card button: it grows to full size on the way
// and its cost badge pops in after it. The card button parks the card at the slot when a new card is set on it,
// starts the flight when the card should arrive and puts it in place at once when a card is set directly; the
// lobby launches every mover together at the start of a match.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Engine {
class RectTransform;
class Transform;
} // namespace Engine

namespace VT::Hud {

// The flight's timing. The badge's two fields are crossed over in their names: ManaDelay is how long the badge
// grows, ManaDuration how long it waits first.
struct ComingAbilityData {
    float MoveDuration = 0.25F;
    float ScaleDuration = 0.25F;
    float ManaDelay = 0.25F;
    float ManaDuration = 0.25F;
    Engine::AnimationCurve MoveCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve ScaleCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve ManaCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
};

class ComingAbilityMover : public Engine::MonoBehaviour {
public:
    VT_REFLECTABLE(ComingAbilityMover);

    // The size a parked card waits at.
    static constexpr float ParkedScale = 0.6F;
    static constexpr const char* FirstArrivalSound = "interface_abilitys_app";

    // Every live mover of the world, in the order they were made.
    static std::vector<Engine::Ref<ComingAbilityMover>>& ComingAbilityMovers() { return *_comingAbilityMovers; }

    Engine::Ref<Engine::RectTransform> _manaCostTransform;
    Engine::Ref<Engine::GameObject> _elementsParent;
    Engine::Ref<Engine::Transform> _from;
    Engine::Ref<Engine::Transform> _to;
    ComingAbilityData _comingAbilityData;

    virtual void PrepareTween();
    // Prepares and flies at once; the flight, or the growth when the slot or the button is missing.
    virtual Engine::TweenPtr StartTweening();
    // The same after a delay, while the card keeps waiting at the slot; the first flight of the program to
    // land plays the arrival sound.
    Engine::TweenPtr StartTweening(float delay);
    void Complete();
    void Unprepare();

    bool Prepared() const { return _prepared; }
    // Whether a delayed flight has yet to land once in this run of the program.
    static bool FirstMoveButton() { return _firstMoveButton; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::TweenPtr Launch(float delay, bool delayed);
    Engine::Transform& Card();
    void StopTweens();

    bool _prepared = false;
    Engine::TweenPtr _flight;
    static Engine::PerWorld<std::vector<Engine::Ref<ComingAbilityMover>>> _comingAbilityMovers;
    static bool _firstMoveButton;
};

} // namespace VT::Hud
