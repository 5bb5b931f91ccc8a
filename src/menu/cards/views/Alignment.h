/*
 * Declares components meant to sit together on one object, where the controller finds the others
 * with GetComponent. A setter on the binder goes through an ObservableField, whose callback in the
 * controller hands the new target to the aligners, and the scroll view's update then drives
 * UpdateView. An aligner can be absent or disabled by itself, which drops just its own part of the
 * alignment.
 */
#pragma once

// A card view that floats above a scroll list and follows its placeholder there: the binder holds what it
// follows, the controller copies the target's position, size and alpha once a frame after the list moved.

#include "core/observables/ObservableField.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace VT {
class ScrollRectEx;
}

namespace VT::MainMenuClasses::View::BaseItemClasses {

// The values live in the handles at the bottom. The observable fields add change notification on
// top and reach the handles through the Store and Read methods.
class AlignmentBinder : public Engine::MonoBehaviour {
public:
    using RectField = Nimbra::ObservableField<AlignmentBinder, Engine::RectTransform*>;
    using ScrollField = Nimbra::ObservableField<AlignmentBinder, VT::ScrollRectEx*>;
    using GroupField = Nimbra::ObservableField<AlignmentBinder, Engine::CanvasGroup*>;

    // Leaves the canvas group untouched, so alpha follows nothing until SetCanvasGroup is called.
    void Init(Engine::RectTransform* target, VT::ScrollRectEx* scrollView);
    // The setters go through the fields and not straight to the handles; a direct write would
    // bypass the subscribers.
    void SetTarget(Engine::RectTransform* target) { TargetTransformObservation().Value(target); }
    void SetScrollView(VT::ScrollRectEx* scrollView) { ScrollRectExObservation().Value(scrollView); }
    void SetCanvasGroup(Engine::CanvasGroup* group) { TargetCanvasGroupObservation().Value(group); }

    Engine::RectTransform* TargetTransform() { return TargetTransformObservation().Value(); }
    VT::ScrollRectEx* ScrollRectEx() { return ScrollRectExObservation().Value(); }
    Engine::CanvasGroup* TargetCanvasGroup() { return TargetCanvasGroupObservation().Value(); }

    RectField& TargetTransformObservation();
    ScrollField& ScrollRectExObservation();
    GroupField& TargetCanvasGroupObservation();
    // The editor's settings changed: every subscriber hears the current values.
    void OnValidate();

private:
    // Stored as handles: a destroyed target reads as none.
    void StoreTarget(Engine::RectTransform* value) { _target = value; }
    Engine::RectTransform* ReadTarget() { return _target.Get(); }
    void StoreScroll(VT::ScrollRectEx* value);
    VT::ScrollRectEx* ReadScroll();
    void StoreGroup(Engine::CanvasGroup* value) { _group = value; }
    Engine::CanvasGroup* ReadGroup() { return _group.Get(); }

    Engine::Ref<Engine::RectTransform> _target;
    // Held as the base class because ScrollRectEx is only forward declared here. Storing and
    // casting back need the full type, so both are defined in the .cpp.
    Engine::Ref<Engine::MonoBehaviour> _scroll;
    Engine::Ref<Engine::CanvasGroup> _group;
    // Null until the matching Observation method first runs, so the fields are to be reached
    // through those methods only.
    std::unique_ptr<RectField> _targetField;
    std::unique_ptr<ScrollField> _scrollField;
    std::unique_ptr<GroupField> _groupField;
};

// Align has an effect only once Awake has found a RectTransform, OnEnable has run and a target was
// given.
class AlignmentPosition : public Engine::MonoBehaviour {
public:
    void TargetTransform(Engine::RectTransform* target);
    Engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    void Align();

protected:
    void Awake() override;
    void OnEnable() override { _enabled = true; }
    void OnDisable() override { _enabled = false; }

private:
    Engine::Ref<Engine::RectTransform> _rectTransform;
    bool _hasRectTransform = false;
    Engine::Ref<Engine::RectTransform> _target;
    // Tells whether the last target given was non-null. It stays true when that target is
    // destroyed, so it cannot replace reading the handle.
    bool _hasTarget = false;
    bool _enabled = false;
};

// Compares the target's rect with its own sizeDelta and writes the latter, so its own size is what
// decides whether a write is due.
class AlignmentSize : public Engine::MonoBehaviour {
public:
    void TargetTransform(Engine::RectTransform* target);
    Engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    // Written only when the whole-pixel part of the width or height changed.
    void Align();

protected:
    void Awake() override;
    void OnEnable() override { _enabled = true; }
    void OnDisable() override { _enabled = false; }

private:
    Engine::Ref<Engine::RectTransform> _rectTransform;
    bool _hasRectTransform = false;
    Engine::Ref<Engine::RectTransform> _target;
    bool _hasTarget = false;
    bool _enabled = false;
};

// Its source is the binder's canvas group, set apart from the rect target that the position and
// size aligners share.
class AlignmentAlpha : public Engine::MonoBehaviour {
public:
    void TargetCanvasGroup(Engine::CanvasGroup* group);
    Engine::CanvasGroup* CanvasGroup() const { return _group.Get(); }
    void Align();

protected:
    void Awake() override;
    void OnEnable() override { _enabled = true; }
    void OnDisable() override { _enabled = false; }

private:
    Engine::Ref<Engine::CanvasGroup> _group;
    bool _hasGroup = false;
    Engine::Ref<Engine::CanvasGroup> _target;
    bool _hasTarget = false;
    bool _enabled = false;
};

class AlignmentController : public Engine::MonoBehaviour {
public:
    // Pauses only the copying. The subscriptions stay, so targets changed meanwhile still reach
    // the aligners and the next pass after resuming uses them.
    void CanUpdating(bool canUpdate) { setEnabled(canUpdate); }
    // One alignment pass: position, size, alpha.
    void UpdateView();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The old scroll view is needed to take UpdateView off it; the other two handlers use just the
    // new value.
    void ScrollChanged(AlignmentBinder* sender, ScrollRectEx* oldScroll, ScrollRectEx* newScroll);
    void TargetChanged(AlignmentBinder* sender, Engine::RectTransform* oldTarget, Engine::RectTransform* newTarget);
    void GroupChanged(AlignmentBinder* sender, Engine::CanvasGroup* oldGroup, Engine::CanvasGroup* newGroup);

    Engine::Ref<AlignmentPosition> _position;
    Engine::Ref<AlignmentSize> _size;
    Engine::Ref<AlignmentAlpha> _alpha;
    // Found in Start and kept so that OnDestroy unsubscribes from the same binder. It reads null
    // if there was none or it is already gone.
    Engine::Ref<AlignmentBinder> _binder;
};

} // namespace VT::MainMenuClasses::View::BaseItemClasses
